#include "KVPIC_Canvas.h"

#include "KVPICTestSupport.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectPointNear(const KVPIC_Point &got, const KVPIC_Point &want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST(CanvasUserTransformation, FitsTheBoxIntoTheCanvas) {
    struct Case {
        const char *what;
        KVPIC_Size extent;
        KVPIC_BBox box;
        bool manual;
        double unitsPerMillimeter;
        double angle;
        KVPIC_Point margin;
        KVPIC_Point user;
        KVPIC_Point canvas;
    };
    const Case cases[] = {
        {"the y extent limits", {200, 100}, {0, 0, 100, 100}, false, 0, 0, {0, 0}, {100, 100}, {150, 100}},
        {"centred", {200, 100}, {0, 0, 100, 100}, false, 0, 0, {0, 0}, {50, 50}, {100, 50}},
        {"the x extent limits", {100, 200}, {0, 0, 400, 100}, false, 0, 0, {0, 0}, {400, 0}, {100, 87.5}},
        {"margin", {200, 100}, {0, 0, 100, 100}, false, 0, 0, {10, 10}, {100, 100}, {140, 90}},
        // A margin wider than half the canvas still leaves 1 mm: the extent grows to 2 m + 1.
        {"margin beyond the extent", {10, 10}, {0, 0, 100, 100}, false, 0, 0, {20, 20}, {100, 100}, {21, 21}},
        {"manual scale", {200, 100}, {0, 0, 100, 100}, true, 0.5, 0, {0, 0}, {51, 50}, {102, 50}},
        {"rotated a quarter turn", {200, 100}, {0, 0, 100, 50}, false, 0, 90, {0, 0}, {100, 25}, {100, 100}},
        // A single point has no extent to fit: it is drawn at scale 1 about the canvas centre.
        {"single point", {200, 100}, {5, 5, 0, 0}, false, 0, 0, {0, 0}, {6, 7}, {101, 52}},
        {"a line along x", {200, 100}, {0, 0, 100, 0}, false, 0, 0, {0, 0}, {100, 0}, {200, 50}},
    };
    for (const Case &c : cases) {
        const KVCG_AffineTransformation t = KVPIC_Canvas::ComputeUserToCanvasTransformation(
            c.extent, c.box, c.manual, c.unitsPerMillimeter, c.angle, c.margin);
        SCOPED_TRACE(c.what);
        ExpectPointNear(t.Transform(c.user), c.canvas);
    }
}

TEST(CanvasInitialize, TransformationsAndFactors) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    EXPECT_DOUBLE_EQ(canvas.GetCanvasToDeviceLengthConversionFactor().x, 10);
    EXPECT_DOUBLE_EQ(canvas.GetCanvasToDeviceLengthConversionFactor().y, 10);
    // The canvas area covers the device area with 0.01 mm to spare on every side.
    const KVCG_AffineTransformation &t = canvas.GetCanvasToDeviceTransformation();
    ExpectPointNear(t.Transform(KVPIC_Point(-0.01, -0.01)), KVPIC_Point(0, 1000), 1e-9);
    ExpectPointNear(t.Transform(KVPIC_Point(200.01, 100.01)), KVPIC_Point(2000, 0), 1e-9);
    ExpectPointNear(canvas.ToCanvas(KVPIC_Point(2000, 0)), KVPIC_Point(200.01, 100.01), 1e-9);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(canvas.GetDestination(), KVPIC_Canvas::Destination_Screen);
}

TEST(CanvasInitialize, PseudoPixelFactorsFollowTheResolution) {
    struct Case {
        double unitsPerMillimeter;
        int32_t integerFactor;
        double realFactor;
        double hybridFactor;
    };
    const double at254 = (254 - 0.001) / 96;
    const Case cases[] = {
        {96 / 25.4, 1, 1, 1},
        {72 / 25.4, 1, 1, 1},
        {192 / 25.4, 2, (192 - 0.001) / 96, 2},
        {10, 3, at254, at254},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas(KVPIC_Size(100, 100), c.unitsPerMillimeter);
        canvas.Initialize();
        EXPECT_EQ(canvas.GetPseudoPixelIntegerFactor(), c.integerFactor) << c.unitsPerMillimeter;
        EXPECT_NEAR(canvas.GetPseudoPixelRealFactor(), c.realFactor, 1e-12) << c.unitsPerMillimeter;
        EXPECT_NEAR(canvas.GetPseudoPixelHybridFactor(), c.hybridFactor, 1e-12) << c.unitsPerMillimeter;
        EXPECT_NEAR(canvas.GetMillimetersPerPseudoPixel_IntegerFactor(),
                    c.integerFactor / c.unitsPerMillimeter, 1e-12);
        EXPECT_NEAR(canvas.GetMillimetersPerPseudoPixel_RealFactor(), c.realFactor / c.unitsPerMillimeter,
                    1e-12);
    }
}

