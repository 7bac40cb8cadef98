#pragma once
// The map pane's drawing of a VTOL pad: its symbol in its pass's colour with its name under it,
// and, while it is edited on screen, the handle that drags its location. Its home view is the
// square of the default map context radius around it, in the case's plane coordinates.

#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_VTOLPadSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_VTOLPad, &Dravik_GetVTOLPad> {};

// The radius is the least half-side of the square; 0 gives the pad's location alone.
Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *chunk, double minRadius);
void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *chunk, const Dravik_ChunkDrawContext &context);
