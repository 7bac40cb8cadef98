/*
 * Declares a chunk class without data members of its own, plus the functions through which other
 * code adds and finds training routes. Callers never need the concrete type class, since the type
 * is exposed as an id and as a pointer to its base class.
 */
#pragma once
// The military training route chunk type. A route that training flights follow.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_MilitaryTrainingRoute : public Dravik_Chunk {
public:
    // The static type of the result is the base class, so a caller that needs the route class must
    // cast. The new object belongs to the caller.
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_MilitaryTrainingRoute(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetMilitaryTrainingRouteChunkTypeId();
const Dravik_ChunkType *Dravik_GetMilitaryTrainingRouteChunkType();
Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(Dravik_Case &aCase);
// Takes the instance id for the chunk from the caller; the overload above passes a default KV_UID
// instead.
Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_String &name,
                                                                    Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_MilitaryTrainingRoute *>
Dravik_GetMilitaryTrainingRoutes(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultMilitaryTrainingRouteInstanceId(Dravik_Case &aCase);
