/*
 * Exports a map picture to a GIS format, from asking for the options to telling the user what was
 * written. ExportToGIS shows the dialog if wanted, turns the common options into the shared
 * options of the filter, refuses a base file that is a folder or has too long a name, then creates
 * the chosen filter and runs it. One static options object, reached through AccessCommonOptions,
 * links the dialogs, the configuration and the export. The options dialog edits that object in
 * place and keeps a copy to go back to. Callbacks can add option pages and must be registered
 * before that dialog opens.
 */
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"

#include "KVF_MessageDialogBox.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ExportFilterType.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_List.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <memory>

namespace {

const char *const SourceFile = "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.cpp";

using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
using Options = ExportToGIS::OptionsType;
using Alternatives = KVF_ExclusiveAlternativeControlGroupGlyph;
using OptionPageCallback = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS_ExternallyRegisteredOptionPageCallback;

// The configuration keys, in the order the options are stored.
const char *const Key_CurrentExportFilterRegistryKeyName = "CurrentExportFilterRegistryKeyName";
// LoadOptions and SaveOptions share these strings, so a renamed key makes a value stored under the
// old one unreachable and its option falls back to the default.
const char *const Key_DestinationBaseFile_Method = "DestinationBaseFile_Method";
const char *const Key_DestinationBaseFile_ManuallySpecified = "DestinationBaseFile_ManuallySpecified";
const char *const Key_OutputCoordinateSystem_Method = "OutputCoordinateSystem_Method";
const char *const Key_OutputCoordinateSystem_UserSpecified = "OutputCoordinateSystem_UserSpecified";
const char *const Key_ExportScale_Method = "ExportScale_Method";
const char *const Key_ExportScale_UserSpecified = "ExportScale_UserSpecified";

const char *const HelpTopic_Export = "KVGIS_ExportingMapsToGIS_id";
const char *const HelpTopic_OptionsDialogBox = "KVGIS_ExportingMapsToGIS_OptionsDialogBox_id";

// Bounds for the scale input, as plain ratios like the initial 100000, which is 1:100,000: one
// centimetre on the screen for one kilometre on the ground.
constexpr double LowestAllowedScale = 1e-10;
constexpr double HighestAllowedScale = 1e10;
constexpr double LevelOfDetailInitialScaleRatio = 100000;
constexpr int32_t OutputFileDescriptionLines = 3;

// The list is a function-local static, so it is constructed at the first call. A callback can
// therefore be registered from the static initialisation of another source file, whatever the
// order in which the files are initialised.
KV_List<OptionPageCallback> &GetOptionPageCallbackList() {
    static KV_List<OptionPageCallback> callbacks;
    return callbacks;
}

// Returns the first registered type for which nameOf gives the wanted text; with no match, the
// first registered type. A configuration that names a filter no longer registered thus still
// yields a usable type. If two types shared a name, the earlier one would be found for both.
template <class NameOf> const KVGIS_ExportFilterType *FindFilterType(const KV_String &wanted, NameOf nameOf) {
    const KVGIS_ExportFilterType *first = nullptr;
    for (auto it = KVGIS_ExportFilterType::GetRegisteredFilters(); it.IsValid(); it.Increment()) {
        if (!first)
            first = it.Value();
        if (nameOf(*it.Value()) == wanted)
            return it.Value();
    }
    // Reached when nothing matched. With at least one filter registered, first is set by now; null
    // means that the list is empty, and callers use the result without testing it.
    KV_AssertText(first, "NumRegisteredFilters > 0", SourceFile);
    return first;
}

KV_Point<int32_t> Metric(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric);
}

KVF_Glyph *Framed(KVF_Glyph *client, const char *label) {
    return new KVF_BorderGlyph(client, label, KVF_BorderGlyph::LabelPosition_TopLeft,
                               Metric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched, 0);
}

// ---- The options dialog and its pages ----

