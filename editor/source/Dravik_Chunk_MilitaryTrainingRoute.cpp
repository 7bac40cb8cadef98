/*
 * Makes military training routes available as a chunk type, with creation, lookup, iteration,
 * hashing and drawing. Its one type object supplies the id that ties these together: the adder,
 * the search by name, the iterator and the default instance lookup all pass it on. Route chunks
 * carry no fields of their own, and their drawing and home view are worked out by free functions
 * given the chunk.
 */
#include "Dravik_Chunk_MilitaryTrainingRoute.h"

#include "Dravik_DrawMilitaryTrainingRoute.h"

namespace {
// Kept in the unnamed namespace, so other source files can use it only through its base class, by
// way of the accessor functions below.
class Dravik_ChunkType_MilitaryTrainingRoute : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_MilitaryTrainingRoute()
        : Dravik_OperationChunkType("0012-f7b4-0000-d367-03ef-a19d-c275-d518", "Military Training Route",
                                    "Military Training Routes", 2, 91,
                                    "Dravik_PrintingSelectedObject_id;Dravik_MilitaryTrainingRouteChunk_id",
                                    40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    // Returns a bare new object without an id or case being passed in;
    // Dravik_AddMilitaryTrainingRoute is the way to get a route into a case.
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_MilitaryTrainingRoute; }
};

// Constructed once during program start. The functions below read it, so they are meant for use
// after that point.
const Dravik_ChunkType_MilitaryTrainingRoute ChunkType_MilitaryTrainingRoute;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_MilitaryTrainingRoute::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

// Two routes add the same to the hashes here, namely nothing, because the class holds no data
// beyond its base. The casts to void only mark the parameters as deliberately unused.
void Dravik_Chunk_MilitaryTrainingRoute::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetMilitaryTrainingRouteChunkTypeId() {
    return ChunkType_MilitaryTrainingRoute.GetId();
}
const Dravik_ChunkType *Dravik_GetMilitaryTrainingRouteChunkType() {
    return &ChunkType_MilitaryTrainingRoute;
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(Dravik_Case &aCase) {
    return Dravik_AddMilitaryTrainingRoute(KV_UID(), aCase);
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(
        ChunkType_MilitaryTrainingRoute.GetId(), instanceId, aCase, "NewMilitaryTrainingRoute");
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    // The lookup by instance id passes no type id, while the lookup by name below does, so that
    // the name is sought among chunks of this type.
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(instanceId, aCase);
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_String &name,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(
        ChunkType_MilitaryTrainingRoute.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_MilitaryTrainingRoute *>
Dravik_GetMilitaryTrainingRoutes(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_MilitaryTrainingRoute>(
        aCase.GetChunksByTypeId(ChunkType_MilitaryTrainingRoute.GetId()));
}

KV_UID Dravik_GetDefaultMilitaryTrainingRouteInstanceId(Dravik_Case &aCase) {
    // Shares its helper with the military operations areas; the id passed is what makes the answer
    // a route.
    return Dravik_GetDefaultOperationInstanceId(ChunkType_MilitaryTrainingRoute.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_MilitaryTrainingRoute::GetDefaultHomeView() const {
    return Dravik_GetMilitaryTrainingRouteDefaultHomeView(this);
}

void Dravik_Chunk_MilitaryTrainingRoute::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawMilitaryTrainingRoute(this, context);
}
