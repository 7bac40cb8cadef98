#include "Dravik_Subsystem_Undo.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_ViewId.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_CountedPtr.h"
#include "KV_Registry.h"
#include "KV_Stack.h"

#include <memory>

namespace {
constexpr char OptionsTopic[] = "Dravik_UndoSystemOptions";
constexpr char Key_UndoSystemEnabled[] = "UndoSystemEnabled";

struct UndoStackTokenType {
    KV_CountedPtr<Dravik_CaseDelta> Delta;
    Dravik_SelectedControlId SelectedControl;
    Dravik_ViewId View;
};

using UndoStackType = KV_Stack<UndoStackTokenType, 20>;

struct UndoState {
    UndoStackType UndoStack;
    UndoStackType RedoStack;
    // Released (an empty case) while the system is off.
    std::unique_ptr<Dravik_Case> CaseAtLastUndoStep = std::make_unique<Dravik_Case>();
    Dravik_SelectedControlId SelectedControlIdAtLastUndoStep;
    Dravik_ViewId ViewIdAtLastUndoStep;
    Dravik_SelectedControlId SelectedControlIdAtStartOfLastUserAction;
    Dravik_ViewId ViewIdAtStartOfLastUserAction;
    bool UserInteractionStateSaved = false;
    bool UndoSystemEnabled = true;
    // The case file's name when a save-as action began: a case saved under another name keeps
    // no step from before.
    KV_FileName CaseFileNameBeforeSaveAs;
};

UndoState &State() {
    static UndoState state;
    return state;
}

Dravik_Case &CurrentCase() {
    return *Dravik_GetCurrentCase();
}

Dravik_ViewId CurrentViewId() {
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(CurrentCase());
    return viewState ? viewState->GetViewId() : Dravik_ViewId();
}

void SetCurrentViewId(const Dravik_ViewId &id) {
    if (Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(CurrentCase()))
        viewState->SetViewId(id);
}

// The last step's copy is brought level with the current case rather than made again: only the
// chunks changed since the last step are copied, so a step costs what the edit changed, not the
// size of the case.
void CopyCurrentCaseToLastStep() {
    std::unique_ptr<Dravik_Case> &copy = State().CaseAtLastUndoStep;
    if (!copy)
        copy = std::make_unique<Dravik_Case>();
    copy->Copy(CurrentCase());
}

void TakeCurrentCaseAsLastStep() {
    State().UserInteractionStateSaved = false;
    CopyCurrentCaseToLastStep();
}

void SaveUserInteractionStateIfNecessary() {
    UndoState &s = State();
    if (s.UserInteractionStateSaved)
        return;
    s.UserInteractionStateSaved = true;
    s.ViewIdAtStartOfLastUserAction = CurrentViewId();
    s.SelectedControlIdAtStartOfLastUserAction = Dravik_GetCurrentlySelectedControlId();
}

void ResetUndoSystem(bool keep) {
    UndoState &s = State();
    s.UndoStack.Clear();
    s.RedoStack.Clear();
    if (keep)
        CopyCurrentCaseToLastStep();
    else
        s.CaseAtLastUndoStep = std::make_unique<Dravik_Case>();
    s.SelectedControlIdAtLastUndoStep = Dravik_SelectedControlId();
    s.ViewIdAtLastUndoStep = CurrentViewId();
    s.UserInteractionStateSaved = false;
}

void RecordStep() {
    UndoState &s = State();
    s.UserInteractionStateSaved = false;
    // What no edit makes (the report of a check, how far a list is scrolled) joins the last step's
    // copy, so that a later edit's step holds that edit alone and its undo takes back nothing else.
    if (CurrentCase().GetUndoChecksum() == s.CaseAtLastUndoStep->GetUndoChecksum()) {
        CopyCurrentCaseToLastStep();
        return;
    }
    UndoStackTokenType token;
    token.Delta = CurrentCase().GetDelta(*s.CaseAtLastUndoStep);
    s.SelectedControlIdAtLastUndoStep = s.SelectedControlIdAtStartOfLastUserAction;
    s.ViewIdAtLastUndoStep = s.ViewIdAtStartOfLastUserAction;
    token.SelectedControl = s.SelectedControlIdAtLastUndoStep;
    token.View = s.ViewIdAtLastUndoStep;
    s.UndoStack.Push(token);
    s.RedoStack.Clear();
    CopyCurrentCaseToLastStep();
}

// One undo (from the undo stack to the redo stack) or redo (the other way). The token leaves its
// stack only once the Before notification has accepted the action, so a refusal loses no step.
void Step(UndoStackType &from, UndoStackType &to) {
    UndoState &s = State();
    if (!s.UndoSystemEnabled || from.IsEmpty())
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_UndoRedo);
    const UndoStackTokenType token = from.Pop();
    CurrentCase().UndoDelta(token.Delta);
    SetCurrentViewId(token.View);
    Dravik_NoteUserAction_After(Dravik_UserAction_UndoRedo);
    Dravik_SetSelectedControl(token.SelectedControl);
    UndoStackTokenType back;
    back.Delta = CurrentCase().GetDelta(*s.CaseAtLastUndoStep);
    back.SelectedControl = s.SelectedControlIdAtLastUndoStep;
    back.View = s.ViewIdAtLastUndoStep;
    to.Push(back);
    CopyCurrentCaseToLastStep();
    s.SelectedControlIdAtLastUndoStep = token.SelectedControl;
    s.ViewIdAtLastUndoStep = token.View;
}

