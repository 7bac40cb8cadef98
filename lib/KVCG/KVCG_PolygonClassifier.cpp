/*
 * Recognises single-ring polygons shaped like rectangles and reads the rectangle's data straight
 * from the ring's corners. Both tests reject an interior-reversed polygon, then copy the ring into
 * a local array and compare its sides. The converters walk the iterator themselves and do not
 * repeat the geometric test, so a caller runs the matching test first.
 */
#include "KVCG_PolygonClassifier.h"

#include "KV_Assert.h"

#include <cmath>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_PolygonClassifier";

// The first ring's points when it has exactly five and is the only ring.
bool SingleFivePointRing(const KVCG_Polygon &polygon, KVCG_Point (&P)[5]) {
    KVCG_PolygonIterator it = polygon.GetIterator();
    if (!it.IsAnotherSegment() || it.GetNumPointsInCurrentSegment() != 5)
        return false;
    for (int k = 0; k < 5; ++k, it.NextPoint())
        P[k] = it.GetPoint();
    it.NextSegment();
    // A second ring, such as a hole, makes this false although P is already filled, so callers use
    // P only on true.
    return !it.IsAnotherSegment();
}

} // namespace

bool KVCG_PolygonClassifier::IsAxisAlignedRectangle(const KVCG_Polygon &polygon) {
    KVCG_Point P[5];
    if (polygon.GetInteriorReversed() || !SingleFivePointRing(polygon, P))
        return false;
    // The tolerance is absolute: from 8192 upward neighbouring doubles lie more than 1e-12 apart,
    // so coordinates there must match exactly.
    constexpr double t = 1e-12;
    // A ring may start with a vertical side, as (0,0), (0,2), (3,2), (3,0), or with a horizontal
    // one, tested next.
    const bool first = std::fabs(P[0].x - P[1].x) <= t && std::fabs(P[1].y - P[2].y) <= t &&
                       std::fabs(P[2].x - P[3].x) <= t && std::fabs(P[3].y - P[0].y) <= t;
    const bool second = std::fabs(P[0].y - P[1].y) <= t && std::fabs(P[1].x - P[2].x) <= t &&
                        std::fabs(P[2].y - P[3].y) <= t && std::fabs(P[3].x - P[0].x) <= t;
    return first || second;
}

KVCG_Rect KVCG_PolygonClassifier::ConvertToAxisAlignedRectangle(const KVCG_Polygon &polygon) {
    KVCG_PolygonIterator Iter = polygon.GetIterator();
    const bool another = Iter.IsAnotherSegment();
    KV_AssertText(another, "Iter.IsAnotherSegment()", SourceFile);
    if (!another)
        return KVCG_Rect();
    const bool five = Iter.GetNumPointsInCurrentSegment() == 5;
    KV_AssertText(five, "Iter.GetNumPointsInCurrentSegment() == 5", SourceFile);
    // The third point is read below, so shorter rings stop here.
    if (Iter.GetNumPointsInCurrentSegment() < 3)
        return KVCG_Rect();
    const KVCG_Point P0 = Iter.GetPoint();
    Iter.NextPoint();
    Iter.NextPoint();
    const KVCG_Point P2 = Iter.GetPoint();
    // Minimum and absolute difference make the result independent of starting corner and
    // direction: (3,2) and (0,0) give origin (0,0), size 3 by 2.
    return KVCG_Rect(std::fmin(P0.x, P2.x), std::fmin(P0.y, P2.y), std::fabs(P2.x - P0.x),
                     std::fabs(P2.y - P0.y));
}

bool KVCG_PolygonClassifier::IsRotatedRectangle(const KVCG_Polygon &polygon) {
    KVCG_Point P[5];
    if (polygon.GetInteriorReversed() || !SingleFivePointRing(polygon, P))
        return false;
    auto sq = [](const KVCG_Point &u, const KVCG_Point &v) {
        return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y);
    };
    const double a = sq(P[0], P[1]), b = sq(P[1], P[2]), c = sq(P[2], P[3]), d = sq(P[3], P[0]);
    // The right angle at P[1] follows from Pythagoras: sides 3 and 4 need a squared diagonal of 9
    // + 16 = 25.
    return std::fabs(a - c) <= 1e-9 * a && std::fabs(b - d) <= 1e-9 * b &&
           std::fabs((a + b) - sq(P[0], P[2])) <= 1e-9 * (a + b);
}

KVCG_RotatedRectangle KVCG_PolygonClassifier::ConvertToRotatedRectangle(const KVCG_Polygon &polygon) {
    KVCG_Polygon ccw = polygon;
    // Direction is set on a copy, leaving the caller's polygon unchanged; it fixes on which side
    // of P1-P2 the rectangle lies.
    ccw.SetDirection(KVCG_Polygon::Direction_CounterClockwise);
    KVCG_PolygonIterator it = ccw.GetIterator();
    if (!it.IsAnotherSegment() || it.GetNumPointsInCurrentSegment() < 3)
        return KVCG_RotatedRectangle();
    const KVCG_Point P0 = it.GetPoint();
    it.NextPoint();
    const KVCG_Point P1 = it.GetPoint();
    it.NextPoint();
    const KVCG_Point P2 = it.GetPoint();
    auto same = [](const KVCG_Point &u, const KVCG_Point &v) { return u.x == v.x && u.y == v.y; };
    // Coinciding corners define no heading, so the result has zero size.
    if (same(P0, P1) || same(P1, P2))
        return KVCG_RotatedRectangle(P0, KVCG_Point(0, 0), 0);
    // Corners (0,0), (3,0), (3,2) give origin (3,0) and size (2,3), the first extent running along
    // the heading.
    return KVCG_RotatedRectangle(P1, KVCG_Point(KV_Distance(P1, P2), KV_Distance(P1, P0)),
                                 KVCG_TurtleCursor::ComputeHeadingToP2FromP1(P1, P2));
}
