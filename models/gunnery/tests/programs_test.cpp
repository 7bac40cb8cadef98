// End-to-end runs of the installed Brisan and Felmark on copies of the example attack run
// (examples/gunnery) and variants of it: the files they write, their console lines and exit codes.

#include "GunneryTestSupport.h"
#include "SondrelGridFileUnits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ModelCommon_Lengths.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

using namespace gunnery::test;
namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs the suite's program with the arguments in folder dir and waits for it.
RunResult run(const fs::path &dir, const std::string &program, const std::vector<std::string> &args) {
    const std::string exe = std::string(SONDREL_SUITE_DIR) + "/brisan/" + program;
    const std::string log = (dir / "run.log").string();
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char *> cargv;
        for (std::string &a : argv) {
            cargv.push_back(a.data());
        }
        cargv.push_back(nullptr);
        execv(exe.c_str(), cargv.data());
        _exit(127);
    }
    RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = readBytes(sondrel_test::ProgramText(log));
    fs::remove(log);
    return r;
}

// A copy of the example attack run with the example cannon's source file beside the deck.
class ExampleRun : public testing::Test {
protected:
    void SetUp() override {
        const fs::path example = fs::path(SONDREL_SOURCE_DIR) / "examples" / "gunnery";
        for (const auto &entry : fs::directory_iterator(example)) {
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
        fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "data" / "gunnery" / "EXCANNA.SRC",
                      dir.path() / "EXCANNA.SRC");
    }
    std::string file(const std::string &name) const { return dir.file(name); }
    bool exists(const std::string &name) const { return fs::exists(dir.path() / name); }

    // Runs both models on the ground written in metres and then in feet (writeGround(metres)); each
    // of their grids must be byte for byte the same in both units.
    void expectTheSameGridsInBothUnits(const std::function<void(bool metres)> &writeGround) {
        const char *grids[] = {"tempdrvk.grd", "tempdrvk_boom.grd", "tempdrvk_boom_peak.grd"};
        std::map<std::string, std::string> metric;
        for (bool metres : {true, false}) {
            SCOPED_TRACE(metres ? "METR" : "FEET");
            writeGround(metres);
            for (const char *program : {"Brisan", "Felmark"}) {
                const RunResult r = run(dir.path(), program, {"tempdrvk.dek"});
                ASSERT_EQ(r.exitCode, 0) << program << "\n" << r.output;
            }
            for (const char *grid : grids) {
                const std::string bytes = readBytes(file(grid));
                if (metres) {
                    metric[grid] = bytes;
                } else {
                    EXPECT_EQ(bytes, metric[grid]) << grid;
                }
            }
        }
    }

    // Rewrites the probability file with these firing-point lines (and the count to match).
    void setFiringPoints(const std::vector<std::string> &records) {
        std::vector<std::string> lines = readLines(file("tempdrvk.prb"));
        lines.resize(18);
        char count[64];
        std::snprintf(count, sizeof count, "%-36s%7zu", "Number of probability points:", records.size());
        lines[16] = count;
        std::string text;
        for (const std::string &l : lines) {
            text += l + "\n";
        }
        for (const std::string &r : records) {
            text += r + "\n";
        }
        text += "Noise not computed yet!\n";
        writeText(file("tempdrvk.prb"), text);
    }

    ScratchDir dir;
};

