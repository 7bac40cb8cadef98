/*
 * Covers the line and polygon container: growth, sharing of a body between copies, measurements,
 * containment, clean-up functions and the stored forms. A line is one run of slots in which each
 * segment takes a prefix slot followed by its points, and the expected sizes count both. The
 * helpers build lines from point and info lists and read one segment back for comparison. Segments
 * are normally written as BeginSegment, AddPoint calls, EndSegment; separate tests cover what
 * happens without the first step.
 */
#include "KVCG_Line.h"

#include "KVCG_TestShapes.h"
#include "KV_Exception.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Distinct info values for the tests; only their addresses matter.
const char InfoX = 0, InfoY = 0, InfoZ = 0, InfoW = 0, InfoR = 0;

// The points, or the infos, of one segment.
template <class T>
std::vector<T> SegmentValues(const KVCG_Line &line, int segment, T (KVCG_LineIterator::*get)() const) {
    // An index past the last segment gives an empty vector, just as an empty segment does, so
    // tests that need to tell them apart also check the size or the segment count.
    std::vector<T> values;
    KVCG_LineIterator it(line);
    for (int s = 0; it.IsAnotherSegment(); it.NextSegment(), ++s)
        if (s == segment)
            for (; it.IsAnotherPoint(); it.NextPoint())
                values.push_back((it.*get)());
    return values;
}

std::vector<KVCG_Point> PointsOf(const KVCG_Line &line, int segment = 0) {
    return SegmentValues(line, segment, &KVCG_LineIterator::GetPoint);
}

std::vector<KVCG_Info> InfosOf(const KVCG_Line &line, int segment = 0) {
    return SegmentValues(line, segment, &KVCG_LineIterator::GetInfo);
}

// Needs one info for each point, since infos is read with the index of the point.
KVCG_Line LineWithInfos(const std::vector<KVCG_Point> &points, const std::vector<KVCG_Info> &infos) {
    KVCG_Line line;
    line.AddUninitializedInfo();
    line.BeginSegment();
    for (size_t k = 0; k < points.size(); ++k)
        line.AddPoint(points[k], infos[k]);
    line.EndSegment();
    return line;
}

KVCG_Line LineOf(const std::vector<KVCG_Point> &points) {
    KVCG_Line line;
    line.BeginSegment();
    for (const KVCG_Point &p : points)
        line.AddPoint(p);
    line.EndSegment();
    return line;
}

KV_String TextOf(const KVCG_Line &line) {
    KV_StringStream s(0);
    s << line;
    return s;
}

} // namespace

// Fifteen points and their prefix fill the 16 slots exactly. The second segment then forces a
// growth of 2 x 16 on top of the 16, giving 48, and the size becomes 16 + 2 = 18. The old points
// must survive the move.
TEST(KVCG_Line, GrowthAddsTwiceTheCapacity) {
    KVCG_Line line;
    EXPECT_EQ(line.GetCapacity(), 16);
    line.BeginSegment();
    for (int k = 0; k < 15; ++k)
        line.AddPoint(KVCG_Point(k, 0));
    line.EndSegment();
    EXPECT_EQ(line.GetCapacity(), 16);
    EXPECT_EQ(line.GetRemainingCapacity(), 0);
    line.BeginSegment();
    line.AddPoint(KVCG_Point(99, 0));
    line.EndSegment();
    EXPECT_EQ(line.GetCapacity(), 48);
    EXPECT_EQ(line.GetSize(), 18);
    EXPECT_EQ(PointsOf(line, 1)[0], KVCG_Point(99, 0));
    EXPECT_EQ(PointsOf(line, 0).size(), 15u);
}

