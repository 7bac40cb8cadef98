// The metrics against the window stand-in: sizes at 96 and 144 dots per inch, colours read from
// the stand-in's classic palette or taken from the defaults, the caret blink interval, the fonts
// of the first reset, the checkerboard brushes and recoloured button pictures, the cursors and
// the key checks that must never index a table.

#include "KVFTestSupport.h"
#include "KVF_Metrics.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>
#include <w32_user_api.h>
#include <w32si_resources.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The metric tables are shared by the whole process, so whatever one test changes would reach the
// next. Tests that set colours or switch the system query off rely on TearDown to undo it.
class Metrics : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
    // The order matters: the query flag is switched on first because the reset refills the tables
    // according to it, and the hand-set colours are dropped before the reset because a reset alone
    // keeps them. Custom metrics stay registered, and the caret blink time is not touched here.
    void TearDown() override {
        KVF_SetQuerySystemForMetrics(true);
        KVF_SetColorMetricsToSystemDefaults();
        KVF_ResetMetricsByQueryingSystem();
    }
};

// One number per resolution is enough because the loops expect the same value for x and y.
struct SizeCase {
    KVF_SizeMetricType Key;
    int32_t At96;
    int32_t At144;
};

// Rows 0-9 scale by the integral factor, which is still 1 at 144 (the scale is (144 - 0.001) / 96);
// the others round the exact factor, rows 10, 11 and 16 then made even.
const SizeCase SizeCases[] = {
    {KVF_SizeMetric_Space1, 1, 1},
    {KVF_SizeMetric_Space2, 2, 2},
    {KVF_SizeMetric_Space3, 3, 3},
    {KVF_SizeMetric_Space4, 4, 4},
    {KVF_SizeMetric_Space6, 6, 6},
    {KVF_SizeMetric_Space8, 8, 8},
    {KVF_SizeMetric_Space12, 12, 12},
    {KVF_SizeMetric_Space16, 16, 16},
    {KVF_SizeMetric_Space24, 24, 24},
    {KVF_SizeMetric_Space32, 32, 32},
    {KVF_SizeMetric_ScrollBarWidth, 14, 20},
    {KVF_SizeMetric_EvenSpace6, 6, 10},
    {KVF_SizeMetric_DragThreshold, 3, 4},
    {KVF_SizeMetric_ResizeBorderWidth, 14, 20},
    {KVF_SizeMetric_FrameThickness, 3, 4},
    {KVF_SizeMetric_ScrollBarMargin, 2, 3},
    {KVF_SizeMetric_AutoscrollEdgeZone, 13, 19},
};

// The scale at 144 is 143.999 / 96, just under 1.5, which decides the halfway cases: 3 becomes
// 4.49997 and rounds to 4, and 13 becomes 19.4999 and rounds to 19. At exactly 1.5 both products
// would end in .5.
TEST_F(Metrics, SizesFollowTheScreenResolution) {
    for (const SizeCase &c : SizeCases)
        EXPECT_EQ(KVF_GetSizeMetric(c.Key), KV_Point<int32_t>(c.At96, c.At96)) << "row " << c.Key << " at 96";
    EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetric_ScreenSizeInPixels), KV_Point<int32_t>(1920, 1080));
    EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetric_PixelsPerInch), KV_Point<int32_t>(96, 96));
    // Derived from pixels and resolution: 1920 / 96 * 25.4 is 508, and 1080 / 96 * 25.4 is 285.75,
    // rounded to 286.
    EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetric_ScreenSizeInMillimeters), KV_Point<int32_t>(508, 286));
    {
        // The resolution holds only for this block. The check after the closing brace shows that
        // sizes follow it back to 96 without an explicit reset in the test.
        ScopedScreenDpi dpi(144);
        for (const SizeCase &c : SizeCases)
            EXPECT_EQ(KVF_GetSizeMetric(c.Key), KV_Point<int32_t>(c.At144, c.At144))
                << "row " << c.Key << " at 144";
        EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetric_PixelsPerInch), KV_Point<int32_t>(144, 144));
        // This factor is the reason the Space rows keep their values at 144: 32 times 1 is still
        // 32, whereas the exact factor would give 48.
        EXPECT_EQ(KVF_GetPseudoPixelScalingFactors().Y.IntegerFactor, 1);
    }
    EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth), KV_Point<int32_t>(14, 14));
}

