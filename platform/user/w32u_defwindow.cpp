// The default window procedure's handling of painting, activation, cursors, the keyboard's menu
// keys and the system commands: what a window gets when it passes a message on to DefWindowProcA.

#include "w32_gdi_functions.h"
#include "w32u_internal.h"

using namespace w32u;

namespace {

// Alt pressed and released with no other key in between opens the menu bar.
thread_local bool tAltAlone = false;

// Copies the handles out under the lock, so the caller can paint or set the cursor without holding
// it. For an unknown window it returns null and leaves *cursor untouched, which is why callers
// start it at null.
HBRUSH ClassBrush(HWND hwnd, HCURSOR *cursor) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hwnd, false);
    if (!w)
        return nullptr;
    if (cursor)
        *cursor = w->cls->info.hCursor;
    HBRUSH b = w->cls->info.hbrBackground;
    const uintptr_t value = reinterpret_cast<uintptr_t>(b);
    // COLOR_WINDOW is 5, so a class that stores 6 gets GetSysColorBrush(5). The added one keeps
    // colour 0 apart from a null brush, which falls through and means no background.
    if (value > 0 && value <= uintptr_t(COLOR_MENUBAR) + 1) // a system colour plus one
        return GetSysColorBrush(int(value - 1));
    return b;
}

bool HasMenuBar(HWND hwnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hwnd, false);
    return w && !w->parent && w->menu != nullptr;
}

} // namespace

// Clearing the flag on retrieval catches keys that a window procedure handles itself and never
// passes on to the default handling.
void w32u::NoteKeyMessageRetrieved(const MSG &msg) {
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam != VK_MENU)
        tAltAlone = false;
}

namespace w32u {

LRESULT DefaultWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGED:
        return DefaultPlacementMessage(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(hwnd, nullptr);
        if (!brush)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair draws nothing but validates the update region; without it WM_PAINT would keep
        // coming back.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCACTIVATE:
        PaintNonClient(hwnd);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
            HWND focus = GetFocus();
            // Focus already on this window or on a child stays where it is. SetFocus finds the
            // window active by now, so it does not activate it again.
            if (!focus || (focus != hwnd && !IsChild(hwnd, focus)))
                SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        HCURSOR cursor = nullptr;
        ClassBrush(hwnd, &cursor);
        if (LOWORD(lParam) == HTCLIENT) {
            if (cursor)
                SetCursor(cursor);
            return cursor ? TRUE : FALSE;
        }
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_NCHITTEST: {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd, false);
        // Screen coordinates are signed: a low word of 0xFFF6 must become -10, not 65526.
        return w ? HitTest(*w, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}) : HTNOWHERE;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 30 is set when the key was already down, so a repeat of a held Alt clears the flag
        // instead of setting it.
        tAltAlone = wParam == VK_MENU && !(lParam & (LPARAM(1) << 30));
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
        tAltAlone = false;
        return 0;
    case WM_SYSKEYUP:
        // F10 opens the menu without the flag; Alt needs it still set from its own press.
        if ((wParam == VK_F10 || (wParam == VK_MENU && tAltAlone)) && HasMenuBar(hwnd))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        tAltAlone = false;
        return 0;
    case WM_SYSCHAR:
        tAltAlone = false;
        // The typed character travels in lParam, so Alt+F reaches TrackMenuBar as 'f'. The flag is
        // cleared first, or letting go of Alt would open the menu again.
        if (HasMenuBar(hwnd) && wParam != VK_ESCAPE)
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == WPARAM(HTMENU))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 still selects SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_KEYMENU:
            TrackMenuBar(hwnd, false, POINT{}, (unsigned char)lParam);
            break;
        case SC_MOUSEMENU:
            TrackMenuBar(hwnd, true, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}, 0);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace w32u
