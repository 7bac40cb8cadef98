/*
 * Goes from the application's configuration store down two folder levels to the folder of the
 * named dialog, and answers null when there is no store.
 */
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"

#include "KV_ApplicationConfigurationRegistry.h"

namespace {
const char *const DialogBoxConfigurationFolderName = "DialogBoxConfiguration";
}

KV_RegistryFolder *KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName) {
    KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
    if (store == nullptr)
        return nullptr;
    return store->GetFolder(DialogBoxConfigurationFolderName)->GetFolder(dialogName);
}
