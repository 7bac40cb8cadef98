/*
 * Checks how flight tracks appear on the map, mostly by rendering them into pixel images and then
 * counting colours or comparing two images pixel by pixel. Path cutting and the default home view
 * are checked on the returned line and box instead. The drawing tests start from one runway and
 * one track in the current case and give positions in plane metres, which MapImage turns into
 * pixels. The cache tests share the store of kept track lines: they fill it with a redraw from
 * empty, change something, redraw with what was kept, and only then empty it and redraw for
 * reference. Emptying it earlier would leave nothing kept to test.
 */
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_DrawFlightTrack.h"
#include "Dravik_SelectionManager.h"
#include "MapLinesTestSupport.h"

#include "KVGIS_CoordinateSystemInputToken.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies by pointer and length, so the result does not depend on a terminating zero. The
// std::string can be joined with the key suffixes below and is printed readably when an
// expectation fails.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Each inner list becomes one segment of the line, so a list of one point gives a one-point part
// and several lists give parts that are not joined.
KVCG_Line Line(std::initializer_list<std::vector<KVCG_Point>> parts) {
    KVCG_Line line;
    for (const auto &part : parts) {
        line.BeginSegment();
        for (const KVCG_Point &p : part)
            line.AddPoint(p);
        line.EndSegment();
    }
    return line;
}

// Returns one count per part, in order, so a single comparison checks both how many parts there
// are and how each was cut.
std::vector<int> PointsPerPart(const KVCG_Line &line) {
    std::vector<int> counts;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment())
        counts.push_back(it.GetNumPointsInCurrentSegment());
    return counts;
}

TEST(FlightTrackLine, LongStraightPiecesAreCutIntoEqualPieces) {
    const struct {
        double length;
        // Points, not pieces: 5000 stays one piece with 2 points, while 5001 needs two pieces and
        // so 3 points. 7500 also gives 3 points, 3750 apart.
        int points;
    } cases[] = {{5000, 2},
                 {5001, 3},
                 {7500, 3},
                 {12000, 4},
                 {100, 2},
                 // The longest leg the track page takes, and a stored one far beyond it that gets
                 // as many points (it had 200 million).
                 {3048000, 612},
                 {1e12, 612}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const KVCG_Line prepared = Dravik_PreparePathLineForDrawing(Line({{{0, 0}, {c.length, 0}}}));
        // The braces make a vector holding the one value c.points, which also requires the result
        // to have exactly one part. The assertion stops the test here because the spacing check
        // below relies on that count.
        ASSERT_EQ(PointsPerPart(prepared), (std::vector<int>{c.points}));
        // Equal pieces, in order.
        KVCG_LineIterator it(prepared);
        it.IsAnotherSegment();
        // Point k is expected at k / (points - 1) of the length: for 12000 with 4 points that is
        // 0, 4000, 8000 and 12000. The tolerance grows with the length, since a double near 1e12
        // cannot hold a fixed 1e-9; there it comes to about a thousandth.
        for (int k = 0; it.IsAnotherPoint(); it.NextPoint(), ++k)
            EXPECT_NEAR(it.GetPoint().x, c.length * k / (c.points - 1), 1e-9 + 1e-15 * c.length);
    }
    // 12 km gives three pieces of 4 km; a part of one point is dropped, the others kept apart.
    const KVCG_Line two =
        Dravik_PreparePathLineForDrawing(Line({{{0, 0}, {0, 12000}}, {{5, 5}}, {{1, 1}, {2, 2}}}));
    EXPECT_EQ(PointsPerPart(two), (std::vector<int>{4, 2}));
}

// The same call runs before and after each test because the runways and tracks added here go into
// the current case, which is reached globally.
struct TrackHomeViewTest : ::testing::Test {
    void SetUp() override { FreshLinesCase(); }
    void TearDown() override { FreshLinesCase(); }
};

// Compares corner and size to within half a metre, which absorbs rounding in the conversion
// between storage and plane coordinates.
void ExpectBox(const Dravik_BBox &box, double x, double y, double width, double height) {
    EXPECT_NEAR(box.x, x, 0.5);
    EXPECT_NEAR(box.y, y, 0.5);
    EXPECT_NEAR(box.width, width, 0.5);
    EXPECT_NEAR(box.height, height, 0.5);
}

