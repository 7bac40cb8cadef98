/*
 * Solves distance, heading, destination and area problems by first bringing the input to WGS 84
 * long-lat and then working on the ellipsoid. Distances and destinations go through one shared
 * geodesic object. Areas take one of two routes: a quick planar one through a local equal-area
 * projection, and an exact one that feeds a ring's vertices to GeographicLib. Points hold
 * longitude in x and latitude in y, whereas GeographicLib takes latitude first, so the arguments
 * are swapped at each of its calls.
 */
#include "KVGIS_GeodesicSupport.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemUtils.h"

#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_UnitFactors.h"

#include <GeographicLib/PolygonArea.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr char SourceFile[] = "lib/KVGIS/KVGIS_GeodesicSupport";
constexpr double WGS84EquatorialRadius = 6378137.0;
constexpr double WGS84Flattening = 0.0033528106647474805;
} // namespace

// The object is built on the first call and lives until the program ends, so callers may keep the
// reference.
const GeographicLib::Geodesic &KVGIS_GeodesicSupport_GetGeod_WGS84() {
    // GeographicLib's not-a-number value is a quiet NaN like the framework's, so nothing needs to be
    // set.
    static const GeographicLib::Geodesic geodesic(WGS84EquatorialRadius, WGS84Flattening);
    return geodesic;
}

void KVGIS_ComputeDistanceAndHeading(KV_Point<double> from, KV_Point<double> to,
                                     const KVGIS_CoordinateSystem &coordinateSystem, double &distance,
                                     double &heading) {
    // The comparison is exact and made in the caller's system. Points that differ by the slightest
    // amount take the full route below.
    if (from.x == to.x && from.y == to.y) {
        distance = 0;
        heading = 0;
        return;
    }
    const KVGIS_CoordinateSystem &wgs84 = KVGIS_GetWGS84LongLatCoordinateSystem();
    // Points already in WGS 84 long-lat skip the transformation and reach the solver unchanged.
    if (coordinateSystem != wgs84) {
        const KVGIS_CoordinateSystemTransformation t = KVGIS_GetTransformation(coordinateSystem, wgs84);
        from = t.Transform(from);
        to = t.Transform(to);
    }
    double azimuthAtFrom = 0, azimuthAtTo = 0;
    KVGIS_GeodesicSupport_GetGeod_WGS84().Inverse(from.y, from.x, to.y, to.x, distance, azimuthAtFrom,
                                                  azimuthAtTo);
    // The solver gives azimuths from -180 to 180, so due west arrives as -90 and leaves as 270.
    // The azimuth at the far end is not used.
    heading = KV_Mod360(azimuthAtFrom);
}

double KVGIS_ComputeDistanceInMeters(KV_Point<double> from, KV_Point<double> to,
                                     const KVGIS_CoordinateSystem &coordinateSystem) {
    double distance = 0, heading = 0;
    KVGIS_ComputeDistanceAndHeading(from, to, coordinateSystem, distance, heading);
    return distance;
}

double KVGIS_ComputeDistanceInMeters(KV_Point<double> from, KV_Point<double> to) {
    // Passing the WGS 84 system itself makes the general form skip its transformation.
    return KVGIS_ComputeDistanceInMeters(from, to, KVGIS_GetWGS84LongLatCoordinateSystem());
}

KV_Point<double> KVGIS_SolveDirectGeodesicProblem(KV_Point<double> start, double distance, double heading) {
    double latitude = 0, longitude = 0, azimuthAtEnd = 0;
    // The longitude comes back wrapped: from longitude 179 on the equator, 222639 m at heading 90
    // ends near longitude -179, not 181.
    KVGIS_GeodesicSupport_GetGeod_WGS84().Direct(start.y, start.x, heading, distance, latitude, longitude,
                                                 azimuthAtEnd);
    return KV_Point<double>(longitude, latitude);
}

KV_Point<double> KVGIS_SolveDirectGeodesicProblem(KV_Point<double> start,
                                                  const KVGIS_CoordinateSystem &coordinateSystem,
                                                  double distance, double heading) {
    const KVGIS_CoordinateSystem &wgs84 = KVGIS_GetWGS84LongLatCoordinateSystem();
    // The heading is not transformed: it is measured from true north at the start point, even when
    // the given system's own y axis points elsewhere.
    const KV_Point<double> end =
        KVGIS_SolveDirectGeodesicProblem(KVGIS_Transform(start, coordinateSystem, wgs84), distance, heading);
    return KVGIS_Transform(end, wgs84, coordinateSystem);
}

