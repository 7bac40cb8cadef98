// The batch combining option "halverycombine", run as a batch job runs it: the installed program in
// a fresh folder with small grids whose node values are known and an options file; each run is
// judged by its exit code, the batch error flag file and the grid it wrote or did not write.

#include "GridCombiningTestSupport.h"

#include "KVGIS_CoordinateSystem.h"
#include "Lumara_MultipleGridCombiningTool.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char **environ;

namespace {
using namespace lumara_test;
using namespace combining_test;
namespace fs = std::filesystem;

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double Base(int i, int j) {
    return 60 + 10 * i + j;
}
double Other(int, int j) {
    return 50 + j;
}
double Third(int i, int) {
    return 40 + i;
}

class HalveryCombine : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Program = Folder.Path("lumara");
        fs::copy_file(LUMARA_PROGRAM, Program);
        fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Standard.lumara_legend",
                      Folder.Path("Standard.lumara_legend"));
        WriteGrid(Folder, "base.grd", MakeGrid(&Base, "Base"));
        WriteGrid(Folder, "other.grd", MakeGrid(&Other));
        WriteGrid(Folder, "third.grd", MakeGrid(&Third));
        WriteGrid(Folder, "shifted.grd", MakeGrid(&Other, {}, Spacing));
    }
    // Writes the options file and runs the program on it in its folder, without a display.
    int Run(const std::string &options) {
        std::ofstream(Folder.Path("options.txt"), std::ios::binary) << options;
        std::vector<std::string> words{Program, "-halverycombine", "options.txt"};
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0)
                env.push_back(*e);
        // The log and any report in a state folder of the test's own.
        env.push_back("XDG_STATE_HOME=" + Folder.Path("state"));
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Folder.Path("stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Folder.Path("stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const fs::path previous = fs::current_path();
        fs::current_path(Folder.Path(""));
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), envp.data());
        fs::current_path(previous);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string FlagFile() const { return ReadText(Folder.Path("lumaraBatchErrorFlagFile.txt")); }
    bool Exists(const std::string &name) const { return fs::exists(Folder.Path(name)); }
    std::vector<double> Output() const { return NodeValues(ReadGrid(Folder.File("out.grd"))); }

    TemporaryFolder Folder;
    std::string Program;
};

double DbSum(double a, double b) {
    return 10 * std::log10(std::pow(10.0, a / 10) + std::pow(10.0, b / 10));
}

struct GoodCase {
    const char *Name;
    const char *Options;
    bool Text;
    double (*Expected)(int i, int j);
};

void PrintTo(const GoodCase &c, std::ostream *out) {
    *out << c.Name;
}

class HalveryCombineGood : public HalveryCombine, public testing::WithParamInterface<GoodCase> {};

TEST_P(HalveryCombineGood, WritesTheCombinationInTheChosenForm) {
    const GoodCase &c = GetParam();
    ASSERT_EQ(Run(c.Options), 0) << ReadText(Folder.Path("stderr.txt")) << FlagFile();
    EXPECT_FALSE(Exists("lumaraBatchErrorFlagFile.txt"));
    EXPECT_FALSE(Exists("Lumara.cfg")) << "the run ends before the configuration is saved";
    const std::string head = ReadText(Folder.Path("out.grd")).substr(0, 64);
    const bool text = head.find('\0') == std::string::npos;
    EXPECT_EQ(text, c.Text) << head;
    const std::vector<double> values = Output();
    ASSERT_EQ(values.size(), size_t(N * N));
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            EXPECT_NEAR(values[i * N + j], c.Expected(i, j), 1e-3) << "node " << i << ", " << j;
}

