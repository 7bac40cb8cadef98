/*
 * Converts points between degrees of longitude and latitude and flat map coordinates, with one
 * class per direction of each projection. Constructors pass through a shared base that turns the
 * angles into radians, and the constants C1 to C4 are worked out there once; Transform only reads
 * them. The azimuthal projections differ mainly in the radial factor going forward and in how a
 * radius becomes an angular distance coming back. The conics work in polar form about the cone's
 * apex. Both directions of a projection need the same radius, K and false origin for a round trip
 * to close.
 */
#include "KVGIS_ProjectionFormulas.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_UnitFactors.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_ProjectionFormulas.cpp";

using U = KVGIS_CoordinateSystemUtils;

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2;
constexpr double Epsln = 1e-10;

KVGIS_Point ToDegrees(double lon, double lat) {
    return KVGIS_Point(lon * KV_DegreesPerRadian, lat * KV_DegreesPerRadian);
}

// Reports a negative argument through the KV_Math error call. Should that call return, the result
// is 0 and not a NaN.
double CheckedSqrt(double x) {
    if (x < 0) {
        KV_Math_RaiseSqrtError();
        return 0;
    }
    return std::sqrt(x);
}

// Has no replacement value, unlike CheckedSqrt: should the error call return, std::log still runs
// and gives minus infinity for 0 or NaN for a negative argument.
double CheckedLog(double x) {
    if (x <= 0)
        KV_Math_RaiseLogError();
    return std::log(x);
}

double CheckedAcos(double x) {
    if (x > 1 || x < -1) {
        KV_Math_RaiseArcCosError();
        x = x > 1 ? 1 : -1;
    }
    return std::acos(x);
}

// The longitude of the three azimuthal inverses, once the latitude is known.
double AzimuthalLongitude(double lon0, double lat0, double sinLat0, double cosLat0, double dx, double dy,
                          double rho, double z, double lat) {
    // With the centre on a pole cosLat0 is practically zero and the general formula below loses
    // the direction, so the longitude is read straight from the offset. Around the north pole lon0
    // points down the map, around the south pole up; dx = 1, dy = 0 is lon0 + 90 degrees in both
    // cases.
    if (std::fabs(std::fabs(lat0) - HalfPi) <= Epsln)
        return lat0 >= 0 ? U::adjust_lon(lon0 + std::atan2(dx, -dy))
                         : U::adjust_lon(lon0 - std::atan2(-dx, dy));
    // The sign of c tells whether the point lies beyond the pole. For a centre at 60 N and z = 60
    // degrees due north, c = 0.5 - 0.75 = -0.25, and atan2(0, negative) turns the longitude by 180
    // degrees. Where dx and c both vanish the point is a pole, and lon0 stands for its undefined
    // longitude.
    double c = std::cos(z) - sinLat0 * std::sin(lat);
    if (std::fabs(dx) >= Epsln || std::fabs(c) >= Epsln)
        return U::adjust_lon(lon0 + std::atan2(dx * std::sin(z) * cosLat0, c * rho));
    return lon0;
}

// Shared constants of the Lambert conformal conic: e, F, rho0 and n.
void LambertConstants(double a, double b, double lat0, double phi1, double phi2, double &e, double &f,
                      double &rho0, double &n) {
    // The outputs come in the order e, F, rho0, n, while AlbersConstants uses e, C, n, rho0. Both
    // fill C1 to C4, so C3 and C4 swap meaning between the conics and each Transform must unpack
    // them in its own order.
    double ratio = b / a;
    e = std::sqrt(1 - ratio * ratio);
    double s1 = std::sin(phi1), s2 = std::sin(phi2);
    double ms1 = U::msfnz(e, s1, std::cos(phi1)), ts1 = U::tsfnz(e, phi1, s1);
    double ms2 = U::msfnz(e, s2, std::cos(phi2)), ts2 = U::tsfnz(e, phi2, s2);
    double ts0 = U::tsfnz(e, lat0, std::sin(lat0));
    // Equal parallels would make the quotient 0 / 0, so n is then the sine of the one parallel: 45
    // degrees gives 0.7071. Parallels south of the equator give a negative n, which makes F and
    // rho0 negative too.
    n = std::fabs(phi1 - phi2) > Epsln ? CheckedLog(ms1 / ms2) / CheckedLog(ts1 / ts2) : s1;
    f = ms1 / (n * std::pow(ts1, n));
    rho0 = a * f * std::pow(ts0, n);
}

