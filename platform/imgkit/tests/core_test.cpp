// Descriptors, palettes, fills, pixel reads and error texts.

#include "ImgkitTestSupport.h"

#include <cstdlib>
#include <cstring>

using namespace imgkit_test;

TEST(ImgkitErrors, TextsAndTheirRange) {
    EXPECT_STREQ("Range error", imgkit_error_text(-1));
    EXPECT_STREQ("Non-dimensional variable out of range", imgkit_error_text(-5));
    EXPECT_STREQ("Bits per pixel not supported", imgkit_error_text(-26));
    EXPECT_EQ(nullptr, imgkit_error_text(0));
    EXPECT_EQ(nullptr, imgkit_error_text(-70));
    EXPECT_EQ(nullptr, imgkit_error_text(1));
    int with_text = 0;
    for (int code = -1; code >= -69; --code)
        with_text += imgkit_error_text(code) != nullptr;
    // Six codes between -1 and -69 have no text, so a null result there doesn't mean that the code
    // is out of range.
    EXPECT_EQ(63, with_text);
    // Every code the kit returns has a text.
    for (int code : {IMGKIT_BAD_RANGE,    IMGKIT_NO_MEMORY,       IMGKIT_BAD_OPEN,   IMGKIT_BAD_READ,
                     IMGKIT_BAD_VALUE,    IMGKIT_BAD_DIMENSIONS,  IMGKIT_BAD_WRITE,  IMGKIT_BAD_FORMAT,
                     IMGKIT_BAD_DATA,     IMGKIT_BAD_COMPRESSION, IMGKIT_TOO_LARGE,  IMGKIT_SIZE_MISMATCH,
                     IMGKIT_BPP_MISMATCH, IMGKIT_BAD_IMAGE,       IMGKIT_NO_PALETTE, IMGKIT_TOO_MANY_COLORS,
                     IMGKIT_GIF_ERROR,    IMGKIT_JPEG_ERROR,      IMGKIT_PNG_ERROR,  IMGKIT_BAD_BPP,
                     IMGKIT_TIFF_ERROR})
        EXPECT_NE(nullptr, imgkit_error_text(code)) << code;
}

struct AllocCase {
    // bits is the depth asked for and stored_bits the one the image ends up with; 4 bits become 8.
    // stride counts bytes per row with padding, and entries is 0 where the depth has no palette.
    int32_t w, h, bits, stored_bits, stride, entries;
};

void PrintTo(const AllocCase &c, std::ostream *os) {
    *os << c.w << "x" << c.h << "x" << c.bits;
}

class ImgkitAlloc : public ::testing::TestWithParam<AllocCase> {};

TEST_P(ImgkitAlloc, LayoutPaletteAndZeroedPixels) {
    const AllocCase c = GetParam();
    Image img(c.w, c.h, c.bits);
    ASSERT_NE(nullptr, img.d.ibuff);
    EXPECT_EQ(c.stored_bits, img.bits());
    EXPECT_EQ(c.stride, img.d.buffwidth);
    EXPECT_EQ(0, img.d.buffwidth % 4);
    EXPECT_EQ(uint32_t(c.stride * c.h), img.d.bmh->biSizeImage);
    for (int32_t i = 0; i < c.stride * c.h; ++i)
        ASSERT_EQ(0, img.d.ibuff[i]);
    if (c.entries) {
        ASSERT_NE(nullptr, img.d.palette);
        EXPECT_EQ(c.entries, img.d.colors);
        EXPECT_EQ(IMGKIT_GRAY, img.d.imgtype);
        // The default palette is a gray ramp from black to white: two entries at 1 bit, and 256 at
        // 8 bits, where entry 128 has 128 in each channel, 0x808080.
        EXPECT_EQ(0u, img.pal(0));
        EXPECT_EQ(0xFFFFFFu, img.pal(c.entries - 1));
        if (c.entries == 256) {
            EXPECT_EQ(0x808080u, img.pal(128));
        }
        EXPECT_EQ(0, std::memcmp(img.d.palette, imgkit_color_table(&img.d), 4 * size_t(c.entries)));
    } else {
        EXPECT_EQ(nullptr, img.d.palette);
    }
}

