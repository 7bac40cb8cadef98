#pragma once
// The map pane's home view and drawing of one Arc chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_Arc.h"

Dravik_BBox Dravik_GetArcDefaultHomeView(const Dravik_Chunk_Arc *chunk);
void Dravik_DrawArc(const Dravik_Chunk_Arc *chunk, Dravik_ChunkDrawContext &context);
