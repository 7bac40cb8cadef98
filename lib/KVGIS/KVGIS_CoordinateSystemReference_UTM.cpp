/*
 * Converts between long/lat and UTM for a chosen zone, with options that can be compared, hashed,
 * stored and described. The options reduce to a zone and two offsets, from which a coordinate
 * system builds one transformation for each direction. Both directions derive their constants in
 * the same constructor, so they agree on the central meridian, the scale and whether the earth
 * counts as a sphere. The transformations need a fixed zone; a system without one can still format
 * a point, by finding the zone from its longitude and building a fixed system for that point. Zone
 * helpers at the end map longitudes to zones and measure distances round the globe.
 */
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_StoredChoice.h"

#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

static const char *const SourceFile = "KVGIS_CoordinateSystemReference_UTM.cpp";

using U = KVGIS_CoordinateSystemUtils;
using Options = KVGIS_CoordinateSystemOptions_UTM;

namespace {
// Applied by both transformations, and written again as text in the well-known text parameters;
// the two must change together.
constexpr double K0 = 0.9996;
// The double lies slightly below the true quarter turn, so a latitude strictly inside it has a
// cosine above zero and can be divided by.
constexpr double HalfPi = 1.5707963267948966;
} // namespace

// ---- options ----

Options::KVGIS_CoordinateSystemOptions_UTM(int32_t zone, double falseEasting, double falseNorthing)
    : Zone(zone), ZoneFixed(true), UserSpecifiedFalseEasting(falseEasting),
      UserSpecifiedFalseNorthing(falseNorthing), FalseEastingMethod(FalseEasting_UserSpecified),
      FalseNorthingMethod(FalseNorthing_UserSpecified) {}

