#include "Dravik_DrawTarget.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetTargetDefaultHomeView(const Dravik_Chunk_Target *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawTarget(const Dravik_Chunk_Target *, const Dravik_ChunkDrawContext &) {}
