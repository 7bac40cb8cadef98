#include "Dravik_DrawAttackRun.h"

#include "Dravik_CaseCoordinates.h"

Dravik_BBox Dravik_GetAttackRunDefaultHomeView(const Dravik_Chunk_AttackRun *) {
    return Dravik_GetDefaultHomeView();
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawAttackRun(const Dravik_Chunk_AttackRun *, const Dravik_ChunkDrawContext &) {}