// With one monitor each of these questions has the same answer, and the work area equals the
// screen. The odd inputs matter most: a glyph that sits in no window, a null glyph and a point far
// off the screen must all fall back to that monitor.
TEST_F(Metrics, ScreenAreasAndMonitorsWithOneMonitor) {
    const KV_Rectangle<int32_t> screen(0, 0, 1920, 1080);
    EXPECT_EQ(KVF_GetAreaMetric(KVF_AreaMetric_Screen), screen);
    EXPECT_EQ(KVF_GetAreaMetric(KVF_AreaMetric_WorkArea), screen);
    EXPECT_FALSE(KVF_IsMultiMonitorSupportActive());
    FixedGlyph glyph;
    EXPECT_EQ(KVF_GetGlyphMonitorScreenArea(&glyph), screen);
    EXPECT_EQ(KVF_GetGlyphMonitorWorkspaceArea(nullptr), screen);
    // A point 5000 pixels to the left of the screen lies on no monitor, yet the call has to give a
    // usable area and not an empty one.
    EXPECT_EQ(KVF_GetLocationMonitorScreenArea(KV_Point<int32_t>(-5000, 7)), screen);
    EXPECT_EQ(KVF_GetMouseLocationMonitorWorkspaceArea(), screen);
    EXPECT_EQ(KVF_GetMouseLocationMonitorScreenSizeInPixels(), KV_Point<int32_t>(1920, 1080));
    EXPECT_EQ(KVF_GetVirtualScreenArea(), screen);
    EXPECT_EQ(KVF_GetGDICoordinateSize(), KVF_GDICoordinates32Bit);
}

// The defaults, which equal the stand-in's classic palette except where noted.
const KVR_Color DefaultColors[KVF_ColorMetric_NumBuiltIn] = {
    {0xC0, 0xC0, 0xC0}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x80, 0x80, 0x80},
    {0xE0, 0xE0, 0xE0}, {0xFF, 0xFF, 0xFF}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF},
    {0x00, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0xFF, 0xFF, 0xFF}, {0xF5, 0xF1, 0xE6}, {0x00, 0x00, 0x00},
    {0xC0, 0xC0, 0xC0}, {0xC0, 0xC0, 0xC0}, {0x80, 0x80, 0x80}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x00, 0x00, 0x00}, {0xE0, 0xE0, 0xE0}, {0x00, 0x00, 0x00}, {0xE0, 0xE0, 0xE0}, {0x00, 0x00, 0x80},
    {0xFF, 0xFF, 0xFF}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x00}, {0xFF, 0xFD, 0xF3}, {0x00, 0x00, 0x00},
    {0xFA, 0xEC, 0xD4}, {0x00, 0x00, 0x00}, {0x4D, 0x48, 0x41}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0xFF},
    {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x00},
};

