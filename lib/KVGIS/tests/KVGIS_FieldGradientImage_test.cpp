// Colour-gradient images: the size and georeference of the image for an area, every pixel of a
// linear field against the interpolation in red-green-blue, hue-lightness-saturation and CIELAB,
// the alpha form and when it is chosen, values that are not finite, the colour map's sorting and
// ends, a cancelled build, and the registry form with its damaged counts.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_FieldGradientImage.h"

#include "KVIMGIO_ImageFile.h"

#include "KV_Assert.h"
#include "KV_ProgressReportService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

namespace fs = std::filesystem;
using KVGISShapefileTest::UtmZone;
using Options = KVGIS_FieldGradientImageOptions;
using Point = Options::PointType;

namespace {

// 10 km x 5 km of UTM zone 31.
const KV_Rectangle<double> Area(500000, 5000000, 10000, 5000);
// The 5 km side then has 100 rows. The recorded pixel numbers hold only for images built with the
// default resolution of 200 over this area.
constexpr double PixelSize = 50; // resolution 200 along 10 km

// The plane z = (x - x0) / 200 + (y - y0) / 100, 0 to 100 over the area; every value asked for is
// kept with the pixel whose centre it was asked at.
struct RecordingPlane {
    // The key is column and row, with row 0 in the south. A pixel asked twice overwrites its
    // entry, so the size counts different pixels.
    std::map<std::pair<int, int>, double> Values;
    // The largest distance from a pixel centre along either axis, in pixels; it stays near 0 when
    // each point is a centre.
    double WorstCentreOffset = 0;
    // Applied to the plane's value before it is stored. Tests replace it to get a constant field
    // or one with gaps.
    std::function<double(double)> Shape = [](double z) { return z; };

    void operator()(KV_Point<double> p, double &z) {
        // Inverts the position of a pixel centre: x = 500025 gives 25 / 50 - 0.5 = 0, the first
        // column, and y = 5000075 gives 75 / 50 - 0.5 = 1, the second row.
        const double fi = (p.x - Area.x) / PixelSize - 0.5, fj = (p.y - Area.y) / PixelSize - 0.5;
        const int i = int(std::lround(fi)), j = int(std::lround(fj));
        WorstCentreOffset = std::fmax(WorstCentreOffset, std::fmax(std::fabs(fi - i), std::fabs(fj - j)));
        z = Shape((p.x - Area.x) / 200 + (p.y - Area.y) / 100);
        Values[{i, j}] = z;
    }
};

KVGIS_GeoreferencedRastorImage Build(RecordingPlane &plane, const Options &o, double minimum = 0,
                                     double maximum = 100) {
    // Passed by reference, so the values are recorded in the caller's plane and not in a copy
    // inside the function object.
    return KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(std::ref(plane)), minimum, maximum,
        UtmZone(31), Area, UtmZone(31), o, 0);
}

// The two colours sit at the minimum and maximum that are given to the build, not at values stored
// in the options.
Options Automatic(KVR_Color low, KVR_Color high, Options::ColorInterpolationSpaceType space) {
    Options o;
    o.ColorMappingComputationMethod = Options::ColorMappingComputationMethod_Automatic;
    o.ColorInterpolationSpace = space;
    o.AutomaticLowColor = low;
    o.AutomaticHighColor = high;
    return o;
}

// The points are added in the order given, which lets a test hand them over unsorted.
Options Manual(std::initializer_list<Point> points, Options::ColorInterpolationSpaceType space) {
    Options o;
    o.ColorMappingComputationMethod = Options::ColorMappingComputationMethod_Manual;
    o.ColorInterpolationSpace = space;
    // New options already hold points of their own, which would mix with the given ones if the
    // list were not emptied.
    o.ManualPoints = KV_List<Point>();
    for (const Point &p : points)
        o.ManualPoints.AddToTail(p);
    return o;
}

