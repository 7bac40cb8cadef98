#pragma once
// The map pane's home view and drawing of one AvoidanceArea chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_AvoidanceArea.h"

Dravik_BBox Dravik_GetAvoidanceAreaDefaultHomeView(const Dravik_Chunk_AvoidanceArea *chunk);
void Dravik_DrawAvoidanceArea(const Dravik_Chunk_AvoidanceArea *chunk, Dravik_ChunkDrawContext &context);
