/*
 * Checks what a canvas hands to its device when it draws lines, labels, texts, fills, images and
 * layers. The tests draw on a recording canvas that keeps these calls in vectors, and mostly
 * compare them in canvas millimetres after mapping the device points back. Helpers split recorded
 * lines into segments, give the x extents of their pieces or add up their lengths, which turns
 * dashes and label gaps into numbers. The dash pattern, label text, transformation and similar
 * state must be set before the drawing call they are meant to affect.
 */
#include "KVPIC_Canvas.h"

#include "KVPICTestSupport.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Canvas millimetres of the drawn device lines, segment by segment.
std::vector<PointList> CanvasSegments(const RecordingCanvas &canvas, const KVCG_Line &device) {
    // The points are mapped back in a copy, so the recorded device line stays as it was.
    std::vector<PointList> segments = SegmentsOf(device);
    for (PointList &segment : segments)
        for (KVCG_Point &p : segment)
            p = canvas.ToCanvas(p);
    return segments;
}

// The x extents in canvas millimetres of the pieces of horizontal lines, from left to right; pieces
// of a single point are left out.
std::vector<std::pair<double, double>> PiecesAlongX(const RecordingCanvas &canvas) {
    // Only the first and last point of a segment count, which suits straight horizontal lines.
    // Each pair runs from left to right whatever the drawing direction, and the final sort lets
    // the tests index pieces by position instead of by the order in which they were drawn.
    std::vector<std::pair<double, double>> pieces;
    for (const RecordingCanvas::Line &line : canvas.Lines)
        for (const PointList &segment : CanvasSegments(canvas, line.Device))
            if (segment.size() >= 2)
                pieces.emplace_back(std::min(segment.front().x, segment.back().x),
                                    std::max(segment.front().x, segment.back().x));
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// The canvas is 200 by 100 mm at about 10 device units a millimetre, and it has to be initialized
// before anything is drawn.
class CanvasDrawing : public ::testing::Test {
protected:
    void SetUp() override { Canvas.Initialize(); }
    RecordingCanvas Canvas{KVPIC_Size(200, 100), 10};
};

TEST_F(CanvasDrawing, UserLinesReachTheDeviceMapped) {
    // Maps x to 10 + 2x and y to 20 + 2y, so the user point (5, 5) lands at (20, 30). The second
    // line is given in canvas coordinates, which skip this mapping, and stays at (5, 5).
    Canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(10, 2, 0, 20, 0, 2));
    Canvas.Draw(KVCG_Line(KVPIC_Point(0, 0), KVPIC_Point(5, 5)));
    Canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    Canvas.Draw(KVCG_Line(KVPIC_Point(0, 0), KVPIC_Point(5, 5)));
    ASSERT_EQ(Canvas.Lines.size(), 2u);
    const std::vector<PointList> user = CanvasSegments(Canvas, Canvas.Lines[0].Device);
    EXPECT_NEAR(user[0][1].x, 20, 1e-9);
    EXPECT_NEAR(user[0][1].y, 30, 1e-9);
    // The 1000 device units span 100.02 mm, the canvas height plus 0.01 mm at each end. Canvas y 5
    // therefore lies 5.01 * 1000 / 100.02 = 50.09 units above the bottom, at device y 949.91.
    const std::vector<PointList> canvas = CanvasSegments(Canvas, Canvas.Lines[1].Device);
    EXPECT_NEAR(canvas[0][1].x, 5, 1e-9);
    // Device y points down: canvas y 5 of 100 mm lies near the bottom.
    EXPECT_NEAR(SegmentsOf(Canvas.Lines[1].Device)[0][1].y, 1000 - 5 * 1000 / 100.02 - 0.01 * 1000 / 100.02,
                1e-6);
}

