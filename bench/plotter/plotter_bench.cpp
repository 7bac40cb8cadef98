// Times the plot on a 2000 x 2000 grid (a cone of 25 levels in UTM zone 18): drawing onto a
// 4000 x 3000 image with filled bands, labels and the colour gradient, first with every cache
// cold and then with the contours and the gradient image cached; the export to a shapefile set
// and to DXF; the grid points drawn with step 1; and the nearest-object search at a point.
//
//   plotter_bench [benchmark options]

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "PlotterBenchCone.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "w32_gdiplus.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using Set = LumaraPlotOptionsSet;
using plotter_bench::Centre;
using plotter_bench::North;

// The folder is made on the first call, when the static is initialised, and later calls return the
// same path without touching the disk. The process id in its name keeps two runs at the same time
// apart. main removes it, so nothing may write to it after that.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        const auto p =
            std::filesystem::temp_directory_path() / ("plotter_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

KV_FileName WriteGrid() {
    const SRBGF_SectionTree tree = plotter_bench::MakeConeTree();
    const KV_FileName file((Folder() / "cone.grd").string().c_str());
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    return file;
}

// 25 levels from 50 to 98 dB, filled, with lines and labels; the colour gradient under them.
std::unique_ptr<LumaraPlot> MakePlot() {
    // Being static, the grid file is written once, by the first plot made in the process; the
    // plots of all later benchmarks read that same file.
    static const KV_FileName grid = WriteGrid();
    auto plot = std::make_unique<LumaraPlot>();
    Set &o = plot->AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
    o.SetContourLevels_Manual_LowestPrimaryLevel(50);
    o.SetContourLevels_Manual_HighestPrimaryLevel(98);
    // The levels are 50, 52, ... 98, which makes (98 - 50) / 2 + 1 = 25; the secondary levels are
    // set to 0 so that none come between them.
    o.SetContourLevels_Manual_PrimaryLevelSpacing(2);
    o.SetContourLevels_Manual_NumSecondaryLevels(0);
    Set::ContourStyleListType styles = o.GetContourStyles();
    // This refers into the local list, so the changes below reach the plot only through
    // SetContourStyles. The list must already hold a style, as its head is used unchecked.
    Set::ContourStyleType &primary = styles.GetHead()->Value;
    primary.FillContour = true;
    primary.FillOpacity = 40;
    primary.Label = "{Level}";
    o.SetContourStyles(styles);
    o.SetColorGradient_Show(true);
    return plot;
}

// The picture and the adaptor are built anew on each call, so what a second draw can reuse has to
// be kept outside them, for example with the plot.
KVIMG_Image Draw(const LumaraPlot &plot) {
    LumaraPicture picture(plot);
    KVGIS_StandardGISPictureAdaptor adaptor(picture);
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(4000, 3000), 300);
    o.SetClearCanvas(true);
    return KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
}

// The filter type makes the filter, which lets one function serve both formats. The output keeps
// the coordinate system of the plot's own grid, and repeated calls use the same base name in the
// bench folder.
void Export(const LumaraPlot &plot, const KVGIS_ExportFilterType &type, const char *name) {
    LumaraPicture picture(plot);
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName((Folder() / name).string().c_str());
    o.OutputCoordinateSystem = plot.GetSectionTreeCoordinateSystem();
    std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
    filter->PerformExport(picture, o);
}

// Holds GDI+ started for as long as the object lives; it must outlast every drawing call.
struct GdiplusSession {
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

void BM_DrawFirst(benchmark::State &state) {
    for (auto _ : state) {
        // Making the plot is kept out of the time, and on the first call so is writing the grid
        // file.
        state.PauseTiming();
        // A new grid handle each time: the grid library's contour cache goes with it.
        std::unique_ptr<LumaraPlot> plot = MakePlot();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Draw(*plot).GetWidth());
        state.PauseTiming();
        // Released here while the clock is stopped; left to the end of the loop body, its
        // destruction would come after ResumeTiming and be counted.
        plot.reset();
        state.ResumeTiming();
    }
}

void BM_DrawCached(benchmark::State &state) {
    std::unique_ptr<LumaraPlot> plot = MakePlot();
    // An untimed draw fills the caches, so that both timed iterations find them ready.
    Draw(*plot);
    for (auto _ : state)
        benchmark::DoNotOptimize(Draw(*plot).GetWidth());
}

void BM_ExportShapefile(benchmark::State &state) {
    std::unique_ptr<LumaraPlot> plot = MakePlot();
    // The gradient that MakePlot turns on is switched off, leaving the contours to be exported.
    plot->AccessPlotOptionsSet_ReadWrite().SetColorGradient_Show(false);
    for (auto _ : state)
        Export(*plot, KVGIS_ShapefileVectorExportFilterType::GetInstance(), "cone.shp");
}

void BM_ExportDXF(benchmark::State &state) {
    std::unique_ptr<LumaraPlot> plot = MakePlot();
    plot->AccessPlotOptionsSet_ReadWrite().SetColorGradient_Show(false);
    for (auto _ : state)
        Export(*plot, KVGIS_DXFVectorExportFilterType::GetInstance(), "cone.dxf");
}

void BM_GridPointsStep1(benchmark::State &state) {
    std::unique_ptr<LumaraPlot> plot = MakePlot();
    Set &o = plot->AccessPlotOptionsSet_ReadWrite();
    // With contours and gradient off, the time is that of the points: at step 1, 2000 x 2000 =
    // 4,000,000 nodes. No draw comes before the loop, so first-use work is counted too.
    o.SetShowContours(false);
    o.SetColorGradient_Show(false);
    o.SetGridPoints_Show(true);
    o.SetGridPoints_GridPointStep(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Draw(*plot).GetWidth());
}

void BM_NearestObject(benchmark::State &state) {
    std::unique_ptr<LumaraPlot> plot = MakePlot();
    plot->AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(true);
    // The point is set off from the centre in the grid's coordinates, then converted once, outside
    // the loop, to the projection's system for the search.
    const KVGIS_Point p =
        KVGIS_Transform(KVGIS_Point(Centre + 1234, North + 567), plot->GetSectionTreeCoordinateSystem(),
                        plot->GetProjectionCoordinateSystem());
    // One untimed search first, so that work done only on first use stays out of the loop.
    Lumara_Plot_FindPropertiesAtPoint(p, 30, Lumara_PickRadiusInMillimeters, *plot);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Lumara_Plot_FindPropertiesAtPoint(p, 30, Lumara_PickRadiusInMillimeters, *plot));
}

} // namespace

// The fixed counts replace the library's own choice of iterations; only the nearest-object search,
// which has none, is repeated until its timing is long enough.
BENCHMARK(BM_DrawFirst)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawCached)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportShapefile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportDXF)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridPointsStep1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NearestObject)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Declared first, so it is destroyed last, when main returns after the benchmarks have run and
    // the folder is gone.
    GdiplusSession gdiplus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
