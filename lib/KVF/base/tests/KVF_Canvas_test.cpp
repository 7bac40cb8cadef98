// The canvas on small memory bitmaps: outlines and fills, the clipping stack, the focus
// indicator, pens, the disabled colour, borders and separators at one and two units, single-line
// text and labels with mnemonics, and wrapped text against its computed size.

#include "KVFTestSupport.h"
#include "KVF_Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The colours the tests expect, pixel by pixel. White is also the background of a bitmap made
// without a colour of its own, so white drawing does not count as ink there. Magenta matches the
// background chosen in the border test, where white highlights have to be seen.
const KVR_Color White(255, 255, 255), Black(0, 0, 0), Shadow(128, 128, 128), Light(224, 224, 224),
    Blue(0, 0, 255), Red(255, 0, 0), Magenta(255, 0, 255);

// The colours of one row of the bitmap, from x0 to x1 (exclusive).
std::vector<KVR_Color> Row(const BitmapCanvas &b, int y, int x0, int x1) {
    // With x1 exclusive, the result has x1 - x0 entries: Row(b, 1, 12, 18) reads the six pixels 12
    // to 17.
    std::vector<KVR_Color> row;
    for (int x = x0; x < x1; ++x)
        row.push_back(b.At(x, y));
    return row;
}

std::vector<KVR_Color> Column(const BitmapCanvas &b, int x, int y0, int y1) {
    std::vector<KVR_Color> column;
    for (int y = y0; y < y1; ++y)
        column.push_back(b.At(x, y));
    return column;
}

// Compares the whole pixel storage, so it is meant for bitmaps of the same size.
bool SamePixels(const BitmapCanvas &a, const BitmapCanvas &b) {
    return a.Pixels.bytes() == b.Pixels.bytes();
}

TEST(KVF_Canvas, OutlineAndFillCoverTheSameOuterPixels) {
    BitmapCanvas outlined(20, 12), filled(20, 12);
    // The origin is added to every canvas coordinate: (1, 1) with origin (3, 2) becomes bitmap
    // pixel (4, 3), where both ink rectangles start.
    outlined.Canvas.SetOrigin(KVF_Point(3, 2));
    outlined.Canvas.Draw(KVF_Rectangle(1, 1, 10, 5));
    filled.Canvas.SetOrigin(KVF_Point(3, 2));
    filled.Canvas.Fill(KVF_Rectangle(1, 1, 10, 5), Black);
    EXPECT_EQ(outlined.Ink(), KVF_Rectangle(4, 3, 10, 5));
    EXPECT_EQ(filled.Ink(), KVF_Rectangle(4, 3, 10, 5));
    EXPECT_EQ(outlined.At(8, 5), White); // the outline leaves the inside alone
    EXPECT_EQ(filled.At(8, 5), Black);
}

TEST(KVF_Canvas, CopiesAndInversionsFollowTheOrigin) {
    BitmapCanvas b(30, 10);
    b.Canvas.SetOrigin(KVF_Point(2, 1));
    b.Canvas.Fill(KVF_Rectangle(0, 0, 4, 3), Red);
    // The copied area starts one unit left of the red block and is 6 wide, so each of its rows is
    // white, four reds, white. This shows that negative canvas coordinates are read through the
    // origin as well.
    const KVR_Bitmap copy = b.Canvas.GetAsBitmap(KVF_Rectangle(-1, 0, 6, 3));
    EXPECT_EQ(copy.GetSize(), KV_Point<int32_t>(6, 3));
    // Canvas x 10 is bitmap x 12 with this origin, which is where the row below starts.
    b.Canvas.Draw(copy, KVF_Point(10, 0), KVF_Point(6, 3));
    EXPECT_EQ(Row(b, 1, 12, 18), (std::vector<KVR_Color>{White, Red, Red, Red, Red, White}));
    // Inverting red (255, 0, 0) gives (0, 255, 255). Only bitmap pixels 2 and 3 change; pixel 4
    // keeps its red.
    b.Canvas.Invert(KVF_Rectangle(0, 0, 2, 1));
    EXPECT_EQ(Row(b, 1, 1, 5),
              (std::vector<KVR_Color>{White, KVR_Color(0, 255, 255), KVR_Color(0, 255, 255), Red}));
}

