// The DVK import, on the files that tests/data/make_dvk_files.py writes: every section of a full
// file with the values it must give, the same sections in reverse order, the warnings of codes
// and units the databases lack, one-field changes and cut files with the message, line and
// column each must fail with, and the recognition of a file by its first bytes.

#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO_Import_DVK.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Noisefile.h"
#include "Dravik_WarningSet.h"

#include "KV_Exception.h"
#include "KV_UnitFactors.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    // The product takes its own file name type, so a standard path passes through the support
    // header's ProgramPath before the import or the recognition sees it.
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Ends in a slash, so a test appends the bare file name to it.
const std::string kFiles = std::string(SONDREL_TEST_DATA_DIR) + "/dvk/";
// The DVK files give lengths in feet and the case holds metres, so expected lengths are written as
// the file's number times this.
constexpr double kFoot = KV_MetersPerFoot;

// What one import leaves behind. The case sits behind a pointer, so its address, and the chunk
// pointers the tests take from it, stay the same when this struct is moved.
struct Imported {
    std::unique_ptr<Dravik_Case> Case = std::make_unique<Dravik_Case>();
    std::vector<std::string> Warnings;
};

// Imports a file that is expected to succeed. A KV_Exception is turned into a std::runtime_error
// carrying its name and description, so that the test framework can print the reason. Tests that
// check a failure's text call Dravik_ReadCase_DVK themselves, because they need the exception's
// own description.
Imported Import(const std::string &path) {
    Imported out;
    Dravik_WarningSet warnings;
    try {
        Dravik_ReadCase_DVK(Name(path), *out.Case, warnings);
    } catch (const KV_Exception &e) {
        throw std::runtime_error(Str(e.GetNameAndDescription()));
    }
    // The messages are copied out as strings because the warning set is local and ends with this
    // function.
    if (warnings.AreWarnings())
        for (auto it = warnings.GetWarningMessages(); it.IsValid(); it.Increment())
            out.Warnings.push_back(Str(it.Value()));
    return out;
}

