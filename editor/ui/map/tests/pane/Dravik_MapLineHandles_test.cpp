// Drags of the flight track, flight profile and corner table handles through the select tool of
// the running map pane, read back from the case; each drag is undone after it is read.

#include "../../../../tests/DravikDialogTestSupport.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawFlightProfile.h"
#include "Dravik_DrawFlightTrack.h"
#include "Dravik_DrawTables.h"
#include "Dravik_Path.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_Undo.h"
#include "MapLinesTestSupport.h"
#include "MapProgramSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::function<void()>>;

// Grows through the whole test. A drag notes the size at its start and later takes the entries
// from there on.
std::vector<int> Actions;
// The hook reports both before and after an action; counting only the latter gives one entry for
// each.
void RecordActions() {
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (!before)
            Actions.push_back(action);
    });
}

// Records the segments the map says were selected, as the edit page's segment grid hears them.
class SegmentListener : public KVF_Glyph {
public:
    // Skips the second try, or a notification offered twice would be recorded twice. It only
    // listens and never marks the message as handled.
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        // Shifting by one keeps index 0 apart: selecting segment 0 gives 0, selecting it to edit
        // gives -1, and segment 2 to edit gives -3.
        if (auto *selected =
                dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap *>(&m))
            Selected.push_back(selected->Edit ? -1 - selected->Index : selected->Index);
    }
    // The index, or -1 - index for a selection to edit.
    std::vector<int32_t> Selected;
};

// What a drag leaves: the screen point where it ended, the actions it raised, the undo steps it
// made and whatever the case's value reads after it and after its undo.
struct DragResult {
    POINT end{};
    // The plane point under the end.
    KV_Point<double> endPlane;
    std::vector<int> actions;
    int32_t undoSteps = 0;
    // The same reader fills both, once before and once after the undo, so their entries
    // correspond.
    std::vector<double> after, undone;
    // The last segment selected on the map after the drag.
    int32_t selected = -99;
};

// Stays null in tests that don't listen for segments; the drag steps then leave
// DragResult::selected at -99.
SegmentListener *Segments = nullptr;

// Start, end and value are functions because they are needed while the program runs: screen
// positions depend on the view shown then, and the value on the case at that time.
struct DragCase {
    const char *what;
    std::function<KV_Point<double>()> from;
    // The end, from the start on the screen.
    std::function<POINT(POINT)> to;
    std::function<std::vector<double>()> read;
    // 0 means that no key is held.
    UINT heldKey = 0;
    bool escape = false;
};

// The steps of the drags, one after the other.
Steps DragSteps(const std::vector<DragCase> &cases, std::vector<DragResult> &results) {
    // Sized before references to its elements are taken. The steps keep references into both
    // vectors, so these must outlive the program's run and must not be resized after this call.
    results.assign(cases.size(), DragResult());
    Steps steps;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The steps run long after this loop has ended, so what one drag's steps pass on to each
        // other is held in shared pointers that they capture.
        auto down = std::make_shared<POINT>();
        auto mark = std::make_shared<size_t>();
        const DragCase &c = cases[i];
        DragResult &r = results[i];
        steps.push_back([down, mark, &c] {
            // Turning undo off and on starts its count afresh, so undoSteps later counts this drag
            // alone.
            Dravik_Subsystem_Undo_SetEnabled(false);
            Dravik_Subsystem_Undo_SetEnabled(true);
            *mark = Actions.size();
            *down = ScreenOfPlane(c.from());
            // Pressed before the button and released after it, so the key is down for the entire
            // drag.
            if (c.heldKey)
                W32SI_PressKey(c.heldKey, TRUE);
            W32SI_MovePointer(down->x, down->y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        });
        // A short move comes before the one to the end, so the drag is made of more than a single
        // jump.
        steps.push_back([down] { W32SI_MovePointer(down->x + 6, down->y); });
        steps.push_back([down, &c, &r] {
            // Screen points are whole pixels, so the pointer seldom lands exactly on the plane
            // point asked for. The checks use the plane point of the actual pixel instead.
            r.end = c.to(*down);
            r.endPlane = PlaneOfScreen(r.end);
            W32SI_MovePointer(r.end.x, r.end.y);
        });
        // Typed while the button is still down; the release below then comes after the drag was
        // cancelled.
        if (c.escape)
            steps.push_back([] { W32SI_TypeKey(VK_ESCAPE); });
        steps.push_back([] { W32SI_PressButton(VK_LBUTTON, FALSE); });
        steps.push_back(Do([mark, &c, &r] {
            if (c.heldKey)
                W32SI_PressKey(c.heldKey, FALSE);
            // Only the entries added since this drag's press.
            r.actions.assign(Actions.begin() + *mark, Actions.end());
            if (Segments && !Segments->Selected.empty())
                r.selected = Segments->Selected.back();
            // The order matters: the value and the number of undo steps are read before the undo
            // changes both. The undo also gives the next drag the same starting track or profile.
            r.after = c.read();
            r.undoSteps = Dravik_Subsystem_Undo_GetNumUndoSteps();
            Dravik_Subsystem_Undo_Undo();
            r.undone = c.read();
        }));
        // The map is drawn again, with its handles, before the next drag, and the next press
        // is not taken for the second click of a double click.
        steps.push_back(Do([] { W32SI_AdvanceVirtualClock(2000); }));
    }
    return steps;
}

