// The operations file writer: its column writers and description lines, the site and track sections
// with their limits, which sections each target gets, the OPX file that joins the operations file
// with the noise-data decks, and that a failed file never replaces the one under its name.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "SondrelTempFolder.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_ZephalRecords.h"

#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <OPS_TableSizes.h>

#include <gtest/gtest.h>
#include <w32si_fileflush.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies by pointer and length, not up to a terminator, so the result holds exactly the characters
// the KV_String counts and stays valid after the KV_String is gone.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Reads in binary mode so that carriage returns reach the caller, which the tests for plain line
// feeds depend on. A file that cannot be opened gives an empty string, not a failure, so a missing
// file shows up as a content mismatch at the caller.
std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, which closes the file, so its
// text can be read back as soon as the function returns. An existing file is replaced. Binary mode
// keeps the line endings exactly as the test spelled them.
void WriteFile(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A final line feed ends the last line and opens no further one: "A\n\n  -7\n" gives the three
// elements "A", "" and "  -7", and an empty text gives none. A carriage return would stay at the
// end of its line.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Cuts the columns first to last, counted from 1 with both ends included. Written lines lose their
// trailing blanks, so the line is first padded to the last column: "ABC" with columns 2 to 5 gives
// "BC  ". The argument first must be at least 1, because first - 1 is unsigned and would wrap.
std::string Columns(const std::string &line, size_t first, size_t last) {
    std::string padded = line;
    if (padded.size() < last)
        padded.resize(last, ' ');
    return padded.substr(first - 1, last - first + 1);
}

// The messages as "E: text" or "W: text".
std::vector<std::string> MessageLines(const Dravik_MessageSetGenerator &generator) {
    std::vector<std::string> lines;
    // The set is kept in a local variable so that it outlives the iterator walking it. Whatever is
    // not in the error category is marked "W: ".
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        lines.push_back((it.Value().Category == Dravik_MessageCategory_Error ? "E: " : "W: ") +
                        Text(it.Value().Description));
    return lines;
}

// A profile of the aircraft on the named track, with points of distance and height in metres,
// airspeed and power.
struct PoweredPoint {
    double Distance, Height, Airspeed, Power;
};
Dravik_Chunk_FlightProfile *AddPoweredProfile(Dravik_Case &aCase, const char *name, const char *aircraft,
                                              const char *track, std::initializer_list<PoweredPoint> points) {
    std::vector<Dravik_FlightProfileSegment> segments;
    for (const PoweredPoint &p : points) {
        Dravik_FlightProfileSegment s = Point({p.Distance, p.Height, p.Airspeed});
        // Only the number of the power setting is given; its operation code stays unknown and its
        // interpolation code unspecified, so the profiles built here say nothing about either.
        s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            p.Power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
        segments.push_back(s);
    }
    // The track is looked up by name in the case, so it has to be added before the profile that
    // flies it. The track length that the FLIGHTPROF section needs is recorded separately, when
    // the TRACK section is written.
    Dravik_Chunk_FlightProfile *profile =
        AddProfile(aCase, aircraft, segments, Dravik_GetFlightTrack(KV_String(track), aCase));
    profile->SetInstanceName(name);
    return profile;
}

// A creator whose sections the tests call one by one; its composed text is read back as lines.
class TestCreator : public Dravik_OPSFileCreator {
public:
    using Dravik_OPSFileCreator::Dravik_OPSFileCreator;
    using Dravik_OPSFileCreator::OPSTotalTrackLength;

    // Starts one more line so that the line still being composed is completed and becomes part of
    // the text. In the test of trailing blanks four starts, this one included, give three lines,
    // so neither the first start nor this last one adds an empty line of its own.
    std::vector<std::string> Written() {
        StartNewLine();
        return Lines(Text(GetText()));
    }
};

// Gives each test a temporary folder and a fresh current case. Tests change the case first and
// then ask for a creator, because the request set is built from the case at that moment. A test
// that switches to another case has to repoint Case, which Creator, AtFeet and the Add functions
// all go through.
class OPSFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "opsfile-XXXXXX").string();
        Folder = sondrel_test::MadeTempFolder(pattern);
        Case = &FreshCurrentCase();
    }
    void TearDown() override { fs::remove_all(Folder); }

    // Gives the path in the form the program takes, while the tests read and write the same file
    // directly through Folder / name.
    KV_FileName File(const char *name) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / name).c_str());
    }

    // A creator for the current state of the case.
    TestCreator &Creator(Dravik_OPSFileTargetType target = Dravik_OPSFileTarget_Tessam) {
        // Each call replaces the request set and the creator, so a reference returned by an
        // earlier call no longer points to a live object. The request set is the Tessam subset
        // whatever the target is; the target only reaches the creator.
        Requests =
            std::make_unique<Dravik_ZephalRecordSet>(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        Writer = std::make_unique<TestCreator>(File("case.ops"), target, *Case, *Requests, Messages);
        return *Writer;
    }

    // The one line the fields give.
    std::string Line(const std::function<void(TestCreator &)> &put) {
        TestCreator &c = Creator();
        c.StartNewLine();
        put(c);
        const std::vector<std::string> lines = c.Written();
        // A put that leaves no line at all gives an empty string here; indexing the empty vector
        // would be undefined behaviour.
        return lines.empty() ? std::string() : lines[0];
    }

    // Where the storage location of a point lies that the OPS file shows at X and Y feet.
    KV_Point<double> AtFeet(double x, double y) {
        // The transformation is fetched from the case on each call, so the result belongs to the
        // case and site as they stand at that moment. Going through it lets the tests state
        // positions in the feet they expect to read back from the records.
        return Dravik_GetOPSFileXYToStoreageTransformation(*Case).Transform(KV_Point<double>(x, y));
    }

    // The runway runs from 0, 0 to 8000, 0 feet, so its record shows those numbers for its two
    // ends. Tests that need other ends overwrite them afterwards.
    Dravik_Chunk_Runway *AddRunwayNamed(const char *name) {
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(*Case);
        runway->SetInstanceName(name);
        runway->SetLocation_End1(AtFeet(0, 0));
        runway->SetLocation_End2(AtFeet(8000, 0));
        return runway;
    }

    // The anchor may be a runway or a VTOL pad, as only its instance id is stored. Each path
    // segment is a length in metres and a turn in degrees: {100, 0} is a straight leg of 100 m,
    // {500, 90} a right turn of radius 500 m, and a negative angle turns left. An empty list gives
    // a track without segments.
    Dravik_Chunk_FlightTrack *AddTrackOn(const Dravik_Chunk *anchor, Dravik_FlightTrackTypeType type,
                                         const char *name, std::initializer_list<Dravik_PathSegment> path) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(*Case);
        track->SetInstanceName(name);
        track->SetRunwayOrPad(anchor->GetInstanceId());
        track->SetFlightTrackType(type);
        Dravik_Path segments(static_cast<int32_t>(path.size()));
        int32_t i = 0;
        for (const Dravik_PathSegment &segment : path)
            segments.SetSegment(i++, segment);
        track->SetPath(segments);
        return track;
    }

    fs::path Folder;
    Dravik_Case *Case = nullptr;
    // Collects the messages of every creator made through Creator() in one test. Tests that
    // compare the exact messages of several creators therefore use a generator of their own for
    // each.
    Dravik_MessageSetGenerator Messages;
    std::unique_ptr<Dravik_ZephalRecordSet> Requests;
    // Declared after the request set it was built from, so it is destroyed first when the fixture
    // goes away.
    std::unique_ptr<TestCreator> Writer;
};

// Column writers --------------------------------------------------------------------------------------

TEST_F(OPSFileTest, PutFloatWritesThePointAlwaysAndCutsAtTheRight) {
    struct Row {
        double Value;
        int32_t Last;
        const char *Line;
    };
    // Values are right-aligned and, when too long, lose decimals without rounding: 7.25 in three
    // columns becomes 7.2 and 33.3333333 in six becomes 33.333. A whole number keeps its point, so
    // 5 reads "5.". One third takes 18 characters and gets two blanks before it in 20 columns,
    // while 1e20 with its point fills all 22.
    const Row cases[] = {
        {0, 6, "    0."},
        {2.5, 6, "   2.5"},
        {-0.25, 6, " -0.25"},
        {7.25, 3, "7.2"},
        {0.05, 6, "  0.05"},
        {5, 6, "    5."},
        {33.3333333, 6, "33.333"},
        {1.0 / 3.0, 20, "  0.3333333333333333"},
        {1e20, 22, "100000000000000000000."},
        // A tiny value is written in fixed decimals, never with an exponent that the cut would drop.
        {7.18935e-4, 6, "0.0007"},
        {-3e-7, 10, "-0.0000003"},
    };
    for (const Row &c : cases) {
        SCOPED_TRACE(c.Value);
        std::string written;
        const std::string line =
            Line([&](TestCreator &w) { written = Text(w.PutFloat(c.Value, 1, c.Last)); });
        EXPECT_EQ(line, c.Line);
        // PutFloat returns the number as it stands in the record, after the cut but without the
        // padding. The expected line is therefore stripped of its leading blanks before the
        // comparison.
        EXPECT_EQ(written, std::string(c.Line).substr(std::string(c.Line).find_first_not_of(' ')));
    }
}

