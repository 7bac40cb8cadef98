#include "KVCG_RegularGridScalarField.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KVCG_HeapBytes.h"
#include "KVCG_TestShapes.h"
#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include "SondrelRingCheck.h"
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Ring = std::vector<KV_Point<double>>;

// A grid whose index space is its user space.
KVCG_RegularGridScalarField Grid(int32_t ni, int32_t nj,
                                 const std::function<double(int32_t, int32_t)> &value) {
    KVCG_RegularGridScalarField field(ni, nj, 1, 1, KV_Point<double>(0, 0), 0);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            field.SetPoint(i, j, value(i, j));
    return field;
}

std::vector<Ring> RingsOf(const KVCG_Polygon &p) {
    std::vector<Ring> rings;
    KVCG_LineIterator it(p);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        rings.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            rings.back().push_back(it.GetPoint());
    }
    return rings;
}

void ExpectRing(const Ring &actual, const Ring &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, 1e-12) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 1e-12) << "point " << k;
    }
}

// Signed area of a stored closed ring: positive when counter-clockwise.
double SignedArea(const Ring &r) {
    double sum = 0;
    for (size_t k = 0; k + 1 < r.size(); ++k)
        sum += r[k].x * r[k + 1].y - r[k + 1].x * r[k].y;
    return sum / 2;
}

class SquareManipulator : public KVCG_DiscretePointScalarField::ZValueManipulator {
public:
    KVCG_Scalar Apply(KVCG_DiscretePointScalarField::PointType point) override {
        return point.Z * point.Z + point.Location.x;
    }
};

} // namespace

