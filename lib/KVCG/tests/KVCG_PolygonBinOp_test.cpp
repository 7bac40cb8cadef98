#include "KVCG_PolygonBinOp.h"

#include "KVCG_TestShapes.h"
#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_SeekableStreamSink.h"

#include <cmath>
#include <crt.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestShapes::AddRing;

KVCG_Polygon Square(double x, double y, double size) {
    return KVCG_Polygon(KVCG_BBox(x, y, size, size));
}

KV_String BytesOf(const KVCG_Polygon &p) {
    KV_String bytes;
    KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
    f << p;
    return bytes;
}

// A random star-shaped ring: never crosses itself.
KVCG_Polygon RandomStar(std::mt19937 &random, double cx, double cy, int n) {
    std::uniform_real_distribution<double> radius(0.4, 1.6);
    std::vector<double> radii(static_cast<size_t>(n));
    for (double &r : radii)
        r = radius(random);
    return TestShapes::StarRing(cx, cy, radii);
}

class ScopedBadAssertAction {
public:
    explicit ScopedBadAssertAction(KV_BadAssertActionType action) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~ScopedBadAssertAction() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

const char InfoA = 0, InfoB = 0;

} // namespace

TEST(KVCG_PolygonBinOp, OverlappingSquares) {
    const KVCG_Polygon a = Square(0, 0, 1), b = Square(0.5, 0.5, 1);
    const KVCG_Polygon u = KVCG_Union(a, b, 0);
    const KVCG_Polygon i = KVCG_Intersection(a, b, 0);
    const KVCG_Polygon d = KVCG_Difference(a, b, 0);
    EXPECT_EQ(TestShapes::CountSegments(u), 1);
    EXPECT_EQ(TestShapes::CountSegments(i), 1);
    EXPECT_NEAR(u.ComputeArea(), 1.75, 1.75e-6);
    EXPECT_NEAR(i.ComputeArea(), 0.25, 0.25e-6);
    EXPECT_NEAR(d.ComputeArea(), 0.75, 0.75e-6);
    EXPECT_TRUE(u.Contains(KVCG_Point(1.4, 1.4)));
    EXPECT_FALSE(u.Contains(KVCG_Point(1.4, 0.2)));
    EXPECT_TRUE(d.Contains(KVCG_Point(0.2, 0.8)));
    EXPECT_FALSE(d.Contains(KVCG_Point(0.8, 0.8)));
    // Corners are perturbed, close to the input points but not on them.
    KVCG_LineIterator it(i);
    ASSERT_TRUE(it.IsAnotherSegment());
    for (; it.IsAnotherPoint(); it.NextPoint()) {
        const KVCG_Point p = it.GetPoint();
        const double nx = std::round(p.x * 2) / 2, ny = std::round(p.y * 2) / 2;
        EXPECT_NEAR(p.x, nx, 1e-6);
        EXPECT_NEAR(p.y, ny, 1e-6);
    }
}

TEST(KVCG_PolygonBinOp, DifferenceMakesAHole) {
    const KVCG_Polygon d = KVCG_Difference(Square(0, 0, 10), Square(2, 2, 6), 0);
    EXPECT_EQ(TestShapes::CountSegments(d), 2);
    EXPECT_NEAR(d.ComputeArea(), 64, 64e-6);
    EXPECT_FALSE(d.Contains(KVCG_Point(5, 5)));
    EXPECT_TRUE(d.Contains(KVCG_Point(1, 5)));
}

