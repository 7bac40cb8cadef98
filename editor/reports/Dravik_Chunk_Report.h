#pragma once
// The report chunk type. One report definition of the case: its report generator, the ordered
// sections, stored under "ReportGenerator" and hashed through the generator's own functions.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

#include "Dravik_ReportGenerator.h"

#include "KV_FieldList.h"

class Dravik_Chunk_Report : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Report(*this); }
    static const KV_FieldList<Dravik_Chunk_Report> &GetFieldList();
    // The generator under the key "ReportGenerator".
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    // A missing "ReportGenerator" gives a report without sections.
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    // The generator, to the undo and full hashers.
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const Dravik_ReportGenerator &GetReportGenerator() const { return Generator; }
    void SetReportGenerator(const Dravik_ReportGenerator &value) {
        NoteUpdate();
        Generator = value;
    }
    const KV_Array<Dravik_ReportGeneratorSection> &GetSections() const { return Generator.GetSections(); }
    void SetSections(const KV_Array<Dravik_ReportGeneratorSection> &value) {
        NoteUpdate();
        Generator.SetSections(value);
    }

private:
    Dravik_ReportGenerator Generator;
};

KV_UID Dravik_GetReportChunkTypeId();
const Dravik_ChunkType *Dravik_GetReportChunkType();
Dravik_Chunk_Report *Dravik_AddReport(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Report *> Dravik_GetReports(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddBaselineReport(Dravik_Case &aCase);
