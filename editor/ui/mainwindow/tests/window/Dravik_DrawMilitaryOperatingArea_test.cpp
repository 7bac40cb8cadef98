// Operating areas and the training profiles that fly in them, rendered onto an image: the outline in
// its pass's colour and never filled, corner markers and handles only while edited (none for the
// closing repeat of the first point), the name at the middle, a profile's area always in the normal
// colours and without handles; and the home views of areas, routes, profiles and attack runs.
#include "AirspaceTestCases.h"

#include "Dravik_DrawAttackRun.h"
#include "Dravik_DrawMilitaryOperatingArea.h"
#include "Dravik_DrawMilitaryTrainingRoute.h"
#include "Dravik_DrawTrainingProfile.h"

#include <gtest/gtest.h>

namespace {

using namespace map_pixels;
using namespace airspace_test;
using P = KV_Point<double>;

struct AreaMap : ::testing::Test {
    void SetUp() override {
        FreshCase();
        Dravik_Chunk_PlotOptions *o = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        o->SetMilitaryOperatingAreas_Color_Editing(Colors.Editing);
        o->SetMilitaryOperatingAreas_Color_Normal(Colors.Normal);
        o->SetMilitaryOperatingAreas_Color_Background(Colors.Background);
        o->SetMilitaryOperatingAreas_LineWidth(1.0);
        area = AddSquareArea();
    }
    KVR_Color Expected(const Pass &pass) const {
        if (pass.Priority == Dravik_PlotPriority_Annotation)
            return Colors.Background;
        return pass.Interactive && pass.Priority == Dravik_PlotPriority_SingleInstance ? Colors.Editing
                                                                                       : Colors.Normal;
    }
    // Just outside the upper right corner, on the right side of its marker.
    bool MarkerAtUpperRight(KVR_Color color) const {
        const P corner = map.CanvasOfPlane(P(3000, 3000));
        return map.ColorNearCanvas(P(corner.x + 1, corner.y + 0.7), color);
    }

    PassColors Colors;
    PixelMap map;
    Dravik_Chunk_MilitaryOperatingArea *area = nullptr;
};

TEST_F(AreaMap, EachPassDrawsTheOutlineInItsColourWithMarkersAndHandlesOnlyWhileEdited) {
    for (const Pass &pass : Passes) {
        map.Render(area->GetInstanceId(), pass.Priority, pass.Interactive);
        const bool edited = pass.Interactive && pass.Priority == Dravik_PlotPriority_SingleInstance;
        EXPECT_TRUE(map.ColorNearPlane(P(0, -3000), Expected(pass))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(-3000, 1000), Expected(pass))) << pass.Name;
        // The outline only: inside and outside the area the map shows through.
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(P(1500, 1500))), MapBackground) << pass.Name;
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(P(4500, 0))), MapBackground) << pass.Name;
        EXPECT_EQ(MarkerAtUpperRight(Colors.Editing), edited) << pass.Name;
        // Five stored points, the last repeating the first: four handles.
        if (pass.Interactive) {
            EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), edited ? 4 : 0) << pass.Name;
        }
    }
}

TEST_F(AreaMap, TheNameIsDrawnAtTheMiddleOnlyWhenAskedFor) {
    const auto inkAtCentre = [this] {
        const P centre = map.CanvasOfPlane(P(0, 0));
        for (double dx = -4; dx <= 4; dx += 0.5)
            for (double dy = -1.5; dy <= 1.5; dy += 0.5)
                if (!(map.PixelAtCanvas(P(centre.x + dx, centre.y + dy)) == MapBackground))
                    return true;
        return false;
    };
    map.Render(area->GetInstanceId(), Dravik_PlotPriority_MultipleInstance, false);
    EXPECT_FALSE(inkAtCentre());
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetMilitaryOperatingAreas_Label(true);
    map.Render(area->GetInstanceId(), Dravik_PlotPriority_Annotation, true);
    EXPECT_TRUE(inkAtCentre());
}

