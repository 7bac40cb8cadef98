// The point family and static pads on a rendered map: each member's symbol in its pass's colour
// where its location falls, its name under it, its handle only on the live map
// while it is edited; pad symbols turned to the rounded headings of their profiles; and the home
// views of the map's point, line and area objects; and the drags of the point, pad, avoidance-area
// and runway handles through the select tool of the running main window.

#include "../../../../tests/DravikDialogTestSupport.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_DrawAvoidanceArea.h"
#include "Dravik_DrawPointOfInterest.h"
#include "Dravik_DrawRunway.h"
#include "Dravik_DrawStaticPad.h"
#include "Dravik_DrawVTOLPad.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_Undo.h"
#include "MapProgramSupport.h"
#include "MapRenderSupport.h"

#include "KVPIC_Symbol.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// The options belong to whichever case is current at the call, so a test sets them after
// FreshCase.
Dravik_Chunk_PlotOptions &PlotOptions() {
    return *Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
}

// Tests place things in plane metres, while the chunks' setters take storage coordinates. The
// transformation comes from the current case, so convert after FreshCase.
KV_Point<double> StoreageOfPlane(const KV_Point<double> &plane) {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase()).Transform(plane);
}

// One row of the table that lets a single test body run over several chunk types whose creators
// and option setters have different names. Add takes storage coordinates, puts the chunk into the
// current case and returns it.
struct Member {
    const char *Name;
    std::function<Dravik_Chunk *(const KV_Point<double> &storeage)> Add;
    std::function<void(const PassColors &)> SetColors;
    std::function<void(bool)> SetLabel;
};