TEST(KVF_Canvas, ClippingStackRestoresAndUseSelects) {
    BitmapCanvas b(30, 20);
    KVF_Canvas &c = b.Canvas;
    const KVF_Rectangle whole(0, 0, 30, 20);
    c.PushClippingRegion();
    // The result tells whether any area is left to draw in.
    EXPECT_TRUE(c.IntersectClippingRegion(KVF_Rectangle(5, 5, 10, 10), KVF_Canvas::CoordSystem_Client));
    EXPECT_EQ(c.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Client),
              KVF_Rectangle(5, 5, 10, 10));
    // Not used yet: the device context still clips to the whole bitmap.
    EXPECT_TRUE(c.IsVisible(KVF_Rectangle(20, 0, 5, 5), KVF_Canvas::CoordSystem_Client));
    // From here on the device context clips too, so the rectangle at x 20 lies outside the
    // region's columns 5 to 14.
    c.UseClippingRegion();
    EXPECT_FALSE(c.IsVisible(KVF_Rectangle(20, 0, 5, 5), KVF_Canvas::CoordSystem_Client));
    // Moving the origin does not move the region. Client (5, 5) is now canvas (0, 0), so the same
    // region reads as starting at zero in canvas coordinates.
    c.SetOrigin(KVF_Point(5, 5));
    EXPECT_TRUE(c.IsVisible(KVF_Rectangle(0, 0, 1, 1), KVF_Canvas::CoordSystem_Canvas));
    EXPECT_EQ(c.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Canvas),
              KVF_Rectangle(0, 0, 10, 10));
    // In client coordinates this rectangle covers the whole bitmap, so ink of only 10 x 10 proves
    // that the clipping is applied to the drawing itself.
    c.Fill(KVF_Rectangle(-5, -5, 30, 20), Red);
    EXPECT_EQ(b.Ink(), KVF_Rectangle(5, 5, 10, 10));
    EXPECT_EQ(c.GetClippingRegionStackHeight(), 1);
    // The pop brings back the region saved by the push, here the whole bitmap.
    c.PopClippingRegion();
    EXPECT_EQ(c.GetClippingRegionStackHeight(), 0);
    EXPECT_EQ(c.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Client), whole);

    c.PushClippingRegion();
    // The rectangle lies outside the 30 x 20 bitmap, so the intersection is empty: the call
    // returns false and the enclosing rectangle is null.
    EXPECT_FALSE(c.IntersectClippingRegion(KVF_Rectangle(40, 40, 5, 5), KVF_Canvas::CoordSystem_Client));
    EXPECT_TRUE(c.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Client).IsNull());
    c.PopClippingRegion();
    // Excluding everything also leaves an empty region, reported by false in the same way.
    EXPECT_FALSE(c.ExcludeClippingRegion(whole, KVF_Canvas::CoordSystem_Client));

    // Popping an empty stack asserts and keeps the current region.
    EXPECT_NE(ReportedAssertions([&] { c.PopClippingRegion(); }).find("N > 0"), std::string::npos);
    EXPECT_EQ(c.GetClippingRegionStackHeight(), 0);
}

TEST(KVF_Canvas, FocusIndicatorOnlyWhileFocusCuesAreShown) {
    BitmapCanvas hidden(20, 20), shown(20, 20);
    // The two cues are separate flags; showing mnemonic underlines alone must not bring up the
    // focus indicator.
    hidden.Canvas.SetKeyboardNavigationIndicators(KVF_Canvas::ShowMnemonicUnderlines);
    hidden.Canvas.DrawFocusIndicator(KVF_Rectangle(2, 2, 10, 10));
    EXPECT_TRUE(hidden.Ink().IsNull());
    shown.Canvas.SetKeyboardNavigationIndicators(KVF_Canvas::ShowFocusIndicators);
    shown.Canvas.DrawFocusIndicator(KVF_Rectangle(2, 2, 10, 10));
    EXPECT_EQ(shown.Ink(), KVF_Rectangle(2, 2, 10, 10));
    // The desktop of the stand-in does not always show keyboard cues.
    shown.Canvas.SetKeyboardNavigationIndicatorsToDefault();
    EXPECT_EQ(shown.Canvas.GetKeyboardNavigationIndicators(), 0u);
}