TEST_F(Metrics, ColoursComeFromTheDesktopOrTheDefaults) {
    // The loop stops at the built-in rows because custom colours, which other tests may have
    // registered, take the keys from KVF_ColorMetric_NumBuiltIn upwards and have no entry in
    // DefaultColors.
    for (int32_t i = 0; i < KVF_ColorMetric_NumBuiltIn; ++i) {
        KVR_Color expected = DefaultColors[i];
        if (i == KVF_ColorMetric_PaleButtonFace)
            expected = KVR_Color(192, 192, 192); // the button face of the desktop
        // Nine tenths of 255 is 229.5, which is kept as 229.
        if (i == KVF_ColorMetric_ShadedWindowBackground)
            expected = KVR_Color(229, 229, 229); // a tenth of the way from white towards black
        // The desktop's active caption is dark blue with white text, where the defaults are grey
        // with black text.
        if (i == KVF_ColorMetric_ActiveTitleBar)
            expected = KVR_Color(0, 0, 128);
        if (i == KVF_ColorMetric_ActiveTitleBarText)
            expected = KVR_Color(255, 255, 255);
        EXPECT_EQ(KVF_GetColorMetric(KVF_ColorMetricType(i)), expected) << "row " << i << " from the desktop";
    }
    EXPECT_FALSE(KVF_GetBoolMetric(KVF_BoolMetric_ShowKeyboardCues));

    // The flag is followed by a reset so that the table is filled again, now without the desktop.
    // The four rows excepted above must then match DefaultColors as well, which proves that their
    // other values came from the desktop.
    KVF_SetQuerySystemForMetrics(false);
    KVF_ResetMetricsByQueryingSystem();
    for (int32_t i = 0; i < KVF_ColorMetric_NumBuiltIn; ++i)
        EXPECT_EQ(KVF_GetColorMetric(KVF_ColorMetricType(i)), DefaultColors[i])
            << "row " << i << " by default";
    EXPECT_FALSE(KVF_GetBoolMetric(KVF_BoolMetric_ShowKeyboardCues));
    EXPECT_FALSE(KVF_GetBoolMetric(KVF_BoolMetric_DrawFocusIndicators));
}

TEST_F(Metrics, ManuallySetColoursSurviveResetsUntilDefaultsAreAskedFor) {
    // Made before the colour changes and never assigned again. It holds the key and not a copy of
    // the channels, so each GetColor below reads what the table has at that moment.
    const KVF_Color metric(KVF_ColorMetric_ButtonFace);
    KVF_SetColorMetric(KVF_ColorMetric_ButtonFace, KVR_Color(10, 20, 30));
    KVF_ResetMetricsByQueryingSystem();
    EXPECT_EQ(metric.GetColor(), KVR_Color(10, 20, 30)); // a metric colour follows the table
    // Both calls are needed: the first gives up the colour set by hand, the second fills the row
    // again, here with the desktop's 192, 192, 192.
    KVF_SetColorMetricsToSystemDefaults();
    KVF_ResetMetricsByQueryingSystem();
    EXPECT_EQ(metric.GetColor(), KVR_Color(192, 192, 192));

    // A registered colour has no system value to return to, so the reset has to leave it as given.
    // Nothing here takes the registration back, so it counts in the number of registered colours
    // for the rest of the process.
    const KVF_ColorMetricType custom = KVF_RegisterNewCustomColorMetric(KVR_Color(1, 2, 3));
    EXPECT_GE(custom, KVF_ColorMetric_NumBuiltIn);
    KVF_ResetMetricsByQueryingSystem();
    EXPECT_EQ(KVF_GetColorMetric(custom), KVR_Color(1, 2, 3));
}

// This test changes no metric, so it does without the fixture and only makes sure that the
// framework is initialized before colours are looked up.
TEST(KVF_Color, FixedOrMetricAndTheirEquality) {
    EnsureFrameworkInitialized();
    KVF_Color c;
    EXPECT_FALSE(c.IsFixed());
    // A colour made without arguments is not black or undefined but follows the dialog text
    // metric.
    EXPECT_EQ(c.GetMetric(), KVF_ColorMetric_DialogText);
    c = KVR_Color(1, 2, 3);
    EXPECT_TRUE(c.IsFixed());
    EXPECT_EQ(c.GetColor(), KVR_Color(1, 2, 3));
    // Assigning a metric keeps the old colour in its field, but equality looks only at the metric.
    c = KVF_ColorMetric_3DShadow;
    EXPECT_EQ(c, KVF_Color(KVF_ColorMetric_3DShadow));
    // The shadow metric currently yields 128, 128, 128 as well, but a metric colour never equals a
    // fixed one, since the two would part as soon as the table changed. To compare what is seen,
    // compare the results of GetColor.
    EXPECT_NE(c, KVF_Color(KVR_Color(128, 128, 128)));
    EXPECT_EQ(c.GetColor(), KVR_Color(128, 128, 128));
    EXPECT_TRUE(KVF_Color(KVF_ColorMetric_Undefined).IsUndefined());
}

