#pragma once
// The picture runcase draws of each scenario's combined grid: the case's contours at the levels the
// run exports, each labelled with its level, over the case's objects the grid carries, in the
// layout of the plotter's model plot (title, key, scale bar, north arrow). The installed plotter
// draws it in batch from a plot file made for the picture, and it is saved as PNG beside the grid
// under the grid's name.

#include "KV_Array.h"
#include "KV_FileName.h"

#include <cstdint>

// The width of the pictures in pixels.
inline constexpr int32_t RunCase_PictureWidth = 1600;

// Draws the grid's picture with the contour levels; nothing when the grid does not exist. The
// picture's plot file is made beside the grid under a name of its own and removed again, so a plot
// file the user keeps for the grid is never touched; an old picture is removed first, so none is
// left that this run did not draw. A plotter that is missing, cannot start, fails or writes no
// picture throws an exception that says so.
void RunCase_DrawPlotPicture(const KV_FileName &combinedGrid, const KV_Array<double> &contourLevels);
