/*
 * Checks how a series of x and y values becomes areas, lines and symbols on a recording canvas,
 * and what it passes on to the legend and the scales. Most tests use a chart with fixed scales,
 * add a series, set its options and render, then compare the recorded calls with positions worked
 * out by hand. Options are set after the series joins the body but before rendering or
 * InsureInitialized, when they take effect. The graph's background is recorded as a fill too, so
 * it comes first and areas are counted after it.
 */
#include "KVGRAPHTestSupport.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_Legend.h"
#include "KVGRAPH_LineBodyElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

KVGRAPH_Variable Series(const char *name, const std::vector<double> &values) {
    KVGRAPH_Variable v(name);
    for (double value : values)
        v.AddPoint(value);
    return v;
}

// A default body over a 200 x 100 canvas whose scales map data 0..10 onto canvas x 10..110 and
// data 0..10 onto canvas y 10..60: a data unit is 10 mm across and 5 mm up.
struct SeriesChart {
    // With a margin of 0 the body takes exactly the rectangle passed to Render, which gives the
    // mapping above.
    SeriesChart() {
        graph.SetMargin(0);
        body = graph.GetDefaultBody();
        // The loop works on copies, yet the settings reach the body, because a KVGRAPH_Scale
        // refers to shared scale data.
        for (KVGRAPH_Scale s : {body->GetPrimaryXScale(), body->GetPrimaryYScale()}) {
            s.SetData1(0);
            s.SetData2(10);
        }
    }
    // Returns the added element so that a test can still change its options before Render.
    KVGRAPH_LineBodyElement *Add(const std::vector<double> &x, const std::vector<double> &y) {
        auto *element = new KVGRAPH_LineBodyElement(Series("x", x), Series("Height", y));
        body->AddElement(element);
        return element;
    }
    // Areas reach the canvas whole, not cut at its rough clipping area.
    void Render() {
        canvas.SetInhibitRoughClippingOfPolygons(true);
        graph.RenderPicture(canvas, KVPIC_BBox(10, 10, 100, 50));
    }
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body;
    ChartCanvas canvas;
};

TEST(KVGRAPH_LineBodyElement, ADefaultSeriesIsAThinBlackSolidLine) {
    SeriesChart chart;
    KVGRAPH_LineBodyElement *e = chart.Add({0, 1, 2}, {1, 3, 2});
    EXPECT_TRUE(e->GetLine_Draw());
    EXPECT_EQ(e->GetLine_Thickness(), 0.2);
    EXPECT_EQ(e->GetLine_Color(), KVR_Black);
    EXPECT_FALSE(e->GetLine_Smooth());
    EXPECT_FALSE(e->GetPoint_Draw());
    EXPECT_FALSE(e->GetArea_Fill());
    EXPECT_EQ(e->GetArea_Color(), KVR_Color(192, 192, 192));
    chart.Render();
    ASSERT_EQ(chart.canvas.Lines.size(), 1u);
    // Data (1, 3) lands at x = 10 + 1 * 10 = 20 and y = 10 + 3 * 5 = 25.
    ExpectSegmentsNear(chart.canvas.CanvasSegments(chart.canvas.Lines[0].Device),
                       {{{10, 15}, {20, 25}, {30, 20}}}, "line");
    EXPECT_TRUE(chart.canvas.Fills.size() == 1u) << "only the graph's background";
}

TEST(KVGRAPH_LineBodyElement, TheAreaReachesFarBelowTheBody) {
    SeriesChart chart;
    KVGRAPH_LineBodyElement *e = chart.Add({0, 1, 2}, {1, 3, 2});
    e->SetArea_Fill(true);
    // A single point spans no width, so although filling is on it must add no area; the count of
    // two fills depends on this.
    KVGRAPH_LineBodyElement *single = chart.Add({5}, {5});
    single->SetArea_Fill(true);
    chart.Render();
    ASSERT_EQ(chart.canvas.Fills.size(), 2u) << "the background and one area";
    // The outline starts at the base under the first point, follows the line, drops to the base
    // under the last point and returns to its start.
    ExpectSegmentsNear(chart.canvas.CanvasSegments(chart.canvas.Fills[1].Polygon),
                       {{{10, -9999}, {10, 15}, {20, 25}, {30, 20}, {30, -9999}, {10, -9999}}}, "area");
    EXPECT_FALSE(chart.canvas.Fills[1].Outline);
    // The body's box is the clipping region of everything it draws.
    ASSERT_EQ(chart.canvas.Clips.size(), 1u);
}

