#pragma once
// What the twenty operation chunk types, from points of interest to history events, do alike:
// their type class's keys and link field, and the typed adders and finders of their chunks. Each
// type's own unit holds its fields and registers its type.

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkIteratorUpcast.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_FieldList.h"

#include <array>
#include <type_traits>

// A type with its fixed registration values; all operation types are multiple-instance user types.
class Dravik_OperationChunkType : public Dravik_ChunkType {
public:
    Dravik_OperationChunkType(const char *id, const char *name, const char *pluralName, uint32_t models,
                              int32_t displayOrder, const char *helpTopics, int32_t maxNameLength,
                              std::initializer_list<KV_UID (*)()> ownKeys = {});
    void AddAvailableSortingAndFilteringKeys(KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const override;

private:
    KV_Vector<KV_UID (*)()> OwnKeys;
};

// The chunk of an operation type with one link field: the linked chunk's UID, not checked
// against the case. The link is stored under the type's key with the linked chunk's name, and
// read back by UID, else by that name among the field's target types; the name of a chunk the
// link lost is remembered, outside the checksums, and written again.
class Dravik_LinkingOperationChunk : public Dravik_Chunk {
public:
    // The registry key of the link, also the stem of its name keys.
    virtual const char *GetLinkKey() const = 0;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    const KV_String &GetPreviousLinkedChunkName() const { return PreviousLinkedChunkName; }

    // The link as a field of the chunk type's list, under the link key: saved with the linked
    // chunk's name and a lost link's previous name, so that a lost link is found again by name.
    // Loading it stays LoadFromFolder's, which knows the types the link may point to.
    template <class Chunk>
    requires std::is_base_of_v<Dravik_LinkingOperationChunk, Chunk>
    static KV_Field<Chunk> &AddLinkField(KV_FieldList<Chunk> &list, const char *key, const char *label) {
        using Base = Dravik_LinkingOperationChunk;
        KV_RecordFieldOperations<Chunk> link;
        link.Save = [](const Chunk &c, KV_RegistryFolder *folder, const KV_String &) {
            static_cast<const Base &>(c).SaveLinkToFolder(folder);
        };
        link.Hash = [](const Chunk &c, KV_Hasher &h) { h << static_cast<const Base &>(c).LinkedChunkId; };
        link.Equal = [](const Chunk &a, const Chunk &b) {
            return static_cast<const Base &>(a).LinkedChunkId == static_cast<const Base &>(b).LinkedChunkId;
        };
        link.Copy = [](Chunk &to, const Chunk &from) {
            static_cast<Base &>(to).SetLinkedChunk(static_cast<const Base &>(from).LinkedChunkId);
        };
        KV_String name(key);
        name.Append("Name");
        KV_String previous("Previous");
        previous.Append(name);
        return list.AddRecordField(key, link, KV_FieldChecksum_All)
            .Label(label)
            .AlsoStores(name)
            .AlsoStores(previous);
    }
    // The operations in each daily period ("NumOperations_Day", "_Evening", "_Night"), none by
    // default, each an undo step labelled by its period, held to the model's limits (a stored
    // value outside them is read as stored and named by the case check); answers the three fields,
    // day first.
    template <class Chunk>
    static std::array<KV_Field<Chunk> *, 3>
    AddDailyOperationFields(KV_FieldList<Chunk> &list, double Chunk::*day, double Chunk::*evening,
                            double Chunk::*night) {
        const double noOperations = 0.0;
        const std::array<KV_Field<Chunk> *, 3> counts = {
            &list.Add("NumOperations_Day", day, KV_FieldKind_Double, noOperations,
                      KV_FieldChecksum_UndoAndFull)
                 .Label("Day"),
            &list.Add("NumOperations_Evening", evening, KV_FieldKind_Double, noOperations,
                      KV_FieldChecksum_UndoAndFull)
                 .Label("Evening"),
            &list.Add("NumOperations_Night", night, KV_FieldKind_Double, noOperations,
                      KV_FieldChecksum_UndoAndFull)
                 .Label("Night")};
        for (KV_Field<Chunk> *count : counts)
            Dravik_HoldToPageLimits(*count, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations());
        return counts;
    }
    KV_UID GetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field) const override;
    void SetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field,
                               const KV_UID &id) override;

protected:
    void SetLinkedChunk(const KV_UID &id) {
        NoteUpdate();
        LinkedChunkId = id;
    }
    const KV_UID &GetLinkedChunk() const { return LinkedChunkId; }

private:
    void SaveLinkToFolder(KV_RegistryFolder *folder) const;

    KV_UID LinkedChunkId;
    KV_String PreviousLinkedChunkName;
};

template <class Chunk_T>
Chunk_T *Dravik_AddOperationChunk(const KV_UID &typeId, const KV_UID &instanceId, Dravik_Case &aCase,
                                  const char *assertion) {
    auto *chunk = dynamic_cast<Chunk_T *>(aCase.AddChunk(typeId, instanceId));
    KV_AssertText(chunk, assertion, "editor/chunks/Dravik_OperationChunk");
    return chunk;
}

template <class Chunk_T> Chunk_T *Dravik_FindOperationChunk(const KV_UID &instanceId, Dravik_Case &aCase) {
    return dynamic_cast<Chunk_T *>(aCase.GetChunkByInstanceId(instanceId));
}

template <class Chunk_T>
Chunk_T *Dravik_FindOperationChunk(const KV_UID &typeId, const KV_String &name, Dravik_Case &aCase) {
    return dynamic_cast<Chunk_T *>(aCase.GetChunkByInstanceName(typeId, name));
}

// The UID of the chunk at the head of the type's list, or null.
KV_UID Dravik_GetDefaultOperationInstanceId(const KV_UID &typeId, Dravik_Case &aCase);

// A profile's points hold the fields of its aircraft's kind, and a profile whose aircraft no
// library knows writes every field. Called for such a profile once it has read its folder: where
// the first stored point lacks a field the profile writes, the points were stored for an aircraft
// of a known kind, and the aircraft's name (under aircraftKey) does not read or was changed by
// hand. The aircraft is then the damaged field, named with its value, rather than the point.
void Dravik_CheckPointsStoredForUnknownAircraft(const Dravik_Chunk &profile, const KV_RegistryFolder &stored,
                                                const KV_String &pointsKey, const KV_String &aircraftKey,
                                                const KV_String &aircraft);
