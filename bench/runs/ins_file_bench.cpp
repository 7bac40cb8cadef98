// The route model's input file of a large airspace case: 100 training routes of 200 segments each
// and 1000 airspace profiles of the FX-16 with three altitude bands, spread over the routes.
// Timed: collecting the route model's request set and writing the INS file, per route segment.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_CreateINSFile.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_ZephalRecords.h"

#include "KV_FileName.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
constexpr int NumRoutes = 100;
constexpr int NumSegments = 200;
// A multiple of NumRoutes, so each route gets exactly 10 profiles; another ratio would load the
// routes unevenly.
constexpr int NumProfiles = 1000;

// The editor finds the aircraft databases beside the built suite's model programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/ins_file_bench").c_str());
    }
};
// Priority 101 constructs this object before static objects of default priority, in other source
// files too, so the program path is set before their constructors could look for it.
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

using Token = Dravik_NoisefilePowerSettingToken;

// Routes come first because each profile refers to its route by instance id. The coordinates are
// given in feet and pass through the case's own transformation into storage coordinates.
void BuildCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    const KVGIS_CoordinateSystemTransformation fromFeet = Dravik_GetINSFileXYToStoreageTransformation(aCase);
    KV_UID routes[NumRoutes];
    for (int r = 0; r < NumRoutes; ++r) {
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(NumSegments);
        for (int s = 0; s < NumSegments; ++s) {
            segments[s].SetLocation(fromFeet.Transform(KV_Point<double>(2000.0 * s, 3000.0 * r)));
            segments[s].SetLeftWidth(1500);
            segments[s].SetRightWidth(1500);
            segments[s].SetFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
        }
        route->SetSegments(segments);
        routes[r] = route->GetInstanceId();
    }
    for (int p = 0; p < NumProfiles; ++p) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
        profile->SetAircraft("FX-16");
        profile->SetEngine("RT-220 TURBOFAN");
        profile->SetPowerUnits("%NC");
        // Since 20 and 5 both divide NumRoutes, the 10 profiles of one route share their power and
        // operations. Profile 137 goes on route 37 with power 97 and 3 daily operations, as does
        // profile 37.
        profile->SetNoisefilePowerSetting(
            Token(80 + p % 20, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Unspecified));
        profile->SetAreaOrRoute(routes[p % NumRoutes]);
        profile->SetNumOperations_Day(1 + p % 5);
        KV_Array<Dravik_TrainingProfileAltitudeBand> bands(3);
        for (int b = 0; b < 3; ++b) {
            // The bands meet without gaps: 0 to 300, 300 to 600 and 600 to 900 above ground. Their
            // utilizations 1, 2 and 3 are relative weights, which add up to 6.
            bands[b].SetFloor(Dravik_Altitude(300.0 * b, Dravik_AltitudeReference_AGL));
            bands[b].SetCeiling(Dravik_Altitude(300.0 * (b + 1), Dravik_AltitudeReference_AGL));
            bands[b].SetRelativeUtilization(b + 1);
        }
        profile->SetAltitudeBands(bands);
    }
}
} // namespace

int main() {
    Dravik_Case aCase;
    BuildCase(aCase);
    const std::string file = (std::filesystem::temp_directory_path() / "ins_file_bench.ins").string();
    const auto start = std::chrono::steady_clock::now();
    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
    // This one reading ends the request timing and starts the file timing, so nothing falls
    // between the two.
    const auto collected = std::chrono::steady_clock::now();
    Dravik_MessageSetGenerator messages;
    Dravik_CreateINSFile(KV_FileName(file.c_str()), aCase, requests, messages);
    const auto written = std::chrono::steady_clock::now();
    const double requestMs = std::chrono::duration<double, std::milli>(collected - start).count();
    const double writeMs = std::chrono::duration<double, std::milli>(written - collected).count();
    // Only the writing time is divided by the 20,000 route segments: 40 ms would print as 2 us per
    // segment. The profiles' share of the time is included in that figure.
    std::printf("%d routes x %d segments, %d missions: requests %.1f ms, INS file %.1f ms (%.2f us per "
                "segment), %lld bytes\n",
                NumRoutes, NumSegments, NumProfiles, requestMs, writeMs,
                1000.0 * writeMs / (NumRoutes * NumSegments),
                static_cast<long long>(std::filesystem::file_size(file)));
    // The file can go only now, because the printf above reads its size, and file_size throws if
    // the file does not exist.
    std::filesystem::remove(file);
    return 0;
}
