/*
 * Turns drawing calls on a canvas into geometry that later label placement can test against. The
 * line recorder appends points at once and adds clipped horizontal hatching inside text and symbol
 * areas. The area recorder only queues polygons while drawing goes on; the next read unites the
 * queue with the stored area and empties it. Text areas and line widths are asked of the canvas at
 * the moment of drawing, and both recorders get a symbol's rectangle from the same helper.
 */
#include "KVPIC_CanvasPreciousRecorders.h"

#include "KVCG_Clipper.h"
#include "KVCG_LineToPolygon.h"
#include "KVCG_PolygonBinOp.h"
#include "KVPIC_Symbol.h"
#include "KV_Assert.h"

#include <cmath>

namespace {
const char *const SourceFile = "KVPIC_CanvasPreciousRecorders.cpp";
// Texts and symbols are hatched at least this densely, so that a label cannot slip between lines.
constexpr double InteriorGridSpacing = 2.95;
} // namespace

KVCG_Polygon KVPIC_SymbolAreaInCanvasCoords(KVPIC_Canvas &canvas, const KVPIC_Symbol &symbol,
                                            const KVPIC_Point &point) {
    // The symbol's box is relative to its own reference point, so adding the point moves it into
    // canvas coordinates: a 2 by 2 box starting at (-1, -1), drawn at (10, 5), covers (9, 4) to
    // (11, 6).
    const KV_Rectangle<double> box =
        symbol.GetSymbolBoundingBoxInMillimeters(canvas, KVPIC_SymbolDrawOptions_Default);
    return KVCG_Polygon(KVCG_BBox(point.x + box.x, point.y + box.y, box.width, box.height));
}

KVPIC_CanvasPreciousLineRecorder::KVPIC_CanvasPreciousLineRecorder(KVPIC_Canvas &canvas)
    : KVPIC_CanvasHook(canvas) {}

void KVPIC_CanvasPreciousLineRecorder::ClearPreciousLine() {
    PreciousLine.Clear();
}

void KVPIC_CanvasPreciousLineRecorder::AddToPreciousLine(const KVCG_Line &line) {
    PreciousLine.AddPoints(line);
}

void KVPIC_CanvasPreciousLineRecorder::AddInteriorGridLinesToPreciousLine(const KVCG_Polygon &polygon) {
    const KVCG_BBox box = polygon.GetBoundingBox();
    const int32_t n = static_cast<int32_t>(std::floor(box.height / InteriorGridSpacing)) + 1;
    if (n < 2)
        return;
    // Grid lines span the whole bounding box, so they are cut back to the polygon where it does
    // not fill that box.
    const KVCG_Clipper clipper(polygon, 0);
    for (int32_t i = 1; i < n; ++i) {
        const double y = box.y + i * box.height / n;
        AddToPreciousLine(clipper.Clip(KVCG_Line(KVCG_Point(box.x, y), KVCG_Point(box.x + box.width, y))));
    }
}

void KVPIC_CanvasPreciousLineRecorder::CanvasLineDrawn(const KVCG_Line &line) {
    AddToPreciousLine(line);
}

void KVPIC_CanvasPreciousLineRecorder::CanvasPolygonFilled(const KVCG_Polygon &polygon, bool) {
    AddToPreciousLine(polygon);
}

void KVPIC_CanvasPreciousLineRecorder::CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor) {
    const KVCG_Polygon area = GetCanvas().CanvasGetTextArea(text, anchor, 0);
    AddToPreciousLine(area);
    AddInteriorGridLinesToPreciousLine(area);
}

void KVPIC_CanvasPreciousLineRecorder::CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                                                         const KVPIC_SymbolDrawOptions &) {
    const KVCG_Polygon area = KVPIC_SymbolAreaInCanvasCoords(GetCanvas(), symbol, point);
    AddToPreciousLine(area);
    AddInteriorGridLinesToPreciousLine(area);
}

KVPIC_CanvasPreciousAreaRecorder::KVPIC_CanvasPreciousAreaRecorder(KVPIC_Canvas &canvas)
    : KVPIC_CanvasHook(canvas) {}

void KVPIC_CanvasPreciousAreaRecorder::ClearPreciousAreaPolygon() {
    PreciousArea.Clear();
    // The queue must go too, or the next read would bring the old polygons back. NumUnions runs
    // on.
    PendingUnionPolygons = KV_List<KVCG_Polygon>();
}

KVCG_Polygon KVPIC_CanvasPreciousAreaRecorder::GetPreciousAreaPolygonInCanvasCoords() const {
    // ProcessPendingUnionPolygons asserts a non-empty queue, hence the check. A second read with
    // nothing drawn in between returns the stored area without another union.
    if (!PendingUnionPolygons.IsEmpty())
        ProcessPendingUnionPolygons();
    return PreciousArea;
}

void KVPIC_CanvasPreciousAreaRecorder::AddPendingUnionPolygons(const KVCG_Polygon &polygon) {
    PendingUnionPolygons.AddToTail(polygon);
}

void KVPIC_CanvasPreciousAreaRecorder::ProcessPendingUnionPolygons() const {
    KV_AssertText(not PendingUnionPolygons.IsEmpty(), "not PendingUnionPolygons.IsEmpty()", SourceFile);
    if (PendingUnionPolygons.IsEmpty())
        return;
    const KVCG_Polygon drawn = KVCG_Union(PendingUnionPolygons.GetIterator(), 0);
    PreciousArea = PreciousArea.IsEmpty() ? drawn : KVCG_Union(PreciousArea, drawn, 0);
    // Emptied only after the union has been stored, so that the next pass starts with new polygons
    // alone.
    PendingUnionPolygons = KV_List<KVCG_Polygon>();
    // Counts passes, not polygons: five queued polygons united in one read add one.
    ++NumUnions;
}

// The width is applied now rather than at the union, because it may have changed by the time the
// area is read.
void KVPIC_CanvasPreciousAreaRecorder::CanvasLineDrawn(const KVCG_Line &line) {
    // The area the line covers as drawn: half the line width to each side.
    AddPendingUnionPolygons(KVCG_LineToPolygon(line, GetCanvas().GetLineWidthInMillimeters() / 2));
}

void KVPIC_CanvasPreciousAreaRecorder::CanvasPolygonFilled(const KVCG_Polygon &polygon, bool) {
    AddPendingUnionPolygons(polygon);
}

void KVPIC_CanvasPreciousAreaRecorder::CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor) {
    AddPendingUnionPolygons(GetCanvas().CanvasGetTextArea(text, anchor, 0));
}

void KVPIC_CanvasPreciousAreaRecorder::CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                                                         const KVPIC_SymbolDrawOptions &) {
    AddPendingUnionPolygons(KVPIC_SymbolAreaInCanvasCoords(GetCanvas(), symbol, point));
}
