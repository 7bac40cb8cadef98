/*
 * Implements the registry: a tree of folders, sequences and value items that can be written,
 * hashed, cloned and converted from older item classes. Folder operations bring a key into its
 * checked form before an entry is stored under it, and look-ups mark the items they find as
 * consulted. The typed set and get functions at the end work through FindItem, AddNewItemIfAbsent
 * and ReplaceItem. Static objects register the class IDs from which items are created, and
 * per-thread variables carry the packing limit, the sequence watches and the count of non-finite
 * numbers.
 */
#include "KV_Registry.h"

#include "KV_Assert.h"
#include "KV_Log.h"
#include "KV_RegistryItemClasses.h"
#include "KV_SeekableStreamSink.h"
#include "KV_Set.h"
#include "KV_StringStreamSource.h"
#include "KV_StringSubroutines.h"
#include "KV_Vector.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace {

const char *const SourceFile = "lib/KV_Registry";

// Every key of every folder operation is checked: one look-up a character, in a table made
// at compile time, so that a check costs no test of whether the table is made yet.
struct KeyCharTable {
    bool IsKeyChar[256];
    constexpr KeyCharTable() : IsKeyChar() {
        for (int32_t c = 0; c < 256; ++c)
            IsKeyChar[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == ':' || c == '_';
    }
};

constexpr KeyCharTable KeyChars;

// The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
// Such bytes are in the table as false.
bool IsKeyChar(char c) {
    return KeyChars.IsKeyChar[static_cast<unsigned char>(c)];
}

// Never reset, so what one operation added is the difference between two readings taken on the
// same thread.
thread_local uint64_t NonFiniteNumbersRead = 0;
// Empty while no KV_RegistrySequencePacking is in force on the thread.
thread_local std::optional<int32_t> MostSequenceItemsAsObjects;
// Head of the thread's list of live watches, linked from inner to outer through Outer.
thread_local KV_LongSequenceWatch *InnermostLongSequenceWatch = nullptr;

KV_Set<KV_String> &BadKeysFoundSet() {
    static KV_Set<KV_String> set;
    return set;
}

// The item classes that only reading makes: each converts itself into the wider current class.
void UpdateInt16(KV_RegistryFolder *folder, const KV_String &key) {
    // The get reads the 16-bit item through its legacy class, and the set then replaces that item
    // under the same key. The argument is evaluated first, so the value outlives the item: an
    // int16 of -7 becomes a KV_RegInt32 of -7.
    KV_SetInt32(folder, key, KV_GetInt32(folder, key, 0));
}
void UpdateUInt16(KV_RegistryFolder *folder, const KV_String &key) {
    KV_SetUInt32(folder, key, KV_GetUInt32(folder, key, 0));
}
void UpdateFloat(KV_RegistryFolder *folder, const KV_String &key) {
    // Widening to double is exact, so a stored float 0.1 becomes 0.10000000149..., the value it
    // had all along.
    KV_SetDouble(folder, key, KV_GetDouble(folder, key, 0.0));
}
using KV_RegInt16 = KV_LegacyRegValueItem<int16_t, 11, &UpdateInt16>;
using KV_RegUInt16 = KV_LegacyRegValueItem<uint16_t, 16, &UpdateUInt16>;
using KV_RegFloat = KV_LegacyRegValueItem<float, 5, &UpdateFloat>;

template <class T> KV_RegistryItem *Create() {
    return new T;
}

// Runs during static initialization, through the object declared with the struct. Several classes
// answer to two IDs: 3 and 8 both make a KV_RegInt32, 6 and 21 a KV_RegDouble, 17 and 38 a
// KV_RegUInt32. Removing one of a pair would leave items stored under that ID without a factory.
struct RegisterCoreClasses {
    RegisterCoreClasses() {
        KV_Registry_RegisterClassID(2, &KV_BinaryDataRegistryItem::CreateInstance);
        KV_Registry_RegisterClassID(3, &Create<KV_RegInt32>);
        KV_Registry_RegisterClassID(4, &Create<KV_RegBool>);
        KV_Registry_RegisterClassID(5, &KV_RegFloat::CreateInstance);
        KV_Registry_RegisterClassID(6, &Create<KV_RegDouble>);
        KV_Registry_RegisterClassID(7, &Create<KV_RegString>);
        KV_Registry_RegisterClassID(8, &Create<KV_RegInt32>);
        KV_Registry_RegisterClassID(11, &KV_RegInt16::CreateInstance);
        KV_Registry_RegisterClassID(16, &KV_RegUInt16::CreateInstance);
        KV_Registry_RegisterClassID(17, &Create<KV_RegUInt32>);
        KV_Registry_RegisterClassID(21, &Create<KV_RegDouble>);
        KV_Registry_RegisterClassID(38, &Create<KV_RegUInt32>);
        KV_Registry_RegisterClassID(44, &Create<KV_RegInt64>);
        KV_Registry_RegisterClassID(45, &Create<KV_RegUInt64>);
        KV_Registry_RegisterClassID(1000, &KV_RegistryItemSequence::CreateInstance);
        KV_Registry_RegisterClassID(311415863, &KV_RegistryFolder::CreateInstance);
    }
} RegisterCoreClassesInstance;

// The identifier once stored as a single registry item; folders convert it to a string item.
void UpdateUID(KV_RegistryFolder *folder, const KV_String &key) {
    KV_SetUID(folder, key, KV_GetUID(folder, key, KV_UID()));
}
using KV_RegUID = KV_LegacyRegValueItem<KV_UID, 43, &UpdateUID>;

struct RegisterUIDClasses {
    RegisterUIDClasses() { KV_Registry_RegisterClassID(KV_RegUID::ClassId, &KV_RegUID::CreateInstance); }
} RegisterUIDClassesInstance;

// The bytes of a binary data item, read in place from index 0 to its length.
class StringSourceReference : public KV_MemoryBlockStreamSourceReference {
public:
    // Takes the string's character pointer and keeps no hold on the string itself, so the string
    // has to stay alive and unchanged for as long as the source is read.
    explicit StringSourceReference(const KV_String &data)
        : KV_MemoryBlockStreamSourceReference(
              {SourceFile, "(Index + NumBytes) <= Length", "0 <= Index and Index <= Length"}),
          Bytes(data.GetCharPtr()), Length(data.GetLength()) {}

protected:
    const char *Data() const override { return Bytes; }
    int32_t DataLength() const override { return Length; }

private:
    const char *Bytes;
    int32_t Length;
};

// The item as the kind asked for, or null. Nearly every item asked for is of exactly that class,
// which a comparison of type ids answers at once; a subclass takes the full cast.
template <class T, class Item> T *ItemAs(Item *item) {
    // Needed before typeid, which throws std::bad_typeid for a dereferenced null pointer.
    if (item == nullptr)
        return nullptr;
    if (typeid(*item) == typeid(T))
        return static_cast<T *>(item);
    return dynamic_cast<T *>(item);
}

// Read-only lookups hand these out for missing entries; they are never changed.
const KV_RegistryFolder &DummyEmptyFolder() {
    // Built on first use and kept until the program ends, so callers may hold the address that the
    // look-ups return.
    static const KV_RegistryFolder folder;
    return folder;
}
const KV_RegistryItemSequence &DummyEmptySequence() {
    static const KV_RegistryItemSequence sequence;
    return sequence;
}
const KV_BinaryDataRegistryItem &DummyBinaryDataRegistryItem() {
    static const KV_BinaryDataRegistryItem item;
    return item;
}

} // namespace

