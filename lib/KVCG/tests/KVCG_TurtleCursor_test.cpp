#include "KVCG_TurtleCursor.h"

#include "KVCG_TestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using P = KVCG_Point;

const auto &Points = TestPoints::AllPoints;

TEST(KVCG_TurtleCursor, MovesAndTurns) {
    KVCG_TurtleCursor t(P(0, 0), 0, false);
    t.GoForward(10);
    EXPECT_EQ(t.GetLocation().x, 10);
    t.TurnLeft(90, 0);
    EXPECT_EQ(t.GetHeading(), 90);
    t.GoForward(5);
    EXPECT_NEAR(t.GetLocation().x, 10, 1e-12);
    EXPECT_NEAR(t.GetLocation().y, 5, 1e-12);

    KVCG_TurtleCursor a(P(0, 0), 0, false), b(P(0, 0), 0, false);
    a.TurnLeft(-30, 4);
    b.TurnRight(30, 4);
    EXPECT_EQ(a.GetHeading(), b.GetHeading());
    EXPECT_EQ(a.GetLocation().x, b.GetLocation().x);
    EXPECT_EQ(a.GetLocation().y, b.GetLocation().y);
}

TEST(KVCG_TurtleCursor, TurnsToHeadingsTakeTheRightWay) {
    const struct {
        double from, to;
        int kind; // 0 TurnToHeading, 1 TurnLeftToHeading
        double radius, wantX, wantY;
    } cases[] = {
        // With radius 1 from (0, 0) the end point tells the direction and amount of the turn.
        {350, 10, 0, 0, 0, 0},
        {0, 180, 0, 1, 0, 2}, // half turn goes left
        {10, 10, 1, 1, 0, 0}, // to the current heading: nothing
    };
    for (const auto &c : cases) {
        KVCG_TurtleCursor t(P(0, 0), c.from, false);
        if (c.kind == 0)
            t.TurnToHeading(c.to, c.radius);
        else
            t.TurnLeftToHeading(c.to, c.radius);
        EXPECT_NEAR(t.GetHeading(), c.to, 1e-9);
        EXPECT_NEAR(t.GetLocation().x, c.wantX, 1e-9) << c.from << "->" << c.to;
        EXPECT_NEAR(t.GetLocation().y, c.wantY, 1e-9) << c.from << "->" << c.to;
    }
    // Turning right by 20 from 10 to 350 with radius 1 ends below the start; left by 340 from 10 ends
    // elsewhere.
    KVCG_TurtleCursor right(P(0, 0), 10, false), left(P(0, 0), 10, false);
    right.TurnToHeading(350, 1);
    left.TurnLeftToHeading(350, 1);
    EXPECT_NEAR(right.GetHeading(), 350, 1e-9);
    EXPECT_LT(right.GetLocation().y, 0.2);
    EXPECT_GT(std::hypot(right.GetLocation().x, right.GetLocation().y), 0.1);
    EXPECT_NEAR(left.GetHeading(), 350, 1e-9);
    EXPECT_GT(std::fabs(left.GetLocation().x - right.GetLocation().x), 0.05);
}

TEST(KVCG_TurtleCursor, ArcsAreDrawnAsChords) {
    KVCG_LineTurtleCursor t(P(0, 0), 0);
    t.TogglePenDown();
    t.TurnLeft(90, 10);
    const std::vector<P> pts = Points(t.GetLine());
    ASSERT_EQ(pts.size(), 1u + 16u);
    EXPECT_NEAR(pts.back().x, 10, 1e-9);
    EXPECT_NEAR(pts.back().y, 10, 1e-9);
    EXPECT_EQ(t.GetHeading(), 90);

    KVCG_LineTurtleCursor s(P(0, 0), 0);
    s.TogglePenDown();
    s.TurnLeft(180, 0.5);
    const std::vector<P> one = Points(s.GetLine());
    ASSERT_EQ(one.size(), 2u);
    EXPECT_NEAR(one[1].y, 1, 1e-12);
    EXPECT_NEAR(one[1].x, 0, 1e-12);
}

