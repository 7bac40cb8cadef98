/*
 * Implements a local plane around one reference point: setting up its options, converting points
 * to and from longitude-latitude, formatting coordinates, and comparing, hashing and storing
 * systems. Options tie one long-lat point to its user coordinates. The shared constants turn that
 * into radii of curvature and an affine map from east and north metres to user units. Going
 * forward, a point becomes east and north and then passes through the map; the way back runs the
 * inverse map first and then solves for latitude before longitude. Two systems with the same
 * long-lat point skip all this and use a single affine map.
 */
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_UnitFactors.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_CoordinateSystemReference_XY.cpp";

using Options = KVGIS_CoordinateSystemOptions_XY;

namespace {} // namespace

// ---- options ----

Options::KVGIS_CoordinateSystemOptions_XY(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c,
                                          const KV_String &name, const KVGIS_Point &q,
                                          const KVPU_PhysicalUnits &units) {
    // One units value serves both axes, with no rotation and the axis names x and y.
    Initialize(p, c, name, q, units, units, 0, "x", "y");
}

Options::KVGIS_CoordinateSystemOptions_XY(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c,
                                          const KV_String &name, const KVGIS_Point &q,
                                          const KVPU_PhysicalUnits &xUnits, const KVPU_PhysicalUnits &yUnits,
                                          double rotationInDegrees, const KV_String &xName,
                                          const KV_String &yName) {
    Initialize(p, c, name, q, xUnits, yUnits, rotationInDegrees, xName, yName);
}

void Options::SetToDefaultValue() {
    Name = "User-defined XY coordinate system";
    XName = "x";
    YName = "y";
    LongLatReferencePoint = KVGIS_Point(0, 0);
    UserReferencePoint = KVGIS_Point(0, 0);
    XUnits = YUnits = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    RotationInDegrees = 0;
}

void Options::Initialize(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c, const KV_String &name,
                         const KVGIS_Point &q, const KVPU_PhysicalUnits &xUnits,
                         const KVPU_PhysicalUnits &yUnits, double rotationInDegrees, const KV_String &xName,
                         const KV_String &yName) {
    SetToDefaultValue();
    Name = name;
    XName = xName;
    YName = yName;
    XUnits = xUnits;
    YUnits = yUnits;
    RotationInDegrees = rotationInDegrees;
    // The long-lat reference point must end up in degrees, so how p is used depends on its system.
    // Here it already is longitude and latitude and is stored as given, with q as its user
    // coordinates.
    if (c.IsLongLat()) {
        LongLatReferencePoint = p;
        UserReferencePoint = q;
    } else if (auto *xy = dynamic_cast<const KVGIS_CoordinateSystemReference_XY *>(c.GetReference())) {
        // A point in another X-Y system is not turned into long-lat. The new system keeps the old
        // one's long-lat reference point, so the two still share it and GetOptimizedTransformation
        // can link them by one affine map.
        const Options &o = xy->GetOptions();
        // Maps old user coordinates to new ones such that p lands on q, rescaling from the old
        // units to the new and turning by the difference of the rotations.
        KVCG_AffineTransformation a(q, xUnits.GetC1(), yUnits.GetC1(), o.XUnits.GetC1(), o.YUnits.GetC1(),
                                    o.RotationInDegrees - rotationInDegrees, p);
        // The kept reference point needs its coordinates in the new system. With equal units and
        // rotation, an old reference at (0, 0), p = (100, 0) and q = (0, 0), it moves to (-100,
        // 0).
        UserReferencePoint = a.Transform(o.UserReferencePoint);
        LongLatReferencePoint = o.LongLatReferencePoint;
    } else {
        // From any other projection p is converted to long-lat under that system's own global
        // options, so this step involves no change of datum.
        LongLatReferencePoint =
            KVGIS_Transform(p, c, KVGIS_CreateCoordinateSystem_LongLat(c.GetReference()->GetGlobalOptions()));
        UserReferencePoint = q;
    }
}

// Exact comparison of every field, descriptive ones included: renaming an axis makes two options
// unequal though they convert points alike.
bool Options::operator==(const Options &o) const {
    return Name == o.Name && XName == o.XName && YName == o.YName &&
           LongLatReferencePoint.x == o.LongLatReferencePoint.x &&
           LongLatReferencePoint.y == o.LongLatReferencePoint.y &&
           UserReferencePoint.x == o.UserReferencePoint.x && UserReferencePoint.y == o.UserReferencePoint.y &&
           XUnits == o.XUnits && YUnits == o.YUnits && RotationInDegrees == o.RotationInDegrees;
}