TEST(KVCG_RegularGridScalarField, EdgeCaseGridsGiveTheExpectedRings) {
    struct Case {
        const char *name;
        int32_t ni, nj;
        std::function<double(int32_t, int32_t)> value;
        double level;
        std::vector<Ring> rings;
    };
    const Case cases[] = {
        {"single peak",
         5,
         5,
         [](int32_t i, int32_t j) { return i == 2 && j == 2 ? 1.0 : 0.0; },
         0.5,
         {{{1.5, 2}, {2, 1.5}, {2.5, 2}, {2, 2.5}, {1.5, 2}}}},
        {"saddle, high on the diagonal",
         2,
         2,
         [](int32_t i, int32_t j) { return i == j ? 1.0 : 0.0; },
         0.5,
         {{{-0.9, 0}, {0, -0.9}, {0.5, 0}, {1, 0.5}, {1.9, 1}, {1, 1.9}, {0.5, 1}, {0, 0.5}, {-0.9, 0}}}},
        {"saddle, high on the other diagonal",
         2,
         2,
         [](int32_t i, int32_t j) { return i != j ? 1.0 : 0.0; },
         0.5,
         {{{-0.9, 1}, {0, 0.5}, {0.5, 0}, {1, -0.9}, {1.9, 0}, {1, 0.5}, {0.5, 1}, {0, 1.9}, {-0.9, 1}}}},
        {"everything equal to the level", 3, 4, [](int32_t, int32_t) { return 2.0; }, 2.0, {}},
        {"everything above",
         2,
         2,
         [](int32_t, int32_t) { return 3.0; },
         2.0,
         {{{-0.9, 0}, {0, -0.9}, {1, -0.9}, {1.9, 0}, {1.9, 1}, {1, 1.9}, {0, 1.9}, {-0.9, 1}, {-0.9, 0}}}},
        {"level not a number", 2, 2, [](int32_t, int32_t) { return 3.0; }, std::nan(""), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Ring> rings = RingsOf(
            sondrel_test::ExpectSimpleRings(Grid(c.ni, c.nj, c.value).ComputeNonclippedContour(c.level)));
        ASSERT_EQ(rings.size(), c.rings.size());
        for (size_t k = 0; k < rings.size(); ++k)
            ExpectRing(rings[k], c.rings[k]);
    }
}

// A ring that passes twice through a node holding the level exactly stays simple: the node (3, 3)
// lies at the mouth of a C of high nodes, its neighbours above and below it high, those left and
// right low, so the ring round the C comes by the node on both of its sides.
TEST(KVCG_RegularGridScalarField, ARingPassingTwiceThroughANodeOnTheLevelIsSimple) {
    const auto value = [](int32_t i, int32_t j) {
        if (i == 3 && j == 3)
            return 5.0;
        const bool c =
            (i == 3 && (j == 4 || j == 2)) || (i == 2 && (j == 4 || j == 2)) || (i == 1 && j >= 2 && j <= 4);
        return c ? 10.0 : 0.0;
    };
    for (const double level : {5.0, 0.0, 10.0}) {
        SCOPED_TRACE(level);
        const KVCG_RegularGridScalarField field = Grid(7, 7, value);
        const KVCG_Polygon contour = field.ComputeNonclippedContour(level);
        EXPECT_EQ(sondrel_test::FirstInvalidRing(contour), "");
        EXPECT_EQ(sondrel_test::FirstInvalidRing(field.ComputeContour(level)), "");
        // Every crossing lies off the node, on the side of its own neighbour.
        for (const Ring &ring : RingsOf(contour))
            for (const KV_Point<double> &p : ring)
                EXPECT_FALSE(p.x == 3 && p.y == 3);
    }
}

// A crossing lies where the values put it however close to a node, unless the node holds the level:
// about a peak of 1 at (2, 2) among nodes of 0, the ring at a level L crosses the sides to the peak
// at L from each low node, and only a level of 0 or 1 (on the nodes) keeps its crossings a
// thousandth of a cell off them.
TEST(KVCG_RegularGridScalarField, OnlyACrossingBesideANodeOnTheLevelKeepsOffTheNode) {
    const KVCG_RegularGridScalarField field =
        Grid(5, 5, [](int32_t i, int32_t j) { return i == 2 && j == 2 ? 1.0 : 0.0; });
    struct Case {
        double Level, FromLowNode;
    };
    for (const Case &c :
         {Case{1e-4, 1e-4}, Case{1 - 1e-4, 1 - 1e-4}, Case{0.5, 0.5}, Case{1e-9, 1e-9}, Case{0, 1e-3}}) {
        SCOPED_TRACE(c.Level);
        const std::vector<Ring> rings = RingsOf(field.ComputeNonclippedContour(c.Level));
        ASSERT_EQ(rings.size(), 1u);
        const double d = c.FromLowNode;
        for (const KV_Point<double> &expected : {KV_Point<double>(1 + d, 2), KV_Point<double>(3 - d, 2),
                                                 KV_Point<double>(2, 1 + d), KV_Point<double>(2, 3 - d)})
            EXPECT_TRUE(std::any_of(rings[0].begin(), rings[0].end(),
                                    [&](const KV_Point<double> &p) {
                                        return std::fabs(p.x - expected.x) < 1e-12 &&
                                               std::fabs(p.y - expected.y) < 1e-12;
                                    }))
                << expected.x << ", " << expected.y;
    }
}

TEST(KVCG_RegularGridScalarField, PitGivesTwoCounterClockwiseRings) {
    const KVCG_RegularGridScalarField field =
        Grid(5, 5, [](int32_t i, int32_t j) { return i == 2 && j == 2 ? 0.0 : 1.0; });
    const KVCG_Polygon contour = sondrel_test::ExpectSimpleRings(field.ComputeNonclippedContour(0.5));
    const std::vector<Ring> rings = RingsOf(contour);
    ASSERT_EQ(rings.size(), 2u);
    for (const Ring &r : rings)
        EXPECT_GT(SignedArea(r), 0);
    // The outer ring passes 0.9 cell outside the grid; the five-point ring reads as a hole.
    const Ring *inner = rings[0].size() == 5 ? &rings[0] : &rings[1];
    ExpectRing(*inner, {{1.5, 2}, {2, 1.5}, {2.5, 2}, {2, 2.5}, {1.5, 2}});
    EXPECT_FALSE(contour.Contains(KVCG_Point(2, 2)));
    EXPECT_TRUE(contour.Contains(KVCG_Point(0.5, 3.5)));

    const KVCG_Polygon clipped = sondrel_test::ExpectSimpleRings(field.ComputeContour(0.5));
    EXPECT_NEAR(clipped.ComputeArea(), 16 - 0.5, 1e-5);
    EXPECT_TRUE(clipped.ContainsInfo(nullptr));
    EXPECT_TRUE(clipped.ContainsInfo(&KVCG_ScalarField::ComputeContour_InteriorContourSegmentInfo_DummyVar));
}

TEST(KVCG_RegularGridScalarField, ContourMarking) {
    const KVCG_Info marker = &KVCG_ScalarField::ComputeContour_InteriorContourSegmentInfo_DummyVar;
    // Wholly inside: every edge is marked.
    const KVCG_RegularGridScalarField peak =
        Grid(5, 5, [](int32_t i, int32_t j) { return i == 2 && j == 2 ? 1.0 : 0.0; });
    const KVCG_Polygon inside = sondrel_test::ExpectSimpleRings(peak.ComputeContour(0.5));
    EXPECT_NEAR(inside.ComputeArea(), 0.5, 1e-6);
    EXPECT_TRUE(inside.ContainsInfo(marker));
    EXPECT_FALSE(inside.ContainsInfo(nullptr));

    // Everything above: the defined area itself, all edges on the border.
    const KVCG_RegularGridScalarField high = Grid(3, 4, [](int32_t, int32_t) { return 5.0; });
    const KVCG_Polygon all = sondrel_test::ExpectSimpleRings(high.ComputeContour(1));
    EXPECT_NEAR(all.ComputeArea(), 6, 1e-5);
    EXPECT_FALSE(all.ContainsInfo(marker));
    EXPECT_TRUE(all.ContainsInfo(nullptr));
    EXPECT_TRUE(sondrel_test::ExpectSimpleRings(high.ComputeContour(5)).IsEmpty());

    // A ramp crossing the grid: border edges lie on the border, marked ones on the contour.
    const KVCG_RegularGridScalarField ramp =
        Grid(5, 3, [](int32_t i, int32_t) { return static_cast<double>(i); });
    const KVCG_Polygon half = sondrel_test::ExpectSimpleRings(ramp.ComputeContour(1.5));
    EXPECT_NEAR(half.ComputeArea(), 2.5 * 2, 1e-5);
    EXPECT_TRUE(sondrel_test::ExpectSimpleRings(ramp.ComputeContour(1.5)) ==
                half); // the same points and infos every time
    KVCG_LineIterator it(half);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        KVCG_Point p = it.GetPoint();
        KVCG_Info info = it.GetInfo();
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point q = it.GetPoint();
            if (info == marker) {
                EXPECT_NEAR(p.x, 1.5, 1e-6);
                EXPECT_NEAR(q.x, 1.5, 1e-6);
            } else {
                const KVCG_Point m((p.x + q.x) / 2, (p.y + q.y) / 2);
                EXPECT_TRUE(std::fabs(m.x - 4) < 1e-6 || std::fabs(m.y) < 1e-6 || std::fabs(m.y - 2) < 1e-6);
            }
            p = q;
            info = it.GetInfo();
        }
    }
}

