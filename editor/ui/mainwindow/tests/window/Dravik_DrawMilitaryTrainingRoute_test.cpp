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

// Checks route drawing in two ways. The fixture tests build a three-point route in a fresh case,
// render it onto an image and then read pixels or count the handles the render left in the
// selection manager. The drag test runs the main window through a list of steps that imitate mouse
// and keyboard, copies the segments and the undo count between them, and compares the copies once
// the window has finished. A segment holds one route point together with its label, so the handle
// counts are sums of the two.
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
    // Renders before it counts, since the handles come from the render; every change to the route
    // or the plot options needs another call.
    int32_t HandlesWhenEdited() {
        map.Render(route->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
        return Dravik_GetSelectionManager().GetNumObjects();
    }
    // Edits a local array and hands it back through SetSegments. The manual text is replaced as
    // well, by an empty one if none is given. The index counts from 0 and must stay below 3 for
    // the fixture's route.
    void SetSegment(int32_t index, Dravik_MilitaryTrainingRouteSegment::LabelTextMethodType method,
                    const char *text = "") {
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetSegments();
        segments[index].SetLabelTextMethod(method);
        segments[index].SetManualLabelText(text);
        route->SetSegments(segments);
    }

    PassColors Centerline;
    // The edges get colours of their own, so that a pixel tells which of the two lines was drawn
    // there.
    PassColors Edges{{200, 120, 0}, {120, 0, 160}, {0, 130, 130}};
    PixelMap map;
    Dravik_Chunk_MilitaryTrainingRoute *route = nullptr;
};

TEST_F(RouteMap, EachPassDrawsTheCenterlineAndTheEdgesInTheirColours) {
    for (const Pass &pass : Passes) {
        map.Render(route->GetInstanceId(), pass.Priority, pass.Interactive);
        const bool edited = pass.Interactive && pass.Priority == Dravik_PlotPriority_SingleInstance;
        // Annotation is tested first, so that pass expects the background colour whether or not it
        // is interactive. A single-instance pass that is not interactive falls through to the
        // normal colour.
        const auto pick = [&](const PassColors &c) {
            return pass.Priority == Dravik_PlotPriority_Annotation ? c.Background
                   : edited                                        ? c.Editing
                                                                   : c.Normal;
        };
        // Probed halfway along the first leg, 3,000 m from either point, so that a marker cannot
        // be taken for the line.
        EXPECT_TRUE(map.ColorNearPlane(P(-3000, 0), pick(Centerline))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(-3000, 1000), pick(Edges))) << pass.Name;
        EXPECT_TRUE(map.ColorNearPlane(P(3000, -1000), pick(Edges))) << pass.Name;
        // Halfway between the centerline and the edge the map shows through: the corridor is not
        // filled.
        EXPECT_EQ(map.PixelAtCanvas(map.CanvasOfPlane(P(-3000, 500))), MapBackground) << pass.Name;
        // The marker of the last point, 1 mm beyond its end.
        const P end = map.CanvasOfPlane(P(6000, 0));
        // Compared with edited, so a marker in a pass that should have none fails too.
        EXPECT_EQ(map.ColorNearCanvas(P(end.x + 1, end.y + 0.7), Centerline.Editing), edited) << pass.Name;
    }
}

TEST_F(RouteMap, EveryPointHasAHandleAndEveryDrawnLabelAnother) {
    // Three points and three labels: the first segment has a label by default as well.
    EXPECT_EQ(HandlesWhenEdited(), 6);
    SetSegment(1, Dravik_MilitaryTrainingRouteSegment::LabelText_None);
    EXPECT_EQ(HandlesWhenEdited(), 5);
    // A text of blanks is no label.
    SetSegment(2, Dravik_MilitaryTrainingRouteSegment::LabelText_Manual, "   ");
    EXPECT_EQ(HandlesWhenEdited(), 4);
    SetSegment(2, Dravik_MilitaryTrainingRouteSegment::LabelText_Manual, "Entry");
    EXPECT_EQ(HandlesWhenEdited(), 5);
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetMilitaryTrainingRoutes_ShowLabels(false);
    // The plot option overrides the segments' own settings: both remaining labels go and the three
    // points keep their handles.
    EXPECT_EQ(HandlesWhenEdited(), 3);
    // Labels are drawn only in the single-instance pass, and handles only on the live map.
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetMilitaryTrainingRoutes_ShowLabels(true);
    map.Render(route->GetInstanceId(), Dravik_PlotPriority_MultipleInstance, true);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0);
}

