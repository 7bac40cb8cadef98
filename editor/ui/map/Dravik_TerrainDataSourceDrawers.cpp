// The map's drawers of the terrain data sources, registered with the terrain sources at start-up:
// while a source's row is selected on the elevation or impedance page, the file sources and the
// elevation-grid source show the area they cover, and the manual point sets show their points and
// take the points added on the map. The sources ask for them through Dravik_TerrainDataSourceDrawer,
// so they need no windows of their own. A self-registering unit: nothing refers to it, so it goes to
// the programs as object code.

#include "Dravik_TerrainDataSourceDrawer.h"

#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_ElevationDataSource_File_NED.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImpedanceDataSource_File_SondrelIMP.h"
#include "Dravik_Picture.h"
#include "Dravik_TerrainManualPointsOnMap.h"

#include "KVCG_Line.h"
#include "KVGIS_Canvas.h"

#include <typeinfo>

namespace {
// The family's fill of a data source's area, from the map's plot options.
template <Dravik_TerrainFamily F> struct SourceAreaFill;
template <> struct SourceAreaFill<Dravik_TerrainFamily::Elevation> {
    static KVR_Color Color(const Dravik_Chunk_PlotOptions &o) {
        return o.GetElevation_DataSourceArea_FillColor();
    }
    static double Opacity(const Dravik_Chunk_PlotOptions &o) {
        return o.GetElevation_DataSourceArea_FillOpacity();
    }
};
template <> struct SourceAreaFill<Dravik_TerrainFamily::Impedance> {
    static KVR_Color Color(const Dravik_Chunk_PlotOptions &o) {
        return o.GetImpedance_DataSourceArea_FillColor();
    }
    static double Opacity(const Dravik_Chunk_PlotOptions &o) {
        return o.GetImpedance_DataSourceArea_FillOpacity();
    }
};

// Source areas are drawn at the areas stage of a map with plot options only.
bool DrawsSourceAreas(const Dravik_ChunkDrawContext &context) {
    return context.DrawStage == KVPIC_DrawStage_Areas && context.PlotOptions;
}

// The area (canvas coordinates) filled in the family's data-source colour; the opacity is a whole
// percent.
template <Dravik_TerrainFamily F>
void FillSourceArea(Dravik_ChunkDrawContext &context, const KVCG_Polygon &areaInCanvasCoords) {
    KVGIS_Canvas &canvas = context.Canvas;
    canvas.SetToDefaultGraphicsState();
    canvas.SetBrush(SourceAreaFill<F>::Color(*context.PlotOptions),
                    static_cast<int32_t>(SourceAreaFill<F>::Opacity(*context.PlotOptions)));
    canvas.CanvasFill(areaInCanvasCoords);
}

// A file source: the area its file covered when last read, as stored with the case; nothing while
// no read has succeeded.
template <Dravik_TerrainFamily F>
void DrawCoveredArea(const Dravik_TerrainDataSourceImp<F> &source, Dravik_ChunkDrawContext &context) {
    if (!DrawsSourceAreas(context))
        return;
    const KVCG_Polygon area = source.GetBoundingPolygonInStoreageCoords();
    if (!area.IsEmpty())
        FillSourceArea<F>(context, context.StoreageToCanvas(area));
}

// Impedance from the elevation grid: the grid's whole box, whether or not the grid is built yet.
void DrawElevationGridArea(Dravik_ChunkDrawContext &context) {
    if (DrawsSourceAreas(context))
        FillSourceArea<Dravik_TerrainFamily::Impedance>(
            context,
            context.PlaneToCanvas(KVCG_Polygon(Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords())));
}

template <class Kind, Dravik_TerrainFamily F> void Register(Dravik_TerrainDataSourceDrawer<F> drawer) {
    Dravik_SetTerrainDataSourceDrawer<F>(typeid(Kind), std::move(drawer));
}

template <class Kind, Dravik_TerrainFamily F = Dravik_TerrainFamily::Elevation> void RegisterCoveredArea() {
    Dravik_TerrainDataSourceDrawer<F> drawer;
    drawer.Draw = [](const Dravik_TerrainDataSourceImp<F> &source, const auto *, int32_t,
                     Dravik_ChunkDrawContext &context) { DrawCoveredArea(source, context); };
    Register<Kind>(std::move(drawer));
}

const struct Registration {
    Registration() {
        constexpr Dravik_TerrainFamily ForImpedance = Dravik_TerrainFamily::Impedance;
        RegisterCoveredArea<Dravik_ElevationDataSourceImp_File_SondrelELV>();
        RegisterCoveredArea<Dravik_ElevationDataSourceImp_File_SRTM>();
        RegisterCoveredArea<Dravik_ElevationDataSourceImp_File_NED>();
        RegisterCoveredArea<Dravik_ImpedanceDataSourceImp_File_SondrelIMP, ForImpedance>();
        RegisterCoveredArea<Dravik_ImpedanceDataSourceImp_File_NLCD2001, ForImpedance>();
        RegisterCoveredArea<Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography, ForImpedance>();

        Dravik_ImpedanceDataSourceDrawer grid;
        grid.Draw = [](const Dravik_ImpedanceDataSourceImp &, const Dravik_Chunk_Impedance *, int32_t,
                       Dravik_ChunkDrawContext &context) { DrawElevationGridArea(context); };
        Register<Dravik_ImpedanceDataSourceImp_ElevationGrid>(std::move(grid));

        Dravik_ElevationDataSourceDrawer manualElevation;
        manualElevation.Draw = [](const Dravik_ElevationDataSourceImp &source,
                                  const Dravik_Chunk_Elevation *chunk, int32_t sourceIndex,
                                  Dravik_ChunkDrawContext &context) {
            Dravik_ElevationDataSource_Manual_Draw(
                static_cast<const Dravik_ElevationDataSourceImp_Manual &>(source), chunk, sourceIndex,
                context);
        };
        manualElevation.AddPointOnMap = [](const Dravik_ElevationDataSourceImp &source, int32_t sourceIndex,
                                           const KV_Point<double> &location) {
            Dravik_ElevationDataSource_Manual_AddPoint(
                static_cast<const Dravik_ElevationDataSourceImp_Manual &>(source), sourceIndex, location);
        };
        Register<Dravik_ElevationDataSourceImp_Manual>(std::move(manualElevation));

        Dravik_ImpedanceDataSourceDrawer manualImpedance;
        manualImpedance.Draw = [](const Dravik_ImpedanceDataSourceImp &source,
                                  const Dravik_Chunk_Impedance *chunk, int32_t sourceIndex,
                                  Dravik_ChunkDrawContext &context) {
            Dravik_ImpedanceDataSource_Manual_Draw(
                static_cast<const Dravik_ImpedanceDataSourceImp_Manual &>(source), chunk, sourceIndex,
                context);
        };
        manualImpedance.AddPointOnMap = [](const Dravik_ImpedanceDataSourceImp &source, int32_t sourceIndex,
                                           const KV_Point<double> &location) {
            Dravik_ImpedanceDataSource_Manual_AddPoint(
                static_cast<const Dravik_ImpedanceDataSourceImp_Manual &>(source), sourceIndex, location);
        };
        Register<Dravik_ImpedanceDataSourceImp_Manual>(std::move(manualImpedance));
    }
} registration;
} // namespace
