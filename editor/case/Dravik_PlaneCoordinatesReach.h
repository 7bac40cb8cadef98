#pragma once
// How far from the site's reference point the case's plane coordinates can be trusted. The plane
// is the flat-earth X-Y system laid on the ellipsoid at the reference point: near it, lengths and
// directions in the plane are those on the ground, but its scale drifts away from the ground's
// with about the square of the distance, and faster toward the poles (half a percent at about
// 640 km on the equator, 600 km at 40 degrees, 370 km at 60 degrees, 230 km at 70 degrees). The
// model inputs are written in plane coordinates, so an object beyond that reach is drawn and
// computed in the wrong place: a runway entered 6,000 km away comes out 33 degrees off its
// heading and a quarter too long.

#include "KV_Point.h"

class Dravik_Case;

// The largest relative error of the plane's lengths that the case accepts: 1 part in 200, which
// keeps directions within about half a degree. At a typical 10 km from the runway this moves a
// contour by 50 m, a sixth of a common 1,000 ft grid spacing.
inline constexpr double Dravik_PlaneCoordinatesMaximumScaleError = 0.005;

// The largest relative error, over every direction, between a short length in the case's plane
// at the location (storage coordinates) and the same length on the ground.
double Dravik_GetPlaneCoordinatesScaleError(Dravik_Case &aCase, const KV_Point<double> &location);

// The distance on the ground, in metres, from the reference point within which the plane's scale
// error stays below the maximum in every direction: found by bisection of the error measured
// along geodesics leaving the reference point every 10 degrees, to within 1 km.
double Dravik_GetPlaneCoordinatesReach(Dravik_Case &aCase);
