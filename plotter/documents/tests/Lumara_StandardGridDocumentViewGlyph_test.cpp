// The grid view's Grid menu, used as a person uses it: the installed plotter started on a grid in a
// folder of its own under the headless display, each command chosen from the menu bar by its
// keyboard access (Alt+G, then the item's letter), its dialog answered, and the grid saved with
// File > Save. The saved grid is read back and its nodes compared with arithmetic done here on
// the values the fixture wrote: the command's result, not only that the program lived.

#include "LumaraTestSupport.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SondrelTestProcess.h"
#include "WalkthroughTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
using namespace lumara_test;
namespace fs = std::filesystem;

constexpr int32_t N = 5;

double First(int i, int j) {
    return 50 + 3 * i + j;
}
double Second(int i, int j) {
    return 20 + i * j;
}

// N x N nodes 100 m apart in a local metric system from the origin's easting, the value f(i, j) at
// node (i, j).
SRBGF_SectionTree MakeGrid(double (*f)(int, int), double easting = 0) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(N, N);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            values(i, j) = f(i, j);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", N, N, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(easting, 0), 0, values));
    return tree;
}

// The values of every GRID of the file, one list per GRID in file order, row by row.
std::vector<std::vector<double>> GridValues(const KV_FileName &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(file, tree);
    std::vector<std::vector<double>> grids;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (const auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value())) {
            grids.emplace_back();
            for (int i = 0; i < g->NI; ++i)
                for (int j = 0; j < g->NJ; ++j)
                    grids.back().push_back(g->Values(i, j));
        }
    return grids;
}

struct GridCommand {
    const char *Name;
    // After Alt+G: the item's letter, then what the user does in its dialog.
    std::string Steps;
    // The saved grid's GRID sections, from the fixture's values.
    std::vector<std::vector<double>> (*Expected)();
};

void PrintTo(const GridCommand &c, std::ostream *out) {
    *out << c.Name;
}

std::vector<double> Nodes(double (*f)(int, int, double), double parameter) {
    std::vector<double> v;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            v.push_back(f(i, j, parameter));
    return v;
}

class GridWindow : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Program = Folder.Path("lumara");
        fs::copy_file(LUMARA_PROGRAM, Program);
        fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Standard.lumara_legend",
                      Folder.Path("Standard.lumara_legend"));
        WriteGrid(Folder, "a.grd", MakeGrid(&First));
        WriteGrid(Folder, "b.grd", MakeGrid(&Second));
        // Beside the first grid, sharing no place with it.
        WriteGrid(Folder, "beside.grd", MakeGrid(&Second, 1000));
    }
    // Runs the plotter on the grid in its folder with the script; its exit code.
    int RunWithScript(const std::string &script, const std::string &grid = "a.grd") {
        std::ofstream(Folder.Path("script.txt"), std::ios::binary) << script;
        const sondrel_test::ProgramResult r = sondrel_test::RunProgram(
            {"env", "-u", "DISPLAY", "-C", Folder.Path(""), "SONDREL_DISPLAY=headless",
             "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt"), "XDG_CONFIG_HOME=" + Folder.Path("config"),
             "XDG_STATE_HOME=" + Folder.Path("state"), "SONDREL_WALKTHROUGH_SHOTS=" + Folder.Path(""),
             Program, grid},
            sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::minutes(2));
        Output = r.Output;
        return r.ExitCode;
    }
    bool Exists(const std::string &name) const { return fs::exists(Folder.Path(name)); }

    TemporaryFolder Folder;
    std::string Program, Output;
};

class GridMenuCommand : public GridWindow, public testing::WithParamInterface<GridCommand> {};

TEST_P(GridMenuCommand, OpensItsDialogAndTheSavedGridHoldsTheResult) {
    const GridCommand &c = GetParam();
    const std::string script = ExpectMainWindow("*") +
                               "idle\n"
                               "key Alt+G\n" +
                               c.Steps +
                               "idle\n"
                               "key Alt+F\n"
                               "key S\n"
                               "idle\n";
    ASSERT_EQ(RunWithScript(script), 0) << Output;
    EXPECT_FALSE(Exists("state/sondrel/lumara Fatal Error Report.txt")) << Output;
    const std::vector<std::vector<double>> saved = GridValues(Folder.File("a.grd"));
    const std::vector<std::vector<double>> expected = c.Expected();
    ASSERT_EQ(saved.size(), expected.size());
    for (size_t g = 0; g < saved.size(); ++g) {
        ASSERT_EQ(saved[g].size(), expected[g].size());
        for (size_t k = 0; k < saved[g].size(); ++k)
            EXPECT_NEAR(saved[g][k], expected[g][k], 1e-4) << "grid " << g << ", node " << k;
    }
}

