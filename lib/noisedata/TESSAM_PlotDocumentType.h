#pragma once
// The plotter's plot files are registry documents of this type. The case editor writes plot files
// too (the picture of a run's contours), so both programs take the type's name and identifier from
// here.

#include "KV_String.h"
#include "KV_UID.h"

inline constexpr const char *TESSAM_PlotDocumentTypeName = "LumaraPlot";

inline const KV_UID &TESSAM_GetPlotDocumentTypeUID() {
    static const KV_UID uid(KV_String("0012-fcf8-0000-cd60-0471-aea4-7cba-4866"));
    return uid;
}