TEST_F(TrackHomeViewTest, OnlyTheFirstStretchOfAnOutboundOrInboundLastLegCounts) {
    // A northbound runway of 1 km; tracks start at its first end heading north.
    const Dravik_Chunk_Runway *runway = AddRunwayAt({0, 0}, {0, 1000});
    const struct {
        const char *what;
        Dravik_FlightTrackTypeType type;
        // Each segment is a pair of size and turn: with angle 0 the first number is a length,
        // otherwise it is the radius and the second number the degrees turned, positive to the
        // right. {20000, 0}, {1000, 180} thus goes 20 km north and turns back through a half
        // circle 2 km wide, whose top is at 21000.
        std::vector<Dravik_PathSegment> path;
        double x, y, width, height;
    } cases[] = {
        {"a departure's last straight leg of 20 km gives its first 3 km",
         Dravik_FlightTrackType_Departure,
         {{20000, 0}},
         0,
         0,
         0,
         3000},
        {"a closed pattern keeps it all", Dravik_FlightTrackType_ClosedPattern, {{20000, 0}}, 0, 0, 0, 20000},
        {"a last leg that is a turn is never shortened",
         Dravik_FlightTrackType_Departure,
         {{20000, 0}, {1000, 180}},
         0,
         0,
         2000,
         21000},
        {"only the last leg is capped",
         Dravik_FlightTrackType_Departure,
         {{5000, 0}, {1000, 90}, {9000, 0}},
         0,
         0,
         4000,
         6000},
    };
    // In the last case the track goes north to 5000, turns right to (1000, 6000) and heads east.
    // Only 3000 of the final 9000 count, so the box ends at x = 4000, while the 5000 of the first
    // leg stays whole.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Dravik_Chunk_FlightTrack *track = AddTrackOn(runway, c.type, {});
        // The path gets its number of segments up front and is then filled by index, so every
        // index must be below that count.
        Dravik_Path path(int32_t(c.path.size()));
        for (size_t i = 0; i < c.path.size(); ++i)
            path.SetSegment(int32_t(i), c.path[i]);
        track->SetPath(path);
        ExpectBox(Dravik_GetFlightTrackDefaultHomeView(track), c.x, c.y, c.width, c.height);
    }
}

TEST_F(TrackHomeViewTest, ATrackWithoutItsRunwayGetsTheDefaultContextAroundWhatItHas) {
    const Dravik_Chunk_Runway *secondary = AddRunwayAt({4000, 0}, {4000, 2000});
    Dravik_Chunk_FlightTrack *track = AddTrackOn(secondary, Dravik_FlightTrackType_Departure, {{3000, 0}});
    // A freshly generated id matches no runway or pad in the case, so the track keeps its path but
    // has no place to start from.
    track->SetRunwayOrPad(KV_UID::GenerateUnique());
    // With nothing to locate, the box is the 8 km radius around the plane origin, hence -8000 and
    // a side of 16000.
    ExpectBox(Dravik_GetFlightTrackDefaultHomeView(track), -8000, -8000, 16000, 16000);
    // The secondary destination is united with the zero box, then widened to the 8 km radius.
    track->SetSecondaryDestinationRunwayOrPad(secondary->GetInstanceId());
    // Uniting the runway from (4000, 0) to (4000, 2000) with the zero box gives 4000 by 2000
    // centred at (2000, 1000). The 8 km radius is then laid around that centre, not around the
    // runway itself.
    ExpectBox(Dravik_GetFlightTrackDefaultHomeView(track), 2000 - 8000, 1000 - 8000, 16000, 16000);
}

// The first leg runs 3 km north from the origin, a right turn of radius 1 km and 90 degrees
// follows (centre at (1000, 3000)), then 3 km east: the map shows 8 km by 5 km, 40 m a millimetre.
struct TrackDrawingTest : ::testing::Test {
    // Also called directly by a test that needs a new case per loop pass. It replaces both runway
    // and track, so ids and pointers taken earlier must be fetched again afterwards.
    void SetUp() override {
        FreshLinesCase();
        Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        // Each role gets its own pure colour, so a pixel's colour alone tells which pass drew it.
        // Line and text of the labels share magenta, which the path line never uses in these
        // tests, so counting magenta finds either.
        plot->SetFlightTracks_Color_Editing(KVR_Red);
        plot->SetFlightTracks_Color_Normal(KVR_Green);
        plot->SetFlightTracks_Color_Background(KVR_Blue);
        plot->SetFlightTracks_LabelLineColor(KVR_Magenta);
        plot->SetFlightTracks_LabelTextColor(KVR_Magenta);
        runway = AddRunwayAt({0, 0}, {0, 1000});
        track = AddTrackOn(runway, Dravik_FlightTrackType_Departure, {{3000, 0}, {1000, 90}, {3000, 0}});
    }
    void TearDown() override { FreshLinesCase(); }

