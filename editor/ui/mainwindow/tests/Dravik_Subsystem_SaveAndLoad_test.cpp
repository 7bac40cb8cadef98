// The case file of the editor: when the user actions write it, the temporary file and rename that
// keep the old file whole, failed and interrupted writes, and the lock against a second copy
// (another process here, alive or killed).

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCommands.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ConsoleCaseUserInterface.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_Path.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_LockFile.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Dravik_SaveAndLoad;

constexpr DWORD AutosaveIntervalMs = 180000;

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string S(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// A path of the system as the programs name it.
KV_FileName Name(const fs::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

std::string ReadBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> &ReportedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

void RecordError(const KV_Exception &e, KV_ReportErrorLevelType) {
    ReportedErrors().push_back(S(e.GetName()) + ": " + S(e.GetDescription()));
}

Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}

// The runway's name is undo data; the view shown is saved with the case, but not undone.
void RenameRunway(const char *name) {
    for (auto it = Current().GetChunksByTypeId(Dravik_GetRunwayChunkTypeId()); it.IsValid(); it.Increment())
        it.Value().Chunk->SetInstanceName(name);
}

std::vector<std::string> RunwayNamesInFile(const fs::path &file) {
    Dravik_Case read;
    Dravik_LoadCase(Name(file), read);
    return ChunkNames(read, Dravik_GetRunwayChunkTypeId());
}

void ChangeViewOnly() {
    Dravik_GetViewState(Current())->SetViewId(
        Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), KV_UID::GenerateUnique()));
}

// The runways sorted by name when they were not sorted, else unsorted again.
void ChangeRunwaySorting() {
    Dravik_Chunk_ViewState &viewState = *Dravik_GetViewState(Current());
    Dravik_SortingAndFilteringOptionsSet set = viewState.GetSortingAndFilteringOptionsSet();
    Dravik_SortingOptions sorting = set.GetSortingOptions(Dravik_GetRunwayChunkTypeId());
    KV_Array<KV_UID> keys;
    if (sorting.GetSortingKeys().GetLength() == 0)
        keys.SetLength(1, Dravik_GetSortingAndFilteringKey_Name());
    sorting.SetSortingKeys(keys);
    set.SetSortingOptions(Dravik_GetRunwayChunkTypeId(), sorting);
    viewState.SetSortingAndFilteringOptionsSet(set);
}

std::string RunwayNameOnDisk(const fs::path &file) {
    Dravik_Case read;
    Dravik_LoadCase(Name(file), read);
    for (auto it = read.GetChunksByTypeId(Dravik_GetRunwayChunkTypeId()); it.IsValid(); it.Increment())
        return S(it.Value().Chunk->GetInstanceName());
    return "(none)";
}

// A case folder of the test's own with the current case written to "case.dravik" and adopted,
// on the headless display's clock.
class CaseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SONDREL_DISPLAY", "headless", 1);
        W32SI_AdvanceVirtualClock(0);
        static bool registered = false;
        if (!registered)
            KV_ReportError_RegisterCallbackFun(RecordError);
        registered = true;
        ReportedErrors().clear();
        ResetForTest();
        Folder =
            fs::temp_directory_path() / ("dravik_save_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        File = Folder / "case.dravik";
        Dravik_Case fresh;
        Current().Copy(fresh);
        Dravik_InsureRequiredChunksPresent(Current());
        Current().AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())->SetInstanceName("R1");
        SetCurrentCaseFileNameIfNotAlreadyOpen(Name(File));
        SaveCase();
    }
    void TearDown() override {
        Dravik_SetCaseWriteTestHook(nullptr);
        ResetForTest();
        fs::permissions(File, fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(Folder);
    }
    fs::path Lock() const { return Folder / "case.lock"; }
    fs::path Temporary() const { return Folder / "case.dravik.temp_save"; }

    fs::path Folder;
    fs::path File;
};

// The kinds of change before an action: data that undo covers, the lists' sorting (saved with
// the case, not undone), and only the view shown.
enum class Change { Data, Sorting, ViewOnly };

void Make(Change change, const char *name) {
    switch (change) {
    case Change::Data:
        RenameRunway(name);
        break;
    case Change::Sorting:
        ChangeRunwaySorting();
        break;
    case Change::ViewOnly:
        ChangeViewOnly();
        break;
    }
}

// What one action does to the file: the change made before it, whether the autosave interval
// has run out, and whether the action writes the case.
struct SaveRule {
    const char *Name;
    Dravik_UserActionType Action;
    Change Before;
    bool IntervalRunOut;
    bool Written;
};

