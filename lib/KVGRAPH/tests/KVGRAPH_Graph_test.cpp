/*
 * Checks how a graph arranges components around its default body and what it then draws. The tests
 * link components outwards from the body, lay the graph out directly or by rendering it, and read
 * back the bounding boxes or the calls recorded by a ChartCanvas. The expected numbers rest on a
 * margin of 5 on each side of the rectangle and on y growing upwards, so a component below the
 * body has the smaller y. Links have to be made before the layout that is measured. Other tests
 * cover pruning of path lengths, when a layout is repeated, rejected links and scales shared by
 * stacked bodies.
 */
#include "KVGRAPHTestSupport.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_GraphPicture.h"
#include "KVGRAPH_Label.h"
#include "KVGRAPH_Space.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Coefficient = KVGRAPH_Graph::CoefficientType;

// A pair holds the fixed length of a path and its relative amount, so the path is fixed + k *
// relative long. A pair is dropped when another is at least as large in both parts: (20, 0.5) goes
// because of (20, 1). The pairs kept are ordered by falling fixed length, which the second case
// shows by giving its input in the opposite order.
TEST(KVGRAPH_GraphLayout, RedundantCoefficientsArePruned) {
    const struct {
        std::vector<Coefficient> In;
        std::vector<Coefficient> Kept;
    } cases[] = {
        {{{30, 0}, {20, 1}, {20, 0.5}, {10, 2}}, {{30, 0}, {20, 1}, {10, 2}}},
        {{{10, 2}, {20, 1}}, {{20, 1}, {10, 2}}},
        // A path both shorter and less relative than another can never be the longest.
        {{{5, 1}, {20, 3}}, {{20, 3}}},
        {{{7, 7}}, {{7, 7}}},
    };
    for (const auto &c : cases) {
        std::vector<Coefficient> all{{99, 99}}; // an earlier range stays untouched
        all.insert(all.end(), c.In.begin(), c.In.end());
        // The range starts at 1. The leading (99, 99) exceeds every pair of the cases in both
        // parts, so if it were counted nothing else would be kept.
        const int32_t end = KVGRAPH_Graph::RemoveRedundantCoefficients(all, 1, int32_t(all.size()));
        // The result is the index just past the last pair kept, hence the 1 for the leading pair.
        // The next check also needs the vector to have been cut to that length.
        EXPECT_EQ(end, int32_t(c.Kept.size()) + 1);
        EXPECT_EQ(std::vector<Coefficient>(all.begin() + 1, all.end()), c.Kept);
        EXPECT_EQ(all.front(), (Coefficient{99, 99}));
    }
}

// Lays a graph out on a 200 x 100 canvas in the rectangle given.
void Layout(KVGRAPH_Graph &graph, const KVPIC_BBox &rectangle) {
    ChartCanvas canvas;
    graph.InsureUpToDate(canvas, rectangle);
}

// The margin of 5 is taken from all four sides: x is 10 + 5 = 15 and the width is 200 - 10 = 190.
TEST(KVGRAPH_GraphLayout, DefaultBodyFillsTheInsetRectangle) {
    KVGRAPH_Graph graph;
    Layout(graph, KVPIC_BBox(10, 20, 200, 100));
    ExpectBox(graph.GetDefaultBody()->GetBoundingBox(), 15, 25, 190, 90, "body");

    KVGRAPH_Graph narrow;
    // The margins need 10 each way, more than 8 x 6 offers. The inset size stops at 0 and does not
    // become -2 or -4.
    Layout(narrow, KVPIC_BBox(0, 0, 8, 6));
    EXPECT_EQ(narrow.GetDefaultBody()->GetBoundingBox().width, 0);
    EXPECT_EQ(narrow.GetDefaultBody()->GetBoundingBox().height, 0);
}

