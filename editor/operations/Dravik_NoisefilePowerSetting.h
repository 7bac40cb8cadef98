#pragma once
// The power setting that flight, static and airspace profile segments hold: what the analyst chose
// (a power level, a database record's operation power code, an interpolation code), resolved
// against a noise database each time a number or a text is needed, after the case's aircraft
// substitutions. Also its storage in a case folder and its bytes in the case checksums.

#include "Dravik_Noisefile.h"

#include "KV_String.h"

#include <cstdint>
#include <optional>

class KV_Hasher;
class Dravik_PageLimitsFinder;
class KV_RegistryFolder;

// The power setting to use: the number and interpolation code the models get.
struct Dravik_NoisefilePowerSetting {
    double Value = 0.0;
    Dravik_Noisefile_InterpolationCodeType InterpolationCode = Dravik_Noisefile_InterpolationCode_Variable;
};

class Dravik_NoisefilePowerSettingToken {
public:
    // 0 to 2 are the database's own codes; Unspecified lets the record decide.
    enum InterpolationCodeType : int32_t {
        InterpolationCode_Variable = 0,
        InterpolationCode_Parallel = 1,
        InterpolationCode_Fixed = 2,
        InterpolationCode_Unspecified = 3,
    };
    static constexpr int32_t OperationPowerCode_Unknown = -1;
    // The power level that stands for none given.
    static constexpr double PowerLevel_None = -1.0;

    struct ResolvedValueType {
        double Value = 0.0;
        int32_t OperationPowerCode = OperationPowerCode_Unknown;
        Dravik_Noisefile_InterpolationCodeType InterpolationCode =
            Dravik_Noisefile_InterpolationCode_Variable;
        // Owned by the database, which lives for the whole run.
        const Dravik_Noisefile_Record *BestMatchingRecord = nullptr;
    };

    struct PowerSettingToDisplayType {
        double Value = 100.0;
        KV_String ValueText;
        KV_String Units;
        KV_String Description;
        int32_t OperationPowerCode = OperationPowerCode_Unknown;
        Dravik_Noisefile_InterpolationCodeType InterpolationCode =
            Dravik_Noisefile_InterpolationCode_Variable;
        KV_String TextWithUnits;
        KV_String TextWithoutUnits;
    };

    Dravik_NoisefilePowerSettingToken() = default;
    Dravik_NoisefilePowerSettingToken(double powerLevel, int32_t operationPowerCode,
                                      InterpolationCodeType code)
        : PowerLevel(powerLevel), OperationPowerCode(operationPowerCode), InterpolationCode(code) {}

    double GetPowerLevel() const { return PowerLevel; }
    int32_t GetOperationPowerCode() const { return OperationPowerCode; }
    InterpolationCodeType GetInterpolationCode() const { return InterpolationCode; }
    void SetPowerLevel(double level) { PowerLevel = level; }
    void SetOperationPowerCode(int32_t code) { OperationPowerCode = code; }
    void SetInterpolationCode(InterpolationCodeType code) { InterpolationCode = code; }