// Type is pasted into the name of the function that adds the chunk and Prefix into the names of
// the option setters: POINT_MEMBER(NavAid, NavAids) calls Dravik_AddNavAid and
// SetNavAids_Color_Editing. The lambdas capture nothing and look up the case when they are called,
// so the constant table stays usable after each FreshCase.
#define POINT_MEMBER(Type, Prefix)                                                                           \
    Member {                                                                                                 \
#Type,                                                                                               \
            [](const KV_Point<double> &at) -> Dravik_Chunk * {                                               \
                auto *chunk = Dravik_Add##Type(*Dravik_GetCurrentCase());                                    \
                chunk->SetLocation(at);                                                                      \
                return chunk;                                                                                \
            },                                                                                               \
            [](const PassColors &c) {                                                                        \
                PlotOptions().Set##Prefix##_Color_Editing(c.Editing);                                        \
                PlotOptions().Set##Prefix##_Color_Normal(c.Normal);                                          \
                PlotOptions().Set##Prefix##_Color_Background(c.Background);                                  \
            },                                                                                               \
            [](bool on) { PlotOptions().Set##Prefix##_Label(on); }       \
    }

// The tests that loop over this table pick up a new row by themselves. The plural prefix is given
// separately because it doesn't follow from the type's name: PointOfInterest becomes
// PointsOfInterest.
const Member Members[] = {
    POINT_MEMBER(PointOfInterest, PointsOfInterest),
    POINT_MEMBER(NavAid, NavAids),
    POINT_MEMBER(Target, Targets),
    POINT_MEMBER(Waypoint, Waypoints),
    POINT_MEMBER(VTOLPad, VTOLPads),
    POINT_MEMBER(StaticPad, StaticPads),
};

// gdiplus is a member of the fixture, so it is constructed before SetUp and destroyed after
// TearDown and spans the rendering in between. A fresh case on both sides keeps one test's chunks
// from reaching the next.
struct PointFamily : ::testing::Test {
    void SetUp() override { FreshCase(); }
    GdiplusSession gdiplus;
    void TearDown() override { FreshCase(); }
    const KV_Point<double> Plane{500, -300};
};

// Renders one chunk of each type under each placement and counts pixels by colour around the place
// where its location falls. The handle is then looked for in the selection manager, which the
// on-screen render fills.
TEST_F(PointFamily, EachMemberDrawsItsSymbolInItsPassColourAndAHandleOnlyWhileEditedOnScreen) {
    const PassColors colors;
    for (const Member &member : Members) {
        SCOPED_TRACE(member.Name);
        FreshCase();
        member.SetColors(colors);
        member.SetLabel(false);
        Dravik_Chunk *chunk = member.Add(StoreageOfPlane(Plane));
        for (const Placement &placement : Placements) {
            SCOPED_TRACE(placement.What);
            const RenderedMapImage map = RenderMapImage(OptionsWith(chunk->GetInstanceId(), placement));
            const KV_Point<double> at = map.CanvasOfPlane(Plane);
            // The map's centre, plane point (0, 0), falls on (30, 30) and 100 m take one canvas
            // unit, so (500, -300) falls on (30 + 5, 30 - 3).
            EXPECT_NEAR(at.x, 35, 0.1);
            EXPECT_NEAR(at.y, 27, 0.1);
            // Walks the three pass colours by pointer to member. The expected one must fill more
            // than 10 pixels close to the point, and the others must be absent within a much wider
            // circle. Colours are compared by value, so the check needs three different colours in
            // PassColors.
            for (KVR_Color PassColors::*c :
                 {&PassColors::Editing, &PassColors::Normal, &PassColors::Background})
                if (colors.*c == colors.*placement.Expected)
                    EXPECT_GT(map.Count(colors.*c, at, 3), 10);
                else
                    EXPECT_EQ(map.Count(colors.*c, at, 30), 0);
            // Nothing of the point lies away from it.
            EXPECT_EQ(map.Count(colors.*placement.Expected, KV_Point<double>(15, 40), 10), 0);
        }
        // Edited on screen: its handle is under the point, keyed by the chunk's instance UID.
        const RenderedMapImage map = RenderMapImage(OptionsWith(chunk->GetInstanceId(), Placements[3]));
        // The reference is taken after the render above and read again after the next one, so both
        // counts are of the same manager.
        Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
        EXPECT_EQ(manager.GetNumObjects(), 1);
        // Selection works in canvas coordinates, so the plane point goes through the image's own
        // mapping first.
        manager.SelectByLocation(map.CanvasOfPlane(Plane));
        EXPECT_EQ(Str(manager.GetSelectedKey()), Str(chunk->GetInstanceId().GetTextRepresentation()));
        // A multiple-instance render on screen makes none: the edited one's goes.
        RenderMapImage(OptionsWith(chunk->GetInstanceId(), Placements[2]));
        EXPECT_EQ(manager.GetNumObjects(), 0);
    }
}

// Finds the lowest row painted in the normal colour in a narrow strip around the point, once
// without and once with the label, and compares the two.
TEST_F(PointFamily, TheNameIsWrittenUnderTheSymbolOnlyWhenTheLabelIsOn) {
    const PassColors colors;
    for (const Member &member : Members) {
        SCOPED_TRACE(member.Name);
        FreshCase();
        member.SetColors(colors);
        Dravik_Chunk *chunk = member.Add(StoreageOfPlane(Plane));
        // These letters have no descenders, so the lowest row found with the label on is the foot
        // of the letters.
        chunk->SetInstanceName("HHHH");
        // Sets the label option before rendering, since the image shows the options as they were
        // at the render.
        const auto lowest = [&](bool label) {
            member.SetLabel(label);
            const RenderedMapImage map = RenderMapImage(OptionsWith(chunk->GetInstanceId(), Placements[2]));
            return map.LowestRow(colors.Normal, map.CanvasOfPlane(Plane).x, 6);
        };
        // Both renders show the same chunk at the same place, so the difference between the two
        // rows comes from the label alone.
        const int32_t symbolBottom = lowest(false), labelBottom = lowest(true);
        ASSERT_LT(symbolBottom, 600);
        // The name's top lies 1 mm under the symbol: its bottom is further down than its height.
        EXPECT_LT(labelBottom, symbolBottom - 20);
        // Rows count upwards, so further down means a smaller number. Together with the check
        // above, the name's foot lies between 20 and 60 rows under the symbol's: for a symbol
        // ending at row 300, from 241 to 279.
        EXPECT_GT(labelBottom, symbolBottom - 60);
    }
}

// A pad with static profiles of the headings, drawn for itself.
RenderedMapImage PadWithHeadings(const std::vector<double> &headings, bool showHeadings = true) {
    // Each call starts a new case, so the pad and profiles of an earlier call are gone and only
    // its image remains for comparing. The options must be set after this, as they belong to the
    // case.
    FreshCase();
    PlotOptions().SetStaticPads_Label(false);
    PlotOptions().SetStaticPads_ShowHeadings(showHeadings);
    // A triangle, which no quarter turn maps onto itself.
    PlotOptions().SetStaticPads_Symbol(KVPIC_GetMediumTriangleSymbol());
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(*Dravik_GetCurrentCase());
    pad->SetLocation(StoreageOfPlane(KV_Point<double>(0, 0)));
    // One profile per entry, tied to the pad by its instance UID. A heading listed twice therefore
    // makes two profiles, and an empty list leaves the pad with none.
    for (double h : headings) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(*Dravik_GetCurrentCase());
        profile->SetStaticPad(pad->GetInstanceId());
        profile->SetHeading(h);
    }
    return RenderMapImage(OptionsWith(pad->GetInstanceId(), Placements[2]));
}

