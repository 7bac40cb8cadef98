/*
 * Decides when a tip appears, changes or goes, through one state machine shared by the whole
 * program. Mouse moves, a timer, a raw message hook and the destruction of glyphs drive it: a move
 * asks the glyph for a tip and counts as a new, a matching or a null item, and the current state
 * picks what follows. A new item waits for the timer, or shows at once when another tip is up or
 * has just gone. Text tips are measured and drawn here, while document tips get their glyph from
 * an installed factory. The free functions at the end work on that one machine.
 */
#include "KVF_Tooltips.h"

#include "KVF_Canvas.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_Timer.h"

#include <algorithm>
#include <memory>

namespace {

const char *const SourceFile = "lib/KVF/KVF_Tooltips";

// The messages that hide a tip or cancel the wait for one.
constexpr UINT TerminatingMessageNumbers[] = {
    WM_KEYDOWN,       WM_SYSKEYDOWN,      WM_KILLFOCUS,       WM_ACTIVATEAPP,   WM_ACTIVATE,
    WM_INITMENU,      WM_INITMENUPOPUP,   WM_LBUTTONDBLCLK,   WM_LBUTTONDOWN,   WM_LBUTTONUP,
    WM_MBUTTONDBLCLK, WM_MBUTTONDOWN,     WM_MBUTTONUP,       WM_RBUTTONDBLCLK, WM_RBUTTONDOWN,
    WM_RBUTTONUP,     WM_NCLBUTTONDBLCLK, WM_NCLBUTTONDOWN,   WM_NCLBUTTONUP,   WM_NCMBUTTONDBLCLK,
    WM_NCMBUTTONDOWN, WM_NCMBUTTONUP,     WM_NCRBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP,
    WM_NCMOUSEMOVE,
};

// The margins between the tip's frame and its text.
KV_Point<int32_t> TextMargins() {
    // TipRectangle adds these margins on both sides of a text and DrawSelf takes them off again
    // for texts with several lines, so both must use this function. With a border of 1 and a
    // spacing of 6, the horizontal margin is 7.
    const KVF_Point b = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_DarkLine);
    return KV_Point<int32_t>(b.x + KVF_GetSizeMetric(KVF_SizeMetric_Space6).x,
                             b.y + KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
}

// Chooses between one-line and multi-line handling. DrawSelf and TipRectangle must ask the same
// question, or a text would be measured one way and drawn the other.
bool HasLineFeed(const KV_String &text) {
    return text.FindIndexOfFirstOccurrence('\n') != KV_NoMatch;
}

// The tip's content: its text on the tooltip colours inside a dark frame.
class TooltipDisplayGlyph : public KVF_DrawableGlyph {
public:
    TooltipDisplayGlyph(const KV_String &text, const KVR_ConcreteFont &font) : Text(text), Font(font) {}
    void UpdateMyDesiredSize() override {
        // These values do not set the size of a tip: TipRectangle measures the text with its font,
        // and the window is moved to that result.
        DesiredSize.SetHorizontallyRigid(100);
        DesiredSize.SetVerticallyRigid(100);
    }
    void DrawSelf(KVF_Canvas &canvas) override {
        const KVF_Rectangle r = GetBorderRect();
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_TooltipText));
        canvas.SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_TooltipBackground));
        canvas.SetFont(Font);
        canvas.Fill(r, KVF_GetColorMetric(KVF_ColorMetric_TooltipBackground));
        canvas.DrawBorder(r, KVF_Canvas::Border_DarkLine, 0);
        // The background is filled already, so the text is drawn without one of its own. The mode
        // goes back to opaque at the end for whoever draws on the canvas next.
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        if (HasLineFeed(Text)) {
            // Left-aligned lines need the margins taken off here. A single line is centred in the
            // full rectangle and gets its margins from the size TipRectangle computed.
            const KV_Point<int32_t> m = TextMargins();
            const KVF_Rectangle inner(r.x + m.x, r.y + m.y, r.width - 2 * m.x, r.height - 2 * m.y);
            canvas.DrawWithLineBreaks(Text, inner, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
        } else {
            canvas.Draw(Text, r, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
        }
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
    }

private:
    KV_String Text;
    KVR_ConcreteFont Font;
};

