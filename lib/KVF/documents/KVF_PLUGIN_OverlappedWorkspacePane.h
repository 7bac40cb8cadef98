#pragma once
// KVF_PLUGIN_OverlappedWorkspacePaneGlyph shows its workspace items as overlapping child windows on
// a scrollable background: each is moved by its title bar, resized by its frame and brought to
// the front when clicked; maximized, every item fills the visible area and the focused one shows.
// Each item's place in normal state lives in its own registry folder ("OverlappedPaneInfo",
// "Layout"), so it survives switching between the states; new items are placed in a cascade.

#include "KVF_AppWideDragOperation.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_StandardDragOperations.h"
#include "KV_List.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

class KVF_ScrollingContainerGlyph;
class KVF_PLUGIN_OverlappedWorkspacePaneGlyph;

// The glyph behind the items; its children are the items, the front-most first.
class KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph : public KVF_Glyph {
public:
    explicit KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph(KVF_PLUGIN_OverlappedWorkspacePaneGlyph *pane)
        : Pane(pane) {}

    // Draws the front item first and keeps it off the area of the items behind it.
    void DrawChildren(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;

    // The union of the origin with every item's stored layout.
    KV_Rectangle<int32_t> CalculateLimitRect() const;
    // Shifts the stored layouts so that none lies left of or above the origin.
    void NormalizeContainedItemPositions();

private:
    // A press focuses the item under it, unless the item takes presses in its client itself.
    void FocusItemUnder(KVF_Point location, bool secondTry);

    KVF_PLUGIN_OverlappedWorkspacePaneGlyph *Pane;
};

// What a title-bar drag carries: the item and where on it the mouse took hold.
class KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage : public KVF_DragOperationMessage {
public:
    KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage(KVF_PLUGIN_WorkspaceItemGlyph *item,
                                                         KV_Point<long> initialMouseGrabPosition)
        : Item(item), InitialMouseGrabPosition(initialMouseGrabPosition) {}
    KVF_PLUGIN_WorkspaceItemGlyph *GetWorkspaceItem() const { return Item; }
    // In the item's glyph coordinates.
    KV_Point<long> GetInitialMouseGrabPosition() const { return InitialMouseGrabPosition; }

private:
    KVF_PLUGIN_WorkspaceItemGlyph *Item;
    KV_Point<long> InitialMouseGrabPosition;
};

class KVF_PLUGIN_OverlappedWorkspacePaneGlyph : public KVF_PLUGIN_WorkspacePaneGlyph {
public:
    KVF_PLUGIN_OverlappedWorkspacePaneGlyph();
    ~KVF_PLUGIN_OverlappedWorkspacePaneGlyph() override;

    void Add(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    void Remove(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    int32_t CountNumberItems() override { return KV_CountElements(ItemList.GetIterator()); }
    KVF_PLUGIN_WorkspaceItemGlyph *GetFocusItem() override;
    KVF_PLUGIN_WorkspaceItemGlyph *GetNextItem() override;
    KVF_PLUGIN_WorkspaceItemGlyph *GetPreviousItem() override;
    void MakeFirstItem(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    void MakeLastItem(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    // Brings the item to the front and focuses it.
    void SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item) override;
    KVF_PLUGIN_WorkspaceItemIterator GetItemIterator(OrderType order) override;
    void SetLocalItemBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    bool GetMaximizeState() const { return MaximizeState; }
    void SetMaximizeState(bool maximized);
    void ToggleMaximizeState() { SetMaximizeState(!MaximizeState); }
    void UpdateScrollingContainerBorder();
    // Places a new item: two thirds of the view, in the cascade from the visible origin.
    void InitializeItemLocalRegistryEntries(KVF_PLUGIN_WorkspaceItemGlyph *item);
    KVF_PLUGIN_WorkspaceItemGlyph *GetContainingWorkspaceItem(KVF_Glyph *glyph) const;
    void BeginItemSizeDragOperation(KVF_PLUGIN_WorkspaceItemGlyph *item);
    void BeginItemPositionDragOperation(KVF_Glyph *glyph);
    // Where a dragged item would land, on the screen.
    KV_Rectangle<int32_t>
    ComputeFeedbackLayout(const KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message);
    void HandleDragOperationUpdateFeedback(KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message);
    void HandleDragOperationDrop(KVF_PLUGIN_WorkspaceItemPositionDragOperationMessage &message);

    KVF_ScrollingContainerGlyph *GetScroller() const { return Scroller; }
    KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph *GetBackground() const { return Background; }

    // An item's stored place in normal state, in the background's glyph coordinates.
    static KV_Rectangle<int32_t> GetItemLayout(const KVF_PLUGIN_WorkspaceItemGlyph *item);
    static void SetItemLayout(KVF_PLUGIN_WorkspaceItemGlyph *item, const KV_Rectangle<int32_t> &layout);

private:
    void AssertInvariant() const;
    bool InFullScreen() const { return IsInFullScreenWindow(); }

    KVF_PLUGIN_OverlappedWorkspacePaneBackgroundGlyph *Background;
    KVF_ScrollingContainerGlyph *Scroller;
    bool MaximizeState = false;
    KV_List<KVF_PLUGIN_WorkspaceItemGlyph *> ItemList;
};
