// The list's input: keys, buttons, the wheel, commands, updates and tooltips go first to the
// element concerned (the one under the mouse, or the focus element) and then to the list's
// controller, which carries the key bindings and the click policy. Also the autoscroll timer that
// scrolls a list while a dragged object hovers near its edges.

#include "KVF_ListGlyph.h"

#include "KVF_AppWideDragOperation.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_StandardCommands.h"
#include "KVF_Tooltips.h"
#include "KVF_Window.h"
#include "KVR_Clipboard.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ListGlyphInput";

// Framework key codes; character keys arrive as their characters.
constexpr char Key_PageUp = 1;
constexpr char Key_PageDown = 2;
constexpr char Key_Home = 3;
constexpr char Key_End = 4;
constexpr char Key_Left = 11;
constexpr char Key_Right = 14;
constexpr char Key_Up = 15;
constexpr char Key_Down = 16;

// Navigation keys count only when Shift, Control and Alt are all up, so that a combination such as
// Ctrl+Home is left unhandled for others.
bool NoModifiers(const KVF_KeyMessage &m) {
    return m.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up);
}

bool NoMouseModifiers(const KVF_MouseMessage &m) {
    return m.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up);
}

// Characters that are typed with or without Shift and Control, but never with Alt.
bool AnyShiftOrControl(const KVF_KeyMessage &m) {
    return m.Modifiers(KVF_Shift_Any, KVF_Control_Any, KVF_Alt_Up);
}

using FocusMove = void (KVF_ListGlyphController::*)(bool) const;

// The focus move bound to a key without modifiers, or null.
FocusMove FocusMoveForKey(char key) {
    // Left and Right are left out on purpose of this table: their meaning depends on the node's
    // state and differs between the two controllers, so each HandleKey treats them itself.
    switch (key) {
    case Key_PageUp:
        return &KVF_ListGlyphController::FocusPageUp;
    case Key_PageDown:
        return &KVF_ListGlyphController::FocusPageDown;
    case Key_Home:
        return &KVF_ListGlyphController::FocusToTop;
    case Key_End:
        return &KVF_ListGlyphController::FocusToBottom;
    case Key_Up:
        return &KVF_ListGlyphController::FocusLineUp;
    case Key_Down:
        return &KVF_ListGlyphController::FocusLineDown;
    default:
        return nullptr;
    }
}

// A navigation key without modifiers moves the focus and selects the element it lands on, the
// indent level kept or not; true when the key was one of them, and then it is handled.
bool MoveFocusByKey(const KVF_ListGlyphController &controller, KVF_DownKeyMessage &message,
                    bool keepIndentLevel) {
    const FocusMove move = FocusMoveForKey(message.Key);
    if (!move)
        return false;
    (controller.*move)(keepIndentLevel);
    // The selection takes whatever element has the focus at this moment, so it must follow the
    // move and not precede it.
    controller.SelectFocusElement(KVF_ListGlyphController::Select_Exclusive);
    message.SetHandled();
    return true;
}

// The one autoscroll timer of the whole program, or null when nothing scrolls. This pointer owns
// it: RespondToDragOperationMessage creates the timer and Stop deletes it. There is no lock, so
// both belong on the same thread.
KVF_ListGlyphAutoscrollTimer *CurrentAutoscrollTimer = nullptr;

} // namespace

// ---- Controllers ----

bool KVF_ListGlyphController::FocusElementIsOpen() const {
    // Without a focus element this asserts and then answers false, so a Left key takes the path to
    // the parent and not the closing one.
    KVF_ListGlyphElement *focus = List->GetFocusElement();
    KV_AssertText(focus, "FocusElement", SourceFile);
    return focus && focus->IsOpen();
}