// Reads the 24-bit form, so the image must have one; j counts scan lines from the bottom.
KVR_Color PixelOf(const KVGIS_GeoreferencedRastorImage &image, int i, int j) {
    const KVIMG_RGB24Struct &p = image.GetScanLine(j)[i];
    return KVR_Color(p.Red, p.Green, p.Blue);
}

// Cuts the fraction off instead of rounding: halfway from 255 to 0 is 127.5 and gives 127. The
// difference is taken as int, so falling values work too: 230 to 10 at 0.25 gives 175.
uint8_t Lerp(uint8_t a, uint8_t b, double e) {
    return uint8_t(a + e * (b - a));
}

// The colour between two colours at the fraction, interpolated in the space as the builder's
// colour map does.
KVR_Color Between(KVR_Color a, KVR_Color b, double e, Options::ColorInterpolationSpaceType space) {
    switch (space) {
    case Options::ColorInterpolationSpace_RGB:
        return KVR_Color(Lerp(a.GetRed(), b.GetRed(), e), Lerp(a.GetGreen(), b.GetGreen(), e),
                         Lerp(a.GetBlue(), b.GetBlue(), e));
    case Options::ColorInterpolationSpace_HLS: {
        const KVR_Color::HLSType ha = a.GetHLS(), hb = b.GetHLS();
        KVR_Color::HLSType h;
        // The hue is treated as a plain number, without wrapping round at zero, and each component
        // is cut to a whole number as in the red-green-blue case.
        h.Hue = Lerp(ha.Hue, hb.Hue, e);
        h.Luminance = Lerp(ha.Luminance, hb.Luminance, e);
        h.Saturation = Lerp(ha.Saturation, hb.Saturation, e);
        KVR_Color c;
        c.SetHLS(h);
        return c;
    }
    case Options::ColorInterpolationSpace_CIELAB: {
        const KVR_Color::LABType la = a.GetLAB(), lb = b.GetLAB();
        KVR_Color::LABType l;
        // These components stay doubles, so no precision is lost before the conversion back to a
        // colour.
        l.L = la.L + e * (lb.L - la.L);
        l.A = la.A + e * (lb.A - la.A);
        l.B = la.B + e * (lb.B - la.B);
        KVR_Color c;
        c.SetLAB(l);
        return c;
    }
    }
    return KVR_Color();
}

class FieldGradient : public GdiplusSessionTest {
protected:
    void SetUp() override {
        GdiplusSessionTest::SetUp();
        // A failed assertion then arrives as an exception, which the test with a resolution of 1
        // expects.
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        // The cancel request outlives the test that made it. It is cleared before and after each
        // test, as one left standing would cut short the next build.
        KV_ResetCancelCurrentOperation();
    }
    void TearDown() override {
        KV_ResetCancelCurrentOperation();
        GdiplusSessionTest::TearDown();
    }
};

TEST_F(FieldGradient, LinearFieldPixelsInterpolateInEachSpace) {
    const KVR_Color low(230, 20, 10), high(10, 40, 220);
    for (auto space : {Options::ColorInterpolationSpace_RGB, Options::ColorInterpolationSpace_HLS,
                       Options::ColorInterpolationSpace_CIELAB}) {
        // A new plane for each space, so the count of recorded values belongs to one image.
        RecordingPlane plane;
        const KVGIS_GeoreferencedRastorImage image = Build(plane, Automatic(low, high, space));
        ASSERT_EQ(image.GetWidth(), 200);
        ASSERT_EQ(image.GetHeight(), 100);
        ASSERT_TRUE(image.HasImage()) << "opaque: the 24-bit form";
        EXPECT_FALSE(image.HasBitmap());
        EXPECT_LT(plane.WorstCentreOffset, 1e-6) << "each value is taken at a pixel centre";
        // Together with the small centre offset this shows that each of the 20000 pixels had its
        // own value taken.
        ASSERT_EQ(plane.Values.size(), 200u * 100u);
        const KV_Rectangle<double> box = image.GetBoundingBox(UtmZone(31));
        EXPECT_NEAR(box.x, Area.x, 1e-6);
        EXPECT_NEAR(box.y, Area.y, 1e-6);
        EXPECT_NEAR(box.width, Area.width, 1e-6);
        EXPECT_NEAR(box.height, Area.height, 1e-6);
        int wrong = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 200; ++i) {
                // Uses the very value the builder received. Computing it anew could differ in the
                // last bit, and cutting off the fraction could turn that into a colour one step
                // away.
                const double z = plane.Values[{i, j}];
                const KVR_Color expected = Between(low, high, z / 100, space);
                // The counter goes up for wrong pixels alone, and the first four are printed, so a
                // general failure doesn't flood the output.
                if (!(PixelOf(image, i, j) == expected) && ++wrong < 5)
                    ADD_FAILURE() << "space " << space << " pixel (" << i << ", " << j << ") z " << z;
            }
        EXPECT_EQ(wrong, 0) << "space " << space;
        // Scan line 0 is the bottom row: the low corner is bottom-left.
        EXPECT_NEAR(plane.Values[std::pair(0, 0)], 0.125 + 0.25, 1e-6);
    }
}

