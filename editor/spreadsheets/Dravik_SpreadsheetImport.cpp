/*
 * Sets the rows read from an operations workbook against a case's profiles, then carries the
 * outcome through the report to the changes in the case. Matching writes the id of the profile
 * found into each record, and later steps take a null id to mean a new profile, so matching has to
 * come first. The comparison it returns supplies both the names for the report sections and the
 * ids that may be deleted at the end. Dravik_FinishSpreadsheetImport applies the records and
 * deletes profiles, and does so after the user has accepted the report.
 */
#include "Dravik_SpreadsheetImport.h"

#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk.h"
#include "Dravik_HistoryOptions.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"

#include <map>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_SpreadsheetImport";

// The length is passed so that the copy does not depend on a terminator. The sets and maps here
// compare these bytes exactly: two names that differ in letter case are two keys.
std::string Key(const KV_String &name) {
    return std::string(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
}
} // namespace

// Looks both ways: each sheet name is sought in the case, then each profile of the case in
// sheetNameSet. The set must hold the bytes of the same names as sheetNames, or a profile the
// sheet does have ends up in CaseOnly. With Alpha and Bravo in the sheet and Bravo and Charlie in
// the case, Both gets Bravo, SheetOnly Alpha and CaseOnly Charlie. A name repeated in sheetNames
// is listed again each time.
Dravik_SpreadsheetProfileComparison
Dravik_CompareSpreadsheetProfiles(const std::vector<KV_String> &sheetNames,
                                  const std::set<std::string> &sheetNameSet, const KV_UID &profileTypeId,
                                  Dravik_Case &aCase) {
    Dravik_SpreadsheetProfileComparison comparison;
    for (const KV_String &name : sheetNames)
        (aCase.GetChunkByInstanceName(profileTypeId, name) ? comparison.Both : comparison.SheetOnly)
            .push_back(name);
    for (auto it = aCase.GetChunksByTypeId(profileTypeId); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        if (!sheetNameSet.count(Key(chunk->GetInstanceName()))) {
            // Name and id are added together, so the same index in both lists means the same
            // profile.
            comparison.CaseOnly.push_back(chunk->GetInstanceName());
            comparison.CaseOnlyIds.push_back(chunk->GetInstanceId());
        }
    }
    return comparison;
}

namespace {
// Dravik_MatchSpreadsheetProfiles counts on the refusals not returning: its checks have no else
// branch, and the code after them takes the first candidate without looking again.
[[noreturn]] void RefuseRow(const Dravik_SpreadsheetOperationsRecord &record,
                            const Dravik_SpreadsheetProfileMatching &matching, const KV_String &message) {
    Dravik_RefuseSpreadsheetRow(matching.RefusalTitle, message, record.RowNumber, matching.File);
}

// The text in what follows the closing quote directly, so it brings its own leading blank or
// comma; the full stop is added here.
[[noreturn]] void RefuseNamedRow(const Dravik_SpreadsheetOperationsRecord &record,
                                 const Dravik_SpreadsheetProfileMatching &matching, const KV_String &what) {
    RefuseRow(record, matching,
              "The row names " + Dravik_SpreadsheetProfileKindWithArticle(matching.ProfileKind) + " \"" +
                  record.ProfileName + "\"" + what + ".");
}

[[noreturn]] void RefuseSecondRow(const Dravik_SpreadsheetOperationsRecord &record,
                                  const Dravik_SpreadsheetProfileMatching &matching,
                                  const KV_String &listedName) {
    RefuseRow(record, matching, Dravik_SpreadsheetSecondRowRefusal(matching.ProfileKind, listedName));
}
} // namespace

KV_String Dravik_SpreadsheetSecondRowRefusal(const KV_String &profileKind, const KV_String &name) {
    return "More than one row has " + Dravik_SpreadsheetProfileKindWithArticle(profileKind) + " named \"" +
           name + "\".";
}

