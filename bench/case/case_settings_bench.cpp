// Check Case on the example case and on cases of 10,000 and 100,000 named chunks, the case's folder
// round trip on the latter, path properties and closest approach for paths of 50 to 5,000
// segments, and the subgrid areas of a grid with 1,000 subgrids.

#include "DravikTestSupport.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Message.h"
#include "Dravik_Path.h"

#include "KV_Registry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
// Named chunks, every hundredth name repeated in another letter case, so the name checks find
// something to report.
std::unique_ptr<Dravik_Case> NamedCase(int64_t n) {
    auto aCase = std::make_unique<Dravik_Case>();
    for (int64_t i = 0; i < n; ++i) {
        Dravik_Chunk *chunk = i % 2 ? static_cast<Dravik_Chunk *>(Dravik_AddRunway(*aCase))
                                    : static_cast<Dravik_Chunk *>(Dravik_AddFlightTrack(*aCase));
        const std::string name = (i % 100 == 1 ? "r" : "R") + std::to_string(i % 100 == 1 ? i - 2 : i);
        chunk->SetInstanceName(name.c_str());
        chunk->SetNotes("a note of a few words");
    }
    return aCase;
}

void BM_CheckCase(benchmark::State &state) {
    auto aCase = NamedCase(state.range(0));
    Dravik_GetCurrentCase()->Copy(*aCase);
    for (auto _ : state) {
        Dravik_MessageSetGenerator generator;
        Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
        benchmark::DoNotOptimize(generator.GetMinimumMessageCategory());
    }
}

// The example case as shipped: every kind of object with lists of values, whose every value the
// check holds to its page's limits.
void BM_CheckExampleCase(benchmark::State &state) {
    Dravik_Case example;
    Dravik_LoadCase(
        KV_FileName((std::string(SONDREL_SOURCE_DIR) + "/examples/case/Example Field.dravik").c_str()),
        example);
    Dravik_GetCurrentCase()->Copy(example);
    for (auto _ : state) {
        Dravik_MessageSetGenerator generator;
        Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
        benchmark::DoNotOptimize(generator.GetMinimumMessageCategory());
    }
}

void BM_FolderRoundTrip(benchmark::State &state) {
    auto aCase = NamedCase(state.range(0));
    for (auto _ : state) {
        KV_RegistryFolder folder;
        StoreCase(*aCase, folder);
        Dravik_Case loaded;
        LoadCase(folder, loaded);
        benchmark::DoNotOptimize(loaded.GetFullChecksum());
    }
}

Dravik_Path ZigZag(int32_t n) {
    Dravik_Path path(n);
    for (int32_t i = 0; i < n; ++i)
        path.SetSegment(i,
                        i % 2 ? Dravik_PathSegment(800, i % 4 == 1 ? 90 : -90) : Dravik_PathSegment(2000, 0));
    return path;
}

void BM_PathProperties(benchmark::State &state) {
    const Dravik_Path path = ZigZag(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            path.CalculateProperties(Dravik_PathCursor(KV_Point<double>(0, 0), 30)).GetLength());
}

void BM_PathClosestApproach(benchmark::State &state) {
    const Dravik_PathProperties p = ZigZag(static_cast<int32_t>(state.range(0)))
                                        .CalculateProperties(Dravik_PathCursor(KV_Point<double>(0, 0), 30));
    double x = 0;
    for (auto _ : state) {
        x += 37;
        benchmark::DoNotOptimize(p.GetClosestApproachInfo(KV_Point<double>(x, 1500)).PathDistance);
    }
}

void BM_SubgridAreas(benchmark::State &state) {
    Dravik_Case aCase;
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    KV_Array<Dravik_Subgrid> subgrids;
    subgrids.SetLength(static_cast<int32_t>(state.range(0)), Dravik_Subgrid());
    for (int32_t i = 0; i < subgrids.GetLength(); ++i) {
        subgrids[i].SetNestLevel(1 + i % 3);
        subgrids[i].SetOriginInParent(KV_Point<int32_t>(1 + i % 5, 1 + i % 7));
    }
    grid->SetSubgrids(subgrids);
    for (auto _ : state) {
        // A change of the grid makes the next call compute the areas again.
        grid->SetCenterLocation(KV_Point<double>(grid->GetCenterLocation().x + 1, 0));
        benchmark::DoNotOptimize(grid->GetSubgridGeographicAreas().GetLength());
    }
}
} // namespace

BENCHMARK(BM_CheckExampleCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckCase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderRoundTrip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathProperties)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathClosestApproach)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubgridAreas)->Arg(1000)->Unit(benchmark::kMicrosecond);