// The fixed widths 12 + 4 leave 200 - 16 = 184 for the body, and the fixed heights 10 + 5 leave
// 85. The body starts at x = 5 + 4 + 12 = 21 and y = 5 + 5 + 10 = 20. A component beside the body
// takes the body's height, and one below it takes the body's width.
TEST(KVGRAPH_GraphLayout, FixedComponentsBesideAndBelowTheBody) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *axis = body->AddToLeft(new FixedComponent(12, 0));
    // Linked to the axis and not to the body, whose left side is already taken; the chain places
    // it further out.
    auto *label = axis->AddToLeft(new FixedComponent(4, 0));
    auto *bottomAxis = body->AddBelow(new FixedComponent(0, 10));
    auto *bottomLabel = bottomAxis->AddBelow(new FixedComponent(0, 5));
    // 200 x 100 inside the margins.
    Layout(graph, KVPIC_BBox(0, 0, 210, 110));
    ExpectBox(body->GetBoundingBox(), 21, 20, 184, 85, "body");
    ExpectBox(axis->GetBoundingBox(), 9, 20, 12, 85, "axis");
    ExpectBox(label->GetBoundingBox(), 5, 20, 4, 85, "label on the inset edge");
    ExpectBox(bottomAxis->GetBoundingBox(), 21, 10, 184, 10, "bottom axis");
    ExpectBox(bottomLabel->GetBoundingBox(), 21, 5, 184, 5, "bottom label");
}

TEST(KVGRAPH_GraphLayout, RelativeUnitIsSetByTheTightestPath) {
    // Paths (10 fixed + body 1 + 10 fixed) = (20, 1) and (10 fixed + body 1 + relative 1) = (10, 2)
    // over 100: k = min(80 / 1, 90 / 2) = 45.
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    body->AddToLeft(new FixedComponent(10, 0));
    auto *lower = new KVGRAPH_Body;
    body->AddBelow(lower, 1.0);
    auto *fixedRight = body->AddToRight(new FixedComponent(10, 0));
    // Its own size is zero, so its width comes from the relative size alone. The lower row is then
    // 10 + 45 + 45 = 100 and fills the rectangle, while the upper row takes only 10 + 45 + 10 =
    // 65.
    auto *relativeRight = lower->AddToRight(new FixedComponent(0, 0), 1.0);
    Layout(graph, KVPIC_BBox(0, 0, 110, 110));
    EXPECT_DOUBLE_EQ(body->GetBoundingBox().width, 45);
    EXPECT_DOUBLE_EQ(lower->GetBoundingBox().width, 45);
    EXPECT_DOUBLE_EQ(relativeRight->GetBoundingBox().width, 45);
    EXPECT_DOUBLE_EQ(fixedRight->GetBoundingBox().width, 10);
    // The two bodies share the height equally.
    EXPECT_DOUBLE_EQ(body->GetBoundingBox().height, 50);
    EXPECT_DOUBLE_EQ(lower->GetBoundingBox().y, 5);
    EXPECT_DOUBLE_EQ(body->GetBoundingBox().y, 55);
}

// A fixed width of 250 in an inset width of 190 leaves the body -60. Unlike the inset rectangle
// this is not raised to 0, and rendering must still get through and draw the border.
TEST(KVGRAPH_GraphLayout, FixedSizesLargerThanTheRectangleStillDraw) {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->SetShowBorders();
    body->AddToLeft(new FixedComponent(250, 0));
    KVGRAPH_GraphPicture picture(graph);
    ChartCanvas canvas;
    picture.RenderPicture(canvas);
    EXPECT_DOUBLE_EQ(body->GetBoundingBox().width, 190 - 250);
    EXPECT_EQ(canvas.Lines.size(), 1u);
}

TEST(KVGRAPH_GraphLayout, LaidOutAgainOnlyForANewRectangleOrCanvas) {
    KVGRAPH_Graph graph;
    graph.GetDefaultBody();
    ChartCanvas canvas;
    graph.RenderPicture(canvas, KVPIC_BBox(0, 0, 100, 100));
    graph.RenderPicture(canvas, KVPIC_BBox(0, 0, 100, 100));
    EXPECT_EQ(graph.GetLayoutCount(), 1);
    graph.RenderPicture(canvas, KVPIC_BBox(0, 0, 120, 100));
    EXPECT_EQ(graph.GetLayoutCount(), 2);
    // The rectangle is the one used just before, so the third layout can only come from the change
    // of canvas.
    ChartCanvas wider(KVPIC_Size(300, 100));
    graph.RenderPicture(wider, KVPIC_BBox(0, 0, 120, 100));
    EXPECT_EQ(graph.GetLayoutCount(), 3);
}

