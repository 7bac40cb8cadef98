#pragma once
// The configuration-store plug-in's service to dialog boxes: every dialog keeps its persistent
// settings (its remembered window layout, a file query's last folder) in a folder of its own
// under "DialogBoxConfiguration" in the application's configuration store.

#include "KV_Registry.h"
#include "KV_String.h"

// The dialog's folder, made (with "DialogBoxConfiguration") when missing; an item of that name
// that is no folder is replaced by an empty folder. The store owns it. Usable from the end of
// initialization stage 2 until stage 12 begins.
KV_RegistryFolder *KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName);
