/*
 * Turns directions in degrees into points on the circle, and finds the nearest point by expressing
 * a point's direction as a fraction of the sweep.
 */
#include "KVGEO_Arc.h"

#include "KV_Angles.h"
#include "KV_UnitFactors.h"

#include <cmath>

namespace {} // namespace

KV_Point<double> KVGEO_Arc::GetPointAlongArc(double t) const {
    const double theta = (t * Sweep + BeginningDirection) * KV_RadiansPerDegree;
    return KV_Point<double>(Center.x + Radius * std::cos(theta), Center.y + Radius * std::sin(theta));
}

double KVGEO_Arc::GetEndDirection() const {
    return KV_Mod360(BeginningDirection + Sweep);
}

KV_Point<double> KVGEO_Arc::GetPointFromDirection(double direction) const {
    const double phi = direction * KV_RadiansPerDegree;
    return KV_Point<double>(Center.x + Radius * std::cos(phi), Center.y + Radius * std::sin(phi));
}

KVGEO_ClosestApproachInfo KVGEO_FindClosestApproach(const KVGEO_Arc &arc, const KV_Point<double> &p) {
    KVGEO_ClosestApproachInfo r;
    // A zero sweep would divide by zero, and the centre has no direction; both take the beginning
    // point.
    if (arc.Sweep == 0 || (p.x == arc.Center.x && p.y == arc.Center.y)) {
        r.Point = arc.GetBeginningPoint();
    } else {
        const double a = std::atan2(p.y - arc.Center.y, p.x - arc.Center.x) * KV_DegreesPerRadian;
        // Measured in the sweep's own sense: from 350 with sweep 40, direction 10 gives 20, so
        // parameter 0.5.
        const double delta =
            arc.Sweep > 0 ? KV_Mod360(a - arc.BeginningDirection) : KV_Mod360(arc.BeginningDirection - a);
        r.UnclampedParameter = delta / std::fabs(arc.Sweep);
        // Outside the sweep the nearer end wins, and a tie goes to the end point.
        if (r.UnclampedParameter >= 0 && r.UnclampedParameter <= 1)
            r.Parameter = r.UnclampedParameter;
        else
            r.Parameter =
                KVGEO_FindDistance(p, arc.GetBeginningPoint()) < KVGEO_FindDistance(p, arc.GetEndPoint()) ? 0
                                                                                                          : 1;
        r.Point = arc.GetPointAlongArc(r.Parameter);
    }
    r.Distance = KVGEO_FindDistance(p, r.Point);
    return r;
}
