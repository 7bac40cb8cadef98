#include "Dravik_DrawWaypoint.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetWaypointDefaultHomeView(const Dravik_Chunk_Waypoint *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawWaypoint(const Dravik_Chunk_Waypoint *, const Dravik_ChunkDrawContext &) {}
