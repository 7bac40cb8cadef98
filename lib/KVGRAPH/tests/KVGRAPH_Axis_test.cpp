/*
 * Checks how tick marks are styled, placed, labelled, pruned and generated on linear, logarithmic
 * and time axes. The style tests draw one tick straight onto a recording canvas and compare
 * millimetre coordinates. The axis tests either call the tick-mark methods on a bare axis, or
 * attach an axis to a graph's body and lay the graph out, which adds automatic tick marks and may
 * widen the scale. Results are read back from the axis, its scale and the canvas, so limits and
 * modes are set before layout and positions are read after it.
 */
#include "KVGRAPHTestSupport.h"
#include "KVGRAPH_Axis.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KV_Exception.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Axis = KVGRAPH_Axis;
using Style = KVGRAPH_TickMarkStyle;

// An empty label is what marks a tick as secondary here, so the flag picks primaries (true) or
// secondaries (false). Values come out in the order the axis stores them, which need not be
// ascending.
std::vector<double> Values(const Axis &axis, bool labelled) {
    std::vector<double> v;
    for (const Axis::TickMarkStruct &t : axis.GetTickMarks())
        if ((t.Label.GetLength() > 0) == labelled)
            v.push_back(t.Value);
    return v;
}

// --- tick-mark style ---

TEST(KVGRAPH_TickMarkStyle, DefaultsAndCopyOnWrite) {
    // A reference to the shared default, not a copy, so the later checks on it would notice a
    // change leaking back from the copy.
    const Style &primary = Axis::GetDefaultPrimaryTickMarkStyle();
    EXPECT_EQ(primary.GetWidth(), 0.1);
    EXPECT_EQ(primary.GetTickWidthUnits(), Style::TickWidthUnits_Millimeters);
    EXPECT_EQ(primary.GetOutsideLength(), 2.0);
    EXPECT_EQ(primary.GetInsideLength(), 0.0);
    EXPECT_EQ(primary.GetLabelMargin(), 1.0);
    EXPECT_EQ(primary.GetTickColor(), KVR_Black);
    EXPECT_EQ(primary.GetLabelColor(), KVR_Black);
    EXPECT_EQ(primary.GetLabelFont().GetTypeface(), "Times New Roman");
    EXPECT_EQ(primary.GetLabelFont().GetHeightInPoints(), 10);
    EXPECT_EQ(primary.GetLabelFont().GetWeight(), 400);
    EXPECT_EQ(Axis::GetDefaultSecondaryTickMarkStyle().GetOutsideLength(), 1.0);

    // The copy must behave as a value: changing its tick colour may alter neither the default it
    // came from nor its own label colour. SetColor, in contrast, sets both colours at once.
    Style copy = primary;
    copy.SetTickColor(KVR_Color(255, 0, 0));
    EXPECT_EQ(primary.GetTickColor(), KVR_Black);
    EXPECT_EQ(copy.GetLabelColor(), KVR_Black);
    copy.SetColor(KVR_Color(0, 0, 255));
    EXPECT_EQ(copy.GetTickColor(), KVR_Color(0, 0, 255));
    EXPECT_EQ(copy.GetLabelColor(), KVR_Color(0, 0, 255));
}

TEST(KVGRAPH_TickMarkStyle, LabelRoomAcrossTheAxis) {
    ChartCanvas canvas; // 1 mm a character, 2 mm high
    Style style;
    // Weight 700 serves as a marker. Measuring an empty label must leave it in place, while
    // measuring a real one selects the style's own font, of weight 400.
    canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 20, 700,
                                    KVR_AbstractFont::ItalicStyle_Normal, 0));
    // Without a label only the outside length of 2 mm counts; the 1 mm label margin is not added.
    EXPECT_EQ(style.ComputeWidth(canvas, "", false), 2.0);
    EXPECT_EQ(style.ComputeHeight(canvas, "", false), 2.0);
    EXPECT_EQ(canvas.GetFont().GetWeight(), 700) << "an empty label leaves the font alone";
    // Outside length 2, margin 1 and four characters of 1 mm make 7 mm across; in height the text
    // adds its 2 mm instead, giving 5.
    EXPECT_EQ(style.ComputeWidth(canvas, "1500", false), 2 + 1 + 4);
    EXPECT_EQ(style.ComputeHeight(canvas, "1500", false), 2 + 1 + 2);
    EXPECT_EQ(canvas.GetFont().GetWeight(), 400);
    // GetLabelFont hands out a font to be changed and set back. Turned by 90 degrees, the text
    // swaps its extents, so the width falls from 7 to 5 and the height rises from 5 to 7.
    KVR_AbstractFont upright = style.GetLabelFont();
    upright.SetAngleInDegrees(90);
    style.SetLabelFont(upright);
    EXPECT_EQ(style.ComputeWidth(canvas, "1500", false), 2 + 1 + 2);
    EXPECT_EQ(style.ComputeHeight(canvas, "1500", false), 2 + 1 + 4);
}

