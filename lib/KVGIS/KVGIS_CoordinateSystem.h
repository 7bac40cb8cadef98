#pragma once
// A coordinate system as a value: a handle on one shared, immutable body of a class derived from
// KVGIS_CoordinateSystemReference, one body class per type (long-lat, local X-Y, UTM, Web Mercator,
// the projections and the internal affine system). The body answers every question asked of a
// system: its code, name, description, units, point formatting, equality, its transformations to
// and from long-lat on its own datum, hashing and well-known text. Conversions between any two
// systems are built by KVGIS_GetTransformation and always pass through long-lat in degrees.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Datum.h"
#include "KVPU_PhysicalUnits.h"

#include "KV_TextStreamFormatter.h"

class KVGIS_CoordinateSystem;

enum KVGIS_CoordinateSystemCodeType : int32_t {
    KVGIS_CoordinateSystemCode_LongLat = 0,
    KVGIS_CoordinateSystemCode_XY = 1,
    KVGIS_CoordinateSystemCode_UTM = 2,
    KVGIS_CoordinateSystemCode_Orthographic = 3,
    KVGIS_CoordinateSystemCode_Equirectangular = 4,
    KVGIS_CoordinateSystemCode_LambertConformalConic = 5,
    KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea = 6,
    KVGIS_CoordinateSystemCode_Stereographic = 7,
    KVGIS_CoordinateSystemCode_AlbersConicalEqualArea = 8,
    KVGIS_CoordinateSystemCode_WebMercator = 9,
    KVGIS_CoordinateSystemCode_AzimuthalEquidistant = 10,
    // Affine systems are built only internally and never stored; their code is their own so that
    // no test of another type's code mistakes one for it.
    KVGIS_CoordinateSystemCode_AffineTransformation = 11
};

class KVGIS_CoordinateSystemOptions_Global {
public:
    KVGIS_CoordinateSystemOptions_Global() : Datum(KVGIS_Datum_Default) {}
    explicit KVGIS_CoordinateSystemOptions_Global(const KVGIS_Datum &datum) : Datum(datum) {}
    bool operator==(const KVGIS_CoordinateSystemOptions_Global &o) const { return Datum == o.Datum; }
    bool operator!=(const KVGIS_CoordinateSystemOptions_Global &o) const { return !(*this == o); }
    void SetToDefaultValue() { Datum = KVGIS_Datum(KVGIS_Datum_Default); }

    KVGIS_Datum Datum;
};

class KVGIS_CoordinateSystemReference {
public:
    explicit KVGIS_CoordinateSystemReference(const KVGIS_CoordinateSystemOptions_Global &global)
        : GlobalOptions(global) {}
    KVGIS_CoordinateSystemReference(const KVGIS_CoordinateSystemReference &) = delete;
    KVGIS_CoordinateSystemReference &operator=(const KVGIS_CoordinateSystemReference &) = delete;
    virtual ~KVGIS_CoordinateSystemReference() = default;

    virtual bool CanRepresentCoordinateWithTwoNumbers() const { return true; }
    virtual bool IsCartesian() const { return true; }
    virtual KVPU_PhysicalUnits GetCartesianUnits() const;
    virtual KV_String GetUnitsName() const;
    virtual KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const = 0;
    virtual KV_String GetName() const = 0;
    virtual KV_String GetDescription_Local() const { return GetName(); }
    virtual KV_String GetDescription_Global() const;
    virtual KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const;
    virtual bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const = 0;
    virtual bool TransformationallyEqual_Local(const KVGIS_CoordinateSystemReference *other) const {
        return Equal_Local(other);
    }
    virtual KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const = 0;
    virtual KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const = 0;
    // A body going directly to the other system, or null.
    virtual KVGIS_CoordinateSystemTransformationReference *
    GetOptimizedTransformation(const KVGIS_CoordinateSystemReference *other) const;
    virtual KVGIS_CoordinateSystem
    GetEquivalentStandardProjection(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const;
    virtual void Update_Local(KV_Hasher &h) const = 0;
    virtual KV_String GetWellKnownTextRepresentationParameters() const;
    // The radius in metres of the sphere that the projection computes on, so that the geographic
    // part of the well-known text declares that sphere; 0 for a system on the datum's ellipsoid.
    virtual double GetWellKnownTextSphereRadius() const { return 0; }

    bool Equal_Global(const KVGIS_CoordinateSystemReference *other) const {
        return GlobalOptions.Datum == other->GlobalOptions.Datum;
    }
    bool TransformationallyEqual_Global(const KVGIS_CoordinateSystemReference *other) const {
        return GlobalOptions.Datum.FunctionallyEqual(other->GlobalOptions.Datum);
    }
    void Update_Global(KV_Hasher &h) const { h << GlobalOptions.Datum; }
    KVGIS_CoordinateSystem GetThisCoordinateSystem() const;
    const KVGIS_CoordinateSystemOptions_Global &GetGlobalOptions() const { return GlobalOptions; }

    // Pieces of the projection part of the well-known text: PROJECTION["name"] and
    // ,PARAMETER["name",value]; angles in degrees, distances in the system's units.
    static KV_String GetWellKnownTextRepresentationProjection(const KV_String &name);
    static KV_String GetWellKnownTextRepresentationParameter(const KV_String &name,
                                                             const KV_String &valueText);
    static KV_String GetWellKnownTextRepresentationParameter(const KV_String &name, double value);
    static KV_String GetWellKnownTextRepresentationParameter_CenterLongitude(double value);
    static KV_String GetWellKnownTextRepresentationParameter_CenterLatitude(double value);
    static KV_String GetWellKnownTextRepresentationParameter_FalseEasting(double value);
    static KV_String GetWellKnownTextRepresentationParameter_FalseNorthing(double value);
    static KV_String GetWellKnownTextRepresentationParameter_FirstStandardParallel(double value);
    static KV_String GetWellKnownTextRepresentationParameter_SecondStandardParallel(double value);
    static KV_String GetWellKnownTextRepresentationParameter_Units(const KVPU_PhysicalUnits &units);

    void IncrementReferenceCount() const { ++ReferenceCount; }
    void DecrementReferenceCount() const;

private:
    KVGIS_CoordinateSystemOptions_Global GlobalOptions;
    mutable int32_t ReferenceCount = 0;
};

class KVGIS_CoordinateSystem {
public:
    // Takes a body made with new.
    explicit KVGIS_CoordinateSystem(const KVGIS_CoordinateSystemReference *ref);
    KVGIS_CoordinateSystem(const KVGIS_CoordinateSystem &other);
    KVGIS_CoordinateSystem &operator=(const KVGIS_CoordinateSystem &other);
    ~KVGIS_CoordinateSystem();

