// Damaged run files and OPX files given to the installed program: each is one small edit of the
// example case, and each must stop the run with a message naming the line, a failing status and
// no outputs, instead of a run that reads its records out of step and reports completion.
#include "TESSAM_Data.h"
#include "TESSAM_NoiseData.h"
#include "TESSAM_Operations.h"
#include "TESSAM_Text.h"
#include "TessamTestSupport.h"

#include <ModelCommon_DeckSweep.h>
#include <OPS_RunFileColumns.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>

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
    // Once "TESSAM Completed." without the point report, and static levels of 0.0 dB.
    {"NegativePointCount", "demo.opx",
     [](std::vector<std::string> &l) {
         l[lineStarting(l, "POINT")] = put(l[lineStarting(l, "POINT")], 18, " -2");
     },
     "Input format problem detected in POINT: the count (columns 12-20) must lie within 0 to 2147483647"},
    {"NegativeRunupDuration", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "RUNUP1") + 1;
         l[at] = put(l[at], 70, " -300");
     },
     "Input format problem detected in STATICPROF: the duration (s) (columns 70-74) must lie within 0 to "
     "99999"},
    {"NegativeEngineCount", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "RUNUP1") + 1;
         l[at] = put(l[at], 23, "-1");
     },
     "Input format problem detected in STATICPROF: the number of engines (columns 23-24) must lie within 1 "
     "to 99"},
    {"NegativeSegmentCount", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "RUNUP1");
         l[at] = put(l[at], 59, "-2");
     },
     "Input format problem detected in STATICPROF: the number of segments (columns 54-60) must lie within 0 "
     "to"},
    // Once a point louder indoors than outdoors.
    {"NegativeNoiseReduction", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "SCHOOL");
         l[at] = put(l[at], 122, "-5");
     },
     "Input format problem detected in POINT: the noise reduction, windows closed (dB) (columns 122-123) "
     "must "
     "lie within 0 to 99"},
    // The section's records would be skipped as lines of no section, and the points lost.
    {"PointKeywordLineMissing", "demo.opx", [](std::vector<std::string> &l) { eraseLine(l, "POINT"); },
     "Input format problem detected in AIRFIELD: the line reads as a point, a navaid, a pad or a runway "
     "where a keyword line should stand"},
    // Each, cut to its 5 columns, is another level within the limits, and runs: -990.0 as
    // 990.0 dB, the preprocessor's 9999.0 of a level without data as 999.0 dB.
    {"NoiseLevelReachingBeforeItsField", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "    400    105.6");
         l[at] = put(l[at], 10, " -990.0");
     },
     "Input format problem detected in FLIGHTNOISE: the level (columns 12-16) runs past its columns: column "
     "11 is not blank"},
    {"NoiseLevelWithoutData", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "    400    105.6");
         l[at] = put(l[at], 17, " 9999.0");
     },
     "Input format problem detected in FLIGHTNOISE: the level (columns 19-23) runs past its columns: column "
     "18 is not blank"},
    // Once -100.1 dB, the last of its digits beyond the row's last field.
    {"StaticLevelReachingAfterTheRow", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "    200   110.0 110.0");
         l[at] = put(l[at].substr(0, 117), 118, " -1001.0");
     },
     "Input format problem detected in STATICNOISE: the level (columns 118-123) runs past its columns: column "
     "124 is not blank"},
    {"NoiseRowDistanceNotADistance", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "    400    105.6");
         l[at] = put(l[at], 1, "      0");
     },
     "Input format problem detected in FLIGHTNOISE: the distance (columns 1-7) 0 ft must lie within 1 to "
     "65739829"},
    // Unchecked, this reads as none: the aircraft's entries become the next aircraft's header.
    {"NegativeFlightPowerSettingCount", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, " NUMBER OF POWER SETTINGS REQUESTED:  2");
         l[at] = put(l[at], 38, "-1");
     },
     "Input format problem detected in FLIGHTNOISE: the number of power settings requested (columns 38-39) "
     "must lie within 0 to 2147483647"},
    // Unchecked, this reads without a word: the second run-up setting is lost and the run ends at the run-up
    // ("IRDECK is zero") naming no line.
    {"StaticPowerSettingCountOneShort", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, " NUMBER OF POWER SETTINGS REQUESTED:  2", lineStarting(l, "STATICNOISE"));
         l[at] = put(l[at], 38, " 1");
     },
     "Input format problem detected in STATICNOISE: the line reads as a further power setting where the next aircraft or ENDNOISE should stand"},
    {"StaticPowerSettingCountOneOver", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, " NUMBER OF POWER SETTINGS REQUESTED:  2", lineStarting(l, "STATICNOISE"));
         l[at] = put(l[at], 38, " 3");
     },
     "Input format problem detected in STATICNOISE: the aircraft ends before all its power settings were read"},
    {"FlightPowerSettingCountOneOver", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, " NUMBER OF POWER SETTINGS REQUESTED:  2");
         l[at] = put(l[at], 38, " 3");
     },
     "Input format problem detected in FLIGHTNOISE: the aircraft ends before all its power settings were read"},
    // A remark in place of a missing power setting is passed over, and the setting still missed.
    {"StaticPowerSettingReplacedByARemark", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t setting = lineStarting(l, "RIDL01");
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(setting - 1),
                 l.begin() + static_cast<std::ptrdiff_t>(lineStarting(l, "ENDNOISE")));
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(setting - 1), "  Idle levels to follow");
     },
     "Input format problem detected in STATICNOISE: the aircraft ends before all its power settings were read"},
    // A tab moves every field after it: once the count read as blank, and the points were refused
    // at the next line as records where a keyword line should stand.
    {"TabInACountLine", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "POINT");
         l[at] = "POINT\t" + l[at].substr(l[at].find_first_not_of(' ', 5));
     },
     "Input format problem detected in POINT: the line holds a tab; its fields stand in fixed columns"},
    // Unchecked, this reads as east.
    {"DeclinationLetterNeitherEastNorWest", "demo.opx",
     [](std::vector<std::string> &l) {
         const size_t at = lineStarting(l, "AIRFIELD") + 4;
         l[at] = put(l[at], tessam::OpsCol::Airfield::DeclinationLetter.First, "X");
     },
     "Input format problem detected in AIRFIELD: the declination letter (column 10) must be E or W"},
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
    {"JETDEP", 1, 32, 40, "day operations"},
    {"JETDEP", 1, 52, 60, "night operations"},
    {"JETDEP", 2, 11, 20, "distance flown (ft)"},
    {"JETDEP", 3, 21, 30, "altitude (ft)"},
    {"RUNUP1", 1, 47, 54, "evening operations"},
    {"RUNUP1", 0, 35, 40, "heading (deg)"},
    {"RUNUP1", 2, 12, 20, "power setting"},
    {"DEP09", 0, 45, 50, "pad heading (deg)"},
    {"JETDEP", 1, 11, 20, "takeoff displacement (ft)"},
    {"JETDEP", 3, 32, 40, "power setting"},
    // Once -1 kt: flight DNL at SCHOOL 64.3 -> 83.9 dB, exit 0.
    {"JETDEP", 3, 57, 60, "airspeed (knots)"},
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

