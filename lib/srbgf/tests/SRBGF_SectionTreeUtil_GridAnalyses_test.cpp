// What is asked of a whole grid file: its coordinate systems, area of interest, scalar field, defined
// area, point count, extremes and contours, and the caches that keep them.
#include "SRBGFTestSupport.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KVCG_RegularGridScalarField.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"

#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

using namespace srbgf_test;

namespace {
constexpr double Pi = 3.14159265358979323846;

// A cone: 100 at the centre of a 101 x 101 grid of 10 m, falling 1 per 10 m.
SRBGF_SectionTree ConeTree() {
    // The value depends only on the distance from node (50, 50), so the contour at level h is a
    // circle of radius (100 - h) * 10 m: 80 gives 200 m. The middle of an edge is 500 m out and
    // holds 50; a corner is 707 m out and holds about 29.3. The contour tests choose their levels
    // and limits by these numbers.
    KV_Array2D<double> v(101, 101);
    for (int32_t i = 0; i < 101; ++i)
        for (int32_t j = 0; j < 101; ++j)
            v(i, j) = 100 - std::hypot((i - 50) * 10.0, (j - 50) * 10.0) / 10;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("Cone", 101, 101, 10, KV_Point<double>(-500, -500), v));
    return tree;
}

// The CART ties its local point (1000, 2000) to longitude -75, latitude 40, with feet as its unit
// and its axes turned by 30 degrees. The tree's own system keeps the feet and the turn; the
// standard system has to take both out.
TEST(SRBGF_CoordinateSystems, CARTInFeetRotatedGivesAMetricUnrotatedStandardSystem) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75, 40, 1000, 2000, SRBGF_Section_CART::Unit_Feet, 30));
    // The tree holds a UTMC as well, yet its system must be the XY one: the CART takes precedence
    // over the UTMC beside it.
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000, 0));
    const KVGIS_CoordinateSystem treeSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    ASSERT_TRUE(KVGIS_CoordinateSystem_IsXY(treeSystem));
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    const KVGIS_Point ref = KVGIS_Transform(KVGIS_Point(1000, 2000), treeSystem, longLat);
    EXPECT_NEAR(ref.x, -75, 1e-9);
    EXPECT_NEAR(ref.y, 40, 1e-9);
    const KVGIS_CoordinateSystem standard = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree);
    EXPECT_EQ(standard.GetName(), "Standard Cartesian coordinate system");
    // 1000 ft along the local X axis, which points 30 degrees north of east.
    const KVGIS_Point p = KVGIS_Transform(KVGIS_Point(2000, 2000), treeSystem, standard);
    // 1000 ft are 304.8 m, so the expected point is about (263.97, 152.4) in metres from the
    // reference point. Feet left unconverted or a turn left in would miss it by far.
    EXPECT_NEAR(p.x, 304.8 * std::cos(Pi / 6), 1e-3);
    EXPECT_NEAR(p.y, 304.8 * std::sin(Pi / 6), 1e-3);
}

// Cached under the tree checksum: kept while nothing changes, rebuilt after any change, a DESS too.
TEST(SRBGF_CoordinateSystems, StandardSystemFollowsTheTreeChecksum) {
    SRBGF_SectionTree tree = SmallGridTree();
    SRBGF_Section_CART *cart = nullptr;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (!cart)
            cart = dynamic_cast<SRBGF_Section_CART *>(it.Value());
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    // Each call asks for the standard system again, so the cache is consulted every time; the
    // result is the latitude of that system's origin.
    auto originLatitude = [&] {
        return KVGIS_Transform(KVGIS_Point(0, 0),
                               SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree), longLat)
            .y;
    };
    EXPECT_NEAR(originLatitude(), 40, 1e-9);
    // Writing the member directly leaves the section's checksum as it was, so the tree's checksum
    // does not change either and the next call still answers 40.
    cart->RefLatitude = 41;
    EXPECT_NEAR(originLatitude(), 40, 1e-9);
    // The DESS has no bearing on coordinates, but adding it changes the tree checksum, so the
    // system is built again and picks up the 41 written earlier.
    tree.AddBeforeENDFSection(new SRBGF_Section_DESS("edited"));
    EXPECT_NEAR(originLatitude(), 41, 1e-9);
}