INSTANTIATE_TEST_SUITE_P(
    OptionsFiles, HalveryCombineGood,
    testing::Values(
        GoodCase{"two_grids_added", "ADD 1 \"out.grd\" BINARY \"base.grd\" \"other.grd\"\n", false,
                 [](int i, int j) { return Base(i, j) + Other(i, j); }},
        GoodCase{
            "lower_case_decibels_with_comments",
            "# decibel sum\ndbadd  # method\n 10000 \"out.grd\" binary\n\"base.grd\"\n\"other.grd\" # one\n",
            false, [](int i, int j) { return DbSum(Base(i, j), Other(i, j)); }},
        GoodCase{"three_grids_subtracted_left_to_right",
                 "Sub 0 \"out.grd\" TEXT \"base.grd\" \"other.grd\" \"third.grd\"", true,
                 [](int i, int j) { return Base(i, j) - Other(i, j) - Third(i, j); }},
        GoodCase{"maximum", "MAX 1 \"out.grd\" BINARY \"base.grd\" \"third.grd\" \"other.grd\"", false,
                 [](int i, int j) { return std::max(Base(i, j), std::max(Other(i, j), Third(i, j))); }},
        GoodCase{"base_alone_as_text", "DBSUB 1 \"out.grd\" TEXT \"base.grd\"", true, &Base},
        // The other grid lies one node east and north: the base's nodes outside it keep their
        // values, the others take the sum with the other grid's node at the same place.
        GoodCase{
            "base_points_outside_the_other_grid_kept",
            "ADD 1 \"out.grd\" BINARY \"base.grd\" \"shifted.grd\"", false,
            [](int i, int j) { return i == 0 || j == 0 ? Base(i, j) : Base(i, j) + Other(i - 1, j - 1); }}),
    [](const testing::TestParamInfo<GoodCase> &p) { return std::string(p.param.Name); });

// Five UTM grids of 20 km a side on one lattice, each a cone of its own centre and height: the
// decibel sum is each node's energy sum of the five stored values, at the edges and corners too,
// and no grid's nodes are carried over beside the GRID.
TEST_F(HalveryCombine, UtmGridsOfKilometresSumAsTheirEnergies) {
    constexpr int32_t n = 41, grids = 5;
    auto level = [](int32_t k, int32_t i, int32_t j) {
        return 95.0 - 2 * k - 40 * std::hypot(i - n * (0.2 + 0.15 * k), j - n * (0.8 - 0.12 * k)) / n;
    };
    std::string options = "DBADD 1 \"out.grd\" BINARY";
    std::vector<std::vector<double>> stored;
    for (int32_t k = 0; k < grids; ++k) {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
        KV_Array2D<double> values(n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                values(i, j) = level(k, i, j);
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", n, n, 500, 500,
                                                         SRBGF_Section_GRID::Unit_Meters,
                                                         KV_Point<double>(600000, 4400000), 0, values));
        const std::string name = "cone" + std::to_string(k) + ".grd";
        WriteGrid(Folder, name, tree);
        stored.push_back(NodeValues(ReadGrid(Folder.File(name))));
        options += " \"" + name + "\"";
    }
    ASSERT_EQ(Run(options), 0) << ReadText(Folder.Path("stderr.txt")) << FlagFile();
    const SRBGF_SectionTree out = ReadGrid(Folder.File("out.grd"));
    const std::vector<double> values = NodeValues(out);
    ASSERT_EQ(values.size(), size_t(n * n));
    for (size_t node = 0; node < values.size(); ++node) {
        double energy = 0;
        for (const std::vector<double> &grid : stored)
            energy += std::pow(10.0, grid[node] / 10);
        EXPECT_NEAR(values[node], 10 * std::log10(energy), 1e-4) << "node " << node;
    }
    for (auto it = out.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        EXPECT_EQ(dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()), nullptr);
}

// ---- nodes without a value ----

// Grids of 9 x 9 nodes 100 m apart, valid from 0 to 200 unless told otherwise, with a block of
// nodes holding a marker: the base misses the nodes 2 to 4 of each axis, the night 3 to 5, so the
// two holes overlap at 3 and 4.
constexpr int32_t M = 9;

double BaseLevel(int i, int j) {
    return 55 + 2 * i + j;
}
double NightLevel(int i, int j) {
    return 45 + i + 2 * j;
}
bool InBlock(int i, int j, int first) {
    return i >= first && i <= first + 2 && j >= first && j <= first + 2;
}

SRBGF_SectionTree MakeHoledGrid(double (*f)(int, int), int holeFirst, double marker, bool limits = true) {
    SRBGF_SectionTree tree;
    if (limits)
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 200));
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(M, M);
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < M; ++j)
            values(i, j) = InBlock(i, j, holeFirst) ? marker : f(i, j);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", M, M, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, values));
    return tree;
}

