/*
 * Checks the geometry, colour and depth operations by running them on pictures a few pixels wide
 * and comparing single pixels, sizes and depths with values worked out by hand. The pictures come
 * from the helpers in KVIMG_TestImages.h, which count rows from the bottom, so y = 0 is the lowest
 * row. KVIMG_CopySection and the channel setters write into an image passed to them, while the
 * other operations hand back their result. Offsets into scan lines follow the byte order blue,
 * green, red, alpha.
 */
#include "KVIMG_ImageTransformations.h"
#include "KVIMG_TestImages.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 2 picture with a different colour at every pixel: red x*50, green y*100.
KVR_Color Grid(int32_t x, int32_t y) {
    // The constant blue of 7 makes even Grid(0, 0) differ from a blank, zero-filled pixel, so a
    // pixel that was not copied shows up.
    return KVR_Color(uint8_t(50 * x), uint8_t(100 * y), 7);
}

TEST(KVIMGGeometry, MirrorAndFlip) {
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    const KVIMG_Image m = KVIMG_Mirror(image), f = KVIMG_Flip(image);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(m.GetPixelColor(x, y), Grid(2 - x, y));
            EXPECT_EQ(f.GetPixelColor(x, y), Grid(x, 1 - y));
            EXPECT_EQ(image.GetPixelColor(x, y), Grid(x, y));
        }
    // Palette images keep their palette.
    const KVIMG_Image indexed = MakeIndexedImage(2, 1, MakePalette({KVR_Red, KVR_Blue}),
                                                 [](int32_t x, int32_t) { return uint8_t(x); });
    // Mirroring a palette image moves indices, not colours: index 1 lands at x = 0 and still means
    // blue.
    const KVIMG_Image mi = KVIMG_Mirror(indexed);
    EXPECT_EQ(mi.GetPixelColor(0, 0), KVR_Blue);
    EXPECT_EQ(mi.GetPalette(), indexed.GetPalette());
}

TEST(KVIMGGeometry, Resize) {
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    EXPECT_TRUE(KVIMG_Resize(image, image.GetSize(), KVIMG_ResizeMethod_Smooth) == image);
    // At a factor of 2, target pixel (5, 3) falls on source pixel (5 / 2, 3 / 2) = (2, 1).
    const KVIMG_Image doubled = KVIMG_Resize(image, KVIMG_Size(6, 4), KVIMG_ResizeMethod_Fast);
    EXPECT_EQ(doubled.GetPixelColor(5, 3), Grid(2, 1));
    EXPECT_EQ(doubled.GetPixelColor(0, 0), Grid(0, 0));

    const KVIMG_Image indexed = MakeIndexedImage(4, 4, MakePalette({KVR_Red, KVR_Blue, KVR_Lime}),
                                                 [](int32_t x, int32_t y) { return uint8_t((x + y) % 3); });
    const KVIMG_Image fast = KVIMG_Resize(indexed, KVIMG_Size(2, 2), KVIMG_ResizeMethod_Fast);
    // The fast method picks existing pixels, so the 8-bit depth and the palette survive. The
    // smooth method blends neighbours into colours the palette may lack, hence 24 bits.
    EXPECT_EQ(fast.GetBitsPerPixel(), 8);
    EXPECT_EQ(fast.GetPalette(), indexed.GetPalette());
    EXPECT_EQ(KVIMG_Resize(indexed, KVIMG_Size(2, 2), KVIMG_ResizeMethod_Smooth).GetBitsPerPixel(), 24);

    // Keeping the aspect.
    EXPECT_EQ(KVIMG_Resize(KVIMG_Image(KVIMG_Size(1000, 1), 24), 1, KVIMG_ResizeMethod_Fast).GetSize(),
              KVIMG_Size(1, 1));
    EXPECT_EQ(KVIMG_Resize(KVIMG_Image(KVIMG_Size(10, 5), 24), 3, KVIMG_ResizeMethod_Fast).GetSize(),
              KVIMG_Size(3, 1)); // 1.5 rounds down
    // The smaller of the two ratios decides. For 50 x 50 they are 0.25 and 0.5, giving 50 x 25;
    // for 100 x 10 they are 0.5 and 0.1, giving 20 x 10.
    const KVIMG_Image wide(KVIMG_Size(200, 100), 24);
    EXPECT_EQ(KVIMG_ResizeToFitRectangle(wide, KVIMG_Size(50, 50), KVIMG_ResizeMethod_Fast).GetSize(),
              KVIMG_Size(50, 25));
    EXPECT_EQ(KVIMG_ResizeToFitRectangle(wide, KVIMG_Size(100, 10), KVIMG_ResizeMethod_Fast).GetSize(),
              KVIMG_Size(20, 10));
}

