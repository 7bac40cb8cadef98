/*
 * Holds the sections under a reference-counted root, so copying a tree only raises a count.
 * Methods that hand out or change sections for writing call MakeDistinctIfShared before touching
 * the root, and MakeDistinct replaces a shared root with a deep clone. A new tree starts with a
 * TITL section first and an ENDF section last, and other top-level sections belong between them.
 * Several methods find those two by position alone, so that order must be kept.
 */
#include "SRBGF_SectionTree.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "SRBGF_SectionVisitor.h"

#include <SRGF_Tags.h>

static const char *const SourceFile = "SRBGF_SectionTree";

// The root is never shown or written; reaching these is a programming error.
void SRBGF_SectionTree_RootSection::Accept(SRBGF_ReadOnlySectionVisitor &) const {
    KV_AssertFailed("false", SourceFile);
}
void SRBGF_SectionTree_RootSection::Accept(SRBGF_ReadWriteSectionVisitor &) {
    KV_AssertFailed("false", SourceFile);
}
KV_String SRBGF_SectionTree_RootSection::GetSectionName() const {
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}
KV_String SRBGF_SectionTree_RootSection::GetSectionDescription() const {
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}
KVR_Bitmap SRBGF_SectionTree_RootSection::GetSectionBitmap() const {
    KV_AssertFailed("false", SourceFile);
    return KVR_Bitmap();
}
KV_String SRBGF_SectionTree_RootSection::GetInstanceDescription() const {
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}
void SRBGF_SectionTree_RootSection::WritePaneDisplayDescription(KV_TextStreamFormatter &) const {
    KV_AssertFailed("false", SourceFile);
}
void SRBGF_SectionTree_RootSection::UpdateWithMyState(KV_Hasher &hasher) const {
    // The root adds only a constant, so a tree's checksum varies with its children alone. The
    // reference count is left out, and sharing a tree does not alter its checksum.
    hasher << static_cast<int32_t>(854952225);
}

// Deletes the root when its last holder lets go, so the root must live on the heap and the caller
// must not touch it afterwards.
void SRBGF_SectionTree_RootSection::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    if (ReferenceCount <= 0)
        return;
    if (--ReferenceCount == 0)
        delete this;
}

SRBGF_SectionTree_RootSection *SRBGF_SectionTree::NewDefaultRoot() {
    auto *root = new SRBGF_SectionTree_RootSection;
    root->AddAsLastChild(new SRBGF_Section_TITL);
    root->AddAsLastChild(new SRBGF_Section_ENDF);
    return root;
}

// The root is stored without an increment, so a new one has to begin with a count of one.
SRBGF_SectionTree::SRBGF_SectionTree() : Root(NewDefaultRoot()) {}

SRBGF_SectionTree::SRBGF_SectionTree(const SRBGF_SectionTree &other) : Root(other.Root) {
    Root->IncrementReferenceCount();
}

SRBGF_SectionTree &SRBGF_SectionTree::operator=(const SRBGF_SectionTree &other) {
    // Incrementing first makes self-assignment work: a count of 1 goes to 2 and back to 1. In the
    // other order it would reach 0 and delete the root about to be kept.
    other.Root->IncrementReferenceCount();
    Root->DecrementReferenceCount();
    Root = other.Root;
    return *this;
}

SRBGF_SectionTree::~SRBGF_SectionTree() {
    Root->DecrementReferenceCount();
}

// Gives this tree its own clone while the other holders keep the old root. Section pointers and
// iterators taken before the call still refer to the old root.
void SRBGF_SectionTree::MakeDistinct() {
    KV_Assert(Root->GetReferenceCount() > 1, SourceFile);
    if (Root->GetReferenceCount() <= 1)
        return;
    auto *copy = static_cast<SRBGF_SectionTree_RootSection *>(Root->Clone(true));
    Root->DecrementReferenceCount();
    Root = copy;
}

void SRBGF_SectionTree::Clear() {
    // Nothing of the old contents is kept, so a shared root is simply let go rather than cloned
    // first.
    SRBGF_SectionTree_RootSection *fresh = NewDefaultRoot();
    Root->DecrementReferenceCount();
    Root = fresh;
}

