/*
 * Draws a radial as a line of bearing from its navigation aid, and holds the opening steps that
 * figures based on an aid share. The line is laid out in plane coordinates, turned into canvas
 * coordinates and clipped twice: to the inset canvas, then to the outside of a square around the
 * aid. The farthest point that remains carries the arrowhead, and the name is placed from there
 * back towards the aid. Dravik_BeginNavAidFigure starts the clipping of lines by text areas, and
 * the drawing that called it must end it.
 */
#include "Dravik_DrawRadial.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawNavAid.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_Model.h"

#include "KVCG_Clipper.h"
#include "KVGIS_Canvas.h"
#include "KVPIC_Arrowhead.h"
#include "KV_Angles.h"
#include "KV_UnitFactors.h"

#include <cmath>

namespace {
// A radial is laid out as Steps steps of StepMeters from its aid.
constexpr int32_t Steps = 20;
constexpr double StepMeters = 5000;
// The radial keeps this far inside the canvas edge, and is cut away within a square reaching this
// far from the aid on every side.
constexpr double EdgeInsetMillimeters = 2.5;
constexpr double AidClearanceMillimeters = 5;
// The gap between the arrowhead and the name.
constexpr double LabelGapMillimeters = 2.0;

// Answers degrees counterclockwise from the x axis, between -180 and 180; std::cos and std::sin
// need the result turned back into radians.
double AngleOf(const Dravik_Point &from, const Dravik_Point &to) {
    return std::atan2(to.y - from.y, to.x - from.x) / KV_RadiansPerDegree;
}
} // namespace

// Each return of null comes before the clipping begins, so a caller owes
// EndClippingLinesFromTextAreas only when it gets an aid.
const Dravik_Chunk_NavAid *Dravik_BeginNavAidFigure(const Dravik_NavAidFigureChunk &figure,
                                                    Dravik_ChunkDrawContext &context,
                                                    const KVR_Color &editing, const KVR_Color &normal,
                                                    const KVR_Color &background, double lineWidth,
                                                    KVR_Color &lineColor) {
    Dravik_Case *aCase = figure.GetContainingCase();
    if (context.DrawStage != KVPIC_DrawStage_Lines || !aCase)
        return nullptr;
    const Dravik_Chunk_NavAid *aid = Dravik_GetNavAid(figure.GetNavAid(), *aCase);
    if (!aid)
        return nullptr;
    context.Canvas.BeginClippingLinesFromTextAreas();
    const Dravik_PlotPriorityType priority = context.PlotPriority;
    Dravik_SelectionManager *manager = context.SelectionManager;
    // The aid's drawing reads these three context fields: the annotation priority selects its
    // background colour, the null manager keeps it from making a handle, and the points stage is
    // the only one in which it draws.
    context.PlotPriority = Dravik_PlotPriority_Annotation;
    context.SelectionManager = nullptr;
    context.DrawStage = KVPIC_DrawStage_Points;
    Dravik_DrawNavAid(aid, context);
    context.PlotPriority = priority;
    context.SelectionManager = manager;
    context.DrawStage = KVPIC_DrawStage_Lines;
    // The colour is chosen only after the priority is restored; under the annotation priority it
    // would be the background colour in every pass.
    lineColor = Dravik_ChooseMapColor(context, editing, normal, background);
    context.Canvas.SetDrawingColor(lineColor);
    context.Canvas.SetLineWidthInMillimeters(lineWidth);
    return aid;
}

