#include "Dravik_SpreadsheetImport.h"

#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk.h"
#include "Dravik_HistoryOptions.h"

#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_SpreadsheetImport";

std::string Key(const KV_String &name) {
    return std::string(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
}
} // namespace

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
            comparison.CaseOnly.push_back(chunk->GetInstanceName());
            comparison.CaseOnlyIds.push_back(chunk->GetInstanceId());
        }
    }
    return comparison;
}

std::vector<KV_String>
Dravik_SpreadsheetProfileNames(const std::vector<Dravik_SpreadsheetOperationsRecord> &records) {
    std::vector<KV_String> names;
    names.reserve(records.size());
    for (const Dravik_SpreadsheetOperationsRecord &r : records)
        names.push_back(r.ProfileName);
    return names;
}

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

void Dravik_AppendImportActionSection(KV_StringStream &report, std::vector<const char *> intro,
                                      const std::vector<std::vector<const char *>> &byAction, int32_t action,
                                      const std::vector<KV_String> &names) {
    if (names.empty())
        return;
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
Dravik_OperationsImportLayout(const Dravik_OperationsImportOptions &options, bool threePeriods,
                              int32_t maxProfileNameLength, int32_t maxLinkedNameLength,
                              const KV_String &profileKind) {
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
    return layout;
}

bool Dravik_FinishSpreadsheetImport(const KV_String &report, const KV_String &title,
                                    const std::function<void()> &applyRecords,
                                    const Dravik_SpreadsheetProfileComparison &profiles,
                                    int32_t profileMissingFromSpreadsheetAction,
                                    Dravik_HistoryEventTypeType historyEvent, Dravik_Case &aCase) {
    if (Dravik_GetCaseUserInterface().AskAboutReport(report, title) == Dravik_Answer::Cancel)
        return false;
    applyRecords();
    if (profileMissingFromSpreadsheetAction == 1)
        for (const KV_UID &id : profiles.CaseOnlyIds)
            aCase.DeleteChunk(id);
    Dravik_RecordHistoryEvent(historyEvent, report);
    return true;
}