// The state tells which resources are held, and each transition must keep this: a timer runs in
// Waiting and Lingering, the raw hook is installed in Waiting and Shown, and a tip window exists
// in Shown. The start, stop, install and display helpers assert it, so a transition that forgets
// one of them fails at the next change of state.
class TooltipMachine {
public:
    void HandleMouseMove(int32_t x, int32_t y, KVF_Glyph *glyph);
    void IncrementDisabled() { ++DisabledCount; }
    // Stops at 0, so a decrement too many does no harm later. With a count of -1 the next
    // increment would only reach 0 and leave the tips enabled.
    void DecrementDisabled() { DisabledCount = std::max(0, DisabledCount - 1); }
    KVF_TooltipStateType GetState() const { return State; }
    KVF_Window *GetWindow() const { return TooltipWindow; }
    KVF_TooltipsMessageTextFilterType TextFilter;
    KVF_TooltipsDocumentGlyphFactoryType DocumentGlyphFactory;

private:
    void NewItem();
    void MatchingItem();
    void NullItem();
    void TimerEvent();
    void HookEvent();
    void StartTimer(const KV_ElapsedTime &delay);
    void StopTimer();
    void ResetTimer(const KV_ElapsedTime &delay) {
        StopTimer();
        StartTimer(delay);
    }
    void InstallHook();
    void UninstallHook();
    void DisplayTooltip();
    void EraseTooltip();
    KV_Rectangle<int32_t> TipRectangle(KVF_Glyph *documentGlyph) const;
    void RawHook(tagMSG &msg, bool &consume);
    void GlyphDestroyed(KVF_Glyph *glyph);

    KVF_TooltipStateType State = TooltipState_Idle;
    // Not owned. It is null when the last glyph asked gave no tip or the one that did was
    // destroyed, and null never matches a glyph that answers.
    KVF_Glyph *HandlingGlyph = nullptr;
    KV_String MessageText;
    KV_Point<int32_t> MessagePosition = KVF_TooltipsMessage::DefaultMessagePosition;
    KVR_ConcreteFont MessageFont;
    // The counted reference keeps the document alive from the mouse move until the timer shows it.
    KV_CountedPtr<KVFO_Document> TooltipDocument;
    KV_UID TooltipDocumentContentHash;
    KV_Point<int32_t> MousePosition;
    KV_ElapsedTime TooltipDisplayDelay;
    std::unique_ptr<KV_Timer> TheTimer;
    KVF_RawHookID HookID = nullptr;
    KVF_Window *TooltipWindow = nullptr;
    int32_t DisabledCount = 0;
    bool DestructionHookInstalled = false;
};

// Built at the first call, so it does not depend on the order in which static objects of other
// units are initialised.
TooltipMachine &Machine() {
    static TooltipMachine machine;
    return machine;
}

void TooltipMachine::HandleMouseMove(int32_t x, int32_t y, KVF_Glyph *glyph) {
    if (DisabledCount > 0 || !glyph)
        return;
    // Installed once, before a glyph can be remembered, because HandlingGlyph is a plain pointer
    // that would otherwise outlive its glyph.
    if (!DestructionHookInstalled) {
        DestructionHookInstalled = true;
        KVF_InstallGlyphDestructionHook(KV_Functor<void, KVF_Glyph *>(this, &TooltipMachine::GlyphDestroyed));
    }
    KVF_TooltipsMessage message;
    KVF_TargetPointMessageRouter router;
    router.TargetPoint = KVF_Point(x, y);
    glyph->Dispatch(message, &router);
    if (!message.IsHandled()) {
        // Forgetting the glyph makes a return to the same item count as new, so a dismissed tip
        // can appear again after the mouse has been elsewhere.
        HandlingGlyph = nullptr;
        NullItem();
        return;
    }
    KVF_Glyph *handler = message.GetHandlingGlyph();
    // The glyph alone is not enough: one glyph may give different tips for different parts of
    // itself. The delay is not compared, so a change of delay alone does not make a new item.
    if (handler == HandlingGlyph && message.GetMessageText() == MessageText &&
        message.GetMessagePosition() == MessagePosition && message.GetMessageFont() == MessageFont &&
        message.GetTooltipDocumentContentHash() == TooltipDocumentContentHash) {
        MatchingItem();
        return;
    }
    HandlingGlyph = handler;
    MessageText = message.GetMessageText();
    MessagePosition = message.GetMessagePosition();
    MessageFont = message.GetMessageFont();
    TooltipDocument = message.GetTooltipDocument();
    TooltipDocumentContentHash = message.GetTooltipDocumentContentHash();
    // The move arrives in client coordinates, while TipRectangle places the tip on the screen.
    const KVF_Point screen = glyph->ClientToScreen(KVF_Point(x, y));
    MousePosition = KV_Point<int32_t>(screen.x, screen.y);
    TooltipDisplayDelay = message.GetDelayTime();
    NewItem();
}

