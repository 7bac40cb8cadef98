// The user's case requests on the headless display, with file dialogs and notices answered by
// script: File Open importing an operations file (or opening the case converted before), files no
// detector knows and damaged cases, Save As, File New and the start-up dialog. The files written are
// read back through the case model.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "../../../../lib/tests/OrdinaryUserFileChecks.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelTestProcess.h"

#include "DravikTemporaryFolder.h"
#include "Dravik_CaseCommands.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_SaveAndLoadStartup.h"

#include "KVF_Application.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_DesktopFolders.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_SystemPath.h"

#include "SondrelProgramText.h"

#include <w32_commdlg_functions.h>
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Dravik_SaveAndLoad;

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

void WriteBytes(const fs::path &file, const std::string &bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> Notes;

// Made when the test program starts, and removed when it ends.
const DravikTemporaryFolder StoreFolder("dravik_commands_store_");

// The configuration store of the test program, in a folder of the test's own.
class TestStorePlugin : public KVF_PLUGIN_ApplicationConfigurationRegistryPlugin {
public:
    static fs::path File() { return StoreFolder / "Dravik.cfg"; }
    KV_FileName GetConfigurationRegistryFilename() const override { return Name(File()); }
};

void StoreStages(KV_InitializationService::StageType stage) {
    static TestStorePlugin plugin;
    plugin.Initialize(stage);
}

// Runs a request from the action queue and notes how it ended.
void Request(std::function<void()> request) {
    RunLater([request] {
        try {
            request();
            Notes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancelled");
        } catch (const KV_Exception &e) {
            Notes.push_back("error: " + S(e.GetName()) + ": " + S(e.GetDescription()));
        }
        KeepGoing();
    });
}

void AnswerFileDialog(int kind, const fs::path &file) {
    W32SI_CommonDialogAnswer answer;
    answer.kind = kind;
    const std::string name = sondrel_test::ProgramPath(file);
    answer.fileName = name.c_str();
    W32SI_QueueCommonDialogAnswer(&answer);
}

// Notes the front dialog's title and presses its default button.
void NoteAndConfirm() {
    KVF_DialogBox *d = FrontDialog();
    Notes.push_back(d ? "dialog: " + S(d->GetTitle()) : "no dialog");
    if (d)
        W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}

// Notes the front dialog's title and whether its text holds the words, and presses its default
// button, or the button of that text.
void NoteWordsAndConfirm(const std::string &words, const std::string &button = std::string()) {
    KVF_DialogBox *d = FrontDialog();
    Notes.push_back(d ? "dialog: " + S(d->GetTitle()) : "no dialog");
    if (!d) {
        KeepGoing();
        return;
    }
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    FindAll(d->GetClientGlyph(), texts);
    bool found = false;
    for (auto *t : texts)
        found = found || S(t->GetText()).find(words) != std::string::npos;
    Notes.push_back(found ? "(says so)" : "(does not say: " + words + ")");
    if (!button.empty()) {
        dravik_dialog_test::ClickDialogButton(button);
        return;
    }
    W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}

// File New asks where the site is: the step puts the point (longitude, latitude) into the site
// dialog, when one is given, and confirms it; without the dialog it only goes on.
void AnswerSiteLocation(std::optional<KV_Point<double>> location = std::nullopt) {
    KVF_DialogBox *d = FrontDialog();
    if (d && S(d->GetTitle()) == "Site Location") {
        std::vector<KVGISxKVF_CoordinateInputGlyph *> inputs;
        FindAll(d->GetClientGlyph(), inputs);
        if (location && !inputs.empty())
            inputs[0]->SetValue(*location);
        W32SI_TypeKey(VK_RETURN);
    }
    KeepGoing();
}

std::set<std::string> FilesIn(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> HistoryTexts(Dravik_Case &aCase) {
    std::vector<std::string> texts;
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        texts.push_back(S(it.Value()->GetNotes()));
    return texts;
}

std::vector<std::string> RunwaysOnDisk(const fs::path &file) {
    Dravik_Case read;
    Dravik_LoadCase(Name(file), read);
    return ChunkNames(read, Dravik_GetRunwayChunkTypeId());
}

// A folder of the test's own holding "open.dravik", the case open in the editor, with one runway.
class CaseCommands : public ::testing::Test {
protected:
    void SetUp() override {
        Notes.clear();
        Open = Folder / "open.dravik";
        Dravik_GetHistoryOptions().HistoryRecordingActive = true;
        for (Dravik_HistoryEventTypeType type :
             {Dravik_HistoryEvent_CreateCase, Dravik_HistoryEvent_RenameCase})
            Dravik_GetHistoryOptions().EventActions.AddOrUpdate(type, Dravik_HistoryEventAction_AlwaysRecord);
        Dravik_InsureRequiredChunksPresent(*Dravik_GetCurrentCase());
        Dravik_GetCurrentCase()
            ->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
            ->SetInstanceName("Open R1");
        ResetForTest();
        SetCurrentCaseFileNameIfNotAlreadyOpen(Name(Open));
        SaveCase();
        OpenBytes = ReadBytes(Open);
    }
    void TearDown() override { ResetForTest(); }
    void Run(std::vector<std::function<void()>> steps) {
        fs::create_directories(TestStorePlugin::File().parent_path());
        KV_InitializationService::Register(StoreStages);
        RunProgramHere([] { return new PlacingRecorder; }, std::move(steps));
        fs::remove_all(TestStorePlugin::File().parent_path());
    }
    // The case open before stays open, locked and unchanged on disk.
    void ExpectOpenCaseKept() {
        EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), Open.string());
        EXPECT_TRUE(fs::exists(Folder / "open.lock"));
        EXPECT_EQ(ReadBytes(Open), OpenBytes);
        EXPECT_EQ(ChunkNames(*Dravik_GetCurrentCase(), Dravik_GetRunwayChunkTypeId()),
                  std::vector<std::string>{"Open R1"});
    }

    const DravikTemporaryFolder Scratch{"dravik_commands_"};
    const fs::path Folder = Scratch.Path();
    fs::path Open;
    std::string OpenBytes;
};

TEST_F(CaseCommands, OpenImportsAnOperationsFileOnceAndThenOpensItsConvertedCase) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path ops = Folder / "x.ops";
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples/airfield/demo.ops", ops);
    const fs::path converted = Folder / "x.dravik";
    std::string convertedBytes;
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, ops);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         NoteAndConfirm,
         [&] {
             convertedBytes = ReadBytes(converted);
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, ops);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         NoteAndConfirm});
    EXPECT_EQ(Joined(Notes),
              "dialog: Converting x.ops to x.dravik done dialog: Opening x.dravik Instead of x.ops done");
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), converted.string());
    EXPECT_TRUE(fs::exists(Folder / "x.lock"));
    EXPECT_FALSE(fs::exists(Folder / "open.lock"));
    EXPECT_EQ(ReadBytes(converted), convertedBytes);
    Dravik_Case read;
    Dravik_LoadCase(Name(converted), read);
    EXPECT_FALSE(ChunkNames(read, Dravik_GetRunwayChunkTypeId()).empty());
    EXPECT_EQ(HistoryTexts(read),
              std::vector<std::string>{"Create new Dravik case \"x.dravik\"\n\nThis case was "
                                       "created by importing the .ops\\.opx file \"x.ops\""});
}