// A turn of many circles draws what one circle and its rest draw, however many circles it holds,
// and still ends where the whole turn ends. Two circles draw one; a turn within two circles, or of
// a small radius (one straight move), is drawn as before.
TEST(KVCG_TurtleCursor, ATurnBeyondWholeCirclesIsDrawnAsOneCircleAndItsRest) {
    const struct {
        double Sweep, Drawn, Radius;
        size_t Points;
    } cases[] = {
        {720, 360, 1000, 121},   {3690, 450, 1000, 151}, {500, 500, 1000, 168},       {1e9, 640, 1000, 215},
        {-1e9, -640, 1000, 215}, {1e8, 640, 1000, 215},  {1e9 + 0.5, 640.5, 10, 113}, {1e9, 640, 0.5, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sweep);
        EXPECT_EQ(KVCG_GetDrawnSweep(c.Sweep), c.Drawn);
        KVCG_LineTurtleCursor turn(P(0, 0), 0), drawn(P(0, 0), 0);
        turn.TogglePenDown();
        drawn.TogglePenDown();
        turn.TurnLeft(c.Sweep, c.Radius);
        drawn.TurnLeft(c.Drawn, c.Radius);
        const std::vector<P> a = Points(turn.GetLine()), b = Points(drawn.GetLine());
        ASSERT_EQ(a.size(), c.Points);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x) << i;
            EXPECT_EQ(a[i].y, b[i].y) << i;
        }
        // The last point is the turn's own end, within the rounding of the large angle's sine.
        EXPECT_NEAR(a.back().x, turn.GetLocation().x, 1e-4);
        EXPECT_NEAR(a.back().y, turn.GetLocation().y, 1e-4);
        EXPECT_NEAR(a.back().x, b.back().x, 1e-4);
        EXPECT_NEAR(a.back().y, b.back().y, 1e-4);
        EXPECT_NEAR(turn.GetHeading(), drawn.GetHeading(), 1e-6);
    }
    // A sweep so large that its angle keeps no rest still draws within two circles.
    KVCG_LineTurtleCursor huge(P(0, 0), 0);
    huge.TogglePenDown();
    huge.TurnLeft(1e300, 1000);
    EXPECT_LE(Points(huge.GetLine()).size(), 241u);
    // A sweep that is not finite has no end: the pen draws nothing more than its start.
    KVCG_LineTurtleCursor endless(P(0, 0), 0);
    endless.TogglePenDown();
    endless.TurnRight(std::numeric_limits<double>::infinity(), 1000);
    EXPECT_EQ(Points(endless.GetLine()).size(), 1u);
    EXPECT_EQ(KVCG_GetDrawnSweep(std::nan("")), 0);
}

TEST(KVCG_TurtleCursor, PolygonCursorClosesItsRing) {
    KVCG_PolygonTurtleCursor t(P(0, 0), 0);
    t.TogglePenDown();
    for (int k = 0; k < 3; ++k) {
        t.GoForward(2);
        t.TurnLeft(90, 0);
    }
    t.TogglePenDown();
    const std::vector<P> pts = Points(t.GetPolygon());
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_EQ(pts.back().y, 0);
}

TEST(KVCG_TurtleCursor, HeadingsAndClosestApproach) {
    EXPECT_EQ(KVCG_TurtleCursor::ComputeHeadingToP2FromP1(P(0, 0), P(0, -1)), 270);
    EXPECT_EQ(KVCG_TurtleCursor::ComputeHeadingToP2FromP1(P(3, 3), P(3, 3)), 0);
    const KVCG_TurtleCursor t(P(0, 0), 0, false);
    EXPECT_NEAR(t.GetDistanceToClosestApproach(P(5, 3)), 5, 1e-12);
    EXPECT_LT(t.GetDistanceToClosestApproach(P(-2, 1)), 0);
}

TEST(KVCG_TurtleCursor, RotatedRectangleOutline) {
    const std::vector<P> pts = Points(KVCG_RotatedRectangle(P(1, 1), P(2, 1), 90).ToPolygon());
    const std::vector<P> want = {P(1, 1), P(1, 3), P(0, 3), P(0, 1), P(1, 1)};
    ASSERT_EQ(pts.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(pts[k].x, want[k].x, 1e-12) << k;
        EXPECT_NEAR(pts[k].y, want[k].y, 1e-12) << k;
    }
    EXPECT_EQ(KVCG_RotatedRectangle(), KVCG_RotatedRectangle(P(0, 0), P(0, 0), 0));
    EXPECT_NE(KVCG_RotatedRectangle(P(1, 1), P(2, 1), 90), KVCG_RotatedRectangle(P(1, 1), P(2, 1), 91));
}

} // namespace
