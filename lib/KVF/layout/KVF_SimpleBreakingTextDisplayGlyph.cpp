/*
 * Works out how much room a wrapped text asks for and then paints it. UpdateMyDesiredSize picks
 * one of three ways by the line break mode and stores the outcome in DesiredSize, while DrawSelf
 * wraps the text afresh in whatever rectangle the glyph ended up with. Measuring and drawing share
 * only the text and the font, so the painted lines can differ from the measured ones when the
 * glyph gets another width.
 */
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_SimpleBreakingTextDisplayGlyph";
// Each step of the width search widens the text by a fifth.
constexpr double WidthGrowth = 1.2;
// A text of two or three target widths is wrapped a tenth wider than an even split.
constexpr double EvenSplitAllowance = 1.1;

KVF_Coordinate Truncated(double v) {
    return static_cast<KVF_Coordinate>(v);
}

KVF_Point TextSize(const KVR_ConcreteFont &font, const char *text, int32_t length) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return font.GetSize(KV_String(text, length), dc.GetDC());
}

} // namespace

KVF_SimpleBreakingTextDisplayGlyph::KVF_SimpleBreakingTextDisplayGlyph(const KV_String &text)
    : Text(text), Font(KVF_GetFontMetric(KVF_FontMetric_Label)), LineBreakMode(LineBreakMode_Automatic),
      LineCount(1) {}

KVF_SimpleBreakingTextDisplayGlyph::KVF_SimpleBreakingTextDisplayGlyph(int32_t lineCount)
    : Font(KVF_GetFontMetric(KVF_FontMetric_Label)), LineBreakMode(LineBreakMode_FixedLineCount),
      LineCount(lineCount) {}

KVF_SimpleBreakingTextDisplayGlyph::~KVF_SimpleBreakingTextDisplayGlyph() = default;

void KVF_SimpleBreakingTextDisplayGlyph::SetText(const KV_String &text) {
    Text = text;
    RequestResize();
}

KVF_Point KVF_SimpleBreakingTextDisplayGlyph::AutomaticSize() const {
    const KV_Rectangle<int32_t> area = KVF_GetGlyphMonitorWorkspaceArea(this);
    KVF_Coordinate w = Truncated(RelativeTargetWidth * area.width);
    // With a target of 350 pixels, a text 300 wide in one line gets 301, one of 600 gets 300 * 1.1
    // = 330 for two lines, one of 900 gets 330 for three, and one of 1200 keeps 350. A text with
    // line feeds skips this, as its length in one line says nothing of its shape.
    if (Text.FindIndexOfFirstOccurrence('\n') == KV_NoMatch) {
        const KVF_Coordinate oneLine = TextSize(Font, Text.GetCharPtr(), Text.GetLength()).x;
        if (oneLine < w)
            w = oneLine + 1;
        else if (2 * w > oneLine)
            w = Truncated((oneLine / 2) * EvenSplitAllowance);
        else if (3 * w > oneLine)
            w = Truncated((oneLine / 3) * EvenSplitAllowance);
    }
    const KVF_Coordinate maxWidth = Truncated(RelativeMaxTargetWidth * area.width);
    const KVF_Coordinate maxHeight = Truncated(RelativeMaxTargetHeight * area.height);
    // Widening goes from 350 to 420, 504, 604 and so on until the height fits. At the maximum
    // width the size is taken even if it is still too high, which ends the loop.
    for (;;) {
        const KVF_Point size = KVF_Canvas::ComputeSizeWithLineBreaks(Text, Font, w);
        if (w >= maxWidth || size.y <= maxHeight)
            return size;
        // At least a pixel a step: a fifth of a width of a few pixels rounds to nothing.
        w = std::min(maxWidth, std::max(w + 1, Truncated(w * WidthGrowth)));
    }
}

KVF_Point KVF_SimpleBreakingTextDisplayGlyph::AtLineFeedsSize() const {
    KVF_Coordinate widest = 0;
    const char *p = Text.GetCharPtr();
    const int32_t n = Text.GetLength();
    // The start may equal the length, so that an empty text, or the empty line after a final line
    // feed, is measured too.
    for (int32_t start = 0; start <= n;) {
        int32_t end = start;
        while (end < n && p[end] != '\n')
            ++end;
        widest = std::max(widest, TextSize(Font, p + start, end - start).x);
        start = end + 1;
    }
    return KVF_Canvas::ComputeSizeWithLineBreaks(Text, Font, widest + 2);
}

void KVF_SimpleBreakingTextDisplayGlyph::SetFixedLineCountRequest() {
    // One dot stands for each line, so a count of 3 measures three dots on three lines, and a
    // count below 1 still gives one line. The text itself has no influence.
    KV_String sample(".");
    for (int32_t i = 1; i < LineCount; ++i)
        sample += "\r\n.";
    const KVF_Coordinate width = 10 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    DesiredSize.SetVerticallyRigid(KVF_Canvas::ComputeSizeWithLineBreaks(sample, Font, width).y);
    DesiredSize.SetHorizontal(KVF_UnlimitedSize, 0, KVF_UnlimitedSize);
}

void KVF_SimpleBreakingTextDisplayGlyph::SetRequestFromSize(KVF_Point size) {
    DesiredSize.SetHorizontal(size.x, size.x, AllowHorizontalStretching ? KVF_UnlimitedSize : size.x);
    DesiredSize.SetVertical(size.y, size.y, AllowVerticalStretching ? KVF_UnlimitedSize : size.y);
}

void KVF_SimpleBreakingTextDisplayGlyph::UpdateMyDesiredSize() {
    switch (LineBreakMode) {
    case LineBreakMode_Automatic:
        SetRequestFromSize(AutomaticSize());
        break;
    case LineBreakMode_AtLineFeedsOnly:
        SetRequestFromSize(AtLineFeedsSize());
        break;
    case LineBreakMode_FixedLineCount:
        SetFixedLineCountRequest();
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

void KVF_SimpleBreakingTextDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.SetFont(Font);
    canvas.SetTextColor(TextColor.GetColor());
    canvas.SetBackgroundColor(BackgroundColor.GetColor());
    canvas.Fill(GetBorderRect(), BackgroundColor.GetColor());
    // Transparent drawing leaves the fill visible behind the letters. Opaque is set again
    // afterwards for whatever draws on the canvas next.
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.DrawWithLineBreaks(Text, GetBorderRect(), HorizontalJustification, KVF_Canvas::VJustify_Top);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}
