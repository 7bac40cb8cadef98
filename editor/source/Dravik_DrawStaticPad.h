#pragma once
// The map pane's home view and drawing of one StaticPad chunk. The home view frames the chunk in the
// case's plane coordinates; where the chunk holds no geometry yet it is the default view around
// the reference point.

#include "Dravik_Chunk_StaticPad.h"

Dravik_BBox Dravik_GetStaticPadDefaultHomeView(const Dravik_Chunk_StaticPad *chunk);
// The heading is magnetic; at or below Dravik_NoHeading the symbol is drawn unrotated.
constexpr double Dravik_NoHeading = -9.9e+99;
void Dravik_DrawStaticPad(const Dravik_Chunk_StaticPad *chunk, const Dravik_ChunkDrawContext &context,
                          double magneticHeading);
