#pragma once
// A cartesian system laid on another ("underlying") system by an affine map: a chosen point of
// its plane on a chosen underlying point, its axes turned by an angle, x and y in units of their
// own. Georeferenced raster images use it for pixel coordinates on a map. It is built only inside
// the program and never stored; conversions go through the underlying system.

#include "KVGIS_CoordinateSystem.h"

class KVGIS_AffineToLongLatCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_AffineToLongLatCoordinateSystemTransformationReference(
        const KVGIS_CoordinateSystemTransformation &toLongLat, const KVCG_AffineTransformation &a)
        : T(toLongLat), A(a) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override { return T.Transform(A.Transform(p)); }

private:
    KVGIS_CoordinateSystemTransformation T;
    KVCG_AffineTransformation A;
};

class KVGIS_LongLatToAffineCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_LongLatToAffineCoordinateSystemTransformationReference(
        const KVGIS_CoordinateSystemTransformation &fromLongLat, const KVCG_AffineTransformation &inverse)
        : F(fromLongLat), InverseA(inverse) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override { return InverseA.Transform(F.Transform(p)); }

private:
    KVGIS_CoordinateSystemTransformation F;
    KVCG_AffineTransformation InverseA;
};

class KVGIS_CoordinateSystemReference_AffineTransformation : public KVGIS_CoordinateSystemReference {
public:
    KVGIS_CoordinateSystemReference_AffineTransformation(const KVGIS_CoordinateSystem &underlying,
                                                         const KV_Point<double> &originInUnderlying,
                                                         const KV_Point<double> &originInAffine,
                                                         const KVPU_PhysicalUnits &xUnits,
                                                         const KVPU_PhysicalUnits &yUnits,
                                                         double rotationInDegrees);

    bool CanRepresentCoordinateWithTwoNumbers() const override {
        return Underlying.CanRepresentCoordinateWithTwoNumbers();
    }
    bool IsCartesian() const override { return XUnits.GetC1() == YUnits.GetC1(); }
    KVPU_PhysicalUnits GetCartesianUnits() const override { return XUnits; }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override {
        return KVGIS_CoordinateSystemCode_AffineTransformation;
    }
    KV_String GetName() const override {
        return KV_String("Affine transformation of ") + Underlying.GetName();
    }
    KV_String GetDescription_Local() const override {
        return KV_String("Affine transformation of ") + UnderlyingRef->GetDescription_Local();
    }
    KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const override;
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override;
    bool TransformationallyEqual_Local(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override;
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override;
    // Into its own underlying system the conversion is the affine map alone: exact, and without
    // the round trip through long-lat that would add the underlying projection's error.
    KVGIS_CoordinateSystemTransformationReference *
    GetOptimizedTransformation(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystem
    GetEquivalentStandardProjection(const KVGIS_Point &p,
                                    const KVGIS_CoordinateSystem &system) const override;
    void Update_Local(KV_Hasher &h) const override;

private:
    KVGIS_CoordinateSystem Underlying;
    const KVGIS_CoordinateSystemReference *UnderlyingRef;
    KV_Point<double> OriginInUnderlying, OriginInAffine;
    KVPU_PhysicalUnits XUnits, YUnits;
    double RotationInDegrees;
    KVCG_AffineTransformation A;

    bool SameMap(const KVGIS_CoordinateSystemReference_AffineTransformation &o) const;
};

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_AffineTransformation(
    const KVGIS_CoordinateSystem &underlying, const KV_Point<double> &originInUnderlying,
    const KV_Point<double> &originInAffine, const KVPU_PhysicalUnits &xUnits,
    const KVPU_PhysicalUnits &yUnits, double rotationInDegrees);
