/*
 * Implements the links of a tree whose parent, sibling and first and last child pointers must
 * agree with each other. The add functions check that the newcomer is an unlinked root, splice it
 * in and then call ChildrenChanged on the parent, so an override sees the finished list. Removal
 * undoes the links and leaves the element alive, while deletion also destroys its subtree. Clone
 * builds a copy by recursion from CloneSelf and AddAsLastChild.
 */
#include "KV_Hierarchy.h"

#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KV_Hierarchy";
} // namespace

// The element does not unlink itself from its parent, so a linked child must go through
// DeleteChild or be removed first. No subclass override of ChildrenChanged runs here, because the
// derived part is already destroyed.
KV_HierarchyElement::~KV_HierarchyElement() {
    DeleteChildrenOnly();
    KV_HierarchyElement::ChildrenChanged();
}

// An element class without its own override ends here, and the null makes Clone give up on the
// whole subtree.
KV_HierarchyElement *KV_HierarchyElement::CloneSelf() const {
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// Children are not looked at, so the root of a complete subtree passes and is attached with
// everything below it.
bool KV_HierarchyElement::IsUnlinked(const KV_HierarchyElement *NewElement) {
    KV_Assert(NewElement, SourceFile);
    if (!NewElement)
        return false;
    KV_Assert(NewElement->Parent == nullptr, SourceFile);
    KV_Assert(NewElement->PrevSibling == nullptr, SourceFile);
    KV_Assert(NewElement->NextSibling == nullptr, SourceFile);
    return NewElement->Parent == nullptr && NewElement->PrevSibling == nullptr &&
           NewElement->NextSibling == nullptr;
}

void KV_HierarchyElement::AddAsFirstChild(KV_HierarchyElement *NewElement) {
    // A root is itself unlinked and would pass the first test, so adding an element to itself
    // needs its own check.
    if (!IsUnlinked(NewElement) || NewElement == this)
        return;
    // The old first child must be read before FirstChild is overwritten. Adding X before A and B
    // gives X, A, B; in an empty list X becomes both first and last child.
    NewElement->NextSibling = FirstChild;
    if (FirstChild)
        FirstChild->PrevSibling = NewElement;
    else
        LastChild = NewElement;
    FirstChild = NewElement;
    NewElement->Parent = this;
    ChildrenChanged();
}

void KV_HierarchyElement::AddAsLastChild(KV_HierarchyElement *NewElement) {
    if (!IsUnlinked(NewElement) || NewElement == this)
        return;
    NewElement->PrevSibling = LastChild;
    if (LastChild)
        LastChild->NextSibling = NewElement;
    else
        FirstChild = NewElement;
    LastChild = NewElement;
    NewElement->Parent = this;
    ChildrenChanged();
}

void KV_HierarchyElement::AddAsPreviousSibling(KV_HierarchyElement *NewElement) {
    KV_Assert(Parent, SourceFile);
    if (!Parent)
        return;
    // Without a previous sibling this element is the first child, and FirstChild of the parent has
    // to change too, which AddAsFirstChild does.
    if (!PrevSibling)
        Parent->AddAsFirstChild(NewElement);
    else
        Util_AddBetween(NewElement, PrevSibling, this);
}

void KV_HierarchyElement::AddAsNextSibling(KV_HierarchyElement *NewElement) {
    KV_Assert(Parent, SourceFile);
    if (!Parent)
        return;
    if (!NextSibling)
        Parent->AddAsLastChild(NewElement);
    else
        Util_AddBetween(NewElement, this, NextSibling);
}

void KV_HierarchyElement::Util_AddBetween(KV_HierarchyElement *NewElement,
                                          KV_HierarchyElement *ExistingElement1,
                                          KV_HierarchyElement *ExistingElement2) {
    if (!IsUnlinked(NewElement))
        return;
    KV_Assert(ExistingElement1->Parent != nullptr, SourceFile);
    KV_Assert(ExistingElement1->Parent == ExistingElement2->Parent, SourceFile);
    // The pair must be adjacent and in this order, otherwise the elements between them would drop
    // out of the list.
    if (ExistingElement1->Parent == nullptr || ExistingElement1->Parent != ExistingElement2->Parent ||
        ExistingElement1->NextSibling != ExistingElement2)
        return;
    NewElement->Parent = ExistingElement1->Parent;
    NewElement->PrevSibling = ExistingElement1;
    NewElement->NextSibling = ExistingElement2;
    ExistingElement1->NextSibling = NewElement;
    ExistingElement2->PrevSibling = NewElement;
    NewElement->Parent->ChildrenChanged();
}

void KV_HierarchyElement::RemoveChild(KV_HierarchyElement *ExistingElement) {
    KV_Assert(ExistingElement->Parent == this, SourceFile);
    if (ExistingElement->Parent != this)
        return;
    // A missing neighbour means the child stood at that end, so the parent's end pointer moves
    // instead. Removing A from A, B makes B the first child with no previous sibling; removing an
    // only child leaves both ends null.
    if (ExistingElement->PrevSibling)
        ExistingElement->PrevSibling->NextSibling = ExistingElement->NextSibling;
    else
        FirstChild = ExistingElement->NextSibling;
    if (ExistingElement->NextSibling)
        ExistingElement->NextSibling->PrevSibling = ExistingElement->PrevSibling;
    else
        LastChild = ExistingElement->PrevSibling;
    // With its links cleared the element passes IsUnlinked again and can be added elsewhere, still
    // with its own children.
    ExistingElement->Parent = nullptr;
    ExistingElement->NextSibling = nullptr;
    ExistingElement->PrevSibling = nullptr;
    ChildrenChanged();
}

void KV_HierarchyElement::DeleteChild(KV_HierarchyElement *ExistingElement) {
    if (ExistingElement->Parent != this) {
        KV_Assert(ExistingElement->Parent == this, SourceFile);
        return; // not ours to delete
    }
    // ChildrenChanged runs inside this call, when the child is out of the list but not yet
    // destroyed.
    RemoveChild(ExistingElement);
    delete ExistingElement;
}

void KV_HierarchyElement::RemoveAllChildren() {
    for (KV_HierarchyElement *child = FirstChild; child;) {
        KV_HierarchyElement *next = child->NextSibling;
        child->Parent = nullptr;
        child->NextSibling = nullptr;
        child->PrevSibling = nullptr;
        child = next;
    }
    FirstChild = nullptr;
    LastChild = nullptr;
    ChildrenChanged();
}

// Sends no notification itself, which leaves that to the callers. Each child's destructor comes
// back here for its own children, so the recursion goes as deep as the tree.
void KV_HierarchyElement::DeleteChildrenOnly() {
    for (KV_HierarchyElement *child = FirstChild; child;) {
        KV_HierarchyElement *next = child->NextSibling;
        // Unlinked first, so the child's own destructor sees a root.
        child->Parent = nullptr;
        child->NextSibling = nullptr;
        child->PrevSibling = nullptr;
        delete child;
        child = next;
    }
    FirstChild = nullptr;
    LastChild = nullptr;
}

void KV_HierarchyElement::DeleteAllChildren() {
    DeleteChildrenOnly();
    ChildrenChanged();
}

int32_t KV_HierarchyElement::CountChildren() const {
    int32_t count = 0;
    for (const KV_HierarchyElement *child = FirstChild; child; child = child->NextSibling)
        ++count;
    return count;
}

// A root answers 0 and a grandchild of the root answers 2.
int32_t KV_HierarchyElement::CountAncestors() const {
    int32_t count = 0;
    for (const KV_HierarchyElement *e = Parent; e; e = e->Parent)
        ++count;
    return count;
}

KV_HierarchyElement *KV_HierarchyElement::Clone() const {
    KV_HierarchyElement *copy = CloneSelf();
    if (!copy)
        return nullptr;
    for (const KV_HierarchyElement *child = FirstChild; child; child = child->NextSibling) {
        KV_HierarchyElement *childCopy = child->Clone();
        if (!childCopy) {
            // Nothing half-copied is handed out.
            delete copy;
            return nullptr;
        }
        // Appending in walking order keeps the order of the siblings, and makes childCopy part of
        // what deleting copy destroys if a later child fails.
        copy->AddAsLastChild(childCopy);
    }
    return copy;
}

KV_Iterator<KV_HierarchyElement *> KV_HierarchyElement::GetDirectChildIterator() {
    return KV_Iterator<KV_HierarchyElement *>(new KV_HierarchyDirectChildIterRef(this));
}

KV_ReadOnlyIterator<KV_HierarchyElement *> KV_HierarchyElement::GetDirectChildIterator() const {
    return KV_ReadOnlyIterator<KV_HierarchyElement *>(new KV_HierarchyDirectChildIterRef(this));
}

bool KV_HierarchyDirectChildIterRef::Increment() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    // The step reads the current child's own link, so removing that child beforehand ends the walk
    // early.
    if (Current)
        Current = Current->GetNextSibling();
    return Current != nullptr;
}

// The reference is to the iterator's own pointer, so assigning to it moves the iterator and leaves
// the tree unchanged.
KV_HierarchyElement *&KV_HierarchyDirectChildIterRef::Value() {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
    return Current;
}
