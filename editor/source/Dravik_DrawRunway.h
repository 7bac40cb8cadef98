#pragma once
// The map pane's home view and drawing of one Runway chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_Runway.h"

Dravik_BBox Dravik_GetRunwayDefaultHomeView(const Dravik_Chunk_Runway *chunk, double minRadius);
void Dravik_DrawRunway(const Dravik_Chunk_Runway *chunk, const Dravik_ChunkDrawContext &context);