TEST_F(OPSFileTest, PutFloatAsIntRoundsHalvesDown) {
    // The results follow ceil(x - 0.5): 2.5 gives ceil(2.0) = 2, and -2.5 gives ceil(-3.0) = -3,
    // so halves go down on both sides of zero. For -0.4 the result is a negative zero, which must
    // be written as "0" without a minus sign.
    const std::pair<double, const char *> cases[] = {{2.5, "    2"},  {2.6, "    3"}, {-2.5, "   -3"},
                                                     {-0.4, "    0"}, {3.5, "    3"}, {-0.5, "   -1"}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(Line([&](TestCreator &w) { w.PutFloatAsInt(value, 1, 5); }), expected) << value;
}

// The 40 columns are split into two halves of 20, each with 19 columns for the angle and one for
// its letter. For columns 41 to 80 the longitude ends with its letter in 60 and the latitude in
// 80. The sign goes into the letter, and zero counts as east and north.
TEST_F(OPSFileTest, PutLongLatWritesAbsoluteValuesWithHemisphereLetters) {
    const std::string line =
        Line([](TestCreator &w) { w.PutLongLat(KV_Point<double>(-77.5, 38.5), 41, 80); });
    EXPECT_EQ(Columns(line, 41, 55), std::string(15, ' '));
    EXPECT_EQ(Columns(line, 56, 60), "77.5W");
    EXPECT_EQ(Columns(line, 76, 80), "38.5N");
    const std::string zero = Line([](TestCreator &w) { w.PutLongLat(KV_Point<double>(0, 0), 1, 40); });
    EXPECT_EQ(Columns(zero, 18, 20), "0.E");
    EXPECT_EQ(Columns(zero, 38, 40), "0.N");
    const std::string south = Line([](TestCreator &w) { w.PutLongLat(KV_Point<double>(12.25, -3), 1, 40); });
    EXPECT_EQ(Columns(south, 15, 20), "12.25E");
    EXPECT_EQ(Columns(south, 38, 40), "3.S");
}

TEST_F(OPSFileTest, AValueThatDoesNotFitStopsTheRunNamingTheFieldAndWritesNothingOfIt) {
    // Each value misses its field for a different reason: eleven characters in ten columns, six
    // digits in five, a whole part longer than the field, which a cut of decimals cannot cure, and
    // -12345.6, which rounds to -12346 and needs a sixth column for its sign. The last text would
    // fit its two columns and is refused for where those columns lie.
    const std::function<void(TestCreator &)> misfits[] = {
        [](TestCreator &w) { w.PutText("ELEVENCHARS", 1, 10, "name"); },
        [](TestCreator &w) { w.PutInt(123456, 1, 5, "name"); },
        [](TestCreator &w) { w.PutFloat(123456, 1, 4, "name"); },
        [](TestCreator &w) { w.PutFloatAsInt(-12345.6, 1, 5, "name"); },
        [](TestCreator &w) { w.PutText("X", 149, 150, "name"); },
    };
    for (const auto &put : misfits) {
        TestCreator &w = Creator();
        w.StartNewLine();
        // Text placed on the same line beforehand must survive the refused value, which shows that
        // the fit is checked before the line is touched.
        w.PutText("keep", 20, 23);
        EXPECT_THROW(put(w), KV_CancelCurrentOperationException);
        const std::vector<std::string> lines = w.Written();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string(19, ' ') + "keep");
    }
    const std::vector<std::string> messages = MessageLines(Messages);
    ASSERT_FALSE(messages.empty());
    // The message set is shared by all the creators of the loop, so the first message belongs to
    // the first misfit. Only its beginning is compared, which leaves the rest of the wording free.
    EXPECT_TRUE(messages[0].starts_with(
        "E: The name \"ELEVENCHARS\" of a record does not fit columns 1-10 of the operations file"))
        << messages[0];
}

TEST_F(OPSFileTest, LinesLoseTheirTrailingBlanksAndAnEmptyLineStaysEmpty) {
    TestCreator &w = Creator();
    w.StartNewLine();
    w.PutText("A  ", 1, 5);
    w.StartNewLine();
    // Two starts in a row leave an empty line between the records. It has to stay in the text,
    // since a reader counting lines would otherwise lose its place.
    w.StartNewLine();
    w.PutInt(-7, 3, 4);
    EXPECT_EQ(w.Written(), (std::vector<std::string>{"A", "", "  -7"}));
    EXPECT_EQ(Text(w.GetText()), "A\n\n  -7\n");
}

TEST_F(OPSFileTest, DescriptionTextsGiveTheirLinesUpToTheMaximum) {
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "line " + std::to_string(i) + (i < 20 ? "\n" : "");
    struct Row {
        std::string Text;
        int32_t Maximum;
        std::vector<std::string> Lines;
    };
    // Columns 11 to 70 hold 60 characters, so a line of 70 is cut to 60 and not wrapped onto a
    // second line. A line feed at the end opens a further, empty line, whereas an empty text has
    // no lines at all. A carriage return with its line feed counts as one break.
    const Row cases[] = {
        {"", 15, {}},
        {"word", 15, {"          word"}},
        {"word\n", 15, {"          word", ""}},
        {"one\r\ntwo", 15, {"          one", "          two"}},
        {std::string(70, 'x'), 15, {"          " + std::string(60, 'x')}},
        {twenty, 15, {}},
    };
    for (const Row &c : cases) {
        SCOPED_TRACE(c.Text);
        TestCreator &w = Creator();
        // The count and the lines written must agree, because a record such as a track states its
        // number of description lines before the lines themselves. A reader going by that count
        // would otherwise take a description line for the next record.
        const int32_t n = w.GetNumDescriptionLines(c.Text.c_str(), c.Maximum, 11, 70);
        w.PutDescriptionLines(c.Text.c_str(), c.Maximum, 11, 70);
        const std::vector<std::string> lines = w.Written();
        if (c.Text == twenty) {
            EXPECT_EQ(n, 15);
            ASSERT_EQ(lines.size(), 15u);
            EXPECT_EQ(lines[14], "          line 15");
        } else {
            EXPECT_EQ(n, static_cast<int32_t>(c.Lines.size()));
            EXPECT_EQ(lines, c.Lines);
        }
    }
}

// The line feed appears only when both parts have text. A feed after a lone long name would count
// as a second, empty description line, as "word\n" does in the description test.
TEST(OPSFileCreator, LongNameAndNotesCombineWithALineFeedBetween) {
    EXPECT_EQ(Dravik_OPSFileCreator::CombineLongNameAndNotes("", "N"), "N");
    EXPECT_EQ(Dravik_OPSFileCreator::CombineLongNameAndNotes("L", ""), "L");
    EXPECT_EQ(Dravik_OPSFileCreator::CombineLongNameAndNotes("L", "N"), "L\nN");
    EXPECT_EQ(Dravik_Noisefile_InterpolationCodeToUpperCaseName(Dravik_Noisefile_InterpolationCode_Parallel),
              "PARALLEL");
}

// Site sections ---------------------------------------------------------------------------------------

TEST_F(OPSFileTest, CaseAndAirfieldSectionsCarryTheSiteAndWeather) {
    Dravik_Chunk_Site *site = Dravik_GetSite(*Case);
    site->SetCaseName("A case");
    site->SetCaseNotes("");
    site->SetSiteName("A field");
    site->SetSiteNotes("");
    site->SetReferencePointName("TOWER");
    site->SetReferencePointLocation(KV_Point<double>(-86.5, 35.25));
    // The case holds metric values and the records show the customary units: 30.48 m reads 100 ft
    // and 15 degrees Celsius reads 59.F. A pressure of 1000 is 29.5299 inches of mercury, written
    // as 29.52 because the digits are cut and not rounded.
    site->SetReferencePointElevation(30.48);
    site->SetMagneticDeclination(-10.5);
    site->SetAnnualOperatingDays(250);
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(*Case);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(15);
    weather->SetManualHumidity(70);
    weather->SetManualPressure(1000);

    TestCreator &w = Creator();
    w.WriteSection_CASE();
    w.WriteSection_AIRFIELD();
    const std::vector<std::string> lines = w.Written();
    // The CASE section takes three lines and the AIRFIELD section its first five. Then come two
    // description lines, the operating days and an empty one for the empty site notes, two lines
    // for the noise model file and the modelled weather, and twelve monthly lines.
    ASSERT_EQ(lines.size(), 3u + 5u + 2u + 2u + 12u);
    EXPECT_EQ(lines[0], "CASE");
    // Only columns 1 to 29 and 55 to 60 are compared. The date and time of writing stand between
    // them and differ from run to run.
    EXPECT_EQ(Columns(lines[1], 1, 29), "opsfile.ops               7.0");
    EXPECT_EQ(Columns(lines[1], 55, 60), "     0");
    EXPECT_EQ(lines[2], "          A case");
    EXPECT_EQ(lines[3], "AIRFIELD");
    EXPECT_EQ(lines[4], "          A field");
    EXPECT_EQ(lines[5], " AirfldRP:         0         0       100               86.5W              35.25N");
    EXPECT_EQ(lines[6], "          TOWER");
    EXPECT_EQ(lines[7], "     10.5W         2         2");
    EXPECT_EQ(lines[8], "          250 operational days per year");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "ANYDGL.DGL          01-JAN-1997  10:20:30");
    EXPECT_EQ(lines[11], "  Modeled:      59.F    70.%RH 29.52inHg");
    EXPECT_EQ(Columns(lines[12], 1, 10), "  Monthly:");
    EXPECT_EQ(Columns(lines[13], 1, 10), std::string(10, ' '));
}

