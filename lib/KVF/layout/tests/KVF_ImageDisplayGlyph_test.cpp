// Image displays, bitmaps, the red tint and animations: target sizes, recolouring that follows
// the system colours, links, the tint's arithmetic, frames that wrap and an animation without
// frames.

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_BitmapGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_RedTintContainerGlyph.h"

#include "KVFControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Makes a 24-bit image filled with one colour, so that a test can predict each pixel it reads
// back.
KVIMG_Image Picture(int w, int h, KVR_Color fill = KVR_Color(0, 0, 0)) {
    KVIMG_Image image(KVIMG_Size(w, h), 24);
    image.SetToColor(fill);
    return image;
}

TEST(KVF_ImageDisplayGlyph, TargetSizeKeepsTheAspectWhenOnlyAWidthIsGiven) {
    EnsureFrameworkInitialized();
    struct Case {
        KVF_Point image, desired, expected;
    } cases[] = {
        {{200, 50}, {100, -1}, {100, 25}},
        {{3, 2}, {5, -1}, {5, 3}},
        {{30, 20}, {-1, -1}, {30, 20}},
        {{30, 20}, {40, 7}, {40, 7}},
    };
    // A -1 leaves that side open. With only a width given, the height follows the aspect ratio and
    // drops the fraction: 50 * 100 / 200 = 25, and 2 * 5 / 3 = 3. With both sides open the image's
    // own size is used, and with both given the aspect ratio is ignored, as 30x20 shown at 40x7
    // shows.
    for (const Case &c : cases) {
        KVF_ImageDisplayGlyph display(Picture(c.image.x, c.image.y));
        display.SetDesiredImageSize(c.desired.x, c.desired.y);
        EXPECT_EQ(display.CalculateDesiredImageSize(), c.expected) << c.image.x << "x" << c.image.y;
        display.UpdateDesiredSize();
        EXPECT_EQ(display.GetDesiredSize().Maximum, c.expected);
    }
    KVF_ImageDisplayGlyph stretching(Picture(30, 20));
    stretching.SetStretchable(true);
    stretching.UpdateDesiredSize();
    // Stretching leaves the natural size at the image's own and opens the range around it, from
    // nothing up to the stretchable size.
    EXPECT_EQ(stretching.GetDesiredSize().Natural, KVF_Point(30, 20));
    EXPECT_EQ(stretching.GetDesiredSize().Minimum, KVF_Point(0, 0));
    EXPECT_GE(stretching.GetDesiredSize().Maximum.x, KVF_Glyph::GlyphSizeRequest::StretchableSize);
}

// Sets the dialog colours for a test and puts the old ones back.
struct ScopedDialogColors {
    // The old colours are read in the initialiser list, before the body overwrites them, so the
    // destructor can restore them even when a test changes the metrics again in between.
    ScopedDialogColors(KVR_Color text, KVR_Color face)
        : OldText(KVF_GetColorMetric(KVF_ColorMetric_DialogText)),
          OldFace(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground)) {
        KVF_SetColorMetric(KVF_ColorMetric_DialogText, text);
        KVF_SetColorMetric(KVF_ColorMetric_DialogBackground, face);
    }
    ~ScopedDialogColors() {
        KVF_SetColorMetric(KVF_ColorMetric_DialogText, OldText);
        KVF_SetColorMetric(KVF_ColorMetric_DialogBackground, OldFace);
    }
    KVR_Color OldText, OldFace;
};

