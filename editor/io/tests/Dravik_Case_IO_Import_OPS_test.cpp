// The operations file import, on the decks that tests/data/make_ops_decks.py writes column by
// column: every section of a full deck with the values it must give, the same deck as an OPX,
// one-field changes and cut decks with the message, line and column each must fail with, the
// recognition of a deck by its first bytes, the airfield example's own deck and OPX, and the
// fields read wider than they are written.

#include "DravikTestSupport.h"
#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Noisefile.h"
#include "Dravik_WarningSet.h"

#include "KV_Exception.h"
#include "KV_UnitFactors.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// The value ends in a slash, so a test appends a deck's name straight to it, as in kDecks +
// "full.ops".
const std::string kDecks = std::string(SONDREL_TEST_DATA_DIR) + "/ops/";
// The expected lengths are written in the deck's feet and multiplied by this into metres, so a
// reader can match them with the deck: an elevation of 100 ft is expected as 30.48 m.
constexpr double kFoot = KV_MetersPerFoot;

// The string is built from the pointer and the length together, so it holds GetLength() characters
// whatever they are, and does not stop at a zero byte as a copy from the bare pointer would.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// Imports into a case of the test's own; a failure's whole text shows in the test's output.
std::unique_ptr<Dravik_Case> Import(const std::string &path, uint32_t options = 0) {
    // Each call makes a case of its own, so nothing one import left behind can satisfy another's
    // checks. The caller owns it, and pointers taken from it with All or the lookups by name are
    // good for as long as that pointer is held.
    auto aCase = std::make_unique<Dravik_Case>();
    try {
        Dravik_ImportCase_OPS(Name(path), *aCase, options);
    } catch (const KV_Exception &e) {
        // The library's exception is turned into a standard one because GoogleTest prints the
        // what() of a standard exception that leaves a test. A test that expects a refusal through
        // Import must therefore expect std::runtime_error, as the Fahrenheit test does with its
        // 101 degrees; one that needs the title or the description apart uses Refusal or calls the
        // import itself.
        throw std::runtime_error(Str(e.GetNameAndDescription()));
    }
    return aCase;
}

// The refusal of the deck's import: its title and its text; a failure of the test when the import
// takes the deck.
std::pair<std::string, std::string> Refusal(const std::string &path) {
    Dravik_Case scratch;
    try {
        Dravik_ImportCase_OPS(Name(path), scratch, 0);
    } catch (const KV_Exception &e) {
        return {Str(e.GetName()), Str(e.GetDescription())};
    }
    ADD_FAILURE() << "the import did not fail";
    // ADD_FAILURE does not leave the function, so a pair has to be returned. Both strings are
    // empty, and the callers' searches for a message then fail too, in addition to the failure
    // recorded here.
    return {};
}

// The iterator is taken by value and run to its end, so the caller's own is not moved. The vector
// holds the pointers the iterator gave, not copies of the chunks, and must not be used after the
// case is gone. The order is that of the iterator, on which Describe relies when it compares two
// cases.
template <class T> std::vector<T *> All(KV_ReadOnlyIterator<T *> it) {
    std::vector<T *> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// A link is shown by the name of the chunk it leads to, which a test can state, where the id
// itself is of no use in an expectation. A null id and an id the case has no chunk for both give
// "-".
std::string NameOf(Dravik_Case &aCase, const KV_UID &id) {
    const Dravik_Chunk *chunk = id.IsNull() ? nullptr : aCase.GetChunkByInstanceId(id);
    return chunk ? Str(chunk->GetInstanceName()) : std::string("-");
}

KV_UID CategoryOf(const Dravik_Chunk &chunk) {
    KV_UID item;
    chunk.GetGroupSettings().GetValue(Dravik_GetGroupId_AircraftCategory(), item);
    return item;
}

// A scratch file of the given bytes, removed with the object.
class ScratchFile {
public:
    // The process id in the name keeps test programs running side by side from writing to one
    // another's file. Within one process the name is the same for each object made with the
    // default, so two of them must not live at once: the second would overwrite the first's bytes,
    // and the first to go would remove the file under the other. The loops below make one in each
    // turn, and it is gone before the next.
    explicit ScratchFile(const std::string &bytes, const std::string &name = "deck.ops")
        : Path((fs::temp_directory_path() / ("dravik_ops_" + std::to_string(getpid()) + "_" + name))
                   .string()) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the constructor returns and an import can open it at once. Binary mode
        // writes the line ends as the test gave them.
        std::ofstream(Path, std::ios::binary) << bytes;
    }
    ~ScratchFile() { fs::remove(Path); }
    const std::string Path;
};

// The values of the full deck's CASE and AIRFIELD sections, read back from the two chunks they go
// to: the site takes the names, notes, reference point and days, and the weather takes the current
// conditions and the twelve months.
TEST(ImportOPS, SiteAndWeatherComeFromCaseAndAirfield) {
    auto aCase = Import(kDecks + "full.ops");
    const Dravik_Chunk_Site *site = Dravik_GetSite(*aCase);
    EXPECT_EQ(Str(site->GetCaseName()), "IMPORT TEST CASE");
    // The author's bracket and the blanks after it go; the second line keeps its leading blanks.
    EXPECT_EQ(Str(site->GetCaseNotes()), "Case notes, first line\n  second line");
    EXPECT_EQ(Str(site->GetSiteName()), "TEST FIELD");
    // The deck gives feet and the case holds metres: 100 ft is 30.48 m.
    EXPECT_DOUBLE_EQ(site->GetReferencePointElevation(), 100 * kFoot);
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().x, -86.5);
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().y, 35.2);
    EXPECT_EQ(Str(site->GetReferencePointName()), "TOWER");
    EXPECT_DOUBLE_EQ(site->GetMagneticDeclination(), -5.5);
    EXPECT_EQ(site->GetNumDailyPeriods(), Dravik_Chunk_Site::NumDailyPeriods_3);
    // 200.5 flying days: a half rounds down.
    EXPECT_EQ(site->GetAnnualOperatingDays(), 200);
    EXPECT_EQ(Str(site->GetSiteNotes()), "Site notes");

    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(*aCase);
    EXPECT_EQ(weather->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    EXPECT_DOUBLE_EQ(weather->GetManualTemperature(), 15.0);
    EXPECT_DOUBLE_EQ(weather->GetManualHumidity(), 70.0);
    // The deck's pressure is in inches of mercury and the case holds hectopascals: 29.92 times
    // 33.8639 is about 1013.21.
    EXPECT_DOUBLE_EQ(weather->GetManualPressure(), 29.92 * 33.8639);
    const KV_Array<double> t = weather->GetMonthlyTemperatures(), h = weather->GetMonthlyHumidities(),
                           p = weather->GetMonthlyPressures();
    // A fatal check, since the loop below indexes twelve months of each array and must not run on
    // a shorter one.
    ASSERT_EQ(t.GetLength(), 12);
    for (int32_t m = 0; m < 12; ++m) {
        // The deck's months climb by a fixed step, so a month read from its neighbour's line shows
        // at once. Month 11, the last, must give 55 degrees, a humidity of 51 and 30.05 inches,
        // which is about 1017.61. The temperature and the pressure are compared within a tolerance
        // because sums and conversions of fractions need not round alike.
        EXPECT_NEAR(t[m], 5.0 * m, 1e-9) << m;
        EXPECT_DOUBLE_EQ(h[m], 40.0 + m) << m;
        EXPECT_NEAR(p[m], (29.50 + 0.05 * m) * 33.8639, 1e-9) << m;
    }
}

