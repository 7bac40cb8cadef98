// The options dialogs of the six spreadsheet commands: each edits the command's options in place
// through the shared pages ("File", "Columns", "Filtering", "Missing Data") and remembers its
// layout in the application's configuration. A static object of this unit installs them as the
// commands' options queries, so that the editor asks before every export and import while a batch
// run, which links no dialogs, uses the options the case holds.

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetExportOptionsPages.h"
#include "Dravik_SpreadsheetOptions.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KV_Exception.h"
#include "KV_Map.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// The letters the options dialog itself answers on every page: "&Option Categories", "Undo
// Pa&ge" and "Appl&y".
constexpr char DialogAccessKeys[] = "OGY";

// The labels, each with an access key of its own within the page: the first letter of one of its
// words that neither the dialog nor an earlier label holds, else its first such letter anywhere; a
// label whose letters are all taken has none. An "&" of the label's own is written "&&".
std::vector<KV_String> WithAccessKeys(const std::vector<KV_String> &labels) {
    std::string taken = DialogAccessKeys;
    const auto free = [&](char c) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::isalpha(static_cast<unsigned char>(c)) && (c & 0x80) == 0 &&
               taken.find(upper) == std::string::npos;
    };
    std::vector<KV_String> keyed;
    for (const KV_String &label : labels) {
        const std::string text(label.GetCharPtr(), static_cast<size_t>(label.GetLength()));
        size_t at = std::string::npos;
        for (size_t i = 0; i < text.size() && at == std::string::npos; ++i)
            if ((i == 0 || text[i - 1] == ' ') && free(text[i]))
                at = i;
        for (size_t i = 0; i < text.size() && at == std::string::npos; ++i)
            if (free(text[i]))
                at = i;
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i == at) {
                out += '&';
                taken += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            }
            out += text[i];
            if (text[i] == '&')
                out += '&';
        }
        keyed.emplace_back(out.c_str());
    }
    return keyed;
}

// ---- The pages only the exports of flight and airspace operations have ----

// The "Columns" page of an export: the columns every export writes, then a check box for each
// key a user may add and for each of the export's own optional columns.
class ExportColumnsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    struct FlagType {
        const char *Label;
        bool *Field;
    };

    ExportColumnsPage(Dravik_Chunk &options, KV_Set<KV_UID> &extraColumns, const KV_UID &profileTypeId,
                      std::vector<KV_UID> (*optionalKeys)(Dravik_Case &), const KV_String &alwaysWritten,
                      std::vector<FlagType> flags = {})
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Columns", nullptr), Options(options),
          ExtraColumns(extraColumns), ProfileTypeId(profileTypeId), OptionalKeys(optionalKeys),
          AlwaysWritten(alwaysWritten), Flags(std::move(flags)) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Dravik_Case &aCase = *Dravik_GetCurrentCase();
        auto *display = new KVF_SimpleBreakingTextDisplayGlyph(AlwaysWritten);
        display->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        display->SetAllowStretching(false);
        column->AddToBottom(display);
        auto *group = new KVF_CheckBoxGroupGlyph;
        const std::vector<KV_UID> keys = OptionalKeys(aCase);
        // The group's caption first, then a label for each box.
        std::vector<KV_String> labels{"Select any additional columns that you would like to export:"};
        for (const KV_UID &key : keys)
            labels.push_back(Dravik_GetSortingAndFilteringKeyLongName(key, ProfileTypeId, aCase));
        for (const FlagType &flag : Flags)
            labels.emplace_back(flag.Label);
        const std::vector<KV_String> keyed = WithAccessKeys(labels);
        for (size_t i = 0; i < keys.size(); ++i) {
            auto *box = new KVF_CheckBoxGlyph(keyed[1 + i]);
            group->AddToBottom(box);
            KeyBoxes.AddOrUpdate(keys[i], box);
        }
        FlagBoxes.clear();
        for (size_t i = 0; i < Flags.size(); ++i) {
            FlagBoxes.push_back(new KVF_CheckBoxGlyph(keyed[1 + keys.size() + i]));
            group->AddToBottom(FlagBoxes.back());
        }
        column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            group, keyed[0], KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    }

    void LoadControls() const override {
        for (size_t i = 0; i < FlagBoxes.size(); ++i)
            FlagBoxes[i]->SetValue(*Flags[i].Field);
        for (auto it = KeyBoxes.GetIterator(); it.IsValid(); it.Increment())
            it.Value().Value->SetValue(ExtraColumns.Contains(it.Value().Key));
    }

    // The set becomes exactly the ticked keys: a key without a box (its group was deleted) goes.
    void SaveControls() override {
        Options.NoteUpdate();
        for (size_t i = 0; i < FlagBoxes.size(); ++i)
            *Flags[i].Field = FlagBoxes[i]->GetValue();
        KV_Set<KV_UID> chosen;
        for (auto it = KeyBoxes.GetIterator(); it.IsValid(); it.Increment())
            if (it.Value().Value->GetValue())
                chosen.Add(it.Value().Key);
        ExtraColumns = chosen;
    }

    void SaveData() override {
        SavedFlags.clear();
        for (const FlagType &flag : Flags)
            SavedFlags.push_back(*flag.Field);
        SavedColumns = ExtraColumns;
    }

    void RestoreData() override {
        Options.NoteUpdate();
        for (size_t i = 0; i < Flags.size() && i < SavedFlags.size(); ++i)
            *Flags[i].Field = SavedFlags[i];
        ExtraColumns = SavedColumns;
    }

