#include "Dravik_DrawVTOLPad.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *, double) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *, const Dravik_ChunkDrawContext &) {}