    const Dravik_Chunk_Runway *runway = nullptr;
    Dravik_Chunk_FlightTrack *track = nullptr;
    // Shows x from -2500 to 5500 and y from -500 to 4500, which leaves room around a track that
    // ends at (4000, 4000) for labels on both sides of the first leg.
    KVCG_BBox view{-2500, -500, 8000, 5000};
};

// Pixels of the colour in the strip beside the first leg, 2 to 6 mm off it, on its middle 40 mm.
int BesideFirstLeg(const MapImage &image, int side, KVR_Color color) {
    const POINT leg = image.OfPlane({0, 1500});
    // At 40 m a millimetre the strip runs from 80 m to 240 m off the leg, so it misses the path
    // line itself. side is +1 for east and -1 for west.
    const int near = leg.x + side * 2 * MapImage::PixelsPerMillimeter;
    const int far = leg.x + side * 6 * MapImage::PixelsPerMillimeter;
    // For the west side near is greater than far, so the two are put in order before counting. The
    // 80 pixels up and down are 20 mm each way, which keeps the strip clear of both ends of the
    // leg and of the turn.
    return image.Count(std::min(near, far), leg.y - 80, std::max(near, far), leg.y + 80, color);
}

TEST_F(TrackDrawingTest, EachPassDrawsItsColourAndOnlyTheSingleInstanceItsLengthsAndRadii) {
    // The single instance is drawn in the editing colour when interactive on screen, but in the
    // normal colour when printed without interaction. The lengths and radii appear in both.
    const struct {
        const char *what;
        Dravik_PlotPriorityType priority;
        bool interactive;
        KVPIC_Canvas::DestinationType destination;
        KVR_Color line;
        bool labels;
        int handles;
    } cases[] = {
        {"annotation", Dravik_PlotPriority_Annotation, true, KVPIC_Canvas::Destination_Screen, KVR_Blue,
         false, 0},
        {"multiple instance", Dravik_PlotPriority_MultipleInstance, true, KVPIC_Canvas::Destination_Screen,
         KVR_Green, false, 0},
        {"edited on screen", Dravik_PlotPriority_SingleInstance, true, KVPIC_Canvas::Destination_Screen,
         KVR_Red, true, 4},
        {"printed single instance", Dravik_PlotPriority_SingleInstance, false,
         KVPIC_Canvas::Destination_Printer, KVR_Green, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MapImage image(view, c.destination);
        // An interactive render of nothing drops the handles of the case before.
        image.Render(KV_UID(), Dravik_PlotPriority_Annotation, true);
        // The points checked next are the middles of the first and last legs and the middle of the
        // arc. The latter lies 45 degrees round the circle about (1000, 3000), and 1000 times the
        // sine of 45 degrees is 707.1.
        image.Render(track->GetInstanceId(), c.priority, c.interactive);
        // The path line: each leg and the arc.
        for (const KV_Point<double> &p : {KV_Point<double>(0, 1500), KV_Point<double>(2500, 4000),
                                          KV_Point<double>(1000 - 707.1, 3000 + 707.1)})
            EXPECT_GT(image.CountNear(image.OfPlane(p), 1, c.line), 0) << p.x << " " << p.y;
        // The dimension line of the first leg on its right (east), nothing on its left; the
        // centre cross of the turn.
        EXPECT_EQ(BesideFirstLeg(image, +1, KVR_Magenta) > 0, c.labels);
        EXPECT_EQ(BesideFirstLeg(image, -1, KVR_Magenta), 0);
        EXPECT_EQ(image.CountNear(image.OfPlane({1000, 3000}), 4, KVR_Magenta) > 0, c.labels);
        // The four handles are the ends of the three segments plus the midpoint of the one turn.
        EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), c.handles);
    }
}