HGDIOBJ SelectedPen(HDC dc) {
    // SelectObject returns the object it replaces, so a stock pen is selected just to learn the
    // current one, which is then put back. A stock pen needs no deleting.
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, pen);
    return pen;
}

TEST(KVF_Canvas, RepeatedPenSettingsKeepThePen) {
    BitmapCanvas b(10, 10);
    b.Canvas.SetPenColor(Red);
    const HGDIOBJ red = SelectedPen(b.Pixels.dc);
    // Setting the colour and style that are already in force must leave the same handle selected.
    // A change of style, as with the dotted line below, has to give another pen.
    b.Canvas.SetPenColor(Red);
    b.Canvas.SetLineStyle(KVF_Canvas::LineStyle_Solid);
    EXPECT_EQ(SelectedPen(b.Pixels.dc), red);
    b.Canvas.SetLineStyle(KVF_Canvas::LineStyle_Dot);
    EXPECT_NE(SelectedPen(b.Pixels.dc), red);
    b.Canvas.SetLineStyle(KVF_Canvas::LineStyle_Solid);
    // Back at the solid style the line must still be red without a gap, so the colour survives the
    // changes of style.
    b.Canvas.DrawLine(0, 4, 10, 4);
    EXPECT_EQ(Row(b, 4, 0, 10), std::vector<KVR_Color>(10, Red));
}

TEST(KVF_Canvas, DisabledColourIsAThirdOfTheWayToTheForeground) {
    // Each channel is the background plus a third of its distance to the foreground. Black on
    // white gives 255 - 85 = 170; in the second case blue goes from 1 towards 100, which gives 1 +
    // 33 = 34.
    EXPECT_EQ(KVF_Canvas::GetDisabledDrawingColor(Black, White), KVR_Color(170, 170, 170));
    EXPECT_EQ(KVF_Canvas::GetDisabledDrawingColor(KVR_Color(255, 0, 100), KVR_Color(0, 255, 1)),
              KVR_Color(85, 170, 34));
    BitmapCanvas b(10, 10);
    b.Canvas.SetTextColor(Black);
    b.Canvas.SetBackgroundColor(White);
    EXPECT_EQ(b.Canvas.GetDisabledTextColor(), KVR_Color(170, 170, 170));
}

TEST(KVF_Canvas, BorderAndSeparatorThicknessesScaleWithTheUnit) {
    // Both tables are indexed by the enum value and hold thicknesses for one unit. The loops run
    // to Border_Num and Separator_Num, so a new type needs an entry here or the test reads past
    // the end.
    const int32_t borders[] = {0, 1, 1, 1, 2, 1, 2, 2, 2, 10};
    const int32_t separators[] = {0, 1, 2, 2, 2, 10};
    for (int unit : {1, 2}) {
        // 96 dpi is one unit and 192 dpi is two, so a thickness of 2 has to become 4 at the higher
        // setting.
        ScopedScreenDpi dpi(96 * unit);
        for (int t = 0; t < KVF_Canvas::Border_Num; ++t)
            EXPECT_EQ(KVF_Canvas::GetBorderThickness(KVF_Canvas::BorderType(t)),
                      KVF_Point(borders[t] * unit, borders[t] * unit))
                << "border " << t << " at unit " << unit;
        for (int t = 0; t < KVF_Canvas::Separator_Num; ++t)
            EXPECT_EQ(KVF_Canvas::GetHorizontalSeparatorHeight(KVF_Canvas::SeparatorType(t)),
                      separators[t] * unit)
                << "separator " << t << " at unit " << unit;
    }
}

