/*
 * Shows the wait cursor while the progress report service displays a lengthy operation and takes
 * it away on Erase. A static initializer hands StageCallback to the initialization service, which
 * registers the single hook instance when the global stage arrives. Display and Erase share the
 * one cursor kept by LastCursor.
 */
#include "KVF_BusyCursor.h"

#include "KVF_Metrics.h"
#include "KVF_Window.h"
#include "KVR_Cursor.h"
#include "KV_InitializationService.h"

namespace {

// The cursor that was current when the wait cursor was set.
KVR_Cursor &LastCursor() {
    // Built on first use, so it doesn't depend on the order of static initialization across
    // sources.
    static KVR_Cursor cursor;
    return cursor;
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KVF_ProgressReportService_DisplayHook_BusyCursor::Register();
}

const bool Registered = (KV_InitializationService::Register(&StageCallback), true);

} // namespace

KVF_ProgressReportService_DisplayHook_BusyCursor::~KVF_ProgressReportService_DisplayHook_BusyCursor() =
    default;

void KVF_ProgressReportService_DisplayHook_BusyCursor::Register() {
    static KVF_ProgressReportService_DisplayHook_BusyCursor DisplayHook_BusyCursor;
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    KV_ProgressReportService_RegisterSecondaryDisplayHook(&DisplayHook_BusyCursor);
}

void KVF_ProgressReportService_DisplayHook_BusyCursor::Display() {
    // Has to come before SetCursor, or the wait cursor itself would be saved.
    LastCursor() = KVR_Cursor::GetCursor();
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Wait));
    KVR_Cursor::UseCursor();
}

void KVF_ProgressReportService_DisplayHook_BusyCursor::Erase() {
    // The glyph under the mouse knows best which cursor belongs there now.
    if (KVF_Window *window = KVF_Window::GetFocusWindow()) {
        window->SetCursorViaSetMouseCursorMessage();
        return;
    }
    KVR_Cursor::SetCursor(LastCursor());
    KVR_Cursor::UseCursor();
}