// On a random grid every grid point not on the border must be inside the contour exactly when its
// value is above the level: saddles, nested rings and holes all read right by the even-odd rule.
TEST(KVCG_RegularGridScalarField, RandomGridPointsClassifyByTheirValues) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> value(0, 9);
    for (int trial = 0; trial < 6; ++trial) {
        const int32_t ni = 12 + trial * 3, nj = 9 + trial * 4;
        KVCG_RegularGridScalarField field(ni, nj, 2, 3, KV_Point<double>(-40, 7), trial * 17.0);
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j)
                field.SetPoint(i, j, value(random));
        for (double level : {0.5, 2.5, 4.5, 7.25}) {
            const KVCG_Polygon contour = sondrel_test::ExpectSimpleRings(field.ComputeContour(level));
            for (int32_t i = 1; i < ni - 1; ++i)
                for (int32_t j = 1; j < nj - 1; ++j)
                    EXPECT_EQ(contour.Contains(field.IndicesToUser(i, j)), field.GetPoint(i, j) > level)
                        << "trial " << trial << " level " << level << " at " << i << ", " << j;
        }
    }
}

TEST(KVCG_RegularGridScalarField, ConeContoursEncloseCircles) {
    // A cone of slope 1 around the grid centre on a rotated, shifted grid.
    const int32_t n = 121;
    const double spacing = 0.25, angle = 30;
    const KV_Point<double> origin(1000, -500);
    KVCG_RegularGridScalarField field(n, n, spacing, spacing, origin, angle);
    const KV_Point<double> centre = field.IndicesToUser(60, 60);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            field.SetPoint(i, j, 100 - KV_Distance(field.IndicesToUser(i, j), centre));
    for (double radius : {2.0, 5.5, 9.0, 13.0}) {
        const KVCG_Polygon contour = sondrel_test::ExpectSimpleRings(field.ComputeContour(100 - radius));
        EXPECT_NEAR(contour.ComputeArea(), M_PI * radius * radius, 0.01 * M_PI * radius * radius) << radius;
        EXPECT_TRUE(contour.Contains(centre));
    }
}

TEST(KVCG_RegularGridScalarField, CancelledOperationGivesNoContour) {
    const KVCG_RegularGridScalarField field = Grid(3, 3, [](int32_t, int32_t) { return 1.0; });
    KV_CancelCurrentOperation();
    const KVCG_Polygon contour = sondrel_test::ExpectSimpleRings(field.ComputeContour(0));
    KV_ResetCancelCurrentOperation();
    EXPECT_TRUE(contour.IsEmpty());
    EXPECT_FALSE(sondrel_test::ExpectSimpleRings(field.ComputeContour(0)).IsEmpty());
}

TEST(KVCG_RegularGridScalarField, ValuesAtPoints) {
    const KVCG_RegularGridScalarField field = Grid(3, 4, [](int32_t i, int32_t j) { return i * 10.0 + j; });
    double out = -1;
    field.ComputeFieldValueAtPoint(KV_Point<double>(1.5, 2.25), out);
    EXPECT_DOUBLE_EQ(out, 17.25);
    EXPECT_EQ(field.ComputeFieldValue(KV_Point<double>(1.5, 2.25)), out);
    EXPECT_EQ(field.ComputeFieldValue(KV_Point<double>(2, 3)), 23);
    EXPECT_EQ(field.ComputeFieldValue(KV_Point<double>(7, -5)), 20); // clamped to the border
    EXPECT_EQ(field.ComputeFieldValue(KV_Point<double>(-1, 1.5)), 1.5);

    EXPECT_EQ(field.ComputeClosestPoint(KV_Point<double>(2.5, 0)).Location.x, 2);
    EXPECT_EQ(field.ComputeClosestPoint(KV_Point<double>(1.5, 2.5)).Location, KV_Point<double>(1, 2));
    EXPECT_EQ(field.ComputeClosestPoint(KV_Point<double>(1.5000001, 2.5000001)).Location,
              KV_Point<double>(2, 3));
    EXPECT_EQ(field.ComputeClosestPoint(KV_Point<double>(1.5000001, 2.5000001)).Z, 23);

    EXPECT_TRUE(field.FieldDefinedAt(KV_Point<double>(-0.001, 0)));
    EXPECT_FALSE(field.FieldDefinedAt(KV_Point<double>(-0.0011, 0)));
    EXPECT_TRUE(field.FieldDefinedAt(KV_Point<double>(3 - 0.999, 4 - 0.999)));
    EXPECT_FALSE(field.FieldDefinedAt(KV_Point<double>(3 - 0.998, 0)));

    EXPECT_EQ(field.GetMinimumFieldValue(), 0);
    EXPECT_EQ(field.GetMaximumFieldValue(), 23);
    EXPECT_EQ(field.GetBoundingBox(), KV_Rectangle<double>(0, 0, 2, 3));
    EXPECT_EQ(field.GetDefinedArea().ComputeArea(), 6);
    EXPECT_EQ(field.GetNumPoints(), 12);
}

