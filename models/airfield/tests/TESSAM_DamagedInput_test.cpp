// Damaged run files and OPX files given to the installed program: each is one small edit of the
// example case, and each must stop the run with a message naming the line, a failing status and
// no outputs, instead of a run that reads its records out of step and reports completion.
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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
    // Computed as 1348.7 dB and reported as completed.
    {"AirfieldElevationFarBelowTheSea", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "AIRFIELD") + 2;
         l[at] = put(l[at], 31, "  -9999999");
     },
     "Input format problem detected in AIRFIELD: the airfield elevation (ft) (columns 31-40) must lie "
     "within -100000 to 100000"},
    // Once a level of 1E30 dB, run to completion.
    {"NoiseLevelBeyondAnyNoise", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "    400    105.6");
         l[at] = put(l[at], 1, "    400    1.E30");
     },
     "Input format problem detected in FLIGHTNOISE: the level (columns 12-16) 1.000000015e+30 dB must lie "
     "within -1000 "
     "to "
     "1000"},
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

// One numeric field of the OPX file: the line (the first beginning with `prefix`, then `below`
// lines further), its columns and its name in the report.
struct OpxField {
    const char *prefix;
    size_t below;
    int c1, c2;
    const char *name;
};

const OpxField kOpxFields[] = {
    {"AIRFIELD", 2, 11, 20, "reference point X (ft)"},
    {"AIRFIELD", 2, 21, 30, "reference point Y (ft)"},
    {"AIRFIELD", 2, 31, 40, "airfield elevation (ft)"},
    {"SCHOOL", 0, 11, 20, "X (ft)"},
    {"SCHOOL", 0, 31, 40, "height (ft)"},
    {"RW09", 0, 21, 30, "first end's Y (ft)"},
    {"RW09", 0, 61, 70, "second end's elevation (ft)"},
    {"PAD1", 0, 21, 30, "Y (ft)"},
    {"JETDEP", 1, 33, 40, "day operations"},
    {"JETDEP", 1, 53, 60, "night operations"},
    {"JETDEP", 2, 11, 20, "distance flown (ft)"},
    {"JETDEP", 3, 21, 30, "altitude (ft)"},
    {"RUNUP1", 1, 47, 54, "evening operations"},
    {"RUNUP1", 0, 35, 40, "heading (deg)"},
    {"RUNUP1", 2, 12, 20, "power setting"},
    {"DEP09", 0, 45, 50, "pad heading (deg)"},
    {"JETDEP", 1, 11, 20, "takeoff displacement (ft)"},
    {"JETDEP", 3, 32, 40, "power setting"},
};

TEST(DamagedInputValues, EachFieldRefusesWhatTheModelCannotComputeNamingIt) {
    // Once a segmentation fault (an elevation of 1E308 became an infinite height, and an index
    // from it) and once 1348.7 dB reported as completed (an elevation of -9999999 ft).
    struct Value {
        const char *text, *problem;
    } values[] = {{"1E308", "must lie within"},
                  {"-1E9", "must lie within"},
                  {"NaN", "does not read as a number"},
                  {"4x00.0", "does not read as a number"}};
    for (const OpxField &f : kOpxFields)
        for (const Value &v : values) {
            SCOPED_TRACE(std::string(f.name) + " = " + v.text);
            ScratchDir dir;
            dir.copyFixture("demo.run");
            std::vector<std::string> opx = readLines(fixture("demo.opx"));
            const size_t at = lineStarting(opx, f.prefix) + f.below;
            const int width = f.c2 - f.c1 + 1;
            const std::string text = v.text;
            if (text.size() > static_cast<size_t>(width))
                continue; // the value does not fit the field
            opx[at] = put(opx[at], f.c1, std::string(static_cast<size_t>(width) - text.size(), ' ') + text);
            writeLines(dir.file("demo.opx"), opx);
            std::string console;
            EXPECT_EQ(runInstalled(dir.path(), {"demo.run"}, console), 1) << console;
            const std::string named = std::string(": the ") + f.name + " (columns " + std::to_string(f.c1) +
                                      "-" + std::to_string(f.c2) + ") ";
            EXPECT_NE(console.find(named + v.problem), std::string::npos) << console;
            char line[64];
            std::snprintf(line, sizeof line, "Problem detected at line number >%5zu", at + 1);
            EXPECT_NE(console.find(line), std::string::npos) << console;
            EXPECT_FALSE(std::filesystem::exists(dir.file("demo.grd")));
            EXPECT_EQ(console.find("TESSAM Completed."), std::string::npos);
        }
}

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