// Both ends have the same luminance and saturation, so the hue alone changes between them.
TEST_F(FieldGradient, HueTravelsBetweenThePointsNotAcrossZero) {
    KVR_Color::HLSType a{10, 252, 126}, b{240, 252, 126};
    KVR_Color from, to;
    from.SetHLS(a);
    to.SetHLS(b);
    RecordingPlane plane;
    // A constant halfway value: the hue should be 10 + 0.5 * 230 = 125. The short way round
    // through zero would give a hue far outside the accepted range.
    plane.Shape = [](double) { return 50.0; };
    const KVGIS_GeoreferencedRastorImage image = Build(
        plane, Manual({Point(0, from, 100), Point(100, to, 100)}, Options::ColorInterpolationSpace_HLS));
    const uint8_t hue = PixelOf(image, 3, 3).GetHLS().Hue;
    // The range leaves room for what is lost when the hue is turned into bytes of red, green and
    // blue and back.
    EXPECT_GE(hue, 120);
    EXPECT_LE(hue, 130);
}

// Each case paints a constant field, so one pixel tells the colour for that value. Values outside
// the points, infinities included, take the colour of the nearest end.
TEST_F(FieldGradient, TheColourMapSortsSkipsEqualValuesAndHoldsItsEnds) {
    struct Case {
        const char *Name;
        Options O;
        double Z;
        KVR_Color Expected;
    };
    const KVR_Color red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    const auto rgb = Options::ColorInterpolationSpace_RGB;
    // Worked values: 75 is halfway from 50 to 100, so red and blue are each 127.5, cut to 127. 15
    // is halfway from white at 10 to blue at 20, so red and green fall to 127 while blue stays
    // 255.
    const Case cases[] = {
        {"in order", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb), 75, KVR_Color(127, 0, 127)},
        {"out of order", Manual({Point(100, blue, 100), Point(50, red, 100)}, rgb), 75,
         KVR_Color(127, 0, 127)},
        {"at a point", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb), 100, blue},
        {"below the first", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb), -1e300, red},
        {"above the last", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb), 1e300, blue},
        {"minus infinity", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb),
         -std::numeric_limits<double>::infinity(), red},
        {"plus infinity", Manual({Point(50, red, 100), Point(100, blue, 100)}, rgb),
         std::numeric_limits<double>::infinity(), blue},
        {"equal values: the first in sorted order counts",
         Manual({Point(0, red, 100), Point(100, white, 100), Point(100, blue, 100)}, rgb), 100, white},
        {"three points", Manual({Point(0, red, 100), Point(10, white, 100), Point(20, blue, 100)}, rgb), 15,
         KVR_Color(127, 127, 255)},
        {"automatic, minimum equal to maximum", Automatic(red, blue, rgb), 7, red},
    };
    for (const Case &c : cases) {
        RecordingPlane plane;
        const double z = c.Z;
        plane.Shape = [z](double) { return z; };
        // Minimum and maximum are both 7. The manual cases take their values from their points and
        // are not affected; in the automatic case both points fall on 7 and the low colour wins.
        const KVGIS_GeoreferencedRastorImage image = Build(plane, c.O, 7, 7);
        ASSERT_TRUE(image.HasImage()) << c.Name;
        EXPECT_TRUE(PixelOf(image, 10, 10) == c.Expected) << c.Name;
    }
}