TEST(CanvasInitialize, RoughClippingArea) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    const KVPIC_BBox area = canvas.GetRoughClippingAreaInCanvasCoords();
    // The device area grown by 100 units, mapped back at 200.02 / 2000 and 100.02 / 1000 mm a unit.
    EXPECT_NEAR(area.x, -10.011, 1e-9);
    EXPECT_NEAR(area.y, -10.012, 1e-9);
    EXPECT_NEAR(area.width, 220.022, 1e-9);
    EXPECT_NEAR(area.height, 120.024, 1e-9);
    EXPECT_FALSE(canvas.IsRoughClippingAreaInfinite());
    ExpectPointNear(canvas.GetRoughClippingAreaCenter(), KVPIC_Point(100, 50), 1e-9);
    EXPECT_NEAR(canvas.GetRoughClippingAreaRadius(), std::hypot(220.022, 120.024) / 2, 1e-9);

    RecordingCanvas infinite(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_VectorExport, 4);
    infinite.Initialize();
    EXPECT_TRUE(infinite.IsRoughClippingAreaInfinite());
    EXPECT_EQ(infinite.GetRoughClippingAreaRadius(), 9.9e199);
    EXPECT_EQ(infinite.GetRoughClippingAreaInCanvasCoords(), KVPIC_BBox(-1e199, -1e199, 2e199, 2e199));
}

TEST(CanvasState, DefaultsOfAFreshState) {
    RecordingCanvas canvas;
    canvas.Initialize();
    EXPECT_EQ(canvas.GetCoordinateSystem(), KVPIC_Canvas::CoordinateSystem_User);
    EXPECT_EQ(canvas.GetDrawingColor(), KVR_Color(0, 0, 0));
    EXPECT_EQ(canvas.GetBackgroundColor(), KVR_Color(255, 255, 255));
    EXPECT_EQ(canvas.GetFont(), KVR_AbstractFont());
    EXPECT_EQ(canvas.GetFont().GetHeightInPoints(), 12);
    EXPECT_EQ(canvas.GetLineJustification(), KVPIC_Canvas::LineJustification_AsHorizontal);
    EXPECT_EQ(canvas.GetLineSpacing_Percent(), 100);
    EXPECT_EQ(canvas.GetBackgroundMode(), KVPIC_Canvas::BackgroundMode_Transparent);
    EXPECT_EQ(canvas.GetBrush(), KVPIC_Brush(KVR_Color(255, 255, 255), 100));
    EXPECT_EQ(canvas.GetLineWidthInMillimeters(), 0);
    EXPECT_FALSE(canvas.IsDashed());
    EXPECT_EQ(canvas.GetLineLabelSpacingInMillimeters(), 150);
    EXPECT_EQ(canvas.GetSmoothingParameters().MinSegmentLength, 1);
    EXPECT_EQ(canvas.GetSmoothingParameters().MaxAngle, 3);
    EXPECT_EQ(canvas.GetSmoothingParameters().Tension, 2);
    // Initializing hands every value to the implementation once.
    EXPECT_EQ(canvas.DrawingColorCalls, 1);
    EXPECT_EQ(canvas.LineWidthCalls, 1);
}

TEST(CanvasState, SettersReachTheImplementationOnlyOnAChange) {
    RecordingCanvas canvas;
    canvas.Initialize();
    canvas.SetDrawingColor(KVR_Color(1, 2, 3));
    canvas.SetDrawingColor(KVR_Color(1, 2, 3));
    EXPECT_EQ(canvas.DrawingColorCalls, 2);
    canvas.SetLineWidthInMillimeters(0.5);
    canvas.SetLineWidthInMillimeters(0.5);
    EXPECT_EQ(canvas.LineWidthCalls, 2);
    EXPECT_DOUBLE_EQ(canvas.Width, 5) << "device units";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    canvas.SetLineWidthInMillimeters(nan);
    canvas.SetLineWidthInMillimeters(nan);
    EXPECT_EQ(canvas.LineWidthCalls, 4) << "NaN never equals the current width";
}

