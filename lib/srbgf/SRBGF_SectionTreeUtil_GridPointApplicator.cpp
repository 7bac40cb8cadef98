/*
 * Walks the sections of a tree in turn and hands each grid, then each of its values within the
 * valid limits, to callbacks. State builds up along the way: a GTSH sets the limits for the
 * sections after it, and a GRID or SUBG records its index system by name so that a later SUBG can
 * be laid on it. The writable and the read-only entry points share these walks and differ in
 * whether a value changed by the callback is stored. Index systems and borders of grids are made
 * here too, as are the digests of the grid sections that serve as cache keys.
 */
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionUtil.h"

#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KV_Assert.h"
#include "KV_MD4.h"

#include <SRGF_Tags.h>

#include <algorithm>

namespace {
constexpr char SourceFile[] = "SRBGF_SectionTreeUtil_GridPointApplicator";

// A unit of the given size in metres, for index systems whose coordinates count grid steps.
KVPU_PhysicalUnits StepUnits(double metres) {
    return KVPU_PhysicalUnits("", metres, 0, "");
}

// Corners are nodes, so the last index is one less than the count: 5 by 3 nodes give (0, 0), (4,
// 0), (4, 2), (0, 2) and back to (0, 0).
KVCG_Polygon IndexRectangle(int32_t ni, int32_t nj) {
    KVCG_Polygon p;
    p.BeginSegment();
    p.AddPoint(KVCG_Point(0, 0));
    p.AddPoint(KVCG_Point(ni - 1, 0));
    p.AddPoint(KVCG_Point(ni - 1, nj - 1));
    p.AddPoint(KVCG_Point(0, nj - 1));
    p.InsureLastPointEqualsFirst();
    p.EndSegment();
    return p;
}
} // namespace

KVCG_Polygon SRBGF_SectionTreeUtil_GetGridBorderThroughNodes(int32_t ni, int32_t nj, int32_t maxSteps) {
    const int32_t li = ni - 1, lj = nj - 1;
    if (li < 1 || lj < 1)
        return IndexRectangle(ni, nj);
    // At least one step, even for a maxSteps of zero or less, and never more than the side has
    // cells, so that no node comes twice on a side.
    const auto steps = [maxSteps](int32_t length) { return std::clamp(length, 1, std::max(1, maxSteps)); };
    const int32_t si = steps(li), sj = steps(lj);
    KVCG_Polygon p;
    p.BeginSegment();
    // Each side from its first corner up to, not including, the next; the nodes nearest to even steps.
    const auto at = [](int32_t length, int32_t k, int32_t n) {
        // Adding n / 2 rounds to the nearest node: a side of length 10 in 4 steps gives 0, 3, 5,
        // 8. The product is taken in 64 bits, as length times k can pass the 32-bit range on a
        // long side.
        return static_cast<double>((static_cast<int64_t>(length) * k + n / 2) / n);
    };
    for (int32_t k = 0; k < si; ++k)
        p.AddPoint(KVCG_Point(at(li, k, si), 0));
    for (int32_t k = 0; k < sj; ++k)
        p.AddPoint(KVCG_Point(li, at(lj, k, sj)));
    for (int32_t k = 0; k < si; ++k)
        p.AddPoint(KVCG_Point(li - at(li, k, si), lj));
    for (int32_t k = 0; k < sj; ++k)
        p.AddPoint(KVCG_Point(0, lj - at(lj, k, sj)));
    p.InsureLastPointEqualsFirst();
    p.EndSegment();
    return p;
}

double SRBGF_SectionTreeUtil_GetGridUnitScale(SRBGF_Section_GRID::UnitType unit) {
    if (unit == SRBGF_Section_GRID::Unit_Feet)
        return KVGIS_CoordinateSystemOptions_XY::GetFeetUnits().GetC1();
    if (unit == SRBGF_Section_GRID::Unit_Meters)
        return KVGIS_CoordinateSystemOptions_XY::GetMeterUnits().GetC1();
    KV_AssertFailed("false", SourceFile);
    return KVPU_PhysicalUnits().GetC1();
}