// Gathers an iterator's pointers, in its order, so tests can count and index them. The vector owns
// nothing: its pointers serve only while the case they came from lives, so keep the Imported in a
// variable while using them.
template <class T> std::vector<T *> All(KV_ReadOnlyIterator<T *> it) {
    std::vector<T *> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// Looks up the chunk an id refers to and gives its name. A null id or one the case does not hold
// gives "-", so a broken reference shows up as a name mismatch and not as a null dereference.
std::string NameOf(Dravik_Case &aCase, const KV_UID &id) {
    const Dravik_Chunk *chunk = id.IsNull() ? nullptr : aCase.GetChunkByInstanceId(id);
    return chunk ? Str(chunk->GetInstanceName()) : std::string("-");
}

// Reads the item the chunk has in the aircraft category group. The result of GetValue is not
// looked at, so where it sets nothing the id stays as constructed and the comparison with a real
// category fails.
KV_UID CategoryOf(const Dravik_Chunk &chunk) {
    KV_UID item;
    chunk.GetGroupSettings().GetValue(Dravik_GetGroupId_AircraftCategory(), item);
    return item;
}

// Degrees of longitude per foot east at the latitude, on WGS 84 (the first-order flat earth).
double LongitudePerFoot(double latitude) {
    // n is the ellipsoid's radius of curvature in the east-west direction, and n * cos(phi) the
    // radius of the circle of latitude. At 35 degrees n is about 6385172 m and the circle's radius
    // about 5230426 m, so 1000 feet east come to about 0.00334 degrees.
    const double a = 6378137.0, e2 = 0.00669437999014;
    const double phi = latitude * M_PI / 180.0;
    const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    return kFoot / (n * std::cos(phi)) * 180.0 / M_PI;
}

// The north-south counterpart, using the radius of curvature along the meridian. At 35 degrees
// that is about 6356428 m, so 1000 feet north come to about 0.00275 degrees, less than the same
// distance east.
double LatitudePerFoot(double latitude) {
    const double a = 6378137.0, e2 = 0.00669437999014;
    const double phi = latitude * M_PI / 180.0;
    const double m = a * (1.0 - e2) / std::pow(1.0 - e2 * std::sin(phi) * std::sin(phi), 1.5);
    return kFoot / m * 180.0 / M_PI;
}

// The warnings quote the full path of the code table, which differs between machines, so the
// expected text asks the program for it.
std::string CodeTableName() {
    return Str(Dravik_GetOldToNewAircraftCodeTableFileName().GetAbsolutePathName());
}

// A file of the given bytes in the temporary directory that lasts as long as the object. Keep the
// object alive until the import has returned, since the destructor removes the file.
class ScratchFile {
public:
    explicit ScratchFile(const std::string &bytes) {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // files within one process apart.
        Path = (fs::temp_directory_path() /
                ("dvk-" + std::to_string(::getpid()) + "-" + std::to_string(Count++) + ".dvk"))
                   .string();
        // Binary mode writes the line ends as given. The stream is a temporary, so it is flushed
        // and closed at the end of this statement, before a test reads the file.
        std::ofstream(Path, std::ios::binary) << bytes;
    }
    ~ScratchFile() { fs::remove(Path); }
    const std::string &GetPath() const { return Path; }

private:
    std::string Path;
    static inline int Count = 0;
};

// The site, the runways and the X-Y system the first runway fixes.
void ExpectSite(Imported &in) {
    // Shared by the tests of the full and the reversed file, so a changed value here must hold for
    // both. Lists are checked by position, which makes the order of the imported chunks part of
    // what is tested.
    Dravik_Case &c = *in.Case;
    const Dravik_Chunk_Site *site = Dravik_GetSite(c);
    EXPECT_EQ(Str(site->GetCaseName()), "  DVK IMPORT TEST CASE");
    // The case name is the first line of the case notes, and the notes still contain that line.
    // Its leading blanks are kept in both.
    EXPECT_EQ(Str(site->GetCaseNotes()), "  DVK IMPORT TEST CASE\nsecond line of the case notes");
    EXPECT_EQ(Str(site->GetSiteName()), "Unknown");
    EXPECT_EQ(Str(site->GetSiteNotes()), "Site notes, first line\n  second line");
    EXPECT_DOUBLE_EQ(site->GetReferencePointElevation(), 2000.0 * kFoot);
    EXPECT_DOUBLE_EQ(site->GetMagneticDeclination(), -10.5);
    EXPECT_EQ(site->GetNumDailyPeriods(), Dravik_Chunk_Site::NumDailyPeriods_3);
    EXPECT_EQ(Str(site->GetReferencePointName()), "Beginning of Runway 09L");
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().x, -117.0);
    EXPECT_DOUBLE_EQ(site->GetReferencePointLocation().y, 35.0);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(c);
    EXPECT_EQ(weather->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    // The file's temperature is in Fahrenheit (SiteFieldsFollowTheirFlags has 32 become 0), hence
    // a tolerance for the conversion's rounding. The single value is also spread over the twelve
    // months below, as is the humidity.
    EXPECT_NEAR(weather->GetManualTemperature(), 15.0, 1e-12);
    EXPECT_DOUBLE_EQ(weather->GetManualHumidity(), 70.0);
    for (int32_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(weather->GetMonthlyTemperatures()[m], 15.0, 1e-12);
        EXPECT_DOUBLE_EQ(weather->GetMonthlyHumidities()[m], 70.0);
    }
    const auto runways = All(Dravik_GetRunways(c));
    // A failed ASSERT leaves just this helper, before the indexing that would run past the end.
    // The calling test goes on to its next check.
    ASSERT_EQ(runways.size(), 2u);
    EXPECT_EQ(Str(runways[1]->GetInstanceName()), "27R");
    // Runway ends are given in degrees, so they must arrive exactly. The places below are
    // converted from feet and get a tolerance.
    EXPECT_DOUBLE_EQ(runways[1]->GetLocation_End1().x, -116.98);
    EXPECT_DOUBLE_EQ(runways[1]->GetLocation_End2().y, 35.0);
    // X-Y feet from the first runway's end 1, which stands at X 100, Y 200.
    const auto navAids = All(Dravik_GetNavAids(c));
    ASSERT_EQ(navAids.size(), 1u);
    // This one stands on the origin of the X-Y system, so it must come out at the first runway's
    // end 1 itself: the offset of X 100, Y 200 has to be subtracted before scaling.
    EXPECT_NEAR(navAids[0]->GetLocation().x, -117.0, 1e-9);
    EXPECT_NEAR(navAids[0]->GetLocation().y, 35.0, 1e-9);
    const auto points = All(Dravik_GetPointsOfInterest(c));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(Str(points[0]->GetInstanceName()), "SP1");
    // 1000 feet east of the origin. The tolerance of 1e-7 degrees is about a centimetre on the
    // ground, close enough to show a wrong earth radius or a swapped axis.
    EXPECT_NEAR(points[0]->GetLocation().x, -117.0 + 1000.0 * LongitudePerFoot(35.0), 1e-7);
    EXPECT_NEAR(points[0]->GetLocation().y, 35.0, 1e-7);
    EXPECT_NEAR(points[1]->GetLocation().x, -117.0, 1e-7);
    // 1000 feet south, so the latitude falls and the longitude stays.
    EXPECT_NEAR(points[1]->GetLocation().y, 35.0 - 1000.0 * LatitudePerFoot(35.0), 1e-7);
    const auto pads = All(Dravik_GetStaticPads(c));
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_NEAR(pads[0]->GetLocation().x, -117.0, 1e-9);
}

// Checks tracks, flight profiles and static profiles, following ids back to names with NameOf.
// Like ExpectSite it serves both section orders. The indices used further down rest on the list of
// profile names checked first.
void ExpectOperations(Imported &in) {
    Dravik_Case &c = *in.Case;
    const auto tracks = All(Dravik_GetFlightTracks(c));
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0]->GetFlightTrackType(), Dravik_FlightTrackType_ClosedPattern);
    EXPECT_EQ(tracks[1]->GetFlightTrackType(), Dravik_FlightTrackType_Departure);
    EXPECT_EQ(tracks[2]->GetFlightTrackType(), Dravik_FlightTrackType_Arrival);
    EXPECT_EQ(NameOf(c, tracks[0]->GetRunwayOrPad()), "09L");
    EXPECT_EQ(NameOf(c, tracks[1]->GetSecondaryDestinationRunwayOrPad()), "27R");
    EXPECT_EQ(Str(tracks[0]->GetLongName()), "Closed pattern north");
    const Dravik_Path &path = tracks[0]->GetPath();
    ASSERT_EQ(path.GetNumSegments(), 2);
    EXPECT_DOUBLE_EQ(path.GetSegment(0).GetDistance(), 1000.0 * kFoot);
    EXPECT_DOUBLE_EQ(path.GetSegment(1).GetDistance(), 3000.0 * kFoot);
    EXPECT_DOUBLE_EQ(path.GetSegment(1).GetAngleToRight(), 90.0);
    // A left turn is held as a negative angle to the right.
    EXPECT_DOUBLE_EQ(tracks[1]->GetPath().GetSegment(0).GetAngleToRight(), -90.0);

    // P4 to P7 draw warnings and are gone.
    const auto profiles = All(Dravik_GetFlightProfiles(c));
    std::vector<std::string> names;
    for (const auto *p : profiles)
        names.push_back(Str(p->GetInstanceName()));
    // Compared as a list of names, so a failure prints which profiles are missing or extra. In the
    // checks that follow, index 3 is therefore P8.
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "P3", "P8"}));
    ASSERT_EQ(profiles.size(), 4u);
    const Dravik_Chunk_FlightProfile &p1 = *profiles[0];
    EXPECT_EQ(CategoryOf(p1), Dravik_GetGroupItemId_AircraftCategory_Based());
    EXPECT_EQ(CategoryOf(*profiles[1]), Dravik_GetGroupItemId_AircraftCategory_Transient());
    EXPECT_EQ(CategoryOf(*profiles[2]), Dravik_GetGroupItemId_AircraftCategory_Civilian());
    EXPECT_EQ(Str(p1.GetAircraft()), "FX-16");
    EXPECT_EQ(Str(p1.GetEngine()), "RT-220 TURBOFAN");
    EXPECT_EQ(NameOf(c, p1.GetFlightTrack()), "T1");
    EXPECT_DOUBLE_EQ(p1.GetNumOperations_Day(), 1.5);
    EXPECT_DOUBLE_EQ(p1.GetNumOperations_Night(), 0.25);
    EXPECT_EQ(Str(p1.GetLongName()), "Fighter pattern");
    EXPECT_EQ(Str(p1.GetNotes()), "Fighter pattern\nsecond note line");
    // Displacements come from the runway the track starts on.
    EXPECT_DOUBLE_EQ(p1.GetDisplacement_Takeoff(), 500.0 * kFoot);
    EXPECT_DOUBLE_EQ(p1.GetDisplacement_Landing(), 1000.0 * kFoot);
    EXPECT_DOUBLE_EQ(profiles[1]->GetDisplacement_Takeoff(), -250.0 * kFoot);
    // The runup duration splits off the units text.
    EXPECT_DOUBLE_EQ(p1.GetRunupDuration(), 30.0);
    EXPECT_EQ(Str(p1.GetPowerUnits()), "%NC");

    // One expected segment: the power level after matching against the noise data, the operation
    // code of the record it matched and how the power is interpolated.
    struct Expected {
        double Value;
        int32_t Code;
        Dravik_Noisefile_InterpolationCodeType Interpolation;
    };
    // The lambda returns nothing, as ASSERT needs, and a wrong count leaves only the lambda. The
    // trace names the profile and the streamed index the segment.
    const auto expectSegments = [](const Dravik_Chunk_FlightProfile &p, const std::vector<Expected> &want) {
        SCOPED_TRACE(Str(p.GetInstanceName()));
        ASSERT_EQ(p.GetSegments().GetNumElements(), int32_t(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const Dravik_NoisefilePowerSettingToken &t =
                p.GetSegments()[int32_t(i)].GetNoisefilePowerSetting();
            EXPECT_DOUBLE_EQ(t.GetPowerLevel(), want[i].Value) << i;
            EXPECT_EQ(t.GetOperationPowerCode(), want[i].Code) << i;
            EXPECT_EQ(int32_t(t.GetInterpolationCode()), int32_t(want[i].Interpolation)) << i;
        }
    };
    // Code 1 matches the approach record; code 5 the Fixed afterburner record, whose power
    // replaces the file's; code 9 matches none, and of the cruise and pattern records, equally
    // near 88.5, the first in the database wins.
    expectSegments(p1, {{85.0, 1, Dravik_Noisefile_InterpolationCode_Variable},
                        {104.0, 5, Dravik_Noisefile_InterpolationCode_Fixed},
                        {88.5, 2, Dravik_Noisefile_InterpolationCode_Variable}});
    // Distance and altitude are converted from feet, while the airspeed is expected as the plain
    // number 300.
    EXPECT_DOUBLE_EQ(p1.GetSegments()[1].GetDistance(), 1000.0 * kFoot);
    EXPECT_DOUBLE_EQ(p1.GetSegments()[1].GetAltitude().GetMagnitude(), 500.0 * kFoot);
    EXPECT_EQ(p1.GetSegments()[1].GetAltitude().GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_DOUBLE_EQ(p1.GetSegments()[1].GetAirspeed(), 300.0);
    // One power profile, two aircraft: each resolved against its own records from the file's values.
    EXPECT_EQ(Str(profiles[1]->GetAircraft()), "CJ-700");
    // The first step comes out as 12000 variable here and as 12480 fixed for the next profile.
    // Were the matched power written back into the shared power profile, the second aircraft would
    // be matched from an altered value.
    expectSegments(*profiles[1], {{12000.0, 2, Dravik_Noisefile_InterpolationCode_Variable},
                                  {7000.0, 1, Dravik_Noisefile_InterpolationCode_Variable}});
    expectSegments(*profiles[2], {{12480.0, 5, Dravik_Noisefile_InterpolationCode_Fixed},
                                  {7000.0, 1, Dravik_Noisefile_InterpolationCode_Variable}});
    expectSegments(*profiles[3], {{85.0, 4, Dravik_Noisefile_InterpolationCode_Parallel}});
    EXPECT_DOUBLE_EQ(profiles[3]->GetRunupDuration(), 0.0);

    const auto statics = All(Dravik_GetStaticProfiles(c));
    // One static profile remains. The others are dropped with the two runup warnings that
    // ExpectedWarnings lists last.
    ASSERT_EQ(statics.size(), 1u);
    const Dravik_Chunk_StaticProfile &r1 = *statics[0];
    EXPECT_EQ(Str(r1.GetAircraft()), "TX-38");
    EXPECT_EQ(Str(r1.GetNoiseSuppressor()), "HUSH HOUSE");
    EXPECT_EQ(NameOf(c, r1.GetStaticPad()), "PAD1");
    EXPECT_DOUBLE_EQ(r1.GetHeading(), 45.0);
    EXPECT_EQ(Str(r1.GetLongName()), "Engine test");
    EXPECT_EQ(Str(r1.GetPowerUnits()), "%RPM");
    ASSERT_EQ(r1.GetSegments().GetLength(), 2);
    const Dravik_StaticProfileSegment &s0 = r1.GetSegments()[0];
    // Given fixed at the afterburner's own power, it is imported as given.
    EXPECT_DOUBLE_EQ(s0.GetNoisefilePowerSetting().GetPowerLevel(), 103.0);
    // No operation code is attached to a static step, whereas a flight segment gets the code of
    // the record it matched.
    EXPECT_EQ(s0.GetNoisefilePowerSetting().GetOperationPowerCode(), -1);
    EXPECT_EQ(s0.GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed);
    EXPECT_DOUBLE_EQ(s0.GetNumOperations_Day(), 2.0);
    EXPECT_DOUBLE_EQ(s0.GetNumOperations_Night(), 1.0);
    EXPECT_DOUBLE_EQ(s0.GetDuration(), 120.0);
    EXPECT_EQ(r1.GetSegments()[1].GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
}

// The warnings of the full file, compared as whole texts and in this order: flyover first, then
// static. The reversed file must give the same list, so the order does not follow the order of the
// sections.
std::vector<std::string> ExpectedWarnings() {
    const std::string table = "\"" + CodeTableName() + "\" and \n";
    // Builds the text for an aircraft code the table lacks. The kind of profile is passed twice
    // because the message uses it once with a capital and once without. The first line is passed
    // whole, since code 99 has a name in brackets and code 77 has none.
    const auto unrecognized = [&](const std::string &first, const char *profiles, const char *lower,
                                  const char *kind) {
        return first + "\n\n" + profiles + " that reference this aircraft will not be imported.\n\n" +
               "If you want these " + lower + " to be imported, edit file\n" + table +
               "add the unrecognized " + kind + " aircraft code.  Then load the DVK\nfile again.\n";
    };
    return {
        unrecognized("Unrecognized flyover aircraft code 99 (MYSTERY JET)", "Flight profiles",
                     "flight profiles", "flyover"),
        unrecognized("Unrecognized flyover aircraft code 77", "Flight profiles", "flight profiles",
                     "flyover"),
        "\"%NC\" are not valid power units for flyover aircraft\n\"CX-130\" and engine \"TP-56 "
        "TURBOPROP\".\n\n"
        "The old Dravik aircraft ID is 13001.\n\nAffected flight profiles will not be imported.\n",
        unrecognized("Unrecognized runup (static) aircraft code 88 (OLD RUNUP)", "Runup profiles",
                     "runup profiles", "runup (static)"),
        "\"LBS\" are not valid power units for static aircraft\n\"TX-38\" and engine \"J-85 TURBOJET\" and\n"
        "noise suppressor \"HUSH HOUSE\".\n\nThe old Dravik aircraft ID is 38102.\n\n"
        "Affected runup profiles will not be imported.\n",
    };
}
} // namespace

TEST(ImportDVK, FullFileGivesEverySectionsValues) {
    Imported in = Import(kFiles + "full.dvk");
    ExpectSite(in);
    ExpectOperations(in);
    EXPECT_EQ(in.Warnings, ExpectedWarnings());
}

// In one of the two files points come before the runways that place them, and profiles before the
// power profiles they name. Equal results mean such references and the X-Y conversion may not
// depend on what has been read so far.
TEST(ImportDVK, SectionsInReverseOrderImportTheSame) {
    Imported in = Import(kFiles + "reversed.dvk");
    ExpectSite(in);
    ExpectOperations(in);
    EXPECT_EQ(in.Warnings, ExpectedWarnings());
}

using Change = DamagedFileChange;

// Each entry names a file in the "changed" directory and gives the message, line and column its
// import must report.
std::vector<Change> ReadChanges() {
    return ReadDamagedFileChanges(kFiles + "changes.txt");
}

// Every one-field change, every absurd count and every cut file fails at its place, naming the
// file, without a hang or an allocation sized by the count.
TEST(ImportDVK, ChangedFilesFailAtTheirField) {
    const std::vector<Change> changes = ReadChanges();
    // Without this an empty list would run the loop zero times and the test would pass having
    // checked nothing.
    ASSERT_FALSE(changes.empty());
    for (const Change &c : changes) {
        SCOPED_TRACE(c.Name);
        const std::string path = kFiles + "changed/" + c.Name + ".dvk";
        // A new case for each file, so that whatever a failed import leaves behind cannot affect
        // the next one.
        Dravik_Case scratch;
        Dravik_WarningSet warnings;
        try {
            Dravik_ReadCase_DVK(Name(path), scratch, warnings);
            ADD_FAILURE() << "the import did not fail";
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            std::string where = "at line " + std::to_string(c.Line) + " ";
            if (c.Column > 0)
                where += "and column " + std::to_string(c.Column) + " ";
            EXPECT_NE(text.find(where), std::string::npos) << text;
            EXPECT_NE(text.find(c.Name + ".dvk"), std::string::npos) << text;
        }
    }
}

// Small files that each show one rule of the site sections.
TEST(ImportDVK, SiteFieldsFollowTheirFlags) {
    // One airfield record and the values it must give. The text may run on over the lines of the
    // site notes.
    struct Case {
        const char *Airfield;
        double Declination;
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        const char *Notes;
    };
    // The field after the declination reverses its sign when it is 1; 0 and 2 leave it. A last
    // field of 0 means two daily periods, and both -1 and 2 mean three. In the third row three
    // note lines follow the record: the empty first one is dropped, as are the blanks after
    // "first".
    const Case cases[] = {
        {"a b 99999 10.5 0 32 0 0 0\n", 10.5, Dravik_Chunk_Site::NumDailyPeriods_2, ""},
        {"a b 0 10.5 2 32 0 0 -1\n", 10.5, Dravik_Chunk_Site::NumDailyPeriods_3, ""},
        {"a b 0 10.5 1 32 0 3 2\n\nfirst   \nsecond\n", -10.5, Dravik_Chunk_Site::NumDailyPeriods_3,
         "first\nsecond"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Airfield);
        // The nine numbers are the counts of records in the other sections. With all of them zero
        // the file needs no section but the airfield's.
        ScratchFile file(
            std::string("/* DRAVIK SOURCE file\nname\nnotes\n0 0 0 0 0 0 0 0 0\n/AIRFIELD SECTION\n") +
            k.Airfield);
        Imported in = Import(file.GetPath());
        const Dravik_Chunk_Site *site = Dravik_GetSite(*in.Case);
        EXPECT_DOUBLE_EQ(site->GetMagneticDeclination(), k.Declination);
        EXPECT_EQ(site->GetNumDailyPeriods(), k.Periods);
        EXPECT_EQ(Str(site->GetSiteNotes()), k.Notes);
        // Each row gives 32 degrees Fahrenheit, which is 0 Celsius.
        EXPECT_NEAR(Dravik_GetWeather(*in.Case)->GetManualTemperature(), 0.0, 1e-12);
    }
}

// A declination, a runup pad's heading, a track's turn or a place the case would be refused with when
// next opened stops the import at its line, naming the file, the field, the value and the limits (an
// angle's in degrees); one at the limits is imported as written.
TEST(ImportDVK, ValuesBeyondTheLimitsOfTheirPageStopTheImport) {
    struct Case {
        const char *What;
        std::string Sections;
        // Empty for a file that imports.
        std::string Message;
        int Line;
        // What the imported case must hold, for rows without a message. Rows about something else
        // leave both at 0.
        double Declination, PadHeading;
    };
    const std::string airfield = "0 0 0 0 0 0 0 0 0\n/AIRFIELD SECTION\na b 0 ";
    // The fourth count is for runup pads, the eighth for runup profiles and the ninth for runup
    // power profiles. A count and its section must be changed together.
    const std::string pad = "0 0 0 1 0 0 0 1 1\n/RUNUP PAD SECTION\nPAD 0 0 ";
    // With no runway the point's two numbers are taken as longitude and latitude, so these rows
    // reach the limits in degrees and not those of X and Y.
    const std::string points = "1 0 0 0 0 0 0 0 0\n/RUNWAY SECTION\n/SPECIFIC POINT SECTION\n";
    // The pad's heading is read back from a static profile, so the pad rows need one profile that
    // uses the pad. The leading line end finishes the pad record.
    const std::string profile = "\n/RUNUP PROFILE SECTION\nR 38 PAD RPP 0\n"
                                "/RUNUP POWER PROFILE SECTION\nRPP 3802 1 %RPM\n103.0 1 2.0 0.0 1.0 120.0\n";
    // The degree sign is the single byte B0. A hex escape takes in every hex digit after it, so
    // the next character in these strings must not be one. The reversed row's message quotes -200
    // as the file has it, not the 200 it would become; at the limit, 180 with the flag set is
    // imported as -180.
    const Case cases[] = {
        {"declination beyond", airfield + "180.5 0 32 0 0 0\n",
         "The magnetic declination 180.5\xB0 is out of range: the value must be between -180 and 180\xB0.", 6,
         0.0, 0.0},
        {"declination beyond, reversed", airfield + "-200 1 32 0 0 0\n",
         "The magnetic declination -200\xB0 is out of range: the value must be between -180 and 180\xB0.", 6,
         0.0, 0.0},
        {"declination at the limit", airfield + "180 1 32 0 0 0\n", "", 0, -180.0, 0.0},
        {"pad heading beyond", pad + "360.5\n" + profile,
         "The runup pad heading 360.5\xB0 is out of range: the value must be between -360 and 360\xB0.", 6,
         0.0, 0.0},
        {"pad heading at the limit", pad + "-360\n" + profile, "", 0, 0.0, -360.0},
        {"track turn beyond",
         "0 0 1 0 1 0 0 0 0\n/RUNWAY SECTION\nR 0 0 0 0 0 0\nB -117 35 -116.9 35\n/FLIGHT TRACK SECTION\n"
         "T R 0 1 0 1000 -3600.5\n",
         "The track segment angle -3600.5\xB0 is out of range: the value must be between -3600 and 3600\xB0.",
         9, 0.0, 0.0},
        {"point beyond", points + "SP -200 34.25\n",
         "The longitude -200\xB0 is out of range: the value must be between -180 and 180\xB0.", 7, 0.0, 0.0},
        {"runway end beyond", "0 0 1 0 0 0 0 0 0\n/RUNWAY SECTION\nR 0 0 0 0 0 0\nB -117 35 -116.9 95\n",
         "The latitude 95\xB0 is out of range: the value must be between -90 and 90\xB0.", 7, 0.0, 0.0},
        {"point at the limits", points + "SP -180 90\n", "", 0, 0.0, 0.0},
        // The first runway's X and Y place the file's X-Y system: 1E308 reached an assertion.
        {"runway X beyond the globe",
         "0 0 1 0 0 0 0 0 0\n/RUNWAY SECTION\nR 1E308 0 0 0 0 0\nB -117 35 -116.9 35\n",
         "The X coordinate 1e+308 is out of range: the value must be between -65739829 and 65739829.", 6, 0.0,
         0.0},
        {"point Y beyond the globe",
         "1 0 1 0 0 0 0 0 0\n/RUNWAY SECTION\nR 0 0 0 0 0 0\nB -117 35 -116.9 35\n/SPECIFIC POINT SECTION\n"
         "SP 0 -1E308\n",
         "The Y coordinate -1e+308 is out of range", 9, 0.0, 0.0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        ScratchFile file("/* DRAVIK SOURCE file\nname\nnotes\n" + k.Sections);
        Dravik_Case imported;
        Dravik_WarningSet warnings;
        try {
            Dravik_ReadCase_DVK(Name(file.GetPath()), imported, warnings);
            // A row with a message must not get here. One without falls through to the checks of
            // values below the handlers.
            if (!k.Message.empty()) {
                ADD_FAILURE() << "the import did not stop";
                continue;
            }
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetDescription());
            // Needed because searching for an empty message succeeds in any text, which would let
            // an unexpected failure pass the next check.
            EXPECT_FALSE(k.Message.empty()) << text;
            EXPECT_NE(text.find(k.Message), std::string::npos) << text;
            EXPECT_NE(text.find("at line " + std::to_string(k.Line) + " "), std::string::npos) << text;
            // Only the last part of the path is looked for, so the way the message writes the
            // directory does not matter.
            EXPECT_NE(text.find(fs::path(file.GetPath()).filename().string()), std::string::npos) << text;
            continue;
        }
        EXPECT_DOUBLE_EQ(Dravik_GetSite(imported)->GetMagneticDeclination(), k.Declination);
        const auto profiles = All(Dravik_GetStaticProfiles(imported));
        const auto places = All(Dravik_GetPointsOfInterest(imported));
        // Of the rows that import, just the one with a point at the limits has any, and it lies at
        // -180, 90.
        if (!places.empty()) {
            EXPECT_DOUBLE_EQ(places[0]->GetLocation().x, -180.0);
            EXPECT_DOUBLE_EQ(places[0]->GetLocation().y, 90.0);
        }
        // The pad rows are told by their opening text. Of those, only the heading at its limit
        // gets this far.
        if (k.Sections.starts_with(pad)) {
            ASSERT_EQ(profiles.size(), 1u);
            EXPECT_DOUBLE_EQ(profiles[0]->GetHeading(), k.PadHeading);
        }
    }
}

// A run-up step given fixed runs at a fixed setting of the profile's noise data. At a level none of
// them has it was imported, to run at the setting instead: the profile is not brought over, with a
// warning naming the profile, the step, the line and file and the settings the data holds (an
// aircraft without any says so). What is brought over runs as the file gives it.
TEST(ImportDVK, ARunupStepFixedAtNoSettingLeavesItsProfileOut) {
    // One power profile's steps, the static profiles that use it, and which of them must be kept.
    // Several profiles on one power profile show that each is judged, and warned about,
    // separately.
    struct Case {
        const char *What;
        std::vector<std::string> Profiles; // run-up profile records, all of the power profile "RPP"
        const char *Power;                 // the power profile's count, units and steps
        std::vector<std::string> Kept;
        double LastPower; // of each profile kept
        // Each warning's first line, FILE standing for the file's name.
        std::vector<std::string> Warnings;
    };
    const std::string tx38 = "of the noise data of TX-38 J-85 TURBOJET, whose fixed settings are 103 %RPM "
                             "Afterburner: give one of them, or VARIABLE to run at 100 %RPM.";
    // Two aircraft codes that lead to the same noise data, so both warnings end in the same text.
    const std::vector<std::string> twoTX38 = {"R1 38 PAD RPP 0", "R2 381 PAD RPP 0"};
    const Case cases[] = {
        {"at the afterburner", twoTX38, "2 %RPM\n80.0 0 1 0 0 60\n103.0 1 1 0 0 60\n", {"R1", "R2"}, 103, {}},
        {"variable at a level no fixed setting has",
         twoTX38,
         "1 %RPM\n100.0 0 1 0 0 60\n",
         {"R1", "R2"},
         100,
         {}},
        {"fixed at a level no fixed setting has",
         twoTX38,
         "2 %RPM\n80.0 0 1 0 0 60\n\n100.0 1 1 0 0 60\n",
         {},
         0,
         {"In the static profile \"R1\", step 2 (line 14 of \"FILE\"): the power 100 %RPM FIXED is no "
          "fixed setting " +
              tx38,
          "In the static profile \"R2\", step 2 (line 14 of \"FILE\"): the power 100 %RPM FIXED is no "
          "fixed setting " +
              tx38}},
        {"another aircraft at its afterburner",
         {"F16 16 PAD RPP 0"},
         "1 %NC\n104 1 1 0 0 60\n",
         {"F16"},
         104,
         {}},
        {"another aircraft off it",
         {"F16 16 PAD RPP 0"},
         "1 %NC\n95 1 1 0 0 60\n",
         {},
         0,
         {"In the static profile \"F16\", step 1 (line 11 of \"FILE\"): the power 95 %NC FIXED is no fixed "
          "setting of the noise data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: "
          "give one of them, or VARIABLE to run at 95 %NC."}},
        {"an aircraft without a fixed setting",
         {"C130 130 PAD RPP 0"},
         "1 ESHP\n4000 1 1 0 0 60\n",
         {},
         0,
         {"In the static profile \"C130\", step 1 (line 11 of \"FILE\"): the power 4000 ESHP FIXED is no "
          "fixed setting: the noise data of CX-130 TP-56 TURBOPROP has no fixed setting; give VARIABLE to "
          "run at 4000 ESHP."}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        std::string text = "/* DRAVIK SOURCE file\nname\nnotes\n0 0 0 1 0 0 0 " +
                           std::to_string(k.Profiles.size()) +
                           " 1\n/RUNUP PAD SECTION\nPAD 0 0 0\n/RUNUP PROFILE SECTION\n";
        for (const std::string &profile : k.Profiles)
            text += profile + "\n";
        // The number 3802 stays the same in every row, yet the warnings name the aircraft of the
        // profile record's code, such as FX-16 for 16. The noise data therefore goes by the
        // profile, not by this number.
        ScratchFile file(text + "/RUNUP POWER PROFILE SECTION\nRPP 3802 " + k.Power);
        Imported in = Import(file.GetPath());
        std::vector<std::string> kept;
        for (const Dravik_Chunk_StaticProfile *p : All(Dravik_GetStaticProfiles(*in.Case))) {
            kept.push_back(Str(p->GetInstanceName()));
            const KV_Array<Dravik_StaticProfileSegment> &steps = p->GetSegments();
            // The last step is indexed next, so an empty list has to stop the test here.
            ASSERT_GT(steps.GetLength(), 0);
            const Dravik_NoisefilePowerSettingToken &last =
                steps[steps.GetLength() - 1].GetNoisefilePowerSetting();
            EXPECT_EQ(last.GetOperationPowerCode(),
                      Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown);
            EXPECT_DOUBLE_EQ(last.GetPowerLevel(), k.LastPower);
        }
        EXPECT_EQ(kept, k.Kept);
        std::vector<std::string> expected;
        // The path goes through the program's own type to get the spelling the warning uses.
        const std::string name = Str(Name(file.GetPath()).GetAbsolutePathName());
        // Taken by value because the replacement changes the string. Only the first FILE is
        // replaced, and a text without one would make replace throw, so each expected warning must
        // contain it.
        for (std::string w : k.Warnings)
            expected.push_back(w.replace(w.find("FILE"), 4, name) +
                               "\n\nThe static profile will not be imported.\n");
        EXPECT_EQ(in.Warnings, expected);
    }
}

// Without a runway the X-Y values are stored unchanged as longitude and latitude.
TEST(ImportDVK, NoRunwayLeavesPointsUntransformed) {
    // The runway section is present but its count is 0, so there is no origin to measure from.
    // With a runway the same two numbers would be read as feet.
    ScratchFile file("/* DRAVIK SOURCE file\nname\nnotes\n1 0 0 0 0 0 0 0 0\n/RUNWAY SECTION\n"
                     "/SPECIFIC POINT SECTION\nSP -117.5 34.25\n");
    Imported in = Import(file.GetPath());
    const auto points = All(Dravik_GetPointsOfInterest(*in.Case));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0]->GetLocation().x, -117.5);
    EXPECT_DOUBLE_EQ(points[0]->GetLocation().y, 34.25);
    EXPECT_TRUE(All(Dravik_GetRunways(*in.Case)).empty());
}

