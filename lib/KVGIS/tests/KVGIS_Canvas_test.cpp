// The GIS canvas over a recording picture canvas: drawing in other coordinate systems, the scale,
// the zoom level, rough clipping areas, the graphics-state stack, and the justifications of
// bitmaps drawn between corners.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"

#include "KVR_Bitmap.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

KVGIS_CoordinateSystem WebMercator() {
    return KVGIS_GetCoordinateSystem_WebMercator();
}

// Zones of the northern hemisphere, with a false northing of 0.
KVGIS_CoordinateSystem Utm(int32_t zone) {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// Canvas millimetres c = (p - origin) * millimetersPerUnit.
KVCG_AffineTransformation UserToCanvas(KVGIS_Point origin, double millimetersPerUnitX,
                                       double millimetersPerUnitY) {
    // The arguments are, for x and then for y, the constant, the factor of x and the factor of y.
    // With origin (1000, 500) and 0.01 mm per unit, the point (2000, 1500) gives -10 + 20 = 10 and
    // -5 + 15 = 10 mm.
    return KVCG_AffineTransformation(-origin.x * millimetersPerUnitX, millimetersPerUnitX, 0,
                                     -origin.y * millimetersPerUnitY, 0, millimetersPerUnitY);
}

// A recording canvas made ready for drawing with the given user-to-canvas transformation.
std::unique_ptr<RecordingCanvas> PictureCanvas(const KVCG_AffineTransformation &userToCanvas,
                                               double unitsPerMillimeter = 10, uint32_t renderOptions = 0) {
    // The canvas is 200 by 100 mm, which makes (100, 50) its centre; many expected positions below
    // rest on this size. Ten units per millimetre is 254 dots per inch.
    auto canvas = std::make_unique<RecordingCanvas>(KVPIC_Size(200, 100), unitsPerMillimeter,
                                                    KVPIC_Canvas::Destination_Screen, renderOptions);
    canvas->Initialize();
    canvas->SetUserToCanvasTransformation(userToCanvas);
    return canvas;
}

// The tolerance is in the unit of the points compared: degrees, metres or millimetres, as the
// caller has them.
void ExpectNear(const KVGIS_Point &actual, const KVGIS_Point &expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The device lengths of a size in millimetres.
KVPIC_Size DeviceSize(const KVPIC_Canvas &canvas, const KVPIC_Size &millimeters) {
    // Lengths are taken as distances between transformed points, so the offset of the device
    // origin and the downward device y axis drop out.
    const KVCG_AffineTransformation &t = canvas.GetCanvasToDeviceTransformation();
    const KVPIC_Point origin = t.Transform(KVPIC_Point(0, 0));
    return KVPIC_Size(KV_Distance(origin, t.Transform(KVPIC_Point(millimeters.x, 0))),
                      KV_Distance(origin, t.Transform(KVPIC_Point(0, millimeters.y))));
}

// Sets the user-to-canvas transformation that maps the user box onto the canvas's rough clipping
// area (10 mm beyond the recording canvas on every side).
void FitToRoughClippingArea(KVPIC_Canvas &canvas, const KVGIS_BBox &userBox) {
    // The left edge userBox.x lands on area.x and the right edge on area.x + area.width. For an
    // area from -10 to 210 mm and a box from 0 to 440, sx is 0.5, so 0 goes to -10 and 440 to 210.
    // The two axes get their own factors, and the box must have a width and height other than 0.
    const KVPIC_BBox area = canvas.GetRoughClippingAreaInCanvasCoords();
    const double sx = area.width / userBox.width, sy = area.height / userBox.height;
    canvas.SetUserToCanvasTransformation(
        KVCG_AffineTransformation(area.x - userBox.x * sx, sx, 0, area.y - userBox.y * sy, 0, sy));
}

// A UTM zone 14 view about 35.3 N, 97.4 W, 1 mm to 100 m.
struct UtmView : ::testing::Test {
    // The members are initialised in the order of declaration: Center needs Projection, and
    // Picture needs Center, so they must not be reordered.
    KVGIS_CoordinateSystem Projection = Utm(14);
    KVGIS_Point Center = KVGIS_Transform(KVGIS_Point(-97.4, 35.3), LongLat(), Projection);
    // The lower-left corner of the canvas lies 10000 m west and 5000 m south of Center; at 0.01 mm
    // to the metre this puts Center at (100, 50) mm.
    std::unique_ptr<RecordingCanvas> Picture =
        PictureCanvas(UserToCanvas(KVGIS_Point(Center.x - 10000, Center.y - 5000), 0.01, 0.01));
};

} // namespace

TEST_F(UtmView, ScaleIsProjectionMetersPerMeterOfCanvas) {
    KVGIS_Canvas canvas(*Picture, Projection);
    // One millimetre of canvas stands for 100 m, which is 100000 mm.
    EXPECT_NEAR(canvas.GetScale().GetScaleRatio(), 100000, 1e-6);
    EXPECT_EQ(canvas.GetLevelOfDetailScale(), canvas.GetScale());
    // The level-of-detail scale equals the map scale until it is set; setting it must leave the
    // map scale alone.
    canvas.SetLevelOfDetailScale(KVGIS_MapScale(5000));
    EXPECT_EQ(canvas.GetLevelOfDetailScale().GetScaleRatio(), 5000);
    EXPECT_NEAR(canvas.GetScale().GetScaleRatio(), 100000, 1e-6);

    // Measured along the diagonal only: 1 mm to 100 m across, 1 mm to 300 m up.
    Picture->SetUserToCanvasTransformation(UserToCanvas(KVGIS_Point(0, 0), 0.01, 0.01 / 3));
    KVGIS_Canvas anisotropic(*Picture, Projection);
    // A diagonal of 1 m by 1 m, sqrt(2) m long, becomes hypot(0.01, 0.00333) = 0.01054 mm. That is
    // 134.16 m to the millimetre, and the factor 1000 makes it a ratio of about 134164, between
    // the 100000 across and the 300000 up.
    EXPECT_NEAR(anisotropic.GetScale().GetScaleRatio(), std::sqrt(2.0) / std::hypot(0.01, 0.01 / 3) * 1000,
                1e-6);
}

TEST_F(UtmView, DrawingInLongLatLandsWhereTheProjectionPutsIt) {
    KVGIS_Canvas canvas(*Picture, Projection);
    EXPECT_EQ(canvas.GetCoordinateSystem(), Projection);
    canvas.SetCoordinateSystem(LongLat());
    const KVGIS_Point a(-97.45, 35.28), b(-97.35, 35.32);
    canvas.Draw(KVCG_Line(a, b));
    ASSERT_EQ(Picture->Lines.size(), 1u);
    const std::vector<PointList> drawn = SegmentsOf(Picture->Lines[0].Device);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 2u);
    // The recorded line is in device units, so ToCanvas brings it back to millimetres before it is
    // compared with the canvas's own conversion of the same point.
    ExpectNear(Picture->ToCanvas(drawn[0][0]), canvas.GeographicToCanvas(a), 1e-9);
    ExpectNear(Picture->ToCanvas(drawn[0][1]), canvas.GeographicToCanvas(b), 1e-9);
    // The centre of the view is the canvas centre.
    ExpectNear(canvas.GeographicToCanvas(KVGIS_Point(-97.4, 35.3)), KVGIS_Point(100, 50), 1e-6);
    // There and back again must give the starting point, here within 1e-8 degrees; the next check
    // is in metres and so has a much coarser number for its tolerance.
    ExpectNear(canvas.CanvasToGeographic(canvas.GeographicToCanvas(a)), a, 1e-8);
    ExpectNear(canvas.CanvasToProjection(KVGIS_Point(100, 50)), Center, 1e-3);
    ExpectNear(canvas.ProjectionToCanvas(Center), KVGIS_Point(100, 50), 1e-9);

    // Projection drawing ignores the current system; canvas coordinates are millimetres.
    canvas.ProjectionDraw(KVCG_Line(Center, KVGIS_Point(Center.x + 1000, Center.y)));
    ExpectNear(Picture->ToCanvas(SegmentsOf(Picture->Lines[1].Device)[0][1]), KVGIS_Point(110, 50), 1e-6);
    canvas.SetCoordinateSystem(KVGIS_Canvas::CoordinateSystem_Canvas);
    canvas.Draw(KVCG_Line(KVGIS_Point(20, 30), KVGIS_Point(40, 30)));
    ExpectNear(Picture->ToCanvas(SegmentsOf(Picture->Lines[2].Device)[0][0]), KVGIS_Point(20, 30), 1e-9);
    ExpectNear(Picture->ToCanvas(SegmentsOf(Picture->Lines[2].Device)[0][1]), KVGIS_Point(40, 30), 1e-9);
    // For canvas coordinates the picture canvas itself is switched to its canvas system, so the
    // two must be switched back together as well.
    EXPECT_EQ(Picture->GetCoordinateSystem(), KVPIC_Canvas::CoordinateSystem_Canvas);

    canvas.SetToDefaultGraphicsState();
    EXPECT_EQ(canvas.GetCoordinateSystem(), Projection);
    EXPECT_EQ(Picture->GetCoordinateSystem(), KVPIC_Canvas::CoordinateSystem_User);
    canvas.Draw(KVCG_Line(Center, KVGIS_Point(Center.x, Center.y + 1000)));
    ExpectNear(Picture->ToCanvas(SegmentsOf(Picture->Lines[3].Device)[0][1]), KVGIS_Point(100, 60), 1e-6);
}