TEST(ImportOPS, PlacesKeepTheirRecordsValues) {
    auto aCase = Import(kDecks + "full.ops");
    const auto points = All(Dravik_GetPointsOfInterest(*aCase));
    ASSERT_EQ(points.size(), 2u);
    // The points are looked up by name rather than by place in the list, so the checks do not
    // depend on the order the case keeps them in. The null checks are fatal because the pointers
    // are dereferenced next.
    const Dravik_Chunk_PointOfInterest *school = Dravik_GetPointOfInterest("SCHOOL", *aCase);
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(Str(school->GetLongName()), "Village school");
    // Lower-case hemisphere letters count.
    EXPECT_DOUBLE_EQ(school->GetLocation().x, -86.49);
    EXPECT_DOUBLE_EQ(school->GetLocation().y, 35.21);
    // Heights are feet in the deck too: 10 ft is 3.048 m.
    EXPECT_DOUBLE_EQ(school->GetHeight(), 10.0 * 0.3048);
    EXPECT_EQ(school->GetNoiseReduction_WindowsOpen(), 20);
    EXPECT_EQ(school->GetNoiseReduction_WindowsClosed(), 30);
    // Letters, or nothing, where the reductions stand give the defaults.
    const Dravik_Chunk_PointOfInterest *farm = Dravik_GetPointOfInterest("FARM", *aCase);
    ASSERT_NE(farm, nullptr);
    EXPECT_DOUBLE_EQ(farm->GetHeight(), 5.0 * 0.3048);
    // These two numbers, 15 with windows open and 25 with them closed, are the defaults that a
    // blank pair must give as well; the test of values at their limits expects them again for a
    // point written without reductions.
    EXPECT_EQ(farm->GetNoiseReduction_WindowsOpen(), 15);
    EXPECT_EQ(farm->GetNoiseReduction_WindowsClosed(), 25);

    const auto navAids = All(Dravik_GetNavAids(*aCase));
    ASSERT_EQ(navAids.size(), 1u);
    EXPECT_EQ(Str(navAids[0]->GetInstanceName()), "VOR1");
    EXPECT_EQ(Str(navAids[0]->GetLongName()), "Beacon");
    EXPECT_DOUBLE_EQ(navAids[0]->GetLocation().x, -86.4);
    EXPECT_DOUBLE_EQ(navAids[0]->GetLocation().y, 35.3);
    // The deck's NOTERRCHECK line is kept for the outside acoustic model's deck.
    EXPECT_TRUE(Dravik_GetRun(*aCase)->GetInsertNoTerrCheckKeyword());

    const auto runways = All(Dravik_GetRunways(*aCase));
    ASSERT_EQ(runways.size(), 1u);
    const Dravik_Chunk_Runway &rw = *runways[0];
    EXPECT_EQ(Str(rw.GetLongName()), "Main runway");
    EXPECT_EQ(rw.GetElevationMethod(), Dravik_Chunk_Runway::ElevationMethod_Manual);
    // The two ends stand at different heights and longitudes, so an import that read one end twice
    // or swapped them would fail here.
    EXPECT_DOUBLE_EQ(rw.GetElevation_Manual_End1(), 100 * kFoot);
    EXPECT_DOUBLE_EQ(rw.GetElevation_Manual_End2(), 110 * kFoot);
    EXPECT_DOUBLE_EQ(rw.GetLocation_End1().x, -86.5);
    EXPECT_DOUBLE_EQ(rw.GetLocation_End2().x, -86.47);
    EXPECT_DOUBLE_EQ(rw.GetWidth(), 150 * kFoot);

    const auto vtol = All(Dravik_GetVTOLPads(*aCase));
    ASSERT_EQ(vtol.size(), 1u);
    EXPECT_EQ(Str(vtol[0]->GetInstanceName()), "HELI1");
    EXPECT_DOUBLE_EQ(vtol[0]->GetElevation_Manual(), 105 * kFoot);
    const auto pads = All(Dravik_GetStaticPads(*aCase));
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(Str(pads[0]->GetLongName()), "Run-up pad");
    EXPECT_DOUBLE_EQ(pads[0]->GetLocation().y, 35.19);
}

// Three tracks are compared with a table: their type, the two links, and the path turn by turn.
// The links are compared by the name of the runway they lead to, through NameOf, so an empty link
// reads "-".
TEST(ImportOPS, TracksLinkByCategoryAndReadTheirTurns) {
    auto aCase = Import(kDecks + "full.ops");
    const auto tracks = All(Dravik_GetFlightTracks(*aCase));
    ASSERT_EQ(tracks.size(), 3u);
    struct Expected {
        const char *Name;
        Dravik_FlightTrackTypeType Type;
        const char *Runway, *Secondary;
        std::vector<std::pair<double, double>> Path; // feet, degrees to the right
    };
    const Expected expected[] = {
        {"DEP09", Dravik_FlightTrackType_Departure, "RW09", "RW09", {{20000, 0}, {5000, 90}, {3000, -45}}},
        // "arr" is an arrival, linked by its second name; -90 with R turns right.
        {"ARR09", Dravik_FlightTrackType_Arrival, "RW09", "RW09", {{30000, 90}}},
        // A name no runway bears leaves the link empty.
        {"ITF01", Dravik_FlightTrackType_Interfacility, "RW09", "-", {}},
    };
    // The bound is the number of rows in the table, which is also the number of tracks required
    // above. A new track in the full deck needs both numbers and a row of its own.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].Name);
        const Dravik_Chunk_FlightTrack *found = Dravik_GetFlightTrack(expected[i].Name, *aCase);
        ASSERT_NE(found, nullptr);
        const Dravik_Chunk_FlightTrack &t = *found;
        EXPECT_EQ(t.GetFlightTrackType(), expected[i].Type);
        EXPECT_EQ(NameOf(*aCase, t.GetRunwayOrPad()), expected[i].Runway);
        EXPECT_EQ(NameOf(*aCase, t.GetSecondaryDestinationRunwayOrPad()), expected[i].Secondary);
        // The number of segments is settled by a fatal check before the inner loop asks for
        // segments by index. For ITF01 the expected path is empty, so this line is the whole test
        // of its path.
        ASSERT_EQ(size_t(t.GetPath().GetNumSegments()), expected[i].Path.size());
        for (size_t s = 0; s < expected[i].Path.size(); ++s) {
            // Distances are stored in metres, so 20000 ft must read 6096 m. Angles stay in
            // degrees, positive to the right: the deck's left turn of 45 is expected as -45.
            EXPECT_DOUBLE_EQ(t.GetPath().GetSegment(int32_t(s)).GetDistance(),
                             expected[i].Path[s].first * kFoot);
            EXPECT_DOUBLE_EQ(t.GetPath().GetSegment(int32_t(s)).GetAngleToRight(),
                             expected[i].Path[s].second);
        }
    }
    EXPECT_DOUBLE_EQ(Dravik_GetFlightTrack("DEP09", *aCase)->GetInitialPadHeading(), 12.5);
    EXPECT_EQ(Str(Dravik_GetFlightTrack("DEP09", *aCase)->GetLongName()), "Straight out, then two turns");
    EXPECT_EQ(Str(Dravik_GetFlightTrack("ARR09", *aCase)->GetLongName()), "");
}

// One profile of each of the three sections, checked for what its own kind carries: a power
// setting with its interpolation code for TX38DEP, the Orvat setting, configuration and attitude
// angles for FW35, and the attitude and nacelle angles for KR47ARR.
TEST(ImportOPS, FlightProfilesOfTheThreeKinds) {
    auto aCase = Import(kDecks + "full.ops");
    const auto profiles = All(Dravik_GetFlightProfiles(*aCase));
    ASSERT_EQ(profiles.size(), 3u);

    // All three are checked before any is dereferenced, so a profile that is missing ends the test
    // here with its name shown instead of a crash further down.
    ASSERT_NE(Dravik_GetFlightProfile("TX38DEP", *aCase), nullptr);
    ASSERT_NE(Dravik_GetFlightProfile("FW35", *aCase), nullptr);
    ASSERT_NE(Dravik_GetFlightProfile("KR47ARR", *aCase), nullptr);
    const Dravik_Chunk_FlightProfile &flight = *Dravik_GetFlightProfile("TX38DEP", *aCase);
    EXPECT_EQ(Str(flight.GetAircraft()), "TX-38");
    EXPECT_EQ(Str(flight.GetPowerUnits()), "%RPM");
    EXPECT_DOUBLE_EQ(flight.GetRunupDuration(), 30.0);
    EXPECT_EQ(CategoryOf(flight), Dravik_GetGroupItemId_AircraftCategory_Based());
    EXPECT_EQ(NameOf(*aCase, flight.GetFlightTrack()), "DEP09");
    EXPECT_DOUBLE_EQ(flight.GetDisplacement_Landing(), 1000 * kFoot);
    EXPECT_DOUBLE_EQ(flight.GetNumOperations_Day(), 12.0);
    EXPECT_DOUBLE_EQ(flight.GetNumOperations_Evening(), 2.0);
    EXPECT_DOUBLE_EQ(flight.GetNumOperations_Night(), 0.5);
    // The long name and the notes come from the same words. The notes keep the two leading blanks
    // of the deck, while the long name has them taken off.
    EXPECT_EQ(Str(flight.GetLongName()), "Departure profile");
    EXPECT_EQ(Str(flight.GetNotes()), "  Departure profile");
    ASSERT_EQ(flight.GetSegments().GetNumElements(), 2);
    const Dravik_FlightProfileSegment &s1 = flight.GetSegments()[1];
    EXPECT_DOUBLE_EQ(s1.GetDistance(), 5000 * kFoot);
    // 600 ft above sea level at a field 100 ft up.
    EXPECT_EQ(s1.GetAltitude().GetReference(), Dravik_AltitudeReference_AGL);
    // The deck's altitude is above sea level, and the case stores it above the ground, so the
    // field's elevation is taken off: 600 less 100 is 500 ft, or 152.4 m. The subtraction is done
    // on rounded numbers, hence the tolerance.
    EXPECT_NEAR(s1.GetAltitude().GetMagnitude(), 500 * kFoot, 1e-9);
    EXPECT_DOUBLE_EQ(s1.GetNoisefilePowerSetting().GetPowerLevel(), 103.0);
    EXPECT_EQ(s1.GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed);
    EXPECT_EQ(s1.GetNoisefilePowerSetting().GetOperationPowerCode(),
              Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown);
    // The first segment carries the other code, variable, so the two segments together show that
    // the code is read for each segment and not once for the profile.
    EXPECT_EQ(flight.GetSegments()[0].GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
    EXPECT_DOUBLE_EQ(s1.GetAirspeed(), 250.0);

    const Dravik_Chunk_FlightProfile &fixed = *Dravik_GetFlightProfile("FW35", *aCase);
    EXPECT_EQ(Str(fixed.GetAircraft()), "FW-35 ORVAT");
    EXPECT_EQ(Str(fixed.GetPowerUnits()), "%NC");
    EXPECT_EQ(CategoryOf(fixed), Dravik_GetGroupItemId_AircraftCategory_Transient());
    // A profile may stand without a track. The link must then be null, and the rest of the profile
    // is still imported, as the checks below show.
    EXPECT_TRUE(fixed.GetFlightTrack().IsNull());
    ASSERT_EQ(fixed.GetSegments().GetNumElements(), 1);
    const Dravik_FlightProfileSegment &f = fixed.GetSegments()[0];
    EXPECT_DOUBLE_EQ(f.GetOrvatPowerSetting(), 90.0);
    EXPECT_EQ(f.GetOrvatAircraftConfiguration(), Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown);
    EXPECT_DOUBLE_EQ(f.GetAirspeed(), 180.0);
    EXPECT_DOUBLE_EQ(f.GetYawAngle(), 1.0);
    EXPECT_DOUBLE_EQ(f.GetAngleOfAttack(), 2.0);
    EXPECT_DOUBLE_EQ(f.GetRollAngle(), 3.0);
    EXPECT_DOUBLE_EQ(f.GetThrustVectorAngle(), 4.0);
    EXPECT_DOUBLE_EQ(f.GetLeftDispersionWidth(), 100 * kFoot);
    EXPECT_DOUBLE_EQ(f.GetRightDispersionWidth(), 200 * kFoot);

    // The rotary-wing kind reads nothing past column 30 of its first line.
    const Dravik_Chunk_FlightProfile &rotary = *Dravik_GetFlightProfile("KR47ARR", *aCase);
    // A profile nobody has filled in gives the values that a rotary-wing record must leave alone.
    // Comparing with it keeps the test right if the default run-up duration is ever changed.
    const Dravik_Chunk_FlightProfile fresh;
    EXPECT_EQ(Str(rotary.GetAircraft()), "KR-47");
    // The rotary-wing record gives neither engine nor power units, so the import is expected to
    // take the defaults for the aircraft. The engine has to be asked for first, because the
    // default power units are looked up for the aircraft and that engine together.
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "KR-47");
    EXPECT_EQ(Str(rotary.GetEngine()), Str(engine));
    EXPECT_EQ(Str(rotary.GetPowerUnits()),
              Str(Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, "KR-47", engine)));
    // The run-up duration stays as a new profile has it, since this kind of record gives none.
    EXPECT_DOUBLE_EQ(rotary.GetRunupDuration(), fresh.GetRunupDuration());
    EXPECT_EQ(CategoryOf(rotary), Dravik_GetGroupItemId_AircraftCategory_Based());
    EXPECT_EQ(NameOf(*aCase, rotary.GetFlightTrack()), "ARR09");
    ASSERT_EQ(rotary.GetSegments().GetNumElements(), 1);
    const Dravik_FlightProfileSegment &r = rotary.GetSegments()[0];
    EXPECT_DOUBLE_EQ(r.GetAirspeed(), 60.0);
    EXPECT_DOUBLE_EQ(r.GetYawAngle(), 5.0);
    EXPECT_DOUBLE_EQ(r.GetAngleOfAttack(), 6.0);
    EXPECT_DOUBLE_EQ(r.GetRollAngle(), 7.0);
    EXPECT_DOUBLE_EQ(r.GetNacelleAngle(), 80.0);
    EXPECT_DOUBLE_EQ(r.GetLeftDispersionWidth(), 50 * kFoot);
    EXPECT_DOUBLE_EQ(r.GetRightDispersionWidth(), 60 * kFoot);
}