TEST(KVGRAPH_Graph, MisuseIsReportedAndLeavesTheChartWhole) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *axis = body->AddToLeft(new FixedComponent(5, 5));
    {
        // While this object lives, a failed assertion throws KV_Exception, which lets the test see
        // the refused link.
        ScopedAssertAction throwing;
        // Chains grow outwards from the body only.
        auto *towardsBody = new FixedComponent(1, 1);
        EXPECT_THROW(axis->AddToRight(towardsBody), KV_Exception);
        // The refused component was not taken over by the graph, so the test still has to delete
        // it.
        delete towardsBody;
        EXPECT_NO_THROW(axis->AddToLeft(new FixedComponent(1, 1)));
    }
    // With assertions ignored the faulty calls run to their end, so what they leave behind can be
    // checked.
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    // A component linked twice, or onto a side already taken, is not linked and is owned once.
    auto *outer = new FixedComponent(2, 2);
    body->AddToRight(outer);
    EXPECT_EQ(axis->AddBelow(outer), outer);
    EXPECT_EQ(body->AddToRight(new FixedComponent(3, 3))->HasBeenAddedToGraph(), false);
    // The axis was linked to the left of the body, so its right side is already taken by the body.
    EXPECT_EQ(axis->AddToRight(new FixedComponent(3, 3))->HasBeenAddedToGraph(), false);
    // The body, the axis, the component left of the axis and the outer one on the right; the
    // refused ones are not counted.
    EXPECT_EQ(graph.GetNumComponents(), 4);
    EXPECT_EQ(body->GetNeighbor(KVGRAPH_Direction_Right), outer);
    ChartCanvas canvas;
    graph.RenderPicture(canvas, KVPIC_BBox(0, 0, 100, 100));
    // The outer component is 2 wide and ends at the inset edge: 100 - 5 - 2 = 93.
    EXPECT_EQ(outer->GetBoundingBox().x, 100 - 5 - 2);
}

TEST(KVGRAPH_Body, StackedBodiesShareTheirXScales) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *upper = new KVGRAPH_Body;
    body->AddAbove(upper, 1.0);
    // Writing through one body and reading through the other shows that the connection joins the
    // scales and does not just copy their values.
    upper->GetPrimaryXScale().SetData1(-7);
    EXPECT_EQ(body->GetPrimaryXScale().GetMinDataValue(), -7);
    EXPECT_TRUE(upper->GetSecondaryXScale().SharesBodyWith(body->GetSecondaryXScale()));
    EXPECT_FALSE(upper->GetPrimaryYScale().SharesBodyWith(body->GetPrimaryYScale()));
    // An id first asked for after the connection belongs to that body alone.
    EXPECT_FALSE(
        upper->GetScale(KVGRAPH_Dimension_X, 5).SharesBodyWith(body->GetScale(KVGRAPH_Dimension_X, 5)));
    // The walk goes from body to body in the given direction and ends at the last one. With no
    // body on that side it returns the body it started from, as the check to the left shows.
    EXPECT_EQ(upper->Util_GetLastBody(KVGRAPH_Direction_Below), body);
    EXPECT_EQ(body->Util_GetLastBody(KVGRAPH_Direction_Above), upper);
    EXPECT_EQ(body->Util_GetLastBody(KVGRAPH_Direction_Left), body);
}

TEST(KVGRAPH_Components, BordersAreDrawnTopRightBottomLeft) {
    auto *graph = new KVGRAPH_Graph;
    // Without this the graph would fill its background, and the check for no fills below would
    // fail.
    graph->SetBackgroundTransparent();
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->SetShowBorders();
    KVGRAPH_GraphPicture picture(graph);
    ChartCanvas canvas;
    picture.RenderPicture(canvas);
    ASSERT_EQ(canvas.Lines.size(), 1u);
    // The inset box runs from 5 to 195 across and from 5 to 95 up. The border is one drawing call
    // holding four separate two-point segments, starting at the top left corner.
    const std::vector<PointList> expected{
        {{5, 95}, {195, 95}}, {{195, 95}, {195, 5}}, {{195, 5}, {5, 5}}, {{5, 5}, {5, 95}}};
    ExpectSegmentsNear(canvas.CanvasSegments(canvas.Lines[0].Device), expected, "border");
    // A transparent graph and a body without a background fill nothing.
    EXPECT_TRUE(canvas.Fills.empty());
}

