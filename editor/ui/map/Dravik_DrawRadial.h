#pragma once
// The map pane's drawing of a radial: its navigation aid (in the aid's background colour, without a
// handle), then a line of bearing 100 km long from the aid, clipped to the canvas and cut away
// near the aid, with an arrowhead at its far end and the radial's name before it. Radials have no
// handles; the home view is the aid's.

#include "Dravik_Chunk_Radial.h"

#include "KVR_Color.h"

class Dravik_Chunk_NavAid;

Dravik_BBox Dravik_GetRadialDefaultHomeView(const Dravik_Chunk_Radial *chunk);
void Dravik_DrawRadial(const Dravik_Chunk_Radial *chunk, Dravik_ChunkDrawContext &context);

// What radials and arcs do before their own line: in the lines stage only, with the aid in the
// case, draw the aid as an annotation without a handle, leave the context as it was, begin the
// clipping of lines by text areas and set the line's colour and width. Answers the aid, or null
// when nothing is to be drawn.
const Dravik_Chunk_NavAid *Dravik_BeginNavAidFigure(const Dravik_NavAidFigureChunk &figure,
                                                    Dravik_ChunkDrawContext &context,
                                                    const KVR_Color &editing, const KVR_Color &normal,
                                                    const KVR_Color &background, double lineWidth,
                                                    KVR_Color &lineColor);