// Strides round up to four bytes: 33 pixels at 1 bit take 5 bytes and get 8, and 5 pixels at 24
// bits take 15 and get 16.
INSTANTIATE_TEST_SUITE_P(Depths, ImgkitAlloc,
                         ::testing::Values(AllocCase{9, 2, 1, 1, 4, 2}, AllocCase{33, 1, 1, 1, 8, 2},
                                           AllocCase{5, 3, 4, 8, 8, 256}, AllocCase{5, 3, 8, 8, 8, 256},
                                           AllocCase{3, 2, 16, 16, 8, 0}, AllocCase{5, 2, 24, 24, 16, 0},
                                           AllocCase{3, 2, 32, 32, 12, 0}),
                         [](const ::testing::TestParamInfo<AllocCase> &i) {
                             // Names have to be unique within the suite and leave out the height,
                             // so two cases must not share both width and depth.
                             return "w" + std::to_string(i.param.w) + "_bits" + std::to_string(i.param.bits);
                         });

TEST(ImgkitAlloc, RefusesBadDepthsAndSizes) {
    IMGKIT_IMAGE img;
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_allocimage(&img, 4, 4, 2));
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_allocimage(&img, 4, 4, 48));
    EXPECT_EQ(IMGKIT_BAD_DIMENSIONS, imgkit_allocimage(&img, 0, 4, 8));
    EXPECT_EQ(IMGKIT_BAD_DIMENSIONS, imgkit_allocimage(&img, 4, -1, 8));
    // A row alone would take 2^30 × 4 = 2^32 bytes, which wraps to 0 in 32 bits. The size must be
    // found too large, not allocated after wrapping.
    EXPECT_EQ(IMGKIT_NO_MEMORY, imgkit_allocimage(&img, 1 << 30, 1 << 30, 32));
    EXPECT_EQ(nullptr, img.ibuff);
    imgkit_freeimage(&img); // freeing a descriptor that holds nothing is harmless
}

namespace {
int g_sections = 0;
// The count passed as ctx goes up here and down in destroy_section, so it tells how many sections
// are alive. The pixel pointer doubles as the handle, which lets destroy_section free it.
void *create_section(void *ctx, const IMGKIT_BITMAPINFOHEADER *h, uint8_t **bits) {
    ++*static_cast<int *>(ctx);
    *bits = static_cast<uint8_t *>(std::calloc(h->biSizeImage, 1));
    return *bits;
}
void destroy_section(void *ctx, void *handle) {
    --*static_cast<int *>(ctx);
    std::free(handle);
}
IMGKIT_RGBQUAD g_section_colors[256];
void set_section_colors(void *, void *, const IMGKIT_RGBQUAD *colors, int n) {
    std::memcpy(g_section_colors, colors, sizeof(IMGKIT_RGBQUAD) * size_t(n));
}
} // namespace

TEST(ImgkitAlloc, SectionAllocatorHoldsThePixels) {
    IMGKIT_SECTION_ALLOCATOR a{create_section, destroy_section, set_section_colors, &g_sections};
    ASSERT_EQ(IMGKIT_OK, imgkit_initialize(&a));
    {
        // The scope ends before imgkit_deinitialize, so both images are released while the
        // allocator is still installed and destroy_section brings the count back to 0.
        Image img(7, 3, 24), pal(2, 2, 8);
        EXPECT_EQ(2, g_sections);
        EXPECT_EQ(static_cast<void *>(img.d.ibuff), img.d.hBitmap);
        pal.set_palette({0x112233, 0x445566});
        EXPECT_EQ(0x66, g_section_colors[1].rgbBlue);
    }
    EXPECT_EQ(0, g_sections);
    ASSERT_EQ(IMGKIT_OK, imgkit_deinitialize());
    Image plain(2, 2, 8);
    EXPECT_EQ(nullptr, plain.d.hBitmap);
}

