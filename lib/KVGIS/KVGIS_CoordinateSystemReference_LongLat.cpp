/*
 * Implements the system whose coordinates are longitude (x) and latitude (y) in degrees, with
 * options that affect how a position is written and not its numbers. Formatting first brings a
 * point into this system, then writes each angle as a magnitude with a hemisphere letter. The same
 * options are saved to and read from a registry folder, described as text and hashed. A separate
 * check decides whether a point of any system can lie on the earth, using the shared WGS84 system
 * made here as its yardstick.
 */
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ProjectionFamily.h"
#include "KVGIS_StoredChoice.h"

#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_CoordinateSystemReference_LongLat.cpp";

using Options = KVGIS_CoordinateSystemOptions_LongLat;

KV_String KVGIS_CoordinateSystemReference_LongLat::GetDescription_Local() const {
    // Before a dot, Options is the member; before a double colon it is the type, since lookup
    // there ignores objects. A presentation that is neither of the first two reads as decimal
    // minutes.
    const char *express = Options.DegreesPresentation == Options::DecimalDegrees ? "Decimal Degrees"
                          : Options.DegreesPresentation == Options::DegreesMinutesSeconds
                              ? "Degrees, Minutes, and Seconds"
                              : "Degrees and Decimal Minutes";
    return KV_String("Longitude and Latitude\n    Express as: ") + express +
           "\n    Display Order: " + (Options.Order == 0 ? "Long-Lat" : "Lat-Long");
}

namespace {
KV_String FormatAngle(double value, Options::DegreesPresentationType presentation) {
    double v = std::fabs(value);
    switch (presentation) {
    case Options::DecimalDegrees:
        return KV_ToString(v, "6") + "\xB0";
    case Options::DegreesMinutesSeconds: {
        KV_DegMinSecType dms = KV_DecimalToDegMinSec(v);
        return KV_ToString(dms.Deg) + "\xB0 " + KV_ToString(dms.Min) + "' " + KV_ToString(dms.Sec, "2") +
               "\"";
    }
    case Options::DegreesDecimalMinutes: {
        KV_DegMinType dm = KV_DecimalToDegMin(v);
        return KV_ToString(dm.Deg) + "\xB0 " + KV_ToString(dm.Min, "4") + "'";
    }
    }
    // Reached when the presentation holds a number outside the three enumerators, which a cast
    // from an integer can produce.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}
} // namespace

KV_String KVGIS_CoordinateSystemReference_LongLat::Format(const KVGIS_Point &p,
                                                          const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    KVGIS_Point q = self.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, self);
    // A longitude carried on past 180 degrees is told as the meridian it names.
    q.x = KVGIS_LongitudeInRange(q.x);
    // The sign survives only in the letter: -71.5 is written as 71.5 with W. Exactly 0 takes W
    // here, and N for the latitude.
    KV_String lon =
        KV_String("long: ") + FormatAngle(q.x, Options.DegreesPresentation) + " " + (q.x > 0 ? "E" : "W");
    KV_String lat =
        KV_String("lat: ") + FormatAngle(q.y, Options.DegreesPresentation) + " " + (q.y >= 0 ? "N" : "S");
    // Order swaps the two texts; in the point itself x stays the longitude and y the latitude.
    return Options.Order == 0 ? lon + "    " + lat : lat + "    " + lon;
}

bool KVGIS_CoordinateSystemReference_LongLat::Equal_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_LongLat *>(other);
    return o && o->Options == Options;
}

bool KVGIS_CoordinateSystemReference_LongLat::TransformationallyEqual_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    // Any two long-lat systems pass, as their options change no coordinate. The datum belongs to
    // the global options and is not looked at, so a caller that needs the same numbers to mean the
    // same place must compare those too.
    return dynamic_cast<const KVGIS_CoordinateSystemReference_LongLat *>(other) != nullptr;
}

KVGIS_CoordinateSystem KVGIS_CoordinateSystemReference_LongLat::GetEquivalentStandardProjection(
    const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    // The centre has to be in this system's long-lat; the projection is then given the same global
    // options, so the centre needs no datum shift.
    KVGIS_Point center = self.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, self);
    KVGIS_CoordinateSystemOptions_Equirectangular o(center, KV_Point<double>(0, 0),
                                                    KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    return KVGIS_CreateCoordinateSystem_Equirectangular(o, GetGlobalOptions());
}

void KVGIS_CoordinateSystemReference_LongLat::Update_Local(KV_Hasher &h) const {
    // Display options are hashed because Equal_Local compares them. An affine system laid on this
    // one feeds these values into its own hash as well.
    h << int32_t(0) << Options;
}

KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_LongLat(const Options &options,
                                     const KVGIS_CoordinateSystemOptions_Global &global) {
    return KVGIS_CoordinateSystem(new KVGIS_CoordinateSystemReference_LongLat(options, global));
}
KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_LongLat() {
    return KVGIS_CreateCoordinateSystem_LongLat(Options(), KVGIS_CoordinateSystemOptions_Global());
}
KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_LongLat(const Options &options) {
    return KVGIS_CreateCoordinateSystem_LongLat(options, KVGIS_CoordinateSystemOptions_Global());
}
KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_LongLat(const KVGIS_CoordinateSystemOptions_Global &global) {
    return KVGIS_CreateCoordinateSystem_LongLat(Options(), global);
}
KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType datum) {
    return KVGIS_CreateCoordinateSystem_LongLat(Options(),
                                                KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(datum)));
}

const KVGIS_CoordinateSystem &KVGIS_GetWGS84LongLatCoordinateSystem() {
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held; the language makes this initialisation happen once even with several threads.
    static const KVGIS_CoordinateSystem wgs84 = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    return wgs84;
}

bool KVGIS_CoordinateSystem_IsLongLat(const KVGIS_CoordinateSystem &cs) {
    return cs.IsLongLat();
}

// The system must be long-lat. For another type the assertion fails, and default options are
// returned if execution goes on.
Options KVGIS_CoordinateSystem_GetLocalOptions_LongLat(const KVGIS_CoordinateSystem &cs) {
    auto *Ref_LongLat = dynamic_cast<const KVGIS_CoordinateSystemReference_LongLat *>(cs.GetReference());
    KV_Assert(Ref_LongLat, SourceFile);
    return Ref_LongLat ? Ref_LongLat->GetOptions() : Options();
}

void KVGIS_SetCoordinateSystemOptions_LongLat(KV_RegistryFolder *folder, const KV_String &key,
                                              const Options &options) {
    // The key names and integer values here are what the reader below expects, so renumbering the
    // presentation enumerators would change the meaning of settings already stored.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "DegreesPresentation", options.DegreesPresentation);
    KV_SetInt32(sub, "Order", options.Order);
}

Options KVGIS_GetCoordinateSystemOptions_LongLat(const KV_RegistryFolder *folder, const KV_String &key,
                                                 const Options &defaultOptions) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // Without the folder the caller's defaults come back whole; with it, each value is read with
    // its own default and limits.
    if (!sub)
        return defaultOptions;
    Options o;
    // The accepted range runs from the first named enumerator to the last, so a presentation added
    // beyond DegreesDecimalMinutes needs this bound moved, along with a case in FormatAngle.
    o.DegreesPresentation = Options::DegreesPresentationType(KVGIS_GetStoredChoice(
        sub, "DegreesPresentation", defaultOptions.DegreesPresentation, Options::DecimalDegrees,
        Options::DegreesDecimalMinutes, key + "/DegreesPresentation"));
    // Longitude first (0) or latitude first (1).
    o.Order = KVGIS_GetStoredChoice(sub, "Order", defaultOptions.Order, 0, 1, key + "/Order");
    return o;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const Options &o) {
    const char *display = o.DegreesPresentation == Options::DecimalDegrees ? "decimal degrees"
                          : o.DegreesPresentation == Options::DegreesMinutesSeconds
                              ? "degrees, minutes, and seconds"
                              : "degrees and decimal minutes";
    return f << "    Display in " << display << "\n"
             << "    Display Order " << (o.Order == 0 ? "long-lat" : "lat-long") << "\n";
}

KV_Hasher &operator<<(KV_Hasher &h, const Options &o) {
    return h << int32_t(o.DegreesPresentation) << o.Order;
}

bool KVGIS_HasAPlaceOnTheEarth(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) {
    // Two full turns either way, which leaves room for longitudes carried on past 180 degrees: 540
    // is accepted and 721 is not.
    constexpr double MostLongitude = 720;
    // This has to come first: a comparison with NaN is false, so NaN would slip through the
    // greater-than tests below.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (system.IsLongLat())
        return std::fabs(p.x) <= MostLongitude && std::fabs(p.y) <= 90;
    // Plane coordinates are bounded before the conversion, so that huge numbers never reach the
    // projection's formulas; a value exactly at the limit still goes on.
    if (std::fabs(p.x) > KVGIS_MostCoordinateOfAFile || std::fabs(p.y) > KVGIS_MostCoordinateOfAFile)
        return false;
    const KVGIS_Point longLat = KVGIS_Transform(p, system, KVGIS_GetWGS84LongLatCoordinateSystem());
    // The projection may answer with infinity, NaN or a latitude beyond the pole for a point
    // outside its reach, and each of these means no place. The resulting longitude need only be
    // finite.
    return std::isfinite(longLat.x) && std::isfinite(longLat.y) && std::fabs(longLat.y) <= 90;
}
