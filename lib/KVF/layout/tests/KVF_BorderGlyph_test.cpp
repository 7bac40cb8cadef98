// Border glyphs: the request a frame and its caption add to the client's, where the border,
// caption band and client lie for each caption position, a caption cut to the border, the frame
// falling away in a full-screen window, the pixels of a captioned frame, the mnemonic query, and
// the assertions of a missing or misplaced caption.

#include "KVF_BorderGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

namespace {

// A root that says whether its window is in full-screen mode.
class ScreenRoot : public FixedGlyph {
public:
    bool IsInFullScreenWindow() const override { return FullScreen; }
    bool FullScreen = false;
};

// A glyph whose request the test sets on all three sizes.
class SizedGlyph : public KVF_Glyph {
public:
    SizedGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum)
        : N(natural), Mi(minimum), Ma(maximum) {}
    explicit SizedGlyph(KVF_Point size) : SizedGlyph(size, size, size) {}
    void UpdateMyDesiredSize() override {
        DesiredSize.Natural = N;
        DesiredSize.Minimum = Mi;
        DesiredSize.Maximum = Ma;
    }
    KVF_Point N, Mi, Ma;
};

KVF_Point LabelTextSize(const char *text) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_Label).GetSize(text, dc.GetDC());
}

// Lays the border glyph out under a root at (0, 0) with the given size.
void Place(ScreenRoot &root, KVF_Glyph *glyph, KVF_Point size) {
    root.Place(KVF_Rectangle(0, 0, 1000, 1000));
    root.AddChild(glyph);
    glyph->UpdateDesiredSize();
    root.LayoutChild(glyph, KVF_Rectangle(KVF_Point(0, 0), size));
}

TEST(KVF_BorderGlyph, RequestAddsFrameMarginAndCaption) {
    EnsureFrameworkInitialized();
    const KVF_Point group = LabelTextSize("Group");
    struct Case {
        const char *name;
        KVF_BorderGlyph *glyph;
        KVF_Glyph::GlyphSizeRequest expected;
    };
    auto request = [](KVF_Point n, KVF_Point mi, KVF_Point ma) {
        KVF_Glyph::GlyphSizeRequest r;
        r.Natural = n;
        r.Minimum = mi;
        r.Maximum = ma;
        return r;
    };
    const KVF_Point zero(0, 0);
    const Case cases[] = {
        // The narrowest frame is 2 (4 + 8) pseudo-pixels wide, whatever the client asks.
        {"empty client, sunken", new KVF_SunkenBorderGlyph(new SizedGlyph(zero)),
         request({24, 4}, {24, 4}, {24, 4})},
        {"thin line with margin",
         new KVF_BorderGlyph(new SizedGlyph({50, 20}, {10, 5}, {200, 300}), KV_String(),
                             KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(3, 2),
                             KVF_Canvas::Border_ThinLine, 0),
         request({58, 26}, {24, 11}, {208, 306})},
        // The caption text is measured without its mnemonic mark.
        {"caption text",
         new KVF_BorderGlyph(new SizedGlyph({10, 10}), "&Group", KVF_BorderGlyph::LabelPosition_BottomRight,
                             KVF_Point(1, 1), KVF_Canvas::Border_Sunken, 0),
         request({24 + group.x, 10 + group.y + 2 + 2}, {24 + group.x, 10 + group.y + 2 + 2},
                 {24 + group.x, 10 + group.y + 2 + 2})},
        {"caption glyph",
         new KVF_BorderGlyph(new SizedGlyph({300, 40}), new SizedGlyph({30, 12}),
                             KVF_BorderGlyph::LabelPosition_TopCenter, zero, KVF_Canvas::Border_ThinLine, 0),
         request({302, 53}, {302, 53}, {302, 53})},
    };
    for (const Case &c : cases) {
        ScreenRoot root;
        Place(root, c.glyph, {100, 100});
        const KVF_Glyph::GlyphSizeRequest &r = c.glyph->GetDesiredSize();
        EXPECT_EQ(r.Natural, c.expected.Natural) << c.name;
        EXPECT_EQ(r.Minimum, c.expected.Minimum) << c.name;
        EXPECT_EQ(r.Maximum, c.expected.Maximum) << c.name;
    }
}

