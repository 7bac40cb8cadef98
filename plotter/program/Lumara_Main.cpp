// The plotter's program objects, constructed in this order before main: its identity, the
// application object and the plug-in personality. main hands control to the application object,
// which runs the framework's start-up stages, the message loop and the shut-down.

#include "Lumara_ApplicationShell.h"

#include "KVF_Application.h"
#include "Lumara_Extension.h"
#include "Lumara_MultipleGridCombiningTool.h"
#include "Lumara_ProgressReportService.h"
#include "Lumara_Toolbar.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {
LumaraApplicationMetrics ApplicationMetricsInstance;
KVF_Application ApplicationInstance;
Lumara_ApplicationPersonality TheLumaraPersonalityInstance;
// The library units that register themselves at start-up, each linked in through its anchor.
int *const LinkedUnits[] = {Lumara_Toolbar_LinkAnchor(), Lumara_ProgressReportService_LinkAnchor(),
                            Lumara_Extension_LinkAnchor(), Lumara_MultipleGridCombiningTool_LinkAnchor()};
} // namespace

int main() {
    return ApplicationInstance.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
