/*
 * Checks the segment and arc geometry against fixed expected values. The closest approach and
 * intersection tests for segments walk tables of cases, one row holding the input and every
 * expected field, while the remaining tests call the functions one by one. The tests share no
 * state, so they can run in any order.
 */
#include "KVGEO_Arc.h"
#include "KVGEO_LineSegment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = KV_Point<double>;

// The rows cover a segment of zero length, a point beyond End, a point before Begin and one whose
// foot lies inside. The clamped and unclamped parameters differ only in the middle two, as with 1
// and 2 for the point (2, 0).
TEST(KVGEO_LineSegment, ClosestApproach) {
    const struct {
        KVGEO_LineSegment s;
        P p;
        double x, y, parameter, unclamped, distance;
    } cases[] = {
        {KVGEO_LineSegment(3, 4, 3, 4), P(10, 10), 3, 4, 0, 0, std::hypot(7, 6)},
        {KVGEO_LineSegment(0, 0, 1, 0), P(2, 0), 1, 0, 1, 2, 1},
        {KVGEO_LineSegment(0, 0, 1, 0), P(-1, 1), 0, 0, 0, -1, std::sqrt(2.0)},
        {KVGEO_LineSegment(0, 0, 4, 0), P(1, 3), 1, 0, 0.25, 0.25, 3},
    };
    for (const auto &c : cases) {
        // Both argument orders must give the same result, so each row is checked twice.
        for (const KVGEO_ClosestApproachInfo &r :
             {KVGEO_FindClosestApproach(c.s, c.p), KVGEO_FindClosestApproach(c.p, c.s)}) {
            EXPECT_DOUBLE_EQ(r.Point.x, c.x);
            EXPECT_DOUBLE_EQ(r.Point.y, c.y);
            EXPECT_DOUBLE_EQ(r.Parameter, c.parameter);
            EXPECT_DOUBLE_EQ(r.UnclampedParameter, c.unclamped);
            EXPECT_DOUBLE_EQ(r.Distance, c.distance);
        }
    }
}

TEST(KVGEO_LineSegment, ExtendAndPoints) {
    const KVGEO_LineSegment s(P(0, 0), P(1, 0));
    // A negative parameter moves Begin alone: 0 + (-1) * (1 - 0) = -1, with End left at 1.
    const KVGEO_LineSegment back = KVGEO_Extend(s, -1);
    EXPECT_EQ(back.Begin.x, -1);
    EXPECT_EQ(back.End.x, 1);
    EXPECT_EQ(KVGEO_Extend(s, 3).End.x, 3);
    EXPECT_EQ(KVGEO_Extend(s, 0.5).Begin.x, 0);
    EXPECT_EQ(KVGEO_Extend(s, 0.5).End.x, 1);
    EXPECT_EQ(s.GetMidpoint().x, 0.5);
    EXPECT_EQ(s.GetPointAlongSegment(2).x, 2);
    const KVGEO_LineSegment d;
    EXPECT_EQ(d.End.x, 1);
    EXPECT_EQ(d.End.y, 1);
    EXPECT_EQ(KVGEO_FindDistance(P(0, 0), P(3, 4)), 5);
}