// Works from the strictest modifier rule to the loosest: navigation needs all modifiers up, the
// space bar tolerates Shift, and the character keys tolerate Shift and Control. A key that matches
// nothing leaves the message unhandled, so that it can still be used elsewhere.
void KVF_RegularListGlyphController::HandleKey(KVF_DownKeyMessage &message) const {
    const char key = message.Key;
    if (NoModifiers(message)) {
        if (MoveFocusByKey(*this, message, false))
            return;
        // Left climbs the tree in two stages: on an open node the first press closes it, and the
        // next press, finding it no longer open, moves to the parent and selects that.
        if (key == Key_Left) {
            if (FocusElementIsOpen()) {
                CloseFocusElement();
            } else {
                FocusToParent();
                SelectFocusElement(Select_Exclusive);
            }
            message.SetHandled();
            return;
        }
        if (key == Key_Right) {
            // Right is the counterpart of Left: a closed node is opened and scrolled so that its
            // children show, and on an element that isn't closed the focus goes down to the first
            // child.
            if (FocusElementIsClosed()) {
                OpenFocusElement();
                ScrollToShowFocusElementAndChildren();
            } else {
                FocusToFirstChild();
                SelectFocusElement(Select_Exclusive);
            }
            message.SetHandled();
            return;
        }
    }
    if (key == ' ' && message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up)) {
        ToggleOpenFocusElement();
        ScrollToShowFocusElementAndChildren();
        message.SetHandled();
        return;
    }
    if (!AnyShiftOrControl(message))
        return;
    // Both characters of a pair do the same, because on common keyboards '+' and '=' share one
    // key, as do '-' and '_'. The user thus need not care whether Shift is down.
    switch (key) {
    case '*':
        OpenAll();
        break;
    case '+':
    case '=':
        OpenFocusElement();
        ScrollToShowFocusElementAndChildren();
        break;
    case '-':
    case '_':
        CloseFocusElement();
        break;
    case '/':
        CloseAll();
        break;
    // Returning here skips the SetHandled below the switch; a break would swallow every other
    // character typed at the list.
    default:
        return;
    }
    message.SetHandled();
}

// A press with Shift, Control or Alt changes nothing and stays unhandled. The element passed in
// comes from the list's hit check and is not tested for null here.
void KVF_RegularListGlyphController::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                         KVF_ListGlyphElement *element) const {
    if (!NoMouseModifiers(message))
        return;
    SetFocus(element, false);
    SelectFocusElement(Select_Exclusive);
    message.SetHandled();
}

void KVF_RegularListGlyphController::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                                KVF_ListGlyphElement *element) const {
    // Only the open state changes here, not the focus or the selection. The scroll comes after the
    // toggle because the rows to be shown depend on the new state.
    if (!NoMouseModifiers(message))
        return;
    ToggleOpen(element);
    ScrollToShowElementAndChildren(element);
    message.SetHandled();
}

// Differs from the regular controller in two ways: the focus moves keep the indent level, and a
// plain Left goes straight to the parent even from an open node. Closing by key is still possible
// through '-', '_' or the space bar, which the base method handles.
void KVF_MaintainIndentLevelListGlyphController::HandleKey(KVF_DownKeyMessage &message) const {
    if (NoModifiers(message)) {
        if (MoveFocusByKey(*this, message, true))
            return;
        if (message.Key == Key_Left) {
            FocusToParent();
            SelectFocusElement(Select_Exclusive);
            message.SetHandled();
            return;
        }
    }
    KVF_RegularListGlyphController::HandleKey(message);
}

// ---- Hit checks ----

KVF_ListGlyphElement *KVF_ListGlyph::PerformElementHitCheck(KV_Point<long> point) const {
    // Turns a point in the list's own coordinates into the visible row there, or null above the
    // rows, on a scroll bar or below the last row. A row counts over its whole width; which part
    // of it was hit is left to PerformElementSectionHitCheck.
    const long t = GetBorderThickness();
    const long y = point.y - t;
    if (y < 0)
        return nullptr;
    if (HorizontalScrollBarVisible() &&
        y >= BoundingBox.height - 2 * t - GetHorizontalScrollBar()->GetBoundingBox().height)
        return nullptr;
    if (VerticalScrollBarVisible() &&
        point.x >= BoundingBox.width - 2 * t - GetVerticalScrollBar()->GetBoundingBox().width)
        return nullptr;
    // With rows 18 high, y = 40 gives row 2, and with TopIndex 5 the element of visible index 7.
    // The lower bound of 1 prevents a division by zero while the element height is 0.
    const long row = y / std::max<long>(1, ElementHeight);
    if (TopIndex + row >= NumVisibleElements)
        return nullptr;
    return FindElementByIndex(TopIndex + row, Subset_Visible);
}

