/*
 * Turns the site of a case into the X-Y coordinate systems, transformations, headings and heights
 * the editor works with. One helper reads the reference point and another builds an X-Y system on
 * it; the named systems come from that helper, and the transformations pair them with the long-lat
 * storage system. Only the storage system is kept between calls, since the others follow the site.
 * The rest builds on these: degree text, boxes in plane coordinates for home views, and the search
 * for objects whose places the case's current coordinate system cannot show, with the warning that
 * names them.
 */
#include "Dravik_CaseCoordinates.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_UTMFieldRanges.h"
#include "KV_Angles.h"
#include "KV_SetFormat.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// A case without a site still gets a reference point, so the X-Y systems below can be built for a
// new or half-read case too.
KV_Point<double> ReferencePoint(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site ? site->GetReferencePointLocation() : Dravik_GetDefaultReferencePointLocation();
}

// The reference point becomes X-Y (0, 0) in each system made here, so these systems differ only in
// name and units: a place 304.8 m along x in the plane system has x = 1000 in one in feet. The
// reference point is read now, so a system or transformation obtained earlier does not follow a
// later move of it and must be fetched again.
KVGIS_CoordinateSystem MakeXY(Dravik_Case &aCase, const char *name, const KVPU_PhysicalUnits &units) {
    const KVGIS_CoordinateSystemOptions_XY options(ReferencePoint(aCase),
                                                   Dravik_GetStoreageCoordinateSystem(), name,
                                                   KVGIS_Point(0, 0), units, units, 0.0, "x", "y");
    return KVGIS_CreateCoordinateSystem_XY(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

const Dravik_Chunk_Site *Site(Dravik_Case &aCase) {
    return Dravik_GetSite(aCase);
}
} // namespace

KV_Point<double> Dravik_GetReferencePointLocation(Dravik_Case &aCase) {
    return ReferencePoint(aCase);
}

// The 0.0 used without a site makes heights above ground and above sea level the same number in
// the two conversions below.
double Dravik_GetReferencePointElevation(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Site(aCase);
    return site ? site->GetReferencePointElevation() : 0.0;
}

// Depends on no case, so one instance, built at the first call, serves every caller; each gets its
// own copy. The X-Y systems cannot be kept this way because their origin moves with the site.
KVGIS_CoordinateSystem Dravik_GetStoreageCoordinateSystem() {
    static const KVGIS_CoordinateSystem storage = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    return storage;
}

KVGIS_CoordinateSystem Dravik_GetPlaneCoordinateSystem(Dravik_Case &aCase) {
    return MakeXY(aCase, "Plane Coordinate System", KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
}

KVGIS_CoordinateSystem Dravik_GetOPSFileXYCoordinateSystem(Dravik_Case &aCase) {
    return MakeXY(aCase, "OPS File XY Coordinate System", KVGIS_CoordinateSystemOptions_XY::GetFeetUnits());
}

KVGIS_CoordinateSystem Dravik_GetINSFileXYCoordinateSystem(Dravik_Case &aCase) {
    return MakeXY(aCase, "INS File XY Coordinate System", KVGIS_CoordinateSystemOptions_XY::GetFeetUnits());
}

// The source system goes first and the target second; the reverse conversion swaps them. Each call
// builds the plane system anew, so code that converts many points should fetch the transformation
// once, as the box around stored points does.
KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToPlaneTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(),
                                   Dravik_GetPlaneCoordinateSystem(aCase));
}

KVGIS_CoordinateSystemTransformation Dravik_GetPlaneToStoreageTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetPlaneCoordinateSystem(aCase),
                                   Dravik_GetStoreageCoordinateSystem());
}

KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToOPSFileXYTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(),
                                   Dravik_GetOPSFileXYCoordinateSystem(aCase));
}

KVGIS_CoordinateSystemTransformation Dravik_GetOPSFileXYToStoreageTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetOPSFileXYCoordinateSystem(aCase),
                                   Dravik_GetStoreageCoordinateSystem());
}

KVGIS_CoordinateSystemTransformation Dravik_GetStoreageToINSFileXYTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(),
                                   Dravik_GetINSFileXYCoordinateSystem(aCase));
}

KVGIS_CoordinateSystemTransformation Dravik_GetINSFileXYToStoreageTransformation(Dravik_Case &aCase) {
    return KVGIS_GetTransformation(Dravik_GetINSFileXYCoordinateSystem(aCase),
                                   Dravik_GetStoreageCoordinateSystem());
}

