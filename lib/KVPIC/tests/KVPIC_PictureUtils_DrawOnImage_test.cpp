// Drawing pictures onto images: the options and their sizes, the colour depths, oversampling,
// transparency of 32-bit images, and sizes that cannot be made.

#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Exception.h"

#include <functional>

namespace {

using DOI = KVPIC_PictureUtils_DrawOnImage;

// A picture drawn by a function, in canvas millimetres.
struct FunctionPicture : KVPIC_Picture {
    // Takes the function by value and moves it in. Whatever a lambda captured by reference must
    // outlive the drawing.
    explicit FunctionPicture(std::function<void(KVPIC_Canvas &)> f) : Draw(std::move(f)) {}
    // Selects canvas coordinates before calling Draw, so the functions can place shapes by
    // GetCanvasExtentInMillimeters. The count goes up first, so a Draw that throws has still been
    // counted.
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        ++Renders;
        canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        Draw(canvas);
    }
    std::function<void(KVPIC_Canvas &)> Draw;
    // Mutable because RenderPicture is const. A count of 0 proves that a drawing was refused
    // before the picture was asked for anything.
    mutable int Renders = 0;
};

// Takes two opposite corners, whereas KVCG_BBox wants a corner with a width and a height: Box(2,
// 0, 5, 4) becomes the box (2, 0, 3, 4).
KVCG_Polygon Box(double x0, double y0, double x1, double y1) {
    return KVCG_Polygon(KVCG_BBox(x0, y0, x1 - x0, y1 - y0));
}

// A red square over the left half of the canvas, on a white background.
FunctionPicture LeftHalfRed() {
    // The extent is asked of the canvas at drawing time, so the same picture fits an image of
    // another size. The brush's second argument is its opacity in percent.
    return FunctionPicture([](KVPIC_Canvas &c) {
        KVPIC_Size extent = c.GetCanvasExtentInMillimeters();
        c.SetBrush(KVR_Color(255, 0, 0), 100);
        c.Fill(Box(0, 0, extent.x / 2, extent.y));
    });
}

// GetPixelColor counts rows from the bottom, the tests from the top: with a height of 20, yFromTop
// 10 is row 20 - 1 - 10 = 9.
KVR_Color PixelAt(const KVIMG_Image &image, int x, int yFromTop) {
    return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
}

} // namespace

// The default millimetres are the default pixels at 72 per inch: 600 * 25.4 / 72 = 211.67 and 450
// * 25.4 / 72 = 158.75. The final size is in bytes: 600 * 450 * 3 = 810000 at 24 bits.
TEST(DrawOnImageOptions, SizesFollowTheResolution) {
    DOI::OptionsType o;
    EXPECT_EQ(o.ImageSizeInPixels, KV_Point<int32_t>(600, 450));
    EXPECT_DOUBLE_EQ(o.ImageSizeInMillimeters.x, 211.66666666666669);
    EXPECT_DOUBLE_EQ(o.ImageSizeInMillimeters.y, 158.75);
    EXPECT_EQ(o.OversamplingFactor, 1);
    EXPECT_EQ(o.ColorDepth, DOI::ColorDepth_24Bit);
    EXPECT_EQ(o.GetFinalImageSize(), 810000);

    struct Case {
        KV_Point<double> mm;
        double ppi;
        KV_Point<int32_t> pixels;
    } cases[] = {
        {{10, 10}, 90, {35, 35}}, // 35.43 rounds down
        {{0.1, 0.1}, 90, {2, 2}}, // never below 2
        {{100, 50}, 300, {1181, 591}},
        {{20, 20}, 0, {600, 450}}, // no resolution: the pixels stay
    };
    // Pixels are millimetres / 25.4 * resolution, rounded to the nearest: 50 mm at 300 is 590.55,
    // so 591.
    for (const Case &c : cases) {
        DOI::OptionsType k;
        k.SetImageSizeInMillimeters(c.mm, c.ppi);
        EXPECT_EQ(k.ImageSizeInPixels, c.pixels) << c.mm.x << " at " << c.ppi;
        // The millimetres are kept as given, not worked back from the rounded pixels: 35 pixels at
        // 90 per inch would be 9.88 mm, yet 10 stays. They are stored even when the resolution is
        // 0.
        EXPECT_EQ(k.ImageSizeInMillimeters, c.mm);
    }
    DOI::OptionsType p;
    p.SetImageSizeInPixels(KV_Point<int32_t>(600, 450), 72);
    EXPECT_NEAR(p.ImageSizeInMillimeters.x, 211.6666666, 1e-6);
    p.SetColorDepth(DOI::ColorDepth_32Bit);
    // Four bytes a pixel at 32 bits and one at 8 bits; the palette of an 8-bit image is not
    // counted.
    EXPECT_EQ(p.GetFinalImageSize(), 1080000);
    p.SetColorDepth(DOI::ColorDepth_8BitWebPalette);
    EXPECT_EQ(p.GetFinalImageSize(), 270000);
}

