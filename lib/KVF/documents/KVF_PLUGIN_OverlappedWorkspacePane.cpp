/*
 * Shows workspace items as overlapping frames on a scrollable background, where they can be
 * dragged, resized, stacked and maximized together. An item's rectangle lives in the item's own
 * registry folder, in the background's glyph coordinates; the background reads it back to size
 * itself and to place its children. Two orders are kept side by side: ItemList, which stepping to
 * the next or previous item follows, and the background's child order, which is the stacking with
 * the front item first. Adding and removing must change both. Requests from item borders arrive as
 * notifications and start drags; a position drag comes back as a generic message, which the pane
 * under the cursor answers with a dotted frame or a drop.
 */
#include "KVF_PLUGIN_OverlappedWorkspacePane.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_DeviceContext.h"
#include "KV_Array.h"
#include "KV_Assert.h"

#include "KVLOW_WINUSER.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_OverlappedWorkspacePane";

// Add takes the presence of this folder as the sign that an item already has a place. Under a
// different name, layouts stored earlier would not be found.
const char *const PaneInfoFolder = "OverlappedPaneInfo";
const char *const LayoutKey = "Layout";

// Where the next new item goes, relative to the visible origin; shared by every pane.
KV_Point<int32_t> CascadeOffset(0, 0);

// Null passes through quietly. A glyph of another type asserts and then yields null, so callers
// still have to test the result.
KVF_PLUGIN_WorkspaceItemGlyph *AsItem(KVF_Glyph *glyph) {
    auto *item = dynamic_cast<KVF_PLUGIN_WorkspaceItemGlyph *>(glyph);
    KV_AssertText(!glyph || item, "WIG", SourceFile);
    return item;
}

// The pane's own margin around its scroller.
KVF_Point HalfFrameThickness() {
    // AcceptLayout and DrawSelf both use this value, so the strip painted is the strip left free
    // around the scroller. The division drops the remainder: a frame of 5 gives 2 on each side.
    const KVF_Point frame = KVF_GetSizeMetric(KVF_SizeMetric_FrameThickness);
    return KVF_Point(frame.x / 2, frame.y / 2);
}

// Reads where the cursor is at the time of the call, which may differ from where it was when the
// message being handled was created.
KVF_Point CursorOnScreen() {
    POINT p{0, 0};
    KVLOW_WINUSER::GetCursorPos(&p);
    return KVF_Point(p.x, p.y);
}

// Iterates over a snapshot of pointers taken when the iterator is made.
class SnapshotIteratorReference : public KV_IteratorReference<KVF_PLUGIN_WorkspaceItemGlyph *> {
public:
    // The pointers are not owned, so the items must outlive the iteration. Items added to or
    // removed from the pane meanwhile do not change what is visited.
    explicit SnapshotIteratorReference(std::vector<KVF_PLUGIN_WorkspaceItemGlyph *> items)
        : Items(std::move(items)) {}
    // Index stops at Items.size(), so further calls past the end keep returning false.
    bool Increment() override {
        if (Index < Items.size())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Items.size(); }
    void Reset() override { Index = 0; }
    // The return type is a reference, so even past the end some object must stand behind it:
    // Dummy, which is null.
    KVF_PLUGIN_WorkspaceItemGlyph *&Value() override {
        KV_Assert(IsValid(), SourceFile);
        return IsValid() ? Items[Index] : Dummy;
    }
    // The copy takes the vector and the position with it, so the two iterators then advance
    // independently.
    SnapshotIteratorReference *Clone() const override { return new SnapshotIteratorReference(*this); }

private:
    std::vector<KVF_PLUGIN_WorkspaceItemGlyph *> Items;
    size_t Index = 0;
    KVF_PLUGIN_WorkspaceItemGlyph *Dummy = nullptr;
};

