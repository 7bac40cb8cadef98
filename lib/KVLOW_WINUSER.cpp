#include "KVLOW_WINUSER.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>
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

BOOL KVLOW_WINUSER::GetCursorPos(LPPOINT lpPoint) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetCursorPos(lpPoint), "GetCursorPos");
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
    return KVLOW_WIN_CheckNonZero(::GetDC(hWnd), "GetDC");
}

int KVLOW_WINUSER::ReleaseDC(HWND hWnd, HDC hDC) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::ReleaseDC(hWnd, hDC), "ReleaseDC");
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