TEST(KVGRAPH_TickMarkStyle, BlockStreamLabelDocument) {
    // The result is compared character for character, including double spaces, quotes and line
    // breaks. The numeric weight 400 has to come out as the word normal, and the colours as six
    // hex digits.
    const KV_String text =
        Style::GetLabelDocumentText("<kvfo_para>10</kvfo_para>", KVR_White, KVR_Black,
                                    KVR_AbstractFont("Arial", 12, 400, KVR_AbstractFont::ItalicStyle_Normal,
                                                     0, KVR_AbstractFont::Pitch_Default));
    EXPECT_EQ(Str(text),
              "<kvfo_document background_color_mode='page_transparent' background_color='#ffffff'  "
              "text_color='#000000'  font_typeface='Arial'  font_height='12 pt'  "
              "font_weight='normal'  font_italic='false' >\n"
              "<kvfo_section><kvfo_blockstream>\n<kvfo_para>10</kvfo_para>\n"
              "</kvfo_blockstream></kvfo_section></kvfo_document>");
}

// One tick drawn by a style on a canvas, with the body box (20, 10, 100, 50).
struct DrawnTick {
    // Drawing happens in the constructor, so a test only has to inspect the canvas afterwards. The
    // box spans x from 20 to 120 and y from 10 to 60, which is where the anchors and the far end
    // of a body-filling tick come from.
    DrawnTick(const Style &style, KVGRAPH_DirectionType direction, KVPIC_Point anchor, const char *label,
              const KVGRAPH_Scale &scale = KVGRAPH_Scale(), double value = 0) {
        style.Draw(canvas, anchor, direction, label, false, nullptr, KVPIC_BBox(20, 10, 100, 50), value,
                   scale);
    }
    ChartCanvas canvas;
};

// The direction points from the axis into the body, so a left axis uses Right. On the left axis
// the tick runs from 20 + 0.5 inside to 20 - 2 outside, and the label is anchored 1 mm further
// out, at 17. The two alignment numbers are 1 along the axis and switch between 2 and 0 on
// opposite sides.
TEST(KVGRAPH_TickMarkStyle, TicksAndLabelsByDirection) {
    Style style;
    style.SetInsideLength(0.5);
    Style filling;
    // Instead of a fixed inside length, the tick reaches the far edge of the body: from 20 to 20 +
    // 100 = 120 in the grid line case. The outside part and the label stay as they were.
    filling.SetInsideLength_FillBody();
    Style upright;
    KVR_AbstractFont font = upright.GetLabelFont();
    font.SetAngleInDegrees(90);
    upright.SetLabelFont(font);
    // The rows hold references to the styles above, so those must stay alive, and unchanged, while
    // the loop runs.
    const struct {
        const char *Name;
        const Style &TheStyle;
        KVGRAPH_DirectionType Direction;
        KVPIC_Point Anchor;
        PointList Tick;
        KVPIC_Point Label;
        int Horizontal, Vertical;
    } cases[] = {
        {"left axis", style, KVGRAPH_Direction_Right, {20, 30}, {{20.5, 30}, {18, 30}}, {17, 30}, 2, 1},
        {"right axis", style, KVGRAPH_Direction_Left, {120, 30}, {{119.5, 30}, {122, 30}}, {123, 30}, 0, 1},
        {"bottom axis", style, KVGRAPH_Direction_Above, {50, 10}, {{50, 10.5}, {50, 8}}, {50, 7}, 1, 0},
        {"top axis", style, KVGRAPH_Direction_Below, {50, 60}, {{50, 59.5}, {50, 62}}, {50, 63}, 1, 2},
        {"grid line across the body",
         filling,
         KVGRAPH_Direction_Right,
         {20, 30},
         {{120, 30}, {18, 30}},
         {17, 30},
         2,
         1},
    };
    for (const auto &c : cases) {
        DrawnTick d(c.TheStyle, c.Direction, c.Anchor, "7");
        // Asserted rather than expected, because the next check indexes the first line; the same
        // holds for the placed label.
        ASSERT_EQ(d.canvas.Lines.size(), 1u) << c.Name;
        ExpectSegmentsNear(d.canvas.CanvasSegments(d.canvas.Lines[0].Device), {c.Tick}, c.Name);
        ASSERT_EQ(d.canvas.Placed.size(), 1u) << c.Name;
        EXPECT_NEAR(d.canvas.Placed[0].Anchor.x, c.Label.x, 1e-9) << c.Name;
        EXPECT_NEAR(d.canvas.Placed[0].Anchor.y, c.Label.y, 1e-9) << c.Name;
        EXPECT_EQ(d.canvas.Placed[0].Horizontal, c.Horizontal) << c.Name;
        EXPECT_EQ(d.canvas.Placed[0].Vertical, c.Vertical) << c.Name;
    }
}

