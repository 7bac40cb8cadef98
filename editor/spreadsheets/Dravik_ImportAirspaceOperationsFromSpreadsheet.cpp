#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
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

class Dravik_Chunk_SpreadsheetImportOptions : public Dravik_Chunk,
                                              public Dravik_AirspaceOperationsImportOptions {
public:
    ~Dravik_Chunk_SpreadsheetImportOptions() override = default;

    void SaveToFolder(KV_RegistryFolder *folder) const override {
        Dravik_Chunk::SaveToFolder(folder);
        KV_SetInt32(folder, "ImportFilenameMethod", ImportFilenameMethod);
        KV_SetFileName(folder, "ManualFilename", ManualFilename);
        for (const ColumnField &c : Columns())
            KV_SetInt32(folder, c.Key, this->*c.Field);
        KV_SetBool(folder, "ImportAreasOrRoutes", ImportAreasOrRoutes);
        KV_SetInt32(folder, "ProfileMissingFromCaseAction", ProfileMissingFromCaseAction);
        KV_SetInt32(folder, "ProfileMissingFromSpreadsheetAction", ProfileMissingFromSpreadsheetAction);
        KV_SetInt32(folder, "AreaOrRouteMissingFromCaseAction", AreaOrRouteMissingFromCaseAction);
    }
    void LoadFromFolder(const KV_RegistryFolder *folder) override {
        Dravik_Chunk::LoadFromFolder(folder);
        NoteUpdate();
        const Dravik_Chunk_SpreadsheetImportOptions defaults;
        ImportFilenameMethod = KV_GetInt32(folder, "ImportFilenameMethod", 0);
        ManualFilename = KV_GetFileName(folder, "ManualFilename", KV_FileName());
        for (const ColumnField &c : Columns())
            this->*c.Field =
                std::min(KV_GetInt32(folder, c.Key, defaults.*c.Field), Dravik_SpreadsheetMaxColumn);
        ImportAreasOrRoutes = KV_GetBool(folder, "ImportAreasOrRoutes", false);
        ProfileMissingFromCaseAction = KV_GetInt32(folder, "ProfileMissingFromCaseAction", 0);
        ProfileMissingFromSpreadsheetAction = KV_GetInt32(folder, "ProfileMissingFromSpreadsheetAction", 0);
        AreaOrRouteMissingFromCaseAction = KV_GetInt32(folder, "AreaOrRouteMissingFromCaseAction", 0);
    }
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_SpreadsheetImportOptions(*this); }
    void Hash(KV_Hasher &, KV_Hasher &, KV_Hasher &full) const override {
        full << ImportFilenameMethod << ManualFilename.GetPathName();
        for (const ColumnField &c : Columns())
            full << this->*c.Field;
        full << static_cast<uint8_t>(ImportAreasOrRoutes ? 1 : 0) << ProfileMissingFromCaseAction
             << ProfileMissingFromSpreadsheetAction << AreaOrRouteMissingFromCaseAction;
    }

    struct ColumnField {
        const char *Key;
        int32_t Dravik_AirspaceOperationsImportOptions::*Field;
    };
    // The five columns in their stored and hashed order.
    static const std::vector<ColumnField> &Columns() {
        using O = Dravik_AirspaceOperationsImportOptions;
        static const std::vector<ColumnField> columns{
            {"ColumnNumber_TrainingProfileName", &O::ColumnNumber_TrainingProfileName},
            {"ColumnNumber_NumDayOps", &O::ColumnNumber_NumDayOps},
            {"ColumnNumber_NumEveningOps", &O::ColumnNumber_NumEveningOps},
            {"ColumnNumber_NumNightOps", &O::ColumnNumber_NumNightOps},
            {"ColumnNumber_AreaOrRouteName", &O::ColumnNumber_AreaOrRouteName},
        };
        return columns;
    }
};

const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetImportOptions>
    ChunkType_SpreadsheetImportOptions(OptionsTypeId(), "Spreadsheet Airspace Op Import Options");

Dravik_Chunk_SpreadsheetImportOptions &Dravik_GetSpreadsheetImportOptions(Dravik_Case &aCase) {
    return Dravik_GetSpreadsheetOptions<Dravik_Chunk_SpreadsheetImportOptions>(OptionsTypeId(), aCase,
                                                                               SourceFile);
}

KV_FileName GetDefaultImportFileName() {
    return Dravik_GetDefaultSpreadsheetFileName(Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix());
}

void FixUpOptionColumnNumbers(Dravik_Chunk_SpreadsheetImportOptions &o) {
    Dravik_FixUpSpreadsheetEveningColumn(
        o, o.ColumnNumber_NumDayOps, o.ColumnNumber_NumEveningOps,
        {&o.ColumnNumber_NumNightOps, &o.ColumnNumber_TrainingProfileName, &o.ColumnNumber_AreaOrRouteName});
}

