/*
 * Holds the drawable elements of a chart's plotting area, hands out the scales they plot against,
 * and passes the graph's hint, layout and rendering steps on to them. Elements reach their scales
 * through GetScale, so the hints they give and the canvas limits set after a layout meet in the
 * same two maps. The body must belong to a graph before a scale is requested.
 */
#include "KVGRAPH_Body.h"

#include "KVCG_Line.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Body";
}

KVGRAPH_Body::~KVGRAPH_Body() {
    for (KVGRAPH_BodyElement *element : Elements)
        delete element;
}

void KVGRAPH_Body::AddElement(KVGRAPH_BodyElement *Element) {
    KV_Assert(Element->AssociatedBody == nullptr, SourceFile);
    // An element that already has a body stays with it; a place in a second list would have two
    // destructors delete it.
    if (Element->AssociatedBody != nullptr)
        return;
    Element->AssociatedBody = this;
    Elements.push_back(Element);
}

KVGRAPH_Scale KVGRAPH_Body::GetScale(KVGRAPH_DimensionType dimension, int32_t axisId) {
    KV_Assert(HasBeenAddedToGraph(), SourceFile);
    ScaleMapType *map = nullptr;
    switch (dimension) {
    case KVGRAPH_Dimension_X:
        map = &XScales;
        break;
    case KVGRAPH_Dimension_Y:
        map = &YScales;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return KVGRAPH_Scale();
    }
    auto it = map->find(axisId);
    // A missing entry and a null one are both replaced by a new scale, which later requests for
    // the same id then find.
    if (it == map->end() || it->second.IsNull())
        it = map->insert_or_assign(axisId, KVGRAPH_Scale::CreateNewInstance()).first;
    return it->second;
}

void KVGRAPH_Body::NoteConnection() {
    KVGRAPH_Body *body = GetAssociatedBody();
    if (!body)
        return;
    switch (KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody)) {
    case KVGRAPH_Orientation_Vertical:
        // Asking for both standard scales makes sure they exist in the neighbour's map before it
        // is copied. The copy replaces this body's whole map, including any scales it had made for
        // itself.
        body->GetPrimaryXScale();
        body->GetSecondaryXScale();
        XScales = body->XScales;
        return;
    case KVGRAPH_Orientation_Horizontal:
        body->GetPrimaryYScale();
        body->GetSecondaryYScale();
        YScales = body->YScales;
        return;
    }
    KV_AssertFailed("false", SourceFile);
}

void KVGRAPH_Body::NoteNewLayout() {
    const KVPIC_BBox &box = BoundingBox;
    for (auto &[id, scale] : XScales) {
        KV_AssertText(!scale.IsNull(), "not ScaleIter->IsNull()", SourceFile);
        scale.SetCanvasLimits(box.x, box.x + box.width);
    }
    for (auto &[id, scale] : YScales) {
        KV_AssertText(!scale.IsNull(), "not ScaleIter->IsNull()", SourceFile);
        scale.SetCanvasLimits(box.y, box.y + box.height);
    }
}

void KVGRAPH_Body::ApplyLegendHints() {
    if (!DefaultLegend)
        return;
    for (KVGRAPH_BodyElement *element : Elements)
        element->ApplyLegendHints(DefaultLegend);
}

void KVGRAPH_Body::ApplyScaleHints() {
    for (KVGRAPH_BodyElement *element : Elements)
        element->ApplyScaleHints();
}

void KVGRAPH_Body::Render_Body(KVPIC_Canvas &canvas) {
    canvas.CanvasPushClippingRegion(KVCG_Polygon(BoundingBox));
    using Pass = void (KVGRAPH_BodyElement::*)(KVPIC_Canvas &);
    for (Pass pass : {&KVGRAPH_BodyElement::Render_Areas, &KVGRAPH_BodyElement::Render_Lines,
                      &KVGRAPH_BodyElement::Render_Points}) {
        for (KVGRAPH_BodyElement *element : Elements) {
            const int32_t state = canvas.PushGraphicsState();
            (element->*pass)(canvas);
            canvas.PopGraphicsState(state);
        }
    }
    canvas.PopClippingRegion();
}

KVGRAPH_Body *KVGRAPH_Body::Util_GetLastBody(KVGRAPH_DirectionType direction) {
    KVGRAPH_Body *last = this;
    // Components that aren't bodies are stepped over: body, axis, body, legend in a row yields the
    // second body.
    for (KVGRAPH_GraphComponent *c = Neighbors[direction]; c; c = c->GetNeighbor(direction))
        if (c->IsBody())
            last = static_cast<KVGRAPH_Body *>(c);
    return last;
}
