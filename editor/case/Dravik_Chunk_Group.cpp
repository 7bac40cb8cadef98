/*
 * Gives the group chunk its type object, its stored and hashed fields, its item lookups and the
 * functions that add or find groups in a case. One field list drives hashing, saving and loading:
 * it pairs each member with a field kind, whose functions write, read, hash, compare and alter a
 * value of that member's type. The setters call NoteUpdate before they assign. The id and name
 * lookups search the items from the front and fall back to the first item, so the order of the
 * items is part of a group's meaning.
 */
#include "Dravik_Chunk_Group.h"
#include "Dravik_ChunkFieldChecks.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkIteratorUpcast.h"
#include "Dravik_ChunkType.h"
#include "Dravik_SortedWalk.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

namespace {
// Built on the first call, so the type object below can use it while static objects are still
// being constructed, whatever their order.
const KV_UID &GroupTypeId() {
    static const KV_UID id(KV_String("0012-fb9c-0000-ce02-04a9-ec97-d457-0858"));
    return id;
}

class Dravik_ChunkType_Group : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Group()
        : Dravik_ChunkType(GroupTypeId(), "Group", "Groups", InstanceNumber_Multiple, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 25, "Dravik_GroupChunk_id", 15) {}
    // A group refers to chunk types by id in an ordinary field, not to other chunks, so there are
    // no links to report.
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Group; }
    // An item or a type whose identifier does not read would take the null one, and the
    // objects assigned to the item lose it.
    bool ReadsEveryStoredValueAsItStands() const override { return true; }
};

// Lives as long as the program; Dravik_GetGroupChunkType hands out its address, so a caller must
// not delete it.
const Dravik_ChunkType_Group ChunkType_Group;

// Each item gets a subfolder of its own under the key. The three names written here must stay the
// same as those GetGroupItem reads.
void SetGroupItem(KV_RegistryFolder *folder, const KV_String &key, const Dravik_GroupItem &item) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", item.GetName());
    KV_SetString(sub, "Notes", item.GetNotes());
    KV_SetUID(sub, "Id", item.GetId());
}

// The default applies to the item as a whole, when its folder is missing. In a folder that exists,
// a missing name or notes reads as empty text and a missing id as the null id, not as the values
// of d.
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

void HashItems(KV_Hasher &h, const KV_Array<Dravik_GroupItem> &items) {
    // The length goes in ahead of the items, so the number of items counts in the hash as well as
    // their contents. An empty list still hashes its 0.
    h << items.GetLength();
    for (int32_t i = 0; i < items.GetLength(); ++i)
        h << items[i];
}

// The items as a sequence in their order; a missing sequence gives none.
const KV_FieldKind<KV_Array<Dravik_GroupItem>> FieldKind_Items{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Array<Dravik_GroupItem> &v) {
        // The iterator runs over this local copy, which outlives the call that uses it.
        KV_Array<Dravik_GroupItem> items(v);
        KV_SetSequence<Dravik_GroupItem>(f, k, SetGroupItem, items.GetIterator());
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Array<Dravik_GroupItem> &) {
        // The number of stored items is known only after reading, so they are collected here first
        // and the array is then sized once and filled in the same order.
        KV_Vector<Dravik_GroupItem> stored;
        KV_GetSequenceReadInPlace<Dravik_GroupItem>(f, k, GetGroupItem, Dravik_GroupItem(), stored);
        KV_Array<Dravik_GroupItem> items;
        items.SetLength(stored.GetNumElements(), Dravik_GroupItem());
        for (int32_t i = 0; i < stored.GetNumElements(); ++i)
            items[i] = stored[i];
        return items;
    },
    HashItems, KV_EqualByHash<KV_Array<Dravik_GroupItem>, HashItems>,
    [](const KV_Array<Dravik_GroupItem> &v) {
        // Makes a value that differs from any v, the empty list included, by being one item
        // longer. Three items give four, with the new one named "Other" at index 3.
        KV_Array<Dravik_GroupItem> other;
        other.SetLength(v.GetLength() + 1, Dravik_GroupItem());
        for (int32_t i = 0; i < v.GetLength(); ++i)
            other[i] = v[i];
        other[v.GetLength()].SetName("Other");
        return other;
    }};

// The types in the order of their ids, stored as a sequence and hashed without their number.
void HashTypes(KV_Hasher &h, const KV_Set<KV_UID> &types) {
    // Sorting makes the hash depend on which ids are in the set and not on the order the set
    // happens to give them in. Equality uses this hash too, so it rests on the same order.
    const KV_Vector<KV_UID> ordered = Dravik_GetElementsInOrder(types);
    for (int32_t i = 0; i < ordered.GetNumElements(); ++i)
        h << ordered[i];
}

const KV_FieldKind<KV_Set<KV_UID>> FieldKind_Types{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Set<KV_UID> &v) {
        // Written in the sorted order as well, so equal sets give the same stored sequence.
        KV_SetSequence<KV_UID>(f, k, KV_SetUID,
                               KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(
                                   Dravik_GetElementsInOrder(v))));
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Set<KV_UID> &) {
        // A type whose text does not read as an identifier is refused at its place in the list: the
        // set keeps the types in the order of their ids, where the place would be lost.
        const auto get = [](const KV_RegistryFolder *sub, const KV_String &key, const KV_UID &d) {
            return Dravik_GetStoredUID(sub, key, d);
        };
        KV_Vector<KV_UID> stored;
        KV_GetSequence<KV_UID>(f, k, Dravik_PlaceNamingGetter<decltype(get)>(k, get), KV_UID(), stored);
        KV_Set<KV_UID> types;
        for (int32_t i = 0; i < stored.GetNumElements(); ++i)
            types.Add(stored[i]);
        return types;
    },
    HashTypes, KV_EqualByHash<KV_Set<KV_UID>, HashTypes>,
    [](const KV_Set<KV_UID> &v) {
        // An id that is no chunk type's, so that no chunk joins the group by the change.
        static const KV_UID none(KV_String("0012-0000-0000-0000-0000-0000-0000-00c1"));
        // Toggles the one id, so the result always differs from v and a second change restores it:
        // {A} becomes {A, none}, and that becomes {A} again.
        KV_Set<KV_UID> other(v);
        if (other.Contains(none))
            other.RemoveImp(none, true);
        else
            other.Add(none);
        return other;
    }};

