/*
 * Checks how lines and polygons are cut against an upright rectangle, a rotated rectangle and a
 * general polygon. The line tests share one path: MakeLine builds a KVCG_Line from nested point
 * lists, the clipper cuts it, Read turns the result back into nested lists, and ExpectSegments
 * compares them in order. The rectangle cases expect an exact point order, while the polygon cases
 * accept either direction and a wider tolerance. Other tests follow the info pointers through a
 * cut and check that a polygon which is really a rectangle is recognised as one.
 */
#include "KVCG_Clipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using P = KVCG_Point;
using Segments = std::vector<std::vector<P>>;

KVCG_Line MakeLine(const Segments &segments) {
    KVCG_Line line;
    for (const auto &s : segments) {
        line.BeginSegment();
        for (const P &p : s)
            line.AddPoint(p);
        line.EndSegment();
    }
    return line;
}

Segments Read(const KVCG_Line &line) {
    Segments out;
    // One iterator serves both loops: the inner one uses up the points of the current segment,
    // then NextSegment moves on to the next.
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        out.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            out.back().push_back(it.GetPoint());
    }
    return out;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves just this helper, so a
// table test still runs its remaining cases; the size checks come first to keep the indexing below
// in range.
void ExpectSegments(const Segments &got, const Segments &want, const char *name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t s = 0; s < got.size(); ++s) {
        ASSERT_EQ(got[s].size(), want[s].size()) << name << " segment " << s;
        for (size_t k = 0; k < got[s].size(); ++k) {
            EXPECT_NEAR(got[s][k].x, want[s][k].x, 1e-9) << name << " " << s << "," << k;
            EXPECT_NEAR(got[s][k].y, want[s][k].y, 1e-9) << name << " " << s << "," << k;
        }
    }
}

TEST(KVCG_Clipper, LinesAgainstARectangle) {
    const KVCG_Clipper clipper(KVCG_Rect(0, 0, 10, 10));
    // The area is not closed on all sides: a stretch along x = 0 is kept, while one along y = 0 is
    // dropped. A path that leaves and returns becomes two segments. The line y = x + 10 meets the
    // area just at (0, 10) and gives a segment of two equal points, whereas y = x + 13 passes the
    // corner although its bounding box overlaps the area.
    const struct {
        const char *name;
        Segments in, out;
    } cases[] = {
        {"inside", {{P(1, 1), P(9, 2), P(5, 8)}}, {{P(1, 1), P(9, 2), P(5, 8)}}},
        {"bounding box touches", {{P(10, 2), P(12, 5)}}, {}},
        {"across", {{P(-5, 5), P(15, 5)}}, {{P(0, 5), P(10, 5)}}},
        {"diagonal", {{P(-5, -5), P(15, 15)}}, {{P(0, 0), P(10, 10)}}},
        {"leaves and re-enters",
         {{P(2, 2), P(2, 15), P(5, 15), P(5, 2)}},
         {{P(2, 2), P(2, 10)}, {P(5, 10), P(5, 2)}}},
        {"along LoY is outside", {{P(-5, 0), P(5, 0), P(5, 5)}}, {{P(5, 0), P(5, 5)}}},
        {"along LoX is inside", {{P(0, -5), P(0, 5), P(5, 5)}}, {{P(0, 0), P(0, 5), P(5, 5)}}},
        {"misses a corner", {{P(-5, 8), P(8, 21)}}, {}},
        {"cuts a corner", {{P(-2, 8), P(4, 14)}}, {{P(0, 10), P(0, 10)}}},
        // Enters at HiY (x = 2), leaves at LoY (x = 5).
        {"outside to outside", {{P(-1, 20), P(11, -20)}}, {{P(2, 10), P(5, 0)}}},
    };
    for (const auto &c : cases)
        ExpectSegments(Read(clipper.Clip(MakeLine(c.in))), c.out, c.name);
}