TEST_F(CanvasDrawing, RoughClippingCutsLinesUnlessInhibited) {
    const KVCG_Line far(KVPIC_Point(100, 50), KVPIC_Point(1000, 50));
    Canvas.CanvasDraw(far);
    Canvas.SetInhibitRoughClippingOfLines(true);
    Canvas.CanvasDraw(far);
    // Both pieces start at x 100, so the sort orders them by their right ends and the clipped line
    // comes first. Its cut lies about 10 mm past the canvas edge, so it does not show on the
    // canvas.
    const auto pieces = PiecesAlongX(Canvas);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].second, 210.011, 1e-6) << "cut at the rough clipping area";
    EXPECT_NEAR(pieces[1].second, 1000, 1e-6);

    // A canvas built with 4 as its last argument lets the whole line through without the
    // inhibiting call.
    RecordingCanvas infinite(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_Screen, 4);
    infinite.Initialize();
    infinite.CanvasDraw(far);
    EXPECT_NEAR(PiecesAlongX(infinite)[0].second, 1000, 1e-6);
}

TEST_F(CanvasDrawing, SmoothingAddsPoints) {
    KVCG_Line zigzag;
    zigzag.BeginSegment();
    // The y values alternate between 20 and 30, which gives the smoothing sharp corners to work
    // on. How many points it adds is left open; there must just be more than the six put in.
    for (int i = 0; i < 6; ++i)
        zigzag.AddPoint(KVPIC_Point(10 + 10 * i, 20 + 10 * (i % 2)));
    zigzag.EndSegment();
    Canvas.TurnSmoothingOn();
    Canvas.CanvasDraw(zigzag);
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_GT(Canvas.Lines[0].Device.GetSize(), zigzag.GetSize());
}

TEST_F(CanvasDrawing, DashesAreAppliedInMillimetres) {
    Canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
    Canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(10, 50)));
    // The pattern draws 4 mm and leaves out 4 mm, so a line of 10 mm gives one full dash from 0 to
    // 4 and a second one, starting at 8, that the end of the line cuts short at 10.
    const auto pieces = PiecesAlongX(Canvas);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 0, 1e-9);
    EXPECT_NEAR(pieces[0].second, 4, 1e-9);
    EXPECT_NEAR(pieces[1].first, 8, 1e-9);
    EXPECT_NEAR(pieces[1].second, 10, 1e-9);

    // A canvas that dashes by itself gets the line whole.
    RecordingCanvas undashed(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_Screen, 2);
    undashed.Initialize();
    undashed.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
    undashed.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(10, 50)));
    ASSERT_EQ(PiecesAlongX(undashed).size(), 1u);
}

TEST(CanvasDrawingDots, DotsShrunkToOneDevicePointStayVisible) {
    // At one device unit a millimetre a 0.2 mm dot starts and ends on the same device point.
    RecordingCanvas canvas(KVPIC_Size(200, 100), 1);
    canvas.Initialize();
    canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    canvas.CanvasDraw(KVCG_Line(KVPIC_Point(10.5, 50.5), KVPIC_Point(15.5, 50.5)));
    ASSERT_EQ(canvas.Lines.size(), 1u);
    const std::vector<PointList> dots = SegmentsOf(canvas.Lines[0].Device);
    ASSERT_EQ(dots.size(), 3u);
    for (const PointList &dot : dots) {
        ASSERT_EQ(dot.size(), 2u);
        // Both ends fall on the same whole device x, so the dot would have no length there. Its
        // second point is moved by one unit in y, which gives the device something to draw.
        EXPECT_EQ(std::trunc(dot[0].x), std::trunc(dot[1].x));
        EXPECT_DOUBLE_EQ(dot[1].y, dot[0].y + 1) << "one unit longer";
    }
    // Dashes long enough to show are left as they are.
    canvas.Lines.clear();
    canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_DotDash));
    canvas.CanvasDraw(KVCG_Line(KVPIC_Point(10.5, 50.5), KVPIC_Point(18.5, 50.5)));
    const std::vector<PointList> pieces = SegmentsOf(canvas.Lines[0].Device);
    ASSERT_EQ(pieces.size(), 2u);
    // Equal y values show that the dash did not get the extra unit that the dots were given.
    EXPECT_DOUBLE_EQ(pieces[1][1].y, pieces[1][0].y) << "the 4 mm dash";
}

