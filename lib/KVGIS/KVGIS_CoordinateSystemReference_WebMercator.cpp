/*
 * Converts points between longitude-latitude in degrees and Web Mercator coordinates, and gives
 * the projection its description, equality, hash, well-known text and registry storage. A
 * reference object holds the options and builds one transformation object per direction from the
 * same false origin, unit factor and ellipsoid, so the two undo each other within the latitude
 * limit. The free functions create such systems, recognise them and copy their options out.
 */
#include "KVGIS_CoordinateSystemReference_WebMercator.h"

#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_UnitFactors.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_CoordinateSystemReference_WebMercator.cpp";

using Options = KVGIS_CoordinateSystemOptions_WebMercator;

namespace {
// At this latitude log(tan(lat / 2 + pi / 4)) is about pi, so northing ends where easting does at
// 180 degrees, near 20037508 m on WGS 84.
constexpr double MaxLatitude = 85.0511287;
constexpr double QuarterPi = 0.7853981633974483;
} // namespace

KVGIS_Point
KVGIS_LongLatToWebMercatorCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    // Clamping keeps the tangent's argument strictly between 0 and pi / 2, so a pole lands on the
    // map's edge instead of at infinity. NaN fails both comparisons and passes through.
    double lat = p.y > MaxLatitude ? MaxLatitude : p.y < -MaxLatitude ? -MaxLatitude : p.y;
    // Latitude 45 gives tan(67.5 degrees) = 2.41421; its logarithm 0.88137 times 6378137 is a
    // northing of about 5621521 m.
    double t = std::tan(lat * KV_RadiansPerDegree / 2 + QuarterPi);
    // The negated test also catches NaN, which t <= 0 would let by.
    if (!(t > 0))
        KV_Math_RaiseLogError();
    return KVGIS_Point(FE + K * KVGIS_CoordinateSystemUtils::adjust_lon(p.x * KV_RadiansPerDegree),
                       FN + K * std::log(t));
}

KVGIS_Point
KVGIS_WebMercatorToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    double x = (p.x - FE) / K, y = (p.y - FN) / K;
    // The arctangent bounds latitude to +-90 without a clamp, even where exp overflows to
    // infinity. For y = 0, 2 * atan(1) - pi / 2 is 0, the equator.
    return KVGIS_Point(KVGIS_CoordinateSystemUtils::adjust_lon(x) * KV_DegreesPerRadian,
                       (2 * std::atan(std::exp(y)) - 2 * QuarterPi) * KV_DegreesPerRadian);
}

KV_String KVGIS_CoordinateSystemReference_WebMercator::GetDescription_Local() const {
    const KVPU_PhysicalUnits &u = Options_Local.GetUnits();
    KV_StringStream s;
    s << GetName() << nl << "    False Easting: "
      << KV_Put<double>(Options_Local.GetFalseEastingAndNorthing().x, u.GetDisplayFormat()) << " "
      << u.GetName() << "    False Northing: "
      << KV_Put<double>(Options_Local.GetFalseEastingAndNorthing().y, u.GetDisplayFormat()) << " "
      << u.GetName();
    return s;
}

