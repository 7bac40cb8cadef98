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

// Availability and queries of the elevation grid (see Dravik_TerrainGrid.h); the accessors need an
// available grid.
bool Dravik_ElevationGrid_IsGridAvailable();
const KVCG_RegularGridScalarField &Dravik_ElevationGrid_GetGridScalarField();
double Dravik_ElevationGrid_GetMinValue();
double Dravik_ElevationGrid_GetMaxValue();
// A point in storage coordinates; the case's default outside the grid.
double Dravik_ElevationGrid_GetElevationAtPoint(const KV_Point<double> &storagePoint);
