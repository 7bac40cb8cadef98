#pragma once
// The map's drawing of the ground impedance chunk: its data sources, or the built grid, as the chunk's
// map display mode says.

#include "Dravik_Chunk_Impedance.h"

// Draws nothing until the map draws terrain.
void Dravik_DrawImpedance(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context);
