// Event metrics of one flight at one receptor: the closed-form exposure integrals of straight and
// arc segments of the merged flight path, the lateral attenuation over flat ground, the flight
// noise curve read at the governing distance of each subflight, the start-of-roll source of
// departures, and the time above a threshold.
#pragma once

#include "TESSAM_Data.h"

#include <array>

namespace tessam {

struct TESSAM_LineResult {
    double share = 0, perpendicular = 0, slant = 0, c1 = 0, c2 = 0;
    double fx = 0, fy = 0, fz = 0; // closest point
};

// Decides the run's switches from its metric and topography switch (see TESSAM_Switches).
void TESSAM_DecideSwitches(TESSAM_Program &p);

// Exposure share (the integral of the weight over r cubed) of a straight segment.
TESSAM_LineResult SEGLINE(double x1, double y1, double z1, double x2, double y2, double z2, double length,
                          double length2, double w1, double w2, double cosH, double sinH, double xr,
                          double yr, double zr, double airfieldElevation);
// The same with the receptor's distances d1 and d2 from the two ends already known.
TESSAM_LineResult SEGLINE(double x1, double y1, double z1, double x2, double y2, double z2, double length,
                          double length2, double w1, double w2, double cosH, double sinH, double xr,
                          double yr, double zr, double airfieldElevation, double d1, double d2);

struct TESSAM_ArcResult {
    double share = 0, closest = 0, closestAlt = 0;
};

TESSAM_ArcResult SEGARC(double twoR, double r2, double theta, double rg, double rg2, double sqrt1g2,
                        double w1, double w2, double xr, double yr, double zr, double cosH, double sinH,
                        double cx, double cy, double zStart);

// A 22-value table read at distance d: linear in energy between the standard distances, extrapolated
// in level beyond the last.
double TESSAM_StandardLookup(const std::array<double, 22> &table, double d);

double LATATTEN(TESSAM_Program &p, int profile, int energyEntry, double d, double z);

// The event at a receptor: odd mode the metric's value, even mode the time above the threshold.
double FLTEVENT(TESSAM_Program &p, int mode, int profile, double xr, double yr, double zr);

// The event at up to kEventLanes receptors at once (x, y, z by lane; lanes n and above are computed
// and left unused, so give them any receptor), each lane's value in `values`, the same as FLTEVENT's
// for that receptor. Leaves each lane's results in the work area; TESSAM_TakeEventLane makes a
// lane's the last event's, as FLTEVENT would have left them, and counts its evaluation. The
// receptors' order matters only with terrain cuts, whose ground lookups carry their last good value
// from one receptor to the next: those take the lanes in order.
void TESSAM_EventLanes(TESSAM_Program &p, int mode, int profile, const TESSAM_Lanes &x, const TESSAM_Lanes &y,
                       const TESSAM_Lanes &z, int n, TESSAM_Lanes &values);
// Defined here, so that the grid pass, which takes every receptor it computes, has it inline.
inline void TESSAM_TakeEventLane(TESSAM_FlightWork &w, int lane) {
    const size_t l = static_cast<size_t>(lane);
    ++w.evaluations;
    w.eventEnergy = w.laneEnergy[l];
    w.closestSlant = w.laneSlant[l];
    w.closestS = w.laneS[l];
    w.closestAlt = w.laneAlt[l];
}

void SORSETUP(TESSAM_Program &p, int aircraft, int profile);

} // namespace tessam