TEST_F(UtmView, FillsClipsAndTextAreasFollowTheCurrentSystem) {
    KVGIS_Canvas canvas(*Picture, Projection);
    canvas.SetCoordinateSystem(LongLat());
    const KVGIS_Point anchor(-97.4, 35.3);
    // The box is centred on the anchor, which is the centre of the view, so the drawn shape must
    // be centred on (100, 50) mm.
    canvas.Fill(KVCG_Polygon(KVGIS_BBox(-97.41, 35.29, 0.02, 0.02)));
    canvas.PushClippingRegion(KVCG_Polygon(KVGIS_BBox(-97.41, 35.29, 0.02, 0.02)));
    ASSERT_EQ(Picture->Fills.size(), 1u);
    ASSERT_EQ(Picture->Clips.size(), 1u);
    // Fill and clip record their polygons in device coordinates alike, so one check serves both.
    for (const KVCG_Polygon *polygon : {&Picture->Fills[0].Polygon, &Picture->Clips[0]}) {
        const KVPIC_BBox box =
            Picture->GetDeviceToCanvasTransformation().TransformBoundingBox(polygon->GetBoundingBox());
        EXPECT_NEAR(box.x + box.width / 2, 100, 0.05);
        EXPECT_NEAR(box.y + box.height / 2, 50, 0.05);
        // 0.02 by 0.02 degrees at 35.3 N, 1 mm to 100 m, turned by the grid convergence 1.6 degrees
        // east of the zone's central meridian.
        EXPECT_NEAR(box.width, 18.5, 0.1);
    }

    // The recording canvas's texts measure 1 mm a character and 2 mm high.
    const KVCG_Polygon area = canvas.GetTextArea("ABCD", anchor, 1);
    const KVGIS_BBox box = area.GetBoundingBox();
    EXPECT_TRUE(box.Contains(anchor));
    // The text area is 6 mm or 600 m wide, which is about 0.0066 degrees of longitude at this
    // latitude.
    EXPECT_LT(box.width, 0.01); // degrees, not metres or millimetres
    // Four characters and a margin of 1 mm on each side.
    const double widthOnCanvas =
        canvas.GeographicToCanvas(box.GetP2()).x - canvas.GeographicToCanvas(box.GetP1()).x;
    EXPECT_NEAR(widthOnCanvas, 6, 0.05);
}

