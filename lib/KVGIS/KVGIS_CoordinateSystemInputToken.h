#pragma once
// A coordinate-system choice as a user, a setting or a file gives it: the type code together
// with the options of every type, so that switching the type and back keeps what was entered for
// each. It becomes a KVGIS_CoordinateSystem on demand, stores itself in registry folders (the
// current type's options or all of them), and reads and writes ".coordsys" files and ".prj" texts.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_ProjectionFamily.h"

#include "KV_FileName.h"

enum KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType : int32_t {
    KVGIS_CoordinateSystemInputToken_SaveCurrentOptions = 0,
    KVGIS_CoordinateSystemInputToken_SaveAllOptions = 1
};

// The options members in their file and text order, for the comparisons, the text output and the
// hasher input that go over all of them.
#define KVGIS_TOKEN_OPTIONS(X)                                                                               \
    X(Global, KVGIS_CoordinateSystemOptions_Global)                                                          \
    X(LongLat, KVGIS_CoordinateSystemOptions_LongLat)                                                        \
    X(XY, KVGIS_CoordinateSystemOptions_XY)                                                                  \
    X(UTM, KVGIS_CoordinateSystemOptions_UTM)                                                                \
    X(Orthographic, KVGIS_CoordinateSystemOptions_Orthographic)                                              \
    X(Stereographic, KVGIS_CoordinateSystemOptions_Stereographic)                                            \
    X(AzimuthalEquidistant, KVGIS_CoordinateSystemOptions_AzimuthalEquidistant)                              \
    X(LambertAzimuthalEqualArea, KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea)                    \
    X(Equirectangular, KVGIS_CoordinateSystemOptions_Equirectangular)                                        \
    X(LambertConformalConic, KVGIS_CoordinateSystemOptions_LambertConformalConic)                            \
    X(AlbersConicalEqualArea, KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea)                          \
    X(WebMercator, KVGIS_CoordinateSystemOptions_WebMercator)

class KVGIS_CoordinateSystemInputToken {
public:
    KVGIS_CoordinateSystemInputToken() = default;
    void SetToDefaultValue() { *this = KVGIS_CoordinateSystemInputToken(); }

    bool operator==(const KVGIS_CoordinateSystemInputToken &o) const;
    bool operator!=(const KVGIS_CoordinateSystemInputToken &o) const { return !(*this == o); }

    int32_t GetCoordinateSystemCode() const { return CoordinateSystemCode; }
    void SetCoordinateSystemCode(int32_t code) { CoordinateSystemCode = code; }