    // Raises "Missing Records in NOISEFILE" when the database holds no record that fits.
    ResolvedValueType GetResolvedValue(Dravik_NoisefileFlavorType flavor,
                                       Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                       KV_String engine, KV_String noiseSuppressor,
                                       KV_String powerUnits) const;
    PowerSettingToDisplayType GetPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                       Dravik_Noisefile_RecordTypeType type,
                                                       KV_String aircraft, KV_String engine,
                                                       KV_String noiseSuppressor, KV_String powerUnits) const;
    // The Value of GetPowerSettingToDisplay alone, without its texts.
    double GetPowerSettingValueToDisplay(Dravik_NoisefileFlavorType flavor,
                                         Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                         KV_String engine, KV_String noiseSuppressor,
                                         KV_String powerUnits) const;
    PowerSettingToDisplayType GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                              KV_String aircraft, KV_String engine,
                                                              KV_String powerUnits) const;
    PowerSettingToDisplayType GetStaticPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                             KV_String aircraft, KV_String engine,
                                                             KV_String noiseSuppressor,
                                                             KV_String powerUnits) const;
    Dravik_NoisefilePowerSetting GetPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                      Dravik_Noisefile_RecordTypeType type,
                                                      KV_String aircraft, KV_String engine,
                                                      KV_String noiseSuppressor, KV_String powerUnits) const;
    Dravik_NoisefilePowerSetting GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                             KV_String aircraft, KV_String engine,
                                                             KV_String powerUnits) const;
    // The power the token resolves to and the range of the records it is interpolated in, which the
    // power to use is held to; Bounded is false for a fixed power or where no record covers it.
    struct PowerRangeType {
        double Value = 0.0;
        bool Bounded = false;
        double Lowest = 0.0;
        double Highest = 0.0;
    };
    PowerRangeType GetPowerRange(Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type,
                                 KV_String aircraft, KV_String engine, KV_String noiseSuppressor,
                                 KV_String powerUnits) const;
    Dravik_NoisefilePowerSetting GetStaticPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                            KV_String aircraft, KV_String engine,
                                                            KV_String noiseSuppressor,
                                                            KV_String powerUnits) const;

    friend bool operator==(const Dravik_NoisefilePowerSettingToken &a,
                           const Dravik_NoisefilePowerSettingToken &b) {
        return a.PowerLevel == b.PowerLevel && a.OperationPowerCode == b.OperationPowerCode &&
               a.InterpolationCode == b.InterpolationCode;
    }

private:
    double PowerLevel = PowerLevel_None;
    int32_t OperationPowerCode = OperationPowerCode_Unknown;
    InterpolationCodeType InterpolationCode = InterpolationCode_Variable;
};

// The range the aircraft's records of every interpolation code cover in the units (Value unused):
// a level without a code beyond it is matched to the nearest record, whose own power a fixed
// record gives in its place. Bounded is false without records.
Dravik_NoisefilePowerSettingToken::PowerRangeType
Dravik_GetNoisefileRecordsPowerRange(Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type,
                                     const KV_String &aircraft, const KV_String &engine,
                                     const KV_String &noiseSuppressor, const KV_String &powerUnits);

// A power given with fixed interpolation and a level, without an operation power code, runs at the
// power of the noise data's fixed setting nearest it: a level that none of the aircraft's fixed
// settings has is not the power the run takes, wherever it is given (a flight point, a run-up step,
// an airspace profile; a page, a quick-add text, an import, a case file). Every way in asks this one
// check. Nothing for a token the run takes as given (another interpolation, no level, a record's
// code, the level of a fixed setting, no records in the units to say); else what is wrong with it,
// for the refusals that name its object and step before it, with the aircraft as aircraftText names
// it: "the power 95 %NC FIXED is no fixed setting of the noise data of FX-16 RT-220 TURBOFAN, whose
// fixed settings are 104 %NC Afterburner: give one of them, or VARIABLE to run at 95 %NC"; for an
// aircraft without any, "the power 95 ESHP FIXED is no fixed setting: the noise data of CX-130 T56
// has no fixed setting; give VARIABLE to run at 95 ESHP".
std::optional<KV_String> Dravik_FixedPowerRefusal(const Dravik_NoisefilePowerSettingToken &token,
                                                  Dravik_NoisefileFlavorType flavor,
                                                  Dravik_Noisefile_RecordTypeType type,
                                                  const KV_String &aircraft, const KV_String &aircraftText,
                                                  const KV_String &engine, const KV_String &noiseSuppressor,
                                                  const KV_String &powerUnits);
// A level typed with the text of one fixed setting (a quick-add's p104'mil') runs at that setting,
// whose record the text names: a level other than its own says something else. Nothing for a record
// of another interpolation or without a power in the units, or at the setting's own level; else the
// refusal of a level no fixed setting has, or, for the level of another fixed setting, one naming
// both: "the power 104 %NC FIXED is the fixed setting 104 %NC Afterburner, not the 100 %NC Military
// that its text names: give that setting's own level, or its text alone".
std::optional<KV_String> Dravik_FixedPowerNamedRefusal(
    double level, const Dravik_Noisefile_Record &named, Dravik_NoisefileFlavorType flavor,
    Dravik_Noisefile_RecordTypeType type, const KV_String &aircraft, const KV_String &aircraftText,
    const KV_String &engine, const KV_String &noiseSuppressor, const KV_String &powerUnits);
