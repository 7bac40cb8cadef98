/*
 * Shows a permanent glyph beside an arrow button and opens a separate popup window with a chooser
 * under or over it. CreateDropdown saves the value, builds and places the window and installs a
 * raw message hook; CancelDropdown is the common way to close it, keeping or restoring the value,
 * and DestroyDropdown undoes the window and the hook. The control keeps the keyboard focus while
 * the popup is open and forwards keys to it. Notifications from the popup's tree come back through
 * KVF_DropdownListTopLevelGlyph, which asks the control for a response and queues any closing.
 */
#include "KVF_DropdownControlGlyph.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_GridGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"

#include <w32_showwindow.h>
#include <w32_user_api.h>
#include <w32_user_input.h>

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_DropdownControlGlyph";

const char *const ArrowBitmapName = "KVF_DropDownArrowBitmap";

// The window's key codes this control reacts to.
constexpr char Key_Enter = 13;
constexpr char Key_Down = 16;
constexpr char Key_Escape = 27;

// The presses that close an open dropdown when they land outside it.
constexpr UINT ClosingPresses[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                   WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,   WM_MBUTTONDBLCLK,
                                   WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};

bool IsClosingPress(UINT message) {
    return std::find(std::begin(ClosingPresses), std::end(ClosingPresses), message) !=
           std::end(ClosingPresses);
}

// The glyph on the focus-child chain from g that edits text itself and so shows its own caret.
bool ChainHasEditableTextEdit(KVF_Glyph *g) {
    // The walk starts with g itself, so a null g gives false. A disabled or read-only edit does
    // not end the walk; the search goes on to its focus child.
    for (; g; g = g->GetFocusChild())
        if (auto *edit = dynamic_cast<KVF_TextEditGlyph *>(g))
            if (edit->IsEnabled() && !edit->GetReadOnlyMode())
                return true;
    return false;
}

// Screen coordinates are negative on a monitor left of or above the primary one, so the word must
// keep its sign: 0xFFF6 is -10, not 65526.
int16_t SignedLowWord(LPARAM value) {
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}
// Used for the y coordinate and for the wheel's turn, both of which can be negative: a high word
// of 0xFF88 is -120.
int16_t SignedHighWord(uintptr_t value) {
    return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

} // namespace

// ---- Companions ----

KVF_DropdownWindow::~KVF_DropdownWindow() = default;

// Strips the frame to a plain raised border without title bar or drag handles. CreateDropdown may
// switch size dragging back on afterwards.
KVF_DropdownWindowBorderOptionsSet::KVF_DropdownWindowBorderOptionsSet() {
    SetShowTitleBar(false);
    SetBorderType(KVF_Canvas::Border_Raised);
    SetOuterMarginThickness(KVF_Point(0, 0));
    SetInnerMarginThickness(KVF_Point(0, 0));
    SetShowCloseTitleBarButton(false);
    SetShowHelpTitleBarButton(false);
    SetAllowWindowPositionDrag(false);
    SetAllowWindowSizeDrag(false);
    SetClientMarginThickness(KVF_Point(0, 0));
    SetShowSizeDragHandle(false);
}

KVF_DropdownWindowBorderOptionsSet::~KVF_DropdownWindowBorderOptionsSet() = default;

KVF_DropdownListTopLevelGlyph::~KVF_DropdownListTopLevelGlyph() = default;

void KVF_DropdownListTopLevelGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // DestroyDropdown detaches the control before the window is gone, so late notifications from
    // the dying tree end here.
    if (!Control)
        return;
    using D = KVF_DropdownControlGlyph;
    const D::DropdownNotificationResponseType r =
        Control->GetDropdownNotificationResponse(message, secondTry);
    // Left unhandled, so an ignored notification is not claimed by this glyph.
    if (r == D::DropdownNotificationResponse_Ignore)
        return;
    // The value is taken over while the dropdown's glyphs still exist, before any closing is
    // queued.
    if (r == D::DropdownNotificationResponse_UpdateValue ||
        r == D::DropdownNotificationResponse_UpdateValueAndClose)
        Control->UpdateValueFromDropdown();
    // The notification comes from a glyph inside the dropdown, so closing now would tear the tree
    // down beneath its own caller. The action is queued under Control as owner, which lets
    // DestroyDropdown remove it if the dropdown closes some other way first.
    if (r == D::DropdownNotificationResponse_UpdateValueAndClose ||
        r == D::DropdownNotificationResponse_CloseAndRestore)
        KVF_ActionQueue::QueueOnetimeAction(
            KVF_QueuedAction(new KVF_DropdownQueuedActionReference(Control, r)), Control,
            KVF_ActionQueue::AddLocation_Back);
    message.SetHandled();
}

