/*
 * Looks up ellipsoids by index in three parallel constant tables and computes shape figures from
 * the two axes on demand. An object stores nothing but its index, which the constructor forces
 * into range so that the getters can index without checking. The same number is hashed and saved
 * to the registry, so reordering the tables would change the meaning of stored settings.
 */
#include "KVGIS_Ellipsoid.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_Registry.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_Ellipsoid.cpp";

// Names in fixed slots of 32 characters, as stored.
static const char StandardEllipsoidNameTable[KVGIS_Ellipsoid_Num][32] = {
    "Clarke 1866",
    "Clarke 1880",
    "Bessel 1841",
    "International 1967",
    "International 1924",
    "WGS 72",
    "Everest 1830",
    "WGS 66",
    "GRS 80",
    "Airy 1830",
    "Modified Everest",
    "Modified Airy",
    "WGS 84",
    "Southeast Asia",
    "Australian National",
    "Krassovsky 1940",
    "Hough 1960",
    "Mercury 1960",
    "Modified Mercury 1968",
    "Sphere of Radius 6370997 meters",
    "Fischer 1960",
    "Fischer 1968",
    "Helmert 1906",
    "Modified Fischer 1960",
    "South American 1969",
    "Walbeck",
    "Bessel 1841 (Namibia)",
    "Indonesian 1974",
    "Everest (Brunei, E. Malaysia)",
    "Everest 1956 (India and Nepal)",
    "Everest (Pakistan)",
    "Everest 1948 (W. Malaysia)",
    "Everest 1969 (W. Malaysia)",
};

// Must keep the order of the names: index 12 gives 6378137 here and 6356752.314245 in the next
// table, the axes of WGS 84. A missing entry would compile and leave a zero at the end.
static const double StandardEllipsoidSemimajorAxisTable[KVGIS_Ellipsoid_Num] = {
    6378206.4,   6378249.145, 6377397.155, 6378157.5,   6378388,     6378135,     6377276.3452,
    6378145,     6378137,     6377563.396, 6377304.063, 6377340.189, 6378137,     6378155,
    6378160,     6378245,     6378270,     6378166,     6378150,     6370997,     6378166,
    6378150,     6378200,     6378155,     6378160,     6376896,     6377483.865, 6378160,
    6377298.556, 6377301.243, 6377309.613, 6377304.063, 6377295.664,
};

static const double StandardEllipsoidSemiminorAxisTable[KVGIS_Ellipsoid_Num] = {
    6356583.8,      6356514.86955,  6356078.96284, 6356772.2,    6356911.94613,  6356750.519915,
    6356075.4133,   6356759.769356, 6356752.31414, 6356256.91,   6356103.039,    6356034.448,
    6356752.314245, 6356773.3205,   6356774.719,   6356863.0188, 6356794.343479, 6356784.283666,
    6356768.337303, 6370997,        6356784.28,    6356768.33,   6356818.17,     6356773.32,
    6356774.72,     6355834.8467,   6356165.383,   6356774.504,  6356097.55,     6356100.228,
    6356108.571,    6356103.039,    6356094.668,
};

KVGIS_Ellipsoid::KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType aEllipsoid_Standard)
    : Ellipsoid_Standard(aEllipsoid_Standard) {
    if (!(aEllipsoid_Standard >= 0 && aEllipsoid_Standard < KVGIS_Ellipsoid_Num)) {
        KV_AssertFailed("aEllipsoid_Standard < KVGIS_Ellipsoid_Num", SourceFile);
        // Never index outside the table, whatever the assertion action.
        Ellipsoid_Standard = KVGIS_Ellipsoid_WGS84;
    }
}

KV_String KVGIS_Ellipsoid::GetName() const {
    return KV_String(StandardEllipsoidNameTable[Ellipsoid_Standard]);
}

double KVGIS_Ellipsoid::GetSemimajorAxis() const {
    return StandardEllipsoidSemimajorAxisTable[Ellipsoid_Standard];
}

double KVGIS_Ellipsoid::GetSemiminorAxis() const {
    return StandardEllipsoidSemiminorAxisTable[Ellipsoid_Standard];
}

// For WGS 84 this is 1 - 6356752.314245 / 6378137, about 0.0033528 or 1/298.257. The sphere gives
// 0.
double KVGIS_Ellipsoid::GetFlattening() const {
    return 1.0 - GetSemiminorAxis() / GetSemimajorAxis();
}

double KVGIS_Ellipsoid::GetEccentricitySquared() const {
    double a = GetSemimajorAxis(), b = GetSemiminorAxis();
    return (a * a - b * b) / (a * a);
}

// Applies the closed formula for the surface of an oblate ellipsoid and solves for the radius of
// the equal sphere. WGS 84 gives about 6371007.2 m, between its two axes.
double KVGIS_Ellipsoid::GetRadiusOfSphereWithSameArea() const {
    double a = GetSemimajorAxis();
    double es = GetEccentricitySquared();
    // A sphere has eccentricity 0, and the formula below would divide by 2 * e. Its own radius is
    // the exact answer.
    if (es <= 0)
        return a;
    double e = std::sqrt(es);
    double ratio = (1 - e) / (1 + e);
    // The logarithm needs a positive argument, which holds while e is below 1, that is, while the
    // minor axis is not zero.
    if (ratio <= 0)
        KV_Math_RaiseLogError();
    double arg = 0.5 * (1 - es) * (1 / (1 - es) - (1 / (2 * e)) * std::log(ratio));
    if (arg < 0)
        KV_Math_RaiseSqrtError();
    return a * std::sqrt(arg);
}

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_Ellipsoid &e) {
    return h << int32_t(e.GetStandardType());
}

void KVGIS_SetEllipsoid(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_Ellipsoid &e) {
    KV_SetInt32(folder->GetFolder(key), "Ellipsoid_Standard", e.GetStandardType());
}

KVGIS_Ellipsoid KVGIS_GetEllipsoid(const KV_RegistryFolder *folder, const KV_String &key,
                                   const KVGIS_Ellipsoid &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    // Two different defaults apply: a missing subfolder or a number out of range, such as 33,
    // gives the caller's fallback, but a subfolder without this value gives WGS 84.
    int32_t v = KV_GetInt32(sub, "Ellipsoid_Standard", KVGIS_Ellipsoid_WGS84);
    if (v < 0 || v >= KVGIS_Ellipsoid_Num)
        return fallback;
    return KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType(v));
}
