/*
 * Defines the avoidance area chunk type, which links to no other chunk. A single constant type
 * object carries the id, and the free functions use it with the shared operation chunk helpers to
 * add, find and iterate the areas of a given case. The chunk's drawing and default home view come
 * from the avoidance area drawing functions, which receive the chunk itself.
 */
#include "Dravik_Chunk_AvoidanceArea.h"

#include "Dravik_DrawAvoidanceArea.h"

namespace {
class Dravik_ChunkType_AvoidanceArea : public Dravik_OperationChunkType {
public:
    // No sorting keys are passed, in line with the type having no link fields.
    Dravik_ChunkType_AvoidanceArea()
        : Dravik_OperationChunkType("0012-9054-0000-d334-033c-1bba-8c83-89b9", "Avoidance Area",
                                    "Avoidance Areas", ~0u, 48,
                                    "Dravik_PrintingSelectedObject_id;Dravik_AvoidanceAreaChunk_id", 40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_AvoidanceArea; }
};

const Dravik_ChunkType_AvoidanceArea ChunkType_AvoidanceArea;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_AvoidanceArea::GetChunkLinkFields() const {
    // Gives callers an iterator even without links, so they can loop over the fields of this type
    // as of others.
    return Dravik_NoChunkLinkFields();
}

// Feeds nothing into the three hashers, so two areas get the same contribution from this method
// whatever they hold. The casts to void merely mark the named parameters as deliberately unused.
void Dravik_Chunk_AvoidanceArea::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetAvoidanceAreaChunkTypeId() {
    return ChunkType_AvoidanceArea.GetId();
}
const Dravik_ChunkType *Dravik_GetAvoidanceAreaChunkType() {
    return &ChunkType_AvoidanceArea;
}

Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(Dravik_Case &aCase) {
    return Dravik_AddAvoidanceArea(KV_UID(), aCase);
}

Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase) {
    // The type id comes from the type object and the class from the template argument; the two
    // must name the same kind of chunk.
    return Dravik_AddOperationChunk<Dravik_Chunk_AvoidanceArea>(ChunkType_AvoidanceArea.GetId(), instanceId,
                                                                aCase, "NewAvoidanceArea");
}

Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AvoidanceArea>(instanceId, aCase);
}

// Names are looked up together with the type id, which limits the search to avoidance areas.
Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AvoidanceArea>(ChunkType_AvoidanceArea.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_AvoidanceArea *> Dravik_GetAvoidanceAreas(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_AvoidanceArea>(
        aCase.GetChunksByTypeId(ChunkType_AvoidanceArea.GetId()));
}

Dravik_BBox Dravik_Chunk_AvoidanceArea::GetDefaultHomeView() const {
    return Dravik_GetAvoidanceAreaDefaultHomeView(this);
}

// Const like the base interface, so drawing works from the chunk without altering its members;
// output goes through the context.
void Dravik_Chunk_AvoidanceArea::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawAvoidanceArea(this, context);
}
