/*
 * Checks how a legend turns hints about series into lines, and how it measures and draws them.
 * Hints are collected first, then ComputeLegendContents groups them into headings and entries; the
 * fixture leaves that step to rendering, while tests without rendering call it themselves. Sizes
 * and positions follow from those lines, so hints must be given before the contents are computed.
 * The expected numbers rely on the canvas measuring text as 1 mm a character and 2 mm high.
 */
#include "KVGRAPHTestSupport.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_Legend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Heading is checked through the font weight of 700 and the 3.0 of space above the line.
struct ExpectedLine {
    std::string Text;
    double Indent;
    bool Heading;
    bool Sample;
};

// Entries without a category come first and have no heading. Headings are sorted with regard to
// case, so "Departures" stands before "departures" as a group of its own. Under a heading the
// entries keep the order of their hints: Low before Climb, and Climb before Alpha.
TEST(KVGRAPH_Legend, EntriesAreGroupedUnderSortedHeadings) {
    KVGRAPH_Legend legend;
    const KVPIC_DashLinePattern solid;
    legend.Hint_VariableLines("Climb", "departures", KVR_Black, 0.2, solid);
    legend.Hint_VariablePoints("Ground", "", KVR_Black, KVPIC_Symbol());
    legend.Hint_VariableLines("Low", "Departures", KVR_Black, 0.2, solid);
    legend.Hint_VariablePoints("Climb", "departures", KVR_Black, KVPIC_Symbol()); // same entry
    // An entry hinted only as an area still gets a line, but one without a sample.
    legend.Hint_VariableAreas("Terrain", "", KVR_Black);
    legend.Hint_VariableLines("Climb", "Departures", KVR_Black, 0.2, solid); // another category
    legend.Hint_VariableLines("Alpha", "departures", KVR_Black, 0.2, solid);
    legend.ComputeLegendContents();

    const std::vector<ExpectedLine> expected{
        {"Ground", 0, false, true}, {"Terrain", 0, false, false}, {"Departures", 0, true, false},
        {"Low", 5, false, true},    {"Climb", 5, false, true},    {"departures", 0, true, false},
        {"Climb", 5, false, true},  {"Alpha", 5, false, true},
    };
    const std::vector<KVGRAPH_Legend::LegendLineStruct> &lines = legend.GetLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Str(lines[i].Text), expected[i].Text) << i;
        EXPECT_EQ(lines[i].Indent, expected[i].Indent) << i;
        EXPECT_EQ(lines[i].HasSample(), expected[i].Sample) << i;
        EXPECT_EQ(lines[i].Font.GetWeight(), expected[i].Heading ? 700 : 400) << i;
        EXPECT_EQ(lines[i].SpaceAbove, expected[i].Heading ? 3.0 : 0.0) << i;
        EXPECT_EQ(lines[i].SpaceBelow, 1.0) << i;
    }
    // Points and lines hinted separately for one entry both reach its line.
    EXPECT_TRUE(lines[6].Point_Draw && lines[6].Line_Draw);
}

// A legend beside a body, with the lines of the given entries, laid out on a recording canvas.
struct LegendFixture {
    // The hints are given before RenderPicture, which computes the contents, lays the graph out
    // and draws in one call.
    explicit LegendFixture(const std::vector<const char *> &names, double width = 200, double height = 100) {
        KVGRAPH_Body *body = graph.GetDefaultBody();
        legend = new KVGRAPH_Legend;
        body->AddToRight(legend);
        for (const char *name : names)
            legend->Hint_VariableLines(name, "Group", KVR_Black, 0.3, KVPIC_DashLinePattern());
        graph.RenderPicture(canvas, KVPIC_BBox(0, 0, width, height));
    }
    KVGRAPH_Graph graph;
    KVGRAPH_Legend *legend;
    ChartCanvas canvas;
};