using ImportRecordStruct = Dravik_SpreadsheetOperationsRecord;

void ImportAirspaceOperations(Dravik_Chunk_SpreadsheetImportOptions &options) {
    const KV_FileName fileName = Dravik_SpreadsheetFileNameToUse(
        options.ImportFilenameMethod, options.ManualFilename, GetDefaultImportFileName);
    const Dravik_SpreadsheetReader reader(fileName);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const bool threePeriods = Dravik_SpreadsheetNumDailyPeriods(aCase) == 3;
    const bool areas = options.ImportAreasOrRoutes;
    Dravik_SpreadsheetOperationsLayout layout;
    layout.ProfileNameColumn = options.ColumnNumber_TrainingProfileName;
    layout.NumDayColumn = options.ColumnNumber_NumDayOps;
    layout.NumEveningColumn = options.ColumnNumber_NumEveningOps;
    layout.NumNightColumn = options.ColumnNumber_NumNightOps;
    layout.LinkedNameColumn = options.ColumnNumber_AreaOrRouteName;
    layout.ThreePeriods = threePeriods;
    layout.ReadLinkedNames = areas;
    layout.MaxProfileNameLength = Dravik_GetTrainingProfileChunkType()->GetMaxNameLength();
    layout.MaxLinkedNameLength = std::max(Dravik_GetMilitaryOperatingAreaChunkType()->GetMaxNameLength(),
                                          Dravik_GetMilitaryTrainingRouteChunkType()->GetMaxNameLength());
    layout.ProfileKind = "an airspace profile";
    std::set<std::string> names;
    const std::vector<ImportRecordStruct> records =
        Dravik_ReadSpreadsheetOperationsRecords(reader, layout, names);
    const Dravik_SpreadsheetProfileComparison profiles = Dravik_CompareSpreadsheetProfiles(
        Dravik_SpreadsheetProfileNames(records), names, Dravik_GetTrainingProfileChunkTypeId(), aCase);
    const std::vector<KV_String> missingAreas =
        areas
            ? Dravik_MissingSpreadsheetLinkedNames(records,
                                                   [&aCase](const KV_String &name) {
                                                       return Dravik_GetMilitaryOperatingArea(name, aCase) ||
                                                              Dravik_GetMilitaryTrainingRoute(name, aCase);
                                                   })
            : std::vector<KV_String>();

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
        {{"New airspace profiles with these names will be added to the Dravik case.  The",
          "daily airspace profile operation counts for these new airspace profiles will be set",
          "to match the values in the spreadsheet file.  You will need to edit each of",
          "these new profiles and set their other options, such as the aircraft and engine."},
         {"These profiles will not be imported from the spreadsheet file."}},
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
        options.AreaOrRouteMissingFromCaseAction, missingAreas);

    if (Dravik_GetCaseUserInterface().AskAboutReport(
            report, "Importing airspace profiles from spreadsheet file " + shortName) ==
        Dravik_Answer::Cancel)
        return;

    for (const ImportRecordStruct &r : records) {
        Dravik_Chunk_TrainingProfile *profile =
            Dravik_ImportedSpreadsheetProfile<Dravik_Chunk_TrainingProfile>(
                r.ProfileName, options.ProfileMissingFromCaseAction == 0, Dravik_GetTrainingProfile,
                Dravik_AddTrainingProfile, aCase);
        if (!profile)
            continue;
        Dravik_SetSpreadsheetCounts(*profile, r, threePeriods);
        if (!areas)
            continue;
        if (auto *area = Dravik_GetMilitaryOperatingArea(r.LinkedName, aCase))
            profile->SetAreaOrRoute(area->GetInstanceId());
        else if (auto *route = Dravik_GetMilitaryTrainingRoute(r.LinkedName, aCase))
            profile->SetAreaOrRoute(route->GetInstanceId());
        else if (options.AreaOrRouteMissingFromCaseAction == 1)
            profile->SetAreaOrRoute(KV_UID());
    }
    if (options.ProfileMissingFromSpreadsheetAction == 1)
        for (const KV_UID &id : profiles.CaseOnlyIds)
            aCase.DeleteChunk(id);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportAirspaceOps, report);
}
} // namespace

KV_UID Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns() {
    FixUpOptionColumnNumbers(Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase()));
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet_Read() {
    ImportAirspaceOperations(Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase()));
}

void Dravik_ImportAirspaceOperationsFromSpreadsheet() {
    Dravik_RunSpreadsheetCommand([] {
        Dravik_Chunk_SpreadsheetImportOptions &options =
            Dravik_GetSpreadsheetImportOptions(*Dravik_GetCurrentCase());
        FixUpOptionColumnNumbers(options);
        Dravik_AskSpreadsheetOptions<Dravik_AirspaceOperationsImportOptions>(options, options);
        ImportAirspaceOperations(options);
    });
}