// Tells whether nothing lies between the title and the end. With TITL and ENDF alone, the second
// child is also the last; with one section between them it is not.
bool SRBGF_SectionTree::IsNull() const {
    const KV_HierarchyElement *second = Root->GetFirstChild()->GetNextSibling();
    return second == Root->GetLastChild();
}

const SRBGF_Section_TITL &SRBGF_SectionTree::GetTITLSection() const {
    auto *s = dynamic_cast<const SRBGF_Section_TITL *>(Root->GetFirstChild());
    KV_AssertText(s, SRGF_Tags::TITL, SourceFile);
    return *s;
}
SRBGF_Section_TITL &SRBGF_SectionTree::GetTITLSection() {
    // Separating must come first, so that the lookup finds the section in this tree's own root.
    // Take the reference anew after copying the tree, since writing through an old one would
    // change the copy as well.
    MakeDistinctIfShared();
    return const_cast<SRBGF_Section_TITL &>(static_cast<const SRBGF_SectionTree *>(this)->GetTITLSection());
}
const SRBGF_Section_ENDF &SRBGF_SectionTree::GetENDFSection() const {
    auto *s = dynamic_cast<const SRBGF_Section_ENDF *>(Root->GetLastChild());
    KV_AssertText(s, SRGF_Tags::ENDF, SourceFile);
    return *s;
}
SRBGF_Section_ENDF &SRBGF_SectionTree::GetENDFSection() {
    MakeDistinctIfShared();
    return const_cast<SRBGF_Section_ENDF &>(static_cast<const SRBGF_SectionTree *>(this)->GetENDFSection());
}

void SRBGF_SectionTree::TourTopLevelSections(SRBGF_ReadOnlySectionVisitor &visitor) const {
    TourChildSections(visitor, Root);
}
void SRBGF_SectionTree::TourTopLevelSections(SRBGF_ReadWriteSectionVisitor &visitor) {
    // The visitor receives writable sections, so the tree is separated before the tour, even if
    // the visitor ends up changing nothing.
    MakeDistinctIfShared();
    for (auto it = Root->GetDirectChildIterator(); it.IsValid(); it.Increment())
        it.Value()->Accept(visitor);
}
// Visits direct children only; a visitor that wants deeper levels has to start a further tour from
// the section it is given.
void SRBGF_SectionTree::TourChildSections(SRBGF_ReadOnlySectionVisitor &visitor,
                                          const SRBGF_Section *section) const {
    for (auto it = section->GetDirectChildIterator(); it.IsValid(); it.Increment())
        static_cast<const SRBGF_Section *>(it.Value())->Accept(visitor);
}
void SRBGF_SectionTree::TourChildSections(SRBGF_ReadWriteSectionVisitor &visitor, SRBGF_Section *section) {
    MakeDistinctIfShared();
    for (auto it = section->GetDirectChildIterator(); it.IsValid(); it.Increment())
        it.Value()->Accept(visitor);
}

// Sections added here one after another end up in reverse: adding A and then B gives TITL, B, A,
// ENDF. AddBeforeENDFSection keeps the order of the calls.
void SRBGF_SectionTree::AddAfterTITLSection(SRBGF_Section *section) {
    MakeDistinctIfShared();
    Root->GetFirstChild()->AddAsNextSibling(section);
}
void SRBGF_SectionTree::AddBeforeENDFSection(SRBGF_Section *section) {
    MakeDistinctIfShared();
    Root->GetLastChild()->AddAsPreviousSibling(section);
}
void SRBGF_SectionTree::RemovePrimarySection(SRBGF_Section *section) {
    MakeDistinctIfShared();
    // The section must be a direct child of the root as it stands after separation, so take it
    // from GetPrimarySectionIterator, which separates first. Null, the title and the end section
    // are refused.
    const bool removable = section && section->GetParent() == Root && section != Root->GetFirstChild() &&
                           section != Root->GetLastChild();
    KV_Assert(removable, SourceFile);
    if (removable)
        Root->RemoveChild(section);
}

// The iterator also passes over the first and last sections, which RemovePrimarySection will not
// remove.
KV_Iterator<SRBGF_Section *> SRBGF_SectionTree::GetPrimarySectionIterator() {
    MakeDistinctIfShared();
    return Root->GetDirectChildIterator();
}
