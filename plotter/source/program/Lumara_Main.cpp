// The plotter's program objects, constructed in this order before main: its identity, the
// application object and the plug-in personality. main hands control to the application object,
// which runs the framework's start-up stages, the message loop and the shut-down.

#include "Lumara_ApplicationShell.h"

#include "KVF_Application.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {
LumaraApplicationMetrics ApplicationMetricsInstance;
KVF_Application ApplicationInstance;
Lumara_ApplicationPersonality TheLumaraPersonalityInstance;
} // namespace

int main() {
    return ApplicationInstance.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