// Gives the offset in effect, which can differ from the stored user value: with the default method
// the result is 500000 whatever the user value holds.
double Options::ComputeFalseEasting() const {
    switch (FalseEastingMethod) {
    case FalseEasting_Default:
        return GetDefaultFalseEasting();
    case FalseEasting_UserSpecified:
        return UserSpecifiedFalseEasting;
    }
    // Reached only when the method holds a number outside its enum, which a cast from an integer
    // can produce.
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// The hemisphere is a setting and is not taken from any point. With the southern default, a place
// on the equator has northing 10000000 and places to the south count down from there, which keeps
// their northings positive.
double Options::ComputeFalseNorthing() const {
    switch (FalseNorthingMethod) {
    case FalseNorthing_NorthernHemisphereDefault:
        return GetDefaultFalseNorthing_NorthernHemisphere();
    case FalseNorthing_SouthernHemisphereDefault:
        return GetDefaultFalseNorthing_SouthernHemisphere();
    case FalseNorthing_UserSpecified:
        return UserSpecifiedFalseNorthing;
    }
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// Compares the settings, not their effect: a default easting and a user-specified 500000 are
// unequal although they project alike, and a user offset counts even while its method ignores it.
// TransformationallyEqual rests on this too.
bool Options::operator==(const Options &o) const {
    return Zone == o.Zone && ZoneFixed == o.ZoneFixed &&
           UserSpecifiedFalseEasting == o.UserSpecifiedFalseEasting &&
           UserSpecifiedFalseNorthing == o.UserSpecifiedFalseNorthing &&
           FalseEastingMethod == o.FalseEastingMethod && FalseNorthingMethod == o.FalseNorthingMethod;
}

// ---- transformations ----

KVGIS_UTMConstants::KVGIS_UTMConstants(int32_t zone, double falseEasting, double falseNorthing,
                                       const KVGIS_Ellipsoid &ellipsoid)
    : Lon0((6.0 * zone - 183.0) * KV_RadiansPerDegree), FE(falseEasting), FN(falseNorthing),
      A(ellipsoid.GetSemimajorAxis()), B(ellipsoid.GetSemiminorAxis()) {
    // Es is the squared eccentricity, 0 on a sphere. The arc coefficients E0 to E3 depend on it
    // alone and must be set before Ml0 and the inverse's coefficients, which are computed from
    // them.
    double ratio = B / A;
    Es = 1.0 - ratio * ratio;
    E0 = U::e0fn(Es);
    E1 = U::e1fn(Es);
    E2 = U::e2fn(Es);
    E3 = U::e3fn(Es);
    // The meridian arc at the equator, the projection's latitude of origin; northings are measured
    // from it before the false northing is added.
    Ml0 = A * U::mlfn(E0, E1, E2, E3, 0.0);
    Esp = Es / (1.0 - Es);
    // Selects the closed spherical formulas, which need none of the series. WGS 84, with Es near
    // 0.0067, takes the series. Both directions read this one flag, so a point is never projected
    // by one method and returned by the other.
    Spherical = Es < 0.00001;
    // The footpoint latitude phi solves mlfn(phi) = E0 * mu, that is phi = mu + a1 sin 2phi -
    // a2 sin 4phi + a3 sin 6phi with ak = Ek / E0. Its Lagrange reversal, carried to the fifth order
    // (a1 counting as first order, a2 as second, a3 as third), inverts the forward's meridian arc to
    // the rounding of doubles, closer than iterating the equation to a tolerance.
    const double a1 = E1 / E0, a2 = E2 / E0, a3 = E3 / E0;
    const double a1p2 = a1 * a1, a1p3 = a1p2 * a1, a1p4 = a1p3 * a1, a1p5 = a1p4 * a1;
    // Terms above the fifth order are dropped throughout. F2, F6 and F10 hold only odd orders and
    // F4 and F8 only even ones, a quick check when a term is edited.
    F2 = a1 + a1 * a2 - a1p3 / 2 + a2 * a3 - a1 * a2 * a2 + a1p2 * a3 / 2 - a1p3 * a2 / 3 + a1p5 / 12;
    F4 = a1p2 - a2 - 2 * a1 * a3 + 4 * a1p2 * a2 - 4 * a1p4 / 3;
    F6 = a3 - 3 * a1 * a2 + 3 * a1p3 / 2 - 9 * a1p2 * a3 - 9 * a1 * a2 * a2 / 2 + 27 * a1p3 * a2 / 2 -
         27 * a1p5 / 8;
    F8 = 2 * a2 * a2 + 4 * a1 * a3 - 8 * a1p2 * a2 + 8 * a1p4 / 3;
    F10 = 25 * a1p2 * a3 / 2 + 25 * a1 * a2 * a2 / 2 - 5 * a2 * a3 - 125 * a1p3 * a2 / 6 + 125 * a1p5 / 24;
}

// Takes degrees and returns metres with the false offsets added. On the central meridian the
// easting is exactly the false easting, and the northing is the scaled meridian arc plus the false
// northing.
KVGIS_Point KVGIS_LongLatToUTMCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    double lon = p.x * KV_RadiansPerDegree, lat = p.y * KV_RadiansPerDegree;
    // Wrapped so that a point across the date line stays near its zone: for zone 1, centred on
    // -177, longitude 179 differs by 356 degrees, which becomes -4.
    double dlon = U::adjust_lon(lon - Lon0);
    double sinphi = std::sin(lat), cosphi = std::cos(lat);
    if (Spherical) {
        double b = cosphi * std::sin(dlon);
        // A point a quarter of the earth from the central meridian on the equator has no place in
        // the projection.
        if (std::fabs(std::fabs(b) - 1.0) < 1e-10) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            return KVGIS_Point(none, none);
        } else {
            double x = 0.5 * A * K0 * std::log((1.0 + b) / (1.0 - b)) + FE;
            double arg = cosphi * std::cos(dlon) / std::sqrt(1.0 - b * b);
            // Rounding can carry the ratio just past 1, for instance near the central meridian on
            // the equator, where acos would give NaN.
            if (arg > 1.0 || arg < -1.0) {
                KV_Math_RaiseArcCosError();
                arg = arg > 1.0 ? 1.0 : -1.0;
            }
            double c = std::acos(arg);
            // The arc cosine is never negative and the cosine of the latitude is the same on both
            // sides of the equator, so the south gets its sign here.
            if (lat < 0)
                c = -c;
            return KVGIS_Point(x, A * K0 * c + FN);
        }
    }
    // The series runs in powers of this, the longitude difference shortened by the latitude. Near
    // a pole the tangent below grows very large, but its powers are matched by powers of this
    // small value, so the terms stay finite.
    double al = cosphi * dlon;
    double als = al * al;
    double c = Esp * cosphi * cosphi;
    double tq = std::tan(lat);
    double t = tq * tq;
    double con = 1.0 - Es * sinphi * sinphi;
    // The ellipsoid's radius of curvature across the meridian at this latitude; it turns the
    // angular terms into metres.
    double n = A / std::sqrt(con);
    double ml = A * U::mlfn(E0, E1, E2, E3, lat);
    double x = K0 * n * al *
                   (1.0 + als / 6.0 *
                              (1.0 - t + c + als / 20.0 * (5.0 - 18.0 * t + t * t + 72.0 * c - 58.0 * Esp))) +
               FE;
    double y =
        K0 * (ml - Ml0 +
              n * tq *
                  (als * (0.5 + als / 24.0 *
                                    (5.0 - t + 9.0 * c + 4.0 * c * c +
                                     als / 30.0 * (61.0 - 58.0 * t + t * t + 600.0 * c - 330.0 * Esp))))) +
        FN;
    return KVGIS_Point(x, y);
}

