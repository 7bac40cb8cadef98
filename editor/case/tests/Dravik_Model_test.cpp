// The editor's constants: every limit, the suite's folders and program files as the running
// program's place in a suite tree gives them, development mode, and the composite names.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Checks the model's constants, the paths it derives from the running program's place, and the
// composite names. The limits are a table of getters and expected values that one test walks. The
// paths depend on which program is running, so they are read from a separate probe program, whose
// output lines are indexed by ProbeLine. The SuiteTree fixture gives that probe a temporary tree
// to be placed in, while one further test points it at the built suite.
struct LimitRow {
    // Printed when the row fails; without it a mismatch would show two numbers and not say which
    // limit they belong to.
    const char *Name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. Most of them cast to double, so that integer and floating-point getters fit the
    // same row type.
    double (*Get)();
    // Compared exactly, so a bound that comes from feet is written as its full product with
    // 0.3048. For example 100,000 ft gives 30480, 999 ft gives 304.4952 and 5,000 ft gives 1524.
    // When a limit changes, its row here must change with it.
    double Expected;
};

// The values as documented for users: lengths in metres (feet-based bounds as exact metres),
// speeds in knots, durations in seconds, angles in degrees.
const LimitRow Limits[] = {
    {"DefaultMapContextRadius", [] { return double(Dravik_GetDefaultMapContextRadius()); }, 8000},
    {"TessamMaxIdNameLength", [] { return double(Dravik_GetTessamMaxIdNameLength()); }, 10},
    {"BrisanMaxTargetIdNameLength", [] { return double(Dravik_GetBrisanMaxTargetIdNameLength()); }, 8},
    {"MaxLongNameLength", [] { return double(Dravik_GetMaxLongNameLength()); }, 80},
    {"TessamMaxBannerNameLength", [] { return double(Dravik_GetTessamMaxBannerNameLength()); }, 60},
    {"MaxScenarioFileIdNameLength", [] { return double(Dravik_GetMaxScenarioFileIdNameLength()); }, 40},
    {"TessamMaxNumPointsOfInterest", [] { return double(Dravik_GetTessamMaxNumPointsOfInterest()); }, 100},
    {"TessamMaxNumNavAids", [] { return double(Dravik_GetTessamMaxNumNavAids()); }, 100},
    {"TessamMaxNumRunways", [] { return double(Dravik_GetTessamMaxNumRunways()); }, 50},
    {"TessamMaxNumVTOLPads", [] { return double(Dravik_GetTessamMaxNumVTOLPads()); }, 50},
    {"TessamMaxNumStaticPads", [] { return double(Dravik_GetTessamMaxNumStaticPads()); }, 150},
    {"TessamMaxNumFlightTracks", [] { return double(Dravik_GetTessamMaxNumFlightTracks()); }, 400},
    {"TessamMaxNumFlightAircraft", [] { return double(Dravik_GetTessamMaxNumFlightAircraft()); }, 200},
    {"OrvatKaldoMaxNumAircraft", [] { return double(Dravik_GetOrvatKaldoMaxNumAircraft()); }, 200},
    {"TessamMaxNumFlightProfiles", [] { return double(Dravik_GetTessamMaxNumFlightProfiles()); }, 2000},
    {"OrvatKaldoMaxNumRotaryWingProfiles",
     [] { return double(Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles()); }, 2000},
    {"OrvatMaxNumFixedWingProfiles", [] { return double(Dravik_GetOrvatMaxNumFixedWingProfiles()); }, 2000},
    {"TessamMaxNumStaticAircraft", [] { return double(Dravik_GetTessamMaxNumStaticAircraft()); }, 200},
    {"TessamMaxNumStaticProfiles", [] { return double(Dravik_GetTessamMaxNumStaticProfiles()); }, 500},
    {"TessamLimit_MaxNumFlightTrackSegments",
     [] { return double(Dravik_GetTessamLimit_MaxNumFlightTrackSegments()); }, 99},
    {"TessamLimit_MaxNumFlightTrackPoints",
     [] { return double(Dravik_GetTessamLimit_MaxNumFlightTrackPoints()); }, 100},
    {"TessamLimit_MaxNumFlightProfileSegments",
     [] { return double(Dravik_GetTessamLimit_MaxNumFlightProfileSegments()); }, 30},
    {"TessamLimit_MaxNumStaticProfileSegments",
     [] { return double(Dravik_GetTessamLimit_MaxNumStaticProfileSegments()); }, 20},
    {"KaldoLimit_MaxNumGridPointsInXAndYDirections",
     [] { return double(Dravik_GetKaldoLimit_MaxNumGridPointsInXAndYDirections()); }, 499},
    {"OrvatLimit_MaxNumGridPointsInXAndYDirections",
     [] { return double(Dravik_GetOrvatLimit_MaxNumGridPointsInXAndYDirections()); }, 499},
    {"MinRivvelMilitaryTrainingRouteTurnRadius",
     [] { return double(Dravik_GetMinRivvelMilitaryTrainingRouteTurnRadius()); }, 0},
    {"MaxRivvelMilitaryTrainingRouteTurnRadius",
     [] { return double(Dravik_GetMaxRivvelMilitaryTrainingRouteTurnRadius()); }, 30480},
    {"MinRivvelMilitaryTrainingRouteWidth",
     [] { return double(Dravik_GetMinRivvelMilitaryTrainingRouteWidth()); }, 0},
    {"MaxRivvelMilitaryTrainingRouteWidth",
     [] { return double(Dravik_GetMaxRivvelMilitaryTrainingRouteWidth()); }, 30480},
    {"MinRivvelAirspeed", [] { return double(Dravik_GetMinRivvelAirspeed()); }, 1},
    {"MaxRivvelAirspeed", [] { return double(Dravik_GetMaxRivvelAirspeed()); }, 9999999},
    {"MinRivvelStandoffDistance", [] { return double(Dravik_GetMinRivvelStandoffDistance()); }, 0},
    {"MaxRivvelStandoffDistance", [] { return double(Dravik_GetMaxRivvelStandoffDistance()); }, 9999999},
    {"MinRivvelAirTime", [] { return double(Dravik_GetMinRivvelAirTime()); }, 1},
    {"MaxRivvelAirTime", [] { return double(Dravik_GetMaxRivvelAirTime()); }, 6e10},
    {"MaxAGLHeightOfInterestingFlightProfilePoint",
     [] { return double(Dravik_GetMaxAGLHeightOfInterestingFlightProfilePoint()); }, 1524},
    {"MinHeading", [] { return double(Dravik_GetMinHeading()); }, -360},
    {"MaxHeading", [] { return double(Dravik_GetMaxHeading()); }, 360},
    {"MinArcAngle", [] { return double(Dravik_GetMinArcAngle()); }, 1},
    {"MaxArcAngle", [] { return double(Dravik_GetMaxArcAngle()); }, 360},
    {"MinArcRadius", [] { return double(Dravik_GetMinArcRadius()); }, 30.48},
    {"MaxArcRadius", [] { return double(Dravik_GetMaxArcRadius()); }, 152400},
    {"MinAvoidanceAreaRadius", [] { return double(Dravik_GetMinAvoidanceAreaRadius()); }, 0.3048},
    {"MaxAvoidanceAreaRadius", [] { return double(Dravik_GetMaxAvoidanceAreaRadius()); }, 3048000},
    {"MinHeightOrAltitude", [] { return double(Dravik_GetMinHeightOrAltitude()); }, -30480},
    {"MaxHeightOrAltitude", [] { return double(Dravik_GetMaxHeightOrAltitude()); }, 30480},
    {"MinRunwayWidth", [] { return double(Dravik_GetMinRunwayWidth()); }, 0.3048},
    {"MaxRunwayWidth", [] { return double(Dravik_GetMaxRunwayWidth()); }, 304.4952},
    {"MinDisplacement", [] { return double(Dravik_GetMinDisplacement()); }, -15240},
    {"MaxDisplacement", [] { return double(Dravik_GetMaxDisplacement()); }, 15240},
    {"MinTrackSegmentDistance", [] { return double(Dravik_GetMinTrackSegmentDistance()); }, 0.3048},
    {"MaxTrackSegmentDistance", [] { return double(Dravik_GetMaxTrackSegmentDistance()); }, 3048000},
    {"MinTrackSegmentAngle", [] { return double(Dravik_GetMinTrackSegmentAngle()); }, -3600},
    {"MaxTrackSegmentAngle", [] { return double(Dravik_GetMaxTrackSegmentAngle()); }, 3600},
    {"MinTrackDistance", [] { return double(Dravik_GetMinTrackDistance()); }, 0},
    {"MaxTrackDistance", [] { return double(Dravik_GetMaxTrackDistance()); }, 3048000},
    {"MinFlightProfileRunupDuration", [] { return double(Dravik_GetMinFlightProfileRunupDuration()); }, 0},
    {"MaxFlightProfileRunupDuration", [] { return double(Dravik_GetMaxFlightProfileRunupDuration()); }, 999},
    {"MinAirspeed", [] { return double(Dravik_GetMinAirspeed()); }, 0},
    {"MaxAirspeed", [] { return double(Dravik_GetMaxAirspeed()); }, 999},
    {"MinYawAngle", [] { return double(Dravik_GetMinYawAngle()); }, -180},
    {"MaxYawAngle", [] { return double(Dravik_GetMaxYawAngle()); }, 180},
    {"MinAngleOfAttack", [] { return double(Dravik_GetMinAngleOfAttack()); }, -180},
    {"MaxAngleOfAttack", [] { return double(Dravik_GetMaxAngleOfAttack()); }, 180},
    {"MinRollAngle", [] { return double(Dravik_GetMinRollAngle()); }, -180},
    {"MaxRollAngle", [] { return double(Dravik_GetMaxRollAngle()); }, 180},
    {"MinNacelleAngle", [] { return double(Dravik_GetMinNacelleAngle()); }, 0},
    {"MaxNacelleAngle", [] { return double(Dravik_GetMaxNacelleAngle()); }, 95},
    {"MinThrustVectorAngle", [] { return double(Dravik_GetMinThrustVectorAngle()); }, -180},
    {"MaxThrustVectorAngle", [] { return double(Dravik_GetMaxThrustVectorAngle()); }, 180},
    {"MinOrvatPowerLevel", [] { return double(Dravik_GetMinOrvatPowerLevel()); }, 0.00001},
    {"MaxOrvatPowerLevel", [] { return double(Dravik_GetMaxOrvatPowerLevel()); }, 9999999},
    {"MinNoisefilePowerLevel", [] { return double(Dravik_GetMinNoisefilePowerLevel()); }, 0.00001},
    {"MaxNoisefilePowerLevel", [] { return double(Dravik_GetMaxNoisefilePowerLevel()); }, 999999},
    {"MinRunupTime", [] { return double(Dravik_GetMinRunupTime()); }, 0},
    {"MaxRunupTime", [] { return double(Dravik_GetMaxRunupTime()); }, 99999},
    {"MinNumEngines", [] { return double(Dravik_GetMinNumEngines()); }, 1},
    {"MaxNumEngines", [] { return double(Dravik_GetMaxNumEngines()); }, 99},
    {"MinNumOperations", [] { return double(Dravik_GetMinNumOperations()); }, 0},
    {"MaxNumOperations", [] { return double(Dravik_GetMaxNumOperations()); }, 9999999},
    {"MinAtmosphericTemperature", [] { return double(Dravik_GetMinAtmosphericTemperature()); }, -72},
    {"MaxAtmosphericTemperature", [] { return double(Dravik_GetMaxAtmosphericTemperature()); }, 100},
    {"MinAtmosphericHumidity", [] { return double(Dravik_GetMinAtmosphericHumidity()); }, 0},
    {"MaxAtmosphericHumidity", [] { return double(Dravik_GetMaxAtmosphericHumidity()); }, 100},
    {"MinAtmosphericPressure", [] { return double(Dravik_GetMinAtmosphericPressure()); }, 100},
    {"MaxAtmosphericPressure", [] { return double(Dravik_GetMaxAtmosphericPressure()); }, 1500},
    {"ReferencePointWarningDistance", [] { return double(Dravik_GetReferencePointWarningDistance()); },
     804672},
    {"MinGridCenterLocation", [] { return double(Dravik_GetMinGridCenterLocation()); }, -160934.4},
    {"MaxGridCenterLocation", [] { return double(Dravik_GetMaxGridCenterLocation()); }, 160934.4},
    {"MinGridSpacing", [] { return double(Dravik_GetMinGridSpacing()); }, 3.048},
    {"MaxGridSpacing", [] { return double(Dravik_GetMaxGridSpacing()); }, 15240},
    {"MinNumGridPoints", [] { return double(Dravik_GetMinNumGridPoints()); }, 3},
    {"MaxNumGridPoints", [] { return double(Dravik_GetMaxNumGridPoints()); }, 10000},
    {"MinGridExtent", [] { return double(Dravik_GetMinGridExtent()); }, 3.048},
    {"MaxGridExtent", [] { return double(Dravik_GetMaxGridExtent()); }, 160934.4},
    {"MinImpedance", [] { return double(Dravik_GetMinImpedance()); }, 1},
    {"MaxImpedance", [] { return double(Dravik_GetMaxImpedance()); }, 10000000},
    {"MinManualLabelDistance", [] { return double(Dravik_GetMinManualLabelDistance()); }, 0},
    {"MaxManualLabelDistance", [] { return double(Dravik_GetMaxManualLabelDistance()); }, 10000},
    {"DefaultManualLabelDistance", [] { return double(Dravik_GetDefaultManualLabelDistance()); }, 10},
    {"DefaultStructureNoiseReduction_WindowsOpen",
     [] { return double(Dravik_GetDefaultStructureNoiseReduction_WindowsOpen()); }, 15},
    {"DefaultStructureNoiseReduction_WindowsClosed",
     [] { return double(Dravik_GetDefaultStructureNoiseReduction_WindowsClosed()); }, 25},
    // An imported file's X or Y: what the models' decks hold, 65,739,829 ft exactly (no place lies
    // farther along the ground), and as metres of the international foot.
    {"MaxImportedPlaneCoordinateFeet", [] { return Dravik_MaxImportedPlaneCoordinateFeet; }, 65739829},
    {"MaxImportedPlaneCoordinateMeters", [] { return Dravik_MaxImportedPlaneCoordinateMeters; },
     20037499.8792},
};

