#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetImport.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_Set.h"
#include "KV_StringStream.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ImportAirspaceOperationsFromSpreadsheet";

const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("e877-49b8-7dca-6cca-06e8-cd16-34a2-4c13"));
    return id;
}

using Options = Dravik_AirspaceOperationsImportOptions;

const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix, "ImportFilenameMethod",
        Dravik_OperationsImportFields<Options>({"ColumnNumber_TrainingProfileName",
                                                "ColumnNumber_AreaOrRouteName", "ImportAreasOrRoutes",
                                                "AreaOrRouteMissingFromCaseAction", 1})};
    return layout;
}

using Dravik_Chunk_SpreadsheetImportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetImportOptions>
    ChunkType_SpreadsheetImportOptions(OptionsTypeId(), "Spreadsheet Airspace Op Import Options", SourceFile);

using ImportRecordStruct = Dravik_SpreadsheetOperationsRecord;

void ImportAirspaceOperations(Dravik_Chunk_SpreadsheetImportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    const Dravik_SpreadsheetReader reader(fileName);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const bool threePeriods = Dravik_SpreadsheetNumDailyPeriods(aCase) == 3;
    const bool areas = options.ImportLinkedObjects;
    const Dravik_SpreadsheetOperationsLayout layout = Dravik_OperationsImportLayout(
        options, Dravik_AirspaceOperationsSheetHeadings(), threePeriods,
        Dravik_GetTrainingProfileChunkType()->GetMaxNameLength(),
        std::max(Dravik_GetMilitaryOperatingAreaChunkType()->GetMaxNameLength(),
                 Dravik_GetMilitaryTrainingRouteChunkType()->GetMaxNameLength()),
        "airspace profile", Dravik_GetTrainingProfileChunkTypeId(), aCase);
    std::vector<ImportRecordStruct> records = Dravik_ReadSpreadsheetOperationsRecords(reader, layout);
    const Dravik_SpreadsheetProfileComparison profiles =
        Dravik_MatchSpreadsheetProfiles(records,
                                        {Dravik_GetTrainingProfileChunkTypeId(),
                                         [](const Dravik_Chunk &profile) {
                                             const auto *training =
                                                 dynamic_cast<const Dravik_Chunk_TrainingProfile *>(&profile);
                                             return training ? training->GetAircraft() : KV_String();
                                         },
                                         "airspace profile", fileName},
                                        aCase);
    const std::vector<KV_String> missingAreas =
        areas
            ? Dravik_MissingSpreadsheetLinkedNames(records,
                                                   [&aCase](const KV_String &name) {
                                                       return Dravik_GetMilitaryOperatingArea(name, aCase) ||
                                                              Dravik_GetMilitaryTrainingRoute(name, aCase);
                                                   })
            : std::vector<KV_String>();

    static const std::vector<const char *> newProfilesTake[4] = {
        {"to match the values in the spreadsheet file.  You will need to edit each of",
         "these new profiles and set their other options, such as the aircraft and engine."},
        {"to match the values in the spreadsheet file, and each takes the aircraft its row",
         "names, with its default engine.  You will need to edit each of these new",
         "profiles and set their other options, such as the area or route."},
        {"to match the values in the spreadsheet file, and each takes the area or route",
         "its row names.  You will need to edit each of these new profiles and set their",
         "other options, such as the aircraft and engine."},
        {"to match the values in the spreadsheet file, and each takes the aircraft and the",
         "area or route its row names, the aircraft with its default engine.  You may",
         "edit each of these new profiles to set their other options."}};
    std::vector<const char *> added{
        "New airspace profiles with these names will be added to the Dravik case.  The",
        "daily airspace profile operation counts for these new airspace profiles will be set"};
    for (const char *line : Dravik_SpreadsheetNewProfilesLines(
             Dravik_WhatNewSpreadsheetProfilesTake(records,
                                                   [&aCase](const KV_String &name) {
                                                       return Dravik_GetMilitaryOperatingArea(name, aCase) ||
                                                              Dravik_GetMilitaryTrainingRoute(name, aCase);
                                                   }),
             newProfilesTake))
        added.push_back(line);

    const KV_String shortName = fileName.GetFileName();
    KV_StringStream report;
    report << "Importing airspace profiles from spreadsheet file " << shortName << "\n\n";
    Dravik_AppendImportActionSection(
        report,
        {"The following airspace profiles appear in the Dravik case, but not in the", "spreadsheet file.",
         ""},
        {{"The daily airspace profile operation counts for these existing profiles will not", "be changed."},
         Dravik_SpreadsheetDeletionLines()},
        options.ProfileMissingFromSpreadsheetAction, profiles.CaseOnly);
    Dravik_AppendImportActionSection(
        report,
        {"The following airspace profiles appear in the spreadsheet file, but not in the", "Dravik case.",
         ""},
        {added, {"These profiles will not be imported from the spreadsheet file."}},
        options.ProfileMissingFromCaseAction, profiles.SheetOnly);
    Dravik_AppendImportReportSection(
        report,
        {"The following airspace profiles appear in both the Dravik case and the", "spreadsheet file.", "",
         "The daily airspace profile operation counts in the Dravik case will be updated to",
         "match the values in the spreadsheet file."},
        profiles.Both);
    Dravik_AppendImportActionSection(
        report,
        {"The following areas/routes appear in the spreadsheet file, but not in the", "Dravik case.", ""},
        {{"Any profiles that are associated with these areas/routes in the spreadsheet will",
          "have their areas/routes in the Dravik case left unchanged."},
         {"Any profiles that are associated with these areas/routes in the spreadsheet will",
          "have their areas/routes in the Dravik case set to \"undefined\".  You will need",
          "to visit each of these profiles and set their \"Area or Route\" property."}},
        options.LinkedMissingFromCaseAction, missingAreas);

    const auto apply = [&] {
        for (const ImportRecordStruct &r : records) {
            Dravik_Chunk_TrainingProfile *profile =
                Dravik_ImportedSpreadsheetProfile<Dravik_Chunk_TrainingProfile>(
                    r, options.ProfileMissingFromCaseAction == 0, Dravik_AddTrainingProfile, aCase);
            if (!profile)
                continue;
            Dravik_GiveSpreadsheetAircraft(*profile, r, Dravik_NoisefileFlavor_Rivvel);
            Dravik_SetSpreadsheetCounts(*profile, r, threePeriods);
            // A profile the import adds takes the area or route its row names even where those are
            // not imported: it has none of its own to keep.
            if (!areas && (!r.ProfileId.IsNull() || r.LinkedName.IsEmpty()))
                continue;
            if (auto *area = Dravik_GetMilitaryOperatingArea(r.LinkedName, aCase))
                profile->SetAreaOrRoute(area->GetInstanceId());
            else if (auto *route = Dravik_GetMilitaryTrainingRoute(r.LinkedName, aCase))
                profile->SetAreaOrRoute(route->GetInstanceId());
            else if (options.LinkedMissingFromCaseAction == 1)
                profile->SetAreaOrRoute(KV_UID());
        }
    };
    Dravik_FinishSpreadsheetImport(report, "Importing airspace profiles from spreadsheet file " + shortName,
                                   apply, profiles, options.ProfileMissingFromSpreadsheetAction,
                                   Dravik_HistoryEvent_ImportAirspaceOps, aCase,
                                   Dravik_SpreadsheetColumnsNotReadText(
                                       reader.GetRows(), Dravik_SpreadsheetOperationsHeadingsRead(layout)));
}
} // namespace

KV_UID Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns() {
    Dravik_Chunk_SpreadsheetImportOptions &options = ChunkType_SpreadsheetImportOptions.GetCurrent();
    Dravik_FixUpOperationsImportColumns(options, options);
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet_Read() {
    ImportAirspaceOperations(ChunkType_SpreadsheetImportOptions.GetCurrent());
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetImportOptions, ImportAirspaceOperations,
                                        [](Dravik_Chunk_SpreadsheetImportOptions &options) {
                                            Dravik_FixUpOperationsImportColumns(options, options);
                                        });
}
