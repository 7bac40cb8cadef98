// Filters on small hand-made images whose results are known.

#include "ImgkitTestSupport.h"

#include <algorithm>

using namespace imgkit_test;

namespace {

// A 24-bit image of one colour with a different pixel in the middle.
void dot(Image &img, uint32_t background, uint32_t centre) {
    // The loop also covers the middle pixel, so the centre has to be set after it or the
    // background would overwrite it.
    for (int32_t y = 0; y < img.h(); ++y)
        for (int32_t x = 0; x < img.w(); ++x)
            img.set(x, y, background);
    // Integer halves: a 7 × 7 image gets its dot at (3, 3), with three pixels on each side. Only
    // odd sides have an exact middle.
    img.set(img.w() / 2, img.h() / 2, centre);
}

} // namespace

TEST(ImgkitFilters, NegativeTwiceIsIdentityAtEachDepth) {
    for (int bits : {1, 8, 24}) {
        // Thirteen pixels do not fill whole bytes at 1 bit each, so the last byte of a row is only
        // partly used at that depth.
        Image src(13, 5, bits), once(13, 5, bits), twice(13, 5, bits);
        fill_pattern(src);
        ASSERT_EQ(IMGKIT_OK, imgkit_negative(src.p(), once.p()));
        // The largest value of the depth. At 24 bits one subtraction inverts all three channels,
        // because no byte exceeds 0xFF and nothing is borrowed between them: 0x102030 gives
        // 0xEFDFCF.
        const uint32_t all = bits == 1 ? 1u : bits == 8 ? 255u : 0xFFFFFFu;
        for (int32_t x = 0; x < 13; ++x)
            ASSERT_EQ(all - src.get(x, 2), once.get(x, 2)) << bits;
        ASSERT_EQ(IMGKIT_OK, imgkit_negative(once.p(), twice.p()));
        EXPECT_EQ(0, count_differences(src, twice)) << bits;
        // All 65 pixels must differ: the largest value is odd at each depth, so no pixel can equal
        // its own negative.
        EXPECT_EQ(13 * 5, count_differences(src, once)) << bits;
    }
}

TEST(ImgkitFilters, UnsupportedDepthsAndMismatchedImages) {
    Image d32(4, 4, 32), e32(4, 4, 32), d1(4, 4, 1), e1(4, 4, 1), d16(4, 4, 16), e16(4, 4, 16);
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_blur(d32.p(), e32.p()));
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_negative(d16.p(), e16.p()));
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_outline(d1.p(), e1.p())); // 8 and 24 only
    EXPECT_EQ(IMGKIT_OK, imgkit_dilate(0, d1.p(), e1.p()));    // 1, 8 and 24
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_sharpen(d32.p(), e32.p()));
    // Each pair differs in one respect only, a and b in width, a and c in depth, so the expected
    // code does not depend on which check runs first.
    Image a(4, 4, 8), b(5, 4, 8), c(4, 4, 24);
    EXPECT_EQ(IMGKIT_SIZE_MISMATCH, imgkit_blur(a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BPP_MISMATCH, imgkit_blur(a.p(), c.p()));
}