// Exact equality without a tolerance. It means something only for images rendered with the same
// placement, options and location, as PadWithHeadings makes them.
bool Same(const RenderedMapImage &a, const RenderedMapImage &b) {
    return a.Differences(b) == 0;
}

// The drawing is checked by comparing images: headings that should round to the same ten must give
// identical pictures, and different ones must not.
TEST_F(PointFamily, APadShowsEachDistinctHeadingOfItsProfilesRoundedToTenDegrees) {
    const RenderedMapImage plain = PadWithHeadings({});
    const RenderedMapImage h40 = PadWithHeadings({40});
    const RenderedMapImage h90 = PadWithHeadings({90});
    const RenderedMapImage h180 = PadWithHeadings({180});
    EXPECT_FALSE(Same(h40, h90)) << "the symbol turns with the heading";
    EXPECT_FALSE(Same(h90, h180));
    EXPECT_FALSE(Same(plain, h40));
    // 4.4 tens go down to 4. The next lines take the halves: 3.5 goes to 4 and 4.5 to 5, so halves
    // go up and not to the even ten, which would draw 45 as 40.
    EXPECT_TRUE(Same(PadWithHeadings({44}), h40)) << "44 is drawn as 40";
    EXPECT_TRUE(Same(PadWithHeadings({35}), h40)) << "35 is drawn as 40";
    EXPECT_FALSE(Same(PadWithHeadings({45}), h40)) << "45 is drawn as 50";
    EXPECT_TRUE(Same(PadWithHeadings({45}), PadWithHeadings({50})));
    EXPECT_TRUE(Same(PadWithHeadings({90, 90}), h90)) << "one heading twice draws once";
    EXPECT_TRUE(Same(PadWithHeadings({90}, false), plain)) << "headings off: one unrotated symbol";
    // 90, 90 and 180: the symbols of 90 and of 180 over each other, no more.
    const RenderedMapImage three = PadWithHeadings({90, 90, 180});
    // The order in which the profiles were added makes no difference to the picture, nor does the
    // repeated 90.
    EXPECT_TRUE(Same(three, PadWithHeadings({180, 90})));
    // The combined picture differs from either heading alone, so both symbols are in it.
    EXPECT_FALSE(Same(three, h90));
    EXPECT_FALSE(Same(three, h180));
}

