#pragma once
// Helpers of the imaging kit's tests: an owning image, pixel access by position, patterns, and
// comparison of pixels and palettes.

#include "imgkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imgkit_test {

// An image allocated by the kit and freed at the end of the scope.
struct Image {
    IMGKIT_IMAGE d;
    Image() = default;
    Image(int32_t w, int32_t h, int bits) { EXPECT_EQ(IMGKIT_OK, imgkit_allocimage(&d, w, h, bits)); }
    ~Image() { imgkit_freeimage(&d); }
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;
    IMGKIT_IMAGE *p() { return &d; }
    const IMGKIT_IMAGE *p() const { return &d; }
    int32_t w() const { return d.bmh->biWidth; }
    int32_t h() const { return d.bmh->biHeight; }
    int bits() const { return d.bmh->biBitCount; }
    uint8_t *row(int32_t y) const { return d.ibuff + size_t(y) * d.buffwidth; }
    // The stored value at (x, y), y from the bottom: index, or 0xRRGGBB / 0xAARRGGBB.
    uint32_t get(int32_t x, int32_t y) const {
        const uint8_t *r = row(y);
        switch (bits()) {
        case 1:
            return (r[x >> 3] >> (7 - (x & 7))) & 1;
        case 8:
            return r[x];
        case 16:
            return uint32_t(r[2 * x] | r[2 * x + 1] << 8);
        case 24:
            return uint32_t(r[3 * x + 2]) << 16 | uint32_t(r[3 * x + 1]) << 8 | r[3 * x];
        default:
            return uint32_t(r[4 * x + 3]) << 24 | uint32_t(r[4 * x + 2]) << 16 | uint32_t(r[4 * x + 1]) << 8 |
                   r[4 * x];
        }
    }
    void set(int32_t x, int32_t y, uint32_t v) {
        uint8_t *r = row(y);
        switch (bits()) {
        case 1: {
            uint8_t m = uint8_t(0x80 >> (x & 7));
            r[x >> 3] = v ? uint8_t(r[x >> 3] | m) : uint8_t(r[x >> 3] & ~m);
            break;
        }
        case 8:
            r[x] = uint8_t(v);
            break;
        case 16:
            r[2 * x] = uint8_t(v);
            r[2 * x + 1] = uint8_t(v >> 8);
            break;
        case 24:
            r[3 * x] = uint8_t(v);
            r[3 * x + 1] = uint8_t(v >> 8);
            r[3 * x + 2] = uint8_t(v >> 16);
            break;
        default:
            r[4 * x] = uint8_t(v);
            r[4 * x + 1] = uint8_t(v >> 8);
            r[4 * x + 2] = uint8_t(v >> 16);
            r[4 * x + 3] = uint8_t(v >> 24);
        }
    }
    void set_palette(const std::vector<uint32_t> &rgb) {
        for (size_t i = 0; i < rgb.size(); ++i)
            d.palette[i] = IMGKIT_RGBQUAD{uint8_t(rgb[i]), uint8_t(rgb[i] >> 8), uint8_t(rgb[i] >> 16), 0};
        d.colors = int32_t(rgb.size());
        d.imgtype = 0;
        EXPECT_EQ(IMGKIT_OK, imgkit_updatebitmapcolortable(&d));
    }
    uint32_t pal(int i) const {
        const IMGKIT_RGBQUAD &c = d.palette[i];
        return uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    }
};

// A deterministic pattern whose neighbouring pixels differ: values from a small hash, limited
// to the first `levels` indices for palette images and to 15-bit colours at 16 bits.
inline uint32_t pattern(int32_t x, int32_t y, int bits, int levels = 256) {
    uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    switch (bits) {
    case 1:
        return v & 1;
    case 8:
        return v % uint32_t(levels);
    case 16:
        return v & 0x7FFF;
    case 24:
        return v & 0xFFFFFF;
    default:
        return v;
    }
}

inline void fill_pattern(Image &img, int levels = 256) {
    for (int32_t y = 0; y < img.h(); ++y)
        for (int32_t x = 0; x < img.w(); ++x)
            img.set(x, y, pattern(x, y, img.bits(), levels));
}

// Number of pixels whose stored values differ (sizes must match).
inline int count_differences(const Image &a, const Image &b) {
    int n = 0;
    for (int32_t y = 0; y < a.h(); ++y)
        for (int32_t x = 0; x < a.w(); ++x)
            n += a.get(x, y) != b.get(x, y);
    return n;
}

inline std::vector<uint8_t> block_bytes(IMGKIT_BLOCK &b) {
    std::vector<uint8_t> v(b.data, b.data + b.size);
    imgkit_freeblock(&b);
    return v;
}

} // namespace imgkit_test