TEST(KVCG_RegularGridScalarField, RotatedGridGeometry) {
    const KVCG_RegularGridScalarField field(3, 3, 1, 2, KV_Point<double>(10, 20), 90);
    const KV_Point<double> p10 = field.IndicesToUser(1, 0), p01 = field.IndicesToUser(0, 1);
    EXPECT_NEAR(p10.x, 10, 1e-12);
    EXPECT_NEAR(p10.y, 21, 1e-12);
    EXPECT_NEAR(p01.x, 8, 1e-12);
    EXPECT_NEAR(p01.y, 20, 1e-12);
    const KV_Point<double> back = field.UserToIndices(KV_Point<double>(8, 21));
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
}

// Where a contour leaves the grid, its ring goes on along the grid's edge. The clipping meets that
// point once on each of the two curves, each in its own perturbed frame; the ring must come back
// with one point there, never two a hair apart whose edges cross.
TEST(KVCG_RegularGridScalarField, ClippedRingsStaySimpleWhereTheyMeetTheGridsEdge) {
    const struct {
        const char *Name;
        int32_t N;
        std::function<double(int32_t, int32_t)> Value;
        std::vector<double> Levels;
    } cases[] = {
        {"a ramp", 4, [](int32_t i, int32_t j) { return i + 2.0 * j; }, {1.5, 4.5, 7.25}},
        {"a steep ramp", 6, [](int32_t i, int32_t j) { return 0.3 * i + 5.0 * j; }, {2, 11.1, 20.7}},
        {"a bowl", 9, [](int32_t i, int32_t j) { return std::hypot(i - 4.3, j - 3.9); }, {1, 3.3, 4.5, 5.2}},
    };
    for (const auto &c : cases) {
        const KVCG_RegularGridScalarField field = Grid(c.N, c.N, c.Value);
        for (const double level : c.Levels) {
            const KVCG_Polygon contour = field.ComputeContour(level);
            EXPECT_FALSE(contour.IsEmpty()) << c.Name << " at " << level;
            EXPECT_EQ(sondrel_test::FirstInvalidRing(contour), "") << c.Name << " at " << level;
        }
    }
}

TEST(KVCG_RegularGridScalarField, CopiesAndChecksums) {
    KVCG_RegularGridScalarField a = Grid(4, 4, [](int32_t i, int32_t j) { return i + 2.0 * j; });
    const KVCG_RegularGridScalarField same = Grid(4, 4, [](int32_t i, int32_t j) { return i + 2.0 * j; });
    EXPECT_EQ(a.GetChecksum(), same.GetChecksum());
    KV_Hasher h1, h2;
    h1 << a;
    h2 << same;
    EXPECT_EQ(h1.GetHash(), h2.GetHash());

    const KV_UID before = a.GetChecksum();
    const double areaBefore = sondrel_test::ExpectSimpleRings(a.ComputeContour(4.5)).ComputeArea();
    KVCG_RegularGridScalarField b(a);
    b.SetPoint(0, 0, 100);
    EXPECT_EQ(a.GetPoint(0, 0), 0);
    EXPECT_EQ(a.GetChecksum(), before);
    EXPECT_NE(b.GetChecksum(), before);
    EXPECT_EQ(b.GetMaximumFieldValue(), 100);
    EXPECT_EQ(sondrel_test::ExpectSimpleRings(a.ComputeContour(4.5)).ComputeArea(), areaBefore);

    SquareManipulator square;
    KVCG_RegularGridScalarField c(a);
    c.Apply(square);
    EXPECT_EQ(c.GetPoint(1, 1), 10);
    EXPECT_EQ(a.GetPoint(1, 1), 3);
    EXPECT_EQ(c.GetMaximumFieldValue(), 84);

    EXPECT_THROW(a.GetPoint(4, 0), KV_Exception);
}

