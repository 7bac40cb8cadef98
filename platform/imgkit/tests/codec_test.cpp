// Every format written and read back, what the headers report, format-specific forms (PNG
// alpha, 16-bit gray TIFF, TGA orientation and run lengths), and an outside reader's view.

#include "ImgkitCodecTestSupport.h"
#include "SondrelTestProcess.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace imgkit_test;

namespace {

// One row of the parameter table below. `codec` is looked up by name with `codec()`, `bits` sizes
// both the image written and the one read back, and `gray` matters only where `make_source`
// chooses levels and a palette. `info_bits` is kept apart from `bits` because it is checked
// against the header, not against the pixels.
struct RoundTrip {
    const char *codec;
    int bits;      // of the image written
    bool gray;     // palette images: a gray ramp instead of colours
    int info_bits; // what the header reports
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of `RoundTrip`. It makes a failing case print as "PNG 8" or "RLE8 8 gray" instead of a dump of
// the struct's bytes.
void PrintTo(const RoundTrip &c, std::ostream *os) {
    *os << c.codec << " " << c.bits << (c.gray ? " gray" : "");
}

// A test image: a pattern, with a colour palette of a few entries (or the gray ramp).
void make_source(Image &img, bool gray) {
    // Seven levels match the seven palette entries set below, so each stored index has a colour.
    // `pattern` uses `levels` at 8 bits only, and the gray ramp takes the full 256.
    const int levels = img.bits() == 8 ? (gray ? 256 : 7) : 256;
    fill_pattern(img, levels);
    // Some runs, so run-length encoders have something to do.
    for (int32_t x = 0; x < img.w() / 2; ++x)
        img.set(x, 0, img.get(0, 0));
    // A gray source skips this and keeps the palette the allocation gave it. `set_palette` also
    // clears `imgtype` and sets `colors` to 7, which the round trip later compares with what comes
    // back.
    if (img.bits() == 8 && !gray)
        img.set_palette({0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xFFFFFF, 0x000000, 0x808001});
    if (img.bits() == 1 && !gray)
        img.set_palette({0x000000, 0xFFFFFF});
}

} // namespace

// The fixture holds no state; it exists to tie `TEST_P` to the parameter type.
class ImgkitRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Encodes a source, checks the header report, loads the file at its own depth, and loads palette
// files once more at 24 bits. The width of 37 leaves partial units at the row ends: at 1 bit a row
// is four full bytes and 5 bits, and at 8 bits a BMP row of 37 bytes is padded to 40.
TEST_P(ImgkitRoundTrip, PixelExact) {
    const RoundTrip c = GetParam();
    const Codec &k = codec(c.codec);
    Image src(37, 11, c.bits);
    make_source(src, c.gray);
    std::vector<uint8_t> file = encode(k, src);
    // An assertion rather than an expectation, since everything after it reads from `file`.
    ASSERT_FALSE(file.empty());

    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, k.info(file.data(), file.size(), &info));
    EXPECT_EQ(37, info.width);
    EXPECT_EQ(11, info.height);
    EXPECT_EQ(c.info_bits, info.bits_per_pixel);

    // The caller allocates the destination, so its size and depth are fixed before the load and
    // the loader has to fill it as it stands.
    Image back(37, 11, c.bits);
    ASSERT_EQ(IMGKIT_OK, k.load(file.data(), file.size(), back.p()));
    // Stored values are compared, which for palette images are indices. A codec that reordered the
    // palette would fail here even if the picture looked the same, and the loop below then checks
    // the colours behind the indices.
    EXPECT_EQ(0, count_differences(src, back));
    if (src.d.palette) {
        for (int i = 0; i < src.d.colors; ++i)
            ASSERT_EQ(src.pal(i), back.pal(i)) << i;
        // A black-to-white palette (every 1-bit one here) comes back marked gray.
        EXPECT_EQ(c.gray || c.bits == 1 ? IMGKIT_GRAY : 0, back.d.imgtype);
        // GIF and TIFF colour tables hold a power of two entries.
        if (std::string(c.codec) == "GIF" || std::string(c.codec) == "TIFF")
            EXPECT_GE(back.d.colors, src.d.colors);
        else
            EXPECT_EQ(src.d.colors, back.d.colors);
    }
    // Every palette image also loads into 24 bits in its colours.
    if (src.d.palette) {
        // `get` at 24 bits and `pal` both give 0xRRGGBB, so a source index looked up in the source
        // palette compares directly with the loaded pixel. One middle row, y = 5, is enough to
        // show that the palette was applied.
        Image rgb(37, 11, 24);
        ASSERT_EQ(IMGKIT_OK, k.load(file.data(), file.size(), rgb.p()));
        for (int32_t x = 0; x < 37; ++x)
            ASSERT_EQ(src.pal(int(src.get(x, 5))), rgb.get(x, 5));
    }
}

