/*
 * Finds the rectangle a tree covers in a target system and derives from it the tree's standard
 * Cartesian system. Three sources are tried in turn, grids, defined-area polygon and geographic
 * features, and each brings its geometry into the target system and passes it through an
 * ExtentGeometry before taking bounds. The Cartesian system needs that rectangle only when the
 * tree has no CART section, and its result is cached under the tree's state key.
 */
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_SectionUtil.h"

#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"

#include <algorithm>

namespace {
constexpr double LargestFloat = 3.4028234663852886e38;

// Geometry in the target system as a box takes it. In longitude and latitude the longitudes are
// carried on past 180 degrees about the first one met, so that a file across the antimeridian has
// its own extent (179.75 E to 180.31 E), not one the long way round the globe.
class ExtentGeometry {
public:
    explicit ExtentGeometry(const KVGIS_CoordinateSystem &target) : LongLat(target.IsLongLat()) {}
    // The longitude carrier keeps state from shape to shape, so one object must serve all shapes
    // that go into the same box; a fresh one for each could place neighbours a full turn apart.
    template <class Shape> Shape operator()(const Shape &shape) {
        return LongLat ? Longitudes.Carry(shape) : shape;
    }

private:
    bool LongLat;
    KVGIS_ContinuousLongitudes Longitudes;
};

// Running corners over every point of the grids' defined areas.
struct GridExtentAccumulator {
    // Target must stay declared before InTarget, whose default initialiser reads it. The corners
    // start inside out, so the first point replaces both, and a walk without points leaves Min.x
    // above Max.x.
    KVGIS_CoordinateSystem Target;
    ExtentGeometry InTarget{Target};
    KV_Point<double> Min{LargestFloat, LargestFloat};
    KV_Point<double> Max{-LargestFloat, -LargestFloat};

    // Each grid brings its own coordinate system, so the transformation is fetched per grid. Grids
    // of kind SUBG do not touch the corners.
    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        if (info.Kind == SRBGF_GridKind_SUBG)
            return;
        const KVCG_Polygon area =
            InTarget(info.GetGridDefinedArea(KVGIS_GetTransformation(info.CoordinateSystem, Target)));
        for (KVCG_PolygonIterator it = area.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
            for (; it.IsAnotherPoint(); it.NextPoint()) {
                const KVCG_Point p = it.GetPoint();
                // The running corner stands first in min and max, so a coordinate that is not a
                // number compares false and leaves the corner as it was.
                Min = KV_Point<double>(std::min(Min.x, p.x), std::min(Min.y, p.y));
                Max = KV_Point<double>(std::max(Max.x, p.x), std::max(Max.y, p.y));
            }
    }
};

} // namespace

bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(const SRBGF_SectionTree &tree,
                                                       const KVGIS_CoordinateSystem &target,
                                                       KVGIS_BBox &box) {
    // The accumulator is passed by address and filled during the walk. The point functor is left
    // empty because the outlines alone give the extent.
    GridExtentAccumulator acc{target, ExtentGeometry(target)};
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(&acc, &GridExtentAccumulator::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor());
    // Still inside out means that no outline point was met; the caller's box is then left
    // unchanged.
    if (!(acc.Min.x <= acc.Max.x))
        return false;
    // The box is a corner with a size: longitudes from 179.75 to 180.31 give x 179.75 and width
    // 0.56.
    box = KVGIS_BBox(acc.Min.x, acc.Min.y, acc.Max.x - acc.Min.x, acc.Max.y - acc.Min.y);
    return true;
}

bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseDefinedAreaPolygon(const SRBGF_SectionTree &tree,
                                                                    const KVGIS_CoordinateSystem &treeSystem,
                                                                    const KVGIS_CoordinateSystem &target,
                                                                    KVGIS_BBox &box) {
    const SRBGF_Section_DAPY *dapy = SRBGF_SectionTreeUtil_FindSection_DAPY(tree);
    if (!dapy)
        return false;
    box = ExtentGeometry(target)(KVGIS_Transform(dapy->Polygon, treeSystem, target)).GetBoundingBox();
    return true;
}

namespace {

// Collects one box over the feature sections it visits. Areas are measured by their boundary
// lines, and coordinates are taken to be in the tree's system. Found tells whether Box holds
// anything yet.
class FeatureExtentVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    FeatureExtentVisitor(const KVGIS_CoordinateSystem &treeSystem, const KVGIS_CoordinateSystem &target)
        : TreeSystem(treeSystem), Target(target), ToTarget(KVGIS_GetTransformation(treeSystem, target)),
          InTarget(target) {}

