#pragma once
// The map pane's drawing of a navigation aid: its symbol in its pass's colour with its name under it,
// and, while it is edited on screen, the handle that drags its location. Its home view is the
// square of the default map context radius around it, in the case's plane coordinates.

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_NavAidSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_NavAid, &Dravik_GetNavAid> {};

Dravik_BBox Dravik_GetNavAidDefaultHomeView(const Dravik_Chunk_NavAid *chunk);
void Dravik_DrawNavAid(const Dravik_Chunk_NavAid *chunk, const Dravik_ChunkDrawContext &context);
