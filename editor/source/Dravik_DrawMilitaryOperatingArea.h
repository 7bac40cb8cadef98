#pragma once
// The map pane's home view and drawing of one MilitaryOperatingArea chunk. The home view frames the chunk in
// the case's plane coordinates; where the chunk holds no geometry yet it is the default view around the
// reference point.

#include "Dravik_Chunk_MilitaryOperatingArea.h"

Dravik_BBox Dravik_GetMilitaryOperatingAreaDefaultHomeView(const Dravik_Chunk_MilitaryOperatingArea *chunk);
void Dravik_DrawMilitaryOperatingArea(const Dravik_Chunk_MilitaryOperatingArea *chunk,
                                      Dravik_ChunkDrawContext &context);
