/*
 * Draws two map-wide layers that belong to no single chunk: the background maps and the noise
 * significance boundary. Each has its own show switch in the plot options and draws nothing when
 * the options are absent or the switch is off.
 */
#include "Dravik_DrawBackgroundMaps.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_NoiseSignificanceBoundary.h"
#include "Dravik_Picture.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_MapLayerList.h"
#include "KV_ReverseIterator.h"

void Dravik_DrawBackgroundMaps(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) {
    const Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    if (!options || !options->GetBackgroundMaps_Show())
        return;
    // The default state set here is not undone afterwards, so a caller cannot count on its own
    // colour or line width surviving this call.
    canvas.SetToDefaultGraphicsState();
    // The first layer is drawn last, on top of the others.
    for (auto layer = KV_GetReverseIterator<KVGIS_MapLayerListElement>(
             options->GetBackgroundMaps_Layers().GetIterator());
         layer.IsValid(); layer.Increment())
        if (layer.Value().Show)
            layer.Value().Layer.Draw(canvas, stage);
}

// The chunk parameter is unnamed because the outline does not depend on it.
void Dravik_DrawNoiseSignificanceBoundary(Dravik_ChunkDrawContext &context, const Dravik_Chunk *) {
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    if (!options || !options->GetNoiseSignificanceBoundary_Show())
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    // The state is saved under a token and restored at the end, so the dash pattern, colour and
    // width do not leak into later drawing.
    const int32_t state = canvas.PushGraphicsState();
    const KVCG_Line outline = context.PlaneToCanvas(KVCG_Line(Dravik_GetNoiseSignificanceBoundary()));
    canvas.SetToDefaultGraphicsState();
    canvas.SetDrawingColor(options->GetNoiseSignificanceBoundary_Color());
    canvas.SetLineWidthInMillimeters(options->GetNoiseSignificanceBoundary_LineWidth());
    canvas.SetDashLinePattern(options->GetNoiseSignificanceBoundary_LinePattern());
    canvas.CanvasDraw(outline);
    canvas.PopGraphicsState(state);
}