// Copies the characters out so that EXPECT_EQ compares contents; two char pointers would be
// compared by address.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// What the probe prints when it runs as the given program file, one line per getter.
std::vector<std::string> RunProbe(const std::string &programPath) {
    std::vector<std::string> lines;
    // The path goes to the probe as its argument, and the probe's getters then answer for that
    // place instead of for the test program's own. Only the output is used here, so a run that
    // fails shows up as too few lines, which the callers check for.
    std::istringstream in(RunProgram(DRAVIK_FOLDER_PROBE, {programPath}).Output);
    // An empty line inside the output still becomes an entry, so later lines keep their positions,
    // and a final line break adds no extra one.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The probe's lines, in the order it prints them.
enum ProbeLine {
    // Enumerators count from 0, so each value is the index of its line in the vector RunProbe
    // returns. The probe must print in this same order: a line added on one side alone shifts the
    // meaning of those after it.
    Root,
    DravikFolder,
    CasesFolder,
    INMFolder,
    TessamFolder,
    RivvelFolder,
    KaldoFolder,
    OrvatFolder,
    OrvatBinFolder,
    BrisanFolder,
    BrisanSourcesFolder,
    LumaraFolder,
    // From here to ModelPlot the lines name files, so they end without the slash that the folder
    // lines above carry.
    OrvatProgram,
    TessamProgram,
    RivvelProgram,
    Zephal10Program,
    Zephal10RProgram,
    Zephal11Program,
    KaldoProgram,
    QuorlinProgram,
    BrisanProgram,
    FelmarkProgram,
    LumaraProgram,
    ModelPlot,
    // Has no row in the table of expected paths. The development mode test uses it as the value
    // that the Lumara folder and program are compared with.
    LumaraDeveloperFolder,
    // Must stay last: its value, 25, is then the number of lines before it, and the tests compare
    // it with the size of the probe's output before they index it.
    NumProbeLines
};

// A suite tree of the test's own in a temporary folder.
struct SuiteTree : testing::Test {
    // The folder that holds everything the fixture creates, so removing it clears the whole tree.
    // The suite lies one level below it.
    std::filesystem::path Top;
    // Ends in a slash, so an expected path is this string with the relative part appended, and the
    // root itself is this string with nothing appended.
    std::string Suite;
    void SetUp() override {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs that run at the same time apart, and the test's name
        // keeps the tests of one program apart. Process 4711 would use
        // dravik_suite_4711_DevelopmentModeFollowsTheMarkerFile, for example.
        Top = std::filesystem::temp_directory_path() /
              (std::string("dravik_suite_") + std::to_string(getpid()) + "_" + info->name());
        // Creates the missing parents too, but nothing besides them: there are no model folders
        // and no program files. The paths the tests expect must therefore follow from the
        // program's place alone, not from what exists on disk.
        std::filesystem::create_directories(Top / "suite" / "dravik");
        Suite = (Top / "suite").string() + "/";
    }
    // Runs after a failed assertion in the test body as well, so a failing test does not leave its
    // tree in the temporary folder.
    void TearDown() override { std::filesystem::remove_all(Top); }
    // No file exists at this path; it only tells the probe where to take itself to be. Every call
    // starts the probe anew, so a change made to the tree between two calls can show in the second
    // result.
    std::vector<std::string> Probe() { return RunProbe(Suite + "dravik/dravik"); }
};
} // namespace

