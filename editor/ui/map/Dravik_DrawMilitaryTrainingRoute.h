#pragma once
// The map pane's home view and drawing of one military training route: the corridor edges and the
// centerline in the lines stage and, in the single-instance pass, one callout label per route point
// (manually placed labels first, so that the automatic ones keep clear of them). While the route is
// edited each route point has a marker and a handle that moves it, and each drawn label a handle
// that drags the label to a manual place beside its point. The home view is the centerline's and
// edges' box with a tenth of its size added on every side; a route of one point gets a square of
// 24,000 m around it.

#include "Dravik_Chunk_MilitaryTrainingRoute.h"

Dravik_BBox Dravik_GetMilitaryTrainingRouteDefaultHomeView(const Dravik_Chunk_MilitaryTrainingRoute *chunk);
void Dravik_DrawMilitaryTrainingRoute(const Dravik_Chunk_MilitaryTrainingRoute *chunk,
                                      Dravik_ChunkDrawContext &context);