// Resizes the item from the frame the user dragged, unless the drag was cancelled.
class OverlappedWorkspacePaneRectangleSizeDragOperation : public KVF_RectangleSizeDragOperation {
public:
    using KVF_RectangleSizeDragOperation::KVF_RectangleSizeDragOperation;
    // An item that has lost its parent by the end of the drag is left alone, since the parent is
    // needed to convert the coordinates.
    void FinishDrag(bool canceled) override {
        if (canceled)
            return;
        KVF_PLUGIN_WorkspaceItemGlyph *item = AsItem(GetInitiatingGlyph());
        if (!item || !item->GetParent())
            return;
        // The dragged frame is in screen coordinates, while layouts are stored in the parent's
        // glyph coordinates.
        const KVF_Glyph *parent = item->GetParent();
        KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetItemLayout(
            item, parent->ClientToGlyph(parent->ScreenToClient(GetCurrentRectangle())));
        // Storing the rectangle moves nothing by itself; the background applies it in
        // AcceptLayout, so a new layout has to be asked for.
        item->Resize();
    }
};

} // namespace

// --- the background ---------------------------------------------------------------------------------

KV_Rectangle<int32_t> KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::CalculateLimitRect() const {
    // With no items this stays the zero rectangle. An item placed left of or above the origin
    // makes x or y negative, which NormalizeContainedItemPositions relies on.
    KV_Rectangle<int32_t> limit(0, 0, 0, 0);
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c))
        if (KVF_PLUGIN_WorkspaceItemGlyph *item = AsItem(c))
            limit = KV_Union(limit, KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetItemLayout(item));
    return limit;
}

// Moves the items by one common shift, so their positions relative to each other stay the same.
// With items at x = -30 and x = 10 the shift is 30 and they end at 0 and 40. The axes are treated
// separately, and an axis without negative positions does not move. Just the stored layouts
// change; the caller has to see to a new layout.
void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::NormalizeContainedItemPositions() {
    const KV_Rectangle<int32_t> limit = CalculateLimitRect();
    const KVF_Point shift(limit.x < 0 ? -limit.x : 0, limit.y < 0 ? -limit.y : 0);
    if (shift == KVF_Point(0, 0))
        return;
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c))
        if (KVF_PLUGIN_WorkspaceItemGlyph *item = AsItem(c)) {
            KV_Rectangle<int32_t> layout = KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetItemLayout(item);
            layout.x += shift.x;
            layout.y += shift.y;
            KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetItemLayout(item, layout);
        }
}

void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::UpdateMyDesiredSize() {
    // While maximized the stored layouts do not count, so a large one cannot force scroll bars on
    // a view that the items merely fill. Otherwise the extent of the items is requested, which
    // lets the scroller reach them.
    if (Pane->GetMaximizeState()) {
        DesiredSize.SetHorizontal(1, 1, KVF_UnlimitedSize);
        DesiredSize.SetVertical(1, 1, KVF_UnlimitedSize);
    } else {
        const KV_Rectangle<int32_t> limit = CalculateLimitRect();
        DesiredSize.SetHorizontal(limit.width, limit.width, KVF_UnlimitedSize);
        DesiredSize.SetVertical(limit.height, limit.height, KVF_UnlimitedSize);
    }
}

// While maximized the items all get the viewport's rectangle and lie on top of each other. Their
// stored layouts are not touched, so leaving the maximized state brings the old places back.
void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::AcceptLayout() {
    const bool maximized = Pane->GetMaximizeState();
    const KVF_Point view = Pane->GetScroller()->GetViewportSize();
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c)) {
        KVF_PLUGIN_WorkspaceItemGlyph *item = AsItem(c);
        if (!item)
            continue;
        LayoutChild(item, maximized ? KVF_Rectangle(0, 0, view.x, view.y)
                                    : KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetItemLayout(item));
    }
}

void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::DrawChildren(KVF_Canvas &canvas) {
    // Painting runs from front to back and depends on the first child being the top one, so the
    // focused item has to be moved there before the loop starts.
    if (FocusChild && FocusChild != FirstChild)
        MoveChildToFront(FocusChild, Reorder_RemoveAndAdd);
    const bool onFocusPath = canvas.IsOnFocusPath();
    canvas.PushClippingRegion();
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c)) {
        // Just the focused item is drawn as being on the focus path, and only if the background is
        // on it too.
        canvas.SetOnFocusPath(onFocusPath && c == FocusChild);
        c->Draw(canvas);
        // The items behind never paint over the ones in front.
        if (!canvas.ExcludeClippingRegion(c->GetBoundingBox(), KVF_Canvas::CoordSystem_Client))
            break;
        // The exclusion has to be put into effect before the next child is drawn, or that child
        // would paint over this one.
        canvas.UseClippingRegion();
    }
    // The loop has narrowed the clipping region and left the focus flag as the last drawn child
    // needed it; both are put back for whatever is drawn next.
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();
    canvas.SetOnFocusPath(onFocusPath);
}