void KVF_DropdownListTopLevelGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // A request to close the popup's window becomes an ordinary cancel, so the hook is removed and
    // a changed value is announced. Once the control is detached, the command goes to the base
    // class.
    if (secondTry && Control && dynamic_cast<KVF_CloseWindowCommandMessage *>(&message)) {
        message.SetHandled();
        Control->CancelDropdown(KVF_DropdownControlGlyph::CancelDropdownMethod_KeepValue);
        return;
    }
    KVF_TopLevelGlyph::HandleCommand(message, secondTry);
}

KVF_DropdownQueuedActionReference::~KVF_DropdownQueuedActionReference() = default;

void KVF_DropdownQueuedActionReference::Perform() {
    switch (Response) {
    case KVF_DropdownControlGlyph::DropdownNotificationResponse_UpdateValueAndClose:
        Control->CancelDropdown(KVF_DropdownControlGlyph::CancelDropdownMethod_KeepValue);
        break;
    case KVF_DropdownControlGlyph::DropdownNotificationResponse_CloseAndRestore:
        Control->CancelDropdown(KVF_DropdownControlGlyph::CancelDropdownMethod_RestoreValue);
        break;
    default:
        // HandleNotification queues only the two closing responses, so no other value is expected
        // here.
        KV_AssertText(false, "false", SourceFile);
        break;
    }
}

KVF_DropdownControlChangeNotificationMessage::~KVF_DropdownControlChangeNotificationMessage() = default;

// ---- Construction ----

KVF_DropdownControlGlyph::KVF_DropdownControlGlyph(KVF_StandardBitmapButtonGlyph *button) {
    // The caller may supply its own button; null gives the standard arrow.
    if (!button)
        button = new KVF_StandardBitmapButtonGlyph(ArrowBitmapName);
    button->SetStretchBitmap(false);
    button->SetCancelPressOnMouseLeavingButton(true);
    // The subclass is expected to put the permanent glyph in front of the button, since
    // GetButtonGlyph takes the second child as the button.
    AddChild(button, Position_Beginning);
}

KVF_DropdownControlGlyph::~KVF_DropdownControlGlyph() {
    // Goes straight to DestroyDropdown: the value is neither restored nor announced, as virtual
    // calls from a base destructor no longer reach the subclass.
    if (DropdownActive())
        DestroyDropdown();
}

KVF_Glyph *KVF_DropdownControlGlyph::GetButtonGlyph() const {
    // Null while there is just one child, which is why callers test the result.
    KVF_Glyph *first = GetFirstChild();
    return first ? GetNextChild(first) : nullptr;
}

KV_Point<long> KVF_DropdownControlGlyph::Cust_GetInternalMarginThickness() const {
    const KVF_Point one = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    return KV_Point<long>(one.x, one.y);
}

KVF_Point KVF_DropdownControlGlyph::MarginThickness() const {
    const KV_Point<long> m = Cust_GetInternalMarginThickness();
    return KVF_Point(int32_t(m.x), int32_t(m.y));
}

// ---- Size, layout, drawing ----

void KVF_DropdownControlGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    KVF_Glyph *permanent = GetPermanentGlyph();
    KVF_Glyph *button = GetButtonGlyph();
    if (!permanent || !button)
        return;
    const GlyphSizeRequest &P = permanent->GetDesiredSize();
    const GlyphSizeRequest &B = button->GetDesiredSize();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(GetBorder());
    const KVF_Point m = MarginThickness();
    // Border and margin count on both sides: a permanent width of 80, a button of 16, a margin of
    // 1 and a border of 2 give 80 + 16 + 2 * 3 = 102.
    const int32_t dx = 2 * (m.x + t.x), dy = 2 * (m.y + t.y);
    DesiredSize.SetHorizontal(P.Natural.x + B.Natural.x + dx, P.Minimum.x + B.Minimum.x + dx,
                              P.Maximum.x + B.Maximum.x + dx);
    // The height follows the permanent glyph alone; AcceptLayout fits the button to whatever
    // height results.
    DesiredSize.SetVertical(P.Natural.y + dy, P.Minimum.y + dy, P.Maximum.y + dy);
}

