// The window operations that place a window on the screen: its rectangle, z-order, the outer
// size for a client area, nested disabling, full-screen mode and the framework's own move and
// resize drags.

#include "KVF_Application.h"
#include "KVF_Metrics.h"
#include "KVF_StandardDragOperations.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_Window";

// The right and bottom edges of a RECT are exclusive, so plain differences give the size: left 10
// and right 110 make a width of 100.
KV_Rectangle<int32_t> FromRECT(const RECT &r) {
    return KV_Rectangle<int32_t>(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The two NO flags for size and move make Win32 ignore the four zeros, and SWP_NOACTIVATE keeps a
// change of order from taking the activation.
void PlaceInOrder(HWND window, HWND after) {
    KVLOW_WINUSER::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

} // namespace

KV_Rectangle<int32_t> KVF_Window::GetWindowRectangle() const {
    RECT r{};
    KVLOW_WINUSER::GetWindowRect(WindowHandle, &r);
    return FromRECT(r);
}

void KVF_Window::SetWindowRectangle(const KV_Rectangle<int32_t> &rect) {
    Move(rect, true);
}

void KVF_Window::Move(const KV_Rectangle<int32_t> &rect, bool repaint) {
    KVLOW_WINUSER::MoveWindow(WindowHandle, rect.x, rect.y, rect.width, rect.height, repaint);
}

// The style is tested first because the menu slot of a child window holds its control identifier,
// so GetMenu has no defined meaning there.
bool KVF_Window::HasMenu() {
    return !(Cust_GetWindowStyle() & WS_CHILD) && KVLOW_WINUSER::GetMenu(WindowHandle) != nullptr;
}

KV_Point<int32_t> KVF_Window::GetRequiredWindowSize(KV_Point<int32_t> clientSize) {
    RECT r{0, 0, clientSize.x, clientSize.y};
    // The rectangle grows outward from the client area, so left and top go negative and the size
    // must be taken as differences. With an 8 pixel frame and 31 pixels of frame and caption on
    // top, a 100 x 50 client becomes (-8, -31, 108, 58), which is 116 x 89. A menu bar counts as
    // one row, even if it would wrap.
    KVLOW_WINUSER::AdjustWindowRectEx(&r, Cust_GetWindowStyle(), HasMenu(), Cust_GetExtendedWindowStyle());
    return KV_Point<int32_t>(r.right - r.left, r.bottom - r.top);
}

void KVF_Window::MakeTopTopmost() {
    PlaceInOrder(WindowHandle, HWND_TOPMOST);
}
void KVF_Window::MakeTopNormal() {
    PlaceInOrder(WindowHandle, HWND_NOTOPMOST);
}
void KVF_Window::MakeBottomNormal() {
    // HWND_BOTTOM also takes away the topmost state of a window that had it.
    PlaceInOrder(WindowHandle, HWND_BOTTOM);
}

void KVF_Window::DisablePush() {
    // Only the step from 0 to 1 touches the window; deeper pushes just count, so after two pushes
    // the first pop leaves the window disabled and the second enables it.
    if (DisableLevel == 0)
        KVLOW_WINUSER::EnableWindow(WindowHandle, FALSE);
    ++DisableLevel;
}

void KVF_Window::DisablePop() {
    KV_AssertText(DisableLevel > 0, "DisableLevel > 0", SourceFile);
    // An unmatched pop leaves the count at 0 rather than below it.
    if (DisableLevel <= 0)
        return;
    if (--DisableLevel == 0)
        KVLOW_WINUSER::EnableWindow(WindowHandle, TRUE);
}

void KVF_Window::ToggleFullScreenMode() {
    // The saved placement is both the mode flag and the data for the way back. The window owns it
    // from entering full screen until this branch deletes it.
    if (FullScreenPreviousPlacement) {
        WINDOWPLACEMENT *previous = FullScreenPreviousPlacement;
        // Cleared before the placement is restored, because SetWindowPlacement sends size and move
        // messages at once and their handlers must already see InFullScreenMode as false.
        FullScreenPreviousPlacement = nullptr;
        KV_AssertText(previous->length == sizeof(WINDOWPLACEMENT),
                      "TempCopy_FullScreenModePreviousWindowPlacement->length == sizeof (WINDOWPLACEMENT)",
                      SourceFile);
        KVLOW_WINUSER::SetWindowPlacement(WindowHandle, previous);
        delete previous;
        return;
    }
    auto *previous = new WINDOWPLACEMENT{};
    // Win32 requires the length to be set before GetWindowPlacement and SetWindowPlacement.
    previous->length = sizeof(WINDOWPLACEMENT);
    const KV_Rectangle<int32_t> screen = KVF_GetWindowMonitorScreenArea(this);
    RECT r{screen.x, screen.y, screen.x + screen.width, screen.y + screen.height};
    // The outer rectangle whose client area covers the monitor: frame, caption and menu outside.
    KVLOW_WINUSER::AdjustWindowRectEx(&r, Cust_GetWindowStyle(), HasMenu(), Cust_GetExtendedWindowStyle());
    FullScreenMaximumSize = KV_Point<int32_t>(r.right - r.left, r.bottom - r.top);
    KVLOW_WINUSER::GetWindowPlacement(WindowHandle, previous);
    if (!(Cust_GetWindowStyle() & WS_CHILD) && !(Cust_GetExtendedWindowStyle() & WS_EX_TOOLWINDOW)) {
        // Placements of top-level windows are in work-area coordinates.
        const KV_Rectangle<int32_t> work = KVF_GetWindowMonitorWorkspaceArea(this);
        // With a 40 pixel taskbar at the top of the monitor, screen.y is 0 and work.y is 40, so dy
        // is -40 and cancels the offset Windows adds to the placement. With the taskbar at the
        // bottom the origins agree and nothing shifts.
        const int32_t dx = screen.x - work.x, dy = screen.y - work.y;
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    // Set before the placement changes, so that handlers run by SetWindowPlacement already find
    // the window in full-screen mode.
    FullScreenPreviousPlacement = previous;
    // The change is made on a copy, so the saved placement keeps its own show command.
    // SW_SHOWNORMAL makes a maximized window take the normal rectangle given here, while the saved
    // command maximizes it again on the way back.
    WINDOWPLACEMENT spread = *previous;
    spread.showCmd = SW_SHOWNORMAL;
    spread.rcNormalPosition = r;
    KVLOW_WINUSER::SetWindowPlacement(WindowHandle, &spread);
}

KV_Rectangle<int32_t> KVF_Window::GetAllowableDragBoundingRect() {
    if (KVF_IsMultiMonitorSupportActive())
        return KVF_GetVirtualScreenArea();
    // The state of the main window decides here, not that of the window being dragged; without an
    // application or a main window the work area is used.
    KVF_Window *main = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return KVF_GetAreaMetric(main && main->InFullScreenMode() ? KVF_AreaMetric_Screen
                                                              : KVF_AreaMetric_WorkArea);
}

void KVF_Window::BeginWindowPositionDrag() {
    const KV_Rectangle<int32_t> window = GetWindowRectangle();
    const KV_Point<int32_t> strip = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    KV_Rectangle<int32_t> bounds = GetAllowableDragBoundingRect();
    // All but a strip of the window may leave the allowed area.
    bounds.x -= window.width - strip.x;
    bounds.y -= window.height - strip.y;
    // For a 1920 wide area at 0, a window 800 wide and a strip of 16, x becomes -784 and the width
    // 1920 + 2 * 784 = 3488. The bounds then run from -784 to 2704, and a window at either end
    // still shows 16 pixels. The lower limit of 0 matters when the window is smaller than the
    // strip.
    bounds.width = std::max(0, bounds.width + 2 * (window.width - strip.x));
    bounds.height = std::max(0, bounds.height + 2 * (window.height - strip.y));
    KVF_RectangleLocationDragOperation drag(
        TopLevelGlyph, window, KVF_GetSizeMetric(KVF_SizeMetric_Space4), bounds,
        KVF_RectangleLocationDragCallback(this, &KVF_Window::WindowDragCallback));
    // The operation lives in this stack frame, so the call has to last until the drag is over; the
    // result arrives through WindowDragCallback.
    KVF_PerformDraggingOperation(drag);
}

void KVF_Window::BeginWindowSizeDrag() {
    const KV_Rectangle<int32_t> window = GetWindowRectangle();
    POINT cursor{};
    KVLOW_WINUSER::GetCursorPos(&cursor);
    // The cursor position at this moment, in screen pixels like the window rectangle, selects the
    // edge or corner that the drag moves.
    const auto edge = KVF_RectangleSizeDragOperation::ClassifyCursorLocation(
        window, KVF_GetSizeMetric(KVF_SizeMetric_ResizeBorderWidth), KV_Point<int32_t>(cursor.x, cursor.y));
    const KVF_Glyph::GlyphSizeRequest &request = TopLevelGlyph->GetDesiredSize();
    request.AssertLegal();
    request.AssertValid();
    KVF_RectangleSizeDragOperation drag(TopLevelGlyph, window, edge, KVF_GetSizeMetric(KVF_SizeMetric_Space4),
                                        request.Minimum, GetAllowableDragBoundingRect(),
                                        KVF_RectangleSizeDragCallback(this, &KVF_Window::WindowDragCallback));
    KVF_PerformDraggingOperation(drag);
}

void KVF_Window::WindowDragCallback(const KV_Rectangle<int32_t> &rect, bool canceled) {
    // A canceled drag leaves the window as it stands and ignores the rectangle.
    if (!canceled)
        SetWindowRectangle(rect);
}