TEST(KVCG_PolygonBinOp, RandomPairsObeyInclusionExclusion) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> offset(-1.2, 1.2);
    for (int pair = 0; pair < 40; ++pair) {
        const KVCG_Polygon a = RandomStar(random, 0, 0, 5 + pair % 30);
        const KVCG_Polygon b = RandomStar(random, offset(random), offset(random), 3 + (pair * 7) % 40);
        const double areaA = a.ComputeArea(), areaB = b.ComputeArea();
        const double u = KVCG_Union(a, b, 0).ComputeArea();
        const double i = KVCG_Intersection(a, b, 0).ComputeArea();
        const double d = KVCG_Difference(a, b, 0).ComputeArea();
        const double e = KVCG_Difference(b, a, 0).ComputeArea();
        const double tolerance = 1e-6 * (areaA + areaB);
        EXPECT_NEAR(areaA + areaB, u + i, tolerance) << "pair " << pair;
        EXPECT_NEAR(areaA - i, d, tolerance) << "pair " << pair;
        EXPECT_NEAR(u, d + e + i, tolerance) << "pair " << pair;
        EXPECT_LE(i, std::min(areaA, areaB) + tolerance);
    }
}

// The bytes of the unions and intersections of a run of random pairs, all computed on the calling
// thread; the polygons are the thread's own.
std::vector<std::string> PairResults(int pairs) {
    std::mt19937 random(777);
    std::uniform_real_distribution<double> offset(-1.2, 1.2);
    std::vector<std::string> results;
    for (int pair = 0; pair < pairs; ++pair) {
        const KVCG_Polygon a = RandomStar(random, 0, 0, 5 + pair % 30);
        const KVCG_Polygon b = RandomStar(random, offset(random), offset(random), 3 + (pair * 7) % 40);
        for (const KVCG_Polygon &r : {KVCG_Union(a, b, 0), KVCG_Intersection(a, b, 0)}) {
            const KV_String bytes = BytesOf(r);
            results.emplace_back(bytes.GetCharPtr(), static_cast<size_t>(bytes.GetLength()));
        }
    }
    return results;
}

TEST(KVCG_PolygonBinOp, SweepsOnSeveralThreadsGiveTheResultsOfOne) {
    constexpr int Pairs = 30;
    const std::vector<std::string> expected = PairResults(Pairs);
    std::vector<std::vector<std::string>> got(4);
    std::vector<std::thread> threads;
    for (std::vector<std::string> &out : got)
        threads.emplace_back([&out] { out = PairResults(Pairs); });
    for (std::thread &t : threads)
        t.join();
    for (size_t k = 0; k < got.size(); ++k)
        EXPECT_TRUE(got[k] == expected) << "thread " << k;
}

// Self-crossing rings, holes by the even-odd rule and several rings per operand: every result must
// classify points as the operation of the operands' own classifications does.
TEST(KVCG_PolygonBinOp, ResultsAgreeWithPointClassification) {
    std::mt19937 random(777);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    // Vertices either anywhere, or snapped to a coarse lattice so that edges overlap, vertices
    // coincide and edges pass through vertices of the other operand.
    for (const bool snapped : {false, true}) {
        auto vertex = [&]() {
            const double x = coordinate(random), y = coordinate(random);
            return snapped ? KVCG_Point(std::round(x * 3) / 3, std::round(y * 3) / 3) : KVCG_Point(x, y);
        };
        auto randomPolygon = [&](int rings, int points) {
            KVCG_Polygon p;
            for (int r = 0; r < rings; ++r) {
                std::vector<KVCG_Point> ring;
                for (int k = 0; k < points; ++k)
                    ring.push_back(vertex());
                AddRing(p, ring);
            }
            return p;
        };
        // Lattice vertices make many crossings at one height; enough trials to meet them.
        const int trials = snapped ? 400 : 30;
        for (int trial = 0; trial < trials; ++trial) {
            KVCG_Polygon a = randomPolygon(1 + trial % 3, 4 + trial % (snapped ? 41 : 11));
            KVCG_Polygon b = randomPolygon(1 + trial % 2, 5 + trial % 7);
            if (trial % 5 == 4)
                b.SetInteriorReversed(true);
            const KVCG_Polygon results[3] = {KVCG_Union(a, b, 0), KVCG_Intersection(a, b, 0),
                                             KVCG_Difference(a, b, 0)};
            for (int probe = 0; probe < 200; ++probe) {
                const KVCG_Point p(coordinate(random) * 1.1, coordinate(random) * 1.1);
                if (a.CalculateDistanceTo(p) < 1e-5 || b.CalculateDistanceTo(p) < 1e-5)
                    continue;
                const bool inA = a.Contains(p), inB = b.Contains(p);
                EXPECT_EQ(results[0].Contains(p), inA || inB) << "union, trial " << trial << " " << snapped;
                EXPECT_EQ(results[1].Contains(p), inA && inB)
                    << "intersection, trial " << trial << " " << snapped;
                EXPECT_EQ(results[2].Contains(p), inA && !inB)
                    << "difference, trial " << trial << " " << snapped;
            }
        }
    }
}

