/*
 * Smooths short lines and rings and checks which points come out, where they lie and whether the
 * result stays simple. Line builds a one-segment input, with or without an info per point,
 * KVCG_Smooth returns a new shape, and Points flattens that shape for comparison. Input points are
 * expected to survive exactly, so Contains compares without tolerance. The flag in the parameters
 * chooses between smoothing a segment as a whole and smoothing just its tagged stretches.
 */
#include "KVCG_Smooth.h"

#include "KVCG_TestPoints.h"
#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using P = KVCG_Point;

// Serves lines and polygons alike. The last test's Case has a member of the same name, reached
// through k, so Points(out) still means this helper there.
const auto &Points = TestPoints::AllPoints;

// infos is either empty or at least as long as points, because infos[k] is read without a check.
// Info is switched on before the first point is added, and each point then brings its own.
KVCG_Line Line(const std::vector<P> &points, const std::vector<KVCG_Info> &infos = {}) {
    KVCG_Line line;
    if (!infos.empty())
        line.AddUninitializedInfo();
    line.BeginSegment();
    for (size_t k = 0; k < points.size(); ++k) {
        if (infos.empty())
            line.AddPoint(points[k]);
        else
            line.AddPoint(points[k], infos[k]);
    }
    line.EndSegment();
    return line;
}

// Ignores order and repeats, so an input with duplicates still passes when its output holds the
// point once.
bool Contains(const std::vector<P> &pts, const P &p) {
    for (const P &q : pts)
        if (q.x == p.x && q.y == p.y)
            return true;
    return false;
}

TEST(KVCG_Smooth, PointCountsOfSmallCases) {
    // The corner's two chords have length 1: a minimum of 1 allows one new point on each, 3 + 2 =
    // 5, while 1.5 exceeds both and leaves 3. Repeats are dropped when adjacent, so a line that
    // returns to its first point keeps all three.
    const struct {
        const char *name;
        std::vector<P> in;
        double minSegment, maxAngle, tension;
        size_t outCount;
    } cases[] = {
        {"tension 50 returns the input, parameters unchecked", {P(0, 0), P(1, 0), P(1, 1)}, -1, 90, 50, 3},
        {"two points", {P(0, 0), P(5, 5)}, 0.1, 3, 1, 2},
        {"three points, first equals last", {P(0, 0), P(5, 5), P(0, 0)}, 0.1, 3, 1, 3},
        {"duplicates disappear", {P(0, 0), P(0, 0), P(5, 5), P(5, 5)}, 0.1, 3, 1, 2},
        {"corner, minimum 1: two new points", {P(0, 0), P(1, 0), P(1, 1)}, 1, 3, 1, 5},
        {"corner, minimum above every chord", {P(0, 0), P(1, 0), P(1, 1)}, 1.5, 3, 1, 3},
        {"straight line", {P(0, 0), P(1, 0), P(3, 0), P(7, 0)}, 0.01, 3, 1, 4},
    };
    for (const auto &c : cases) {
        const KVCG_SmoothingParametersType params(c.minSegment, c.maxAngle, c.tension, SmoothFlag_Ignore,
                                                  nullptr);
        const std::vector<P> out = Points(KVCG_Smooth(Line(c.in), params));
        EXPECT_EQ(out.size(), c.outCount) << c.name;
        for (const P &p : c.in)
            EXPECT_TRUE(Contains(out, p)) << c.name;
    }
}

TEST(KVCG_Smooth, CornerGetsPointsOnTheSplineAtHalfParameters) {
    const KVCG_SmoothingParametersType params(1, 3, 1, SmoothFlag_Ignore, nullptr);
    const std::vector<P> out = Points(KVCG_Smooth(Line({P(0, 0), P(1, 0), P(1, 1)}), params));
    // The later indices rely on this count: 0, 2 and 4 are input points, 1 and 3 are new.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[2].x, 1);
    EXPECT_EQ(out[2].y, 0);
    EXPECT_EQ(out[4].y, 1);
    // The curve bulges outside the corner's chords, symmetrically about the diagonal.
    EXPECT_NEAR(out[1].x, 1 - out[3].y, 1e-12);
    EXPECT_NEAR(out[1].y, 1 - out[3].x, 1e-12);
    // The first chord lies on y = 0 and the line then turns towards y = 1, so bulging outwards
    // means a negative y.
    EXPECT_LT(out[1].y, 0);
    EXPECT_GT(out[1].x, 0.4);
    EXPECT_LT(out[1].x, 0.6);
}

TEST(KVCG_Smooth, ClosedRingStaysClosedAndSmooth) {
    const KVCG_SmoothingParametersType params(0.05, 5, 1, SmoothFlag_Ignore, nullptr);
    KVCG_Polygon square(KVCG_BBox(0, 0, 10, 10));
    // Set so that the check below can show the result does not carry the reversal over.
    square.SetInteriorReversed(true);
    const KVCG_Polygon out = KVCG_Smooth(square, params);
    EXPECT_FALSE(out.GetInteriorReversed());
    const std::vector<P> pts = Points(out);
    ASSERT_GT(pts.size(), 20u);
    EXPECT_EQ(pts.front().x, pts.back().x);
    EXPECT_EQ(pts.front().y, pts.back().y);
    // Equal tangents at the closing point: the turn there is small like everywhere else.
    const P a = pts[pts.size() - 2], b = pts[0], c = pts[1];
    // The last point repeats the first, so the incoming edge starts at the last but one. The
    // remainder handles headings on both sides of 180 degrees: from 179 to -179 the raw difference
    // is -358, which becomes 2.
    const double turn = std::fabs(
        std::remainder(std::atan2(c.y - b.y, c.x - b.x) - std::atan2(b.y - a.y, b.x - a.x), 2 * M_PI));
    EXPECT_LT(turn * 180 / M_PI, 10);
    // The curves bulge outside the 10 by 10 square, so the area exceeds 100; the absolute value
    // makes the check independent of its sign.
    EXPECT_GT(std::fabs(out.ComputeArea()), 100);
}