// A stored turn of many circles (the page takes ten) draws on the map what one circle and its rest
// draw; the map drew it chord by chord and the editor ended on running out of memory.
TEST_F(TrackDrawingTest, ATurnOfManyCirclesDrawsAsOneCircleAndItsRest) {
    // Replaces only the turn and keeps the legs on either side, so the last leg also shows whether
    // the turn ended at the right place and heading.
    const auto render = [&](double angle) {
        Dravik_Path path = track->GetPath();
        path.SetSegment(1, Dravik_PathSegment(1000, angle));
        track->SetPath(path);
        auto image = std::make_unique<MapImage>(view, KVPIC_Canvas::Destination_Screen);
        image->Render(track->GetInstanceId(), Dravik_PlotPriority_MultipleInstance, true);
        return image;
    };
    // 640 is one circle plus 280 degrees. 1e9 and 1e8 also leave 280 after whole circles (1e9 -
    // 2777777 * 360 = 280), so all three must end at the same point and heading.
    const std::unique_ptr<MapImage> drawn = render(640);
    const int green = drawn->Count(0, 0, MapImage::Width, MapImage::Height, KVR_Green);
    // Without this, two empty images would agree and the comparison below would pass with nothing
    // drawn.
    ASSERT_GT(green, 0);
    for (const double angle : {1e9, 1e8}) {
        SCOPED_TRACE(angle);
        const std::unique_ptr<MapImage> image = render(angle);
        int differ = 0;
        for (int y = 0; y < MapImage::Height; ++y)
            for (int x = 0; x < MapImage::Width; ++x)
                differ += !(image->Pixel(x, y) == drawn->Pixel(x, y));
        // Allows differences of up to one percent of the line's own pixels, not of the whole
        // image, where a misplaced thin line would hardly count.
        EXPECT_LE(differ, green / 100);
    }
}

