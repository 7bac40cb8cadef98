// The standard workspace: its pane starts maximized without a stored state and remembers the
// state, its Window submenu lists the items (the tenth and later without a number mnemonic) and
// is rebuilt only when a label changes, F6 and the commands move the focus, and the workspace
// plug-in makes the workspace at stage 1.

#include "KVF_PLUGIN_StandardWorkspace.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Workspace = KVF_PLUGIN_StandardWorkspaceGlyph;
using Item = KVF_PLUGIN_WorkspaceItemGlyph;
using Texts = std::vector<std::string>;

// An item whose label the test sets.
class NamedItem : public Item {
public:
    explicit NamedItem(std::string label) : Label(std::move(label)) {}
    // Reads Label anew on each call, so a test that assigns Label afterwards changes what the
    // workspace finds the next time it asks for the text.
    KV_String GetLabel() const override { return Label.c_str(); }
    std::string Label;
};

// Removes the whole configuration folder, so that the next workspace falls back on its default
// state. A folder that does not exist is left alone. The function returns void because the ASSERT
// macros leave it with a plain return.
void ForgetStoredState() {
    ASSERT_TRUE(KV_ApplicationConfigurationRegistryUsable());
    KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
    if (store->GetFolderIfExists("KVFStandardWorkspaceConfiguration"))
        store->Delete("KVFStandardWorkspaceConfiguration");
}

// The workspace comes back initialized but not yet tied to the main menu. Tests that need the
// Window submenu call InitializeAppIntercomponentLinks themselves.
std::unique_ptr<Workspace> NewWorkspace() {
    auto workspace = std::make_unique<Workspace>();
    workspace->Initialize();
    return workspace;
}

// Initializes before adding and returns the same pointer. The tests do not delete an item that was
// added this way.
Item *AddItem(Workspace &workspace, Item *item) {
    item->Initialize();
    workspace.Add(item);
    return item;
}

// An element that is not a text element, or a null pointer, yields a question mark, so an
// unexpected entry still shows up in a comparison instead of vanishing from the list.
std::string TextOf(KVF_MenuElement *e) {
    if (auto *text = dynamic_cast<KVF_StandardTextMenuElement *>(e))
        return Str(text->GetText());
    return "?";
}