// The written grid's nodes, a missing one (outside its limits) as NaN, and whether it holds a list
// of points beside the GRID.
struct Nodes {
    std::vector<double> Values;
    bool HasPointList = false;
};
Nodes ReadNodes(const KV_FileName &file) {
    const SRBGF_SectionTree tree = ReadGrid(file);
    const SRBGF_Section_GTSH *limits = SRBGF_SectionTreeUtil_FindSection_GTSH(tree);
    Nodes nodes;
    for (double v : NodeValues(tree))
        nodes.Values.push_back(
            !limits || SRBGF_IsValidDataPointValue(v, limits->MinimumValidValue, limits->MaximumValidValue)
                ? v
                : std::nan(""));
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        nodes.HasPointList |= dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()) != nullptr;
    return nodes;
}

class HalveryCombineHoles : public HalveryCombine {
protected:
    void SetUp() override {
        HalveryCombine::SetUp();
        WriteGrid(Folder, "baseline.grd", MakeHoledGrid(&BaseLevel, 2, -9999));
        WriteGrid(Folder, "night.grd", MakeHoledGrid(&NightLevel, 3, -9999));
    }
    Nodes Combined(const std::string &method, const char *first, const char *second) {
        EXPECT_EQ(Run(method + " 1 \"out.grd\" BINARY \"" + first + "\" \"" + second + "\""), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        return ReadNodes(Folder.File("out.grd"));
    }
};

// Where either grid misses a node the result misses it, whichever grid comes first: nothing is
// interpolated across a hole, nor carried over into it. Everywhere else the result is the method's
// value of the two nodes, so the sum does not hang on the order and the difference only changes sign.
TEST_F(HalveryCombineHoles, ANodeMissingInEitherGridIsMissingWhicheverComesFirst) {
    const Nodes sum = Combined("DBADD", "baseline.grd", "night.grd");
    const Nodes reversedSum = Combined("DBADD", "night.grd", "baseline.grd");
    const Nodes difference = Combined("SUB", "baseline.grd", "night.grd");
    const Nodes reversedDifference = Combined("SUB", "night.grd", "baseline.grd");
    ASSERT_EQ(sum.Values.size(), size_t(M * M));
    for (const Nodes *n : {&sum, &reversedSum, &difference, &reversedDifference}) {
        ASSERT_EQ(n->Values.size(), size_t(M * M));
        EXPECT_FALSE(n->HasPointList);
    }
    int missing = 0;
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < M; ++j) {
            SCOPED_TRACE(testing::Message() << "node " << i << ", " << j);
            const size_t k = size_t(i * M + j);
            if (InBlock(i, j, 2) || InBlock(i, j, 3)) {
                ++missing;
                EXPECT_TRUE(std::isnan(sum.Values[k])) << sum.Values[k];
                EXPECT_TRUE(std::isnan(reversedSum.Values[k])) << reversedSum.Values[k];
                EXPECT_TRUE(std::isnan(difference.Values[k])) << difference.Values[k];
                EXPECT_TRUE(std::isnan(reversedDifference.Values[k])) << reversedDifference.Values[k];
                continue;
            }
            EXPECT_NEAR(sum.Values[k], DbSum(BaseLevel(i, j), NightLevel(i, j)), 1e-4);
            EXPECT_NEAR(reversedSum.Values[k], sum.Values[k], 1e-4);
            EXPECT_NEAR(difference.Values[k], BaseLevel(i, j) - NightLevel(i, j), 1e-4);
            EXPECT_NEAR(reversedDifference.Values[k], -difference.Values[k], 1e-4);
        }
    EXPECT_EQ(missing, 14);
}

