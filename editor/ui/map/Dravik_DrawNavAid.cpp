/*
 * Draws a navigation aid by handing its stored location and its settings from the plot options to
 * the shared point routine, and builds its home view around that location.
 */
#include "Dravik_DrawNavAid.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetNavAidDefaultHomeView(const Dravik_Chunk_NavAid *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawNavAid(const Dravik_Chunk_NavAid *chunk, const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    if (!o)
        return;
    // The style is filled by position, so these values must keep the order of Dravik_PointStyle's
    // fields.
    const Dravik_PointStyle style{
        o->GetNavAids_Color_Editing(), o->GetNavAids_Color_Normal(), o->GetNavAids_Color_Background(),
        o->GetNavAids_Symbol(),        o->GetNavAids_Label(),        o->GetNavAids_LabelFont()};
    Dravik_DrawPointChunk<Dravik_NavAidSelectableObject>(*chunk, chunk->GetLocation(), style, context,
                                                         Dravik_PlainSymbolOptions());
}