TEST(SRBGF_CoordinateSystems, UTMAndLongLatFilesAreCentredOnTheirData) {
    struct Case {
        const char *Name;
        // Null stands for a tree without a coordinate system section, whose grid is then taken as
        // long-lat. The table creates a section once, for the one tree of its case.
        SRBGF_Section *System;
        KV_Point<double> Origin;
        double Spacing;
        KVGIS_CoordinateSystemCodeType Code;
    } const cases[] = {
        {"UTM",
         new SRBGF_Section_UTMC(18, 500000, 0),
         {480000, 4420000},
         100,
         KVGIS_CoordinateSystemCode_UTM},
        {"long-lat", nullptr, {-75.01, 39.99}, 0.001, KVGIS_CoordinateSystemCode_LongLat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree;
        if (c.System)
            tree.AddBeforeENDFSection(c.System);
        tree.AddBeforeENDFSection(Grid("G", 21, 21, c.Spacing, c.Origin, Values(21, 21)));
        const KVGIS_CoordinateSystem treeSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
        EXPECT_EQ(treeSystem.GetCoordinateSystemCode(), c.Code);
        const KVGIS_BBox box = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, treeSystem);
        const KVGIS_Point centre(box.x + box.width / 2, box.y + box.height / 2);
        const KVGIS_Point atCentre = KVGIS_Transform(
            centre, treeSystem, SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
        // The tolerance is a thousandth of the box, but at least 0.001. For the UTM grid, 20 steps
        // of 100 m give a box about 2000 m wide and so 2 m of slack; the long-lat box is only
        // about 0.02 degrees wide, so the floor applies.
        EXPECT_NEAR(atCentre.x, 0, 1e-3 * std::max(1.0, box.width));
        EXPECT_NEAR(atCentre.y, 0, 1e-3 * std::max(1.0, box.height));
        EXPECT_GT(box.width, 0);
    }
}

TEST(SRBGF_AreaOfInterest, FallsBackFromGridsToDefinedAreaToFeaturesToTheUnitSquare) {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    KVCG_Polygon dapy(KV_Rectangle<double>(-80, 30, 2, 1));
    struct Case {
        const char *Name;
        // What the tree of a case holds. Each row drops the source that won in the row before, so
        // the next one in the order of preference must supply the box.
        bool Grid, DefinedArea, Feature;
        KV_Rectangle<double> Expected;
    } const cases[] = {
        {"grids win", true, true, true, KV_Rectangle<double>(-76, 41, 2, 2)},
        {"defined area", false, true, true, KV_Rectangle<double>(-80, 30, 2, 1)},
        {"features", false, false, true, KV_Rectangle<double>(10, 20, 0, 0)},
        {"nothing", false, false, false, KV_Rectangle<double>(0, 0, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree;
        if (c.Grid) {
            auto *g = Grid("G", 3, 3, 1, KV_Point<double>(-76, 41), Values(3, 3));
            tree.AddBeforeENDFSection(g);
        }
        if (c.DefinedArea)
            tree.AddBeforeENDFSection(new SRBGF_Section_DAPY(dapy));
        // A single point gives a box of zero width and height at (10, 20), which is returned as it
        // is and not replaced by the unit square.
        if (c.Feature)
            tree.AddBeforeENDFSection(new SRBGF_Section_PNTS("Point", KV_Point<double>(10, 20)));
        const KVGIS_BBox box = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, longLat);
        if (!c.Grid) {
            EXPECT_EQ(box, c.Expected);
            continue;
        }
        // A grid in long-lat with a spacing of 1 m per degree index step: check its corners roughly.
        EXPECT_NEAR(box.x, -76, 1e-3);
        EXPECT_NEAR(box.y, 41, 1e-3);
    }
    // An empty tree has its standard system centred on the fallback square from (0, 0) to (1, 1),
    // hence the origin at longitude 0.5, latitude 0.5.
    SRBGF_SectionTree empty;
    const KVGIS_Point origin = KVGIS_Transform(
        KVGIS_Point(0, 0), SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(empty), longLat);
    EXPECT_NEAR(origin.x, 0.5, 1e-9);
    EXPECT_NEAR(origin.y, 0.5, 1e-9);
}

TEST(SRBGF_GridScalarField, RegularOnlyForOneGridWithinItsLimits) {
    struct Case {
        const char *Name;
        bool AddGTSHExcludingOne, AddSubgrid, Regular;
        int32_t Points;
    } const cases[] = {
        {"one GRID", false, false, true, 6},
        {"GTSH excludes one value", true, false, false, 5},
        {"GRID and SUBG", false, true, false, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree = SmallGridTree();
        // The small grid holds 0 to 5, so a lower limit of 0.5 shuts out the 0 alone. One missing
        // node is enough to rule out the regular field.
        if (c.AddGTSHExcludingOne)
            tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0.5, 100));
        // The subgrid brings 5 points of its own to the grid's 6. Points of two spacings do not
        // fit one regular field, so all 11 go into the arbitrary-point one.
        if (c.AddSubgrid)
            tree.AddBeforeENDFSection(Subgrid("S", "G", 2, 1));
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        EXPECT_EQ(dynamic_cast<KVCG_RegularGridScalarField *>(field.Get()) != nullptr, c.Regular);
        EXPECT_EQ(dynamic_cast<KVCG_ArbitraryPointScalarField *>(field.Get()) != nullptr, !c.Regular);
        EXPECT_EQ(field->GetNumPoints(), c.Points);
        // Grid point (1, 1) lies 100 m east and north of the CART reference point and holds 3.
        EXPECT_NEAR(field->ComputeFieldValue(KV_Point<double>(100, 100)), 3, 1e-6);
    }
}

// A grid with nodes outside its limits is triangulated over its other nodes, each where the walk puts
// it in the standard system and with the grid's value, to the bit: on a CART's axes, turned from
// them, and in UTM (whose columns bend in the standard system).
TEST(SRBGF_GridScalarField, AGridWithValuesOutsideItsLimitsIsTriangulatedOverTheWalksNodes) {
    struct Case {
        const char *Name;
        SRBGF_Section *System;
        KV_Point<double> Origin;
        double Rotation;
    } const cases[] = {
        {"CART", MetricCART(), KV_Point<double>(-150, -120), 0},
        {"CART turned", MetricCART(), KV_Point<double>(-150, -120), 25},
        {"UTM", new SRBGF_Section_UTMC(18, 500000, 0), KV_Point<double>(480000, 4420000), 0},
    };
    constexpr int32_t N = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        KV_Array2D<double> v(N, N);
        // The values lie between about 76.9 and 99.5, all within the limits of 0 to 1000. The
        // three nodes set to -1 below are thus the only ones shut out, which leaves 900 - 3 = 897.
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j)
                v(i, j) = 100 - std::hypot(i - 14.5, j - 11.0);
        v(3, 4) = v(10, 10) = v(N - 1, N - 1) = -1;
        SRBGF_SectionTree tree;
        // Limits act on the grids that come after them in the tree, so the GTSH has to precede the
        // GRID.
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 1000));
        tree.AddBeforeENDFSection(c.System);
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", N, N, 10, 10, SRBGF_Section_GRID::Unit_Meters,
                                                         c.Origin, c.Rotation, v));
        WalkRecorder walk;
        walk.Walk(tree);
        ASSERT_EQ(walk.Grids.size(), 1u);
        // The walk gives locations in the grid's own index coordinates, while the field holds its
        // points in the standard system; this transformation brings the first to the second.
        const KVGIS_CoordinateSystemTransformation toStandard = KVGIS_GetTransformation(
            walk.Grids[0].CoordinateSystem, SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
        using Bits = std::array<uint64_t, 3>;
        // Comparing bit patterns demands the very same result: a coordinate off in its last bit
        // fails, and so does 0.0 against -0.0, which == on doubles would let pass.
        const auto bits = [](const KV_Point<double> &p, double z) {
            return Bits{std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y),
                        std::bit_cast<uint64_t>(z)};
        };
        std::vector<Bits> expected, held;
        for (const VisitedPoint &p : walk.Points)
            expected.push_back(bits(toStandard.Transform(p.Location), p.Value));
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        ASSERT_NE(dynamic_cast<KVCG_ArbitraryPointScalarField *>(field.Get()), nullptr);
        for (auto it = field->GetPointIterator(); it.IsValid(); it.Increment())
            held.push_back(bits(it.Value().Location, it.Value().Z));
        EXPECT_EQ(held.size(), size_t(N * N - 3));
        // The field need not hold its points in the order of the walk. Sorted bit patterns are not
        // in numeric order, but the order is the same for both lists, which is all the comparison
        // needs.
        std::sort(expected.begin(), expected.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, expected);
        // The field reads the grid's values: a change to the grid is the grid's alone.
        const KV_Point<double> node = toStandard.Transform(KV_Point<double>(14, 11));
        EXPECT_EQ(field->ComputeFieldValue(node), 99.5);
        FirstGrid(tree)->Values(14, 11) = -50;
        EXPECT_EQ(field->ComputeFieldValue(node), 99.5);
    }
}