// A DVK file shows its import warnings in one report before the conversion notice; a damaged one
// fails with its place named and leaves the open case as it was.
TEST_F(CaseCommands, OpenConvertsADVKFileAfterItsWarnings) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path dvkFolder = fs::path(SONDREL_SOURCE_DIR) / "editor/tests/data/dvk";
    const fs::path damaged = Folder / "damaged.dvk";
    fs::copy_file(dvkFolder / "changed/track_runway_undefined.dvk", damaged);
    const fs::path old = Folder / "old.dvk";
    fs::copy_file(dvkFolder / "full.dvk", old);
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, damaged);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         [&] {
             ExpectOpenCaseKept();
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, old);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         NoteAndConfirm, NoteAndConfirm});
    ASSERT_EQ(Notes.size(), 4u);
    EXPECT_EQ(Notes[0].rfind("error: ", 0), 0u) << Notes[0];
    EXPECT_NE(Notes[0].find("Runway \"13C\" was not defined"), std::string::npos) << Notes[0];
    EXPECT_NE(Notes[0].find("damaged.dvk"), std::string::npos) << Notes[0];
    EXPECT_EQ(Notes[1] + " " + Notes[2] + " " + Notes[3],
              "dialog: Warning dialog: Converting old.dvk to old.dravik done");
    const fs::path converted = Folder / "old.dravik";
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), converted.string());
    EXPECT_EQ(RunwaysOnDisk(converted), (std::vector<std::string>{"09L", "27R"}));
    Dravik_Case read;
    Dravik_LoadCase(Name(converted), read);
    EXPECT_EQ(HistoryTexts(read),
              std::vector<std::string>{"Create new Dravik case \"old.dravik\"\n\nThis case was "
                                       "created by importing the .dvk file \"old.dvk\""});
}

TEST_F(CaseCommands, AFileNoDetectorKnowsAndDamagedCasesKeepTheOpenCase) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path unknown = Folder / "notes.txt";
    WriteBytes(unknown, "just some notes\n");
    // Cut and altered copies of a real binary case, and a garbled XML case.
    std::vector<fs::path> damaged;
    for (size_t cut : {OpenBytes.size() / 3, OpenBytes.size() - 1}) {
        damaged.push_back(Folder / ("cut" + std::to_string(cut) + ".dravik"));
        WriteBytes(damaged.back(), OpenBytes.substr(0, cut));
    }
    std::string altered = OpenBytes;
    altered[altered.size() / 2] ^= 0x5a;
    damaged.push_back(Folder / "altered.dravik");
    WriteBytes(damaged.back(), altered);
    Dravik_SaveCase(Name(Folder / "xml.dravik"), *Dravik_GetCurrentCase(), Dravik_CaseFileFormat_XML);
    std::string xml = ReadBytes(Folder / "xml.dravik");
    xml.insert(xml.size() / 2, "<garbled");
    damaged.push_back(Folder / "xml.dravik");
    WriteBytes(damaged.back(), xml);
    const fs::path empty = Folder / "empty.dravik";
    WriteBytes(empty, "");
    damaged.push_back(empty);

    std::vector<std::function<void()>> steps = {[&] {
        AnswerFileDialog(W32SI_DIALOG_OPENFILE, unknown);
        Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
    }};
    for (const fs::path &file : damaged)
        steps.push_back([&file] {
            Request([&file] { Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(file)); });
        });
    std::vector<std::string> bytesBefore;
    for (const fs::path &file : damaged)
        bytesBefore.push_back(ReadBytes(file));
    Run(steps);

    ASSERT_EQ(Notes.size(), 1 + damaged.size());
    EXPECT_EQ(Notes[0],
              "error: Error Importing Dravik Case: Dravik cannot recognize the type of this file.\n\nThis "
              "error occurred while attempting to import a Dravik case from the file \"" +
                  unknown.string() + "\".");
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].string());
        EXPECT_EQ(Notes[1 + i].rfind("error: ", 0), 0u) << Notes[1 + i];
        EXPECT_NE(Notes[1 + i].find(damaged[i].filename().string()), std::string::npos) << Notes[1 + i];
        EXPECT_EQ(ReadBytes(damaged[i]), bytesBefore[i]);
    }
    EXPECT_EQ(Notes.back(), "error: Empty Case File: The file \"" + empty.string() +
                                "\" is empty: it holds no Dravik case.  It may have been cut short while it "
                                "was copied; open an earlier copy of the case if you have one.");
    ExpectOpenCaseKept();
}

// What File New and File Open tell when the file cannot be written or read: what happened to
// which file, in the user's words, never a system call's name or zlib's, and never the user's
// contact details (personal data, which the lock file carries). Each case keeps the open case.
struct UsersTermsCase {
    const char *What;
    // Makes the situation in the folder; answers the file the request is given.
    std::function<fs::path(const fs::path &folder, const std::string &caseBytes)> Prepare;
    bool New; // File New with that name, else File Open of it
    std::function<std::string(const fs::path &file)> Expected;
};

const std::string AdviceForDamage =
    "  Dravik cannot read it; open an earlier copy of the case if you have one.";

// The byte of the file where the compressed data of a binary case begins.
size_t CompressedDataStart() {
    return size_t(Dravik_GetBinaryFileFormatHeaderText().GetLength());
}

const UsersTermsCase UsersTermsCases[] = {
    {"a new case in a folder that does not exist",
     [](const fs::path &folder, const std::string &) { return folder / "no such folder" / "new.dravik"; },
     true,
     [](const fs::path &file) {
         return "error: Folder Not Found: The folder \"" + file.parent_path().string() +
                "/\" does not exist.  The Dravik case \"new.dravik\" cannot be saved there; choose a folder "
                "that exists, or make this one first.";
     }},
    {"a new case in a folder that cannot be written",
     [](const fs::path &folder, const std::string &) {
         fs::create_directories(folder / "shelf");
         fs::permissions(folder / "shelf", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
         return folder / "shelf" / "new.dravik";
     },
     true,
     [](const fs::path &file) {
         return "error: Cannot Write to Folder: The folder \"" + file.parent_path().string() +
                "/\" cannot be written, so the Dravik case \"new.dravik\" cannot be saved there.  Choose a "
                "folder you can write to.";
     }},
    {"a case the user may not read",
     [](const fs::path &folder, const std::string &bytes) {
         WriteBytes(folder / "locked.dravik", bytes);
         fs::permissions(folder / "locked.dravik", fs::perms::owner_write);
         return folder / "locked.dravik";
     },
     false,
     [](const fs::path &file) {
         return "error: Cannot Read Case File: The file \"" + file.string() +
                "\" cannot be read: Access is denied.  Check that you may read it, or open a copy of it that "
                "you can read.";
     }},
    {"a case cut short in its compressed data",
     [](const fs::path &folder, const std::string &bytes) {
         WriteBytes(folder / "cut.dravik", bytes.substr(0, 300));
         return folder / "cut.dravik";
     },
     false,
     [](const fs::path &file) {
         return "error: Damaged Case File: The case file \"" + file.string() +
                "\" is damaged: its compressed data ends early at byte 300." + AdviceForDamage;
     }},
    {"a case cut short after its header",
     [](const fs::path &folder, const std::string &bytes) {
         WriteBytes(folder / "header.dravik", bytes.substr(0, CompressedDataStart()));
         return folder / "header.dravik";
     },
     false,
     [](const fs::path &file) {
         return "error: Damaged Case File: The case file \"" + file.string() +
                "\" is damaged: its compressed data ends early at byte " +
                std::to_string(CompressedDataStart()) + "." + AdviceForDamage;
     }},
    {"a case whose compressed data holds a block no compressor writes",
     [](const fs::path &folder, const std::string &bytes) {
         std::string corrupt = bytes;
         // The first block's header, just after the two-byte zlib header: an invalid block type.
         corrupt[CompressedDataStart() + 2] = char(0x07);
         WriteBytes(folder / "corrupt.dravik", corrupt);
         return folder / "corrupt.dravik";
     },
     false,
     [](const fs::path &file) {
         return "error: Damaged Case File: The case file \"" + file.string() +
                "\" is damaged: its compressed data is corrupt at byte " +
                std::to_string(CompressedDataStart() + 3) + "." + AdviceForDamage;
     }},
};

TEST_F(CaseCommands, NewAndOpenTellWhatHappenedToWhichFileInTheUsersTerms) {
    RUN_IN_A_FRESH_PROCESS();
    Dravik_GetDefaultContactInfo().SetName("Jane Roe");
    Dravik_GetDefaultContactInfo().SetEmail("jane.roe@example.org");
    // Folders an ordinary user can pass through to the shelf.
    fs::permissions(Folder, fs::perms::all);
    std::vector<fs::path> files;
    std::vector<std::function<void()>> steps;
    for (const UsersTermsCase &c : UsersTermsCases) {
        files.push_back(c.Prepare(Folder, OpenBytes));
        steps.push_back([&c, file = files.back()] {
            if (c.New)
                AnswerFileDialog(W32SI_DIALOG_SAVEFILE, file);
            Request([&c, file] {
                OrdinaryUserFileChecks ordinary;
                if (c.New)
                    Dravik_Subsystem_SaveAndLoad_RespondToNewRequest();
                else
                    Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(file));
            });
        });
        if (c.New)
            steps.push_back([] { AnswerSiteLocation(); });
    }
    Run(steps);
    Dravik_GetDefaultContactInfo() = Dravik_ContactInfo();
    ASSERT_EQ(Notes.size(), std::size(UsersTermsCases));
    for (size_t i = 0; i < Notes.size(); ++i) {
        SCOPED_TRACE(UsersTermsCases[i].What);
        EXPECT_EQ(Notes[i], UsersTermsCases[i].Expected(files[i]));
        for (const char *personal :
             {"Jane Roe", "jane.roe@example.org", "LockerIdInformation", "Function ", "ZLib"})
            EXPECT_EQ(Notes[i].find(personal), std::string::npos) << personal;
    }
    ExpectOpenCaseKept();
}