// Raises and focuses the item at the point. An item without AutoFocus is not focused by a press
// inside its client, but a press on its title bar or border does focus it.
void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::FocusItemUnder(KVF_Point location, bool secondTry) {
    if (secondTry)
        return;
    KVF_PLUGIN_WorkspaceItemGlyph *item = AsItem(GetContainingChild(location));
    if (!item || item == FocusChild)
        return;
    const KVF_Glyph *client = item->GetItemClient();
    if (item->AutoFocus() || !client || !client->ContainsPoint(location))
        Pane->SetFocusItem(item);
}

void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                            bool secondTry) {
    // Focus moves before the press is passed on, so the item is already in front when the base
    // class handles it. The middle and right buttons keep the same order.
    FocusItemUnder(message.Location, secondTry);
    KVF_Glyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::HandleMouseMiddleDown(
    KVF_MiddleDownMouseMessage &message, bool secondTry) {
    FocusItemUnder(message.Location, secondTry);
    KVF_Glyph::HandleMouseMiddleDown(message, secondTry);
}

void KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph::HandleMouseRightDown(
    KVF_RightDownMouseMessage &message, bool secondTry) {
    FocusItemUnder(message.Location, secondTry);
    KVF_Glyph::HandleMouseRightDown(message, secondTry);
}

// --- the pane ---------------------------------------------------------------------------------------

KVF_PLUGIN_OverlappedWorkspacePaneGlyph::KVF_PLUGIN_OverlappedWorkspacePaneGlyph()
    : Background(new KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph(this)),
      Scroller(new KVF_ScrollingContainerGlyph(Background, KVF_Point(0, 0), ScrollBarVisibility_AsNeeded,
                                               ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_Sunken,
                                               KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarMargin))) {
    // The scroller's initializer uses Background, so Background must stay declared before Scroller
    // in the class: members are initialized in declaration order, not in the order written above.
    Scroller->SetIsResizeAnchor(false);
    Scroller->SetBackgroundColor(KVF_ColorMetric_DialogBackground);
    AddChild(Scroller);
    UpdateScrollingContainerBorder();
}

KVF_PLUGIN_OverlappedWorkspacePaneGlyph::~KVF_PLUGIN_OverlappedWorkspacePaneGlyph() = default;

KV_Rectangle<int32_t>
KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetItemLayout(const KVF_PLUGIN_WorkspaceItemGlyph *item) {
    // The folder is null for an item that has not been placed yet, so KV_GetRectangle has to
    // accept that; the zero rectangle is the default for a missing entry.
    const KV_RegistryFolder *info = item->GetLocalRegistryFolder().GetFolderIfExists(PaneInfoFolder);
    return KV_GetRectangle(info, LayoutKey, KV_Rectangle<int32_t>(0, 0, 0, 0));
}

// Creates the folder on first use, which also marks the item as placed for Add. Does not ask for a
// new layout.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetItemLayout(KVF_PLUGIN_WorkspaceItemGlyph *item,
                                                            const KV_Rectangle<int32_t> &layout) {
    KV_RegistryFolder &folder = item->GetLocalRegistryFolder();
    KV_RegistryFolder *info = folder.GetFolderIfExists(PaneInfoFolder);
    if (!info)
        info = folder.AddFolder(PaneInfoFolder);
    KV_SetRectangle(info, LayoutKey, layout);
}

// Compares the counts, not the items themselves. It holds only between complete changes: halfway
// through Add the list may have 3 items while the background still has 2 children.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::AssertInvariant() const {
    KV_AssertText(
        KV_CountElements(ItemList.GetIterator()) == Background->CountNumberOfDirectChildren(),
        "ItemList.CountElements() == OverlappedWorkspacePaneBackground->CountNumberOfDirectChildren()",
        SourceFile);
}

// The result depends on both MaximizeState and whether the list is empty, so call this after
// changing either. An empty pane keeps its sunken border even when maximized.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::UpdateScrollingContainerBorder() {
    Scroller->SetBorderType(MaximizeState && !ItemList.IsEmpty() ? KVF_Canvas::Border_None
                                                                 : KVF_Canvas::Border_Sunken);
}

