/*
 * Answers questions about a whole grid file by walking its grids and points and gathering the
 * result in small accumulator objects. Each question passes only the callback it needs to
 * SRBGF_SectionTreeUtil_ApplyToGridPoints, one for grids or one for points, and leaves the other
 * empty. Contours build on the defined area: it decides whether there can be a contour and then
 * clips the field's rings. Counts and contours are cached on the tree, under keys that differ
 * because different sections affect them.
 */
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include "KVCG_PolygonBinOp.h"
#include "KV_Map.h"

#include <algorithm>

namespace {
constexpr double LargestFloat = 3.4028234663852886e38;

struct DefinedAreaAccumulator {
    KVGIS_CoordinateSystem Cartesian;
    KV_Array<KVCG_Polygon> Areas;
    int32_t Count = 0;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        // The GRID at the head of this subgrid's chain of parents was walked earlier and has
        // already added its rectangle.
        if (info.Kind == SRBGF_GridKind_SUBG)
            return;
        // Room grows to 4, then 8, then 16 and so on; the entries from Count on are empty fillers,
        // so readers must go by Count and not by the array's length.
        if (Count == Areas.GetLength())
            Areas.SetLength(std::max(4, 2 * Count), KVCG_Polygon());
        Areas[Count++] = info.GetGridDefinedArea(KVGIS_GetTransformation(info.CoordinateSystem, Cartesian));
    }
};
} // namespace

KVCG_Polygon SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_DAPY *dapy = SRBGF_SectionTreeUtil_FindSection_DAPY(tree))
        return dapy->Polygon;
    // Grids may each have their own index system, so their areas are brought into one Cartesian
    // plane, united there and only then taken to the tree's system.
    DefinedAreaAccumulator acc{SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree), {}, 0};
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(&acc, &DefinedAreaAccumulator::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor());
    const KVCG_Polygon united =
        acc.Count > 0 ? KVCG_PerformBinaryOperation(acc.Areas, acc.Count, KVCG_PolygonBinOp::BinOp_Union, 0)
                      : KVCG_Polygon();
    return KVGIS_Transform(united, acc.Cartesian, SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree));
}

void SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(SRBGF_SectionTree &tree, const KVCG_Polygon &polygon) {
    // A tree with no DAPY gets one, and from then on the getter returns that polygon instead of
    // the union of the grids.
    if (SRBGF_Section_DAPY *dapy = SRBGF_SectionTreeUtil_FindSection_DAPY(tree))
        dapy->SetPolygon(polygon);
    else
        tree.AddAfterTITLSection(new SRBGF_Section_DAPY(polygon));
}

namespace {
struct GetNumGridPoints_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    int32_t Count = 0;
};

struct PointCounter {
    int32_t Count = 0;
    void ProcessPoint(const SRBGF_GridPointInfoStruct &) { ++Count; }
};

struct ExtremesFinder {
    // Starts inverted so that the first point replaces both: after one point of value 5 the
    // minimum and the maximum are both 5.
    SRBGF_SectionTreeUtil_ExtremeGridPointsStruct Extremes{LargestFloat, -LargestFloat};
    void ProcessPoint(const SRBGF_GridPointInfoStruct &p) {
        Extremes.Minimum = std::min(Extremes.Minimum, p.Value);
        Extremes.Maximum = std::max(Extremes.Maximum, p.Value);
    }
};
} // namespace

int32_t SRBGF_SectionTreeUtil_GetNumGridPoints(const SRBGF_SectionTree &tree) {
    static char Key;
    // Tied to the sections that make grid points, so that a change elsewhere, such as to the DAPY,
    // does not force a recount.
    const KV_UID gridChecksum = SRBGF_SectionTreeUtil_GetGridStateKey(tree);
    if (auto *cached = dynamic_cast<GetNumGridPoints_CachedAttributeStruct *>(
            tree.GetCachedAttribute(&Key, gridChecksum)))
        return cached->Count;
    PointCounter counter;
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(),
        SRBGF_ConstGridPointInfoStructFunctor(&counter, &PointCounter::ProcessPoint));
    auto *entry = new GetNumGridPoints_CachedAttributeStruct;
    entry->Count = counter.Count;
    tree.SetCachedAttribute(&Key, entry, gridChecksum);
    return counter.Count;
}

namespace {
// Raised by the walk's point callback at the first valid point, to end the walk there.
struct FoundGridPoint {};
} // namespace

bool SRBGF_SectionTreeUtil_HasGridPoints(const SRBGF_SectionTree &tree) {
    try {
        SRBGF_SectionTreeUtil_ApplyToGridPoints(
            tree, SRBGF_ConstGridInfoStructFunctor(),
            SRBGF_ConstGridPointInfoStructFunctor(
                [](const SRBGF_GridPointInfoStruct &) { throw FoundGridPoint(); }));
    } catch (const FoundGridPoint &) {
        return true;
    }
    return false;
}

namespace {
// Whether every data point of the tree is a GRID's node.
bool HoldsGridsAlone(const SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (dynamic_cast<const SRBGF_Section_SUBG *>(it.Value()) ||
            dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()))
            return false;
    return true;
}

