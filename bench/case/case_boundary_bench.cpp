// The noise significance boundary of a case with 10, 100 and 1,000 points of interest scattered
// over 150 km around the grid: built anew (one point moved a little before each call, so the
// cache misses), and served from the cache. The peer of the build draws the same circles with the
// turtle and leaves out the union; the peer of the cached call is the hash of the points alone.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_NoiseSignificanceBoundary.h"

#include "KVCG_TurtleCursor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {
constexpr double Radius = 9144;

std::vector<KV_Point<double>> Scatter(int64_t n) {
    std::vector<KV_Point<double>> points;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int64_t i = 0; i < n; ++i)
        points.emplace_back(-75000 + 150000 * next(), -75000 + 150000 * next());
    return points;
}

// The current case with the points of interest placed in plane coordinates.
Dravik_Chunk_PointOfInterest *MakeCurrentCase(int64_t n) {
    Dravik_Case empty;
    Dravik_GetCurrentCase()->Copy(empty);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystemTransformation toStorage = Dravik_GetPlaneToStoreageTransformation(aCase);
    Dravik_Chunk_PointOfInterest *last = nullptr;
    for (const KV_Point<double> &p : Scatter(n)) {
        last = Dravik_AddPointOfInterest(aCase);
        last->SetLocation(toStorage.Transform(p));
    }
    return last;
}

void BM_BoundaryBuilt(benchmark::State &state) {
    Dravik_Chunk_PointOfInterest *moved = MakeCurrentCase(state.range(0));
    const KV_Point<double> at = moved->GetLocation();
    int64_t step = 0;
    for (auto _ : state) {
        moved->SetLocation(KV_Point<double>(at.x + 1e-7 * (++step % 2), at.y));
        benchmark::DoNotOptimize(Dravik_GetNoiseSignificanceBoundary().GetSize());
    }
}

void BM_BoundaryCached(benchmark::State &state) {
    MakeCurrentCase(state.range(0));
    Dravik_GetNoiseSignificanceBoundary();
    for (auto _ : state)
        benchmark::DoNotOptimize(Dravik_GetNoiseSignificanceBoundary().GetSize());
}

void BM_CirclesWithoutUnionPeer(benchmark::State &state) {
    const std::vector<KV_Point<double>> points = Scatter(state.range(0));
    for (auto _ : state) {
        int64_t size = 0;
        for (const KV_Point<double> &p : points) {
            KVCG_PolygonTurtleCursor turtle(KVCG_Point(p.x + Radius, p.y), 270);
            turtle.TogglePenDown();
            turtle.TurnRight(360, Radius);
            size += turtle.GetPolygon().GetSize();
        }
        benchmark::DoNotOptimize(size);
    }
}

void BM_PointChecksumPeer(benchmark::State &state) {
    MakeCurrentCase(state.range(0));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            aCase.GetFullChecksumForTypeInstances(Dravik_GetPointOfInterestChunkTypeId()));
}
} // namespace

BENCHMARK(BM_BoundaryBuilt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesWithoutUnionPeer)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundaryCached)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointChecksumPeer)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
