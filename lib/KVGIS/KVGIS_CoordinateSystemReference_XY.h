/*
 * Declares the options of a local X-Y system, the constants derived from them, one transformation
 * per direction and the coordinate system object that creates these. The options are a value type,
 * copied into the system object and not altered there. Each transformation inherits the constants
 * privately and computes them once at construction, so converting a point needs only arithmetic
 * and later changes to an options object have no effect on it. Free functions create, recognise,
 * store and print the systems.
 */
#pragma once
// The local flat-earth X-Y system: a plane laid on the ellipsoid at one long-lat reference point,
// with cartesian X and Y in chosen units from a chosen origin, optionally rotated. Conversions use
// the first-order flat-earth expansion (meridian and prime-vertical radii at the reference point,
// with the meridian-convergence term), good to centimetres within a few kilometres of the point
// and degrading with the square of the distance. Two X-Y systems around the same reference point
// convert into each other by one affine map, without passing through long-lat.

#include "KVGIS_CoordinateSystem.h"

// Describes the plane by one physical point known in two ways, as longitude and latitude and as
// user coordinates, plus units, rotation and labels. The setters change one field each and do not
// adjust the others: moving the long-lat point leaves its user coordinates as they were, and so
// shifts the whole plane.
class KVGIS_CoordinateSystemOptions_XY {
public:
    KVGIS_CoordinateSystemOptions_XY() { SetToDefaultValue(); }
    // P, given in system C, gets the coordinates Q in the new system; one units value for both axes.
    KVGIS_CoordinateSystemOptions_XY(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c,
                                     const KV_String &name, const KVGIS_Point &q,
                                     const KVPU_PhysicalUnits &units);
    // Full form, with separate units per axis, a rotation and axis names. Different units are
    // allowed, but IsCartesian is then false if their factors differ.
    KVGIS_CoordinateSystemOptions_XY(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c,
                                     const KV_String &name, const KVGIS_Point &q,
                                     const KVPU_PhysicalUnits &xUnits, const KVPU_PhysicalUnits &yUnits,
                                     double rotationInDegrees, const KV_String &xName,
                                     const KV_String &yName);
    void SetToDefaultValue();
    // Sets every field, so earlier contents do not matter. Which long-lat point is stored depends
    // on the kind of system c is; if c is itself an X-Y system, its reference point is kept
    // instead of p.
    void Initialize(const KVGIS_Point &p, const KVGIS_CoordinateSystem &c, const KV_String &name,
                    const KVGIS_Point &q, const KVPU_PhysicalUnits &xUnits, const KVPU_PhysicalUnits &yUnits,
                    double rotationInDegrees, const KV_String &xName, const KV_String &yName);

    static KVPU_PhysicalUnits GetMeterUnits() { return KVGIS_CoordinateSystem::GetBaseDistanceUnits(); }
    static KVPU_PhysicalUnits GetFeetUnits() { return KVGIS_CoordinateSystem::GetFeetUnits(); }

    const KV_String &GetName() const { return Name; }
    void SetName(const KV_String &v) { Name = v; }
    const KV_String &GetXName() const { return XName; }
    void SetXName(const KV_String &v) { XName = v; }
    const KV_String &GetYName() const { return YName; }
    void SetYName(const KV_String &v) { YName = v; }
    const KVGIS_Point &GetLongLatReferencePoint() const { return LongLatReferencePoint; }
    void SetLongLatReferencePoint(const KVGIS_Point &v) { LongLatReferencePoint = v; }
    const KVGIS_Point &GetUserReferencePoint() const { return UserReferencePoint; }
    void SetUserReferencePoint(const KVGIS_Point &v) { UserReferencePoint = v; }
    const KVPU_PhysicalUnits &GetXUnits() const { return XUnits; }
    void SetXUnits(const KVPU_PhysicalUnits &v) { XUnits = v; }
    const KVPU_PhysicalUnits &GetYUnits() const { return YUnits; }
    void SetYUnits(const KVPU_PhysicalUnits &v) { YUnits = v; }
    double GetRotationInDegrees() const { return RotationInDegrees; }
    void SetRotationInDegrees(double v) { RotationInDegrees = v; }

    bool operator==(const KVGIS_CoordinateSystemOptions_XY &o) const;
    bool operator!=(const KVGIS_CoordinateSystemOptions_XY &o) const { return !(*this == o); }
    // Looser than equality: true when both options convert points identically, whatever their
    // names say.
    bool TransformationallyEqual(const KVGIS_CoordinateSystemOptions_XY &o) const;

private:
    KV_String Name, XName, YName;
    // The same place in two forms. The first holds longitude in x and latitude in y, in degrees;
    // the second is in XUnits and YUnits.
    KVGIS_Point LongLatReferencePoint, UserReferencePoint;
    KVPU_PhysicalUnits XUnits, YUnits;
    // In degrees; it is negated when east and north are mapped to user axes.
    double RotationInDegrees = 0;
};

