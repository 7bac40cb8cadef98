#pragma once
// The map pane's home view and drawing of one MilitaryTrainingRoute chunk. The home view frames the chunk in
// the case's plane coordinates; where the chunk holds no geometry yet it is the default view around the
// reference point.

#include "Dravik_Chunk_MilitaryTrainingRoute.h"

Dravik_BBox Dravik_GetMilitaryTrainingRouteDefaultHomeView(const Dravik_Chunk_MilitaryTrainingRoute *chunk);
void Dravik_DrawMilitaryTrainingRoute(const Dravik_Chunk_MilitaryTrainingRoute *chunk,
                                      Dravik_ChunkDrawContext &context);
