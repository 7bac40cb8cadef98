#pragma once
// The static pad chunk type. A place where aircraft engines are run up on the ground; static profiles run
// there. Its elevation is the site's reference point elevation or entered by hand. Its type registers itself;
// the adders and finders below are its case access.

#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KV_Point.h"

class Dravik_Chunk_StaticPad : public Dravik_PadChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_StaticPad(*this); }
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
};

KV_UID Dravik_GetStaticPadChunkTypeId();
const Dravik_ChunkType *Dravik_GetStaticPadChunkType();
Dravik_Chunk_StaticPad *Dravik_AddStaticPad(Dravik_Case &aCase);
Dravik_Chunk_StaticPad *Dravik_AddStaticPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_StaticPad *> Dravik_GetStaticPads(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultStaticPadInstanceId(Dravik_Case &aCase);