TEST(ImgkitFilters, ParametersOutOfRange) {
    // The images form a valid pair, which leaves the parameter as the only reason to refuse a
    // call.
    Image a(4, 4, 8), b(4, 4, 8);
    const int8_t k[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_matrixconv(k, 3, 0, a.p(), b.p())); // divisor 0
    // The array holds 9 coefficients, while a size of 64 would call for 4096, so the size must be
    // refused before the kernel is read.
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_matrixconv(k, 64, 1, a.p(), b.p()));
    // One past the limit: 255 is accepted in BlurAndThreshold.
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_blurthresh(256, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_brightenimage(-256, a.p(), b.p()));
    // One below the limit: an amount of 0 is accepted in DilateErodeAndMedian.
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_dilate(-1, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_gammabrighten(-0.5, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_kodalith(300, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_removenoise(2, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_removenoise(12, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_pixellize(0, a.p(), b.p()));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_usetable(nullptr, a.p(), b.p()));
    EXPECT_STREQ("Non-dimensional variable out of range",
                 imgkit_error_text(imgkit_matrixconv(k, 3, 0, a.p(), b.p())));
}

TEST(ImgkitFilters, ConvolutionKernels) {
    Image src(9, 7, 24), out(9, 7, 24);
    fill_pattern(src);
    // The identity kernel, at several sizes, changes nothing.
    for (int ksize : {1, 3, 5}) {
        std::vector<int8_t> k(size_t(ksize * ksize), 0);
        // The middle coefficient: index 0 of 1, 4 of 9 and 12 of 25. The halves are exact enough
        // because an odd size gives an odd count.
        k[size_t(ksize * ksize / 2)] = 1;
        ASSERT_EQ(IMGKIT_OK, imgkit_matrixconv(k.data(), ksize, 1, src.p(), out.p()));
        EXPECT_EQ(0, count_differences(src, out)) << ksize;
    }
    // Equal coefficients average the neighbourhood: a lone white pixel spreads over 3 × 3 as 255 / 9.
    Image d(5, 5, 8), e(5, 5, 8);
    // Only the dot is set; the expected values below count on every other pixel of a new image
    // being 0.
    d.set(2, 2, 255);
    const int8_t box[9] = {127, 127, 127, 127, 127, 127, 127, 127, 127};
    // 127 is the largest int8_t, and the divisor is the sum of the coefficients. Beside the dot
    // the sum is 127 × 255 = 32385, and 32385 / 1143 = 28.3 gives 28, so the sum must be kept in
    // something much wider than a pixel.
    ASSERT_EQ(IMGKIT_OK, imgkit_matrixconv(box, 3, 127 * 9, d.p(), e.p()));
    EXPECT_EQ(28u, e.get(1, 1));
    EXPECT_EQ(28u, e.get(3, 3));
    // (1, 1) and (3, 3) are opposite corners of the area that the dot reaches; the 3 × 3 around
    // (0, 0) ends one pixel short of it.
    EXPECT_EQ(0u, e.get(0, 0));
    // The top row of the kernel weighs the row above: a kernel that takes the pixel above moves
    // the picture down.
    const int8_t up[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(IMGKIT_OK, imgkit_matrixconv(up, 3, 1, d.p(), e.p()));
    // Rows count upwards, so the pixel above (2, 1) is the dot at (2, 2).
    EXPECT_EQ(255u, e.get(2, 1));
    EXPECT_EQ(0u, e.get(2, 2));
    // Negative divisors and clamping.
    Image g(3, 3, 8), h(3, 3, 8);
    imgkit_setimage(g.p(), 100);
    const int8_t one[1] = {1};
    // The result is 100 / -1 = -100, which must be clamped to 0 and not wrap round to 156.
    ASSERT_EQ(IMGKIT_OK, imgkit_matrixconv(one, 1, -1, g.p(), h.p()));
    EXPECT_EQ(0u, h.get(1, 1));
}

TEST(ImgkitFilters, BlurAndThreshold) {
    Image src(5, 5, 8), blur(5, 5, 8), sharp(5, 5, 8), same(5, 5, 8);
    // 90 / 9 is exactly 10, so the averages hold whichever way the filter rounds.
    src.set(2, 2, 90);
    ASSERT_EQ(IMGKIT_OK, imgkit_blur(src.p(), blur.p()));
    EXPECT_EQ(10u, blur.get(2, 2));
    EXPECT_EQ(10u, blur.get(1, 3));
    EXPECT_EQ(0u, blur.get(0, 0));
    // A threshold below the step keeps the dot and leaves its neighbours at 0 only where the
    // step is larger than the threshold.
    ASSERT_EQ(IMGKIT_OK, imgkit_blurthresh(5, src.p(), sharp.p()));
    // The dot is 80 away from its blurred value of 10, more than the threshold of 5, so it keeps
    // its original value.
    EXPECT_EQ(90u, sharp.get(2, 2));
    // Two 8-bit values differ by 255 at most, so no pixel exceeds this threshold and the result is
    // the plain blur.
    ASSERT_EQ(IMGKIT_OK, imgkit_blurthresh(255, src.p(), same.p()));
    EXPECT_EQ(0, count_differences(blur, same));
}

TEST(ImgkitFilters, TablesBrightenGammaKodalith) {
    // Each of the 256 values appears once, at the column of the same number, so out.get(v, 0)
    // reads what the filter makes of v.
    Image src(256, 1, 8), out(256, 1, 8);
    for (int x = 0; x < 256; ++x)
        src.set(x, 0, uint32_t(x));
    ASSERT_EQ(IMGKIT_OK, imgkit_brightenimage(100, src.p(), out.p()));
    EXPECT_EQ(100u, out.get(0, 0));
    // 200 + 100 = 300 is clamped to 255.
    EXPECT_EQ(255u, out.get(200, 0));
    ASSERT_EQ(IMGKIT_OK, imgkit_gammabrighten(1.0, src.p(), out.p()));
    EXPECT_EQ(0, count_differences(src, out));
    ASSERT_EQ(IMGKIT_OK, imgkit_gammabrighten(2.0, src.p(), out.p()));
    EXPECT_EQ(0u, out.get(0, 0));
    EXPECT_EQ(255u, out.get(255, 0));
    // The exact value is 179.96, so the result has to be rounded; cutting off the fraction would
    // give 179.
    EXPECT_EQ(180u, out.get(127, 0)); // 255 √(127 / 255)
    ASSERT_EQ(IMGKIT_OK, imgkit_kodalith(128, src.p(), out.p()));
    // The threshold itself belongs to the white side: 127 turns black and 128 white.
    EXPECT_EQ(0u, out.get(127, 0));
    EXPECT_EQ(255u, out.get(128, 0));
    ASSERT_EQ(IMGKIT_OK, imgkit_brightenmidrange(src.p(), out.p()));
    EXPECT_EQ(0u, out.get(0, 0));
    EXPECT_EQ(255u, out.get(255, 0));
    EXPECT_GT(out.get(128, 0), 150u);
    // Brightening may merge neighbouring values but must not reverse their order. The loop starts
    // at 1 because each entry is compared with the one before.
    for (int x = 1; x < 256; ++x)
        ASSERT_GE(out.get(x, 0), out.get(x - 1, 0));

    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(i / 2);
    Image rgb(2, 1, 24), rgb_out(2, 1, 24);
    // The table is applied to each channel by itself: 0x80 gives 0x40, 0xFE gives 0x7F and 0x02
    // gives 0x01.
    rgb.set(1, 0, 0x80FE02);
    ASSERT_EQ(IMGKIT_OK, imgkit_usetable(table, rgb.p(), rgb_out.p()));
    EXPECT_EQ(0x407F01u, rgb_out.get(1, 0));
}

TEST(ImgkitFilters, DilateErodeAndMedian) {
    Image src(7, 7, 24), out(7, 7, 24);
    dot(src, 0x000000, 0xFFFFFF);
    ASSERT_EQ(IMGKIT_OK, imgkit_dilate(0, src.p(), out.p()));
    // The dot at (3, 3) grows to the 3 × 3 square from (2, 2) to (4, 4); (1, 1) lies just outside
    // it.
    EXPECT_EQ(0xFFFFFFu, out.get(2, 2));
    EXPECT_EQ(0xFFFFFFu, out.get(4, 4));
    EXPECT_EQ(0u, out.get(1, 1));
    ASSERT_EQ(IMGKIT_OK, imgkit_erode(0, src.p(), out.p()));
    EXPECT_EQ(0u, out.get(3, 3));
    // The median removes the lone dot.
    ASSERT_EQ(IMGKIT_OK, imgkit_removenoise(3, src.p(), out.p()));
    EXPECT_EQ(0u, out.get(3, 3));

    Image bw(8, 3, 1), bw_out(8, 3, 1);
    // The dot spreads over columns 3 to 5 and, since the image has only three rows, onto both edge
    // rows. Column 6 is two away and stays 0.
    bw.set(4, 1, 1);
    ASSERT_EQ(IMGKIT_OK, imgkit_dilate(0, bw.p(), bw_out.p()));
    EXPECT_EQ(1u, bw_out.get(3, 0));
    EXPECT_EQ(1u, bw_out.get(5, 2));
    EXPECT_EQ(0u, bw_out.get(6, 1));
    // An amount above the step leaves the image alone.
    Image g(3, 3, 8), g_out(3, 3, 8);
    // The step from 0 to 40 is one less than the amount of 41 used below.
    g.set(1, 1, 40);
    ASSERT_EQ(IMGKIT_OK, imgkit_dilate(41, g.p(), g_out.p()));
    EXPECT_EQ(0, count_differences(g, g_out));
}

TEST(ImgkitFilters, HistogramsPixellizeOutlineSharpen) {
    Image src(4, 1, 8), out(4, 1, 8);
    for (int x = 0; x < 4; ++x)
        src.set(x, 0, uint32_t(100 + 10 * x));
    // The range 100 to 130 is stretched to 0 to 255: 110 becomes (110 - 100) × 255 / 30 = 85.
    ASSERT_EQ(IMGKIT_OK, imgkit_histobrighten(src.p(), out.p()));
    EXPECT_EQ(0u, out.get(0, 0));
    EXPECT_EQ(85u, out.get(1, 0));
    EXPECT_EQ(255u, out.get(3, 0));
    ASSERT_EQ(IMGKIT_OK, imgkit_histoequalize(src.p(), out.p()));
    EXPECT_EQ(0u, out.get(0, 0));
    EXPECT_EQ(255u, out.get(3, 0));
    // For equalizing only the ends and the order are fixed here; the exact middle values are left
    // open.
    EXPECT_LT(out.get(1, 0), out.get(2, 0));

    Image px(5, 4, 8), px_out(5, 4, 8);
    fill_pattern(px);
    ASSERT_EQ(IMGKIT_OK, imgkit_pixellize(2, px.p(), px_out.p()));
    // Adding 2, half the divisor, rounds to nearest: a sum of 10 gives 12 / 4 = 3.
    uint32_t block = (px.get(0, 0) + px.get(1, 0) + px.get(0, 1) + px.get(1, 1) + 2) / 4;
    EXPECT_EQ(block, px_out.get(1, 1));
    EXPECT_EQ(px_out.get(0, 0), px_out.get(1, 1));
    // Width 5 leaves a last block one pixel wide, averaged over the two pixels it really has and
    // not over four.
    EXPECT_EQ((px.get(4, 0) + px.get(4, 1) + 1) / 2, px_out.get(4, 1)); // the narrow last column

    // Flat areas: outline gives 0, sharpening changes nothing.
    Image flat(6, 6, 24), flat_out(6, 6, 24);
    imgkit_setimage(flat.p(), 120);
    ASSERT_EQ(IMGKIT_OK, imgkit_outline(flat.p(), flat_out.p()));
    EXPECT_EQ(0u, flat_out.get(3, 3));
    ASSERT_EQ(IMGKIT_OK, imgkit_sharpen(flat.p(), flat_out.p()));
    EXPECT_EQ(0, count_differences(flat, flat_out));
    ASSERT_EQ(IMGKIT_OK, imgkit_sharpengentle(flat.p(), flat_out.p()));
    EXPECT_EQ(0, count_differences(flat, flat_out));
    // An edge: sharpening raises the bright side and lowers the dark side.
    Image edge(6, 1, 8), edge_out(6, 1, 8);
    // The step lies between columns 2 and 3, the two pixels checked below. With a single row, the
    // filter also has to cope with missing rows above and below.
    for (int x = 0; x < 6; ++x)
        edge.set(x, 0, x < 3 ? 100 : 150);
    ASSERT_EQ(IMGKIT_OK, imgkit_sharpen(edge.p(), edge_out.p()));
    EXPECT_LT(edge_out.get(2, 0), 100u);
    EXPECT_GT(edge_out.get(3, 0), 150u);
}

TEST(ImgkitFilters, SourceMayBeTheDestination) {
    Image a(6, 4, 24), b(6, 4, 24);
    fill_pattern(a);
    // The reference must be made first, since the next call overwrites a. A filter that read
    // neighbours it had already blurred would give a different picture in place.
    ASSERT_EQ(IMGKIT_OK, imgkit_blur(a.p(), b.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_blur(a.p(), a.p()));
    EXPECT_EQ(0, count_differences(a, b));
}