void KV_NoteNonFiniteNumberRead() {
    ++NonFiniteNumbersRead;
}

uint64_t KV_NonFiniteNumbersReadOnThisThread() {
    return NonFiniteNumbersRead;
}

// Scopes nest and must end in reverse order on the thread that began them. With 100 outside and 0
// inside, the inner scope sees 0, and its destructor brings 100 back.
KV_RegistrySequencePacking::KV_RegistrySequencePacking(int32_t mostItemsAsObjects)
    : Previous(MostSequenceItemsAsObjects) {
    MostSequenceItemsAsObjects = mostItemsAsObjects;
}

KV_RegistrySequencePacking::~KV_RegistrySequencePacking() {
    MostSequenceItemsAsObjects = Previous;
}

std::optional<int32_t> KV_RegistrySequencePacking::MostItemsAsObjects() {
    return MostSequenceItemsAsObjects;
}

// Pushes this watch onto the thread's list. Watches have to be destroyed in reverse order, because
// each destructor simply makes its own Outer the new head.
KV_LongSequenceWatch::KV_LongSequenceWatch(int32_t most) : Most(most), Outer(InnermostLongSequenceWatch) {
    InnermostLongSequenceWatch = this;
}

KV_LongSequenceWatch::~KV_LongSequenceWatch() {
    InnermostLongSequenceWatch = Outer;
}

// Walks the whole tree below the item, but does nothing when no watch is alive. For a folder
// holding a sequence of 5 items, one of them a sequence of 20, a watch with Most 10 counts 1.
void KV_LongSequenceWatch::NoteSequencesIn(const KV_RegistryItem &item) {
    if (!InnermostLongSequenceWatch)
        return;
    if (const auto *folder = dynamic_cast<const KV_RegistryFolder *>(&item)) {
        for (auto it = folder->GetKeyItemPairs(); it.IsValid(); it.Increment())
            if (const KV_RegistryItem *below = it.Value().Value.Get())
                NoteSequencesIn(*below);
    } else if (const auto *sequence = dynamic_cast<const KV_RegistryItemSequence *>(&item)) {
        NoteSequenceRead(sequence->GetNumItems());
        for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence->PeekItem(i))
                NoteSequencesIn(*element);
    }
}

