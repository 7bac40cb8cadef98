// The text edit's painting: runs of characters of one format drawn with one text call each, the
// selection in its colours while the edit is on the focus path, the band that marks a selected
// line end, hidden text as bullets, the margins, the frame of the background-selected state and
// the inverted caret. Widths come from the fonts' width tables on the metric device context.

#include "KVF_TextEditGlyph.h"

#include "KVF_Metrics.h"
#include "KVR_DeviceContext.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// A format code that no character has: nothing applied yet.
constexpr uint32_t NoFormatApplied = 9999999;

// A gap between the two rectangles gives a size of 0, not a negative one: spans 0 to 10 and 15 to
// 20 yield left 15, right 10 and width 0, which IsEmpty reports as empty.
KVF_Rectangle Intersected(const KVF_Rectangle &a, const KVF_Rectangle &b) {
    const KVF_Coordinate left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const KVF_Coordinate right = std::min(a.x + a.width, b.x + b.width);
    const KVF_Coordinate bottom = std::min(a.y + a.height, b.y + b.height);
    return KVF_Rectangle(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool IsEmpty(const KVF_Rectangle &r) {
    return r.width < 1 || r.height < 1;
}
} // namespace

KVF_Point KVF_TextEditGlyph::Util_GetMinimumDocumentSize() const {
    // The leading is subtracted once because no gap is needed after the last line: 3 lines at a
    // spacing of 16 with a leading of 2 need 3 * 16 - 2 = 46.
    return KVF_Point(1, Buffer->GetNumLines() * Util_GetVerticalLineSpacing() - Cust_GetExternalLeading());
}

// The result is a half-open range of pointers into the buffer's own text. Util_GetFormatCode
// compares character pointers with it, so it has to be computed again after any change of the
// text.
KVF_TextEditGlyphFormatCodeInfoType KVF_TextEditGlyph::Util_ComputeSelectedBufferSection() const {
    const char *text = Buffer->GetText().GetCharPtr();
    return {text + Util_SelectionStart(), text + Util_SelectionEnd()};
}

uint32_t KVF_TextEditGlyph::Util_GetFormatCode(const char *p,
                                               const KVF_TextEditGlyphFormatCodeInfoType &info) const {
    const char *text = Buffer->GetText().GetCharPtr();
    const char *end = text + Buffer->GetTextLength();
    uint32_t code;
    // The bounds test comes first so that the position at the end is not read. Treating that
    // position as a line end lets the last line finish like one closed by a newline.
    if (p >= end || *p == '\n')
        code = FormatCode_LineEnd;
    else {
        // The mask keeps the customised code from setting the tab, line end or selected bits,
        // which are added here alone.
        code = Cust_GetFormatCode(int32_t(p - text)) & FormatCode_IndexMask;
        if (*p == '\t')
            code |= FormatCode_Tab;
    }
    // A line end can carry the selected bit too; DrawSelf uses it to colour the rest of that line.
    if (info.SelectionStart <= p && p < info.SelectionEnd)
        code |= FormatCode_Selected;
    return code;
}

void KVF_TextEditGlyph::Util_ApplyFormatCode(KVF_Canvas &canvas, uint32_t formatCode) const {
    const uint32_t index = formatCode & FormatCode_IndexMask;
    canvas.SetFont(Cust_GetFont(index));
    // A disabled control keeps the grey colours that DrawSelf set before its loop; just the font
    // follows the format.
    if (!IsEnabled())
        return;
    if ((formatCode & FormatCode_Selected) && canvas.IsOnFocusPath()) {
        canvas.SetBackgroundColor(Cust_GetSelectedBackgroundColor());
        canvas.SetTextColor(Cust_GetSelectedTextColor());
    } else {
        canvas.SetBackgroundColor(Cust_GetBackgroundColor(index));
        canvas.SetTextColor(Cust_GetTextColor(index));
    }
}

// The pointer must lie within the buffer's text, since the width of a tab is asked for by its
// character index.
int32_t KVF_TextEditGlyph::Util_GetBufferCharWidth(const char *p, const int32_t *widthTable) const {
    if (*p == '\t')
        return Cust_GetTabWidth(int32_t(p - Buffer->GetText().GetCharPtr()), widthTable);
    // Without the cast, a character above 127 would become a negative index where char is signed.
    return widthTable[static_cast<unsigned char>(*p)];
}

// Walks the line from its left edge, adding character widths until x is reached, then picks the
// nearer edge of the character hit. Columns past the last character count as blanks in the font of
// that character, or of format 0 on an empty line.
int32_t KVF_TextEditGlyph::Util_LineXCoordinateToColumn(int32_t line, KVF_Coordinate x) const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    line = Util_ToCaretLineRange(line);
    const int32_t length = Buffer->GetLineLength(line);
    const int32_t first = Buffer->GetFirstCharacterIndex(line);
    const char *p = Buffer->GetFirstCharacterPointer(line);
    const uint32_t lastFormat =
        length > 0 ? Cust_GetFormatCode(first + length - 1) & FormatCode_IndexMask : 0;
    const KVF_Coordinate virtualBlank =
        Cust_GetFont(lastFormat).GetWidthTable(dc.GetDC())[static_cast<unsigned char>(' ')];
    auto widthOf = [&](int32_t i) {
        if (i >= length)
            return virtualBlank;
        const uint32_t format = Cust_GetFormatCode(first + i) & FormatCode_IndexMask;
        return Util_GetBufferCharWidth(p + i, Cust_GetFont(format).GetWidthTable(dc.GetDC()));
    };
    int32_t column;
    const KVF_Coordinate w0 = widthOf(0);
    // The first character is handled apart, which also covers an x left of the line. With a width
    // of 10, x = 6 gives column 1, while x = 5 or a negative x gives column 0.
    if (w0 >= x)
        column = x > w0 - x ? 1 : 0;
    else {
        KVF_Coordinate left = 0, right = w0;
        int32_t i = 0;
        // With widths of 10 and x = 27, the loop stops at left 20, right 30 and i = 2; 7 is more
        // than 3, so the column is 3. For x = 24 it would be 2.
        while (right < x) {
            ++i;
            left = right;
            right += widthOf(i);
        }
        column = x - left > right - x ? i + 1 : i;
    }
    // Unless the caret may stand beyond the line's end, a hit among the virtual blanks falls back
    // to the end of the line.
    if (column > length && !GetAllowCursorMoveBeyondEndOfLine())
        column = length;
    return column;
}