TEST(DrawOnImageOptions, DepthNamesAndBits) {
    struct Case {
        DOI::ColorDepthType depth;
        int32_t bits;
        const char *name;
    } cases[] = {
        {DOI::ColorDepth_24Bit, 24, "24-bit Color"},
        {DOI::ColorDepth_8BitOptimizedPalette, 8, "8-bit Color, Optimized Palette"},
        {DOI::ColorDepth_8BitWebPalette, 8, "8-bit Color, Web Palette"},
        {DOI::ColorDepth_8BitGrayscale, 8, "8-bit Grayscale"},
        {DOI::ColorDepth_32Bit, 32, "32-bit Color"},
    };
    // Name and depth must convert both ways, so that a name shown to a user leads back to the same
    // depth.
    for (const Case &c : cases) {
        EXPECT_EQ(DOI::GetBitColorDepth(c.depth), c.bits);
        EXPECT_EQ(Str(DOI::ColorDepthToColorDepthName(c.depth)), c.name);
        EXPECT_EQ(DOI::ColorDepthNameToColorDepth(c.name), c.depth);
    }
    // The iterator offers the first four depths only. The 32-bit one is known to both name
    // conversions but is not in the list.
    std::vector<std::string> offered;
    for (KV_ReadOnlyIterator<KV_String> it = DOI::GetColorDepthNameIterator(); it.IsValid(); it.Increment())
        offered.push_back(Str(it.Value()));
    EXPECT_EQ(offered,
              (std::vector<std::string>{cases[0].name, cases[1].name, cases[2].name, cases[3].name}));

    // With failed checks ignored, the fallback results can be seen: an unknown name gives 8-bit
    // grayscale, an unknown depth gives 0 bits and an empty name.
    ScopedAssertAction asserts(KV_BadAssertAction_Ignore);
    EXPECT_EQ(DOI::ColorDepthNameToColorDepth("16-bit Color"), DOI::ColorDepth_8BitGrayscale);
    EXPECT_EQ(DOI::GetBitColorDepth((DOI::ColorDepthType)7), 0);
    EXPECT_EQ(Str(DOI::ColorDepthToColorDepthName((DOI::ColorDepthType)-1)), "");
}

using DrawOnImage = GdiplusSessionTest;

// The edge between red and white lies at x = 20 of 40, so the pixels at 5 and 35 are well inside
// their halves.
TEST_F(DrawOnImage, EveryDepthGivesItsBitsAndThePicture) {
    for (auto depth :
         {DOI::ColorDepth_24Bit, DOI::ColorDepth_8BitOptimizedPalette, DOI::ColorDepth_8BitWebPalette,
          DOI::ColorDepth_8BitGrayscale, DOI::ColorDepth_32Bit}) {
        DOI::OptionsType o;
        o.SetImageSizeInPixels(KV_Point<int32_t>(40, 20), 96);
        o.SetColorDepth(depth);
        o.SetInitialBackgroundColor(KVR_White);
        o.SetClearCanvas(true);
        FunctionPicture picture = LeftHalfRed();
        KVIMG_Image image = DOI::DrawOnImage(picture, o);
        EXPECT_EQ(image.GetBitsPerPixel(), DOI::GetBitColorDepth(depth)) << depth;
        EXPECT_EQ(image.GetSize(), KVIMG_Size(40, 20));
        KVR_Color left = PixelAt(image, 5, 10), right = PixelAt(image, 35, 10);
        // Grayscale turns red into a dark grey, so only equal channels and a value clearly below
        // white are asked for. The other depths, both palettes included, must give back pure red
        // exactly.
        if (depth == DOI::ColorDepth_8BitGrayscale) {
            EXPECT_EQ(left.GetRed(), left.GetGreen());
            EXPECT_LT(left.GetRed(), 200);
        } else {
            EXPECT_EQ(left, KVR_Color(255, 0, 0)) << depth;
        }
        EXPECT_EQ(right, KVR_White) << depth;
    }
}

// With factor 4 the 30 x 10 image is drawn at 120 x 40 and then reduced. The picture sees this
// only as a finer device: 4 * 96 / 25.4 = 15.12 pixels a millimetre in place of 3.78.
TEST_F(DrawOnImage, OversamplingDrawsLargerAndReturnsTheRequestedSize) {
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(30, 10), 96);
    o.SetOversamplingFactor(4);
    o.SetClearCanvas(true);
    KVPIC_Size seen;
    FunctionPicture picture([&](KVPIC_Canvas &c) {
        seen = c.GetCanvasToDeviceLengthConversionFactor();
        c.SetBrush(KVR_Black, 100);
        c.Fill(Box(0, 0, c.GetCanvasExtentInMillimeters().x / 2, c.GetCanvasExtentInMillimeters().y));
    });
    KVIMG_Image image = DOI::DrawOnImage(picture, o);
    EXPECT_EQ(image.GetSize(), KVIMG_Size(30, 10));
    EXPECT_NEAR(seen.x, 4 * 96 / 25.4, 1e-6);
    EXPECT_EQ(PixelAt(image, 3, 5), KVR_Black);
    // No background colour is set in this test, so the white comes from the options' own default.
    EXPECT_EQ(PixelAt(image, 26, 5), KVR_White);
    // The edge in the middle is reduced smoothly: its pixels are black, white or grey between.
    KVR_Color mid = PixelAt(image, 15, 5);
    EXPECT_EQ(mid.GetRed(), mid.GetBlue());
}

