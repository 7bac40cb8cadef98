#pragma once
// Iterators over a glyph's subtree through the framework's iterator handles: the direct children
// of a glyph (plain, or typed for a glyph class), and the topmost controls of a subtree, found
// depth first without descending into controls, since a control's inner glyphs are not controls
// of their own. The dialogs find their focusable controls with the latter.

#include "KVF_Glyph.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"

class KVF_ControlGlyph;

// The direct children, first child first.
class ChildGlyphIterRef : public KV_IteratorReference<KVF_Glyph *> {
public:
    explicit ChildGlyphIterRef(const KVF_Glyph *parent) : Parent(parent) { Reset(); }
    bool Increment() override;
    bool IsValid() const override { return Current != nullptr; }
    void Reset() override { Current = Parent->GetFirstChild(); }
    KVF_Glyph *&Value() override;
    ChildGlyphIterRef *Clone() const override { return new ChildGlyphIterRef(*this); }

protected:
    const KVF_Glyph *Parent;
    KVF_Glyph *Current = nullptr;
};

KV_Iterator<KVF_Glyph *> KVF_GetChildGlyphIterator(const KVF_Glyph *parent);

// The direct children as glyphs of class T; a child of another class is a failed assertion.
template <class T> class KVF_TypedChildGlyphIterRef : public KV_IteratorReference<T *> {
public:
    explicit KVF_TypedChildGlyphIterRef(const KVF_Glyph *parent) : Parent(parent) { Reset(); }
    bool Increment() override {
        KV_AssertText(IsValid(), "IsValid ()", "KVF_ChildGlyphIterator");
        if (CurrentChild)
            CurrentChild = Parent->GetNextChild(CurrentChild);
        return IsValid();
    }
    void Advance(int32_t count) override {
        for (int32_t i = 0; i < count && IsValid(); ++i)
            Increment();
    }
    bool IsValid() const override { return CurrentChild != nullptr; }
    void Reset() override { CurrentChild = Parent->GetFirstChild(); }
    T *&Value() override {
        KV_AssertText(IsValid(), "IsValid ()", "KVF_ChildGlyphIterator");
        TypedChild = dynamic_cast<T *>(CurrentChild);
        KV_AssertText(TypedChild != nullptr, "dynamic_cast <T> (CurrentChild)", "KVF_ChildGlyphIterator");
        return TypedChild;
    }
    KVF_TypedChildGlyphIterRef *Clone() const override { return new KVF_TypedChildGlyphIterRef(*this); }

private:
    const KVF_Glyph *Parent;
    KVF_Glyph *CurrentChild = nullptr;
    T *TypedChild = nullptr;
};

template <class T> KV_Iterator<T *> KVF_GetTypedChildGlyphIterator(const KVF_Glyph *parent) {
    return KV_Iterator<T *>(new KVF_TypedChildGlyphIterRef<T>(parent));
}

// The topmost controls of a subtree in depth-first order, optionally without the disabled ones.
// The value lives in one process-wide slot: it stays valid until the next Value of any such
// iterator.
class TopmostChildControlGlyphIterRef : public KV_IteratorReference<KVF_ControlGlyph *> {
public:
    TopmostChildControlGlyphIterRef(KVF_Glyph *root, bool skipDisabled);
    bool Increment() override;
    bool IsValid() const override { return Current != nullptr; }
    void Reset() override;
    KVF_ControlGlyph *&Value() override;
    TopmostChildControlGlyphIterRef *Clone() const override {
        return new TopmostChildControlGlyphIterRef(*this);
    }

private:
    // The glyph after the current one in depth-first order without entering it, or null at the root.
    KVF_Glyph *NextCandidate(KVF_Glyph *glyph) const;
    // From a candidate on, the first control (descending into non-controls); null when none is left.
    KVF_Glyph *FirstControlFrom(KVF_Glyph *glyph) const;
    bool Skipped(KVF_Glyph *glyph) const;

    KVF_Glyph *Root;
    KVF_Glyph *Current = nullptr;
    bool SkipDisabled;
};

KV_Iterator<KVF_ControlGlyph *> KVF_GetTopmostChildControlGlyphIterator(KVF_Glyph *root, bool skipDisabled);
