/*
 * Drives a GIS map control without a window and checks its zoom levels, snapping, saved viewports,
 * coordinate conversions, scale and panning, along with the options that prepare a drawing
 * adaptor. The fixture owns one Web Mercator picture and one map glyph showing it, and places the
 * glyph in a 404 by 304 rectangle before each test. A test then sets a level or a centre and reads
 * the view back through the control's own conversions. Viewports are also written to a registry
 * folder and read back, with a caller-supplied fallback for incomplete or non-finite entries.
 */
#include "../../KVPICxKVF/tests/KVPICxKVFTestSupport.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Web Mercator offsets of a million metres cost the view's inverse some digits: levels and
// degrees are compared to about a centimetre.
// A map drawn in Web Mercator over a box of 200 km about the given long-lat.
class WebMercatorPicture : public KVGIS_Picture {
public:
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override {
        return KVGIS_GetCoordinateSystem_WebMercator();
    }
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override {
        // The centre is given in degrees but the box must be in the projection's metres, so it is
        // transformed first. The box starts 100,000 m below and left of that point and is 200,000
        // m on a side, which leaves the point in its middle.
        const KV_Point<double> c =
            KVGIS_Transform(KV_Point<double>(10, 50), KVGIS_GetWGS84LongLatCoordinateSystem(),
                            KVGIS_GetCoordinateSystem_WebMercator());
        return KVPIC_BBox(c.x - 100000, c.y - 100000, 200000, 200000);
    }
};

// A map control outside any window whose web-tile snapping a test chooses.
class MapGlyph : public KVGISxKVF_GISPictureGlyph {
public:
    using KVGISxKVF_GISPictureGlyph::KVGISxKVF_GISPictureGlyph;
    // Stands in for the layout a window would do. The rectangle has to be stored before
    // AcceptLayout, which is given no size of its own.
    void Place(const KVF_Rectangle &r) {
        BoundingBox = r;
        AcceptLayout();
    }
    // The three overrides read plain fields at every call, so a test can switch snapping on or
    // change its method halfway through with the same glyph.
    bool ConstrainToSlippyMapZoomLevels() const override { return Constrain; }
    ConstrainToSlippyMapZoomLevelMethodType GetConstrainToSlippyMapZoomLevelMethod() const override {
        return Method;
    }
    int32_t GetConstrainToSlippyMapZoomLevelResolution() const override { return Resolution; }

    // Off at the start, so fractional levels such as 7.5 and 9.25 stay as they were set.
    bool Constrain = false;
    ConstrainToSlippyMapZoomLevelMethodType Method =
        ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel;
    int32_t Resolution = 1;
};

struct KVGISxKVF_GISPictureGlyphView : ::testing::Test {
    void SetUp() override {
        EnsureFrameworkInitialized();
        glyph.Place(KVF_Rectangle(0, 0, 404, 304));
    }
    KVPIC_Point Centre() const { return glyph.GetCanvasCenterInCanvasCoords(); }
    WebMercatorPicture picture;
    // Declared after the picture whose address it takes: members are built in order and destroyed
    // in reverse, so the picture outlives the glyph.
    MapGlyph glyph{&picture};
};

TEST_F(KVGISxKVF_GISPictureGlyphView, ZoomLevelsGiveTheWebTilePseudoPixelWidths) {
    // The width is the equator's 40,075,016.69 m divided by 256 times 2 to the level. Level 10
    // gives 40,075,016.69 / 262,144 = 152.874 m, and a fractional level follows the same formula.
    const struct {
        double level, metres;
    } cases[] = {{10, 152.874}, {2, 39135.758}, {18, 0.597164}, {7.5, 864.786}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        glyph.SetZoomLevel(c.level);
        // The tolerance is relative because the widths run from 0.6 m to 39 km and the expected
        // ones are rounded to a few decimals.
        EXPECT_NEAR(glyph.GetPseudoPixelWidthInWebMercatorMeters(), c.metres, c.metres * 1e-5);
        EXPECT_NEAR(glyph.GetZoomLevel(), c.level, 1e-9);
    }
}

