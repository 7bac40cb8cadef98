#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KVCG_RegularGridScalarField.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"
#include "KV_RandomOrderIterator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {
constexpr char SourceFile[] = "SRBGF_SectionTreeUtil_GridScalarField";

struct GetGridScalarField_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    explicit GetGridScalarField_CachedAttributeStruct(const SRBGF_GridScalarFieldHandle &field)
        : Field(field) {}
    SRBGF_GridScalarFieldHandle Field;
};

bool CanUseRegularGridOptimization(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_GRID *grid = nullptr;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        const SRBGF_Section *s = it.Value();
        if (dynamic_cast<const SRBGF_Section_DPAL *>(s) || dynamic_cast<const SRBGF_Section_SUBG *>(s))
            return false;
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(s)) {
            if (grid)
                return false;
            grid = g;
        }
    }
    if (!grid)
        return false;
    // A grid whose stored values do not match its size is left to the walk, which reads only what
    // is there.
    if (grid->Values.GetNI() != grid->NI || grid->Values.GetNJ() != grid->NJ)
        return false;
    // Without limits every number is valid; a node that is not a number is missing data all the
    // same, and a grid with a missing node is left to the walk, which passes over it.
    const SRBGF_Section_GTSH *gtsh = SRBGF_SectionTreeUtil_FindSection_GTSH(tree);
    const double low = gtsh ? gtsh->MinimumValidValue : -std::numeric_limits<double>::infinity();
    const double high = gtsh ? gtsh->MaximumValidValue : std::numeric_limits<double>::infinity();
    // A regular field needs cells; a row or a column of nodes has none.
    if (grid->NI < 2 || grid->NJ < 2)
        return false;
    for (int32_t i = 0; i < grid->NI; ++i)
        for (int32_t j = 0; j < grid->NJ; ++j)
            if (!SRBGF_IsValidDataPointValue(grid->Values(i, j), low, high))
                return false;
    return true;
}

KVCG_DiscretePointScalarField *ComputeGridScalarField_RegularGridOptimization(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    KV_AssertText(grid, "GRID", SourceFile);
    const KVGIS_CoordinateSystem treeSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    const KVGIS_CoordinateSystem cartesian = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree);
    const double scale =
        SRBGF_SectionTreeUtil_GetGridUnitScale(grid->Unit) / cartesian.GetCartesianUnits().GetC1();
    const KV_Point<double> origin = KVGIS_GetTransformation(treeSystem, cartesian).Transform(grid->Origin);
    // The stored values match the grid's size (CanUseRegularGridOptimization checked it).
    return new KVCG_RegularGridScalarField(grid->Values, std::max(1e-28, grid->DI) * scale,
                                           std::max(1e-28, grid->DJ) * scale, origin, grid->Rotation);
}

struct GridPointStruct {
    KV_Point<double> Location;
    double Value = 0;
};

struct ComputeGridScalarField_GridPointAccumulatorStruct {
    KVGIS_CoordinateSystem Cartesian;
    KVGIS_CoordinateSystemTransformation ToCartesian;
    std::vector<GridPointStruct> Points;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        ToCartesian = KVGIS_GetTransformation(info.CoordinateSystem, Cartesian);
    }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        Points.push_back(GridPointStruct{ToCartesian.Transform(point.Location), point.Value});
    }
};

KVCG_DiscretePointScalarField *ComputeGridScalarField_Default(const SRBGF_SectionTree &tree) {
    ComputeGridScalarField_GridPointAccumulatorStruct acc{
        SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree), {}, {}};
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree,
        SRBGF_ConstGridInfoStructFunctor(&acc,
                                         &ComputeGridScalarField_GridPointAccumulatorStruct::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(
            &acc, &ComputeGridScalarField_GridPointAccumulatorStruct::ProcessPoint));
    // The insertion order is a fixed shuffle of the points, last collected first, so that the
    // triangulation never meets long runs of collinear points and is the same on every run.
    const int32_t n = static_cast<int32_t>(acc.Points.size());
    std::reverse(acc.Points.begin(), acc.Points.end());
    const KV_Vector<int32_t> order = KV_RandomOrderIterator_GenerateShuffleTable(n, 1);
    KV_ProgressReportService_Task task("Triangulating grid points", n, 0);
    auto field = std::make_unique<KVCG_ArbitraryPointScalarField>(10000000.0);
    KV_ProgressReportService_LoopThrottle throttle;
    for (int32_t k = 0; k < n; ++k) {
        const GridPointStruct &p = acc.Points[order[k]];
        field->AddPoint(p.Location, p.Value);
        if (throttle.Due() ? task.UpdateNumStepsComplete(k + 1) : KV_CurrentOperationCanceled())
            break;
    }
    return field.release();
}
} // namespace