TEST_F(CanvasDrawing, LabelsAlongALine) {
    struct Case {
        std::vector<PointList> line;
        double spacing;
        std::vector<double> labelsAtX;
    };
    // The first label stands a third of the spacing along the line and the others follow at the
    // full spacing: 30 gives 10, 40, 70 and 100, the last one exactly on the end. Distances follow
    // the path: in the last case 25 mm is 15 across and 10 up, which gives x 15, and 75 mm further
    // on is x 90.
    const Case cases[] = {
        {{{{0, 50}, {100, 50}}}, 150, {50}},
        {{{{0, 50}, {100, 50}}}, 30, {10, 40, 70, 100}},
        // Each segment of the line counts afresh from a third of the spacing.
        {{{{0, 50}, {40, 50}}, {{100, 50}, {140, 50}}}, 60, {20, 120}},
        // Across vertices.
        {{{{0, 50}, {15, 50}, {15, 60}, {100, 60}}}, 75, {15, 90}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        canvas.Initialize();
        canvas.SetLineLabelText("L");
        canvas.SetLineLabelSpacingInMillimeters(c.spacing);
        canvas.CanvasDraw(LineOf(c.line));
        ASSERT_EQ(canvas.Texts.size(), c.labelsAtX.size()) << c.spacing;
        for (size_t i = 0; i < c.labelsAtX.size(); ++i)
            EXPECT_NEAR(canvas.ToCanvas(canvas.Texts[i].Anchor).x, c.labelsAtX[i], 1e-6) << c.spacing;
        // Labels are centred on their places, so the justification in force before the call has to
        // be put back afterwards.
        EXPECT_EQ(canvas.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Left)
            << "restored";
        // A count left above 0 would mean that later lines are still being held back for clipping.
        EXPECT_EQ(canvas.GetLinesFromTextAreasClippingCount(), 0);
    }
}

// A segment of one point adds nothing, and the gaps between segments are not counted.
double LengthOf(const std::vector<PointList> &segments) {
    double length = 0;
    for (const PointList &segment : segments)
        for (size_t i = 1; i < segment.size(); ++i)
            length += KV_Distance(segment[i - 1], segment[i]);
    return length;
}

// Canvas millimetres of every line the canvas drew.
double LengthOf(const RecordingCanvas &canvas) {
    double length = 0;
    for (const RecordingCanvas::Line &line : canvas.Lines)
        length += LengthOf(CanvasSegments(canvas, line.Device));
    return length;
}

// A line whose edges are tagged: a point's tag marks the edge that starts at it as one of the
// shared edges (a contour's run along its grid's edge) or not.
struct TaggedPoint {
    KVCG_Point Point;
    bool SharedEdge;
};
// Only the address is used, as a tag that differs from nullptr; the value plays no part.
const char ContourTag = 0;

KVCG_Line TaggedLine(const std::vector<std::vector<TaggedPoint>> &segments) {
    KVCG_Line line;
    // Asks for info on the points before the first one is added. Each point then carries either
    // nullptr, for a shared edge, or the address of the contour tag.
    line.AddUninitializedInfo();
    for (const std::vector<TaggedPoint> &segment : segments) {
        line.BeginSegment();
        for (const TaggedPoint &p : segment)
            line.AddPoint(p.Point, p.SharedEdge ? nullptr : &ContourTag);
        line.EndSegment();
    }
    return line;
}

// With the shared edges skipped, each run of other edges is labelled as a line of its own, a ring
// from the start of the run that crosses its first point; the line itself is drawn whole.
TEST(CanvasDrawingLabels, EdgesWithTheSkippedInfoCarryNoLabels) {
    // A tag belongs to the edge that leaves its point, so in the open line just the stretch from x
    // 30 to 60 is shared, and in the ring just the side from (60, 20) to (60, 60).
    const bool E = true, C = false;
    // A square ring whose right side is shared and whose first point lies inside a run.
    const std::vector<std::vector<TaggedPoint>> ring = {
        {{{20, 20}, C}, {{60, 20}, E}, {{60, 60}, C}, {{20, 60}, C}, {{20, 20}, C}}};
    const std::vector<std::vector<TaggedPoint>> open = {
        {{{0, 50}, C}, {{30, 50}, E}, {{60, 50}, C}, {{100, 50}, C}}};
    struct Case {
        const char *name;
        KVCG_Line line;
        bool skip;
        double spacing;
        PointList labels;
    };
    // Each run starts afresh at a third of the spacing: with the middle edge skipped, the run from
    // 0 to 30 has a label at 10 and the run from 60 to 100 has labels at 70 and 100. With nothing
    // skipped the ring is walked from (20, 20), so 25 mm gives (45, 20) and 100 mm gives (40, 60).
    const Case cases[] = {
        {"open line, shared middle edge", TaggedLine(open), true, 30, {{10, 50}, {70, 50}, {100, 50}}},
        {"open line, nothing skipped",
         TaggedLine(open),
         false,
         30,
         {{10, 50}, {40, 50}, {70, 50}, {100, 50}}},
        {"a line without tags is labelled everywhere",
         LineOf({{{0, 50}, {30, 50}, {60, 50}, {100, 50}}}),
         true,
         30,
         {{10, 50}, {40, 50}, {70, 50}, {100, 50}}},
        // The run top, left, bottom is walked from (60, 60): 25 mm along it, then 75 mm on.
        {"ring walked from the end of its shared edge", TaggedLine(ring), true, 75, {{35, 60}, {40, 20}}},
        {"ring, nothing skipped", TaggedLine(ring), false, 75, {{45, 20}, {40, 60}}},
        {"every edge shared", TaggedLine({{{{0, 50}, E}, {{100, 50}, E}}}), true, 30, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        canvas.Initialize();
        canvas.SetLineLabelText("L");
        canvas.SetLineLabelSpacingInMillimeters(c.spacing);
        // nullptr is itself a tag that can be skipped, so leaving out this call is not the same as
        // passing nullptr. The line without tags shows the other side: having no info at all does
        // not count as carrying nullptr.
        if (c.skip)
            canvas.SetLineLabelSkippedInfo(nullptr);
        canvas.CanvasDraw(c.line);
        ASSERT_EQ(canvas.Texts.size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const KVCG_Point at = canvas.ToCanvas(canvas.Texts[i].Anchor);
            EXPECT_NEAR(at.x, c.labels[i].x, 1e-6) << i;
            EXPECT_NEAR(at.y, c.labels[i].y, 1e-6) << i;
        }
        // The whole line reaches the device, shared edges included, with gaps only where labels
        // stand ("L" is 1 x 2 mm, grown by 1 mm on every side).
        const double drawn = LengthOf(canvas), whole = LengthOf(SegmentsOf(c.line));
        // A gap is 3 mm long on a horizontal edge and 4 mm on a vertical one, so 4 mm for each
        // label bounds the loss on these lines. Dropping the shared edge, which is 30 or 40 mm
        // long, would exceed that bound.
        EXPECT_LE(drawn, whole + 1e-6);
        EXPECT_GE(drawn, whole - 4.0 * double(c.labels.size()) - 1e-6);
    }
    // The default state labels every edge again.
    RecordingCanvas canvas;
    canvas.Initialize();
    canvas.SetLineLabelSkippedInfo(nullptr);
    // The reset comes after the skipping is set, which it must undo, and before the label text and
    // spacing, so that it cannot disturb them.
    canvas.SetToDefaultGraphicsState();
    canvas.SetLineLabelText("L");
    canvas.SetLineLabelSpacingInMillimeters(30);
    canvas.CanvasDraw(TaggedLine(open));
    // Four labels, at 10, 40, 70 and 100, as when nothing is skipped.
    EXPECT_EQ(canvas.Texts.size(), 4u);
}

// On a 200 x 100 mm canvas, a label "ABCD" (4 x 2 mm, centred on its place) 50 mm along a line
// 100 mm long is drawn only where all of it lies inside the canvas; one that would cross an edge
// is left out, and its line then runs on uninterrupted.
TEST(CanvasDrawingLabels, ALabelIsDrawnWhollyInsideTheCanvasOrNotAtAll) {
    struct Case {
        const char *name;
        KVPIC_Point start;
        double direction; // +1 towards +x, -1 towards -x
        bool drawn;
    };
    // The label reaches 2 mm to each side and 1 mm up and down. From x 147.9 it stands at 197.9
    // and ends at 199.9, which fits, while from 149 it would end at 201. At the top, 98.9 + 1
    // stays below 100 and 99.5 + 1 does not.
    const Case cases[] = {
        {"well inside", {50, 50}, 1, true},
        {"just inside the right edge", {147.9, 50}, 1, true},
        {"crossing the right edge", {149, 50}, 1, false},
        {"just inside the left edge", {52.1, 50}, -1, true},
        {"crossing the left edge", {51, 50}, -1, false},
        {"just inside the top edge", {0, 98.9}, 1, true},
        {"crossing the top edge", {0, 99.5}, 1, false},
        {"crossing the bottom edge", {0, 0.5}, 1, false},
        {"crossing a corner", {149, 99.5}, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        canvas.Initialize();
        canvas.SetLineLabelText("ABCD");
        // The first place is at 50 mm and the next would be at 200 mm, past the end of the line,
        // so each case has exactly one place to judge.
        canvas.SetLineLabelSpacingInMillimeters(150);
        canvas.CanvasDraw(KVCG_Line(c.start, KVPIC_Point(c.start.x + 100 * c.direction, c.start.y)));
        ASSERT_EQ(canvas.Texts.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_NEAR(canvas.ToCanvas(canvas.Texts[0].Anchor).x, c.start.x + 50 * c.direction, 1e-6);
        }
        // The line keeps its gap only where a label stands.
        EXPECT_EQ(PiecesAlongX(canvas).size(), c.drawn ? 2u : 1u);
    }
}

TEST_F(CanvasDrawing, LabelsInterruptTheirLineByTheTextAreaGrownOneMillimetre) {
    Canvas.SetLineLabelText("ABCD"); // 4 mm wide, 2 mm high
    Canvas.SetLineLabelSpacingInMillimeters(150);
    Canvas.SetDrawingColor(KVR_Color(0, 0, 255));
    Canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(100, 50)));
    ASSERT_EQ(Canvas.Texts.size(), 1u);
    const auto pieces = PiecesAlongX(Canvas);
    ASSERT_EQ(pieces.size(), 2u);
    // The label stands at 50 mm: the gap is 2 mm of text plus 1 mm on each side.
    EXPECT_NEAR(pieces[0].first, 0, 1e-3);
    EXPECT_NEAR(pieces[0].second, 47, 0.01);
    EXPECT_NEAR(pieces[1].first, 53, 0.01);
    EXPECT_NEAR(pieces[1].second, 100, 1e-3);
    EXPECT_EQ(Canvas.Lines[0].Color, KVR_Color(0, 0, 255));
}

TEST(CanvasDrawingLabels, NoInterruptionWhenTheCanvasKeepsLinesWhole) {
    // With 1 as its last argument the canvas keeps lines whole: the label is still drawn, but over
    // an unbroken line.
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_Screen, 1);
    canvas.Initialize();
    canvas.SetLineLabelText("ABCD");
    canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(100, 50)));
    EXPECT_EQ(canvas.Texts.size(), 1u);
    EXPECT_EQ(PiecesAlongX(canvas).size(), 1u);
}

