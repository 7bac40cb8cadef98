#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_NoisefilePowerSettingResolution.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_FolderWalk.h"
#include "Dravik_KeysOnlySave.h"
#include "Dravik_Model.h"

#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
using Token = Dravik_NoisefilePowerSettingToken;
using Record = Dravik_Noisefile_Record;

// The resolution of one token: the database, the substituted aircraft and the records that have a
// power in the units asked (a record without one takes no part).
struct Resolution {
    const Dravik_Noisefile &Database;
    Dravik_Noisefile_RecordTypeType Type;
    KV_String Aircraft, Engine, Suppressor, Units;
    bool Usable = false;
    KV_Vector<const Record *> Records;

    Resolution(Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type,
               const KV_String &aircraft, const KV_String &engine, const KV_String &suppressor,
               const KV_String &units)
        : Database(Dravik_GetNoisefile(flavor)), Type(type),
          Aircraft(Dravik_Aircraft_ResolveSubstitutions(aircraft)), Engine(engine), Suppressor(suppressor),
          Units(units) {
        // Usable when the records exist and one of them has a power in the units.
        if (!Database.ContainsRecords(type, Aircraft, engine, suppressor))
            return;
        for (auto it = Database.GetMatchingRecords(type, Aircraft, engine, suppressor); it.IsValid();
             it.Increment())
            if (it.Value().FindPowerSetting(units))
                Records.Append(&it.Value());
        Usable = Records.GetNumElements() > 0;
    }
    double PowerOf(const Record &r) const { return r.FindPowerSetting(Units)->Value; }
    bool IsHelicopter() const { return Database.IsAircraftHelicopter(Aircraft); }
};

// An interpolation code outside the four is taken as Variable.
Token::InterpolationCodeType Checked(Token::InterpolationCodeType code) {
    return code >= Token::InterpolationCode_Variable && code <= Token::InterpolationCode_Unspecified
               ? code
               : Token::InterpolationCode_Variable;
}

// The interpolation code outranks any power difference.
double InterpolationPenalty(Token::InterpolationCodeType token,
                            Dravik_Noisefile_InterpolationCodeType record) {
    if (token == Token::InterpolationCode_Unspecified || int32_t(token) == int32_t(record))
        return 0.0;
    const bool fixed =
        token == Token::InterpolationCode_Fixed || record == Dravik_Noisefile_InterpolationCode_Fixed;
    return (fixed ? 2.0 : 1.0) * Dravik_GetMaxNoisefilePowerLevel();
}

// The first record of the smallest distance.
template <class Distance> const Record *Nearest(const Resolution &r, Distance distance) {
    const Record *best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < r.Records.GetNumElements(); ++i) {
        const double d = distance(*r.Records[i]);
        if (d < 0)
            continue;
        if (!best || d < bestDistance) {
            best = r.Records[i];
            bestDistance = d;
        }
    }
    return best;
}

const Record &ChooseRecord(const Resolution &r, const Token &t) {
    const Token::InterpolationCodeType code = Checked(t.GetInterpolationCode());
    const double level = t.GetPowerLevel();
    if (t.GetOperationPowerCode() != Token::OperationPowerCode_Unknown)
        if (const Record *best = Nearest(r, [&](const Record &rec) {
                if (rec.OperationPowerCode != t.GetOperationPowerCode())
                    return -1.0;
                return InterpolationPenalty(code, rec.InterpolationCode) +
                       (level != Token::PowerLevel_None ? std::fabs(r.PowerOf(rec) - level) : 0.0);
            }))
            return *best;
    if (code == Token::InterpolationCode_Unspecified)
        return *Nearest(r, [&](const Record &rec) { return std::fabs(r.PowerOf(rec) - std::fabs(level)); });
    return r.Database.GetClosestMatchingRecord(r.Type, r.Aircraft, r.Engine, r.Suppressor,
                                               static_cast<Dravik_Noisefile_InterpolationCodeType>(code),
                                               std::fabs(level), r.Units);
}