// The one static profile of the full deck, with its pad link and two segments. The segments differ
// in interpolation code and in the periods their operations fall in, so that a value carried over
// from one segment to the other would show.
TEST(ImportOPS, StaticProfileWithItsSegments) {
    auto aCase = Import(kDecks + "full.ops");
    const auto profiles = All(Dravik_GetStaticProfiles(*aCase));
    ASSERT_EQ(profiles.size(), 1u);
    const Dravik_Chunk_StaticProfile &p = *profiles[0];
    EXPECT_EQ(Str(p.GetInstanceName()), "RUNUP1");
    EXPECT_EQ(Str(p.GetAircraft()), "FX-16");
    EXPECT_EQ(NameOf(*aCase, p.GetStaticPad()), "PAD1");
    EXPECT_DOUBLE_EQ(p.GetHeading(), 270.0);
    EXPECT_EQ(Str(p.GetPowerUnits()), "%NC");
    // The two segments are taken by index on the next line, so the test stops here if there are
    // not two.
    ASSERT_EQ(p.GetSegments().GetLength(), 2);
    const Dravik_StaticProfileSegment &a = p.GetSegments()[0], &b = p.GetSegments()[1];
    EXPECT_DOUBLE_EQ(a.GetNoisefilePowerSetting().GetPowerLevel(), 104.0);
    EXPECT_EQ(a.GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed);
    EXPECT_EQ(a.GetNumEngines(), 1);
    EXPECT_DOUBLE_EQ(a.GetNumOperations_Day(), 1.0);
    EXPECT_DOUBLE_EQ(a.GetDuration(), 300.0);
    EXPECT_EQ(b.GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
    // A blank engine count reads 0, below its range: blank fields are not range-tested.
    EXPECT_EQ(b.GetNumEngines(), 0);
    EXPECT_DOUBLE_EQ(b.GetNumOperations_Evening(), 0.5);
    EXPECT_DOUBLE_EQ(b.GetNumOperations_Night(), 0.1);
    EXPECT_DOUBLE_EQ(b.GetDuration(), 600.0);
}

// What the import made of a case, for comparing two imports.
std::string Describe(Dravik_Case &aCase) {
    // The text is what two imports are compared by. Numbers go out at the stream's default of six
    // significant digits, so a difference beyond the sixth does not show. What is not written
    // here, such as track paths, operations and airspeeds, is not compared either; a field that
    // must match between two imports has to be added.
    std::ostringstream out;
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    out << Str(site->GetCaseName()) << '|' << Str(site->GetCaseNotes()) << '|' << Str(site->GetSiteNotes())
        << '|' << site->GetReferencePointElevation() << '|'
        << Dravik_GetWeather(aCase)->GetManualTemperature() << '\n';
    // The parameter is generic because All returns a vector of a different chunk type for each
    // call; the pointers convert to the common Dravik_Chunk inside the loop. The chunks are
    // written in the order the case gives them, so two cases with the same chunks in another order
    // give different texts.
    const auto describe = [&out](const auto &chunks) {
        for (const Dravik_Chunk *c : chunks)
            out << Str(c->GetInstanceName()) << '|' << Str(c->GetLongName()) << '|' << Str(c->GetNotes())
                << '\n';
    };
    describe(All(Dravik_GetPointsOfInterest(aCase)));
    describe(All(Dravik_GetNavAids(aCase)));
    describe(All(Dravik_GetRunways(aCase)));
    describe(All(Dravik_GetVTOLPads(aCase)));
    describe(All(Dravik_GetStaticPads(aCase)));
    describe(All(Dravik_GetFlightTracks(aCase)));
    describe(All(Dravik_GetFlightProfiles(aCase)));
    describe(All(Dravik_GetStaticProfiles(aCase)));
    // The profiles are gone through a second time for the distance and altitude of each segment,
    // which shows whether segments were lost or shifted by a line when the text of the chunks
    // themselves still agrees.
    for (const Dravik_Chunk_FlightProfile *p : All(Dravik_GetFlightProfiles(aCase)))
        for (int32_t i = 0; i < p->GetSegments().GetNumElements(); ++i)
            out << p->GetSegments()[i].GetDistance() << ','
                << p->GetSegments()[i].GetAltitude().GetMagnitude() << ';';
    return out.str();
}

TEST(ImportOPS, AnOpxImportsAsItsOpsPart) {
    // The two files hold the same deck, so the test needs no expected values of its own: whatever
    // the OPS gives, the OPX must give, as far as Describe looks. The tests above pin the OPS
    // values themselves.
    auto ops = Import(kDecks + "full.ops");
    auto opx = Import(kDecks + "full.opx");
    EXPECT_EQ(Describe(*opx), Describe(*ops));
}

TEST(ImportOPS, SkippingPointsLeavesTheRestOfTheDeck) {
    // Skipping must still step over the records of the POINT section. If it did not, their lines
    // would be met where a keyword is looked for; the nav aid and the static profile, which must
    // both be there, show that reading went on in step.
    auto aCase = Import(kDecks + "full.ops", Dravik_ImportOPSOption_SkipPointsOfInterest);
    EXPECT_TRUE(All(Dravik_GetPointsOfInterest(*aCase)).empty());
    EXPECT_EQ(All(Dravik_GetNavAids(*aCase)).size(), 1u);
    EXPECT_EQ(All(Dravik_GetStaticProfiles(*aCase)).size(), 1u);
}

// Every section keyword line deleted, and every record count made -1, one more or one less, in the
// example deck and the test deck: the import refuses it naming the file and a line, or makes the
// same case (a section whose records are passed over, an aircraft section, loses nothing). A
// keyword line alone (NOTERRCHECK) has no record after it to show that it is missing, and is not
// swept.
TEST(ImportOPS, EachKeywordDeletedAndEachCountSpoiltIsRefusedOrReadTheSame) {
    // The sections whose loss or miscount is tried. A keyword added to the import has to be added
    // here too, or the sweep passes it by without a word. All of them except AIRFIELD carry a
    // count in columns 15 to 20, which is read below.
    const std::vector<std::string> keywords = {"AIRFIELD",       "POINT",         "NAVAID",     "RUNWAY",
                                               "VTOLPAD",        "STATICPAD",     "TRACK",      "FLIGHTPROF",
                                               "ROTARYWINGPROF", "FIXEDWINGPROF", "STATICPROF", "FLIGHTAC",
                                               "STATICAC",       "ROTARYWINGAC",  "FIXEDWINGAC"};
    // getline takes the line feed off each line, and the loop that writes a damaged deck puts one
    // back, so line numbers and columns stay those of the original except for the line that was
    // changed or removed.
    const auto lines = [](const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    // Counts the damaged decks over both files, so that the check at the end can tell a real sweep
    // from one that found no keyword lines.
    size_t swept = 0;
    for (const std::string &path :
         {std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops", kDecks + "full.ops"}) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::string> deck = lines(std::string(std::istreambuf_iterator<char>(in), {}));
        // The import of the deck as it stands is the measure for the damaged ones: where a damaged
        // deck is accepted, it must come out the same as this.
        auto undamaged = Import(path);
        struct Damage {
            std::string What;
            std::vector<std::string> Lines;
        };
        std::vector<Damage> damages;
        for (size_t i = 0; i < deck.size(); ++i) {
            // A line without a blank is taken whole, since find then gives npos and substr runs to
            // the end. AIRFIELD standing alone on its line is found this way.
            const std::string word = deck[i].substr(0, deck[i].find(' '));
            if (std::find(keywords.begin(), keywords.end(), word) == keywords.end())
                continue;
            std::vector<std::string> without = deck;
            // The line is removed, not blanked, so everything after it moves up by one. This is
            // the case where the first record of the section stands where its keyword should be.
            without.erase(without.begin() + long(i));
            damages.push_back({"without " + word + " at line " + std::to_string(i + 1), without});
            // AIRFIELD is followed by a fixed set of lines and has no count to spoil, so removing
            // its line is the one damage done to it.
            if (word == "AIRFIELD")
                continue;
            // Index 14 and length 6 are columns 15 to 20. stol skips the leading blanks of the
            // right-justified number, and throws if the field is blank, which would end the test.
            const long count = std::stol(deck[i].substr(14, 6));
            for (const long spoilt : {-1L, count - 1, count + 1}) {
                // For a count of 0 the list holds -1 twice, once as itself and once as one less.
                // Both are passed over, so an empty section is tried with a count of 1 and nothing
                // else.
                if (spoilt == -1 && count == 0)
                    continue;
                std::vector<std::string> changed = deck;
                std::string number = std::to_string(spoilt);
                // The line is built anew with the number ending in column 20. FLIGHTAC with 3
                // takes 20 - 8 - 1, or 11, blanks between. The longest keyword in the list has 14
                // letters, which leaves room for a number of six characters; a longer one would
                // make the unsigned subtraction wrap.
                changed[i] = word + std::string(20 - word.size() - number.size(), ' ') + number;
                damages.push_back(
                    {word + " at line " + std::to_string(i + 1) + " counting " + number, changed});
            }
        }
        for (const Damage &d : damages) {
            SCOPED_TRACE(path + ": " + d.What);
            std::string text;
            for (const std::string &line : d.Lines)
                text += line + "\n";
            // The file is made and removed once for each damage, and the case below is new each
            // time, so a refused deck that was half read leaves nothing for the next.
            ScratchFile file(text);
            Dravik_Case read;
            try {
                Dravik_ImportCase_OPS(Name(file.Path), read, 0);
                // Reached when the import accepts the damaged deck. That is allowed if nothing was
                // lost by it; a section dropped in silence would make the two descriptions differ.
                EXPECT_EQ(Describe(read), Describe(*undamaged)) << "the damaged deck was read otherwise";
            } catch (const KV_Exception &e) {
                const std::string message = Str(e.GetDescription());
                // A refusal may come at a line other than the damaged one, so the sweep asks for
                // some line and the file's name, and leaves the exact line to the next test.
                EXPECT_NE(message.find("at line "), std::string::npos) << message;
                EXPECT_NE(message.find(sondrel_test::ProgramPath(file.Path)), std::string::npos) << message;
            }
            ++swept;
        }
    }
    // A floor, not the exact number, so the example decks can grow or change a little. It fails if
    // the keywords are no longer found and the loops above had nothing to do.
    EXPECT_GT(swept, 80u);
}

// What the sweep's refusals say, at the line they name.
TEST(ImportOPS, ALostKeywordOrACountPastItsRecordsSaysWhy) {
    const std::string example = std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops";
    std::ifstream in(example, std::ios::binary);
    const std::string deck(std::istreambuf_iterator<char>(in), {});
    // Replaces the first place where the text stands. If the example deck no longer holds it, find
    // gives npos and replace throws std::out_of_range, so a case cannot run on an unchanged deck.
    const auto replaced = [&deck](const std::string &from, const std::string &to) {
        std::string text = deck;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char *What;
        std::string Text;
        std::string Message;
        int Line;
    } cases[] = {
        {"without FLIGHTPROF 2", replaced("FLIGHTPROF         2\n", ""),
         "This line reads as a record of a FLIGHTPROF, ROTARYWINGPROF or FIXEDWINGPROF section, but stands "
         "between sections: the keyword line of its section is missing, or the count before it is smaller "
         "than its records.",
         43},
        {"FLIGHTAC 9", replaced("FLIGHTAC           2", "FLIGHTAC           9"),
         "This line holds the keyword FLIGHTPROF, but the section before it counts 9 records and reaches "
         "this "
         "line: its count is larger than its records.",
         43},
        {"without TRACK 2", replaced("TRACK              2\n", ""), "a record of a TRACK section", 33},
        {"without POINT 2", replaced("POINT              2\n", ""),
         "a record of a POINT, NAVAID, RUNWAY, VTOLPAD or STATICPAD section", 25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        ScratchFile file(c.Text);
        const std::string text = Refusal(file.Path).second;
        EXPECT_NE(text.find(c.Message), std::string::npos) << text;
        EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " "), std::string::npos) << text;
    }
}

using Change = DamagedFileChange;

// The list gives for each deck its name, the message, the line and the column to expect. The decks
// themselves stand in the folder changed/, one file for each name.
std::vector<Change> ReadChanges() {
    return ReadDamagedFileChanges(kDecks + "changes.txt");
}

// Every one-field change and every cut deck fails at its place, naming the file, and never hangs.
TEST(ImportOPS, ChangedDecksFailAtTheirField) {
    const std::vector<Change> changes = ReadChanges();
    // An empty list would let the loop pass without testing anything, so it ends the test.
    ASSERT_FALSE(changes.empty());
    for (const Change &c : changes) {
        SCOPED_TRACE(c.Name);
        const std::string path = kDecks + "changed/" + c.Name + ".ops";
        const auto [title, text] = Refusal(path);
        // rfind from position 0 can match at the very start and nowhere else, so this asks that
        // the title begin with the word.
        EXPECT_EQ(title.rfind("Error ", 0), 0u) << title;
        EXPECT_NE(text.find(c.Message), std::string::npos) << text;
        std::string where = "at line " + std::to_string(c.Line) + " ";
        // A column of 0 in the list means that no column is asked for, as the line alone is then
        // looked for.
        if (c.Column > 0)
            where += "and column " + std::to_string(c.Column) + " ";
        EXPECT_NE(text.find(where), std::string::npos) << text;
        EXPECT_NE(text.find(c.Name + ".ops"), std::string::npos) << text;
    }
}

// A line with each text placed from its 1-based column.
std::string Rec(std::initializer_list<std::pair<int, std::string>> fields) {
    // The line grows with blanks as far as each text needs, and the text then takes the place of
    // as many characters, so nothing already placed is shifted. {27, "7.0"} with {59, " 0"} gives
    // a line of 60 characters, with 7.0 in columns 27 to 29 and 0 in column 60. Fields may come in
    // any order; where two overlap, the later one stands.
    std::string line;
    for (const auto &[column, text] : fields) {
        if (line.size() < size_t(column - 1) + text.size())
            line.resize(size_t(column - 1) + text.size(), ' ');
        line.replace(size_t(column - 1), text.size(), text);
    }
    return line + "\n";
}

// Small decks written inline: the CASE section and whatever follows it.
std::string Deck(const std::string &after) {
    return "CASE\n" + Rec({{27, "7.0"}, {59, " 0"}}) + Rec({{11, "NAME ONLY"}}) + after;
}

// A place of longitude 1 east and latitude 2 north: each number fills 19 columns, 41 to 59 and 61
// to 79, with its letter in column 60 or 80. Columns 1 to 40 are blank for a record to put its
// name and height in. The text ends in a line feed, which callers take off before adding columns
// past 80.
const std::string kLongLat =
    Rec({{41, "           1.000000"}, {60, "E"}, {61, "           2.000000"}, {80, "N"}});

std::string AirfieldWithNotes(const std::string &notes, const std::string &temperature = "15.0",
                              const std::string &unit = "", const std::string &declination = "  0.00") {
    std::string s = "AIRFIELD\n" + Rec({{11, "F"}}) + kLongLat + "\n" +
                    Rec({{4, declination}, {19, " 2"}, {29, " 1"}}) + Rec({{11, notes}}) + "\n";
    // The first of the thirteen lines is the current conditions and the others are the twelve
    // months. The unit is written on the first alone, so the months show whether it was carried on
    // to them.
    for (int i = 0; i < 13; ++i)
        s += Rec({{16, temperature}, {20, i == 0 ? unit : ""}, {24, "50.0"}, {32, "29.92"}});
    return s;
}

// The unit letter of the current conditions' line holds for all thirteen lines, in either case.
TEST(ImportOPS, TemperaturesInFahrenheitOrCelsius) {
    struct Case {
        const char *Temperature, *Unit;
        double Celsius;
    };
    // Both letter cases are tried, and both ways of meaning Celsius, the letter C and no letter at
    // all. 212 F must give (212 - 32) / 1.8 = 100 degrees, and 32 f must give 0.
    const Case cases[] = {{"212.", "F", 100.0},
                          {"32.0", "f", 0.0},
                          {"15.0", "C", 15.0},
                          {"-72.", "", -72.0},
                          {"100.", "", 100.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Temperature) + c.Unit);
        ScratchFile file(Deck(AirfieldWithNotes("", c.Temperature, c.Unit) + "ENDOPS\n"));
        auto aCase = Import(file.Path);
        const Dravik_Chunk_Weather *weather = Dravik_GetWeather(*aCase);
        EXPECT_NEAR(weather->GetManualTemperature(), c.Celsius, 1e-9);
        // Index 11 is the last line of the section, twelve lines after the one that names the
        // unit.
        EXPECT_NEAR(weather->GetMonthlyTemperatures()[11], c.Celsius, 1e-9);
    }
    // 101 degrees is beyond the Celsius limit, though well inside the Fahrenheit one.
    ScratchFile hot(Deck(AirfieldWithNotes("", "101.", "C") + "ENDOPS\n"));
    // Import turns the refusal into std::runtime_error, which is why that type is expected here
    // and not KV_Exception.
    EXPECT_THROW(Import(hot.Path), std::runtime_error);
}

// The days are rounded to the nearest whole day, a half rounding down; days beyond the site's 1 to
// 366 stop the import at the notes, naming the value and the limits, as the site's page holds them.
TEST(ImportOPS, AnnualFlyingDaysRule) {
    struct Case {
        const char *Notes;
        int32_t Days;
        const char *Kept;
        const char *Refused = nullptr;
    };
    // The limits are tested on the number as written, before rounding: 366.4 would round to 366
    // and still is refused. Where the bracket cannot be read, because it holds letters or blanks
    // or is not closed, it counts as plain notes: the days stay at 365 and the text is kept whole.
    const Case cases[] = {
        {"[Annual Flying Days: 250.5]  rest", 250, "rest"},
        {"[Annual Flying Days: 250.6]", 251, ""},
        {"[Annual Flying Days: 1]x", 1, "x"},
        {"[Annual Flying Days: 366] x", 366, "x"},
        {"[Annual Flying Days: 0]x", 0, "",
         "The annual flying days 0 is out of range: the value must be between 1 and 366."},
        {"[Annual Flying Days: 366.4] x", 0, "",
         "The annual flying days 366.4 is out of range: the value must be between 1 and 366."},
        {"[Annual Flying Days: 400] x", 0, "",
         "The annual flying days 400 is out of range: the value must be between 1 and 366."},
        {"[Annual Flying Days: abc] x", 365, "[Annual Flying Days: abc] x"},
        {"[Annual Flying Days:   ] x", 365, "[Annual Flying Days:   ] x"},
        {"[Annual Flying Days: 12 no bracket", 365, "[Annual Flying Days: 12 no bracket"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Notes);
        ScratchFile file(Deck(AirfieldWithNotes(c.Notes) + "ENDOPS\n"));
        if (c.Refused) {
            Dravik_Case imported;
            try {
                // The import is called directly, since the test looks in the description for the
                // value, the limits and the file's name. Import would have turned the exception
                // into a single text before the test saw it.
                Dravik_ImportCase_OPS(Name(file.Path), imported, 0);
                ADD_FAILURE() << "the import did not stop";
            } catch (const KV_Exception &e) {
                const std::string text = Str(e.GetDescription());
                EXPECT_NE(text.find(c.Refused), std::string::npos) << text;
                EXPECT_NE(text.find(fs::path(file.Path).filename().string()), std::string::npos) << text;
            }
            continue;
        }
        auto aCase = Import(file.Path);
        EXPECT_EQ(Dravik_GetSite(*aCase)->GetAnnualOperatingDays(), c.Days);
        // When the bracket is understood it is cut from the notes along with the blanks behind it,
        // so "  rest" is kept as "rest".
        EXPECT_EQ(Str(Dravik_GetSite(*aCase)->GetSiteNotes()), c.Kept);
    }
}

// Orvat's run-up sections, which the import does not convert, are passed over record by record:
// their profile lines read like STATICPROF records, and are not taken for records out of place.
TEST(ImportOPS, OrvatRunUpSectionsArePassedOverWhole) {
    // The line has 1 in column 50 and 2 in column 60, and the deck below follows it with one line
    // of notes and two segments. All of them must be stepped over for ENDOPS to be met as a
    // keyword.
    const std::string profile = Rec(
        {{1, "RUN1"}, {11, "KR047"}, {21, "PAD1"}, {35, "  90.0"}, {49, " 1"}, {59, " 2"}, {62, "SEGMENTS"}});
    // The same segment line is written twice in the deck. Its values do not matter to the test, as
    // no part of the section is to be imported.
    const std::string segment = Rec({{12, "   95.00"}, {22, " 1"}, {37, "   1.000"}, {70, "  300"}});
    ScratchFile file(Deck(Rec({{1, "ROTARYWINGSTATICAC"}, {24, "   1"}}) +
                          Rec({{1, "KR047"}, {11, "KR-47"}}) +
                          Rec({{1, "ROTARYWINGSTATICPROF"}, {28, "  1"}}) + profile + Rec({{11, "Notes"}}) +
                          segment + segment + "ENDOPS\n"));
    Dravik_Case read;
    // Nothing may be thrown, and the check after it then shows that the section was not taken for
    // a STATICPROF either. The counts of these two keywords stand further right than KeywordLine
    // puts them, because the keywords themselves reach columns 18 and 20.
    EXPECT_NO_THROW(Dravik_ImportCase_OPS(Name(file.Path), read, 0));
    EXPECT_TRUE(All(Dravik_GetStaticProfiles(read)).empty());
}

// A keyword line with its count right-justified in columns 15-20.
std::string KeywordLine(const std::string &keyword, const std::string &count) {
    // The start is worked out from the length so that the last digit is in column 20: "1" starts
    // there, and "1001" starts in column 17.
    return Rec({{1, keyword}, {21 - int(count.size()), count}});
}

// A count is read at the full width of its field, as the airfield model reads it: a section at the
// size of its table reads whole, a track's 100 segments are 100 (their last two columns read 0, and
// the segment lines were passed over as remarks), and a count beyond what the run writer writes
// into a section is refused at its keyword line, naming the keyword and the limit, rather than read
// as its last digits (RUNWAY 1001 was 1 runway, FLIGHTAC 1002 two aircraft).
TEST(ImportOPS, CountsAreReadWholeAndHeldToTheWritersLimits) {
    // One record that serves for a point, a nav aid and both kinds of pad. The name is made from
    // the number, P0 to P149 at most here, so no two places of a section share one. Index 35 with
    // five characters is columns 36 to 40, the right end of the height field.
    const auto place = [](int k) {
        std::string line = kLongLat;
        const std::string name = "P" + std::to_string(k);
        line.replace(0, name.size(), name);
        line.replace(35, 5, "100.0");
        return line;
    };
    const auto section = [&place](const char *keyword, int count) {
        std::string text = KeywordLine(keyword, std::to_string(count));
        for (int k = 0; k < count; ++k)
            text += place(k);
        return text;
    };
    // Each row gives a deck and a function that counts what came of it, so one loop can test
    // chunks of different types. The functions capture nothing, which lets them be stored as plain
    // pointers.
    const struct {
        const char *What;
        std::string Deck;
        size_t (*Count)(Dravik_Case &);
        size_t Expected;
    } whole[] = {
        {"POINT 100", section("POINT", 100),
         [](Dravik_Case &c) { return All(Dravik_GetPointsOfInterest(c)).size(); }, 100},
        {"NAVAID 100", section("NAVAID", 100),
         [](Dravik_Case &c) { return All(Dravik_GetNavAids(c)).size(); }, 100},
        {"VTOLPAD 50", section("VTOLPAD", 50),
         [](Dravik_Case &c) { return All(Dravik_GetVTOLPads(c)).size(); }, 50},
        {"STATICPAD 150", section("STATICPAD", 150),
         [](Dravik_Case &c) { return All(Dravik_GetStaticPads(c)).size(); }, 150},
        {"a track of 100 segments",
         [] {
             // The track's count of 100 starts in column 68 and fills all three columns of its
             // field, which is the point of the row: a count of two digits would not show a field
             // read too narrow. A hundred segment lines must follow it.
             std::string text = KeywordLine("TRACK", "1") +
                                Rec({{1, "DEP1"}, {18, "DEP"}, {21, "RW09"}, {60, "0"}, {68, "100"}});
             for (int k = 0; k < 100; ++k)
                 text += Rec({{11, "    1000.0"}, {24, "   0.0"}});
             return text;
         }(),
         [](Dravik_Case &c) {
             const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(KV_String("DEP1"), c);
             // A track that was not imported counts as 0 segments, so the row fails in the
             // comparison instead of dereferencing null.
             return track ? size_t(track->GetPath().GetNumSegments()) : 0;
         },
         100},
    };
    for (const auto &c : whole) {
        SCOPED_TRACE(c.What);
        ScratchFile file(Deck(c.Deck + "ENDOPS\n"));
        auto aCase = Import(file.Path);
        EXPECT_EQ(c.Count(*aCase), c.Expected);
    }
    // The trailing blank in each message is where the text goes on. NAVAID 101, STATICPAD 151 and
    // ROTARYWINGPROF 2001 are one past their limits, and with NAVAID 100 and STATICPAD 150 read
    // whole above, they fix the limit from both sides.
    const struct {
        const char *Keyword, *Count, *Message;
    } beyond[] = {
        {"RUNWAY", "1001", "The section RUNWAY counts 1001 records, more than the 50 runways "},
        {"POINT", "1002", "The section POINT counts 1002 records, more than the 100 points of interest "},
        {"NAVAID", "101", "The section NAVAID counts 101 records, more than the 100 navigational aids "},
        {"STATICPAD", "151", "The section STATICPAD counts 151 records, more than the 150 static pads "},
        {"TRACK", "1002", "The section TRACK counts 1002 records, more than the 400 flight tracks "},
        {"FLIGHTAC", "1002", "The section FLIGHTAC counts 1002 records, more than the 200 flight aircraft "},
        {"STATICAC", "1001", "The section STATICAC counts 1001 records, more than the 200 static aircraft "},
        {"ROTARYWINGPROF", "2001",
         "The section ROTARYWINGPROF counts 2001 records, more than the 2000 rotary wing flight profiles "},
    };
    for (const auto &c : beyond) {
        SCOPED_TRACE(std::string(c.Keyword) + " " + c.Count);
        // No record follows: the count is refused before any is read.
        ScratchFile file(Deck(KeywordLine(c.Keyword, c.Count) + "ENDOPS\n"));
        const std::string text = Refusal(file.Path).second;
        EXPECT_NE(text.find(c.Message), std::string::npos) << text;
        // Deck writes three lines before the section, so its keyword line is the fourth.
        EXPECT_NE(text.find("at line 4 "), std::string::npos) << text;
    }
}

TEST(ImportOPS, CaseSectionAloneCreatesNothing) {
    // Reading must stop at ENDOPS. The RUNWAY line after it counts 999, which is more than the
    // section may hold, and would be refused if it were read. The blank line and the remark before
    // ENDOPS must be passed over.
    ScratchFile file(Deck("\nsome remark\nENDOPS\nRUNWAY           999\n"));
    // A new case is not taken to be empty; its number of chunks is what the imported case is
    // compared with below, so the test asks that the import add none.
    Dravik_Case fresh;
    auto aCase = Import(file.Path);
    EXPECT_EQ(Str(Dravik_GetSite(*aCase)->GetCaseName()), "NAME ONLY");
    EXPECT_EQ(aCase->GetNumChunks(), fresh.GetNumChunks());
}

TEST(ImportOPS, LenientNoiseReductionsAndNoTerrCheckDoNotFail) {
    // Letters or blanks where the structure's noise reductions stand are no error.
    std::string point = kLongLat;
    // The name is written over the blanks at the start of the record, so the columns of the place
    // do not move.
    point.replace(0, 2, "P1");
    point.pop_back();
    // The record is filled with blanks to column 118, so that "ab" stands in columns 119 and 120
    // and "-x" in 122 and 123, where the two reductions are read. The line feed was taken off
    // first, as it would otherwise stand in the middle of the record.
    point += std::string(118 - point.size(), ' ') + "ab -x\n";
    ScratchFile file(Deck("POINT              1\n" + point + "NOTERRCHECK\nENDOPS\n"));
    auto aCase = Import(file.Path);
    const auto points = All(Dravik_GetPointsOfInterest(*aCase));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0]->GetLocation().x, 1.0);
    EXPECT_DOUBLE_EQ(points[0]->GetLocation().y, 2.0);
}

