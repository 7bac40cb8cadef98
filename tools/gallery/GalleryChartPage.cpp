// The chart page: a small line chart (two series, a filled area, axes with automatic tick marks,
// axis labels and a legend) drawn through its graph picture in a display-only picture control.

#include "GalleryApplication.h"

#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVGRAPH_Axis.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_GraphPicture.h"
#include "KVGRAPH_Label.h"
#include "KVGRAPH_Legend.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KVGRAPH_Space.h"
#include "KVPICxKVF_PictureGlyph.h"

#include <vector>

namespace {

// Fixed sample data becomes a graph here, and the graph is then shown on a gallery page.
// SoundLevelChart sets up the scales and hangs the axes, labels and legend around the graph's
// default body, then adds one line element per series, with its values coming from Series in list
// order. GalleryChartPage keeps the result in a picture and puts a new glyph around it for each
// page build.
KVGRAPH_Variable Series(const char *category, const char *name, const std::vector<double> &values) {
    KVGRAPH_Variable v(category, name);
    for (double value : values)
        v.AddPoint(value);
    return v;
}

KVGRAPH_Graph *SoundLevelChart() {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->SetShowBorders();
    body->SetBorderThickness(0.3);
    body->GetPrimaryXScale().SetData1(0);
    body->GetPrimaryXScale().SetData2(10);
    // The vertical limits are fixed, not taken from the data: the values below run from 55 to 96,
    // inside 40 to 100. A new series beyond that range needs other limits here.
    body->GetPrimaryYScale().SetData1(40);
    body->GetPrimaryYScale().SetData2(100);
    auto *levels = new KVGRAPH_Axis(0);
    body->AddToLeft(levels);
    levels->AddToLeft(new KVGRAPH_Label("Sound level (dB)"));
    auto *distance = new KVGRAPH_Axis(0);
    distance->AddTickMarks(0, 10, 2, 4, "");
    body->AddBelow(distance);
    distance->AddBelow(new KVGRAPH_Label("Distance (nmi)"));
    auto *gap = new KVGRAPH_Space(4);
    body->AddToRight(gap);
    gap->AddToRight(new KVGRAPH_Legend);

    // Both series share these eleven distances and must keep eleven values each, as the position
    // in the list ties them together: Takeoff at distance 3 is the fourth value, 86.
    const KVGRAPH_Variable x = Series("", "Distance", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto *takeoff = new KVGRAPH_LineBodyElement(
        x, Series("Events", "Takeoff", {96, 94, 90, 86, 82, 78, 75, 72, 69, 67, 65}));
    takeoff->SetLine_Color(KVR_Color(0, 0, 200));
    takeoff->SetLine_Thickness(0.5);
    takeoff->SetArea_Fill(true);
    takeoff->SetArea_Color(KVR_Color(170, 200, 255));
    body->AddElement(takeoff);
    auto *approach = new KVGRAPH_LineBodyElement(
        x, Series("Events", "Approach", {88, 86, 83, 80, 76, 72, 68, 64, 60, 57, 55}));
    approach->SetLine_Color(KVR_Color(0, 140, 0));
    approach->SetLine_Thickness(0.6);
    approach->SetLine_Smooth(true);
    body->AddElement(approach);
    return graph;
}

} // namespace

KVF_Glyph *GalleryChartPage() {
    // Built on the first call and kept until the program exits, so the address handed to the glyph
    // outlives any single page.
    static KVGRAPH_GraphPicture picture(SoundLevelChart());
    return new KVF_MarginGlyph(
        new KVPICxKVF_PictureGlyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly),
        KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
}