    // The options of each type: copied out or in; setting them does not change the code.
    const KVGIS_CoordinateSystemOptions_Global &GetOptions_Global() const { return Options_Global; }
    const KVGIS_CoordinateSystemOptions_LongLat &GetOptions_LongLat() const { return Options_LongLat; }
    const KVGIS_CoordinateSystemOptions_XY &GetOptions_XY() const { return Options_XY; }
    const KVGIS_CoordinateSystemOptions_UTM &GetOptions_UTM() const { return Options_UTM; }
    const KVGIS_CoordinateSystemOptions_Orthographic &GetOptions_Orthographic() const {
        return Options_Orthographic;
    }
    const KVGIS_CoordinateSystemOptions_Stereographic &GetOptions_Stereographic() const {
        return Options_Stereographic;
    }
    const KVGIS_CoordinateSystemOptions_AzimuthalEquidistant &GetOptions_AzimuthalEquidistant() const {
        return Options_AzimuthalEquidistant;
    }
    const KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea &
    GetOptions_LambertAzimuthalEqualArea() const {
        return Options_LambertAzimuthalEqualArea;
    }
    const KVGIS_CoordinateSystemOptions_Equirectangular &GetOptions_Equirectangular() const {
        return Options_Equirectangular;
    }
    const KVGIS_CoordinateSystemOptions_LambertConformalConic &GetOptions_LambertConformalConic() const {
        return Options_LambertConformalConic;
    }
    const KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea &GetOptions_AlbersConicalEqualArea() const {
        return Options_AlbersConicalEqualArea;
    }
    const KVGIS_CoordinateSystemOptions_WebMercator &GetOptions_WebMercator() const {
        return Options_WebMercator;
    }
    void SetOptions_Global(const KVGIS_CoordinateSystemOptions_Global &o) { Options_Global = o; }
    void SetOptions_LongLat(const KVGIS_CoordinateSystemOptions_LongLat &o) { Options_LongLat = o; }
    void SetOptions_XY(const KVGIS_CoordinateSystemOptions_XY &o) { Options_XY = o; }
    void SetOptions_UTM(const KVGIS_CoordinateSystemOptions_UTM &o) { Options_UTM = o; }
    void SetOptions_Orthographic(const KVGIS_CoordinateSystemOptions_Orthographic &o) {
        Options_Orthographic = o;
    }
    void SetOptions_Stereographic(const KVGIS_CoordinateSystemOptions_Stereographic &o) {
        Options_Stereographic = o;
    }
    void SetOptions_AzimuthalEquidistant(const KVGIS_CoordinateSystemOptions_AzimuthalEquidistant &o) {
        Options_AzimuthalEquidistant = o;
    }
    void
    SetOptions_LambertAzimuthalEqualArea(const KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea &o) {
        Options_LambertAzimuthalEqualArea = o;
    }
    void SetOptions_Equirectangular(const KVGIS_CoordinateSystemOptions_Equirectangular &o) {
        Options_Equirectangular = o;
    }
    void SetOptions_LambertConformalConic(const KVGIS_CoordinateSystemOptions_LambertConformalConic &o) {
        Options_LambertConformalConic = o;
    }
    void SetOptions_AlbersConicalEqualArea(const KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea &o) {
        Options_AlbersConicalEqualArea = o;
    }
    void SetOptions_WebMercator(const KVGIS_CoordinateSystemOptions_WebMercator &o) {
        Options_WebMercator = o;
    }

    KVGIS_CoordinateSystem GetCorrespondingCoordinateSystem() const;

    static KV_String GetDefaultCoordinateSystemFileExtension() { return "coordsys"; }
    void SaveToFile(const KV_FileName &fileName) const;
    void SaveToPrjFile(const KV_FileName &fileName) const;
    // Replaces the token by the file's; a file that cannot be read raises "Invalid Coordinate
    // System File" and leaves the token as it was.
    void LoadFromFile(const KV_FileName &fileName);

private:
    int32_t CoordinateSystemCode = 0;
    KVGIS_CoordinateSystemOptions_Global Options_Global;
    KVGIS_CoordinateSystemOptions_LongLat Options_LongLat;
    KVGIS_CoordinateSystemOptions_XY Options_XY;
    KVGIS_CoordinateSystemOptions_UTM Options_UTM;
    KVGIS_CoordinateSystemOptions_Orthographic Options_Orthographic;
    KVGIS_CoordinateSystemOptions_Stereographic Options_Stereographic;
    KVGIS_CoordinateSystemOptions_AzimuthalEquidistant Options_AzimuthalEquidistant;
    KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea Options_LambertAzimuthalEqualArea;
    KVGIS_CoordinateSystemOptions_Equirectangular Options_Equirectangular;
    KVGIS_CoordinateSystemOptions_LambertConformalConic Options_LambertConformalConic;
    KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea Options_AlbersConicalEqualArea;
    KVGIS_CoordinateSystemOptions_WebMercator Options_WebMercator;
};

// The limits the coordinate-system input holds a token's numbers to, which a stored token is checked
// against too: a plane coordinate (a false easting or northing, an X-Y reference point, in the
// system's own units), a longitude and latitude (a centre, a reference point) or a standard parallel,
// and the rotation of an X-Y system, in degrees. A unit's coefficients are those of the distance units
// the input offers.
inline constexpr double KVGIS_MaxInputPlaneCoordinate = 20000000;
inline constexpr double KVGIS_MaxInputLongitude = 180;
inline constexpr double KVGIS_MaxInputLatitude = 90;
inline constexpr double KVGIS_MaxInputRotation = 360;

// The sign the inputs write after an angle in degrees (a longitude, a latitude, a rotation).
inline constexpr char KVGIS_DegreeSign[] = "\xB0";

