#include "Dravik_DrawStaticPad.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetStaticPadDefaultHomeView(const Dravik_Chunk_StaticPad *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawStaticPad(const Dravik_Chunk_StaticPad *, const Dravik_ChunkDrawContext &, double) {}