TEST_F(OPSFileTest, APositiveDeclinationIsEastAndZeroKeepsItsPoint) {
    Dravik_GetSite(*Case)->SetMagneticDeclination(0);
    TestCreator &w = Creator();
    w.WriteSection_AIRFIELD();
    // Without the CASE section before it, the declination line is the fifth line of the text; in
    // the test above the same line has index 7, three further on.
    EXPECT_EQ(Columns(w.Written()[4], 1, 10), "       0.E");
}

TEST_F(OPSFileTest, PointNavaidRunwayAndPadRecordsStandInTheirColumns) {
    Dravik_GetSite(*Case)->SetReferencePointElevation(30.48);
    Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(*Case);
    point->SetInstanceName("SCHOOL");
    point->SetLongName("Village school");
    point->SetLocation(AtFeet(4000, -3000));
    // 3.048 m is 10 ft, the number in the last field of the point's record. The navaid, the runway
    // ends and the static pad show 100 in that place instead, which is the site's elevation of
    // 30.48 m in feet.
    point->SetHeight(3.048);
    Dravik_Chunk_NavAid *navaid = Dravik_AddNavAid(*Case);
    navaid->SetInstanceName("VOR");
    navaid->SetLocation(AtFeet(-500, 250));
    Dravik_Chunk_Runway *runway = AddRunwayNamed("rw09l");
    runway->SetWidth(45.72);
    Dravik_Chunk_VTOLPad *vtol = Dravik_AddVTOLPad(*Case);
    vtol->SetInstanceName("helo1");
    vtol->SetLocation(AtFeet(100, 200));
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(*Case);
    pad->SetInstanceName("pad1");
    pad->SetLocation(AtFeet(2000, -1500));

    TestCreator &w = Creator();
    w.WriteSection_POINT();
    w.WriteSection_NAVAID();
    w.WriteSection_RUNWAY();
    w.WriteSection_VTOLPAD();
    w.WriteSection_STATICPAD();
    const std::vector<std::string> lines = w.Written();
    // Five keyword lines and six record lines, as a runway takes two: its ends in feet with its
    // width, then its positions in degrees. Runway and VTOL pad names are written in capitals,
    // while the static pad keeps "pad1" as entered.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "POINT              1");
    EXPECT_EQ(Columns(lines[1], 1, 40), "SCHOOL          4000     -3000        10");
    EXPECT_EQ(Columns(lines[1], 82, 123), "Village school" + std::string(22, ' ') + " 15 25");
    EXPECT_EQ(lines[2], "NAVAID             1");
    EXPECT_EQ(Columns(lines[3], 1, 40), "VOR             -500       250       100");
    EXPECT_EQ(lines[4], "RUNWAY             1");
    EXPECT_EQ(Columns(lines[5], 1, 70),
              "RW09L              0         0       100      8000         0       100");
    EXPECT_EQ(Columns(lines[6], 81, 83), "150");
    EXPECT_EQ(lines[7], "VTOLPAD            1");
    EXPECT_EQ(Columns(lines[8], 1, 30), "HELO1            100       200");
    EXPECT_EQ(lines[9], "STATICPAD          1");
    EXPECT_EQ(Columns(lines[10], 1, 40), "pad1            2000     -1500       100");
}

// A longitude or latitude of a fraction of a degree takes more digits than one of tens of degrees;
// read by the model's columns (19 for each angle, then its letter) every field keeps its own
// columns and stays set off by a blank from the field before it.
TEST_F(OPSFileTest, PositionsUnderOneDegreeKeepEveryColumnAndABlankBefore) {
    struct Position {
        double Longitude, Latitude;
    };
    // The point stands at the first runway end, both near the site's reference point.
    struct Row {
        Position Site, End1, End2;
    };
    const Row rows[] = {
        {{0.03, 51.47}, {0.03189698888277923, 51.46766722076345}, {-0.00627865058192842, 51.47}},
        {{32.45, 0}, {32.45, -0.00627865058192842}, {32.46, 0.03189698888277923}},
        {{0, 0}, {-0.00627865058192842, -0.03189698888277923}, {0.0318, 0.0063}},
        {{-97.24, 33.05}, {-97.24464641187866, 33.05491675790191}, {-97.25, 33.06}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.End1.Longitude) + " " + std::to_string(row.End1.Latitude));
        // Each row starts from a new case, so the point and runway of the row before do not add
        // records and the line numbers used below stay fixed.
        Case = &FreshCurrentCase();
        Dravik_GetSite(*Case)->SetReferencePointLocation(
            KV_Point<double>(row.Site.Longitude, row.Site.Latitude));
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(*Case);
        point->SetInstanceName("OFFEAST");
        point->SetHeight(1.524);
        point->SetLocation(KV_Point<double>(row.End1.Longitude, row.End1.Latitude));
        Dravik_Chunk_Runway *runway = AddRunwayNamed("R01");
        runway->SetLocation_End1(KV_Point<double>(row.End1.Longitude, row.End1.Latitude));
        runway->SetLocation_End2(KV_Point<double>(row.End2.Longitude, row.End2.Latitude));
        TestCreator &w = Creator();
        w.WriteSection_POINT();
        w.WriteSection_RUNWAY();
        const std::vector<std::string> lines = w.Written();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(Columns(lines[1], 31, 40), "         5");
        // The angle fields: the line, the first column and the position they must read as.
        struct Field {
            size_t Line, First;
            Position Expected;
        };
        const Field fields[] = {{1, 41, row.End1}, {4, 1, row.End1}, {4, 41, row.End2}};
        for (const Field &f : fields) {
            const std::string &line = lines[f.Line];
            // Each position takes 40 columns: 19 for the longitude and its letter at First + 19,
            // then 19 for the latitude and its letter at First + 39. For First = 41 that puts the
            // letters in columns 60 and 80.
            const std::string longitude = Columns(line, f.First, f.First + 18);
            const std::string latitude = Columns(line, f.First + 20, f.First + 38);
            EXPECT_EQ(longitude[0], ' ') << line;
            EXPECT_EQ(latitude[0], ' ') << line;
            EXPECT_EQ(Columns(line, f.First + 19, f.First + 19), f.Expected.Longitude < 0 ? "W" : "E")
                << line;
            EXPECT_EQ(Columns(line, f.First + 39, f.First + 39), f.Expected.Latitude < 0 ? "S" : "N") << line;
            // The value 0.03189698888277923 has 19 characters, as many as the angle's columns, so
            // a digit must go to leave the blank in front. Dropping the last one changes the value
            // by about 3e-17, far inside the tolerance of 1e-15.
            EXPECT_NEAR(std::stod(longitude), std::fabs(f.Expected.Longitude), 1e-15) << line;
            EXPECT_NEAR(std::stod(latitude), std::fabs(f.Expected.Latitude), 1e-15) << line;
        }
    }
}

// Flight tracks -------------------------------------------------------------------------------------

TEST_F(OPSFileTest, TrackSegmentsGiveFeetAnglesArcLengthsAndAnUnroundedTotal) {
    const Dravik_Chunk_Runway *runway = AddRunwayNamed("09l");
    AddTrackOn(runway, Dravik_FlightTrackType_Departure, "DEP",
               {{100, 0}, {500, 90}, {200, -45}, {300, 33.3333333}});
    AddTrackOn(runway, Dravik_FlightTrackType_Arrival, "ARR", {});
    Dravik_Chunk_VTOLPad *vtol = Dravik_AddVTOLPad(*Case);
    vtol->SetInstanceName("H1");
    Dravik_Chunk_FlightTrack *onPad =
        AddTrackOn(vtol, Dravik_FlightTrackType_ClosedPattern, "PAT", {{100, 0}});
    onPad->SetInitialPadHeading(270);
    onPad->SetLongName("Around");

    TestCreator &w = Creator();
    w.WriteSection_TRACK();
    const std::vector<std::string> lines = w.Written();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "TRACK              3");
    // Instance order: ARR, DEP, PAT.
    EXPECT_EQ(lines[1], "ARR              ARR          09L             0.00         0         0");
    EXPECT_EQ(lines[2], "DEP              DEP09L                       0.00         0         4");
    // The columns are the length or radius in whole feet, the turn, the length flown in the
    // segment and the running total. 500 m is a radius of 1640 ft, and a quarter circle of it is
    // 2576.1 ft long; added to the 328 ft before it, that gives 2904.
    EXPECT_EQ(lines[3], "                 328       0.        328       328");
    EXPECT_EQ(lines[4], "                1640      90.R      2576      2904");
    EXPECT_EQ(Columns(lines[5], 11, 30), "       656      45.L");
    EXPECT_EQ(Columns(lines[6], 24, 30), "33.333R");
    EXPECT_EQ(lines[7], "PAT              PATH1        H1              270.         1         1");
    EXPECT_EQ(lines[8], "          Around");

    const double f = 3.280839895013123;
    const double d2 = std::ceil(500 * f - 0.5), d3 = std::ceil(200 * f - 0.5), d4 = std::ceil(300 * f - 0.5);
    // Repeats the sum from the values as they stand in the records: radii rounded to whole feet
    // and the last angle cut to 33.333, but arc lengths left unrounded. It comes to about 3991.8
    // ft, shown as 3992. Summing rounded arcs or the case's exact metres would give another total.
    const double total = 328 + d2 * 3.141592653589793 * 90 / 180 + d3 * 3.141592653589793 * 45 / 180 +
                         d4 * 3.141592653589793 * 33.333 / 180;
    EXPECT_DOUBLE_EQ(w.OPSTotalTrackLength[KV_String("DEP")], total);
    // Builds the expected number right-aligned in ten columns, rounded with the same ceil(x - 0.5)
    // rule that PutFloatAsInt follows.
    EXPECT_EQ(Columns(lines[6], 41, 50),
              std::string(10 - std::to_string(static_cast<long>(std::ceil(total - 0.5))).size(), ' ') +
                  std::to_string(static_cast<long>(std::ceil(total - 0.5))));
    EXPECT_EQ(w.OPSTotalTrackLength[KV_String("ARR")], 0.0);
}