// Such a refusal as a sentence of its own, where nothing names a step before it (a quick-add text).
KV_String Dravik_FixedPowerRefusalSentence(const KV_String &refusal);

// The 8 bytes of the level, then the 4 of the code and the 4 of the interpolation code.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_NoisefilePowerSettingToken &token);
// The 8 bytes of the value, then the 4 of the interpolation code.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_NoisefilePowerSetting &setting);

// What a power folder holds. Its writer stores only the keys that stand for something given:
// "Power" the level (absent: none), "OPC" the operation power code (absent: unknown) and
// "Interpolation" the interpolation code (absent: unspecified, the records decide). The run
// resolves the token against the noise data: a folder with neither a level nor a code chooses no
// power, and the run flies the power of the record nearest the lowest. The untouched token (no
// level, no code, variable interpolation) is what a new object holds, and is written so. Where the
// folder's owner always stores the interpolation (a static segment, whose page sets it with the
// record), it is written even when unspecified, so that a folder without it is one that lost it:
// the records then decide in its place, and the reader names it.
enum class Dravik_PowerFolderForm {
    InterpolationOptional,
    InterpolationStored,
};

// A sub-folder of the name holding only the keys that stand for something given. The save of the
// case reader that sets an object's keys beside its file's (Dravik_KeysOnlySave) writes also the
// keys a folder lacked that the run then fills from the noise data: the level of a token whose
// folder would otherwise hold nothing; the reader then names it with the power the run uses
// (Dravik_PowerTheRunUsesText). A folder of its interpolation alone is the writer's own form for
// the noise data's own power (a new object's untouched power, a fixed setting the data holds), and
// reads without a word.
void Dravik_SetNoisefilePowerSettingToken(KV_RegistryFolder *folder, const KV_String &name,
                                          const Dravik_NoisefilePowerSettingToken &token,
                                          Dravik_PowerFolderForm form);
void Dravik_SetNoisefilePowerSettingToken(KV_RegistryFolder *folder, const KV_String &name,
                                          const Dravik_NoisefilePowerSettingToken &token);
// Whether the path below an object names the power folder at folderPath or one of its keys.
bool Dravik_IsPowerFolderPath(const KV_String &path, const KV_String &folderPath);
// The power a run uses, as the notice of the key at path (below the object) taken with its default
// says it: "80 %NC, the power the run uses"; for the folder's interpolation, the interpolation the
// run uses ("Fixed, the interpolation the run uses").
KV_String Dravik_PowerTheRunUsesText(const Dravik_NoisefilePowerSetting &setting, const KV_String &units,
                                     const KV_String &path);
// Reads the older keys too; an unknown older interpolation text raises "Unknown Power
// Interpolation Code".
Dravik_NoisefilePowerSettingToken
Dravik_GetNoisefilePowerSettingToken(const KV_RegistryFolder *folder, const KV_String &name,
                                     const Dravik_NoisefilePowerSettingToken &def);
// The same for the token's own folder. A stored level beyond the limits a page accepts, or an
// interpolation code outside the list, is a damaged field; read under a name, the field is named
// below it ("Power/Interpolation").
Dravik_NoisefilePowerSettingToken Dravik_ReadNoisefilePowerSettingToken(const KV_RegistryFolder &folder);
Dravik_NoisefilePowerSettingToken Dravik_ReadNoisefilePowerSettingToken(const KV_RegistryFolder &folder,
                                                                        const KV_String &name);
// Hands the finder the token's level, as "<key>/Power", with the limits of every power input; a
// token without a level holds nothing to limit. The label is the power field's on its page.
void Dravik_FindPowerOutsideLimits(const KV_String &key, const Dravik_NoisefilePowerSettingToken &token,
                                   const Dravik_PageLimitsFinder &finder, const KV_String &label);
