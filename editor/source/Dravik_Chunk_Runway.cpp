/*
 * Defines the runway chunk type and gives the rest of the program typed access to the runways of a
 * case. The single ChunkType_Runway object creates instances and supplies the type id for adding,
 * for finding by name, for listing and for the default runway. View and drawing are handed on to
 * the runway drawing functions, so their geometry is not worked out here.
 */
#include "Dravik_Chunk_Runway.h"

#include "Dravik_DrawRunway.h"
#include "Dravik_Model.h"

namespace {
class Dravik_ChunkType_Runway : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Runway()
        : Dravik_OperationChunkType("0012-fc64-0000-cd6a-0420-7975-e092-c86a", "Runway", "Runways", 13, 50,
                                    "Dravik_PrintingSelectedObject_id;Dravik_RunwayChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Runway; }
};

const Dravik_ChunkType_Runway ChunkType_Runway;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Runway::GetChunkLinkFields() const {
    // A runway links to no other chunk, so it derives from the plain chunk class and reports no
    // link fields.
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_Runway::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetRunwayChunkTypeId() {
    return ChunkType_Runway.GetId();
}
const Dravik_ChunkType *Dravik_GetRunwayChunkType() {
    return &ChunkType_Runway;
}

Dravik_Chunk_Runway *Dravik_AddRunway(Dravik_Case &aCase) {
    return Dravik_AddRunway(KV_UID(), aCase);
}

Dravik_Chunk_Runway *Dravik_AddRunway(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Runway>(ChunkType_Runway.GetId(), instanceId, aCase,
                                                         "NewRunway");
}

Dravik_Chunk_Runway *Dravik_GetRunway(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Runway>(instanceId, aCase);
}

Dravik_Chunk_Runway *Dravik_GetRunway(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Runway>(ChunkType_Runway.GetId(), name, aCase);
}

// The cast relies on CreateNewInstance making a Dravik_Chunk_Runway for this type id; the two must
// be changed together.
KV_ReadOnlyIterator<Dravik_Chunk_Runway *> Dravik_GetRunways(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Runway>(aCase.GetChunksByTypeId(ChunkType_Runway.GetId()));
}

// Gives an id and not a chunk; pass it to Dravik_GetRunway to reach the runway, and test that
// result for null.
KV_UID Dravik_GetDefaultRunwayInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_Runway.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_Runway::GetDefaultHomeView() const {
    return Dravik_GetRunwayDefaultHomeView(this, Dravik_GetDefaultMapContextRadius());
}

void Dravik_Chunk_Runway::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawRunway(this, context);
}
