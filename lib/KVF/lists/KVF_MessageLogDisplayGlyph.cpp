#include "KVF_MessageLogDisplayGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_ListGlyphElements.h"

namespace {
KV_StringCharTransformation MakeLineTransformation() {
    KV_StringCharTransformation t;
    for (char c : {'\t', '\n', '\r', ' '})
        t.AddReplaceChar(c, ' ');
    for (int c = 0; c < 32; ++c)
        t.AddReplaceChar(char(c), '-');
    t.AddReplaceChar(char(127), '-');
    t.AddDeleteChar('\r');
    return t;
}
} // namespace

KVF_MessageLogDisplayGlyph::KVF_MessageLogDisplayGlyph()
    : KVF_ListGlyph(ListMode_Flat), CharTransformation(MakeLineTransformation()) {
    // The glyph holds a reference of its own, so the formatter's handle never deletes it.
    IncrementReferenceCount();
    LinkedFormatter = KV_TextStreamFormatter(KV_StreamSink(this));
}

KVF_MessageLogDisplayGlyph::~KVF_MessageLogDisplayGlyph() = default;

void KVF_MessageLogDisplayGlyph::AddText(const KV_String &text) {
    TextToAdd += text;
    ParseLinesFromTextToAdd();
}

void KVF_MessageLogDisplayGlyph::ParseLinesFromTextToAdd() {
    const int32_t length = TextToAdd.GetLength();
    if (length == 0)
        return;
    const char *chars = TextToAdd.GetCharPtr();
    int32_t lineStart = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (chars[i] != '\n')
            continue;
        AddLine(KV_String(chars + lineStart, i - lineStart));
        lineStart = i + 1;
    }
    if (lineStart > 0)
        TextToAdd = TextToAdd.Right(length - lineStart);
}

void KVF_MessageLogDisplayGlyph::AddLine(const KV_String &line) {
    const bool followBottom = IsScrolledSoThatBottomElementVisible();
    InsertAsLastRoot(new KVF_StoredStringListGlyphElement(CharTransformation.Transform(line)));
    if (followBottom)
        ScrollToMakeBottomElementVisible();
}

void KVF_MessageLogDisplayGlyph::UpdateMyDesiredSize() {
    constexpr KVF_Coordinate All = KVF_UnlimitedSize;
    DesiredSize.Natural = KVF_Point(All, All);
    DesiredSize.Minimum = KVF_Point(0, 0);
    DesiredSize.Maximum = KVF_Point(All, All);
}

void KVF_MessageLogDisplayGlyph::Put(const void *data, int32_t count) {
    if (count <= 0)
        return;
    AddText(KV_String(static_cast<const char *>(data), count));
}

void KVF_MessageLogDisplayGlyph::Flush() {
    ImmediatelyUpdateVisualState();
}