TEST(KVGRAPH_TickMarkStyle, WidthInDataUnitsAndTicksOfNoLength) {
    // Data 0 to 10 over 0 to 50 mm makes one data unit 5 mm wide. A tick one data unit wide is
    // therefore 5 mm, recorded as 50 device units.
    KVGRAPH_Scale scale = KVGRAPH_Scale::CreateNewInstance();
    scale.SetData1(0);
    scale.SetData2(10);
    scale.SetCanvasLimits(0, 50); // 5 mm a data unit
    Style wide;
    wide.SetWidth(1.0, Style::TickWidthUnits_DataUnits);
    DrawnTick d(wide, KVGRAPH_Direction_Above, {25, 10}, "", scale, 5);
    ASSERT_EQ(d.canvas.Lines.size(), 1u);
    EXPECT_NEAR(d.canvas.Lines[0].Width, 5 * 10, 1e-9) << "device units of 0.1 mm";

    // With an inside length of 0 by default and the outside length now 0 too, there is nothing to
    // stroke, yet the label must still be placed.
    Style none;
    none.SetOutsideLength(0);
    DrawnTick n(none, KVGRAPH_Direction_Right, {20, 30}, "label");
    EXPECT_TRUE(n.canvas.Lines.empty());
    EXPECT_EQ(n.canvas.Placed.size(), 1u);
}

// --- axis ---

TEST(KVGRAPH_Axis, AutomaticModeFollowsTheTickMarksAdded) {
    // A new axis makes automatic tick marks only as long as none are added by hand. The first
    // manual one switches the mode off; an explicit request for automatic ones switches it on
    // again, and from then on further manual tick marks no longer change it.
    Axis axis(0);
    EXPECT_EQ(axis.GetAutomaticTickMarkMode(), Axis::AutomaticTickMarks_UntilTickMarkAdded);
    EXPECT_TRUE(axis.GetDrawAxisLine());
    EXPECT_EQ(axis.GetAxisLineThickness(), 0.1);
    EXPECT_EQ(axis.GetAxisLineColor(), KVR_Black);
    EXPECT_EQ(axis.GetLabelMargin(), 1.0);
    axis.AddPrimaryTickMark(1, "1");
    EXPECT_EQ(axis.GetAutomaticTickMarkMode(), Axis::AutomaticTickMarks_Off);
    axis.AddAutomaticTickMarks(Axis::KeepScaleLimits);
    axis.AddPrimaryTickMark(2, "2");
    EXPECT_EQ(axis.GetAutomaticTickMarkMode(), Axis::AutomaticTickMarks_KeepScaleLimits);
    axis.AddAutomaticTickMarks(Axis::UpdateScaleLimits);
    EXPECT_EQ(axis.GetAutomaticTickMarkMode(), Axis::AutomaticTickMarks_UpdateScaleLimits);

    // While this object is in scope a failed assertion is expected to surface as an exception. The
    // axis already holds tick marks, and changing the primary style at that point is refused, so a
    // style has to be set before any are added.
    ScopedAssertAction throwing;
    Style red;
    red.SetTickColor(KVR_Color(255, 0, 0));
    EXPECT_THROW(axis.SetPrimaryTickMarkStyle(red), KV_Exception);
}

