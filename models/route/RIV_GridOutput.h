#pragma once
// The text grid file of a run (the ASCII form of the grid file, version 2.5): source, metric, local
// coordinate system, the grid corners, routes, operating areas, avoidance circles and specific points,
// and the level grid, one value per node, column by column.

#include "RIV_State.h"

namespace rivvel {

// Writes the whole file on the open grid unit and closes it; raises levels below 35 dB to 35 and
// replaces the corner node (1, 1) by the mean of its three neighbours first.
void WRTEXTGRID(Run &run, LevelGrid &grid);

} // namespace rivvel
