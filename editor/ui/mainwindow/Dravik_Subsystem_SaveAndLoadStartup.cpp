#include "Dravik_Subsystem_SaveAndLoadStartup.h"

#include "Dravik_CaseCommands.h"
#include "Dravik_MakeOPXCommandLineOption.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_TextPane.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "KV_TextStreamFormatter.h"

#include <iostream>
#include <w32_user_api.h>

namespace {
using namespace Dravik_SaveAndLoad;

constexpr char OptionsFolderName[] = "Dravik_NewOrLoadDialogBox";
constexpr char Key_LastStartupCaseFileName[] = "LastStartupCaseFileName";
constexpr char Key_MaxAutosaveInterval[] = "MaxAutosaveInterval";

void LoadPersistientOptions() {
    const KV_RegistryFolder *folder =
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsFolderName);
    const KV_FileName last = KV_GetFileName(folder, Key_LastStartupCaseFileName, KV_FileName());
    // A user's first start: the sample cases become the user's own, to open, change and run.
    if (last.IsNull()) {
        const KV_String problems = CopySampleCasesToUserFolder();
        if (!problems.IsEmpty())
            std::cerr << "The sample cases were not all copied to your folder of cases:\n"
                      << problems.GetCharPtr();
    }
    SetLastStartupCaseFileName(last.IsNull() ? GetDefaultLastStartupCaseFileName() : last);
    SetMaxAutosaveInterval(
        KV_GetInt32(folder, Key_MaxAutosaveInterval, static_cast<int32_t>(GetMaxAutosaveInterval())));
}

void SavePersistientOptions() {
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsFolderName);
    if (GetLastStartupCaseFileName().IsNotNull())
        KV_SetFileName(folder, Key_LastStartupCaseFileName, GetLastStartupCaseFileName());
    KV_SetInt32(folder, Key_MaxAutosaveInterval, static_cast<int32_t>(GetMaxAutosaveInterval()));
}

// The display is gone (the X server ended, the window killed by another client) and the program
// ends at once: the open case is written first, with the progress display off, since nothing may
// reach a window now. The next start offers that case, under the name it was last saved as, as
// after an orderly exit: the settings are written now, since the program's own end never comes.
void SaveCaseOnALostDisplay() {
    KV_ProgressReportService_RegisterPrimaryDisplayHook(nullptr);
    KV_ProgressReportService_Manager::SetBlockSecondaryDisplayHooks(true);
    if (Dravik_TextPaneGlyph *pane = Dravik_Subsystem_TextPane_GetTextPaneGlyph())
        pane->SavePendingEditWithoutDialogs();
    SaveCaseBeforeTheProgramEnds();
    SetLastStartupCaseFileName(GetCurrentCaseFileName());
    SavePersistientOptions();
    KVF_PLUGIN_InsureAppConfigRegistrySaved();
}

void RespondToExitRequest() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_KeepOrDiscardChangesOfAReadOnlyCase();
    SetLastStartupCaseFileName(GetCurrentCaseFileName());
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
}

void DebugDump(KV_TextStreamFormatter &f) {
    f.WriteString("\nCurrent Dravik Case:\n\n");
    f.WriteString("    CurrentCaseFileName     = \"" + GetCurrentCaseFileName().GetAbsolutePathName() +
                  "\"\n");
    f.WriteString("    LastStartupCaseFileName = \"" + GetLastStartupCaseFileName().GetAbsolutePathName() +
                  "\"\n");
    f.WriteString("\n");
}
// The "Autosave System" page of the options dialog.
class AutosaveSystemOptions_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    AutosaveSystemOptions_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Autosave System", nullptr) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Interval =
            new KVF_IntegerInputGlyph(static_cast<int32_t>(GetMaxAutosaveInterval()), 10, 10000, 5);
        Control_Interval->SetUnitName(IntervalUnit);
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(new KVF_StoredLabelGlyph("&Autosave new data at least every  "));
        row->AddToRightEdge(Control_Interval);
        row->AddToRightEdge(new KVF_StoredLabelGlyph("  " + IntervalUnit));
        column->AddToBottom(row);
    }
    void LoadControls() const override {
        Control_Interval->SetValue(static_cast<int32_t>(GetMaxAutosaveInterval()));
    }
    void SaveControls() override { SetMaxAutosaveInterval(Control_Interval->GetValue()); }
    void SaveData() override { Saved = static_cast<int32_t>(GetMaxAutosaveInterval()); }
    void RestoreData() override { SetMaxAutosaveInterval(Saved); }

private:
    // The interval's unit, shown beside the field and named by its refusal.
    inline static const KV_String IntervalUnit = "seconds";
    KVF_IntegerInputGlyph *Control_Interval = nullptr;
    int32_t Saved = 0;
};

class AutosaveSystemOptions_ApplicationOptionsDialogBoxPageType
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new AutosaveSystemOptions_OptionsHierarchyDialogBoxPage;
    }
};
} // namespace

void Dravik_Subsystem_SaveAndLoad_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializeGlobal:
        LoadPersistientOptions();
        break;
    case KV_InitializationService::Stage_InitializeInteractive:
        W32SI_SetDisplayLostHandler(SaveCaseOnALostDisplay);
        Dravik_Subsystem_SaveAndLoad_RespondToStartRequest();
        // The batch flags act on the start-up case and end the program.
        Dravik_HandleMakeOPXCommandLineOptionIfNecessary();
        break;
    case KV_InitializationService::Stage_DeinitializeInteractive:
        RespondToExitRequest();
        // The exit wrote the case; a display lost from now on loses nothing.
        W32SI_SetDisplayLostHandler(nullptr);
        break;
    case KV_InitializationService::Stage_DeinitializeMainWindow:
        SavePersistientOptions();
        break;
    default:
        break;
    }
}

void Dravik_Subsystem_SaveAndLoad_Register() {
    static AutosaveSystemOptions_ApplicationOptionsDialogBoxPageType pageType;
    Dravik_RegisterCommandLineCaseFileName();
    KV_InitializationService::Register(Dravik_Subsystem_SaveAndLoad_InitializationServiceCallback);
    KV_Debug_RegisterDumpFunction(DebugDump);
}
