// Times the plotter's tools: the multiple-grid combining tool on five 1000 x 1000 grids with each
// of its five methods, against the floor of reading the five grids and writing one; and the live
// read-out's idle pass over a 2000 x 2000 grid (metric label, value under the pointer and the
// location text), with the grid's scalar field taken from the section tree's cache, against the
// bare field look-up at the same point. Each comparison prints its ratio.
//
//   plotter_tools_bench [benchmark options]

#include "Lumara_MultipleGridCombiningTool.h"
#include "Lumara_Plot.h"
#include "Lumara_RealtimePlotInfoDisplayGlyph.h"
#include "PlotterBenchCone.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using Combine = SRBGF_SectionTreeTransformation_CombineGrids;
constexpr int32_t CombinedN = 1000;
constexpr int32_t NumCombinedGrids = 5;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        const auto p =
            std::filesystem::temp_directory_path() / ("plotter_tools_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

KV_FileName File(const std::string &name) {
    return KV_FileName((Folder() / name).string().c_str());
}

// Five grids of one geometry in a local metric system, grid k holding 40 + 5 k + a ripple, so that
// the decibel difference of the first and the others stays defined.
const Lumara_MultipleGridCombiningToolOptions &CombiningInputs() {
    static const Lumara_MultipleGridCombiningToolOptions options = [] {
        Lumara_MultipleGridCombiningToolOptions o;
        o.InputGridFiles.SetLength(NumCombinedGrids, KV_FileName());
        for (int32_t k = 0; k < NumCombinedGrids; ++k) {
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(
                new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
            tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
            KV_Array2D<double> values(CombinedN, CombinedN);
            const double base = k == 0 ? 90 : 40 + 5 * k;
            for (int32_t i = 0; i < CombinedN; ++i)
                for (int32_t j = 0; j < CombinedN; ++j)
                    values(i, j) = base + std::sin(i * 0.01) + std::cos(j * 0.01);
            tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", CombinedN, CombinedN, 10, 10,
                                                             SRBGF_Section_GRID::Unit_Meters,
                                                             KV_Point<double>(0, 0), 0, values));
            o.InputGridFiles[k] = File("input" + std::to_string(k) + ".grd");
            SRGF_WriteToSRGFFormatFile(o.InputGridFiles[k], tree, SRGF_StreamWriter_Binary);
        }
        o.OutputGridFile = File("combined.grd");
        return o;
    }();
    return options;
}

std::map<std::string, double> &Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

double Elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CombineFiveGrids(benchmark::State &state) {
    Lumara_MultipleGridCombiningToolOptions options = CombiningInputs();
    options.CombinationFunction = int32_t(state.range(0));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Lumara_MultipleGridCombiningTool_CombineGrids(options);
        total += Elapsed(start);
    }
    Seconds()["combine " + std::to_string(state.range(0))] = total / double(state.iterations());
    state.SetLabel(std::string(Combine::GetFunctionName(options.CombinationFunction).GetCharPtr()));
}
BENCHMARK(BM_CombineFiveGrids)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor of the tool's work: the five grids read and one written, nothing combined.
void BM_ReadFiveWriteOne(benchmark::State &state) {
    const Lumara_MultipleGridCombiningToolOptions &options = CombiningInputs();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SRBGF_SectionTree first;
        SRBGF_ReadGridFromFile(options.InputGridFiles[0], first);
        for (int32_t k = 1; k < NumCombinedGrids; ++k) {
            SRBGF_SectionTree next;
            SRBGF_ReadGridFromFile(options.InputGridFiles[k], next);
            benchmark::DoNotOptimize(next.GetChecksum());
        }
        SRGF_WriteToSRGFFormatFile(options.OutputGridFile, first, SRGF_StreamWriter_Binary);
        total += Elapsed(start);
    }
    Seconds()["read and write"] = total / double(state.iterations());
}
BENCHMARK(BM_ReadFiveWriteOne)->Unit(benchmark::kMillisecond)->Iterations(2);

const LumaraPlot &ReadOutPlot() {
    static const LumaraPlot plot = [] {
        const KV_FileName grid = File("cone.grd");
        SRGF_WriteToSRGFFormatFile(grid, plotter_bench::MakeConeTree(), SRGF_StreamWriter_Binary);
        LumaraPlot p;
        p.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        return p;
    }();
    return plot;
}

// Points wandering over the grid as a pointer would, a new one each pass.
KV_Point<double> PointerAt(int64_t pass) {
    const double t = double(pass % 1000) / 1000;
    return KV_Point<double>(plotter_bench::Centre + 3000 * std::cos(6.283 * t),
                            plotter_bench::North + 3000 * std::sin(6.283 * t));
}

// The first pass builds the grid's scalar field; every later one finds it in the tree's cache.
void BM_ReadOutFirstPass(benchmark::State &state) {
    const LumaraPlot &plot = ReadOutPlot();
    for (auto _ : state) {
        KV_String location, data;
        const auto start = std::chrono::steady_clock::now();
        Lumara_RealtimePlotInfo_ComputeTextsAtPoint(plot, PointerAt(0), location, data);
        Seconds()["read-out first"] = Elapsed(start);
    }
}
BENCHMARK(BM_ReadOutFirstPass)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadOutIdlePass(benchmark::State &state) {
    const LumaraPlot &plot = ReadOutPlot();
    KV_String location, data;
    Lumara_RealtimePlotInfo_ComputeTextsAtPoint(plot, PointerAt(0), location, data);
    int64_t pass = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Lumara_RealtimePlotInfo_ComputeTextsAtPoint(plot, PointerAt(++pass), location, data);
        benchmark::DoNotOptimize(data.GetLength());
    }
    Seconds()["read-out pass"] = Elapsed(start) / double(state.iterations());
}
BENCHMARK(BM_ReadOutIdlePass)->Unit(benchmark::kMicrosecond);

// The bare look-up the read-out rests on: the cached field asked for its value at the point.
void BM_FieldLookUp(benchmark::State &state) {
    const SRBGF_SectionTree &tree = ReadOutPlot().AccessPrimaryGridSectionTree_ReadOnly();
    SRBGF_SectionTreeUtil_GetGridScalarField(tree);
    int64_t pass = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        const KV_Point<double> p = PointerAt(++pass);
        benchmark::DoNotOptimize(field->FieldDefinedAt(p) ? field->ComputeFieldValue(p) : 0.0);
    }
    Seconds()["field"] = Elapsed(start) / double(state.iterations());
}
BENCHMARK(BM_FieldLookUp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::map<std::string, double> &s = Seconds();
    if (s.count("read and write"))
        for (int32_t code = 0; code < Combine::DataPointCombinationFunctionCode_Num; ++code)
            if (s.count("combine " + std::to_string(code)))
                std::printf("combining five grids, %s: %.2f times the read and write alone\n",
                            Combine::GetFunctionName(code).GetCharPtr(),
                            s["combine " + std::to_string(code)] / s["read and write"]);
    if (s.count("read-out pass") && s.count("field"))
        std::printf("read-out idle pass: %.1f us, %.2f times the bare field look-up (%.2f us); first pass "
                    "with the field built: %.1f ms\n",
                    s["read-out pass"] * 1e6, s["read-out pass"] / s["field"], s["field"] * 1e6,
                    s["read-out first"] * 1e3);
    std::filesystem::remove_all(Folder());
    return 0;
}
