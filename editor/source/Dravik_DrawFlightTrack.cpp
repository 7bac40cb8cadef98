#include "Dravik_DrawFlightTrack.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetFlightTrackDefaultHomeView(const Dravik_Chunk_FlightTrack *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawFlightTrack(const Dravik_Chunk_FlightTrack *, const Dravik_ChunkDrawContext &) {}
