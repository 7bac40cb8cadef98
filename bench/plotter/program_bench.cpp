// Times the plotter program's batch command lines as whole processes on a 2000 x 2000 grid (a cone
// in UTM zone 18) with a plot of 25 levels: "-se" (shapefile export), "-exporttodxf" in the grid's
// own system, and "-pi" with 100,000 points; and the grid document's summary of a grid with 50
// subgrids and 10,000 point features, written in this process. The program runs from a copy in a
// temporary folder, without a display.
//
//   plotter_program_bench [benchmark options]

#include "KVFO_DocumentStream.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_UnitFactors.h"
#include "Lumara_GridSummary.h"
#include "Lumara_Plot.h"
#include "PlotterBenchCone.h"
#include "PlotterBenchSpawn.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <benchmark/benchmark.h>
#include <w32_kernel.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Set = LumaraPlotOptionsSet;
using plotter_bench::Centre;
using plotter_bench::North;
constexpr int32_t NumPoints = 100000;

// The bench's temporary folder, removed when the program ends.
struct BenchFolder {
    BenchFolder()
        : Path(fs::temp_directory_path() / ("plotter_program_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    fs::path Path;
};

const fs::path &Folder() {
    static const BenchFolder folder;
    return folder.Path;
}

KV_FileName InFolder(const char *name) {
    return KV_FileName((Folder() / name).string().c_str());
}

// The program beside its legend form, the grid "cone.grd", its plot "cone.lmr" with primary
// contours every 2 dB from 50 to 98, and "points.pts" with points spread over the grid.
void PrepareFolder() {
    static const bool prepared = [] {
        fs::copy_file(LUMARA_PROGRAM, Folder() / "lumara");
        fs::copy_file(fs::path(LUMARA_DATA) / "Standard.lumara_legend", Folder() / "Standard.lumara_legend");
        const SRBGF_SectionTree tree = plotter_bench::MakeConeTree();
        constexpr double half = plotter_bench::Half;
        SRGF_WriteToSRGFFormatFile(InFolder("cone.grd"), tree, SRGF_StreamWriter_Binary);

        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(InFolder("cone.grd"));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
        o.SetContourLevels_Manual_LowestPrimaryLevel(50);
        o.SetContourLevels_Manual_HighestPrimaryLevel(98);
        o.SetContourLevels_Manual_PrimaryLevelSpacing(2);
        o.SetContourLevels_Manual_NumSecondaryLevels(0);
        plot.WriteToLumara4PlotFormatFile(InFolder("cone.lmr"));

        // In the grid's own system (feet): a diagonal across the grid and a little beyond it.
        std::ofstream points(Folder() / "points.pts");
        const double feet = KV_FeetPerMeter, from = (Centre - 1.1 * half) * feet,
                     to = (Centre + 1.1 * half) * feet;
        const double south = (North - 1.1 * half) * feet, span = 2.2 * half * feet;
        for (int32_t k = 0; k < NumPoints; ++k) {
            const double f = double(k) / (NumPoints - 1);
            points << "P" << k << "," << from + f * (to - from) << "," << south + f * span << "\n";
        }
        return true;
    }();
    (void)prepared;
}

// Runs the program in the folder without a display; its exit code.
int RunProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), (Folder() / "lumara").string());
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            environment.push_back(*e);
    return plotter_bench::SpawnInFolder(Folder(), arguments, environment);
}

// Times the command line; a run that fails or leaves no `output` is an error.
void TimeCommand(benchmark::State &state, const std::vector<std::string> &arguments, const char *output) {
    PrepareFolder();
    for (auto _ : state) {
        fs::remove(Folder() / output);
        if (RunProgram(arguments) != 0 || !fs::exists(Folder() / output)) {
            state.SkipWithError("the program failed; see stderr.txt in the bench folder");
            break;
        }
    }
}

void BM_ShapefileExport(benchmark::State &state) {
    TimeCommand(state, {"-se", "cone.grd", "default", "cone.lmr", "cone.shp"}, "cone_ContourLine_Lines.shp");
}
BENCHMARK(BM_ShapefileExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DXFExport(benchmark::State &state) {
    TimeCommand(state, {"-exporttodxf", "cone.grd", "cone.lmr", "cone.dxf", "default"}, "cone.dxf");
}
BENCHMARK(BM_DXFExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PointInterpolation(benchmark::State &state) {
    TimeCommand(state, {"-pi", "cone.grd", "default", "points.pts", "values.out"}, "values.out");
}
BENCHMARK(BM_PointInterpolation)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50 subgrids of 100 x 100 nodes side by side and 10,000 named point features.
SRBGF_SectionTree SummaryTree() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(100, 100);
    for (int32_t i = 0; i < 100; ++i)
        for (int32_t j = 0; j < 100; ++j)
            values(i, j) = 50 + 0.1 * (i + j);
    for (int32_t g = 0; g < 50; ++g)
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
            ("Subgrid " + std::to_string(g)).c_str(), 100, 100, 10, 10, SRBGF_Section_GRID::Unit_Meters,
            KV_Point<double>(Centre + 1000.0 * g, North), 0, values));
    for (int32_t k = 0; k < 10000; ++k) {
        auto *point =
            new SRBGF_Section_PNTS("Point of Interest", KV_Point<double>(Centre + k, North + k % 100));
        point->AddAsLastChild(new SRBGF_Section_DESS(("Site " + std::to_string(k)).c_str()));
        tree.AddBeforeENDFSection(point);
    }
    return tree;
}

void BM_GridSummary(benchmark::State &state) {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
        IS::PerformStage(IS::Stage_InitializeDefinition);
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    }
    const SRBGF_SectionTree tree = SummaryTree();
    for (auto _ : state) {
        KVFO_DocumentStream stream;
        Lumara_WriteGridSummary(stream, tree, "summary.grd");
        benchmark::DoNotOptimize(stream.GetDocument());
    }
}
BENCHMARK(BM_GridSummary)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