// The rectangle covers pixels 1 to 10 and the border is two rings thick. The highlight is as white
// as the background, so the ink is only 9 x 9.
TEST(KVF_Canvas, SunkenBorderRings) {
    BitmapCanvas b(12, 12);
    b.Canvas.DrawBorder(KVF_Rectangle(1, 1, 10, 10), KVF_Canvas::Border_Sunken, 0);
    // The outer ring: shadow on top and left, highlight (white) on bottom and right.
    EXPECT_EQ(Row(b, 1, 1, 10), std::vector<KVR_Color>(9, Shadow));
    EXPECT_EQ(Column(b, 1, 1, 10), std::vector<KVR_Color>(9, Shadow));
    // The right and bottom edges own the corners they share with the top and left, so the column
    // starts at y 1 and pixel (1, 10) is white. The shadow edges therefore stop one pixel short.
    EXPECT_EQ(Column(b, 10, 1, 11), std::vector<KVR_Color>(10, White));
    EXPECT_EQ(b.At(1, 10), White);
    // The next ring: dark shadow on top and left, light on bottom and right.
    EXPECT_EQ(Row(b, 2, 2, 9), std::vector<KVR_Color>(7, Black));
    EXPECT_EQ(Column(b, 2, 2, 9), std::vector<KVR_Color>(7, Black));
    // The inner ring shares its corners in the same way: light covers the whole bottom row and
    // right column.
    EXPECT_EQ(Row(b, 9, 2, 10), std::vector<KVR_Color>(8, Light));
    EXPECT_EQ(Column(b, 9, 2, 10), std::vector<KVR_Color>(8, Light));
    // The 6 x 6 interior and the outside are untouched.
    EXPECT_EQ(b.Ink(), KVF_Rectangle(1, 1, 9, 9));
    for (int y = 3; y < 9; ++y)
        EXPECT_EQ(Row(b, y, 3, 9), std::vector<KVR_Color>(6, White)) << y;
}

// The inner bottom-right edge turns black only when the canvas is on the focus path, the cue is
// shown and the border asks for the focus look. Taking away either of the first two leaves it
// light.
TEST(KVF_Canvas, FocusLookNeedsFocusPathAndShownCues) {
    struct Case {
        bool OnFocusPath;
        uint32_t Indicators;
        KVR_Color InnerBottomRight;
    } cases[] = {
        {true, KVF_Canvas::ShowFocusIndicators, Black},
        {false, KVF_Canvas::ShowFocusIndicators, Light},
        {true, 0, Light},
    };
    for (const Case &c : cases) {
        BitmapCanvas b(12, 12, c.OnFocusPath);
        b.Canvas.SetKeyboardNavigationIndicators(c.Indicators);
        b.Canvas.DrawBorder(KVF_Rectangle(1, 1, 10, 10), KVF_Canvas::Border_Sunken,
                            KVF_Canvas::BorderOption_Focus);
        // Pixel (9, 9) is the bottom-right corner of the inner ring, the part that tells the two
        // looks apart.
        EXPECT_EQ(b.At(9, 9), c.InnerBottomRight) << c.OnFocusPath << " " << c.Indicators;
        EXPECT_EQ(b.At(1, 1), Shadow); // the outer bevel keeps its colours
    }
}

TEST(KVF_Canvas, BordersOfEveryTypeStayInsideTheirRectangle) {
    for (int unit : {1, 2}) {
        ScopedScreenDpi dpi(96 * unit);
        // Type 0 has no thickness and would leave no ink, so the loop starts at 1.
        for (int t = 1; t < KVF_Canvas::Border_Num; ++t) {
            // On magenta every border colour counts as ink, the white highlight included.
            BitmapCanvas b(60, 60, false, RGB(255, 0, 255));
            b.Canvas.SetPenColor(Red);
            b.Canvas.DrawBorder(KVF_Rectangle(5, 5, 50, 50), KVF_Canvas::BorderType(t), 0);
            const int32_t thickness = KVF_Canvas::GetBorderThickness(KVF_Canvas::BorderType(t)).x;
            EXPECT_EQ(b.Ink(), KVF_Rectangle(5, 5, 50, 50)) << "border " << t << " at unit " << unit;
            // Every ring is drawn on the left edge, and nothing inside the thickness.
            for (int x = 5; x < 5 + thickness; ++x)
                EXPECT_NE(b.At(x, 30), Magenta) << "border " << t << " unit " << unit << " x " << x;
            // The first pixel past the computed thickness has to be background, so
            // GetBorderThickness and DrawBorder must agree for each type and unit.
            EXPECT_EQ(b.At(5 + thickness, 30), Magenta) << "border " << t << " at unit " << unit;
        }
    }
}