// Chooses between the two constructions used for GRIDs and subgrids alike; both must ask here,
// since a subgrid is laid on its parent's system.
bool SRBGF_SectionTreeUtil_GridLiesInTheTreesPlane(const KVGIS_CoordinateSystem &treeSystem) {
    return KVGIS_CoordinateSystem_IsUTM(treeSystem);
}

KVGIS_CoordinateSystem SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
    const SRBGF_Section_GRID &grid, const KVGIS_CoordinateSystem &treeSystem, const KVGIS_Datum &datum) {
    const double s = SRBGF_SectionTreeUtil_GetGridUnitScale(grid.Unit);
    // One index step becomes the unit of length: a step of 25 m makes a unit of 25 m, and node 3
    // lies 75 m from the origin along its axis. The lower bound keeps the unit above zero when a
    // spacing is zero or negative, as a unit of no size could not be divided by.
    const KVPU_PhysicalUnits x = StepUnits(std::max(1e-28, grid.DI * s)),
                             y = StepUnits(std::max(1e-28, grid.DJ * s));
    // A UTM file's grid lies in the zone's plane: node (i, j) at the origin plus i steps along the
    // grid's i axis and j along its j axis, the axes the zone's easting and northing turned by the
    // grid's rotation. Laid on the zone's system by that map alone, the nodes stand exactly where
    // the file puts them (a plane laid on the earth at the origin would turn them by the meridian
    // convergence and bend them with the zone's scale).
    if (SRBGF_SectionTreeUtil_GridLiesInTheTreesPlane(treeSystem))
        return KVGIS_CreateCoordinateSystem_AffineTransformation(treeSystem, grid.Origin,
                                                                 KV_Point<double>(0, 0), x, y, grid.Rotation);
    return KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(grid.Origin, treeSystem,
                                         "Indices coordinate system, grid " + grid.Name, KVGIS_Point(0, 0), x,
                                         y, grid.Rotation, "x", "y"),
        KVGIS_CoordinateSystemOptions_Global(datum));
}

SRBGF_GridInfoStruct::SRBGF_GridInfoStruct(
    const SRBGF_ReadWriteSectionVisitor_GridPointApplicator &applicator)
    : CoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()), Applicator(applicator) {}

// The area comes in the grid's own system: index coordinates for a GRID or SUBG, the tree's
// coordinates for a DPAL. Kind must match the class of Section; a mismatch trips an assertion and
// yields an empty polygon.
KVCG_Polygon SRBGF_GridInfoStruct::GetGridDefinedArea() const {
    switch (Kind) {
    case SRBGF_GridKind_DPAL: {
        const auto *dpal = dynamic_cast<const SRBGF_Section_DPAL *>(Section);
        KV_AssertText(dpal, SRGF_Tags::DPAL, SourceFile);
        if (!dpal)
            return KVCG_Polygon();
        KVCG_Polygon hull;
        // The hull is a plain line, so it is assigned to the polygon's KVCG_Line base part. It
        // uses the applicator's limits at this moment, so points out of range do not widen the
        // area.
        static_cast<KVCG_Line &>(hull) = SRBGF_SectionUtil_GetConvexHull(
            dpal, Applicator.GetMinimumValidValue(), Applicator.GetMaximumValidValue());
        return hull;
    }
    case SRBGF_GridKind_GRID: {
        const auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(Section);
        KV_AssertText(grid, SRGF_Tags::GRID, SourceFile);
        return grid ? IndexRectangle(grid->NI, grid->NJ) : KVCG_Polygon();
    }
    case SRBGF_GridKind_SUBG: {
        const auto *subg = dynamic_cast<const SRBGF_Section_SUBG *>(Section);
        KV_AssertText(subg, SRGF_Tags::SUBG, SourceFile);
        return subg ? IndexRectangle(subg->NI, subg->NJ) : KVCG_Polygon();
    }
    default:
        KV_AssertFailed("false", SourceFile);
        return KVCG_Polygon();
    }
}