// Self-crossing rings with their vertices on a lattice of thirds: edges overlap and pass through
// vertices, and many pairs of nearly parallel edges cross at the same height of one beam.
TEST(KVCG_PolygonBinOp, ManyCrossingsAtOneHeight) {
    const int ring1[][2] = {{-3, -2}, {1, -1},  {-1, -2}, {2, 0},   {-1, 0}, {0, -1}, {-1, 1}, {3, -1},
                            {3, -1},  {-2, -2}, {0, 1},   {3, 2},   {3, 1},  {1, -3}, {1, 0},  {3, 1},
                            {1, 3},   {0, 0},   {2, -2},  {-3, -1}, {1, -3}, {3, -1}, {2, -1}, {-2, -2},
                            {2, 2},   {0, -2},  {-1, 1},  {-1, 2},  {-1, 2}, {-2, 0}, {3, -1}, {-2, -1},
                            {-3, -3}, {-2, -2}, {3, -2},  {-3, -2}};
    const int ring2[][2] = {{2, -2}, {-1, 0}, {-2, -2}, {2, 0},  {-2, 2},  {-2, -1}, {0, 1},   {0, 0},
                            {2, 1},  {3, 0},  {2, -2},  {-3, 3}, {-2, 3},  {0, -3},  {1, 2},   {-3, 0},
                            {2, 3},  {-1, 0}, {-2, 0},  {3, 2},  {2, -2},  {-2, 0},  {-2, -3}, {-2, -1},
                            {2, 1},  {3, -2}, {3, -2},  {0, 1},  {-1, -2}, {0, -3},  {3, -1},  {0, 0},
                            {0, 2},  {1, -2}, {0, -2},  {2, -2}};
    auto ring = [](const int(*points)[2], size_t n) {
        std::vector<KVCG_Point> r;
        for (size_t k = 0; k < n; ++k)
            r.push_back(KVCG_Point(points[k][0] / 3.0, points[k][1] / 3.0));
        return r;
    };
    KVCG_Polygon a, b;
    AddRing(a, ring(ring1, std::size(ring1)));
    AddRing(a, ring(ring2, std::size(ring2)));
    const int ring3[][2] = {{0, -2}, {0, 3}, {-1, 0}, {-1, 2}, {-2, -2}, {0, -1}, {-1, 1}, {1, 2}, {3, 1}};
    const int ring4[][2] = {{-1, -3}, {-3, -3}, {-1, 0},  {-2, -1}, {1, -1},
                            {-1, 2},  {-1, -3}, {-1, -3}, {-1, 1}};
    AddRing(b, ring(ring3, std::size(ring3)));
    AddRing(b, ring(ring4, std::size(ring4)));
    const KVCG_Polygon results[3] = {KVCG_Union(a, b, 0), KVCG_Intersection(a, b, 0),
                                     KVCG_Difference(a, b, 0)};
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            const KVCG_Point p(-1.05 + i * 0.0532, -1.03 + j * 0.0527);
            if (a.CalculateDistanceTo(p) < 1e-5 || b.CalculateDistanceTo(p) < 1e-5)
                continue;
            const bool inA = a.Contains(p), inB = b.Contains(p);
            EXPECT_EQ(results[0].Contains(p), inA || inB) << p.x << ", " << p.y;
            EXPECT_EQ(results[1].Contains(p), inA && inB) << p.x << ", " << p.y;
            EXPECT_EQ(results[2].Contains(p), inA && !inB) << p.x << ", " << p.y;
        }
}