// Undoes the forward transformation: the offsets come off first, then the scale, and the result is
// in degrees. It must be built with the same zone, offsets and ellipsoid as the forward one.
KVGIS_Point KVGIS_UTMToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    double x = p.x - FE, y = p.y - FN;
    double lon, lat;
    if (Spherical) {
        double f = std::exp(x / (A * K0));
        // This is the hyperbolic sine of the scaled easting, so 1 + g * g below is the square of
        // its hyperbolic cosine.
        double g = 0.5 * (f - 1.0 / f);
        double temp = y / (A * K0);
        // A northing beyond a pole along the meridian is taken as the pole, as on the ellipsoid:
        // the closed form repeats every half turn, and read on it a far northing (2e8 m) would
        // name a place near the equator.
        if (std::fabs(temp) >= HalfPi)
            return KVGIS_Point(Lon0 * KV_DegreesPerRadian, temp > 0 ? 90.0 : -90.0);
        double h = std::cos(temp);
        double con = std::sqrt((1.0 - h * h) / (1.0 + g * g));
        lat = U::asinz(con);
        // The square root above loses the sign, which the northing gives back.
        if (temp < 0)
            lat = -lat;
        // With both arguments zero the direction is undefined, so the central meridian stands in
        // for it. The wrap brings a longitude past the date line back into range.
        lon = (g == 0 && h == 0) ? Lon0 : U::adjust_lon(std::atan2(g, h) + Lon0);
        return KVGIS_Point(lon * KV_DegreesPerRadian, lat * KV_DegreesPerRadian);
    }
    // The footpoint latitude, where the meridian arc equals the northing, in closed form; the
    // multiple angles come from one sine and cosine.
    const double mu = (Ml0 + y / K0) / (A * E0);
    const double s2 = std::sin(2.0 * mu), c2 = std::cos(2.0 * mu);
    const double s4 = 2.0 * s2 * c2, c4 = 1.0 - 2.0 * s2 * s2;
    const double s6 = s4 * c2 + c4 * s2, s8 = 2.0 * s4 * c4, c8 = 1.0 - 2.0 * s4 * s4;
    const double s10 = s8 * c2 + c8 * s2;
    const double phi = mu + F2 * s2 + F4 * s4 + F6 * s6 + F8 * s8 + F10 * s10;
    // A northing that is not a number (or one so large that its multiple angles are not) has no
    // footpoint, and the point none.
    if (std::isnan(phi))
        return KVGIS_Point(phi, phi);
    // The NaN test has to come before this one: NaN fails the comparison and would come out as a
    // pole.
    if (std::fabs(phi) < HalfPi) {
        double sinphi = std::sin(phi), cosphi = std::cos(phi), tanphi = sinphi / cosphi;
        double c = Esp * cosphi * cosphi;
        double cs = c * c;
        double t = tanphi * tanphi;
        double ts = t * t;
        double cn = 1.0 - Es * sinphi * sinphi;
        double n = A / std::sqrt(cn);
        double r = n * (1.0 - Es) / cn;
        // The easting as a multiple of the scaled radius. On the central meridian it is 0, so the
        // corrections vanish and the latitude is the footpoint latitude itself.
        double d = x / (n * K0);
        double ds = d * d;
        lat =
            phi -
            (n * tanphi * ds / r) *
                (0.5 - ds / 24.0 *
                           (5.0 + 3.0 * t + 10.0 * c - 4.0 * cs - 9.0 * Esp -
                            ds / 30.0 * (61.0 + 90.0 * t + 298.0 * c + 45.0 * ts - 252.0 * Esp - 3.0 * cs)));
        lon = U::adjust_lon(
            Lon0 + (d *
                    (1.0 - ds / 6.0 *
                               (1.0 + 2.0 * t + c -
                                ds / 20.0 * (5.0 - 2.0 * c + 28.0 * t - 3.0 * cs + 8.0 * Esp + 24.0 * ts))) /
                    cosphi));
    } else {
        // At or beyond a pole the tangent and the division by the cosine are unusable and every
        // longitude names the same place, so the pole is returned on the central meridian. The
        // sign is that of the northing without its offset.
        lat = y >= 0 ? HalfPi : -HalfPi;
        lon = Lon0;
    }
    return KVGIS_Point(lon * KV_DegreesPerRadian, lat * KV_DegreesPerRadian);
}