// Shared constants of the Albers conic: e, C, n and rho0.
void AlbersConstants(double a, double b, double lat0, double phi1, double phi2, double &e, double &c,
                     double &n, double &rho0) {
    // Parallels mirrored about the equator, such as 30 and -30, have equal ms values, so n would
    // be 0 and the later divisions by n would fail.
    if (std::fabs(phi1 + phi2) < Epsln)
        KV_AssertFailed("Abs (FirstStandardParallel + SecondStandardParallel) >= EPSLN", SourceFile);
    double ratio = b / a;
    e = std::sqrt(1 - ratio * ratio);
    double s1 = std::sin(phi1), c1 = std::cos(phi1), s2 = std::sin(phi2), c2 = std::cos(phi2);
    double ms1 = U::msfnz(e, s1, c1), q1 = U::qsfnz(e, s1, c1);
    double ms2 = U::msfnz(e, s2, c2), q2 = U::qsfnz(e, s2, c2);
    double q0 = U::qsfnz(e, std::sin(lat0), std::cos(lat0));
    n = std::fabs(phi1 - phi2) > Epsln ? (ms1 * ms1 - ms2 * ms2) / (q2 - q1) : s1;
    c = ms1 * ms1 + n * q1;
    rho0 = a * CheckedSqrt(c - n * q0) / n;
}
} // namespace

// Angles are kept in radians, while the false origin stays in projected units. SinLat0 and CosLat0
// are computed from the member Lat0, so Lat0 must stay declared ahead of them: members are
// initialised in declaration order.
KVGIS_ProjectionTransformationBase::KVGIS_ProjectionTransformationBase(const KVGIS_ProjectionParameters &p,
                                                                       const KVGIS_Ellipsoid &e)
    : Lon0(p.Center.x * KV_RadiansPerDegree), Lat0(p.Center.y * KV_RadiansPerDegree),
      Phi1(p.FirstParallel * KV_RadiansPerDegree), Phi2(p.SecondParallel * KV_RadiansPerDegree),
      FE(p.FalseOrigin.x), FN(p.FalseOrigin.y), K(p.K), A(e.GetSemimajorAxis()), B(e.GetSemiminorAxis()),
      SinLat0(std::sin(Lat0)), CosLat0(std::cos(Lat0)) {}

KVGIS_ProjectionTransformationBase::AzimuthalAngles
KVGIS_ProjectionTransformationBase::GetAzimuthalAngles(const KVGIS_Point &p) const {
    double lat = p.y * KV_RadiansPerDegree, dlon = U::adjust_lon(p.x * KV_RadiansPerDegree - Lon0);
    double sinphi = std::sin(lat), cosphi = std::cos(lat), coslon = std::cos(dlon);
    return {dlon, sinphi, cosphi, coslon, SinLat0 * sinphi + CosLat0 * cosphi * coslon};
}

KVGIS_Point KVGIS_ProjectionTransformationBase::AzimuthalPoint(const AzimuthalAngles &a, double scale) const {
    return KVGIS_Point(FE + scale * a.CosPhi * std::sin(a.DLon),
                       FN + scale * (CosLat0 * a.SinPhi - SinLat0 * a.CosPhi * a.CosLon));
}