TEST(KVGIS_CanvasRoughClipping, AnUnboundedPictureCanvasIsUnboundedInEverySystem) {
    auto picture = PictureCanvas(UserToCanvas(KVGIS_Point(0, 0), 0.01, 0.01), 10,
                                 KVPIC_Canvas::RenderOption_InfiniteRoughClippingArea);
    KVGIS_Canvas canvas(*picture, WebMercator());
    // The same huge box is expected in degrees and in metres alike: an unbounded area is handed on
    // as it is and not put through a transformation.
    const KVGIS_BBox unbounded(-1e199, -1e199, 2e199, 2e199);
    EXPECT_EQ(canvas.GetRoughClippingAreaInProjectionCoords(), unbounded);
    for (const KVGIS_CoordinateSystem &cs : {LongLat(), WebMercator(), Utm(31)})
        EXPECT_EQ(canvas.GetRoughClippingArea(cs), unbounded) << Str(cs.GetName());
}

TEST(KVGIS_CanvasRoughClipping, ABoundedViewIsTransformedAndWideLongLatViewsBecomeUnbounded) {
    // Web-Mercator x is linear in longitude and y a function of latitude alone, so a view box maps
    // onto a long-lat box exactly.
    const double metersPerDegree = 6378137 * M_PI / 180;
    // The latitude is in degrees, so dividing by 360 gives half the angle in radians. The function
    // is odd, mercatorY(-25) = -mercatorY(25), which is why the view height below is simply twice
    // the upper edge.
    const auto mercatorY = [](double latitude) {
        return 6378137 * std::log(std::tan(M_PI / 4 + latitude * M_PI / 360));
    };
    // The cases close in on two limits from both sides: a width of 260 degrees and 60 degrees of
    // latitude either side of the equator. Passing one of them is enough to make the area
    // unbounded, while the last case stays just inside both.
    struct Case {
        double WidthDegrees, HalfHeightDegrees;
        bool Bounded;
    } cases[] = {
        {259.99, 25, true}, {260.01, 25, false}, {10, 59.99, true}, {10, 60.01, false}, {259.99, 59.99, true},
    };
    for (const Case &c : cases) {
        // This transformation is a placeholder. The fitting one depends on the canvas's own
        // clipping area, so it can be worked out only once the canvas exists.
        auto picture = PictureCanvas(KVCG_AffineTransformation());
        const KVGIS_BBox view(-c.WidthDegrees / 2 * metersPerDegree, mercatorY(-c.HalfHeightDegrees),
                              c.WidthDegrees * metersPerDegree, 2 * mercatorY(c.HalfHeightDegrees));
        FitToRoughClippingArea(*picture, view);
        // Made after the fit, so that it sees the final transformation.
        KVGIS_Canvas canvas(*picture, WebMercator());
        const KVGIS_BBox projected = canvas.GetRoughClippingAreaInProjectionCoords();
        // Metres of the projection, hence a centimetre of tolerance; the long-lat checks below are
        // in degrees.
        EXPECT_NEAR(projected.width, view.width, 1e-2);
        EXPECT_NEAR(projected.y, view.y, 1e-2);
        const KVGIS_BBox area = canvas.GetRoughClippingArea(LongLat());
        if (c.Bounded) {
            EXPECT_NEAR(area.x, -c.WidthDegrees / 2, 1e-6);
            EXPECT_NEAR(area.width, c.WidthDegrees, 1e-6);
            EXPECT_NEAR(area.y, -c.HalfHeightDegrees, 1e-6);
            EXPECT_NEAR(area.height, 2 * c.HalfHeightDegrees, 1e-6);
        } else {
            EXPECT_EQ(area, KVGIS_BBox(-1e199, -1e199, 2e199, 2e199))
                << c.WidthDegrees << " " << c.HalfHeightDegrees;
        }
        // Another value of the same system finds the same answer; the projection is its own box.
        EXPECT_EQ(canvas.GetRoughClippingArea(KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84)), area);
        EXPECT_EQ(canvas.GetRoughClippingArea(WebMercator()), projected);
    }
}

