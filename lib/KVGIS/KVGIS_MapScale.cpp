/*
 * Checks, converts, prints, hashes and stores map scales. Two unit tables, indexed by the enum
 * values, supply the names and metre lengths on which the name lookups and the text form rest.
 * Stored values come in through the binary parser or the registry getter, and both test a number
 * before handing it to a setter, because the setters assert. The single-item registry class uses
 * the binary form as its payload and converts itself by a get followed by a set under the same
 * key.
 */
#include "KVGIS_MapScale.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_UnitFactors.h"

namespace {

const char *const SourceFile = "lib/KVGIS/KVGIS_MapScale";

// Name is both the lookup key and the text shown to the user. It is compared exactly, dot
// included, so "cm." is found and "cm" is not.
struct UnitEntry {
    const char *Name;
    double Meters;
};

// Indexed by the unit values.
constexpr UnitEntry MapUnits[KVGIS_MapScale::NumMapUnits] = {
    {"inch", 0.0254}, {"foot", KV_MetersPerFoot}, {"mm.", 0.001}, {"cm.", 0.01}, {"meter", 1.0},
};
// The row order of both tables is part of the stored format, since the binary and registry forms
// save the index. Here 2 means miles, and moving a row would change the meaning of scales already
// saved.
constexpr UnitEntry RealWorldUnits[KVGIS_MapScale::NumRealWorldUnits] = {
    {"feet", KV_MetersPerFoot}, {"yards", 0.9144}, {"miles", 1609.344}, {"meters", 1.0},
    {"kilometers", 1000.0},
};

// The index of the name in the table, or -1.
template <int32_t N> int32_t FindUnit(const UnitEntry (&table)[N], const KV_String &name) {
    for (int32_t i = 0; i < N; ++i)
        if (name == table[i].Name)
            return i;
    return -1;
}

// Saved registries hold these key names. A renamed key would be read as missing and give the
// default value instead.
const char *const KeyScaleRatio = "ScaleRatio";
const char *const KeyMapDistance = "DisplayContext_MapDistance";
const char *const KeyMapUnits = "DisplayContext_MapUnits";
const char *const KeyRealWorldUnits = "DisplayContext_RealWorldUnits";

constexpr int32_t RegMapScaleClassId = 28;

// The older single-item form of a scale: the class id, then the 24-byte binary form. Reading a
// folder that holds one replaces it by the sub-folder form.
class KVGIS_RegMapScale : public KV_RegistryItem {
public:
    static KV_RegistryItem *CreateInstance() { return new KVGIS_RegMapScale; }
    void Write(KV_BinaryStreamFormatter &f) const override {
        f.PutInt32(RegMapScaleClassId);
        f << Value;
    }
    // Reads just the 24 bytes of the value, so the class id that Write puts first must have been
    // consumed before this call.
    void Read(KV_BinaryStreamParser &p) override { p >> Value; }
    void Hash(KV_Hasher &h) const override { h << RegMapScaleClassId << Value; }
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        // The set replaces this item: nothing of it is used afterwards.
        const KVGIS_MapScale scale = KVGIS_GetMapScale(folder, key, KVGIS_MapScale());
        KVGIS_SetMapScale(folder, key, scale);
    }
    // Starts as 1:100000 with 1 inch and feet, and a field that the parser rejects keeps that
    // starting value.
    KVGIS_MapScale Value;
};

const bool RegMapScaleRegistered =
    (KV_Registry_RegisterClassID(RegMapScaleClassId, &KVGIS_RegMapScale::CreateInstance), true);

} // namespace

KVGIS_MapScale::KVGIS_MapScale(double scaleRatio)
    : ScaleRatio(DefaultScaleRatio), DisplayContext_MapDistance(1),
      DisplayContext_MapUnits(DisplayContext_MapUnits_Inch),
      DisplayContext_RealWorldUnits(DisplayContext_RealWorldUnits_Feet) {
    // Goes through the setter so that the ratio gets its check; the initializer list has already
    // given each member a valid value.
    SetScaleRatio(scaleRatio);
}

void KVGIS_MapScale::SetScaleRatio(double scaleRatio) {
    // The comparison is false for NaN too, so NaN is caught along with zero and negative numbers.
    // Code that holds unchecked data must test it first, as operator>> and KVGIS_GetMapScale do.
    KV_AssertText(scaleRatio > 0, "aScaleRatio > 0", SourceFile);
    ScaleRatio = scaleRatio;
}