TEST(KVCG_Smooth, PiecewiseKeepsNullStretchesStraight) {
    static const char tagged = 0;
    const std::vector<P> pts = {P(0, 0), P(10, 0), P(10, 10), P(20, 10), P(20, 20), P(30, 20)};
    // The edge from (10, 0) to (10, 10) stays straight although its end is tagged: the null at its
    // start is enough.
    const std::vector<KVCG_Info> infos = {nullptr, nullptr, &tagged, &tagged, &tagged, nullptr};
    const KVCG_SmoothingParametersType params(0.5, 5, 1, SmoothFlag_SmoothWhereDifferent, nullptr);
    const KVCG_Line out = KVCG_Smooth(Line(pts, infos), params);
    const std::vector<P> got = Points(out);
    ASSERT_TRUE(out.HasInfo());
    // The null stretch (0,0)-(10,0)-(10,10) keeps its points exactly and gets none in between.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[1].x, 10);
    EXPECT_EQ(got[1].y, 0);
    EXPECT_EQ(got[2].x, 10);
    EXPECT_EQ(got[2].y, 10);
    EXPECT_GT(got.size(), pts.size()) << "the tagged stretch is smoothed";
    for (const P &p : pts)
        EXPECT_TRUE(Contains(got, p));

    // The extra point is far from the others, so its presence shows in the point count here and in
    // the last x below, which would be 30 without it.
    KVCG_Line twoSegments = Line(pts, infos);
    twoSegments.BeginSegment();
    twoSegments.AddPoint(P(50, 50), nullptr);
    twoSegments.EndSegment();
    EXPECT_EQ(Points(KVCG_Smooth(twoSegments, params)).size(), got.size())
        << "one-point segments are dropped";
    const KVCG_SmoothingParametersType whole(0.5, 5, 1, SmoothFlag_Ignore, nullptr);
    EXPECT_EQ(Points(KVCG_Smooth(twoSegments, whole)).back().x, 50) << "whole-segment smoothing keeps them";
}

} // namespace

namespace {

// Where the spline under tension would cross the part's other edges, the part is smoothed less:
// every result is simple, keeps every input point, and still gets points on the curve elsewhere.
TEST(KVCG_Smooth, APartThatSmoothingWouldMakeCrossItselfIsSmoothedLessThere) {
    static const char contour = 0;
    const KVCG_Info c = &contour;
    // Points and Infos run in parallel. In the first contour case the stretch at y = 0.3 runs just
    // above the null edge on y = 0, so a downward bulge of more than 0.3 there would cross it.
    struct Case {
        const char *Name;
        std::vector<P> Points;
        std::vector<KVCG_Info> Infos; // empty: smoothed whole
    } cases[] = {
        // A notch one unit wide at the top, 99 deep: the curves on its sides bulge across each
        // other.
        {"deep notch",
         {P(0, 0), P(100, 0), P(100, 100), P(50.5, 100), P(50, 1), P(49.5, 100), P(0, 100), P(0, 0)},
         {}},
        // A line that turns back twice one unit from itself.
        {"serpentine ring",
         {P(0, 0), P(30, 0), P(30, 1), P(1, 1), P(1, 2), P(30, 2), P(30, 3), P(0, 3), P(0, 0)},
         {}},
        {"serpentine line", {P(0, 0), P(30, 0), P(30, 1), P(1, 1), P(1, 2), P(30, 2), P(30, 3), P(0, 3)}, {}},
        // A contour stretch that turns back just above the straight stretch along the grid's edge.
        {"contour beside the edge",
         {P(0, 0), P(100, 0), P(60, 0.3), P(20, 0.3), P(0, 40), P(0, 0)},
         {nullptr, c, c, c, nullptr, nullptr}},
        {"contour beside the edge, entering steeply",
         {P(0, 0), P(100, 0), P(99, 0.2), P(50, 0.2), P(49, 30), P(0, 30), P(0, 0)},
         {nullptr, c, c, c, c, nullptr, nullptr}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        const KVCG_SmoothingParametersType params(
            1, 3, 2, k.Infos.empty() ? SmoothFlag_Ignore : SmoothFlag_SmoothWhereDifferent, nullptr);
        // The input is checked first, so that a crossing found in the output must come from the
        // smoothing.
        const KVCG_Line input = Line(k.Points, k.Infos);
        EXPECT_EQ(sondrel_test::FirstInvalidRing(input), "") << "the input is simple";
        const KVCG_Line out = KVCG_Smooth(input, params);
        EXPECT_EQ(sondrel_test::FirstInvalidRing(out), "");
        const std::vector<P> got = Points(out);
        for (const P &p : k.Points)
            EXPECT_TRUE(Contains(got, p));
        // Returning the input unchanged would pass the checks above, so extra points are required
        // as well.
        EXPECT_GT(got.size(), k.Points.size()) << "smoothed where it does not cross";
    }
}

} // namespace
