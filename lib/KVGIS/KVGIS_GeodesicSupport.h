#pragma once
// Distances, headings, destination points and areas on the WGS 84 ellipsoid, whatever system the
// points are given in. The ellipsoidal problems are GeographicLib's own routines (Geodesic's Inverse
// and Direct, PolygonArea), accurate to round-off: nanometres in distance. The quick area is
// the planar area in Lambert's azimuthal equal-area projection of the WGS 84 ellipsoid (through the
// authalic latitude) centred on the polygon, with straight edges there: the ellipsoid's area of the
// polygon's vertices joined in that plane, within a few parts per million of the geodesic polygon's
// for rings of short edges at any latitude (the difference grows with the length of the edges).
// The map library's own Lambert system, drawn on a sphere, is not used for it. Distances are in
// metres, headings in degrees clockwise from north in [0, 360), areas in square metres. GUI thread
// only.

#include "KVGIS_CoordinateSystem.h"

#include "KVCG_Line.h"

#include "KV_Point.h"

#include <GeographicLib/Geodesic.hpp>

// The WGS 84 geodesic object (equatorial radius 6378137 m, flattening 1/298.257223563).
const GeographicLib::Geodesic &KVGIS_GeodesicSupport_GetGeod_WGS84();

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

// The planar area in the ellipsoid's equal-area projection centred on the polygon's bounding box.
double KVGIS_ComputeAreaInSquareMeters(const KVCG_Polygon &polygon,
                                       const KVGIS_CoordinateSystem &coordinateSystem);
// The ellipsoidal area of a polygon of one ring, whatever its orientation; a ring of fewer than
// four points (the closing point counted) has none. A second ring fails the precondition and is
// not counted.
double KVGIS_ComputeHighAccuracyAreaInSquareMeters(const KVCG_Polygon &polygon,
                                                   const KVGIS_CoordinateSystem &coordinateSystem);