// Every level column a run reads is held to the levels a noise curve may hold, whichever its
// metric's family (the flight rows' SEL, EPNL, ALM or PNLT pair, the static ALM or PNLT table) and
// with terrain (the static tables without excess attenuation): 1001 dB in any of them is refused
// naming the line and the columns, at both ends where the field has room for the number.
TEST(DamagedInputValues, EveryLevelColumnTheRunReadsIsHeldToTheLevelRange) {
    const struct {
        const char *runFile, *metric;
        int family;              // the flight rows' level pair read
        const char *staticTable; // the title of the static table read
    } runs[] = {
        {"demo.run", "DNL", 1, "ALM dBA"},      {"demo.run", "NEF", 2, "PNLT PNdB"},
        {"demo.run", "NA065ALM", 3, "ALM dBA"}, {"demo.run", "NA090PNLT", 4, "PNLT PNdB"},
        {"demotop.run", "DNL", 1, "ALMX dBA"},
    };
    const std::vector<std::string> opx = readLines(fixture("demo.opx"));
    struct Edit {
        size_t line;
        tessam::TESSAM_NoiseField field;
        const char *value, *section, *shown;
    };
    for (const auto &run : runs) {
        const size_t flightRow = lineStarting(opx, "    400    105.6");
        const size_t staticRow = lineStarting(opx, run.staticTable, lineStarting(opx, "STATICNOISE")) + 3;
        const tessam::TESSAM_NoiseField last = tessam::TESSAM_StaticLevel(tessam::kAngles);
        const Edit edits[] = {
            {flightRow, tessam::TESSAM_FlightLevels[run.family][0], "1001.", "FLIGHTNOISE", "1001"},
            {flightRow, tessam::TESSAM_FlightLevels[run.family][1], "1001.", "FLIGHTNOISE", "1001"},
            {staticRow, tessam::TESSAM_StaticLevel(1), "1001.0", "STATICNOISE", "1001"},
            {staticRow, last, "-1001.", "STATICNOISE", "-1001"},
        };
        for (const Edit &e : edits) {
            SCOPED_TRACE(std::string(run.runFile) + " " + run.metric + ": " + e.value + " in line " +
                         std::to_string(e.line + 1) + " columns " + std::to_string(e.field.c1));
            ScratchDir dir;
            dir.copyFixture(run.runFile);
            std::vector<std::string> lines = readLines(fixture(run.runFile));
            const size_t grid = lineStarting(lines, "COMPUTEGRD");
            lines[grid] = put(lines[grid], 46, tessam::fixedWidth(run.metric, 9));
            writeLines(dir.file(run.runFile), lines);
            dir.copyFixture("demo.elv");
            dir.copyFixture("demo.imp");
            std::vector<std::string> damaged = opx;
            const std::string text = e.value;
            const int width = e.field.c2 - e.field.c1 + 1;
            damaged[e.line] = put(damaged[e.line], e.field.c1,
                                  std::string(static_cast<size_t>(width) - text.size(), ' ') + text);
            writeLines(dir.file("demo.opx"), damaged);
            std::string console;
            EXPECT_EQ(runInstalled(dir.path(), {run.runFile}, console), 1) << console;
            const std::string message = std::string("Input format problem detected in ") + e.section +
                                        ": the level (columns " + std::to_string(e.field.c1) + "-" +
                                        std::to_string(e.field.c2) + ") " + e.shown +
                                        " dB must lie within -1000 to 1000";
            EXPECT_NE(console.find(message), std::string::npos) << console;
            char named[64];
            std::snprintf(named, sizeof named, "Problem detected at line number >%5zu", e.line + 1);
            EXPECT_NE(console.find(named), std::string::npos) << console;
            EXPECT_EQ(console.find("TESSAM Completed."), std::string::npos);
        }
    }
}