TEST(KVCG_PolygonBinOp, CirclesGiveTheLensArea) {
    const double r = 1, d = 1;
    const KVCG_Polygon a = TestShapes::RegularPolygon(0, 0, r, 4000);
    const KVCG_Polygon b = TestShapes::RegularPolygon(d, 0, r, 4000);
    const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    EXPECT_NEAR(KVCG_Intersection(a, b, 0).ComputeArea(), lens, 1e-5);
    EXPECT_NEAR(KVCG_Union(a, b, 0).ComputeArea(), 2 * M_PI - lens, 1e-5);
}

TEST(KVCG_PolygonBinOp, DegenerateContacts) {
    struct Case {
        const char *name;
        KVCG_Polygon a, b;
        double unionArea, intersectionArea, differenceArea;
    };
    const Case cases[] = {
        {"shared edge", Square(0, 0, 1), Square(1, 0, 1), 2, 0, 1},
        {"shared partial edge", Square(0, 0, 1), Square(1, 0.5, 1), 2, 0, 1},
        {"touching corners", Square(0, 0, 1), Square(1, 1, 1), 2, 0, 1},
        {"identical", Square(0, 0, 1), Square(0, 0, 1), 1, 1, 0},
        {"inside touching an edge", Square(0, 0, 4), Square(0, 1, 2), 16, 4, 12},
        {"hole filled exactly", TestShapes::SquareWithHole(0, 10, 2, 8), Square(2, 2, 6), 100, 0, 64},
        {"hole partly covered", TestShapes::SquareWithHole(0, 10, 2, 8), Square(5, 5, 10), 148, 16, 48},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(KVCG_Union(c.a, c.b, 0).ComputeArea(), c.unionArea, 1e-5) << c.name;
        EXPECT_NEAR(KVCG_Intersection(c.a, c.b, 0).ComputeArea(), c.intersectionArea, 1e-5) << c.name;
        EXPECT_NEAR(KVCG_Difference(c.a, c.b, 0).ComputeArea(), c.differenceArea, 1e-5) << c.name;
    }
}

TEST(KVCG_PolygonBinOp, ReversedInteriors) {
    const KVCG_Polygon a = Square(0, 0, 1);
    KVCG_Polygon b = Square(0.5, 0.5, 1);
    b.SetInteriorReversed(true);
    const KVCG_Polygon i = KVCG_Intersection(a, b, 0);
    EXPECT_FALSE(i.GetInteriorReversed());
    EXPECT_NEAR(i.ComputeArea(), 0.75, 1e-6);

    KVCG_Polygon notA = a;
    notA.SetInteriorReversed(true);
    const KVCG_Polygon u = KVCG_Union(notA, b, 0);
    EXPECT_TRUE(u.GetInteriorReversed());
    EXPECT_NEAR(u.ComputeArea(), 0.25, 1e-6);
    EXPECT_TRUE(u.Contains(KVCG_Point(5, 5)));
    EXPECT_FALSE(u.Contains(KVCG_Point(0.75, 0.75)));
}

