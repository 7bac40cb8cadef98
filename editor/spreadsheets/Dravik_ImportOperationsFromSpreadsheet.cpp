#include "Dravik_ImportOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_Model.h"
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

class Dravik_Chunk_SpreadsheetImportOptions : public Dravik_Chunk,
                                              public Dravik_FlightOperationsImportOptions {
public:
    ~Dravik_Chunk_SpreadsheetImportOptions() override = default;

    void SaveToFolder(KV_RegistryFolder *folder) const override {
        Dravik_Chunk::SaveToFolder(folder);
        KV_SetInt32(folder, "ImportFilenameMethod", ImportFilenameMethod);
        KV_SetFileName(folder, "ManualFilename", ManualFilename);
        for (const ColumnField &c : Columns())
            KV_SetInt32(folder, c.Key, this->*c.Field);
        KV_SetBool(folder, "ImportFlightTracks", ImportFlightTracks);
        for (const ActionField &a : Actions())
            KV_SetInt32(folder, a.Key, this->*a.Field);
    }
    void LoadFromFolder(const KV_RegistryFolder *folder) override {
        Dravik_Chunk::LoadFromFolder(folder);
        NoteUpdate();
        const Dravik_Chunk_SpreadsheetImportOptions defaults;
        ImportFilenameMethod = KV_GetInt32(folder, "ImportFilenameMethod", 0);
        ManualFilename = KV_GetFileName(folder, "ManualFilename", KV_FileName());
        ImportFlightTracks = KV_GetBool(folder, "ImportFlightTracks", false);
        for (const ActionField &a : Actions())
            this->*a.Field = KV_GetInt32(folder, a.Key, defaults.*a.Field);
        for (const ColumnField &c : Columns())
            this->*c.Field =
                std::min(KV_GetInt32(folder, c.Key, defaults.*c.Field), Dravik_SpreadsheetMaxColumn);
    }
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_SpreadsheetImportOptions(*this); }
    void Hash(KV_Hasher &, KV_Hasher &, KV_Hasher &full) const override {
        full << ImportFilenameMethod << ManualFilename.GetPathName();
        for (const ColumnField &c : Columns())
            full << this->*c.Field;
        full << static_cast<uint8_t>(ImportFlightTracks ? 1 : 0);
        for (const ActionField &a : Actions())
            full << this->*a.Field;
    }

    struct ColumnField {
        const char *Key;
        int32_t Dravik_FlightOperationsImportOptions::*Field;
    };
    // The five columns in their stored and hashed order.
    static const std::vector<ColumnField> &Columns() {
        using O = Dravik_FlightOperationsImportOptions;
        static const std::vector<ColumnField> columns{
            {"ColumnNumber_FlightProfileName", &O::ColumnNumber_FlightProfileName},
            {"ColumnNumber_NumDayOps", &O::ColumnNumber_NumDayOps},
            {"ColumnNumber_NumEveningOps", &O::ColumnNumber_NumEveningOps},
            {"ColumnNumber_NumNightOps", &O::ColumnNumber_NumNightOps},
            {"ColumnNumber_FlightTrackName", &O::ColumnNumber_FlightTrackName},
        };
        return columns;
    }
    using ActionField = ColumnField;
    // The three actions in their stored and hashed order.
    static const std::vector<ActionField> &Actions() {
        using O = Dravik_FlightOperationsImportOptions;
        static const std::vector<ActionField> actions{
            {"ProfileMissingFromCaseAction", &O::ProfileMissingFromCaseAction},
            {"ProfileMissingFromSpreadsheetAction", &O::ProfileMissingFromSpreadsheetAction},
            {"TrackMissingFromCaseAction", &O::TrackMissingFromCaseAction},
        };
        return actions;
    }
};

const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetImportOptions>
    ChunkType_SpreadsheetImportOptions(OptionsTypeId(), "Spreadsheet Import Options");

Dravik_Chunk_SpreadsheetImportOptions &Dravik_GetSpreadsheetImportOptions(Dravik_Case &aCase) {
    return Dravik_GetSpreadsheetOptions<Dravik_Chunk_SpreadsheetImportOptions>(OptionsTypeId(), aCase,
                                                                               SourceFile);
}

KV_FileName GetDefaultImportFileName() {
    return Dravik_GetDefaultSpreadsheetFileName(Dravik_GetDefaultFlightOperationsSpreadsheetSuffix());
}

void FixUpOptionColumnNumbers(Dravik_Chunk_SpreadsheetImportOptions &o) {
    Dravik_FixUpSpreadsheetEveningColumn(
        o, o.ColumnNumber_NumDayOps, o.ColumnNumber_NumEveningOps,
        {&o.ColumnNumber_NumNightOps, &o.ColumnNumber_FlightProfileName, &o.ColumnNumber_FlightTrackName});
}

using ImportRecordStruct = Dravik_SpreadsheetOperationsRecord;

