/*
 * Defines the target chunk type and the functions that add, find and list targets in a case. The
 * file-private ChunkType_Target object is the one source of the type id, and the public functions
 * wrap the shared templates so that callers get typed pointers. View and drawing pass the chunk
 * itself to the target drawing functions.
 */
#include "Dravik_Chunk_Target.h"

#include "Dravik_DrawTarget.h"

namespace {
class Dravik_ChunkType_Target : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Target()
        : Dravik_OperationChunkType("0010-8600-0000-e357-03df-6d89-452c-d841", "Target", "Targets", 16, 41,
                                    "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Target; }
};

const Dravik_ChunkType_Target ChunkType_Target;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Target::GetChunkLinkFields() const {
    // A target holds no link to another chunk, so there are no fields to describe.
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_Target::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetTargetChunkTypeId() {
    return ChunkType_Target.GetId();
}
// The pointer refers to a static object that lasts until the program ends; callers must not delete
// it.
const Dravik_ChunkType *Dravik_GetTargetChunkType() {
    return &ChunkType_Target;
}

Dravik_Chunk_Target *Dravik_AddTarget(Dravik_Case &aCase) {
    return Dravik_AddTarget(KV_UID(), aCase);
}

// Can return null, so test the result before setting anything on the new target.
Dravik_Chunk_Target *Dravik_AddTarget(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Target>(ChunkType_Target.GetId(), instanceId, aCase,
                                                         "NewTarget");
}

Dravik_Chunk_Target *Dravik_GetTarget(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Target>(instanceId, aCase);
}

Dravik_Chunk_Target *Dravik_GetTarget(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Target>(ChunkType_Target.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Target *> Dravik_GetTargets(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Target>(aCase.GetChunksByTypeId(ChunkType_Target.GetId()));
}

// Unlike the runway and VTOL pad views, this one takes no map context radius.
Dravik_BBox Dravik_Chunk_Target::GetDefaultHomeView() const {
    return Dravik_GetTargetDefaultHomeView(this);
}

void Dravik_Chunk_Target::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawTarget(this, context);
}
