#pragma once
// The runway chunk type. A runway of the airfield.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_Runway : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Runway(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetRunwayChunkTypeId();
const Dravik_ChunkType *Dravik_GetRunwayChunkType();
Dravik_Chunk_Runway *Dravik_AddRunway(Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_AddRunway(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_GetRunway(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_GetRunway(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Runway *> Dravik_GetRunways(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultRunwayInstanceId(Dravik_Case &aCase);
