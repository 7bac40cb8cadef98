#pragma once
// Plane line segments: the point at a parameter (0 at Begin, 1 at End, beyond them on the carrying
// line), extension to a parameter, the nearest point to a given point, the parallel test and the
// crossing of two segments' carrying lines. Coordinates are plane coordinates, x right and y up.
// The parallel tests use an absolute threshold of 1e-28 on the cross product of the directions.

#include "KV_Point.h"

double KVGEO_FindDistance(const KV_Point<double> &p1, const KV_Point<double> &p2);

struct KVGEO_LineSegment {
    KVGEO_LineSegment() : Begin(0, 0), End(1, 1) {}
    KVGEO_LineSegment(const KV_Point<double> &aBegin, const KV_Point<double> &aEnd)
        : Begin(aBegin), End(aEnd) {}
    KVGEO_LineSegment(double bx, double by, double ex, double ey) : Begin(bx, by), End(ex, ey) {}

    KV_Point<double> GetMidpoint() const {
        return KV_Point<double>((Begin.x + End.x) * 0.5, (Begin.y + End.y) * 0.5);
    }
    KV_Point<double> GetPointAlongSegment(double t) const {
        return KV_Point<double>(Begin.x + t * (End.x - Begin.x), Begin.y + t * (End.y - Begin.y));
    }

    KV_Point<double> Begin;
    KV_Point<double> End;
};

struct KVGEO_ClosestApproachInfo {
    double Distance = 0;
    KV_Point<double> Point;
    double Parameter = 0;          // within [0, 1]
    double UnclampedParameter = 0; // before it was brought into [0, 1]
};

struct KVGEO_IntersectionInfo {
    bool SegmentsIntersect = false;
    bool LinesIntersect = false;
    bool LinesParallel = false;
    KV_Point<double> Point;
    double Parameter1 = 0;
    double Parameter2 = 0;
};

// The segment stretched to reach parameter t; unchanged when it already covers t.
KVGEO_LineSegment KVGEO_Extend(const KVGEO_LineSegment &s, double t);
KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KVGEO_LineSegment &s, const KV_Point<double> &p);
inline KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KV_Point<double> &p,
                                                           const KVGEO_LineSegment &s) {
    return KVGEO_FindClosestApproach(s, p);
}
bool KVGEO_AreParallel(const KVGEO_LineSegment &s1, const KVGEO_LineSegment &s2);
KVGEO_IntersectionInfo KVGEO_FindIntersection(const KVGEO_LineSegment &s1, const KVGEO_LineSegment &s2);
