// The test glyph asks for the size its clicks set and paints its area, its natural size and its
// repaint count; the monitoring glyph logs and stops the control changes of its subtree and lets
// every other notification pass.

#include "KVF_TestGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KV_DebugLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A root that takes every resize of its subtree and gives its one child its natural size at the
// origin, as a window would.
class AnchorRoot : public KVF_Glyph {
public:
    AnchorRoot() { BoundingBox = KVF_Rectangle(0, 0, 200, 200); }
    bool IsResizeAnchor() const override { return true; }
    void AcceptLayout() override {
        if (KVF_Glyph *child = GetFirstChild())
            LayoutChild(child, KVF_Point(0, 0), child->GetDesiredSize().GetNatural());
    }
};

struct TestGlyphInRoot {
    TestGlyphInRoot() {
        EnsureFrameworkInitialized();
        root.AddChild(glyph);
        root.ProcessResize();
    }
    void Press(bool right, bool shift, bool control) {
        if (right) {
            KVF_RightDownMouseMessage m(KVF_Point(5, 5), shift, control);
            glyph->HandleMouseRightDown(m, false);
            EXPECT_TRUE(m.IsHandled());
        } else {
            KVF_LeftDownMouseMessage m(KVF_Point(5, 5), shift, control);
            glyph->HandleMouseLeftDown(m, false);
            EXPECT_TRUE(m.IsHandled());
        }
    }
    AnchorRoot root;
    KVF_TestGlyph *glyph = new KVF_TestGlyph;
};

void ExpectRequest(const KVF_Glyph &g, int32_t side, const std::string &where) {
    const KVF_Point p(side, side);
    EXPECT_EQ(g.GetDesiredSize().Natural, p) << where;
    EXPECT_EQ(g.GetDesiredSize().Minimum, p) << where;
    EXPECT_EQ(g.GetDesiredSize().Maximum, p) << where;
    EXPECT_EQ(g.GetBoundingBox(), KVF_Rectangle(0, 0, side, side)) << where;
}

TEST(KVF_TestGlyph, ClicksGrowAndShrinkEverySize) {
    TestGlyphInRoot t;
    ExpectRequest(*t.glyph, 30, "new");
    struct Step {
        bool right, shift, control;
        int32_t side;
    };
    const Step steps[] = {
        {false, false, false, 40},
        {false, false, false, 50},
        {false, false, false, 60},
        // Shrinking goes by one, not by ten.
        {true, false, false, 59},
        // Shift and Control only repaint, with either button.
        {false, true, false, 59},
        {true, false, true, 59},
        {false, true, true, 59},
    };
    int i = 0;
    for (const Step &s : steps) {
        t.Press(s.right, s.shift, s.control);
        ExpectRequest(*t.glyph, s.side, "step " + std::to_string(i++));
    }
    // A plain click also puts the glyph on the focus path.
    EXPECT_EQ(t.root.GetFocusChild(), t.glyph);
}

TEST(KVF_TestGlyph, RequestSurvivesInvalidationUntilTheNextLayout) {
    TestGlyphInRoot t;
    t.glyph->SetNaturalWidth(45);
    t.glyph->SetMaximumWidth(80);
    t.glyph->InvalidateToResizeAnchor();
    t.glyph->SetNaturalWidth(50);
    t.root.ProcessResize();
    EXPECT_EQ(t.glyph->GetDesiredSize().Natural, KVF_Point(50, 30));
    EXPECT_EQ(t.glyph->GetDesiredSize().Maximum, KVF_Point(80, 30));
}

TEST(KVF_TestGlyph, KeysCaptureAndReleaseTheMouseOnTheSecondTry) {
    TestGlyphInRoot t;
    KVF_DownKeyMessage firstTry('c');
    t.glyph->HandleKey(firstTry, false);
    EXPECT_FALSE(firstTry.IsHandled());
    EXPECT_FALSE(t.glyph->HaveCapturedMouse());

    KVF_DownKeyMessage capture('c');
    t.glyph->HandleKey(capture, true);
    EXPECT_TRUE(capture.IsHandled());
    EXPECT_TRUE(t.glyph->HaveCapturedMouse());

    KVF_DownKeyMessage other('x');
    t.glyph->HandleKey(other, true);
    EXPECT_FALSE(other.IsHandled());
    EXPECT_TRUE(t.glyph->HaveCapturedMouse());

    KVF_DownKeyMessage release('r');
    t.glyph->HandleKey(release, true);
    EXPECT_TRUE(release.IsHandled());
    EXPECT_FALSE(t.glyph->HaveCapturedMouse());
}

