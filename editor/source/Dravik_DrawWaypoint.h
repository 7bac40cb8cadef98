#pragma once
// The map pane's home view and drawing of one Waypoint chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_Waypoint.h"

Dravik_BBox Dravik_GetWaypointDefaultHomeView(const Dravik_Chunk_Waypoint *chunk);
void Dravik_DrawWaypoint(const Dravik_Chunk_Waypoint *chunk, const Dravik_ChunkDrawContext &context);
