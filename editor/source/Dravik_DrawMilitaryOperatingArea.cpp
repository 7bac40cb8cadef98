#include "Dravik_DrawMilitaryOperatingArea.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetMilitaryOperatingAreaDefaultHomeView(const Dravik_Chunk_MilitaryOperatingArea *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawMilitaryOperatingArea(const Dravik_Chunk_MilitaryOperatingArea *, Dravik_ChunkDrawContext &) {
}
