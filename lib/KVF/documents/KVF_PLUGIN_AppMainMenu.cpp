#include "KVF_PLUGIN_AppMainMenu.h"

#include "KVF_HelpDialogBox.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_DebugMenu.h"
#include "KVF_Help.h"
#include "KVF_StandardCommands.h"
#include "KV_Assert.h"

void (*KV_Debug_AddDebugMenuCallback)(KVF_SubmenuParentMenuElement *submenu) = nullptr;

namespace {

const char *const SourceFile = "lib/KVF/KVF_PLUGIN_AppMainMenu";

using Menu = KVF_PLUGIN_AppMainMenu;
using IS = KV_InitializationService;

KVF_PLUGIN_AppMainMenu *KVF_PLUGIN_AppMainMenuInstance = nullptr;

// Brings the window's menu in step with the element tree on every idle pass, so items added
// after the menu was attached appear without further calls.
class MainMenuUpdateActionReference : public KVF_QueuedActionReference {
public:
    void Perform() override {
        if (KVF_PLUGIN_AppMainMenuInstance && KVF_PLUGIN_AppMainMenuInstance->GetAssociatedWindow())
            KVF_PLUGIN_AppMainMenuInstance->UpdateShadowMenuIfNecessary();
    }
};

void AddItem(KVF_MenuElement *section, const char *label, KVF_StandardCommandMessage *command,
             KVF_StandardCommandUpdateMessage *update) {
    section->Add(new KVF_StandardTextMenuElement(label, command, update),
                 KVF_MenuElement::AddPosition_LastChild);
}

void DisplayHelpContents() {
    KVF_Help_DisplayContents();
}

} // namespace

KVF_PLUGIN_AppMainMenu::KVF_PLUGIN_AppMainMenu(KVF_Window *window) : KVF_MainMenu(window) {}

bool KVF_PLUGIN_AppMainMenu::CheckSection(MenuSectionType section) const {
    if (section >= MenuSection_NumMenuSections) {
        KV_AssertFailed("MenuSection < MenuSection_NumMenuSections", SourceFile);
        return false;
    }
    if (section < 0) {
        KV_AssertFailed("Index >= 0 and Index < N", SourceFile);
        return false;
    }
    if (Sections[size_t(section)] == nullptr) {
        KV_AssertFailed("Sections [MenuSection]", SourceFile);
        return false;
    }
    return true;
}

KVF_MenuElement *KVF_PLUGIN_AppMainMenu::GetSection(MenuSectionType section) const {
    return CheckSection(section) ? Sections[size_t(section)] : nullptr;
}

void KVF_PLUGIN_AppMainMenu::SetSection(MenuSectionType section, KVF_MenuElement *element) {
    const bool known = section >= 0 && section < MenuSection_NumMenuSections;
    KV_AssertText(known, "MenuSection < MenuSection_NumMenuSections", SourceFile);
    if (known)
        Sections[size_t(section)] = element;
}

void KVF_PLUGIN_AppMainMenu::AddElement(KVF_MenuElement *newElement, MenuSectionType section,
                                        SectionLocationType location) {
    KV_AssertText(newElement, "NewElement", SourceFile);
    if (newElement == nullptr)
        return;
    const bool knownLocation = location >= SectionLocation_First && location <= SectionLocation_After;
    if (!CheckSection(section) || !knownLocation) {
        if (!knownLocation)
            KV_AssertFailed("false", SourceFile);
        // A refused element would otherwise be lost with nobody owning it.
        delete newElement;
        return;
    }
    Sections[size_t(section)]->Add(newElement, static_cast<KVF_MenuElement::AddPositionType>(location));
}

void KVF_PLUGIN_AppMainMenu::BuildSubmenus(KVF_MenuElement *root) {
    Sections[MenuSection_Root] = root;
    AddFileMenu(root);
    AddEditMenu(root);
    AddAppSpecificMenuPlaceholder(root);
    AddDocTypeSpecificMenuPlaceholder(root);
    AddViewSpecificMenuPlaceholder(root);
    AddOptionsMenu(root);
    AddToolsMenu(root);
    AddWindowsMenuPlaceholder(root);
    AddHelpMenu(root);
}

// A standard submenu: its group on the menu bar, the titled submenu in it, and the separated group
// of item sections, each filled by its hook before the separated group joins the submenu. The
// submenu, separated group and item sections follow the group section in the table.
template <size_t N>
void KVF_PLUGIN_AppMainMenu::AddStandardSubmenu(KVF_MenuElement *root, MenuSectionType group,
                                                const char *title, const ItemSection (&items)[N]) {
    auto *groupElement = new KVF_GroupMenuElement;
    Sections[size_t(group)] = groupElement;
    root->Add(groupElement, KVF_MenuElement::AddPosition_LastChild);
    auto *submenu = new KVF_SubmenuParentMenuElement(title);
    Sections[size_t(group) + 1] = submenu;
    groupElement->Add(submenu, KVF_MenuElement::AddPosition_LastChild);
    auto *separated = new KVF_SeparatedGroupMenuElement;
    Sections[size_t(group) + 2] = separated;
    for (const ItemSection &item : items) {
        auto *sectionElement = new KVF_GroupMenuElement;
        Sections[size_t(item.Section)] = sectionElement;
        separated->Add(sectionElement, KVF_MenuElement::AddPosition_LastChild);
    }
    for (const ItemSection &item : items)
        (this->*item.Fill)(Sections[size_t(item.Section)]);
    submenu->Add(separated, KVF_MenuElement::AddPosition_LastChild);
}