    void VisitSection_AREM(const SRBGF_Section_AREM &s) override { MergeLine(s.Area); }
    void VisitSection_ARES(const SRBGF_Section_ARES &s) override { MergeLine(s.Area); }
    void VisitSection_LINM(const SRBGF_Section_LINM &s) override { MergeLine(s.Line); }
    void VisitSection_LINS(const SRBGF_Section_LINS &s) override { MergeLine(s.Line); }
    // The conversion is given both systems and returns a line already in the target, so it must
    // not go through ToTarget again as MergeLine would do.
    void VisitSection_LINC(const SRBGF_Section_LINC &s) override {
        Merge(InTarget(SRBGF_SectionUtil_ConvertLINCSectionToLine(&s, TreeSystem, Target)).GetBoundingBox());
    }
    void VisitSection_PNTM(const SRBGF_Section_PNTM &s) override {
        // The stated count may differ from the number of stored locations; the smaller one keeps
        // the index within the array.
        const int32_t n = std::min(s.NumberOfPoints, s.Locations.GetLength());
        for (int32_t k = 0; k < n; ++k)
            MergePoint(s.Locations[k]);
    }
    void VisitSection_PNTS(const SRBGF_Section_PNTS &s) override { MergePoint(s.Location); }

    bool Found = false;
    KVGIS_BBox Box;

private:
    void Merge(const KVGIS_BBox &r) {
        // The first box replaces the default one instead of being joined to it, so the default
        // never widens the result.
        Box = Found ? KV_Union(Box, r) : r;
        Found = true;
    }
    void MergeLine(const KVCG_Line &line) {
        // An empty line has no extent and must not set Found.
        if (!line.IsEmpty())
            Merge(InTarget(ToTarget.Transform(line)).GetBoundingBox());
    }
    // A point counts as a box of no size, so a tree with a single point feature gives a box of
    // zero width and height.
    void MergePoint(const KV_Point<double> &p) {
        const KVGIS_Point q = InTarget(ToTarget.Transform(p));
        Merge(KVGIS_BBox(q.x, q.y, 0, 0));
    }

    KVGIS_CoordinateSystem TreeSystem;
    KVGIS_CoordinateSystem Target;
    KVGIS_CoordinateSystemTransformation ToTarget;
    ExtentGeometry InTarget;
};
} // namespace

bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGeographicFeatures(const SRBGF_SectionTree &tree,
                                                                    const KVGIS_CoordinateSystem &target,
                                                                    KVGIS_BBox &box) {
    FeatureExtentVisitor features(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree), target);
    tree.TourTopLevelSections(features);
    if (features.Found)
        box = features.Box;
    return features.Found;
}

// Each source is asked only when the ones before it have nothing, so features outside the grids do
// not widen a box found from the grids.
KVGIS_BBox SRBGF_SectionTreeUtil_FindAreaOfInterest(const SRBGF_SectionTree &tree,
                                                    const KVGIS_CoordinateSystem &target) {
    KVGIS_BBox box;
    if (SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(tree, target, box))
        return box;
    const KVGIS_CoordinateSystem treeSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    if (SRBGF_SectionTreeUtil_FindAreaOfInterest_UseDefinedAreaPolygon(tree, treeSystem, target, box))
        return box;
    if (SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGeographicFeatures(tree, target, box))
        return box;
    return KVGIS_BBox(0, 0, 1, 1);
}

namespace {
struct GetStandardCartesianCoordinateSystem_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    explicit GetStandardCartesianCoordinateSystem_CachedAttributeStruct(const KVGIS_CoordinateSystem &cs)
        : CoordinateSystem(cs) {}
    KVGIS_CoordinateSystem CoordinateSystem;
};
} // namespace

KVGIS_CoordinateSystem
SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(const SRBGF_SectionTree &tree) {
    // Only the address of this variable matters: it is the same on each call and distinct from
    // other objects, which makes it a key for the cached attribute.
    static char Key;
    // One state key serves both the lookup and the store, so the entry is tied to the state from
    // which it was computed.
    const KV_UID checksum = tree.GetStateKey();
    if (auto *cached = dynamic_cast<GetStandardCartesianCoordinateSystem_CachedAttributeStruct *>(
            tree.GetCachedAttribute(&Key, checksum)))
        return cached->CoordinateSystem;
    const KVGIS_CoordinateSystemOptions_Global global(SRBGF_SectionTreeUtil_GetDatum(tree));
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(global);
    KVGIS_Point origin;
    if (const SRBGF_Section_CART *cart = SRBGF_SectionTreeUtil_FindSection_CART(tree)) {
        origin = KVGIS_Point(cart->RefLongitude, cart->RefLatitude);
    } else {
        // The search runs in longitude and latitude because the Cartesian system does not exist
        // yet. The carried longitudes keep the centre in the data: 179.75 with width 0.56 gives
        // 180.03. A tree with no sources gets the unit square's centre, 0.5 and 0.5.
        const KVGIS_BBox area = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, longLat);
        origin = KVGIS_Point(area.x + area.width / 2, area.y + area.height / 2);
    }
    const KVGIS_CoordinateSystem system = KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(origin, longLat, "Standard Cartesian coordinate system",
                                         KVGIS_Point(0, 0),
                                         KVGIS_CoordinateSystemOptions_XY::GetMeterUnits()),
        global);
    tree.SetCachedAttribute(&Key, new GetStandardCartesianCoordinateSystem_CachedAttributeStruct(system),
                            checksum);
    return system;
}