Dravik_BBox Dravik_GetRadialDefaultHomeView(const Dravik_Chunk_Radial *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (const Dravik_Chunk_NavAid *aid = aCase ? Dravik_GetNavAid(chunk->GetNavAid(), *aCase) : nullptr)
        return Dravik_GetNavAidDefaultHomeView(aid);
    // With no case or no aid there is no location to centre on, so the view starts from an empty
    // box at the origin.
    return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(0, 0, 0, 0),
                                                   Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawRadial(const Dravik_Chunk_Radial *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    if (!o)
        return;
    KVR_Color color;
    const Dravik_Chunk_NavAid *aid =
        Dravik_BeginNavAidFigure(*chunk, context, o->GetRadials_Color_Editing(), o->GetRadials_Color_Normal(),
                                 o->GetRadials_Color_Background(), o->GetRadials_LineWidth(), color);
    if (!aid)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    Dravik_Case &aCase = *chunk->GetContainingCase();

    const Dravik_Point start = context.StoreageToPlane.Transform(aid->GetLocation());
    // The stored heading is magnetic, so it is corrected to true before it becomes a mathematical
    // angle in radians.
    const double angle = KV_HeadingToMath(Dravik_MagneticHeadingToTrueHeading(chunk->GetHeading(), aCase)) *
                         KV_RadiansPerDegree;
    KVCG_Line plane;
    plane.BeginSegment();
    // Both ends are included, which makes 21 points: at angle 0 they run from start.x to start.x +
    // 100,000 m in steps of 5,000 m.
    for (int32_t i = 0; i <= Steps; ++i)
        plane.AddPoint(KVCG_Point(start.x + i * StepMeters * std::cos(angle),
                                  start.y + i * StepMeters * std::sin(angle)));
    plane.EndSegment();

    const Dravik_Point aidPoint = context.StoreageToCanvas(aid->GetLocation());
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    // The inset comes off both sides, so a canvas 200 mm wide leaves 195 mm for the line.
    KVCG_Line line =
        KVCG_Clipper(KVCG_Rect(box.x + EdgeInsetMillimeters, box.y + EdgeInsetMillimeters,
                               box.width - 2 * EdgeInsetMillimeters, box.height - 2 * EdgeInsetMillimeters))
            .Clip(context.PlaneToCanvas(plane));
    KVCG_Polygon aidSquare(KVCG_BBox(aidPoint.x - AidClearanceMillimeters,
                                     aidPoint.y - AidClearanceMillimeters, 2 * AidClearanceMillimeters,
                                     2 * AidClearanceMillimeters));
    // With its interior reversed the 10 mm square stands for all that lies outside it, so this
    // clip removes the part near the aid and keeps the rest.
    aidSquare.SetInteriorReversed(true);
    line = KVCG_Clipper(aidSquare, 0).Clip(line);

    bool any = false;
    Dravik_Point far;
    // Starting below zero lets the first point count whatever its distance.
    double farthest = -1;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const double d = KV_Distance(aidPoint, it.GetPoint());
            any = true;
            if (d > farthest) {
                farthest = d;
                far = it.GetPoint();
            }
        }
    // Clipping can leave no points, for instance when the radial does not cross the canvas; then
    // there is no end to carry an arrowhead or a name.
    if (any) {
        canvas.CanvasDraw(line);
        KVPIC_CanvasDrawArrowhead(canvas.GetPictureCanvas(), far, AngleOf(aidPoint, far),
                                  KVPIC_DefaultArrowheadOptions);
        if (o->GetRadials_Label()) {
            canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
            canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
            canvas.SetTextColor(color);
            const double towardsAid = AngleOf(far, aidPoint);
            KVR_AbstractFont font = o->GetRadials_LabelFont();
            font.SetBestFontAngleGivenBaselineAngle(towardsAid);
            canvas.SetFont(font);
            // The width is measured after the font is set, because it depends on that font.
            const double w = canvas.GetTextSizeInMillimeters(chunk->GetInstanceName()).x;
            // The text is centred on its point, so half its width is added: a 20 mm name is
            // centred 12 mm plus the arrowhead's size from the tip.
            const double d = w / 2 + KVPIC_DefaultArrowheadOptions.SizeInMillimeters + LabelGapMillimeters;
            const double a = towardsAid * KV_RadiansPerDegree;
            canvas.CanvasDraw(chunk->GetInstanceName(),
                              Dravik_Point(far.x + d * std::cos(a), far.y + d * std::sin(a)));
        }
    }
    // This ends the clipping begun in Dravik_BeginNavAidFigure, and must run even when no line was
    // left to draw.
    canvas.EndClippingLinesFromTextAreas();
}