// One number of a token's options as it is stored: below the options' folder (Options, as
// "Options_UTM"), the key of the value or of its point or units folder (Field), and that folder's
// key of the value (Part, as "X" or "C1"; null for a value of its own), with the limits the input
// holds it to and the unit its input names beside it (KVGIS_DegreeSign for an angle; null for a
// number the input names no unit for).
struct KVGIS_CoordinateSystemTokenNumber {
    const char *Options;
    const char *Field;
    const char *Part;
    double Value;
    double Lowest;
    double Highest;
    const char *Units;
};

// Hands visit each number of the token that its input holds to limits: of every system's options,
// or of the token's own system only, as the token is stored at that level. Nothing is formatted.
template <class Visit>
void KVGIS_ForEachBoundedTokenNumber(const KVGIS_CoordinateSystemInputToken &token,
                                     KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType level,
                                     Visit visit);

void KVGIS_SetCoordinateSystemInputToken(KV_RegistryFolder *folder, const KV_String &key,
                                         const KVGIS_CoordinateSystemInputToken &token,
                                         KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType level);
KVGIS_CoordinateSystemInputToken
KVGIS_GetCoordinateSystemInputToken(const KV_RegistryFolder *folder, const KV_String &key,
                                    const KVGIS_CoordinateSystemInputToken &fallback);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemInputToken &t);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemInputToken &t);

// A Lambert azimuthal equal-area system centred on the point, on the given system's datum.
KVGIS_CoordinateSystem KVGIS_GetDefaultProjectionCoordinateSystem(const KVGIS_Point &p,
                                                                  const KVGIS_CoordinateSystem &system);

namespace KVGIS_TokenNumbersDetail {
// The smallest and largest scale of the distance units the input offers, and the offset they share.
struct UnitsLimits {
    double LowestC0, HighestC0, LowestC1, HighestC1;
};
const UnitsLimits &DistanceUnitsLimits();

template <class Visit>
void Point(Visit &visit, const char *options, const char *field, const KV_Point<double> &p, double limitX,
           double limitY, const char *units) {
    visit(KVGIS_CoordinateSystemTokenNumber{options, field, "X", p.x, -limitX, limitX, units});
    visit(KVGIS_CoordinateSystemTokenNumber{options, field, "Y", p.y, -limitY, limitY, units});
}

template <class Visit>
void Units(Visit &visit, const char *options, const char *field, const KVPU_PhysicalUnits &units) {
    const UnitsLimits &l = DistanceUnitsLimits();
    visit(KVGIS_CoordinateSystemTokenNumber{options, field, "C0", units.GetC0(), l.LowestC0, l.HighestC0,
                                            nullptr});
    visit(KVGIS_CoordinateSystemTokenNumber{options, field, "C1", units.GetC1(), l.LowestC1, l.HighestC1,
                                            nullptr});
}

template <class Options, class Visit> void Projection(Visit &visit, const char *key, const Options &o) {
    if constexpr (requires { o.GetCenterLongAndLat(); })
        Point(visit, key, "CenterLongAndLat", o.GetCenterLongAndLat(), KVGIS_MaxInputLongitude,
              KVGIS_MaxInputLatitude, KVGIS_DegreeSign);
    if constexpr (requires { o.GetFirstStandardParallel(); }) {
        visit(KVGIS_CoordinateSystemTokenNumber{key, "FirstStandardParallel", nullptr,
                                                o.GetFirstStandardParallel(), -KVGIS_MaxInputLatitude,
                                                KVGIS_MaxInputLatitude, KVGIS_DegreeSign});
        visit(KVGIS_CoordinateSystemTokenNumber{key, "SecondStandardParallel", nullptr,
                                                o.GetSecondStandardParallel(), -KVGIS_MaxInputLatitude,
                                                KVGIS_MaxInputLatitude, KVGIS_DegreeSign});
    }
    Point(visit, key, "FalseEastingAndNorthing", o.GetFalseEastingAndNorthing(),
          KVGIS_MaxInputPlaneCoordinate, KVGIS_MaxInputPlaneCoordinate, nullptr);
    Units(visit, key, "Units", o.GetUnits());
}

// A local X-Y system's options, as the token stores them under key.
template <class Visit> void XY(Visit &visit, const char *key, const KVGIS_CoordinateSystemOptions_XY &o) {
    Point(visit, key, "UserReferencePoint", o.GetUserReferencePoint(), KVGIS_MaxInputPlaneCoordinate,
          KVGIS_MaxInputPlaneCoordinate, nullptr);
    Point(visit, key, "LongLatReferencePoint", o.GetLongLatReferencePoint(), KVGIS_MaxInputLongitude,
          KVGIS_MaxInputLatitude, KVGIS_DegreeSign);
    visit(KVGIS_CoordinateSystemTokenNumber{key, "RotationInDegrees", nullptr, o.GetRotationInDegrees(),
                                            -KVGIS_MaxInputRotation, KVGIS_MaxInputRotation,
                                            KVGIS_DegreeSign});
    Units(visit, key, "XUnits", o.GetXUnits());
    Units(visit, key, "YUnits", o.GetYUnits());
}
} // namespace KVGIS_TokenNumbersDetail

