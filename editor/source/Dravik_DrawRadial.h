#pragma once
// The map pane's home view and drawing of one Radial chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_Radial.h"

Dravik_BBox Dravik_GetRadialDefaultHomeView(const Dravik_Chunk_Radial *chunk);
void Dravik_DrawRadial(const Dravik_Chunk_Radial *chunk, Dravik_ChunkDrawContext &context);
