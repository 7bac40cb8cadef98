/*
 * Runs image filters along two paths. The kit-backed ones check any parameters and hand a small
 * lambda to one shared template, which settles the depth, prepares the output image and passes the
 * kit's status code to the error check. The others compute pixels themselves, changing a private
 * copy in place. The Gaussian blur builds one kernel and applies a line routine to the rows and
 * then to the columns; the unsharp mask calls that blur and adds back a share of the difference.
 * Nothing is kept between calls.
 */
#include "KVIMGPRO_Filters.h"

#include "KVIMG_ImageTransformations.h"
#include "KVIMG_VictorErrorCheck.h"

#include "KV_Assert.h"

#include "imgkit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVIMGPRO/KVIMGPRO_Filters";

// The choice decides what becomes of a 1-bit image: EightOr24 converts it to 8 bits first,
// OneEightOr24 hands it on as it is. A 32-bit image fits neither and is converted in both cases.
enum class Depths { EightOr24, OneEightOr24 };

// Brings the image to the depths the kit filter takes, makes a private copy as the result and
// runs the kit from the brought image into it.
template <class F> KVIMG_Image KitFilter(const KVIMG_Image &image, Depths depths, F filter) {
    const KVIMG_Image source =
        depths == Depths::EightOr24 ? KVIMG_Insure8Or24Bits(image) : KVIMG_Insure1Or8Or24Bits(image);
    // Starting from a copy gives the result the size and depth of the source, so the two
    // descriptors passed to the kit match.
    KVIMG_Image result = source;
    // Must come before the descriptors are taken: a plain copy may share its pixels with source
    // and the caller's image, and the kit would then write into those.
    KVIMG_InsureDistinct(result);
    KVIMG_VictorErrorCheck(filter(KVIMG_GetImgDes(source), KVIMG_GetImgDes(result)));
    return result;
}

// Halves go towards minus infinity, unlike std::round: 2.5 gives 2, -2.5 gives -3, and 2.6 still
// gives 3.
int32_t RoundHalfDown(double x) {
    return int32_t(std::ceil(x - 0.5));
}

// Rounds by the same rule as RoundHalfDown, then limits to 0..255 before the cast, since
// converting an out-of-range double to uint8_t is undefined. 254.5 gives 254, 255.7 gives 255.
uint8_t ToByte(double v) {
    v = std::ceil(v - 0.5);
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

KVIMG_Image KVIMGPRO_Blur(KVIMG_Image image, int32_t Threshold) {
    KV_Assert(0 <= Threshold and Threshold <= 255, SourceFile);
    return KitFilter(image, Depths::EightOr24, [Threshold](auto s, auto d) {
        // 255 selects the plain blur; 254 is the highest value that still reaches the kit as a
        // threshold.
        return Threshold < 255 ? imgkit_blurthresh(Threshold, s, d) : imgkit_blur(s, d);
    });
}

KVIMG_Image KVIMGPRO_Brighten(KVIMG_Image image, int32_t Amount) {
    KV_Assert(-255 <= Amount and Amount <= 255, SourceFile);
    return KitFilter(image, Depths::EightOr24,
                     [Amount](auto s, auto d) { return imgkit_brightenimage(Amount, s, d); });
}

KVIMG_Image KVIMGPRO_BrightenMidrange(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_brightenmidrange(s, d); });
}

// Dilate, erode, negative and the matrix convolution ask for OneEightOr24, so bilevel images keep
// their depth here.
KVIMG_Image KVIMGPRO_Dilate(KVIMG_Image image, int32_t Amount) {
    KV_Assert(0 <= Amount and Amount <= 255, SourceFile);
    return KitFilter(image, Depths::OneEightOr24,
                     [Amount](auto s, auto d) { return imgkit_dilate(Amount, s, d); });
}

KVIMG_Image KVIMGPRO_Erode(KVIMG_Image image, int32_t Amount) {
    KV_Assert(0 <= Amount and Amount <= 255, SourceFile);
    return KitFilter(image, Depths::OneEightOr24,
                     [Amount](auto s, auto d) { return imgkit_erode(Amount, s, d); });
}