private:
    Dravik_Chunk &Options;
    KV_Set<KV_UID> &ExtraColumns;
    KV_UID ProfileTypeId;
    std::vector<KV_UID> (*OptionalKeys)(Dravik_Case &);
    KV_String AlwaysWritten;
    std::vector<FlagType> Flags;
    KV_Map<KV_UID, KVF_CheckBoxGlyph *> KeyBoxes;
    std::vector<KVF_CheckBoxGlyph *> FlagBoxes;
    std::vector<bool> SavedFlags;
    KV_Set<KV_UID> SavedColumns;
};

// The columns every export of the kind writes, as the "Columns" page lists them: the named ones,
// then the counts of the case's daily periods; end follows the last line.
KV_String AlwaysWrittenColumnsText(const std::vector<const char *> &names, const char *end) {
    KV_String text = "The following columns will be exported to the spreadsheet:\n\n";
    for (const char *name : names)
        text += KV_String("    - ") + name + "\n";
    text += "    - Number of Day Operations\n";
    if (Dravik_SpreadsheetNumDailyPeriods(*Dravik_GetCurrentCase()) == 3)
        text += "    - Number of Evening Operations\n";
    return text + "    - Number of Night Operations" + end;
}

// ---- What the dialogs share ----

KV_FileName DefaultFlightFile() {
    return Dravik_GetDefaultSpreadsheetFileName(Dravik_GetDefaultFlightOperationsSpreadsheetSuffix());
}
KV_FileName DefaultAirspaceFile() {
    return Dravik_GetDefaultSpreadsheetFileName(Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix());
}
KV_FileName DefaultStaticFile() {
    return Dravik_GetDefaultSpreadsheetFileName(Dravik_GetDefaultStaticOperationsSpreadsheetSuffix());
}

// The "File" page's texts of an export of the kind ("flight", "airspace", "static").
Dravik_SpreadsheetFilePage::TextsType ExportFileTexts(const KV_String &lower, const KV_String &capitalized) {
    return {"Export " + lower + " operations to default spreadsheet file",
            "Export " + lower + " operations to the following spreadsheet file:",
            capitalized +
                " operations will be written to the above file in XML Spreadsheet format.  Recent versions "
                "of Microsoft Excel can read spreadsheets in this format."};
}

// The "File" page's texts of an import of the kind ("Flight", "Airspace", "Static").
Dravik_SpreadsheetFilePage::TextsType ImportFileTexts(const KV_String &capitalized) {
    return {"Import operations from default spreadsheet file",
            "Import operations from the following spreadsheet file:",
            capitalized + " operations will be read from the spreadsheet file specified above.\n"
                          "This file must be formatted in XML Spreadsheet format.  Recent versions of\n"
                          "Microsoft Excel can save spreadsheets in this format.\n\n"
                          "To save a spreadsheet in XML Spreadsheet format, choose \"Save As\" from Excel's\n"
                          "\"File\" menu, then select \"XML Spreadsheet\" for the save as type."};
}

