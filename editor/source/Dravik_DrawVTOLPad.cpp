#include "Dravik_DrawVTOLPad.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Model.h"

#include <algorithm>
#include <initializer_list>

namespace {
// The box of the stored points in the case's plane coordinates, widened to the context radius.
Dravik_BBox BoxAroundStoredPoints(const Dravik_Chunk &chunk, std::initializer_list<KV_Point<double>> points,
                                  double radius) {
    Dravik_Case *aCase = chunk.GetContainingCase();
    if (!aCase)
        return Dravik_GetDefaultHomeView();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(*aCase);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const KV_Point<double> &stored : points) {
        const KV_Point<double> p = toPlane.Transform(stored);
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(x0, y0, x1 - x0, y1 - y0), radius);
}
} // namespace

Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *chunk, double minRadius) {
    return BoxAroundStoredPoints(*chunk, {chunk->GetLocation()}, minRadius);
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *, const Dravik_ChunkDrawContext &) {}