// The area inside the border that is left of the button, margin included. Layout, the painted ring
// and the focus indicator all start from it, so they stay aligned.
KVF_Rectangle KVF_DropdownControlGlyph::PermanentColumn() const {
    KVF_Rectangle inner = GetBorderRect();
    inner.Inset(KVF_Canvas::GetBorderThickness(GetBorder()));
    KVF_Glyph *button = GetButtonGlyph();
    // The button gets its natural width first, but never more than there is: in a control 100 wide
    // with a border of 2, a button of 16 leaves 96 - 16 = 80, while an inside of 10 leaves the
    // column 0.
    const int32_t w = button ? std::min(inner.width, button->GetDesiredSize().Natural.x) : 0;
    inner.width -= w;
    return inner;
}

void KVF_DropdownControlGlyph::AcceptLayout() {
    KVF_Glyph *permanent = GetPermanentGlyph();
    KVF_Glyph *button = GetButtonGlyph();
    if (!permanent || !button)
        return;
    const KVF_Rectangle column = PermanentColumn();
    // The button takes the rest up to the right border: 100 - 2 - 80 - 2 = 16. The max keeps a
    // very narrow control from giving it a negative width.
    LayoutChild(button, KVF_Rectangle(column.x + column.width, column.y,
                                      std::max(0, GetBorderRect().width - column.x - column.width -
                                                      KVF_Canvas::GetBorderThickness(GetBorder()).x),
                                      column.height));
    KVF_Rectangle p = column;
    p.Inset(MarginThickness());
    LayoutChild(permanent, p);
}

void KVF_DropdownControlGlyph::DrawSelf(KVF_Canvas &canvas) {
    // Paints the border and the margin ring only; the area within the ring is left to the
    // permanent glyph.
    DrawBorder(canvas, GetBorderRect());
    const KVF_Rectangle ring = PermanentColumn();
    const KVF_Point m = MarginThickness();
    const KVR_Color colour = KVF_GetColorMetric(IsEnabled() ? KVF_ColorMetric_ControlBackground
                                                            : KVF_ColorMetric_DialogBackground);
    // The four sides of the ring, top and bottom at full width.
    canvas.Fill(KVF_Rectangle(ring.x, ring.y, ring.width, std::min(m.y, ring.height)), colour);
    canvas.Fill(KVF_Rectangle(ring.x, ring.y + ring.height - m.y, ring.width, std::min(m.y, ring.height)),
                colour);
    canvas.Fill(KVF_Rectangle(ring.x, ring.y, std::min(m.x, ring.width), ring.height), colour);
    canvas.Fill(KVF_Rectangle(ring.x + ring.width - m.x, ring.y, std::min(m.x, ring.width), ring.height),
                colour);
}

void KVF_DropdownControlGlyph::DrawChildren(KVF_Canvas &canvas) {
    // The children are drawn first so that the focus indicator lies on top of them.
    KVF_ControlGlyph::DrawChildren(canvas);
    if (!canvas.IsOnFocusPath())
        return;
    // The subclass hook can ask for the indicator even where the system metric turns it off.
    if (!KVF_GetBoolMetric(KVF_BoolMetric_DrawFocusIndicators) &&
        !Cust_ShowFocusIndicatorWithBorderAroundPermanentGlyph())
        return;
    // An edit that accepts typing shows the focus with its caret, so a second sign is left out.
    if (ChainHasEditableTextEdit(GetPermanentGlyph()))
        return;
    KVF_Rectangle r = PermanentColumn();
    r.Inset(MarginThickness());
    // The rectangle is in the control's own coordinates, so the origin is set to its corner before
    // drawing.
    canvas.SetOrigin(BoundingBox.GetP1());
    canvas.DrawFocusIndicator(r);
}

// ---- Opening and placing ----

