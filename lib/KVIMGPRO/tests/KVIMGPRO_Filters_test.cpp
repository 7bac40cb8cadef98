/*
 * Checks the filters on small synthetic images whose results can be worked out by hand or compared
 * with a direct kit call. Two helpers build grey 24-bit images from a function of the position and
 * read back one byte per pixel. The kit-backed filters are tested mainly for depth, size and an
 * untouched argument, while the conversion table, the kernel, the line routine and the unsharp
 * mask are tested by value.
 */
#include "KVIMGPRO_Filters.h"

#include "KVIMG_ImageTransformations.h"

#include "KV_Exception.h"

#include "imgkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The three bytes of a pixel are equal, so checking one of them through At is enough as long as
// the filter treats the channels alike.
KVIMG_Image Gray24(int32_t w, int32_t h, const std::function<uint8_t(int32_t, int32_t)> &value) {
    KVIMG_Image image(KVIMG_Size(w, h), 24);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t *p = image.Get24BPPScanLine_ReadWrite(y) + 3 * x;
            p[0] = p[1] = p[2] = value(x, y);
        }
    return image;
}

// Reads the first byte of the pixel, which is blue at 24 bits.
uint8_t At(const KVIMG_Image &image, int32_t x, int32_t y) {
    return image.GetRawImageData()[y * image.GetRawImageDataStride() + x * image.GetBytesPerPixel()];
}

TEST(KVIMGPROKitFilters, LeaveTheArgumentAloneAndKeepDepths) {
    // The varied pattern gives each filter something to change; on a flat image a blur would
    // return its input and the inequality below would fail.
    const KVIMG_Image image =
        Gray24(9, 7, [](int32_t x, int32_t y) { return uint8_t((x * 29 + y * 53) % 256); });
    // The hash is taken before the filters run and compared afterwards, which exposes a filter
    // that writes into pixels shared with its argument.
    KV_Hasher before;
    before << image;
    const KV_UID original = before.GetHash();
    const std::function<KVIMG_Image(KVIMG_Image)> filters[] = {
        [](KVIMG_Image i) { return KVIMGPRO_Blur(i, 255); },
        [](KVIMG_Image i) { return KVIMGPRO_Blur(i, 100); },
        [](KVIMG_Image i) { return KVIMGPRO_Brighten(i, 40); },
        [](KVIMG_Image i) { return KVIMGPRO_BrightenMidrange(i); },
        [](KVIMG_Image i) { return KVIMGPRO_Dilate(i, 3); },
        [](KVIMG_Image i) { return KVIMGPRO_Erode(i, 3); },
        [](KVIMG_Image i) { return KVIMGPRO_GammaBrighten(i, 1.5); },
        [](KVIMG_Image i) { return KVIMGPRO_HistogramBrighten(i); },
        [](KVIMG_Image i) { return KVIMGPRO_HistogramEqualize(i); },
        [](KVIMG_Image i) { return KVIMGPRO_Kodalith(i, 128); },
        [](KVIMG_Image i) { return KVIMGPRO_Negative(i); },
        [](KVIMG_Image i) { return KVIMGPRO_Outline(i); },
        [](KVIMG_Image i) { return KVIMGPRO_RemoveNoise(i, 3); },
        [](KVIMG_Image i) { return KVIMGPRO_Pixellize(i, 2); },
        [](KVIMG_Image i) { return KVIMGPRO_Sharpen(i); },
        [](KVIMG_Image i) { return KVIMGPRO_SharpenGentle(i); },
        [](KVIMG_Image i) { return KVIMGPRO_ChangeBrightnessAndContrast(i, 10, 20); },
        [](KVIMG_Image i) { return KVIMGPRO_ChangeLuminanceAndSaturation(i, 10, 20); },
        [](KVIMG_Image i) { return KVIMGPRO_GaussianBlur(i, 1.0); },
        [](KVIMG_Image i) { return KVIMGPRO_UnsharpMask(i, 1.0, 50, 0); },
    };
    for (const auto &f : filters) {
        const KVIMG_Image result = f(image);
        // Also catches a parameter set that falls into one of the early returns, where the image
        // comes back as it was.
        EXPECT_FALSE(result == image);
        EXPECT_EQ(result.GetSize(), image.GetSize());
        EXPECT_EQ(result.GetBitsPerPixel(), 24);
    }
    KV_Hasher after;
    after << image;
    EXPECT_EQ(after.GetHash(), original);

    // 32 bits come back as 24; 1 bit stays 1 bit where the kit takes it.
    EXPECT_EQ(KVIMGPRO_Sharpen(KVIMG_Insure32Bits(image, 255)).GetBitsPerPixel(), 24);
    // The pixels are left as created and expected to be black, so the negative must be white.
    // Sharpening has no 1-bit form and brings the same image to 8 bits.
    KVIMG_Image one(KVIMG_Size(8, 2), 1);
    const KVIMG_Image negated = KVIMGPRO_Negative(one);
    EXPECT_EQ(negated.GetBitsPerPixel(), 1);
    EXPECT_EQ(negated.GetPixelColor(3, 1), KVR_White);
    EXPECT_EQ(KVIMGPRO_Sharpen(one).GetBitsPerPixel(), 8);
}

