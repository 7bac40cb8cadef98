/*
 * Collects the distinct noise-data requests of a case's operations, numbers them within groups,
 * and writes them as input decks for the Zephal10 (flight) and Zephal11 (run-up) preprocessors.
 * One walk over the case, ForEachRequest, serves both the record set and the per-group count, so
 * the two see the same requests in the same order. The set holds one record per hashed key, and a
 * later lookup must build the key from the same values to find the group id its deck carries.
 * Adding a record empties the sorted list of its kind, which is built again when the records are
 * next read for a deck.
 */
#include "Dravik_ZephalRecords.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"

#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_MD4.h"
#include "KV_Set.h"
#include "KV_StringStream.h"

#include <Zephal_DeckWeather.h>
#include <Zephal_InputDeckColumns.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
const char *const SourceFile = "Dravik_ZephalRecords";
// Keeps the parts of a group key apart: "F16" with "A100" gives "F16~`~A100", while "F16A" with
// "100" gives "F16A~`~100".
const char *const InertCombiningDelimiter = "~`~";

// Byte order, bytes unsigned; a prefix sorts first.
int CompareBytes(const KV_String &a, const KV_String &b) {
    // Only the common length is compared first. "F15" and "F15E" agree in three bytes, so the
    // lengths 3 and 4 decide and the result is -1. When either text is empty, memcmp is not called
    // and the lengths decide alone.
    const int32_t n = std::min(a.GetLength(), b.GetLength());
    const int c = n > 0 ? std::memcmp(a.GetCharPtr(), b.GetCharPtr(), static_cast<size_t>(n)) : 0;
    if (c != 0)
        return c;
    return a.GetLength() < b.GetLength() ? -1 : (a.GetLength() > b.GetLength() ? 1 : 0);
}

// Each text goes in with its length first, so that no two different lists of texts run together
// into the same bytes ("F16" + "A100" and "F16A" + "100").
void HashText(KV_Hasher &h, const KV_String &text) {
    h << static_cast<int32_t>(text.GetLength()) << text;
}

// The value is hashed unrounded, so two settings that differ only in a far decimal are two
// requests and use up two numbers of their group. The same value with another interpolation code
// is a separate request too.
void HashPowerSetting(KV_Hasher &h, const Dravik_NoisefilePowerSetting &powerSetting) {
    h << powerSetting.Value << static_cast<int32_t>(powerSetting.InterpolationCode);
}

// The flavor is not part of the key: one walk over the case asks for flights of a single flavor,
// so the key need not tell flavors apart. The order of the parts matters, since storing and
// looking up must arrive at the same hash.
KV_UID FlightRequestKey(const KV_String &aircraft, const KV_String &engine, const KV_String &powerUnits,
                        const Dravik_NoisefilePowerSetting &powerSetting) {
    KV_Hasher h;
    HashText(h, aircraft);
    HashText(h, engine);
    HashText(h, powerUnits);
    HashPowerSetting(h, powerSetting);
    return h.GetHash();
}

// As for a flight, but with the noise suppressor hashed between engine and units, so one engine
// setting run with two suppressors makes two requests.
KV_UID StaticRequestKey(const KV_String &aircraft, const KV_String &engine, const KV_String &noiseSuppressor,
                        const KV_String &powerUnits, const Dravik_NoisefilePowerSetting &powerSetting) {
    KV_Hasher h;
    HashText(h, aircraft);
    HashText(h, engine);
    HashText(h, noiseSuppressor);
    HashText(h, powerUnits);
    HashPowerSetting(h, powerSetting);
    return h.GetHash();
}

// The requests of one group are numbered together: a flight's by aircraft and engine, a run-up's
// with its noise suppressor too.
KV_String FlightGroupKey(const KV_String &aircraft, const KV_String &engine) {
    return aircraft + InertCombiningDelimiter + engine;
}

KV_String StaticGroupKey(const KV_String &aircraft, const KV_String &engine,
                         const KV_String &noiseSuppressor) {
    return aircraft + InertCombiningDelimiter + engine + InertCombiningDelimiter + noiseSuppressor;
}