TEST(KVCG_RegularGridScalarField, IteratorAndCells) {
    const KVCG_RegularGridScalarField field = Grid(2, 3, [](int32_t i, int32_t j) { return i * 10.0 + j; });
    std::vector<double> values;
    for (KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::PointType> it = field.GetPointIterator();
         it.IsValid(); it.Increment())
        values.push_back(it.Value().Z);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 10, 11, 12}));

    int cells = 0;
    for (auto it = field.GetContourCellInfo(); it.IsValid(); it.Increment(), ++cells) {
        const KVCG_DiscretePointScalarField::ContourCellInfoType *cell = it.Value();
        ASSERT_EQ(cell->GetNumPoints(), 4);
        if (cells == 1) {
            // Corners counter-clockwise from the lower one: (0,1), (1,1), (1,2), (0,2).
            EXPECT_EQ(cell->GetPoint(0).Z, 1);
            EXPECT_EQ(cell->GetPoint(1).Z, 11);
            EXPECT_EQ(cell->GetPoint(2).Z, 12);
            EXPECT_EQ(cell->GetPoint(3).Z, 2);
            EXPECT_TRUE(cell->IsEdgeActive(3));
            EXPECT_THROW(cell->GetPoint(4), KV_Exception);
        }
    }
    EXPECT_EQ(cells, 2);
}

namespace {

// A rotated, shifted grid of half-integer values with ties, plateaus and saddles at many levels,
// and two grid points that are not a number. The crossings beside those points are not numbers
// either, so the tests of this field and of the patchwork below do not check their rings for
// simplicity.
KVCG_RegularGridScalarField RidgeField() {
    KVCG_RegularGridScalarField field(83, 71, 2.5, 1.5, KV_Point<double>(350000, 4200000), 30);
    for (int32_t i = 0; i < 83; ++i)
        for (int32_t j = 0; j < 71; ++j)
            field.SetPoint(i, j, std::round(10 * std::sin(i * 0.21) * std::cos(j * 0.17) + 0.05 * i) / 2);
    field.SetPoint(40, 30, std::nan(""));
    field.SetPoint(0, 70, std::nan(""));
    return field;
}

struct PinnedContour {
    double level;
    size_t rings;
    size_t points;
    uint64_t fingerprint;
};

// The rings of the ridge field at levels below, inside and above its range (ties included),
// recorded from the reference per-level tracer; any change to the tracer's rings, their order or
// their points changes a fingerprint.
const PinnedContour RidgeContours[] = {
    {-1.7976931348623157e308, 2, 315, 0xc295588c0f38a03bULL},
    {-HUGE_VAL, 2, 11, 0x6e24e8f429dc76cdULL},
    {-3, 10, 597, 0xc8a58ba0a72f7f6eULL},
    {-2.5, 10, 645, 0x5cb7f582663f2288ULL},
    {-1, 10, 787, 0x1de9db7174457fa0ULL},
    {0, 8, 793, 0xfe5e8dc72732e4bdULL},
    {0.25, 8, 793, 0x3c64a93bd2500382ULL},
    {0.5, 10, 818, 0xde0a60d421426dc4ULL},
    {2, 15, 723, 0xd9d0b280ab23c056ULL},
    {3.25, 15, 607, 0x4e27f709a2907545ULL},
    {5, 11, 271, 0x498769bc299c2650ULL},
    {1e300, 0, 0, 0x14650fb0739d0383ULL},
};

void ExpectPinned(const KVCG_Polygon &contour, const PinnedContour &pinned) {
    const std::vector<Ring> rings = RingsOf(contour);
    size_t points = 0;
    for (const Ring &r : rings)
        points += r.size();
    EXPECT_EQ(rings.size(), pinned.rings) << "level " << pinned.level;
    EXPECT_EQ(points, pinned.points) << "level " << pinned.level;
    EXPECT_EQ(TestShapes::Fingerprint(contour), pinned.fingerprint) << "level " << pinned.level;
}

} // namespace

TEST(KVCG_RegularGridScalarField, ContoursOfManyLevelsArePinned) {
    const KVCG_RegularGridScalarField field = RidgeField();
    for (const PinnedContour &c : RidgeContours)
        ExpectPinned(field.ComputeNonclippedContour(c.level), c);
}

TEST(KVCG_RegularGridScalarField, AllLevelsAtOnceGiveEachLevelsContour) {
    const KVCG_RegularGridScalarField field = RidgeField();
    // Unsorted, with a repeated level and one that is not a number among them.
    std::vector<KVCG_Scalar> levels;
    for (auto it = std::rbegin(RidgeContours); it != std::rend(RidgeContours); ++it)
        levels.push_back(it->level);
    levels.insert(levels.begin() + 3, std::nan(""));
    levels.push_back(RidgeContours[5].level);
    const std::vector<KVCG_Polygon> contours = field.ComputeNonclippedContours(levels);
    ASSERT_EQ(contours.size(), levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        if (std::isnan(levels[k])) {
            EXPECT_TRUE(contours[k].IsEmpty());
            continue;
        }
        for (const PinnedContour &c : RidgeContours)
            if (c.level == levels[k])
                ExpectPinned(contours[k], c);
    }
    EXPECT_TRUE(field.ComputeNonclippedContours({}).empty());
}

