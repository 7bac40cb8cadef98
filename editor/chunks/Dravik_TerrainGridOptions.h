#pragma once
// The grid options the elevation and impedance chunks share: the spacing of the terrain grid, how
// its area is chosen (the noise grid's, or a manual box in plane coordinates), and what the map
// shows of the chunk. Both chunks take them into their field lists under the same keys.

#include "Dravik_Chunk.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Model.h"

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

    // The grid's area in the plane coordinates of the case: the noise grid's box, or the manual
    // box; a method outside the table gives the empty box.
    Dravik_BBox ComputeGridArea(Dravik_Case &aCase) const;
};

// The options' fields, in their storing and hashing order, at this place of a chunk's list. The
// spacing and each coordinate of the manual box's centre and extent are held to the limits of their
// page's inputs: a stored one beyond them is read as stored and named by the case check
// ("GridArea_Manual_Extent/X").
template <class Chunk>
void Dravik_AddTerrainGridOptionFields(KV_FieldList<Chunk> &l, Dravik_TerrainGridOptions Chunk::*options) {
    using Options = Dravik_TerrainGridOptions;
    const Options defaults;
    Dravik_HoldToPageLimits(l.AddNested("GridSpacing_Manual", options, &Options::GridSpacing_Manual,
                                        KV_FieldKind_Double, defaults.GridSpacing_Manual,
                                        KV_FieldChecksum_UndoAndFull)
                                .Label("Grid Point &Spacing")
                                .Units("m")
                                .Quantity("ShortDistance"),
                            Dravik_GetMinGridSpacing(), Dravik_GetMaxGridSpacing());
    l.AddNested("GridAreaMethod", options, &Options::GridAreaMethod,
                Dravik_FieldKind_Choice<Options::GridAreaMethodType, Options::GridAreaMethod_SameAsNoiseGrid,
                                        Options::GridAreaMethod_Manual>(),
                defaults.GridAreaMethod, KV_FieldChecksum_UndoAndFull)
        .Label("&Grid Location and Size");
    Dravik_HoldToPageLimits(l.AddNested("GridArea_Manual_CenterLocation", options,
                                        &Options::GridArea_Manual_CenterLocation, Dravik_FieldKind_Point,
                                        defaults.GridArea_Manual_CenterLocation, KV_FieldChecksum_UndoAndFull)
                                .Label("Location of Grid Center")
                                .Units("m")
                                .Quantity("LongDistance"),
                            Dravik_GetMinGridCenterLocation(), Dravik_GetMaxGridCenterLocation());
    Dravik_HoldToPageLimits(l.AddNested("GridArea_Manual_Extent", options, &Options::GridArea_Manual_Extent,
                                        Dravik_FieldKind_Point, defaults.GridArea_Manual_Extent,
                                        KV_FieldChecksum_UndoAndFull)
                                .Label("Grid Size")
                                .Units("m")
                                .Quantity("LongDistance"),
                            Dravik_GetMinGridExtent(), Dravik_GetMaxGridExtent());
    l.AddNested("MapDisplayMode", options, &Options::MapDisplayMode,
                Dravik_FieldKind_Choice<Options::MapDisplayModeType, Options::MapDisplayMode_DataSources,
                                        Options::MapDisplayMode_Grid>(),
                defaults.MapDisplayMode, KV_FieldChecksum_UndoAndFull)
        .Label("Map Display");
}
