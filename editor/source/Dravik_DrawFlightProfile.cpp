#include "Dravik_DrawFlightProfile.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetFlightProfileDefaultHomeView(const Dravik_Chunk_FlightProfile *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawFlightProfile(const Dravik_Chunk_FlightProfile *, const Dravik_ChunkDrawContext &) {}
