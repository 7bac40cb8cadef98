// Activation, keyboard focus, capture and enabling. Each thread has one active top-level window,
// one focus window (inside the active window) and one capture window; a window destroyed or
// disabled loses them. The messages go out after the state has changed and the lock is released,
// so that a procedure may call back into the window manager.

#include "w32u_internal.h"

using namespace w32u;

namespace w32u {

// The caller holds the lock. Every thread's queue is searched, and no message is sent, so the
// window hears nothing of its loss.
void ForgetWindowState(State &s, HWND hwnd) {
    for (auto &[thread, q] : s.queues) {
        if (q.active == hwnd)
            q.active = nullptr;
        if (q.focus == hwnd)
            q.focus = nullptr;
        if (q.capture == hwnd)
            q.capture = nullptr;
    }
}

// Chooses among this thread's windows only, since Activate changes the calling thread's queue.
// Returns null when no window qualifies.
HWND NextToActivate(HWND leaving) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, leaving, false);
    auto candidate = [&](Window *c) {
        return c && c->handle != leaving && c->thread == std::this_thread::get_id() &&
               (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && c->placement != Placement::Minimized &&
               !(c->exStyle & WS_EX_TOOLWINDOW) && !c->destroying;
    };
    // The owner first, as Windows does when an owned window goes; else the next window down.
    if (w && candidate(Find(s, w->owner, false)))
        return w->owner;
    for (HWND h : s.topLevel)
        if (candidate(Find(s, h, false)))
            return h;
    return nullptr;
}

HWND CaptureOfThisThread() {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return QueueOfThisThread(s).capture;
}

// An enabled window is its own answer. For a disabled one, the first usable window in topLevel
// order that it owns, directly or through other owners, is taken; null means that nothing can be
// activated.
HWND WindowToActivateFor(HWND hwnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hwnd, false);
    if (!w)
        return nullptr;
    if (!(w->style & WS_DISABLED))
        return hwnd;
    auto ownedBy = [&](Window *c) {
        // With A owning B and B owning C, a search for A starts at C, sees owner B, steps to B and
        // finds A. The limit of 64 steps ends the walk even if the owners form a ring.
        for (int depth = 0; c && c->owner && depth < 64; ++depth) {
            if (c->owner == hwnd)
                return true;
            c = Find(s, c->owner, false);
        }
        return false;
    };
    for (HWND h : s.topLevel) {
        Window *c = Find(s, h, false);
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && !(c->exStyle & WS_EX_TOOLWINDOW) &&
            !c->destroying && c->placement != Placement::Minimized && ownedBy(c))
            return h;
    }
    return nullptr;
}

// Switches the active window first and then tells the old and the new one, in that order. Focus is
// not set here for the new window: the default handling of WM_ACTIVATE does that through SetFocus.
// Pass tellDisplay as false when the display has already moved its own focus.
void Activate(HWND hwnd, bool byClick, bool tellDisplay) {
    HWND old;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        ThreadQueue &q = QueueOfThisThread(s);
        old = q.active;
        // Stops repeated messages, and ends the recursion when a handler activates the same window
        // again.
        if (old == hwnd)
            return;
        q.active = hwnd;
        if (hwnd)
            RaiseWindow(s, hwnd);
    }
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        // WM_ACTIVATEAPP marks only a change from or to no active window: going from A to B sends
        // none, from A to null sends FALSE, and from null to A sends TRUE.
        if (!hwnd)
            SendMessageA(old, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (!hwnd) {
        SetFocus(nullptr);
        return;
    }
    if (!old)
        SendMessageA(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, byClick ? WA_CLICKACTIVE : WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    if (tellDisplay)
        TheBackend().FocusNativeWindow(hwnd);
}

} // namespace w32u

namespace {

// The caller holds the lock. A null or unknown handle gives false, as does a window of another
// thread.
bool IsOwnWindow(State &s, HWND hWnd) {
    Window *w = Find(s, hWnd, false);
    return w && w->thread == std::this_thread::get_id();
}

} // namespace

HWND GetFocus() {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return QueueOfThisThread(s).focus;
}

