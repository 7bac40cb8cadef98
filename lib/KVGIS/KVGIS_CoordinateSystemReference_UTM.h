#pragma once
// Universal Transverse Mercator: eastings and northings in metres in one of the 60 six-degree
// zones, scale 0.9996 on the central meridian, on the ellipsoid of the system's datum. The
// transformations are the classic transverse Mercator series, or the exact spherical formulas on a
// sphere. Measured against PROJ's exact transverse Mercator on WGS 84, the series' error is worst
// on the equator, where it stays within 1 mm out to 4.2 degrees of longitude from the central
// meridian (a zone is 3 either way), 1 cm to 5.8, 10 cm to 8.1 and 1 m to 11.3; at higher latitudes
// each holds farther out. A system whose zone is not fixed can only format points, taking the zone
// from each longitude.

#include "KVGIS_CoordinateSystem.h"

class KVGIS_CoordinateSystemOptions_UTM {
public:
    enum FalseEastingMethodType : int32_t { FalseEasting_Default = 0, FalseEasting_UserSpecified = 1 };
    enum FalseNorthingMethodType : int32_t {
        FalseNorthing_NorthernHemisphereDefault = 0,
        FalseNorthing_SouthernHemisphereDefault = 1,
        FalseNorthing_UserSpecified = 2
    };

    KVGIS_CoordinateSystemOptions_UTM() = default;
    // A fixed zone with both offsets user-specified.
    KVGIS_CoordinateSystemOptions_UTM(int32_t zone, double falseEasting, double falseNorthing);
    void SetToDefaultValue() { *this = KVGIS_CoordinateSystemOptions_UTM(); }

    static double GetDefaultFalseEasting() { return 500000; }
    static double GetDefaultFalseNorthing_NorthernHemisphere() { return 0; }
    static double GetDefaultFalseNorthing_SouthernHemisphere() { return 10000000; }

    void SetZone(int32_t zone) { Zone = zone; }
    void SetZoneFixed(bool fixed) { ZoneFixed = fixed; }
    void SetUserSpecifiedFalseEasting(double v) { UserSpecifiedFalseEasting = v; }
    void SetUserSpecifiedFalseNorthing(double v) { UserSpecifiedFalseNorthing = v; }
    void SetFalseEastingMethod(FalseEastingMethodType m) { FalseEastingMethod = m; }
    void SetFalseNorthingMethod(FalseNorthingMethodType m) { FalseNorthingMethod = m; }
    int32_t GetZone() const { return Zone; }
    bool GetZoneFixed() const { return ZoneFixed; }
    double GetUserSpecifiedFalseEasting() const { return UserSpecifiedFalseEasting; }
    double GetUserSpecifiedFalseNorthing() const { return UserSpecifiedFalseNorthing; }
    FalseEastingMethodType GetFalseEastingMethod() const { return FalseEastingMethod; }
    FalseNorthingMethodType GetFalseNorthingMethod() const { return FalseNorthingMethod; }

    double ComputeFalseEasting() const;
    double ComputeFalseNorthing() const;

    bool operator==(const KVGIS_CoordinateSystemOptions_UTM &o) const;
    bool operator!=(const KVGIS_CoordinateSystemOptions_UTM &o) const { return !(*this == o); }
    bool TransformationallyEqual(const KVGIS_CoordinateSystemOptions_UTM &o) const { return *this == o; }

private:
    int32_t Zone = 15;
    bool ZoneFixed = false;
    double UserSpecifiedFalseEasting = 500000;
    double UserSpecifiedFalseNorthing = 0;
    FalseEastingMethodType FalseEastingMethod = FalseEasting_Default;
    FalseNorthingMethodType FalseNorthingMethod = FalseNorthing_NorthernHemisphereDefault;
};

// The precomputed constants of one zone on one ellipsoid, shared by both directions.
class KVGIS_UTMConstants {
public:
    KVGIS_UTMConstants(int32_t zone, double falseEasting, double falseNorthing,
                       const KVGIS_Ellipsoid &ellipsoid);

protected:
    double Lon0, FE, FN, A, B, Es, E0, E1, E2, E3, Ml0, Esp;
    // The footpoint latitude of the inverse in closed form: mu + F2 sin 2mu + ... + F10 sin 10mu, where
    // mu is the meridian arc divided by a * E0.
    double F2, F4, F6, F8, F10;
    bool Spherical;
};

