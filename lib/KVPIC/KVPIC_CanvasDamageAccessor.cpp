/*
 * Scores a label polygon by its bounding box alone, all or nothing: a box that passes any canvas
 * edge costs InfiniteDamageScore, while one that merely touches the edge still costs 0.
 */
#include "KVPIC_CanvasDamageAccessor.h"

double KVPIC_CanvasDamageAccessor::ComputeDamageIndex(const KVCG_Polygon &polygon) const {
    return ExtendsBeyondCanvasEdge(polygon) ? InfiniteDamageScore : 0;
}

bool KVPIC_CanvasDamageAccessor::ExtendsBeyondCanvasEdge(const KVCG_Polygon &polygon) const {
    // Asking the canvas for its box changes nothing it shows.
    const KVPIC_BBox canvas = const_cast<KVPIC_Canvas &>(Canvas).GetCanvasBoundingBoxInCanvasCoords();
    const KVCG_BBox box = polygon.GetBoundingBox();
    return box.x < canvas.x || box.y < canvas.y || box.x + box.width > canvas.x + canvas.width ||
           box.y + box.height > canvas.y + canvas.height;
}
