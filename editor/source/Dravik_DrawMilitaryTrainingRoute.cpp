#include "Dravik_DrawMilitaryTrainingRoute.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetMilitaryTrainingRouteDefaultHomeView(const Dravik_Chunk_MilitaryTrainingRoute *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawMilitaryTrainingRoute(const Dravik_Chunk_MilitaryTrainingRoute *, Dravik_ChunkDrawContext &) {
}
