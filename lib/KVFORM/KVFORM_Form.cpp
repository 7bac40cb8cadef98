/*
 * Implements the cells of a layout form and the copy-on-write handle over their tree. A handle
 * points to a reference-counted body that owns the tree and caches its checksum, so copying a
 * handle only raises the count. A change runs through GetRootElementCopy, edits on that copy, and
 * SetRootElement, which swaps the tree inside an unshared body or moves the handle to a new one.
 * The checksum hashes the fields in a fixed order, is computed on demand and is dropped when a
 * root is installed.
 */
#include "KVFORM_Form.h"

#include "KV_Assert.h"
#include "KV_StringSymbolReplacer.h"

#include <memory>

namespace {

const char *const SourceFile = "KVFORM_Form.cpp";

const KVFORM_FormElementDimension &GetDefaultWidth() {
    static const KVFORM_FormElementDimension dimension;
    return dimension;
}

// Heights fit their contents exactly by default, unlike widths, which may grow.
const KVFORM_FormElementDimension &GetDefaultHeight() {
    static KVFORM_FormElementDimension dimension;
    dimension.ContentRelativeSizeModifier = KVFORM_FormElementDimension::Exactly;
    return dimension;
}

// Changes the cells in place, so it must be given a tree that no form shares. A parent is
// processed before its children, and siblings run in order, which matters to a replacer that keeps
// state.
void RecursivelyApplyToElementText(KVFORM_FormElement *element, KV_AbstractStringSymbolReplacer &replacer) {
    element->Content = replacer.Process(element->Content);
    for (auto children = element->GetDirectChildIterator(); children.IsValid(); children.Increment())
        RecursivelyApplyToElementText(children.Value(), replacer);
}

} // namespace

KV_String KVFORM_GetDefaultFormFileExtension() {
    return "kvform";
}

// ---------------------------------------------------------------------------------------------
// Dimensions

KV_String KVFORM_FormElementDimension::SizeModifierToSizeModifierName(SizeModifierType modifier) {
    switch (modifier) {
    case Exactly:
        return "Exactly";
    case AtLeast:
        return "At Least";
    }
    // Reached only by a number outside the enumeration.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_Hasher &operator<<(KV_Hasher &h, const KVFORM_FormElementDimension &dimension) {
    // All fields count, even those the method ignores: two Automatic dimensions with AbsoluteSize
    // 10 and 20 hash differently.
    return h << static_cast<int32_t>(dimension.Method) << static_cast<int32_t>(dimension.AbsoluteSizeModifier)
             << static_cast<int32_t>(dimension.ContentRelativeSizeModifier) << dimension.AbsoluteSize;
}

// ---------------------------------------------------------------------------------------------
// Elements

KVFORM_FormElement::KVFORM_FormElement() : Width(GetDefaultWidth()), Height(GetDefaultHeight()) {}

// The base is default-constructed, so the copy starts outside any tree. A new field must be added
// to this list by hand, or clones silently lose it.
KVFORM_FormElement::KVFORM_FormElement(const KVFORM_FormElement &other)
    : KV_SubclassedHierarchyElement<KVFORM_FormElement>(), ElementType(other.ElementType), Width(other.Width),
      Height(other.Height), TileDirection(other.TileDirection), Content(other.Content),
      HorizontalJustification(other.HorizontalJustification),
      VerticalJustification(other.VerticalJustification), Font(other.Font), TextColor(other.TextColor),
      BackgroundColor(other.BackgroundColor), LeftMargin(other.LeftMargin), RightMargin(other.RightMargin),
      TopMargin(other.TopMargin), BottomMargin(other.BottomMargin),
      LeftBorderThickness(other.LeftBorderThickness), RightBorderThickness(other.RightBorderThickness),
      TopBorderThickness(other.TopBorderThickness), BottomBorderThickness(other.BottomBorderThickness),
      LeftBorderColor(other.LeftBorderColor), RightBorderColor(other.RightBorderColor),
      TopBorderColor(other.TopBorderColor), BottomBorderColor(other.BottomBorderColor), Id(other.Id) {}

KV_HierarchyElement *KVFORM_FormElement::CloneSelf() const {
    return new KVFORM_FormElement(*this);
}

