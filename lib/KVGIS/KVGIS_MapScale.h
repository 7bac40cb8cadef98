#pragma once
// KVGIS_MapScale is the value of a map scale: the ratio 1 : N between a distance on the map and the
// same distance on the ground, and the display context in which the scale is shown to the user
// ("1 inch = 8,330 feet"). Scales are stored in registry folders as a sub-folder of four keys, in
// binary streams as 24 bytes, and are hashed and written as text; an older single-item registry form
// is read and converted as it is met.

#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

class KV_RegistryFolder;

class KVGIS_MapScale {
public:
    enum DisplayContext_MapUnitsType : int32_t {
        DisplayContext_MapUnits_Inch = 0,
        DisplayContext_MapUnits_Foot = 1,
        DisplayContext_MapUnits_Millimeter = 2,
        DisplayContext_MapUnits_Centimeter = 3,
        DisplayContext_MapUnits_Meter = 4,
    };
    enum DisplayContext_RealWorldUnitsType : int32_t {
        DisplayContext_RealWorldUnits_Feet = 0,
        DisplayContext_RealWorldUnits_Yards = 1,
        DisplayContext_RealWorldUnits_Miles = 2,
        DisplayContext_RealWorldUnits_Meters = 3,
        DisplayContext_RealWorldUnits_Kilometers = 4,
    };
    static constexpr int32_t NumMapUnits = 5;
    static constexpr int32_t NumRealWorldUnits = 5;
    // The ratio of a scale that nobody has chosen.
    static constexpr double DefaultScaleRatio = 100000;

    explicit KVGIS_MapScale(double scaleRatio = DefaultScaleRatio);

    double GetScaleRatio() const { return ScaleRatio; }
    void SetScaleRatio(double scaleRatio);
    double GetDisplayContext_MapDistance() const { return DisplayContext_MapDistance; }
    void SetDisplayContext_MapDistance(double mapDistance);
    DisplayContext_MapUnitsType GetDisplayContext_MapUnits() const { return DisplayContext_MapUnits; }
    void SetDisplayContext_MapUnits(DisplayContext_MapUnitsType units) { DisplayContext_MapUnits = units; }
    DisplayContext_RealWorldUnitsType GetDisplayContext_RealWorldUnits() const {
        return DisplayContext_RealWorldUnits;
    }
    void SetDisplayContext_RealWorldUnits(DisplayContext_RealWorldUnitsType units) {
        DisplayContext_RealWorldUnits = units;
    }

    bool operator==(const KVGIS_MapScale &other) const;
    bool operator!=(const KVGIS_MapScale &other) const { return !(*this == other); }

    // Metres of one unit named by any map or real-world unit name ("foot" and "feet", "meter" and
    // "meters" alike); names are compared exactly. Other names fail "false" and give 0.
    static double GetToMetersConversionFactor(const KV_String &unitsName);
    // The name of a unit value; other values fail "false" and give the empty string.
    static KV_String GetMapDistanceUnitsName(DisplayContext_MapUnitsType units);
    static KV_String GetRealWorldDistanceUnitsName(DisplayContext_RealWorldUnitsType units);
    // The value of a name of the matching column; other names fail "false" and give 0.
    static DisplayContext_MapUnitsType GetMapDistanceUnits(const KV_String &name);
    static DisplayContext_RealWorldUnitsType GetRealWorldDistanceUnits(const KV_String &name);

    static bool IsValidMapUnits(int32_t units) { return units >= 0 && units < NumMapUnits; }
    static bool IsValidRealWorldUnits(int32_t units) { return units >= 0 && units < NumRealWorldUnits; }

private:
    double ScaleRatio;
    double DisplayContext_MapDistance;
    DisplayContext_MapUnitsType DisplayContext_MapUnits;
    DisplayContext_RealWorldUnitsType DisplayContext_RealWorldUnits;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_MapScale &scale);
// "1:100,000 (1 inch = 8,330 feet)": three significant digits, thousands grouped.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_MapScale &scale);
// Ratio and map distance as doubles, then the two unit values as int32: 24 bytes.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVGIS_MapScale &scale);
// A stored ratio or map distance that is not positive, and a unit outside the tables, leave the
// scale's own value in place, so a damaged file never stops the program.
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVGIS_MapScale &scale);

// The sub-folder of the key with "ScaleRatio", "DisplayContext_MapDistance", "DisplayContext_MapUnits"
// and "DisplayContext_RealWorldUnits".
void KVGIS_SetMapScale(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_MapScale &scale);
// Missing keys, non-positive numbers and units outside the tables take the default's values; an
// older single-item scale under the key is read too.
KVGIS_MapScale KVGIS_GetMapScale(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KVGIS_MapScale &defaultScale);