// Lists the direct children only, in sibling order. A null element gives an empty list, so a
// missing group fails the comparison rather than crashing.
Texts Children(KVF_MenuElement *e) {
    Texts out;
    for (KVF_MenuElement *c = e ? e->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
        out.push_back(TextOf(c));
    return out;
}

TEST(KVF_PLUGIN_StandardWorkspace, StartsMaximizedAndRemembersTheState) {
    EnsureFrameworkInitialized();
    ForgetStoredState();
    {
        auto workspace = NewWorkspace();
        EXPECT_TRUE(workspace->GetPrimaryOverlappedPane()->GetMaximizeState());
        EXPECT_EQ(workspace->GetFocusPane(), workspace->GetPrimaryOverlappedPane());
        workspace->GetPrimaryOverlappedPane()->SetMaximizeState(false);
        // Deinitialize comes before the folder is read below, and the workspace is gone by then
        // too, so the value checked is the stored one and not live state.
        workspace->Deinitialize();
    }
    const KV_RegistryFolder *folder = Workspace::GetStandardWorkspaceConfigurationFolder();
    // The fallback is the opposite of the expected value, so a value that was never written fails
    // the check as well.
    EXPECT_FALSE(KV_GetBool(folder, "InitialMaximizeState", true));
    EXPECT_FALSE(NewWorkspace()->GetPrimaryOverlappedPane()->GetMaximizeState());
    // Clears the folder again so that the unmaximized state does not leak into later tests.
    ForgetStoredState();
}

TEST(KVF_PLUGIN_StandardWorkspace, TheWindowSubmenuListsTheItems) {
    EnsureFrameworkInitialized();
    KVF_PLUGIN_AppMainMenuPlugin menuPlugin;
    // The main menu has to exist before the workspace links itself to it, so both stages run
    // first. The workspace lives in the inner block and is destroyed before the menu is taken down
    // at the end.
    menuPlugin.Initialize(KV_InitializationService::Stage_InitializeDefinition);
    menuPlugin.Initialize(KV_InitializationService::Stage_InitializeTranslationUnit);
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    ASSERT_NE(menu, nullptr);
    {
        auto workspace = NewWorkspace();
        workspace->InitializeAppIntercomponentLinks();
        KVF_SubmenuParentMenuElement *submenu = workspace->GetWindowSubmenu();
        ASSERT_NE(submenu, nullptr);
        EXPECT_EQ(Str(submenu->GetText()), "&Window");
        EXPECT_EQ(submenu->GetParent(), menu->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_Windows));
        // The submenu holds one separated group, and that group holds three siblings in this
        // order: the maximize commands, the next and previous commands, and the list of items.
        KVF_MenuElement *sections = submenu->GetFirstChild();
        ASSERT_NE(dynamic_cast<KVF_SeparatedGroupMenuElement *>(sections), nullptr);
        KVF_MenuElement *manipulation = sections->GetFirstChild();
        KVF_MenuElement *selection = manipulation->GetNextSibling();
        EXPECT_EQ(Children(manipulation), (Texts{"&Restore", "Ma&ximize"}));
        EXPECT_EQ(Children(selection), (Texts{"&Next View\tF6", "&Previous View\tShift+F6"}));
        EXPECT_EQ(selection->GetNextSibling(), workspace->GetWindowListGroup());

        std::vector<NamedItem *> items;
        // Eleven items cover the last entry with a digit (9), the first without one (10) and one
        // beyond it.
        for (int i = 1; i <= 11; ++i) {
            items.push_back(new NamedItem("View " + std::to_string(i)));
            AddItem(*workspace, items.back());
        }
        // The callback is called directly, so the list is up to date at a known point without
        // running the action queue.
        workspace->ActionQueueCallback();
        const Texts listed = Children(workspace->GetWindowListGroup());
        ASSERT_EQ(listed.size(), 11u);
        EXPECT_EQ(listed[0], "&1 View 1");
        EXPECT_EQ(listed[8], "&9 View 9");
        EXPECT_EQ(listed[9], "View 10") << "no mnemonic from the tenth on";
        EXPECT_EQ(listed[10], "View 11");

        // Unchanged labels leave the entries as they are; a new label rebuilds them.
        KVF_MenuElement *firstEntry = workspace->GetWindowListGroup()->GetFirstChild();
        workspace->ActionQueueCallback();
        // Compares the element's address, not its text: a rebuild that produced equal texts would
        // still have replaced the objects.
        EXPECT_EQ(workspace->GetWindowListGroup()->GetFirstChild(), firstEntry);
        // items[1] is the second item, so its new entry keeps the digit 2 in front of the new
        // label.
        items[1]->Label = "Renamed";
        workspace->ActionQueueCallback();
        EXPECT_EQ(Children(workspace->GetWindowListGroup())[1], "&2 Renamed");

        // The entries focus their item and show a check at the focused one.
        KVF_SelectWorkspaceItemToggleCommandUpdateMessage update(items[3]);
        // The focus is still on the item added last, items[10], so the entry of items[3] is
        // enabled but not checked.
        workspace->HandleUpdate(update, false);
        EXPECT_TRUE(update.Enabled);
        EXPECT_FALSE(update.ToggleState);
        KVF_SelectWorkspaceItemToggleCommandMessage select(items[3]);
        workspace->HandleCommand(select, false);
        EXPECT_TRUE(select.IsHandled());
        EXPECT_EQ(workspace->GetFocusItem(), items[3]);
        // The same message object is used a second time, so the earlier answer has to be cleared
        // before asking again.
        update.Reset();
        workspace->HandleUpdate(update, false);
        EXPECT_TRUE(update.ToggleState);
    }
    // The menu must be gone afterwards, because the next test asserts that there is none.
    menuPlugin.Initialize(KV_InitializationService::Stage_DeinitializeDefinition);
}

TEST(KVF_PLUGIN_StandardWorkspace, WithoutAMainMenuThereIsNoSubmenu) {
    EnsureFrameworkInitialized();
    ASSERT_EQ(KVF_PLUGIN_GetAppMainMenu(), nullptr);
    auto workspace = NewWorkspace();
    workspace->InitializeAppIntercomponentLinks();
    EXPECT_EQ(workspace->GetWindowSubmenu(), nullptr);
    AddItem(*workspace, new NamedItem("lonely"));
    // No expectation follows: the point is that refreshing the list with an item present gets
    // through without a submenu.
    workspace->ActionQueueCallback();
}

// Whether the update of a command is handled and enabled, asked of the glyph that answers it.
template <class Update> bool Enabled(KVF_Glyph &glyph) {
    Update update;
    glyph.HandleUpdate(update, false);
    // Both parts are needed: a message that nobody answered counts as disabled, whatever its
    // Enabled field holds.
    return update.IsHandled() && update.Enabled;
}