// The system reports a caret that does not blink as INFINITE. That value has to be recognised
// before the cap of 1000 ms is applied, or the caret would blink once a second. The interval used
// instead is 100 * 365 * 86400 * 1000 = 3153600000000 ms, which needs 64 bits. Of the others, 1200
// is cut to 1000, while 1000 and 300 pass unchanged.
TEST_F(Metrics, CaretBlinkIsCappedAndNoBlinkIsAHundredYears) {
    struct Case {
        UINT System;
        int64_t Interval;
    } cases[] = {{INFINITE, 3153600000000}, {1200, 1000}, {300, 300}, {1000, 1000}};
    for (const Case &c : cases) {
        // Changing the system setting is not enough for the metric; the reset after it reads the
        // new value into the table.
        SetCaretBlinkTime(c.System);
        KVF_ResetMetricsByQueryingSystem();
        EXPECT_EQ(KVF_GetTimeMetric(KVF_TimeMetric_CaretBlinkInterval).GetAsMilliseconds(), c.Interval)
            << c.System;
    }
    // Puts a blink time of 500 back for the row check below and for later tests, as TearDown does
    // not restore it.
    SetCaretBlinkTime(500);
    KVF_ResetMetricsByQueryingSystem();
    // One entry for each time metric in key order, so a new metric needs a new entry here or the
    // loop would read past the end.
    const int64_t fixed[] = {350, 50, 500, 200, 100, 500};
    for (int32_t i = 0; i < KVF_TimeMetric_Num; ++i)
        EXPECT_EQ(KVF_GetTimeMetric(KVF_TimeMetricType(i)).GetAsMilliseconds(), fixed[i]) << "row " << i;
}

// Reads back what a font was created from. The structure starts zeroed, so if GetObjectA fails the
// caller sees an empty face name and a height of 0, and its comparison fails cleanly instead of
// reading leftover memory.
LOGFONTA Described(const KVR_ConcreteFont &font) {
    LOGFONTA lf{};
    GetObjectA(font.GetFontHandle(), sizeof lf, &lf);
    return lf;
}

