#pragma once
// Keys of a plot file's plot options that the case editor sets too, when it writes the plot file of
// a run's picture: the plotter reads them under these names.

inline constexpr const char *TESSAM_PlotKey_ContourLevelsMethod = "ContourLevelsMethod";
inline constexpr const char *TESSAM_PlotKey_ManualExactLevels = "ContourLevels_ManualExact_Levels";
inline constexpr const char *TESSAM_PlotKey_ContourStyles = "ContourStyles";
inline constexpr const char *TESSAM_PlotKey_ContourLabelMethod = "ContourLabelMethod";
inline constexpr const char *TESSAM_PlotKey_ClipContoursAtGridEdge = "ClipContoursAtEdgeOfGrid";
inline constexpr const char *TESSAM_PlotKey_LegendForm = "Legend_Form";