// A POINT section of one point whose noise reductions (windows open, then closed) are as given.
std::string PointWithReductions(const std::string &open, const std::string &closed) {
    // The open value begins in column 119 and the closed one in column 122. Both must be two
    // characters wide, as in " 0", or the second is not where it is read, nor at the column the
    // tests expect in the message.
    std::string point = kLongLat;
    point.replace(0, 2, "P1");
    point.pop_back();
    return "POINT              1\n" + point + std::string(118 - point.size(), ' ') + open + " " + closed +
           "\n";
}

// A POINT section of one point at the given place, its noise reductions left blank.
std::string PointAt(const std::string &longitude, const std::string &eastOrWest, const std::string &latitude,
                    const std::string &northOrSouth) {
    // The number is set against the right end of its 19 columns, just before the letter. It must
    // not be longer than 19 characters, since the unsigned subtraction would wrap.
    const auto right = [](const std::string &number) {
        return std::string(19 - number.size(), ' ') + number;
    };
    return "POINT              1\n" + Rec({{1, "P1"},
                                           {41, right(longitude)},
                                           {60, eastOrWest},
                                           {61, right(latitude)},
                                           {80, northOrSouth}});
}

// A declination, a noise reduction or a place the case would be refused with when next opened stops the
// import at its field, naming the file, the field, the value and the limits; one at the limits is
// imported as written.
TEST(ImportOPS, ValuesBeyondTheLimitsOfTheirPageStopTheImport) {
    // Line and Column count for a refused deck, and the values after them for one that is
    // imported. Decks that have no AIRFIELD section expect a declination of 0, and decks without a
    // point leave Open and Closed unused.
    struct Case {
        const char *What;
        std::string Deck;
        // Empty for a deck that imports.
        std::string Message;
        int Line, Column;
        double Declination;
        long Open, Closed;
    };
    // West and south make a value negative whatever sign is written: 180.00W gives -180, and
    // -200.0W stays -200. A place is refused at column 80, the letter that ends the pair,
    // whichever of its two numbers is out of range. \xB0 is the degree sign as a single byte; the
    // character after it must not be a hexadecimal digit, or the compiler would take it into the
    // escape.
    const Case cases[] = {
        {"east beyond", Deck(AirfieldWithNotes("", "15.0", "", "180.01E")),
         "The magnetic declination 180.01\xB0 is out of range: the value must be between -180 and 180\xB0.",
         8, 4, 0.0, 0, 0},
        {"west beyond, written negative", Deck(AirfieldWithNotes("", "15.0", "", "-200.0W")),
         "The magnetic declination -200\xB0 is out of range: the value must be between -180 and 180\xB0.", 8,
         4, 0.0, 0, 0},
        {"east at the limit", Deck(AirfieldWithNotes("", "15.0", "", "180.00E")), "", 0, 0, 180.0, 0, 0},
        {"west at the limit", Deck(AirfieldWithNotes("", "15.0", "", "180.00W")), "", 0, 0, -180.0, 0, 0},
        {"open reduction below", Deck(PointWithReductions("-5", "25")),
         "The noise reduction with windows open -5 is out of range: the value must be between 0 and 99.", 5,
         119, 0.0, 0, 0},
        {"closed reduction below", Deck(PointWithReductions("15", "-1")),
         "The noise reduction with windows closed -1 is out of range: the value must be between 0 and 99.", 5,
         122, 0.0, 0, 0},
        {"reductions at the limits", Deck(PointWithReductions(" 0", "99")), "", 0, 0, 0.0, 0, 99},
        {"longitude beyond", Deck(PointAt("200.000000", "W", "2.000000", "N")),
         "The longitude -200\xB0 is out of range: the value must be between -180 and 180\xB0.", 5, 80, 0.0, 0,
         0},
        {"latitude beyond", Deck(PointAt("1.000000", "E", "90.500000", "N")),
         "The latitude 90.5\xB0 is out of range: the value must be between -90 and 90\xB0.", 5, 80, 0.0, 0,
         0},
        {"place at the limits", Deck(PointAt("180.000000", "W", "90.000000", "S")), "", 0, 0, 0.0, 15, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ScratchFile file(c.Deck + "ENDOPS\n");
        Dravik_Case imported;
        try {
            Dravik_ImportCase_OPS(Name(file.Path), imported, 0);
            // Coming here without an exception is right when no message is expected. Otherwise the
            // failure is noted and the loop goes on to the next deck, as there are no values to
            // compare.
            if (!c.Message.empty()) {
                ADD_FAILURE() << "the import did not stop";
                continue;
            }
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            // Needed beside the search above, because an empty text is found in any string: a deck
            // that should have been imported but was refused would pass that search.
            EXPECT_FALSE(c.Message.empty()) << text;
            EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " and column " +
                                std::to_string(c.Column) + " "),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(fs::path(file.Path).filename().string()), std::string::npos) << text;
            continue;
        }
        EXPECT_DOUBLE_EQ(Dravik_GetSite(imported)->GetMagneticDeclination(), c.Declination);
        const auto points = All(Dravik_GetPointsOfInterest(imported));
        // The declination decks have no point, so the checks on points are made where there is
        // one.
        if (!points.empty()) {
            // The place is compared in this one row, where it lies on the limits: 180 west reads
            // as -180 and 90 south as -90.
            if (std::string(c.What) == "place at the limits") {
                EXPECT_DOUBLE_EQ(points[0]->GetLocation().x, -180.0);
                EXPECT_DOUBLE_EQ(points[0]->GetLocation().y, -90.0);
            }
            EXPECT_EQ(points[0]->GetNoiseReduction_WindowsOpen(), c.Open);
            EXPECT_EQ(points[0]->GetNoiseReduction_WindowsClosed(), c.Closed);
        }
    }
}

