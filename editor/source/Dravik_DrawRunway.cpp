#include "Dravik_DrawRunway.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetRunwayDefaultHomeView(const Dravik_Chunk_Runway *chunk, double minRadius) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation_End1(), chunk->GetLocation_End2()},
                                           minRadius);
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawRunway(const Dravik_Chunk_Runway *, const Dravik_ChunkDrawContext &) {}
