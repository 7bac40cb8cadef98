#pragma once
// KV_Map, the chained hash map. Keys hash and match by KV_HashTraits (strings by their string hash,
// KV_CaseInsensitiveString ignoring case, numbers and pointers by KV_Quick32BitHash). A missing
// key is never used to read or write, whatever the assertion action.

#include "KV_HashTable.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

template <class K, class V> struct KV_MapKeyValuePair {
    K Key;
    V Value;
};

// Where the links and the bucket tables of a map of these key and value types live: the heap,
// unless the unit that owns the value type specializes this (before any such map is used) for
// memory of its own.
template <class K, class V> struct KV_MapLinkMemory {
    static void *Allocate(std::size_t size) { return ::operator new(size); }
    static void Release(void *memory, std::size_t) noexcept { ::operator delete(memory); }
    static void *AllocateTable(std::size_t size) { return ::operator new(size); }
    static void ReleaseTable(void *memory, std::size_t) noexcept { ::operator delete(memory); }
};

namespace KV_MapDetail {
inline constexpr char SourceFile[] = "lib/KV_Map";

template <class K, class V> struct Link {
    template <class KK, class VV>
    Link(KK &&key, VV &&value) : Pair{std::forward<KK>(key), std::forward<VV>(value)} {}
    Link(const Link &other) : Pair(other.Pair) {}
    static void *operator new(std::size_t size) { return KV_MapLinkMemory<K, V>::Allocate(size); }
    static void operator delete(void *memory, std::size_t size) noexcept {
        KV_MapLinkMemory<K, V>::Release(memory, size);
    }
    // The map's buckets come from the table memory of its links' kind.
    static Link **AllocateTable(int32_t size) {
        const std::size_t bytes = std::size_t(size) * sizeof(Link *);
        return static_cast<Link **>(std::memset(KV_MapLinkMemory<K, V>::AllocateTable(bytes), 0, bytes));
    }
    static void ReleaseTable(Link **table, int32_t size) noexcept {
        KV_MapLinkMemory<K, V>::ReleaseTable(table, std::size_t(size) * sizeof(Link *));
    }
    Link *Next = nullptr;
    KV_MapKeyValuePair<K, V> Pair;
    static const K &KeyOf(const Link &link) { return link.Pair.Key; }
};
} // namespace KV_MapDetail

template <class K, class V>
class KV_Map : public KV_HashTable<KV_MapDetail::Link<K, V>, K, KV_MapDetail::SourceFile> {
    using Link = KV_MapDetail::Link<K, V>;
    using Base = KV_HashTable<Link, K, KV_MapDetail::SourceFile>;
    struct ProjectPair {
        static KV_MapKeyValuePair<K, V> &Get(Link &l) { return l.Pair; }
    };
    struct ProjectKey {
        static K &Get(Link &l) { return l.Pair.Key; }
    };
    struct ProjectValue {
        static V &Get(Link &l) { return l.Pair.Value; }
    };

public:
    using KV_MapIteratorReference =
        typename Base::template LinkIteratorReference<KV_MapKeyValuePair<K, V>, ProjectPair>;
    using KV_MapKeyIteratorReference = typename Base::template LinkIteratorReference<K, ProjectKey>;
    using KV_MapValueIteratorReference = typename Base::template LinkIteratorReference<V, ProjectValue>;

    V &operator[](const K &key) {
        this->InsureTable();
        if (Link *found = this->Find(key))
            return found->Pair.Value;
        this->Grow();
        return this->LinkAtHead(new Link(key, V()))->Pair.Value;
    }

    V &AddNew(const K &key, V &&value) {
        this->InsureTable();
        this->Grow();
        const uint32_t hash = KV_HashTraits<K>::Hash(key);
        Link *existing = this->FindHashed(key, hash);
        KV_AssertText(!existing, "not FindMatchingLink (Table [TableIndex], Key)", KV_MapDetail::SourceFile);
        if (existing)
            return existing->Pair.Value;
        return this->LinkAtHeadHashed(new Link(key, std::move(value)), hash)->Pair.Value;
    }
    // Adds the key with the value and answers the value added; a key present already leaves the
    // map and the value handed in as they were and answers null. The key is hashed once.
    V *AddNewIfAbsent(const K &key, V &&value) {
        this->InsureTable();
        const uint32_t hash = KV_HashTraits<K>::Hash(key);
        if (this->FindHashed(key, hash))
            return nullptr;
        this->Grow();
        return &this->LinkAtHeadHashed(new Link(key, std::move(value)), hash)->Pair.Value;
    }
    V &AddNew(const K &key, const V &value) {
        V copy(value);
        return AddNew(key, std::move(copy));
    }

    // Updates an existing key and answers null, or adds the key and answers its new value.
    V *AddOrUpdate(const K &key, const V &value) {
        this->InsureTable();
        if (Link *found = this->Find(key)) {
            found->Pair.Value = value;
            return nullptr;
        }
        this->Grow();
        return &this->LinkAtHead(new Link(key, value))->Pair.Value;
    }

    void UpdateExisting(const K &key, const V &value) {
        Link *MatchingLink = this->Find(key);
        KV_Assert(MatchingLink, KV_MapDetail::SourceFile);
        if (MatchingLink)
            MatchingLink->Pair.Value = value;
    }

    bool GetValue(const K &key, V &out) const {
        if (Link *found = this->Find(key)) {
            out = found->Pair.Value;
            return true;
        }
        return false;
    }
    bool ContainsKey(const K &key) const { return this->Find(key) != nullptr; }
    // The first pair, in the iterators' order, for which the predicate holds, or null.
    template <class Predicate> KV_MapKeyValuePair<K, V> *FindPairWhere(Predicate &&predicate) const {
        Link *found = this->FindEntryWhere([&](Link &link) { return predicate(link.Pair); });
        return found ? &found->Pair : nullptr;
    }
    V *GetPointerToValue(const K &key) const {
        Link *found = this->Find(key);
        return found ? &found->Pair.Value : nullptr;
    }

    V &GetExistingValue(const K &key) const {
        KV_AssertText(this->Table, "Table", KV_MapDetail::SourceFile);
        Link *MatchingLink = this->Find(key);
        KV_Assert(MatchingLink, KV_MapDetail::SourceFile);
        return MatchingLink ? MatchingLink->Pair.Value : KV_ContainerDummyElement<V>();
    }

    bool RemoveImp(const K &key, bool mustExist) { return this->RemoveLink(key, mustExist); }
    void RemoveExisting(const K &key) { this->RemoveLink(key, true); }

    KV_Iterator<KV_MapKeyValuePair<K, V>> GetIterator() const {
        return KV_Iterator<KV_MapKeyValuePair<K, V>>(new KV_MapIteratorReference(this));
    }
    KV_ReadOnlyIterator<K> GetKeyIterator() const {
        return KV_ReadOnlyIterator<K>(new KV_MapKeyIteratorReference(this));
    }
    KV_Iterator<V> GetValueIterator() const { return KV_Iterator<V>(new KV_MapValueIteratorReference(this)); }
};