// Exactly one form must be present. An opacity of 99.995 or 100.5 still counts as opaque, while
// 99.9 doesn't, and a single point below the limit, at either end, is enough for the bitmap.
TEST_F(FieldGradient, OpacityBelowAlmostOpaqueAnywhereGivesTheBitmapForm) {
    struct Case {
        double LowOpacity, HighOpacity;
        bool Alpha;
    };
    for (const Case &c : {Case{100, 100.5, false}, Case{100, 99.995, false}, Case{99.9, 100, true},
                          Case{100, 0, true}, Case{-20, 100, true}}) {
        RecordingPlane plane;
        const KVGIS_GeoreferencedRastorImage image =
            Build(plane, Manual({Point(0, KVR_Color(255, 0, 0), c.LowOpacity),
                                 Point(100, KVR_Color(0, 0, 255), c.HighOpacity)},
                                Options::ColorInterpolationSpace_RGB));
        EXPECT_EQ(image.HasBitmap(), c.Alpha) << c.LowOpacity << " to " << c.HighOpacity;
        EXPECT_EQ(image.HasImage(), !c.Alpha) << c.LowOpacity << " to " << c.HighOpacity;
        EXPECT_EQ(image.GetWidth(), 200);
        EXPECT_EQ(image.GetHeight(), 100);
    }
}

// The bitmap drawn at its own size over white, to be read back top row first.
void DrawOverWhite(const KVGIS_GeoreferencedRastorImage &image, DibContext &dib) {
    // Over white a transparent pixel stays white, and a partly opaque one becomes a mix that can
    // be calculated.
    dib.Fill(RGB(255, 255, 255));
    // The bitmap is drawn at one pixel to one, so no scaling blends neighbouring pixels before
    // they are compared.
    image.GetBitmap()->Draw(dib.DC, KV_Point<int32_t>(0, 0),
                            KV_Point<int32_t>(image.GetWidth(), image.GetHeight()));
}