// The heights are negative because Windows takes a negative lfHeight as the height of the
// characters and a positive one as that of the whole cell. A weight of 400 is regular and 700 is
// bold.
TEST_F(Metrics, FontsOfTheFirstResetAreKept) {
    struct Case {
        KVF_FontMetricType Key;
        const char *Face;
        LONG Height;
        LONG Weight;
    } cases[] = {
        {KVF_FontMetric_Label, "Lucida Sans Unicode", -12, 400},
        {KVF_FontMetric_FixedPitch, "Courier New", -13, 400},
        {KVF_FontMetric_TitleBar, "Lucida Sans Unicode", -12, 400},
        {KVF_FontMetric_Button, "Lucida Sans Unicode", -12, 400},
        {KVF_FontMetric_Control, "Lucida Sans Unicode", -12, 400},
        {KVF_FontMetric_FloatingNote, "Calibri", -21, 400},
        {KVF_FontMetric_SmallSectionLabel, "Arial", -11, 700},
        {KVF_FontMetric_SectionLabel, "Arial", -13, 700},
    };
    for (const Case &c : cases) {
        const LOGFONTA lf = Described(KVF_GetFontMetric(c.Key));
        EXPECT_STREQ(lf.lfFaceName, c.Face) << "row " << c.Key;
        EXPECT_EQ(lf.lfHeight, c.Height) << "row " << c.Key;
        EXPECT_EQ(lf.lfWeight, c.Weight) << "row " << c.Key;
    }
    // The stand-in's font mapping realizes the label font with a font it has.
    const KVR_DeviceContext dc = KVF_GetMetricDC();
    // Only a lower bound, because the exact height depends on the font that the mapping picks.
    EXPECT_GT(KVF_GetFontMetric(KVF_FontMetric_Label).GetHeight(dc.GetDC()), 10);

    // The handle is compared and not just the description: a font built anew with the same face
    // and size would look alike but have another handle. A change noted without a relayout must
    // leave the existing fonts in use.
    const HFONT label = KVF_GetFontMetric(KVF_FontMetric_Label).GetFontHandle();
    KVF_NoteSystemMetricsChange(false);
    EXPECT_EQ(KVF_GetFontMetric(KVF_FontMetric_Label).GetFontHandle(), label);

    // Custom fonts get keys after the built-in ones, as custom colours do. Their keys are checked
    // against the fixed size of the font table, though, while colour keys are checked against the
    // number registered so far.
    const KVF_FontMetricType custom = KVF_RegisterNewCustomFontMetric(KVR_AbstractFont(
        KVR_AbstractFont::StandardTypeface_Verdana, 20, 700, KVR_AbstractFont::ItalicStyle_Normal, 0));
    EXPECT_GE(custom, KVF_FontMetric_NumBuiltIn);
    EXPECT_STREQ(Described(KVF_GetFontMetric(custom)).lfFaceName, "Verdana");
}

TEST_F(Metrics, OnlyARelayoutMovesTheChangeCounter) {
    // The counter is global and other code may already have moved it, so the test compares with
    // its value at the start and not with zero.
    const int32_t before = KVF_SystemMetricsChangeCounter;
    KVF_NoteSystemMetricsChange(false);
    EXPECT_EQ(KVF_SystemMetricsChangeCounter, before);
    KVF_NoteSystemMetricsChange(true);
    EXPECT_EQ(KVF_SystemMetricsChangeCounter, before + 1);
}

// The first pixels of a brush or a bitmap drawn at the origin of a white bitmap.
struct Picture {
    explicit Picture(int size) : Canvas(size, size) {}
    // The inner Canvas of this helper is the surface to draw on, while its At reads a pixel back.
    // Each case makes a new Picture, so nothing drawn earlier can show through.
    BitmapCanvas Canvas;
};

TEST_F(Metrics, CheckerboardBrushesTakeTheFaceAndShadowColours) {
    struct Case {
        KVF_BrushMetricType Brush;
        // Fixing both colours also fixes the phase of the pattern: pixel (0, 0) takes Even and (1,
        // 0) takes Odd. An inverted checkerboard would fail at the first pixel.
        KVR_Color Even, Odd; // where x + y is even, where it is odd
    } cases[] = {
        {KVF_BrushMetric_FaceCheckerboard, KVR_Color(192, 192, 192), KVR_Color(255, 255, 255)},
        {KVF_BrushMetric_ShadowCheckerboard, KVR_Color(0, 0, 0), KVR_Color(128, 128, 128)},
    };
    for (const Case &c : cases) {
        Picture p(8);
        p.Canvas.Canvas.Fill(KVF_Rectangle(0, 0, 8, 8), KVF_GetBrushMetric(c.Brush));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(p.Canvas.At(x, y), (x + y) % 2 == 0 ? c.Even : c.Odd)
                    << c.Brush << " at " << x << "," << y;
    }
    // Here the bitmap resource is drawn directly and not through the brush table. It has light
    // grey where x + y is even and black where it is odd, so (7, 6) with the sum 13 is black.
    Picture p(8);
    p.Canvas.Canvas.Draw(KVR_Bitmap(KV_String("KVF_FineCheckerboardBitmap_BlackOnLightGray")),
                         KVF_Point(0, 0), KVF_Point(8, 8));
    EXPECT_EQ(p.Canvas.At(0, 0), KVR_Color(192, 192, 192));
    EXPECT_EQ(p.Canvas.At(1, 0), KVR_Color(0, 0, 0));
    EXPECT_EQ(p.Canvas.At(7, 6), KVR_Color(0, 0, 0));
}

