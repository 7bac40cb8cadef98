#include "Dravik_SpreadsheetCommand.h"

#include "Dravik_Chunk_Site.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_SpreadsheetCommand";
}

int32_t Dravik_SpreadsheetNumDailyPeriods(Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    KV_AssertText(site != nullptr, "Site", SourceFile);
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3 ? 3 : 2;
}

std::vector<KV_UID> Dravik_SpreadsheetOptionalKeys(const KV_UID &profileTypeId,
                                                   const std::vector<KV_UID> &alwaysWritten,
                                                   Dravik_Case &aCase) {
    std::vector<KV_UID> keys;
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(profileTypeId, aCase); it.IsValid();
         it.Increment())
        if (std::find(alwaysWritten.begin(), alwaysWritten.end(), it.Value()) == alwaysWritten.end())
            keys.push_back(it.Value());
    return keys;
}

void Dravik_RunSpreadsheetCommand(const std::function<void()> &command) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    command();
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

KV_FileName Dravik_GetDefaultSpreadsheetFileName(const KV_String &suffix) {
    const KV_FileName caseFile = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    return KV_FileName(caseFile.GetPath() + caseFile.GetBase() + suffix);
}