TEST(CanvasState, LineWidthUnits) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    canvas.SetLineWidthInPseudoPixels(2, KVPIC_Canvas::PseudoPixelScaling_IntegerFactor);
    EXPECT_NEAR(canvas.GetLineWidthInMillimeters(), 2 * 3 / 10.0, 1e-12);
    canvas.SetLineWidthInPseudoPixels(2, KVPIC_Canvas::PseudoPixelScaling_RealFactor);
    EXPECT_NEAR(canvas.GetLineWidthInMillimeters(), 2 * ((254 - 0.001) / 96) / 10, 1e-12);
    canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(0, 2, 0, 0, 0, 2));
    canvas.SetLineWidthInUserUnits(1.5);
    EXPECT_NEAR(canvas.GetLineWidthInMillimeters(), 3, 1e-12);

    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(canvas.SetLineWidthInPseudoPixels(1, KVPIC_Canvas::PseudoPixelScalingMethodType(2)),
                 KV_Exception);
    EXPECT_NEAR(canvas.GetLineWidthInMillimeters(), 3, 1e-12);
}

TEST(CanvasState, LabelsAndDashesFollowTheirValues) {
    RecordingCanvas canvas;
    canvas.Initialize();
    canvas.SetLineLabelText("A1");
    EXPECT_TRUE(canvas.IsLineLabelingOn());
    canvas.SetLineLabelText("");
    EXPECT_FALSE(canvas.IsLineLabelingOn());
    canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    EXPECT_TRUE(canvas.IsDashed());
    canvas.SetDashLinePattern(KVPIC_DashLinePattern());
    EXPECT_FALSE(canvas.IsDashed());
    canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash2));
    canvas.SetSolidDashPattern();
    EXPECT_FALSE(canvas.IsDashed());
    EXPECT_TRUE(canvas.GetDashLinePattern().IsSolid());
    canvas.SetBrush(KVR_Color(9, 9, 9), 50.9);
    EXPECT_EQ(canvas.GetBrush().GetAlpha(), 127) << "the opacity is cut to 50 percent";
    canvas.SetBrush(KVR_Color(9, 9, 9), 1e300);
    EXPECT_EQ(canvas.GetBrush().GetAlpha(), 255);
    canvas.SetBrush(KVR_Color(9, 9, 9), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(canvas.GetBrush().GetAlpha(), 255);
}

TEST(CanvasState, PushAndPop) {
    RecordingCanvas canvas;
    canvas.Initialize();
    EXPECT_EQ(canvas.PushGraphicsState(), 2);
    canvas.SetDrawingColor(KVR_Color(255, 0, 0));
    EXPECT_EQ(canvas.PushGraphicsState(), 3);
    canvas.SetDrawingColor(KVR_Color(0, 255, 0));
    canvas.PopGraphicsState(0);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 2);
    EXPECT_EQ(canvas.GetDrawingColor(), KVR_Color(255, 0, 0));
    EXPECT_EQ(canvas.Color, KVR_Color(255, 0, 0)) << "the state below is realized again";
    canvas.PushGraphicsState();
    canvas.PopGraphicsState(2);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(canvas.GetDrawingColor(), KVR_Color(0, 0, 0));

    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(canvas.PopGraphicsState(0), KV_Exception) << "the base state stays";
    EXPECT_THROW(canvas.PopGraphicsState(5), KV_Exception);
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
}

TEST(CanvasState, DefaultStateKeepsTheTransformation) {
    RecordingCanvas canvas;
    canvas.Initialize();
    const KVCG_AffineTransformation scale(0, 3, 0, 0, 0, 3);
    canvas.SetUserToCanvasTransformation(scale);
    canvas.SetDrawingColor(KVR_Color(7, 7, 7));
    canvas.SetToDefaultGraphicsState();
    EXPECT_EQ(canvas.GetDrawingColor(), KVR_Color(0, 0, 0));
    EXPECT_EQ(canvas.Color, KVR_Color(0, 0, 0));
    ExpectPointNear(canvas.GetUserToCanvasTransformation().Transform(KVPIC_Point(1, 1)), KVPIC_Point(3, 3));
    ExpectPointNear(canvas.GetCanvasToUserTransformation().Transform(KVPIC_Point(3, 3)), KVPIC_Point(1, 1));
}

