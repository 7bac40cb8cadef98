#pragma once
// The checks a chunk makes on the values it reads from a case file. A value that cannot be read as
// stored (a choice beyond the field's choices, a number that is not finite, a text that does not
// read) marks the file as damaged: the reading stops with a KV_Exception naming the field and the
// value, to which the case reader adds the chunk and the file. A number that reads but lies beyond
// the limits its page enforces is kept as stored, so the user can open the case and correct it; the
// case check names it as an error (Dravik_CheckFieldsWithinPageLimits), so no run starts with it.

#include "Dravik_Altitude.h"

#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_ToString.h"
#include "KV_UID.h"
#include "ModelCommon_Lengths.h"
#include "ModelCommon_Limits.h"

#include <cstdint>
#include <functional>
#include <optional>

class KVGIS_CoordinateSystemInputToken;

// The exception of a damaged field keeps what it names, so that the reader of a list of values
// can name the field by its place in the list ("Points/3/X").
class Dravik_DamagedFieldException : public KV_Exception {
public:
    Dravik_DamagedFieldException(const KV_String &key, const KV_String &value, const KV_String &expected);
    KV_String Key;
    // Empty for a key that is missing.
    KV_String Value;
    KV_String Expected;
};

// A number as a damaged-field message or a check shows it: exact to 15 digits, so that a limit of
// 9999999 is not shown rounded as 1E7.
KV_String Dravik_NumberText(double value);
// "the value must be between <lowest> and <highest>", the numbers exact.
KV_String Dravik_LimitsText(double lowest, double highest);

// The sign of an angle in degrees, written straight after its number as the pages show it.
inline constexpr char Dravik_DegreeSign[] = "\xB0";

// The same for an angle in degrees: "the value must be between -360 and 360\xB0", the unit after
// the highest as the pages and the case check name a range.
KV_String Dravik_AngleLimitsText(double lowest, double highest);

// An imported value the case would be refused with on its next open: outside lowest to highest
// (or not a number) raise is called with "The <field> <value> is out of range: the value must be
// between <lowest> and <highest>.", to which the importer's parser adds the file and the line.
template <class Raise>
double Dravik_CheckImportedValue(const KV_String &field, double value, double lowest, double highest,
                                 Raise raise) {
    if (!(value >= lowest && value <= highest))
        raise("The " + field + " " + Dravik_NumberText(value) +
              " is out of range: " + Dravik_LimitsText(lowest, highest) + ".");
    return value;
}

// The same for an angle in degrees (a longitude, a latitude, a declination): the value and the
// limits are named with the degree sign, as the site's page shows them ("between -90 and 90\xB0").
template <class Raise>
double Dravik_CheckImportedAngle(const KV_String &field, double value, double lowest, double highest,
                                 Raise raise) {
    if (!(value >= lowest && value <= highest))
        raise("The " + field + " " + Dravik_NumberText(value) + Dravik_DegreeSign +
              " is out of range: " + Dravik_AngleLimitsText(lowest, highest) + ".");
    return value;
}

// The unit a number is shown in on its page: a quantity of the case's units settings
// ("ShortDistance", shown converted into the unit the case chooses for it), else the fixed unit
// Units the page names beside it ("dB"); neither for a count. A field's declaration carries both
// (KV_FieldInfo's Quantity, and Units, which for a quantity is the stored unit). A quantity's number
// is shown with the significant digits of its page's input: SignificantDigits where the input has
// digits of its own, else the quantity's (Dravik_GetQuantitySignificantDigits); a number in a fixed
// unit or a count is named exactly.
struct Dravik_ShownUnit {
    KV_String Quantity;
    KV_String Units;
    int32_t SignificantDigits = 0;
    static Dravik_ShownUnit Of(const KV_FieldInfo &info) { return {info.Quantity, info.Units}; }
    static Dravik_ShownUnit Of(const char *quantity) { return {quantity, KV_String()}; }
    static Dravik_ShownUnit Fixed(const char *units) { return {KV_String(), units}; }
    // A length, as the length inputs show it (a ground elevation).
    static Dravik_ShownUnit Length() { return Of("ShortDistance"); }
    // A height, as the altitude inputs show it.
    static Dravik_ShownUnit Height() {
        return {"ShortDistance", KV_String(), Dravik_AltitudeSignificantDigits};
    }
};

