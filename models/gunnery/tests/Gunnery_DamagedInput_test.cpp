// Brisan and Felmark on damaged copies of the example attack run: an over-large receiver grid and
// an over-long grid name are refused before any work, and a terrain grid's extreme reference node
// is taken without overflow.

#include "GunneryTestSupport.h"
#include "Gunnery_Deck.h"
#include "Gunnery_ProbFile.h"
#include "Gunnery_SourceFile.h"

#include <ModelCommon_DeckSweep.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

using namespace gunnery::test;
namespace fs = std::filesystem;

namespace {

// Runs the suite's program in dir; returns its exit status, with its output in `output`.
int RunModel(const fs::path &dir, const char *program, std::string &output) {
    const std::string exe = std::string(SONDREL_SUITE_DIR) + "/brisan/" + program;
    const std::string log = (dir / "console.log").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(exe.c_str(), exe.c_str(), "tempdrvk.dek", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    output = readBytes(sondrel_test::ProgramText(log));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DamagedAttackRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto &e : fs::directory_iterator(fs::path(SONDREL_SOURCE_DIR) / "examples" / "gunnery"))
            fs::copy(e.path(), dir.path() / e.path().filename(), fs::copy_options::overwrite_existing);
        fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan" / "sources" / "EXCANNA.SRC",
                 dir.path() / "EXCANNA.SRC", fs::copy_options::overwrite_existing);
    }
    void EditDeck(const std::string &from, const std::string &to) { Edit("tempdrvk.dek", from, to); }
    void Edit(const char *file, const std::string &from, const std::string &to) {
        std::string text = readBytes(dir.file(file));
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        writeText(dir.file(file), text.replace(at, from.size(), to));
    }
    ScratchDir dir;
};

struct DeckEdit {
    const char *name;
    const char *from, *to;
    const char *message;
};

const DeckEdit kDeckEdits[] = {
    // 10^8 receivers would take days.
    {"ReceiverGridOverTheLimit", "NX:  21\nNY:  21", "NX:9999\nNY:9999",
     "NX and NY of the deck make more than 25000000 receivers"},
    {"ReceiverGridTooSmall", "NX:  21", "NX:   1", "NX and NY of the deck must be at least 2"},
    // Read unchecked, the tab shifts the fixed columns and the output name becomes "pdrvk.grd".
    {"TabInTheOutputFileLine", "Output File:      tempdrvk.grd", "Output File:\ttempdrvk.grd",
     "Line 2 of tempdrvk.dek holds a tab: its fields stand in fixed columns"},
    // Read unchecked, the count's columns give 210 receivers across, the last digit left out.
    {"ReceiverCountPastItsColumns", "NX:  21", "NX:  2100",
     "The NX in line 3 of the deck tempdrvk.dek (columns 4-7) runs past its columns: \"NX:  2100\""},
    // Read unchecked, a blank count is 0 receivers, refused naming no line.
    {"ReceiverCountLeftBlank", "NY:  21",
     "NY:", "The NY in line 4 of the deck tempdrvk.dek (columns 4-7) is blank"},
};

TEST_F(DamagedAttackRun, BothModelsRefuseTheReceiverGrid) {
    for (const DeckEdit &e : kDeckEdits) {
        SetUp();
        EditDeck(e.from, e.to);
        for (const char *program : {"Brisan", "Felmark"}) {
            std::string output;
            EXPECT_EQ(RunModel(dir.path(), program, output), 1) << e.name << " " << program << output;
            EXPECT_NE(output.find(e.message), std::string::npos) << e.name << " " << program << output;
        }
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd")) << e.name;
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd")) << e.name;
    }
}

const DeckEdit kWeatherEdits[] = {
    // Each ran with levels up to 2.1 dB off and exit 0.
    {"HumidityFarAboveAHundred", "RH: 70.0", "RH:9999.",
     "The relative humidity (%) in line 6 of the deck tempdrvk.dek (columns 4-8) must lie within 0 to 100"},
    {"NegativeHumidity", "RH: 70.0", "RH:-50.0",
     "The relative humidity (%) in line 6 of the deck tempdrvk.dek (columns 4-8) must lie within 0 to 100"},
    // Read unchecked, these are 100 (columns 4-8 hold " 100.") and 70.0, and the grid moves by up to 0.26 dB.
    {"HumidityPastItsColumns", "RH: 70.0", "RH: 100.1",
     "The relative humidity (%) in line 6 of the deck tempdrvk.dek (columns 4-8) runs past its columns: "
     "\"RH: 100.1\""},
    {"HumidityDecimalsPastItsColumns", "RH: 70.0", "RH: 70.09",
     "The relative humidity (%) in line 6 of the deck tempdrvk.dek (columns 4-8) runs past its columns: "
     "\"RH: 70.09\""},
    {"BlankHumidity", "RH: 70.0",
     "RH:     ", "The relative humidity (%) in line 6 of the deck tempdrvk.dek (columns 4-8) is blank"},
    {"TemperatureNotANumber", "Temp: 59.0", "Temp:  NaN",
     "The temperature (F) in line 5 of the deck tempdrvk.dek (columns 6-10) does not read as a number"},
    {"TemperatureAboveBoiling", "Temp: 59.0", "Temp:999.0",
     "The temperature (F) in line 5 of the deck tempdrvk.dek (columns 6-10) must lie within -98 to 212"},
};