TEST_F(CaseCommands, SaveAsWritesTheNewFileAndKeepsTheOldOneAsLastWritten) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path renamed = Folder / "renamed.dravik";
    Run({[&] {
        Dravik_GetCurrentCase()->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())->SetInstanceName("R2");
        AnswerFileDialog(W32SI_DIALOG_SAVEFILE, renamed);
        Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
    }});
    EXPECT_EQ(Joined(Notes), "done");
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), renamed.string());
    EXPECT_TRUE(fs::exists(Folder / "renamed.lock"));
    EXPECT_FALSE(fs::exists(Folder / "open.lock"));
    // The Before save wrote the edit to the old file; the rename is only in the new one.
    EXPECT_EQ(RunwaysOnDisk(Open), (std::vector<std::string>{"Open R1", "R2"}));
    Dravik_Case read;
    Dravik_LoadCase(Name(renamed), read);
    EXPECT_EQ(ChunkNames(read, Dravik_GetRunwayChunkTypeId()), (std::vector<std::string>{"Open R1", "R2"}));
    EXPECT_EQ(HistoryTexts(read), std::vector<std::string>{"Rename Dravik case\nfrom \"" + Open.string() +
                                                           "\"\nto \"" + renamed.string() + "\""});
    Dravik_Case old;
    Dravik_LoadCase(Name(Open), old);
    EXPECT_TRUE(HistoryTexts(old).empty());
}

// A case file that is a symbolic link (here to another link, relative, then to a file in another
// folder) is saved into the file the links finally name: the links stay links, the file takes the
// edit, and no temporary file is left beside either.
TEST_F(CaseCommands, ACaseOpenedThroughALinkIsSavedIntoTheFileTheLinkNames) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path shelf = Folder / "shelf";
    fs::create_directories(shelf);
    const fs::path real = shelf / "real.dravik";
    fs::copy_file(Open, real);
    const fs::path alias = Folder / "alias.dravik";
    const fs::path linked = Folder / "linked.dravik";
    fs::create_symlink(real, alias);
    fs::create_symlink("alias.dravik", linked);
    Run({[&] {
             Request([&] { Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(linked)); });
         },
         [&] {
             Dravik_GetCurrentCase()
                 ->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
                 ->SetInstanceName("Through the link");
             // Opening the other case writes this one first.
             Request([&] { Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(Open)); });
         }});
    EXPECT_EQ(Joined(Notes), "done done");
    ASSERT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(fs::read_symlink(linked), fs::path("alias.dravik"));
    ASSERT_TRUE(fs::is_symlink(alias));
    EXPECT_EQ(fs::read_symlink(alias), real);
    EXPECT_EQ(RunwaysOnDisk(real), (std::vector<std::string>{"Open R1", "Through the link"}));
    for (const fs::path &folder : {Folder, shelf})
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find("temp_save"), std::string::npos) << entry.path();
}

TEST_F(CaseCommands, NewWritesACaseOfTheRequiredChunksAndTheTitleNamesIt) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path fresh = Folder / "fresh.dravik";
    std::string title;
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, fresh);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         },
         [] { AnswerSiteLocation(); },
         [&] {
             title = S(KVF_ApplicationInstance->GetTitle());
             KeepGoing();
         }});
    EXPECT_EQ(Joined(Notes), "done");
    EXPECT_NE(title.find("fresh"), std::string::npos) << title;
    Dravik_Case read;
    Dravik_LoadCase(Name(fresh), read);
    EXPECT_TRUE(ChunkNames(read, Dravik_GetRunwayChunkTypeId()).empty());
    EXPECT_EQ(HistoryTexts(read), std::vector<std::string>{"Create new Dravik case \"fresh.dravik\""});
    EXPECT_EQ(RunwaysOnDisk(Open), std::vector<std::string>{"Open R1"});
}

// The new case's reference point is where the user says the site is; cancelling the question
// cancels File New and leaves the open case as it was.
TEST_F(CaseCommands, NewAsksWhereTheSiteIsAndPutsTheReferencePointThere) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path fresh = Folder / "far.dravik", other = Folder / "other.dravik";
    std::string title;
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, fresh);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         },
         [&] {
             title = FrontDialog() ? S(FrontDialog()->GetTitle()) : "no dialog";
             AnswerSiteLocation(KV_Point<double>(-6.675, 50.87));
         },
         [&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, other);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         },
         [] {
             if (FrontDialog())
                 W32SI_TypeKey(VK_ESCAPE);
             KeepGoing();
         }});
    EXPECT_EQ(title, "Site Location");
    EXPECT_EQ(Joined(Notes), Joined({"done", "cancelled"}));
    Dravik_Case read;
    Dravik_LoadCase(Name(fresh), read);
    const KV_Point<double> at = Dravik_GetSite(read)->GetReferencePointLocation();
    EXPECT_NEAR(at.x, -6.675, 1e-9);
    EXPECT_NEAR(at.y, 50.87, 1e-9);
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), fresh.string());
}

TEST_F(CaseCommands, CancellingTheFileDialogChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    Run({[&] {
        W32SI_CommonDialogAnswer answer;
        answer.kind = W32SI_DIALOG_SAVEFILE;
        answer.confirm = FALSE;
        W32SI_QueueCommonDialogAnswer(&answer);
        Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
    }});
    EXPECT_EQ(Joined(Notes), "cancelled");
    ExpectOpenCaseKept();
}

