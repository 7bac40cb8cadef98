#pragma once
// The registry: the framework's one store for structured values. A KV_RegistryFolder maps checked
// string keys to owned items: typed values, ordered sequences of items, raw bytes or other
// folders. The free KV_Set.../KV_Get... helpers store and fetch typed values under a key, each get
// with a default. Every item writes itself to a binary stream, reads itself back and feeds a
// hasher (KV_RegistryBinaryStream.h has the stream functions); older item kinds are converted to
// their current form as they are read, and keys that are not name tokens are repaired.

#include "KV_Array.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_RegistryMemory.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "KV_UniquePtr.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

class KV_RegistryFolder;
class KV_RegistryItem;

// A folder's entries come from the registry's pools, as its items do; its bucket tables from the
// registry's table blocks, which go back to the system once a tree that held them is gone.
template <> struct KV_MapLinkMemory<KV_String, KV_UniquePtr<KV_RegistryItem>> {
    static void *Allocate(std::size_t size) { return KV_RegistryMemory::Allocate(size); }
    static void Release(void *memory, std::size_t size) noexcept { KV_RegistryMemory::Release(memory, size); }
    static void *AllocateTable(std::size_t size) { return KV_RegistryMemory::AllocateTable(size); }
    static void ReleaseTable(void *memory, std::size_t size) noexcept {
        KV_RegistryMemory::ReleaseTable(memory, size);
    }
};

// The kinds of item that a walk over a whole tree tells apart, each by one call: the two that hold
// further items, the double, and every other value.
enum class KV_RegistryItemKind : uint8_t { OtherValue, Double, Folder, Sequence };

// The word a message calls an item of the kind by: "folder", "sequence" or "key".
const char *KV_RegistryItemKindWord(KV_RegistryItemKind kind);

// The readers of the binary and XML forms count the infinite and NaN numbers they read, on each
// thread: a reader of a file that refuses such numbers learns from the count whether the tree it
// read can hold one, and walks it only then (KV_NonFiniteNumberWatch, KV_RegistryNumbers.h).
void KV_NoteNonFiniteNumberRead();
uint64_t KV_NonFiniteNumbersReadOnThisThread();

// While one lives on a thread, the readers of the binary and XML forms there keep the items of
// every sequence that holds more than the given number of items in their binary form (Pack), each
// item packed as soon as it is read: a reader that holds a file's lists to a most learns a list's
// length at the cost of the bytes the list holds, never of an object per item. Scopes nest; the
// innermost counts.
class KV_RegistrySequencePacking {
public:
    explicit KV_RegistrySequencePacking(int32_t mostItemsAsObjects);
    KV_RegistrySequencePacking(const KV_RegistrySequencePacking &) = delete;
    KV_RegistrySequencePacking &operator=(const KV_RegistrySequencePacking &) = delete;
    ~KV_RegistrySequencePacking();
    // The most items a sequence read on this thread keeps as objects; none when no scope lives.
    static std::optional<int32_t> MostItemsAsObjects();

private:
    std::optional<int32_t> Previous;
};

// Counts, while it lives, the sequences of more than the given number of items that the readers of
// the binary and XML forms read on its thread: a reader that holds the lists inside a tree to a
// most, and finds as many long lists where it looks without a walk, knows the rest of the tree
// holds none and needs no walk over it. Watches nest; each counts what is read while it lives.
class KV_LongSequenceWatch {
public:
    explicit KV_LongSequenceWatch(int32_t most);
    KV_LongSequenceWatch(const KV_LongSequenceWatch &) = delete;
    KV_LongSequenceWatch &operator=(const KV_LongSequenceWatch &) = delete;
    ~KV_LongSequenceWatch();
    int64_t GetCount() const { return Count; }
    // The readers call this for each sequence read whole, with its number of items, and the other
    // for an item made otherwise than by reading (an older form's item updated), for every sequence
    // it holds at any depth.
    static void NoteSequenceRead(int32_t items);
    static void NoteSequencesIn(const KV_RegistryItem &item);

private:
    int32_t Most;
    int64_t Count = 0;
    KV_LongSequenceWatch *Outer;
};