TEST(KVIMGPROKitFilters, BlurThresholdPicksTheKitOperation) {
    // A hard step from 10 to 240 gives the blur an edge to act on.
    const KVIMG_Image image = Gray24(6, 6, [](int32_t x, int32_t) { return uint8_t(x < 3 ? 10 : 240); });
    KVIMG_Image plain(image.GetSize(), 24), thresh(image.GetSize(), 24);
    // The expected images come straight from the kit, with 0 as its success code. Thresholds 254
    // and 255 lie on either side of the switch in KVIMGPRO_Blur.
    ASSERT_EQ(imgkit_blur(KVIMG_GetImgDes(image), KVIMG_GetImgDes(plain)), 0);
    ASSERT_EQ(imgkit_blurthresh(254, KVIMG_GetImgDes(image), KVIMG_GetImgDes(thresh)), 0);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(KVIMGPRO_Blur(image, 255), plain));
    EXPECT_TRUE(KVIMG_VisuallyIdentical(KVIMGPRO_Blur(image, 254), thresh));
}

TEST(KVIMGPROKitFilters, MatrixConvolution) {
    const KVIMG_Image flat = Gray24(5, 5, [](int32_t, int32_t) { return uint8_t(90); });
    KV_Array2D<double> box(3, 3);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            box(i, j) = 2.5; // becomes 127 each, divisor 127 x 9
    // Each output is 90 x 1143 / 1143, so the scaling of the kernel has to cancel out exactly, at
    // the borders too.
    const KVIMG_Image same = KVIMGPRO_MatrixConvolution(flat, box);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(At(same, x, y), 90);

    KV_Array2D<double> edge(3, 3);
    // The columns hold -1, 0 and 1, which scale to -127, 0 and 127. The divisor is therefore 0 and
    // the kit's refusal must arrive as an exception with this text.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            edge(i, j) = j - 1.0; // sums to 0
    try {
        KVIMGPRO_MatrixConvolution(flat, edge);
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error processing bitmap image");
        EXPECT_EQ(e.GetDescription(), "Non-dimensional variable out of range");
    }
    KV_Array2D<double> zeros(3, 3);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            zeros(i, j) = 0;
    // With no coefficient to scale by, the bytes and the divisor stay 0, and the call fails in the
    // same way instead of dividing by m.
    EXPECT_THROW(KVIMGPRO_MatrixConvolution(flat, zeros), KV_Exception);
}