// Defines a function that builds its id on the first call and returns the same object from then
// on. It is used outside the unnamed namespace, because the header declares these functions for
// other code.
#define DRAVIK_FIXED_UID(function, text)                                                                     \
    const KV_UID &function() {                                                                               \
        static const KV_UID id{KV_String(text)};                                                             \
        return id;                                                                                           \
    }
} // namespace

// Ids already stored elsewhere match these only while the texts stay as they are, so a text must
// not be changed or reused for another group or item.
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
    // Name, notes and id all count, so an edit to the notes alone changes the hash of the item
    // list, and with it the result of comparing two lists.
    TESSAM_HashText(h, item.GetName());
    TESSAM_HashText(h, item.GetNotes());
    return h << item.GetId();
}

void Dravik_Chunk_Group::SetPluralName(const KV_String &name) {
    // Called before the member changes, and also when the new value equals the old one.
    NoteUpdate();
    PluralName = name;
}

void Dravik_Chunk_Group::SetApplicableChunkTypes(const KV_Set<KV_UID> &types) {
    NoteUpdate();
    ApplicableChunkTypes = types;
}

// Replaces the whole list. Ids and names are not checked for duplicates here; the lookups below
// settle on the first match.
void Dravik_Chunk_Group::SetItems(const KV_Array<Dravik_GroupItem> &items) {
    NoteUpdate();
    Items = items;
}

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

// With items A and B, the id of B comes back unchanged, while the id of a removed item C becomes
// that of A. Moving another item to the front therefore changes what such leftover choices resolve
// to.
KV_UID Dravik_Chunk_Group::InsureItemIdValid(const KV_UID &id) const {
    if (ItemExists(id))
        return id;
    return Items.GetLength() > 0 ? Items[0].GetId() : KV_UID();
}

// An unknown id gives the first item's name, and an empty list gives empty text. The result does
// not show whether the id matched; ItemExists does.
KV_String Dravik_Chunk_Group::GetItemNameFromItemId(const KV_UID &id) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetId() == id)
            return Items[i].GetName();
    return Items.GetLength() > 0 ? Items[0].GetName() : KV_String();
}

// The reverse lookup, with the same fallback. It need not undo GetItemNameFromItemId: if items a
// and b are both called "X", the id of b gives "X", and "X" gives the id of a.
KV_UID Dravik_Chunk_Group::GetItemIdFromItemName(const KV_String &name) const {
    for (int32_t i = 0; i < Items.GetLength(); ++i)
        if (Items[i].GetName() == name)
            return Items[i].GetId();
    return Items.GetLength() > 0 ? Items[0].GetId() : KV_UID();
}

// The items are hashed before the types and stored after them.
const KV_FieldList<Dravik_Chunk_Group> &Dravik_Chunk_Group::GetFieldList() {
    using Group = Dravik_Chunk_Group;
    // Built once and shared by all groups. The order of the Add calls is the hash order, while
    // SavedInStage(1) moves a field behind the others on saving. The hash takes PluralName, Items,
    // ApplicableChunkTypes; the folder gets PluralName, ApplicableChunkTypes, Items.
    static const Dravik_ChunkFieldList<Group> list([](KV_FieldList<Group> &l) {
        l.Add("PluralName", &Group::PluralName, KV_FieldKind_Text, KV_String(), KV_FieldChecksum_UndoAndFull)
            .Label("Plural Name");
        l.Add("Items", &Group::Items, FieldKind_Items, KV_Array<Dravik_GroupItem>(),
              KV_FieldChecksum_UndoAndFull)
            .Label("Items")
            .SavedInStage(1);
        l.Add("ApplicableChunkTypes", &Group::ApplicableChunkTypes, FieldKind_Types, KV_Set<KV_UID>(),
              KV_FieldChecksum_UndoAndFull)
            .Label("Applies To");
    });
    return list;
}

// Hashes the listed fields and makes no call to the base class. The hashers must be passed in the
// order undo, list, full, as each field's checksum flag chooses among them.
void Dravik_Chunk_Group::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Group::SaveToFolder(KV_RegistryFolder *folder) const {
    // The base class writes its own part first, and LoadFromFolder reads in the same order.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Group::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

KV_UID Dravik_GetGroupChunkTypeId() {
    return GroupTypeId();
}
const Dravik_ChunkType *Dravik_GetGroupChunkType() {
    return &ChunkType_Group;
}

Dravik_Chunk_Group *Dravik_AddGroup(const KV_UID &instanceId, Dravik_Case &aCase) {
    // The cast gives null for a missing chunk and for one of another class alike, and the
    // assertion below covers both.
    auto *group = dynamic_cast<Dravik_Chunk_Group *>(aCase.AddChunk(GroupTypeId(), instanceId));
    KV_AssertText(group, "NewGroup", "editor/case/Dravik_Chunk_Group");
    return group;
}

// The instance id is looked up among chunks of every type, so an id that belongs to another kind
// of chunk gives null through the cast.
Dravik_Chunk_Group *Dravik_GetGroup(const KV_UID &instanceId, Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Group *>(aCase.GetChunkByInstanceId(instanceId));
}

// Searches by the chunk's instance name within the group type; the plural name plays no part.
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
