// The overlapped pane in a tree sized so that its viewport is 600 by 300: new items cascade from
// the visible origin, focus cycles in the order of adding while clicks only restack, maximizing
// lays every item over the view and leaves the stored layouts alone, and drops land at the grab
// point but never above or left of the background's origin.

#include "KVF_PLUGIN_OverlappedWorkspacePane.h"

#include "KVFTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_DeviceContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Item = KVF_PLUGIN_WorkspaceItemGlyph;
using Pane = KVF_PLUGIN_OverlappedWorkspacePaneGlyph;
using Rect = KV_Rectangle<int32_t>;

// A workspace of one overlapped pane whose viewport is exactly 600 by 300.
class OnePaneWorkspace : public KVF_PLUGIN_WorkspaceGlyph {
public:
    OnePaneWorkspace() {
        ThePane = new Pane;
        ThePane->SetContainingWorkspace(this);
        SetClient(ThePane);
        BoundingBox = KVF_Rectangle(0, 0, 600, 300);
        Lay();
        const KVF_Point view = ThePane->GetScroller()->GetViewportSize();
        BoundingBox = KVF_Rectangle(0, 0, 1200 - view.x, 600 - view.y);
        Lay();
    }
    void Resize(int32_t width, int32_t height) {
        BoundingBox = KVF_Rectangle(0, 0, width, height);
        Lay();
    }
    void Lay() {
        UpdateDesiredSize();
        ThePane->InvalidateBoundingBox();
        LayoutChild(ThePane, GetBorderRect());
    }
    void Add(Item *item) override { ThePane->Add(item); }
    KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() override { return ThePane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() override { return ThePane; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() override { return ThePane; }
    KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType) override {
        Panes = {ThePane};
        return KVF_PLUGIN_WorkspacePaneIterator(
            new KV_ArrayIteratorReference<KVF_PLUGIN_WorkspacePaneGlyph *>(Panes.data(), 1));
    }
    Item *NewItem() {
        auto *item = new Item;
        item->Initialize();
        Add(item);
        return item;
    }
    Pane *ThePane;
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> Panes;
};

int32_t TitleBarFontHeight() {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_TitleBar).GetHeight(dc.GetDC());
}