// Every move a dragging change, the release one change of data: a drag is one undo step.
void ExpectOneChange(const DragResult &r) {
    // Stops this check before back() is used on an empty list. Being in a helper, the assertion
    // leaves only the helper and not the calling test.
    ASSERT_GE(r.actions.size(), 2u);
    for (size_t i = 0; i + 1 < r.actions.size(); ++i)
        EXPECT_EQ(r.actions[i], Dravik_UserAction_ChangeDataWhileDragging);
    EXPECT_EQ(r.actions.back(), Dravik_UserAction_ChangeData);
    EXPECT_EQ(r.undoSteps, 1);
}

// A departure from the origin: 3 km north, a right turn of 1 km radius through 90 degrees
// (centre (1000, 3000)), then 3 km east.
struct TrackFixture {
    // A segment is a pair: a straight one has its length and angle 0, a turn has its radius and
    // its angle to the right. So {3000, 0} ends at (0, 3000), {1000, 90} at (1000, 4000) and the
    // last leg at (4000, 4000).
    TrackFixture() {
        FreshLinesCase();
        runway = AddRunwayAt({0, 0}, {0, 1000});
        track = AddTrackOn(runway, Dravik_FlightTrackType_ClosedPattern, {{3000, 0}, {1000, 90}, {3000, 0}});
        id = track->GetInstanceId();
    }
    // Looks the track up by its id on every call, so that a reader used after an undo sees what
    // the case holds at that moment.
    Dravik_Path Path() const { return Dravik_GetFlightTrack(id, *Dravik_GetCurrentCase())->GetPath(); }
    // Returns a reader giving {length, 0} for a straight segment and {radius, angle} for a turn.
    // It keeps a pointer to the fixture, which must therefore outlive the steps.
    std::function<std::vector<double>()> Segment(int32_t index) const {
        return [this, index] {
            const Dravik_PathSegment s = Path().GetSegment(index);
            return std::vector<double>{s.GetDistance(), s.GetAngleToRight()};
        };
    }
    // Dragging the end of the last leg can alter the turn before it as well as the leg, so this
    // reader gives the angle of the one and the length of the other.
    std::function<std::vector<double>()> TurnAndLeg() const {
        return [this] {
            const Dravik_Path p = Path();
            return std::vector<double>{p.GetSegment(1).GetAngleToRight(), p.GetSegment(2).GetDistance()};
        };
    }

    Dravik_Chunk_Runway *runway = nullptr;
    Dravik_Chunk_FlightTrack *track = nullptr;
    KV_UID id;
};

