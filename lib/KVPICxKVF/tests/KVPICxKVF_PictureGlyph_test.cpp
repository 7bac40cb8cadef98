#include "KVPICxKVFTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double MmPerPixel = 25.4 / 96;

// ---- The view's arithmetic, on a glyph outside any window ----

struct KVPICxKVF_PictureGlyphView : ::testing::Test {
    void SetUp() override { EnsureFrameworkInitialized(); }
    QuadrantPicture picture;
};

TEST_F(KVPICxKVF_PictureGlyphView, ExtentReasonableSizeAndHomeViewFollowTheControlsSize) {
    struct Case {
        int width, height;
        double extentX, extentY;
        bool reasonable;
    };
    // The sunken border takes 2 pixels a side; the extent never falls below 1 mm.
    const Case cases[] = {
        {104, 104, 100 * MmPerPixel, 100 * MmPerPixel, true},
        {54, 54, 50 * MmPerPixel, 50 * MmPerPixel, false},
        {104, 4, 100 * MmPerPixel, 1.0, false},
        {104, 2, 100 * MmPerPixel, 1.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
        glyph.Place(KVF_Rectangle(0, 0, c.width, c.height));
        EXPECT_NEAR(glyph.GetCanvasExtentInMillimeters().x, c.extentX, 1e-9);
        EXPECT_NEAR(glyph.GetCanvasExtentInMillimeters().y, c.extentY, 1e-9);
        EXPECT_EQ(glyph.CanvasIsReasonableSize(), c.reasonable);
        EXPECT_EQ(glyph.IsViewEstablished(), c.reasonable);
    }
}

TEST_F(KVPICxKVF_PictureGlyphView, TooSmallAControlRetriesTheHomeViewUntilItIsEnlarged) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 54, 54));
    EXPECT_FALSE(glyph.IsViewEstablished());
    glyph.Place(KVF_Rectangle(0, 0, 404, 204));
    ASSERT_TRUE(glyph.IsViewEstablished());
    // The 100-unit box fills the height less 5 mm above and below, centred.
    const double height = 200 * MmPerPixel;
    EXPECT_NEAR(ViewScale(glyph), (height - 10) / 100, 1e-9);
    const KVPIC_Point low = glyph.GetUserToCanvasTransformation().Transform(KVPIC_Point(0, 0));
    EXPECT_NEAR(low.y, 5.0, 1e-9);
    EXPECT_NEAR(low.x, (400 * MmPerPixel - (height - 10)) / 2, 1e-9);
}

TEST_F(KVPICxKVF_PictureGlyphView, ClientAndCanvasConversionsRoundAsTheScreenDoes) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(10, 20, 204, 104));
    struct Case {
        KVF_Point client;
        KVPIC_Point canvas;
    };
    // The picture area starts 2 pixels inside the box; canvas y runs upwards from its bottom.
    const Case cases[] = {
        {{12, 22}, {0, 100 * MmPerPixel}},
        {{12, 122}, {0, 0}},
        {{212, 122}, {200 * MmPerPixel, 0}},
        {{62, 72}, {50 * MmPerPixel, 50 * MmPerPixel}},
    };
    for (const Case &c : cases) {
        const KVPIC_Point canvas = glyph.ClientToCanvas(c.client);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-9);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-9);
        EXPECT_EQ(glyph.CanvasToClient(canvas), c.client);
    }
    // Half a pixel rounds down, anything more up: ceil(v - 0.5).
    EXPECT_EQ(glyph.CanvasToClient(KVPIC_Point(10.5 * MmPerPixel, 0)).x, 12 + 10);
    EXPECT_EQ(glyph.CanvasToClient(KVPIC_Point(10.51 * MmPerPixel, 0)).x, 12 + 11);
}

TEST_F(KVPICxKVF_PictureGlyphView, ResizingKeepsTheCentreAndTheScale) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    glyph.Zoom(3.0, KVPIC_Point(20, 30), KVPICxKVF_PictureGlyph::CoordSystem_User);
    const KVPIC_Point centre = glyph.GetCanvasCenterInUserCoords();
    const double scale = ViewScale(glyph);
    glyph.Place(KVF_Rectangle(0, 0, 504, 204));
    EXPECT_NEAR(ViewScale(glyph), scale, 1e-12);
    const KVPIC_Point after = ClientToUser(glyph, glyph.GlyphToClient(KVF_Point(252, 102)));
    EXPECT_NEAR(after.x, centre.x, 1e-9);
    EXPECT_NEAR(after.y, centre.y, 1e-9);
}