// The track is added straight to the case and never given a runway or pad, which AddTrackOn would
// have set. The message has to name the track so that a user can find it among many.
TEST_F(OPSFileTest, ATrackWithoutItsRunwayStopsTheRun) {
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(*Case);
    track->SetInstanceName("LOST");
    TestCreator &w = Creator();
    EXPECT_THROW(w.WriteSection_TRACK(), KV_CancelCurrentOperationException);
    ASSERT_EQ(MessageLines(Messages).size(), 1u);
    EXPECT_NE(MessageLines(Messages)[0].find("\"LOST\" has no runway or VTOL pad"), std::string::npos);
}

// Limits --------------------------------------------------------------------------------------------

TEST_F(OPSFileTest, EveryListAcceptsItsLimitAndStopsOnePastIt) {
    // One row for each list: how to add an element to a case, which section writes the list, and
    // the message expected past the limit. The section is held as a member pointer so that the
    // same loop can drive all of them.
    struct Limit {
        const char *Keyword;
        int32_t Max;
        std::function<void(Dravik_Case &, int32_t)> Add;
        void (Dravik_OPSFileCreator::*Write)();
        const char *Message;
    };
    const Limit limits[] = {
        {"POINT", 100,
         [](Dravik_Case &c, int32_t i) {
             // Counting from 1000 gives every point a name of its own with the same number of
             // digits.
             Dravik_AddPointOfInterest(c)->SetInstanceName(
                 KV_String(("P" + std::to_string(1000 + i)).c_str()));
         },
         &Dravik_OPSFileCreator::WriteSection_POINT,
         "E: Too many points of interest.  Tessam/Orvat/Kaldo allow a maximum of 100 points of interest."},
        {"NAVAID", 100, [](Dravik_Case &c, int32_t) { Dravik_AddNavAid(c); },
         &Dravik_OPSFileCreator::WriteSection_NAVAID,
         "E: Too many navigational aids.  Tessam/Orvat/Kaldo allow a maximum of 100 navigational aids."},
        {"RUNWAY", 50, [](Dravik_Case &c, int32_t) { Dravik_AddRunway(c); },
         &Dravik_OPSFileCreator::WriteSection_RUNWAY,
         "E: Too many runways.  Tessam/Orvat/Kaldo allow a maximum of 50 runways."},
        {"VTOLPAD", 50, [](Dravik_Case &c, int32_t) { Dravik_AddVTOLPad(c); },
         &Dravik_OPSFileCreator::WriteSection_VTOLPAD,
         "E: Too many VTOL pads.  Tessam/Orvat/Kaldo allow a maximum of 50 VTOL pads."},
        {"STATICPAD", 150, [](Dravik_Case &c, int32_t) { Dravik_AddStaticPad(c); },
         &Dravik_OPSFileCreator::WriteSection_STATICPAD,
         "E: Too many static pads.  Tessam allows a maximum of 150 static pads."},
        {"TRACK", 400,
         [](Dravik_Case &c, int32_t) {
             // The first call creates a runway and later ones reuse it. With a runway for each
             // track, the case would hold far more than the 50 runways allowed, and the track
             // limit would no longer be the only one exceeded.
             const KV_UID runway = Dravik_GetRunways(c).IsValid()
                                       ? Dravik_GetRunways(c).Value()->GetInstanceId()
                                       : Dravik_AddRunway(c)->GetInstanceId();
             Dravik_AddFlightTrack(c)->SetRunwayOrPad(runway);
         },
         &Dravik_OPSFileCreator::WriteSection_TRACK,
         "E: Too many flight tracks.  Tessam/Orvat/Kaldo allow a maximum of 400 flight tracks."},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.Keyword);
        Case = &FreshCurrentCase();
        for (int32_t i = 0; i < limit.Max; ++i)
            limit.Add(*Case, i);
        {
            // The full list gets a generator, request set and creator of its own, so it can be
            // shown to give no message. After one more element all three are built anew, because
            // the request set is made from the case as it stands.
            Dravik_MessageSetGenerator fresh;
            Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
            TestCreator w(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, fresh);
            (w.*limit.Write)();
            const std::vector<std::string> lines = w.Written();
            ASSERT_FALSE(lines.empty());
            // Right-aligns the limit in six columns: six blanks followed by "100" lose their first
            // three characters and leave "   100".
            EXPECT_EQ(
                Columns(lines[0], 15, 20),
                (std::string(6, ' ') + std::to_string(limit.Max)).substr(std::to_string(limit.Max).size()));
            EXPECT_TRUE(MessageLines(fresh).empty());
        }
        limit.Add(*Case, limit.Max);
        Dravik_MessageSetGenerator fresh;
        Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        TestCreator w(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, fresh);
        EXPECT_THROW((w.*limit.Write)(), KV_CancelCurrentOperationException);
        // Nothing may be written when the limit is passed, not even the keyword with its count, so
        // the number of elements has to be checked before the header line.
        EXPECT_TRUE(w.Written().empty());
        EXPECT_EQ(MessageLines(fresh), std::vector<std::string>{limit.Message});
    }
}

// Targets and the whole file --------------------------------------------------------------------------

TEST_F(OPSFileTest, NoTerrainCheckIsForOrvatOnlyAndEveryFileEndsWithEndops) {
    // The keyword is switched on for all three targets, so its absence from two of the files comes
    // from the target and not from the setting. It is switched off at the end to show that Orvat
    // depends on the setting as well.
    Dravik_GetRun(*Case)->SetInsertNoTerrCheckKeyword(true);
    for (Dravik_OPSFileTargetType target :
         {Dravik_OPSFileTarget_Tessam, Dravik_OPSFileTarget_Kaldo, Dravik_OPSFileTarget_Orvat}) {
        SCOPED_TRACE(target);
        Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        Dravik_CreateOPSFile(File("case.ops"), target, *Case, requests, Messages);
        const std::string text = ReadFile(Folder / "case.ops");
        EXPECT_TRUE(
            text.ends_with(target == Dravik_OPSFileTarget_Orvat ? "\nNOTERRCHECK\nENDOPS\n" : "\nENDOPS\n"));
        EXPECT_EQ(text.find("NOTERRCHECK") != std::string::npos, target == Dravik_OPSFileTarget_Orvat);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.find(" \n"), std::string::npos);
        const bool tessam = target == Dravik_OPSFileTarget_Tessam;
        // In a Tessam file the flight sections appear with a count of 0 even when the case has no
        // profiles, whereas the static section is left out altogether.
        EXPECT_EQ(text.find("\nFLIGHTAC           0\nFLIGHTPROF         0\n") != std::string::npos, tessam);
        EXPECT_EQ(text.find("STATICAC"), std::string::npos);
    }
    Dravik_GetRun(*Case)->SetInsertNoTerrCheckKeyword(false);
    Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_CreateOPSFile(File("case.ops"), Dravik_OPSFileTarget_Orvat, *Case, requests, Messages);
    EXPECT_EQ(ReadFile(Folder / "case.ops").find("NOTERRCHECK"), std::string::npos);
}

TEST_F(OPSFileTest, AFailedFileLeavesTheOneUnderItsNameUntouched) {
    WriteFile(Folder / "case.ops", "CASE\nold\nENDOPS\n");
    // The loop runs up to and including the maximum, so it adds one runway too many and makes the
    // writer fail after the call has begun.
    for (int i = 0; i <= Dravik_GetTessamMaxNumRunways(); ++i)
        Dravik_AddRunway(*Case);
    Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    EXPECT_THROW(
        Dravik_CreateOPSFile(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, Messages),
        KV_CancelCurrentOperationException);
    EXPECT_EQ(ReadFile(Folder / "case.ops"), "CASE\nold\nENDOPS\n");
    // The old file must be the only entry in the folder, so a failed run may not leave a partly
    // written file under another name either.
    for (const auto &entry : fs::directory_iterator(Folder))
        EXPECT_EQ(entry.path().filename(), "case.ops");
}

