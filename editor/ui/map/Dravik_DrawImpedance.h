#pragma once
// The map's drawing of the ground impedance chunk: in data-source mode the grid's area and the
// sources' areas, in grid mode the built grid painted in the plot options' impedance classes (or a
// box asking for the grid when none is up to date).

#include "Dravik_Chunk_Impedance.h"

void Dravik_DrawImpedance(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context);
