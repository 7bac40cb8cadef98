#include "Dravik_DrawVTOLPad.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *chunk, double minRadius) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()}, minRadius);
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *, const Dravik_ChunkDrawContext &) {}
