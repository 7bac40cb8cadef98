/*
 * Links chart parts into straight chains that start at a body, and supplies the sizing, background
 * and border code the parts share. AddNeighbor joins both ends of a link, hands the new part to
 * the graph, finds its body and only then calls NoteConnection. Sizes are asked for and written
 * one dimension at a time, so a caller can treat width and height alike. Both rendering methods
 * draw from BoundingBox, so the layout has to be set before them.
 */
#include "KVGRAPH_GraphComponent.h"

#include "KVCG_Line.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_GraphComponent";
}

KVGRAPH_GraphComponent *KVGRAPH_GraphComponent::AddNeighbor(KVGRAPH_GraphComponent *aNeighboringComponent,
                                                            KVGRAPH_DirectionType Direction,
                                                            double relativeSize) {
    const KVGRAPH_DirectionType OppositeDirection = KVGRAPH_GetOppositeDirection(Direction);
    KV_Assert(aNeighboringComponent, SourceFile);
    if (!aNeighboringComponent)
        return nullptr;
    bool usable = true;
    // A failure is noted in usable instead of leaving at once, so the remaining conditions are
    // still tested.
    auto check = [&usable](bool condition, const char *text) {
        if (!condition) {
            KV_ProcessBadAssert(text, SourceFile, __LINE__);
            usable = false;
        }
    };
    check(HasBeenAddedToGraph(), "HasBeenAddedToGraph()");
    check(!aNeighboringComponent->HasBeenAddedToGraph(), "not aNeighboringComponent->HasBeenAddedToGraph()");
    check(Neighbors[Direction] == nullptr, "Neighbors [Direction] == nullptr");
    check(aNeighboringComponent->Neighbors[OppositeDirection] == nullptr,
          "aNeighboringComponent->Neighbors [OppositeDirection] == nullptr");
    // Chains run straight, so a part that is no body must already be linked on the opposite side.
    // With an axis to the right of a body, axis->AddToRight passes because the body is its left
    // neighbour, while axis->AddAbove fails because nothing lies below it.
    check(IsBody() || Neighbors[OppositeDirection] != nullptr,
          "IsBody() or (Neighbors [OppositeDirection] != nullptr)");
    // A link that breaks these rules could make a component owned twice or a chain that runs in a
    // circle; such a component is kept alive by the graph but takes no part in the chart.
    if (!usable) {
        // A component that already belongs to a graph is not adopted, since two owners would both
        // delete it.
        if (Graph && !aNeighboringComponent->HasBeenAddedToGraph())
            Graph->AdoptRejectedComponent(aNeighboringComponent);
        return aNeighboringComponent;
    }

    Neighbors[Direction] = aNeighboringComponent;
    aNeighboringComponent->Neighbors[OppositeDirection] = this;
    // Graph is not null here, because the first check has passed.
    Graph->AddNewComponent(aNeighboringComponent);

    // Only the size along the link is set: AddToRight with 2.0 sets RelativeWidth and leaves
    // RelativeHeight as it was. Zero or less changes neither.
    if (relativeSize > 0) {
        aNeighboringComponent->RelativeSizesGiven = true;
        if (KVGRAPH_GetDirectionOrientation(Direction) == KVGRAPH_Orientation_Horizontal)
            aNeighboringComponent->RelativeWidth = relativeSize;
        else
            aNeighboringComponent->RelativeHeight = relativeSize;
    }

    // A direction set beforehand is kept and only has to share the link's orientation, so a part
    // added on the right may face right. Otherwise the part faces back along the link.
    if (aNeighboringComponent->DirectionSetExplicitly)
        KV_AssertText(KVGRAPH_GetDirectionOrientation(Direction) ==
                          KVGRAPH_GetDirectionOrientation(aNeighboringComponent->DirectionToAssociatedBody),
                      "KVGRAPH_GetDirectionOrientation (Direction) == KVGRAPH_GetDirectionOrientation "
                      "(aNeighboringComponent->DirectionToAssociatedBody)",
                      SourceFile);
    else
        aNeighboringComponent->DirectionToAssociatedBody = OppositeDirection;

    // The walk back along the chain ends at its body. The cast relies on IsBody being true only
    // for KVGRAPH_Body and classes derived from it.
    KVGRAPH_GraphComponent *CG = this;
    while (CG && !CG->IsBody())
        CG = CG->Neighbors[OppositeDirection];
    KV_Assert(CG, SourceFile);
    aNeighboringComponent->AssociatedBody = static_cast<KVGRAPH_Body *>(CG);
    KV_Assert(aNeighboringComponent->AssociatedBody, SourceFile);

    // This comes last because overrides may read AssociatedBody, as the legend's does.
    aNeighboringComponent->NoteConnection();
    return aNeighboringComponent;
}