// Without usable records: the database's first Variable record.
Token::ResolvedValueType Fallback(const Resolution &r, const Token &t) {
    for (auto it = r.Database.GetAllRecords(r.Type); it.IsValid(); it.Increment())
        if (it.Value().InterpolationCode == Dravik_Noisefile_InterpolationCode_Variable) {
            Token::ResolvedValueType v;
            v.Value = std::fabs(t.GetPowerLevel());
            v.OperationPowerCode = it.Value().OperationPowerCode;
            v.InterpolationCode = it.Value().InterpolationCode;
            v.BestMatchingRecord = &it.Value();
            return v;
        }
    // A database without any Variable record leaves nothing to hand back.
    KV_String description = "There are no " + KV_ToLower(Dravik_Noisefile_RecordTypeToName(r.Type)) +
                            " NOISEFILE records that match aircraft = " + r.Aircraft +
                            ", engine = " + r.Engine;
    if (!r.Suppressor.IsEmpty() && r.Type == Dravik_Noisefile_RecordType_Static)
        description += ", noise suppressor = " + r.Suppressor;
    throw KV_Exception("Missing Records in NOISEFILE", description + ".");
}

Token::ResolvedValueType Resolve(const Resolution &r, const Token &t) {
    if (!r.Usable)
        return Fallback(r, t);
    const Record &record = ChooseRecord(r, t);
    Token::ResolvedValueType v;
    const bool ownPower = t.GetPowerLevel() == Token::PowerLevel_None ||
                          record.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed ||
                          Checked(t.GetInterpolationCode()) == Token::InterpolationCode_Fixed ||
                          r.IsHelicopter();
    v.Value = ownPower ? r.PowerOf(record) : t.GetPowerLevel();
    v.OperationPowerCode = record.OperationPowerCode;
    v.InterpolationCode = record.InterpolationCode;
    v.BestMatchingRecord = &record;
    return v;
}

// The texts joined by single blanks, leaving out the empty ones.
KV_String JoinedTexts(std::initializer_list<const KV_String *> texts) {
    KV_String out;
    for (const KV_String *t : texts)
        if (!t->IsEmpty())
            out += (out.IsEmpty() ? KV_String() : KV_String(" ")) + *t;
    return out;
}

// A level given with fixed interpolation and without an operation power code: the run takes the
// power of the fixed setting nearest it.
bool IsFixedLevel(const Token &t) {
    return Checked(t.GetInterpolationCode()) == Token::InterpolationCode_Fixed &&
           t.GetPowerLevel() != Token::PowerLevel_None &&
           t.GetOperationPowerCode() == Token::OperationPowerCode_Unknown;
}

// A level read from a deck's fixed columns or typed keeps its digits: a setting is met within a
// millionth of its power.
bool IsSettingPower(double power, double level) {
    return std::fabs(power - level) <= 1e-6 * std::max(1.0, std::fabs(power));
}

// The fixed setting in the units and its description, "104 %NC Afterburner".
KV_String SettingText(const Resolution &r, const Record &record) {
    const KV_String text = KV_ToString(r.PowerOf(record)) + " " + r.Units;
    return JoinedTexts({&text, &record.OperationPowerDescription});
}

// For such a token whose level none of the aircraft's fixed settings has, those settings in the
// units ("104 %NC Afterburner", joined by ", "; empty without any); nothing where the run takes the
// token as given or the records in the units cannot say.
std::optional<KV_String> FixedSettingsMissing(const Resolution &r, const Token &t) {
    if (!r.Usable || !IsFixedLevel(t))
        return std::nullopt;
    const double level = std::fabs(t.GetPowerLevel());
    KV_String settings;
    for (int32_t i = 0; i < r.Records.GetNumElements(); ++i) {
        const Record &record = *r.Records[i];
        if (record.InterpolationCode != Dravik_Noisefile_InterpolationCode_Fixed)
            continue;
        if (IsSettingPower(r.PowerOf(record), level))
            return std::nullopt;
        settings += (settings.IsEmpty() ? KV_String() : KV_String(", ")) + SettingText(r, record);
    }
    return settings;
}
} // namespace

Token::ResolvedValueType Token::GetResolvedValue(Dravik_NoisefileFlavorType flavor,
                                                 Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                                 KV_String engine, KV_String noiseSuppressor,
                                                 KV_String powerUnits) const {
    return Resolve(Resolution(flavor, type, aircraft, engine, noiseSuppressor, powerUnits), *this);
}

