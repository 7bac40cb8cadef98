/*
 * The setting lives in one namespace-level boolean that the accessors, the registry load and save,
 * and the dialog page share. A callback registered during static initialization loads it and hooks
 * the page into the export dialog at the global initialize stage, then writes it back at the
 * global deinitialize stage. A change made on the page is visible through the getter as soon as
 * SaveControls runs, but this code stores it in the configuration only at deinitialization.
 */
#include "Lumara_ExportOptions.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVGIS_ExportFilterType.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

namespace {

constexpr const char *FolderName = "LumaraExportOptionsConfiguration";
constexpr const char *Key = "EncodeContourLevelsInLayerNames";

// True from program start until loaded: exports run from the command line before the options are
// loaded draw with it.
bool EncodeContourLevelsInLayerNames = true;

// Loading replaces whatever the setter stored before the initialize stage, so a value meant to
// last has to be set after it.
void ExportOptions_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        Lumara_ExportOptions::LoadOptionsFromAppRegistry();
        KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::RegisterOptionPageCallback(
            KVGISxKVF_GISPictureGlyphUtils_ExportToGIS_ExternallyRegisteredOptionPageCallback(
                &Lumara_ExportOptions::AddExportOptionsDialogOptionsPages));
    } else if (stage == KV_InitializationService::Stage_DeinitializeGlobal) {
        Lumara_ExportOptions::SaveOptionsToAppRegistry();
    }
}

// The lambda is there for its side effect: initializing this constant registers the callback
// without a call from elsewhere.
const bool Registered = [] {
    KV_InitializationService::Register(&ExportOptions_InitializationServiceCallback);
    return true;
}();

} // namespace

bool Lumara_GetEncodeContourLevelsInLayerNames() {
    return EncodeContourLevelsInLayerNames;
}

void Lumara_SetEncodeContourLevelsInLayerNames(bool encode) {
    EncodeContourLevelsInLayerNames = encode;
}

KV_RegistryFolder *Lumara_ExportOptions::GetConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String(FolderName));
}

void Lumara_ExportOptions::LoadOptionsFromAppRegistry() {
    // The true passed here agrees with the variable's initial value; change both together.
    EncodeContourLevelsInLayerNames = KV_GetBool(GetConfigurationFolder(), Key, true);
}

void Lumara_ExportOptions::SaveOptionsToAppRegistry() {
    KV_SetBool(GetConfigurationFolder(), Key, EncodeContourLevelsInLayerNames);
}

void Lumara_ExportOptions::AddExportOptionsDialogOptionsPages(const KVGIS_ExportFilterType *filterType,
                                                              KVF_PLUGIN_OptionsHierarchyDialogBox &dialog) {
    ExportOptions_DialogBoxPage_Contours::AddPageToExportOptionsDialogBox(filterType, dialog);
}

ExportOptions_DialogBoxPage_Contours::ExportOptions_DialogBoxPage_Contours()
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Contours", "Contours", nullptr) {
    AddHelpTopic("KVGIS_ExportingMapsToGIS_id", 0);
    AddHelpTopic("KVGIS_ExportingMapsToGIS_OptionsDialogBox_id", 0);
    AddHelpTopic("Lumara_ExportingMapsToGIS_OptionsDialogBox_Contours_id", 0);
}

void ExportOptions_DialogBoxPage_Contours::AddPageToExportOptionsDialogBox(
    const KVGIS_ExportFilterType *filterType, KVF_PLUGIN_OptionsHierarchyDialogBox &dialog) {
    // The null test comes first because both queries go through the pointer.
    if (filterType && filterType->Cust_GetSupportsLayerNameAttribute() &&
        !filterType->Cust_GetSupportsRecordAttribute())
        dialog.AddPage(new ExportOptions_DialogBoxPage_Contours);
}

// Has to run before LoadControls and SaveControls, which use the pointer set here.
void ExportOptions_DialogBoxPage_Contours::AddClientControls(KVF_ColumnGlyph *column) {
    CheckBox = new KVF_CheckBoxGlyph("Append the contour level to names of layers that contain contours");
    column->AddToBottom(CheckBox);
}

void ExportOptions_DialogBoxPage_Contours::LoadControls() const {
    CheckBox->SetChecked(EncodeContourLevelsInLayerNames, false);
}

void ExportOptions_DialogBoxPage_Contours::SaveControls() {
    EncodeContourLevelsInLayerNames = CheckBox->IsChecked();
}

// The snapshot is taken of the setting, not of the check box, so RestoreData also undoes a
// SaveControls in between: with the setting true, SaveData keeps true, SaveControls may store
// false, and RestoreData brings true back.
void ExportOptions_DialogBoxPage_Contours::SaveData() {
    SavedSwitch = EncodeContourLevelsInLayerNames;
}

void ExportOptions_DialogBoxPage_Contours::RestoreData() {
    EncodeContourLevelsInLayerNames = SavedSwitch;
}
