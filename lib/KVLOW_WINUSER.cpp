#include "KVLOW_WINUSER.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_StackTrace.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>
#include <w32_sound.h>
#include <w32_user_api.h>

BOOL KVLOW_WINUSER::DestroyWindow(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DestroyWindow(hWnd), "DestroyWindow");
}

int KVLOW_WINUSER::GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetWindowTextA(hWnd, lpString, nMaxCount), "GetWindowText");
}

BOOL KVLOW_WINUSER::ExitWindowsEx(UINT uFlags, DWORD dwReason) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::ExitWindowsEx(uFlags, dwReason), "ExitWindowsEx");
}

BOOL KVLOW_WINUSER::KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::KillTimer(hWnd, uIDEvent), "KillTimer");
}

BOOL KVLOW_WINUSER::PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::PostMessageA(hWnd, Msg, wParam, lParam), "PostMessage");
}

HWND KVLOW_WINUSER::CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                    int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                    HINSTANCE hInstance, LPVOID lpParam) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y,
                                                    nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam),
                                  "CreateWindowEx");
}

UINT_PTR KVLOW_WINUSER::SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc), "SetTimer");
}

DWORD KVLOW_WINUSER::GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const DWORD result = ::GetWindowThreadProcessId(hWnd, lpdwProcessId);
    if (result == 0 || (lpdwProcessId != nullptr && *lpdwProcessId == 0))
        KVLOW_WIN_ReportFailure("GetWindowThreadProcessId");
    return result;
}

ATOM KVLOW_WINUSER::RegisterClassA(const WNDCLASSA *lpWndClass) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::RegisterClassA(lpWndClass), "RegisterClass");
}

BOOL KVLOW_WINUSER::EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    return ::EnumWindows(lpEnumFunc, lParam);
}

DWORD KVLOW_WINUSER::GetCurrentProcessId() {
    KV_TRACE_FUNCTION();
    return ::GetCurrentProcessId();
}

int KVLOW_WINUSER::MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    KV_TRACE_FUNCTION();
    return ::MessageBoxA(hWnd, lpText, lpCaption, uType);
}

HWND KVLOW_WINUSER::GetFocus() {
    KV_TRACE_FUNCTION();
    return ::GetFocus();
}

HWND KVLOW_WINUSER::SetFocus(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return ::SetFocus(hWnd);
}

int KVLOW_WINUSER::GetWindowTextLength_DoNotThrowException(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return ::GetWindowTextLengthA(hWnd);
}

BOOL KVLOW_WINUSER::OpenClipboard(HWND hWndNewOwner) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::OpenClipboard(hWndNewOwner), "OpenClipboard");
}

BOOL KVLOW_WINUSER::CloseClipboard() {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CloseClipboard(), "CloseClipboard");
}

BOOL KVLOW_WINUSER::EmptyClipboard() {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::EmptyClipboard(), "EmptyClipboard");
}

HANDLE KVLOW_WINUSER::SetClipboardData(UINT uFormat, HANDLE hMem) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetClipboardData(uFormat, hMem), "SetClipboardData");
}

HANDLE KVLOW_WINUSER::GetClipboardData(UINT uFormat) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetClipboardData(uFormat), "GetClipboardData");
}

UINT KVLOW_WINUSER::RegisterClipboardFormatA(LPCSTR lpszFormat) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::RegisterClipboardFormatA(lpszFormat), "RegisterClipboardFormat");
}

HCURSOR KVLOW_WINUSER::LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::LoadCursorA(hInstance, lpCursorName), "LoadCursor");
}

HICON KVLOW_WINUSER::CreateIconIndirect(PICONINFO piconinfo) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreateIconIndirect(piconinfo), "CreateIconIndirect");
}

BOOL KVLOW_WINUSER::DestroyCursor(HCURSOR hCursor) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DestroyCursor(hCursor), "DestroyCursor");
}

bool KVLOW_WINUSER::GetCursorPosShouldAlwaysSucceed = false;