namespace {
// The number a token shows, before any text is made of it: its own power level where the records
// cannot say (no usable records, or a pseudo power of a fixed-wing aircraft), else the records'.
struct ShownNumber {
    bool OwnLevel = false;
    bool Helicopter = false;
    Token::InterpolationCodeType Code = Token::InterpolationCode_Variable;
    Token::ResolvedValueType Resolved;
};

// A pseudo power: no operation power code, a variable or parallel interpolation, on an aircraft
// that is no helicopter. It shows the token's own level whatever the records hold.
bool IsPseudoPower(const Token &t, bool helicopter) {
    const Token::InterpolationCodeType code = Checked(t.GetInterpolationCode());
    return t.GetOperationPowerCode() == Token::OperationPowerCode_Unknown && !helicopter &&
           (code == Token::InterpolationCode_Variable || code == Token::InterpolationCode_Parallel);
}

ShownNumber ShownNumberOf(const Resolution &r, const Token &t) {
    ShownNumber n;
    n.Code = Checked(t.GetInterpolationCode());
    n.Helicopter = r.Usable && r.IsHelicopter();
    // A fixed level that no fixed setting has shows as given: the run refuses it rather than take
    // the setting nearest it, so the row says what the file holds.
    n.OwnLevel = !r.Usable || IsPseudoPower(t, n.Helicopter) || FixedSettingsMissing(r, t).has_value();
    if (!n.OwnLevel)
        n.Resolved = Resolve(r, t);
    return n;
}
} // namespace

Token::PowerSettingToDisplayType Token::GetPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                                 Dravik_Noisefile_RecordTypeType type,
                                                                 KV_String aircraft, KV_String engine,
                                                                 KV_String noiseSuppressor,
                                                                 KV_String powerUnits) const {
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    const ShownNumber n = ShownNumberOf(r, *this);
    PowerSettingToDisplayType d;
    if (n.OwnLevel) {
        d.Value = std::fabs(PowerLevel);
        d.ValueText = KV_ToString(d.Value);
        d.Units = powerUnits;
        if (r.Usable)
            d.Description = Dravik_Noisefile_InterpolationCodeToName(
                static_cast<Dravik_Noisefile_InterpolationCodeType>(n.Code));
        d.InterpolationCode = r.Usable ? static_cast<Dravik_Noisefile_InterpolationCodeType>(n.Code)
                                       : Dravik_Noisefile_InterpolationCode_Variable;
    } else {
        const ResolvedValueType &v = n.Resolved;
        if (!n.Helicopter) {
            d.Value = v.Value;
            d.ValueText = KV_ToString(v.Value);
            d.Units = powerUnits;
        }
        d.Description = v.BestMatchingRecord->OperationPowerDescription;
        d.OperationPowerCode = v.OperationPowerCode;
        d.InterpolationCode = v.InterpolationCode;
    }
    d.TextWithUnits = JoinedTexts({&d.ValueText, &d.Units, &d.Description});
    d.TextWithoutUnits = JoinedTexts({&d.ValueText, &d.Description});
    return d;
}

namespace {
double ValueToDisplay(const Resolution &r, const Token &t) {
    const ShownNumber n = ShownNumberOf(r, t);
    if (n.OwnLevel)
        return std::fabs(t.GetPowerLevel());
    return n.Helicopter ? Token::PowerSettingToDisplayType().Value : n.Resolved.Value;
}
} // namespace

double Token::GetPowerSettingValueToDisplay(Dravik_NoisefileFlavorType flavor,
                                            Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                            KV_String engine, KV_String noiseSuppressor,
                                            KV_String powerUnits) const {
    return ValueToDisplay(Resolution(flavor, type, aircraft, engine, noiseSuppressor, powerUnits), *this);
}

// The arguments are kept and whether the substituted aircraft is a helicopter is found at once;
// the records are looked up only for the first token whose figure needs them.
struct Dravik_NoisefilePowerSettingResolution::Records {
    Dravik_NoisefileFlavorType Flavor;
    Dravik_Noisefile_RecordTypeType Type;
    KV_String Aircraft, Engine, Suppressor, Units;
    bool Helicopter;
    std::optional<Resolution> Found;

