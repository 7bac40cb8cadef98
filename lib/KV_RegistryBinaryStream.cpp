#include "KV_RegistryBinaryStream.h"

#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Map.h"
#include "KV_Registry.h"
#include "KV_RegistryNumbers.h"
#include "KV_SeekableStreamSink.h"
#include "KV_SharedStrings.h"
#include "KV_StringStreamSource.h"

#include <optional>
#include <utility>

namespace {

KV_Map<int32_t, KV_RegistryItemCreationFunction> *&ClassTable() {
    static KV_Map<int32_t, KV_RegistryItemCreationFunction> *table = nullptr;
    return table;
}

struct ClassTableDestroyer {
    ~ClassTableDestroyer() {
        delete ClassTable();
        ClassTable() = nullptr;
    }
};

[[noreturn]] void ThrowStreamError(const KV_String &detail) {
    KV_Exception e("Error reading binary stream",
                   "An error occurred while reading a registry folder from a binary stream.");
    e.AppendToDescription(detail);
    throw e;
}

// Folders and sequences being read, outermost first; a damaged stream cannot nest without bound.
int32_t ReadNestingDepth = 0;

class NestingScope {
public:
    NestingScope() {
        if (ReadNestingDepth >= KV_RegistryStreamMaximumNesting)
            ThrowStreamError(KV_Format("Folders and sequences nest more than {$1} levels deep.",
                                       KV_RegistryStreamMaximumNesting));
        ++ReadNestingDepth;
    }
    NestingScope(const NestingScope &) = delete;
    NestingScope &operator=(const NestingScope &) = delete;
    ~NestingScope() { --ReadNestingDepth; }
};

// The keys of the folders being read, shared through one table for the outermost folder's read: a
// stream repeats the same few keys in every folder of a kind.
thread_local KV_SharedStrings *ReadKeys = nullptr;

class SharedKeysScope {
public:
    SharedKeysScope() {
        if (ReadKeys == nullptr)
            ReadKeys = Owned = new KV_SharedStrings;
    }
    SharedKeysScope(const SharedKeysScope &) = delete;
    SharedKeysScope &operator=(const SharedKeysScope &) = delete;
    ~SharedKeysScope() {
        if (Owned == nullptr)
            return;
        ReadKeys = nullptr;
        delete Owned;
    }

private:
    KV_SharedStrings *Owned = nullptr;
};

} // namespace

void KV_Registry_RegisterClassID(int32_t classID, KV_RegistryItemCreationFunction create) {
    static ClassTableDestroyer destroyer;
    if (ClassTable() == nullptr)
        ClassTable() = new KV_Map<int32_t, KV_RegistryItemCreationFunction>;
    ClassTable()->AddNew(classID, create);
}

KV_RegistryItem *KV_Registry_ReadItemFromStream(KV_BinaryStreamParser &p) {
    const int32_t classID = p.GetInt32();
    KV_RegistryItemCreationFunction ItemCreationFunction = nullptr;
    if (ClassTable() != nullptr)
        ClassTable()->GetValue(classID, ItemCreationFunction);
    if (ItemCreationFunction == nullptr) {
        // An id that no class registered comes from a damaged stream (or one of a program that
        // knows more classes); nothing after it can be parsed.
        KV_Log << "ClassID = " << classID << nl;
        ThrowStreamError(KV_Format("The stream holds the unknown class id {$1}.", classID));
    }
    KV_UniquePtr<KV_RegistryItem> item(ItemCreationFunction());
    item->Read(p);
    return item.Release();
}

void KV_SaveRegistryFolderToBinaryStream(KV_BinaryStreamFormatter &f, const KV_RegistryFolder &folder) {
    folder.Write(f);
}

void KV_LoadRegistryFolderFromBinaryStream(KV_BinaryStreamParser &p, KV_RegistryFolder &folder) {
    if (p.GetInt32() != KV_RegistryFolder::ClassId)
        throw KV_Exception("Error reading binary stream",
                           "An error occurred while reading a registry folder from a binary stream.");
    folder.Read(p);
}

void KV_RegistryFolder::Read(KV_BinaryStreamParser &p) {
    NestingScope nesting;
    const SharedKeysScope keys;
    DeleteAll();
    try {
        ReadEntries(p);
    } catch (...) {
        // A stream that fails part way leaves no half-read folder behind.
        DeleteAll();
        throw;
    }
}