// The clipped contours of many levels at once match the one-level call level by level, for a regular
// grid (one pass over the grid) and for a triangulated field (one level after another).
TEST(KVCG_RegularGridScalarField, ClippedContoursOfManyLevelsMatchOneLevelAtATime) {
    // Without the points that are not a number: their crossings are not finite, which the clip
    // refuses.
    KVCG_RegularGridScalarField ridge = RidgeField();
    ridge.SetPoint(40, 30, 1.25);
    ridge.SetPoint(0, 70, -0.5);
    KVCG_ArbitraryPointScalarField scattered(1e6);
    for (int32_t i = 0; i < 83; i += 5)
        for (int32_t j = 0; j < 71; j += 4)
            if (!std::isnan(ridge.GetPoint(i, j)))
                scattered.AddPoint(KVCG_Point(10.0 * i, 10.0 * j), ridge.GetPoint(i, j));
    // Unsorted, with a repeated level; one that is not a number and those below every finite value
    // go to the grid only, whose frame bounds its rings.
    std::vector<KVCG_Scalar> levels = {2, -3, 0.25, 1e300, -1, 5, 0, -2.5, 3.25, 0.5, -1};
    std::vector<KVCG_Scalar> gridLevels = levels;
    gridLevels.insert(gridLevels.begin() + 2, {-1.7976931348623157e308, std::nan(""), -HUGE_VAL});
    const struct {
        const char *name;
        const KVCG_ScalarField &field;
        const std::vector<KVCG_Scalar> &levels;
    } cases[] = {{"regular grid", ridge, gridLevels}, {"triangulated", scattered, levels}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KVCG_Polygon> contours =
            sondrel_test::ExpectSimpleRings(c.field.ComputeContours(c.levels));
        ASSERT_EQ(contours.size(), c.levels.size());
        size_t nonEmpty = 0;
        for (size_t k = 0; k < c.levels.size(); ++k) {
            const KVCG_Polygon one = sondrel_test::ExpectSimpleRings(c.field.ComputeContour(c.levels[k]));
            EXPECT_TRUE(contours[k] == one) << "level " << c.levels[k];
            nonEmpty += !one.IsEmpty();
        }
        EXPECT_GE(nonEmpty, 8u);
        KV_CancelCurrentOperation();
        const std::vector<KVCG_Polygon> cancelled =
            sondrel_test::ExpectSimpleRings(c.field.ComputeContours(c.levels));
        KV_ResetCancelCurrentOperation();
        ASSERT_EQ(cancelled.size(), c.levels.size());
        for (const KVCG_Polygon &p : cancelled)
            EXPECT_TRUE(p.IsEmpty());
    }
}

namespace {

// A grid larger than the tracer's blocks and not a multiple of them: a rippled slope in quarter
// steps (ties at many levels), a plateau lying exactly at level 2, a patch of points that are not a
// number, and single-point spikes and pits on the rows and columns that neighbouring blocks share
// and at the grid's corners, so that a level crossing only a spike is found whichever block holds it.
KVCG_RegularGridScalarField PatchworkField() {
    const int32_t ni = 150, nj = 131;
    KVCG_RegularGridScalarField field(ni, nj, 3, 2, KV_Point<double>(-2000, 500), -20);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j) {
            double v =
                std::round(4 * (0.02 * i - 0.015 * j + 2 * std::sin(i * 0.09) * std::cos(j * 0.07))) / 4;
            if (i >= 70 && i < 110 && j >= 20 && j < 60)
                v = 2;
            if (i >= 20 && i < 40 && j >= 90 && j < 110)
                v = std::nan("");
            field.SetPoint(i, j, v);
        }
    const int32_t spikes[][2] = {{15, 31}, {31, 15},         {63, 63},    {127, 96},
                                 {0, 0},   {ni - 1, nj - 1}, {ni - 1, 47}};
    for (const auto &s : spikes)
        field.SetPoint(s[0], s[1], 50);
    const int32_t pits[][2] = {{47, 31}, {95, 127}, {0, nj - 1}, {31, 0}};
    for (const auto &p : pits)
        field.SetPoint(p[0], p[1], -50);
    return field;
}

// Recorded from the tracer before it learnt to skip blocks that no level crosses.
const PinnedContour PatchworkContours[] = {
    {-1.7976931348623157e308, 2, 645, 0x294a4cd4ca605311ULL},
    {-HUGE_VAL, 1, 82, 0xaab73d722c72d951ULL},
    {-1e300, 2, 645, 0x294a4cd4ca605311ULL},
    {-20, 4, 657, 0xc96036bba05868eULL},
    {-2, 6, 825, 0x285f74ac545e91abULL},
    {0, 9, 953, 0xe9b4d7023a2fb597ULL},
    {1.75, 13, 767, 0x508a986e98c3b4dfULL},
    {2, 14, 616, 0xdd02aaf61cfeec27ULL},
    {2.25, 13, 453, 0x7faf5a08c414480bULL},
    {5, 7, 35, 0xb1fca87c94432528ULL},
    {20, 7, 35, 0x7f636d4f38a47b7eULL},
    {1e300, 0, 0, 0x14650fb0739d0383ULL},
};

} // namespace