// OPX file ------------------------------------------------------------------------------------------

class OPXFileTest : public OPSFileTest {
protected:
    // Joins the three input files into a.opx and turns the outcome into text: an empty string when
    // it succeeds, otherwise the exception's name and description with a bar between. Only
    // KV_Exception and its kin are caught; anything else ends the test.
    std::string Failure() {
        try {
            Dravik_CreateOPXFile(File("a.ops"), File("a.o10"), File("a.o11"), File("a.opx"));
        } catch (const KV_Exception &e) {
            return Text(e.GetName()) + "|" + Text(e.GetDescription());
        }
        return "";
    }
};

TEST_F(OPXFileTest, ThePartsJoinWithSingleLineFeedsAndNoCarriageReturns) {
    // Blank lines and blanks around each part are dropped, so the space before FLIGHTNOISE goes,
    // while the indentation of the lines inside a part stays. Blanks at the end of a line go too,
    // as "  rec one " shows. The parts then meet at one line feed, and the result ends with one.
    WriteFile(Folder / "a.ops", "\n\nCASE\r\nx\r\nENDOPS\n\n");
    WriteFile(Folder / "a.o10", " FLIGHTNOISE\r\n  rec one \r\n");
    WriteFile(Folder / "a.o11", "STATICNOISE\n  rec\nENDNOISE\r\n");
    EXPECT_EQ(Failure(), "");
    EXPECT_EQ(ReadFile(Folder / "a.opx"),
              "CASE\nx\nENDOPS\nFLIGHTNOISE\n  rec one\nSTATICNOISE\n  rec\nENDNOISE\n");
}

// The model inputs are written again by every run, so only the user's own files pay for a flush to
// the disk; the case file still gets one.
TEST_F(OPXFileTest, TheModelInputsGoUnflushedAndTheCaseFileFlushed) {
    WriteFile(Folder / "a.o10", "FLIGHTNOISE\n");
    WriteFile(Folder / "a.o11", "STATICNOISE\nENDNOISE\n");
    // The counter is read before the files are made and compared with its later values. The case
    // saved at the end has to raise it, which proves that the counter works and that the equality
    // above it means something.
    const ULONGLONG before = W32SI_GetFileFlushCount();
    const Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_CreateOPSFile(File("a.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, Messages);
    EXPECT_EQ(Failure(), "");
    EXPECT_EQ(W32SI_GetFileFlushCount(), before);
    Dravik_SaveCase(File("a.dravik"), *Case, Dravik_CaseFileFormat_Binary);
    EXPECT_GT(W32SI_GetFileFlushCount(), before);
}

TEST_F(OPXFileTest, AWrongBeginningOrEndIsRefusedAndNoOPXFileRemains) {
    const std::string abs = Text(File("a.o11").GetAbsolutePathName());
    struct Row {
        const char *Ops, *Flight, *Static;
        std::string Failure;
    };
    // The prefixes are compared by exact case, so "case" is refused. The second row stands for a
    // static deck cut off before its end: it starts correctly, and only the missing ENDNOISE gives
    // it away.
    const Row cases[] = {
        {"case\nENDOPS", "FLIGHTNOISE", "STATICNOISE\nENDNOISE",
         "Missing file prefix|The file \"" + Text(File("a.ops").GetAbsolutePathName()) +
             "\" does not begin with the text \"CASE\"."},
        {"CASE\nENDOPS", "FLIGHTNOISE", "STATICNOISE\n  cut short",
         "Missing file suffix|The file \"" + abs + "\" does not end with the text \"ENDNOISE\"."},
        {"CASE\nENDOPS", "NOISE", "STATICNOISE\nENDNOISE",
         "Missing file prefix|The file \"" + Text(File("a.o10").GetAbsolutePathName()) +
             "\" does not begin with the text \"FLIGHTNOISE\"."},
    };
    for (const Row &c : cases) {
        // An earlier OPX file is put in place before each attempt and must be gone after the
        // failure. This differs from the operations file, where the previous one stays: here a
        // model must not find a joined file that no longer matches its parts.
        WriteFile(Folder / "a.opx", "old");
        WriteFile(Folder / "a.ops", c.Ops);
        WriteFile(Folder / "a.o10", c.Flight);
        WriteFile(Folder / "a.o11", c.Static);
        EXPECT_EQ(Failure(), c.Failure);
        EXPECT_FALSE(fs::exists(Folder / "a.opx"));
    }
    // The operations file from the last row is valid, so the failure comes from the missing flight
    // deck alone.
    fs::remove(Folder / "a.o10");
    EXPECT_EQ(Failure(), "File not found|The file \"" + Text(File("a.o10").GetAbsolutePathName()) +
                             "\" could not be opened for reading.");
    EXPECT_FALSE(fs::exists(Folder / "a.opx"));
}

// Tessam aircraft and profiles -------------------------------------------------------------------

// The file with the date and time of its CASE record blanked.
std::string Masked(std::string text) {
    // The position after the first line feed is column 1 of the CASE record. The date takes
    // columns 31 to 41 and the time columns 43 to 50, hence the offsets 30 and 42 with lengths 11
    // and 8. The text keeps its length, so all other columns still line up with the expected file.
    const size_t second = text.find('\n') + 1;
    text.replace(second + 30, 11, 11, '*');
    text.replace(second + 42, 8, 8, '*');
    return text;
}

TEST_F(OPSFileTest, TheAirfieldCaseGivesTheExpectedTessamFile) {
    Case = &MakeAirfieldCase();
    Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_CreateOPSFile(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, Messages);
    const std::string written = ReadFile(Folder / "case.ops");
    const std::string expected = ReadFile(fs::path(SONDREL_TEST_DATA_DIR) / "opsfile" / "airfield.ops");
    // The expected file was read before this point, so a run that updates it still compares with
    // the old content and passes only if nothing changed; the next run uses the new one. Any value
    // of the variable, even an empty one, switches the update on. The text is stored masked, as
    // the comparison needs it.
    if (std::getenv("SONDREL_UPDATE_EXPECTED"))
        WriteFile(fs::path(SONDREL_TEST_DATA_DIR) / "opsfile" / "airfield.ops", Masked(written));
    EXPECT_EQ(Masked(written), expected);
    EXPECT_TRUE(MessageLines(Messages).empty());
    const std::vector<std::string> lines = Lines(written);
    ASSERT_GT(lines.size(), 2u);
    // The masked comparison ignores the date and time, so they are checked here: the date is
    // today's, with the month's name in capitals, and column 45 holds the colon after the hours.
    EXPECT_EQ(
        Columns(lines[1], 31, 41),
        Text(KV_ToUpper(KV_PointInTime::GetCurrentLocal().Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}"))));
    EXPECT_EQ(Columns(lines[1], 45, 45), ":");
}

TEST_F(OPSFileTest, KaldoAndOrvatGetNoneOfTheTessamAircraftSections) {
    Case = &MakeAirfieldCase();
    Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    // The same request set serves both targets, so it is the target that keeps the Tessam sections
    // out. The two tracks must still be there, which shows that the files are not simply empty.
    for (Dravik_OPSFileTargetType target : {Dravik_OPSFileTarget_Kaldo, Dravik_OPSFileTarget_Orvat}) {
        Dravik_CreateOPSFile(File("case.ops"), target, *Case, requests, Messages);
        const std::string text = ReadFile(Folder / "case.ops");
        for (const char *keyword : {"\nFLIGHTAC", "\nFLIGHTPROF", "\nSTATICAC", "\nSTATICPROF"})
            EXPECT_EQ(text.find(keyword), std::string::npos) << keyword;
        EXPECT_NE(text.find("\nTRACK              2\n"), std::string::npos);
        EXPECT_TRUE(text.ends_with("\nENDOPS\n"));
    }
}

TEST_F(OPSFileTest, ProfileDistancesStopShortOfTheTrackEndAndEveningsNeedThreePeriods) {
    AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{1000 * 0.3048, 0}});
    // The track is 1000 ft long, and the three points lie at 0 ft, 500 ft and 600 m, the last
    // being about 1968 ft and so beyond the track's end. Only that one may be moved.
    Dravik_Chunk_FlightProfile *profile = AddPoweredProfile(
        *Case, "P1", "TX-38", "T1", {{0, 0, 200, 75}, {500 * 0.3048, 100, 200, 75}, {600, 300, 200, 75}});
    profile->SetNumOperations_Evening(2);
    for (auto periods : {Dravik_Chunk_Site::NumDailyPeriods_2, Dravik_Chunk_Site::NumDailyPeriods_3}) {
        Dravik_GetSite(*Case)->SetNumDailyPeriods(periods);
        TestCreator &w = Creator();
        w.WriteSection_TRACK();
        w.WriteSection_FLIGHTPROF();
        const std::vector<std::string> lines = w.Written();
        ASSERT_EQ(lines.size(), 3u + 1u + 2u + 3u);
        // The two evening operations stay in the case in both passes; with two daily periods the
        // record shows 0 for them.
        EXPECT_EQ(Columns(lines[5], 43, 50),
                  periods == Dravik_Chunk_Site::NumDailyPeriods_3 ? "      2." : "      0.");
        EXPECT_EQ(Columns(lines[6], 11, 30), "         0         0");
        EXPECT_EQ(Columns(lines[7], 11, 30), "       500       328");
        // 600 m lies beyond the 1000 ft track: 0.6 ft short of its end.
        EXPECT_EQ(Columns(lines[8], 11, 30), "       999       984");
    }
}

// A point on its track is written where it lies: a point at the end of a 1000 ft track keeps its
// last foot (not 999), so that an imported deck runs as itself. Only a point beyond the track's
// end in whole feet is held short of it.
TEST_F(OPSFileTest, AProfilePointOnItsTrackIsWrittenWhereItLies) {
    // The decision is made on whole feet. 1000.4 ft rounds to 1000, which is not beyond the track,
    // and is written so; 1000.6 ft rounds to 1001 and is moved to 999.4 ft, written as 999.
    const struct {
        double Feet;      // the point's distance along the 1000 ft track
        const char *Text; // columns 11-20 of its segment line
    } cases[] = {
        {1000.0, "      1000"}, {999.6, "      1000"},  {1000.4, "      1000"},
        {999.4, "       999"},  {1000.6, "       999"}, {1500.0, "       999"},
    };
    AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{1000 * 0.3048, 0}});
    for (const auto &c : cases) {
        Dravik_Chunk_FlightProfile *profile =
            AddPoweredProfile(*Case, "P1", "TX-38", "T1", {{0, 0, 200, 75}, {c.Feet * 0.3048, 100, 200, 75}});
        TestCreator &w = Creator();
        w.WriteSection_TRACK();
        w.WriteSection_FLIGHTPROF();
        const std::vector<std::string> lines = w.Written();
        ASSERT_EQ(lines.size(), 3u + 1u + 2u + 2u) << c.Feet;
        EXPECT_EQ(Columns(lines[7], 11, 20), c.Text) << c.Feet << " ft";
        // The profile is removed so that the next pass again finds just one in the section. A
        // second one would change the number of lines and shift the line that is checked.
        Case->DeleteChunk(profile->GetInstanceId());
    }
}

