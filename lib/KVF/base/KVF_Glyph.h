#pragma once
// KVF_Glyph is the node of every glyph tree: it links parent, children and siblings, owns its
// children, keeps the rectangle the last layout gave it and the size it asks for, and receives the
// framework's messages through its handler operations. Sizes are negotiated bottom up
// (UpdateDesiredSize) and rectangles handed out top down (LayoutChild / AcceptLayout); Resize runs
// both again from the nearest glyph whose rectangle does not depend on its children, and
// RequestResize leaves that pass to the next paint, hit test or rectangle query, so that a run of
// changes costs one layout. Draw paints a subtree on a canvas, each glyph clipped to its rectangle
// and in its own coordinates. The children form a doubly linked list with a last-child link, so
// appending, removing and finding the last or the previous child cost the same in a table of
// thousands of rows as in a row of three.

#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

class KVF_Canvas;
class KVF_Message;
class KVF_MessageRouter;
class KVF_CommandMessage;
class KVF_NotificationMessage;
class KVF_UpdateMessage;
class KVF_GenericMessage;
class KVF_LeftDownMouseMessage;
class KVF_LeftDoubleClickMouseMessage;
class KVF_LeftUpMouseMessage;
class KVF_RightDownMouseMessage;
class KVF_RightDoubleClickMouseMessage;
class KVF_RightUpMouseMessage;
class KVF_MiddleDownMouseMessage;
class KVF_MiddleDoubleClickMouseMessage;
class KVF_MiddleUpMouseMessage;
class KVF_WheelMouseMessage;
class KVF_MoveMouseMessage;
class KVF_SetCursorMouseMessage;
class KVF_FocusChangeMessage;
class KVF_DownKeyMessage;
class KVF_UpKeyMessage;
class KVF_HelpMessage;
class KVF_Window;
struct HWND__;

using KVF_Coordinate = int32_t;
using KVF_Point = KV_Point<int32_t>;
using KVF_Rectangle = KV_Rectangle<int32_t>;

// The origin given to a rectangle that the next layout must reach whatever it hands out.
inline constexpr KVF_Coordinate KVF_InvalidOrigin = -9999999;

class KVF_Glyph {
public:
    enum AddPositionType : int32_t {
        Position_Beginning = 0,
        Position_End = 1,
    };
    enum ReorderMethodType : int32_t {
        Reorder_RemoveAndAdd = 0,
        Reorder_Rotate = 1,
    };
    // What Clip narrows the clipping region to: without the drawable children, to the glyph's own
    // rectangle, or both.
    enum ClipType : int32_t {
        Clip_Children = 0,
        Clip_Self = 1,
        Clip_SelfAndChildren = 2,
    };

    // A glyph's request: an axis is stretchable at StretchableSize or more.
    class GlyphSizeRequest {
    public:
        static constexpr int32_t StretchableSize = 0x10000000;

        GlyphSizeRequest() : Natural(-2, 1), Minimum(1, 1), Maximum(1, 1) {}

        bool IsValid() const { return Natural.x >= 0; }
        bool IsLegal() const;
        // Stores the complement of the natural width, once: an invalid request stays as it is.
        void Invalidate() {
            if (IsValid())
                Natural.x = ~Natural.x;
        }

        void SetHorizontal(const int32_t &natural, const int32_t &minimum, const int32_t &maximum);
        void SetVertical(const int32_t &natural, const int32_t &minimum, const int32_t &maximum);
        void SetHorizontallyRigid(int32_t size) { SetHorizontal(size, size, size); }
        void SetVerticallyRigid(int32_t size) { SetVertical(size, size, size); }
        void MakeHorizontallyStretchable();
        void MakeVerticallyStretchable();
        void MakeHorizontallyCompressable() { Minimum.x = 0; }
        void MakeVerticallyCompressable() { Minimum.y = 0; }

        GlyphSizeRequest operator+(const KVF_Point &d) const;
        bool operator==(const GlyphSizeRequest &r) const {
            return Natural == r.Natural && Minimum == r.Minimum && Maximum == r.Maximum;
        }
        bool operator!=(const GlyphSizeRequest &r) const { return !(*this == r); }

        KVF_Point GetNatural() const;
        KVF_Point GetMinimum() const;
        KVF_Point GetMaximum() const;
        void AssertValid() const;
        void AssertLegal() const;

        KVF_Point Natural;
        KVF_Point Minimum;
        KVF_Point Maximum;
    };

    KVF_Glyph();
    KVF_Glyph(const KVF_Glyph &) = delete;
    KVF_Glyph &operator=(const KVF_Glyph &) = delete;
    virtual ~KVF_Glyph();

