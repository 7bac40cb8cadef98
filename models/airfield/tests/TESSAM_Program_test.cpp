// The program as the case editor starts it: command line, exit status, console and log, run on the
// example case from the installed suite tree.
#include "SondrelGridFileUnits.h"
#include "TESSAM_Main.h"
#include "TessamTestSupport.h"

#include <ModelCommon_Lengths.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tessam;
using namespace tessam::test;

namespace {

// Copies the inputs but starts nothing, unlike a fixture that runs the case in its SetUp, so each
// test can first change or replace a file.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *f : {"demo.run", "demotop.run", "demo.opx", "demo.elv", "demo.imp"})
            dir.copyFixture(f);
    }

    // Starts the installed program in the scratch directory, where the tests then look for its
    // files. Other tests use runInProcess instead, which runs the program inside the test process.
    int run(const std::vector<std::string> &args) { return runInstalled(dir.path(), args, console); }

    ScratchDir dir;
    std::string console;
};

} // namespace

TEST_F(Program, WithoutArgumentShowsTheSyntaxAndFails) {
    EXPECT_EQ(run({}), 1);
    // The whole console text is compared, so any additional line fails. Without a run file name no
    // log is created.
    EXPECT_EQ(console, " SYNTAX: TESSAM731 runfilename\nError: incomplete command line argument\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("demo.log")));
}

TEST_F(Program, RunFileNameLongerThanItsFieldIsRefused) {
    // Cut to 12 characters the name would be that of another file.
    std::filesystem::copy_file(dir.file("demo.run"), dir.file("demo.run.bak"));
    // This name has 13 characters. Its first 12 spell demo.run.bak, which exists through the copy
    // above, so a silent cut would run that file. The missing "Reading" message shows that the
    // refusal comes before any reading.
    EXPECT_EQ(run({"demo.run.bak2"}), 1);
    EXPECT_NE(console.find("longer than the 12 characters"), std::string::npos) << console;
    EXPECT_EQ(console.find("Reading the .RUN file"), std::string::npos);
}

TEST_F(Program, RunFileThatDoesNotNameItself) {
    std::filesystem::copy_file(dir.file("demo.run"), dir.file("copy.run"));
    // The copy still carries the name demo.run inside, so it disagrees with the command line even
    // though the file itself is readable.
    EXPECT_EQ(run({"copy.run"}), 1);
    EXPECT_NE(
        console.find("***  READ ERROR FROM TESSAM  ***\n     Problem in the following file:\n     copy.run"),
        std::string::npos)
        << console;
    EXPECT_NE(
        console.find("     The Run file on the command line does not match the filename in the Run file\n"
                     "     Problem detected at line number >    2\n"),
        std::string::npos)
        << console;
    EXPECT_FALSE(std::filesystem::exists(dir.file("demo.log"))); // the log is not yet open
}

TEST_F(Program, ExtraArgumentsAreIgnoredWithAWarning) {
    // The exit status is left out of the test. The second message shows that the program went on
    // to the run file after the warning.
    run({"DEMO.RUN", "extra"});
    EXPECT_NE(console.find(" Warning: arguments beyond runfilename ignored.\n"), std::string::npos);
    EXPECT_NE(console.find(" Reading the .RUN file ..."), std::string::npos);
}

TEST_F(Program, OpxErrorsReachConsoleAndLog) {
    auto opx = readLines(dir.file("demo.opx"));
    const size_t school = lineStarting(opx, "SCHOOL");
    // The zero is replaced by a letter O, and the text is ten characters wide so that it fills
    // columns 11 to 20 and leaves the neighbouring fields in place.
    opx[school] = put(opx[school], 11, "    4O00.0");
    writeLines(dir.file("demo.opx"), opx);
    EXPECT_EQ(run({"demo.run"}), 1);
    // Lines are counted from 1 in the message but from 0 in the vector, hence school + 1. The
    // number is set right-aligned in five columns: index 11 becomes 12 with three blanks in front.
    // The faulty line is echoed at a width of 80.
    const std::string block =
        "     Input format problem detected in POINT: the X (ft) (columns 11-20) does not read as a number\n"
        "     Problem detected at line number >" +
        std::string(std::to_string(school + 1).size() < 5 ? 5 - std::to_string(school + 1).size() : 0, ' ') +
        std::to_string(school + 1) + "\n     Error located at or above this line:\n" +
        fixedWidth(opx[school], 80) + "\n";
    EXPECT_NE(console.find(block), std::string::npos) << console;
    // The log is already open when the OPX file is read, so the same block has to appear there
    // word for word.
    EXPECT_NE(readText(dir.file("demo.log")).find(block), std::string::npos);
}

TEST_F(Program, ReadsTheExampleCaseCompletely) {
    std::string text;
    const int status = runInProcess({"demo.run"}, text);
    EXPECT_NE(text.find(" Now reading the FLIGHT noise data ..."), std::string::npos) << text;
    EXPECT_NE(text.find(" Now reading the STATIC noise data ..."), std::string::npos);
    EXPECT_NE(text.find(" Initializing data and files...."), std::string::npos);
    // The stage messages above show how far the run came; this one makes sure that no error block
    // was printed on the way.
    EXPECT_EQ(text.find("ERROR FROM TESSAM"), std::string::npos) << text;
    EXPECT_EQ(status, 0);
    const auto log = readLines(dir.file("demo.log"));
    ASSERT_GE(log.size(), 10u);
    EXPECT_EQ(log[0], "File: demo.log    ");
    EXPECT_EQ(log[1].rfind("Date of start of TESSAM run: ", 0), 0u);
    EXPECT_EQ(log[4], " TESSAM Version 7.3");
    EXPECT_EQ(log[6], " Run Case File: demo.run    ");
    EXPECT_EQ(trimRight(log[8]), "        Example airfield case");
    EXPECT_EQ(log[11], std::string(22, ' ') + std::string(32, '-'));
}

TEST_F(Program, ReadsTheTerrainGridsWhenAskedFor) {
    std::string text;
    // This run file asks for terrain, so the run also needs demo.elv and demo.imp from the
    // fixture.
    EXPECT_EQ(runInProcess({"demotop.run"}, text), 0) << text;
    EXPECT_NE(text.find(" Counting the ELEVATION and RESISTIVITY data from .ELV and .IMP files"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Now reading the .ELV and .IMP files ..."), std::string::npos);
    EXPECT_NE(text.find(" Initializing data and files...."), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR FROM TESSAM"), std::string::npos) << text;
    EXPECT_EQ(readLines(dir.file("demotop.log")).back(), "TESSAM Completed.");
    EXPECT_NE(readText(dir.file("demotop.poi")).find(" CALCULATIONS INCLUDE ATTENUATION DUE TO TOPOGRAPHY"),
              std::string::npos);
}

namespace {

// The example's elevation grid rewritten in the unit given: the metric twin holds each of its
// lengths (spacing, reference point, heights) divided by the reader's feet per metre, the feet twin
// that metric value multiplied back, so both describe one ground exactly.
void writeElevationTwin(const std::string &from, const std::string &to, bool metres) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Division in float rounds, so feet / f * f can differ from feet in the last bit. The feet
    // twin therefore stores this rounded product and not the original height; otherwise the two
    // runs would start from slightly different ground and could not be compared byte for byte.
    const float f = model::kFeetPerMetreTessamTerrain;
    bytes = metres ? sondrel_test::GridFileInMetres(std::move(bytes), [f](float feet) { return feet / f; })
                   : sondrel_test::GridFileWithLengths(std::move(bytes),
                                                       [f](float feet) { return feet / f * f; });
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a run opens it.
    std::ofstream(to, std::ios::binary) << bytes;
}

// The grid file holds the time of its run: runs compared byte for byte are given one clock.
struct FixedClock {
    // The variable is set for the test process and inherited by programs it starts, so both ways
    // of running see the same clock. The destructor removes it even when a failed ASSERT leaves
    // the test early.
    FixedClock() { ::setenv("SONDREL_FIXED_TIME", "2024-01-05 07:08:09", 1); }
    ~FixedClock() { ::unsetenv("SONDREL_FIXED_TIME"); }
};

} // namespace

TEST_F(Program, TheSameGroundInFeetAndInMetresGivesOneGrid) {
    const FixedClock clock; // the grid file holds the time of its run
    const std::string original = dir.file("demo.elv") + ".orig";
    // The original is moved aside, since each twin is made from it and written under the name that
    // the run reads.
    std::filesystem::rename(dir.file("demo.elv"), original);
    std::string grid[2];
    for (bool metres : {false, true}) {
        SCOPED_TRACE(metres ? "METR" : "FEET");
        writeElevationTwin(original, dir.file("demo.elv"), metres);
        ASSERT_EQ(run({"demotop.run"}), 0) << console;
        // The flag serves as index: 0 holds the grid from feet, 1 the one from metres.
        grid[metres] = readText(dir.file("demotop.grd"));
    }
    // Two empty results would compare equal, so this has to be checked as well.
    EXPECT_FALSE(grid[0].empty());
    EXPECT_TRUE(grid[0] == grid[1]) << "the metric grid computes another result";
}

TEST_F(Program, RunsInOneProcessStartAfresh) {
    // Each run of the program in one process starts from nothing that an earlier run left: the same
    // ground, in feet or in metres, gives the grid and the report of a run in a process of its own,
    // after runs without terrain, on the other twin, or stopped by a damaged input.
    const FixedClock clock;
    const std::string original = dir.file("demo.elv") + ".orig";
    std::filesystem::rename(dir.file("demo.elv"), original);
    writeElevationTwin(original, dir.file("demo.elv"), false);
    // The reference for all later steps comes from a separate process, which cannot have inherited
    // anything from an earlier run.
    ASSERT_EQ(run({"demotop.run"}), 0) << console;
    const std::string aloneGrid = readText(dir.file("demotop.grd")),
                      aloneReport = readText(dir.file("demotop.poi"));
    ASSERT_FALSE(aloneGrid.empty());
    const std::vector<std::string> opx = readLines(dir.file("demo.opx"));
    std::vector<std::string> damaged = opx;
    const size_t school = lineStarting(damaged, "SCHOOL");
    damaged[school] = put(damaged[school], 11, "    4O00.0");
    struct Step {
        const char *runFile;
        bool metres;
        bool damagedOpx;
    };
    // The order matters: the terrain runs follow a run on the other unit, a run without terrain
    // and a run stopped halfway, so values kept from any of these would show up in the next
    // comparison.
    const Step steps[] = {{"demotop.run", true, false}, {"demotop.run", false, false},
                          {"demo.run", false, false},   {"demotop.run", false, false},
                          {"demotop.run", true, true},  {"demotop.run", true, false},
                          {"demotop.run", false, false}};
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.runFile) + (step.metres ? " METR" : " FEET") +
                     (step.damagedOpx ? " damaged" : ""));
        writeElevationTwin(original, dir.file("demo.elv"), step.metres);
        // Both inputs are written anew in every step, so the damage lasts for one step only and
        // what remains to be tested is the state inside the process.
        writeLines(dir.file("demo.opx"), step.damagedOpx ? damaged : opx);
        std::string text;
        ASSERT_EQ(runInProcess({step.runFile}, text), step.damagedOpx ? 1 : 0) << text;
        // The reference belongs to demotop.run. The run without terrain and the damaged one are
        // there for what they might leave behind, and only their exit status is checked.
        if (std::string(step.runFile) == "demotop.run" && !step.damagedOpx) {
            EXPECT_TRUE(readText(dir.file("demotop.grd")) == aloneGrid) << "another grid than the run alone";
            EXPECT_EQ(readText(dir.file("demotop.poi")), aloneReport);
        }
    }
}