TEST(KVCG_PolygonBinOp, ListsAndEmptyInputs) {
    KV_Array<KVCG_Polygon> none(0);
    const KVCG_Polygon emptyUnion = KVCG_PerformBinaryOperation(none, 0, KVCG_PolygonBinOp::BinOp_Union, 0);
    EXPECT_TRUE(emptyUnion.IsEmpty());
    EXPECT_FALSE(emptyUnion.GetInteriorReversed());
    const KVCG_Polygon everything = KVCG_Intersection(none.GetIterator(), 0);
    EXPECT_TRUE(everything.IsEmpty());
    EXPECT_TRUE(everything.GetInteriorReversed());
    EXPECT_TRUE(everything.Contains(KVCG_Point(1e9, -3)));

    KV_Array<KVCG_Polygon> squares(5);
    for (int k = 0; k < 5; ++k)
        squares[k] = Square(k * 0.5, 0, 1);
    EXPECT_NEAR(KVCG_Union(squares.GetIterator(), 0).ComputeArea(), 3, 1e-5);
    EXPECT_NEAR(
        KVCG_PerformBinaryOperation(squares, 2, KVCG_PolygonBinOp::BinOp_Intersection, 0).ComputeArea(), 0.5,
        1e-6);

    // Rings of fewer than four stored points take no part.
    KVCG_Polygon withSliver = Square(0, 0, 1);
    AddRing(withSliver, {{5, 5}, {6, 5}});
    EXPECT_NEAR(KVCG_Union(withSliver, KVCG_Polygon(), 0).ComputeArea(), 1, 1e-6);
    EXPECT_TRUE(KVCG_Intersection(Square(0, 0, 1), KVCG_Polygon(), 0).IsEmpty());
}

// Cells of a grid share every edge and corner with their neighbours: the union of all of them is the
// whole block, and of a checkerboard half of it, touching only at corners.
TEST(KVCG_PolygonBinOp, UnionOfGridCells) {
    const int n = 12;
    KV_Array<KVCG_Polygon> all(n * n), board(n * n / 2);
    int black = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            all[i * n + j] = Square(i, j, 1);
            if ((i + j) % 2 == 0)
                board[black++] = Square(i, j, 1);
        }
    const KVCG_Polygon block = KVCG_Union(all.GetIterator(), 0);
    EXPECT_NEAR(block.ComputeArea(), n * n, 1e-4);
    EXPECT_TRUE(block.Contains(KVCG_Point(5.5, 6.5)));
    EXPECT_TRUE(block.Contains(KVCG_Point(6.0001, 6.0001)));
    const KVCG_Polygon checkerboard = KVCG_Union(board.GetIterator(), 0);
    EXPECT_NEAR(checkerboard.ComputeArea(), n * n / 2, 1e-4);
    EXPECT_TRUE(checkerboard.Contains(KVCG_Point(0.5, 0.5)));
    EXPECT_FALSE(checkerboard.Contains(KVCG_Point(1.5, 0.5)));
    EXPECT_NEAR(KVCG_Difference(block, checkerboard, 0).ComputeArea(), n * n / 2, 1e-4);
}

TEST(KVCG_PolygonBinOp, RemoveIntersectionsSplitsABowTie) {
    KVCG_Polygon bowTie;
    AddRing(bowTie, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    const KVCG_Polygon clean = KVCG_RemoveIntersections(bowTie);
    EXPECT_EQ(TestShapes::CountSegments(clean), 2);
    EXPECT_NEAR(clean.ComputeArea(), 2, 1e-6);
    KVCG_LineIterator it(clean);
    for (; it.IsAnotherSegment(); it.NextSegment())
        EXPECT_NEAR(KVCG_Polygon::ComputeAreaOfSegment(it.GetCurrentSegmentPrefix()), 1, 1e-6);
    EXPECT_TRUE(clean.Contains(KVCG_Point(0.5, 1)));
    EXPECT_TRUE(clean.Contains(KVCG_Point(1.5, 1)));
    EXPECT_FALSE(clean.Contains(KVCG_Point(1, 0.5)));
}

TEST(KVCG_PolygonBinOp, SameInputSameBytes) {
    std::mt19937 random(99);
    const KVCG_Polygon a = RandomStar(random, 0, 0, 50), b = RandomStar(random, 0.5, 0.2, 60);
    const KV_String first = BytesOf(KVCG_Union(a, b, 0));
    // Another operation in between moves the generator; the next one reseeds it.
    KVCG_Intersection(b, a, 0);
    EXPECT_EQ(BytesOf(KVCG_Union(a, b, 0)), first);
}

TEST(KVCG_PolygonBinOp, InfosFollowTheirEdges) {
    KVCG_Polygon a = Square(0, 0, 1), b = Square(0.5, 0.5, 1);
    a.SetAllInfo(&InfoA);
    b.SetAllInfo(&InfoB);
    const KVCG_Polygon i = KVCG_Intersection(a, b, 0);
    ASSERT_TRUE(i.HasInfo());
    EXPECT_TRUE(i.ContainsInfo(&InfoA));
    EXPECT_TRUE(i.ContainsInfo(&InfoB));
    // The result is the square 0.5..1: its right and top edges come from a, the others from b.
    KVCG_LineIterator it(i);
    ASSERT_TRUE(it.IsAnotherSegment());
    KVCG_Point p = it.GetPoint();
    KVCG_Info info = it.GetInfo();
    for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
        const KVCG_Point q = it.GetPoint();
        const KVCG_Point m((p.x + q.x) / 2, (p.y + q.y) / 2);
        const bool fromA = std::fabs(m.x - 1) < 1e-6 || std::fabs(m.y - 1) < 1e-6;
        EXPECT_EQ(info, fromA ? &InfoA : &InfoB) << m.x << ", " << m.y;
        p = q;
        info = it.GetInfo();
    }
    EXPECT_FALSE(KVCG_Intersection(a, Square(0.5, 0.5, 1), 0).HasInfo());
}