TEST_F(Metrics, ButtonPicturesAreRecolouredForTheirThreeStates) {
    // Highlight and window are both white in this palette, and dark shadow and text are both
    // black. The separate names tell which role a pixel plays, not that the values differ.
    const KVR_Color shadow(128, 128, 128), darkShadow(0, 0, 0), light(224, 224, 224),
        highlight(255, 255, 255), face(192, 192, 192), window(255, 255, 255), text(0, 0, 0);
    // Each row samples one pixel that shows a single role. The outer border has shadow at (0, 0)
    // and highlight at (13, 13), the inner one dark shadow at (1, 1) and light at (12, 12), and
    // (6, 6) is the interior, which turns from window to face when pressed. The mark at (3, 5) is
    // text, or shadow when disabled.
    struct Case {
        KVF_BitmapMetricType Bitmap;
        KVF_Point At;
        KVR_Color Expected;
    } cases[] = {
        {KVF_BitmapMetric_CheckBoxUp, {0, 0}, shadow},
        {KVF_BitmapMetric_CheckBoxUp, {13, 13}, highlight},
        {KVF_BitmapMetric_CheckBoxUp, {1, 1}, darkShadow},
        {KVF_BitmapMetric_CheckBoxUp, {12, 12}, light},
        {KVF_BitmapMetric_CheckBoxUp, {6, 6}, window},
        {KVF_BitmapMetric_CheckBoxUpPressed, {6, 6}, face},
        {KVF_BitmapMetric_CheckBoxDown, {3, 5}, text},
        {KVF_BitmapMetric_CheckBoxDownPressed, {3, 5}, text},
        {KVF_BitmapMetric_CheckBoxDownDisabled, {3, 5}, shadow},
        {KVF_BitmapMetric_CheckBoxDownDisabled, {11, 11}, face},
        {KVF_BitmapMetric_RadioButtonUp, {0, 0}, face},
        {KVF_BitmapMetric_RadioButtonUp, {6, 6}, window},
        {KVF_BitmapMetric_RadioButtonDown, {6, 6}, text},
        {KVF_BitmapMetric_RadioButtonUnknown, {6, 6}, window},
        {KVF_BitmapMetric_RadioButtonUnknown, {6, 5}, text},
        {KVF_BitmapMetric_RadioButtonDownDisabled, {6, 6}, shadow},
    };
    for (const Case &c : cases) {
        const KVR_Bitmap &bitmap = KVF_GetBitmapMetric(c.Bitmap);
        // Asserted before drawing because the canvas and the sampled points, which go up to (13,
        // 13), assume this size.
        ASSERT_EQ(bitmap.GetSize(), KV_Point<int32_t>(14, 14)) << c.Bitmap;
        Picture p(14);
        p.Canvas.Canvas.Draw(bitmap, KVF_Point(0, 0), KVF_Point(14, 14));
        EXPECT_EQ(p.Canvas.At(c.At.x, c.At.y), c.Expected)
            << "bitmap " << c.Bitmap << " at " << c.At.x << "," << c.At.y;
    }
    // Walks the keys from Question to Error as a range, so a key placed between them must also be
    // a 64 x 64 picture.
    for (int32_t i = KVF_BitmapMetric_Question; i <= KVF_BitmapMetric_Error; ++i)
        EXPECT_EQ(KVF_GetBitmapMetric(KVF_BitmapMetricType(i)).GetSize(), KV_Point<int32_t>(64, 64)) << i;
}