TEST(ImgkitCopy, PixelsPaletteAndGrayMark) {
    Image a(6, 5, 8), b(6, 5, 8);
    fill_pattern(a, 4);
    a.set_palette({0xFF0000, 0x00FF00, 0x0000FF, 0x123456});
    ASSERT_EQ(IMGKIT_OK, imgkit_copyimage(a.p(), b.p()));
    EXPECT_EQ(0, count_differences(a, b));
    EXPECT_EQ(4, b.d.colors);
    // b was marked gray when it was allocated, so the copy must replace its mark along with the
    // palette.
    EXPECT_EQ(0, b.d.imgtype);
    EXPECT_EQ(0x123456u, b.pal(3));
    // The colours can be reached through the palette pointer and through imgkit_color_table; both
    // must show the copied entry, whose blue byte is 0x56.
    EXPECT_EQ(0x56, imgkit_color_table(&b.d)[3].rgbBlue);

    Image wrong_size(5, 5, 8), wrong_depth(6, 5, 24);
    EXPECT_EQ(IMGKIT_SIZE_MISMATCH, imgkit_copyimage(a.p(), wrong_size.p()));
    EXPECT_EQ(IMGKIT_BPP_MISMATCH, imgkit_copyimage(a.p(), wrong_depth.p()));
}

TEST(ImgkitCopy, PaletteAloneAndItsLimits) {
    Image a(2, 2, 8), b(2, 2, 8), one(2, 2, 1), rgb(2, 2, 24);
    a.set_palette({0x010203, 0x040506, 0x070809});
    // 77 lies beyond the three colours copied in. The value still has to stay, since indices
    // aren't adjusted to the new palette.
    b.set(0, 0, 77);
    ASSERT_EQ(IMGKIT_OK, imgkit_copyimagepalette(a.p(), b.p()));
    EXPECT_EQ(3, b.d.colors);
    EXPECT_EQ(0x070809u, b.pal(2));
    EXPECT_EQ(77u, b.get(0, 0)); // pixels untouched
    // Three colours don't fit the two entries of a 1-bit image, and a 24-bit one has no palette to
    // fill.
    EXPECT_EQ(IMGKIT_TOO_MANY_COLORS, imgkit_copyimagepalette(a.p(), one.p()));
    EXPECT_EQ(IMGKIT_NO_PALETTE, imgkit_copyimagepalette(a.p(), rgb.p()));
}

TEST(ImgkitFill, EveryByteAndRangeOfTheValue) {
    Image img(3, 3, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_setimage(img.p(), 255));
    EXPECT_EQ(0xFFFFFFu, img.get(2, 2));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_setimage(img.p(), 256));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_setimage(img.p(), -1));
}

TEST(ImgkitPixel, RowsCountedFromTheTop) {
    // Image::set counts rows from the bottom and imgkit_getpixelcolor from the top, so y becomes
    // height - 1 - y: row 2 of 3 is read as row 0.
    Image img(4, 3, 8);
    img.set(1, 0, 11); // bottom row
    img.set(1, 2, 22); // top row
    int32_t v = -1;
    ASSERT_EQ(IMGKIT_OK, imgkit_getpixelcolor(img.p(), 1, 0, &v));
    EXPECT_EQ(22, v);
    ASSERT_EQ(IMGKIT_OK, imgkit_getpixelcolor(img.p(), 1, 2, &v));
    EXPECT_EQ(11, v);

    Image bw(10, 2, 1);
    // Column 9 sits in the second byte of its row. Column 8 beside it must read 0, so a single bit
    // has to be picked out.
    bw.set(9, 1, 1);
    ASSERT_EQ(IMGKIT_OK, imgkit_getpixelcolor(bw.p(), 9, 0, &v));
    EXPECT_EQ(1, v);
    ASSERT_EQ(IMGKIT_OK, imgkit_getpixelcolor(bw.p(), 8, 0, &v));
    EXPECT_EQ(0, v);

    Image rgb(2, 1, 24);
    rgb.set(1, 0, 0xA1B2C3);
    ASSERT_EQ(IMGKIT_OK, imgkit_getpixelcolor(rgb.p(), 1, 0, &v));
    EXPECT_EQ(0xA1B2C3, v);
}

TEST(ImgkitPixel, OutsideTheImageAndUnsupportedDepth) {
    Image img(4, 3, 8), deep(2, 2, 16);
    int32_t v;
    // One step beyond each edge: the last valid position is (3, 2).
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}})
        EXPECT_EQ(IMGKIT_BAD_RANGE, imgkit_getpixelcolor(img.p(), x, y, &v)) << x << "," << y;
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_getpixelcolor(deep.p(), 0, 0, &v));
}
