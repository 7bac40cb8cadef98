// Mirror, flip, rotation and resizing on small images whose results are known pixel by pixel.

#include "ImgkitTestSupport.h"

using namespace imgkit_test;

// The parameter is the depth in bits per pixel; the list in INSTANTIATE_TEST_SUITE_P runs each
// TEST_P once for each depth.
class ImgkitGeometry : public ::testing::TestWithParam<int> {};

TEST_P(ImgkitGeometry, MirrorAndFlipMovePixelsAndTwiceRestore) {
    const int bits = GetParam();
    Image src(11, 5, bits), m(11, 5, bits), f(11, 5, bits);
    fill_pattern(src);
    ASSERT_EQ(IMGKIT_OK, imgkit_mirrorimage(src.p(), m.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_flipimage(src.p(), f.p()));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            // 10 is the width less one and 4 below is the height less one, so column 5 stays in
            // place when mirrored and row 2 when flipped.
            ASSERT_EQ(src.get(x, y), m.get(10 - x, y));
            ASSERT_EQ(src.get(x, y), f.get(x, 4 - y));
        }
    // In place, a second pass restores the original.
    ASSERT_EQ(IMGKIT_OK, imgkit_mirrorimage(m.p(), m.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_flipimage(f.p(), f.p()));
    EXPECT_EQ(0, count_differences(src, m));
    EXPECT_EQ(0, count_differences(src, f));
}

TEST_P(ImgkitGeometry, RotateByRightAnglesMovesEveryPixelExactly) {
    const int bits = GetParam();
    // Quarter turns swap the sides, so their destinations are 4 × 7; a half turn keeps 7 × 4.
    Image src(7, 4, bits), r90(4, 7, bits), r180(7, 4, bits), r270(4, 7, bits);
    fill_pattern(src);
    ASSERT_EQ(IMGKIT_OK, imgkit_rotate(90, src.p(), r90.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_rotate(180, src.p(), r180.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_rotate(270, src.p(), r270.p()));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            // Counterclockwise with rows counted upwards: (x, y) goes to (H - 1 - y, x).
            ASSERT_EQ(src.get(x, y), r90.get(3 - y, x)) << x << "," << y;
            ASSERT_EQ(src.get(x, y), r180.get(6 - x, 3 - y));
            // The turn that undoes the 90 degree one. The corner (6, 0) goes to (3, 6) at 90, (0,
            // 3) at 180 and (0, 0) at 270 degrees.
            ASSERT_EQ(src.get(x, y), r270.get(y, 6 - x));
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, ImgkitGeometry, ::testing::Values(1, 8, 16, 24, 32));

TEST(ImgkitRotate, UncoveredPixelsKeepTheirValues) {
    Image src(4, 4, 8), dst(8, 8, 8);
    imgkit_setimage(src.p(), 9);
    // A value found nowhere in the source, so a pixel that was left alone can be told from one
    // that was written or cleared.
    imgkit_setimage(dst.p(), 200);
    ASSERT_EQ(IMGKIT_OK, imgkit_rotate(45, src.p(), dst.p()));
    EXPECT_EQ(200u, dst.get(0, 0));
    EXPECT_EQ(200u, dst.get(7, 7));
    EXPECT_EQ(9u, dst.get(4, 4)); // the centre is covered
    // A diamond now: its corner reaches (4, 2) below the centre, and (2, 2), inside the square
    // before rotation, is outside it.
    EXPECT_EQ(9u, dst.get(4, 2));
    // Measured from the middle of the destination to pixel centres, the diamond covers |dx| + |dy|
    // up to 2√2, about 2.83. (4, 2) has 0.5 + 1.5 = 2 and is inside; (4, 1) has 0.5 + 2.5 and (2,
    // 2) has 1.5 + 1.5, both 3 and outside.
    EXPECT_EQ(200u, dst.get(4, 1));
    EXPECT_EQ(200u, dst.get(2, 2));
}

TEST(ImgkitRotate, RefusesMismatchedDepthAndSameImage) {
    Image a(3, 3, 8), b(3, 3, 24);
    EXPECT_EQ(IMGKIT_BPP_MISMATCH, imgkit_rotate(30, a.p(), b.p()));
    // Unlike mirror and flip, rotation does not work in place.
    EXPECT_EQ(IMGKIT_BAD_IMAGE, imgkit_rotate(30, a.p(), a.p()));
}

TEST(ImgkitResize, ModeZeroReplicatesPixelsAtEveryDepth) {
    for (int bits : {1, 8, 16, 24, 32}) {
        // The factors are whole, 3 across and 2 up, so each source pixel becomes a block of 3 × 2
        // and x / 3, y / 2 finds it again.
        Image src(3, 2, bits), big(9, 4, bits), back(3, 2, bits);
        fill_pattern(src);
        ASSERT_EQ(IMGKIT_OK, imgkit_resizeex(src.p(), big.p(), 0));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 9; ++x)
                ASSERT_EQ(src.get(x / 3, y / 2), big.get(x, y)) << bits;
        ASSERT_EQ(IMGKIT_OK, imgkit_resizeex(big.p(), back.p(), 0));
        // Shrinking restores the source whichever pixel of a block is picked, since all six are
        // equal.
        EXPECT_EQ(0, count_differences(src, back)) << bits;
    }
}

TEST(ImgkitResize, ModeZeroKeepsThePalette) {
    Image src(2, 2, 8), dst(5, 5, 8);
    src.set_palette({0xFF0000, 0x00FF00});
    ASSERT_EQ(IMGKIT_OK, imgkit_resizeex(src.p(), dst.p(), 0));
    // The count is carried over as it is, two entries and not the 256 an 8-bit image could have.
    EXPECT_EQ(2, dst.d.colors);
    EXPECT_EQ(0x00FF00u, dst.pal(1));
}

TEST(ImgkitResize, ModeOneInterpolates) {
    // A flat image stays flat; a two-pixel ramp doubled gives the quarter steps between.
    Image flat(5, 3, 24), flat2(13, 7, 24);
    imgkit_setimage(flat.p(), 77);
    ASSERT_EQ(IMGKIT_OK, imgkit_resizeex(flat.p(), flat2.p(), 1));
    // 77 is 0x4D, which the fill puts into each of the three channels.
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x)
            ASSERT_EQ(0x4D4D4Du, flat2.get(x, y));

    Image ramp(2, 1, 8), wide(4, 1, 8);
    ramp.set(0, 0, 0);
    ramp.set(1, 0, 200);
    // Matching pixel centres puts the four targets at source positions -0.25, 0.25, 0.75 and 1.25.
    // The outer two are held at the end pixels, and the inner two give 200 × 0.25 = 50 and 200 ×
    // 0.75 = 150.
    ASSERT_EQ(IMGKIT_OK, imgkit_resizeex(ramp.p(), wide.p(), 1));
    EXPECT_EQ(0u, wide.get(0, 0));
    EXPECT_EQ(50u, wide.get(1, 0));
    EXPECT_EQ(150u, wide.get(2, 0));
    EXPECT_EQ(200u, wide.get(3, 0));
}

TEST(ImgkitResize, Errors) {
    Image a1(4, 4, 1), b1(8, 8, 1), a8(4, 4, 8), b24(8, 8, 24);
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_resizeex(a1.p(), b1.p(), 1));
    // This pair differs in depth too, so the answer shows that the mode is checked before the
    // depths; the next call, with a valid mode, reports the depths.
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_resizeex(a8.p(), b24.p(), 2));
    EXPECT_EQ(IMGKIT_BPP_MISMATCH, imgkit_resizeex(a8.p(), b24.p(), 0));
}