TEST_F(FieldGradient, BitmapPixelsCarryColourAndOpacityAndNaNStaysTransparent) {
    RecordingPlane plane;
    // Values that are no number on the left quarter.
    plane.Shape = [](double z) { return z; };
    // Colour and opacity both run along the field, so each sampled pixel tests the two together.
    const Options o = Manual({Point(0, KVR_Color(255, 0, 0), 0), Point(100, KVR_Color(0, 0, 255), 100)},
                             Options::ColorInterpolationSpace_RGB);
    RecordingPlane withGaps;
    // The gaps form a triangle in the bottom-left corner: values stay below 25 up to column 98 on
    // the bottom row and up to row 49 at the left edge.
    withGaps.Shape = [](double z) { return z < 25 ? std::numeric_limits<double>::quiet_NaN() : z; };
    const KVGIS_GeoreferencedRastorImage image = Build(withGaps, o);
    ASSERT_TRUE(image.HasBitmap());
    DibContext dib(image.GetWidth(), image.GetHeight(), 24);
    DrawOverWhite(image, dib);
    int checked = 0;
    for (int j = 0; j < 100; j += 9)
        for (int i = 0; i < 200; i += 7) {
            const std::vector<int> bgr = dib.At(i, 99 - j); // bitmap rows count from the top
            const double z = withGaps.Values[{i, j}];
            if (std::isnan(z)) {
                EXPECT_EQ(bgr, (std::vector<int>{255, 255, 255}))
                    << "pixel (" << i << ", " << j << ") transparent";
                continue;
            }
            const double e = z / 100;
            // The opacity in percent is scaled to a byte and cut: at e = 0.5, 50 * 2.5549 = 127.7
            // gives 127, or 0.498. The factor takes 100 percent to 255.49 and so to 255.
            const double alpha = int(100 * e * 2.5549) / 255.0;
            const double red = int(255 * (1 - e)), blue = int(255 * e);
            // The expected mix with white: at e = 0.5 red is 127, and 127 * 0.498 + 255 * 0.502 is
            // about 191. The tolerance covers rounding in the drawing. Red is at index 2 and blue
            // at index 0.
            EXPECT_NEAR(bgr[2], red * alpha + 255 * (1 - alpha), 2.5) << i << ", " << j;
            EXPECT_NEAR(bgr[0], blue * alpha + 255 * (1 - alpha), 2.5) << i << ", " << j;
            ++checked;
        }
    // The steps give 12 rows of 29 samples, 348 in all, and about an eighth fall in the gaps. The
    // check makes sure that the loop really compared colours.
    EXPECT_GT(checked, 100);

    // In the 24-bit form a pixel without a number keeps the new image's black.
    const KVGIS_GeoreferencedRastorImage opaque =
        Build(withGaps, Manual({Point(0, KVR_Color(255, 0, 0), 100), Point(100, KVR_Color(0, 0, 255), 100)},
                               Options::ColorInterpolationSpace_CIELAB));
    // The value at the first pixel is 0.375, inside the gaps; at the last it is 99.625, which is
    // painted almost blue.
    EXPECT_TRUE(PixelOf(opaque, 0, 0) == KVR_Color(0, 0, 0));
    EXPECT_FALSE(PixelOf(opaque, 199, 99) == KVR_Color(0, 0, 0));

    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / "field-gradient.png";
    fs::create_directories(shown.parent_path());
    // The built image is a temporary that lives until the end of this statement, so the pointer
    // from GetImage stays valid while the picture is encoded.
    const KV_String png =
        KVIMGIO_SaveToBuffer_PNG(*Build(plane, Automatic(KVR_Color(230, 20, 10), KVR_Color(10, 40, 220),
                                                         Options::ColorInterpolationSpace_HLS))
                                      .GetImage());
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("Field gradient drawn to %s\n", shown.c_str());
}

// The longer side of the turned area's box gets the full resolution and the other side follows in
// proportion.
TEST_F(FieldGradient, SizeFollowsTheLongerSideAndTheRotation) {
    struct Case {
        KV_Rectangle<double> Area;
        int32_t Resolution;
        double Rotation;
        int32_t Width, Height;
    };
    // With 10000 m on 200 pixels, a 10 m side would be 0.2 pixels and is raised to 2. Turned by 90
    // degrees, the 10000 by 5000 m area is 5000 m wide and 10000 m high, hence 100 by 200.
    const Case cases[] = {
        {{500000, 5000000, 10000, 5000}, 200, 0, 200, 100},
        {{500000, 5000000, 5000, 10000}, 200, 0, 100, 200},
        {{500000, 5000000, 10000, 10}, 200, 0, 200, 2}, // at least 2 pixels
        {{500000, 5000000, 1000, 1000}, 2, 0, 2, 2},
        {{500000, 5000000, 1000, 1000}, 100, 45, 100, 100}, // the turned square's box
        {{500000, 5000000, 10000, 5000}, 200, 90, 100, 200},
    };
    for (const Case &c : cases) {
        Options o =
            Automatic(KVR_Color(0, 0, 0), KVR_Color(255, 255, 255), Options::ColorInterpolationSpace_RGB);
        o.Resolution = c.Resolution;
        // The plane's pixel numbers mean nothing for these other areas; the test looks at size and
        // rotation alone.
        RecordingPlane plane;
        const KVGIS_GeoreferencedRastorImage image = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
            KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(std::ref(plane)), 0, 100,
            UtmZone(31), c.Area, UtmZone(31), o, c.Rotation);
        EXPECT_EQ(image.GetWidth(), c.Width)
            << c.Area.width << " x " << c.Area.height << " at " << c.Rotation;
        EXPECT_EQ(image.GetHeight(), c.Height)
            << c.Area.width << " x " << c.Area.height << " at " << c.Rotation;
        EXPECT_DOUBLE_EQ(image.GetRotationAngle(), c.Rotation);
    }
    Options o;
    // Below the smallest allowed resolution, the assertion in the builder throws, as set up by the
    // fixture.
    o.Resolution = 1;
    RecordingPlane plane;
    EXPECT_THROW(Build(plane, o), KV_Exception) << "Options.Resolution >= 2";
    // An area with no width is no error: the result is the same small image that a null field
    // gives.
    EXPECT_EQ(KVGIS_CreateFieldGradientGeoreferencedRastorImage(
                  KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(std::ref(plane)), 0, 1,
                  UtmZone(31), KV_Rectangle<double>(0, 0, 0, 10), UtmZone(31), Options(), 0)
                  .GetWidth(),
              2)
        << "no area: the default image";
}

