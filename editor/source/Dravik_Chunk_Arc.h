#pragma once
// The arc chunk type. An arc around a navigational aid.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_Arc : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Arc(*this); }
    const char *GetLinkKey() const override { return "NavAid"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetNavAid() const { return GetLinkedChunk(); }
    void SetNavAid(const KV_UID &id) { SetLinkedChunk(id); }
};

KV_UID Dravik_GetArcChunkTypeId();
const Dravik_ChunkType *Dravik_GetArcChunkType();
Dravik_Chunk_Arc *Dravik_AddArc(Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_AddArc(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_GetArc(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_GetArc(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Arc *> Dravik_GetArcs(Dravik_Case &aCase);