class ExportToGIS_OptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    // Backup is copied from the live options here, so the dialog has to be constructed before
    // anything edits them; otherwise a restore would go back to the edited values.
    ExportToGIS_OptionsDialogBox(const KV_String &title, Options *live, const KVGIS_ExportFilterType *type)
        : KVF_PLUGIN_OptionsHierarchyDialogBox(title), Live(live), Backup(*live), FilterType(type) {}
    ~ExportToGIS_OptionsDialogBox() override = default;

    // Not owned. RunOptionsDialogBox passes the address of the common options, so what a page
    // saves takes effect there at once, not when the dialog closes.
    Options *Live;
    // A full copy by value, the state that RestoreData returns to. SaveData moves it forward to
    // the current live values.
    Options Backup;
    const KVGIS_ExportFilterType *FilterType;
};

// The base of the two pages: the live options and the dialog's backup, a radio group and its input.
class ExportToGISPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    // The page keeps a pointer into the dialog, to its Backup member, so it must not be used after
    // the dialog is gone.
    ExportToGISPage(const char *label, const char *pageHelpTopic, ExportToGIS_OptionsDialogBox &dialog)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, nullptr), Live(dialog.Live),
          Backup(&dialog.Backup) {
        AddHelpTopic(HelpTopic_Export, -1);
        AddHelpTopic(HelpTopic_OptionsDialogBox, -1);
        AddHelpTopic(pageHelpTopic, -1);
    }

protected:
    Options *Live;
    Options *Backup;
    // Null until AddClientControls of the derived page has run. Loading and saving the controls
    // use it without a test, so the controls must be created first.
    Alternatives *Choice = nullptr;
};

// Chooses the coordinate system of the output. Values move in two stages: SaveControls takes them
// from the controls to the live options, and SaveData from there to the backup. Suppose the dialog
// opens with the default method and SaveControls stores the user-specified one: RestoreData brings
// the default back, but once SaveData has run, a later RestoreData gives the user-specified
// method.
class ExportToGIS_OptionsDialogBoxPage_CoordinateSystem : public ExportToGISPage {
public:
    explicit ExportToGIS_OptionsDialogBoxPage_CoordinateSystem(ExportToGIS_OptionsDialogBox &dialog)
        : ExportToGISPage("Coordinate System", "KVGIS_ExportingMapToGIS_OptionsDialogBox_CoordinateSystem_id",
                          dialog) {}
    ~ExportToGIS_OptionsDialogBoxPage_CoordinateSystem() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // A choice is added without a value of its own, and the group's value is stored unchanged
        // as OutputCoordinateSystem_Method. The order of the AddToBottom calls therefore has to
        // agree with the enum values that InitializeExportOptions switches on; swapping the two
        // calls would swap the meaning of stored settings.
        Choice = new Alternatives;
        Input =
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage);
        Choice->AddToBottom("Export in the default coordinate system", nullptr,
                            Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Export in the following coordinate system:", Input,
                            Alternatives::ClientPlacement_Below);
        column->AddToEnd(Choice);
    }
    void LoadControls() const override {
        Choice->SetValue(Live->OutputCoordinateSystem_Method);
        Input->SetValue(Live->OutputCoordinateSystem_UserSpecified);
    }
    void SaveControls() override {
        Live->OutputCoordinateSystem_Method = Choice->GetValue();
        // The entered system is kept even when the default is chosen, so it is still there when
        // the user switches back to it.
        Live->OutputCoordinateSystem_UserSpecified = Input->GetValue();
    }
    // Copies just the two options of this page. The pages share one backup, so copying the whole
    // structure would also commit what the other pages have edited.
    void SaveData() override {
        Backup->OutputCoordinateSystem_Method = Live->OutputCoordinateSystem_Method;
        Backup->OutputCoordinateSystem_UserSpecified = Live->OutputCoordinateSystem_UserSpecified;
    }
    void RestoreData() override {
        Live->OutputCoordinateSystem_Method = Backup->OutputCoordinateSystem_Method;
        Live->OutputCoordinateSystem_UserSpecified = Backup->OutputCoordinateSystem_UserSpecified;
    }

private:
    KVGISxKVF_CoordinateSystemInputGlyph *Input = nullptr;
};