// Blue covers x 0 to 10 of 20, the green in the layer 10 to 15, and nothing is drawn from 15 on.
// The canvas is not asked to be cleared, and the last part must come out with alpha 0.
TEST_F(DrawOnImage, ThirtyTwoBitImagesAreTransparentWhereNothingWasDrawn) {
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(20, 10), 96);
    o.SetColorDepth(DOI::ColorDepth_32Bit);
    FunctionPicture picture([](KVPIC_Canvas &c) {
        KVPIC_Size e = c.GetCanvasExtentInMillimeters();
        c.SetBrush(KVR_Color(0, 0, 255), 100);
        c.Fill(Box(0, 0, e.x / 2, e.y));
        // A translucent layer cannot be keyed on a 32-bit image: it is drawn opaque, not lost.
        c.BeginTranslucentLayer(50);
        // The brush has an opacity of its own inside the layer. As the layer is drawn opaque, only
        // the brush's 50 percent counts: alpha is about 128, where both together would give about
        // 64.
        c.SetBrush(KVR_Color(0, 255, 0), 50);
        c.Fill(Box(e.x / 2, 0, e.x * 3 / 4, e.y));
        c.EndTranslucentLayer();
    });
    KVIMG_Image image = DOI::DrawOnImage(picture, o);
    // Stops the test here if the depth is wrong, because bgra steps through the row at four bytes
    // a pixel.
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    auto bgra = [&](int x, int yFromTop) {
        const uint8_t *p = image.Get32BPPScanLine_ReadOnly(image.GetHeight() - 1 - yFromTop) + 4 * x;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(bgra(3, 5), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(bgra(19, 5), (std::vector<int>{0, 0, 0, 0}));
    std::vector<int> half = bgra(12, 5); // premultiplied green at half opacity
    // Half of 255 is 127.5, so either neighbour is accepted. Green equals alpha because the colour
    // is premultiplied; otherwise green would be 255.
    EXPECT_NEAR(half[1], 128, 1);
    EXPECT_EQ(half[1], half[3]);
}

// The limit applies to the size after oversampling: 30000 * 4 = 120000. In the third case
// 2000000000 * 2 does not fit into 32 bits, and the message must still show the true product.
TEST_F(DrawOnImage, SizesThatCannotBeMadeAreClearErrorsBeforeDrawing) {
    struct Case {
        KV_Point<int32_t> pixels;
        int32_t factor;
        const char *says;
    } cases[] = {
        {{100000, 100000}, 1, "100000 x 100000 pixels"},
        {{30000, 30000}, 4, "120000 x 120000 pixels (oversampling 4)"},
        {{2000000000, 2000000000}, 2, "4000000000 x 4000000000"},
        {{600, 450}, 0, "oversampling factor 0"},
        {{600, 450}, -3, "oversampling factor -3"},
    };
    for (const Case &c : cases) {
        DOI::OptionsType o;
        // Written straight into the field, so the size reaches DrawOnImage without passing through
        // a setter first.
        o.ImageSizeInPixels = c.pixels;
        o.SetOversamplingFactor(c.factor);
        FunctionPicture picture = LeftHalfRed();
        try {
            DOI::DrawOnImage(picture, o);
            ADD_FAILURE() << "no error for " << c.says;
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetDescription()).find(c.says), std::string::npos) << Str(e.GetDescription());
        }
        EXPECT_EQ(picture.Renders, 0);
    }
}

// The exception starts inside RenderPicture and has to come out through DrawOnImage, after the
// image and canvas for it were set up. The second drawing uses the same options, so it would
// suffer from anything left behind.
TEST_F(DrawOnImage, AFailingPictureLeavesNoContextBehind) {
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(20, 10), 96);
    FunctionPicture picture([](KVPIC_Canvas &) { throw KV_Exception("Test", "the picture failed"); });
    EXPECT_THROW(DOI::DrawOnImage(picture, o), KV_Exception);
    // What was made for the failed drawing was released: the next one works as ever.
    FunctionPicture good = LeftHalfRed();
    EXPECT_EQ(PixelAt(DOI::DrawOnImage(good, o), 2, 2), KVR_Color(255, 0, 0));
}