TEST_F(CaseCommands, TheStartupDialogOffersAnotherCaseWhenTheLastIsGone) {
    RUN_IN_A_FRESH_PROCESS();
    SetLastStartupCaseFileName(Name(Folder / "gone.dravik"));
    const fs::path fresh = Folder / "started.dravik";
    std::vector<std::string> seen, labels;
    Run({[&] { Request(Dravik_Subsystem_SaveAndLoad_RespondToStartRequest); },
         [&] {
             // The welcome dialog of a first start, when the contact was never asked for.
             if (FrontDialog() && S(FrontDialog()->GetTitle()) == "Welcome to Dravik")
                 W32SI_TypeKey(VK_ESCAPE);
             KeepGoing();
         },
         [&] {
             KVF_DialogBox *d = FrontDialog();
             seen.push_back(d ? S(d->GetTitle()) : "no dialog");
             std::vector<KVF_RadioButtonGroupGlyph *> groups;
             if (d)
                 FindAll(d->GetClientGlyph(), groups);
             if (!groups.empty()) {
                 seen.push_back(std::to_string(groups[0]->GetValue()));
                 std::vector<KVF_RadioButtonGlyph *> buttons;
                 FindAll(groups[0], buttons);
                 for (KVF_RadioButtonGlyph *b : buttons)
                     seen.push_back(S(b->GetLabel()));
             }
             std::vector<KVF_StoredLabelGlyph *> texts;
             if (d)
                 FindAll(d->GetClientGlyph(), texts);
             for (KVF_StoredLabelGlyph *t : texts)
                 labels.push_back(S(t->GetLabelText()));
             W32SI_SaveScreenPng(
                 (std::string(SONDREL_BINARY_DIR) + "/demo/dravik-starting-dravik.png").c_str(), nullptr);
             if (!groups.empty())
                 groups[0]->SetValue(Dravik_StartupAction_CreateNewCase, true);
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, fresh);
             W32SI_TypeKey(VK_RETURN);
             KeepGoing();
         },
         [] { AnswerSiteLocation(); },
         [&] {
             // A case made at start-up is first written by the next check, here the exit's.
             seen.push_back(fs::exists(fresh) ? "written" : "not yet written");
             Dravik_Subsystem_SaveAndLoad_InitializationServiceCallback(
                 KV_InitializationService::Stage_DeinitializeInteractive);
             KeepGoing();
         }});
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), "not yet written");
    seen.pop_back();
    EXPECT_EQ(seen[0], "Starting Dravik");
    EXPECT_EQ(seen[1], "1");
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 2, seen.end()),
              (std::vector<std::string>{"Open the last case you worked on (" + std::string(SampleSiteName) +
                                            ".dravik)",
                                        "Open another case", "Create a new case"}));
    // Below the choices the dialog says what its Cancel does, since it ends the program.
    EXPECT_EQ(labels, (std::vector<std::string>{"What would you like to do?", "Cancel closes Dravik."}));
    EXPECT_EQ(Joined(Notes), "done");
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), fresh.string());
    EXPECT_TRUE(fs::exists(Folder / "started.lock"));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(S(GetLastStartupCaseFileName().GetPathName()), fresh.string());
}

// A suite tree of the test's own that the editor acts as installed in, shipping the sample case (the
// built tree's other folders linked in), and
// a data folder of the user's own (XDG_DATA_HOME); the end puts both back. Both are named outside
// ASCII, as a user's home or install folder may be, whatever folder the tests run in.
class InstalledTree {
public:
    explicit InstalledTree(const fs::path &folder)
        : Root(folder / "suite \xC3\xA9t\xC3\xA9"), Data(folder / "donn\xC3\xA9"
                                                                  "es"),
          PreviousProgram(S(KV_GetContainingExecutableFileName().GetPathName())) {
        if (const char *data = std::getenv("XDG_DATA_HOME"))
            PreviousData = data;
        fs::create_directories(Sample().parent_path());
        fs::create_directories(Root / "dravik");
        // The rest of the built tree, which the editor reads as it starts.
        for (const auto &entry : fs::directory_iterator(SONDREL_SUITE_DIR))
            if (entry.path().filename() != "cases" && entry.path().filename() != "dravik")
                fs::create_directory_symlink(entry.path(), Root / entry.path().filename());
        WriteBytes(Sample(), "the shipped sample");
        WriteBytes(Root / "cases" / "Read Me.txt", "about the samples");
        W32SI_SetProgramPath((Root / "dravik" / "dravik").c_str());
        setenv("XDG_DATA_HOME", Data.c_str(), 1);
    }
    ~InstalledTree() {
        W32SI_SetProgramPath(PreviousProgram.c_str());
        if (PreviousData.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", PreviousData.c_str(), 1);
    }
    fs::path Sample() const {
        return Root / "cases" / ("Sample Case - " + std::string(SampleSiteName)) /
               (std::string(SampleSiteName) + ".dravik");
    }
    fs::path UserFolder() const { return Data / "sondrel"; }

    const fs::path Root, Data;

private:
    std::string PreviousProgram, PreviousData;
};

// A user's first start makes the shipped samples the user's own: copied into the user's folder of
// cases, which the start-up offers; a second start keeps what the user changed, and the tree is
// never written.
TEST_F(CaseCommands, TheSampleCasesBecomeTheUsersOwnOnTheFirstStart) {
    const InstalledTree tree(Folder);
    const fs::path copy = tree.UserFolder() / tree.Sample().lexically_relative(tree.Root / "cases");
    EXPECT_EQ(S(GetDefaultLastStartupCaseFileName().GetPathName()), copy.string());
    EXPECT_EQ(S(CopySampleCasesToUserFolder()), "");
    EXPECT_EQ(ReadBytes(copy), "the shipped sample");
    EXPECT_EQ(ReadBytes(tree.UserFolder() / "Read Me.txt"), "about the samples");
    EXPECT_EQ(FilesIn(tree.UserFolder()),
              (std::set<std::string>{"Read Me.txt", "Sample Case - " + std::string(SampleSiteName)}));
    WriteBytes(copy, "the user's own changes");
    EXPECT_EQ(S(CopySampleCasesToUserFolder()), "");
    EXPECT_EQ(ReadBytes(copy), "the user's own changes");
    EXPECT_EQ(ReadBytes(tree.Sample()), "the shipped sample");
    EXPECT_TRUE(IsInSuiteTree(Name(tree.Sample())));
    EXPECT_FALSE(IsInSuiteTree(Name(copy)));
}

// Two first starts at once (two copies of the editor started together by a new user) both copy
// the samples: neither reports a problem, nor takes away the other's copy, and the user's folder
// holds each sample whole, once.
TEST_F(CaseCommands, FirstStartsAtTheSameTimeCopyEachSampleWholeAndOnce) {
    const InstalledTree tree(Folder);
    // A failed system call raises an error, as in the running editor.
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    for (int i = 0; i < 40; ++i)
        WriteBytes(tree.Sample().parent_path() / ("part " + std::to_string(i) + ".txt"),
                   std::string(4096, 'x'));
    const std::set<std::string> shipped = FilesIn(tree.Sample().parent_path());
    for (int round = 0; round < 10; ++round) {
        fs::remove_all(tree.UserFolder());
        const int failed = sondrel_test::CountFailuresOfCopiesRunAtOnce(
            6, [] { return CopySampleCasesToUserFolder().IsEmpty() ? 0 : 1; });
        EXPECT_EQ(failed, 0) << "round " << round;
        EXPECT_EQ(FilesIn(tree.UserFolder()),
                  (std::set<std::string>{"Read Me.txt", "Sample Case - " + std::string(SampleSiteName)}))
            << "round " << round;
        const fs::path copy = tree.UserFolder() / tree.Sample().parent_path().filename();
        EXPECT_EQ(FilesIn(copy), shipped) << "round " << round;
        EXPECT_EQ(ReadBytes(copy / tree.Sample().filename()), "the shipped sample") << "round " << round;
        if (HasFailure())
            break;
    }
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
}

// A last case that the suite tree ships gives way to the user's copy of it; a case the user saved
// in the suite tree, or one the user has no copy of, stays the last case.
TEST_F(CaseCommands, OnlyAShippedLastCaseGivesWayToTheUsersCopy) {
    const InstalledTree tree(Folder);
    const fs::path copy = tree.UserFolder() / tree.Sample().lexically_relative(tree.Root / "cases");
    const fs::path saved = tree.Root / "cases" / "Scenario.dravik";
    const fs::path elsewhere = Folder / "mine.dravik";
    EXPECT_EQ(S(UserCopyOfShippedCase(Name(tree.Sample())).GetPathName()), tree.Sample().string())
        << "no copy made yet";
    // The first start copies the samples; later the user saves a case of their own in the tree.
    EXPECT_EQ(S(CopySampleCasesToUserFolder()), "");
    WriteBytes(saved, "a case the user saved in the tree");
    WriteBytes(elsewhere, "a case of the user's");
    struct Row {
        const char *What;
        fs::path Last, Offered;
    };
    const Row rows[] = {
        {"the shipped sample", tree.Sample(), copy},
        {"a case saved in the suite tree", saved, saved},
        {"a case elsewhere", elsewhere, elsewhere},
        {"the user's copy", copy, copy},
    };
    for (const Row &row : rows)
        EXPECT_EQ(S(UserCopyOfShippedCase(Name(row.Last)).GetPathName()), row.Offered.string()) << row.What;
}

// File New proposes "My Dravik Case" in the user's own folder of cases, whichever case is open: not
// beside a case of the user's elsewhere, never in the suite tree.
// Asks for a new case and cancels the save dialog it shows.
void RequestNewAndCancelItsDialog() {
    W32SI_ResetCommonDialogs();
    W32SI_CommonDialogAnswer answer;
    answer.kind = W32SI_DIALOG_SAVEFILE;
    answer.confirm = FALSE;
    W32SI_QueueCommonDialogAnswer(&answer);
    Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
}

// The file the last dialog the editor showed proposed, in the folder it starts in.
fs::path LastProposedFile() {
    W32SI_CommonDialogRecord record{};
    if (W32SI_GetCommonDialogRecordCount() == 0 ||
        !W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &record))
        return fs::path("no dialog");
    const fs::path file = sondrel_test::SystemPath(record.initialFile);
    return file.is_absolute() ? file : sondrel_test::SystemPath(record.initialDir) / file;
}

