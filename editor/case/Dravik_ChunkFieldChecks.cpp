/*
 * Turns stored registry items into chunk values and refuses those that cannot stand, and
 * separately reports numbers beyond their page's limits. The reading functions throw on the first
 * bad value, most of them through Dravik_ThrowDamagedField, so a caller gets either a usable value
 * or an exception. Dravik_PageLimitsFinder never throws for a bad number itself: it hands each one
 * to a callback and the walk goes on. Finders nest by pointing at the one outside them, and a
 * value's full key is built by following those pointers outwards. The text helpers at the end give
 * the refusals their shared wording.
 */
#include "Dravik_ChunkFieldChecks.h"

#include "Dravik_KeysOnlySave.h"
#include "Dravik_Model.h"

#include "KVGIS_CoordinateSystemInputToken.h"

#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_RegistryReadBack.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>

namespace {
// An empty value selects the "missing" wording. A caller refusing a stored text that may itself be
// empty must therefore wrap it, as Dravik_GetStoredUID does with quotation marks, or the message
// would call a present field missing.
KV_String DamagedFieldText(const KV_String &key, const KV_String &value, const KV_String &expected) {
    if (value.IsEmpty())
        return KV_Format("The field \"{$1}\" is missing, and the object cannot do without it: {$2}.", key,
                         expected);
    return KV_Format("The field \"{$1}\" holds the value {$2}, which it cannot take: {$3}.", key, value,
                     expected);
}
} // namespace

// The base class gets the finished sentence, while the three parts stay apart so that
// Dravik_PlaceNamingGetter can build a new exception with a longer key and the same value and
// expectation.
Dravik_DamagedFieldException::Dravik_DamagedFieldException(const KV_String &key, const KV_String &value,
                                                           const KV_String &expected)
    : KV_Exception("Damaged Dravik case", DamagedFieldText(key, value, expected)), Key(key), Value(value),
      Expected(expected) {}

void Dravik_ThrowDamagedField(const KV_String &key, const KV_String &value, const KV_String &expected) {
    throw Dravik_DamagedFieldException(key, value, expected);
}

std::optional<Dravik_DamagedFieldException>
Dravik_FindMisreadField(const KV_String &key, const KV_RegistryItem &stored, const KV_RegistryItem &written) {
    const std::optional<KV_MisreadRegistryValue> misread = KV_FindMisreadRegistryValue(stored, written);
    if (!misread)
        return std::nullopt;
    // Tested before ReadAs is used: for a value of another kind the reader falls back on its
    // default, and quoting that would mislead.
    if (misread->OtherKind)
        return Dravik_DamagedFieldException(key, KV_RegistryValueText(stored),
                                            "the field holds a value of another kind");
    return Dravik_DamagedFieldException(key, misread->Stored, "it would be read as " + misread->ReadAs);
}

std::optional<Dravik_DamagedFieldException> Dravik_FindFieldOfAnotherKind(const KV_String &key,
                                                                          const KV_RegistryItem &stored,
                                                                          const KV_RegistryItem &written) {
    if (!KV_IsStoredOfAnotherKind(stored, written))
        return std::nullopt;
    // Two plain values are told apart by quoting the stored one. When either side is not a plain
    // value, the message names both kinds instead.
    if (KV_IsRegistryValue(stored) && KV_IsRegistryValue(written))
        return Dravik_DamagedFieldException(key, KV_RegistryValueText(stored),
                                            "the field holds a value of another kind");
    return Dravik_DamagedFieldException(
        key, KV_Format("a {$1}", KV_RegistryItemKindWord(stored.GetKind())),
        KV_Format("Dravik reads a {$1} there", KV_RegistryItemKindWord(written.GetKind())));
}