TEST(KVCG_PolygonBinOp, RecenterKeepsFarAwayShapesAccurate) {
    const double far = 3.0e6;
    const KVCG_Polygon u = KVCG_Union(Square(far, far, 1), Square(far + 0.5, far + 0.5, 1),
                                      KVCG_PolygonBinOp::BinOpOption_Recenter);
    EXPECT_NEAR(u.ComputeArea(), 1.75, 1e-5);
    const KVCG_BBox box = u.GetBoundingBox();
    EXPECT_NEAR(box.x, far, 1e-6);
    EXPECT_NEAR(box.y, far, 1e-6);
}

// When every attempt fails the operation must not hand back an empty polygon as its result.
TEST(KVCG_PolygonBinOp, RunningOutOfAttemptsIsReported) {
    struct Case {
        const char *name;
        KVCG_Polygon a;
    };
    const Case cases[] = {
        // The working frame overflows when the points are rotated.
        {"beyond the double range when rotated", Square(1.5e308, 1.5e308, 1e307)},
        // Edge slopes overflow in the sweep: a floating-point fault inside every attempt.
        {"overflow inside the sweep", KVCG_Polygon(KVCG_BBox(-1e308, -1e308, 1.5e308, 1.5e308))},
    };
    for (const Case &c : cases) {
        const KVCG_Polygon b = Square(0, 0, 1);
        EXPECT_THROW(KVCG_Union(c.a, b, KVCG_PolygonBinOp::BinOpOption_ThrowOnExcessiveAttempts),
                     KVCG_PolygonBinOpExcessiveAttemptCountErrorException)
            << c.name;
        // Without the option too it is the ordinary error, whatever the assertions do: data reach
        // it, so it must not end the program as a failed assertion would.
        for (const KV_BadAssertActionType action :
             {KV_BadAssertAction_ThrowException, KV_BadAssertAction_Ignore}) {
            const ScopedBadAssertAction scoped(action);
            EXPECT_THROW(KVCG_Union(c.a, b, 0), KVCG_PolygonBinOpExcessiveAttemptCountErrorException)
                << c.name;
        }
    }
}