// Rendering a profile draws the pad it refers to, turned to that profile's heading, whatever other
// profiles the pad has.
TEST_F(PointFamily, AProfileDrawsItsPadWithItsOwnHeadingAndNothingWithoutAPad) {
    const RenderedMapImage h90 = PadWithHeadings({90});
    // Called for the case it leaves behind; the image isn't needed.
    PadWithHeadings({180});
    // The pad of the case just made has a profile of 180; a profile of 90 draws it with 90 only.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_StaticProfile *other = Dravik_AddStaticProfile(aCase);
    // The case holds a single pad, so the first one the iterator gives is the pad just made.
    other->SetStaticPad(Dravik_GetStaticPads(aCase).Value()->GetInstanceId());
    other->SetHeading(90);
    // The expected picture comes from a different case, with its pad at the same plane point. Had
    // the pad's other profile, at 180, been drawn as well, the images would differ.
    EXPECT_TRUE(Same(RenderMapImage(OptionsWith(other->GetInstanceId(), Placements[2])), h90));
    // While the profile is edited, its pad is in the editing colour and offers its handle.
    const RenderedMapImage edited = RenderMapImage(OptionsWith(other->GetInstanceId(), Placements[3]));
    EXPECT_GT(edited.Count(PlotOptions().GetStaticPads_Color_Editing(), KV_Point<double>(30, 30), 3), 10);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 1);
    // Points the profile at a UID that no pad has.
    other->SetStaticPad(KV_UID::GenerateUnique());
    const RenderedMapImage none = RenderMapImage(OptionsWith(other->GetInstanceId(), Placements[2]));
    // The radius is 29 here instead of 3, so the symbol must be missing from a wide area and not
    // just from its usual place.
    EXPECT_EQ(none.Count(PlotOptions().GetStaticPads_Color_Normal(), KV_Point<double>(30, 30), 29), 0);
}

// Feeds headings that are huge, not a number, infinite or many turns round through the same
// drawing.
TEST_F(PointFamily, DamagedHeadingsDrawWithoutAFailedAssertion) {
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    // A failed assertion now throws, which EXPECT_NO_THROW below turns into a test failure.
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    const RenderedMapImage plain = PadWithHeadings({});
    for (double h : {1e300, -1e300, -9.8e99, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), 7200.0 + 44}) {
        SCOPED_TRACE(h);
        // The pixel count sits inside the guarded statement, so the one line checks both that
        // drawing raises nothing and that a symbol still appears.
        EXPECT_NO_THROW(EXPECT_GT(PadWithHeadings({h}).Count(PlotOptions().GetStaticPads_Color_Normal(),
                                                             KV_Point<double>(30, 30), 3),
                                  10));
    }
    // A heading that is not a number is drawn as the unrotated symbol, just like a pad without
    // profiles.
    EXPECT_TRUE(Same(PadWithHeadings({std::numeric_limits<double>::quiet_NaN()}), plain));
    // 7244 is 20 full turns of 360 plus 44, and 44 is drawn as 40.
    EXPECT_TRUE(Same(PadWithHeadings({7200.0 + 44}), PadWithHeadings({40})));
    // The checks above are EXPECTs, which go on after a failure. An ASSERT would return from the
    // test before the saved action is put back.
    KV_SetBadAssertAction(saved);
}

// x and y are the box's south-west corner, as the expected values below show, and the tolerance
// applies to each of the four numbers separately.
void ExpectBox(const Dravik_BBox &box, double x, double y, double width, double height, double tolerance) {
    EXPECT_NEAR(box.x, x, tolerance);
    EXPECT_NEAR(box.y, y, tolerance);
    EXPECT_NEAR(box.width, width, tolerance);
    EXPECT_NEAR(box.height, height, tolerance);
}

