#pragma once
// The plot a run's picture of a scenario grid is drawn from: the plotter's model plot (its layout,
// styles and annotation rules) with the contour levels the case exports, every level drawn in the
// primary style and labelled with its level and units, contours left open where they reach the edge
// of the grid instead of being closed along it, and a key that says what is drawn. The plot is
// written as a plot file of its own, so the grid's plot file, if the user keeps one, is untouched.

#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_String.h"
#include "SRBGF_SectionTree.h"

#include <vector>

// The level as the plotter's "{Level}" symbol writes it (six significant digits).
KV_String Dravik_FormatContourPictureLevel(double level);

// The levels, in the order given, whose contour in the grid runs along the edge of the grid's
// defined area somewhere: the grid ends before such a contour closes.
std::vector<double> Dravik_GetContourLevelsReachingGridEdge(const SRBGF_SectionTree &grid,
                                                            const KV_Array<double> &levels);

// The picture's key: the metric and units (as plot symbols), the levels drawn, that each is
// labelled with its level, the levels that reach the grid's edge (left open there, the grid being
// smaller than they are), and the grid's name (as a plot symbol). Of a grid without units (its
// metric section names none) the key says nothing of units.
KV_String Dravik_GetContourPictureKeyText(const KV_Array<double> &levels,
                                          const std::vector<double> &reachingEdge, bool gridHasUnits = true);

// Writes the picture's plot file: the model plot file with the levels and the key text put in, as
// said at the top. The plot's title names the grid, since the picture's plot file has a name of
// its own. Of a grid without units, no title or label names them. A model plot that cannot be
// read, or lacks the primary contour style, throws.
void Dravik_WriteContourPicturePlot(const KV_FileName &modelPlot, const KV_FileName &plotFile,
                                    const KV_Array<double> &levels, const KV_String &keyText,
                                    bool gridHasUnits = true);
