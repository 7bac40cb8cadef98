#pragma once
// The aircraft noise databases ("NOISEFILE") that ship beside the airfield model Tessam (flyover
// and static run-up records) and the route model Rivvel (flyover records), as the case editor
// sees them: which aircraft, engines, noise suppressors, operation power settings and power
// units exist, and which record belongs to an operation. Each model's database is read once, at
// start-up, into a read-only object whose records stay in place for the whole run; a file that
// breaks the layout stops the start-up with an error naming the file, line and column.
// Also here: the table that converts the aircraft codes of older airfield cases to names.

#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_Vector.h"

#include <cstdint>

class KV_FileName;
class KV_FortranStyleTextStreamParser;
class KV_TextStreamFormatter;

enum Dravik_NoisefileFlavorType : int32_t {
    Dravik_NoisefileFlavor_Tessam = 0,
    Dravik_NoisefileFlavor_Rivvel = 1,
};
enum Dravik_Noisefile_RecordTypeType : int32_t {
    Dravik_Noisefile_RecordType_Flyover = 0,
    Dravik_Noisefile_RecordType_Static = 1,
};
enum Dravik_Noisefile_AircraftTypeType : int32_t {
    Dravik_Noisefile_AircraftType_Military = 0,
    Dravik_Noisefile_AircraftType_Civilian = 1,
};
enum Dravik_Noisefile_InterpolationCodeType : int32_t {
    Dravik_Noisefile_InterpolationCode_Variable = 0,
    Dravik_Noisefile_InterpolationCode_Parallel = 1,
    Dravik_Noisefile_InterpolationCode_Fixed = 2,
};

KV_String Dravik_Noisefile_RecordTypeToName(Dravik_Noisefile_RecordTypeType type);
char Dravik_Noisefile_RecordTypeToOneLetterCode(Dravik_Noisefile_RecordTypeType type);
KV_String Dravik_Noisefile_AircraftTypeToName(Dravik_Noisefile_AircraftTypeType type);
char Dravik_Noisefile_AircraftTypeToOneLetterCode(Dravik_Noisefile_AircraftTypeType type);
KV_String Dravik_Noisefile_InterpolationCodeToName(Dravik_Noisefile_InterpolationCodeType code);
// "VARIABLE", "PARALLEL" or "FIXED", as the preprocessor decks and the operations file write it.
KV_String Dravik_Noisefile_InterpolationCodeToUpperCaseName(Dravik_Noisefile_InterpolationCodeType code);
KV_String Dravik_Noisefile_InterpolationCodeToOneLetterCode(Dravik_Noisefile_InterpolationCodeType code);
// The code whose name equals the text ignoring case.
Dravik_Noisefile_InterpolationCodeType Dravik_Noisefile_InterpolationNameToCode(const KV_String &name);
const KV_String &Dravik_Noisefile_GetNoiseSuppressorName_None();
// The aircraft ID without its record letter.
KV_String Dravik_AircraftIdToShortAircraftId(const KV_String &id);

// The appearance of an operation power description as the lists show it: the case improvement
// (words keep their first letter, the rest lower case, the usual abbreviations restored), then
// the wording improvement (shorter units, "Power" and "Pwr" dropped, the degree sign as the two
// UTF-8 bytes 0xC2 0xB0, single blanks).
// The quick adds' answer when several power settings match the text typed (each matched
// description already set out one per line in `matchedLines`). A power level typed with no text
// ("p90") matches every setting: that answer asks for the setting's name instead of quoting an
// empty text.
KV_String Dravik_Noisefile_SeveralPowerSettingsMatchText(const KV_String &searchText,
                                                         const KV_String &matchedLines);

KV_String Dravik_ImproveCaseOfOperationPowerDescription(const KV_String &text);
KV_String Dravik_ImproveWordingOfOperationPowerDescription(const KV_String &text);
KV_String Dravik_ImproveAppearanceOfOperationPowerDescription(const KV_String &text);

struct Dravik_Noisefile_Record {
    struct PowerSettingType {
        double Value = 0.0;
        // 0 means no limit; always 0 in static records.
        double UpperLimit = 0.0;
        double LowerLimit = 0.0;
        KV_String Units;
    };

    Dravik_Noisefile_AircraftTypeType AircraftType = Dravik_Noisefile_AircraftType_Military;
    KV_String RecordKey;
    KV_String AircraftId;
    KV_String AircraftName;
    KV_String EngineName;
    int32_t NumberOfEngines = 1;
    KV_String NoiseSuppressor;
    int32_t Airspeed = 0;
    int32_t OperationPowerCode = 0;
    KV_String OperationPowerDescription;
    KV_String DragConfiguration;
    Dravik_Noisefile_InterpolationCodeType InterpolationCode = Dravik_Noisefile_InterpolationCode_Variable;
    int32_t NumPowerSettings = 0;
    KV_Vector<PowerSettingType> PowerSettings;

