/*
 * Plays mouse and keyboard input into a running map program and checks what the select and add
 * tools do to markers, points, the selection and the undo history. A test builds its case first,
 * then hands RunProgramHere a list of steps. The steps share state through locals captured by
 * reference: an early step works out a screen position, later ones move from it, and others store
 * what they see. The expectations come after RunProgramHere has returned and compare those stored
 * values, the event log and the case with what the input should have caused.
 */
#include "../../../../tests/DravikDialogTestSupport.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_Undo.h"
#include "MapProgramSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps log entries such as "M1:begin" and drops those without a colon, such as the drawing
// passes' "2/0ed". How often the map is repainted during a drag therefore does not change the
// result.
std::vector<std::string> HandleEvents() {
    std::vector<std::string> events;
    for (const std::string &e : MapTestLog())
        if (e.find(':') != std::string::npos)
            events.push_back(e);
    return events;
}

// The user actions raised, After notifications only.
std::vector<int> Actions;
// Actions grows from here on and is nowhere cleared. To look at one stretch, note its size before
// and after and compare that slice.
void RecordActions() {
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (!before)
            Actions.push_back(action);
    });
}

// The position is asked for when the step runs, not when the list is built, because the press
// point is still zero at that time. Since the function runs before the pointer moves, it can also
// record what the previous move led to.
std::function<void()> MovePointer(std::function<POINT()> where) {
    return [where] {
        const POINT p = where();
        W32SI_MovePointer(p.x, p.y);
    };
}