TEST(KVF_ImageDisplayGlyph, RecolouringFollowsTheDialogColoursAtTheNextDrawing) {
    EnsureFrameworkInitialized();
    KVIMG_Image image = Picture(2, 1, KVR_Color(192, 192, 192));
    // Clears the three colour bytes of the pixel at x = 0. The pixel at x = 1 keeps the 192 grey,
    // so the image holds one pixel for each of the two colours that recolouring replaces.
    image.Get24BPPScanLine_ReadWrite(0)[0] = 0; // the first pixel black
    image.Get24BPPScanLine_ReadWrite(0)[1] = 0;
    image.Get24BPPScanLine_ReadWrite(0)[2] = 0;
    KVF_ImageDisplayGlyph display(image);
    ScopedDialogColors colors(KVR_Color(10, 20, 30), KVR_Color(200, 210, 220));
    // Recolouring is off until asked for, so black stays black although the dialog text colour has
    // already been changed.
    EXPECT_EQ(display.GetDisplayImage().GetPixelColor(0, 0), KVR_Color(0, 0, 0));
    display.SetRecolor(true);
    // Black is replaced by the dialog text colour and the 192 grey by the dialog background.
    EXPECT_EQ(display.GetDisplayImage().GetPixelColor(0, 0), KVR_Color(10, 20, 30));
    EXPECT_EQ(display.GetDisplayImage().GetPixelColor(1, 0), KVR_Color(200, 210, 220));
    KVF_SetColorMetric(KVF_ColorMetric_DialogText, KVR_Color(1, 2, 3));
    // No setter of the display was called since the last read, so the display image has to notice
    // the changed metric by itself.
    EXPECT_EQ(display.GetDisplayImage().GetPixelColor(0, 0), KVR_Color(1, 2, 3));
    // Proxies of one's own choosing.
    display.SetProxyColors(KVR_Color(192, 192, 192), KVR_Color(0, 0, 0));
    // The first proxy stands for the text colour and the second for the background. With the two
    // swapped, the grey pixel now takes the text colour.
    EXPECT_EQ(display.GetDisplayImage().GetPixelColor(1, 0), KVR_Color(1, 2, 3));
}

// Counts the links followed instead of opening the target, so the test can click without leaving
// the process.
class CountingLink : public KVF_ImageDisplayGlyph {
public:
    using KVF_ImageDisplayGlyph::KVF_ImageDisplayGlyph;
    void FollowLink() override { ++Followed; }
    int Followed = 0;
};

TEST(KVF_ImageDisplayGlyph, LinksTakeClicksOnlyWithATargetAndWhileEnabled) {
    EnsureFrameworkInitialized();
    struct Case {
        const char *target;
        bool enabled;
        bool cursor, click;
    } cases[] = {
        {"", true, false, false},
        {"https://example.org/", true, true, true},
        {"https://example.org/", false, true, false},
    };
    // Without a target neither message is handled. A disabled link still handles the cursor
    // message but lets the click pass, so the two answers are checked separately.
    for (const Case &c : cases) {
        CountingLink link(Picture(4, 4));
        link.SetHyperlinkTarget(c.target);
        link.SetEnabled(c.enabled);
        KVF_SetCursorMouseMessage cursor;
        link.HandleMouseSetCursor(cursor, false);
        EXPECT_EQ(cursor.IsHandled(), c.cursor) << c.target << c.enabled;
        KVF_LeftUpMouseMessage up;
        link.HandleMouseLeftUp(up, true);
        EXPECT_EQ(up.IsHandled(), c.click);
        // A handled click follows the link exactly once, and an unhandled one must not follow it
        // at all.
        EXPECT_EQ(link.Followed, c.click ? 1 : 0);
    }
}

TEST(KVF_RedTintContainerGlyph, ShadeRedHalvesAndRaisesRedOrDarkensGreenAndBlueOnFewColours) {
    KVIMG_Image image = Picture(1, 1, KVR_Color(200, 100, 50));
    KVF_RedTintContainerGlyph::ShadeRed(image, false);
    // Red is halved and raised by 128: 200 / 2 + 128 = 228. Green and blue are halved: 100 becomes
    // 50 and 50 becomes 25.
    EXPECT_EQ(image.GetPixelColor(0, 0), KVR_Color(228, 50, 25));
    KVIMG_Image low = Picture(1, 1, KVR_Color(200, 100, 50));
    KVF_RedTintContainerGlyph::ShadeRed(low, true);
    // With the flag set, red stays at 200 while green and blue drop to a quarter, fractions cut:
    // 100 / 4 = 25 and 50 / 4 = 12.
    EXPECT_EQ(low.GetPixelColor(0, 0), KVR_Color(200, 25, 12));
}

TEST(KVF_RedTintContainerGlyph, TintsWhatItsChildDrew) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *picture = new KVF_ImageDisplayGlyph(Picture(10, 10, KVR_Color(255, 255, 255)));
    auto *tint = new KVF_RedTintContainerGlyph(picture);
    root.AddChild(tint);
    root.LayoutChild(tint, KVF_Rectangle(5, 5, 10, 10));
    // The blue ground differs from both the white picture and its tinted form, so a pixel tells
    // whether it was drawn on, and whether it was tinted.
    BitmapCanvas c(20, 20, false, RGB(0, 0, 255));
    tint->Draw(c.Canvas);
    // The container covers 5 to 14 on both axes, so (8, 8) lies inside it. White gives 255 / 2 +
    // 128 = 255 for red and 255 / 2 = 127 for green and blue, which shows that the child was drawn
    // before the tint was applied.
    EXPECT_EQ(c.At(8, 8), KVR_Color(255, 127, 127));
    // Outside the container nothing changes.
    EXPECT_EQ(c.At(2, 2), KVR_Color(0, 0, 255));
}

