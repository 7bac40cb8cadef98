/*
 * Feeds points and lines to the hull builder and compares the closed ring it returns, corner by
 * corner. The builder keeps its points between queries, so adding and asking may alternate.
 */
#include "KVCG_ConvexHull.h"

#include "KVCG_TestPoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const auto &Ring = TestPoints::AllPoints;

std::vector<KVCG_Point> HullOf(const std::vector<KVCG_Point> &points) {
    KVCG_ConvexHull hull;
    for (const KVCG_Point &p : points)
        hull.Add(p);
    return Ring(hull.GetConvexHull());
}

TEST(KVCG_ConvexHull, Table) {
    using P = KVCG_Point;
    // The expected rings start at the smallest x, at the greater y on a tie, and run
    // counter-clockwise. Fewer than three points give nothing; collinear points give a line out
    // and back.
    const struct {
        const char *name;
        std::vector<P> in, out;
    } cases[] = {
        {"none", {}, {}},
        {"one", {P(1, 1)}, {}},
        {"two", {P(1, 1), P(2, 2)}, {}},
        {"square and centre",
         {P(0, 0), P(1, 0), P(1, 1), P(0, 1), P(0.5, 0.5)},
         {P(0, 1), P(0, 0), P(1, 0), P(1, 1), P(0, 1)}},
        {"collinear", {P(0, 0), P(1, 1), P(2, 2)}, {P(0, 0), P(2, 2), P(0, 0)}},
        {"edge point and repeated corner",
         {P(0, 0), P(1, 0), P(2, 0), P(2, 2), P(0, 0), P(2, 2), P(0, 2)},
         {P(0, 2), P(0, 0), P(2, 0), P(2, 2), P(0, 2)}},
    };
    for (const auto &c : cases) {
        const auto got = HullOf(c.in);
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (size_t k = 0; k < got.size(); ++k) {
            // Exact comparison works because the expected corners are input points, not computed
            // ones.
            EXPECT_EQ(got[k].x, c.out[k].x) << c.name << " " << k;
            EXPECT_EQ(got[k].y, c.out[k].y) << c.name << " " << k;
        }
    }
}

TEST(KVCG_ConvexHull, PointsAddedAfterAQueryCount) {
    KVCG_ConvexHull hull;
    KVCG_Line line;
    line.BeginSegment();
    line.AddPoint(KVCG_Point(0, 0));
    line.AddPoint(KVCG_Point(4, 0));
    line.AddPoint(KVCG_Point(0, 4));
    line.EndSegment();
    hull.Add(line);
    EXPECT_EQ(Ring(hull.GetConvexHull()).size(), 4u);
    // (4, 4) becomes a corner and (1, 1) lies inside, so the ring grows from four points to five,
    // counting the closing one.
    hull.Add(KVCG_Point(4, 4));
    hull.Add(KVCG_Point(1, 1));
    const auto ring = Ring(hull.GetConvexHull());
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring[0].x, 0);
    EXPECT_EQ(ring[0].y, 4);
    EXPECT_DOUBLE_EQ(hull.GetConvexHull().ComputeArea(), 16);
}

} // namespace