// A field of the plane z = (x - x0) / 100 over its own box, or a null one.
struct PlaneField : KVCG_ScalarField {
    explicit PlaneField(bool null) : Null(null) {}
    bool Null;
    // Rises from 0 to 100 from west to east and ignores y, so a pixel's expected colour depends on
    // its column alone.
    KVCG_Scalar ComputeFieldValue(const KV_Point<double> &p) const override { return (p.x - Area.x) / 100; }
    KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar) const override { return KVCG_Polygon(); }
    bool FieldDefinedAt(const KV_Point<double> &) const override { return true; }
    KVCG_Polygon GetDefinedArea() const override { return KVCG_Polygon(Area); }
    KV_Rectangle<double> GetBoundingBox() const override { return Area; }
    KV_UID GetChecksum() const override { return KV_UID(); }
    KVCG_Scalar GetMinimumFieldValue() const override { return 0; }
    KVCG_Scalar GetMaximumFieldValue() const override { return 100; }
    bool IsNullField() const override { return Null; }
};

TEST_F(FieldGradient, AFieldWithoutAnAreaCoversItsOwnBox) {
    const Options o =
        Automatic(KVR_Color(0, 0, 0), KVR_Color(200, 100, 0), Options::ColorInterpolationSpace_RGB);
    // A box with a negative width and no height counts as no area given, and the field's own
    // bounding box is used in its place.
    const KVGIS_GeoreferencedRastorImage image = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        PlaneField(false), UtmZone(31), KV_Rectangle<double>(0, 0, -1, 0), UtmZone(31), o, 0);
    ASSERT_EQ(image.GetWidth(), 200);
    ASSERT_EQ(image.GetHeight(), 100);
    // The field's minimum and maximum are the automatic points: 0 to 100 across 10 km.
    EXPECT_TRUE(PixelOf(image, 0, 50) == KVR_Color(0, 0, 0));
    EXPECT_TRUE(PixelOf(image, 100, 50) == KVR_Color(100, 50, 0)) << "z 50.25 at the centre of pixel 100";
    // Pixel 199 has its centre at 9975 m, so z is 99.75. That gives 199.5 for red and 99.75 for
    // green, both cut to whole numbers.
    EXPECT_TRUE(PixelOf(image, 199, 0) == KVR_Color(199, 99, 0));

    // The area is a real one here, so the default image can only come from the field being null.
    const KVGIS_GeoreferencedRastorImage none = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        PlaneField(true), UtmZone(31), Area, UtmZone(31), o, 0);
    EXPECT_EQ(none.GetWidth(), 2) << "a null field gives the default image";
    EXPECT_EQ(none.GetBoundingBox(none.GetGeoreferencingCoordinateSystem()).width, 0);
}