// Places the caret relative to the scrolled text area and cuts it down to what can be seen. An
// empty result means that no part of it is visible, and DrawSelf then draws none.
KVF_Rectangle KVF_TextEditGlyph::Util_ComputeCaretRect() const {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &base = Cust_GetFont(0);
    const KVF_Coordinate left = textArea.x - ScrollX + Util_LineColumnToXCoordinate(CaretLine, CaretColumn);
    const KVF_Coordinate top = textArea.y + (CaretLine - TopLine) * Util_GetVerticalLineSpacing();
    KVF_Coordinate width = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    // In overtype mode the caret covers the character it would replace, so its width follows that
    // character's format, or a blank of the base font at the line's end.
    if (GetOvertypeMode()) {
        const int32_t line = Util_ToCaretLineRange(CaretLine);
        if (CaretColumn >= Buffer->GetLineLength(line))
            width = base.GetWidthTable(dc.GetDC())[static_cast<unsigned char>(' ')];
        else {
            const int32_t index = Buffer->GetFirstCharacterIndex(line) + CaretColumn;
            const uint32_t format = Cust_GetFormatCode(index) & FormatCode_IndexMask;
            width = Util_GetBufferCharWidth(Buffer->GetText().GetCharPtr() + index,
                                            Cust_GetFont(format).GetWidthTable(dc.GetDC()));
        }
    }
    KVF_Rectangle caret = Intersected(KVF_Rectangle(left, top, width, base.GetHeight(dc.GetDC())), textArea);
    // The loop starts with this glyph and goes on through its parents, so a caret scrolled out of
    // an outer glyph is cut away as well.
    for (const KVF_Glyph *g = this; g; g = g->GetParent())
        caret = Intersected(caret, ClientToGlyph(g->GetBoundingBox()));
    return caret;
}