void KVGRAPH_GraphComponent::SetBackgroundColor(KVR_Color color) {
    BackgroundColor = color;
    BackgroundColorSet = true;
}

void KVGRAPH_GraphComponent::SetDirectionToAssociatedBody(KVGRAPH_DirectionType direction) {
    DirectionToAssociatedBody = direction;
    DirectionSetExplicitly = true;
}

void KVGRAPH_GraphComponent::SetRelativeSizes(double relativeWidth, double relativeHeight) {
    RelativeSizesGiven = true;
    RelativeWidth = relativeWidth;
    RelativeHeight = relativeHeight;
}

double KVGRAPH_GraphComponent::GetRelativeDimension(KVGRAPH_DimensionType dimension) const {
    switch (dimension) {
    case KVGRAPH_Dimension_X:
        return RelativeWidth;
    case KVGRAPH_Dimension_Y:
        return RelativeHeight;
    }
    KV_AssertFailed("false", SourceFile);
    return 0.0;
}

double KVGRAPH_GraphComponent::ComputeDimension(KVPIC_Canvas &canvas, KVGRAPH_DimensionType dimension) {
    switch (dimension) {
    case KVGRAPH_Dimension_X:
        return CalculateWidth(canvas);
    case KVGRAPH_Dimension_Y:
        return CalculateHeight(canvas);
    }
    KV_AssertFailed("false", SourceFile);
    return 0.0;
}

void KVGRAPH_GraphComponent::SetDimension(KVGRAPH_DimensionType dimension, double size) {
    switch (dimension) {
    case KVGRAPH_Dimension_X:
        BoundingBox.width = size;
        return;
    case KVGRAPH_Dimension_Y:
        BoundingBox.height = size;
        return;
    }
    KV_AssertFailed("false", SourceFile);
}

void KVGRAPH_GraphComponent::Render_Background(KVPIC_Canvas &canvas) {
    if (!BackgroundColorSet)
        return;
    canvas.SetBrush(BackgroundColor, 100.0);
    canvas.CanvasFill(KVCG_Polygon(BoundingBox), false);
}

void KVGRAPH_GraphComponent::Render_Border(KVPIC_Canvas &canvas) {
    if (BorderSides == 0)
        return;
    canvas.SetDrawingColor(BorderColor);
    canvas.SetLineWidthInMillimeters(BorderThickness);
    // Square caps lengthen each segment by half the line width at both ends, 0.25 for the default
    // 0.5, which fills the corners where two sides meet.
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Square);
    const double x = BoundingBox.x, y = BoundingBox.y, w = BoundingBox.width, h = BoundingBox.height;
    struct Side {
        uint8_t Bit;
        KVCG_Point From, To;
    };
    // The y axis points up, so the top edge lies at y + h.
    const Side sides[] = {
        {BorderSide_Top, {x, y + h}, {x + w, y + h}},
        {BorderSide_Right, {x + w, y + h}, {x + w, y}},
        {BorderSide_Bottom, {x + w, y}, {x, y}},
        {BorderSide_Left, {x, y}, {x, y + h}},
    };
    KVCG_Line line;
    for (const Side &side : sides) {
        if (!(BorderSides & side.Bit))
            continue;
        line.BeginSegment();
        line.AddPoint(side.From);
        line.AddPoint(side.To);
        line.EndSegment();
    }
    canvas.CanvasDraw(line);
}
