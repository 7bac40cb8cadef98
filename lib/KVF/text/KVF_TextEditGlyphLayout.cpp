// The text edit's division of its rectangle, the number of lines it shows, its vertical scroll
// bar's state, the x positions of columns (measured with the fonts' width tables) and the
// scrolling that keeps the caret in view.

#include "KVF_TextEditGlyph.h"

#include "KVF_Metrics.h"
#include "KVR_DeviceContext.h"

#include <algorithm>

namespace {
// Sizes stop at 0: a width of 10 inset by 6 on both sides gives 0, not -2.
KVF_Rectangle Inset(const KVF_Rectangle &r, KVF_Coordinate left, KVF_Coordinate top, KVF_Coordinate right,
                    KVF_Coordinate bottom) {
    return KVF_Rectangle(r.x + left, r.y + top, std::max(0, r.width - left - right),
                         std::max(0, r.height - top - bottom));
}
} // namespace

// Works from the outside in: the border, the interior it leaves, the view left beside the bars,
// and the text area inside the margins. It changes no state, so layout and scroll bar updates can
// both call it and get the same division.
void KVF_TextEditGlyph::Util_ComputeLayoutRectangles(KVF_Rectangle &border, KVF_Rectangle &view,
                                                     KVF_Rectangle &textArea, KVF_Rectangle &horizontalBar,
                                                     KVF_Rectangle &verticalBar,
                                                     KVF_Rectangle &corner) const {
    border = GetBorderRect();
    const KVF_Point thickness = KVF_Canvas::GetBorderThickness(GetBorder());
    const KVF_Rectangle interior = Inset(border, thickness.x, thickness.y, thickness.x, thickness.y);
    // Without a horizontal bar the text never asks for more width than the edit has.
    const KVF_Coordinate textWidth =
        HorizontalVisibility == ScrollBarVisibility_Never ? 1 : Util_GetWidestLineWidth() + 1;
    // The last line needs no leading below it, so one is taken off: three lines spaced 16 with a
    // leading of 2 need 46, plus the margins.
    const KVF_Point content(Cust_GetLeftMargin() + Cust_GetRightMargin() + textWidth,
                            Cust_GetTopMargin() + Cust_GetBottomMargin() +
                                Buffer->GetNumLines() * Util_GetVerticalLineSpacing() -
                                Cust_GetExternalLeading());
    KVF_DetermineScrollBarLayouts(interior, content, KVF_GetSizeMetric(KVF_SizeMetricType(10)),
                                  Cust_GetVerticalScrollBarVisibility(), HorizontalVisibility, view,
                                  verticalBar, horizontalBar, false);
    textArea =
        Inset(view, Cust_GetLeftMargin(), Cust_GetTopMargin(), Cust_GetRightMargin(), Cust_GetBottomMargin());
    corner = KVF_Rectangle(0, 0, 0, 0);
    if (verticalBar.width > 0 && horizontalBar.height > 0)
        corner = KVF_Rectangle(verticalBar.x, horizontalBar.y, verticalBar.width, horizontalBar.height);
}

// Measures each line anew on every call and keeps no result, so the cost grows with the whole
// text.
KVF_Coordinate KVF_TextEditGlyph::Util_GetWidestLineWidth() const {
    KVF_Coordinate widest = 0;
    for (int32_t line = 0; line < Buffer->GetNumLines(); ++line)
        widest = std::max(widest, Util_LineColumnToXCoordinate(line, Buffer->GetLineLength(line)));
    return widest;
}

void KVF_TextEditGlyph::SetHorizontalScrollBarVisibility(KVF_ScrollBarVisibilityType visibility) {
    HorizontalVisibility = visibility;
    // The bar is created when first needed and then kept, even if the visibility goes back to
    // never; later code therefore tests the pointer and not the visibility.
    if (visibility != ScrollBarVisibility_Never && !HorizontalScrollBar) {
        HorizontalScrollBar = new KVF_HorizontalScrollBarGlyph(1, 1, 1, 0, true);
        AddChild(HorizontalScrollBar);
    }
    if (IsInitialized())
        Resize();
}

void KVF_TextEditGlyph::AcceptLayout() {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    const KVF_Coordinate s = Util_GetVerticalLineSpacing();
    // Counts whole lines, the last without its leading: height 100, leading 2 and spacing 16 give
    // (102 - 16) / 16 + 1 = 6, which fill 94. The result is at least 1, however low the edit is.
    NumVisibleLines = std::max(0, textArea.height + Cust_GetExternalLeading() - s) / s + 1;
    TopLine = Util_ToTopLineRange(TopLine);
    // A wider edit may leave no room to scroll: the bar cannot take back an offset it no longer has.
    if (HorizontalScrollBar)
        ScrollX = std::clamp(ScrollX, 0, std::max(0, Util_GetWidestLineWidth() - textArea.width));
    Util_UpdateScrollBarStates();
}

