// The map's line-like objects on a rendered map, read pixel by pixel: runways (filled strips in the
// areas stage, named beyond End1), radials (a clipped line of bearing with its arrow, kept clear of
// its aid) and arcs (a piece of circle around the aid, named along it), each in its pass's colour,
// their aids in the aids' background colour without a handle, and the three draw stages stacked.

#include "../../../../tests/MapTestSupport.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_SelectionManager.h"
#include "MapProgramSupport.h"
#include "MapRenderSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The options are looked up in the current case on every call, so a reference kept from here
// belongs to the case that was current at that moment. Neither pointer is checked: a current case
// with plot options has to exist first.
Dravik_Chunk_PlotOptions &PlotOptions() {
    return *Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
}

// Chunks take their locations in storeage coordinates, whereas the tests think in plane metres, x
// to the east and y to the north of the reference point. The transformation comes from the current
// case at the time of the call, so convert only after SetUp() has run.
KV_Point<double> StoreageOfPlane(const KV_Point<double> &plane) {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase()).Transform(plane);
}

// The canvas point at a compass bearing and a distance in millimetres from a canvas point.
KV_Point<double> Along(const KV_Point<double> &from, double bearing, double distance) {
    // Bearings run clockwise from north, while cosine and sine expect angles anticlockwise from
    // the x axis, hence 90 minus the bearing. Bearing 0 gives 90 degrees and moves straight up the
    // canvas, bearing 90 gives 0 and moves right; from (30, 45), bearing 45 and distance 10 lead
    // to about (37.07, 52.07).
    const double a = (90 - bearing) * std::numbers::pi / 180;
    return KV_Point<double>(from.x + distance * std::cos(a), from.y + distance * std::sin(a));
}

// Two scales meet in these tests. Objects are placed in plane metres, pixels are looked up in
// canvas millimetres; the reference point falls at (30, 30) on a canvas 60 mm wide and 1 mm stands
// for 100 m. An aid at plane (0, 1500) is therefore looked for at (30, 45). The expected points
// depend on this scale, so changing the rendered map's size or scale means recomputing them.
struct LineObjects : ::testing::Test {
    void SetUp() override {
        FreshCase();
        // PlotOptions() reaches into the current case, so this has to follow FreshCase().
        PlotOptions().SetBackgroundColor(KVR_White);
    }
    void TearDown() override { FreshCase(); }
    // As a member it is built before SetUp() and destroyed after TearDown(), so it spans every
    // render of a test.
    GdiplusSession gdiplus;
    const PassColors colors;
    // Has to differ from the three pass colours: the tests count it separately from the figure's
    // own colour around the same aid.
    const KVR_Color AidColor{120, 60, 0};

    // Colour and label are options of the case, not of this aid, so they apply to every aid in it.
    // With the label off, an aid's name adds no pixels to the counts.
    Dravik_Chunk_NavAid *AddAid(const KV_Point<double> &plane) {
        PlotOptions().SetNavAids_Color_Background(AidColor);
        PlotOptions().SetNavAids_Label(false);
        auto *aid = Dravik_AddNavAid(*Dravik_GetCurrentCase());
        aid->SetLocation(StoreageOfPlane(plane));
        return aid;
    }
    // The three outline colours are set together so that a pixel's colour tells which pass drew
    // the runway. They are case-wide and overwrite what was set before; a test wanting another
    // colour must set it after this call. Ends and width are in metres.
    Dravik_Chunk_Runway *AddRunway(const KV_Point<double> &end1, const KV_Point<double> &end2, double width) {
        PlotOptions().SetRunways_OutlineColor_Editing(colors.Editing);
        PlotOptions().SetRunways_OutlineColor_Normal(colors.Normal);
        PlotOptions().SetRunways_OutlineColor_Background(colors.Background);
        auto *runway = Dravik_AddRunway(*Dravik_GetCurrentCase());
        runway->SetLocation_End1(StoreageOfPlane(end1));
        runway->SetLocation_End2(StoreageOfPlane(end2));
        runway->SetWidth(width);
        return runway;
    }
    // The radial refers to its aid by instance id, so the aid must have been added first. The
    // heading is magnetic: the site's declination is added to it when the line is drawn, as the
    // declination case further down shows.
    Dravik_Chunk_Radial *AddRadial(const Dravik_Chunk_NavAid *aid, double heading) {
        PlotOptions().SetRadials_Color_Editing(colors.Editing);
        PlotOptions().SetRadials_Color_Normal(colors.Normal);
        PlotOptions().SetRadials_Color_Background(colors.Background);
        auto *radial = Dravik_AddRadial(*Dravik_GetCurrentCase());
        radial->SetNavAid(aid->GetInstanceId());
        radial->SetHeading(heading);
        return radial;
    }
    // The arc starts at the heading and sweeps clockwise by the angle, at the radius in metres:
    // heading 0 with angle 90 covers north to east, and radius 1000 lies 10 mm from the aid on the
    // canvas.
    Dravik_Chunk_Arc *AddArc(const Dravik_Chunk_NavAid *aid, double heading, double angle, double radius) {
        PlotOptions().SetArcs_Color_Editing(colors.Editing);
        PlotOptions().SetArcs_Color_Normal(colors.Normal);
        PlotOptions().SetArcs_Color_Background(colors.Background);
        auto *arc = Dravik_AddArc(*Dravik_GetCurrentCase());
        arc->SetNavAid(aid->GetInstanceId());
        arc->SetHeading(heading);
        arc->SetAngle(angle);
        arc->SetRadius(radius);
        return arc;
    }
};