void Dravik_CheckStoredKind(const KV_String &key, const KV_RegistryItem *stored,
                            const KV_RegistryItem &written) {
    // A missing item passes, and so does a stored item that is not a plain value; neither is
    // refused here.
    if (!stored || !KV_IsRegistryValue(*stored))
        return;
    if (std::optional<Dravik_DamagedFieldException> other =
            Dravik_FindFieldOfAnotherKind(key, *stored, written))
        throw *other;
}

KV_FileName Dravik_GetFileName(const KV_RegistryFolder *folder, const KV_String &key,
                               const KV_FileName &defaultName) {
    const KV_FileName name = KV_GetFileName(folder, key, defaultName);
    // The name is checked by a round trip: it is written to a scratch folder under the same key
    // and that item is compared with the stored one. With nothing stored, the default is returned
    // without this comparison.
    if (const KV_RegistryItem *stored = folder->FindItem(key)) {
        KV_RegistryFolder written;
        KV_SetFileName(&written, key, name);
        if (const KV_RegistryItem *mine = written.FindItem(key))
            if (std::optional<Dravik_DamagedFieldException> misread =
                    Dravik_FindMisreadField(key, *stored, *mine))
                throw *misread;
    }
    return name;
}

// Both ends are allowed: with choices 0 to 2, a 2 is returned and a 3 is refused.
int32_t Dravik_CheckChoiceNumber(const KV_String &key, int32_t value, int32_t lowest, int32_t highest) {
    if (value < lowest || value > highest)
        Dravik_ThrowDamagedField(key, KV_ToString(value), Dravik_ChoicesText(lowest, highest));
    return value;
}

int32_t Dravik_GetChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                               int32_t lowest, int32_t highest) {
    // The default goes through the same check, so it must lie within lowest to highest, or a
    // missing key would be refused as a damaged field.
    return Dravik_CheckChoiceNumber(key, KV_GetInt32(folder, key, defaultValue), lowest, highest);
}

int32_t Dravik_GetInnerChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key,
                                    int32_t defaultValue, int32_t lowest, int32_t highest) {
    const int32_t value = KV_GetInt32(folder, key, defaultValue);
    if (value < lowest || value > highest) {
        // Noted before the throw, which leaves the function. The exception is a plain
        // KV_Exception, so the handler in Dravik_PlaceNamingGetter does not catch it and its key
        // is not extended there.
        KV_NoteUnreadableRegistryValue(folder, key);
        throw KV_Exception("Damaged Dravik case",
                           "The field \"" + key + "\" holds the value " + KV_ToString(value) +
                               ", which it cannot take: " + Dravik_ChoicesText(lowest, highest) + ".");
    }
    return value;
}

KV_String Dravik_ChoicesText(int32_t lowest, int32_t highest) {
    return KV_Format("its choices are {$1} to {$2}", lowest, highest);
}

double Dravik_GetFiniteDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue) {
    const double value = KV_GetDouble(folder, key, defaultValue);
    if (!std::isfinite(value))
        Dravik_ThrowDamagedField(key, KV_ToString(value, KV_String()), "the value must be a finite number");
    return value;
}

KV_Point<double> Dravik_GetStoredPoint(const KV_RegistryFolder *folder, const KV_String &key,
                                       const KV_Point<double> &defaultPoint) {
    return Dravik_GetPoint(folder, key, defaultPoint);
}

KV_Point<double> Dravik_GetStoredLocation(const KV_RegistryFolder *folder, const KV_String &key,
                                          const KV_Point<double> &defaultLocation) {
    const KV_Point<double> location = Dravik_GetStoredPoint(folder, key, defaultLocation);
    const struct {
        const char *Coordinate;
        double Value;
        double Limit;
        KV_String (*Expected)(); // the limits' text, made for a refusal only
    } checks[] = {
        {"X", location.x, Dravik_MaxLongitude, Dravik_LongitudeLimitsText},
        {"Y", location.y, Dravik_MaxLatitude, Dravik_LatitudeLimitsText},
    };
    // The comparison is negated so that NaN, which fails every comparison, is refused too. Exactly
    // 180 or -180 passes as a longitude. X is tested first, so when both coordinates are bad only
    // X is named.
    for (const auto &check : checks)
        if (!(std::fabs(check.Value) <= check.Limit))
            Dravik_ThrowDamagedField(key + "/" + check.Coordinate, Dravik_NumberText(check.Value),
                                     check.Expected());
    return location;
}

