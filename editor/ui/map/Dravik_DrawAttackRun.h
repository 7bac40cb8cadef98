#pragma once
// The map pane's home view and drawing of one attack run: the nominal attack vector from the target
// back towards the attacking aircraft, the nominal firing range arc, the firing volume's edges (the
// start-fire and cease-fire arcs and the two offset edges) in the lines stage, and the target's
// symbol and the firing volume's centre in the points stage. An attack run offers no handle. Its home
// view just holds the target and the firing volume, however small.

#include "Dravik_Chunk_AttackRun.h"

Dravik_BBox Dravik_GetAttackRunDefaultHomeView(const Dravik_Chunk_AttackRun *chunk);
void Dravik_DrawAttackRun(const Dravik_Chunk_AttackRun *chunk, const Dravik_ChunkDrawContext &context);