TEST_F(TrackDrawingTest, ALengthLabelTakesTheOtherSideWhenAnAnnotationLiesOnTheFirst) {
    // Another track 4 mm east of the first leg, drawn as an annotation.
    const Dravik_Chunk_Runway *other = AddRunwayAt({160, -400}, {160, 600});
    // It starts at (160, -400) and runs north to y = 3600, so it passes the whole first leg. 160 m
    // is 4 mm, the middle of the strip from 2 to 6 mm in which the label would otherwise lie.
    Dravik_Chunk_FlightTrack *annotation = AddTrackOn(other, Dravik_FlightTrackType_Departure, {{4000, 0}});
    Dravik_PictureOptions options;
    // Both tracks must be in one set of options, since the label can only avoid what is part of
    // the same picture.
    options.AddElement(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    options.AddElement(annotation->GetInstanceId(), Dravik_PlotPriority_Annotation);
    MapImage image(view, KVPIC_Canvas::Destination_Printer);
    image.Render(options);
    EXPECT_GT(BesideFirstLeg(image, -1, KVR_Magenta), 0);
    // The annotation itself is drawn in the background colour, blue, so it does not add to this
    // count of magenta.
    EXPECT_EQ(BesideFirstLeg(image, +1, KVR_Magenta), 0);
}

TEST_F(TrackDrawingTest, EverySegmentGetsTheHandleOfItsKindUnderItsKey) {
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    // The selection below finds handles only because this render is interactive and for a single
    // instance; the render fills the shared selection manager.
    image.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
    const std::string id = Str(track->GetInstanceId().GetTextRepresentation());
    // The keys count segments from 0. The turn has two handles, one under its plain key at its end
    // and one with a suffix at its middle.
    const struct {
        KV_Point<double> plane;
        std::string key;
    } cases[] = {
        {{0, 3000}, id + "~Segment~0"},
        {{1000, 4000}, id + "~Segment~1"},
        {{1000 - 707.1, 3000 + 707.1}, id + "~Segment~1~CurvedSegmentMidpoint"},
        {{4000, 4000}, id + "~Segment~2"},
    };
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    for (const auto &c : cases) {
        // Selection takes canvas coordinates, so the plane point is converted through the same
        // image that was rendered.
        manager.SelectByLocation(image.CanvasOfPlane(c.plane));
        EXPECT_EQ(Str(manager.GetSelectedKey()), c.key);
    }
    manager.SelectByLocation(image.CanvasOfPlane({0, 3000}));
    // Key and type are checked apart: a straight leg that follows a turn gets another class of
    // handle than the first leg, though their keys have the same form. dynamic_cast gives null for
    // any other type.
    EXPECT_NE(dynamic_cast<Dravik_FlightTrackStraightSegmentEndpointSelectableObject *>(
                  manager.GetSelectedObject()),
              nullptr);
    manager.SelectByLocation(image.CanvasOfPlane({4000, 4000}));
    EXPECT_NE(dynamic_cast<Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject *>(
                  manager.GetSelectedObject()),
              nullptr);
}

// ---- Track lines kept between redraws ----

std::vector<KVR_Color> Pixels(const MapImage &image) {
    // Copies row by row, so the result stays as it was when the same image is rendered again. The
    // tests rely on this to hold several states of one image.
    std::vector<KVR_Color> pixels;
    for (int y = 0; y < MapImage::Height; ++y)
        for (int x = 0; x < MapImage::Width; ++x)
            pixels.push_back(image.Pixel(x, y));
    return pixels;
}

int Differences(const std::vector<KVR_Color> &a, const std::vector<KVR_Color> &b) {
    int n = 0;
    // Compares only up to the shorter list. The lists passed here all come from Pixels and so have
    // the same Width times Height entries.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += !(a[i] == b[i]);
    return n;
}

// What the image shows of the track when every kept line is forgotten first.
std::vector<KVR_Color> RenderedAfresh(MapImage &image, const Dravik_PictureOptions &options) {
    // After this call the cache holds the lines of this very render. The tests therefore use it
    // both for the reference picture and to fill the cache before a change.
    Dravik_EmptyFlightTrackLineCache();
    image.Render(options);
    return Pixels(image);
}

Dravik_PictureOptions TrackAt(const KV_UID &id, Dravik_PlotPriorityType priority) {
    Dravik_PictureOptions options;
    // Needed for the editing colour: a single instance that is not interactive is drawn in the
    // normal colour.
    options.Interactive = true;
    options.AddElement(id, priority);
    return options;
}

using TrackChange = std::function<void(Dravik_Chunk_FlightTrack &track, Dravik_Chunk_Runway &runway)>;

// Moves a storage point by plane metres.
KV_Point<double> MovedInPlane(const KV_Point<double> &storeage, double dx, double dy) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // Runway ends are stored in storage coordinates, so a shift in metres has to go to the plane
    // and back. Both transformations are taken from the current case at the time of the call.
    const KV_Point<double> p = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(storeage);
    return Dravik_GetPlaneToStoreageTransformation(aCase).Transform(KV_Point<double>(p.x + dx, p.y + dy));
}

