/*
 * Builds the surroundings and the data of a model run. A scope object creates a temporary suite
 * tree, points the process at it through the program path, the case file name and two environment
 * variables, and puts them back when it ends. Separate functions fill a case with airfield or
 * airspace operations; they create a track, pad, area or route before the profile that refers to
 * it. The redirected settings belong to the whole process, so scopes that overlap must end in the
 * reverse order of their start.
 */
#include "DravikRunTestSupport.h"
#include "SondrelTempFolder.h"

#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_FileName.h"
#include "w32_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The program path and case file name are read in the initialiser list, before the body replaces
// them, so that the destructor has the earlier values to put back.
SuiteTreeScope::SuiteTreeScope()
    : PreviousProgramPath(
          sondrel_test::SystemText(KV_GetContainingExecutableFileName().GetPathName().GetCharPtr())),
      PreviousCaseFileName(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetPathName().GetCharPtr()) {
    // The temporary folder is looked up while TMPDIR still has its earlier value; after the change
    // below, the tree would land inside its own runs folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-XXXXXX").string();
    RootFolder = sondrel_test::MadeTempFolder(pattern);
    // The runs' own folders go to a temporary folder of the tree's own, beside it.
    std::string runs = RootFolder.string() + "-runs";
    std::filesystem::create_directories(runs);
    Runs = runs;
    // The text is copied before setenv, which may invalidate the pointer getenv returned. A
    // variable that was not set leaves the optional empty, which the destructor tells apart from
    // one set to an empty text.
    if (const char *previous = std::getenv("TMPDIR"))
        PreviousTemporaryFolder = previous;
    setenv("TMPDIR", runs.c_str(), 1);
    if (const char *previous = std::getenv("XDG_STATE_HOME"))
        PreviousStateFolder = previous;
    // Only the name is handed over here; the state folder itself is not created.
    setenv("XDG_STATE_HOME", StateFolder().c_str(), 1);
    const std::filesystem::path built(SONDREL_SUITE_DIR);
    for (const char *folder : {"tessam", "rivvel"})
        std::filesystem::copy(built / folder, RootFolder / folder, std::filesystem::copy_options::recursive);
    for (const char *folder : {"dravik", "cases"})
        std::filesystem::create_directories(RootFolder / folder);
    // No program is written under this name. The path only places the running program in the
    // tree's "dravik" folder, so that the sibling model folders are found from there.
    W32SI_SetProgramPath((RootFolder / "dravik" / "editor_tests").c_str());
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(run_test::Name(Cases() / "Base.dravik"));
}

SuiteTreeScope::~SuiteTreeScope() {
    W32SI_SetProgramPath(PreviousProgramPath.c_str());
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(PreviousCaseFileName.c_str()));
    // A variable that was absent before is removed again, since setting it to an empty text would
    // not be the same state.
    if (PreviousTemporaryFolder)
        setenv("TMPDIR", PreviousTemporaryFolder->c_str(), 1);
    else
        unsetenv("TMPDIR");
    if (PreviousStateFolder)
        setenv("XDG_STATE_HOME", PreviousStateFolder->c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    // The overloads taking an error code keep a failed removal from throwing, which in a
    // destructor would end the process. A state folder that was never created is no error either.
    std::error_code ignored;
    std::filesystem::remove_all(RootFolder, ignored);
    std::filesystem::remove_all(Runs, ignored);
    std::filesystem::remove_all(StateFolder(), ignored);
}

// The model folder's path below the tree is repeated below the first folder whose name starts with
// "sondrel-": "<tree>/tessam" becomes "<runs>/sondrel-.../tessam". Directory order is unspecified,
// so the answer is definite only while one such folder exists.
std::filesystem::path SuiteTreeScope::KeptRunFolder(const std::filesystem::path &modelFolder) const {
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(Runs, error))
        if (entry.path().filename().string().rfind("sondrel-", 0) == 0)
            return entry.path() / modelFolder.lexically_relative(RootFolder);
    // Reached when no run folder was kept or the runs folder cannot be read. The path names the
    // reason, so a test that fails to open a file there shows it.
    return Runs / "no run folder" / modelFolder.lexically_relative(RootFolder);
}

std::vector<std::string> SuiteTreeScope::RunFoldersLeft() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Runs, error))
        names.push_back(std::filesystem::relative(entry.path(), Runs).string());
    // Directory iteration has no fixed order; sorting lets tests compare the list with a literal
    // one.
    std::sort(names.begin(), names.end());
    return names;
}