HWND GetActiveWindow() {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return QueueOfThisThread(s).active;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND SetActiveWindow(HWND hWnd) {
    HWND old;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (hWnd && !IsOwnWindow(s, hWnd))
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
        old = QueueOfThisThread(s).active;
    }
    Activate(hWnd, false);
    return old;
}

BOOL SetForegroundWindow(HWND hWnd) {
    // A null result can also mean that no window was active before, so the second test decides
    // whether the call succeeded.
    return SetActiveWindow(hWnd) != nullptr || GetActiveWindow() == hWnd;
}

// Works in two steps, because activating the top-level window sends messages and so cannot happen
// under the lock. Everything looked up before the activation is checked again after it.
HWND SetFocus(HWND hWnd) {
    HWND top = nullptr;
    bool activate = false;
    HWND previous;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (hWnd && !IsOwnWindow(s, hWnd))
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
        // Read before the activation, which may itself move the focus, so that the caller gets the
        // window that had it before the call.
        previous = QueueOfThisThread(s).focus;
        if (hWnd) {
            Window *t = TopLevelOf(s, Find(s, hWnd, false));
            top = t->handle;
            // A tool window, or a child inside one, takes the focus without its top-level window
            // becoming active.
            activate = QueueOfThisThread(s).active != top && !(t->exStyle & WS_EX_TOOLWINDOW);
        }
    }
    if (activate)
        Activate(top, false);
    HWND old;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (hWnd && !Find(s, hWnd, false))
            return nullptr; // destroyed while it was activated
        ThreadQueue &q = QueueOfThisThread(s);
        // For a child of an inactive window this is often the top-level window, which took the
        // focus during WM_ACTIVATE; it then gets WM_KILLFOCUS as the focus moves on to the child.
        old = q.focus;
        if (old == hWnd)
            return previous; // the activation gave it the focus already
        q.focus = hWnd;
    }
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then this window must not be
    // told that it has it.
    if (hWnd && GetFocus() == hWnd)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return previous;
}

HWND GetCapture() {
    return CaptureOfThisThread();
}

HWND SetCapture(HWND hWnd) {
    HWND old;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Null fails here too, so capture is given up through ReleaseCapture and not by
        // SetCapture(nullptr).
        if (!IsOwnWindow(s, hWnd))
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
        ThreadQueue &q = QueueOfThisThread(s);
        old = q.capture;
        q.capture = hWnd;
    }
    if (old && old != hWnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    TheBackend().GrabPointer(hWnd);
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        ThreadQueue &q = QueueOfThisThread(s);
        old = q.capture;
        // Cleared before the message goes out, so a WM_CAPTURECHANGED handler that calls
        // GetCapture sees null, and one that calls ReleaseCapture again does nothing.
        q.capture = nullptr;
    }
    if (old) {
        TheBackend().UngrabPointer();
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    bool wasDisabled;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
    }
    // Nothing to do when the state is already as asked: for a disabled window and bEnable FALSE,
    // both sides are true.
    if (wasDisabled == !bEnable)
        return wasDisabled;
    // Sent while the window is still enabled; the default handling releases the capture if this
    // window holds it.
    if (!bEnable)
        SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
    bool loseFocus = false;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The WM_CANCELMODE handler may have destroyed the window, so the earlier pointer cannot
        // be used again.
        Window *w = Find(s, hWnd, false);
        if (!w)
            return wasDisabled;
        if (bEnable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!bEnable) {
            // The focus leaves a disabled window and everything inside it.
            ThreadQueue &q = QueueOfThisThread(s);
            // Climbs from the focus window through its parents. If an edit field in a panel has
            // the focus and the panel is disabled, the second step finds it.
            for (Window *f = Find(s, q.focus, false); f; f = f->parent ? Find(s, f->parent, false) : nullptr)
                loseFocus = loseFocus || f->handle == hWnd;
        }
    }
    // Done after the lock is released, because SetFocus takes the same mutex and sends messages.
    // The active window stays as it is.
    if (loseFocus)
        SetFocus(nullptr);
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}
