// Where a grid file's scalar field, defined area and area of interest put the grid's nodes, over a
// table of grids in every coordinate system a file can name: a local X-Y system, turned, UTM zones
// north and south on and off their central meridians, and longitudes and latitudes. The regular
// field of a lone grid is held to the triangulation of the walk's points (the general field it
// stands for) and both to where the file puts the nodes.
#include "SRBGFTestSupport.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include "KVCG_RegularGridScalarField.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace srbgf_test;

namespace {
constexpr int32_t N = 101;
constexpr double Step = 200;
constexpr double Pi = 3.14159265358979323846;

// A cone about node (50, 50), falling one unit per grid step in the grid's own plane.
double Cone(double i, double j) {
    return 100 - std::hypot(i - 50, j - 50);
}

struct GridCase {
    const char *Name;
    // The file's coordinate-system section (null: longitudes and latitudes).
    std::function<SRBGF_Section *()> System;
    // The grid's origin in the file's system, and its rotation.
    KV_Point<double> Origin;
    double Rotation;
    // Whether one straight lattice in the standard system holds the nodes, so that the field is
    // laid out there rather than in the grid's plane.
    bool StraightInStandardSystem;
};

// Peaks at node (50, 50): the origin is 10 km south-west of the peak.
KV_Point<double> OriginBelow(double east, double north) {
    return KV_Point<double>(east - 50 * Step, north - 50 * Step);
}

SRBGF_Section *Utm18North() {
    return new SRBGF_Section_UTMC(18, 500000, 0);
}
SRBGF_Section *Utm56South() {
    return new SRBGF_Section_UTMC(56, 500000, 10000000);
}

// At 45 N a degree of longitude is about 78.9 km, at 34 S about 92.4 km.
const GridCase Cases[] = {
    {"X-Y", [] { return MetricCART(); }, KV_Point<double>(-7000, -13000), 0, true},
    {"X-Y turned, grid turned",
     [] { return new SRBGF_Section_CART(-75.0, 40.0, 1000, 500, SRBGF_Section_CART::Unit_Meters, 30); },
     KV_Point<double>(-4000, 2500), 20, true},
    {"X-Y in feet turned back",
     [] { return new SRBGF_Section_CART(10.0, 60.0, 0, 0, SRBGF_Section_CART::Unit_Feet, -15); },
     KV_Point<double>(20000, -40000), 0, true},
    {"UTM 45 N on the meridian", Utm18North, OriginBelow(500000, 4983000), 0, false},
    {"UTM 45 N 1 degree east", Utm18North, OriginBelow(578900, 4983000), 0, false},
    {"UTM 45 N 3 degrees west", Utm18North, OriginBelow(263300, 4983000), 0, false},
    {"UTM 45 N 150 km east", Utm18North, OriginBelow(650000, 4983000), 0, false},
    {"UTM 45 N 170 km west", Utm18North, OriginBelow(330000, 4983000), 0, false},
    {"UTM 45 N 170 km west, grid turned", Utm18North, OriginBelow(330000, 4983000), 35, false},
    {"UTM 34 S on the meridian", Utm56South, OriginBelow(500000, 6237000), 0, false},
    {"UTM 34 S 1 degree west", Utm56South, OriginBelow(407600, 6237000), 0, false},
    {"UTM 34 S 3 degrees east", Utm56South, OriginBelow(777200, 6237000), 0, false},
    {"UTM 34 S 170 km west", Utm56South, OriginBelow(330000, 6237000), 0, false},
    {"longitude and latitude", [] { return static_cast<SRBGF_Section *>(nullptr); },
     KV_Point<double>(-75.3, 44.9), 0, false},
};

SRBGF_SectionTree GridTree(const GridCase &c) {
    KV_Array2D<double> v(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            v(i, j) = Cone(i, j);
    SRBGF_SectionTree tree;
    if (SRBGF_Section *system = c.System())
        tree.AddBeforeENDFSection(system);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", N, N, Step, Step, SRBGF_Section_GRID::Unit_Meters,
                                                     c.Origin, c.Rotation, v));
    return tree;
}

