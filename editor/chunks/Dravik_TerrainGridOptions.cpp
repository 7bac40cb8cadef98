/*
 * Turns the stored grid options into the area of the terrain grid: the noise grid's box, the
 * manual box, or an empty box when the case has no noise grid or the method number is unknown.
 */
#include "Dravik_TerrainGridOptions.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

Dravik_BBox Dravik_TerrainGridOptions::ComputeGridArea(Dravik_Case &aCase) const {
    switch (GridAreaMethod) {
    case GridAreaMethod_SameAsNoiseGrid: {
        const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        return grid ? grid->GetGridBBoxInPlaneCoords() : Dravik_BBox();
    }
    case GridAreaMethod_Manual:
        // Centre less half the extent gives the corner: the default centre 0 and extent 30480 give
        // -15240, with 30480 as the size.
        return Dravik_BBox(GridArea_Manual_CenterLocation.x - GridArea_Manual_Extent.x / 2,
                           GridArea_Manual_CenterLocation.y - GridArea_Manual_Extent.y / 2,
                           GridArea_Manual_Extent.x, GridArea_Manual_Extent.y);
    }
    // A number from a case file: no area, without ending the program.
    return Dravik_BBox();
}
