// Mirror, flip, rotation and resizing.

#include "imgkit_internal.h"

#include <cmath>
#include <vector>

using namespace imgkit_detail;

namespace {

// Mirrors, flips, rotates and resizes images by copying or blending pixels row by row. Every entry
// point checks its arguments and returns an error code before it writes a pixel, and carries the
// source palette over at the end. Mirror and flip hold a source row in a temporary buffer, so they
// can work in place. Rotate and resize walk the destination and compute where each pixel comes
// from, so enlarging leaves no gaps; they refuse a shared buffer because they may still need
// source pixels that a write has replaced.
constexpr unsigned kAllDepths = DEPTH_1 | DEPTH_8 | DEPTH_16 | DEPTH_24 | DEPTH_32;

// Copies pixel sx of one row to pixel dx of another at any depth.
inline void copy_pixel(const uint8_t *s, int32_t sx, uint8_t *d, int32_t dx, int bits) {
    if (bits == 1) {
        set_bit(d, dx, bit_at(s, sx));
        return;
    }
    // From 8 bits up a pixel is a whole number of bytes: at 24 bits, pixel 5 covers bytes 15 to
    // 17.
    int n = bits / 8;
    for (int k = 0; k < n; ++k)
        d[size_t(dx) * n + k] = s[size_t(sx) * n + k];
}

// The destination's palette follows the source's when both have one.
void copy_palette_if_any(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (src != dst && src->palette && dst->palette)
        imgkit_copyimagepalette(src, dst);
}

} // namespace

int imgkit_mirrorimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_pair(src, dst, kAllDepths);
    if (rc)
        return rc;
    int32_t w = imgkit_width(src), h = imgkit_height(src);
    int bits = imgkit_bits(src);
    // Each source row is copied here first. Without the copy, an in-place mirror would read pixels
    // in the right half that it had already replaced.
    std::vector<uint8_t> tmp(size_t(src->buffwidth));
    for (int32_t y = 0; y < h; ++y) {
        std::memcpy(tmp.data(), row(src, y), tmp.size());
        uint8_t *d = row(dst, y);
        for (int32_t x = 0; x < w; ++x)
            copy_pixel(tmp.data(), w - 1 - x, d, x, bits);
    }
    copy_palette_if_any(src, dst);
    return IMGKIT_OK;
}

int imgkit_flipimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_pair(src, dst, kAllDepths);
    if (rc)
        return rc;
    int32_t h = imgkit_height(src);
    size_t n = size_t(src->buffwidth);
    std::vector<uint8_t> tmp(n);
    // Rows are exchanged in pairs from the outside in. The bound is rounded up so that an odd
    // height also copies its middle row: with h = 5 the pairs are (0,4), (1,3) and (2,2).
    for (int32_t y = 0; y < (h + 1) / 2; ++y) {
        int32_t z = h - 1 - y;
        std::memcpy(tmp.data(), row(src, y), n);
        std::memmove(row(dst, y), row(src, z), n);
        std::memcpy(row(dst, z), tmp.data(), n);
    }
    copy_palette_if_any(src, dst);
    return IMGKIT_OK;
}

int imgkit_rotate(double degrees_ccw, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (!valid(src) || !valid(dst))
        return IMGKIT_BAD_IMAGE;
    if (!(depth_flag(imgkit_bits(src)) & kAllDepths))
        return IMGKIT_BAD_BPP;
    if (imgkit_bits(src) != imgkit_bits(dst))
        return IMGKIT_BPP_MISMATCH;
    if (src == dst || src->ibuff == dst->ibuff)
        return IMGKIT_BAD_IMAGE;
    if (!std::isfinite(degrees_ccw))
        return IMGKIT_BAD_VALUE;
    int bits = imgkit_bits(src);
    int32_t sw = imgkit_width(src), sh = imgkit_height(src);
    int32_t dw = imgkit_width(dst), dh = imgkit_height(dst);
    // Whole turns are dropped before the conversion to radians, so 450 degrees is handled as 90.
    double a = std::fmod(degrees_ccw, 360.0) * 0.017453292519943295;
    double c = std::cos(a), s = std::sin(a);
    // Snap values that are whole in exact arithmetic (right angles) so rotations by multiples
    // of 90 degrees move every pixel exactly.
    if (std::fabs(c) < 1e-12)
        c = 0;
    if (std::fabs(s) < 1e-12)
        s = 0;
    double scx = sw / 2.0, scy = sh / 2.0, dcx = dw / 2.0, dcy = dh / 2.0;
    for (int32_t y = 0; y < dh; ++y) {
        uint8_t *d = row(dst, y);
        // Coordinates are taken at pixel centres, relative to the middle of the image, so the
        // centre of the source lands on the centre of the destination even when their sizes
        // differ.
        double ry = y + 0.5 - dcy;
        for (int32_t x = 0; x < dw; ++x) {
            double rx = x + 0.5 - dcx;
            // Rows count upwards, so the usual counterclockwise rotation applies; this is its
            // inverse, from destination to source.
            double sx = c * rx + s * ry + scx;
            double sy = -s * rx + c * ry + scy;
            // The small offset keeps a coordinate that rounding left just under a whole number,
            // such as 2.9999999999, from falling into the pixel before it.
            double fx = std::floor(sx + 1e-9), fy = std::floor(sy + 1e-9);
            // The range test runs on doubles, before the conversion to int32_t. A destination
            // pixel with no source pixel keeps its old content, so the caller chooses the
            // background by filling dst beforehand.
            if (fx < 0 || fy < 0 || fx >= sw || fy >= sh)
                continue;
            copy_pixel(row(src, int32_t(fy)), int32_t(fx), d, x, bits);
        }
    }
    copy_palette_if_any(src, dst);
    return IMGKIT_OK;
}

