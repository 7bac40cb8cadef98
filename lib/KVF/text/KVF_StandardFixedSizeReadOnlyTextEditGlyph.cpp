/*
 * Counts the lines and the longest line of a text and asks the base edit for a fixed size to
 * match. The constructor settles read-only mode, border, colours and font first and hands over the
 * text last, because its SetText turns the character counts into pixels with the font and border
 * of that moment.
 */
#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"

#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_StandardFixedSizeReadOnlyTextEditGlyph.cpp";

struct TextExtent {
    int32_t NumLines = 1;
    int32_t LongestLine = 1; // in characters, at least 1
};

// Lines separated by line feeds (an empty text has one); a carriage return before a line feed
// is not counted in its line's length.
TextExtent MeasureLines(const KV_String &text) {
    TextExtent extent;
    const char *p = text.GetCharPtr();
    const int32_t length = text.GetLength();
    int32_t lineStart = 0;
    // The loop runs one step past the last character so that the final line, which no line feed
    // ends, is measured too. For "ab\r\ncde" the lengths are 2 and 3, which gives LongestLine 3
    // and NumLines 2.
    for (int32_t i = 0; i <= length; ++i) {
        if (i < length && p[i] != '\n')
            continue;
        int32_t lineLength = i - lineStart;
        if (i < length && lineLength > 0 && p[i - 1] == '\r')
            --lineLength;
        extent.LongestLine = std::max(extent.LongestLine, lineLength);
        if (i < length)
            ++extent.NumLines;
        lineStart = i + 1;
    }
    return extent;
}
} // namespace

KVF_StandardFixedSizeReadOnlyTextEditGlyph::KVF_StandardFixedSizeReadOnlyTextEditGlyph(
    const KV_String &text, FontSpacingType spacing, HorizontallyStretchableType horizontal,
    VerticallyStretchableType vertical, KVF_Canvas::BorderType border)
    : KVF_StoredAttributeTextEditGlyph(LineMode_MultiLine), HorizontalStretch(horizontal),
      VerticalStretch(vertical) {
    SetReadOnlyMode(true);
    SetBorder(border);
    // Dialog text rather than an entry field.
    SetBackgroundColor(KVF_ColorMetric_DialogBackground);
    SetTextColor(KVF_ColorMetric_DialogText);
    switch (spacing) {
    case FontSpacing_Proportional:
        SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
        break;
    case FontSpacing_Fixed:
        SetFont(KVF_GetFontMetric(KVF_FontMetric_FixedPitch));
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
    // Must stay last, since a later SetFont or SetBorder would leave the size computed here out of
    // date.
    SetText(text);
}

void KVF_StandardFixedSizeReadOnlyTextEditGlyph::SetText(const KV_String &text) {
    KVF_TextEditGlyph::SetText(text);
    const TextExtent extent = MeasureLines(text);
    SetFixedSize(extent.LongestLine, extent.NumLines, HorizontalStretch, VerticalStretch);
}
