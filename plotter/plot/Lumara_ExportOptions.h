#pragma once
// The plotter-wide export option: whether contour levels are appended to the names of the layers
// that hold contours, for GIS formats that keep layer names but no attribute records (DXF). It is
// stored in the application configuration under "LumaraExportOptionsConfiguration", loaded and
// saved by the start-up stages, and edited on a "Contours" page of the export-to-GIS dialog. The
// option is declared once, in a field list that stores, loads, compares and copies it.

#include "KVF_FormRows.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_FieldList.h"

class KVGIS_ExportFilterType;
class KV_RegistryFolder;

bool Lumara_GetEncodeContourLevelsInLayerNames();
void Lumara_SetEncodeContourLevelsInLayerNames(bool encode);

namespace Lumara_ExportOptions {
// The options, at their defaults when made.
struct ValuesType {
    ValuesType();
    bool operator==(const ValuesType &other) const;

    bool EncodeContourLevelsInLayerNames;
};
// In the order the options are stored; they enter no checksum.
const KV_FieldList<ValuesType> &GetFieldList();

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
    KVF_FormRows<Lumara_ExportOptions::ValuesType, KVF_FormColumnLayout> Rows;
    Lumara_ExportOptions::ValuesType Saved;
};
