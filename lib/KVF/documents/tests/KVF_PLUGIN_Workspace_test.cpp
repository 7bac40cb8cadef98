// The shared behaviour of workspaces, panes and items, on a plain pane that keeps its items in a
// list: items are numbered across all panes, their border options are set by the workspace, the
// pane and the item in that order, they close through their border only when they agree, and the
// workspace finds and walks them across panes.

#include "KVF_PLUGIN_Workspace.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_StandardCommands.h"
#include "KVF_WindowBorderGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Item = KVF_PLUGIN_WorkspaceItemGlyph;

// The focus, next and previous items are fixed positions in the list: front, second and last. They
// do not follow the real focus, which keeps the results of the workspace's forwarding calls
// predictable.
class ListPane : public KVF_PLUGIN_WorkspacePaneGlyph {
public:
    void Add(Item *item) override {
        Items.push_back(item);
        item->SetContainingPane(this);
        AddChild(item);
    }
    // The item must be in this pane, since erasing at the end position is undefined. It is only
    // detached, not deleted, so the caller has to delete it or add it elsewhere.
    void Remove(Item *item) override {
        Items.erase(std::find(Items.begin(), Items.end(), item));
        RemoveChild(item);
    }
    int32_t CountNumberItems() override { return static_cast<int32_t>(Items.size()); }
    Item *GetFocusItem() override { return Items.empty() ? nullptr : Items.front(); }
    // Null with fewer than two items, as there is then no second entry.
    Item *GetNextItem() override { return Items.size() > 1 ? Items[1] : nullptr; }
    Item *GetPreviousItem() override { return Items.empty() ? nullptr : Items.back(); }
    void MakeFirstItem(Item *) override {}
    void MakeLastItem(Item *) override {}
    KVF_PLUGIN_WorkspaceItemIterator GetItemIterator(OrderType order) override {
        // Any order but the list order walks newest first: items added as a, b come out as b, a.
        // Both lists are members because the iterator is built on their storage, which must
        // outlast this call.
        std::vector<Item *> &list = order == Order_ItemList ? Items : Reversed;
        Reversed.assign(Items.rbegin(), Items.rend());
        return KVF_PLUGIN_WorkspaceItemIterator(
            new KV_ArrayIteratorReference<Item *>(list.data(), static_cast<int32_t>(list.size())));
    }
    // Sets two options that the workspace has already set to other values, so a test can see which
    // of the two was applied later.
    void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override {
        options.SetTitleBarText("pane's text");
        options.SetShowCloseTitleBarButton(false);
    }
    std::vector<Item *> Items;
    std::vector<Item *> Reversed;
};

