#pragma once
// The ground impedance grid of the current case: its area, which frames the chunk's home view, and
// its building into the ".imp" grid file the models read.

#include "Dravik_TerrainGrid.h"

Dravik_BBox Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords();
Dravik_BBox Dravik_GetImpedanceDefaultHomeView();
void Dravik_ImpedanceGrid_CreateGrid();
