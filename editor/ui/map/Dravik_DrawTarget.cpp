/*
 * Frames and draws one target by passing its stored location, with the target styling from the
 * plot options, to the helpers shared by point chunks.
 */
#include "Dravik_DrawTarget.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetTargetDefaultHomeView(const Dravik_Chunk_Target *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawTarget(const Dravik_Chunk_Target *chunk, const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // The colours, symbol, label setting and font all come from the plot options, so a context
    // without them draws nothing.
    if (!o)
        return;
    const Dravik_PointStyle style{
        o->GetTargets_Color_Editing(), o->GetTargets_Color_Normal(), o->GetTargets_Color_Background(),
        o->GetTargets_Symbol(),        o->GetTargets_Label(),        o->GetTargets_LabelFont()};
    Dravik_DrawPointChunk<Dravik_TargetSelectableObject>(*chunk, chunk->GetLocation(), style, context,
                                                         Dravik_PlainSymbolOptions());
}