// A program's own resource of the same name takes the place of the framework's; one that is not
// a whole 4-bit picture is refused without reading past its end, and the slots keep their pictures.
TEST_F(Metrics, DamagedButtonPicturesAreLeftOut) {
    // Looked up before the damaged entries are registered, since afterwards the same names lead to
    // the damaged ones.
    const W32SI_ResourceEntry *check = W32SI_FindResource("KVF_CheckBoxDownBitmap", "BITMAP");
    const W32SI_ResourceEntry *radio = W32SI_FindResource("KVF_RadioButtonDownBitmap", "BITMAP");
    ASSERT_TRUE(check && radio);
    // Registered blocks must outlive the process.
    static std::vector<unsigned char> truncated, deeper;
    // The framework's entries are copied so that they can be registered again at the end, which
    // makes them the ones found once more.
    static W32SI_ResourceEntry damaged[2], framework[2];
    framework[0] = *check;
    framework[1] = *radio;
    // Keeps the 40-byte header, the palette of 16 four-byte colours and 10 bytes of pixels. A 14 x
    // 14 picture at 4 bits has rows of 7 bytes padded to 8, or 112 bytes in all, so the data ends
    // within the second row.
    truncated.assign(check->data, check->data + 40 + 16 * 4 + 10);
    deeper.assign(radio->data, radio->data + radio->size);
    // Byte 14 is the low byte of biBitCount, after biSize, biWidth, biHeight and biPlanes (4 + 4 +
    // 4 + 2 bytes). The data keeps its full length, so only the depth is wrong.
    deeper[14] = 24; // the depth in the header
    damaged[0] = {check->name, check->type, truncated.data(), truncated.size()};
    damaged[1] = {radio->name, radio->type, deeper.data(), deeper.size()};
    // The handles are taken while the slots still hold good pictures. Equal handles after the
    // damaged reset show that the slots were left alone.
    const HBITMAP checkBefore = KVF_GetBitmapMetric(KVF_BitmapMetric_CheckBoxDown).GetBitmapHandle();
    const HBITMAP radioBefore =
        KVF_GetBitmapMetric(KVF_BitmapMetric_RadioButtonDownDisabled).GetBitmapHandle();

    W32SI_RegisterResources(damaged, 2);
    const std::string reported = ReportedAssertions([] { KVF_ResetMetricsByQueryingSystem(); });
    EXPECT_NE(reported.find("lpbi->biBitCount == 4"), std::string::npos);
    EXPECT_EQ(KVF_GetBitmapMetric(KVF_BitmapMetric_CheckBoxDown).GetBitmapHandle(), checkBefore);
    EXPECT_EQ(KVF_GetBitmapMetric(KVF_BitmapMetric_RadioButtonDownDisabled).GetBitmapHandle(), radioBefore);

    W32SI_RegisterResources(framework, 2);
    KVF_ResetMetricsByQueryingSystem();
    // A reset with whole resources does build new pictures. Without this check, the equal handles
    // above could just mean that resets never replace a picture.
    EXPECT_NE(KVF_GetBitmapMetric(KVF_BitmapMetric_CheckBoxDown).GetBitmapHandle(), checkBefore);
}

