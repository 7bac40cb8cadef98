#pragma once
// The map's drawing of the elevation chunk: its data sources, or the built grid, as the chunk's
// map display mode says.

#include "Dravik_Chunk_Elevation.h"

// Draws nothing until the map draws terrain.
void Dravik_DrawElevation(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context);
