#pragma once
// The map pane's home view and drawing of one TrainingProfile chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_TrainingProfile.h"

Dravik_BBox Dravik_GetTrainingProfileDefaultHomeView(const Dravik_Chunk_TrainingProfile *chunk);
void Dravik_DrawTrainingProfile(const Dravik_Chunk_TrainingProfile *chunk, Dravik_ChunkDrawContext &context);