// Paints in a fixed order: border, text, the area below the text, frame, margins, corner, caret.
// The text loop gathers characters of equal format code into a run and draws it when the code
// changes.
void KVF_TextEditGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_TextEditGlyphFormatCodeInfoType info = Util_ComputeSelectedBufferSection();
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    DrawBorder(canvas, border);

    const bool enabled = IsEnabled();
    const bool focus = canvas.IsOnFocusPath();
    KVR_Color background, foreground;
    if (!enabled) {
        background = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
        foreground = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    } else if (BackgroundSelected && focus) {
        background = Cust_GetSelectedBackgroundColor();
        foreground = Cust_GetSelectedTextColor();
    } else {
        background = Cust_GetBackgroundColor(0);
        foreground = Cust_GetTextColor(0);
    }

    const KVF_Canvas::DrawModeType savedMode = canvas.GetDrawMode();
    // Each run's background is filled before its characters are drawn, so the text itself must
    // leave the background alone.
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    const KVR_ConcreteFont &base = Cust_GetFont(0);
    canvas.SetFont(base);
    canvas.SetBackgroundColor(background);
    canvas.SetTextColor(foreground);

    canvas.PushClippingRegion();
    canvas.IntersectClippingRegion(textArea, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Coordinate s = Util_GetVerticalLineSpacing();
    const KVF_Coordinate lineLeft = textArea.x - ScrollX;
    const KVF_Coordinate areaRight = textArea.x + textArea.width;
    const KVF_Coordinate bottom = textArea.y + textArea.height;
    const char *end = Buffer->GetText().GetCharPtr() + Buffer->GetTextLength();
    const KVF_Coordinate baseAscent = base.GetAscent(dc.GetDC());
    KVF_Coordinate y = textArea.y;
    const char *p = Buffer->GetFirstCharacterPointer(Util_ToCaretLineRange(TopLine));
    KVF_Coordinate x = lineLeft;
    const char *runStart = p;
    KVF_Coordinate runX = x;
    // Starting with the first character's own code keeps the first pass from drawing an empty run.
    uint32_t runCode = Util_GetFormatCode(p, info);
    uint32_t applied = NoFormatApplied;
    KVF_Coordinate baselineOffset = 0;
    // Where the characters drawn of a line that runs past the right edge stop: the rest of it is
    // not seen, and is passed over unmeasured, so that a line of millions of characters draws as
    // fast as a short one.
    const char *drawStop = nullptr;
    while (textArea.height > 0 && y < bottom) {
        const uint32_t code = Util_GetFormatCode(p, info);
        // A line end has a code of its own, so the last run of a line is always drawn here before
        // y moves down.
        if (code != runCode) {
            if (!(runCode & FormatCode_LineEnd)) {
                if (runCode != applied) {
                    Util_ApplyFormatCode(canvas, runCode);
                    const uint32_t index = runCode & FormatCode_IndexMask;
                    // Lines up the baselines of different fonts: with a base ascent of 12 and a
                    // run's ascent of 10, the run is drawn 2 lower. Tabs need no offset because
                    // they are filled but not drawn.
                    baselineOffset = index != 0 && !(runCode & FormatCode_Tab)
                                         ? baseAscent - Cust_GetFont(index).GetAscent(dc.GetDC())
                                         : 0;
                    applied = runCode;
                }
                canvas.Fill(KVF_Rectangle(runX, y, x - runX, s));
                if (!(runCode & FormatCode_Tab)) {
                    // When the line was cut at the right edge, p already stands at its end, so the
                    // count must stop at drawStop or the skipped characters would be drawn too.
                    const int32_t count = int32_t((drawStop && drawStop < p ? drawStop : p) - runStart);
                    if (GetHideTextMode()) {
                        const std::string bullets(size_t(count), HiddenTextCharacter);
                        canvas.Draw(bullets.data(), count, runX, y + baselineOffset);
                    } else
                        canvas.Draw(runStart, count, runX, y + baselineOffset);
                }
            }
            runStart = p;
            runX = x;
            runCode = code;
        }
        if (code & FormatCode_LineEnd) {
            // Fills from the last character to the right edge. A line cut at that edge has x
            // beyond it and needs no fill.
            if (x < areaRight) {
                const bool selectedEnd = enabled && (code & FormatCode_Selected) && focus;
                canvas.Fill(KVF_Rectangle(x, y, areaRight - x, s),
                            selectedEnd ? Cust_GetSelectedBackgroundColor() : background);
            }
            y += s;
            // The break comes after y has moved down, so that y marks the first row below the text
            // for the fill that follows the loop.
            if (p >= end)
                break;
            x = lineLeft;
            drawStop = nullptr;
        } else {
            const uint32_t index = code & FormatCode_IndexMask;
            x += Util_GetBufferCharWidth(p, Cust_GetFont(index).GetWidthTable(dc.GetDC()));
            // In an area 100 wide with characters of 30, the fourth takes x to 120, so drawStop
            // lies after it and four characters are drawn, the last one clipped.
            if (x > areaRight && !drawStop) {
                drawStop = p + 1;
                const void *lineEnd = std::memchr(drawStop, '\n', size_t(end - drawStop));
                // Stepping back by one makes the increment at the foot of the loop land exactly on
                // the newline or the end of the text, where the run is drawn and the line closed.
                p = (lineEnd ? static_cast<const char *>(lineEnd) : end) - 1;
            }
        }
        ++p;
    }
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();
    canvas.SetDrawMode(savedMode);

    // Text that ends above the bottom leaves this part unpainted by the loop.
    if (y < bottom)
        canvas.Fill(KVF_Rectangle(textArea.x, y, textArea.width, bottom - y), background);

    KVF_Rectangle inner = view;
    if (BackgroundSelected && !GetHideBackgroundSelectedBorder() && enabled && focus) {
        const KVF_Point frame = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
        // The frame is never thicker than the margin on its side, so it cannot reach into the text
        // area: a left margin of 1 with a metric of 2 gives 1.
        const KVF_Coordinate l = std::min(Cust_GetLeftMargin(), frame.x),
                             r = std::min(Cust_GetRightMargin(), frame.x);
        const KVF_Coordinate t = std::min(Cust_GetTopMargin(), frame.y),
                             b = std::min(Cust_GetBottomMargin(), frame.y);
        inner = KVF_Rectangle(view.x + l, view.y + t, std::max(0, view.width - l - r),
                              std::max(0, view.height - t - b));
        if (inner != view) {
            canvas.PushClippingRegion();
            // With the inner rectangle excluded, filling the whole view colours just the ring
            // around it, in the unselected background so that it stands out from the selected one.
            canvas.ExcludeClippingRegion(inner, KVF_Canvas::CoordSystem_Canvas);
            canvas.UseClippingRegion();
            canvas.Fill(view, Cust_GetBackgroundColor(0));
            canvas.PopClippingRegion();
            canvas.UseClippingRegion();
        }
    }
    // The margins: the strips of the inner rectangle around the text area.
    const KVF_Coordinate innerRight = inner.x + inner.width, innerBottom = inner.y + inner.height;
    // The top and bottom strips take the full inner width and so include the corners; the side
    // strips are only as high as the text area.
    canvas.Fill(KVF_Rectangle(inner.x, inner.y, inner.width, textArea.y - inner.y), background);
    canvas.Fill(KVF_Rectangle(inner.x, bottom, inner.width, innerBottom - bottom), background);
    canvas.Fill(KVF_Rectangle(inner.x, textArea.y, textArea.x - inner.x, textArea.height), background);
    canvas.Fill(KVF_Rectangle(areaRight, textArea.y, innerRight - areaRight, textArea.height), background);

    if (!IsEmpty(corner))
        canvas.Fill(corner, KVF_GetColorMetric(KVF_ColorMetric_ButtonFace));

    if (focus) {
        const KVF_Rectangle caret = Util_ComputeCaretRect();
        // Inverting works on the pixels already there, so it has to come after all the fills,
        // which would otherwise paint over the caret.
        if (!IsEmpty(caret) && Util_GetDrawCaretOn() && !BackgroundSelected && !GetReadOnlyMode())
            canvas.Invert(caret);
    }
}