TEST(ModelLimits, EveryLimitHasItsValue) {
    // EXPECT and not ASSERT, so one run reports every limit that is off. The comparison has no
    // tolerance: a getter that returned 0.3048 as a float, for instance, would fail once widened
    // to double.
    for (const LimitRow &row : Limits)
        EXPECT_EQ(row.Get(), row.Expected) << row.Name;
}

TEST_F(SuiteTree, FoldersAndProgramFilesLieUnderTheParentOfTheProgramsFolder) {
    const std::vector<std::string> lines = Probe();
    // Must come before the loop, which indexes the lines by enumerator; a short output would
    // otherwise be read past its end.
    ASSERT_EQ(lines.size(), size_t(NumProbeLines));
    const struct {
        // Rows are looked up by this value, so their order in the table does not matter.
        ProbeLine Line;
        // Relative to the suite's root. The empty path of the Root row stands for the root itself,
        // which is the parent of the folder the program lies in.
        const char *Path;
    } expected[] = {{Root, ""},
                    {DravikFolder, "dravik/"},
                    {CasesFolder, "cases/"},
                    {INMFolder, "inm/"},
                    {TessamFolder, "tessam/"},
                    {RivvelFolder, "rivvel/"},
                    {KaldoFolder, "kaldo/"},
                    {OrvatFolder, "orvat/"},
                    {OrvatBinFolder, "orvat/bin/"},
                    {BrisanFolder, "brisan/"},
                    {BrisanSourcesFolder, "brisan/sources/"},
                    {LumaraFolder, "lumara/"},
                    {OrvatProgram, "orvat/bin/orvat"},
                    {TessamProgram, "tessam/tessam"},
                    {RivvelProgram, "rivvel/rivvel"},
                    {Zephal10Program, "tessam/Zephal10"},
                    {Zephal10RProgram, "rivvel/Zephal10R"},
                    {Zephal11Program, "tessam/Zephal11"},
                    {KaldoProgram, "kaldo/kaldo"},
                    {QuorlinProgram, "brisan/Quorlin"},
                    {BrisanProgram, "brisan/Brisan"},
                    {FelmarkProgram, "brisan/Felmark"},
                    {LumaraProgram, "lumara/lumara"},
                    {ModelPlot, "lumara/Dravik Model Plot.lmr"}};
    // The row for Zephal10RProgram, for example, expects the suite's root followed by
    // rivvel/Zephal10R. Zephal10 and Zephal11 are expected in the tessam folder instead, so the
    // folder cannot be worked out from a program's name.
    for (const auto &e : expected)
        EXPECT_EQ(lines[e.Line], Suite + e.Path);
    // These two are bare names without a folder, so they can be asked for in the test's own
    // process and need no probe.
    EXPECT_EQ(Text(Dravik_GetTessamProgramName()), "tessam");
    EXPECT_EQ(Text(Dravik_GetModelPlotName()), "Dravik Model Plot.lmr");
}