// Takes no case: the origin comes from the file's own pair of points, so the result is the same
// whatever site the case has. With referenceXY (1000, 500), the file's point (1000, 500) lands on
// referenceLongLat and (0, 0) lies 1000 ft and 500 ft short of it along the axes.
KVGIS_CoordinateSystemTransformation
Dravik_GetFileFeetXYToStoreageTransformation(const KV_Point<double> &referenceLongLat,
                                             const KV_Point<double> &referenceXY,
                                             const KV_String &systemName) {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_Default);
    const KVGIS_CoordinateSystemOptions_XY options(referenceLongLat, longLat, systemName, referenceXY,
                                                   KVGIS_CoordinateSystemOptions_XY::GetFeetUnits());
    const KVGIS_CoordinateSystem xy = KVGIS_CreateCoordinateSystem_XY(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_Default)));
    return KVGIS_GetTransformation(xy, Dravik_GetStoreageCoordinateSystem());
}

// The offsets are degrees, x being longitude and y latitude: a reference point of (-87, 41) gives
// (-86.9875, 40.9925).
KV_Point<double> Dravik_GetDefaultLocation(Dravik_Case &aCase) {
    const KV_Point<double> reference = ReferencePoint(aCase);
    return KV_Point<double>(reference.x + 0.0125, reference.y - 0.0075);
}

// The current case is asked for only when the chunk is in none, so it must exist by then.
Dravik_Case &Dravik_GetCaseForDefaults(const Dravik_Chunk &chunk) {
    return chunk.IsInCase() ? *chunk.GetContainingCase() : *Dravik_GetCurrentCase();
}

// Without a site the declination counts as 0, so magnetic and true headings agree.
double Dravik_MagneticHeadingToTrueHeading(double heading, Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Site(aCase);
    return KV_MagneticHeadingToTrueHeading(heading, site ? site->GetMagneticDeclination() : 0.0);
}

double Dravik_TrueHeadingToMagneticHeading(double heading, Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Site(aCase);
    return KV_TrueHeadingToMagneticHeading(heading, site ? site->GetMagneticDeclination() : 0.0);
}

// Height and elevation must be in the same unit, as nothing is converted here: 1000 above sea
// level over a reference point at 650 is 350 above ground.
double Dravik_Altitude_MSL_to_AGL(double height, Dravik_Case &aCase) {
    return height - Dravik_GetReferencePointElevation(aCase);
}

double Dravik_Altitude_AGL_to_MSL(double height, Dravik_Case &aCase) {
    return height + Dravik_GetReferencePointElevation(aCase);
}

double Dravik_RoundDegrees(double degrees, int32_t decimals) {
    const double scale = std::pow(10.0, decimals);
    // Taking off a half and rounding up sends exact halves down, where std::round would send them
    // away from zero. To one decimal, 2.25 becomes 22.5 - 0.5 = 22 and so 2.2, 2.26 becomes 22.1,
    // then 23 and so 2.3, and -2.25 becomes -2.3.
    const double rounded = std::ceil(degrees * scale - 0.5) / scale;
    // -0 (a small negative value, or a small positive one rounded down) reads as 0.
    return rounded == 0 ? 0.0 : rounded;
}

namespace {
// The rounded number with its decimals, less the zeros that end them: a number that is not finite
// is written as the formatter writes it.
KV_String FixedDecimalsText(double rounded, int32_t decimals) {
    if (!std::isfinite(rounded))
        return KV_ToString(rounded);
    KV_StringStream stream;
    // Negative decimals round to tens or hundreds (-1 makes 123 into 120), and such a number is
    // written with no digits past the point.
    stream << KV_SetNumDigitsPastDecimalPoint(std::max(decimals, 0)) << rounded;
    std::string text = KV_String(stream).GetCharPtr();
    // Zeros are cut only behind a decimal point; without this test "360" would lose its last digit
    // and read "36".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        // "7.50" ends as "7.5", but "7.00" is cut to "7." and must lose the point as well.
        if (text.back() == '.')
            text.pop_back();
    }
    return KV_String(text.c_str());
}
} // namespace

// Rounds before formatting, so that the rule for halves and for minus zero decides the digits and
// not the formatter's own rounding.
KV_String Dravik_FormatDegrees(double degrees, int32_t decimals) {
    return FixedDecimalsText(Dravik_RoundDegrees(degrees, decimals), decimals);
}

KV_String Dravik_FormatAngle(double angle) {
    return Dravik_FormatDegrees(angle, 1);
}

Dravik_BBox Dravik_GetDefaultHomeView() {
    const double r = Dravik_GetDefaultMapContextRadius();
    return Dravik_BBox(-r, -r, 2 * r, 2 * r);
}