TEST(KVGRAPH_Axis, EvenlySpacedTickMarks) {
    Axis axis(0);
    // Three primaries divide 0 to 10 into steps of 10 / (3 - 1) = 5, with one secondary in the
    // middle of each gap. Each secondary is stored after the primary that closes its gap, hence 0,
    // 5, 2.5, 10, 7.5.
    axis.AddTickMarks(0, 10, 3, 1, "");
    std::vector<double> all;
    for (const Axis::TickMarkStruct &t : axis.GetTickMarks())
        all.push_back(t.Value);
    EXPECT_EQ(all, (std::vector<double>{0, 5, 2.5, 10, 7.5}));
    EXPECT_EQ(Values(axis, true), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(Str(axis.GetTickMarks()[1].Label), "5");

    // One primary has no gap to divide, so it lands on the start value, the end value is ignored
    // and the three requested secondaries do not appear. Zero primaries add nothing.
    Axis single(0);
    single.AddTickMarks(4, 9, 1, 3, "");
    ASSERT_EQ(single.GetTickMarks().size(), 1u);
    EXPECT_EQ(single.GetTickMarks()[0].Value, 4);
    Axis none(0);
    none.AddTickMarks(0, 1, 0, 3, "");
    EXPECT_TRUE(none.GetTickMarks().empty());
}

// Round steps for ranges in any unit: a kilometre of height in metres, 4.11 NM of distance, a
// range of exactly six steps, and ranges with no step at all.
TEST(KVGRAPH_Axis, RoundTickStepsAndLabels) {
    // The step is the range divided by the allowed intervals, rounded up to 1, 2, 2.5 or 5 times a
    // power of ten: 1000 / 6 = 166.7 becomes 200, and 15 / 6 = 2.5 stays. An empty, negative or
    // NaN range, or no intervals, gives 0.
    const struct {
        double Range;
        int32_t MaxIntervals;
        double Step;
    } cases[] = {
        {1000, 6, 200},     {4.114476, 6, 1},     {3000, 6, 500},   {6, 6, 1},
        {0.0042, 6, 0.001}, {15, 6, 2.5},         {1e6, 6, 200000}, {0, 6, 0},
        {-5, 6, 0},         {std::nan(""), 6, 0}, {10, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Axis::GetRoundTickStep(c.Range, c.MaxIntervals), c.Step) << c.Range;

    std::vector<std::string> labels;
    Axis metres(0);
    // The range of 1050 over six intervals is 175, rounded up to 200. Tick marks sit on multiples
    // of the step rather than at the range's start, so the first label is 0 and not -50. The one
    // secondary per gap carries no label and is filtered out below.
    metres.AddRoundTickMarks(-50, 1000, 6, 1);
    for (const Axis::TickMarkStruct &t : metres.GetTickMarks())
        if (t.Label.GetLength() > 0)
            labels.push_back(Str(t.Label));
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "200", "400", "600", "800", "1000"}));
    labels.clear();
    Axis miles(0);
    // 0.7 / 6 rounds up to 0.2, and 0.8 would lie past the end, so 0.6 is the last. The labels
    // must read as short decimals although 3 * 0.2 is not exactly 0.6 in binary.
    miles.AddRoundTickMarks(0, 0.7, 6, 0);
    for (const Axis::TickMarkStruct &t : miles.GetTickMarks())
        labels.push_back(Str(t.Label));
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "0.2", "0.4", "0.6"}));
}

// Prune records at positions with equal half sizes; the kept indexes in position order.
std::vector<int> KeptAfterPruning(const std::vector<double> &positions, double halfSize,
                                  const std::vector<int> &majors = {}) {
    // Sized once up front, because the records keep pointers to its elements; growing it later
    // would leave them dangling.
    std::vector<Axis::TickMarkStruct> ticks(positions.size());
    std::vector<Axis::PruneInfoStruct> records;
    for (size_t i = 0; i < positions.size(); ++i) {
        // With no majors given, every label counts as major. Otherwise all start as minor and the
        // listed indexes are turned back below.
        ticks[i].LabelIsMinor = !majors.empty();
        records.push_back({&ticks[i], positions[i], halfSize});
    }
    for (int m : majors)
        ticks[static_cast<size_t>(m)].LabelIsMinor = false;
    // Records come in any order.
    std::reverse(records.begin(), records.end());
    // The 1.0 is the gap demanded between neighbours, so labels fit when their distance is at
    // least both half sizes plus 1.
    Axis::PruneLabels(records, 1.0);
    std::vector<int> kept;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (!ticks[i].LabelIsPruned)
            kept.push_back(int(i));
    return kept;
}