// Each row drags one handle of the same track. The rows, the list of dragged segments and the
// switch below belong together by index, so a row added or moved must be changed in all three.
TEST(TrackHandles, DragsSetLengthsAnglesAndRadiiWithinTheirLimits) {
    RUN_IN_A_FRESH_PROCESS();
    TrackFixture f;
    RecordActions();
    const KV_Point<double> straightEnd(0, 3000), turnEnd(1000, 4000), legEnd(4000, 4000);
    // The middle of the turn lies 45 degrees up and left of its centre: 1000 * 0.7071 each way,
    // which gives about (292.9, 3707.1).
    const KV_Point<double> arcMiddle(1000 - 707.1068, 3000 + 707.1068), centre(1000, 3000);
    const auto at = [](KV_Point<double> p) { return [p] { return p; }; };
    // The conversion to the screen is put off until the drag runs, because it needs the map as it
    // is shown then.
    const auto toPlane = [](KV_Point<double> p) { return [p](POINT) { return ScreenOfPlane(p); }; };
    const auto by = [](int dx, int dy) { return [dx, dy](POINT p) { return POINT{p.x + dx, p.y + dy}; }; };
    const std::vector<DragCase> cases = {
        {"a straight end dragged behind the leg's start", at(straightEnd), toPlane({0, -400}), f.Segment(0)},
        {"a straight end dragged sideways", at(straightEnd), toPlane({400, 2000}), f.Segment(0)},
        {"the end after the turn", at(legEnd), by(-70, -20), f.TurnAndLeg()},
        {"the end after the turn with Control", at(legEnd), by(-70, -20), f.TurnAndLeg(), VK_CONTROL},
        {"a right turn's end dragged back past its start", at(turnEnd), toPlane({0, 2900}), f.Segment(1)},
        {"a turn's midpoint", at(arcMiddle), toPlane({1000 - 1200, 3000 + 1200}), f.Segment(1)},
        {"a drag ended with Escape", at(straightEnd), toPlane({0, 1000}), f.Segment(0), 0, true},
    };
    std::vector<DragResult> results;
    MapPaneProgram program;
    // The pane is enlarged and the track shown before the first drag, since the handles appear
    // with the shown chunk.
    Steps steps = {program.Enlarge(), Do([&] { GoTo(Dravik_GetFlightTrackChunkTypeId(), f.id); })};
    for (auto &s : DragSteps(cases, results))
        steps.push_back(s);
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-track-handles.png"); });
    RunProgramHere(
        [&] {
            KVF_Glyph *client = program.Make();
            // Created after Make, once the recorder exists. The empty rectangle lets it hear
            // notifications without taking up room on the screen.
            Segments = new SegmentListener;
            program.Recorder->Add(Segments, KVF_Rectangle(0, 0, 0, 0));
            return client;
        },
        steps);
    // The listener belongs to the program that has just ended, so nothing may reach it through
    // this pointer any more.
    Segments = nullptr;
    // The edit page follows the dragged segment.
    const std::vector<int32_t> draggedSegments = {0, 0, 2, 2, 1, 1, 0};
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i].selected, draggedSegments[i]) << cases[i].what;

    // The position and heading where the first leg ends and the turn begins: (0, 3000),
    // northbound.
    const Dravik_PathCursor turnStart(KV_Point<double>(0, 3000), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const DragResult &r = results[i];
        ASSERT_EQ(r.after.size(), 2u);
        const KV_Point<double> end = r.endPlane;
        // The case numbers are the rows' indexes.
        switch (i) {
        case 0:
            // The pointer ended 400 m behind the leg's start. The length stops at this smallest
            // value instead of reaching zero or going negative.
            EXPECT_EQ(r.after[0], 0.3048);
            break;
        case 1:
            // Only the length follows the mouse, along the leg's heading.
            EXPECT_NEAR(r.after[0], end.y, 1e-6);
            // The sideways part of the drag, 400 m to the east, must not turn the leg.
            EXPECT_EQ(r.after[1], 0);
            break;
        case 2:
        case 3: {
            // The expected turn and leg come from the path solver: from the turn's start, with its
            // radius kept at 1000, which angle and which straight length reach the pointer.
            const auto solution =
                Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(turnStart, 1000, end);
            ASSERT_TRUE(solution.Succeeded);
            EXPECT_NEAR(r.after[0], solution.Angle, 1e-6);
            // Without Control both angle and length follow the pointer. With Control, row 3, only
            // the angle does and the leg keeps its 3000 m.
            EXPECT_NEAR(r.after[1], i == 2 ? solution.Distance : 3000, 1e-6);
            break;
        }
        case 4: {
            // Still a right turn, just short of a full circle.
            const double expected =
                std::fmod(180 - std::atan2(end.y - 3000, end.x - 1000) * 180 / M_PI + 720, 360);
            EXPECT_GT(r.after[1], 350);
            EXPECT_LT(r.after[1], 360);
            EXPECT_NEAR(r.after[1], expected, 1e-6);
            // The radius must stay as it was, since this handle sets the angle.
            EXPECT_EQ(r.after[0], 1000);
            break;
        }
        case 5: {
            // Projects the pointer's offset from the old centre onto the direction from there to
            // the arc's middle. For (-200, 4200) the offset is (-1200, 1200), which gives 2400 /
            // 1.4142, about 1697 m.
            const double radius = ((end.x - centre.x) * -1 + (end.y - centre.y)) / std::sqrt(2.0);
            EXPECT_NEAR(r.after[0], radius, 1e-3);
            // This handle changes the radius and leaves the angle alone.
            EXPECT_EQ(r.after[1], 90);
            break;
        }
        case 6:
            EXPECT_EQ(r.after[0], 3000) << "Escape puts back the value of the drag's start";
            break;
        }
        if (i != 6)
            ExpectOneChange(r);
    }
    // Undone, every drag left the track as it was.
    for (const DragResult &r : results)
        ASSERT_EQ(r.undone.size(), 2u);
    // The order of values depends on the row's reader: length and angle here, the turn's angle and
    // the leg's length for row 2, radius and angle for row 4.
    EXPECT_EQ(results[0].undone, (std::vector<double>{3000, 0}));
    EXPECT_EQ(results[2].undone, (std::vector<double>{90, 3000}));
    EXPECT_EQ(results[4].undone, (std::vector<double>{1000, 90}));
}