TEST_F(CaseCommands, NewProposesTheUsersFolderNeverTheSuiteTree) {
    RUN_IN_A_FRESH_PROCESS();
    const InstalledTree tree(Folder);
    struct Row {
        const char *What;
        fs::path Current;
        fs::path Proposed;
    };
    const Row rows[] = {
        {"a case of the user's elsewhere", Folder / "mine.dravik",
         tree.UserFolder() / "My Dravik Case.dravik"},
        {"the sample in the suite tree", tree.Sample(), tree.UserFolder() / "My Dravik Case.dravik"},
    };
    const auto proposed = [] { return LastProposedFile(); };
    std::vector<fs::path> seen;
    std::vector<std::function<void()>> steps;
    for (const Row &row : rows)
        steps.push_back([&row, &seen, &proposed, first = &row == &rows[0]] {
            // Each step but the first notes what the step before it was proposed.
            if (!first)
                seen.push_back(proposed());
            ResetForTest();
            SetCurrentCaseFileNameIfNotAlreadyOpen(Name(row.Current), AdoptionType::ForReading);
            RequestNewAndCancelItsDialog();
        });
    steps.push_back([&seen, &proposed] {
        seen.push_back(proposed());
        KeepGoing();
    });
    Run(steps);
    ASSERT_EQ(seen.size(), std::size(rows));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], rows[i].Proposed) << rows[i].What;
    ResetForTest();
}

// Save As starts in the open case's own folder, whichever folder the last Save As chose.
TEST_F(CaseCommands, SaveAsProposesTheOpenCasesOwnFolder) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path elsewhere = Folder / "elsewhere";
    fs::create_directories(elsewhere);
    std::string startedIn;
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, elsewhere / "moved.dravik");
             Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
         },
         [&] {
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, Open);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         [&] {
             W32SI_ResetCommonDialogs();
             W32SI_CommonDialogAnswer cancelled;
             cancelled.kind = W32SI_DIALOG_SAVEFILE;
             cancelled.confirm = FALSE;
             W32SI_QueueCommonDialogAnswer(&cancelled);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
         },
         [&] {
             W32SI_CommonDialogRecord record{};
             if (W32SI_GetCommonDialogRecordCount() > 0 &&
                 W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &record))
                 startedIn =
                     fs::path(sondrel_test::SystemPath(record.initialDir)).lexically_normal().string();
             KeepGoing();
         }});
    EXPECT_EQ(Joined(Notes), "done done cancelled");
    EXPECT_EQ(startedIn, (Folder / "").lexically_normal().string());
    EXPECT_EQ(LastProposedFile(), Open);
}

