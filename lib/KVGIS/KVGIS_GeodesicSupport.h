#pragma once
// Distances, headings, destination points and areas on the WGS 84 ellipsoid, whatever system the
// points are given in. The ellipsoidal problems are GeographicLib's own C routines (geod_inverse,
// geod_direct, geod_polygonarea), accurate to round-off: nanometres in distance. The quick area is
// the planar area in the map library's Lambert azimuthal equal-area projection centred on the
// polygon, with straight edges there. That projection is the spherical one (radius 6370997 m) on
// geodetic latitudes, so a small polygon's quick area is off by its area scale R^2 / (M N) - 1:
// +4.5e-3 at the equator, nothing near 35.3 degrees, -5.6e-3 at 60 degrees; the straight edges add
// a difference that grows with the polygon's size. Distances are in metres, headings in degrees
// clockwise from north in [0, 360), areas in square metres. GUI thread only: the geodesic object is
// made on first use without a lock.

#include "KVGIS_CoordinateSystem.h"

#include "KVCG_Line.h"

#include "KV_Point.h"

#include <geodesic.h>

// The WGS 84 geodesic object (equatorial radius 6378137 m, flattening 1/298.257223563).
const geod_geodesic &KVGIS_GeodesicSupport_GetGeod_WGS84();

// Two exactly equal points give 0 and 0 without any transformation.
void KVGIS_ComputeDistanceAndHeading(KV_Point<double> from, KV_Point<double> to,
                                     const KVGIS_CoordinateSystem &coordinateSystem, double &distance,
                                     double &heading);
double KVGIS_ComputeDistanceInMeters(KV_Point<double> from, KV_Point<double> to,
                                     const KVGIS_CoordinateSystem &coordinateSystem);
// Both points in WGS 84 long-lat.
double KVGIS_ComputeDistanceInMeters(KV_Point<double> from, KV_Point<double> to);

// The point reached from the start by the distance along the geodesic leaving it at the heading;
// start and result in WGS 84 long-lat, or in the given system.
KV_Point<double> KVGIS_SolveDirectGeodesicProblem(KV_Point<double> start, double distance, double heading);
KV_Point<double> KVGIS_SolveDirectGeodesicProblem(KV_Point<double> start,
                                                  const KVGIS_CoordinateSystem &coordinateSystem,
                                                  double distance, double heading);

// The planar area in the equal-area projection centred on the polygon's bounding box.
double KVGIS_ComputeAreaInSquareMeters(const KVCG_Polygon &polygon,
                                       const KVGIS_CoordinateSystem &coordinateSystem);
// The ellipsoidal area of a polygon of one ring, whatever its orientation; a ring of fewer than
// four points (the closing point counted) has none. A second ring fails the precondition and is
// not counted.
double KVGIS_ComputeHighAccuracyAreaInSquareMeters(const KVCG_Polygon &polygon,
                                                   const KVGIS_CoordinateSystem &coordinateSystem);
