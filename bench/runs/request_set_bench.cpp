// Collects the noise-data requests of cases of 200 and 2000 flight profiles of 20 points each and
// 500 static profiles, and hands them out in record order, as a scenario's start does. The peer: the
// same resolved requests put into a sorted std::set of plain tuples, what any collector must at
// least cost once the power settings are resolved.

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {
// The example databases are read at start-up from the program's suite tree.
struct BuiltSuiteTree {
    // Sets the program path from the constructor of a global, so the path is in place before main
    // and before the start-up code that reads the databases.
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/runs_bench").c_str());
    }
};
// Objects with a lower init_priority are constructed first, and those without one come after the
// numbered ones. 101 is the lowest number open to programs, so this runs ahead of ordinary globals
// in the other linked sources. Without the attribute, the order between source files would be
// unspecified.
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

constexpr int PointsPerProfile = 20;
constexpr int NumStaticProfiles = 500;

// Leaves the operation code unknown and the interpolation unspecified, so that the flyover and
// static lookups must still resolve the token. That resolving is part of the work being timed.
Dravik_NoisefilePowerSettingToken Power(double level) {
    return Dravik_NoisefilePowerSettingToken(
        level, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
}

// Half the flights are FX-16 departures (a run-up first), half TX-38 arrivals; the power settings
// repeat so that requests merge as in a real case.
void FillCase(Dravik_Case &aCase, int numFlightProfiles) {
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk *runway = Dravik_AddRunway(aCase);
    Dravik_Chunk_FlightTrack *tracks[2];
    // Index 0 is the departure track and index 1 the arrival track. The profile loop below picks
    // its track by the same indices.
    for (int k = 0; k < 2; ++k) {
        tracks[k] = Dravik_AddFlightTrack(aCase);
        tracks[k]->SetRunwayOrPad(runway->GetInstanceId());
        tracks[k]->SetFlightTrackType(k == 0 ? Dravik_FlightTrackType_Departure
                                             : Dravik_FlightTrackType_Arrival);
    }
    for (int p = 0; p < numFlightProfiles; ++p) {
        const bool departure = p % 2 == 0;
        const char *aircraft = departure ? "FX-16" : "TX-38";
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetAircraft(aircraft);
        // The engine must be set before the power units, because the units are looked up for the
        // engine read back from the profile.
        profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
        profile->SetPowerUnits(Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                                   profile->GetEngine()));
        profile->SetFlightTrack(tracks[departure ? 0 : 1]->GetInstanceId());
        Dravik_Chunk_FlightProfile::SegmentArray points;
        for (int s = 0; s < PointsPerProfile; ++s) {
            Dravik_FlightProfileSegment point;
            point.SetDistance(s * 1000.0);
            point.SetAirspeed(s == 0 ? 0.0 : 200.0);
            // Levels run from 80 to 99. For p = 3 and s = 5 the sum is 26, which leaves 6 and
            // gives 86. The 20 points of a profile take 20 consecutive remainders, so each profile
            // uses each level once and profiles of one aircraft ask for the same levels. If
            // PointsPerProfile changes, this no longer holds.
            point.SetNoisefilePowerSetting(Power(80.0 + (p * 7 + s) % 20));
            points.Append(point);
        }
        profile->SetSegments(points);
    }
    for (int p = 0; p < NumStaticProfiles; ++p) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetAircraft("FX-16");
        profile->SetEngine(Dravik_GetDefaultEngine_Static("FX-16"));
        // Each default depends on the ones before it: the suppressor on the engine, and the power
        // units on both. Keep this order.
        profile->SetNoiseSuppressor(Dravik_GetDefaultNoiseSuppressor_Static("FX-16", profile->GetEngine()));
        profile->SetPowerUnits(
            Dravik_GetDefaultPowerUnits_Static("FX-16", profile->GetEngine(), profile->GetNoiseSuppressor()));
        KV_Array<Dravik_StaticProfileSegment> segments(2);
        for (int s = 0; s < 2; ++s) {
            // Levels run from 75 to 99. For p = 24 the first segment gets 99 and the second 77,
            // since 27 leaves 2. The pattern repeats every 25 profiles, so 500 profiles ask for
            // few distinct settings.
            segments[s].SetNoisefilePowerSetting(Power(75.0 + (p + s * 3) % 25));
            segments[s].SetNumOperations_Day(1);
            segments[s].SetDuration(60);
        }
        profile->SetSegments(segments);
    }
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peer: the resolved settings of the same segments in a sorted set of tuples.
size_t PeerRequests(Dravik_Case &aCase) {
    using Key = std::tuple<std::string, std::string, std::string, double, int>;
    // Two sets, because the third member of the key differs in meaning: power units for flights,
    // noise suppressor for statics. An equal tuple in both sets counts as two requests.
    std::set<Key> flights, statics;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile *profile = it.Value();
        const KV_String aircraft = profile->GetAircraft();
        const auto &points = profile->GetSegments();
        // Asked once per profile, as the answer concerns only its first segment.
        const bool runup = Dravik_FirstSegmentIsStaticRunup(profile);
        for (int32_t s = 0; s < points.GetNumElements(); ++s) {
            const Dravik_NoisefilePowerSettingToken &token = points[s].GetNoisefilePowerSetting();
            // A run-up at the first point is resolved as a static setting without a suppressor and
            // goes to the static set, where it can merge with the requests of static profiles. The
            // continue keeps it out of the flight set.
            if (s == 0 && runup) {
                const Dravik_NoisefilePowerSetting setting =
                    token.GetStaticPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                     profile->GetEngine(), "NONE", profile->GetPowerUnits());
                statics.emplace(aircraft.GetCharPtr(), profile->GetEngine().GetCharPtr(), "NONE",
                                setting.Value, setting.InterpolationCode);
                continue;
            }
            const Dravik_NoisefilePowerSetting setting = token.GetFlyoverPowerSettingToUse(
                Dravik_NoisefileFlavor_Tessam, aircraft, profile->GetEngine(), profile->GetPowerUnits());
            // Inserting an equal tuple changes nothing, so repeated levels of one aircraft, engine
            // and unit leave a single entry.
            flights.emplace(aircraft.GetCharPtr(), profile->GetEngine().GetCharPtr(),
                            profile->GetPowerUnits().GetCharPtr(), setting.Value, setting.InterpolationCode);
        }
    }
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile *profile = it.Value();
        const auto &segments = profile->GetSegments();
        for (int32_t s = 0; s < segments.GetLength(); ++s) {
            const Dravik_NoisefilePowerSetting setting =
                segments[s].GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                    Dravik_NoisefileFlavor_Tessam, profile->GetAircraft(), profile->GetEngine(),
                    profile->GetNoiseSuppressor(), profile->GetPowerUnits());
            statics.emplace(profile->GetAircraft().GetCharPtr(), profile->GetEngine().GetCharPtr(),
                            profile->GetNoiseSuppressor().GetCharPtr(), setting.Value,
                            setting.InterpolationCode);
        }
    }
    // The sum stands against the count of both record kinds in main, so the two ways of collecting
    // can be compared.
    return flights.size() + statics.size();
}
} // namespace

