/*
 * Paints the ground impedance on the map in one of two ways, chosen by the chunk's display mode.
 * The data-source way hands the sources' bounding polygons and four plot-option styles to the
 * shared terrain drawing. The grid way sorts the impedance classes, asks the grid for the polygon
 * of each band between their limits and fills the bands one by one. Nothing is kept between calls,
 * and without plot options nothing is drawn.
 */
#include "Dravik_DrawImpedance.h"

#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawTerrainSupport.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Picture.h"

#include "KVGIS_Canvas.h"
#include "KV_Assert.h"

#include <algorithm>
#include <vector>

namespace {
const char *const SourceFile = "editor/ui/map/Dravik_DrawImpedance";

const char *const MissingGridText = "An up-to-date ground impedance grid is not available.\n"
                                    "Edit the ground impedance data sources (if necessary),\n"
                                    "then press the \"Create Ground Impedance Grid\" button.";

using ContourInfo = Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct;

void DrawSources(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    std::vector<KVCG_Polygon> polygons;
    for (const Dravik_ImpedanceDataSource &source : chunk->GetImpedanceDataSourceList().GetSources())
        polygons.push_back(source.GetBoundingPolygonInStoreageCoords());
    Dravik_DrawTerrainSourceAreas(
        context, Dravik_GetImpedanceDefaultHomeView(), polygons,
        {o->GetImpedance_GridArea_FillColor(), o->GetImpedance_GridArea_FillOpacity(),
         o->GetImpedance_DataSourceArea_FillColor(), o->GetImpedance_DataSourceArea_FillOpacity()});
}

// Each band of the grid in its class's fill; values below the lowest limit take the data-source
// area's fill.
void DrawClasses(Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    KVGIS_Canvas &canvas = context.Canvas;
    canvas.SetToDefaultGraphicsState();
    const Dravik_Chunk_PlotOptions::ImpedanceContourList &stored = o->GetImpedance_Contours();
    std::vector<ContourInfo> classes;
    for (int32_t i = 0; i < stored.GetLength(); ++i)
        classes.push_back(stored[i]);
    // The fills below pair each band with a class by position, so the limits must rise; the stored
    // list need not be in order. Classes of equal impedance keep their stored order.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ContourInfo &a, const ContourInfo &b) { return a.Impedance < b.Impedance; });
    // Neighbouring bands share edges, and smoothed edges could let the background show through
    // along them.
    canvas.TurnSmoothingOff();

    KV_Array<double> limits(static_cast<int32_t>(classes.size()));
    for (int32_t i = 0; i < limits.GetLength(); ++i)
        limits[i] = classes[size_t(i)].Impedance;
    // N limits cut the values into N + 1 bands. With limits 10 and 100, band 0 lies below 10, band
    // 1 between the two takes the fill of classes[0], and band 2 above 100 takes that of
    // classes[1].
    const KV_Array<KVCG_Polygon> &bands = Dravik_ImpedanceGrid_GetPartitionPolyTable(limits);
    KV_AssertText(bands.GetLength() == limits.GetLength() + 1, "PartitionPolyTableLength == NumContours + 1",
                  SourceFile);
    // The smaller count keeps both bands[i] and classes[i - 1] in range if execution continues
    // after the assertion.
    const int32_t numBands = std::min(bands.GetLength(), limits.GetLength() + 1);
    for (int32_t i = 0; i < numBands; ++i) {
        if (i == 0)
            canvas.SetBrush(o->GetImpedance_DataSourceArea_FillColor(),
                            o->GetImpedance_DataSourceArea_FillOpacity());
        else
            canvas.SetBrush(classes[size_t(i - 1)].FillColor, classes[size_t(i - 1)].FillOpacity);
        canvas.CanvasFill(context.PlaneToCanvas(bands[i]), false);
    }
}
} // namespace

void Dravik_DrawImpedance(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context) {
    if (!context.PlotOptions)
        return;
    switch (chunk->GetMapDisplayMode()) {
    case Dravik_Chunk_Impedance::MapDisplayMode_DataSources:
        DrawSources(chunk, context);
        return;
    case Dravik_Chunk_Impedance::MapDisplayMode_Grid:
        if (!Dravik_ImpedanceGrid_IsGridAvailable())
            Dravik_DrawMissingTerrainGridMessage(context, MissingGridText);
        else if (context.DrawStage == KVPIC_DrawStage_Areas)
            DrawClasses(context);
        return;
    }
    // Reached only with a display mode outside the two cases, since both of them return.
    KV_AssertFailed("false", SourceFile);
}
