// GIS pictures and the standard GIS picture adaptor: the bounding box of an area of interest given
// in another system, the order of the canvas initialisations and the level of detail they leave,
// the map scale, and a map drawn onto an image whose pixels are checked where the projection puts
// its features.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Picture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

using DOI = KVPIC_PictureUtils_DrawOnImage;

const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

// Zone 14 runs from 102 to 96 degrees west, so the areas near 97.5 west used below lie inside it.
// They are east of its central meridian at 99 west, which turns the grid slightly against true
// north.
KVGIS_CoordinateSystem Utm14() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(14, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// The ring is closed by repeating its first point. Its corners lie on the axes, so it touches its
// own bounding box at four points only and leaves the corners of that box empty, which the
// bounding box test depends on.
KVCG_Polygon Diamond(double halfWidth) {
    KVCG_Polygon p;
    p.BeginSegment();
    for (const KVGIS_Point &q :
         {KVGIS_Point(halfWidth, 0), KVGIS_Point(0, halfWidth), KVGIS_Point(-halfWidth, 0),
          KVGIS_Point(0, -halfWidth), KVGIS_Point(halfWidth, 0)})
        p.AddPoint(q);
    p.EndSegment();
    return p;
}

// A GIS picture whose parts are set by the test; it notes the level of detail it rendered at.
struct TestMap : KVGIS_Picture {
    KVGIS_CoordinateSystem Projection = KVGIS_Picture::GetProjectionCoordinateSystem();
    KVCG_Polygon Area = Diamond(10);
    KVGIS_CoordinateSystem AreaSystem = LongLat();
    double OwnLevelOfDetail = 0;
    std::function<void(KVGIS_Canvas &)> Draw;
    // Mutable because RenderGISPicture is const; both values are 0 until the picture has been
    // rendered.
    mutable double RenderedLevelOfDetail = 0;
    mutable double RenderedScale = 0;

    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Projection; }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = Area;
        cs = AreaSystem;
    }
    // With 0 the canvas is left untouched, which lets a test see the level of detail that applies
    // when the picture sets none.
    void InitializeGISCanvas(KVGIS_Canvas &canvas) const override {
        if (OwnLevelOfDetail > 0)
            canvas.SetLevelOfDetailScale(KVGIS_MapScale(OwnLevelOfDetail));
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        // The two scales are noted before Draw runs, so they are kept even if Draw throws.
        RenderedLevelOfDetail = canvas.GetLevelOfDetailScale().GetScaleRatio();
        RenderedScale = canvas.GetScale().GetScaleRatio();
        if (Draw)
            Draw(canvas);
    }
};

std::unique_ptr<RecordingCanvas> ReadyCanvas() {
    auto canvas = std::make_unique<RecordingCanvas>();
    canvas->Initialize();
    return canvas;
}

} // namespace

TEST(KVGIS_Picture, APictureThatOverridesNothingIsThePlainPictureInTheDefaultProjection) {
    const KVGIS_Picture gis;
    EXPECT_EQ(gis.GetProjectionCoordinateSystem(),
              KVGIS_GetDefaultProjectionCoordinateSystem(KVGIS_Point(0, 0),
                                                         KVGIS_CreateCoordinateSystem_LongLat()));
    // The comparison above would follow any change of the default; this one pins the kind of
    // projection itself.
    EXPECT_EQ(gis.GetProjectionCoordinateSystem().GetCoordinateSystemCode(),
              KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea);
    const KVPIC_BBox box = gis.GetAxisAlignedBoundingBoxInUserCoords();
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.y, 0, 1e-6);
    EXPECT_NEAR(box.width, 100, 1e-6);
    EXPECT_NEAR(box.height, 100, 1e-6);

    auto asGis = ReadyCanvas(), asPlain = ReadyCanvas();
    gis.DrawPicture(*asGis);
    KVPIC_Picture().DrawPicture(*asPlain);
    ASSERT_EQ(asGis->Lines.size(), asPlain->Lines.size());
    // Without this check two empty recordings would pass as equal, since the loop below would
    // compare nothing.
    ASSERT_FALSE(asGis->Lines.empty());
    for (size_t i = 0; i < asGis->Lines.size(); ++i) {
        const std::vector<PointList> a = SegmentsOf(asGis->Lines[i].Device),
                                     b = SegmentsOf(asPlain->Lines[i].Device);
        ASSERT_EQ(a.size(), b.size());
        for (size_t s = 0; s < a.size(); ++s)
            for (size_t k = 0; k < a[s].size(); ++k) {
                EXPECT_NEAR(a[s][k].x, b[s][k].x, 1e-6);
                EXPECT_NEAR(a[s][k].y, b[s][k].y, 1e-6);
            }
    }
}