KVF_ListGlyph::ElementSectionType
KVF_ListGlyph::PerformElementSectionHitCheck(KV_Point<long> point, KVF_ListGlyphElement *element) const {
    // The tests run from left to right in precedence: border and scroll bar first, in window
    // terms, then the parts of the row in scrolled terms. The element must be the one found for
    // the same point, as its indentation sets the limits.
    const long t = GetBorderThickness();
    const long x = point.x - t;
    if (x < 0)
        return ElementSection_LeftBorder;
    if (VerticalScrollBarVisible() &&
        x >= BoundingBox.width - 2 * t - GetVerticalScrollBar()->GetBoundingBox().width)
        return ElementSection_VerticalScrollBar;
    // Adding the slider position undoes the horizontal scrolling: x = 50 with the slider at 30 is
    // 80 in the unscrolled row, which lies in the element if its indentation is 70. The bar is
    // asked even when it is hidden, so the object must exist.
    const long xs = x + GetHorizontalScrollBar()->GetSliderPosition();
    const long indent = GetIndentationX(element);
    if (xs >= indent)
        return ElementSection_Element;
    // The node picture's zone is the strip just left of the element. With an indentation of 70, a
    // delta of 16 and a margin of 2 it runs from 52 to 69, and anything further left is
    // indentation. Without a bitmap set the strip counts as indentation too, so a click there
    // toggles nothing.
    if (NodeBitmapSet && xs >= indent - IndentationDeltaX - HorizontalMargin)
        return ElementSection_NodeBitmap;
    return ElementSection_Indentation;
}

// Only x is made relative to the element, with 0 where its content begins. The y value stays in
// the list's coordinates, so an element's handler must not read it as an offset within its own
// row.
KV_Point<long> KVF_ListGlyph::ToElementPoint(KV_Point<long> point, KVF_ListGlyphElement *element) const {
    return KV_Point<long>(point.x + GetHorizontalScrollBar()->GetSliderPosition() - GetIndentationX(element) -
                              GetBorderThickness(),
                          point.y);
}

namespace {
KV_Point<long> ToLong(KVF_Point p) {
    return KV_Point<long>(p.x, p.y);
}
} // namespace

// ---- Keys ----

void KVF_ListGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The base class sees both passes of a message, while the list itself acts in one: keys and
    // button presses on the second try, and releases, moves, the wheel and commands on the first.
    // Keep each handler's test as it is when copying one from another.
    KVF_ControlGlyph::HandleKey(message, secondTry);
    if (!secondTry || !AcceptsInput() || message.IsHandled())
        return;
    // Cleared before the handlers run, so that only a selection change made by this key is
    // announced at the end.
    SelectionChanged = false;
    if (KVF_ListGlyphElement *focus = GetFocusElement()) {
        // An element that handles the key ends the matter: the controller isn't asked, and no
        // change notification is sent from here.
        focus->HandleKey(message, this);
        if (message.IsHandled())
            return;
    }
    if (Controller)
        Controller->HandleKey(message);
    if (SelectionChanged)
        DispatchListChangeNotification(NotificationStimulus_Keyboard);
}

// ---- Mouse buttons ----

void KVF_ListGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    if (!secondTry || !AcceptsInput())
        return;
    const KV_Point<long> point = ToLong(ClientToGlyph(message.Location));
    KVF_ListGlyphElement *element = PerformElementHitCheck(point);
    // A press on the empty space below the rows or on a scroll bar's area is consumed without
    // touching the focus or the selection.
    if (element == nullptr) {
        message.SetHandled();
        return;
    }
    SelectionChanged = false;
    switch (PerformElementSectionHitCheck(point, element)) {
    case ElementSection_Element:
        // The capture is taken before the handlers because later steps depend on it: while it is
        // held, the notification waits for the release, and HandleMouseMove can turn the press
        // into a drag.
        CaptureMouse();
        element->HandleMouseLeftDown(message, ToElementPoint(point, element), this);
        // The element's own handler may have removed it (a check box row deleted by the handler
        // of its toggle's notification): the controller takes the row now under the pointer.
        element = PerformElementHitCheck(point);
        if (!message.IsHandled() && Controller && element)
            Controller->HandleMouseLeftDown(message, element);
        break;
    // The element and the controller have no part in a press on the node picture. No capture is
    // taken in this branch, so a changed selection isn't held back for the release.
    case ElementSection_NodeBitmap:
        SetFocus(element, true);
        SelectFocusElement(true);
        ToggleOpen(element);
        ScrollToShowElementAndChildren(element);
        message.SetHandled();
        break;
    // The border, the vertical scroll bar and the indentation consume the press. SelectionChanged
    // is still false then, so the call after the switch does nothing.
    default:
        message.SetHandled();
        break;
    }
    NotifyOfMousePressSelection();
}