// Each live watch judges by its own limit, and a length equal to the limit does not count. With
// Most 10 outside and 100 inside, a sequence of 50 raises only the outer count.
void KV_LongSequenceWatch::NoteSequenceRead(int32_t items) {
    for (KV_LongSequenceWatch *watch = InnermostLongSequenceWatch; watch; watch = watch->Outer)
        if (items > watch->Most)
            ++watch->Count;
}

// A class whose IsLegacyDatatype returns true has to override this, since the default converts
// nothing and only asserts.
void KV_RegistryItem::UpdateLegacyFormat(KV_RegistryFolder *, const KV_String &) {
    KV_AssertFailed("false", SourceFile);
}

// The general way to copy: the item is written with its class ID and read back as a new object.
// Classes that can copy their contents directly override it.
KV_RegistryItem *KV_RegistryItem::Clone() const {
    KV_String bytes;
    {
        // The inner scope destroys the formatter before the bytes are read, so that nothing it may
        // still hold back is missing from the string.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        Write(f);
    }
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    return KV_Registry_ReadItemFromStream(p);
}

// --- keys ---

namespace {
// An empty key passes, because the loop finds no bad character. Callers that must refuse it test
// the length themselves.
bool IsNMToken(const KV_String &key) {
    const KeyCharTable &table = KeyChars;
    const auto *chars = reinterpret_cast<const unsigned char *>(key.GetCharPtr());
    const auto *const end = chars + key.GetLength();
    for (; chars != end; ++chars)
        if (!table.IsKeyChar[*chars])
            return false;
    return true;
}
} // namespace

// Drops the characters a key may not have and keeps the rest in order, so "Tile Size/X" becomes
// "TileSizeX". Different keys can become equal this way, and a key made only of such characters
// becomes empty.
KV_String KV_LegacyUpdateToNMToken(const KV_String &key) {
    // Nearly every key read is a token already: it is kept as it is, without a new string.
    if (IsNMToken(key))
        return key;
    KV_String repaired(key.GetLength());
    for (int32_t i = 0; i < key.GetLength(); ++i)
        if (IsKeyChar(key[i]))
            repaired += key[i];
    return repaired;
}

// The way to a checked key: an empty one trips the assertion, a valid one comes back as it is, and
// any other is repaired. The set of bad keys keeps the log to one line for each distinct key,
// however often it is used.
KV_String KV_LegacyUpdateToNMToken_CheckKey(const KV_String &key) {
    KV_AssertText(key.GetLength() > 0, "n > 0", SourceFile);
    if (IsNMToken(key))
        return key;
    if (BadKeysFoundSet().Add(key))
        KV_Log << "Bad RegistryFolder Key \"" << key << "\".  Is not a XML NMTOKEN." << nl;
    return KV_LegacyUpdateToNMToken(key);
}

// --- sequence ---

void KV_RegistryItemSequence::AddItem(KV_RegistryItem *item) {
    // Items holds only the items that are still objects; the packed ones come before them in the
    // sequence. With NumItems 5 and NumPacked 3 the new item goes to Items[2] and is the sixth of
    // the sequence. The sequence owns it from here on, as Clear deletes it.
    Items[NumItems - NumPacked] = item;
    ++NumItems;
}

void KV_RegistryItemSequence::Clear() {
    // The items of a long list read from a file lie wherever the pools had room: each is fetched
    // a few items ahead of its deletion, so that the fetches overlap instead of waiting in turn.
    constexpr int32_t Ahead = 8;
    const int32_t objects = NumItems - NumPacked;
    for (int32_t i = 0; i < objects; ++i) {
        if (i + Ahead < objects)
            __builtin_prefetch(Items[i + Ahead]);
        delete Items[i];
        // The array itself is not shortened here, so its slots must not keep pointers to deleted
        // items.
        Items[i] = nullptr;
    }
    NumItems = 0;
    NumPacked = 0;
    Packed = KV_String();
}

KV_RegistryItem *KV_RegistryItemSequence::GetItem(int32_t index) const {
    KV_AssertText(index >= 0 && index < NumItems, "Index >= 0 and Index < N", SourceFile);
    if (index < 0 || index >= NumItems)
        return nullptr;
    // After unpacking, a position in the sequence is also a position in Items. Without it, index 0
    // of a sequence with 3 packed items would give the fourth item.
    Unpack();
    KV_RegistryItem *item = Items.GetElements()[index];
    // The slot is null when ReleaseItem has taken its item.
    if (item)
        item->MarkConsulted();
    return item;
}

// The caller owns the item returned. Its slot stays behind as null and NumItems does not change,
// so the other items keep their indexes.
KV_RegistryItem *KV_RegistryItemSequence::ReleaseItem(int32_t index) {
    KV_RegistryItem *item = GetItem(index);
    if (item)
        Items[index] = nullptr;
    return item;
}