// The systems of a case's tree and the exact ways between them and the grid's indices, and where the
// file puts a node in its own coordinates: in a UTM file the origin plus the steps along the zone's
// easting and northing turned by the grid's rotation; in a local X-Y file, or one of longitudes and
// latitudes, on a plane laid on the earth at the grid's origin, turned from east by the rotation (as
// the models write their grids), which is the walk's placing.
struct Frames {
    explicit Frames(const SRBGF_SectionTree &tree)
        : Grid(*SRBGF_SectionTreeUtil_FindSection_GRID(tree)),
          InZone(SRBGF_SectionTreeUtil_FindSection_UTMC(tree) &&
                 !SRBGF_SectionTreeUtil_FindSection_CART(tree)),
          Tree(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree)),
          Standard(SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree)),
          Indices(SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
              *SRBGF_SectionTreeUtil_FindSection_GRID(tree), Tree, SRBGF_SectionTreeUtil_GetDatum(tree))),
          IndicesToStandard(KVGIS_GetTransformation(Indices, Standard)),
          StandardToIndices(KVGIS_GetTransformation(Standard, Indices)),
          IndicesToTree(KVGIS_GetTransformation(Indices, Tree)),
          TreeToStandard(KVGIS_GetTransformation(Tree, Standard)) {}
    // Where the file puts the node (i, j), in its own coordinates.
    KV_Point<double> InFile(const KV_Point<double> &node) const {
        if (!InZone)
            return IndicesToTree.Transform(node);
        const double a = Grid.Rotation * Pi / 180, c = std::cos(a), s = std::sin(a);
        const double x = node.x * Grid.DI, y = node.y * Grid.DJ;
        return KV_Point<double>(Grid.Origin.x + c * x - s * y, Grid.Origin.y + s * x + c * y);
    }
    // The indices of a place in the standard system, by the file's own placing.
    KV_Point<double> FileIndices(const KV_Point<double> &standard) const {
        if (!InZone)
            return StandardToIndices.Transform(standard);
        const KV_Point<double> t = KVGIS_GetTransformation(Standard, Tree).Transform(standard);
        const double a = Grid.Rotation * Pi / 180, c = std::cos(a), s = std::sin(a);
        const double dx = t.x - Grid.Origin.x, dy = t.y - Grid.Origin.y;
        return KV_Point<double>((c * dx + s * dy) / Grid.DI, (-s * dx + c * dy) / Grid.DJ);
    }
    const SRBGF_Section_GRID &Grid;
    bool InZone;
    KVGIS_CoordinateSystem Tree, Standard, Indices;
    KVGIS_CoordinateSystemTransformation IndicesToStandard, StandardToIndices, IndicesToTree, TreeToStandard;
};

// The nodes of the grid's border, (i, j) as doubles.
std::vector<KV_Point<double>> BorderNodes() {
    std::vector<KV_Point<double>> nodes;
    for (int32_t k = 0; k < N - 1; ++k) {
        nodes.emplace_back(k, 0);
        nodes.emplace_back(N - 1, k);
        nodes.emplace_back(N - 1 - k, N - 1);
        nodes.emplace_back(0, N - 1 - k);
    }
    return nodes;
}