TEST_F(DamagedAttackRun, BothModelsRefuseWeatherTheyCannotComputeWith) {
    for (const DeckEdit &e : kWeatherEdits) {
        SetUp();
        EditDeck(e.from, e.to);
        for (const char *program : {"Brisan", "Felmark"}) {
            std::string output;
            EXPECT_EQ(RunModel(dir.path(), program, output), 1) << e.name << " " << program << output;
            EXPECT_NE(output.find(e.message), std::string::npos) << e.name << " " << program << output;
        }
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd")) << e.name;
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd")) << e.name;
    }
}

// The completion mark says the calculation completed: a run that ends before its grid is written
// (here at an empty terrain file) leaves the probability file as it was.
TEST_F(DamagedAttackRun, BrisanMarksTheProbabilityFileOnlyOnceItsGridIsWritten) {
    const std::string before = readBytes(dir.file("tempdrvk.prb"));
    writeText(dir.file("range.elv"), "");
    std::string output;
    EXPECT_NE(RunModel(dir.path(), "Brisan", output), 0) << output;
    EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
    EXPECT_EQ(readBytes(dir.file("tempdrvk.prb")), before);

    SetUp();
    ASSERT_EQ(RunModel(dir.path(), "Brisan", output), 0) << output;
    EXPECT_TRUE(fs::exists(dir.path() / "tempdrvk.grd"));
    const std::string after = readBytes(dir.file("tempdrvk.prb"));
    EXPECT_EQ(after.substr(after.size() - 29), "Completed Noise Calculation!\n");
}