// Gives a new item two thirds of the view, or its minimum size where that is larger, one cascade
// step away from the item before. In a view of 900 by 600 an item with a small minimum gets 600 by
// 400.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::InitializeItemLocalRegistryEntries(
    KVF_PLUGIN_WorkspaceItemGlyph *item) {
    // Starting from the scrolled position places the item in the part of the background now
    // visible.
    const KVF_Point origin = Scroller->GetAmountScrolled();
    const KVF_Point view = Scroller->GetViewportSize();
    // The item is not yet a child of the background, so its minimum size is brought up to date
    // here before it is read.
    item->UpdateDesiredSize();
    const KVF_Point minimum = item->GetDesiredSize().Minimum;
    const KVF_Point size(std::max(2 * view.x / 3, minimum.x), std::max(2 * view.y / 3, minimum.y));
    KV_Rectangle<int32_t> layout(origin + CascadeOffset, size);
    // An item that would stick out of the view goes to its corner and the cascade restarts. With a
    // step of 40, a 600 by 400 item in a 900 by 600 view no longer fits at offset 240, since 240 +
    // 400 exceeds 600. An item larger than the view lands in the corner each time.
    if (!KV_Rectangle<int32_t>(origin, view).Contains(layout)) {
        layout = KV_Rectangle<int32_t>(origin, size);
        CascadeOffset = KV_Point<int32_t>(0, 0);
    }
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // Two title bar font heights per step leave the title of the item behind in sight. The step is
    // added after a restart as well, so the next item starts one step in from the corner.
    const int32_t step = 2 * KVF_GetFontMetric(KVF_FontMetric_TitleBar).GetHeight(dc.GetDC());
    CascadeOffset += KV_Point<int32_t>(step, step);
    SetItemLayout(item, layout);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::Add(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    ItemList.AddToTail(item);
    // The pane must be set before the border options are updated, because they depend on this
    // pane's maximize state.
    item->SetContainingPane(this);
    item->UpdateItemBorderOptions();
    // The new options rebuilt the title bar: the border asks for its size afresh.
    if (KVF_WindowBorderGlyph *border = item->GetItemClientBorder())
        border->InvalidateToResizeAnchor();
    // An item that brings a layout along keeps it, as one dropped from another pane does. This has
    // to come before AddChild, so that the background finds a rectangle when it places the item.
    if (!item->GetLocalRegistryFolder().GetFolderIfExists(PaneInfoFolder))
        InitializeItemLocalRegistryEntries(item);
    Background->AddChild(item);
    UpdateScrollingContainerBorder();
    item->Resize();
    if (item->AutoFocus()) {
        Background->SetFocusChild(nullptr);
        SetFocusItem(item);
    }
    Scroller->ScrollToShow(item, KVF_Point(0, 0));
    AssertInvariant();
}

// Takes the item out without deleting it: a drop from another pane goes on to add the same item
// elsewhere. The stored layout stays with the item.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::Remove(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    ItemList.RemoveByValue(item);
    Background->RemoveChild(item);
    UpdateScrollingContainerBorder();
    Background->Resize();
    AssertInvariant();
    // Focus passes to the background's focus child if it still has one, otherwise to the item now
    // in front.
    if (!ItemList.IsEmpty())
        if (KVF_PLUGIN_WorkspaceItemGlyph *focus = GetFocusItem())
            focus->PutOnFocusPath();
}

// Without a focus child the front item stands in for it; the result is null for an empty pane.
KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetFocusItem() {
    KVF_Glyph *focus = Background->GetFocusChild();
    return AsItem(focus ? focus : Background->GetFirstChild());
}

// Steps through ItemList, so raising an item does not change the sequence. The last item wraps to
// the first: with 3 items, index 2 gives (2 + 1) % 3 = 0. A single item is its own successor.
KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetNextItem() {
    KVF_PLUGIN_WorkspaceItemGlyph *focus = GetFocusItem();
    if (!focus || !ItemList.Contains(focus))
        return nullptr;
    const int32_t count = CountNumberItems();
    return ItemList.GetElementByIndex((ItemList.GetIndexOfElement(focus) + 1) % count);
}

KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetPreviousItem() {
    KVF_PLUGIN_WorkspaceItemGlyph *focus = GetFocusItem();
    if (!focus || !ItemList.Contains(focus))
        return nullptr;
    const int32_t count = CountNumberItems();
    // Adding count before subtracting keeps the index from going negative: with 3 items, index 0
    // gives (0 + 3 - 1) % 3 = 2.
    return ItemList.GetElementByIndex((ItemList.GetIndexOfElement(focus) + count - 1) % count);
}

// Changes the stepping order and leaves the stacking as it is.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::MakeFirstItem(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    KV_AssertText(ItemList.Contains(item), "ItemList.Contains (anExistingItem)", SourceFile);
    // Tested again after the assertion, because adding a foreign item to the list would leave it
    // without a matching child in the background.
    if (!ItemList.Contains(item))
        return;
    ItemList.RemoveByValue(item);
    ItemList.AddToHead(item);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::MakeLastItem(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    KV_AssertText(ItemList.Contains(item), "ItemList.Contains (anExistingItem)", SourceFile);
    if (!ItemList.Contains(item))
        return;
    ItemList.RemoveByValue(item);
    ItemList.AddToTail(item);
}

// Ignores null and items of other panes. The item comes to the front of the stacking while its
// place in ItemList stays the same.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    if (!item || item->GetParent() != Background)
        return;
    Background->MoveChildToFront(item, Reorder_RemoveAndAdd);
    item->PutOnFocusPath();
    // Raising one item changes which parts of the others are covered, so the whole background is
    // repainted.
    Background->InvalidateBoundingBoxRect();
}

// The items are copied out first, so the caller may add, remove or raise items while iterating. An
// item removed in the meantime is still visited.
KVF_PLUGIN_WorkspaceItemIterator KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetItemIterator(OrderType order) {
    std::vector<KVF_PLUGIN_WorkspaceItemGlyph *> items;
    if (order == Order_ItemList) {
        for (KV_Iterator<KVF_PLUGIN_WorkspaceItemGlyph *> it = ItemList.GetIterator(); it.IsValid();
             it.Increment())
            items.push_back(it.Value());
    } else {
        KV_AssertText(order == Order_TopToBottom, "Order == Order_TopToBottom", SourceFile);
        for (KVF_Glyph *c = Background->GetFirstChild(); c; c = Background->GetNextChild(c))
            items.push_back(AsItem(c));
    }
    return KVF_PLUGIN_WorkspaceItemIterator(new SnapshotIteratorReference(std::move(items)));
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetLocalItemBorderOptions(
    KVF_WindowBorderGlyphOptionsSet &options) {
    options.SetShowTitleBar(true);
    // Active and inactive title bars share one background color; the text color alone tells them
    // apart.
    options.SetActiveTitleBarBackgroundColor(KVF_ColorMetric_DialogBackground);
    options.SetActiveTitleBarTextColor(KVF_ColorMetric_DialogText);
    options.SetInactiveTitleBarBackgroundColor(KVF_ColorMetric_DialogBackground);
    options.SetInactiveTitleBarTextColor(KVF_ColorMetric_3DShadow);
    // A maximized item fills the view and its stored layout is not applied, so margins go and
    // dragging by position or size is turned off.
    if (MaximizeState) {
        options.SetBorderType(KVF_Canvas::Border_None);
        options.SetOuterMarginThickness(KVF_Point(0, 0));
        options.SetInnerMarginThickness(KVF_Point(0, 0));
        options.SetClientMarginThickness(KVF_Point(0, 0));
        options.SetTitleBarMarginHeight(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
        options.SetShowSizeDragHandle(false);
        options.SetAllowWindowPositionDrag(false);
        options.SetAllowWindowSizeDrag(false);
    } else {
        options.SetBorderType(KVF_Canvas::Border_Raised);
        options.SetOuterMarginThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space1));
        options.SetInnerMarginThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space1));
        options.SetTitleBarMarginHeight(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
    }
    options.SetShowMaximizeTitleBarButton(true);
    // The same button serves both ways: it shows as restore while the pane is maximized.
    options.SetShowMaximizeTitleBarButtonAsRestore(MaximizeState);
    options.SetNullBorderInFullScreenMode(MaximizeState);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::SetMaximizeState(bool maximized) {
    // The state is set first, because the scroller's border and the items' options are both worked
    // out from it.
    MaximizeState = maximized;
    UpdateScrollingContainerBorder();
    for (KV_Iterator<KVF_PLUGIN_WorkspaceItemGlyph *> it = ItemList.GetIterator(); it.IsValid();
         it.Increment()) {
        it.Value()->UpdateItemBorderOptions();
        if (KVF_WindowBorderGlyph *border = it.Value()->GetItemClientBorder())
            border->InvalidateToResizeAnchor();
    }
    // A pane that is not initialized yet just keeps the state, so it can be set before the pane is
    // first shown.
    if (IsInitialized())
        Resize();
}