// The table lists the depths tried per codec. JPEG is absent because this test demands exact
// pixels; it has its own test with a tolerance. TIFF at 1 bit appears twice, once with the
// allocated palette and once with one set by `make_source`.
INSTANTIATE_TEST_SUITE_P(Formats, ImgkitRoundTrip,
                         ::testing::Values(RoundTrip{"BMP", 1, false, 1}, RoundTrip{"BMP", 8, false, 8},
                                           RoundTrip{"BMP", 16, false, 16}, RoundTrip{"BMP", 24, false, 24},
                                           RoundTrip{"BMP", 32, false, 32}, RoundTrip{"RLE8", 8, false, 8},
                                           RoundTrip{"RLE8", 8, true, 8}, RoundTrip{"GIF", 1, false, 1},
                                           RoundTrip{"GIF", 8, false, 8}, RoundTrip{"GIF", 8, true, 8},
                                           RoundTrip{"PNG", 1, false, 1}, RoundTrip{"PNG", 8, false, 8},
                                           RoundTrip{"PNG", 24, false, 24}, RoundTrip{"TIFF", 1, true, 1},
                                           RoundTrip{"TIFF", 1, false, 1}, RoundTrip{"TIFF", 8, false, 8},
                                           RoundTrip{"TIFF", 8, true, 8}, RoundTrip{"TIFF", 24, false, 24}),
                         [](const ::testing::TestParamInfo<RoundTrip> &i) {
                             // googletest requires these names to be unique and made of letters,
                             // digits and underscores. The `_gray` suffix is what separates pairs
                             // such as GIF_8 and GIF_8_gray.
                             return std::string(i.param.codec) + "_" + std::to_string(i.param.bits) +
                                    (i.param.gray ? "_gray" : "");
                         });

// The 16-bit layout is five bits per channel with red highest: 0x7C00 is 31 << 10, 0x03E0 is 31 <<
// 5 and 0x001F is 31. A full channel of 31 has to widen to 255, not to 248 as a plain shift by 3
// would give.
TEST(ImgkitBmp, SixteenBitsIntoTwentyFourAndFourBitsIntoEight) {
    Image src(3, 1, 16);
    src.set(0, 0, 0x7C00); // red 31
    src.set(1, 0, 0x03E0);
    src.set(2, 0, 0x001F);
    std::vector<uint8_t> file = encode(codec("BMP"), src);
    Image rgb(3, 1, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadbmpfrombuffer(file.data(), file.size(), rgb.p()));
    EXPECT_EQ(0xFF0000u, rgb.get(0, 0));
    EXPECT_EQ(0x00FF00u, rgb.get(1, 0));
    EXPECT_EQ(0x0000FFu, rgb.get(2, 0));

    // A hand-made 4-bit file: 3 × 2 pixels, 2 palette entries used of 16.
    std::vector<uint8_t> four = {'B',  'M',  0, 0,    0,    0,    0, 0,    0,    0, 14 + 40 + 8,
                                 0,    0,    0, 40,   0,    0,    0, 3,    0,    0, 0,
                                 2,    0,    0, 0,    1,    0,    4, 0,    0,    0, 0,
                                 0,    0,    0, 0,    0,    0,    0, 0,    0,    0, 0,
                                 0,    0,    2, 0,    0,    0,    0, 0,    0,    0, 0x10,
                                 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0, 0x01, 0x00, 0, 0, // bottom row: 0, 1, 0
                                 0x11, 0x10, 0, 0};
    // In the bytes above, the pixel data starts at 14 + 40 + 8 = 62, right after the two palette
    // entries. The file size and image size fields are zero, and the file is still expected to be
    // accepted.
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_bmpinfofrombuffer(four.data(), four.size(), &info));
    // The header report gives the depth of the file, 4, although the pixels are then loaded into
    // an 8-bit image.
    EXPECT_EQ(4, info.bits_per_pixel);
    EXPECT_EQ(2, info.colors);
    // Two pixels share a byte, the left one in the high half. The second stored row, 0x11 0x10,
    // therefore holds 1, 1, 1 and an unused half byte, and as the upper row it is y = 1 here.
    Image idx(3, 2, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadbmpfrombuffer(four.data(), four.size(), idx.p()));
    EXPECT_EQ(0u, idx.get(0, 0));
    EXPECT_EQ(1u, idx.get(1, 0));
    EXPECT_EQ(1u, idx.get(2, 1));
    // BMP palette entries are stored blue first, so A0 B0 C0 reads as 0xC0B0A0.
    EXPECT_EQ(0xC0B0A0u, idx.pal(1));
}

// Whether the fourth byte is alpha is decided for the file as a whole. If it is zero in all pixels
// the image loads as opaque, and a single nonzero byte makes them all count as alpha. The
// expectation at (2, 1), a pixel not yet set, also relies on a new image starting out as zeros.
TEST(ImgkitBmp, ThirtyTwoBitsWithoutAnyAlphaAreOpaque) {
    Image src(3, 2, 32);
    src.set(0, 0, 0x00112233);
    src.set(1, 0, 0x00445566);
    std::vector<uint8_t> file = encode(codec("BMP"), src);
    Image back(3, 2, 32);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadbmpfrombuffer(file.data(), file.size(), back.p()));
    EXPECT_EQ(0xFF112233u, back.get(0, 0));
    EXPECT_EQ(0xFF000000u, back.get(2, 1));
    // One pixel with alpha, and every alpha byte is kept as it is.
    src.set(2, 1, 0x01000000);
    // `back` is reused and still holds 0xFF alpha bytes from the first load, so the second load
    // has to overwrite them with the stored zeros.
    file = encode(codec("BMP"), src);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadbmpfrombuffer(file.data(), file.size(), back.p()));
    EXPECT_EQ(0x00112233u, back.get(0, 0));
    EXPECT_EQ(0x01000000u, back.get(2, 1));
}

// A row of 200 equal pixels fits in one RLE8 run, whose count goes up to 255, so a few bytes
// replace 200. The headers and the palette do not shrink, which is why the bound is a factor of
// five and not far more.
TEST(ImgkitBmp, RunLengthEncodingIsSmallerForFlatImagesAndRefusesOtherDepths) {
    Image flat(200, 50, 8);
    imgkit_setimage(flat.p(), 3);
    std::vector<uint8_t> plain = encode(codec("BMP"), flat), rle = encode(codec("RLE8"), flat);
    EXPECT_LT(rle.size() * 5, plain.size());
    Image rgb(2, 2, 24);
    IMGKIT_BLOCK b;
    // The same 24-bit image gives two different errors: a known mode that cannot hold this depth
    // is `IMGKIT_BAD_BPP`, while an unknown mode is `IMGKIT_BAD_VALUE` whatever the image.
    EXPECT_EQ(IMGKIT_BAD_BPP, imgkit_savebmptobuffer(rgb.p(), IMGKIT_BMP_RLE8, &b));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_savebmptobuffer(rgb.p(), 7, &b));
}

