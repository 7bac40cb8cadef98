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