// Pruning keeps the first label and then every n-th one, with the smallest step that fits. Labels
// 12 mm long need 13 mm, so step 2 (20 mm) does. Labels 24 mm long need 25 mm: step 3 would give
// 30, but step 4 is taken. With majors every fourth, 50 mm labels need 51 mm and go from step 4
// straight to step 8. Two 9 mm labels 10 mm apart just fit. If nothing fits, the first label
// remains.
TEST(KVGRAPH_Axis, LabelPruningKeepsEveryStepthLabel) {
    const std::vector<double> five{0, 10, 20, 30, 40};
    const std::vector<double> nine{0, 10, 20, 30, 40, 50, 60, 70, 80};
    const struct {
        const char *Name;
        std::vector<double> Positions;
        double HalfSize;
        std::vector<int> Majors;
        std::vector<int> Kept;
    } cases[] = {
        {"8 mm labels 10 mm apart all fit", five, 4, {}, {0, 1, 2, 3, 4}},
        {"12 mm labels keep every second", five, 6, {}, {0, 2, 4}},
        {"without a stride step 3 is never tried", five, 12, {}, {0, 4}},
        {"majors every fourth: steps 5 to 7 are skipped", nine, 25, {0, 4, 8}, {0, 8}},
        {"majors every fourth keep the majors first", nine, 15, {0, 4, 8}, {0, 4, 8}},
        {"labels that only touch both stay", {0, 10}, 4.5, {}, {0, 1}},
        {"the single label of a crowded axis", five, 100, {}, {0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptAfterPruning(c.Positions, c.HalfSize, c.Majors), c.Kept) << c.Name;
}

// A chart whose left axis holds the given tick marks, laid out on a 200 x 100 canvas.
struct AxisChart {
    // The raw pointers refer to parts of the graph held in the same object, so they are usable
    // only while this chart lives. The axis is handed to the body and is not deleted here.
    AxisChart() {
        body = graph.GetDefaultBody();
        axis = new Axis(0);
        body->AddToLeft(axis);
    }
    // Lays the graph out and draws it. Bounding boxes, automatic tick marks and pruning flags are
    // meaningful only after this call.
    void Render() { graph.RenderPicture(canvas, KVPIC_BBox(0, 0, 200, 100)); }
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body;
    Axis *axis;
    ChartCanvas canvas;
};

TEST(KVGRAPH_Axis, PrunedLabelsAreNotDrawnAndKeptOnesAre) {
    AxisChart chart;
    // Labels 2 mm high every 1 mm of a 90 mm axis: only some fit.
    for (int i = 0; i <= 90; ++i)
        chart.axis->AddPrimaryTickMark(i, KV_ToString(i),
                                       i == 45 ? uint32_t(Axis::TickMarkFlag_KeepLabel) : 0);
    chart.Render();
    std::vector<std::string> drawn;
    for (const ChartCanvas::PlacedText &t : chart.canvas.Placed)
        drawn.push_back(t.Text);
    // Both ends of the axis keep their labels, and 45 survives through its flag whatever step the
    // pruning picks. The label 1 stands 1 mm from 0, closer than the 2 mm text height, so it must
    // go.
    EXPECT_EQ(drawn.front(), "0");
    EXPECT_EQ(drawn.back(), "90");
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "45"), drawn.end()) << "kept by its flag";
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "1"), drawn.end());
    for (const Axis::TickMarkStruct &t : chart.axis->GetTickMarks()) {
        // The label texts are all different, so looking one up by text identifies its tick mark;
        // the pruning flag and the drawing must agree for each of them.
        const auto at = std::find(drawn.begin(), drawn.end(), Str(t.Label));
        EXPECT_EQ(at != drawn.end(), !t.LabelIsPruned) << Str(t.Label);
    }
    // The axis is as wide as its widest kept label: tick 2 + margin 1 + "90".
    EXPECT_DOUBLE_EQ(chart.axis->GetBoundingBox().width, 2 + 1 + 2);
    // Each label stands at its value's height beside the tick.
    const ChartCanvas::PlacedText *label = chart.canvas.FindText("90");
    EXPECT_NEAR(label->Anchor.y, chart.body->GetBoundingBox().y + chart.body->GetBoundingBox().height, 1e-9);
    // The 3 mm are the outside length of 2 plus the margin of 1, measured from the axis's right
    // edge, which adjoins the body.
    EXPECT_NEAR(label->Anchor.x, chart.axis->GetBoundingBox().x + chart.axis->GetBoundingBox().width - 3,
                1e-9);
}

TEST(KVGRAPH_Axis, HandMadeTickMarksWidenTheScale) {
    AxisChart chart;
    KVGRAPH_Variable x("x"), y("y");
    // The data alone would span 10 to 100. The tick marks at 0 and 120 lie outside it and have to
    // pull both limits outwards.
    for (double v : {10.0, 100.0}) {
        x.AddPoint(v);
        y.AddPoint(v);
    }
    chart.body->AddElement(new KVGRAPH_LineBodyElement(x, y));
    chart.axis->AddPrimaryTickMark(0, "0");
    chart.axis->AddPrimaryTickMark(120, "120");
    chart.Render();
    const KVGRAPH_Scale s = chart.body->GetPrimaryYScale();
    EXPECT_EQ(s.GetMinDataValue(), 0);
    EXPECT_EQ(s.GetMaxDataValue(), 120);
    EXPECT_EQ(chart.axis->GetTickMarks().size(), 2u) << "no automatic tick marks after hand-made ones";
    // A left axis takes room only sideways, so it asks for no height of its own.
    EXPECT_EQ(chart.axis->CalculateHeight(chart.canvas), 0);
}

// --- automatic tick marks ---

