#pragma once
// KV_List, a singly linked list with head and tail, KV_Queue, first in, first out on top of it, and
// KV_Sort, a stable merge sort of a list's links. An empty list or a missing value is never used to
// read or write, whatever the assertion action.

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"

#include <cstddef>
#include <utility>

template <class T> class KV_List;
template <class T> void KV_Sort(KV_List<T> &list);

template <class T> class KV_ListIteratorReference : public KV_IteratorReference<T> {
public:
    explicit KV_ListIteratorReference(const KV_List<T> *list) : List(list) { Reset(); }
    bool Increment() override;
    void Advance(int32_t count) override {
        for (int32_t i = 0; i < count; ++i)
            Increment();
    }
    bool IsValid() const override { return Current != nullptr; }
    void Reset() override;
    T &Value() override {
        KV_Assert(IsValid(), "lib/KV_List");
        return Current ? Current->Value : KV_ContainerDummyElement<T>();
    }
    KV_ListIteratorReference *Clone() const override { return new KV_ListIteratorReference(*this); }

private:
    const KV_List<T> *List;
    typename KV_List<T>::Link *Current = nullptr;
};

template <class T> class KV_List {
public:
    struct Link {
        template <class U> explicit Link(U &&value) : Value(std::forward<U>(value)) {}
        T Value;
        Link *Next = nullptr;
    };

    KV_List() = default;
    KV_List(const KV_List &other) { CopyChain(other); }
    KV_List &operator=(const KV_List &other) {
        if (this == &other)
            return *this;
        DestroyChain();
        CopyChain(other);
        return *this;
    }
    ~KV_List() { DestroyChain(); }

    bool IsEmpty() const { return Head == nullptr; }
    Link *GetHead() const { return Head; }
    Link *GetTail() const { return Tail; }

    Link *AddToHead(const T &value) { return LinkAtHead(new Link(value)); }
    Link *AddToHead(T &&value) { return LinkAtHead(new Link(std::move(value))); }
    Link *AddToTail(const T &value) { return LinkAtTail(new Link(value)); }
    Link *AddToTail(T &&value) { return LinkAtTail(new Link(std::move(value))); }

    void RemoveHead() {
        KV_Assert(Head, "lib/KV_List");
        if (!Head)
            return;
        Link *first = Head;
        Head = first->Next;
        if (!Head)
            Tail = nullptr;
        delete first;
    }

    void RemoveTail() {
        KV_Assert(Head, "lib/KV_List");
        if (!Head)
            return;
        if (Head == Tail) {
            delete Head;
            Head = Tail = nullptr;
            return;
        }
        Link *before = Head;
        while (before->Next != Tail)
            before = before->Next;
        delete Tail;
        before->Next = nullptr;
        Tail = before;
    }

    void RemoveByValue(const T &value) {
        KV_Assert(Head, "lib/KV_List");
        Link *previous = nullptr;
        Link *LinkToDelete = Head;
        while (LinkToDelete && !(LinkToDelete->Value == value)) {
            previous = LinkToDelete;
            LinkToDelete = LinkToDelete->Next;
        }
        KV_Assert(LinkToDelete, "lib/KV_List");
        if (!LinkToDelete)
            return;
        (previous ? previous->Next : Head) = LinkToDelete->Next;
        if (Tail == LinkToDelete)
            Tail = previous;
        delete LinkToDelete;
    }

    bool Contains(const T &value) const { return FindLink(value) != nullptr; }
    T *FindValueIfContains(const T &value) const {
        Link *link = FindLink(value);
        return link ? &link->Value : nullptr;
    }

    T &GetElementByIndex(int32_t index) {
        KV_Assert(Head, "lib/KV_List");
        Link *P = index >= 0 ? Head : nullptr;
        for (int32_t i = 0; P && i < index; ++i)
            P = P->Next;
        KV_Assert(P, "lib/KV_List");
        return P ? P->Value : KV_ContainerDummyElement<T>();
    }

    // The index of the first equal element, or -1.
    int32_t GetIndexOfElement(const T &value) const {
        KV_Assert(Head, "lib/KV_List");
        int32_t index = 0;
        Link *P = Head;
        while (P && !(P->Value == value)) {
            P = P->Next;
            ++index;
        }
        KV_Assert(P, "lib/KV_List");
        return P ? index : -1;
    }

    T &GetNextElementValueByValue(const T &value) {
        Link *ThisLink = FindLink(value);
        KV_Assert(ThisLink, "lib/KV_List");
        Link *NextLink = ThisLink ? ThisLink->Next : nullptr;
        KV_Assert(NextLink, "lib/KV_List");
        return NextLink ? NextLink->Value : KV_ContainerDummyElement<T>();
    }

    T &GetPreviousElementValueByValue(const T &ExistingElement) {
        KV_Assert(Head, "lib/KV_List");
        if (!Head)
            return KV_ContainerDummyElement<T>();
        const bool notFirst = not(Head->Value == ExistingElement);
        KV_AssertText(notFirst, "not (Head->Value == ExistingElement)", "lib/KV_List");
        if (!notFirst)
            return KV_ContainerDummyElement<T>();
        Link *previous = Head;
        Link *CurrentLink = Head->Next;
        while (CurrentLink && !(CurrentLink->Value == ExistingElement)) {
            previous = CurrentLink;
            CurrentLink = CurrentLink->Next;
        }
        KV_Assert(CurrentLink, "lib/KV_List");
        return CurrentLink ? previous->Value : KV_ContainerDummyElement<T>();
    }

    void SetElements(KV_ReadOnlyIterator<T> iterator) {
        DestroyChain();
        AddElementsToTail(std::move(iterator));
    }
    void AddElementsToTail(KV_ReadOnlyIterator<T> iterator) {
        for (; iterator.IsValid(); iterator.Increment())
            AddToTail(iterator.Value());
    }

    KV_Iterator<T> GetIterator() const { return KV_Iterator<T>(new KV_ListIteratorReference<T>(this)); }

private:
    friend class KV_ListIteratorReference<T>;
    friend void KV_Sort<T>(KV_List<T> &list);
    Link *Head = nullptr;
    Link *Tail = nullptr;

    Link *LinkAtHead(Link *link) {
        link->Next = Head;
        Head = link;
        if (!Tail)
            Tail = link;
        return link;
    }
    Link *LinkAtTail(Link *link) {
        if (Tail)
            Tail->Next = link;
        else
            Head = link;
        Tail = link;
        return link;
    }
    Link *FindLink(const T &value) const {
        for (Link *p = Head; p; p = p->Next)
            if (p->Value == value)
                return p;
        return nullptr;
    }
    void DestroyChain() {
        while (Head) {
            Link *next = Head->Next;
            delete Head;
            Head = next;
        }
        Tail = nullptr;
    }
    // On a failed allocation the partial copy is freed and the list left empty.
    void CopyChain(const KV_List &other) {
        try {
            for (Link *p = other.Head; p; p = p->Next)
                AddToTail(p->Value);
        } catch (...) {
            DestroyChain();
            throw;
        }
    }
};