// The tolerance applies to x and y separately, not to the distance between the points.
void ExpectNear(const KV_Point<double> &a, const KV_Point<double> &b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// The first move is 4 pixels along x and must not start a drag. The second is at (3, 4) from the
// press, a distance of exactly 5, and must start it although neither axis reaches five by itself.
TEST(SelectTool, AClickSelectsAndOnlyAMoveOfFivePixelsStartsTheDrag) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *m1 = AddMarker("M1", KV_Point<double>(0, 0));
    AddMarker("M2", KV_Point<double>(250, 120));
    AddMarker("M3", KV_Point<double>(-300, -150));
    // The other markers annotate the map, drawn under the edited one without handles.
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())
        ->SetMapAnnotationsFilterOptions(
            MapTest_GetMarkerChunkTypeId(),
            Dravik_FilteringOptions(MapTest_GetMarkerChunkTypeId(),
                                    Dravik_FilteringOptions::FilterMethod_PassAll));
    // Kept so that the marker can be looked up again in the current case after the drag and after
    // the undo, rather than reached through the earlier pointer.
    const KV_UID id = m1->GetInstanceId();
    RecordActions();
    MapPaneProgram program;
    POINT down{};
    std::vector<std::string> afterFour, afterFive;
    size_t actionsBeforeDrag = 0, actionsAfterDrag = 0;
    KV_Point<double> expectedEnd, endPlane, undonePlane, downCanvas;
    int32_t undoSteps = 0;
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), Do([&] {
             // Worked out only now, because enlarging the window and going to the marker come
             // first and decide where it lies on the screen.
             down = ScreenOfPlane(PlaneOf(m1));
             // The slice opens before the press, so a data change raised by merely selecting the
             // marker would show up in it.
             actionsBeforeDrag = Actions.size();
             // Switched on afresh: the history starts from the case as it is.
             Dravik_Subsystem_Undo_SetEnabled(false);
             Dravik_Subsystem_Undo_SetEnabled(true);
             W32SI_MovePointer(down.x, down.y);
             W32SI_PressButton(VK_LBUTTON, TRUE);
         }),
         MovePointer([&] {
             return POINT{down.x + 4, down.y};
         }),
         MovePointer([&] {
             // Read before this step moves the pointer, so it holds the events up to the 4 pixel
             // move. The next step reads the outcome of the (3, 4) move in the same way.
             afterFour = HandleEvents();
             return POINT{down.x + 3, down.y + 4};
         }),
         MovePointer([&] {
             afterFive = HandleEvents();
             return POINT{down.x + 30, down.y + 10};
         }),
         MovePointer([&] {
             return POINT{down.x + 40, down.y + 20};
         }),
         [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] {
             // Taken before the undo step, whose own actions must not count as part of the drag.
             actionsAfterDrag = Actions.size();
             downCanvas = program.Map->ClientToCanvas(program.Map->ScreenToClient(KVF_Point(down.x, down.y)));
             // The button went down on the marker's own point, so the marker should end exactly
             // under the release position, with no grab offset to add.
             expectedEnd = PlaneOfScreen(POINT{down.x + 40, down.y + 20});
             endPlane =
                 PlaneOf(static_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id)));
         }),
         [] { dravik_dialog_test::Screenshot("dravik-map-selected-marker.png"); }, Do([&] {
             // Read ahead of the undo, so that it counts what the drag alone put into the history.
             undoSteps = Dravik_Subsystem_Undo_GetNumUndoSteps();
             Dravik_Subsystem_Undo_Undo();
             undonePlane =
                 PlaneOf(static_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id)));
         })});
    EXPECT_EQ(afterFour, (std::vector<std::string>{"M1:selected"}));
    EXPECT_EQ(afterFive, (std::vector<std::string>{"M1:selected", "M1:begin"}));
    EXPECT_EQ(HandleEvents(), (std::vector<std::string>{"M1:selected", "M1:begin", "M1:end"}));
    // The drag starts where the button went down, not where it crossed the threshold.
    ExpectNear(MapTest_MarkerHandle::LastDragStart, downCanvas, 1e-9);
    // Every move is a dragging change, the release one change of data.
    const std::vector<int> drag(Actions.begin() + actionsBeforeDrag, Actions.begin() + actionsAfterDrag);
    // Stops the test on a short list, since the lines below use end() - 1 and back(), which need
    // at least one entry. Three also means that two or more dragging changes came before the
    // release.
    ASSERT_GE(drag.size(), 3u);
    EXPECT_TRUE(std::all_of(drag.begin(), drag.end() - 1,
                            [](int a) { return a == Dravik_UserAction_ChangeDataWhileDragging; }));
    EXPECT_EQ(drag.back(), Dravik_UserAction_ChangeData);
    ExpectNear(endPlane, expectedEnd, 1e-6);
    // The whole drag is one undo step, which puts the marker back where it was.
    EXPECT_EQ(undoSteps, 1);
    ExpectNear(undonePlane, KV_Point<double>(0, 0), 1e-6);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 1) << "only the edited marker has a handle";
}

// A single move of (25, 25), about 35 pixels, both starts the drag and shifts the marker. Escape
// is pressed while the button is still down, and the release comes afterwards.
TEST(SelectTool, EscapeEndsTheDragCancelledAndTheMarkerGoesBack) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *m1 = AddMarker("M1", KV_Point<double>(100, -50));
    const KV_UID id = m1->GetInstanceId();
    const KV_Point<double> start = m1->GetLocation();
    MapPaneProgram program;
    POINT down{};
    KV_Point<double> during, after;
    RunProgramHere([&] { return program.Make(); },
                   {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), Do([&] {
                        down = ScreenOfPlane(PlaneOf(m1));
                        W32SI_MovePointer(down.x, down.y);
                        W32SI_PressButton(VK_LBUTTON, TRUE);
                    }),
                    MovePointer([&] {
                        return POINT{down.x + 25, down.y + 25};
                    }),
                    Do([&] {
                        // Must be read before the key is typed, as Escape puts the marker back.
                        during =
                            static_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id))
                                ->GetLocation();
                        W32SI_TypeKey(VK_ESCAPE);
                    }),
                    [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] {
                        after =
                            static_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id))
                                ->GetLocation();
                    })});
    // The later release adds no "M1:end": a cancelled drag is over and ends once.
    EXPECT_EQ(HandleEvents(), (std::vector<std::string>{"M1:selected", "M1:begin", "M1:cancelled"}));
    EXPECT_GT(std::abs(during.x - start.x), 1e-6) << "the marker followed the mouse";
    // Compared without a tolerance: the old location has to be restored exactly, not reached by
    // moving back.
    EXPECT_EQ(after, start);
}

