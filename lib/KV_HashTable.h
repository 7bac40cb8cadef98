#pragma once
// The chained hash table under KV_Map and KV_Set: buckets of singly linked entries, created on
// first need with 7 buckets and grown to the next size of a fixed prime sequence once the average
// chain exceeds two links. Lookups that find nothing never allocate. Entry is the link type; it
// has Next and a key reached through Entry::KeyOf.

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_HashTraits.h"
#include "KV_Iterator.h"

#include <cstdint>

// The first size of the growth sequence greater than the current one.
int32_t KV_Map_CalculateIncreasedHashTableSize(int32_t currentSize);

template <class Entry, class Key, const char *SourceFile> class KV_HashTable {
public:
    KV_HashTable() = default;
    KV_HashTable(const KV_HashTable &other) { CloneTable(other); }
    KV_HashTable &operator=(const KV_HashTable &other) {
        if (this == &other)
            return *this;
        DestroyTable();
        CloneTable(other);
        return *this;
    }
    ~KV_HashTable() { DestroyTable(); }

    int32_t GetNumElements() const { return NumElements; }
    int32_t GetHashTableSize() const { return HashTableSize; }

    void InitTable(int32_t aHashTableSize) {
        KV_Assert(Table == nullptr, SourceFile);
        KV_Assert(HashTableSize == 0, SourceFile);
        KV_Assert(NumElements == 0, SourceFile);
        KV_Assert(aHashTableSize > 0, SourceFile);
        if (Table != nullptr || aHashTableSize <= 0)
            return;
        Table = NewTable(aHashTableSize);
        HashTableSize = aHashTableSize;
    }

    void SetHashTableSize(int32_t NewHashTableSize) {
        if (Table == nullptr) {
            InitTable(NewHashTableSize);
            return;
        }
        if (NewHashTableSize == HashTableSize)
            return;
        KV_Assert(NewHashTableSize > 0, SourceFile);
        if (NewHashTableSize <= 0)
            return;
        Entry **fresh = NewTable(NewHashTableSize);
        for (int32_t b = 0; b < HashTableSize; ++b) {
            for (Entry *link = Table[b]; link;) {
                Entry *next = link->Next;
                const uint32_t index = Bucket(Entry::KeyOf(*link), NewHashTableSize);
                link->Next = fresh[index];
                fresh[index] = link;
                link = next;
            }
        }
        DeleteTable(Table, HashTableSize);
        Table = fresh;
        HashTableSize = NewHashTableSize;
    }

    void Clear() {
        if (Table == nullptr) {
            KV_AssertText(NumElements == 0, "Table", SourceFile);
            return;
        }
        for (int32_t b = 0; b < HashTableSize; ++b) {
            for (Entry *link = Table[b]; link;) {
                Entry *next = link->Next;
                delete link;
                link = next;
            }
            Table[b] = nullptr;
        }
        NumElements = 0;
    }

protected:
    // The buckets, all empty, from where the entry type keeps its tables (Entry::AllocateTable and
    // Entry::ReleaseTable), else from the heap.
    static Entry **NewTable(int32_t size) {
        if constexpr (requires { Entry::AllocateTable(size); })
            return Entry::AllocateTable(size);
        else
            return new Entry *[size]();
    }
    static void DeleteTable(Entry **table, int32_t size) noexcept {
        if constexpr (requires { Entry::ReleaseTable(table, size); })
            Entry::ReleaseTable(table, size);
        else
            delete[] table;
    }

    Entry **Table = nullptr;
    int32_t HashTableSize = 0;
    int32_t NumElements = 0;

    static uint32_t Bucket(const Key &key, int32_t size) {
        return KV_HashTraits<Key>::Hash(key) % static_cast<uint32_t>(size);
    }

    static Entry *FindMatchingLink(Entry *chain, const Key &key) {
        for (; chain; chain = chain->Next)
            if (KV_HashTraits<Key>::Equal(Entry::KeyOf(*chain), key))
                return chain;
        return nullptr;
    }

    // The link of a key, or null; never creates the table.
    Entry *Find(const Key &key) const {
        if (Table == nullptr)
            return nullptr;
        return FindMatchingLink(Table[Bucket(key, HashTableSize)], key);
    }
    // The same for a key whose hash is known, so that an insertion hashes its key once.
    Entry *FindHashed(const Key &key, uint32_t hash) const {
        if (Table == nullptr)
            return nullptr;
        return FindMatchingLink(Table[hash % static_cast<uint32_t>(HashTableSize)], key);
    }
    // The first entry, in the order the iterators walk, for which the predicate holds, or null;
    // walks without making an iterator.
    template <class Predicate> Entry *FindEntryWhere(Predicate &&predicate) const {
        if (Table == nullptr)
            return nullptr;
        for (int32_t b = 0; b < HashTableSize; ++b)
            for (Entry *link = Table[b]; link; link = link->Next)
                if (predicate(*link))
                    return link;
        return nullptr;
    }

    void InsureTable() {
        if (Table == nullptr)
            InitTable(7);
    }

    // The growth step, performed before a new link is added.
    void Grow() {
        if (NumElements > 2 * static_cast<int64_t>(HashTableSize))
            SetHashTableSize(KV_Map_CalculateIncreasedHashTableSize(HashTableSize));
    }

    Entry *LinkAtHead(Entry *link) {
        return LinkAtHeadHashed(link, KV_HashTraits<Key>::Hash(Entry::KeyOf(*link)));
    }
    Entry *LinkAtHeadHashed(Entry *link, uint32_t hash) {
        const uint32_t index = hash % static_cast<uint32_t>(HashTableSize);
        link->Next = Table[index];
        Table[index] = link;
        ++NumElements;
        return link;
    }

    bool RemoveLink(const Key &key, bool mustExist) {
        InsureTable();
        if (Table == nullptr)
            return false;
        Entry **slot = &Table[Bucket(key, HashTableSize)];
        for (; *slot; slot = &(*slot)->Next) {
            if (KV_HashTraits<Key>::Equal(Entry::KeyOf(**slot), key)) {
                Entry *doomed = *slot;
                *slot = doomed->Next;
                delete doomed;
                --NumElements;
                return true;
            }
        }
        if (mustExist)
            KV_AssertFailed("false", SourceFile);
        return false;
    }

    // Walks bucket by bucket and, within a bucket, from the chain's head.
    template <class T, class Project> class LinkIteratorReference : public KV_IteratorReference<T> {
    public:
        explicit LinkIteratorReference(const KV_HashTable *table) : Container(table) { Reset(); }
        bool Increment() override {
            KV_Assert(Link, SourceFile);
            if (!Link)
                return false;
            Link = Link->Next;
            AdvanceToElement();
            return Link != nullptr;
        }
        bool IsValid() const override { return Link != nullptr; }
        void Reset() override {
            Link = nullptr;
            BucketIndex = -1;
            AdvanceToElement();
        }
        T &Value() override {
            KV_Assert(Link, SourceFile);
            return Link ? Project::Get(*Link) : KV_ContainerDummyElement<T>();
        }
        LinkIteratorReference *Clone() const override { return new LinkIteratorReference(*this); }

    private:
        void AdvanceToElement() {
            while (Link == nullptr && Container->Table != nullptr && BucketIndex < Container->HashTableSize) {
                if (++BucketIndex < Container->HashTableSize)
                    Link = Container->Table[BucketIndex];
            }
        }
        const KV_HashTable *Container;
        Entry *Link = nullptr;
        int32_t BucketIndex = -1;
    };

private:
    // Copies the table with the same size and every chain in its order.
    void CloneTable(const KV_HashTable &other) {
        if (other.Table == nullptr) {
            KV_Assert(other.HashTableSize == 0, SourceFile);
            return;
        }
        KV_Assert(other.HashTableSize > 0, SourceFile);
        if (other.HashTableSize <= 0)
            return;
        Table = NewTable(other.HashTableSize);
        HashTableSize = other.HashTableSize;
        for (int32_t b = 0; b < HashTableSize; ++b) {
            Entry **tail = &Table[b];
            for (Entry *link = other.Table[b]; link; link = link->Next) {
                *tail = new Entry(static_cast<const Entry &>(*link));
                (*tail)->Next = nullptr;
                tail = &(*tail)->Next;
                ++NumElements;
            }
        }
    }

    void DestroyTable() {
        Clear();
        if (Table != nullptr)
            DeleteTable(Table, HashTableSize);
        Table = nullptr;
        HashTableSize = 0;
    }
};