// A number of a chunk whose value lies outside the limits its page enforces; the key names a value
// of a list by its place ("Segments/3/Distance").
struct Dravik_FieldOutsideLimits {
    KV_String Key;
    double Value = 0.0;
    double Lowest = 0.0;
    double Highest = 0.0;
    // For a height above ground within its page's limits that the models cannot read once it is
    // made a height above sea level: that height (the value plus the site's elevation).
    std::optional<double> AboveSeaLevel;
    // The unit its page shows the value and the limits in.
    Dravik_ShownUnit Unit;
    // The label the declaration of the value carries on its page, where the walk that found it
    // knows one: that of a field of a list's element ("Distance"). Empty for a field of the chunk's
    // own list, whose declaration Dravik_FindFieldInfo finds by its key.
    KV_String Label;
};

// What a walk of a chunk's stored values hands each value its page holds to limits: those outside
// them are reported. The values of a list are read as stored, so that the user can correct them on
// the page; the case check names those the finder reports. A finder for an element of a list or a
// folder of the chunk names its values below them ("Segments/3/Distance", "Power/Power"); the key
// is put together only for a value reported, so a walk of a case whose values all lie within their
// limits formats nothing.
class Dravik_PageLimitsFinder {
public:
    using Found = std::function<void(const Dravik_FieldOutsideLimits &)>;
    // With the elevation of the case's site, a height above ground is held to the models' heights
    // as they read it, above sea level, too.
    explicit Dravik_PageLimitsFinder(const Found &found, std::optional<double> siteElevation = std::nullopt)
        : Report(found), SiteElevation(siteElevation) {}
    // A finder that reports every value handed to it, within its limits or not: the list of what
    // the walks hold to limits, which the tests compare with what the case file and the pages hold.
    static Dravik_PageLimitsFinder EveryValue(const Found &found) {
        Dravik_PageLimitsFinder finder(found);
        finder.ReportsEvery = true;
        return finder;
    }
    // The values of the list's element at index (counted from zero).
    Dravik_PageLimitsFinder Element(const KV_String &listKey, int32_t index) const {
        return Dravik_PageLimitsFinder(*this, listKey, index + 1);
    }
    // The values of the folder under key.
    Dravik_PageLimitsFinder Below(const KV_String &key) const {
        return Dravik_PageLimitsFinder(*this, key, 0);
    }
    // A label is the one the value's declaration carries on its page (Dravik_FieldOutsideLimits).
    void Number(const KV_String &key, double value, double lowest, double highest,
                const Dravik_ShownUnit &unit = Dravik_ShownUnit(),
                const KV_String &label = KV_String()) const {
        if (ReportsEvery || !(value >= lowest && value <= highest))
            Report({KeyOf(key), value, lowest, highest, std::nullopt, unit, label});
    }
    // Each coordinate held to the same limits ("Center/X").
    void Point(const KV_String &key, const KV_Point<double> &point, double lowest, double highest,
               const Dravik_ShownUnit &unit = Dravik_ShownUnit(), const KV_String &label = KV_String()) const;
    // Each number of a coordinate system's options that its input holds to limits, below key: of
    // every system's options, or of the token's own system only, as the token is stored.
    void CoordinateSystem(const KV_String &key, const KVGIS_CoordinateSystemInputToken &token,
                          bool allOptions) const;
    // Every altitude input holds the model's heights (Dravik_GetMinHeightOrAltitude to
    // Dravik_GetMaxHeightOrAltitude); one whose field declares a lowest height above ground (a
    // flight profile's point, which cannot fly below ground) holds a height above ground to that.
    void Altitude(const KV_String &key, const Dravik_Altitude &altitude,
                  std::optional<double> lowestAboveGround = std::nullopt,
                  const KV_String &label = KV_String()) const;
    // The key the value under key is named by, from the chunk's folder; an empty key names the
    // element of a list of bare values itself.
    KV_String KeyOf(const KV_String &key) const;

private:
    Dravik_PageLimitsFinder(const Dravik_PageLimitsFinder &outer, const KV_String &step, int32_t place)
        : Report(outer.Report), SiteElevation(outer.SiteElevation), ReportsEvery(outer.ReportsEvery),
          Outer(&outer), Step(step), Place(place) {}
    const Found &Report;
    std::optional<double> SiteElevation;
    bool ReportsEvery = false;
    const Dravik_PageLimitsFinder *Outer = nullptr;
    KV_String Step;
    // The element's place counted from one, or 0 for a folder.
    int32_t Place = 0;
};