// The two questions of every import's "Missing Data" page about a profile ("a flight profile")
// on one side only.
std::vector<Dravik_SpreadsheetMissingDataPage::ActionType>
MissingProfileActions(const KV_String &aProfile, int32_t &missingFromCase, int32_t &missingFromSheet) {
    return {{"If " + aProfile + " in the &spreadsheet is missing from the Dravik case, then...",
             {"Add the missing profile to the Dravik case", "Do not import the profile"},
             &missingFromCase},
            {"If " + aProfile + " in the Dravik case is &missing from the spreadsheet, then...",
             {"Leave the profile unchanged in the Dravik case",
              "Delete the profile from the Dravik case (use with extreme caution)"},
             &missingFromSheet}};
}

// The "Columns" page's selectors of an import's name and counts; the evening with three periods.
// The counts take D, E and N; the name's label, and the page's check box and linked column, take
// letters of their own.
std::vector<Dravik_SpreadsheetColumnsPage::ColumnType> CountColumns(const KV_String &nameLabel,
                                                                    const KV_String &countPrefix,
                                                                    int32_t &name, int32_t &day,
                                                                    int32_t &evening, int32_t &night) {
    std::vector<Dravik_SpreadsheetColumnsPage::ColumnType> columns{
        {nameLabel, &name}, {countPrefix + "&Day Ops Column:  ", &day}};
    if (Dravik_SpreadsheetNumDailyPeriods(*Dravik_GetCurrentCase()) == 3)
        columns.push_back({countPrefix + "&Evening Ops Column:  ", &evening});
    columns.push_back({countPrefix + "&Night Ops Column:  ", &night});
    return columns;
}

// Runs the options dialog with the pages added; false when the user cancelled it. Every dialog
// names the general help on editing operations in a spreadsheet, then its own topic. It opens on
// its first page, "File", wherever it was closed: on the "Columns" page the letters a user types
// would change the column selectors.
bool RunOptionsDialog(const KV_String &title, const KV_String &configurationName, const KV_String &helpTopic,
                      const std::function<void(KVF_PLUGIN_OptionsHierarchyDialogBox &)> &addPages) {
    KVF_PLUGIN_OptionsHierarchyDialogBox dialog(title);
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(configurationName));
    dialog.AddHelpTopic("Dravik_EditingFlightOpsWithSpreadsheet_id", 0);
    dialog.AddHelpTopic(helpTopic, 0);
    addPages(dialog);
    dialog.SetInitialPage(KV_String("File"));
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
    return true;
}

// ---- The six dialogs ----

bool AskFlightExportOptions(Dravik_Chunk &chunk, Dravik_FlightOperationsExportOptions &o) {
    return RunOptionsDialog(
        "Export Flight Operations to Spreadsheet", "Dravik_ExportOperationsToSpreadsheetOptionsDialogBox",
        "Dravik_EditingFlightOpsWithSpreadsheet_Exporting_id", [&](KVF_PLUGIN_OptionsHierarchyDialogBox &d) {
            d.AddPage(new Dravik_SpreadsheetFilePage(chunk, o.FilenameMethod, o.ManualFilename,
                                                     DefaultFlightFile, ExportFileTexts("flight", "Flight")));
            d.AddPage(new ExportColumnsPage(
                chunk, o.ExtraColumns, Dravik_GetFlightProfileChunkTypeId(),
                Dravik_FlightOperationsExportOptionalKeys,
                AlwaysWrittenColumnsText(
                    {"Aircraft Name", "Flight Profile Name", "Flight Track Name", "Flight Track Type"}, "")));
            d.AddPage(new Dravik_SpreadsheetFilteringPage(chunk, o.FilteringOptions,
                                                          Dravik_GetFlightProfileChunkTypeId(), "export",
                                                          "flight operations"));
        });
}

