// Arrowheads: barb geometry for the options, the sides, the option checks, and the caller's line
// settings kept.
#include "KVPICTestSupport.h"
#include "KVPIC_Arrowhead.h"

#include "KVPIC_DashLinePattern.h"
#include "KV_Exception.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The canvas is initialised before its coordinate system is chosen, and tests then pass positions
// in millimetres. Being a member of the fixture, it starts with empty recordings in each test.
struct ArrowheadTest : testing::Test {
    void SetUp() override {
        Canvas.Initialize();
        Canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    }
    // The barbs drawn, in canvas millimetres.
    std::vector<PointList> Barbs() const {
        std::vector<PointList> barbs;
        // Recorded lines are in device units, so the points are transformed back before they are
        // compared. Lines and their segments are flattened in drawing order, which lets tests tell
        // the first barb from the second.
        const KVCG_AffineTransformation toCanvas = Canvas.GetDeviceToCanvasTransformation();
        for (const auto &line : Canvas.Lines)
            for (const PointList &part : SegmentsOf(line.Device)) {
                barbs.emplace_back();
                for (const KVPIC_Point &p : part)
                    barbs.back().push_back(toCanvas.Transform(p));
            }
        return barbs;
    }
    RecordingCanvas Canvas{KVPIC_Size(200, 100), 10};
};
} // namespace

TEST_F(ArrowheadTest, DefaultBarbsReturnToTheShaftBehindTheTip) {
    EXPECT_EQ(KVPIC_DefaultArrowheadOptions.SizeInMillimeters, 5);
    EXPECT_EQ(KVPIC_DefaultArrowheadOptions.OuterAngleInDegrees, 35);
    EXPECT_EQ(KVPIC_DefaultArrowheadOptions.InnerAngleInDegrees, 15);
    EXPECT_EQ(KVPIC_DefaultArrowheadOptions.Side, KVPIC_ArrowheadOptions::Side_Both);
    KVPIC_CanvasDrawArrowhead(Canvas, KV_Point<double>(100, 50), 0, KVPIC_DefaultArrowheadOptions);
    const auto barbs = Barbs();
    ASSERT_EQ(barbs.size(), 2u);
    for (const PointList &barb : barbs) {
        ASSERT_EQ(barb.size(), 3u);
        EXPECT_NEAR(barb[0].x, 100, 0.02);
        EXPECT_NEAR(KV_Distance(barb[0], barb[1]), 5, 0.02);
        // Back on the shaft, 5 sin 20 / sin 35 = 2.98 mm behind the tip.
        EXPECT_NEAR(barb[2].y, 50, 0.02);
        // The 20 in the formula is the outer angle less the inner one, 35 - 15. The expected x is
        // therefore about 97.02, and the tolerance of 0.02 mm is a fifth of a device unit at this
        // scale.
        EXPECT_NEAR(100 - barb[2].x, 2.98, 0.02);
    }
    // Right barb first: for an arrow pointing east that is the southern one.
    EXPECT_LT(barbs[0][1].y, 50);
    EXPECT_GT(barbs[1][1].y, 50);
}

TEST_F(ArrowheadTest, SidesAndEqualAnglesGiveTheirBarbs) {
    KVPIC_ArrowheadOptions right;
    right.SetSide(KVPIC_ArrowheadOptions::Side_Right);
    KVPIC_CanvasDrawArrowhead(Canvas, KV_Point<double>(50, 50), 90, right);
    auto barbs = Barbs();
    ASSERT_EQ(barbs.size(), 1u);
    EXPECT_GT(barbs[0][1].x, 50); // east of a north-pointing arrow
    // Without this the barb of the first arrowhead would still be in the list, and the next count
    // would be 3 instead of 2.
    Canvas.Lines.clear();
    KVPIC_ArrowheadOptions stroke;
    stroke.SetAngle(30);
    stroke.SetSize(4);
    KVPIC_CanvasDrawArrowhead(Canvas, KV_Point<double>(50, 50), 45, stroke);
    barbs = Barbs();
    ASSERT_EQ(barbs.size(), 2u);
    for (const PointList &barb : barbs) {
        // With both angles equal their difference is 0, so the distance behind the tip, 4 sin 0 /
        // sin 30, is 0 and the third point falls on the tip.
        EXPECT_NEAR(KV_Distance(barb.front(), barb.back()), 0, 0.02); // out and back
        EXPECT_NEAR(KV_Distance(barb[0], barb[1]), 4, 0.02);
    }
}

TEST_F(ArrowheadTest, BadOptionsAreRefused) {
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    KVPIC_ArrowheadOptions o;
    EXPECT_THROW(o.SetSize(0), KV_Exception);
    // The three refused pairs cover an outer angle of 90, an inner angle larger than the outer
    // one, and an inner angle of 0.
    EXPECT_THROW(o.SetAngle(90, 10), KV_Exception);
    EXPECT_THROW(o.SetAngle(30, 40), KV_Exception);
    EXPECT_THROW(o.SetAngle(30, 0), KV_Exception);
    // Writing the field directly bypasses SetSide, so the bad value has to be caught by the
    // drawing function itself, and before it has drawn a first barb.
    o.Side = static_cast<KVPIC_ArrowheadOptions::SideType>(3);
    EXPECT_THROW(KVPIC_CanvasDrawArrowhead(Canvas, KV_Point<double>(50, 50), 0, o), KV_Exception);
    EXPECT_TRUE(Canvas.Lines.empty());
}

TEST_F(ArrowheadTest, TheCallersLineSettingsAreBackAfterwards) {
    Canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash2));
    Canvas.TurnSmoothingOn();
    Canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Flat);
    // Guards the test's own premise: if the pattern were not active, two unbroken barbs would
    // prove nothing about dashes being switched off.
    ASSERT_TRUE(Canvas.IsDashed());
    KVPIC_CanvasDrawArrowhead(Canvas, KV_Point<double>(50, 50), 0, KVPIC_DefaultArrowheadOptions);
    // Drawn solid: two barbs of one part each, not broken into dashes.
    EXPECT_EQ(Barbs().size(), 2u);
    EXPECT_TRUE(Canvas.IsDashed());
    EXPECT_TRUE(Canvas.IsSmoothingActive());
    EXPECT_EQ(Canvas.GetLineEndcapStyle(), KVPIC_Canvas::LineEndcap_Flat);
}