void StageCallback(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializePackage:
        State().UndoSystemEnabled = KV_GetBool(KV_AppConfigRegistry_GetNamedTopicConfigFolder(OptionsTopic),
                                               Key_UndoSystemEnabled, State().UndoSystemEnabled);
        break;
    case KV_InitializationService::Stage_DeinitializePackage:
        KV_SetBool(KV_AppConfigRegistry_GetNamedTopicConfigFolder(OptionsTopic), Key_UndoSystemEnabled,
                   State().UndoSystemEnabled);
        break;
    default:
        break;
    }
}

class UndoSystemOptions_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    UndoSystemOptions_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Undo System", nullptr) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Enabled = new KVF_CheckBoxGlyph("&Undo system enabled");
        column->AddToBottom(Control_Enabled);
    }
    void LoadControls() const override { Control_Enabled->SetValue(State().UndoSystemEnabled); }
    void SaveControls() override { Dravik_Subsystem_Undo_SetEnabled(Control_Enabled->GetValue()); }
    void SaveData() override { Saved = State().UndoSystemEnabled; }
    void RestoreData() override { Dravik_Subsystem_Undo_SetEnabled(Saved); }

private:
    KVF_CheckBoxGlyph *Control_Enabled = nullptr;
    bool Saved = true;
};

class UndoSystemOptions_ApplicationOptionsDialogBoxPageType
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        auto *page = new UndoSystemOptions_OptionsHierarchyDialogBoxPage;
        page->AddHelpTopic("Dravik_UndoAndRedoButtons_id", 0);
        return page;
    }
};
} // namespace

void Dravik_Subsystem_Undo_Undo() {
    Step(State().UndoStack, State().RedoStack);
}

void Dravik_Subsystem_Undo_Redo() {
    Step(State().RedoStack, State().UndoStack);
}

bool Dravik_Subsystem_Undo_CanUndo() {
    return State().UndoSystemEnabled && !State().UndoStack.IsEmpty();
}

bool Dravik_Subsystem_Undo_CanRedo() {
    return State().UndoSystemEnabled && !State().RedoStack.IsEmpty();
}

void Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent() {
    if (State().UndoSystemEnabled)
        SaveUserInteractionStateIfNecessary();
}

void Dravik_Subsystem_Undo_NoteUserAction_Before(Dravik_UserActionType action) {
    if (!State().UndoSystemEnabled)
        return;
    SaveUserInteractionStateIfNecessary();
    // An edit the text pane has just saved from its controls is a step of its own, before the run.
    if (action == Dravik_UserAction_RunCase)
        RecordStep();
    if (action == Dravik_UserAction_SaveCaseAs)
        State().CaseFileNameBeforeSaveAs = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
}

void Dravik_Subsystem_Undo_NoteUserAction_After(Dravik_UserActionType action) {
    if (!State().UndoSystemEnabled)
        return;
    switch (action) {
    case Dravik_UserAction_Startup:
    case Dravik_UserAction_NewCase:
    case Dravik_UserAction_OpenCase:
        ResetUndoSystem(true);
        break;
    case Dravik_UserAction_SaveCaseAs:
        // A case saved under another name names the files its run reads beside it anew (its grids
        // copied under its new name), and every earlier step holds the names of the files beside
        // the case it was saved from, which the new folder may lack: an undo must never bring
        // those back, nor take back the new names while the case stays where it now is. The copy
        // starts with nothing to undo, as an opened case does. Writing the case as XML beside it
        // keeps its name and changes nothing of it.
        if (!(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName() == State().CaseFileNameBeforeSaveAs))
            ResetUndoSystem(true);
        else
            RecordStep();
        break;
    case Dravik_UserAction_AddObject:
    case Dravik_UserAction_DeleteObjects:
    case Dravik_UserAction_GoToView:
    case Dravik_UserAction_ChangeData:
    case Dravik_UserAction_Command:
    case Dravik_UserAction_Navigate:
        RecordStep();
        break;
    case Dravik_UserAction_RunCase:
        // A run's report and its history entry are a record of the run, not an edit to take back:
        // they join the last step's copy, and no later undo removes them.
        TakeCurrentCaseAsLastStep();
        break;
    default:
        // Drag moves keep the pending step's start, so a whole drag is one step.
        break;
    }
}

bool Dravik_Subsystem_Undo_IsEnabled() {
    return State().UndoSystemEnabled;
}

void Dravik_Subsystem_Undo_SetEnabled(bool enabled) {
    if (enabled != State().UndoSystemEnabled)
        ResetUndoSystem(enabled);
    State().UndoSystemEnabled = enabled;
}

void Dravik_Subsystem_Undo_Register() {
    static UndoSystemOptions_ApplicationOptionsDialogBoxPageType pageType;
    KV_InitializationService::Register(StageCallback);
}

int32_t Dravik_Subsystem_Undo_GetNumUndoSteps() {
    return State().UndoStack.GetNumElements();
}

int32_t Dravik_Subsystem_Undo_GetNumRedoSteps() {
    return State().RedoStack.GetNumElements();
}