TEST_F(RouteMap, ADamagedLabelMethodOrPlacementDrawsNoLabelAndKeepsThePointHandle) {
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetSegments();
    // Segment 0 gets a bad text method and segment 1 a bad placement; segment 2 stays intact for
    // comparison.
    segments[0].SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelTextMethodType(7));
    segments[1].SetLabelLocation(Dravik_MilitaryTrainingRouteSegment::LabelLocationType(5));
    route->SetSegments(segments);
    // Whatever the assertion action, as long as it lets the program go on.
    const KV_BadAssertActionType action = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    // Three points and the label of segment 2. EXPECT lets a failure go on to the next line, which
    // restores the assertion action for later tests.
    EXPECT_EQ(HandlesWhenEdited(), 4);
    KV_SetBadAssertAction(action);
}

} // namespace

#include "MapDragTestSupport.h"

#include "Dravik_SelectionManager.h"

namespace {

using namespace map_drag_test;
using Segment = Dravik_MilitaryTrainingRouteSegment;

// Looks the route up by id on each call, so no step holds a pointer across drags, undo and delete.
// The callers use the result unchecked, so the route must exist.
const Dravik_Chunk_MilitaryTrainingRoute *Route(const KV_UID &id) {
    return Dravik_GetMilitaryTrainingRoute(id, *Dravik_GetCurrentCase());
}

// The screen pixel at the middle of the handle's pick area under the key.
POINT HandleCentre(const KV_String &key) {
    // The handle is reached by selecting it, so this helper also changes the selection.
    Dravik_GetSelectionManager().UpdateSelectedObject(key);
    const Dravik_SelectableObject *handle = Dravik_GetSelectionManager().GetSelectedObject();
    if (!handle)
        return POINT{0, 0};
    // The box is in canvas units; its middle goes through client to screen coordinates, which the
    // mouse steps need.
    const KVCG_BBox box = handle->GetArea().GetBoundingBox();
    const KVF_Point client = Dravik_GetGISPictureGlyph()->CanvasToClient(
        KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2));
    return ClientToScreenPoint(client.x, client.y);
}

