#pragma once
// The case editor's "Plot" command: it hands one of the current case's combined grids to the
// plotter, Lumara, started as a program of its own that the editor neither waits for nor watches.
// The plotter gets the grid's plot file (the grid's name with the plot extension) when one exists,
// else a new plot file copied from the model plot template together with the grid. The plotter in
// batch also draws a run's picture of each scenario's grid, from a plot file made for it.

#include "KV_FileName.h"

#include <cstdint>
#include <string>
#include <vector>

// Offers the scenarios whose combined grid exists, in scenario order: none shows "No Grid Files
// Available", one is plotted at once, more ask which one (a cancel there throws the user's cancel
// and touches nothing). A metric that makes no grid throws "No grid to display" before any file is
// looked at. A failed start throws, after deleting a plot file that this call made.
void Dravik_RunLumara();

// The plot file of a grid: the grid's absolute name with the plot extension.
KV_FileName Dravik_GetLumaraPlotFileName(const KV_FileName &grid);
// The plotter's argument vector for the grid, the plotter starting in the grid's folder: its
// program's absolute path, then the plot file's name alone when the plot file exists, else
// "-LoadPlotSetGrid", the plot file's name and the grid's name. Names are given without their folder.
std::vector<std::string> Dravik_GetLumaraArguments(const KV_FileName &grid, bool plotFileExists);

// Copies the model plot template to the grid's plot file when it has none, as the Plot command
// does; whether the copy was made (an existing plot file is left as it is).
bool Dravik_CopyModelPlotFileIfMissing(const KV_FileName &grid);

// The picture of a grid's plot: the grid's absolute name with the extension "png".
KV_FileName Dravik_GetLumaraPictureFileName(const KV_FileName &grid);
// The plotter's argument vector that draws the grid with the plot file's layout into the picture
// file, the given number of pixels wide, the plotter starting in the grid's folder: its program's
// absolute path, "-exporttopng", the grid's, the plot file's and the picture file's names without
// their folder (both lie in the grid's folder), and the width.
std::vector<std::string> Dravik_GetLumaraPictureArguments(const KV_FileName &grid,
                                                          const KV_FileName &plotFile,
                                                          const KV_FileName &picture, int32_t widthInPixels);
