/*
 * Walks a glyph tree without a stack: the position is a single glyph pointer, null at the end, and
 * the next one is found through parent and sibling links. For topmost controls, Reset and
 * Increment both go through FirstControlFrom, which descends into non-controls and asks
 * NextCandidate for the way on when a branch yields nothing.
 */
#include "KVF_ChildGlyphIterator.h"

#include "KVF_ControlGlyph.h"

namespace {
const char *const SourceFile = "KVF_ChildGlyphIterator";

bool IsControl(const KVF_Glyph *glyph) {
    return dynamic_cast<const KVF_ControlGlyph *>(glyph) != nullptr;
}
} // namespace

bool ChildGlyphIterRef::Increment() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    if (Current)
        Current = Parent->GetNextChild(Current);
    return IsValid();
}

KVF_Glyph *&ChildGlyphIterRef::Value() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    return Current;
}

KV_Iterator<KVF_Glyph *> KVF_GetChildGlyphIterator(const KVF_Glyph *parent) {
    return KV_Iterator<KVF_Glyph *>(new ChildGlyphIterRef(parent));
}

TopmostChildControlGlyphIterRef::TopmostChildControlGlyphIterRef(KVF_Glyph *root, bool skipDisabled)
    : Root(root), SkipDisabled(skipDisabled) {
    Reset();
}

bool TopmostChildControlGlyphIterRef::Skipped(KVF_Glyph *glyph) const {
    return SkipDisabled && !glyph->IsEnabled();
}

KVF_Glyph *TopmostChildControlGlyphIterRef::NextCandidate(KVF_Glyph *glyph) const {
    // Climbs until an ancestor has a next sibling. Stopping at Root keeps the walk from running on
    // into Root's own siblings.
    while (glyph && glyph != Root) {
        KVF_Glyph *parent = glyph->GetParent();
        if (!parent)
            return nullptr;
        if (KVF_Glyph *next = parent->GetNextChild(glyph))
            return next;
        glyph = parent;
    }
    return nullptr;
}

KVF_Glyph *TopmostChildControlGlyphIterRef::FirstControlFrom(KVF_Glyph *glyph) const {
    while (glyph) {
        if (IsControl(glyph)) {
            // A disabled control is passed over whole, its children unsearched. With skipping on,
            // a panel holding disabled A and enabled B yields B; the next step climbs from B to
            // the panel's sibling.
            if (!Skipped(glyph))
                return glyph;
            glyph = NextCandidate(glyph);
        } else if (KVF_Glyph *child = glyph->GetFirstChild()) {
            glyph = child;
        } else {
            glyph = NextCandidate(glyph);
        }
    }
    return nullptr;
}

void TopmostChildControlGlyphIterRef::Reset() {
    Current = FirstControlFrom(Root->GetFirstChild());
}

bool TopmostChildControlGlyphIterRef::Increment() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    if (Current)
        Current = FirstControlFrom(NextCandidate(Current));
    return IsValid();
}

KVF_ControlGlyph *&TopmostChildControlGlyphIterRef::Value() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    static KVF_ControlGlyph *slot = nullptr;
    // The cast holds because Current only ever comes from FirstControlFrom, whose non-null results
    // have passed IsControl. Assigning through the returned reference changes the slot, not the
    // tree or the position.
    slot = static_cast<KVF_ControlGlyph *>(Current);
    return slot;
}

KV_Iterator<KVF_ControlGlyph *> KVF_GetTopmostChildControlGlyphIterator(KVF_Glyph *root, bool skipDisabled) {
    return KV_Iterator<KVF_ControlGlyph *>(new TopmostChildControlGlyphIterRef(root, skipDisabled));
}
