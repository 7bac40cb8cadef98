/*
 * Lays out a small document and draws its page 0 as a label at an anchor point. Both entry points
 * go through the same layout helper, so a size asked beforehand agrees with the box drawn later if
 * canvas state, document and options are the same. Drawing turns the anchor into the lower left
 * corner of the box, renders inside a clipping region and adds the border once the clipping has
 * ended.
 */
#include "KVFO_DrawDocumentOnCanvas.h"

#include "KVFO_DocumentRenderer.h"
#include "KV_Assert.h"

#include <memory>

namespace {

const char *const SourceFile = "KVFO_DrawDocumentOnCanvas";

// The margins are set before Repaginate so that the page it computes includes them. A height of
// ContentHeight (-1) is a marker and no length, so it is exchanged for the renderer's own marker
// first.
std::unique_ptr<KVFO_DocumentRenderer> LayOut(KVPIC_Canvas &canvas, const KVFO_Document &document,
                                              const KVFO_DrawDocumentOptions &options) {
    auto renderer = std::make_unique<KVFO_DocumentRenderer>(document);
    renderer->SetDocumentMargins(options.HorizontalMargin, options.VerticalMargin);
    const double height = options.SuggestedPageHeight == KVFO_DrawDocumentOptions::ContentHeight
                              ? KVFO_DocumentRenderer::AsLongAsNecessary
                              : options.SuggestedPageHeight;
    renderer->Repaginate(canvas, options.SuggestedPageWidth, height);
    return renderer;
}

void DrawBorderLine(KVPIC_Canvas &canvas, KV_Point<double> start, KV_Point<double> end, double thickness) {
    if (thickness == 0)
        return;
    canvas.SetLineWidthInMillimeters(thickness);
    canvas.CanvasDraw(KVCG_Line(start, end));
}

} // namespace

KVPIC_Size KVFO_CanvasDrawDocumentGetBBoxSizeInMillimeters(KVPIC_Canvas &canvas,
                                                           const KVFO_Document &document,
                                                           const KVFO_DrawDocumentOptions &options) {
    return LayOut(canvas, document, options)->GetPageSize();
}

KVCG_Polygon KVFO_CanvasDrawDocument(KVPIC_Canvas &canvas, const KVFO_Document &document,
                                     KV_Point<double> anchor, const KVFO_DrawDocumentOptions &options) {
    const std::unique_ptr<KVFO_DocumentRenderer> renderer = LayOut(canvas, document, options);
    const double w = renderer->GetPageWidth(), h = renderer->GetPageHeight();
    // From here on (x, y) becomes the lower left corner. With the anchor at (100, 50) and a page
    // of 40 by 20, centre and top justification give x = 80 and y = 30, so the anchor lies in the
    // middle of the top edge.
    double x = anchor.x, y = anchor.y;
    switch (canvas.GetHorizontalJustification()) {
    case KVPIC_Canvas::HorizontalJustification_Left:
        break;
    case KVPIC_Canvas::HorizontalJustification_Center:
        x -= w / 2;
        break;
    case KVPIC_Canvas::HorizontalJustification_Right:
        x -= w;
        break;
    default:
        KV_Assert(false, SourceFile);
    }
    switch (canvas.GetVerticalJustification()) {
    case KVPIC_Canvas::VerticalJustification_Top:
        y -= h;
        break;
    case KVPIC_Canvas::VerticalJustification_Center:
        y -= h / 2;
        break;
    case KVPIC_Canvas::VerticalJustification_Bottom:
        break;
    default:
        KV_Assert(false, SourceFile);
    }
    const KVCG_Polygon box(KVCG_BBox(x, y, w, h));

    canvas.CanvasPushClippingRegion(box);
    renderer->Render(canvas, 0, KV_Point<double>(x, y));
    // Ended before the border is drawn: a line along the edge of the box would otherwise lose the
    // part of its thickness that lies outside.
    canvas.PopClippingRegion();

    const double top = options.TopBorderThickness, right = options.RightBorderThickness;
    const double bottom = options.BottomBorderThickness, left = options.LeftBorderThickness;
    if (top > 0 || right > 0 || bottom > 0 || left > 0) {
        canvas.SetToDefaultGraphicsState();
        canvas.SetDrawingColor(options.BorderColor);
        // Four equal sides are drawn as one closed outline. Otherwise each side is a line of its
        // own, and those of thickness 0 are skipped.
        if (top == right && right == bottom && bottom == left) {
            canvas.SetLineWidthInMillimeters(top);
            canvas.CanvasDraw(box);
        } else {
            DrawBorderLine(canvas, {x, y + h}, {x + w, y + h}, top);
            DrawBorderLine(canvas, {x + w, y}, {x + w, y + h}, right);
            DrawBorderLine(canvas, {x, y}, {x + w, y}, bottom);
            DrawBorderLine(canvas, {x, y}, {x, y + h}, left);
        }
    }
    return box;
}
