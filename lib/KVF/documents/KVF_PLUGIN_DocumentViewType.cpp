#include "KVF_PLUGIN_DocumentViewType.h"

#include "KVF_PLUGIN_AppMainMenu.h"

KVF_PLUGIN_DocumentViewType::~KVF_PLUGIN_DocumentViewType() = default;

void KVF_PLUGIN_DocumentViewType::InitializeAppIntercomponentLinks() {
    if (KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu())
        Init_InitializeMainMenuLinks(menu);
}