// Chooses the scale whose level of detail the export uses. It follows the same live and backup
// scheme as the coordinate system page, on its own two options.
class ExportToGIS_OptionsDialogBoxPage_Scale : public ExportToGISPage {
public:
    explicit ExportToGIS_OptionsDialogBoxPage_Scale(ExportToGIS_OptionsDialogBox &dialog)
        : ExportToGISPage("Level of Detail", "KVGIS_ExportingMapsToGIS_OptionsDialogBox_LevelOfDetail_id",
                          dialog) {}
    ~ExportToGIS_OptionsDialogBoxPage_Scale() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // As on the other page, the order of the choices fixes the stored number: the scale of the
        // screen first, the user's scale second.
        Choice = new Alternatives;
        // The scale given here is just a starting value; LoadControls replaces it with the one in
        // the live options.
        Input = new KVGISxKVF_MapScaleInputGlyph(KVGIS_MapScale(LevelOfDetailInitialScaleRatio),
                                                 LowestAllowedScale, HighestAllowedScale);
        Choice->AddToBottom("Export with the level of detail currently displayed on the screen", nullptr,
                            Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Export with a level of detail appropriate for display at a scale of...", Input,
                            Alternatives::ClientPlacement_Below);
        column->AddToEnd(Choice);
    }
    void LoadControls() const override {
        Choice->SetValue(Live->ExportScale_Method);
        Input->SetValue(Live->ExportScale_UserSpecified);
    }
    void SaveControls() override {
        Live->ExportScale_Method = Choice->GetValue();
        Live->ExportScale_UserSpecified = Input->GetValue();
    }
    void SaveData() override {
        Backup->ExportScale_Method = Live->ExportScale_Method;
        Backup->ExportScale_UserSpecified = Live->ExportScale_UserSpecified;
    }
    void RestoreData() override {
        Live->ExportScale_Method = Backup->ExportScale_Method;
        Live->ExportScale_UserSpecified = Backup->ExportScale_UserSpecified;
    }

private:
    KVGISxKVF_MapScaleInputGlyph *Input = nullptr;
};

// ---- The "Export to GIS" dialog ----

class ExportToGIS_SelectFormatDialogBox : public KVF_SimpleDialogBox {
public:
    // The context is not copied and must outlive the dialog. It supplies the document's file name
    // for the proposed base file and for the description of the output files.
    explicit ExportToGIS_SelectFormatDialogBox(ExportToGIS::ContextType *context)
        : KVF_SimpleDialogBox("Export to GIS", ButtonsBelowRight, false), Context(context) {}
    ~ExportToGIS_SelectFormatDialogBox() override = default;

    void Init_AddClients() override {
        Format = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(-1, nullptr, nullptr);
        // The list holds the names shown to the user, while the options store registry key names.
        // LoadControls and SaveControls translate between the two by way of the filter type.
        for (auto it = KVGIS_ExportFilterType::GetRegisteredFilters(); it.IsValid(); it.Increment())
            Format->AddElement(it.Value()->GetName());
        Properties = new KVF_StandardTextButtonGlyph("&Properties", KVF_ButtonGlyph::ToggleMode_OneState,
                                                     KVF_ButtonGlyph::State_Up);
        auto *formatRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        formatRow->SetInterglyphMargin(Metric(KVF_SizeMetric_Space16).x);
        formatRow->AddToEnd(new KVF_StoredLabelGlyph("&Format:"));
        formatRow->AddToEnd(Format);
        formatRow->AddToEnd(Properties);
        formatRow->AddToEnd(new KVF_HorizontalGlueGlyph);
        AddToClientArea(Framed(formatRow, "Format"), "");

        // The order of these two choices has to match the DestinationBaseFile values, since the
        // group's value goes straight to Util_DetermineBaseFilename and into the options.
        BaseFile = new Alternatives;
        FileName = new KVF_FileNameInputGlyph(KV_FileName());
        FileName->SetOptionsFolderName("KVGISxKVF_GISPicture_ExportToGIS");
        BaseFile->AddToBottom("Create based on current &document file name", nullptr,
                              Alternatives::ClientPlacement_Below);
        BaseFile->AddToBottom("Create based upon this file &name:", FileName,
                              Alternatives::ClientPlacement_Below);
        OutputFiles = new KVF_SimpleBreakingTextDisplayGlyph(OutputFileDescriptionLines);
        auto *fileColumn = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        fileColumn->SetInterglyphMargin(Metric(KVF_SizeMetric_Space12).y);
        fileColumn->AddToEnd(BaseFile);
        fileColumn->AddToEnd(new KVF_StoredTextClientLabelGlyph(
            OutputFiles, "Output file(s):", KVF_ClientLabelGlyph::LabelPosition_LeftTop));
        AddToClientArea(Framed(fileColumn, "Output Filename(s)"), "");
    }

