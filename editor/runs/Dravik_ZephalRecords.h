#pragma once
// The noise-data requests of a case for one model: every combination of aircraft, engine (and for
// run-ups noise suppressor), power units and power setting that its operations use, collected once
// when a scenario starts and read by the preprocessor decks and the operations and route inputs.
// Each request carries the group id that links a profile segment to its noise curve in the
// noise-data deck the preprocessor makes of the input deck.

#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"

#include "KV_Exception.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <Zephal_NoiseDeckKeywords.h>

#include <cstdint>
#include <vector>

class Dravik_Case;

struct Dravik_ZephalRecord {
    KV_String Aircraft; // after the case's aircraft substitutions
    KV_String Engine;
    KV_String NoiseSuppressor; // empty in flight requests
    // The noise database and preprocessor of the request: Zephal10 for the airfield's flights and
    // every run-up (Zephal11), the route build for the airspace's.
    Dravik_NoisefileFlavorType Flavor = Dravik_NoisefileFlavor_Tessam;
    double PowerSettingValue = 0.0;
    KV_String PowerUnits;
    Dravik_Noisefile_InterpolationCodeType InterpolationCode = Dravik_Noisefile_InterpolationCode_Variable;
    // The request's number within its group, from 0.
    int32_t GroupCount = 0;
    // The noise database's flyover record (flight requests) or static record (static requests).
    KV_String AircraftId;
    KV_String ShortAircraftId;
    // AircraftId followed by GroupCount in two digits.
    KV_String GroupId;
};

// Aircraft, engine, then noise suppressor as byte strings (a prefix first, upper case before lower
// case), then the group count.
bool operator<(const Dravik_ZephalRecord &a, const Dravik_ZephalRecord &b);

// The most requests one group (aircraft and engine, with the suppressor for run-ups) may hold: the
// group id has two digits for them.
inline constexpr int32_t Dravik_MaxZephalRecordsPerGroup =
    Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft;

// What the record set raises for a group past Dravik_MaxZephalRecordsPerGroup, naming its aircraft,
// engine (and suppressor) and the limit, and whether the group is of run-ups; the case check names
// it as an error before any run.
class Dravik_TooManyPowerSettingsException : public KV_Exception {
public:
    Dravik_TooManyPowerSettingsException(const KV_String &description, bool runUps)
        : KV_Exception("Too Many Power Settings", description), RunUps(runUps) {}
    bool RunUps;
};

class Dravik_ZephalRecordSet {
public:
    enum OperationSubsetType : int32_t {
        OperationSubset_Tessam = 0, // flight and static profiles
        OperationSubset_Rivvel = 1, // airspace profiles
    };

    // No requests.
    Dravik_ZephalRecordSet() = default;
    // Collects the requests of the case's operations for the model. A group that would need more
    // than Dravik_MaxZephalRecordsPerGroup requests raises a Dravik_TooManyPowerSettingsException
    // naming its aircraft and engine.
    Dravik_ZephalRecordSet(Dravik_Case &aCase, OperationSubsetType subset);

    void AddZephal10Record(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                           const KV_String &engine, const KV_String &powerUnits,
                           const Dravik_NoisefilePowerSetting &powerSetting);
    void AddZephal11Record(const KV_String &aircraft, const KV_String &engine,
                           const KV_String &noiseSuppressor, const KV_String &powerUnits,
                           const Dravik_NoisefilePowerSetting &powerSetting);

    KV_UID GetZephal10RecordKeyChecksum(const KV_String &aircraft, const KV_String &engine,
                                        const KV_String &powerUnits,
                                        const Dravik_NoisefilePowerSetting &powerSetting) const;
    KV_UID GetZephal11RecordKeyChecksum(const KV_String &aircraft, const KV_String &engine,
                                        const KV_String &noiseSuppressor, const KV_String &powerUnits,
                                        const Dravik_NoisefilePowerSetting &powerSetting) const;