// Turns the remaining objects into bytes behind those already packed, deleting each one as soon as
// it is written. Pointers obtained earlier from GetItem are invalid afterwards.
void KV_RegistryItemSequence::Pack() {
    if (NumItems == NumPacked)
        return;
    KV_BinaryStreamFormatter packed(KV_CreateStringStreamSink(Packed));
    const int32_t objects = NumItems - NumPacked;
    // AppendPacked requires that no objects are left and counts each item itself. For 5 items of
    // which 2 are packed, NumItems falls to 2 here and climbs back to 5 together with NumPacked.
    NumItems = NumPacked;
    for (int32_t i = 0; i < objects; ++i) {
        // The local pointer becomes the only owner before the slot is cleared, and deletes the
        // item at the end of each round.
        const KV_UniquePtr<KV_RegistryItem> item(Items[i]);
        Items[i] = nullptr;
        AppendPacked(*item, packed);
    }
}

// Allowed only while the sequence holds no objects: packed items come first, so this one would
// otherwise land ahead of them. The item is only written, and its ownership does not change.
void KV_RegistryItemSequence::AppendPacked(const KV_RegistryItem &item, KV_BinaryStreamFormatter &packed) {
    KV_Assert(NumItems == NumPacked, SourceFile);
    item.Write(packed);
    ++NumPacked;
    ++NumItems;
}

void KV_RegistryItemSequence::Write(KV_BinaryStreamFormatter &f) const {
    MarkConsulted();
    f.PutInt32(ClassId);
    // Counts packed items and objects together. Writing the packed bytes first and the objects
    // after them keeps the order of the sequence.
    f.PutInt32(NumItems);
    // The packed items are their own binary form already.
    f.PutLiteralText(Packed);
    for (int32_t i = 0; i < NumItems - NumPacked; ++i)
        Items.GetElements()[i]->Write(f);
}

KV_RegistryItem *KV_RegistryItemSequence::Clone() const {
    MarkConsulted();
    auto *copy = new KV_RegistryItemSequence;
    copy->Packed = Packed;
    copy->NumPacked = NumPacked;
    // AddItem derives its slot from NumItems - NumPacked, so both have to be equal before the
    // first object is added. Packed items are copied as bytes, without making objects of them.
    copy->NumItems = NumPacked;
    for (int32_t i = 0; i < NumItems - NumPacked; ++i)
        copy->AddItem(Items.GetElements()[i]->Clone());
    return copy;
}

void KV_RegistryItemSequence::Hash(KV_Hasher &h) const {
    // The count keeps different nestings apart: without it, a sequence holding [1, 2] and one
    // holding [1] and then 2 would feed the hasher the same values.
    h << ClassId << NumItems;
    ForEachItem([&h](const KV_RegistryItem &item) { item.Hash(h); });
}

// --- binary data ---

KV_BinaryStreamFormatter KV_BinaryDataRegistryItem::OpenForWriting() {
    // Earlier contents are dropped at once, even if nothing is written afterwards. The formatter
    // writes into this item's own string, so the item has to outlive it.
    Data = KV_String();
    return KV_BinaryStreamFormatter(KV_CreateStringStreamSink(Data));
}

KV_BinaryStreamParser KV_BinaryDataRegistryItem::OpenForReading() const {
    // The parser reads this item's bytes in place: the item must neither be destroyed nor opened
    // for writing while the parser is in use.
    return KV_BinaryStreamParser(KV_SeekableStreamSource(new StringSourceReference(Data)));
}

void KV_BinaryDataRegistryItem::Write(KV_BinaryStreamFormatter &f) const {
    MarkConsulted();
    f.PutInt32(ClassId);
    f.PutString(Data);
}

void KV_BinaryDataRegistryItem::Read(KV_BinaryStreamParser &p) {
    // The class ID that Write puts in front is not read here, as it has been used up in choosing
    // this class.
    Data = p.GetString();
}

KV_RegistryItem *KV_BinaryDataRegistryItem::Clone() const {
    MarkConsulted();
    auto *copy = new KV_BinaryDataRegistryItem;
    copy->Data = Data;
    return copy;
}

void KV_BinaryDataRegistryItem::Hash(KV_Hasher &h) const {
    h << ClassId << Data;
}

// --- folder ---

KV_RegistryFolder::KV_RegistryFolder(const KV_RegistryFolder &other) : KV_RegistryItem() {
    *this = other;
}

KV_RegistryFolder &KV_RegistryFolder::operator=(const KV_RegistryFolder &other) {
    if (this == &other)
        return *this;
    // The other folder may lie inside this one: its items are copied before this one is emptied.
    std::vector<std::pair<KV_String, KV_UniquePtr<KV_RegistryItem>>> copies;
    copies.reserve(size_t(other.GetNumItems()));
    for (auto pairs = other.ItemMap.GetIterator(); pairs.IsValid(); pairs.Increment())
        copies.emplace_back(pairs.Value().Key, KV_UniquePtr<KV_RegistryItem>(pairs.Value().Value->Clone()));
    // Comes after the last copy, so an exception thrown while cloning leaves this folder as it
    // was.
    DeleteAll();
    for (auto &entry : copies)
        ItemMap.AddNew(entry.first, std::move(entry.second));
    return *this;
}

