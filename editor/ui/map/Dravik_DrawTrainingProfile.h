#pragma once
// The map pane's home view and drawing of one training profile ("Airspace Profile"): the operating
// area or training route it flies, drawn and framed as that chunk draws and frames itself, but always
// in the normal colours of a single object and without handles, whichever pass draws the profile. A
// profile whose area or route is missing draws nothing and has the default view around the
// reference point.

#include "Dravik_Chunk_TrainingProfile.h"

Dravik_BBox Dravik_GetTrainingProfileDefaultHomeView(const Dravik_Chunk_TrainingProfile *chunk);
void Dravik_DrawTrainingProfile(const Dravik_Chunk_TrainingProfile *chunk, Dravik_ChunkDrawContext &context);