void KVF_PLUGIN_AppMainMenu::AddPlaceholder(KVF_MenuElement *root, MenuSectionType section) {
    auto *group = new KVF_GroupMenuElement;
    Sections[size_t(section)] = group;
    root->Add(group, KVF_MenuElement::AddPosition_LastChild);
}

void KVF_PLUGIN_AppMainMenu::AddFileMenu(KVF_MenuElement *root) {
    static const ItemSection items[] = {
        {MenuSection_File_FileManipulation, &Menu::AddFile_FileManipulationMenuSection},
        {MenuSection_File_Import, &Menu::AddFile_ImportMenuSection},
        {MenuSection_File_Export, &Menu::AddFile_ExportMenuSection},
        {MenuSection_File_Print, &Menu::AddFile_PrintMenuSection},
        {MenuSection_File_Exit, &Menu::AddFile_ExitMenuSection},
    };
    AddStandardSubmenu(root, MenuSection_File, "&File", items);
}

void KVF_PLUGIN_AppMainMenu::AddFile_PrintMenuSection(KVF_MenuElement *section) {
    AddFile_PrintMenuSection_AddPageSetupItem(section);
    AddFile_PrintMenuSection_AddPrintPreviewItem(section);
    AddFile_PrintMenuSection_AddPrintItem(section);
}

