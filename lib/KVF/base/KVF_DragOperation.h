#pragma once
// Mouse drags. Every drag of the framework (a pane separator, a window's position or size, a
// rubber band, a measuring line, wheel scrolling) is a KVF_DragOperation run modally by
// KVF_PerformDraggingOperation: while it runs it owns the mouse, swallows all mouse input, ends
// on the button release and is cancelled by Escape, focus loss, menus and similar interruptions.
// Its feedback is a list of exclusive-or drawing components, drawn over the freshly painted
// window; subclasses only say what to draw, which cursor to show, where the cursor may go and
// what to do at the end. Observers follow every drag through KVF_DragOperationHookInterface.

#include "KVF_Glyph.h"
#include "KVR_Cursor.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVF_Canvas;
class KVF_Message;
class KVF_Window;
struct tagMSG;

// One piece of feedback, in screen coordinates, drawn so that drawing it twice leaves no trace.
class KVF_DragOperationDrawingComponent {
public:
    virtual ~KVF_DragOperationDrawingComponent();
    // Draws on the canvas of the glyph's window, whose origin is the window's client origin.
    virtual void DrawOnCanvas(KVF_Canvas &canvas, KVF_Glyph *glyph) = 0;
};

class KVF_FillDottedAreaDrawingComponent : public KVF_DragOperationDrawingComponent {
public:
    explicit KVF_FillDottedAreaDrawingComponent(const KV_Rectangle<int32_t> &area) : Area(area) {}
    void DrawOnCanvas(KVF_Canvas &canvas, KVF_Glyph *glyph) override;

    KV_Rectangle<int32_t> Area;
};

class KVF_DrawLineDrawingComponent : public KVF_DragOperationDrawingComponent {
public:
    KVF_DrawLineDrawingComponent(KV_Point<int32_t> start, KV_Point<int32_t> end, KVF_Coordinate width)
        : Start(start), End(end), Width(width) {}
    void DrawOnCanvas(KVF_Canvas &canvas, KVF_Glyph *glyph) override;

    KV_Point<int32_t> Start;
    KV_Point<int32_t> End;
    KVF_Coordinate Width;
};

class KVF_DragOperationDrawingContext {
public:
    virtual ~KVF_DragOperationDrawingContext();

    void Clear() { Components.clear(); }
    bool IsEmpty() const { return Components.empty(); }
    void FillDottedArea(const KV_Rectangle<int32_t> &area);
    void DrawLine(KV_Point<int32_t> start, KV_Point<int32_t> end, KVF_Coordinate width);
    // A frame of four dotted strips that do not overlap: right, left, bottom, top.
    void DrawDottedRectangle(const KV_Rectangle<int32_t> &r, KV_Point<int32_t> thickness);
    void RealizeDrawing(KVF_Canvas &canvas, KVF_Glyph *glyph);

private:
    std::vector<std::unique_ptr<KVF_DragOperationDrawingComponent>> Components;
};

// An observer of every drag; the list refers to observers and owns none.
class KVF_DragOperationHookInterface {
public:
    virtual ~KVF_DragOperationHookInterface();
    virtual void BeginDragOperation() {}
    virtual void EndDragOperation(bool /*canceled*/) {}
    virtual void ProcessMouseMove(const KV_Point<int32_t> & /*screenLocation*/) {}

    static void Install(KVF_DragOperationHookInterface *hook);
    static void Remove(KVF_DragOperationHookInterface *hook);
};

class KVF_DragOperation {
public:
    // The glyph that starts the drag holds the mouse while it runs.
    explicit KVF_DragOperation(KVF_Glyph *initiatingGlyph);
    KVF_DragOperation(const KVF_DragOperation &) = delete;
    KVF_DragOperation &operator=(const KVF_DragOperation &) = delete;
    virtual ~KVF_DragOperation();

    virtual void DrawFeedback(KVF_DragOperationDrawingContext &) {}
    virtual KVR_Cursor GetCursor();
    // Screen coordinates; the whole virtual screen unless a subclass narrows it.
    virtual KV_Rectangle<int32_t> GetCursorClipArea();
    virtual void PerformFinishDragCallback(bool /*canceled*/) {}
    virtual void StartDrag() {}
    virtual void FinishDrag(bool /*canceled*/) {}
    virtual void ProcessMouseUp();
    virtual void ProcessMouseMove();
    virtual void ProcessMouseSetCursor();
    virtual void UpdateFeedback(const KVR_Cursor &cursor,
                                std::unique_ptr<KVF_DragOperationDrawingContext> context);

    // Runs the drag until it ends; called by KVF_PerformDraggingOperation.
    void BeginDragOperation();
    void EndDragOperation(bool canceled);

    bool WasCanceled() const { return DragCanceled; }
    bool IsClickDragActive() const { return ClickDragActive; }
    KVF_Glyph *GetInitiatingGlyph() const { return InitiatingGlyph; }
    const KV_Point<int32_t> &GetCurrentMouseLocation() const { return CurrentMouseLocation; }
    const KV_Point<int32_t> &GetInitialMouseLocation() const { return InitialMouseLocation; }

    // Draws the running drag's feedback over a window just drawn; nothing when no drag runs.
    static void UpdateDraggingOperationFeedback(KVF_Canvas &canvas);
    static KVF_DragOperation *GetCurrentDragOperation();

protected:
    std::unique_ptr<KVF_DragOperationDrawingContext> CurrentDrawingContext;
    KVF_Glyph *InitiatingGlyph;
    KVF_Window *InitiatingWindow;
    KV_Point<int32_t> CurrentMouseLocation;
    KV_Point<int32_t> InitialMouseLocation;
    bool FeedbackDrawn = false;
    bool DragCanceled = false;
    bool ClickDragAllowed = false;
    bool ClickDragActive = false;

private:
    void MessageHookCallback(KVF_Message &message);
    void RawHookCallback(tagMSG &msg, bool &consume);
    // The steps of the end after the client's callbacks, run also when one of them throws.
    void ReleaseEverything();

    // Between the beginning and the end: a second end (two interruptions in one message) is
    // ignored.
    bool Running = false;
};

void KVF_PerformDraggingOperation(KVF_DragOperation &operation);
