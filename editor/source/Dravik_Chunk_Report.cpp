/*
 * Defines the report chunk type and carries a report's sections between memory, registry folders
 * and hashers. The one ChunkType_Report object supplies the type id that the adders, the lookup by
 * name and the listing hand to the shared operation chunk templates. Saving and loading run
 * through KV_SetSequence and KV_GetSequence, with SetSection and GetSection as the callbacks that
 * copy a single section.
 */
#include "Dravik_Chunk_Report.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Array.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"
#include "TESSAM_Checksum.h"

namespace {
class Dravik_ChunkType_Report : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Report()
        : Dravik_OperationChunkType("0012-fc04-0000-ce58-02fa-04b8-8170-6439", "Report", "Reports", ~0u, 150,
                                    "Dravik_ReportChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Report; }
};

// Built during static initialisation. The order between source files is not fixed, so static
// initialisers elsewhere must not rely on the accessors below.
const Dravik_ChunkType_Report ChunkType_Report;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Report::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

namespace {
// The folder takes over the heap copy made here, so the caller's section stays independent of it.
void SetSection(KV_RegistryFolder *folder, const KV_String &key, const KV_RegistryFolder &section) {
    folder->AssumeOwnership(key, new KV_RegistryFolder(section));
}

// Returns a copy in both cases; a key that is not in the folder gives the default section.
KV_RegistryFolder GetSection(const KV_RegistryFolder *folder, const KV_String &key,
                             const KV_RegistryFolder &defaultSection) {
    const KV_RegistryFolder *section = folder->GetFolderIfExists(key);
    return section ? *section : defaultSection;
}

// Title and id are the same for each section, so two texts can differ only through the folders'
// contents.
KV_String SectionText(const KV_RegistryFolder &section) {
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), section, "Report Section",
                                         KV_UID());
    return text;
}
} // namespace

void Dravik_Chunk_Report::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_Array<KV_RegistryFolder> sections(int32_t(Sections.size()));
    for (int32_t i = 0; i < sections.GetLength(); ++i)
        sections[i] = Sections[size_t(i)];
    KV_SetSequence<KV_RegistryFolder>(folder->GetFolder("ReportGenerator"), "Sections", SetSection,
                                      sections.GetIterator());
}

void Dravik_Chunk_Report::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    // Cleared before the sub-folder is looked up, so a chunk that already held sections does not
    // keep them when the loaded folder has none.
    Sections.clear();
    const KV_RegistryFolder *generator = folder->GetFolderIfExists("ReportGenerator");
    if (!generator)
        return;
    KV_Vector<KV_RegistryFolder> read;
    KV_GetSequence<KV_RegistryFolder>(generator, "Sections", GetSection, KV_RegistryFolder(), read);
    for (int32_t i = 0; i < read.GetNumElements(); ++i)
        Sections.push_back(read[i]);
}

// The list hasher gets nothing, so changing sections leaves the list hash alone. The count goes in
// ahead of the texts: two sections add 2 and then two texts, an empty report adds only 0. The text
// is built anew for each hasher, so two sections cost four XML conversions.
void Dravik_Chunk_Report::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    for (KV_Hasher *h : {&undo, &full}) {
        *h << int32_t(Sections.size());
        for (const KV_RegistryFolder &section : Sections)
            TESSAM_HashText(*h, SectionText(section));
    }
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
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Report>(aCase.GetChunksByTypeId(ChunkType_Report.GetId()));
}

// Does not look for an existing Baseline, so each successful call adds another report. The add can
// give null, which is passed on to the caller unnamed.
Dravik_Chunk_Report *Dravik_AddBaselineReport(Dravik_Case &aCase) {
    Dravik_Chunk_Report *report = Dravik_AddReport(aCase);
    if (report)
        report->SetInstanceName("Baseline");
    return report;
}