std::vector<KV_Point<double>> Vertices(const KVCG_Polygon &polygon) {
    std::vector<KV_Point<double>> v;
    for (KVCG_PolygonIterator it = polygon.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            v.push_back(it.GetPoint());
    return v;
}

// The farthest any vertex of one polygon lies from the other's edges, both ways.
double RingsApart(const KVCG_Polygon &a, const KVCG_Polygon &b) {
    double worst = 0;
    for (const KV_Point<double> &p : Vertices(a))
        worst = std::max(worst, b.CalculateDistanceTo(p));
    for (const KV_Point<double> &p : Vertices(b))
        worst = std::max(worst, a.CalculateDistanceTo(p));
    return worst;
}

// Every node of the border and of a cross through the peak answers its own value at the place the
// walk gives it, in the regular field and in the triangulation alike; and a node given in the file's
// own coordinates, taken into the standard system as a point value's place is, is inside the field
// (the edge nodes included) with its value (to the millimetre or so by which a place's way into a UTM
// zone and back misses where it started).
TEST(SRBGF_GridPlacement, EveryNodeAnswersItsValueWhereTheFilePutsIt) {
    for (const GridCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        const SRBGF_SectionTree tree = GridTree(c);
        const Frames f(tree);
        const SRBGF_GridScalarFieldHandle regular = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        const SRBGF_GridScalarFieldHandle general =
            SRBGF_SectionTreeUtil_ComputeTriangulatedGridScalarField(tree);
        EXPECT_TRUE(SRBGF_IsRegularGridScalarField(*regular));
        EXPECT_EQ(dynamic_cast<const KVCG_RegularGridScalarField *>(regular.Get()) != nullptr,
                  c.StraightInStandardSystem);
        EXPECT_FALSE(SRBGF_IsRegularGridScalarField(*general));
        ASSERT_EQ(general->GetNumPoints(), N * N);
        std::vector<KV_Point<double>> nodes = BorderNodes();
        for (int32_t k = 0; k < N; ++k) {
            nodes.emplace_back(50, k);
            nodes.emplace_back(k, 50);
        }
        int32_t misplaced = 0;
        for (const KV_Point<double> &node : nodes) {
            const double value = Cone(node.x, node.y);
            const KV_Point<double> place = f.IndicesToStandard.Transform(node);
            const KV_Point<double> given = f.TreeToStandard.Transform(f.InFile(node));
            const bool ok = regular->FieldDefinedAt(place) && general->FieldDefinedAt(place) &&
                            regular->FieldDefinedAt(given) &&
                            std::abs(regular->ComputeFieldValue(place) - value) < 1e-4 &&
                            std::abs(general->ComputeFieldValue(place) - value) < 1e-6 &&
                            std::abs(regular->ComputeFieldValue(given) - value) < 1e-4;
            if (!ok && ++misplaced <= 3)
                ADD_FAILURE() << "node (" << node.x << ", " << node.y << "): regular "
                              << regular->ComputeFieldValue(place) << ", general "
                              << general->ComputeFieldValue(place) << ", given "
                              << regular->ComputeFieldValue(given) << ", expected " << value;
        }
        EXPECT_EQ(misplaced, 0);
        // The nearest node of a place beside a node is that node, where the walk puts it.
        const KV_Point<double> beside = f.IndicesToStandard.Transform(KV_Point<double>(30.3, 71.8));
        const auto closest = regular->ComputeClosestPoint(beside);
        EXPECT_EQ(closest.Z, Cone(30, 72));
        EXPECT_LT(KV_Distance(closest.Location, f.IndicesToStandard.Transform(KV_Point<double>(30, 72))),
                  1e-6);
        // Beside the grid there is no value.
        EXPECT_FALSE(regular->FieldDefinedAt(f.IndicesToStandard.Transform(KV_Point<double>(-0.5, 50))));
        EXPECT_FALSE(regular->FieldDefinedAt(f.IndicesToStandard.Transform(KV_Point<double>(50, N - 0.5))));
    }
}

// The clipped contours of the file are rings about the peak at their radius in the grid's own plane
// to a tenth of a step, and the regular field's unclipped rings lie on the triangulation's.
TEST(SRBGF_GridPlacement, ContourRingsLieWhereTheFilePutsThem) {
    for (const GridCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        const SRBGF_SectionTree tree = GridTree(c);
        const Frames f(tree);
        const SRBGF_GridScalarFieldHandle general =
            SRBGF_SectionTreeUtil_ComputeTriangulatedGridScalarField(tree);
        const SRBGF_GridScalarFieldHandle regular = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        for (const double radius : {4.0, 15.0, 45.0}) {
            SCOPED_TRACE(radius);
            const double level = 100 - radius;
            const KVCG_Polygon ring = sondrel_test::ExpectSimpleRings(
                SRBGF_SectionTreeUtil_ComputeContour(tree, SRBGF_Float(level)));
            const std::vector<KV_Point<double>> vertices = Vertices(ring);
            ASSERT_GT(vertices.size(), 8u);
            double worst = 0;
            for (const KV_Point<double> &p : vertices) {
                const KV_Point<double> q = f.FileIndices(p);
                worst = std::max(worst, std::abs(std::hypot(q.x - 50, q.y - 50) - radius));
            }
            EXPECT_LT(worst, 0.1);
            EXPECT_LT(RingsApart(regular->ComputeNonclippedContour(level),
                                 general->ComputeNonclippedContour(level)),
                      0.05 * Step);
        }
    }
}

// The union of the grid's areas and its area of interest in longitude and latitude hold every node
// of the border and reach no farther than the border, wherever the border bends in their system.
TEST(SRBGF_GridPlacement, DefinedAreaAndAreaOfInterestFollowTheBorder) {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    for (const GridCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        const SRBGF_SectionTree tree = GridTree(c);
        const Frames f(tree);
        const KVCG_Polygon area = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree);
        const KVGIS_BBox box = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, longLat);
        const KVGIS_CoordinateSystemTransformation toLongLat = KVGIS_GetTransformation(f.Indices, longLat);
        // A thousandth of a step, in the file's units and in degrees.
        const double treeTolerance = 1e-3 * KV_Distance(f.IndicesToTree.Transform(KV_Point<double>(0, 0)),
                                                        f.IndicesToTree.Transform(KV_Point<double>(1, 0)));
        const double degreeTolerance = 1e-3 * Step / 111000;
        KV_Point<double> low(1e300, 1e300), high(-1e300, -1e300);
        int32_t outside = 0;
        for (const KV_Point<double> &node : BorderNodes()) {
            const KV_Point<double> t = f.InFile(node);
            if (!(area.Contains(t) || area.CalculateDistanceTo(t) <= treeTolerance))
                ++outside;
            const KV_Point<double> g = toLongLat.Transform(node);
            low = KV_Point<double>(std::min(low.x, g.x), std::min(low.y, g.y));
            high = KV_Point<double>(std::max(high.x, g.x), std::max(high.y, g.y));
        }
        EXPECT_EQ(outside, 0);
        for (const KV_Point<double> &p : Vertices(area)) {
            const KV_Point<double> q = KVGIS_GetTransformation(f.Tree, f.Indices).Transform(p);
            const double fromBorder =
                std::min({std::abs(q.x), std::abs(q.y), std::abs(q.x - (N - 1)), std::abs(q.y - (N - 1))});
            EXPECT_LT(fromBorder, 1e-3) << q.x << ", " << q.y;
        }
        EXPECT_NEAR(box.x, low.x, degreeTolerance);
        EXPECT_NEAR(box.y, low.y, degreeTolerance);
        EXPECT_NEAR(box.x + box.width, high.x, degreeTolerance);
        EXPECT_NEAR(box.y + box.height, high.y, degreeTolerance);
    }
}
// A subgrid of a UTM file's grid lies in the zone's plane as its parent does: its point (i, j) at the
// parent's indices (I - 1 + i / 2, J - 1 + j / 2), whatever the parent's rotation.
TEST(SRBGF_GridPlacement, ASubgridOfAUtmGridLiesOnItsParentsLattice) {
    for (const double rotation : {0.0, 25.0}) {
        SCOPED_TRACE(rotation);
        const KV_Point<double> origin(330000, 4983000);
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(Utm18North());
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", 4, 4, 200, 100, SRBGF_Section_GRID::Unit_Meters,
                                                         origin, rotation, Values(4, 4)));
        tree.AddBeforeENDFSection(Subgrid("S", "G", 2, 3));
        WalkRecorder walk;
        walk.Walk(tree);
        ASSERT_EQ(walk.Grids.size(), 2u);
        const KVGIS_CoordinateSystem treeSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
        const KVGIS_CoordinateSystemTransformation fromSubgrid =
            KVGIS_GetTransformation(walk.Grids[1].CoordinateSystem, treeSystem);
        const double a = rotation * Pi / 180;
        int32_t points = 0;
        for (const VisitedPoint &p : walk.Points) {
            if (p.Grid != 1)
                continue;
            ++points;
            const double i = 1 + p.Location.x / 2, j = 2 + p.Location.y / 2;
            const KV_Point<double> expected(origin.x + std::cos(a) * i * 200 - std::sin(a) * j * 100,
                                            origin.y + std::sin(a) * i * 200 + std::cos(a) * j * 100);
            EXPECT_LT(KV_Distance(fromSubgrid.Transform(p.Location), expected), 1e-6)
                << p.Location.x << ", " << p.Location.y;
        }
        EXPECT_EQ(points, 5);
    }
}