// The entries go in as reading the other folder's binary form adds them, one by one in the order
// its writer lists them, so the copy lists its keys as that copy would.
void KV_RegistryFolder::CloneEntriesOf(const KV_RegistryFolder &other) {
    // Meant for a folder that is still empty, as in Clone: AddNew expects keys that are not held
    // yet, and those of one folder are distinct.
    for (auto pairs = other.ItemMap.GetIterator(); pairs.IsValid(); pairs.Increment())
        ItemMap.AddNew(pairs.Value().Key, KV_UniquePtr<KV_RegistryItem>(pairs.Value().Value->Clone()));
}

KV_RegistryItem *KV_RegistryFolder::Clone() const {
    MarkConsulted();
    auto *copy = new KV_RegistryFolder;
    copy->CloneEntriesOf(*this);
    return copy;
}

// Expects a key in its checked form, since it neither reports nor repairs. Every hit is marked as
// consulted, even through a const folder, and null stands for a missing entry.
KV_RegistryItem *KV_RegistryFolder::Lookup(const KV_String &checkedKey) const {
    KV_UniquePtr<KV_RegistryItem> *found = ItemMap.GetPointerToValue(checkedKey);
    if (!found || !found->Get())
        return nullptr;
    found->Get()->MarkConsulted();
    return found->Get();
}

namespace {
// A key that needs neither the report nor the repair is looked up as it is, without a copy.
bool IsCheckedKey(const KV_String &key) {
    // The length has to be tested as well, because IsNMToken accepts an empty key.
    return key.GetLength() > 0 && IsNMToken(key);
}

// Every key a folder holds went through the check, so a key found as it is needed none: the
// characters are checked only when the plain look-up finds nothing.
template <class LookupFunction> KV_RegistryItem *FindByKey(const KV_String &key, LookupFunction lookup) {
    if (key.GetLength() > 0) {
        if (KV_RegistryItem *found = lookup(key))
            return found;
        // A valid key that was not found is simply absent, and repairing it would change nothing.
        if (IsNMToken(key))
            return nullptr;
    }
    // Only empty or malformed keys get here. "Tile Size" is logged the first time and then looked
    // up as "TileSize", the form under which it would have been stored.
    return lookup(KV_LegacyUpdateToNMToken_CheckKey(key));
}
} // namespace

bool KV_RegistryFolder::DoesExist(KV_String key) const {
    // Asking counts as consulting, since FindItem goes through Lookup.
    return FindItem(key) != nullptr;
}

KV_RegistryItem *KV_RegistryFolder::FindItem(KV_String key) {
    return FindByKey(key, [this](const KV_String &checked) { return Lookup(checked); });
}

const KV_RegistryItem *KV_RegistryFolder::FindItem(KV_String key) const {
    return FindByKey(key, [this](const KV_String &checked) { return Lookup(checked); });
}

bool KV_RegistryFolder::IsFolder(KV_String key) const {
    return ItemAs<const KV_RegistryFolder>(FindItem(key)) != nullptr;
}

// Never returns null: a missing key or an item of another kind gives the shared empty folder. The
// non-const overload creates a folder in the same case.
const KV_RegistryFolder *KV_RegistryFolder::GetFolder(KV_String key) const {
    const KV_RegistryFolder *folder = GetFolderIfExists(key);
    return folder ? folder : &DummyEmptyFolder();
}

// A writer's keys are new to the folder nearly always: the item is added with the key hashed and
// looked up once, and only a key held already is looked up again.
void KV_RegistryFolder::ReplaceItem(const KV_String &key, KV_RegistryItem *item) {
    const KV_String checked = IsCheckedKey(key) ? key : KV_LegacyUpdateToNMToken_CheckKey(key);
    KV_UniquePtr<KV_RegistryItem> owned(item);
    // When the key is held already, the map leaves the item in owned, so the next line can still
    // hand it over. Reset then destroys the old item, and pointers to it become invalid.
    if (ItemMap.AddNewIfAbsent(checked, std::move(owned)))
        return;
    ItemMap.GetPointerToValue(checked)->Reset(owned.Release());
}

// Returns the item under the key if it is of kind T; otherwise puts an empty T there. Asking for a
// folder where an int32 is stored therefore destroys the int32 and its value.
template <class T> T *KV_RegistryFolder::GetOrReplace(KV_String key) {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    if (T *existing = ItemAs<T>(Lookup(checked)))
        return existing;
    T *fresh = new T;
    ReplaceItem(checked, fresh);
    return fresh;
}

KV_RegistryFolder *KV_RegistryFolder::GetFolder(KV_String key) {
    return GetOrReplace<KV_RegistryFolder>(key);
}