BOOL KVLOW_WINUSER::GetCursorPos(LPPOINT lpPoint) {
    KV_TRACE_FUNCTION();
    const POINT dummy = {1, 1};
    if (KV_GetAreInServiceMode()) {
        *lpPoint = dummy;
        return TRUE;
    }
    // The position cannot be read while the desktop is switched (a locked screen): try again for
    // five seconds.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const BOOL result = ::GetCursorPos(lpPoint))
            return result;
        ::Sleep(100);
    }
    if (GetCursorPosShouldAlwaysSucceed) {
        *lpPoint = dummy;
        return TRUE;
    }
    KVLOW_WIN_ReportFailure("GetCursorPos");
    return FALSE;
}

BOOL KVLOW_WINUSER::SetCursorPos(int X, int Y) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetCursorPos(X, Y), "SetCursorPos");
}

BOOL KVLOW_WINUSER::ClipCursor(const RECT *lpRect) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::ClipCursor(lpRect), "ClipCursor");
}

HBITMAP KVLOW_WINUSER::LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::LoadBitmapA(hInstance, lpBitmapName), "LoadBitmap");
}

BOOL KVLOW_WINUSER::IsClipboardFormatAvailable(UINT format) {
    KV_TRACE_FUNCTION();
    return ::IsClipboardFormatAvailable(format);
}

HCURSOR KVLOW_WINUSER::SetCursor(HCURSOR hCursor) {
    KV_TRACE_FUNCTION();
    return ::SetCursor(hCursor);
}

int KVLOW_WINUSER::GetSystemMetrics(int nIndex) {
    KV_TRACE_FUNCTION();
    return ::GetSystemMetrics(nIndex);
}

SHORT KVLOW_WINUSER::GetKeyState(int nVirtKey) {
    KV_TRACE_FUNCTION();
    return ::GetKeyState(nVirtKey);
}

HBITMAP KVLOW_WINUSER::LoadBitmap_DoNotThrowException(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    KV_TRACE_FUNCTION();
    return ::LoadBitmapA(hInstance, lpBitmapName);
}

HDC KVLOW_WINUSER::GetDC(HWND hWnd) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetDC(hWnd), "GetDC");
}

int KVLOW_WINUSER::ReleaseDC(HWND hWnd, HDC hDC) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const int result = ::ReleaseDC(hWnd, hDC);
    if (result == 0 && ::GetLastError() != 0)
        KVLOW_WIN_ReportFailure("ReleaseDC");
    return result;
}

BOOL KVLOW_WINUSER::GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetMonitorInfoA(hMonitor, lpmi), "GetMonitorInfo");
}

BOOL KVLOW_WINUSER::SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni),
                                  "SystemParametersInfo");
}

HMONITOR KVLOW_WINUSER::MonitorFromPoint(POINT pt, DWORD dwFlags) {
    KV_TRACE_FUNCTION();
    return ::MonitorFromPoint(pt, dwFlags);
}

BOOL KVLOW_WINUSER::EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData) {
    KV_TRACE_FUNCTION();
    return ::EnumDisplayMonitors(hdc, lprcClip, lpfnEnum, dwData);
}

BOOL KVLOW_WINUSER::AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::AdjustWindowRectEx(lpRect, dwStyle, bMenu, dwExStyle),
                                  "AdjustWindowRectEx");
}

BOOL KVLOW_WINUSER::AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::AppendMenuA(hMenu, uFlags, uIDNewItem, lpNewItem), "AppendMenu");
}

BOOL KVLOW_WINUSER::BringWindowToTop(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::BringWindowToTop(hWnd), "BringWindowToTop");
}

BOOL KVLOW_WINUSER::CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreateCaret(hWnd, hBitmap, nWidth, nHeight), "CreateCaret");
}

BOOL KVLOW_WINUSER::DestroyCaret() {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DestroyCaret(), "DestroyCaret");
}

BOOL KVLOW_WINUSER::DestroyMenu(HMENU hMenu) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DestroyMenu(hMenu), "DestroyMenu");
}

BOOL KVLOW_WINUSER::DrawFocusRect(HDC hDC, const RECT *lprc) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DrawFocusRect(hDC, lprc), "DrawFocusRect");
}

int KVLOW_WINUSER::FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FillRect(hDC, lprc, hbr), "FillRect");
}

UINT KVLOW_WINUSER::GetCaretBlinkTime() {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetCaretBlinkTime(), "GetCaretBlinkTime");
}