TEST(KVF_PLUGIN_StandardWorkspace, CommandsAndF6MoveTheFocus) {
    EnsureFrameworkInitialized();
    auto workspace = NewWorkspace();
    KVF_PLUGIN_OverlappedWorkspacePaneGlyph &pane = *workspace->GetPrimaryOverlappedPane();
    // Set explicitly so that the expectations below do not depend on a stored state.
    pane.SetMaximizeState(true);
    // Nothing to move between or to restore without items, nor with a single item.
    EXPECT_FALSE(Enabled<KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage>(*workspace));
    EXPECT_FALSE(Enabled<KVF_PLUGIN_PreviousWorkspaceItemCommandUpdateMessage>(*workspace));
    EXPECT_FALSE(Enabled<KVF_PLUGIN_RestoreCommandUpdateMessage>(pane));
    EXPECT_FALSE(Enabled<KVF_PLUGIN_MaximizeCommandUpdateMessage>(pane));
    Item *a = AddItem(*workspace, new NamedItem("a"));
    // With one item, next would lead back to the same item and stays disabled, while restoring
    // needs just one item and a maximized pane.
    EXPECT_FALSE(Enabled<KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage>(*workspace));
    EXPECT_TRUE(Enabled<KVF_PLUGIN_RestoreCommandUpdateMessage>(pane));
    EXPECT_FALSE(Enabled<KVF_PLUGIN_MaximizeCommandUpdateMessage>(pane));
    Item *b = AddItem(*workspace, new NamedItem("b"));
    Item *c = AddItem(*workspace, new NamedItem("c"));
    EXPECT_TRUE(Enabled<KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage>(*workspace));
    EXPECT_TRUE(Enabled<KVF_PLUGIN_PreviousWorkspaceItemCommandUpdateMessage>(*workspace));

    KVF_PLUGIN_RestoreCommandMessage restore;
    // Restore and maximize are answered by the pane, the next and previous commands by the
    // workspace, hence the different receivers in this test.
    pane.HandleCommand(restore, false);
    EXPECT_FALSE(pane.GetMaximizeState());
    EXPECT_TRUE(Enabled<KVF_PLUGIN_MaximizeCommandUpdateMessage>(pane));

    // One key press and its outcome: the modifiers held, the item focused afterwards and whether
    // the second try was handled.
    struct Key {
        bool shift, control;
        Item *focus;
        bool handled;
    };
    // c has the focus; F6 goes forward through the list, Shift+F6 back, Control+F6 is not ours.
    const Key keys[] = {{false, false, a, true},
                        {false, false, b, true},
                        {true, false, a, true},
                        {true, false, c, true},
                        {false, true, c, false}};
    // The rows build on each other. Starting at c, forward wraps to a, then goes to b; back goes
    // to a, then wraps to c; the Control row leaves c focused.
    for (const Key &k : keys) {
        KVF_DownKeyMessage f6(22, k.shift, k.control);
        workspace->HandleKey(f6, false);
        EXPECT_FALSE(f6.IsHandled()) << "only on the second try";
        workspace->HandleKey(f6, true);
        EXPECT_EQ(f6.IsHandled(), k.handled);
        EXPECT_EQ(workspace->GetFocusItem(), k.focus);
    }
    // The loop ended on c, so next wraps to a and previous wraps back to c, the same cycle as with
    // the keys.
    KVF_PLUGIN_NextWorkspaceItemCommandMessage next;
    workspace->HandleCommand(next, false);
    EXPECT_EQ(workspace->GetFocusItem(), a);
    KVF_PLUGIN_PreviousWorkspaceItemCommandMessage previous;
    workspace->HandleCommand(previous, false);
    EXPECT_EQ(workspace->GetFocusItem(), c);
}

TEST(KVF_PLUGIN_StandardWorkspace, RefusesAnItemAskingForAnUnknownPosition) {
    EnsureFrameworkInitialized();
    class PickyItem : public Item {
    public:
        uint32_t GetInitialRequestedPosition() const override { return 0xFFFFFFFFu; }
    };
    auto workspace = NewWorkspace();
    auto *item = new PickyItem;
    item->Initialize();
    // ReportedAssertions returns the text of what was reported while the lambda ran, so a
    // non-empty result means the refusal was reported and not silent.
    EXPECT_NE(ReportedAssertions([&] { workspace->Add(item); }), "");
    EXPECT_EQ(workspace->GetPrimaryOverlappedPane()->CountNumberItems(), 0);
    // The refused item never entered the pane, so it still belongs to the test.
    delete item;
}

TEST(KVF_PLUGIN_WorkspacePlugin, MakesTheWorkspaceAtStageOne) {
    EnsureFrameworkInitialized();
    KVF_PLUGIN_WorkspacePlugin plugin;
    EXPECT_EQ(KVF_PLUGIN_GetWorkspace(), nullptr);
    plugin.Initialize(KV_InitializationService::Stage_InitializeDefinition);
    EXPECT_NE(dynamic_cast<Workspace *>(KVF_PLUGIN_GetWorkspace()), nullptr);
    // Without an application there is no main window to hand the workspace to.
    plugin.Initialize(KV_InitializationService::Stage_InitializeGlobal);
    // The global stage must leave the workspace in place but unparented when there is no main
    // window.
    EXPECT_EQ(KVF_PLUGIN_GetWorkspace()->GetParent(), nullptr);
    plugin.Initialize(KV_InitializationService::Stage_DeinitializeDefinition);
    EXPECT_EQ(KVF_PLUGIN_GetWorkspace(), nullptr);
}

} // namespace
