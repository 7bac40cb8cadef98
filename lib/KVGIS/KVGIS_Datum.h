#pragma once
// The closed catalogue of 223 geodetic datums. A KVGIS_Datum is one index into a constant table
// giving each datum's continent, name, region, ellipsoid and its three-parameter shift to WGS 84
// (whole metres, with the stated accuracy). Index 0 stands for the application's default datum
// and is replaced by that datum's index the first time the value is read; index 1 is WGS 84, the
// base datum. Shifts to and from WGS 84 use the standard Molodensky formulas at zero height,
// which are good to a few metres on top of the published accuracy of each shift.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Ellipsoid.h"

enum KVGIS_Datum_StandardType : int32_t {
    KVGIS_Datum_Default = 0,
    KVGIS_Datum_WGS84 = 1,
    KVGIS_Datum_Num = 223
};

class KVGIS_Datum {
public:
    explicit KVGIS_Datum(KVGIS_Datum_StandardType aDatum_Standard);
    KVGIS_Datum(const KVGIS_Datum &) = default;
    KVGIS_Datum &operator=(const KVGIS_Datum &) = default;

    void ResolveDefaultDatum() const;
    static const KVGIS_Datum &GetDefaultDatum();
    static void SetDefaultDatum(const KVGIS_Datum &aDefaultDatum);

    bool operator==(const KVGIS_Datum &other) const;
    bool operator!=(const KVGIS_Datum &other) const { return !(*this == other); }
    bool FunctionallyEqual(const KVGIS_Datum &other) const { return *this == other; }
    bool FunctionallyEqualToBaseDatum() const;

    // The index after resolving a Default value.
    KVGIS_Datum_StandardType GetStandardType() const;
    // The index as held, without resolving.
    KVGIS_Datum_StandardType GetStoredStandardType() const { return Datum_Standard; }

    KV_String GetContinent() const;
    KV_String GetName() const;
    KV_String GetRegion() const;
    KV_String GetExpandedName() const;
    KVGIS_Ellipsoid GetEllipsoid() const;
    KV_String GetConversionMethodDescription() const;
    double GetConversionErrorInMeters() const;
    void GetShifts(int32_t &dx, int32_t &dy, int32_t &dz) const;

    // Long-lat in degrees on this datum to long-lat in degrees on WGS 84, and back.
    KVGIS_CoordinateSystemTransformation GetToBaseDatumTransformation() const;
    KVGIS_CoordinateSystemTransformation GetFromBaseDatumTransformation() const;

private:
    mutable KVGIS_Datum_StandardType Datum_Standard;
    void Resolve() const {
        if (Datum_Standard == KVGIS_Datum_Default)
            ResolveDefaultDatum();
    }
};

KVGIS_Datum_StandardType KVGIS_GetDatum_WGS_84();
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_Datum &d);
void KVGIS_SetDatum(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_Datum &d);
KVGIS_Datum KVGIS_GetDatum(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVGIS_Datum &fallback);

// The Molodensky shift between two ellipsoids, long-lat in degrees in and out; exposed for tests
// and benchmarks of the datum shifts.
KVGIS_CoordinateSystemTransformation KVGIS_CreateMolodenskyTransformation(const KVGIS_Ellipsoid &from,
                                                                          const KVGIS_Ellipsoid &to,
                                                                          double dx, double dy, double dz);
