#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawFlightProfile.h"
#include "Dravik_SelectionManager.h"
#include "MapLinesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

const KVR_Color ArrowEditing = KVR_Olive, ArrowNormal = KVR_Teal, ArrowBackground = KVR_Purple;

// A track 6 km north from the origin with a profile of points at 1, 3 and 5 km; the map shows
// 8 km by 5 km around its middle, 40 m a millimetre.
struct ProfileDrawingTest : ::testing::Test {
    void SetUp() override {
        FreshLinesCase();
        Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        plot->SetFlightTracks_Color_Editing(KVR_Red);
        plot->SetFlightTracks_Color_Normal(KVR_Green);
        plot->SetFlightTracks_Color_Background(KVR_Blue);
        plot->SetFlightProfiles_ArrowColor_Editing(ArrowEditing);
        plot->SetFlightProfiles_ArrowColor_Normal(ArrowNormal);
        plot->SetFlightProfiles_ArrowColor_Background(ArrowBackground);
        plot->SetFlightProfiles_CalloutColor(KVR_Magenta);
        // The segment table, shown on paper, would cover the points drawn under it.
        Dravik_TableDisplayOptions table = plot->GetTableOptions_ProfileSegments();
        table.Show = false;
        plot->SetTableOptions_ProfileSegments(table);
        runway = AddRunwayAt({0, 0}, {0, 1000});
        track = AddTrackOn(runway, Dravik_FlightTrackType_Departure, {{6000, 0}});
        profile = AddProfileOn(track, {1000, 3000, 5000});
    }
    void TearDown() override { FreshLinesCase(); }

    void Render(MapImage &image, Dravik_PlotPriorityType priority, bool interactive) {
        // An interactive render of nothing drops the handles of the case before.
        image.Render(KV_UID(), Dravik_PlotPriority_Annotation, true);
        image.Render(profile->GetInstanceId(), priority, interactive);
    }
    // Pixels of the colour within 6 mm of a point of the profile.
    int NearPoint(const MapImage &image, double distance, KVR_Color color) {
        return image.CountNear(image.OfPlane({0, distance}), 6 * MapImage::PixelsPerMillimeter, color);
    }

    const Dravik_Chunk_Runway *runway = nullptr;
    Dravik_Chunk_FlightTrack *track = nullptr;
    Dravik_Chunk_FlightProfile *profile = nullptr;
    KVCG_BBox view{-4000, 500, 8000, 5000};
};

TEST_F(ProfileDrawingTest, EachPassDrawsItsTrackColourArrowsOnlyWhereTheyBelongAndLabelsInTheSingleInstance) {
    const struct {
        const char *what;
        Dravik_PlotPriorityType priority;
        bool interactive;
        KVPIC_Canvas::DestinationType destination;
        KVR_Color line, arrow;
        bool arrows, labels;
        int handles;
    } cases[] = {
        {"annotation", Dravik_PlotPriority_Annotation, true, KVPIC_Canvas::Destination_Screen, KVR_Blue,
         ArrowBackground, true, false, 0},
        {"multiple instance", Dravik_PlotPriority_MultipleInstance, true, KVPIC_Canvas::Destination_Screen,
         KVR_Green, ArrowNormal, false, false, 0},
        {"edited on screen", Dravik_PlotPriority_SingleInstance, true, KVPIC_Canvas::Destination_Screen,
         KVR_Red, ArrowEditing, true, true, 6},
        {"printed", Dravik_PlotPriority_SingleInstance, false, KVPIC_Canvas::Destination_Printer, KVR_Green,
         ArrowNormal, true, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MapImage image(view, c.destination);
        Render(image, c.priority, c.interactive);
        EXPECT_GT(image.CountNear(image.OfPlane({0, 2000}), 1, c.line), 0);
        for (double d : {1000.0, 3000.0, 5000.0}) {
            SCOPED_TRACE(d);
            EXPECT_EQ(NearPoint(image, d, c.arrow) > 0, c.arrows);
            EXPECT_EQ(NearPoint(image, d, KVR_Magenta) > 0, c.labels);
        }
        EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), c.handles);
    }
}

TEST_F(ProfileDrawingTest, ArrowsPointTheWayTheAircraftFliesAgainstTheTrackWhenInbound) {
    // Both tracks leave the runway's first end: the departure northwards, the arrival (laid out
    // from the runway backwards) southwards, flown northwards. Either way the aircraft flies
    // north and the barbs trail south of the point.
    for (auto type : {Dravik_FlightTrackType_Departure, Dravik_FlightTrackType_Arrival}) {
        SCOPED_TRACE(type);
        track->SetFlightTrackType(type);
        const double y = type == Dravik_FlightTrackType_Departure ? 3000 : -3000;
        MapImage image(KVCG_BBox(-4000, y - 2500, 8000, 5000), KVPIC_Canvas::Destination_Screen);
        Render(image, Dravik_PlotPriority_Annotation, false);
        const POINT p = image.OfPlane({0, y});
        const int r = 5 * MapImage::PixelsPerMillimeter;
        EXPECT_GT(image.Count(p.x - r, p.y + 8, p.x + r, p.y + r, ArrowBackground), 0);
        EXPECT_EQ(image.Count(p.x - r, p.y - r, p.x + r, p.y - 8, ArrowBackground), 0);
    }
}