class KV_RegistryItem {
public:
    KV_RegistryItem() = default;
    KV_RegistryItem(const KV_RegistryItem &) = delete;
    KV_RegistryItem &operator=(const KV_RegistryItem &) = delete;
    virtual ~KV_RegistryItem() = default;
    // Every item, of whatever class, lives in the registry's pools (KV_RegistryMemory.h).
    static void *operator new(std::size_t size) { return KV_RegistryMemory::Allocate(size); }
    static void operator delete(void *memory, std::size_t size) noexcept {
        KV_RegistryMemory::Release(memory, size);
    }
    // The 32-bit class id, then the payload.
    virtual void Write(KV_BinaryStreamFormatter &f) const = 0;
    // The payload; the class id has been read already.
    virtual void Read(KV_BinaryStreamParser &p) = 0;
    virtual void Hash(KV_Hasher &h) const = 0;
    // A new item equal to this one, as writing it to the binary form and reading it back would
    // make it (a folder lists its keys as such a copy would). Kinds without their own copy go
    // through the binary form.
    virtual KV_RegistryItem *Clone() const;
    virtual bool IsLegacyDatatype() const { return false; }
    virtual KV_RegistryItemKind GetKind() const { return KV_RegistryItemKind::OtherValue; }
    // Replaces the item, in the folder that holds it under the key, by the current form of its value.
    virtual void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key);

    // Whether a reader has asked for the item (by its key, by its place in a sequence, or by
    // copying or writing out the tree that holds it) since it was made: a walk after a file was
    // read finds the items that no reader knows.
    bool WasConsulted() const { return Consulted; }
    void MarkConsulted() const { Consulted = true; }

private:
    mutable bool Consulted = false;
};

// An item holding one value of a plain type, written after its class id in the binary encoding
// and hashed as the class id and the value's bytes.
template <class T, int32_t ClassID> class KV_RegValueItem : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = ClassID;
    KV_RegValueItem() = default;
    explicit KV_RegValueItem(const T &value) : Value(value) {}
    void Write(KV_BinaryStreamFormatter &f) const override {
        this->MarkConsulted();
        f.PutInt32(ClassID);
        f << Value;
    }
    void Read(KV_BinaryStreamParser &p) override {
        p >> Value;
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(Value))
                KV_NoteNonFiniteNumberRead();
    }
    void Hash(KV_Hasher &h) const override { h << ClassID << Value; }
    KV_RegistryItem *Clone() const override {
        this->MarkConsulted();
        return new KV_RegValueItem(Value);
    }
    KV_RegistryItemKind GetKind() const override {
        return std::is_same_v<T, double> && ClassID == 6 ? KV_RegistryItemKind::Double
                                                         : KV_RegistryItemKind::OtherValue;
    }
    T Value{};
};

// A value item of a class that is no longer written: right after it is read into a folder, Update
// (folder, key) stores its value again in the current form, which replaces the item.
template <class T, int32_t ClassID, void (*Update)(KV_RegistryFolder *, const KV_String &)>
class KV_LegacyRegValueItem : public KV_RegValueItem<T, ClassID> {
public:
    static KV_RegistryItem *CreateInstance() { return new KV_LegacyRegValueItem; }
    KV_RegistryItem *Clone() const override {
        this->MarkConsulted();
        auto *copy = new KV_LegacyRegValueItem;
        copy->Value = this->Value;
        return copy;
    }
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override { Update(folder, key); }
};

using KV_RegInt32 = KV_RegValueItem<int32_t, 3>;
using KV_RegBool = KV_RegValueItem<bool, 4>;
using KV_RegDouble = KV_RegValueItem<double, 6>;
using KV_RegString = KV_RegValueItem<KV_String, 7>;
using KV_RegUInt32 = KV_RegValueItem<uint32_t, 17>;
using KV_RegInt64 = KV_RegValueItem<int64_t, 44>;
using KV_RegUInt64 = KV_RegValueItem<uint64_t, 45>;