// One node of the night that is not a number is that node missing, in grids with limits and
// without: its neighbours keep the energy sum of their two levels, none becomes minus infinity.
TEST_F(HalveryCombineHoles, ANaNNodeIsOneMissingNodeAndSpoilsNoNeighbour) {
    for (const bool limits : {true, false}) {
        SCOPED_TRACE(limits ? "with limits" : "without limits");
        SRBGF_SectionTree night = MakeHoledGrid(&NightLevel, 3, 0, limits);
        auto *grid = const_cast<SRBGF_Section_GRID *>(SRBGF_SectionTreeUtil_FindSection_GRID(night));
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < M; ++j)
                grid->Values(i, j) = i == 4 && j == 4 ? std::nan("") : NightLevel(i, j);
        WriteGrid(Folder, "nan.grd", night);
        WriteGrid(Folder, "full.grd", MakeHoledGrid(&BaseLevel, M, 0, limits));
        const Nodes sum = Combined("DBADD", "full.grd", "nan.grd");
        ASSERT_EQ(sum.Values.size(), size_t(M * M));
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < M; ++j) {
                const double v = sum.Values[size_t(i * M + j)];
                if (i == 4 && j == 4)
                    EXPECT_TRUE(std::isnan(v) || v < -1e30) << v;
                else
                    EXPECT_NEAR(v, DbSum(BaseLevel(i, j), NightLevel(i, j)), 1e-4)
                        << "node " << i << ", " << j;
            }
    }
}

// On one UTM lattice of kilometres, where places reach the other grid through long-lat, the holes
// are the missing nodes themselves: their neighbours keep the energy sum of their two levels.
TEST_F(HalveryCombineHoles, HolesOfUtmGridsAreTheirMissingNodesAlone) {
    constexpr int32_t n = 21;
    const auto grid = [](double peak, int32_t holeFirst) {
        SRBGF_SectionTree tree;
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 200));
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
        KV_Array2D<double> values(n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                values(i, j) = i >= holeFirst && i < holeFirst + 3 && j >= holeFirst && j < holeFirst + 3
                                   ? -9999
                                   : peak - 2 * std::hypot(i - 10, j - 10);
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", n, n, 500, 500,
                                                         SRBGF_Section_GRID::Unit_Meters,
                                                         KV_Point<double>(600000, 4400000), 0, values));
        return tree;
    };
    WriteGrid(Folder, "utm1.grd", grid(90, 4));
    WriteGrid(Folder, "utm2.grd", grid(80, 12));
    const Nodes sum = Combined("DBADD", "utm1.grd", "utm2.grd");
    ASSERT_EQ(sum.Values.size(), size_t(n * n));
    EXPECT_FALSE(sum.HasPointList);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const double v = sum.Values[size_t(i * n + j)];
            const bool hole =
                (i >= 4 && i < 7 && j >= 4 && j < 7) || (i >= 12 && i < 15 && j >= 12 && j < 15);
            if (hole)
                EXPECT_TRUE(std::isnan(v)) << "node " << i << ", " << j << ": " << v;
            else
                EXPECT_NEAR(
                    v, DbSum(90 - 2 * std::hypot(i - 10, j - 10), 80 - 2 * std::hypot(i - 10, j - 10)), 1e-3)
                    << "node " << i << ", " << j;
        }
}

// A decibel difference of a grid with itself leaves no node with a level: the run fails, as the
// window's combining tool does, and writes nothing.
TEST_F(HalveryCombineHoles, ADifferenceThatLeavesNoNodeIsAFailedRun) {
    EXPECT_EQ(Run("DBSUB 1 \"out.grd\" BINARY \"baseline.grd\" \"baseline.grd\""), 1);
    EXPECT_NE(FlagFile().find("Combining the grids with the method 'DBSUB' left every data point missing, so "
                              "no grid file was written to '"),
              std::string::npos)
        << FlagFile();
    EXPECT_EQ(ReadText(Folder.Path("stderr.txt")).rfind("lumara: Grid has no data points: ", 0), 0u)
        << ReadText(Folder.Path("stderr.txt"));
    EXPECT_FALSE(Exists("out.grd"));
}

struct BadCase {
    const char *Name;
    const char *Options;
    const char *Message;
    // An error before the output's name is read cannot know the old output, which stays.
    bool BeforeTheOutputName = false;
};

void PrintTo(const BadCase &c, std::ostream *out) {
    *out << c.Name;
}

class HalveryCombineBad : public HalveryCombine, public testing::WithParamInterface<BadCase> {};

