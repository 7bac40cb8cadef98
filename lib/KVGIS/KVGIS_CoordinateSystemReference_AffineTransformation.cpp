/*
 * Lays a plane on another coordinate system through one affine map, A, which takes a point of this
 * plane to the underlying system. The constructor derives A from the two origins, the units and
 * the rotation, and the conversions are built from it: A followed by the underlying system's own
 * conversion towards long-lat, and the inverses in reverse order on the way back. Comparison and
 * hashing work on the constructor's values and pass the rest of the question to the underlying
 * system.
 */
#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KV_Assert.h"

static const char *const SourceFile = "KVGIS_CoordinateSystemReference_AffineTransformation.cpp";

namespace {
// The scale of the underlying system's coordinates, asked of its body directly so that a
// system that is not cartesian (long-lat) answers with the base units rather than asserting.
double UnderlyingScale(const KVGIS_CoordinateSystem &cs) {
    return cs.GetReference()->GetCartesianUnits().GetC1();
}
} // namespace

// The underlying system must have a body, since its global options are read here and become this
// system's own. Null y units take the x units: kilometres for x and null for y give kilometres on
// both axes, so IsCartesian holds. A reads the members XUnits and YUnits, not the parameters, so
// it must stay declared after them in the class; otherwise it would be built from units not yet
// set.
KVGIS_CoordinateSystemReference_AffineTransformation::KVGIS_CoordinateSystemReference_AffineTransformation(
    const KVGIS_CoordinateSystem &underlying, const KV_Point<double> &originInUnderlying,
    const KV_Point<double> &originInAffine, const KVPU_PhysicalUnits &xUnits,
    const KVPU_PhysicalUnits &yUnits, double rotationInDegrees)
    : KVGIS_CoordinateSystemReference(underlying.GetReference()->GetGlobalOptions()), Underlying(underlying),
      UnderlyingRef(underlying.GetReference()), OriginInUnderlying(originInUnderlying),
      OriginInAffine(originInAffine), XUnits(xUnits), YUnits(yUnits.IsNull() ? xUnits : yUnits),
      RotationInDegrees(rotationInDegrees),
      A(originInUnderlying, UnderlyingScale(underlying), UnderlyingScale(underlying), XUnits.GetC1(),
        YUnits.GetC1(), rotationInDegrees, originInAffine) {}

KV_String
KVGIS_CoordinateSystemReference_AffineTransformation::Format(const KVGIS_Point &p,
                                                             const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    KVGIS_Point q = self.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, self);
    return Underlying.Format(q, Underlying);
}

// The comparison is exact, without a tolerance, so rotations of 0 and 360 degrees count as
// different maps. Y units left null at construction compare equal to the x units given explicitly,
// because the substitution has already been made.
bool KVGIS_CoordinateSystemReference_AffineTransformation::SameMap(
    const KVGIS_CoordinateSystemReference_AffineTransformation &o) const {
    return OriginInUnderlying.x == o.OriginInUnderlying.x && OriginInUnderlying.y == o.OriginInUnderlying.y &&
           OriginInAffine.x == o.OriginInAffine.x && OriginInAffine.y == o.OriginInAffine.y &&
           XUnits == o.XUnits && YUnits == o.YUnits && RotationInDegrees == o.RotationInDegrees;
}

bool KVGIS_CoordinateSystemReference_AffineTransformation::Equal_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_AffineTransformation *>(other);
    // A null pointer or another type of system gives a null cast and so false, before anything is
    // dereferenced.
    return o && UnderlyingRef->Equal_Local(o->UnderlyingRef) && SameMap(*o);
}

bool KVGIS_CoordinateSystemReference_AffineTransformation::TransformationallyEqual_Local(
    const KVGIS_CoordinateSystemReference *other) const {
    auto *o = dynamic_cast<const KVGIS_CoordinateSystemReference_AffineTransformation *>(other);
    // Looser than Equal_Local about the underlying system alone: the same map on two long-lat
    // systems that differ in their display options is equal here but not there.
    return o && UnderlyingRef->TransformationallyEqual_Local(o->UnderlyingRef) && SameMap(*o);
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_AffineTransformation::GetToLongLatTransformation() const {
    return KVGIS_CoordinateSystemTransformation(
        new KVGIS_AffineToLongLatCoordinateSystemTransformationReference(
            UnderlyingRef->GetToLongLatTransformation(), A));
}

KVGIS_CoordinateSystemTransformation
KVGIS_CoordinateSystemReference_AffineTransformation::GetFromLongLatTransformation() const {
    // Undoing A and then the underlying conversion means undoing the latter first, so A's inverse
    // is applied last.
    return KVGIS_CoordinateSystemTransformation(
        new KVGIS_LongLatToAffineCoordinateSystemTransformationReference(
            UnderlyingRef->GetFromLongLatTransformation(), A.GetInverse()));
}

KVGIS_CoordinateSystemTransformationReference *
KVGIS_CoordinateSystemReference_AffineTransformation::GetOptimizedTransformation(
    const KVGIS_CoordinateSystemReference *other) const {
    // The pointer test settles the common body at once. Otherwise both halves must agree: a
    // long-lat system's local test accepts any other long-lat system without looking at its global
    // options. Null tells the caller that there is no shortcut.
    if (other != UnderlyingRef && !(UnderlyingRef->TransformationallyEqual_Global(other) &&
                                    UnderlyingRef->TransformationallyEqual_Local(other)))
        return nullptr;
    return new KVGIS_AffineCoordinateSystemTransformationReference(A);
}

KVGIS_CoordinateSystem KVGIS_CoordinateSystemReference_AffineTransformation::GetEquivalentStandardProjection(
    const KVGIS_Point &, const KVGIS_CoordinateSystem &) const {
    // This type has no equivalent standard projection, so a call is an assertion failure; the
    // long-lat system below merely gives the function a value to return.
    KV_AssertFailed("false", SourceFile);
    return KVGIS_CreateCoordinateSystem_LongLat();
}

void KVGIS_CoordinateSystemReference_AffineTransformation::Update_Local(KV_Hasher &h) const {
    // These are the values SameMap compares; A is derived from them and adds nothing.
    h << OriginInUnderlying << OriginInAffine << XUnits << YUnits << RotationInDegrees;
    UnderlyingRef->Update_Local(h);
}

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_AffineTransformation(
    const KVGIS_CoordinateSystem &underlying, const KV_Point<double> &originInUnderlying,
    const KV_Point<double> &originInAffine, const KVPU_PhysicalUnits &xUnits,
    const KVPU_PhysicalUnits &yUnits, double rotationInDegrees) {
    return KVGIS_CoordinateSystem(new KVGIS_CoordinateSystemReference_AffineTransformation(
        underlying, originInUnderlying, originInAffine, xUnits, yUnits, rotationInDegrees));
}