TEST_F(KVPICxKVF_PictureGlyphView, ZoomKeepsTheFixedPointAndRefusesAViewThatWouldBeSingular) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    const KVPIC_Point fixedCanvas(20, 60);
    const KVPIC_Point fixedUser =
        glyph.ConvertToUserCoords(fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    const double scale = ViewScale(glyph);
    glyph.Zoom(4.0, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    EXPECT_NEAR(ViewScale(glyph), 4 * scale, 1e-12);
    const KVPIC_Point back = glyph.GetUserToCanvasTransformation().Transform(fixedUser);
    EXPECT_NEAR(back.x, fixedCanvas.x, 1e-9);
    EXPECT_NEAR(back.y, fixedCanvas.y, 1e-9);

    // Factors that would make the view collapse or overflow change nothing; an ordinary one after
    // them still works.
    for (double factor : {1e-300, 1e300, 0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(factor);
        const double before = ViewScale(glyph);
        EXPECT_FALSE(glyph.CanZoom(factor));
        glyph.Zoom(factor, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
        EXPECT_EQ(ViewScale(glyph), before);
    }
    for (int i = 0; i < 2000; ++i)
        glyph.Zoom(0.5, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    const KVCG_AffineTransformation inverse = glyph.GetCanvasToUserTransformation();
    const KVPIC_Point u = inverse.Transform(KVPIC_Point(1, 1));
    EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
    EXPECT_GT(ViewScale(glyph), 0.0);
    EXPECT_TRUE(glyph.CanZoom(2.0));
}

TEST_F(KVPICxKVF_PictureGlyphView, AZoomByZeroThroughTheUncheckedPathIsReported) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    const std::string log = ReportedAssertions(
        [&] { glyph.ZoomImp(0.0, KVPIC_Point(0, 0), KVPICxKVF_PictureGlyph::CoordSystem_Canvas); });
    EXPECT_NE(log.find("ZoomFactor > 0.0"), std::string::npos) << log;
}

TEST_F(KVPICxKVF_PictureGlyphView, DisplayOnlyGlyphTakesNoFocusAndLeavesKeysCommandsAndUpdatesAlone) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    EXPECT_FALSE(glyph.IsFocusable());
    const double scale = ViewScale(glyph);
    KVF_DownKeyMessage plus('+');
    glyph.HandleKey(plus, true);
    EXPECT_FALSE(plus.IsHandled());
    KVPICxKVF_GotoHomeViewCommandUpdateMessage update;
    glyph.HandleUpdate(update, true);
    EXPECT_FALSE(update.IsHandled());
    EXPECT_EQ(ViewScale(glyph), scale);

    PlacedPictureGlyph interactive(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    EXPECT_TRUE(interactive.IsFocusable());
}

TEST_F(KVPICxKVF_PictureGlyphView, TheSetMouseToolUpdateIsCheckedForTheCurrentToolInEveryGlyph) {
    ScopedMouseTool zoom(KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool());
    PlacedPictureGlyph a(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    PlacedPictureGlyph b(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    // Choosing the pan tool in one glyph changes it for both.
    KVPICxKVF_SetMouseToolCommandMessage choose(KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool());
    a.HandleCommand(choose, true);
    EXPECT_TRUE(choose.IsHandled());
    for (KVPICxKVF_PictureGlyph *g :
         {static_cast<KVPICxKVF_PictureGlyph *>(&a), static_cast<KVPICxKVF_PictureGlyph *>(&b)}) {
        KVPICxKVF_SetMouseToolCommandUpdateMessage pan(
            KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool());
        KVPICxKVF_SetMouseToolCommandUpdateMessage zoomUpdate(
            KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool());
        g->HandleUpdate(pan, true);
        g->HandleUpdate(zoomUpdate, true);
        EXPECT_TRUE(pan.Enabled && pan.ToggleState);
        EXPECT_TRUE(zoomUpdate.Enabled && !zoomUpdate.ToggleState);
    }
}

} // namespace