// Nodes that are not numbers are voids of a grid: its field is the regular one, every node in place,
// with each void filled linearly from the values around it (a plane here, so exactly the plane),
// with limits or without. The grid keeps its values.
TEST(SRBGF_GridScalarField, AGridWithNodesThatAreNotNumbersIsRegularWithItsVoidsFilled) {
    constexpr int32_t N = 30;
    for (const bool limits : {false, true}) {
        SCOPED_TRACE(limits ? "with limits" : "without limits");
        KV_Array2D<double> v(N, N);
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j)
                v(i, j) = 50 + 2.0 * i + 3.0 * j;
        // The voids include lone nodes inside the grid, three that touch around (20, 20), and one
        // on the border at (0, 15), which has no neighbour on one side.
        const std::pair<int32_t, int32_t> voids[] = {{3, 4}, {10, 10}, {20, 20}, {20, 21}, {21, 20}, {0, 15}};
        for (const auto &[i, j] : voids)
            v(i, j) = std::nan("");
        SRBGF_SectionTree tree;
        // The plane runs from 50 to 195, well inside 0 to 1000, so the limits shut out no number.
        // The case shows that a void does not count as a value outside them.
        if (limits)
            tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 1000));
        tree.AddBeforeENDFSection(MetricCART());
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", N, N, 10, 10, SRBGF_Section_GRID::Unit_Meters,
                                                         KV_Point<double>(-150, -120), 0, v));
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        const auto *regular = dynamic_cast<const KVCG_RegularGridScalarField *>(field.Get());
        ASSERT_NE(regular, nullptr);
        EXPECT_EQ(field->GetNumPoints(), N * N);
        // At (3, 4), for example, the field must hold 50 + 2 * 3 + 3 * 4 = 68 while the grid still
        // holds NaN: the filling belongs to the field alone.
        for (const auto &[i, j] : voids) {
            EXPECT_NEAR(regular->GetPoint(i, j), 50 + 2.0 * i + 3.0 * j, 1e-9) << i << "," << j;
            EXPECT_TRUE(std::isnan(FirstGrid(tree)->Values(i, j)));
        }
        EXPECT_EQ(regular->GetPoint(5, 5), 75);
        EXPECT_NEAR(field->GetMinimumFieldValue(), 50, 1e-9);
        EXPECT_NEAR(field->GetMaximumFieldValue(), 50 + 5.0 * (N - 1), 1e-9);
    }
}