    bool IsHelicopter() const;
    bool IsPowerUnits(const KV_String &units) const;
    // The first setting in these units, or null: a record of an aircraft whose records carry
    // different units simply has no power in the units it lacks.
    const PowerSettingType *FindPowerSetting(const KV_String &units) const;
    // The first setting in these units; asking for units the record lacks is a failed assertion,
    // after which the first setting is answered.
    const PowerSettingType &GetPowerSetting(const KV_String &units) const;
    void Dump(KV_TextStreamFormatter &formatter, int32_t number) const;
};

using Dravik_NoisefileRecordIterator = KV_ReadOnlyIterator<Dravik_Noisefile_Record>;
using Dravik_NoisefileTextIterator = KV_ReadOnlyIterator<KV_String>;

class Dravik_Noisefile {
public:
    // Reads the flavour's files from its model folder and builds the indexes.
    explicit Dravik_Noisefile(Dravik_NoisefileFlavorType flavor);
    Dravik_Noisefile(const Dravik_Noisefile &) = delete;
    Dravik_Noisefile &operator=(const Dravik_Noisefile &) = delete;

    Dravik_NoisefileFlavorType GetFlavor() const { return Flavor; }
    void Dump(KV_TextStreamFormatter &formatter) const;

    // Lists of the whole database.
    Dravik_NoisefileTextIterator GetAircraftNames_Flyover() const;
    Dravik_NoisefileTextIterator GetAircraftNames_Static() const;
    Dravik_NoisefileTextIterator GetAircraftNames(Dravik_Noisefile_RecordTypeType type) const;
    Dravik_NoisefileTextIterator GetEngineNames_Flyover() const;
    Dravik_NoisefileTextIterator GetEngineNames_Static() const;
    Dravik_NoisefileTextIterator GetEngineNames(Dravik_Noisefile_RecordTypeType type) const;
    Dravik_NoisefileTextIterator GetNoiseSuppressorNames() const;
    Dravik_NoisefileRecordIterator GetAllRecords_Flyover() const;
    Dravik_NoisefileRecordIterator GetAllRecords_Static() const;
    Dravik_NoisefileRecordIterator GetAllRecords(Dravik_Noisefile_RecordTypeType type) const;

    // Existence and matching; an empty engine or suppressor means any.
    bool ContainsRecords_Flyover(KV_String name, KV_String engine) const;
    bool ContainsRecords_Static(KV_String name, KV_String engine, KV_String supp) const;
    bool ContainsRecords(Dravik_Noisefile_RecordTypeType type, KV_String name, KV_String engine,
                         KV_String supp) const;
    Dravik_NoisefileRecordIterator GetMatchingRecords_Flyover(KV_String name, KV_String engine) const;
    Dravik_NoisefileRecordIterator GetMatchingRecords_Static(KV_String name, KV_String engine,
                                                             KV_String supp) const;
    Dravik_NoisefileRecordIterator GetMatchingRecords(Dravik_Noisefile_RecordTypeType type, KV_String name,
                                                      KV_String engine, KV_String supp) const;

    // What a chosen aircraft offers, in order of first appearance.
    Dravik_NoisefileTextIterator GetAvailableEngines_Flyover(KV_String name) const;
    Dravik_NoisefileTextIterator GetAvailableEngines_Static(KV_String name) const;
    Dravik_NoisefileTextIterator GetAvailableNoiseSuppressors_Static(KV_String name, KV_String engine) const;
    Dravik_NoisefileTextIterator GetAvailablePowerUnits_Flyover(KV_String name, KV_String engine) const;
    Dravik_NoisefileTextIterator GetAvailablePowerUnits_Static(KV_String name, KV_String engine,
                                                               KV_String supp) const;
    bool IsPowerUnits_Flyover(KV_String name, KV_String engine, KV_String units) const;
    bool IsPowerUnits_Static(KV_String name, KV_String engine, KV_String supp, KV_String units) const;
    bool IsPowerUnits(Dravik_Noisefile_RecordTypeType type, KV_String name, KV_String engine, KV_String supp,
                      KV_String units) const;

    // Defaults for a new operation: the first of each list.
    KV_String GetDefaultAircraft_Flyover() const;
    KV_String GetDefaultAircraft_Static() const;
    KV_String GetDefaultEngine_Flyover(KV_String name) const;
    KV_String GetDefaultEngine_Static(KV_String name) const;
    KV_String GetDefaultNoiseSuppressor_Static(KV_String name, KV_String engine) const;
    KV_String GetDefaultNoiseSuppressors_Static(KV_String name, KV_String engine) const;
    KV_String GetDefaultPowerUnits_Flyover(KV_String name, KV_String engine) const;
    KV_String GetDefaultPowerUnits_Static(KV_String name, KV_String engine, KV_String supp) const;

    // Aircraft IDs; both ID searches look in the one map of all IDs.
    bool FindFlyoverAircraftById(KV_String id, KV_String &name, KV_String &engine) const;
    bool FindStaticAircraftById(KV_String id, KV_String &name, KV_String &engine, KV_String &supp) const;
    KV_String FindFlyoverAircraftId(KV_String name, KV_String engine) const;
    KV_String FindStaticAircraftId(KV_String name, KV_String engine, KV_String supp) const;