// Chunks are placed in storage coordinates through the plane transformation, and their home views
// are checked in plane metres.
TEST_F(PointFamily, HomeViews) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KV_Point<double> p(1200, -700);
    auto *aid = Dravik_AddNavAid(aCase);
    aid->SetLocation(StoreageOfPlane(p));
    auto *runway = Dravik_AddRunway(aCase);
    runway->SetLocation_End1(StoreageOfPlane(KV_Point<double>(-1500, 0)));
    runway->SetLocation_End2(StoreageOfPlane(KV_Point<double>(1500, 0)));
    auto *longRunway = Dravik_AddRunway(aCase);
    // The 16 km minimum works on each direction by itself: this runway's box is 20 km from south
    // to north but still 16 km across.
    longRunway->SetLocation_End1(StoreageOfPlane(KV_Point<double>(0, -10000)));
    longRunway->SetLocation_End2(StoreageOfPlane(KV_Point<double>(0, 10000)));
    auto *arc = Dravik_AddArc(aCase);
    // From the aid the quarter circle reaches 5000 m east and north. A fifth more makes 6000 m,
    // and the extra 1000 m is split between both sides, so the box starts 500 m before the aid.
    arc->SetNavAid(aid->GetInstanceId());
    arc->SetHeading(0);
    arc->SetAngle(90);
    arc->SetRadius(5000);
    // A stored angle of many circles (its page takes ten): drawn as its circle, not chord by chord.
    auto *circles = Dravik_AddArc(aCase);
    // The full circle is 10000 m across. A fifth more makes 12000 m, which starts 6000 m before
    // the aid.
    circles->SetNavAid(aid->GetInstanceId());
    circles->SetAngle(1e9);
    circles->SetRadius(5000);
    auto *radial = Dravik_AddRadial(aCase);
    radial->SetNavAid(aid->GetInstanceId());
    auto *orphanRadial = Dravik_AddRadial(aCase);
    // No aid has this UID. The radial, and the arc below it, then fall back to a 16 km square
    // around the plane's origin.
    orphanRadial->SetNavAid(KV_UID::GenerateUnique());
    auto *orphanArc = Dravik_AddArc(aCase);
    orphanArc->SetNavAid(KV_UID::GenerateUnique());
    auto *area = Dravik_AddAvoidanceArea(aCase);
    area->SetLocation(StoreageOfPlane(p));
    // The area is 4000 m across. A fifth more makes 4800 m, so its box starts 2400 m before the
    // centre.
    area->SetRadius(2000);
    auto *pad = Dravik_AddVTOLPad(aCase);
    pad->SetLocation(StoreageOfPlane(p));
    auto *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetLocation(StoreageOfPlane(p));

    // The boxes are computed while this table is initialised, so all chunks must be complete
    // before it.
    const struct {
        const char *what;
        Dravik_BBox box;
        double x, y, width, height;
    } cases[] = {
        {"a point: a 16,000 m square", poi->GetDefaultHomeView(), p.x - 8000, p.y - 8000, 16000, 16000},
        {"a navigation aid", aid->GetDefaultHomeView(), p.x - 8000, p.y - 8000, 16000, 16000},
        {"a VTOL pad with the radius its caller gives", Dravik_GetVTOLPadDefaultHomeView(pad, 500), p.x - 500,
         p.y - 500, 1000, 1000},
        {"a VTOL pad with no radius: its location", Dravik_GetVTOLPadDefaultHomeView(pad, 0), p.x, p.y, 0, 0},
        {"a runway 3 km long: 16 km across and along", runway->GetDefaultHomeView(), -8000, -8000, 16000,
         16000},
        {"a runway 20 km long keeps its length", longRunway->GetDefaultHomeView(), -8000, -10000, 16000,
         20000},
        {"a radial: its aid's", radial->GetDefaultHomeView(), p.x - 8000, p.y - 8000, 16000, 16000},
        {"a radial without its aid", orphanRadial->GetDefaultHomeView(), -8000, -8000, 16000, 16000},
        // The quarter circle from north to east around the aid, with the aid: 5 by 5 km, a fifth more.
        {"an arc grown by a fifth", arc->GetDefaultHomeView(), p.x - 500, p.y - 500, 6000, 6000},
        {"an arc of many circles: its circle grown by a fifth", circles->GetDefaultHomeView(), p.x - 6000,
         p.y - 6000, 12000, 12000},
        {"an arc without its aid", orphanArc->GetDefaultHomeView(), -8000, -8000, 16000, 16000},
        {"an avoidance area grown by a fifth", area->GetDefaultHomeView(), p.x - 2400, p.y - 2400, 4800,
         4800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBox(c.box, c.x, c.y, c.width, c.height, 2);
    }
}

} // namespace

// ---- Dragging the handles through the select tool of the running main window ----