// One request as the case's operations ask it, before the noise database is looked up.
struct Request {
    bool Static = false; // a run-up's (Zephal11), else a flight's (Zephal10)
    // Changed only for the route model. Static requests keep the default, and the record set looks
    // their aircraft up in the Tessam database.
    Dravik_NoisefileFlavorType Flavor = Dravik_NoisefileFlavor_Tessam;
    KV_String Aircraft; // after the case's aircraft substitutions
    KV_String Engine;
    KV_String NoiseSuppressor; // empty for a flight
    KV_String PowerUnits;
    Dravik_NoisefilePowerSetting PowerSetting;
};

// Hands every request of the model's operations to visit, in the order the run collects them:
// for the airfield model each flight profile's segments (a first segment that runs up as a
// static request) and then each static profile's segments that run; for the route model each
// airspace profile.
template <class Visit>
void ForEachRequest(Dravik_Case &aCase, Dravik_ZephalRecordSet::OperationSubsetType subset, Visit &&visit) {
    // One request object is filled again for every visit. Values set once for a profile carry over
    // to its later segments, so a visitor must copy whatever it wants to keep.
    Request r;
    if (subset == Dravik_ZephalRecordSet::OperationSubset_Rivvel) {
        r.Flavor = Dravik_NoisefileFlavor_Rivvel;
        for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment()) {
            const Dravik_Chunk_TrainingProfile *profile = it.Value();
            // Substitution comes before the filter, so the test is made on the aircraft that will
            // be computed and not on the one the profile names. A profile whose resolved aircraft
            // fails the test makes no request at all.
            r.Aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
            if (!Dravik_IsRivvelAircraft_Flyover(r.Aircraft))
                continue;
            r.Engine = profile->GetEngine();
            r.PowerUnits = profile->GetPowerUnits();
            // The setting to use depends on the aircraft, engine and units, so those fields must
            // be filled first.
            r.PowerSetting = profile->GetNoisefilePowerSetting().GetFlyoverPowerSettingToUse(
                r.Flavor, r.Aircraft, r.Engine, r.PowerUnits);
            visit(r);
        }
        return;
    }
    // Any subset other than the two known ones asserts and makes no request.
    if (subset != Dravik_ZephalRecordSet::OperationSubset_Tessam) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    const KV_String &none = Dravik_Noisefile_GetNoiseSuppressorName_None();
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile *profile = it.Value();
        r.Aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
        if (!Dravik_IsTessamAircraft_Flyover(r.Aircraft))
            continue;
        r.Engine = profile->GetEngine();
        r.PowerUnits = profile->GetPowerUnits();
        // Applies to segment 0 alone: a profile of four segments that begins with a run-up gives
        // one static request and then three flight requests.
        const bool runup = Dravik_FirstSegmentIsStaticRunup(profile);
        const auto &segments = profile->GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_NoisefilePowerSettingToken &token = segments[i].GetNoisefilePowerSetting();
            r.Static = i == 0 && runup;
            // Must be set for every segment, because the shared request still holds the name from
            // segment 0. Without the reset, the flight groups counted after a run-up would be
            // listed with a noise suppressor.
            r.NoiseSuppressor = r.Static ? none : KV_String();
            // A run-up is resolved against the static settings with the "none" suppressor, every
            // other segment against the flyover settings. The value found here goes into the key,
            // so a lookup must resolve the setting in the same way.
            r.PowerSetting = r.Static
                                 ? token.GetStaticPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, r.Aircraft,
                                                                    r.Engine, none, r.PowerUnits)
                                 : token.GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Tessam,
                                                                     r.Aircraft, r.Engine, r.PowerUnits);
            visit(r);
        }
    }
    // Every request from here on is a run-up. The flag stays set for the whole loop, and the
    // suppressor now comes from the static profile itself.
    r.Static = true;
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile *profile = it.Value();
        r.Aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
        if (!Dravik_IsTessamAircraft_Static(r.Aircraft))
            continue;
        r.Engine = profile->GetEngine();
        r.NoiseSuppressor = profile->GetNoiseSuppressor();
        r.PowerUnits = profile->GetPowerUnits();
        const auto &segments = profile->GetSegments();
        for (int32_t i = 0; i < segments.GetLength(); ++i) {
            // A segment that is not run makes no request, so it neither takes a number in its
            // group nor appears in the deck.
            if (!Dravik_RunStaticProfileSegment(profile, i))
                continue;
            r.PowerSetting = segments[i].GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                Dravik_NoisefileFlavor_Tessam, r.Aircraft, r.Engine, r.NoiseSuppressor, r.PowerUnits);
            visit(r);
        }
    }
}