TEST(KVIMGGeometry, Rotate) {
    const KVIMG_Image image(KVIMG_Size(100, 50), 24);
    EXPECT_TRUE(KVIMG_Rotate(image, 0) == image);
    EXPECT_TRUE(KVIMG_Rotate(image, 720) == image);
    EXPECT_EQ(KVIMG_Rotate(image, 90).GetSize(), KVIMG_Size(50, 100));
    // The result is the box around the turned picture: 100 * cos 45 + 50 * sin 45 = 106.07 in both
    // directions, rounded up to 107.
    EXPECT_EQ(KVIMG_Rotate(image, 45).GetSize(), KVIMG_Size(107, 107));
    EXPECT_EQ(KVIMG_Rotate(image, -270).GetSize(), KVIMG_Size(50, 100));

    // A 3 x 1 row turned a quarter counterclockwise stands up with its right end on top.
    const KVIMG_Image row = MakeRGBImage(3, 1, Grid);
    const KVIMG_Image up = KVIMG_Rotate(row, 90);
    ASSERT_EQ(up.GetSize(), KVIMG_Size(1, 3));
    EXPECT_EQ(up.GetPixelColor(0, 2), Grid(2, 0));
    EXPECT_EQ(up.GetPixelColor(0, 1), Grid(1, 0));
    EXPECT_EQ(up.GetPixelColor(0, 0), Grid(0, 0));

    // Uncovered corners stay zero (transparent black at 32 bits).
    const KVIMG_Image white = MakeRGBImage(
        4, 4, [](int32_t, int32_t) { return KVR_White; }, 32);
    const KVIMG_Image turned = KVIMG_Rotate(white, 45);
    // Byte 3 is the alpha of the bottom-left pixel, which lies outside the turned square. The
    // source alpha is 255 throughout, so a zero here comes from the blank background.
    EXPECT_EQ(turned.Get32BPPScanLine_ReadOnly(0)[3], 0);
    EXPECT_EQ(turned.GetPixelColor(turned.GetWidth() / 2, turned.GetHeight() / 2), KVR_White);
}

TEST(KVIMGGeometry, ShiftAndCopySection) {
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    EXPECT_TRUE(KVIMG_Shift(image, KVIMG_Size(0, 0)) == image);
    const KVIMG_Image s = KVIMG_Shift(image, KVIMG_Size(2, 0));
    EXPECT_EQ(s.GetPixelColor(2, 0), Grid(0, 0)); // column 0 moves to W - 1
    EXPECT_EQ(s.GetPixelColor(0, 0), Grid(1, 0)); // column 1 to column 0
    // Both axes shift at once and wrap at their own size: (2, 1) goes to (3 % 3, 2 % 2) = (0, 0).
    const KVIMG_Image u = KVIMG_Shift(image, KVIMG_Size(1, 1));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(u.GetPixelColor((x + 1) % 3, (y + 1) % 2), Grid(x, y));

    KVIMG_Image dest(KVIMG_Size(4, 4), 24);
    // Shares its pixels with dest, so the last check can show that the copy into dest does not
    // reach other images.
    KVIMG_Image other = dest;
    // The target corner comes first, then the source corner. A size component of -1 or 0 stands
    // for the rest of the source: from (1, 0) in a 3 x 2 picture that is 2 x 2 pixels, which fill
    // (1, 2) to (2, 3).
    KVIMG_CopySection(image, dest, KVIMG_Point(1, 2), KVIMG_Point(1, 0), KVIMG_Size(-1, 0));
    EXPECT_EQ(dest.GetPixelColor(1, 2), Grid(1, 0));
    EXPECT_EQ(dest.GetPixelColor(2, 3), Grid(2, 1));
    EXPECT_EQ(dest.GetPixelColor(0, 2), KVR_Black);
    EXPECT_EQ(other.GetPixelColor(1, 2), KVR_Black);
}

