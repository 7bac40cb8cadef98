// The text edit's layout and painting: how many lines fit a height, the scroll bar that comes in
// with the line that no longer fits and narrows the text area, columns from x positions (a point
// strictly in a character's right half is after it), the caret's shape in insert and overtype
// mode, and in a whole program the selection colours with the band of a selected line end, no
// selection without the focus, the disabled colours, and hidden text drawn as bullets.

#include "KVF_TextEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVR_DeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TE = KVF_TextEditGlyph;

class KVF_TextEditGlyphLayout : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
    // An initialized edit laid out at the rectangle in a focused root.
    TE *Make(TE::LineModeType mode, const char *text, KVF_Rectangle place) {
        auto *edit = new TE(mode);
        Root.AddChild(edit);
        edit->SetText(text);
        Root.Initialize();
        Root.LayoutChild(edit, place);
        return edit;
    }
    KVF_Rectangle TextArea(const TE &edit) {
        KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
        edit.Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
        return textArea;
    }
    KVF_Coordinate Width(const char *text) {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        return KVF_GetFontMetric(KVF_FontMetric_Control).GetSize(text, dc.GetDC()).x;
    }
    FocusRoot Root;
};

TEST_F(KVF_TextEditGlyphLayout, VisibleLinesOfAHeight) {
    TE probe(TE::LineMode_MultiLine);
    const KVF_Coordinate s = probe.Util_GetVerticalLineSpacing();
    const KVF_Coordinate leading = probe.Cust_GetExternalLeading();
    const KVF_Coordinate frame = probe.Util_ComputeTotalBorderThickness().y;
    struct Case {
        KVF_Coordinate textHeight;
        int32_t lines;
    } cases[] = {{1, 1}, {s - leading - 1, 1}, {3 * s - leading, 3}, {3 * s - leading - 1, 2}, {10 * s, 10}};
    for (const Case &c : cases) {
        TE *edit = Make(TE::LineMode_MultiLine, "", KVF_Rectangle(0, 0, 200, c.textHeight + frame));
        EXPECT_EQ(edit->GetNumVisibleLines(), c.lines) << c.textHeight;
        Root.DeleteChild(edit);
    }
}

TEST_F(KVF_TextEditGlyphLayout, SixthLineBringsTheScrollBarIn) {
    TE probe(TE::LineMode_MultiLine);
    const KVF_Coordinate height = probe.ComputeHeightToHoldNLines(5);
    TE *edit = Make(TE::LineMode_MultiLine, "1\n2\n3\n4\n5", KVF_Rectangle(0, 0, 200, height));
    EXPECT_EQ(edit->GetNumVisibleLines(), 5);
    const KVF_Rectangle before = TextArea(*edit);
    EXPECT_TRUE(edit->Util_GetVerticalScrollBar()->HasZeroExtent());

    edit->SetSelection(9, 0);
    edit->SetSelectionText("\n6", false);
    const KVF_Rectangle after = TextArea(*edit);
    EXPECT_EQ(before.width - after.width, KVF_GetSizeMetric(KVF_SizeMetricType(10)).x);
    EXPECT_EQ(after.height, before.height);
    KVF_VerticalScrollBarGlyph *bar = edit->Util_GetVerticalScrollBar();
    EXPECT_FALSE(bar->HasZeroExtent());
    EXPECT_EQ(bar->GetDocumentSize(), 6);
    EXPECT_EQ(bar->GetPageSize(), 5);
    // The caret on the sixth line scrolled the view by one.
    EXPECT_EQ(edit->UtilImp_GetTopLine(), 1);
    EXPECT_EQ(bar->GetSliderPosition(), 1);
}

