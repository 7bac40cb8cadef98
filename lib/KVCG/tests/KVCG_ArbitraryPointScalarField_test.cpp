#include "KVCG_ArbitraryPointScalarField.h"

#include "KV_DebugLog.h"
#include "KV_ProgressReportService.h"

#include "KVCG_HeapBytes.h"
#include "KVCG_TestPoints.h"
#include "KVCG_TestShapes.h"

#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double M = 10000000.0;
using PointType = KVCG_DiscretePointScalarField::PointType;

struct Sample {
    double x, y, z;
};

std::vector<Sample> RandomSamples(int n, unsigned seed, double extent = 1000.0) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> d(-extent, extent);
    std::vector<Sample> s;
    for (int i = 0; i < n; ++i) {
        const double x = d(gen), y = d(gen);
        s.push_back({x, y, 3.0 * x - 2.0 * y + 7.0});
    }
    return s;
}

KVCG_ArbitraryPointScalarField Build(const std::vector<Sample> &samples) {
    KVCG_ArbitraryPointScalarField f(M);
    for (const Sample &s : samples)
        f.AddPoint(KVCG_Point(s.x, s.y), s.z);
    return f;
}

// Whether a cell has a frame node (only frame nodes lie beyond the coordinate box).
bool TouchesFrame(const KVCG_DiscretePointScalarField::ContourCellInfoType *cell) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(cell->GetPoint(k).Location.y) > M)
            return true;
    return false;
}

std::vector<std::array<PointType, 3>> HullTriangles(const KVCG_ArbitraryPointScalarField &f) {
    std::vector<std::array<PointType, 3>> out;
    for (auto it = f.GetTriangleIterator(KVCG_ArbitraryPointScalarField::ConvexHullTriangles); it.IsValid();
         it.Increment())
        out.push_back({it.Value().GetPoint(0), it.Value().GetPoint(1), it.Value().GetPoint(2)});
    return out;
}

double Cross(const KVCG_Point &o, const KVCG_Point &a, const KVCG_Point &b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: hull vertices without collinear ones.
std::set<std::pair<double, double>> ConvexHullVertices(std::vector<KVCG_Point> p) {
    std::sort(p.begin(), p.end(), [](auto &a, auto &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<KVCG_Point> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    std::set<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < k; ++i)
        out.insert({h[i].x, h[i].y});
    return out;
}

const auto &RingPoints = TestPoints::AllPoints;

int RingCount(const KVCG_Polygon &poly) {
    int n = 0;
    for (KVCG_PolygonIterator it = poly.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        ++n;
    return n;
}

TEST(KVCG_ArbitraryPointScalarField, RandomPointsGiveADelaunayTriangulationOfTheConvexHull) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto samples = RandomSamples(400, seed);
        KVCG_ArbitraryPointScalarField f = Build(samples);
        ASSERT_EQ(f.GetNumPoints(), 400);
        const auto tris = HullTriangles(f);
        double area = 0;
        for (auto it = f.GetContourCellInfo(); it.IsValid(); it.Increment()) {
            const auto *cell = it.Value();
            const KVCG_Point a = cell->GetPoint(0).Location, b = cell->GetPoint(1).Location,
                             c = cell->GetPoint(2).Location;
            if (TouchesFrame(cell))
                continue;
            // A near tie is settled by the values, not the geometry: its circle may hold a point
            // just inside.
            const bool nearTie = !cell->IsEdgeActive(0) || !cell->IsEdgeActive(1) || !cell->IsEdgeActive(2);
            const double tolerance = nearTie ? 1e-2 : 1e-9;
            // Clockwise corners.
            EXPECT_LT(Cross(a, b, c), 0);
            area += -Cross(a, b, c) / 2;
            const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
            const double ux = ((a.x * a.x + a.y * a.y) * (b.y - c.y) + (b.x * b.x + b.y * b.y) * (c.y - a.y) +
                               (c.x * c.x + c.y * c.y) * (a.y - b.y)) /
                              d;
            const double uy = ((a.x * a.x + a.y * a.y) * (c.x - b.x) + (b.x * b.x + b.y * b.y) * (a.x - c.x) +
                               (c.x * c.x + c.y * c.y) * (b.x - a.x)) /
                              d;
            const double r2 = (a.x - ux) * (a.x - ux) + (a.y - uy) * (a.y - uy);
            for (const Sample &s : samples) {
                const double d2 = (s.x - ux) * (s.x - ux) + (s.y - uy) * (s.y - uy);
                EXPECT_GE(d2, r2 * (1 - tolerance)) << "seed " << seed << ": a point inside a circumcircle";
            }
        }
        std::vector<KVCG_Point> pts;
        for (const Sample &s : samples)
            pts.emplace_back(s.x, s.y);
        const auto hull = ConvexHullVertices(pts);
        // The hull triangles tile the convex hull exactly.
        const KVCG_Polygon area0 = f.GetDefinedArea();
        const auto ring = RingPoints(area0);
        ASSERT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front().x, ring.back().x);
        std::set<std::pair<double, double>> ringSet;
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            ringSet.insert({ring[i].x, ring[i].y});
        EXPECT_EQ(ringSet, hull);
        EXPECT_NEAR(area, std::fabs(area0.ComputeArea()), 1e-6 * area);
        EXPECT_EQ(int(tris.size()), 2 * 400 - int(hull.size()) - 2);
    }
}