    Records(Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type,
            const KV_String &aircraft, const KV_String &engine, const KV_String &suppressor,
            const KV_String &units)
        : Flavor(flavor), Type(type), Aircraft(aircraft), Engine(engine), Suppressor(suppressor),
          Units(units), Helicopter(Dravik_GetNoisefile(flavor).IsAircraftHelicopter(
                            Dravik_Aircraft_ResolveSubstitutions(aircraft))) {}

    const Resolution &Get() {
        if (!Found)
            Found.emplace(Flavor, Type, Aircraft, Engine, Suppressor, Units);
        return *Found;
    }
};

Dravik_NoisefilePowerSettingResolution::Dravik_NoisefilePowerSettingResolution(
    Dravik_NoisefileFlavorType flavor, Dravik_Noisefile_RecordTypeType type, const KV_String &aircraft,
    const KV_String &engine, const KV_String &noiseSuppressor, const KV_String &powerUnits)
    : Found(new Records(flavor, type, aircraft, engine, noiseSuppressor, powerUnits)) {}

Dravik_NoisefilePowerSettingResolution::~Dravik_NoisefilePowerSettingResolution() = default;

double Dravik_NoisefilePowerSettingResolution::GetPowerSettingValueToDisplay(const Token &token) const {
    // A pseudo power shows the token's own level whatever the records hold, so it needs none of
    // them.
    if (IsPseudoPower(token, Found->Helicopter))
        return std::fabs(token.GetPowerLevel());
    return ValueToDisplay(Found->Get(), token);
}

Token::PowerSettingToDisplayType Token::GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                                        KV_String aircraft, KV_String engine,
                                                                        KV_String powerUnits) const {
    return GetPowerSettingToDisplay(flavor, Dravik_Noisefile_RecordType_Flyover, aircraft, engine,
                                    KV_String(), powerUnits);
}

Token::PowerSettingToDisplayType Token::GetStaticPowerSettingToDisplay(Dravik_NoisefileFlavorType flavor,
                                                                       KV_String aircraft, KV_String engine,
                                                                       KV_String noiseSuppressor,
                                                                       KV_String powerUnits) const {
    return GetPowerSettingToDisplay(flavor, Dravik_Noisefile_RecordType_Static, aircraft, engine,
                                    noiseSuppressor, powerUnits);
}

namespace {
// The range the records of the code (or of every code) cover; a record without limits covers its
// power.
Token::PowerRangeType RecordsRange(const Resolution &r, const KV_String &powerUnits,
                                   std::optional<Dravik_Noisefile_InterpolationCodeType> code) {
    Token::PowerRangeType range;
    double low = std::numeric_limits<double>::max(), high = -std::numeric_limits<double>::max();
    for (int32_t i = 0; i < r.Records.GetNumElements(); ++i) {
        const Record &rec = *r.Records[i];
        if (code && rec.InterpolationCode != *code)
            continue;
        const Record::PowerSettingType &p = *rec.FindPowerSetting(powerUnits);
        low = std::min(low, p.LowerLimit == p.UpperLimit ? p.Value : p.LowerLimit);
        high = std::max(high, p.LowerLimit == p.UpperLimit ? p.Value : p.UpperLimit);
    }
    range.Bounded = low <= high;
    range.Lowest = low;
    range.Highest = high;
    return range;
}

// The range the records of the resolved code cover. A fixed power is used as it is.
Token::PowerRangeType RangeOf(const Resolution &r, const Token::ResolvedValueType &v,
                              const KV_String &powerUnits) {
    Token::PowerRangeType range;
    if (v.InterpolationCode != Dravik_Noisefile_InterpolationCode_Fixed)
        range = RecordsRange(r, powerUnits, v.InterpolationCode);
    range.Value = v.Value;
    return range;
}
} // namespace

std::optional<KV_String> Dravik_FixedPowerRefusal(const Token &token, Dravik_NoisefileFlavorType flavor,
                                                  Dravik_Noisefile_RecordTypeType type,
                                                  const KV_String &aircraft, const KV_String &aircraftText,
                                                  const KV_String &engine, const KV_String &noiseSuppressor,
                                                  const KV_String &powerUnits) {
    if (!IsFixedLevel(token))
        return std::nullopt;
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    const std::optional<KV_String> settings = FixedSettingsMissing(r, token);
    if (!settings)
        return std::nullopt;
    const KV_String level = KV_ToString(std::fabs(token.GetPowerLevel())) + " " + powerUnits;
    const KV_String named = JoinedTexts({&aircraftText, &engine});
    if (settings->IsEmpty())
        return KV_Format("the power {$1} FIXED is no fixed setting: the noise data of {$2} has no fixed "
                         "setting; give VARIABLE to run at {$1}",
                         level, named);
    return KV_Format(
        "the power {$1} FIXED is no fixed setting of the noise data of {$2}, whose fixed settings "
        "are {$3}: give one of them, or VARIABLE to run at {$1}",
        level, named, *settings);
}

