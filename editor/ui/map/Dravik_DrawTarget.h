#pragma once
// The map pane's drawing of a target: its symbol in its pass's colour with its name under it,
// and, while it is edited on screen, the handle that drags its location. Its home view is the
// square of the default map context radius around it, in the case's plane coordinates.

#include "Dravik_Chunk_Target.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_TargetSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_Target, &Dravik_GetTarget> {};

Dravik_BBox Dravik_GetTargetDefaultHomeView(const Dravik_Chunk_Target *chunk);
void Dravik_DrawTarget(const Dravik_Chunk_Target *chunk, const Dravik_ChunkDrawContext &context);
