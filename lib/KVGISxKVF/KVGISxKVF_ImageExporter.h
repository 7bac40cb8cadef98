#pragma once
// KVGISxKVF_ImageExporter is the image exporter of the map control. Beside the picture exporter's
// pages it offers "Scale" (draw the map at a given map scale) and "Level of Detail" (the detail of
// the drawing scale, of the screen, all of it, or that of a given scale), keeps those choices in
// the same option folder, and draws through a standard GIS picture adaptor set up from them.

#include "KVGIS_MapScale.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KVPICxKVF_ImageExporter.h"

class KVGISxKVF_ImageExporter : public KVPICxKVF_ImageExporter {
public:
    using LevelOfDetailType = KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::LevelOfDetailType;

    KVGISxKVF_ImageExporter() = default;
    ~KVGISxKVF_ImageExporter() override;

    KVPICxKVF_InitializeStandardPictureAdaptorOptions *
    CreateInitializeStandardPictureAdaptorOptions() override;
    void SetInitializeStandardPictureAdaptorOptions(
        KV_RegistryFolder *folder, KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) override;
    // The glyph must be a map control.
    KVPIC_StandardPictureAdaptor *
    CreateStandardPictureAdaptor(KVPICxKVF_PictureGlyph *glyph,
                                 KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) override;
    // The picture exporter's pages, then "Scale" and "Level of Detail".
    void AddPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog, KV_RegistryFolder *folder,
                  ExportDestinationType destination) override;

    static bool GetOption_DrawToScale(const KV_RegistryFolder *folder);
    static void SetOption_DrawToScale(KV_RegistryFolder *folder, bool drawToScale);
    static KVGIS_MapScale GetOption_Scale(const KV_RegistryFolder *folder);
    static void SetOption_Scale(KV_RegistryFolder *folder, const KVGIS_MapScale &scale);
    static int32_t GetOption_LevelOfDetail(const KV_RegistryFolder *folder);
    static void SetOption_LevelOfDetail(KV_RegistryFolder *folder, int32_t level);
    static KVGIS_MapScale GetOption_LevelOfDetailManualScale(const KV_RegistryFolder *folder);
    static void SetOption_LevelOfDetailManualScale(KV_RegistryFolder *folder, const KVGIS_MapScale &scale);

    // What the scale inputs of the two pages accept.
    static constexpr double LowestAllowedScale = 1e-10;
    static constexpr double HighestAllowedScale = 1e10;
};