int main() {
    std::printf("%-28s %10s %12s %12s %8s\n", "case", "requests", "ms", "us/profile", "peer x");
    for (int numFlightProfiles : {200, 2000}) {
        // The case is the program's current one and outlives a pass of the loop. Copying an empty
        // case over it drops the profiles of the pass before; otherwise the second pass would hold
        // 2200 flights and 1000 statics.
        Dravik_Case &aCase = *Dravik_GetCurrentCase();
        Dravik_Case fresh;
        aCase.Copy(fresh);
        FillCase(aCase, numFlightProfiles);
        const int numProfiles = numFlightProfiles + NumStaticProfiles;
        // The clock starts after the case is filled, so building the profiles is not measured.
        auto start = std::chrono::steady_clock::now();
        size_t requests = 0;
        {
            // The inner block ends the set's life before the time is taken, so construction, both
            // walks and destruction are measured. The peer's sets are likewise destroyed before
            // its time is taken.
            const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
            for (auto it = set.GetZephal10Records(); it.IsValid(); it.Increment())
                ++requests;
            for (auto it = set.GetZephal11Records(); it.IsValid(); it.Increment())
                ++requests;
        }
        const double ours = Seconds(start);
        start = std::chrono::steady_clock::now();
        const size_t peerRequests = PeerRequests(aCase);
        const double peer = Seconds(start);
        char label[64];
        std::snprintf(label, sizeof label, "%d flights + %d statics", numFlightProfiles, NumStaticProfiles);
        // The time per profile divides by flights and statics together: 7 ms for the 700 profiles
        // of the first case prints as 10 us. The last ratio is our time over the peer's, so above
        // 1 means slower than the plain sets. Differing counts are noted on the row, since the
        // ratio would then compare unequal work.
        std::printf("%-28s %10zu %12.1f %12.1f %8.2f%s\n", label, requests, ours * 1000.0,
                    ours * 1e6 / numProfiles, ours / peer,
                    requests == peerRequests ? "" : "  (request counts differ)");
    }
    return 0;
}
