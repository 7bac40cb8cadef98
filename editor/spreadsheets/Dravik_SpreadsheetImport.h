#pragma once
// The steps the three operations imports share once the workbook's rows are read: the profiles
// of the sheet set against those of the case, the linked objects the case lacks, the report
// sections whose explanation follows the user's choices, and the counts a row gives a profile.
// Each import keeps its own options, texts and the fields only it reads.

#include "Dravik_Case.h"
#include "Dravik_SpreadsheetFile.h"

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

// The names of the records in the sheet's order.
std::vector<KV_String>
Dravik_SpreadsheetProfileNames(const std::vector<Dravik_SpreadsheetOperationsRecord> &records);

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
