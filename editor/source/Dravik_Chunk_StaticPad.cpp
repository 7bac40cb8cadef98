/*
 * Defines the static pad chunk type and its access functions, which pass the pad class and, where
 * needed, its type id to shared templates. Static profiles depend on it in two ways: they name
 * this type id as the target of their link field, and they look their pad up by id here when they
 * draw.
 */
#include "Dravik_Chunk_StaticPad.h"

#include "Dravik_DrawStaticPad.h"

namespace {
class Dravik_ChunkType_StaticPad : public Dravik_OperationChunkType {
public:
    // This id and that of the VTOL pad type differ only in the last digit, 4 here and 5 there, so
    // take care when copying between the two.
    Dravik_ChunkType_StaticPad()
        : Dravik_OperationChunkType("0012-1954-0000-cdac-0502-4edf-6395-c3f4", "Static Pad", "Static Pads", 9,
                                    110, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id",
                                    99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_StaticPad; }
};

const Dravik_ChunkType_StaticPad ChunkType_StaticPad;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_StaticPad::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_StaticPad::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

// Also called from the static profile type, which needs the id while the type object itself stays
// private to this file.
KV_UID Dravik_GetStaticPadChunkTypeId() {
    return ChunkType_StaticPad.GetId();
}
const Dravik_ChunkType *Dravik_GetStaticPadChunkType() {
    return &ChunkType_StaticPad;
}

Dravik_Chunk_StaticPad *Dravik_AddStaticPad(Dravik_Case &aCase) {
    return Dravik_AddStaticPad(KV_UID(), aCase);
}

Dravik_Chunk_StaticPad *Dravik_AddStaticPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_StaticPad>(ChunkType_StaticPad.GetId(), instanceId, aCase,
                                                            "NewStaticPad");
}

// Searches by instance id alone, without the type id that the lookup by name passes. The result
// can be null and has to be tested before use.
Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticPad>(instanceId, aCase);
}

Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticPad>(ChunkType_StaticPad.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_StaticPad *> Dravik_GetStaticPads(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_StaticPad>(
        aCase.GetChunksByTypeId(ChunkType_StaticPad.GetId()));
}

KV_UID Dravik_GetDefaultStaticPadInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_StaticPad.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_StaticPad::GetDefaultHomeView() const {
    return Dravik_GetStaticPadDefaultHomeView(this);
}

// A static profile makes the same call with the same Dravik_NoHeading for its pad, so change both
// together if the two are to look alike.
void Dravik_Chunk_StaticPad::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawStaticPad(this, context, Dravik_NoHeading);
}