// A point of interest stands no lower than the ground: a height below it stops the import at its
// field, naming the value and the limits in the deck's feet, as the point's page and the case check
// hold it.
TEST(ImportOPS, APointOfInterestBelowTheGroundStopsTheImport) {
    const struct {
        const char *Height;
        const char *Message; // nullptr: imported
        double Metres;
    } cases[] = {
        {"-3.0", "The height -3 is out of range: the value must be between 0 and 100000.", 0},
        {"-0.01", "The height -0.01 is out of range: the value must be between 0 and 100000.", 0},
        {"0.0", nullptr, 0},
        {"10.0", nullptr, 3.048},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Height);
        // The field is ten columns wide and the number is set against its right end; the texts in
        // the table must not be longer than that.
        const std::string height = std::string(10 - std::strlen(c.Height), ' ') + c.Height;
        // PointAt gives two lines, the keyword and the record. The line feed of the first stands
        // just before column 1 of the record, so adding 31 to its position gives column 31. The
        // replacement is as long as what it replaces, which keeps the place in its columns.
        std::string point = PointAt("1.000000", "E", "2.000000", "N");
        // The height's columns, 31 to 40, of the point's record.
        point.replace(point.find('\n') + 31, 10, height);
        ScratchFile file(Deck(point) + "ENDOPS\n");
        Dravik_Case imported;
        try {
            Dravik_ImportCase_OPS(Name(file.Path), imported, 0);
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            // A refusal where none was expected ends the test with its text, and also keeps the
            // null message from being used in the search below.
            ASSERT_NE(c.Message, nullptr) << text;
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            // The column is the first of the field, 31, although the number itself starts further
            // right: -3.0 is right-justified and stands in columns 37 to 40.
            EXPECT_NE(text.find("at line 5 and column 31 "), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(c.Message, nullptr) << "the import did not stop";
        const auto points = All(Dravik_GetPointsOfInterest(imported));
        ASSERT_EQ(points.size(), 1u);
        // A height on the limit, 0, is imported as it is, and 10 ft comes out as 3.048 m.
        EXPECT_NEAR(points[0]->GetHeight(), c.Metres, 1e-9);
    }
}

TEST(ImportOPS, RunwayWidthsBelowTheMinimumAreRaisedToIt) {
    struct Case {
        const char *Width;
        double Metres;
    };
    // The least width is one foot, 0.3048 m. A blank, 0 and 1 all give it, and 998 shows that a
    // width above it is converted and not otherwise touched.
    const Case cases[] = {{"", 0.3048}, {"  0", 0.3048}, {"  1", 0.3048}, {"998", 998 * kFoot}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Width);
        std::string ends = kLongLat;
        // The place from columns 41 to 80 is copied over the blank first half, so the record holds
        // two ends, here at the same spot. With the line feed taken off, the width that is
        // appended starts in column 81.
        ends.replace(0, 40, kLongLat.substr(40, 40));
        ends.pop_back();
        ScratchFile file(Deck("RUNWAY             1\nR1\n" + ends + c.Width + "\nENDOPS\n"));
        auto aCase = Import(file.Path);
        const auto runways = All(Dravik_GetRunways(*aCase));
        ASSERT_EQ(runways.size(), 1u);
        EXPECT_DOUBLE_EQ(runways[0]->GetWidth(), c.Metres);
    }
}