void TooltipMachine::NewItem() {
    switch (State) {
    case TooltipState_Idle:
    case TooltipState_Dismissed:
        StartTimer(TooltipDisplayDelay);
        InstallHook();
        State = TooltipState_Waiting;
        break;
    case TooltipState_Waiting:
        ResetTimer(TooltipDisplayDelay);
        break;
    // The hook stays installed across the exchange, since the state remains Shown.
    case TooltipState_Shown:
        EraseTooltip();
        DisplayTooltip();
        break;
    // The last tip went only a moment ago, so this one needs no new wait. The linger timer must be
    // stopped, or its tick would arrive in Shown, where TimerEvent asserts.
    case TooltipState_Lingering:
        DisplayTooltip();
        StopTimer();
        InstallHook();
        State = TooltipState_Shown;
        break;
    }
}

// Restarting the timer on each move means the delay counts from the last move, not from the
// arrival on the item. Shown and Dismissed need nothing: the tip stays up, or stays away. Idle and
// Lingering are entered with HandlingGlyph null, so a match there is an error.
void TooltipMachine::MatchingItem() {
    if (State == TooltipState_Waiting)
        ResetTimer(TooltipDisplayDelay);
    else if (State == TooltipState_Idle || State == TooltipState_Lingering)
        KV_AssertFailed("false", SourceFile);
}

// Leaving an item before its tip showed goes straight to Idle. Leaving a shown tip starts the
// linger period, during which the next item skips its delay. In Dismissed nothing changes, and the
// next new item starts a normal wait.
void TooltipMachine::NullItem() {
    if (State == TooltipState_Waiting) {
        StopTimer();
        UninstallHook();
        State = TooltipState_Idle;
    } else if (State == TooltipState_Shown) {
        EraseTooltip();
        StartTimer(KVF_GetTimeMetric(KVF_TimeMetric_TooltipDelay));
        UninstallHook();
        State = TooltipState_Lingering;
    }
}

void TooltipMachine::TimerEvent() {
    if (State == TooltipState_Waiting) {
        StopTimer();
        // The focus may have gone elsewhere during the wait. The tip is then dismissed instead of
        // retried, so it does not pop up later while the mouse is still on the same item.
        KVF_Window *window = HandlingGlyph ? HandlingGlyph->GetParentWindow() : nullptr;
        if (window && window->HasFocus()) {
            DisplayTooltip();
            State = TooltipState_Shown;
        } else {
            UninstallHook();
            State = TooltipState_Dismissed;
        }
    } else if (State == TooltipState_Lingering) {
        StopTimer();
        State = TooltipState_Idle;
    } else {
        KV_AssertFailed("false", SourceFile);
    }
}

// The hook is installed only in Waiting and Shown, so an event in another state means a transition
// forgot to remove it. HandlingGlyph is kept, which lets further moves on the item match and leave
// the tip hidden.
void TooltipMachine::HookEvent() {
    if (State == TooltipState_Waiting) {
        StopTimer();
        UninstallHook();
        State = TooltipState_Dismissed;
    } else if (State == TooltipState_Shown) {
        EraseTooltip();
        UninstallHook();
        State = TooltipState_Dismissed;
    } else {
        KV_AssertFailed("false", SourceFile);
    }
}