namespace {

using Points = std::vector<KV_Point<double>>;

// Read and Expected give lists of points so that a single location and a runway's two ends can be
// compared in the same way. Several rows may name the same chunk and differ in the grab point,
// which decides the handle that is dragged.
struct Drag {
    const char *What;
    KV_UID Type, Id;
    // Where the handle is grabbed, in plane metres.
    KV_Point<double> Grab;
    // What the handle moves, in storage coordinates.
    std::function<Points()> Read;
    // What it should read after a release at the storage point, from what it read before.
    std::function<Points(const Points &before, const KV_Point<double> &release)> Expected;
};

// Filled in step by step while the program runs and checked after it has ended. In order of time
// the points are Before, DuringEscape, AfterEscape, After and Undone.
struct DragResult {
    Points Before, After, Expected, Undone, DuringEscape, AfterEscape;
    std::vector<int> Actions;
    int32_t UndoSteps = 0;
};

// Shared by all the drags: the hook appends to it, and each drag clears it before its second press
// and copies it after the release.
std::vector<int> Actions;

// A difference in size ends this helper before the loop, so b is not read past its end; the
// calling test goes on.
void ExpectPointsNear(const Points &a, const Points &b, double tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance) << i;
    }
}

// Holds the press position by reference, because it is filled in only when the press step runs,
// long after this step was built. The offsets count from the press and don't add up from move to
// move.
std::function<void()> MovePointerBy(const POINT &from, int dx, int dy) {
    return [&from, dx, dy] { W32SI_MovePointer(from.x + dx, from.y + dy); };
}

// The steps of a drag ended by Escape, then of one drag and release and its undo.
void AddDragSteps(std::vector<std::function<void()>> &steps, const Drag &drag, DragResult &result,
                  POINT &down) {
    // The steps keep references to drag, result and down, so the caller must keep all three alive,
    // at the same addresses, until the program has run.
    steps.push_back(Do([&] { GoTo(drag.Type, drag.Id); }));
    steps.push_back(Do([&] {
        // The position is worked out when the step runs, after the GoTo step, and the later moves
        // are measured from it.
        down = ScreenOfPlane(drag.Grab);
        result.Before = drag.Read();
        W32SI_AdvanceVirtualClock(2000);
        W32SI_MovePointer(down.x, down.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
    }));
    steps.push_back(MovePointerBy(down, 3, 4));
    steps.push_back(MovePointerBy(down, 25, 25));
    // Reads the chunk before Escape is typed, while the drag still holds it away from its start.
    steps.push_back(Do([&] {
        result.DuringEscape = drag.Read();
        W32SI_TypeKey(VK_ESCAPE);
    }));
    // The button comes up after the Escape, and AfterEscape is read later still, so a release that
    // applied the cancelled drag would show there.
    steps.push_back([] { W32SI_PressButton(VK_LBUTTON, FALSE); });
    steps.push_back(Do([&] {
        result.AfterEscape = drag.Read();
        // Drops the actions of the cancelled drag, so that those recorded from here on belong to
        // the completed one.
        Actions.clear();
        // Switched on afresh: the history starts from the case as it is.
        Dravik_Subsystem_Undo_SetEnabled(false);
        Dravik_Subsystem_Undo_SetEnabled(true);
        // Long enough after the last press that this one is no double click.
        W32SI_AdvanceVirtualClock(2000);
        W32SI_MovePointer(down.x, down.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
    }));
    steps.push_back(MovePointerBy(down, 3, 4));
    steps.push_back(MovePointerBy(down, 30, 10));
    steps.push_back(MovePointerBy(down, 40, 20));
    steps.push_back([] { W32SI_PressButton(VK_LBUTTON, FALSE); });
    steps.push_back(Do([&] {
        // Copied before the undo below, so nothing the undo may report gets into the list.
        result.Actions = Actions;
        result.After = drag.Read();
        // Takes the release point from the screen through the plane and the canvas to storage
        // coordinates. The 40 and 20 repeat the last move above and must change with it.
        result.Expected = drag.Expected(result.Before, Dravik_CanvasToStoreage(Dravik_PlaneToCanvas(
                                                           PlaneOfScreen(POINT{down.x + 40, down.y + 20}))));
        // Counted before the undo. The single undo that follows must then bring back the whole
        // drag.
        result.UndoSteps = Dravik_Subsystem_Undo_GetNumUndoSteps();
        Dravik_Subsystem_Undo_Undo();
        result.Undone = drag.Read();
    }));
}

// Looks the chunk up afresh at each call, so no pointer is held across an undo. A UID that is
// gone, or belongs to another type, gives an empty list, which the test refuses in Before.
template <class Chunk> Points LocationOf(const KV_UID &id) {
    const auto *chunk = dynamic_cast<const Chunk *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id));
    return chunk ? Points{chunk->GetLocation()} : Points{};
}

