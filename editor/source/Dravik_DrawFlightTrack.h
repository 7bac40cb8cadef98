#pragma once
// The map pane's home view and drawing of one FlightTrack chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_FlightTrack.h"

Dravik_BBox Dravik_GetFlightTrackDefaultHomeView(const Dravik_Chunk_FlightTrack *chunk);
void Dravik_DrawFlightTrack(const Dravik_Chunk_FlightTrack *chunk, const Dravik_ChunkDrawContext &context);
