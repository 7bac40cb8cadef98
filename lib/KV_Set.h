#pragma once
// KV_Set, the chained hash set, with the table rules of KV_Map.

#include "KV_HashTable.h"

#include <utility>

namespace KV_SetDetail {
inline constexpr char SourceFile[] = "lib/KV_Set";

template <class T> struct Link {
    template <class U> explicit Link(U &&element) : Element(std::forward<U>(element)) {}
    Link(const Link &other) : Element(other.Element) {}
    Link *Next = nullptr;
    T Element;
    static const T &KeyOf(const Link &link) { return link.Element; }
};
} // namespace KV_SetDetail

template <class T> class KV_Set : public KV_HashTable<KV_SetDetail::Link<T>, T, KV_SetDetail::SourceFile> {
    using Link = KV_SetDetail::Link<T>;
    using Base = KV_HashTable<Link, T, KV_SetDetail::SourceFile>;
    struct ProjectElement {
        static T &Get(Link &l) { return l.Element; }
    };

public:
    using KV_SetIteratorReference = typename Base::template LinkIteratorReference<T, ProjectElement>;

    // True when added, false when already present.
    bool Add(const T &element) {
        this->InsureTable();
        if (this->Find(element))
            return false;
        this->Grow();
        this->LinkAtHead(new Link(element));
        return true;
    }
    bool Contains(const T &element) const { return this->Find(element) != nullptr; }
    bool RemoveImp(const T &element, bool mustExist) { return this->RemoveLink(element, mustExist); }
    void AddElements(KV_ReadOnlyIterator<T> iterator) {
        for (; iterator.IsValid(); iterator.Increment())
            Add(iterator.Value());
    }
    void SetElements(KV_ReadOnlyIterator<T> iterator) {
        this->Clear();
        AddElements(std::move(iterator));
    }
    KV_ReadOnlyIterator<T> GetIterator() const {
        return KV_ReadOnlyIterator<T>(new KV_SetIteratorReference(this));
    }
};