void SuiteTreeScope::InstallFakeOutsideModels() const {
    const std::filesystem::path built(SONDREL_SUITE_DIR),
        fakes = std::filesystem::path(SONDREL_BINARY_DIR) / "tests/fakes";
    for (const char *folder : {"kaldo", "orvat"})
        std::filesystem::copy(built / folder, RootFolder / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(Orvat());
    std::filesystem::copy_file(fakes / "kaldo/kaldo", Kaldo() / "kaldo",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(fakes / "orvat/bin/orvat", Orvat() / "orvat",
                               std::filesystem::copy_options::overwrite_existing);
}

// An empty file and an unreadable one both give an empty text, so a test that must tell them apart
// has to check for existence itself.
std::string ReadFileBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path &file, const std::string &bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes can be read
    // back at once. Earlier contents are replaced, and the parent folder must already exist.
    std::ofstream(file, std::ios::binary) << bytes;
}

namespace {
Dravik_NoisefilePowerSettingToken Power(double level) {
    return Dravik_NoisefilePowerSettingToken(
        level, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
}

Dravik_FlightProfileSegment PoweredPoint(double distance, double height, double airspeed, double power) {
    Dravik_FlightProfileSegment point = Point({distance, height, airspeed, Dravik_AltitudeReference_AGL});
    point.SetNoisefilePowerSetting(Power(power));
    return point;
}

Dravik_StaticProfileSegment RunupSegment(double power, double day, double duration) {
    Dravik_StaticProfileSegment segment;
    segment.SetNoisefilePowerSetting(Power(power));
    segment.SetNumOperations_Day(day);
    segment.SetDuration(duration);
    return segment;
}
} // namespace

Dravik_Case &MakeAirfieldCase() {
    Dravik_Case &aCase = FreshCurrentCase();
    // The second number of a segment is its turn: 0 goes straight on, 90 is the right turn.
    Dravik_Chunk_FlightTrack *departure = AddTrack(
        aCase, Dravik_FlightTrackType_Departure, "D09",
        {Dravik_PathSegment(3000.0, 0.0), Dravik_PathSegment(1500.0, 90.0), Dravik_PathSegment(5000.0, 0.0)});
    Dravik_Chunk_FlightTrack *arrival =
        AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A09", {Dravik_PathSegment(10000.0, 0.0)});
    // The points run outward from 0 to 12000. The second is still at height 0 but at airspeed 160,
    // so the first 1500 are the ground roll.
    Dravik_Chunk_FlightProfile *up =
        AddProfile(aCase, "FX-16",
                   {PoweredPoint(0, 0, 0, 100), PoweredPoint(1500, 0, 160, 100),
                    PoweredPoint(5000, 300, 250, 90), PoweredPoint(12000, 1000, 300, 90)},
                   departure);
    up->SetInstanceName("DEP16");
    up->SetNumOperations_Day(10);
    // The arrival's points are also in flying order, so their distances fall from 10000 to 0.
    Dravik_Chunk_FlightProfile *down =
        AddProfile(aCase, "TX-38", {PoweredPoint(10000, 900, 200, 75), PoweredPoint(0, 0, 140, 75)}, arrival);
    down->SetInstanceName("ARR38");
    down->SetNumOperations_Day(10);
    down->SetNumOperations_Night(2);

    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    pad->SetInstanceName("PAD1");
    Dravik_Chunk_StaticProfile *runup = Dravik_AddStaticProfile(aCase);
    runup->SetInstanceName("RUN16");
    runup->SetStaticPad(pad->GetInstanceId());
    runup->SetAircraft("FX-16");
    // The order of these calls matters: the default suppressor is looked up for the engine just
    // set, and the default power units for both.
    runup->SetEngine(Dravik_GetDefaultEngine_Static("FX-16"));
    runup->SetNoiseSuppressor(Dravik_GetDefaultNoiseSuppressor_Static("FX-16", runup->GetEngine()));
    runup->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Static("FX-16", runup->GetEngine(), runup->GetNoiseSuppressor()));
    KV_Array<Dravik_StaticProfileSegment> segments(2);
    segments[0] = RunupSegment(80, 4, 300);
    segments[1] = RunupSegment(95, 4, 120);
    runup->SetSegments(segments);

    for (const char *name : {"SCHOOL", "FARM"}) {
        Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
        poi->SetInstanceName(name);
    }
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(15.0);
    weather->SetManualHumidity(70.0);
    weather->SetManualPressure(1013.25);
    return aCase;
}

namespace {
Dravik_Chunk_TrainingProfile *AddAirspaceProfile(Dravik_Case &aCase, const char *name, const char *aircraft,
                                                 const KV_UID &areaOrRoute) {
    Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
    profile->SetInstanceName(name);
    profile->SetAircraft(aircraft);
    // The engine is set first because the default power units are looked up for it. Altitude bands
    // are left to the caller.
    profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft));
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft, profile->GetEngine()));
    profile->SetNoisefilePowerSetting(Power(85));
    profile->SetAreaOrRoute(areaOrRoute);
    profile->SetAirspeed(400);
    profile->SetStandoffDistance(1000);
    profile->SetAirTime(90);
    profile->SetNumOperations_Day(1.5);
    profile->SetNumOperations_Night(2);
    return profile;
}