// JPEG is lossy, so the source is a smooth ramp that loses little, and the channels are compared
// one by one within 12. The ramp peaks at 39 * 6 = 234 in red and 23 * 10 = 230 in green, so no
// channel wraps.
TEST(ImgkitJpeg, ColourAndGrayWithinTolerance) {
    Image src(40, 24, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 40; ++x)
            src.set(x, y, uint32_t(x * 6) << 16 | uint32_t(y * 10) << 8 | 0x40);
    std::vector<uint8_t> file = encode(codec("JPEG"), src);
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_jpeginfofrombuffer(file.data(), file.size(), &info));
    EXPECT_EQ(24, info.bits_per_pixel);
    Image back(40, 24, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadjpgfrombuffer(file.data(), file.size(), back.p()));
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 40; ++x)
            for (int s : {0, 8, 16})
                ASSERT_NEAR(int(src.get(x, y) >> s & 255), int(back.get(x, y) >> s & 255), 12);
    // The bottom row is still at the bottom.
    EXPECT_LT(back.get(20, 0) >> 8 & 255, 20u);

    // An 8-bit image left with its allocated palette is expected to be written as a one-channel
    // JPEG, which the header reports as 8 bits. The centre pixel is checked within 2, and the
    // loaded image must be marked gray.
    Image gray(16, 16, 8);
    imgkit_setimage(gray.p(), 100);
    std::vector<uint8_t> gfile = encode(codec("JPEG"), gray);
    ASSERT_EQ(IMGKIT_OK, imgkit_jpeginfofrombuffer(gfile.data(), gfile.size(), &info));
    EXPECT_EQ(8, info.bits_per_pixel);
    Image gback(16, 16, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadjpgfrombuffer(gfile.data(), gfile.size(), gback.p()));
    EXPECT_NEAR(100, int(gback.get(8, 8)), 2);
    EXPECT_EQ(IMGKIT_GRAY, gback.d.imgtype);

    // An 8-bit image with colours is written in colour.
    Image pal(8, 8, 8);
    // `set_palette` clears `imgtype`, and its single entry is pure red, so a one-channel file
    // would lose the colour. The header is expected to report 24 bits.
    pal.set_palette({0xFF0000});
    std::vector<uint8_t> pfile = encode(codec("JPEG"), pal);
    ASSERT_EQ(IMGKIT_OK, imgkit_jpeginfofrombuffer(pfile.data(), pfile.size(), &info));
    EXPECT_EQ(24, info.bits_per_pixel);

    // Quality runs from 1 to 100, and both values just outside are refused. The call that succeeds
    // hands over a block which the caller must free.
    IMGKIT_BLOCK b;
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_savejpgtobuffer(src.p(), 0, &b));
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_savejpgtobuffer(src.p(), 101, &b));
    EXPECT_EQ(IMGKIT_OK, imgkit_savejpgtobuffer(src.p(), 1, &b));
    imgkit_freeblock(&b);
}

