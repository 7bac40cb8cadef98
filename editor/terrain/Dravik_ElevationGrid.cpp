/*
 * Gives the elevation side of the terrain grid code by passing the elevation family to the shared
 * functions. The grid's field and its extremes live in that family's cache, so they must be built
 * with the create call before the accessors are used; the area can be asked for without a built
 * grid.
 */
#include "Dravik_ElevationGrid.h"

#include "Dravik_Case.h"

#include "KV_Assert.h"

namespace {
constexpr Dravik_TerrainFamily Family = Dravik_TerrainFamily::Elevation;
constexpr const char *SourceFile = "editor/terrain/Dravik_ElevationGrid";
} // namespace

Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(Dravik_Case &aCase) {
    return Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, Family);
}

Dravik_BBox Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(*aCase) : Dravik_BBox();
}

Dravik_BBox Dravik_GetElevationDefaultHomeView() {
    return Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords();
}

void Dravik_ElevationGrid_CreateGrid() {
    Dravik_TerrainGrid_CreateGrid(Family);
}

bool Dravik_ElevationGrid_IsGridAvailable() {
    return Dravik_TerrainGrid_IsGridAvailable(Family);
}

const KVCG_RegularGridScalarField &Dravik_ElevationGrid_GetGridScalarField() {
    // Checked first because the next statement dereferences the cached field. The caller gets a
    // reference into the cache, not a copy.
    KV_AssertText(Dravik_ElevationGrid_IsGridAvailable(), "Dravik_ElevationGrid_IsGridAvailable()",
                  SourceFile);
    return *Dravik_GetTerrainGridCache(Family).ScalarField;
}

double Dravik_ElevationGrid_GetMinValue() {
    KV_AssertText(Dravik_ElevationGrid_IsGridAvailable(), "Dravik_ElevationGrid_IsGridAvailable()",
                  SourceFile);
    return Dravik_GetTerrainGridCache(Family).MinValue;
}

double Dravik_ElevationGrid_GetMaxValue() {
    KV_AssertText(Dravik_ElevationGrid_IsGridAvailable(), "Dravik_ElevationGrid_IsGridAvailable()",
                  SourceFile);
    return Dravik_GetTerrainGridCache(Family).MaxValue;
}

// Unlike the accessors above, this makes no availability check of its own and leaves that case to
// the shared function.
double Dravik_ElevationGrid_GetElevationAtPoint(const KV_Point<double> &storagePoint) {
    return Dravik_TerrainGrid_GetValueAtPoint(Family, storagePoint);
}