TEST(CanvasDrawingLabels, SpacingThatDoesNotAdvanceDrawsTheLineWithoutLabels) {
    ScopedAssertAction throwOnAssert;
    // With 0 or a negative step the next place never gets further along the line, and comparisons
    // with NaN are false, so a walk along the line might not end. Such spacings must give no
    // labels and, as throwing is on, no failed assertion either.
    for (double spacing : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        RecordingCanvas canvas;
        canvas.Initialize();
        canvas.SetLineLabelText("L");
        canvas.SetLineLabelSpacingInMillimeters(spacing);
        canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(100, 50)));
        EXPECT_TRUE(canvas.Texts.empty()) << spacing;
        EXPECT_EQ(PiecesAlongX(canvas).size(), 1u) << spacing;
    }
}

TEST_F(CanvasDrawing, DeferredLinesKeepTheirOwnStyle) {
    // From here to the matching end call lines are kept back, each with the style in force when it
    // was drawn. The green dashed style must not reach the first line, and the colour set after
    // both must reach neither.
    Canvas.BeginClippingLinesFromTextAreas();
    Canvas.SetDrawingColor(KVR_Color(255, 0, 0));
    Canvas.SetLineWidthInMillimeters(1);
    Canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 50), KVPIC_Point(100, 50)));
    Canvas.SetDrawingColor(KVR_Color(0, 255, 0));
    Canvas.SetLineWidthInMillimeters(2);
    Canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
    Canvas.CanvasDraw(KVCG_Line(KVPIC_Point(0, 60), KVPIC_Point(10, 60)));
    // The text lies on the first line, at y 50, and 10 mm below the second, so it cuts only the
    // first.
    Canvas.CanvasDraw("XY", KVPIC_Point(20, 50));
    Canvas.SetDrawingColor(KVR_Color(9, 9, 9));
    EXPECT_TRUE(Canvas.Lines.empty()) << "held back";
    Canvas.EndClippingLinesFromTextAreas();
    ASSERT_EQ(Canvas.Lines.size(), 2u);
    EXPECT_EQ(Canvas.Lines[0].Color, KVR_Color(255, 0, 0));
    // Widths arrive in device units: 1 mm is 10 on this canvas, and 2 mm is 20.
    EXPECT_DOUBLE_EQ(Canvas.Lines[0].Width, 10);
    EXPECT_EQ(SegmentsOf(Canvas.Lines[0].Device).size(), 2u) << "cut around the text at 20 mm";
    EXPECT_EQ(Canvas.Lines[1].Color, KVR_Color(0, 255, 0));
    EXPECT_DOUBLE_EQ(Canvas.Lines[1].Width, 20);
    // The line of 10 mm falls into the dashes 0 to 4 and 8 to 10, although the pattern is applied
    // only when the lines are released.
    EXPECT_EQ(SegmentsOf(Canvas.Lines[1].Device).size(), 2u) << "dashed as it was";
    EXPECT_EQ(Canvas.GetDrawingColor(), KVR_Color(9, 9, 9)) << "the state is the caller's again";
    // The recorded colour is checked beside the canvas state, because releasing the lines sets
    // their own colours on the way.
    EXPECT_EQ(Canvas.Color, KVR_Color(9, 9, 9));

    ScopedAssertAction throwOnAssert;
    // Begin and end calls must be paired; one end too many is a failed assertion.
    EXPECT_THROW(Canvas.EndClippingLinesFromTextAreas(), KV_Exception);
}