TEST(ImportOPS, RecognisedByItsFirstFourBytesOnly) {
    struct Case {
        const char *Bytes;
        bool Recognised;
    };
    // The match is exact and starts at the first byte: a leading blank, small letters or a byte
    // order mark are enough to refuse it, while what follows the four letters does not count. The
    // literal with the mark is in two pieces because C is a hexadecimal digit, and written
    // together it would be read as part of \xBF.
    const Case cases[] = {
        {"CASE", true},
        {"CASEanything\n", true},
        {" CASE\n", false},
        {"case\n", false},
        {"\xEF\xBB\xBF"
         "CASE\n",
         false},
        {"CAS", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes);
        ScratchFile file(c.Bytes);
        EXPECT_EQ(Dravik_ContainsCase_OPS(Name(file.Path)), c.Recognised);
    }
    // An OPX is recognised by the same test as an OPS. A file that does not exist gives false and
    // no exception, so a caller may ask about any path.
    EXPECT_TRUE(Dravik_ContainsCase_OPS(Name(kDecks + "full.opx")));
    EXPECT_FALSE(Dravik_ContainsCase_OPS(Name(kDecks + "no-such-file.ops")));
}

// The airfield example's deck, and the OPX its demo writes, as the example gives them.
void ExpectAirfieldExample(Dravik_Case &aCase) {
    // Fatal checks need a function that returns void, and they leave this function alone, not the
    // test that called it. The example's test therefore still goes on to the OPX when the OPS has
    // failed.
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    EXPECT_EQ(Str(site->GetSiteName()), "EXAMPLE FIELD");
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().x, -86.5);
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().y, 35.2);
    // The field's 100 ft, written here in metres.
    EXPECT_DOUBLE_EQ(site->GetReferencePointElevation(), 30.48);
    EXPECT_DOUBLE_EQ(site->GetMagneticDeclination(), -2.0);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    EXPECT_DOUBLE_EQ(weather->GetManualTemperature(), 15.0);
    EXPECT_DOUBLE_EQ(weather->GetManualHumidity(), 70.0);
    EXPECT_EQ(weather->GetMonthlyTemperatures().GetLength(), 12);
    // The example's months are in Fahrenheit: its first, 40 degrees, gives 8 / 1.8, about 4.44
    // degrees Celsius.
    EXPECT_NEAR(weather->GetMonthlyTemperatures()[0], (40.0 - 32.0) / 1.8, 1e-9);

    const auto points = All(Dravik_GetPointsOfInterest(aCase));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NE(Dravik_GetPointOfInterest("SCHOOL", aCase), nullptr);
    EXPECT_NE(Dravik_GetPointOfInterest("FARM", aCase), nullptr);
    const auto runways = All(Dravik_GetRunways(aCase));
    ASSERT_EQ(runways.size(), 1u);
    EXPECT_EQ(Str(runways[0]->GetInstanceName()), "RW09");
    EXPECT_DOUBLE_EQ(runways[0]->GetWidth(), 150 * kFoot);
    const auto pads = All(Dravik_GetStaticPads(aCase));
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(Str(pads[0]->GetInstanceName()), "PAD1");

    const auto tracks = All(Dravik_GetFlightTracks(aCase));
    ASSERT_EQ(tracks.size(), 2u);
    const Dravik_Chunk_FlightTrack *dep = Dravik_GetFlightTrack("DEP09", aCase),
                                   *arr = Dravik_GetFlightTrack("ARR09", aCase);
    // Both tracks are dereferenced below, so each must have been found.
    ASSERT_NE(dep, nullptr);
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(NameOf(aCase, dep->GetRunwayOrPad()), "RW09");
    ASSERT_EQ(dep->GetPath().GetNumSegments(), 2);
    EXPECT_DOUBLE_EQ(dep->GetPath().GetSegment(0).GetDistance(), 20000 * kFoot);
    EXPECT_DOUBLE_EQ(dep->GetPath().GetSegment(1).GetAngleToRight(), 90.0);
    EXPECT_EQ(NameOf(aCase, arr->GetRunwayOrPad()), "RW09");
    ASSERT_EQ(arr->GetPath().GetNumSegments(), 1);
    EXPECT_DOUBLE_EQ(arr->GetPath().GetSegment(0).GetDistance(), 30000 * kFoot);

    const auto profiles = All(Dravik_GetFlightProfiles(aCase));
    ASSERT_EQ(profiles.size(), 2u);
    const Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile("F16DEP", aCase);
    ASSERT_NE(departure, nullptr);
    EXPECT_EQ(Str(departure->GetAircraft()), "FX-16");
    EXPECT_EQ(Str(departure->GetPowerUnits()), "%NC");
    EXPECT_EQ(NameOf(aCase, departure->GetFlightTrack()), "DEP09");
    ASSERT_EQ(departure->GetSegments().GetNumElements(), 4);
    // From rest, and 1600 ft above sea level at a field 100 ft up.
    EXPECT_DOUBLE_EQ(departure->GetSegments()[0].GetAirspeed(), 0.0);
    // The field's 100 ft are taken off the deck's 1600, which leaves 1500 ft above the ground, or
    // 457.2 m.
    EXPECT_NEAR(departure->GetSegments()[2].GetAltitude().GetMagnitude(), 1500 * kFoot, 1e-9);
    EXPECT_DOUBLE_EQ(departure->GetSegments()[2].GetAirspeed(), 250.0);
    const Dravik_Chunk_FlightProfile *arrival = Dravik_GetFlightProfile("TX38ARR", aCase);
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(Str(arrival->GetAircraft()), "TX-38");
    EXPECT_EQ(Str(arrival->GetPowerUnits()), "%RPM");
    EXPECT_EQ(NameOf(aCase, arrival->GetFlightTrack()), "ARR09");
    EXPECT_DOUBLE_EQ(arrival->GetNumOperations_Evening(), 2.0);
    EXPECT_EQ(site->GetNumDailyPeriods(), Dravik_Chunk_Site::NumDailyPeriods_3);

    const auto statics = All(Dravik_GetStaticProfiles(aCase));
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(Str(statics[0]->GetInstanceName()), "RUNUP1");
    EXPECT_EQ(NameOf(aCase, statics[0]->GetStaticPad()), "PAD1");
    EXPECT_EQ(Str(statics[0]->GetPowerUnits()), "%NC");
    EXPECT_EQ(statics[0]->GetSegments().GetLength(), 2);
}