void KVF_ListGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDoubleClick(message, secondTry);
    if (!secondTry || !AcceptsInput())
        return;
    const KV_Point<long> point = ToLong(ClientToGlyph(message.Location));
    KVF_ListGlyphElement *element = PerformElementHitCheck(point);
    if (element == nullptr) {
        message.SetHandled();
        return;
    }
    SelectionChanged = false;
    if (PerformElementSectionHitCheck(point, element) == ElementSection_Element) {
        // The release of the first click gave up the capture, so the second press takes it anew.
        // As with a single press, the row is looked up again after the element's handler, which
        // may have removed it.
        CaptureMouse();
        element->HandleMouseLeftDoubleClick(message, ToElementPoint(point, element), this);
        element = PerformElementHitCheck(point);
        if (!message.IsHandled() && Controller && element)
            Controller->HandleMouseLeftDoubleClick(message, element);
    } else {
        // The first click of the pair already toggled a node bitmap.
        message.SetHandled();
    }
    NotifyOfMousePressSelection();
}

// A selection changed by a press is announced at once, or at the release while the press holds the
// mouse.
void KVF_ListGlyph::NotifyOfMousePressSelection() {
    if (!SelectionChanged)
        return;
    // HandleMouseLeftUp reads this flag and sends the notification. Delaying it means that
    // listeners don't react while the user may still turn the press into a drag.
    if (HaveCapturedMouse())
        NotifyAtMouseRelease = true;
    else
        DispatchListChangeNotification(NotificationStimulus_Mouse);
}

// Gives the focus and the selection to the row under the pointer, for lists that follow the mouse.
// The node picture and the indentation count as part of the row, the border and the scroll bar do
// not. The result is false when no row was chosen.
bool KVF_ListGlyph::ChooseTrackedElement(KV_Point<long> point, bool notify) {
    KVF_ListGlyphElement *element = PerformElementHitCheck(point);
    if (element == nullptr)
        return false;
    const ElementSectionType section = PerformElementSectionHitCheck(point, element);
    if (section != ElementSection_Element && section != ElementSection_NodeBitmap &&
        section != ElementSection_Indentation)
        return false;
    SetFocus(element, true);
    SelectFocusElement(true);
    if (notify)
        DispatchListChangeNotification(NotificationStimulus_Mouse);
    return true;
}

void KVF_ListGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftUp(message, secondTry);
    if (secondTry || !IsEnabled())
        return;
    // The flag is tested apart from the capture, since a drag may already have released the mouse.
    // It is cleared before the dispatch so that a listener which causes another release can't get
    // the same change announced twice.
    if (NotifyAtMouseRelease) {
        NotifyAtMouseRelease = false;
        DispatchListChangeNotification(NotificationStimulus_Mouse);
    }
    // A release that ends a captured press stops here, so it never goes on to choose a tracked
    // row.
    if (HaveCapturedMouse()) {
        ReleaseMouse();
        message.SetHandled();
        return;
    }
    // With no press of its own to finish, a tracking list takes the release as the final choice
    // and announces it. The message is consumed even if the pointer is over no row.
    if (TrackMouse && !IsEmpty()) {
        message.SetHandled();
        ChooseTrackedElement(ToLong(ClientToGlyph(message.Location)), true);
    }
}

