#include "Dravik_DrawRadial.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetRadialDefaultHomeView(const Dravik_Chunk_Radial *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawRadial(const Dravik_Chunk_Radial *, Dravik_ChunkDrawContext &) {}