void KV_RegistryFolder::ReadEntries(KV_BinaryStreamParser &p) {
    const int32_t n = p.GetInt32();
    for (int32_t i = 0; i < n; ++i) {
        const KV_String NewItemKey = KV_LegacyUpdateToNMToken(p.GetSharedString(*ReadKeys));
        if (NewItemKey.IsEmpty())
            ThrowStreamError("The stream holds an empty key.");
        KV_UniquePtr<KV_RegistryItem> item(KV_Registry_ReadItemFromStream(p));
        KV_RegistryItem *added = item.Get();
        // One hash of the key both finds a repeated key and adds a new one.
        if (!ItemMap.AddNewIfAbsent(NewItemKey, std::move(item)))
            ThrowStreamError(KV_Format("The stream holds the key \"{$1}\" twice in one folder.", NewItemKey));
        if (added->IsLegacyDatatype()) {
            added->UpdateLegacyFormat(this, NewItemKey);
            const KV_RegistryItem *now = Lookup(NewItemKey);
            if (now != nullptr && now->IsLegacyDatatype())
                ThrowStreamError(
                    KV_Format("The stream holds the item \"{$1}\" in a legacy form that cannot be updated.",
                              NewItemKey));
            // The item in today's form may hold doubles that no reading of a double counted (an
            // older rectangle, scale or time becomes a folder of them).
            if (now != nullptr && KV_FindNonFiniteNumber(*now))
                KV_NoteNonFiniteNumberRead();
            // So may it hold sequences that no reading of a sequence counted.
            if (now != nullptr)
                KV_LongSequenceWatch::NoteSequencesIn(*now);
        }
    }
}

void KV_RegistryItemSequence::Read(KV_BinaryStreamParser &p) {
    NestingScope nesting;
    Clear();
    const int32_t n = p.GetInt32();
    const std::optional<int32_t> most = KV_RegistrySequencePacking::MostItemsAsObjects();
    const bool pack = most && n > *most;
    try {
        std::optional<KV_BinaryStreamFormatter> packed;
        if (pack)
            packed.emplace(KV_CreateStringStreamSink(Packed));
        for (int32_t i = 0; i < n; ++i) {
            KV_UniquePtr<KV_RegistryItem> item(KV_Registry_ReadItemFromStream(p));
            // Legacy items are only updated in folders, under their key; a sequence never holds one.
            if (item->IsLegacyDatatype())
                ThrowStreamError(
                    KV_Format("The stream holds a legacy item at position {$1} of a sequence.", i));
            if (packed)
                AppendPacked(*item, *packed);
            else
                AddItem(item.Release());
        }
    } catch (...) {
        Clear();
        throw;
    }
    KV_LongSequenceWatch::NoteSequenceRead(n);
}

namespace {
// Reads the packed items one by one, handing each to the function, which owns it from then on; the
// keys of all of them are shared through one table.
template <class Take> void ReadPackedItems(const KV_String &packed, int32_t count, Take take) {
    const SharedKeysScope keys;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(packed));
    for (int32_t i = 0; i < count; ++i)
        take(KV_UniquePtr<KV_RegistryItem>(KV_Registry_ReadItemFromStream(p)));
}
} // namespace

void KV_RegistryItemSequence::Unpack() const {
    if (NumPacked == 0)
        return;
    const int32_t objects = NumItems - NumPacked;
    KV_AutosizeArray<KV_RegistryItem *> all;
    int32_t made = 0;
    try {
        ReadPackedItems(Packed, NumPacked, [&](KV_UniquePtr<KV_RegistryItem> item) {
            all[made] = item.Release();
            ++made;
        });
    } catch (...) {
        for (int32_t i = 0; i < made; ++i)
            delete all[i];
        throw;
    }
    for (int32_t i = 0; i < objects; ++i)
        all[NumPacked + i] = Items[i];
    Items = std::move(all);
    NumPacked = 0;
    Packed = KV_String();
}

void KV_RegistryItemSequence::ForEachItem(const std::function<void(const KV_RegistryItem &)> &visit) const {
    ReadPackedItems(Packed, NumPacked, [&](KV_UniquePtr<KV_RegistryItem> item) { visit(*item); });
    for (int32_t i = 0; i < NumItems - NumPacked; ++i)
        if (const KV_RegistryItem *item = Items.GetElements()[i])
            visit(*item);
}

KV_String KV_RegistryFolder::WriteToString() const {
    KV_String text;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(text));
        KV_SaveRegistryFolderToBinaryStream(f, *this);
    }
    return text;
}

void KV_RegistryFolder::ReadFromString(const KV_String &text) {
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(text));
    KV_LoadRegistryFolderFromBinaryStream(p, *this);
}
