#pragma once
// The map pane's drawing of a waypoint: its symbol in its pass's colour with its name under it,
// and, while it is edited on screen, the handle that drags its location. Its home view is the
// square of the default map context radius around it, in the case's plane coordinates.

#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_WaypointSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_Waypoint, &Dravik_GetWaypoint> {};

Dravik_BBox Dravik_GetWaypointDefaultHomeView(const Dravik_Chunk_Waypoint *chunk);
void Dravik_DrawWaypoint(const Dravik_Chunk_Waypoint *chunk, const Dravik_ChunkDrawContext &context);