// The marker's name changes during the drag, so the start is logged under "renames" and the end
// under "renamed". The handle being dragged has to stay alive until the release, although its
// chunk no longer goes by the name it was made for.
TEST(SelectTool, ADragThatRenamesItsChunkAwayStillEndsOnItsHandle) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *marker = AddMarker("renames", KV_Point<double>(0, 0));
    const KV_UID id = marker->GetInstanceId();
    MapPaneProgram program;
    POINT down{};
    int objectsDuring = 0, objectsAfter = 0;
    // Starts as true, the opposite of what is expected, so the check fails if the last step never
    // runs.
    bool selectedAfter = true;
    RunProgramHere([&] { return program.Make(); },
                   {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), Do([&] {
                        down = ScreenOfPlane(PlaneOf(marker));
                        W32SI_MovePointer(down.x, down.y);
                        W32SI_PressButton(VK_LBUTTON, TRUE);
                    }),
                    MovePointer([&] {
                        return POINT{down.x + 10, down.y};
                    }),
                    MovePointer([&] {
                        return POINT{down.x + 20, down.y};
                    }),
                    Do([&] { objectsDuring = Dravik_GetSelectionManager().GetNumObjects(); }),
                    [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] {
                        objectsAfter = Dravik_GetSelectionManager().GetNumObjects();
                        selectedAfter = Dravik_GetSelectionManager().GetSelectedObject() != nullptr;
                    })});
    EXPECT_EQ(HandleEvents(), (std::vector<std::string>{"renames:selected", "renames:begin", "renamed:end"}));
    // The dragged handle and the one under the new name.
    EXPECT_EQ(objectsDuring, 2);
    // Once the drag is over the old handle goes, and the selection with it. The one left, under
    // the new name, was never clicked.
    EXPECT_EQ(objectsAfter, 1);
    EXPECT_FALSE(selectedAfter);
}

// Both clicks sit in one step at the same point, so they follow each other directly. The first
// selects and the second edits, and with no movement between them no drag begins.
TEST(SelectTool, ADoubleClickEditsTheHandleUnderTheMouse) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *m1 = AddMarker("M1", KV_Point<double>(0, 0));
    const KV_UID id = m1->GetInstanceId();
    MapPaneProgram program;
    RunProgramHere([&] { return program.Make(); },
                   {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), [&] {
                        const POINT p = ScreenOfPlane(PlaneOf(m1));
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                    }});
    EXPECT_EQ(HandleEvents(), (std::vector<std::string>{"M1:selected", "M1:edit"}));
}

// Names come in the order in which the case iterates. The expectations below rely on that being
// name order: P2 is added after P3 but listed before it.
std::vector<std::string> PointNames() {
    std::vector<std::string> names;
    for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(Dravik_GetPointOfInterestChunkTypeId());
         it.IsValid(); it.Increment()) {
        const KV_String &n = it.Value().Chunk->GetInstanceName();
        names.emplace_back(n.GetCharPtr(), n.GetLength());
    }
    return names;
}