TEST(KVCG_ArbitraryPointScalarField, ReproducesALinearFieldInsideTheHull) {
    const auto samples = RandomSamples(500, 7);
    KVCG_ArbitraryPointScalarField f = Build(samples);
    std::mt19937_64 gen(99);
    std::uniform_real_distribution<double> d(-1000, 1000);
    int inside = 0;
    for (int i = 0; i < 2000; ++i) {
        const KVCG_Point p(d(gen), d(gen));
        if (!f.FieldDefinedAt(p))
            continue;
        ++inside;
        EXPECT_NEAR(f.ComputeFieldValue(p), 3.0 * p.x - 2.0 * p.y + 7.0, 1e-7);
    }
    EXPECT_GT(inside, 1500);
    for (const Sample &s : samples)
        EXPECT_NEAR(f.ComputeFieldValue(KVCG_Point(s.x, s.y)), s.z, 1e-9);
}

// The hull triangles as sorted corner triples, so that triangulations built in different orders
// compare equal when they hold the same triangles.
std::set<std::array<std::pair<double, double>, 3>> TriangleSet(const KVCG_ArbitraryPointScalarField &f) {
    std::set<std::array<std::pair<double, double>, 3>> out;
    for (const auto &t : HullTriangles(f)) {
        std::array<std::pair<double, double>, 3> c;
        for (int k = 0; k < 3; ++k)
            c[k] = {t[k].Location.x, t[k].Location.y};
        std::sort(c.begin(), c.end());
        out.insert(c);
    }
    return out;
}

// The value at p on the hull triangle that holds it, found by looking at every triangle.
double ValueByBruteForce(const std::vector<std::array<PointType, 3>> &tris, const KVCG_Point &p) {
    for (const auto &t : tris) {
        const KVCG_Point a = t[0].Location, b = t[1].Location, c = t[2].Location;
        const double area = Cross(a, b, c), wa = Cross(p, b, c) / area, wb = Cross(a, p, c) / area;
        const double wc = 1 - wa - wb;
        if (wa >= 0 && wb >= 0 && wc >= 0)
            return wa * t[0].Z + wb * t[1].Z + wc * t[2].Z;
    }
    return std::nan("");
}

// Enough points for the location grid, in orders that start the walks far from the last point,
// that sweep across the points and that keep growing the points' extent: the triangulation of
// points in general position is the one Delaunay triangulation whatever the order, and every
// query lands in the triangle that holds it.
TEST(KVCG_ArbitraryPointScalarField, LargeFieldsAreTheSameInEveryInsertionOrder) {
    auto samples = RandomSamples(5000, 11);
    for (Sample &s : samples)
        s.z = std::sin(s.x / 150) * std::cos(s.y / 90) * 40;
    const KVCG_ArbitraryPointScalarField reference = Build(samples);
    const auto expected = TriangleSet(reference);
    ASSERT_EQ(int(expected.size()), 2 * 5000 - int(RingPoints(reference.GetDefinedArea()).size() - 1) - 2);

    auto rows = samples;
    std::sort(rows.begin(), rows.end(), [](const Sample &a, const Sample &b) { return a.y < b.y; });
    auto outwards = samples;
    std::sort(outwards.begin(), outwards.end(),
              [](const Sample &a, const Sample &b) { return std::hypot(a.x, a.y) < std::hypot(b.x, b.y); });
    for (const auto *order : {&rows, &outwards}) {
        const KVCG_ArbitraryPointScalarField f = Build(*order);
        EXPECT_EQ(f.GetNumPoints(), 5000);
        EXPECT_EQ(TriangleSet(f), expected);
    }

    const auto tris = HullTriangles(reference);
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> d(-990, 990);
    for (int i = 0; i < 300; ++i) {
        const KVCG_Point p(d(gen), d(gen));
        const double want = ValueByBruteForce(tris, p);
        if (!std::isnan(want)) {
            EXPECT_NEAR(reference.ComputeFieldValue(p), want, 1e-9) << p.x << ", " << p.y;
        }
    }
}

// A copy made after the location grid exists goes on with its own triangles: adding to it and to
// the original gives each the triangulation of its own points.
TEST(KVCG_ArbitraryPointScalarField, CopiesOfLargeFieldsLocateInTheirOwnTriangles) {
    const auto first = RandomSamples(3000, 21), more = RandomSamples(2000, 22),
               other = RandomSamples(2000, 23);
    KVCG_ArbitraryPointScalarField a = Build(first);
    KVCG_ArbitraryPointScalarField b = a;
    for (const Sample &s : more)
        b.AddPoint(KVCG_Point(s.x, s.y), s.z);
    for (const Sample &s : other)
        a.AddPoint(KVCG_Point(s.x, s.y), s.z);
    auto withMore = first, withOther = first;
    withMore.insert(withMore.end(), more.begin(), more.end());
    withOther.insert(withOther.end(), other.begin(), other.end());
    EXPECT_EQ(TriangleSet(b), TriangleSet(Build(withMore)));
    EXPECT_EQ(TriangleSet(a), TriangleSet(Build(withOther)));
}