// One level at a time, all levels at once, and again after values change (in place and in a copy
// that shares the body): every level gives the pinned rings of the reference tracer.
TEST(KVCG_RegularGridScalarField, ContoursOfALargeGridArePinned) {
    KVCG_RegularGridScalarField field = PatchworkField();
    std::vector<KVCG_Scalar> levels;
    for (const PinnedContour &c : PatchworkContours) {
        SCOPED_TRACE("one level");
        ExpectPinned(field.ComputeNonclippedContour(c.level), c);
        levels.push_back(c.level);
    }
    const std::vector<KVCG_Polygon> all = field.ComputeNonclippedContours(levels);
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("all levels");
        ExpectPinned(all[k], PatchworkContours[k]);
    }

    // A spike where no level crossed before, set after the contours were found, must be seen.
    const PinnedContour &spikes = PatchworkContours[10];
    KVCG_RegularGridScalarField copy(field);
    copy.SetPoint(80, 40, 50);
    EXPECT_EQ(RingsOf(copy.ComputeNonclippedContour(spikes.level)).size(), spikes.rings + 1);
    ExpectPinned(field.ComputeNonclippedContour(spikes.level), spikes);
    field.SetPoint(80, 40, 50);
    field.SetPoint(80, 40, 2);
    ExpectPinned(field.ComputeNonclippedContour(spikes.level), spikes);
    field.SetPoint(100, 10, 50);
    EXPECT_EQ(RingsOf(field.ComputeNonclippedContour(spikes.level)).size(), spikes.rings + 1);
    // Rewritten in place: the contours are those of a new grid holding the new values.
    SquareManipulator square;
    field.Apply(square);
    KVCG_RegularGridScalarField fresh(field.GetNI(), field.GetNJ(), field.GetDI(), field.GetDJ(),
                                      field.GetOrigin(), field.GetAngle());
    for (int32_t i = 0; i < field.GetNI(); ++i)
        for (int32_t j = 0; j < field.GetNJ(); ++j)
            fresh.SetPoint(i, j, field.GetPoint(i, j));
    for (const double level : {-1900.0, 500.0}) {
        const KVCG_Polygon expected = fresh.ComputeNonclippedContour(level);
        EXPECT_FALSE(expected.IsEmpty()) << level;
        // Fingerprints, since the crossings beside the points that are not a number are not numbers.
        EXPECT_EQ(TestShapes::Fingerprint(field.ComputeNonclippedContour(level)),
                  TestShapes::Fingerprint(expected))
            << level;
    }
}

// A field made from an array of values is the field whose points were set one by one: values,
// extremes, checksum and contours alike.
TEST(KVCG_RegularGridScalarField, FieldOfAnArrayIsTheFieldSetPointByPoint) {
    const KVCG_RegularGridScalarField bySetting = PatchworkField();
    KV_Array2D<double> values(bySetting.GetNI(), bySetting.GetNJ());
    for (int32_t i = 0; i < values.GetNI(); ++i)
        for (int32_t j = 0; j < values.GetNJ(); ++j)
            values(i, j) = bySetting.GetPoint(i, j);
    const KVCG_RegularGridScalarField fromArray(values, bySetting.GetDI(), bySetting.GetDJ(),
                                                bySetting.GetOrigin(), bySetting.GetAngle());
    values(0, 0) = 1234; // the field holds a copy
    EXPECT_EQ(fromArray.GetNI(), 150);
    EXPECT_EQ(fromArray.GetNJ(), 131);
    EXPECT_EQ(fromArray.GetPoint(0, 0), 50);
    EXPECT_EQ(fromArray.GetChecksum(), bySetting.GetChecksum());
    EXPECT_EQ(fromArray.GetMinimumFieldValue(), bySetting.GetMinimumFieldValue());
    EXPECT_EQ(fromArray.GetMaximumFieldValue(), bySetting.GetMaximumFieldValue());
    EXPECT_EQ(fromArray.IndicesToUser(7, 9), bySetting.IndicesToUser(7, 9));
    for (const PinnedContour &c : PatchworkContours)
        ExpectPinned(fromArray.ComputeNonclippedContour(c.level), c);
}

// The blocks of cells that a level crosses are found wherever a single point makes the crossing:
// at the grid's corners and borders, inside, and on the rows and columns that neighbouring blocks
// share, in grids whose sides are and are not multiples of the block size. A spike inside the grid
// gives the ring of a spike anywhere else, moved (its first crossed cell in scan order starts it);
// a point that is not a number, lying above no level, is a hole in the ring of a level below every
// value (a notch in it on the border).
TEST(KVCG_RegularGridScalarField, SinglePointCrossingsAreFoundInEveryBlock) {
    auto plateau = [](int32_t ni, int32_t nj, int32_t pi, int32_t pj, double value) {
        KV_Array2D<double> values(ni, nj);
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j)
                values(i, j) = i == pi && j == pj ? value : 5;
        return KVCG_RegularGridScalarField(values, 1, 1, KV_Point<double>(0, 0), 0);
    };
    const std::vector<Ring> reference =
        RingsOf(sondrel_test::ExpectSimpleRings(plateau(12, 12, 5, 5, 9).ComputeNonclippedContour(8)));
    ASSERT_EQ(reference.size(), 1u);
    const struct { int32_t ni, nj; } sizes[] = {{48, 48}, {64, 50}, {50, 67}};
    for (const auto &size : sizes) {
        const int32_t ni = size.ni, nj = size.nj;
        const int32_t at[][2] = {{0, 0},   {ni - 1, nj - 1}, {ni - 1, 0},      {0, nj - 1},  {15, 15},
                                 {16, 16}, {31, 31},         {31, 20},         {20, 31},     {32, 32},
                                 {24, 24}, {47, 40},         {ni - 2, nj - 2}, {ni - 1, 31}, {31, nj - 1}};
        for (const auto &p : at) {
            SCOPED_TRACE(testing::Message() << ni << " x " << nj << " at (" << p[0] << ", " << p[1] << ")");
            const bool border = p[0] == 0 || p[1] == 0 || p[0] == ni - 1 || p[1] == nj - 1;
            const std::vector<Ring> spike = RingsOf(
                sondrel_test::ExpectSimpleRings(plateau(ni, nj, p[0], p[1], 9).ComputeNonclippedContour(8)));
            ASSERT_EQ(spike.size(), 1u);
            if (!border) {
                Ring moved = reference[0];
                for (KV_Point<double> &q : moved)
                    q = KV_Point<double>(q.x + p[0] - 5, q.y + p[1] - 5);
                ExpectRing(spike[0], moved);
            }
            const KVCG_RegularGridScalarField hole = plateau(ni, nj, p[0], p[1], std::nan(""));
            EXPECT_EQ(RingsOf(hole.ComputeNonclippedContour(4)).size(), border ? 1u : 2u);
            EXPECT_EQ(RingsOf(hole.ComputeNonclippedContour(6)).size(), 0u);
        }
    }
}

