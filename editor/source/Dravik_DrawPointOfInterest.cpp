/*
 * Frames a point of interest by converting its stored location to plane coordinates and widening a
 * box around it.
 */
#include "Dravik_DrawPointOfInterest.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetPointOfInterestDefaultHomeView(const Dravik_Chunk_PointOfInterest *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    // The transformation comes from the case, so a chunk outside one gets the default view.
    if (!aCase)
        return Dravik_GetDefaultHomeView();
    const KV_Point<double> p =
        Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(chunk->GetLocation());
    // A single point has no extent; the minimum radius gives the view its size.
    return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(p.x, p.y, 0, 0),
                                                   Dravik_GetDefaultMapContextRadius());
}

// The map pane draws the chunk once its geometry exists.
void Dravik_DrawPointOfInterest(const Dravik_Chunk_PointOfInterest *, const Dravik_ChunkDrawContext &) {}