TEST(KVGIS_CanvasZoomLevel, OnePseudoPixelAsWideAsATilePixel) {
    // At level 0 the whole equator is one tile of 256 pixels. Each level halves the width of a
    // pixel, so dividing by 1024 = 2^10 gives level 10 and by 2048 level 11.
    const double level0MetersPerPixel = KVGIS_Canvas::WebMercatorEquatorMeters / 256;
    struct Case {
        double UnitsPerMillimeter; // 96 dpi gives one device unit per pseudo-pixel, 254 dpi three
        double MetersPerPseudoPixel;
        double Zoom;
    } cases[] = {
        {96 / 25.4, level0MetersPerPixel, 0},
        {96 / 25.4, level0MetersPerPixel / 1024, 10},
        // The rounded width of a level-10 tile pixel.
        {96 / 25.4, 152.874, 10},
        {96 / 25.4, level0MetersPerPixel / 2048, 11},
        {10, level0MetersPerPixel / 1024, 10},
    };
    for (const Case &c : cases) {
        // 254 dots per inch is 2.65 times 96, which rounds to 3 device units per pseudo-pixel; 96
        // / 25.4 = 3.78 units per millimetre gives 1. The 5 merely separates the two resolutions
        // used in the cases.
        const int32_t pseudoPixelFactor = c.UnitsPerMillimeter > 5 ? 3 : 1;
        const double millimetersPerPseudoPixel = pseudoPixelFactor / c.UnitsPerMillimeter;
        // At 10 units per millimetre a pseudo-pixel is 3 / 10 = 0.3 mm wide; if it is to cover
        // 152.874 m, a metre takes about 0.00196 mm.
        const double mmPerMeter = millimetersPerPseudoPixel / c.MetersPerPseudoPixel;
        // This origin puts the projection's (0, 0), a point on the equator, at the centre of the
        // canvas.
        auto picture = PictureCanvas(
            UserToCanvas(KVGIS_Point(-100 / mmPerMeter, -50 / mmPerMeter), mmPerMeter, mmPerMeter),
            c.UnitsPerMillimeter);
        // The scale was worked out from this factor, so another value would make the zoom levels
        // below meaningless; the test stops here in that case.
        ASSERT_EQ(picture->GetPseudoPixelIntegerFactor(), pseudoPixelFactor);
        KVGIS_Canvas canvas(*picture, WebMercator());
        // The rounded width 152.874 shifts the level by about 5e-7, which is still within the
        // tolerance.
        EXPECT_NEAR(canvas.GetZoomLevel(), c.Zoom, 1e-6) << c.MetersPerPseudoPixel;

        // Kept for the life of the canvas, whatever changes meanwhile.
        const double first = canvas.GetZoomLevel();
        canvas.SetLevelOfDetailScale(KVGIS_MapScale(1));
        // One millimetre to the metre would give a very different level if it were worked out
        // anew, so equality shows that the first answer is kept.
        picture->SetUserToCanvasTransformation(UserToCanvas(KVGIS_Point(0, 0), 1, 1));
        EXPECT_EQ(canvas.GetZoomLevel(), first);
    }
}

