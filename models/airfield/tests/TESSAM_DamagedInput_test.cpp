// Damaged run files and OPX files given to the installed program: each is one small edit of the
// example case, and each must stop the run with a message naming the line, a failing status and
// no outputs, instead of a run that reads its records out of step and reports completion.
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessam::test;

namespace {

struct Damage {
    const char *name;
    const char *file; // the fixture edited
    // Edits the fixture's lines.
    void (*edit)(std::vector<std::string> &lines);
    const char *message; // part of the console's report
};

void eraseLine(std::vector<std::string> &lines, const std::string &prefix) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(lineStarting(lines, prefix)));
}

const Damage kDamages[] = {
    {"WeatherRowMissing", "demo.opx",
     [](std::vector<std::string> &l) { eraseLine(l, "               46.0    65.0    29.92"); },
     "Input format problem detected in AIRFIELD: the section ends before all its records were read"},
    {"PointTableShort", "demo.opx", [](std::vector<std::string> &l) { eraseLine(l, "FARM"); },
     "Input format problem detected in POINT: the section ends before all its records were read"},
    {"NumberFieldNotANumber", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "SCHOOL");
         l[at] = put(l[at], 11, "    4x00.0");
     },
     "Input format problem detected in POINT"},
    {"RunFileBlankAndOpxLinesSwapped", "demo.run",
     [](std::vector<std::string> &l) {
         const size_t opx = lineStarting(l, "demo.opx");
         std::swap(l[opx - 1], l[opx]);
     },
     "The I/O files path is not an existing folder"},
    {"RunFileWithoutOpxName", "demo.run",
     [](std::vector<std::string> &l) { l[lineStarting(l, "demo.opx")] = ""; },
     "No OPX file name (opsfil) on Line"},
    {"RunFileWithoutLogName", "demo.run",
     [](std::vector<std::string> &l) { l[lineStarting(l, "demo.log")] = ""; },
     "No LOG file name (errfil) on Line"},
    {"RunFileLineOutOfPlace", "demo.run",
     [](std::vector<std::string> &l) {
         std::swap(l[lineStarting(l, "COMPUTEPOI")], l[lineStarting(l, "IGNORETOP")]);
     },
     "POI switch (COMPUTEPOI or IGNOREPOI) expected on Line"},
    // Found by the program driver: the log name read from the map line, the map count from the log line.
    {"RunFileLogAndMapLinesSwapped", "demo.run",
     [](std::vector<std::string> &l) {
         std::swap(l[lineStarting(l, "demo.log")], l[lineStarting(l, "MAP")]);
     },
     "MAP keyword expected, MAP section, Line #1"},
    {"RunFileMapLineWithoutItsKeyword", "demo.run",
     [](std::vector<std::string> &l) { l[lineStarting(l, "MAP")] = "                   0"; },
     "MAP keyword expected, MAP section, Line #1"},
};

class DamagedInput : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedInput, StopsWithTheLineAndLeavesNoOutputs) {
    const Damage &d = GetParam();
    ScratchDir dir;
    dir.copyFixture("demo.run");
    dir.copyFixture("demo.opx");
    std::vector<std::string> lines = readLines(dir.file(d.file));
    d.edit(lines);
    writeLines(dir.file(d.file), lines);
    std::string console;
    EXPECT_EQ(runInstalled(dir.path(), {"demo.run"}, console), 1) << console;
    EXPECT_NE(console.find(d.message), std::string::npos) << console;
    EXPECT_NE(console.find("Problem detected at line number"), std::string::npos) << console;
    for (const char *output : {"demo.grd", "demo.poi", "demo.opxdemo.log", "demo.opxdemo.grd"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(output))) << output;
    if (std::filesystem::exists(dir.file("demo.log"))) {
        EXPECT_EQ(readText(dir.file("demo.log")).find("TESSAM Completed."), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Tessam, DamagedInput, ::testing::ValuesIn(kDamages),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(DamagedInputFixtures, TheUndamagedCaseCompletes) {
    // The edits above are only damage if the case they start from runs; free text that reads
    // like a keyword line (a description "Runway 1") is text, not the end of its section.
    ScratchDir dir;
    dir.copyFixture("demo.run");
    dir.copyFixture("demo.opx");
    std::vector<std::string> opx = readLines(dir.file("demo.opx"));
    opx[lineStarting(opx, "          Field used by")] = "          Runway 1";
    writeLines(dir.file("demo.opx"), opx);
    std::string console;
    ASSERT_EQ(runInstalled(dir.path(), {"demo.run"}, console), 0) << console;
    const std::vector<std::string> log = readLines(dir.file("demo.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "TESSAM Completed.");
    EXPECT_TRUE(std::filesystem::exists(dir.file("demo.poi")));
}

} // namespace
