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

#define KVGIS_TOKEN_ACCESSORS(Name, Type)                                                                    \
    const Type &GetOptions_##Name() const {                                                                  \
        return Options_##Name;                                                                               \
    }                                                                                                        \
    void SetOptions_##Name(const Type &o) {                                                                  \
        Options_##Name = o;                                                                                  \
    }
    KVGIS_TOKEN_OPTIONS(KVGIS_TOKEN_ACCESSORS)
#undef KVGIS_TOKEN_ACCESSORS

    KVGIS_CoordinateSystem GetCorrespondingCoordinateSystem() const;

    static KV_String GetDefaultCoordinateSystemFileExtension() {
        return "coordsys";
    }
    void SaveToFile(const KV_FileName &fileName) const;
    void SaveToPrjFile(const KV_FileName &fileName) const;
    // Replaces the token by the file's; a file that cannot be read raises "Invalid Coordinate
    // System File" and leaves the token as it was.
    void LoadFromFile(const KV_FileName &fileName);

private:
    int32_t CoordinateSystemCode = 0;
#define KVGIS_TOKEN_MEMBER(Name, Type) Type Options_##Name;
    KVGIS_TOKEN_OPTIONS(KVGIS_TOKEN_MEMBER)
#undef KVGIS_TOKEN_MEMBER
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