namespace {

// A PNG made with libpng directly: w × h, the colour type and depth given, pixels from f(x, y,
// sample) (rows from the top).
template <class F>
std::vector<uint8_t> make_png(int w, int h, int color_type, int depth, bool interlace, F f) {
    std::vector<uint8_t> out;
    // The write struct and the info struct are created together and destroyed together at the end.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, size_t n) {
            // libpng takes a plain function pointer, so the lambda cannot capture `out`. It gets
            // the vector back through the I/O pointer registered beside it.
            auto *v = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(p));
            v->insert(v->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), depth, color_type,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Samples per pixel from the PNG colour type: 2 is RGB, 6 is RGBA and 4 is gray with alpha.
    // Anything else counts as one sample; no palette is ever set here, so that case serves plain
    // gray.
    int samples = color_type == 2 ? 3 : color_type == 6 ? 4 : color_type == 4 ? 2 : 1;
    // Sized once before the loop, so the row pointers collected in `ptrs` stay valid until
    // `png_write_image` has used them.
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    std::vector<png_bytep> ptrs;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> &r = rows[size_t(y)];
        // Bits rounded up to bytes, plus one spare. Four 2-bit gray pixels give (8 + 7) / 8 + 1 =
        // 2 bytes. The zero fill matters because shallow samples are ORed into place.
        r.assign(size_t(w * samples * depth + 7) / 8 + 1, 0);
        for (int x = 0; x < w; ++x)
            for (int s = 0; s < samples; ++s) {
                unsigned v = f(x, y, s);
                size_t bit = size_t((x * samples + s) * depth);
                if (depth == 16) {
                    // PNG stores 16-bit samples high byte first.
                    r[bit / 8] = uint8_t(v >> 8);
                    r[bit / 8 + 1] = uint8_t(v);
                } else {
                    // Samples are packed from the high bits down. At depth 2, x = 1 starts at bit
                    // 2 and shifts by 8 - 2 - 2 = 4, so the pixels 0, 1, 2, 3 become 0x1B. At
                    // depth 8 the shift is 0. `f` must return a value that fits the depth, or it
                    // would spill into its neighbour.
                    r[bit / 8] |= uint8_t(v << (8 - depth - bit % 8));
                }
            }
        ptrs.push_back(r.data());
    }
    // This call makes all the Adam7 passes itself when interlacing is on, so the rows are given
    // once, complete and in order.
    png_write_image(png, ptrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

// Alpha goes to a second 8-bit image, or is dropped when that argument is null. Either way the
// colour must come through unblended: pixel (0, 0) has alpha 0 and is still expected as 0x003264.
TEST(ImgkitPng, AlphaIntoASecondImageOrDropped) {
    auto px = [](int x, int y, int s) { return unsigned(s == 3 ? x * 60 : (x + y * 4 + s * 50) & 255); };
    std::vector<uint8_t> file = make_png(4, 3, PNG_COLOR_TYPE_RGBA, 8, false, px);
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_pnginfofrombuffer(file.data(), file.size(), &info));
    EXPECT_EQ(6, info.color_type);
    // Four samples of 8 bits; the depth reported counts alpha.
    EXPECT_EQ(32, info.bits_per_pixel);
    EXPECT_EQ(1, info.has_alpha);
    Image rgb(4, 3, 24), alpha(4, 3, 8), rgb_only(4, 3, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(file.data(), file.size(), rgb.p(), alpha.p()));
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(file.data(), file.size(), rgb_only.p(), nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t want = px(x, y, 0) << 16 | px(x, y, 1) << 8 | px(x, y, 2);
            // PNG rows run from the top and `get` counts from the bottom, so file row y of 3 is
            // image row 2 - y.
            EXPECT_EQ(want, rgb.get(x, 2 - y));
            EXPECT_EQ(want, rgb_only.get(x, 2 - y));
            EXPECT_EQ(px(x, y, 3), alpha.get(x, 2 - y));
        }

    std::vector<uint8_t> ga = make_png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
                                       [](int x, int, int s) { return unsigned(s ? 9 : 200 + x); });
    ASSERT_EQ(IMGKIT_OK, imgkit_pnginfofrombuffer(ga.data(), ga.size(), &info));
    EXPECT_EQ(4, info.color_type);
    EXPECT_EQ(16, info.bits_per_pixel);
    // Gray with alpha loads into 24 bits by repeating the gray in the three channels: 200 + 1 is
    // 0xC9, giving 0xC9C9C9.
    Image g(2, 1, 24), ga_alpha(2, 1, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(ga.data(), ga.size(), g.p(), ga_alpha.p()));
    EXPECT_EQ(0xC9C9C9u, g.get(1, 0));
    EXPECT_EQ(9u, ga_alpha.get(0, 0));
}

TEST(ImgkitPng, DeepShallowAndInterlacedFiles) {
    // 16-bit colour keeps the high bytes.
    std::vector<uint8_t> deep = make_png(3, 2, PNG_COLOR_TYPE_RGB, 16, false, [](int x, int y, int s) {
        return unsigned((x * 40 + y * 7 + s) << 8 | 0x7F);
    });
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_pnginfofrombuffer(deep.data(), deep.size(), &info));
    // Three samples of 16 bits. The depth is again that of the file, not of the 24-bit image it
    // loads into.
    EXPECT_EQ(48, info.bits_per_pixel);
    Image rgb(3, 2, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(deep.data(), deep.size(), rgb.p(), nullptr));
    // File row 1 is the bottom row of two. Red there is stored as 87 << 8 | 0x7F, and 87 is what
    // has to remain.
    EXPECT_EQ(uint32_t(80 + 7) << 16 | uint32_t(81 + 7) << 8 | uint32_t(82 + 7), rgb.get(2, 0));

    // 2-bit gray spreads over the 8-bit grays.
    std::vector<uint8_t> g2 =
        make_png(4, 1, PNG_COLOR_TYPE_GRAY, 2, false, [](int x, int, int) { return unsigned(x); });
    // Two bits give the values 0 to 3, and 255 / 3 = 85 is the step that takes them to 0, 85, 170
    // and 255. Copying the raw values would leave the image almost black.
    Image g(4, 1, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(g2.data(), g2.size(), g.p(), nullptr));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(uint32_t(x * 85), g.get(x, 0));
    EXPECT_EQ(IMGKIT_GRAY, g.d.imgtype);

    // Adam7 interlacing.
    auto px = [](int x, int y, int s) { return unsigned((x * 31 + y * 17 + s * 5) & 255); };
    // Neither 13 nor 9 is a multiple of 8, so the interlace pattern is cut off at the right and
    // bottom edges, where the passes have uneven lengths.
    std::vector<uint8_t> inter = make_png(13, 9, PNG_COLOR_TYPE_RGB, 8, true, px);
    Image ri(13, 9, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadpngfrombufferwithalpha(inter.data(), inter.size(), ri.p(), nullptr));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(px(x, y, 0) << 16 | px(x, y, 1) << 8 | px(x, y, 2), ri.get(x, 8 - y));

    // A colour file does not fit a palette image.
    Image idx(13, 9, 8);
    EXPECT_EQ(IMGKIT_BAD_BPP,
              imgkit_loadpngfrombufferwithalpha(inter.data(), inter.size(), idx.p(), nullptr));
}