const SaveRule SaveRules[] = {
    {"edit before the interval", Dravik_UserAction_ChangeData, Change::Data, false, false},
    {"edit after the interval", Dravik_UserAction_ChangeData, Change::Data, true, true},
    {"view-only change by the timed check", Dravik_UserAction_ChangeData, Change::ViewOnly, true, false},
    {"add", Dravik_UserAction_AddObject, Change::Data, true, true},
    {"delete", Dravik_UserAction_DeleteObjects, Change::Data, true, true},
    {"go to view", Dravik_UserAction_GoToView, Change::Data, true, true},
    {"undo or redo", Dravik_UserAction_UndoRedo, Change::Data, true, true},
    {"command", Dravik_UserAction_Command, Change::Data, true, false},
    {"drag move", Dravik_UserAction_ChangeDataWhileDragging, Change::Data, true, false},
    {"back or forward", Dravik_UserAction_Navigate, Change::Data, true, false},
    {"start-up", Dravik_UserAction_Startup, Change::Data, true, false},
    // Where the user stands in the editor never causes a write of its own.
    {"view-only change before New", Dravik_UserAction_NewCase, Change::ViewOnly, false, false},
    {"view-only change before Open", Dravik_UserAction_OpenCase, Change::ViewOnly, false, false},
    {"view-only change before a run", Dravik_UserAction_RunCase, Change::ViewOnly, false, false},
    {"view-only change around Save As", Dravik_UserAction_SaveCaseAs, Change::ViewOnly, false, false},
    {"view-only change at exit", Dravik_UserAction_Exit, Change::ViewOnly, false, false},
    {"edit at exit", Dravik_UserAction_Exit, Change::Data, false, true},
    {"edit before Open", Dravik_UserAction_OpenCase, Change::Data, false, true},
    {"sorting change before a run", Dravik_UserAction_RunCase, Change::Sorting, false, true},
    {"sorting change at exit", Dravik_UserAction_Exit, Change::Sorting, false, true},
};

TEST_F(CaseFolder, EachActionWritesTheCaseOnlyWhenItsRuleSays) {
    for (const SaveRule &rule : SaveRules) {
        SCOPED_TRACE(rule.Name);
        SaveCase();
        const std::string before = ReadBytes(File);
        Make(rule.Before, rule.Name);
        if (rule.IntervalRunOut)
            W32SI_AdvanceVirtualClock(AutosaveIntervalMs);
        Dravik_NoteUserAction_Before(rule.Action);
        Dravik_NoteUserAction_After(rule.Action);
        EXPECT_EQ(ReadBytes(File) != before, rule.Written);
        if (rule.Written && rule.Before == Change::Data) {
            EXPECT_EQ(RunwayNameOnDisk(File), rule.Name);
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The view shown is written with the next edit; alone it leaves the file as it was.
TEST_F(CaseFolder, TheViewShownIsWrittenWithAnEditButNeverAlone) {
    LoadCase(Name(File));
    const std::string loaded = ReadBytes(File);
    ChangeViewOnly();
    const Dravik_ViewId shown = Dravik_GetViewState(Current())->GetViewId();
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
    EXPECT_EQ(ReadBytes(File), loaded);

    RenameRunway("edited");
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
    Dravik_Case read;
    Dravik_LoadCase(Name(File), read);
    EXPECT_EQ(RunwayNameOnDisk(File), "edited");
    EXPECT_EQ(Dravik_GetViewState(read)->GetViewId().GetChecksum(), shown.GetChecksum());
}

TEST_F(CaseFolder, TheIntervalCountsFromTheLastWriteOrLoad) {
    LoadCase(Name(File));
    W32SI_AdvanceVirtualClock(AutosaveIntervalMs - 1000);
    RenameRunway("early");
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    EXPECT_EQ(RunwayNameOnDisk(File), "R1");
    W32SI_AdvanceVirtualClock(1000);
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
    EXPECT_EQ(RunwayNameOnDisk(File), "early");

    // A shorter interval from the options applies from the moment it is set.
    SetMaxAutosaveInterval(10);
    RenameRunway("soon");
    W32SI_AdvanceVirtualClock(10000);
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    EXPECT_EQ(RunwayNameOnDisk(File), "soon");
}

TEST_F(CaseFolder, OpeningACaseLeavesItsFileUntouchedAndInhibitedSavesWriteNothing) {
    const auto written = fs::last_write_time(File);
    LoadCase(Name(File));
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
    EXPECT_EQ(fs::last_write_time(File), written);

    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    RenameRunway("never");
    ChangeViewOnly();
    for (Dravik_UserActionType action : {Dravik_UserAction_RunCase, Dravik_UserAction_Exit}) {
        Dravik_NoteUserAction_Before(action);
        Dravik_NoteUserAction_After(action);
    }
    EXPECT_EQ(RunwayNameOnDisk(File), "R1");
    EXPECT_FALSE(ErrorOccurredDuringLastCaseSave());
}

TEST_F(CaseFolder, AWriteReplacesTheFileThroughTheTemporaryFileAndNeverFollowsALink) {
    // A leftover of an interrupted write, here a link to a file of someone else's.
    const fs::path victim = Folder / "victim.txt";
    std::ofstream(victim) << "not yours";
    fs::create_symlink(victim, Temporary());
    RenameRunway("R2");
    SaveCase();
    EXPECT_EQ(ReadBytes(victim), "not yours");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Temporary())));
    EXPECT_EQ(RunwayNameOnDisk(File), "R2");
    EXPECT_FALSE(ErrorOccurredDuringLastCaseSave());
}