TEST_F(CanvasDrawing, FillsAndOutlines) {
    const KVCG_Polygon square(KVPIC_BBox(10, 10, 20, 20));
    Canvas.CanvasFill(square, true);
    ASSERT_EQ(Canvas.Fills.size(), 1u);
    EXPECT_TRUE(Canvas.Fills[0].Outline) << "the implementation outlines it";
    EXPECT_TRUE(Canvas.Lines.empty());

    // With a dash pattern set, the outline can no longer be left to the fill call, so it has to
    // arrive as a separate dashed line.
    Canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
    Canvas.CanvasFill(square, true);
    ASSERT_EQ(Canvas.Fills.size(), 2u);
    EXPECT_FALSE(Canvas.Fills[1].Outline) << "the canvas dashes the outline itself";
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    // A piece counts if its ends lie apart or if it has more than two points, as a dash bent round
    // a corner does; pieces shrunk to a point are left out. The square has 4 * 20 = 80 mm of
    // outline, which makes ten cycles of 4 mm dash and 4 mm gap.
    int dashes = 0;
    for (const PointList &piece : CanvasSegments(Canvas, Canvas.Lines[0].Device))
        dashes += KV_Distance(piece.front(), piece.back()) > 1e-6 || piece.size() > 2;
    EXPECT_EQ(dashes, 10) << "80 mm of outline in 8 mm cycles";
}

