#include "Dravik_DrawRunway.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetRunwayDefaultHomeView(const Dravik_Chunk_Runway *, double) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawRunway(const Dravik_Chunk_Runway *, const Dravik_ChunkDrawContext &) {}
