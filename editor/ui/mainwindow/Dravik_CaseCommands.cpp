#include "Dravik_CaseCommands.h"

#include "Dravik_Case.h"
#include "Dravik_CaseFileCommands.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_ContactInfoWelcomeDialog.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_MakeOPXCommandLineOption.h"
#include "Dravik_Model.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_ViewControls.h"

#include "KVF_Application.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_FileUtils.h"

#include <cstdio>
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

KV_String Quoted(const KV_String &text) {
    return Dravik_QuotedFileText(text);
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

// The save-mode query of File New and Save As. It starts in the folder of the name proposed, not
// in the one the dialog was last left in.
KV_FileName RunSaveModeDialogBox(const KV_FileName &start, const char *optionsFolder, const char *title) {
    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    box.SetFileName(start);
    if (start.HasPath())
        box.SetInitialDirectory(KV_FileName(start.GetAbsolutePathName()).GetPath());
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

// A new case is proposed in the user's own folder of cases, whichever case is open: the folder
// the README names, never the suite tree and not the folder of a case that happens to be open.
// Where that folder cannot be made the name alone is proposed, and the user chooses the folder.
KV_FileName RunNewDialogBox() {
    KV_String folder;
    try {
        folder = Dravik_GetUserCasesDirectory();
    } catch (const KV_Exception &) {
    }
    return RunSaveModeDialogBox(KV_FileName(folder + "My Dravik Case." + CaseExtension()),
                                "Dravik_NewDialogBox", "Select Name of the New Dravik Case File");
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

// Where the new case's site is. Its reference point is the origin of the plane coordinates in
// which every place of the case is drawn and given to the models, and those hold only so far from
// it, so it is asked for before anything is placed. The new-case model's point is offered.
class SiteLocationDialogBox : public KVF_SimpleDialogBox {
public:
    explicit SiteLocationDialogBox(const KV_Point<double> &initial)
        : KVF_SimpleDialogBox("Site Location", ButtonsBelowCentred, false), Initial(initial) {
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Dravik_SiteLocationDialogBox"));
        Location = Dravik_CreateReferencePointLocationInput();
        AddToClientArea(
            new KVF_StoredLabelGlyph("Where is the site?  Give the location of the case reference "
                                     "point, near the middle of what the case holds:"),
            KV_String());
        AddToClientArea(Location, "Reference Point &Location");
    }
    void LoadControls() override { Location->SetValue(Initial); }
    KV_Point<double> GetLocation() const { return Location->GetValue(); }

private:
    KV_Point<double> Initial;
    KVGISxKVF_CoordinateInputGlyph *Location = nullptr;
};

// Asks where the site is and puts its reference point there; a cancel raises the user's cancel.
void AskForSiteLocation(Dravik_Case &newCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(newCase);
    if (!site)
        return;
    SiteLocationDialogBox box(site->GetReferencePointLocation());
    box.Run();
    site->SetReferencePointLocation(box.GetLocation());
}

void CreateNewCase() {
    const KV_FileName fileName = RunNewDialogBox();
    Dravik_Case newCase;
    Dravik_StartNewCase(newCase);
    AskForSiteLocation(newCase);
    SetCurrentCaseFileNameIfNotAlreadyOpen(fileName);
    Dravik_GetCurrentCase()->Copy(newCase);
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase,
                              "Create new Dravik case " + Quoted(fileName.GetFileName()));
    UpdateTitleBar();
}

void QueryAndLoadCase() {
    Dravik_LoadOrImportCase(RunLoadDialogBox());
}

void SaveCaseAs() {
    const KV_FileName oldName = GetCurrentCaseFileName();
    const KV_FileName newName = RunSaveModeDialogBox(GetCurrentCaseFileName(), "Dravik_SaveAsDialogBox",
                                                     "Select New File Name for this Dravik Case");
    SetCurrentCaseFileNameIfNotAlreadyOpen(newName);
    Dravik_TakeTheCasesOwnFilesAlong(oldName, newName);
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RenameCase,
                              "Rename Dravik case\nfrom " + Quoted(oldName.GetAbsolutePathName()) + "\nto " +
                                  Quoted(newName.GetAbsolutePathName()));
    UpdateTitleBar();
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
        // Cancel here ends the program, which a user should know before pressing it.
        AddToClientArea(new KVF_StoredLabelGlyph("Cancel closes Dravik."), KV_String());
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
    // A shipped sample as the last case (from before the samples were the user's own) gives way to
    // the user's copy of it.
    SetLastStartupCaseFileName(UserCopyOfShippedCase(GetLastStartupCaseFileName()));
    if (!KV_FileUtils::FileExists(GetLastStartupCaseFileName())) {
        SetLastStartupCaseFileName(GetDefaultLastStartupCaseFileName());
        initial = Dravik_StartupAction_OpenAnotherCase;
    }
    NewOrLoadDialogBox box(initial);
    box.Run();
    return box.GetChoice();
}

// The case the command line names, when it names one. One that cannot be opened is told as File
// Open tells it, and on standard error, and the start goes on as without it; a batch run, which
// needs that case, ends there with the error.
bool LoadCommandLineCase() {
    const KV_String named = Dravik_GetCommandLineCaseFileName();
    if (named.IsEmpty())
        return false;
    try {
        // A batch flag's run has no one to answer a dialog: it refuses a value that cannot be read,
        // as the batch driver does, and names the keys the file lacked on standard output.
        Dravik_LoadOrImportCase(KV_FileName(named),
                                Dravik_IsMakeOPXCommandLineOptionPresent()
                                    ? Dravik_SaveAndLoad::UnreadableValuesOnOpen::Refuse
                                    : Dravik_SaveAndLoad::UnreadableValuesOnOpen::OfferDefaults);
        return true;
    } catch (const KV_Exception &error) {
        if (Dravik_IsMakeOPXCommandLineOptionPresent()) {
            KV_EnterBatchErrorMode();
            KV_EndBatchRunWithError(error);
        }
        KV_ReportCommandLineError(error);
        return false;
    } catch (const KV_CancelCurrentOperationException &) {
        // The load stopped at a notice the user has seen and answered ("Case already open", say):
        // standard error says which case was not opened, and the start goes on as without it.
        const KV_Exception error("Case Not Opened", "The case file \"" +
                                                        KV_FileName(named).GetAbsolutePathName() +
                                                        "\" was not opened.");
        if (Dravik_IsMakeOPXCommandLineOptionPresent()) {
            KV_EnterBatchErrorMode();
            KV_EndBatchRunWithError(error);
        }
        KV_WriteStandardErrorLine(KV_ErrorAsOneLine(error));
        return false;
    }
}

void ActOnStartupChoice(Dravik_StartupActionType choice) {
    switch (choice) {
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

// "Starting Dravik" until a case is open: a choice that fails is told and one cancelled on the
// way (its file dialog, a notice) changes nothing, and both come back to the dialog. Only the
// dialog's own Cancel ends the start, and with it the program.
void LoadInitialCase() {
    if (LoadCommandLineCase())
        return;
    for (;;) {
        const Dravik_StartupActionType choice = RunNewOrLoadDialogBox();
        try {
            ActOnStartupChoice(choice);
            return;
        } catch (const KV_CancelCurrentOperationException &) {
        } catch (const KV_Exception &error) {
            KV_ReportError(error, KV_ReportErrorLevel_Error);
        }
    }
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

namespace {
enum RepairedCaseChoice : int32_t { SaveRepairs, SaveRepairsElsewhere, LeaveTheFile, KeepTheCaseOpen };

// The case opened with fields at their defaults, its file still as it was: before the case is left,
// the user says whether the repaired case goes over that file, into another, or nowhere.
void SaveOrLeaveTheRepairsOfADamagedCase() {
    if (!RepairsAwaitTheUsersWord() || !HasUnsavedChanges())
        return;
    const KV_String name = Quoted(GetCurrentCaseFileName().GetFileName());
    KVF_SimpleMessageDialogBox question;
    question.SetTitle("Repaired Case Not Saved");
    question.SetText("The Dravik case " + name +
                     " was opened with fields at their defaults in place of values its file holds that "
                     "could not be read, and the file still holds what it held.  Save the repaired case "
                     "over the file " +
                     name + ", save it to another file, or leave the file as it was?");
    question.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    question.AddButton("&Save Repaired Case", SaveRepairs, false);
    question.AddButton("Save &As...", SaveRepairsElsewhere, false);
    question.AddButton("&Leave the File as It Was", LeaveTheFile, false);
    question.AddCancelButton("&Cancel", KeepTheCaseOpen, false);
    // Nothing is written over the damaged file by a key pressed without reading.
    question.SetDefaultButton(KeepTheCaseOpen);
    question.Run();
    switch (question.GetButtonPressed()) {
    case SaveRepairs:
        SaveRepairedCase();
        return;
    case SaveRepairsElsewhere:
        Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest();
        if (RepairsAwaitTheUsersWord() || HasUnsavedChanges())
            throw KV_CancelCurrentOperationException();
        return;
    case LeaveTheFile:
        DiscardUnsavedChanges();
        return;
    default:
        throw KV_CancelCurrentOperationException();
    }
}
} // namespace

void Dravik_KeepOrDiscardChangesOfAReadOnlyCase() {
    SaveOrLeaveTheRepairsOfADamagedCase();
    if (!IsCaseOpenReadOnly() || !HasUnsavedChanges())
        return;
    KVF_YesOrNoDialogBox question(
        "The Dravik case \"" + GetCurrentCaseFileName().GetFileName() +
            "\" was opened read-only, so its changes cannot be saved to its file.  Choose Save As to save "
            "the case with its changes to another file, or discard the changes.",
        "Unsaved Changes", KVF_YesOrNoDialogBox::SelectedButton_Yes, true, "&Save As...", "&Discard Changes",
        "&Cancel");
    question.Run();
    if (question.AnswerWasNo()) {
        DiscardUnsavedChanges();
        return;
    }
    if (!question.AnswerWasYes())
        throw KV_CancelCurrentOperationException();
    Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest();
    if (IsCaseOpenReadOnly() || HasUnsavedChanges())
        throw KV_CancelCurrentOperationException();
}

namespace {
// Before another case takes the place of one open read-only, its changes are saved elsewhere or let
// go, as at the exit; false when the user keeps the case open with them.
bool ChangesOfAReadOnlyCaseSettled() {
    try {
        Dravik_KeepOrDiscardChangesOfAReadOnlyCase();
        return true;
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
}
} // namespace

void Dravik_Subsystem_SaveAndLoad_RespondToNewRequest() {
    if (ChangesOfAReadOnlyCaseSettled())
        Dravik_AsUserAction(Dravik_UserAction_NewCase, CreateNewCase);
}

void Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest() {
    if (ChangesOfAReadOnlyCaseSettled())
        Dravik_AsUserAction(Dravik_UserAction_OpenCase, QueryAndLoadCase);
}

void Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest() {
    Dravik_AsUserAction(Dravik_UserAction_SaveCaseAs, SaveCaseAs);
}

void Dravik_Subsystem_SaveAndLoad_RespondToStartRequest() {
    // A batch run has no one to answer the first-start question: it would wait for ever. Nor is
    // anyone there to read a dialog: the notices of its open are lines on standard error.
    if (Dravik_IsMakeOPXCommandLineOptionPresent())
        Dravik_SetCaseUserInterface(nullptr);
    else {
        // The start's errors (a case that cannot be read, chosen in "Starting Dravik" or named on
        // the command line) are told in the framework's error box with its picture, as File Open
        // tells them: the framework installs its reporter only as the message loop starts, and the
        // plain message box before it shows no picture.
        if (KVF_ApplicationInstance)
            KV_SetErrorReportFunction(&KVF_StandardErrorReportingFun);
        Dravik_QueryForInitialDefaultContactInfoIfNecessary();
    }
    Dravik_AsUserAction(Dravik_UserAction_Startup, LoadInitialCase);
}
