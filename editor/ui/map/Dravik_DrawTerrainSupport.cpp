/*
 * Draws two things for terrain chunks straight onto the map canvas: the shaded areas of a grid and
 * its sources, and a centred text box. Each function returns at once unless the context is at its
 * own draw stage, so a caller can call it at every stage. Polygons arrive in plane or storage
 * coordinates and are converted to canvas coordinates before drawing.
 */
#include "Dravik_DrawTerrainSupport.h"

#include "KVCG_PolygonBinOp.h"
#include "KVF_Metrics.h"
#include "KVGIS_Canvas.h"
#include "KVR_AbstractFont.h"
#include "KV_Array.h"

namespace {
constexpr double SourceOutlineWidthInMillimeters = 0.2;
constexpr double MessageLineWidthInMillimeters = 0.2;
constexpr double MessageMarginInMillimeters = 2.0;
constexpr int32_t MessageFontSize = 12;
constexpr int32_t MessageFontWeight = 400;
} // namespace

void Dravik_DrawTerrainSourceAreas(Dravik_ChunkDrawContext &context, const Dravik_BBox &gridBoxInPlaneCoords,
                                   const std::vector<KVCG_Polygon> &sourcePolygonsInStoreageCoords,
                                   const Dravik_TerrainAreaFills &fills) {
    if (context.DrawStage != KVPIC_DrawStage_Areas || context.PlotPriority == Dravik_PlotPriority_Annotation)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    canvas.SetBrush(fills.GridAreaColor, fills.GridAreaOpacity);
    canvas.CanvasFill(context.PlaneToCanvas(KVCG_Polygon(gridBoxInPlaneCoords)), false);

    canvas.SetDrawingColor(KVR_Black);
    canvas.SetLineWidthInMillimeters(SourceOutlineWidthInMillimeters);
    KV_Array<KVCG_Polygon> kept(static_cast<int32_t>(sourcePolygonsInStoreageCoords.size()));
    for (int32_t i = 0; i < kept.GetLength(); ++i) {
        // The converted polygons are kept so that the union below is built from the same shapes
        // that were outlined.
        kept[i] = context.StoreageToCanvas(sourcePolygonsInStoreageCoords[size_t(i)]);
        canvas.CanvasDraw(KVCG_Line(kept[i]));
    }
    // Without sources only the grid's box is drawn, and there is nothing to unite.
    if (kept.GetLength() == 0)
        return;
    canvas.SetBrush(fills.DataSourceAreaColor, fills.DataSourceAreaOpacity);
    // Filling the union once keeps overlapping sources at one even opacity; filled one by one at
    // 50 percent, an overlap would come out denser. A single polygon needs no union.
    canvas.CanvasFill(kept.GetLength() == 1 ? kept[0] : KVCG_Union(kept.GetIterator(), 0), false);
}

void Dravik_DrawMissingTerrainGridMessage(Dravik_ChunkDrawContext &context, const KV_String &text) {
    if (context.DrawStage != KVPIC_DrawStage_Points)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    // The reset comes before the push, so the pop at the end returns the canvas to the default
    // state, not to the caller's settings.
    canvas.SetToDefaultGraphicsState();
    canvas.PushGraphicsState();
    const KVR_Color textColor = KVF_GetColorMetric(KVF_ColorMetric_TooltipText);
    const KVR_Color background = KVF_GetColorMetric(KVF_ColorMetric_TooltipBackground);
    canvas.SetDrawingColor(textColor);
    canvas.SetTextColor(textColor);
    canvas.SetBackgroundColor(background);
    canvas.SetBrush(background, 100.0);
    canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, MessageFontSize,
                                    MessageFontWeight, KVR_AbstractFont::ItalicStyle_Normal, 0));
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
    canvas.SetLineJustification(KVGIS_Canvas::LineJustification_Center);
    canvas.SetLineWidthInMillimeters(MessageLineWidthInMillimeters);
    const KVPIC_BBox visible = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const KV_Point<double> anchor(visible.x + visible.width / 2, visible.y + visible.height / 2);
    // The text area is measured with the font and justification set above, so those must come
    // first. The box is filled before the text, which it would otherwise cover.
    canvas.CanvasFill(canvas.CanvasGetTextArea(text, anchor, MessageMarginInMillimeters), true);
    canvas.CanvasDraw(text, anchor);
    canvas.PopGraphicsState();
}