std::optional<KV_String> Dravik_FixedPowerNamedRefusal(
    double level, const Dravik_Noisefile_Record &named, Dravik_NoisefileFlavorType flavor,
    Dravik_Noisefile_RecordTypeType type, const KV_String &aircraft, const KV_String &aircraftText,
    const KV_String &engine, const KV_String &noiseSuppressor, const KV_String &powerUnits) {
    if (named.InterpolationCode != Dravik_Noisefile_InterpolationCode_Fixed ||
        !named.FindPowerSetting(powerUnits))
        return std::nullopt;
    const Token token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed);
    if (std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
            token, flavor, type, aircraft, aircraftText, engine, noiseSuppressor, powerUnits))
        return refusal;
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    if (!r.Usable || IsSettingPower(r.PowerOf(named), std::fabs(level)))
        return std::nullopt;
    for (int32_t i = 0; i < r.Records.GetNumElements(); ++i) {
        const Record &record = *r.Records[i];
        if (record.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed &&
            IsSettingPower(r.PowerOf(record), std::fabs(level)))
            return KV_Format(
                "the power {$1} {$2} FIXED is the fixed setting {$3}, not the {$4} that its text "
                "names: give that setting's own level, or its text alone",
                KV_ToString(std::fabs(level)), r.Units, SettingText(r, record), SettingText(r, named));
    }
    return std::nullopt;
}

KV_String Dravik_FixedPowerRefusalSentence(const KV_String &refusal) {
    return KV_ToUpper(refusal.Left(1)) + refusal.Remainder(1) + ".";
}

Dravik_NoisefilePowerSetting Token::GetPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                         Dravik_Noisefile_RecordTypeType type,
                                                         KV_String aircraft, KV_String engine,
                                                         KV_String noiseSuppressor,
                                                         KV_String powerUnits) const {
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    const ResolvedValueType v = Resolve(r, *this);
    Dravik_NoisefilePowerSetting use{v.Value, v.InterpolationCode};
    const PowerRangeType range = RangeOf(r, v, powerUnits);
    if (range.Bounded)
        use.Value = std::min(std::max(use.Value, range.Lowest), range.Highest);
    return use;
}

Token::PowerRangeType Token::GetPowerRange(Dravik_NoisefileFlavorType flavor,
                                           Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                           KV_String engine, KV_String noiseSuppressor,
                                           KV_String powerUnits) const {
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    return RangeOf(r, Resolve(r, *this), powerUnits);
}

Token::PowerRangeType Dravik_GetNoisefileRecordsPowerRange(Dravik_NoisefileFlavorType flavor,
                                                           Dravik_Noisefile_RecordTypeType type,
                                                           const KV_String &aircraft, const KV_String &engine,
                                                           const KV_String &noiseSuppressor,
                                                           const KV_String &powerUnits) {
    const Resolution r(flavor, type, aircraft, engine, noiseSuppressor, powerUnits);
    return RecordsRange(r, powerUnits, std::nullopt);
}

Dravik_NoisefilePowerSetting Token::GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                                KV_String aircraft, KV_String engine,
                                                                KV_String powerUnits) const {
    return GetPowerSettingToUse(flavor, Dravik_Noisefile_RecordType_Flyover, aircraft, engine, KV_String(),
                                powerUnits);
}

Dravik_NoisefilePowerSetting Token::GetStaticPowerSettingToUse(Dravik_NoisefileFlavorType flavor,
                                                               KV_String aircraft, KV_String engine,
                                                               KV_String noiseSuppressor,
                                                               KV_String powerUnits) const {
    return GetPowerSettingToUse(flavor, Dravik_Noisefile_RecordType_Static, aircraft, engine, noiseSuppressor,
                                powerUnits);
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_NoisefilePowerSettingToken &token) {
    return h << token.GetPowerLevel() << token.GetOperationPowerCode()
             << static_cast<int32_t>(token.GetInterpolationCode());
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_NoisefilePowerSetting &setting) {
    return h << setting.Value << static_cast<int32_t>(setting.InterpolationCode);
}