TEST_F(LineObjects, EachDrawsInItsPassColourWhereItsGeometryFalls) {
    // A runway 2 km long and 300 m wide along the x axis; a radial east and an arc from north to
    // east around an aid 1,500 m north of the reference point.
    Dravik_Chunk_Runway *runway = AddRunway({-1000, 0}, {1000, 0}, 300);
    PlotOptions().SetRunways_Label(false);
    Dravik_Chunk_NavAid *aid = AddAid({0, 1500});
    Dravik_Chunk_Radial *radial = AddRadial(aid, 90);
    Dravik_Chunk_Arc *arc = AddArc(aid, 0, 90, 1000);
    PlotOptions().SetRadials_Label(false);
    PlotOptions().SetArcs_Label(false);
    // Canvas points worked out from the plane geometry. The runway is 20 mm by 3 mm around (30,
    // 30), so its outline runs along y 28.5 and 31.5 and x 20 and 40, while (30, 30) is fill and
    // (45, 30) lies past its end. The radial starts from the aid at (30, 45); (33, 45) is still in
    // the gap kept free around the aid, and (20, 45) lies behind it. The arc is probed near both
    // ends and in its middle, then on the two bearings it must not reach.
    const struct {
        const char *what;
        const Dravik_Chunk *chunk;
        // Where the element's colour must be, and where it must not.
        std::vector<KV_Point<double>> on, off;
    } objects[] = {
        {"runway outline", runway, {{25, 31.5}, {35, 28.5}, {20, 30}, {40, 30}}, {{30, 30}, {45, 30}}},
        {"radial east of its aid", radial, {{40, 45}, {55, 45}}, {{30, 45}, {33, 45}, {20, 45}}},
        {"arc north to east",
         arc,
         {Along({30, 45}, 45, 10), Along({30, 45}, 5, 10), Along({30, 45}, 85, 10)},
         {Along({30, 45}, 180, 10), Along({30, 45}, 270, 10)}},
    };
    for (const auto &object : objects)
        for (const Placement &placement : Placements) {
            SCOPED_TRACE(std::string(object.what) + ", " + placement.What);
            // Each object is rendered on its own, so the pass colours that the other two objects
            // share with it cannot get into its counts.
            const RenderedMapImage map =
                RenderMapImage(OptionsWith(object.chunk->GetInstanceId(), placement));
            // Expected is a pointer to a member of PassColors, so the placement picks which of the
            // fixture's three colours this render must show.
            const KVR_Color expected = colors.*placement.Expected;
            for (const auto &p : object.on)
                EXPECT_GT(map.Count(expected, p, 0.35), 0) << p.x << " " << p.y;
            for (const auto &p : object.off)
                EXPECT_EQ(map.Count(expected, p, 0.35), 0) << p.x << " " << p.y;
            for (KVR_Color PassColors::*c :
                 {&PassColors::Editing, &PassColors::Normal, &PassColors::Background})
                if (!(colors.*c == expected)) {
                    // A circle of 30 mm about the middle touches all four edges and leaves out
                    // only the corners, so a stray pixel of another pass is noticed nearly
                    // anywhere on the map.
                    EXPECT_EQ(map.Count(colors.*c, {30, 30}, 30), 0);
                }
            // The runway's inside takes its fill colour; the figures' aid its background colour and no
            // handle, whatever pass draws the figure.
            if (object.chunk == runway)
                EXPECT_EQ(map.At({30, 30}), PlotOptions().GetRunways_FillColor());
            else
                EXPECT_GT(map.Count(AidColor, {30, 45}, 3), 10);
        }
    // Edited on screen, only the runway makes handles (its ends and middle).
    RenderMapImage(OptionsWith(runway->GetInstanceId(), Placements[3]));
    // The image is dropped here; what matters is the selection manager, which holds the handles of
    // the latest render. The count must be read before anything else is rendered.
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 3);
    for (const Dravik_Chunk *figure :
         {static_cast<const Dravik_Chunk *>(radial), static_cast<const Dravik_Chunk *>(arc)}) {
        RenderMapImage(OptionsWith(figure->GetInstanceId(), Placements[3]));
        EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0);
    }
}