// End 1 comes first and end 2 second; the runway rows' expectations rely on this order.
Points EndsOf(const KV_UID &id) {
    const auto *runway = Dravik_GetRunway(id, *Dravik_GetCurrentCase());
    return runway ? Points{runway->GetLocation_End1(), runway->GetLocation_End2()} : Points{};
}

// The handle is grabbed right at the chunk's location, so the location lands on the release point
// with no offset to allow for.
Points MovedTo(const Points &, const KV_Point<double> &release) {
    return {release};
}

// All the drags run one after another in a single program on a single case. Each ends with an
// undo, so the next finds the chunks where they were first placed; the three runway rows depend on
// this, as they grab the same runway at its original ends and middle.
TEST(MapHandles, EachDragIsOneChangeOfDataAndOneUndoStepAndEscapeRestoresIt) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    auto *point = Dravik_AddPointOfInterest(aCase);
    point->SetLocation(StoreageOfPlane({0, 0}));
    auto *pad = Dravik_AddStaticPad(aCase);
    pad->SetLocation(StoreageOfPlane({300, 200}));
    auto *area = Dravik_AddAvoidanceArea(aCase);
    area->SetLocation(StoreageOfPlane({-200, 100}));
    area->SetRadius(1500);
    auto *runway = Dravik_AddRunway(aCase);
    // The middle of these ends is plane point (0, 0), which is also where the point of interest
    // lies. The GoTo step of each drag decides which chunk is edited and so offers its handles.
    runway->SetLocation_End1(StoreageOfPlane({-1500, -500}));
    runway->SetLocation_End2(StoreageOfPlane({1500, 500}));
    const KV_UID p = point->GetInstanceId(), s = pad->GetInstanceId(), a = area->GetInstanceId(),
                 r = runway->GetInstanceId();
    const Drag drags[] = {
        {"point of interest",
         Dravik_GetPointOfInterestChunkTypeId(),
         p,
         {0, 0},
         [p] { return LocationOf<Dravik_Chunk_PointOfInterest>(p); },
         MovedTo},
        {"static pad",
         Dravik_GetStaticPadChunkTypeId(),
         s,
         {300, 200},
         [s] { return LocationOf<Dravik_Chunk_StaticPad>(s); },
         MovedTo},
        {"avoidance area location",
         Dravik_GetAvoidanceAreaChunkTypeId(),
         a,
         {-200, 100},
         [a] { return LocationOf<Dravik_Chunk_AvoidanceArea>(a); },
         MovedTo},
        {"runway end 1",
         Dravik_GetRunwayChunkTypeId(),
         r,
         {-1500, -500},
         [r] { return EndsOf(r); },
         [](const Points &before, const KV_Point<double> &release) {
             return Points{release, before[1]};
         }},
        {"runway end 2",
         Dravik_GetRunwayChunkTypeId(),
         r,
         {1500, 500},
         [r] { return EndsOf(r); },
         [](const Points &before, const KV_Point<double> &release) {
             return Points{before[0], release};
         }},
        // The middle moves both ends by the same longitude and latitude, its middle to the release.
        {"runway middle",
         Dravik_GetRunwayChunkTypeId(),
         r,
         {0, 0},
         [r] { return EndsOf(r); },
         [](const Points &before, const KV_Point<double> &release) {
             // With ends at (0, 0) and (4, 2) the middle is (2, 1). A release at (5, 5) shifts
             // both ends by (3, 4), to (3, 4) and (7, 6).
             const KV_Point<double> m((before[0].x + before[1].x) / 2, (before[0].y + before[1].y) / 2);
             return Points{{before[0].x + release.x - m.x, before[0].y + release.y - m.y},
                           {before[1].x + release.x - m.x, before[1].y + release.y - m.y}};
         }},
    };
    constexpr size_t N = std::size(drags);
    // Arrays of fixed size, because the steps hold references to their elements; a vector growing
    // in the loop below could move them.
    DragResult results[N];
    POINT downs[N];
    // The hook is called before and after an action, and counting only the second call gives one
    // entry for each.
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (!before)
            Actions.push_back(action);
    });
    MapPaneProgram program;
    std::vector<std::function<void()>> steps{program.Enlarge()};
    for (size_t i = 0; i < N; ++i)
        AddDragSteps(steps, drags[i], results[i], downs[i]);
    RunProgramHere([&] { return program.Make(); }, steps);
    // Taken off again so that later tests don't go on filling the list.
    Dravik_SetUserActionTestHook(nullptr);

    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(drags[i].What);
        const DragResult &result = results[i];
        ASSERT_FALSE(result.Before.empty());
        // Every move a dragging change, the release one change of data.
        ASSERT_GE(result.Actions.size(), 3u);
        // Leaves out the last entry, which belongs to the release and is checked on its own.
        EXPECT_TRUE(std::all_of(result.Actions.begin(), result.Actions.end() - 1, [](int action) {
            return action == Dravik_UserAction_ChangeDataWhileDragging;
        }));
        EXPECT_EQ(result.Actions.back(), Dravik_UserAction_ChangeData);
        ExpectPointsNear(result.After, result.Expected, 1e-9);
        // Adds up the shifts of the first and the last point, since a runway end drag leaves one
        // of them in place. This rules out a drag that passes because nothing moved.
        EXPECT_GT(std::abs(result.After[0].x - result.Before[0].x) +
                      std::abs(result.After.back().x - result.Before.back().x),
                  1e-4);
        EXPECT_EQ(result.UndoSteps, 1);
        ExpectPointsNear(result.Undone, result.Before, 1e-12);
        EXPECT_FALSE(result.DuringEscape == result.Before) << "the handle followed the mouse";
        // Exact equality, unlike the undone points above, which may differ by a rounding error.
        EXPECT_EQ(result.AfterEscape, result.Before);
    }
}

