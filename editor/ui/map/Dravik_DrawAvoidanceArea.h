#pragma once
// The map pane's drawing of an avoidance area: its boundary, smoothed, in its pass's colour in the
// lines stage, with its name along each long enough piece of the boundary that the canvas leaves,
// and, while it is edited on screen, the default symbol at its location with the handle that drags
// the location. The home view is the boundary's box with a tenth added on every side.

#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_AvoidanceAreaSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_AvoidanceArea, &Dravik_GetAvoidanceArea> {};

Dravik_BBox Dravik_GetAvoidanceAreaDefaultHomeView(const Dravik_Chunk_AvoidanceArea *chunk);
void Dravik_DrawAvoidanceArea(const Dravik_Chunk_AvoidanceArea *chunk, Dravik_ChunkDrawContext &context);