// The order of the fields is part of the result: moving one changes the checksum of existing
// forms.
void KVFORM_FormElement::Apply(KV_Hasher &h) const {
    h << static_cast<int32_t>(ElementType) << Width << Height << static_cast<int32_t>(TileDirection);
    h << Content;
    h << static_cast<int32_t>(HorizontalJustification) << static_cast<int32_t>(VerticalJustification);
    h << Font << TextColor << BackgroundColor;
    h << LeftMargin << RightMargin << TopMargin << BottomMargin;
    h << LeftBorderThickness << RightBorderThickness << TopBorderThickness << BottomBorderThickness;
    h << LeftBorderColor << RightBorderColor << TopBorderColor << BottomBorderColor;
    for (auto children = GetDirectChildIterator(); children.IsValid(); children.Increment())
        children.Value()->Apply(h);
}

// ---------------------------------------------------------------------------------------------
// The shared body

KVFORM_FormRef::KVFORM_FormRef() : RootElement(new KVFORM_FormElement) {}

// The tree must come from new, since the destructor deletes it, and must not be null, since
// checksum and copy dereference it.
KVFORM_FormRef::KVFORM_FormRef(KVFORM_FormElement *rootElement) : RootElement(rootElement) {}

KVFORM_FormRef::~KVFORM_FormRef() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    delete RootElement;
}

void KVFORM_FormRef::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    // A body already released is not freed a second time, whatever the assertion action.
    if (ReferenceCount <= 0)
        return;
    // The object may be gone after this, so a caller must not touch the body again unless it holds
    // another reference.
    if (--ReferenceCount == 0)
        delete this;
}

// ---------------------------------------------------------------------------------------------
// Forms

KVFORM_Form::KVFORM_Form(const KV_String &text) : Ref(new KVFORM_FormRef) {
    KVFORM_FormElement *root = Ref->RootElement;
    // The cell added below keeps its own default margins of 5 and 2 mm; the root's would add to
    // them.
    root->LeftMargin = root->RightMargin = root->TopMargin = root->BottomMargin = 0;
    auto cell = std::make_unique<KVFORM_FormElement>();
    cell->ElementType = KVFORM_FormElement::ContentElement;
    cell->Content = text;
    root->AddAsLastChild(cell.release());
}

KVFORM_Form::KVFORM_Form(KVFORM_FormElement *rootElement) : Ref(new KVFORM_FormRef(rootElement)) {}

KVFORM_Form::KVFORM_Form(const KVFORM_Form &other) : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVFORM_Form &KVFORM_Form::operator=(const KVFORM_Form &other) {
    // Incrementing first keeps self-assignment working: a count of 1 goes to 2 and back to 1. In
    // the other order it would reach 0 and free the body still in use.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

KVFORM_Form::~KVFORM_Form() {
    Ref->DecrementReferenceCount();
}

KVFORM_FormElement *KVFORM_Form::GetRootElementCopy() const {
    return Ref->RootElement->CloneTree();
}

void KVFORM_Form::SetRootElement(KVFORM_FormElement *newRoot) {
    if (Ref->ReferenceCount == 1) {
        if (Ref->RootElement != newRoot)
            delete Ref->RootElement;
        Ref->RootElement = newRoot;
    } else {
        // The count is above 1 here, so this cannot free the body; the remaining handles keep it
        // with its tree and cached checksum.
        Ref->DecrementReferenceCount();
        Ref = new KVFORM_FormRef(newRoot);
    }
    // Needed for the reused body, whose cached checksum belongs to the old tree.
    Ref->ChecksumValid = false;
}

KV_UID KVFORM_Form::GetChecksum() const {
    // The cache sits in the shared body, so a checksum computed through one handle serves its
    // copies too.
    if (!Ref->ChecksumValid) {
        KV_Hasher hasher;
        Ref->RootElement->Apply(hasher);
        Ref->CachedChecksum = hasher.GetHash();
        Ref->ChecksumValid = true;
    }
    return Ref->CachedChecksum;
}

void KVFORM_Form::ApplyToElementText(KV_AbstractStringSymbolReplacer &replacer) {
    // The copy is installed only once every cell is done, so a replacer that throws leaves the
    // form unchanged.
    std::unique_ptr<KVFORM_FormElement> copy(GetRootElementCopy());
    RecursivelyApplyToElementText(copy.get(), replacer);
    SetRootElement(copy.release());
}

KV_Hasher &operator<<(KV_Hasher &h, const KVFORM_Form &form) {
    return h << form.GetChecksum();
}