// A point's info describes the edge that starts there. The cut at x = 0 lies on the edge from a to
// b and so carries a; the cut at x = 10 lies on the edge from b to c and carries b, so c does not
// appear.
TEST(KVCG_Clipper, ClippedEndPointsCarryTheInfoOfTheCutEdge) {
    static const char a = 0, b = 0, c = 0;
    KVCG_Line line;
    // The info array has to exist before a point with an info is added; AddPoint throws otherwise.
    line.AddUninitializedInfo();
    line.BeginSegment();
    line.AddPoint(P(-5, 5), &a);
    line.AddPoint(P(5, 5), &b);
    line.AddPoint(P(15, 5), &c);
    line.EndSegment();
    const KVCG_Line out = KVCG_Clipper(KVCG_Rect(0, 0, 10, 10)).Clip(line);
    KVCG_LineIterator it = out.GetIterator();
    ASSERT_TRUE(it.IsAnotherSegment());
    ASSERT_EQ(it.GetNumPointsInCurrentSegment(), 3);
    EXPECT_EQ(it.GetInfo(), &a);
    EXPECT_EQ(it.GetPoint().x, 0);
    it.NextPoint();
    EXPECT_EQ(it.GetInfo(), &b);
    it.NextPoint();
    EXPECT_EQ(it.GetPoint().x, 10);
    EXPECT_EQ(it.GetInfo(), &b);
}

// The area |x - 5| + |y - 5| <= 5, as a ring that repeats its first point to close itself.
KVCG_Polygon Diamond() {
    KVCG_Polygon d;
    d.BeginSegment();
    for (const P &p : {P(5, 0), P(10, 5), P(5, 10), P(0, 5), P(5, 0)})
        d.AddPoint(p);
    d.EndSegment();
    return d;
}

TEST(KVCG_Clipper, LineAgainstAPolygon) {
    const KVCG_Clipper clipper(Diamond(), 0);
    EXPECT_TRUE(clipper.IsInsideClippingArea(P(5, 5)));
    // (1, 1) is inside the diamond's bounding box, but 4 + 4 is more than 5, so a test of the box
    // alone would get this wrong.
    EXPECT_FALSE(clipper.IsInsideClippingArea(P(1, 1)));
    const Segments got = Read(clipper.Clip(MakeLine({{P(-5, 5), P(15, 5)}})));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), 2u);
    // The cut line may come back in either direction, so the ends are sorted before they are
    // compared.
    const double lo = std::fmin(got[0][0].x, got[0][1].x), hi = std::fmax(got[0][0].x, got[0][1].x);
    EXPECT_NEAR(lo, 0, 1e-6);
    EXPECT_NEAR(hi, 10, 1e-6);
    EXPECT_NEAR(got[0][0].y, 5, 1e-6);
}