TEST_F(TrackDrawingTest, AChangeSinceTheLastRedrawIsDrawnAsARedrawFromScratchDrawsIt) {
    const struct {
        const char *what;
        TrackChange change;
    } cases[] = {
        {"a longer first leg",
         [](Dravik_Chunk_FlightTrack &t, Dravik_Chunk_Runway &) {
             // GetPath is copied, changed and set back as a whole; the change reaches the track
             // only through SetPath.
             Dravik_Path path = t.GetPath();
             path.SetSegment(0, Dravik_PathSegment(3500, 0));
             t.SetPath(path);
         }},
        {"the turn to the left",
         [](Dravik_Chunk_FlightTrack &t, Dravik_Chunk_Runway &) {
             Dravik_Path path = t.GetPath();
             path.SetSegment(1, Dravik_PathSegment(1000, -90));
             t.SetPath(path);
         }},
        {"an arrival instead of a departure",
         [](Dravik_Chunk_FlightTrack &t, Dravik_Chunk_Runway &) {
             t.SetFlightTrackType(Dravik_FlightTrackType_Arrival);
         }},
        {"its runway moved 500 m east",
         [](Dravik_Chunk_FlightTrack &, Dravik_Chunk_Runway &r) {
             r.SetLocation_End1(MovedInPlane(r.GetLocation_End1(), 500, 0));
             r.SetLocation_End2(MovedInPlane(r.GetLocation_End2(), 500, 0));
         }},
        {"its runway turned about its first end",
         [](Dravik_Chunk_FlightTrack &, Dravik_Chunk_Runway &r) {
             // The second end goes 1000 m east of the first, so the runway points east instead of
             // north while the track's starting end stays put.
             r.SetLocation_End2(MovedInPlane(r.GetLocation_End1(), 1000, 0));
         }},
        {"another runway",
         [](Dravik_Chunk_FlightTrack &t, Dravik_Chunk_Runway &) {
             t.SetRunwayOrPad(AddRunwayAt({1000, 0}, {1000, 1000})->GetInstanceId());
         }},
        {"the site's reference point moved, so the runway lies elsewhere in plane metres",
         [](Dravik_Chunk_FlightTrack &, Dravik_Chunk_Runway &) {
             // Neither track nor runway is touched here. Only the mapping from storage to plane
             // changes, so kept lines must also depend on the site.
             Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
             const KV_Point<double> reference = site->GetReferencePointLocation();
             site->SetReferencePointLocation(KV_Point<double>(reference.x + 0.01, reference.y));
         }},
        {"a wider line",
         [](Dravik_Chunk_FlightTrack &, Dravik_Chunk_Runway &) {
             // Line width and colours belong to the plot options, so these cases change the
             // drawing without changing the track's geometry.
             Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetFlightTracks_LineWidth(2.5);
         }},
        {"other track colours",
         [](Dravik_Chunk_FlightTrack &, Dravik_Chunk_Runway &) {
             Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
             // The outer loop draws once as a single instance, in the editing colour, and once as
             // an annotation, in the background colour. Both are changed so that the change shows
             // in either pass.
             plot->SetFlightTracks_Color_Editing(KVR_Cyan);
             plot->SetFlightTracks_Color_Background(KVR_Cyan);
         }},
    };
    for (Dravik_PlotPriorityType priority :
         {Dravik_PlotPriority_Annotation, Dravik_PlotPriority_SingleInstance})
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(priority);
            // Each change alters the case for good, so every pass starts from a new one. The
            // options come after it because they hold the new track's id.
            SetUp();
            const Dravik_PictureOptions options = TrackAt(track->GetInstanceId(), priority);
            MapImage image(view, KVPIC_Canvas::Destination_Screen);
            // Gives the picture before the change and leaves its lines in the cache, so that the
            // next render has something out of date to get wrong.
            const std::vector<KVR_Color> before = RenderedAfresh(image, options);
            // The fixture holds the runway as const, so a changeable one is looked up in the case
            // by its id.
            c.change(*track, *Dravik_GetRunway(runway->GetInstanceId(), *Dravik_GetCurrentCase()));
            // Must come before the second RenderedAfresh, which empties the cache; this render is
            // the one that meets lines kept from before the change.
            image.Render(options);
            const std::vector<KVR_Color> kept = Pixels(image);
            const std::vector<KVR_Color> fresh = RenderedAfresh(image, options);
            // Guards the next check: had the change no visible effect, an outdated picture would
            // equal the fresh one and prove nothing.
            ASSERT_GT(Differences(before, fresh), 0) << "the change does not show";
            EXPECT_EQ(Differences(kept, fresh), 0);
        }
}

TEST_F(TrackDrawingTest, TheSiteDeclinationTurnsATrackFromAPadAtTheNextRedraw) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // A pad is used because the declination affects the direction of a track that starts there;
    // the track's own data stay the same when the site changes.
    track->SetRunwayOrPad(Dravik_AddVTOLPad(aCase)->GetInstanceId());
    const Dravik_PictureOptions options = TrackAt(track->GetInstanceId(), Dravik_PlotPriority_Annotation);
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    const std::vector<KVR_Color> before = RenderedAfresh(image, options);
    Dravik_GetSite(aCase)->SetMagneticDeclination(30);
    image.Render(options);
    const std::vector<KVR_Color> kept = Pixels(image);
    const std::vector<KVR_Color> fresh = RenderedAfresh(image, options);
    ASSERT_GT(Differences(before, fresh), 0);
    EXPECT_EQ(Differences(kept, fresh), 0);
}

