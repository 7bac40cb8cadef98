// The editor's lesson commands run through the lesson browser's command path in the editor's
// window on the headless display: a case below the tutorial folder opened by "dravik_loadcase",
// paths that leave the folder refused with a line in the debug log and nothing opened, the
// tutorial's prepared case opened by "dravik_opendummycase", the panes arranged by
// "dravik_setvisiblepanes" in any letter case, and the browser's own commands left to the
// browser. The fixture cases lie in a folder of this test's own inside the tutorial folder.
#include "DravikEditorWindowTestSupport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_TutorialSupport.h"
#include "Dravik_Workspace.h"

#include "KVTUT_ProcessingInstructionCommand.h"
#include "KVTUT_Tutorial.h"
#include "KV_DebugLog.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace dravik_window_test;

namespace {
namespace fs = std::filesystem;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// This test's own folder inside the tutorial folder, as a lesson names it.
std::string LessonFolderName() {
    return "edtools-tutorial-test-" + std::to_string(getpid());
}

fs::path TutorialFolder() {
    return fs::path(std::string(SONDREL_SUITE_DIR) + "/dravik/Tutorial");
}

// A case whose one runway carries the name, written as XML.
void WriteCase(const fs::path &file, const char *runwayName) {
    fs::create_directories(file.parent_path());
    Dravik_Case aCase;
    aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())->SetInstanceName(runwayName);
    Dravik_SaveCase(Name(file), aCase, Dravik_CaseFileFormat_XML);
}

std::string OpenCaseState() {
    std::string runways;
    for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(Dravik_GetRunwayChunkTypeId()); it.IsValid();
         it.Increment())
        runways += Str(it.Value().Chunk->GetInstanceName()) + ";";
    return fs::path(Str(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetPathName()))
               .filename()
               .string() +
           " " + runways;
}

std::string Panes() {
    const Dravik_PaneOptions &o = Dravik_GetPaneOptions();
    return std::string(o.ShowListPane ? "list " : "") + (o.ShowTextPane ? "text " : "") +
           (o.ShowMapPane ? "map" : "");
}

// Runs a lesson's command text as the browser does.
void Perform(const std::string &command) {
    KVTUT_ProcessingInstructionCommand(KV_String(command.c_str())).Perform();
    KeepGoing();
}

size_t Occurrences(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

size_t RefusalLines() {
    return Occurrences(Str(KV_GetDebugStreamContents()), "Tutorial command \"dravik_loadcase\": refused");
}

} // namespace

TEST(TutorialSupport, LoadCaseOpensOnlyCasesInsideTheTutorialFolder) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string folder = LessonFolderName();
    const fs::path lessonCase = TutorialFolder() / folder / "Lesson One" / "Airfield.dravik";
    const fs::path outside = fs::temp_directory_path() / (folder + "-outside") / "Outside.dravik";
    const bool tutorialFolderExisted = fs::exists(TutorialFolder());
    // The tutorial's own prepared case, made here only when the tree has none.
    const fs::path dummy = TutorialFolder() / "DummyCase.dravik";
    const bool dummyExisted = fs::exists(dummy);
    const Records r = RunEditor(
        [&] {
            WriteCase(lessonCase, "Lesson R1");
            WriteCase(outside, "Outside R1");
            if (!dummyExisted)
                WriteCase(dummy, "Dummy R1");
            // The case open at the start has a file of its own, which opening another case writes.
            Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
                Name(outside.parent_path() / "Start.dravik"));
            Record("tutorial folder", sondrel_test::SystemText(KVTUT_GetTutorialDirectory().GetCharPtr()));
        },
        {
            [&] { Perform("DRAVIK_LOADCASE \"" + folder + "\\Lesson One\\Airfield.dravik\""); },
            Then([] {
                Record("opened", OpenCaseState());
                Record("refusals before", std::to_string(RefusalLines()));
            }),
            [] { Perform("dravik_opendummycase"); },
            Then([] { Record("dummy", OpenCaseState()); }),
            [&] { Perform("dravik_loadcase \"" + folder + "\\Lesson One\\Airfield.dravik\""); },
            // Out through "..", by an absolute path and by a link planted inside the folder.
            [&] { Perform("dravik_loadcase \"" + folder + "\\..\\..\\Outside.dravik\""); },
            [&] { Perform("dravik_loadcase \"" + outside.string() + "\""); },
            [&] {
                fs::create_directory_symlink(outside.parent_path(), TutorialFolder() / folder / "out");
                Perform("dravik_loadcase \"" + folder + "\\out\\Outside.dravik\"");
            },
            Then([] {
                Record("after refusals", OpenCaseState());
                Record("refusals after", std::to_string(RefusalLines()));
            }),
            // A command of the browser's own is left to it.
            [&] { Perform("createdirectory \"" + folder + "\\Made By Browser\""); },
            Then([&] {
                Record("browser made folder",
                       fs::is_directory(TutorialFolder() / folder / "Made By Browser") ? "yes" : "no");
            }),
        });
    fs::remove_all(TutorialFolder() / folder);
    fs::remove_all(outside.parent_path());
    if (!dummyExisted) {
        fs::remove(dummy);
        fs::remove(TutorialFolder() / "DummyCase.lock");
        fs::remove(TutorialFolder() / "DummyCase.lock_id");
    }
    if (!tutorialFolderExisted)
        fs::remove(TutorialFolder());
    EXPECT_EQ(r.at("tutorial folder"), TutorialFolder().string() + "/");
    EXPECT_EQ(r.at("opened"), "Airfield.dravik Lesson R1;");
    if (!dummyExisted)
        EXPECT_EQ(r.at("dummy"), "DummyCase.dravik Dummy R1;");
    else
        EXPECT_EQ(r.at("dummy").rfind("DummyCase.dravik ", 0), 0u) << r.at("dummy");
    EXPECT_EQ(r.at("after refusals"), "Airfield.dravik Lesson R1;");
    EXPECT_EQ(std::stoi(r.at("refusals after")) - std::stoi(r.at("refusals before")), 3);
    EXPECT_EQ(r.at("browser made folder"), "yes");
}

TEST(TutorialSupport, SetVisiblePanesShowsExactlyTheNamedPanes) {
    RUN_IN_A_FRESH_PROCESS();
    struct PaneCase {
        const char *Command;
        const char *Shown;
    };
    const PaneCase cases[] = {
        {"dravik_setvisiblepanes \"Map\" \"LIST\"", "list map"},
        {"dravik_setvisiblepanes", ""},
        {"dravik_setvisiblepanes all", "list text map"},
        {"dravik_setvisiblepanes text Text tExt", "text "},
        {"Dravik_SetVisiblePanes map", "map"},
        {"dravik_setvisiblepanes list all", "list text map"},
    };
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back([c = cases[i]] { Perform(c.Command); });
        steps.push_back(Then([i] { Record("case " + std::to_string(i), Panes()); }));
    }
    steps.push_back([] { Perform("dravik_setvisiblepanes MAP list"); });
    steps.push_back(Then([] { dravik_dialog_test::Screenshot("tutorial_map_and_list_panes.png"); }));
    const Records r = RunEditor(nullptr, steps);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.at("case " + std::to_string(i)), cases[i].Shown) << cases[i].Command;
}

TEST(TutorialSupport, OnlyTheEditorsOwnCommandsAreHandled) {
    const KV_Array<KV_String> none;
    for (const char *name : {"beep", "copyfile", "createdirectory", "dravik_unknown", "dravik_loadcases"})
        EXPECT_FALSE(TutorialProcessingInstructionCommandHandler(name, none)) << name;
}
