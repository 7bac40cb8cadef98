/*
 * Keeps a text and its flags in step and builds the string of kept characters only when asked. The
 * methods that change flags or text clear FilteredTextValid, and the next filtered getter has
 * UpdateFilteredText refill the cache. The cache is mutable, so even a const getter writes to the
 * object when the cache is stale.
 */
#include "KV_StringStencil.h"

#include "KV_Assert.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "lib/KV_StringStencil";
} // namespace

KV_StringStencil::KV_StringStencil() : FilteredTextValid(true) {}

// With all flags set the filtered text equals the text, so the cache starts valid.
KV_StringStencil::KV_StringStencil(const KV_String &aText)
    : Text(aText), Stencil(aText.GetLength(), true), FilteredText(aText), FilteredTextValid(true) {}

KV_StringStencil::KV_StringStencil(const KV_String &aText, const KV_BoolSet &aStencil)
    : Text(aText), Stencil(aStencil), FilteredTextValid(false) {
    KV_Assert(aText.GetLength() == aStencil.GetLength(), SourceFile);
}

void KV_StringStencil::UpdateFilteredText() const {
    if (FilteredTextValid)
        return;
    KV_Assert(Text.GetLength() == Stencil.GetLength(), SourceFile);
    const int32_t n = std::min(Text.GetLength(), Stencil.GetLength());
    KV_String filtered;
    for (int32_t i = 0; i < n; ++i)
        if (Stencil.GetCell(i))
            filtered += Text[i];
    FilteredText = filtered;
    FilteredTextValid = true;
}

int32_t KV_StringStencil::GetFilteredLength() const {
    UpdateFilteredText();
    return FilteredText.GetLength();
}

const KV_String &KV_StringStencil::GetFilteredString() const {
    UpdateFilteredText();
    return FilteredText;
}

void KV_StringStencil::Crop(int32_t start, int32_t length) {
    const int32_t n = Text.GetLength();
    const int32_t first = std::clamp(start, 0, n);
    // The sum is taken in 64 bits so that a large length cannot overflow. A negative start
    // shortens the range instead of shifting it: start -2 and length 5 on ten characters keep
    // indexes 0 to 2.
    const int32_t end =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + std::max(length, 0), first, n));
    KV_BoolSet cropped(end - first);
    for (int32_t i = first; i < end; ++i)
        cropped.SetCell(i - first, Stencil.GetCell(i));
    // The new string is complete before the assignment lets go of the old body it reads from.
    Text = KV_String(Text.GetCharPtr() + first, end - first);
    Stencil = cropped;
    FilteredTextValid = false;
}

void KV_StringStencil::IncludeSection(int32_t start, int32_t length) {
    Stencil.SetCellsToTrue(start, length);
    FilteredTextValid = false;
}

void KV_StringStencil::RemoveSection(int32_t start, int32_t length) {
    Stencil.SetCellsToFalse(start, length);
    FilteredTextValid = false;
}

void KV_StringStencil::IncludeChar(int32_t index) {
    Stencil.SetCellToTrue(index);
    FilteredTextValid = false;
}

void KV_StringStencil::RemoveChar(int32_t index) {
    Stencil.SetCellToFalse(index);
    FilteredTextValid = false;
}

bool operator==(const KV_StringStencil &a, const KV_StringStencil &b) {
    return a.GetText() == b.GetText() && a.GetStencil() == b.GetStencil();
}
