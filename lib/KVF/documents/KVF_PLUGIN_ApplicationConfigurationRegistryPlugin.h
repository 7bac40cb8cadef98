#pragma once
// The configuration-store plug-in fills the application's configuration store from the file
// "<application name>.cfg" in the desktop's configuration folder (KV_GetConfigurationDirectory)
// at initialization stage 2 and writes it back as an XML registry document at stage 12, counting
// the program's runs in "LastRunStatistics". A file that an earlier version kept beside the
// program is moved there while the folder has none (read where it is when it cannot be moved),
// so the settings carry over once. A file that exists but does not load is set aside as
// "<name>.cfg.damaged" (numbered when that name is taken) so that the empty store of this run
// never overwrites the user's settings; a failed save is written to the debug log and leaves the
// previous file as it was. Every dialog box keeps its persistent settings in a folder of its own
// under "DialogBoxConfiguration".

#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KV_FileName.h"
#include "KV_Registry.h"
#include "KV_String.h"

class KVF_PLUGIN_ApplicationConfigurationRegistryPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    static constexpr const char *DocumentTypeName = "ApplicationConfigurationRegistry";
    static constexpr const char *DocumentTypeUID = "0012-fcc8-0000-cd5f-04d1-c90f-f796-1034";

    KVF_PLUGIN_ApplicationConfigurationRegistryPlugin();
    ~KVF_PLUGIN_ApplicationConfigurationRegistryPlugin() override;
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual void LoadConfigurationRegistry(KV_RegistryFolder *root);
    // Counts this start and records its time.
    virtual void InitializeConfigurationRegistry(KV_RegistryFolder *root);
    // Records the time of this orderly end.
    virtual void DeinitializeConfigurationRegistry(KV_RegistryFolder *root);
    virtual void SaveConfigurationRegistry(KV_RegistryFolder *root);
    virtual KV_FileName GetConfigurationRegistryFilename() const;
};

// Saves the store at once, between the load of stage 2 and the final save of stage 12; run
// statistics are left as they stand.
void KVF_PLUGIN_InsureAppConfigRegistrySaved();

// The dialog's folder, made (with "DialogBoxConfiguration") when missing; an item of that name
// that is no folder is replaced by an empty folder. The store owns it. Usable from the end of
// initialization stage 2 until stage 12 begins. The same folder as
// KV_AppConfigRegistry_GetDialogBoxConfigFolder, which programs without windows use.
KV_RegistryFolder *KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName);