TEST_F(LineObjects, AreasLieUnderLinesAndLinesUnderPointsOfTheSamePass) {
    // On the canvas the runway covers x 20 to 45 and y 28 to 32. The radial runs along y 30 from
    // the aid at x 5, through the runway and under the point at (40, 30), so all three stages
    // overlap on one line.
    Dravik_Chunk_Runway *runway = AddRunway({-1000, 0}, {1500, 0}, 400);
    Dravik_Chunk_NavAid *aid = AddAid({-2500, 0});
    Dravik_Chunk_Radial *radial = AddRadial(aid, 90);
    PlotOptions().SetPointsOfInterest_Color_Normal(KVR_Color(255, 0, 255));
    auto *point = Dravik_AddPointOfInterest(*Dravik_GetCurrentCase());
    point->SetLocation(StoreageOfPlane({1000, 0}));
    // Listed points first, areas last: the stages decide the order, not the list.
    Dravik_PictureOptions options;
    for (const Dravik_Chunk *chunk :
         {static_cast<const Dravik_Chunk *>(point), static_cast<const Dravik_Chunk *>(radial),
          static_cast<const Dravik_Chunk *>(runway)})
        options.AddElement(chunk->GetInstanceId(), Dravik_PlotPriority_MultipleInstance);
    const RenderedMapImage map = RenderMapImage(options);
    // Runway outline and radial share the normal colour, but the outline is 2 mm away at y 28 and
    // 32. Within 0.3 mm of (25, 30) that colour can only be the radial, and the wider 1 mm circle
    // below must still show fill beside the thin line.
    EXPECT_GT(map.Count(colors.Normal, {25, 30}, 0.3), 0) << "the radial over the runway's fill";
    EXPECT_GT(map.Count(PlotOptions().GetRunways_FillColor(), {25, 30}, 1), 0);
    EXPECT_GT(map.Count(KVR_Color(255, 0, 255), {40, 30}, 1), 10);
    EXPECT_EQ(map.Count(colors.Normal, {40, 30}, 0.2), 0) << "the point over the radial";
}

TEST_F(LineObjects, ARunwayIsNamedBeyondEnd1OnlyWhenItsLabelIsOnAndItsEndsDiffer) {
    Dravik_Chunk_Runway *runway = AddRunway({-1000, 0}, {1000, 0}, 100);
    runway->SetInstanceName("RWY");
    // Counts name pixels within 2 mm of a point. The name has the same colour as the outline, so
    // the points keep clear of the runway: it spans x 20 to 40, and the circles cover x 15 to 19
    // and 41 to 45.
    const auto namePixels = [&](bool label, const KV_Point<double> &beyond) {
        PlotOptions().SetRunways_Label(label);
        return RenderMapImage(OptionsWith(runway->GetInstanceId(), Placements[2]))
            .Count(colors.Normal, beyond, 2);
    };
    EXPECT_GT(namePixels(true, {17, 30}), 10) << "left of End1";
    EXPECT_EQ(namePixels(true, {43, 30}), 0) << "nothing beyond End2";
    EXPECT_EQ(namePixels(false, {17, 30}), 0);
    // Both ends on one point: no name, and the three handles on it.
    runway->SetLocation_End2(runway->GetLocation_End1());
    EXPECT_EQ(namePixels(true, {17, 30}), 0);
    // Rendered again in the editing placement, because the name counts above use one that draws in
    // the normal colour. Coinciding ends must still give separate handles rather than one merged
    // handle.
    RenderMapImage(OptionsWith(runway->GetInstanceId(), Placements[3]));
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 3);
}

