/*
 * Checks the widening of a line into a polygon and the splitting of a line into parts that share
 * an info. Both work edge by edge, from each point to the next.
 */
#include "KVCG_LineToPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using P = KVCG_Point;

TEST(KVCG_LineToPolygon, EdgesBecomeCappedRectangles) {
    KVCG_Line line;
    line.BeginSegment();
    line.AddPoint(P(0, 0));
    line.AddPoint(P(0, 0)); // a repeated point makes nothing
    line.AddPoint(P(10, 0));
    line.EndSegment();
    const KVCG_Polygon one = KVCG_LineToPolygon(line, 1);
    // The edge of length 10 is lengthened by 1 at both ends and is 2 wide, giving 12 x 2.
    EXPECT_NEAR(std::fabs(one.ComputeArea()), 12 * 2, 1e-6);
    // This point is about 1.27 from the line's end, beyond the radius of 1, so it is inside just
    // because the cap is square and not round.
    EXPECT_TRUE(one.Contains(P(-0.9, 0.9)));
    EXPECT_FALSE(one.Contains(P(-1.1, 0)));

    KVCG_Line corner;
    corner.BeginSegment();
    corner.AddPoint(P(0, 0));
    corner.AddPoint(P(10, 0));
    corner.AddPoint(P(10, 10));
    corner.EndSegment();
    const KVCG_Polygon l = KVCG_LineToPolygon(corner, 1);
    // Two 12 x 2 rectangles overlapping in a 2 x 2 square.
    EXPECT_NEAR(std::fabs(l.ComputeArea()), 2 * 24 - 4, 1e-6);
    EXPECT_TRUE(l.Contains(P(10.5, 5)));
}

TEST(KVCG_LineToPolygon, SplitOnInfo) {
    static const char a = 0, b = 0;
    KVCG_Line line;
    line.AddUninitializedInfo();
    line.BeginSegment();
    const std::vector<std::pair<P, KVCG_Info>> pts = {
        {P(0, 0), &a}, {P(1, 0), &a}, {P(2, 0), &b}, {P(3, 0), &a}, {P(4, 0), &b}};
    for (const auto &[p, info] : pts)
        line.AddPoint(p, info);
    line.EndSegment();
    // Grouping by info makes the check independent of the order in which the parts arrive. Edges
    // 0-1, 1-2 and 3-4 belong to a and edge 2-3 to b; the gap at 2-3 splits a's part into two
    // segments.
    std::map<KVCG_Info, std::vector<std::vector<double>>> got;
    for (auto it = KVCG_SplitLineOnInfo(line); it.IsValid(); it.Increment()) {
        auto &segments = got[it.Value().Info];
        for (KVCG_LineIterator li = it.Value().Line.GetIterator(); li.IsAnotherSegment(); li.NextSegment()) {
            segments.emplace_back();
            for (; li.IsAnotherPoint(); li.NextPoint())
                segments.back().push_back(li.GetPoint().x);
        }
    }
    ASSERT_EQ(got.size(), 2u);
    // The last point's own info is never used.
    EXPECT_EQ(got[&a], (std::vector<std::vector<double>>{{0, 1, 2}, {3, 4}}));
    EXPECT_EQ(got[&b], (std::vector<std::vector<double>>{{2, 3}}));
}

} // namespace