// Compares just what affects the numbers. Names are left out and units count only by their factor,
// so two units with different names but the same C1 match.
bool Options::TransformationallyEqual(const Options &o) const {
    return LongLatReferencePoint.x == o.LongLatReferencePoint.x &&
           LongLatReferencePoint.y == o.LongLatReferencePoint.y &&
           UserReferencePoint.x == o.UserReferencePoint.x && UserReferencePoint.y == o.UserReferencePoint.y &&
           XUnits.GetC1() == o.XUnits.GetC1() && YUnits.GetC1() == o.YUnits.GetC1() &&
           RotationInDegrees == o.RotationInDegrees;
}

// ---- transformations ----

KVGIS_XYConstants::KVGIS_XYConstants(const Options &o, const KVGIS_Ellipsoid &e)
    : Lon0(o.GetLongLatReferencePoint().x * KV_RadiansPerDegree),
      Lat0(o.GetLongLatReferencePoint().y * KV_RadiansPerDegree), CosLat0(std::cos(Lat0)),
      SinLat0(std::sin(Lat0)), A0(o.GetUserReferencePoint(), o.GetXUnits().GetC1(), o.GetYUnits().GetC1(), 1,
                                  1, -o.GetRotationInDegrees(), KVGIS_Point(0, 0)) {
    // The initialiser list has already set the sine, cosine and A0. A0 takes (0, 0) in metres to
    // the user reference point, with the rotation negated; the other places that combine rotations
    // rely on this sign.
    double a = e.GetSemimajorAxis(), b = e.GetSemiminorAxis();
    double ac = a * CosLat0, bs = b * SinLat0;
    // N is the prime-vertical radius and M the meridian radius at Lat0. M, K and P are derived
    // from N, so it comes first. On the equator the formulas reduce to N = a and M = b * b / a.
    N = a * a / std::sqrt(ac * ac + bs * bs);
    M = b * b * N * N * N / (a * a * a * a);
    // K is the factor by which a parallel curves away from the east axis, and P is the radius of
    // the parallel. The reference point must stay off the poles, where the tangent grows without
    // bound and P shrinks to zero.
    K = 0.5 * std::tan(Lat0) / N;
    P = N * CosLat0;
}

KVGIS_Point KVGIS_LongLatToXYCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    // The difference is adjusted, not the longitude itself, so that a point just across the
    // 180-degree meridian from the reference stays near it.
    double dlon = KVGIS_CoordinateSystemUtils::adjust_lon(p.x * KV_RadiansPerDegree - Lon0);
    double u = (p.y * KV_RadiansPerDegree - Lat0) * M;
    // The parallel's radius changes as one moves north, by SinLat0 per metre: with a reference at
    // 30 degrees and u = 1000 it is 500 m smaller than P.
    double east = (P - SinLat0 * u) * dlon;
    // A parallel bends towards the nearer pole in the plane. At 45 degrees on WGS 84, 10 km of
    // easting adds about 7.8 m to north; on the equator K is 0 and nothing is added.
    double north = u + K * east * east;
    return A0.Transform(KVGIS_Point(east, north));
}

KVGIS_XYToLongLatCoordinateSystemTransformationReference::
    KVGIS_XYToLongLatCoordinateSystemTransformationReference(const Options &o, const KVGIS_Ellipsoid &e)
    : KVGIS_XYConstants(o, e), InverseA0(A0.GetInverse()) {}

KVGIS_Point KVGIS_XYToLongLatCoordinateSystemTransformationReference::Transform(const KVGIS_Point &p) const {
    KVGIS_Point en = InverseA0.Transform(p);
    // Undoes the forward steps in reverse order. East is already known, so the curvature term can
    // be subtracted exactly and no iteration is needed; longitude then needs u for the radius of
    // the parallel.
    double u = en.y - K * en.x * en.x;
    double lat = u / M + Lat0;
    double lon = KVGIS_CoordinateSystemUtils::adjust_lon(en.x / (P - SinLat0 * u) + Lon0);
    return KVGIS_Point(lon * KV_DegreesPerRadian, lat * KV_DegreesPerRadian);
}

// ---- reference ----

KV_String KVGIS_CoordinateSystemReference_XY::GetName() const {
    return Options_Local.GetName().GetLength() == 0 ? KV_String("Local Flat-Earth X-Y")
                                                    : Options_Local.GetName();
}

KV_String KVGIS_CoordinateSystemReference_XY::GetDescription_Local() const {
    KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(GetGlobalOptions());
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    KV_StringStream s;
    // Both lines describe the same physical point, first as longitude and latitude, then in this
    // system's coordinates. Each is formatted by its own system, so no conversion stands between
    // the stored values and the text.
    s << GetName() << nl
      << "    Reference Point: " << longLat.Format(Options_Local.GetLongLatReferencePoint(), longLat) << nl
      << "    Reference Point: " << self.Format(Options_Local.GetUserReferencePoint(), self);
    // Rotations of a millionth of a degree or less, in either direction, are treated as none and
    // not printed. The byte B0 is the degree sign in Latin-1.
    if (std::fabs(Options_Local.GetRotationInDegrees()) > 1e-6)
        s << nl << "    Rotation: " << Options_Local.GetRotationInDegrees() << "\xB0";
    return s;
}

