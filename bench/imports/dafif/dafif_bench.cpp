// The DAFIF import's reading and search on generated datasets around one reference point: 300,000
// waypoints spread over six degrees, and 5,000 special-use areas of 100 straight segments each.
// The tables are kept per file, so each reading alternates between two copies of the dataset. The
// peer is a plain pass over the same waypoint file that splits each line at its tabs and converts
// the two coordinates with strtod.

#include "data/DAFIFDatasetGenerator.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_RequiredChunks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Dravik_ImportFromDAFIF;
namespace fx = dafif_fixture;

namespace {
constexpr double RefLon = -84.25, RefLat = 33.5;
constexpr int NumWaypoints = 300000;
constexpr int NumAreas = 5000;
constexpr int SegmentsPerArea = 100;

// The process id in the name keeps two runs at the same time out of each other's folders, which
// matters because the destructor below deletes them whole.
std::filesystem::path Folder(const char *name) {
    return std::filesystem::temp_directory_path() / ("dafif-bench-" + std::to_string(getpid()) + "-" + name);
}

// Puts a fresh case with its required chunks in place of the current one, sets the reference point
// on the result, and writes both copies around that same point.
struct Datasets {
    Datasets() {
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(RefLon, RefLat));
        for (const char *copy : {"a", "b"}) {
            fx::WriteSyntheticWaypoints(Folder(copy), RefLon, RefLat, NumWaypoints, 3.0);
            fx::WriteSyntheticAreas(Folder(copy), RefLon, RefLat, NumAreas, SegmentsPerArea, 3.0);
        }
        // The offering functions take no arguments, so the search limits are set here, once for
        // all the benchmarks.
        SearchRadius = 100;
        SearchRadiusUnits = 0;
    }
    ~Datasets() {
        std::filesystem::remove_all(Folder("a"));
        std::filesystem::remove_all(Folder("b"));
    }
};

// Built on the first call and destroyed at normal exit, which removes the folders. Every benchmark
// calls this before its loop, so whichever runs first does the generating outside its timing.
Datasets &TheDatasets() {
    static Datasets datasets;
    return datasets;
}

void Use(const char *copy) {
    GetVersionFile() = KV_FileName((Folder(copy) / "VERSION").string().c_str());
}

void BM_ReadWaypoints(benchmark::State &state) {
    TheDatasets();
    bool second = false;
    for (auto _ : state) {
        // The flag flips before it is tested, so the passes read a, b, a and so on.
        Use((second = !second) ? "a" : "b");
        benchmark::DoNotOptimize(GetTable_WPT().size());
    }
    state.SetItemsProcessed(state.iterations() * NumWaypoints);
}

void BM_PeerSplitWaypoints(benchmark::State &state) {
    TheDatasets();
    // One copy is enough here, since this loop keeps nothing from one pass to the next.
    const std::string file = fx::TablePath(Folder("a"), "DAFIFT\\WPT\\WPT.TXT").string();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        // The first line is read and dropped, so it adds nothing to the sum.
        std::getline(in, line);
        double sum = 0;
        while (std::getline(in, line)) {
            size_t start = 0, column = 0;
            // Running to i == line.size() closes the last field, which has no tab after it.
            // Columns count from 0, so 5 and 6 are the sixth and seventh fields; strtod stops at
            // the tab behind a number, so no field is copied out.
            for (size_t i = 0; i <= line.size(); ++i)
                if (i == line.size() || line[i] == '\t') {
                    if (column == 5 || column == 6)
                        sum += std::strtod(line.c_str() + start, nullptr);
                    start = i + 1;
                    ++column;
                }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * NumWaypoints);
}

void BM_OfferWaypointsWithin100Miles(benchmark::State &state) {
    TheDatasets();
    Use("a");
    // Reading the table before the loop leaves only the search in the timing.
    GetTable_WPT();
    size_t offered = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(offered = OfferWaypoints().size());
    state.counters["offered"] = double(offered);
}

void BM_ReadAreas(benchmark::State &state) {
    TheDatasets();
    bool second = false;
    for (auto _ : state) {
        Use((second = !second) ? "a" : "b");
        benchmark::DoNotOptimize(GetTable_MOA().size());
    }
    // Counts segments, not areas: 5,000 x 100 = 500,000 items a pass.
    state.SetItemsProcessed(state.iterations() * NumAreas * SegmentsPerArea);
}

void BM_OfferAreasWithin100Miles(benchmark::State &state) {
    TheDatasets();
    Use("a");
    GetTable_MOA();
    size_t offered = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(offered = OfferMilitaryOperatingAreas().size());
    state.counters["offered"] = double(offered);
}

BENCHMARK(BM_ReadWaypoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSplitWaypoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfferWaypointsWithin100Miles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfferAreasWithin100Miles)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
