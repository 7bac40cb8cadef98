// The "Plot" command: the plotter's argument vector, the start on a single grid with the template
// copied to the plot file, the second start on the plot file alone, a failed start, the metric
// without grids, and on the headless display the message without grids and the grid selection
// with its cancel. The plotter is a stand-in script that writes down its folder and arguments.

#include "../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikRunTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunLumara.h"

#include "KVF_ListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <w32_kernel.h>

namespace {
namespace fs = std::filesystem;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using run_test::Lines;

const char TemplateText[] = "plot template\n";
const char LaunchRecord[] = "lumara-launch.txt";

// The editor's start-up reads the data of the other suite folders: the tree links them from the
// built suite, all but the plotter's folder, which the test makes its own.
void LinkOtherSuiteFolders(const fs::path &root) {
    for (const fs::directory_entry &entry : fs::directory_iterator(SONDREL_SUITE_DIR)) {
        const fs::path name = entry.path().filename();
        if (name != "lumara" && !fs::exists(root / name))
            fs::create_directory_symlink(entry.path(), root / name);
    }
}

// The plotter stand-in: it writes its current folder and each argument, one a line, beside the grid.
void InstallPlotter(const fs::path &root) {
    LinkOtherSuiteFolders(root);
    fs::create_directories(root / "lumara");
    const fs::path program = root / "lumara" / "lumara";
    WriteFileBytes(program, std::string("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"") + LaunchRecord +
                                ".part\" && mv \"" + LaunchRecord + ".part\" \"" + LaunchRecord + "\"\n");
    ::chmod(program.c_str(), 0755);
    WriteFileBytes(root / "lumara" / "Dravik Model Plot.lmr", TemplateText);
}

// The lines the stand-in wrote, once it has written them (it runs on its own); empty when it never does.
std::vector<std::string> WaitForLaunch(const fs::path &folder) {
    const fs::path record = folder / LaunchRecord;
    for (int i = 0; i < 1000 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines = Lines(ReadFileBytes(record));
    fs::remove(record);
    return lines;
}

// A scenario of the current case with the file suffix, and its combined grid when asked.
Dravik_Chunk_Scenario *AddScenario(const char *name, const char *suffix, bool withGrid,
                                   const fs::path &cases) {
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(*Dravik_GetCurrentCase());
    scenario->SetInstanceName(name);
    scenario->SetFileIdName(suffix);
    if (withGrid)
        WriteFileBytes(cases / (std::string("Base - ") + suffix + ".grd"), "grid");
    return scenario;
}

void FreshCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
}

class PlotterLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlotter(Tree.Root());
        EnsureFrameworkInitialized();
        // As in the program: a failed system call throws instead of ending it.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        FreshCase();
    }
    fs::path Plot(const char *suffix) const {
        return Tree.Cases() / (std::string("Base - ") + suffix + ".lmr");
    }

    SuiteTreeScope Tree;
};

TEST_F(PlotterLaunch, TheArgumentVectorNamesThePlotFileAndForANewOneTheGrid) {
    const KV_FileName grid(run_test::Name(Tree.Cases() / "Base - Winter Night.grd"));
    const std::string program = (Tree.Root() / "lumara" / "lumara").string();
    struct Case {
        bool PlotFileExists;
        std::vector<std::string> Arguments;
    };
    const Case cases[] = {
        {false, {program, "-LoadPlotSetGrid", "Base - Winter Night.lmr", "Base - Winter Night.grd"}},
        {true, {program, "Base - Winter Night.lmr"}},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> arguments = Dravik_GetLumaraArguments(grid, c.PlotFileExists);
        EXPECT_EQ(arguments, c.Arguments);
        // Each name stays one argument, blanks included, through the command line the process gets.
        EXPECT_EQ(W32SI_SplitCommandLine(W32SI_BuildCommandLine(arguments).c_str()), c.Arguments);
    }
    EXPECT_EQ(Str(Dravik_GetLumaraPlotFileName(grid).GetPathName()), Plot("Winter Night").string());
}

