// Write and read speed of the grid file library on a tree holding one 2000 x 2000 grid, in both forms.
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_StringStreamSource.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
struct MemorySinkRef : KV_StreamSinkReference {
    std::string *Out;
    explicit MemorySinkRef(std::string *out) : Out(out) {}
    void Put(const void *data, int32_t count) override {
        Out->append(static_cast<const char *>(data), count);
    }
};

const SRBGF_SectionTree &LargeTree() {
    static const SRBGF_SectionTree tree = [] {
        const int32_t n = 2000;
        KV_Array2D<double> values(n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                values(i, j) = 40.0 + (i * 7 + j * 13) % 600 / 8.0;
        SRBGF_SectionTree t;
        t.AddBeforeENDFSection(new SRBGF_Section_GRID("Large", n, n, 100, 100, SRBGF_Section_GRID::Unit_Feet,
                                                      KV_Point<double>(0, 0), 0, values));
        return t;
    }();
    return tree;
}

std::string Write(SRGF_StreamWriter_FormatType format) {
    std::string out;
    KV_StreamSink sink(new MemorySinkRef(&out));
    SRGF_WriteToSRGFFormatStream(sink, LargeTree(), format);
    return out;
}

void BM_Write(benchmark::State &state) {
    const auto format = static_cast<SRGF_StreamWriter_FormatType>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Write(format).size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["file_MB"] = bytes / 1e6;
}

void BM_Read(benchmark::State &state) {
    const std::string file = Write(static_cast<SRGF_StreamWriter_FormatType>(state.range(0)));
    const KV_String text(file.data(), static_cast<int32_t>(file.size()));
    for (auto _ : state) {
        KV_SeekableStreamSource stream = KV_CreateStringStreamSource(text);
        SRBGF_SectionTree tree;
        SRBGF_ReadFromSRGFFormatStream(stream, "bench.grd", tree);
        benchmark::DoNotOptimize(tree.IsNull());
    }
    state.SetBytesProcessed(static_cast<int64_t>(file.size()) * state.iterations());
}
} // namespace

// Argument 0 is the binary form, 1 the ASCII form.
BENCHMARK(BM_Write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