KV_RegistryFolder *KV_RegistryFolder::GetFolderIfExists(KV_String key) {
    return ItemAs<KV_RegistryFolder>(FindItem(key));
}

const KV_RegistryFolder *KV_RegistryFolder::GetFolderIfExists(KV_String key) const {
    return ItemAs<const KV_RegistryFolder>(FindItem(key));
}

KV_RegistryFolder *KV_RegistryFolder::GetExistingFolder(KV_String key) {
    return const_cast<KV_RegistryFolder *>(
        static_cast<const KV_RegistryFolder *>(this)->GetExistingFolder(key));
}

const KV_RegistryFolder *KV_RegistryFolder::GetExistingFolder(KV_String key) const {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    const KV_RegistryItem *item = Lookup(checked);
    KV_AssertText(item, "DoesExist (Key)", SourceFile);
    const auto *RF = dynamic_cast<const KV_RegistryFolder *>(item);
    // A missing item has tripped the assertion above already; this one is for an item that exists
    // but is no folder. Where assertions return, both cases give the empty folder.
    if (item)
        KV_Assert(RF, SourceFile);
    return RF ? RF : &DummyEmptyFolder();
}

KV_RegistryFolder *KV_RegistryFolder::AddFolder(KV_String key) {
    auto *folder = new KV_RegistryFolder;
    AddNewItem(key, folder);
    return folder;
}

KV_RegistryItemSequence *KV_RegistryFolder::AddSequence(KV_String key) {
    auto *sequence = new KV_RegistryItemSequence;
    AddNewItem(key, sequence);
    return sequence;
}

const KV_RegistryItemSequence *KV_RegistryFolder::GetSequenceIfExists(KV_String key) const {
    return ItemAs<const KV_RegistryItemSequence>(FindItem(key));
}

const KV_RegistryItemSequence *KV_RegistryFolder::GetSequence(KV_String key) const {
    const KV_RegistryItemSequence *sequence = GetSequenceIfExists(key);
    return sequence ? sequence : &DummyEmptySequence();
}

KV_RegistryItemSequence *KV_RegistryFolder::GetSequence(KV_String key) {
    return GetOrReplace<KV_RegistryItemSequence>(key);
}

KV_BinaryStreamFormatter KV_RegistryFolder::OpenBinaryDataForWriting(KV_String key) {
    // Data already stored under the key is discarded, because OpenForWriting starts from an empty
    // string.
    return GetOrReplace<KV_BinaryDataRegistryItem>(key)->OpenForWriting();
}

KV_BinaryStreamParser KV_RegistryFolder::OpenBinaryDataForReading(KV_String key) const {
    const auto *item = dynamic_cast<const KV_BinaryDataRegistryItem *>(FindItem(key));
    return (item ? item : &DummyBinaryDataRegistryItem())->OpenForReading();
}

void KV_RegistryFolder::AddNewItem(KV_String key, KV_RegistryItem *item) {
    if (!AddNewItemIfAbsent(key, item)) {
        // The map's own assertion; the item handed in is not lost but destroyed.
        KV_AssertFailed("not FindMatchingLink (Table [TableIndex], Key)", "lib/KV_Map");
        delete item;
    }
}

// Takes ownership only when it returns true. On false the item still belongs to the caller, which
// is why AddNewItem and SetValue delete it themselves.
bool KV_RegistryFolder::AddNewItemIfAbsent(KV_String key, KV_RegistryItem *item) {
    if (IsCheckedKey(key))
        return AddNewItemIfAbsentWithCheckedKey(key, item);
    return AddNewItemIfAbsentWithCheckedKey(KV_LegacyUpdateToNMToken_CheckKey(key), item);
}

bool KV_RegistryFolder::AddNewItemIfAbsentWithCheckedKey(const KV_String &checkedKey, KV_RegistryItem *item) {
    KV_UniquePtr<KV_RegistryItem> owned(item);
    if (ItemMap.AddNewIfAbsent(checkedKey, std::move(owned)))
        return true;
    // Without this, the local owner would delete an item that the caller still owns.
    owned.Release();
    return false;
}

bool KV_IsCheckedRegistryKey(const KV_String &key) {
    return IsCheckedKey(key);
}

void KV_RegistryFolder::AssumeOwnership(KV_String key, KV_RegistryItem *item) {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    KV_AssertText(Lookup(checked) == nullptr, "not DoesExist (Key)", SourceFile);
    AddNewItem(checked, item);
}

KV_RegistryItem *KV_RegistryFolder::ReleaseOwnership(KV_String key) {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    KV_UniquePtr<KV_RegistryItem> *found = ItemMap.GetPointerToValue(checked);
    KV_AssertText(found, "DoesExist (Key)", SourceFile);
    if (!found)
        return nullptr;
    // Taking the pointer out first leaves an empty slot, so removing the entry cannot destroy the
    // item about to be returned.
    KV_RegistryItem *item = found->Release();
    ItemMap.RemoveExisting(checked);
    return item;
}

