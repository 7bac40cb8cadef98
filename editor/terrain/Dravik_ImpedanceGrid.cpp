/*
 * Gives the impedance side of the terrain grid code shared with elevation: the functions pass the
 * impedance family on to the common routines or read that family's cache. The field, minimum and
 * maximum may be asked for only once a grid is available, so callers test that first.
 */
#include "Dravik_ImpedanceGrid.h"

#include "Dravik_Case.h"

#include "KV_Assert.h"

namespace {
constexpr Dravik_TerrainFamily Family = Dravik_TerrainFamily::Impedance;
constexpr const char *SourceFile = "editor/terrain/Dravik_ImpedanceGrid";
} // namespace

Dravik_BBox Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    // Without a current case the result is a default-constructed box, which the home view then
    // receives too.
    return aCase ? Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(*aCase, Family) : Dravik_BBox();
}

Dravik_BBox Dravik_GetImpedanceDefaultHomeView() {
    return Dravik_ImpedanceGrid_ComputeGridBBoxInPlaneCoords();
}

void Dravik_ImpedanceGrid_CreateGrid() {
    Dravik_TerrainGrid_CreateGrid(Family);
}

bool Dravik_ImpedanceGrid_IsGridAvailable() {
    return Dravik_TerrainGrid_IsGridAvailable(Family);
}

const KVCG_RegularGridScalarField &Dravik_ImpedanceGrid_GetGridScalarField() {
    // The check comes first because the field is dereferenced below. The caller gets a reference
    // into the family's shared cache, not a copy.
    KV_AssertText(Dravik_ImpedanceGrid_IsGridAvailable(), "Dravik_ImpedanceGrid_IsGridAvailable()",
                  SourceFile);
    return *Dravik_GetTerrainGridCache(Family).ScalarField;
}

double Dravik_ImpedanceGrid_GetMinValue() {
    KV_AssertText(Dravik_ImpedanceGrid_IsGridAvailable(), "Dravik_ImpedanceGrid_IsGridAvailable()",
                  SourceFile);
    return Dravik_GetTerrainGridCache(Family).MinValue;
}

double Dravik_ImpedanceGrid_GetMaxValue() {
    KV_AssertText(Dravik_ImpedanceGrid_IsGridAvailable(), "Dravik_ImpedanceGrid_IsGridAvailable()",
                  SourceFile);
    return Dravik_GetTerrainGridCache(Family).MaxValue;
}

double Dravik_ImpedanceGrid_GetImpedanceAtPoint(const KV_Point<double> &storagePoint) {
    return Dravik_TerrainGrid_GetValueAtPoint(Family, storagePoint);
}