// What File Open has to tell of the case it opened ("Case Opened Read-Only" here) is shown once
// the open's After has begun, in which the panes show the new case, so the notice stands over the
// case it is about.
TEST_F(CaseCommands, TheNoticesOfAnOpenWaitForThePanesOfTheCaseOpened) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path frozen = Folder / "frozen.dravik";
    fs::copy_file(Open, frozen);
    fs::permissions(frozen, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    bool afterBegun = false;
    Dravik_SetUserActionTestHook([&](bool before, Dravik_UserActionType action) {
        if (!before && action == Dravik_UserAction_OpenCase)
            afterBegun = true;
    });
    std::string shownAt;
    Run({[&] {
             AnswerFileDialog(W32SI_DIALOG_OPENFILE, frozen);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
         },
         [&] {
             shownAt = afterBegun ? "after the open" : "inside the open";
             NoteAndConfirm();
         }});
    Dravik_SetUserActionTestHook(nullptr);
    fs::permissions(frozen, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only done");
    EXPECT_EQ(shownAt, "after the open");
}

// Where the user's folder of cases cannot be made (a file stands where it would be), New still asks
// for the file, proposing the name alone.
TEST_F(CaseCommands, NewWithoutTheUsersFolderProposesTheNameAlone) {
    RUN_IN_A_FRESH_PROCESS();
    const char *const data = std::getenv("XDG_DATA_HOME");
    const std::string keptData = data ? data : "";
    std::ofstream(Folder / "in the way") << "not a folder";
    setenv("XDG_DATA_HOME", (Folder / "in the way" / "data").c_str(), 1);
    fs::path proposed;
    Run({RequestNewAndCancelItsDialog, [&proposed] {
             proposed = LastProposedFile();
             KeepGoing();
         }});
    setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    EXPECT_EQ(proposed.filename(), "My Dravik Case.dravik");
    EXPECT_EQ(proposed.string().find("in the way"), std::string::npos) << proposed;
    EXPECT_EQ(Joined(Notes), "cancelled");
    ExpectOpenCaseKept();
}

// How a step reaches the interval field of the "Autosave System" page.
enum class ReachedBy { Click, LabelsLetter };

// The options dialog on the "Autosave System" page, its interval field set to the text.
void OpenAutosavePage(std::vector<std::function<void()>> &steps, const char *interval, UINT closingKey,
                      ReachedBy reach = ReachedBy::Click) {
    steps.push_back([] {
        RunLater([] {
            KVF_PLUGIN_OptionsHierarchyDialogBox dialog("Options");
            for (auto it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes(); it.IsValid();
                 it.Increment())
                dialog.AddPage(it.Value()->CreateEditPage());
            dialog.SetInitialPage("Autosave System");
            try {
                dialog.Run();
            } catch (const KV_CancelCurrentOperationException &) {
            }
            KeepGoing();
        });
    });
    steps.push_back([interval, reach] {
        std::vector<KVF_IntegerInputGlyph *> inputs;
        if (KVF_DialogBox *d = FrontDialog())
            FindAll(d->GetClientGlyph(), inputs);
        if (!inputs.empty()) {
            if (reach == ReachedBy::Click)
                dravik_dialog_test::ClickOn(inputs[0]);
            else {
                W32SI_PressKey(VK_MENU, TRUE);
                W32SI_TypeKey('A');
                W32SI_PressKey(VK_MENU, FALSE);
            }
            W32SI_TypeKey(VK_END);
            for (int i = 0; i < 6; ++i)
                W32SI_TypeKey(VK_BACK);
            W32SI_TypeText(interval);
        }
        KeepGoing();
    });
    steps.push_back([closingKey] { TypeKeyAndGoOn(closingKey); });
}

TEST_F(CaseCommands, ACommandLineCaseOpensAtStartAndTheExitWritesItAndTheOptions) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path named = Folder / "named.dravik";
    fs::copy_file(Open, named);
    ResetForTest();
    Dravik_SetCommandLineCaseFileNameForTest(sondrel_test::ProgramPath(named).c_str());
    Dravik_Subsystem_SaveAndLoad_Register();
    std::vector<std::string> seen;
    std::vector<std::function<void()>> steps = {
        [] {
            // The welcome dialog of a first start, when the contact was never asked for.
            if (FrontDialog() && S(FrontDialog()->GetTitle()) == "Welcome to Dravik")
                W32SI_TypeKey(VK_ESCAPE);
            KeepGoing();
        },
        [&] {
            seen.push_back(S(GetCurrentCaseFileName().GetFileName()));
            seen.push_back(fs::exists(Folder / "named.lock") ? "locked" : "not locked");
            seen.push_back(S(KVF_ApplicationInstance->GetTitle()).find("named") != std::string::npos
                               ? "titled"
                               : "untitled");
            KeepGoing();
        }};
    OpenAutosavePage(steps, "25", VK_ESCAPE);
    steps.push_back([&] {
        seen.push_back(std::to_string(int(GetMaxAutosaveInterval())));
        KeepGoing();
    });
    OpenAutosavePage(steps, "25", VK_RETURN);
    steps.push_back([&] {
        seen.push_back(std::to_string(int(GetMaxAutosaveInterval())));
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
        for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(Dravik_GetRunwayChunkTypeId());
             it.IsValid(); it.Increment())
            it.Value().Chunk->SetInstanceName("At exit");
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        seen.push_back(RunwaysOnDisk(named)[0]);
        KeepGoing();
    });
    Run(steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"named.dravik", "locked", "titled", "180", "25", "Open R1"}));
    EXPECT_EQ(RunwaysOnDisk(named), std::vector<std::string>{"At exit"});
    EXPECT_EQ(S(GetLastStartupCaseFileName().GetPathName()), named.string());
}

// The autosave interval is reached by its label's letter: Alt+A and the digits typed set it.
TEST_F(CaseCommands, TheAutosaveIntervalIsReachedByItsLabelsLetter) {
    RUN_IN_A_FRESH_PROCESS();
    Dravik_SetCommandLineCaseFileNameForTest(sondrel_test::ProgramPath(Open).c_str());
    Dravik_Subsystem_SaveAndLoad_Register();
    std::vector<std::string> seen;
    std::vector<std::function<void()>> steps = {[] {
        if (FrontDialog() && S(FrontDialog()->GetTitle()) == "Welcome to Dravik")
            W32SI_TypeKey(VK_ESCAPE);
        KeepGoing();
    }};
    OpenAutosavePage(steps, "40", VK_RETURN, ReachedBy::LabelsLetter);
    steps.push_back([&] {
        seen.push_back(std::to_string(int(GetMaxAutosaveInterval())));
        KeepGoing();
    });
    Run(steps);
    EXPECT_EQ(seen, std::vector<std::string>{"40"});
}

TEST_F(CaseCommands, AReadOnlyCaseRefusesNewUntilSaveAsToAnotherFileSucceeds) {
    RUN_IN_A_FRESH_PROCESS();
    fs::permissions(Open, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::path elsewhere = Folder / "elsewhere.dravik";
    const fs::path fresh = Folder / "fresh.dravik";
    Run({[&] {
             // No file dialog answer: the New must stop at its save, before its dialog.
             Dravik_GetCurrentCase()
                 ->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
                 ->SetInstanceName("Kept");
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         },
         NoteAndConfirm,
         [&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, elsewhere);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
         },
         [&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, fresh);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         }});
    fs::permissions(Open, fs::perms::owner_write, fs::perm_options::add);
    // The error of the refused New, then Save As and New go through.
    EXPECT_EQ(Joined(Notes), "dialog: Cannot Write to File cancelled done done");
    EXPECT_EQ(ReadBytes(Open), OpenBytes);
    EXPECT_FALSE(fs::exists(Folder / "open.dravik.temp_save"));
    EXPECT_EQ(RunwaysOnDisk(elsewhere), (std::vector<std::string>{"Kept", "Open R1"}));
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), fresh.string());
    EXPECT_TRUE(fs::exists(fresh));
}

