/*
 * Turns mouse and key input into button states and notifications, and draws the frame around a
 * standard button's content. A press captures the mouse, shows the pressed look and sends the down
 * notification; a release over the button runs ProcessUpOverButtonEvent, which takes the state
 * from GetNextState and sends the up notification. Keys follow the same path without capture or
 * autorepeat. A notification handler may destroy the button, so a dispatch is either the last step
 * of its method or is followed by a check of the life token or the autorepeat serial.
 */
#include "KVF_ButtonGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_Canvas.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ButtonGlyph";

constexpr char SpaceKey = 32;
constexpr char EnterKey = 13;

// The one autorepeat timer of the process, and a serial number that changes whenever it is
// started or stopped, so that a tick can tell whether its notifications stopped it.
KVF_ButtonAutorepeatTimer *AutorepeatTimer = nullptr;
uint64_t AutorepeatSerial = 0;

// Sets a glyph's box for the length of a scope; the box comes back however the scope is left.
class ScopedBoundingBox {
public:
    // Box is a reference to the glyph's real box and Saved is a copy, so later assignments to the
    // box inside the scope are undone as well.
    ScopedBoundingBox(KVF_Rectangle &box, const KVF_Rectangle &temporary) : Box(box), Saved(box) {
        Box = temporary;
    }
    ~ScopedBoundingBox() { Box = Saved; }
    ScopedBoundingBox(const ScopedBoundingBox &) = delete;
    ScopedBoundingBox &operator=(const ScopedBoundingBox &) = delete;

private:
    KVF_Rectangle &Box;
    KVF_Rectangle Saved;
};

// Takes the margin off both sides: a width of 100 with by.x of 3 starts 3 further right and
// becomes 94.
KVF_Rectangle Inset(const KVF_Rectangle &r, KVF_Point by) {
    return KVF_Rectangle(r.x + by.x, r.y + by.y, r.width - 2 * by.x, r.height - 2 * by.y);
}
} // namespace

// --- autorepeat timer ---------------------------------------------------------------------------

KVF_ButtonAutorepeatTimer::KVF_ButtonAutorepeatTimer(KVF_ButtonGlyph *button)
    : KV_Timer(KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatDelay),
               KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatInterval), KV_TimerCallback()),
      Button(button) {}

// The tick can end in StopAutorepeat, which deletes this timer, so no member may be used after the
// call.
void KVF_ButtonAutorepeatTimer::Tick() {
    Button->AutorepeatTick();
}

// --- button -------------------------------------------------------------------------------------

KVF_ButtonGlyph::KVF_ButtonGlyph(ToggleModeType toggleMode, StateType initialState,
                                 MouseAutorepeatModeType autorepeatMode)
    : State(initialState), ToggleMode(toggleMode), MouseAutorepeatMode(autorepeatMode),
      LifeToken(std::make_shared<int>(0)) {
    KV_AssertText(initialState == State_Up || toggleMode != ToggleMode_OneState,
                  "(aInitialState == State_Up) or (ToggleMode != ToggleMode_OneState)", SourceFile);
    KV_AssertText(initialState != State_Unknown || toggleMode == ToggleMode_ThreeState,
                  "(aInitialState != State_Unknown) or (ToggleMode == ToggleMode_ThreeState)", SourceFile);
}

KVF_ButtonGlyph::~KVF_ButtonGlyph() {
    // The timer may be serving another button, whose repeats must go on.
    if (AutorepeatTimer && AutorepeatTimer->GetButton() == this)
        StopAutorepeat();
}

KVF_ButtonGlyph *KVF_ButtonGlyph::GetAutorepeatingButton() {
    return AutorepeatTimer ? AutorepeatTimer->GetButton() : nullptr;
}

// A three-state button runs up, down, unknown and up again; a two-state one alternates between up
// and down. A one-state button stays up, so its click shows only in the notification.
KVF_ButtonGlyph::StateType KVF_ButtonGlyph::GetNextState() {
    switch (State) {
    case State_Up:
        return ToggleMode == ToggleMode_OneState ? State_Up : State_Down;
    case State_Down:
        return ToggleMode == ToggleMode_ThreeState ? State_Unknown : State_Up;
    case State_Unknown:
    default:
        return State_Up;
    }
}

void KVF_ButtonGlyph::DispatchButtonUpNotification() {
    KVF_ButtonUpNotificationMessage m(this);
    Dispatch(m, &KVF_StandardMessageRouterInstance);
}

void KVF_ButtonGlyph::DispatchButtonDownNotification() {
    KVF_ButtonDownNotificationMessage m(this);
    Dispatch(m, &KVF_StandardMessageRouterInstance);
}

void KVF_ButtonGlyph::SetState(StateType state, bool dispatchNotification) {
    State = state;
    QueueVisualStateUpdate();
    // This stays last because the handler may destroy the button.
    if (dispatchNotification)
        DispatchButtonUpNotification();
}

void KVF_ButtonGlyph::SetPressed(bool pressed) {
    Pressed = pressed;
    QueueVisualStateUpdate();
}

void KVF_ButtonGlyph::ProcessUpOverButtonEvent() {
    SetState(GetNextState(), true);
}

