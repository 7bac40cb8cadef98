#include "Dravik_CaseCommands.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_DVK.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_MakeOPXCommandLineOption.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

#include <vector>

namespace {
using namespace Dravik_SaveAndLoad;

KV_String &CommandLineCaseFileNameForTest() {
    static KV_String name;
    return name;
}

// The command line's trailing free text; made when the editor registers its start-up.
const KV_FinalTextCommandLineElement *&CommandLineElement_Case() {
    static const KV_FinalTextCommandLineElement *element = nullptr;
    return element;
}

// A file format the editor converts into a case, in the order the formats are tried.
struct ImportFormat {
    bool (*Contains)(const KV_FileName &);
    void (*Import)(const KV_FileName &, Dravik_Case &);
    const char *FormatName;
};

void ImportOPS(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_ImportCase_OPS(fileName, aCase, 0);
}

const ImportFormat ImportFormats[] = {
    {Dravik_ContainsCase_OPS, ImportOPS, ".ops\\.opx"},
    {Dravik_ContainsCase_DVK, Dravik_ImportCase_DVK, ".dvk"},
    {Dravik_ContainsCase_Rivvel2, Dravik_ImportCase_Rivvel2, ".inp"},
    {Dravik_ContainsCase_Rivvel3, Dravik_ImportCase_Rivvel3, ".ins\\.inx"},
};

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

KV_FileName StartingFileName() {
    if (GetCurrentCaseFileName().IsNotNull())
        return GetCurrentCaseFileName();
    if (GetLastStartupCaseFileName().IsNotNull())
        return GetLastStartupCaseFileName();
    return GetDefaultLastStartupCaseFileName();
}

KV_String CaseExtension() {
    return Dravik_GetFileExtension_DravikCase();
}

// The save-mode query of File New and Save As.
KV_FileName RunSaveModeDialogBox(const KV_FileName &start, const char *optionsFolder, const char *title) {
    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    box.SetFileName(start);
    box.AddFilter("Dravik Case", CaseExtension(), nullptr, true);
    box.SetOptionsFolderName(optionsFolder);
    box.SetTitle(title);
    box.SetDefaultExtension(CaseExtension());
    box.SetFileMustExist(false);
    box.SetVerifyOnOverwrite(true);
    box.SetInhibitAllFilesFilter(true);
    box.Run();
    return box.GetFileName();
}

KV_FileName RunNewDialogBox() {
    return RunSaveModeDialogBox(KV_SetBase(StartingFileName(), "My Dravik Case"), "Dravik_NewDialogBox",
                                "Select Name of the New Dravik Case File");
}

KV_FileName RunLoadDialogBox() {
    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
    box.SetFileName(StartingFileName());
    box.SetOptionsFolderName("Dravik_LoadDialogBox");
    box.SetTitle("Select a Noise Case File to Open");
    box.SetDefaultExtension(CaseExtension());
    box.SetFileMustExist(true);
    const std::vector<KV_String> cases = {CaseExtension(), Dravik_GetFileExtension_DVK()};
    const std::vector<KV_String> decks = {Dravik_GetFileExtension_OPS(), Dravik_GetFileExtension_OPX()};
    const std::vector<KV_String> rivvel = {Dravik_GetFileExtension_INS(), Dravik_GetFileExtension_INX(),
                                           Dravik_GetFileExtension_RivvelVer2()};
    auto joined = [](const std::vector<KV_String> &extensions, const char *separator) {
        KV_String text;
        for (const KV_String &e : extensions)
            text += (text.IsEmpty() ? KV_String() : KV_String(separator)) + e;
        return text;
    };
    std::vector<KV_String> all = cases;
    all.insert(all.end(), decks.begin(), decks.end());
    all.insert(all.end(), rivvel.begin(), rivvel.end());
    // Filters are told apart by their user data.
    static const char FilterTags[4] = {};
    box.AddFilter("All Recognized File Types", joined(all, ","), (void *)&FilterTags[0], true);
    box.AddFilter("Dravik Cases (*." + joined(cases, ", *.") + ")", joined(cases, ","),
                  (void *)&FilterTags[1], false);
    box.AddFilter("OPS/OPX Files (*." + joined(decks, ", *.") + ")", joined(decks, ","),
                  (void *)&FilterTags[2], false);
    box.AddFilter("Rivvel Input Files (*." + joined(rivvel, ", *.") + ")", joined(rivvel, ","),
                  (void *)&FilterTags[3], false);
    box.Run();
    return box.GetFileName();
}

// A new case as File New and the imports start it: the model case when there is one, with the
// chunks every case holds.
void StartNewCase(Dravik_Case &aCase) {
    const KV_FileName model = GetDefaultNewCaseFileName();
    if (KV_FileUtils::FileExists(model))
        Dravik_LoadCase(model, aCase);
    Dravik_InsureRequiredChunksPresent(aCase);
}

void CreateNewCase() {
    const KV_FileName fileName = RunNewDialogBox();
    Dravik_Case newCase;
    StartNewCase(newCase);
    SetCurrentCaseFileNameIfNotAlreadyOpen(fileName);
    Dravik_GetCurrentCase()->Copy(newCase);
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase,
                              "Create new Dravik case " + Quoted(fileName.GetFileName()));
    UpdateTitleBar();
}

