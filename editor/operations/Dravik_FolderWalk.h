#pragma once
// Reading a small folder in one walk over its items, as the readers of profile points and power
// settings do for every point of a case: the walk hands over each key with its item without
// making an iterator, and a value is read from the item the walk found instead of asking the
// folder for the key again. An item of exactly the value's own registry kind is read in place;
// any other goes to the registry's getter under the item's key, which reads the older kinds; the walk
// refuses a value of another kind (Dravik_CheckStoredKind), so a walked value is always what the
// getter reads.

#include "Dravik_ChunkFieldChecks.h"

#include "KV_Registry.h"

#include <typeinfo>

// visit(pair) for every key and item of the folder, in the order GetKeyItemPairs lists them.
template <class Visit> void Dravik_ForEachKeyItemPair(const KV_RegistryFolder &folder, Visit &&visit) {
    folder.FindKeyItemPairWhere([&](const KV_RegistryFolder::KeyItemPair &pair) {
        visit(pair);
        return false;
    });
}

// The walk looks at every item without asking for it: a reader marks the item of each key it
// knows as asked for, so that the items no reader knows can be told after the file is read.
inline void Dravik_NoteWalkedItemKnown(const KV_RegistryFolder::KeyItemPair &pair) {
    if (const KV_RegistryItem *item = pair.Value.Get())
        item->MarkConsulted();
}

// The value of a walked item: Item is the registry kind that holds T, get the getter of that kind.
template <class Item, class T, class Getter>
T Dravik_GetWalkedValue(const KV_RegistryFolder &folder, const KV_RegistryFolder::KeyItemPair &pair,
                        const T &defaultValue, Getter get) {
    const KV_RegistryItem *item = pair.Value.Get();
    if (item && typeid(*item) == typeid(Item))
        return static_cast<const Item *>(item)->Value;
    // A value of a kind the getter cannot read is refused as stored, not read as the default.
    Dravik_CheckStoredKind(pair.Key, item, Item());
    return get(&folder, pair.Key, defaultValue);
}

inline double Dravik_GetWalkedDouble(const KV_RegistryFolder &folder,
                                     const KV_RegistryFolder::KeyItemPair &pair, double defaultValue) {
    return Dravik_GetWalkedValue<KV_RegDouble>(folder, pair, defaultValue, KV_GetDouble);
}

inline int32_t Dravik_GetWalkedInt32(const KV_RegistryFolder &folder,
                                     const KV_RegistryFolder::KeyItemPair &pair, int32_t defaultValue) {
    return Dravik_GetWalkedValue<KV_RegInt32>(folder, pair, defaultValue, KV_GetInt32);
}

inline KV_String Dravik_GetWalkedString(const KV_RegistryFolder &folder,
                                        const KV_RegistryFolder::KeyItemPair &pair,
                                        const KV_String &defaultValue) {
    return Dravik_GetWalkedValue<KV_RegString>(folder, pair, defaultValue, KV_GetString);
}

// The item as a folder, or null, as GetFolderIfExists answers for its key.
inline const KV_RegistryFolder *Dravik_ItemAsFolder(const KV_RegistryItem *item) {
    return item && item->GetKind() == KV_RegistryItemKind::Folder
               ? static_cast<const KV_RegistryFolder *>(item)
               : nullptr;
}