    virtual void InitializeSelf();
    virtual void SetChildrenEnabled(bool enabled);
    // Paints the glyph's own content in glyph coordinates; clipping regions it pushes are undone
    // by Draw.
    virtual void DrawSelf(KVF_Canvas &) {}
    // Draws the children in list order, telling the canvas which one continues the focus path.
    virtual void DrawChildren(KVF_Canvas &canvas);
    virtual bool IsDrawable() const { return false; }
    virtual void UpdateMyDesiredSize() {}
    virtual void AcceptLayout() {}
    virtual bool IsResizeAnchor() const { return false; }
    virtual void UpdateDesiredSize();
    virtual void Validate();
    virtual void ValidateSelf() {}
    virtual bool MakeChildVisible(KVF_Glyph *) { return false; }
    virtual void HandleCommand(KVF_CommandMessage &, bool) {}
    virtual void HandleNotification(KVF_NotificationMessage &, bool) {}
    virtual void HandleUpdate(KVF_UpdateMessage &, bool) {}
    virtual void HandleGenericMessage(KVF_GenericMessage &, bool) {}
    virtual void HandleMouseLeftDown(KVF_LeftDownMouseMessage &, bool) {}
    virtual void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &, bool) {}
    virtual void HandleMouseLeftUp(KVF_LeftUpMouseMessage &, bool) {}
    virtual void HandleMouseRightDown(KVF_RightDownMouseMessage &, bool) {}
    virtual void HandleMouseRightDoubleClick(KVF_RightDoubleClickMouseMessage &, bool) {}
    virtual void HandleMouseRightUp(KVF_RightUpMouseMessage &, bool) {}
    virtual void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &, bool) {}
    virtual void HandleMouseMiddleDoubleClick(KVF_MiddleDoubleClickMouseMessage &, bool) {}
    virtual void HandleMouseMiddleUp(KVF_MiddleUpMouseMessage &, bool) {}
    virtual void HandleMouseWheel(KVF_WheelMouseMessage &, bool) {}
    virtual void HandleMouseMove(KVF_MoveMouseMessage &, bool) {}
    virtual void HandleMouseSetCursor(KVF_SetCursorMouseMessage &, bool) {}
    virtual void HandleFocusChange(KVF_FocusChangeMessage &, bool) {}
    virtual void HandleKey(KVF_DownKeyMessage &, bool) {}
    virtual void HandleKeyUp(KVF_UpKeyMessage &, bool) {}
    virtual void HandleHelp(KVF_HelpMessage &message, bool secondTry);
    virtual void WriteDebugDescription(KV_TextStreamFormatter &formatter);

    // Tree editing.
    void AddChild(KVF_Glyph *child, AddPositionType position = Position_End);
    void AddBeforeChild(KVF_Glyph *newChild, KVF_Glyph *existingChild);
    void AddAfterChild(KVF_Glyph *newChild, KVF_Glyph *existingChild);
    void RemoveChild(KVF_Glyph *child);
    void DeleteChild(KVF_Glyph *child);
    void DeleteChildren();
    void MoveChildToFront(KVF_Glyph *child, ReorderMethodType method);
    void MoveChildToBack(KVF_Glyph *child, ReorderMethodType method);
    void AdoptChild(KVF_Glyph *child);
    void AdoptChildren(KVF_Glyph *currentParent);
    void SpliceInToContain(KVF_Glyph *existing);
    void SpliceOut();
    void SetFocusChild(KVF_Glyph *child);

    // Tree queries.
    KVF_Glyph *GetParent() const { return Parent; }
    KVF_Glyph *GetFocusChild() const { return FocusChild; }
    KVF_Glyph *GetFirstChild() const { return FirstChild; }
    KVF_Glyph *GetLastChild() const { return LastChild; }
    KVF_Glyph *GetNextChild(KVF_Glyph *child) const;
    KVF_Glyph *GetPreviousChild(KVF_Glyph *child) const;
    KVF_Glyph *GetPreviousSibling() const;
    int32_t GetChildIndex(KVF_Glyph *child) const;
    KVF_Glyph *GetChildByIndex(int32_t index) const;
    int32_t CountNumberOfDirectChildren() const;
    int32_t CountNumberOfIndirectChildren() const;
    KVF_Glyph *GetRootGlyph();
    bool IsComponentOf(const KVF_Glyph *other) const;
    bool ContainsPoint(KVF_Point point) const;
    KVF_Glyph *GetContainingChild(KVF_Point point) const;
    // The rectangle queries run any requested layout first, so they answer for the tree as it
    // was last changed.
    bool HasZeroExtent() const {
        FlushPendingLayoutIfDue();
        return BoundingBox.width < 1 || BoundingBox.height < 1;
    }
    bool SelfOrParentHasZeroExtent() const;
    KVF_Rectangle GetBorderRect() const {
        FlushPendingLayoutIfDue();
        return KVF_Rectangle(0, 0, BoundingBox.width, BoundingBox.height);
    }
    const KVF_Rectangle &GetBoundingBox() const {
        FlushPendingLayoutIfDue();
        return BoundingBox;
    }
    const GlyphSizeRequest &GetDesiredSize() const {
        FlushPendingLayoutIfDue();
        return DesiredSize;
    }
    const KV_String &GetHelpTopics() const { return HelpTopics; }
    bool IsInitialized() const { return Initialized; }

    // Coordinates.
    KVF_Point GlyphToClient(KVF_Point p) const;
    KVF_Point ClientToGlyph(KVF_Point p) const;
    KVF_Point ClientToScreen(KVF_Point p) const;
    KVF_Point ScreenToClient(KVF_Point p) const;
    KVF_Point GlyphToScreen(KVF_Point p) const { return ClientToScreen(GlyphToClient(p)); }
    KVF_Point ScreenToGlyph(KVF_Point p) const { return ClientToGlyph(ScreenToClient(p)); }
    KVF_Rectangle GlyphToClient(const KVF_Rectangle &r) const;
    KVF_Rectangle ClientToGlyph(const KVF_Rectangle &r) const;
    KVF_Rectangle ClientToScreen(const KVF_Rectangle &r) const;
    KVF_Rectangle ScreenToClient(const KVF_Rectangle &r) const;
    KVF_Rectangle GlyphToScreen(const KVF_Rectangle &r) const;
    KVF_Rectangle ScreenToGlyph(const KVF_Rectangle &r) const;
    // The window that shows this tree: the containing window of a top-level glyph at its root;
    // a tree outside any window has none.
    KVF_Window *GetParentWindow() const;
    HWND__ *GetParentWindowHandle() const;
    // Whether the window that shows this tree is in full-screen mode; outside a window it is not.
    virtual bool IsInFullScreenWindow() const { return Parent && Parent->IsInFullScreenWindow(); }

    void Initialize();

    // Focus. The focus path follows FocusChild links down from the root; moving the focus tells
    // only the branches below the point where the old and new paths part.
    bool IsOnFocusPath() const;
    // False, with the old path kept, when a glyph refused to lose the focus.
    bool PutOnFocusPath();
    bool RemoveFromFocusPath();
    void AssertFocusChildValid() const;
    // Whether the window that shows the tree holds the keyboard focus; outside a window it does not.
    virtual bool WindowHasFocus() const { return Parent && Parent->WindowHasFocus(); }

    // Asks the ancestors to bring this glyph into view.
    void MakeVisible();
    // The cursor in this glyph's coordinates; (-9999, -9999) outside a window.
    KVF_Point GetCurrentMouseLocation() const;

    // Size and layout.
    void LayoutChild(KVF_Glyph *child, KVF_Point origin, KVF_Point extent);
    void LayoutChild(KVF_Glyph *child, const KVF_Rectangle &r);
    // Shifts the rectangle by the offset without laying anything out (scrolling moves a subtree so).
    void MoveOrigin(KVF_Point offset) {
        BoundingBox.x += offset.x;
        BoundingBox.y += offset.y;
    }
    // Marks the path to the resize anchor and lays the anchor out again now.
    void Resize();
    // Marks the path as Resize does and leaves the anchor's layout for later: it runs once, before
    // the next paint or message of a window, the next rectangle query or hit test, whatever
    // number of requests came before. The anchor's rectangle is queued for repainting. A tree that
    // was never laid out is only marked: its first layout comes as it always does.
    void RequestResize();
    // Runs every requested layout now. Inside a layout or while glyphs are being deleted it does
    // nothing: the requests wait for the next safe point.
    static void FlushPendingLayout();
    static bool HasPendingLayout() { return LayoutFlushDue; }
    // Whether a layout, a drawing or a deletion is under way, so that requested layouts wait.
    static bool IsLayoutFlushBlocked();
    KVF_Glyph *InvalidateToResizeAnchor();
    void ProcessResize();
    void InvalidateBoundingBox();
    // Every descendant, each after its own descendants, asks for its size afresh and waits for a
    // new rectangle; this glyph itself is left alone.
    void InvalidateDescendantLayout();
    void ValidateChildren();

    // Drawing: the glyph and its subtree, skipped when the bounding box is not visible on the
    // canvas. Clip pushes the canvas's region (for the caller to pop), narrows and selects it, and
    // answers false when nothing is left to draw in.
    void Draw(KVF_Canvas &canvas);
    bool Clip(KVF_Canvas &canvas, ClipType type);

    // Enablement and repainting as far as the tree itself needs them; a tree outside a window
    // has nothing to repaint.
    void SetEnabled(bool enabled);
    // A hidden glyph keeps its request and its place in its parent's layout, so that nothing
    // around it moves, but neither it nor its subtree is drawn or found by hit tests.
    void SetHidden(bool hidden);
    bool IsHidden() const { return Hidden; }
    bool IsEnabled() const { return !Disabled; }
    void SetSelfEnabled(bool enabled) { Disabled = !enabled; }
    // Repaint requests in client coordinates; a glyph in no window has nothing to repaint.
    virtual void InvalidateBoundingBoxRect();
    virtual void QueueVisualStateUpdate();
    void InvalidateRect(const KVF_Rectangle &r);
    void ValidateBoundingBoxRect();
    void ValidateRect(const KVF_Rectangle &r);
    void ImmediatelyUpdateVisualState();

    // The process's mouse capture, held by one glyph at a time.
    void CaptureMouse();
    void ReleaseMouse();
    bool HaveCapturedMouse() const;
    KVF_Point GetMouseCaptureLocation() const;

    void AddHelpTopic(const KV_String &topic, int32_t value);
    void AddHelpTopics(const KV_String &topics);

    // Messages: stamp, show to the standard hooks, then route (Dispatch); route only (Forward).
    void Dispatch(KVF_Message &message, KVF_MessageRouter *router = nullptr);
    void Forward(KVF_Message &message, KVF_MessageRouter *router = nullptr);

    KV_String GetDebuggingName() const;