// Every error ends the run with exit code 1 and the message in the flag file and on standard
// error; once the output is named an old output is gone, since a failed run leaves no output.
TEST_P(HalveryCombineBad, EndsWithExitCodeOneAndNoOutput) {
    const BadCase &c = GetParam();
    std::ofstream(Folder.Path("out.grd")) << "old output";
    EXPECT_EQ(Run(c.Options), 1) << ReadText(Folder.Path("stderr.txt"));
    EXPECT_NE(FlagFile().find(c.Message), std::string::npos) << FlagFile();
    EXPECT_EQ(Exists("out.grd"), c.BeforeTheOutputName);
    // A failed run, not a fault of the plotter: one line on standard error, no fatal-error report.
    const std::string errors = ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(errors.rfind("lumara: ", 0), 0u) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
    EXPECT_FALSE(Exists("state/sondrel/lumara Fatal Error Report.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    OptionsFiles, HalveryCombineBad,
    testing::Values(
        BadCase{"unknown_method", "AVERAGE 1 \"out.grd\" BINARY \"base.grd\"",
                "Unrecognized combine method AVERAGE.  Expected one of the following codes: ADD, SUB, DBADD, "
                "DBSUB, or MAX",
                true},
        BadCase{"separation_too_large", "ADD\n  10001 \"out.grd\" BINARY \"base.grd\"",
                "The number 10001 is out of range.  The value must be between 0 and 10000.", true},
        BadCase{"negative_separation", "ADD -1 \"out.grd\" BINARY \"base.grd\"", "is out of range.", true},
        BadCase{
            "unknown_form", "ADD 1 \"out.grd\" ZIPPED \"base.grd\"",
            "Unrecognized grid sub-format code ZIPPED.  Expected one of the following codes: BINARY or TEXT"},
        BadCase{"unquoted_grid_name", "ADD 1 \"out.grd\" BINARY base.grd", "line 1"},
        BadCase{"missing_second_grid", "ADD 1 \"out.grd\" BINARY \"base.grd\" \"missing.grd\"",
                "missing.grd"}),
    [](const testing::TestParamInfo<BadCase> &p) { return std::string(p.param.Name); });

TEST_F(HalveryCombine, ParserErrorsNameTheLineAndColumn) {
    EXPECT_EQ(Run("ADD\n  10001 \"out.grd\" BINARY \"base.grd\""), 1);
    EXPECT_NE(FlagFile().find("This error occurred at line 2 and column 3 while reading the grid combining "
                              "options file"),
              std::string::npos)
        << FlagFile();
    EXPECT_NE(FlagFile().find("options.txt"), std::string::npos) << FlagFile();
}

// An output that names one of the inputs is refused before anything is deleted, so the input
// survives the mistake.
TEST_F(HalveryCombine, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    for (const char *input : {"base.grd", "other.grd"}) {
        SCOPED_TRACE(input);
        const std::string before = ReadText(Folder.Path(input));
        EXPECT_EQ(Run("ADD 1 \"" + std::string(input) + "\" BINARY \"base.grd\" \"other.grd\""), 1);
        EXPECT_NE(FlagFile().find("is also one of the grids to combine"), std::string::npos) << FlagFile();
        EXPECT_NE(FlagFile().find(input), std::string::npos) << FlagFile();
        EXPECT_EQ(ReadText(Folder.Path(input)), before);
        fs::remove(Folder.Path("lumaraBatchErrorFlagFile.txt"));
    }
}

TEST_F(HalveryCombine, AFolderNamedAsTheOutputIsLeftAlone) {
    fs::create_directory(Folder.Path("out.grd"));
    EXPECT_EQ(Run("ADD 1 \"out.grd\" BINARY \"base.grd\" \"missing.grd\""), 1);
    EXPECT_TRUE(fs::is_directory(Folder.Path("out.grd")));
}

// ---- the window's tool and the batch option on one table ----

// Two planes in the file's own plane, sampled on the nodes of a base grid and of a second grid
// moved, shifted or turned against it; bilinear and triangle interpolation reproduce a plane, so
// the sum is known at every place both grids cover.
double BasePlane(const KV_Point<double> &p) {
    return 60 + 0.01 * p.x + 0.02 * p.y;
}
double SecondPlane(const KV_Point<double> &p) {
    return 50 + 0.03 * p.x - 0.01 * p.y;
}

struct Layout {
    const char *Name;
    bool Utm;
    KV_Point<double> SecondOrigin; // metres from the base grid's origin
    double SecondRotation;
    bool SecondHasHoles; // on the base's lattice, three nodes not numbers
    double Tolerance;
};

constexpr int32_t L = 9;
constexpr double LStep = 100;
bool IsHole(int32_t i, int32_t j) {
    return (i == 2 && j == 2) || (i == 6 && j == 3) || (i == 4 && j == 7);
}

// A grid of L x L nodes at `origin` turned by `rotation`, each node the plane's value where the file
// puts it; the node places by index, in the tree's system, are returned.
SRBGF_SectionTree PlaneGrid(const Layout &c, const KV_Point<double> &offset, double rotation,
                            double (*plane)(const KV_Point<double> &), bool holes,
                            std::vector<KV_Point<double>> *places = nullptr) {
    const KV_Point<double> origin = c.Utm ? KV_Point<double>(600000 + offset.x, 4400000 + offset.y) : offset;
    SRBGF_SectionTree tree;
    tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 500));
    if (c.Utm)
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    else
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    auto *grid = new SRBGF_Section_GRID("G", L, L, LStep, LStep, SRBGF_Section_GRID::Unit_Meters, origin,
                                        rotation, KV_Array2D<double>(L, L));
    tree.AddBeforeENDFSection(grid);
    const KVGIS_CoordinateSystem system = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    const KVGIS_CoordinateSystemTransformation toTree =
        KVGIS_GetTransformation(SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
                                    *grid, system, SRBGF_SectionTreeUtil_GetDatum(tree)),
                                system);
    const KV_Point<double> base = c.Utm ? KV_Point<double>(600000, 4400000) : KV_Point<double>(0, 0);
    for (int32_t i = 0; i < L; ++i)
        for (int32_t j = 0; j < L; ++j) {
            const KV_Point<double> at = toTree.Transform(KV_Point<double>(i, j));
            const KV_Point<double> local(at.x - base.x, at.y - base.y);
            grid->Values(i, j) = holes && IsHole(i, j) ? std::nan("") : plane(local);
            if (places)
                places->push_back(local);
        }
    return tree;
}

