#include "Dravik_DrawNavAid.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetNavAidDefaultHomeView(const Dravik_Chunk_NavAid *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawNavAid(const Dravik_Chunk_NavAid *, const Dravik_ChunkDrawContext &) {}
