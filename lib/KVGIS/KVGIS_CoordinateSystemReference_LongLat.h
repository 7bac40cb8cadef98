#pragma once
// Geographic coordinates: longitude (x) and latitude (y) in degrees on a datum, east and north
// positive. Long-lat is the hub through which every conversion passes. Its display options choose
// decimal degrees, degrees-minutes-seconds or degrees and decimal minutes, and which coordinate
// comes first; they change how a point is written, never its coordinates.

#include "KVGIS_CoordinateSystem.h"

class KVGIS_CoordinateSystemOptions_LongLat {
public:
    enum DegreesPresentationType : int32_t {
        DecimalDegrees = 0,
        DegreesMinutesSeconds = 1,
        DegreesDecimalMinutes = 2
    };
    KVGIS_CoordinateSystemOptions_LongLat() = default;
    explicit KVGIS_CoordinateSystemOptions_LongLat(DegreesPresentationType presentation)
        : DegreesPresentation(presentation) {}
    bool operator==(const KVGIS_CoordinateSystemOptions_LongLat &o) const {
        return DegreesPresentation == o.DegreesPresentation && Order == o.Order;
    }
    bool operator!=(const KVGIS_CoordinateSystemOptions_LongLat &o) const { return !(*this == o); }
    void SetToDefaultValue() { *this = KVGIS_CoordinateSystemOptions_LongLat(); }

    DegreesPresentationType DegreesPresentation = DecimalDegrees;
    // 0 writes the longitude first, anything else the latitude first.
    int32_t Order = 0;
};

class KVGIS_CoordinateSystemReference_LongLat : public KVGIS_CoordinateSystemReference {
public:
    KVGIS_CoordinateSystemReference_LongLat(const KVGIS_CoordinateSystemOptions_LongLat &options,
                                            const KVGIS_CoordinateSystemOptions_Global &global)
        : KVGIS_CoordinateSystemReference(global), Options(options) {}

    bool IsCartesian() const override { return false; }
    KV_String GetUnitsName() const override { return "\xB0"; }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override {
        return KVGIS_CoordinateSystemCode_LongLat;
    }
    KV_String GetName() const override { return "Longitude/Latitude"; }
    KV_String GetDescription_Local() const override;
    KV_String Format(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const override;
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override;
    bool TransformationallyEqual_Local(const KVGIS_CoordinateSystemReference *other) const override;
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override {
        return KVGIS_CoordinateSystemTransformation();
    }
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override {
        return KVGIS_CoordinateSystemTransformation();
    }
    KVGIS_CoordinateSystem
    GetEquivalentStandardProjection(const KVGIS_Point &p,
                                    const KVGIS_CoordinateSystem &system) const override;
    void Update_Local(KV_Hasher &h) const override;

    const KVGIS_CoordinateSystemOptions_LongLat &GetOptions() const { return Options; }

private:
    KVGIS_CoordinateSystemOptions_LongLat Options;
};

KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_LongLat();
KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_LongLat(const KVGIS_CoordinateSystemOptions_LongLat &options,
                                     const KVGIS_CoordinateSystemOptions_Global &global);
KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_LongLat(const KVGIS_CoordinateSystemOptions_LongLat &options);
KVGIS_CoordinateSystem
KVGIS_CreateCoordinateSystem_LongLat(const KVGIS_CoordinateSystemOptions_Global &global);
KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType datum);
const KVGIS_CoordinateSystem &KVGIS_GetWGS84LongLatCoordinateSystem();
// Whether a point a file gives in the system is a place of the earth: a finite longitude within two
// turns (files go from 0 to 360, some wind on past the date line) and a latitude within the poles,
// or a projected point within KVGIS_MostCoordinateOfAFile that the transformation to long/lat
// places within the poles. The readers of map layers and terrain files refuse any other, naming the
// file, before it reaches a transformation.
bool KVGIS_HasAPlaceOnTheEarth(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system);
bool KVGIS_CoordinateSystem_IsLongLat(const KVGIS_CoordinateSystem &cs);
KVGIS_CoordinateSystemOptions_LongLat
KVGIS_CoordinateSystem_GetLocalOptions_LongLat(const KVGIS_CoordinateSystem &cs);

void KVGIS_SetCoordinateSystemOptions_LongLat(KV_RegistryFolder *folder, const KV_String &key,
                                              const KVGIS_CoordinateSystemOptions_LongLat &options);
KVGIS_CoordinateSystemOptions_LongLat
KVGIS_GetCoordinateSystemOptions_LongLat(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVGIS_CoordinateSystemOptions_LongLat &defaultOptions);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemOptions_LongLat &o);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_LongLat &o);