TEST(KVGRAPH_AutomaticTickMarks, LinearAxis) {
    AxisChart chart;
    // Both limits are set explicitly, so the layout has no data to consult. A step of 10 gives 13
    // primaries, and three secondaries in each of the 12 gaps add 36, 49 in all.
    chart.body->GetPrimaryYScale().SetData1(0);
    chart.body->GetPrimaryYScale().SetData2(120);
    chart.Render();
    const std::vector<Axis::TickMarkStruct> &ticks = chart.axis->GetTickMarks();
    ASSERT_EQ(ticks.size(), 49u);
    std::vector<double> primaries, expectedPrimaries;
    for (int i = 0; i <= 12; ++i)
        expectedPrimaries.push_back(10.0 * i);
    EXPECT_EQ(Values(*chart.axis, true), expectedPrimaries);
    // Unlike tick marks added with AddTickMarks, these are stored in ascending order: 0, 2.5, 5,
    // 7.5, 10, so index 4 is the primary labelled 10.
    EXPECT_EQ(ticks[1].Value, 2.5);
    EXPECT_EQ(ticks[3].Value, 7.5);
    EXPECT_EQ(ticks[5].Value, 12.5);
    EXPECT_EQ(Str(ticks[4].Label), "10");
    EXPECT_EQ(ticks[1].Style.GetOutsideLength(), 1.0) << "secondaries have the secondary style";
}

