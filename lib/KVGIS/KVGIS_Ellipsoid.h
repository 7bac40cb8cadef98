#pragma once
// The closed catalogue of 33 reference ellipsoids that the datums and projections use. A
// KVGIS_Ellipsoid is one index into a constant table of names and semi-major and semi-minor
// axes (metres, as tabulated, not derived from a flattening); flattening, eccentricity and the
// authalic radius are computed from the two axes. Entry 12, WGS 84, is the default.

#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

enum KVGIS_Ellipsoid_StandardType : int32_t {
    KVGIS_Ellipsoid_Clarke1866 = 0,
    KVGIS_Ellipsoid_Clarke1880 = 1,
    KVGIS_Ellipsoid_WGS84 = 12,
    KVGIS_Ellipsoid_Sphere = 19,
    KVGIS_Ellipsoid_Num = 33
};

class KVGIS_Ellipsoid {
public:
    explicit KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType aEllipsoid_Standard);
    KVGIS_Ellipsoid(const KVGIS_Ellipsoid &) = default;
    KVGIS_Ellipsoid &operator=(const KVGIS_Ellipsoid &) = default;

    bool operator==(const KVGIS_Ellipsoid &other) const {
        return Ellipsoid_Standard == other.Ellipsoid_Standard;
    }
    bool operator!=(const KVGIS_Ellipsoid &other) const { return !(*this == other); }
    bool FunctionallyEqual(const KVGIS_Ellipsoid &other) const { return *this == other; }

    KVGIS_Ellipsoid_StandardType GetStandardType() const { return Ellipsoid_Standard; }
    KV_String GetName() const;
    double GetSemimajorAxis() const;
    double GetSemiminorAxis() const;
    double GetFlattening() const;
    double GetEccentricitySquared() const;
    // Radius of the sphere with the ellipsoid's surface area.
    double GetRadiusOfSphereWithSameArea() const;
    // The earth radius of the spherical projections: 6370997 m whatever the ellipsoid.
    double GetRadiusOfSphere() const { return 6370997.0; }

private:
    KVGIS_Ellipsoid_StandardType Ellipsoid_Standard;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_Ellipsoid &e);
void KVGIS_SetEllipsoid(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_Ellipsoid &e);
KVGIS_Ellipsoid KVGIS_GetEllipsoid(const KV_RegistryFolder *folder, const KV_String &key,
                                   const KVGIS_Ellipsoid &fallback);