KVIMG_Image KVIMGPRO_GammaBrighten(KVIMG_Image image, double Amount) {
    KV_Assert(0.0 <= Amount, SourceFile);
    return KitFilter(image, Depths::EightOr24,
                     [Amount](auto s, auto d) { return imgkit_gammabrighten(Amount, s, d); });
}

KVIMG_Image KVIMGPRO_HistogramBrighten(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_histobrighten(s, d); });
}

KVIMG_Image KVIMGPRO_HistogramEqualize(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_histoequalize(s, d); });
}

KVIMG_Image KVIMGPRO_Kodalith(KVIMG_Image image, int32_t Threshold) {
    KV_Assert(0 <= Threshold and Threshold <= 255, SourceFile);
    return KitFilter(image, Depths::EightOr24,
                     [Threshold](auto s, auto d) { return imgkit_kodalith(Threshold, s, d); });
}

KVIMG_Image KVIMGPRO_MatrixConvolution(KVIMG_Image image, const KV_Array2D<double> &Kernel) {
    KV_Assert(Kernel.GetNI() == Kernel.GetNJ(), SourceFile);
    const int32_t ksize = Kernel.GetNI();
    KV_Assert(3 <= ksize and ksize <= 63, SourceFile);
    // The limits are tested again and reported as a kit status, so a bad kernel takes the same
    // error path as a failed kit call.
    if (Kernel.GetNI() != Kernel.GetNJ() || ksize < 3 || ksize > 63)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_VALUE);
    // m becomes the largest magnitude, not the largest value, so that negative coefficients also
    // fit into a signed byte after scaling.
    double m = std::numeric_limits<double>::lowest();
    for (int32_t i = 0; i < ksize; ++i)
        for (int32_t j = 0; j < ksize; ++j)
            m = std::max(m, std::fabs(Kernel(i, j)));
    std::vector<int8_t> bytes(size_t(ksize) * ksize, 0);
    int divisor = 0;
    if (m > 0) { // a kernel of zeros only stays zero and is refused by its divisor
        for (int32_t i = 0; i < ksize; ++i)
            for (int32_t j = 0; j < ksize; ++j) {
                // Coefficients 1, 2 and 4 give m = 4 and a factor of 31.75, hence 32, 63 (from
                // 63.5) and 127; -2 would give -64. The results lie within -127..127, so the
                // int8_t cast loses nothing.
                const int32_t v = RoundHalfDown(Kernel(i, j) * (127.0 / m));
                bytes[size_t(i) * ksize + j] = int8_t(v);
                // Summing the rounded values, not the original coefficients, keeps the divisor in
                // step with the bytes the kit multiplies by; otherwise a flat area would drift in
                // brightness.
                divisor += v;
            }
    }
    // Capturing by reference works because KitFilter calls the lambda before it returns, while
    // bytes and divisor are still alive.
    return KitFilter(image, Depths::OneEightOr24,
                     [&](auto s, auto d) { return imgkit_matrixconv(bytes.data(), ksize, divisor, s, d); });
}

KVIMG_Image KVIMGPRO_Negative(KVIMG_Image image) {
    return KitFilter(image, Depths::OneEightOr24, [](auto s, auto d) { return imgkit_negative(s, d); });
}

KVIMG_Image KVIMGPRO_Outline(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_outline(s, d); });
}

KVIMG_Image KVIMGPRO_RemoveNoise(KVIMG_Image image, int32_t RangeInPixels) {
    KV_Assert(3 <= RangeInPixels and RangeInPixels <= 11, SourceFile);
    return KitFilter(image, Depths::EightOr24,
                     [RangeInPixels](auto s, auto d) { return imgkit_removenoise(RangeInPixels, s, d); });
}

KVIMG_Image KVIMGPRO_Pixellize(KVIMG_Image image, int32_t RangeInPixels) {
    KV_Assert(2 <= RangeInPixels and RangeInPixels <= 63, SourceFile);
    return KitFilter(image, Depths::EightOr24,
                     [RangeInPixels](auto s, auto d) { return imgkit_pixellize(RangeInPixels, s, d); });
}

