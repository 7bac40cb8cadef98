#pragma once
// The map pane's home view and drawing of one VTOLPad chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_VTOLPad.h"

Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *chunk, double minRadius);
void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *chunk, const Dravik_ChunkDrawContext &context);