void KVF_DropdownControlGlyph::CreateDropdown() {
    // Must come before the tree is built and used: CancelDropdown restores this value, or compares
    // with it to decide on a notification.
    SaveValue();
    KVF_Glyph *tree = CreateDropdownGlyphTree();
    DropdownBorderOptions = new KVF_DropdownWindowBorderOptionsSet;
    DropdownBorderOptions->SetAllowWindowSizeDrag(Cust_AllowDropdownResizing());
    auto *border = new KVF_WindowBorderGlyph(tree, DropdownBorderOptions);
    DropdownWindow = new KVF_DropdownWindow(new KVF_DropdownListTopLevelGlyph(border, this));
    // Starts with an empty rectangle, because the placement below has to ask the existing window
    // how much its frame adds.
    DropdownWindow->Construct(KV_Rectangle<int32_t>(0, 0, 0, 0));

    const KVF_Point origin = ClientToScreen(BoundingBox.GetP1());
    const KV_Rectangle<long> R(origin.x, origin.y, BoundingBox.width, BoundingBox.height);
    // The placement reads the natural, minimum and maximum size, so they must be up to date first.
    border->UpdateDesiredSize();
    const KV_Rectangle<long> place =
        CalculateDropdownWindowPlacement(DropdownWindow, R, border->GetDesiredSize());
    DropdownWindow->Move(KV_Rectangle<int32_t>(int32_t(place.x), int32_t(place.y), int32_t(place.width),
                                               int32_t(place.height)),
                         true);
    DropdownWindow->MakeTopTopmost();
    // SW_SHOWNA shows the window without activating it, which keeps the activation where it was.
    DropdownWindow->Show(SW_SHOWNA);
    DropdownWindow->Update();
    // The control's window keeps the keyboard focus: taking it away would be a focus loss, which
    // closes the dropdown, and the keys reach the dropdown through this control. The dropdown's
    // tree draws as focused all the same.
    tree->PutOnFocusPath();
    InstallDropdownMonitorHooks();
    // With no focus child, keys reach this control instead of the permanent glyph, and HandleKey
    // passes them on. CancelDropdown puts the permanent glyph back on the focus path.
    SetFocusChild(nullptr);
    QueueVisualStateUpdate();
}

KV_Rectangle<long>
KVF_DropdownControlGlyph::CalculateDropdownWindowPlacement(KVF_Window *window, const KV_Rectangle<long> &R,
                                                           const KVF_Glyph::GlyphSizeRequest &Q) const {
    // The centre of the control picks the monitor, so a control that straddles two opens its
    // dropdown on one of them.
    const KVF_Point centre = ClientToScreen(
        KVF_Point(BoundingBox.x + BoundingBox.width / 2, BoundingBox.y + BoundingBox.height / 2));
    const KV_Rectangle<int32_t> M = KVF_GetLocationMonitorScreenArea(KV_Point<int32_t>(centre.x, centre.y));
    const KV_Point<int32_t> half(M.width / 2, M.height / 2);
    // A trial size yields the frame: if a client area of 960 by 540 needs a window of 964 by 544,
    // the frame adds 4 each way.
    const KV_Point<int32_t> required = window->GetRequiredWindowSize(half);
    const long frameWidth = required.x - half.x, frameHeight = required.y - half.y;
    const long spaceAbove = R.y - M.y;
    const long spaceBelow = (long(M.y) + M.height) - (R.y + R.height);
    // Wants to be as wide as the control, or wider if the content asks for it. The later clamps
    // win over the earlier ones: the minimum beats the maximum, and the monitor's width beats
    // both.
    long clientWidth = std::max<long>(R.width - frameWidth, Q.Natural.x);
    clientWidth = std::min<long>(clientWidth, Q.Maximum.x);
    clientWidth = std::max<long>(clientWidth, Q.Minimum.x);
    clientWidth = std::min<long>(clientWidth, M.width - frameWidth);
    // Natural height, cut to the roomier side. On a monitor 1080 high, a control at y 900 with
    // height 20 has 900 above and 160 below, so content of 300 keeps its full height.
    const long clientHeight = std::min<long>(std::max(spaceAbove, spaceBelow) - frameHeight, Q.Natural.y);
    const KV_Point<int32_t> size =
        window->GetRequiredWindowSize(KV_Point<int32_t>(int32_t(clientWidth), int32_t(clientHeight)));
    // Lines up with the control's left edge but is pushed back from the right edge: at x 1800 with
    // a width of 200 on a monitor 1920 wide, x becomes 1720.
    const long x = std::min<long>(std::max<long>(R.x, M.x), long(M.x) + M.width - size.x);
    // Below is preferred whenever the window fits there. In the example above, 304 does not fit
    // into 160, so the window goes above, at 900 - 304 = 596.
    const long y = spaceBelow >= size.y ? R.y + R.height : R.y - size.y;
    return KV_Rectangle<long>(x, y, size.x, size.y);
}

// ---- Closing ----