SRBGF_GridScalarFieldHandle SRBGF_SectionTreeUtil_GetGridScalarField(const SRBGF_SectionTree &tree) {
    static char Key;
    const KV_UID gridChecksum = SRBGF_SectionTreeUtil_GetGridChecksum(tree);
    if (auto *cached = dynamic_cast<GetGridScalarField_CachedAttributeStruct *>(
            tree.GetCachedAttribute(&Key, gridChecksum)))
        return cached->Field;
    SRBGF_GridScalarFieldHandle field(CanUseRegularGridOptimization(tree)
                                          ? ComputeGridScalarField_RegularGridOptimization(tree)
                                          : ComputeGridScalarField_Default(tree));
    if (!KV_CurrentOperationCanceled())
        tree.SetCachedAttribute(&Key, new GetGridScalarField_CachedAttributeStruct(field), gridChecksum);
    return field;
}

SRBGF_GridHoles::SRBGF_GridHoles(const SRBGF_SectionTree &tree)
    // Without limits, the walk's: every value a 32-bit float holds.
    : Low(-double(std::numeric_limits<float>::max())), High(std::numeric_limits<float>::max()),
      Indices(KVGIS_CreateCoordinateSystem_LongLat()) {
    const SRBGF_Section_GRID *grid = nullptr;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        const SRBGF_Section *s = it.Value();
        if (dynamic_cast<const SRBGF_Section_DPAL *>(s) || dynamic_cast<const SRBGF_Section_SUBG *>(s))
            return;
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(s)) {
            if (grid)
                return;
            grid = g;
        }
    }
    if (!grid || grid->Values.GetNI() != grid->NI || grid->Values.GetNJ() != grid->NJ)
        return;
    if (const SRBGF_Section_GTSH *limits = SRBGF_SectionTreeUtil_FindSection_GTSH(tree)) {
        Low = limits->MinimumValidValue;
        High = limits->MaximumValidValue;
    }
    bool anyMissing = false;
    for (int32_t i = 0; i < grid->NI && !anyMissing; ++i)
        for (int32_t j = 0; j < grid->NJ && !anyMissing; ++j)
            anyMissing = IsMissing(grid->Values(i, j));
    if (!anyMissing)
        return;
    Grid = grid;
    Indices = SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
        *grid, SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
        SRBGF_SectionTreeUtil_GetDatum(tree));
}

void SRBGF_GridHoles::BeginGrid(const KVGIS_CoordinateSystem &system) {
    if (Grid)
        ToIndices = KVGIS_GetTransformation(system, Indices);
}

bool SRBGF_GridHoles::IsMissing(double value) const {
    return !SRBGF_IsValidDataPointValue(value, Low, High);
}

bool SRBGF_GridHoles::InHole(const KV_Point<double> &location) const {
    if (!Grid)
        return false;
    // A twentieth of a grid step: a place that close to a node is on it, since a location's way
    // from another coordinate system through long-lat may miss the node by a metre or so.
    constexpr double Tolerance = 0.05;
    const KV_Point<double> f = ToIndices.Transform(location);
    if (!(f.x >= -Tolerance && f.y >= -Tolerance && f.x <= Grid->NI - 1 + Tolerance &&
          f.y <= Grid->NJ - 1 + Tolerance))
        return false;
    // On a node the node alone counts; between nodes, both of each axis.
    const auto span = [](double x, int32_t n, int32_t &first, int32_t &last) {
        first = std::clamp(static_cast<int32_t>(std::floor(x + Tolerance)), 0, n - 1);
        last = std::clamp(static_cast<int32_t>(std::ceil(x - Tolerance)), 0, n - 1);
    };
    int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    span(f.x, Grid->NI, i0, i1);
    span(f.y, Grid->NJ, j0, j1);
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j)
            if (IsMissing(Grid->Values(i, j)))
                return true;
    return false;
}