TEST_F(ProfileDrawingTest, APointWithoutLabelTextKeepsItsArrowAndPointHandleButGetsNoLabel) {
    Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
    points[0].SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_None);
    points[1].SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_Manual);
    points[1].SetManualLabelText("   ");
    profile->SetSegments(points);
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 3 + 1);
    for (double d : {1000.0, 3000.0}) {
        EXPECT_GT(NearPoint(image, d, ArrowEditing), 0);
        EXPECT_EQ(NearPoint(image, d, KVR_Magenta), 0);
    }
    EXPECT_GT(NearPoint(image, 5000, KVR_Magenta), 0);
}

TEST_F(ProfileDrawingTest, AManualLabelSitsAtItsHeadingAndDistanceFromItsPoint) {
    Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
    points[2].SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
    points[2].SetManualLabelLocation_Direction(90);
    points[2].SetManualLabelLocation_Distance(30);
    profile->SetSegments(points);
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    // East of the point by 30 mm and a little more: the label's middle.
    const KV_Point<double> point = image.CanvasOfPlane({0, 5000});
    manager.SelectByLocation(KV_Point<double>(point.x + 34, point.y));
    EXPECT_EQ(Str(manager.GetSelectedKey()),
              Str(profile->GetInstanceId().GetTextRepresentation()) + "~Segment~2~LabelPosition");
    manager.SelectByLocation(point);
    EXPECT_EQ(Str(manager.GetSelectedKey()),
              Str(profile->GetInstanceId().GetTextRepresentation()) + "~Segment~2");
}

TEST_F(ProfileDrawingTest, AProfileWhoseTrackIsMissingOrUnanchoredDrawsNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0)
            profile->SetFlightTrack(KV_UID::GenerateUnique());
        else
            track->SetRunwayOrPad(KV_UID());
        MapImage image(view, KVPIC_Canvas::Destination_Screen);
        Render(image, Dravik_PlotPriority_SingleInstance, true);
        EXPECT_EQ(image.CountDrawn(0, 0, MapImage::Width - 1, MapImage::Height - 1), 0);
        EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 0);
        const Dravik_BBox home = Dravik_GetFlightProfileDefaultHomeView(profile);
        EXPECT_NEAR(home.x, -8000, 1e-6);
        EXPECT_NEAR(home.y, -8000, 1e-6);
        EXPECT_NEAR(home.width, 16000, 1e-6);
        EXPECT_NEAR(home.height, 16000, 1e-6);
    }
}

TEST_F(ProfileDrawingTest, TheHomeViewHoldsThePointsNearTheGroundOnly) {
    const struct {
        const char *what;
        double distance, height;
        double top;
    } cases[] = {
        // The track's own view covers the first 3 km of its last leg.
        {"points up to 5 km", 5000, 300, 5000},
        {"a point at 5.5 km, 1524 m up", 5500, 1524, 5500},
        {"a point at 5.5 km, higher", 5500, 1600, 5000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Dravik_Chunk_FlightProfile::SegmentArray before = profile->GetSegments();
        Dravik_Chunk_FlightProfile::SegmentArray points = before;
        Dravik_FlightProfileSegment extra = points[2];
        extra.SetDistance(c.distance);
        extra.SetAltitude(Dravik_Altitude(c.height, Dravik_AltitudeReference_AGL));
        points.Append(extra);
        profile->SetSegments(points);
        const Dravik_BBox home = Dravik_GetFlightProfileDefaultHomeView(profile);
        EXPECT_NEAR(home.y, 0, 1e-6);
        EXPECT_NEAR(home.y + home.height, c.top, 1e-6);
        profile->SetSegments(before);
    }
}

} // namespace