TEST(CanvasImplementationDefaults, AnswersOfTheBaseCanvas) {
    RecordingCanvas canvas;
    canvas.Initialize();
    for (int32_t code = 0; code < KVPIC_Canvas::NumCapabilityCodes; ++code)
        EXPECT_EQ(canvas.GetCapability(KVPIC_Canvas::CapabilityCodesType(code)), code == 4) << code;
    EXPECT_EQ(canvas.GetClosestColor(KVR_Color(1, 2, 3)), KVR_Color(1, 2, 3));
    const KVR_FontMetrics m = canvas.KVPIC_Canvas::Imp_GetFontMetricsInDeviceCoords();
    EXPECT_EQ(m.SingleSpaceHeight, 3);
    EXPECT_EQ(m.ExternalLeading, 1);
    EXPECT_EQ(m.Height, 2);
    EXPECT_EQ(m.SpaceWidth, 1);
    // The unit square on every request, not only the first of the process.
    for (int i = 0; i < 2; ++i) {
        const KVCG_Polygon area =
            canvas.KVPIC_Canvas::Imp_GetTextAreaInDeviceCoords("abc", KVPIC_Point(5, 5), 2);
        EXPECT_EQ(area.GetBoundingBox(), KVPIC_BBox(0, 0, 1, 1));
    }
}

TEST(CanvasLayoutChecksum, ChangesWithTheLayoutOnly) {
    auto checksum = [](KVPIC_Size extent, double factor, KVPIC_Canvas::DestinationType destination) {
        RecordingCanvas canvas(extent, factor, destination);
        canvas.Initialize();
        return canvas.GetLayoutChecksum();
    };
    const KV_UID base = checksum({200, 100}, 10, KVPIC_Canvas::Destination_Screen);
    EXPECT_EQ(base, checksum({200, 100}, 10, KVPIC_Canvas::Destination_Screen));
    EXPECT_NE(base, checksum({200, 101}, 10, KVPIC_Canvas::Destination_Screen));
    EXPECT_NE(base, checksum({200, 100}, 11, KVPIC_Canvas::Destination_Screen));
    EXPECT_NE(base, checksum({200, 100}, 10, KVPIC_Canvas::Destination_Printer));
}

class CountingHook : public KVPIC_CanvasHook {
public:
    explicit CountingHook(KVPIC_Canvas &canvas, std::vector<int> &log, int id)
        : KVPIC_CanvasHook(canvas), Log(log), Id(id) {}
    void CanvasLineDrawn(const KVCG_Line &) override { Log.push_back(Id); }

private:
    std::vector<int> &Log;
    int Id;
};

TEST(CanvasHooks, RegisteredInOrderAndRemoved) {
    RecordingCanvas canvas;
    canvas.Initialize();
    std::vector<int> log;
    {
        CountingHook first(canvas, log, 1);
        CountingHook second(canvas, log, 2);
        {
            CountingHook third(canvas, log, 3);
            EXPECT_EQ(canvas.GetNumHooks(), 3);
            canvas.CanvasDraw(KVCG_Line(KVPIC_Point(1, 1), KVPIC_Point(2, 2)));
        }
        canvas.CanvasDraw(KVCG_Line(KVPIC_Point(1, 1), KVPIC_Point(2, 2)));
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(canvas.GetNumHooks(), 0);

    ScopedAssertAction throwOnAssert;
    int unrelated = 0;
    EXPECT_THROW(canvas.RemoveHook(reinterpret_cast<KVPIC_CanvasHook *>(&unrelated)), KV_Exception);
}

TEST(CanvasPersistentPictureSupport, DelayAndAttachment) {
    KVPIC_Canvas_PersistentPictureSupport support;
    support.SetRecommendedAutomaticRedrawDelay(KV_ElapsedTime(int64_t(5000)));
    support.SetRecommendedAutomaticRedrawDelay(KV_ElapsedTime(int64_t(9000)));
    EXPECT_EQ(support.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(), 5000);

    RecordingCanvas canvas;
    canvas.SetPersistentPictureSupport(&support);
    EXPECT_EQ(canvas.GetPersistentPictureSupport(), &support);
    EXPECT_EQ(support.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(), 31504464000000LL);

    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(canvas.SetPersistentPictureSupport(&support), KV_Exception);
    RecordingCanvas other;
    EXPECT_THROW(other.SetPersistentPictureSupport(nullptr), KV_Exception);
}

} // namespace
