/*
 * Works out an arc around a navigation aid in plane coordinates and uses that one shape for both
 * the home view and the drawing. Dravik_GetArcDefaultHomeView boxes the arc together with its aid,
 * and Dravik_DrawArc converts the same line to canvas coordinates, strokes it and labels it. The
 * arc stores only a reference to its aid, so both first have to find the aid.
 */
#include "Dravik_DrawArc.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawLabelsAroundCenter.h"
#include "Dravik_DrawRadial.h"
#include "Dravik_Model.h"
#include "Dravik_Picture.h"

#include "KVCG_TurtleCursor.h"
#include "KVGIS_Canvas.h"
#include "KV_Angles.h"

namespace {
// The share of the box added on each side of an arc's home view.
constexpr double HomeViewMargin = 0.1;

// Walks a turtle from the aid out to the radius, turns it to face along the circle and then
// records the curve. With a true heading of north, a radius of 1000 and an angle of 90, the line
// starts 1000 north of the aid and ends 1000 east of it.
KVCG_Line ComputeArcLineInPlaneCoords(const Dravik_Chunk_Arc &arc, const Dravik_Chunk_NavAid &aid,
                                      Dravik_Case &aCase) {
    const Dravik_Point center = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(aid.GetLocation());
    KVCG_LineTurtleCursor turtle(
        center, KV_HeadingToMath(Dravik_MagneticHeadingToTrueHeading(arc.GetHeading(), aCase)));
    turtle.GoForward(arc.GetRadius());
    turtle.TurnRight(90, 0);
    // The pen goes down only after the walk out from the centre, which keeps the radius itself out
    // of the line and out of its bounding box.
    turtle.TogglePenDown();
    turtle.TurnRight(arc.GetAngle(), arc.GetRadius());
    return turtle.GetLine();
}
} // namespace

Dravik_BBox Dravik_GetArcDefaultHomeView(const Dravik_Chunk_Arc *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    const Dravik_Chunk_NavAid *aid = aCase ? Dravik_GetNavAid(chunk->GetNavAid(), *aCase) : nullptr;
    // Without a case or an aid there is no centre, so the view falls back to the plane's origin,
    // widened to the default context radius.
    if (!aid)
        return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(0, 0, 0, 0),
                                                       Dravik_GetDefaultMapContextRadius());
    const Dravik_Point center = Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(aid->GetLocation());
    // The centre is joined in because a short arc's own box need not reach the aid.
    const Dravik_BBox box =
        KV_Union(ComputeArcLineInPlaneCoords(*chunk, *aid, *aCase).GetBoundingBox(), center);
    // A box at x 0 that is 2000 wide becomes one at x -200 that is 2400 wide.
    return Dravik_BBox(box.x - HomeViewMargin * box.width, box.y - HomeViewMargin * box.height,
                       box.width * (1 + 2 * HomeViewMargin), box.height * (1 + 2 * HomeViewMargin));
}

void Dravik_DrawArc(const Dravik_Chunk_Arc *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    if (!o)
        return;
    KVR_Color color;
    const Dravik_Chunk_NavAid *aid =
        Dravik_BeginNavAidFigure(*chunk, context, o->GetArcs_Color_Editing(), o->GetArcs_Color_Normal(),
                                 o->GetArcs_Color_Background(), o->GetArcs_LineWidth(), color);
    if (!aid)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    const KVCG_Line line =
        context.PlaneToCanvas(ComputeArcLineInPlaneCoords(*chunk, *aid, *chunk->GetContainingCase()));
    canvas.TurnSmoothingOn();
    canvas.CanvasDraw(line);
    canvas.TurnSmoothingOff();
    canvas.EndClippingLinesFromTextAreas();
    if (o->GetArcs_Label())
        Dravik_DrawLabelsAroundCenter(canvas, line, context.StoreageToCanvas(aid->GetLocation()),
                                      chunk->GetInstanceName(), o->GetArcs_LabelFont(), color);
}