TEST(KVIMGPROOwnFilters, BrightnessAndContrastTable) {
    const KV_Array<uint8_t> identity = KVIMG_ChangeBrightnessAndContrast_GetConversionTable(0, 0);
    // Slope 1 and offset 0 must map each value to itself despite the truncating cast.
    for (int32_t i = 0; i < 256; ++i)
        EXPECT_EQ(identity[i], i);
    const KV_Array<uint8_t> bright = KVIMG_ChangeBrightnessAndContrast_GetConversionTable(100, 0);
    EXPECT_EQ(bright[0], 254); // 100 x 2.55 is just below 255
    for (int32_t i = 1; i < 256; ++i)
        EXPECT_EQ(bright[i], 255);
    const KV_Array<uint8_t> contrast = KVIMG_ChangeBrightnessAndContrast_GetConversionTable(0, 100);
    // The steepest slope acts as a threshold around 128, the one value that stays put.
    EXPECT_EQ(contrast[127], 0);
    EXPECT_EQ(contrast[128], 128);
    EXPECT_EQ(contrast[129], 255);
    const KV_Array<uint8_t> flat = KVIMG_ChangeBrightnessAndContrast_GetConversionTable(0, -100);
    // Entry 0 lands just under 128 and loses its fraction, while entry 255 lands on 128 or just
    // above.
    EXPECT_EQ(flat[0], 127); // -100 x 2.55 is just above -255: a factor a hair above 0
    EXPECT_EQ(flat[255], 128);
    const KV_Array<uint8_t> half = KVIMG_ChangeBrightnessAndContrast_GetConversionTable(0, 50);
    EXPECT_EQ(half[64], 0);    // (64 - 128) x 255 / 127.5 + 128 = 0
    EXPECT_EQ(half[160], 192); // 32 x 2 + 128

    // The bytes are 100, 120, 140 and 160. Both amounts of 0.0005 lie under the 0.001 limit, so
    // the image is returned as is; full contrast then sends 100 to 0 and 160 to 255.
    const KVIMG_Image image = Gray24(4, 1, [](int32_t x, int32_t) { return uint8_t(100 + 20 * x); });
    EXPECT_TRUE(KVIMGPRO_ChangeBrightnessAndContrast(image, 0.0005, -0.0005) == image);
    const KVIMG_Image c = KVIMGPRO_ChangeBrightnessAndContrast(image, 0, 100);
    EXPECT_EQ(At(c, 0, 0), 0);
    EXPECT_EQ(At(c, 3, 0), 255);
}

TEST(KVIMGPROOwnFilters, LuminanceAndSaturation) {
    const KVIMG_Image image = Gray24(2, 1, [](int32_t x, int32_t) { return uint8_t(60 + 100 * x); });
    // 0.1 per cent is 0.252 of a step and rounds to 0 with either sign, which takes the early
    // return.
    EXPECT_TRUE(KVIMGPRO_ChangeLuminanceAndSaturation(image, 0.1, -0.1) == image);
    const KVIMG_Image lighter = KVIMGPRO_ChangeLuminanceAndSaturation(image, 10, 0);
    for (int32_t x = 0; x < 2; ++x) {
        // 10 per cent of 252 is 25.2, so the colour type is asked for 25 steps directly.
        const KVR_Color want = KVR_ModifyLumAndSat(image.GetPixelColor(x, 0), 25, 0);
        EXPECT_EQ(lighter.GetPixelColor(x, 0), want);
    }
}

TEST(KVIMGPROGaussian, Kernel) {
    const KV_Array<float> k = KVIMGPRO_CreateConvolveMatrix(1.0);
    ASSERT_EQ(k.GetLength(), 7);
    float sum = 0;
    for (int32_t i = 0; i < 7; ++i)
        sum += k[i];
    EXPECT_NEAR(sum, 1.0f, 1e-6);
    // Equality is exact because the left half is copied from the right one; the entries must also
    // rise towards the centre.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(k[i], k[6 - i]);
        EXPECT_LT(k[i], k[i + 1]);
    }
    // The entries integrate the Gaussian over each pixel: the centre one over [-0.5, 0.5]
    // (about 0.383 of the mass for radius 1).
    EXPECT_NEAR(k[3], 0.383, 0.005);
    EXPECT_NEAR(k[4], 0.242, 0.005);
    EXPECT_EQ(KVIMGPRO_CreateConvolveMatrix(0.1).GetLength(), 1);

    const KVIMG_Image image = Gray24(3, 3, [](int32_t x, int32_t y) { return uint8_t(x * 100 + y); });
    // A one-entry kernel makes the blur return before its two passes.
    EXPECT_TRUE(KVIMG_VisuallyIdentical(KVIMGPRO_GaussianBlur(image, 0.1), image));
}