TEST(KVGIS_Picture, TheBoundingBoxIsThatOfTheTransformedPolygonNotOfItsLongLatBox) {
    TestMap map; // a diamond of +-10 degrees about (0, 0), in the equal-area projection about it
    const KVPIC_BBox box = map.GetAxisAlignedBoundingBoxInUserCoords();
    // The projection is centred on (0, 0), so the diamond is symmetric in it and the images of its
    // east and north corners give the whole box: x runs from -east.x to east.x, y from -north.y to
    // north.y.
    const KVGIS_Point east = KVGIS_Transform(KVGIS_Point(10, 0), LongLat(), map.Projection);
    const KVGIS_Point north = KVGIS_Transform(KVGIS_Point(0, 10), LongLat(), map.Projection);
    EXPECT_NEAR(box.x, -east.x, 1e-6);
    EXPECT_NEAR(box.width, 2 * east.x, 1e-6);
    EXPECT_NEAR(box.y, -north.y, 1e-6);
    EXPECT_NEAR(box.height, 2 * north.y, 1e-6);
    // In this projection the point (10, 10) falls farther north than (0, 10), by about 0.4
    // percent. Transforming the long-lat box would therefore give a box several kilometres too
    // high, and the margin of 1000 tells the two methods apart.
    const KVGIS_BBox ofTheLongLatBox =
        KVGIS_TransformBoundingBox(KVGIS_BBox(-10, -10, 20, 20), LongLat(), map.Projection);
    EXPECT_GT(ofTheLongLatBox.height, box.height + 1000);
}

TEST(KVGIS_StandardGISPictureAdaptor, TheAdaptorsLevelOfDetailWinsOverThePicturesAndShowAllDetailIsTiny) {
    struct Case {
        double PictureLevel;                                        // 0: the picture sets none
        std::function<void(KVGIS_StandardGISPictureAdaptor &)> Set; // empty: the adaptor sets none
        double Expected;                                            // 0: the canvas's own scale
    } cases[] = {
        {0, {}, 0},
        {5000, {}, 5000},
        {0, [](KVGIS_StandardGISPictureAdaptor &a) { a.SetLevelOfDetailScale(KVGIS_MapScale(7000)); }, 7000},
        {5000, [](KVGIS_StandardGISPictureAdaptor &a) { a.SetLevelOfDetailScale(KVGIS_MapScale(7000)); },
         7000},
        {5000, [](KVGIS_StandardGISPictureAdaptor &a) { a.SetLevelOfDetailScale_ShowAllDetail(); }, 1e-10},
    };
    // Each case gets a new map, adaptor and canvas, so no level of detail is carried over from the
    // case before.
    for (const Case &c : cases) {
        TestMap map;
        map.OwnLevelOfDetail = c.PictureLevel;
        KVGIS_StandardGISPictureAdaptor adaptor(map);
        if (c.Set)
            c.Set(adaptor);
        adaptor.SetMapScale(KVGIS_MapScale(25000));
        auto canvas = ReadyCanvas();
        adaptor.DrawPicture(*canvas);
        EXPECT_NEAR(map.RenderedScale, 25000, 1e-6);
        // When nobody sets a level of detail it must equal the canvas's scale exactly. That scale
        // is computed and only near 25000, so the expected value is the one noted while rendering
        // and not the literal.
        EXPECT_EQ(map.RenderedLevelOfDetail, c.Expected > 0 ? c.Expected : map.RenderedScale)
            << c.PictureLevel;
    }
}

TEST(KVGIS_StandardGISPictureAdaptor, AreaOfInterestInAnySystemAndMapScaleInProjectionUnitsPerMillimeter) {
    TestMap map;
    map.Projection = Utm14();
    KVGIS_StandardGISPictureAdaptor adaptor(map);
    const KVCG_Polygon area(KVGIS_BBox(-97.5, 35.2, 0.2, 0.1));
    adaptor.SetGISAreaOfInterest(area, LongLat());
    // The polygon itself is transformed and its box taken afterwards. The comparison is exact, so
    // the adaptor has to take the same steps in the same order.
    const KVPIC_BBox expected = KVGIS_Transform(area, LongLat(), map.Projection).GetBoundingBox();
    EXPECT_EQ(adaptor.GetAxisAlignedBoundingBoxInUserCoords(), expected);

    adaptor.SetMapScale(KVGIS_MapScale(25000));
    auto canvas = ReadyCanvas();
    // Distances between two transformed points are used because the offset of the transformation
    // cancels out. Measuring once along x and once along y shows that both axes have the same
    // scale.
    const KVCG_AffineTransformation t = adaptor.ComputeUserToCanvasTransformation(*canvas);
    // 25 projection metres to the canvas millimetre.
    EXPECT_NEAR(KV_Distance(t.Transform(KVGIS_Point(0, 0)), t.Transform(KVGIS_Point(25, 0))), 1, 1e-9);
    EXPECT_NEAR(KV_Distance(t.Transform(KVGIS_Point(0, 0)), t.Transform(KVGIS_Point(0, 25))), 1, 1e-9);

    // An area of one point has no box to place.
    ScopedAssertAction throwing;
    // A plain EXPECT_THROW could not look at the description, which must name the condition that
    // failed. ADD_FAILURE reports the case in which nothing is thrown.
    try {
        adaptor.SetGISAreaOfInterest(KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0, 0)), LongLat());
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find("aManualAreaOfInterest_UserCoords.Extent.X > 0"),
                  std::string::npos);
    }
}