bool AskAirspaceExportOptions(Dravik_Chunk &chunk, Dravik_AirspaceOperationsExportOptions &o) {
    return RunOptionsDialog(
        "Export Airspace Operations to Spreadsheet",
        "Dravik_ExportAirspaceOperationsToSpreadsheetOptionsDialogBox",
        "Dravik_EditingAirspaceOpsWithSpreadsheet_id", [&](KVF_PLUGIN_OptionsHierarchyDialogBox &d) {
            d.AddPage(new Dravik_SpreadsheetFilePage(chunk, o.FilenameMethod, o.ManualFilename,
                                                     DefaultAirspaceFile,
                                                     ExportFileTexts("airspace", "Airspace")));
            d.AddPage(new ExportColumnsPage(
                chunk, o.ExtraColumns, Dravik_GetTrainingProfileChunkTypeId(),
                Dravik_AirspaceOperationsExportOptionalKeys,
                AlwaysWrittenColumnsText({"Aircraft Name", "Airspace Profile Name", "Area or Route Name"},
                                         "\n"),
                {{"Airtime", &o.IncludeAirtimeColumn},
                 {"Airspeed", &o.IncludeAirspeedColumn},
                 {"Standoff", &o.IncludeStandoffColumn},
                 {"Notes", &o.IncludeNotesColumn},
                 {"Noise Model", &o.IncludeNoiseModelColumn}}));
            d.AddPage(new Dravik_SpreadsheetFilteringPage(chunk, o.FilteringOptions,
                                                          Dravik_GetTrainingProfileChunkTypeId(), "export",
                                                          "airspace operations"));
        });
}

bool AskStaticExportOptions(Dravik_Chunk &chunk, Dravik_StaticOperationsExportOptions &o) {
    return RunOptionsDialog(
        "Export Static Operations to Spreadsheet",
        "Dravik_ExportStaticOperationsToSpreadsheetOptionsDialogBox",
        "Dravik_EditingStaticOpsWithSpreadsheet_id", [&](KVF_PLUGIN_OptionsHierarchyDialogBox &d) {
            d.AddPage(new Dravik_SpreadsheetFilePage(chunk, o.FilenameMethod, o.ManualFilename,
                                                     DefaultStaticFile, ExportFileTexts("static", "Static")));
            d.AddPage(new Dravik_SpreadsheetFilteringPage(chunk, o.FilteringOptions,
                                                          Dravik_GetStaticProfileChunkTypeId(), "export",
                                                          "static operations"));
        });
}

// What the flight and the airspace imports' dialogs say: they ask the same options of profiles and
// the objects the profiles fly (flight tracks; areas and routes).
struct LinkedImportTexts {
    const char *Title;
    const char *ConfigurationName;
    const char *HelpTopic;
    KV_FileName (*DefaultFile)();
    const char *Kind;
    const char *ProfileNameColumn;
    const char *NumOpsPrefix;
    const char *AlsoImport;
    const char *LinkedNameColumn;
    const char *AProfile;
    const char *LinkedMissingQuestion;
    std::vector<KV_String> LinkedMissingChoices;
};

bool AskLinkedImportOptions(Dravik_Chunk &chunk, Dravik_OperationsImportOptions &o,
                            const LinkedImportTexts &t) {
    return RunOptionsDialog(
        t.Title, t.ConfigurationName, t.HelpTopic, [&](KVF_PLUGIN_OptionsHierarchyDialogBox &d) {
            d.AddPage(new Dravik_SpreadsheetFilePage(chunk, o.FilenameMethod, o.ManualFilename, t.DefaultFile,
                                                     ImportFileTexts(t.Kind)));
            d.AddPage(new Dravik_SpreadsheetColumnsPage(
                chunk,
                CountColumns(t.ProfileNameColumn, t.NumOpsPrefix, o.ColumnNumber_ProfileName,
                             o.ColumnNumber_NumDayOps, o.ColumnNumber_NumEveningOps,
                             o.ColumnNumber_NumNightOps),
                {t.AlsoImport, &o.ImportLinkedObjects, {t.LinkedNameColumn, &o.ColumnNumber_LinkedName}}));
            std::vector<Dravik_SpreadsheetMissingDataPage::ActionType> actions = MissingProfileActions(
                t.AProfile, o.ProfileMissingFromCaseAction, o.ProfileMissingFromSpreadsheetAction);
            actions.push_back(
                {t.LinkedMissingQuestion, t.LinkedMissingChoices, &o.LinkedMissingFromCaseAction});
            d.AddPage(new Dravik_SpreadsheetMissingDataPage(chunk, actions));
        });
}

