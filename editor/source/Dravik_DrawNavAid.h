#pragma once
// The map pane's home view and drawing of one NavAid chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_NavAid.h"

Dravik_BBox Dravik_GetNavAidDefaultHomeView(const Dravik_Chunk_NavAid *chunk);
void Dravik_DrawNavAid(const Dravik_Chunk_NavAid *chunk, const Dravik_ChunkDrawContext &context);