// Transforms the area so that its sides still follow the grid's edges where the transformation
// bends them. Corners alone are enough if the sides stay straight; otherwise the border is taken
// through nodes along each side.
KVCG_Polygon
SRBGF_GridInfoStruct::GetGridDefinedArea(const KVGIS_CoordinateSystemTransformation &toTarget) const {
    const KVCG_Polygon corners = GetGridDefinedArea();
    int32_t ni = 0, nj = 0;
    if (const auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(Section);
        grid && Kind == SRBGF_GridKind_GRID) {
        ni = grid->NI;
        nj = grid->NJ;
    } else if (const auto *subg = dynamic_cast<const SRBGF_Section_SUBG *>(Section);
               subg && Kind == SRBGF_GridKind_SUBG) {
        ni = subg->NI;
        nj = subg->NJ;
    }
    // A DPAL leaves both counts at zero and so ends here with its hull.
    if (ni < 2 || nj < 2)
        return toTarget.Transform(corners);
    // A transformation that keeps the sides straight leaves the middle of each on the middle of its
    // corners' chord (to rounding); one that bends them moves it off.
    const auto place = [&](double i, double j) { return toTarget.Transform(KVCG_Point(i, j)); };
    const double li = ni - 1, lj = nj - 1;
    // Side k runs from c[k] to c[k + 1], the last one back to c[0], and m[k] is the transformed
    // middle of that side.
    const KVCG_Point c[4] = {place(0, 0), place(li, 0), place(li, lj), place(0, lj)};
    const KVCG_Point m[4] = {place(li / 2, 0), place(li, lj / 2), place(li / 2, lj), place(0, lj / 2)};
    double chord = 0, off = 0;
    for (int k = 0; k < 4; ++k) {
        const KVCG_Point &a = c[k], &b = c[(k + 1) % 4];
        chord = std::max(chord, KV_Distance(a, b));
        off = std::max(off, KV_Distance(m[k], KVCG_Point((a.x + b.x) / 2, (a.y + b.y) / 2)));
    }
    // The bound is relative to the longest side: with a side of 10000 units, a bend of up to
    // 0.00001 units still counts as straight.
    if (off <= 1e-9 * chord)
        return toTarget.Transform(corners);
    return toTarget.Transform(SRBGF_SectionTreeUtil_GetGridBorderThroughNodes(ni, nj));
}

// The tree's coordinate system is settled before the tour, so where the CART or UTMC stands among
// the sections does not matter. The position of a GTSH does.
SRBGF_ReadWriteSectionVisitor_GridPointApplicator::SRBGF_ReadWriteSectionVisitor_GridPointApplicator(
    const SRBGF_SectionTree &tree, const SRBGF_ConstGridInfoStructFunctor &gridCallback,
    const SRBGF_GridPointInfoStructFunctor &pointCallback, bool writable)
    : Tree(tree), Datum(SRBGF_SectionTreeUtil_GetDatum(tree)), GridCallback(gridCallback),
      PointCallback(pointCallback), Writable(writable),
      SectionTreeCoordinateSystem(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree)) {}

// Gives the section to write to, or null on a read-only walk, which the walks test before storing.
// The checksum is dropped before the first value changes, and also when the callback turns out to
// change none.
template <class S>
S *SRBGF_ReadWriteSectionVisitor_GridPointApplicator::PrepareForWriting(const S &section) const {
    if (!Writable)
        return nullptr;
    // Only the writable tour hands sections over, and it hands over the tree's own.
    S *own = const_cast<S *>(&section);
    if (own->IsChecksumValid())
        own->Imp_InvalidateChecksum();
    return own;
}

// Takes effect for the sections toured from here on; points of earlier sections were judged by the
// limits in force then.
void SRBGF_ReadWriteSectionVisitor_GridPointApplicator::TakeLimits(const SRBGF_Section_GTSH &section) {
    MinimumValidValue = section.MinimumValidValue;
    MaximumValidValue = section.MaximumValidValue;
}

