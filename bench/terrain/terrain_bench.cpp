// Time to fill the empty nodes of a sparse grid: n by n nodes of which only a 20 by 20 block in one
// corner holds values, the shape a large frame around a small point file leaves. FillEmptyNodes
// grows with the nodes; FILLEMPTY called node by node walks each row and column and grows with
// nodes x (NI + NJ), shown on smaller grids for scale.

#include "terrain_tervox.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kBlock = 20;

std::vector<float> SparseGrid(int32_t n) {
    std::vector<float> Z(static_cast<std::size_t>(n) * n, 1.0e35f);
    for (int32_t j = 0; j < kBlock && j < n; ++j)
        for (int32_t i = 0; i < kBlock && i < n; ++i)
            Z[i + static_cast<std::size_t>(j) * n] = 1000.0f + static_cast<float>(i + 3 * j);
    return Z;
}

void BM_FillEmptyNodes(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::vector<float> grid = SparseGrid(n);
    std::vector<uint8_t> flags(grid.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> Z = grid;
        state.ResumeTiming();
        terrain::FillEmptyNodes(Z, flags, n, n);
        benchmark::DoNotOptimize(Z.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_FillEmptyNodes)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FILLEMPTYNodeByNode(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::vector<float> Z = SparseGrid(n);
    const std::vector<uint8_t> flags(Z.size(), 1);
    for (auto _ : state) {
        float last = 0.0f;
        for (int32_t j = 1; j <= n; ++j)
            for (int32_t i = 1; i <= n; ++i)
                if (Z[(i - 1) + static_cast<std::size_t>(j - 1) * n] > terrain::kTervoxEmpty)
                    last = terrain::FILLEMPTY(Z, flags, n, n, i, j, 0.0f);
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Z.size()));
}
BENCHMARK(BM_FILLEMPTYNodeByNode)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
