/*
 * Frames and draws one waypoint by handing its stored location, and the waypoint styling of the
 * plot options, to the helpers shared by point chunks.
 */
#include "Dravik_DrawWaypoint.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Model.h"

Dravik_BBox Dravik_GetWaypointDefaultHomeView(const Dravik_Chunk_Waypoint *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawWaypoint(const Dravik_Chunk_Waypoint *chunk, const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // A context without plot options offers no colour, symbol or font for the style below, so the
    // waypoint is left out.
    if (!o)
        return;
    const Dravik_PointStyle style{
        o->GetWaypoints_Color_Editing(), o->GetWaypoints_Color_Normal(), o->GetWaypoints_Color_Background(),
        o->GetWaypoints_Symbol(),        o->GetWaypoints_Label(),        o->GetWaypoints_LabelFont()};
    Dravik_DrawPointChunk<Dravik_WaypointSelectableObject>(*chunk, chunk->GetLocation(), style, context,
                                                           Dravik_PlainSymbolOptions());
}
