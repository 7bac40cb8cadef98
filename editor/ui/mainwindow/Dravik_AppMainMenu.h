#pragma once
// The case editor's menu bar: the framework's application main menu with the editor's File items
// (new, open, save as, the imports and exports; no Save, the case is written by itself), the undo
// and redo items, a "&Case" menu (case and object options, check, run, plot) and the Options
// sections folded into the Tools menu, which starts with the chunk tools of the current view. Two
// parts change while the program runs: the object options item names the object shown, and the
// chunk tools follow the view's type; an idle action keeps both up to date.
//
// An item whose command is not part of this build is shown disabled.

#include "KVF_PLUGIN_AppMainMenu.h"
#include "KV_String.h"

class KVF_GroupMenuElement;
class KVF_StandardTextMenuElement;

class Dravik_AppMainMenu : public KVF_PLUGIN_AppMainMenu {
public:
    Dravik_AppMainMenu();
    ~Dravik_AppMainMenu() override;

    void AddFile_FileManipulationMenuSection(KVF_MenuElement *section) override;
    void AddFile_ImportMenuSection(KVF_MenuElement *section) override;
    void AddFile_ExportMenuSection(KVF_MenuElement *section) override;
    void AddEdit_UndoMenuSection(KVF_MenuElement *section) override;
    void AddAppSpecificMenuPlaceholder(KVF_MenuElement *root) override;
    void AddOptionsMenu(KVF_MenuElement *root) override;
    void AddToolsMenu(KVF_MenuElement *root) override;

    // Renames the object options item after the object shown and brings the chunk tools up to date.
    void UpdateDynamicMenuItems();

    KVF_GroupMenuElement *GetChunkToolsMenuGroup() const { return ChunkToolsMenuGroup; }
    KVF_StandardTextMenuElement *GetEditObjectOptionsMenuElement() const {
        return EditObjectOptionsMenuElement;
    }

private:
    // Both belong to the menu tree.
    KVF_GroupMenuElement *ChunkToolsMenuGroup = nullptr;
    KVF_StandardTextMenuElement *EditObjectOptionsMenuElement = nullptr;
};

// What the object options item and button name: "Object", or the shown chunk's type name and
// instance name when its options dialog can be shown.
KV_String Dravik_GetObjectOptionsObjectName();

class Dravik_AppMainMenuPlugin : public KVF_PLUGIN_AppMainMenuPlugin {
public:
    KVF_PLUGIN_AppMainMenu *CreateAppMainMenu() override;
};