TEST(KVF_BorderGlyph, RectanglesFollowTheCaptionPosition) {
    EnsureFrameworkInitialized();
    // Thin line (1 pixel), margin 2, a caption glyph 30 x 12 in a 100 x 60 frame: the line runs
    // 5 pixels down the caption, 6 more lie below it.
    struct Case {
        KVF_BorderGlyph::LabelPositionType position;
        KVF_Rectangle border, band, text, client;
    };
    const Case cases[] = {
        {KVF_BorderGlyph::LabelPosition_TopLeft,
         {0, 5, 100, 55},
         {8, 0, 38, 12},
         {12, 0, 30, 12},
         {3, 14, 94, 43}},
        {KVF_BorderGlyph::LabelPosition_TopCenter,
         {0, 5, 100, 55},
         {31, 0, 38, 12},
         {35, 0, 30, 12},
         {3, 14, 94, 43}},
        {KVF_BorderGlyph::LabelPosition_TopRight,
         {0, 5, 100, 55},
         {54, 0, 38, 12},
         {58, 0, 30, 12},
         {3, 14, 94, 43}},
        {KVF_BorderGlyph::LabelPosition_BottomLeft,
         {0, 0, 100, 55},
         {8, 48, 38, 12},
         {12, 48, 30, 12},
         {3, 3, 94, 43}},
        {KVF_BorderGlyph::LabelPosition_BottomRight,
         {0, 0, 100, 55},
         {54, 48, 38, 12},
         {58, 48, 30, 12},
         {3, 3, 94, 43}},
    };
    for (const Case &c : cases) {
        ScreenRoot root;
        auto *client = new SizedGlyph({10, 10});
        auto *caption = new SizedGlyph({30, 12});
        auto *border =
            new KVF_BorderGlyph(client, caption, c.position, KVF_Point(2, 2), KVF_Canvas::Border_ThinLine, 0);
        Place(root, border, {100, 60});
        const KVF_BorderGlyph::LayoutRectangles r = border->CalculateLayoutRectangles();
        EXPECT_EQ(r.Border, c.border) << c.position;
        EXPECT_EQ(r.CaptionBand, c.band) << c.position;
        EXPECT_EQ(r.CaptionText, c.text) << c.position;
        EXPECT_EQ(r.Client, c.client) << c.position;
        // The caption glyph is the first child, the client the last; each gets its rectangle.
        EXPECT_EQ(border->GetFirstChild(), caption);
        EXPECT_EQ(border->GetLastChild(), client);
        EXPECT_EQ(client->GetBoundingBox(), c.client) << c.position;
        EXPECT_EQ(caption->GetBoundingBox(), c.text) << c.position;
    }
}

TEST(KVF_BorderGlyph, WideCaptionIsCutToTheBorder) {
    EnsureFrameworkInitialized();
    ScreenRoot root;
    auto *border = new KVF_BorderGlyph(new SizedGlyph({10, 10}), new SizedGlyph({200, 12}),
                                       KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                                       KVF_Canvas::Border_ThinLine, 0);
    Place(root, border, {100, 60});
    const KVF_BorderGlyph::LayoutRectangles r = border->CalculateLayoutRectangles();
    EXPECT_EQ(r.CaptionBand, KVF_Rectangle(8, 0, 84, 12));
    EXPECT_EQ(r.CaptionText, KVF_Rectangle(12, 0, 76, 12));
}

TEST(KVF_BorderGlyph, FrameFallsAwayInAFullScreenWindowOnlyWhenAsked) {
    EnsureFrameworkInitialized();
    for (uint32_t options : {0u, KVF_BorderGlyph::Option_OmitInFullScreenWindow}) {
        ScreenRoot root;
        root.FullScreen = true;
        auto *client = new SizedGlyph({40, 20}, {5, 5}, {400, 400});
        auto *border = new KVF_BorderGlyph(client, "Caption", KVF_BorderGlyph::LabelPosition_TopLeft,
                                           KVF_Point(4, 4), KVF_Canvas::Border_Sunken, options);
        Place(root, border, {60, 50});
        const bool omitted = options != 0;
        EXPECT_EQ(border->GetDesiredSize().Natural == KVF_Point(40, 20), omitted) << options;
        EXPECT_EQ(client->GetBoundingBox() == KVF_Rectangle(0, 0, 60, 50), omitted) << options;

        BitmapCanvas b(60, 50);
        border->Draw(b.Canvas);
        const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
        bool allFace = true;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                allFace = allFace && b.At(x, y) == face;
        EXPECT_EQ(allFace, omitted) << options;
    }
}

