/*
 * Collects page-type objects in one shared list as they are constructed, and builds a new options
 * dialog from that list at each display. The first request for the list filters out the inactive
 * types; later requests reuse the result. The plug-in makes such a request to decide whether the
 * Options menu gets an item, and that item's command runs the dialog.
 */
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"

#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_Exception.h"
#include "KV_List.h"

namespace {
using PageType = KVF_PLUGIN_ApplicationOptionsDialogBoxPageType;

const char *const DialogFolderName = "ApplicationOptionsDialogBox";

struct PageTypeRegistry {
    KV_List<PageType *> Types;
    bool InactiveRemoved = false;
};

// Made on first use: page types are static objects of any translation unit.
PageTypeRegistry &Registry() {
    // A page type's constructor calls this, so the list is complete before that constructor ends.
    // Static objects are destroyed in reverse order, so the list still exists when a static page
    // type's destructor looks for itself.
    static PageTypeRegistry registry;
    return registry;
}

// IsActive is virtual and cannot reach the derived class from the base constructor, so the
// question waits until the list is first requested. Survivors keep their order: A, inactive B, C
// becomes A, C.
void RemoveInactivePageTypes() {
    PageTypeRegistry &r = Registry();
    KV_List<PageType *> active;
    for (KV_Iterator<PageType *> it = r.Types.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value()->IsActive())
            active.AddToTail(it.Value());
    r.Types = active;
    r.InactiveRemoved = true;
}

class AppOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    using KVF_PLUGIN_OptionsHierarchyDialogBox::KVF_PLUGIN_OptionsHierarchyDialogBox;
};

void Display(const PageType *firstType) {
    AppOptionsDialogBox dialog(KVF_GetAppName() + " Application Options");
    dialog.AddHelpTopic("KVF_ApplicationOptions_id", -1);
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogFolderName))
        dialog.SetUserConfigurationFolder(folder);
    for (KV_ReadOnlyIterator<PageType *> it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes();
         it.IsValid(); it.Increment()) {
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = it.Value()->CreateEditPage();
        if (!page)
            continue;
        dialog.AddPage(page);
        // With a null firstType, or one that was dropped or gave no page, nothing matches and no
        // initial page is set here.
        if (it.Value() == firstType)
            dialog.SetInitialPage(page);
    }
    // Other exceptions pass through to the caller.
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // Cancel is the user's answer, not a failure of the menu command.
    }
}
} // namespace

PageType::KVF_PLUGIN_ApplicationOptionsDialogBoxPageType() {
    Registry().Types.AddToTail(this);
}

PageType::~KVF_PLUGIN_ApplicationOptionsDialogBoxPageType() {
    // An inactive type has left the list already.
    if (Registry().Types.Contains(this))
        Registry().Types.RemoveByValue(this);
}

KV_ReadOnlyIterator<PageType *> KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes() {
    if (!Registry().InactiveRemoved)
        RemoveInactivePageTypes();
    return Registry().Types.GetIterator();
}

void KVF_PLUGIN_ApplicationOptionsDialogBox_Display() {
    Display(nullptr);
}

void KVF_PLUGIN_ApplicationOptionsDialogBox_Display(const PageType &firstType) {
    Display(&firstType);
}

// ---- Plug-in ----

void KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::Initialize(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        InstallUserInterfaceAccessElements();
}

void KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::InstallUserInterfaceAccessElements() {
    InstallMenuElements();
}

void KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::InstallMenuElements() {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    // Without a main menu, or with no active page type, the command is left out rather than
    // opening an empty dialog.
    if (menu == nullptr || !KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes().IsValid())
        return;
    menu->AddElement(new KVF_StandardTextMenuElement(
                         "&Application Options...", [] { KVF_PLUGIN_ApplicationOptionsDialogBox_Display(); },
                         KV_Functor<void, bool &>()),
                     KVF_PLUGIN_AppMainMenu::MenuSection_Options_Options,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}
