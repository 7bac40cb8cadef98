#pragma once
// The VTOL pad chunk type. A point for vertical take-off and landing, where flight tracks may start.
// Its elevation is the site's reference point elevation or entered by hand.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KV_Point.h"

class Dravik_Chunk_VTOLPad : public Dravik_PadChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_VTOLPad(*this); }
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
};

KV_UID Dravik_GetVTOLPadChunkTypeId();
const Dravik_ChunkType *Dravik_GetVTOLPadChunkType();
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_VTOLPad *> Dravik_GetVTOLPads(Dravik_Case &aCase);