// A case in a folder that cannot be written opens read-only, says so, and keeps the open case's
// lock no longer; its writes are refused, naming the folder, and Save As into that folder is
// refused too. Save As into another folder takes the lock there and writes the edit. The case
// file and its folder are as they were.
TEST_F(CaseCommands, ACaseInAFolderThatCannotBeWrittenOpensReadOnlyUntilSavedElsewhere) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path shelf = Folder / "shelf";
    fs::create_directories(shelf);
    const fs::path shelved = shelf / "shelved.dravik";
    fs::copy_file(Open, shelved);
    const std::string shelvedBytes = ReadBytes(shelved);
    const fs::path kept = Folder / "kept.dravik";
    // An ordinary user reads the case in the shelf but cannot write there; the folder of the case
    // open before is everyone's, so that its lock can be given up. The user's own state folder, where
    // the open looks for a recovery copy, is there as it is for a user who has run the program (no
    // log made it at the start of this one).
    fs::permissions(Folder, fs::perms::all);
    fs::permissions(KV_SystemPath(KV_GetStateDirectory()), fs::perms::all);
    fs::permissions(shelf, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string folderText = "The folder \"" + shelf.string() + "/\" cannot be written";
    std::vector<std::string> seen;
    Run({[&] {
             Request([&] {
                 OrdinaryUserFileChecks ordinary;
                 Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(shelved));
             });
         },
         [&] {
             NoteWordsAndConfirm(folderText +
                                 ", so the Dravik case \"shelved.dravik\" has been opened read-only.");
         },
         [&] {
             seen.push_back(IsCaseOpenReadOnly() ? "read-only" : "writable");
             seen.push_back(fs::exists(Folder / "open.lock") ? "old lock kept" : "old lock given up");
             // The timed save passes the edit over; the New asks what becomes of it, as the exit
             // does, and Cancel keeps the case open with it.
             Dravik_GetCurrentCase()
                 ->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
                 ->SetInstanceName("Edited");
             W32SI_AdvanceVirtualClock(180000);
             Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
             Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToNewRequest);
         },
         [&] {
             NoteWordsAndConfirm(
                 "\"shelved.dravik\" was opened read-only, so its changes cannot be saved to its "
                 "file.",
                 "&Cancel");
         },
         [&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, shelf / "copy.dravik");
             Request([] {
                 OrdinaryUserFileChecks ordinary;
                 Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest();
             });
         },
         [&] {
             seen.push_back(IsCaseOpenReadOnly() ? "read-only" : "writable");
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, kept);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
         }});
    fs::permissions(shelf, fs::perms::owner_all);
    ASSERT_EQ(Notes.size(), 8u) << Joined(Notes);
    EXPECT_EQ(Notes[0] + " " + Notes[1] + " " + Notes[2], "dialog: Case Opened Read-Only (says so) done");
    EXPECT_EQ(Notes[3] + " " + Notes[4] + " " + Notes[5], "dialog: Unsaved Changes (says so) done");
    EXPECT_EQ(Notes[6],
              "error: Cannot Write to Folder: " + folderText +
                  ", so the Dravik case \"copy.dravik\" cannot be saved there.  Choose a folder you "
                  "can write to.");
    EXPECT_EQ(Notes[7], "done");
    EXPECT_EQ(seen, (std::vector<std::string>{"read-only", "old lock given up", "read-only"}));
    EXPECT_EQ(ReadBytes(shelved), shelvedBytes);
    EXPECT_EQ(FilesIn(shelf), std::set<std::string>{"shelved.dravik"});
    EXPECT_EQ(ReadBytes(Open), OpenBytes);
    EXPECT_FALSE(IsCaseOpenReadOnly());
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), kept.string());
    EXPECT_TRUE(fs::exists(Folder / "kept.lock"));
    EXPECT_EQ(RunwaysOnDisk(kept), (std::vector<std::string>{"Edited", "Open R1"}));
}

// The exit from a case open read-only whose changes its file cannot take: the start opens the
// read-only file "frozen.dravik" from the command line, the runway is renamed "Edited", the main
// window's close box is pressed, and the answer steps follow.
class ReadOnlyExit : public CaseCommands {
protected:
    void SetUp() override {
        CaseCommands::SetUp();
        fs::copy_file(Open, Frozen);
        fs::permissions(Frozen, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        FrozenBytes = ReadBytes(Frozen);
    }
    void TearDown() override {
        fs::permissions(Frozen, fs::perms::owner_write, fs::perm_options::add);
        CaseCommands::TearDown();
    }
    void ExitAfterAnEdit(std::vector<std::function<void()>> answers) {
        RequestAfterAnEdit(CloseMainWindowFromTheCloseBox, std::move(answers));
    }
    // The same with another request in place of the close box.
    void RequestAfterAnEdit(std::function<void()> request, std::vector<std::function<void()>> answers) {
        ResetForTest();
        Dravik_SetCommandLineCaseFileNameForTest(sondrel_test::ProgramPath(Opened).c_str());
        Dravik_Subsystem_SaveAndLoad_Register();
        std::vector<std::function<void()>> steps = {
            [] {
                if (FrontDialog() && S(FrontDialog()->GetTitle()) == "Welcome to Dravik")
                    W32SI_TypeKey(VK_ESCAPE);
                KeepGoing();
            },
            OpeningAnswer,
            [request] {
                Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(Dravik_GetRunwayChunkTypeId());
                     it.IsValid(); it.Increment())
                    it.Value().Chunk->SetInstanceName("Edited");
                Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                request();
            }};
        steps.insert(steps.end(), answers.begin(), answers.end());
        Run(steps);
    }
    // Notes the front dialog's title, then presses its button of that text.
    static std::function<void()> Answer(const std::string &button) {
        return [button] {
            KVF_DialogBox *d = FrontDialog();
            Notes.push_back(d ? "dialog: " + S(d->GetTitle()) : "no dialog");
            dravik_dialog_test::ClickDialogButton(button);
        };
    }

    const fs::path Frozen = Folder / "frozen.dravik";
    std::string FrozenBytes;
    // The case the command line opens, and the answer to the notice or question of its opening.
    fs::path Opened = Frozen;
    std::function<void()> OpeningAnswer = NoteAndConfirm;
};

// File Open from the changed read-only case asks as the exit does: Discard opens the other case and
// leaves the file as it was, Save As keeps the changes in another file first, Cancel keeps the case
// open with its changes. None stops at a write the folder refuses.
class ReadOnlyOpen : public ReadOnlyExit {
protected:
    // The exit at the end asks again only while the changes are still there.
    void OpenAfterAnEdit(std::function<void()> answer, bool changesKept = false) {
        std::vector<std::function<void()>> steps = {
            answer, [this] {
                Seen = fs::path(S(GetCurrentCaseFileName().GetPathName())).filename().string() + " " +
                       ChunkNames(*Dravik_GetCurrentCase(), Dravik_GetRunwayChunkTypeId())[0];
                CloseMainWindowFromTheCloseBox();
            }};
        if (changesKept)
            steps.push_back(Answer(ExitAnswer));
        RequestAfterAnEdit(
            [this] {
                AnswerFileDialog(W32SI_DIALOG_OPENFILE, Open);
                Request(Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest);
            },
            steps);
    }
    std::string Seen;
    // What the exit at the end is answered.
    std::string ExitAnswer = "&Discard Changes";
};

TEST_F(ReadOnlyOpen, DiscardOpensTheOtherCaseAndLeavesTheFileAsItWas) {
    RUN_IN_A_FRESH_PROCESS();
    OpenAfterAnEdit(Answer("&Discard Changes"));
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only dialog: Unsaved Changes done");
    EXPECT_EQ(Seen, "open.dravik Open R1");
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
}

TEST_F(ReadOnlyOpen, SaveAsKeepsTheChangesInTheOtherFileAndThenOpens) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path thawed = Folder / "thawed.dravik";
    OpenAfterAnEdit([&] {
        AnswerFileDialog(W32SI_DIALOG_SAVEFILE, thawed);
        Answer("&Save As...")();
    });
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only dialog: Unsaved Changes done");
    EXPECT_EQ(Seen, "open.dravik Open R1");
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
    EXPECT_EQ(RunwaysOnDisk(thawed), std::vector<std::string>{"Edited"});
}

TEST_F(ReadOnlyOpen, CancelKeepsTheCaseOpenWithItsChanges) {
    RUN_IN_A_FRESH_PROCESS();
    OpenAfterAnEdit(Answer("&Cancel"), true);
    EXPECT_EQ(Joined(Notes),
              "dialog: Case Opened Read-Only dialog: Unsaved Changes done dialog: Unsaved Changes");
    EXPECT_EQ(Seen, "frozen.dravik Edited");
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
}

TEST_F(ReadOnlyExit, DiscardingTheChangesEndsTheEditorAndLeavesTheFileAsItWas) {
    RUN_IN_A_FRESH_PROCESS();
    ExitAfterAnEdit({Answer("&Discard Changes")});
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only dialog: Unsaved Changes");
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
    EXPECT_EQ(FilesIn(Folder), (std::set<std::string>{"open.dravik", "frozen.dravik"}));
    EXPECT_EQ(S(GetLastStartupCaseFileName().GetPathName()), Frozen.string());
}