int KVLOW_WINUSER::GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetClassNameA(hWnd, lpClassName, nMaxCount), "GetClassName");
}

BOOL KVLOW_WINUSER::GetClientRect(HWND hWnd, LPRECT lpRect) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetClientRect(hWnd, lpRect), "GetClientRect");
}

BOOL KVLOW_WINUSER::GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT *lpwndpl) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetWindowPlacement(hWnd, lpwndpl), "GetWindowPlacement");
}

BOOL KVLOW_WINUSER::GetWindowRect(HWND hWnd, LPRECT lpRect) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetWindowRect(hWnd, lpRect), "GetWindowRect");
}

BOOL KVLOW_WINUSER::HideCaret(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::HideCaret(hWnd), "HideCaret");
}

BOOL KVLOW_WINUSER::InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                                LPCSTR lpNewItem) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::InsertMenuA(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem),
                                  "InsertMenu");
}

HICON KVLOW_WINUSER::LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::LoadIconA(hInstance, lpIconName), "LoadIcon");
}

BOOL KVLOW_WINUSER::SetCaretPos(int X, int Y) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetCaretPos(X, Y), "SetCaretPos");
}

BOOL KVLOW_WINUSER::SetMenu(HWND hWnd, HMENU hMenu) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetMenu(hWnd, hMenu), "SetMenu");
}

BOOL KVLOW_WINUSER::SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT *lpwndpl) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetWindowPlacement(hWnd, lpwndpl), "SetWindowPlacement");
}

BOOL KVLOW_WINUSER::SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetWindowPos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags),
                                  "SetWindowPos");
}

BOOL KVLOW_WINUSER::SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetWindowTextA(hWnd, lpString), "SetWindowText");
}

BOOL KVLOW_WINUSER::ShowCaret(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::ShowCaret(hWnd), "ShowCaret");
}

HDC KVLOW_WINUSER::BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::BeginPaint(hWnd, lpPaint), "BeginPaint");
}

HMENU KVLOW_WINUSER::CreateMenu() {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateMenu(), "CreateMenu");
}

HMENU KVLOW_WINUSER::CreatePopupMenu() {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreatePopupMenu(), "CreatePopupMenu");
}

int KVLOW_WINUSER::GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetUpdateRgn(hWnd, hRgn, bErase), "GetUpdateRgn");
}

BOOL KVLOW_WINUSER::InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::InvalidateRect(hWnd, lpRect, bErase), "InvalidateRect");
}

BOOL KVLOW_WINUSER::MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::MoveWindow(hWnd, X, Y, nWidth, nHeight, bRepaint), "MoveWindow");
}

UINT KVLOW_WINUSER::RegisterWindowMessageA(LPCSTR lpString) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::RegisterWindowMessageA(lpString), "RegisterWindowMessage");
}

BOOL KVLOW_WINUSER::ReleaseCapture() {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::ReleaseCapture(), "ReleaseCapture");
}

BOOL KVLOW_WINUSER::UpdateWindow(HWND hWnd) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::UpdateWindow(hWnd), "UpdateWindow");
}

BOOL KVLOW_WINUSER::ValidateRect(HWND hWnd, const RECT *lpRect) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::ValidateRect(hWnd, lpRect), "ValidateRect");
}

BOOL KVLOW_WINUSER::WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::WinHelpA(hWndMain, lpszHelp, uCommand, dwData), "WinHelp");
}

LRESULT KVLOW_WINUSER::DispatchMessageA(const MSG *lpMsg) {
    KV_TRACE_FUNCTION();
    return ::DispatchMessageA(lpMsg);
}

BOOL KVLOW_WINUSER::EnableWindow(HWND hWnd, BOOL bEnable) {
    KV_TRACE_FUNCTION();
    return ::EnableWindow(hWnd, bEnable);
}

BOOL KVLOW_WINUSER::EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    KV_TRACE_FUNCTION();
    return ::EndPaint(hWnd, lpPaint);
}

HMENU KVLOW_WINUSER::GetMenu(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return ::GetMenu(hWnd);
}

DWORD KVLOW_WINUSER::GetSysColor(int nIndex) {
    KV_TRACE_FUNCTION();
    return ::GetSysColor(nIndex);
}