TEST(KVGRAPH_AutomaticTickMarks, LogarithmicAxis) {
    AxisChart chart;
    // This is a handle, not a detached copy: what is set through it reaches the body's own scale,
    // and the layout uses it.
    KVGRAPH_Scale s = chart.body->GetPrimaryYScale();
    s.SetLogarithmic(true);
    s.SetData1(1);
    s.SetData2(1000);
    chart.Render();
    std::vector<double> secondaries = Values(*chart.axis, false);
    const std::vector<double> primaries = Values(*chart.axis, true);
    const std::vector<double> expected{1, 10, 100, 1000};
    ASSERT_EQ(primaries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(primaries[i], expected[i], 1e-12 * expected[i]);
    // Each of the three decades has secondaries at 2 to 9 times its power of ten, 3 * 8 = 24,
    // running from 2 to 900.
    ASSERT_EQ(secondaries.size(), 24u);
    EXPECT_NEAR(secondaries.front(), 2, 1e-12);
    EXPECT_NEAR(secondaries.back(), 900, 1e-9);
    const Axis::TickMarkStruct &thousand = chart.axis->GetTickMarks().back();
    // Eight secondaries follow the primary at 1, so index 9 is the primary at 10. Power labels are
    // markup with a superscript exponent and must be flagged as such, or the tags would be drawn
    // as text.
    EXPECT_TRUE(chart.axis->GetTickMarks()[9].LabelIsBlockStream);
    EXPECT_EQ(Str(thousand.Label), "<kvfo_para>10<kvfo_flowgroup line_vertical_alignment='superscript' "
                                   "font_height='67 %'>3</kvfo_flowgroup></kvfo_para>");
    EXPECT_TRUE(thousand.LabelIsBlockStream);
}

TEST(KVGRAPH_AutomaticTickMarks, LogarithmicLimitsRoundOutwards) {
    // The lower limit drops to a power of ten, so 20 becomes 10. The upper limit rises only to the
    // next 2, 3, 5 or 10 times a power of ten: 250 to 300, 41 to 50, 700 to 1000. A limit already
    // there stays.
    const struct {
        double Min, Max, NewMin, NewMax;
    } cases[] = {
        {3, 250, 1, 300}, {3, 700, 1, 1000}, {5, 1000, 1, 1000}, {0.05, 0.15, 0.01, 0.2}, {20, 41, 10, 50},
    };
    Axis axis(0);
    for (const auto &c : cases) {
        double lo = 0, hi = 0;
        axis.ComputeNewScaleLimits(c.Min, c.Max, true, lo, hi);
        EXPECT_NEAR(lo, c.NewMin, 1e-12 * c.NewMin) << c.Min;
        EXPECT_NEAR(hi, c.NewMax, 1e-12 * c.NewMax) << c.Max;
        // With the flag off, the limits must pass through exactly, hence the comparison without
        // tolerance.
        axis.ComputeNewScaleLimits(c.Min, c.Max, false, lo, hi);
        EXPECT_EQ(lo, c.Min);
        EXPECT_EQ(hi, c.Max);
    }
}

TEST(KVGRAPH_AutomaticTickMarks, LogarithmicAxisOverNonPositiveLimitsMakesNone) {
    // A logarithm has no value at or below zero. Such a range yields no tick marks, and whatever
    // else is drawn, such as the axis line, must not carry infinite or NaN coordinates.
    for (double min : {0.0, -5.0}) {
        AxisChart chart;
        KVGRAPH_Scale s = chart.body->GetPrimaryYScale();
        s.SetLogarithmic(true);
        s.SetData1(min);
        s.SetData2(1000);
        chart.Render();
        EXPECT_TRUE(chart.axis->GetTickMarks().empty()) << min;
        for (const RecordingCanvas::Line &line : chart.canvas.Lines)
            for (const PointList &segment : SegmentsOf(line.Device))
                for (const KVCG_Point &p : segment)
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// A point-in-time axis below a body over [from, from + span].
struct TimeAxisChart {
    TimeAxisChart(const KV_PointInTime &from, int64_t spanMilliseconds) {
        KVGRAPH_Body *body = graph.GetDefaultBody();
        axis = new KVGRAPH_PointInTimeAxis(0);
        body->AddBelow(axis);
        KVGRAPH_PointInTimeScale_SetData1(body->GetPrimaryXScale(), from);
        KVGRAPH_PointInTimeScale_SetData2(body->GetPrimaryXScale(), from + KV_ElapsedTime(spanMilliseconds));
        // Lays out just enough to create the tick marks; nothing is drawn, so the tests on this
        // chart read only values and labels.
        graph.InsureInitialized();
    }
    // The pointers lead into the axis's own list, so they stay valid only as long as the chart
    // lives and its tick marks do not change.
    std::vector<const KVGRAPH_Axis::TickMarkStruct *> Primaries() const {
        std::vector<const KVGRAPH_Axis::TickMarkStruct *> p;
        for (const auto &t : axis->GetTickMarks())
            if (t.Label.GetLength() > 0)
                p.push_back(&t);
        return p;
    }
    size_t NumSecondaries() const { return axis->GetTickMarks().size() - Primaries().size(); }
    KVGRAPH_Graph graph;
    KVGRAPH_PointInTimeAxis *axis;
};

constexpr int64_t Minute = 60000;
// The day comes first in KV_Date, then the month: this is 3 June, as the labels confirm.
const KV_PointInTime TenOClock(KV_Date(3, 6, 2024), KV_Time(10, 0, 0, 0));

TEST(KVGRAPH_AutomaticTickMarks, PointInTimeOverMinutes) {
    TimeAxisChart chart(TenOClock, 4 * Minute);
    const auto primaries = chart.Primaries();
    ASSERT_EQ(primaries.size(), 5u);
    for (const auto *p : primaries) {
        EXPECT_FALSE(p->LabelIsMinor);
        EXPECT_EQ(Str(p->Label).substr(5), "\nJun 3\n2024") << "time above the date below a body";
    }
    EXPECT_EQ(Str(primaries[1]->Label).substr(0, 5), "10:01");
    // Five secondaries every ten seconds between primaries, each run added after the primary
    // that ends it.
    EXPECT_EQ(chart.NumSecondaries(), 4u * 5);
    // The order is first primary, second primary, then the secondaries between them, so index 2 is
    // the first secondary. Values count days, and the factor 86400 turns the difference into 10
    // seconds.
    const KVGRAPH_Axis::TickMarkStruct &secondary = chart.axis->GetTickMarks()[2];
    EXPECT_NEAR((secondary.Value - primaries[0]->Value) * 86400, 10, 1e-3);
}

TEST(KVGRAPH_AutomaticTickMarks, PointInTimeOverAnHour) {
    TimeAxisChart chart(TenOClock, 60 * Minute);
    const auto primaries = chart.Primaries();
    ASSERT_EQ(primaries.size(), 13u);
    int majors = 0;
    for (size_t i = 0; i < primaries.size(); ++i) {
        // Primaries come every five minutes and every third one, on the quarter hour, is major. A
        // major label has time, day and year, 5 + 1 + 5 + 1 + 4 = 16 characters; a minor one shows
        // only the time, 5 characters.
        const bool quarter = i % 3 == 0;
        EXPECT_EQ(primaries[i]->LabelIsMinor, !quarter) << i;
        EXPECT_EQ(Str(primaries[i]->Label).size(), quarter ? 16u : 5u) << Str(primaries[i]->Label);
        majors += quarter;
    }
    EXPECT_EQ(majors, 5);
    EXPECT_EQ(Str(primaries[4]->Label), "10:20");
    EXPECT_EQ(chart.NumSecondaries(), 12u * 4);
}

TEST(KVGRAPH_AutomaticTickMarks, PointInTimeOverDays) {
    TimeAxisChart chart(TenOClock, 10 * 24 * 60 * Minute);
    const auto primaries = chart.Primaries();
    ASSERT_EQ(primaries.size(), 11u);
    // One second before the first point of the widened range (86.4 ms before the data), every day,
    // every fourth major.
    const KV_PointInTime first(primaries[0]->Value);
    EXPECT_NEAR(first.GetTime().GetMillisecondsSinceMidnight(), 10 * 3600000 - 1000 - 86.4, 1);
    for (size_t i = 0; i < primaries.size(); ++i)
        EXPECT_EQ(primaries[i]->LabelIsMinor, i % 4 != 0) << i;
    EXPECT_EQ(Str(primaries[0]->Label), "Jun 3\n2024");
    EXPECT_EQ(Str(primaries[1]->Label), "Jun 4\n2024");
    EXPECT_EQ(chart.NumSecondaries(), 10u * 3) << "every six hours";
}

TEST(KVGRAPH_AutomaticTickMarks, PointInTimeRangesWithoutTickMarks) {
    Axis::TickMarkStruct none;
    KVGRAPH_PointInTimeAxis axis(0);
    const double day = TenOClock.GetFractionalModifiedJulianDate();
    // No tick marks may result from a range that is empty, reversed, far too long, infinite or
    // NaN; each call is made on the same axis, so a single stray mark would fail the check.
    axis.AddAutomaticTickMarks(day, day, false);
    axis.AddAutomaticTickMarks(day + 1, day, false);
    axis.AddAutomaticTickMarks(day, day + 9999400, false);
    axis.AddAutomaticTickMarks(-std::numeric_limits<double>::infinity(), day, false);
    axis.AddAutomaticTickMarks(day, std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_TRUE(axis.GetTickMarks().empty());
    double lo = 0, hi = 0;
    axis.ComputeNewScaleLimits(day, day + 1, true, lo, hi);
    // Time limits are widened by a millionth of a day, 86.4 ms, at each end, so that data on the
    // limits stays inside.
    EXPECT_DOUBLE_EQ(lo, day - 0.000001);
    EXPECT_DOUBLE_EQ(hi, day + 1 + 0.000001);
}

TEST(KVGRAPH_AutomaticTickMarks, OnlyTheFirstAxisOnAScaleWidensIt) {
    KVGRAPH_Graph graph;
    KVGRAPH_Body *body = graph.GetDefaultBody();
    auto *below = new KVGRAPH_PointInTimeAxis(0);
    auto *above = new KVGRAPH_PointInTimeAxis(0);
    body->AddBelow(below);
    body->AddAbove(above);
    KVGRAPH_Scale x = body->GetPrimaryXScale();
    // Reports data extremes to the scale without adding a series, leaving the limits to be worked
    // out during layout.
    x.Hint_ExtremeDataPoint(60000);
    x.Hint_ExtremeDataPoint(60000.5);
    graph.InsureInitialized();
    // If the second axis widened the scale again, the margin would be twice as large, which this
    // comparison is fine enough to detect. Both axes still get the same number of tick marks.
    EXPECT_DOUBLE_EQ(x.GetMinDataValue(), 60000 - 0.000001);
    EXPECT_DOUBLE_EQ(x.GetMaxDataValue(), 60000.5 + 0.000001);
    EXPECT_EQ(below->GetTickMarks().size(), above->GetTickMarks().size());
}

} // namespace

namespace {

TEST(KVGRAPH_AutomaticTickMarks, SuperscriptLabelsAreSetSmallerAndRaised) {
    AxisChart chart;
    KVGRAPH_Scale s = chart.body->GetPrimaryYScale();
    s.SetLogarithmic(true);
    s.SetData1(1);
    s.SetData2(1000);
    chart.Render();
    // Each label of 10 to a power is a small document drawn by the document engine: "10" and the
    // exponent, right-justified together against the tick with the label's 0.1 mm margin; the
    // exponent follows the base, raised above it.
    const std::vector<ChartCanvas::PlacedText> &placed = chart.canvas.Placed;
    const KVPIC_BBox axis = chart.axis->GetBoundingBox();
    int exponents = 0;
    for (const ChartCanvas::PlacedText &base : placed) {
        if (base.Text != "10")
            continue;
        const ChartCanvas::PlacedText *exponent = nullptr;
        // The exponent is found by height: it is raised by less than 1.5 mm, while neighbouring
        // decades lie far further apart, so no other label's exponent can match.
        for (const ChartCanvas::PlacedText &t : placed)
            if (t.Text != "10" && std::fabs(t.Anchor.y - base.Anchor.y) < 1.5)
                exponent = &t;
        ASSERT_NE(exponent, nullptr) << "the exponent of the label at " << base.Anchor.y;
        // Labels are drawn from the lowest power upwards, so the running count is also the
        // exponent expected, 0 to 3.
        EXPECT_EQ(exponent->Text, std::to_string(exponents));
        EXPECT_NEAR(exponent->Anchor.x, base.Anchor.x + 2, 1e-9) << "after the two characters of the base";
        EXPECT_GT(exponent->Anchor.y, base.Anchor.y);
        // The one-character exponent ends 1 mm after its anchor. That end must lie 3 mm (tick and
        // margin) plus the document's 0.1 mm in from the axis's right edge.
        EXPECT_NEAR(exponent->Anchor.x + 1, axis.x + axis.width - 3 - 0.1, 0.02)
            << "the label ends at the tick's margin";
        ++exponents;
    }
    EXPECT_EQ(exponents, 4);
}

} // namespace