template <class T> bool KV_ListIteratorReference<T>::Increment() {
    KV_Assert(IsValid(), "lib/KV_List");
    if (Current)
        Current = Current->Next;
    return Current != nullptr;
}

template <class T> void KV_ListIteratorReference<T>::Reset() {
    Current = List->Head;
}

// Sorts the list ascending by the elements' operator<, moving links and never copying elements.
// Equal elements keep their order. The merge is top-down on the chain: O(n log n) comparisons,
// recursion depth log2 n.
namespace KV_ListDetail {
template <class LinkT> LinkT *MergeSortChain(LinkT *first, size_t count) {
    if (count <= 1) {
        if (first)
            first->Next = nullptr;
        return first;
    }
    const size_t leftCount = count / 2;
    LinkT *rightStart = first;
    for (size_t i = 0; i < leftCount; ++i)
        rightStart = rightStart->Next;
    LinkT *right = MergeSortChain(rightStart, count - leftCount);
    LinkT *left = MergeSortChain(first, leftCount);
    LinkT *head = nullptr;
    LinkT **tail = &head;
    while (left && right) {
        // Taking from the right only when it is strictly smaller keeps equal elements in order.
        LinkT *&smaller = right->Value < left->Value ? right : left;
        *tail = smaller;
        tail = &smaller->Next;
        smaller = smaller->Next;
    }
    *tail = left ? left : right;
    return head;
}
} // namespace KV_ListDetail

template <class T> void KV_Sort(KV_List<T> &list) {
    size_t count = 0;
    for (auto *p = list.Head; p; p = p->Next)
        ++count;
    list.Head = KV_ListDetail::MergeSortChain(list.Head, count);
    list.Tail = list.Head;
    while (list.Tail && list.Tail->Next)
        list.Tail = list.Tail->Next;
}

template <class T> class KV_Queue : public KV_List<T> {
public:
    void Enqueue(const T &value) { this->AddToTail(value); }
    void Enqueue(T &&value) { this->AddToTail(std::move(value)); }
    T Dequeue() {
        KV_AssertText(!this->IsEmpty(), "Head", "lib/KV_List");
        if (this->IsEmpty())
            return T{};
        T value = std::move(this->GetHead()->Value);
        this->RemoveHead();
        return value;
    }
};