// A grid of voids alone has no point to contour.
TEST(SRBGF_GridScalarField, AGridOfVoidsAloneIsAnEmptyField) {
    KV_Array2D<double> v(4, 5);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 5; ++j)
            v(i, j) = std::nan("");
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", 4, 5, 10, 10, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, v));
    // No void can be filled, as no node has a number to start from. The call still returns a field
    // that can be asked for its points, and the contour is an empty polygon.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridScalarField(tree)->GetNumPoints(), 0);
    EXPECT_TRUE(SRBGF_SectionTreeUtil_ComputeContour(tree, 1).IsEmpty());
}

// The point count and the field follow the grid checksum: a DESS or WARN edit keeps them, a change to
// a value, a GTSH or the CART rebuilds them. Values are changed behind the checksum's back first, so
// that a kept result shows itself by not seeing the change.
TEST(SRBGF_GridCaches, PointCountAndFieldFollowTheGridChecksum) {
    struct Edit {
        const char *Name;
        void (*Apply)(SRBGF_SectionTree &);
        bool Rebuilds;
    } const edits[] = {
        {"DESS", [](SRBGF_SectionTree &t) { t.AddBeforeENDFSection(new SRBGF_Section_DESS("d")); }, false},
        {"WARN", [](SRBGF_SectionTree &t) { t.AddBeforeENDFSection(new SRBGF_Section_WARN("w")); }, false},
        {"value", [](SRBGF_SectionTree &t) { FirstGrid(t)->InvalidateChecksum(); }, true},
        {"GTSH", [](SRBGF_SectionTree &t) { t.AddAfterTITLSection(new SRBGF_Section_GTSH(-1e9, 1e9)); },
         true},
        {"CART",
         [](SRBGF_SectionTree &t) {
             for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                 if (auto *c = dynamic_cast<SRBGF_Section_CART *>(it.Value())) {
                     // Writing the member does not mark the section as changed, so that is done by
                     // hand. The checksum is next asked for after both lines have run, so their
                     // order makes no difference.
                     c->InvalidateChecksum();
                     c->RefLatitude = 41;
                 }
         },
         true},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.Name);
        SRBGF_SectionTree tree = SmallGridTree();
        // This call fills the cache. The field is later compared by address, so the same pointer
        // means that it was kept and not rebuilt.
        const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 6);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridScalarField(tree).Get(), field.Get());
        // The NaN is written for every edit without touching the checksum, so a kept count stays
        // at 6 and a rebuilt one drops to 5. The GTSH edit has limits wide enough for all the
        // values, so there too the point that goes missing is this one.
        FirstGrid(tree)->Values(0, 0) = std::nan("");
        e.Apply(tree);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), e.Rebuilds ? 5 : 6);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridScalarField(tree).Get() != field.Get(), e.Rebuilds);
    }
}

