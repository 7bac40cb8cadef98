// Time to build and write the case editor's terrain grids: a 1,000 x 1,000 elevation grid from one
// manual set of 10,000 points, and an impedance grid of the same size from 50 rings of 200 points
// each, both into their grid files.

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "TerrainTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// A 10 km square at 10 m spacing: 1,000 cells, and so 1,001 nodes, each way.
constexpr double Extent = 10000.0;
constexpr double Spacing = 10.0;

template <class Chunk> void SetArea(Chunk *chunk) {
    chunk->SetGridAreaMethod(Chunk::GridAreaMethod_Manual);
    chunk->SetGridArea_Manual_Extent({Extent, Extent});
    chunk->SetGridSpacing_Manual(Spacing);
}

void BM_ElevationGrid_ManualPoints(benchmark::State &state) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(Dravik_GetElevation(aCase));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-Extent * 0.55, Extent * 0.55);
    std::uniform_real_distribution<float> height(0.0f, 300.0f);
    std::vector<std::pair<KV_Point<double>, float>> points;
    for (int k = 0; k < 10000; ++k)
        points.push_back({{place(random), place(random)}, height(random)});
    Dravik_ElevationDataSourceList list;
    list.AddSource(ManualElevation(points));
    Dravik_GetElevation(aCase)->SetElevationDataSourceList(list);
    for (auto _ : state)
        Dravik_ElevationGrid_CreateGrid();
    state.counters["nodes"] = 1001.0 * 1001.0;
}

void BM_ImpedanceGrid_ManualRings(benchmark::State &state) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(Dravik_GetImpedance(aCase));
    std::vector<std::vector<KV_Point<double>>> rings;
    for (int r = 0; r < 50; ++r) {
        // Rings on a 10 x 5 lattice of centres, each 200 points round.
        const KV_Point<double> centre(-4500 + (r % 10) * 1000.0, -4000 + (r / 10) * 2000.0);
        std::vector<KV_Point<double>> ring;
        for (int k = 0; k < 200; ++k) {
            const double a = 2 * std::numbers::pi * k / 200;
            ring.push_back({centre.x + 400 * std::cos(a), centre.y + 700 * std::sin(a)});
        }
        rings.push_back(ring);
    }
    Dravik_ImpedanceDataSourceList list;
    list.AddSource(ManualImpedance(rings, 20.0));
    Dravik_GetImpedance(aCase)->SetImpedanceDataSourceList(list);
    for (auto _ : state)
        Dravik_ImpedanceGrid_CreateGrid();
    state.counters["nodes"] = 1001.0 * 1001.0;
}

BENCHMARK(BM_ElevationGrid_ManualPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImpedanceGrid_ManualRings)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
