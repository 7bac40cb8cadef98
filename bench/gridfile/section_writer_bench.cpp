// Speed of the console models' section writer on one 2000 x 2000 GRID section in memory, beside the
// low-level grid writer (SRBGFIOL) putting the same section through a memory callback: the models'
// grids grow with their receptor counts, and both build the whole section before it is written.
#include "GridFile_SectionWriter.h"
#include "SRBGFIOL.h"

#include <SRGF_Tags.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t kNodes = 2000;

float Value(int32_t i, int32_t j) {
    return 40.0f + static_cast<float>((i * 7 + j * 13) % 600) / 8.0f;
}

void BM_ModelSectionWriter(benchmark::State &state) {
    for (auto _ : state) {
        gridfile::SectionWriter w;
        w.title(2, 21);
        w.open(SRGF_Tags::GRID);
        w.text("TSAMGRID");
        w.integer(kNodes);
        w.integer(kNodes);
        w.real(100);
        w.real(100);
        w.literal(SRGF_Tags::FEET);
        w.real(0);
        w.real(0);
        w.real(0);
        for (int32_t i = 0; i < kNodes; ++i)
            for (int32_t j = 0; j < kNodes; ++j)
                w.real(Value(i, j));
        w.close();
        w.empty(SRGF_Tags::ENDF);
        benchmark::DoNotOptimize(w.bytes().size());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kNodes) * kNodes * 4);
}

int Append(void *handle, const void *data, int32_t length) {
    static_cast<std::string *>(handle)->append(static_cast<const char *>(data), static_cast<size_t>(length));
    return 0;
}
int Close(void *) {
    return 0;
}

void BM_LowLevelGridWriter(benchmark::State &state) {
    for (auto _ : state) {
        std::string out;
        SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&out, Close, Append);
        SRBGF_PutGRIDSection(c, "TSAMGRID", kNodes, kNodes, 100, 100, SRBGF_GRID_UNIT_FEET,
                             SRBGF_COORDINATE{0, 0}, 0);
        for (int32_t i = 0; i < kNodes; ++i)
            for (int32_t j = 0; j < kNodes; ++j)
                SRBGF_GRID_PutGridPoint(c, Value(i, j));
        SRBGF_EndWritingOutputFile(c);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kNodes) * kNodes * 4);
}

} // namespace

BENCHMARK(BM_ModelSectionWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LowLevelGridWriter)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
