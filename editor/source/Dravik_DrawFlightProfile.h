#pragma once
// The map pane's home view and drawing of one FlightProfile chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_FlightProfile.h"

Dravik_BBox Dravik_GetFlightProfileDefaultHomeView(const Dravik_Chunk_FlightProfile *chunk);
void Dravik_DrawFlightProfile(const Dravik_Chunk_FlightProfile *chunk,
                              const Dravik_ChunkDrawContext &context);