TEST(SRBGF_GridAnalyses, DefinedAreaUnitesGridsUnlessADefinedAreaPolygonIsGiven) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("A", 3, 3, 100, KV_Point<double>(0, 0), Values(3, 3)));
    // A spans x from 0 to 200 and B from 200 to 400, so they share the edge x = 200. The probes at
    // 199 and 201 lie on either side of it, and the area of 400 * 200 rules out counting an
    // overlap twice.
    tree.AddBeforeENDFSection(Grid("B", 3, 3, 100, KV_Point<double>(200, 0), Values(3, 3)));
    tree.AddBeforeENDFSection(Subgrid("S", "A", 2, 2));
    const KVCG_Polygon area = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree);
    // One polygon over both grids (and nothing of the subgrid beyond its parent).
    for (const KV_Point<double> p : {KV_Point<double>(100, 100), KV_Point<double>(199, 1),
                                     KV_Point<double>(201, 199), KV_Point<double>(399, 100)})
        EXPECT_TRUE(area.Contains(p)) << p.x << "," << p.y;
    for (const KV_Point<double> p :
         {KV_Point<double>(-1, 100), KV_Point<double>(401, 100), KV_Point<double>(200, 201)})
        EXPECT_FALSE(area.Contains(p)) << p.x << "," << p.y;
    EXPECT_NEAR(std::fabs(area.ComputeArea()), 400.0 * 200.0, 1.0);
    const KVCG_Polygon given(KV_Rectangle<double>(5000, 5000, 10, 10));
    SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(tree, given);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree), given);
    // A second call has to replace the DAPY of the first, so the count below must be 1 and not 2.
    SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(tree, KVCG_Polygon(KV_Rectangle<double>(0, 0, 1, 1)));
    int32_t dapys = 0;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        dapys += dynamic_cast<const SRBGF_Section_DAPY *>(it.Value()) != nullptr;
    EXPECT_EQ(dapys, 1);
}

TEST(SRBGF_GridAnalyses, ExtremesAndCountsSeeOnlyValidPoints) {
    SRBGF_SectionTree tree = SmallGridTree();
    // Both limits are included: of the values 0 to 5, only 0 and 5 drop out, which leaves 4 points
    // from 1 to 4.
    tree.AddAfterTITLSection(new SRBGF_Section_GTSH(1, 4));
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct e = SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    EXPECT_EQ(e.Minimum, 1);
    EXPECT_EQ(e.Maximum, 4);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 4);
    SRBGF_SectionTreeUtil_GridThresholds_Set(tree, 10, 20);
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct none =
        SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    // Without a valid point the extremes come back reversed, the largest float as the minimum and
    // its negative as the maximum, so a Minimum above the Maximum means that nothing was found.
    EXPECT_EQ(none.Minimum, 3.4028234663852886e38);
    EXPECT_EQ(none.Maximum, -3.4028234663852886e38);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 0);
}

