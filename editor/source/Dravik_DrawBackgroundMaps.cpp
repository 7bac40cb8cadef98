/*
 * Draws the background map layers and the noise significance boundary as the plot options direct;
 * each function draws nothing when the options are missing or its show flag is off.
 */
#include "Dravik_DrawBackgroundMaps.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_NoiseSignificanceBoundary.h"
#include "Dravik_Picture.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_MapLayerList.h"

#include <vector>

void Dravik_DrawBackgroundMaps(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) {
    const Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    if (!options || !options->GetBackgroundMaps_Show())
        return;
    canvas.SetToDefaultGraphicsState();
    std::vector<KVGIS_MapLayerListElement> layers;
    for (auto it = options->GetBackgroundMaps_Layers().GetIterator(); it.IsValid(); it.Increment())
        layers.push_back(it.Value());
    // Drawn from the last list entry to the first, so the first one ends up on top. The copy into
    // a vector makes this backward walk possible.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        if (layer->Show)
            layer->Layer.Draw(canvas, stage);
}

void Dravik_DrawNoiseSignificanceBoundary(Dravik_ChunkDrawContext &context, const Dravik_Chunk *) {
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    if (!options || !options->GetNoiseSignificanceBoundary_Show())
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    // The caller's graphics state is saved before color, width and dash pattern change, and the
    // same token restores it at the end. An early return added between the two would have to
    // restore it too.
    const int32_t state = canvas.PushGraphicsState();
    const KVCG_Line outline = context.PlaneToCanvas(KVCG_Line(Dravik_GetNoiseSignificanceBoundary()));
    canvas.SetToDefaultGraphicsState();
    canvas.SetDrawingColor(options->GetNoiseSignificanceBoundary_Color());
    canvas.SetLineWidthInMillimeters(options->GetNoiseSignificanceBoundary_LineWidth());
    canvas.SetDashLinePattern(options->GetNoiseSignificanceBoundary_LinePattern());
    canvas.CanvasDraw(outline);
    canvas.PopGraphicsState(state);
}
