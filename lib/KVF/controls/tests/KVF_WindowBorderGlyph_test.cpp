// The window border: the default options, the size it asks for around its client with and
// without a title bar, which container request a press on each part of the frame sends, the
// title bar buttons' requests, and the size grip's pixels.

#include "KVF_WindowBorderGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_Help.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parent of the border: it records the container requests that reach it.
class RequestRecorder : public KVF_Glyph {
public:
    RequestRecorder() { BoundingBox = KVF_Rectangle(0, 0, 400, 300); }
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (dynamic_cast<KVF_ContainerPositionDragRequestNotificationMessage *>(&m))
            Requests += "move ";
        else if (dynamic_cast<KVF_ContainerSizeDragRequestNotificationMessage *>(&m))
            Requests += "size ";
        else if (dynamic_cast<KVF_ContainerCloseRequestNotificationMessage *>(&m))
            Requests += "close ";
        else if (dynamic_cast<KVF_ContainerToggleMaximizeRequestNotificationMessage *>(&m))
            Requests += "maximize ";
        else
            return;
        m.SetHandled();
    }
    std::string Requests;
};

struct BorderFixture {
    explicit BorderFixture(const std::function<void(KVF_WindowBorderGlyphOptionsSet &)> &options = nullptr) {
        EnsureFrameworkInitialized();
        client = new FixedGlyph(KVF_Point(100, 50));
        auto *set = new KVF_WindowBorderGlyphOptionsSet;
        if (options)
            options(*set);
        border = new KVF_WindowBorderGlyph(client, set);
        parent.AddChild(border);
        border->UpdateDesiredSize();
    }
    void Place(int32_t w, int32_t h) { parent.LayoutChild(border, KVF_Rectangle(0, 0, w, h)); }
    KVF_WindowBorderLayoutRectsStruct Rects() const {
        KVF_WindowBorderLayoutRectsStruct r;
        border->CalculateLayoutRectangles(r);
        return r;
    }
    std::string PressAt(KVF_Point p) {
        parent.Requests.clear();
        KVF_LeftDownMouseMessage m(border->GlyphToClient(p));
        border->HandleMouseLeftDown(m, false);
        border->HandleMouseLeftDown(m, true);
        return parent.Requests.empty() ? "none" : parent.Requests;
    }

    RequestRecorder parent;
    FixedGlyph *client;
    KVF_WindowBorderGlyph *border;
};

} // namespace

TEST(KVF_WindowBorderGlyph, DefaultOptions) {
    EnsureFrameworkInitialized();
    KVF_WindowBorderGlyphOptionsSet o;
    EXPECT_TRUE(o.GetShowTitleBar());
    EXPECT_TRUE(o.GetShowTitleBarText());
    EXPECT_TRUE(o.GetShowCloseTitleBarButton());
    EXPECT_EQ(o.GetShowHelpTitleBarButton(), KVF_Help_HelpAvailable());
    EXPECT_FALSE(o.GetShowMinimizeTitleBarButton());
    EXPECT_FALSE(o.GetShowMaximizeTitleBarButton());
    EXPECT_TRUE(o.GetShowSizeDragHandle());
    EXPECT_TRUE(o.GetAllowWindowPositionDrag());
    EXPECT_TRUE(o.GetAllowWindowSizeDrag());
    EXPECT_FALSE(o.GetAllowTitleBarDoubleClick());
    EXPECT_EQ(o.GetBorderType(), KVF_Canvas::Border_Raised);
    EXPECT_EQ(o.GetClientMarginThickness(), KVF_Point(6, 6));
    EXPECT_EQ(o.GetTitleBarMarginHeight(), 8);
    EXPECT_EQ(o.GetTitleBarMarginThickness(), KVF_Point(2, 1));
    EXPECT_EQ(o.GetCornerThreshold(), KVF_GetSizeMetric(KVF_SizeMetric_ResizeBorderWidth));
    o.SetShowMaximizeTitleBarButton(true);
    EXPECT_TRUE(o.GetAllowTitleBarDoubleClick());
}

TEST(KVF_WindowBorderGlyph, SizeAroundTheClient) {
    // Border 2, outer and inner margins 1, client margin 6: 2 x 4 + 2 x 6 across, 2 x 4 + 6 down.
    BorderFixture plain([](KVF_WindowBorderGlyphOptionsSet &o) { o.SetShowTitleBar(false); });
    EXPECT_EQ(plain.border->GetDesiredSize().GetNatural(), KVF_Point(120, 64));
    EXPECT_EQ(plain.border->GetDesiredSize().GetMinimum(), KVF_Point(120, 64));
    EXPECT_EQ(plain.border->CountNumberOfDirectChildren(), 1);
    EXPECT_EQ(plain.border->GetTitleBarRow(), nullptr);
    EXPECT_EQ(plain.border->ComputeTitleBarHeightToUse(), 0);
    plain.border->SetTitle("Only stored");
    EXPECT_EQ(Str(plain.border->GetOptions()->GetTitleBarText()), "Only stored");

    BorderFixture noMargin([](KVF_WindowBorderGlyphOptionsSet &o) {
        o.SetShowTitleBar(false);
        o.SetClientMarginThickness(KVF_Point(0, 0));
    });
    EXPECT_EQ(noMargin.border->GetDesiredSize().GetNatural(), KVF_Point(108, 58));

    BorderFixture titled;
    ASSERT_NE(titled.border->GetTitleBarRow(), nullptr);
    ASSERT_NE(titled.border->GetCloseButton(), nullptr);
    EXPECT_EQ(titled.border->GetMinimizeButton(), nullptr);
    const KVF_Coordinate title = titled.border->ComputeTitleBarHeightToUse();
    EXPECT_GT(title, 2);
    EXPECT_EQ(titled.border->GetDesiredSize().GetNatural().y, 64 + title + 8);
    // A fixed title bar height replaces the computed one.
    BorderFixture fixed([](KVF_WindowBorderGlyphOptionsSet &o) { o.SetTitleBarHeight(30); });
    EXPECT_EQ(fixed.border->GetDesiredSize().GetNatural().y, 64 + 30 + 8);
}