void KVF_DropdownControlGlyph::CancelDropdown(CancelDropdownMethodType method) {
    KV_AssertText(DropdownActive(), "DropdownActive()", SourceFile);
    if (!DropdownActive())
        return;
    // Restoring sends no notification from here, as the value is back to what it was at opening.
    if (method == CancelDropdownMethod_RestoreValue)
        RestoreValue();
    DestroyDropdown();
    // Undoes the SetFocusChild(nullptr) from CreateDropdown, so typing reaches the permanent glyph
    // again.
    if (IsFocusable() && GetPermanentGlyph())
        GetPermanentGlyph()->PutOnFocusPath();
    QueueVisualStateUpdate();
    // Last: a handler of the notification may destroy this control.
    if (method == CancelDropdownMethod_KeepValue && !CurrentValueEqualToSavedValue())
        DispatchControlChangeNotification();
}

void KVF_DropdownControlGlyph::DestroyDropdown() {
    // Drops a close still waiting in the queue; performed later, it would find no dropdown and
    // trip the assertion in CancelDropdown.
    KVF_ActionQueue::RemoveAllActions(this);
    UninstallDropdownMonitorHooks();
    KVF_DropdownWindow *window = DropdownWindow;
    // The members are cleared before the window is torn down, so code entered again from Destroy
    // does not find the dying window through them.
    DropdownWindow = nullptr;
    DropdownBorderOptions = nullptr;
    if (!window)
        return;
    // The window may go only once its own message has unwound; until then its tree must not
    // reach this control.
    static_cast<KVF_DropdownListTopLevelGlyph *>(window->GetTopLevelGlyph())->DetachControl();
    window->Destroy();
}

void KVF_DropdownControlGlyph::DispatchControlChangeNotification() {
    KVF_DropdownControlChangeNotificationMessage notification(this);
    Dispatch(notification);
}

KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_DropdownControlGlyph::GetDropdownNotificationResponse(KVF_NotificationMessage &, bool) {
    // The default takes no notice of the dropdown; a subclass overrides this to say which
    // notifications change the value or close it.
    return DropdownNotificationResponse_Ignore;
}

KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_DropdownControlGlyph::ListSelectionResponse(KVF_NotificationMessage &message) {
    auto *selection = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&message);
    if (!selection)
        return DropdownNotificationResponse_Ignore;
    // A mouse pick is final and closes the dropdown. Other selection changes, such as moving with
    // the keys, update the value and leave it open for more.
    return selection->GetStimulus() == KVF_ListGlyph::NotificationStimulus_Mouse
               ? DropdownNotificationResponse_UpdateValueAndClose
               : DropdownNotificationResponse_UpdateValue;
}

// ---- The monitor hook ----

void KVF_DropdownControlGlyph::InstallDropdownMonitorHooks() {
    // The second argument is the owner under which the hook is later removed. The functor holds
    // this pointer, so the hook must be gone before the control is; the destructor sees to that
    // through DestroyDropdown.
    KVF_InstallRawHook(KVF_RawHookFunctor(this, &KVF_DropdownControlGlyph::DropdownMonitorRawCallback), this);
}

void KVF_DropdownControlGlyph::UninstallDropdownMonitorHooks() {
    KVF_UninstallRawHooks(this);
}

void KVF_DropdownControlGlyph::DropdownMonitorRawCallback(tagMSG &msg, bool &processed) {
    if (!DropdownActive())
        return;
    HWND dropdown = DropdownWindow->GetWindowHandle();
    if (IsClosingPress(msg.message)) {
        // Presses on the dropdown's own window pass, including those on its frame, so dragging its
        // size does not close it.
        if (msg.hwnd == dropdown)
            return;
        // Set before the cancel, whose notification may destroy this control. Claiming the press
        // also means that one on the arrow button closes the dropdown instead of opening it anew.
        processed = true;
        CancelDropdown(CancelDropdownMethod_KeepValue);
        return;
    }
    // Windows sends this for Alt, alone or with another key, and for F10; either closes the
    // dropdown and keeps the value.
    if (msg.message == WM_SYSKEYDOWN) {
        processed = processed || msg.hwnd == GetParentWindowHandle();
        CancelDropdown(CancelDropdownMethod_KeepValue);
        return;
    }
    if (msg.message == WM_MOUSEWHEEL) {
        processed = true;
        // The wheel scrolls the open list wherever the pointer is: a position outside the
        // dropdown would reach none of its glyphs, so it is taken to the dropdown's centre.
        const KV_Rectangle<int32_t> area = DropdownWindow->GetWindowRectangle();
        KV_Point<int32_t> at(SignedLowWord(msg.lParam), SignedHighWord(uintptr_t(msg.lParam)));
        if (!area.Contains(at))
            at = KV_Point<int32_t>(area.x + area.width / 2, area.y + area.height / 2);
        DropdownWindow->OnMouseWheel(at.x, at.y, SignedHighWord(uintptr_t(msg.wParam)));
        return;
    }
    // The library's own wheel message is claimed without scrolling anything.
    if (msg.message == KVF_MouseWheel_GetWheelMessageID())
        processed = true;
}

