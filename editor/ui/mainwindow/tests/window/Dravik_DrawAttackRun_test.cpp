// Attack runs rendered onto an image: the attack vector, the nominal firing range and the firing
// volume's edges each in their pass's colour, the target and the firing volume's centre as symbols,
// no handle in any pass, and nothing at all for a run whose target has gone.
#include "AirspaceTestCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace map_pixels;
using namespace airspace_test;
using P = KV_Point<double>;

// The plane point at a distance on a true heading from the target at the origin.
P OnHeading(double distance, double heading) {
    const double a = (90 - heading) * M_PI / 180;
    return P(distance * std::cos(a), distance * std::sin(a));
}

struct AttackRunMap : ::testing::Test {
    void SetUp() override {
        FreshCase();
        Dravik_Chunk_PlotOptions *o = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        o->SetAttackRuns_NominalAttackVectorColor_Editing(Vector.Editing);
        o->SetAttackRuns_NominalAttackVectorColor_Normal(Vector.Normal);
        o->SetAttackRuns_NominalAttackVectorColor_Background(Vector.Background);
        o->SetAttackRuns_NominalFiringRangeColor_Editing(Range.Editing);
        o->SetAttackRuns_NominalFiringRangeColor_Normal(Range.Normal);
        o->SetAttackRuns_NominalFiringRangeColor_Background(Range.Background);
        o->SetAttackRuns_FiringVolumeEdgesColor_Editing(Edges.Editing);
        o->SetAttackRuns_FiringVolumeEdgesColor_Normal(Edges.Normal);
        o->SetAttackRuns_FiringVolumeEdgesColor_Background(Edges.Background);
        o->SetAttackRuns_FiringVolumeCenterColor_Editing(Centre.Editing);
        o->SetAttackRuns_FiringVolumeCenterColor_Normal(Centre.Normal);
        o->SetAttackRuns_FiringVolumeCenterColor_Background(Centre.Background);
        o->SetTargets_Color_Editing(Target.Editing);
        o->SetTargets_Color_Normal(Target.Normal);
        o->SetTargets_Color_Background(Target.Background);
        target = AddTarget(P(0, 0));
        run = AddAttackRun(target->GetInstanceId());
    }

    PassColors Vector;
    PassColors Range{{200, 120, 0}, {120, 0, 160}, {0, 130, 130}};
    PassColors Edges{{255, 0, 255}, {90, 60, 30}, {60, 90, 30}};
    PassColors Centre{{10, 200, 200}, {200, 200, 10}, {150, 150, 255}};
    PassColors Target{{240, 100, 100}, {100, 240, 100}, {100, 100, 240}};
    PixelMap map;
    Dravik_Chunk_Target *target = nullptr;
    Dravik_Chunk_AttackRun *run = nullptr;
};

TEST_F(AttackRunMap, EachPartOfTheFigureTakesItsPassColourAndNoPassMakesAHandle) {
    for (const Pass &pass : Passes) {
        map.Render(run->GetInstanceId(), pass.Priority, pass.Interactive);
        const bool edited = pass.Interactive && pass.Priority == Dravik_PlotPriority_SingleInstance;
        const auto pick = [&](const PassColors &c) {
            return pass.Priority == Dravik_PlotPriority_Annotation ? c.Background
                   : edited                                        ? c.Editing
                                                                   : c.Normal;
        };
        // Approaching on 90, so the figure lies to the west of the target.
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(2600, 270), pick(Vector))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(2000, 275), pick(Range))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(1500, 280), pick(Edges))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(1500, 260), pick(Edges))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(3000, 265), pick(Edges))) << "start-fire arc, " << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(1000, 275), pick(Edges))) << "cease-fire arc, " << pass.Name;
        // The symbols lie on top of the lines.
        EXPECT_TRUE(map.ColorNearPlane(OnHeading(2000, 270), pick(Centre), 0)) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(0, 0), pick(Target), 4)) << pass.Name;
        // Nothing on the far side of the target.
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(OnHeading(2000, 90))), MapBackground) << pass.Name;
        if (pass.Interactive) {
            EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0) << pass.Name;
        }
    }
}

TEST_F(AttackRunMap, ARunWhoseTargetHasGoneDrawsNothing) {
    Dravik_GetCurrentCase()->DeleteChunk(target->GetInstanceId());
    map.Render(run->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
    for (const P &p : {OnHeading(2600, 270), OnHeading(2000, 270), OnHeading(1500, 280)})
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(p)), MapBackground);
}

} // namespace