TEST(KVCG_ArbitraryPointScalarField, EmptyAndNearlyEmptyFields) {
    KVCG_ArbitraryPointScalarField f(M);
    EXPECT_TRUE(f.IsNullField());
    EXPECT_EQ(f.GetNumPoints(), 0);
    EXPECT_EQ(f.ComputeFieldValue(KVCG_Point(123, -456)), -3 * M);
    EXPECT_EQ(f.ComputeFieldValue(KVCG_Point(M, M)), -3 * M);
    EXPECT_TRUE(HullTriangles(f).empty());
    EXPECT_EQ(KV_CountElements(f.GetTriangleIterator(KVCG_ArbitraryPointScalarField::AllTriangles)), 1);
    f.AddPoint(KVCG_Point(0, 0), 10);
    f.AddPoint(KVCG_Point(100, 0), 20);
    EXPECT_TRUE(f.IsNullField());
    EXPECT_FALSE(f.FieldDefinedAt(KVCG_Point(50, 0)));
    EXPECT_TRUE(f.GetDefinedArea().IsEmpty());
    EXPECT_EQ(KV_CountElements(f.GetTriangleIterator(KVCG_ArbitraryPointScalarField::AllTriangles)), 5);
    EXPECT_NEAR(f.ComputeFieldValue(KVCG_Point(50, 0)), 15, 1e-6);
    f.AddPoint(KVCG_Point(0, 100), 30);
    EXPECT_FALSE(f.IsNullField());
    EXPECT_EQ(HullTriangles(f).size(), 1u);
}

TEST(KVCG_ArbitraryPointScalarField, DuplicatesAreDroppedAndKeepTheFirstValue) {
    KVCG_ArbitraryPointScalarField f(M);
    f.AddPoint(KVCG_Point(0, 0), 1);
    f.AddPoint(KVCG_Point(10, 0), 2);
    f.AddPoint(KVCG_Point(0, 10), 3);
    f.AddPoint(KVCG_Point(10, 0), 99);
    f.AddPoint(KVCG_Point(10 * (1 + 1e-16), 0), 98);
    EXPECT_EQ(f.GetNumPoints(), 3);
    EXPECT_EQ(f.ComputeClosestPoint(KVCG_Point(10, 0)).Z, 2);
    f.AddPoint(KVCG_Point(10, 1e-3), 4); // differs in one coordinate only
    EXPECT_EQ(f.GetNumPoints(), 4);
    // A cancelled operation inserts nothing until the cancel is reset.
    KV_CancelCurrentOperation();
    f.AddPoint(KVCG_Point(7, 7), 5);
    KV_ResetCancelCurrentOperation();
    EXPECT_EQ(f.GetNumPoints(), 4);
    f.AddPoint(KVCG_Point(7, 7), 5);
    EXPECT_EQ(f.GetNumPoints(), 5);
}

// Each point inserted before the next is added: the reference for points that arrive in a row.
KVCG_ArbitraryPointScalarField BuildOneByOne(const std::vector<Sample> &samples) {
    KVCG_ArbitraryPointScalarField f(M);
    for (const Sample &s : samples) {
        f.AddPoint(KVCG_Point(s.x, s.y), s.z);
        f.GetNumPoints();
    }
    return f;
}

std::vector<std::array<double, 3>> PointsInOrder(const KVCG_ArbitraryPointScalarField &f) {
    std::vector<std::array<double, 3>> points;
    for (auto it = f.GetPointIterator(); it.IsValid(); it.Increment())
        points.push_back({it.Value().Location.x, it.Value().Location.y, it.Value().Z});
    return points;
}

// Points added in a row are inserted along a curve, not in the order given; the field is the one
// that inserting them one by one gives: its triangles, its nodes in their order (and so the
// checksum), and which of two duplicates stays.
TEST(KVCG_ArbitraryPointScalarField, PointsAddedInARowGiveTheFieldOfOneByOneInsertion) {
    std::vector<Sample> samples = RandomSamples(3000, 31);
    for (Sample &s : samples)
        s.z = std::sin(s.x / 150) * std::cos(s.y / 90) * 40;
    const Sample early = {samples[2000].x, samples[2000].y, -5}; // comes before its twin, and stays
    samples.push_back({samples[10].x, samples[10].y, 999});
    samples.push_back({samples[20].x * (1 + 1e-16), samples[20].y, 998});
    samples.insert(samples.begin() + 5, early);
    // A lattice: every cell is a cocircular near tie, settled by the corners' values, whose
    // diagonal sums differ in every cell (the larger sum alternating from cell to cell).
    std::vector<Sample> lattice;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j)
            lattice.push_back({10.0 * i, 10.0 * j, double(i * j * (1 + (i + j) % 2))});
    for (const auto *set : {&samples, &lattice}) {
        const KVCG_ArbitraryPointScalarField inRow = Build(*set), single = BuildOneByOne(*set);
        EXPECT_EQ(inRow.GetNumPoints(), set == &samples ? 3000 : 900);
        EXPECT_EQ(inRow.GetNumPoints(), single.GetNumPoints());
        EXPECT_EQ(TriangleSet(inRow), TriangleSet(single));
        EXPECT_EQ(PointsInOrder(inRow), PointsInOrder(single));
        EXPECT_EQ(inRow.GetChecksum(), single.GetChecksum());
        EXPECT_EQ(inRow.GetMaximumPoint().Location.x, single.GetMaximumPoint().Location.x);
        EXPECT_EQ(inRow.GetMaximumPoint().Location.y, single.GetMaximumPoint().Location.y);
    }
    const KVCG_ArbitraryPointScalarField f = Build(samples);
    EXPECT_EQ(f.ComputeClosestPoint(KVCG_Point(early.x, early.y)).Z, -5);
    EXPECT_EQ(f.ComputeClosestPoint(KVCG_Point(samples[11].x, samples[11].y)).Z, samples[11].z);
    EXPECT_EQ(f.ComputeClosestPoint(KVCG_Point(samples[21].x, samples[21].y)).Z, samples[21].z);
}