    // Reads the common options without changing them. A proposed base file goes into the input
    // alone and reaches the options when SaveControls runs.
    void LoadControls() override {
        const Options &o = ExportToGIS::AccessCommonOptions();
        // The lookup falls back to the first registered filter, so an unknown stored key selects
        // that filter in the list instead of a name the list does not hold.
        Format->SetValue(
            ExportToGIS::GetExportFilterTypeByRegistryKeyName(o.CurrentExportFilterRegistryKeyName)
                ->GetName());
        BaseFile->SetValue(o.DestinationBaseFile_Method);
        FileName->SetValue(ProposedManualBaseFile(o.DestinationBaseFile_ManuallySpecified));
        // Fills in the description of the output files for the loaded values, so that it is right
        // before the user has changed anything.
        MakeControlStatesConsistent();
    }

    void SaveControls() override {
        Options &o = ExportToGIS::AccessCommonOptions();
        // The key name is what gets stored, since LoadOptions and the export look the filter up by
        // key, not by the name in the list.
        o.CurrentExportFilterRegistryKeyName = SelectedFilterType()->GetRegistryKeyName();
        o.DestinationBaseFile_Method = BaseFile->GetValue();
        o.DestinationBaseFile_ManuallySpecified = FileName->GetValue();
    }

    // Any change refreshes the description of the output files first. Only the release of the
    // Properties button goes further and opens the options dialog; other messages are left
    // unhandled here.
    void RespondToControlChange(KVF_NotificationMessage &message) override {
        MakeControlStatesConsistent();
        auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
        if (!up || up->GetButton() != Properties)
            return;
        try {
            RunOptionsDialogBox();
        } catch (const KV_CancelCurrentOperationException &) {
            // Cancel ends only the options dialog; its pages put the options back.
        }
        // Reached after Cancel as well as after OK, because the cancel exception has been caught.
        // Any other exception passes through and leaves the message unhandled.
        message.SetHandled();
    }

    const KVGIS_ExportFilterType *SelectedFilterType() const {
        return ExportToGIS::GetExportFilterTypeByName(Format->GetValue());
    }

private:
    // Until the user names a base file, the document's own folder and name are proposed for it, not
    // the stored placeholder.
    KV_FileName ProposedManualBaseFile(const KV_FileName &stored) const {
        const KV_String &name = stored.GetPathName();
        // A name the user has chosen, neither empty nor the placeholder, is kept. So is the stored
        // value when the document has no file name yet, as there is then no folder or name to
        // propose from.
        if ((!name.IsEmpty() && name != ExportToGIS::DefaultManuallySpecifiedBaseFile) ||
            Context->DocumentFileName.GetPathName().IsEmpty())
            return stored;
        return KV_GetOutputFileNameBesideDocument(Context->DocumentFileName, KV_String());
    }

    void MakeControlStatesConsistent() {
        // Uses what the controls hold now, not the stored options, so the description follows the
        // user's input before anything is saved.
        const KV_FileName base =
            ExportToGIS::Util_DetermineBaseFilename(BaseFile->GetValue(), FileName->GetValue(), *Context);
        OutputFiles->SetText(SelectedFilterType()->GetExampleOutputFileDescription(base));
    }