KV_String KVGIS_CoordinateSystemReference_XY::Format(const KVGIS_Point &p,
                                                     const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    // Points from a system that converts alike are used as they are, which avoids a round trip
    // through a transformation and its rounding.
    KVGIS_Point q = self.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, self);
    const Options &o = Options_Local;
    KV_StringStream s;
    // Each label is optional and brings its own separator, so empty ones leave no stray colon or
    // space. With the name Site, axes x and y and unit m, the values 12 and 34 read "Site x: 12 m
    // y: 34 m".
    if (o.GetName().GetLength())
        s << o.GetName() << " ";
    if (o.GetXName().GetLength())
        s << o.GetXName() << ": ";
    s << KVGIS_FormatCoordinateNumber(q.x, o.GetXUnits().GetDisplayFormat());
    if (o.GetXUnits().GetName().GetLength())
        s << " " << o.GetXUnits().GetName();
    s << "    ";
    if (o.GetYName().GetLength())
        s << o.GetYName() << ": ";
    s << KVGIS_FormatCoordinateNumber(q.y, o.GetYUnits().GetDisplayFormat());
    if (o.GetYUnits().GetName().GetLength())
        s << " " << o.GetYUnits().GetName();
    return s;
}

bool KVGIS_CoordinateSystemReference_XY::Equal_Local(const KVGIS_CoordinateSystemReference *other) const {
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_XY *>(other);
    return o && o->Options_Local == Options_Local;
}

bool KVGIS_CoordinateSystemReference_XY::TransformationallyEqual_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_XY *>(other);
    // Ignores names, unlike Equal_Local, so two systems that differ only in labels still match.
    return o && o->Options_Local.TransformationallyEqual(Options_Local);
}

