// The route model's old-to-new aircraft code table: the shipped table read against the shipped
// route database, the lines it passes over, and one damaged line of each kind with the message,
// line and column it must fail with.

#include "../../../lib/tests/KVTestSupport.h"

#include "Dravik_Case_IO_Import_Rivvel2.h"

#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A table line with the fields in their columns.
std::string Entry(const std::string &code, const std::string &aircraft, const std::string &engine,
                  const std::string &opc, const std::string &interpolation, const std::string &units) {
    // 150 blanks reach to the end of the last field, since the units start in column 145 and are 6
    // wide. Fields are written over these blanks, so a left-aligned text needs no padding of its
    // own.
    std::string line(150, ' ');
    // Columns are counted from 1, as in the messages the tests expect. A right-aligned text must
    // not be longer than its width: the padding is an unsigned difference and would wrap to a huge
    // count. The code "16" in a width of 3 becomes " 16" in columns 5 to 7, so its digits stand in
    // 6 and 7 while its field still starts at 5.
    const auto put = [&line](int first, int width, const std::string &text, bool right) {
        const std::string t = right ? std::string(size_t(width) - text.size(), ' ') + text : text;
        line.replace(size_t(first - 1), t.size(), t);
    };
    put(5, 3, code, true);
    put(73, 20, aircraft, false);
    put(95, 20, engine, false);
    put(122, 2, opc, true);
    put(133, 8, interpolation, false);
    put(145, 6, units, false);
    // Trailing blanks are cut so that a line ends with its last filled field. With all six fields
    // blank, the result is a bare newline.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

// The interpolation name and the units are in lower case on purpose: this entry is also the proof
// that both are matched without regard to case. It must stay loadable, because the bad-line test
// puts it ahead of the damaged line.
const std::string kFX16 = Entry("16", "FX-16", "RT-220 TURBOFAN", "5", "fixed", "%nc");

// Writes the text when constructed and removes the file when destroyed. The name depends on the
// process id alone, so two objects alive together in one process share one file: load from the
// first before making the second.
struct TableFile {
    fs::path Path = fs::temp_directory_path() / ("rivvel_codes_" + std::to_string(getpid()) + ".txt");
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before Load can run. Binary mode keeps the newlines as given.
    explicit TableFile(const std::string &text) { std::ofstream(Path, std::ios::binary) << text; }
    ~TableFile() { fs::remove(Path); }
    // Reads into a new table, so nothing is carried over from an earlier load. A KV_Exception from
    // the reader passes through to the test, which the bad-line test depends on.
    Dravik_RivvelOldToNewAircraftCodeTable Load() const {
        Dravik_RivvelOldToNewAircraftCodeTable table;
        LoadRivvelOldToNewAircraftCodeTable(KV_FileName(sondrel_test::ProgramPath(Path).c_str()), table);
        return table;
    }
};
} // namespace

TEST(RivvelCodeTable, TheShippedTableNamesRecordsOfTheRouteDatabase) {
    EXPECT_EQ(Str(GetRivvelOldToNewAircraftCodeTableFileName().GetFileName()),
              "Rivvel Old-to-New Aircraft Code Table.txt");
    Dravik_RivvelOldToNewAircraftCodeTable table;
    // The overload without a file name reads the shipped table. Loading it without an exception is
    // itself part of the test, as an entry that names no flyover records stops the read.
    LoadRivvelOldToNewAircraftCodeTable(table);
    ASSERT_TRUE(table.ContainsKey(38));
    OldToNewAircraftTableEntryType entry;
    table.GetValue(38, entry);
    EXPECT_EQ(entry.OldCode, 38);
    EXPECT_EQ(Str(entry.Aircraft), "TX-38");
    EXPECT_EQ(Str(entry.Engine), "J-85 TURBOJET");
    EXPECT_EQ(entry.OperationalPowerCode, 2);
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Variable);
    EXPECT_EQ(Str(entry.PowerUnits), "%RPM");
    // The same entry object is filled again, so the checks from here on concern code 160 and no
    // longer code 38.
    table.GetValue(160, entry);
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Fixed);
    // A line that is taken for an entry although its code columns are blank gets the code 0, so
    // the absence of 0 shows that no heading or remark in the shipped table was read as one.
    EXPECT_FALSE(table.ContainsKey(0));
}

// Comments need "#" in column 1; blank columns 1-10 pass a line over whatever follows; names and
// units match in any case and the units are kept as written.
TEST(RivvelCodeTable, CommentBlankAndEntryLines) {
    // The third line has ten blanks and then text from column 11, so it is passed over. The last
    // entry has a blank code; writing "x" over its column 1 keeps columns 1 to 10 from being all
    // blank, without which that line would be passed over too.
    TableFile file("# a comment FX-16\n\n          text beyond column 10\n" + kFX16 +
                   Entry("", "TX-38", "J-85 TURBOJET", "1", "VARIABLE", "%RPM").replace(0, 1, "x"));
    const Dravik_RivvelOldToNewAircraftCodeTable table = file.Load();
    OldToNewAircraftTableEntryType entry;
    ASSERT_TRUE(table.GetValue(16, entry));
    EXPECT_EQ(entry.InterpolationCode, Dravik_Noisefile_InterpolationCode_Fixed);
    EXPECT_EQ(Str(entry.PowerUnits), "%nc");
    // Blank code columns with a mark in column 1 give the code 0.
    ASSERT_TRUE(table.GetValue(0, entry));
    EXPECT_EQ(Str(entry.Aircraft), "TX-38");
    // This second TableFile has the same path as the first and writes over it. That does no harm
    // here because the first was loaded above, and its destructor finding the file already gone is
    // no error for fs::remove.
    EXPECT_EQ(TableFile("# only a comment\n").Load().GetNumElements(), 0);
}