TEST_F(KVGISxKVF_GISPictureGlyphView, SnappingFollowsTheMethodAndResolution) {
    using G = KVGISxKVF_GISPictureGlyph;
    // Zooming out takes the level below, yet 7.99 counts as having reached 8 while 7.97 does not.
    // Zooming to the closest sends the tie at 7.5 down to 7. Resolution 2 allows half levels, so
    // 7.3 goes to 7.5. The results stay within 2 and 23: 1.2 rises to 2 even when the method zooms
    // out, and 26.2 drops to 23.
    const struct {
        G::ConstrainToSlippyMapZoomLevelMethodType method;
        int32_t resolution;
        double from, to;
    } cases[] = {
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel, 1, 7.99, 8},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel, 1, 7.97, 7},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel, 1, 7.5, 7},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel, 1, 7.51, 8},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel, 2, 7.3, 7.5},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel, 2, 7.2, 7.0},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel, 1, 1.2, 2},
        {G::ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel, 1, 26.2, 23},
    };
    glyph.Constrain = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        glyph.Method = c.method;
        glyph.Resolution = c.resolution;
        glyph.SetZoomLevelImp(c.from, Centre(), G::CoordSystem_Canvas);
        // Has to be taken before the snap, while the starting level still decides which map point
        // lies under canvas point (10, 20).
        const KVPIC_Point fixedUser = glyph.ConvertToUserCoords(KVPIC_Point(10, 20), G::CoordSystem_Canvas);
        glyph.RespondToZoomChange(KVPIC_Point(10, 20), G::CoordSystem_Canvas);
        EXPECT_NEAR(glyph.GetZoomLevel(), c.to, 1e-7);
        // The fixed point of the snap stays where it was on the screen.
        const KVPIC_Point back = glyph.ConvertToCanvasCoords(fixedUser, G::CoordSystem_User);
        EXPECT_NEAR(back.x, 10, 1e-6);
        EXPECT_NEAR(back.y, 20, 1e-6);
    }
}

TEST_F(KVGISxKVF_GISPictureGlyphView, ZoomingPastTheLimitsIsRefusedOnlyWithTheConstraint) {
    glyph.SetZoomLevel(23);
    // A factor of 2 adds one level, here from 23 to 24.
    EXPECT_TRUE(glyph.CanZoom(2.0));
    glyph.Constrain = true;
    EXPECT_FALSE(glyph.CanZoom(2.0));
    EXPECT_TRUE(glyph.CanZoom(0.5));
    glyph.SetZoomLevelImp(22.9, Centre(), KVGISxKVF_GISPictureGlyph::CoordSystem_Canvas);
    // Being below the limit is enough: 22.9 may still zoom in although a full doubling would reach
    // 23.9.
    EXPECT_TRUE(glyph.CanZoom(2.0));
    glyph.SetZoomLevel(2);
    EXPECT_FALSE(glyph.CanZoom(0.5));
    EXPECT_TRUE(glyph.CanZoom(2.0));
    // The wheel's zoom out at level 2 changes nothing.
    glyph.Zoom(0.5, Centre(), KVGISxKVF_GISPictureGlyph::CoordSystem_Canvas);
    EXPECT_NEAR(glyph.GetZoomLevel(), 2, 1e-9);
}