TEST_F(OPSFileTest, ARunupWithoutStaticDataOfNoSuppressorStopsTheRun) {
    const std::string tail = ", engine J-85 TURBOJET, and noise suppressor NONE.  Static data for this "
                             "aircraft/engine pair is needed for the pre-flight runup calculations.";
    const std::pair<const char *, std::string> cases[] = {
        {"TX-38", "E: Noisefile does not contain any static records for aircraft TX-38" + tail},
        {"MY-38",
         "E: Noisefile does not contain any static records for aircraft TX-38 (which is being used as a "
         "substitute for MY-38)" +
             tail},
    };
    for (const auto &[aircraft, message] : cases) {
        Case = &MakeAirfieldCase();
        // The substitution exists in both passes, but only the second profile flies MY-38. This
        // shows that the message mentions a substitute only when one is really used.
        Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(*Case);
        substitution->SetNewAircraftName("MY-38");
        substitution->SetSubstitutionAircraft("TX-38");
        // The request set could not be collected with this profile, so it is made before it.
        Dravik_MessageSetGenerator messages;
        Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        TestCreator w(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, messages);
        Dravik_Chunk_FlightProfile *profile =
            AddPoweredProfile(*Case, "TX38DEP", "TX-38", "D09", {{0, 0, 0, 100}, {1500, 0, 160, 100}});
        profile->SetAircraft(aircraft);
        // Writing the tracks first makes the length of D09 known. Without it the profile section
        // would stop for the missing track and never reach the static data.
        w.WriteSection_TRACK();
        EXPECT_THROW(w.WriteSection_FLIGHTPROF(), KV_CancelCurrentOperationException);
        EXPECT_EQ(MessageLines(messages), std::vector<std::string>{message});
    }
}

TEST_F(OPSFileTest, AProfileOnATrackTheFileDoesNotHoldStopsTheRun) {
    AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{3000, 0}});
    AddPoweredProfile(*Case, "P1", "TX-38", "T1", {{0, 0, 200, 75}});
    TestCreator &w = Creator();
    // The TRACK section has not run, so no track length is known.
    EXPECT_THROW(w.WriteSection_FLIGHTPROF(), KV_CancelCurrentOperationException);
    EXPECT_EQ(MessageLines(Messages),
              std::vector<std::string>{"E: The flight profile \"P1\" flies no flight track "
                                       "of the operations file, so the file cannot be "
                                       "written."});
}

TEST_F(OPSFileTest, ProfileListsAcceptTheirLimitAndStopOnePastIt) {
    struct Limit {
        const char *Keyword;
        int32_t Max;
        std::function<void(Dravik_Case &)> Add;
        void (Dravik_OPSFileCreator::*Write)();
        const char *Message;
    };
    const Limit limits[] = {
        {"FLIGHTPROF", 2000,
         [](Dravik_Case &c) {
             AddPoweredProfile(c, "P", "TX-38", "A09", {{0, 0, 200, 75}});
         },
         &Dravik_OPSFileCreator::WriteSection_FLIGHTPROF,
         "E: Too many flight profiles.  Tessam allows a maximum of 2000 flight profiles."},
        {"STATICPROF", 500,
         [](Dravik_Case &c) {
             Dravik_Chunk_StaticProfile *p = Dravik_AddStaticProfile(c);
             // Copies everything but the name from RUN16, which the airfield case already holds,
             // so each copy is as complete as that one and the limit is the only reason left to
             // stop.
             const Dravik_Chunk_StaticProfile *model = Dravik_GetStaticProfile(KV_String("RUN16"), c);
             p->SetAircraft(model->GetAircraft());
             p->SetEngine(model->GetEngine());
             p->SetNoiseSuppressor(model->GetNoiseSuppressor());
             p->SetPowerUnits(model->GetPowerUnits());
             p->SetStaticPad(model->GetStaticPad());
             p->SetSegments(model->GetSegments());
         },
         &Dravik_OPSFileCreator::WriteSection_STATICPROF,
         "E: Too many static profiles.  Tessam allows a maximum of 500 static profiles."},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.Keyword);
        Case = &MakeAirfieldCase();
        // The airfield case already holds two flight profiles and one static profile. Counting
        // starts from there, so that the list has exactly its limit after the loop.
        const int32_t present = limit.Keyword[0] == 'F' ? 2 : 1;
        for (int32_t i = present; i < limit.Max; ++i)
            limit.Add(*Case);
        // The first pass writes the full list and then adds one element; the second must fail on
        // it. Each pass builds its request set and creator again, since both have to see the case
        // as it is then.
        for (int pass = 0; pass < 2; ++pass) {
            Dravik_MessageSetGenerator fresh;
            Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
            TestCreator w(File("case.ops"), Dravik_OPSFileTarget_Tessam, *Case, requests, fresh);
            w.WriteSection_TRACK();
            if (pass == 0) {
                (w.*limit.Write)();
                EXPECT_TRUE(MessageLines(fresh).empty());
                limit.Add(*Case);
            } else {
                EXPECT_THROW((w.*limit.Write)(), KV_CancelCurrentOperationException);
                EXPECT_EQ(MessageLines(fresh), std::vector<std::string>{limit.Message});
            }
            const std::vector<std::string> lines = w.Written();
            // The track section comes first in the text, because the profiles need its lengths, so
            // the header has to be searched for. In the failing pass it must be missing, as the
            // count is checked before anything of the section is written.
            const auto header = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
                return l.starts_with(limit.Keyword);
            });
            if (pass == 0) {
                ASSERT_NE(header, lines.end());
                EXPECT_EQ(Columns(*header, 15, 20),
                          std::string(6 - std::to_string(limit.Max).size(), ' ') + std::to_string(limit.Max));
            } else {
                EXPECT_EQ(header, lines.end());
            }
        }
    }
}

TEST_F(OPSFileTest, StaticSectionsAreLeftOutWithoutStaticProfiles) {
    Case = &MakeAirfieldCase();
    // The only static profile loses its aircraft, which leaves none that can be written. Both
    // sections then write nothing, not even a keyword with a count of 0.
    Dravik_GetStaticProfile(KV_String("RUN16"), *Case)->SetAircraft(example::Unknown);
    TestCreator &w = Creator();
    w.WriteSection_STATICAC();
    w.WriteSection_STATICPROF();
    EXPECT_TRUE(w.Written().empty());
}

TEST_F(OPSFileTest, OnlyHelicoptersGiveAWarningAndTheDatabaseSpeed) {
    Case = &FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{3000, 0}});
    AddProfile(*Case, example::TessamHelicopter, {Point({.Airspeed = 7})}, track);
    TestCreator &w = Creator();
    w.WriteSection_TRACK();
    w.WriteSection_FLIGHTPROF();
    const std::vector<std::string> lines = w.Written();
    ASSERT_GE(lines.size(), 5u);
    // The profile is the last in the text and has one segment, so its own record, its operations
    // and its segment are the last three lines.
    EXPECT_EQ(Columns(lines[lines.size() - 3], 11, 20), "HELICOPTER");
    // The database record flies at 80 knots; the segment asked for 7.
    EXPECT_EQ(Columns(lines.back(), 58, 60), " 80");
    EXPECT_EQ(MessageLines(Messages),
              std::vector<std::string>{"W: No fixed-wing aircraft operations are present.  "
                                       "Running a case or scenario that contains only "
                                       "helicopters can cause Tessam to crash."});
}

} // namespace