namespace {
// The keys of a token's folder, made once: every point of a profile holds a token.
struct TokenKeys {
    KV_String Power{"Power"}, PowerLevel{"PowerLevel"}, OPC{"OPC"}, Interpolation{"Interpolation"},
        InterpolationCode{"InterpolationCode"};
};

const TokenKeys &Keys() {
    static const TokenKeys keys;
    return keys;
}
} // namespace

void Dravik_SetNoisefilePowerSettingToken(KV_RegistryFolder *folder, const KV_String &name,
                                          const Dravik_NoisefilePowerSettingToken &token,
                                          Dravik_PowerFolderForm form) {
    KV_RegistryFolder *sub = folder->GetFolder(name);
    const bool level = token.GetPowerLevel() != Token::PowerLevel_None;
    const bool code = token.GetOperationPowerCode() != Token::OperationPowerCode_Unknown;
    const bool interpolation = token.GetInterpolationCode() != Token::InterpolationCode_Unspecified ||
                               form == Dravik_PowerFolderForm::InterpolationStored;
    // A folder of its interpolation alone is how the noise data's own power is written, so only a
    // folder that would hold nothing lacked a level the run then fills from the noise data: the
    // save beside the file's keys writes it, for the reader to name.
    if (level || (!code && !interpolation && Dravik_KeysOnlySave::IsUnderWay()))
        KV_SetDouble(sub, Keys().Power, token.GetPowerLevel());
    if (code)
        KV_SetInt32(sub, Keys().OPC, token.GetOperationPowerCode());
    if (interpolation)
        KV_SetInt32(sub, Keys().Interpolation, token.GetInterpolationCode());
}

void Dravik_SetNoisefilePowerSettingToken(KV_RegistryFolder *folder, const KV_String &name,
                                          const Dravik_NoisefilePowerSettingToken &token) {
    Dravik_SetNoisefilePowerSettingToken(folder, name, token, Dravik_PowerFolderForm::InterpolationOptional);
}

bool Dravik_IsPowerFolderPath(const KV_String &path, const KV_String &folderPath) {
    if (path == folderPath)
        return true;
    const TokenKeys &k = Keys();
    for (const KV_String *key : {&k.Power, &k.OPC, &k.Interpolation})
        if (path == folderPath + "/" + *key)
            return true;
    return false;
}

KV_String Dravik_PowerTheRunUsesText(const Dravik_NoisefilePowerSetting &setting, const KV_String &units,
                                     const KV_String &path) {
    if (path.EndsWith("/" + Keys().Interpolation))
        return KV_Format("{$1}, the interpolation the run uses",
                         Dravik_Noisefile_InterpolationCodeToName(setting.InterpolationCode));
    return KV_Format("{$1} {$2}, the power the run uses", KV_ToString(setting.Value), units);
}

Dravik_NoisefilePowerSettingToken
Dravik_GetNoisefilePowerSettingToken(const KV_RegistryFolder *folder, const KV_String &name,
                                     const Dravik_NoisefilePowerSettingToken &def) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(name);
    return sub ? Dravik_ReadNoisefilePowerSettingToken(*sub, name) : def;
}

Dravik_NoisefilePowerSettingToken Dravik_ReadNoisefilePowerSettingToken(const KV_RegistryFolder &sub,
                                                                        const KV_String &name) {
    // A damaged value is named below the token's own key ("Power/Interpolation").
    try {
        return Dravik_ReadNoisefilePowerSettingToken(sub);
    } catch (const Dravik_DamagedFieldException &e) {
        Dravik_ThrowDamagedField(name + "/" + e.Key, e.Value, e.Expected);
    }
}