protected:
    KVF_Glyph *Parent;
    KVF_Glyph *FirstChild;
    KVF_Glyph *Sibling;
    KVF_Rectangle BoundingBox;
    GlyphSizeRequest DesiredSize;
    KVF_Glyph *FocusChild;
    KV_String HelpTopics;
    bool Initialized : 1;
    bool Disabled : 1;
    bool Hidden : 1;

private:
    static void FlushPendingLayoutIfDue() {
        if (LayoutFlushDue)
            FlushPendingLayout();
    }
    // Whether any anchor waits for a requested layout.
    static inline bool LayoutFlushDue = false;
    // This glyph is an anchor with a requested layout.
    bool ResizePending : 1;
    // The other ends of the child list: kept by every operation that links or unlinks a child.
    KVF_Glyph *LastChild;
    KVF_Glyph *PreviousSibling;

    // Links child into this glyph's list after `after` (null: at the front); no other bookkeeping.
    void LinkAfter(KVF_Glyph *child, KVF_Glyph *after);
    // Puts the run first..last (linked by Sibling) where old stood in this glyph's list, or removes
    // old when the run is empty; parents and old's own links are left to the caller.
    void ReplaceInList(KVF_Glyph *old, KVF_Glyph *first, KVF_Glyph *last);
    // Unlinks child from this glyph's list; false (and nothing changed) when it is not there.
    bool Unlink(KVF_Glyph *child);
    bool CheckDirectChild(const KVF_Glyph *child) const;
};

