// The flight profiles of a large airfield case: 400 tracks of 50 segments (straight legs and
// turns) on 20 runways, five profiles of 100 points to a track, spread along the whole track,
// half of them flown by a Tessam fixed-wing aircraft (whose checks and tables ask the noise
// database) and half by an Orvat helicopter. Measured: the profiles' case check, the leg figures
// computed afresh (the reference elevation changes before each pass) and taken from the cache,
// and the profile tables; the flat pass does the leg arithmetic of the figures on plain arrays,
// the floor the computed figures are measured against.

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightProfileTable.h"
#include "Dravik_Message.h"

#include "KVFO_DocumentStream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
// Times the work done on flight profiles by running each pass over one shared set of them. The
// first call of Field() builds the airfield in the current case, and every benchmark takes the
// same profile pointers from it before its timed loop starts. One iteration goes through all the
// profiles and the item count is in profiles, so the rates can be compared with each other. One
// benchmark also changes the site's reference elevation, so the case does not stay constant
// between benchmarks.
constexpr int NumRunways = 20;
constexpr int NumTracks = 400;
constexpr int NumSegments = 50;
// Must stay a multiple of NumTracks: the constructor adds NumProfiles / NumTracks = 5 profiles to
// a track by integer division, while the item counts use NumProfiles itself.
constexpr int NumProfiles = 2000;
constexpr int NumPoints = 100;

struct Airfield {
    Dravik_Case &Case = *Dravik_GetCurrentCase();
    std::vector<Dravik_Chunk_FlightProfile *> Profiles;

    Airfield() {
        Dravik_GetSite(Case)->SetNoiseModels(Dravik_NoiseModelIdSet(31));
        std::vector<Dravik_Chunk_Runway *> runways;
        for (int r = 0; r < NumRunways; ++r) {
            Dravik_Chunk_Runway *runway = Dravik_AddRunway(Case);
            KV_Point<double> end = runway->GetLocation_End1();
            end.x += 0.001 * r;
            runway->SetLocation_End1(end);
            // The same point is moved on to become the other end, so both ends share x and differ
            // by 0.02 in y.
            end.y += 0.02;
            runway->SetLocation_End2(end);
            runways.push_back(runway);
        }
        for (int t = 0; t < NumTracks; ++t) {
            Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Case);
            track->SetFlightTrackType(t % 2 ? Dravik_FlightTrackType_Departure
                                            : Dravik_FlightTrackType_Arrival);
            // With an even number of runways the track's parity carries over to its runway: track
            // 21 is a departure on runway 1, track 22 an arrival on runway 2. Each runway gets 20
            // tracks of one type.
            track->SetRunwayOrPad(runways[t % NumRunways]->GetInstanceId());
            Dravik_Path path(NumSegments);
            double length = 0;
            for (int s = 0; s < NumSegments; ++s) {
                const Dravik_PathSegment segment =
                    s % 2 ? Dravik_PathSegment(900 + 10 * s, s % 4 == 1 ? 35 : -30)
                          : Dravik_PathSegment(1500 + 20 * s, 0);
                path.SetSegment(s, segment);
                // The sum comes from the segments themselves, turns included; AddProfile spreads
                // its points along it.
                length += segment.GetLength();
            }
            track->SetPath(path);
            for (int p = 0; p < NumProfiles / NumTracks; ++p)
                Profiles.push_back(AddProfile(*track, length, p));
        }
    }

    Dravik_Chunk_FlightProfile *AddProfile(const Dravik_Chunk_FlightTrack &track, double length, int p) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(Case);
        // Even p takes the fixed-wing aircraft and odd p the helicopter, so p from 0 to 4 gives
        // three to two on each track, 1200 to 800 in all.
        const char *aircraft = p % 2 ? "RW-20 ORVAT" : "FX-16";
        profile->SetAircraft(aircraft);
        profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
        // The engine must be set first, because the default units are looked up for the engine
        // read back from the profile.
        profile->SetPowerUnits(Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                                   profile->GetEngine()));
        profile->SetFlightTrack(track.GetInstanceId());
        profile->SetRunupDuration(30);
        Dravik_Chunk_FlightProfile::SegmentArray points;
        for (int i = 0; i < NumPoints; ++i) {
            Dravik_FlightProfileSegment s;
            // Point i lies at i hundredths of the track, so the last one, i = 99, stops one
            // hundredth short of its end.
            s.SetDistance(length * i / NumPoints);
            // Every third point is AGL and the others MSL, so two legs of three join points with
            // different references: 0 (AGL) to 30 (MSL), 30 to 60 (both MSL), 60 (MSL) to 90
            // (AGL).
            s.SetAltitude(Dravik_Altitude(30.0 * i, i % 3 ? Dravik_AltitudeReference_MSL
                                                          : Dravik_AltitudeReference_AGL));
            // Only the first point stands still. The first leg's mean speed is (0 + 151) / 2 =
            // 75.5, so the flat pass never divides by zero.
            s.SetAirspeed(i == 0 ? 0 : 150 + i);
            s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                80 + i % 8, -1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
            s.SetRollAngle(i % 5 ? 0 : 10);
            if (i % 10 == 0)
                s.SetNotes("point & <note>");
            points.Append(s);
        }
        profile->SetSegments(points);
        return profile;
    }
};

