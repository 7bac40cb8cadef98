/*
 * Builds the list of offending glyphs that a validation failure carries from the control that
 * throws to the code that catches. The glyphs are kept as plain pointers and are not deleted here,
 * so a handler can use them only while the glyph tree still stands.
 */
#include "KVF_ValidationFailure.h"

#include "KVF_Glyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "KVF_ValidationFailure";
}

KVF_ValidationFailureException::KVF_ValidationFailureException(const KV_String &name,
                                                               const KV_String &description, KVF_Glyph *first,
                                                               KVF_Glyph *second)
    : Name(name), Description(description) {
    if (first)
        InvalidGlyphs.AddToTail(first);
    if (second)
        InvalidGlyphs.AddToTail(second);
}

KV_Iterator<KVF_Glyph *> KVF_ValidationFailureException::GetInvalidGlyphs() const {
    // Fails when both constructor glyphs were null and none was named since.
    KV_AssertText(!InvalidGlyphs.IsEmpty(), "not InvalidGlyphs.IsEmpty()", SourceFile);
    return InvalidGlyphs.GetIterator();
}

void KVF_ValidationFailureException::SetInvalidGlyph(KVF_Glyph *glyph) {
    InvalidGlyphs = KV_List<KVF_Glyph *>();
    InvalidGlyphs.AddToTail(glyph);
}

void KVF_ValidationFailureException::AddInvalidGlyph(KVF_Glyph *glyph) {
    KV_AssertText(glyph != nullptr, "anInvalidGlyph", SourceFile);
    if (glyph)
        InvalidGlyphs.AddToTail(glyph);
}