    // The stored request of a profile's own aircraft (substituted here) and its resolved power
    // setting. A request that was never collected raises a KV_Exception naming it.
    const Dravik_ZephalRecord &GetZephal10Record(const KV_String &aircraft, const KV_String &engine,
                                                 const KV_String &powerUnits,
                                                 const Dravik_NoisefilePowerSetting &powerSetting) const;
    const Dravik_ZephalRecord &GetZephal11Record(const KV_String &aircraft, const KV_String &engine,
                                                 const KV_String &noiseSuppressor,
                                                 const KV_String &powerUnits,
                                                 const Dravik_NoisefilePowerSetting &powerSetting) const;

    // All flight (static) requests in record order.
    KV_ReadOnlyIterator<Dravik_ZephalRecord> GetZephal10Records() const;
    KV_ReadOnlyIterator<Dravik_ZephalRecord> GetZephal11Records() const;

private:
    KV_Map<KV_UID, Dravik_ZephalRecord> Zephal10KeyChecksumToRecordTable;
    KV_Map<KV_UID, Dravik_ZephalRecord> Zephal11KeyChecksumToRecordTable;
    KV_Map<KV_String, int32_t> Zephal10GroupCountTable;
    KV_Map<KV_String, int32_t> Zephal11GroupCountTable;
    mutable KV_List<Dravik_ZephalRecord> SortedZephal10Records;
    mutable KV_List<Dravik_ZephalRecord> SortedZephal11Records;

    void InsureSortedZephalRecordListInitialized(const KV_Map<KV_UID, Dravik_ZephalRecord> &table,
                                                 KV_List<Dravik_ZephalRecord> &list) const;
};

// A group of the requests of a model (an aircraft and engine, for run-ups with the noise
// suppressor) and how many different power settings the case's operations ask of it.
struct Dravik_ZephalRequestGroup {
    KV_String Aircraft; // after the case's aircraft substitutions
    KV_String Engine;
    KV_String NoiseSuppressor; // empty in a group of flight requests
    bool RunUps = false;
    int32_t PowerSettings = 0;
};

// The groups of the requests a Dravik_ZephalRecordSet of the case would collect for the model, in
// the order its operations first ask them, each with the number of requests the set would number
// in it: the same operations, substitutions and keys, without looking the aircraft up in the noise
// database. The case check holds each to Dravik_MaxZephalRecordsPerGroup before a run. Raises what
// resolving a power setting of the operations raises.
std::vector<Dravik_ZephalRequestGroup>
Dravik_CountZephalRequestsPerGroup(Dravik_Case &aCase, Dravik_ZephalRecordSet::OperationSubsetType subset);

// What a group of more than Dravik_MaxZephalRecordsPerGroup requests is refused with, naming its
// aircraft, engine (and suppressor) and the limit.
KV_String Dravik_DescribeTooManyPowerSettings(const KV_String &aircraft, const KV_String &engine,
                                              const KV_String &noiseSuppressor);

class Dravik_Chunk_Weather;
class KV_FileName;

// The preprocessor input decks: a date line, then for every request of the kind, in record order, a
// weather line (temperature, humidity and for run-ups pressure of the case) and a request line
// (group id, power setting, units, interpolation). Each deck is written whole or not at all: it
// replaces the old file only once complete.
void Dravik_CreateZephal10InputFile(const Dravik_ZephalRecordSet &records,
                                    const Dravik_Chunk_Weather *weather, const KV_FileName &fileName);
void Dravik_CreateZephal11InputFile(const Dravik_ZephalRecordSet &records,
                                    const Dravik_Chunk_Weather *weather, const KV_FileName &fileName);
// The flight deck, then the static deck.
void Dravik_CreateZephalInputFiles(const Dravik_ZephalRecordSet &records, const Dravik_Chunk_Weather *weather,
                                   const KV_FileName &zephal10FileName, const KV_FileName &zephal11FileName);
