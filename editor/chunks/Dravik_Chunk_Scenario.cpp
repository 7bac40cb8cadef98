/*
 * Keeps a scenario's changes to the case, its file-id name and the place its modified case was
 * last saved, and gives access to a case's scenarios. The field list drives hashing, saving and
 * loading. The changes are a list of actions, and both the search for values outside their limits
 * and the case check walk that list in order, leaving the work to each action.
 */
#include "Dravik_Chunk_Scenario.h"

#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkFieldKinds.h"

#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "TESSAM_Checksum.h"

namespace {
class Dravik_ChunkType_Scenario : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Scenario()
        : Dravik_OperationChunkType("0012-1ec8-0000-ce33-02e5-33bd-3939-a3a5", "Scenario", "Scenarios", ~0u,
                                    200, "Dravik_ScenarioChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Scenario; }
};

const Dravik_ChunkType_Scenario ChunkType_Scenario;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Scenario::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

// Each of the three members is a class object that constructs itself, so the field list's defaults
// are not applied here. A plain number added to the class would need an initializer or that call.
Dravik_Chunk_Scenario::Dravik_Chunk_Scenario() = default;

const KV_FieldList<Dravik_Chunk_Scenario> &Dravik_Chunk_Scenario::GetFieldList() {
    using Scenario = Dravik_Chunk_Scenario;
    static const Dravik_ChunkFieldList<Scenario> list([](KV_FieldList<Scenario> &l) {
        // The modifier is a structured value with a list inside, so it is written and read by a
        // pair of functions. The two must agree on the layout under this key.
        Dravik_AddCaseField(
            l, "CaseModifier", &Scenario::CaseModifier,
            Dravik_CaseFieldKind<Dravik_CaseModifier>{Dravik_SetCaseModifier, Dravik_GetCaseModifier},
            KV_FieldChecksum_UndoAndFull)
            .Label("Chan&ges");
        // Stored as typed. Characters unfit for a file name are taken out only when the suffix is
        // asked for, so the entered text is kept.
        l.Add("FileIdName", &Scenario::FileIdName, KV_FieldKind_Text, KV_String(),
              KV_FieldChecksum_UndoAndFull)
            .Label("File &Id Name");
        // Where the modified case was last saved: remembered, but no edit to undo.
        l.Add("ModifiedCaseSaveFileName", &Scenario::ModifiedCaseSaveFileName, Dravik_FieldKind_FileName,
              KV_FileName(), KV_FieldChecksum_Full);
        // An action's numbers are named by the action's place ("CaseModifier/Actions/1/ScalingFactor_Day").
        Dravik_AddValuesOutsideLimitsWalk<Scenario>(
            [](const Scenario &c, const Dravik_PageLimitsFinder &finder) {
                const KV_Array<Dravik_CaseModifierAction> &actions = c.CaseModifier.GetActions();
                // The array counts from 0 and the reported names from 1, so actions[0] appears as
                // "CaseModifier/Actions/1".
                for (int32_t i = 0; i < actions.GetLength(); ++i)
                    actions[i].ROAccessImp()->FindValuesOutsideLimits(
                        "CaseModifier/Actions/" + KV_ToString(i + 1), finder);
            });
    });
    return list;
}

void Dravik_Chunk_Scenario::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Scenario::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Scenario::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // As in the setters, the update is noted before the fields change.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

void Dravik_Chunk_Scenario::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    const KV_Array<Dravik_CaseModifierAction> &actions = CaseModifier.GetActions();
    // Each action is given the scenario's name and id, so that its messages can tell which
    // scenario they concern.
    for (int32_t i = 0; i < actions.GetLength(); ++i)
        actions[i].CheckCase(GetInstanceName(), GetInstanceId(), generator);
}

KV_String Dravik_Chunk_Scenario::GetFileSuffixToUse() const {
    // Blanks are stripped last because removing a character can expose one: "/ North" becomes "
    // North" and then "North". The result can be empty when nothing usable was typed, and two
    // names can give the same suffix, as "A/B" and "AB" do, so it is not a unique key.
    return KV_Strip(KV_FileUtils::StripNonfileChars(FileIdName), Strip_Both, ' ');
}

KV_UID Dravik_GetScenarioChunkTypeId() {
    return ChunkType_Scenario.GetId();
}
const Dravik_ChunkType *Dravik_GetScenarioChunkType() {
    return &ChunkType_Scenario;
}

Dravik_Chunk_Scenario *Dravik_AddScenario(Dravik_Case &aCase) {
    return Dravik_AddScenario(KV_UID(), aCase);
}

Dravik_Chunk_Scenario *Dravik_AddScenario(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Scenario>(ChunkType_Scenario.GetId(), instanceId, aCase,
                                                           "NewScenario");
}

Dravik_Chunk_Scenario *Dravik_GetScenario(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Scenario>(instanceId, aCase);
}

Dravik_Chunk_Scenario *Dravik_GetScenario(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Scenario>(ChunkType_Scenario.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Scenario *> Dravik_GetScenarios(Dravik_Case &aCase) {
    // The cast to scenario pointers relies on the case being asked for this type id alone.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Scenario>(
        aCase.GetChunksByTypeId(ChunkType_Scenario.GetId()));
}

// Returns null when the scenario could not be added, so callers must test the result. The modifier
// is left as constructed. The instance name and the file-id name are set separately because they
// are independent: renaming the scenario later does not change its file suffix.
Dravik_Chunk_Scenario *Dravik_AddBaselineScenario(Dravik_Case &aCase) {
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(aCase);
    if (scenario) {
        scenario->SetInstanceName("Baseline");
        scenario->SetFileIdName("Baseline");
    }
    return scenario;
}