// Points held back in a shared body are inserted once, for every handle, and a copy that goes on
// adding keeps the original as it was.
TEST(KVCG_ArbitraryPointScalarField, HeldBackPointsAreSharedByCopiesUntilOneChanges) {
    const auto first = RandomSamples(500, 41), more = RandomSamples(300, 42);
    KVCG_ArbitraryPointScalarField a = Build(first);
    const KVCG_ArbitraryPointScalarField b = a;
    KVCG_ArbitraryPointScalarField c = a;
    for (const Sample &s : more)
        c.AddPoint(KVCG_Point(s.x, s.y), s.z);
    EXPECT_EQ(b.GetNumPoints(), 500);
    EXPECT_EQ(a.GetNumPoints(), 500);
    EXPECT_EQ(c.GetNumPoints(), 800);
    EXPECT_EQ(a.GetChecksum(), BuildOneByOne(first).GetChecksum());
    EXPECT_EQ(TriangleSet(a), TriangleSet(b));
}

TEST(KVCG_ArbitraryPointScalarField, RectangleDiagonalFollowsTheValueSumsInEveryOrder) {
    const Sample corners[4] = {{0, 0, 5}, {20, 0, 1}, {20, 10, 5}, {0, 10, 1}};
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        KVCG_ArbitraryPointScalarField f(M);
        for (int k : order)
            f.AddPoint(KVCG_Point(corners[k].x, corners[k].y), corners[k].z);
        // The diagonal (0,0)-(20,10) joins the corners of larger sum: the centre's value is 5.
        EXPECT_NEAR(f.ComputeFieldValue(KVCG_Point(10, 5)), 5, 1e-9);
        int inactive = 0;
        for (auto it = f.GetContourCellInfo(); it.IsValid(); it.Increment()) {
            auto *cell = it.Value();
            const bool frame = TouchesFrame(cell);
            for (int e = 0; e < 3 && !frame; ++e) {
                if (cell->IsEdgeActive(e))
                    continue;
                ++inactive;
                const PointType a = cell->GetPoint(e), b = cell->GetPoint((e + 1) % 3);
                EXPECT_EQ(a.Z + b.Z, 10);
            }
        }
        EXPECT_EQ(inactive, 2) << "the diagonal is inactive in both of its triangles";
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(KVCG_ArbitraryPointScalarField, PointOnAnEdgeIsInserted) {
    KVCG_ArbitraryPointScalarField f(M);
    f.AddPoint(KVCG_Point(0, 0), 0);
    f.AddPoint(KVCG_Point(10, 0), 10);
    f.AddPoint(KVCG_Point(0, 10), 0);
    f.AddPoint(KVCG_Point(10, 10), 10);
    f.AddPoint(KVCG_Point(5, 5), 5); // on the diagonal
    f.AddPoint(KVCG_Point(5, 0), 5); // on the hull
    EXPECT_EQ(f.GetNumPoints(), 6);
    for (const auto &t : HullTriangles(f))
        EXPECT_LT(Cross(t[0].Location, t[1].Location, t[2].Location), 0) << "no zero-area triangle is left";
    EXPECT_NEAR(f.ComputeFieldValue(KVCG_Point(7, 3)), 7, 1e-9);
}

TEST(KVCG_ArbitraryPointScalarField, ClosestPoint) {
    const auto samples = RandomSamples(300, 11);
    KVCG_ArbitraryPointScalarField f = Build(samples);
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> d(-900, 900);
    for (int i = 0; i < 200; ++i) {
        const KVCG_Point p(d(gen), d(gen));
        const PointType got = f.ComputeClosestPoint(p);
        double best = 1e300;
        for (const Sample &s : samples)
            best = std::min(best, std::hypot(s.x - p.x, s.y - p.y));
        EXPECT_DOUBLE_EQ(std::hypot(got.Location.x - p.x, got.Location.y - p.y), best);
    }
    for (const Sample &s : {samples[0], samples[17], samples[299]}) {
        const PointType got = f.ComputeClosestPoint(KVCG_Point(s.x, s.y));
        EXPECT_EQ(got.Location.x, s.x);
        EXPECT_EQ(got.Z, s.z);
    }
    // Far outside the hull the nearest corner is a frame node: the scan answers.
    const PointType far = f.ComputeClosestPoint(KVCG_Point(0.9 * M, 0.9 * M));
    EXPECT_LT(std::fabs(far.Location.x), 1001);
    EXPECT_NE(KV_GetDebugStreamContents().FindIndexOfFirstOccurrence(
                  "ComputeClosestPoint - Walked Off Edge - Using Brute Force"),
              -1);
}

TEST(KVCG_ArbitraryPointScalarField, ExtremesPreferTheLastInsertedOfEqualValues) {
    KVCG_ArbitraryPointScalarField f(M);
    f.AddPoint(KVCG_Point(0, 0), 9);
    f.AddPoint(KVCG_Point(10, 0), 9);
    f.AddPoint(KVCG_Point(0, 10), 1);
    f.AddPoint(KVCG_Point(10, 10), 9);
    EXPECT_EQ(f.GetMaximumPoint().Location.x, 10);
    EXPECT_EQ(f.GetMaximumPoint().Location.y, 10);
    EXPECT_EQ(f.GetMinimumFieldValue(), 1);
    EXPECT_EQ(f.GetMaximumFieldValue(), 9);
}

struct AddTen : KVCG_DiscretePointScalarField::ZValueManipulator {
    KVCG_Scalar Apply(PointType p) override { return p.Z + 10; }
};

TEST(KVCG_ArbitraryPointScalarField, CopiesShareUntilChangedAndChecksumsFollowPoolOrder) {
    KVCG_ArbitraryPointScalarField a = Build(RandomSamples(50, 3));
    KVCG_ArbitraryPointScalarField b = a;
    EXPECT_EQ(a.GetChecksum(), b.GetChecksum());
    const KV_UID before = a.GetChecksum();
    b.AddPoint(KVCG_Point(1, 1), 1);
    EXPECT_EQ(a.GetChecksum(), before);
    EXPECT_EQ(a.GetNumPoints(), 50);
    a.AddPoint(KVCG_Point(1, 1), 1);
    EXPECT_EQ(a.GetNumPoints(), b.GetNumPoints());
    EXPECT_NE(a.GetChecksum(), b.GetChecksum()) << "the copy's pool order is reversed";
    EXPECT_NEAR(a.ComputeFieldValue(KVCG_Point(5, 5)), b.ComputeFieldValue(KVCG_Point(5, 5)), 1e-9);

    const double minBefore = a.GetMinimumFieldValue();
    const KV_UID sumBefore = a.GetChecksum();
    AddTen add;
    a.Apply(add);
    EXPECT_EQ(a.GetMinimumFieldValue(), minBefore + 10);
    EXPECT_NE(a.GetChecksum(), sumBefore);
    EXPECT_EQ(KV_CountElements(a.GetPointIterator()), 51);
}

TEST(KVCG_ArbitraryPointScalarField, LatticeHullIsTheBorderInOrder) {
    std::vector<Sample> lattice;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            lattice.push_back({10.0 * i, 10.0 * j, double(i + j)});
    std::mt19937 gen(4);
    std::shuffle(lattice.begin(), lattice.end(), gen);
    KVCG_ArbitraryPointScalarField f = Build(lattice);
    const auto ring = RingPoints(f.GetDefinedArea());
    ASSERT_EQ(ring.size(), 21u);
    EXPECT_EQ(ring.front().x, ring.back().x);
    EXPECT_EQ(ring.front().y, ring.back().y);
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const bool onBorder = ring[i].x == 0 || ring[i].x == 50 || ring[i].y == 0 || ring[i].y == 50;
        EXPECT_TRUE(onBorder);
        EXPECT_DOUBLE_EQ(std::fabs(ring[i + 1].x - ring[i].x) + std::fabs(ring[i + 1].y - ring[i].y), 10);
    }
    const KVCG_BBox box = f.GetBoundingBox();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.width, 50);

    // Every lattice cell is a near tie: diagonals inactive, sides active.
    int cells = 0;
    for (auto it = f.GetContourCellInfo(); it.IsValid(); it.Increment()) {
        ++cells;
        auto *cell = it.Value();
        if (TouchesFrame(cell))
            continue;
        for (int e = 0; e < 3; ++e) {
            const PointType a = cell->GetPoint(e), b = cell->GetPoint((e + 1) % 3);
            const bool diagonal = a.Location.x != b.Location.x && a.Location.y != b.Location.y;
            EXPECT_EQ(cell->IsEdgeActive(e), !diagonal);
        }
    }
    EXPECT_EQ(cells, 2 * 36 + 1);

    KVCG_Polygon rect(KVCG_BBox(0, 0, 20, 20));
    f.SetDefinedArea(rect);
    EXPECT_TRUE(f.FieldDefinedAt(KVCG_Point(10, 10)));
    EXPECT_FALSE(f.FieldDefinedAt(KVCG_Point(40, 40)));
    f.AddPoint(KVCG_Point(25, 61), 1);
    EXPECT_TRUE(f.FieldDefinedAt(KVCG_Point(40, 40)));
}