// Each dialog opens first with the last answer kept (none in a fresh configuration): the value's
// text is selected as the dialog opens, so typing replaces it; the file name is cleared with Ctrl+A.
INSTANTIATE_TEST_SUITE_P(
    Items, GridMenuCommand,
    testing::Values(
        GridCommand{"add_value",
                    "key A\nexpect window \"Add Value to Grid\"\nidle\ntype \"2.5\"\nkey Enter\n",
                    [] {
                        return std::vector<std::vector<double>>{
                            Nodes([](int i, int j, double v) { return First(i, j) + v; }, 2.5)};
                    }},
        GridCommand{"multiply_by_value",
                    "key Y\nexpect window \"Multiply Grid by Value\"\nidle\ntype \"-1.5\"\nkey Enter\n",
                    [] {
                        return std::vector<std::vector<double>>{
                            Nodes([](int i, int j, double v) { return First(i, j) * v; }, -1.5)};
                    }},
        // The second grid's GRID, beside the first, is copied in after it; both keep their values.
        GridCommand{
            "merge_grids",
            "key M\nexpect window \"Merge Grids\"\nidle\nkey Ctrl+A\ntype \"beside.grd\"\nkey Enter\n",
            [] {
                return std::vector<std::vector<double>>{
                    Nodes([](int i, int j, double) { return First(i, j); }, 0),
                    Nodes([](int i, int j, double) { return Second(i, j); }, 0)};
            }},
        // The first method, "Add Arithmetically (P1 + P2)", is the one a fresh configuration shows.
        GridCommand{"combine_grids",
                    "key C\nexpect window \"Combine Grids\"\nidle\nkey Ctrl+A\ntype \"b.grd\"\nkey Enter\n",
                    [] {
                        return std::vector<std::vector<double>>{
                            Nodes([](int i, int j, double) { return First(i, j) + Second(i, j); }, 0)};
                    }}),
    [](const testing::TestParamInfo<GridCommand> &p) { return std::string(p.param.Name); });

// A grid whose nodes near its peak are not a number: Grid > Create Plot of This Grid draws its
// contours around them as around missing nodes, and the plotter goes on to close the plot.
TEST_F(GridWindow, CreatePlotOfAGridWithNaNNodesDrawsItsContours) {
    SRBGF_SectionTree tree = MakeConeTree(41, 50.0);
    auto *grid = const_cast<SRBGF_Section_GRID *>(SRBGF_SectionTreeUtil_FindSection_GRID(tree));
    for (int32_t i = 16; i < 21; ++i)
        for (int32_t j = 16; j < 21; ++j)
            grid->Values(i, j) = std::nan("");
    WriteGrid(Folder, "nan.grd", tree);
    ASSERT_EQ(RunWithScript(ExpectMainWindow("*") + "idle\n"
                                                    "key Alt+G\n"
                                                    "key P\n"
                                                    "idle\n"
                                                    "shot plotted\n"
                                                    "key Alt+F\n"
                                                    "key C\n"
                                                    "idle\n"
                                                    "key N\n"
                                                    "idle\n",
                            "nan.grd"),
              0)
        << Output;
    EXPECT_FALSE(Exists("state/sondrel/lumara Fatal Error Report.txt")) << Output;
    const walktest::Picture shot = walktest::ReadPng(Folder.Path("plotted.png"));
    ASSERT_EQ(shot.width, 1920);
    int black = 0;
    for (int y = 80; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            black += shot.At(x, y) == 0x000000;
    EXPECT_GT(black, 500) << "the contour lines below the menu bar and the view's caption";
}

// The sample grid the plotter ships, the one its walk-through opens: Add Value to Grid... raises
// every node by the value typed, node for node, in each of its GRIDs.
TEST_F(GridWindow, AddValueToTheShippedSampleGrid) {
    fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Sample Grid - Airport Noise.grd",
                  Folder.Path("sample.grd"));
    const std::vector<std::vector<double>> before = GridValues(Folder.File("sample.grd"));
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(RunWithScript(ExpectMainWindow("*") +
                                "idle\nkey Alt+G\nkey A\n"
                                "expect window \"Add Value to Grid\"\nidle\ntype \"3\"\nkey Enter\nidle\n"
                                "key Alt+F\nkey S\nidle\n",
                            "sample.grd"),
              0)
        << Output;
    const std::vector<std::vector<double>> after = GridValues(Folder.File("sample.grd"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t g = 0; g < after.size(); ++g) {
        ASSERT_EQ(after[g].size(), before[g].size());
        for (size_t k = 0; k < after[g].size(); ++k)
            EXPECT_NEAR(after[g][k], before[g][k] + 3, 1e-3) << "grid " << g << ", node " << k;
    }
}

// File > Open of the grid the plotter shows with changes not yet saved (raised by 2.5) asks, as
// Create Plot does, which to show: the open grid keeps the change, so saving writes it; the file
// shows the grid as it was saved, so a later rise of 1 is all that saving writes.
TEST_F(GridWindow, OpeningAChangedOpenGridAsksWhichToShow) {
    const std::string raise = "key Alt+G\nkey A\nexpect window \"Add Value to Grid\"\nidle\ntype \"";
    struct Case {
        const char *Name;
        std::string Choice;
        double Rise;
    } const cases[] = {
        {"open grid", "key O\nidle\n", 2.5},
        {"file", "key F\nidle\n" + raise + "1\"\nkey Enter\nidle\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteGrid(Folder, "a.grd", MakeGrid(&First));
        ASSERT_EQ(RunWithScript(ExpectMainWindow("*") + "idle\n" + raise +
                                "2.5\"\nkey Enter\nidle\n"
                                "answer open \"a.grd\"\nkey Alt+F\nkey O\n"
                                "expect window \"Grid Changed But Not Saved\"\nidle\n" +
                                c.Choice + "key Alt+F\nkey S\nidle\n"),
                  0)
            << Output;
        const std::vector<std::vector<double>> saved = GridValues(Folder.File("a.grd"));
        ASSERT_EQ(saved.size(), 1u);
        const std::vector<double> expected =
            Nodes([](int i, int j, double v) { return First(i, j) + v; }, c.Rise);
        ASSERT_EQ(saved[0].size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(saved[0][k], expected[k], 1e-4) << "node " << k;
    }
}

} // namespace
