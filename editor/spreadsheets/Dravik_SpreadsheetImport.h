#pragma once
// The steps the three operations imports share: the stored options of the flight and airspace
// imports and their columns adapted to the daily periods; once the workbook's rows are read, the
// profiles of the sheet set against those of the case, the linked objects the case lacks, the
// report sections whose explanation follows the user's choices, the counts a row gives a profile;
// and the end of every import, once the user has accepted its report. Each import keeps its own
// texts and the fields only it reads.

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_HistoryEventType.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetOptions.h"

#include "KV_StringStream.h"
#include "KV_UID.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// The sheet's profile names set against the case's profiles of one type: the names in both and
// those only in the sheet, in the sheet's order; the case's profiles the sheet lacks, with their
// ids, in the case's order.
struct Dravik_SpreadsheetProfileComparison {
    std::vector<KV_String> Both;
    std::vector<KV_String> SheetOnly;
    std::vector<KV_String> CaseOnly;
    std::vector<KV_UID> CaseOnlyIds;
};

Dravik_SpreadsheetProfileComparison
Dravik_CompareSpreadsheetProfiles(const std::vector<KV_String> &sheetNames,
                                  const std::set<std::string> &sheetNameSet, const KV_UID &profileTypeId,
                                  Dravik_Case &aCase);

// What sets an operations import's rows against the case's profiles of one type: the type, the
// aircraft a profile is written with in the sheet, the words for a profile in a refusal ("flight
// profile"), the workbook the refusals name and the title they carry.
struct Dravik_SpreadsheetProfileMatching {
    KV_UID ProfileTypeId;
    std::function<KV_String(const Dravik_Chunk &)> AircraftOf;
    KV_String ProfileKind;
    KV_FileName File;
    KV_String RefusalTitle = Dravik_SpreadsheetRefusalTitle;
};

// Sets the rows against the case: a row is matched by every field it gives, its profile's name
// and, where the sheet gives one, its aircraft. Each record then holds the id of the profile it
// updates (null for a name the case lacks). Where the case holds more than one profile of a name,
// the names in the lists carry the aircraft in parentheses. Refused as a row of the sheet, naming
// the profile: a row whose aircraft no profile of its name flies, a row that cannot tell apart
// the case's profiles of its name (it gives no aircraft, or they fly the same one), two rows of one
// profile (the second).
Dravik_SpreadsheetProfileComparison
Dravik_MatchSpreadsheetProfiles(std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                const Dravik_SpreadsheetProfileMatching &matching, Dravik_Case &aCase);

// The message that refuses the second row of a profile: "More than one row has a flight profile
// named "Alpha"."
KV_String Dravik_SpreadsheetSecondRowRefusal(const KV_String &profileKind, const KV_String &name);

// The keys a flight or airspace import's case files store its options under, where they name the
// kind of profile or linked object.
struct Dravik_OperationsImportKeys {
    const char *ProfileNameColumn;
    const char *LinkedNameColumn;
    const char *ImportLinkedObjects;
    const char *LinkedMissingFromCaseAction;
    // The last of the linked-object actions: a flight import may also add the track (2).
    int32_t HighestLinkedMissingFromCaseAction;
};

// The stored options of a flight or airspace import after its file, in stored and hashed order:
// the five columns, whether the linked objects are read, and the three actions.
template <class Options>
std::vector<Dravik_SpreadsheetOptionsField<Options>>
Dravik_OperationsImportFields(const Dravik_OperationsImportKeys &keys) {
    using O = Dravik_OperationsImportOptions;
    return {{keys.ProfileNameColumn, &O::ColumnNumber_ProfileName, nullptr, true},
            {"ColumnNumber_NumDayOps", &O::ColumnNumber_NumDayOps, nullptr, true},
            {"ColumnNumber_NumEveningOps", &O::ColumnNumber_NumEveningOps, nullptr, true},
            {"ColumnNumber_NumNightOps", &O::ColumnNumber_NumNightOps, nullptr, true},
            {keys.LinkedNameColumn, &O::ColumnNumber_LinkedName, nullptr, true},
            {keys.ImportLinkedObjects, nullptr, &O::ImportLinkedObjects},
            {"ProfileMissingFromCaseAction", &O::ProfileMissingFromCaseAction},
            {"ProfileMissingFromSpreadsheetAction", &O::ProfileMissingFromSpreadsheetAction},
            {keys.LinkedMissingFromCaseAction, &O::LinkedMissingFromCaseAction, nullptr, false,
             keys.HighestLinkedMissingFromCaseAction}};
}

// The import's columns adapted to the case's daily periods, as every command run does first.
void Dravik_FixUpOperationsImportColumns(Dravik_Chunk &chunk, Dravik_OperationsImportOptions &options);

// Where the import's options say the rows hold their values, until a row of the export's headings
// names the columns; names are cut to the lengths given, a profile is named in a refusal as one of
// profileKind ("flight profile"), and a row naming a profile of the type that the case holds is
// a row of counts.
Dravik_SpreadsheetOperationsLayout
Dravik_OperationsImportLayout(const Dravik_OperationsImportOptions &options,
                              const Dravik_SpreadsheetOperationsHeadings &headings, bool threePeriods,
                              int32_t maxProfileNameLength, int32_t maxLinkedNameLength,
                              const KV_String &profileKind, const KV_UID &profileTypeId, Dravik_Case &aCase);