TEST(KVCG_Clipper, PolygonAgainstAPolygonMarksTheCutEdges) {
    KVCG_Clipper clipper(Diamond(), 0);
    static const char mark = 0;
    clipper.SetClippedEdgeInfo(&mark);
    EXPECT_EQ(clipper.GetClippedEdgeInfo(), &mark);
    KVCG_Polygon square(KVCG_BBox(0, 0, 5, 5));
    // Clears the infos first, so that a mark found in the result must come from the clipping.
    square.SetAllInfo(nullptr);
    const KVCG_Polygon out = clipper.Clip(square);
    // The diamond's edge from (0, 5) to (5, 0) halves the 5 x 5 square: 25 / 2 = 12.5. The sign of
    // the area depends on the winding, hence fabs.
    EXPECT_NEAR(std::fabs(out.ComputeArea()), 12.5, 1e-6);
    bool marked = false;
    for (KVCG_PolygonIterator it = out.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            marked = marked || it.GetInfo() == &mark;
    EXPECT_TRUE(marked);
}

TEST(KVCG_Clipper, RectanglePolygonUsesTheRectanglePath) {
    const KVCG_Clipper fromPolygon(KVCG_Polygon(KVCG_BBox(0, 0, 10, 10)), 0);
    const KVCG_Clipper fromRect(KVCG_Rect(0, 0, 10, 10));
    // Part of this line runs along y = 0, where the edge rule decides the result, so a different
    // treatment of the border would show up here.
    const KVCG_Line line = MakeLine({{P(-5, 0), P(5, 0), P(5, 5)}});
    ExpectSegments(Read(fromPolygon.Clip(line)), Read(fromRect.Clip(line)), "same");
    EXPECT_TRUE(fromPolygon.IsInsideClippingArea(P(10, 10)));
    // A clipper built without an area lets the line through as one segment.
    const KVCG_Clipper none;
    EXPECT_EQ(Read(none.Clip(line)).size(), 1u);
}

TEST(KVCG_Clipper, RotatedRectangle) {
    // The turn is about the first point: the side of length 4 swings from the x axis to the y
    // axis, and the side of length 2 ends up pointing towards smaller x.
    const KVCG_RotatedRectangle r(P(10, 10), P(4, 2), 90); // covers x 8 to 10, y 10 to 14
    const KVCG_Clipper clipper(r);
    const KVCG_Line line = MakeLine({{P(5, 11), P(15, 11)}});
    ExpectSegments(Read(clipper.Clip(line)), {{P(8, 11), P(10, 11)}}, "rotated");
    EXPECT_TRUE(clipper.IsInsideClippingArea(P(9, 13)));
    EXPECT_FALSE(clipper.IsInsideClippingArea(P(11, 13)));
    // The same rectangle given as a polygon is recognised and clips alike.
    const KVCG_Clipper fromPolygon(r.ToPolygon(), 0);
    ExpectSegments(Read(fromPolygon.Clip(line)), {{P(8, 11), P(10, 11)}}, "rotated polygon");
}

TEST(KVCG_Clipper, ClassifierRecognisesRectangles) {
    const KVCG_Polygon axis(KVCG_BBox(1, 2, 3, 4));
    EXPECT_TRUE(KVCG_PolygonClassifier::IsAxisAlignedRectangle(axis));
    const KVCG_Rect rect = KVCG_PolygonClassifier::ConvertToAxisAlignedRectangle(axis);
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.y, 2);
    EXPECT_EQ(rect.width, 3);
    EXPECT_EQ(rect.height, 4);
    const KVCG_Polygon turned = KVCG_RotatedRectangle(P(0, 0), P(3, 1), 30).ToPolygon();
    EXPECT_FALSE(KVCG_PolygonClassifier::IsAxisAlignedRectangle(turned));
    EXPECT_TRUE(KVCG_PolygonClassifier::IsRotatedRectangle(turned));
    const KVCG_RotatedRectangle back = KVCG_PolygonClassifier::ConvertToRotatedRectangle(turned);
    // Compares the product because the sides may come back swapped, as 3 x 1 or 1 x 3.
    EXPECT_NEAR(back.Size.x * back.Size.y, 3, 1e-9);
    // The rebuilt ring may start at another corner or run the other way, so each corner is looked
    // up instead of compared by index.
    const std::vector<P> a = Read(back.ToPolygon())[0], b = Read(turned)[0];
    for (const P &p : b) {
        bool found = false;
        for (const P &q : a)
            found = found || (std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9);
        EXPECT_TRUE(found);
    }
    // Four corners with right angles at (0, 0) and (0, 3), but a slanted side from (4, 0) to (5,
    // 3). Counting corners is not enough to reject it.
    KVCG_Polygon notRect;
    notRect.BeginSegment();
    for (const P &p : {P(0, 0), P(4, 0), P(5, 3), P(0, 3), P(0, 0)})
        notRect.AddPoint(p);
    notRect.EndSegment();
    EXPECT_FALSE(KVCG_PolygonClassifier::IsRotatedRectangle(notRect));
    EXPECT_FALSE(KVCG_PolygonClassifier::IsAxisAlignedRectangle(notRect));
}

} // namespace