TEST(KVCG_ArbitraryPointScalarField, ContoursOfAConeOnALattice) {
    KVCG_ArbitraryPointScalarField f(M);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            f.AddPoint(KVCG_Point(10.0 * i, 10.0 * j), std::hypot(10.0 * i - 50, 10.0 * j - 50));
    EXPECT_TRUE(sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(1000)).IsEmpty());
    const KVCG_Polygon low = sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(-1000));
    EXPECT_EQ(RingCount(low), 1);
    const KVCG_Polygon mid = sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(25));
    EXPECT_EQ(RingCount(mid), 2);
    for (const KVCG_Point &p : RingPoints(mid)) {
        if (p.x < 0 || p.x > 100 || p.y < 0 || p.y > 100)
            continue;
        // No ring point lies inside a cell (on a diagonal): each lies on a lattice line.
        const bool onLine =
            std::fabs(std::remainder(p.x, 10.0)) < 1e-9 || std::fabs(std::remainder(p.y, 10.0)) < 1e-9;
        EXPECT_TRUE(onLine) << p.x << " " << p.y;
    }
    // The clipped contour keeps the ring around the centre only.
    const KVCG_Polygon clipped = sondrel_test::ExpectSimpleRings(f.ComputeContour(25));
    EXPECT_TRUE(clipped.Contains(KVCG_Point(5, 5)));
    EXPECT_FALSE(clipped.Contains(KVCG_Point(50, 50)));
}

TEST(KVCG_ArbitraryPointScalarField, NodeOnTheLevelCountsBelowForNonNegativeLevels) {
    for (double level : {0.0, 1000.0, -1000.0}) {
        KVCG_ArbitraryPointScalarField f(M);
        f.AddPoint(KVCG_Point(0, 0), level - 5);
        f.AddPoint(KVCG_Point(10, 0), level - 5);
        f.AddPoint(KVCG_Point(5, 10), level);
        f.AddPoint(KVCG_Point(5, 3), level - 1);
        EXPECT_EQ(sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(level)).IsEmpty(), level >= 0)
            << level;
    }
}

} // namespace