// The field of an array of a large grid's values reads them where they are: making it takes no copy
// of them. A change of the field's values, or of the array's, is the changed one's alone.
TEST(KVCG_RegularGridScalarField, FieldOfAnArrayTakesNoCopyOfItsValues) {
    constexpr int32_t N = 1000;
    KV_Array2D<double> values(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            values(i, j) = std::hypot(i - 400.0, j - 600.0);
    const size_t before = AllocatedBytes();
    KVCG_RegularGridScalarField field(values, 10, 10, KV_Point<double>(0, 0), 0);
    EXPECT_EQ(field.GetPoint(400, 600), 0);
    EXPECT_EQ(field.GetMaximumFieldValue(), std::hypot(599.0, 600.0));
    EXPECT_LT(AllocatedBytes() - before, size_t(N) * N * sizeof(double) / 8)
        << "bytes taken by the field of " << N * N << " values";

    KVCG_RegularGridScalarField changed(field);
    changed.SetPoint(400, 600, -5);
    EXPECT_EQ(changed.GetPoint(400, 600), -5);
    EXPECT_EQ(changed.GetMinimumFieldValue(), -5);
    EXPECT_EQ(field.GetPoint(400, 600), 0);
    EXPECT_EQ(values(400, 600), 0);
    values(0, 0) = 1234;
    EXPECT_EQ(field.GetPoint(0, 0), std::hypot(400.0, 600.0));
    EXPECT_EQ(field.GetMaximumFieldValue(), std::hypot(599.0, 600.0));
    // A field changed in place, without a copy of the field, still leaves the array as it was.
    KVCG_RegularGridScalarField own(values, 10, 10, KV_Point<double>(0, 0), 0);
    own.SetPoint(1, 1, 7);
    EXPECT_EQ(own.GetPoint(1, 1), 7);
    EXPECT_EQ(own.GetPoint(0, 0), 1234);
    EXPECT_EQ(values(1, 1), std::hypot(399.0, 599.0));
    // Changed nodes of given values copy their rows alone (two rows here), not the grid; the field
    // reads them and its other rows as before, and a copy of it holds them all.
    const size_t beforeChanges = AllocatedBytes();
    own.SetPoint(2, 2, 8);
    own.SetPoint(2, 5, 9);
    own.SetPoint(700, 3, -2);
    EXPECT_LT(AllocatedBytes() - beforeChanges, 3 * size_t(N) * sizeof(double))
        << "bytes taken by three changed nodes in two rows";
    EXPECT_EQ(own.GetPoint(2, 2), 8);
    EXPECT_EQ(own.GetPoint(2, 5), 9);
    EXPECT_EQ(own.GetPoint(2, 4), std::hypot(398.0, 596.0));
    EXPECT_EQ(own.GetPoint(700, 3), -2);
    EXPECT_EQ(own.GetMinimumFieldValue(), -2);
    EXPECT_EQ(values(2, 2), std::hypot(398.0, 598.0));
    KVCG_RegularGridScalarField copy(own);
    copy.SetPoint(5, 5, 3);
    for (const auto &[i, j, v] : {std::tuple{1, 1, 7.0}, {2, 5, 9.0}, {700, 3, -2.0}, {5, 5, 3.0}})
        EXPECT_EQ(copy.GetPoint(i, j), v) << i << "," << j;
    EXPECT_EQ(own.GetPoint(5, 5), std::hypot(395.0, 595.0));
    KV_Array2D<double> whole(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            whole(i, j) = own.GetPoint(i, j);
    const KVCG_RegularGridScalarField wholeField(whole, 10, 10, KV_Point<double>(0, 0), 0);
    EXPECT_EQ(own.GetChecksum(), wholeField.GetChecksum());
    EXPECT_EQ(own.ComputeNonclippedContour(300.5), wholeField.ComputeNonclippedContour(300.5));
}
