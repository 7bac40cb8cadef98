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
        if (info.Kind == SRBGF_GridKind_SUBG)
            return;
        if (Count == Areas.GetLength())
            Areas.SetLength(std::max(4, 2 * Count), KVCG_Polygon());
        Areas[Count++] = KVGIS_Transform(info.GetGridDefinedArea(), info.CoordinateSystem, Cartesian);
    }
};
} // namespace

KVCG_Polygon SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_DAPY *dapy = SRBGF_SectionTreeUtil_FindSection_DAPY(tree))
        return dapy->Polygon;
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
    SRBGF_SectionTreeUtil_ExtremeGridPointsStruct Extremes{LargestFloat, -LargestFloat};
    void ProcessPoint(const SRBGF_GridPointInfoStruct &p) {
        Extremes.Minimum = std::min(Extremes.Minimum, p.Value);
        Extremes.Maximum = std::max(Extremes.Maximum, p.Value);
    }
};
} // namespace

int32_t SRBGF_SectionTreeUtil_GetNumGridPoints(const SRBGF_SectionTree &tree) {
    static char Key;
    const KV_UID gridChecksum = SRBGF_SectionTreeUtil_GetGridChecksum(tree);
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

SRBGF_SectionTreeUtil_ExtremeGridPointsStruct
SRBGF_SectionTreeUtil_FindExtremeGridPoints(const SRBGF_SectionTree &tree) {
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

KVCG_Polygon SRBGF_SectionTreeUtil_ComputeContour(const SRBGF_SectionTree &tree, SRBGF_Float level) {
    static char Key;
    static const char Dummy = 0;
    const KV_UID checksum = tree.GetChecksum();
    auto *cache =
        dynamic_cast<ComputeContour_CachedAttributeStruct *>(tree.GetCachedAttribute(&Key, checksum));
    if (!cache) {
        cache = new ComputeContour_CachedAttributeStruct;
        tree.SetCachedAttribute(&Key, cache, checksum);
    }
    KVCG_Polygon found;
    if (cache->Contours.GetValue(level, found))
        return found;
    const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
    KVCG_Polygon contour = field->ComputeNonclippedContour(level);
    KVCG_Polygon area = KVGIS_Transform(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree),
                                        SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                                        SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
    area.SetAllInfo(nullptr);
    contour.SetAllInfo(&Dummy);
    const KVCG_Polygon clipped = KVCG_Intersection(contour, area, 0);
    cache->Contours.AddNew(level, clipped);
    return clipped;
}