namespace {
// Lambert's azimuthal equal-area projection of the WGS 84 ellipsoid, from long-lat in degrees to
// metres: the geodetic latitude goes to the authalic one, which maps the ellipsoid onto the sphere
// of the same surface area keeping every area, and that sphere is projected about the centre. The
// plane's areas are thus the ellipsoid's; only the shapes are those of the sphere.
class AuthalicEqualAreaReference : public KVGIS_CoordinateSystemTransformationReference {
public:
    explicit AuthalicEqualAreaReference(const KV_Point<double> &centre)
        : Longitude0(centre.x), Beta0(Authalic(centre.y)), SinBeta0(std::sin(Beta0)),
          CosBeta0(std::cos(Beta0)) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    // With the point at the centre, k is 1 and both coordinates come out as 0. The denominator
    // falls to zero at the point opposite the centre on the sphere, so the projection suits only
    // shapes that stay well away from there.
    KVGIS_Point Transform(const KVGIS_Point &p) const override {
        const double beta = Authalic(p.y);
        // The difference is wrapped to at most 180 degrees either way: longitude -179 seen from a
        // centre at 179 gives 2, not -358.
        const double dl = std::remainder(p.x - Longitude0, 360.0) * KV_RadiansPerDegree;
        const double sinBeta = std::sin(beta), cosBeta = std::cos(beta), cosDl = std::cos(dl);
        const double k = std::sqrt(2 / (1 + SinBeta0 * sinBeta + CosBeta0 * cosBeta * cosDl));
        return KVGIS_Point(AuthalicRadius() * k * cosBeta * std::sin(dl),
                           AuthalicRadius() * k * (CosBeta0 * sinBeta - SinBeta0 * cosBeta * cosDl));
    }

private:
    static double Eccentricity() { return std::sqrt(WGS84Flattening * (2 - WGS84Flattening)); }
    static double Q(double sinPhi) { return KVGIS_CoordinateSystemUtils::qsfnz(Eccentricity(), sinPhi, 0); }
    // This is the radius of the sphere with the ellipsoid's surface area, about 6371007 m. Using
    // the equatorial radius instead would make every area too large by about 0.2 percent.
    static double AuthalicRadius() { return WGS84EquatorialRadius * std::sqrt(Q(1.0) / 2); }
    static double Authalic(double latitudeDegrees) {
        const double ratio = Q(std::sin(latitudeDegrees * KV_RadiansPerDegree)) / Q(1.0);
        // Rounding near a pole can push the ratio just past 1, where asin would return NaN; the
        // clamp prevents that.
        return std::asin(std::clamp(ratio, -1.0, 1.0));
    }
    // Members are initialised in this order, and the sine and cosine are computed from Beta0, so
    // it must stay ahead of them.
    double Longitude0, Beta0, SinBeta0, CosBeta0;
};
} // namespace

double KVGIS_ComputeAreaInSquareMeters(const KVCG_Polygon &polygon,
                                       const KVGIS_CoordinateSystem &coordinateSystem) {
    if (polygon.IsEmpty())
        return 0;
    const KV_Rectangle<double> box = polygon.GetBoundingBox();
    // The centre is found in the polygon's own system and only then converted to long-lat, where
    // the projection expects it.
    const KV_Point<double> centre(box.x + box.width / 2, box.y + box.height / 2);
    const KVGIS_CoordinateSystem &wgs84 = KVGIS_GetWGS84LongLatCoordinateSystem();
    const KVGIS_CoordinateSystemTransformation toLongLat = KVGIS_GetTransformation(coordinateSystem, wgs84);
    const KVGIS_CoordinateSystemTransformation toPlane(
        new AuthalicEqualAreaReference(toLongLat.Transform(centre)));
    // Each vertex goes to long-lat and then to metres on the plane, so the planar area is already
    // in square metres.
    return toPlane.Transform(toLongLat.Transform(polygon)).ComputeArea();
}

double KVGIS_ComputeHighAccuracyAreaInSquareMeters(const KVCG_Polygon &polygon,
                                                   const KVGIS_CoordinateSystem &coordinateSystem) {
    if (polygon.IsEmpty())
        return 0;
    const KVCG_Polygon longLat =
        KVGIS_Transform(polygon, coordinateSystem, KVGIS_GetWGS84LongLatCoordinateSystem());
    KVCG_LineIterator it(longLat);
    const bool hasRing = it.IsAnotherSegment();
    KV_AssertText(hasRing, "Iter.IsAnotherSegment()", SourceFile);
    if (!hasRing)
        return 0;
    std::vector<double> latitudes, longitudes;
    latitudes.reserve(it.GetNumPointsInCurrentSegment());
    longitudes.reserve(it.GetNumPointsInCurrentSegment());
    for (; it.IsAnotherPoint(); it.NextPoint()) {
        const KV_Point<double> p = it.GetPoint();
        latitudes.push_back(p.y);
        longitudes.push_back(p.x);
    }
    // The ring's points are copied out before this step, because it moves the iterator off the
    // ring to see whether another follows.
    it.NextSegment();
    const bool oneRing = !it.IsAnotherSegment();
    KV_AssertText(oneRing, "not Iter.IsAnotherSegment()", SourceFile);
    const size_t n = latitudes.size();
    // A closed triangle has four points, its first one repeated at the end; anything shorter
    // encloses nothing.
    if (n < 4)
        return 0;
    // The closing point is left out: the polygon closes the ring itself. Its area is signed
    // (counter-clockwise positive), as the magnitude is all that is kept.
    GeographicLib::PolygonArea ring(KVGIS_GeodesicSupport_GetGeod_WGS84());
    for (size_t i = 0; i + 1 < n; ++i)
        ring.AddPoint(latitudes[i], longitudes[i]);
    double area = 0, perimeter = 0;
    // The first flag keeps counter-clockwise as positive. The second asks for a signed area;
    // without it a clockwise ring would yield the area of the rest of the earth. The perimeter is
    // computed but not used.
    ring.Compute(false, true, perimeter, area);
    return std::fabs(area);
}
