/*
 * Keeps an ordered list of items, which have a name, notes and an id, together with a plural name
 * and a set of chunk type ids. The setters call NoteUpdate before they change a field, and the
 * lookups turn an item's id into its name and back, falling back to the first item when nothing
 * matches. Hashing, saving and loading cover the same three fields, and the set of type ids is put
 * in order before it is hashed or saved. The free functions at the end add groups to a case and
 * find them again by the one type id that the static type object also carries.
 */
#include "Dravik_Chunk_Group.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkIteratorUpcast.h"
#include "Dravik_ChunkType.h"
#include "Dravik_SortedWalk.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

namespace {
// The id is a function-local static because ChunkType_Group asks for it while namespace-scope
// objects are still being constructed; this way it exists on first use, whatever the order.
const KV_UID &GroupTypeId() {
    static const KV_UID id(KV_String("0012-fb9c-0000-ce02-04a9-ec97-d457-0858"));
    return id;
}

class Dravik_ChunkType_Group : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Group()
        : Dravik_ChunkType(GroupTypeId(), "Group", "Groups", InstanceNumber_Multiple, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 25, "Dravik_GroupChunk_id", 15) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Group; }
};

// Constructed at program start and never destroyed before exit, so the pointer that
// Dravik_GetGroupChunkType hands out stays valid while the program runs.
const Dravik_ChunkType_Group ChunkType_Group;

// Writes one element of the "Items" sequence as a subfolder. The key names must match those in
// GetGroupItem.
void SetGroupItem(KV_RegistryFolder *folder, const KV_String &key, const Dravik_GroupItem &item) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", item.GetName());
    KV_SetString(sub, "Notes", item.GetNotes());
    KV_SetUID(sub, "Id", item.GetId());
}

// The default is returned only when the whole subfolder is absent. If the folder exists, a missing
// key gives an empty name, empty notes or a default id, not the value held in the default item.
Dravik_GroupItem GetGroupItem(const KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_GroupItem &d) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return d;
    Dravik_GroupItem item;
    item.SetName(KV_GetString(sub, "Name", KV_String()));
    item.SetNotes(KV_GetString(sub, "Notes", KV_String()));
    item.SetId(KV_GetUID(sub, "Id", KV_UID()));
    return item;
}

// Defines a function that builds its id on the first call and returns the same object from then
// on. The macro supplies the whole function body, so its uses take no semicolon.
#define DRAVIK_FIXED_UID(function, text)                                                                     \
    const KV_UID &function() {                                                                               \
        static const KV_UID id{KV_String(text)};                                                             \
        return id;                                                                                           \
    }
} // namespace

// These expansions stand outside the unnamed namespace so that other source files can link to the
// functions.
DRAVIK_FIXED_UID(Dravik_GetGroupId_AircraftCategory, "0012-f984-0000-ce02-04d1-3942-d156-1166")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_AircraftCategory_Based, "0012-d414-0000-ce03-03f8-61e8-28c2-26f7")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_AircraftCategory_Transient, "0012-d414-0000-ce03-03f8-61e8-28c2-26f8")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_AircraftCategory_Civilian, "0012-d414-0000-ce03-03f8-61e8-28c2-26f9")
DRAVIK_FIXED_UID(Dravik_GetGroupId_NavAidType, "0015-10f8-0000-ce20-0499-200e-24fb-5e6d")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_UNKNOWN, "0015-10f8-0000-ce20-0499-200e-24fb-5e75")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_VOR, "0015-10f8-0000-ce20-0499-200e-24fb-5e6e")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_VORTAC, "0015-10f8-0000-ce20-0499-200e-24fb-5e6f")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_TACAN, "0015-10f8-0000-ce20-0499-200e-24fb-5e70")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_VOR_DME, "0015-10f8-0000-ce20-0499-200e-24fb-5e71")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_NDB, "0015-10f8-0000-ce20-0499-200e-24fb-5e72")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_NDB_DME, "0015-10f8-0000-ce20-0499-200e-24fb-5e73")
DRAVIK_FIXED_UID(Dravik_GetGroupItemId_NavAidType_DME, "0015-10f8-0000-ce20-0499-200e-24fb-5e74")

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_GroupItem &item) {
    // The order of name, notes and id is part of the checksum; changing it changes the hash of
    // every group that has items.
    TESSAM_HashText(h, item.GetName());
    TESSAM_HashText(h, item.GetNotes());
    return h << item.GetId();
}

void Dravik_Chunk_Group::SetPluralName(const KV_String &name) {
    NoteUpdate();
    PluralName = name;
}

void Dravik_Chunk_Group::SetApplicableChunkTypes(const KV_Set<KV_UID> &types) {
    NoteUpdate();
    ApplicableChunkTypes = types;
}

void Dravik_Chunk_Group::SetItems(const KV_Array<Dravik_GroupItem> &items) {
    NoteUpdate();
    Items = items;
}

// A linear search with an exact match; an empty list gives false.
bool Dravik_Chunk_Group::ItemExists(const KV_UID &id) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetId() == id)
            return true;
    return false;
}