// Repeats the layout of the bars as well as their values, since a change of the text can make a
// bar appear or vanish. Call it after any change of TopLine or ScrollX.
void KVF_TextEditGlyph::Util_UpdateScrollBarStates() {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    KVF_VerticalScrollBarGlyph *bar = Util_GetVerticalScrollBar();
    LayoutChild(bar, verticalBar);
    const int32_t lines = Buffer->GetNumLines();
    bar->SetState(lines, std::min(lines, NumVisibleLines), 1, TopLine, false);
    if (!HorizontalScrollBar)
        return;
    LayoutChild(HorizontalScrollBar, horizontalBar);
    // The bar spans the widest line, or further when the caret has scrolled past it.
    const int32_t page = std::max(1, textArea.width);
    // With a widest line of 500, a page of 300 and ScrollX at 250, the bar spans 550; a span of
    // 500 would not hold the offset.
    const int32_t document = std::max({Util_GetWidestLineWidth(), ScrollX + page, page});
    HorizontalScrollBar->SetState(document, page, Util_GetMaximumCharWidth(), ScrollX, false);
}

KVF_Coordinate KVF_TextEditGlyph::Util_LineColumnToXCoordinate(int32_t line, int32_t column) const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    line = Util_ToCaretLineRange(line);
    const int32_t length = Buffer->GetLineLength(line);
    const int32_t first = Buffer->GetFirstCharacterIndex(line);
    const char *p = Buffer->GetFirstCharacterPointer(line);
    const int32_t counted = std::clamp(column, 0, length);
    KVF_Coordinate x = 0;
    for (int32_t i = 0; i < counted; ++i) {
        // The low 16 bits of a character's format code choose its font, so each character is
        // measured with its own width table. Tabs are asked for separately, as the table holds no
        // fixed width for them.
        const int32_t *widths =
            Cust_GetFont(Cust_GetFormatCode(first + i) & 0xFFFF).GetWidthTable(dc.GetDC());
        x += p[i] == '\t' ? Cust_GetTabWidth(first + i, widths) : widths[static_cast<unsigned char>(p[i])];
    }
    // Columns beyond the end count as blanks in the font of the line's last character, or font 0
    // on an empty line: column 5 of a line of length 3 lies two blanks past its end.
    if (column > length) {
        const uint32_t format = length > 0 ? Cust_GetFormatCode(first + length - 1) & 0xFFFF : 0;
        x += (column - length) *
             Cust_GetFont(format).GetWidthTable(dc.GetDC())[static_cast<unsigned char>(' ')];
    }
    return x;
}

KVF_Coordinate KVF_TextEditGlyph::Util_GetTextWidth() const {
    // Uses the bar's width as last laid out, and 0 while the edit has no children yet.
    const KVF_Coordinate barWidth = GetFirstChild() ? Util_GetVerticalScrollBar()->GetBoundingBox().width : 0;
    return BoundingBox.width - Cust_GetLeftMargin() - Cust_GetRightMargin() -
           2 * KVF_Canvas::GetBorderThickness(GetBorder()).x - barWidth;
}

void KVF_TextEditGlyph::Imp_ScrollToNewTopLine(int32_t topLine) {
    TopLine = Util_ToTopLineRange(topLine);
    Util_UpdateScrollBarStates();
}

void KVF_TextEditGlyph::Imp_ScrollToShowCaret() {
    // Every caret move shows the caret at once.
    Util_ResetCaretBlinkTimer();
    if (BoundingBox.width < 1)
        return;
    if (CaretLine < TopLine)
        Imp_ScrollToNewTopLine(CaretLine);
    else if (CaretLine >= TopLine + NumVisibleLines)
        Imp_ScrollToNewTopLine(CaretLine - NumVisibleLines + 1);
    const KVF_Coordinate caretWidth = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    const KVF_Coordinate w = Util_GetTextWidth();
    // Room for the caret itself is kept at the right edge: at x = 400 with a text width of 300 and
    // a caret 2 wide, ScrollX becomes 102.
    if (DesiredCaretX < ScrollX)
        ScrollX = Util_ToScrollXRange(DesiredCaretX);
    else if (DesiredCaretX > ScrollX + w - caretWidth)
        ScrollX = Util_ToScrollXRange(DesiredCaretX + caretWidth - w);
    // ScrollX was set directly, so the horizontal bar must be told; a change of TopLine has
    // already updated the bars.
    if (HorizontalScrollBar)
        Util_UpdateScrollBarStates();
}
