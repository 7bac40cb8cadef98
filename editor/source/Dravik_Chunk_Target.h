#pragma once
// The target chunk type. A gunnery target, aimed at by attack runs.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_Target : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Target(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetTargetChunkTypeId();
const Dravik_ChunkType *Dravik_GetTargetChunkType();
Dravik_Chunk_Target *Dravik_AddTarget(Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_AddTarget(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_GetTarget(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_GetTarget(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Target *> Dravik_GetTargets(Dravik_Case &aCase);
