/*
 * Ties the shared terrain grid code to the impedance family, for the home view, grid area and grid
 * building alike.
 */
#include "Dravik_ImpedanceGrid.h"

#include "Dravik_Case.h"

namespace {
constexpr Dravik_TerrainFamily Family = Dravik_TerrainFamily::Impedance;
}

Dravik_BBox Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    // No current case gives a default-constructed box.
    return aCase ? Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(*aCase, Family) : Dravik_BBox();
}

Dravik_BBox Dravik_GetImpedanceDefaultHomeView() {
    return Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords();
}

void Dravik_ImpedanceGrid_CreateGrid() {
    Dravik_TerrainGrid_CreateGrid(Family);
}
