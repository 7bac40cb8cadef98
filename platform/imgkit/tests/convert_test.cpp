// Depth conversions, packed DIBs and device-bitmap bits.

#include "ImgkitTestSupport.h"

#include <cstring>
#include <set>

using namespace imgkit_test;

// Ten pixels at 1 bit need two bytes per row, so the walk crosses a byte boundary. The first
// conversion must copy indices as they are; the second must look each one up in the palette.
TEST(ImgkitConvert, OneBitToEightAndPaletteToRgb) {
    Image bw(10, 3, 1), idx(10, 3, 8), rgb(10, 3, 24);
    fill_pattern(bw);
    bw.set_palette({0x102030, 0xC0D0E0});
    ASSERT_EQ(IMGKIT_OK, imgkit_convert1bitto8bit(bw.p(), idx.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_convertpaltorgb(bw.p(), rgb.p()));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            ASSERT_EQ(bw.get(x, y), idx.get(x, y));
            ASSERT_EQ(bw.get(x, y) ? 0xC0D0E0u : 0x102030u, rgb.get(x, y));
        }
    Image pal8(4, 2, 8), rgb8(4, 2, 24);
    fill_pattern(pal8, 3);
    pal8.set_palette({0xFF0000, 0x00FF00, 0x0000FF});
    ASSERT_EQ(IMGKIT_OK, imgkit_convertpaltorgb(pal8.p(), rgb8.p()));
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(pal8.pal(int(pal8.get(x, 1))), rgb8.get(x, 1));
    // A 24-bit source has no indices to look up. The two images also differ in size (4 × 2 against
    // 10 × 3), so this code comes back only while depth is checked before dimensions.
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_convertpaltorgb(rgb8.p(), rgb.p()));
}

TEST(ImgkitConvert, RgbToPaletteKeepsFewColoursExactly) {
    Image src(9, 7, 24), dst(9, 7, 8), back(9, 7, 24);
    // 0x123456 and 0x123457 differ by one step of blue. A reduction that dropped low bits would
    // merge them, and both the count of 5 and the exact round trip would fail.
    const uint32_t colours[5] = {0x000000, 0xFFFFFF, 0x123456, 0x123457, 0xFE0102};
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            src.set(x, y, colours[pattern(x, y, 8, 5)]);
    ASSERT_EQ(IMGKIT_OK, imgkit_convertrgbtopal(256, src.p(), dst.p()));
    EXPECT_EQ(5, dst.d.colors);
    // An 8-bit image starts out marked IMGKIT_GRAY, so the conversion has to clear that mark when
    // it installs a colour palette.
    EXPECT_EQ(0, dst.d.imgtype);
    ASSERT_EQ(IMGKIT_OK, imgkit_convertpaltorgb(dst.p(), back.p()));
    EXPECT_EQ(0, count_differences(src, back));
}

TEST(ImgkitConvert, RgbToPaletteOfManyColoursStaysClose) {
    Image src(64, 64, 24), dst(64, 64, 8), back(64, 64, 24);
    // Red fixes x and green fixes y, so the 4096 pixels have 4096 different colours and the
    // reduction can't be exact. Pixel (10, 20) gets 40, 80 and 60, that is 0x28503C.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            src.set(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) * 2));
    ASSERT_EQ(IMGKIT_OK, imgkit_convertrgbtopal(256, src.p(), dst.p()));
    EXPECT_LE(dst.d.colors, 256);
    EXPECT_GT(dst.d.colors, 128);
    ASSERT_EQ(IMGKIT_OK, imgkit_convertpaltorgb(dst.p(), back.p()));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            for (int shift : {0, 8, 16}) {
                int a = int(src.get(x, y) >> shift & 255), b = int(back.get(x, y) >> shift & 255);
                ASSERT_LE(std::abs(a - b), 24) << x << "," << y;
            }
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_convertrgbtopal(1, src.p(), dst.p()));
}