void TooltipMachine::StartTimer(const KV_ElapsedTime &delay) {
    KV_AssertText(TheTimer == nullptr, "TheTimer == nullptr", SourceFile);
    TheTimer = std::make_unique<KV_Timer>(delay, KV_TimerCallback(this, &TooltipMachine::TimerEvent));
}

void TooltipMachine::StopTimer() {
    KV_AssertText(TheTimer != nullptr, "TheTimer", SourceFile);
    // The timer may be the one ticking: a timer may be destroyed from its own tick.
    TheTimer.reset();
}

void TooltipMachine::InstallHook() {
    KV_AssertText(HookID == nullptr, "HookID == nullptr", SourceFile);
    HookID = KVF_InstallRawHook(KVF_RawHookFunctor(this, &TooltipMachine::RawHook));
}

void TooltipMachine::UninstallHook() {
    KV_AssertText(HookID != nullptr, "HookID", SourceFile);
    KVF_UninstallRawHooks(HookID);
    HookID = nullptr;
}

// The consume flag is left untouched, so a key or click that hides a tip still does its normal
// work. The wheel message number comes from a call at run time and so cannot stand in the constant
// table. A non-client mouse move is in the table because it reports the mouse over the window's
// frame, outside the client area.
void TooltipMachine::RawHook(tagMSG &msg, bool &) {
    if (std::find(std::begin(TerminatingMessageNumbers), std::end(TerminatingMessageNumbers), msg.message) !=
            std::end(TerminatingMessageNumbers) ||
        msg.message == KVF_MouseWheel_GetWheelMessageID())
        HookEvent();
}

// Ends the wait or hides the tip before the pointer can dangle; TimerEvent would otherwise call
// into a destroyed glyph. The null test keeps a null argument from matching a null HandlingGlyph.
void TooltipMachine::GlyphDestroyed(KVF_Glyph *glyph) {
    if (glyph == HandlingGlyph && glyph) {
        HandlingGlyph = nullptr;
        NullItem();
    }
}

KV_Rectangle<int32_t> TooltipMachine::TipRectangle(KVF_Glyph *documentGlyph) const {
    const KV_Point<int32_t> m = TextMargins();
    KV_Point<int32_t> size;
    if (documentGlyph) {
        documentGlyph->UpdateDesiredSize();
        size = documentGlyph->GetDesiredSize().Natural;
    } else {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        // Lines may grow to half the width of the monitor area before they are broken. A
        // document's natural size is used as it is, without the margins added here.
        size = HasLineFeed(MessageText)
                   ? MessageFont.ComputeSizeWithLineBreaks(
                         MessageText, KVF_GetMouseLocationMonitorScreenArea().width / 2, dc.GetDC())
                   : MessageFont.GetSize(MessageText, dc.GetDC());
        size += KV_Point<int32_t>(2 * m.x, 2 * m.y);
    }
    // The margins are subtracted so that the text, not the frame, starts at the requested point:
    // with margins of 7 and 3, a position of (200, 100) puts the window at (193, 97). Such a tip
    // is not shifted to fit the screen.
    if (MessagePosition != KVF_TooltipsMessage::DefaultMessagePosition)
        return KV_Rectangle<int32_t>(MessagePosition.x - m.x, MessagePosition.y - m.y, size.x, size.y);
    const KVR_Point cursor = KVR_Cursor::GetCursorSize();
    const int32_t gap = KVF_GetSizeMetric(KVF_SizeMetric_Space2).y;
    const KV_Rectangle<int32_t> screen = KVF_GetMouseLocationMonitorScreenArea();
    // Centred below the cursor. With a cursor height of 32, a gap of 2 and a tip of 100 by 20, a
    // mouse at (500, 300) gives (450, 330). At y 1060 on a screen 1080 high, the bottom would be
    // 1110, so the tip goes above the mouse at 1060 - 32 + 2 - 20 = 1010.
    KV_Rectangle<int32_t> r(MousePosition.x - size.x / 2, MousePosition.y + cursor.y - gap, size.x, size.y);
    if (r.y + r.height > screen.y + screen.height)
        r.y = MousePosition.y - cursor.y + gap - size.y;
    // Moved just enough to lie on the screen.
    r.x = std::max(screen.x, std::min(r.x, screen.x + screen.width - r.width));
    // The maximum is applied last, so a tip larger than the screen keeps its top and left edges
    // visible.
    r.y = std::max(screen.y, std::min(r.y, screen.y + screen.height - r.height));
    return r;
}