void SRBGF_ReadWriteSectionVisitor_GridPointApplicator::WalkDPAL(const SRBGF_Section_DPAL &section) {
    SRBGF_GridInfoStruct info(*this);
    info.Kind = SRBGF_GridKind_DPAL;
    info.Section = const_cast<SRBGF_Section_DPAL *>(&section);
    info.CoordinateSystem = SectionTreeCoordinateSystem;
    if (!GridCallback.IsEmpty())
        GridCallback(info);
    if (PointCallback.IsEmpty())
        return;
    SRBGF_Section_DPAL *target = PrepareForWriting(section);
    // A damaged section may hold fewer locations or values than it counts; only what it holds is read.
    const int32_t n =
        std::min({section.NumberOfPoints, section.Locations.GetLength(), section.Values.GetLength()});
    SRBGF_GridPointInfoStruct point;
    for (int32_t k = 0; k < n; ++k) {
        point.Location = section.Locations[k];
        point.Value = section.Values[k];
        if (Passes(point.Value))
            PointCallback(point);
        // Only the value goes back, not the location. A point outside the limits was not handed
        // over and gets its own value again.
        if (target)
            target->Values[k] = point.Value;
    }
}

void SRBGF_ReadWriteSectionVisitor_GridPointApplicator::WalkGRID(const SRBGF_Section_GRID &section) {
    SRBGF_GridInfoStruct info(*this);
    info.GridName = section.Name;
    info.Kind = SRBGF_GridKind_GRID;
    info.Section = const_cast<SRBGF_Section_GRID *>(&section);
    const double s = SRBGF_SectionTreeUtil_GetGridUnitScale(section.Unit);
    info.CoordinateSystem =
        SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(section, SectionTreeCoordinateSystem, Datum);
    if (!GridCallback.IsEmpty())
        GridCallback(info);
    if (!PointCallback.IsEmpty()) {
        SRBGF_Section_GRID *target = PrepareForWriting(section);
        const int32_t ni = std::min(section.NI, section.Values.GetNI());
        const int32_t nj = std::min(section.NJ, section.Values.GetNJ());
        SRBGF_GridPointInfoStruct point;
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j) {
                // Nodes count from 0 and the location is the pair of indices;
                // info.CoordinateSystem places it on the map.
                point.Location = KV_Point<double>(i, j);
                point.Value = section.Values(i, j);
                if (!Passes(point.Value))
                    continue;
                PointCallback(point);
                if (target)
                    target->Values(i, j) = point.Value;
            }
    }
    // Recorded even without callbacks, since later subgrids look up their parent by name here. The
    // spacing is kept in metres, so a subgrid need not know the unit. A second grid of the same
    // name replaces the first.
    ParentGridInfoStruct entry;
    entry.Level = 0;
    entry.IndicesCoordinateSystem = info.CoordinateSystem;
    entry.Spacing = KV_Point<double>(section.DI * s, section.DJ * s);
    entry.Rotation = section.Rotation;
    GridNameToInfoMapping.AddOrUpdate(section.Name, entry);
}

