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
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetExportOptionsPages.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetImport.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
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
constexpr int32_t MaxColumn = Dravik_SpreadsheetMaxColumn;

const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0012-c974-0000-ce1c-04c1-14e0-9265-d4d7"));
    return id;
}

class Dravik_Chunk_SpreadsheetImportOptions : public Dravik_Chunk {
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
            this->*c.Field = std::min(KV_GetInt32(folder, c.Key, defaults.*c.Field), MaxColumn);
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

    int32_t ImportFilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ColumnNumber_FlightProfileName = 2;
    int32_t ColumnNumber_NumDayOps = 5;
    int32_t ColumnNumber_NumEveningOps = -1; // -1: the case has no evening period
    int32_t ColumnNumber_NumNightOps = 6;
    int32_t ColumnNumber_FlightTrackName = 3;
    bool ImportFlightTracks = false;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
    int32_t TrackMissingFromCaseAction = 0;          // 0 leave the track, 1 set it undefined, 2 add it

    struct ColumnField {
        const char *Key;
        int32_t Dravik_Chunk_SpreadsheetImportOptions::*Field;
    };
    // The five columns in their stored and hashed order.
    static const std::vector<ColumnField> &Columns() {
        using O = Dravik_Chunk_SpreadsheetImportOptions;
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
        using O = Dravik_Chunk_SpreadsheetImportOptions;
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

// An evening column goes in right after the day column, and the columns behind it move one place
// right, as in a file exported from a case with three periods; back in two periods it goes again.
// A column moved right stays within the selectable columns.
void FixUpOptionColumnNumbers(Dravik_Chunk_SpreadsheetImportOptions &o) {
    const int32_t periods = Dravik_SpreadsheetNumDailyPeriods(*Dravik_GetCurrentCase());
    if (periods == 3 && o.ColumnNumber_NumEveningOps < 1) {
        o.NoteUpdate();
        const int32_t evening = o.ColumnNumber_NumDayOps + 1;
        o.ColumnNumber_NumEveningOps = evening;
        for (int32_t *c : {&o.ColumnNumber_NumNightOps, &o.ColumnNumber_FlightProfileName,
                           &o.ColumnNumber_FlightTrackName})
            if (*c >= evening)
                *c = std::min(*c + 1, MaxColumn);
    } else if (periods != 3 && o.ColumnNumber_NumEveningOps > 0) {
        o.NoteUpdate();
        const int32_t evening = o.ColumnNumber_NumEveningOps;
        for (int32_t *c : {&o.ColumnNumber_NumDayOps, &o.ColumnNumber_NumNightOps,
                           &o.ColumnNumber_FlightProfileName, &o.ColumnNumber_FlightTrackName})
            if (*c > evening)
                --*c;
        o.ColumnNumber_NumEveningOps = -1;
    }
}

class ImportOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    explicit ImportOptionsDialogBox(Dravik_Chunk_SpreadsheetImportOptions &options)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Import Flight Operations from Spreadsheet") {
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "Dravik_ImportOperationsToSpreadsheetOptionsDialogBox"));
        AddHelpTopic("Dravik_EditingFlightOpsWithSpreadsheet_id", 0);
        AddHelpTopic("Dravik_EditingFlightOpsWithSpreadsheet_Importing_id", 0);
        AddPage(new Dravik_SpreadsheetFilePage(
            options, options.ImportFilenameMethod, options.ManualFilename, GetDefaultImportFileName,
            {"Import operations from default spreadsheet file",
             "Import operations from the following spreadsheet file:",
             "Flight operations will be read from the spreadsheet file specified above.\n"
             "This file must be formatted in XML Spreadsheet format.  Recent versions of\n"
             "Microsoft Excel can save spreadsheets in this format.\n\n"
             "To save a spreadsheet in XML Spreadsheet format, choose \"Save As\" from Excel's\n"
             "\"File\" menu, then select \"XML Spreadsheet\" for the save as type."}));
        std::vector<Dravik_SpreadsheetColumnsPage::ColumnType> columns{
            {"Flight Profile Name Column:  ", &options.ColumnNumber_FlightProfileName},
            {"Num Day Ops Column:  ", &options.ColumnNumber_NumDayOps}};
        if (Dravik_SpreadsheetNumDailyPeriods(*Dravik_GetCurrentCase()) == 3)
            columns.push_back({"Num Evening Ops Column:  ", &options.ColumnNumber_NumEveningOps});
        columns.push_back({"Num Night Ops Column:  ", &options.ColumnNumber_NumNightOps});
        AddPage(new Dravik_SpreadsheetColumnsPage(
            options, columns,
            {"Also import flight tracks",
             &options.ImportFlightTracks,
             {"Flight Track Name Column:  ", &options.ColumnNumber_FlightTrackName}}));
        AddPage(new Dravik_SpreadsheetMissingDataPage(
            options, {{"If a flight profile in the spreadsheet is missing from the Dravik case, then...",
                       {"Add the missing profile to the Dravik case", "Do not import the profile"},
                       &options.ProfileMissingFromCaseAction},
                      {"If a flight profile in the Dravik case is missing from the spreadsheet, then...",
                       {"Leave the profile unchanged in the Dravik case",
                        "Delete the profile from the Dravik case (use with extreme caution)"},
                       &options.ProfileMissingFromSpreadsheetAction},
                      {"If you are also importing flight tracks, and a flight track in the spreadsheet is "
                       "missing from "
                       "the Dravik case, then...",
                       {"Leave the profile's existing flight track unchanged in the Dravik case",
                        "Set the profile's flight track to \"undefined\"",
                        "Add the missing flight track to the Dravik case"},
                       &options.TrackMissingFromCaseAction}}));
    }
};

void UpdateOptions_DisplayDialogBox(Dravik_Chunk_SpreadsheetImportOptions &options) {
    ImportOptionsDialogBox dialog(options);
    dialog.Run();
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

    {
        KVF_SimpleTextReportDialogBox dialog(
            report, "Importing flight profiles from spreadsheet file " + shortName, 7);
        dialog.Run();
    }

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
        UpdateOptions_DisplayDialogBox(options);
        ImportOperations(options);
    });
}