TEST_F(UtmView, GraphicsStatesKeepTheCurrentSystemInStepWithThePictureCanvas) {
    KVGIS_Canvas canvas(*Picture, Projection);
    // The state the canvas starts with counts as the first, so the first push returns 2.
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    Picture->SetDrawingColor(KVR_Color(1, 2, 3));

    const int32_t second = canvas.PushGraphicsState();
    EXPECT_EQ(second, 2);
    canvas.SetCoordinateSystem(LongLat());
    canvas.SetDrawingColor(KVR_Color(200, 0, 0));
    // Index 0 pops the latest state. The colour that comes back was set on the picture canvas
    // directly, so the pop must restore the picture canvas's state as well as the coordinate
    // system.
    canvas.PopGraphicsState(0);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(Picture->GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(canvas.GetCoordinateSystem(), Projection);
    EXPECT_EQ(canvas.GetDrawingColor(), KVR_Color(1, 2, 3));

    // Popping an earlier index removes that state and every later one.
    canvas.SetCoordinateSystem(Utm(15));
    // The index a is 2, and two more pushes bring the height to 4. Popping a therefore removes
    // states 2, 3 and 4 and returns to what was current at this push, UTM zone 15.
    const int32_t a = canvas.PushGraphicsState();
    canvas.SetCoordinateSystem(LongLat());
    canvas.PushGraphicsState();
    canvas.SetCoordinateSystem(KVGIS_Canvas::CoordinateSystem_Canvas);
    canvas.PushGraphicsState();
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 4);
    canvas.PopGraphicsState(a);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(Picture->GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(canvas.GetCoordinateSystem(), Utm(15));
    // The last states used canvas coordinates, so the picture canvas has to be put back into its
    // user system too.
    EXPECT_EQ(Picture->GetCoordinateSystem(), KVPIC_Canvas::CoordinateSystem_User);

    // While this object lives, a failed assertion throws KV_Exception, which lets the checks below
    // read the condition that failed.
    ScopedAssertAction throwing;
    canvas.PushGraphicsState();
    // The height is 2 here. Index 1 is the starting state, which cannot be popped, and -1 fails
    // the same condition; 3 gets past that one and fails because it lies above the top of the
    // stack.
    for (int32_t bad : {1, -1, 3}) {
        try {
            canvas.PopGraphicsState(bad);
            ADD_FAILURE() << bad;
        } catch (const KV_Exception &e) {
            EXPECT_NE(
                Str(e.GetDescription()).find(bad == 3 ? "StateIndex <= StateStackHeight" : "StateIndex > 1"),
                std::string::npos);
        }
    }
    // A refused pop must leave both stacks as they were.
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 2);
    EXPECT_EQ(Picture->GetGraphicsStateStackHeight(), 2);
}