TEST_F(Metrics, CursorsComeFromTheSystemOrTheFrameworksResources) {
    // Handles can be compared directly because LoadCursorA gives the same shared handle each time
    // the same cursor is loaded.
    EXPECT_EQ(KVF_GetCursorMetric(KVF_CursorMetric_IBeam).GetCursorHandle(), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand).GetCursorHandle(),
              LoadCursorA(nullptr, IDC_HAND));
    // The invisible cursor has no system cursor: a fully transparent 32 x 32 resource with its hot
    // spot in the middle.
    HINSTANCE instance = KVLOW_WIN_GetInstanceHandle();
    EXPECT_EQ(KVF_GetCursorMetric(KVF_CursorMetric_Invisible).GetCursorHandle(),
              LoadCursorA(instance, "KVF_InvisibleCursor"));
    HRSRC found = FindResourceA(instance, "KVF_InvisibleCursor", RT_CURSOR);
    ASSERT_NE(found, nullptr);
    const auto *data = static_cast<const unsigned char *>(LockResource(LoadResource(instance, found)));
    uint16_t hotSpot[2];
    // The bytes are copied out because a resource pointer need not be aligned for the types read
    // from it. Cursor data begins with the hot spot as two 16-bit numbers, x then y, and the
    // bitmap header follows at byte 4.
    std::memcpy(hotSpot, data, sizeof hotSpot);
    EXPECT_EQ(hotSpot[0], 15);
    EXPECT_EQ(hotSpot[1], 15);
    BITMAPINFOHEADER header;
    std::memcpy(&header, data + 4, sizeof header);
    EXPECT_EQ(header.biWidth, 32);
    EXPECT_EQ(header.biHeight, 64); // colour mask and transparency mask
    EXPECT_EQ(header.biBitCount, 1);
    // Steps over the hot spot, the header and a palette of two four-byte colours. Two masks of 32
    // * 32 / 8 = 128 bytes each follow, which gives the bounds of both loops.
    const unsigned char *masks = data + 4 + header.biSize + 2 * 4;
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(masks[i], 0xFF) << "transparency mask byte " << i; // the lower half, stored first
    for (int i = 128; i < 256; ++i)
        ASSERT_EQ(masks[i], 0x00) << "colour mask byte " << i;
}

// Every getter must report a bad key and still return, because the test carries on after the call.
// A negative key gets the same report as one that is too large, so the check has to cover both
// ends. Where a value is compared, it is zero or false.
TEST_F(Metrics, KeysOutOfRangeAssertAndNeverIndex) {
    struct Case {
        // Runs inside ReportedAssertions, which collects the assertion texts raised meanwhile; the
        // expected condition need only occur somewhere in them.
        std::function<void()> Call;
        const char *Assertion;
    } cases[] = {
        {[] { EXPECT_EQ(KVF_GetSizeMetric(KVF_SizeMetricType(20)), KV_Point<int32_t>(0, 0)); },
         "SizeMetricKey < KVF_SizeMetric_Num"},
        {[] { KVF_GetSizeMetric(KVF_SizeMetricType(-1)); }, "SizeMetricKey < KVF_SizeMetric_Num"},
        {[] { KVF_GetColorMetric(KVF_ColorMetricType(100)) = KVR_Color(1, 1, 1); },
         "ColorKey < NumRegisteredColorMetrics"},
        {[] { KVF_SetColorMetric(KVF_ColorMetricType(1000), KVR_Color(1, 1, 1)); },
         "ColorKey < NumRegisteredColorMetrics"},
        {[] { KVF_GetFontMetric(KVF_FontMetricType(24)); }, "FontKey < KVF_FontTableSize"},
        {[] { KVF_GetAreaMetric(KVF_AreaMetricType(2)); }, "AreaMetricKey < KVF_AreaMetric_Num"},
        {[] { EXPECT_EQ(KVF_GetTimeMetric(KVF_TimeMetricType(6)).GetAsMilliseconds(), 0); },
         "TimeMetricKey < KVF_TimeMetric_Num"},
        {[] { KVF_GetCursorMetric(KVF_CursorMetricType(17)); }, "CursorMetricKey < KVF_CursorMetric_Num"},
        {[] { KVF_GetBrushMetric(KVF_BrushMetricType(8)); }, "BrushMetricKey < KVF_BrushMetric_Num"},
        {[] { KVF_GetBitmapMetric(KVF_BitmapMetricType(22)); }, "BitmapMetricKey < KVF_BitmapMetric_Num"},
        {[] { EXPECT_FALSE(KVF_GetBoolMetric(KVF_BoolMetricType(2))); }, "BoolKey < KVF_BoolMetric_Num"},
    };
    for (const Case &c : cases)
        EXPECT_NE(ReportedAssertions(c.Call).find(c.Assertion), std::string::npos) << c.Assertion;
}

} // namespace