// A departure starts from rest (0 kt runs); a speed below 0 is refused naming its line.
TEST(DamagedInputValues, AFlightSpeedBelowZeroIsRefused) {
    for (const char *speed : {" -1", "  0"}) {
        SCOPED_TRACE(speed);
        ScratchDir dir;
        dir.copyFixture("demo.run");
        std::vector<std::string> opx = readLines(fixture("demo.opx"));
        const size_t at = lineStarting(opx, "JETDEP") + 3;
        opx[at] = put(opx[at], 58, speed);
        writeLines(dir.file("demo.opx"), opx);
        std::string console;
        const bool refused = std::string(speed) == " -1";
        EXPECT_EQ(runInstalled(dir.path(), {"demo.run"}, console), refused ? 1 : 0) << console;
        EXPECT_EQ(console.find("Input format problem detected in FLIGHTPROF: the airspeed (knots) (columns "
                               "57-60) must lie within 0 to 9999999") != std::string::npos,
                  refused)
            << console;
        char line[64];
        std::snprintf(line, sizeof line, "Problem detected at line number >%5zu", at + 1);
        EXPECT_EQ(console.find(line) != std::string::npos, refused) << console;
    }
}

// A character in a column the deck leaves blank just beside a number is refused naming the line
// and the column: read cut to its field, the number would lose a digit ("9270.00" as a heading of
// 270 from columns 35-40).
TEST(DamagedInputValues, ACharacterJustBesideANumberIsRefusedNamingItsColumn) {
    struct Case {
        const char *prefix;
        size_t below;
        int column; // the blank column the character is put in
        char character;
    } cases[] = {
        {"RUNUP1", 0, tessam::OpsCol::StaticProfile::Heading.First - 1, '9'},
        {"RUNUP1", 0, tessam::OpsCol::StaticProfile::NumDescriptionLines.First - 1, '1'},
        {"RUNUP1", 2, tessam::OpsCol::StaticProfile::PowerSetting.Last() + 1, '.'},
        {"DEP09", 0, tessam::OpsCol::Track::PadHeading.First - 1, '-'},
        {"JETDEP", 3, tessam::OpsCol::FlightSegment::Speed.Last() + 1, '0'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " column " + std::to_string(c.column));
        ScratchDir dir;
        dir.copyFixture("demo.run");
        std::vector<std::string> opx = readLines(fixture("demo.opx"));
        const size_t at = lineStarting(opx, c.prefix) + c.below;
        ASSERT_EQ(tessam::columns(opx[at], c.column, c.column), " ");
        opx[at] = put(opx[at], c.column, std::string(1, c.character));
        writeLines(dir.file("demo.opx"), opx);
        std::string console;
        EXPECT_EQ(runInstalled(dir.path(), {"demo.run"}, console), 1) << console;
        EXPECT_NE(console.find(": column " + std::to_string(c.column) + ", beside the number in columns "),
                  std::string::npos)
            << console;
        char line[64];
        std::snprintf(line, sizeof line, "Problem detected at line number >%5zu", at + 1);
        EXPECT_NE(console.find(line), std::string::npos) << console;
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

// The sweep over the example's operations part from the reader's own keyword list: each keyword line
// deleted, each count set to -1, each number set to nan, 1e308 and -1 where it fits its columns.
struct SweepRun {
    int status = -1;
    std::string console, results;
    bool grid = false;
};

// The point report and the log without the clock's lines.
std::string Results(const ScratchDir &dir) {
    std::string kept;
    for (const char *name : {"demo.poi", "demo.log"})
        if (std::filesystem::exists(dir.file(name)))
            for (const std::string &line : readLines(dir.file(name)))
                if (line.find("Time of") == std::string::npos && line.find("Date of") == std::string::npos &&
                    line.find("Duration of") == std::string::npos)
                    kept += line + "\n";
    return kept;
}

SweepRun RunOpx(const std::string &opx) {
    ScratchDir dir;
    dir.copyFixture("demo.run");
    std::ofstream(dir.file("demo.opx"), std::ios::binary) << opx;
    SweepRun r;
    r.status = runInstalled(dir.path(), {"demo.run"}, r.console);
    r.results = Results(dir);
    r.grid = std::filesystem::exists(dir.file("demo.grd"));
    return r;
}

// The noise data are swept over their first aircraft's header and first power setting in each deck
// (the static deck's first rows and its last), every further one repeating their layout; the example
// runs DNL without terrain, so the SEL levels of the flight rows and the ALM table of the static
// power setting are read.
std::vector<model::DeckEdit> OpxSweep() {
    const std::vector<std::string> lines = readLines(fixture("demo.opx"));
    model::DeckSweepDeclaration d;
    for (const char *k : tessam::TESSAM_OpxKeywords) {
        d.titles.push_back(k);
        d.countLabels.push_back(k);
    }
    for (const char *k : tessam::TESSAM_NoiseKeywords)
        d.titles.push_back(k);
    d.countLabels.push_back("NUMBER OF POWER SETTINGS REQUESTED:");
    // The noise data's count of power settings stands in columns 38-39.
    model::DeckNumberRange settings{
        "NUMBER OF POWER SETTINGS REQUESTED:", 0, 1, model::kCount, 0, 38, 39, true};
    settings.whole = true;
    d.ranges.push_back(settings);
    d.lastLine = static_cast<int>(lineStarting(lines, "ENDOPS"));
    d.comment = "* a remark between two sections";
    // A record cut in two is not swept: the last record of a section reads its missing fields as
    // blank (0), and its second half is passed over as a line of no section.
    d.tabs = true;

    // The ranged numbers of the operations part, from the reader's own table, on the lines of this
    // deck that hold each record.
    const auto at = [&](const char *title) { return static_cast<int>(lineStarting(lines, title)) + 1; };
    struct RecordLines {
        tessam::TESSAM_OpsRecord record;
        int first, last;
    };
    const int profiles = at("FLIGHTPROF");
    const RecordLines recordLines[] = {
        {tessam::TESSAM_OpsRecord::CaseHeader, at("CASE") + 1, at("CASE") + 1},
        {tessam::TESSAM_OpsRecord::AirfieldPlace, at("AIRFIELD") + 2, at("AIRFIELD") + 2},
        {tessam::TESSAM_OpsRecord::AirfieldSettings, at("AIRFIELD") + 4, at("AIRFIELD") + 4},
        {tessam::TESSAM_OpsRecord::Place, at("POINT") + 1, at("POINT") + 2},
        {tessam::TESSAM_OpsRecord::Place, at("STATICPAD") + 1, at("STATICPAD") + 1},
        {tessam::TESSAM_OpsRecord::PointReductions, at("POINT") + 1, at("POINT") + 2},
        {tessam::TESSAM_OpsRecord::RunwayEnds, at("RUNWAY") + 1, at("RUNWAY") + 1},
        {tessam::TESSAM_OpsRecord::Track, at("TRACK") + 1, at("TRACK") + 1},
        {tessam::TESSAM_OpsRecord::Track, at("TRACK") + 5, at("TRACK") + 5},
        // The first track's two segments (the first, straight along the runway, with its angle) and
        // the second track's one.
        {tessam::TESSAM_OpsRecord::TrackSegment, at("TRACK") + 3, at("TRACK") + 4},
        {tessam::TESSAM_OpsRecord::TrackSegment, at("TRACK") + 6, at("TRACK") + 6},
        // The first profile: its two lines and its four points.
        {tessam::TESSAM_OpsRecord::FlightProfileRunup, profiles + 1, profiles + 1},
        {tessam::TESSAM_OpsRecord::FlightProfileOperations, profiles + 2, profiles + 2},
        {tessam::TESSAM_OpsRecord::FlightPoint, profiles + 3, profiles + 6},
        {tessam::TESSAM_OpsRecord::StaticProfile, at("STATICPROF") + 1, at("STATICPROF") + 1},
        {tessam::TESSAM_OpsRecord::StaticSetting, at("STATICPROF") + 2, at("STATICPROF") + 3},
    };
    tessam::TESSAM_ForEachOpsField([&](tessam::TESSAM_OpsRecord record, const tessam::TESSAM_OpsField &f) {
        bool found = false;
        for (const RecordLines &l : recordLines) {
            if (l.record != record)
                continue;
            found = true;
            model::DeckNumberRange r{"", l.first, 1, f.range, l.last, f.c1, f.c2, false, true};
            r.whole = f.whole;
            // A digit in a column the record leaves blank beside the field must be refused.
            const auto leftBlank = [&](int column) {
                for (const OPS_DeckField &field : tessam::TESSAM_OpsRecordLine(record))
                    if (column >= field.First && column <= field.Last())
                        return false;
                return column >= 1;
            };
            r.beforeField = leftBlank(f.c1 - 1);
            r.pastField = leftBlank(f.c2 + 1);
            d.ranges.push_back(r);
        }
        EXPECT_TRUE(found) << "a record of the operations part without lines in the swept deck";
    });

    const int flight = static_cast<int>(lineStarting(lines, "FLIGHTNOISE")) + 1;
    const int flightRows = flight + tessam::TESSAM_FlightHeaderLines + tessam::TESSAM_FlightEntryLines + 1;
    const int flightLast = flightRows + tessam::kDistances - 1;
    d.moreLines.push_back({flight + 1, flightLast});
    const auto declare = [&](int from, int to, const tessam::TESSAM_NoiseField &f) {
        d.ranges.push_back({"", from, 1, f.range, to, f.c1, f.c2});
    };
    declare(flightRows, flightLast, tessam::TESSAM_RowDistance);
    for (const tessam::TESSAM_NoiseField &f : tessam::TESSAM_FlightLevels[1])
        declare(flightRows, flightLast, f);
    // The levels of the families the run's metric does not read are held to their range as well:
    // swept on the first row.
    for (int family = 2; family < static_cast<int>(std::size(tessam::TESSAM_FlightLevels)); ++family)
        for (const tessam::TESSAM_NoiseField &f : tessam::TESSAM_FlightLevels[family])
            declare(flightRows, flightRows, f);

    const int statics = static_cast<int>(lineStarting(lines, "STATICNOISE")) + 1;
    const int staticRows =
        statics + tessam::TESSAM_StaticHeaderLines + 1 + tessam::TESSAM_StaticTableLines + 1;
    const int staticLast = staticRows + tessam::kDistances - 1;
    d.moreLines.push_back({statics + 1, staticRows + 2});
    d.moreLines.push_back({staticLast, staticLast});
    declare(staticRows, staticLast, tessam::TESSAM_RowDistance);
    for (int a = 1; a <= tessam::kAngles; ++a)
        declare(staticRows, staticLast, tessam::TESSAM_StaticLevel(a));
    // The setting's three further tables (PNLT, ALMX, PNLTX), which the run does not read, held to
    // the same ranges: swept on each one's first row.
    for (int table = 1; table <= 3; ++table) {
        const int row = staticRows + table * (tessam::TESSAM_StaticTableLines + tessam::kDistances);
        d.moreLines.push_back({row, row});
        for (int a = 1; a <= tessam::kAngles; ++a)
            declare(row, row, tessam::TESSAM_StaticLevel(a));
    }
    // The largest sweep, whose runs take longest: one in two of the catalogues' edits, by seed.
    model::SampleDeckSweep(d);
    return model::DeckSweep(readText(fixture("demo.opx")), d);
}

const SweepRun &Undamaged() {
    static const SweepRun run = RunOpx(readText(fixture("demo.opx")));
    return run;
}

// The results without the one warning that names `line` as passed over (its five lines: a blank
// one, its head, the file and the line); `found` says whether it was there.
std::string WithoutPassedOverWarning(std::string results, int line, bool &found) {
    const std::string warning =
        "Line " + std::to_string(line) + " belongs to no section and was passed over.\n";
    const std::size_t at = results.find(warning);
    const std::size_t head = results.rfind("*** WARNING FROM TESSAM ***", at);
    found = at != std::string::npos && head != std::string::npos && head > 1;
    if (found) {
        const std::size_t from = results.rfind('\n', results.rfind('\n', head - 1) - 1) + 1;
        results.erase(from, at + warning.size() - from);
    }
    return results;
}

// The example's OPX file with a remark inserted before its line `at` (0-based) runs to completion
// with one warning naming the remark's line, and otherwise the points and levels of the file without
// it.
void ExpectARemarkPassedOverBefore(size_t at) {
    std::vector<std::string> opx = readLines(fixture("demo.opx"));
    opx.insert(opx.begin() + static_cast<std::ptrdiff_t>(at), "  Levels checked on 12 May");
    std::string text;
    for (const std::string &line : opx)
        text += line + "\n";
    const SweepRun r = RunOpx(text);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find("*** WARNING FROM TESSAM ***\n     Concerning the file:\n     demo.opx"),
              std::string::npos)
        << r.console;
    bool warned = false;
    const std::string results = WithoutPassedOverWarning(r.results, static_cast<int>(at) + 1, warned);
    EXPECT_TRUE(warned) << r.results;
    EXPECT_EQ(results, Undamaged().results);
    EXPECT_EQ(results.find("passed over"), std::string::npos) << results;
}

// A remark after an aircraft's last power setting, in each place the noise data give one: once
// refused in the flight data at the next aircraft's header (its lines read one out of step), and
// passed over without a word before the static data's end.
TEST(DamagedInputNoiseData, ARemarkAfterAnAircraftsLastPowerSettingIsPassedOverWithAWarning) {
    ASSERT_EQ(Undamaged().status, 0) << Undamaged().console;
    const std::vector<std::string> good = readLines(fixture("demo.opx"));
    for (const char *before : {"                 FLIGHT AIRCRAFT ID: FEXP02", "STATICNOISE", "ENDNOISE"}) {
        SCOPED_TRACE(before);
        ExpectARemarkPassedOverBefore(lineStarting(good, before));
    }
}

// A remark between two power settings of one aircraft, before and after the blank line that stands
// before the second setting's line: once, in the flight data, read as that blank line or as the
// setting line, and the run refused at a row out of step; in the static data taken without a word
// for the second setting's identifier, and the run stopped at the run-up ("Static noise prof ID not
// present") naming no line.
TEST(DamagedInputNoiseData, ARemarkBetweenTwoPowerSettingsOfAnAircraftIsPassedOverWithAWarning) {
    ASSERT_EQ(Undamaged().status, 0) << Undamaged().console;
    const std::vector<std::string> good = readLines(fixture("demo.opx"));
    struct Place {
        const char *setting; // the line of the aircraft's second power setting
        size_t above;        // the remark stands this many lines above it
    } places[] = {{"EXJ1AP", 0}, {"EXJ1AP", 1}, {"RIDL01", 0}, {"RIDL01", 1}};
    for (const Place &place : places) {
        SCOPED_TRACE(std::string(place.setting) + ", " + std::to_string(place.above) + " lines above");
        ExpectARemarkPassedOverBefore(lineStarting(good, place.setting) - place.above);
    }
}

// A flight point's speed is read from its field's whole columns (57-60), as the import reads it: a
// speed of 1160 kt is not run as 160 kt.
TEST(DamagedInputValues, AFourDigitSpeedIsReadWhole) {
    ASSERT_EQ(Undamaged().status, 0) << Undamaged().console;
    std::vector<std::string> opx = readLines(fixture("demo.opx"));
    const size_t at = lineStarting(opx, "JETDEP") + 2;
    const int speedAt = tessam::OpsCol::FlightSegment::Speed.FullWidth().First;
    ASSERT_EQ(tessam::columns(opx[at], speedAt, speedAt), " ");
    opx[at] = put(opx[at], speedAt, "1160");
    std::string text;
    for (const std::string &line : opx)
        text += line + "\n";
    const SweepRun r = RunOpx(text);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.results, Undamaged().results);
}

