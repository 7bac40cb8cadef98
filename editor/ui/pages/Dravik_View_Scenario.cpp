// The scenario page: the scenario's name, file id name, notes, groups and table of changes, and
// "Save Modified Case to File", which writes a copy of the current case with the scenario's
// changes applied to a case file the user picks. The copy never replaces the case being edited:
// the open case's own file and a case that another copy of the editor holds open are refused, and
// the write goes through the case writer's temporary file, so a failure leaves the target whole.

#include "Dravik_Case.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_ControlGridGlyph_CaseModifierActions.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"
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

class Dravik_View_Scenario : public Dravik_RowsView<Dravik_Chunk_Scenario> {
public:
    using Scenario = Dravik_Chunk_Scenario;

    // The table of changes is the page's own control: it edits the scenario's case modifier itself.
    explicit Dravik_View_Scenario(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        Rows.Add("&Name", KVF_TextRow(), &Dravik_Chunk::GetInstanceName, &Dravik_Chunk::SetInstanceName);
        Rows.Add("File &Id Name", KVF_TextRow(Dravik_GetMaxScenarioFileIdNameLength()),
                 &Scenario::GetFileIdName, &Scenario::SetFileIdName);
        Rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
                 &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
        AddGroupRows();
        Rows.Space();
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            ModifierActions =
                new Dravik_ControlGridGlyph_CaseModifierActions(this, GetViewId().GetInstanceId());
            ModifierActions->Initialize();
            layout.AccessCreator().AddLabel_TopJustified(
                Dravik_DeclarationOf<Scenario>("CaseModifier").Label);
            layout.AccessCreator().AddControl(ModifierActions);
        });
        Rows.Space();
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            auto *save = new KVF_CallbackTextButtonGlyph(
                "Save Modified Case to File", KV_Functor<void>(this, &Dravik_View_Scenario::SaveToFile));
            save->SetIsHorizontallyStretchable(false);
            layout.AccessCreator().Add(KV_String(), save);
        });
    }

    void SaveControls() override {
        if (!ModifierActions || !GetEditedChunkAs<Scenario>())
            return;
        Dravik_RowsView::SaveControls();
        ModifierActions->Save();
    }
    // The table of changes shows the case modifier only as it was built: the page is built again.
    bool RefreshInPlace() override { return false; }
    void SaveToFile();

private:
    KV_FileName ProposedFileName(const Dravik_Chunk_Scenario &scenario) const;

    Dravik_ControlGridGlyph_CaseModifierActions *ModifierActions = nullptr;
};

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