// The third row is the parallel case, whose expected point is the Begin of the first segment with
// both parameters 0. The last row has lines that cross at (3, 0) while the first segment ends at x
// = 1, so the lines meet and the segments do not.
TEST(KVGEO_LineSegment, Intersections) {
    const struct {
        KVGEO_LineSegment a, b;
        bool segments, lines;
        double x, y, t1, t2;
    } cases[] = {
        {KVGEO_LineSegment(0, 0, 2, 2), KVGEO_LineSegment(0, 2, 2, 0), true, true, 1, 1, 0.5, 0.5},
        {KVGEO_LineSegment(0, 0, 1, 1), KVGEO_LineSegment(0, 2, 2, 0), true, true, 1, 1, 1, 0.5},
        {KVGEO_LineSegment(0, 0, 1, 0), KVGEO_LineSegment(5, 5, 6, 5), false, false, 0, 0, 0, 0},
        {KVGEO_LineSegment(0, 0, 4, 2), KVGEO_LineSegment(1, -1, 1, 1), true, true, 1, 0.5, 0.25, 0.75},
        {KVGEO_LineSegment(0, 0, 1, 0), KVGEO_LineSegment(3, -1, 3, 1), false, true, 3, 0, 3, 0.5},
    };
    for (const auto &c : cases) {
        const KVGEO_IntersectionInfo r = KVGEO_FindIntersection(c.a, c.b);
        EXPECT_EQ(r.SegmentsIntersect, c.segments);
        EXPECT_EQ(r.LinesIntersect, c.lines);
        EXPECT_EQ(r.LinesParallel, !c.lines);
        // KVGEO_AreParallel computes its own cross product, so this catches the two parallel tests
        // drifting apart.
        EXPECT_EQ(KVGEO_AreParallel(c.a, c.b), !c.lines);
        EXPECT_NEAR(r.Point.x, c.x, 1e-12);
        EXPECT_NEAR(r.Point.y, c.y, 1e-12);
        EXPECT_NEAR(r.Parameter1, c.t1, 1e-12);
        EXPECT_NEAR(r.Parameter2, c.t2, 1e-12);
    }
}

TEST(KVGEO_Arc, ClosestApproach) {
    const KVGEO_Arc arc;
    const KVGEO_ClosestApproachInfo mid = KVGEO_FindClosestApproach(arc, P(1, 1));
    EXPECT_DOUBLE_EQ(mid.UnclampedParameter, 0.5);
    EXPECT_NEAR(mid.Point.x, std::cos(M_PI / 4), 1e-15);
    EXPECT_NEAR(mid.Point.y, std::sin(M_PI / 4), 1e-15);
    const KVGEO_ClosestApproachInfo below = KVGEO_FindClosestApproach(P(0, -1), arc);
    // Direction 270 over a sweep of 90 from 0 gives 3. The clamped parameter is nevertheless 0,
    // not 1, because the start is 90 degrees away and the end 180.
    EXPECT_DOUBLE_EQ(below.UnclampedParameter, 3);
    EXPECT_EQ(below.Parameter, 0);
    EXPECT_NEAR(below.Point.x, 1, 1e-15);
    EXPECT_NEAR(below.Distance, std::sqrt(2.0), 1e-15);
    // Equal distances to both ends give the end point.
    const KVGEO_ClosestApproachInfo tie = KVGEO_FindClosestApproach(arc, P(-1, -1));
    // Direction 225 lies 135 degrees from both the end at 90 and the start at 360.
    EXPECT_EQ(tie.Parameter, 1);
    // Clockwise: from 90 sweeping -90, the point at 45 degrees is halfway.
    const KVGEO_Arc cw(P(0, 0), 2, 90, -90);
    EXPECT_DOUBLE_EQ(KVGEO_FindClosestApproach(cw, P(3, 3)).UnclampedParameter, 0.5);
    const KVGEO_ClosestApproachInfo centre = KVGEO_FindClosestApproach(cw, P(0, 0));
    // The centre has no direction of its own; the start of the arc is expected, here at 90 degrees
    // and radius 2, so (0, 2).
    EXPECT_EQ(centre.Parameter, 0);
    EXPECT_NEAR(centre.Point.y, 2, 1e-15);
    // 300 + 90 = 390 is expected back within one turn, as 30.
    EXPECT_EQ(KVGEO_Arc(P(0, 0), 1, 300, 90).GetEndDirection(), 30);
    EXPECT_NEAR(KVGEO_Arc(P(1, 1), 2, 0, 90).GetEndPoint().y, 3, 1e-15);
    EXPECT_NEAR(arc.GetPointFromDirection(180).x, -1, 1e-15);
}

} // namespace
