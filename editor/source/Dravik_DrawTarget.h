#pragma once
// The map pane's home view and drawing of one Target chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_Target.h"

Dravik_BBox Dravik_GetTargetDefaultHomeView(const Dravik_Chunk_Target *chunk);
void Dravik_DrawTarget(const Dravik_Chunk_Target *chunk, const Dravik_ChunkDrawContext &context);
