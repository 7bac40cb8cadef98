#pragma once
// Throwing wrappers over the window-manager functions: window classes and windows, posted
// messages, window timers, the enumeration of top-level windows, the clipboard, cursors, system
// metrics, the key state, bitmap resources, window device contexts, display monitors and the work
// area. Each wrapper has the name and signature of the function it wraps, calls it once and
// returns its result; a failure is handed to KVLOW_WIN_ReportAPIFunctionFailure, which by the
// report method throws, ends the program or only logs (then the wrapper returns the failing
// result). The pass-through wrappers and the _DoNotThrowException forms report nothing.

#include <w32_kernel_types.h>
#include <w32_user.h>
#include <w32_user_api.h>

class KVLOW_WINUSER {
public:
    KVLOW_WINUSER() = delete;

    // Wrappers that report a zero or null result.
    static BOOL DestroyWindow(HWND hWnd);
    static BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);
    static int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
    static BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
    static BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    static BOOL OpenClipboard(HWND hWndNewOwner);
    static BOOL CloseClipboard();
    static BOOL EmptyClipboard();
    static HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
    static HANDLE GetClipboardData(UINT uFormat);
    static UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
    static HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
    static HICON CreateIconIndirect(PICONINFO piconinfo);
    static BOOL DestroyCursor(HCURSOR hCursor);
    static BOOL GetCursorPos(LPPOINT lpPoint);
    static BOOL SetCursorPos(int X, int Y);
    static BOOL ClipCursor(const RECT *lpRect);
    static HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
    static HDC GetDC(HWND hWnd);
    static int ReleaseDC(HWND hWnd, HDC hDC);
    static BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
    static BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

    // Wrappers that report a zero or null result after clearing the last-error code, so that a
    // failure that sets no code gets the generic description.
    static HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                HINSTANCE hInstance, LPVOID lpParam);
    static UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);

    // Wrappers with a failure test of their own.
    // Fails on a thread id of 0, or on a process id of 0 written where one was asked for.
    static DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
    // Fails on the atom 0.
    static ATOM RegisterClassA(const WNDCLASSA *lpWndClass);

    // Pass the call through.
    static BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
    static DWORD GetCurrentProcessId();
    static int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
    static HWND GetFocus();
    static HWND SetFocus(HWND hWnd);
    static int GetWindowTextLength_DoNotThrowException(HWND hWnd);
    static BOOL IsClipboardFormatAvailable(UINT format);
    static HCURSOR SetCursor(HCURSOR hCursor);
    static int GetSystemMetrics(int nIndex);
    static SHORT GetKeyState(int nVirtKey);
    static HBITMAP LoadBitmap_DoNotThrowException(HINSTANCE hInstance, LPCSTR lpBitmapName);
    static HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
    static BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData);
};