TEST_F(CanvasDrawing, TextFarOutsideIsSkippedSilently) {
    std::vector<int> calls;
    struct TextHook : KVPIC_CanvasHook {
        // The hook writes to the caller's vector by reference, so the vector must outlive it. It
        // shows that a skipped text is not reported as drawn.
        TextHook(KVPIC_Canvas &c, std::vector<int> &log) : KVPIC_CanvasHook(c), Log(log) {}
        void CanvasTextDrawn(const KV_String &, const KVPIC_Point &) override { Log.push_back(1); }
        std::vector<int> &Log;
    } hook(Canvas, calls);
    Canvas.CanvasDraw("far", KVPIC_Point(5000, 5000));
    EXPECT_TRUE(Canvas.Texts.empty());
    EXPECT_TRUE(calls.empty());
    // A long text whose anchor lies outside can still reach into the canvas.
    Canvas.CanvasDraw(KV_String('x', 300), KVPIC_Point(400, 50));
    EXPECT_EQ(Canvas.Texts.size(), 1u);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CanvasDrawing, TextMeasuresInMillimetres) {
    const KVPIC_Size size = Canvas.GetTextSizeInMillimeters("abc");
    // The recorder's text is 1 mm wide for each character and 2 mm high.
    EXPECT_DOUBLE_EQ(size.x, 3);
    EXPECT_DOUBLE_EQ(size.y, 2);
    const KVR_FontMetrics m = Canvas.CanvasGetFontMetrics();
    EXPECT_DOUBLE_EQ(m.SingleSpaceHeight, 0.3);
    EXPECT_DOUBLE_EQ(m.MaximumCharWidth, 0.1);
    // The last argument is a margin added on every side, so 4 by 2 mm grows to 6 by 4.
    const KVCG_Polygon area = Canvas.CanvasGetTextArea("abcd", KVPIC_Point(50, 50), 1);
    const KVPIC_BBox box = area.GetBoundingBox();
    EXPECT_NEAR(box.width, 6, 0.01);
    EXPECT_NEAR(box.height, 4, 0.01);
    Canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(0, 2, 0, 0, 0, 2));
    const KVPIC_BBox user = Canvas.GetTextArea("abcd", KVPIC_Point(25, 25), 1).GetBoundingBox();
    // The margin stays in canvas millimetres even when the area is asked for in user units: (4 +
    // 2) mm at 2 mm a unit is 3 units.
    EXPECT_NEAR(user.width, 3, 0.01);
    EXPECT_NEAR(user.x + user.width / 2, 25, 0.01);
}

