#pragma once
// Circular arcs in the plane: a centre, a radius, the direction from the centre to the beginning
// point and a signed sweep (degrees, counter-clockwise positive). Points along the arc by parameter
// (0 at the beginning, 1 at the end) and the nearest point of the arc to a given point.

#include "KVGEO_LineSegment.h"
#include "KV_Point.h"

struct KVGEO_Arc {
    KVGEO_Arc() : Center(0, 0) {}
    KVGEO_Arc(const KV_Point<double> &aCenter, double aRadius, double aBeginningDirection, double aSweep)
        : Center(aCenter), Radius(aRadius), BeginningDirection(aBeginningDirection), Sweep(aSweep) {}

    KV_Point<double> GetBeginningPoint() const { return GetPointAlongArc(0); }
    KV_Point<double> GetPointAlongArc(double t) const;
    KV_Point<double> GetMidpoint() const { return GetPointAlongArc(0.5); }
    KV_Point<double> GetEndPoint() const { return GetPointFromDirection(BeginningDirection + Sweep); }
    // In [0, 360).
    double GetEndDirection() const;
    // The point of the arc's circle in that direction, whether or not the arc covers it.
    KV_Point<double> GetPointFromDirection(double direction) const;

    KV_Point<double> Center;
    double Radius = 1;
    double BeginningDirection = 0;
    double Sweep = 90;
};

KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KVGEO_Arc &arc, const KV_Point<double> &p);
inline KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KV_Point<double> &p, const KVGEO_Arc &arc) {
    return KVGEO_FindClosestApproach(arc, p);
}
