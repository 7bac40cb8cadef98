/*
 * Draws the boundary of an avoidance area and, when a selection manager is present, sets up the
 * handle at its location. The boundary polygon comes from the chunk in plane coordinates and also
 * gives the home view. The colour chosen for the pass is used for the boundary, the symbol and the
 * label alike, and one symbol object sizes both the mark and its pick area.
 */
#include "Dravik_DrawAvoidanceArea.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawLabelsAroundCenter.h"

#include "KVGIS_Canvas.h"

namespace {
// The share of the box added on each side of the home view, and the margin of the pick area
// around the location's symbol.
constexpr double HomeViewMargin = 0.1;
// Added on every side of the symbol's box, so a symbol 4 mm wide can be picked over 6 mm.
constexpr double PickMarginMillimeters = 1.0;
} // namespace

Dravik_BBox Dravik_GetAvoidanceAreaDefaultHomeView(const Dravik_Chunk_AvoidanceArea *chunk) {
    const Dravik_BBox box = chunk->ComputeBoundaryPolygonInPlaneCoords().GetBoundingBox();
    return Dravik_BBox(box.x - HomeViewMargin * box.width, box.y - HomeViewMargin * box.height,
                       box.width * (1 + 2 * HomeViewMargin), box.height * (1 + 2 * HomeViewMargin));
}

void Dravik_DrawAvoidanceArea(const Dravik_Chunk_AvoidanceArea *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // Everything here, the label and the handle included, happens in the lines stage, so the other
    // stages do not repeat it.
    if (!o || context.DrawStage != KVPIC_DrawStage_Lines)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    canvas.BeginClippingLinesFromTextAreas();
    const KVR_Color color =
        Dravik_ChooseMapColor(context, o->GetAvoidanceAreas_Color_Editing(),
                              o->GetAvoidanceAreas_Color_Normal(), o->GetAvoidanceAreas_Color_Background());
    canvas.SetDrawingColor(color);
    canvas.SetLineWidthInMillimeters(o->GetAvoidanceAreas_LineWidth());
    // The polygon is turned into a line so that its outline is stroked.
    const KVCG_Line boundary = KVCG_Line(context.PlaneToCanvas(chunk->ComputeBoundaryPolygonInPlaneCoords()));
    canvas.TurnSmoothingOn();
    canvas.CanvasDraw(boundary);
    canvas.TurnSmoothingOff();
    // Clipping ends before the symbol and label are drawn, so it applies to the boundary alone.
    canvas.EndClippingLinesFromTextAreas();

    const Dravik_Point location = context.StoreageToCanvas(chunk->GetLocation());
    const KVPIC_Symbol symbol;
    if (context.AreEditing())
        canvas.CanvasDraw(symbol, location, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
    if (o->GetAvoidanceAreas_Label())
        Dravik_DrawLabelsAroundCenter(canvas, boundary, location, chunk->GetInstanceName(),
                                      o->GetAvoidanceAreas_LabelFont(), color);
    if (!context.SelectionManager)
        return;
    // The handle is requested under the instance id's text, so each area has its own. Its id and
    // pick area are then set on every draw, which keeps them in step with a location that has
    // moved.
    auto *handle = context.SelectionManager->AccessObject<Dravik_AvoidanceAreaSelectableObject>(
        chunk->GetInstanceId().GetTextRepresentation());
    handle->InstanceId = chunk->GetInstanceId();
    const KV_Rectangle<double> box = Dravik_GetSymbolBoxAt(context, symbol, location);
    handle->SetArea(KVCG_Polygon(KVCG_BBox(box.x - PickMarginMillimeters, box.y - PickMarginMillimeters,
                                           box.width + 2 * PickMarginMillimeters,
                                           box.height + 2 * PickMarginMillimeters)));
}