TEST_F(LineObjects, ARadialKeepsInsideTheCanvasWithItsArrowAndNameAtTheFarEnd) {
    // The aid lies off the canvas to the west: the line crosses the canvas, its arrow at the east edge.
    Dravik_Chunk_NavAid *aid = AddAid({-5000, 0});
    Dravik_Chunk_Radial *radial = AddRadial(aid, 90);
    radial->SetInstanceName("R090");
    PlotOptions().SetRadials_Label(false);
    RenderedMapImage map = RenderMapImage(OptionsWith(radial->GetInstanceId(), Placements[2]));
    EXPECT_GT(map.Count(colors.Normal, {5, 30}, 0.3), 0);
    EXPECT_GT(map.Count(colors.Normal, {57, 30}, 0.3), 0);
    EXPECT_EQ(map.Count(colors.Normal, {59, 30}, 0.3), 0) << "2.5 mm inside the edge";
    // The arrow's barbs, 5 mm back from the tip at 15 degrees off the shaft.
    EXPECT_GT(map.Count(colors.Normal, {57.5 - 4.83, 30 + 1.29}, 0.4), 0);
    // With the tip at x 57.5, a barb ends 5 * cos 15 = 4.83 mm back and 5 * sin 15 = 1.29 mm to
    // the side, at about (52.67, 31.29) and (52.67, 28.71).
    EXPECT_GT(map.Count(colors.Normal, {57.5 - 4.83, 30 - 1.29}, 0.4), 0);
    // The two circles cover y 30.3 to 32.7 and 27.3 to 29.7, leaving out the shaft at y 30. With
    // the label off, nothing in the radial's colour may appear beside the line.
    const int offLine = map.Count(colors.Normal, {45, 31.5}, 1.2) + map.Count(colors.Normal, {45, 28.5}, 1.2);
    EXPECT_EQ(offLine, 0);
    PlotOptions().SetRadials_Label(true);
    map = RenderMapImage(OptionsWith(radial->GetInstanceId(), Placements[2]));
    EXPECT_GT(map.Count(colors.Normal, {47, 31}, 2) + map.Count(colors.Normal, {47, 29}, 2), 10)
        << "the name before the arrow";
    // Turned the other way the radial runs into the canvas's west edge only to leave it: the aid
    // is beyond, so nothing of it is drawn.
    radial->SetHeading(270);
    map = RenderMapImage(OptionsWith(radial->GetInstanceId(), Placements[2]));
    EXPECT_EQ(map.Count(colors.Normal, {30, 30}, 29), 0);
    // A magnetic declination turns the line: 90 magnetic with 90 east is due south.
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetMagneticDeclination(90);
    radial->SetHeading(90);
    aid->SetLocation(StoreageOfPlane({0, 0}));
    map = RenderMapImage(OptionsWith(radial->GetInstanceId(), Placements[2]));
    // The aid is now at (30, 30) and the bearing is 90 + 90 = 180, so the line passes (30, 15).
    // Without the declination it would run east through (45, 30), which must stay empty.
    EXPECT_GT(map.Count(colors.Normal, {30, 15}, 0.3), 0);
    EXPECT_EQ(map.Count(colors.Normal, {45, 30}, 1), 0);
}