TEST_F(SuiteTree, DevelopmentModeFollowsTheMarkerFile) {
    // Taken before the marker exists. The order matters, because nothing in this test removes the
    // marker again.
    const std::vector<std::string> plain = Probe();
    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // before the probe runs next. It is left empty: its presence is what switches the mode.
    std::ofstream(Top / "suite" / "dravik" / "dravikDevelopmentModeMarkerFile.txt") << "";
    const std::vector<std::string> development = Probe();
    // Both outputs are checked for length before any line of either is used.
    ASSERT_EQ(plain.size(), size_t(NumProbeLines));
    ASSERT_EQ(development.size(), size_t(NumProbeLines));
    EXPECT_EQ(plain[LumaraFolder], Suite + "lumara/");
    // In development mode the Lumara folder moves out of the suite to the developer folder. The
    // probe reports that folder itself, so the test need not know where it is.
    EXPECT_EQ(development[LumaraFolder], development[LumaraDeveloperFolder]);
    // The program moves along with its folder. No separator is added, so the developer folder has
    // to end in a slash like the others.
    EXPECT_EQ(development[LumaraProgram], development[LumaraDeveloperFolder] + "lumara");
    // The model plot does not move: it stays under the suite's lumara folder even though the
    // Lumara folder line now names another place.
    EXPECT_EQ(development[ModelPlot], Suite + "lumara/Dravik Model Plot.lmr");
}