// A tree of GRIDs alone has its extremes read from the nodes directly: they agree with the point
// walk's over the same tree with an empty point list beside (limits taking effect from their place
// on, a first GRID before them under a float's range, nodes that are no number or beyond a float).
TEST(SRBGF_GridAnalyses, ExtremesOfGridsAloneAgreeWithThePointWalk) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto grid = [](const char *name, std::vector<double> v) {
        KV_Array2D<double> values(2, 3);
        for (int32_t k = 0; k < 6; ++k)
            values(k / 3, k % 3) = v[size_t(k)];
        return new SRBGF_Section_GRID(name, 2, 3, 10, 10, SRBGF_Section_GRID::Unit_Meters, {0, 0}, 0, values);
    };
    const struct {
        const char *Name;
        bool LimitsFirst;
        // Traced by hand, the rows give extremes of 1 to 9, -50 to 90 and 2 to 9. In the second,
        // -50 and 90 count because their grid precedes the limits; in the third, 1e39 and -1e39
        // exceed a float's range and drop out.
        std::vector<double> First, Second;
    } cases[] = {
        {"limits before both", true, {5, 7, nan, 2, 9, 4}, {1, 8, 3, 30, -5, 6}},
        {"limits between", false, {-50, 7, nan, 2, 90, 4}, {1, 8, 3, 30, -5, 6}},
        {"beyond a float", false, {1e39, 7, -1e39, 2, 9, 4}, {nan, nan, nan, nan, nan, nan}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree;
        if (c.LimitsFirst)
            tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 10));
        tree.AddBeforeENDFSection(grid("A", c.First));
        if (!c.LimitsFirst)
            tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 10));
        tree.AddBeforeENDFSection(grid("B", c.Second));
        // The DPAL goes into a copy, so the first tree keeps nothing but its GRIDs and GTSH and is
        // read directly. With no points of its own, the DPAL cannot move the extremes of the
        // walked tree.
        SRBGF_SectionTree walked = tree;
        walked.AddBeforeENDFSection(
            new SRBGF_Section_DPAL(0, KV_Array<KV_Point<double>>(), KV_Array<double>()));
        const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct direct =
            SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
        const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct walk =
            SRBGF_SectionTreeUtil_FindExtremeGridPoints(walked);
        EXPECT_EQ(direct.Minimum, walk.Minimum);
        EXPECT_EQ(direct.Maximum, walk.Maximum);
    }
}

// Whether a tree holds a valid point answers as the count does, for windows of valid values that
// keep every point, some, the highest alone, or none.
TEST(SRBGF_GridAnalyses, HavingPointsAgreesWithTheCount) {
    SRBGF_SectionTree tree = SmallGridTree();
    tree.AddAfterTITLSection(new SRBGF_Section_GTSH(-100, 100));
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct all =
        SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    // The small grid holds 0 to 5, so the windows let through 6, 4, 1 and 0 points. The third has
    // equal limits and works only because both are included.
    const struct {
        double Low, High;
    } windows[] = {{-100, 100}, {1, 4}, {all.Maximum, all.Maximum}, {all.Maximum + 1, all.Maximum + 2}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.Low);
        SRBGF_SectionTreeUtil_GridThresholds_Set(tree, w.Low, w.High);
        EXPECT_EQ(SRBGF_SectionTreeUtil_HasGridPoints(tree),
                  SRBGF_SectionTreeUtil_GetNumGridPoints(tree) > 0);
    }
    EXPECT_FALSE(SRBGF_SectionTreeUtil_HasGridPoints(SRBGF_SectionTree()));
}

