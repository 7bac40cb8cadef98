// The monitor area queries of the metrics unit. Each first asks how many monitors there are: with
// one, the screen and work area metrics answer at once without asking the system for a monitor.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"

#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "lib/KVF/KVF_Metrics";

// A latch: KVF_IsMultiMonitorSupportActive sets it, and nothing in this unit clears it, so the
// queries go on asking the system even if the monitor count later drops to one.
bool MultiMonitorSupportActive = false;

enum class AreaKind { Screen, Workspace };

KV_Rectangle<int32_t> Fallback(AreaKind kind) {
    return KVF_GetAreaMetric(kind == AreaKind::Screen ? KVF_AreaMetric_Screen : KVF_AreaMetric_WorkArea);
}

// A RECT's right and bottom lie just past the area, so plain differences give the width and
// height. A monitor left of the primary one with left -1280 and right 0 becomes left -1280, width
// 1280.
KV_Rectangle<int32_t> AsRectangle(const RECT &r) {
    return KV_Rectangle<int32_t>(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

KV_Rectangle<int32_t> MonitorArea(HMONITOR monitor, AreaKind kind) {
    KV_AssertText(monitor != nullptr, "hMon", SourceFile);
    // Where the assertion returns, a null monitor still gets the metric's answer.
    if (!monitor)
        return Fallback(kind);
    MONITORINFO info{};
    // GetMonitorInfoA requires the structure size to be filled in before the call.
    info.cbSize = sizeof info;
    KVLOW_WINUSER::GetMonitorInfoA(monitor, &info);
    return AsRectangle(kind == AreaKind::Screen ? info.rcMonitor : info.rcWork);
}

// The main window stands in for a glyph in no window; without an application object there is
// none, and the fallback answers.
KV_Rectangle<int32_t> HandleMonitorArea(HWND window, AreaKind kind) {
    if (!KVF_IsMultiMonitorSupportActive())
        return Fallback(kind);
    if (!window)
        window = KVLOW_WIN_GetMainWindowHandle();
    if (!window)
        return Fallback(kind);
    // A window that touches no monitor counts as being on the primary one, so a handle still comes
    // back for MonitorArea, which asserts on null.
    return MonitorArea(KVLOW_WINUSER::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), kind);
}

// A null glyph and a glyph whose parent window handle is null take the same route:
// HandleMonitorArea puts the main window in their place.
KV_Rectangle<int32_t> GlyphMonitorArea(const KVF_Glyph *glyph, AreaKind kind) {
    return HandleMonitorArea(glyph ? glyph->GetParentWindowHandle() : nullptr, kind);
}

KV_Rectangle<int32_t> MouseLocationMonitorArea(AreaKind kind) {
    if (!KVF_IsMultiMonitorSupportActive())
        return Fallback(kind);
    POINT p{};
    // Without a cursor position the primary monitor answers, since the point (0, 0) is its upper
    // left corner.
    if (!::GetCursorPos(&p))
        return MonitorArea(KVLOW_WINUSER::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), kind);
    return MonitorArea(KVLOW_WINUSER::MonitorFromPoint(p, MONITOR_DEFAULTTOPRIMARY), kind);
}

KV_Point<int32_t> SizeOf(const KV_Rectangle<int32_t> &r) {
    return KV_Point<int32_t>(r.width, r.height);
}

} // namespace

bool KVF_IsMultiMonitorSupportActive() {
    // The system is asked only until it first reports more than one monitor; after that the flag
    // answers alone.
    if (!MultiMonitorSupportActive && KVLOW_WINUSER::GetSystemMetrics(SM_CMONITORS) > 1)
        MultiMonitorSupportActive = true;
    return MultiMonitorSupportActive;
}

KV_Rectangle<int32_t> KVF_GetGlyphMonitorScreenArea(const KVF_Glyph *glyph) {
    return GlyphMonitorArea(glyph, AreaKind::Screen);
}

KV_Rectangle<int32_t> KVF_GetGlyphMonitorWorkspaceArea(const KVF_Glyph *glyph) {
    return GlyphMonitorArea(glyph, AreaKind::Workspace);
}

KV_Rectangle<int32_t> KVF_GetMouseLocationMonitorScreenArea() {
    return MouseLocationMonitorArea(AreaKind::Screen);
}

KV_Rectangle<int32_t> KVF_GetMouseLocationMonitorWorkspaceArea() {
    return MouseLocationMonitorArea(AreaKind::Workspace);
}

KV_Rectangle<int32_t> KVF_GetLocationMonitorScreenArea(KV_Point<int32_t> location) {
    if (!KVF_IsMultiMonitorSupportActive())
        return Fallback(AreaKind::Screen);
    // A point off every monitor goes to the closest one, not to the primary as in the mouse query.
    // With monitors spanning x 0 to 1919 and 1920 to 3839, a point at x 5000 gets the second.
    return MonitorArea(
        KVLOW_WINUSER::MonitorFromPoint(POINT{location.x, location.y}, MONITOR_DEFAULTTONEAREST),
        AreaKind::Screen);
}

KV_Point<int32_t> KVF_GetGlyphMonitorScreenSizeInPixels(const KVF_Glyph *glyph) {
    if (!KVF_IsMultiMonitorSupportActive())
        return KVF_GetSizeMetric(KVF_SizeMetric_ScreenSizeInPixels);
    // The area query tests for several monitors again, but the flag is set by now, so this costs
    // no further system call.
    return SizeOf(KVF_GetGlyphMonitorScreenArea(glyph));
}

KV_Point<int32_t> KVF_GetMouseLocationMonitorScreenSizeInPixels() {
    if (!KVF_IsMultiMonitorSupportActive())
        return KVF_GetSizeMetric(KVF_SizeMetric_ScreenSizeInPixels);
    return SizeOf(KVF_GetMouseLocationMonitorScreenArea());
}

KV_Rectangle<int32_t> KVF_GetVirtualScreenArea() {
    if (!KVF_IsMultiMonitorSupportActive())
        return Fallback(AreaKind::Screen);
    // The bounding rectangle of all monitors, whose origin can be negative. A 1280 pixel wide
    // monitor directly left of a 1920 pixel wide primary gives left -1280 and width 3200.
    return KV_Rectangle<int32_t>(KVLOW_WINUSER::GetSystemMetrics(SM_XVIRTUALSCREEN),
                                 KVLOW_WINUSER::GetSystemMetrics(SM_YVIRTUALSCREEN),
                                 KVLOW_WINUSER::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 KVLOW_WINUSER::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// A window whose handle is null is treated like a null window.
KV_Rectangle<int32_t> KVF_GetWindowMonitorScreenArea(KVF_Window *window) {
    return HandleMonitorArea(window ? window->GetWindowHandle() : nullptr, AreaKind::Screen);
}

KV_Rectangle<int32_t> KVF_GetWindowMonitorWorkspaceArea(KVF_Window *window) {
    return HandleMonitorArea(window ? window->GetWindowHandle() : nullptr, AreaKind::Workspace);
}

KV_Rectangle<int32_t> KVF_GetApplicationMonitorScreenArea() {
    return KVF_GetGlyphMonitorScreenArea(nullptr);
}

KV_Rectangle<int32_t> KVF_GetApplicationMonitorWorkspaceArea() {
    return KVF_GetGlyphMonitorWorkspaceArea(nullptr);
}

// With several monitors but no main window, the size is that of the screen area metric.
KV_Point<int32_t> KVF_GetApplicationMonitorScreenSizeInPixels() {
    return KVF_GetGlyphMonitorScreenSizeInPixels(nullptr);
}