TEST_F(LineObjects, AnArcIsNamedOutsideItAndAFigureWithoutItsAidDrawsNothing) {
    Dravik_Chunk_NavAid *aid = AddAid({0, 0});
    Dravik_Chunk_Arc *arc = AddArc(aid, 0, 90, 2000);
    arc->SetInstanceName("ARC");
    // Returns the normal-coloured pixels just outside the arc and well inside it. The arc lies 20
    // mm from the aid; the outer circles cover 21.5 to 23.5 mm and the inner one 14 to 18 mm, so
    // the arc itself is in neither and whatever is counted is the name.
    const auto outside = [&](bool label) {
        PlotOptions().SetArcs_Label(label);
        const RenderedMapImage map = RenderMapImage(OptionsWith(arc->GetInstanceId(), Placements[2]));
        int n = 0;
        // Steps of 5 degrees at 22.5 mm are about 1.96 mm apart, so circles of 1 mm radius just
        // overlap and leave no gap along the middle of the band. A pixel may be counted twice,
        // which does no harm to a test for zero or for more than 10.
        for (double bearing = 0; bearing <= 90; bearing += 5)
            n += map.Count(colors.Normal, Along({30, 30}, bearing, 22.5), 1);
        const int inside = map.Count(colors.Normal, Along({30, 30}, 45, 16), 2);
        return std::pair<int, int>(n, inside);
    };
    EXPECT_EQ(outside(false), (std::pair<int, int>(0, 0)));
    const auto [named, inside] = outside(true);
    EXPECT_GT(named, 10) << "the name just outside the arc";
    EXPECT_EQ(inside, 0);
    Dravik_Chunk_Radial *radial = AddRadial(aid, 45);
    for (Dravik_NavAidFigureChunk *figure :
         {static_cast<Dravik_NavAidFigureChunk *>(arc), static_cast<Dravik_NavAidFigureChunk *>(radial)}) {
        // A newly generated id matches no aid in the case, so the figure has no centre to draw
        // from. Neither its own colour nor the aid's may appear, and it must get through drawing
        // without failing.
        figure->SetNavAid(KV_UID::GenerateUnique());
        const RenderedMapImage map = RenderMapImage(OptionsWith(figure->GetInstanceId(), Placements[2]));
        EXPECT_EQ(map.Count(colors.Normal, {30, 30}, 29) + map.Count(AidColor, {30, 30}, 29), 0);
    }
}

TEST_F(LineObjects, EveryObjectOfACaseAppearsWhereItsLocationFallsInItsOwnColour) {
    // One of each kind the map draws here, each in a colour of its own, all as annotations of one
    // map; the picture is kept for a person to look at.
    struct Kind {
        const char *what;
        Dravik_Chunk *chunk;
        KVR_Color color;
        KV_Point<double> where; // plane metres
    };
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_PlotOptions &o = PlotOptions();
    auto *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetLocation(StoreageOfPlane({-2000, 2000}));
    o.SetPointsOfInterest_Color_Background(KVR_Color(230, 0, 0));
    auto *target = Dravik_AddTarget(aCase);
    target->SetLocation(StoreageOfPlane({2000, 2000}));
    o.SetTargets_Color_Background(KVR_Color(0, 160, 0));
    auto *waypoint = Dravik_AddWaypoint(aCase);
    waypoint->SetLocation(StoreageOfPlane({-2000, -2000}));
    o.SetWaypoints_Color_Background(KVR_Color(0, 0, 230));
    auto *vtol = Dravik_AddVTOLPad(aCase);
    vtol->SetLocation(StoreageOfPlane({2000, -2000}));
    o.SetVTOLPads_Color_Background(KVR_Color(200, 120, 0));
    auto *pad = Dravik_AddStaticPad(aCase);
    pad->SetLocation(StoreageOfPlane({0, -2200}));
    o.SetStaticPads_Color_Background(KVR_Color(150, 0, 150));
    // The profiles are tied to the pad by its id and are not added to the picture's elements
    // below; only the pad is listed.
    for (double heading : {90.0, 200.0}) {
        auto *profile = Dravik_AddStaticProfile(aCase);
        profile->SetStaticPad(pad->GetInstanceId());
        profile->SetHeading(heading);
    }
    Dravik_Chunk_NavAid *aid = AddAid({0, 1000});
    // Must come after AddAid(), which sets the aids' background colour itself. The same holds for
    // the radial, arc and runway colours below: set before their helper, they would be overwritten
    // and the search for the kind's own colour would fail.
    o.SetNavAids_Color_Background(KVR_Color(0, 150, 150));
    Dravik_Chunk_Radial *radial = AddRadial(aid, 45);
    o.SetRadials_Color_Background(KVR_Color(100, 100, 0));
    Dravik_Chunk_Arc *arc = AddArc(aid, 270, 120, 800);
    o.SetArcs_Color_Background(KVR_Color(0, 90, 200));
    auto *area = Dravik_AddAvoidanceArea(aCase);
    area->SetLocation(StoreageOfPlane({-1800, 0}));
    area->SetRadius(500);
    o.SetAvoidanceAreas_Color_Background(KVR_Color(120, 0, 0));
    Dravik_Chunk_Runway *runway = AddRunway({-1000, -800}, {1000, -800}, 150);
    o.SetRunways_OutlineColor_Background(KVR_Color(60, 60, 60));
    // Each point lies on a part drawn in the kind's colour, not always at its location. The radial
    // is taken 1,000 m out at 45 degrees, the arc at its start due west of the aid, the avoidance
    // area on its western rim at x -2300, and the runway on its northern edge, half of its 150 m
    // width above y -800.
    const Kind kinds[] = {
        {"point of interest", poi, KVR_Color(230, 0, 0), {-2000, 2000}},
        {"target", target, KVR_Color(0, 160, 0), {2000, 2000}},
        {"waypoint", waypoint, KVR_Color(0, 0, 230), {-2000, -2000}},
        {"VTOL pad", vtol, KVR_Color(200, 120, 0), {2000, -2000}},
        {"static pad", pad, KVR_Color(150, 0, 150), {0, -2200}},
        {"navigation aid", aid, KVR_Color(0, 150, 150), {0, 1000}},
        {"radial", radial, KVR_Color(100, 100, 0), {0 + 1000 * 0.7071, 1000 + 1000 * 0.7071}},
        {"arc", arc, KVR_Color(0, 90, 200), {-800, 1000}},
        {"avoidance area", area, KVR_Color(120, 0, 0), {-1800 - 500, 0}},
        {"runway", runway, KVR_Color(60, 60, 60), {0, -800 + 75}},
    };
    Dravik_PictureOptions options;
    // Interactive is on, so the final count of zero handles comes from the annotation priority and
    // not from a picture that offers none anyway.
    options.Interactive = true;
    for (const Kind &kind : kinds)
        options.AddElement(kind.chunk->GetInstanceId(), Dravik_PlotPriority_Annotation);
    const RenderedMapImage map = RenderMapImage(options);
    map.SavePng("dravik-map-every-kind.png");
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.what);
        EXPECT_GT(map.Count(kind.color, map.CanvasOfPlane(kind.where), 1), 0);
    }
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0) << "annotations offer no handles";
}

