#include "TerrainTestSupport.h"
#include "SondrelGridFileUnits.h"
#include "SondrelTempFolder.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_TerrainGrid.h"
#include "SondrelProgramText.h"

#include "KV_UnitFactors.h"

#include <cstdlib>

TerrainCaseScope::TerrainCaseScope() {
    std::string pattern = (std::filesystem::temp_directory_path() / "terrain-XXXXXX").string();
    Folder = sondrel_test::MadeTempFolder(pattern);
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
    for (Dravik_TerrainFamily family : {Dravik_TerrainFamily::Elevation, Dravik_TerrainFamily::Impedance})
        Dravik_GetTerrainGridCache(family) = Dravik_TerrainGridCache();
    Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    PreviousHooks = hooks;
    hooks.GetGridFileName = [this](Dravik_TerrainFamily family) {
        return KV_FileName(sondrel_test::ProgramPath(GridFile(family)).c_str());
    };
}

TerrainCaseScope::~TerrainCaseScope() {
    Dravik_GetTerrainGridHooks() = PreviousHooks;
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
    for (KV_Point<double> p :
         {KV_Point<double>(-1e6, -1e6), KV_Point<double>(1e6, -1e6), KV_Point<double>(1e6, 1e6),
          KV_Point<double>(-1e6, 1e6), KV_Point<double>(-1e6, -1e6)})
        polygon.AddPoint(ToStorage(p));
    polygon.EndSegment();
    return polygon;
}
template class ScriptedSourceImp<Dravik_TerrainFamily::Elevation>;
template class ScriptedSourceImp<Dravik_TerrainFamily::Impedance>;

std::string GridFileBytesInMetres(std::string bytes) {
    return sondrel_test::GridFileInMetres(
        std::move(bytes), [](float feet) { return static_cast<float>(feet / KV_FeetPerMeter); });
}