TEST(KVGIS_CanvasStates, ACanvasOverAPushedPictureCanvasStaysInStepWithIt) {
    auto picture = PictureCanvas(UserToCanvas(KVGIS_Point(0, 0), 0.01, 0.01));
    picture->PushGraphicsState();
    KVGIS_Canvas canvas(*picture, Utm(14));
    const int32_t index = canvas.PushGraphicsState();
    // Indexes follow the picture canvas's stack, which already had two states when the GIS canvas
    // was made.
    EXPECT_EQ(index, 3);
    canvas.SetCoordinateSystem(LongLat());
    canvas.PopGraphicsState(index);
    EXPECT_EQ(canvas.GetCoordinateSystem(), Utm(14));
    EXPECT_EQ(picture->GetGraphicsStateStackHeight(), 2);
    ScopedAssertAction throwing;
    // State 2 was pushed on the picture canvas before this GIS canvas existed, so the GIS canvas
    // must refuse to pop it.
    EXPECT_THROW(canvas.PopGraphicsState(2), KV_Exception);
    EXPECT_EQ(picture->GetGraphicsStateStackHeight(), 2);
}

namespace {
// A picture canvas whose bitmap draws fail.
struct FailingBitmapCanvas : RecordingCanvas {
    void Imp_Draw(const KVR_Bitmap &, KVPIC_Point, KVPIC_Size) override {
        throw KV_Exception("Bitmap", "The bitmap cannot be drawn.");
    }
};
} // namespace