void KVF_ButtonGlyph::StartAutorepeat() {
    // There is one timer for the process, so starting it for this button ends the repeats of
    // whichever button had it.
    delete AutorepeatTimer;
    AutorepeatTimer = nullptr;
    AutorepeatTimer = new KVF_ButtonAutorepeatTimer(this);
    ++AutorepeatSerial;
}

void KVF_ButtonGlyph::StopAutorepeat() {
    if (!AutorepeatTimer)
        return;
    KVF_ButtonAutorepeatTimer *timer = AutorepeatTimer;
    // The pointer is cleared and the serial advanced before the delete, so the timer is already
    // out of reach while it is being destroyed.
    AutorepeatTimer = nullptr;
    ++AutorepeatSerial;
    delete timer;
}

void KVF_ButtonGlyph::AutorepeatTick() {
    // The serial is a global and can be read even after the button is gone. Destroying the button
    // that repeats goes through StopAutorepeat, which changes the serial, so one comparison covers
    // both a stop and a destruction.
    const uint64_t serial = AutorepeatSerial;
    if (MouseAutorepeatMode == MouseAutorepeatMode_UpAndDown) {
        // The up notification is sent directly and the state does not advance. A press, two ticks
        // and a release over the button give down, up, down, up, down, up: three complete clicks,
        // of which only the last passes through GetNextState.
        DispatchButtonUpNotification();
        // The notification may have stopped the repeats or destroyed the button.
        if (serial != AutorepeatSerial)
            return;
    }
    // The mode is read again because the up handler may have set it to none.
    if (MouseAutorepeatMode != MouseAutorepeatMode_None)
        DispatchButtonDownNotification();
}

void KVF_ButtonGlyph::ProcessPress(KVF_MouseMessage &message, bool secondTry, bool applyFocusRule) {
    // A disabled button leaves the message unhandled, so it can still be offered elsewhere.
    if (!IsEnabled())
        return;
    message.SetHandled();
    // The capture marks a mouse press in progress: HandleMouseMove and HandleMouseLeftUp test it
    // before they treat an event as part of the press.
    CaptureMouse();
    if (applyFocusRule && PressTakesFocus)
        ApplyPressFocusRule(secondTry);
    SetPressed(true);
    const std::weak_ptr<int> life = LifeToken;
    DispatchButtonDownNotification();
    if (life.expired())
        return;
    // The handler may have cleared the pressed look, in which case no repeats start. Starting the
    // timer after the dispatch also keeps the time spent in the handler out of the first delay.
    if (Pressed && MouseAutorepeatMode != MouseAutorepeatMode_None)
        StartAutorepeat();
}

void KVF_ButtonGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    ProcessPress(message, secondTry, true);
}

void KVF_ButtonGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    // The platform sends a double click in place of the second down message, so it has to count as
    // a full press or every second click of a fast series would be lost.
    ProcessPress(message, secondTry, false);
}

void KVF_ButtonGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool) {
    if (!HaveCapturedMouse())
        return;
    message.SetHandled();
    // Coming back over the button restores the pressed look, but the repeats stopped on leaving do
    // not resume until the next press.
    if (ContainsPoint(message.Location)) {
        SetPressed(true);
        return;
    }
    StopAutorepeat();
    SetPressed(false);
    // With the capture given up, the later release no longer counts as a click, even if the mouse
    // has returned to the button.
    if (CancelPressOnMouseLeavingButton)
        ReleaseMouse();
}

void KVF_ButtonGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool) {
    // This comes before the capture test so that the repeats end even when the capture was lost in
    // the meantime.
    if (AutorepeatTimer && AutorepeatTimer->GetButton() == this)
        StopAutorepeat();
    if (!HaveCapturedMouse()) {
        // A release that belongs to no press here is consumed by an enabled button but causes no
        // click.
        if (IsEnabled())
            message.SetHandled();
        return;
    }
    // Capture and pressed look are dropped before the click, so its handler finds the button at
    // rest and may destroy it.
    ReleaseMouse();
    SetPressed(false);
    message.SetHandled();
    // A release outside ends the press without an up notification and leaves the state as it was.
    if (ContainsPoint(message.Location))
        ProcessUpOverButtonEvent();
}

bool KVF_ButtonGlyph::IsButtonKey(char key) {
    return key == SpaceKey || key == EnterKey;
}

void KVF_ButtonGlyph::HandleKey(KVF_DownKeyMessage &message, bool) {
    if (!IsEnabled() || !IsButtonKey(message.Key))
        return;
    message.SetHandled();
    SetPressed(true);
    // A down message repeated by a held key comes through here each time and sends another down
    // notification.
    DispatchButtonDownNotification();
}

void KVF_ButtonGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool) {
    if (!IsEnabled() || !IsButtonKey(message.Key))
        return;
    message.SetHandled();
    // The key may have gone down while something else had the focus; its release is consumed but
    // is not a click.
    if (!Pressed)
        return;
    SetPressed(false);
    ProcessUpOverButtonEvent();
}

