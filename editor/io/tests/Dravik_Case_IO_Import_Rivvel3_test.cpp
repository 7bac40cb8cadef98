// The route model's version-3 input opened as a case: the route example with every value it must
// give, its sections in another order, the messages of the file's own errors with their line and
// column, and the recognition of the file by its first bytes.

#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_WarningSet.h"
#include "Metric_Support.h"

#include "KV_AbstractTextStreamParser.h"
#include "KV_Exception.h"
#include "KV_UnitFactors.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The deck gives lengths in feet and the case keeps them in metres, so expected values are written
// as the file's number times this factor: 3000 ft is 914.4 m.
constexpr double kFoot = KV_MetersPerFoot;

// Builds the copy from pointer and length, so the text does not depend on a terminating zero, and
// the result stays valid after the KV_String it came from is gone.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// A height above ground given in the file's feet.
void ExpectAGLFeet(const Dravik_Altitude &altitude, double feet) {
    // The reference is checked beside the number, since the same magnitude measured from another
    // reference would be a different height.
    EXPECT_EQ(altitude.GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_NEAR(altitude.GetMagnitude(), feet * kFoot, 1e-9);
}

// Read in binary so that line ends reach the tests exactly as stored; the replacements below
// search for "\n", and the error tests count lines and columns. If the file cannot be opened the
// text is empty, which shows up as a failure in whatever uses it.
std::string ExampleText() {
    std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Changes the first occurrence and no later one, so the text searched for must be long enough to
// meet the wanted line first. If it is absent, the test is marked as failed but goes on with the
// text unchanged; without that check a table row with a misspelt text would quietly test the plain
// example.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The importer reads by file name, so each deck has to be on disk. The file exists for as long as
// this object does: keep it in scope for the whole import and for later uses of its name. The
// destructor also runs when an import throws, so failing imports leave no files behind.
class ScratchFile {
public:
    explicit ScratchFile(const std::string &bytes) {
        // The process number keeps test programs running at the same time apart, and the counter
        // keeps apart the files of one process, including two that are alive together.
        Path = (fs::temp_directory_path() /
                ("rivvel3-" + std::to_string(::getpid()) + "-" + std::to_string(Count++) + ".inx"))
                   .string();
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file, so an import started right after the constructor sees all the bytes.
        std::ofstream(Path, std::ios::binary) << bytes;
    }
    ~ScratchFile() { fs::remove(Path); }
    KV_FileName Name() const { return KV_FileName(sondrel_test::ProgramPath(Path).c_str()); }

private:
    std::string Path;
    static inline int Count = 0;
};

// The case the text gives; its warnings are another test's.
std::unique_ptr<Dravik_Case> Import(const std::string &text) {
    // Removed again when the function returns, before the caller looks at the case. An exception
    // from the import passes through to the test.
    const ScratchFile file(text);
    auto aCase = std::make_unique<Dravik_Case>();
    Dravik_WarningSet warnings;
    Dravik_ReadCase_Rivvel3(file.Name(), *aCase, warnings);
    return aCase;
}

// The warnings the import of the text gives, in order.
std::vector<std::string> ImportWarnings(const std::string &text) {
    // Unlike Import, the case is dropped here and the messages alone go back, copied into strings
    // because the warning set ends with this function.
    const ScratchFile file(text);
    Dravik_Case aCase;
    Dravik_WarningSet warnings;
    Dravik_ReadCase_Rivvel3(file.Name(), aCase, warnings);
    std::vector<std::string> out;
    if (warnings.AreWarnings())
        for (auto it = warnings.GetWarningMessages(); it.IsValid(); it.Increment())
            out.push_back(Str(it.Value()));
    return out;
}

// Copies the pointers, not the objects, and takes no ownership: the case the iterator came from
// must outlive the vector. Having a vector lets the tests check the size before they index and
// search by name.
template <class T> std::vector<T *> All(KV_ReadOnlyIterator<T *> it) {
    std::vector<T *> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// Where a stored location lies in the file's X-Y feet (the example's reference point is X-Y 0, 0).
KV_Point<double> FileFeet(Dravik_Case &aCase, const KV_Point<double> &location) {
    // Stored locations are degrees, as the reference point -116.5, 35.25 shows. Going back to feet
    // lets the tests quote the numbers that stand in the deck instead of computed longitudes and
    // latitudes.
    return Dravik_GetStoreageToINSFileXYTransformation(aCase).Transform(location);
}

void ExpectFeet(Dravik_Case &aCase, const KV_Point<double> &location, double x, double y) {
    const KV_Point<double> feet = FileFeet(aCase, location);
    // Within 1 mm.
    EXPECT_NEAR(feet.x, x, 0.001 / kFoot);
    // The tolerance has to be in feet like the values: 0.001 m / 0.3048 is about 0.0033 ft.
    EXPECT_NEAR(feet.y, y, 0.001 / kFoot);
}

// Shared by the test of the example as written and the test of its sections in another order, so
// both must give the same case. The function returns void because the ASSERT macros need that; a
// failed one leaves this function, not the calling test.
void ExpectExample(Dravik_Case &c) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(c);
    EXPECT_TRUE(site->GetNoiseModels().Contains(Dravik_NoiseModelId_Rivvel));
    // Longitude comes first, as X. Both numbers are exact in binary, so they can be compared
    // without a tolerance.
    EXPECT_EQ(site->GetReferencePointLocation(), KV_Point<double>(-116.5, 35.25));
    EXPECT_DOUBLE_EQ(site->GetAverageFlyingDaysPerMonth(), 22);
    const Dravik_Chunk_Run *run = Dravik_GetRun(c);
    EXPECT_EQ(run->GetNoiseMetric(), TESSAM_NoiseMetric_LDNMR);
    EXPECT_DOUBLE_EQ(run->GetRivvelNoiseCalculationCutoff(), 65);
    EXPECT_TRUE(run->GetGrid_Compute());
    EXPECT_TRUE(run->GetPointOfInterest_Compute());
    // The grid box runs from -10,000 to 50,000 ft both ways in 61 points.
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(c);
    EXPECT_EQ(grid->GetNumPoints(), KV_Point<int32_t>(61, 61));
    // 61 points make 60 intervals: 60,000 ft / 60 = 1000 ft, or 304.8 m. Dividing by the number of
    // points instead would give about 984 ft.
    EXPECT_NEAR(grid->GetSpacing().x, 304.8, 1e-9);
    EXPECT_NEAR(grid->GetSpacing().y, 304.8, 1e-9);
    // The grid centre is kept in plane coordinates, not in degrees, so it needs one conversion
    // more than the other places: plane to stored, then stored to the file's feet. The middle of
    // -10,000 and 50,000 is 20,000.
    const KV_Point<double> center =
        FileFeet(c, Dravik_GetPlaneToStoreageTransformation(c).Transform(grid->GetCenterLocation()));
    EXPECT_NEAR(center.x, 20000, 0.01);
    EXPECT_NEAR(center.y, 20000, 0.01);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(c);
    EXPECT_EQ(weather->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    EXPECT_NEAR(weather->GetManualTemperature(), 15.0, 1e-12);
    EXPECT_DOUBLE_EQ(weather->GetManualHumidity(), 70);
    EXPECT_NEAR(weather->GetManualPressure(), 29.9212 * 33.8639, 1e-9);

    const std::vector<Dravik_Chunk_PointOfInterest *> points = All(Dravik_GetPointsOfInterest(c));
    // Fatal, like the other size checks here, wherever the lines after it index or depend on the
    // list.
    ASSERT_EQ(points.size(), 3u);
    // X and Y differ in each row, so an import that swapped the two axes would fail here.
    const struct {
        const char *Name;
        double X, Y;
    } expectedPoints[] = {{"Ranch", 12000, 14000}, {"Town North", 20000, 36000}, {"Farm East", 44000, 10000}};
    for (const auto &e : expectedPoints) {
        SCOPED_TRACE(e.Name);
        // Searched by name, so the check does not depend on the order in which the case lists its
        // points.
        const auto found = std::find_if(points.begin(), points.end(),
                                        [&](auto *p) { return Str(p->GetInstanceName()) == e.Name; });
        // Must stop here: the next line dereferences the iterator, which is not allowed at the end
        // of the vector.
        ASSERT_NE(found, points.end());
        ExpectFeet(c, (*found)->GetLocation(), e.X, e.Y);
    }

    const std::vector<Dravik_Chunk_AvoidanceArea *> avoid = All(Dravik_GetAvoidanceAreas(c));
    ASSERT_EQ(avoid.size(), 1u);
    EXPECT_EQ(Str(avoid[0]->GetInstanceName()), "School");
    ExpectFeet(c, avoid[0]->GetLocation(), 14000, 14000);
    EXPECT_NEAR(avoid[0]->GetRadius(), 3000 * kFoot, 1e-9);
    ExpectAGLFeet(avoid[0]->GetCeiling(), 3000);

    const std::vector<Dravik_Chunk_MilitaryOperatingArea *> areas = All(Dravik_GetMilitaryOperatingAreas(c));
    ASSERT_EQ(areas.size(), 1u);
    const Dravik_Chunk_MilitaryOperatingArea &moa = *areas[0];
    EXPECT_EQ(Str(moa.GetInstanceName()), "Alpha MOA");
    ExpectAGLFeet(moa.GetFloor(), 500);
    ExpectAGLFeet(moa.GetCeiling(), 18000);
    ASSERT_EQ(moa.GetPoints().GetLength(), 4);
    ExpectFeet(c, moa.GetPoints()[2], 26000, 22000);

    const std::vector<Dravik_Chunk_MilitaryTrainingRoute *> routes = All(Dravik_GetMilitaryTrainingRoutes(c));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(Str(routes[0]->GetInstanceName()), "IR-101");
    // The route's points become its segments, one each, so index 2 is the third line of the
    // route's table.
    const auto &segments = routes[0]->GetSegments();
    ASSERT_EQ(segments.GetLength(), 5);
    // "20000  34000   5000   4000   CONSTANT       500     LINEAR"
    ExpectFeet(c, segments[2].GetLocation(), 20000, 34000);
    // The left and right widths differ, 5000 and 4000 ft, so exchanged sides would be noticed.
    EXPECT_NEAR(segments[2].GetLeftWidth(), 5000 * kFoot, 1e-9);
    EXPECT_NEAR(segments[2].GetRightWidth(), 4000 * kFoot, 1e-9);
    EXPECT_EQ(segments[2].GetWidthVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    ExpectAGLFeet(segments[2].GetFloor(), 500);
    EXPECT_EQ(segments[2].GetFloorVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    // The segment before has LINEAR where the one above has CONSTANT, which shows that the word is
    // read for each segment and not once for the route.
    EXPECT_EQ(segments[1].GetWidthVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);

    const std::vector<Dravik_Chunk_TrainingProfile *> profiles = All(Dravik_GetTrainingProfiles(c));
    ASSERT_EQ(profiles.size(), 2u);
    // Gives a null pointer for an unknown name, so each use is followed by a fatal check before
    // the profile is read.
    const auto byName = [&](const char *name) {
        const auto found = std::find_if(profiles.begin(), profiles.end(),
                                        [&](auto *p) { return Str(p->GetInstanceName()) == name; });
        return found == profiles.end() ? nullptr : *found;
    };
    const Dravik_Chunk_TrainingProfile *low = byName("Alpha Low");
    ASSERT_NE(low, nullptr);
    // The deck's operation sets refer to areas and routes by name; the import turns the name into
    // the instance id of the imported object, and that link is what is checked here.
    EXPECT_EQ(low->GetAreaOrRoute(), moa.GetInstanceId());
    EXPECT_EQ(Str(low->GetAircraft()), "FX-16");
    EXPECT_EQ(Str(low->GetEngine()), "RT-220 TURBOFAN");
    EXPECT_EQ(Str(low->GetPowerUnits()), "%NC");
    // Level, operational power code and interpolation are compared as one token, so an error in
    // one of the three fails the check.
    EXPECT_EQ(low->GetNoisefilePowerSetting(),
              Dravik_NoisefilePowerSettingToken(
                  85, 1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Parallel));
    // The airspeed keeps the file's knots, while the standoff distance on the next line is
    // converted from feet to metres.
    EXPECT_DOUBLE_EQ(low->GetAirspeed(), 450);
    EXPECT_NEAR(low->GetStandoffDistance(), 3000 * kFoot, 1e-9);
    // Day, evening and night counts are all different, so a value taken from the wrong column
    // would show.
    EXPECT_DOUBLE_EQ(low->GetNumOperations_Day(), 600);
    EXPECT_DOUBLE_EQ(low->GetNumOperations_Evening(), 60);
    EXPECT_DOUBLE_EQ(low->GetNumOperations_Night(), 24);
    // The deck gives minutes and the case keeps seconds: 30 becomes 1800.
    EXPECT_DOUBLE_EQ(low->GetAirTime(), 30 * 60);
    ASSERT_EQ(low->GetAltitudeBands().GetLength(), 2);
    EXPECT_DOUBLE_EQ(low->GetAltitudeBands()[0].GetRelativeUtilization(), 60);
    ExpectAGLFeet(low->GetAltitudeBands()[1].GetCeiling(), 5000);
    const Dravik_Chunk_TrainingProfile *run2 = byName("Route Run");
    ASSERT_NE(run2, nullptr);
    EXPECT_EQ(run2->GetAreaOrRoute(), routes[0]->GetInstanceId());
    EXPECT_EQ(Str(run2->GetAircraft()), "TX-38");
    EXPECT_EQ(Str(run2->GetPowerUnits()), "%RPM");
    EXPECT_DOUBLE_EQ(run2->GetNumOperations_Night(), 12);
    // A route's profile keeps the default air time of a new profile.
    EXPECT_DOUBLE_EQ(run2->GetAirTime(), Dravik_Chunk_TrainingProfile().GetAirTime());
}

TEST(ImportRivvel3, TheRouteExampleGivesEverySectionsValues) {
    std::unique_ptr<Dravik_Case> c = Import(ExampleText());
    ExpectExample(*c);
}

// The header's name lines give the case's and the site's names, as far as their lines go; a deck
// without them, or with them only after the CASE section's title, leaves the case's own.
TEST(ImportRivvel3, TheHeaderNameLinesNameTheCaseAndTheSite) {
    // These must match the example byte for byte, spaces and line end included, and the two lines
    // must follow one another there, since the last row below removes them as a single piece.
    const std::string caseLine = "#  Dravik Case Name =  Example training area\n",
                      siteLine = "#  Dravik Site Name =  Example range\n";
    // The default names are taken from a new case instead of being written out, so the rows
    // without name lines hold whatever those defaults are.
    Dravik_Case fresh;
    const std::string freshCase = Str(Dravik_GetSite(fresh)->GetCaseName()),
                      freshSite = Str(Dravik_GetSite(fresh)->GetSiteName());
    // An absent line and an empty one differ: without the line the case keeps its default name,
    // while a line that ends after its key sets the name to empty. Blanks and a carriage return
    // after the equals sign do not count as a name. In the last row the name line follows the CASE
    // title, where it is no longer taken as a header line.
    const struct {
        const char *name;
        std::string text, caseName, siteName;
    } cases[] = {
        {"as written", ExampleText(), "Example training area", "Example range"},
        {"a scenario's run", Replaced(ExampleText(), "area\n", "area - Baseline Scenario\n"),
         "Example training area - Baseline Scenario", "Example range"},
        {"names cut at their key",
         Replaced(Replaced(ExampleText(), caseLine, "#  Dravik Case Name =\n"), siteLine,
                  "#  Dravik Site Name =  \r\n"),
         "", ""},
        {"no name lines", Replaced(Replaced(ExampleText(), caseLine, ""), siteLine, ""), freshCase,
         freshSite},
        {"after the CASE title",
         Replaced(Replaced(ExampleText(), caseLine + siteLine, ""), "\nCASE\n", "\nCASE\n" + caseLine),
         freshCase, freshSite},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<Dravik_Case> imported = Import(c.text);
        EXPECT_EQ(Str(Dravik_GetSite(*imported)->GetCaseName()), c.caseName) << c.name;
        EXPECT_EQ(Str(Dravik_GetSite(*imported)->GetSiteName()), c.siteName) << c.name;
    }
}

// A case flies the route model's noise database, so a mission whose power name, interpolation,
// power or noise record differ from what the run writes for it is said, naming both, each in a line
// of its own (one line of 500 letters ran past the box's edge). What the editor's own run wrote
// reads back without a word.
TEST(ImportRivvel3, AMissionTheRunWritesOtherwiseThanTheFileIsSaid) {
    const std::string example = ExampleText();
    const std::vector<std::string> warnings = ImportWarnings(example);
    // One warning for each mission, in the order of the missions; the count must be right before
    // both are indexed.
    ASSERT_EQ(warnings.size(), 2u);
    const std::string preface =
        "): a case flies the noise data of the route model's noise database, not those "
        "of the file.\nIts power ";
    // The message for this mission is compared whole, which fixes its wording and its line breaks;
    // for the other mission the beginning and the record's name are enough.
    EXPECT_EQ(
        warnings[1],
        "Mission \"Route Run\" (aircraft \"TX-38\", engine \"J-85 TURBOJET\"" + preface +
            "\"CRUISE\" with PARALLEL interpolation at 90 %RPM becomes \"Approach\" with VARIABLE "
            "interpolation at 90 %RPM, the database's record of Operational Power Code 1.\nIts noise record "
            "\"FRV20B101\" is the file's own: the run computes the mission's noise data from the database "
            "instead, so its levels may differ from those of a run of the file itself.");
    EXPECT_TRUE(warnings[0].starts_with("Mission \"Alpha Low\" (aircraft \"FX-16\"")) << warnings[0];
    EXPECT_NE(warnings[0].find("\"FRV10A101\" is the file's own"), std::string::npos) << warnings[0];

    // The editor's own run of a case: two missions, of a parallel and of a fixed record.
    const fs::path written =
        fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/example_case/Baseline - Rivvel.ins";
    std::ifstream in(written, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string editors = bytes.str();
    // What the run writes for the first changed mission, whatever the deck says: the rows that
    // alter its name or its interpolation must both end in this text.
    const std::string patternPower = "\"Pattern Gear Down\" with PARALLEL interpolation at 85 %NC";
    // Each row changes one value in the editor's own deck. Capitals alone bring no warning,
    // because power names are compared without regard to case. For a fixed record the level itself
    // is put back, so 450 ESHP is reported as becoming 500.
    const struct {
        const char *What;
        std::string From, To;
        std::string Says; // empty: no warning
    } cases[] = {
        {"as written", "", "", ""},
        {"the name in capitals", "= Pattern Gear Down", "= PATTERN GEAR DOWN", ""},
        {"another name", "= Pattern Gear Down", "= CRUISE",
         "Its power \"CRUISE\" with PARALLEL interpolation at 85 %NC becomes " + patternPower},
        {"another interpolation", "= PARALLEL", "= VARIABLE",
         "Its power \"Pattern Gear Down\" with VARIABLE interpolation at 85 %NC becomes " + patternPower},
        // A fixed record flies its own power.
        {"another power of a fixed record", "Engine Power Setting     = 500",
         "Engine Power Setting     = 450",
         "Its power \"Assault Descent\" with FIXED interpolation at 450 ESHP becomes \"Assault Descent\" "
         "with "
         "FIXED interpolation at 500 ESHP, the database's record of Operational Power Code 5."},
        {"another aircraft's noise record", "= FM0160000", "= FM0130000", "Its noise record \"FM0130000\""},
        {"a noise record of the file's own", "= FM0160000", "= FRV10A101", "Its noise record \"FRV10A101\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<std::string> said =
            ImportWarnings(c.From.empty() ? editors : Replaced(editors, c.From, c.To));
        // Handled apart, because an empty text is found in every string and would let the search
        // below pass whatever was said. The first message is printed if the check fails, and then
        // there is at least one to print.
        if (c.Says.empty()) {
            EXPECT_TRUE(said.empty()) << said.front();
            continue;
        }
        // Exactly one: the change touches one of the two missions, and the other must stay without
        // a warning.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.Says), std::string::npos) << said[0];
    }
}

// The example's sections, each from its header to the next, in reverse order.
std::string Reversed(const std::string &text) {
    // Must stand in the order of the file, because each section is cut from its own start to the
    // start of the next entry.
    const char *headers[] = {"RIVVEL INPUT FILE",
                             "CASE",
                             "SPECIFIC CALCULATION POINTS",
                             "AVOIDANCE AREAS",
                             "MOAS",
                             "MTRS",
                             "MISSIONS",
                             "MOA OPERATION SETS",
                             "MTR OPERATION SETS",
                             "FLIGHTNOISE"};
    std::vector<size_t> starts;
    for (const char *header : headers) {
        // A header is looked for as a whole line, so the same word inside a longer line is not
        // mistaken for it. The first header has no line end before it and is put at 0 directly.
        const size_t at =
            header == std::string("RIVVEL INPUT FILE") ? 0 : text.find("\n" + std::string(header) + "\n");
        EXPECT_NE(at, std::string::npos) << header;
        // Steps over the line end that the search matched, so the section starts with its header
        // and that line end stays with the section before.
        starts.push_back(at == 0 ? 0 : at + 1);
    }
    // The end of the text closes the last section, which has no header after it.
    starts.push_back(text.size());
    std::string out;
    // Ten headers give eleven starts, so i begins at 10 and the first pass uses 9. Testing before
    // decreasing lets the unsigned index reach 0 and stop there. The extra line end keeps a last
    // section without one from running into the header that now follows it.
    for (size_t i = starts.size() - 1; i-- > 0;)
        out += text.substr(starts[i], starts[i + 1] - starts[i]) + "\n";
    return out;
}

TEST(ImportRivvel3, SectionsInAnotherOrderImportTheSame) {
    const std::string text = Reversed(ExampleText());
    // Makes sure the order did change. It also shows that reading does not need the marker at the
    // first byte, unlike the recognition tested at the end.
    ASSERT_FALSE(text.starts_with("RIVVEL INPUT FILE"));
    // Headers are found without regard to case; text between sections is never read.
    std::unique_ptr<Dravik_Case> c = Import(
        Replaced(Replaced(text, "\nMOAS\n", "\nmoas\n"), "\nMTRS\n", "\nanything at all = 12\nMTRS\n"));
    ExpectExample(*c);
}

// A line of the example replaced, with the message, line and column the import must stop with.
struct ErrorCase {
    // Printed through SCOPED_TRACE, so a failure names its row.
    const char *What;
    std::string From, To;
    // A part of the description is enough, since the full description also holds the file's path.
    std::string Message;
    // Both count from 1, and a Line of 0 leaves them unchecked. For a number the column is that of
    // its first character: in "Version = 2.9" the 2 is at 11. For a text value it is the place
    // right after the equals sign: in "Name = ALPHA LOW" that is 7.
    int Line, Column;
};

// The power lines of the example's mission "Alpha Low" with the code, interpolation and level.
std::string AlphaLowPower(const char *code, const char *interpolation, const char *level) {
    // Used both for the text to find and for its replacement, so the spacing must be that of the
    // example. It also puts the level at column 28, which one of the error rows expects.
    return std::string("Operational Power Code   = ") + code +
           "\nOperational Power Name   = CRUISE\nNoise Interpolation Code = " + interpolation +
           "\nEngine Power Setting     = " + level + "\n";
}

// A mission's power given fixed without a record runs at the fixed setting the level names: at the
// afterburner's own power it is imported as given; a level no fixed setting has stops the import
// (among the errors below).
TEST(ImportRivvel3, AMissionFixedAtASettingIsImportedAsGiven) {
    using Token = Dravik_NoisefilePowerSettingToken;
    // The first mission in the deck is Alpha Low, so its power lines are the ones replaced. 104 is
    // the fixed setting that the error for a level of 85 names for this aircraft and engine.
    const std::unique_ptr<Dravik_Case> imported = Import(
        Replaced(ExampleText(), AlphaLowPower("1", "PARALLEL", "85"), AlphaLowPower("0", "FIXED", "104")));
    // Counts the profiles checked; without it, a case with no FX-16 mission would pass the loop
    // unseen.
    int fixed = 0;
    for (const Dravik_Chunk_TrainingProfile *profile : All(Dravik_GetTrainingProfiles(*imported)))
        if (Str(profile->GetAircraft()) == "FX-16") {
            // Power code 0 in the deck becomes the unknown code in the token: the power is held by
            // its level and not by a database record.
            EXPECT_EQ(profile->GetNoisefilePowerSetting(),
                      Token(104, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
            ++fixed;
        }
    EXPECT_GT(fixed, 0);
}

// Every metric the editor writes into Rivvel's deck is read back as that metric, the word in small
// letters too; a metric without a Rivvel word has none to be read by.
TEST(ImportRivvel3, EveryMetricWordTheEditorWritesReadsBackAsItsMetric) {
    // Guards against a table in which every word is empty, where the loop would pass without a
    // single import.
    int32_t words = 0;
    for (int32_t metric = 0; metric < TESSAM_NoiseMetric_Num; ++metric) {
        // The table is indexed by the metric's own number, so the loop counter serves both as the
        // index and as the value expected back.
        const std::string word(Metric_Supports::ByMetric[metric].RivvelWord);
        if (word.empty())
            continue;
        ++words;
        SCOPED_TRACE(word);
        std::string lower = word;
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const std::string &written : {word, lower}) {
            const auto aCase =
                Import(Replaced(ExampleText(), "Noise Metric = LDNMR", "Noise Metric = " + written));
            EXPECT_EQ(Dravik_GetRun(*aCase)->GetNoiseMetric(), metric);
        }
    }
    EXPECT_GT(words, 0);
}

TEST(ImportRivvel3, TheFilesErrorsNameTheirLineAndColumn) {
    const ErrorCase cases[] = {
        {"version 2.9", "Version = 3.0", "Version = 2.9",
         "Unsupported Rivvel input file version.  Only version 3 can be read.", 3, 11},
        {"version 3.1", "Version = 3.0", "Version = 3.1",
         "Unsupported Rivvel input file version.  Only version 3 can be read.", 3, 11},
        {"metric with a comment", "Noise Metric = LDNMR", "Noise Metric = LDN  # day-night",
         "Unrecognized noise metric \"LDN  # DAY-NIGHT\"", 16, 15},
        {"missions named alike", "Name = Route Run\n", "Name = ALPHA LOW\n",
         "Two or more missions share the name \"ALPHA LOW\".  Each mission must have a unique name.", 145, 7},
        {"undefined MOA", "  \"Alpha MOA\"  ", "  \"Beta MOA\"   ",
         "Undefined MOA \"Beta MOA\".  This MOA should have been defined in the MOAS section.", 0, 0},
        {"undefined MTR", "  \"IR-101\"  ", "  \"IR-999\"  ",
         "Undefined MTR \"IR-999\".  This MTR should have been defined in the MTRS section.", 0, 0},
        {"undefined mission", "  \"Route Run\"  ", "  \"Route Walk\" ",
         "Undefined mission \"Route Walk\".  This mission should have been defined by a previous MISSION "
         "section.",
         0, 0},
        {"unknown aircraft", "Aircraft Name            = FX-16", "Aircraft Name            = RV-10",
         "There are no NOISEFILE flyover records for aircraft \"RV-10\".", 125, 27},
        {"engine of another aircraft", "Engine Name              = RT-220 TURBOFAN",
         "Engine Name              = J-85 TURBOJET",
         "There are no NOISEFILE flyover records for aircraft \"FX-16\" and engine \"J-85 TURBOJET\".", 126,
         27},
        {"units of another record", "Power Setting Units      = %RPM", "Power Setting Units      = %NC",
         "The power units \"%NC\" are not recognized for aircraft \"TX-38\", engine \"J-85 TURBOJET\", and "
         "Operational Power Code 1.",
         154, 27},
        {"interpolation code", "Noise Interpolation Code = PARALLEL\nEngine Power Setting     = 85",
         "Noise Interpolation Code = sideways\nEngine Power Setting     = 85",
         "The text \"sideways\" is not a valid interpolation code name.  Expected one of the following: "
         "\"Variable\", \"Parallel\", or \"Fixed\".",
         129, 27},
        {"variation word", "   CONSTANT       300   CONSTANT\n   6000",
         "   CONSTANT       300   STEADY\n   6000",
         "Either \"CONSTANT\" or \"LINEAR\" was expected.  The text \"STEADY\" cannot be interpreted as an "
         "MTR "
         "segment variation specifier.",
         108, 53},
        {"yes or no", "Calculate Grid            = YES", "Calculate Grid            = sometimes",
         "The text \"YES\" or \"NO\" was expected.  \"sometimes\" is not understood.", 0, 0},
        {"one X grid point", "Num X Grid Points = 61", "Num X Grid Points = 1",
         "The number 1 is out of range.", 29, 21},
        // A power given fixed without a record runs at a fixed setting of the noise data.
        {"a power fixed at no setting", AlphaLowPower("1", "PARALLEL", "85"),
         AlphaLowPower("0", "FIXED", "85"),
         "In the mission \"Alpha Low\", the power 85 %NC FIXED is no fixed setting of the noise data of "
         "FX-16 "
         "RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or VARIABLE to "
         "run "
         "at 85 %NC.",
         130, 28},
        {"an airspeed of 0", "Airspeed (knots)         = 400", "Airspeed (knots)         = 0",
         "The airspeed 0 is out of range: the value must be between 1 and 9999999.", 155, 28},
        {"a standoff beyond the page's", "Standoff Distance (ft)   = 3000", "Standoff Distance (ft)   = 4e7",
         "The standoff distance 40000000 is out of range: the value must be between 0 and 32808395.6692913.",
         133, 28},
        {"a negative utilization", "      1000      3000           30", "      1000      3000          -30",
         "The utilization -30 is out of range: the value must be between 0 and ", 165, 31},
        // Floors lie no lower than the ground and no higher than their ceilings.
        {"an area floor below the ground", "Floor (ft AGL)   = 500", "Floor (ft AGL)   = -5",
         "The number -5 is out of range.", 79, 20},
        {"an area floor above its ceiling", "Floor (ft AGL)   = 500", "Floor (ft AGL)   = 18500",
         "The floor 18500 ft lies above the ceiling 18000 ft.", 80, 20},
        {"a route floor below the ground", "   CONSTANT       300   CONSTANT\n   6000",
         "   CONSTANT      -300   CONSTANT\n   6000",
         "The number -300 is out of range.  The value must be between 0 and 100000.", 108, 46},
        {"a band floor below the ground", "      1000      3000           30",
         "        -1      3000           30",
         "The number -1 is out of range.  The value must be between 0 and 100000.", 165, 9},
        {"a band floor above its ceiling", "      1000      3000           30",
         "      3001      3000           30", "The floor 3001 ft lies above the ceiling 3000 ft.", 165, 17},
        {"an air time of 0", "600       60     24     30", "600       60     24      0",
         "The air time 0 is out of range: the value must be between 0.0166666666666667 and "
         "1000000000.",
         190, 41},
        // Places no coordinate system holds: Y = 1E308 ft became a latitude of 2.7e302, run with exit 0.
        {"a point north of the globe", "  \"Ranch\"       12000  14000", "  \"Ranch\"       12000  1E308",
         "The Y coordinate 1e+308 is out of range: the value must be between -65739829 and 65739829.", 53,
         24},
        {"a boundary point west of the globe", "   6000   6000\n  26000", "   -1E308   6000\n  26000",
         "The X coordinate -1e+308 is out of range", 87, 4},
        {"a reference point X beyond the globe", "Reference Point X (ft) = 0",
         "Reference Point X (ft) = 1E308",
         "The Reference Point X (ft) 1e+308 is out of range: the value must be between -65739829 and "
         "65739829.",
         21, 26},
        {"a grid edge beyond the globe", "Grid Right X (ft) = 50000", "Grid Right X (ft) = 1E308",
         "The Grid Right X (ft) 1e+308 is out of range", 25, 21},
        {"a grid too coarse for its page", "Grid Left X (ft)  = -10000\nGrid Right X (ft) = 50000",
         "Grid Left X (ft)  = -1100000\nGrid Right X (ft) = 2000000", "The grid spacing in feet 51666.6", 0,
         0},
        {"a name in another case", "Number of MOAs = 1", "Number of moas = 1",
         "The text \"Number of MOAs\" was expected.", 74, 1},
        {"a section missing", "\nAVOIDANCE AREAS\n", "\nAVOIDANCE  AREAS\n",
         "The \"AVOIDANCE AREAS\" section was not found.", 0, 0},
        // Counts short of their records: once imported without the last record (RANCH 63.6 dB
        // became 60.6 dB), now refused at the record the count leaves out.
        {"a specific point beyond its count", "Number of Specific Calculation Points = 3",
         "Number of Specific Calculation Points = 2",
         "The line reads as one more record than \"Number of Specific Calculation Points\" says.", 55, 3},
        {"a boundary point beyond its count", "Number of Boundary Points = 4",
         "Number of Boundary Points = 3",
         "The line reads as one more record than \"Number of Boundary Points\" says.", 90, 4},
        {"a route point beyond its count", "Number of Points = 5", "Number of Points = 4",
         "The line reads as one more record than \"Number of Points\" says.", 112, 3},
        {"a mission beyond its count", "Number of Missions = 2", "Number of Missions = 1",
         "The line reads as one more record than \"Number of Missions\" says.", 145, 1},
        {"an avoidance area after a count of 0", "Number of Avoidance Areas = 1",
         "Number of Avoidance Areas = 0",
         "The line reads as one more record than \"Number of Avoidance Areas\" says.", 67, 3},
    };
    const std::string example = ExampleText();
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.What);
        const ScratchFile file(Replaced(example, c.From, c.To));
        // New for each row, so nothing a stopped import has already stored can affect the next
        // one.
        Dravik_Case scratch;
        try {
            Dravik_ImportCase_Rivvel3(file.Name(), scratch);
            // Reached when the import returns normally. It does not end the test, so the remaining
            // rows still run. An exception of another type is not caught here and fails the whole
            // test.
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_AbstractTextStreamParserException &e) {
            const std::string text = Str(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            // The description must name the file as well as the error.
            EXPECT_NE(text.find(Str(file.Name().GetPathName())), std::string::npos) << text;
            if (c.Line > 0) {
                EXPECT_EQ(e.GetSourceLine(), c.Line) << text;
                EXPECT_EQ(e.GetSourceColumn(), c.Column) << text;
            }
        }
    }
}

// A count of two thousand million values where a few follow: the lists grow as values are read, so
// the import stops with the parser's own error at the first token that is not a value (or at the
// end of a file cut after the count) instead of asking for memory the count names.
TEST(ImportRivvel3, ACountBeyondTheValuesPresentEndsWithTheParsersError) {
    // 2,000,000,000 still fits a signed 32-bit integer, whose limit is 2,147,483,647, so the count
    // can be read as a number and the error has to come from the values after it. The uncut rows
    // name the first word after the real values, such as the next section's header.
    const struct {
        const char *Count;
        bool CutAfterCount;
        std::string Message;
    } cases[] = {
        {"Number of Boundary Points = ", false,
         "The text 'MTRS' cannot be recognized as a floating-point number."},
        {"Number of Boundary Points = ", true, "Unexpected end of file"},
        {"Number of Points = ", false,
         "The text 'MISSIONS' cannot be recognized as a floating-point number."},
        {"Number of Points = ", true, "Unexpected end of file"},
        {"Number of Height Pairs = ", false,
         "The text 'Name' cannot be recognized as a floating-point number."},
        {"Number of Height Pairs = ", true, "Unexpected end of file"},
    };
    const std::string example = ExampleText();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Count) + (c.CutAfterCount ? " (cut)" : ""));
        const size_t at = example.find(c.Count);
        ASSERT_NE(at, std::string::npos);
        const size_t end = example.find('\n', at);
        // The count's old digits are dropped: the text goes up to the key, then the key and the
        // new count. The cut form ends right after the last digit, without a line end; the other
        // form continues from the old line's end.
        std::string text = example.substr(0, at) + c.Count + "2000000000";
        if (!c.CutAfterCount)
            text += example.substr(end);
        const ScratchFile file(text);
        Dravik_Case scratch;
        try {
            Dravik_ImportCase_Rivvel3(file.Name(), scratch);
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_AbstractTextStreamParserException &e) {
            const std::string description = Str(e.GetDescription());
            EXPECT_NE(description.find(c.Message), std::string::npos) << description;
            EXPECT_NE(description.find(Str(file.Name().GetPathName())), std::string::npos) << description;
            // The exact line is left open; the error must carry a position at all.
            EXPECT_GT(e.GetSourceLine(), 0);
        }
    }
}

TEST(ImportRivvel3, VersionsWithinTheToleranceAreRead) {
    // These lie 0.00001 or less from 3, while 2.9 and 3.1 are refused in the error table, so the
    // tolerance is somewhere between those distances.
    for (const char *version : {"3", "2.99999", "3.00001"}) {
        SCOPED_TRACE(version);
        EXPECT_NO_THROW(
            Import(Replaced(ExampleText(), "Version = 3.0", std::string("Version = ") + version)));
    }
}

TEST(ImportRivvel3, QuotesAroundATextValueGo) {
    // The second name has an opening quote and no closing one, and that quote goes too. The
    // operation sets still refer to both names, so a quote left in a name would stop the import
    // with an undefined MOA or MTR.
    std::unique_ptr<Dravik_Case> c =
        Import(Replaced(Replaced(ExampleText(), "Name = Alpha MOA", "Name = \"Alpha MOA\""), "Name = IR-101",
                        "Name = \"IR-101"));
    EXPECT_EQ(Str(All(Dravik_GetMilitaryOperatingAreas(*c))[0]->GetInstanceName()), "Alpha MOA");
    EXPECT_EQ(Str(All(Dravik_GetMilitaryTrainingRoutes(*c))[0]->GetInstanceName()), "IR-101");
}

TEST(ImportRivvel3, RecognisesTheFileByItsFirstBytes) {
    const std::string example = ExampleText();
    // The marker alone decides: version 4 is recognised, and refusing it is left to the import
    // with its own message. Case matters here, unlike in the section headers, and nothing may
    // stand before the marker, not even the three bytes of a byte-order mark. "RIVVEL INPUT" has
    // 12 of the marker's 17 bytes, so a short file must give false and not an error.
    const struct {
        const char *What;
        std::string Bytes;
        bool Recognised;
    } cases[] = {
        {"the example", example, true},
        {"version 4", Replaced(example, "Version = 3.0", "Version = 4"), true},
        {"the marker in lower case", "rivvel input file\n", false},
        {"a byte-order mark", "\xEF\xBB\xBFRIVVEL INPUT FILE\n", false},
        {"shorter than the marker", "RIVVEL INPUT", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const ScratchFile file(c.Bytes);
        EXPECT_EQ(Dravik_ContainsCase_Rivvel3(file.Name()), c.Recognised);
    }
    // A file that cannot be opened is simply not recognised; an exception here would fail the
    // test.
    EXPECT_FALSE(Dravik_ContainsCase_Rivvel3(KV_FileName("/nonexistent/folder/x.inx")));
}

} // namespace