TEST(ImgkitConvert, MatchNearestAndDithered) {
    Image src(16, 16, 24), near(16, 16, 8), dith(16, 16, 8);
    imgkit_setimage(src.p(), 0x80); // mid gray
    src.set(0, 0, 0xFFFFFF);
    for (Image *d : {&near, &dith})
        d->set_palette({0x000000, 0xFFFFFF});
    ASSERT_EQ(IMGKIT_OK, imgkit_matchcolorimageex(src.p(), near.p(), IMGKIT_MATCH_NEAREST));
    ASSERT_EQ(IMGKIT_OK, imgkit_matchcolorimageex(src.p(), dith.p(), IMGKIT_MATCH_DITHER));
    int white_near = 0, white_dith = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            white_near += near.get(x, y) == 1;
            white_dith += dith.get(x, y) == 1;
        }
    EXPECT_EQ(256, white_near);      // 128 is nearer white (127 away) than black (128 away)
    // The expected count is (255 × 128 + 255) / 255 = 129: 128 white pixels' worth from the gray
    // ones and one from the white corner.
    EXPECT_NEAR(129, white_dith, 6); // dithering keeps the mean brightness
    EXPECT_EQ(2, near.d.colors);     // the destination palette is kept
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_matchcolorimageex(src.p(), near.p(), 1));
}

TEST(ImgkitConvert, MatchFromAPaletteImage) {
    Image src(3, 1, 8), dst(3, 1, 8);
    src.set_palette({0xFF0000, 0x00FF00, 0x0000FF});
    for (int x = 0; x < 3; ++x)
        src.set(x, 0, uint32_t(x));
    // The same three hues in rotated order and 15 levels darker: copying indices would give 0, 1,
    // 2, and looking for exact matches would find none. Red, source index 0, must land on entry 1.
    dst.set_palette({0x0000F0, 0xF00000, 0x00F000});
    ASSERT_EQ(IMGKIT_OK, imgkit_matchcolorimageex(src.p(), dst.p(), IMGKIT_MATCH_NEAREST));
    EXPECT_EQ(1u, dst.get(0, 0));
    EXPECT_EQ(2u, dst.get(1, 0));
    EXPECT_EQ(0u, dst.get(2, 0));
}

TEST(ImgkitConvert, ColorScatterGivesIndicesIntoItsPalette) {
    Image src(32, 8, 24), dst(32, 8, 8);
    fill_pattern(src);
    for (int option : {0, 1}) {
        ASSERT_EQ(IMGKIT_OK, imgkit_colorscatter(256, src.p(), dst.p(), option)) << option;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_LT(int(dst.get(x, y)), dst.d.colors);
    }
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_colorscatter(256, src.p(), dst.p(), 2));
}

TEST(ImgkitConvert, GrayFromColourAndFromSixteenBits) {
    Image rgb(3, 1, 24), gray(3, 1, 8);
    rgb.set(0, 0, 0xFF0000);
    rgb.set(1, 0, 0x00FF00);
    rgb.set(2, 0, 0xFFFFFF);
    ASSERT_EQ(IMGKIT_OK, imgkit_colortogray(rgb.p(), gray.p()));
    // Red weighs about 0.299 and green 0.587: 255 × 0.299 = 76.2 gives 76, and 255 × 0.587 = 149.7
    // gives 150, so the result is rounded, not cut.
    EXPECT_EQ(76u, gray.get(0, 0));
    EXPECT_EQ(150u, gray.get(1, 0));
    EXPECT_EQ(255u, gray.get(2, 0));
    EXPECT_EQ(IMGKIT_GRAY, gray.d.imgtype);

    Image g16(2, 1, 16), g8(2, 1, 8);
    g16.set(0, 0, 0xABCD);
    g16.set(1, 0, 0x00FF);
    ASSERT_EQ(IMGKIT_OK, imgkit_convertgray16to8(g16.p(), g8.p()));
    // Just the high byte survives: 0xABCD becomes 0xAB, and 0x00FF becomes 0, with no rounding up
    // to 1.
    EXPECT_EQ(0xABu, g8.get(0, 0));
    EXPECT_EQ(0x00u, g8.get(1, 0));
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_convertgray16to8(rgb.p(), g8.p()));
}