bool KVGIS_CoordinateSystemReference_WebMercator::Equal_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    // The cast yields null for null or for another kind of system, which then counts as unequal.
    // Global options are not compared here.
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_WebMercator *>(other);
    return o && o->Options_Local == Options_Local;
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_WebMercator::GetToLongLatTransformation() const {
    return KVGIS_CoordinateSystemTransformation(
        new KVGIS_WebMercatorToLongLatCoordinateSystemTransformationReference(
            Options_Local.GetFalseEastingAndNorthing(), Options_Local.GetUnits().GetC1(),
            GetGlobalOptions().Datum.GetEllipsoid()));
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_WebMercator::GetFromLongLatTransformation() const {
    return KVGIS_CoordinateSystemTransformation(
        new KVGIS_LongLatToWebMercatorCoordinateSystemTransformationReference(
            Options_Local.GetFalseEastingAndNorthing(), Options_Local.GetUnits().GetC1(),
            GetGlobalOptions().Datum.GetEllipsoid()));
}

KVGIS_CoordinateSystem KVGIS_CoordinateSystemReference_WebMercator::GetEquivalentStandardProjection(
    const KVGIS_Point &, const KVGIS_CoordinateSystem &) const {
    // Both arguments are ignored: the result has a zero false origin and base distance units, but
    // keeps this system's global options.
    return KVGIS_CreateCoordinateSystem_WebMercator(Options(), GetGlobalOptions());
}

void KVGIS_CoordinateSystemReference_WebMercator::Update_Local(KV_Hasher &h) const {
    // The system code goes in ahead of the options, so that another kind of system with equal
    // option values feeds the hash differently.
    h << int32_t(KVGIS_CoordinateSystemCode_WebMercator) << Options_Local;
}

KV_String KVGIS_CoordinateSystemReference_WebMercator::GetWellKnownTextRepresentationParameters() const {
    return GetWellKnownTextRepresentationProjection("Mercator") +
           GetWellKnownTextRepresentationParameter_CenterLongitude(0) +
           GetWellKnownTextRepresentationParameter_CenterLatitude(0) +
           GetWellKnownTextRepresentationParameter_FalseEasting(
               Options_Local.GetFalseEastingAndNorthing().x) +
           GetWellKnownTextRepresentationParameter_FalseNorthing(
               Options_Local.GetFalseEastingAndNorthing().y) +
           GetWellKnownTextRepresentationParameter_Units(Options_Local.GetUnits());
}

KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_WebMercator(const Options &o, const KVGIS_CoordinateSystemOptions_Global &g) {
    return KVGIS_CoordinateSystem(new KVGIS_CoordinateSystemReference_WebMercator(o, g));
}

KVGIS_CoordinateSystem KVGIS_GetCoordinateSystem_WebMercator() {
    // Built on the first call and kept; C++ makes this initialisation thread-safe.
    static const KVGIS_CoordinateSystem instance = KVGIS_CreateCoordinateSystem_WebMercator(
        Options(), KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return instance;
}

bool KVGIS_CoordinateSystem_IsWebMercator(const KVGIS_CoordinateSystem &cs) {
    return cs.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_WebMercator;
}

Options KVGIS_CoordinateSystem_GetLocalOptions_WebMercator(const KVGIS_CoordinateSystem &cs) {
    auto *Ref_WebMercator =
        dynamic_cast<const KVGIS_CoordinateSystemReference_WebMercator *>(cs.GetReference());
    KV_Assert(Ref_WebMercator, SourceFile);
    // If the assertion returns, a system of another kind yields default options instead of a null
    // dereference.
    return Ref_WebMercator ? Ref_WebMercator->GetOptions() : Options();
}

void KVGIS_SetCoordinateSystemOptions_WebMercator(KV_RegistryFolder *folder, const KV_String &key,
                                                  const Options &o) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetPoint(sub, "FalseEastingAndNorthing", o.GetFalseEastingAndNorthing());
    KVPU_SetPhysicalUnits(sub, "Units", o.GetUnits());
}

Options KVGIS_GetCoordinateSystemOptions_WebMercator(const KV_RegistryFolder *folder, const KV_String &key,
                                                     const Options &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    // The fallback serves only a missing folder. In an existing folder, each missing value becomes
    // zero or the base distance units, whatever the fallback holds.
    return Options(KV_GetPoint(sub, "FalseEastingAndNorthing", KV_Point<double>(0, 0)),
                   KVPU_GetPhysicalUnits(sub, "Units", KVGIS_CoordinateSystem::GetBaseDistanceUnits()));
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const Options &o) {
    return f << "WebMercator Coordinate System Options" << nl
             << "    False Easting and Northing = " << o.GetFalseEastingAndNorthing() << " "
             << o.GetUnits().GetName() << nl << nl;
}

KV_Hasher &operator<<(KV_Hasher &h, const Options &o) {
    return h << o.GetFalseEastingAndNorthing().x << o.GetFalseEastingAndNorthing().y << o.GetUnits();
}