// OK goes on, Cancel throws the user's cancel. A batch run answers it on its console.
void ShowNotice(const KV_String &text, const KV_String &title) {
    Dravik_ConfirmOrCancel(text, title, Dravik_NoticeType::Information);
}

void ImportCase(const KV_FileName &source) {
    const KV_FileName converted = KV_SetExtension(source, CaseExtension());
    if (KV_FileUtils::FileExists(converted) && !(converted == source)) {
        ShowNotice("The Dravik " + source.GetExtension() + " file " + Quoted(source.GetFileName()) +
                       " was previously converted into a new-format ." + CaseExtension() + " file named " +
                       Quoted(converted.GetFileName()) + ".  Therefore, " + Quoted(converted.GetFileName()) +
                       " will be opened instead.",
                   "Opening " + converted.GetFileName() + " Instead of " + source.GetFileName());
        LoadCase(converted);
        return;
    }
    Dravik_Case imported;
    StartNewCase(imported);
    const ImportFormat *format = nullptr;
    try {
        for (const ImportFormat &f : ImportFormats)
            if (f.Contains(source)) {
                format = &f;
                break;
            }
        if (!format)
            throw KV_Exception("Error Importing Dravik Case",
                               "Dravik cannot recognize the type of this file.");
        format->Import(source, imported);
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to import a Dravik case from the file " +
                              Quoted(source.GetAbsolutePathName()) + ".");
        throw;
    }
    const KV_String formatName = format->FormatName;
    ShowNotice(
        "You are opening the " + formatName + " file " + Quoted(source.GetFileName()) + ".  The " +
            formatName +
            " format is no longer used to store Dravik cases.  Therefore, Dravik will convert this file "
            "into a new-format ." +
            CaseExtension() + " file named " + Quoted(converted.GetFileName()) + ".",
        "Converting " + source.GetFileName() + " to " + converted.GetFileName());
    SetCurrentCaseFileNameIfNotAlreadyOpen(converted);
    Dravik_GetCurrentCase()->Copy(imported);
    UpdateTitleBar();
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase,
                              "Create new Dravik case " + Quoted(converted.GetFileName()) +
                                  "\n\nThis case was created by importing the " + formatName + " file " +
                                  Quoted(source.GetFileName()));
    SaveCaseIfFullSaveChecksumHasChanged();
}

void LoadOrImportCase(const KV_FileName &fileName) {
    if (!KV_FileUtils::FileExists(fileName) || Dravik_ContainsCase(fileName))
        LoadCase(fileName);
    else
        ImportCase(fileName);
}

void QueryAndLoadCase() {
    LoadOrImportCase(RunLoadDialogBox());
}

void SaveCaseAs() {
    const KV_FileName oldName = GetCurrentCaseFileName();
    const KV_FileName newName = RunSaveModeDialogBox(GetCurrentCaseFileName(), "Dravik_SaveAsDialogBox",
                                                     "Select New File Name for this Dravik Case");
    SetCurrentCaseFileNameIfNotAlreadyOpen(newName);
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RenameCase,
                              "Rename Dravik case\nfrom " + Quoted(oldName.GetAbsolutePathName()) + "\nto " +
                                  Quoted(newName.GetAbsolutePathName()));
    UpdateTitleBar();
}

void WriteCaseAsXML() {
    Dravik_SaveCase(KV_SetExtension(GetCurrentCaseFileName(), "xml"), *Dravik_GetCurrentCase(),
                    Dravik_CaseFileFormat_XML);
}