TEST(KVCG_Line, PointsAddedWithNoSegmentBegunMakeTheFirstSegment) {
    // Forty points outgrow every starting capacity, so the implicit start must also grow the body.
    std::vector<KVCG_Point> points;
    for (int k = 0; k < 40; ++k)
        points.emplace_back(k, -k);
    // The body that two of the cases start from, so adding points to them must first give them a
    // body of their own.
    const KVCG_Line shared(KVCG_Point(7, 7), KVCG_Point(8, 8));
    struct Case {
        const char *name;
        std::function<KVCG_Line()> make;
        std::vector<KVCG_Point> before; // the segment the line holds already
    };
    const Case cases[] = {
        {"new", [] { return KVCG_Line(); }, {}},
        {"no capacity", [] { return KVCG_Line(0); }, {}},
        {"copy of a shared line", [&] { return KVCG_Line(shared); }, {{7, 7}, {8, 8}}},
        {"assigned",
         [&] {
             KVCG_Line line(4);
             line = shared;
             return line;
         },
         {{7, 7}, {8, 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KVCG_Line line = c.make();
        for (const KVCG_Point &p : points)
            line.AddPoint(p);
        line.EndSegment();
        // Where the line already holds a segment, the new points go into a second one and leave
        // the first as it was.
        const int segment = c.before.empty() ? 0 : 1;
        EXPECT_EQ(PointsOf(line, segment), points);
        if (segment) {
            EXPECT_EQ(PointsOf(line, 0), c.before);
        }
        // Forty points and a prefix make 41 slots. The lines that start with two points hold 2 + 1
        // more, 44 in all; the others add 0.
        EXPECT_EQ(line.GetSize(), int(c.before.size() + !c.before.empty()) + 41);
    }
    EXPECT_EQ(PointsOf(shared), (std::vector<KVCG_Point>{{7, 7}, {8, 8}})) << "the shared body is untouched";

    KVCG_Polygon ring;
    ring.AddPoint(KVCG_Point(0, 0));
    ring.AddPoint(KVCG_Point(1, 0));
    ring.AddPoint(KVCG_Point(1, 1));
    // Repeats (0, 0) at the end. It has to run before EndSegment, while the ring is still being
    // built.
    ring.InsureLastPointEqualsFirst();
    ring.EndSegment();
    EXPECT_EQ(PointsOf(ring), (std::vector<KVCG_Point>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_DOUBLE_EQ(ring.ComputeArea(), 0.5);

    // Ending with no segment begun and no point added gives one empty segment.
    KVCG_Line none;
    none.EndSegment();
    // The one slot is the prefix of the empty segment.
    EXPECT_EQ(none.GetSize(), 1);
    EXPECT_TRUE(PointsOf(none).empty());
}

TEST(KVCG_Line, BoxConstructorMakesClosedCounterClockwiseRing) {
    const KVCG_Polygon box(KVCG_BBox(0, 0, 2, 1));
    // One prefix and five points, with the corner (0, 0) stored twice to close the ring. The
    // capacity is exactly that, so adding anything more makes the body grow.
    EXPECT_EQ(box.GetSize(), 6);
    EXPECT_EQ(box.GetRemainingCapacity(), 0);
    const std::vector<KVCG_Point> expected = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(PointsOf(box), expected);
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(box.GetFirstSlot()),
              KVCG_Polygon::Direction_CounterClockwise);
}

TEST(KVCG_Line, CopiesAreIndependentAfterAChange) {
    KVCG_Line a(KVCG_Point(0, 0), KVCG_Point(1, 1));
    KVCG_Line b(a);
    EXPECT_TRUE(a == b);
    // Moves every point by the offset. The body is shared until this change, so a must still start
    // at (0, 0) afterwards.
    b += KVCG_Point(5, 0);
    EXPECT_EQ(PointsOf(a)[0], KVCG_Point(0, 0));
    EXPECT_EQ(PointsOf(b)[0], KVCG_Point(5, 0));
    EXPECT_FALSE(a == b);

    KVCG_Line c = LineWithInfos({{0, 0}, {1, 0}}, {&InfoX, &InfoX});
    KVCG_Line d(c);
    // The info array needs the same separation as the points: writing through d must not reach c.
    d.SetAllInfo(&InfoY);
    EXPECT_EQ(InfosOf(c), (std::vector<KVCG_Info>{&InfoX, &InfoX}));
    EXPECT_EQ(InfosOf(d), (std::vector<KVCG_Info>{&InfoY, &InfoY}));

    KVCG_Line e(a);
    e = e; // self-assignment keeps the body alive
    EXPECT_TRUE(e == a);
}

TEST(KVCG_Line, InfoNeedsAnInfoArray) {
    KVCG_Line line;
    line.BeginSegment();
    // The exception comes after the point has been stored. The segment is therefore still open
    // with (1, 2) in it, and EndSegment completes a valid line without infos.
    EXPECT_THROW(line.AddPoint(KVCG_Point(1, 2), &InfoX), KV_Exception);
    line.EndSegment();
    EXPECT_FALSE(line.HasInfo());
    EXPECT_EQ(PointsOf(line), (std::vector<KVCG_Point>{{1, 2}}));
}

TEST(KVCG_Line, EmptyLineMeasures) {
    const KVCG_Line line;
    EXPECT_EQ(line.GetBoundingBox(), KVCG_BBox(0, 0, 0, 0));
    // With nothing to measure to, the distance is the largest double, so an empty line cannot win
    // a search for the nearest one.
    EXPECT_EQ(line.CalculateDistanceTo(KVCG_Point(3, 4)), DBL_MAX);
    EXPECT_EQ(line.CalculateLength(), 0);
    EXPECT_EQ(TextOf(line), KV_String("Empty\n"));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(KVCG_Line, OnePointSegment) {
    const KVCG_Line line = LineOf({{1, 1}});
    EXPECT_FALSE(line.IsEmpty());
    KVCG_LineIterator it(line);
    ASSERT_TRUE(it.IsAnotherSegment());
    // A single point is both first and last, so the segment counts as closed. It is also
    // degenerate, which is why the clean-up below removes it, though the line is not empty.
    EXPECT_TRUE(it.IsCurrentSegmentClosed());
    EXPECT_TRUE(it.IsSegmentDegenerate());
    // The offsets are 3 and 4, so the distance is 5. A segment without edges is measured to its
    // point.
    EXPECT_EQ(line.CalculateDistanceTo(KVCG_Point(4, 5)), 5);
    EXPECT_EQ(TestShapes::CountSegments(KVCG_RemoveDegenerateSegments(line)), 0);
}

TEST(KVCG_Line, DistanceLengthAndBox) {
    KVCG_Line line = LineOf({{0, 0}, {3, 4}, {3, 10}});
    // The edges are 5 and 6 long. The axis-aligned length adds the x and y steps instead: 3 + 4 +
    // 6 = 13.
    EXPECT_EQ(line.CalculateLength(), 11);
    EXPECT_EQ(line.CalculateAxisAlignedSegmentLength(), 13);
    EXPECT_EQ(line.CalculateDistanceTo(KVCG_Point(5, 7)), 2);   // beside the second edge
    EXPECT_EQ(line.CalculateDistanceTo(KVCG_Point(-3, -4)), 5); // before the first point
    EXPECT_EQ(line.GetBoundingBox(), KVCG_BBox(0, 0, 3, 10));
    // The box has been asked for already, so this also checks that a box from before the move is
    // not returned. Just the origin changes; 3 and 10 are width and height.
    line += KVCG_Point(1, 1);
    EXPECT_EQ(line.GetBoundingBox(), KVCG_BBox(1, 1, 3, 10));
}

TEST(KVCG_Polygon, UnitSquareContainment) {
    struct Case {
        KVCG_Point p;
        bool inside;
    };
    // Of the points on the border, just the one on the left edge counts as inside. The right, top
    // and bottom edges and the corner (0, 0) are outside.
    const Case cases[] = {{{0.5, 0.5}, true}, {{0, 0.5}, true}, {{0.5, 0}, false}, {{1, 0.5}, false},
                          {{0.5, 1}, false},  {{0, 0}, false},  {{2, 2}, false}};
    KVCG_Polygon square(KVCG_BBox(0, 0, 1, 1));
    for (const Case &c : cases)
        EXPECT_EQ(square.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    square.SetInteriorReversed(true);
    // Reversing the interior flips the border points as well, so each point is inside exactly one
    // of the two versions.
    for (const Case &c : cases)
        EXPECT_EQ(square.Contains(c.p), !c.inside) << c.p.x << ", " << c.p.y;
}

TEST(KVCG_Polygon, SquareWithHole) {
    KVCG_Polygon p = TestShapes::SquareWithHole(0, 10, 2, 8);
    // The outer ring has area 100 and the hole 36, leaving 64.
    EXPECT_EQ(p.ComputeArea(), 64);
    EXPECT_FALSE(p.Contains(KVCG_Point(5, 5)));
    EXPECT_TRUE(p.Contains(KVCG_Point(1, 5)));
    KVCG_PolygonIterator it = p.GetIterator();
    ASSERT_TRUE(it.IsAnotherSegment());
    EXPECT_TRUE(it.InsideOfSegmentIsInsideOfPolygon());
    it.NextSegment();
    ASSERT_TRUE(it.IsAnotherSegment());
    EXPECT_FALSE(it.InsideOfSegmentIsInsideOfPolygon());

    // With the interior on the left, the outer ring has to run counter-clockwise and the hole
    // clockwise. The area stays 64, as it does not depend on the winding the rings had before.
    p.SetInteriorWindingDirection(KVCG_Polygon::Interior_OnLeft);
    KVCG_LineIterator w(p);
    ASSERT_TRUE(w.IsAnotherSegment());
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(w.GetCurrentSegmentPrefix()),
              KVCG_Polygon::Direction_CounterClockwise);
    w.NextSegment();
    ASSERT_TRUE(w.IsAnotherSegment());
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(w.GetCurrentSegmentPrefix()),
              KVCG_Polygon::Direction_Clockwise);
    EXPECT_EQ(p.ComputeArea(), 64);
}

TEST(KVCG_Polygon, DirectionAndCompactness) {
    KVCG_Polygon square(KVCG_BBox(0, 0, 1, 1));
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(square.GetFirstSlot()),
              KVCG_Polygon::Direction_CounterClockwise);
    square.Reverse();
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(square.GetFirstSlot()),
              KVCG_Polygon::Direction_Clockwise);
    square.SetDirection(KVCG_Polygon::Direction_CounterClockwise);
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(square.GetFirstSlot()),
              KVCG_Polygon::Direction_CounterClockwise);

    KVCG_Polygon triangle;
    triangle.BeginSegment();
    triangle.AddPoint(KVCG_Point(0, 0));
    triangle.AddPoint(KVCG_Point(1, 0));
    triangle.AddPoint(KVCG_Point(0, 1));
    triangle.EndSegment();
    EXPECT_EQ(KVCG_Polygon::DetermineDirectionOfSegment(triangle.GetFirstSlot()),
              KVCG_Polygon::Direction_Clockwise);

    // The value is 4 * pi * area / perimeter squared: 4 * pi * 1 / 16 = pi / 4. A polygon without
    // points has no perimeter to divide by and gives 1.
    EXPECT_DOUBLE_EQ(square.ComputeCompactness(), M_PI / 4);
    EXPECT_EQ(KVCG_Polygon().ComputeCompactness(), 1.0);
}

TEST(KVCG_Line, RemoveRedundantPoints) {
    const KVCG_Line line = LineOf({{0, 0}, {1, 0}, {3, 0}});
    // (1, 0) lies exactly the tolerance of 1 away from (0, 0) and is dropped, while the final
    // point stays.
    EXPECT_EQ(PointsOf(KVCG_RemoveRedundantPoints(line, 1)), (std::vector<KVCG_Point>{{0, 0}, {3, 0}}));

    // The closing point lies too near the last corner and goes; the ring is closed again.
    KVCG_Polygon ring;
    ring.BeginSegment();
    for (KVCG_Point p :
         {KVCG_Point(0, 0), KVCG_Point(4, 0), KVCG_Point(4, 4), KVCG_Point(0, 0.5), KVCG_Point(0, 0)})
        ring.AddPoint(p);
    ring.EndSegment();
    ring.SetInteriorReversed(true);
    // (0, 0.5) stays because it is far from the corner before it, (4, 4). The ring thus ends with
    // the points it began with, but the reversed flag is not carried over.
    const KVCG_Polygon cleaned = KVCG_RemoveRedundantPoints(ring, 1);
    EXPECT_EQ(PointsOf(cleaned), (std::vector<KVCG_Point>{{0, 0}, {4, 0}, {4, 4}, {0, 0.5}, {0, 0}}));
    EXPECT_FALSE(cleaned.GetInteriorReversed());
}

TEST(KVCG_Line, RemoveSegmentsWithMatchingInfo) {
    const KVCG_Line line =
        LineWithInfos({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {&InfoX, &InfoX, &InfoR, &InfoX, &InfoX});
    // InfoR sits on the third point, so the edge from (2, 0) to (3, 0) is removed and the line
    // falls into two segments.
    const KVCG_Line out = KVCG_RemoveSegmentsWithMatchingInfo(line, &InfoR);
    ASSERT_EQ(TestShapes::CountSegments(out), 2);
    EXPECT_EQ(PointsOf(out, 0), (std::vector<KVCG_Point>{{0, 0}, {1, 0}, {2, 0}}));
    // (2, 0) now ends a segment and takes the info of the edge that leads to it, so the removed
    // info does not linger on the end point.
    EXPECT_EQ(InfosOf(out, 0), (std::vector<KVCG_Info>{&InfoX, &InfoX, &InfoX}));
    EXPECT_EQ(PointsOf(out, 1), (std::vector<KVCG_Point>{{3, 0}, {4, 0}}));
    // Nothing to remove: the same body comes back.
    EXPECT_TRUE(KVCG_RemoveSegmentsWithMatchingInfo(line, &InfoW) == line);
}

TEST(KVCG_Line, ReverseKeepsInfosWithTheirEdges) {
    KVCG_Line line = LineWithInfos({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {&InfoX, &InfoY, &InfoZ, &InfoW});
    line.Reverse();
    EXPECT_EQ(PointsOf(line), (std::vector<KVCG_Point>{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
    // X, Y and Z belong to the three edges and turn round with them: the edge between (3, 0) and
    // (2, 0) had Z and now comes first. W starts no edge and stays on the last point.
    EXPECT_EQ(InfosOf(line), (std::vector<KVCG_Info>{&InfoZ, &InfoY, &InfoX, &InfoW}));
}

TEST(KVCG_Line, BinaryFormsRoundTrip) {
    KVCG_Line line = LineWithInfos({{0, 0}, {1.5, -2}}, {&InfoX, &InfoY});
    line.SetInteriorReversed(true);
    line.BeginSegment();
    line.EndSegment(); // an empty segment survives too
    KV_String bytes;
    {
        // The inner block ends the formatter's life before the bytes are counted and read.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << line;
    }
    // Three bytes come before the first segment, each segment has a 4-byte count, a point with
    // info takes 16 + 8 bytes, and 4 bytes follow at the end: 63 in all.
    EXPECT_EQ(bytes.GetLength(), 3 + 4 + 2 * 24 + 4 + 4);
    KVCG_Line back;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    p >> back;
    EXPECT_TRUE(back == line);

    KVCG_Polygon open;
    open.BeginSegment();
    for (KVCG_Point q : {KVCG_Point(0, 0), KVCG_Point(1, 0), KVCG_Point(1, 1)})
        open.AddPoint(q);
    open.EndSegment();
    open.SetInteriorReversed(true);
    KV_String polygonBytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(polygonBytes));
        f << open;
    }
    KVCG_Polygon polygon;
    KV_BinaryStreamParser pp(KV_CreateStringStreamSource(polygonBytes));
    pp >> polygon;
    // The open ring comes back closed, with (0, 0) repeated. Unlike the line form above, the
    // polygon's trip does not preserve the reversed flag.
    EXPECT_EQ(PointsOf(polygon), (std::vector<KVCG_Point>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_FALSE(polygon.GetInteriorReversed());
}

TEST(KVCG_Line, DamagedBinaryFormIsAnError) {
    // A format number other than 1.
    KV_String bad("\x02\x00\x00", 3);
    KVCG_Line line;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bad));
    EXPECT_THROW(p >> line, KV_Exception);

    // A huge point count with no points behind it: an error, not a huge reservation.
    KV_String huge;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(huge));
        f.PutUint8(1);
        f.PutBool(false);
        f.PutBool(false);
        // Two billion points of 16 bytes would be some 32 GB. The reader must find out that the
        // data ends before it reserves room for the full count.
        f.PutInt32(2000000000);
        f.PutDouble(1);
    }
    KV_BinaryStreamParser q(KV_CreateStringStreamSource(huge));
    EXPECT_THROW(q >> line, KV_Exception);

    KV_String negative;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(negative));
        // The polygon form starts with a flag and a count, without the format number that the line
        // form has. A negative count has to be refused before it is used as a size.
        f.PutBool(false);
        f.PutInt32(-7);
    }
    KVCG_Polygon polygon;
    KV_BinaryStreamParser r(KV_CreateStringStreamSource(negative));
    EXPECT_THROW(r >> polygon, KV_Exception);
}

