// The elevation drawing of the case editor's map on a 1,000 x 1,000 grid (1,001 nodes each way) of
// rolling hills at 20 primary and 4 secondary contour levels: the first render, which contours every
// level, and a re-render of the unchanged map, which takes the lines from the grid's cache and only
// transforms and draws them; beside GDAL's contour generator making the same levels' lines from the
// same grid in memory. Prints each median, the peer's median and their ratio from one run.
#include "BenchPeerTiming.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_ElevationGrid.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Rounds = 5;
constexpr double Extent = 10000.0;
constexpr double Spacing = 10.0;

// Hills of up to 400 m over a 10 km square.
double Hills(const KV_Point<double> &p) {
    return 200 + 120 * std::sin(p.x / 900) * std::cos(p.y / 1300) + 80 * std::sin((p.x + p.y) / 2100);
}

// GDAL's contour lines of the built grid at the levels (metres); the features made.
long GdalContours(GDALRasterBandH band, const std::vector<double> &levels) {
    GDALDatasetH out = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(out, "contours", nullptr, wkbLineString, nullptr);
    OGR_L_CreateField(layer, OGR_Fld_Create("ID", OFTInteger), FALSE);
    OGR_L_CreateField(layer, OGR_Fld_Create("ELEV", OFTReal), FALSE);
    std::string fixed = "FIXED_LEVELS=";
    for (size_t k = 0; k < levels.size(); ++k)
        fixed += (k ? "," : "") + std::to_string(levels[k]);
    const char *options[] = {fixed.c_str(), "ID_FIELD=0", "ELEV_FIELD=1", nullptr};
    GDALContourGenerateEx(band, layer, const_cast<char **>(options), nullptr, nullptr);
    const long features = static_cast<long>(OGR_L_GetFeatureCount(layer, TRUE));
    GDALClose(out);
    return features;
}

} // namespace

int main() {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_Extent({Extent, Extent});
    elevation->SetGridSpacing_Manual(Spacing);
    elevation->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
    Dravik_ElevationDataSourceList sources;
    sources.AddSource(
        Dravik_ElevationDataSource(new ScriptedSourceImp<Dravik_TerrainFamily::Elevation>(Hills)));
    elevation->SetElevationDataSourceList(sources);
    Dravik_ElevationGrid_CreateGrid();
    Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(aCase);
    plot->SetElevation_NumPrimaryContourLevels(20);
    plot->SetElevation_NumSecondaryContourLevels(4);

    const KVCG_RegularGridScalarField &field = Dravik_ElevationGrid_GetGridScalarField();
    const int32_t ni = field.GetNI(), nj = field.GetNJ();
    const KVPU_PhysicalUnitsCategory &units = Dravik_GetMetrics(aCase)->GetUnits_ShortDistance();
    std::vector<double> levels;
    for (const ContourLevelInfoStruct &level :
         Dravik_ComputeElevationContourLevels(units.BaseToDefault(Dravik_ElevationGrid_GetMinValue()),
                                              units.BaseToDefault(Dravik_ElevationGrid_GetMaxValue()), 20, 4))
        levels.push_back(units.DefaultToBase(level.Value));

    // GDAL's raster is row-major with x fastest: our i is its x, and its rows run north to south.
    GDALAllRegister();
    GDALDatasetH raster = GDALCreate(GDALGetDriverByName("MEM"), "", ni, nj, 1, GDT_Float64, nullptr);
    GDALRasterBandH band = GDALGetRasterBand(raster, 1);
    std::vector<double> values(static_cast<size_t>(ni) * nj);
    for (int32_t j = 0; j < nj; ++j)
        for (int32_t i = 0; i < ni; ++i)
            values[static_cast<size_t>(nj - 1 - j) * ni + i] = field.GetPoint(i, j);
    if (GDALRasterIO(band, GF_Write, 0, 0, ni, nj, values.data(), ni, nj, GDT_Float64, 0, 0) != CE_None)
        std::printf("GDAL refused the raster\n");

    size_t lines = 0;
    long features = 0;
    const auto render = [&lines] {
        DrawContextOnRecordingCanvas draw;
        draw.Canvas.Initialize();
        draw.Context.DrawStage = KVPIC_DrawStage_Lines;
        draw.Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
        Dravik_DrawElevation(Dravik_GetElevation(*Dravik_GetCurrentCase()), draw.Context);
        lines = draw.Canvas.Lines.size();
    };
    std::printf("%d x %d nodes, %zu levels\n", ni, nj, levels.size());
    BenchPrint("elevation map, first render", "GDAL contour lines",
               BenchSideBySide(
                   Rounds,
                   [&] {
                       Dravik_GetTerrainGridCache(Dravik_TerrainFamily::Elevation).ContourLines.clear();
                       render();
                   },
                   [&] { features = GdalContours(band, levels); }));
    std::printf("    project %zu lines drawn, GDAL %ld features\n", lines, features);
    BenchPrint("elevation map, cached re-render", "GDAL contour lines",
               BenchSideBySide(Rounds, render, [&] { features = GdalContours(band, levels); }));
    GDALClose(raster);
    return 0;
}
