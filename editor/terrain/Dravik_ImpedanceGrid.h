#pragma once
// The ground impedance grid of the current case: its area, which frames the chunk's home view, and
// its building into the ".imp" grid file the models read.

#include "Dravik_TerrainGrid.h"

Dravik_BBox Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords();
Dravik_BBox Dravik_GetImpedanceDefaultHomeView();
void Dravik_ImpedanceGrid_CreateGrid();

// Availability and queries of the impedance grid (see Dravik_TerrainGrid.h); the accessors need an
// available grid.
bool Dravik_ImpedanceGrid_IsGridAvailable();
const KVCG_RegularGridScalarField &Dravik_ImpedanceGrid_GetGridScalarField();
double Dravik_ImpedanceGrid_GetMinValue();
double Dravik_ImpedanceGrid_GetMaxValue();
// A point in storage coordinates; the case's default outside the grid.
double Dravik_ImpedanceGrid_GetImpedanceAtPoint(const KV_Point<double> &storagePoint);