namespace {
// Every triangle in the field's order, each node's bits in the triangle's order (FNV-1a).
uint64_t TriangleSequenceFingerprint(const KVCG_ArbitraryPointScalarField &f) {
    uint64_t hash = 1469598103934665603ULL;
    for (auto it = f.GetTriangleIterator(KVCG_ArbitraryPointScalarField::AllTriangles); it.IsValid();
         it.Increment())
        for (int k = 0; k < 3; ++k) {
            const PointType p = it.Value().GetPoint(k);
            for (const double v : {p.Location.x, p.Location.y, p.Z}) {
                uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                for (int b = 0; b < 8; ++b) {
                    hash ^= (bits >> (8 * b)) & 0xFF;
                    hash *= 1099511628211ULL;
                }
            }
        }
    return hash;
}
} // namespace

// Points added in a row, in random order, with duplicates, and a second row added to a field that
// holds points already: the triangles come in the order, and with the corners, recorded before the
// nodes were laid out along the curve, and so do the nodes and a contour's rings.
TEST(KVCG_ArbitraryPointScalarField, PointsAddedInARowKeepTheRecordedTriangleOrder) {
    std::vector<Sample> first = RandomSamples(4000, 51), second = RandomSamples(3000, 52);
    for (std::vector<Sample> *set : {&first, &second})
        for (Sample &s : *set)
            s.z = std::sin(s.x / 150) * std::cos(s.y / 90) * 40;
    first.push_back({first[7].x, first[7].y, 999});
    second.push_back({first[9].x, first[9].y, 998});
    KVCG_ArbitraryPointScalarField f = Build(first);
    EXPECT_EQ(f.GetNumPoints(), 4000);
    EXPECT_EQ(TriangleSequenceFingerprint(f), 0x18ad3288069d13adULL);
    for (const Sample &s : second)
        f.AddPoint(KVCG_Point(s.x, s.y), s.z);
    EXPECT_EQ(f.GetNumPoints(), 7000);
    EXPECT_EQ(TriangleSequenceFingerprint(f), 0xa415472e27f0dbc9ULL);
    EXPECT_EQ(TestShapes::Fingerprint(sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(12.5))),
              0x7948d98ccead0869ULL);
    uint64_t nodes = 0;
    for (auto it = f.GetPointIterator(); it.IsValid(); it.Increment())
        nodes = nodes * 31 + static_cast<uint64_t>(std::llround(it.Value().Location.x * 1e6));
    EXPECT_EQ(nodes, 0xbf5806b471a01734ULL);
}

// A lattice's cells each have their four corners on a circle, so that every diagonal is a near tie
// that the corners' values settle, and one insertion's exchanges run on through many pairs. The
// triangles, their inactive edges and a contour's rings keep the values recorded for the lattice.
TEST(KVCG_ArbitraryPointScalarField, ALatticeOfNearTiesKeepsItsRecordedTrianglesAndInactiveEdges) {
    std::vector<Sample> nodes;
    for (int i = 0; i < 90; ++i)
        for (int j = 0; j < 70; ++j)
            nodes.push_back({10.0 * i, 10.0 * j, std::hypot(10.0 * i - 443, 10.0 * j - 312) / 7});
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937_64(61));
    const KVCG_ArbitraryPointScalarField f = Build(nodes);
    ASSERT_EQ(f.GetNumPoints(), 90 * 70);
    uint64_t inactive = 0;
    int numInactive = 0;
    for (auto it = f.GetContourCellInfo(); it.IsValid(); it.Increment())
        for (int e = 0; e < 3; ++e) {
            const bool active = it.Value()->IsEdgeActive(e);
            inactive = inactive * 3 + (active ? 1 : 2);
            numInactive += active ? 0 : 1;
        }
    EXPECT_GT(numInactive, 2 * 80 * 60) << "most cells' diagonals are near ties";
    EXPECT_EQ(TriangleSequenceFingerprint(f), 0x86a5d65c88a774dcULL);
    EXPECT_EQ(inactive, 0x9571bead746f5a65ULL);
    EXPECT_EQ(TestShapes::Fingerprint(sondrel_test::ExpectSimpleRings(f.ComputeNonclippedContour(30.5))),
              0xc6e4b7714d33f92fULL);
}

// A triangulation holds about two triangles a node. A field of a large lattice (as a grid with a
// missing node becomes) keeps its nodes and triangles in little more than the 24 bytes of a node
// and twice the 25 of a triangle, and nothing of the points it was given once they are inserted.
TEST(KVCG_ArbitraryPointScalarField, ALargeFieldHoldsAFewDozenBytesAPoint) {
    constexpr int Side = 600;
    std::vector<Sample> lattice;
    lattice.reserve(size_t(Side) * Side);
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            lattice.push_back({10.0 * i, 10.0 * j, std::hypot(i - 300.0, j - 280.0)});
    const size_t before = AllocatedBytes();
    {
        const KVCG_ArbitraryPointScalarField f = Build(lattice);
        ASSERT_EQ(f.GetNumPoints(), Side * Side);
        const double perPoint = double(AllocatedBytes() - before) / (double(Side) * Side);
        EXPECT_LT(perPoint, 90.0);
        EXPECT_GT(perPoint, 24.0 + 2 * 24.0);
    }
    EXPECT_LT(AllocatedBytes(), before + 4096);
}

