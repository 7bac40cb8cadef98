#pragma once
// The navigational aid chunk type. A navigational aid: the located anchor of radials and arcs.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_PointChunk.h"
#include "Dravik_Symbols.h"

class Dravik_Chunk_NavAid : public Dravik_PointChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_NavAid(*this); }

protected:
    const Dravik_PointSymbols &GetPointSymbols() const override;
};

KV_UID Dravik_GetNavAidChunkTypeId();
const Dravik_ChunkType *Dravik_GetNavAidChunkType();
Dravik_Chunk_NavAid *Dravik_AddNavAid(Dravik_Case &aCase);
Dravik_Chunk_NavAid *Dravik_AddNavAid(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_NavAid *Dravik_GetNavAid(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_NavAid *Dravik_GetNavAid(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_NavAid *> Dravik_GetNavAids(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultNavAidInstanceId(Dravik_Case &aCase);
