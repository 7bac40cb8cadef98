#pragma once
// Plot files and plot handles. A plot file (".lmr") holds a plot's options only, as an XML
// registry document of the type "LumaraPlot"; an older binary form is still read. Plots are shared
// through handles: every user of one file name sees one loaded plot, read once.

#include "KVEX_DataHandle.h"
#include "Lumara_Plot.h"
#include "TESSAM_PlotDocumentType.h"

using LumaraPlotFormatInfoType = int32_t;
using LumaraPlotHandle = KVEX_DataView<LumaraPlot, LumaraPlotFormatInfoType>;

// Load options of Lumara_GetPlotHandle: 1 reports a failed read or a missing file once, as a
// non-fatal error, and goes on with a new default plot bound to the name; 2 makes a missing file
// an error unless its base name begins with the default name "Unnamed"; 4 reads the values that
// cannot be read as stored at their defaults, each named in the plot read
// (LumaraPlot::GetValuesReadAtDefaultsDescriptions).
enum Lumara_PlotLoadOptionType : uint32_t {
    Lumara_PlotLoadOption_ReportErrors = 1,
    Lumara_PlotLoadOption_FileMustExist = 2,
    Lumara_PlotLoadOption_UnreadableValuesAtDefaults = 4
};

LumaraPlotHandle Lumara_GetPlotHandle(const KV_FileName &fileName, uint32_t loadOptions);
// The same, the plot drawn on the grid in place of the one its file names (the file itself is not
// changed): a grid of the same name that the file names is said, by both whole paths.
LumaraPlotHandle Lumara_GetPlotHandleOnGrid(const KV_FileName &fileName, const KV_FileName &grid,
                                            uint32_t loadOptions);
// Whether the file is loaded as a plot, or holds one.
bool Lumara_ContainsPlot(const KV_FileName &fileName);

// The marker that begins the older binary plot files.
const KV_String &Lumara_GetBinaryPlotFileMarker();