namespace {
// A lattice of Side x Side nodes whose places bend away from the axes (so that no row or column
// keeps one coordinate), or one along the axes, valued by a wavy surface; the missing cells are
// not added.
struct LatticeCase {
    const char *Name;
    int32_t Side;
    std::vector<std::pair<int32_t, int32_t>> Missing;
    // A cell that lies where another does (the field drops it as a duplicate point).
    bool Duplicate;
    bool AlongAxes = false;
    // Cells added whose values are infinite (the field leaves them out, as it does such points).
    std::vector<std::pair<int32_t, int32_t>> Infinite = {};
};

KVCG_APSFLattice BentLattice(const LatticeCase &c) {
    KVCG_APSFLattice lattice;
    lattice.Values = KV_Array2D<double>(c.Side, c.Side);
    for (int32_t i = 0; i < c.Side; ++i)
        for (int32_t j = 0; j < c.Side; ++j)
            lattice.Values(i, j) = std::sin(i / 3.7) * std::cos(j / 2.9) * 40 + 0.25 * i;
    for (const auto &[i, j] : c.Infinite)
        lattice.Values(i, j) = (i + j) % 2 ? HUGE_VAL : -HUGE_VAL;
    if (c.AlongAxes) {
        for (int32_t i = 0; i < c.Side; ++i)
            lattice.X.push_back(10.0 * i + 0.001 * i * i);
        for (int32_t j = 0; j < c.Side; ++j)
            lattice.Y.push_back(-7.5 * j);
        // Two columns at one x: every node of one duplicates a node of the other.
        if (c.Duplicate)
            lattice.X[1] = lattice.X[c.Side - 2];
        return lattice;
    }
    lattice.Locations.resize(size_t(c.Side) * size_t(c.Side));
    for (int32_t i = 0; i < c.Side; ++i)
        for (int32_t j = 0; j < c.Side; ++j)
            lattice.Locations[lattice.KeyOf(i, j)] =
                KVCG_Point(10.0 * i + 0.01 * j * j, 10.0 * j + 0.003 * i * j);
    if (c.Duplicate)
        lattice.Locations[lattice.KeyOf(1, 2)] = lattice.Locations[lattice.KeyOf(c.Side - 2, c.Side - 3)];
    return lattice;
}

// The lattice's nodes, the missing left out, in a fixed shuffle.
std::vector<std::pair<int32_t, int32_t>> ShuffledNodes(const LatticeCase &c) {
    std::vector<std::pair<int32_t, int32_t>> nodes;
    for (int32_t i = 0; i < c.Side; ++i)
        for (int32_t j = 0; j < c.Side; ++j)
            if (std::find(c.Missing.begin(), c.Missing.end(), std::make_pair(i, j)) == c.Missing.end())
                nodes.push_back({i, j});
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937_64(77));
    return nodes;
}

// Everything a field answers, to the bit: its triangles in order, its nodes in order, its checksum,
// a contour, values and nearest nodes at a few places, and its extremes.
void ExpectSameField(const KVCG_ArbitraryPointScalarField &a, const KVCG_ArbitraryPointScalarField &b,
                     const std::string &what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.GetNumPoints(), b.GetNumPoints());
    EXPECT_EQ(TriangleSequenceFingerprint(a), TriangleSequenceFingerprint(b));
    auto ib = b.GetPointIterator();
    for (auto ia = a.GetPointIterator(); ia.IsValid(); ia.Increment(), ib.Increment()) {
        ASSERT_TRUE(ib.IsValid());
        EXPECT_EQ(std::memcmp(&ia.Value(), &ib.Value(), sizeof(PointType)), 0);
    }
    EXPECT_FALSE(ib.IsValid());
    EXPECT_EQ(a.GetChecksum(), b.GetChecksum());
    EXPECT_EQ(TestShapes::Fingerprint(a.ComputeNonclippedContour(5.5)),
              TestShapes::Fingerprint(b.ComputeNonclippedContour(5.5)));
    for (const KVCG_Point p : {KVCG_Point(13.3, 17.9), KVCG_Point(41.05, 22.5), KVCG_Point(3.0, 4.0)}) {
        EXPECT_EQ(std::bit_cast<uint64_t>(a.ComputeFieldValue(p)),
                  std::bit_cast<uint64_t>(b.ComputeFieldValue(p)));
        EXPECT_EQ(a.ComputeClosestPoint(p).Location, b.ComputeClosestPoint(p).Location);
    }
    EXPECT_EQ(a.GetMinimumPoint().Location, b.GetMinimumPoint().Location);
    EXPECT_EQ(a.GetMaximumPoint().Location, b.GetMaximumPoint().Location);
    EXPECT_EQ(TestShapes::Fingerprint(a.GetDefinedArea()), TestShapes::Fingerprint(b.GetDefinedArea()));
}

const LatticeCase LatticeCases[] = {
    // Under the count that is laid out along the curve: inserted one by one.
    {"small", 6, {{2, 3}}, false},
    {"small_duplicate", 7, {}, true},
    {"large_with_holes", 45, {{10, 10}, {10, 11}, {30, 2}, {44, 44}}, false},
    {"large_duplicate", 40, {{5, 5}}, true},
    {"small_along_axes", 5, {{0, 0}}, false, true},
    {"large_along_axes", 40, {{20, 20}, {3, 39}}, false, true},
    {"along_axes_duplicate_column", 30, {}, true, true},
    {"small_infinite", 6, {}, false, false, {{1, 1}, {4, 3}}},
    {"large_infinite", 40, {{7, 7}}, false, false, {{0, 0}, {12, 31}, {39, 39}}},
    {"large_along_axes_infinite", 40, {}, false, true, {{20, 21}, {0, 39}}},
};
} // namespace