TEST_F(ExampleRun, BrisanWritesItsGridAndMarksTheProbabilityFile) {
    const RunResult r = run(dir.path(), "Brisan", {"tempdrvk.dek"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Grid Analysis 100.0% complete."), std::string::npos) << r.output;
    const GridFile g(file("tempdrvk.grd"));
    EXPECT_EQ(g.sections.back().tag, "ENDF");
    EXPECT_EQ(g.NX(), 21);
    EXPECT_EQ(g.NY(), 21);
    EXPECT_FLOAT_EQ(g.gridSpacingX(), 200.0f);
    EXPECT_EQ(g.countOf("PNTS"), 1 + 2 + 1);
    // The loudest node lies in the line of fire between the firing point and the target, and the
    // field is symmetric about that line.
    EXPECT_GT(g.gridValue(11, 8), g.gridValue(11, 20));
    EXPECT_FLOAT_EQ(g.gridValue(5, 9), g.gridValue(17, 9));
    for (int i = 1; i <= 21; ++i) {
        for (int j = 1; j <= 21; ++j) {
            EXPECT_TRUE(std::isfinite(g.gridValue(i, j))) << i << ", " << j;
        }
    }
    const std::vector<std::string> prb = readLines(file("tempdrvk.prb"));
    ASSERT_EQ(prb.size(), 20u);
    EXPECT_EQ(prb.back(), "Completed Noise Calculation!");
}

TEST_F(ExampleRun, FelmarkWritesTheCselAndPeakGrids) {
    const RunResult r = run(dir.path(), "Felmark", {"tempdrvk.dek"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Sonic boom analysis for: tempdrvk.prb\n\n"), std::string::npos) << r.output;
    const GridFile csel(file("tempdrvk_boom.grd"));
    const GridFile peak(file("tempdrvk_boom_peak.grd"));
    EXPECT_EQ(csel.text(csel.find("MTRC")->offset + 20, 4), "CSEL");
    EXPECT_EQ(peak.text(peak.find("MTRC")->offset + 20, 4), "Peak");
    EXPECT_EQ(csel.sections.back().tag, "ENDF");
    EXPECT_EQ(peak.sections.back().tag, "ENDF");
    // Far behind the firing point no boom arrives; at the target the projectile is still supersonic.
    EXPECT_NEAR(csel.gridValue(1, 1), -100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(peak.gridValue(1, 1), -99.9f);
    EXPECT_NEAR(peak.gridValue(11, 11), 168.0f, 0.05f);
    EXPECT_FALSE(exists("tempdrvk.grd"));
    EXPECT_EQ(readLines(file("tempdrvk.prb")).back(), "Noise not computed yet!");
}

TEST_F(ExampleRun, WithoutAnArgumentNothingIsTouched) {
    const std::string before = readBytes(file("tempdrvk.prb"));
    for (const char *program : {"Brisan", "Felmark"}) {
        const RunResult r = run(dir.path(), program, {});
        EXPECT_NE(r.exitCode, 0) << program;
        EXPECT_NE(r.output.find("Not enough command line arguments!"), std::string::npos) << r.output;
    }
    EXPECT_EQ(readBytes(file("tempdrvk.prb")), before);
    EXPECT_FALSE(exists("tempdrvk.grd"));
    EXPECT_FALSE(exists("tempdrvk_boom.grd"));
}

// Each model computes the deck its argument names, and writes the grid that deck names: Brisan once
// read tempdrvk.dek whatever the argument said, and gave that deck's 21 x 21 tempdrvk.grd.
TEST_F(ExampleRun, BothModelsComputeTheDeckTheirArgumentNames) {
    std::string deck = readBytes(file("tempdrvk.dek"));
    for (const auto &[from, to] :
         {std::pair<std::string, std::string>{"tempdrvk.grd", "my.grd"}, {"NX:  21", "NX:  11"}})
        deck.replace(deck.find(from), from.size(), to);
    writeText(file("my.dek"), deck);
    const struct { const char *program, *grid; } cases[] = {{"Brisan", "my.grd"}, {"Felmark", "my_boom.grd"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const RunResult r = run(dir.path(), c.program, {"my.dek"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const GridFile g(file(c.grid));
        EXPECT_EQ(g.NX(), 11);
        EXPECT_EQ(g.NY(), 21);
        EXPECT_FALSE(exists("tempdrvk.grd"));
        EXPECT_FALSE(exists("tempdrvk_boom.grd"));
        // A deck that is not there is named; no other deck is read in its place.
        const RunResult missing = run(dir.path(), c.program, {"other.dek"});
        EXPECT_NE(missing.exitCode, 0) << missing.output;
        EXPECT_NE(missing.output.find("other.dek"), std::string::npos) << missing.output;
        EXPECT_FALSE(exists("tempdrvk.grd"));
        EXPECT_FALSE(exists("tempdrvk_boom.grd"));
    }
}

TEST_F(ExampleRun, BrisanWithoutAnImpedanceGridUsesTwoHundredEverywhere) {
    ASSERT_EQ(run(dir.path(), "Brisan", {"tempdrvk.dek"}).exitCode, 0);
    const std::string withoutGrid = readBytes(file("tempdrvk.grd"));
    // The same range with a ground-impedance grid of 200 everywhere.
    Words w;
    w.section("METR", 0).section("DIDJ", 2).f32(200.0f).f32(200.0f).section("IRJR", 2).i32(1).i32(1);
    w.section("NINJ", 2).i32(21).i32(21).section("FLOW", 21 * 21);
    for (int k = 0; k < 21 * 21; ++k) {
        w.f32(200.0f);
    }
    w.section("ENDF", 0);
    writeText(file("range.imp"), w.bytes);
    writeText(file("tempdrvk.prb"), readBytes(sondrel_test::ProgramText(std::string(SONDREL_SOURCE_DIR) +
                                                                        "/examples/gunnery/tempdrvk.prb")));
    const RunResult r = run(dir.path(), "Brisan", {"tempdrvk.dek"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readBytes(file("tempdrvk.grd")), withoutGrid);
}

// The example range's ground as a slope rising from 150 m in the west to 250 m in the east, its
// reference point at (1000 m, 2000 m), written in the unit given. The metric twin holds each length
// of the feet twin as the readers take feet into metres, so both describe the same ground exactly.
std::string slopingRange(bool metres) {
    const auto length = [](double feet) { return static_cast<float>(feet); };
    Words w;
    w.section("TITL", 4).tag("Grid").tag("Vers").i32(1).i32(0);
    w.section("FEET", 0);
    w.section("DIDJ", 2).f32(length(656.168)).f32(length(656.168));
    w.section("IRJR", 2).i32(1).i32(1).section("NINJ", 2).i32(21).i32(21);
    w.section("XRYR", 2).f32(length(3280.84)).f32(length(6561.68));
    w.section("ZALT", 21 * 21);
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 21; ++j) {
            w.f32(length(492.126 + 16.4042 * i));
        }
    }
    w.section("ENDF", 0);
    if (!metres) {
        return w.bytes;
    }
    return sondrel_test::GridFileInMetres(
        w.bytes, [](float feet) { return feet * model::kMetresPerFootGunneryTerrain; });
}

TEST_F(ExampleRun, TheSameGroundInFeetAndInMetresGivesTheSameGrids) {
    // Read as metres, the feet twin's heights (over 490 "m") would put the firing point 400 m up
    // below the ground; read in its unit, it lies 200 m above it.
    expectTheSameGridsInBothUnits([&](bool metres) { writeText(file("range.elv"), slopingRange(metres)); });
    // The reference point is written in metres whatever unit the terrain came in.
    const GridFile g(file("tempdrvk.grd"));
    const Section *cart = g.find("CART");
    ASSERT_NE(cart, nullptr);
    EXPECT_FLOAT_EQ(g.f32(cart->offset + 8), 3280.84f * model::kMetresPerFootGunneryTerrain);
    EXPECT_FLOAT_EQ(g.f32(cart->offset + 12), 6561.68f * model::kMetresPerFootGunneryTerrain);
}

// A sloping range and its ground-impedance grid, each written in feet or in metres. The lengths are
// given in metres; the feet twin holds each in feet, the metric twin that value as the readers take
// feet into metres, so both twins describe exactly the same ground.
struct SlopedRange {
    const char *what;
    float risePerMetreX, risePerMetreY; // the slope, metres of height a metre east and north
    bool userOrigin;                    // origin by a USER point and the reference node (6, 3)
    bool jMajor;                        // dimensions NJNI and the values j-major
    bool softNorth;                     // an impedance grid, soft ground over its northern half
};

std::string slopedGrid(const SlopedRange &r, bool metres, bool impedance) {
    const auto length = [metres](float m) {
        const float feet = static_cast<float>(m / model::kMetresPerFoot);
        return metres ? feet * model::kMetresPerFootGunneryTerrain : feet;
    };
    constexpr int n = 21;
    constexpr float spacing = 200.0f;
    Words w;
    w.section("TITL", 4).tag("Grid").tag("Vers").i32(1).i32(0);
    w.section(metres ? "METR" : "FEET", 0);
    w.section("DIDJ", 2).f32(length(spacing)).f32(length(spacing));
    if (r.userOrigin) {
        w.section("IRJR", 2).i32(6).i32(3);
        w.section("USER", 4).f32(length(5 * spacing)).f32(length(2 * spacing)).f32(0.0f).i32(0);
    }
    w.section(r.jMajor ? "NJNI" : "NINJ", 2).i32(n).i32(n);
    w.section("XRYR", 2).f32(length(1000.0f)).f32(length(2000.0f));
    w.section(impedance ? "FLOW" : "ZALT", n * n);
    for (int outer = 0; outer < n; ++outer) {
        for (int inner = 0; inner < n; ++inner) {
            const int i = r.jMajor ? inner : outer;
            const int j = r.jMajor ? outer : inner;
            if (impedance) {
                w.f32(j > n / 2 ? 10.0f : 20000.0f);
            } else {
                w.f32(length(150.0f + spacing * (r.risePerMetreX * static_cast<float>(i) +
                                                 r.risePerMetreY * static_cast<float>(j))));
            }
        }
    }
    w.section("ENDF", 0);
    return w.bytes;
}

// Every length of both terrain grids is taken by its unit: the spacing, the USER origin, the heights,
// in the elevation grid and in the impedance grid. Sloping ground shows a length read in the file's
// unit where flat ground cannot (its heights cancel out of every height above the ground).
TEST_F(ExampleRun, SlopedGroundInFeetAndInMetresGivesTheSameGridsInBothModels) {
    const SlopedRange ranges[] = {
        {"0.4 % rising north, origin by USER, j-major values", 0.0f, 0.004f, true, true, false},
        {"3 % east and 1 % north, soft ground to the north", 0.03f, 0.01f, false, false, true},
        {"2 % falling east, origin by USER, soft ground to the north", -0.02f, 0.0f, true, false, true},
    };
    setFiringPoints({"2000.0 800.0 600.0 0.5 0.0 18.43", "1500.0 1000.0 650.0 0.3 26.6 30.0",
                     "2600.0 600.0 700.0 0.2 -23.2 25.0"});
    for (const SlopedRange &range : ranges) {
        SCOPED_TRACE(range.what);
        expectTheSameGridsInBothUnits([&](bool metres) {
            writeText(file("range.elv"), slopedGrid(range, metres, false));
            fs::remove(dir.path() / "range.imp");
            if (range.softNorth) {
                writeText(file("range.imp"), slopedGrid(range, metres, true));
            }
        });
    }
}

// The example range's ground in metres, rising from 150 m to 250 m across the grid, every height
// raised by lift.
std::string liftedRange(float lift) {
    Words w;
    w.section("TITL", 4).tag("Grid").tag("Vers").i32(1).i32(0);
    w.section("METR", 0);
    w.section("DIDJ", 2).f32(200.0f).f32(200.0f);
    w.section("IRJR", 2).i32(1).i32(1).section("NINJ", 2).i32(21).i32(21);
    w.section("XRYR", 2).f32(1000.0f).f32(2000.0f);
    w.section("ZALT", 21 * 21);
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 21; ++j) {
            w.f32(150.0f + 5.0f * static_cast<float>(i) + lift);
        }
    }
    w.section("ENDF", 0);
    return w.bytes;
}

TEST_F(ExampleRun, TheRangeLiftedWithItsGroundGivesTheSameGrids) {
    // Every distance, angle and height above the ground stays what it was: only the altitudes above
    // sea level change. The models compute in single precision; the tolerance covers the rounding of
    // altitudes some thousand metres up, far below any change a misread height would make.
    struct Grid {
        const char *file;
        float toleranceDb;
    };
    const Grid grids[] = {
        {"tempdrvk.grd", 0.01f}, {"tempdrvk_boom.grd", 0.01f}, {"tempdrvk_boom_peak.grd", 0.01f}};
    struct Shot {
        float x, y, heightAboveTheRange;
    };
    const Shot shots[] = {{2000.0f, 800.0f, 400.0f}, {1200.0f, 900.0f, 650.0f}, {2900.0f, 700.0f, 300.0f}};
    const auto runLifted = [&](float lift) {
        writeText(file("range.elv"), liftedRange(lift));
        std::vector<std::string> records;
        for (const Shot &s : shots) {
            char line[96];
            std::snprintf(line, sizeof line, "%.1f %.1f %.1f 0.3 0.0 18.43", s.x, s.y,
                          s.heightAboveTheRange + lift);
            records.push_back(line);
        }
        setFiringPoints(records);
        for (const char *program : {"Brisan", "Felmark"}) {
            const RunResult r = run(dir.path(), program, {"tempdrvk.dek"});
            EXPECT_EQ(r.exitCode, 0) << program << "\n" << r.output;
        }
        std::map<std::string, std::vector<float>> values;
        for (const Grid &g : grids) {
            const GridFile grid(file(g.file));
            std::vector<float> &v = values[g.file];
            for (int i = 1; i <= grid.NX(); ++i) {
                for (int j = 1; j <= grid.NY(); ++j) {
                    v.push_back(grid.gridValue(i, j));
                }
            }
        }
        for (const Grid &g : grids) {
            fs::remove(dir.path() / g.file);
        }
        return values;
    };
    const auto level = runLifted(0.0f);
    for (const float lift : {1.0f, 1700.0f, 3000.0f, -30.0f}) {
        SCOPED_TRACE(lift);
        const auto lifted = runLifted(lift);
        for (const Grid &g : grids) {
            const std::vector<float> &want = level.at(g.file);
            const std::vector<float> &got = lifted.at(g.file);
            ASSERT_EQ(got.size(), want.size()) << g.file;
            float worst = 0.0f;
            for (size_t k = 0; k < want.size(); ++k) {
                worst = std::max(worst, std::fabs(got[k] - want[k]));
            }
            EXPECT_LE(worst, g.toleranceDb) << g.file;
        }
    }
}

TEST_F(ExampleRun, BrisanWithAMissingElevationGridFailsWithoutAGrid) {
    fs::remove(dir.path() / "range.elv");
    const RunResult r = run(dir.path(), "Brisan", {"tempdrvk.dek"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("range.elv"), std::string::npos) << r.output;
    EXPECT_FALSE(exists("tempdrvk.grd"));
}

TEST_F(ExampleRun, BrisanMaximumLevelModeWritesNoFiringPoints) {
    writeText(file("tempdrvk.dek"), readBytes(file("tempdrvk.dek")) + "T\n");
    const RunResult r = run(dir.path(), "Brisan", {"tempdrvk.dek"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const GridFile g(file("tempdrvk.grd"));
    EXPECT_EQ(g.countOf("PNTS"), 1 + 2);
    EXPECT_GE(g.gridValue(1, 1), 0.0f);
}

TEST_F(ExampleRun, FelmarkStopsForAFiringPointTooNearTheTarget) {
    setFiringPoints({"2000.0 800.0 400.0 1.0 0.0 18.43", "2000.0 1900.0 100.0 1.0 0.0 45.0"});
    const RunResult r = run(dir.path(), "Felmark", {"tempdrvk.dek"});
    EXPECT_NE(r.exitCode, 0);
    // Free-format lines: their leading blank is the console's carriage control.
    EXPECT_NE(r.output.find("\nERROR: FIRE POINT IS DEFINED AS (X,Y,Z) = (-x,0,z)\n"
                            "WHERE THE TARGET POINT (X,Y,Z) = (0,0,0)\n"
                            "X FIRE POINT MUST BE NEGATIVE AND GREATER THAN\n"
                            "150.0m\n"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(exists("tempdrvk_boom.grd"));
    EXPECT_FALSE(exists("tempdrvk_boom_peak.grd"));
}

TEST_F(ExampleRun, FelmarkReportsProgressEveryFiftyFiringPoints) {
    struct Case {
        size_t count;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{49, {}},
                          {50, {"Calculating firing point     50 out of     50."}},
                          {120,
                           {"Calculating firing point     50 out of    120.",
                            "Calculating firing point    100 out of    120."}}};
    for (const Case &c : cases) {
        setFiringPoints(std::vector<std::string>(c.count, "2000.0 800.0 400.0 0.01 0.0 18.43"));
        const RunResult r = run(dir.path(), "Felmark", {"tempdrvk.dek"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        size_t found = 0;
        for (size_t at = r.output.find("Calculating"); at != std::string::npos;
             at = r.output.find("Calculating", at + 1)) {
            ASSERT_LT(found, c.lines.size()) << r.output;
            EXPECT_EQ(r.output.substr(at, c.lines[found].size()), c.lines[found]);
            ++found;
        }
        EXPECT_EQ(found, c.lines.size()) << c.count;
    }
}

TEST_F(ExampleRun, FelmarkIgnoresTheTargetHeightAndNamesShortOutputPaths) {
    ASSERT_EQ(run(dir.path(), "Felmark", {"tempdrvk.dek"}).exitCode, 0);
    const std::string first = readBytes(file("tempdrvk_boom.grd"));
    std::string prb = readBytes(file("tempdrvk.prb"));
    prb.replace(prb.find("       0.0TGT-01"), 16, "     150.0TGT-01");
    writeText(file("tempdrvk.prb"), prb);
    std::string deck = readBytes(file("tempdrvk.dek"));
    deck.replace(deck.find("tempdrvk.grd"), 12, ".grd");
    writeText(file("tempdrvk.dek"), deck);
    ASSERT_EQ(run(dir.path(), "Felmark", {"tempdrvk.dek"}).exitCode, 0);
    EXPECT_EQ(readBytes(file("_boom.grd")), first);
    EXPECT_TRUE(exists("_boom_peak.grd"));
}

} // namespace
