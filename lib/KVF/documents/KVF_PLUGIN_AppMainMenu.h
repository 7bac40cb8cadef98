#pragma once
// The application main menu: the menu bar of a framework program's main window, built at stage 2
// as a fixed skeleton of 34 named sections. File, Edit, Options, Tools and Help are part of the
// skeleton, with empty placeholder sections between them for the application's, the document
// type's and the view's own menus and for the Window menu. Plug-ins and the program add their
// items to named sections instead of building menus, so every program shows the same menus in
// the same order. The menu is held by KVF_PLUGIN_AppMainMenuPlugin; a program changes it by
// registering a subclass of the plug-in whose CreateAppMainMenu makes a subclass of the menu.

#include "KVF_Menu.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"

#include <array>
#include <cstdint>

class KVF_Window;

class KVF_PLUGIN_AppMainMenu : public KVF_MainMenu {
public:
    enum MenuSectionType : int32_t {
        MenuSection_Root,
        MenuSection_File,
        MenuSection_File_Submenu,
        MenuSection_File_Sections,
        MenuSection_File_FileManipulation,
        MenuSection_File_Import,
        MenuSection_File_Export,
        MenuSection_File_Print,
        MenuSection_File_Exit,
        MenuSection_Edit,
        MenuSection_Edit_Submenu,
        MenuSection_Edit_Sections,
        MenuSection_Edit_Undo,
        MenuSection_Edit_Clipboard,
        MenuSection_Edit_Delete,
        MenuSection_Edit_FullScreenMode,
        MenuSection_AppSpecific,
        MenuSection_DocTypeSpecific,
        MenuSection_ViewSpecific,
        MenuSection_Options,
        MenuSection_Options_Submenu,
        MenuSection_Options_Sections,
        MenuSection_Options_Options,
        MenuSection_Tools,
        MenuSection_Tools_Submenu,
        MenuSection_Tools_Sections,
        MenuSection_Tools_Tools,
        MenuSection_Windows,
        MenuSection_Help,
        MenuSection_Help_Submenu,
        MenuSection_Help_Sections,
        MenuSection_Help_Help,
        MenuSection_Help_Debug,
        MenuSection_Help_About,
        MenuSection_NumMenuSections
    };

    // Where AddElement puts a new element: the values are KVF_MenuElement's add positions.
    enum SectionLocationType : int32_t {
        SectionLocation_First = KVF_MenuElement::AddPosition_FirstChild,
        SectionLocation_Last = KVF_MenuElement::AddPosition_LastChild,
        SectionLocation_Before = KVF_MenuElement::AddPosition_BeforeThis,
        SectionLocation_After = KVF_MenuElement::AddPosition_AfterThis,
    };

    explicit KVF_PLUGIN_AppMainMenu(KVF_Window *window);

    // The section's element, to which a caller may add children directly; null (after an
    // assertion) for a section outside the table or one not built.
    KVF_MenuElement *GetSection(MenuSectionType section) const;
    // The menu's element tree takes the element over, also when the call is refused.
    void AddElement(KVF_MenuElement *newElement, MenuSectionType section, SectionLocationType location);

    void BuildSubmenus(KVF_MenuElement *root) override;
    virtual void AddFileMenu(KVF_MenuElement *root);
    virtual void AddFile_FileManipulationMenuSection(KVF_MenuElement *) {}
    virtual void AddFile_ImportMenuSection(KVF_MenuElement *) {}
    virtual void AddFile_ExportMenuSection(KVF_MenuElement *) {}
    virtual void AddFile_PrintMenuSection(KVF_MenuElement *section);
    virtual void AddFile_PrintMenuSection_AddPageSetupItem(KVF_MenuElement *section);
    virtual void AddFile_PrintMenuSection_AddPrintPreviewItem(KVF_MenuElement *section);
    virtual void AddFile_PrintMenuSection_AddPrintItem(KVF_MenuElement *section);
    virtual void AddFile_ExitMenuSection(KVF_MenuElement *section);
    virtual void AddEditMenu(KVF_MenuElement *root);
    virtual void AddEdit_UndoMenuSection(KVF_MenuElement *) {}
    virtual void AddEdit_ClipboardMenuSection(KVF_MenuElement *section);
    virtual void AddEdit_DeleteMenuSection(KVF_MenuElement *section);
    virtual void AddEdit_FullScreenModeMenuSection(KVF_MenuElement *) {}
    virtual void AddAppSpecificMenuPlaceholder(KVF_MenuElement *root);
    virtual void AddDocTypeSpecificMenuPlaceholder(KVF_MenuElement *root);
    virtual void AddViewSpecificMenuPlaceholder(KVF_MenuElement *root);
    virtual void AddOptionsMenu(KVF_MenuElement *root);
    virtual void AddOptions_OptionsMenuSection(KVF_MenuElement *) {}
    virtual void AddToolsMenu(KVF_MenuElement *root);
    virtual void AddTools_ToolsMenuSection(KVF_MenuElement *) {}
    virtual void AddWindowsMenuPlaceholder(KVF_MenuElement *root);
    virtual void AddHelpMenu(KVF_MenuElement *root);
    virtual void AddHelp_HelpMenuSection(KVF_MenuElement *section);
    virtual void AddHelp_DebugMenuSection(KVF_MenuElement *section);
    virtual void AddHelp_AboutMenuSection(KVF_MenuElement *) {}

protected:
    // Makes the section name an element of the tree: a program that moves a menu's sections into
    // another menu points them at their new place, so that plug-ins find them there.
    void SetSection(MenuSectionType section, KVF_MenuElement *element);

private:
    // One item section of a standard submenu and the hook that fills it.
    struct ItemSection {
        MenuSectionType Section;
        void (KVF_PLUGIN_AppMainMenu::*Fill)(KVF_MenuElement *);
    };
    template <size_t N>
    void AddStandardSubmenu(KVF_MenuElement *root, MenuSectionType group, const char *title,
                            const ItemSection (&items)[N]);
    void AddPlaceholder(KVF_MenuElement *root, MenuSectionType section);
    bool CheckSection(MenuSectionType section) const;

    std::array<KVF_MenuElement *, MenuSection_NumMenuSections> Sections{};
};

class KVF_PLUGIN_AppMainMenuPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual KVF_PLUGIN_AppMainMenu *CreateAppMainMenu();
};

// The current menu: null before stage 2 and after stage 13.
KVF_PLUGIN_AppMainMenu *KVF_PLUGIN_GetAppMainMenu();

// Puts a debug submenu at the right end of the menu bar.
void KVF_PLUGIN_AppMainMenu_AddDebugMenuToMainMenu(KVF_SubmenuParentMenuElement *submenu);

// The debugging service's hook for adding a debug submenu to the program's menu; the main-menu
// plug-in sets it at stage 2.
extern void (*KV_Debug_AddDebugMenuCallback)(KVF_SubmenuParentMenuElement *submenu);
