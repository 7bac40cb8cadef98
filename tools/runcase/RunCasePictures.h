#pragma once
// The picture runcase draws of each scenario's combined grid: the grid's plot as the case editor's
// Plot command makes it (the grid's plot file, else a copy of the plot template), drawn by the
// installed plotter in batch with the plot's layout (title, contours over the case's objects, scale
// bar, north arrow) and saved as PNG beside the grid under the grid's name.

#include "KV_FileName.h"

#include <cstdint>

// The width of the pictures in pixels.
inline constexpr int32_t RunCase_PictureWidth = 1600;

// Draws the grid's plot picture; nothing when the grid does not exist. A plot file copied from
// the template for the picture is removed again, so the Plot command later finds the folder as it
// was; an old picture is removed first, so none is left that this run did not draw. A plotter that
// is missing, cannot start, fails or writes no picture throws an exception that says so.
void RunCase_DrawPlotPicture(const KV_FileName &combinedGrid);