// The end of an import whose report is written: the user is asked to accept the report (Cancel
// answers false and nothing changes); then the records are applied, the case's profiles the sheet
// lacks deleted when the action asks for it (1), and the report recorded as the history event
// (within the command, an import that changed nothing records none and says so instead, ending
// with unchangedWhy: what of the sheet the import does not read).
bool Dravik_FinishSpreadsheetImport(const KV_String &report, const KV_String &title,
                                    const std::function<void()> &applyRecords,
                                    const Dravik_SpreadsheetProfileComparison &profiles,
                                    int32_t profileMissingFromSpreadsheetAction,
                                    Dravik_HistoryEventTypeType historyEvent, Dravik_Case &aCase,
                                    const KV_String &unchangedWhy = KV_String());

// What every profile the import adds takes from its row beyond its counts: the aircraft, and the
// object it is flown on (linkedTaken says whether the row's linked name gives one: a name the case
// holds, or one the import adds). True where the import adds no profile.
struct Dravik_SpreadsheetNewProfilesTake {
    bool Aircraft = true;
    bool Linked = true;
};
Dravik_SpreadsheetNewProfilesTake
Dravik_WhatNewSpreadsheetProfilesTake(const std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                      const std::function<bool(const KV_String &)> &linkedTaken);

// Of the lines by what the new profiles take (none, the aircraft, the linked object, both), the
// ones that say what they take.
const std::vector<const char *> &
Dravik_SpreadsheetNewProfilesLines(const Dravik_SpreadsheetNewProfilesTake &take,
                                   const std::vector<const char *> (&byWhatTaken)[4]);

// The records' linked names that the case does not hold, each once, in the sheet's order.
std::vector<KV_String>
Dravik_MissingSpreadsheetLinkedNames(const std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                     const std::function<bool(const KV_String &)> &inCase);

// A report section whose explanation depends on what the user chose to do with its names: the
// intro, then the lines of the chosen action. Nothing is written for no names; a choice outside
// the table is a programming error, and the section then has the intro alone.
void Dravik_AppendImportActionSection(KV_StringStream &report, std::vector<const char *> intro,
                                      const std::vector<std::vector<const char *>> &byAction, int32_t action,
                                      const std::vector<KV_String> &names);

// The explanation of profiles that the import deletes from the case.
const std::vector<const char *> &Dravik_SpreadsheetDeletionLines();

// The profile a record names; one the case lacks is added under that name when addMissing is
// set, else the answer is null.
template <class Profile>
Profile *Dravik_ImportedSpreadsheetProfile(const KV_String &name, bool addMissing,
                                           Profile *(*find)(const KV_String &, Dravik_Case &),
                                           Profile *(*add)(Dravik_Case &), Dravik_Case &aCase) {
    Profile *profile = find(name, aCase);
    if (!profile && addMissing) {
        profile = add(aCase);
        profile->SetInstanceName(name);
    }
    return profile;
}

// The profile a matched record updates; for a record the case lacks, one added under its name when
// addMissing is set, else null.
template <class Profile>
Profile *Dravik_ImportedSpreadsheetProfile(const Dravik_SpreadsheetOperationsRecord &record, bool addMissing,
                                           Profile *(*add)(Dravik_Case &), Dravik_Case &aCase) {
    if (!record.ProfileId.IsNull())
        return dynamic_cast<Profile *>(aCase.GetChunkByInstanceId(record.ProfileId));
    if (!addMissing)
        return nullptr;
    Profile *profile = add(aCase);
    profile->SetInstanceName(record.ProfileName);
    return profile;
}

// A profile the import added for the record takes the record's aircraft, where the row names one,
// with that aircraft's default engine and power units in the flavour of the profile's noise data:
// the row is then matched to it, by its name and aircraft, when the sheet is imported again.
template <class Profile>
void Dravik_GiveSpreadsheetAircraft(Profile &profile, const Dravik_SpreadsheetOperationsRecord &record,
                                    Dravik_NoisefileFlavorType flavor) {
    if (!record.ProfileId.IsNull() || record.Aircraft.IsEmpty())
        return;
    profile.SetAircraft(record.Aircraft);
    profile.SetEngine(Dravik_GetDefaultEngine_Flyover(flavor, record.Aircraft));
    profile.SetPowerUnits(Dravik_GetDefaultPowerUnits_Flyover(flavor, record.Aircraft, profile.GetEngine()));
}

// The record's counts given to a profile; the evening only in a case of three daily periods.
template <class Profile>
void Dravik_SetSpreadsheetCounts(Profile &profile, const Dravik_SpreadsheetOperationsRecord &record,
                                 bool threePeriods) {
    profile.SetNumOperations_Day(record.NumDay);
    profile.SetNumOperations_Night(record.NumNight);
    if (threePeriods)
        profile.SetNumOperations_Evening(record.NumEvening);
}

// One section of an import's report: an empty line, the intro lines, an empty line, the names
// indented by four blanks and an empty line; nothing when there are no names.
void Dravik_AppendImportReportSection(KV_StringStream &report, const std::vector<const char *> &intro,
                                      const std::vector<KV_String> &names);
