#pragma once
// The radial chunk type. A bearing from a navigational aid.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_NavAidFigureChunk.h"
#include "Dravik_Symbols.h"

class Dravik_Chunk_Radial : public Dravik_NavAidFigureChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Radial(*this); }

protected:
    const Dravik_NavAidFigureSymbols &GetFigureSymbols() const override;
    const char *GetMissingNavAidText() const override;
};

KV_UID Dravik_GetRadialChunkTypeId();
const Dravik_ChunkType *Dravik_GetRadialChunkType();
Dravik_Chunk_Radial *Dravik_AddRadial(Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_AddRadial(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_GetRadial(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Radial *Dravik_GetRadial(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Radial *> Dravik_GetRadials(Dravik_Case &aCase);