// ---- reference ----

KV_String KVGIS_CoordinateSystemReference_UTM::GetName() const {
    // The stored zone means nothing while the zone varies, so it is left out of the name.
    if (!Options_Local.GetZoneFixed())
        return "UTM";
    return KV_String("UTM (zone ") + KV_ToString(Options_Local.GetZone()) + ")";
}

KV_String KVGIS_CoordinateSystemReference_UTM::GetDescription_Local() const {
    KV_StringStream s;
    s << "Universal Transverse Mercator (UTM)";
    if (Options_Local.GetZoneFixed())
        s << "\n    Zone: " << Options_Local.GetZone();
    if (Options_Local.GetFalseEastingMethod() == Options::FalseEasting_UserSpecified)
        s << "\n    False Easting: " << KV_Put<double>(Options_Local.GetUserSpecifiedFalseEasting(), ",0")
          << " m";
    // The northern default goes unmentioned, as does the default easting above. The southern
    // default is printed with a note, since its offset is not zero.
    if (Options_Local.GetFalseNorthingMethod() != Options::FalseNorthing_NorthernHemisphereDefault) {
        s << "\n    False Northing: " << KV_Put<double>(Options_Local.ComputeFalseNorthing(), ",0") << " m";
        if (Options_Local.GetFalseNorthingMethod() == Options::FalseNorthing_SouthernHemisphereDefault)
            s << "    (default for southern hemisphere)";
    }
    return s;
}

KV_String KVGIS_CoordinateSystemReference_UTM::Format(const KVGIS_Point &p,
                                                      const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem target = GetThisCoordinateSystem();
    // Converting to a system asserts a fixed zone, so one is made for this point. The longitude is
    // found on this system's own global options, and the offsets in effect are carried over as
    // user-specified ones. Longitude -93.5, for example, gives zone 15.
    if (!Options_Local.GetZoneFixed()) {
        KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(GetGlobalOptions());
        KVGIS_Point ll = KVGIS_Transform(p, system, longLat);
        Options fixed(KVGIS_LongitudeToUTMZone(ll.x), Options_Local.ComputeFalseEasting(),
                      Options_Local.ComputeFalseNorthing());
        target = KVGIS_CreateCoordinateSystem_UTM(fixed, GetGlobalOptions());
    }
    // A point already in the target's coordinates is printed as it stands, without the rounding of
    // a trip through long/lat.
    KVGIS_Point q = target.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, target);
    int32_t zone = KVGIS_CoordinateSystem_GetLocalOptions_UTM(target).GetZone();
    KV_StringStream s;
    s << "UTM easting: " << KV_Put<double>(q.x, "1,") << " m    northing: " << KV_Put<double>(q.y, "1,")
      << " m    zone: " << zone;
    return s;
}

bool KVGIS_CoordinateSystemReference_UTM::Equal_Local(const KVGIS_CoordinateSystemReference *other) const {
    // The cast gives null for another kind of system, which then compares unequal.
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_UTM *>(other);
    return o && o->Options_Local == Options_Local;
}