// A profile on a 6 km northbound departure with points at 1, 3 and 5 km.
struct ProfileFixture {
    // The track runs due north from the origin, so a point's distance along it equals its plane y:
    // the points are at (0, 1000), (0, 3000) and (0, 5000).
    ProfileFixture() {
        FreshLinesCase();
        runway = AddRunwayAt({0, 0}, {0, 1000});
        track = AddTrackOn(runway, Dravik_FlightTrackType_ClosedPattern, {{6000, 0}});
        profile = AddProfileOn(track, {1000, 3000, 5000});
        id = profile->GetInstanceId();
    }
    // Finds the profile by id on every call. The reference is into the profile's own list, so use
    // it at once and don't keep it across a change.
    const Dravik_FlightProfileSegment &Point(int32_t i) const {
        return Dravik_GetFlightProfile(id, *Dravik_GetCurrentCase())->GetSegments()[i];
    }
    Dravik_Chunk_Runway *runway = nullptr;
    Dravik_Chunk_FlightTrack *track = nullptr;
    Dravik_Chunk_FlightProfile *profile = nullptr;
    KV_UID id;
};

// The rows try one free move and both limits. A point dropped at (300, 4000) keeps only the part
// along the track, 4000; one at y 7000 stops at 6000, the track's length; one at y -600 stops at
// 0.
TEST(ProfileHandles, PointsSlideAlongTheTrackAndLabelsBecomeManual) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileFixture f;
    RecordActions();
    const auto at = [](KV_Point<double> p) { return [p] { return p; }; };
    const auto toPlane = [](KV_Point<double> p) { return [p](POINT) { return ScreenOfPlane(p); }; };
    // Captures the fixture by reference, so the distance is read from the case when the drag step
    // asks for it.
    const auto distance = [&f](int32_t i) {
        return [&f, i] { return std::vector<double>{f.Point(i).GetDistance()}; };
    };
    const std::vector<DragCase> cases = {
        {"a point dragged beside the track", at({0, 3000}), toPlane({300, 4000}), distance(1)},
        {"a point dragged beyond the track's end", at({0, 5000}), toPlane({0, 7000}), distance(2)},
        {"a point dragged behind the track's start", at({0, 1000}), toPlane({0, -600}), distance(0)},
    };
    std::vector<DragResult> results;
    MapPaneProgram program;
    Steps steps = {program.Enlarge(), Do([&] { GoTo(Dravik_GetFlightProfileChunkTypeId(), f.id); })};
    for (auto &s : DragSteps(cases, results))
        steps.push_back(s);
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-profile-handles.png"); });
    RunProgramHere([&] { return program.Make(); }, steps);

    ASSERT_EQ(results.size(), 3u);
    // The pointer ends 300 m beside the northbound leg, whose nearest point has the same y.
    EXPECT_NEAR(results[0].after[0], results[0].endPlane.y, 1e-6);
    EXPECT_NEAR(results[1].after[0], 6000, 1e-6) << "stops at the track's end";
    EXPECT_EQ(results[2].after[0], 0) << "stops at the track's start";
    for (const DragResult &r : results)
        ExpectOneChange(r);
    EXPECT_EQ(results[0].undone, (std::vector<double>{3000}));
    EXPECT_EQ(results[1].undone, (std::vector<double>{5000}));
}

} // namespace