TEST(KVF_BorderGlyph, CaptionTextInterruptsTheLine) {
    EnsureFrameworkInitialized();
    ScreenRoot root;
    auto *border = new KVF_BorderGlyph(new SizedGlyph({10, 10}, {0, 0}, {1000, 1000}), "&Group",
                                       KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                                       KVF_Canvas::Border_ThinLine, 0);
    Place(root, border, {120, 60});
    const KVF_BorderGlyph::LayoutRectangles r = border->CalculateLayoutRectangles();
    BitmapCanvas b(120, 60);
    border->Draw(b.Canvas);

    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color line = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    const int lineY = r.Border.y;
    EXPECT_GT(lineY, 0);
    // The line on the left and right of the caption band, erased inside the band's spaces.
    EXPECT_EQ(b.At(2, lineY), line);
    EXPECT_EQ(b.At(r.CaptionBand.GetX2() + 2, lineY), line);
    EXPECT_EQ(b.At(r.CaptionBand.x + 1, lineY), face);
    EXPECT_EQ(b.At(r.CaptionBand.GetX2() - 1, lineY), face);
    EXPECT_EQ(b.At(0, 30), line);
    EXPECT_EQ(b.At(119, 30), line);
    EXPECT_EQ(b.At(60, r.Border.GetY2() - 1), line);
    // Above the line and inside the frame the interior colour; the caption's ink in its rectangle.
    EXPECT_EQ(b.At(2, 0), face);
    EXPECT_EQ(b.At(60, 40), face);
    int inkInCaption = 0, inkInBandSpaces = 0;
    for (int y = r.CaptionBand.y; y < r.CaptionBand.GetY2(); ++y)
        for (int x = r.CaptionBand.x; x < r.CaptionBand.GetX2(); ++x)
            if (b.At(x, y) != face)
                ++(r.CaptionText.Contains(KVF_Point(x, y)) ? inkInCaption : inkInBandSpaces);
    EXPECT_GT(inkInCaption, 20);
    EXPECT_EQ(inkInBandSpaces, 0);
}

TEST(KVF_BorderGlyph, AnswersTheMnemonicOfItsCaptionText) {
    EnsureFrameworkInitialized();
    struct Case {
        const char *label;
        char mnemonic;
        bool handled;
    };
    for (const Case &c : {Case{"&Group", 'g', true}, Case{"&Group", 'r', false}, Case{"", 'g', false},
                          Case{"A&&G", 'g', false}}) {
        KVF_BorderGlyph border(new KVF_Glyph, c.label, KVF_BorderGlyph::LabelPosition_TopLeft,
                               KVF_Point(0, 0), KVF_Canvas::Border_ThinLine, 0);
        KVF_MnemonicQueryMessage query(c.mnemonic);
        border.Dispatch(query);
        EXPECT_EQ(query.IsHandled(), c.handled) << c.label << " / " << c.mnemonic;
    }
    // Only on the first try: the second try of an unanswered query is left alone.
    KVF_BorderGlyph border(new KVF_Glyph, "&Group", KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                           KVF_Canvas::Border_ThinLine, 0);
    KVF_MnemonicQueryMessage query('g');
    border.HandleGenericMessage(query, true);
    EXPECT_FALSE(query.IsHandled());
    // The client, the first child received, continues the focus path into the group.
    EXPECT_EQ(border.GetFocusChild(), border.GetClient());
}

TEST(KVF_BorderGlyph, CaptionPreconditions) {
    EnsureFrameworkInitialized();
    EXPECT_NE(ReportedAssertions([] {
                  KVF_BorderGlyph border(new KVF_Glyph, static_cast<KVF_Glyph *>(nullptr),
                                         KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                                         KVF_Canvas::Border_ThinLine, 0);
              }).find("aLabelGlyph"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([] {
                  KVF_BorderGlyph border(new KVF_Glyph, "Text", KVF_BorderGlyph::LabelPosition_TopLeft,
                                         KVF_Point(0, 0), KVF_Canvas::Border_ThinLine, 0);
                  border.SetLabelGlyph(new KVF_Glyph);
              }).find("(KVF_LabelGlyph == nullptr) and (Label.IsNull())"),
              std::string::npos);
    // A caption lower than the thick border's 10 pixels.
    EXPECT_NE(ReportedAssertions([] {
                  ScreenRoot root;
                  Place(root,
                        new KVF_BorderGlyph(new SizedGlyph({10, 10}), new SizedGlyph({20, 5}),
                                            KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                                            KVF_Canvas::Border_Thick, 0),
                        {100, 100});
              }).find("LabelSize.Y >= BorderThickness.Y"),
              std::string::npos);
    EXPECT_EQ(ReportedAssertions([] {
                  KVF_BorderGlyph border(new KVF_Glyph, KVF_Canvas::Border_ThinLine, 0);
                  border.SetLabelGlyph(new SizedGlyph({20, 12}));
              }),
              "");
}

} // namespace