namespace {

// The sections of the outside models, from each section's keyword line on.
std::vector<std::string> SectionLines(const std::vector<std::string> &lines, const std::string &keyword) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string &line : lines) {
        // A keyword line begins with a word made of capitals only and is at most 20 characters
        // long. Both conditions are needed: "RW020     RW-20 ORVAT" fails on the digits, while "KR
        // HELICOPTERKR-47" begins with plain capitals and is ruled out only by its length of 25.
        const bool keywordLine =
            !line.empty() && line[0] >= 'A' && line[0] <= 'Z' && line.find(' ') != 0 &&
            line.substr(0, line.find(' ')).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                std::string::npos &&
            line.size() <= 20;
        // Each keyword line decides anew, so a section ends where the next one begins. The blank
        // after the keyword makes the whole word count and not just its beginning. A section that
        // is absent gives an empty result.
        if (keywordLine)
            inside = line.starts_with(keyword + " ");
        if (inside)
            section.push_back(line);
    }
    return section;
}

} // namespace

// One flight profile of every Orvat category and one of Kaldo's, each with two segments whose
// nacelle angle is 45, thrust vector angle 30 and Orvat configuration "hover".
class OutsideModelFlightSectionsTest : public OPSFileTest {
protected:
    void SetUp() override {
        // The base has to run first, because it makes the case that the track and profiles are
        // added to.
        OPSFileTest::SetUp();
        AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{3000, 0}});
        const struct {
            const char *Name, *Aircraft;
        } profiles[] = {{"VT", example::OrvatVectoredThrust},
                        {"RW", example::OrvatHelicopter},
                        {"FW", example::OrvatFixedWing},
                        {"TR", example::OrvatTiltRotor},
                        {"KR", example::Kaldo}};
        for (const auto &p : profiles) {
            Dravik_Chunk_FlightProfile *profile =
                AddPoweredProfile(*Case, p.Name, p.Aircraft, "T1", {{0, 300, 120, 80}, {1000, 300, 120, 80}});
            // The segments are changed in a local array and handed back with SetSegments. Every
            // aircraft gets the same angles, so any difference between the records comes from its
            // category and not from the input.
            Dravik_Chunk_FlightProfile::SegmentArray segments = profile->GetSegments();
            for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
                segments[i].SetNacelleAngle(45);
                segments[i].SetThrustVectorAngle(30);
                segments[i].SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_Hover);
                // Differs on purpose from the general power setting of 80, so that a record shows
                // which of the two it was written from.
                segments[i].SetOrvatPowerSetting(87.5);
            }
            profile->SetSegments(segments);
            profile->SetRunupDuration(20);
        }
    }

    std::vector<std::string> Written(Dravik_OPSFileTargetType target) {
        // The track section goes first, as the profile sections depend on the lengths it records.
        // All the sections are called for every target, and each one decides for itself whether it
        // writes anything.
        TestCreator &w = Creator(target);
        w.WriteSection_TRACK();
        w.WriteSection_ROTARYWINGAC();
        w.WriteSection_ROTARYWINGPROF();
        w.WriteSection_FIXEDWINGAC();
        w.WriteSection_FIXEDWINGPROF();
        return w.Written();
    }
};

TEST_F(OutsideModelFlightSectionsTest, OrvatSplitsRotaryAndFixedWingByCategory) {
    const std::vector<std::string> lines = Written(Dravik_OPSFileTarget_Orvat);
    EXPECT_EQ(
        SectionLines(lines, "ROTARYWINGAC"),
        (std::vector<std::string>{"ROTARYWINGAC       2", "RW020     RW-20 ORVAT", "TR022     TR-22 ORVAT"}));
    EXPECT_EQ(
        SectionLines(lines, "FIXEDWINGAC"),
        (std::vector<std::string>{"FIXEDWINGAC        2", "FW035     FW-35 ORVAT", "VT008     VT-08 ORVAT"}));

    // Header, then per profile its first line, operations line and two segment lines.
    const std::vector<std::string> rotary = SectionLines(lines, "ROTARYWINGPROF");
    // The records come in the order of their names and not in the order they were added: RW before
    // TR here, and FW before VT in the fixed-wing section.
    ASSERT_EQ(rotary.size(), 1u + 2u * 4u);
    EXPECT_EQ(rotary[0], "ROTARYWINGPROF     2");
    struct RotaryRecord {
        size_t Line;
        const char *FirstLine, *Nacelle;
    };
    // Both profiles ask for a nacelle angle of 45, but the helicopter is written with 90 and only
    // the tilt rotor keeps its own. Columns 81 to 100 stay blank for rotary wings.
    for (const RotaryRecord &r : {RotaryRecord{1, "RW        HELICOPTERRW020", "        90"},
                                  RotaryRecord{5, "TR        HELICOPTERTR022", "        45"}}) {
        EXPECT_EQ(rotary[r.Line], r.FirstLine);
        for (size_t s : {r.Line + 2, r.Line + 3}) {
            EXPECT_EQ(Columns(rotary[s], 31, 40), "       120") << rotary[s];
            EXPECT_EQ(Columns(rotary[s], 71, 80), r.Nacelle) << rotary[s];
            EXPECT_EQ(Columns(rotary[s], 81, 100), std::string(20, ' ')) << rotary[s];
        }
    }

    const std::vector<std::string> fixed = SectionLines(lines, "FIXEDWINGPROF");
    ASSERT_EQ(fixed.size(), 1u + 2u * 4u);
    EXPECT_EQ(fixed[0], "FIXEDWINGPROF      2");
    struct FixedRecord {
        size_t Line;
        const char *Id, *ThrustVector;
    };
    // Both profiles ask for a thrust vector of 30, but the plain fixed-wing aircraft is written
    // with 0. The power is the Orvat setting of 87.5, not the general 80, and the 20 seconds are
    // the run-up duration set on the profile.
    for (const FixedRecord &r :
         {FixedRecord{1, "FW035", "         0"}, FixedRecord{5, "VT008", "        30"}}) {
        EXPECT_EQ(Columns(fixed[r.Line], 11, 30), std::string("FIXEDWING ") + r.Id + "     ");
        EXPECT_EQ(Columns(fixed[r.Line], 48, 70), " 20 Seconds  %NC       ");
        for (size_t s : {r.Line + 2, r.Line + 3}) {
            EXPECT_EQ(Columns(fixed[s], 31, 60), "      87.5        19       120") << fixed[s];
            EXPECT_EQ(Columns(fixed[s], 91, 100), r.ThrustVector) << fixed[s];
        }
    }
    EXPECT_TRUE(MessageLines(Messages).empty());
}

TEST_F(OutsideModelFlightSectionsTest, KaldoGetsItsRotaryWingSectionsAndTessamNone) {
    const std::vector<std::string> kaldo = Written(Dravik_OPSFileTarget_Kaldo);
    EXPECT_EQ(SectionLines(kaldo, "ROTARYWINGAC"),
              (std::vector<std::string>{"ROTARYWINGAC       1", "KR-47     KR-47"}));
    const std::vector<std::string> profiles = SectionLines(kaldo, "ROTARYWINGPROF");
    ASSERT_EQ(profiles.size(), 5u);
    EXPECT_EQ(profiles[1], "KR        HELICOPTERKR-47");
    // A Kaldo aircraft flies with the segment's nacelle angle.
    EXPECT_EQ(Columns(profiles[3], 71, 80), "        45");
    // Kaldo has no fixed-wing sections, so their keywords are absent too, unlike an Orvat file
    // without such aircraft, which still states a count of 0.
    EXPECT_TRUE(SectionLines(kaldo, "FIXEDWINGAC").empty());
    EXPECT_TRUE(SectionLines(kaldo, "FIXEDWINGPROF").empty());

    const std::vector<std::string> tessam = Written(Dravik_OPSFileTarget_Tessam);
    for (const char *keyword : {"ROTARYWINGAC", "ROTARYWINGPROF", "FIXEDWINGAC", "FIXEDWINGPROF"})
        EXPECT_TRUE(SectionLines(tessam, keyword).empty()) << keyword;
}

TEST_F(OPSFileTest, OutsideModelsWithoutTheirAircraftWriteEmptySections) {
    AddTrack(*Case, Dravik_FlightTrackType_Arrival, "T1", {{3000, 0}});
    // A Tessam aircraft, so the case has a flight profile but none that Orvat takes. Each section
    // must still write its keyword with a count of 0.
    AddPoweredProfile(*Case, "P1", "TX-38", "T1", {{0, 300, 120, 80}});
    TestCreator &w = Creator(Dravik_OPSFileTarget_Orvat);
    w.WriteSection_TRACK();
    w.WriteSection_ROTARYWINGAC();
    w.WriteSection_ROTARYWINGPROF();
    w.WriteSection_FIXEDWINGAC();
    w.WriteSection_FIXEDWINGPROF();
    const std::vector<std::string> lines = w.Written();
    for (const char *header :
         {"ROTARYWINGAC       0", "ROTARYWINGPROF     0", "FIXEDWINGAC        0", "FIXEDWINGPROF      0"})
        EXPECT_EQ(SectionLines(lines, std::string(header).substr(0, std::string(header).find(' '))),
                  std::vector<std::string>{header});
}