// A run's picture of a grid: the plotter draws the grid's plot file into the grid's picture.
TEST_F(PlotterLaunch, ThePictureArgumentVectorNamesGridPlotPictureAndWidth) {
    const KV_FileName grid(run_test::Name(Tree.Cases() / "Base - Winter Night.grd"));
    const std::vector<std::string> expected{(Tree.Root() / "lumara" / "lumara").string(),
                                            "-exporttopng",
                                            "Base - Winter Night.grd",
                                            "Base - Winter Night.lmr",
                                            "Base - Winter Night.png",
                                            "1600"};
    const std::vector<std::string> arguments = Dravik_GetLumaraPictureArguments(grid, 1600);
    EXPECT_EQ(arguments, expected);
    EXPECT_EQ(W32SI_SplitCommandLine(W32SI_BuildCommandLine(arguments).c_str()), expected);
    EXPECT_EQ(Str(Dravik_GetLumaraPictureFileName(grid).GetPathName()),
              (Tree.Cases() / "Base - Winter Night.png").string());
}

// The template is copied only for a grid without a plot file; a user's plot file is kept as it is.
TEST_F(PlotterLaunch, ThePlotFileIsCopiedFromTheTemplateOnlyWhenMissing) {
    const KV_FileName grid(run_test::Name(Tree.Cases() / "Base - Winter.grd"));
    EXPECT_TRUE(Dravik_CopyModelPlotFileIfMissing(grid));
    EXPECT_EQ(ReadFileBytes(Plot("Winter")), TemplateText);
    WriteFileBytes(Plot("Winter"), "the user's plot\n");
    EXPECT_FALSE(Dravik_CopyModelPlotFileIfMissing(grid));
    EXPECT_EQ(ReadFileBytes(Plot("Winter")), "the user's plot\n");
}

TEST_F(PlotterLaunch, OneGridStartsThePlotterAtOnceAndTheSecondTimeReopensThePlotFile) {
    AddScenario("Night", "Night Ops", true, Tree.Cases());
    AddScenario("Day", "Day", false, Tree.Cases());
    Dravik_RunLumara();
    EXPECT_EQ(WaitForLaunch(Tree.Cases()),
              (std::vector<std::string>{Tree.Cases().string(), "-LoadPlotSetGrid", "Base - Night Ops.lmr",
                                        "Base - Night Ops.grd"}));
    EXPECT_EQ(ReadFileBytes(Plot("Night Ops")), TemplateText);

    // The user's plot is reopened as it was left, without the grid.
    WriteFileBytes(Plot("Night Ops"), "edited plot");
    Dravik_RunLumara();
    EXPECT_EQ(WaitForLaunch(Tree.Cases()),
              (std::vector<std::string>{Tree.Cases().string(), "Base - Night Ops.lmr"}));
    EXPECT_EQ(ReadFileBytes(Plot("Night Ops")), "edited plot");
}

TEST_F(PlotterLaunch, AFailedStartDeletesOnlyThePlotFileItMade) {
    AddScenario("Night", "Night", true, Tree.Cases());
    fs::remove(Tree.Root() / "lumara" / "lumara");
    try {
        Dravik_RunLumara();
        ADD_FAILURE() << "no failure";
    } catch (const KV_Exception &e) {
        // The start's failure names the command line it tried.
        EXPECT_NE(Str(e.GetDescription()).find("-LoadPlotSetGrid"), std::string::npos)
            << Str(e.GetDescription());
    }
    EXPECT_FALSE(fs::exists(Plot("Night")));

    WriteFileBytes(Plot("Night"), "older plot");
    EXPECT_THROW(Dravik_RunLumara(), KV_Exception);
    EXPECT_EQ(ReadFileBytes(Plot("Night")), "older plot");
}

TEST_F(PlotterLaunch, AMetricWithoutGridsIsRefusedEvenWhenGridsExist) {
    AddScenario("Night", "Night", true, Tree.Cases());
    Dravik_GetRun(*Dravik_GetCurrentCase())->SetNoiseMetric(TESSAM_NoiseMetric_PA);
    try {
        Dravik_RunLumara();
        ADD_FAILURE() << "no failure";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "No grid to display");
        EXPECT_EQ(Str(e.GetDescription()),
                  "The noise models do not produce a grid when the PA - Probability of "
                  "Awakening noise metric is selected.");
    }
    EXPECT_FALSE(fs::exists(Plot("Night")));
}