TEST_F(AreaMap, AnAreaOfOnePointStillGetsItsMarkerAndHandle) {
    Dravik_Chunk_MilitaryOperatingArea *single = AddArea("Point", {P(2000, 1000)});
    map.Render(single->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 1);
    struct Case {
        std::initializer_list<P> Points;
        int32_t Handled;
    };
    const Case cases[] = {{{}, 0},
                          {{P(1, 1)}, 1},
                          {{P(1, 1), P(1, 1)}, 1},
                          {{P(1, 1), P(2, 1), P(1, 1.000001)}, 3},
                          {{P(1, 1), P(2, 1), P(2, 2), P(1, 1)}, 3}};
    for (const Case &c : cases) {
        KV_Array<KV_Point<double>> points(int32_t(c.Points.size()));
        int32_t i = 0;
        for (const P &p : c.Points)
            points[i++] = p;
        EXPECT_EQ(Dravik_GetMilitaryOperatingAreaNumHandledPoints(points), c.Handled) << c.Points.size();
    }
}

TEST_F(AreaMap, AProfilesAreaIsDrawnInTheNormalColoursWithoutHandlesWhicheverPassDrawsIt) {
    Dravik_Chunk_TrainingProfile *profile = AddTrainingProfile(area->GetInstanceId());
    for (const Pass &pass : Passes) {
        map.Render(profile->GetInstanceId(), pass.Priority, pass.Interactive);
        EXPECT_TRUE(map.ColorNearPlane(P(0, -3000), Colors.Normal)) << pass.Name;
        EXPECT_FALSE(MarkerAtUpperRight(Colors.Editing)) << pass.Name;
        if (pass.Interactive) {
            EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0) << pass.Name;
        }
    }
    // Its area gone, the profile draws nothing.
    Dravik_Chunk_TrainingProfile *orphan = AddTrainingProfile(KV_UID::GenerateUnique());
    map.Render(orphan->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
    EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(P(0, -3000))), MapBackground);
}

void ExpectBox(const Dravik_BBox &box, double x, double y, double width, double height, const char *name) {
    EXPECT_NEAR(box.x, x, 0.01) << name;
    EXPECT_NEAR(box.y, y, 0.01) << name;
    EXPECT_NEAR(box.width, width, 0.01) << name;
    EXPECT_NEAR(box.height, height, 0.01) << name;
}

TEST(AirspaceHomeViews, EachFramesItsObjectWithATenthAroundButAttackRunsAreNotWidened) {
    FreshCase();
    Dravik_Chunk_MilitaryOperatingArea *area = AddSquareArea();
    Dravik_Chunk_MilitaryTrainingRoute *single = AddRoute("One", {P(1000, 2000)});
    Dravik_Chunk_MilitaryTrainingRoute *straight = AddRoute("Straight", {P(-5000, 0), P(5000, 0)}, 500);
    Dravik_Chunk_TrainingProfile *inArea = AddTrainingProfile(area->GetInstanceId());
    Dravik_Chunk_TrainingProfile *onRoute = AddTrainingProfile(single->GetInstanceId());
    Dravik_Chunk_TrainingProfile *orphan = AddTrainingProfile(KV_UID::GenerateUnique());
    const Dravik_BBox defaultView = Dravik_GetDefaultHomeView();

    ExpectBox(area->GetDefaultHomeView(), -3600, -3600, 7200, 7200, "area");
    // One route point: 20,000 m square around it and a tenth on each side.
    ExpectBox(single->GetDefaultHomeView(), 1000 - 12000, 2000 - 12000, 24000, 24000, "single point route");
    const Dravik_BBox routeBox = straight->GetDefaultHomeView();
    EXPECT_NEAR(routeBox.width, 1.2 * 10000, 1) << "the centerline's box with a tenth on each side";
    EXPECT_GE(routeBox.height, 1.2 * 1000 - 1) << "the corridor edges count";
    ExpectBox(inArea->GetDefaultHomeView(), -3600, -3600, 7200, 7200, "profile in the area");
    ExpectBox(onRoute->GetDefaultHomeView(), 1000 - 12000, 2000 - 12000, 24000, 24000,
              "profile on the route");
    ExpectBox(orphan->GetDefaultHomeView(), defaultView.x, defaultView.y, defaultView.width,
              defaultView.height, "profile of nothing");

    // The run's figure spans 3,000 m west of the target and a few hundred metres to each side.
    Dravik_Chunk_AttackRun *run = AddAttackRun(AddTarget(P(0, 0))->GetInstanceId());
    const Dravik_BBox runBox = run->GetDefaultHomeView();
    EXPECT_NEAR(runBox.x, -3000, 5);
    EXPECT_NEAR(runBox.x + runBox.width, 0, 1);
    EXPECT_NEAR(runBox.height, 2 * 3000 * std::sin(10 * M_PI / 180), 5);
}

} // namespace