TEST(KVGIS_StandardGISPictureAdaptor, AnOwnedPictureGoesWithTheAdaptorAndRenderingErrorsPassThrough) {
    struct Counted : TestMap {
        explicit Counted(int &deletions) : Deletions(deletions) {}
        ~Counted() override { ++Deletions; }
        // A reference to the test's counter, so that the count can still be read after the object
        // is gone.
        int &Deletions;
    };
    int deletions = 0;
    {
        auto *owned = new Counted(deletions);
        owned->Draw = [](KVGIS_Canvas &) { throw KV_Exception("Drawing", "The map cannot be drawn."); };
        // Built from a pointer, the adaptor takes over the picture and deletes it; built from a
        // reference, as in the second block, it does not. The cast gives the argument exactly the
        // type const KVGIS_Picture *.
        KVGIS_StandardGISPictureAdaptor adaptor(static_cast<const KVGIS_Picture *>(owned));
        auto canvas = ReadyCanvas();
        EXPECT_THROW(adaptor.DrawPicture(*canvas), KV_Exception);
        // The picture is still used after the failed drawing: an exception on the way out must not
        // make the adaptor give it up early.
        EXPECT_THROW(owned->DrawPicture(*canvas), KV_Exception);
    }
    EXPECT_EQ(deletions, 1);
    {
        // The adaptor is declared second and so destroyed first. If it deleted the picture too,
        // the destructor would run twice on a local object; the count of 2 allows for the block's
        // own destruction alone.
        Counted notOwned(deletions);
        KVGIS_StandardGISPictureAdaptor adaptor(notOwned);
    }
    EXPECT_EQ(deletions, 2);
}

