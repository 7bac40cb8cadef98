#pragma once
// The report chunk type. A report of the case's results.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_Report : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Report(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetReportChunkTypeId();
const Dravik_ChunkType *Dravik_GetReportChunkType();
Dravik_Chunk_Report *Dravik_AddReport(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Report *> Dravik_GetReports(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddBaselineReport(Dravik_Case &aCase);