TEST(KVGRAPH_LineBodyElement, SmoothingBendsTheLineAndTheAreaTopAlike) {
    SeriesChart chart;
    KVGRAPH_LineBodyElement *e = chart.Add({0, 1, 2, 3}, {1, 8, 2, 6});
    e->SetArea_Fill(true);
    e->SetLine_Smooth(true);
    chart.Render();
    const std::vector<PointList> line = chart.canvas.CanvasSegments(chart.canvas.Lines.at(0).Device);
    const std::vector<PointList> area = chart.canvas.CanvasSegments(chart.canvas.Fills.at(1).Polygon);
    ASSERT_EQ(line.size(), 1u);
    // Four data points went in, so more than four on the canvas means that the curve was really
    // bent.
    EXPECT_GT(line[0].size(), 4u);
    // The area is the smoothed line closed by two straight sides and a straight base.
    ASSERT_EQ(area[0].size(), line[0].size() + 3);
    for (size_t i = 0; i < line[0].size(); ++i) {
        EXPECT_NEAR(area[0][i + 1].x, line[0][i].x, 1e-3);
        EXPECT_NEAR(area[0][i + 1].y, line[0][i].y, 1e-3);
    }
    EXPECT_NEAR(area[0].front().y, -9999, 1e-3);
    // The last point only closes the polygon; the one before it is the far corner of the base.
    EXPECT_NEAR(area[0][area[0].size() - 2].y, -9999, 1e-3);
}

// Drawing goes in passes over all series: two areas, two lines, then two symbols for each of the
// two series. A later series' area therefore cannot cover the line or symbols of an earlier one.
TEST(KVGRAPH_LineBodyElement, AreasUnderLinesUnderPointsAcrossSeries) {
    SeriesChart chart;
    for (int i = 0; i < 2; ++i) {
        KVGRAPH_LineBodyElement *e = chart.Add({0, 5}, {i + 1.0, i + 2.0});
        e->SetArea_Fill(true);
        e->SetPoint_Draw(true);
    }
    // Record the kind of each drawing call in order.
    struct OrderCanvas : ChartCanvas {
        // Each override calls the base first, so the canvas still records as usual, and then
        // appends one letter.
        void Imp_Fill(KVCG_Polygon polygon, bool outline) override {
            ChartCanvas::Imp_Fill(polygon, outline);
            Order += 'A';
        }
        void Imp_Draw(KVCG_Line line) override {
            ChartCanvas::Imp_Draw(line);
            Order += 'L';
        }
        // Symbols reach the canvas as images, so this overload stands for the points.
        void Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                      const KVIMG_ImageDrawOptions &options) override {
            ChartCanvas::Imp_Draw(image, anchor, size, options);
            Order += 'P';
        }
        std::string Order;
    } canvas;
    // Rendered directly because SeriesChart::Render would draw on the chart's own canvas, which
    // keeps no order.
    chart.graph.RenderPicture(canvas, KVPIC_BBox(10, 10, 100, 50));
    EXPECT_EQ(canvas.Order, "A" /* background */ "AALLPPPP");
}

TEST(KVGRAPH_LineBodyElement, LegendHintsAndLaterPointsOfTheCallersVariables) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *legend = new KVGRAPH_Legend;
    body->AddToRight(legend);
    KVGRAPH_Variable x = Series("x", {0, 1});
    // The first name is the category, which becomes the legend heading; the second names the
    // entry.
    KVGRAPH_Variable y("Profiles", "Height");
    y.AddPoint(1);
    y.AddPoint(2);
    auto *all = new KVGRAPH_LineBodyElement(x, y);
    all->SetPoint_Draw(true);
    all->SetArea_Fill(true);
    body->AddElement(all);
    body->AddElement(new KVGRAPH_LineBodyElement(x, Series("", {1, 2})));
    x.AddPoint(2);
    // Added after the series was built. A value of 100 would show up in the scale maximum checked
    // below if the series still followed the caller's variable.
    y.AddPoint(100);
    EXPECT_EQ(all->GetY().GetNumPoints(), 2) << "the series keeps the points it was given";
    // Enough to fill the legend and hint the scales without any canvas or layout.
    graph.InsureInitialized();
    ASSERT_EQ(legend->GetLines().size(), 2u) << "a heading and one entry; the unnamed series adds none";
    const KVGRAPH_Legend::LegendLineStruct &entry = legend->GetLines()[1];
    EXPECT_EQ(entry.Text, "Height");
    EXPECT_TRUE(entry.Point_Draw && entry.Line_Draw);
    EXPECT_EQ(entry.Line_Thickness, 0.2);
    EXPECT_EQ(body->GetPrimaryYScale().GetMaxDataValue(), 2) << "hinted from the series' own points";
}

