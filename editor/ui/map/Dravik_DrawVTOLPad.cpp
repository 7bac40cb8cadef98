/*
 * Frames and draws one VTOL pad from its stored location through the shared point helpers, with
 * the caller choosing the least radius of the view.
 */
#include "Dravik_DrawVTOLPad.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetVTOLPadDefaultHomeView(const Dravik_Chunk_VTOLPad *chunk, double minRadius) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()}, minRadius);
}

void Dravik_DrawVTOLPad(const Dravik_Chunk_VTOLPad *chunk, const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // Every part of the style below is read from the plot options, so nothing can be drawn without
    // them.
    if (!o)
        return;
    const Dravik_PointStyle style{
        o->GetVTOLPads_Color_Editing(), o->GetVTOLPads_Color_Normal(), o->GetVTOLPads_Color_Background(),
        o->GetVTOLPads_Symbol(),        o->GetVTOLPads_Label(),        o->GetVTOLPads_LabelFont()};
    Dravik_DrawPointChunk<Dravik_VTOLPadSelectableObject>(*chunk, chunk->GetLocation(), style, context,
                                                          Dravik_PlainSymbolOptions());
}
