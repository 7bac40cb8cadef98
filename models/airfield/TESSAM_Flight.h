// The geometry of one flight profile: FLTTRK lays the profile's track on the ground as a polyline
// of straight and arc subsegments, FPRFSTOR turns the profile points into the distance tables
// (altitude, speed correction, ground roll) and the subflights, and FLYPATH merges all of them
// into the merged flight path whose segments the event integrals run over.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// True for the maximum-level metrics, which take maxima where the others sum.
bool TESSAM_IsMaxLevel(const std::string &metric9);

// End of a circular arc from (x, y) with heading h (radians, counterclockwise from +X) turning
// through `angle` (radians, positive clockwise) on `radius`.
void TURNARC(double x, double y, double h, double radius, double angle, double &ex, double &ey, double &eh,
             double &cx, double &cy);
// One chord of an arc: end point and heading after turning through `delta` on `radius`.
void TURNCHORD(double h, double x, double y, double radius, double delta, double &ex, double &ey, double &eh);

void FLTTRK(TESSAM_Program &p, int profile, int track);
void FPRFSTOR(TESSAM_Program &p, int profile);
void SORTSUB(TESSAM_Program &p);
void FLYPATH(TESSAM_Program &p, int aircraft, int profile);

// Value of a table at x: held before the first and after the last distance, linear between.
double TABINTERP(double x, const double *distances, const double *values, int n);

// The points of the profile's merged flight path on the track, counted from the profile and the
// track as read (the count the case editor's check holds a profile to).
int TESSAM_MergedPathPoints(const TESSAM_Program &p, int profile, int track);

// A profile that begins with a takeoff roll (departures, and interfacility tracks whose first
// point has no airspeed).
bool TESSAM_TakeoffRoll(const TESSAM_Program &p, int profile);

} // namespace tessam
