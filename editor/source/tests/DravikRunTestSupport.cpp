/*
 * Gives tests a throwaway folder tree and a small airfield case to run on. Building a
 * SuiteTreeScope fills a temporary folder and points the program path and the current case file
 * name into it; destroying it puts both settings back and deletes the folder. Both settings belong
 * to the whole process, so code that looks up files by them sees the temporary tree while a scope
 * lives. MakeAirfieldCase works on the current case and returns a reference to it, building its
 * points and segments with the small helpers above it.
 */
#include "DravikRunTestSupport.h"

#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_FileName.h"
#include "w32_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Both previous values are read in the initialiser list, before the body overwrites the settings,
// and are what the destructor restores.
SuiteTreeScope::SuiteTreeScope()
    : PreviousProgramPath(KV_GetContainingExecutableFileName().GetPathName().GetCharPtr()),
      PreviousCaseFileName(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetPathName().GetCharPtr()) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string rather than a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-XXXXXX").string();
    RootFolder = mkdtemp(pattern.data());
    const std::filesystem::path built(SONDREL_SUITE_DIR);
    // These folders are copied, not linked, so changes made under RootFolder leave the built suite
    // as it was.
    for (const char *folder : {"tessam", "rivvel"})
        std::filesystem::copy(built / folder, RootFolder / folder, std::filesystem::copy_options::recursive);
    for (const char *folder : {"dravik", "cases"})
        std::filesystem::create_directories(RootFolder / folder);
    // The setting is a path only: no file named editor_tests is created here.
    W32SI_SetProgramPath((RootFolder / "dravik" / "editor_tests").c_str());
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName((Cases() / "Base.dravik").c_str()));
}

SuiteTreeScope::~SuiteTreeScope() {
    W32SI_SetProgramPath(PreviousProgramPath.c_str());
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(PreviousCaseFileName.c_str()));
    // The error_code overload keeps a failed deletion from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(RootFolder, ignored);
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, the same result as an empty file.
std::string ReadFileBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path &file, const std::string &bytes) {
    // The temporary stream is destroyed at the end of the statement, so the file is closed before
    // the function returns. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

namespace {
// Carries a power level alone; the operation code stays unknown and the interpolation unspecified.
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
    Dravik_Chunk_FlightTrack *departure = AddTrack(
        aCase, Dravik_FlightTrackType_Departure, "D09",
        {Dravik_PathSegment(3000.0, 0.0), Dravik_PathSegment(1500.0, 90.0), Dravik_PathSegment(5000.0, 0.0)});
    Dravik_Chunk_FlightTrack *arrival =
        AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A09", {Dravik_PathSegment(10000.0, 0.0)});
    // The points follow the direction of flight: the departure runs from distance 0 to 12000, the
    // arrival below from 10000 down to 0.
    Dravik_Chunk_FlightProfile *up =
        AddProfile(aCase, "FX-16",
                   {PoweredPoint(0, 0, 0, 100), PoweredPoint(1500, 0, 160, 100),
                    PoweredPoint(5000, 300, 250, 90), PoweredPoint(12000, 1000, 300, 90)},
                   departure);
    up->SetInstanceName("DEP16");
    up->SetNumOperations_Day(10);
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
    // These three calls depend on their order. The suppressor default is looked up from the engine
    // just set, and the power units default from both, each read back from the profile.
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
