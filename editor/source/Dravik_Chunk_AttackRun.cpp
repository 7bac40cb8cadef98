/*
 * Defines the attack run chunk type and the functions through which a case's attack runs are
 * added, found, iterated and defaulted. One constant type object supplies the id that these
 * functions pass to the shared operation chunk helpers, along with the factory and the description
 * of the link to a target. The chunk's own methods hash that link and leave drawing and the
 * default home view to the attack run drawing functions.
 */
#include "Dravik_Chunk_AttackRun.h"

#include "Dravik_DrawAttackRun.h"

#include "Dravik_Chunk_Target.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
class Dravik_ChunkType_AttackRun : public Dravik_OperationChunkType {
public:
    // Three sorting keys are given, but only the target key belongs to a field reported by
    // GetChunkLinkFields.
    Dravik_ChunkType_AttackRun()
        : Dravik_OperationChunkType(
              "001f-0da0-0000-e35b-04e5-326d-f3dc-30c2", "Attack Run", "Attack Runs", 16, 95,
              "Dravik_PrintingSelectedObject_id;Dravik_AttackRunChunk_id", 99999,
              {Dravik_GetSortingAndFilteringKey_TargetName, Dravik_GetSortingAndFilteringKey_AircraftName,
               Dravik_GetSortingAndFilteringKey_MunitionName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    // Returns a raw new object, so the caller has to take ownership.
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_AttackRun; }
};

// Constructed before main and alive until exit, so the address handed out by
// Dravik_GetAttackRunChunkType stays valid; callers must not delete it.
const Dravik_ChunkType_AttackRun ChunkType_AttackRun;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_AttackRun::GetChunkLinkFields() const {
    // The field's name "Target" is the same text that GetLinkKey returns, so keep the two in step
    // when renaming. As a function-local static it is filled once, and later calls reuse it.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{0,
                                                               "Target",
                                                               "Targets",
                                                               Dravik_GetSortingAndFilteringKey_TargetName(),
                                                               Dravik_GetTargetChunkTypeId(),
                                                               KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

// Only the target is fed here. A field added to this class would need its own lines, or changes to
// it would not show in what this method contributes.
void Dravik_Chunk_AttackRun::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
}

KV_UID Dravik_GetAttackRunChunkTypeId() {
    return ChunkType_AttackRun.GetId();
}
const Dravik_ChunkType *Dravik_GetAttackRunChunkType() {
    return &ChunkType_AttackRun;
}

// Hands a default-constructed id to the overload below, so both ways of adding share one path and
// the same base name.
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(Dravik_Case &aCase) {
    return Dravik_AddAttackRun(KV_UID(), aCase);
}

Dravik_Chunk_AttackRun *Dravik_AddAttackRun(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_AttackRun>(ChunkType_AttackRun.GetId(), instanceId, aCase,
                                                            "NewAttackRun");
}

Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AttackRun>(instanceId, aCase);
}

Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AttackRun>(ChunkType_AttackRun.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_AttackRun *> Dravik_GetAttackRuns(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_AttackRun>(
        aCase.GetChunksByTypeId(ChunkType_AttackRun.GetId()));
}

// Returns an id, not a chunk; pass it to Dravik_GetAttackRun with the same case to get the object.
KV_UID Dravik_GetDefaultAttackRunInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_AttackRun.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_AttackRun::GetDefaultHomeView() const {
    return Dravik_GetAttackRunDefaultHomeView(this);
}

void Dravik_Chunk_AttackRun::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawAttackRun(this, context);
}