TEST(SRBGF_GridAnalyses, ConeContourEnclosesTheCircleInsideTheDefinedArea) {
    const SRBGF_SectionTree tree = ConeTree();
    const KVCG_Polygon contour =
        sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 80));
    // Level 80 is 20 below the peak, which a fall of 1 per 10 m reaches at 200 m. The contour is a
    // polygon drawn through cells of 10 m, so its area may differ from the circle's by 1%.
    const double expected = Pi * 200 * 200;
    EXPECT_NEAR(std::fabs(contour.ComputeArea()), expected, 0.01 * expected);
    const KVCG_Polygon area =
        KVGIS_Transform(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree),
                        SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                        SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
    for (KVCG_PolygonIterator it = contour.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            EXPECT_TRUE(area.Contains(it.GetPoint()));
    // A contour wider than the grid is cut to it.
    const KVCG_Polygon wide = sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 0));
    // The lowest nodes are the corners at about 29.3, so the whole grid lies above level 0 and the
    // contour is its outline of 1000 m by 1000 m. The 1 allows for rounding.
    EXPECT_LE(std::fabs(wide.ComputeArea()), 1000.0 * 1000.0 + 1);
    EXPECT_GT(std::fabs(wide.ComputeArea()), 0.9 * 1000.0 * 1000.0);
}

TEST(SRBGF_GridAnalyses, ContoursAreCachedPerExactLevelUntilTheTreeChanges) {
    SRBGF_SectionTree tree = ConeTree();
    const KVCG_Polygon first =
        sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 60));
    // Changed behind the checksum's back: a cached contour does not see it.
    FirstGrid(tree)->Values(50, 50) = 1000;
    EXPECT_EQ(sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 60)), first);
    // A level a millionth away is a level of its own. If levels were rounded to find a cached
    // contour, this call would hand back the first one.
    EXPECT_NE(sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 60.000001)), first);
    tree.AddBeforeENDFSection(new SRBGF_Section_DESL("edited"));
    // The peak goes back to 100 so that the raise below lifts an even cone. Level 60 then lies
    // (110 - 60) * 10 = 500 m out where it was 400 m, so its contour must differ from the first.
    FirstGrid(tree)->Values(50, 50) = 100;
    FirstGrid(tree)->InvalidateChecksum();
    for (int32_t i = 0; i < 101; ++i)
        for (int32_t j = 0; j < 101; ++j)
            FirstGrid(tree)->Values(i, j) += 10;
    EXPECT_NE(sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, 60)), first);
}

// Many levels at once give each level's contour of the one-level call on a tree of its own, cached
// or not, repeated or not: through the regular grid's one pass, and through the triangulation that a
// threshold cutting off the cone's corners makes.
TEST(SRBGF_GridAnalyses, ManyLevelsAtOnceMatchOneLevelAtATime) {
    for (const bool thresholded : {false, true}) {
        SCOPED_TRACE(thresholded ? "triangulated" : "regular grid");
        // Every call builds a fresh tree, so the contours made one level at a time cannot come
        // from what the call for many levels has cached.
        auto makeTree = [thresholded] {
            SRBGF_SectionTree tree = ConeTree();
            // The lower limit of 35 shuts out the nodes more than 650 m from the centre, which are
            // found only towards the corners. The grid is then no longer whole, which leads to the
            // triangulation.
            if (thresholded)
                SRBGF_SectionTreeUtil_GridThresholds_Set(tree, 35, 200);
            return tree;
        };
        const SRBGF_SectionTree many = makeTree();
        // The levels are out of order, with 60 given twice and 75 cached beforehand by the call
        // below. 99.5 is a ring just 5 m out, within the cells around the peak; 0 lies below every
        // node and 200 above them all.
        const std::vector<SRBGF_Float> levels = {95, 40, 60, 60, 99.5, 75, 0, 200};
        const KVCG_Polygon cached =
            sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(many, 75));
        const std::vector<KVCG_Polygon> contours =
            sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContours(many, levels));
        ASSERT_EQ(contours.size(), levels.size());
        EXPECT_TRUE(contours[5] == cached);
        const SRBGF_SectionTree one = makeTree();
        for (size_t k = 0; k < levels.size(); ++k) {
            const KVCG_Polygon expected =
                sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(one, levels[k]));
            EXPECT_TRUE(contours[k] == expected) << "level " << levels[k];
            // The peak is exactly 100, so among these levels 200 alone has nothing to enclose.
            EXPECT_EQ(contours[k].IsEmpty(), levels[k] >= 100) << "level " << levels[k];
        }
        EXPECT_TRUE(sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContours(many, {})).empty());
    }
}
} // namespace