// The flat-earth constants of one reference point on one ellipsoid.
class KVGIS_XYConstants {
protected:
    // Protected, since the constants exist only as a base for the two transformations. Nothing of
    // the options or ellipsoid is referenced afterwards.
    KVGIS_XYConstants(const KVGIS_CoordinateSystemOptions_XY &o, const KVGIS_Ellipsoid &e);
    // Declaration order matters: members are initialised in this order, and CosLat0 and SinLat0
    // are computed from Lat0. Angles are in radians, N, M and P are lengths in metres, and K is
    // per metre.
    double Lon0, Lat0, CosLat0, SinLat0, N, M, K, P;
    // Takes east and north in metres from the reference point to user coordinates, covering
    // offset, unit scale and rotation in one step.
    KVCG_AffineTransformation A0;
};

// The private base shares the constants without making them part of the interface; only the
// transformation base is visible to callers.
class KVGIS_LongLatToXYCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference,
      private KVGIS_XYConstants {
public:
    KVGIS_LongLatToXYCoordinateSystemTransformationReference(const KVGIS_CoordinateSystemOptions_XY &o,
                                                             const KVGIS_Ellipsoid &e)
        : KVGIS_XYConstants(o, e) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override;
};

// Shares its constants with the forward class, so both use the same expansion and the inverse is
// an algebraic one, not a second approximation.
class KVGIS_XYToLongLatCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference,
      private KVGIS_XYConstants {
public:
    KVGIS_XYToLongLatCoordinateSystemTransformationReference(const KVGIS_CoordinateSystemOptions_XY &o,
                                                             const KVGIS_Ellipsoid &e);
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override;

private:
    // The inverse of A0, from user coordinates back to east and north in metres.
    KVCG_AffineTransformation InverseA0;
};

class KVGIS_CoordinateSystemReference_XY : public KVGIS_CoordinateSystemReference {
public:
    KVGIS_CoordinateSystemReference_XY(const KVGIS_CoordinateSystemOptions_XY &options,
                                       const KVGIS_CoordinateSystemOptions_Global &global)
        : KVGIS_CoordinateSystemReference(global), Options_Local(options) {}

    // Cartesian only if one unit along X is as long as one along Y, since distances and angles are
    // otherwise distorted. Factors are compared, not names, so differently named units of equal
    // size qualify.
    bool IsCartesian() const override {
        return Options_Local.GetXUnits().GetC1() == Options_Local.GetYUnits().GetC1();
    }
    // Returns the X units for the whole system, which describes Y as well only when IsCartesian is
    // true.
    KVPU_PhysicalUnits GetCartesianUnits() const override { return Options_Local.GetXUnits(); }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override {
        return KVGIS_CoordinateSystemCode_XY;
    }
    KV_String GetName() const override;
    KV_String GetDescription_Local() const override;
    KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const override;
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override;
    bool TransformationallyEqual_Local(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override;
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override;
    // Gives a newly allocated direct conversion from this system to the other, or null if they do
    // not share a long-lat reference point.
    KVGIS_CoordinateSystemTransformationReference *
    GetOptimizedTransformation(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystem
    GetEquivalentStandardProjection(const KVGIS_Point &p,
                                    const KVGIS_CoordinateSystem &system) const override;
    void Update_Local(KV_Hasher &h) const override;

    // Refers to the member itself, so it is valid only as long as this object;
    // KVGIS_CoordinateSystem_GetLocalOptions_XY returns a copy instead.
    const KVGIS_CoordinateSystemOptions_XY &GetOptions() const { return Options_Local; }

private:
    KVGIS_CoordinateSystemOptions_XY Options_Local;
};

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_XY(const KVGIS_CoordinateSystemOptions_XY &o,
                                                       const KVGIS_CoordinateSystemOptions_Global &g);
bool KVGIS_CoordinateSystem_IsXY(const KVGIS_CoordinateSystem &cs);
KVGIS_CoordinateSystemOptions_XY KVGIS_CoordinateSystem_GetLocalOptions_XY(const KVGIS_CoordinateSystem &cs);
void KVGIS_SetCoordinateSystemOptions_XY(KV_RegistryFolder *folder, const KV_String &key,
                                         const KVGIS_CoordinateSystemOptions_XY &o);
// Returns d only if the folder for key does not exist; otherwise d is not consulted at all.
KVGIS_CoordinateSystemOptions_XY
KVGIS_GetCoordinateSystemOptions_XY(const KV_RegistryFolder *folder, const KV_String &key,
                                    const KVGIS_CoordinateSystemOptions_XY &d);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemOptions_XY &o);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_XY &o);