void KVF_ButtonGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    // On the first try the query goes to the base class like other messages; the button gives its
    // answer only on the second.
    if (secondTry) {
        if (auto *query =
                dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage *>(&message)) {
            query->Answer = KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetCellAct;
            message.SetHandled();
            return;
        }
    }
    KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
}

KVF_ButtonDownNotificationMessage::~KVF_ButtonDownNotificationMessage() = default;
KVF_ButtonUpNotificationMessage::~KVF_ButtonUpNotificationMessage() = default;

// --- standard button ----------------------------------------------------------------------------

KVF_StandardButtonGlyph::KVF_StandardButtonGlyph(ToggleModeType toggleMode, StateType initialState)
    : KVF_ButtonGlyph(toggleMode, initialState, MouseAutorepeatMode_None) {}

KVF_StandardButtonGlyph::~KVF_StandardButtonGlyph() = default;

void KVF_StandardButtonGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    StandardButtonUpdateDesiredSize();
    // The raised border is measured whatever the state, so pressing the button does not change its
    // size. With a margin of 4 and a border 2 thick, content 50 wide asks for 50 + 2 * 6 = 62.
    const KVF_Point frame = StandardButtonGetBorder() + KVF_Canvas::GetBorderThickness(GetBorder_Raised());
    const KVF_Point grow(2 * frame.x, 2 * frame.y);
    DesiredSize.Natural = DesiredSize.Natural + grow;
    DesiredSize.Minimum = DesiredSize.Minimum + grow;
    DesiredSize.Maximum = DesiredSize.Maximum + grow;
}

void KVF_StandardButtonGlyph::DrawSelf(KVF_Canvas &canvas) {
    const bool down = GetState() == State_Down || IsPressed();
    canvas.DrawBorder(GetBorderRect(), down ? GetBorder_Pressed() : GetBorder_Raised(),
                      GetShowFocusWithBorder() ? KVF_Canvas::BorderOption_Focus : 0);

    const KVF_Rectangle area = Inset(BoundingBox, KVF_Canvas::GetBorderThickness(GetBorder_Raised()));
    // The full box is kept for the clipping below, since BoundingBox is narrowed from the next
    // line on.
    const KVF_Rectangle glyphBox = BoundingBox;
    ScopedBoundingBox inner(BoundingBox, area);
    canvas.SetOrigin(area.GetP1());
    const KVF_Rectangle local(0, 0, area.width, area.height);
    canvas.Fill(local, KVF_GetColorMetric(KVF_ColorMetric_ButtonFace));

    KVF_Point shift(0, 0);
    if (GetShiftImageOnButtonDown() && down)
        shift = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    // Moving the origin by the shift carries the focus indicator along with the content, while the
    // face filled above stays in place.
    canvas.SetOrigin(area.GetP1() + shift);
    canvas.SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_ButtonFace));
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ButtonText));
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Button));

    if (canvas.IsOnFocusPath() && !HideFocusIndicator) {
        const KVF_Coordinate inset = StandardButtonGetFocusRectInset();
        canvas.DrawFocusIndicator(Inset(local, KVF_Point(inset, inset)));
    }

    const KVF_Point margin = StandardButtonGetBorder();
    KVF_Rectangle content = Inset(area, margin);
    // Only the position moves, not the size: an area at x 10 with a margin of 3 and a shift of 1
    // puts the content at 14.
    content.x += shift.x;
    content.y += shift.y;
    // The subclass draws with the content area as its bounding box; the scoped object puts the
    // real box back on return.
    BoundingBox = content;
    canvas.SetOrigin(content.GetP1());
    canvas.PushClippingRegion();
    // The clip comes from the unshifted interior in client coordinates, so content moved by the
    // shift cannot paint over the border.
    canvas.IntersectClippingRegion(Inset(glyphBox, KVF_Canvas::GetBorderThickness(GetBorder_Raised())),
                                   KVF_Canvas::CoordSystem_Client);
    canvas.UseClippingRegion();
    StandardButtonDrawSelf(canvas);
}

void KVF_StandardButtonGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    // With no text set, the tooltip message is passed on to the base class.
    if (secondTry && !TooltipMessageText.IsEmpty()) {
        if (auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message)) {
            tip->SetMessageText(KVF_TooltipsMessageTextFilter(TooltipMessageText));
            message.SetHandled();
            return;
        }
    }
    KVF_ButtonGlyph::HandleGenericMessage(message, secondTry);
}

bool KVF_StandardButtonGlyph::AnswerMnemonicQuery(KVF_GenericMessage &message, const KV_String &markedText) {
    auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
    if (!query || !query->ContainsMnemonic(markedText))
        return false;
    message.SetHandled();
    // A disabled button still claims its mnemonic, but nothing is queued. The click is queued, not
    // run here, so that its handler, which may destroy the button, does not run inside the routing
    // of this query. It goes straight to the up event, without a pressed look or a down
    // notification.
    if (query->Perform && IsEnabled())
        KVF_ActionQueue::QueueOnetimeAction(
            KVF_ActionQueueCallback(static_cast<KVF_ButtonGlyph *>(this),
                                    &KVF_ButtonGlyph::ProcessUpOverButtonEvent),
            this, KVF_ActionQueue::AddLocation_Front);
    return true;
}