TEST(KVGRAPH_Legend, SizesAndPlacesItsLines) {
    // Texts measure 1 mm a character and 2 mm high: a heading and two entries under it.
    LegendFixture f({"Approach", "Climb"});
    // Indent 5, sample column 13.9 and the 8 characters of "Approach"; the heading "Group" is
    // narrower and does not count.
    EXPECT_EQ(f.legend->GetBoundingBox().width, 5 + 13.9 + 8);
    // Three lines of 2 with gaps of 1 between them make 8. The 3.0 above a heading is left out at
    // the top of the legend, and so is the space below the last line.
    EXPECT_EQ(f.legend->CalculateHeight(f.canvas), 2 + 1 + 2 + 1 + 2);
    // The block of lines is centred in the taller box; samples are 11.9 mm long at each line's centre.
    const KVPIC_BBox box = f.legend->GetBoundingBox();
    const double top = box.y + box.height - (box.height - 8) / 2;
    const ChartCanvas::PlacedText *heading = f.canvas.FindText("Group");
    const ChartCanvas::PlacedText *climb = f.canvas.FindText("Climb");
    ASSERT_TRUE(heading && climb);
    EXPECT_NEAR(heading->Anchor.x, box.x, 1e-9);
    EXPECT_NEAR(heading->Anchor.y, top - 1, 1e-9);
    EXPECT_NEAR(climb->Anchor.x, box.x + 5 + 13.9, 1e-9);
    // Anchors lie at the centre of a line: the last line fills the lowest 2 of the block of 8, so
    // its centre is 7 below the top.
    EXPECT_NEAR(climb->Anchor.y, top - 8 + 1, 1e-9);
    EXPECT_EQ(climb->Horizontal, 0);
    EXPECT_EQ(climb->Vertical, 1);
    ASSERT_EQ(f.canvas.Lines.size(), 2u);
    ExpectSegmentsNear(f.canvas.CanvasSegments(f.canvas.Lines[1].Device),
                       {{{box.x + 5, top - 7}, {box.x + 5 + 11.9, top - 7}}}, "sample");
}

TEST(KVGRAPH_Legend, AShortBoxStartsAtItsTopAndAnEmptyLegendIsNothing) {
    // A heading and 14 entries need 15 * 2 + 14 = 44, but the box is only 30 - 10 = 20 high.
    // Centring would push the first lines out above the box, so the block starts at the top edge.
    LegendFixture shortBox({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"}, 200, 30);
    const KVPIC_BBox box = shortBox.legend->GetBoundingBox();
    EXPECT_NEAR(shortBox.canvas.FindText("Group")->Anchor.y, box.y + box.height - 1, 1e-9);

    LegendFixture empty({});
    EXPECT_EQ(empty.legend->CalculateWidth(empty.canvas), 0);
    EXPECT_EQ(empty.legend->CalculateHeight(empty.canvas), 0);
    EXPECT_TRUE(empty.canvas.Placed.empty());
}

TEST(KVGRAPH_Legend, ALineWithALargeSymbolIsAsTallAsTheSymbolIsWide) {
    KVGRAPH_Graph graph;
    auto *legend = new KVGRAPH_Legend;
    graph.GetDefaultBody()->AddToRight(legend);
    const KVPIC_Symbol symbol = KVPIC_GetLargeDiamondSymbol();
    // With no category there is no heading, so the height of the legend is the height of this one
    // line.
    legend->Hint_VariablePoints("x", "", KVR_Black, symbol);
    legend->ComputeLegendContents();
    ChartCanvas canvas;
    const double symbolWidth =
        symbol.GetSymbolBoundingBoxInMillimeters(canvas, KVPIC_SymbolDrawOptions_Default).width;
    ASSERT_GT(symbolWidth, 2.0) << "the symbol must be taller than the 2 mm text for this case";
    EXPECT_DOUBLE_EQ(legend->CalculateHeight(canvas), symbolWidth);
}

} // namespace