TEST_F(KVGISxKVF_GISPictureGlyphView, AViewportTakenFromOneMapShowsTheSamePlaceInAnother) {
    glyph.SetZoomLevel(9.25);
    // Brings the given map point to the canvas centre. The point is in Web Mercator metres because
    // those are this picture's user coordinates.
    glyph.Translate(Centre(),
                    KVGIS_Transform(KV_Point<double>(11.5, 48.1), KVGIS_GetWGS84LongLatCoordinateSystem(),
                                    KVGIS_GetCoordinateSystem_WebMercator()));
    const KVGISxKVF_MapViewport taken = glyph.GetMapViewport();
    EXPECT_NEAR(taken.ZoomLevel, 9.25, 1e-9);
    // The viewport keeps its centre in long-lat degrees, not in the picture's metres. 1e-7 of a
    // degree is about a centimetre on the ground.
    EXPECT_NEAR(taken.CanvasCenter.x, 11.5, 1e-7);
    EXPECT_NEAR(taken.CanvasCenter.y, 48.1, 1e-7);

    MapGlyph other(&picture);
    // The viewport is set before the glyph has a size. The later layout, with another width and
    // height, must keep this level and centre instead of choosing a view of its own.
    other.SetMapViewport(taken);
    EXPECT_TRUE(other.IsViewEstablished());
    other.Place(KVF_Rectangle(0, 0, 604, 204));
    const KVGISxKVF_MapViewport shown = other.GetMapViewport();
    EXPECT_NEAR(shown.ZoomLevel, 9.25, 1e-9);
    EXPECT_NEAR(shown.CanvasCenter.x, 11.5, 1e-7);
    EXPECT_NEAR(shown.CanvasCenter.y, 48.1, 1e-7);

    // A viewport that cannot be shown leaves the view alone.
    other.SetMapViewport({std::numeric_limits<double>::quiet_NaN(), {11.5, 48.1}});
    // The refused viewport had a valid centre, so a NaN level alone is enough to reject it.
    EXPECT_NEAR(other.GetZoomLevel(), 9.25, 1e-9);
}

TEST_F(KVGISxKVF_GISPictureGlyphView, ConversionsBetweenClientAndLongLatAgree) {
    glyph.SetZoomLevel(12);
    const KVGIS_CoordinateSystem &longLat = KVGIS_GetWGS84LongLatCoordinateSystem();
    // The middle pixel and two opposite corners, each two pixels in from the edge: 404 - 1 - 2 =
    // 401. The round trip must return exactly the same pixel.
    for (KVF_Point client : {KVF_Point(2, 2), KVF_Point(202, 152), KVF_Point(401, 301)}) {
        const KV_Point<double> geo = glyph.ClientToGeographic(client, longLat);
        EXPECT_EQ(glyph.GeographicToClient(geo, longLat), client);
    }
    // One pixel east at level 12 is one pseudo-pixel of Web Mercator metres.
    const KV_Point<double> a =
        glyph.ClientToGeographic(KVF_Point(100, 150), KVGIS_GetCoordinateSystem_WebMercator());
    const KV_Point<double> b =
        glyph.ClientToGeographic(KVF_Point(101, 150), KVGIS_GetCoordinateSystem_WebMercator());
    // Level 12 has 4096 tiles of 256 pixels around the equator, which makes 38.2185 m a pixel.
    EXPECT_NEAR(b.x - a.x, 40075016.68557848 / (4096 * 256), 1e-6);
}

TEST(KVGISxKVF_MapViewport, StoredViewportsReadBackAndIncompleteOrBrokenOnesGiveTheDefault) {
    // Differs from both the stored values and the type's own defaults, so a result shows where it
    // came from.
    const KVGISxKVF_MapViewport fallback{5.0, {1.0, 2.0}};
    KV_RegistryFolder folder;
    const KVGISxKVF_MapViewport stored{11.5, {-3.25, 51.5}};
    KVGISxKVF_SetMapViewport(&folder, "Main", stored);
    EXPECT_EQ(KVGISxKVF_GetMapViewport(&folder, "Main", fallback), stored);
    EXPECT_EQ(KVGISxKVF_GetMapViewport(&folder, "Missing", fallback), fallback);

    KV_SetDouble(folder.GetFolder("OnlyZoom"), "ZoomLevel", 9.0);
    // A level without a centre yields the whole fallback, not 9.0 combined with the fallback's
    // centre.
    EXPECT_EQ(KVGISxKVF_GetMapViewport(&folder, "OnlyZoom", fallback), fallback);

    KVGISxKVF_SetMapViewport(&folder, "Broken", {std::numeric_limits<double>::infinity(), {0, 0}});
    EXPECT_EQ(KVGISxKVF_GetMapViewport(&folder, "Broken", fallback), fallback);
    KVGISxKVF_SetMapViewport(&folder, "BrokenCentre", {8, {std::nan(""), 0}});
    EXPECT_EQ(KVGISxKVF_GetMapViewport(&folder, "BrokenCentre", fallback), fallback);

    const KVGISxKVF_MapViewport standard;
    EXPECT_EQ(standard.ZoomLevel, 7.0);
    EXPECT_EQ(standard.CanvasCenter, KV_Point<double>(-96.266491, 34.344888));
}

} // namespace

