#include "Dravik_ImportOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetImport.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ImportOperationsFromSpreadsheet";

const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0012-c974-0000-ce1c-04c1-14e0-9265-d4d7"));
    return id;
}

using Options = Dravik_FlightOperationsImportOptions;

const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultFlightOperationsSpreadsheetSuffix, "ImportFilenameMethod",
        Dravik_OperationsImportFields<Options>({"ColumnNumber_FlightProfileName",
                                                "ColumnNumber_FlightTrackName", "ImportFlightTracks",
                                                "TrackMissingFromCaseAction", 2})};
    return layout;
}

using Dravik_Chunk_SpreadsheetImportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetImportOptions>
    ChunkType_SpreadsheetImportOptions(OptionsTypeId(), "Spreadsheet Import Options", SourceFile);

using ImportRecordStruct = Dravik_SpreadsheetOperationsRecord;

void ImportOperations(Dravik_Chunk_SpreadsheetImportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    const Dravik_SpreadsheetReader reader(fileName);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const bool threePeriods = Dravik_SpreadsheetNumDailyPeriods(aCase) == 3;
    const bool tracks = options.ImportLinkedObjects;
    const Dravik_SpreadsheetOperationsLayout layout =
        Dravik_OperationsImportLayout(options, Dravik_FlightOperationsSheetHeadings(), threePeriods,
                                      Dravik_GetFlightProfileChunkType()->GetMaxNameLength(),
                                      Dravik_GetFlightTrackChunkType()->GetMaxNameLength(), "flight profile",
                                      Dravik_GetFlightProfileChunkTypeId(), aCase);
    std::vector<ImportRecordStruct> records = Dravik_ReadSpreadsheetOperationsRecords(reader, layout);
    // The aircraft as the export writes it in the profile's row.
    const Dravik_SpreadsheetProfileComparison profiles = Dravik_MatchSpreadsheetProfiles(
        records,
        {Dravik_GetFlightProfileChunkTypeId(),
         [&aCase](const Dravik_Chunk &profile) {
             return Dravik_GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_AircraftName(),
                                                          profile, aCase, false);
         },
         "flight profile", fileName},
        aCase);
    const std::vector<KV_String> missingTracks =
        tracks ? Dravik_MissingSpreadsheetLinkedNames(
                     records, [&aCase](const KV_String &name) { return Dravik_GetFlightTrack(name, aCase); })
               : std::vector<KV_String>();

    // A profile the import adds takes the row's track where the case holds it or the import adds it.
    const bool addsTracks = tracks && options.LinkedMissingFromCaseAction == 2;
    static const std::vector<const char *> newProfilesTake[4] = {
        {"to match the values in the spreadsheet file.  You will need to edit each of",
         "these new profiles and set their other options, such as the flight track and the", "aircraft."},
        {"to match the values in the spreadsheet file, and each takes the aircraft its row",
         "names.  You will need to edit each of these new profiles and set their other",
         "options, such as the flight track."},
        {"to match the values in the spreadsheet file, and each takes the flight track its",
         "row names.  You will need to edit each of these new profiles and set their other",
         "options, such as the aircraft."},
        {"to match the values in the spreadsheet file, and each takes the aircraft and the",
         "flight track its row names.  You may edit each of these new profiles to set",
         "their other options."}};
    std::vector<const char *> added{
        "New flight profiles with these names will be added to the Dravik case.  The",
        "daily flight profile operation counts for these new flight profiles will be set"};
    for (const char *line : Dravik_SpreadsheetNewProfilesLines(
             Dravik_WhatNewSpreadsheetProfilesTake(
                 records,
                 [&](const KV_String &name) { return addsTracks || Dravik_GetFlightTrack(name, aCase); }),
             newProfilesTake))
        added.push_back(line);

    const KV_String shortName = fileName.GetFileName();
    KV_StringStream report;
    report << "Importing flight profiles from spreadsheet file " << shortName << "\n\n";
    Dravik_AppendImportActionSection(
        report,
        {"The following flight profiles appear in the Dravik case, but not in the", "spreadsheet file.", ""},
        {{"The daily flight profile operation counts for these existing profiles will not", "be changed."},
         Dravik_SpreadsheetDeletionLines()},
        options.ProfileMissingFromSpreadsheetAction, profiles.CaseOnly);
    Dravik_AppendImportActionSection(
        report,
        {"The following flight profiles appear in the spreadsheet file, but not in the", "Dravik case.", ""},
        {added, {"These profiles will not be imported from the spreadsheet file."}},
        options.ProfileMissingFromCaseAction, profiles.SheetOnly);
    Dravik_AppendImportReportSection(
        report,
        {"The following flight profiles appear in both the Dravik case and the", "spreadsheet file.", "",
         "The daily flight profile operation counts in the Dravik case will be updated to",
         "match the values in the spreadsheet file."},
        profiles.Both);
    Dravik_AppendImportActionSection(
        report,
        {"The following flight tracks appear in the spreadsheet file, but not in the", "Dravik case.", ""},
        {{"Any profiles that are associated with these tracks in the spreadsheet will",
          "have their tracks in the Dravik case left unchanged."},
         {"Any profiles that are associated with these tracks in the spreadsheet will",
          "have their tracks in the Dravik case set to \"undefined\".  You will need",
          "to visit each of these profiles and set their flight tracks."},
         {"New flight tracks with these names will be added to the Dravik case.  You",
          "will need to edit each of these new tracks and set their options, such as",
          "the runway and the track segments."}},
        options.LinkedMissingFromCaseAction, missingTracks);

    const auto apply = [&] {
        for (const ImportRecordStruct &r : records) {
            Dravik_Chunk_FlightProfile *profile =
                Dravik_ImportedSpreadsheetProfile<Dravik_Chunk_FlightProfile>(
                    r, options.ProfileMissingFromCaseAction == 0, Dravik_AddFlightProfile, aCase);
            if (!profile)
                continue;
            Dravik_GiveSpreadsheetAircraft(*profile, r, Dravik_NoisefileFlavor_Tessam);
            Dravik_SetSpreadsheetCounts(*profile, r, threePeriods);
            // A profile the import adds takes the track its row names even where the tracks are not
            // imported: it has none of its own to keep.
            if (!tracks && (!r.ProfileId.IsNull() || r.LinkedName.IsEmpty()))
                continue;
            Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(r.LinkedName, aCase);
            if (!track && options.LinkedMissingFromCaseAction == 2) {
                track = Dravik_AddFlightTrack(aCase);
                KV_AssertText(track != nullptr, "FlightTrack", SourceFile);
                if (track)
                    track->SetInstanceName(r.LinkedName);
            }
            if (track)
                profile->SetFlightTrack(track->GetInstanceId());
            else if (options.LinkedMissingFromCaseAction == 1)
                profile->SetFlightTrack(KV_UID());
        }
    };
    if (!Dravik_FinishSpreadsheetImport(
            report, "Importing flight profiles from spreadsheet file " + shortName, apply, profiles,
            options.ProfileMissingFromSpreadsheetAction, Dravik_HistoryEvent_ImportFlightOps, aCase,
            Dravik_SpreadsheetColumnsNotReadText(reader.GetRows(),
                                                 Dravik_SpreadsheetOperationsHeadingsRead(layout))))
        throw KV_CancelCurrentOperationException();
}
} // namespace

KV_UID Dravik_GetSpreadsheetImportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ImportOperationsFromSpreadsheet_FixUpColumns() {
    Dravik_Chunk_SpreadsheetImportOptions &options = ChunkType_SpreadsheetImportOptions.GetCurrent();
    Dravik_FixUpOperationsImportColumns(options, options);
}

void Dravik_ImportOperationsFromSpreadsheet_Read() {
    ImportOperations(ChunkType_SpreadsheetImportOptions.GetCurrent());
}

void Dravik_ImportOperationsFromSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetImportOptions, ImportOperations,
                                        [](Dravik_Chunk_SpreadsheetImportOptions &options) {
                                            Dravik_FixUpOperationsImportColumns(options, options);
                                        });
}