// Builds the file with giflib into a vector, then checks that the kit reports the whole screen,
// puts the interlaced lines back in order, places the image at its offset and fills the rest with
// the background index.
TEST(ImgkitGif, InterlacedImageOffsetOnItsScreen) {
    // A 6 × 9 interlaced image at (2, 1) on a 10 × 12 screen whose background is index 3.
    std::vector<uint8_t> file;
    int err = 0;
    GifFileType *gif = EGifOpen(
        &file,
        [](GifFileType *g, const GifByteType *d, int n) {
            // `&file` given to `EGifOpen` comes back as `UserData`. The callback has to return the
            // number of bytes it took, because giflib treats any other count as a write error.
            auto *v = static_cast<std::vector<uint8_t> *>(g->UserData);
            v->insert(v->end(), d, d + n);
            return n;
        },
        &err);
    ASSERT_NE(nullptr, gif);
    std::vector<GifColorType> colors(8);
    for (int i = 0; i < 8; ++i)
        colors[size_t(i)] = GifColorType{uint8_t(i * 30), uint8_t(i), uint8_t(255 - i)};
    // The map size must be a power of two, here 8. giflib copies the map again for the screen, so
    // this one stays ours to free.
    ColorMapObject *map = GifMakeMapObject(8, colors.data());
    ASSERT_EQ(GIF_OK, EGifPutScreenDesc(gif, 10, 12, 3, 3, map));
    ASSERT_EQ(GIF_OK, EGifPutImageDesc(gif, 2, 1, 6, 9, true, nullptr));
    auto value = [](int x, int y) { return GifPixelType((x + y) % 7); };
    // giflib writes lines in the order they arrive, so the interlaced order has to be produced
    // here. For 9 lines the passes are 0, 8, then 4, then 2, 6, then 1, 3, 5, 7.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < 9; y += step[pass]) {
            GifPixelType line[6];
            for (int x = 0; x < 6; ++x)
                line[x] = value(x, y);
            ASSERT_EQ(GIF_OK, EGifPutLine(gif, line, 6));
        }
    // Closing writes the end of the file, so `file` is complete only after this call.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);

    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_gifinfofrombuffer(file.data(), file.size(), &info));
    // The size is that of the screen, 10 × 12, not of the 6 × 9 image on it, and the destination
    // has to be allocated to match.
    EXPECT_EQ(10, info.width);
    EXPECT_EQ(12, info.height);
    EXPECT_EQ(8, info.bits_per_pixel);
    Image img(10, 12, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadgiffrombuffer(file.data(), file.size(), img.p()));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x) {
            // Columns 2 to 7 and rows 1 to 9, counted from the top, belong to the image. Its first
            // pixel, value(0, 0) = 0, therefore lands at `get(2, 10)`, and everything outside must
            // be index 3.
            bool inside = x >= 2 && x < 8 && y >= 1 && y < 10;
            ASSERT_EQ(inside ? value(x - 2, y - 1) : 3u, img.get(x, 11 - y)) << x << "," << y;
        }
    EXPECT_EQ(8, img.d.colors);
    // The pixels use indices 0 to 6 only, so entry 7 shows that the whole colour map is loaded and
    // not just the colours in use.
    EXPECT_EQ(uint32_t(7 * 30) << 16 | 7u << 8 | 248u, img.pal(7));
}

namespace {

// Writes a TIFF with libtiff directly: the common tags, then body(t) adds the rest and the data.
template <class F>
std::vector<uint8_t> make_tiff(const std::string &path, uint32_t w, uint32_t h, int bps, int spp,
                               int photometric, F body) {
    // The TIFF goes through a file at `path`, which is read back into memory and then deleted.
    TIFF *t = TIFFOpen(path.c_str(), "w");
    // `ASSERT_NE` cannot be used in a function that returns a value, so the failure is recorded
    // here and the check below leaves with an empty file.
    EXPECT_NE(nullptr, t);
    if (!t)
        return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // `body` must set its remaining tags before it writes any data, because libtiff fixes the
    // layout at the first write.
    body(t);
    // The directory is written out on closing, so reading the file has to wait until after this.
    TIFFClose(t);
    std::vector<uint8_t> bytes = read_file(path);
    std::remove(path.c_str());
    return bytes;
}

} // namespace

TEST(ImgkitTiff, SixteenBitGrayAndCompressedColour) {
    std::vector<uint8_t> file =
        make_tiff(temp_path("gray16.tif"), 3, 2, 16, 1, PHOTOMETRIC_MINISBLACK, [](TIFF *t) {
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            for (uint32_t y = 0; y < 2; ++y) {
                // The two lines differ in the first and last sample, which makes a flipped load
                // visible: 0x1234 and 0x0100 belong to the top row, 0x1235 and 0x0200 to the
                // bottom one.
                uint16_t line[3] = {uint16_t(0x1234 + y), 0xFFFF, uint16_t(0x0100 * (y + 1))};
                TIFFWriteScanline(t, line, y, 0);
            }
        });
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_tiffinfofrombuffer(file.data(), file.size(), &info));
    EXPECT_EQ(16, info.bits_per_pixel);
    Image g16(3, 2, 16), g8(3, 2, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtiffrombuffer(file.data(), file.size(), g16.p()));
    EXPECT_EQ(0x1234u, g16.get(0, 1)); // the first scan line is the top row
    EXPECT_EQ(0x1235u, g16.get(0, 0));
    EXPECT_EQ(0x0200u, g16.get(2, 0));
    // The reduction to 8 bits must take the full 0xFFFF to the full 0xFF.
    ASSERT_EQ(IMGKIT_OK, imgkit_convertgray16to8(g16.p(), g8.p()));
    EXPECT_EQ(0xFFu, g8.get(1, 1));

    std::vector<uint8_t> cfile = make_tiff(temp_path("lzw.tif"), 5, 4, 8, 3, PHOTOMETRIC_RGB, [](TIFF *t) {
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        for (uint32_t y = 0; y < 4; ++y) {
            uint8_t line[15];
            for (int i = 0; i < 15; ++i)
                line[i] = uint8_t(y * 50 + uint32_t(i));
            TIFFWriteScanline(t, line, y, 0);
        }
    });
    Image rgb(5, 4, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtiffrombuffer(cfile.data(), cfile.size(), rgb.p()));
    EXPECT_EQ(0x000102u, rgb.get(0, 3));
    EXPECT_EQ(uint32_t(150 + 12) << 16 | uint32_t(150 + 13) << 8 | uint32_t(150 + 14), rgb.get(4, 0));
}