    bool IsAircraftHelicopter(KV_String name) const;
    bool IsAircraftCivilian(KV_String name) const;

    // The record of the matching ones that fits the interpolation code and power level best
    // (trying the other codes in a fixed order), or "Missing Records in NOISEFILE". Records
    // without a setting in the units take no part.
    const Dravik_Noisefile_Record &GetClosestMatchingRecord(Dravik_Noisefile_RecordTypeType type,
                                                            KV_String name, KV_String engine, KV_String supp,
                                                            Dravik_Noisefile_InterpolationCodeType code,
                                                            double powerLevel, KV_String units) const;

private:
    using RecordList = KV_List<Dravik_Noisefile_Record *>;
    using RecordPointers = KV_Vector<const Dravik_Noisefile_Record *>;

    Dravik_NoisefileFlavorType Flavor;
    KV_Vector<Dravik_Noisefile_Record> FlyoverRecords;
    KV_Vector<Dravik_Noisefile_Record> StaticRecords;
    KV_Vector<KV_String> FlyoverAircraftNames;
    KV_Vector<KV_String> StaticAircraftNames;
    KV_Vector<KV_String> FlyoverEngineNames;
    KV_Vector<KV_String> StaticEngineNames;
    KV_Vector<KV_String> NoiseSuppressorNames;
    KV_Map<KV_String, RecordList> FlyoverRecordsByAircraftName;
    KV_Map<KV_String, RecordList> StaticRecordsByAircraftName;
    KV_Map<KV_String, const Dravik_Noisefile_Record *> RecordByAircraftId;
    KV_Map<KV_String, KV_String> FlyoverAircraftIdByNameAndEngine;
    KV_Map<KV_String, KV_String> StaticAircraftIdByNameEngineAndSuppressor;

    void ReadNoisefile(const KV_FileName &file, Dravik_Noisefile_RecordTypeType type);
    void ReadNoisefileRecord(KV_FortranStyleTextStreamParser &parser, int32_t &count,
                             Dravik_Noisefile_RecordTypeType type);
    void BuildIndexes(Dravik_Noisefile_RecordTypeType type);
    void CheckAircraftIds(Dravik_Noisefile_RecordTypeType type);
    KV_Vector<Dravik_Noisefile_Record> &Records(Dravik_Noisefile_RecordTypeType type);
    const KV_Vector<Dravik_Noisefile_Record> &Records(Dravik_Noisefile_RecordTypeType type) const;
    const RecordList *RecordsNamed(Dravik_Noisefile_RecordTypeType type, const KV_String &name) const;
    RecordPointers Matching(Dravik_Noisefile_RecordTypeType type, const KV_String &name,
                            const KV_String &engine, const KV_String &supp) const;
    // The first of the matching records, in the order Matching lists them, for which the
    // predicate holds, or null; without building the list.
    template <class Predicate>
    const Dravik_Noisefile_Record *FindMatching(Dravik_Noisefile_RecordTypeType type, const KV_String &name,
                                                const KV_String &engine, const KV_String &supp,
                                                Predicate &&predicate) const;
    const Dravik_Noisefile_Record *FirstMatching(Dravik_Noisefile_RecordTypeType type, const KV_String &name,
                                                 const KV_String &engine, const KV_String &supp) const;
};

// The one database of the flavour, read on first use; a failed read keeps nothing, so the next
// call reads the files again.
const Dravik_Noisefile &Dravik_GetNoisefile(Dravik_NoisefileFlavorType flavor);

// The older airfield cases' numeric aircraft codes, converted to today's names.
struct Dravik_OldToNewAircraftCode {
    KV_String FlyoverAircraftName;
    KV_String FlyoverEngineName;
    KV_String StaticAircraftName;
    KV_String StaticEngineName;
    KV_String NoiseSuppressor;
    bool IsFlyoverAircraft = false;
    bool IsStaticAircraft = false;
};
using Dravik_OldToNewAircraftCodeTable = KV_Map<int32_t, Dravik_OldToNewAircraftCode>;
// Reads a code table, each entry checked against the airfield database: a code given twice, or
// names the database has no records for, stop the read with an error naming the file and line.
Dravik_OldToNewAircraftCodeTable Dravik_ReadOldToNewAircraftCodeTable(const KV_FileName &file,
                                                                      const Dravik_Noisefile &db);
KV_FileName Dravik_GetOldToNewAircraftCodeTableFileName();
bool Dravik_UpdateTessam6xFlyoverAircraftCode(int32_t oldCode, KV_String &aircraft, KV_String &engine);
bool Dravik_UpdateTessam6xStaticAircraftCode(int32_t oldCode, KV_String &aircraft, KV_String &engine,
                                             KV_String &suppressor);
// Builds the table from its file when it holds no entries yet (start-up does this at once).
void Dravik_ReadOldToNewAircraftCodeTable();
