/*
 * Ties the export options and the menu item to the program's stages: the options are loaded before
 * the item goes in, and other stages than the two handled pass without effect.
 */
#include "KVGISxKVFxKVPLUGIN_ExportToGISPlugin.h"

#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"

using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;

KVGISxKVFxKVPLUGIN_ExportToGISPlugin::~KVGISxKVFxKVPLUGIN_ExportToGISPlugin() = default;

void KVGISxKVFxKVPLUGIN_ExportToGISPlugin::Initialize(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializeGlobal:
        ExportToGIS::LoadGISExportOptionsFromAppRegistry();
        InstallIntoMainMenu();
        break;
    case KV_InitializationService::Stage_DeinitializeMainWindow:
        ExportToGIS::SaveGISExportOptionsToAppRegistry();
        break;
    default:
        break;
    }
}

void KVGISxKVFxKVPLUGIN_ExportToGISPlugin::InstallIntoMainMenu() const {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    if (!menu)
        return;
    // The label comes from a virtual method, so a derived plug-in can rename the item without
    // replacing this method. The item goes first in its section.
    menu->AddElement(new KVF_StandardTextMenuElement(GetExportCommandMainMenuLabel(),
                                                     new KVGISxKVF_ExportToGISCommandMessage(true),
                                                     new KVGISxKVF_ExportToGISCommandUpdateMessage),
                     KVF_PLUGIN_AppMainMenu::MenuSection_File_Export,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_First);
}