// Works in three passes: index the case's profiles by name, settle each row, then collect the
// profiles that no row claimed. Ids are written as the rows are settled, so when a later row is
// refused the earlier records already hold theirs.
Dravik_SpreadsheetProfileComparison
Dravik_MatchSpreadsheetProfiles(std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                const Dravik_SpreadsheetProfileMatching &matching, Dravik_Case &aCase) {
    // The case's profiles by name, in the case's order.
    std::map<std::string, std::vector<const Dravik_Chunk *>> byName;
    // The map below is sorted by name, so this list is what keeps the case's own order for
    // CaseOnly.
    std::vector<const Dravik_Chunk *> caseProfiles;
    for (auto it = aCase.GetChunksByTypeId(matching.ProfileTypeId); it.IsValid(); it.Increment()) {
        caseProfiles.push_back(it.Value().Chunk);
        byName[Key(it.Value().Chunk->GetInstanceName())].push_back(it.Value().Chunk);
    }
    // Counts the profiles in the case, not the rows of the sheet: a name is shared even when the
    // sheet has a single row for it.
    const auto shared = [&](const KV_String &name) {
        const auto it = byName.find(Key(name));
        return it != byName.end() && it->second.size() > 1;
    };
    // With two profiles named Alpha in the case, the one flown by an F-16C is listed as "Alpha
    // (F-16C)"; a name held once stays plain.
    const auto listed = [&](const KV_String &name, const KV_String &aircraft) {
        return shared(name) ? name + " (" + aircraft + ")" : name;
    };

    Dravik_SpreadsheetProfileComparison comparison;
    std::set<KV_UID> matched;
    std::set<std::string> newNames;
    for (Dravik_SpreadsheetOperationsRecord &r : records) {
        const auto named = byName.find(Key(r.ProfileName));
        std::vector<const Dravik_Chunk *> candidates;
        if (named != byName.end())
            for (const Dravik_Chunk *chunk : named->second)
                if (r.Aircraft.IsEmpty() || matching.AircraftOf(*chunk) == r.Aircraft)
                    candidates.push_back(chunk);
        // Counted before the aircraft narrows the choice, which keeps a name the case lacks (a new
        // profile) apart from a known name with an aircraft that does not fit (a refusal).
        const size_t ofName = named == byName.end() ? 0 : named->second.size();
        if (ofName == 0) {
            // New names are told apart by name alone: two rows for a new Alpha are refused even
            // when they give different aircraft.
            if (!newNames.insert(Key(r.ProfileName)).second)
                RefuseSecondRow(r, matching, r.ProfileName);
            // ProfileId is left untouched here, so the record counts as new later on because it
            // arrived with a null id.
            comparison.SheetOnly.push_back(r.ProfileName);
            continue;
        }
        // Reached only by a row that gives an aircraft, since an empty one accepts every profile
        // of the name; the message can therefore quote it.
        if (candidates.empty())
            RefuseNamedRow(r, matching,
                           " with the aircraft \"" + r.Aircraft +
                               "\", but no profile of that name in the case "
                               "has that aircraft");
        // If the case has Alpha on an F-16C and Alpha on an F-15E, a row without an aircraft finds
        // two candidates and is refused, while a row giving F-16C finds one and goes on.
        if (candidates.size() > 1)
            RefuseNamedRow(
                r, matching,
                r.Aircraft.IsEmpty()
                    ? KV_Format(", but the case holds {$1} profiles of that name and the sheet gives no "
                                "\"{$2}\" column to tell them apart",
                                static_cast<int32_t>(candidates.size()),
                                KV_String(Dravik_SpreadsheetAircraftLabel))
                    : KV_Format(" with the aircraft \"{$1}\", but the case holds {$2} profiles of that "
                                "name with that aircraft",
                                r.Aircraft, static_cast<int32_t>(candidates.size())));
        const Dravik_Chunk &profile = *candidates.front();
        // Checked by id and not by name, so rows for the two Alphas above both pass. Two rows that
        // reach the same profile are refused even if one gives the aircraft and the other leaves
        // it out.
        if (!matched.insert(profile.GetInstanceId()).second)
            RefuseSecondRow(r, matching, listed(r.ProfileName, matching.AircraftOf(profile)));
        r.ProfileId = profile.GetInstanceId();
        comparison.Both.push_back(listed(r.ProfileName, matching.AircraftOf(profile)));
    }
    for (const Dravik_Chunk *chunk : caseProfiles)
        if (!matched.count(chunk->GetInstanceId())) {
            comparison.CaseOnly.push_back(listed(chunk->GetInstanceName(), matching.AircraftOf(*chunk)));
            comparison.CaseOnlyIds.push_back(chunk->GetInstanceId());
        }
    return comparison;
}

// Both answers start true and one new row can turn them false for good: of three new rows, a
// single one without an aircraft makes Aircraft false. Rows that update a profile are passed over.
Dravik_SpreadsheetNewProfilesTake
Dravik_WhatNewSpreadsheetProfilesTake(const std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                      const std::function<bool(const KV_String &)> &linkedTaken) {
    Dravik_SpreadsheetNewProfilesTake take;
    for (const Dravik_SpreadsheetOperationsRecord &r : records)
        if (r.ProfileId.IsNull()) {
            take.Aircraft &= !r.Aircraft.IsEmpty();
            // The empty name is ruled out first, so linkedTaken is not asked about it.
            take.Linked &= !r.LinkedName.IsEmpty() && linkedTaken(r.LinkedName);
        }
    return take;
}

const std::vector<const char *> &
Dravik_SpreadsheetNewProfilesLines(const Dravik_SpreadsheetNewProfilesTake &take,
                                   const std::vector<const char *> (&byWhatTaken)[4]) {
    // The aircraft counts 1 and the linked object 2, so the table must be ordered none, aircraft,
    // linked, both: a take of the linked object alone reads entry 2. The result refers into the
    // caller's table and lives no longer than it does.
    return byWhatTaken[(take.Aircraft ? 1 : 0) + (take.Linked ? 2 : 0)];
}

