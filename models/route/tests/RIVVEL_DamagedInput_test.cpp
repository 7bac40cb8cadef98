// The example input deck with one damaging edit each, run by the installed program: an input error
// names its line in the log and fails the run; values that are legal but extreme run to completion
// (under the sanitizers: without overflow).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

#include "RIV_InputDeck.h"
#include "RIV_Io.h"
#include "RIV_NoiseData.h"
#include "RouteTestSupport.h"

#include <ModelCommon_DeckSweep.h>

namespace rivvel {
namespace {

const std::string Example = std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx";

struct Edit {
    const char *name;
    const char *from; // the first occurrence is replaced
    const char *to;
    const char *message; // a line of the log; empty for a deck that must complete
};

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

int Occurrences(const std::string &text, const std::string &part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Runs the example deck after the edit in a fresh folder; the log's text comes back in `log`.
test::ProgramResult RunEdited(const Edit &e, std::string &log, std::string &dir) {
    std::string deck = test::ReadFile(Example);
    const std::size_t at = deck.find(e.from);
    EXPECT_NE(at, std::string::npos) << e.from;
    if (at != std::string::npos)
        deck.replace(at, std::string(e.from).size(), e.to);
    dir = test::ScratchDir(std::string("damaged-") + e.name);
    test::WriteFile(dir + "/example.inx", deck);
    test::ProgramResult r = test::RunProgram(dir, {"example.inx"});
    log =
        std::filesystem::exists(dir + "/example.txt") ? test::ReadFile(dir + "/example.txt") : std::string();
    return r;
}

const Edit kInputErrors[] = {
    // A negative count must not turn into a huge unsigned size.
    {"NegativeMissionCount", "Number of Missions = 1", "Number of Missions = -32769",
     "Input format problem detected in MOA OPS."},
    {"GridLargerThanTheLimit", "Num X Grid Points = 61", "Num X Grid Points = 61000000",
     "The grid may have at most 25000000 points; the deck asks for"},
    // A duplicated line puts every later field one line off.
    {"DuplicatedGridLine", "Num Y Grid Points = 61\n", "Num Y Grid Points = 61\nNum Y Grid Points = 61\n",
     "The line should begin with \"Temperature\"."},
    {"YesNoFieldWithOtherText", "Calculate Specific Points = YES", "Calculate Specific Points = MAYBE",
     "\"Calculate Specific Points\" must be YES or NO."},
    {"NumberFieldNotANumber", "Temperature (F)             = 59", "Temperature (F)             = warm",
     "Input format problem detected in CASE Section."},
    {"CountLineOutOfPlace", "Number of MTRs = 1", "Name = IR-101",
     "Input format problem detected in TRACK SPECIFICATION."},
    {"RouteWiderThanTheLimit", "  20000  34000   5000   4000", "  20000  34000   500000000   4000",
     "A route width may be at most 100000 ft."},
    // Once reported at latitude -Infinity with a level of *****, and completed.
    {"SpecificPointBeyondTheEarth", "\"Ranch\"       12000", "\"Ranch\"       1E308",
     "The X (ft) in the deck example.inx is 1e+308; it must lie within -65739829 to 65739829."},
    {"SpecificPointBelowTheEarth", "\"Ranch\"       12000  14000", "\"Ranch\"       12000  -1E9",
     "The Y (ft) in the deck example.inx is -1000000000; it must lie within -65739829 to 65739829."},
    {"CeilingAtTheIntLimit", "Ceiling (ft AGL) = 18000", "Ceiling (ft AGL) = 2147483647",
     "The ceiling (ft) in the deck example.inx is 2147483647; it must lie within -100000 to 100000."},
    {"HeightPairAtTheIntLimit", "       500      2000           60",
     "       500      2147483647           60",
     "The maximum height (ft) in the deck example.inx is 2147483647; it must lie within -100000 to 100000."},
    {"TrackPointBeyondTheEarth", "  20000  34000   5000   4000", "  2000000000  34000   5000   4000",
     "The track point X (ft) in the deck example.inx is 2000000000; it must lie within"},
    {"AvoidanceAreaNegativeRadius", "  \"School\"  14000  14000    3000",
     "  \"School\"  14000  14000   -3000",
     "The radius (ft) in the deck example.inx is -3000; it must lie within 0 to 65739829."},
    {"HumidityAboveAHundred", "Relative Humidity (%)       = 70", "Relative Humidity (%)       = 9999",
     "The Relative Humidity (%) in the deck example.inx is 9999; it must lie within 0 to 100."},
    {"NegativeNightOperations", "\"Route Run\"  240       24     12", "\"Route Run\"  240       24     -12",
     "The night operations in the deck example.inx is -12; it must lie within 0 to 9999999."},
    // Unchecked, these are read from the lines after them, the sets' missions lost, and the run completes.
    {"OperationSetWithoutItsMissionCount", "  \"IR-101\"          100\n\nNumber of Missions = 1\n",
     "  \"IR-101\"          100\n\n", "Input format problem detected in TRACK OPS."},
    {"MissionWithoutItsHeightPairCount", "Number of Height Pairs = 2\n\n", "",
     "Input format problem detected in MISSION."},
    // Unchecked, these read as none: the route loses its points, the set its levels, the area its boundary.
    {"NegativeTrackPointCount", "Number of Points = 5", "Number of Points = -1",
     "The Number of Points in the deck example.inx is -1; it must lie within 0 to 2147483647."},
    {"NegativeBoundaryPointCount", "Number of Boundary Points = 4", "Number of Boundary Points = -1",
     "The Number of Boundary Points in the deck example.inx is -1; it must lie within 0 to 2147483647."},
    {"NegativeMtrSetCount", "Number of MTR Operation Sets = 1", "Number of MTR Operation Sets = -1",
     "Input format problem detected in TRACK OPS."},
    {"WithoutItsMtrOperationSetsTitle", "MTR OPERATION SETS\n", "",
     "The deck holds no \"MTR OPERATION SETS\" section title line."},
    {"WithoutItsAvoidanceAreasTitle", "AVOIDANCE AREAS\n", "",
     "The deck holds no \"AVOIDANCE AREAS\" section title line."},
    // Unchecked, this reads without a word and the last record is lost: FARM EAST gone, the route's
    // last segment gone, the operating area a triangle.
    {"SpecificPointCountOneShort", "Number of Specific Calculation Points = 3",
     "Number of Specific Calculation Points = 2",
     "The line reads as one more record than the \"Number of Specific Calculation Points\" line above says."},
    {"TrackPointCountOneShort", "Number of Points = 5", "Number of Points = 4",
     "The line reads as one more record than the \"Number of Points\" line above says."},
    {"BoundaryPointCountOneShort", "Number of Boundary Points = 4", "Number of Boundary Points = 3",
     "The line reads as one more record than the \"Number of Boundary Points\" line above says."},
    {"NoMissionsBeforeTwoMissions", "Number of Missions = 2", "Number of Missions = 0",
     "The line reads as one more record than the \"Number of Missions\" line above says."},
    // A mission beyond the count reads the next section's lines as its own.
    {"MissionCountOneOver", "Number of Missions = 2", "Number of Missions = 3",
     "The line should begin with \"Flight Noise Profile ID\"."},
    // Cut to their columns, the power setting is 8 and the floor 50 ft.
    {"PowerSettingPastItsField", "Engine Power Setting     = 85", "Engine Power Setting     = 00000000085",
     "The value of \"Engine Power Setting\" runs past its columns 28 to 37."},
    {"FloorPastItsField", "Floor (ft AGL)   = 500", "Floor (ft AGL)   = 0000000000500",
     "The value of \"Floor\" runs past its columns 20 to 31."},
    // Unchecked, this is 0 minutes.
    {"LocationMinutesLeftEmpty", "\nCASE\n",
     "\nLOCATION\n 35 10  0.0000 N    116    0.0000 W\n 35 20  0.0000 N    116 20  0.0000 W\n\nCASE\n",
     "Input format problem detected in LOCATION."},
    {"AirspeedBeyondAnyAircraft", "Airspeed (knots)         = 450", "Airspeed (knots)         = 1e308",
     "The airspeed (knots) in the deck example.inx is 1e+308; it must lie within 1 to 9999999."},
    // Blanks holding a tab, or nothing at all after "=", are no value: unchecked, 0 (the area at
    // 0 E, a standoff of 0 ft, 0 F) or as a text of blanks (a grid of the metric "     ", a report
    // without its aircraft).
    {"LongitudeOfTabs", "Reference Point Longitude (deg east) = -116.5",
     "Reference Point Longitude (deg east) =\t\t", "The value of \"Reference Point Longitude\" is empty."},
    {"StandoffOfABlankAndATab", "Standoff Distance (ft)   = 3000", "Standoff Distance (ft)   = \t ",
     "The value of \"Standoff Distance\" is empty."},
    {"TemperatureOfBlanksAndATab", "Temperature (F)             = 59", "Temperature (F)             =  \t",
     "The value of \"Temperature\" is empty."},
    {"TemperatureAfterATab", "Temperature (F)             = 59", "Temperature (F)             = \t59",
     "The value of \"Temperature\" holds a tab; the deck's values stand in fixed columns."},
    {"NoiseMetricEmpty", "Noise Metric = LDNMR", "Noise Metric =", "The value of \"Noise Metric\" is empty."},
    {"AircraftNameEmpty", "Aircraft Name            = FX-16",
     "Aircraft Name            =", "The value of \"Aircraft Name\" is empty."},
    {"EngineNameOfATab", "Engine Name              = RT-220 TURBOFAN", "Engine Name              =\t",
     "The value of \"Engine Name\" is empty."},
    {"MoaNameEmpty", "Name = Alpha MOA", "Name = ", "The value of \"Name\" is empty."},
    {"RouteNameOfATab", "Name = IR-101", "Name =\t", "The value of \"Name\" is empty."},
};

class RivvelInputError : public ::testing::TestWithParam<Edit> {};

TEST_P(RivvelInputError, IsReportedWithItsLineAndFailsTheRun) {
    const Edit &e = GetParam();
    std::string log, dir;
    const test::ProgramResult r = RunEdited(e, log, dir);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(log, e.message)) << log;
    EXPECT_TRUE(Contains(log, "Problem detected at line number")) << log;
    // The deck is named once: in the refusal's own text where it names it, else after the locator.
    EXPECT_EQ(Occurrences(log, "example.inx"), 1) << log;
    EXPECT_FALSE(Contains(log, "Total Running Time")) << log;
    EXPECT_FALSE(std::filesystem::exists(dir + "/example.grd"));
}

INSTANTIATE_TEST_SUITE_P(Deck, RivvelInputError, ::testing::ValuesIn(kInputErrors),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(RivvelNoiseData, ALevelBeyondAnyNoiseIsRefusedWithItsProfileAndLine) {
    // Once a level of 1E30 dB in a noise curve, and a completed run. The noise data are read
    // before the log is opened, so the message goes to the console.
    const Edit e{"NoiseLevelBeyondAnyNoise", "    800    102.2", "    800    1.E30", ""};
    std::string log, dir;
    const test::ProgramResult r = RunEdited(e, log, dir);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "The noise level (dB) of profile FRV10A101 is 1e+30; it must lie within "
                                   "-1000 to 1000."))
        << r.output;
    EXPECT_TRUE(Contains(r.output, "Problem detected at line number >  243")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/example.grd"));
}

// Noise-data rows an unchecked reader takes: -990.0 cut to its 5 columns as 990.0 dB, the flight
// preprocessor's 9999.0 of a level without data as 999.0 dB, and a row at no distance.
const Edit kNoiseDataErrors[] = {
    {"LevelReachingBeforeItsField", "    800    102.2", "    800   -990.0",
     "The noise level (dB) of profile FRV10A101 runs past its columns 12 to 16."},
    {"LevelWithoutData", "    800    102.2   95.6", "    800    102.2 9999.0",
     "The noise level (dB) of profile FRV10A101 runs past its columns 19 to 23."},
    {"RowAtNoDistance", "    800    102.2", "      0    102.2",
     "The distance (ft) of profile FRV10A101 is 0; it must lie within 1 to 65739829."},
    // Unchecked, this is 0 dB.
    {"LevelLeftEmpty", "    800    102.2", "    800         ",
     "The noise level (dB) of profile FRV10A101 in columns 12 to 16 is empty."},
    // The PNLT columns no run reads, once taken whatever they held: the same row is refused whatever
    // the metric.
    {"UnreadLevelBeyondAnyNoise", "   82.9      0.0", "   82.9    1.E30",
     "The PNLT level (dB) of profile FRV10A101 is 1e+30; it must lie within -1000 to 1000."},
    {"UnreadLevelReachingBeforeItsField", "   82.9      0.0    0.0", "   82.9      0.0 -990.0",
     "The PNLT level (dB) of profile FRV10A101 runs past its columns 67 to 71."},
    {"UnreadLevelLeftEmpty", "   82.9      0.0    0.0", "   82.9      0.0       ",
     "The PNLT level (dB) of profile FRV10A101 in columns 67 to 71 is empty."},
};

class RivvelNoiseDataError : public ::testing::TestWithParam<Edit> {};

TEST_P(RivvelNoiseDataError, IsRefusedWithItsProfileAndLine) {
    std::string log, dir;
    const test::ProgramResult r = RunEdited(GetParam(), log, dir);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, GetParam().message)) << r.output;
    EXPECT_TRUE(Contains(r.output, "Problem detected at line number >  243")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/example.grd"));
}

INSTANTIATE_TEST_SUITE_P(Deck, RivvelNoiseDataError, ::testing::ValuesIn(kNoiseDataErrors),
                         [](const auto &param) { return std::string(param.param.name); });

const Edit kExtremeValues[] = {
    // The 50-ft rounding of the acoustic altitude and the bins above the floor.
    {"CeilingAtTheHeightLimit", "Ceiling (ft AGL) = 18000", "Ceiling (ft AGL) = 100000", ""},
    {"HeightPairAtTheHeightLimit", "       500      2000           60", "       500      100000           60",
     ""},
    // A place far outside the grid, at the far side of the earth: the event window of the area model.
    {"SpecificPointFarAway", "\"Ranch\"       12000", "\"Ranch\"       65739829", ""},
    {"TrackPointFarAway", "  20000  34000   5000   4000", "  65000000  34000   5000   4000", ""},
    // A cutoff far below any noise: every event counts, out to half-widths of millions of miles.
    {"CutoffFarBelowAnyNoise", "Noise Calculation Cutoff (dB) = 65", "Noise Calculation Cutoff (dB) = -300",
     ""},
    // The corners of the empty-minutes case above, whole.
    {"LocationCorners", "\n\n\n\nFLIGHTNOISE",
     "\nLOCATION\n 35 10  0.0000 N    116 40  0.0000 W\n 35 20  0.0000 N    116 20  0.0000 "
     "W\n\n\nFLIGHTNOISE",
     ""},
    {"CutoffAtTheLowestDouble", "Noise Calculation Cutoff (dB) = 65",
     "Noise Calculation Cutoff (dB) = -1e308", ""},
};

// Labelled values left empty, each once run as 0 (the standoff distance at 0 ft, the temperature at
// 0 F, the power setting as "Power = 0.0"), refused naming their line as an empty "Average Flying
// Days per Month" was.
const struct EmptyValue {
    const char *name, *from, *to;
    int line;
} kEmptyValues[] = {
    {"StandoffDistance", "Standoff Distance (ft)   = 3000", "Standoff Distance (ft)   =", 133},
    {"Temperature", "Temperature (F)             = 59", "Temperature (F)             =", 32},
    {"EnginePowerSetting", "Engine Power Setting     = 85", "Engine Power Setting     =", 130},
    {"FlyingDays", "Average Flying Days per Month = 22", "Average Flying Days per Month =", 36},
    {"MoaCount", "Number of MOAs = 1", "Number of MOAs =", 74},
    {"Floor", "Floor (ft AGL)   = 500", "Floor (ft AGL)   =    ", 79},
};

class RivvelEmptyValue : public ::testing::TestWithParam<EmptyValue> {};

TEST_P(RivvelEmptyValue, IsRefusedNamingItsLine) {
    const EmptyValue &v = GetParam();
    std::string log, dir;
    const test::ProgramResult r = RunEdited({v.name, v.from, v.to, ""}, log, dir);
    EXPECT_NE(r.status, 0) << r.output;
    const std::string named = std::string(v.from).substr(0, std::string(v.from).find_first_of("(="));
    EXPECT_TRUE(
        Contains(log, "The value of \"" + named.substr(0, named.find_last_not_of(' ') + 1) + "\" is empty."))
        << log;
    char locator[64];
    std::snprintf(locator, sizeof locator, "Problem detected at line number >%5d", v.line);
    EXPECT_TRUE(Contains(log, locator)) << log;
    EXPECT_FALSE(Contains(log, "Total Running Time")) << log;
    EXPECT_FALSE(std::filesystem::exists(dir + "/example.grd"));
}

INSTANTIATE_TEST_SUITE_P(Deck, RivvelEmptyValue, ::testing::ValuesIn(kEmptyValues),
                         [](const auto &param) { return std::string(param.param.name); });

class RivvelExtremeValue : public ::testing::TestWithParam<Edit> {};

// The processor time the ended child processes of this test program have used, in seconds: unlike
// the time on the clock, it does not grow when other tests load the machine.
double ChildProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST_P(RivvelExtremeValue, RunsToCompletionWithinASecond) {
    std::string log, dir;
    const double before = ChildProcessorSeconds();
    const test::ProgramResult r = RunEdited(GetParam(), log, dir);
    const double took = ChildProcessorSeconds() - before;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(log, "Total Running Time")) << log;
    EXPECT_LT(took, 1.0) << "processor seconds for the example deck under the sanitizers";
}

