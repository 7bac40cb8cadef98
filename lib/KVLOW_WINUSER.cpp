#include "KVLOW_WINUSER.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {

void ReportFailure(const char *functionName) {
    KVLOW_WIN_ReportAPIFunctionFailure(functionName, nullptr, 0);
}

// The common failure test: a zero or null result is reported under the function's name.
template <class R> R Checked(R result, const char *functionName) {
    if (!result)
        ReportFailure(functionName);
    return result;
}

} // namespace

BOOL KVLOW_WINUSER::DestroyWindow(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return Checked(::DestroyWindow(hWnd), "DestroyWindow");
}

int KVLOW_WINUSER::GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    KV_TRACE_FUNCTION();
    return Checked(::GetWindowTextA(hWnd, lpString, nMaxCount), "GetWindowText");
}

BOOL KVLOW_WINUSER::KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    KV_TRACE_FUNCTION();
    return Checked(::KillTimer(hWnd, uIDEvent), "KillTimer");
}

BOOL KVLOW_WINUSER::PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    return Checked(::PostMessageA(hWnd, Msg, wParam, lParam), "PostMessage");
}

HWND KVLOW_WINUSER::CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                    int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                    HINSTANCE hInstance, LPVOID lpParam) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return Checked(::CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                                     hWndParent, hMenu, hInstance, lpParam),
                   "CreateWindowEx");
}

UINT_PTR KVLOW_WINUSER::SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return Checked(::SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc), "SetTimer");
}

DWORD KVLOW_WINUSER::GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const DWORD result = ::GetWindowThreadProcessId(hWnd, lpdwProcessId);
    if (result == 0 || (lpdwProcessId != nullptr && *lpdwProcessId == 0))
        ReportFailure("GetWindowThreadProcessId");
    return result;
}

ATOM KVLOW_WINUSER::RegisterClassA(const WNDCLASSA *lpWndClass) {
    KV_TRACE_FUNCTION();
    return Checked(::RegisterClassA(lpWndClass), "RegisterClass");
}

BOOL KVLOW_WINUSER::EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    return ::EnumWindows(lpEnumFunc, lParam);
}

DWORD KVLOW_WINUSER::GetCurrentProcessId() {
    KV_TRACE_FUNCTION();
    return ::GetCurrentProcessId();
}

int KVLOW_WINUSER::GetWindowTextLength_DoNotThrowException(HWND hWnd) {
    KV_TRACE_FUNCTION();
    return ::GetWindowTextLengthA(hWnd);
}