KVIMG_Image KVIMGPRO_Sharpen(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_sharpen(s, d); });
}

KVIMG_Image KVIMGPRO_SharpenGentle(KVIMG_Image image) {
    return KitFilter(image, Depths::EightOr24, [](auto s, auto d) { return imgkit_sharpengentle(s, d); });
}

// ---------------------------------------------------------------------------------------------

KV_Array<uint8_t> KVIMG_ChangeBrightnessAndContrast_GetConversionTable(double BrightnessAmount,
                                                                       double ContrastAmount) {
    // The small excess over 100 tolerates rounding in percentages the caller has computed.
    KV_Assert(-100.0000001 <= BrightnessAmount and BrightnessAmount <= 100.0000001, SourceFile);
    KV_Assert(-100.0000001 <= ContrastAmount and ContrastAmount <= 100.0000001, SourceFile);
    const double c = ContrastAmount * 2.55;
    // f is the slope of a line through 128. Contrast -100 brings it almost to 0, 0 leaves it at 1,
    // and 50 gives 255 / 127.5 = 2. Near 100 the denominator would approach 0, so a huge fixed
    // slope stands in: 127 goes to 0, 128 stays, 129 goes to 255.
    double f = 1.0;
    if (c < 0)
        f = (c + 255.0) / 255.0;
    else if (c >= 254.999)
        f = 9.9e9;
    else if (c > 0)
        f = 255.0 / (255.0 - c);
    KV_Array<uint8_t> table(256);
    for (int32_t i = 0; i < 256; ++i) {
        // Contrast is limited before brightness is added, so the order shows in the result. With
        // contrast 50 and brightness -20, entry 200 becomes 272, is cut to 255 and ends at about
        // 204; without the first clamp it would be about 221.
        double v = std::clamp((i - 128) * f + 128.0, 0.0, 255.0);
        v = std::clamp(v + BrightnessAmount * 2.55, 0.0, 255.0);
        // The cast drops the fraction instead of rounding, so a value a hair below 255 becomes
        // 254.
        table[i] = uint8_t(v);
    }
    return table;
}

KVIMG_Image KVIMGPRO_ChangeBrightnessAndContrast(KVIMG_Image image, double BrightnessAmount,
                                                 double ContrastAmount) {
    // Changes too small to matter return the argument at its own depth, without the conversion
    // KitFilter would make.
    if (std::fabs(BrightnessAmount) < 0.001 && std::fabs(ContrastAmount) < 0.001)
        return image;
    const KV_Array<uint8_t> table =
        KVIMG_ChangeBrightnessAndContrast_GetConversionTable(BrightnessAmount, ContrastAmount);
    return KitFilter(image, Depths::EightOr24,
                     [&](auto s, auto d) { return imgkit_usetable(table.GetElements(), s, d); });
}

