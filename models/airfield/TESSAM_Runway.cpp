/*
 * Turns a runway's two ends and a flight profile's displacements into the heading, its sine and
 * cosine, and the takeoff and landing points kept in p.rwy. Both points are measured from the
 * first end towards the second, and only the takeoff point gets a height.
 */
#include "TESSAM_Runway.h"

#include "TESSAM_Data.h"

#include <cmath>
#include <numbers>

namespace tessam {

void RWYGEOM(TESSAM_Program &p, int runway, int profile) {
    const TESSAM_Runway &r = p.cs.runways[static_cast<size_t>(runway)];
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    TESSAM_RunwayGeometry &g = p.rwy;
    // atan2 gives -pi to pi. A runway running towards negative y gives -pi/2, kept as 3pi/2, and
    // ends that coincide give 0.
    double h = std::atan2(static_cast<double>(r.y2 - r.y1), static_cast<double>(r.x2 - r.x1));
    if (h < 0)
        h += 2.0 * std::numbers::pi;
    g.heading = h;
    g.sinH = std::sin(h);
    g.cosH = std::cos(h);
    g.x1 = r.x1;
    g.y1 = r.y1;
    const double dxr = r.x2 - r.x1, dyr = r.y2 - r.y1, dzr = r.z2 - r.z1;
    const double length = std::sqrt(dxr * dxr + dyr * dyr + dzr * dzr);
    g.takeoffX = static_cast<float>(r.x1 + f.takeoffDisp * g.cosH);
    g.takeoffY = static_cast<float>(r.y1 + f.takeoffDisp * g.sinH);
    // A runway of no length has no slope to follow: the takeoff point keeps the first end's height.
    g.takeoffZ = static_cast<float>(length > 0 ? r.z1 + (f.takeoffDisp / length) * dzr : r.z1);
    g.landingX = static_cast<float>(r.x1 + f.landingDisp * g.cosH);
    g.landingY = static_cast<float>(r.y1 + f.landingDisp * g.sinH);
}

} // namespace tessam
