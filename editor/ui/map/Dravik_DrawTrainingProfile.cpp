/*
 * Resolves a training profile's reference to an operating area or a training route in its case,
 * then hands framing or drawing to that chunk's own functions. Drawing changes the shared context
 * for the length of the call and puts it back afterwards.
 */
#include "Dravik_DrawTrainingProfile.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_DrawMilitaryOperatingArea.h"
#include "Dravik_DrawMilitaryTrainingRoute.h"
#include "Dravik_Picture.h"

Dravik_BBox Dravik_GetTrainingProfileDefaultHomeView(const Dravik_Chunk_TrainingProfile *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (!aCase)
        return Dravik_GetDefaultHomeView();
    // The same reference is looked up first as an area and only then as a route, in the same order
    // as when drawing.
    if (const Dravik_Chunk_MilitaryOperatingArea *area =
            Dravik_GetMilitaryOperatingArea(chunk->GetAreaOrRoute(), *aCase))
        return Dravik_GetMilitaryOperatingAreaDefaultHomeView(area);
    if (const Dravik_Chunk_MilitaryTrainingRoute *route =
            Dravik_GetMilitaryTrainingRoute(chunk->GetAreaOrRoute(), *aCase))
        return Dravik_GetMilitaryTrainingRouteDefaultHomeView(route);
    return Dravik_GetDefaultHomeView();
}

void Dravik_DrawTrainingProfile(const Dravik_Chunk_TrainingProfile *chunk, Dravik_ChunkDrawContext &context) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (!aCase)
        return;
    // The area or route is the profile's own picture: a single object, never edited here.
    const Dravik_PlotPriorityType priority = context.PlotPriority;
    Dravik_SelectionManager *manager = context.SelectionManager;
    // The context is the caller's own object, so both old values are saved above and must be
    // restored on the way out; a return added in between would leave later chunks drawn without a
    // selection manager.
    context.PlotPriority = Dravik_PlotPriority_SingleInstance;
    context.SelectionManager = nullptr;
    if (const Dravik_Chunk_MilitaryOperatingArea *area =
            Dravik_GetMilitaryOperatingArea(chunk->GetAreaOrRoute(), *aCase))
        Dravik_DrawMilitaryOperatingArea(area, context);
    else if (const Dravik_Chunk_MilitaryTrainingRoute *route =
                 Dravik_GetMilitaryTrainingRoute(chunk->GetAreaOrRoute(), *aCase))
        Dravik_DrawMilitaryTrainingRoute(route, context);
    context.PlotPriority = priority;
    context.SelectionManager = manager;
}