TEST_F(CaseFolder, AWriteThatFailsHalfWayKeepsTheOldFileAndReportsTheAdvice) {
    const std::string before = ReadBytes(File);
    Dravik_SetCaseWriteTestHook([](int64_t) { throw KV_Exception("Disk Full", "The disk is full."); });
    RenameRunway("lost");
    EXPECT_THROW(SaveCase(), KV_CancelCurrentOperationException);
    EXPECT_EQ(ReadBytes(File), before);
    EXPECT_FALSE(fs::exists(Temporary()));
    EXPECT_TRUE(ErrorOccurredDuringLastCaseSave());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(
        ReportedErrors()[0],
        "Disk Full: The disk is full.\n\nThis error occurred while attempting to save a Dravik case to the "
        "file \"" +
            File.string() + "\".  Try saving the case to another file (choose Save As from the File menu).");
    // The next write succeeds and clears the error.
    Dravik_SetCaseWriteTestHook(nullptr);
    SaveCase();
    EXPECT_EQ(RunwayNameOnDisk(File), "lost");
    EXPECT_FALSE(ErrorOccurredDuringLastCaseSave());
}

TEST_F(CaseFolder, AReadOnlyCaseFileRefusesNewAndOpenButSaveAsDoesNotRetryIt) {
    fs::permissions(File, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string before = ReadBytes(File);
    RenameRunway("changed");
    for (Dravik_UserActionType action : {Dravik_UserAction_NewCase, Dravik_UserAction_OpenCase}) {
        EXPECT_THROW(Dravik_NoteUserAction_Before(action), KV_CancelCurrentOperationException);
        EXPECT_EQ(ReadBytes(File), before);
    }
    ASSERT_EQ(ReportedErrors().size(), 2u);
    EXPECT_EQ(ReportedErrors()[0].substr(0, ReportedErrors()[0].find("\n\n")),
              "Cannot Write to File: Cannot write to file \"" + File.string() + "\".");
    ReportedErrors().clear();
    Dravik_NoteUserAction_Before(Dravik_UserAction_SaveCaseAs);
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_TRUE(ErrorOccurredDuringLastCaseSave());
}

// The program ends at once (its display is gone): a changed case is written to its file without a
// word to the user interface; one open read-only goes to its recovery copy beside it; an
// unchanged case, and one whose writing is switched off, are not written. Standard error names
// where the case went.
TEST_F(CaseFolder, BeforeTheProgramEndsAChangedCaseIsWrittenOrItsRecoveryCopy) {
    const fs::path recovery = Folder / "case (recovered).dravik";
    const auto endNow = [] {
        testing::internal::CaptureStderr();
        SaveCaseBeforeTheProgramEnds();
        return testing::internal::GetCapturedStderr();
    };
    const std::string unchanged = ReadBytes(File);
    EXPECT_EQ(endNow(), "");
    EXPECT_EQ(ReadBytes(File), unchanged);

    RenameRunway("typed");
    EXPECT_EQ(endNow(), "The Dravik case was saved to \"" + File.string() + "\".\n");
    EXPECT_EQ(RunwayNamesInFile(File), std::vector<std::string>{"typed"});
    EXPECT_FALSE(fs::exists(Temporary()));
    EXPECT_TRUE(ReportedErrors().empty());

    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    RenameRunway("not written");
    EXPECT_EQ(endNow(), "");
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(false);

    // Read-only: the file stays as it was, the recovery copy holds the edit.
    ResetForTest();
    fs::permissions(File, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string frozen = ReadBytes(File);
    std::ostringstream console;
    Dravik_ConsoleCaseUserInterface ui(console);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    LoadCase(Name(File));
    Dravik_SetCaseUserInterface(previous);
    ASSERT_TRUE(IsCaseOpenReadOnly());
    RenameRunway("kept");
    EXPECT_EQ(endNow(), "The Dravik case was saved to \"" + recovery.string() + "\".\n");
    EXPECT_EQ(ReadBytes(File), frozen);
    EXPECT_EQ(RunwayNamesInFile(recovery), std::vector<std::string>{"kept"});
    EXPECT_TRUE(IsCaseOpenReadOnly());
}

// The desktop's state folder, the second place a recovery copy lies, cannot be made (a file stands
// where it would be): opening the case and writing it as the program ends still work.
TEST_F(CaseFolder, AStateFolderThatCannotBeMadeStopsNeitherTheOpenNorTheWriteAtTheEnd) {
    const char *const state = std::getenv("XDG_STATE_HOME");
    const std::string keptState = state ? state : "";
    std::ofstream(Folder / "in the way") << "not a folder";
    setenv("XDG_STATE_HOME", (Folder / "in the way" / "state").c_str(), 1);
    ResetForTest();
    EXPECT_NO_THROW(LoadCase(Name(File)));
    RenameRunway("typed");
    testing::internal::CaptureStderr();
    SaveCaseBeforeTheProgramEnds();
    const std::string told = testing::internal::GetCapturedStderr();
    setenv("XDG_STATE_HOME", keptState.c_str(), 1);
    EXPECT_EQ(told, "The Dravik case was saved to \"" + File.string() + "\".\n");
    EXPECT_EQ(RunwayNamesInFile(File), std::vector<std::string>{"typed"});
    EXPECT_TRUE(ReportedErrors().empty());
}

// A case file holding values that cannot be read as stored (a runway's elevation method and the
// site's number of daily periods outside their lists) is offered with those fields at their
// defaults, each named in the question. Declined, nothing opens and the open case stays; taken,
// the case opens marked changed, its file left as it was until the case is written, which then
// reads without a question.
TEST_F(CaseFolder, AnUnreadableValueIsOfferedWithItsDefaultAndOpensOnlyWhenTaken) {
    KV_RegistryFolder folder;
    Dravik_WriteCaseFolder(Current(), folder);
    KV_SetInt32(folder.GetFolder("Case"), "NumDailyPeriods", 7);
    auto *runways = dynamic_cast<KV_RegistryItemSequence *>(folder.FindItem("Runways"));
    ASSERT_NE(runways, nullptr);
    KV_SetInt32(static_cast<KV_RegistryFolder *>(runways->GetItem(0)), "ElevationMethod", 99);
    // The case's own file, which the open adopts again.
    const fs::path damaged = File;
    KVXREG_SaveFolderToFileInXMLFormat(Name(damaged), folder, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
    RenameRunway("open before");
    const std::string bytes = ReadBytes(damaged);
    for (const Dravik_Answer answer : {Dravik_Answer::Cancel, Dravik_Answer::OK}) {
        SCOPED_TRACE(answer == Dravik_Answer::OK ? "taken" : "declined");
        std::ostringstream console;
        Dravik_ConsoleCaseUserInterface ui(console, answer);
        Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
        bool canceled = false;
        try {
            LoadCase(Name(damaged));
        } catch (const KV_CancelCurrentOperationException &) {
            canceled = true;
        }
        Dravik_SetCaseUserInterface(previous);
        const std::string asked = console.str();
        EXPECT_NE(asked.find("Damaged Dravik case"), std::string::npos) << asked;
        EXPECT_NE(asked.find("the field \"NumDailyPeriods\" of the case, which holds the value 7"),
                  std::string::npos)
            << asked;
        EXPECT_NE(asked.find("the field \"ElevationMethod\" of the runway \"R1\", which holds the value 99"),
                  std::string::npos)
            << asked;
        EXPECT_EQ(ReadBytes(damaged), bytes);
        if (answer == Dravik_Answer::Cancel) {
            // The case open before stays as it was.
            EXPECT_TRUE(canceled);
            EXPECT_EQ(ChunkNames(Current(), Dravik_GetRunwayChunkTypeId()),
                      std::vector<std::string>{"open before"});
            continue;
        }
        ASSERT_FALSE(canceled);
        EXPECT_EQ(ChunkNames(Current(), Dravik_GetRunwayChunkTypeId()), std::vector<std::string>{"R1"});
        EXPECT_TRUE(HasUnsavedChanges());
        EXPECT_TRUE(RepairsAwaitTheUsersWord());
        // No save of its own writes over the damaged file, nor does the end without a display,
        // which writes the recovery copy instead; only the user's word does.
        SetMaxAutosaveInterval(0);
        SaveCaseIfUndoSaveChecksumHasChanged();
        SaveCaseIfFullSaveChecksumHasChanged();
        testing::internal::CaptureStderr();
        SaveCaseBeforeTheProgramEnds();
        const std::string told = testing::internal::GetCapturedStderr();
        const KV_FileName recovery = GetRecoveryFileName(Name(damaged), Name(damaged).GetPath());
        EXPECT_EQ(told, "The Dravik case was saved to \"" + S(recovery.GetAbsolutePathName()) + "\".\n");
        fs::remove(S(recovery.GetAbsolutePathName()));
        EXPECT_EQ(ReadBytes(damaged), bytes);
        SaveRepairedCase();
        EXPECT_FALSE(RepairsAwaitTheUsersWord());
        EXPECT_NE(ReadBytes(damaged), bytes);
        Dravik_Case read;
        EXPECT_NO_THROW(Dravik_LoadCase(Name(damaged), read));
    }
}

// The question of values that cannot be read as stored names a screenful of them and says how
// many more there are by the list they lie in, however many the file holds: thirty runways with an
// elevation method outside its list name twenty and count ten.
TEST_F(CaseFolder, TheQuestionOfUnreadableValuesNamesAScreenfulAndCountsTheRest) {
    KV_RegistryFolder folder;
    Dravik_WriteCaseFolder(Current(), folder);
    auto *runways = dynamic_cast<KV_RegistryItemSequence *>(folder.FindItem("Runways"));
    ASSERT_NE(runways, nullptr);
    ASSERT_EQ(runways->GetNumItems(), 1);
    for (int32_t i = 1; i < 30; ++i) {
        auto *copy = static_cast<KV_RegistryFolder *>(runways->GetItem(0)->Clone());
        copy->Delete("Id");
        KV_SetString(copy, "Name", ("R" + std::to_string(i + 1)).c_str());
        runways->AddItem(copy);
    }
    for (int32_t i = 0; i < runways->GetNumItems(); ++i)
        KV_SetInt32(static_cast<KV_RegistryFolder *>(runways->GetItem(i)), "ElevationMethod", 99);
    const fs::path damaged = File;
    KVXREG_SaveFolderToFileInXMLFormat(Name(damaged), folder, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
    std::ostringstream console;
    Dravik_ConsoleCaseUserInterface ui(console, Dravik_Answer::Cancel);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    EXPECT_THROW(LoadCase(Name(damaged)), KV_CancelCurrentOperationException);
    Dravik_SetCaseUserInterface(previous);
    const std::string asked = console.str();
    size_t named = 0;
    for (size_t at = asked.find("the field \"ElevationMethod\""); at != std::string::npos;
         at = asked.find("the field \"ElevationMethod\"", at + 1))
        ++named;
    EXPECT_EQ(named, size_t(Dravik_MostNamedInANotice)) << asked;
    EXPECT_NE(asked.find("; and 10 more fields of \"Runways\".  Open the case"), std::string::npos) << asked;
}

// A value beyond its page's limits is no damage: the case opens without a question, holding the
// value as stored, and its file is not written.
TEST_F(CaseFolder, AValueBeyondItsPageOpensAsStored) {
    KV_RegistryFolder folder;
    Dravik_WriteCaseFolder(Current(), folder);
    KV_SetDouble(folder.GetFolder("Case"), "MagneticDeclination", 200.0);
    const fs::path beyond = File;
    KVXREG_SaveFolderToFileInXMLFormat(Name(beyond), folder, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
    const std::string bytes = ReadBytes(beyond);
    std::ostringstream console;
    Dravik_ConsoleCaseUserInterface ui(console, Dravik_Answer::Cancel);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    EXPECT_NO_THROW(LoadCase(Name(beyond)));
    Dravik_SetCaseUserInterface(previous);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(Dravik_GetSite(Current())->GetMagneticDeclination(), 200.0);
    EXPECT_FALSE(HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(beyond), bytes);
}

// A console that gives one answer to the choice of what to do with a recovery copy, and records
// the choice it was offered.
class RecoveryAnswer : public Dravik_ConsoleCaseUserInterface {
public:
    // -1: cancel.
    RecoveryAnswer(std::ostream &out, int32_t answer)
        : Dravik_ConsoleCaseUserInterface(out), Answer(answer) {}
    int32_t ChooseOne(const KV_String &title, const KV_String &,
                      const std::vector<KV_String> &choices) override {
        Offered.push_back(S(title));
        for (const KV_String &choice : choices)
            Offered.push_back(S(choice));
        if (Answer < 0)
            throw KV_CancelCurrentOperationException();
        return Answer;
    }
    int32_t Answer;
    std::vector<std::string> Offered;
};

// The display is lost while the case file cannot be written (here it was made read-only after the
// case was opened): the changes go to the recovery copy beside the case, and the next open of the
// case offers it. Used, the copy's case is saved to the case file and the copy removed; discarded,
// the copy is removed and the case stays as saved; a cancel leaves both for the next open.
TEST_F(CaseFolder, ACaseThatCannotBeWrittenAtALostDisplayGoesToItsRecoveryCopyThatTheNextOpenOffers) {
    const fs::path recovery = Folder / "case (recovered).dravik";
    struct Way {
        const char *Name;
        int32_t Answer;
        std::vector<std::string> RunwaysAfter;
        bool CopyKept;
    } ways[] = {
        {"used", 0, {"typed"}, false},
        {"discarded", 1, {"R1"}, false},
        {"cancelled", -1, {"R1"}, true},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.Name);
        ResetForTest();
        fs::remove(recovery);
        fs::permissions(File, fs::perms::owner_write, fs::perm_options::add);
        Dravik_SetCaseWriteTestHook(nullptr);
        RenameRunway("R1");
        Dravik_SaveCase(Name(File), Current(), Dravik_CaseFileFormat_Binary);
        {
            std::ostringstream console;
            RecoveryAnswer ui(console, 0);
            Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
            LoadCase(Name(File));
            Dravik_SetCaseUserInterface(previous);
        }
        ASSERT_EQ(RunwayNamesInFile(File), std::vector<std::string>{"R1"});
        fs::permissions(File, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const std::string saved = ReadBytes(File);
        RenameRunway("typed");
        testing::internal::CaptureStderr();
        SaveCaseBeforeTheProgramEnds();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "The Dravik case was saved to \"" + recovery.string() + "\".\n");
        EXPECT_EQ(ReadBytes(File), saved);
        ASSERT_EQ(RunwayNamesInFile(recovery), std::vector<std::string>{"typed"});

        // The next start: the file can be written again.
        ResetForTest();
        fs::permissions(File, fs::perms::owner_write, fs::perm_options::add);
        std::ostringstream console;
        RecoveryAnswer ui(console, way.Answer);
        Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
        LoadCase(Name(File));
        Dravik_SetCaseUserInterface(previous);
        ASSERT_EQ(ui.Offered.size(), 3u);
        EXPECT_EQ(ui.Offered[0], "Recover the Dravik case \"case.dravik\"");
        EXPECT_EQ(ui.Offered[1], "Use the recovery copy \"" + recovery.string() +
                                     "\", which holds the changes made before Dravik last ended without its "
                                     "display");
        EXPECT_EQ(ui.Offered[2], "Discard the recovery copy and keep the case as it was last saved");
        EXPECT_EQ(RunwayNamesInFile(File), way.RunwaysAfter);
        EXPECT_EQ(ChunkNames(Current(), Dravik_GetRunwayChunkTypeId()), way.RunwaysAfter);
        EXPECT_FALSE(HasUnsavedChanges());
        EXPECT_EQ(fs::exists(recovery), way.CopyKept);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

// A batch open has no one to choose: it took the recovery copy (the first choice) and wrote it
// over the case file, though the copy in the desktop's state folder may be that of another case
// of the same name. It runs the case as last saved, and the copy stays, named, for the editor to
// offer.
TEST_F(CaseFolder, ABatchOpenLeavesTheRecoveryCopyAndTheCaseFileAsTheyAre) {
    const fs::path recovery = Folder / "case (recovered).dravik";
    RenameRunway("typed");
    Dravik_SaveCase(Name(recovery), Current(), Dravik_CaseFileFormat_Binary);
    RenameRunway("R1");
    Dravik_SaveCase(Name(File), Current(), Dravik_CaseFileFormat_Binary);
    const std::string saved = ReadBytes(File), copy = ReadBytes(recovery.string());
    ResetForTest();
    std::ostringstream console;
    RecoveryAnswer ui(console, 0);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    LoadCase(Name(File), UnreadableValuesOnOpen::Refuse);
    Dravik_SetCaseUserInterface(previous);
    EXPECT_TRUE(ui.Offered.empty());
    EXPECT_EQ(ChunkNames(Current(), Dravik_GetRunwayChunkTypeId()), std::vector<std::string>{"R1"});
    EXPECT_EQ(ReadBytes(File), saved);
    EXPECT_EQ(ReadBytes(recovery.string()), copy);
    EXPECT_EQ(console.str(), "Warning: Recovery Copy Left: The recovery copy \"" + recovery.string() +
                                 "\" of the Dravik case \"" + File.string() +
                                 "\" is left where it is, and the case is used as it was last saved.  Open "
                                 "the case in Dravik to use or discard the copy.\n");
}

// An edit followed by each action in a case opened read-only: whether the action's write is
// refused (with the reason) or, for the timed save, passed over in silence.
struct ReadOnlyRule {
    const char *Name;
    Dravik_UserActionType Action;
    bool Refused;
};

const ReadOnlyRule ReadOnlyRules[] = {
    {"edit after the interval", Dravik_UserAction_ChangeData, false},
    {"add", Dravik_UserAction_AddObject, false},
    {"undo or redo", Dravik_UserAction_UndoRedo, false},
    {"before New", Dravik_UserAction_NewCase, true},
    {"before Open", Dravik_UserAction_OpenCase, true},
    {"before a run", Dravik_UserAction_RunCase, true},
    // Only the After: the Before does not retry a file that cannot be written.
    {"Save As to the same file", Dravik_UserAction_SaveCaseAs, true},
    {"exit", Dravik_UserAction_Exit, true},
};

TEST_F(CaseFolder, ACaseOpenedReadOnlyIsNeverWrittenAndOnlyTheFullSaveSaysWhy) {
    ResetForTest();
    // A leftover of someone else's write stays: a read-only case touches nothing beside it.
    std::ofstream(Temporary()) << "not ours";
    fs::permissions(File, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string before = ReadBytes(File);
    std::ostringstream console;
    Dravik_ConsoleCaseUserInterface ui(console);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    LoadCase(Name(File));
    Dravik_SetCaseUserInterface(previous);
    EXPECT_TRUE(IsCaseOpenReadOnly());
    EXPECT_FALSE(fs::exists(Lock()));
    EXPECT_EQ(ReadBytes(Temporary()), "not ours");
    EXPECT_NE(console.str().find("Case Opened Read-Only"), std::string::npos) << console.str();
    EXPECT_NE(console.str().find("The Dravik case file \"case.dravik\" is read-only, so the case has been "
                                 "opened read-only."),
              std::string::npos)
        << console.str();

    for (const ReadOnlyRule &rule : ReadOnlyRules) {
        SCOPED_TRACE(rule.Name);
        ReportedErrors().clear();
        RenameRunway(rule.Name);
        W32SI_AdvanceVirtualClock(AutosaveIntervalMs);
        bool refused = false;
        try {
            Dravik_NoteUserAction_Before(rule.Action);
            Dravik_NoteUserAction_After(rule.Action);
        } catch (const KV_CancelCurrentOperationException &) {
            refused = true;
        }
        EXPECT_EQ(refused, rule.Refused);
        EXPECT_EQ(ReportedErrors().size(), rule.Refused ? 1u : 0u);
        EXPECT_EQ(ReadBytes(File), before);
    }
    EXPECT_TRUE(ErrorOccurredDuringLastCaseSave());
    ReportedErrors().clear();
    EXPECT_THROW(SaveCase(), KV_CancelCurrentOperationException);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0],
              "Cannot Write to File: Cannot write to file \"" + File.string() +
                  "\".\n\nThis error occurred while attempting to save a Dravik case to the file \"" +
                  File.string() +
                  "\".  Try saving the case to another file (choose Save As from the File menu).");
    EXPECT_EQ(ReadBytes(File), before);
    EXPECT_EQ(ReadBytes(Temporary()), "not ours");
    EXPECT_FALSE(fs::exists(Lock()));
}

TEST_F(CaseFolder, AWriterKilledMidWayLeavesTheLastSaveAndTheNextCopyTakesOver) {
    // Enough runways that the file takes several blocks.
    for (int i = 0; i < 300; ++i)
        Current()
            .AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
            ->SetInstanceName("Runway " + KV_String(std::to_string(i).c_str()));
    SaveCase();
    const std::string lastSave = ReadBytes(File);
    for (int64_t stopAfter : {int64_t(1), int64_t(4096 * 2)}) {
        SCOPED_TRACE(stopAfter);
        const pid_t child = fork();
        if (child == 0) {
            Dravik_SetCaseWriteTestHook([stopAfter](int64_t written) {
                if (written >= stopAfter)
                    _exit(9);
            });
            RenameRunway("half");
            SaveCase();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 9);
        EXPECT_EQ(ReadBytes(File), lastSave);
        EXPECT_TRUE(fs::exists(Temporary()));
        EXPECT_EQ(RunwayNameOnDisk(File), "R1");
    }
    // Adopting the case again, as the next start does, removes the leftover; the next write
    // replaces the file whole.
    ResetForTest();
    SetCurrentCaseFileNameIfNotAlreadyOpen(Name(File));
    EXPECT_FALSE(fs::exists(Temporary()));
    RenameRunway("whole");
    SaveCase();
    EXPECT_FALSE(fs::exists(Temporary()));
    EXPECT_EQ(RunwayNameOnDisk(File), "whole");
}

TEST_F(CaseFolder, WriteCaseAsXMLLeavesTheCaseFileItsLockAndItsChecksums) {
    RenameRunway("in xml");
    Dravik_Subsystem_SaveAndLoad_RespondToWriteCaseAsXMLRequest();
    // Save As runs its full-save checks around the writing: the case file is brought up to date.
    EXPECT_EQ(RunwayNameOnDisk(File), "in xml");
    EXPECT_EQ(RunwayNameOnDisk(Folder / "case.xml"), "in xml");
    EXPECT_NE(ReadBytes(Folder / "case.xml").find("<registry"), std::string::npos);
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), File.string());
    EXPECT_TRUE(fs::exists(Lock()));
}

TEST_F(CaseFolder, ACaseNamedRelativelyIsWrittenWhereItWasOpened) {
    const fs::path start = fs::current_path();
    fs::current_path(Folder);
    SetCurrentCaseFileNameIfNotAlreadyOpen(KV_FileName("relative.dravik"));
    fs::current_path(start);
    RenameRunway("relative");
    SaveCase();
    EXPECT_EQ(RunwayNameOnDisk(Folder / "relative.dravik"), "relative");
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), (Folder / "relative.dravik").string());
}

TEST(CaseAlreadyOpenText, ListsTheContactInformationIndentedOnlyWhenThereIsSome) {
    const KV_FileName file("/cases/Base/Base.dravik");
    const std::string paragraph =
        "\nDravik marks a case as open by creating a lock file that has the same name as the Dravik case, "
        "but the "
        "extension \".lock\".  In rare circumstances, if Dravik is forced to shut down unexpectedly, it may "
        "not "
        "delete this lock file.  If you believe that this has happened, then manually delete the lock file "
        "associated with the case you are attempting to open.  The full name of this lock file is "
        "\"/cases/Base/Base.lock\".  But use caution: if a case is simultaneously opened by two copies of "
        "Dravik, "
        "data loss can occur.\n";
    const std::string first =
        "The Dravik case \"Base.dravik\" has already been opened by another copy of Dravik.\n";
    EXPECT_EQ(S(MakeCaseAlreadyOpenText(file, "")), first + paragraph);
    EXPECT_EQ(
        S(MakeCaseAlreadyOpenText(file, "A. Analyst\nRoom 4")),
        first +
            "\nThe following contact information is associated with the copy of Dravik that has already "
            "opened this case.\n\n    A. Analyst\n    Room 4\n" +
            paragraph);
}

// A second copy of the editor: another process that adopts the case and holds its lock until it
// is told to end (or is killed).
struct OtherCopy {
    pid_t Pid = -1;
    int ToChild[2] = {-1, -1};

    OtherCopy(const fs::path &file, const char *contactName) {
        int ready[2];
        EXPECT_EQ(pipe(ToChild), 0);
        EXPECT_EQ(pipe(ready), 0);
        Pid = fork();
        if (Pid == 0) {
            // Only the lock, as the other editor takes it; the state this process inherited is
            // left alone, since giving it up would remove this test's own lock file.
            Dravik_ContactInfo info;
            info.SetName(contactName);
            auto *lock = new KV_LockFile;
            lock->Lock(GetLockFileName(Name(file)), info.GetContactInformationDescription());
            char c = 'r';
            (void)!write(ready[1], &c, 1);
            (void)!read(ToChild[0], &c, 1);
            lock->Unlock();
            _exit(0);
        }
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }
    void Kill() {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    ~OtherCopy() {
        if (Pid > 0) {
            char c = 'q';
            (void)!write(ToChild[1], &c, 1);
            waitpid(Pid, nullptr, 0);
        }
        close(ToChild[0]);
        close(ToChild[1]);
    }
};

TEST_F(CaseFolder, ASecondCopyIsRefusedWithTheFirstUsersContactAndKeepsItsOwnLock) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path other = Folder / "other.dravik";
    fs::copy_file(File, other);
    std::vector<std::string> notes;
    {
        OtherCopy first(other, "A. Analyst");
        EXPECT_TRUE(fs::exists(Folder / "other.lock_id"));
        RunProgramHere([] { return new PlacingRecorder; },
                       {[&] {
                            RunLater([&] {
                                try {
                                    SetCurrentCaseFileNameIfNotAlreadyOpen(Name(other));
                                    notes.push_back("adopted");
                                } catch (const KV_CancelCurrentOperationException &) {
                                    notes.push_back("refused");
                                }
                                KeepGoing();
                            });
                        },
                        [&] {
                            KVF_DialogBox *d = FrontDialog();
                            notes.push_back(d ? S(d->GetTitle()) : "no dialog");
                            std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
                            if (d)
                                FindAll(d->GetClientGlyph(), texts);
                            for (auto *t : texts)
                                if (S(t->GetText()).find("    A. Analyst") != std::string::npos)
                                    notes.push_back("contact shown");
                            W32SI_TypeKey(VK_RETURN);
                            KeepGoing();
                        }});
        EXPECT_EQ(Joined(notes), "Case already open contact shown refused");
        EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), File.string());
        // The open case is still locked against others.
        EXPECT_TRUE(fs::exists(Lock()));
        first.Kill();
    }
    // A lock left by a killed copy is stale and taken over; the old one is given up.
    SetCurrentCaseFileNameIfNotAlreadyOpen(Name(other));
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), other.string());
    EXPECT_TRUE(fs::exists(Folder / "other.lock"));
    EXPECT_FALSE(fs::exists(Lock()));
}
} // namespace