TEST(RunDuration, AcrossMidnightAndWholeHours) {
    // The end is earlier in the day than the start, so it counts as the next day: from 23:50 to
    // 0:10 is 20 minutes, not a negative time.
    const TESSAM_Duration a = TESSAM_RunDuration(23, 50, 0, 0, 10, 0);
    EXPECT_EQ(a.hours, 0);
    EXPECT_EQ(a.minutes, 20);
    EXPECT_EQ(a.seconds, 0);
    const TESSAM_Duration b = TESSAM_RunDuration(10, 0, 0, 11, 0, 0);
    EXPECT_EQ(b.hours, 1);
    EXPECT_EQ(b.minutes, 0);
    const TESSAM_Duration c = TESSAM_RunDuration(10, 0, 0, 10, 0, 20);
    EXPECT_EQ(c.minutes, 0);
    EXPECT_EQ(c.seconds, 20);
}

TEST_F(Program, EveryMetricFamilyRunsTheExampleToTheEnd) {
    struct Case {
        const char *metric;
        const char *profile;
        // False only for PA, which still has to write its report.
        bool grid; // whether a grid file is written
    } cases[] = {
        {"DNL", "", true},       {"CNEL", "", true},      {"LEQ08", "", true},     {"NEF", "", true},
        {"WECPNL", "", true},    {"NA065ALM", "", true},  {"NA065SEL", "", true},  {"TA065ALM", "", true},
        {"ALM", "JETDEP", true}, {"ALM", "RUNUP1", true}, {"SEL", "JETARR", true}, {"PA", "", false},
        {"NA090PNLT", "", true},
    };
    const std::vector<std::string> original = readLines(dir.file("demo.run"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.metric) + " " + c.profile);
        std::vector<std::string> run = original;
        const size_t grid = lineStarting(run, "COMPUTEGRD");
        // The metric goes to columns 46 to 54 and the profile to 55 to 64. Filling both to full
        // width also blanks out what the original line had there, so an empty profile really is
        // empty.
        run[grid] = put(put(run[grid], 46, fixedWidth(c.metric, 9)), 55, fixedWidth(c.profile, 10));
        writeLines(dir.file("demo.run"), run);
        // Removes the grid of the previous case; otherwise the check for PA would find that file
        // and take it for its own.
        std::filesystem::remove(dir.file("demo.grd"));
        std::string text;
        ASSERT_EQ(runInProcess({"demo.run"}, text), 0) << text;
        EXPECT_EQ(readLines(dir.file("demo.log")).back(), "TESSAM Completed.");
        EXPECT_EQ(std::filesystem::exists(dir.file("demo.grd")), c.grid);
        EXPECT_TRUE(std::filesystem::exists(dir.file("demo.poi")));
    }
}