KV_UID Dravik_GetStoredUID(const KV_RegistryFolder *folder, const KV_String &key, const KV_UID &defaultId) {
    // The cast gives null both for a missing key and for an item that is not a text; those go to
    // KV_GetUID with the default. Only a text is parsed here, where a failure can be seen and
    // refused.
    const auto *text = dynamic_cast<const KV_RegString *>(folder->FindItem(key));
    if (!text)
        return KV_GetUID(folder, key, defaultId);
    try {
        return KV_UID::ParseTextRepresentation(text->Value, nullptr);
    } catch (const KV_Exception &) {
        Dravik_ThrowDamagedField(key, "\"" + text->Value + "\"", "an identifier is a UID");
    }
}

void Dravik_SetStoredUID(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id) {
    // Both branches write under the same key, so the set of keys does not depend on the kind of
    // save.
    if (Dravik_KeysOnlySave::IsUnderWay())
        KV_SetString(folder, key, KV_String());
    else
        KV_SetUID(folder, key, id);
}

double Dravik_CheckBoundedDouble(const KV_String &key, double value, double lowest, double highest) {
    // Written as a negated "inside" test so that NaN is refused; the limits themselves are
    // accepted.
    if (!(value >= lowest && value <= highest))
        Dravik_ThrowDamagedField(key, Dravik_NumberText(value), Dravik_LimitsText(lowest, highest));
    return value;
}

void Dravik_PageLimitsFinder::Point(const KV_String &key, const KV_Point<double> &point, double lowest,
                                    double highest, const Dravik_ShownUnit &unit,
                                    const KV_String &label) const {
    static const KV_String x("X"), y("Y");
    // Kept in a named variable because it points back to this finder and both calls below use it:
    // for the key "Center" they name "Center/X" and "Center/Y".
    const Dravik_PageLimitsFinder coordinates = Below(key);
    coordinates.Number(x, point.x, lowest, highest, unit, label);
    coordinates.Number(y, point.y, lowest, highest, unit, label);
}

void Dravik_PageLimitsFinder::CoordinateSystem(const KV_String &key,
                                               const KVGIS_CoordinateSystemInputToken &token,
                                               bool allOptions) const {
    const auto level = allOptions ? KVGIS_CoordinateSystemInputToken_SaveAllOptions
                                  : KVGIS_CoordinateSystemInputToken_SaveCurrentOptions;
    KVGIS_ForEachBoundedTokenNumber(token, level, [&](const KVGIS_CoordinateSystemTokenNumber &n) {
        // The keys are put together for a value beyond its limits only. Each finder names its
        // folder through the one outside it, which must outlive it.
        if (!ReportsEvery && n.Value >= n.Lowest && n.Value <= n.Highest)
            return;
        const Dravik_PageLimitsFinder system = Below(key);
        const Dravik_PageLimitsFinder options = system.Below(n.Options);
        // An angle is named in degrees, as the system's input shows it.
        const Dravik_ShownUnit unit = n.Units ? Dravik_ShownUnit::Fixed(n.Units) : Dravik_ShownUnit();
        // Without a part, the field is the number itself and its key ends there. With one, the
        // field is a folder and the key goes one step deeper: key, options, field, part.
        if (!n.Part) {
            options.Number(n.Field, n.Value, n.Lowest, n.Highest, unit);
            return;
        }
        const Dravik_PageLimitsFinder field = options.Below(n.Field);
        field.Number(n.Part, n.Value, n.Lowest, n.Highest, unit);
    });
}