// The window's tool and the batch option, given the same two grids and the method Add, agree at
// every node both grids cover and at every node where the second grid misses a value. Elsewhere
// each takes its own rule: the window's result covers the area the grids share and leaves a node
// outside it missing, as its dialog says; the batch keeps the union and the base's own value.
// The second grid's points beside the base's nodes are carried over inside the base alone in the
// window, and everywhere in the batch (outside the base with their own value).
TEST_F(HalveryCombine, TheWindowsToolAndTheBatchCombineByOneRule) {
    const Layout layouts[] = {
        {"overlapping by half", false, KV_Point<double>(400, 0), 0, false, 1e-4},
        {"shifted off the nodes", false, KV_Point<double>(250, 150), 0, false, 1e-4},
        {"turned 20 degrees about the origin", false, KV_Point<double>(0, 0), 20, false, 1e-4},
        {"UTM, turned 20 degrees about the origin", true, KV_Point<double>(0, 0), 20, false, 0.01},
        {"one lattice with missing nodes", false, KV_Point<double>(0, 0), 0, true, 1e-4},
    };
    for (const Layout &c : layouts) {
        SCOPED_TRACE(c.Name);
        std::vector<KV_Point<double>> basePlaces, secondPlaces;
        WriteGrid(Folder, "p1.grd", PlaneGrid(c, KV_Point<double>(0, 0), 0, &BasePlane, false, &basePlaces));
        const SRBGF_SectionTree second =
            PlaneGrid(c, c.SecondOrigin, c.SecondRotation, &SecondPlane, c.SecondHasHoles, &secondPlaces);
        WriteGrid(Folder, "p2.grd", second);
        // Whether a place lies in a grid's square, its axes those its first nodes give: within a
        // millimetre, in the grid's own frame.
        const auto inside = [&](const KV_Point<double> &p, const std::vector<KV_Point<double>> &places) {
            const KV_Point<double> o = places[0], iAxis = places[L], jAxis = places[1];
            const double ux = (iAxis.x - o.x) / LStep, uy = (iAxis.y - o.y) / LStep;
            const double vx = (jAxis.x - o.x) / LStep, vy = (jAxis.y - o.y) / LStep;
            const double u = (p.x - o.x) * ux + (p.y - o.y) * uy, v = (p.x - o.x) * vx + (p.y - o.y) * vy;
            const double extent = (L - 1) * LStep;
            return u > -1e-3 && u < extent + 1e-3 && v > -1e-3 && v < extent + 1e-3;
        };
        const auto inSecond = [&](const KV_Point<double> &p) { return inside(p, secondPlaces); };

        Lumara_MultipleGridCombiningToolOptions window;
        window.InputGridFiles.SetLength(2, KV_FileName());
        window.InputGridFiles[0] = Folder.File("p1.grd");
        window.InputGridFiles[1] = Folder.File("p2.grd");
        window.OutputGridFile = Folder.File("window.grd");
        window.CombinationFunction =
            SRBGF_SectionTreeTransformation_CombineGrids::DataPointCombinationFunctionCode_Add;
        Lumara_MultipleGridCombiningTool_CombineGrids(window);
        ASSERT_EQ(Run("ADD 1 \"out.grd\" BINARY \"p1.grd\" \"p2.grd\""), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        const Nodes byWindow = ReadNodes(Folder.File("window.grd")),
                    byBatch = ReadNodes(Folder.File("out.grd"));
        ASSERT_EQ(byWindow.Values.size(), size_t(L * L));
        ASSERT_EQ(byBatch.Values.size(), size_t(L * L));
        int32_t shared = 0, baseOnly = 0, holes = 0;
        for (int32_t i = 0; i < L; ++i)
            for (int32_t j = 0; j < L; ++j) {
                SCOPED_TRACE(testing::Message() << "node " << i << ", " << j);
                const size_t k = size_t(i * L + j);
                const KV_Point<double> p = basePlaces[k];
                const double w = byWindow.Values[k], b = byBatch.Values[k];
                if (c.SecondHasHoles && IsHole(i, j)) {
                    ++holes;
                    EXPECT_TRUE(std::isnan(w)) << w;
                    EXPECT_TRUE(std::isnan(b)) << b;
                } else if (inSecond(p)) {
                    ++shared;
                    EXPECT_NEAR(w, BasePlane(p) + SecondPlane(p), c.Tolerance);
                    EXPECT_NEAR(b, BasePlane(p) + SecondPlane(p), c.Tolerance);
                } else {
                    ++baseOnly;
                    EXPECT_TRUE(std::isnan(w)) << w;
                    EXPECT_NEAR(b, BasePlane(p), 1e-4);
                }
            }
        EXPECT_GT(shared, 0);
        EXPECT_EQ(baseOnly > 0, !c.SecondHasHoles);
        EXPECT_EQ(holes, c.SecondHasHoles ? 3 : 0);

        // The points carried over beside the GRID.
        for (const char *file : {"window.grd", "out.grd"}) {
            SCOPED_TRACE(file);
            const bool isWindow = std::string(file) == "window.grd";
            const SRBGF_SectionTree tree = ReadGrid(Folder.File(file));
            int32_t carried = 0;
            for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                if (const auto *list = dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()))
                    for (int32_t n = 0; n < list->NumberOfPoints; ++n) {
                        ++carried;
                        const KV_Point<double> base =
                            c.Utm ? KV_Point<double>(600000, 4400000) : KV_Point<double>(0, 0);
                        const KV_Point<double> q(list->Locations[n].x - base.x,
                                                 list->Locations[n].y - base.y);
                        const bool inBase = inside(q, basePlaces);
                        if (isWindow) {
                            EXPECT_TRUE(inBase) << q.x << ", " << q.y;
                        }
                        EXPECT_NEAR(list->Values[n], inBase ? BasePlane(q) + SecondPlane(q) : SecondPlane(q),
                                    c.Tolerance)
                            << q.x << ", " << q.y;
                    }
            // A second grid on the base's lattice has a twin for every point inside the base.
            const bool onTheLattice = c.SecondRotation == 0 && std::fmod(c.SecondOrigin.x, LStep) == 0 &&
                                      std::fmod(c.SecondOrigin.y, LStep) == 0;
            EXPECT_EQ(carried > 0, !onTheLattice || (!isWindow && c.SecondOrigin.x != 0));
        }
    }
}

} // namespace
