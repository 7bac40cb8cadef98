#pragma once
// The map pane's drawing of a point of interest: its symbol in its pass's colour with its name under it,
// and, while it is edited on screen, the handle that drags its location. Its home view is the
// square of the default map context radius around it, in the case's plane coordinates.

#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_PointOfInterestSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_PointOfInterest, &Dravik_GetPointOfInterest> {};

Dravik_BBox Dravik_GetPointOfInterestDefaultHomeView(const Dravik_Chunk_PointOfInterest *chunk);
void Dravik_DrawPointOfInterest(const Dravik_Chunk_PointOfInterest *chunk,
                                const Dravik_ChunkDrawContext &context);