LONG KVLOW_WINUSER::GetWindowLongA(HWND hWnd, int nIndex) {
    KV_TRACE_FUNCTION();
    return ::GetWindowLongA(hWnd, nIndex);
}

BOOL KVLOW_WINUSER::InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    KV_TRACE_FUNCTION();
    return ::InvalidateRgn(hWnd, hRgn, bErase);
}

HICON KVLOW_WINUSER::LoadIcon_DoNotThrowException(HINSTANCE hInstance, LPCSTR lpIconName) {
    KV_TRACE_FUNCTION();
    return ::LoadIconA(hInstance, lpIconName);
}

BOOL KVLOW_WINUSER::MessageBeep_DoNotThrowException(UINT uType) {
    KV_TRACE_FUNCTION();
    return ::MessageBeep(uType);
}

BOOL KVLOW_WINUSER::PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                 UINT wRemoveMsg) {
    KV_TRACE_FUNCTION();
    return ::PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

void KVLOW_WINUSER::PostQuitMessage(int nExitCode) {
    KV_TRACE_FUNCTION();
    ::PostQuitMessage(nExitCode);
}

LRESULT KVLOW_WINUSER::SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    return ::SendMessageA(hWnd, Msg, wParam, lParam);
}

HWND KVLOW_WINUSER::SetCapture(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return ::SetCapture(hWnd);
}

BOOL KVLOW_WINUSER::ShowWindow(HWND hWnd, int nCmdShow) {
    KV_TRACE_FUNCTION();
    return ::ShowWindow(hWnd, nCmdShow);
}

BOOL KVLOW_WINUSER::TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                   const RECT *prcRect) {
    KV_TRACE_FUNCTION();
    return ::TrackPopupMenu(hMenu, uFlags, x, y, nReserved, hWnd, prcRect);
}

BOOL KVLOW_WINUSER::TranslateMessage(const MSG *lpMsg) {
    KV_TRACE_FUNCTION();
    return ::TranslateMessage(lpMsg);
}

DWORD KVLOW_WINUSER::CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const DWORD result = ::CheckMenuItem(hMenu, uIDCheckItem, uCheck);
    if (result == DWORD(-1))
        KVLOW_WIN_ReportFailure("CheckMenuItem");
    return result;
}

BOOL KVLOW_WINUSER::EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const BOOL result = ::EnableMenuItem(hMenu, uIDEnableItem, uEnable);
    if (result == -1)
        KVLOW_WIN_ReportFailure("EnableMenuItem");
    return result;
}

BOOL KVLOW_WINUSER::GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const BOOL result = ::GetMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
    if (result == -1)
        KVLOW_WIN_ReportFailure("GetMessage");
    return result;
}

int KVLOW_WINUSER::GetMenuItemCount(HMENU hMenu) {
    KV_TRACE_FUNCTION();
    const int result = ::GetMenuItemCount(hMenu);
    if (result == -1)
        KVLOW_WIN_ReportFailure("GetMenuItemCount");
    return result;
}

BOOL KVLOW_WINUSER::ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::ClientToScreen(hWnd, lpPoint);
    if (!result)
        KVLOW_WIN_ReportAPIFunctionFailure("ClientToScreen", "Function failed", 0);
    return result;
}

BOOL KVLOW_WINUSER::ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::ScreenToClient(hWnd, lpPoint);
    if (!result)
        KVLOW_WIN_ReportAPIFunctionFailure("ScreenToClient", "Function failed", 0);
    return result;
}

int KVLOW_WINUSER::DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const int result = ::DrawTextA(hdc, lpchText, cchText, lprc, format);
    if (result < 0)
        KVLOW_WIN_ReportFailure("DrawText");
    return result;
}

HMONITOR KVLOW_WINUSER::MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    KV_TRACE_FUNCTION();
    HMONITOR result = ::MonitorFromWindow(hwnd, dwFlags);
    if (!result && dwFlags != MONITOR_DEFAULTTONULL)
        KVLOW_WIN_ReportFailure("MonitorFromWindow");
    return result;
}

LONG KVLOW_WINUSER::SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const LONG result = ::SetWindowLongA(hWnd, nIndex, dwNewLong);
    if (result == 0 && ::GetLastError() != 0)
        KVLOW_WIN_ReportFailure("SetWindowLong");
    return result;
}
