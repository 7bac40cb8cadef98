// Georeferenced raster images: placement by each of the five methods (bounding box and pixel
// centres), the default image, the rotation test of CanDraw, sharing of pixels between handles,
// and what reaches the canvas when the image is drawn.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"
#include "KVGIS_GeoreferencedRastorImage.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using KVGISShapefileTest::UtmZone;

namespace {

using Image = KVGIS_GeoreferencedRastorImage;
// In metres, the unit of the UTM coordinates it is applied to.
constexpr double Micrometre = 1e-6;

// The tests that use this helper depend on the image's size alone and do not check what the pixels
// contain.
KVIMG_Image Pixels(int32_t width, int32_t height) {
    return KVIMG_Image(KVIMG_Size(width, height), 24);
}

void ExpectPoint(KV_Point<double> actual, KV_Point<double> expected, double tolerance, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class GeoreferencedImage : public GdiplusSessionTest {
protected:
    void SetUp() override {
        // The base class's set-up has to be called explicitly, as this override replaces it. The
        // throwing action then turns failed assertions into exceptions that the EXPECT_THROW
        // checks can catch.
        GdiplusSessionTest::SetUp();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
};

TEST_F(GeoreferencedImage, EachMethodPlacesTheOuterCornersAndPixelCentres) {
    // A 100 x 50 image in UTM metres near the central meridian: the box of every placement, and
    // the centres of the lower-left and upper-right pixels. Pixel positions convert through
    // long-lat, so they carry the projection's round trip (far below a micrometre here).
    struct Case {
        Image::GeoreferenceMethodType Method;
        // What P2 holds depends on the method: the opposite corner, the width and height of the
        // whole image, or the size of one pixel. P1 is a corner in each case.
        KV_Point<double> P1, P2;
        KV_Rectangle<double> Box;
    };
    // The first seven rows describe one box, and the three with two corners name them in different
    // orders to show that the order does not matter. In the rows with a pixel size the extent
    // follows from the image: 100 x 10 = 1000 wide and 50 x 10 = 500 high. In the last row it is
    // 100 x 4 = 400 by 50 x 8 = 400, so the lower edge lies at 40 - 400 = -360.
    const Case cases[] = {
        {Image::GeoreferenceMethod_TwoCorners, {501000, 1500}, {502000, 2000}, {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_TwoCorners, {502000, 2000}, {501000, 1500}, {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_TwoCorners, {501000, 2000}, {502000, 1500}, {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_LowerLeftAndExtent,
         {501000, 1500},
         {1000, 500},
         {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_LowerLeftAndPixelSize,
         {501000, 1500},
         {10, 10},
         {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_UpperLeftAndExtent,
         {501000, 2000},
         {1000, 500},
         {501000, 1500, 1000, 500}},
        {Image::GeoreferenceMethod_UpperLeftAndPixelSize,
         {501000, 2000},
         {10, 10},
         {501000, 1500, 1000, 500}},
        // Pixels twice as high as wide.
        {Image::GeoreferenceMethod_UpperLeftAndPixelSize, {499700, 40}, {4, 8}, {499700, -360, 400, 400}},
    };
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    for (const Case &c : cases) {
        const Image image(Pixels(100, 50), utm, c.Method, c.P1, c.P2, 0);
        // The box is requested in the image's own system and is held to the last few digits of a
        // double, whereas the pixel positions below are allowed a micrometre.
        const KV_Rectangle<double> box = image.GetBoundingBox(utm);
        EXPECT_DOUBLE_EQ(box.x, c.Box.x) << "method " << c.Method;
        EXPECT_DOUBLE_EQ(box.y, c.Box.y) << "method " << c.Method;
        EXPECT_DOUBLE_EQ(box.width, c.Box.width) << "method " << c.Method;
        EXPECT_DOUBLE_EQ(box.height, c.Box.height) << "method " << c.Method;
        // Whole pixel coordinates are centres, half a pixel inside the outer edge. For the first
        // row pixel (0, 0) lies at 501000 + 5, 1500 + 5. The outer edges are therefore at -0.5 and
        // 99.5 across, and at -0.5 and 49.5 upwards, with rows counted from the bottom.
        const double pw = c.Box.width / 100, ph = c.Box.height / 50;
        const KVGIS_CoordinateSystem &pixels = image.GetImagePixelCoordinateSystem();
        ExpectPoint(KVGIS_Transform(KV_Point<double>(0, 0), pixels, utm),
                    KV_Point<double>(c.Box.x + pw / 2, c.Box.y + ph / 2), Micrometre,
                    "pixel (0, 0) is the bottom-left");
        ExpectPoint(KVGIS_Transform(KV_Point<double>(99, 49), pixels, utm),
                    KV_Point<double>(c.Box.x + c.Box.width - pw / 2, c.Box.y + c.Box.height - ph / 2),
                    Micrometre, "pixel (99, 49) is the top-right");
        ExpectPoint(KVGIS_Transform(KV_Point<double>(c.Box.x, c.Box.y + c.Box.height), utm, pixels),
                    KV_Point<double>(-0.5, 49.5), 1e-6, "the upper-left outer corner");
    }
}

TEST_F(GeoreferencedImage, RotationTurnsThePixelAxesClockwiseButNotTheBox) {
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    // Each pixel is 10 m wide, so (9.5, -0.5) is the outer corner 100 m along the bottom row.
    // Without rotation it would be at (500100, 1000); a quarter turn clockwise brings it to
    // (500000, 900).
    const Image image(Pixels(10, 10), utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 1000},
                      {100, 100}, 90);
    // Turned clockwise by 90 degrees about the lower-left corner: pixel x runs south.
    ExpectPoint(KVGIS_Transform(KV_Point<double>(9.5, -0.5), image.GetImagePixelCoordinateSystem(), utm),
                KV_Point<double>(500000, 900), Micrometre, "the far end of the bottom row");
    // The box stays that of the unturned image. Here the turned pixels lie between northings 900
    // and 1000, below the box, so it must not be taken as the area the pixels cover.
    const KV_Rectangle<double> box = image.GetBoundingBox(utm);
    EXPECT_DOUBLE_EQ(box.x, 500000);
    EXPECT_DOUBLE_EQ(box.y, 1000);
    EXPECT_DOUBLE_EQ(box.width, 100);
    EXPECT_DOUBLE_EQ(box.height, 100);
}

TEST_F(GeoreferencedImage, CanDrawOnlyWhenTheCanvasIsTurnedByTheImageRotation) {
    struct Case {
        double ImageRotation, CanvasRotation;
        bool Drawable;
    };
    // Differences up to 0.009 degrees pass and 0.02 fails, which puts the limit between them.
    // Angles count modulo a full turn: 0 and 359.995 are 0.005 apart, -90 equals 270 and 450
    // equals 90.
    const Case cases[] = {
        {30, 30, true},     {30, 30.009, true}, {30, 29.991, true}, {30, 30.02, false},
        {30, 0, false},     {0, 359.995, true}, {0, 0.005, true},   {359.995, 0, true},
        {0, 359.98, false}, {-90, 270, true},   {450, 90, true},
    };
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    for (const Case &c : cases) {
        const Image image(Pixels(2, 2), utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {0, 0}, {1, 1},
                          c.ImageRotation);
        EXPECT_EQ(image.CanDraw(c.CanvasRotation), c.Drawable)
            << c.ImageRotation << " on " << c.CanvasRotation;
    }
}

TEST_F(GeoreferencedImage, DefaultImageIsTwoByTwoInALocalSystemAndHasNoExtent) {
    const Image image;
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_TRUE(image.HasImage());
    EXPECT_FALSE(image.HasBitmap());
    EXPECT_EQ(image.GetGeoreferenceMethod(), Image::GeoreferenceMethod_LowerLeftAndExtent);
    EXPECT_EQ(image.GetGeoreferencingCoordinateSystem().GetCoordinateSystemCode(),
              KVGIS_CoordinateSystemCode_XY);
    // The name is searched for this text and not compared whole, so anything else it contains does
    // not matter.
    EXPECT_NE(std::string(image.GetGeoreferencingCoordinateSystem().GetName().GetCharPtr())
                  .find("User-defined XY coordinate system"),
              std::string::npos);
    // Having pixels does not imply having an extent: the image is two by two and still covers no
    // ground. The drawing test below relies on this case too.
    const KV_Rectangle<double> box = image.GetBoundingBox(image.GetGeoreferencingCoordinateSystem());
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

TEST_F(GeoreferencedImage, ZeroExtentKeepsAUsablePixelSystemAndDrawsNothing) {
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    // Four rows share 400 m of height, so each is 100 m high and the centre of row 3 is at 3.5 x
    // 100 = 350. With no width, each column falls on easting 500000.
    const Image flat(Pixels(4, 4), utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 0}, {0, 400},
                     0);
    const KV_Point<double> p =
        KVGIS_Transform(KV_Point<double>(3, 3), flat.GetImagePixelCoordinateSystem(), utm);
    EXPECT_NEAR(p.x, 500000, Micrometre) << "pixels of no width";
    EXPECT_NEAR(p.y, 350, Micrometre);
    // Pixels too small to show against the origin's coordinates still leave a pixel system that
    // can be entered from the map (an assertion, raised here, would end the program).
    const struct {
        Image::GeoreferenceMethodType Method;
        KV_Point<double> P1, P2;
    } tiny[] = {
        {Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 0}, {0, 400}},
        {Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 5000000}, {0, 0}},
        {Image::GeoreferenceMethod_UpperLeftAndPixelSize, {500000, 5000000}, {1e-300, 1e-300}},
        {Image::GeoreferenceMethod_TwoCorners, {500000, 5000000}, {500000, 5000000}},
    };
    // Adding 1e-300 to 500000 changes nothing, as neighbouring doubles there are about 6e-11
    // apart, so such a pixel size acts like zero.
    for (const auto &c : tiny) {
        const Image image(Pixels(4, 4), utm, c.Method, c.P1, c.P2, 0);
        // Going from the map to pixels needs the inverse of the pixel placement, which does not
        // exist for a zero width or height. Only the absence of an exception is checked, not the
        // resulting position.
        EXPECT_NO_THROW(
            KVGIS_Transform(KV_Point<double>(500001, 1), utm, image.GetImagePixelCoordinateSystem()))
            << c.P1.y << " " << c.P2.x;
    }

    RecordingCanvas picture(KVPIC_Size(200, 100));
    picture.Initialize();
    // Easting 500000 maps to -5000 + 0.01 x 500000 = 0, and 100 m on the ground become one
    // millimetre. There is no rotation, which matters for the last image of this test.
    picture.SetUserToCanvasTransformation(KVCG_AffineTransformation(-500000 * 0.01, 0.01, 0, 0, 0, 0.01));
    KVGIS_Canvas canvas(picture, utm);
    flat.Draw(canvas);
    // Together the three draws cover an image without width, one without height and the default
    // one with neither.
    Image(Pixels(4, 4), utm, Image::GeoreferenceMethod_TwoCorners, {500000, 0}, {500100, 0}, 0).Draw(canvas);
    Image().Draw(canvas);
    EXPECT_TRUE(picture.Pictures.empty());

    // This image has a real extent, which shows that the canvas does record pictures and that the
    // empty list above is no accident of the set-up.
    const Image placed(Pixels(4, 4), utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 0},
                       {400, 400}, 0);
    placed.Draw(canvas);
    // A fatal check, because the lines below read the first entry. 400 m at 0.01 give the expected
    // 4 mm.
    ASSERT_EQ(picture.Pictures.size(), 1u);
    // The image's outer corners, 4 mm square at 1:100000, from the lower-left corner of the canvas.
    const KVPIC_Point lowerLeft = picture.ToCanvas(picture.Pictures[0].Anchor);
    EXPECT_NEAR(lowerLeft.x, 0, 0.01);
    // The absolute value leaves the direction of the canvas axes out of the check.
    EXPECT_NEAR(std::fabs(picture.Pictures[0].Size.x) / picture.UnitsPerMillimeter, 4, 0.01);
    EXPECT_NEAR(std::fabs(picture.Pictures[0].Size.y) / picture.UnitsPerMillimeter, 4, 0.01);

    // A canvas turned by another angle than the image's shows nothing.
    const Image turned(Pixels(4, 4), utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {500000, 0},
                       {400, 400}, 30);
    // The count must stay at one: the image is turned by 30 degrees and the canvas by none, the
    // combination CanDraw refuses.
    turned.Draw(canvas);
    EXPECT_EQ(picture.Pictures.size(), 1u);
}

TEST_F(GeoreferencedImage, ScanLineWritesCopyASharedBodyWhileBitmapPixelsAreShared) {
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    Image first(3, 2, utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {0, 0}, {3, 2}, 0,
                Image::AlphaChannelSupport_Both);
    EXPECT_TRUE(first.HasImage());
    EXPECT_TRUE(first.HasBitmap());
    // Copying the handle copies no pixels, and the two compare equal as long as they share one
    // body.
    Image second = first;
    EXPECT_TRUE(second == first);
    // Asking for a writable row is what separates the handles, before the assignment takes place.
    // Row 1, column 2 is the last pixel of the 3 x 2 image.
    second.GetScanLine(1)[2] = KVIMG_RGB24Struct{1, 2, 3};
    EXPECT_TRUE(second != first) << "the writer got a body of its own";
    EXPECT_EQ(second.GetScanLine(1)[2].Red, 3);
    // The handle is not const, so the cast is needed to select the reading overload of
    // GetScanLine, which does not ask for a body to write to.
    EXPECT_EQ(static_cast<const Image &>(first).GetScanLine(1)[2].Red, 0) << "the other handle is unchanged";
    EXPECT_EQ(second.GetBitmap()->GetWidth(), 3);

    // Both bodies hold one bitmap.
    Image bitmapOnly(2, 2, utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {0, 0}, {2, 2}, 0,
                     Image::AlphaChannelSupport_BitmapOnly);
    // Without an image the size still comes out as 2, but there are no scan lines to hand out, and
    // asking for one fails an assertion that the fixture turns into an exception.
    EXPECT_FALSE(bitmapOnly.HasImage());
    EXPECT_EQ(bitmapOnly.GetWidth(), 2);
    EXPECT_THROW(bitmapOnly.GetScanLine(0), KV_Exception);
    Image imageOnly(2, 2, utm, Image::GeoreferenceMethod_LowerLeftAndExtent, {0, 0}, {2, 2}, 0,
                    Image::AlphaChannelSupport_ImageOnly);
    // The reverse case: setting a pixel needs the bitmap, which this image was created without.
    EXPECT_THROW(imageOnly.SetPixel(0, 0, KVR_Color(1, 2, 3), 100), KV_Exception);
    // Separating is meant for a shared body, so calling it on a sole owner is a failed
    // precondition and not a harmless repeat.
    EXPECT_THROW(imageOnly.MakeDistinct(), KV_Exception) << "a body of its own already";
}

} // namespace