#include "MapDragTestSupport.h"

#include "KV_Assert.h"

namespace {

using namespace map_drag_test;

// A corner dragged 40 pixels right and 20 down with the select tool: only that stored point moves,
// by the mouse's displacement and not to the mouse, every move is a change while dragging and the
// release one change of data, which one undo takes back. A second drag cancelled by Escape puts the
// corner back exactly.
TEST(MilitaryOperatingAreaHandles, ACornerDraggedMovesOnlyItsPointInOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCaseOfAllModels();
    Dravik_Chunk_MilitaryOperatingArea *area = AddSquareArea();
    const KV_UID id = area->GetInstanceId();
    const KV_Array<KV_Point<double>> before = area->GetPoints();
    ActionRecorder recorder;
    POINT down{};
    size_t firstAction = 0, lastAction = 0;
    int32_t undoStepsBefore = 0, undoStepsAfter = 0;
    double pixel = 0;
    KV_Point<double> expected;
    KV_Array<KV_Point<double>> afterDrag, afterUndo, afterCancel;
    const auto points = [&id] {
        return Dravik_GetMilitaryOperatingArea(id, *Dravik_GetCurrentCase())->GetPoints();
    };
    // Grabbed half a millimetre off the corner: the offset is kept.
    const auto nearCorner = [] {
        const POINT p = mainwindow_test::ScreenOfPlane(KV_Point<double>(3000, -3000));
        return POINT{p.x - 1, p.y + 1};
    };
    std::vector<std::function<void()>> steps = {
        Do([&] { GoTo(Dravik_GetMilitaryOperatingAreaChunkTypeId(), id); }), Do([&] {
            Dravik_Subsystem_Undo_SetEnabled(false);
            Dravik_Subsystem_Undo_SetEnabled(true);
            undoStepsBefore = Dravik_Subsystem_Undo_GetNumUndoSteps();
            firstAction = recorder.Actions.size();
        })};
    Append(steps, SelectToolDrag(nearCorner, &down, {{4, 0}, {3, 4}, {30, 10}, {40, 20}}));
    steps.push_back(Do([&] {
        afterDrag = points();
        lastAction = recorder.Actions.size();
        pixel = MetersPerPixel();
        const KV_Point<double> corner = PlaneOfStorage(before[1]);
        const KV_Point<double> a = PlaneOfScreen(down), b = PlaneOfScreen(POINT{down.x + 40, down.y + 20});
        expected = KV_Point<double>(corner.x + b.x - a.x, corner.y + b.y - a.y);
        undoStepsAfter = Dravik_Subsystem_Undo_GetNumUndoSteps();
    }));
    steps.push_back([] { mainwindow_test::Screenshot("dravik-operating-area-dragged.png"); });
    steps.push_back(Do([&] {
        Dravik_Subsystem_Undo_Undo();
        afterUndo = points();
    }));
    Append(steps, SelectToolDrag(nearCorner, &down, {{10, 0}, {30, -30}}, true));
    steps.push_back(Do([&] { afterCancel = points(); }));
    mainwindow_test::RunMainWindow(steps);

    ASSERT_EQ(afterDrag.GetLength(), 5);
    const KV_Point<double> moved = PlaneOfStorage(afterDrag[1]);
    EXPECT_NEAR(moved.x, expected.x, 0.01 * pixel) << "moved by the mouse's displacement";
    EXPECT_NEAR(moved.y, expected.y, 0.01 * pixel);
    EXPECT_GT(std::hypot(moved.x - 3000, moved.y + 3000), 30 * pixel);
    for (int32_t i : {0, 2, 3, 4})
        EXPECT_TRUE(afterDrag[i] == before[i]) << "point " << i << " stays, the closing repeat included";
    EXPECT_TRUE(IsOneDrag(recorder.Actions, firstAction, lastAction));
    EXPECT_EQ(undoStepsAfter, undoStepsBefore + 1);
    ASSERT_EQ(afterUndo.GetLength(), 5);
    EXPECT_TRUE(afterUndo[1] == before[1]);
    ASSERT_EQ(afterCancel.GetLength(), 5);
    EXPECT_TRUE(afterCancel[1] == before[1]) << "Escape puts the corner back exactly";
}

} // namespace