TEST_F(TrackDrawingTest, APanOrZoomProjectsTheKeptTrackAgainAndAnUnchangedViewDrawsTheSamePixels) {
    // The first view, then each of these in turn, drawn on canvases of the same size.
    const struct {
        const char *what;
        // All views keep the 8 to 5 shape of the first one. The last shows 20 m a millimetre and
        // reaches only from y = 1000 to 3500, so the leg at y = 4000 falls outside it.
        KVCG_BBox view;
        bool moved;
    } cases[] = {
        {"the same view", {-2500, -500, 8000, 5000}, false},
        {"panned 1 km east", {-1500, -500, 8000, 5000}, true},
        {"panned 400 m north", {-2500, -100, 8000, 5000}, true},
        {"zoomed out twice", {-6500, -3000, 16000, 10000}, true},
        {"zoomed in twice", {-500, 1000, 4000, 2500}, true},
    };
    for (Dravik_PlotPriorityType priority :
         {Dravik_PlotPriority_Annotation, Dravik_PlotPriority_SingleInstance})
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(priority);
            const Dravik_PictureOptions options = TrackAt(track->GetInstanceId(), priority);
            MapImage first(view, KVPIC_Canvas::Destination_Screen);
            // Fills the cache in the first view. The next image is another object, but it meets
            // these kept lines because the cache does not belong to an image.
            const std::vector<KVR_Color> before = RenderedAfresh(first, options);
            MapImage next(c.view, KVPIC_Canvas::Destination_Screen);
            next.Render(options);
            // Taken before the line below renders the same image from an empty cache.
            const std::vector<KVR_Color> kept = Pixels(next);
            EXPECT_EQ(Differences(kept, RenderedAfresh(next, options)), 0);
            // Ties the result to the table in both directions: the same view must give identical
            // pixels, and a moved view must differ, which shows that the view really took effect.
            EXPECT_EQ(Differences(before, kept) > 0, c.moved);
            // Back in the first view the track is where it was.
            next.Render(options);
            // The cache was last used for the other view, so this render has to project back
            // without any drift from the earlier projections.
            first.Render(options);
            EXPECT_EQ(Differences(before, Pixels(first)), 0);
        }
}

// The picture drawn in the image's last view through another projection of the map.
std::vector<KVR_Color> RenderedInProjection(MapImage &image, const Dravik_PictureOptions &options,
                                            const KVGIS_CoordinateSystem &projection) {
    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    // Wraps the image's existing canvas, so the drawing lands in the same pixels and Pixels can
    // read it. Only the projection differs from a plain Render.
    KVGIS_Canvas canvas(image.Canvas(), projection);
    picture.RenderGISPicture(canvas);
    return Pixels(image);
}

TEST_F(TrackDrawingTest, AnotherProjectionInTheSameViewProjectsTheKeptTrackAgain) {
    const Dravik_PictureOptions options = TrackAt(track->GetInstanceId(), Dravik_PlotPriority_Annotation);
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    const std::vector<KVR_Color> before = RenderedAfresh(image, options);
    // Centred 0.01 degrees (about a kilometre) north-east of the site's reference point.
    const KV_Point<double> reference = Dravik_GetReferencePointLocation(*Dravik_GetCurrentCase());
    const KVGIS_CoordinateSystem projection = KVGIS_GetDefaultProjectionCoordinateSystem(
        KV_Point<double>(reference.x + 0.01, reference.y + 0.01), Dravik_GetStoreageCoordinateSystem());
    // Uses the lines kept from the render above, in the same view and on the same canvas, so the
    // projection is the only thing that tells the two apart.
    const std::vector<KVR_Color> kept = RenderedInProjection(image, options, projection);
    // Emptied by hand because RenderedAfresh would draw through the image's own projection.
    Dravik_EmptyFlightTrackLineCache();
    const std::vector<KVR_Color> fresh = RenderedInProjection(image, options, projection);
    ASSERT_GT(Differences(before, fresh), 0);
    EXPECT_EQ(Differences(kept, fresh), 0);
}

TEST_F(TrackDrawingTest, ATrackWithoutItsRunwayOrWithoutSegmentsDrawsNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0)
            track->SetRunwayOrPad(KV_UID::GenerateUnique());
        else
            track->SetPath(Dravik_Path());
        MapImage image(view, KVPIC_Canvas::Destination_Screen);
        image.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
        EXPECT_EQ(image.CountDrawn(0, 0, MapImage::Width - 1, MapImage::Height - 1), 0);
        // A track that draws nothing must not leave handles either, since they could be selected
        // at a place where nothing is visible.
        EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0);
    }
}

} // namespace