// The key of a value of a list's element, by the element's place counted from one
// ("Segments/3/Distance").
KV_String Dravik_ElementKey(const KV_String &listKey, int32_t index, const KV_String &field);

// The field held to the limits its page's input enforces, lowest and highest read from the same
// definition as the page's: a stored value outside them is read as stored, and the case check
// names it with the limits.
template <class R> KV_Field<R> &Dravik_HoldToPageLimits(KV_Field<R> &field, double lowest, double highest) {
    return field.Limits(lowest, highest);
}

// "its choices are <lowest> to <highest>": what a damaged choice must be.
KV_String Dravik_ChoicesText(int32_t lowest, int32_t highest);

// The field a choice of lowest to highest (its page's list): a stored number beyond them is a
// damaged field, as a choice of the chunk's own kind is.
template <class R> KV_Field<R> &Dravik_HoldToChoices(KV_Field<R> &field, int32_t lowest, int32_t highest) {
    return field.Limits(lowest, highest).RefuseOutOfRange(Dravik_ChoicesText(lowest, highest));
}

// The refusal of a value that reading would change: written back from what was read (`written`),
// it differs from the item stored under key (a text tidied, a number clamped), so the case would
// hold another value than its file without a word. The value stored and the one it would be read as
// are named; nothing when the two are the same.
std::optional<Dravik_DamagedFieldException>
Dravik_FindMisreadField(const KV_String &key, const KV_RegistryItem &stored, const KV_RegistryItem &written);
// The refusal of the item stored under key when it is of another kind than the one its field
// writes (a text where a number belongs, a value where a folder does), which the field's reader
// cannot read and would take its default for without a word; nothing when the kinds agree. For the
// objects whose values are not all set beside the stored ones.
std::optional<Dravik_DamagedFieldException> Dravik_FindFieldOfAnotherKind(const KV_String &key,
                                                                          const KV_RegistryItem &stored,
                                                                          const KV_RegistryItem &written);
// Raises that refusal for the item stored under key when it is a value of another kind than
// `written`, an item of the kind the field's reader reads: the refusal quotes what the file holds
// (the int 95, the float 300, the text "abc"), never the default a reader took in its place.
void Dravik_CheckStoredKind(const KV_String &key, const KV_RegistryItem *stored,
                            const KV_RegistryItem &written);

// The file name stored under key, read as it is written: a name that reading would change (a quote,
// which a file name cannot hold, dropped: Kes"trel.elv read as Kestrel.elv, another file) is a
// damaged field naming the name stored and the one it would be read as.
KV_FileName Dravik_GetFileName(const KV_RegistryFolder *folder, const KV_String &key,
                               const KV_FileName &defaultName);

// A value the field cannot take; an empty value text is a part of a value that is missing, which
// the value cannot do without (expected then says why).
[[noreturn]] void Dravik_ThrowDamagedField(const KV_String &key, const KV_String &value,
                                           const KV_String &expected);

// The choice read under the key (a folder's below its key: "Table/Location"); a number outside lowest
// to highest is a damaged field.
int32_t Dravik_CheckChoiceNumber(const KV_String &key, int32_t value, int32_t lowest, int32_t highest);

// The choice stored under the key (the default when the key is missing); a stored number outside
// lowest to highest is a damaged field.
int32_t Dravik_GetChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                               int32_t lowest, int32_t highest);

// The same for a choice read below a field of a chunk by a reader that knows nothing of the field's
// place (a message of a stored message set, an element of a list): the stored number beyond its
// choices is noted where it lies before the refusal, so that the case reader names it by its path in
// the object and offers it with its default.
int32_t Dravik_GetInnerChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key,
                                    int32_t defaultValue, int32_t lowest, int32_t highest);

template <class Choice>
Choice Dravik_GetChoice(const KV_RegistryFolder *folder, const KV_String &key, Choice defaultValue,
                        Choice lowest, Choice highest) {
    return static_cast<Choice>(Dravik_GetChoiceNumber(folder, key, static_cast<int32_t>(defaultValue),
                                                      static_cast<int32_t>(lowest),
                                                      static_cast<int32_t>(highest)));
}