// The request does not depend on the items, so adding or moving them does not change the size the
// pane asks for; what does not fit is reached by scrolling.
void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::UpdateMyDesiredSize() {
    DesiredSize.SetHorizontal(KVF_UnlimitedSize, 0, KVF_UnlimitedSize);
    DesiredSize.SetVertical(KVF_UnlimitedSize, 0, KVF_UnlimitedSize);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::AcceptLayout() {
    KVF_Rectangle r = GetBorderRect();
    if (!InFullScreen()) {
        const KVF_Point half = HalfFrameThickness();
        // With a margin of 2, a pane of 400 by 300 gives the scroller 396 by 296 at (2, 2). In
        // full screen the scroller takes the whole area.
        r = KVF_Rectangle(half.x, half.y, r.width - 2 * half.x, r.height - 2 * half.y);
    }
    LayoutChild(Scroller, r);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::DrawSelf(KVF_Canvas &canvas) {
    // In full screen AcceptLayout leaves no margin, so there is nothing to paint.
    if (InFullScreen())
        return;
    canvas.DrawBorder(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground),
                      HalfFrameThickness());
}

// The search begins with the glyph itself, so passing an item returns that item. Null, or a glyph
// outside an item, asserts and returns null.
KVF_PLUGIN_WorkspaceItemGlyph *
KVF_PLUGIN_OverlappedWorkspacePaneGlyph::GetContainingWorkspaceItem(KVF_Glyph *glyph) const {
    for (KVF_Glyph *g = glyph; g; g = g->GetParent())
        if (auto *item = dynamic_cast<KVF_PLUGIN_WorkspaceItemGlyph *>(g))
            return item;
    KV_AssertText(false, "G", SourceFile);
    return nullptr;
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                 bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_ContainerSizeDragRequestNotificationMessage *>(&message)) {
        // The request counts as handled even if no item is found for it.
        message.SetHandled();
        if (KVF_PLUGIN_WorkspaceItemGlyph *item = GetContainingWorkspaceItem(message.GetDispatchingGlyph()))
            BeginItemSizeDragOperation(item);
    } else if (dynamic_cast<KVF_ContainerPositionDragRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        BeginItemPositionDragOperation(message.GetDispatchingGlyph());
    } else if (dynamic_cast<KVF_ContainerToggleMaximizeRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        ToggleMaximizeState();
    }
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::BeginItemSizeDragOperation(
    KVF_PLUGIN_WorkspaceItemGlyph *item) {
    const KV_Rectangle<int32_t> rectangle = item->GlyphToScreen(item->GetBorderRect());
    // Where the cursor lies on the item's frame decides which edge or corner is dragged.
    const auto edge = KVF_RectangleSizeDragOperation::ClassifyCursorLocation(
        rectangle, KVF_GetSizeMetric(KVF_SizeMetric_ResizeBorderWidth), CursorOnScreen());
    KVF_Glyph *viewport = Scroller->GetViewportGlyph();
    // The minimum size and the viewport's screen rectangle are handed over as bounds for the drag.
    // The operation lives on the stack, so it must be finished when KVF_PerformDraggingOperation
    // returns; FinishDrag stores the result.
    OverlappedWorkspacePaneRectangleSizeDragOperation drag(
        item, rectangle, edge, KVF_GetSizeMetric(KVF_SizeMetric_Space4), item->GetDesiredSize().Minimum,
        viewport->GlyphToScreen(viewport->GetBorderRect()), KVF_RectangleSizeDragCallback());
    KVF_PerformDraggingOperation(drag);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::BeginItemPositionDragOperation(KVF_Glyph *glyph) {
    KVF_PLUGIN_WorkspaceItemGlyph *item = GetContainingWorkspaceItem(glyph);
    if (!item)
        return;
    // Remembers where inside the item it was grabbed, so that the frame keeps the same point under
    // the cursor during the drag.
    const KVF_Point grab = item->ScreenToGlyph(CursorOnScreen());
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage message(item, KV_Point<long>(grab.x, grab.y));
    KVF_StandardAppWideDragOperation drag(message, item);
    KVF_PerformDraggingOperation(drag);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::HandleGenericMessage(KVF_GenericMessage &message,
                                                                   bool secondTry) {
    // Acts on the second try, unlike HandleNotification, which acts on the first.
    if (!secondTry || message.IsHandled())
        return;
    auto *drag = dynamic_cast<KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage *>(&message);
    if (!drag)
        return;
    KVF_Glyph *viewport = Scroller->GetViewportGlyph();
    const KVF_Point location(static_cast<int32_t>(drag->Location.x), static_cast<int32_t>(drag->Location.y));
    // Outside the viewport the message stays unhandled, which leaves it open to another pane.
    if (!viewport->GlyphToScreen(viewport->GetBorderRect()).Contains(location))
        return;
    // Phase 0 draws the feedback and phase 1 drops the item; other values assert.
    if (drag->DropPhase == 0)
        HandleDragOperationUpdateFeedback(*drag);
    else if (drag->DropPhase == 1)
        HandleDragOperationDrop(*drag);
    else
        KV_AssertText(false, "false", SourceFile);
    message.SetHandled();
}

// Returns screen coordinates, for the dotted frame as well as for the drop, so the item lands
// where the frame was shown.
KV_Rectangle<int32_t> KVF_PLUGIN_OverlappedWorkspacePaneGlyph::ComputeFeedbackLayout(
    const KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message) {
    if (MaximizeState) {
        KVF_Glyph *viewport = Scroller->GetViewportGlyph();
        return viewport->GlyphToScreen(viewport->GetBorderRect());
    }
    const KV_Rectangle<int32_t> layout = GetItemLayout(message.GetWorkspaceItem());
    const KVF_Point origin = Background->GlyphToScreen(KVF_Point(0, 0));
    const KV_Point<long> grab = message.GetInitialMouseGrabPosition();
    // Keeps the item from going left of or above the background's origin, so its stored position
    // does not become negative. With the origin at (100, 100), the item grabbed at (30, 10) and
    // the cursor at (120, 300), left is max(90, 100) = 100 and top is max(290, 100) = 290. Right
    // and bottom are not limited.
    const int32_t left = std::max(static_cast<int32_t>(message.Location.x - grab.x), origin.x);
    const int32_t top = std::max(static_cast<int32_t>(message.Location.y - grab.y), origin.y);
    return KV_Rectangle<int32_t>(left, top, layout.width, layout.height);
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::HandleDragOperationUpdateFeedback(
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message) {
    // Without a drawing context there is nothing to draw on, but the message still counts as
    // handled.
    if (message.DrawingContext)
        message.DrawingContext->DrawDottedRectangle(ComputeFeedbackLayout(message),
                                                    KVF_GetSizeMetric(KVF_SizeMetric_Space4));
}

void KVF_PLUGIN_OverlappedWorkspacePaneGlyph::HandleDragOperationDrop(
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message) {
    KVF_PLUGIN_WorkspaceItemGlyph *item = message.GetWorkspaceItem();
    // Computed before the item changes panes, while its stored size is still the one the frame was
    // drawn with.
    const KV_Rectangle<int32_t> client = Background->ScreenToClient(ComputeFeedbackLayout(message));
    if (item->GetParent() != Background) {
        // An item dragged here from another pane changes panes.
        if (KVF_PLUGIN_WorkspacePaneGlyph *from = item->GetContainingPane())
            from->Remove(item);
        // Stored before Add, which then finds a layout and does not cascade the item. In a
        // maximized pane the rectangle is that of the viewport, so the item keeps the layout it
        // had.
        if (!MaximizeState)
            SetItemLayout(item, Background->ClientToGlyph(client));
        Add(item);
        return;
    }
    // While maximized, storing the viewport's rectangle would overwrite the place the item returns
    // to when restored.
    if (!MaximizeState)
        SetItemLayout(item, Background->ClientToGlyph(client));
    // Puts the item in its new place at once; the Resize after it lets the background's size
    // follow the new extent.
    LayoutChild(item, Background->ClientToGlyph(client));
    item->Resize();
}
