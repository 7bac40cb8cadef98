#include "Dravik_DrawTrainingProfile.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetTrainingProfileDefaultHomeView(const Dravik_Chunk_TrainingProfile *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawTrainingProfile(const Dravik_Chunk_TrainingProfile *, Dravik_ChunkDrawContext &) {}