KVGIS_CoordinateSystemTransformation KVGIS_CoordinateSystemReference_UTM::GetToLongLatTransformation() const {
    // Without a fixed zone there is no single central meridian to project on. The transformation
    // works out its own constants from the zone, the offsets in effect and the datum's ellipsoid;
    // it makes no datum shift.
    KV_AssertText(Options_Local.GetZoneFixed(), "Options_Local.GetZoneFixed()", SourceFile);
    return KVGIS_CoordinateSystemTransformation(new KVGIS_UTMToLongLatCoordinateSystemTransformationReference(
        Options_Local.GetZone(), Options_Local.ComputeFalseEasting(), Options_Local.ComputeFalseNorthing(),
        GetGlobalOptions().Datum.GetEllipsoid()));
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_UTM::GetFromLongLatTransformation() const {
    KV_AssertText(Options_Local.GetZoneFixed(), "Options_Local.GetZoneFixed()", SourceFile);
    return KVGIS_CoordinateSystemTransformation(new KVGIS_LongLatToUTMCoordinateSystemTransformationReference(
        Options_Local.GetZone(), Options_Local.ComputeFalseEasting(), Options_Local.ComputeFalseNorthing(),
        GetGlobalOptions().Datum.GetEllipsoid()));
}

void KVGIS_CoordinateSystemReference_UTM::Update_Local(KV_Hasher &h) const {
    h << int32_t(2) << Options_Local;
}

// Spells the zone out as a plain transverse Mercator with its central longitude, offsets and
// scale, so a reader needs no knowledge of UTM zones.
KV_String KVGIS_CoordinateSystemReference_UTM::GetWellKnownTextRepresentationParameters() const {
    return GetWellKnownTextRepresentationProjection("Transverse Mercator") +
           GetWellKnownTextRepresentationParameter_CenterLongitude(
               KVGIS_UTMZoneToCentralLongitude(Options_Local.GetZone())) +
           GetWellKnownTextRepresentationParameter_CenterLatitude(0) +
           GetWellKnownTextRepresentationParameter_FalseEasting(Options_Local.ComputeFalseEasting()) +
           GetWellKnownTextRepresentationParameter_FalseNorthing(Options_Local.ComputeFalseNorthing()) +
           GetWellKnownTextRepresentationParameter("scale_factor", KV_String("0.9996")) + ",UNIT[\"m\",1.0]";
}

// ---- free functions ----

bool KVGIS_IsLegalUTMZone(int32_t zone) {
    return zone >= KVGIS_MinUTMZone && zone <= KVGIS_MaxUTMZone;
}

// An edge belongs to the zone east of it: -90 gives 96 / 6 + ... = zone 16, while -90.1 gives zone
// 15. Latitude plays no part, so each zone is six degrees wide everywhere.
int32_t KVGIS_LongitudeToUTMZone(double longitude) {
    double lon = U::adjust_lon_deg(longitude);
    double z = std::trunc((lon + 186.0) / 6.0);
    // Converting a double outside the range of int32_t is undefined, so it is tested first. NaN
    // fails both comparisons and gets a number that is no zone, which the assertion below catches.
    int32_t zone = (z >= -2147483647.0 && z <= 2147483647.0) ? int32_t(z) : -9999;
    // The ends of the range spill over by one: longitude 180 gives 366 / 6 = 61 and belongs to
    // zone 60, and a value just below -180 gives 0 and belongs to zone 1.
    if (zone == 0)
        zone = 1;
    else if (zone == 61)
        zone = 60;
    if (!KVGIS_IsLegalUTMZone(zone))
        KV_AssertText(KVGIS_IsLegalUTMZone(zone), "KVGIS_IsLegalUTMZone (Zone)", SourceFile);
    return zone;
}

// Zone 1 gives -177, zone 31 gives 3 and zone 60 gives 177. The same formula, in radians, sets
// Lon0 in the transformations' constants.
double KVGIS_UTMZoneToCentralLongitude(int32_t zone) {
    KV_AssertText(KVGIS_IsLegalUTMZone(zone), "KVGIS_IsLegalUTMZone (Zone)", SourceFile);
    return 6.0 * zone - 183.0;
}

double KVGIS_LongitudeFromUTMCentralMeridian(int32_t zone, double longitude) {
    // Wrapping before taking the absolute value gives the short way round: zone 60 and longitude
    // -179 differ by -356 degrees, which becomes 4.
    return std::fabs(U::adjust_lon_deg(longitude - KVGIS_UTMZoneToCentralLongitude(zone)));
}

int32_t KVGIS_UTMZonesApart(int32_t zone1, int32_t zone2) {
    const int32_t apart = std::abs(zone1 - zone2) % 60;
    // Zones 1 and 60 are 59 apart one way and 1 the other, so the result is 1; the largest, 30,
    // comes from opposite zones such as 1 and 31.
    return std::min(apart, 60 - apart);
}

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_UTM(const Options &options,
                                                        const KVGIS_CoordinateSystemOptions_Global &global) {
    return KVGIS_CoordinateSystem(new KVGIS_CoordinateSystemReference_UTM(options, global));
}

bool KVGIS_CoordinateSystem_IsUTM(const KVGIS_CoordinateSystem &cs) {
    return cs.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_UTM;
}

// Meant for a system that KVGIS_CoordinateSystem_IsUTM accepts. For another kind the assertion
// fails, and should it return, default options are given instead of reading through a null
// pointer.
Options KVGIS_CoordinateSystem_GetLocalOptions_UTM(const KVGIS_CoordinateSystem &cs) {
    auto *Ref_UTM = dynamic_cast<const KVGIS_CoordinateSystemReference_UTM *>(cs.GetReference());
    KV_Assert(Ref_UTM, SourceFile);
    return Ref_UTM ? Ref_UTM->GetOptions() : Options();
}

// Stores the raw settings, including user offsets the current methods ignore, so they survive a
// save and load. The names must match those read in KVGIS_GetCoordinateSystemOptions_UTM.
void KVGIS_SetCoordinateSystemOptions_UTM(KV_RegistryFolder *folder, const KV_String &key, const Options &o) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "Zone", o.GetZone());
    KV_SetBool(sub, "ZoneFixed", o.GetZoneFixed());
    KV_SetDouble(sub, "UserSpecifiedFalseEasting", o.GetUserSpecifiedFalseEasting());
    KV_SetDouble(sub, "UserSpecifiedFalseNorthing", o.GetUserSpecifiedFalseNorthing());
    KV_SetInt32(sub, "FalseEastingMethod", o.GetFalseEastingMethod());
    KV_SetInt32(sub, "FalseNorthingMethod", o.GetFalseNorthingMethod());
}