TEST_F(KVF_TextEditGlyphLayout, ColumnsOfXPositions) {
    TE *edit = Make(TE::LineMode_MultiLine, "WiW\n", KVF_Rectangle(0, 0, 200, 60));
    const KVF_Coordinate w = Width("W"), i = Width("i"), blank = Width(" ");
    ASSERT_GT(w, 3);
    struct Case {
        const char *what;
        KVF_Coordinate x;
        int32_t column;
    } cases[] = {
        {"left of the line", -5, 0},
        {"the first character's middle", w / 2, 0},
        {"just right of its middle", w - w / 2 + 1, 1},
        {"the second character's right edge", w + i, 2},
        {"just past the middle of the third", w + i + w / 2 + 1, 3},
        {"far right", 1000, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(edit->Util_LineXCoordinateToColumn(0, c.x), c.column) << c.what;
    EXPECT_EQ(edit->Util_LineColumnToXCoordinate(0, 2), w + i);
    // Virtual columns right of the end are blank-wide and reachable only with the option.
    EXPECT_EQ(edit->Util_LineColumnToXCoordinate(0, 5), 2 * w + i + 2 * blank);
    edit->SetAllowCursorMoveBeyondEndOfLine(true);
    EXPECT_EQ(edit->Util_LineXCoordinateToColumn(0, 2 * w + i + 2 * blank), 5);
    EXPECT_EQ(edit->Util_LineXCoordinateToColumn(1, 2 * blank + 1), 2);
}

TEST_F(KVF_TextEditGlyphLayout, CaretShapes) {
    TE *edit = Make(TE::LineMode_SingleLine, "Wi", KVF_Rectangle(0, 0, 200, 40));
    const KVF_Rectangle area = TextArea(*edit);
    edit->SetSelection(0, 0);
    KVF_Rectangle caret = edit->Util_ComputeCaretRect();
    EXPECT_EQ(caret.x, area.x);
    EXPECT_EQ(caret.width, KVF_GetSizeMetric(KVF_SizeMetric_Space2).x);
    edit->SetOvertypeMode(true);
    EXPECT_EQ(edit->Util_ComputeCaretRect().width, Width("W"));
    edit->SetSelection(2, 0);
    caret = edit->Util_ComputeCaretRect();
    EXPECT_EQ(caret.width, Width(" "));
    EXPECT_EQ(caret.x, area.x + Width("Wi"));
    // Hidden text: the caret still steps by the real characters' widths.
    edit->SetHideTextMode(true);
    EXPECT_EQ(edit->Util_ComputeCaretRect().x, area.x + Width("Wi"));
}

// ---- Painting in a whole program ----

PlacingRecorder *Host = nullptr;
TE *Edit = nullptr;
TE *Other = nullptr;

uint32_t Rgb(KVR_Color c) {
    return uint32_t(c.GetRed()) << 16 | uint32_t(c.GetGreen()) << 8 | c.GetBlue();
}

// The pixel at a point of the edit's text area, counted from the area's top right, on a line.
uint32_t NearLineEnd(int32_t line) {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Edit->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    const KVF_Coordinate y = textArea.y + line * Edit->Util_GetVerticalLineSpacing() + 3;
    const KVF_Point p = Edit->GlyphToClient(KVF_Point(textArea.x + textArea.width - 3, y));
    return ClientPixel(p.x, p.y);
}

// The first lines of the text area, 80 pixels wide unless the whole width is asked for, read from
// one copy of the window.
std::vector<uint32_t> TextAreaPixels(int32_t lines = 1, bool wholeWidth = false) {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Edit->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    HWND hwnd = MainWindowHandle();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(hwnd, &pixels, &w, &h);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    std::vector<uint32_t> out;
    const KVF_Coordinate width = wholeWidth ? textArea.width : 80;
    for (KVF_Coordinate y = textArea.y; y < textArea.y + lines * Edit->Util_GetVerticalLineSpacing(); ++y)
        for (KVF_Coordinate x = textArea.x; x < textArea.x + width; ++x) {
            const KVF_Point p = Edit->GlyphToClient(KVF_Point(x, y));
            const int px = origin.x - window.left + p.x, py = origin.y - window.top + p.y;
            out.push_back(px >= 0 && py >= 0 && px < w && py < h ? pixels[size_t(py) * size_t(w) + size_t(px)]
                                                                 : 0xFFFFFFFF);
        }
    return out;
}

// The pixel at the middle of the caret's rectangle.
uint32_t AtCaret() {
    const KVF_Rectangle caret = Edit->Util_ComputeCaretRect();
    const KVF_Point p = Edit->GlyphToClient(KVF_Point(caret.x, caret.y + caret.height / 2));
    return ClientPixel(p.x, p.y);
}

KVF_Glyph *MakeHost() {
    Host = new PlacingRecorder;
    Edit = new TE(TE::LineMode_MultiLine);
    Other = new TE(TE::LineMode_SingleLine);
    Host->Add(Edit, KVF_Rectangle(10, 10, 200, 80));
    Host->Add(Other, KVF_Rectangle(10, 120, 200, 30));
    return Host;
}

TEST(KVF_TextEditGlyphPainting, SelectionOnlyWithTheFocusAndDisabledColours) {
    RUN_IN_A_FRESH_PROCESS();
    const uint32_t navy = 0x000080, white = 0xFFFFFF;
    std::vector<uint32_t> focused, unfocused;
    uint32_t disabledBackground = 0;
    std::vector<uint32_t> disabledText;
    RunProgramHere(MakeHost, {
                                 [] {
                                     Edit->SetText("ab\ncd\nef");
                                     Edit->PutOnFocusPath();
                                     Edit->SetSelection(0, 4); // line 0 with its end, and "c"
                                     KeepGoing();
                                 },
                                 [&] {
                                     focused = {NearLineEnd(0), NearLineEnd(1), NearLineEnd(2), AtCaret()};
                                     Other->PutOnFocusPath();
                                     KeepGoing();
                                 },
                                 [&] {
                                     unfocused = {NearLineEnd(0), NearLineEnd(1), NearLineEnd(2), AtCaret()};
                                     Edit->SetEnabled(false);
                                     Edit->QueueVisualStateUpdate();
                                     KeepGoing();
                                 },
                                 [&] {
                                     disabledBackground = NearLineEnd(0);
                                     disabledText = TextAreaPixels();
                                     KeepGoing();
                                 },
                             });
    // The band of a selected line end reaches the right edge; the next line's end is not selected.
    // Without the focus neither the selection nor the caret shows: the caret's pixel is then the
    // inverse of what the focused edit showed there.
    ASSERT_EQ(focused.size(), 4u);
    ASSERT_EQ(unfocused.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(focused.begin(), focused.begin() + 3),
              (std::vector<uint32_t>{navy, white, white}));
    EXPECT_EQ(std::vector<uint32_t>(unfocused.begin(), unfocused.begin() + 3),
              (std::vector<uint32_t>{white, white, white}));
    EXPECT_EQ(focused[3], unfocused[3] ^ 0xFFFFFFu);
    EXPECT_EQ(disabledBackground, 0xC0C0C0u);
    // Grey text on the button face: something of the button shadow's colour, nothing black.
    const uint32_t shadow = Rgb(KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
    EXPECT_NE(std::count(disabledText.begin(), disabledText.end(), shadow), 0);
    EXPECT_EQ(std::count(disabledText.begin(), disabledText.end(), 0u), 0);
}

// The same letters in another order: as bullets the two texts look alike, shown they do not; and
// they look like five characters 149 shown as they are.
TEST(KVF_TextEditGlyphPainting, HiddenTextLooksTheSameWhateverTheCharacters) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<uint32_t> first, second, shown, bullets;
    RunProgramHere(MakeHost, {
                                 [] {
                                     Edit->SetHideTextMode(true);
                                     Edit->SetText("abcde");
                                     Edit->QueueVisualStateUpdate();
                                     KeepGoing();
                                 },
                                 [&] {
                                     first = TextAreaPixels();
                                     Edit->SetText("edcba");
                                     KeepGoing();
                                 },
                                 [&] {
                                     second = TextAreaPixels();
                                     Edit->SetHideTextMode(false);
                                     Edit->QueueVisualStateUpdate();
                                     KeepGoing();
                                 },
                                 [&] {
                                     shown = TextAreaPixels();
                                     Edit->SetText("\x95\x95\x95\x95\x95");
                                     KeepGoing();
                                 },
                                 [&] {
                                     bullets = TextAreaPixels();
                                     KeepGoing();
                                 },
                             });
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, bullets);
    EXPECT_NE(second, shown);
    EXPECT_NE(std::count(first.begin(), first.end(), 0u), 0); // the bullets are drawn
}

// A line that runs past the right edge shows the same pixels whatever follows beyond it: a line
// of a million characters, part of it selected, looks as the same line cut a little past the
// edge, and the line after it is drawn as before.
TEST(KVF_TextEditGlyphPainting, ALineBeyondTheRightEdgeLooksAsItsVisiblePart) {
    RUN_IN_A_FRESH_PROCESS();
    std::string visible;
    for (int k = 0; k < 8; ++k)
        visible += "0123456789,";
    const std::string cut = visible + "\nab", whole = visible + std::string(1000000, '7') + "\nab";
    std::vector<uint32_t> short_, long_;
    RunProgramHere(MakeHost, {
                                 [&] {
                                     Edit->SetText(cut.c_str());
                                     Edit->PutOnFocusPath();
                                     Edit->SetSelection(5, 60);
                                     KeepGoing();
                                 },
                                 [&] {
                                     short_ = TextAreaPixels(2, true);
                                     Edit->SetText(whole.c_str());
                                     Edit->SetSelection(5, 60);
                                     KeepGoing();
                                 },
                                 [&] {
                                     long_ = TextAreaPixels(2, true);
                                     KeepGoing();
                                 },
                             });
    ASSERT_FALSE(short_.empty());
    EXPECT_NE(std::count(short_.begin(), short_.end(), 0x000080u), 0); // the selection shows
    EXPECT_TRUE(short_ == long_);
}

} // namespace