// The extremes of a GRID's nodes within the walk's limits, read row by row from its values: the
// nodes the walk would hand over, without a call for each.
struct GridExtremesFinder {
    SRBGF_SectionTreeUtil_ExtremeGridPointsStruct Extremes{LargestFloat, -LargestFloat};
    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        const auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(info.Section);
        if (!grid)
            return;
        const double low = info.Applicator.GetMinimumValidValue(),
                     high = info.Applicator.GetMaximumValidValue();
        const int32_t ni = std::min(grid->NI, grid->Values.GetNI()),
                      nj = std::min(grid->NJ, grid->Values.GetNJ());
        // Starting from the extremes so far lets several GRIDs add up to one result.
        double minimum = Extremes.Minimum, maximum = Extremes.Maximum;
        // The test of nj keeps the address of Values(i, 0) from being taken for a row without
        // nodes.
        for (int32_t i = 0; i < ni && nj > 0; ++i) {
            // Relies on the values of one row lying side by side in memory, with j running
            // fastest.
            const double *row = &grid->Values(i, 0);
            for (int32_t j = 0; j < nj; ++j)
                if (SRBGF_IsValidDataPointValue(row[j], low, high)) {
                    minimum = std::min(minimum, row[j]);
                    maximum = std::max(maximum, row[j]);
                }
        }
        Extremes = {minimum, maximum};
    }
};
} // namespace

SRBGF_SectionTreeUtil_ExtremeGridPointsStruct
SRBGF_SectionTreeUtil_FindExtremeGridPoints(const SRBGF_SectionTree &tree) {
    if (HoldsGridsAlone(tree)) {
        GridExtremesFinder grids;
        SRBGF_SectionTreeUtil_ApplyToGridPoints(
            tree, SRBGF_ConstGridInfoStructFunctor(&grids, &GridExtremesFinder::ProcessGrid),
            SRBGF_ConstGridPointInfoStructFunctor());
        return grids.Extremes;
    }
    ExtremesFinder finder;
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(),
        SRBGF_ConstGridPointInfoStructFunctor(&finder, &ExtremesFinder::ProcessPoint));
    return finder.Extremes;
}

namespace {
struct ComputeContour_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    KV_Map<double, KVCG_Polygon> Contours;
};
} // namespace

bool SRBGF_SectionTreeUtil_CanBeContoured(const SRBGF_SectionTree &tree) {
    // Only the sign of the area counts, as its unit depends on the tree's system. Without a DAPY,
    // a lone grid of 1 by 5 nodes has the corners (0, 0), (0, 0), (0, 4), (0, 4), whose area is 0.
    return SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree).ComputeArea() > 0;
}

KVCG_Polygon SRBGF_SectionTreeUtil_ComputeContour(const SRBGF_SectionTree &tree, SRBGF_Float level) {
    return std::move(SRBGF_SectionTreeUtil_ComputeContours(tree, {level}).front());
}

std::vector<KVCG_Polygon> SRBGF_SectionTreeUtil_ComputeContours(const SRBGF_SectionTree &tree,
                                                                const std::vector<SRBGF_Float> &levels) {
    static char Key;
    static const char Dummy = 0;
    // The whole tree's key, not the grid's: the DAPY clips the contours, so a change to it must
    // drop them.
    const KV_UID checksum = tree.GetStateKey();
    auto *cache =
        dynamic_cast<ComputeContour_CachedAttributeStruct *>(tree.GetCachedAttribute(&Key, checksum));
    if (!cache) {
        // Attached empty and filled through the pointer later, so if a computation throws, the
        // entry merely lacks those levels and the next call tries them again.
        cache = new ComputeContour_CachedAttributeStruct;
        tree.SetCachedAttribute(&Key, cache, checksum);
    }
    // The levels not cached yet, each once, go to the field together: a regular grid finds all of
    // them in one pass.
    std::vector<KVCG_Scalar> missing;
    KVCG_Polygon found;
    // With levels 10, 20, 10 and 20 already cached, missing becomes just 10. The polygon fetched
    // into found is not used; only the answer of GetValue counts here.
    for (const SRBGF_Float level : levels)
        if (!cache->Contours.GetValue(level, found) &&
            std::find(missing.begin(), missing.end(), level) == missing.end())
            missing.push_back(level);
    // Rings in an area of no extent would be polygons of no area.
    if (!missing.empty() && !SRBGF_SectionTreeUtil_CanBeContoured(tree)) {
        // Cached as empty, so that the final lookup finds them and later calls skip the area test.
        for (const KVCG_Scalar level : missing)
            cache->Contours.AddNew(level, KVCG_Polygon());
        missing.clear();
    }
    if (!missing.empty()) {
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        std::vector<KVCG_Polygon> contours = field->ComputeNonclippedContours(missing);
        KVCG_Polygon area = KVGIS_Transform(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree),
                                            SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                                            SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
        area.SetAllInfo(nullptr);
        for (size_t k = 0; k < missing.size(); ++k) {
            // Rings carry the address of Dummy and the area carries null, which marks where each
            // came from on entering the intersection. Dummy is static, so its address stays valid
            // as long as the cached polygons.
            contours[k].SetAllInfo(&Dummy);
            cache->Contours.AddNew(missing[k], KVCG_Intersection(contours[k], area, 0));
        }
    }
    std::vector<KVCG_Polygon> result(levels.size());
    for (size_t k = 0; k < levels.size(); ++k)
        cache->Contours.GetValue(levels[k], result[k]);
    return result;
}