KVGIS_CoordinateSystemTransformation KVGIS_CoordinateSystemReference_XY::GetToLongLatTransformation() const {
    return KVGIS_CoordinateSystemTransformation(new KVGIS_XYToLongLatCoordinateSystemTransformationReference(
        Options_Local, GetGlobalOptions().Datum.GetEllipsoid()));
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_XY::GetFromLongLatTransformation() const {
    return KVGIS_CoordinateSystemTransformation(new KVGIS_LongLatToXYCoordinateSystemTransformationReference(
        Options_Local, GetGlobalOptions().Datum.GetEllipsoid()));
}

KVGIS_CoordinateSystemTransformationReference *KVGIS_CoordinateSystemReference_XY::GetOptimizedTransformation(
    const KVGIS_CoordinateSystemReference *other) const {
    // A null result means that there is no shortcut, because the other system is of a different
    // kind or has another long-lat reference point. It is not an error.
    auto *xy = dynamic_cast<const KVGIS_CoordinateSystemReference_XY *>(other);
    if (!xy)
        return nullptr;
    const Options &t = xy->Options_Local, &s = Options_Local;
    if (!(t.GetLongLatReferencePoint().x == s.GetLongLatReferencePoint().x &&
          t.GetLongLatReferencePoint().y == s.GetLongLatReferencePoint().y))
        return nullptr;
    // Maps this system's coordinates to the other's. With equal units and rotation and user
    // reference points (0, 0) here and (100, 0) there, (10, 0) becomes (110, 0). The object is
    // newly allocated and not kept here.
    return new KVGIS_AffineCoordinateSystemTransformationReference(KVCG_AffineTransformation(
        t.GetUserReferencePoint(), t.GetXUnits().GetC1(), t.GetYUnits().GetC1(), s.GetXUnits().GetC1(),
        s.GetYUnits().GetC1(), s.GetRotationInDegrees() - t.GetRotationInDegrees(),
        s.GetUserReferencePoint()));
}

KVGIS_CoordinateSystem
KVGIS_CoordinateSystemReference_XY::GetEquivalentStandardProjection(const KVGIS_Point &,
                                                                    const KVGIS_CoordinateSystem &) const {
    // Only the long-lat reference point carries over. User origin, units, rotation and axis names
    // go back to their defaults, giving an unrotated plane in base units centred on that point.
    Options o;
    o.SetName(KV_String("Equivalent Standard Projection of ") + Options_Local.GetName());
    o.SetLongLatReferencePoint(Options_Local.GetLongLatReferencePoint());
    return KVGIS_CreateCoordinateSystem_XY(o, GetGlobalOptions());
}

void KVGIS_CoordinateSystemReference_XY::Update_Local(KV_Hasher &h) const {
    // The leading constant is part of the hash, so changing it changes the hash of every X-Y
    // system.
    h << int32_t(1) << Options_Local;
}

// ---- free functions ----

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_XY(const Options &o,
                                                       const KVGIS_CoordinateSystemOptions_Global &g) {
    return KVGIS_CoordinateSystem(new KVGIS_CoordinateSystemReference_XY(o, g));
}

bool KVGIS_CoordinateSystem_IsXY(const KVGIS_CoordinateSystem &cs) {
    return cs.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_XY;
}

Options KVGIS_CoordinateSystem_GetLocalOptions_XY(const KVGIS_CoordinateSystem &cs) {
    auto *Ref_XY = dynamic_cast<const KVGIS_CoordinateSystemReference_XY *>(cs.GetReference());
    KV_Assert(Ref_XY, SourceFile);
    // If the assertion returns, a system of another kind yields default options.
    return Ref_XY ? Ref_XY->GetOptions() : Options();
}

void KVGIS_SetCoordinateSystemOptions_XY(KV_RegistryFolder *folder, const KV_String &key, const Options &o) {
    // These key names must match those in KVGIS_GetCoordinateSystemOptions_XY. Because XUnits is
    // written, stored options are read back through the first branch there.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", o.GetName());
    KV_SetString(sub, "XName", o.GetXName());
    KV_SetString(sub, "YName", o.GetYName());
    KV_SetPoint(sub, "LongLatReferencePoint", o.GetLongLatReferencePoint());
    KV_SetPoint(sub, "UserReferencePoint", o.GetUserReferencePoint());
    KVPU_SetPhysicalUnits(sub, "XUnits", o.GetXUnits());
    KVPU_SetPhysicalUnits(sub, "YUnits", o.GetYUnits());
    KV_SetDouble(sub, "RotationInDegrees", o.GetRotationInDegrees());
}

Options KVGIS_GetCoordinateSystemOptions_XY(const KV_RegistryFolder *folder, const KV_String &key,
                                            const Options &d) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // The caller's fallback applies only when the whole folder is missing; single missing values
    // are filled from the class defaults in o.
    if (!sub)
        return d;
    Options o;
    // The presence of XUnits alone selects the layout for both axes. If it exists and YUnits does
    // not, Y gets the default units.
    if (sub->DoesExist("XUnits")) {
        o.SetXUnits(KVPU_GetPhysicalUnits(sub, "XUnits", o.GetXUnits()));
        o.SetYUnits(KVPU_GetPhysicalUnits(sub, "YUnits", o.GetYUnits()));
    } else {
        // The other layout keeps name, factor and format as separate values per axis, such as
        // XScalingFactorName. Missing ones give a unit called m with factor 1.
        for (const char *axis : {"X", "Y"}) {
            KV_String a(axis);
            KVPU_PhysicalUnits u(KV_GetString(sub, a + "ScalingFactorName", "m"),
                                 KV_GetDouble(sub, a + "ScalingFactorFactor", 1),
                                 KV_GetString(sub, a + "ScalingFactorFormat", "0,"));
            if (a == "X")
                o.SetXUnits(u);
            else
                o.SetYUnits(u);
        }
    }
    o.SetName(KV_GetString(sub, "Name", o.GetName()));
    o.SetXName(KV_GetString(sub, "XName", o.GetXName()));
    o.SetYName(KV_GetString(sub, "YName", o.GetYName()));
    o.SetLongLatReferencePoint(KV_GetPoint(sub, "LongLatReferencePoint", o.GetLongLatReferencePoint()));
    o.SetUserReferencePoint(KV_GetPoint(sub, "UserReferencePoint", o.GetUserReferencePoint()));
    o.SetRotationInDegrees(KV_GetDouble(sub, "RotationInDegrees", o.GetRotationInDegrees()));
    return o;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const Options &o) {
    return f << "XY Coordinate System Options"
             << "    Name = " << o.GetName() << nl << "    XName, YName = " << o.GetXName() << ", "
             << o.GetYName() << nl << "    Long/Lat Reference Point = " << o.GetLongLatReferencePoint() << nl
             << "    User Reference Point = " << o.GetUserReferencePoint() << nl
             << "    X Units = " << o.GetXUnits().GetName() << nl
             << "    Y Units = " << o.GetYUnits().GetName() << nl
             << "    Rotation = " << o.GetRotationInDegrees() << "\xB0" << nl << nl;
}

KV_Hasher &operator<<(KV_Hasher &h, const Options &o) {
    // Feeds in the same fields that operator== compares. A field added to one belongs in the other
    // too.
    h << o.GetName() << o.GetXName() << o.GetYName() << o.GetLongLatReferencePoint().x
      << o.GetLongLatReferencePoint().y << o.GetUserReferencePoint().x << o.GetUserReferencePoint().y
      << o.GetXUnits() << o.GetYUnits() << o.GetRotationInDegrees();
    return h;
}
