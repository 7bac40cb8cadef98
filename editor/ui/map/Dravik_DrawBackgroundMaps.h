#pragma once
// What the map shows under the case's own objects: the background map layers of the plot options
// and the outline of the noise significance boundary. The map picture draws the layers in each of
// the three draw stages, then the boundary once, before any chunk; printed maps draw them too.

#include "KVPIC_DrawStageType.h"

class Dravik_Chunk;
class Dravik_ChunkDrawContext;
class KVGIS_Canvas;

// The shown layers of the current case's plot options for the stage, the list's last layer first
// so that its first lies on top; nothing when the plot options hide background maps.
void Dravik_DrawBackgroundMaps(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage);
// The boundary's outline, never filled, in the context's plot options' colour, width and dash
// pattern; not computed when they hide it. The chunk being edited does not change the drawing.
void Dravik_DrawNoiseSignificanceBoundary(Dravik_ChunkDrawContext &context, const Dravik_Chunk *beingEdited);