INSTANTIATE_TEST_SUITE_P(Deck, RivvelExtremeValue, ::testing::ValuesIn(kExtremeValues),
                         [](const auto &param) { return std::string(param.param.name); });

// The sweep over the example deck from the reader's own declarations: each section title deleted,
// each count set to -1 and one off its records, each number of the airspace part and of the noise
// data's first power setting set to nan, 1e308 and -1, each declared one left empty, each noise
// data field run past its columns and each count line deleted.
struct SweepRun {
    test::ProgramResult result;
    std::string log, grid;
};

SweepRun RunDeck(const std::string &name, const std::string &deck) {
    SweepRun r;
    const std::string dir = test::ScratchDir("sweep-" + name);
    test::WriteFile(dir + "/example.inx", deck);
    r.result = test::RunProgram(dir, {"example.inx"});
    if (std::filesystem::exists(dir + "/example.txt"))
        r.log = test::ReadFile(dir + "/example.txt");
    if (std::filesystem::exists(dir + "/example.grd"))
        r.grid = test::ReadFile(dir + "/example.grd");
    return r;
}

// The results of a run without the clock's lines: the grid, and the log from its results on.
std::string Results(const SweepRun &r) {
    std::string kept;
    for (const std::string *text : {&r.grid, &r.log}) {
        const std::size_t from = text == &r.log ? std::min(text->find("RESULTS"), text->size()) : 0;
        std::size_t at = from;
        while (at < text->size()) {
            std::size_t end = std::min(text->find('\n', at), text->size());
            const std::string line = text->substr(at, end - at);
            if (!Contains(line, "{DATE") && !Contains(line, "{TIME") && !Contains(line, "Date:") &&
                !Contains(line, "Time:"))
                kept += line + "\n";
            at = end + 1;
        }
    }
    return kept;
}