// Numbers the request in its group; refuses the one past the group's limit.
int32_t TakeGroupCount(KV_Map<KV_String, int32_t> &table, const KV_String &groupKey,
                       const Dravik_ZephalRecord &record) {
    // Numbers start at 0, so the last one given is one below the limit. The check comes before the
    // table is changed, so a refused request leaves the group's count as it was.
    int32_t n = 0;
    table.GetValue(groupKey, n);
    if (n >= Dravik_MaxZephalRecordsPerGroup)
        throw Dravik_TooManyPowerSettingsException(
            Dravik_DescribeTooManyPowerSettings(record.Aircraft, record.Engine, record.NoiseSuppressor),
            !record.NoiseSuppressor.IsEmpty());
    table[groupKey] = n + 1;
    return n;
}

// A request whose aircraft has no record of its kind in the database would be written with an
// empty id, which no noise-data deck block carries.
void InsureAircraftIdFound(const Dravik_ZephalRecord &record, bool isStatic) {
    if (!record.AircraftId.IsEmpty())
        return;
    KV_String description(isStatic ? "The static noise database holds no record of the aircraft \""
                                   : "The flight noise database holds no record of the aircraft \"");
    description += record.Aircraft;
    description += "\" with the engine \"";
    description += record.Engine;
    if (isStatic) {
        description += "\" and the noise suppressor \"";
        description += record.NoiseSuppressor;
    }
    description += "\", so no noise data can be requested for it.";
    throw KV_Exception("Missing Aircraft in Noise Database", description);
}

// Needs the aircraft id to be filled in already, since the group id is that id followed by the
// number in at least two digits: the id "F16" with the number 7 gives "F1607". The leading zero
// keeps the ids of one group at the same length for numbers below 100.
void SetGroup(Dravik_ZephalRecord &record, int32_t groupCount) {
    record.ShortAircraftId = Dravik_AircraftIdToShortAircraftId(record.AircraftId);
    record.GroupCount = groupCount;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(groupCount));
    record.GroupId = record.AircraftId + digits;
}

// A null noise suppressor marks a flight request and leaves that clause out of the message; a
// run-up passes its name even when it is empty.
[[noreturn]] void ThrowMissingRequest(const KV_String &aircraft, const KV_String &engine,
                                      const KV_String *noiseSuppressor, const KV_String &powerUnits,
                                      const Dravik_NoisefilePowerSetting &powerSetting) {
    KV_String description("No noise data was requested for the aircraft \"");
    description += aircraft;
    description += "\" with the engine \"";
    description += engine;
    if (noiseSuppressor) {
        description += "\", the noise suppressor \"";
        description += *noiseSuppressor;
    }
    char value[64];
    // The message rounds while the key does not: a value of 90.456 is shown as 90.46, so a request
    // that looks the same in the message may still differ in its key. A text too long for the
    // buffer is cut short.
    std::snprintf(value, sizeof value, "%.2f", powerSetting.Value);
    description += "\" at the power setting ";
    description += value;
    description += " ";
    description += powerUnits;
    description += ".";
    throw KV_Exception("Missing Noise Data Request", description);
}
} // namespace

// Records of one group come out together, in the order in which their numbers were taken. The
// power setting is not compared, and need not be: within one set and kind, no two records of a
// group share a number.
bool operator<(const Dravik_ZephalRecord &a, const Dravik_ZephalRecord &b) {
    if (int c = CompareBytes(a.Aircraft, b.Aircraft))
        return c < 0;
    if (int c = CompareBytes(a.Engine, b.Engine))
        return c < 0;
    if (int c = CompareBytes(a.NoiseSuppressor, b.NoiseSuppressor))
        return c < 0;
    return a.GroupCount < b.GroupCount;
}

