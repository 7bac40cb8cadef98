// The clipboard's bitmap as other programs take it: packed DIBs of each depth and row order turned
// into PNG files whose pixels are read back, and damaged bitmaps that give no image.

#include "../w32u_internal.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Stays 0 x 0 with no pixels when decoding fails, so a bitmap that gave no readable PNG shows up
// as a size mismatch instead of a crash.
struct Decoded {
    uint32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels; // 0xRRGGBB, top row first
};

// Uses libpng's simplified reader: the begin call parses the header, the finish call converts the
// pixels. Width and Height are filled in after both succeed, so no half-read image gets out.
Decoded DecodePng(const std::string &file) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return d;
    // Must be set before PNG_IMAGE_SIZE, which works from the format: three bytes a pixel, so a 2
    // x 2 image needs 12. The row stride of 0 passed below means rows without padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return d;
    d.Width = image.width;
    d.Height = image.height;
    // The bytes 0x10, 0x20, 0x30 become 0x102030.
    for (size_t k = 0; k + 2 < rgb.size(); k += 3)
        d.Pixels.push_back(uint32_t(rgb[k]) << 16 | uint32_t(rgb[k + 1]) << 8 | rgb[k + 2]);
    return d;
}

// A packed DIB: the header, then the extra bytes (colour table or masks), then the rows.
std::string Dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const std::string &extra,
                const std::string &rows, uint32_t colours = 0) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colours;
    return std::string(reinterpret_cast<const char *>(&h), sizeof h) + extra + rows;
}

// Builds the string byte by byte so that zeros stay in it; a literal passed as a C string would
// end at the first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// Colours are stored blue first. In the 24-bit case the block opens with red, green and two
// padding bytes, and that row comes last in Pixels. A negative height means top-down. In the 1-bit
// case 0xA0 is 10100000, so the three pixels take colours 1, 0, 1. The 16-bit pixel 0xF81F has
// full red and blue, which scale from 31 to 255.
TEST(ClipboardImage, EachDepthAndRowOrderGivesThePixels) {
    struct Case {
        const char *Name;
        std::string Bitmap;
        uint32_t Width, Height;
        std::vector<uint32_t> Pixels;
    } const cases[] = {
        // Bottom-up: the first row in the block is the bottom one. Rows are padded to 4 bytes.
        {"24 bits, bottom-up",
         Dib(2, 2, 24, BI_RGB, "", Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})),
         2,
         2,
         {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}},
        {"32 bits, top-down",
         Dib(2, -1, 32, BI_RGB, "", Bytes({0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0})),
         2,
         1,
         {0x102030, 0x405060}},
        {"8 bits with two colours",
         Dib(3, -1, 8, BI_RGB, Bytes({9, 8, 7, 0, 1, 2, 3, 0}), Bytes({1, 0, 1, 0}), 2),
         3,
         1,
         {0x030201, 0x070809, 0x030201}},
        {"1 bit",
         Dib(3, 1, 1, BI_RGB, Bytes({0, 0, 0, 0, 255, 255, 255, 0}), Bytes({0xA0, 0, 0, 0})),
         3,
         1,
         {0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"16 bits, 5-6-5 masks",
         Dib(1, 1, 16, BI_BITFIELDS, Bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}),
             Bytes({0x1F, 0xF8, 0, 0})),
         1,
         1,
         {0xFF00FF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const Decoded d = DecodePng(w32u::PackedDibToPng(c.Bitmap.data(), c.Bitmap.size()));
        EXPECT_EQ(d.Width, c.Width);
        EXPECT_EQ(d.Height, c.Height);
        EXPECT_EQ(d.Pixels, c.Pixels);
    }
}

TEST(ClipboardImage, DamagedBitmapsGiveNoImage) {
    // Each row is 6 bytes padded to 8, so 16 bytes of rows follow the 40-byte header. In the
    // huge-height case 4-byte rows times 0x7FFFFFFF need more than 32 bits to count, while 16
    // bytes are there.
    const std::string whole = Dib(2, 2, 24, BI_RGB, "", std::string(16, '\0'));
    struct Case {
        const char *Name;
        std::string Bitmap;
    } const cases[] = {
        {"rows cut short", whole.substr(0, whole.size() - 1)},
        {"header cut short", whole.substr(0, 20)},
        {"no width", Dib(0, 2, 24, BI_RGB, "", std::string(16, '\0'))},
        {"compressed rows", Dib(2, 2, 8, 1 /* BI_RLE8 */, std::string(1024, '\0'), std::string(16, '\0'))},
        {"colour index beyond the table", Dib(1, 1, 8, BI_RGB, Bytes({0, 0, 0, 0}), Bytes({5, 0, 0, 0}), 1)},
        {"huge height", Dib(1, 0x7FFFFFFF, 24, BI_RGB, "", std::string(16, '\0'))},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(w32u::PackedDibToPng(c.Bitmap.data(), c.Bitmap.size()).empty()) << c.Name;
}

} // namespace