// Id 1 sends the hints of the series to the secondary scales. The primary x scale keeps its
// maximum of 10 although the data reaches 200.
TEST(KVGRAPH_LineBodyElement, SecondaryAxisIdsChooseTheSecondaryScales) {
    SeriesChart chart;
    KVGRAPH_LineBodyElement *e = chart.Add({100, 200}, {-4, 4});
    e->SetXAxisId(1);
    e->SetYAxisId(1);
    chart.graph.InsureInitialized();
    EXPECT_EQ(chart.body->GetSecondaryXScale().GetMinDataValue(), 100);
    EXPECT_EQ(chart.body->GetSecondaryYScale().GetMaxDataValue(), 4);
    EXPECT_EQ(chart.body->GetPrimaryXScale().GetMaxDataValue(), 10);
}

TEST(KVGRAPH_LineBodyElement, PointsALogarithmicScaleCannotPlaceBreakTheLine) {
    SeriesChart chart;
    KVGRAPH_Scale y = chart.body->GetPrimaryYScale();
    y.SetLogarithmic(true);
    y.SetData1(1);
    y.SetData2(100);
    // The heights 0 and -1 have no logarithm. Leaving them out splits the series into a run of one
    // point at x = 1 and a run of two at x = 3 and 4.
    KVGRAPH_LineBodyElement *e = chart.Add({1, 2, 3, 4, 5}, {10, 0, 10, 10, -1});
    e->SetArea_Fill(true);
    e->SetPoint_Draw(true);
    chart.Render();
    ASSERT_EQ(chart.canvas.Lines.size(), 2u);
    // A run of one point is still sent to the canvas as a line, but it gets no area.
    EXPECT_EQ(SegmentsOf(chart.canvas.Lines[0].Device)[0].size(), 1u);
    EXPECT_EQ(SegmentsOf(chart.canvas.Lines[1].Device)[0].size(), 2u);
    EXPECT_EQ(chart.canvas.Fills.size(), 2u) << "the background and the one run of two points";
    EXPECT_EQ(chart.canvas.Pictures.size(), 3u) << "symbols at the three placeable points";
    // An unplaceable value passed on to the canvas would show up here as an infinite or undefined
    // coordinate.
    for (const auto &line : chart.canvas.Lines)
        for (const PointList &segment : SegmentsOf(line.Device))
            for (const KVCG_Point &p : segment)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(KVGRAPH_LineBodyElement, UnequalSeriesAreDrawnOverTheShorter) {
    // Drawing the points reports the unequal lengths and goes on.
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    SeriesChart chart;
    KVGRAPH_LineBodyElement *e = chart.Add({0, 1}, {1, 2});
    // Four heights now stand against two x values, so the last two heights have no partner and are
    // not drawn.
    e->SetY(Series("Height", {1, 2, 3, 4}));
    e->SetArea_Fill(true);
    chart.Render();
    ASSERT_EQ(chart.canvas.Lines.size(), 1u);
    EXPECT_EQ(SegmentsOf(chart.canvas.Lines[0].Device)[0].size(), 2u);
    // Two points of the line, two base corners and the closing point.
    EXPECT_EQ(SegmentsOf(chart.canvas.Fills.at(1).Polygon)[0].size(), 5u);
}

} // namespace

namespace {

TEST(KVGRAPH_LineBodyElement, ScaleHintsOnlyFromWhatTheSeriesCanShow) {
    // A failed assertion now throws, so the EXPECT_NO_THROW checks also prove that hinting raised
    // none.
    ScopedAssertAction throwing;
    // An empty series leaves the scales as they were.
    KVGRAPH_Graph empty;
    KVGRAPH_Body *body = empty.GetDefaultBody();
    body->AddElement(new KVGRAPH_LineBodyElement(KVGRAPH_Variable("x"), KVGRAPH_Variable("y")));
    EXPECT_NO_THROW(empty.InsureInitialized());
    // 0 and 1 are the range a scale has before any hint reaches it.
    EXPECT_EQ(body->GetPrimaryXScale().GetMinDataValue(), 0);
    EXPECT_EQ(body->GetPrimaryYScale().GetMaxDataValue(), 1);

    // Heights of 0 on a logarithmic scale are left out of its range as they are of the drawing.
    KVGRAPH_Graph logarithmic;
    body = logarithmic.GetDefaultBody();
    body->GetPrimaryYScale().SetLogarithmic(true);
    // The height 0 belongs to the point at x = 0. It is left out for the y scale, whose minimum
    // becomes 10, but its x value still counts for the linear x scale.
    body->AddElement(new KVGRAPH_LineBodyElement(Series("x", {0, 1, 2}), Series("y", {0, 10, 100})));
    EXPECT_NO_THROW(logarithmic.InsureInitialized());
    EXPECT_NEAR(body->GetPrimaryYScale().GetMinDataValue(), 10, 1e-9);
    EXPECT_NEAR(body->GetPrimaryYScale().GetMaxDataValue(), 100, 1e-9);
    EXPECT_EQ(body->GetPrimaryXScale().GetMinDataValue(), 0) << "the linear scale keeps every point";
}

} // namespace