// The subset decides which operations are walked, and each request goes to the table of its kind.
// An aircraft without an id or a group that is too large throws from here, so no partly filled set
// is ever made.
Dravik_ZephalRecordSet::Dravik_ZephalRecordSet(Dravik_Case &aCase, OperationSubsetType subset) {
    ForEachRequest(aCase, subset, [this](const Request &r) {
        if (r.Static)
            AddZephal11Record(r.Aircraft, r.Engine, r.NoiseSuppressor, r.PowerUnits, r.PowerSetting);
        else
            AddZephal10Record(r.Flavor, r.Aircraft, r.Engine, r.PowerUnits, r.PowerSetting);
    });
}

std::vector<Dravik_ZephalRequestGroup>
Dravik_CountZephalRequestsPerGroup(Dravik_Case &aCase, Dravik_ZephalRecordSet::OperationSubsetType subset) {
    // Groups are listed in the order of their first request. Unlike the record set, the count does
    // not stop at the limit and asks for no aircraft ids, so a caller can see by how much a group
    // exceeds it.
    std::vector<Dravik_ZephalRequestGroup> groups;
    KV_Set<KV_UID> flights, statics;
    KV_Map<KV_String, int32_t> flightGroups, staticGroups; // index into groups
    ForEachRequest(aCase, subset, [&](const Request &r) {
        // Flights and run-ups are counted apart, as the record set does with its two tables, since
        // each kind has its own numbering and limit.
        KV_Set<KV_UID> &held = r.Static ? statics : flights;
        const KV_UID key =
            r.Static ? StaticRequestKey(r.Aircraft, r.Engine, r.NoiseSuppressor, r.PowerUnits, r.PowerSetting)
                     : FlightRequestKey(r.Aircraft, r.Engine, r.PowerUnits, r.PowerSetting);
        // A setting that several segments share counts once, just as it makes only one record.
        if (held.Contains(key))
            return;
        held.Add(key);
        KV_Map<KV_String, int32_t> &index = r.Static ? staticGroups : flightGroups;
        const KV_String groupKey = r.Static ? StaticGroupKey(r.Aircraft, r.Engine, r.NoiseSuppressor)
                                            : FlightGroupKey(r.Aircraft, r.Engine);
        // The map holds positions and not pointers, because push_back may move the groups already
        // stored.
        int32_t at = -1;
        if (!index.GetValue(groupKey, at)) {
            at = static_cast<int32_t>(groups.size());
            index[groupKey] = at;
            // A new group starts at 0 and is raised to 1 by the increment below, which also counts
            // every later distinct request.
            groups.push_back({r.Aircraft, r.Engine, r.NoiseSuppressor, r.Static, 0});
        }
        ++groups[static_cast<size_t>(at)].PowerSettings;
    });
    return groups;
}

// The suppressor clause appears only when a name is given. The limit is printed from the constant
// that TakeGroupCount tests, so the message follows a change of it.
KV_String Dravik_DescribeTooManyPowerSettings(const KV_String &aircraft, const KV_String &engine,
                                              const KV_String &noiseSuppressor) {
    KV_String description("The aircraft \"");
    description += aircraft;
    description += "\" with the engine \"";
    description += engine;
    if (!noiseSuppressor.IsEmpty()) {
        description += "\" and the noise suppressor \"";
        description += noiseSuppressor;
    }
    description += "\" is flown at more than ";
    description += std::to_string(Dravik_MaxZephalRecordsPerGroup).c_str();
    description += " different power settings.  The noise-data preprocessors accept at most ";
    description += std::to_string(Dravik_MaxZephalRecordsPerGroup).c_str();
    description += " power settings for one aircraft and engine.";
    return description;
}

KV_UID
Dravik_ZephalRecordSet::GetZephal10RecordKeyChecksum(const KV_String &aircraft, const KV_String &engine,
                                                     const KV_String &powerUnits,
                                                     const Dravik_NoisefilePowerSetting &powerSetting) const {
    return FlightRequestKey(aircraft, engine, powerUnits, powerSetting);
}

KV_UID Dravik_ZephalRecordSet::GetZephal11RecordKeyChecksum(
    const KV_String &aircraft, const KV_String &engine, const KV_String &noiseSuppressor,
    const KV_String &powerUnits, const Dravik_NoisefilePowerSetting &powerSetting) const {
    return StaticRequestKey(aircraft, engine, noiseSuppressor, powerUnits, powerSetting);
}