// Laid out larger than it asks, the glyph shows both its area's X and its natural size's outline.
TEST(KVF_TestGlyph, PaintsItsAreaAndItsNaturalSize) {
    EnsureFrameworkInitialized();
    BitmapCanvas b(60, 50);
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 60, 50));
    auto *glyph = new KVF_TestGlyph;
    root.AddChild(glyph);
    glyph->UpdateDesiredSize();
    root.LayoutChild(glyph, KVF_Rectangle(0, 0, 50, 40));
    glyph->Draw(b.Canvas);

    const KVR_Color cyan = KVR_Cyan, blue = KVR_Blue, white(255, 255, 255);
    struct Pixel {
        int x, y;
        KVR_Color colour;
        const char *what;
    };
    const Pixel pixels[] = {
        {40, 5, cyan, "area"},
        {55, 5, white, "outside"},
        {0, 0, blue, "diagonals meet the corner"},
        {48, 38, blue, "down diagonal of the area, short of its end point as lines are"},
        {49, 0, blue, "up diagonal of the area"},
        {15, 0, blue, "natural outline, top"},
        {29, 10, blue, "natural outline, right"},
        {10, 29, blue, "natural outline, bottom"},
        {31, 10, cyan, "beyond the natural outline"},
        {29, 29, blue, "down diagonal of the natural size"},
    };
    for (const Pixel &p : pixels)
        EXPECT_EQ(b.At(p.x, p.y), p.colour) << p.what;
}

TEST(KVF_TestGlyph, ClipLinesAndBorderAndDrawCount) {
    EnsureFrameworkInitialized();
    BitmapCanvas b(60, 60);
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 60, 60));
    auto *glyph = new KVF_TestGlyph;
    root.AddChild(glyph);
    glyph->UpdateDesiredSize();
    root.LayoutChild(glyph, KVF_Rectangle(10, 10, 40, 40));
    glyph->SetDrawX(false);
    glyph->SetDrawNaturalSize(false);
    glyph->SetDrawClipLines(true);
    glyph->SetDrawBorder(true);
    glyph->SetBackgroundColor(KVR_Color(255, 255, 0));
    glyph->Draw(b.Canvas);

    const KVR_Color black(0, 0, 0), blue = KVR_Blue, yellow(255, 255, 0), white(255, 255, 255);
    EXPECT_EQ(b.At(10, 20), black) << "the border";
    EXPECT_EQ(b.At(25, 30), blue) << "the horizontal clip line, 20 below the glyph's top";
    EXPECT_EQ(b.At(30, 25), blue) << "the vertical clip line";
    EXPECT_EQ(b.At(5, 30), white) << "the clip line stops at the glyph's edge";
    EXPECT_EQ(b.At(15, 15), yellow) << "the background";
    EXPECT_EQ(glyph->GetDrawCount(), 1);

    // With the count shown, the next repaint writes 2 in black in the middle.
    glyph->SetShowDrawCount(true);
    glyph->SetDrawClipLines(false);
    glyph->Draw(b.Canvas);
    EXPECT_EQ(glyph->GetDrawCount(), 2);
    int blackInMiddle = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            blackInMiddle += b.At(x, y) == black;
    EXPECT_GT(blackInMiddle, 0);
}

// A control that tells its parents of a change, as a user's edit would.
class ChangingControl : public KVF_Glyph {
public:
    void Change() {
        KVF_ControlChangeNotificationMessage m(this);
        Dispatch(m);
    }
    void Plain() {
        KVF_NotificationMessage m;
        Dispatch(m);
    }
};

class HeardNotifications : public KVF_Glyph {
public:
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (!secondTry)
            Heard.push_back(dynamic_cast<KVF_ControlChangeNotificationMessage *>(&m) ? "change" : "plain");
    }
    std::vector<std::string> Heard;
};

// How the log writes false.
std::string FalseSymbol() {
    DebugLogCapture capture;
    KV_Log << false;
    return capture.Text();
}

TEST(KVF_MessageMonitoringGlyph, NamesUnnamedMonitorsByTheirNumber) {
    const int32_t before = KVF_MessageMonitoringGlyph::GetMonitorCount();
    KVF_MessageMonitoringGlyph named(nullptr, "Named");
    KVF_MessageMonitoringGlyph alsoNamed(nullptr, "Also named");
    KVF_MessageMonitoringGlyph unnamed(nullptr, KV_String());
    EXPECT_EQ(Str(named.GetMonitorName()), "Named");
    EXPECT_EQ(Str(unnamed.GetMonitorName()), "Monitor " + std::to_string(before + 3));
    EXPECT_EQ(KVF_MessageMonitoringGlyph::GetMonitorCount(), before + 3);
}

TEST(KVF_MessageMonitoringGlyph, LogsAndStopsControlChangesOnly) {
    EnsureFrameworkInitialized();
    HeardNotifications parent;
    auto *control = new ChangingControl;
    parent.AddChild(new KVF_MessageMonitoringGlyph(control, "Watcher"));

    std::string logged;
    {
        DebugLogCapture capture;
        control->Change();
        logged = capture.Text();
    }
    EXPECT_TRUE(parent.Heard.empty()) << "stopped at the monitor";
    // The address as the log writes addresses.
    std::string address;
    {
        DebugLogCapture capture;
        KV_Log << static_cast<const void *>(control);
        address = capture.Text();
    }
    // The monitor takes the change on its way up, on the first try.
    EXPECT_EQ(logged, "Watcher:  Control Notification dispatched from glyph " + address +
                          "\n    SecondTry = " + FalseSymbol() +
                          "  Type = KVF_ControlChangeNotificationMessage\n\n");

    DebugLogCapture capture;
    control->Plain();
    EXPECT_EQ(parent.Heard, std::vector<std::string>{"plain"});
    EXPECT_EQ(capture.Text(), "");
}

} // namespace
