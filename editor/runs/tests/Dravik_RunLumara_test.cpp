// The "Plot" command: the plotter's argument vector, the start on a single grid with the template
// copied to the plot file, the second start on the plot file alone, a failed start and the metric
// without grids. The plotter is a stand-in script that writes down its folder and arguments.

#include "../../../lib/KVF/tests/KVFTestSupport.h"
#include "DravikPlotterTestSupport.h"
#include "DravikRunTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunLumara.h"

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

using namespace plotter_test;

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
    const std::string program = sondrel_test::ProgramPath(Tree.Root() / "lumara" / "lumara");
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
    EXPECT_EQ(run_test::Path(Dravik_GetLumaraPlotFileName(grid)), Plot("Winter Night"));
}

// A run's picture of a grid: the plotter draws the grid with the picture's plot file into the
// grid's picture.
TEST_F(PlotterLaunch, ThePictureArgumentVectorNamesGridPlotPictureAndWidth) {
    const KV_FileName grid(run_test::Name(Tree.Cases() / "Base - Winter Night.grd"));
    const std::vector<std::string> expected{sondrel_test::ProgramPath(Tree.Root() / "lumara" / "lumara"),
                                            "-exporttopng",
                                            "Base - Winter Night.grd",
                                            "Base - Winter Night - Picture 1f.lmr",
                                            "Base - Winter Night.png",
                                            "1600"};
    const KV_FileName plotFile(run_test::Name(Tree.Cases() / "Base - Winter Night - Picture 1f.lmr"));
    const std::vector<std::string> arguments =
        Dravik_GetLumaraPictureArguments(grid, plotFile, Dravik_GetLumaraPictureFileName(grid), 1600);
    EXPECT_EQ(arguments, expected);
    EXPECT_EQ(W32SI_SplitCommandLine(W32SI_BuildCommandLine(arguments).c_str()), expected);
    EXPECT_EQ(run_test::Path(Dravik_GetLumaraPictureFileName(grid)),
              Tree.Cases() / "Base - Winter Night.png");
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

// The shipped template copied for a grid names that grid, by its name alone (the plot lies beside
// it): the plot opens on its grid whenever it is opened, and the plotter need not write the file.
TEST_F(PlotterLaunch, TheCopiedTemplateNamesItsGrid) {
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "data" / "plotter" / "Dravik Model Plot.lmr",
                  Tree.Root() / "lumara" / "Dravik Model Plot.lmr", fs::copy_options::overwrite_existing);
    const KV_FileName grid(run_test::Name(Tree.Cases() / "Base - Winter.grd"));
    EXPECT_TRUE(Dravik_CopyModelPlotFileIfMissing(grid));
    const std::string copy = ReadFileBytes(Plot("Winter"));
    EXPECT_NE(copy.find("<text name='PrimaryGridFilename' value='Base - Winter.grd'/>"), std::string::npos);
    EXPECT_EQ(copy.find("unnamed.grd"), std::string::npos);
    EXPECT_NE(copy.find("LumaraPlot"), std::string::npos);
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

} // namespace