TEST_F(UtmView, BitmapsBetweenCornersAreLeftBottomJustifiedAndTheJustificationsComeBack) {
    KVGIS_Canvas canvas(*Picture, Projection);
    // Deliberately neither left nor bottom, so the anchor checked below shows that the draw sets
    // its own justifications, and the later checks show that it puts these back.
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
    const KVR_Bitmap bitmap;
    // The corners are 2000 by 1000 m apart, which is 20 by 10 mm, and the first lies 10 mm left of
    // and 5 mm below the centre.
    canvas.Draw(bitmap, KVGIS_Point(Center.x - 1000, Center.y - 500),
                KVGIS_Point(Center.x + 1000, Center.y + 500));
    ASSERT_EQ(Picture->Pictures.size(), 1u);
    // 20 x 10 mm with its lower-left corner at canvas (90, 45): device y grows downwards.
    ExpectNear(Picture->ToCanvas(Picture->Pictures[0].Anchor), KVGIS_Point(90, 45), 1e-6);
    ExpectNear(Picture->Pictures[0].Size, DeviceSize(*Picture, KVPIC_Size(20, 10)), 1e-6);
    EXPECT_EQ(Picture->Horizontal, KVPIC_Canvas::HorizontalJustification_Center);
    EXPECT_EQ(canvas.GetVerticalJustification(), KVGIS_Canvas::VerticalJustification_Top);

    // 3000 by 2000 m gives 30 by 20 mm, this time with the lower-left corner at the centre of the
    // view.
    canvas.ProjectionDraw(bitmap, KVGIS_Point(Center.x, Center.y),
                          KVGIS_Point(Center.x + 3000, Center.y + 2000));
    ASSERT_EQ(Picture->Pictures.size(), 2u);
    ExpectNear(Picture->ToCanvas(Picture->Pictures[1].Anchor), KVGIS_Point(100, 50), 1e-6);
    ExpectNear(Picture->Pictures[1].Size, DeviceSize(*Picture, KVPIC_Size(30, 20)), 1e-6);

    FailingBitmapCanvas failing;
    failing.Initialize();
    // Takes over the fixture's view, so the same projection coordinates can be used on the failing
    // canvas.
    failing.SetUserToCanvasTransformation(Picture->GetUserToCanvasTransformation());
    KVGIS_Canvas failingCanvas(failing, Projection);
    failingCanvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Right);
    failingCanvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
    EXPECT_THROW(failingCanvas.Draw(bitmap, Center, KVGIS_Point(Center.x + 100, Center.y + 100)),
                 KV_Exception);
    // Draw and ProjectionDraw are both made to fail before the justifications are looked at, so
    // neither may leave them changed.
    EXPECT_THROW(failingCanvas.ProjectionDraw(bitmap, Center, KVGIS_Point(Center.x + 100, Center.y + 100)),
                 KV_Exception);
    EXPECT_EQ(failing.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Right);
    EXPECT_EQ(failing.GetVerticalJustification(), KVPIC_Canvas::VerticalJustification_Center);
}

TEST(KVGIS_CanvasProjection, ANonCartesianProjectionIsReportedAndTheCanvasStillMade) {
    auto picture = PictureCanvas(UserToCanvas(KVGIS_Point(0, 0), 1, 1));
    {
        // The inner block ends the throwing action before the ignoring one below begins.
        ScopedAssertAction throwing;
        try {
            KVGIS_Canvas canvas(*picture, LongLat());
            ADD_FAILURE();
        } catch (const KV_Exception &e) {
            // The exception text holds the failed condition, which shows that the constructor
            // stopped at the check of the projection and not elsewhere.
            EXPECT_NE(Str(e.GetDescription()).find("aProjectionCoordinateSystem.IsCartesian()"),
                      std::string::npos);
        }
    }
    // With failed assertions ignored the constructor carries on, and the canvas must still be able
    // to draw.
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    KVGIS_Canvas canvas(*picture, LongLat());
    canvas.Draw(KVCG_Line(KVGIS_Point(1, 1), KVGIS_Point(2, 1)));
    EXPECT_EQ(picture->Lines.size(), 1u);
}

TEST_F(UtmView, RotationAngleIsBetweenZeroAnd360) {
    struct Case {
        double Degrees, Expected;
    } cases[] = {{0, 0}, {30, 30}, {-30, 330}, {-179, 181}};
    for (const Case &c : cases) {
        // The angle is read from the user-to-canvas transformation, so each case sets a new one
        // and makes a new GIS canvas over it. Negative turns come back with 360 added: -30 gives
        // 330 and -179 gives 181.
        Picture->SetUserToCanvasTransformation(
            KVCG_AffineTransformation(KVGIS_Point(0, 0), 1, 1, 1, 1, c.Degrees, KVGIS_Point(0, 0)));
        KVGIS_Canvas canvas(*Picture, Projection);
        EXPECT_NEAR(canvas.GetProjectionAxisRotationAngle(), c.Expected, 1e-9) << c.Degrees;
    }
}