TEST_F(CanvasDrawing, ImageSizesMapAsDistances) {
    Canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(0, 2, 0, 0, 0, 2));
    const KVIMG_Image image(KVIMG_Size(4, 4), 24);
    Canvas.Draw(image, KVPIC_Point(10, 10), KVPIC_Size(3, 4), KVIMG_ImageDrawOptions_Default);
    Canvas.Draw(image, KVPIC_Point(10, 10), KVIMG_ImageDrawOptions_Default);
    ASSERT_EQ(Canvas.Pictures.size(), 2u);
    // A size is a distance, so only the scale factors apply to it: 3 user units are 6 mm, or 6 *
    // 2000 / 200.02 = 59.99 device units.
    EXPECT_NEAR(Canvas.Pictures[0].Size.x, 3 * 2 * 2000 / 200.02, 1e-9);
    EXPECT_NEAR(Canvas.Pictures[0].Size.y, 4 * 2 * 1000 / 100.02, 1e-9);
    EXPECT_EQ(Canvas.Pictures[1].Size, KVPIC_Size(0, 0)) << "the image's own size";
    // The anchor is a point and goes through the full mapping, from (10, 10) to (20, 20).
    const KVPIC_Point anchor = Canvas.ToCanvas(Canvas.Pictures[0].Anchor);
    EXPECT_NEAR(anchor.x, 20, 1e-9);
    EXPECT_NEAR(anchor.y, 20, 1e-9);
}