TEST_F(ReadOnlyExit, SaveAsWritesTheChangesToTheOtherFileAndEndsTheEditor) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path thawed = Folder / "thawed.dravik";
    ExitAfterAnEdit({[&] {
        AnswerFileDialog(W32SI_DIALOG_SAVEFILE, thawed);
        Answer("&Save As...")();
    }});
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only dialog: Unsaved Changes");
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
    EXPECT_EQ(RunwaysOnDisk(thawed), std::vector<std::string>{"Edited"});
    EXPECT_EQ(S(GetLastStartupCaseFileName().GetPathName()), thawed.string());
}

// Cancel, and a Save As whose file dialog is cancelled, leave the editor running on the case with
// its changes; the next close asks again.
TEST_F(ReadOnlyExit, CancelAndAGivenUpSaveAsKeepTheEditorRunning) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> seen;
    const auto stillRunning = [&] {
        seen.push_back(ChunkNames(*Dravik_GetCurrentCase(), Dravik_GetRunwayChunkTypeId())[0]);
        CloseMainWindowFromTheCloseBox();
    };
    ExitAfterAnEdit({Answer("&Cancel"), stillRunning,
                     [] {
                         W32SI_CommonDialogAnswer cancelled;
                         cancelled.kind = W32SI_DIALOG_SAVEFILE;
                         cancelled.confirm = FALSE;
                         W32SI_QueueCommonDialogAnswer(&cancelled);
                         Answer("&Save As...")();
                     },
                     stillRunning, Answer("&Discard Changes")});
    EXPECT_EQ(Joined(Notes), "dialog: Case Opened Read-Only dialog: Unsaved Changes dialog: Unsaved Changes "
                             "dialog: Unsaved Changes");
    EXPECT_EQ(seen, (std::vector<std::string>{"Edited", "Edited"}));
    EXPECT_EQ(ReadBytes(Frozen), FrozenBytes);
}

// A case whose runway holds an elevation method outside its list, opened with the method at its
// default ("Damaged Dravik case" answered OK), then edited: leaving it asks first whether to save
// the repaired case over its file, save it elsewhere or leave the file as it was, and the file
// keeps its bytes until one of the first two.
class RepairedCase : public ReadOnlyOpen {
protected:
    void SetUp() override {
        ReadOnlyOpen::SetUp();
        KV_RegistryFolder folder;
        Dravik_Case original;
        Dravik_LoadCase(Name(Open), original);
        Dravik_WriteCaseFolder(original, folder);
        auto *runways = dynamic_cast<KV_RegistryItemSequence *>(folder.FindItem("Runways"));
        ASSERT_NE(runways, nullptr);
        KV_SetInt32(static_cast<KV_RegistryFolder *>(runways->GetItem(0)), "ElevationMethod", 99);
        KVXREG_SaveFolderToFileInXMLFormat(Name(Damaged), folder, Dravik_CaseDocumentTypeName,
                                           Dravik_CaseDocumentTypeUID);
        DamagedBytes = ReadBytes(Damaged);
        Opened = Damaged;
        OpeningAnswer = Answer("&OK");
        ExitAnswer = "&Leave the File as It Was";
    }

    const fs::path Damaged = Folder / "damaged.dravik";
    std::string DamagedBytes;
};

TEST_F(RepairedCase, LeavingTheFileOpensTheOtherCaseAndKeepsItsBytes) {
    RUN_IN_A_FRESH_PROCESS();
    OpenAfterAnEdit(Answer("&Leave the File as It Was"));
    EXPECT_EQ(Joined(Notes), "dialog: Damaged Dravik case dialog: Repaired Case Not Saved done");
    EXPECT_EQ(Seen, "open.dravik Open R1");
    EXPECT_EQ(ReadBytes(Damaged), DamagedBytes);
}

TEST_F(RepairedCase, SavingItWritesTheRepairsOverTheFileAndOpensTheOtherCase) {
    RUN_IN_A_FRESH_PROCESS();
    OpenAfterAnEdit(Answer("&Save Repaired Case"));
    EXPECT_EQ(Joined(Notes), "dialog: Damaged Dravik case dialog: Repaired Case Not Saved done");
    EXPECT_EQ(Seen, "open.dravik Open R1");
    EXPECT_EQ(RunwaysOnDisk(Damaged), std::vector<std::string>{"Edited"});
}

TEST_F(RepairedCase, SaveAsWritesTheOtherFileAndKeepsTheDamagedOne) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path copy = Folder / "repaired.dravik";
    OpenAfterAnEdit([&] {
        AnswerFileDialog(W32SI_DIALOG_SAVEFILE, copy);
        Answer("Save &As...")();
    });
    EXPECT_EQ(Joined(Notes), "dialog: Damaged Dravik case dialog: Repaired Case Not Saved done");
    EXPECT_EQ(Seen, "open.dravik Open R1");
    EXPECT_EQ(ReadBytes(Damaged), DamagedBytes);
    EXPECT_EQ(RunwaysOnDisk(copy), std::vector<std::string>{"Edited"});
}

// Cancel keeps the case open with its repairs; the exit then asks again, and the file is still as
// it was when the answer is to leave it.
TEST_F(RepairedCase, CancelKeepsTheCaseOpenAndTheExitAsksAgain) {
    RUN_IN_A_FRESH_PROCESS();
    OpenAfterAnEdit(Answer("&Cancel"), true);
    EXPECT_EQ(Joined(Notes), "dialog: Damaged Dravik case dialog: Repaired Case Not Saved done "
                             "dialog: Repaired Case Not Saved");
    EXPECT_EQ(Seen, "damaged.dravik Edited");
    EXPECT_EQ(ReadBytes(Damaged), DamagedBytes);
}

// A read-only case file in a folder that can be written opens read-only as well: no lock is
// taken, the leftover beside it stays, Open of another case is refused at its save, and Save As
// beside it writes the edit.
TEST_F(CaseCommands, AReadOnlyCaseFileOpensReadOnlyAndSaveAsBesideItWrites) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path frozen = Folder / "frozen.dravik";
    fs::copy_file(Open, frozen);
    WriteBytes(Folder / "frozen.dravik.temp_save", "someone else's");
    fs::permissions(frozen, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string frozenBytes = ReadBytes(frozen);
    const fs::path thawed = Folder / "thawed.dravik";
    Run({[&] {
             Request([&] { Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(frozen)); });
         },
         [&] {
             NoteWordsAndConfirm("The Dravik case file \"frozen.dravik\" is read-only, so the case has been "
                                 "opened read-only.");
         },
         [&] {
             Dravik_GetCurrentCase()
                 ->AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())
                 ->SetInstanceName("Thaw");
             Request([&] { Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(Name(Open)); });
         },
         [&] { NoteWordsAndConfirm("Cannot write to file \"" + frozen.string() + "\"."); },
         [&] {
             AnswerFileDialog(W32SI_DIALOG_SAVEFILE, thawed);
             Request(Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest);
         }});
    fs::permissions(frozen, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(
        Joined(Notes),
        "dialog: Case Opened Read-Only (says so) done dialog: Cannot Write to File (says so) cancelled done");
    EXPECT_EQ(ReadBytes(frozen), frozenBytes);
    EXPECT_EQ(ReadBytes(Folder / "frozen.dravik.temp_save"), "someone else's");
    EXPECT_FALSE(fs::exists(Folder / "frozen.lock"));
    EXPECT_EQ(S(GetCurrentCaseFileName().GetPathName()), thawed.string());
    EXPECT_TRUE(fs::exists(Folder / "thawed.lock"));
    EXPECT_EQ(RunwaysOnDisk(thawed), (std::vector<std::string>{"Open R1", "Thaw"}));
}
} // namespace
