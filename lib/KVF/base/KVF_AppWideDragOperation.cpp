/*
 * Runs a drag as questions put to the glyphs of one window. ProcessMouseMove and FinishDrag set
 * the message's location and phase, and Ask dispatches it from the root glyph; a move turns the
 * answer into cursor and drawing, a release turns a yes into a second dispatch in the drop phase.
 * The message can outlive a drag and serve the next, so each use sets its phase first and gives
 * back the lent context.
 */
#include "KVF_AppWideDragOperation.h"

#include "KVF_Application.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"

#include <memory>

namespace {
bool KeyIsDown(int virtualKey) {
    // The high bit of the key state tells that the key is down; the low bit is its toggle state
    // and is masked out.
    return (KVLOW_WINUSER::GetKeyState(virtualKey) & 0x8000) != 0;
}

KV_Point<long> CursorOnScreen() {
    const KVR_Point p = KVR_Cursor::GetScreenLocation();
    return KV_Point<long>(p.x, p.y);
}

// Lends the context to the message for one dispatch and takes it back however the dispatch ends.
class LentContext {
public:
    LentContext(KVF_DragOperationMessage &message, KVF_DragOperationDrawingContext &context)
        : Message(message) {
        Message.DrawingContext = &context;
    }
    // The context belongs to the caller and can die soon after the dispatch, while the message
    // lives on, so the pointer must not stay behind.
    ~LentContext() { Message.DrawingContext = nullptr; }

private:
    KVF_DragOperationMessage &Message;
};
} // namespace

KVF_DragOperationMessage::KVF_DragOperationMessage()
    : Shift(KeyIsDown(VK_SHIFT)), Control(KeyIsDown(VK_CONTROL)), Alt(KeyIsDown(VK_MENU)),
      Cursor(KVF_GetCursorMetric(KVF_CursorMetric_Default)) {}

KVF_MessageRouter *KVF_DragOperationMessage::GetRouter() {
    return &KVF_MouseMessageRouterInstance;
}

void KVF_DragOperationMessage::Reset() {
    KVF_GenericMessage::Reset();
    Cursor = KVF_GetCursorMetric(KVF_CursorMetric_Default);
    if (DrawingContext)
        DrawingContext->Clear();
}

// FeedbackCursor copies NoDropCursor and so must stay declared after it; the no-drop cursor shows
// until a glyph accepts.
KVF_AppWideDragOperation::KVF_AppWideDragOperation(KVF_Glyph *initiatingGlyph)
    : KVF_DragOperation(InsureHaveInitiatingGlyph(initiatingGlyph)),
      NoDropCursor(KVF_GetCursorMetric(KVF_CursorMetric_NoDrop)),
      CanDropCursor(KVF_GetCursorMetric(KVF_CursorMetric_Default)), FeedbackCursor(NoDropCursor) {}

// Runs while the base class is still being constructed, which is why it is static. Without an
// application or main window the answer is null.
KVF_Glyph *KVF_AppWideDragOperation::InsureHaveInitiatingGlyph(KVF_Glyph *glyph) {
    if (glyph)
        return glyph;
    KVF_Window *main = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return main ? main->GetTopLevelGlyph() : nullptr;
}

// The new cursors show from the next mouse move on, as FeedbackCursor is not touched here.
void KVF_AppWideDragOperation::SetDraggedBitmap(const KVR_Bitmap &bitmap, int32_t cursorSize,
                                                bool alsoNoDropCursor) {
    CanDropCursor = KVR_CursorUtils::CreateCursorFromBitmap_DragCanDrop(bitmap, cursorSize);
    if (alsoNoDropCursor)
        NoDropCursor = KVR_CursorUtils::CreateCursorFromBitmap_DragNoDrop(bitmap, cursorSize);
}

KV_Rectangle<int32_t> KVF_AppWideDragOperation::GetCursorClipArea() {
    KVF_Glyph *root = InitiatingGlyph->GetRootGlyph();
    return KV_Intersection(root->ClientToScreen(root->GetBoundingBox()), KVF_GetVirtualScreenArea());
}

KVF_DragOperationMessage &KVF_AppWideDragOperation::GetDragOperationMessage() {
    static KVF_DragOperationMessage message;
    return message;
}

KVR_Cursor KVF_AppWideDragOperation::GetCursor() {
    return FeedbackCursor;
}

bool KVF_AppWideDragOperation::Ask(KVF_DragOperationMessage &message,
                                   KVF_DragOperationDrawingContext &context, const KVR_Cursor &startCursor) {
    // The context is lent before Reset so that Reset also clears drawing left by an earlier
    // question, and the start cursor is set afterwards because Reset puts back the default one.
    LentContext lent(message, context);
    message.Reset();
    message.Cursor = startCursor;
    InitiatingGlyph->GetRootGlyph()->Dispatch(message, message.GetRouter());
    return message.IsHandled();
}

void KVF_AppWideDragOperation::ProcessMouseMove() {
    auto context = std::make_unique<KVF_DragOperationDrawingContext>();
    KVF_DragOperationMessage &message = GetDragOperationMessage();
    message.Location = CursorOnScreen();
    message.DropPhase = 0;
    const bool accepted = Ask(message, *context, CanDropCursor);
    FeedbackCursor = accepted ? message.Cursor : NoDropCursor;
    // A glyph may have drawn without marking the message handled; such drawing is dropped before
    // the feedback is shown.
    if (!accepted)
        context->Clear();
    UpdateFeedback(FeedbackCursor, std::move(context));
}

void KVF_AppWideDragOperation::FinishDrag(bool canceled) {
    if (canceled)
        return;
    KVF_DragOperationMessage &message = GetDragOperationMessage();
    auto context = std::make_unique<KVF_DragOperationDrawingContext>();
    message.Location = CursorOnScreen();
    message.DropPhase = 0;
    bool accepted = false;
    try {
        accepted = Ask(message, *context, KVF_GetCursorMetric(KVF_CursorMetric_Default));
    } catch (...) {
        // A failing final question means no drop; the drag still ends normally.
        return;
    }
    if (!accepted)
        return;
    // The drop goes out only after a yes. It lies outside the try block, so an exception thrown by
    // the drop itself reaches the caller.
    message.DropPhase = 1;
    Ask(message, *context, KVF_GetCursorMetric(KVF_CursorMetric_Default));
}