// The units text: a leading number is the runup duration; anything else leaves it 0.
TEST(ImportDVK, RunupDurationSplitsOffTheUnitsText) {
    struct Case {
        const char *Units;
        double Duration;
        const char *Kept;
    };
    // The blanks after the number are dropped with it, and an exponent counts as part of it: 2.5e1
    // gives 25. A lone E is not a number, so "E LBS" stays whole.
    const Case cases[] = {
        {"30   %NC", 30.0, "%NC"}, {"%NC", 0.0, "%NC"}, {"2.5e1 LBS", 25.0, "LBS"}, {"E LBS", 0.0, "E LBS"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Units);
        // The shortest file with a flight profile: the runway carries the track, the track the
        // profile, and the profile names the power profile whose units text is under test.
        ScratchFile file(std::string("/* DRAVIK SOURCE file\nname\nnotes\n0 0 1 0 1 1 1 0 0\n"
                                     "/RUNWAY SECTION\nR 0 0 0 0 0 0\nB -117 35 -116.9 35\n"
                                     "/FLIGHT TRACK SECTION\nT R 0 1 0 1000 0\n"
                                     "/FLIGHT PROFILE SECTION\nP 0 16 T 1 0 0 PP 0\n"
                                     "/FLIGHT POWER PROFILE SECTION\nPP 1 1 ") +
                         k.Units + "\n1 0 0 85 160\n");
        Imported in = Import(file.GetPath());
        const auto profiles = All(Dravik_GetFlightProfiles(*in.Case));
        // Made a std::string because comparing the two character pointers would compare addresses.
        if (std::string(k.Kept) == "E LBS") {
            // Units the aircraft lacks: the profile goes, with the units named whole.
            EXPECT_TRUE(profiles.empty());
            ASSERT_EQ(in.Warnings.size(), 1u);
            // rfind limited to position 0 tests that the warning begins with this text.
            EXPECT_EQ(in.Warnings[0].rfind("\"E LBS\" are not valid", 0), 0u) << in.Warnings[0];
            continue;
        }
        ASSERT_EQ(profiles.size(), 1u);
        EXPECT_DOUBLE_EQ(profiles[0]->GetRunupDuration(), k.Duration);
        EXPECT_EQ(Str(profiles[0]->GetPowerUnits()), k.Kept);
    }
}