// A component reports only the size it takes away from the body on its side, and 0 in the other
// direction. The same KVGRAPH_Space(3) is 3 wide on the left and 3 high above. A label adds a
// margin of 1 to the text height of 2, whatever the length of its text.
TEST(KVGRAPH_Components, SpacesAndLabelsMeasureAcrossTheirSide) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *leftSpace = new KVGRAPH_Space(3);
    auto *aboveSpace = new KVGRAPH_Space(3);
    auto *below = new KVGRAPH_Label("Distance");
    auto *left = new KVGRAPH_Label("Height");
    body->AddToLeft(leftSpace);
    body->AddAbove(aboveSpace);
    // The label hangs on the space and not on the body, yet it must still turn vertical because
    // the chain runs to the left.
    leftSpace->AddToLeft(left);
    body->AddBelow(below);
    ChartCanvas canvas; // texts: 1 mm a character, 2 mm high
    EXPECT_EQ(leftSpace->CalculateWidth(canvas), 3);
    EXPECT_EQ(leftSpace->CalculateHeight(canvas), 0);
    EXPECT_EQ(aboveSpace->CalculateWidth(canvas), 0);
    EXPECT_EQ(aboveSpace->CalculateHeight(canvas), 3);
    EXPECT_EQ(below->CalculateHeight(canvas), 1.0 + 2);
    EXPECT_EQ(below->CalculateWidth(canvas), 0);
    EXPECT_EQ(left->GetAbsoluteOrientation(), KVGRAPH_Orientation_Vertical);
    EXPECT_EQ(left->CalculateWidth(canvas), 1.0 + 2);
    EXPECT_EQ(left->CalculateHeight(canvas), 0);

    KVR_AbstractFont nearlyUpright = left->GetRotatedFont();
    // A font that already stands almost upright keeps its own angle: it is neither turned by
    // another 90 degrees nor rounded to 90. The float comparison is fine enough to notice 0.0005
    // of a degree.
    nearlyUpright.SetAngleInDegrees(90.0005f);
    left->SetFont(nearlyUpright);
    EXPECT_FLOAT_EQ(left->GetRotatedFont().GetAngleInDegrees(), 90.0005f);
}

TEST(KVGRAPH_Components, LabelsStandAgainstTheEdgeFacingTheBody) {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    auto *below = body->AddBelow(new KVGRAPH_Label("Distance"));
    auto *left = body->AddToLeft(new KVGRAPH_Label("Height"));
    KVGRAPH_GraphPicture picture(graph);
    ChartCanvas canvas;
    picture.RenderPicture(canvas);
    const KVPIC_BBox b = below->GetBoundingBox(), l = left->GetBoundingBox();
    const ChartCanvas::PlacedText *distance = canvas.FindText("Distance");
    const ChartCanvas::PlacedText *height = canvas.FindText("Height");
    ASSERT_TRUE(distance && height);
    // Below the body: centred on the top edge less the margin, hanging down.
    EXPECT_NEAR(distance->Anchor.x, b.x + b.width / 2, 1e-9);
    EXPECT_NEAR(distance->Anchor.y, b.y + b.height - 1.0, 1e-9);
    EXPECT_EQ(distance->Horizontal, 1);
    EXPECT_EQ(distance->Vertical, 0);
    // Left of the body: turned upright, on the right edge less the margin.
    EXPECT_NEAR(height->Anchor.x, l.x + l.width - 1.0, 1e-9);
    EXPECT_NEAR(height->Anchor.y, l.y + l.height / 2, 1e-9);
    EXPECT_EQ(height->Horizontal, 1);
    // Alignment is counted in the text's own frame. Turned by 90 degrees, the bottom of the text
    // faces right, so aligning the bottom puts the text to the left of the anchor.
    EXPECT_EQ(height->Vertical, 2);
    EXPECT_FLOAT_EQ(height->FontAngle, 90.0f);
}

} // namespace