// Each axis is widened by itself about its own centre, so the result need not be square. With
// radius 5, a box at x = 10 of width 4 becomes x = 7 of width 10, its centre still at 12, while a
// height of 30 stays as it is.
Dravik_BBox Dravik_InsureBoundingBoxCoversMinRadius(const Dravik_BBox &box, double radius) {
    const double side = 2 * radius;
    const double width = std::max(box.width, side), height = std::max(box.height, side);
    return Dravik_BBox(box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height);
}

Dravik_BBox Dravik_GetBoxAroundStoredPoints(const Dravik_Chunk &chunk,
                                            std::initializer_list<KV_Point<double>> points, double radius) {
    Dravik_Case *aCase = chunk.GetContainingCase();
    if (!aCase)
        return Dravik_GetDefaultHomeView();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(*aCase);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first point sets all four bounds; starting from the zeros instead would stretch every
    // box to the plane origin. With no points the zeros remain, and the result is the square of
    // the given radius around that origin.
    bool first = true;
    for (const KV_Point<double> &stored : points) {
        const KV_Point<double> p = toPlane.Transform(stored);
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(x0, y0, x1 - x0, y1 - y0), radius);
}

Dravik_BBox Dravik_OutsetByTenthOfSize(const Dravik_BBox &box) {
    Dravik_BBox outset = box;
    outset.Outset(KV_Point<double>(box.width / 10, box.height / 10));
    return outset;
}

std::vector<const Dravik_Chunk *>
Dravik_GetObjectsBeyondCoordinateFields(Dravik_Case &aCase, const std::vector<const Dravik_Chunk *> &chunks) {
    std::vector<const Dravik_Chunk *> beyond;
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    // Without metrics there is no current coordinate system to test against, so no object is
    // reported.
    if (!metrics)
        return beyond;
    const KVGIS_CoordinateSystem system = metrics->GetCurrentCoordinateSystem();
    const KVGIS_CoordinateSystem storage = Dravik_GetStoreageCoordinateSystem();
    for (const Dravik_Chunk *chunk : chunks)
        for (const KV_Point<double> &place : chunk->GetStoredLocations())
            if (!KVGIS_FixedZoneFieldsHold(system, storage, KVGIS_Point(place.x, place.y))) {
                beyond.push_back(chunk);
                // One place outside is enough, and stopping there lists a chunk once however many
                // of its places lie outside. A chunk without stored locations is never listed.
                break;
            }
    return beyond;
}

// Gathers chunks type by type in each type's sorted order, which the warning text then keeps. Only
// the registered user types are visited. The pointers remain the case's own, so the result must
// not outlive a deletion of those chunks.
std::vector<const Dravik_Chunk *> Dravik_GetObjectsBeyondCoordinateFields(Dravik_Case &aCase) {
    std::vector<const Dravik_Chunk *> chunks;
    for (auto type = Dravik_ChunkType::GetRegisteredTypes_User(); type.IsValid(); type.Increment())
        for (auto it = aCase.GetChunksByTypeId(type.Value()->GetId()); it.IsValid(); it.Increment())
            chunks.push_back(it.Value().Chunk);
    return Dravik_GetObjectsBeyondCoordinateFields(aCase, chunks);
}

KV_String Dravik_ObjectsBeyondCoordinateFieldsText(Dravik_Case &aCase, const KV_String &lead,
                                                   const std::vector<const Dravik_Chunk *> &objects) {
    if (objects.empty())
        return KV_String();
    // A screenful of names; the count of the others after them.
    constexpr size_t MostNamed = 20;
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    // The quoted name brings its own trailing space, so the sentence still reads properly when
    // there are no metrics and the name is left out.
    KV_String text =
        lead + "  The places of these objects lie outside the coordinate system " +
        (metrics ? "\"" + metrics->GetCurrentCoordinateSystem().GetName() + "\" " : KV_String()) +
        "shows:\n\n";
    for (size_t i = 0; i < objects.size() && i < MostNamed; ++i) {
        const Dravik_ChunkType *type = objects[i]->GetChunkType();
        text += "    " + (type ? type->GetName() + " " : KV_String()) + objects[i]->GetInstanceName() + "\n";
    }
    // For 23 objects, 20 are named and the line says "and 3 more"; for exactly 20 there is no such
    // line.
    if (objects.size() > MostNamed)
        text += "    and " + KV_ToString(int32_t(objects.size() - MostNamed)) + " more\n";
    text += "\nThey keep their places.  Their pages show the numbers as stored; a number typed there is held "
            "to the coordinate system's limits.";
    return text;
}