Airfield &Field() {
    // Built once, on first use. The library may call a benchmark function several times while it
    // settles the iteration count, and those calls must not add the tracks and profiles again.
    static Airfield field;
    return field;
}

void BM_ProfileChecks(benchmark::State &state) {
    Airfield &field = Field();
    for (auto _ : state) {
        // A new generator for each pass keeps messages from piling up over the iterations.
        Dravik_MessageSetGenerator generator;
        for (const Dravik_Chunk_FlightProfile *profile : field.Profiles)
            profile->CheckCase(generator);
        benchmark::DoNotOptimize(generator.GetMessageSet().AreAnyMessages());
    }
    state.SetItemsProcessed(state.iterations() * NumProfiles);
}

void BM_SegmentInformation_First(benchmark::State &state) {
    Airfield &field = Field();
    Dravik_Chunk_Site *site = Dravik_GetSite(field.Case);
    double elevation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Runs with the timer paused, so the setter's cost is left out. Within a run the passes
        // get 1, 2, 3 and so on, a new value each time.
        site->SetReferencePointElevation(elevation += 1);
        state.ResumeTiming();
        for (const Dravik_Chunk_FlightProfile *profile : field.Profiles)
            benchmark::DoNotOptimize(profile->GetSegmentInformation().GetNumElements());
    }
    state.SetItemsProcessed(state.iterations() * NumProfiles);
}

void BM_SegmentInformation_Cached(benchmark::State &state) {
    Airfield &field = Field();
    // Fills the cache before timing, so the first timed pass finds it ready whichever benchmarks
    // ran earlier.
    for (const Dravik_Chunk_FlightProfile *profile : field.Profiles)
        profile->GetSegmentInformation();
    for (auto _ : state)
        for (const Dravik_Chunk_FlightProfile *profile : field.Profiles)
            benchmark::DoNotOptimize(profile->GetSegmentInformation().GetNumElements());
    state.SetItemsProcessed(state.iterations() * NumProfiles);
}

// The leg arithmetic alone over plain arrays of the same points: no texts, no cache, no lookups.
void BM_Peer_FlatLegArithmetic(benchmark::State &state) {
    Airfield &field = Field();
    std::vector<std::vector<double>> distance, height, speed;
    for (const Dravik_Chunk_FlightProfile *profile : field.Profiles) {
        distance.emplace_back();
        height.emplace_back();
        speed.emplace_back();
        const auto &points = profile->GetSegments();
        for (int32_t i = 0; i < points.GetNumElements(); ++i) {
            distance.back().push_back(points[i].GetDistance());
            // Takes the bare magnitude and drops the AGL or MSL reference, so climbs here are
            // plain differences.
            height.back().push_back(points[i].GetAltitude().GetMagnitude());
            speed.back().push_back(points[i].GetAirspeed());
        }
    }
    // Three figures a leg; 100 points make 99 legs, and each profile overwrites the last one's
    // results.
    std::vector<double> out(3 * NumPoints);
    for (auto _ : state)
        for (size_t p = 0; p < distance.size(); ++p)
            for (size_t i = 0; i + 1 < distance[p].size(); ++i) {
                const double d = std::fabs(distance[p][i + 1] - distance[p][i]);
                const double v = (speed[p][i] + speed[p][i + 1]) * 0.514444 * 0.5;
                const double climb = height[p][i + 1] - height[p][i];
                out[3 * i] = d / v;
                // Divides by the leg's duration stored just above, so that line must come first.
                out[3 * i + 1] = climb / out[3 * i];
                // The factor turns radians into degrees: a climb of 30 over a distance of 1000
                // gives about 1.72.
                out[3 * i + 2] = std::atan(climb / d) * 57.29577951308232;
                // Keeps the compiler from dropping stores that nothing reads.
                benchmark::DoNotOptimize(out.data());
            }
    state.SetItemsProcessed(state.iterations() * NumProfiles);
}

void BM_ProfileTables(benchmark::State &state) {
    Airfield &field = Field();
    int64_t bytes = 0;
    for (auto _ : state)
        for (const Dravik_Chunk_FlightProfile *profile : field.Profiles) {
            KVFO_DocumentStream stream;
            Dravik_CreateFlightProfileTable(stream, profile);
            bytes += stream.GetLength();
            benchmark::DoNotOptimize(stream.GetLength());
        }
    state.SetItemsProcessed(state.iterations() * NumProfiles);
    // Already a total over all iterations, so unlike the item count it is not multiplied by them.
    state.SetBytesProcessed(bytes);
}
} // namespace

BENCHMARK(BM_ProfileChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentInformation_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentInformation_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_FlatLegArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileTables)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