// Has two separate uses: with the mouse captured it watches for the start of a drag, and otherwise
// a tracking list moves its selection along with the pointer. Such moves send no notification;
// that comes with the release.
void KVF_ListGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMove(message, secondTry);
    if (secondTry || !IsEnabled())
        return;
    if (HaveCapturedMouse()) {
        const KVF_Point screen = ClientToScreen(message.Location);
        const KVF_Point start = GetMouseCaptureLocation();
        // The x value of the metric serves both directions, and one of them is enough. With a
        // threshold of 4 and a press at (100, 100), the pointer at (103, 102) does nothing, while
        // (104, 100) starts the drag.
        const long threshold = KVF_GetSizeMetric(KVF_SizeMetric_DragThreshold).x;
        if (std::labs(long(screen.x) - start.x) >= threshold ||
            std::labs(long(screen.y) - start.y) >= threshold) {
            // Letting go of the capture first closes this branch to later moves, so one press asks
            // for at most one drag.
            ReleaseMouse();
            message.SetHandled();
            // The request goes to the focus element and not to the row under the pointer, which
            // may have moved onto a neighbouring row before the threshold was reached.
            if (KVF_ListGlyphElement *focus = GetFocusElement())
                focus->HandleDragRequest();
        }
        return;
    }
    if (TrackMouse && !IsEmpty())
        ChooseTrackedElement(ToLong(ClientToGlyph(message.Location)), false);
}

void KVF_ListGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseRightDown(message, secondTry);
    if (!secondTry || !AcceptsInput())
        return;
    const KV_Point<long> point = ToLong(ClientToGlyph(message.Location));
    KVF_ListGlyphElement *element = PerformElementHitCheck(point);
    // Unlike a left press, a right press outside the rows stays unhandled. No capture is taken
    // either, so a changed selection is announced at once below.
    if (element == nullptr)
        return;
    SelectionChanged = false;
    if (PerformElementSectionHitCheck(point, element) == ElementSection_Element) {
        element->HandleMouseRightDown(message, ToElementPoint(point, element), this);
        element = PerformElementHitCheck(point);
        if (!message.IsHandled() && Controller && element)
            Controller->HandleMouseRightDown(message, element);
    }
    if (SelectionChanged)
        DispatchListChangeNotification(NotificationStimulus_Mouse);
}

void KVF_ListGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMiddleDown(message, secondTry);
    // While the left button is down, a press may hold the capture and be about to become a drag,
    // so wheel scrolling by dragging isn't begun on top of it.
    if (secondTry || !AcceptsInput() || KVF_Window::IsLeftMouseButtonDown())
        return;
    KVF_MouseWheel_BeginWheelScrollDragOperation(
        this, KVF_MouseWheel_WheelScrollCallbackType(this, &KVF_ListGlyph::MouseWheelDragScrollCallback),
        WheelScrollDirection_Vertical, WheelScrollResolution_Integral, 4.0, 99999.0);
    message.SetHandled();
}

void KVF_ListGlyph::MouseWheelDragScrollCallback(KV_Point<double> offset) {
    // Negative offsets scroll up and the rest down. The cast drops the fraction, so 2.7 scrolls
    // two lines and -0.5 none.
    if (offset.y < 0)
        ScrollLineUp(static_cast<long>(-offset.y));
    else
        ScrollLineDown(static_cast<long>(offset.y));
}

void KVF_ListGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseWheel(message, secondTry);
    if (secondTry || !AcceptsInput())
        return;
    // Three lines for each one reported, but at most a page less one row, so that a row stays in
    // view as a landmark. Two reported lines with a page of 5 give min(6, 4) = 4. The outer bound
    // keeps it at one line when the page holds a single row.
    const long lines = std::max(1L, std::min(3L * message.NumLines, long(PageSize) - 1));
    if (message.Down)
        ScrollLineDown(lines);
    else
        ScrollLineUp(lines);
    message.SetHandled();
}

// ---- Commands, updates, generic messages ----

KV_String KVF_ListGlyph::SelectedShownText() const {
    // Joins the texts in list order with line breaks between them and none at the end. Elements
    // without text leave no blank line: "A", "" and "B" give two lines. The walk covers all
    // elements, so selected ones inside closed nodes are included.
    KV_String text;
    bool first = true;
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All)) {
        if (!e->IsSelected())
            continue;
        const KV_String shown = e->GetShownText();
        if (shown.IsEmpty())
            continue;
        if (!first)
            text += '\n';
        text += shown;
        first = false;
    }
    return text;
}

