// A chart in a window: the graph picture drawn by a display-only picture control on the headless
// display lays the chart out once for its size, draws it again without a new layout while the
// size stays, and lays it out again when the window is resized.

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_GraphPicture.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KVPICxKVF_PictureGlyph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Null until the first lambda given to RunProgramHere builds the chart. The later steps read the
// layout count through it, so they must run after that lambda.
KVGRAPH_Graph *TheGraph = nullptr;

// The line lies at y = 1, the top of the fixed 0 to 1 scale, and spans the whole 0 to 2 width. The
// area under it therefore covers the body, and the centre pixel must be blue.
KVGRAPH_Graph *FilledLineChart() {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->GetPrimaryXScale().SetData1(0);
    body->GetPrimaryXScale().SetData2(2);
    body->GetPrimaryYScale().SetData1(0);
    body->GetPrimaryYScale().SetData2(1);
    KVGRAPH_Variable x("", "x"), y("", "y");
    for (double v : {0.0, 1.0, 2.0})
        x.AddPoint(v);
    for (double v : {1.0, 1.0, 1.0})
        y.AddPoint(v);
    auto *line = new KVGRAPH_LineBodyElement(x, y);
    line->SetArea_Fill(true);
    line->SetArea_Color(KVR_Color(0, 0, 255));
    body->AddElement(line);
    return graph;
}

// UpdateWindow sends the pending paint at once, so the drawing is done before KeepGoing is
// reached.
void Repaint() {
    InvalidateRect(MainWindowHandle(), nullptr, TRUE);
    UpdateWindow(MainWindowHandle());
    KeepGoing();
}

TEST(KVGRAPH_GraphPictureGlyph, RedrawsWithoutANewLayoutUntilItsSizeChanges) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<int32_t> layouts;
    uint32_t centre = 0;
    const int32_t code = RunProgramHere(
        [] {
            // Static because the glyph is given the picture's address and is used after this
            // lambda has returned.
            static KVGRAPH_GraphPicture picture((TheGraph = FilledLineChart()));
            return new KVPICxKVF_PictureGlyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
        },
        {[&] {
             // Read before this step repaints, so it counts only the layouts made while the window
             // first came up.
             layouts.push_back(TheGraph->GetLayoutCount());
             RECT r{};
             GetClientRect(MainWindowHandle(), &r);
             centre = ClientPixel(r.right / 2, r.bottom / 2);
             Repaint();
         },
         [&] {
             layouts.push_back(TheGraph->GetLayoutCount());
             Repaint();
         },
         [&] {
             layouts.push_back(TheGraph->GetLayoutCount());
             // SWP_NOMOVE makes the two zeros for the position irrelevant; only the size changes.
             SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
             KeepGoing();
         },
         [&] { Repaint(); },
         [&] {
             layouts.push_back(TheGraph->GetLayoutCount());
             KeepGoing();
         }});
    EXPECT_EQ(code, 0);
    ASSERT_EQ(layouts.size(), 4u);
    // Start-up may lay the chart out more than once, so later counts are compared with this one
    // and not with a fixed number.
    EXPECT_GE(layouts[0], 1);
    EXPECT_EQ(layouts[1], layouts[0]);
    EXPECT_EQ(layouts[2], layouts[0]);
    EXPECT_GT(layouts[3], layouts[2]);
    EXPECT_EQ(centre, 0x0000FFu) << "the filled area covers the body's centre";
}

} // namespace