// A route point dragged by the select tool moves by the mouse's displacement in one undo step and
// leaves the others; Escape during a second drag puts it back exactly. Its label dragged becomes a
// manual label at the dropped place, again in one undo step; Ctrl+Delete on the label turns the
// label off and keeps the point and its handle.
TEST(MilitaryTrainingRouteHandles, PointAndLabelDragsEachMakeOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCaseOfAllModels();
    const KV_UID id =
        AddRoute("IR-101", {KV_Point<double>(-4000, 0), KV_Point<double>(0, 2000), KV_Point<double>(4000, 0)})
            ->GetInstanceId();
    const KV_Array<Segment> before = Route(id)->GetSegments();
    // The index counts from 0: this is the label of the third point, element 2 of the copies
    // below.
    const KV_String labelKey = id.GetTextRepresentation() + "~Segment~2~LabelPosition";
    ActionRecorder recorder;
    POINT down{};
    // Each pair bounds a stretch of the recorded actions. The cancelled drag falls between
    // pointEnd and labelActions, so neither check sees it.
    size_t pointActions = 0, pointEnd = 0, labelActions = 0, labelEnd = 0;
    int32_t undoBefore = 0, undoAfterPoint = 0, undoAfterLabel = 0;
    double pixel = 0;
    KV_Point<double> expected;
    KV_Array<Segment> afterPoint, afterCancel, afterLabel, afterLabelUndo, afterDelete;
    int32_t handlesAfterDelete = 0;
    std::vector<std::function<void()>> steps = {
        Do([&] { GoTo(Dravik_GetMilitaryTrainingRouteChunkTypeId(), id); }), Do([&] {
            Dravik_Subsystem_Undo_SetEnabled(false);
            Dravik_Subsystem_Undo_SetEnabled(true);
            undoBefore = Dravik_Subsystem_Undo_GetNumUndoSteps();
            pointActions = recorder.Actions.size();
        })};
    // A lambda, because the steps are built before the window runs: the screen position has to be
    // worked out after GoTo.
    const auto middlePoint = [] { return mainwindow_test::ScreenOfPlane(KV_Point<double>(0, 2000)); };
    // The offsets count from the pressed pixel and do not add up: the last pair, 25 right and 30
    // down, is the whole displacement.
    Append(steps, SelectToolDrag(middlePoint, &down, {{0, 6}, {10, 20}, {25, 30}}));
    steps.push_back(Do([&] {
        afterPoint = Route(id)->GetSegments();
        pointEnd = recorder.Actions.size();
        undoAfterPoint = Dravik_Subsystem_Undo_GetNumUndoSteps();
        pixel = MetersPerPixel();
        // Only the difference of the two converted pixels is added to the stored start, so a press
        // slightly off the point does not spoil the expected place.
        const KV_Point<double> a = PlaneOfScreen(down), b = PlaneOfScreen(POINT{down.x + 25, down.y + 30});
        const KV_Point<double> start = PlaneOfStorage(before[1].GetLocation());
        expected = KV_Point<double>(start.x + b.x - a.x, start.y + b.y - a.y);
    }));
    steps.push_back([] { mainwindow_test::Screenshot("dravik-training-route-dragged.png"); });
    // afterPoint is still empty while the steps are built; its element 1 can be read only after
    // the first drag.
    const auto movedPoint = [&] {
        return mainwindow_test::ScreenOfPlane(PlaneOfStorage(afterPoint[1].GetLocation()));
    };
    Append(steps, SelectToolDrag(movedPoint, &down, {{-20, 0}, {-40, -10}}, true));
    steps.push_back(Do([&] {
        afterCancel = Route(id)->GetSegments();
        labelActions = recorder.Actions.size();
    }));
    Append(steps, SelectToolDrag([&] { return HandleCentre(labelKey); }, &down, {{8, 0}, {20, -15}}));
    steps.push_back(Do([&] {
        afterLabel = Route(id)->GetSegments();
        labelEnd = recorder.Actions.size();
        // Read before the undo below, so that the count still includes the label drag.
        undoAfterLabel = Dravik_Subsystem_Undo_GetNumUndoSteps();
        Dravik_Subsystem_Undo_Undo();
        afterLabelUndo = Route(id)->GetSegments();
        // Selects the label again for the Ctrl+Delete of the next step.
        Dravik_GetSelectionManager().UpdateSelectedObject(labelKey);
    }));
    steps.push_back(Do([] {
        W32SI_SetKeyDown(VK_CONTROL, TRUE);
        W32SI_TypeKey(VK_DELETE);
        W32SI_SetKeyDown(VK_CONTROL, FALSE);
    }));
    steps.push_back(Do([&] {
        afterDelete = Route(id)->GetSegments();
        handlesAfterDelete = Dravik_GetSelectionManager().GetNumObjects();
    }));
    mainwindow_test::RunMainWindow(steps);

    ASSERT_EQ(afterPoint.GetLength(), 3);
    const KV_Point<double> moved = PlaneOfStorage(afterPoint[1].GetLocation());
    // pixel is metres per screen pixel, so the tolerance is a hundredth of a pixel at the current
    // zoom.
    EXPECT_NEAR(moved.x, expected.x, 0.01 * pixel);
    EXPECT_NEAR(moved.y, expected.y, 0.01 * pixel);
    EXPECT_TRUE(afterPoint[0].GetLocation() == before[0].GetLocation());
    EXPECT_TRUE(afterPoint[2].GetLocation() == before[2].GetLocation());
    EXPECT_EQ(undoAfterPoint, undoBefore + 1);
    EXPECT_TRUE(IsOneDrag(recorder.Actions, pointActions, pointEnd));
    ASSERT_EQ(afterCancel.GetLength(), 3);
    EXPECT_TRUE(afterCancel[1].GetLocation() == afterPoint[1].GetLocation()) << "Escape puts it back exactly";

    ASSERT_EQ(afterLabel.GetLength(), 3);
    EXPECT_EQ(before[2].GetLabelLocation(), Segment::LabelLocation_Default);
    EXPECT_EQ(afterLabel[2].GetLabelLocation(), Segment::LabelLocation_Manual);
    EXPECT_GT(afterLabel[2].GetManualLabelLocation_Distance(), 0);
    EXPECT_TRUE(afterLabel[1].GetLocation() == afterPoint[1].GetLocation())
        << "the label drag moves no point";
    EXPECT_TRUE(IsOneDrag(recorder.Actions, labelActions, labelEnd));
    // Counted from the point drag, so this also shows that the cancelled drag in between added no
    // undo step.
    EXPECT_EQ(undoAfterLabel, undoAfterPoint + 1);
    EXPECT_EQ(afterLabelUndo[2].GetLabelLocation(), Segment::LabelLocation_Default);
    ASSERT_EQ(afterDelete.GetLength(), 3);
    EXPECT_EQ(afterDelete[2].GetLabelTextMethod(), Segment::LabelText_None);
    // Compared with the copy made after the undo, the state the delete started from.
    EXPECT_TRUE(afterDelete[2].GetLocation() == afterLabelUndo[2].GetLocation());
    // Three point handles and the two labels left.
    EXPECT_EQ(handlesAfterDelete, 5);
}

} // namespace
