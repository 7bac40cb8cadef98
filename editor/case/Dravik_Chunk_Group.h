#pragma once
// The group chunk: a user-defined classification of chunks, a named list of choices (items) that
// applies to one or more chunk types. Each chunk of an applicable type chooses one item per group;
// a chunk that chose nothing, or an item since removed, counts as having chosen the first.

#include "Dravik_Chunk.h"

#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_Iterator.h"
#include "KV_Set.h"

class Dravik_GroupItem {
public:
    const KV_String &GetName() const { return Name; }
    void SetName(const KV_String &name) { Name = name; }
    const KV_String &GetNotes() const { return Notes; }
    void SetNotes(const KV_String &notes) { Notes = notes; }
    const KV_UID &GetId() const { return Id; }
    void SetId(const KV_UID &id) { Id = id; }

private:
    KV_String Name;
    KV_String Notes;
    KV_UID Id;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_GroupItem &item);

class Dravik_Chunk_Group : public Dravik_Chunk {
public:
    static const KV_FieldList<Dravik_Chunk_Group> &GetFieldList();
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Group(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    KV_String GetPluralName() const { return PluralName; }
    void SetPluralName(const KV_String &name);
    const KV_Set<KV_UID> &GetApplicableChunkTypes() const { return ApplicableChunkTypes; }
    void SetApplicableChunkTypes(const KV_Set<KV_UID> &types);
    const KV_Array<Dravik_GroupItem> &GetItems() const { return Items; }
    void SetItems(const KV_Array<Dravik_GroupItem> &items);

    bool ItemExists(const KV_UID &id) const;
    bool ItemExists(const KV_String &name) const;
    // The UID when an item has it, else the first item's, else null.
    KV_UID InsureItemIdValid(const KV_UID &id) const;
    KV_String GetItemNameFromItemId(const KV_UID &id) const;
    KV_UID GetItemIdFromItemName(const KV_String &name) const;

private:
    KV_String PluralName;
    KV_Set<KV_UID> ApplicableChunkTypes;
    KV_Array<Dravik_GroupItem> Items;
};

KV_UID Dravik_GetGroupChunkTypeId();
const Dravik_ChunkType *Dravik_GetGroupChunkType();
Dravik_Chunk_Group *Dravik_AddGroup(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Group *Dravik_GetGroup(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Group *Dravik_GetGroup(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Group *> Dravik_GetGroups(Dravik_Case &aCase);
const KV_String &Dravik_GetGroupSymbolPrefix();

const KV_UID &Dravik_GetGroupId_AircraftCategory();
const KV_UID &Dravik_GetGroupItemId_AircraftCategory_Based();
const KV_UID &Dravik_GetGroupItemId_AircraftCategory_Transient();
const KV_UID &Dravik_GetGroupItemId_AircraftCategory_Civilian();
const KV_UID &Dravik_GetGroupId_NavAidType();
const KV_UID &Dravik_GetGroupItemId_NavAidType_UNKNOWN();
const KV_UID &Dravik_GetGroupItemId_NavAidType_VOR();
const KV_UID &Dravik_GetGroupItemId_NavAidType_VORTAC();
const KV_UID &Dravik_GetGroupItemId_NavAidType_TACAN();
const KV_UID &Dravik_GetGroupItemId_NavAidType_VOR_DME();
const KV_UID &Dravik_GetGroupItemId_NavAidType_NDB();
const KV_UID &Dravik_GetGroupItemId_NavAidType_NDB_DME();
const KV_UID &Dravik_GetGroupItemId_NavAidType_DME();