Options KVGIS_GetCoordinateSystemOptions_UTM(const KV_RegistryFolder *folder, const KV_String &key,
                                             const Options &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // The fallback serves only when the whole folder is absent. A value missing from an existing
    // folder takes the class default held in d, not the caller's fallback.
    if (!sub)
        return fallback;
    Options d, o;
    // The zone and the two methods are choices of the input's lists: any other is a damaged file.
    o.SetZone(
        KVGIS_GetStoredChoice(sub, "Zone", d.GetZone(), KVGIS_MinUTMZone, KVGIS_MaxUTMZone, key + "/Zone"));
    o.SetZoneFixed(KV_GetBool(sub, "ZoneFixed", d.GetZoneFixed()));
    o.SetUserSpecifiedFalseEasting(
        KV_GetDouble(sub, "UserSpecifiedFalseEasting", d.GetUserSpecifiedFalseEasting()));
    o.SetUserSpecifiedFalseNorthing(
        KV_GetDouble(sub, "UserSpecifiedFalseNorthing", d.GetUserSpecifiedFalseNorthing()));
    // The cast relies on the range check, whose bounds are the first and last enumerators; a
    // method added at the end needs the upper bound moved with it, here and for the northing.
    o.SetFalseEastingMethod(Options::FalseEastingMethodType(KVGIS_GetStoredChoice(
        sub, "FalseEastingMethod", d.GetFalseEastingMethod(), Options::FalseEasting_Default,
        Options::FalseEasting_UserSpecified, key + "/FalseEastingMethod")));
    o.SetFalseNorthingMethod(Options::FalseNorthingMethodType(
        KVGIS_GetStoredChoice(sub, "FalseNorthingMethod", d.GetFalseNorthingMethod(),
                              Options::FalseNorthing_NorthernHemisphereDefault,
                              Options::FalseNorthing_UserSpecified, key + "/FalseNorthingMethod")));
    return o;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const Options &o) {
    f << "UTM Coordinate System Options\n";
    f << "    Zone           = ";
    if (o.GetZoneFixed())
        f << o.GetZone();
    else
        f << "varying";
    // Prints the offsets in effect, so a default and an equal user-specified offset read the same
    // here, unlike in the hash.
    f << "\n    False Easting  = " << o.ComputeFalseEasting() << " m\n";
    f << "    False Northing = " << o.ComputeFalseNorthing() << " m\n\n";
    return f;
}

// Covers the same six fields as operator==, so equal options feed the hasher equal values. A new
// field belongs in both, and changing the order here changes the hashes.
KV_Hasher &operator<<(KV_Hasher &h, const Options &o) {
    return h << o.GetZone() << o.GetZoneFixed() << o.GetUserSpecifiedFalseEasting()
             << o.GetUserSpecifiedFalseNorthing() << int32_t(o.GetFalseEastingMethod())
             << int32_t(o.GetFalseNorthingMethod());
}