bool Dravik_Chunk_Group::ItemExists(const KV_String &name) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetName() == name)
            return true;
    return false;
}

// Maps an id that is not in the list to one that is. With items A and B, B's id comes back
// unchanged, while an id of a removed item gives A's. Only an empty list yields a default id, so
// callers must still expect that case.
KV_UID Dravik_Chunk_Group::InsureItemIdValid(const KV_UID &id) const {
    if (ItemExists(id))
        return id;
    return Items.GetLength() > 0 ? Items[0].GetId() : KV_UID();
}

// Follows the same fallback as InsureItemIdValid, so the name returned for an unknown id is that
// of the item whose id InsureItemIdValid would give. A caller that must tell an unknown id from
// the first item has to ask ItemExists first.
KV_String Dravik_Chunk_Group::GetItemNameFromItemId(const KV_UID &id) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetId() == id)
            return Items[i].GetName();
    return Items.GetLength() > 0 ? Items[0].GetName() : KV_String();
}

// If two items share a name, the earlier one wins, so going from id to name and back can end at a
// different item.
KV_UID Dravik_Chunk_Group::GetItemIdFromItemName(const KV_String &name) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetName() == name)
            return Items[i].GetId();
    return Items.GetLength() > 0 ? Items[0].GetId() : KV_UID();
}

// The list hasher is left unnamed because no field of a group goes into it: changes here show only
// in the undo and full checksums.
void Dravik_Chunk_Group::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    TESSAM_HashText(undo, PluralName);
    TESSAM_HashText(full, PluralName);
    for (KV_Hasher *h : {&undo, &full}) {
        *h << Items.GetLength();
        for (int32_t i = 0; i < Items.GetLength(); ++i)
            *h << Items[i];
    }
    // Ordering the ids makes the checksum depend on which types are in the set and not on how the
    // set happens to store them.
    const KV_Vector<KV_UID> types = Dravik_GetElementsInOrder(ApplicableChunkTypes);
    for (int32_t i = 0; i < types.GetNumElements(); ++i) {
        undo << types[i];
        full << types[i];
    }
}

void Dravik_Chunk_Group::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_SetString(folder, "PluralName", PluralName);
    KV_SetSequence<KV_UID>(folder, "ApplicableChunkTypes", KV_SetUID,
                           KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(
                               Dravik_GetElementsInOrder(ApplicableChunkTypes))));
    // The iterator is taken from a local copy, since Items is const in this method; the copy must
    // live until KV_SetSequence has finished.
    KV_Array<Dravik_GroupItem> items(Items);
    KV_SetSequence<Dravik_GroupItem>(folder, "Items", SetGroupItem, items.GetIterator());
}

void Dravik_Chunk_Group::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    PluralName = KV_GetString(folder, "PluralName", KV_String());
    KV_Vector<KV_UID> types;
    KV_GetSequence<KV_UID>(folder, "ApplicableChunkTypes", KV_GetUID, KV_UID(), types);
    // Without clearing, types held before the load would remain mixed with those from the folder.
    ApplicableChunkTypes.Clear();
    for (int32_t i = 0; i < types.GetNumElements(); ++i)
        ApplicableChunkTypes.Add(types[i]);
    KV_Vector<Dravik_GroupItem> items;
    KV_GetSequence<Dravik_GroupItem>(folder, "Items", GetGroupItem, Dravik_GroupItem(), items);
    // Sets the length to the number of items read, so that the assignments below stay in range and
    // leftover items are dropped.
    Items.SetLength(items.GetNumElements(), Dravik_GroupItem());
    for (int32_t i = 0; i < items.GetNumElements(); ++i)
        Items[i] = items[i];
}

KV_UID Dravik_GetGroupChunkTypeId() {
    return GroupTypeId();
}
const Dravik_ChunkType *Dravik_GetGroupChunkType() {
    return &ChunkType_Group;
}

// The cast gives null if no chunk came back or it is not a group, and the assertion catches both.
Dravik_Chunk_Group *Dravik_AddGroup(const KV_UID &instanceId, Dravik_Case &aCase) {
    auto *group = dynamic_cast<Dravik_Chunk_Group *>(aCase.AddChunk(GroupTypeId(), instanceId));
    KV_AssertText(group, "NewGroup", "editor/chunks/Dravik_Chunk_Group");
    return group;
}

// The id lookup is not limited to groups, so the cast does the filtering: the id of a chunk of
// another type gives null.
Dravik_Chunk_Group *Dravik_GetGroup(const KV_UID &instanceId, Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Group *>(aCase.GetChunkByInstanceId(instanceId));
}

// Here the lookup itself is limited to the group type, so a chunk of another type with the same
// name does not get in the way.
Dravik_Chunk_Group *Dravik_GetGroup(const KV_String &name, Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Group *>(aCase.GetChunkByInstanceName(GroupTypeId(), name));
}

KV_ReadOnlyIterator<Dravik_Chunk_Group *> Dravik_GetGroups(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Group>(aCase.GetChunksByTypeId(GroupTypeId()));
}

const KV_String &Dravik_GetGroupSymbolPrefix() {
    static const KV_String prefix("GROUP");
    return prefix;
}