void TooltipMachine::DisplayTooltip() {
    KV_AssertText(TooltipWindow == nullptr, "TooltipWindow == nullptr", SourceFile);
    if (TooltipWindow)
        return;
    KVF_Glyph *documentGlyph =
        TooltipDocument && !DocumentGlyphFactory.IsEmpty() ? DocumentGlyphFactory(*TooltipDocument) : nullptr;
    // A missing factory, or one that returns null, falls back to the message text.
    KVF_Glyph *client = documentGlyph ? documentGlyph : new TooltipDisplayGlyph(MessageText, MessageFont);
    auto *window = new KVF_TransientWindow(new KVF_TopLevelGlyph(client));
    // Constructed empty and sized afterwards, so a document glyph is measured when it already sits
    // in a window.
    window->Construct(KV_Rectangle<int32_t>(0, 0, 0, 0));
    window->Move(TipRectangle(documentGlyph), true);
    window->MakeTopTopmost();
    window->DisablePush();
    // A tip never takes the activation from the window it explains.
    window->Show(SW_SHOWNOACTIVATE);
    window->Update();
    TooltipWindow = window;
}

void TooltipMachine::EraseTooltip() {
    KV_AssertText(TooltipWindow != nullptr, "TooltipWindow", SourceFile);
    KVF_Window *window = TooltipWindow;
    // Cleared before the window is destroyed, so code that runs during the destruction finds no
    // tip window.
    TooltipWindow = nullptr;
    if (window)
        window->Destroy();
}

} // namespace

// A marker compared for equality, far outside normal screen positions; TipRectangle reads it as a
// request to place the tip by the mouse.
const KV_Point<int32_t> KVF_TooltipsMessage::DefaultMessagePosition(-999999, -999999);

// The constructor calls this too, so a glyph that sets only the text gets the label font, the
// standard delay and a place by the mouse.
void KVF_TooltipsMessage::Reset() {
    KVF_GenericMessage::Reset();
    MessageText = KV_String();
    TooltipDocument = KV_CountedPtr<KVFO_Document>();
    TooltipDocumentContentHash = KV_UID();
    MessagePosition = DefaultMessagePosition;
    MessageFont = KVF_GetFontMetric(KVF_FontMetric_Label);
    DelayTime = KVF_GetTimeMetric(KVF_TimeMetric_TooltipDelay);
}

void KVF_Tooltips_HandleMouseMove(int32_t x, int32_t y, KVF_Glyph *glyph) {
    Machine().HandleMouseMove(x, y, glyph);
}
void KVF_Tooltips_IncrementTooltipsDisabledCount() {
    Machine().IncrementDisabled();
}
void KVF_Tooltips_DecrementTooltipsDisabledCount() {
    Machine().DecrementDisabled();
}
KVF_TooltipStateType KVF_Tooltips_GetState() {
    return Machine().GetState();
}
KVF_Window *KVF_Tooltips_GetTooltipWindow() {
    return Machine().GetWindow();
}

void KVF_Tooltips_SetDocumentGlyphFactory(const KVF_TooltipsDocumentGlyphFactoryType &factory) {
    Machine().DocumentGlyphFactory = factory;
}

void KVF_SetTooltipsMessageTextFilter(const KVF_TooltipsMessageTextFilterType &filter) {
    KV_AssertText(Machine().TextFilter.IsEmpty(), "not TooltipsMessageTextFilterCallback", SourceFile);
    KV_AssertText(!filter.IsEmpty(), "aTooltipsMessageTextFilterCallback", SourceFile);
    // Tested again after the assertions, so the first filter stays even where a failed assertion
    // lets the program go on.
    if (Machine().TextFilter.IsEmpty())
        Machine().TextFilter = filter;
}

// The state machine does not filter by itself: a text that was not passed through here is shown as
// the glyph gave it.
KV_String KVF_TooltipsMessageTextFilter(const KV_String &text) {
    return Machine().TextFilter.IsEmpty() ? text : Machine().TextFilter(text);
}