bool AskFlightImportOptions(Dravik_Chunk &chunk, Dravik_FlightOperationsImportOptions &o) {
    static const LinkedImportTexts texts{
        "Import Flight Operations from Spreadsheet",
        "Dravik_ImportOperationsToSpreadsheetOptionsDialogBox",
        "Dravik_EditingFlightOpsWithSpreadsheet_Importing_id",
        DefaultFlightFile,
        "Flight",
        "Flight &Profile Name Column:  ",
        "Num ",
        "Also &import flight tracks",
        "Flight &Track Name Column:  ",
        "a flight profile",
        "If you are &also importing flight tracks, and a flight track in the spreadsheet is "
        "missing from the Dravik case, then...",
        {"Leave the profile's existing flight track unchanged in the Dravik case",
         "Set the profile's flight track to \"undefined\"",
         "Add the missing flight track to the Dravik case"}};
    return AskLinkedImportOptions(chunk, o, texts);
}

bool AskAirspaceImportOptions(Dravik_Chunk &chunk, Dravik_AirspaceOperationsImportOptions &o) {
    static const LinkedImportTexts texts{
        "Import Airspace Operations from Spreadsheet",
        "Dravik_ImportAirspaceOperationsToSpreadsheetOptionsDialogBox",
        "Dravik_EditingAirspaceOpsWithSpreadsheet_id",
        DefaultAirspaceFile,
        "Airspace",
        "Airspace &Profile Name Column:  ",
        "Annual Num ",
        "Also &import areas and routes",
        "&Area or Route Name Column:  ",
        "an airspace profile",
        "If you are &also importing areas and routes, and an area or route in the spreadsheet "
        "is missing from the Dravik case, then...",
        {"Leave the profile's existing area or route unchanged in the Dravik case",
         "Set the profile's area or route to \"undefined\""}};
    return AskLinkedImportOptions(chunk, o, texts);
}

bool AskStaticImportOptions(Dravik_Chunk &chunk, Dravik_StaticOperationsImportOptions &o) {
    return RunOptionsDialog(
        "Import Static Operations from Spreadsheet",
        "Dravik_ImportStaticOperationsFromSpreadsheetOptionsDialogBox",
        "Dravik_EditingStaticOpsWithSpreadsheet_id", [&](KVF_PLUGIN_OptionsHierarchyDialogBox &d) {
            d.AddPage(new Dravik_SpreadsheetFilePage(chunk, o.FilenameMethod, o.ManualFilename,
                                                     DefaultStaticFile, ImportFileTexts("Static")));
            d.AddPage(new Dravik_SpreadsheetMissingDataPage(
                chunk, MissingProfileActions("a static profile", o.ProfileMissingFromCaseAction,
                                             o.ProfileMissingFromSpreadsheetAction)));
        });
}

struct InstallSpreadsheetOptionsDialogs {
    InstallSpreadsheetOptionsDialogs() {
        Dravik_SetSpreadsheetOptionsQuery<Dravik_FlightOperationsExportOptions>(AskFlightExportOptions);
        Dravik_SetSpreadsheetOptionsQuery<Dravik_AirspaceOperationsExportOptions>(AskAirspaceExportOptions);
        Dravik_SetSpreadsheetOptionsQuery<Dravik_StaticOperationsExportOptions>(AskStaticExportOptions);
        Dravik_SetSpreadsheetOptionsQuery<Dravik_FlightOperationsImportOptions>(AskFlightImportOptions);
        Dravik_SetSpreadsheetOptionsQuery<Dravik_AirspaceOperationsImportOptions>(AskAirspaceImportOptions);
        Dravik_SetSpreadsheetOptionsQuery<Dravik_StaticOperationsImportOptions>(AskStaticImportOptions);
    }
} Installer;

} // namespace