// The file is a comment, the good entry for code 16 and then the damaged line, so the expected
// line is 3 in each case and the column is the first one of the damaged field.
TEST(RivvelCodeTable, ABadLineStopsTheReadAtItsField) {
    struct Case {
        const char *Name;
        std::string Line;
        int Column;
        std::string Message;
    };
    // Each line differs from a loadable one in a single field, and all but two use the free code
    // 17 so that the repeat check does not fire first. The names are checked in widening groups:
    // aircraft, then aircraft with engine, then both with the power code. RT-220 TURBOFAN is a
    // known engine, for instance, but not for TX-38, so the message names the pair and the column
    // is 95, not 73.
    const Case cases[] = {
        {"repeated", Entry("16", "TX-38", "J-85 TURBOJET", "1", "Variable", "%RPM"), 5,
         "Old AC Code 16 is repeated"},
        {"aircraft", Entry("17", "ZZ-99", "J-85 TURBOJET", "1", "Variable", "%RPM"), 73,
         "There are no NOISEFILE flyover records for aircraft \"ZZ-99\"."},
        {"engine", Entry("17", "TX-38", "RT-220 TURBOFAN", "1", "Variable", "%RPM"), 95,
         "There are no NOISEFILE flyover records for aircraft \"TX-38\" and engine \"RT-220 TURBOFAN\"."},
        {"power code", Entry("17", "TX-38", "J-85 TURBOJET", "9", "Variable", "%RPM"), 122,
         "There are no NOISEFILE flyover records for aircraft \"TX-38\", engine \"J-85 TURBOJET\", and "
         "Operational Power Code 9."},
        {"negative power code", Entry("17", "TX-38", "J-85 TURBOJET", "-1", "Variable", "%RPM"), 122,
         "The number -1 is out of range."},
        {"interpolation", Entry("17", "TX-38", "J-85 TURBOJET", "1", "Linear", "%RPM"), 133,
         "The text \"Linear\" is not a valid interpolation code name.  Expected one of the following: "
         "\"Variable\", \"Parallel\", or \"Fixed\"."},
        {"units", Entry("17", "TX-38", "J-85 TURBOJET", "1", "Variable", "%NC"), 145,
         "The power units \"%NC\" are not recognized for aircraft \"TX-38\", engine \"J-85 TURBOJET\", and "
         "Operational Power Code 1."},
        {"code not a number", Entry("1x", "TX-38", "J-85 TURBOJET", "1", "Variable", "%RPM"), 5, "1x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TableFile file("# header\n" + kFX16 + c.Line);
        try {
            file.Load();
            // Reached when no exception came. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "the read did not fail";
        } catch (const KV_Exception &e) {
            const std::string text = sondrel_test::SystemText(Str(e.GetDescription()));
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            // The blank after the number is part of the search: without it "column 5" would also
            // be found in "column 52".
            EXPECT_NE(text.find("at line 3 and column " + std::to_string(c.Column) + " "), std::string::npos)
                << text;
            EXPECT_NE(text.find(file.Path.string()), std::string::npos) << text;
        }
    }
}

// The version-2 input ---------------------------------------------------------------------------------

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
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

#include "KV_UnitFactors.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Takes the bytes by pointer and length and converts nothing, so a text compares byte for byte
// with the literals in these tests.
std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// A deck line with texts placed at 1-based columns.
class Line {
public:
    // Extends the line with blanks as far as the text needs and then writes over what stands
    // there, so later calls win where fields overlap. The line ends at the last column written,
    // and a test further down relies on this: a line holding a single number up to column 10 is
    // exactly 10 characters long.
    Line &At(int column, const std::string &text) {
        if (Text.size() < size_t(column - 1 + text.size()))
            Text.resize(size_t(column - 1 + text.size()), ' ');
        Text.replace(size_t(column - 1), text.size(), text);
        return *this;
    }
    // Right-aligned in the ten columns that end at column last.
    Line &Num(int last, const std::string &value) {
        // Fills all ten columns, blanks included: Num(20, "450") writes seven blanks and "450"
        // into columns 11 to 20. The value must have at most 10 characters, because the unsigned
        // difference would wrap for a longer one. A name placed with At survives if it ends before
        // column last - 9.
        return At(last - 9, std::string(10 - value.size(), ' ') + value);
    }
    std::string Text;
};

// Angle fields: degrees, minutes, seconds and the direction.
std::string Angle(int degrees, int minutes, double seconds, char direction) {
    // The format gives 3 + 1 + 2 + 1 + 7 + 1 + 1 = 16 characters and the terminating null makes
    // 17. Angle(35, 30, 0, 'N') is " 35 30 00.0000 N". A wider value, such as four digits of
    // degrees, would push the direction letter out of the buffer.
    char text[17];
    std::snprintf(text, sizeof text, "%3d %02d %07.4f %c", degrees, minutes, seconds, direction);
    return text;
}

// UTM zone 11 (central meridian 117 W) eastings and northings in feet near 35.25 N, 116.5 W.
constexpr double kEast = 1786000, kNorth = 12800000;
// Rounds to whole feet without exponent or decimals. The coordinates used here have at most 8
// digits and so fit the ten columns of Num.
std::string Ft(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// A version-2 deck of every section, in the order the lines are given.
std::vector<std::string> FullDeck() {
    // The tests below edit this deck by index, so adding or removing a line here means changing
    // them. Index 2 is the grid spacing, 8 and 9 the LOCATION corners, 13 the metric, 28 the
    // area's floor and ceiling, 32 and 33 the first two track points, 37 the mission's aircraft,
    // 41 the MOA OPS title and 51 END. The line number in a message is the index plus 1.
    std::vector<std::string> L = {
        "SETUP PARAMETERS",
        "not read",
        Line().Num(10, "1000").Text,
        "",
        "",
        Line().Num(10, "59").Num(20, "70").Num(30, "22").Text,
        Line().Num(10, "65").Text,
        "LOCATION",
        Line().At(1, Angle(35, 0, 0, 'N')).At(21, Angle(117, 0, 0, 'W')).Text,
        Line().At(1, Angle(35, 30, 0, 'N')).At(21, Angle(116, 0, 0, 'W')).Text,
        Line().Num(10, "2000").Text,
        "a line between sections is passed over",
        Line().At(1, "TAPER ").At(7, "           2.5").Text,
        "LDNMR",
        "AVOIDANCE",
        Line().Num(10, "1").Text,
        Line().At(1, "School").Num(30, Ft(kEast)).Num(40, Ft(kNorth)).Num(50, "3000").Num(60, "1500").Text,
        "SPECIFIC POINT",
        Line().Num(10, "2").Text,
        Line().At(1, "Ranch").Num(30, Ft(kEast + 10000)).Num(40, Ft(kNorth)).Text,
        Line().At(1, "Town").Num(30, Ft(kEast)).Num(40, Ft(kNorth + 10000)).Text,
        "MOA SPECIFICATION",
        "Alpha",
        Line().Num(10, "4").Text,
        Line().Num(10, Ft(kEast)).Num(20, Ft(kNorth)).Text,
        Line().Num(10, Ft(kEast + 20000)).Num(20, Ft(kNorth)).Text,
        Line().Num(10, Ft(kEast + 20000)).Num(20, Ft(kNorth + 20000)).Text,
        Line().Num(10, Ft(kEast)).Num(20, Ft(kNorth)).Text,
        Line().Num(10, "500").Num(20, "18000").Text,
        "TRACK SPEC",
        "IR-1",
        Line().Num(10, "3").Text,
        Line()
            .At(1, "LW")
            .Num(20, Ft(kEast))
            .Num(30, Ft(kNorth))
            .Num(40, "2000")
            .Num(50, "3000")
            .Num(60, "300")
            .Text,
        Line()
            .At(1, "ts")
            .Num(20, Ft(kEast + 20000))
            .Num(30, Ft(kNorth))
            .Num(40, "2000")
            .Num(60, "500")
            .Num(80, "5000")
            .Num(90, "90")
            .Text,
        Line()
            .At(1, "NS")
            .Num(20, Ft(kEast + 25000))
            .Num(30, Ft(kNorth - 20000))
            .Num(40, "4000")
            .Num(60, "800")
            .Text,
        "MISSION",
        "LOW",
        Line().Num(10, "16").Num(20, "450").Num(30, "85").Text,
        Line().Num(10, "2").Text,
        Line().Num(10, "500").Num(20, "2000").Num(30, "60").Text,
        Line().Num(10, "2000").Num(20, "5000").Num(30, "40").Text,
        "MOA OPS",
        Line().Num(10, "1").Text,
        Line().At(1, "Alpha").Num(40, "50").Text,
        Line().Num(10, "1").Text,
        Line().At(1, "low").Num(20, "600").Num(30, "60").Num(40, "24").Num(50, "30").Text,
        "TRACK OPS",
        Line().Num(10, "1").Text,
        Line().At(1, "IR-1").Num(40, "100").Text,
        Line().Num(10, "1").Text,
        Line().At(1, "LOW").Num(20, "240").Num(30, "24").Num(40, "12").Num(50, "99").Text,
        "END",
        "MISSION",
        "not read at all",
    };
    return L;
}

// Every line gets its newline, the last one too, so the line at index i is line i + 1 of the file.
std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// A deck on disk for as long as the object lives. Unlike TableFile it can exist several times at
// once, since a counter goes into the name beside the process id.
struct Deck {
    fs::path Path;
    explicit Deck(const std::string &text) {
        // Static, so the count runs on through all the tests of the process and no two decks get
        // the same name.
        static int count = 0;
        Path = fs::temp_directory_path() /
               ("rivvel2-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".inp");
        std::ofstream(Path, std::ios::binary) << text;
    }
    // Runs also when the import throws, so the failing cases leave no files behind.
    ~Deck() { fs::remove(Path); }
    KV_FileName Name() const { return KV_FileName(sondrel_test::ProgramPath(Path).c_str()); }
};

// The case is held by pointer, so a Read can be returned and moved while a reference to its case,
// as the full-deck test keeps, stays valid. The Read has to outlive such references.
struct Read {
    std::unique_ptr<Dravik_Case> Case = std::make_unique<Dravik_Case>();
    std::vector<std::string> Warnings;
};

// Writes the text to a file, imports it into a new case and gathers the warnings as plain strings.
// The file is gone again on return. When the import fails, the exception goes on to the caller and
// the half-filled case is dropped with the local Read.
Read ReadDeck(const std::string &text) {
    const Deck deck(text);
    Read out;
    Dravik_WarningSet warnings;
    Dravik_ReadCase_Rivvel2(deck.Name(), *out.Case, warnings);
    if (warnings.AreWarnings())
        for (auto it = warnings.GetWarningMessages(); it.IsValid(); it.Increment())
            out.Warnings.push_back(S(it.Value()));
    return out;
}

// Collects the pointers so that a test can check the count and use an index. The objects
// themselves are not copied, so the Read they came from must stay in scope.
template <class T> std::vector<T *> All(KV_ReadOnlyIterator<T *> it) {
    std::vector<T *> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// Stored locations are longitude and latitude in degrees, so their plain difference is no length.
// Both points are first taken into the case's plane, where the distance comes out in metres.
double PlaneDistance(Dravik_Case &c, const KV_Point<double> &a, const KV_Point<double> &b) {
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(c);
    const KV_Point<double> pa = toPlane.Transform(a), pb = toPlane.Transform(b);
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

// Altitudes are given in feet in the deck and held in metres in the case: 500 ft is expected as
// 152.4, with above ground level as the reference.
void ExpectAGLFeet(const Dravik_Altitude &altitude, double feet) {
    EXPECT_EQ(altitude.GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_NEAR(altitude.GetMagnitude(), feet * KV_MetersPerFoot, 1e-9);
}

} // namespace

TEST(ImportRivvel2, AFullDeckGivesEverySectionsValues) {
    Read in = ReadDeck(Joined(FullDeck()));
    Dravik_Case &c = *in.Case;
    // The deck has a stray line between sections and a MISSION title after END. Neither may cause
    // a warning.
    EXPECT_TRUE(in.Warnings.empty());
    const Dravik_Chunk_Site *site = Dravik_GetSite(c);
    EXPECT_TRUE(site->GetNoiseModels().Contains(Dravik_NoiseModelId_Rivvel));
    // The middle of the two LOCATION corners: longitude halfway between -117 and -116, latitude
    // halfway between 35 and 35.5.
    EXPECT_EQ(site->GetReferencePointLocation(), KV_Point<double>(-116.5, 35.25));
    EXPECT_EQ(S(site->GetReferencePointName()), "Center of imported Rivvel case's grid");
    EXPECT_NEAR(site->GetReferencePointElevation(), 2000 * KV_MetersPerFoot, 1e-9);
    EXPECT_DOUBLE_EQ(site->GetAverageFlyingDaysPerMonth(), 22);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(c);
    EXPECT_EQ(weather->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    // The deck gives 59 degrees Fahrenheit, and (59 - 32) x 5 / 9 = 15 degrees Celsius.
    EXPECT_NEAR(weather->GetManualTemperature(), 15, 1e-12);
    EXPECT_DOUBLE_EQ(weather->GetManualHumidity(), 70);
    const Dravik_Chunk_Run *run = Dravik_GetRun(c);
    EXPECT_DOUBLE_EQ(run->GetRivvelNoiseCalculationCutoff(), 65);
    EXPECT_EQ(run->GetNoiseMetric(), TESSAM_NoiseMetric_LDNMR);

    // The grid spans one degree of longitude and half a degree of latitude in 1,000 ft steps.
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(c);
    EXPECT_EQ(grid->GetCenterLocation(), KV_Point<double>(0, 0));
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(c);
    const KV_Point<double> low = toPlane.Transform({-117, 35}), high = toPlane.Transform({-116, 35.5});
    const double dx = std::fabs(high.x - low.x), dy = std::fabs(high.y - low.y), s = 1000 * KV_MetersPerFoot;
    // The number of steps is the extent divided by the spacing, rounded to the nearest whole with
    // a half going down, and there is one point more than steps. An extent of 298.4 steps gives
    // ceil(297.9) = 298 steps and 299 points; 298.5 steps give 299 points as well.
    const int nx = int(std::ceil(dx / s - 0.5)) + 1, ny = int(std::ceil(dy / s - 0.5)) + 1;
    EXPECT_EQ(grid->GetNumPoints(), KV_Point<int32_t>(nx, ny));
    // Rounding the steps changes the spacing slightly and differently in x and y. The grid takes
    // the mean of the two fitted spacings, so the result is near 1,000 ft but not exactly that.
    EXPECT_NEAR(grid->GetSpacing().x, (dx / (nx - 1) + dy / (ny - 1)) / 2, 1e-9);

    const std::vector<Dravik_Chunk_AvoidanceArea *> avoid = All(Dravik_GetAvoidanceAreas(c));
    ASSERT_EQ(avoid.size(), 1u);
    EXPECT_EQ(S(avoid[0]->GetInstanceName()), "School");
    EXPECT_NEAR(avoid[0]->GetRadius(), 3000 * KV_MetersPerFoot, 1e-9);
    ExpectAGLFeet(avoid[0]->GetCeiling(), 1500);

    // 10,000 ft apart east and north in the zone's grid (the UTM scale stays within 0.1 %).
    const std::vector<Dravik_Chunk_PointOfInterest *> points = All(Dravik_GetPointsOfInterest(c));
    ASSERT_EQ(points.size(), 2u);
    // "Ranch" lies 10,000 ft east of "School" and "Town" 10,000 ft north of it, which is 3,048 m
    // either way. Both are measured from the avoidance area, so this also shows that the two
    // sections convert coordinates alike.
    EXPECT_NEAR(PlaneDistance(c, points[0]->GetLocation(), avoid[0]->GetLocation()), 3048, 3.1);
    EXPECT_NEAR(PlaneDistance(c, points[1]->GetLocation(), avoid[0]->GetLocation()), 3048, 3.1);

    // A closed ring is stored open.
    const std::vector<Dravik_Chunk_MilitaryOperatingArea *> areas = All(Dravik_GetMilitaryOperatingAreas(c));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(S(areas[0]->GetInstanceName()), "Alpha");
    // The deck lists four corners, and the fourth repeats the first.
    EXPECT_EQ(areas[0]->GetPoints().GetLength(), 3);
    ExpectAGLFeet(areas[0]->GetFloor(), 500);
    ExpectAGLFeet(areas[0]->GetCeiling(), 18000);

    // The right turn of 90 degrees on 5,000 ft adds points at 30, 60 and 90 degrees on the arc.
    const std::vector<Dravik_Chunk_MilitaryTrainingRoute *> routes = All(Dravik_GetMilitaryTrainingRoutes(c));
    ASSERT_EQ(routes.size(), 1u);
    const auto &segments = routes[0]->GetSegments();
    // The three points of the deck and three on the arc: index 0 is the LW point, 1 the turn's
    // start, 2 to 4 the added points and 5 the last point.
    ASSERT_EQ(segments.GetLength(), 6);
    // With W in column 2 the line gives the left and the right width separately; with S it gives
    // one total width, which is shared equally between the sides.
    EXPECT_NEAR(segments[0].GetLeftWidth(), 2000 * KV_MetersPerFoot, 1e-9);
    EXPECT_NEAR(segments[0].GetRightWidth(), 3000 * KV_MetersPerFoot, 1e-9);
    EXPECT_NEAR(segments[1].GetLeftWidth(), 1000 * KV_MetersPerFoot, 1e-9) << "a symmetric width is halved";
    EXPECT_EQ(segments[1].GetLabelTextMethod(), Dravik_MilitaryTrainingRouteSegment::LabelText_Default);
    const double radius = 5000 * KV_MetersPerFoot;
    // The added points take over the widths and the floor of the line that starts the turn but
    // carry no label, so one turn shows one label on the route.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto &turn = segments[1 + k];
        EXPECT_EQ(turn.GetLabelTextMethod(), Dravik_MilitaryTrainingRouteSegment::LabelText_None);
        EXPECT_NEAR(turn.GetRightWidth(), 1000 * KV_MetersPerFoot, 1e-9);
        ExpectAGLFeet(turn.GetFloor(), 500);
        // The chord from the turn's start to the point k x 30 degrees along the arc.
        EXPECT_NEAR(PlaneDistance(c, turn.GetLocation(), segments[1].GetLocation()),
                    2 * radius * std::sin(k * 15 * KV_RadiansPerDegree), 0.002 * radius);
    }
    EXPECT_EQ(segments[5].GetWidthVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    EXPECT_EQ(segments[0].GetFloorVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);

    // The mission flies in the area at half its operations and on the route.
    const std::vector<Dravik_Chunk_TrainingProfile *> profiles = All(Dravik_GetTrainingProfiles(c));
    ASSERT_EQ(profiles.size(), 2u);
    // The profiles are told apart by name, so the test does not depend on their order. If neither
    // has the name, the second is taken and the name check below fails.
    const Dravik_Chunk_TrainingProfile *inArea =
        profiles[0]->GetInstanceName() == KV_String("low in Alpha") ? profiles[0] : profiles[1];
    const Dravik_Chunk_TrainingProfile *onRoute = inArea == profiles[0] ? profiles[1] : profiles[0];
    // The name is built from the mission as the operations line writes it, here "low", and not as
    // the MISSION section does, "LOW". That the two are joined at all shows that mission names
    // match in any case.
    EXPECT_EQ(S(inArea->GetInstanceName()), "low in Alpha");
    EXPECT_EQ(S(onRoute->GetInstanceName()), "LOW on IR-1");
    EXPECT_EQ(inArea->GetAreaOrRoute(), areas[0]->GetInstanceId());
    EXPECT_EQ(onRoute->GetAreaOrRoute(), routes[0]->GetInstanceId());
    // The area is given 50 percent: 600 x 0.5 = 300 by day and 24 x 0.5 = 12 at night.
    EXPECT_DOUBLE_EQ(inArea->GetNumOperations_Day(), 300);
    EXPECT_DOUBLE_EQ(inArea->GetNumOperations_Night(), 12);
    // 30 minutes in the deck, held as seconds.
    EXPECT_DOUBLE_EQ(inArea->GetAirTime(), 1800);
    // The TRACK OPS line has 99 in the columns where MOA OPS has the air time. It must be ignored,
    // so the value is compared with that of a newly made profile.
    EXPECT_DOUBLE_EQ(onRoute->GetAirTime(), Dravik_Chunk_TrainingProfile().GetAirTime())
        << "no air time on routes";
    // The deck says no more than code 16. The aircraft, engine, units and interpolation come from
    // looking that code up in the aircraft code table.
    EXPECT_EQ(S(inArea->GetAircraft()), "FX-16");
    EXPECT_EQ(S(inArea->GetEngine()), "RT-220 TURBOFAN");
    EXPECT_EQ(S(inArea->GetPowerUnits()), "%NC");
    EXPECT_EQ(inArea->GetNoisefilePowerSetting(),
              Dravik_NoisefilePowerSettingToken(
                  85, 3, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
    EXPECT_DOUBLE_EQ(inArea->GetAirspeed(), 450);
    // The TAPER value is in nautical miles of 1,852 m, so 2.5 becomes 4,630 m.
    EXPECT_NEAR(inArea->GetStandoffDistance(), 2.5 * 1852, 1e-9);
    ASSERT_EQ(inArea->GetAltitudeBands().GetLength(), 2);
    EXPECT_DOUBLE_EQ(inArea->GetAltitudeBands()[1].GetRelativeUtilization(), 40);
}

TEST(ImportRivvel2, CornersInEitherOrderGiveTheSameGrid) {
    std::vector<std::string> swapped = FullDeck();
    // Indexes 8 and 9 are the two corner lines. Afterwards the north-east corner comes first, and
    // the results must still be equal to the last bit, not merely close.
    std::swap(swapped[8], swapped[9]);
    Read a = ReadDeck(Joined(FullDeck())), b = ReadDeck(Joined(swapped));
    EXPECT_EQ(Dravik_GetSite(*a.Case)->GetReferencePointLocation(),
              Dravik_GetSite(*b.Case)->GetReferencePointLocation());
    EXPECT_EQ(Dravik_GetGrid(*a.Case)->GetNumPoints(), Dravik_GetGrid(*b.Case)->GetNumPoints());
    EXPECT_EQ(Dravik_GetGrid(*a.Case)->GetSpacing(), Dravik_GetGrid(*b.Case)->GetSpacing());
}

TEST(ImportRivvel2, AnUnknownAircraftCodeIsOneWarningAndMakesNoProfiles) {
    std::vector<std::string> deck = FullDeck();
    // Index 37 is the aircraft line of mission LOW, the one that both MOA OPS and TRACK OPS fly.
    // An unknown code therefore leaves both sections without a profile, yet the import goes on to
    // the end.
    deck[37] = Line().Num(10, "999").Num(20, "450").Num(30, "85").Text;
    // A second mission of the same code.
    deck.insert(deck.begin() + 41, {"MISSION", "HIGH", Line().Num(10, "999").Text, Line().Num(10, "0").Text});
    Read in = ReadDeck(Joined(deck));
    // Two missions have the code 999 and one warning is expected, so the warnings go by code and
    // not by mission.
    ASSERT_EQ(in.Warnings.size(), 1u);
    EXPECT_TRUE(in.Warnings[0].starts_with("Unrecognized aircraft code 999\n")) << in.Warnings[0];
    EXPECT_TRUE(All(Dravik_GetTrainingProfiles(*in.Case)).empty());
}

TEST(ImportRivvel2, BadLinesStopTheImportAtTheirField) {
    const struct {
        const char *What;
        size_t Index; // the line replaced, 0-based
        std::string Text;
        std::string Message;
        int Line;
    } cases[] = {
        {"no setup keyword", 0, "SETUP", "must start with the SETUP PARAMETERS section", 1},
        // A blank number read as 0, below the field's range: a spacing of 0 divided the grid's extent
        // (a case of -2147483647 points was saved).
        {"a blank grid spacing", 2, "",
         "Columns 1 to 10 are blank: a number from 1 to 1,000,000 is expected there.", 3},
        {"a spacing too fine for the area", 2, Line().Num(10, "1").Text,
         "The grid spacing of 1 ft gives more than 10000 grid points across the LOCATION area.", 12},
        {"no location keyword", 7, "PLACE", "must be the LOCATION section", 8},
        {"lower-case direction", 8, Line().At(1, Angle(35, 0, 0, 'n')).At(21, Angle(117, 0, 0, 'W')).Text,
         "'N', 'S', 'E', or 'W' expected", 9},
        {"181 degrees", 8, Line().At(1, Angle(181, 0, 0, 'N')).At(21, Angle(117, 0, 0, 'W')).Text,
         "The number 181 is out of range.", 9},
        {"point flag", 32, Line().At(1, " W").Num(20, "1").Text,
         "Flag in column 1 should be either 'L', 'T', or 'N'", 33},
        {"width flag", 32, Line().At(1, "LX").Num(20, "1").Text,
         "Flag in column 2 should be either 'W' or 'S'", 33},
        {"a turn beyond ten circles", 33, Line().At(1, "TS").Num(80, "5000").Num(90, "3601").Text,
         "The turn angle 3601\xB0 is out of range: the value must be between -3600 and 3600\xB0.", 34},
        {"a left turn beyond ten circles", 33, Line().At(1, "TS").Num(80, "5000").Num(90, "-3600.5").Text,
         "The turn angle -3600.5\xB0 is out of range", 34},
        {"undefined area", 43, Line().At(1, "alpha").Num(40, "50").Text,
         "Undefined MOA \"alpha\".  This MOA should have been defined by a previous MOA SPEC section.", 44},
        {"undefined track", 48, Line().At(1, "IR-2").Num(40, "100").Text,
         "Undefined track \"IR-2\".  This track should have been defined by a previous TRACK SPEC section.",
         49},
        // Numbers the case would be refused with when next opened.
        {"an airspeed of 0", 37, Line().Num(10, "16").Num(20, "0").Num(30, "85").Text,
         "The airspeed 0 is out of range: the value must be between 1 and 9999999.", 38},
        {"a band floor beyond any height", 39, Line().Num(10, "200000").Num(20, "2000").Num(30, "60").Text,
         "The height 200000 is out of range: the value must be between 0 and 100000.", 40},
        // Floors lie no lower than the ground and no higher than their ceilings.
        {"a band floor below the ground", 39, Line().Num(10, "-10").Num(20, "2000").Num(30, "60").Text,
         "The height -10 is out of range: the value must be between 0 and 100000.", 40},
        {"a band floor above its ceiling", 39, Line().Num(10, "3000").Num(20, "2000").Num(30, "60").Text,
         "The floor 3000 ft lies above the ceiling 2000 ft.", 40},
        {"an area floor above its ceiling", 28, Line().Num(10, "18001").Num(20, "18000").Text,
         "The floor 18001 ft lies above the ceiling 18000 ft.", 29},
        {"an area floor below the ground", 28, Line().Num(10, "-0.5").Num(20, "18000").Text,
         "The height -0.5 is out of range: the value must be between 0 and 100000.", 29},
        {"a track floor below the ground", 32,
         Line()
             .At(1, "LW")
             .Num(20, Ft(kEast))
             .Num(30, Ft(kNorth))
             .Num(40, "2000")
             .Num(50, "3000")
             .Num(60, "-1")
             .Text,
         "The height -1 is out of range: the value must be between 0 and 100000.", 33},
        {"an air time of 0", 45,
         Line().At(1, "low").Num(20, "600").Num(30, "60").Num(40, "24").Num(50, "0").Text,
         "The air time 0 is out of range: the value must be between 0.0166666666666667 and 1000000000.", 46},
        // Places no coordinate system holds: 1E308 ft reached an assertion and left the case file.
        {"an area corner beyond the globe", 25, Line().Num(10, "1E308").Num(20, Ft(kNorth)).Text,
         "The X coordinate 1e+308 is out of range: the value must be between -65739829 and 65739829.", 26},
        {"a track point beyond the globe", 32,
         Line().At(1, "LW").Num(20, Ft(kEast)).Num(30, "-1E308").Num(40, "2000").Num(50, "3000").Text,
         "The Y coordinate -1e+308 is out of range", 33},
        {"a track width beyond its page", 32,
         Line().At(1, "LW").Num(20, Ft(kEast)).Num(30, Ft(kNorth)).Num(40, "1E12").Num(50, "3000").Text,
         "The width 1000000000000 is out of range: the value must be between 0 and 100000.", 33},
        {"a power setting of 0", 37, Line().Num(10, "16").Num(20, "450").Num(30, "0").Text,
         "The power setting 0 is out of range", 38},
        {"day operations beyond their page", 45,
         Line().At(1, "low").Num(20, "1E10").Num(30, "60").Num(40, "24").Num(50, "30").Text,
         "The number of day operations 10000000000 is out of range", 46},
        {"undefined mission", 45, Line().At(1, "HIGH").Num(20, "600").Text,
         "Undefined mission \"HIGH\".  This mission should have been defined by a previous MISSION section.",
         46},
    };
    // Each case starts from a new full deck and replaces one line, so the numbering of the others
    // does not move. The cases also fix a difference between names: "alpha" does not find the area
    // "Alpha", whereas missions are found in any case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> deck = FullDeck();
        deck[c.Index] = c.Text;
        try {
            ReadDeck(Joined(deck));
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_Exception &e) {
            // The description is compared as raw bytes, because the expected texts hold the degree
            // sign as the single byte B0.
            const std::string text = S(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " "), std::string::npos) << text;
        }
    }
}

// A file that ends among its setup lines read the blank lines past its end as numbers ("Columns 1
// to 10 are blank ... line 3" for a file of its SETUP PARAMETERS line alone); it is refused as
// ending before its LOCATION lines, at the line past its end.
TEST(ImportRivvel2, AFileThatEndsBeforeItsLocationLinesSaysSo) {
    const struct {
        size_t Lines; // kept of the full deck
        std::string Message;
        int Line;
    } cases[] = {
        {1,
         "The file ends inside its SETUP PARAMETERS section, before the LOCATION lines that should follow "
         "it.",
         2},
        {3,
         "The file ends inside its SETUP PARAMETERS section, before the LOCATION lines that should follow "
         "it.",
         4},
        {7, "The file ends where its LOCATION lines should begin.", 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lines);
        std::vector<std::string> deck = FullDeck();
        deck.resize(c.Lines);
        try {
            ReadDeck(Joined(deck));
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_Exception &e) {
            const std::string text = S(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " "), std::string::npos) << text;
        }
    }
}

// A turn may go round more than once: one point is added per 30 degrees or part of them, up to the
// case's ten turns either way.
TEST(ImportRivvel2, TurnsBeyondACircleAddTheirPoints) {
    const struct {
        const char *Angle;
        // 400 / 30 = 13.3 gives 14 points, 720 / 30 gives 24 and 3600 / 30 gives 120. The sign
        // sets the direction of the turn and has no effect on the count.
        int Segments; // the three points of the track and the turn's own
    } cases[] = {{"400", 3 + 14}, {"-720", 3 + 24}, {"3600", 3 + 120}, {"-3600", 3 + 120}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Angle);
        std::vector<std::string> deck = FullDeck();
        // The turn line of the full deck with another angle. The remaining fields are written out
        // again because the whole line is replaced.
        deck[33] = Line()
                       .At(1, "TS")
                       .Num(20, Ft(kEast + 20000))
                       .Num(30, Ft(kNorth))
                       .Num(40, "2000")
                       .Num(60, "500")
                       .Num(80, "5000")
                       .Num(90, c.Angle)
                       .Text;
        Read in = ReadDeck(Joined(deck));
        const std::vector<Dravik_Chunk_MilitaryTrainingRoute *> routes =
            All(Dravik_GetMilitaryTrainingRoutes(*in.Case));
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0]->GetSegments().GetLength(), c.Segments);
    }
}

TEST(ImportRivvel2, AMissionDefinedTwiceOrABodyCutShortStopsTheImport) {
    std::vector<std::string> twice = FullDeck();
    // Index 41 is the MOA OPS title, so the second mission stands right behind the first. Its name
    // differs from "LOW" in case alone and must still count as the same.
    twice.insert(twice.begin() + 41, {"MISSION", "low", Line().Num(10, "16").Text, Line().Num(10, "0").Text});
    EXPECT_THROW(
        {
            try {
                ReadDeck(Joined(twice));
            } catch (const KV_Exception &e) {
                EXPECT_NE(S(e.GetDescription()).find("Mission \"low\" is defined more than once."),
                          std::string::npos);
                // Passes the same exception on. Without it the inner handler would swallow the
                // failure and EXPECT_THROW would report that nothing was thrown.
                throw;
            }
        },
        KV_Exception);
    // A count far beyond the file's lines ends at the end of the file with a message, at once.
    std::vector<std::string> cut = FullDeck();
    // Leaves the deck ending at the count line of AVOIDANCE, index 15, with no record after it.
    cut.resize(16);
    // Ten digits fill the field exactly, and the value is still below 2,147,483,647, so it can be
    // read as a 32-bit number. What is tested is the lack of lines, not a number that overflows.
    cut[15] = Line().Num(10, "2000000000").Text;
    EXPECT_THROW(ReadDeck(Joined(cut)), KV_Exception);
}

// The deck's section title lines (the metric's among them) and its counts, by their lines: every
// title deleted and every count made -1, one more or one less is refused with the line named,
// never read into a case with a section, a record or the metric lost.
TEST(ImportRivvel2, EachTitleDeletedAndEachCountSpoiltIsRefusedAtALine) {
    const std::vector<std::string> full = FullDeck();
    // The index of the first END, here 51. The search for titles stops there, so the MISSION line
    // behind it, which is not read, is not taken for a title.
    const size_t end = size_t(std::find(full.begin(), full.end(), "END") - full.begin());
    const std::vector<std::string> titles = {"LDNMR",      "AVOIDANCE", "SPECIFIC POINT", "MOA SPECIFICATION",
                                             "TRACK SPEC", "MISSION",   "MOA OPS",        "TRACK OPS"};
    struct Damage {
        std::string What;
        std::vector<std::string> Deck;
        size_t Index; // the line damaged, 0-based
    };
    std::vector<Damage> damages;
    // Starts behind the setup and LOCATION lines. The elevation at index 10 is also a lone number
    // in columns 1 to 10 and would otherwise be mistaken for a count.
    for (size_t i = 11; i < end; ++i) {
        const std::string &line = full[i];
        if (std::find(titles.begin(), titles.end(), line) != titles.end()) {
            std::vector<std::string> deck = full;
            // Later lines move up by one, so what follows the title now stands at its index.
            deck.erase(deck.begin() + long(i));
            damages.push_back({"without " + line, deck, i});
        }
        // A count: a whole number right-aligned in columns 1 to 10 alone.
        if (line.size() == 10 && line.find_first_not_of(' ') != std::string::npos &&
            line.find_first_not_of(" 0123456789") == std::string::npos) {
            const long count = std::stol(line);
            for (const long spoilt : {-1L, count + 1, count - 1}) {
                // For a count of 0, one less would be the same damage as -1. Every count in the
                // deck is at least 1, so each gives three damages, which the total below relies
                // on.
                if (spoilt == -1 && count == 0)
                    continue;
                std::vector<std::string> deck = full;
                deck[i] = Line().Num(10, std::to_string(spoilt)).Text;
                damages.push_back({"line " + std::to_string(i + 1) + " count " + std::to_string(count) +
                                       " as " + std::to_string(spoilt),
                                   deck, i});
            }
        }
    }
    // 8 titles and 3 x 9 counts make 35. The nine counts are one each for avoidance areas, points,
    // area corners, track points and mission bands, and two each for MOA OPS and TRACK OPS. The
    // check stops the test if the search above misses some of them, for example after a change to
    // the deck.
    ASSERT_EQ(damages.size(), titles.size() + 3 * 9);
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.What);
        // Written here and not through ReadDeck because the file's path is needed to look for it
        // in the message.
        const Deck deck(Joined(d.Deck));
        try {
            Read in;
            Dravik_WarningSet warnings;
            Dravik_ReadCase_Rivvel2(deck.Name(), *in.Case, warnings);
            ADD_FAILURE() << "the damaged deck was read";
        } catch (const KV_Exception &e) {
            const std::string text = sondrel_test::SystemText(Str(e.GetDescription()));
            EXPECT_NE(text.find(deck.Path.string()), std::string::npos) << text;
            const size_t at = text.find("at line ");
            ASSERT_NE(at, std::string::npos) << text;
            // "at line " has 8 characters, and stoul stops at the first character that is not a
            // digit.
            const size_t line = std::stoul(text.substr(at + 8));
            // The index counts from 0 and the message from 1, so the earliest line accepted is the
            // one just before the damage. The latest, end + 1, is the line of END in the undamaged
            // deck: a wrong count may come to light some sections later.
            EXPECT_GE(line, d.Index) << text;
            EXPECT_LE(line, end + 1) << text;
        }
    }
}

