#pragma once
// KVF_PLUGIN_StandardWorkspaceGlyph is the workspace a framework program gets by default: one
// overlapped pane inside an edge container, a "&Window" submenu with Restore, Maximize, Next View,
// Previous View and a numbered list of the items (rebuilt when a label changes), F6 and
// Shift+F6, and the pane's maximize state remembered from one run to the next in the
// configuration folder "KVFStandardWorkspaceConfiguration".

#include "KVF_PLUGIN_OverlappedWorkspacePane.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_StandardCommands.h"
#include "KV_UID.h"

class KVF_EdgeContainerGlyph;
class KVF_GroupMenuElement;
class KVF_SubmenuParentMenuElement;
class KV_RegistryFolder;

class KVF_PLUGIN_RestoreCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_RestoreCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class KVF_PLUGIN_MaximizeCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_MaximizeCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class KVF_PLUGIN_NextWorkspaceItemCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class KVF_PLUGIN_PreviousWorkspaceItemCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_PreviousWorkspaceItemCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// Focuses the item it carries; its update is checked while that item has the focus.
class KVF_SelectWorkspaceItemToggleCommandMessage : public KVF_StandardCommandMessage {
public:
    explicit KVF_SelectWorkspaceItemToggleCommandMessage(KVF_PLUGIN_WorkspaceItemGlyph *item) : Item(item) {}
    KVF_PLUGIN_WorkspaceItemGlyph *GetWorkspaceItem() const { return Item; }

private:
    KVF_PLUGIN_WorkspaceItemGlyph *Item;
};

class KVF_SelectWorkspaceItemToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {
public:
    explicit KVF_SelectWorkspaceItemToggleCommandUpdateMessage(KVF_PLUGIN_WorkspaceItemGlyph *item)
        : Item(item) {}
    KVF_PLUGIN_WorkspaceItemGlyph *GetWorkspaceItem() const { return Item; }

private:
    KVF_PLUGIN_WorkspaceItemGlyph *Item;
};

// The overlapped pane of the standard workspace, which answers the Restore and Maximize commands.
class KVF_PLUGIN_StandardOverlappedWorkspacePaneGlyph : public KVF_PLUGIN_OverlappedWorkspacePaneGlyph {
public:
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
};

class KVF_PLUGIN_StandardWorkspaceGlyph : public KVF_PLUGIN_WorkspaceGlyph {
public:
    KVF_PLUGIN_StandardWorkspaceGlyph();
    ~KVF_PLUGIN_StandardWorkspaceGlyph() override;

    // Builds the pane and restores its remembered maximize state (maximized when none is stored).
    void InitializeSelf() override;
    // Builds the Window submenu when the program has a main menu.
    void InitializeAppIntercomponentLinks() override;
    // Remembers the pane's maximize state for the next run.
    void Deinitialize() override;
    // Refuses an item that asks for a position other than 0 or 1.
    void Add(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() override { return PrimaryPane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() override { return PrimaryPane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() override { return PrimaryPane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetDefaultPane() { return PrimaryPane; }
    KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType order) override;

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;

    virtual void BuildWindowSubmenu();
    virtual void AddWindow_ManipulationMenuSection(KVF_GroupMenuElement *group);
    virtual void AddWindow_SelectionMenuSection(KVF_GroupMenuElement *group);
    // Nothing by default: the list is filled by RebuildMenuItemList.
    virtual void AddWindow_ListMenuSection(KVF_GroupMenuElement *) {}

    // Run at every idle pass: rebuilds the item list when the items' labels changed.
    void ActionQueueCallback();
    // One entry per item in adding order, "&1 " to "&9 " before the first nine labels.
    void RebuildMenuItemList();

    KVF_PLUGIN_OverlappedWorkspacePaneGlyph *GetPrimaryOverlappedPane() const { return PrimaryPane; }
    KVF_SubmenuParentMenuElement *GetWindowSubmenu() const { return WindowSubmenu; }
    KVF_GroupMenuElement *GetWindowListGroup() const { return ListGroup; }
    static KV_RegistryFolder *GetStandardWorkspaceConfigurationFolder();

private:
    KVF_EdgeContainerGlyph *EdgeContainer = nullptr;
    KVF_PLUGIN_OverlappedWorkspacePaneGlyph *PrimaryPane = nullptr;
    // Owned by the main menu once built.
    KVF_SubmenuParentMenuElement *WindowSubmenu = nullptr;
    KVF_GroupMenuElement *ManipulationGroup = nullptr;
    KVF_GroupMenuElement *SelectionGroup = nullptr;
    KVF_GroupMenuElement *ListGroup = nullptr;
    KV_UID LastItemLabelDigest;
};
