#pragma once
// The drawing that the elevation and ground impedance chunks share on the map: the areas of the
// terrain grid and of its data sources, and the box in the middle of the map that asks for a grid
// to be built.

#include "Dravik_Chunk.h"
#include "Dravik_Picture.h"

#include "KVCG_Line.h"
#include "KVR_Color.h"
#include "KV_String.h"

#include <vector>

// How one family's areas are filled; opacities in percent as stored (the canvas truncates them to
// a whole percent).
struct Dravik_TerrainAreaFills {
    KVR_Color GridAreaColor;
    double GridAreaOpacity = 0.0;
    KVR_Color DataSourceAreaColor;
    double DataSourceAreaOpacity = 0.0;
};

// At the areas stage and outside the annotation pass: the grid's box (plane coordinates) filled, each
// source's bounding polygon (storage coordinates) outlined in black, then their union filled over
// the outlines.
void Dravik_DrawTerrainSourceAreas(Dravik_ChunkDrawContext &context, const Dravik_BBox &gridBoxInPlaneCoords,
                                   const std::vector<KVCG_Polygon> &sourcePolygonsInStoreageCoords,
                                   const Dravik_TerrainAreaFills &fills);

// At the points stage: the text in a tooltip-coloured box at the centre of the visible canvas.
void Dravik_DrawMissingTerrainGridMessage(Dravik_ChunkDrawContext &context, const KV_String &text);