// ---- Input ----

void KVF_DropdownControlGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    const bool plain = !message.Control && !message.Alt;
    if (DropdownActive()) {
        if (!secondTry) {
            // The control holds the focus in place of the dropdown, so the first pass hands the
            // key to the dropdown's tree.
            DropdownWindow->GetTopLevelGlyph()->Forward(message);
            return;
        }
        if (plain && (message.Key == Key_Escape || message.Key == Key_Enter)) {
            message.SetHandled();
            // Escape goes back to the value saved at opening, Enter keeps the current one. Nothing
            // touches the control after this call, since its notification may destroy it.
            CancelDropdown(message.Key == Key_Escape ? CancelDropdownMethod_RestoreValue
                                                     : CancelDropdownMethod_KeepValue);
        }
        return;
    }
    // Alt with Down opens on the first pass, before the permanent glyph sees the key. Space waits
    // for the second pass, so a text edit there has its turn first.
    if (!secondTry && message.Key == Key_Down && message.Alt && !message.Control) {
        message.SetHandled();
        CreateDropdown();
    } else if (secondTry && message.Key == ' ' && !message.Control) {
        message.SetHandled();
        CreateDropdown();
    }
}

void KVF_DropdownControlGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_Glyph *permanent = GetPermanentGlyph();
    const bool onPermanent = permanent && permanent->GetBoundingBox().Contains(message.Location);
    // A press on the permanent glyph first goes on to it: an editable text takes the focus itself.
    if ((secondTry || !onPermanent) && IsFocusable() && IsEnabled())
        PutOnFocusPath();
    if (secondTry)
        return;
    KVF_Glyph *button = GetButtonGlyph();
    // A press on the button is left to the button, whose down notification opens the dropdown in
    // HandleNotification.
    if (button && button->GetBoundingBox().Contains(message.Location))
        return;
    if (!IsEnabled())
        return;
    if (Cust_DropDownOnPermanentGlyphClick()) {
        if (IsFocusable())
            PutOnFocusPath();
        message.SetHandled();
        // Marked handled first, so the same press does not go on to the permanent glyph beneath
        // the new window.
        CreateDropdown();
    } else if (Cust_CustomRespondToPermanentGlyphClick()) {
        if (IsFocusable())
            PutOnFocusPath();
        // The press is claimed for the subclass's own response, and no dropdown opens here.
        message.SetHandled();
    }
}

void KVF_DropdownControlGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleNotification(message, secondTry);
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        if (down->GetButton() == GetButtonGlyph()) {
            // Opens on the press, not on the release; the matching up is merely claimed below.
            message.SetHandled();
            CreateDropdown();
        }
    } else if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        if (up->GetButton() == GetButtonGlyph())
            message.SetHandled();
    }
}

void KVF_DropdownControlGlyph::HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleFocusChange(message, secondTry);
    // Queued before the cancel, because after its notification the control may no longer exist.
    QueueVisualStateUpdate();
    if (!secondTry && message.Change == KVF_FocusChangeMessage::Change_Lose && DropdownActive())
        CancelDropdown(CancelDropdownMethod_KeepValue);
}

void KVF_DropdownControlGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    if (!secondTry) {
        if (auto *query =
                dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage *>(&message)) {
            if (dynamic_cast<KVF_LeftDownMouseMessage *>(&query->GetMouseMessage()) &&
                Cust_ForwardGridMouseClicksToControl()) {
                // Inside a grid, tells the grid to let this cell act on a left press, so the
                // control can respond to it directly. The focus is taken at once, and the base
                // class does not see the query.
                query->Answer = KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetCellAct;
                PutOnFocusPath();
                message.SetHandled();
                return;
            }
        }
    }
    if (!message.IsHandled())
        KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
}

void KVF_DropdownControlGlyph::SetFocusable(bool focusable) {
    KVF_ControlGlyph::SetFocusable(focusable);
    // Until the subclass adds the permanent glyph, the first child is the button.
    if (!GetButtonGlyph())
        return;
    // The permanent glyph follows the control's setting, but only when it is itself a control;
    // other glyphs are left alone.
    if (auto *control = dynamic_cast<KVF_ControlGlyph *>(GetPermanentGlyph()))
        control->SetFocusable(focusable);
}