TEST(ImgkitTiff, TiledGrayWithAlphaAndMinIsWhite) {
    // A 20 × 18 gray image with an alpha sample, in 16 × 16 tiles.
    auto gray = [](uint32_t x, uint32_t y) { return uint8_t(x * 10 + y); };
    // 20 × 18 pixels need four tiles, and those at the right and bottom reach past the image.
    // Inside it the largest value is 190 + 17 = 207; beyond column 19 the sum may wrap in the
    // byte, but those pixels are padding the loader must skip.
    std::vector<uint8_t> file =
        make_tiff(temp_path("tiled.tif"), 20, 18, 8, 2, PHOTOMETRIC_MINISBLACK, [&](TIFF *t) {
            uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
            TIFFSetField(t, TIFFTAG_TILEWIDTH, 16u);
            TIFFSetField(t, TIFFTAG_TILELENGTH, 16u);
            std::vector<uint8_t> tile(16 * 16 * 2);
            for (uint32_t ty = 0; ty < 18; ty += 16)
                for (uint32_t tx = 0; tx < 20; tx += 16) {
                    for (uint32_t y = 0; y < 16; ++y)
                        for (uint32_t x = 0; x < 16; ++x) {
                            // Gray and alpha are interleaved, two bytes per pixel, as the
                            // contiguous planar configuration set in `make_tiff` requires.
                            tile[(y * 16 + x) * 2] = gray(tx + x, ty + y);
                            tile[(y * 16 + x) * 2 + 1] = 255;
                        }
                    TIFFWriteTile(t, tile.data(), tx, ty, 0, 0);
                }
        });
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_tiffinfofrombuffer(file.data(), file.size(), &info));
    // For TIFF the alpha sample is reported in `has_alpha` but not counted in the depth, unlike
    // the PNG with gray and alpha, which reports 16.
    EXPECT_EQ(8, info.bits_per_pixel);
    EXPECT_EQ(1, info.has_alpha);
    Image g(20, 18, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtiffrombuffer(file.data(), file.size(), g.p()));
    for (uint32_t y = 0; y < 18; ++y)
        for (uint32_t x = 0; x < 20; ++x)
            ASSERT_EQ(gray(x, y), g.get(int32_t(x), int32_t(17 - y))) << x << "," << y;

    // 1-bit, 0 is white: loads with 0 as black, as 1-bit images are.
    file = make_tiff(temp_path("white.tif"), 8, 1, 1, 1, PHOTOMETRIC_MINISWHITE, [](TIFF *t) {
        // The four leading ones are black in this file, because 0 means white. After loading the
        // bits have to be inverted: x = 0 reads 0 and x = 7 reads 1.
        uint8_t line[1] = {0xF0};
        TIFFWriteScanline(t, line, 0, 0);
    });
    Image bw(8, 1, 1);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtiffrombuffer(file.data(), file.size(), bw.p()));
    EXPECT_EQ(0u, bw.get(0, 0));
    EXPECT_EQ(1u, bw.get(7, 0));
}

TEST(ImgkitTga, PlainAndRunLengthRoundTrip) {
    // A TGA packet covers at most 128 pixels, so the single-colour row of 130 set below has to be
    // split into two packets.
    Image src(130, 5, 24);
    make_source(src, false);
    for (int32_t x = 0; x < 130; ++x)
        src.set(x, 4, 0x0A0B0C); // a run longer than one packet
    for (int compression : {IMGKIT_TGA_NONE, IMGKIT_TGA_RLE}) {
        const std::string path = temp_path("rt" + std::to_string(compression) + ".tga");
        ASSERT_EQ(IMGKIT_OK, imgkit_savetga(sondrel_test::ProgramText(path).c_str(), src.p(), compression));
        IMGKIT_FILEINFO info;
        ASSERT_EQ(IMGKIT_OK, imgkit_tgainfo(sondrel_test::ProgramText(path).c_str(), &info));
        EXPECT_EQ(130, info.width);
        EXPECT_EQ(24, info.bits_per_pixel);
        // The header's own image type is reported, not the kit's constant: 2 is uncompressed true
        // colour and 10 is its run-length form.
        EXPECT_EQ(compression ? 10 : 2, info.compression);
        Image back(130, 5, 24);
        ASSERT_EQ(IMGKIT_OK, imgkit_loadtga(sondrel_test::ProgramText(path).c_str(), back.p()));
        EXPECT_EQ(0, count_differences(src, back)) << compression;
        std::remove(path.c_str());
    }
    // Three refusals with different causes: a depth the writer does not take, a compression value
    // outside the two known ones, and a folder that does not exist.
    Image pal(2, 2, 8);
    EXPECT_EQ(IMGKIT_BAD_BPP,
              imgkit_savetga(sondrel_test::ProgramText(temp_path("x.tga")).c_str(), pal.p(), 0));
    EXPECT_EQ(IMGKIT_BAD_VALUE,
              imgkit_savetga(sondrel_test::ProgramText(temp_path("x.tga")).c_str(), src.p(), 2));
    EXPECT_EQ(IMGKIT_BAD_OPEN, imgkit_savetga("/nonexistent-dir/x.tga", src.p(), 0));
}