// Three panes held by value, with fixed roles: slot 0 has the focus and receives new items, slot 1
// is next and slot 2 is previous.
class PanesWorkspace : public KVF_PLUGIN_WorkspaceGlyph {
public:
    PanesWorkspace() {
        for (ListPane &p : PaneSlots)
            p.SetContainingWorkspace(this);
    }
    ~PanesWorkspace() override {
        // Walks a copy of each list, because Remove erases from Items and would invalidate an
        // iteration over the original.
        for (ListPane &p : PaneSlots)
            for (Item *item : std::vector<Item *>(p.Items)) {
                p.Remove(item);
                delete item;
            }
    }
    void Add(Item *item) override { PaneSlots[0].Add(item); }
    KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() override { return &PaneSlots[0]; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() override { return &PaneSlots[1]; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() override { return &PaneSlots[2]; }
    // The order argument is ignored, so the panes come in slot order even when the items inside
    // each pane are reversed.
    KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType) override {
        Pointers = {&PaneSlots[0], &PaneSlots[1], &PaneSlots[2]};
        return KVF_PLUGIN_WorkspacePaneIterator(
            new KV_ArrayIteratorReference<KVF_PLUGIN_WorkspacePaneGlyph *>(
                Pointers.data(), static_cast<int32_t>(Pointers.size())));
    }
    // The pane overrides the title text and the close button. The maximize button is set here
    // alone, so it shows that an option no later step touches survives.
    void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override {
        options.SetTitleBarText("workspace's text");
        options.SetShowMaximizeTitleBarButton(true);
        options.SetShowCloseTitleBarButton(true);
    }
    ListPane PaneSlots[3];
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> Pointers;
};

// An item that may refuse to close and says when it goes.
class RefusingItem : public Item {
public:
    RefusingItem(bool mayClose, bool *gone) : MayClose(mayClose), Gone(gone) {}
    ~RefusingItem() override { *Gone = true; }
    // The answer is fixed at construction, so one class serves both the agreeing and the refusing
    // case.
    bool CanBeClosed() override { return MayClose; }
    bool MayClose;
    bool *Gone;
};

// The number in the label is taken in Initialize, so the order of these calls decides the
// numbering, not the order of construction.
Item *NewItem(KVF_PLUGIN_WorkspacePaneGlyph &pane) {
    auto *item = new Item;
    pane.Add(item);
    item->Initialize();
    return item;
}

int ItemNumber(const Item *item) {
    const std::string label = Str(item->GetLabel());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check. The prefix is 15 characters long, so "Workspace Item 7" leaves "7" to convert.
    EXPECT_EQ(label.rfind("Workspace Item ", 0), 0u) << label;
    return std::stoi(label.substr(15));
}

TEST(KVF_PLUGIN_Workspace, ItemsAreNumberedAcrossPanesInTheOrderInitialized) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    Item *first = NewItem(workspace.PaneSlots[0]);
    Item *second = NewItem(workspace.PaneSlots[2]);
    Item *third = NewItem(workspace.PaneSlots[0]);
    // Only differences are compared, because the count may have advanced in earlier tests: if
    // first is 4, second must be 5 and third 6, whichever pane they are in.
    EXPECT_EQ(ItemNumber(second), ItemNumber(first) + 1);
    EXPECT_EQ(ItemNumber(third), ItemNumber(first) + 2);
    // Read after the third item was initialized, so the folder is shown to hold the item's own
    // number and not the latest count.
    EXPECT_EQ(KV_GetInt32(&second->GetLocalRegistryFolder(), "ItemCount", 0), ItemNumber(second));
    // An item not yet initialized has no number.
    Item fresh;
    EXPECT_EQ(Str(fresh.GetLabel()), "Workspace Item 0");
    // The default client is a dialog-coloured test glyph inside a border without a help button.
    ASSERT_NE(first->GetItemClientBorder(), nullptr);
    // The nesting is item, border, client: the item's direct child is the border, and the border
    // wraps the glyph that GetItemClient returns.
    EXPECT_EQ(first->GetClient(), first->GetItemClientBorder());
    EXPECT_EQ(first->GetItemClientBorder()->GetClient(), first->GetItemClient());
    EXPECT_FALSE(first->GetItemClientBorder()->GetOptions()->GetShowHelpTitleBarButton());
    EXPECT_EQ(first->GetItemClient()->GetDesiredSize().Minimum, KVF_Point(100, 100));
    EXPECT_EQ(first->GetContainingWorkspace(), &workspace);
}

TEST(KVF_PLUGIN_Workspace, TheItemHasTheLastWordOnItsBorderOptions) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    Item *item = NewItem(workspace.PaneSlots[0]);
    // Runs all three steps on one options set. The title goes from the workspace's text to the
    // pane's text to the item's label, and the close button goes from shown to hidden.
    item->UpdateItemBorderOptions();
    const KVF_WindowBorderGlyphOptionsSet *options = item->GetItemClientBorder()->GetOptions();
    EXPECT_EQ(options->GetTitleBarText(), item->GetLabel()) << "the item's label over the pane's text";
    EXPECT_FALSE(options->GetShowCloseTitleBarButton()) << "the pane over the workspace";
    EXPECT_TRUE(options->GetShowMaximizeTitleBarButton()) << "the workspace's own";
    EXPECT_FALSE(options->GetShowHelpTitleBarButton());
    EXPECT_TRUE(options->GetShowTitleBarText());
    EXPECT_TRUE(options->GetShowTitleBarBitmap());
}

TEST(KVF_PLUGIN_Workspace, ACloseRequestFromTheBorderClosesOnlyAnItemThatAgrees) {
    EnsureFrameworkInitialized();
    for (bool mayClose : {true, false}) {
        // Each round gets its own workspace, so the item that refused is cleaned up by the
        // destructor and does not affect the other count.
        PanesWorkspace workspace;
        bool gone = false;
        auto *item = new RefusingItem(mayClose, &gone);
        workspace.Add(item);
        item->Initialize();
        KVF_ContainerCloseRequestNotificationMessage request;
        // Sent from the border, as a click on its close button would be. The request counts as
        // handled even when the item refuses, so handled does not mean closed.
        item->GetItemClientBorder()->Dispatch(request);
        EXPECT_TRUE(request.IsHandled());
        // The item outlives the click that asked for the close.
        EXPECT_FALSE(gone);
        // The deletion is queued because the border that sent the request is part of the item and
        // is still running its handler during the dispatch.
        KVF_ActionQueue::ProcessAllQueuedActions();
        EXPECT_EQ(gone, mayClose) << mayClose;
        EXPECT_EQ(workspace.PaneSlots[0].CountNumberItems(), mayClose ? 0 : 1);
    }
}