// Tessam counts a deck's evening operations whatever number of daily periods its AIRFIELD section
// names; a case of two periods would run without them. Under two periods, a deck that flies in the
// evening makes a case of three, said naming each profile; one that does not keeps its two.
TEST(ImportOPS, EveningOperationsUnderTwoDailyPeriodsMakeACaseOfThree) {
    std::string example;
    {
        // The inner block closes the file as soon as its text has been taken.
        std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops", std::ios::binary);
        example.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces every occurrence, since the evening operations stand in more than one record. The
    // search goes on after the text just put in, so it ends even if the new text were to contain
    // the old. The new texts are as long as the old, which keeps the columns in place.
    const auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string twoPeriods = replaced(example, "     2.00W         3 ", "     2.00W         2 ");
    // replaced returns its text unchanged when nothing was found. Without this check, a change in
    // the example's layout would leave three periods in a deck that is meant to have two.
    ASSERT_NE(twoPeriods, example);
    // Made from the two-period deck by setting the evening numbers of the flight profiles and of
    // the static segment to 0. The day and night numbers stay, so the deck still flies, but with
    // no reason to be given a third period.
    const std::string noEvening =
        replaced(replaced(twoPeriods, "12.000     2.000     0.500", "12.000     0.000     0.500"),
                 "2.000     0.500     0.100", "2.000     0.000     0.100");
    const struct {
        const char *What;
        std::string Deck;
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        std::string Says; // empty: no warning
    } cases[] = {
        {"three periods", example, Dravik_Chunk_Site::NumDailyPeriods_3, ""},
        {"two periods, evening operations", twoPeriods, Dravik_Chunk_Site::NumDailyPeriods_3,
         "The AIRFIELD section names 2 daily periods (day and night), but the deck gives evening operations: "
         "flight profile F16DEP (2), flight profile TX38ARR (2), static profile RUNUP1 segment 2 (0.5).  "
         "Tessam counts them with the metric's evening weight, so the case takes 3 daily periods (day, "
         "evening and night) and runs them as the deck does."},
        {"two periods, none in the evening", noEvening, Dravik_Chunk_Site::NumDailyPeriods_2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const ScratchFile deck(c.Deck);
        Dravik_Case aCase;
        // Dravik_ReadCase_OPS is called in place of the import used elsewhere because it takes a
        // warning set, and the change of periods is told as a warning, not as a refusal.
        Dravik_WarningSet warnings;
        Dravik_ReadCase_OPS(Name(deck.Path), aCase, 0, warnings);
        EXPECT_EQ(Dravik_GetSite(aCase)->GetNumDailyPeriods(), c.Periods);
        std::vector<std::string> said;
        if (warnings.AreWarnings())
            for (auto it = warnings.GetWarningMessages(); it.IsValid(); it.Increment())
                said.push_back(Str(it.Value()));
        // The whole list is compared, so a second warning, or the right one said twice, fails as
        // well as a wrong text. No warning is expected as an empty list.
        EXPECT_EQ(said, c.Says.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Says});
        // The operations themselves are the deck's either way.
        EXPECT_DOUBLE_EQ(Dravik_GetFlightProfile("F16DEP", aCase)->GetNumOperations_Day(), 12.0);
    }
}

// The example's own deck is held to the values stated above, then the OPX kept from its demo is
// held to the same ones. The last comparison also covers names, notes and segments that the stated
// values leave out.
TEST(ImportOPS, AirfieldExampleDeckAndItsOpx) {
    auto ops = Import(std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops");
    ExpectAirfieldExample(*ops);
    auto opx = Import(std::string(SONDREL_SOURCE_DIR) + "/tests/examples/data/golden/airfield/demo.opx");
    ExpectAirfieldExample(*opx);
    EXPECT_EQ(Describe(*opx), Describe(*ops));
}

// The fields the import reads from an earlier column than the writer writes take a value that
// starts there: a deck the writer would not write (its text would be cut to the written columns)
// still reads whole.
TEST(ImportOPS, FieldsReadWiderThanWrittenTakeAValueStartingInTheirFirstReadColumn) {
    using Profile = Dravik_Chunk_FlightProfile;
    struct Case {
        int Line;        // 1-based line of the example deck
        int FirstColumn; // where the text starts, a column or more before the written field
        const char *Text;
        double Expected;
        double (*Read)(const Profile &);
    };
    const Case cases[] = {
        {45, 32, "12345.678", 12345.678, [](const Profile &p) { return p.GetNumOperations_Day(); }},
        {45, 42, "2345.6789", 2345.6789, [](const Profile &p) { return p.GetNumOperations_Evening(); }},
        {45, 52, "0.5000001", 0.5000001, [](const Profile &p) { return p.GetNumOperations_Night(); }},
        {44, 46, "12.25", 12.25, [](const Profile &p) { return p.GetRunupDuration(); }},
        {46, 57, "99.5", 99.5, [](const Profile &p) { return p.GetSegments()[0].GetAirspeed(); }},
    };
    std::vector<std::string> lines;
    {
        std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 46u);
    ASSERT_TRUE(lines[43].starts_with("F16DEP"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> changed = lines;
        std::string &line = changed[size_t(c.Line - 1)];
        const size_t first = size_t(c.FirstColumn - 1), width = std::string(c.Text).size();
        // A line that ends before the field is filled out with blanks first, as replace cannot
        // start beyond the end of the string. The text then takes the place of exactly as many
        // characters, so the fields after it stay in their columns.
        line.resize(std::max(line.size(), first + width), ' ');
        line.replace(first, width, c.Text);
        std::string bytes;
        for (const std::string &l : changed)
            bytes += l + "\n";
        ScratchFile deck(bytes);
        auto aCase = Import(deck.Path);
        const Profile *profile = Dravik_GetFlightProfile("F16DEP", *aCase);
        ASSERT_NE(profile, nullptr);
        EXPECT_DOUBLE_EQ(c.Read(*profile), c.Expected) << line;
    }
}

// A character in a column a record leaves blank between its fields is refused naming the line and
// the column: read from the field's columns alone, a heading of 9270.00 was 270 and a description
// count of 12 was 2.
TEST(ImportOPS, ACharacterBetweenTwoFieldsIsRefusedNamingItsColumn) {
    namespace Col = OPS_DeckColumns;
    struct Case {
        int Line; // 1-based line of the example deck
        int Column;
        char Character;
    };
    // The columns are taken from the deck's layout and not written as numbers: one before the
    // first column of a field, or one after its last. If a field is moved in the layout, its case
    // follows it. The line numbers are still those of the example deck.
    const Case cases[] = {
        {57, Col::StaticProfile::Heading.First - 1, '9'},
        {57, Col::StaticProfile::NumDescriptionLines.First - 1, '1'},
        {58, Col::StaticProfile::PowerSetting.First - 1, '-'},
        {47, Col::FlightSegment::Speed.Last() + 1, '0'},
        {45, Col::FlightProfile::NumSegments.FullWidth().First - 1, '7'},
        {34, Col::Track::PadHeading.First - 1, '1'},
        {9, Col::Airfield::NumDailyPeriods.First - 1, '1'},
    };
    std::vector<std::string> lines;
    {
        std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.ops");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.Line) + " column " + std::to_string(c.Column));
        std::vector<std::string> changed = lines;
        std::string &line = changed[size_t(c.Line - 1)];
        // The line may end before the column, so it is filled with blanks up to it and no further
        // than needed.
        line.resize(std::max(line.size(), size_t(c.Column)), ' ');
        // The column must be blank to begin with. If it held a character already, the layout or
        // the example has changed, and the case would no longer put something between two fields.
        ASSERT_EQ(line[size_t(c.Column - 1)], ' ');
        line[size_t(c.Column - 1)] = c.Character;
        std::string bytes;
        for (const std::string &l : changed)
            bytes += l + "\n";
        ScratchFile deck(bytes);
        Dravik_Case imported;
        try {
            Dravik_ImportCase_OPS(Name(deck.Path), imported, 0);
            ADD_FAILURE() << "the import did not stop";
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            // The message must show the character that was put in as well as its column, so a
            // refusal for some other reason, even at the same line, does not pass.
            EXPECT_NE(text.find("Column " + std::to_string(c.Column) + " holds \"" + c.Character +
                                "\" where the deck leaves a blank between two fields."),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("at line " + std::to_string(c.Line) + " "), std::string::npos) << text;
        }
    }
}

} // namespace