// While one lives, requested layouts wait: a tree being laid out or deleted is no place to run
// another layout.
class KVF_LayoutFlushBlocker {
public:
    KVF_LayoutFlushBlocker();
    ~KVF_LayoutFlushBlocker();
    KVF_LayoutFlushBlocker(const KVF_LayoutFlushBlocker &) = delete;
    KVF_LayoutFlushBlocker &operator=(const KVF_LayoutFlushBlocker &) = delete;
};

// A glyph that paints its whole rectangle.
class KVF_DrawableGlyph : public KVF_Glyph {
public:
    ~KVF_DrawableGlyph() override;
    bool IsDrawable() const override { return true; }
};

// A glyph that only arranges children; clipping looks through it to them.
class KVF_OrganizationalGlyph : public KVF_Glyph {
public:
    ~KVF_OrganizationalGlyph() override;
    bool IsDrawable() const override { return false; }
};

bool IsDirectChildOf(const KVF_Glyph *child, const KVF_Glyph *parent);
bool IsIndirectChildOf(const KVF_Glyph *child, const KVF_Glyph *ancestor);
bool IsDirectParentOf(const KVF_Glyph *parent, const KVF_Glyph *child);
bool IsIndirectParentOf(const KVF_Glyph *ancestor, const KVF_Glyph *child);

// The application's name from its metrics object, for the texts glyphs show.
KV_String KVF_GetAppName();
