/*
 * Holds one program-wide set of export option values and connects it to the configuration
 * registry, to program start and end, and to a dialog page. The global initialization stage loads
 * the values and registers the callback that offers the page; the deinitialization stage writes
 * them back. The page edits the shared values directly, so undoing an edit depends on SaveData
 * having run before RestoreData.
 */
#include "Lumara_ExportOptions.h"

#include "KVGIS_ExportFilterType.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

namespace {

constexpr const char *FolderName = "LumaraExportOptionsConfiguration";

// At the defaults from program start until loaded: exports run from the command line before the
// options are loaded draw with them.
Lumara_ExportOptions::ValuesType &Values() {
    // Built on the first call, so the values exist even if another file's static initializer asks
    // for them first.
    static Lumara_ExportOptions::ValuesType values;
    return values;
}

void ExportOptions_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // Other stages are ignored. This callback saves only at deinitialization, so it does not write
    // a changed option to the registry before then.
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        Lumara_ExportOptions::LoadOptionsFromAppRegistry();
        KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::RegisterOptionPageCallback(
            KVGISxKVF_GISPictureGlyphUtils_ExportToGIS_ExternallyRegisteredOptionPageCallback(
                &Lumara_ExportOptions::AddExportOptionsDialogOptionsPages));
    } else if (stage == KV_InitializationService::Stage_DeinitializeGlobal) {
        Lumara_ExportOptions::SaveOptionsToAppRegistry();
    }
}

// The initializer is there for its side effect: it registers the callback while statics are being
// set up, so nobody has to call it.
const bool Registered = [] {
    KV_InitializationService::Register(&ExportOptions_InitializationServiceCallback);
    return true;
}();

} // namespace

// The member has no initializer of its own; without this call it would start with an indeterminate
// value.
Lumara_ExportOptions::ValuesType::ValuesType() {
    GetFieldList().SetToDefaults(*this);
}

bool Lumara_ExportOptions::ValuesType::operator==(const ValuesType &other) const {
    return GetFieldList().Equal(*this, other);
}

const KV_FieldList<Lumara_ExportOptions::ValuesType> &Lumara_ExportOptions::GetFieldList() {
    using V = ValuesType;
    // The lambda fills the list once, on first use. An option added here takes part in defaults,
    // comparison, loading and saving without further code; the "true" is this option's default.
    static const KV_FieldList<V> list(nullptr, nullptr, [](KV_FieldList<V> &l) {
        l.Add("EncodeContourLevelsInLayerNames", &V::EncodeContourLevelsInLayerNames, KV_FieldKind_Bool, true,
              KV_FieldChecksum_None);
    });
    return list;
}

bool Lumara_GetEncodeContourLevelsInLayerNames() {
    return Values().EncodeContourLevelsInLayerNames;
}

void Lumara_SetEncodeContourLevelsInLayerNames(bool encode) {
    Values().EncodeContourLevelsInLayerNames = encode;
}

KV_RegistryFolder *Lumara_ExportOptions::GetConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String(FolderName));
}

void Lumara_ExportOptions::LoadOptionsFromAppRegistry() {
    GetFieldList().Load(Values(), GetConfigurationFolder());
}

void Lumara_ExportOptions::SaveOptionsToAppRegistry() {
    GetFieldList().Save(Values(), GetConfigurationFolder());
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
    // The row is tied to a member of ValuesType, not to an object, so the same rows can work on
    // the shared values and on the backup.
    Rows.Add(KV_String(), KVF_CheckRow("Append the contour level to names of layers that contain contours"),
             &Lumara_ExportOptions::ValuesType::EncodeContourLevelsInLayerNames);
}

void ExportOptions_DialogBoxPage_Contours::AddPageToExportOptionsDialogBox(
    const KVGIS_ExportFilterType *filterType, KVF_PLUGIN_OptionsHierarchyDialogBox &dialog) {
    // A format that has records does not get the page, and neither does a null filter type, which
    // is tested first because the calls after it dereference the pointer.
    if (filterType && filterType->Cust_GetSupportsLayerNameAttribute() &&
        !filterType->Cust_GetSupportsRecordAttribute())
        dialog.AddPage(new ExportOptions_DialogBoxPage_Contours);
}

void ExportOptions_DialogBoxPage_Contours::AddClientControls(KVF_ColumnGlyph *column) {
    KVF_FormColumnLayout layout(column);
    Rows.Build(layout, Values());
}

void ExportOptions_DialogBoxPage_Contours::LoadControls() const {
    Rows.Load(Values());
}

void ExportOptions_DialogBoxPage_Contours::SaveControls() {
    Rows.Save(Values());
}

void ExportOptions_DialogBoxPage_Contours::SaveData() {
    Saved = Values();
}

// If SaveData has not run, Saved still holds the defaults from its constructor, and those would be
// put back.
void ExportOptions_DialogBoxPage_Contours::RestoreData() {
    Rows.Copy(Saved, Values());
}