// Drawing a figure also draws its aid, in another colour and without a handle, although both go
// through the same context. Anything changed for the aid has to be put back before Draw() returns,
// or the next chunk drawn with that context would inherit it.
TEST_F(LineObjects, DrawingAFigureLeavesTheContextAsItWas) {
    Dravik_Chunk_NavAid *aid = AddAid({0, 0});
    Dravik_Chunk_Radial *radial = AddRadial(aid, 45);
    Dravik_Chunk_Arc *arc = AddArc(aid, 0, 90, 1000);
    DrawContextOnRecordingCanvas drawing;
    Dravik_SelectionManager manager;
    manager.BeginUpdate();
    for (const Dravik_Chunk *figure :
         {static_cast<const Dravik_Chunk *>(radial), static_cast<const Dravik_Chunk *>(arc)})
        for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
            Dravik_ChunkDrawContext &context = drawing.Context;
            context.PlotPriority = Dravik_PlotPriority_SingleInstance;
            context.SelectionManager = &manager;
            context.DrawStage = KVPIC_DrawStageType(stage);
            figure->Draw(context);
            EXPECT_EQ(context.PlotPriority, Dravik_PlotPriority_SingleInstance);
            EXPECT_EQ(context.SelectionManager, &manager);
            EXPECT_EQ(context.DrawStage, stage);
            // Each clipping area opened on the canvas during drawing must be closed again; one
            // left open would affect whatever is drawn next.
            EXPECT_EQ(context.Canvas.GetPictureCanvas().GetLinesFromTextAreasClippingCount(), 0);
        }
    manager.EndUpdate();
    // Guards the checks above: a figure that drew nothing would leave the context unchanged and
    // pass them all.
    EXPECT_FALSE(drawing.Canvas.Lines.empty()) << "the figures drew";
    EXPECT_EQ(manager.GetNumObjects(), 0) << "the aid drawn for a figure offers no handle";
}

} // namespace
