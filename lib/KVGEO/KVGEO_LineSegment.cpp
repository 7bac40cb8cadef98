/*
 * Computes distances, extensions, nearest points and crossings for segments in the plane. Each
 * function works from Begin and the vector to End, and its parameters are fractions of that
 * vector. Results go into info structs whose default zeros and false flags stay in place where a
 * case ends early.
 */
#include "KVGEO_LineSegment.h"

#include <cmath>

namespace {

constexpr double ParallelThreshold = 1e-28;

} // namespace

double KVGEO_FindDistance(const KV_Point<double> &p1, const KV_Point<double> &p2) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

KVGEO_LineSegment KVGEO_Extend(const KVGEO_LineSegment &s, double t) {
    if (t < 0)
        return KVGEO_LineSegment(s.GetPointAlongSegment(t), s.End);
    if (t > 1)
        return KVGEO_LineSegment(s.Begin, s.GetPointAlongSegment(t));
    return s;
}

KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KVGEO_LineSegment &s, const KV_Point<double> &p) {
    KVGEO_ClosestApproachInfo r;
    const double dx = s.End.x - s.Begin.x, dy = s.End.y - s.Begin.y;
    const double q = dx * dx + dy * dy;
    // A segment of zero length has no direction to project on: both parameters keep their 0 and
    // nothing is divided by q.
    if (q == 0) {
        r.Point = s.Begin;
    } else {
        // Projects p on the direction, in units of the segment's length: (1, 3) against (0, 0)-(4,
        // 0) gives 4 / 16 = 0.25.
        const double u = ((p.x - s.Begin.x) * dx + (p.y - s.Begin.y) * dy) / q;
        r.UnclampedParameter = u;
        r.Parameter = u < 0 ? 0 : (u > 1 ? 1 : u);
        r.Point = KV_Point<double>(s.Begin.x + r.Parameter * dx, s.Begin.y + r.Parameter * dy);
    }
    r.Distance = KVGEO_FindDistance(p, r.Point);
    return r;
}

bool KVGEO_AreParallel(const KVGEO_LineSegment &s1, const KVGEO_LineSegment &s2) {
    const double d1x = s1.End.x - s1.Begin.x, d1y = s1.End.y - s1.Begin.y;
    const double d2x = s2.End.x - s2.Begin.x, d2y = s2.End.y - s2.Begin.y;
    return std::fabs(d2x * d1y - d2y * d1x) <= ParallelThreshold;
}

KVGEO_IntersectionInfo KVGEO_FindIntersection(const KVGEO_LineSegment &s1, const KVGEO_LineSegment &s2) {
    KVGEO_IntersectionInfo r;
    const KV_Point<double> B1 = s1.Begin, B2 = s2.Begin;
    const double d1x = s1.End.x - B1.x, d1y = s1.End.y - B1.y;
    const double d2x = s2.End.x - B2.x, d2y = s2.End.y - B2.y;
    if (std::fabs(d1y * d2x - d1x * d2y) <= ParallelThreshold) {
        r.LinesParallel = true;
        r.Point = B1;
        return r;
    }
    r.LinesIntersect = true;
    double t1, t2, x, y;
    // Solves for t1 first by dividing by d2x, or for t2 first by dividing by d1x when the second
    // segment is vertical. With d2x = 0, passing the parallel test above means that d1x is not 0.
    // (0, 0)-(4, 2) against (1, -1)-(1, 1) gives t2 = 1.5 / 2 = 0.75, x = 1 and t1 = 0.25.
    if (std::fabs(d2x) > ParallelThreshold) {
        t1 = ((B1.x - B2.x) * (d2y / d2x) + (B2.y - B1.y)) / (d1y - d1x * d2y / d2x);
        x = d1x * t1 + B1.x;
        t2 = (x - B2.x) / d2x;
        y = d1y * t1 + B1.y;
    } else {
        t2 = ((B2.x - B1.x) * (d1y / d1x) + (B1.y - B2.y)) / (d2y - d2x * d1y / d1x);
        x = d2x * t2 + B2.x;
        t1 = (x - B1.x) / d1x;
        y = d2y * t2 + B2.y;
    }
    r.Point = KV_Point<double>(x, y);
    r.Parameter1 = t1;
    r.Parameter2 = t2;
    r.SegmentsIntersect = 0 <= t1 && t1 <= 1 && 0 <= t2 && t2 <= 1;
    return r;
}