// The elements have the first say; then a list with the focus copies its selected rows' texts, as
// Edit > Copy and Ctrl+C ask it to (the window's shortcuts send both as the copy command).
void KVF_ListGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleCommand(message, secondTry);
    if (secondTry || !IsEnabled() || message.IsHandled())
        return;
    if (KVF_ListGlyphElement *focus = GetFocusElement())
        focus->HandleCommand(message, this);
    if (message.IsHandled() || !dynamic_cast<KVF_CopyCommandMessage *>(&message) || !IsOnFocusPath())
        return;
    const KV_String text = SelectedShownText();
    // With nothing to copy, the clipboard keeps its contents and the message stays unhandled.
    if (text.IsEmpty())
        return;
    KVR_Clipboard::SetContents(text);
    message.SetHandled();
}

// Follows the same order and conditions as HandleCommand, and the two must stay in step, or Copy
// would be offered when it does nothing. The text is built anew for each such query, at the cost
// of a walk through the whole list.
void KVF_ListGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleUpdate(message, secondTry);
    if (secondTry || !IsEnabled() || message.IsHandled())
        return;
    if (KVF_ListGlyphElement *focus = GetFocusElement())
        focus->HandleUpdate(message, this);
    auto *copy = dynamic_cast<KVF_CopyCommandUpdateMessage *>(&message);
    if (message.IsHandled() || !copy || !IsOnFocusPath())
        return;
    // A list with the focus answers for Copy, so that no other control copies in its place.
    copy->Enabled = !SelectedShownText().IsEmpty();
    message.SetHandled();
}

void KVF_ListGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
    if (!secondTry || !IsEnabled())
        return;
    if (auto *drag = dynamic_cast<KVF_DragOperationMessage *>(&message)) {
        RespondToDragOperation(*drag);
        return;
    }
    if (auto *tooltips = dynamic_cast<KVF_TooltipsMessage *>(&message)) {
        // The pointer's current position is used here. Both it and the rectangle are passed in the
        // list's coordinates, not converted by ToElementPoint, so the element can compare them
        // directly.
        const KV_Point<long> point = ToLong(GetCurrentMouseLocation());
        if (KVF_ListGlyphElement *element = PerformElementHitCheck(point)) {
            const KVF_Rectangle r = GetElementRect(element);
            element->HandleTooltipsMessage(*tooltips, point, KV_Rectangle<long>(r.x, r.y, r.width, r.height),
                                           this);
        }
    }
}

// Something dragged over the list: the list scrolls near its edges, and the row under the pointer
// may accept the drop, framed by a dotted rectangle.
void KVF_ListGlyph::RespondToDragOperation(KVF_DragOperationMessage &message) {
    const KV_Point<long> point =
        ToLong(ScreenToGlyph(KVF_Point(int32_t(message.Location.x), int32_t(message.Location.y))));
    // Comes before the search for a row, so that the list also scrolls when the pointer is near an
    // edge but over nothing that could take the drop.
    KVF_ListGlyphAutoscrollTimer::RespondToDragOperationMessage(this, point);
    KVF_ListGlyphElement *element = PerformElementHitCheck(point);
    if (!element || PerformElementSectionHitCheck(point, element) != ElementSection_Element)
        return;
    element->HandleDragOperationMessage(message);
    // The frame is drawn only when the element has accepted the drag and the message brings a
    // context to draw in.
    if (!message.IsHandled() || !message.DrawingContext)
        return;
    const KVF_Rectangle r = GetElementRect(element);
    if (r.width <= 0) {
        KV_AssertFailed("ElementRect.Extent.X > 0", SourceFile);
        return;
    }
    // The element's rectangle is in the list's coordinates and the drag's drawing context works in
    // screen coordinates, so the corner is converted while the size stays as it is.
    const KVF_Point origin = GlyphToScreen(KVF_Point(r.x, r.y));
    message.DrawingContext->DrawDottedRectangle(KV_Rectangle<int32_t>(origin.x, origin.y, r.width, r.height),
                                                KVF_GetSizeMetric(KVF_SizeMetric_Space2));
}

// ---- Autoscroll ----

KVF_ListGlyphAutoscrollTimer::KVF_ListGlyphAutoscrollTimer(KVF_ListGlyph *list, AutoscrollEdgeType edge)
    : KV_Timer(KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatDelay),
               KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatInterval), KV_TimerCallback()),
      List(list), Edge(edge) {
    KV_AssertText(AutoscrollEdge_Top <= edge && edge <= AutoscrollEdge_Right,
                  "AutoscrollEdge_Top <= aAutoscrollEdge and aAutoscrollEdge <= AutoscrollEdge_Right",
                  SourceFile);
    // From here on the timer hears of mouse moves and of the end of the drag. The destructor must
    // undo this, or the hook would be left pointing at a deleted timer.
    KVF_DragOperationHookInterface::Install(this);
}

