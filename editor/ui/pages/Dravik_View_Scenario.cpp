// The scenario page: the scenario's name, file id name, notes, groups and table of changes, and
// "Save Modified Case to File", which writes a copy of the current case with the scenario's
// changes applied to a case file the user picks. The copy never replaces the case being edited:
// the open case's own file and a case that another copy of the editor holds open are refused, and
// the write goes through the case writer's temporary file, so a failure leaves the target whole.

#include "Dravik_Case.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_ControlGridGlyph_CaseModifierActions.h"
#include "Dravik_Model.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Functor.h"
#include "KV_LockFile.h"
#include "KV_StringSubroutines.h"

namespace {

KV_Exception Refusal(const KV_FileName &fileName, const char *reason) {
    return KV_Exception("Cannot Write Modified Case", "The modified case cannot be written to the file \"" +
                                                          fileName.GetAbsolutePathName() + "\" because " +
                                                          reason + ".  Please choose another file.");
}

bool SameFile(const KV_FileName &a, const KV_FileName &b) {
    return KV_ToUpper(a.GetAbsolutePathName()) == KV_ToUpper(b.GetAbsolutePathName());
}

class Dravik_View_Scenario : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;
    void SaveToFile();

private:
    KV_FileName ProposedFileName(const Dravik_Chunk_Scenario &scenario) const;

    KVF_TextEditGlyph *Control_Name = nullptr;
    KVF_TextEditGlyph *Control_FileIdName = nullptr;
    KVF_TextEditGlyph *Control_Notes = nullptr;
    Dravik_ControlGridGlyph_CaseModifierActions *Control_ModifierActions = nullptr;
};

void Dravik_View_Scenario::AddAndLoadControls(KVF_ColumnGlyph *column) {
    Dravik_TableCreator creator(column);
    Control_Name = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    creator.Add("&Name", Control_Name);
    Control_FileIdName = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    Control_FileIdName->SetMaxNumCharacters(Dravik_GetMaxScenarioFileIdNameLength());
    creator.Add("File &Id Name", Control_FileIdName);
    Control_Notes = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
    creator.Add("N&otes", Control_Notes);
    AddAndLoadGroupControls(creator);
    creator.AddSpace_SingleLine();
    Control_ModifierActions =
        new Dravik_ControlGridGlyph_CaseModifierActions(this, GetViewId().GetInstanceId());
    Control_ModifierActions->Initialize();
    creator.AddLabel_TopJustified("Chan&ges");
    creator.AddControl(Control_ModifierActions);
    creator.AddSpace_SingleLine();
    auto *save = new KVF_CallbackTextButtonGlyph("Save Modified Case to File",
                                                 KV_Functor<void>(this, &Dravik_View_Scenario::SaveToFile));
    save->SetIsHorizontallyStretchable(false);
    creator.Add(KV_String(), save);

    const Dravik_Chunk_Scenario *scenario = GetEditedChunkAs<Dravik_Chunk_Scenario>();
    if (!scenario)
        return;
    Control_Name->SetText(scenario->GetInstanceName());
    Control_FileIdName->SetText(scenario->GetFileIdName());
    Control_Notes->SetText(scenario->GetNotes());
}

void Dravik_View_Scenario::SaveControls() {
    Dravik_Chunk_Scenario *scenario = GetEditedChunkAs<Dravik_Chunk_Scenario>();
    if (!scenario || !Control_Name)
        return;
    scenario->SetInstanceName(Control_Name->GetText());
    scenario->SetFileIdName(Control_FileIdName->GetText());
    scenario->SetNotes(Control_Notes->GetText());
    Control_ModifierActions->Save();
}

// The stored choice of the last save, else the case file's name with the base name
// "<case> - <scenario> Scenario".
KV_FileName Dravik_View_Scenario::ProposedFileName(const Dravik_Chunk_Scenario &scenario) const {
    if (scenario.GetModifiedCaseSaveFileName().IsNotNull())
        return scenario.GetModifiedCaseSaveFileName();
    KV_String name = KV_FileUtils::StripNonfileChars(scenario.GetInstanceName());
    if (name.IsEmpty())
        name = "Unnamed";
    KV_FileName proposed = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    proposed.SetBase(proposed.GetBase() + " - " + name + " Scenario");
    return proposed;
}

void Dravik_View_Scenario::SaveToFile() {
    SaveControls();
    Dravik_Chunk_Scenario *scenario = GetEditedChunkAs<Dravik_Chunk_Scenario>();
    if (!scenario)
        return;

    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    box.SetFileName(ProposedFileName(*scenario));
    box.AddFilter("Dravik Case File", Dravik_GetFileExtension_DravikCase(), nullptr, true);
    box.SetOptionsFolderName("Dravik_View_Scenario_SaveToFile");
    box.SetTitle("Select name of file where modified Dravik case should be written");
    box.SetDefaultExtension(Dravik_GetFileExtension_DravikCase());
    box.SetVerifyOnOverwrite(true);
    box.Run();
    const KV_FileName chosen = box.GetFileName();

    // Writing over the open case would replace it on disk with the scenario's copy, and no later
    // save would put it back; a case open in another copy of the editor would be overwritten
    // under it. The lock taken here also keeps other copies from opening the file while it is
    // written.
    const KV_FileName current = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    if (current.IsNotNull() && SameFile(chosen, current))
        throw Refusal(chosen, "it is the case open in this window");
    KV_LockFile lock;
    if (!lock.Lock(Dravik_SaveAndLoad::GetLockFileName(chosen),
                   Dravik_GetDefaultContactInfo().GetContactInformationDescription()))
        throw Refusal(chosen, "another copy of Dravik has that case open");

    scenario->SetModifiedCaseSaveFileName(chosen);
    Dravik_Case modified;
    modified.Copy(*Dravik_GetCurrentCase());
    scenario->GetCaseModifier().Modify(modified, scenario->GetInstanceName(), scenario->GetNotes());
    Dravik_SaveCase(chosen, modified, Dravik_CaseFileFormat_Binary);
}

class Dravik_ViewType_Scenario : public Dravik_ViewType {
public:
    Dravik_ViewType_Scenario() : Dravik_ViewType(Dravik_GetScenarioChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Scenario(viewId);
    }
};

const Dravik_ViewType_Scenario ViewType_Scenario;

} // namespace