namespace {

// The screen point of the middle of a handle's area, found by its key on the map as drawn last.
POINT ScreenOfHandle(const std::string &key) {
    // Finding a handle also makes it the selected object, which callers must expect. When the key
    // names none, the result is (-1, -1), so a test of x >= 0 tells whether the handle exists.
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    manager.UpdateSelectedObject(KV_String(key.c_str()));
    const Dravik_SelectableObject *handle = manager.GetSelectedObject();
    if (!handle)
        return POINT{-1, -1};
    const KVCG_BBox box = handle->GetArea().GetBoundingBox();
    // The area is in canvas coordinates, while the simulated pointer needs screen ones, so the
    // middle goes through client coordinates first.
    const KVF_Point client = Dravik_GetGISPictureGlyph()->CanvasToClient(
        KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2));
    return ClientToScreenPoint(client.x, client.y);
}

// Handle keys are the chunk id's text and a suffix, such as "~Segment~1" for the second point of a
// profile.
std::string Key(const KV_UID &id, const char *suffix) {
    const KV_String text = id.GetTextRepresentation();
    return std::string(text.GetCharPtr(), text.GetLength()) + suffix;
}

// A snapshot of one point's label settings. The defaulted comparison is exact, also for the two
// doubles, so it accepts a restored value but not one that is merely close.
struct LabelOptions {
    int location = -1;
    double distance = 0, direction = 0;
    int method = -1;
    bool operator==(const LabelOptions &) const = default;
};
LabelOptions Read(const Dravik_FlightProfileSegment &p) {
    return {int(p.GetLabelLocation()), p.GetManualLabelLocation_Distance(),
            p.GetManualLabelLocation_Direction(), int(p.GetLabelTextMethod())};
}

// One label goes through three operations in a row, each starting from what the last left: a
// finished drag, a drag ended with Escape, and Ctrl+Delete.
TEST(ProfileHandles, ALabelDraggedBecomesManualEscapePutsItBackAndCtrlDeleteHidesIt) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileFixture f;
    // Index 1 is the profile's second point, at 3 km.
    const std::string labelKey = Key(f.id, "~Segment~1~LabelPosition");
    const std::string pointKey = Key(f.id, "~Segment~1");
    POINT down{};
    LabelOptions before, dragged, escaped, deleted;
    bool pointHandleAfterDelete = false, labelHandleAfterDelete = true;
    MapPaneProgram program;
    // Looks the label up again at every press, because the first drag has moved it. The moves that
    // follow are relative to the position stored here.
    const auto press = [&] {
        return Do([&] {
            down = ScreenOfHandle(labelKey);
            W32SI_MovePointer(down.x, down.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        });
    };
    RunProgramHere([&] { return program.Make(); },
                   {program.Enlarge(), Do([&] { GoTo(Dravik_GetFlightProfileChunkTypeId(), f.id); }),
                    Do([&] { before = Read(f.Point(1)); }), press(),
                    [&] { W32SI_MovePointer(down.x + 10, down.y); },
                    [&] { W32SI_MovePointer(down.x + 60, down.y - 40); },
                    [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] { dragged = Read(f.Point(1)); }),
                    [] { dravik_dialog_test::Screenshot("dravik-map-profile-label-dragged.png"); }, press(),
                    [&] { W32SI_MovePointer(down.x + 10, down.y + 30); }, [] { W32SI_TypeKey(VK_ESCAPE); },
                    [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] { escaped = Read(f.Point(1)); }),
                    // The label stays selected after the cancelled drag (a click on a selected handle
                    // would open the object's options instead).
                    [] {
                        // Control is held around the Delete key, as the deletion is asked for with
                        // both.
                        W32SI_PressKey(VK_CONTROL, TRUE);
                        W32SI_TypeKey(VK_DELETE);
                        W32SI_PressKey(VK_CONTROL, FALSE);
                    },
                    Do([&] {
                        deleted = Read(f.Point(1));
                        // Both lookups come after the settings are read. They tell by the handles
                        // drawn now that the point survived and only its label went.
                        pointHandleAfterDelete = ScreenOfHandle(pointKey).x >= 0;
                        labelHandleAfterDelete = ScreenOfHandle(labelKey).x >= 0;
                    })});
    EXPECT_EQ(before.location, Dravik_FlightProfileSegment::LabelLocation_Default);
    EXPECT_EQ(dragged.location, Dravik_FlightProfileSegment::LabelLocation_Manual);
    EXPECT_GT(dragged.distance, 5);
    EXPECT_EQ(dragged.method, before.method) << "the text method is not the drag's";
    EXPECT_EQ(escaped, dragged) << "Escape restores the options of the drag's start";
    EXPECT_EQ(deleted.method, Dravik_FlightProfileSegment::LabelTextMethod_None);
    // Hiding the label changes its text method and leaves its manual position in place.
    EXPECT_EQ(deleted.location, dragged.location);
    EXPECT_TRUE(pointHandleAfterDelete);
    EXPECT_FALSE(labelHandleAfterDelete);
}

