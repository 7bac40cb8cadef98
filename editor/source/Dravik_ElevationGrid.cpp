/*
 * Ties the shared terrain grid code to the elevation family, so the home view, the grid area and
 * the grid building all concern the same chunk family.
 */
#include "Dravik_ElevationGrid.h"

#include "Dravik_Case.h"

namespace {
constexpr Dravik_TerrainFamily Family = Dravik_TerrainFamily::Elevation;
}

Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(Dravik_Case &aCase) {
    return Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, Family);
}

Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    // Without a current case the result is a default-constructed box.
    return aCase ? Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(*aCase) : Dravik_BBox();
}

Dravik_BBox Dravik_GetElevationDefaultHomeView() {
    return Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords();
}

void Dravik_ElevationGrid_CreateGrid() {
    Dravik_TerrainGrid_CreateGrid(Family);
}