class KVGIS_LongLatToUTMCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference,
      private KVGIS_UTMConstants {
public:
    KVGIS_LongLatToUTMCoordinateSystemTransformationReference(int32_t zone, double falseEasting,
                                                              double falseNorthing,
                                                              const KVGIS_Ellipsoid &ellipsoid)
        : KVGIS_UTMConstants(zone, falseEasting, falseNorthing, ellipsoid) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override;
};

class KVGIS_UTMToLongLatCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference,
      private KVGIS_UTMConstants {
public:
    KVGIS_UTMToLongLatCoordinateSystemTransformationReference(int32_t zone, double falseEasting,
                                                              double falseNorthing,
                                                              const KVGIS_Ellipsoid &ellipsoid)
        : KVGIS_UTMConstants(zone, falseEasting, falseNorthing, ellipsoid) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override;
};

class KVGIS_CoordinateSystemReference_UTM : public KVGIS_CoordinateSystemReference {
public:
    KVGIS_CoordinateSystemReference_UTM(const KVGIS_CoordinateSystemOptions_UTM &options,
                                        const KVGIS_CoordinateSystemOptions_Global &global)
        : KVGIS_CoordinateSystemReference(global), Options_Local(options) {}

    bool CanRepresentCoordinateWithTwoNumbers() const override { return Options_Local.GetZoneFixed(); }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override {
        return KVGIS_CoordinateSystemCode_UTM;
    }
    KV_String GetName() const override;
    KV_String GetDescription_Local() const override;
    KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const override;
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override;
    bool TransformationallyEqual_Local(const KVGIS_CoordinateSystemReference *other) const override {
        return Equal_Local(other);
    }
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override;
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override;
    void Update_Local(KV_Hasher &h) const override;
    KV_String GetWellKnownTextRepresentationParameters() const override;

    const KVGIS_CoordinateSystemOptions_UTM &GetOptions() const { return Options_Local; }

private:
    KVGIS_CoordinateSystemOptions_UTM Options_Local;
};

inline constexpr int32_t KVGIS_MinUTMZone = 1;
inline constexpr int32_t KVGIS_MaxUTMZone = 60;
bool KVGIS_IsLegalUTMZone(int32_t zone);
int32_t KVGIS_LongitudeToUTMZone(double longitude);
double KVGIS_UTMZoneToCentralLongitude(int32_t zone);

// How far from a zone's central meridian, in degrees of longitude, a place may lie for the zone to
// hold it: the series stays within a metre of the exact projection there at every latitude, far
// below what a map drawn in the zone needs, and the reach takes in a neighbouring zone's places
// (up to 9 degrees out, for a site near a zone edge). Beyond it the error grows fast (10 m at 15.8
// degrees on the equator).
constexpr double KVGIS_UTMZoneReachDegrees = 11.0;
// The longitude's distance from the zone's central meridian in degrees, 0 to 180, either way round.
double KVGIS_LongitudeFromUTMCentralMeridian(int32_t zone, double longitude);
// The number of zones between two zones, 0 to 30, either way round the globe.
int32_t KVGIS_UTMZonesApart(int32_t zone1, int32_t zone2);
KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_UTM(const KVGIS_CoordinateSystemOptions_UTM &options,
                                                        const KVGIS_CoordinateSystemOptions_Global &global);
bool KVGIS_CoordinateSystem_IsUTM(const KVGIS_CoordinateSystem &cs);
KVGIS_CoordinateSystemOptions_UTM
KVGIS_CoordinateSystem_GetLocalOptions_UTM(const KVGIS_CoordinateSystem &cs);

void KVGIS_SetCoordinateSystemOptions_UTM(KV_RegistryFolder *folder, const KV_String &key,
                                          const KVGIS_CoordinateSystemOptions_UTM &options);
KVGIS_CoordinateSystemOptions_UTM
KVGIS_GetCoordinateSystemOptions_UTM(const KV_RegistryFolder *folder, const KV_String &key,
                                     const KVGIS_CoordinateSystemOptions_UTM &fallback);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemOptions_UTM &o);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_UTM &o);