    void RunOptionsDialogBox() {
        const KVGIS_ExportFilterType *type = SelectedFilterType();
        const KV_String name = type->GetName();
        // The word is added only where the name lacks it: a filter named "ABC" gives "Options for
        // Exporting to a GIS in ABC Format", while "ABC Format" is used as it is.
        KV_String title = "Options for Exporting to a GIS in " + name;
        if (!name.Contains("Format"))
            title += " Format";
        // The dialog works on the common options themselves, not on a copy held by this dialog
        // box. The format is the one selected at this moment, even if it has not been saved yet.
        ExportToGIS_OptionsDialogBox dialog(title, &ExportToGIS::AccessCommonOptions(), type);
        dialog.SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_KVGIS_EditGISExportOptionsDialogBox"));
        dialog.AddPage(new ExportToGIS_OptionsDialogBoxPage_CoordinateSystem(dialog));
        dialog.AddPage(new ExportToGIS_OptionsDialogBoxPage_Scale(dialog));
        // The pages of the filter type come after the two common ones, and those of the callbacks
        // last, in order of registration. Each callback is told the type and can decide by it
        // whether to add a page. This happens anew at each opening, so a callback registered later
        // takes part from the next one.
        type->AddFilterSpecificOptionPages(dialog);
        for (auto it = GetOptionPageCallbackList().GetIterator(); it.IsValid(); it.Increment())
            it.Value()(type, dialog);
        dialog.Run();
    }

    ExportToGIS::ContextType *Context;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Format = nullptr;
    KVF_ButtonGlyph *Properties = nullptr;
    Alternatives *BaseFile = nullptr;
    KVF_FileNameInputGlyph *FileName = nullptr;
    KVF_SimpleBreakingTextDisplayGlyph *OutputFiles = nullptr;
};

