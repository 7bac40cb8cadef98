/*
 * Makes points of interest available as a chunk type and hashes, draws and frames them. Each point
 * holds one location with x and y as its own data. Creation and lookup run through the shared
 * helpers with the id of the type object defined here, and drawing and the default home view are
 * left to functions that take the chunk.
 */
#include "Dravik_Chunk_PointOfInterest.h"

#include "Dravik_DrawPointOfInterest.h"

namespace {
class Dravik_ChunkType_PointOfInterest : public Dravik_OperationChunkType {
public:
    // The second id in the joined text is Dravik_PointObjectChunks_id, which does not carry the
    // name of this type as the id texts of tracks and profiles do.
    Dravik_ChunkType_PointOfInterest()
        : Dravik_OperationChunkType("0167-da7c-0000-cdac-04da-acc1-7f19-fead", "Point of Interest",
                                    "Points of Interest", ~0u, 30,
                                    "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_PointOfInterest; }
};

const Dravik_ChunkType_PointOfInterest ChunkType_PointOfInterest;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_PointOfInterest::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

// The explicit initial value gives a new point a defined location before anything sets one.
Dravik_Chunk_PointOfInterest::Dravik_Chunk_PointOfInterest() : Location(KV_Point<double>()) {}

// Moving a point changes the input of the undo and full hashes but adds nothing to list. Both
// coordinates are fed, x first, so a move along one axis alone is covered too.
void Dravik_Chunk_PointOfInterest::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    undo << Location.x << Location.y;
    full << Location.x << Location.y;
}

KV_UID Dravik_GetPointOfInterestChunkTypeId() {
    return ChunkType_PointOfInterest.GetId();
}
const Dravik_ChunkType *Dravik_GetPointOfInterestChunkType() {
    return &ChunkType_PointOfInterest;
}

Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(Dravik_Case &aCase) {
    // Resolves to the overload with an instance id, so both ways of adding share one path.
    return Dravik_AddPointOfInterest(KV_UID(), aCase);
}

Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_PointOfInterest>(ChunkType_PointOfInterest.GetId(),
                                                                  instanceId, aCase, "NewPointOfInterest");
}

Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_PointOfInterest>(instanceId, aCase);
}

Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_PointOfInterest>(ChunkType_PointOfInterest.GetId(), name,
                                                                   aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_PointOfInterest *> Dravik_GetPointsOfInterest(Dravik_Case &aCase) {
    // Chunks are picked by type id before the cast, so the id must stay that of the class named in
    // the template argument.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_PointOfInterest>(
        aCase.GetChunksByTypeId(ChunkType_PointOfInterest.GetId()));
}

Dravik_BBox Dravik_Chunk_PointOfInterest::GetDefaultHomeView() const {
    // Computed from the chunk at each call; nothing is stored here.
    return Dravik_GetPointOfInterestDefaultHomeView(this);
}

void Dravik_Chunk_PointOfInterest::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawPointOfInterest(this, context);
}
