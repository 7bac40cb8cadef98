// The plotter's program objects, constructed in this order before main: its identity, the
// application object and the plug-in personality. main hands control to the application object,
// which runs the framework's start-up stages, the message loop and the shut-down.

#include "Lumara_ApplicationShell.h"

#include "KVF_Application.h"
#include "KVF_CommandLineUsage.h"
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
    KVF_SetCommandLineUsage(
        {"[PLOT OR GRID FILE]",
         "The plotter: draws, combines, exports and prints the noise grids of the suite.",
         {{"-loadplotsetgrid", "PLOT GRID", "opens the plot on the grid", false},
          {"-exporttodxf", "GRID PLOT DXF longlat|default",
           "exports what the plot draws to a DXF file, then ends", true},
          {"-se", "GRID [SYSTEM [PLOT [SHAPEFILE]]]", "exports what the plot draws to shapefiles, then ends",
           true},
          {"-exporttopng", "GRID PLOT PNG WIDTH",
           "draws the plot with its layout into a PNG picture, then ends", true},
          {"-pi", "GRID [SYSTEM [POINTS [OUTPUT]]]", "interpolates the grid at a list of points, then ends",
           true},
          {"-halverycombine", "OPTIONS", "combines the grids its options file names, then ends", true}},
         {"SYSTEM is \"default\", the grid's own coordinate system, or a coordinate-system file\n"
          "(\".coordsys\" is added to a name without an extension). An argument left out is named after\n"
          "GRID: SYSTEM GRID.coordsys, PLOT GRID.lmr, SHAPEFILE GRID.shp (the contour layers are\n"
          "written beside it as GRID_<layer>_<kind>.shp), POINTS GRID.pts, OUTPUT GRID.out.",
          "-halverycombine keeps every node of the base grid that lies outside another grid with its own\n"
          "value, so a difference shows the base grid's levels there, and leaves a node missing in\n"
          "either grid missing in the result."}});
    return ApplicationInstance.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
