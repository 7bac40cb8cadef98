// Training routes rendered onto an image: the centerline and the corridor edges each in their
// pass's colour, point markers while edited, and the handles a render makes: one per route point,
// and one per drawn label, which the plot options, a label's text method or a text of blanks take
// away.
#include "AirspaceTestCases.h"

#include "KV_Assert.h"

#include <gtest/gtest.h>

namespace {

using namespace map_pixels;
using namespace airspace_test;
using P = KV_Point<double>;

struct RouteMap : ::testing::Test {
    void SetUp() override {
        FreshCase();
        Dravik_Chunk_PlotOptions *o = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        o->SetMilitaryTrainingRoutes_CenterlineColor_Editing(Centerline.Editing);
        o->SetMilitaryTrainingRoutes_CenterlineColor_Normal(Centerline.Normal);
        o->SetMilitaryTrainingRoutes_CenterlineColor_Background(Centerline.Background);
        o->SetMilitaryTrainingRoutes_EdgeColor_Editing(Edges.Editing);
        o->SetMilitaryTrainingRoutes_EdgeColor_Normal(Edges.Normal);
        o->SetMilitaryTrainingRoutes_EdgeColor_Background(Edges.Background);
        route = AddRoute("Route", {P(-6000, 0), P(0, 0), P(6000, 0)});
    }
    int32_t HandlesWhenEdited() {
        map.Render(route->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
        return Dravik_GetSelectionManager().GetNumObjects();
    }
    void SetSegment(int32_t index, Dravik_MilitaryTrainingRouteSegment::LabelTextMethodType method,
                    const char *text = "") {
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetSegments();
        segments[index].SetLabelTextMethod(method);
        segments[index].SetManualLabelText(text);
        route->SetSegments(segments);
    }

    PassColors Centerline;
    PassColors Edges{{200, 120, 0}, {120, 0, 160}, {0, 130, 130}};
    PixelMap map;
    Dravik_Chunk_MilitaryTrainingRoute *route = nullptr;
};

TEST_F(RouteMap, EachPassDrawsTheCenterlineAndTheEdgesInTheirColours) {
    for (const Pass &pass : Passes) {
        map.Render(route->GetInstanceId(), pass.Priority, pass.Interactive);
        const bool edited = pass.Interactive && pass.Priority == Dravik_PlotPriority_SingleInstance;
        const auto pick = [&](const PassColors &c) {
            return pass.Priority == Dravik_PlotPriority_Annotation ? c.Background : edited ? c.Editing : c.Normal;
        };
        EXPECT_TRUE(map.ColorNearPlane(P(-3000, 0), pick(Centerline))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(-3000, 1000), pick(Edges))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(3000, -1000), pick(Edges))) << pass.Name;
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(P(-3000, 500))), MapBackground) << pass.Name;
        // The marker of the last point, 1 mm beyond its end.
        const P end = map.CanvasOfPlane(P(6000, 0));
        EXPECT_EQ(map.ColorNearCanvas(P(end.x + 1, end.y + 0.7), Centerline.Editing), edited) << pass.Name;
    }
}

TEST_F(RouteMap, EveryPointHasAHandleAndEveryDrawnLabelAnother) {
    EXPECT_EQ(HandlesWhenEdited(), 6);
    SetSegment(1, Dravik_MilitaryTrainingRouteSegment::LabelText_None);
    EXPECT_EQ(HandlesWhenEdited(), 5);
    // A text of blanks is no label.
    SetSegment(2, Dravik_MilitaryTrainingRouteSegment::LabelText_Manual, "   ");
    EXPECT_EQ(HandlesWhenEdited(), 4);
    SetSegment(2, Dravik_MilitaryTrainingRouteSegment::LabelText_Manual, "Entry");
    EXPECT_EQ(HandlesWhenEdited(), 5);
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetMilitaryTrainingRoutes_ShowLabels(false);
    EXPECT_EQ(HandlesWhenEdited(), 3);
    // Labels are drawn only in the single-instance pass, and handles only on the live map.
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetMilitaryTrainingRoutes_ShowLabels(true);
    map.Render(route->GetInstanceId(), Dravik_PlotPriority_MultipleInstance, true);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0);
}

TEST_F(RouteMap, ADamagedLabelMethodOrPlacementDrawsNoLabelAndKeepsThePointHandle) {
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetSegments();
    segments[0].SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelTextMethodType(7));
    segments[1].SetLabelLocation(Dravik_MilitaryTrainingRouteSegment::LabelLocationType(5));
    route->SetSegments(segments);
    // Whatever the assertion action, as long as it lets the program go on.
    const KV_BadAssertActionType action = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_EQ(HandlesWhenEdited(), 4);
    KV_SetBadAssertAction(action);
}

} // namespace
