/*
 * Gives a case its report chunks: a file-local type object creates blank ones, and free functions
 * add, find and list them under that object's id. One field list describes the report generator
 * and drives saving, loading and hashing alike, so the stored form and the hashes cover the same
 * data.
 */
#include "Dravik_Chunk_Report.h"

#include "Dravik_ChunkFieldKinds.h"

namespace {
class Dravik_ChunkType_Report : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Report()
        : Dravik_OperationChunkType("0012-fc04-0000-ce58-02fa-04b8-8170-6439", "Report", "Reports", ~0u, 150,
                                    "Dravik_ReportChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Report; }
    bool ChangesRunResults() const override { return false; }
};

// Constructed during static initialisation, so the functions below must not be called from another
// file's static initialisers, which may run earlier.
const Dravik_ChunkType_Report ChunkType_Report;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Report::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const KV_FieldList<Dravik_Chunk_Report> &Dravik_Chunk_Report::GetFieldList() {
    // Built on the first call and shared by all reports, so it may hold member pointers but
    // nothing that belongs to a single report.
    static const Dravik_ChunkFieldList<Dravik_Chunk_Report> list([](KV_FieldList<Dravik_Chunk_Report> &l) {
        // A missing generator gives a report without sections.
        Dravik_AddCaseField(l, "ReportGenerator", &Dravik_Chunk_Report::Generator,
                            Dravik_CaseFieldKind<Dravik_ReportGenerator>{Dravik_SetReportGenerator,
                                                                         Dravik_GetReportGenerator},
                            KV_FieldChecksum_UndoAndFull)
            .Label("Sections");
    });
    return list;
}

void Dravik_Chunk_Report::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    // The key in the field list is part of the stored form: under another key, reports already
    // saved would load without sections.
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Report::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // Notes the change before the generator is replaced, in the same order as the setters.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

void Dravik_Chunk_Report::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

KV_UID Dravik_GetReportChunkTypeId() {
    return ChunkType_Report.GetId();
}
const Dravik_ChunkType *Dravik_GetReportChunkType() {
    return &ChunkType_Report;
}

Dravik_Chunk_Report *Dravik_AddReport(Dravik_Case &aCase) {
    return Dravik_AddReport(KV_UID(), aCase);
}

Dravik_Chunk_Report *Dravik_AddReport(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Report>(ChunkType_Report.GetId(), instanceId, aCase,
                                                         "NewReport");
}

Dravik_Chunk_Report *Dravik_GetReport(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Report>(instanceId, aCase);
}

Dravik_Chunk_Report *Dravik_GetReport(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Report>(ChunkType_Report.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Report *> Dravik_GetReports(Dravik_Case &aCase) {
    // The cast relies on CreateNewInstance above making nothing but Dravik_Chunk_Report for this
    // type id.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Report>(aCase.GetChunksByTypeId(ChunkType_Report.GetId()));
}

Dravik_Chunk_Report *Dravik_AddBaselineReport(Dravik_Case &aCase) {
    Dravik_Chunk_Report *report = Dravik_AddReport(aCase);
    // A null result is passed on unnamed, so callers have to test for it too.
    if (report)
        report->SetInstanceName("Baseline");
    return report;
}