TEST(ImgkitTga, SavingReplacesAWholeFileAndLeavesNothingBehind) {
    namespace fs = std::filesystem;
    const fs::path dir = temp_path("tga_replace");
    // Starts from an empty folder, since the count of entries at the end would otherwise include
    // leftovers of an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "out.tga").string();
    write_file(path, std::vector<uint8_t>(5000, 0xAB)); // an older, larger file
    Image src(4, 3, 24);
    fill_pattern(src);
    ASSERT_EQ(IMGKIT_OK, imgkit_savetga(sondrel_test::ProgramText(path).c_str(), src.p(), IMGKIT_TGA_NONE));
    // An 18-byte header and 4 * 3 pixels of 3 bytes make 54 bytes. Writing over the older file in
    // place without truncating it would leave 5000.
    EXPECT_EQ(18u + 4 * 3 * 3, fs::file_size(path));
    Image back(4, 3, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtga(sondrel_test::ProgramText(path).c_str(), back.p()));
    EXPECT_EQ(0, count_differences(src, back));
    // A name that cannot be replaced (a folder) fails, and the temporary file goes.
    fs::create_directories(dir / "sub.tga");
    EXPECT_EQ(IMGKIT_BAD_WRITE,
              imgkit_savetga(sondrel_test::ProgramPath(dir / "sub.tga").c_str(), src.p(), IMGKIT_TGA_NONE));
    int entries = 0;
    for (const auto &e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // Just `out.tga` and the folder `sub.tga`; a temporary file left by the failed save would be a
    // third entry.
    EXPECT_EQ(2, entries);
    fs::remove_all(dir);
}

// TGA files are normally stored bottom row first; 0x20 in the last header byte says the top row
// comes first. The first stored byte, 10, must then be at (0, 1) and the last, 60, at (2, 0).
TEST(ImgkitTga, HandMadeGrayAndColourMappedTopDownFiles) {
    // Type 3 (gray), 3 × 2, origin at the top left: first stored row is the top.
    std::vector<uint8_t> gray = {0, 0, 3, 0, 0, 0,    0,  0,  0,  0,  0,  0,
                                 3, 0, 2, 0, 8, 0x20, 10, 20, 30, 40, 50, 60};
    const std::string gpath = temp_path("gray.tga");
    write_file(gpath, gray);
    IMGKIT_FILEINFO info;
    ASSERT_EQ(IMGKIT_OK, imgkit_tgainfo(sondrel_test::ProgramText(gpath).c_str(), &info));
    EXPECT_EQ(8, info.bits_per_pixel);
    Image g(3, 2, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtga(sondrel_test::ProgramText(gpath).c_str(), g.p()));
    EXPECT_EQ(10u, g.get(0, 1));
    EXPECT_EQ(60u, g.get(2, 0));
    EXPECT_EQ(IMGKIT_GRAY, g.d.imgtype);

    // Type 9 (colour-mapped, run-length), 4 × 1, a 2-entry map of 24-bit colours.
    std::vector<uint8_t> cm = {0,    1, 9, 0, 0, 2, 0,    24,   0,    0,    0,    0,
                               4,    0, 1, 0, 8, 0, 0x01, 0x02, 0x03, 0xF1, 0xF2, 0xF3, // map: BGR
                               0x82, 1,                                                 // run of 3 × index 1
                               0x00, 0};                                                // one literal index 0
    const std::string cpath = temp_path("cm.tga");
    write_file(cpath, cm);
    // The same file is loaded as indices and as colours. Byte 0x82 has the run bit set and a count
    // of 2 + 1 = 3, and 0x00 announces one literal, so the row is 1, 1, 1, 0.
    Image c8(4, 1, 8), c24(4, 1, 24);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtga(sondrel_test::ProgramText(cpath).c_str(), c8.p()));
    EXPECT_EQ(1u, c8.get(2, 0));
    EXPECT_EQ(0u, c8.get(3, 0));
    EXPECT_EQ(0xF3F2F1u, c8.pal(1));
    ASSERT_EQ(IMGKIT_OK, imgkit_loadtga(sondrel_test::ProgramText(cpath).c_str(), c24.p()));
    // Index 0 maps to the bytes 01 02 03, stored blue first, hence 0x030201.
    EXPECT_EQ(0x030201u, c24.get(3, 0));
    std::remove(gpath.c_str());
    std::remove(cpath.c_str());
}

// ---------------------------------------------------------------------------------------------
// An outside reader, GraphicsMagick's identify (the one the bootstrap installs), reads what the
// kit writes. Only that reader is asked: the depths expected are what it reports, and another
// program named identify (ImageMagick's) on the same machine reports some of them differently.

namespace {

bool have_outside_identify() {
    return sondrel_test::ProgramOnPath("gm");
}

// Format, width, height and bits per sample, as the outside reader says them.
std::string identify(const std::string &path) {
    // The doubled backslash passes a literal \n to gm, which turns it into the line end itself.
    // The four fields are separated by spaces so that the test can read them with `>>`.
    return sondrel_test::StandardOutput({"gm", "identify", "-format", "%m %w %h %q\\n", path},
                                        sondrel_test::Stream::Discard);
}

} // namespace

