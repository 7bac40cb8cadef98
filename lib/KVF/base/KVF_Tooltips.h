#pragma once
// Tooltips of every framework window: one small state machine fed by the windows' mouse moves.
// Each move asks the glyph under the mouse, with a KVF_TooltipsMessage, for a tip; the tip shows
// once the mouse has rested on the item for its delay, the next item's tip replaces it at once,
// and a click, a key, a focus or activation change, a menu or the wheel hides it until the mouse
// reaches another item. The tip is a text, or a formatted document, in a small topmost window
// that never takes the focus.

#include "KVFO_Document.h"
#include "KVF_Message.h"
#include "KVR_ConcreteFont.h"
#include "KV_CountedPtr.h"
#include "KV_ElapsedTime.h"
#include "KV_Functor.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KVF_Window;

class KVF_TooltipsMessage : public KVF_GenericMessage {
public:
    // The position that places the tip next to the mouse.
    static const KV_Point<int32_t> DefaultMessagePosition;

    KVF_TooltipsMessage() { Reset(); }
    void Reset() override;

    const KV_String &GetMessageText() const { return MessageText; }
    void SetMessageText(const KV_String &text) { MessageText = text; }
    // Screen position of the text's top-left corner.
    const KV_Point<int32_t> &GetMessagePosition() const { return MessagePosition; }
    void SetMessagePosition(const KV_Point<int32_t> &position) { MessagePosition = position; }
    const KVR_ConcreteFont &GetMessageFont() const { return MessageFont; }
    void SetMessageFont(const KVR_ConcreteFont &font) { MessageFont = font; }
    const KV_ElapsedTime &GetDelayTime() const { return DelayTime; }
    void SetDelayTime(const KV_ElapsedTime &delay) { DelayTime = delay; }
    // A tip shown as a formatted document instead of the text; the hash of its content tells one
    // document's tip from another's.
    const KV_CountedPtr<KVFO_Document> &GetTooltipDocument() const { return TooltipDocument; }
    const KV_UID &GetTooltipDocumentContentHash() const { return TooltipDocumentContentHash; }
    void SetTooltipDocument(const KV_CountedPtr<KVFO_Document> &document, const KV_UID &contentHash) {
        TooltipDocument = document;
        TooltipDocumentContentHash = contentHash;
    }

private:
    KV_String MessageText;
    KV_Point<int32_t> MessagePosition;
    KVR_ConcreteFont MessageFont;
    KV_ElapsedTime DelayTime;
    KV_CountedPtr<KVFO_Document> TooltipDocument;
    KV_UID TooltipDocumentContentHash;
};

enum KVF_TooltipStateType : int32_t {
    TooltipState_Idle = 0,
    TooltipState_Waiting = 1,
    TooltipState_Shown = 2,
    TooltipState_Dismissed = 3,
    TooltipState_Lingering = 4,
};

// A mouse move in a window while no glyph holds the capture: client coordinates, and the glyph
// that receives the window's mouse input.
void KVF_Tooltips_HandleMouseMove(int32_t x, int32_t y, KVF_Glyph *glyph);
// While the count is above 0 (the "What's This?" help mode), mouse moves change nothing.
void KVF_Tooltips_IncrementTooltipsDisabledCount();
void KVF_Tooltips_DecrementTooltipsDisabledCount();
KVF_TooltipStateType KVF_Tooltips_GetState();
// The window showing the tip, or null.
KVF_Window *KVF_Tooltips_GetTooltipWindow();

// Makes the glyph that shows a tip's document; installed by the document display, which the
// framework's own units cannot name. Without one, a document tip shows its text.
using KVF_TooltipsDocumentGlyphFactoryType = KV_Functor<KVF_Glyph *, const KVFO_Document &>;
void KVF_Tooltips_SetDocumentGlyphFactory(const KVF_TooltipsDocumentGlyphFactoryType &factory);

using KVF_TooltipsMessageTextFilterType = KV_Functor<KV_String, const KV_String &>;
// Installs the program's filter of tooltip texts, once.
void KVF_SetTooltipsMessageTextFilter(const KVF_TooltipsMessageTextFilterType &filter);
// The text through the filter, or unchanged without one; glyphs pass their tips through it.
KV_String KVF_TooltipsMessageTextFilter(const KV_String &text);