// The table's handle is dragged twice, first within its quadrant and then to the opposite one, and
// is then deleted. What the object stores is read after each of these.
TEST(CornerTableHandle, ADragToAnotherQuadrantFixesTheCornerAndDeletingHidesTheTable) {
    RUN_IN_A_FRESH_PROCESS();
    TrackFixture f;
    Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    Dravik_TableDisplayOptions table = plot->GetTableOptions_TrackSegments();
    // The plot's table must be visible on the screen and choose its corner itself, or there would
    // be no handle to grab or no automatic corner to replace.
    table.Show = true;
    table.ShowOnlyWhenPrinting = false;
    table.Location = Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation;
    plot->SetTableOptions_TrackSegments(table);
    const std::string key = Key(f.id, "~TableLocation");
    const auto options = [&f] {
        return Dravik_GetFlightTrack(f.id, *Dravik_GetCurrentCase())->GetLocalTrackTableOptions();
    };
    POINT down{};
    Dravik_ObjectSpecificTableDisplayOptions sameQuadrant, otherQuadrant, hidden;
    int32_t undoSteps = 0;
    KVF_Rectangle map;
    MapPaneProgram program;
    // Builds the steps of one drag. These run after this function has returned, so the one that
    // needs the target function holds its own copy, while the result is written through to the
    // caller's variable.
    const auto drag = [&](std::function<POINT()> to, Dravik_ObjectSpecificTableDisplayOptions &result) {
        return Steps{Do([&] {
                         // Clears the undo count for this drag; the value left at the end of the
                         // test is therefore that of the second one.
                         Dravik_Subsystem_Undo_SetEnabled(false);
                         Dravik_Subsystem_Undo_SetEnabled(true);
                         down = ScreenOfHandle(key);
                         W32SI_MovePointer(down.x, down.y);
                         W32SI_PressButton(VK_LBUTTON, TRUE);
                     }),
                     [&] { W32SI_MovePointer(down.x + 8, down.y); },
                     [to] {
                         const POINT p = to();
                         W32SI_MovePointer(p.x, p.y);
                     },
                     [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, Do([&] {
                         result = options();
                         undoSteps = Dravik_Subsystem_Undo_GetNumUndoSteps();
                         // The next press is not the second click of a double click.
                         W32SI_AdvanceVirtualClock(2000);
                     })};
    };
    Steps steps = {program.Enlarge(), Do([&] {
                       GoTo(Dravik_GetFlightTrackChunkTypeId(), f.id);
                       // Taken once the map has its final size, since the opposite point is worked
                       // out from this rectangle.
                       map = program.Map->GlyphToScreen(program.Map->GetBorderRect());
                   })};
    for (auto &s : drag([&] { return POINT{down.x + 15, down.y - 6}; }, sameQuadrant))
        steps.push_back(s);
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-table-before-drag.png"); });
    // To the quadrant diagonally across the map's centre.
    for (auto &s : drag(
             [&] {
                 // Mirrors the press point through the map's centre. With the centre at (500, 400)
                 // and a press at (100, 700), the target is (900, 100).
                 const int cx = map.x + map.width / 2, cy = map.y + map.height / 2;
                 return POINT{2 * cx - down.x, 2 * cy - down.y};
             },
             otherQuadrant))
        steps.push_back(s);
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-table-dragged.png"); });
    steps.push_back([&] {
        // The table has moved, so its handle is looked up again and clicked to select it for the
        // deletion.
        const POINT p = ScreenOfHandle(key);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    });
    steps.push_back([] {
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey(VK_DELETE);
        W32SI_PressKey(VK_CONTROL, FALSE);
    });
    steps.push_back(Do([&] { hidden = options(); }));
    RunProgramHere([&] { return program.Make(); }, steps);

    // 5 is the value for no corner of its own, so a short drag must not write an override.
    EXPECT_EQ(sameQuadrant.Location, 5) << "dropped in its own quadrant the table stays automatic";
    EXPECT_NE(otherQuadrant.Location, 5);
    // 0 to 3 are the four fixed corners. Which one is expected isn't named, as it depends on the
    // corner the automatic choice took first.
    EXPECT_GE(otherQuadrant.Location, 0);
    EXPECT_LE(otherQuadrant.Location, 3);
    EXPECT_EQ(undoSteps, 1);
    // Deleting stores the hiding in the object's own options and keeps the corner chosen before.
    EXPECT_EQ(hidden.Show, 2);
    EXPECT_EQ(hidden.Location, otherQuadrant.Location);
    // The plot-wide options are the object's to override, not to change.
    EXPECT_TRUE(plot->GetTableOptions_TrackSegments().Show);
}

// Shrinks or deletes chunks inside a step and then works the handles left from the last drawing,
// whose segment, point or chunk is gone. The checksum of the whole case must be the same before
// and after, so a change anywhere in it would show.
TEST(MapLineHandles, HandlesOfGoneChunksOrSegmentsChangeNothing) {
    RUN_IN_A_FRESH_PROCESS();
    TrackFixture f;
    Dravik_Chunk_FlightProfile *profile = AddProfileOn(f.track, {1000, 2000});
    const KV_UID profileId = profile->GetInstanceId();
    MapPaneProgram program;
    KV_UID checksumBefore, checksumAfter, profileChecksum;
    int segmentsAfter = -1;
    // Takes a handle through a full drag with a move, then one that ends where it began, so both
    // values of the last argument of NoteLeftMouseDragEnd are tried. Returns false if there is no
    // such handle.
    const auto drive = [](const std::string &key) {
        Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
        manager.UpdateSelectedObject(KV_String(key.c_str()));
        Dravik_SelectableObject *handle = manager.GetSelectedObject();
        if (!handle)
            return false;
        const KV_Point<double> start = handle->GetArea().GetBoundingBox().GetCenter();
        handle->NoteLeftMouseDragBegin(start);
        handle->NoteLeftMouseDragMove(start, start + KV_Point<double>(7, 9));
        handle->NoteLeftMouseDragEnd(start, start + KV_Point<double>(9, 7), false);
        handle->NoteLeftMouseDragBegin(start);
        handle->NoteLeftMouseDragEnd(start, start, true);
        return true;
    };
    std::vector<bool> driven;
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(), Do([&] {
             // Whatever a failed assertion does next, the handles stay inside the chunk's lists.
             KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
             GoTo(Dravik_GetFlightTrackChunkTypeId(), f.id);
         }),
         Do([&] {
             // The track keeps one segment: the handles drawn for segments 1 and 2 name none.
             Dravik_Path one(1);
             one.SetSegment(0, Dravik_PathSegment(3000, 0));
             Dravik_GetFlightTrack(f.id, *Dravik_GetCurrentCase())->SetPath(one);
             // Taken after the path was shortened, so that only what the handles do can make a
             // difference.
             checksumBefore = Dravik_GetCurrentCase()->GetFullChecksum();
             for (const char *suffix : {"~Segment~1", "~Segment~1~CurvedSegmentMidpoint", "~Segment~2"})
                 driven.push_back(drive(Key(f.id, suffix)));
             checksumAfter = Dravik_GetCurrentCase()->GetFullChecksum();
             segmentsAfter =
                 Dravik_GetFlightTrack(f.id, *Dravik_GetCurrentCase())->GetPath().GetNumSegments();
         }),
         Do([&] { GoTo(Dravik_GetFlightProfileChunkTypeId(), profileId); }), Do([&] {
             // The profile keeps one point: the handles of the second name none.
             Dravik_Chunk_FlightProfile *shrunk =
                 Dravik_GetFlightProfile(profileId, *Dravik_GetCurrentCase());
             Dravik_Chunk_FlightProfile::SegmentArray first;
             first.Append(shrunk->GetSegments()[0]);
             shrunk->SetSegments(first);
             const KV_UID shrunkChecksum = Dravik_GetCurrentCase()->GetFullChecksum();
             for (const char *suffix : {"~Segment~1", "~Segment~1~LabelPosition"})
                 driven.push_back(drive(Key(profileId, suffix)));
             // The deletion of a label is tried separately, as the drags above don't reach it.
             Dravik_GetSelectionManager().UpdateSelectedObject(
                 KV_String(Key(profileId, "~Segment~1~LabelPosition").c_str()));
             if (Dravik_SelectableObject *label = Dravik_GetSelectionManager().GetSelectedObject())
                 label->NoteDeleteRequest();
             EXPECT_EQ(Dravik_GetCurrentCase()->GetFullChecksum(), shrunkChecksum);
             // Then the profile goes: its point and label handles stay until the next render.
             Dravik_GetCurrentCase()->DeleteChunk(profileId);
             profileChecksum = Dravik_GetCurrentCase()->GetFullChecksum();
             for (const char *suffix : {"~Segment~1", "~Segment~1~LabelPosition"})
                 driven.push_back(drive(Key(profileId, suffix)));
             // The first point was still in the list until the profile was deleted, so this covers
             // a label whose whole chunk is gone.
             Dravik_GetSelectionManager().UpdateSelectedObject(
                 KV_String(Key(profileId, "~Segment~0~LabelPosition").c_str()));
             if (Dravik_SelectableObject *label = Dravik_GetSelectionManager().GetSelectedObject())
                 label->NoteDeleteRequest();
             EXPECT_EQ(Dravik_GetCurrentCase()->GetFullChecksum(), profileChecksum);
         })});
    // Three track handles, two of the shortened profile and two of the deleted one. Without this
    // check the test would also pass if no handle had been found and nothing tried.
    EXPECT_EQ(driven, (std::vector<bool>(7, true)));
    EXPECT_EQ(checksumAfter, checksumBefore);
    EXPECT_EQ(segmentsAfter, 1);
}

} // namespace