TEST(KVF_BitmapGlyph, SizeOfTheResourceAndStretching) {
    EnsureFrameworkInitialized();
    KVF_BitmapGlyph fixed(KV_String("KVF_ScrollOriginBitmap"), false);
    fixed.UpdateDesiredSize();
    EXPECT_EQ(fixed.GetDesiredSize().Natural, KVF_Point(28, 28));
    EXPECT_EQ(fixed.GetDesiredSize().Maximum, KVF_Point(28, 28));
    KVF_BitmapGlyph stretching(KV_String("KVF_ScrollOriginBitmap"), true);
    stretching.UpdateDesiredSize();
    // Stretching only raises the maximum. The bitmap's own 28x28 remains the lower limit, unlike
    // the stretchable image display, which may shrink to nothing.
    EXPECT_EQ(stretching.GetDesiredSize().Minimum, KVF_Point(28, 28));
    EXPECT_GE(stretching.GetDesiredSize().Maximum.y, KVF_Glyph::GlyphSizeRequest::StretchableSize);
}

TEST(KVF_AnimationDisplayGlyph, StandardAnimationsWrapAroundTheirFrames) {
    EnsureFrameworkInitialized();
    KVF_AnimationDisplayGlyph progress(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);
    EXPECT_EQ(progress.GetNumFrames(), 8);
    KVF_AnimationDisplayGlyph gears(KVF_AnimationDisplayGlyph::StandardAnimation_GearsProgressIndicator);
    EXPECT_EQ(gears.GetNumFrames(), 5);
    // Five frames have the indices 0 to 4, so the last is 4, and one step further wraps to 0.
    gears.ResetToLastFrame();
    EXPECT_EQ(gears.GetCurrentFrame(), 4);
    gears.AdvanceFrame();
    EXPECT_EQ(gears.GetCurrentFrame(), 0);
    gears.AdvanceFrame();
    EXPECT_EQ(gears.GetCurrentFrame(), 1);
    gears.SetBorder(KVF_Canvas::Border_Sunken);
    gears.UpdateDesiredSize();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    // A frame is 32x32, and the border adds its thickness on both sides of each axis.
    EXPECT_EQ(gears.GetDesiredSize().Natural, KVF_Point(32 + 2 * t.x, 32 + 2 * t.y));
    // 5 is the first index past the end. The call is reported and leaves the current frame at 1,
    // where the last advance put it.
    EXPECT_NE(
        ReportedAssertions([&] { gears.SetFrame(5); }).find("0 <= FrameIndex and FrameIndex < NumFrames"),
        std::string::npos);
    EXPECT_EQ(gears.GetCurrentFrame(), 1);
}

TEST(KVF_AnimationDisplayGlyph, AnAnimationWithoutFramesIgnoresAdvancing) {
    EnsureFrameworkInitialized();
    std::string report;
    // Construction, advancing, sizing and drawing all run inside the lambda, so that the
    // assertions of each end up in the one report examined below.
    report = ReportedAssertions([] {
        KVF_AnimationDisplayGlyph unknown(
            static_cast<KVF_AnimationDisplayGlyph::StandardAnimationCodeType>(7));
        EXPECT_EQ(unknown.GetNumFrames(), 0);
        // With no frames there is nothing to wrap around: a remainder by the frame count would
        // divide by zero, so the current frame has to stay at 0.
        unknown.AdvanceFrame();
        EXPECT_EQ(unknown.GetCurrentFrame(), 0);
        // Sizing and drawing report the missing frame instead of reading past the frames.
        unknown.UpdateDesiredSize();
        BitmapCanvas c(10, 10);
        unknown.Draw(c.Canvas);
    });
    EXPECT_NE(report.find("false"), std::string::npos);
    EXPECT_NE(report.find("Index >= 0 and Index < N"), std::string::npos);
}

} // namespace