namespace {
// The current case written as an XML case file with one change made to its folder.
void WriteCaseWith(const fs::path &file, const std::function<void(KV_RegistryFolder &)> &change) {
    const KV_FileName name = Name(file);
    Dravik_SaveCase(name, Current(), Dravik_CaseFileFormat_XML);
    KV_RegistryFolder folder;
    KVXREG_LoadFolderFromFileInXMLFormat(name, folder, Dravik_CaseDocumentTypeName,
                                         Dravik_CaseDocumentTypeUID);
    change(folder);
    KVXREG_SaveFolderToFileInXMLFormat(name, folder, Dravik_CaseDocumentTypeName, Dravik_CaseDocumentTypeUID);
}

KV_RegistryFolder *FirstOf(KV_RegistryFolder &folder, const char *sequence) {
    return dynamic_cast<KV_RegistryFolder *>(folder.GetSequence(KV_String(sequence))->GetItem(0));
}

// Opens the file, the notices going to the console text answered.
std::string OpenTellingTheConsole(const fs::path &file) {
    std::ostringstream console;
    Dravik_ConsoleCaseUserInterface ui(console);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&ui);
    LoadCase(Name(file));
    Dravik_SetCaseUserInterface(previous);
    return console.str();
}
} // namespace

// An unknown key of an object is told when the case opens, and an edit and the save that follows
// keep it: before, it was dropped from the file by the first save.
TEST_F(CaseFolder, AnUnknownKeyIsToldOnOpenAndKeptByTheNextSave) {
    ResetForTest();
    WriteCaseWith(File, [](KV_RegistryFolder &f) { KV_SetDouble(FirstOf(f, "Runways"), "Grooving", 2.5); });
    const std::string told = OpenTellingTheConsole(File);
    EXPECT_NE(told.find("Unknown Parts in Case"), std::string::npos) << told;
    EXPECT_NE(told.find("the key \"Grooving\" of the runway \"R1\""), std::string::npos) << told;
    EXPECT_FALSE(IsCaseOpenReadOnly());
    RenameRunway("R2");
    SaveCase();
    Dravik_Case saved;
    Dravik_LoadCase(Name(File), saved);
    ASSERT_TRUE(saved.GetKeptFileParts());
    EXPECT_EQ(saved.GetKeptFileParts()->Descriptions,
              std::vector<KV_String>{KV_String("the key \"Grooving\" of the runway \"R2\"")});
}