std::vector<Item *> Walk(Pane &pane, KVF_PLUGIN_WorkspaceOrderType order) {
    std::vector<Item *> items;
    for (KVF_PLUGIN_WorkspaceItemIterator it = pane.GetItemIterator(order); it.IsValid(); it.Increment())
        items.push_back(it.Value());
    return items;
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, NewItemsCascadeFromTheVisibleOrigin) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    ASSERT_EQ(workspace.ThePane->GetScroller()->GetViewportSize(), KVF_Point(600, 300));
    // The cascade is shared by every pane: add until an item starts it afresh at the origin.
    Item *first = nullptr;
    for (int i = 0; i < 20 && !first; ++i) {
        Item *item = workspace.NewItem();
        if (Pane::GetItemLayout(item) == Rect(0, 0, 400, 200))
            first = item;
    }
    ASSERT_NE(first, nullptr);
    const int32_t step = 2 * TitleBarFontHeight();
    ASSERT_GT(step, 0);
    // Each next item two title-bar heights further, as long as it stays inside the view.
    int32_t offset = step;
    for (; offset + 200 <= 300; offset += step)
        EXPECT_EQ(Pane::GetItemLayout(workspace.NewItem()), Rect(offset, offset, 400, 200)) << offset;
    EXPECT_EQ(Pane::GetItemLayout(workspace.NewItem()), Rect(0, 0, 400, 200)) << "back at the origin";
    EXPECT_EQ(Pane::GetItemLayout(workspace.NewItem()), Rect(step, step, 400, 200));
    // In normal state an item is laid out at its stored place.
    EXPECT_EQ(first->GetBoundingBox().width, 400);
    EXPECT_EQ(first->GetBoundingBox().height, 200);
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, AnItemSmallerThanItsMinimumGetsItsMinimum) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    workspace.Resize(150, 120);
    const KVF_Point view = workspace.ThePane->GetScroller()->GetViewportSize();
    ASSERT_LT(2 * view.x / 3, 100);
    Item *item = workspace.NewItem();
    const Rect layout = Pane::GetItemLayout(item);
    EXPECT_EQ(KVF_Point(layout.width, layout.height), item->GetDesiredSize().Minimum);
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, FocusCyclesInAddingOrderWhileClicksRestack) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    Pane &pane = *workspace.ThePane;
    Item *a = workspace.NewItem();
    Item *b = workspace.NewItem();
    Item *c = workspace.NewItem();
    EXPECT_EQ(pane.GetFocusItem(), c) << "a new item takes the focus";
    EXPECT_EQ(Walk(pane, Order_TopToBottom), (std::vector<Item *>{c, b, a}));

    // A click on the item at the back brings it to the front; the list order stays.
    KVF_LeftDownMouseMessage click(a->GetBoundingBox().GetP1() + KVF_Point(300, 150));
    ASSERT_EQ(pane.GetBackground()->GetContainingChild(click.Location), c) << "c lies over the point";
    KVF_LeftDownMouseMessage onA(a->GetBoundingBox().GetP1() + KVF_Point(2, 2));
    pane.GetBackground()->HandleMouseLeftDown(onA, false);
    EXPECT_EQ(pane.GetFocusItem(), a);
    EXPECT_EQ(Walk(pane, Order_TopToBottom), (std::vector<Item *>{a, c, b}));
    EXPECT_EQ(Walk(pane, Order_ItemList), (std::vector<Item *>{a, b, c}));

    // F6 order: the list, wrapping both ways.
    std::vector<Item *> visited;
    for (int i = 0; i < 4; ++i) {
        pane.SetFocusToNextItem();
        visited.push_back(pane.GetFocusItem());
    }
    EXPECT_EQ(visited, (std::vector<Item *>{b, c, a, b}));
    pane.SetFocusToPreviousItem();
    pane.SetFocusToPreviousItem();
    EXPECT_EQ(pane.GetFocusItem(), c);
    EXPECT_EQ(pane.GetPreviousItem(), b);

    // Reordering the list changes the cycle, not the stacking.
    pane.MakeFirstItem(c);
    EXPECT_EQ(Walk(pane, Order_ItemList), (std::vector<Item *>{c, a, b}));
    pane.MakeLastItem(c);
    EXPECT_EQ(Walk(pane, Order_ItemList), (std::vector<Item *>{a, b, c}));

    // Removing keeps the list and the background in step and refocuses.
    workspace.DeleteUnconditionally(c);
    EXPECT_EQ(pane.CountNumberItems(), 2);
    EXPECT_EQ(pane.GetBackground()->CountNumberOfDirectChildren(), 2);
    EXPECT_NE(pane.GetFocusItem(), nullptr);
    EXPECT_TRUE(pane.GetFocusItem()->IsOnFocusPath() ||
                pane.GetFocusItem() == pane.GetBackground()->GetFocusChild());
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, MaximizedItemsFillTheViewAndKeepTheirLayout) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    Pane &pane = *workspace.ThePane;
    Item *a = workspace.NewItem();
    Item *b = workspace.NewItem();
    const Rect layoutA = Pane::GetItemLayout(a), layoutB = Pane::GetItemLayout(b);
    EXPECT_EQ(pane.GetScroller()->GetBorderType(), KVF_Canvas::Border_Sunken);
    EXPECT_EQ(b->GetItemClientBorder()->GetOptions()->GetBorderType(), KVF_Canvas::Border_Raised);
    EXPECT_TRUE(b->GetItemClientBorder()->GetOptions()->GetAllowWindowPositionDrag());

    pane.SetMaximizeState(true);
    workspace.Lay();
    const KVF_Point view = pane.GetScroller()->GetViewportSize();
    for (Item *item : {a, b}) {
        EXPECT_EQ(item->GetBoundingBox().width, view.x);
        EXPECT_EQ(item->GetBoundingBox().height, view.y);
        EXPECT_EQ(item->GetBoundingBox().GetP1(), pane.GetBackground()->GetBoundingBox().GetP1());
        const KVF_WindowBorderGlyphOptionsSet *options = item->GetItemClientBorder()->GetOptions();
        EXPECT_EQ(options->GetBorderType(), KVF_Canvas::Border_None);
        EXPECT_FALSE(options->GetAllowWindowPositionDrag());
        EXPECT_FALSE(options->GetAllowWindowSizeDrag());
        EXPECT_TRUE(options->GetShowMaximizeTitleBarButtonAsRestore());
    }
    EXPECT_EQ(pane.GetScroller()->GetBorderType(), KVF_Canvas::Border_None);

    // A move while maximized leaves the stored layout alone.
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage drop(b, KV_Point<long>(5, 5));
    drop.DropPhase = 1;
    const KVF_Point inside = pane.GetScroller()->GetViewportGlyph()->GlyphToScreen(KVF_Point(200, 100));
    drop.Location = KV_Point<long>(inside.x, inside.y);
    pane.HandleGenericMessage(drop, true);
    EXPECT_TRUE(drop.IsHandled());
    EXPECT_EQ(Pane::GetItemLayout(b), layoutB);

    pane.ToggleMaximizeState();
    workspace.Lay();
    EXPECT_EQ(Pane::GetItemLayout(a), layoutA);
    EXPECT_EQ(a->GetBoundingBox().width, layoutA.width);
    EXPECT_EQ(pane.GetScroller()->GetBorderType(), KVF_Canvas::Border_Sunken);
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, DropsLandAtTheGrabPointButNeverBeforeTheOrigin) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    Pane &pane = *workspace.ThePane;
    Item *item = workspace.NewItem();
    const Rect before = Pane::GetItemLayout(item);
    const KVF_Point origin = pane.GetBackground()->GlyphToScreen(KVF_Point(0, 0));
    struct Case {
        KVF_Point cursor;  // in the background's glyph coordinates
        KVF_Point landing; // the item's new top left there
    };
    const Case cases[] = {
        {{150, 100}, {140, 80}},
        {{5, 100}, {0, 80}},  // would go left of the origin
        {{150, 3}, {140, 0}}, // would go above it
        {{2, 2}, {0, 0}},
    };
    for (const Case &c : cases) {
        KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage drop(item, KV_Point<long>(10, 20));
        drop.DropPhase = 1;
        drop.Location = KV_Point<long>(origin.x + c.cursor.x, origin.y + c.cursor.y);
        pane.HandleGenericMessage(drop, true);
        EXPECT_TRUE(drop.IsHandled());
        EXPECT_EQ(Pane::GetItemLayout(item), Rect(c.landing.x, c.landing.y, before.width, before.height))
            << c.cursor.x << "," << c.cursor.y;
    }

    // Outside the viewport nothing is taken, so the drag shows its no-drop cursor there; the first
    // try is never answered either.
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage outside(item, KV_Point<long>(10, 20));
    outside.DropPhase = 1;
    const KVF_Point far = pane.GetScroller()->GetViewportGlyph()->GlyphToScreen(KVF_Point(700, 50));
    outside.Location = KV_Point<long>(far.x, far.y);
    pane.HandleGenericMessage(outside, true);
    EXPECT_FALSE(outside.IsHandled());
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage firstTry(item, KV_Point<long>(10, 20));
    firstTry.Location = KV_Point<long>(origin.x + 100, origin.y + 100);
    pane.HandleGenericMessage(firstTry, false);
    EXPECT_FALSE(firstTry.IsHandled());
    EXPECT_EQ(Pane::GetItemLayout(item).GetP1(), KVF_Point(0, 0));
}

TEST(KVF_PLUGIN_OverlappedWorkspacePane, NormalizingShiftsLayoutsBackToTheOrigin) {
    EnsureFrameworkInitialized();
    OnePaneWorkspace workspace;
    Item *a = workspace.NewItem();
    Item *b = workspace.NewItem();
    Pane::SetItemLayout(a, Rect(-30, 10, 100, 100));
    Pane::SetItemLayout(b, Rect(20, -5, 100, 100));
    EXPECT_EQ(workspace.ThePane->GetBackground()->CalculateLimitRect(), Rect(-30, -5, 150, 115));
    workspace.ThePane->GetBackground()->NormalizeContainedItemPositions();
    EXPECT_EQ(Pane::GetItemLayout(a), Rect(0, 15, 100, 100));
    EXPECT_EQ(Pane::GetItemLayout(b), Rect(50, 0, 100, 100));
}

} // namespace
