// The Orvat operations file of 2000 flight profiles of 20 segments each, spread over the four
// example Orvat aircraft (one of each category) and 20 tracks. Timed: writing the OPS file, per
// flight profile.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_ZephalRecords.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
constexpr int NumTracks = 20;
constexpr int NumSegments = 20;
// A multiple of both 4 and NumTracks, which gives each aircraft 500 profiles and each track 100.
constexpr int NumProfiles = 2000;

// The editor finds the Orvat aircraft list in the built suite tree.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/orvat_ops_file_bench").c_str());
    }
};
// Set up ahead of static objects of default priority, so that none of their constructors runs
// before the program path is set.
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

// Built in order of reference: the tracks need the runway's instance id, and the profiles need the
// tracks' ids.
void BuildCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    const KVGIS_CoordinateSystemTransformation fromFeet = Dravik_GetOPSFileXYToStoreageTransformation(aCase);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetLocation_End1(fromFeet.Transform(KV_Point<double>(0, 0)));
    runway->SetLocation_End2(fromFeet.Transform(KV_Point<double>(8000, 0)));
    Dravik_Chunk_FlightTrack *tracks[NumTracks];
    for (int t = 0; t < NumTracks; ++t) {
        tracks[t] = Dravik_AddFlightTrack(aCase);
        tracks[t]->SetFlightTrackType(Dravik_FlightTrackType_Departure);
        tracks[t]->SetRunwayOrPad(runway->GetInstanceId());
        // Every track gets the same two path segments, so the tracks do not differ in geometry.
        Dravik_Path path(2);
        path.SetSegment(0, Dravik_PathSegment(6000, 0));
        path.SetSegment(1, Dravik_PathSegment(30000, 0));
        tracks[t]->SetPath(path);
    }
    const char *aircraft[] = {"RW-20 ORVAT", "TR-22 ORVAT", "FW-35 ORVAT", "VT-08 ORVAT"};
    for (int p = 0; p < NumProfiles; ++p) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        // Because 4 divides NumTracks, a track only ever carries one aircraft: profile 47 is a
        // VT-08 ORVAT on track 7, and so are profiles 7 and 27.
        profile->SetAircraft(aircraft[p % 4]);
        profile->SetFlightTrack(tracks[p % NumTracks]->GetInstanceId());
        profile->SetNumOperations_Day(1 + p % 7);
        Dravik_Chunk_FlightProfile::SegmentArray segments;
        for (int s = 0; s < NumSegments; ++s) {
            Dravik_FlightProfileSegment segment;
            segment.SetDistance(1000.0 * s);
            // The segments depend on s alone, so all profiles fly the same shape: from altitude
            // 30, airspeed 100 and power 80 at distance 0 to altitude 1930, airspeed 195 and power
            // 99 at distance 19000.
            segment.SetAltitude(Dravik_Altitude(30 + 100.0 * s, Dravik_AltitudeReference_AGL));
            segment.SetAirspeed(100 + 5 * s);
            segment.SetOrvatPowerSetting(80 + s);
            segments.Append(segment);
        }
        profile->SetSegments(segments);
    }
}
} // namespace

int main() {
    Dravik_Case aCase;
    BuildCase(aCase);
    const std::string file = (std::filesystem::temp_directory_path() / "orvat_ops_file_bench.ops").string();
    // The request set is an input of the writer and is collected before the clock starts, so its
    // cost stays out of the printed time.
    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_MessageSetGenerator messages;
    const auto start = std::chrono::steady_clock::now();
    Dravik_CreateOPSFile(KV_FileName(file.c_str()), Dravik_OPSFileTarget_Orvat, aCase, requests, messages);
    const auto written = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(written - start).count();
    // The time per profile is the whole file's time over 2000, so 50 ms prints as 25 us; whatever
    // the writer spends on the runway and tracks is spread over the profiles too.
    std::printf(
        "%d Orvat flight profiles x %d segments: OPS file %.1f ms (%.1f us per profile), %lld bytes\n",
        NumProfiles, NumSegments, ms, 1000.0 * ms / NumProfiles,
        static_cast<long long>(std::filesystem::file_size(file)));
    // Removal has to follow the printf, whose last argument reads the size from the file on disk.
    std::filesystem::remove(file);
    return 0;
}