TEST(ImportDVK, RecognisesTheFileByItsFirstBytes) {
    struct Case {
        const char *Bytes;
        bool Expected;
    };
    // The match is exact in case, starts at the very first byte and does not need the line end. A
    // file one character short, or empty, is refused.
    const Case cases[] = {{"/* DRAVIK SOURCE file\n", true},  {"/* DRAVIK SOURCE file", true},
                          {"/* Dravik SOURCE file\n", false}, {" /* DRAVIK SOURCE file\n", false},
                          {"/* DRAVIK SOURCE fil", false},    {"", false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Bytes);
        ScratchFile file(k.Bytes);
        EXPECT_EQ(Dravik_ContainsCase_DVK(Name(file.GetPath())), k.Expected);
    }
    // A file that does not exist gives false rather than an exception.
    EXPECT_FALSE(Dravik_ContainsCase_DVK(Name(kFiles + "missing.dvk")));
}

// The import shows its warnings in one report on the headless display and then returns.
TEST(ImportDVK, WarningsShowInOneReport) {
    RUN_IN_A_FRESH_PROCESS();
    // This list and the case are static so that the steps below can use them without capturing
    // anything.
    static std::vector<std::string> notes;
    notes.clear();
    static std::unique_ptr<Dravik_Case> imported;
    imported = std::make_unique<Dravik_Case>();
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            return new PlacingRecorder;
        },
        {[] {
             // The import returns only once its report is closed, so it is started through
             // RunLater and not run inside the step. The later steps can then act while it is
             // still waiting.
             RunLater([] {
                 Dravik_ImportCase_DVK(Name(kFiles + "full.dvk"), *imported);
                 notes.push_back("returned");
                 KeepGoing();
             });
         },
         [] {
             KVF_DialogBox *front = FrontDialog();
             // Noted while the import has yet to return. Escape in the last step closes the
             // report, after which "returned" is added, so the joined text proves both the report
             // and the order.
             notes.push_back(front ? "report" : "none");
             // The directory has to exist before the picture is saved into it. The picture is for
             // looking at, and no check depends on it.
             fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             W32SI_SaveScreenPng(
                 (std::string(SONDREL_BINARY_DIR) + "/demo/dravik-dvk-import-warnings.png").c_str(), nullptr);
             KeepGoing();
         },
         [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(Joined(notes), "report returned");
    // The same four profiles as in the full file test, showing that this entry point fills the
    // case as well as reporting.
    EXPECT_EQ(All(Dravik_GetFlightProfiles(*imported)).size(), 4u);
    // Destroys the case here rather than with the other statics when the process ends.
    imported.reset();
}
