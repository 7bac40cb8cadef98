#pragma once
// The report chunk type. One report definition of the case: its ordered sections. Each section is
// kept as the registry folder it was read from, written back unchanged and in order, so that case
// files keep their reports whatever kinds of section they hold.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

#include "KV_Registry.h"

#include <vector>

class Dravik_Chunk_Report : public Dravik_Chunk {
public:
    using SectionList = std::vector<KV_RegistryFolder>;

    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Report(*this); }
    // The sections as the sequence "Sections" of the sub-folder "ReportGenerator".
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    // A missing "ReportGenerator" gives a report without sections.
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    // Each section by its XML text, to the undo and full hashers.
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const SectionList &GetSections() const { return Sections; }
    void SetSections(const SectionList &value) {
        NoteUpdate();
        Sections = value;
    }

private:
    SectionList Sections;
};

KV_UID Dravik_GetReportChunkTypeId();
const Dravik_ChunkType *Dravik_GetReportChunkType();
Dravik_Chunk_Report *Dravik_AddReport(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_GetReport(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Report *> Dravik_GetReports(Dravik_Case &aCase);
Dravik_Chunk_Report *Dravik_AddBaselineReport(Dravik_Case &aCase);