// The aircraft must already be the substituted one, because GetZephal10Record substitutes before
// it builds its key; a record stored under the unsubstituted name would not be found. A repeated
// request returns early and keeps the number it was first given.
void Dravik_ZephalRecordSet::AddZephal10Record(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                                               const KV_String &engine, const KV_String &powerUnits,
                                               const Dravik_NoisefilePowerSetting &powerSetting) {
    const KV_UID key = GetZephal10RecordKeyChecksum(aircraft, engine, powerUnits, powerSetting);
    if (Zephal10KeyChecksumToRecordTable.ContainsKey(key))
        return;
    Dravik_ZephalRecord record;
    record.Aircraft = aircraft;
    record.Engine = engine;
    record.Flavor = flavor;
    record.PowerSettingValue = powerSetting.Value;
    record.PowerUnits = powerUnits;
    record.InterpolationCode = powerSetting.InterpolationCode;
    record.AircraftId = Dravik_GetNoisefile(flavor).FindFlyoverAircraftId(aircraft, engine);
    // Checked before a number is taken, so a request that is refused uses up none of its group's
    // numbers.
    InsureAircraftIdFound(record, false);
    SetGroup(record, TakeGroupCount(Zephal10GroupCountTable, FlightGroupKey(aircraft, engine), record));
    // An empty list is the mark that it must be sorted again. Without this, a record added after
    // the list was first read would be missing from the deck.
    SortedZephal10Records = KV_List<Dravik_ZephalRecord>();
    Zephal10KeyChecksumToRecordTable.AddNew(key, record);
}

// Follows the same steps as a flight record, but with the suppressor in the key, the group and the
// id lookup. The same aircraft and engine with two suppressors are therefore numbered separately,
// each from 0.
void Dravik_ZephalRecordSet::AddZephal11Record(const KV_String &aircraft, const KV_String &engine,
                                               const KV_String &noiseSuppressor, const KV_String &powerUnits,
                                               const Dravik_NoisefilePowerSetting &powerSetting) {
    const KV_UID key =
        GetZephal11RecordKeyChecksum(aircraft, engine, noiseSuppressor, powerUnits, powerSetting);
    if (Zephal11KeyChecksumToRecordTable.ContainsKey(key))
        return;
    Dravik_ZephalRecord record;
    record.Aircraft = aircraft;
    record.Engine = engine;
    record.NoiseSuppressor = noiseSuppressor;
    record.PowerSettingValue = powerSetting.Value;
    record.PowerUnits = powerUnits;
    record.InterpolationCode = powerSetting.InterpolationCode;
    record.AircraftId = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam)
                            .FindStaticAircraftId(aircraft, engine, noiseSuppressor);
    InsureAircraftIdFound(record, true);
    // The record is passed along because its names go into the exception when the group is full.
    SetGroup(record, TakeGroupCount(Zephal11GroupCountTable,
                                    StaticGroupKey(aircraft, engine, noiseSuppressor), record));
    SortedZephal11Records = KV_List<Dravik_ZephalRecord>();
    Zephal11KeyChecksumToRecordTable.AddNew(key, record);
}

// Takes the aircraft as the profile names it and applies the case's substitutions here; engine,
// units and setting must be exactly those the request was collected with. A missing request
// throws, so a caller never has to test the result. The reference points into the set and must not
// outlive it.
const Dravik_ZephalRecord &
Dravik_ZephalRecordSet::GetZephal10Record(const KV_String &aircraft, const KV_String &engine,
                                          const KV_String &powerUnits,
                                          const Dravik_NoisefilePowerSetting &powerSetting) const {
    const KV_String substituted = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const KV_UID key = GetZephal10RecordKeyChecksum(substituted, engine, powerUnits, powerSetting);
    const Dravik_ZephalRecord *record = Zephal10KeyChecksumToRecordTable.GetPointerToValue(key);
    if (!record)
        ThrowMissingRequest(substituted, engine, nullptr, powerUnits, powerSetting);
    return *record;
}