std::vector<ImportRecordStruct> ReadRecords(const Dravik_SpreadsheetReader &reader,
                                            const Dravik_Chunk_SpreadsheetImportOptions &options,
                                            bool threePeriods, std::set<std::string> &names) {
    Dravik_SpreadsheetOperationsLayout layout;
    layout.ProfileNameColumn = options.ColumnNumber_FlightProfileName;
    layout.NumDayColumn = options.ColumnNumber_NumDayOps;
    layout.NumEveningColumn = options.ColumnNumber_NumEveningOps;
    layout.NumNightColumn = options.ColumnNumber_NumNightOps;
    layout.LinkedNameColumn = options.ColumnNumber_FlightTrackName;
    layout.ThreePeriods = threePeriods;
    layout.ReadLinkedNames = options.ImportFlightTracks;
    layout.MaxProfileNameLength = Dravik_GetFlightProfileChunkType()->GetMaxNameLength();
    layout.MaxLinkedNameLength = Dravik_GetFlightTrackChunkType()->GetMaxNameLength();
    layout.ProfileKind = "a flight profile";
    return Dravik_ReadSpreadsheetOperationsRecords(reader, layout, names);
}

void ImportOperations(Dravik_Chunk_SpreadsheetImportOptions &options) {
    const KV_FileName fileName = Dravik_SpreadsheetFileNameToUse(
        options.ImportFilenameMethod, options.ManualFilename, GetDefaultImportFileName);
    const Dravik_SpreadsheetReader reader(fileName);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const bool threePeriods = Dravik_SpreadsheetNumDailyPeriods(aCase) == 3;
    const bool tracks = options.ImportFlightTracks;
    std::set<std::string> names;
    const std::vector<ImportRecordStruct> records = ReadRecords(reader, options, threePeriods, names);
    const Dravik_SpreadsheetProfileComparison profiles = Dravik_CompareSpreadsheetProfiles(
        Dravik_SpreadsheetProfileNames(records), names, Dravik_GetFlightProfileChunkTypeId(), aCase);
    const std::vector<KV_String> missingTracks =
        tracks ? Dravik_MissingSpreadsheetLinkedNames(
                     records, [&aCase](const KV_String &name) { return Dravik_GetFlightTrack(name, aCase); })
               : std::vector<KV_String>();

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
        {{"New flight profiles with these names will be added to the Dravik case.  The",
          "daily flight profile operation counts for these new flight profiles will be set",
          "to match the values in the spreadsheet file.  You will need to edit each of",
          "these new profiles and set their other options, such as the flight track and the", "aircraft."},
         {"These profiles will not be imported from the spreadsheet file."}},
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
        options.TrackMissingFromCaseAction, missingTracks);

    if (Dravik_GetCaseUserInterface().AskAboutReport(
            report, "Importing flight profiles from spreadsheet file " + shortName) == Dravik_Answer::Cancel)
        throw KV_CancelCurrentOperationException();

    for (const ImportRecordStruct &r : records) {
        Dravik_Chunk_FlightProfile *profile = Dravik_ImportedSpreadsheetProfile<Dravik_Chunk_FlightProfile>(
            r.ProfileName, options.ProfileMissingFromCaseAction == 0, Dravik_GetFlightProfile,
            Dravik_AddFlightProfile, aCase);
        if (!profile)
            continue;
        Dravik_SetSpreadsheetCounts(*profile, r, threePeriods);
        if (!tracks)
            continue;
        Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(r.LinkedName, aCase);
        if (!track && options.TrackMissingFromCaseAction == 2) {
            track = Dravik_AddFlightTrack(aCase);
            KV_AssertText(track != nullptr, "FlightTrack", SourceFile);
            if (track)
                track->SetInstanceName(r.LinkedName);
        }
        if (track)
            profile->SetFlightTrack(track->GetInstanceId());
        else if (options.TrackMissingFromCaseAction == 1)
            profile->SetFlightTrack(KV_UID());
    }
    if (options.ProfileMissingFromSpreadsheetAction == 1)
        for (const KV_UID &id : profiles.CaseOnlyIds)
            aCase.DeleteChunk(id);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportFlightOps, report);
}
} // namespace

KV_UID Dravik_GetSpreadsheetImportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ImportOperationsFromSpreadsheet_FixUpColumns() {
    FixUpOptionColumnNumbers(Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase()));
}

void Dravik_ImportOperationsFromSpreadsheet_Read() {
    ImportOperations(Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase()));
}

void Dravik_ImportOperationsFromSpreadsheet() {
    Dravik_RunSpreadsheetCommand([] {
        Dravik_Chunk_SpreadsheetImportOptions &options =
            Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase());
        FixUpOptionColumnNumbers(options);
        Dravik_AskSpreadsheetOptions<Dravik_FlightOperationsImportOptions>(options, options);
        ImportOperations(options);
    });
}
