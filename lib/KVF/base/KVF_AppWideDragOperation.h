#pragma once
// Application-wide drags carry something (a workspace item, say) across the glyphs of a window. On
// every mouse move the drag asks the glyph under the cursor, through a KVF_DragOperationMessage,
// whether it can take the dragged thing there; that glyph marks the message handled, may draw
// feedback into the lent drawing context and may choose the cursor. At the release the drag asks
// once more and, when the answer is yes, sends the same message in its drop phase. The dragged
// thing is described by a subclass of the message; the drag only moves the message around.

#include "KVF_DragOperation.h"
#include "KVF_Message.h"
#include "KVR_Bitmap.h"
#include "KVR_Cursor.h"
#include "KV_Point.h"

#include <cstdint>

class KVF_DragOperationMessage : public KVF_GenericMessage {
public:
    // Samples the Shift, Control and Alt keys now.
    KVF_DragOperationMessage();
    KVF_MessageRouter *GetRouter() override;
    // The handled state, the cursor and the lent context's drawing are cleared; the location and
    // the phase stay.
    void Reset() override;

    bool Modifiers(KVF_ShiftType s, KVF_ControlType c, KVF_AltType a) const {
        return KVF_ModifiersMatch(Shift, Control, Alt, s, c, a);
    }
    bool IsDropPhase() const { return DropPhase == 1; }

    // 0 while dragging and for the final question, 1 for the drop.
    int32_t DropPhase = 0;
    // The cursor's screen position.
    KV_Point<long> Location;
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
    // The cursor a handler wants shown.
    KVR_Cursor Cursor;
    // Lent by the drag for one dispatch, null outside it.
    KVF_DragOperationDrawingContext *DrawingContext = nullptr;
};

class KVF_AppWideDragOperation : public KVF_DragOperation {
public:
    // A null glyph stands for the top-level glyph of the main window.
    explicit KVF_AppWideDragOperation(KVF_Glyph *initiatingGlyph);

    void SetDefaultNoDropCursor(const KVR_Cursor &cursor) { NoDropCursor = cursor; }
    void SetDefaultCanDropCursor(const KVR_Cursor &cursor) { CanDropCursor = cursor; }
    // The can-drop cursor shows the bitmap; so does the no-drop cursor when asked.
    void SetDraggedBitmap(const KVR_Bitmap &bitmap, int32_t cursorSize, bool alsoNoDropCursor);

    // The initiating glyph's root glyph on the screen, within the virtual screen.
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void FinishDrag(bool canceled) override;
    void ProcessMouseMove() override;
    // The cursor of the latest feedback, so that a cursor request keeps what the glyph chose.
    KVR_Cursor GetCursor() override;
    // One message for every drag of this class, made on first use.
    virtual KVF_DragOperationMessage &GetDragOperationMessage();

private:
    static KVF_Glyph *InsureHaveInitiatingGlyph(KVF_Glyph *glyph);
    // Dispatches the message, reset to the start cursor, from the root glyph with the context lent;
    // answers whether a glyph marked it handled. The context is taken back in every case.
    bool Ask(KVF_DragOperationMessage &message, KVF_DragOperationDrawingContext &context,
             const KVR_Cursor &startCursor);

    KVR_Cursor NoDropCursor;
    KVR_Cursor CanDropCursor;
    KVR_Cursor FeedbackCursor;
};

// A drag whose message, belonging to the caller and outliving the drag, describes what is dragged.
class KVF_StandardAppWideDragOperation : public KVF_AppWideDragOperation {
public:
    KVF_StandardAppWideDragOperation(KVF_DragOperationMessage &message, KVF_Glyph *initiatingGlyph)
        : KVF_AppWideDragOperation(initiatingGlyph), Message(message) {}
    KVF_DragOperationMessage &GetDragOperationMessage() override { return Message; }

private:
    KVF_DragOperationMessage &Message;
};