KVGIS_ProjectionTransformationBase::PlaneOffset
KVGIS_ProjectionTransformationBase::GetPlaneOffset(const KVGIS_Point &p) const {
    // The false origin comes off before the change to metres: with K = 0.3048, FE = 1000 and x =
    // 2000, dx is 304.8.
    double dx = (p.x - FE) * K, dy = (p.y - FN) * K;
    return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

// Divides by Rho, so each caller first returns the centre itself when Rho is at most Epsln.
KVGIS_Point KVGIS_ProjectionTransformationBase::AzimuthalInverse(const PlaneOffset &o, double z) const {
    double lat = U::asinz(std::cos(z) * SinLat0 + o.DY * std::sin(z) * CosLat0 / o.Rho);
    return ToDegrees(AzimuthalLongitude(Lon0, Lat0, SinLat0, CosLat0, o.DX, o.DY, o.Rho, z, lat), lat);
}

// A southern cone has a negative rho0, so dy near the centre is negative and a plain atan2 would
// give an angle near Pi. Flipping both arguments and rho avoids that: rho0 = -1000 at the false
// origin gives rho = -1000 and theta = 0. The apex has no direction and gets theta 0.
KVGIS_ProjectionTransformationBase::ConicPolar
KVGIS_ProjectionTransformationBase::GetConicPolar(const KVGIS_Point &p, double rho0, bool opensNorth) const {
    double dx = (p.x - FE) * K, dy = rho0 - (p.y - FN) * K;
    double rho = std::sqrt(dx * dx + dy * dy);
    double s = 1;
    if (!opensNorth) {
        s = -1;
        rho = -rho;
    }
    return {rho, rho != 0 ? std::atan2(s * dx, s * dy) : 0};
}

KVGIS_Point KVGIS_ProjectionTransformationBase::ConicPoint(const KVGIS_Point &p, double rho, double rho0,
                                                           double n) const {
    // The longitude difference is wrapped before the multiplication, since whole turns no longer
    // cancel once scaled by a fractional n. From a centre at 170 to a point at -170 the raw
    // difference is -340 degrees; wrapped it is 20, and n = 0.5 makes it 10.
    double theta = n * U::adjust_lon(p.x * KV_RadiansPerDegree - Lon0);
    return KVGIS_Point(FE + rho * std::sin(theta) / K, FN + (rho0 - rho * std::cos(theta)) / K);
}

// ---- Orthographic ----

KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference::
    KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                       const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    C1 = A / K;
}

KVGIS_Point
KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    // G is not tested, so a point on the far hemisphere folds onto the near one: from a centre at
    // (0, 0), longitude 120 gives the same x as longitude 60, FE + 0.866 * C1.
    return AzimuthalPoint(GetAzimuthalAngles(p), C1);
}

KVGIS_OrthographicToLongLatCoordinateSystemTransformationReference::
    KVGIS_OrthographicToLongLatCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                       const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {}

KVGIS_Point
KVGIS_OrthographicToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    const PlaneOffset o = GetPlaneOffset(p);
    if (o.Rho <= Epsln)
        return ToDegrees(Lon0, Lat0);
    return AzimuthalInverse(o, U::asinz(o.Rho / A));
}

// ---- Stereographic ----

KVGIS_LongLatToStereographicCoordinateSystemTransformationReference::
    KVGIS_LongLatToStereographicCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                        const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    C1 = A / K;
}

KVGIS_Point
KVGIS_LongLatToStereographicCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    const AzimuthalAngles a = GetAzimuthalAngles(p);
    // Opposite the centre G is -1 and the factor 2 / d would be infinite. Holding d at least 1e-10
    // away from zero keeps the factor within 2e10. A point 90 degrees from the centre has G = 0
    // and lands at radius 2 * C1.
    double d = 1 + a.G;
    if (std::fabs(d) <= Epsln)
        d = d < 0 ? -Epsln : Epsln;
    double ksp = 2 / d;
    return AzimuthalPoint(a, C1 * ksp);
}

KVGIS_StereographicToLongLatCoordinateSystemTransformationReference::
    KVGIS_StereographicToLongLatCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                        const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    // In metres, to match Rho, unlike C1 of the forward class. Rho = 2 * A gives 2 * atan(1),
    // which is 90 degrees.
    C1 = 2 * A;
}

KVGIS_Point
KVGIS_StereographicToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    const PlaneOffset o = GetPlaneOffset(p);
    if (o.Rho <= Epsln)
        return ToDegrees(Lon0, Lat0);
    return AzimuthalInverse(o, 2 * std::atan(o.Rho / C1));
}

// ---- Azimuthal equidistant ----

KVGIS_LongLatToAzimuthalEquidistantCoordinateSystemTransformationReference::
    KVGIS_LongLatToAzimuthalEquidistantCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    C1 = A / K;
}

KVGIS_Point KVGIS_LongLatToAzimuthalEquidistantCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    const AzimuthalAngles a = GetAzimuthalAngles(p);
    double ksp = 1;
    // The factor stretches sin(z) to the arc length z; at 90 degrees it is 1.5708. At the centre
    // the quotient would be 0 / 0, with limit 1, and opposite the centre it would have no bound,
    // so both keep 1.
    if (std::fabs(std::fabs(a.G) - 1) >= Epsln) {
        double z = CheckedAcos(a.G);
        ksp = z / std::sin(z);
    }
    return AzimuthalPoint(a, C1 * ksp);
}