namespace {

const KVR_Color Blue(0, 0, 200), Red(230, 0, 0), Green(0, 160, 0);

// Both orders begin and end at (x0, y0). With y upwards, clockwise goes up the left side first and
// the other order goes along the bottom, so an outer ring and a hole can be given opposite
// directions.
KVCG_Polygon Ring(double x0, double y0, double x1, double y1, bool clockwise) {
    KVCG_Polygon p;
    p.BeginSegment();
    if (clockwise)
        for (const KVGIS_Point &q : {KVGIS_Point(x0, y0), KVGIS_Point(x0, y1), KVGIS_Point(x1, y1),
                                     KVGIS_Point(x1, y0), KVGIS_Point(x0, y0)})
            p.AddPoint(q);
    else
        for (const KVGIS_Point &q : {KVGIS_Point(x0, y0), KVGIS_Point(x1, y0), KVGIS_Point(x1, y1),
                                     KVGIS_Point(x0, y1), KVGIS_Point(x0, y0)})
            p.AddPoint(q);
    p.EndSegment();
    return p;
}

// A square lake with an island in long-lat, a road below it and a detail drawn only at scales of
// 1:50000 or larger, all over a UTM zone 14 map; it notes where things fall on the canvas.
struct LakeMap : TestMap {
    LakeMap() {
        Projection = Utm14();
        Area = KVCG_Polygon(KVGIS_BBox(-97.6, 35.2, 0.4, 0.2));
        // The lambda holds this, so it writes its notes into the object it was made in. A copy of
        // a LakeMap would still draw with, and write to, the original.
        Draw = [this](KVGIS_Canvas &c) {
            c.SetCoordinateSystem(LongLat());
            KVCG_Polygon lake = Ring(-97.5, 35.25, -97.3, 35.35, false);
            const KVCG_Polygon island = Ring(-97.45, 35.28, -97.35, 35.32, true);
            // The island becomes a second segment of the lake polygon, running the other way
            // round, so that one Fill leaves it open and the background shows through. Filling it
            // as a separate polygon would paint over the lake instead.
            lake.BeginSegment();
            for (KVCG_LineIterator it = island.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
                for (; it.IsAnotherPoint(); it.NextPoint())
                    lake.AddPoint(it.GetPoint());
            lake.EndSegment();
            c.SetBrush(Blue, 100);
            c.Fill(lake);
            c.SetDrawingColor(Red);
            // At 96 pixels per inch 1 mm is about 3.8 pixels, wide enough for the pixel under the
            // middle of a line to have the pure colour that the test compares.
            c.SetLineWidthInMillimeters(1);
            c.Draw(KVCG_Line(KVGIS_Point(-97.58, 35.22), KVGIS_Point(-97.22, 35.22)));
            // A larger scale has a smaller ratio. The factor leaves room for rounding in a
            // computed scale: ratios up to about 50005 still count as 1:50000. The picture's own
            // 358600 fails the test, and the 1e-10 of ShowAllDetail passes it.
            if (c.GetLevelOfDetailScale().GetScaleRatio() * 0.9999 <= 50000) {
                c.SetDrawingColor(Green);
                c.Draw(KVCG_Line(KVGIS_Point(-97.58, 35.38), KVGIS_Point(-97.22, 35.38)));
            }
            // The probes keep clear of edges: the centre of the island, the water midway between
            // the lake's west shore (-97.5) and the island's (-97.45), the middle of each line,
            // and land midway between the map's edge and the lake.
            Island = c.GeographicToCanvas(KVGIS_Point(-97.4, 35.3));
            LakeWater = c.GeographicToCanvas(KVGIS_Point(-97.475, 35.3));
            Road = c.GeographicToCanvas(KVGIS_Point(-97.4, 35.22));
            Detail = c.GeographicToCanvas(KVGIS_Point(-97.4, 35.38));
            Land = c.GeographicToCanvas(KVGIS_Point(-97.55, 35.3));
        };
    }
    // Canvas positions in millimetres, filled in by Draw, so they mean something only after the
    // map has been drawn.
    mutable KVGIS_Point Island, LakeWater, Road, Detail, Land;
};

constexpr double PixelsPerInch = 96;

// The pixel under a canvas point of an image of the given height in millimetres.
KVR_Color PixelAt(const KVIMG_Image &image, const KVGIS_Point &mm, double heightMillimeters) {
    const double perMillimeter = PixelsPerInch / 25.4;
    const int x = int(mm.x * perMillimeter);
    // Canvas y grows upwards from the bottom edge, and GetPixelColor is given a row counted from
    // the bottom as well. The row is first cut to a whole number from the top edge and then turned
    // round: in an image 63.5 mm and 240 pixels high, y = 63.5 gives 0 from the top and so row
    // 239.
    const int yFromTop = int((heightMillimeters - mm.y) * perMillimeter);
    return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
}

} // namespace

using KVGIS_PictureOnImage = GdiplusSessionTest;

TEST_F(KVGIS_PictureOnImage, AreasHolesLinesAndTheLevelOfDetailShowWhereTheProjectionPutsThem) {
    struct Case {
        const char *Name;
        bool ShowAllDetail;
    } cases[] = {{"gis-picture", false}, {"gis-picture-all-detail", true}};
    for (const Case &c : cases) {
        LakeMap map;
        KVGIS_StandardGISPictureAdaptor adaptor(map);
        // The area is about 36.3 km wide and 22.2 km high. On 127 by 63.5 mm the width alone would
        // allow about 1:286000, so the height sets the scale.
        adaptor.SetGISAreaOfInterest(map.Area, LongLat());
        if (c.ShowAllDetail)
            adaptor.SetLevelOfDetailScale_ShowAllDetail();
        DOI::OptionsType o;
        // 480 by 240 pixels at 96 to the inch are 5 by 2.5 inches, or 127 by 63.5 mm.
        o.SetImageSizeInPixels(KV_Point<int32_t>(480, 240), PixelsPerInch);
        o.SetInitialBackgroundColor(KVR_White);
        o.SetClearCanvas(true);
        const KVIMG_Image image = DOI::DrawOnImage(adaptor, o);

        // The image is written out before its pixels are checked, so it is there to look at when a
        // check fails.
        const fs::path shown =
            fs::path(SONDREL_BINARY_DIR) / "test-pictures" / (std::string(c.Name) + ".png");
        fs::create_directories(shown.parent_path());
        const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
        std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
        std::printf("GIS picture written to %s\n", shown.c_str());

        // The height decides: 0.2 degrees of latitude, about 22.2 km and a little more for the grid
        // convergence, on 63.5 mm.
        EXPECT_NEAR(map.RenderedScale, 358600, 1000);
        const double height = o.ImageSizeInMillimeters.y;
        EXPECT_EQ(PixelAt(image, map.LakeWater, height), Blue) << c.Name;
        EXPECT_EQ(PixelAt(image, map.Island, height), KVR_White) << c.Name;
        EXPECT_EQ(PixelAt(image, map.Land, height), KVR_White) << c.Name;
        EXPECT_EQ(PixelAt(image, map.Road, height), Red) << c.Name;
        // The green line is the only difference between the two cases: it depends on the level of
        // detail alone, as the map scale is the same in both.
        EXPECT_EQ(PixelAt(image, map.Detail, height), c.ShowAllDetail ? Green : KVR_White) << c.Name;
    }
}