// The console from the run's error message on: the head of every run names the run file, which
// says nothing of where a refusal lies.
std::string ErrorBlock(const std::string &console) {
    const std::size_t at = console.find("ERROR FROM TESSAM");
    return at == std::string::npos ? std::string() : console.substr(at);
}

class TessamOpxSweep : public ::testing::TestWithParam<model::DeckEdit> {};

TEST_P(TessamOpxSweep, RefusesNamingTheLineOrGivesTheUndamagedResult) {
    const model::DeckEdit &e = GetParam();
    ASSERT_EQ(Undamaged().status, 0) << Undamaged().console;
    const SweepRun r = RunOpx(e.deck);
    model::DeckEditOutcome o;
    o.refused = r.status == 1 && !r.grid && r.console.find("ERROR FROM TESSAM") != std::string::npos;
    o.namesTheLine = model::DeckEditNamed(e, r.console, "Problem detected at line number >");
    o.namesTheFile = model::DeckEditNamesFile(ErrorBlock(r.console), "demo.opx");
    o.same = r.status == 0 && r.results == Undamaged().results;
    o.completed = r.status == 0 && r.grid && r.results.find("TESSAM Completed.") != std::string::npos;
    if (e.kind == model::DeckEditKind::CommentLine) {
        // A remark between two sections is passed over with one warning naming it (five lines of
        // the log), in the operations part and in the noise data alike; between the two parts the
        // search for the noise data steps over it without a word.
        const bool betweenTheParts =
            e.line == static_cast<int>(lineStarting(readLines(fixture("demo.opx")), "FLIGHTNOISE")) + 1;
        bool warned = false;
        const std::string results = WithoutPassedOverWarning(r.results, e.line, warned);
        o.same = r.status == 0 && results == Undamaged().results && warned != betweenTheParts;
        // Tessam passes over every such line; none is refused.
        EXPECT_TRUE(o.same) << r.console;
        return;
    }
    EXPECT_TRUE(model::DeckEditAccepted(e.kind, o)) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Demo, TessamOpxSweep, ::testing::ValuesIn(OpxSweep()),
                         [](const auto &param) { return model::DeckEditIdentifier(param.param.name); });