KVF_ListGlyphAutoscrollTimer::~KVF_ListGlyphAutoscrollTimer() {
    KVF_DragOperationHookInterface::Remove(this);
}

// Scrolls one step per tick in the direction fixed at construction; another edge needs another
// timer. List is used unchecked, so the list must outlive the timer.
void KVF_ListGlyphAutoscrollTimer::Tick() {
    switch (Edge) {
    case AutoscrollEdge_Top:
        List->ScrollLineUp(1);
        break;
    case AutoscrollEdge_Bottom:
        List->ScrollLineDown(1);
        break;
    case AutoscrollEdge_Left:
        List->ScrollLineLeft();
        break;
    case AutoscrollEdge_Right:
        List->ScrollLineRight();
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

void KVF_ListGlyphAutoscrollTimer::EndDragOperation(bool) {
    // Stop deletes the current timer, which is normally this very object, so nothing may use its
    // members after the call. The same holds in ProcessMouseMove.
    Stop();
}

void KVF_ListGlyphAutoscrollTimer::ProcessMouseMove(const KV_Point<int32_t> &screenLocation) {
    // Catches the pointer leaving the list, where the list may get no more drag messages that
    // would stop the scrolling.
    const KVF_Point p = List->ScreenToGlyph(KVF_Point(screenLocation.x, screenLocation.y));
    if (!List->GetListArea().Contains(p))
        Stop();
}

// The zones include their limit: with a zone of 10, a point 10 below the area's top still counts
// and one 11 below doesn't. Top and bottom are tested before left and right, so a corner scrolls
// vertically, and in a very low list the top wins over the bottom.
KVF_ListGlyphAutoscrollTimer::AutoscrollEdgeType
KVF_ListGlyphAutoscrollTimer::PerformAutoscrollEdgeHitCheck(KVF_ListGlyph *list, KV_Point<long> point) {
    const KVF_Rectangle area = list->GetListArea();
    if (!area.Contains(KVF_Point(point.x, point.y)))
        return AutoscrollEdge_None;
    const long m = KVF_GetSizeMetric(KVF_SizeMetric_AutoscrollEdgeZone).y;
    if (point.y - area.y <= m)
        return AutoscrollEdge_Top;
    if (area.y + area.height - point.y <= m)
        return AutoscrollEdge_Bottom;
    if (point.x - area.x <= m)
        return AutoscrollEdge_Left;
    if (area.x + area.width - point.x <= m)
        return AutoscrollEdge_Right;
    return AutoscrollEdge_None;
}

void KVF_ListGlyphAutoscrollTimer::RespondToDragOperationMessage(KVF_ListGlyph *list, KV_Point<long> point) {
    const AutoscrollEdgeType edge = PerformAutoscrollEdgeHitCheck(list, point);
    if (edge == AutoscrollEdge_None) {
        Stop();
        return;
    }
    // The running timer is kept while the pointer stays in the same zone. A new one for each drag
    // message would start the initial delay over again, and the list would hardly scroll while the
    // mouse moves.
    if (CurrentAutoscrollTimer && CurrentAutoscrollTimer->List == list &&
        CurrentAutoscrollTimer->Edge == edge)
        return;
    Stop();
    CurrentAutoscrollTimer = new KVF_ListGlyphAutoscrollTimer(list, edge);
}

// Ends any autoscrolling and does no harm when there is none, as deleting null does nothing. The
// pointer is cleared before the delete, so that code reached from the destructor finds no current
// timer and can't delete it a second time.
void KVF_ListGlyphAutoscrollTimer::Stop() {
    KVF_ListGlyphAutoscrollTimer *timer = CurrentAutoscrollTimer;
    CurrentAutoscrollTimer = nullptr;
    delete timer;
}

// Null when no list is autoscrolling. The caller doesn't own the timer and shouldn't keep the
// pointer, since any drag message may delete it.
KVF_ListGlyphAutoscrollTimer *KVF_ListGlyphAutoscrollTimer::GetCurrent() {
    return CurrentAutoscrollTimer;
}