// The suppressor must be the name the request was collected with. For a run-up that opens a flight
// profile, that is the database's name for none, not an empty text.
const Dravik_ZephalRecord &
Dravik_ZephalRecordSet::GetZephal11Record(const KV_String &aircraft, const KV_String &engine,
                                          const KV_String &noiseSuppressor, const KV_String &powerUnits,
                                          const Dravik_NoisefilePowerSetting &powerSetting) const {
    const KV_String substituted = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const KV_UID key =
        GetZephal11RecordKeyChecksum(substituted, engine, noiseSuppressor, powerUnits, powerSetting);
    const Dravik_ZephalRecord *record = Zephal11KeyChecksumToRecordTable.GetPointerToValue(key);
    if (!record)
        ThrowMissingRequest(substituted, engine, &noiseSuppressor, powerUnits, powerSetting);
    return *record;
}

// Called from const methods, yet the first call fills the cached list. When the table is empty the
// list stays empty, so each call goes through the steps again with nothing to copy.
void Dravik_ZephalRecordSet::InsureSortedZephalRecordListInitialized(
    const KV_Map<KV_UID, Dravik_ZephalRecord> &table, KV_List<Dravik_ZephalRecord> &list) const {
    if (!list.IsEmpty())
        return;
    for (auto it = table.GetValueIterator(); it.IsValid(); it.Increment())
        list.AddToTail(it.Value());
    // The sort makes the deck's order independent of the order in which the table hands out its
    // values.
    KV_Sort(list);
}

// The iterator runs over the list cached in the set, so finish with it before records are added,
// as adding one empties that list.
KV_ReadOnlyIterator<Dravik_ZephalRecord> Dravik_ZephalRecordSet::GetZephal10Records() const {
    InsureSortedZephalRecordListInitialized(Zephal10KeyChecksumToRecordTable, SortedZephal10Records);
    return SortedZephal10Records.GetIterator();
}

KV_ReadOnlyIterator<Dravik_ZephalRecord> Dravik_ZephalRecordSet::GetZephal11Records() const {
    InsureSortedZephalRecordListInitialized(Zephal11KeyChecksumToRecordTable, SortedZephal11Records);
    return SortedZephal11Records.GetIterator();
}