void KVF_PLUGIN_AppMainMenu::AddFile_PrintMenuSection_AddPageSetupItem(KVF_MenuElement *section) {
    AddItem(section, "Page Set&up...", new KVF_PageSetupCommandMessage,
            new KVF_PageSetupCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddFile_PrintMenuSection_AddPrintPreviewItem(KVF_MenuElement *section) {
    AddItem(section, "Print Pre&view", new KVF_PrintPreviewCommandMessage,
            new KVF_PrintPreviewCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddFile_PrintMenuSection_AddPrintItem(KVF_MenuElement *section) {
    AddItem(section, "&Print...", new KVF_PrintCommandMessage(true), new KVF_PrintCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddFile_ExitMenuSection(KVF_MenuElement *section) {
    AddItem(section, "E&xit", new KVF_ExitCommandMessage, new KVF_ExitCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddEditMenu(KVF_MenuElement *root) {
    static const ItemSection items[] = {
        {MenuSection_Edit_Undo, &Menu::AddEdit_UndoMenuSection},
        {MenuSection_Edit_Clipboard, &Menu::AddEdit_ClipboardMenuSection},
        {MenuSection_Edit_Delete, &Menu::AddEdit_DeleteMenuSection},
        {MenuSection_Edit_FullScreenMode, &Menu::AddEdit_FullScreenModeMenuSection},
    };
    AddStandardSubmenu(root, MenuSection_Edit, "&Edit", items);
}

void KVF_PLUGIN_AppMainMenu::AddEdit_ClipboardMenuSection(KVF_MenuElement *section) {
    AddItem(section, "Cu&t\tCtrl+X", new KVF_CutCommandMessage, new KVF_CutCommandUpdateMessage);
    AddItem(section, "&Copy\tCtrl+C", new KVF_CopyCommandMessage, new KVF_CopyCommandUpdateMessage);
    AddItem(section, "&Paste\tCtrl+V", new KVF_PasteCommandMessage, new KVF_PasteCommandUpdateMessage);
    AddItem(section, "&Select All", new KVF_SelectAllCommandMessage, new KVF_SelectAllCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddEdit_DeleteMenuSection(KVF_MenuElement *section) {
    AddItem(section, "&Delete", new KVF_DeleteCommandMessage, new KVF_DeleteCommandUpdateMessage);
}

void KVF_PLUGIN_AppMainMenu::AddAppSpecificMenuPlaceholder(KVF_MenuElement *root) {
    AddPlaceholder(root, MenuSection_AppSpecific);
}

void KVF_PLUGIN_AppMainMenu::AddDocTypeSpecificMenuPlaceholder(KVF_MenuElement *root) {
    AddPlaceholder(root, MenuSection_DocTypeSpecific);
}

void KVF_PLUGIN_AppMainMenu::AddViewSpecificMenuPlaceholder(KVF_MenuElement *root) {
    AddPlaceholder(root, MenuSection_ViewSpecific);
}

void KVF_PLUGIN_AppMainMenu::AddOptionsMenu(KVF_MenuElement *root) {
    static const ItemSection items[] = {{MenuSection_Options_Options, &Menu::AddOptions_OptionsMenuSection}};
    AddStandardSubmenu(root, MenuSection_Options, "&Options", items);
}

void KVF_PLUGIN_AppMainMenu::AddToolsMenu(KVF_MenuElement *root) {
    static const ItemSection items[] = {{MenuSection_Tools_Tools, &Menu::AddTools_ToolsMenuSection}};
    AddStandardSubmenu(root, MenuSection_Tools, "&Tools", items);
}

void KVF_PLUGIN_AppMainMenu::AddWindowsMenuPlaceholder(KVF_MenuElement *root) {
    AddPlaceholder(root, MenuSection_Windows);
}

void KVF_PLUGIN_AppMainMenu::AddHelpMenu(KVF_MenuElement *root) {
    static const ItemSection items[] = {
        {MenuSection_Help_Help, &Menu::AddHelp_HelpMenuSection},
        {MenuSection_Help_Debug, &Menu::AddHelp_DebugMenuSection},
        {MenuSection_Help_About, &Menu::AddHelp_AboutMenuSection},
    };
    AddStandardSubmenu(root, MenuSection_Help, "&Help", items);
}

void KVF_PLUGIN_AppMainMenu::AddHelp_HelpMenuSection(KVF_MenuElement *section) {
    if (!KVF_Help_HelpAvailable())
        return;
    AddItem(section, "&Relevant Topics\tF1", new KVF_Help_RelevantTopicsCommandMessage, nullptr);
    section->Add(new KVF_StandardTextMenuElement("&Contents\tCtrl+F1", KV_Functor<void>(&DisplayHelpContents),
                                                 KV_Functor<void, bool &>()),
                 KVF_MenuElement::AddPosition_LastChild);
    AddItem(section, "&What's This?\tShift+F1", new KVF_Help_WhatsThisCommandMessage, nullptr);
}

void KVF_PLUGIN_AppMainMenu::AddHelp_DebugMenuSection(KVF_MenuElement *section) {
    if (!KVF_DebugMenuWanted())
        return;
    auto *debug = new KVF_SubmenuParentMenuElement("Debug");
    section->Add(debug, KVF_MenuElement::AddPosition_LastChild);
    auto *entries = new KVF_GroupMenuElement;
    debug->Add(entries, KVF_MenuElement::AddPosition_LastChild);
    KVF_AddDebugMenuElements(entries);
}

KVF_PLUGIN_AppMainMenu *KVF_PLUGIN_GetAppMainMenu() {
    return KVF_PLUGIN_AppMainMenuInstance;
}

void KVF_PLUGIN_AppMainMenu_AddDebugMenuToMainMenu(KVF_SubmenuParentMenuElement *submenu) {
    KV_AssertText(KVF_PLUGIN_AppMainMenuInstance, "AppMainMenu", SourceFile);
    if (KVF_PLUGIN_AppMainMenuInstance == nullptr) {
        delete submenu;
        return;
    }
    KVF_PLUGIN_AppMainMenuInstance->AddElement(submenu, Menu::MenuSection_Root, Menu::SectionLocation_Last);
}

KVF_PLUGIN_AppMainMenu *KVF_PLUGIN_AppMainMenuPlugin::CreateAppMainMenu() {
    return new KVF_PLUGIN_AppMainMenu(nullptr);
}

void KVF_PLUGIN_AppMainMenuPlugin::Initialize(KV_InitializationService::StageType stage) {
    switch (stage) {
    case IS::Stage_InitializeTranslationUnit:
        KV_AssertText(KVF_PLUGIN_AppMainMenuInstance == nullptr, "KVF_PLUGIN_AppMainMenuInstance == nullptr",
                      SourceFile);
        delete KVF_PLUGIN_AppMainMenuInstance;
        KVF_PLUGIN_AppMainMenuInstance = CreateAppMainMenu();
        KVF_PLUGIN_AppMainMenuInstance->Init_Build();
        KV_Debug_AddDebugMenuCallback = &KVF_PLUGIN_AppMainMenu_AddDebugMenuToMainMenu;
        break;
    case IS::Stage_InitializeGlobal:
        if (KVF_PLUGIN_AppMainMenuInstance && KVF_ApplicationInstance)
            KVF_PLUGIN_AppMainMenuInstance->SetAssociatedWindow(KVF_ApplicationInstance->GetMainWindow());
        KVF_ActionQueue::QueueRepeatingAction(KVF_QueuedAction(new MainMenuUpdateActionReference), nullptr,
                                              KVF_ActionQueue::AddLocation_Back);
        break;
    case IS::Stage_InitializeMainWindow:
        if (KVF_PLUGIN_AppMainMenuInstance && KVF_PLUGIN_AppMainMenuInstance->GetAssociatedWindow())
            KVF_PLUGIN_AppMainMenuInstance->Attach();
        break;
    case IS::Stage_DeinitializeDefinition:
        KV_AssertText(KVF_PLUGIN_AppMainMenuInstance, "KVF_PLUGIN_AppMainMenuInstance", SourceFile);
        delete KVF_PLUGIN_AppMainMenuInstance;
        KVF_PLUGIN_AppMainMenuInstance = nullptr;
        break;
    default:
        break;
    }
}