// An empty linked name is put to inCase like the others, and is listed once if the answer is
// false.
std::vector<KV_String>
Dravik_MissingSpreadsheetLinkedNames(const std::vector<Dravik_SpreadsheetOperationsRecord> &records,
                                     const std::function<bool(const KV_String &)> &inCase) {
    std::vector<KV_String> missing;
    std::set<std::string> listed;
    for (const Dravik_SpreadsheetOperationsRecord &r : records)
        if (!inCase(r.LinkedName) && listed.insert(Key(r.LinkedName)).second)
            missing.push_back(r.LinkedName);
    return missing;
}

// The intro is taken by value because the lines of the chosen action are appended to it before the
// section is written.
void Dravik_AppendImportActionSection(KV_StringStream &report, std::vector<const char *> intro,
                                      const std::vector<std::vector<const char *>> &byAction, int32_t action,
                                      const std::vector<KV_String> &names) {
    if (names.empty())
        return;
    // The lower bound matters as much as the upper: a negative action cast to size_t would become
    // a huge index.
    if (action >= 0 && action < static_cast<int32_t>(byAction.size())) {
        const std::vector<const char *> &lines = byAction[static_cast<size_t>(action)];
        intro.insert(intro.end(), lines.begin(), lines.end());
    } else {
        KV_AssertText(false, "false", SourceFile);
    }
    Dravik_AppendImportReportSection(report, intro, names);
}

const std::vector<const char *> &Dravik_SpreadsheetDeletionLines() {
    static const std::vector<const char *> lines{
        "These profiles will be deleted from the Dravik case.", "",
        "CAUTION : Make sure that this is what you want to do!  These profiles will be",
        "permanently deleted from the Dravik case.  Press the Cancel button if you are", "not sure."};
    return lines;
}

void Dravik_AppendImportReportSection(KV_StringStream &report, const std::vector<const char *> &intro,
                                      const std::vector<KV_String> &names) {
    if (names.empty())
        return;
    report << "\n";
    for (const char *line : intro)
        report << line << "\n";
    report << "\n";
    for (const KV_String &name : names)
        report << "    " << name << "\n";
    report << "\n";
}

void Dravik_FixUpOperationsImportColumns(Dravik_Chunk &chunk, Dravik_OperationsImportOptions &o) {
    Dravik_FixUpSpreadsheetEveningColumn(
        chunk, o.ColumnNumber_NumDayOps, o.ColumnNumber_NumEveningOps,
        {&o.ColumnNumber_NumNightOps, &o.ColumnNumber_ProfileName, &o.ColumnNumber_LinkedName});
}

Dravik_SpreadsheetOperationsLayout
Dravik_OperationsImportLayout(const Dravik_OperationsImportOptions &options,
                              const Dravik_SpreadsheetOperationsHeadings &headings, bool threePeriods,
                              int32_t maxProfileNameLength, int32_t maxLinkedNameLength,
                              const KV_String &profileKind, const KV_UID &profileTypeId, Dravik_Case &aCase) {
    Dravik_SpreadsheetOperationsLayout layout;
    layout.ProfileNameColumn = options.ColumnNumber_ProfileName;
    layout.NumDayColumn = options.ColumnNumber_NumDayOps;
    layout.NumEveningColumn = options.ColumnNumber_NumEveningOps;
    layout.NumNightColumn = options.ColumnNumber_NumNightOps;
    layout.LinkedNameColumn = options.ColumnNumber_LinkedName;
    layout.ThreePeriods = threePeriods;
    layout.ReadLinkedNames = options.ImportLinkedObjects;
    layout.MaxProfileNameLength = maxProfileNameLength;
    layout.MaxLinkedNameLength = maxLinkedNameLength;
    layout.ProfileKind = profileKind;
    layout.Headings = headings;
    // The type id is copied but the case is held by reference, so the layout must not be used
    // after the case is gone.
    layout.NamedInCase = [profileTypeId, &aCase](const KV_String &name) {
        return aCase.GetChunkByInstanceName(profileTypeId, name) != nullptr;
    };
    return layout;
}

bool Dravik_FinishSpreadsheetImport(const KV_String &report, const KV_String &title,
                                    const std::function<void()> &applyRecords,
                                    const Dravik_SpreadsheetProfileComparison &profiles,
                                    int32_t profileMissingFromSpreadsheetAction,
                                    Dravik_HistoryEventTypeType historyEvent, Dravik_Case &aCase,
                                    const KV_String &unchangedWhy) {
    if (Dravik_GetCaseUserInterface().AskAboutReport(report, title) == Dravik_Answer::Cancel)
        return false;
    // Cancel has already returned by now, so the case's profiles are still as the report describes
    // them. CaseOnlyIds was gathered before this call, so a profile added here is not among those
    // deleted next.
    applyRecords();
    if (profileMissingFromSpreadsheetAction == 1)
        for (const KV_UID &id : profiles.CaseOnlyIds)
            aCase.DeleteChunk(id);
    // Comes last because whether an event is recorded depends on whether the import changed the
    // case, which is settled only after the records and the deletions.
    Dravik_RecordHistoryEvent(historyEvent, report, unchangedWhy);
    return true;
}