// An ordered list of owned items. A long list may keep its leading items in their binary form
// instead of as objects (Pack): a list a reader holds to a most then costs the bytes it holds,
// not an object per item, and is written, hashed and copied from those bytes as they stand. The
// packed items are made again, all at once, the first time one is asked for by its place; the
// items added after packing stay objects behind them. Like the rest of the registry, a sequence
// is used by one thread at a time, its const calls included.
class KV_RegistryItemSequence : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 1000;
    static KV_RegistryItem *CreateInstance() { return new KV_RegistryItemSequence; }
    KV_RegistryItemSequence() = default;
    ~KV_RegistryItemSequence() override { Clear(); }

    // Appends the item and takes ownership of it.
    void AddItem(KV_RegistryItem *item);
    void Clear();
    int32_t GetNumItems() const { return NumItems; }
    // Bounds-checked; null for an index outside the items.
    KV_RegistryItem *GetItem(int32_t index) const;
    // The same without marking the item as asked for: for walks over whole trees.
    const KV_RegistryItem *PeekItem(int32_t index) const {
        if (index < 0 || index >= NumItems)
            return nullptr;
        Unpack();
        return Items.GetElements()[index];
    }
    // The item at the index, owned by the caller from now on; its place stays, empty (null), so
    // the other items keep their indices: a reader that drops each item once read. Writing,
    // hashing or copying the sequence needs every place filled. Null for an index outside the items.
    KV_RegistryItem *ReleaseItem(int32_t index);

    // Keeps every item in its binary form from now on, each object destroyed; every place must be
    // filled.
    void Pack();
    // How many of the leading items are kept in their binary form.
    int32_t GetNumPackedItems() const { return NumPacked; }
    // Calls visit(item) for each item in order without marking it as asked for and without making
    // the packed items objects of the sequence: each is made for its call alone.
    void ForEachItem(const std::function<void(const KV_RegistryItem &)> &visit) const;

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    KV_RegistryItem *Clone() const override;
    KV_RegistryItemKind GetKind() const override { return KV_RegistryItemKind::Sequence; }

private:
    int32_t NumItems = 0;
    // The leading items kept in their binary form, one after the other, and how many they are;
    // Items holds the others, from the first after them.
    mutable int32_t NumPacked = 0;
    mutable KV_String Packed;
    mutable KV_AutosizeArray<KV_RegistryItem *> Items;

    // Makes the packed items objects again, in their places.
    void Unpack() const;
    // Appends the item's binary form to the packed items; the sequence holds no item as an object.
    void AppendPacked(const KV_RegistryItem &item, KV_BinaryStreamFormatter &packed);
};

class KV_BinaryDataRegistryItem : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 2;
    static KV_RegistryItem *CreateInstance() { return new KV_BinaryDataRegistryItem; }

    // Empties the bytes and answers a formatter that appends to them.
    KV_BinaryStreamFormatter OpenForWriting();
    // A parser over the bytes in place: the item must outlive it and stay unchanged.
    KV_BinaryStreamParser OpenForReading() const;
    const KV_String &GetData() const { return Data; }

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    KV_RegistryItem *Clone() const override;

private:
    KV_String Data;
};