KV_RegistryFolder *KV_RegistryFolder::ReleaseFolderOwnership(KV_String key) {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    KV_AssertText(dynamic_cast<KV_RegistryFolder *>(Lookup(checked)), "IsFolder (Key)", SourceFile);
    // The kind is tested before anything is released, so an item that is no folder stays where it
    // is instead of being taken out and lost.
    if (!dynamic_cast<KV_RegistryFolder *>(Lookup(checked)))
        return nullptr;
    auto *Result = dynamic_cast<KV_RegistryFolder *>(ReleaseOwnership(checked));
    KV_Assert(Result, SourceFile);
    return Result;
}

void KV_RegistryFolder::Delete(KV_String key) {
    const KV_String checked = KV_LegacyUpdateToNMToken_CheckKey(key);
    KV_AssertText(Lookup(checked), "DoesExist (Key)", SourceFile);
    if (Lookup(checked))
        ItemMap.RemoveExisting(checked);
}

KV_ReadOnlyIterator<KV_String> KV_RegistryFolder::GetKeys() const {
    // A snapshot, so that the folder may change while the keys are walked.
    struct SnapshotReference : KV_ReadOnlyIteratorReference<KV_String> {
        KV_Vector<KV_String> Keys;
        int32_t Index = 0;
        bool Increment() override {
            // The index stops at the number of keys, so further increments past the end change
            // nothing and keep returning false.
            if (Index < Keys.GetNumElements())
                ++Index;
            return IsValid();
        }
        bool IsValid() const override { return Index < Keys.GetNumElements(); }
        void Reset() override { Index = 0; }
        KV_String &Value() override {
            KV_Assert(IsValid(), SourceFile);
            // Past the end, and where assertions return, the caller gets the container's dummy
            // element rather than a reference outside the array.
            return IsValid() ? Keys.GetElements()[Index] : KV_ContainerDummyElement<KV_String>();
        }
        SnapshotReference *Clone() const override { return new SnapshotReference(*this); }
    };
    auto *reference = new SnapshotReference;
    for (auto keys = ItemMap.GetKeyIterator(); keys.IsValid(); keys.Increment())
        reference->Keys.Append(keys.Value());
    return KV_ReadOnlyIterator<KV_String>(reference);
}

void KV_RegistryFolder::Write(KV_BinaryStreamFormatter &f) const {
    MarkConsulted();
    f.PutInt32(ClassId);
    // The count tells a reader how many key and item pairs follow, as nothing marks the end of a
    // folder. Sub-folders write themselves in the same form inside their pair.
    f.PutInt32(ItemMap.GetNumElements());
    for (auto pairs = ItemMap.GetIterator(); pairs.IsValid(); pairs.Increment()) {
        f.PutString(pairs.Value().Key);
        pairs.Value().Value->Write(f);
    }
}

void KV_RegistryFolder::Hash(KV_Hasher &h) const {
    h << ClassId;
    // Entries are fed in the map's iteration order, so the checksum depends on that order as well
    // as on the contents.
    for (auto pairs = ItemMap.GetIterator(); pairs.IsValid(); pairs.Increment()) {
        h << pairs.Value().Key;
        pairs.Value().Value->Hash(h);
    }
}

KV_UID KV_RegistryFolder::GetChecksum() const {
    KV_Hasher h;
    Hash(h);
    return h.GetHash();
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_RegistryFolder &folder) {
    folder.Hash(h);
    return h;
}

// --- typed helpers ---

namespace {

// A writer's keys are new to the folder nearly always: the item is made first and added with the
// key checked and hashed once. A key held already (or an empty key, which the check refuses) takes
// the way of a key looked up first.
template <class Item, class T>
void SetValue(KV_RegistryFolder *folder, const KV_String &key, const T &value) {
    if (!key.IsEmpty()) {
        auto *fresh = new Item(value);
        if (folder->AddNewItemIfAbsent(key, fresh))
            return;
        // The key was taken, and a refused item remains the caller's to delete.
        delete fresh;
    }
    if (auto *existing = ItemAs<Item>(folder->FindItem(key))) {
        // An item of the same class stays in place and only its value changes, so pointers to it
        // remain valid.
        existing->Value = value;
        return;
    }
    // Reached for an item of another class, or for a key with no item to update. KV_SetInt32 on a
    // key holding a string destroys the string item and stores a KV_RegInt32.
    folder->ReplaceItem(key, new Item(value));
}

template <class Item, class Legacy, class T>
T GetValue(const KV_RegistryFolder *folder, const KV_String &key, const T &defaultValue) {
    const KV_RegistryItem *item = folder->FindItem(key);
    if (const auto *exact = ItemAs<const Item>(item))
        return exact->Value;
    // void stands for a type without an older class. The branch has to be discarded at compile
    // time, because void has no Value to read.
    if constexpr (!std::is_same_v<Legacy, void>) {
        if (const auto *legacy = dynamic_cast<const Legacy *>(item))
            return static_cast<T>(legacy->Value);
    }
    // No conversion is tried between the current classes: asking for an int64 where an int32 is
    // stored gives the default.
    return defaultValue;
}

} // namespace