TEST_F(CanvasDrawing, ClearFillsBeyondTheCanvasAndKeepsTheBrush) {
    const KVPIC_Brush brush(KVR_Color(1, 2, 3), 40);
    Canvas.SetBrush(brush);
    Canvas.Clear(KVR_Color(9, 8, 7));
    ASSERT_EQ(Canvas.Fills.size(), 1u);
    EXPECT_EQ(Canvas.Fills[0].Brush, KVPIC_Brush(KVR_Color(9, 8, 7), 100));
    EXPECT_FALSE(Canvas.Fills[0].Outline);
    const KVPIC_BBox box = Canvas.GetDeviceToCanvasTransformation().TransformBoundingBox(
        Canvas.Fills[0].Polygon.GetBoundingBox());
    // The fill reaches 10 mm past the canvas on both sides, hence a width of 200 + 2 * 10 = 220.
    EXPECT_NEAR(box.x, -10, 1e-9);
    EXPECT_NEAR(box.width, 220, 1e-9);
    // Clearing uses an opaque brush of its own, so the caller's brush has to be back afterwards,
    // in the canvas state and in the recorder alike.
    EXPECT_EQ(Canvas.GetBrush(), brush);
    EXPECT_EQ(Canvas.CurrentBrush, brush);
    Canvas.SetBackgroundColor(KVR_Color(4, 4, 4));
    Canvas.Clear();
    EXPECT_EQ(Canvas.Fills[1].Brush.GetSolidColor(), KVR_Color(4, 4, 4));

    // On a canvas meant for vector export, clearing draws no fill at all.
    RecordingCanvas export_(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_VectorExport);
    export_.Initialize();
    export_.Clear(KVR_Color(1, 1, 1));
    EXPECT_TRUE(export_.Fills.empty());
}

TEST_F(CanvasDrawing, TranslucentLayers) {
    // The recorder notes the opacity when a layer begins and -1 when one ends. The nearly opaque
    // inner layer is never opened, yet its end call is still needed and must not close the outer
    // one. The value just below 0 is accepted as 0, which gives 50, -1, 0, -1.
    Canvas.BeginTranslucentLayer(50);
    Canvas.BeginTranslucentLayer(99.995); // opaque: no layer, and nothing to end
    Canvas.EndTranslucentLayer();
    Canvas.EndTranslucentLayer();
    Canvas.BeginTranslucentLayer(-0.00005);
    Canvas.EndTranslucentLayer();
    EXPECT_EQ(Canvas.Layers, (std::vector<double>{50, -1, 0, -1}));

    ScopedAssertAction throwOnAssert;
    // Tolerance covers tiny overshoots only: 101 percent is refused, and so is an end without an
    // open layer.
    EXPECT_THROW(Canvas.EndTranslucentLayer(), KV_Exception);
    EXPECT_THROW(Canvas.BeginTranslucentLayer(101), KV_Exception);
}

TEST_F(CanvasDrawing, ClippingRegionsMapToTheDevice) {
    Canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(0, 2, 0, 0, 0, 2));
    // Given in user units, so 10 units at a scale of 2 must reach the device as 20 mm.
    Canvas.PushClippingRegion(KVCG_Polygon(KVPIC_BBox(0, 0, 10, 10)));
    Canvas.PopClippingRegion();
    ASSERT_EQ(Canvas.Clips.size(), 1u);
    const KVPIC_BBox box =
        Canvas.GetDeviceToCanvasTransformation().TransformBoundingBox(Canvas.Clips[0].GetBoundingBox());
    EXPECT_NEAR(box.width, 20, 1e-9);
    EXPECT_EQ(Canvas.ClipPops, 1);
}

TEST_F(CanvasDrawing, DeviceLevelBypassesThePipeline) {
    Canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
    Canvas.SetLineLabelText("L");
    // The line runs far past the canvas on both sides, so clipping, dashing or labelling would
    // change what is recorded. Finding the very same line shows that none of them took place.
    const KVCG_Line line(KVPIC_Point(-5000, 0), KVPIC_Point(5000, 0));
    Canvas.DeviceDraw(line);
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0].Device, line);
    EXPECT_TRUE(Canvas.Texts.empty());
    // The device width reaches the recorder unscaled, while the width in the canvas state keeps
    // its value of 0.
    Canvas.DeviceSetLineWidth(7);
    EXPECT_DOUBLE_EQ(Canvas.Width, 7);
    EXPECT_EQ(Canvas.GetLineWidthInMillimeters(), 0) << "the state is left alone";
}

} // namespace
