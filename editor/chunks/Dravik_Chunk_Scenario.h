#pragma once
// The scenario chunk type: a variant of the case, run on a copy of the case that its modifier has
// changed, with output files named by its file-id name. Its type registers itself; the adders and
// finders below are its case access.

#include "Dravik_CaseModifier.h"
#include "Dravik_OperationChunk.h"

#include "KV_FieldList.h"
#include "KV_FileName.h"

class Dravik_Chunk_Scenario : public Dravik_Chunk {
public:
    Dravik_Chunk_Scenario();
    static const KV_FieldList<Dravik_Chunk_Scenario> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Scenario(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    const Dravik_CaseModifier &GetCaseModifier() const { return CaseModifier; }
    void SetCaseModifier(const Dravik_CaseModifier &modifier) {
        NoteUpdate();
        CaseModifier = modifier;
    }
    const KV_String &GetFileIdName() const { return FileIdName; }
    void SetFileIdName(const KV_String &value) {
        NoteUpdate();
        FileIdName = value;
    }
    const KV_FileName &GetModifiedCaseSaveFileName() const { return ModifiedCaseSaveFileName; }
    void SetModifiedCaseSaveFileName(const KV_FileName &name) {
        NoteUpdate();
        ModifiedCaseSaveFileName = name;
    }
    // The file-id name without the characters a file name may not hold and without outer blanks.
    KV_String GetFileSuffixToUse() const;

private:
    Dravik_CaseModifier CaseModifier;
    KV_String FileIdName;
    KV_FileName ModifiedCaseSaveFileName;
};

KV_UID Dravik_GetScenarioChunkTypeId();
const Dravik_ChunkType *Dravik_GetScenarioChunkType();
Dravik_Chunk_Scenario *Dravik_AddScenario(Dravik_Case &aCase);
Dravik_Chunk_Scenario *Dravik_AddScenario(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Scenario *Dravik_GetScenario(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Scenario *Dravik_GetScenario(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Scenario *> Dravik_GetScenarios(Dravik_Case &aCase);
// A scenario named "Baseline" with the file-id name "Baseline": it computes the case unchanged.
Dravik_Chunk_Scenario *Dravik_AddBaselineScenario(Dravik_Case &aCase);
