#pragma once
// The map pane's drawing of an arc: its navigation aid (in the aid's background colour, without a
// handle), then the part of the circle of the arc's radius around the aid that begins on the arc's
// bearing and sweeps its angle clockwise, smoothed, with the arc's name along each long enough
// piece that the canvas leaves of it. Arcs have no handles. The home view holds the arc and its
// aid with a tenth of the box added on every side.

#include "Dravik_Chunk_Arc.h"

Dravik_BBox Dravik_GetArcDefaultHomeView(const Dravik_Chunk_Arc *chunk);
void Dravik_DrawArc(const Dravik_Chunk_Arc *chunk, Dravik_ChunkDrawContext &context);