TEST(KVIMGGeometry, CopySectionOutsideRefused) {
    // With failed assertions ignored, the exceptions expected here have to come from the
    // functions' own range checks.
    KVIMG_AssertActionScope scope(KV_BadAssertAction_Ignore);
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    KVIMG_Image dest(KVIMG_Size(2, 2), 24);
    EXPECT_THROW(KVIMG_CopySection(image, dest, KVIMG_Point(0, 0), KVIMG_Point(0, 0), KVIMG_Size(3, 2)),
                 KV_Exception);
    EXPECT_THROW(KVIMG_CopySection(image, dest, KVIMG_Point(-1, 0), KVIMG_Point(0, 0), KVIMG_Size(1, 1)),
                 KV_Exception);
    // The largest shift for a width of 3 is 2; the full width is refused instead of being wrapped
    // to 0.
    EXPECT_THROW(KVIMG_Shift(image, KVIMG_Size(3, 0)), KV_Exception);
}

TEST(KVIMGColour, Recolor) {
    const KVIMG_Image ramp =
        MakeRGBImage(3, 1, [](int32_t x, int32_t) { return KVR_Color(uint8_t(x * 100), 0, 0); });
    // Colours between the first pair map linearly onto the second pair. Red 100 is halfway from 0
    // to 200, so blue to white gives 127.5 in red and green, cut to 127.
    const KVIMG_Image r = KVIMG_Recolor(ramp, KVR_Black, KVR_Color(200, 0, 0), KVR_Blue, KVR_White);
    EXPECT_EQ(r.GetPixelColor(0, 0), KVR_Blue);
    EXPECT_EQ(r.GetPixelColor(1, 0), KVR_Color(127, 127, 255));
    EXPECT_EQ(r.GetPixelColor(2, 0), KVR_White); // t clamped to 1
    // Equal source colours leave no distance to divide by; the first target colour then fills the
    // whole picture.
    const KVIMG_Image same = KVIMG_Recolor(ramp, KVR_Red, KVR_Red, KVR_Teal, KVR_White);
    for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(same.GetPixelColor(x, 0), KVR_Teal);
    KVIMG_Image rgba = KVIMG_Insure32Bits(ramp, 9);
    const KVIMG_Image ra = KVIMG_Recolor(rgba, KVR_Black, KVR_Color(200, 0, 0), KVR_Blue, KVR_White);
    EXPECT_EQ(ra.GetBitsPerPixel(), 32);
    EXPECT_EQ(ra.Get32BPPScanLine_ReadOnly(0)[7], 9);
}

TEST(KVIMGColour, CreateDisabled) {
    const KVR_Color G = KVR_LightGray, S = KVR_DarkGray, H = KVR_White;
    const KVIMG_Image plain = MakeRGBImage(3, 3, [&](int32_t, int32_t) { return G; });
    const KVIMG_Image same = KVIMG_CreateDisabled(plain, G, S, H);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(same, plain));
    // One red pixel in the top-left corner of a 3 x 3 picture (row 2 is the top).
    const KVIMG_Image dot =
        MakeRGBImage(3, 3, [&](int32_t x, int32_t y) { return x == 0 && y == 2 ? KVR_Red : G; });
    // The shape is read from the source picture. A pass that read its own output would take the
    // highlight at (1, 1) for shape and put another one at (2, 0).
    const KVIMG_Image d = KVIMG_CreateDisabled(dot, G, S, H);
    EXPECT_EQ(d.GetPixelColor(0, 2), S);
    EXPECT_EQ(d.GetPixelColor(1, 1), H); // one to the right and one below
    EXPECT_EQ(d.GetPixelColor(1, 2), G);
    EXPECT_EQ(d.GetPixelColor(2, 0), G); // the highlight is not taken for the shape
}

