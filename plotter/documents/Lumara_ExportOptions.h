#pragma once
// The plotter-wide export option: whether contour levels are appended to the names of the layers
// that hold contours, for GIS formats that keep layer names but no attribute records (DXF). It is
// stored in the application configuration under "LumaraExportOptionsConfiguration", loaded and
// saved by the start-up stages, and edited on a "Contours" page of the export-to-GIS dialog.

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"

class KVF_CheckBoxGlyph;
class KVGIS_ExportFilterType;
class KV_RegistryFolder;

bool Lumara_GetEncodeContourLevelsInLayerNames();
void Lumara_SetEncodeContourLevelsInLayerNames(bool encode);

namespace Lumara_ExportOptions {
// The configuration folder, made when missing.
KV_RegistryFolder *GetConfigurationFolder();
void LoadOptionsFromAppRegistry();
void SaveOptionsToAppRegistry();
// Adds the "Contours" page to the export dialog for formats with layer names but no records.
void AddExportOptionsDialogOptionsPages(const KVGIS_ExportFilterType *filterType,
                                        KVF_PLUGIN_OptionsHierarchyDialogBox &dialog);
} // namespace Lumara_ExportOptions

class ExportOptions_DialogBoxPage_Contours : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    ExportOptions_DialogBoxPage_Contours();
    static void AddPageToExportOptionsDialogBox(const KVGIS_ExportFilterType *filterType,
                                                KVF_PLUGIN_OptionsHierarchyDialogBox &dialog);

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;

private:
    KVF_CheckBoxGlyph *CheckBox = nullptr;
    bool SavedSwitch = true;
};
