/*
 * Declares the options, the two point transformations and the coordinate system object that ties
 * them together. Options are a plain value that the system object copies at construction and
 * offers read-only. When asked for a conversion, the system passes the false origin, the unit
 * factor and the ellipsoid's semi-major axis to a new transformation, which reduces them to three
 * numbers and no longer needs the options. The free functions are the entry points for creating,
 * recognising, storing and printing such systems.
 */
#pragma once
// Web Mercator: the spherical Mercator projection of web map tiles, on a sphere whose radius is
// the semi-major axis of the datum's ellipsoid (6378137 m on WGS 84), with a false easting and
// northing and output units of the user's choice. Latitudes are clamped to +-85.0511287 degrees,
// where the square world of the tiles ends.

#include "KVGIS_CoordinateSystem.h"

class KVGIS_CoordinateSystemOptions_WebMercator {
public:
    KVGIS_CoordinateSystemOptions_WebMercator() { SetToDefaultValue(); }
    KVGIS_CoordinateSystemOptions_WebMercator(const KV_Point<double> &falseEastingAndNorthing,
                                              const KVPU_PhysicalUnits &units)
        : FalseEastingAndNorthing(falseEastingAndNorthing), Units(units) {}
    // Also serves the default constructor, so a fresh object and a reset one compare equal.
    void SetToDefaultValue() {
        FalseEastingAndNorthing = KV_Point<double>(0, 0);
        Units = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    }
    const KV_Point<double> &GetFalseEastingAndNorthing() const { return FalseEastingAndNorthing; }
    void SetFalseEastingAndNorthing(const KV_Point<double> &p) { FalseEastingAndNorthing = p; }
    const KVPU_PhysicalUnits &GetUnits() const { return Units; }
    void SetUnits(const KVPU_PhysicalUnits &u) { Units = u; }
    // Coordinates are compared exactly, without a tolerance. A field added to this class belongs
    // here and in the hash operator as well, so that equal options keep equal hashes.
    bool operator==(const KVGIS_CoordinateSystemOptions_WebMercator &o) const {
        return FalseEastingAndNorthing.x == o.FalseEastingAndNorthing.x &&
               FalseEastingAndNorthing.y == o.FalseEastingAndNorthing.y && Units == o.Units;
    }
    bool operator!=(const KVGIS_CoordinateSystemOptions_WebMercator &o) const { return !(*this == o); }
    // The same test as equality, since the options carry no name or other purely descriptive field
    // of their own; a difference in Units counts in full.
    bool TransformationallyEqual(const KVGIS_CoordinateSystemOptions_WebMercator &o) const {
        return *this == o;
    }

private:
    KV_Point<double> FalseEastingAndNorthing;
    KVPU_PhysicalUnits Units;
};

// Takes longitude as x and latitude as y, both in degrees, and returns easting and northing in the
// chosen units.
class KVGIS_LongLatToWebMercatorCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_LongLatToWebMercatorCoordinateSystemTransformationReference(const KV_Point<double> &falseOrigin,
                                                                      double c1, const KVGIS_Ellipsoid &e)
        : FE(falseOrigin.x), FN(falseOrigin.y), K(e.GetSemimajorAxis() / c1) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    // The using-declaration above keeps the base class's other Transform overloads callable, which
    // this override would otherwise hide.
    KVGIS_Point Transform(const KVGIS_Point &p) const override;

private:
    // FE and FN are in output units, and so is K, the sphere's radius divided by the unit factor:
    // 6378137 for a c1 of 1, about 20925646 for a c1 of 0.3048.
    double FE, FN, K;
};

// The inverse direction. It must be built from the same false origin, c1 and ellipsoid as its
// counterpart, or a round trip will not return to the starting point.
class KVGIS_WebMercatorToLongLatCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_WebMercatorToLongLatCoordinateSystemTransformationReference(const KV_Point<double> &falseOrigin,
                                                                      double c1, const KVGIS_Ellipsoid &e)
        : FE(falseOrigin.x), FN(falseOrigin.y), K(e.GetSemimajorAxis() / c1) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override;

private:
    double FE, FN, K;
};

// Binds the local options to the global ones, whose datum supplies the ellipsoid for both
// transformations.
class KVGIS_CoordinateSystemReference_WebMercator : public KVGIS_CoordinateSystemReference {
public:
    KVGIS_CoordinateSystemReference_WebMercator(const KVGIS_CoordinateSystemOptions_WebMercator &options,
                                                const KVGIS_CoordinateSystemOptions_Global &global)
        : KVGIS_CoordinateSystemReference(global), Options_Local(options) {}

    KVPU_PhysicalUnits GetCartesianUnits() const override { return Options_Local.GetUnits(); }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override {
        return KVGIS_CoordinateSystemCode_WebMercator;
    }
    KV_String GetName() const override { return "Web Mercator"; }
    KV_String GetDescription_Local() const override;
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override;
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override;
    KVGIS_CoordinateSystem
    GetEquivalentStandardProjection(const KVGIS_Point &p,
                                    const KVGIS_CoordinateSystem &system) const override;
    void Update_Local(KV_Hasher &h) const override;
    KV_String GetWellKnownTextRepresentationParameters() const override;

    // The reference points into this object, so it must not outlive it; copy the options to keep
    // them.
    const KVGIS_CoordinateSystemOptions_WebMercator &GetOptions() const { return Options_Local; }

private:
    // Set at construction and changed by no method here, so results derived from it, such as the
    // hash, stay valid for the object's life.
    KVGIS_CoordinateSystemOptions_WebMercator Options_Local;
};

KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_WebMercator(const KVGIS_CoordinateSystemOptions_WebMercator &o,
                                         const KVGIS_CoordinateSystemOptions_Global &g);
KVGIS_CoordinateSystem KVGIS_GetCoordinateSystem_WebMercator();
bool KVGIS_CoordinateSystem_IsWebMercator(const KVGIS_CoordinateSystem &cs);
// Returns a copy, so editing it leaves the system untouched; create a new system to apply changes.
KVGIS_CoordinateSystemOptions_WebMercator
KVGIS_CoordinateSystem_GetLocalOptions_WebMercator(const KVGIS_CoordinateSystem &cs);
void KVGIS_SetCoordinateSystemOptions_WebMercator(KV_RegistryFolder *folder, const KV_String &key,
                                                  const KVGIS_CoordinateSystemOptions_WebMercator &o);
KVGIS_CoordinateSystemOptions_WebMercator
KVGIS_GetCoordinateSystemOptions_WebMercator(const KV_RegistryFolder *folder, const KV_String &key,
                                             const KVGIS_CoordinateSystemOptions_WebMercator &fallback);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f,
                                   const KVGIS_CoordinateSystemOptions_WebMercator &o);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_WebMercator &o);