TEST(KVIMGDepths, Conversions) {
    KVIMG_Image one(KVIMG_Size(8, 1), 1);
    one.SetPalette(MakePalette({KVR_Navy, KVR_Rose}));
    KVIMG_InsureDistinct(one);
    // 0xA0 is 1010 0000 and the highest bit is the leftmost pixel, so pixels 0 and 2 take entry 1
    // (rose) and pixel 1 takes entry 0 (navy). KVIMG_InsureDistinct comes before the raw write so
    // that the byte lands in a buffer no other image shares.
    one.GetRawImageData()[0] = 0xA0;
    const KVIMG_Image rgb = KVIMG_ConvertTo24BitRGB(one);
    EXPECT_EQ(rgb.GetBitsPerPixel(), 24);
    EXPECT_EQ(rgb.GetPixelColor(0, 0), KVR_Rose);
    EXPECT_EQ(rgb.GetPixelColor(1, 0), KVR_Navy);
    EXPECT_EQ(rgb.GetPixelColor(2, 0), KVR_Rose);

    const KVIMG_Image indexed = MakeIndexedImage(3, 2, MakePalette({KVR_Red, KVR_Blue}),
                                                 [](int32_t x, int32_t y) { return uint8_t((x + y) % 2); });
    const KVIMG_Image expanded = KVIMG_ConvertTo24BitRGB(indexed);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(indexed, expanded));
    EXPECT_FALSE(KVIMG_VisuallyIdentical(indexed, KVIMG_Flip(expanded)));
    EXPECT_FALSE(KVIMG_VisuallyIdentical(indexed, KVIMG_Image(KVIMG_Size(2, 3), 24)));

    struct Case {
        KVIMG_Image (*f)(KVIMG_Image);
        int32_t from, to;
    } cases[] = {{KVIMG_Insure24Bits, 8, 24},         {KVIMG_Insure24Or32Bits, 32, 32},
                 {KVIMG_Insure24Or32Bits, 8, 24},     {KVIMG_Insure8Or24Bits, 1, 8},
                 {KVIMG_Insure8Or24Bits, 32, 24},     {KVIMG_Insure8Or24Bits, 8, 8},
                 {KVIMG_Insure1Or8Bits, 24, 8},       {KVIMG_Insure1Or8Bits, 1, 1},
                 {KVIMG_Insure1Or8Or24Bits, 32, 24},  {KVIMG_Insure1Or8Or24Bits, 1, 1},
                 {KVIMG_Insure8Or24Or32Bits, 32, 32}, {KVIMG_Insure8Or24Or32Bits, 1, 8}};
    for (const Case &c : cases) {
        const KVIMG_Image image(KVIMG_Size(2, 2), c.from);
        const KVIMG_Image result = c.f(image);
        EXPECT_EQ(result.GetBitsPerPixel(), c.to) << c.from << " -> " << c.to;
        // A depth that is already allowed has to give back an equal image, a conversion a
        // different one.
        EXPECT_EQ(result == image, c.from == c.to);
    }
}

TEST(KVIMGDepths, Channels) {
    const KVIMG_Image rgb = MakeRGBImage(2, 2, Grid);
    KVIMG_Image alpha(KVIMG_Size(2, 2), 8);
    // Gives four distinct alphas, 0, 1, 10 and 11, so a swapped row or column is noticed.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            alpha.Get8BPPScanLine_ReadWrite(y)[x] = uint8_t(10 * x + y);
    const KVIMG_Image merged = KVIMG_MergeRGBAndAlphaChannels(rgb, alpha);
    EXPECT_EQ(merged.GetBitsPerPixel(), 32);
    EXPECT_EQ(merged.GetPixelColor(1, 1), Grid(1, 1));
    EXPECT_EQ(merged.Get32BPPScanLine_ReadOnly(1)[7], 11);
    const KVIMG_Image back = KVIMG_ExtractAlphaChannel(merged);
    EXPECT_EQ(back.Get8BPPScanLine_ReadOnly(1)[1], 11);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(KVIMG_ExtractRGBChannels(merged), rgb));

    KVIMG_Image dest = KVIMG_Insure32Bits(rgb, 200);
    EXPECT_EQ(dest.Get32BPPScanLine_ReadOnly(0)[3], 200);
    // Colour and alpha are replaced independently: the alpha of 200 outlives the new colours, and
    // the teal outlives the new alpha.
    KVIMG_SetRGBChannels(dest, MakeRGBImage(2, 2, [](int32_t, int32_t) { return KVR_Teal; }));
    EXPECT_EQ(dest.GetPixelColor(0, 0), KVR_Teal);
    EXPECT_EQ(dest.Get32BPPScanLine_ReadOnly(0)[3], 200);
    KVIMG_SetAlphaChannel(dest, alpha);
    EXPECT_EQ(dest.Get32BPPScanLine_ReadOnly(1)[7], 11);
    EXPECT_EQ(dest.GetPixelColor(1, 1), KVR_Teal);
}

} // namespace
