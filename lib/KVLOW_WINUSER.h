#pragma once
// Throwing wrappers over the window-manager functions: window classes and windows, messages and
// the message loop, window timers, the enumeration of top-level windows, painting and window
// device contexts, placement, focus and capture, menus, the caret, the clipboard, cursors and
// icons, system metrics and colours, the key state, bitmap resources, display monitors, the work
// area and help. Each wrapper has the name and signature of the function it wraps, calls it once and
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
    static BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
    static BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

    // Wrappers that report a zero or null result after clearing the last-error code, so that a
    // failure that sets no code gets the generic description.
    static HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                HINSTANCE hInstance, LPVOID lpParam);
    static UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
    static HDC GetDC(HWND hWnd);
    static HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

    // Wrappers of windows, painting, placement, menus and the caret that report a zero or null result.
    static BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
    static BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
    static BOOL BringWindowToTop(HWND hWnd);
    static BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
    static BOOL DestroyCaret();
    static BOOL DestroyMenu(HMENU hMenu);
    static BOOL DrawFocusRect(HDC hDC, const RECT *lprc);
    static int FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr);
    static UINT GetCaretBlinkTime();
    static int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
    static BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
    static BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT *lpwndpl);
    static BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
    static BOOL HideCaret(HWND hWnd);
    static BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
    static HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
    static BOOL SetCaretPos(int X, int Y);
    static BOOL SetMenu(HWND hWnd, HMENU hMenu);
    static BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT *lpwndpl);
    static BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
    static BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
    static BOOL ShowCaret(HWND hWnd);
    // The same, after clearing the last-error code.
    static HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
    static HMENU CreateMenu();
    static HMENU CreatePopupMenu();
    static int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
    static BOOL InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
    static BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
    static UINT RegisterWindowMessageA(LPCSTR lpString);
    static BOOL ReleaseCapture();
    static BOOL UpdateWindow(HWND hWnd);
    static BOOL ValidateRect(HWND hWnd, const RECT *lpRect);
    static BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
    // More pass-through wrappers.
    static LRESULT DispatchMessageA(const MSG *lpMsg);
    static BOOL EnableWindow(HWND hWnd, BOOL bEnable);
    static BOOL EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
    static HMENU GetMenu(HWND hWnd);
    static DWORD GetSysColor(int nIndex);
    static LONG GetWindowLongA(HWND hWnd, int nIndex);
    static BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
    static HICON LoadIcon_DoNotThrowException(HINSTANCE hInstance, LPCSTR lpIconName);
    static BOOL MessageBeep_DoNotThrowException(UINT uType);
    static BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
    static void PostQuitMessage(int nExitCode);
    static LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    static HWND SetCapture(HWND hWnd);
    static BOOL ShowWindow(HWND hWnd, int nCmdShow);
    static BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                               const RECT *prcRect);
    static BOOL TranslateMessage(const MSG *lpMsg);

    // Wrappers with a failure test of their own.
    // Fail on -1 (no such item), after clearing the last-error code.
    static DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
    static BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
    // Fails on -1; the 0 of the quit message is not a failure. Clears the last-error code first.
    static BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
    // Fails on -1.
    static int GetMenuItemCount(HMENU hMenu);
    // Fail on 0 with the description "Function failed".
    static BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
    static BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
    // Fails on a negative result (0 passes), after clearing the last-error code.
    static int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
    // Fails on null only when the flags ask for a monitor in any case (not MONITOR_DEFAULTTONULL).
    static HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
    // Fail on 0 when the last-error code, cleared first, is then not 0.
    static LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);

    // Succeeds with (1, 1) without asking in service mode; otherwise asks up to 50 times, 100 ms
    // apart, and then, unless GetCursorPosShouldAlwaysSucceed (then (1, 1)), reports the failure.
    static bool GetCursorPosShouldAlwaysSucceed;
    // Fails on a thread id of 0, or on a process id of 0 written where one was asked for.
    static DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
    // Fails on the atom 0.
    static ATOM RegisterClassA(const WNDCLASSA *lpWndClass);
    // Fails on 0 when the last-error code, cleared first, is then not 0.
    static int ReleaseDC(HWND hWnd, HDC hDC);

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