#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"

namespace {

TEST_F(KVGISxKVF_GISPictureGlyphView, TheMapScaleIsUserMetresPerScreenMetre) {
    // At level 10 a 96-dpi pixel (0.2646 mm) holds 152.874 m: 1 : 577,791.
    glyph.SetZoomLevel(10);
    // These are projected metres, not ground metres at the map's latitude. Rounding 152.874 to
    // three decimals can shift the ratio by about 2, which the tolerance of 5 covers.
    EXPECT_NEAR(glyph.GetCurrentScale().GetScaleRatio(), 152.874 / (25.4e-3 / 96), 5.0);
}

TEST_F(KVGISxKVF_GISPictureGlyphView, PanningToAPointOutsideTheInsetCanvasCentresIt) {
    const KVGIS_CoordinateSystem &longLat = KVGIS_GetWGS84LongLatCoordinateSystem();
    glyph.SetZoomLevel(12);
    const KVPIC_Point centreBefore = glyph.GetCanvasCenterInUserCoords();
    // A point just inside the inset canvas leaves the view alone; one beyond it is centred.
    const KV_Point<double> inside = glyph.ClientToGeographic(KVF_Point(202 + 60, 152), longLat);
    glyph.PanToDisplayIfNecessary(inside, longLat, 0.1);
    EXPECT_EQ(glyph.GetCanvasCenterInUserCoords(), centreBefore);
    // Kept as long-lat because the pan changes which client pixel shows the place.
    const KV_Point<double> outside = glyph.ClientToGeographic(KVF_Point(395, 152), longLat);
    glyph.PanToDisplayIfNecessary(outside, longLat, 0.1);
    const KVF_Point shownAt = glyph.GeographicToClient(outside, longLat);
    EXPECT_NEAR(shownAt.x, 202, 1);
    EXPECT_NEAR(shownAt.y, 152, 1);
}

TEST_F(KVGISxKVF_GISPictureGlyphView, GISAdaptorOptionsCarryTheManualScaleAndLevelOfDetail) {
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions options;
    options.SetScaleMethodToManual(KVGIS_MapScale(25000));
    // One millimetre at 1 : 25,000 stands for 25,000 mm, or 25 user metres.
    EXPECT_DOUBLE_EQ(options.GetManualScale_UserCoordUnitsPerMillimeter(), 25.0);
    EXPECT_DOUBLE_EQ(options.GetManualMapScale().GetScaleRatio(), 25000);
    options.SetLevelOfDetailToManual(KVGIS_MapScale(50000));
    EXPECT_EQ(options.GetLevelOfDetail(),
              KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::LevelOfDetail_Manual);
    EXPECT_DOUBLE_EQ(options.GetLevelOfDetailManualScale().GetScaleRatio(), 50000);

    KVGIS_StandardGISPictureAdaptor adaptor(picture);
    options.SetLevelOfDetailToSameAsScreen();
    // Detail matching the screen needs a glyph to take it from, so a null one must raise an
    // assertion naming that argument. The same call with the fixture's glyph must raise none.
    EXPECT_NE(ReportedAssertions([&] {
                  KVGISxKVF_InitializeStandardGISPictureAdaptor(adaptor, nullptr, options);
              }).find("ModelGISPictureGlyph"),
              std::string::npos);
    EXPECT_EQ(
        ReportedAssertions([&] { KVGISxKVF_InitializeStandardGISPictureAdaptor(adaptor, &glyph, options); }),
        "");

    options.SetToDefault();
    EXPECT_EQ(options.GetLevelOfDetail(),
              KVGISxKVF_InitializeStandardGISPictureAdaptorOptions::LevelOfDetail_Automatic);
    // The reset also restores the stored detail scale, from 50,000 to 100,000, and not just the
    // choice of method.
    EXPECT_DOUBLE_EQ(options.GetLevelOfDetailManualScale().GetScaleRatio(), 100000);
    EXPECT_EQ(options.GetScaleMethod(),
              KVPICxKVF_InitializeStandardPictureAdaptorOptions::ScaleMethod_Default);
}

} // namespace