// Lays the subgrid on its parent with half the parent's steps. The parent may itself be a subgrid,
// so the level and the halving go on: from 100 m to 50 m to 25 m.
void SRBGF_ReadWriteSectionVisitor_GridPointApplicator::WalkSUBG(const SRBGF_Section_SUBG &section) {
    // A subgrid listed before its parent (a damaged or hand-made file) has nowhere to lie: its
    // points are skipped rather than placed in a system built from nothing.
    const ParentGridInfoStruct *parent = GridNameToInfoMapping.GetPointerToValue(section.Parent);
    if (!parent)
        return;
    SRBGF_GridInfoStruct info(*this);
    info.GridName = section.Name;
    info.Kind = SRBGF_GridKind_SUBG;
    info.Level = parent->Level + 1;
    info.Section = const_cast<SRBGF_Section_SUBG *>(&section);
    const KV_Point<double> h(parent->Spacing.x * 0.5, parent->Spacing.y * 0.5);
    // I0 and J0 count from 1 and index systems from 0. With I0 = 3 the corner is the parent's node
    // 2, and subgrid node 4 lies at 2 + 4 / 2 = 4 in the parent's indices.
    const KVGIS_Point corner(section.I0 - 1, section.J0 - 1);
    if (SRBGF_SectionTreeUtil_GridLiesInTheTreesPlane(SectionTreeCoordinateSystem))
        // In the zone's plane, as its parent: half the parent's steps from the parent's node.
        info.CoordinateSystem = KVGIS_CreateCoordinateSystem_AffineTransformation(
            SectionTreeCoordinateSystem,
            KVGIS_GetTransformation(parent->IndicesCoordinateSystem, SectionTreeCoordinateSystem)
                .Transform(corner),
            KV_Point<double>(0, 0), StepUnits(h.x), StepUnits(h.y), parent->Rotation);
    else
        info.CoordinateSystem = KVGIS_CreateCoordinateSystem_XY(
            KVGIS_CoordinateSystemOptions_XY(
                corner, parent->IndicesCoordinateSystem, "Indices coordinate system, subgrid " + section.Name,
                KVGIS_Point(0, 0), StepUnits(h.x), StepUnits(h.y), parent->Rotation, "x", "y"),
            KVGIS_CoordinateSystemOptions_Global(Datum));
    // Filled while parent is still valid; adding to the mapping at the end may move or replace the
    // entry it points to.
    ParentGridInfoStruct entry;
    entry.Level = info.Level;
    entry.IndicesCoordinateSystem = info.CoordinateSystem;
    entry.Spacing = h;
    entry.Rotation = parent->Rotation;
    if (!GridCallback.IsEmpty())
        GridCallback(info);
    if (!PointCallback.IsEmpty()) {
        SRBGF_Section_SUBG *target = PrepareForWriting(section);
        const int32_t n = section.Values.GetLength();
        SRBGF_GridPointInfoStruct point;
        // Values holds entries for the included nodes only, in order of i and then j. So k moves
        // on for an included node whether or not its value is within the limits, and the loops end
        // when the values run out.
        int32_t k = 0;
        for (int32_t i = 0; i < section.NI && k < n; ++i)
            for (int32_t j = 0; j < section.NJ && k < n; ++j) {
                if (!SRBGF_Section_SUBG::IsIncludedGridPoint(i, j))
                    continue;
                point.Location = KV_Point<double>(i, j);
                point.Value = section.Values[k];
                if (Passes(point.Value))
                    PointCallback(point);
                if (target)
                    target->Values[k] = point.Value;
                ++k;
            }
    }
    GridNameToInfoMapping.AddOrUpdate(section.Name, entry);
}

namespace {
// Hands the sections of a read-only tour to the applicator's walk.
class ReadOnlyApplicatorTour : public SRBGF_ReadOnlySectionVisitor {
public:
    explicit ReadOnlyApplicatorTour(SRBGF_ReadWriteSectionVisitor_GridPointApplicator &applicator)
        : Applicator(applicator) {}
    void VisitSection_DPAL(const SRBGF_Section_DPAL &s) override { Applicator.WalkDPAL(s); }
    void VisitSection_GRID(const SRBGF_Section_GRID &s) override { Applicator.WalkGRID(s); }
    void VisitSection_GTSH(const SRBGF_Section_GTSH &s) override { Applicator.TakeLimits(s); }
    void VisitSection_SUBG(const SRBGF_Section_SUBG &s) override { Applicator.WalkSUBG(s); }

private:
    SRBGF_ReadWriteSectionVisitor_GridPointApplicator &Applicator;
};
} // namespace

void SRBGF_SectionTreeUtil_ApplyToGridPoints(SRBGF_SectionTree &tree,
                                             SRBGF_ConstGridInfoStructFunctor gridCallback,
                                             SRBGF_GridPointInfoStructFunctor pointCallback) {
    SRBGF_ReadWriteSectionVisitor_GridPointApplicator applicator(tree, gridCallback, pointCallback, true);
    // The applicator is itself the visitor here; the cast picks the read-write overload of the
    // tour.
    tree.TourTopLevelSections(static_cast<SRBGF_ReadWriteSectionVisitor &>(applicator));
}