// One inside an element of a list could not follow its element through an edit: the case opens
// read-only, says why, and no save writes the file.
TEST_F(CaseFolder, AnUnknownKeyInsideAListIsToldAndWrittenBackWithItsElement) {
    ResetForTest();
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Current());
    track->SetInstanceName("T1");
    Dravik_Path path(1);
    path.SetSegment(0, Dravik_PathSegment(1000, 0));
    track->SetPath(path);
    WriteCaseWith(File, [](KV_RegistryFolder &f) {
        KV_RegistryFolder *segment = dynamic_cast<KV_RegistryFolder *>(
            FirstOf(f, "FlightTracks")->GetSequence(KV_String("Segments"))->GetItem(0));
        ASSERT_NE(segment, nullptr);
        KV_SetDouble(segment, "Bank", 30);
    });
    const std::string told = OpenTellingTheConsole(File);
    EXPECT_NE(told.find("the key \"Segments/1/Bank\" of the flight track \"T1\""), std::string::npos) << told;
    EXPECT_NE(told.find("written back unchanged when the case is saved"), std::string::npos) << told;
    EXPECT_FALSE(IsCaseOpenReadOnly());
    RenameRunway("R2");
    ReportedErrors().clear();
    SaveCase();
    EXPECT_TRUE(ReportedErrors().empty());
    // The file written holds the key again, in its segment.
    Dravik_Case written;
    Dravik_LoadCase(Name(File), written);
    ASSERT_TRUE(written.GetKeptFileParts());
    EXPECT_EQ(written.GetKeptFileParts()->Descriptions,
              std::vector<KV_String>{"the key \"Segments/1/Bank\" of the flight track \"T1\""});
    EXPECT_EQ(ChunkNames(written, Dravik_GetRunwayChunkTypeId()), std::vector<std::string>{"R2"});
}