    bool operator==(const KVGIS_CoordinateSystem &other) const;
    bool operator!=(const KVGIS_CoordinateSystem &other) const { return !(*this == other); }
    // Identical coordinates for every point, whatever the display options and names.
    bool TransformationallyEqual(const KVGIS_CoordinateSystem &other) const;

    KV_String GetName() const { return Ref->GetName(); }
    KV_String GetDescription() const;
    static int32_t GetMaxNumLinesInDescription() { return 5; }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const { return Ref->GetCoordinateSystemCode(); }
    bool IsLongLat() const { return GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_LongLat; }
    bool CanRepresentCoordinateWithTwoNumbers() const { return Ref->CanRepresentCoordinateWithTwoNumbers(); }
    bool IsCartesian() const { return Ref->IsCartesian(); }
    KV_String GetUnitsName() const { return Ref->GetUnitsName(); }
    KVPU_PhysicalUnits GetCartesianUnits() const;
    KVGIS_Datum GetDatum() const { return Ref->GetGlobalOptions().Datum; }
    KVGIS_CoordinateSystem GetEquivalentStandardProjection(const KVGIS_Point &p,
                                                           const KVGIS_CoordinateSystem &system) const {
        return Ref->GetEquivalentStandardProjection(p, system);
    }
    // The point is given in system; the text shows it in this system.
    KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const {
        return Ref->Format(p, system);
    }
    void Update(KV_Hasher &h) const;
    // The projection-file (.prj) text of the system, on one line.
    KV_String GetWellKnownTextRepresentation() const;

    const KVGIS_CoordinateSystemReference *GetReference() const { return Ref; }

    static KVPU_PhysicalUnits GetBaseDistanceUnits();
    static KVPU_PhysicalUnits GetMeterUnits() { return GetBaseDistanceUnits(); }
    static KVPU_PhysicalUnits GetFeetUnits();
    static KVPU_PhysicalUnits GetKilometerUnits();
    static KVPU_PhysicalUnits GetMileUnits();
    static KVPU_PhysicalUnits GetNauticalMileUnits();
    static const KVPU_PhysicalUnitsCategory &GetDistanceUnitsCategory();

private:
    const KVGIS_CoordinateSystemReference *Ref;
};

const KVGIS_CoordinateSystemOptions_Global &
KVGIS_CoordinateSystem_GetGlobalOptions(const KVGIS_CoordinateSystem &cs);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystem &cs);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystem &cs);
uint32_t KV_Quick32BitHash(const KVGIS_CoordinateSystem &cs);

void KVGIS_SetCoordinateSystemOptions_Global(KV_RegistryFolder *folder, const KV_String &key,
                                             const KVGIS_CoordinateSystemOptions_Global &options);
KVGIS_CoordinateSystemOptions_Global
KVGIS_GetCoordinateSystemOptions_Global(const KV_RegistryFolder *folder, const KV_String &key,
                                        const KVGIS_CoordinateSystemOptions_Global &defaultOptions);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemOptions_Global &o);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_Global &o);

// The conversion from one system into another: to long-lat on the first system's datum, across
// the datums through WGS 84 when they differ, then from long-lat into the second system.
KVGIS_CoordinateSystemTransformation KVGIS_GetTransformation(const KVGIS_CoordinateSystem &from,
                                                             const KVGIS_CoordinateSystem &to);
// A coordinate as the Format of the systems writes it: in the given display format, and without a
// sign when it is written as zero (-0.3 ft shown without decimals is "0", not "-0").
KV_String KVGIS_FormatCoordinateNumber(double value, const KV_String &displayFormat);

KVGIS_Point KVGIS_Transform(const KVGIS_Point &p, const KVGIS_CoordinateSystem &from,
                            const KVGIS_CoordinateSystem &to);
KVCG_Line KVGIS_Transform(const KVCG_Line &line, const KVGIS_CoordinateSystem &from,
                          const KVGIS_CoordinateSystem &to);
KVCG_Polygon KVGIS_Transform(const KVCG_Polygon &polygon, const KVGIS_CoordinateSystem &from,
                             const KVGIS_CoordinateSystem &to);
KVGIS_BBox KVGIS_TransformBoundingBox(const KVGIS_BBox &box, const KVGIS_CoordinateSystem &from,
                                      const KVGIS_CoordinateSystem &to);
