// The flight tracks of a large airfield case: 400 tracks of 50 segments (straight legs and turns)
// on 20 runways, and the points of 2,000 flight profiles of 100 points each, five profiles to a
// track, spread along the whole track with dispersion widths. Check Case runs over the whole case;
// the displaced paths and the two boundary lines are built for every profile, as the map pane
// does on each redraw.

#include "Dravik_Case.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightDispersionBoundary.h"
#include "Dravik_Message.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int NumRunways = 20;
constexpr int NumTracks = 400;
constexpr int NumSegments = 50;
// Must be a multiple of NumTracks. The constructor makes NumProfiles / NumTracks profiles for each
// track in whole numbers, and the item counts below rely on the total being exact.
constexpr int NumProfiles = 2000;
constexpr int NumPoints = 100;

struct Profile {
    // Owned by the case of the Airfield, so a profile is usable only while that case exists.
    const Dravik_Chunk_FlightTrack *Track;
    double Takeoff, Landing;
    std::vector<Dravik_FlightDispersionPoint> Points;
};

struct Airfield {
    Dravik_Case Case;
    std::vector<Profile> Profiles;

    // Runways come first because the tracks refer to them by instance id.
    Airfield() {
        Dravik_GetSite(Case)->SetMagneticDeclination(3.5);
        std::vector<Dravik_Chunk_Runway *> runways;
        for (int r = 0; r < NumRunways; ++r) {
            Dravik_Chunk_Runway *runway = Dravik_AddRunway(Case);
            KV_Point<double> end = runway->GetLocation_End1();
            // Shifts each runway a little from the default position. The second end is then
            // derived from the first, leaning by one of three amounts; the fixed step in y keeps
            // the two ends apart.
            end.x += 0.001 * r;
            runway->SetLocation_End1(end);
            end.x += 0.01 * (r % 3);
            end.y += 0.02;
            runway->SetLocation_End2(end);
            runways.push_back(runway);
        }
        for (int t = 0; t < NumTracks; ++t) {
            Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Case);
            // Since 4 divides the 20 runways, all tracks of one runway have the same type: runway
            // index 5 gets tracks 5, 25, 45 and so on, all of type 1.
            track->SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(t % 4));
            track->SetRunwayOrPad(runways[t % NumRunways]->GetInstanceId());
            // The next runway in the list, wrapping round, so track 19 leads from the last runway
            // to the first.
            track->SetSecondaryDestinationRunwayOrPad(runways[(t + 1) % NumRunways]->GetInstanceId());
            Dravik_Path path(NumSegments);
            double length = 0;
            for (int s = 0; s < NumSegments; ++s) {
                // Odd segments turn, by 35 and -30 in alternation. Each such pair leaves only 5,
                // so the track bends slowly instead of closing into a circle.
                const bool turn = s % 2 == 1;
                const Dravik_PathSegment segment =
                    turn ? Dravik_PathSegment(900 + 10 * s, s % 4 == 1 ? 35 : -30)
                         : Dravik_PathSegment(1500 + 20 * s, 0);
                path.SetSegment(s, segment);
                length += segment.GetLength();
            }
            track->SetPath(path);
            for (int p = 0; p < NumProfiles / NumTracks; ++p) {
                // The first profile of a track has no displacement and the fifth has 600 and 400,
                // so profiles on one track need different displaced paths.
                Profile profile{track, 150.0 * p, 100.0 * p, {}};
                for (int i = 0; i < NumPoints; ++i) {
                    // The first point lies at 0 and the last, i = 99, at the full length of the
                    // undisplaced path. NumPoints must be at least 2 for the division.
                    const double d = length * i / (NumPoints - 1);
                    profile.Points.push_back({d, 100 + 2.0 * i, 80 + 3.0 * i});
                }
                Profiles.push_back(profile);
            }
        }
    }
};

// Built on the first call. The benchmarks call it before their loops, which keeps the construction
// out of the measured times.
Airfield &Field() {
    static Airfield field;
    return field;
}

void BM_CheckCase(benchmark::State &state) {
    Airfield &field = Field();
    for (auto _ : state) {
        // A new generator for each pass, so messages do not pile up from one pass to the next.
        Dravik_MessageSetGenerator generator;
        Dravik_CheckCase(field.Case, generator);
        benchmark::DoNotOptimize(generator.GetMessageSet().AreAnyMessages());
    }
}

void BM_DisplacedPaths(benchmark::State &state) {
    Airfield &field = Field();
    for (auto _ : state)
        for (const Profile &profile : field.Profiles)
            benchmark::DoNotOptimize(
                profile.Track->GetDisplacedPathProperties(profile.Takeoff, profile.Landing).GetLength());
    state.SetItemsProcessed(state.iterations() * NumProfiles);
}

void BM_DispersionLines(benchmark::State &state) {
    Airfield &field = Field();
    int64_t points = 0;
    for (auto _ : state)
        for (const Profile &profile : field.Profiles)
            for (auto side : {Dravik_FlightDispersionSide_Left, Dravik_FlightDispersionSide_Right}) {
                const KVCG_Line line = Dravik_ComputeFlightDispersionBoundaryLine(
                    profile.Track, profile.Takeoff, profile.Landing, profile.Points, side);
                // Sums over all passes, which is why the counter below divides by the iterations
                // as well as by the two lines of each profile.
                points += line.GetSize();
                benchmark::DoNotOptimize(line.GetSize());
            }
    state.SetItemsProcessed(state.iterations() * NumProfiles);
    state.counters["points per line"] =
        static_cast<double>(points) / (2.0 * NumProfiles * state.iterations());
}
} // namespace

BENCHMARK(BM_CheckCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplacedPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispersionLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