TEST(KVF_WindowBorderGlyph, LayoutRectanglesAndWhatAPressRequests) {
    BorderFixture f([](KVF_WindowBorderGlyphOptionsSet &o) { o.SetTitleBarHeight(20); });
    f.Place(200, 150);
    const KVF_WindowBorderLayoutRectsStruct r = f.Rects();
    EXPECT_EQ(r.TitleBarRect, KVF_Rectangle(4, 4, 192, 20));
    EXPECT_EQ(r.TitleBarMarginRect, KVF_Rectangle(4, 24, 192, 8));
    EXPECT_EQ(r.ClientRect, KVF_Rectangle(10, 32, 180, 108));
    EXPECT_EQ(r.SizeDragHandleRect, KVF_Rectangle(190, 140, 7, 7));
    EXPECT_EQ(f.client->GetBoundingBox(), KVF_Rectangle(10, 32, 180, 108));

    struct Case {
        const char *where;
        KVF_Point at;
        const char *request;
    };
    const Case cases[] = {
        {"title bar", {50, 10}, "move "},        {"grip", {193, 143}, "size "},
        {"frame at the left", {1, 80}, "size "}, {"frame at the bottom", {100, 149}, "size "},
        {"client", {100, 80}, "none"},           {"client margin", {6, 80}, "none"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.PressAt(c.at), c.request) << c.where;

    // Without position dragging a title bar press that is not on the frame asks for nothing.
    f.border->GetOptions()->SetAllowWindowPositionDrag(false);
    EXPECT_EQ(f.PressAt(KVF_Point(50, 10)), "none");
    f.border->GetOptions()->SetAllowWindowSizeDrag(false);
    EXPECT_EQ(f.PressAt(KVF_Point(1, 80)), "none");

    // A window too small for the title bar: title bar and then its margin are cut to the room left.
    f.Place(100, 26);
    const KVF_WindowBorderLayoutRectsStruct s = f.Rects();
    EXPECT_EQ(s.TitleBarRect.height, 18);
    EXPECT_EQ(s.TitleBarMarginRect.height, 0);
}

TEST(KVF_WindowBorderGlyph, TitleBarButtonsSendTheirRequests) {
    BorderFixture f([](KVF_WindowBorderGlyphOptionsSet &o) { o.SetShowMaximizeTitleBarButton(true); });
    auto press = [&](KVF_ButtonGlyph *button) {
        f.parent.Requests.clear();
        KVF_ButtonUpNotificationMessage up(button);
        button->Dispatch(up);
        return f.parent.Requests;
    };
    EXPECT_EQ(press(f.border->GetCloseButton()), "close ");
    ASSERT_NE(f.border->GetMaximizeButton(), nullptr);
    EXPECT_EQ(press(f.border->GetMaximizeButton()), "maximize ");
    // A double click on the title bar toggles maximizing when the maximize button is shown.
    f.Place(200, 150);
    f.parent.Requests.clear();
    KVF_LeftDoubleClickMouseMessage dbl(f.border->GlyphToClient(KVF_Point(50, 8)));
    f.border->HandleMouseLeftDoubleClick(dbl, true);
    EXPECT_EQ(f.parent.Requests, "maximize ");
}

TEST(KVF_WindowBorderGlyph, SizeGripPixels) {
    BorderFixture f([](KVF_WindowBorderGlyphOptionsSet &o) { o.SetShowTitleBar(false); });
    f.Place(120, 64);
    const KVF_Rectangle grip = f.Rects().SizeDragHandleRect;
    ASSERT_EQ(grip, KVF_Rectangle(110, 54, 7, 7));
    BitmapCanvas c(120, 64);
    f.border->Draw(c.Canvas);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color dark = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    const KVR_Color white = KVF_GetColorMetric(KVF_ColorMetric_3DHighlight);
    // The diagonals start on the grip's bottom row, from its right end leftwards: one face, two
    // dark and one white line to a group.
    const KVR_Color expected[7] = {face, dark, dark, white, face, dark, dark};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(c.At(grip.x + grip.width - 1 - k, grip.y + grip.height - 1).GetPackedValue(),
                  expected[k].GetPackedValue())
            << "line " << k;
}