TEST_F(FieldGradient, CancelStopsAfterTheRowsFilledSoFar) {
    RecordingPlane plane;
    int calls = 0;
    // Captures by reference, so the count and the recorded values can be read after the build.
    auto cancelling = [&](KV_Point<double> p, double &z) {
        plane(p, z);
        // Call 600 is the last pixel of the third row, so the rows filled before the stop are
        // complete.
        if (++calls == 3 * 200)
            KV_CancelCurrentOperation();
    };
    const KVGIS_GeoreferencedRastorImage image = KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(cancelling), 0, 100, UtmZone(31), Area,
        UtmZone(31),
        Automatic(KVR_Color(255, 255, 255), KVR_Color(255, 255, 255), Options::ColorInterpolationSpace_RGB),
        0);
    // Not one more value was asked for after the request. Both end colours are white, so painted
    // rows are easy to tell from the black of a new image.
    EXPECT_EQ(calls, 3 * 200) << "three rows, then the cancel is seen";
    EXPECT_TRUE(PixelOf(image, 5, 2) == KVR_Color(255, 255, 255));
    EXPECT_TRUE(PixelOf(image, 5, 3) == KVR_Color(0, 0, 0)) << "unfilled rows keep the new image's content";
}

TEST_F(FieldGradient, RegistryFormRoundTripsAndReadsDamagedCountsSafely) {
    Options o = Manual({Point(-5, KVR_Color(1, 2, 3), 40), Point(7.25, KVR_Color(9, 8, 7), 100)},
                       Options::ColorInterpolationSpace_CIELAB);
    // Differs from the constructor's 200, so a value that was not stored or not read would show in
    // the comparison.
    o.Resolution = 640;
    o.AutomaticLowOpacity = 12.5;
    KV_RegistryFolder folder;
    SetKVGIS_FieldGradientImageOptions(&folder, "Gradient", o);
    const KV_RegistryFolder *stored = folder.GetFolder("Gradient");
    // The names of the stored points count from 1, so the second point's value is under
    // ManualPoints_Z_2.
    EXPECT_EQ(KV_GetInt32(stored, "ManualPoints_Num", -1), 2);
    EXPECT_EQ(KV_GetDouble(stored, "ManualPoints_Z_2", 0), 7.25);
    EXPECT_TRUE(KVR_GetColor(stored, "ManualPoints_C_1", KVR_Color()) == KVR_Color(1, 2, 3));
    EXPECT_EQ(KV_GetDouble(stored, "ManualPoints_Opacity_1", 0), 40);
    EXPECT_TRUE(GetKVGIS_FieldGradientImageOptions(&folder, "Gradient", Options()) == o);

    const Options other = Manual({Point(1, KVR_Color(5, 5, 5), 100)}, Options::ColorInterpolationSpace_RGB);
    // If the folder itself is absent, the given default comes back whole.
    EXPECT_TRUE(GetKVGIS_FieldGradientImageOptions(&folder, "Missing", other) == other);

    struct Case {
        const char *Name;
        std::function<void(KV_RegistryFolder *)> Damage;
        std::function<void(const Options &)> Check;
    };
    // The count decides how the points are read: 0 takes the default's list, a negative count
    // gives an empty list, and a count of 3 with two stored points adds a third with fallback
    // values.
    const Case cases[] = {
        {"resolution below 2", [](KV_RegistryFolder *f) { KV_SetInt32(f, "Resolution", -7); },
         [](const Options &r) { EXPECT_EQ(r.Resolution, 2); }},
        {"no points stored: the default's",
         [](KV_RegistryFolder *f) { KV_SetInt32(f, "ManualPoints_Num", 0); },
         [&other](const Options &r) {
             EXPECT_TRUE(r.ManualPoints.GetHead()->Value == other.ManualPoints.GetHead()->Value);
         }},
        {"a negative count: none", [](KV_RegistryFolder *f) { KV_SetInt32(f, "ManualPoints_Num", -3); },
         [](const Options &r) { EXPECT_TRUE(r.ManualPoints.IsEmpty()); }},
        {"a count past the stored points: fallbacks",
         [](KV_RegistryFolder *f) { KV_SetInt32(f, "ManualPoints_Num", 3); },
         [](const Options &r) {
             ASSERT_NE(r.ManualPoints.GetTail(), nullptr);
             EXPECT_TRUE(r.ManualPoints.GetTail()->Value == Point(0, KVR_Lime, 100));
         }},
        {"a huge count: no more than the folder holds",
         [](KV_RegistryFolder *f) { KV_SetInt32(f, "ManualPoints_Num", 2000000000); },
         [](const Options &r) {
             int32_t n = 0;
             for (auto it = r.ManualPoints.GetIterator(); it.IsValid(); it.Increment())
                 ++n;
             // The stated count is two billion, so the length of the list must be bounded by what
             // is stored, without losing the two real points.
             EXPECT_LE(n, 20);
             EXPECT_GE(n, 2);
         }},
        {"scalars missing: the constructor's, not the default's",
         [](KV_RegistryFolder *f) {
             f->Delete("Resolution");
             f->Delete("ColorInterpolationSpace");
         },
         [](const Options &r) {
             EXPECT_EQ(r.Resolution, 200);
             EXPECT_EQ(r.ColorInterpolationSpace, Options::ColorInterpolationSpace_HLS);
         }},
    };
    for (const Case &c : cases) {
        // Each case damages a freshly stored copy, so one case's damage can't reach the next.
        KV_RegistryFolder damaged;
        SetKVGIS_FieldGradientImageOptions(&damaged, "G", o);
        c.Damage(damaged.GetFolder("G"));
        SCOPED_TRACE(c.Name);
        Options withOtherDefaults = other;
        // Three sets of values can now be told apart: 640 and CIELAB are stored, 200 and HLS come
        // from the constructor, and 999 and RGB are the given default. A missing scalar must show
        // the second set.
        withOtherDefaults.Resolution = 999;
        withOtherDefaults.ColorInterpolationSpace = Options::ColorInterpolationSpace_RGB;
        c.Check(GetKVGIS_FieldGradientImageOptions(&damaged, "G", withOtherDefaults));
    }
}

