// The clipboard's bitmap as other programs on the display take an image: a packed DIB of 1, 4 or
// 8 bits with a colour table, or of 16, 24 or 32 bits (BI_RGB or BI_BITFIELDS masks), bottom-up or
// top-down, written as an 8-bit RGB PNG file in memory. Every size and offset is checked against
// the block before a pixel is read.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "w32u_internal.h"

namespace {

uint32_t Read32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The 8-bit value of a masked field of a pixel.
unsigned Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const uint32_t max = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / max);
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::string *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), length);
}

void Flush(png_structp) {}

// Rows of 8-bit RGB, top first, as a PNG file.
std::string EncodePng(const std::vector<png_byte> &rgb, uint32_t width, uint32_t height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &out, &AppendBytes, &Flush);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * width * 3]));
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return out;
}

} // namespace

namespace w32u {

std::string PackedDibToPng(const void *data, size_t size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return {};
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    const uint32_t bits = h.biBitCount;
    const bool masked = h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32);
    if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || (h.biCompression != BI_RGB && !masked) ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return {};
    const uint64_t width = uint64_t(h.biWidth);
    const uint64_t height = uint64_t(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
    if (width > 65535 || height > 65535)
        return {};
    size_t offset = h.biSize;
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 24 || (bits == 32 && !masked)) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (masked) {
        // Masks follow a plain header; a longer header holds them itself.
        if (offset + 12 > size && h.biSize == sizeof h)
            return {};
        const unsigned char *m = bytes + (h.biSize == sizeof h ? offset : sizeof h);
        if (size_t(m - bytes) + 12 > size)
            return {};
        for (int k = 0; k < 3; ++k)
            masks[k] = Read32(m + 4 * k);
        if (h.biSize == sizeof h)
            offset += 12;
    }
    std::vector<RGBQUAD> palette;
    if (bits <= 8) {
        const uint64_t count = h.biClrUsed ? uint64_t(h.biClrUsed) : (uint64_t(1) << bits);
        if (count > 256 || offset + count * 4 > size)
            return {};
        palette.resize(size_t(count));
        std::memcpy(palette.data(), bytes + offset, size_t(count) * 4);
        offset += size_t(count) * 4;
    }
    const uint64_t stride = (width * bits + 31) / 32 * 4;
    if (offset > size || stride * height > size - offset)
        return {};
    std::vector<png_byte> rgb(size_t(width * height * 3));
    for (uint64_t y = 0; y < height; ++y) {
        // Rows run bottom-up unless the height is negative.
        const uint64_t source = h.biHeight > 0 ? height - 1 - y : y;
        const unsigned char *row = bytes + offset + source * stride;
        png_byte *out = &rgb[size_t(y * width * 3)];
        for (uint64_t x = 0; x < width; ++x, out += 3) {
            if (bits <= 8) {
                const uint64_t bit = x * bits;
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= palette.size())
                    return {};
                out[0] = palette[index].rgbRed;
                out[1] = palette[index].rgbGreen;
                out[2] = palette[index].rgbBlue;
                continue;
            }
            const unsigned char *p = row + x * (bits / 8);
            const uint32_t pixel = bits == 16   ? uint32_t(p[0] | p[1] << 8)
                                   : bits == 24 ? uint32_t(p[0] | p[1] << 8 | p[2] << 16)
                                                : Read32(p);
            out[0] = png_byte(Channel(pixel, masks[0]));
            out[1] = png_byte(Channel(pixel, masks[1]));
            out[2] = png_byte(Channel(pixel, masks[2]));
        }
    }
    return EncodePng(rgb, uint32_t(width), uint32_t(height));
}

} // namespace w32u