KVGIS_AzimuthalEquidistantToLongLatCoordinateSystemTransformationReference::
    KVGIS_AzimuthalEquidistantToLongLatCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {}

KVGIS_Point KVGIS_AzimuthalEquidistantToLongLatCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    const PlaneOffset o = GetPlaneOffset(p);
    // No point lies farther away than half the circumference, so anything beyond goes to the point
    // opposite the centre: (-170, -50) for a centre at (10, 50).
    if (o.Rho > Pi * A)
        return ToDegrees(U::adjust_lon(Lon0 + Pi), -Lat0);
    if (o.Rho <= Epsln)
        return ToDegrees(Lon0, Lat0);
    return AzimuthalInverse(o, o.Rho / A);
}

// ---- Lambert azimuthal equal-area (fixed sphere) ----

KVGIS_LongLatToLambertAzimuthalEqualAreaCoordinateSystemTransformationReference::
    KVGIS_LongLatToLambertAzimuthalEqualAreaCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    // The sphere's own radius in metres, not A; Transform divides by K at its end. The inverse
    // class has to take the same radius.
    C1 = e.GetRadiusOfSphere();
}

KVGIS_Point KVGIS_LongLatToLambertAzimuthalEqualAreaCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    const AzimuthalAngles a = GetAzimuthalAngles(p);
    // Opposite the centre 1 + G reaches zero, or falls below it by rounding; a large finite
    // constant then replaces the quotient, so the square root stays real.
    double t = 1 + a.G <= 0 ? 199999998.99504814 : 2 / (1 + a.G);
    double ksp = C1 * std::sqrt(t);
    double x = ksp * a.CosPhi * std::sin(a.DLon);
    double y = ksp * (CosLat0 * a.SinPhi - SinLat0 * a.CosPhi * a.CosLon);
    return KVGIS_Point(FE + x / K, FN + y / K);
}

KVGIS_LambertAzimuthalEqualAreaToLongLatCoordinateSystemTransformationReference::
    KVGIS_LambertAzimuthalEqualAreaToLongLatCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    C1 = e.GetRadiusOfSphere();
}

KVGIS_Point KVGIS_LambertAzimuthalEqualAreaToLongLatCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    const auto [dx, dy, rho] = GetPlaneOffset(p);
    if (rho <= Epsln)
        return ToDegrees(Lon0, Lat0);
    // A point 90 degrees from the centre projects at 1.4142 * C1, and 2 * asin(0.7071) gives the
    // 90 degrees back.
    double z = 2 * U::asinz(rho / (2 * C1));
    double sinz = std::sin(z), cosz = std::cos(z);
    double lat = U::asinz(SinLat0 * cosz + CosLat0 * sinz * dy / rho);
    double lon;
    if (std::fabs(std::fabs(Lat0) - HalfPi) > Epsln) {
        double c = cosz - SinLat0 * std::sin(lat);
        lon = c != 0 ? U::adjust_lon(Lon0 + std::atan2(dx * sinz * CosLat0, c * rho)) : Lon0;
    } else {
        lon =
            Lat0 < 0 ? U::adjust_lon(Lon0 - std::atan2(-dx, dy)) : U::adjust_lon(Lon0 + std::atan2(dx, -dy));
    }
    return ToDegrees(lon, lat);
}

// ---- Equirectangular ----

KVGIS_LongLatToEquirectangularCoordinateSystemTransformationReference::
    KVGIS_LongLatToEquirectangularCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                          const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    // Shrinking x by the cosine of the centre latitude makes the scale true along that parallel:
    // with Lat0 = 60 a degree of longitude is half as wide as a degree of latitude is high.
    C1 = A * CosLat0 / K;
    C2 = A / K;
}

KVGIS_Point
KVGIS_LongLatToEquirectangularCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    double dlon = U::adjust_lon(p.x * KV_RadiansPerDegree - Lon0);
    // y is measured from the equator, not from Lat0, so the inverse adds no Lat0 either.
    return KVGIS_Point(FE + dlon * C1, FN + p.y * KV_RadiansPerDegree * C2);
}

KVGIS_EquirectangularToLongLatCoordinateSystemTransformationReference::
    KVGIS_EquirectangularToLongLatCoordinateSystemTransformationReference(const KVGIS_ProjectionParameters &p,
                                                                          const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    C1 = K / (A * CosLat0);
    C2 = K / A;
}

