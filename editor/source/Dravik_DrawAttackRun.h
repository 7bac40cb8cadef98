#pragma once
// The map pane's home view and drawing of one AttackRun chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_AttackRun.h"

Dravik_BBox Dravik_GetAttackRunDefaultHomeView(const Dravik_Chunk_AttackRun *chunk);
void Dravik_DrawAttackRun(const Dravik_Chunk_AttackRun *chunk, const Dravik_ChunkDrawContext &context);
