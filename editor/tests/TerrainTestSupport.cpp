/*
 * Builds terrain whose values are known in advance and runs the grid builders over it. A
 * TerrainCaseScope comes first: it resets the current case and sends the grid files to a temporary
 * folder. Sources are made from plane coordinates, which ToStorage converts with whichever case is
 * current, and are set on the case's chunks before the builders run. The case, the grid caches and
 * the hooks are shared program state, so a second scope opened inside the first replaces its case.
 */
#include "TerrainTestSupport.h"
#include "SondrelGridFileUnits.h"
#include "SondrelTempFolder.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_TerrainGrid.h"
#include "SondrelProgramText.h"

#include "KV_UnitFactors.h"

#include <cstdlib>

TerrainCaseScope::TerrainCaseScope() {
    std::string pattern = (std::filesystem::temp_directory_path() / "terrain-XXXXXX").string();
    Folder = sondrel_test::MadeTempFolder(pattern);
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
    // The grid caches are kept apart from the case, so a fresh case alone would leave grids of an
    // earlier test in them.
    for (Dravik_TerrainFamily family : {Dravik_TerrainFamily::Elevation, Dravik_TerrainFamily::Impedance})
        Dravik_GetTerrainGridCache(family) = Dravik_TerrainGridCache();
    Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    PreviousHooks = hooks;
    // The hook holds this scope's address, so it must be taken out before the scope is gone; the
    // destructor does that.
    hooks.GetGridFileName = [this](Dravik_TerrainFamily family) {
        return KV_FileName(sondrel_test::ProgramPath(GridFile(family)).c_str());
    };
}

TerrainCaseScope::~TerrainCaseScope() {
    Dravik_GetTerrainGridHooks() = PreviousHooks;
    // With an error code remove_all reports a failure instead of throwing, which would end the
    // program inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

std::filesystem::path TerrainCaseScope::GridFile(Dravik_TerrainFamily family) const {
    return Folder / (family == Dravik_TerrainFamily::Elevation ? "base.elv" : "base.imp");
}

void UseShortDistanceUnits(const char *name) {
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    KVPU_PhysicalUnitsCategory units(metrics->GetUnits_ShortDistance(),
                                     KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    units.SetDefaultUnits(KV_String(name));
    metrics->SetUnits_ShortDistance(units);
}

KV_Point<double> ToStorage(const KV_Point<double> &plane) {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase()).Transform(plane);
}

Dravik_ElevationDataSource
ManualElevation(const std::vector<std::pair<KV_Point<double>, float>> &planePoints) {
    auto *imp = new Dravik_ElevationDataSourceImp_Manual;
    std::vector<Dravik_Elevation_ManualPoint> points;
    for (const auto &[p, z] : planePoints)
        points.push_back({ToStorage(p), z});
    imp->SetPointTable(points);
    return Dravik_ElevationDataSource(imp);
}

Dravik_ImpedanceDataSource ManualImpedance(const std::vector<std::vector<KV_Point<double>>> &rings,
                                           double magnitude) {
    auto *imp = new Dravik_ImpedanceDataSourceImp_Manual;
    std::vector<Dravik_Impedance_ManualPoint> points;
    // The table is flat, and the flag on a ring's first point is what separates rings: two rings
    // of four points become eight rows with the flag on rows 0 and 4. An empty ring adds nothing.
    for (const auto &ring : rings)
        for (size_t k = 0; k < ring.size(); ++k)
            points.push_back({ToStorage(ring[k]), k == 0});
    imp->SetPointTable(points);
    imp->SetImpedance(Dravik_ImpedanceValue(magnitude, "Test"));
    return Dravik_ImpedanceDataSource(imp);
}

template <Dravik_TerrainFamily F>
KVCG_Polygon ScriptedSourceImp<F>::GetBoundingPolygonInStoreageCoords() const {
    KVCG_Polygon polygon;
    // A square reaching 1,000 km from the reference point each way; the first corner is repeated
    // at the end to close it.
    for (KV_Point<double> p :
         {KV_Point<double>(-1e6, -1e6), KV_Point<double>(1e6, -1e6), KV_Point<double>(1e6, 1e6),
          KV_Point<double>(-1e6, 1e6), KV_Point<double>(-1e6, -1e6)})
        polygon.AddPoint(ToStorage(p));
    polygon.EndSegment();
    return polygon;
}
// The member above is defined in this source file, so other files can link it only for the
// families instantiated here.
template class ScriptedSourceImp<Dravik_TerrainFamily::Elevation>;
template class ScriptedSourceImp<Dravik_TerrainFamily::Impedance>;

std::string GridFileBytesInMetres(std::string bytes) {
    return sondrel_test::GridFileInMetres(
        std::move(bytes), [](float feet) { return static_cast<float>(feet / KV_FeetPerMeter); });
}

void WriteGunneryRangeTerrain(const std::vector<Dravik_ElevationDataSource> &ground,
                              const std::vector<Dravik_ImpedanceDataSource> &impedance,
                              const std::filesystem::path &elevationFile,
                              const std::filesystem::path &impedanceFile) {
    // The builders write into the scope's folder, which is deleted on return, so both copies must
    // be made before this function ends. The given sources already hold storage coordinates,
    // converted under the case that was current when they were made.
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    // Centre 2,000 and extent 4,000 span 0 to 4,000 m on both axes, 20 steps of 200 m. The
    // impedance area below repeats these numbers so both grids cover the same ground.
    elevation->SetGridArea_Manual_CenterLocation(ToStorage({2000, 2000}));
    elevation->SetGridArea_Manual_Extent({4000, 4000});
    elevation->SetGridSpacing_Manual(200);
    Dravik_ElevationDataSourceList elevationSources;
    elevationSources.SetSources(ground);
    elevation->SetElevationDataSourceList(elevationSources);
    Dravik_Chunk_Impedance *impedanceChunk = Dravik_GetImpedance(aCase);
    impedanceChunk->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedanceChunk->SetGridArea_Manual_CenterLocation(ToStorage({2000, 2000}));
    impedanceChunk->SetGridArea_Manual_Extent({4000, 4000});
    impedanceChunk->SetGridSpacing_Manual(200);
    Dravik_ImpedanceDataSourceList impedanceSources;
    impedanceSources.SetSources(impedance);
    impedanceChunk->SetImpedanceDataSourceList(impedanceSources);
    // The builders take no arguments and work from the current case, so areas, spacing and sources
    // must all be set by now.
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ImpedanceGrid_CreateGrid();
    std::filesystem::copy_file(scope.GridFile(Dravik_TerrainFamily::Elevation), elevationFile,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(scope.GridFile(Dravik_TerrainFamily::Impedance), impedanceFile,
                               std::filesystem::copy_options::overwrite_existing);
}

Dravik_ElevationDataSource GunneryRangeLevelGround(float height) {
    return ManualElevation({{{-100, -100}, height}, {{4100, -100}, height}, {{2000, 4100}, height}});
}

Dravik_ImpedanceDataSource GunneryRangeSoftGroundFrom(double northing) {
    // The ring passes the range's west, east and north edges by 100 m, so nodes on those edges lie
    // inside it and not on its border. The northing must stay below 4,100 for the ring to enclose
    // anything.
    return ManualImpedance({{{-100, northing}, {4100, northing}, {4100, 4100}, {-100, 4100}}}, 10.0);
}
