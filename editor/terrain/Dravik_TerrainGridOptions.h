#pragma once
// The grid options the elevation and impedance chunks share: the spacing of the terrain grid, how
// its area is chosen (the noise grid's, or a manual box in plane coordinates), and what the map
// shows of the chunk. Both chunks store them under the same keys.

#include "Dravik_Chunk.h"

#include "KV_MD4.h"
#include "KV_Point.h"

#include <cstdint>

struct Dravik_TerrainGridOptions {
    // Stored numbers outside the tables are kept as stored.
    enum GridAreaMethodType : int32_t { GridAreaMethod_SameAsNoiseGrid = 0, GridAreaMethod_Manual = 1 };
    enum MapDisplayModeType : int32_t { MapDisplayMode_DataSources = 0, MapDisplayMode_Grid = 1 };

    double GridSpacing_Manual = 152.4;
    GridAreaMethodType GridAreaMethod = GridAreaMethod_SameAsNoiseGrid;
    KV_Point<double> GridArea_Manual_CenterLocation{0.0, 0.0};
    KV_Point<double> GridArea_Manual_Extent{30480.0, 30480.0};
    MapDisplayModeType MapDisplayMode = MapDisplayMode_DataSources;

    void Save(KV_RegistryFolder *folder) const;
    void Load(const KV_RegistryFolder *folder);
    void Hash(KV_Hasher &h) const;
    // The grid's area in the plane coordinates of the case: the noise grid's box, or the manual
    // box; a method outside the table gives the empty box.
    Dravik_BBox ComputeGridArea(Dravik_Case &aCase) const;
};