int imgkit_resizeex(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int mode) {
    if (!valid(src) || !valid(dst))
        return IMGKIT_BAD_IMAGE;
    if (mode != 0 && mode != 1)
        return IMGKIT_BAD_VALUE;
    int bits = imgkit_bits(src);
    // Mode 1 blends byte by byte, which suits only depths where each byte is one sample; 1-bit and
    // 16-bit images can be resized only with mode 0.
    unsigned allowed = mode == 0 ? kAllDepths : (DEPTH_8 | DEPTH_24 | DEPTH_32);
    if (!(depth_flag(bits) & allowed))
        return IMGKIT_BAD_BPP;
    if (bits != imgkit_bits(dst))
        return IMGKIT_BPP_MISMATCH;
    if (src == dst || src->ibuff == dst->ibuff)
        return IMGKIT_BAD_IMAGE;
    int32_t sw = imgkit_width(src), sh = imgkit_height(src);
    int32_t dw = imgkit_width(dst), dh = imgkit_height(dst);

    if (mode == 0) {
        std::vector<int32_t> xs(static_cast<size_t>(dw));
        // Source columns are the same for every row, so they are worked out once. Widening 3
        // pixels to 6 gives 0,0,1,1,2,2; the 64-bit product cannot overflow.
        for (int32_t x = 0; x < dw; ++x)
            xs[size_t(x)] = int32_t(int64_t(x) * sw / dw);
        for (int32_t y = 0; y < dh; ++y) {
            const uint8_t *s = row(src, int32_t(int64_t(y) * sh / dh));
            uint8_t *d = row(dst, y);
            for (int32_t x = 0; x < dw; ++x)
                copy_pixel(s, xs[size_t(x)], d, x, bits);
        }
    } else {
        // Bilinear interpolation between pixel centres, edges held.
        int n = bits / 8;
        // Finds the two source positions around destination position i and the weight f of the
        // second. Going from 2 pixels to 4, i = 1 gives p = 0.25, so pixels 0 and 1 are mixed 75
        // to 25. For i = 3, p = 1.25 and both positions are pixel 1, which holds the edge.
        auto axis = [](int32_t i, int32_t from, int32_t to, int32_t &i0, int32_t &i1, double &f) {
            double p = (i + 0.5) * from / double(to) - 0.5;
            if (p < 0)
                p = 0;
            i0 = int32_t(p);
            if (i0 > from - 1)
                i0 = from - 1;
            i1 = i0 + 1 < from ? i0 + 1 : i0;
            f = p - i0;
        };
        for (int32_t y = 0; y < dh; ++y) {
            int32_t y0, y1;
            double fy;
            axis(y, sh, dh, y0, y1, fy);
            const uint8_t *r0 = row(src, y0);
            const uint8_t *r1 = row(src, y1);
            uint8_t *d = row(dst, y);
            for (int32_t x = 0; x < dw; ++x) {
                int32_t x0, x1;
                double fx;
                axis(x, sw, dw, x0, x1, fx);
                for (int k = 0; k < n; ++k) {
                    double top = r0[x0 * n + k] * (1 - fx) + r0[x1 * n + k] * fx;
                    double bot = r1[x0 * n + k] * (1 - fx) + r1[x1 * n + k] * fx;
                    // clamp255 truncates, so adding 0.5 rounds to nearest: 10.75 becomes 11.25 and
                    // is stored as 11.
                    d[x * n + k] = clamp255(top * (1 - fy) + bot * fy + 0.5);
                }
            }
        }
    }
    copy_palette_if_any(src, dst);
    return IMGKIT_OK;
}
