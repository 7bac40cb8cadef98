#pragma once
// Throwing wrappers over the window-manager functions: window classes and windows, posted
// messages, window timers and the enumeration of top-level windows. Each wrapper has the name and
// signature of the function it wraps, calls it once and returns its result; a failure is handed
// to KVLOW_WIN_ReportAPIFunctionFailure, which by the report method throws, ends the program or
// only logs (then the wrapper returns the failing result). The pass-through wrappers and the
// _DoNotThrowException forms report nothing.

#include <w32_kernel_types.h>
#include <w32_user.h>

class KVLOW_WINUSER {
public:
    KVLOW_WINUSER() = delete;

    // Wrappers that report a zero or null result.
    static BOOL DestroyWindow(HWND hWnd);
    static int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
    static BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
    static BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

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
    static int GetWindowTextLength_DoNotThrowException(HWND hWnd);
};