TEST(KVF_PLUGIN_Workspace, AnItemDeletedBeforeItsQueuedCloseLeavesNothingBehind) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    bool gone = false;
    auto *item = new RefusingItem(true, &gone);
    workspace.Add(item);
    item->Initialize();
    KVF_ContainerCloseRequestNotificationMessage request;
    item->GetItemClientBorder()->Dispatch(request);
    // Deletes the item while its close is still waiting in the queue, which must then not reach
    // the freed object.
    workspace.DeleteUnconditionally(item);
    EXPECT_TRUE(gone);
    // The queued close went with the item.
    KVF_ActionQueue::ProcessAllQueuedActions();
    EXPECT_EQ(workspace.PaneSlots[0].CountNumberItems(), 0);
}

TEST(KVF_PLUGIN_Workspace, CloseCommandAndItsUpdate) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    bool gone = false;
    auto *item = new RefusingItem(true, &gone);
    workspace.Add(item);
    item->Initialize();
    KVF_CloseCommandUpdateMessage update;
    item->HandleUpdate(update, false);
    EXPECT_TRUE(update.IsHandled());
    EXPECT_TRUE(update.Enabled);
    KVF_CloseCommandMessage close;
    item->HandleCommand(close, false);
    EXPECT_TRUE(close.IsHandled());
    // The command closes the item at once, without the queue being processed, unlike a request
    // from the border.
    EXPECT_TRUE(gone);
}

TEST(KVF_PLUGIN_Workspace, FindViewAndTheItemIteratorWalkAllPanes) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    Item *a = NewItem(workspace.PaneSlots[0]);
    Item *b = NewItem(workspace.PaneSlots[0]);
    // The middle pane stays empty and is skipped.
    Item *c = NewItem(workspace.PaneSlots[2]);

    std::vector<Item *> walked;
    for (KVF_PLUGIN_WorkspaceItemIterator it = workspace.GetItemIterator(Order_ItemList); it.IsValid();
         it.Increment())
        walked.push_back(it.Value());
    EXPECT_EQ(walked, (std::vector<Item *>{a, b, c}));
    walked.clear();
    for (KVF_PLUGIN_WorkspaceItemIterator it = workspace.GetItemIterator(Order_TopToBottom); it.IsValid();
         it.Increment())
        walked.push_back(it.Value());
    // Only the items within a pane are reversed: slot 0 gives b, a, and slot 2 still follows with
    // c.
    EXPECT_EQ(walked, (std::vector<Item *>{b, a, c}));

    // Leaves the flag untouched, so this also requires FindView to pass it in as false.
    const auto never = [](Item *, bool &) {};
    EXPECT_EQ(workspace.FindView(never, Order_ItemList), nullptr);
    // Matches two items on purpose, so that the result shows which one the walk reached first.
    const auto aOrB = [&](Item *item, bool &found) { found = item == a || item == b; };
    EXPECT_EQ(workspace.FindView(aOrB, Order_ItemList), a);
    EXPECT_EQ(workspace.FindView(aOrB, Order_TopToBottom), b);

    // An empty workspace has nothing to walk.
    PanesWorkspace empty;
    EXPECT_FALSE(empty.GetItemIterator(Order_ItemList).IsValid());
    // The predicate compares with items of the other workspace, but it is not reached here, as
    // there is nothing to walk.
    EXPECT_EQ(empty.FindView(aOrB, Order_ItemList), nullptr);
}

TEST(KVF_PLUGIN_Workspace, FocusGoesThroughTheFocusPane) {
    EnsureFrameworkInitialized();
    PanesWorkspace workspace;
    Item *a = NewItem(workspace.PaneSlots[0]);
    Item *b = NewItem(workspace.PaneSlots[0]);
    // Both answers come from slot 0, whose front item is a and whose second item is b.
    EXPECT_EQ(workspace.GetFocusItem(), a);
    EXPECT_EQ(workspace.GetNextItem(), b);
    workspace.SetFocusToNextItem();
    // Checks the pane's focus child, because GetFocusItem of this pane returns the front item
    // whatever has the focus.
    EXPECT_EQ(workspace.PaneSlots[0].GetFocusChild(), b);
    workspace.SetFocusItem(a);
    EXPECT_EQ(workspace.PaneSlots[0].GetFocusChild(), a);
    EXPECT_EQ(Str(workspace.GetHelpTopics()), "KVF_PLUGIN_Workspace_id");
}

} // namespace
