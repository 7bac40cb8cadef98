#pragma once
// KV_HierarchyElement is the base class of every owned tree in the framework: each element knows
// its parent, its neighbouring siblings and its first and last child, owns its children (deleting
// a parent deletes its subtree), and lets a subclass react whenever its list of children changes.
// KV_SubclassedHierarchyElement<T> lets a tree of one element class walk its children as T.

#include "KV_Iterator.h"

#include <cstdint>

class KV_HierarchyElement {
public:
    KV_HierarchyElement() = default;
    KV_HierarchyElement(const KV_HierarchyElement &) = delete;
    KV_HierarchyElement &operator=(const KV_HierarchyElement &) = delete;
    virtual ~KV_HierarchyElement();

    // Called after every change of this element's children.
    virtual void ChildrenChanged() {}
    // A new element copying this one without its children; every class that is cloned overrides it.
    virtual KV_HierarchyElement *CloneSelf() const;

    // The new element must be unlinked (no parent, no siblings).
    void AddAsFirstChild(KV_HierarchyElement *NewElement);
    void AddAsLastChild(KV_HierarchyElement *NewElement);
    // On an element that has a parent.
    void AddAsPreviousSibling(KV_HierarchyElement *NewElement);
    void AddAsNextSibling(KV_HierarchyElement *NewElement);
    // Links the new element between two adjacent siblings.
    static void Util_AddBetween(KV_HierarchyElement *NewElement, KV_HierarchyElement *ExistingElement1,
                                KV_HierarchyElement *ExistingElement2);

    // Unlinks the child; the caller owns it afterwards.
    void RemoveChild(KV_HierarchyElement *ExistingElement);
    void DeleteChild(KV_HierarchyElement *ExistingElement);
    // Unlinks every child without deleting it.
    void RemoveAllChildren();
    void DeleteAllChildren();

    int32_t CountChildren() const;
    int32_t CountAncestors() const;
    // A deep copy; null when some element of the subtree cannot be cloned.
    KV_HierarchyElement *Clone() const;

    KV_Iterator<KV_HierarchyElement *> GetDirectChildIterator();
    KV_ReadOnlyIterator<KV_HierarchyElement *> GetDirectChildIterator() const;

    KV_HierarchyElement *GetParent() const { return Parent; }
    KV_HierarchyElement *GetNextSibling() const { return NextSibling; }
    KV_HierarchyElement *GetPrevSibling() const { return PrevSibling; }
    KV_HierarchyElement *GetFirstChild() const { return FirstChild; }
    KV_HierarchyElement *GetLastChild() const { return LastChild; }

private:
    KV_HierarchyElement *Parent = nullptr;
    KV_HierarchyElement *NextSibling = nullptr;
    KV_HierarchyElement *PrevSibling = nullptr;
    KV_HierarchyElement *FirstChild = nullptr;
    KV_HierarchyElement *LastChild = nullptr;

    static bool IsUnlinked(const KV_HierarchyElement *NewElement);
    void DeleteChildrenOnly();
};

// Walks the children of one element, first to last.
class KV_HierarchyDirectChildIterRef : public KV_IteratorReference<KV_HierarchyElement *> {
public:
    explicit KV_HierarchyDirectChildIterRef(const KV_HierarchyElement *element)
        : Element(element), Current(element ? element->GetFirstChild() : nullptr) {}
    bool Increment() override;
    bool IsValid() const override { return Current != nullptr; }
    void Reset() override { Current = Element ? Element->GetFirstChild() : nullptr; }
    KV_HierarchyElement *&Value() override;
    KV_HierarchyDirectChildIterRef *Clone() const override {
        return new KV_HierarchyDirectChildIterRef(*this);
    }

private:
    const KV_HierarchyElement *Element;
    KV_HierarchyElement *Current;
};

// The same walk, answering the children as the element class T.
template <class T> class KV_SubclassedHierarchyDirectChildIterRef : public KV_IteratorReference<T *> {
public:
    explicit KV_SubclassedHierarchyDirectChildIterRef(const KV_HierarchyElement *element) : Base(element) {}
    bool Increment() override { return Base.Increment(); }
    bool IsValid() const override { return Base.IsValid(); }
    void Reset() override { Base.Reset(); }
    T *&Value() override {
        Current = static_cast<T *>(Base.Value());
        return Current;
    }
    KV_SubclassedHierarchyDirectChildIterRef *Clone() const override {
        return new KV_SubclassedHierarchyDirectChildIterRef(*this);
    }

private:
    KV_HierarchyDirectChildIterRef Base;
    T *Current = nullptr;
};

template <class T> class KV_SubclassedHierarchyElement : public KV_HierarchyElement {
public:
    KV_Iterator<T *> GetDirectChildIterator() {
        return KV_Iterator<T *>(new KV_SubclassedHierarchyDirectChildIterRef<T>(this));
    }
    KV_ReadOnlyIterator<T *> GetDirectChildIterator() const {
        return KV_ReadOnlyIterator<T *>(new KV_SubclassedHierarchyDirectChildIterRef<T>(this));
    }
};