TEST(KVCG_PolygonBinOp, CallersFloatingPointStateSurvives) {
    const unsigned int before = _control87(0, 0);
    {
        // The caller traps invalid operations, division by zero and overflow; a fault inside an
        // attempt must fail the attempt, not raise a signal, and the caller's traps come back.
        KV_FloatingPointContext context;
        const unsigned int trapping = _control87(0, 0);
        const KVCG_Polygon huge(KVCG_BBox(-1e308, -1e308, 1.5e308, 1.5e308));
        EXPECT_THROW(
            KVCG_Union(huge, Square(0, 0, 1), KVCG_PolygonBinOp::BinOpOption_ThrowOnExcessiveAttempts),
            KVCG_PolygonBinOpExcessiveAttemptCountErrorException);
        EXPECT_EQ(_control87(0, 0), trapping);
        EXPECT_NEAR(KVCG_Union(Square(0, 0, 1), Square(0.5, 0.5, 1), 0).ComputeArea(), 1.75, 1e-6);
        EXPECT_EQ(_control87(0, 0), trapping);
    }
    EXPECT_EQ(_control87(0, 0), before);
}

namespace {
// A ring of n vertices around a circle with two ripples, like a wavy noise contour.
KVCG_Polygon WavyRing(double cx, double cy, int n, double phase) {
    std::vector<double> radii(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        radii[static_cast<size_t>(k)] =
            1000 * (1 + 0.05 * std::sin(40 * a + phase) + 0.02 * std::sin(237 * a));
    }
    return TestShapes::StarRing(cx, cy, radii);
}
} // namespace

TEST(KVCG_PolygonBinOp, ResultsArePinnedToTheirBits) {
    // Large crossing rings, many coincident edges (cells of a grid), random stars and a ring that
    // crosses itself: the sweep's rings, their order and every coordinate bit are pinned.
    const KVCG_Polygon a = WavyRing(0, 0, 4000, 0), b = WavyRing(600, 150, 4000, 1.3);
    KV_Array<KVCG_Polygon> cells(36);
    for (int k = 0; k < 36; ++k)
        cells[k] = Square(k / 6, k % 6, 1);
    std::mt19937 random(11);
    const KVCG_Polygon s1 = RandomStar(random, 0, 0, 60), s2 = RandomStar(random, 0.5, 0.2, 45);
    std::vector<KVCG_Point> twisted;
    for (int k = 0; k < 30; ++k)
        twisted.push_back(KVCG_Point(std::cos(k * 2.2), std::sin(k * 2.2) * (1 + 0.1 * k)));
    KVCG_Polygon knot;
    AddRing(knot, twisted);
    const uint32_t r = KVCG_PolygonBinOp::BinOpOption_Recenter;
    const KVCG_Polygon results[] = {
        KVCG_Union(a, b, r),
        KVCG_Intersection(a, b, r),
        KVCG_Difference(a, b, r),
        KVCG_Union(cells.GetIterator(), 0),
        KVCG_Union(s1, s2, 0),
        KVCG_Intersection(s1, s2, 0),
        KVCG_RemoveIntersections(knot),
        KVCG_Union(Square(0, 0, 1), Square(1, 0.5, 1), 0),
        KVCG_Intersection(Square(0, 0, 1), Square(0, 0, 1), 0),
        KVCG_Union(TestShapes::SquareWithHole(0, 10, 2, 8), Square(5, 5, 10), 0),
    };
    // Recorded from the sweep as it was first written; a change of any bit of any result shows here.
    // The union of the cells was recorded again when points closer than the frame's perturbation
    // became one point, the closing one included.
    const uint64_t pinned[] = {
        0xb9bae41d2bf110e7ULL, 0x7a57ee9c619082f4ULL, 0x9291e8b062c66beaULL, 0x5d9095df24dcb7d4ULL,
        0x3ff2c90b1cfcdba7ULL, 0xdcb7c28bb92db527ULL, 0xdbeec9f9a3820197ULL, 0x931cfb817eff943eULL,
        0x0f085259f1135f61ULL, 0x48b73fdd4c67af2dULL,
    };
    ASSERT_EQ(std::size(results), std::size(pinned));
    for (size_t k = 0; k < std::size(results); ++k)
        EXPECT_EQ(TestShapes::Fingerprint(results[k]), pinned[k]) << "result " << k;
}
