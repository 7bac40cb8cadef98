/*
 * Turns the geometry that an attack run calculates for itself into a home view and a drawing. Both
 * functions take the same set of components in plane coordinates: one unites their boxes, the
 * other sends them to the canvas. Drawing is split by stage, with symbols in the points stage and
 * strokes in the lines stage, so a full picture needs a call for each.
 */
#include "Dravik_DrawAttackRun.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_DrawPointSupport.h"

#include "KVPIC_Symbol.h"

Dravik_BBox Dravik_GetAttackRunDefaultHomeView(const Dravik_Chunk_AttackRun *chunk) {
    // A chunk outside a case gets the general default view, before any geometry is calculated.
    if (!chunk->GetContainingCase())
        return Dravik_GetDefaultHomeView();
    const Dravik_Chunk_AttackRun::AttackRunGeographicalComponentsType figure =
        chunk->CalculateAttackRunGeographicalComponents();
    // The box starts from two points, so it holds both of them even when every line below is
    // empty.
    Dravik_BBox box = KV_Union(figure.FiringVolumeCenter, figure.TargetLocation);
    // Empty lines are passed over because they have no extent to contribute to the union.
    for (const KVCG_Line *line :
         {&figure.NominalAttackVector, &figure.StartFireRangeArc, &figure.CeaseFireRangeArc,
          &figure.NominalFiringRangeArc, &figure.LeftFiringVolumeEdge, &figure.RightFiringVolumeEdge})
        if (!line->IsEmpty())
            box = KV_Union(box, line->GetBoundingBox());
    return box;
}

void Dravik_DrawAttackRun(const Dravik_Chunk_AttackRun *chunk, const Dravik_ChunkDrawContext &context) {
    if (context.DrawStage == KVPIC_DrawStage_Areas)
        return;
    Dravik_Case *aCase = chunk->GetContainingCase();
    // The target is looked up by its id in the containing case. When either is absent nothing is
    // drawn, and the geometry is not calculated.
    const Dravik_Chunk_Target *target = aCase ? Dravik_GetTarget(chunk->GetTarget(), *aCase) : nullptr;
    if (!target)
        return;
    const Dravik_Chunk_AttackRun::AttackRunGeographicalComponentsType figure =
        chunk->CalculateAttackRunGeographicalComponents();
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    KVGIS_Canvas &canvas = context.Canvas;
    if (context.DrawStage == KVPIC_DrawStage_Points) {
        canvas.SetDrawingColor(Dravik_ChooseMapColor(context, o->GetTargets_Color_Editing(),
                                                     o->GetTargets_Color_Normal(),
                                                     o->GetTargets_Color_Background()));
        // The target's location is in storage coordinates while the calculated figure is in plane
        // coordinates, which is why the two symbols go through different conversions. Swapping
        // them would misplace the symbol.
        canvas.CanvasDraw(o->GetTargets_Symbol(), context.StoreageToCanvas(target->GetLocation()),
                          KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        // The symbols take their colour from the canvas, so the drawing colour has to be set again
        // before the second one.
        canvas.SetDrawingColor(Dravik_ChooseMapColor(context,
                                                     o->GetAttackRuns_FiringVolumeCenterColor_Editing(),
                                                     o->GetAttackRuns_FiringVolumeCenterColor_Normal(),
                                                     o->GetAttackRuns_FiringVolumeCenterColor_Background()));
        canvas.CanvasDraw(o->GetAttackRuns_FiringVolumeCenterSymbol(),
                          context.PlaneToCanvas(figure.FiringVolumeCenter),
                          KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        return;
    }
    // Line is a reference into figure, so figure must stay alive for as long as the strokes are
    // used. Colour and width are held by value.
    struct Stroke {
        const KVCG_Line &Line;
        KVR_Color Color;
        double Width;
    };
    // One colour and one width serve all four edges of the firing volume, so that they read as a
    // single outline.
    const KVR_Color edges = Dravik_ChooseMapColor(context, o->GetAttackRuns_FiringVolumeEdgesColor_Editing(),
                                                  o->GetAttackRuns_FiringVolumeEdgesColor_Normal(),
                                                  o->GetAttackRuns_FiringVolumeEdgesColor_Background());
    const double edgesWidth = o->GetAttackRuns_FiringVolumeEdgesLineWidth();
    // Strokes are drawn in array order, so the volume's edges come after the nominal vector and
    // nominal range arc and cover them where they cross.
    const Stroke strokes[] = {
        {figure.NominalAttackVector,
         Dravik_ChooseMapColor(context, o->GetAttackRuns_NominalAttackVectorColor_Editing(),
                               o->GetAttackRuns_NominalAttackVectorColor_Normal(),
                               o->GetAttackRuns_NominalAttackVectorColor_Background()),
         o->GetAttackRuns_NominalAttackVectorLineWidth()},
        {figure.NominalFiringRangeArc,
         Dravik_ChooseMapColor(context, o->GetAttackRuns_NominalFiringRangeColor_Editing(),
                               o->GetAttackRuns_NominalFiringRangeColor_Normal(),
                               o->GetAttackRuns_NominalFiringRangeColor_Background()),
         o->GetAttackRuns_NominalFiringRangeLineWidth()},
        {figure.StartFireRangeArc, edges, edgesWidth},
        {figure.CeaseFireRangeArc, edges, edgesWidth},
        {figure.LeftFiringVolumeEdge, edges, edgesWidth},
        {figure.RightFiringVolumeEdge, edges, edgesWidth},
    };
    for (const Stroke &stroke : strokes) {
        // Colour and width are canvas state that carries over from one stroke to the next, so both
        // are set before each line is drawn.
        canvas.SetDrawingColor(stroke.Color);
        canvas.SetLineWidthInMillimeters(stroke.Width);
        canvas.CanvasDraw(context.PlaneToCanvas(stroke.Line));
    }
}