// A field over a lattice, its nodes added by their cells, is the field of the same nodes added as
// points: the same triangles, nodes, contours and answers, bit for bit.
TEST(KVCG_ArbitraryPointScalarField, ALatticeFieldIsTheFieldOfItsNodesAsPoints) {
    for (const LatticeCase &c : LatticeCases) {
        const KVCG_APSFLattice lattice = BentLattice(c);
        KVCG_ArbitraryPointScalarField points(M), cells(M, BentLattice(c));
        for (const auto &[i, j] : ShuffledNodes(c)) {
            const uint32_t key = lattice.KeyOf(i, j);
            points.AddPoint(lattice.NodeAt(key).Location, lattice.Values(i, j));
            cells.AddLatticeNode(i, j);
        }
        ExpectSameField(points, cells, c.Name);
    }
}

// Changes the lattice does not describe turn the nodes whole and keep the field the points' own:
// a point off the lattice between its nodes, values changed, and a copy that goes on alone.
TEST(KVCG_ArbitraryPointScalarField, ALatticeFieldTakesPointsOffItAndChangedValues) {
    const LatticeCase c{"bent", 30, {{4, 4}}, false};
    const KVCG_APSFLattice lattice = BentLattice(c);
    const std::vector<std::pair<int32_t, int32_t>> nodes = ShuffledNodes(c);
    struct Offset : KVCG_DiscretePointScalarField::ZValueManipulator {
        KVCG_Scalar Apply(PointType p) override { return p.Z + 0.5 * p.Location.x; }
    } offset;
    KVCG_ArbitraryPointScalarField points(M), cells(M, BentLattice(c));
    const auto add = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const auto [i, j] = nodes[k];
            points.AddPoint(lattice.NodeAt(lattice.KeyOf(i, j)).Location, lattice.Values(i, j));
            cells.AddLatticeNode(i, j);
        }
    };
    add(0, 500);
    // A copy taken before the change keeps the lattice's nodes.
    KVCG_ArbitraryPointScalarField pointsCopy = points, cellsCopy = cells;
    for (KVCG_ArbitraryPointScalarField *f : {&points, &cells})
        f->AddPoint(KVCG_Point(101.5, 77.25), -3);
    add(500, nodes.size());
    ExpectSameField(points, cells, "a point off the lattice");
    points.Apply(offset);
    cells.Apply(offset);
    ExpectSameField(points, cells, "values changed");
    ExpectSameField(pointsCopy, cellsCopy, "the copy");
}

// A field told that its lattice's nodes are all in is the field of the same nodes, and a copy taken
// while the nodes were still held back inserts them all the same.
TEST(KVCG_ArbitraryPointScalarField, ALatticeFieldEndedIsTheFieldOfItsNodesAndItsCopiesToo) {
    for (const LatticeCase &c : {LatticeCases[0], LatticeCases[2], LatticeCases[5]}) {
        const KVCG_APSFLattice lattice = BentLattice(c);
        KVCG_ArbitraryPointScalarField points(M), cells(M, BentLattice(c));
        for (const auto &[i, j] : ShuffledNodes(c)) {
            points.AddPoint(lattice.NodeAt(lattice.KeyOf(i, j)).Location, lattice.Values(i, j));
            cells.AddLatticeNode(i, j);
        }
        // Each shared body is settled and copied on the change, as a copy is.
        const KVCG_ArbitraryPointScalarField pointsCopy = points, cellsCopy = cells;
        points.EndLatticeNodes();
        cells.EndLatticeNodes();
        ExpectSameField(points, cells, c.Name);
        ExpectSameField(pointsCopy, cellsCopy, std::string(c.Name) + " copy");
    }
}

// A field over a lattice holds a node in the 20 bytes of its location and key, where one of points
// holds the 24 of its location and value: the lattice's values are shared with the grid they came
// from, and its table of locations by cell is let go once every node is in.
TEST(KVCG_ArbitraryPointScalarField, ALatticeFieldHoldsANodeInItsKey) {
    const LatticeCase c{"bent", 300, {{150, 150}}, false};
    const std::vector<std::pair<int32_t, int32_t>> nodes = ShuffledNodes(c);
    KVCG_APSFLattice lattice = BentLattice(c);
    const size_t before = AllocatedBytes();
    double latticePerNode = 0, pointsPerNode = 0;
    {
        KVCG_ArbitraryPointScalarField cells(
            M, KVCG_APSFLattice{
                   KV_Array2D<double>::SharedCopy(lattice.Values), std::move(lattice.Locations), {}, {}});
        for (const auto &[i, j] : nodes)
            cells.AddLatticeNode(i, j);
        cells.EndLatticeNodes();
        ASSERT_EQ(cells.GetNumPoints(), int32_t(nodes.size()));
        latticePerNode = double(AllocatedBytes() - before) / double(nodes.size());
    }
    lattice = BentLattice(c);
    const size_t beforePoints = AllocatedBytes();
    {
        KVCG_ArbitraryPointScalarField points(M);
        for (const auto &[i, j] : nodes)
            points.AddPoint(lattice.NodeAt(lattice.KeyOf(i, j)).Location, lattice.Values(i, j));
        ASSERT_EQ(points.GetNumPoints(), int32_t(nodes.size()));
        pointsPerNode = double(AllocatedBytes() - beforePoints) / double(nodes.size());
    }
    // The lattice was made before either count began: each field's own is its nodes and triangles,
    // less the lattice's table of locations.
    EXPECT_LT(latticePerNode + 16, pointsPerNode) << latticePerNode << " " << pointsPerNode;
}
