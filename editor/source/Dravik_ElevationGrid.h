#pragma once
// The elevation grid of the current case: its area, which frames the chunk's home view, and its
// building into the ".elv" grid file the models read.

#include "Dravik_TerrainGrid.h"

// The grid area of the elevation chunk in plane coordinates; the empty box when the case has none
// or its area method is outside the table.
Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords();
Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(Dravik_Case &aCase);
Dravik_BBox Dravik_GetElevationDefaultHomeView();
void Dravik_ElevationGrid_CreateGrid();