template <class Visit>
void KVGIS_ForEachBoundedTokenNumber(const KVGIS_CoordinateSystemInputToken &t,
                                     KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType level,
                                     Visit visit) {
    namespace D = KVGIS_TokenNumbersDetail;
    const bool all = level == KVGIS_CoordinateSystemInputToken_SaveAllOptions;
    const int32_t code = t.GetCoordinateSystemCode();
    if (all || code == KVGIS_CoordinateSystemCode_UTM) {
        const KVGIS_CoordinateSystemOptions_UTM &utm = t.GetOptions_UTM();
        visit(KVGIS_CoordinateSystemTokenNumber{
            "Options_UTM", "UserSpecifiedFalseEasting", nullptr, utm.GetUserSpecifiedFalseEasting(),
            -KVGIS_MaxInputPlaneCoordinate, KVGIS_MaxInputPlaneCoordinate, nullptr});
        visit(KVGIS_CoordinateSystemTokenNumber{
            "Options_UTM", "UserSpecifiedFalseNorthing", nullptr, utm.GetUserSpecifiedFalseNorthing(),
            -KVGIS_MaxInputPlaneCoordinate, KVGIS_MaxInputPlaneCoordinate, nullptr});
    }
    // The keys as the token's writer stores each system's options.
#define KVGIS_TOKEN_BOUNDED(Name, Key, Code)                                                                 \
    if (all || code == Code)                                                                                 \
        D::Projection(visit, Key, t.GetOptions_##Name());
    KVGIS_TOKEN_BOUNDED(Orthographic, "Options_Ortho", KVGIS_CoordinateSystemCode_Orthographic)
    KVGIS_TOKEN_BOUNDED(Stereographic, "Options_Stereographic", KVGIS_CoordinateSystemCode_Stereographic)
    KVGIS_TOKEN_BOUNDED(AzimuthalEquidistant, "Options_AzimuthalEquidistant",
                        KVGIS_CoordinateSystemCode_AzimuthalEquidistant)
    KVGIS_TOKEN_BOUNDED(LambertAzimuthalEqualArea, "Options_LambertAzimuthalEqualArea",
                        KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea)
    KVGIS_TOKEN_BOUNDED(Equirectangular, "Options_Equirectangular",
                        KVGIS_CoordinateSystemCode_Equirectangular)
    KVGIS_TOKEN_BOUNDED(LambertConformalConic, "Options_LambertConformalConic",
                        KVGIS_CoordinateSystemCode_LambertConformalConic)
    KVGIS_TOKEN_BOUNDED(AlbersConicalEqualArea, "Options_AlbersConicalEqualArea",
                        KVGIS_CoordinateSystemCode_AlbersConicalEqualArea)
    KVGIS_TOKEN_BOUNDED(WebMercator, "Options_WebMercator", KVGIS_CoordinateSystemCode_WebMercator)
#undef KVGIS_TOKEN_BOUNDED
    // The copy of the X-Y options written for older versions is not read back, so not checked.
    if (all || code == KVGIS_CoordinateSystemCode_XY)
        D::XY(visit, "Options_XY", t.GetOptions_XY());
}