// Felmark refuses the firing points Brisan refuses: once a release point 400 m below the ground
// shrank the boom footprint from 64 nodes to 1, with exit 0.
TEST_F(DamagedAttackRun, BothModelsRefuseAFiringPointBelowTheGround) {
    Edit("tempdrvk.prb", "    2000.0     800.0     400.0", "    2000.0     800.0    -400.0");
    for (const char *program : {"Brisan", "Felmark"}) {
        std::string output;
        EXPECT_EQ(RunModel(dir.path(), program, output), 1) << program << output;
        EXPECT_NE(
            output.find("The firing point Z (m) in line 19 of tempdrvk.prb is -400; it must lie within"),
            std::string::npos)
            << program << output;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
    EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
}

// The example's weapon source file laid out unlike the example, each band's level on the line after
// its frequency and the coefficients over two lines, gives both models the example's grids: once
// Felmark counted one line per band and read a band as its projectile data.
TEST_F(DamagedAttackRun, BothModelsGiveTheExamplesGridsWhereverTheSourceFilesBandsRunOver) {
    const char *grids[] = {"tempdrvk.grd", "tempdrvk_boom.grd", "tempdrvk_boom_peak.grd"};
    std::string output;
    for (const char *program : {"Brisan", "Felmark"})
        ASSERT_EQ(RunModel(dir.path(), program, output), 0) << program << output;
    std::vector<std::string> example;
    for (const char *grid : grids)
        example.push_back(readBytes(dir.file(grid)));

    SetUp();
    for (const char *grid : grids)
        fs::remove(dir.path() / grid);
    std::string source = readBytes(dir.file("EXCANNA.SRC"));
    const std::size_t bands = source.find("\n24\n") + 4;
    const std::size_t projectile = source.find("Projectile data");
    ASSERT_LT(bands, projectile);
    // Each band's frequency and level on lines of their own.
    std::istringstream bandLines(source.substr(bands, projectile - bands));
    std::string split;
    for (std::string frequency, level; bandLines >> frequency >> level;)
        split += "  " + frequency + "\n  " + level + "\n";
    ASSERT_EQ(std::count(split.begin(), split.end(), '\n'), 48);
    source = source.substr(0, bands) + split + source.substr(projectile);
    const std::string coefficients = "0.00 4.00 1.00 0.50 0.20\n";
    ASSERT_NE(source.find(coefficients), std::string::npos);
    source.replace(source.find(coefficients), coefficients.size(), "0.00 4.00\n1.00 0.50 0.20\n");
    writeText(dir.file("EXCANNA.SRC"), source);
    for (const char *program : {"Brisan", "Felmark"})
        ASSERT_EQ(RunModel(dir.path(), program, output), 0) << program << output;
    for (std::size_t k = 0; k < std::size(grids); ++k)
        EXPECT_EQ(readBytes(dir.file(grids[k])), example[k]) << grids[k];
}

// The example's firing point with its Z on a line of its own: both models take the record, the
// completion mark takes the place of the line after it, and a Z below the ground is named at the
// line it stands on.
TEST_F(DamagedAttackRun, AFiringPointRunningOnOverTwoLinesIsReadAndNamedByItsLines) {
    const std::string record = "    2000.0     800.0     400.0";
    std::string output;
    ASSERT_EQ(RunModel(dir.path(), "Brisan", output), 0) << output;
    const std::string example = readBytes(dir.file("tempdrvk.grd"));

    SetUp();
    fs::remove(dir.path() / "tempdrvk.grd");
    Edit("tempdrvk.prb", record, "    2000.0     800.0\n     400.0");
    ASSERT_EQ(RunModel(dir.path(), "Brisan", output), 0) << output;
    EXPECT_EQ(readBytes(dir.file("tempdrvk.grd")), example);
    const std::string marked = readBytes(dir.file("tempdrvk.prb"));
    EXPECT_EQ(marked.substr(marked.find("\n     400.0")), "\n     400.0     1.0          0.0    18.43\n"
                                                          "Completed Noise Calculation!\n");

    SetUp();
    Edit("tempdrvk.prb", record, "    2000.0     800.0\n    -400.0");
    for (const char *program : {"Brisan", "Felmark"}) {
        EXPECT_EQ(RunModel(dir.path(), program, output), 1) << program << output;
        EXPECT_NE(output.find("The firing point Z (m) in line 20 of tempdrvk.prb is -400"), std::string::npos)
            << program << output;
    }
}

TEST_F(DamagedAttackRun, BrisanRefusesABlankCutoff) {
    EditDeck("Cutoff:  65.0", "Cutoff:");
    std::string output;
    EXPECT_EQ(RunModel(dir.path(), "Brisan", output), 1) << output;
    EXPECT_NE(output.find("The cutoff (dB) in line 7 of the deck tempdrvk.dek (columns 8-13) is blank"),
              std::string::npos)
        << output;
}

// The example's elevation grid with one edit, given to both models.
struct ElevationEdit {
    const char *name;
    void (*edit)(std::string &elv);
    const char *message;
    bool felmarkReadsIt; // Felmark reads only the grid's header
};

// Offset of the first word after the section head of `tag`.
size_t SectionBody(const std::string &elv, const char *tag) {
    const size_t at = elv.find(tag);
    EXPECT_NE(at, std::string::npos) << tag;
    return at + 8;
}

void PutFloat(std::string &elv, size_t at, float v) {
    std::memcpy(&elv[at], &v, sizeof v);
}

const ElevationEdit kElevationEdits[] = {
    // Once every node 21 dB off, with exit 0: every node was taken at one place.
    {"NoNodeSpacing",
     [](std::string &elv) {
         const size_t at = elv.find("DIDJ");
         elv.erase(at, 16);
     },
     "no node spacing section (DIDJ)", true},
    {"NodeNotANumber",
     [](std::string &elv) { PutFloat(elv, SectionBody(elv, "ZALT") + 4 * 30, std::nanf("")); },
     "ZALT node (2, 10) holds nan, not a height within -100000 to 100000 ft", false},
    {"NodeMinusInfinity", [](std::string &elv) { PutFloat(elv, SectionBody(elv, "ZALT"), -INFINITY); },
     "ZALT node (1, 1) holds -inf, not a height within -100000 to 100000 ft", false},
    {"ZeroSpacing", [](std::string &elv) { PutFloat(elv, SectionBody(elv, "DIDJ"), 0.0f); },
     "the node spacing 0 x", true},
};

TEST_F(DamagedAttackRun, AnElevationGridNodeOrSpacingThatCannotBeComputedIsRefused) {
    for (const ElevationEdit &e : kElevationEdits) {
        SetUp();
        std::string elv = readBytes(dir.file("range.elv"));
        e.edit(elv);
        writeText(dir.file("range.elv"), elv);
        std::vector<const char *> programs = {"Brisan"};
        if (e.felmarkReadsIt)
            programs.push_back("Felmark");
        for (const char *program : programs) {
            std::string output;
            EXPECT_NE(RunModel(dir.path(), program, output), 0) << e.name << " " << program << output;
            EXPECT_NE(output.find("Read error in grid file"), std::string::npos) << e.name << output;
            EXPECT_NE(output.find(e.message), std::string::npos) << e.name << " " << program << output;
        }
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd")) << e.name;
    }
}

struct FileEdit {
    const char *name;
    const char *file, *from, *to;
    const char *message;
};

const FileEdit kPlaceEdits[] = {
    {"FiringPointBeyondTheEarth", "tempdrvk.prb", "    2000.0     800.0     400.0",
     "    1E30       800.0     400.0",
     "The firing point X (m) in line 19 of tempdrvk.prb is 1.000000015e+30; it must lie within"},
    {"NegativeProbability", "tempdrvk.prb", "400.0     1.0 ", "400.0    -1.0 ",
     "The probability in line 19 of tempdrvk.prb is -1; it must lie within 0 to 1"},
    // Once a grid 30 dB too loud, completed.
    {"ProbabilityAboveCertainty", "tempdrvk.prb", "400.0     1.0 ", "400.0   999.0 ",
     "The probability in line 19 of tempdrvk.prb is 999; it must lie within 0 to 1"},
    // Once a grid of -inf at every node, completed.
    {"NegativeFiringPointCount", "tempdrvk.prb", "Number of probability points:             1",
     "Number of probability points:            -1",
     "The number of firing points in line 17 of tempdrvk.prb is -1; it must lie within 0 to 2147483647"},
    // Once a grid of +inf and NaN nodes, completed.
    {"FiringPointBelowTheGround", "tempdrvk.prb", "    2000.0     800.0     400.0",
     "    2000.0     800.0    -400.0",
     "The firing point Z (m) in line 19 of tempdrvk.prb is -400; it must lie within 0 to 30480"},
    {"TargetBeyondTheEarth", "tempdrvk.prb", "Target:       2000.0", "Target:       1.0E30",
     "The target X (m) in line 8 of tempdrvk.prb is 1.000000015e+30; it must lie within"},
    // Read unchecked, cut to its columns, this is 37519.92 m, a place on the earth, and runs.
    {"TargetReachingBeforeItsField", "tempdrvk.prb", "Target:       2000.0", "Target:  20037519.92",
     "The target X (m) in line 8 of tempdrvk.prb runs past its columns 11 to 20"},
    {"ReceiverBeyondTheEarth", "tempdrvk.rcv", "               2000.", "                1E30",
     "The X (m) in line 2 of tempdrvk.rcv is 1.000000015e+30; it must lie within"},
    {"BandOfNoFrequency", "EXCANNA.SRC", "    25.0   124.7", "     0.0   124.7",
     "The band frequency (Hz) in line 5 of EXCANNA.SRC is 0; it must lie within 0.001 to 1000000"},
};

TEST_F(DamagedAttackRun, BrisanRefusesAPlaceOrSourceItCannotComputeWith) {
    for (const FileEdit &e : kPlaceEdits) {
        SetUp();
        std::string text = readBytes(dir.file(e.file));
        const std::size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.name;
        writeText(dir.file(e.file), text.replace(at, std::string(e.from).size(), e.to));
        std::string output;
        EXPECT_EQ(RunModel(dir.path(), "Brisan", output), 1) << e.name << output;
        EXPECT_NE(output.find(e.message), std::string::npos) << e.name << output;
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd")) << e.name;
    }
}

// The receiver file's count held to its records: once a count one short dropped FARM HOUSE from the
// grid's points, a file cut after its first record made an unnamed point at (0, 0, 0), both with
// exit 0, and a count one over ended in the run-time's end-of-file error.
TEST_F(DamagedAttackRun, BothModelsHoldTheReceiverCountToItsRecords) {
    const std::string tower = "               2000.     2600.        0. RANGE TOWER\n";
    const std::string farm = "               3500.     1200.       30. FARM HOUSE\n";
    const struct {
        const char *name;
        std::string text, message;
    } cases[] = {
        {"CountOneShort", "    1\n" + tower + farm,
         "Line 3 of tempdrvk.rcv reads as one more point of interest than the number in line 1 says (1)"},
        {"CountOneOver", "    3\n" + tower + farm,
         "The receiver file tempdrvk.rcv ends after line 3: line 1 counts 3 points of interest, and 2 "
         "follow"},
        {"CutAfterTheFirstRecord", "    2\n" + tower + "\n",
         "Line 3 of tempdrvk.rcv holds no name of a point of interest (columns 41 to 104)"},
        {"CutInsideTheLastRecord", "    2\n" + tower + farm.substr(0, 27),
         "Line 3 of tempdrvk.rcv holds no name of a point of interest (columns 41 to 104)"},
        {"NegativeCount", "   -1\n",
         "The number of points of interest in line 1 of tempdrvk.rcv is -1; it must lie within 0 to "
         "2147483647"},
    };
    for (const auto &c : cases)
        for (const char *program : {"Brisan", "Felmark"}) {
            SCOPED_TRACE(std::string(c.name) + " " + program);
            SetUp();
            writeText(dir.file("tempdrvk.rcv"), c.text);
            std::string output;
            EXPECT_EQ(RunModel(dir.path(), program, output), 1) << output;
            EXPECT_NE(output.find(c.message), std::string::npos) << output;
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
        }
    // Blank lines after the last record are no record, and the file's two points are read.
    SetUp();
    writeText(dir.file("tempdrvk.rcv"), "    2\n" + tower + farm + "\n\n");
    std::string output;
    ASSERT_EQ(RunModel(dir.path(), "Brisan", output), 0) << output;
    const std::string grid = readBytes(dir.file("tempdrvk.grd"));
    EXPECT_NE(grid.find("FARM HOUSE"), std::string::npos);
}

// A deck saved with a byte-order mark is refused naming the mark, not as a missing probability
// file "e: tempdrvk.prb" whose name took the mark's bytes.
TEST_F(DamagedAttackRun, BothModelsRefuseADeckBeginningWithAByteOrderMark) {
    for (const auto &[mark, encoding] :
         {std::pair<std::string, std::string>{"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16"}})
        for (const char *program : {"Brisan", "Felmark"}) {
            SCOPED_TRACE(encoding + " " + program);
            SetUp();
            writeText(dir.file("tempdrvk.dek"), mark + readBytes(dir.file("tempdrvk.dek")));
            std::string output;
            EXPECT_EQ(RunModel(dir.path(), program, output), 1) << output;
            EXPECT_NE(output.find("Line 1 of the deck tempdrvk.dek begins with the byte-order mark of " +
                                  encoding + "; the deck must be plain text"),
                      std::string::npos)
                << output;
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
        }
}

TEST_F(DamagedAttackRun, AnOutputNameLongerThanItsFieldIsRefused) {
    const std::string name(300, 'g');
    EditDeck("tempdrvk.grd", name + ".grd");
    std::string output;
    EXPECT_EQ(RunModel(dir.path(), "Brisan", output), 1) << output;
    EXPECT_NE(output.find("The output file name in the deck is longer than its 255-character field"),
              std::string::npos)
        << output;
    for (const auto &e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".grd") << "no grid may be written: " << e.path();
}

TEST_F(DamagedAttackRun, AReferenceNodeAtTheIntLimitIsTakenWithoutOverflow) {
    // The terrain grid's IRJR section holds the reference node; made zero-based it must not wrap.
    std::string elv = readBytes(dir.file("range.elv"));
    const std::size_t at = elv.find("IRJR");
    ASSERT_NE(at, std::string::npos);
    const int32_t lowest = INT32_MIN;
    std::memcpy(&elv[at + 8], &lowest, sizeof lowest);
    writeText(dir.file("range.elv"), elv);
    std::string output;
    EXPECT_EQ(RunModel(dir.path(), "Felmark", output), 0) << output;
}

// The sweep over the example attack run's deck and probability file, for both models: each count set
// to -1 and each number to nan, 1e308 and -1. A run that completes either gives the undamaged grids
// (a line the model does not read) or grids of levels only; nothing else completes.
struct AttackRunEdit {
    const char *program;
    const char *file;
    model::DeckEdit edit;
};

void PrintTo(const AttackRunEdit &e, std::ostream *out) {
    *out << e.program << " " << e.file << " " << e.edit.name;
}

// A number standing alone in fixed columns, with a blank column or the line's end after them.
model::DeckNumberRange FixedColumns(int line, int first, int width, const model::Range &range, bool count) {
    model::DeckNumberRange r{"", line, 1, range};
    r.c1 = first;
    r.c2 = first + width - 1;
    r.pastField = true;
    r.count = count;
    return r;
}

// The lines of the example's weapon source file: the directivity coefficients, the band count, the
// first and the last band, and the projectile data after the title line that ends the bands.
constexpr int kSourceCountLine = 4, kSourceLastBandLine = 28, kProjectileTitleLine = 29;

std::vector<AttackRunEdit> AttackRunSweep() {
    const fs::path examples = fs::path(SONDREL_SOURCE_DIR) / "examples" / "gunnery";
    model::DeckSweepDeclaration d;
    d.countLabels = {gunnery::kFiringPointCountLabel};
    std::vector<AttackRunEdit> edits;
    for (const char *file : {"tempdrvk.dek", "tempdrvk.prb", "tempdrvk.rcv", "EXCANNA.SRC"})
        for (const char *program : {"Brisan", "Felmark"}) {
            model::DeckSweepDeclaration declared = d;
            const bool felmark = std::string(program) == "Felmark";
            fs::path path = examples / file;
            // The deck's real fields: both models read the deck through one reader.
            if (std::string(file) == "tempdrvk.dek")
                for (const gunnery::GunneryDeckRealField &f : gunnery::kGunneryDeckRealFields)
                    declared.ranges.push_back(FixedColumns(f.record, f.first, f.width, f.range, false));
            // The weapon source file's groups, which both models read, and the projectile data, which
            // Felmark reads after them.
            if (std::string(file) == "EXCANNA.SRC") {
                path = fs::path(SONDREL_SUITE_DIR) / "brisan" / "sources" / file;
                for (int n = 1; n <= 5; ++n)
                    declared.ranges.push_back({"", 2, n, model::kFinite, 3});
                model::DeckNumberRange count{"", kSourceCountLine, 1, model::kCount};
                count.count = true;
                declared.ranges.push_back(count);
                declared.ranges.push_back(
                    {"", kSourceCountLine + 1, 1, gunnery::kBandFrequencyHz, kSourceLastBandLine});
                declared.ranges.push_back(
                    {"", kSourceCountLine + 1, 2, model::kLevelDb, kSourceLastBandLine});
                declared.firstLine = 2;
                declared.lastLine = kSourceCountLine + 1;
                declared.moreLines = {{kSourceLastBandLine, kSourceLastBandLine},
                                      {kProjectileTitleLine + 1, kProjectileTitleLine + 5}};
                if (felmark) {
                    int line = kProjectileTitleLine;
                    for (const gunnery::FixedField &f : gunnery::kProjectileFields)
                        declared.ranges.push_back(FixedColumns(++line, f.first, f.width, f.range, f.whole));
                    for (int n = 1; n <= 12; ++n) {
                        declared.ranges.push_back({"", line + 1, n, gunnery::kMachNumber});
                        declared.ranges.push_back({"", line + 2, n, gunnery::kTrajectoryMetres});
                    }
                }
                declared.cuts = true;
            }
            // The probability file's target and its firing points (the example has one).
            if (std::string(file) == "tempdrvk.prb") {
                for (const gunnery::ProbFileField &f : gunnery::kTargetFields)
                    declared.ranges.push_back(
                        {"", static_cast<int>(gunnery::kTargetLine), f.number, f.range});
                for (const gunnery::ProbFileField &f : gunnery::kFiringPointFields)
                    declared.ranges.push_back(
                        {"", static_cast<int>(gunnery::kFirstFiringPointLine), f.number, f.range});
            }
            // The receiver file's count, and each point's place (the example has two).
            if (std::string(file) == "tempdrvk.rcv") {
                declared.ranges.push_back(FixedColumns(1, 1, 6, model::kCount, true));
                for (const auto &[number, range] : {std::pair{1, gunnery::kPlaneMetres},
                                                    {2, gunnery::kPlaneMetres},
                                                    {3, model::kHeightFeet}})
                    declared.ranges.push_back({"", 2, number, range, 3});
                // A point's record cut in two leaves a point without its name, and the count's a line
                // more than it counts.
                declared.cuts = true;
            }
            // A record of the deck or the probability file cut in two is not swept: a header record
            // reads its missing fields as blank (a count of 0), and the refusal that follows names no
            // line of the cut.
            declared.tabs = true;
            for (const model::DeckEdit &e :
                 model::DeckSweep(readBytes(sondrel_test::ProgramPath(path)), declared))
                edits.push_back({program, file, e});
        }
    return edits;
}

struct AttackRunResult {
    int status = -1;
    std::string output, grid;
};

AttackRunResult RunAttack(const char *program, const char *file, const std::string &text) {
    ScratchDir dir;
    for (const auto &e : fs::directory_iterator(fs::path(SONDREL_SOURCE_DIR) / "examples" / "gunnery"))
        fs::copy(e.path(), dir.path() / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan" / "sources" / "EXCANNA.SRC", dir.path() / "EXCANNA.SRC",
             fs::copy_options::overwrite_existing);
    if (file != nullptr)
        writeText(dir.file(file), text);
    AttackRunResult r;
    r.status = RunModel(dir.path(), program, r.output);
    const std::string grid = std::string(program) == "Brisan" ? "tempdrvk.grd" : "tempdrvk_boom.grd";
    if (fs::exists(dir.path() / grid))
        r.grid = readBytes(dir.file(grid));
    return r;
}

class AttackRunSweepTest : public ::testing::TestWithParam<AttackRunEdit> {};

TEST_P(AttackRunSweepTest, RefusesNamingTheLineOrGivesTheUndamagedResult) {
    const AttackRunEdit &e = GetParam();
    const AttackRunResult undamaged = RunAttack(e.program, nullptr, "");
    ASSERT_EQ(undamaged.status, 0) << undamaged.output;
    const AttackRunResult r = RunAttack(e.program, e.file, e.edit.deck);
    model::DeckEditOutcome o;
    o.refused = r.status != 0 && r.grid.empty();
    // The models' own checks say "in line N of"; a field that does not read ends the run through the
    // run-time's read error, which names the file's record.
    o.namesTheLine = model::DeckEditNamed(e.edit, r.output, "line ") ||
                     model::DeckEditNamed(e.edit, r.output, "Line ") ||
                     model::DeckEditNamed(e.edit, r.output, std::string(e.file) + ", record ");
    o.namesTheFile = model::DeckEditNamesFile(r.output, e.file);
    o.same = r.status == 0 && r.grid == undamaged.grid;
    o.completed = r.status == 0 && !r.grid.empty();
    EXPECT_TRUE(model::DeckEditAccepted(e.edit.kind, o)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Example, AttackRunSweepTest, ::testing::ValuesIn(AttackRunSweep()),
                         [](const auto &param) {
                             return std::string(param.param.program) + "_" +
                                    (std::string(param.param.file) == "tempdrvk.dek"   ? "deck_"
                                     : std::string(param.param.file) == "tempdrvk.prb" ? "prob_"
                                     : std::string(param.param.file) == "EXCANNA.SRC"  ? "source_"
                                                                                       : "receivers_") +
                                    model::DeckEditIdentifier(param.param.edit.name);
                         });

} // namespace

namespace {

// A section's word count one off what its body takes, given to both models: once Brisan read a ZALT
// of 442 words for 441 nodes where Felmark refused it, and both read NINJ and XRYR sections of 1 or 3
// words as 2.
TEST_F(DamagedAttackRun, BothModelsHoldATerrainSectionToItsWordCount) {
    const struct {
        const char *tag;
        int32_t words;
    } sections[] = {{"ZALT", 441}, {"NINJ", 2}, {"XRYR", 2}, {"DIDJ", 2}, {"IRJR", 2}, {"UTMZ", 1}};
    for (const auto &section : sections)
        for (const int32_t off : {-1, 1})
            for (const char *program : {"Brisan", "Felmark"}) {
                const int32_t said = section.words + off;
                SCOPED_TRACE(std::string(section.tag) + " " + std::to_string(said) + " " + program);
                SetUp();
                std::string elv = readBytes(dir.file("range.elv"));
                const std::size_t at = elv.find(section.tag);
                ASSERT_NE(at, std::string::npos);
                std::memcpy(&elv[at + 4], &said, sizeof said);
                writeText(dir.file("range.elv"), elv);
                std::string output;
                EXPECT_EQ(RunModel(dir.path(), program, output), 2) << output;
                EXPECT_NE(output.find("Read error in grid file range.elv at byte "), std::string::npos)
                    << output;
                EXPECT_NE(output.find("section " + std::string(section.tag) + " says it holds " +
                                      std::to_string(said) + " words; its body takes " +
                                      std::to_string(section.words)),
                          std::string::npos)
                    << output;
                EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
                EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
            }
}

// Values of the weapon source file that a reader out of step with its lines takes as others. Each
// edit is given to the models that read its line, and refused naming it.
TEST_F(DamagedAttackRun, ValuesOutOfStepWithTheSourceFilesLinesAreRefusedNamingTheLine) {
    const struct {
        const char *name, *from, *to, *message;
        bool brisanReadsIt;
    } cases[] = {
        // Out of step, this is band 1 of 24 Hz at 25 dB, the 25 Hz band's level lost, exit 0.
        {"BandCountWrittenTwice", "\n24\n", "\n24\n24\n",
         "Line 6 of EXCANNA.SRC holds more numbers than band 1's frequency and level (which begin on line 5)",
         true},
        // Out of step, the refusal would come at the title line after the bands, "does not hold band 24".
        {"TwoBandsOnOneLine", "    25.0   124.7\n    31.5   126.0\n", "    25.0   124.7    31.5   126.0\n",
         "Line 5 of EXCANNA.SRC holds more numbers than band 1's frequency and level", true},
        {"CountAndBandOnOneLine", "\n24\n    25.0   124.7\n", "\n24  25.0   124.7\n",
         "Line 4 of EXCANNA.SRC holds more numbers than the number of bands", true},
        {"SixDirectivityCoefficients", "0.00 4.00 1.00 0.50 0.20\n", "0.00 4.00 1.00 0.50 0.20 0.10\n",
         "Line 2 of EXCANNA.SRC holds more numbers than the directivity coefficients a0 to a4", true},
        // Each, cut to its columns, is 12 points.
        {"PointsPastTheirField", "Points = 12", "Points = 120",
         "The number of Mach points in line 32 of EXCANNA.SRC (columns 10-11) runs past its columns: "
         "\"Points = 120\"",
         false},
        {"PointsWithDecimals", "Points = 12", "Points = 12.9",
         "The number of Mach points in line 32 of EXCANNA.SRC (columns 10-11) runs past its columns", false},
        {"PointsWithALetter", "Points = 12", "Points = 12x",
         "The number of Mach points in line 32 of EXCANNA.SRC (columns 10-11) runs past its columns", false},
        {"TwoPointCounts", "Points = 12", "Points = 12 13",
         "The number of Mach points in line 32 of EXCANNA.SRC (columns 10-11) runs past its columns", false},
        {"NoPointCount", "Points = 12",
         "Points =", "The number of Mach points in line 32 of EXCANNA.SRC (columns 10-11) is blank", false},
        // Cut to its columns, this is 0.0950.
        {"ShapeFactorPastItsField", "Ks = 0.0950", "Ks = 0.09509",
         "The shape factor Ks in line 30 of EXCANNA.SRC (columns 6-11) runs past its columns: "
         "\"Ks = 0.09509\"",
         false},
        // Unchecked, each ends in "The level at grid node (1, 8) is -nan", naming no input line.
        {"NegativeShapeFactor", "Ks = 0.0950", "Ks = -.095",
         "The shape factor Ks in line 30 of EXCANNA.SRC (columns 6-11) must lie within 0.0001 to 999999",
         false},
        {"NegativeLength", "Length (m) = 0.1000", "Length (m) = -0.100",
         "The projectile length (m) in line 31 of EXCANNA.SRC (columns 14-19) must lie within 0.0001 to "
         "999999",
         false},
        {"EmptyLength", "Length (m) = 0.1000", "Length (m) =",
         "The projectile length (m) in line 31 of EXCANNA.SRC (columns 14-19) is blank", false},
        // Once taken.
        {"NegativeMachNumber", "3.100 2.934", "3.100 -2.934",
         "The Mach number in line 33 of EXCANNA.SRC is -2.934000015; it must lie within 0 to 100", false},
        {"NegativeDistanceBeyondTheEarth", "0.0 250.0", "-1e30 250.0",
         "The distance along the trajectory (m) in line 34 of EXCANNA.SRC is -1.000000015e+30", false},
    };
    for (const auto &c : cases)
        for (const char *program : {"Brisan", "Felmark"}) {
            SCOPED_TRACE(std::string(c.name) + " " + program);
            SetUp();
            for (const char *grid : {"tempdrvk.grd", "tempdrvk_boom.grd"})
                fs::remove(dir.path() / grid);
            Edit("EXCANNA.SRC", c.from, c.to);
            std::string output;
            const int status = RunModel(dir.path(), program, output);
            if (!c.brisanReadsIt && std::string(program) == "Brisan") {
                EXPECT_EQ(status, 0) << output;
                continue;
            }
            EXPECT_EQ(status, 1) << output;
            EXPECT_NE(output.find(c.message), std::string::npos) << output;
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
        }
}

// The receiver file's count line: once a file of one record without it read as a file without
// points (its blank first columns a count of 0), a count of 1,000,000 was refused as "holds 100000
// points of interest", and a byte-order mark ended in the run-time's "bad integer in input".
TEST_F(DamagedAttackRun, BothModelsRefuseAReceiverFileWithoutItsCount) {
    const std::string tower = "               2000.     2600.        0. RANGE TOWER\n";
    const struct {
        const char *name;
        std::string text, message;
    } cases[] = {
        {"NoCountLine", tower,
         "Line 1 of the receiver file tempdrvk.rcv holds no number of points of interest in columns 1 to 6: "
         "the count line is missing"},
        {"CountPastItsField", "1000000\n" + tower,
         "The number of points of interest in line 1 of tempdrvk.rcv (columns 1-6) runs past its columns: "
         "\"1000000\""},
        {"EmptyFile", "",
         "The number of points of interest in line 1 of tempdrvk.rcv (columns 1-6) is missing"},
        {"ByteOrderMark", "\xEF\xBB\xBF    1\n" + tower,
         "Line 1 of the receiver file tempdrvk.rcv begins with the byte-order mark of UTF-8; the file must "
         "be "
         "plain text"},
        {"BlankY", "    1\n               2000.               0. RANGE TOWER\n",
         "The Y (m) in line 2 of tempdrvk.rcv (columns 21-30) is blank"},
    };
    for (const auto &c : cases)
        for (const char *program : {"Brisan", "Felmark"}) {
            SCOPED_TRACE(std::string(c.name) + " " + program);
            SetUp();
            for (const char *grid : {"tempdrvk.grd", "tempdrvk_boom.grd"})
                fs::remove(dir.path() / grid);
            writeText(dir.file("tempdrvk.rcv"), c.text);
            std::string output;
            EXPECT_EQ(RunModel(dir.path(), program, output), 1) << output;
            EXPECT_NE(output.find(c.message), std::string::npos) << output;
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
            EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk_boom.grd"));
        }
}

// The cutoff is a level: once 1001. and 9e9 ran, the search distance at one of its ends.
TEST_F(DamagedAttackRun, BrisanHoldsTheCutoffToTheLevelsRange) {
    for (const char *cutoff : {"Cutoff: 1001.", "Cutoff:   9e9", "Cutoff:-1001."}) {
        SCOPED_TRACE(cutoff);
        SetUp();
        fs::remove(dir.path() / "tempdrvk.grd");
        EditDeck("Cutoff:  65.0", cutoff);
        std::string output;
        EXPECT_EQ(RunModel(dir.path(), "Brisan", output), 1) << output;
        EXPECT_NE(output.find("The cutoff (dB) in line 7 of the deck tempdrvk.dek (columns 8-13) must lie "
                              "within -1000 to 1000"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(fs::exists(dir.path() / "tempdrvk.grd"));
    }
    // The ends themselves run.
    for (const char *cutoff : {"Cutoff: 1000.", "Cutoff:-1000."}) {
        SetUp();
        EditDeck("Cutoff:  65.0", cutoff);
        std::string output;
        EXPECT_EQ(RunModel(dir.path(), "Brisan", output), 0) << cutoff << output;
    }
}

} // namespace