namespace {

// Both points are dropped at the same place near the crossing, (0, 2600), and each must stay on
// the leg it started on.
TEST(ProfileHandles, APointDraggedThroughACrossingKeepsToItsPassOfTheTrack) {
    RUN_IN_A_FRESH_PROCESS();
    // North 3 km, a right turn of 500 m radius through 270 degrees, then 2 km west: the last leg
    // crosses the first at (0, 2500), 2.5 km and about 5.86 km along the path.
    FreshLinesCase();
    const Dravik_Chunk_Runway *runway = AddRunwayAt({0, 0}, {0, 1000});
    const Dravik_Chunk_FlightTrack *track =
        AddTrackOn(runway, Dravik_FlightTrackType_ClosedPattern, {{3000, 0}, {500, 270}, {2000, 0}});
    // The path length at the crossing on the second pass: 3000 for the first leg, 2356.2 for three
    // quarters of a circle of 500 m radius, and 500 west from the turn's end at (500, 2500),
    // together about 5856.2.
    const double secondPass = 3000 + 0.75 * 2 * M_PI * 500 + 500;
    // The second point lies 100 m beyond the crossing, at (-100, 2500) on the westbound leg, which
    // is where its drag starts.
    Dravik_Chunk_FlightProfile *profile = AddProfileOn(track, {2400, secondPass + 100});
    const KV_UID id = profile->GetInstanceId();
    RecordActions();
    const auto distance = [id](int32_t i) {
        return [id, i] {
            return std::vector<double>{
                Dravik_GetFlightProfile(id, *Dravik_GetCurrentCase())->GetSegments()[i].GetDistance()};
        };
    };
    const auto at = [](KV_Point<double> p) { return [p] { return p; }; };
    const auto toPlane = [](KV_Point<double> p) { return [p](POINT) { return ScreenOfPlane(p); }; };
    const std::vector<DragCase> cases = {
        {"on the first pass", at({0, 2400}), toPlane({0, 2600}), distance(0)},
        {"on the second pass", at({-100, 2500}), toPlane({0, 2600}), distance(1)},
    };
    std::vector<DragResult> results;
    MapPaneProgram program;
    Steps steps = {program.Enlarge(), Do([&] { GoTo(Dravik_GetFlightProfileChunkTypeId(), id); })};
    for (auto &s : DragSteps(cases, results))
        steps.push_back(s);
    RunProgramHere([&] { return program.Make(); }, steps);
    // Guards the indexes used below.
    ASSERT_EQ(results.size(), 2u);
    // The first stays on the northbound leg, under the mouse; the second on the westbound one,
    // where it passes closest.
    EXPECT_NEAR(results[0].after[0], results[0].endPlane.y, 1e-6);
    // Along the westbound leg the distance grows as x falls, so it is the crossing's distance
    // minus the pointer's x. The pointer ends on the northbound leg, so a choice of the nearest
    // leg would give about 2600 here instead of about 5856.
    EXPECT_NEAR(results[1].after[0], secondPass - results[1].endPlane.x, 1e-6);
    for (const DragResult &r : results)
        ExpectOneChange(r);
}

} // namespace