class KV_RegistryFolder : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 311415863;
    static KV_RegistryItem *CreateInstance() { return new KV_RegistryFolder; }
    using ItemMapType = KV_Map<KV_String, KV_UniquePtr<KV_RegistryItem>>;
    using KeyItemPair = KV_MapKeyValuePair<KV_String, KV_UniquePtr<KV_RegistryItem>>;

    KV_RegistryFolder() = default;
    // A deep copy through the binary form; it may list its items in another order.
    KV_RegistryFolder(const KV_RegistryFolder &other);
    KV_RegistryFolder &operator=(const KV_RegistryFolder &other);

    void DeleteAll() { ItemMap.Clear(); }
    bool DoesExist(KV_String key) const;
    KV_RegistryItem *FindItem(KV_String key);
    const KV_RegistryItem *FindItem(KV_String key) const;
    bool IsFolder(KV_String key) const;

    // The folder under the key; a shared empty folder when there is none.
    const KV_RegistryFolder *GetFolder(KV_String key) const;
    // The folder under the key, made (replacing another kind of item) when there is none.
    KV_RegistryFolder *GetFolder(KV_String key);
    KV_RegistryFolder *GetFolderIfExists(KV_String key);
    const KV_RegistryFolder *GetFolderIfExists(KV_String key) const;
    KV_RegistryFolder *GetExistingFolder(KV_String key);
    const KV_RegistryFolder *GetExistingFolder(KV_String key) const;
    KV_RegistryFolder *AddFolder(KV_String key);
    KV_RegistryItemSequence *AddSequence(KV_String key);
    const KV_RegistryItemSequence *GetSequenceIfExists(KV_String key) const;
    const KV_RegistryItemSequence *GetSequence(KV_String key) const;
    KV_RegistryItemSequence *GetSequence(KV_String key);

    KV_BinaryStreamFormatter OpenBinaryDataForWriting(KV_String key);
    // A parser over the bytes under the key in place, or over no bytes.
    KV_BinaryStreamParser OpenBinaryDataForReading(KV_String key) const;

    void AddNewItem(KV_String key, KV_RegistryItem *item);
    // Takes the item under the key and answers true; answers false, leaving the item with the
    // caller, when the key holds an item already.
    bool AddNewItemIfAbsent(KV_String key, KV_RegistryItem *item);
    // The same for a key that passes the key check as it stands (KV_IsCheckedRegistryKey), which a
    // reader meeting the same few keys again and again has found once: it is not looked at again.
    bool AddNewItemIfAbsentWithCheckedKey(const KV_String &checkedKey, KV_RegistryItem *item);
    void AssumeOwnership(KV_String key, KV_RegistryItem *item);
    KV_RegistryItem *ReleaseOwnership(KV_String key);
    KV_RegistryFolder *ReleaseFolderOwnership(KV_String key);
    void Delete(KV_String key);
    int32_t GetNumItems() const { return ItemMap.GetNumElements(); }

    KV_ReadOnlyIterator<KV_String> GetKeys() const;
    KV_Iterator<KeyItemPair> GetKeyItemPairs() const { return ItemMap.GetIterator(); }
    // The first pair, in the order GetKeyItemPairs walks, for which the predicate holds, or null;
    // for walks over whole trees, which make no iterator this way.
    template <class Predicate> const KeyItemPair *FindKeyItemPairWhere(Predicate &&predicate) const {
        return ItemMap.FindPairWhere([&](const KeyItemPair &pair) { return predicate(pair); });
    }

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    KV_RegistryItem *Clone() const override;
    KV_RegistryItemKind GetKind() const override { return KV_RegistryItemKind::Folder; }
    KV_UID GetChecksum() const;
    KV_String WriteToString() const;
    void ReadFromString(const KV_String &text);

    // Replaces whatever the key holds by the item (owned from now on).
    void ReplaceItem(const KV_String &key, KV_RegistryItem *item);

private:
    ItemMapType ItemMap;

    KV_RegistryItem *Lookup(const KV_String &checkedKey) const;
    void ReadEntries(KV_BinaryStreamParser &p);
    // Adds copies of the other folder's items in the order its binary form lists them.
    void CloneEntriesOf(const KV_RegistryFolder &other);
    template <class T> T *GetOrReplace(KV_String key);
};

KV_Hasher &operator<<(KV_Hasher &h, const KV_RegistryFolder &folder);

// The key check of every folder operation: a key of characters outside the ASCII letters, digits
// and "-", ".", ":", "_" is reported once in the debug log and used with those characters removed.
KV_String KV_LegacyUpdateToNMToken_CheckKey(const KV_String &key);
// The repair alone, without the report.
KV_String KV_LegacyUpdateToNMToken(const KV_String &key);
// Whether the key passes the key check as it stands: not empty, and of those characters alone.
bool KV_IsCheckedRegistryKey(const KV_String &key);

void KV_SetInt32(KV_RegistryFolder *folder, const KV_String &key, int32_t value);
int32_t KV_GetInt32(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue);
void KV_SetUInt32(KV_RegistryFolder *folder, const KV_String &key, uint32_t value);
uint32_t KV_GetUInt32(const KV_RegistryFolder *folder, const KV_String &key, uint32_t defaultValue);
void KV_SetInt64(KV_RegistryFolder *folder, const KV_String &key, int64_t value);
int64_t KV_GetInt64(const KV_RegistryFolder *folder, const KV_String &key, int64_t defaultValue);
void KV_SetUInt64(KV_RegistryFolder *folder, const KV_String &key, uint64_t value);
uint64_t KV_GetUInt64(const KV_RegistryFolder *folder, const KV_String &key, uint64_t defaultValue);
void KV_SetDouble(KV_RegistryFolder *folder, const KV_String &key, double value);
double KV_GetDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue);
void KV_SetBool(KV_RegistryFolder *folder, const KV_String &key, bool value);
bool KV_GetBool(const KV_RegistryFolder *folder, const KV_String &key, bool defaultValue);
void KV_SetString(KV_RegistryFolder *folder, const KV_String &key, const KV_String &value);
KV_String KV_GetString(const KV_RegistryFolder *folder, const KV_String &key, const KV_String &defaultValue);