// Guards against a writer and a loader that share the same mistake, which a round trip would not
// show. Without the gm program the test is skipped, not failed.
TEST(ImgkitOutsideReader, AgreesOnFormatSizeAndDepth) {
    if (!have_outside_identify())
        GTEST_SKIP() << "GraphicsMagick's gm is not installed";
    struct Case {
        const char *codec;
        int bits;
        const char *format;
        int depth; // bits per sample the reader reports
    };
    const Case cases[] = {{"BMP", 24, "BMP", 8}, {"BMP", 8, "BMP", 8},    {"RLE8", 8, "BMP", 8},
                          {"GIF", 8, "GIF", 8},  {"JPEG", 24, "JPEG", 8}, {"PNG", 24, "PNG", 8},
                          {"PNG", 1, "PNG", 1},  {"TIFF", 24, "TIFF", 8}, {"TIFF", 1, "TIFF", 1}};
    for (const Case &c : cases) {
        Image src(21, 13, c.bits);
        make_source(src, false);
        // The name has no extension for the format, so the reader has to recognise the file by its
        // content.
        const std::string path = temp_path(std::string("outside_") + c.codec + std::to_string(c.bits));
        write_file(path, encode(codec(c.codec), src));
        std::istringstream got(identify(path));
        std::string format;
        // The zeros make the comparisons below fail cleanly if the reader prints nothing.
        int w = 0, h = 0, depth = 0;
        got >> format >> w >> h >> depth;
        EXPECT_EQ(c.format, format) << c.codec << " " << c.bits;
        EXPECT_EQ(21, w) << c.codec;
        EXPECT_EQ(13, h) << c.codec;
        EXPECT_EQ(c.depth, depth) << c.codec << " " << c.bits;
        std::remove(path.c_str());
    }
    Image rgb(9, 7, 24);
    // TGA has no signature at the start of the file, so here the extension tells the reader the
    // format.
    const std::string tga = temp_path("outside.tga");
    ASSERT_EQ(IMGKIT_OK, imgkit_savetga(sondrel_test::ProgramText(tga).c_str(), rgb.p(), IMGKIT_TGA_RLE));
    std::istringstream got(identify(tga));
    std::string format;
    int w = 0, h = 0;
    got >> format >> w >> h;
    EXPECT_EQ("TGA", format);
    EXPECT_EQ(9, w);
    EXPECT_EQ(7, h);
    std::remove(tga.c_str());
}

// ---- The resolution an image carries goes into the files that can hold one ----

namespace {

// Reads `bytes` bytes from `at`, highest first, as PNG and JPEG store numbers: 00 00 17 12 gives
// 5906. `at()` throws if the range runs past the end, so a short file fails the test.
uint32_t big_endian(const std::vector<uint8_t> &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b.at(at + size_t(i));
    return v;
}

// The counterpart for BMP, which stores the lowest byte first.
uint32_t little_endian32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

// Returns the position of the first match, or `npos`. Where `char` is signed, a search text with
// bytes above 127 would never match, so it should be plain ASCII like the two names used here.
size_t find(const std::vector<uint8_t> &b, const std::string &what) {
    auto it = std::search(b.begin(), b.end(), what.begin(), what.end());
    return it == b.end() ? std::string::npos : size_t(it - b.begin());
}

// The horizontal resolution each format records, in dots per inch.
double recorded_dots_per_inch(const std::string &codecName, const std::vector<uint8_t> &file) {
    // Byte 38 is the horizontal pixels per metre: 14 bytes of file header, then 24 into the info
    // header. An inch is 0.0254 m.
    if (codecName == "BMP")
        return little_endian32(file, 38) * 0.0254;
    if (codecName == "PNG") {
        // After the four letters of the chunk name come the horizontal and vertical values, 4
        // bytes each, and then the unit at offset 12.
        const size_t at = find(file, "pHYs");
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(file.at(at + 12), 1) << "unit: metres";
        return big_endian(file, at + 4, 4) * 0.0254;
    }
    if (codecName == "JPEG") {
        // The explicit length 5 keeps the terminating zero, which is part of the identifier. Two
        // version bytes follow, then the unit at offset 7 and the horizontal density in two bytes
        // at offset 8.
        const size_t at = find(file, std::string("JFIF\0", 5));
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(file.at(at + 7), 1) << "unit: inches";
        return big_endian(file, at + 8, 2);
    }
    // Any other name is taken as TIFF. Its tags have no fixed position, so libtiff reads them from
    // a temporary file.
    const std::string path = temp_path("resolution.tif");
    write_file(path, file);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    float x = 0;
    uint16_t unit = 0;
    // The chain stops at the first failure, so a null `tif` is never passed on. `x` then stays 0,
    // which also fails the caller's comparison.
    EXPECT_TRUE(tif && TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) &&
                TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit));
    EXPECT_EQ(unit, RESUNIT_INCH);
    if (tif)
        TIFFClose(tif);
    std::filesystem::remove(path);
    return x;
}

} // namespace

TEST(ImgkitResolution, WritersRecordTheImagesResolutionOr72) {
    struct Case {
        int32_t pixelsPerMeter; // 0: none given
        double dotsPerInch;
    };
    // 5906 * 0.0254 is 150.01 and 11811 * 0.0254 is 299.999, so the values per metre are rounded
    // from whole dots per inch. With no resolution given, the writers are expected to record 72.
    const Case cases[] = {{0, 72.0}, {5906, 150.0}, {11811, 300.0}};
    for (const char *name : {"BMP", "PNG", "JPEG", "TIFF"}) {
        for (const Case &c : cases) {
            // The expectations inside `recorded_dots_per_inch` do not know the case, so the trace
            // adds the format and resolution to their messages.
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.pixelsPerMeter));
            Image img(8, 4, 24);
            fill_pattern(img);
            ASSERT_EQ(IMGKIT_OK, imgkit_setresolution(img.p(), c.pixelsPerMeter, c.pixelsPerMeter));
            // One pixel per metre is about 0.025 dots per inch, so 0.05 allows for rounding to
            // whole pixels per metre, while a JPEG density wrong by one still fails.
            EXPECT_NEAR(recorded_dots_per_inch(name, encode(codec(name), img)), c.dotsPerInch, 0.05);
        }
    }
    Image img(2, 2, 8);
    // One negative value is enough for a refusal, even when the other is valid.
    EXPECT_EQ(IMGKIT_BAD_VALUE, imgkit_setresolution(img.p(), -1, 100));
}