TEST(KVCG_Line, HashAndTextForms) {
    const KVCG_Line line(KVCG_Point(1, 2), KVCG_Point(3, 4));
    KV_Hasher a;
    a << line;
    KV_Hasher b;
    // The hash takes a fixed 32-bit number, then the coordinates as doubles in point order.
    // Changing the number, the types or the order changes the hash of every line.
    b << uint32_t{0x2E3CC55E} << 1.0 << 2.0 << 3.0 << 4.0;
    EXPECT_EQ(a.GetHash(), b.GetHash());

    EXPECT_EQ(TextOf(line), KV_String("Segment number 1\n    (1, 2)\n    (3, 4)\n"));
    // The info is printed as its address in hex, so a made-up pointer will do here. It is shown
    // after the point, and segments are numbered from 1.
    KVCG_Line withInfo = LineWithInfos({{0, 0}}, {reinterpret_cast<KVCG_Info>(uintptr_t{0x1f})});
    withInfo.BeginSegment();
    withInfo.EndSegment();
    EXPECT_EQ(
        TextOf(withInfo),
        KV_String("Segment number 1\n    (0, 0) 1f\nSegment number 2\n    Segment contains no points\n"));
}

TEST(KVCG_Polygon, RegistryForm) {
    KV_RegistryFolder folder;
    const KVCG_Polygon defaultPolygon(KVCG_BBox(7, 7, 1, 1));
    // A missing folder gives the caller's default back.
    EXPECT_TRUE(KVCG_GetPolygon(&folder, "Missing", defaultPolygon) == defaultPolygon);

    const KVCG_Polygon p = TestShapes::SquareWithHole(0, 10, 2, 8);
    KVCG_SetPolygon(&folder, "ManualHomeView", p);
    EXPECT_EQ(KV_GetInt32(folder.GetFolder("ManualHomeView"), "NumSegments", -1), 2);
    // Stored names count from 0, unlike the text form: Segment_1 is the second ring, the hole,
    // whose third point has x = 8.
    EXPECT_EQ(KV_GetDouble(folder.GetFolder("ManualHomeView")->GetFolder("Segment_1"), "Point_X_2", -1), 8);
    EXPECT_TRUE(KVCG_GetPolygon(&folder, "ManualHomeView", defaultPolygon) == p);

    // A damaged count claims more rings than the folder holds.
    KV_SetInt32(folder.GetFolder("ManualHomeView"), "NumSegments", 2000000000);
    const KVCG_Polygon damaged = KVCG_GetPolygon(&folder, "ManualHomeView", defaultPolygon);
    EXPECT_LE(TestShapes::CountSegments(damaged), 3);
}