namespace {

KVCG_BBox LabelArea(const Dravik_Chunk_FlightProfile *profile, int index) {
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    const KV_String key = profile->GetInstanceId().GetTextRepresentation() + "~Segment~" +
                          KV_String(std::to_string(index).c_str()) + "~LabelPosition";
    manager.UpdateSelectedObject(key);
    const Dravik_SelectableObject *handle = manager.GetSelectedObject();
    return handle ? handle->GetArea().GetBoundingBox() : KVCG_BBox(0, 0, -1, -1);
}

bool Overlap(const KVCG_BBox &a, const KVCG_BBox &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(ProfileDrawingTest, ManualLabelsAreDrawnFirstSoAutomaticOnesKeepOffThem) {
    // The later point's label is placed by hand just east of the earlier point, where that one's
    // automatic label would go first.
    Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
    points[1].SetDistance(1200);
    points[1].SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
    points[1].SetManualLabelLocation_Direction(150);
    points[1].SetManualLabelLocation_Distance(9);
    profile->SetSegments(points);
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    const KVCG_BBox automatic = LabelArea(profile, 0), manual = LabelArea(profile, 1);
    ASSERT_GT(automatic.width, 0);
    ASSERT_GT(manual.width, 0);
    EXPECT_FALSE(Overlap(automatic, manual));
    // Without the manual label the automatic one takes that very place.
    points[1].SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_None);
    profile->SetSegments(points);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    EXPECT_TRUE(Overlap(LabelArea(profile, 0), manual));
}

bool Holds(const KVCG_BBox &box, const KV_Point<double> &p) {
    return box.x <= p.x && p.x <= box.x + box.width && box.y <= p.y && p.y <= box.y + box.height;
}

// An automatic label takes the first candidate that covers nothing drawn before it: another
// object's name counts as drawn, as its lines do.
TEST_F(ProfileDrawingTest, AnAutomaticLabelKeepsOffTheNameOfAnObjectDrawnBeforeIt) {
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    const KVCG_BBox free = LabelArea(profile, 0);
    ASSERT_GT(free.width, 0);
    // A runway 10 mm north of that place, its strip clear of it, its name in 48 points (about
    // 17 mm high) hanging into it from the runway's first end.
    const KV_Point<double> end1(free.x + free.width / 2, free.y + free.height + 10);
    const auto plane = [&](const KV_Point<double> &canvas) {
        const KV_Point<double> point = image.CanvasOfPlane({0, 1000});
        return KV_Point<double>((canvas.x - point.x) * 40, 1000 + (canvas.y - point.y) * 40);
    };
    Dravik_Chunk_Runway *named = AddRunwayAt(plane(end1), plane({end1.x, end1.y + 20}));
    named->SetInstanceName("RW36");
    named->SetWidth(20);
    KVR_AbstractFont font = Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->GetRunways_LabelFont();
    font.SetHeightInPoints(48);
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetRunways_LabelFont(font);
    Dravik_PictureOptions options;
    options.Interactive = true;
    options.AddElement(named->GetInstanceId(), Dravik_PlotPriority_Annotation);
    options.AddElement(profile->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    image.Render(KV_UID(), Dravik_PlotPriority_Annotation, true);
    image.Render(options);
    const KVCG_BBox moved = LabelArea(profile, 0);
    ASSERT_GT(moved.width, 0);
    // A point of the name, 12 mm under the runway's end.
    const KV_Point<double> name(end1.x, end1.y - 12);
    EXPECT_TRUE(Holds(free, name));
    EXPECT_FALSE(Holds(moved, name));
    // The strip without its name leaves the place free.
    Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetRunways_Label(false);
    image.Render(options);
    EXPECT_TRUE(Holds(LabelArea(profile, 0), name));
}

// A candidate reaching beyond the canvas is never taken: a point 4 mm under the canvas's top edge
// gets its label inside the canvas, where the free map would have had it reach past the edge.
TEST_F(ProfileDrawingTest, AnAutomaticLabelStaysInsideTheCanvas) {
    const KVCG_BBox nearTheTop{view.x, 5000 + 4 * 40 - view.height, view.width, view.height};
    MapImage image(nearTheTop, KVPIC_Canvas::Destination_Screen);
    Render(image, Dravik_PlotPriority_SingleInstance, true);
    const double width = MapImage::Width / MapImage::PixelsPerMillimeter,
                 height = MapImage::Height / MapImage::PixelsPerMillimeter; // canvas millimetres
    const KV_Point<double> point = image.CanvasOfPlane({0, 5000});
    ASSERT_NEAR(point.y, height - 4, 0.01);
    const KVCG_BBox label = LabelArea(profile, 2);
    ASSERT_GT(label.width, 0);
    EXPECT_GE(label.x, 0);
    EXPECT_GE(label.y, 0);
    EXPECT_LE(label.x + label.width, width);
    EXPECT_LE(label.y + label.height, height);
    // The point at 3 km, far from the edges, takes the first candidate: east of its point, its
    // middle at the point's height. At the point near the top that candidate reaches past the edge.
    const KVCG_BBox first = LabelArea(profile, 1);
    const KV_Point<double> second = image.CanvasOfPlane({0, 3000});
    EXPECT_NEAR(first.y + first.height / 2, second.y, 0.1);
    EXPECT_GT(point.y + first.height / 2, height);
}

} // namespace