void KV_SetInt32(KV_RegistryFolder *folder, const KV_String &key, int32_t value) {
    SetValue<KV_RegInt32>(folder, key, value);
}
int32_t KV_GetInt32(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue) {
    return GetValue<KV_RegInt32, KV_RegInt16>(folder, key, defaultValue);
}
void KV_SetUInt32(KV_RegistryFolder *folder, const KV_String &key, uint32_t value) {
    SetValue<KV_RegUInt32>(folder, key, value);
}
uint32_t KV_GetUInt32(const KV_RegistryFolder *folder, const KV_String &key, uint32_t defaultValue) {
    return GetValue<KV_RegUInt32, KV_RegUInt16>(folder, key, defaultValue);
}
void KV_SetInt64(KV_RegistryFolder *folder, const KV_String &key, int64_t value) {
    SetValue<KV_RegInt64>(folder, key, value);
}
int64_t KV_GetInt64(const KV_RegistryFolder *folder, const KV_String &key, int64_t defaultValue) {
    return GetValue<KV_RegInt64, void>(folder, key, defaultValue);
}
void KV_SetUInt64(KV_RegistryFolder *folder, const KV_String &key, uint64_t value) {
    SetValue<KV_RegUInt64>(folder, key, value);
}
uint64_t KV_GetUInt64(const KV_RegistryFolder *folder, const KV_String &key, uint64_t defaultValue) {
    return GetValue<KV_RegUInt64, void>(folder, key, defaultValue);
}
void KV_SetDouble(KV_RegistryFolder *folder, const KV_String &key, double value) {
    SetValue<KV_RegDouble>(folder, key, value);
}
double KV_GetDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue) {
    return GetValue<KV_RegDouble, KV_RegFloat>(folder, key, defaultValue);
}
void KV_SetBool(KV_RegistryFolder *folder, const KV_String &key, bool value) {
    SetValue<KV_RegBool>(folder, key, value);
}
bool KV_GetBool(const KV_RegistryFolder *folder, const KV_String &key, bool defaultValue) {
    return GetValue<KV_RegBool, void>(folder, key, defaultValue);
}
void KV_SetString(KV_RegistryFolder *folder, const KV_String &key, const KV_String &value) {
    SetValue<KV_RegString>(folder, key, value);
}
KV_String KV_GetString(const KV_RegistryFolder *folder, const KV_String &key, const KV_String &defaultValue) {
    return GetValue<KV_RegString, void>(folder, key, defaultValue);
}

void KV_SetUID(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &uid) {
    // Stored as a plain string item, so KV_GetString on the same key returns the identifier's
    // text.
    KV_SetString(folder, key, uid.GetTextRepresentation());
}

KV_UID KV_GetUID(const KV_RegistryFolder *folder, const KV_String &key, const KV_UID &defaultUID) {
    const KV_RegistryItem *item = folder->FindItem(key);
    if (item == nullptr)
        return defaultUID;
    // Nearly every identifier is stored as a string item of exactly that class, which a comparison
    // of type ids tells at once; the item is looked up once and its text read in place.
    const auto *text = typeid(*item) == typeid(KV_RegString) ? static_cast<const KV_RegString *>(item)
                                                             : dynamic_cast<const KV_RegString *>(item);
    if (text)
        return KV_UID::ParseTextRepresentation(text->Value, &defaultUID);
    // Reached only for an item that is no string. An identifier still held in its old single-item
    // form can thus be read before its folder has converted it.
    if (const auto *legacy = dynamic_cast<const KV_RegUID *>(item))
        return legacy->Value;
    return defaultUID;
}

void KV_SetNamedUID(KV_RegistryFolder *folder, const KV_String &key, const KV_NamedUID &named) {
    // Reuses a sub-folder already under the key and replaces an item of any other kind, since the
    // two parts are stored as its entries.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", named.Name);
    KV_SetUID(sub, "UID", named.UID);
}

KV_NamedUID KV_GetNamedUID(const KV_RegistryFolder *folder, const KV_String &key,
                           const KV_NamedUID &defaultNamed) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (sub == nullptr)
        return defaultNamed;
    // The defaults apply to each part separately: a folder holding only "Name" gives the stored
    // name together with the default UID.
    return KV_NamedUID(KV_GetString(sub, "Name", defaultNamed.Name), KV_GetUID(sub, "UID", defaultNamed.UID));
}

const char *KV_RegistryItemKindWord(KV_RegistryItemKind kind) {
    switch (kind) {
    case KV_RegistryItemKind::Folder:
        return "folder";
    case KV_RegistryItemKind::Sequence:
        return "sequence";
    // Value items of every kind share this word. The results are string literals, so the caller
    // has nothing to free.
    default:
        return "key";
    }
}