KVGIS_Point
KVGIS_EquirectangularToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    KVGIS_Point r = U::adjust_point(KVGIS_Point(Lon0 + (p.x - FE) * C1, (p.y - FN) * C2));
    return ToDegrees(r.x, r.y);
}

// ---- Lambert conformal conic ----

KVGIS_LongLatToLambertConformalConicCoordinateSystemTransformationReference::
    KVGIS_LongLatToLambertConformalConicCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    LambertConstants(A, B, Lat0, Phi1, Phi2, C1, C2, C3, C4);
}

KVGIS_Point KVGIS_LongLatToLambertConformalConicCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    double e = C1, f = C2, rho0 = C3, n = C4;
    double lat = p.y * KV_RadiansPerDegree;
    double rho = 0;
    // Both poles skip the power and take the apex. For the pole on the cone's open side, which is
    // infinitely far away, this gives a finite point.
    if (std::fabs(std::fabs(lat) - HalfPi) > Epsln)
        rho = A * f * std::pow(U::tsfnz(e, lat, std::sin(lat)), n);
    return ConicPoint(p, rho, rho0, n);
}

KVGIS_LambertConformalConicToLongLatCoordinateSystemTransformationReference::
    KVGIS_LambertConformalConicToLongLatCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    LambertConstants(A, B, Lat0, Phi1, Phi2, C1, C2, C3, C4);
}

KVGIS_Point KVGIS_LambertConformalConicToLongLatCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    double e = C1, f = C2, rho0 = C3, n = C4;
    const auto [rho, theta] = GetConicPolar(p, rho0, n > 0);
    // rho and F share their sign, so the fractional power stays real on southern cones. At the
    // apex a positive n leads to the north pole; with a negative n, 0 to the power 1 / n would be
    // infinite, so the south pole is set directly.
    double lat = (rho != 0 || n > 0) ? U::phi2z(e, std::pow(rho / (A * f), 1 / n)) : -HalfPi;
    return ToDegrees(U::adjust_lon(theta / n + Lon0), lat);
}

// ---- Albers conical equal-area ----

KVGIS_LongLatToAlbersConicalEqualAreaCoordinateSystemTransformationReference::
    KVGIS_LongLatToAlbersConicalEqualAreaCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    AlbersConstants(A, B, Lat0, Phi1, Phi2, C1, C2, C3, C4);
}

KVGIS_Point KVGIS_LongLatToAlbersConicalEqualAreaCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    double e = C1, c = C2, n = C3, rho0 = C4;
    double lat = p.y * KV_RadiansPerDegree;
    double q = U::qsfnz(e, std::sin(lat), std::cos(lat));
    // Rounding can make C - n q a hair negative at a pole; the pole then sits at the apex.
    double arg = c - n * q;
    // Dividing by n gives rho the sign of n, as rho0 has; GetConicPolar relies on it.
    double rho = A * std::sqrt(arg > 0 ? arg : 0) / n;
    return ConicPoint(p, rho, rho0, n);
}

KVGIS_AlbersConicalEqualAreaToLongLatCoordinateSystemTransformationReference::
    KVGIS_AlbersConicalEqualAreaToLongLatCoordinateSystemTransformationReference(
        const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e)
    : KVGIS_ProjectionTransformationBase(p, e) {
    AlbersConstants(A, B, Lat0, Phi1, Phi2, C1, C2, C3, C4);
}

KVGIS_Point KVGIS_AlbersConicalEqualAreaToLongLatCoordinateSystemTransformationReference::Transform(
    const KVGIS_Point &p) const {
    double e = C1, c = C2, n = C3, rho0 = C4;
    const auto [rho, theta] = GetConicPolar(p, rho0, n >= 0);
    double u = rho * n / A;
    double q = (c - u * u) / n;
    double lat;
    // The formula for qp, the size of q at a pole, divides by e, so a sphere has to skip it. Where
    // q matches qp within 1e-10 the latitude is the pole on the side of q's sign, and phi1z is not
    // called.
    if (e >= Epsln) {
        double qp = 1 - 0.5 * (1 - e * e) * CheckedLog((1 - e) / (1 + e)) / e;
        if (std::fabs(std::fabs(qp) - std::fabs(q)) > Epsln)
            lat = U::phi1z(e, q);
        else
            lat = q >= 0 ? HalfPi : -HalfPi;
    } else {
        lat = U::phi1z(e, q);
    }
    return ToDegrees(U::adjust_lon(theta / n + Lon0), lat);
}