class NewOrLoadDialogBox : public KVF_SimpleDialogBox {
public:
    explicit NewOrLoadDialogBox(Dravik_StartupActionType initial)
        : KVF_SimpleDialogBox("Starting Dravik", ButtonsBelowCentred, false), Initial(initial) {
        AddHelpTopic("Dravik_IntroductionToCases_id", 0);
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Dravik_NewOrLoadDialogBox"));
        Choice = new KVF_RadioButtonGroupGlyph;
        Choice->AddToBottom("Open the last case you worked on (" +
                            GetLastStartupCaseFileName().GetFileName() + ")");
        Choice->AddToBottom("Open another case");
        Choice->AddToBottom("Create a new case");
        AddToClientArea(new KVF_StoredLabelGlyph("What would you like to do?"), KV_String());
        AddToClientArea(Choice, KV_String());
        SetInitiallySelectedControl(Choice);
    }
    void LoadControls() override { Choice->SetValue(Initial, false); }
    Dravik_StartupActionType GetChoice() const {
        return static_cast<Dravik_StartupActionType>(Choice->GetValue());
    }

private:
    Dravik_StartupActionType Initial;
    KVF_RadioButtonGroupGlyph *Choice = nullptr;
};

Dravik_StartupActionType RunNewOrLoadDialogBox() {
    Dravik_StartupActionType initial = Dravik_StartupAction_OpenLastCase;
    if (!KV_FileUtils::FileExists(GetLastStartupCaseFileName())) {
        SetLastStartupCaseFileName(GetDefaultLastStartupCaseFileName());
        initial = Dravik_StartupAction_OpenAnotherCase;
    }
    NewOrLoadDialogBox box(initial);
    box.Run();
    return box.GetChoice();
}

void LoadInitialCase() {
    if (!Dravik_GetCommandLineCaseFileName().IsEmpty()) {
        LoadOrImportCase(KV_FileName(Dravik_GetCommandLineCaseFileName()));
        return;
    }
    switch (RunNewOrLoadDialogBox()) {
    case Dravik_StartupAction_OpenLastCase:
        LoadCase(GetLastStartupCaseFileName());
        break;
    case Dravik_StartupAction_OpenAnotherCase:
        QueryAndLoadCase();
        break;
    case Dravik_StartupAction_CreateNewCase:
        CreateNewCase();
        break;
    }
}

// The one bracket of every request.
template <class Work> void AsUserAction(Dravik_UserActionType action, Work work) {
    Dravik_NoteUserAction_Before(action);
    work();
    Dravik_NoteUserAction_After(action);
}
} // namespace

void Dravik_RegisterCommandLineCaseFileName() {
    static const KV_FinalTextCommandLineElement element{KV_String()};
    CommandLineElement_Case() = &element;
}

void Dravik_SetCommandLineCaseFileNameForTest(const KV_String &fileName) {
    CommandLineCaseFileNameForTest() = fileName;
}

KV_String Dravik_GetCommandLineCaseFileName() {
    if (!CommandLineCaseFileNameForTest().IsEmpty())
        return CommandLineCaseFileNameForTest();
    return CommandLineElement_Case() ? CommandLineElement_Case()->GetValue() : KV_String();
}

void Dravik_Subsystem_SaveAndLoad_RespondToNewRequest() {
    AsUserAction(Dravik_UserAction_NewCase, CreateNewCase);
}

void Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest() {
    AsUserAction(Dravik_UserAction_OpenCase, QueryAndLoadCase);
}

void Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(const KV_FileName &fileName) {
    AsUserAction(Dravik_UserAction_OpenCase, [&] { LoadOrImportCase(fileName); });
}

void Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest() {
    AsUserAction(Dravik_UserAction_SaveCaseAs, SaveCaseAs);
}

void Dravik_Subsystem_SaveAndLoad_RespondToWriteCaseAsXMLRequest() {
    AsUserAction(Dravik_UserAction_SaveCaseAs, WriteCaseAsXML);
}

void Dravik_Subsystem_SaveAndLoad_RespondToStartRequest() {
    // A batch run has no one to answer the first-start question: it would wait for ever.
    if (!Dravik_IsMakeOPXCommandLineOptionPresent())
        Dravik_QueryForInitialDefaultContactInfoIfNecessary();
    AsUserAction(Dravik_UserAction_Startup, LoadInitialCase);
}

void Dravik_Subsystem_SaveAndLoad_RespondToBatchStartRequest(const KV_FileName &fileName) {
    AsUserAction(Dravik_UserAction_Startup, [&] { LoadOrImportCase(fileName); });
}
