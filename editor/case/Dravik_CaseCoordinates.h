#pragma once
// The coordinate systems of a case and the conversions between them. Locations are stored in
// long-lat degrees on WGS 84; geometry works in the plane system, flat X-Y metres centred on the
// site's reference point; the airfield and route model files take the same plane in feet.
// Headings are stored magnetic and converted with the site's declination; heights convert
// between above ground and above sea level with the reference point's elevation. Everything that
// depends on the case reads its site at each call.

#include "Dravik_Chunk.h"

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <initializer_list>
#include <vector>

KVGIS_CoordinateSystem Dravik_GetStoreageCoordinateSystem();
// The site's reference point in storage coordinates, or the site's default one without a site.
KV_Point<double> Dravik_GetReferencePointLocation(Dravik_Case &aCase);
// The reference point's elevation, or the site's default one without a site.
double Dravik_GetReferencePointElevation(Dravik_Case &aCase);
KVGIS_CoordinateSystem Dravik_GetPlaneCoordinateSystem(Dravik_Case &aCase);
KVGIS_CoordinateSystem Dravik_GetOPSFileXYCoordinateSystem(Dravik_Case &aCase);
KVGIS_CoordinateSystem Dravik_GetINSFileXYCoordinateSystem(Dravik_Case &aCase);

KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToPlaneTransformation(Dravik_Case &aCase);
KVGIS_CoordinateSystemTransformation Dravik_GetPlaneToStoreageTransformation(Dravik_Case &aCase);
KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToOPSFileXYTransformation(Dravik_Case &aCase);
KVGIS_CoordinateSystemTransformation Dravik_GetOPSFileXYToStoreageTransformation(Dravik_Case &aCase);
KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToINSFileXYTransformation(Dravik_Case &aCase);
KVGIS_CoordinateSystemTransformation Dravik_GetINSFileXYToStoreageTransformation(Dravik_Case &aCase);

// From a file's own X-Y system in feet, without rotation, whose point referenceXY lies at the
// long-lat point referenceLongLat on WGS 84, to storage coordinates. Older case files and route
// model inputs place their objects so.
KVGIS_CoordinateSystemTransformation
Dravik_GetFileFeetXYToStoreageTransformation(const KV_Point<double> &referenceLongLat,
                                             const KV_Point<double> &referenceXY,
                                             const KV_String &systemName);

// Near the reference point, to the east and south of it, so that a new object does not hide it.
KV_Point<double> Dravik_GetDefaultLocation(Dravik_Case &aCase);

// The case whose site a chunk's defaults read: the chunk's own, or the current case for a chunk
// not yet in one (a new object made from a page). A case being read from a file is filled apart
// from the current case, so the defaults of its objects must come from its own site.
Dravik_Case &Dravik_GetCaseForDefaults(const Dravik_Chunk &chunk);

// Both into [0, 360).
double Dravik_MagneticHeadingToTrueHeading(double heading, Dravik_Case &aCase);
double Dravik_TrueHeadingToMagneticHeading(double heading, Dravik_Case &aCase);

double Dravik_Altitude_MSL_to_AGL(double height, Dravik_Case &aCase);
double Dravik_Altitude_AGL_to_MSL(double height, Dravik_Case &aCase);

// Degrees (an angle or a heading) as the pages, labels and reports show them: rounded to
// `decimals` places, halves rounded down, a value that rounds to zero without a minus sign ("-0"
// was shown for a heading of 0.0007). A heading just short of north rounds to 360, as headings are
// written.
double Dravik_RoundDegrees(double degrees, int32_t decimals);
// The rounded number as text: fixed decimals, trailing zeros dropped, never an exponent (a runway's
// heading of 0.0007 showed as "7.18935E-4").
KV_String Dravik_FormatDegrees(double degrees, int32_t decimals);
// The angle or heading to one decimal, as the map's labels, the reports and the runway page show it.
KV_String Dravik_FormatAngle(double angle);

// The square of the default map context radius around the plane origin.
Dravik_BBox Dravik_GetDefaultHomeView();
// The union of the box with the square of half-side radius centred on the box's centre.
Dravik_BBox Dravik_InsureBoundingBoxCoversMinRadius(const Dravik_BBox &box, double radius);
// The box grown on each side by a tenth of its own size (width and height each by a fifth in all):
// the margin the home views of areas and routes keep around their outlines.
Dravik_BBox Dravik_OutsetByTenthOfSize(const Dravik_BBox &box);
// The box of the chunk's stored points in its case's plane coordinates, widened to the radius; the
// default home view for a chunk outside a case.
Dravik_BBox Dravik_GetBoxAroundStoredPoints(const Dravik_Chunk &chunk,
                                            std::initializer_list<KV_Point<double>> points, double radius);

// The objects among the chunks given whose stored places the case's coordinate system shows beyond
// its fields (a UTM system always of one zone, and places of another zone or hemisphere): their
// pages show those places as stored, and a number typed there is held to the fields' limits.
std::vector<const Dravik_Chunk *>
Dravik_GetObjectsBeyondCoordinateFields(Dravik_Case &aCase, const std::vector<const Dravik_Chunk *> &chunks);
// The same among every object of the case.
std::vector<const Dravik_Chunk *> Dravik_GetObjectsBeyondCoordinateFields(Dravik_Case &aCase);
// The warning that names such objects (their type and name, one a line, at most a screenful) after
// the lead text saying what puts them there; the empty text for none.
KV_String Dravik_ObjectsBeyondCoordinateFieldsText(Dravik_Case &aCase, const KV_String &lead,
                                                   const std::vector<const Dravik_Chunk *> &objects);
