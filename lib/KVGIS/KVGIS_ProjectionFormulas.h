#pragma once
// Forward and inverse formulas of the seven map projections, in the forms of the General
// Cartographic Transformation Package: five spherical projections (orthographic, stereographic,
// azimuthal equidistant, Lambert azimuthal equal-area on a fixed 6370997 m sphere, equirectangular)
// and two ellipsoidal conics (Lambert conformal, Albers equal-area). Long-lat is in degrees;
// projected coordinates are in units of k metres. Points a projection cannot represent get
// defined, finite results (folded, clamped or sent to the antipode) rather than errors.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Ellipsoid.h"

// The parameters every projection is built from; the standard parallels matter to the conics.
struct KVGIS_ProjectionParameters {
    KVGIS_Point Center;        // degrees
    double FirstParallel = 0;  // degrees
    double SecondParallel = 0; // degrees
    KVGIS_Point FalseOrigin;   // projected units
    double K = 1;              // metres per projected unit
};

class KVGIS_ProjectionTransformationBase : public KVGIS_CoordinateSystemTransformationReference {
public:
    using KVGIS_CoordinateSystemTransformationReference::Transform;

protected:
    KVGIS_ProjectionTransformationBase(const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e);

    // A long-lat point as the forward azimuthal formulas see it: its longitude from the centre
    // (radians), the sine and cosine of its latitude and of that longitude, and g, the cosine of
    // its angular distance from the centre.
    struct AzimuthalAngles {
        double DLon, SinPhi, CosPhi, CosLon, G;
    };
    AzimuthalAngles GetAzimuthalAngles(const KVGIS_Point &p) const;
    // The projected point of those angles at a radial scale (projected units per unit of sphere).
    KVGIS_Point AzimuthalPoint(const AzimuthalAngles &a, double scale) const;

    // A projected point as the inverse formulas see it: its offsets from the false origin in
    // metres, and its distance from there.
    struct PlaneOffset {
        double DX, DY, Rho;
    };
    PlaneOffset GetPlaneOffset(const KVGIS_Point &p) const;
    // The long-lat point (degrees) at angular distance z from the centre, along the offset.
    KVGIS_Point AzimuthalInverse(const PlaneOffset &o, double z) const;

    // A projected point as the inverse conic formulas see it: its signed distance from the apex
    // (negated for a cone opening south) and its angle about the apex.
    struct ConicPolar {
        double Rho, Theta;
    };
    ConicPolar GetConicPolar(const KVGIS_Point &p, double rho0, bool opensNorth) const;
    // The projected point at distance rho from the apex, for a long-lat point (degrees) and the
    // cone constant n.
    KVGIS_Point ConicPoint(const KVGIS_Point &p, double rho, double rho0, double n) const;

    double Lon0, Lat0, Phi1, Phi2, FE, FN, K, A, B, SinLat0, CosLat0;
    // Constants a projection works out once from its parameters (the conics use them).
    double C1 = 0, C2 = 0, C3 = 0, C4 = 0, C5 = 0;
};

#define KVGIS_DECLARE_PROJECTION_TRANSFORMATION(Name)                                                        \
    class Name : public KVGIS_ProjectionTransformationBase {                                                 \
    public:                                                                                                  \
        Name(const KVGIS_ProjectionParameters &p, const KVGIS_Ellipsoid &e);                                 \
        KVGIS_Point Transform(const KVGIS_Point &p) const override;                                          \
    }

KVGIS_DECLARE_PROJECTION_TRANSFORMATION(KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(KVGIS_OrthographicToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(KVGIS_LongLatToStereographicCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(KVGIS_StereographicToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LongLatToAzimuthalEquidistantCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_AzimuthalEquidistantToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LongLatToLambertAzimuthalEqualAreaCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LambertAzimuthalEqualAreaToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LongLatToEquirectangularCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_EquirectangularToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LongLatToLambertConformalConicCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LambertConformalConicToLongLatCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_LongLatToAlbersConicalEqualAreaCoordinateSystemTransformationReference);
KVGIS_DECLARE_PROJECTION_TRANSFORMATION(
    KVGIS_AlbersConicalEqualAreaToLongLatCoordinateSystemTransformationReference);

#undef KVGIS_DECLARE_PROJECTION_TRANSFORMATION