void KVGIS_MapScale::SetDisplayContext_MapDistance(double mapDistance) {
    KV_AssertText(mapDistance > 0, "aDisplayContext_MapDistance > 0", SourceFile);
    DisplayContext_MapDistance = mapDistance;
}

bool KVGIS_MapScale::operator==(const KVGIS_MapScale &other) const {
    // The display context counts as well as the ratio, and doubles are compared exactly: 1:100000
    // shown in feet differs from 1:100000 shown in miles.
    return ScaleRatio == other.ScaleRatio && DisplayContext_MapDistance == other.DisplayContext_MapDistance &&
           DisplayContext_MapUnits == other.DisplayContext_MapUnits &&
           DisplayContext_RealWorldUnits == other.DisplayContext_RealWorldUnits;
}

double KVGIS_MapScale::GetToMetersConversionFactor(const KV_String &unitsName) {
    // No name occurs in both tables, so the order of the two searches does not affect the result.
    if (const int32_t i = FindUnit(MapUnits, unitsName); i >= 0)
        return MapUnits[i].Meters;
    if (const int32_t i = FindUnit(RealWorldUnits, unitsName); i >= 0)
        return RealWorldUnits[i].Meters;
    KV_AssertFailed("false", SourceFile);
    return 0;
}

KV_String KVGIS_MapScale::GetMapDistanceUnitsName(DisplayContext_MapUnitsType units) {
    // The enum can hold any int32, for instance after a cast, so the range is checked before the
    // value is used as an index.
    if (IsValidMapUnits(units))
        return MapUnits[units].Name;
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String KVGIS_MapScale::GetRealWorldDistanceUnitsName(DisplayContext_RealWorldUnitsType units) {
    if (IsValidRealWorldUnits(units))
        return RealWorldUnits[units].Name;
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KVGIS_MapScale::DisplayContext_MapUnitsType KVGIS_MapScale::GetMapDistanceUnits(const KV_String &name) {
    // The row index is the enum value: "cm." is found at 3 and becomes
    // DisplayContext_MapUnits_Centimeter.
    const int32_t i = FindUnit(MapUnits, name);
    if (i >= 0)
        return DisplayContext_MapUnitsType(i);
    KV_AssertFailed("false", SourceFile);
    return DisplayContext_MapUnits_Inch;
}

KVGIS_MapScale::DisplayContext_RealWorldUnitsType
KVGIS_MapScale::GetRealWorldDistanceUnits(const KV_String &name) {
    const int32_t i = FindUnit(RealWorldUnits, name);
    if (i >= 0)
        return DisplayContext_RealWorldUnitsType(i);
    KV_AssertFailed("false", SourceFile);
    return DisplayContext_RealWorldUnits_Feet;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_MapScale &scale) {
    // Feeds the same four fields that operator== compares. Another order or width would change the
    // hash of an unchanged scale.
    return h << scale.GetScaleRatio() << scale.GetDisplayContext_MapDistance()
             << int32_t(scale.GetDisplayContext_MapUnits())
             << int32_t(scale.GetDisplayContext_RealWorldUnits());
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_MapScale &scale) {
    const KV_String mapUnits = KVGIS_MapScale::GetMapDistanceUnitsName(scale.GetDisplayContext_MapUnits());
    const KV_String realUnits =
        KVGIS_MapScale::GetRealWorldDistanceUnitsName(scale.GetDisplayContext_RealWorldUnits());
    // Converts the map distance to ground metres and then to the real-world unit. With the default
    // scale, 100000 * 1 * 0.0254 is 2540 m, about 8333 feet, which three digits of precision print
    // as 8,330.
    const double realDistance = scale.GetScaleRatio() * scale.GetDisplayContext_MapDistance() *
                                KVGIS_MapScale::GetToMetersConversionFactor(mapUnits) /
                                KVGIS_MapScale::GetToMetersConversionFactor(realUnits);
    // The push and the matching pop keep the precision and grouping from affecting what the caller
    // writes next.
    f << KV_Push << KV_TextFormatterAttributeType_Precision(3) << KV_TextFormatterAttributeType_GroupSize(3);
    f << "1:" << scale.GetScaleRatio() << " (" << scale.GetDisplayContext_MapDistance() << " " << mapUnits
      << " = " << realDistance << " " << realUnits << ")";
    f << KV_Pop;
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVGIS_MapScale &scale) {
    // The fields carry no tags, so their order and widths must match what operator>> reads.
    f << scale.GetScaleRatio() << scale.GetDisplayContext_MapDistance();
    f.PutInt32(scale.GetDisplayContext_MapUnits());
    f.PutInt32(scale.GetDisplayContext_RealWorldUnits());
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVGIS_MapScale &scale) {
    // All four values are read before any is judged, so the parser has moved past the whole record
    // even when a value is rejected.
    const double ratio = p.GetDouble();
    const double mapDistance = p.GetDouble();
    const int32_t mapUnits = p.GetInt32();
    const int32_t realWorldUnits = p.GetInt32();
    // Each field is judged by itself: with a stored ratio of 50000 and a map unit of 9, the ratio
    // is taken and the scale keeps its own map unit.
    if (ratio > 0)
        scale.SetScaleRatio(ratio);
    if (mapDistance > 0)
        scale.SetDisplayContext_MapDistance(mapDistance);
    if (KVGIS_MapScale::IsValidMapUnits(mapUnits))
        scale.SetDisplayContext_MapUnits(KVGIS_MapScale::DisplayContext_MapUnitsType(mapUnits));
    if (KVGIS_MapScale::IsValidRealWorldUnits(realWorldUnits))
        scale.SetDisplayContext_RealWorldUnits(
            KVGIS_MapScale::DisplayContext_RealWorldUnitsType(realWorldUnits));
    return p;
}

void KVGIS_SetMapScale(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_MapScale &scale) {
    // The conversion in UpdateLegacyFormat relies on this call putting a sub-folder where the
    // single item was.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetDouble(sub, KeyScaleRatio, scale.GetScaleRatio());
    KV_SetDouble(sub, KeyMapDistance, scale.GetDisplayContext_MapDistance());
    KV_SetInt32(sub, KeyMapUnits, scale.GetDisplayContext_MapUnits());
    KV_SetInt32(sub, KeyRealWorldUnits, scale.GetDisplayContext_RealWorldUnits());
}

KVGIS_MapScale KVGIS_GetMapScale(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KVGIS_MapScale &defaultScale) {
    // A sub-folder takes precedence over a single item. Reading through the const folder does not
    // convert an older item.
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        KVGIS_MapScale scale;
        // The default is applied in two places: here for a missing key, and in the setter calls
        // below for a stored value out of range. A stored ratio of 0 with a default of 50000
        // therefore gives 50000.
        const double ratio = KV_GetDouble(sub, KeyScaleRatio, defaultScale.GetScaleRatio());
        const double mapDistance =
            KV_GetDouble(sub, KeyMapDistance, defaultScale.GetDisplayContext_MapDistance());
        const int32_t mapUnits = KV_GetInt32(sub, KeyMapUnits, defaultScale.GetDisplayContext_MapUnits());
        const int32_t realWorldUnits =
            KV_GetInt32(sub, KeyRealWorldUnits, defaultScale.GetDisplayContext_RealWorldUnits());
        scale.SetScaleRatio(ratio > 0 ? ratio : defaultScale.GetScaleRatio());
        scale.SetDisplayContext_MapDistance(mapDistance > 0 ? mapDistance
                                                            : defaultScale.GetDisplayContext_MapDistance());
        scale.SetDisplayContext_MapUnits(KVGIS_MapScale::IsValidMapUnits(mapUnits)
                                             ? KVGIS_MapScale::DisplayContext_MapUnitsType(mapUnits)
                                             : defaultScale.GetDisplayContext_MapUnits());
        scale.SetDisplayContext_RealWorldUnits(
            KVGIS_MapScale::IsValidRealWorldUnits(realWorldUnits)
                ? KVGIS_MapScale::DisplayContext_RealWorldUnitsType(realWorldUnits)
                : defaultScale.GetDisplayContext_RealWorldUnits());
        return scale;
    }
    // An item of another type makes the cast give null and leads to defaultScale. A field rejected
    // while the item was parsed holds the class's built-in default, not the value from
    // defaultScale.
    if (const auto *item = dynamic_cast<const KVGIS_RegMapScale *>(folder->FindItem(key)))
        return item->Value;
    return defaultScale;
}