// The sweep over the example's run file from its column declarations: each number of each line
// that holds numbers set to nan, 1e308 and -1 and just beyond its range, and given a digit in the
// blank column before it and after it where the format leaves those blank. A run file whose numbers
// would be read as others (a digit left out) is refused naming its line.
SweepRun RunRunFile(const std::string &run) {
    ScratchDir dir;
    dir.copyFixture("demo.opx");
    std::ofstream(dir.file("demo.run"), std::ios::binary) << run;
    SweepRun r;
    r.status = runInstalled(dir.path(), {"demo.run"}, r.console);
    r.results = Results(dir);
    r.grid = std::filesystem::exists(dir.file("demo.grd"));
    return r;
}

std::vector<model::DeckEdit> RunFileSweep() {
    namespace Col = OPS_RunFileColumns;
    const std::vector<std::string> lines = readLines(fixture("demo.run"));
    const int grid = static_cast<int>(lineStarting(lines, "COMPUTEGRD")) + 1;
    struct Numbers {
        int line;
        std::span<const OPS_DeckField> layout;
        std::vector<std::pair<OPS_DeckField, model::Range>> fields;
    };
    const Numbers numbers[] = {
        {2, Col::NameLine, {{Col::Name::NumDescriptionLines, model::kCount}}},
        {static_cast<int>(lineStarting(lines, "COMPUTEPOI")) + 1,
         Col::PointsLine,
         {{Col::Points::NumAlternativePoints, model::kCount}}},
        {grid + 1,
         Col::GridAreaLine,
         {{Col::Grid::MinimumX, model::kPlaneFeet},
          {Col::Grid::MinimumY, model::kPlaneFeet},
          {Col::Grid::MaximumX, model::kPlaneFeet},
          {Col::Grid::MaximumY, model::kPlaneFeet}}},
        {grid + 2,
         Col::GridSpacingLine,
         {{Col::Grid::SpacingX, model::kPlaneFeet},
          {Col::Grid::SpacingY, model::kPlaneFeet},
          {Col::Grid::Declination, model::kDeclinationDegrees}}},
        {static_cast<int>(lineStarting(lines, "MAP")) + 1,
         Col::MapLine,
         {{Col::Map::NumMapFiles, model::kCount}}},
    };
    model::DeckSweepDeclaration d;
    d.firstLine = d.lastLine = 0;
    for (const Numbers &n : numbers) {
        d.moreLines.push_back({n.line, n.line});
        const auto leftBlank = [&](int column) {
            for (const OPS_DeckField &f : n.layout)
                if (column >= f.First && column <= f.Last())
                    return false;
            return column >= 1;
        };
        for (const auto &[field, range] : n.fields) {
            model::DeckNumberRange r{"", n.line, 1, range, n.line, field.First, field.Last()};
            r.withinColumns = true;
            r.beforeField = leftBlank(field.First - 1);
            r.pastField = leftBlank(field.Last() + 1);
            d.ranges.push_back(r);
        }
    }
    return model::DeckSweep(readText(fixture("demo.run")), d);
}

class TessamRunFileSweep : public ::testing::TestWithParam<model::DeckEdit> {};

TEST_P(TessamRunFileSweep, RefusesNamingTheLineOrGivesTheUndamagedResult) {
    const model::DeckEdit &e = GetParam();
    ASSERT_EQ(Undamaged().status, 0) << Undamaged().console;
    const SweepRun r = RunRunFile(e.deck);
    model::DeckEditOutcome o;
    o.refused = r.status == 1 && !r.grid && r.console.find("ERROR FROM TESSAM") != std::string::npos;
    o.namesTheLine = model::DeckEditNamed(e, r.console, "Problem detected at line number >");
    o.namesTheFile = model::DeckEditNamesFile(ErrorBlock(r.console), "demo.run");
    o.same = r.status == 0 && r.results == Undamaged().results;
    o.completed = r.status == 0 && r.grid && r.results.find("TESSAM Completed.") != std::string::npos;
    EXPECT_TRUE(model::DeckEditAccepted(e.kind, o)) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Demo, TessamRunFileSweep, ::testing::ValuesIn(RunFileSweep()),
                         [](const auto &param) { return model::DeckEditIdentifier(param.param.name); });

} // namespace
