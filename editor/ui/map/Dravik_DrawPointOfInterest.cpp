/*
 * Gives a point of interest's drawing and home view by passing its location and plot-option
 * settings to the shared point support.
 */
#include "Dravik_DrawPointOfInterest.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetPointOfInterestDefaultHomeView(const Dravik_Chunk_PointOfInterest *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawPointOfInterest(const Dravik_Chunk_PointOfInterest *chunk,
                                const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // Without plot options there is no colour, symbol or font to use, so nothing is drawn and no
    // handle is set up.
    if (!o)
        return;
    // Three colours, then symbol, label switch and font: the order of the fields of
    // Dravik_PointStyle.
    const Dravik_PointStyle style{o->GetPointsOfInterest_Color_Editing(),
                                  o->GetPointsOfInterest_Color_Normal(),
                                  o->GetPointsOfInterest_Color_Background(),
                                  o->GetPointsOfInterest_Symbol(),
                                  o->GetPointsOfInterest_Label(),
                                  o->GetPointsOfInterest_LabelFont()};
    Dravik_DrawPointChunk<Dravik_PointOfInterestSelectableObject>(*chunk, chunk->GetLocation(), style,
                                                                  context, Dravik_PlainSymbolOptions());
}