// One run-up of every Orvat category on one pad, each segment with speed 10, nacelle angle 45,
// thrust vector angle 30, configuration "hover" and power 87.5.
class OrvatStaticSectionsTest : public OPSFileTest {
protected:
    // Builds a profile with a single segment on the shared pad, so the pad has to exist before the
    // call. The duration of 60.5 lands on a half and appears in the records as 60, by the rule
    // that halves are rounded down.
    Dravik_Chunk_StaticProfile *AddRunup(const char *name, const char *aircraft) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(*Case);
        profile->SetInstanceName(name);
        profile->SetStaticPad(Pad->GetInstanceId());
        profile->SetAircraft(aircraft);
        KV_Array<Dravik_StaticProfileSegment> segments(1);
        segments[0].SetSpeed(10);
        segments[0].SetNacelleAngle(45);
        segments[0].SetThrustVectorAngle(30);
        segments[0].SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_Hover);
        segments[0].SetOrvatPowerSetting(87.5);
        segments[0].SetNumEngines(2);
        segments[0].SetNumOperations_Day(3);
        segments[0].SetDuration(60.5);
        profile->SetSegments(segments);
        return profile;
    }
    void SetUp() override {
        OPSFileTest::SetUp();
        Pad = Dravik_AddStaticPad(*Case);
        Pad->SetInstanceName("PAD1");
    }
    std::vector<std::string> Written(Dravik_OPSFileTargetType target) {
        TestCreator &w = Creator(target);
        w.WriteSection_ROTARYWINGSTATICAC();
        w.WriteSection_ROTARYWINGSTATICPROF();
        w.WriteSection_FIXEDWINGSTATICAC();
        w.WriteSection_FIXEDWINGSTATICPROF();
        return w.Written();
    }
    // Belongs to the case; the fixture only keeps the pointer so that AddRunup can refer to the
    // pad by its id.
    Dravik_Chunk_StaticPad *Pad = nullptr;
};

TEST_F(OrvatStaticSectionsTest, RunupsGoToTheirCategorysSectionsWithTheirAngles) {
    AddRunup("VT", example::OrvatVectoredThrust);
    AddRunup("RW", example::OrvatHelicopter);
    AddRunup("FW", example::OrvatFixedWing);
    AddRunup("TR", example::OrvatTiltRotor);
    // A second run-up of the same helicopter. Its aircraft is listed once, so the aircraft section
    // counts 2 while the profile section counts 3.
    AddRunup("RW2", example::OrvatHelicopter);
    const std::vector<std::string> lines = Written(Dravik_OPSFileTarget_Orvat);
    // A helicopter's nacelle angle is always 90, a plain fixed-wing aircraft's thrust vector 0.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ROTARYWINGSTATICAC        2",
                         "RW020     RW-20 ORVAT",
                         "TR022     TR-22 ORVAT",
                         "ROTARYWINGSTATICPROF         3",
                         "RW        RW020     PAD1              0.         0         1 SEGMENTS",
                         "                 10.  2        90.        3.        0.        0.        60",
                         "RW2       RW020     PAD1              0.         0         1 SEGMENTS",
                         "                 10.  2        90.        3.        0.        0.        60",
                         "TR        TR022     PAD1              0.         0         1 SEGMENTS",
                         "                 10.  2        45.        3.        0.        0.        60",
                         "FIXEDWINGSTATICAC         2",
                         "FW035     FW-35 ORVAT",
                         "VT008     VT-08 ORVAT",
                         "FIXEDWINGSTATICPROF          2",
                         "FW        FW035     PAD1              0.         0         1 SEGMENTS %NC",
                         "                87.5  2 19       0.       3.        0.        0.        60",
                         "VT        VT008     PAD1              0.         0         1 SEGMENTS %NC",
                         "                87.5  2 19      30.       3.        0.        0.        60",
                     }));
}

TEST_F(OrvatStaticSectionsTest, OnlyOrvatGetsThemAndMoreProfilesThanTheCountFieldHoldsStopTheRun) {
    AddRunup("RW", example::OrvatHelicopter);
    for (Dravik_OPSFileTargetType target : {Dravik_OPSFileTarget_Tessam, Dravik_OPSFileTarget_Kaldo})
        EXPECT_TRUE(Written(target).empty());
    // Without fixed-wing run-ups the fixed-wing sections write nothing, not even their keyword.
    const std::vector<std::string> orvat = Written(Dravik_OPSFileTarget_Orvat);
    ASSERT_FALSE(orvat.empty());
    for (const std::string &line : orvat)
        EXPECT_FALSE(line.starts_with("FIXEDWING")) << line;

    // Adds 999 run-ups to the one already there, which makes 1000 and so one more than the three
    // digits of the count can show.
    for (int i = 1; i < 1000; ++i)
        AddRunup(("R" + std::to_string(i)).c_str(), example::OrvatHelicopter);
    EXPECT_THROW(Written(Dravik_OPSFileTarget_Orvat), KV_CancelCurrentOperationException);
    EXPECT_EQ(
        MessageLines(Messages),
        std::vector<std::string>{"E: Too many rotary wing static profiles.  Orvat allows a maximum of 999 "
                                 "rotary wing static profiles."});
}

// A description longer than its record's lines in the operations file is cut to the first lines as
// the file is written: the case check warns of it, naming the object, the lines it takes and the
// lines the file carries, and the run goes on. One line fewer is not named, and neither is a case
// whose run writes no operations file.
TEST(OPSFileDescriptions, ADescriptionTheOperationsFileCutsIsAWarningOfTheCaseCheck) {
    // Gives n lines with no line feed after the last, because a trailing feed would count as one
    // more, empty line.
    const auto lines = [](int32_t n) {
        std::string text;
        for (int32_t i = 1; i <= n; ++i)
            text += "line " + std::to_string(i) + (i < n ? "\n" : "");
        return text;
    };
    const int32_t caseLines = OPS_TableSizes::CaseDescriptionLines,
                  lines15 = OPS_TableSizes::DescriptionLines;
    const struct {
        const char *What;
        // Gives the object n lines of description in all.
        std::function<void(Dravik_Case &, int32_t)> Describe;
        int32_t Carried;
        std::string Object;
    } cases[] = {
        {"the case notes",
         [&](Dravik_Case &c, int32_t n) { Dravik_GetSite(c)->SetCaseNotes(lines(n).c_str()); }, caseLines,
         "The case notes"},
        {"the airfield, whose first line is its operating days",
         [&](Dravik_Case &c, int32_t n) { Dravik_GetSite(c)->SetSiteNotes(lines(n - 1).c_str()); }, lines15,
         "The airfield's description (its operating days and the site notes)"},
        {"a track's long name and notes",
         [&](Dravik_Case &c, int32_t n) {
             Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(KV_String("D09"), c);
             track->SetLongName("Departure west");
             track->SetNotes(lines(n - 1).c_str());
         },
         lines15, "The description of the flight track \"D09\" (its long name and notes)"},
        {"a flight profile's notes",
         [&](Dravik_Case &c, int32_t n) {
             Dravik_GetFlightProfile(KV_String("DEP16"), c)->SetNotes(lines(n).c_str());
         },
         lines15, "The description of the flight profile \"DEP16\" (its long name and notes)"},
        {"a static profile's notes",
         [&](Dravik_Case &c, int32_t n) {
             // The airfield case holds a single static profile, RUN16, so the loop reaches just
             // the one that the expected message names.
             for (auto it = Dravik_GetStaticProfiles(c); it.IsValid(); it.Increment())
                 it.Value()->SetNotes(lines(n).c_str());
         },
         lines15, "The description of the static profile \"RUN16\" (its long name and notes)"},
    };
    const auto said = [](Dravik_Case &c) {
        Dravik_MessageSetGenerator generator;
        Dravik_CheckCase(c, generator);
        std::vector<std::string> found;
        // The case check may report other things about the case as well, so only the messages
        // about cut descriptions are kept and compared.
        for (const std::string &line : MessageLines(generator))
            if (line.find("the operations file carries") != std::string::npos)
                found.push_back(line);
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Dravik_Case &aCase = MakeAirfieldCase();
        // Exactly as many lines as the file carries must give no message, and two more must give
        // one. With a limit of 15 that means 17 lines, of which the last 2 are reported as left
        // out.
        c.Describe(aCase, c.Carried);
        EXPECT_EQ(said(aCase), std::vector<std::string>{});
        c.Describe(aCase, c.Carried + 2);
        EXPECT_EQ(said(aCase),
                  std::vector<std::string>{"W: " + c.Object + " takes " + std::to_string(c.Carried + 2) +
                                           " lines, of which the operations file carries the first " +
                                           std::to_string(c.Carried) +
                                           ": the last 2 are left out of the run's input.  "
                                           "Shorten it to " +
                                           std::to_string(c.Carried) + " lines to keep all of it."});
        // A run of the route model alone writes no operations file.
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
        EXPECT_EQ(said(aCase), std::vector<std::string>{});
    }
}
