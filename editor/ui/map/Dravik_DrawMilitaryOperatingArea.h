#pragma once
// The map pane's home view and drawing of one military operating area: its outline, its name at the
// middle when the plot options ask for it and, while it is being edited, a marker and a handle on
// each corner point that moves the point when dragged. A closing repetition of the first point
// gets neither. The home view is the outline's box with a tenth of its size added on every side;
// an area without points has the default view around the reference point.

#include "Dravik_Chunk_MilitaryOperatingArea.h"

Dravik_BBox Dravik_GetMilitaryOperatingAreaDefaultHomeView(const Dravik_Chunk_MilitaryOperatingArea *chunk);
void Dravik_DrawMilitaryOperatingArea(const Dravik_Chunk_MilitaryOperatingArea *chunk,
                                      Dravik_ChunkDrawContext &context);

// The number of corner points that get a marker and a handle: all stored points, less a last one
// that repeats the first exactly.
int32_t Dravik_GetMilitaryOperatingAreaNumHandledPoints(const KV_Array<KV_Point<double>> &points);