Dravik_NoisefilePowerSettingToken Dravik_ReadNoisefilePowerSettingToken(const KV_RegistryFolder &sub) {
    // A token stores only what differs from its defaults, so each value is read from the item its
    // key has in the folder's one walk.
    using Pair = KV_RegistryFolder::KeyItemPair;
    const TokenKeys &k = Keys();
    const Pair *power = nullptr, *powerLevel = nullptr, *opcStored = nullptr, *interpolation = nullptr,
               *interpolationCode = nullptr;
    Dravik_ForEachKeyItemPair(sub, [&](const Pair &pair) {
        if (pair.Key == k.Power || pair.Key == k.PowerLevel || pair.Key == k.OPC ||
            pair.Key == k.Interpolation || pair.Key == k.InterpolationCode)
            Dravik_NoteWalkedItemKnown(pair);
        if (pair.Key == k.Power)
            power = &pair;
        else if (pair.Key == k.PowerLevel)
            powerLevel = &pair;
        else if (pair.Key == k.OPC)
            opcStored = &pair;
        else if (pair.Key == k.Interpolation)
            interpolation = &pair;
        else if (pair.Key == k.InterpolationCode)
            interpolationCode = &pair;
    });
    double level =
        power ? Dravik_GetWalkedDouble(sub, *power, Token::PowerLevel_None) : Token::PowerLevel_None;
    const KV_String *levelKey = power ? &k.Power : nullptr;
    if (level == Token::PowerLevel_None && powerLevel) {
        level = Dravik_GetWalkedDouble(sub, *powerLevel, Token::PowerLevel_None);
        levelKey = &k.PowerLevel;
    }
    const int32_t opc = opcStored ? Dravik_GetWalkedInt32(sub, *opcStored, Token::OperationPowerCode_Unknown)
                                  : Token::OperationPowerCode_Unknown;
    // A level the page would refuse is read as stored and named by the case check
    // (Dravik_FindPowerOutsideLimits), as is the database's own range. A stored -1 stands for no
    // level beside an operation power code, as earlier versions wrote it; alone it chooses nothing,
    // and was taken as the lowest power of the data: a damaged field.
    if (levelKey && level == Token::PowerLevel_None && opc == Token::OperationPowerCode_Unknown)
        Dravik_CheckBoundedDouble(*levelKey, level, Dravik_GetMinNoisefilePowerLevel(),
                                  Dravik_GetMaxNoisefilePowerLevel());
    int32_t code = interpolation
                       ? Dravik_GetWalkedInt32(sub, *interpolation, Token::InterpolationCode_Unspecified)
                       : Token::InterpolationCode_Unspecified;
    // A code outside the list would be taken as variable interpolation without a word.
    if (code < Token::InterpolationCode_Variable || code > Token::InterpolationCode_Unspecified)
        Dravik_ThrowDamagedField(k.Interpolation, KV_ToString(code),
                                 KV_Format("its choices are {$1} to {$2}",
                                           int32_t(Token::InterpolationCode_Variable),
                                           int32_t(Token::InterpolationCode_Unspecified)));
    if (code == Token::InterpolationCode_Unspecified) {
        const KV_String text =
            interpolationCode ? Dravik_GetWalkedString(sub, *interpolationCode, KV_String()) : KV_String();
        bool known = text.IsEmpty();
        for (auto c : {Dravik_Noisefile_InterpolationCode_Variable,
                       Dravik_Noisefile_InterpolationCode_Parallel, Dravik_Noisefile_InterpolationCode_Fixed})
            if (!known && text.CompareTo(Dravik_Noisefile_InterpolationCodeToName(c),
                                         KV_String::CaseCompare_Ignore) == 0) {
                code = c;
                known = true;
            }
        if (!known)
            throw KV_Exception("Unknown Power Interpolation Code",
                               "The power interpolation code \"" + text + "\" is not recognized");
    }
    return Token(level, opc, Checked(static_cast<Token::InterpolationCodeType>(code)));
}

void Dravik_FindPowerOutsideLimits(const KV_String &key, const Dravik_NoisefilePowerSettingToken &token,
                                   const Dravik_PageLimitsFinder &finder, const KV_String &label) {
    // No level (an operation power code alone) holds nothing to limit.
    if (token.GetPowerLevel() != Dravik_NoisefilePowerSettingToken::PowerLevel_None)
        finder.Below(key).Number(Keys().Power, token.GetPowerLevel(), Dravik_GetMinNoisefilePowerLevel(),
                                 Dravik_GetMaxNoisefilePowerLevel(), Dravik_ShownUnit(), label);
}
