#pragma once
// KVCG_PolygonClassifier recognises polygons that are axis-aligned rectangles (one ring of five
// points whose sides run along the axes within an absolute 1e-12) or rotated rectangles (opposite
// sides equal and a right angle, within relative 1e-9 on squared lengths) and converts them into
// the rectangle types, so that clipping can use its fast rectangle path.

#include "KVCG_Line.h"
#include "KVCG_TurtleCursor.h"

using KVCG_Rect = KV_Rectangle<double>;

class KVCG_PolygonClassifier {
public:
    static bool IsAxisAlignedRectangle(const KVCG_Polygon &polygon);
    // The rectangle spanned by the first and third corners; the polygon must pass the test above.
    static KVCG_Rect ConvertToAxisAlignedRectangle(const KVCG_Polygon &polygon);
    static bool IsRotatedRectangle(const KVCG_Polygon &polygon);
    // Counter-clockwise from the second corner; the polygon must pass the test above.
    static KVCG_RotatedRectangle ConvertToRotatedRectangle(const KVCG_Polygon &polygon);
};