int FirstLineHolding(const std::string &text, const std::string &part) {
    int number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        if (Contains(text.substr(at, end - at), part))
            return number;
        at = end + 1;
    }
    return 0;
}

// The record lines a count line announces: the first line from `from` on holding `label` gives the
// count, and the records are that many lines after it, passing over blank and remark ("#") lines.
std::pair<int, int> RecordLines(const std::string &text, const std::string &label, int from) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::size_t k = static_cast<std::size_t>(from - 1);
    while (k < lines.size() && !Contains(lines[k], label))
        ++k;
    if (k >= lines.size())
        return {0, 0};
    int n = std::stoi(lines[k].substr(lines[k].find('=') + 1));
    int first = 0, last = 0;
    for (++k; k < lines.size() && n > 0; ++k) {
        const std::size_t text0 = lines[k].find_first_not_of(' ');
        if (text0 == std::string::npos || lines[k][text0] == '#')
            continue;
        if (first == 0)
            first = static_cast<int>(k) + 1;
        last = static_cast<int>(k) + 1;
        --n;
    }
    return {first, last};
}

std::vector<model::DeckEdit> ExampleSweep() {
    model::DeckSweepDeclaration d;
    d.titles = SectionTitles();
    for (const CountDeclaration &c : CountLines)
        d.countLabels.push_back(c.label);
    for (const LabelledRange &r : LabelledRanges)
        d.ranges.push_back({r.label, 0, 1, r.range});
    const std::string deck = test::ReadFile(Example);
    // The numbers of the tables' records, on the records of this deck: where a table repeats (a
    // mission's height pairs, an operation set's lines), each of its places in the deck. The
    // example has no LOCATION and no AREA SPECIFICATION section, so their records are not swept.
    const int moaSets = FirstLineHolding(deck, "MOA OPERATION SETS");
    const int mtrSets = FirstLineHolding(deck, "MTR OPERATION SETS");
    const int secondMission = FirstLineHolding(deck, "Name = Route Run");
    const struct {
        TableRecord record;
        std::pair<int, int> lines;
    } tables[] = {
        {TableRecord::SpecificPoint, RecordLines(deck, "Number of Specific Calculation Points", 1)},
        {TableRecord::AvoidanceArea, RecordLines(deck, "Number of Avoidance Areas", 1)},
        {TableRecord::BoundaryPoint, RecordLines(deck, "Number of Boundary Points", 1)},
        {TableRecord::TrackPoint, RecordLines(deck, "Number of Points", 1)},
        {TableRecord::HeightPair, RecordLines(deck, "Number of Height Pairs", 1)},
        {TableRecord::HeightPair, RecordLines(deck, "Number of Height Pairs", secondMission)},
        {TableRecord::SetAirspace, RecordLines(deck, "Number of MOAs", moaSets)},
        {TableRecord::SetAirspace, RecordLines(deck, "Number of MTRs", mtrSets)},
        {TableRecord::SetMission, RecordLines(deck, "Number of Missions", moaSets)},
        {TableRecord::SetMission, RecordLines(deck, "Number of Missions", mtrSets)},
    };
    for (const auto &t : tables) {
        EXPECT_GT(t.lines.first, 0) << static_cast<int>(t.record);
        for (const RecordRange &r : RecordRanges)
            if (r.record == t.record)
                d.ranges.push_back({"", t.lines.first, r.number, r.range, t.lines.second});
    }
    // From the CASE section (the header's lines are free text) through the noise data's first
    // power setting (its heading, count, profile line and 25 rows), which every other one repeats.
    d.firstLine = FirstLineHolding(deck, "CASE");
    d.cuts = d.tabs = true;
    d.comment = "* a remark between two sections";
    const int noise = FirstLineHolding(deck, "FLIGHTNOISE");
    const int profile = noise + NoiseHeaderLines + 1 + NoiseLinesBeforeProfile + 1;
    const int rows = profile + NoiseLinesBeforeRows + 1;
    d.lastLine = rows + NoiseRows - 1;
    // Each field of the noise data stands before a blank column: a digit written there runs its
    // value past the field.
    const auto declare = [&](int from, int to, const NoiseDataField &f) {
        model::DeckNumberRange r{"", from, 1, f.range, to, f.c1, f.c2};
        r.pastField = true;
        d.ranges.push_back(r);
    };
    model::DeckNumberRange settings{"",
                                    noise + NoiseHeaderLines + 1,
                                    1,
                                    NoisePowerSettingCount.range,
                                    0,
                                    NoisePowerSettingCount.c1,
                                    NoisePowerSettingCount.c2};
    settings.count = settings.pastField = true;
    d.ranges.push_back(settings);
    declare(profile, profile, NoisePowerSetting);
    declare(rows, d.lastLine, NoiseRowDistance);
    for (const NoiseDataField &f : NoiseRowLevels)
        declare(rows, d.lastLine, f);
    for (const NoiseDataField &f : NoiseRowUnreadLevels)
        declare(rows, d.lastLine, f);
    // One in two of the catalogues' edits, by seed: the deck's many noise rows repeat one layout.
    model::SampleDeckSweep(d);
    return model::DeckSweep(deck, d);
}

