#pragma once
// Keys of a plot file's plot options that the case editor sets too, when it writes the plot file of
// a run's picture: the plotter reads them under these names.

#include <cstdint>

inline constexpr const char *TESSAM_PlotKey_ContourLevelsMethod = "ContourLevelsMethod";
inline constexpr const char *TESSAM_PlotKey_ManualExactLevels = "ContourLevels_ManualExact_Levels";
inline constexpr const char *TESSAM_PlotKey_ContourStyles = "ContourStyles";
inline constexpr const char *TESSAM_PlotKey_ContourLabelMethod = "ContourLabelMethod";
inline constexpr const char *TESSAM_PlotKey_ClipContoursAtGridEdge = "ClipContoursAtEdgeOfGrid";
inline constexpr const char *TESSAM_PlotKey_LegendForm = "Legend_Form";

// The stored values of the two methods the run's picture sets; plot files hold them, so they are
// fixed.
namespace TESSAM_PlotOption {
enum ContourLevelsMethodType : int32_t {
    ContourLevelsMethod_Automatic = 0,
    ContourLevelsMethod_Manual = 1,
    ContourLevelsMethod_ManualExact = 2
};
enum ContourLabelMethodType : int32_t { ContourLabelMethod_None = 0, ContourLabelMethod_Automatic = 1 };
} // namespace TESSAM_PlotOption
