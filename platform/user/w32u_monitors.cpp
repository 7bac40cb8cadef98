// Display monitors and the work area. The screen has a single monitor that is the whole virtual
// screen; its size is read from the screen metrics each time, so a test that changes the GDI
// screen device sees the monitor change with it. The work area is the display's (the X desktop's
// panels left out), or the whole screen.

#include "w32_user_api.h"

#include "w32_error.h"
#include "w32_kernel.h"
#include "w32u_backend.h"

#include <algorithm>
#include <cstring>

namespace {

// The one monitor's handle: a fixed value, never null and never a pointer into this process.
HMONITOR const PrimaryMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x00010001));

const char PrimaryMonitorDevice[] = "\\\\.\\DISPLAY1";

RECT ScreenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The screen without the desktop's panels, as the display says.
RECT WorkRect() {
    const RECT screen = ScreenRect();
    RECT work{};
    if (!w32u::TheBackend().WorkArea(&work))
        return screen;
    work.left = std::max(work.left, screen.left);
    work.top = std::max(work.top, screen.top);
    work.right = std::min(work.right, screen.right);
    work.bottom = std::min(work.bottom, screen.bottom);
    return work.left < work.right && work.top < work.bottom ? work : screen;
}

bool Contains(const RECT &r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags) {
    if (Contains(ScreenRect(), pt))
        return PrimaryMonitor;
    // Off the screen the only monitor is both the primary and the nearest one.
    return dwFlags == MONITOR_DEFAULTTOPRIMARY || dwFlags == MONITOR_DEFAULTTONEAREST ? PrimaryMonitor
                                                                                      : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    if (hMonitor != PrimaryMonitor) {
        SetLastError(ERROR_INVALID_MONITOR_HANDLE);
        return FALSE;
    }
    if (!lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXA))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpmi->rcMonitor = ScreenRect();
    lpmi->rcWork = WorkRect();
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    if (lpmi->cbSize == sizeof(MONITORINFOEXA)) {
        // The caller said by cbSize that the structure is the extended one.
        char *device = reinterpret_cast<MONITORINFOEXA *>(lpmi)->szDevice;
        std::memset(device, 0, CCHDEVICENAME);
        std::memcpy(device, PrimaryMonitorDevice, sizeof PrimaryMonitorDevice);
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData) {
    if (!lpfnEnum) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT r = ScreenRect();
    if (lprcClip) {
        r.left = std::max(r.left, lprcClip->left);
        r.top = std::max(r.top, lprcClip->top);
        r.right = std::min(r.right, lprcClip->right);
        r.bottom = std::min(r.bottom, lprcClip->bottom);
    }
    if (r.left < r.right && r.top < r.bottom)
        lpfnEnum(PrimaryMonitor, hdc, &r, dwData);
    return TRUE;
}

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
    (void)uiParam;
    (void)fWinIni;
    if (uiAction == SPI_GETWORKAREA && pvParam) {
        *static_cast<RECT *>(pvParam) = WorkRect();
        return TRUE;
    }
    if (uiAction == SPI_GETKEYBOARDCUES && pvParam) {
        *static_cast<BOOL *>(pvParam) = FALSE;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