const SweepRun &Undamaged() {
    static const SweepRun run = RunDeck("undamaged", test::ReadFile(Example));
    return run;
}

class RivvelDeckSweep : public ::testing::TestWithParam<model::DeckEdit> {};

TEST_P(RivvelDeckSweep, RefusesNamingTheLineOrGivesTheUndamagedResult) {
    const model::DeckEdit &e = GetParam();
    ASSERT_EQ(Undamaged().result.status, 0) << Undamaged().result.output;
    const SweepRun r = RunDeck(model::DeckEditIdentifier(e.name), e.deck);
    model::DeckEditOutcome o;
    // The noise data are read before the log is opened: their reports go to the console.
    const std::string report = r.log + r.result.output;
    o.refused = r.result.status != 0 && r.grid.empty() && !report.empty();
    o.namesTheLine = model::DeckEditNamed(e, report, "Problem detected at line number >");
    o.namesTheFile = model::DeckEditNamesFile(report, "example.inx");
    o.same = r.result.status == 0 && Results(r) == Results(Undamaged());
    o.completed = r.result.status == 0 && Contains(r.log, "Total Running Time") && !r.grid.empty();
    EXPECT_TRUE(model::DeckEditAccepted(e.kind, o)) << r.log;
}

INSTANTIATE_TEST_SUITE_P(Example, RivvelDeckSweep, ::testing::ValuesIn(ExampleSweep()),
                         [](const auto &param) { return model::DeckEditIdentifier(param.param.name); });

} // namespace
} // namespace rivvel