KVIMG_Image KVIMGPRO_ChangeLuminanceAndSaturation(KVIMG_Image image, double LuminanceAmount,
                                                  double SaturationAmount) {
    // Percentages become whole steps, 252 to 100 per cent: 10 gives 25.2 and so 25, while 0.1
    // gives 0.252 and so 0. When both round to 0 the image comes back untouched, at its own depth.
    const int32_t lum = RoundHalfDown(LuminanceAmount / 100.0 * 252.0);
    const int32_t sat = RoundHalfDown(SaturationAmount / 100.0 * 252.0);
    if (lum == 0 && sat == 0)
        return image;
    // The loop below relies on three bytes per pixel, hence 24 bits whatever came in.
    KVIMG_Image result = KVIMG_Insure24Bits(image);
    KVIMG_InsureDistinct(result);
    for (int32_t y = 0; y < result.GetHeight(); ++y) {
        // Widening y first keeps the row offset from overflowing 32 bits in a large image.
        uint8_t *row = result.GetRawImageData() + int64_t(y) * result.GetRawImageDataStride();
        for (int32_t x = 0; x < result.GetWidth(); ++x) {
            uint8_t *p = row + 3 * x;
            // Pixels are stored blue, green, red, while the colour type takes red first; the write
            // back reverses the order again.
            const KVR_Color c = KVR_ModifyLumAndSat(KVR_Color(p[2], p[1], p[0]), lum, sat);
            p[0] = c.GetBlue(), p[1] = c.GetGreen(), p[2] = c.GetRed();
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Gaussian blur.

KV_Array<float> KVIMGPRO_CreateConvolveMatrix(double Radius) {
    const float r = float(Radius);
    const float R = 3.0f * r;
    // The length is odd, so there is a centre entry at h with h entries on each side. Radius 1
    // gives R = 3 and L = 7; radius 0.1 gives R = 0.3, which rounds to 0, and L = 1.
    int32_t L = 2 * int32_t(std::ceil(double(R) - 0.5)) + 1;
    // A negative radius would make the length zero or less; one entry is the minimum.
    if (L < 1)
        L = 1;
    const int32_t h = L / 2;
    KV_Array<float> c(L);
    const float twoRSquared = r * r + r * r;
    // Fills the right half. Each entry is the mean of 50 samples across its pixel, 0.02 apart.
    // Samples beyond R add nothing but still count in the 50: for radius 1 the last entry covers
    // 2.5 to 3.5 and only its 25 samples up to 3.0 contribute.
    for (int32_t i = h + 1; i < L; ++i) {
        const double base = (i - h) - 0.5;
        float sum = 0;
        for (int32_t j = 1; j <= 50; ++j) {
            const float x = float(base + 0.02 * j);
            if (x <= R) {
                const float exponent = -(x * x) / twoRSquared;
                sum += float(std::exp(double(exponent)));
            }
        }
        c[i] = sum / 50.0f;
    }
    // Mirroring instead of recomputing makes the two halves exactly equal.
    for (int32_t k = 0; k < h; ++k)
        c[k] = c[L - 1 - k];
    float centre = 0;
    // The centre pixel spans -0.5 to 0.5 with both ends sampled, hence 51 samples and a division
    // by 51.
    for (int32_t j = 0; j <= 50; ++j) {
        const double x = -0.5 + 0.02 * j;
        centre += float(std::exp(-(x * x) / (2.0 * double(r) * double(r))));
    }
    c[h] = centre / 51.0f;
    // Scaling to a sum of 1 replaces the constant factor of the Gaussian and lets BlurLine skip
    // its division where the whole kernel fits.
    float total = 0;
    for (int32_t i = 0; i < L; ++i)
        total += c[i];
    for (int32_t i = 0; i < L; ++i)
        c[i] /= total;
    return c;
}

void KVIMGPRO_BlurLine(const KV_Array<float> &kernel, const uint8_t *in, uint8_t *out, int32_t N, int32_t B) {
    const int32_t L = kernel.GetLength();
    const int32_t h = L / 2;
    const float *c = kernel.GetElements();
    for (int32_t byte = 0; byte < B; ++byte) {
        auto src = [&](int32_t j) { return float(in[int64_t(j) * B + byte]); };
        for (int32_t p = 0; p < N; ++p) {
            float sum = 0, weights = 0;
            bool divide = true;
            // The kernel may overhang both ends at once, so the loop runs over the pixels of the
            // line and takes those whose kernel index is valid.
            if (L > N) {
                for (int32_t j = 0; j < N; ++j) {
                    const int32_t k = j - p + h;
                    if (0 <= k && k < L) {
                        sum += c[k] * src(j);
                        weights += c[k];
                    }
                }
            } else if (p < h) {
                // Left end: k starts where the source index is 0. With h = 3 and p = 1 it runs
                // from 2, reading pixels 0 and up.
                for (int32_t k = h - p; k < L; ++k) {
                    sum += c[k] * src(p + k - h);
                    weights += c[k];
                }
            } else if (p < N - h) {
                for (int32_t k = 0; k < L; ++k)
                    sum += c[k] * src(p + k - h);
                divide = false;
            } else {
                // Right end: the last k reads pixel N - 1. With N = 10, h = 3 and p = 8, k stops
                // at 4, which is pixel 9.
                for (int32_t k = 0; k <= N - p + h - 1; ++k) {
                    sum += c[k] * src(p + k - h);
                    weights += c[k];
                }
            }
            // Near an end only part of the kernel was used; dividing by the weight of that part
            // keeps the borders from darkening.
            const float v = divide ? sum / weights : sum;
            out[int64_t(p) * B + byte] = ToByte(double(v));
        }
    }
}

KVIMG_Image KVIMGPRO_GaussianBlur(KVIMG_Image InputImage, double Radius) {
    KV_Assert(InputImage.GetBitsPerPixel() != 32, SourceFile);
    KVIMG_Image result = KVIMG_Insure8Or24Bits(InputImage);
    // Written as a negation so that a NaN radius also ends here.
    if (!(Radius > 0)) // not used by the system: the image unchanged
        return result;
    const KV_Array<float> kernel = KVIMGPRO_CreateConvolveMatrix(Radius);
    // A single entry of weight 1 would reproduce the image, so both passes are skipped.
    if (kernel.GetLength() <= 1)
        return result;
    KVIMG_InsureDistinct(result);
    const int32_t B = result.GetBytesPerPixel();
    const int32_t W = result.GetWidth(), H = result.GetHeight();
    // One pair of buffers serves both passes, so it is sized for the longer side.
    std::vector<uint8_t> in(size_t(B) * std::max(W, H)), out(in.size());
    // A 2D Gaussian is the product of two 1D ones, so a row pass followed by a column pass gives
    // the full blur at about 2L instead of L x L products per byte. Values are rounded to bytes
    // between the passes.
    for (int32_t y = 0; y < H; ++y) {
        result.GetRow(in.data(), y);
        KVIMGPRO_BlurLine(kernel, in.data(), out.data(), W, B);
        result.PutRow(out.data(), y);
    }
    for (int32_t x = 0; x < W; ++x) {
        result.GetColumn(in.data(), x);
        KVIMGPRO_BlurLine(kernel, in.data(), out.data(), H, B);
        result.PutColumn(out.data(), x);
    }
    return result;
}

KVIMG_Image KVIMGPRO_UnsharpMask(KVIMG_Image image, double Radius, double Amount, int32_t Clipping) {
    // This must precede the assertions: a radius of 0 means no sharpening here, yet it would fail
    // the check below.
    if (Radius < 0.000001 || Amount < 0.000001)
        return image;
    KV_Assert(0.01 < Radius, SourceFile);
    KV_Assert(0 <= Amount and Amount <= 500, SourceFile);
    KV_Assert(0 <= Clipping and Clipping <= 255, SourceFile);
    KVIMG_Image O = KVIMG_Insure24Bits(image);
    KVIMG_InsureDistinct(O);
    // Taken before the loop, because O is overwritten in place and the blur must come from the
    // unsharpened pixels.
    const KVIMG_Image blurred = KVIMGPRO_GaussianBlur(O, Radius);
    const float a = float(Amount * 0.01);
    for (int32_t y = 0; y < O.GetHeight(); ++y) {
        uint8_t *o = O.GetRawImageData() + int64_t(y) * O.GetRawImageDataStride();
        const uint8_t *b = blurred.GetRawImageData() + int64_t(y) * blurred.GetRawImageDataStride();
        for (int32_t i = 0; i < 3 * O.GetWidth(); ++i) {
            // With o = 150, a blur of 140 and Amount 100, d is 10 and the byte becomes 160; a
            // Clipping of 12 would leave it at 150. The result is limited to 0..255 and its
            // fraction dropped.
            const int32_t d = int32_t(o[i]) - int32_t(b[i]);
            if (std::abs(d) >= Clipping) {
                const float v = float(o[i]) + float(d) * a;
                o[i] = uint8_t(std::clamp(v, 0.0f, 255.0f));
            }
        }
    }
    return O;
}