TEST(KVF_Canvas, BorderOnASingleRowIsOneFlatLine) {
    BitmapCanvas b(12, 4);
    // A height of 1 has no room for separate top and bottom edges, so the bevel gives way to a
    // single colour and must not spill into the rows around it.
    b.Canvas.DrawBorder(KVF_Rectangle(1, 1, 10, 1), KVF_Canvas::Border_Raised, 0);
    EXPECT_EQ(Row(b, 1, 1, 11), std::vector<KVR_Color>(10, Light));
    EXPECT_EQ(b.Ink(), KVF_Rectangle(1, 1, 10, 1));
}

TEST(KVF_Canvas, SolidFrameWithUnequalThickness) {
    BitmapCanvas b(12, 12);
    // The point holds the thickness of the left and right edges in x and of the top and bottom
    // edges in y. Down the 10 pixels this gives 3 blue, 4 white and 3 blue; across them 1, 8 and
    // 1.
    b.Canvas.DrawBorder(KVF_Rectangle(1, 1, 10, 10), Blue, KVF_Point(1, 3));
    EXPECT_EQ(Column(b, 5, 1, 11),
              (std::vector<KVR_Color>{Blue, Blue, Blue, White, White, White, White, Blue, Blue, Blue}));
    EXPECT_EQ(Row(b, 5, 1, 11),
              (std::vector<KVR_Color>{Blue, White, White, White, White, White, White, White, White, Blue}));
}

TEST(KVF_Canvas, SeparatorRowsAndColours) {
    struct Case {
        KVF_Canvas::SeparatorType Type;
        // Each list goes on past the separator's last row, so drawing too much fails as well. The
        // second row of the sunken type is white and cannot be told from the background.
        std::vector<KVR_Color> Rows; // from y = 2 down
    } cases[] = {
        {KVF_Canvas::Separator_None, {White, White}},
        {KVF_Canvas::Separator_DarkLine, {Black, White}},
        {KVF_Canvas::Separator_DoubleDarkLine, {Black, Black, White}},
        {KVF_Canvas::Separator_Sunken, {Shadow, White, White}},
        {KVF_Canvas::Separator_Raised, {Light, Black, White}},
        {KVF_Canvas::Separator_Thick, {Blue, Blue, Blue, Blue, Blue, Blue, Blue, Blue, Blue, Blue, White}},
    };
    for (const Case &c : cases) {
        BitmapCanvas b(12, 16);
        // The line runs from x 1 up to but not including x 9, at y 2.
        b.Canvas.DrawHorizontalSeparatorLine(1, 9, 2, c.Type);
        EXPECT_EQ(Column(b, 4, 2, 2 + int(c.Rows.size())), c.Rows) << "separator " << c.Type;
        EXPECT_EQ(b.At(9, 2), White) << "the end point is not drawn, separator " << c.Type;
        EXPECT_EQ(b.At(4, 1), White);
    }
    BitmapCanvas b(12, 16);
    EXPECT_NE(ReportedAssertions([&] {
                  // The valid types are 0 to 5. Type 6 has to assert and draw nothing.
                  b.Canvas.DrawHorizontalSeparatorLine(1, 9, 2, KVF_Canvas::SeparatorType(6));
              }).find("false"),
              std::string::npos);
    EXPECT_TRUE(b.Ink().IsNull());
}

