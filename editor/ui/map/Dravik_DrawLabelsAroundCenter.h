#pragma once
// Names written along a curve around a centre (an arc around its navigation aid, an avoidance
// area's boundary around its location): the curve, in canvas millimetres, is clipped to the canvas
// shrunk by the name's height plus 2 mm, and each remaining piece whose ends lie at least the
// name's width apart (or which is closed) gets the name once, set outside the curve as seen from
// the centre, 1 mm plus half the text's height beyond the circle through the piece's first point.
// No end point carries two names.

#include "Dravik_Chunk.h"

#include "KVCG_Line.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KV_String.h"

class KVGIS_Canvas;

void Dravik_DrawLabelsAroundCenter(KVGIS_Canvas &canvas, const KVCG_Line &curve, const Dravik_Point &center,
                                   const KV_String &name, const KVR_AbstractFont &font,
                                   const KVR_Color &color);