TEST_F(FieldGradient, OptionsEqualityAndDigestSeeEveryMember) {
    const Options base;
    EXPECT_TRUE(base == Options());
    // Each change touches a single thing, so a failure names by its index the member that equality
    // or the digest overlooks.
    std::vector<std::function<void(Options &)>> changes = {
        [](Options &o) { o.Resolution = 201; },
        [](Options &o) { o.ColorMappingComputationMethod = Options::ColorMappingComputationMethod_Manual; },
        [](Options &o) { o.ColorInterpolationSpace = Options::ColorInterpolationSpace_RGB; },
        [](Options &o) { o.AutomaticLowColor = KVR_Color(0, 129, 0); },
        [](Options &o) { o.AutomaticHighColor = KVR_Color(0, 254, 0); },
        [](Options &o) { o.AutomaticLowOpacity = 99; },
        [](Options &o) { o.AutomaticHighOpacity = 99; },
        [](Options &o) { o.ManualPoints.GetTail()->Value.Value = 101; },
        [](Options &o) { o.ManualPoints.GetTail()->Value.Opacity = 50; },
        [](Options &o) { o.ManualPoints.AddToTail(Point(200, KVR_Lime, 100)); },
    };
    KV_Hasher h0;
    h0 << base;
    for (size_t k = 0; k < changes.size(); ++k) {
        // Starting from the base each time keeps the changes from adding up, which could hide a
        // member that is not compared.
        Options changed = base;
        changes[k](changed);
        EXPECT_FALSE(changed == base) << k;
        KV_Hasher h;
        h << changed;
        EXPECT_FALSE(h.GetHash() == h0.GetHash()) << k;
    }
    Options lab = base;
    // Derived data inside a point: it may differ between options that describe the same gradient,
    // and they must still be equal.
    lab.ManualPoints.GetHead()->Value.LAB_L = 50;
    EXPECT_TRUE(lab == base) << "the builder's own CIELAB components are not compared";
}

} // namespace