// The number stored under the key (the default when the key is missing); a stored infinity or NaN
// is a damaged field.
double Dravik_GetFiniteDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue);

// A point stored as a folder; a coordinate it lacks takes the default point's, which the case
// reader names as it names every key that took its default.
KV_Point<double> Dravik_GetStoredPoint(const KV_RegistryFolder *folder, const KV_String &key,
                                       const KV_Point<double> &defaultPoint);

// A location in storage coordinates (long-lat degrees on WGS 84): a longitude beyond 180 degrees
// either way or a latitude beyond 90 is no place, and the field that holds it is damaged.
constexpr double Dravik_MaxLongitude = 180.0;
constexpr double Dravik_MaxLatitude = 90.0;
// What a damaged longitude or latitude must be: "a longitude must be between -180 and 180\xB0".
KV_String Dravik_LongitudeLimitsText();
KV_String Dravik_LatitudeLimitsText();
KV_Point<double> Dravik_GetStoredLocation(const KV_RegistryFolder *folder, const KV_String &key,
                                          const KV_Point<double> &defaultLocation);

// The farthest an imported file's plane coordinate (X or Y, from the file's own origin) can lie and
// still name a place on the globe: the X or Y that the models' decks hold (half the earth's
// circumference), in feet as they hold it and in metres. Beyond it, or not a number, the file's
// coordinate systems are asked for places they do not have (1E308 ft reached an assertion;
// Y = 1E308 ft became a latitude of 2.7e302).
constexpr double Dravik_MaxImportedPlaneCoordinateFeet = model::kPlaneFeet.hi;
constexpr double Dravik_MaxImportedPlaneCoordinateMeters = model::kPlaneFeet.hi * model::kMetresPerFoot;

// An imported place in storage coordinates (long-lat degrees) that the case can hold: a longitude
// beyond 180 degrees either way or a latitude beyond 90 (or not a number) raise as
// Dravik_CheckImportedAngle does, naming "longitude" or "latitude".
template <class Raise>
KV_Point<double> Dravik_CheckImportedPlace(const KV_Point<double> &place, Raise raise) {
    Dravik_CheckImportedAngle("longitude", place.x, -Dravik_MaxLongitude, Dravik_MaxLongitude, raise);
    Dravik_CheckImportedAngle("latitude", place.y, -Dravik_MaxLatitude, Dravik_MaxLatitude, raise);
    return place;
}

// The value read under the key; outside lowest to highest it is a damaged field.
double Dravik_CheckBoundedDouble(const KV_String &key, double value, double lowest, double highest);

// The identifier stored under the key (the default when the key is missing); a text that does not
// read as an identifier is a damaged field, where it would be taken as the default and what it
// names lost.
KV_UID Dravik_GetStoredUID(const KV_RegistryFolder *folder, const KV_String &key, const KV_UID &defaultId);
// The identifier under the key as its text (KV_SetUID). A save beside the file's keys
// (Dravik_KeysOnlySave) stores an empty text in its place: its walk reads the keys and the kinds of
// the items alone, and the identifier's digits are most of the cost of writing an object's links.
void Dravik_SetStoredUID(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id);

// A getter of sequence elements (as KV_GetSequence calls it, each element under one item key)
// whose damaged fields are named by the element's place in the sequence under key ("Points/3/X"),
// not by the item key the getter reads them under. Counts the elements it is called for.
template <class Getter> class Dravik_PlaceNamingGetter {
public:
    Dravik_PlaceNamingGetter(const KV_String &key, Getter getter) : Key(key), Get(getter) {}
    template <class T> T operator()(const KV_RegistryFolder *folder, const KV_String &itemKey, const T &d) {
        ++Place;
        try {
            return Get(folder, itemKey, d);
        } catch (const Dravik_DamagedFieldException &e) {
            // The getter names a field of the element either below the item key ("X/Y") or by the
            // element's own keys ("NumEngines").
            const KV_String below = itemKey + "/";
            const KV_String inner = e.Key == itemKey ? KV_String()
                                    : e.Key.BeginsWith(below)
                                        ? e.Key.Right(e.Key.GetLength() - itemKey.GetLength())
                                        : "/" + e.Key;
            Dravik_ThrowDamagedField(Key + "/" + KV_ToString(Place) + inner, e.Value, e.Expected);
        }
    }

private:
    KV_String Key;
    Getter Get;
    int32_t Place = 0;
};