namespace {

using namespace map_drag_test;

// The area changes under a running corner drag: first it loses the dragged point, then it goes
// altogether. The handle, kept while it is dragged, writes nothing outside the area's points and
// changes nothing of what is left, with the assertions only noted.
TEST(MilitaryOperatingAreaHandles, ACornerWhoseAreaOrPointGoesMidDragChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCaseOfAllModels();
    Dravik_Chunk_MilitaryOperatingArea *area = AddSquareArea();
    const KV_UID id = area->GetInstanceId();
    POINT down{};
    KV_Array<KV_Point<double>> shortened, afterShortenedDrag;
    bool areaAfterDelete = true;
    const auto fourthCorner = [] { return mainwindow_test::ScreenOfPlane(KV_Point<double>(-3000, 3000)); };
    std::vector<std::function<void()>> steps = {Do([&] {
        // Set once the program has started: the assertions are only noted.
        KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
        GoTo(Dravik_GetMilitaryOperatingAreaChunkTypeId(), id);
    })};
    std::vector<std::function<void()>> drag = SelectToolDrag(fourthCorner, &down, {{6, 0}, {12, 4}, {20, 8}});
    // Before the last move: the area keeps only its first two points.
    drag.insert(drag.end() - 2, Do([&] {
                    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                    KV_Array<KV_Point<double>> two(2);
                    two[0] = area->GetPoints()[0];
                    two[1] = area->GetPoints()[1];
                    area->SetPoints(two);
                    shortened = two;
                    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                }));
    Append(steps, drag);
    steps.push_back(Do([&] {
        afterShortenedDrag = Dravik_GetMilitaryOperatingArea(id, *Dravik_GetCurrentCase())->GetPoints();
    }));
    const auto secondCorner = [] { return mainwindow_test::ScreenOfPlane(KV_Point<double>(3000, -3000)); };
    std::vector<std::function<void()>> second =
        SelectToolDrag(secondCorner, &down, {{6, 0}, {12, 4}, {20, 8}});
    second.insert(second.end() - 2, Do([&] {
                      Dravik_NoteUserAction_Before(Dravik_UserAction_DeleteObjects);
                      Dravik_GetCurrentCase()->DeleteChunk(id);
                      Dravik_NoteUserAction_After(Dravik_UserAction_DeleteObjects);
                  }));
    Append(steps, second);
    steps.push_back(Do(
        [&] { areaAfterDelete = Dravik_GetMilitaryOperatingArea(id, *Dravik_GetCurrentCase()) != nullptr; }));
    mainwindow_test::RunMainWindow(steps);

    ASSERT_EQ(afterShortenedDrag.GetLength(), 2);
    EXPECT_TRUE(afterShortenedDrag[0] == shortened[0]);
    EXPECT_TRUE(afterShortenedDrag[1] == shortened[1]);
    EXPECT_FALSE(areaAfterDelete);
}

} // namespace
