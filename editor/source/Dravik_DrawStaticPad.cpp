#include "Dravik_DrawStaticPad.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetStaticPadDefaultHomeView(const Dravik_Chunk_StaticPad *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawStaticPad(const Dravik_Chunk_StaticPad *, const Dravik_ChunkDrawContext &, double) {}