// Fills the shared options from the common options and the context. Without the dialog, the common
// options are used as they stand, whether loaded from the configuration or left by an earlier
// export.
void InitializeExportOptions(ExportToGIS::OptionsInitializationType init, ExportToGIS::ContextType &context,
                             KVGIS_ExportFilter::SharedOptionsType &shared) {
    if (init == ExportToGIS::OptionsInitialization_ShowDialogBox) {
        ExportToGIS_SelectFormatDialogBox dialog(&context);
        dialog.AddHelpTopic(HelpTopic_Export, -1);
        dialog.AddHelpTopic("KVGIS_ExportingMapsToGIS_DialogBox_id", -1);
        // A cancel exception from this dialog is not caught here. It leaves ExportToGIS as well,
        // before a filter has been created.
        dialog.Run();
    }
    // Read after the dialog has run, because its SaveControls writes the user's choices into this
    // same object.
    const Options &o = ExportToGIS::AccessCommonOptions();
    shared.DestinationBaseFile = ExportToGIS::Util_DetermineBaseFilename(
        o.DestinationBaseFile_Method, o.DestinationBaseFile_ManuallySpecified, context);
    // The stored method decides which source is used: the caller's context or the user's own
    // entry. A number that is neither of the two values ends in the assertion.
    switch (o.OutputCoordinateSystem_Method) {
    case ExportToGIS::OutputCoordinateSystem_Default:
        shared.OutputCoordinateSystem = context.DefaultCoordinateSystem;
        break;
    case ExportToGIS::OutputCoordinateSystem_UserSpecified:
        // The options hold an input token, as entered and stored; the filter needs the coordinate
        // system that the token stands for.
        shared.OutputCoordinateSystem =
            o.OutputCoordinateSystem_UserSpecified.GetCorrespondingCoordinateSystem();
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    switch (o.ExportScale_Method) {
    case ExportToGIS::ExportScale_UserSpecified:
        shared.ExportScale = o.ExportScale_UserSpecified;
        break;
    case ExportToGIS::ExportScale_SameAsScreen:
        shared.ExportScale = context.CurrentScale;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    // These options come from the filter type, looked up by the same key that ExportToGIS uses to
    // create the filter. The two lookups must agree, or a filter would be given the options of
    // another type.
    shared.FilterSpecificOptions =
        ExportToGIS::GetExportFilterTypeByRegistryKeyName(o.CurrentExportFilterRegistryKeyName)
            ->GetDefaultFilterSpecificOptions();
}

} // namespace

KVGISxKVF_ExportToGISCommandMessage::~KVGISxKVF_ExportToGISCommandMessage() = default;
KVGISxKVF_ExportToGISCommandUpdateMessage::~KVGISxKVF_ExportToGISCommandUpdateMessage() = default;

// The single set of options for the whole program, constructed at the first call. Changes made in
// the dialogs stay in memory from one export to the next; exporting does not store them, so
// SaveGISExportOptionsToAppRegistry has to be called for that.
KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::OptionsType &
KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::AccessCommonOptions() {
    static OptionsType CommonOptions;
    return CommonOptions;
}

void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::LoadOptions(const KV_RegistryFolder *folder,
                                                             OptionsType &o) {
    // The fallbacks come from a fresh options object, not from the current contents of o. Loading
    // into options already in use therefore resets an option whose key is missing instead of
    // keeping its old value.
    const OptionsType defaults;
    o.CurrentExportFilterRegistryKeyName = KV_GetString(folder, Key_CurrentExportFilterRegistryKeyName,
                                                        defaults.CurrentExportFilterRegistryKeyName);
    o.DestinationBaseFile_Method =
        KV_GetInt32(folder, Key_DestinationBaseFile_Method, defaults.DestinationBaseFile_Method);
    o.DestinationBaseFile_ManuallySpecified = KV_GetFileName(
        folder, Key_DestinationBaseFile_ManuallySpecified, defaults.DestinationBaseFile_ManuallySpecified);
    o.OutputCoordinateSystem_Method =
        KV_GetInt32(folder, Key_OutputCoordinateSystem_Method, defaults.OutputCoordinateSystem_Method);
    o.OutputCoordinateSystem_UserSpecified = KVGIS_GetCoordinateSystemInputToken(
        folder, Key_OutputCoordinateSystem_UserSpecified, defaults.OutputCoordinateSystem_UserSpecified);
    o.ExportScale_Method = KV_GetInt32(folder, Key_ExportScale_Method, defaults.ExportScale_Method);
    o.ExportScale_UserSpecified =
        KVGIS_GetMapScale(folder, Key_ExportScale_UserSpecified, defaults.ExportScale_UserSpecified);
}

// The counterpart of LoadOptions: a new option needs a key and a line in both, with matching value
// types, or it will not survive a save and load.
void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::SaveOptions(KV_RegistryFolder *folder,
                                                             const OptionsType &o) {
    KV_SetString(folder, Key_CurrentExportFilterRegistryKeyName, o.CurrentExportFilterRegistryKeyName);
    KV_SetInt32(folder, Key_DestinationBaseFile_Method, o.DestinationBaseFile_Method);
    KV_SetFileName(folder, Key_DestinationBaseFile_ManuallySpecified,
                   o.DestinationBaseFile_ManuallySpecified);
    KV_SetInt32(folder, Key_OutputCoordinateSystem_Method, o.OutputCoordinateSystem_Method);
    KVGIS_SetCoordinateSystemInputToken(folder, Key_OutputCoordinateSystem_UserSpecified,
                                        o.OutputCoordinateSystem_UserSpecified,
                                        KVGIS_CoordinateSystemInputToken_SaveAllOptions);
    KV_SetInt32(folder, Key_ExportScale_Method, o.ExportScale_Method);
    KVGIS_SetMapScale(folder, Key_ExportScale_UserSpecified, o.ExportScale_UserSpecified);
}

void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::LoadGISExportOptionsFromAppRegistry() {
    LoadOptions(KV_GetApplicationConfigurationRegistry()->GetFolder(ConfigurationFolderName),
                AccessCommonOptions());
}

void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::SaveGISExportOptionsToAppRegistry() {
    SaveOptions(KV_GetApplicationConfigurationRegistry()->GetFolder(ConfigurationFolderName),
                AccessCommonOptions());
}

// For stored settings, which hold the key name. The result is the first registered filter when the
// key is unknown, so a caller that needs an exact match has to compare the key itself.
const KVGIS_ExportFilterType *
KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::GetExportFilterTypeByRegistryKeyName(const KV_String &keyName) {
    return FindFilterType(keyName, [](const KVGIS_ExportFilterType &t) { return t.GetRegistryKeyName(); });
}

// For the text of the format list in the dialog, with the same fallback to the first registered
// filter.
const KVGIS_ExportFilterType *
KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::GetExportFilterTypeByName(const KV_String &name) {
    return FindFilterType(name, [](const KVGIS_ExportFilterType &t) { return t.GetName(); });
}

// Takes the method and manual name as arguments instead of reading the common options, so the
// dialog can call it with unsaved input and the export with the stored values. Both then arrive at
// the same base file for the same choice.
KV_FileName KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::Util_DetermineBaseFilename(
    int32_t method, const KV_FileName &manual, const ContextType &context) {
    switch (method) {
    case DestinationBaseFile_FromDocument:
        return context.DocumentFileName;
    case DestinationBaseFile_ManuallySpecified:
        return manual;
    }
    KV_AssertFailed("false", SourceFile);
    return KV_FileName();
}

// Appends without looking for duplicates: a callback registered twice is called twice each time
// the options dialog opens.
void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::RegisterOptionPageCallback(
    const OptionPageCallback &callback) {
    GetOptionPageCallbackList().AddToTail(callback);
}

namespace {
// The files are named after the base file with their own endings, in its folder: a folder typed as
// the name would have them written beside it, and a name no file system takes fails without
// saying why, so both are refused before anything is written.
void CheckBaseFile(const KV_FileName &base) {
    // An empty path passes both tests below; neither of them requires a name to be present.
    const KV_String name = base.GetPathName();
    if (!name.IsEmpty() && KV_FileUtils::DirectoryExists(name))
        throw KV_Exception("Export to GIS",
                           KV_Format("\"{$1}\" is a folder.  Give the name the exported files are to be "
                                     "named after, in that folder or another.",
                                     name));
    // The limit applies to the name without its folder, before the endings are added. A name of
    // exactly LongestFileName characters passes and one character more is refused.
    if (base.GetFileName().GetLength() > KVGIS_ExportFilter::LongestFileName)
        throw KV_Exception("Export to GIS",
                           KV_Format("The file name \"{$1}\" is {$2} characters long; a file name may have "
                                     "at most {$3}, and the export adds its own endings to it.",
                                     base.GetFileName(), KV_ToString(base.GetFileName().GetLength()),
                                     KV_ToString(KVGIS_ExportFilter::LongestFileName)));
}
} // namespace

// The order matters: the options are settled first, then the base file is checked, then the
// caller's own check runs, and only then is the filter created. An exception from any of the
// earlier steps ends the export before the filter can write.
void KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::ExportToGIS(KVGISxKVF_GISPictureGlyph *glyph,
                                                             OptionsInitializationType init,
                                                             ContextType &context) {
    KVGIS_ExportFilter::SharedOptionsType shared;
    InitializeExportOptions(init, context, shared);
    CheckBaseFile(shared.DestinationBaseFile);
    const KVGIS_ExportFilterType *type =
        GetExportFilterTypeByRegistryKeyName(AccessCommonOptions().CurrentExportFilterRegistryKeyName);
    // The check is optional. Its result is not used, so it can stop the export only by throwing.
    if (context.CheckDestination)
        context.CheckDestination(*type, shared.DestinationBaseFile);
    // The filter goes however the export ends.
    const std::unique_ptr<KVGIS_ExportFilter> filter(type->CreateNew());
    filter->PerformExport(*glyph->GetAssociatedGISPicture(), shared);
    // One message is shown after an export that ran to its end. When the filter wrote no
    // projection file, the notice about that takes the place of the list of written files.
    if (!filter->WroteProjectionFile())
        KVF_DisplayMessage(KVGIS_ExportFilter::GetNoProjectionFileText(
                               shared.OutputCoordinateSystem,
                               KVGIS_ExportFilter::GetProjectionFileName(shared.DestinationBaseFile)),
                           "No Projection File", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
    else
        KVF_DisplayMessage(KVGIS_ExportFilter::GetFilesWrittenText(filter->GetFilesWritten()),
                           "Export Complete", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}
