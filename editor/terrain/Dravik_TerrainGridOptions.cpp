/*
 * Stores the shared terrain grid options in a registry folder, reads them back, feeds them to a
 * digest and turns them into the grid's box. Save and Load must agree on the key strings, and a
 * new field belongs in both and in Hash.
 */
#include "Dravik_TerrainGridOptions.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

void Dravik_TerrainGridOptions::Save(KV_RegistryFolder *folder) const {
    KV_SetDouble(folder, "GridSpacing_Manual", GridSpacing_Manual);
    KV_SetInt32(folder, "GridAreaMethod", GridAreaMethod);
    Dravik_SetPoint(folder, "GridArea_Manual_CenterLocation", GridArea_Manual_CenterLocation);
    Dravik_SetPoint(folder, "GridArea_Manual_Extent", GridArea_Manual_Extent);
    KV_SetInt32(folder, "MapDisplayMode", MapDisplayMode);
}

void Dravik_TerrainGridOptions::Load(const KV_RegistryFolder *folder) {
    // A fresh object supplies the fallbacks, so a missing key gives the initial value, such as a
    // spacing of 152.4, not what this object held before.
    const Dravik_TerrainGridOptions defaults;
    GridSpacing_Manual = KV_GetDouble(folder, "GridSpacing_Manual", defaults.GridSpacing_Manual);
    // The enum's underlying type is int32_t, so a number outside the table survives the cast and
    // Save writes it back unchanged.
    GridAreaMethod =
        static_cast<GridAreaMethodType>(KV_GetInt32(folder, "GridAreaMethod", defaults.GridAreaMethod));
    GridArea_Manual_CenterLocation =
        Dravik_GetPoint(folder, "GridArea_Manual_CenterLocation", defaults.GridArea_Manual_CenterLocation);
    GridArea_Manual_Extent =
        Dravik_GetPoint(folder, "GridArea_Manual_Extent", defaults.GridArea_Manual_Extent);
    MapDisplayMode =
        static_cast<MapDisplayModeType>(KV_GetInt32(folder, "MapDisplayMode", defaults.MapDisplayMode));
}

void Dravik_TerrainGridOptions::Hash(KV_Hasher &h) const {
    // Order matters: swapping two fields changes the digest of unchanged options.
    h << GridSpacing_Manual << static_cast<int32_t>(GridAreaMethod) << GridArea_Manual_CenterLocation.x
      << GridArea_Manual_CenterLocation.y << GridArea_Manual_Extent.x << GridArea_Manual_Extent.y
      << static_cast<int32_t>(MapDisplayMode);
}

Dravik_BBox Dravik_TerrainGridOptions::ComputeGridArea(Dravik_Case &aCase) const {
    switch (GridAreaMethod) {
    case GridAreaMethod_SameAsNoiseGrid: {
        const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        // Without a noise grid chunk there is no area to follow, hence the empty box.
        return grid ? grid->GetGridBBoxInPlaneCoords() : Dravik_BBox();
    }
    case GridAreaMethod_Manual:
        // The box takes its low corner and size: centre 0 with extent 30480 starts at -15240.
        return Dravik_BBox(GridArea_Manual_CenterLocation.x - GridArea_Manual_Extent.x / 2,
                           GridArea_Manual_CenterLocation.y - GridArea_Manual_Extent.y / 2,
                           GridArea_Manual_Extent.x, GridArea_Manual_Extent.y);
    }
    // A number from a case file: no area, without ending the program.
    return Dravik_BBox();
}
