// The plot on a GIS canvas: cleared to the background colour, then areas, lines and points, so
// that on every canvas all areas lie under all lines and all lines under all points, whatever
// layer they come from. Lines are cut out around every text drawn (point labels, contour labels), so
// no line runs through a label. Cancellation is checked between the stages.

#include "KVGIS_Canvas.h"
#include "KV_ProgressReportService.h"
#include "KV_StackTrace.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"

void LumaraPlot::Draw(KVGIS_Canvas &canvas, DrawObserver *observer) const {
    if (KV_CurrentOperationCanceled())
        return;
    canvas.Clear(PlotOptionsSet.GetBackgroundColor());
    if (KV_CurrentOperationCanceled())
        return;
    // The notes name the stage in a fatal-error report made inside it.
    KV_StackTrace_Scope trace;
    static const struct {
        KVPIC_DrawStageType Stage;
        const char *Note;
    } Stages[] = {{KVPIC_DrawStage_Areas, "drawing areas"},
                  {KVPIC_DrawStage_Lines, "drawing lines"},
                  {KVPIC_DrawStage_Points, "drawing points"}};
    // The lines are held back until every stage has drawn its texts; a vector export's canvas
    // keeps them as they are.
    struct LinesClearOfTexts {
        KVGIS_Canvas &Canvas;
        explicit LinesClearOfTexts(KVGIS_Canvas &c) : Canvas(c) { Canvas.BeginClippingLinesFromTextAreas(); }
        ~LinesClearOfTexts() { Canvas.EndClippingLinesFromTextAreas(); }
    } clear(canvas);
    for (const auto &s : Stages) {
        trace.Note("Draw", s.Note);
        Draw(canvas, s.Stage, observer);
        if (KV_CurrentOperationCanceled())
            return;
    }
}

void LumaraPlot::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage, DrawObserver *observer) const {
    Lumara_Plot_DrawBackgroundMaps(canvas, *this, stage);
    if (observer)
        observer->BackgroundMapsDrawn();
    Lumara_Plot_DrawAreaAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawColorGradient(canvas, *this, stage);
    Lumara_Plot_DrawGridPoints(canvas, *this, stage);
    Lumara_Plot_DrawLineAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawPointAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawContours(canvas, *this, stage);
    Lumara_Plot_DrawContouringCells(canvas, *this, stage);
    if (observer)
        observer->StageDrawn();
}