namespace {
// A packed DIB: the 40-byte header, colour table and bits of an image the kit made.
std::vector<uint8_t> packed_dib(const Image &img, int entries) {
    std::vector<uint8_t> v(40 + 4 * size_t(entries) + img.d.bmh->biSizeImage);
    // The header is changed in a copy, so img keeps its own. The count has to be stated because
    // zero at 8 bits stands for a full table of 256.
    IMGKIT_BITMAPINFOHEADER h = *img.d.bmh;
    h.biClrUsed = uint32_t(entries);
    std::memcpy(v.data(), &h, 40);
    if (entries)
        std::memcpy(v.data() + 40, img.d.palette, 4 * size_t(entries));
    std::memcpy(v.data() + 40 + 4 * entries, img.d.ibuff, img.d.bmh->biSizeImage);
    return v;
}
} // namespace

TEST(ImgkitDib, PackedDibsOfEachDepth) {
    for (int bits : {1, 8, 16, 24, 32}) {
        Image src(13, 4, bits);
        fill_pattern(src, 5);
        int entries = bits == 1 ? 2 : bits == 8 ? 5 : 0;
        if (bits == 8)
            src.set_palette({1, 2, 3, 4, 5});
        std::vector<uint8_t> dib = packed_dib(src, entries);
        Image out;
        ASSERT_EQ(IMGKIT_OK, imgkit_dibtoimage(dib.data(), dib.size(), &out.d)) << bits;
        EXPECT_EQ(bits, out.bits());
        EXPECT_EQ(0, count_differences(src, out)) << bits;
        if (bits == 8) {
            EXPECT_EQ(5, out.d.colors);
        }
        // Cut anywhere, the DIB is refused.
        for (size_t cut : {size_t(0), size_t(20), size_t(40 + 4 * entries), dib.size() - 1}) {
            // For 8 bits the table ends at 40 + 4 × 5 = 60 and 64 bytes of pixels follow, so the
            // cuts leave 0, 20, 60 and 123 of 124 bytes. A refusal must also leave the descriptor
            // without a buffer.
            Image bad;
            EXPECT_NE(IMGKIT_OK, imgkit_dibtoimage(dib.data(), cut, &bad.d)) << bits << " cut " << cut;
            EXPECT_EQ(nullptr, bad.d.ibuff);
        }
    }
}

TEST(ImgkitDib, DeviceBitmapBitsBecomeTwentyFourBits) {
    Image src(5, 3, 8);
    fill_pattern(src, 2);
    src.set_palette({0x112233, 0x445566});
    Image out;
    ASSERT_EQ(IMGKIT_OK, imgkit_bitmapbitstoimage(src.d.bmh, src.d.palette, src.d.ibuff,
                                                  src.d.bmh->biSizeImage, &out.d));
    ASSERT_EQ(24, out.bits());
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(src.pal(int(src.get(x, 2))), out.get(x, 2));

    Image top(2, 2, 32);
    IMGKIT_BITMAPINFOHEADER h = *top.d.bmh;
    h.biHeight = -2; // top-down rows
    top.set(0, 0, 0xFF0000AA);
    Image out2;
    ASSERT_EQ(IMGKIT_OK, imgkit_bitmapbitstoimage(&h, nullptr, top.d.ibuff, top.d.bmh->biSizeImage, &out2.d));
    // The pixel set at row 0 is first in memory, which a negative height makes the top row. The
    // result counts rows from the bottom, so it turns up at row 1, without its top byte 0xFF.
    EXPECT_EQ(0x0000AAu, out2.get(0, 1));
    Image short_bits;
    EXPECT_EQ(IMGKIT_BAD_DATA, imgkit_bitmapbitstoimage(&h, nullptr, top.d.ibuff, 3, &short_bits.d));
}
