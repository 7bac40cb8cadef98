#pragma once
// The export-to-GIS plug-in: loads the export options from the configuration store when the
// program starts, puts "&Export to GIS..." into the File menu's export section, and stores the
// options when the main window goes. A program that offers export to GIS registers it with its
// personality and handles the command message in the view that holds the map.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVGISxKVFxKVPLUGIN_ExportToGISPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    ~KVGISxKVFxKVPLUGIN_ExportToGISPlugin() override;

    void Initialize(KV_InitializationService::StageType stage) override;
    // Without a main menu, nothing.
    virtual void InstallIntoMainMenu() const;
    virtual KV_String GetExportCommandMainMenuLabel() const { return "&Export to GIS..."; }
};