// Calls the handles' drag methods directly, without a running window, under a UID that no chunk
// has.
TEST(MapHandles, AHandleWhoseChunkIsGoneChangesNothing) {
    FreshCase();
    std::vector<int> actions;
    // Records the calls before an action as well as after it, so even an action that was merely
    // begun would show.
    Dravik_SetUserActionTestHook([&](bool, Dravik_UserActionType action) { actions.push_back(action); });
    Dravik_PointOfInterestSelectableObject point;
    Dravik_StaticPadSelectableObject pad;
    Dravik_AvoidanceAreaSelectableObject area;
    Dravik_RunwayEndpointSelectableObject end;
    Dravik_RunwayMiddleSelectableObject middle;
    point.InstanceId = pad.InstanceId = area.InstanceId = end.InstanceId = middle.InstanceId =
        KV_UID::GenerateUnique();
    end.End = 1;
    for (Dravik_SelectableObject *handle :
         std::initializer_list<Dravik_SelectableObject *>{&point, &pad, &area, &end, &middle})
        for (bool cancelled : {false, true}) {
            // Each handle goes through a whole drag twice, once released and once cancelled, as
            // the two endings may take different paths.
            handle->NoteLeftMouseDragBegin({10, 10});
            handle->NoteLeftMouseDragMove({10, 10}, {20, 20});
            handle->NoteLeftMouseDragEnd({10, 10}, {30, 30}, cancelled);
        }
    // The hook refers to the local list, so it must come off before the test returns and the list
    // is destroyed.
    Dravik_SetUserActionTestHook(nullptr);
    EXPECT_TRUE(actions.empty());
}

} // namespace