TEST(KVF_Canvas, JustifiedTextIsClampedToTheLeftEdgeAndClipped) {
    const KV_String wide = "Wide text that does not fit";
    BitmapCanvas centred(60, 20), left(60, 20);
    // The text is wider than 40, so centring it would start it left of the rectangle. It is held
    // at the left edge instead, which makes it identical to the left-justified drawing.
    centred.Canvas.Draw(wide, KVF_Rectangle(5, 2, 40, 16), KVF_Canvas::HJustify_Center,
                        KVF_Canvas::VJustify_Top);
    left.Canvas.Draw(wide, KVF_Rectangle(5, 2, 40, 16), KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
    EXPECT_TRUE(SamePixels(centred, left));
    // The rectangle ends at 5 + 40 = 45, so no ink may reach beyond that.
    EXPECT_LT(left.Ink().GetX2(), 46); // clipped at the rectangle's right edge

    BitmapCanvas right(60, 20), plain(60, 20);
    right.Canvas.Draw("ab", KVF_Rectangle(0, 0, 60, 20), KVF_Canvas::HJustify_Right,
                      KVF_Canvas::VJustify_Bottom);
    plain.Canvas.Draw("ab", 0, 0);
    // Comparing two drawings of the same text cancels the blank space beside the last letter. What
    // remains is the shift, the width of 60 less the width of the text.
    EXPECT_EQ(right.Ink().GetX2() - plain.Ink().GetX2(),
              60 - plain.Canvas.GetFont().GetSize("ab", plain.Pixels.dc).x);
}

TEST(KVF_Canvas, DisabledTextRestoresTheTextColour) {
    BitmapCanvas b(60, 20);
    b.Canvas.SetTextColor(Black);
    b.Canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    // The disabled colour is needed only for this call; the caller's text colour and draw mode
    // must be in force again afterwards.
    b.Canvas.DrawDisabled("Text", 2, 2);
    EXPECT_EQ(b.Canvas.GetTextColor(), Black);
    EXPECT_EQ(b.Canvas.GetDrawMode(), KVF_Canvas::DrawMode_Transparent);
    // Unhinted greyscale glyphs: the darkest pixel is the disabled colour itself.
    int darkest = 255;
    const KVF_Rectangle ink = b.Ink();
    for (int y = ink.y; y < ink.GetY2(); ++y)
        for (int x = ink.x; x < ink.GetX2(); ++x)
            darkest = std::min<int>(darkest, b.At(x, y).GetRed());
    // Pixels at the letters' edges blend into the white background and are lighter, so the minimum
    // is a fully covered pixel: 170, a third of the way from white to black.
    EXPECT_EQ(darkest, 170);
}

// A label's rendering with the given cues.
struct Label {
    Label(const KV_String &text, uint32_t indicators, bool underline) : B(80, 24) {
        // The label starts at (2, 2), the same place as the plain texts it is compared with, so
        // equal rendering means equal bitmaps.
        B.Canvas.SetKeyboardNavigationIndicators(indicators);
        B.Canvas.DrawLabel(text, KVF_Rectangle(2, 2, 76, 20), KVF_Canvas::HJustify_Left,
                           KVF_Canvas::VJustify_Top, underline);
    }
    BitmapCanvas B;
};

TEST(KVF_Canvas, MnemonicsAreUnderlinedOnlyWhileTheCueIsOn) {
    const uint32_t on = KVF_Canvas::ShowMnemonicUnderlines, off = 0;
    BitmapCanvas plainFile(80, 24), plainAmpersand(80, 24), plainAnd(80, 24);
    plainFile.Canvas.Draw("File", 2, 2);
    plainAmpersand.Canvas.Draw("&File", 2, 2);
    plainAnd.Canvas.Draw("A&B", 2, 2);

    // With the cue off, the ampersand disappears and no underline is drawn. With underlining not
    // asked for, the ampersand is ordinary text and is drawn even though the cue is on.
    const Label underlined("&File", on, true), hidden("&File", off, true), literal("&File", on, false);
    EXPECT_TRUE(SamePixels(hidden.B, plainFile));
    EXPECT_TRUE(SamePixels(literal.B, plainAmpersand));
    // The underline lies along the bottom of the letters, under the F only.
    const KVF_Rectangle letters = plainFile.Ink();
    // The width of the F limits where the underline may be.
    const int32_t f = plainFile.Canvas.GetFont().GetSize("F", plainFile.Pixels.dc).x;
    int changed = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            if (underlined.B.At(x, y) != plainFile.At(x, y)) {
                ++changed;
                // A pixel may differ from the plain text only below the F, no higher than the last
                // two rows of the letters.
                EXPECT_TRUE(x >= 2 && x < 2 + f && y >= letters.GetY2() - 2) << x << "," << y;
            }
    // The underline has to span nearly the whole F; one pixel less is accepted.
    EXPECT_GE(changed, f - 1);

    // A doubled ampersand stands for one literal ampersand and marks no mnemonic, so the cue makes
    // no difference.
    EXPECT_TRUE(SamePixels(Label("A&&B", on, true).B, plainAnd));
    EXPECT_TRUE(SamePixels(Label("A&&B", off, true).B, plainAnd));
}

TEST(KVF_Canvas, LabelLongerThanItsRectangleIsClipped) {
    BitmapCanvas b(100, 20);
    b.Canvas.DrawLabel("A long label text", KVF_Rectangle(2, 2, 30, 16), KVF_Canvas::HJustify_Center,
                       KVF_Canvas::VJustify_Center, true);
    // The label is too wide to centre, so it starts at the left edge, x 2, and is cut off at 2 +
    // 30 = 32.
    EXPECT_EQ(b.Ink().x, 2);
    EXPECT_LE(b.Ink().GetX2(), 32);
}

TEST(KVF_Canvas, WrappedTextFillsItsComputedSize) {
    const KV_String text = "The quick brown fox jumps over the lazy dog\nagain";
    BitmapCanvas b(120, 200);
    const KVR_ConcreteFont &font = b.Canvas.GetFont();
    const KVF_Point size = KVF_Canvas::ComputeSizeWithLineBreaks(text, font, 70);
    const KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t line = font.GetHeight(dc.GetDC());
    EXPECT_LE(size.x, 70);
    // The first sentence needs at least three lines at a width of 70, and the line break puts
    // "again" on one more.
    EXPECT_GE(size.y, 4 * line);

    b.Canvas.DrawWithLineBreaks(text, KVF_Rectangle(10, 10, 70, 180), KVF_Canvas::HJustify_Left,
                                KVF_Canvas::VJustify_Top);
    // The ink has to stay within the computed size and also come close to filling it: the last
    // line must hold ink, and the widest line must end within 15 pixels of the computed width.
    const KVF_Rectangle ink = b.Ink();
    EXPECT_GE(ink.x, 10);
    EXPECT_GE(ink.y, 10);
    EXPECT_LE(ink.GetX2(), 10 + size.x);
    EXPECT_LE(ink.GetY2(), 10 + size.y);
    EXPECT_GT(ink.GetY2(), 10 + size.y - line); // the last line is used
    EXPECT_GT(ink.GetX2(), 10 + size.x - 15);

    // Bottom justification moves the block down by the rest of the height.
    BitmapCanvas bottom(120, 200);
    // The rectangle ends at 10 + 180 = 190, so the ink of the last line has to fall within one
    // line height above that.
    bottom.Canvas.DrawWithLineBreaks("One\nTwo", KVF_Rectangle(10, 10, 70, 180), KVF_Canvas::HJustify_Left,
                                     KVF_Canvas::VJustify_Bottom);
    EXPECT_LE(bottom.Ink().GetY2(), 190);
    EXPECT_GT(bottom.Ink().GetY2(), 190 - line);

    // An empty text still measures one line high and 1 wide, so it never has a zero size.
    EXPECT_EQ(KVF_Canvas::ComputeSizeWithLineBreaks("", font, 70),
              KVF_Point(1, KVF_Canvas::ComputeSizeWithLineBreaks("X", font, 70).y));
}

} // namespace
