/*
 * Draws the symbol and name shared by the point-like chunks and answers the area in which they can
 * be picked. The colour is chosen once from the pass and the editing state and serves both symbol
 * and name. The symbol's box, moved to the canvas point, then places the name and, grown by a
 * margin, becomes the pick area.
 */
#include "Dravik_DrawPointSupport.h"

#include "KVGIS_Canvas.h"

namespace {
// The gap between a point's symbol and the top of its name, and the margin of its pick area.
constexpr double LabelGapMillimeters = 1.0;
constexpr double PickMarginMillimeters = 1.0;
} // namespace

KVR_Color Dravik_ChooseMapColor(const Dravik_ChunkDrawContext &context, const KVR_Color &editing,
                                const KVR_Color &normal, const KVR_Color &background) {
    // The annotation pass is tested first, so a chunk being edited still gets the background
    // colour there.
    if (context.PlotPriority == Dravik_PlotPriority_Annotation)
        return background;
    return context.AreEditing() ? editing : normal;
}

KV_Rectangle<double> Dravik_GetSymbolBoxAt(const Dravik_ChunkDrawContext &context, const KVPIC_Symbol &symbol,
                                           const Dravik_Point &canvasPoint) {
    KV_Rectangle<double> box = symbol.GetSymbolBoundingBoxInMillimeters(context.Canvas.GetPictureCanvas(),
                                                                        KVPIC_SymbolDrawOptions_Default);
    // The symbol's box is relative to its drawing point; adding the canvas point puts it in canvas
    // coordinates.
    box.x += canvasPoint.x;
    box.y += canvasPoint.y;
    return box;
}

KVCG_Polygon Dravik_DrawPointSymbolAndLabel(const Dravik_Chunk &chunk, const Dravik_Point &canvasPoint,
                                            const Dravik_PointStyle &style,
                                            const Dravik_ChunkDrawContext &context,
                                            const std::vector<KVPIC_SymbolDrawOptions> &symbolOptions) {
    if (context.DrawStage != KVPIC_DrawStage_Points)
        return KVCG_Polygon();
    KVGIS_Canvas &canvas = context.Canvas;
    const KVR_Color color = Dravik_ChooseMapColor(context, style.Editing, style.Normal, style.Background);
    canvas.SetDrawingColor(color);
    for (const KVPIC_SymbolDrawOptions &options : symbolOptions)
        canvas.CanvasDraw(style.Symbol, canvasPoint, options);
    const KV_Rectangle<double> box = Dravik_GetSymbolBoxAt(context, style.Symbol, canvasPoint);
    if (style.Label) {
        canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
        canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
        canvas.SetTextColor(color);
        canvas.SetFont(style.LabelFont);
        // Smaller y is lower on the canvas: a box with y 40 puts the name's top at 39.
        canvas.CanvasDraw(chunk.GetInstanceName(), Dravik_Point(canvasPoint.x, box.y - LabelGapMillimeters));
    }
    // A 4 by 6 mm box gives a 6 by 8 mm pick area; the name does not enlarge it.
    return KVCG_Polygon(KV_Rectangle<double>(box.x - PickMarginMillimeters, box.y - PickMarginMillimeters,
                                             box.width + 2 * PickMarginMillimeters,
                                             box.height + 2 * PickMarginMillimeters));
}