// P1 and P3 exist at the start, so the first click fills the gap with P2 and the next one takes
// P4.
TEST(AddTool, NewPointsTakeTheFirstFreeNumberOtherViewsHearOfThePoint) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_AddPointOfInterest(aCase)->SetInstanceName("P1");
    Dravik_AddPointOfInterest(aCase)->SetInstanceName("P3");
    Dravik_AddRunway(aCase)->SetInstanceName("R1");
    MapPaneProgram program;
    // Builds a step that clicks at a plane point, holding the modifier key down around the click;
    // 0 means no key. The arguments are captured by value because the step runs after this call
    // has returned.
    const auto click = [](const KV_Point<double> &plane, UINT modifier) {
        return [plane, modifier] {
            const POINT p = ScreenOfPlane(plane);
            if (modifier)
                W32SI_PressKey(modifier, TRUE);
            W32SI_Click(p.x, p.y, VK_LBUTTON);
            if (modifier)
                W32SI_PressKey(modifier, FALSE);
        };
    };
    const KV_Point<double> at(600, -400), other(-900, 300);
    // A click lands on a whole pixel, so the point is taken to the screen and back, and the new
    // point is compared with this rather than with the unrounded position.
    KV_Point<double> clickedP2;
    std::vector<std::vector<std::string>> names;
    std::vector<size_t> heard;
    std::vector<KV_Point<double>> heardPoints;
    // Each call makes a step that appends the names and the count of points heard so far. The
    // points themselves are overwritten, so the last snapshot leaves the full list.
    const auto snapshot = [&] {
        return Do([&] {
            names.push_back(PointNames());
            heard.push_back(program.Listener->Points.size());
            heardPoints = program.Listener->Points;
        });
    };
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(), Do([] {
             KVPICxKVF_PictureGlyph::SetMouseTool(Dravik_SelectAndAddMouseTools_GetTheAddTool());
             GoTo(Dravik_GetPointOfInterestChunkTypeId(), KV_UID());
         }),
         Do([&] { clickedP2 = PlaneOfScreen(ScreenOfPlane(at)); }), click(at, 0), snapshot(), click(other, 0),
         snapshot(),
         // On a view of runways the click is only told to the views.
         Do([] { GoTo(Dravik_GetRunwayChunkTypeId(), KV_UID()); }), click(at, 0), snapshot(),
         // The grid view without the next-generation model: told as well.
         Do([] { GoTo(Dravik_GetGridChunkTypeId(), KV_UID()); }), click(at, 0), snapshot(),
         // Ctrl swaps the select tool into the add tool, except on the flight-track view.
         Do([] {
             KVPICxKVF_PictureGlyph::SetMouseTool(Dravik_SelectAndAddMouseTools_GetTheSelectTool());
             GoTo(Dravik_GetPointOfInterestChunkTypeId(), KV_UID());
         }),
         click(other, VK_CONTROL), snapshot(), click(at, 0), snapshot(),
         Do([] { GoTo(Dravik_GetFlightTrackChunkTypeId(), KV_UID()); }), click(at, VK_CONTROL), snapshot()});
    using V = std::vector<std::string>;
    // One snapshot for each of the seven clicks; the indexes below depend on it.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], (V{"P1", "P2", "P3"}));
    EXPECT_EQ(names[1], (V{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(names[2], names[1]);
    EXPECT_EQ(names[3], names[1]);
    // The control click with the select tool adds P5, just as the add tool would.
    EXPECT_EQ(names[4], (V{"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(names[5], names[4]) << "a plain click of the select tool adds nothing";
    EXPECT_EQ(names[6], names[4]);
    // The two clicks on the view of points add P2 and P4 and tell the listener nothing. The runway
    // and grid views raise the count to 1 and then 2. The last three clicks leave it there,
    // including the control click on the flight-track view, which adds no point either.
    EXPECT_EQ(heard, (std::vector<size_t>{0, 0, 1, 2, 2, 2, 2}));
    const auto *p2 = dynamic_cast<const Dravik_Chunk_PointOfInterest *>(
        aCase.GetChunkByInstanceName(Dravik_GetPointOfInterestChunkTypeId(), "P2"));
    ASSERT_NE(p2, nullptr);
    ExpectNear(Dravik_GetStoreageToPlaneTransformation(aCase).Transform(p2->GetLocation()), clickedP2, 1e-6);
    ASSERT_EQ(heardPoints.size(), 2u);
    // The listener receives storage coordinates, hence the same transformation as for the location
    // of P2. This click was made at the same plane point, so the same expected position serves.
    ExpectNear(Dravik_GetStoreageToPlaneTransformation(aCase).Transform(heardPoints[0]), clickedP2, 1e-6);
}

} // namespace