void SRBGF_SectionTreeUtil_ApplyToGridPoints(const SRBGF_SectionTree &tree,
                                             SRBGF_ConstGridInfoStructFunctor gridCallback,
                                             SRBGF_ConstGridPointInfoStructFunctor pointCallback) {
    // Left empty when there is no point callback, so that the walks see it as empty and skip
    // reading points. A wrapper around an empty callback would look like a real one.
    SRBGF_GridPointInfoStructFunctor forward;
    if (!pointCallback.IsEmpty())
        forward = [pointCallback](SRBGF_GridPointInfoStruct &p) { pointCallback(p); };
    SRBGF_ReadWriteSectionVisitor_GridPointApplicator applicator(tree, gridCallback, forward, false);
    ReadOnlyApplicatorTour tour(applicator);
    tree.TourTopLevelSections(tour);
}

namespace {
// Feeds the hasher with what Of gives for each section that makes grid points: its checksum, or
// its state key.
template <KV_UID (SRBGF_Section::*Of)() const>
class SRBGF_ReadOnlySectionVisitor_ComputeGridChecksum : public SRBGF_ReadOnlySectionVisitor {
public:
    // The CART and UTMC hold no values but move the points, so they count too. The order of the
    // sections enters the digest, while a section of another kind, such as the DAPY, does not.
    void VisitSection_CART(const SRBGF_Section_CART &s) override { Hasher << (s.*Of)(); }
    void VisitSection_DPAL(const SRBGF_Section_DPAL &s) override { Hasher << (s.*Of)(); }
    void VisitSection_GRID(const SRBGF_Section_GRID &s) override { Hasher << (s.*Of)(); }
    void VisitSection_GTSH(const SRBGF_Section_GTSH &s) override { Hasher << (s.*Of)(); }
    void VisitSection_SUBG(const SRBGF_Section_SUBG &s) override { Hasher << (s.*Of)(); }
    void VisitSection_UTMC(const SRBGF_Section_UTMC &s) override { Hasher << (s.*Of)(); }
    KV_Hasher Hasher;
};

struct GetGridChecksum_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    KV_UID GridChecksum;
};

// The digest of the grid sections' checksums or state keys, cached on the tree under the tree's own.
template <KV_UID (SRBGF_Section::*Of)() const> KV_UID GridDigest(const SRBGF_SectionTree &tree, void *key) {
    // The tree's key is of the same kind as the sections' keys, so a digest of state keys is never
    // stored under a checksum.
    const KV_UID treeKey = (tree.*(Of == &SRBGF_Section::GetChecksum ? &SRBGF_SectionTree::GetChecksum
                                                                     : &SRBGF_SectionTree::GetStateKey))();
    if (auto *cached =
            dynamic_cast<GetGridChecksum_CachedAttributeStruct *>(tree.GetCachedAttribute(key, treeKey)))
        return cached->GridChecksum;
    SRBGF_ReadOnlySectionVisitor_ComputeGridChecksum<Of> visitor;
    tree.TourTopLevelSections(visitor);
    auto *entry = new GetGridChecksum_CachedAttributeStruct;
    entry->GridChecksum = visitor.Hasher.GetHash();
    tree.SetCachedAttribute(key, entry, treeKey);
    return entry->GridChecksum;
}
} // namespace

KV_UID SRBGF_SectionTreeUtil_GetGridChecksum(const SRBGF_SectionTree &tree) {
    // Each of the two digests has its own Key, so they are cached side by side.
    static char Key;
    return GridDigest<&SRBGF_Section::GetChecksum>(tree, &Key);
}

KV_UID SRBGF_SectionTreeUtil_GetGridStateKey(const SRBGF_SectionTree &tree) {
    static char Key;
    return GridDigest<&SRBGF_Section::GetStateKey>(tree, &Key);
}
