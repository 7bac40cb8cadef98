/*
 * Defines the VTOL pad chunk type and typed access to the VTOL pads of a case. One static type
 * object creates the instances and supplies the id used to add, to find by name and to list them.
 * The pad's view and picture come from the VTOL pad drawing functions, which receive the chunk
 * itself.
 */
#include "Dravik_Chunk_VTOLPad.h"

#include "Dravik_DrawVTOLPad.h"
#include "Dravik_Model.h"

namespace {
class Dravik_ChunkType_VTOLPad : public Dravik_OperationChunkType {
public:
    // Only the last digit of this id sets it apart from the static pad type, so the two are easy
    // to mix up.
    Dravik_ChunkType_VTOLPad()
        : Dravik_OperationChunkType("0012-1954-0000-cdac-0502-4edf-6395-c3f5", "VTOL Pad", "VTOL Pads", 12,
                                    60, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id",
                                    99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_VTOLPad; }
};

// Const and private to this file; other code reaches it through the two accessors below.
const Dravik_ChunkType_VTOLPad ChunkType_VTOLPad;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_VTOLPad::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_VTOLPad::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetVTOLPadChunkTypeId() {
    return ChunkType_VTOLPad.GetId();
}
const Dravik_ChunkType *Dravik_GetVTOLPadChunkType() {
    return &ChunkType_VTOLPad;
}

// Delegates with a default-constructed id, so both ways of adding share one path.
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(Dravik_Case &aCase) {
    return Dravik_AddVTOLPad(KV_UID(), aCase);
}

Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_VTOLPad>(ChunkType_VTOLPad.GetId(), instanceId, aCase,
                                                          "NewVTOLPad");
}

Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_VTOLPad>(instanceId, aCase);
}

Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_VTOLPad>(ChunkType_VTOLPad.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_VTOLPad *> Dravik_GetVTOLPads(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_VTOLPad>(
        aCase.GetChunksByTypeId(ChunkType_VTOLPad.GetId()));
}

// The default map context radius is fetched on each call and not stored in the pad, as for a
// runway.
Dravik_BBox Dravik_Chunk_VTOLPad::GetDefaultHomeView() const {
    return Dravik_GetVTOLPadDefaultHomeView(this, Dravik_GetDefaultMapContextRadius());
}

void Dravik_Chunk_VTOLPad::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawVTOLPad(this, context);
}