namespace {
// printf into a text; the widths are minimums, so a longer value is written whole.
template <class... Args> std::string Printf(const char *format, Args... args) {
    // The first call only measures: 29.921 with "%.2f" gives 5, and a text of five characters is
    // made for "29.92". A negative result, which signals a format error, is treated as length 0.
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    // The size is one more than the text because snprintf also writes a terminating null, which
    // falls on the string's own terminator.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// Temperature and humidity are whole numbers because they are rounded before they are written;
// pressure keeps its fraction until it is printed.
struct DeckWeather {
    int64_t Temperature; // degrees Fahrenheit
    int64_t Humidity;    // percent
    double Pressure;     // inches of mercury
};

DeckWeather WeatherOfDeck(const Dravik_Chunk_Weather *weather) {
    const Dravik_Chunk_Weather::WeatherToUseType use = weather->GetWeatherToUse();
    // For example, 18 degrees Celsius is 64.4 degrees Fahrenheit and is written as 64, and 1013.25
    // hectopascals are about 29.92 inches of mercury.
    return {Dravik_RunRoundToInteger(Dravik_RunCelsiusToFahrenheit(use.Temperature), "temperature"),
            Dravik_RunRoundToInteger(use.Humidity, "humidity"),
            Dravik_RunHectopascalsToInchesOfMercury(use.Pressure)};
}

// A deck's weather that the program reading it would replace by the standard day's is refused,
// naming the value: the case's weather is never computed as another without a word.
void RefuseWeatherTheProgramReplaces(const Dravik_Chunk_Weather *weather,
                                     const Zephal_DeckWeatherLimits &limits, const char *program) {
    // The check is given the case's weather as it stands, not the rounded values of the deck. An
    // empty reason means that the program takes the weather as given.
    const KV_String reason =
        Dravik_WeatherThePreprocessorReplaces(weather->GetWeatherToUse(), limits, program);
    if (!reason.IsEmpty())
        throw KV_Exception("Weather Beyond the Preprocessor", reason);
}

// A line of a preprocessor's input deck, each value in the columns the preprocessors read it from:
// a number right-aligned in its columns, a text left-aligned and filled with blanks. The values the
// case check lets through fit their columns; one that does not is written whole after the line so
// far, as the deck's earlier writer wrote it.
class DeckLine {
public:
    // In four columns "F16" becomes "F16 ". The blanks matter for the last field too, as End does
    // not trim the line.
    DeckLine &Text(const Zephal_DeckColumns &columns, const std::string &text) {
        std::string value = text;
        if (static_cast<int>(value.size()) < columns.Width())
            value.resize(static_cast<size_t>(columns.Width()), ' ');
        return Put(columns, value);
    }
    // In five columns "160" becomes "  160"; a text that already fills its columns is passed on
    // unchanged.
    DeckLine &Number(const Zephal_DeckColumns &columns, const std::string &digits) {
        std::string value = digits;
        if (static_cast<int>(value.size()) < columns.Width())
            value.insert(0, static_cast<size_t>(columns.Width()) - value.size(), ' ');
        return Put(columns, value);
    }
    DeckLine &Number(const Zephal_DeckColumns &columns, long long value) {
        return Number(columns, std::to_string(value));
    }
    // The number is rounded to the given decimals before it is aligned: 29.921 with two decimals
    // in six columns becomes " 29.92".
    DeckLine &Number(const Zephal_DeckColumns &columns, double value, int decimals) {
        return Number(columns, Printf("%.*f", decimals, value));
    }
    std::string End() const { return Line + "\n"; }

private:
    // Columns count from 1, so a field whose first column is 8 has the line filled to 7 characters
    // before it. Values are only ever appended, so fields must be put in ascending column order;
    // one put out of order would land after the text already there.
    DeckLine &Put(const Zephal_DeckColumns &columns, const std::string &value) {
        if (static_cast<int>(Line.size()) < columns.First - 1)
            Line.resize(static_cast<size_t>(columns.First - 1), ' ');
        Line += value;
        return *this;
    }
    std::string Line;
};

// "05 Mar 2024 N Y": today, no full listing, the deck written.
std::string DateLine() {
    // The header carries the local date of the moment of writing, so the same case gives a
    // different first line on another day.
    const KV_Date today = KV_Date::GetCurrentLocalDate();
    int32_t day = 0, month = 0, year = 0;
    today.Get(day, month, year);
    const Zephal_HeaderColumns &h = Zephal_HeaderRecord;
    return DeckLine()
        .Text(h.Date, Printf("%02d %s %d", static_cast<int>(day), today.GetMonthAbbreviation().GetCharPtr(),
                             static_cast<int>(year)))
        .Text(h.FullListing, "N")
        .Text(h.WriteDeck, "Y")
        .End();
}

// What the editor asks of every request: the standard profile version, one power setting, no
// noise adjustment, and (for a flight) the airspeed the preprocessor adjusts the levels to.
constexpr const char *RequestVersion = "W";
// Each aircraft line in the decks announces this many setting lines, and the writers put exactly
// one after it. Raising the count means writing as many setting lines as well.
constexpr long long RequestCount = 1;
static_assert(RequestCount <= Zephal_StaticProfileMaxSettings, "Zephal11 takes the request's settings");
constexpr double RequestDeln = 0.0;
constexpr long long RequestAirspeedKnots = 160;

// Group id, power setting, units and interpolation name: the fields of a flight and of a static
// power-setting line.
template <class Columns> DeckLine RequestFields(const Dravik_ZephalRecord &record, const Columns &c) {
    // Works for both layouts because each has columns named Id, Power, Units and Interpolation.
    // The line is returned unfinished, so that the flight deck can still add its airspeed before
    // the line is ended.
    DeckLine line;
    line.Text(c.Id, record.GroupId.GetCharPtr())
        .Number(c.Power, record.PowerSettingValue, Zephal_PowerDecimals)
        .Text(c.Units, record.PowerUnits.GetCharPtr())
        .Text(c.Interpolation,
              Dravik_Noisefile_InterpolationCodeToUpperCaseName(record.InterpolationCode).GetCharPtr());
    return line;
}

// A deck is the preprocessor's scratch input, written again by every run, so it is renamed into
// place without a flush to the disk.
void SaveDeck(const std::string &text, const KV_FileName &fileName) {
    KV_SaveStringAsFile(KV_String(text.data(), static_cast<int32_t>(text.size())), fileName.GetPathName(),
                        KV_FileStreamSinkOption_Temporary);
}
} // namespace

void Dravik_CreateZephal10InputFile(const Dravik_ZephalRecordSet &records,
                                    const Dravik_Chunk_Weather *weather, const KV_FileName &fileName) {
    // The header is written even when there are no flight requests, so the deck then consists of
    // that one line.
    std::string deck = DateLine();
    const DeckWeather w = WeatherOfDeck(weather);
    const Zephal_FlightAircraftColumns &a = Zephal_FlightAircraftRecord;
    for (auto it = records.GetZephal10Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &record = it.Value();
        // Route-model flights are checked against the limits of their own program, Zephal10R. A
        // refusal throws before the deck is saved, so the file is not touched.
        if (record.Flavor == Dravik_NoisefileFlavor_Rivvel)
            RefuseWeatherTheProgramReplaces(weather, Zephal_RouteDeckWeather, "Zephal10R");
        else
            RefuseWeatherTheProgramReplaces(weather, Zephal_FlightDeckWeather, "Zephal10");
        deck += DeckLine()
                    .Text(a.Code, record.ShortAircraftId.GetCharPtr())
                    .Number(a.Temperature, static_cast<long long>(w.Temperature))
                    .Number(a.Humidity, static_cast<long long>(w.Humidity))
                    .Text(a.Version, RequestVersion)
                    .Number(a.Count, RequestCount)
                    .Number(a.Deln, RequestDeln, Zephal_DelnDecimals)
                    .End();
        // The setting line must directly follow its aircraft line, which announced it. The
        // airspeed goes in last because the line can only grow to the right.
        deck += RequestFields(record, Zephal_FlightSettingRecord)
                    .Number(Zephal_FlightSettingRecord.Airspeed, RequestAirspeedKnots)
                    .End();
    }
    SaveDeck(deck, fileName);
}

// Differs from the flight deck in that the aircraft line also gives the pressure and the setting
// line has no airspeed. The weather is checked inside the loop, so a set without run-ups is not
// refused for its weather.
void Dravik_CreateZephal11InputFile(const Dravik_ZephalRecordSet &records,
                                    const Dravik_Chunk_Weather *weather, const KV_FileName &fileName) {
    std::string deck = DateLine();
    const DeckWeather w = WeatherOfDeck(weather);
    const Zephal_StaticProfileColumns &p = Zephal_StaticProfileRecord;
    for (auto it = records.GetZephal11Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &record = it.Value();
        RefuseWeatherTheProgramReplaces(weather, Zephal_StaticDeckWeather, "Zephal11");
        deck += DeckLine()
                    .Text(p.Code, record.ShortAircraftId.GetCharPtr())
                    .Number(p.Temperature, static_cast<long long>(w.Temperature))
                    .Number(p.Humidity, static_cast<long long>(w.Humidity))
                    .Number(p.Pressure, w.Pressure, Zephal_PressureDecimals)
                    .Text(p.Version, RequestVersion)
                    .Number(p.Count, RequestCount)
                    .Number(p.Deln, RequestDeln, Zephal_DelnDecimals)
                    .End();
        deck += RequestFields(record, Zephal_StaticSettingRecord).End();
    }
    // The whole text is built before anything is saved, so an exception on the way leaves an
    // earlier deck in place.
    SaveDeck(deck, fileName);
}

void Dravik_CreateZephalInputFiles(const Dravik_ZephalRecordSet &records, const Dravik_Chunk_Weather *weather,
                                   const KV_FileName &zephal10FileName, const KV_FileName &zephal11FileName) {
    // Neither deck is written when either program would replace the weather.
    if (records.GetZephal10Records().IsValid())
        RefuseWeatherTheProgramReplaces(weather, Zephal_FlightDeckWeather, "Zephal10");
    // This must come before the flight deck is written: the check inside
    // Dravik_CreateZephal11InputFile would throw only after that deck had been saved. A kind
    // without records puts no condition on the weather.
    if (records.GetZephal11Records().IsValid())
        RefuseWeatherTheProgramReplaces(weather, Zephal_StaticDeckWeather, "Zephal11");
    // Both files are written on every call, so a kind with no requests replaces its earlier deck
    // with the date line alone.
    Dravik_CreateZephal10InputFile(records, weather, zephal10FileName);
    Dravik_CreateZephal11InputFile(records, weather, zephal11FileName);
}