TEST(ImportRivvel2, ARecordBetweenSectionsOrADeckWithoutItsMetricSaysWhy) {
    std::vector<std::string> points = FullDeck();
    points[18] = Line().Num(10, "1").Text; // SPECIFIC POINT's count of 2 made 1: "Town" is left over
    std::vector<std::string> metric = FullDeck();
    metric.erase(metric.begin() + 13); // LDNMR
    const struct {
        const char *What;
        std::vector<std::string> Deck;
        std::string Message;
        int Line;
    } cases[] = {
        {"a point left over", points,
         "This line reads as a SPECIFIC POINT record, but stands outside any section: the title line of its "
         "section is missing, or the count before it is smaller than the lines that follow.",
         21},
        {"no metric", metric,
         "The Rivvel input file names no noise metric: a line holding one of LDN, CNEL, LEQ, CNELR, LDNMR, "
         "LMAX, SEL, SELR, SELU was expected before this line.",
         51},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        try {
            ReadDeck(Joined(c.Deck));
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_Exception &e) {
            const std::string text = S(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " "), std::string::npos) << text;
        }
    }
}

// The keyword must stand at the first byte, in capitals and complete; nothing needs to follow it,
// not even a newline. A file that is shorter than the keyword, or empty, is answered with false.
TEST(ImportRivvel2, RecognisesTheFileByItsFirstBytes) {
    const struct {
        std::string Bytes;
        bool Recognised;
    } cases[] = {{"SETUP PARAMETERS", true},
                 {"SETUP PARAMETERS\nanything", true},
                 {"Setup Parameters\n", false},
                 {" SETUP PARAMETERS\n", false},
                 {"SETUP", false},
                 {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Bytes);
        // The bytes go into the file as they are, with no newline added, so the first case is a
        // file that ends with the keyword.
        const Deck deck(c.Bytes);
        EXPECT_EQ(Dravik_ContainsCase_Rivvel2(deck.Name()), c.Recognised);
    }
    // A file that can't be opened is also answered with false; an exception here would fail the
    // test.
    EXPECT_FALSE(Dravik_ContainsCase_Rivvel2(KV_FileName("/nonexistent/deck.inp")));
}
