#include "Dravik_DrawArc.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetArcDefaultHomeView(const Dravik_Chunk_Arc *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawArc(const Dravik_Chunk_Arc *, Dravik_ChunkDrawContext &) {}
