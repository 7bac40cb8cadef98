#pragma once
// The radial chunk type. A radial of a navigational aid: a heading from it.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_Radial : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Radial(*this); }
    const char *GetLinkKey() const override { return "NavAid"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetNavAid() const { return GetLinkedChunk(); }
    void SetNavAid(const KV_UID &id) { SetLinkedChunk(id); }
};

KV_UID Dravik_GetRadialChunkTypeId();
const Dravik_ChunkType *Dravik_GetRadialChunkType();
Dravik_Chunk_Radial *Dravik_AddRadial(Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_AddRadial(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_GetRadial(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_GetRadial(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Radial *> Dravik_GetRadials(Dravik_Case &aCase);
