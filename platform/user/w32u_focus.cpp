// Keyboard focus: each thread remembers the window SetFocus gave it. The window is checked again
// when it is asked for, so a window destroyed since then no longer has the focus.

#include "w32u_internal.h"

using namespace w32u;

namespace {

thread_local HWND FocusWindow = nullptr;

bool IsOwnWindow(HWND hWnd) {
    return hWnd && IsWindow(hWnd) && GetWindowThreadProcessId(hWnd, nullptr) == CurrentThreadId();
}

} // namespace

HWND GetFocus() {
    if (!IsOwnWindow(FocusWindow))
        FocusWindow = nullptr;
    return FocusWindow;
}

HWND SetFocus(HWND hWnd) {
    if (hWnd && !IsOwnWindow(hWnd))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    const HWND previous = GetFocus();
    FocusWindow = hWnd;
    return previous;
}