// Whether a lone grid's field is regular, told from its values alone, agrees with the field that is
// made and with the rule node by node (every node a void or a number within the limits, and some
// node a number), wherever in the grid the telling node stands; a grid of one row or one column,
// and a tree of more than the one GRID, has no regular field.
TEST(SRBGF_GridScalarField, WhetherTheFieldIsRegularIsToldFromTheValues) {
    constexpr int32_t NI = 3, NJ = 5;
    constexpr double Inf = std::numeric_limits<double>::infinity(),
                     NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *Name;
        bool Limits;       // a GTSH of 0 to 100
        double Background; // every other node
        double Node;       // the telling node
    } const cases[] = {
        {"a number below the limits", true, 50, -5},
        {"a number above the limits", true, 50, 101},
        {"a void", true, 50, NaN},
        {"the one number among voids", true, NaN, 50},
        {"the one number among voids, outside the limits", true, NaN, -5},
        {"infinity without limits", false, 50, Inf},
        {"infinity beyond the limits", true, 50, Inf},
        {"a number on the lower limit", true, 50, 0},
    };
    for (const Case &c : cases)
        for (const auto &[row, column] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{NI - 1, NJ - 1}}) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(testing::Message() << "node " << row << ", " << column);
            KV_Array2D<double> values(NI, NJ);
            for (int32_t i = 0; i < NI; ++i)
                for (int32_t j = 0; j < NJ; ++j)
                    values(i, j) = c.Background;
            values(row, column) = c.Node;
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(MetricCART());
            if (c.Limits)
                tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 100));
            tree.AddBeforeENDFSection(Grid("G", NI, NJ, 100, KV_Point<double>(0, 0), values));
            bool allTaken = true, anyNumber = false;
            for (int32_t i = 0; i < NI; ++i)
                for (int32_t j = 0; j < NJ; ++j) {
                    const double v = values(i, j);
                    const bool number = !std::isnan(v);
                    anyNumber = anyNumber || number;
                    allTaken = allTaken && (!number || !c.Limits || (v >= 0 && v <= 100));
                }
            const bool regular = SRBGF_SectionTreeUtil_HasRegularGridScalarField(tree);
            EXPECT_EQ(regular, allTaken && anyNumber);
            EXPECT_EQ(regular,
                      SRBGF_IsRegularGridScalarField(*SRBGF_SectionTreeUtil_GetGridScalarField(tree)));
        }
    for (const auto &[ni, nj] : {std::pair{1, 5}, std::pair{5, 1}}) {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(MetricCART());
        tree.AddBeforeENDFSection(Grid("G", ni, nj, 100, KV_Point<double>(0, 0), Values(ni, nj)));
        EXPECT_FALSE(SRBGF_SectionTreeUtil_HasRegularGridScalarField(tree));
    }
    SRBGF_SectionTree tree = SmallGridTree();
    EXPECT_TRUE(SRBGF_SectionTreeUtil_HasRegularGridScalarField(tree));
    tree.AddBeforeENDFSection(new SRBGF_Section_DPAL(0, KV_Array<KV_Point<double>>(), KV_Array<double>()));
    EXPECT_FALSE(SRBGF_SectionTreeUtil_HasRegularGridScalarField(tree));
}

} // namespace