// The dialogs need the program's loop on the headless display.
std::vector<std::string> Notes;
SuiteTreeScope *DialogTree = nullptr;

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

void StartPlot() {
    RunLater([] {
        try {
            Dravik_RunLumara();
            Notes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        } catch (const KV_Exception &e) {
            Notes.push_back("error " + Str(e.GetName()));
        }
        KeepGoing();
    });
}

void NoteTitle() {
    Notes.push_back(FrontDialog() ? "dialog " + Str(FrontDialog()->GetTitle()) : "no dialog");
    KeepGoing();
}

void PressButton(const std::string &plain) {
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>()) {
        std::string text;
        for (char ch : Str(b->GetText()))
            if (ch != '&' && ch != ' ')
                text += ch;
        if (text == plain) {
            dravik_dialog_test::ClickOn(b);
            return;
        }
    }
    ClickDialogButton(plain); // fails naming the buttons there are
}

// Three scenarios of which the first and the last have grids.
void MakeThreeScenarios(const SuiteTreeScope &tree) {
    InstallPlotter(tree.Root());
    FreshCase();
    AddScenario("Winter", "Winter", true, tree.Cases());
    AddScenario("Spring", "Spring", false, tree.Cases());
    AddScenario("Autumn", "Autumn", true, tree.Cases());
}

TEST(PlotterLaunchDialogs, TwoGridsOfThreeScenariosAreOfferedInScenarioOrder) {
    SKIP_UNLESS_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    static std::vector<std::string> offered;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            MakeThreeScenarios(*DialogTree);
            return client;
        },
        {StartPlot, NoteTitle,
         [] {
             offered = ListTexts(InFrontDialog<KVF_ListGlyph>().at(0));
             Screenshot("dravik-plot-select-grid.png");
         },
         [] {
             KVF_ListGlyph *list = InFrontDialog<KVF_ListGlyph>().at(0);
             ClickListElement(list, FindListElement(list, "Winter Scenario"));
             KeepGoing();
         },
         [] { PressButton("OK"); }, [] { KeepGoing(); }});
    // Scenarios stand in name order: Autumn, Spring, Winter.
    EXPECT_EQ(offered, (std::vector<std::string>{"Autumn Scenario", "Winter Scenario"}));
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog Select Grid to Plot", "done"}));
    EXPECT_EQ(WaitForLaunch(tree.Cases()),
              (std::vector<std::string>{tree.Cases().string(), "-LoadPlotSetGrid", "Base - Winter.lmr",
                                        "Base - Winter.grd"}));
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - Autumn.lmr"));
}

TEST(PlotterLaunchDialogs, CancellingTheSelectionStartsNothingAndMakesNoPlotFile) {
    SKIP_UNLESS_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            MakeThreeScenarios(*DialogTree);
            return client;
        },
        {StartPlot, NoteTitle, [] { PressButton("Cancel"); }, [] { KeepGoing(); }});
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog Select Grid to Plot", "cancel"}));
    for (const char *suffix : {"Winter", "Autumn"})
        EXPECT_FALSE(fs::exists(tree.Cases() / (std::string("Base - ") + suffix + ".lmr"))) << suffix;
    EXPECT_FALSE(fs::exists(tree.Cases() / LaunchRecord));
}

TEST(PlotterLaunchDialogs, WithoutGridsTheUserIsToldToRunTheCase) {
    SKIP_UNLESS_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            InstallPlotter(DialogTree->Root());
            FreshCase();
            AddScenario("Winter", "Winter", false, DialogTree->Cases());
            return client;
        },
        {StartPlot, NoteTitle, [] { Screenshot("dravik-plot-no-grids.png"); }, [] { PressButton("OK"); },
         [] { KeepGoing(); }});
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog No Grid Files Available", "done"}));
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - Winter.lmr"));
}

} // namespace