TEST(KVIMGPROGaussian, BlurLine) {
    const KV_Array<float> k = KVIMGPRO_CreateConvolveMatrix(1.0); // 7 taps, h = 3
    // Kernel longer than the line: each output is the row weighted by distance, renormalised.
    const uint8_t in[3] = {0, 90, 240};
    uint8_t out[3];
    KVIMGPRO_BlurLine(k, in, out, 3, 1);
    for (int32_t p = 0; p < 3; ++p) {
        double sum = 0, weights = 0;
        for (int32_t j = 0; j < 3; ++j) {
            sum += k[j - p + 3] * in[j];
            weights += k[j - p + 3];
        }
        // The tolerance is half a step for the rounding to a byte, plus a little for single
        // precision.
        EXPECT_NEAR(out[p], sum / weights, 0.5 + 1e-4) << p;
    }
    EXPECT_LT(out[0], out[1]);
    EXPECT_LT(out[1], out[2]);

    // A flat line stays flat at the ends and in the middle; an impulse spreads symmetrically.
    uint8_t flat[10], flatOut[10];
    std::fill(flat, flat + 10, 77);
    KVIMGPRO_BlurLine(k, flat, flatOut, 10, 1);
    for (uint8_t v : flatOut)
        EXPECT_EQ(v, 77);
    uint8_t impulse[11] = {}, spread[11];
    // The impulse at 5 reaches pixels 2 to 8. Pixel 2 is computed by the left branch and pixel 8
    // by the right, so the symmetry check also compares the two; pixel 1 is out of reach and stays
    // 0.
    impulse[5] = 200;
    KVIMGPRO_BlurLine(k, impulse, spread, 11, 1);
    EXPECT_EQ(spread[5], uint8_t(std::ceil(200 * k[3] - 0.5)));
    for (int32_t d = 1; d <= 3; ++d)
        EXPECT_EQ(spread[5 - d], spread[5 + d]);
    EXPECT_EQ(spread[1], 0);

    // Bytes of a pixel are filtered alone.
    const uint8_t rgb[6] = {0, 255, 10, 0, 255, 10};
    uint8_t rgbOut[6];
    KVIMGPRO_BlurLine(k, rgb, rgbOut, 2, 3);
    EXPECT_EQ(rgbOut[1], 255);
    EXPECT_EQ(rgbOut[5], 10);
}

TEST(KVIMGPROGaussian, ImageAndUnsharpMask) {
    const KVIMG_Image dot =
        Gray24(9, 9, [](int32_t x, int32_t y) { return uint8_t(x == 4 && y == 4 ? 255 : 0); });
    const KVIMG_Image blurred = KVIMGPRO_GaussianBlur(dot, 1.0);
    EXPECT_LT(At(blurred, 4, 4), 255);
    EXPECT_GT(At(blurred, 4, 4), At(blurred, 5, 4));
    EXPECT_EQ(At(blurred, 3, 4), At(blurred, 5, 4));
    EXPECT_EQ(At(blurred, 4, 3), At(blurred, 4, 5));
    // The corner is four pixels from the dot in both directions, one more than the kernel reaches
    // at radius 1.
    EXPECT_EQ(At(blurred, 0, 0), 0);
    EXPECT_EQ(At(dot, 4, 4), 255);

    // A tiny radius and an amount of 0 each return the argument before the assertion on the radius
    // is reached.
    EXPECT_TRUE(KVIMGPRO_UnsharpMask(dot, 0.0000001, 50, 0) == dot);
    EXPECT_TRUE(KVIMGPRO_UnsharpMask(dot, 1.0, 0, 0) == dot);
    // Clipping 255: only a byte 255 away from its blur may change; none here is.
    EXPECT_TRUE(KVIMG_VisuallyIdentical(KVIMGPRO_UnsharpMask(dot, 1.0, 100, 255), dot));
    // Clipping 0 sharpens: the dot stays at the top, its neighbours are pushed below their blur.
    const KVIMG_Image sharp = KVIMGPRO_UnsharpMask(
        Gray24(9, 9, [](int32_t x, int32_t) { return uint8_t(x < 4 ? 50 : 150); }), 1.0, 100, 0);
    // At x = 3 the blur is about 81, so d is about -31 and the byte falls to about 19; at x = 4 it
    // rises by the same amount, to about 181.
    EXPECT_LT(At(sharp, 3, 4), 50);
    EXPECT_GT(At(sharp, 4, 4), 150);
    // At x = 0 the kernel sees only pixels 0 to 3, which are all 50, so there is no difference to
    // add.
    EXPECT_EQ(At(sharp, 0, 4), 50);
}

} // namespace
