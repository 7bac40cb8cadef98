#pragma once
// The avoidance area chunk type. An area that flights keep away from.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_AvoidanceArea : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_AvoidanceArea(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetAvoidanceAreaChunkTypeId();
const Dravik_ChunkType *Dravik_GetAvoidanceAreaChunkType();
Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_AvoidanceArea *> Dravik_GetAvoidanceAreas(Dravik_Case &aCase);
