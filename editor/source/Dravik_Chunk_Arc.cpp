/*
 * Defines the arc chunk type as one constant object and ties arcs to the shared operation chunk
 * helpers. The type object describes the type, creates instances and declares the link to a
 * NavAid; the free functions pass its id to templates that add, find or iterate arcs in the given
 * case. Drawing and the default home view are handed on to the arc drawing functions.
 */
#include "Dravik_Chunk_Arc.h"

#include "Dravik_DrawArc.h"

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
class Dravik_ChunkType_Arc : public Dravik_OperationChunkType {
public:
    // The sorting key is passed as a function, not as its result, so this line does not call it
    // while globals are still being initialized.
    Dravik_ChunkType_Arc()
        : Dravik_OperationChunkType("0012-d844-0000-ce57-0096-e1bb-8129-c2d3", "Arc", "Arcs", ~0u, 46,
                                    "Dravik_PrintingSelectedObject_id;Dravik_RadialAndArcChunks_id", 40,
                                    {Dravik_GetSortingAndFilteringKey_NavAidName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Arc; }
};

const Dravik_ChunkType_Arc ChunkType_Arc;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Arc::GetChunkLinkFields() const {
    // Built on the first call, not at program start. The order in which globals of different
    // source files are initialized is not fixed, and the NavAid type id comes from another file.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{0,
                                                               "NavAid",
                                                               "NavAids",
                                                               Dravik_GetSortingAndFilteringKey_NavAidName(),
                                                               Dravik_GetNavAidChunkTypeId(),
                                                               KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

// The link goes into all three digests, so giving the arc another NavAid affects each of them.
void Dravik_Chunk_Arc::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
}

KV_UID Dravik_GetArcChunkTypeId() {
    return ChunkType_Arc.GetId();
}
const Dravik_ChunkType *Dravik_GetArcChunkType() {
    return &ChunkType_Arc;
}

Dravik_Chunk_Arc *Dravik_AddArc(Dravik_Case &aCase) {
    return Dravik_AddArc(KV_UID(), aCase);
}

Dravik_Chunk_Arc *Dravik_AddArc(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Arc>(ChunkType_Arc.GetId(), instanceId, aCase, "NewArc");
}

// Unlike the lookup by name, this passes no type id; only the template argument states the
// expected class.
Dravik_Chunk_Arc *Dravik_GetArc(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Arc>(instanceId, aCase);
}

Dravik_Chunk_Arc *Dravik_GetArc(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Arc>(ChunkType_Arc.GetId(), name, aCase);
}

// The cast relies on the case being asked for this type's id alone, whose CreateNewInstance makes
// Dravik_Chunk_Arc objects.
KV_ReadOnlyIterator<Dravik_Chunk_Arc *> Dravik_GetArcs(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Arc>(aCase.GetChunksByTypeId(ChunkType_Arc.GetId()));
}

Dravik_BBox Dravik_Chunk_Arc::GetDefaultHomeView() const {
    return Dravik_GetArcDefaultHomeView(this);
}

void Dravik_Chunk_Arc::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawArc(this, context);
}