TEST(SuiteFolders, TheBuiltSuiteTreeHoldsTheModelPrograms) {
    // Uses the suite tree the build produced instead of a temporary one, so this test needs that
    // tree to be built first. The macro's value gets its separator here, unlike the fixture's
    // Suite string.
    const std::vector<std::string> lines = RunProbe(std::string(SONDREL_SUITE_DIR) + "/dravik/dravik");
    ASSERT_EQ(lines.size(), size_t(NumProbeLines));
    // Covers seven of the program lines. The Orvat, Kaldo, Quorlin and Lumara programs are not in
    // the list, so a built suite without them still passes.
    for (ProbeLine program : {TessamProgram, Zephal10Program, Zephal11Program, RivvelProgram,
                              Zephal10RProgram, BrisanProgram, FelmarkProgram})
        EXPECT_TRUE(std::filesystem::is_regular_file(lines[program])) << lines[program];
}

// Blanks around a part are dropped first. Parts that then match regardless of case collapse into
// the first one's spelling, so " Tower " and "tower" give "Tower". An empty part brings no
// separator with it, and two empty parts give "unnamed".
TEST(CompositeObjectName, JoinsDistinctPartsAndNamesTheNameless) {
    const struct {
        const char *First, *Second, *Expected;
    } cases[] = {{" Tower ", "tower", "Tower"},
                 {"", "  ", "unnamed"},
                 {"", "North", "North"},
                 {"Pad 1", "Engine run", "Pad 1 - Engine run"}};
    // The inputs are printed with a bar between them, so blanks at the end of the first or the
    // start of the second can be seen in a failure.
    for (const auto &c : cases)
        EXPECT_EQ(Text(Dravik_CreateCompositeObjectName(c.First, c.Second)), c.Expected)
            << c.First << "|" << c.Second;
}
