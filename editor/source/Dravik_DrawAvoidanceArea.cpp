#include "Dravik_DrawAvoidanceArea.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetAvoidanceAreaDefaultHomeView(const Dravik_Chunk_AvoidanceArea *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawAvoidanceArea(const Dravik_Chunk_AvoidanceArea *, Dravik_ChunkDrawContext &) {}