void Dravik_PageLimitsFinder::Altitude(const KV_String &key, const Dravik_Altitude &altitude,
                                       std::optional<double> lowestAboveGround,
                                       const KV_String &label) const {
    const bool aboveGround = altitude.GetReference() == Dravik_AltitudeReference_AGL;
    // The models read every height above sea level, down to their own lowest: the ground's floor
    // holds a height above ground only, as a site may lie below sea level.
    const double lowestAboveSeaLevel = Dravik_GetMinHeightOrAltitude();
    const double highest = Dravik_GetMaxHeightOrAltitude();
    // The floor above ground can only raise the lowest value, never take it below the models' own.
    // It is ignored for heights above sea level.
    const double lowest = aboveGround && lowestAboveGround ? std::max(*lowestAboveGround, lowestAboveSeaLevel)
                                                           : lowestAboveSeaLevel;
    const double value = altitude.GetMagnitude();
    // Returning after this report keeps a height from being reported twice. NaN ends here as well,
    // and so does every value when the finder reports all of them.
    if (ReportsEvery || !(value >= lowest && value <= highest)) {
        Report({KeyOf(key), value, lowest, highest, std::nullopt, Dravik_ShownUnit::Height(), label});
        return;
    }
    if (!SiteElevation || !aboveGround)
        return;
    // For example, 500 above ground at a site elevation of 1200 is tested as 1700. The report
    // still carries 500 as the value, with the sum beside it and the limits that apply above sea
    // level.
    const double aboveSeaLevel = value + *SiteElevation;
    if (!(aboveSeaLevel >= lowestAboveSeaLevel && aboveSeaLevel <= highest))
        Report({KeyOf(key), value, lowestAboveSeaLevel, highest, aboveSeaLevel, Dravik_ShownUnit::Height(),
                label});
}

// Each finder puts its own step in front and passes the result outwards, until the outermost
// returns it unchanged. For "Distance" in the element at index 2 of "Segments", Place is 3 and the
// key becomes "Segments/3/Distance".
KV_String Dravik_PageLimitsFinder::KeyOf(const KV_String &key) const {
    if (!Outer)
        return key;
    // A list of bare values names the element itself ("ContourLevels/3").
    if (Place > 0 && key.IsEmpty())
        return Outer->KeyOf(Step + "/" + KV_ToString(Place));
    // Place already counts from one and Dravik_ElementKey adds one to its index, hence the
    // subtraction.
    return Outer->KeyOf(Place > 0 ? Dravik_ElementKey(Step, Place - 1, key) : Step + "/" + key);
}

KV_String Dravik_ElementKey(const KV_String &listKey, int32_t index, const KV_String &field) {
    return listKey + "/" + KV_ToString(index + 1) + "/" + field;
}

KV_String Dravik_NumberText(double value) {
    return KV_FieldNumberText(value);
}

KV_String Dravik_LimitsText(double lowest, double highest) {
    return "the value must be between " + Dravik_NumberText(lowest) + " and " + Dravik_NumberText(highest);
}

KV_String Dravik_AngleLimitsText(double lowest, double highest) {
    // The sign follows the highest limit only, as it is appended to the finished range.
    return Dravik_LimitsText(lowest, highest) + Dravik_DegreeSign;
}

namespace {
// One limit gives both ends, so 90 reads as -90 to 90. The text starts from a KV_String because
// two plain character pointers cannot be added.
KV_String CoordinateLimitsText(const char *coordinate, double limit) {
    return KV_String("a ") + coordinate + " must be between " + Dravik_NumberText(-limit) + " and " +
           Dravik_NumberText(limit) + Dravik_DegreeSign;
}
} // namespace

// Takes no arguments, as does the latitude's, so that both fit the function pointer in the table
// of Dravik_GetStoredLocation.
KV_String Dravik_LongitudeLimitsText() {
    return CoordinateLimitsText("longitude", Dravik_MaxLongitude);
}

KV_String Dravik_LatitudeLimitsText() {
    return CoordinateLimitsText("latitude", Dravik_MaxLatitude);
}
