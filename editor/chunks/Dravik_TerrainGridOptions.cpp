#include "Dravik_TerrainGridOptions.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

namespace {
// The point stored under the key, each coordinate within lowest to highest.
KV_Point<double> BoundedPoint(const KV_RegistryFolder *folder, const KV_String &key,
                              const KV_Point<double> &defaultPoint, double lowest, double highest) {
    const KV_Point<double> point = Dravik_GetStoredPoint(folder, key, defaultPoint);
    Dravik_CheckBoundedDouble(key + "/X", point.x, lowest, highest);
    Dravik_CheckBoundedDouble(key + "/Y", point.y, lowest, highest);
    return point;
}
} // namespace

const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_TerrainGridCenter{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { Dravik_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return BoundedPoint(f, k, d, Dravik_GetMinGridCenterLocation(), Dravik_GetMaxGridCenterLocation());
    },
    KV_HashWithOperator<KV_Point<double>>, nullptr,
    [](const KV_Point<double> &v) { return KV_Point<double>(v.x + 10.0, v.y + 20.0); }};

const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_TerrainGridExtent{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { Dravik_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return BoundedPoint(f, k, d, Dravik_GetMinGridExtent(), Dravik_GetMaxGridExtent());
    },
    KV_HashWithOperator<KV_Point<double>>, nullptr,
    [](const KV_Point<double> &v) { return KV_Point<double>(v.x + 10.0, v.y + 20.0); }};

Dravik_BBox Dravik_TerrainGridOptions::ComputeGridArea(Dravik_Case &aCase) const {
    switch (GridAreaMethod) {
    case GridAreaMethod_SameAsNoiseGrid: {
        const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        return grid ? grid->GetGridBBoxInPlaneCoords() : Dravik_BBox();
    }
    case GridAreaMethod_Manual:
        return Dravik_BBox(GridArea_Manual_CenterLocation.x - GridArea_Manual_Extent.x / 2,
                           GridArea_Manual_CenterLocation.y - GridArea_Manual_Extent.y / 2,
                           GridArea_Manual_Extent.x, GridArea_Manual_Extent.y);
    }
    // A number from a case file: no area, without ending the program.
    return Dravik_BBox();
}