Dravik_MilitaryTrainingRouteSegment RoutePoint(double lon, double lat, double width, double floor,
                                               Dravik_Chunk_MilitaryTrainingRoute_VariationType variation) {
    Dravik_MilitaryTrainingRouteSegment segment;
    segment.SetLocation(KV_Point<double>(lon, lat));
    // The width applies to either side, so 2000 makes a corridor 4000 across. One variation
    // likewise serves both the width and the floor.
    segment.SetLeftWidth(width);
    segment.SetRightWidth(width);
    segment.SetWidthVariation(variation);
    segment.SetFloor(Dravik_Altitude(floor, Dravik_AltitudeReference_AGL));
    segment.SetTurnExitFloor(Dravik_Altitude(floor, Dravik_AltitudeReference_AGL));
    segment.SetFloorVariation(variation);
    return segment;
}
} // namespace

Dravik_TrainingProfileAltitudeBand AGLAltitudeBand(double floor, double ceiling, double use) {
    Dravik_TrainingProfileAltitudeBand band;
    band.SetFloor(Dravik_Altitude(floor, Dravik_AltitudeReference_AGL));
    band.SetCeiling(Dravik_Altitude(ceiling, Dravik_AltitudeReference_AGL));
    band.SetRelativeUtilization(use);
    return band;
}

Dravik_Chunk_AttackRun *AddRangeAttackRun(Dravik_Case &aCase, const Dravik_Chunk_Target *target,
                                          const char *aircraft, const char *munition, double heading) {
    Dravik_Chunk_AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetAircraft(aircraft);
    run->SetMunition(munition);
    // The run refers to its target by id, so the target has to exist first.
    run->SetTarget(target->GetInstanceId());
    run->SetNominalHeading(heading);
    run->SetRightOffset(20);
    run->SetLeftOffset(10);
    run->SetStartFireRange(1200);
    run->SetNominalRange(900);
    run->SetCeaseFireRange(600);
    run->SetMinFiringAngle(5);
    run->SetMaxFiringAngle(25);
    run->SetMinFiringHeight(100);
    run->SetMaxFiringHeight(500);
    run->SetSigma(0.15);
    return run;
}

void AddAirspaceOperations(Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetCaseName("Airspace Study");
    site->SetSiteName("Test Range");

    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("MOA1");
    KV_Array<KV_Point<double>> ring(5);
    ring[0] = KV_Point<double>(-90.10, 40.10);
    ring[1] = KV_Point<double>(-89.90, 40.10);
    ring[2] = KV_Point<double>(-89.90, 40.20);
    ring[3] = KV_Point<double>(-90.10, 40.20);
    // The fifth point repeats the first to close the ring, a rectangle from 40.10 to 40.20 north
    // whose middle, (-90.0, 40.15), is where the avoidance area is placed below.
    ring[4] = ring[0];
    area->SetPoints(ring);
    area->SetFloor(Dravik_Altitude(300, Dravik_AltitudeReference_AGL));
    area->SetCeiling(Dravik_Altitude(3000, Dravik_AltitudeReference_AGL));

    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName("MTR1");
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(3);
    // The route runs east and then south, turning at the middle point, the only one given a turn
    // radius. Width and floor are equal at the first two points and grow to the third, from 2000
    // to 3000 and from 150 to 300, which gives the linear variation something to vary.
    segments[0] = RoutePoint(-90.20, 39.90, 2000, 150, Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    segments[1] = RoutePoint(-90.00, 39.90, 2000, 150, Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    segments[1].SetTurnRadius(3000);
    segments[2] = RoutePoint(-90.00, 39.75, 3000, 300, Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    route->SetSegments(segments);

    Dravik_Chunk_AvoidanceArea *avoid = Dravik_AddAvoidanceArea(aCase);
    avoid->SetInstanceName("AVOID1");
    avoid->SetLocation(KV_Point<double>(-90.0, 40.15));
    avoid->SetRadius(1000);
    avoid->SetCeiling(Dravik_Altitude(500, Dravik_AltitudeReference_AGL));

    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(3);
    // The bands meet without a gap and span the area's own 300 to 3000. The weights add up to 4,
    // so the top band counts for half.
    bands[0] = AGLAltitudeBand(300, 1000, 1);
    bands[1] = AGLAltitudeBand(1000, 2000, 1);
    bands[2] = AGLAltitudeBand(2000, 3000, 2);
    AddAirspaceProfile(aCase, "MOAP", "FX-16", area->GetInstanceId())->SetAltitudeBands(bands);
    KV_Array<Dravik_TrainingProfileAltitudeBand> low(1);
    low[0] = AGLAltitudeBand(150, 600, 1);
    AddAirspaceProfile(aCase, "MTRP", "CX-130", route->GetInstanceId())->SetAltitudeBands(low);
    // A default id stands for no area or route, and this profile's altitude bands are left as they
    // were created.
    AddAirspaceProfile(aCase, "LOOSE", "TX-38", KV_UID());
}
