#pragma once
// The VTOL pad chunk type. A pad for vertical take-off and landing.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_VTOLPad : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_VTOLPad(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetVTOLPadChunkTypeId();
const Dravik_ChunkType *Dravik_GetVTOLPadChunkType();
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_VTOLPad *> Dravik_GetVTOLPads(Dravik_Case &aCase);
