#pragma once
// The map pane's home view and drawing of one PointOfInterest chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_PointOfInterest.h"

Dravik_BBox Dravik_GetPointOfInterestDefaultHomeView(const Dravik_Chunk_PointOfInterest *chunk);
void Dravik_DrawPointOfInterest(const Dravik_Chunk_PointOfInterest *chunk,
                                const Dravik_ChunkDrawContext &context);
