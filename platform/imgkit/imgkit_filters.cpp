// Pixel filters. Each reads the source into channel planes (one byte per channel: the index of
// an 8-bit pixel, the blue, green and red of a 24-bit one, 0 or 255 for a 1-bit one), works there
// and writes the destination, so source and destination may be the same image. Neighbourhoods
// hold the edge pixels beyond the image's border.

#include "imgkit_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace imgkit_detail;

namespace {

constexpr unsigned k8_24 = DEPTH_8 | DEPTH_24;
constexpr unsigned k1_8_24 = DEPTH_1 | DEPTH_8 | DEPTH_24;

struct Planes {
    int32_t w = 0, h = 0;
    int n = 1; // channels per pixel
    std::vector<uint8_t> v;
    uint8_t &at(int32_t x, int32_t y, int k) {
        return v[(size_t(y) * size_t(w) + size_t(x)) * size_t(n) + size_t(k)];
    }
    uint8_t get(int32_t x, int32_t y, int k) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return v[(size_t(y) * size_t(w) + size_t(x)) * size_t(n) + size_t(k)];
    }
};

Planes load(const IMGKIT_IMAGE *img) {
    Planes p;
    p.w = imgkit_width(img);
    p.h = imgkit_height(img);
    int bits = imgkit_bits(img);
    p.n = bits == 24 ? 3 : 1;
    p.v.resize(size_t(p.w) * size_t(p.h) * size_t(p.n));
    for (int32_t y = 0; y < p.h; ++y) {
        const uint8_t *r = row(img, y);
        uint8_t *d = &p.at(0, y, 0);
        if (bits == 1)
            for (int32_t x = 0; x < p.w; ++x)
                d[x] = bit_at(r, x) ? 255 : 0;
        else
            std::memcpy(d, r, size_t(p.w) * size_t(p.n));
    }
    return p;
}

void store(const Planes &p, IMGKIT_IMAGE *img) {
    int bits = imgkit_bits(img);
    for (int32_t y = 0; y < p.h; ++y) {
        uint8_t *r = row(img, y);
        const uint8_t *s = &p.v[size_t(y) * size_t(p.w) * size_t(p.n)];
        if (bits == 1)
            for (int32_t x = 0; x < p.w; ++x)
                set_bit(r, x, s[x] >= 128);
        else
            std::memcpy(r, s, size_t(p.w) * size_t(p.n));
    }
}

// Runs f (Planes in, Planes out) from src to dst after the usual checks.
template <class F> int run(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, unsigned depths, F f) {
    int rc = check_pair(src, dst, depths);
    if (rc)
        return rc;
    Planes in = load(src);
    Planes out = in;
    f(in, out);
    store(out, dst);
    return IMGKIT_OK;
}

// Applies a byte table to every channel, row by row (a 1-bit pixel is 0 or 255 through it).
int run_table(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, unsigned depths, const uint8_t *table) {
    int rc = check_pair(src, dst, depths);
    if (rc)
        return rc;
    const int32_t w = imgkit_width(src);
    const int bits = imgkit_bits(src);
    const size_t n = bits == 1 ? 0 : size_t(w) * size_t(bits / 8);
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        if (bits == 1)
            for (int32_t x = 0; x < w; ++x)
                set_bit(d, x, table[bit_at(s, x) ? 255 : 0] >= 128);
        else
            for (size_t i = 0; i < n; ++i)
                d[i] = table[s[i]];
    }
    return IMGKIT_OK;
}

// The 3 × 3 neighbourhood of each channel value, handed to f(centre, neighbours[9]).
template <class F> void each3x3(const Planes &in, Planes &out, F f) {
    uint8_t nb[9];
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x)
            for (int k = 0; k < in.n; ++k) {
                int i = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        nb[i++] = in.get(x + dx, y + dy, k);
                out.at(x, y, k) = f(nb[4], nb);
            }
}

int convolve(const int8_t *kernel, int ksize, int divisor, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst,
             unsigned depths) {
    if (!kernel || ksize < 1 || ksize > 63)
        return IMGKIT_BAD_VALUE;
    if (divisor == 0)
        return IMGKIT_BAD_VALUE;
    return run(src, dst, depths, [&](const Planes &in, Planes &out) {
        const int half = ksize / 2;
        for (int32_t y = 0; y < in.h; ++y)
            for (int32_t x = 0; x < in.w; ++x)
                for (int k = 0; k < in.n; ++k) {
                    long sum = 0;
                    // Kernel row 0 is the top row, so it weighs the row above (rows count up).
                    for (int i = 0; i < ksize; ++i)
                        for (int j = 0; j < ksize; ++j)
                            sum += long(kernel[i * ksize + j]) * in.get(x + j - half, y + half - i, k);
                    out.at(x, y, k) = clamp255(std::floor(double(sum) / divisor + 0.5));
                }
    });
}

} // namespace

int imgkit_blur(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    return imgkit_blurthresh(255, src, dst);
}

int imgkit_blurthresh(int threshold, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (threshold < 0 || threshold > 255)
        return IMGKIT_BAD_VALUE;
    // A value moves to its neighbourhood mean only when it differs from it by at most the
    // threshold, so edges stronger than that stay sharp.
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        each3x3(in, out, [&](uint8_t c, const uint8_t *nb) {
            int sum = 0;
            for (int i = 0; i < 9; ++i)
                sum += nb[i];
            int mean = (sum + 4) / 9;
            return uint8_t(std::abs(mean - c) <= threshold ? mean : c);
        });
    });
}

int imgkit_brightenimage(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (amount < -255 || amount > 255)
        return IMGKIT_BAD_VALUE;
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = clamp255i(i + amount);
    return run_table(src, dst, k8_24, table);
}

int imgkit_brightenmidrange(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    // Lifts the middle tones (by up to 32 at 128) and leaves black and white where they are.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = clamp255i(i + i * (255 - i) / 510);
    return run_table(src, dst, k8_24, table);
}

int imgkit_dilate(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (amount < 0 || amount > 255)
        return IMGKIT_BAD_VALUE;
    // A value takes the brightest of its neighbourhood when that exceeds it by at least amount.
    return run(src, dst, k1_8_24, [&](const Planes &in, Planes &out) {
        each3x3(in, out, [&](uint8_t c, const uint8_t *nb) {
            uint8_t m = *std::max_element(nb, nb + 9);
            return m - c >= amount ? m : c;
        });
    });
}

int imgkit_erode(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (amount < 0 || amount > 255)
        return IMGKIT_BAD_VALUE;
    return run(src, dst, k1_8_24, [&](const Planes &in, Planes &out) {
        each3x3(in, out, [&](uint8_t c, const uint8_t *nb) {
            uint8_t m = *std::min_element(nb, nb + 9);
            return c - m >= amount ? m : c;
        });
    });
}

int imgkit_gammabrighten(double gamma, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (!(gamma >= 0) || !std::isfinite(gamma))
        return IMGKIT_BAD_VALUE;
    // v' = 255 (v / 255)^(1 / gamma): gamma above 1 brightens, below 1 darkens.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = gamma == 0 ? (i == 255 ? 255 : 0)
                              : clamp255(std::floor(255.0 * std::pow(i / 255.0, 1.0 / gamma) + 0.5));
    return run_table(src, dst, k8_24, table);
}

int imgkit_histobrighten(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    // Stretches the range of values present to 0 .. 255.
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        auto [lo, hi] = std::minmax_element(in.v.begin(), in.v.end());
        int a = *lo, b = *hi;
        if (a == b)
            return;
        for (uint8_t &v : out.v)
            v = uint8_t((v - a) * 255 / (b - a));
    });
}

int imgkit_histoequalize(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    // Maps values through their cumulative distribution (all channels together, keeping hue).
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        int64_t hist[256] = {};
        for (uint8_t v : in.v)
            ++hist[v];
        int64_t cdf[256], acc = 0, first = 0;
        for (int i = 0; i < 256; ++i) {
            acc += hist[i];
            cdf[i] = acc;
            if (!first && acc)
                first = acc;
        }
        int64_t total = acc;
        if (total == first)
            return;
        for (uint8_t &v : out.v)
            v = uint8_t(((cdf[v] - first) * 255 + (total - first) / 2) / (total - first));
    });
}

int imgkit_kodalith(int threshold, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (threshold < 0 || threshold > 255)
        return IMGKIT_BAD_VALUE;
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = i >= threshold ? 255 : 0;
    return run_table(src, dst, k8_24, table);
}

int imgkit_matrixconv(const int8_t *kernel, int ksize, int divisor, const IMGKIT_IMAGE *src,
                      IMGKIT_IMAGE *dst) {
    return convolve(kernel, ksize, divisor, src, dst, k1_8_24);
}

int imgkit_negative(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(255 - i);
    return run_table(src, dst, k1_8_24, table);
}

int imgkit_outline(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    // The magnitude of the Laplacian: flat areas become 0, edges bright.
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        each3x3(in, out, [&](uint8_t c, const uint8_t *nb) {
            int sum = 0;
            for (int i = 0; i < 9; ++i)
                sum += nb[i];
            return clamp255i(std::abs(9 * c - sum));
        });
    });
}

int imgkit_removenoise(int range, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (range < 3 || range > 11)
        return IMGKIT_BAD_VALUE;
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        std::vector<uint8_t> win(size_t(range) * size_t(range));
        const int lo = -(range / 2), hi = lo + range;
        for (int32_t y = 0; y < in.h; ++y)
            for (int32_t x = 0; x < in.w; ++x)
                for (int k = 0; k < in.n; ++k) {
                    size_t i = 0;
                    for (int dy = lo; dy < hi; ++dy)
                        for (int dx = lo; dx < hi; ++dx)
                            win[i++] = in.get(x + dx, y + dy, k);
                    std::nth_element(win.begin(), win.begin() + long(win.size() / 2), win.end());
                    out.at(x, y, k) = win[win.size() / 2];
                }
    });
}

int imgkit_pixellize(int range, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (range < 1 || range > 63)
        return IMGKIT_BAD_VALUE;
    // Blocks of range × range pixels from the bottom-left corner take their mean colour.
    return run(src, dst, k8_24, [&](const Planes &in, Planes &out) {
        for (int32_t by = 0; by < in.h; by += range)
            for (int32_t bx = 0; bx < in.w; bx += range) {
                int32_t ey = std::min(in.h, by + range), ex = std::min(in.w, bx + range);
                int count = (ey - by) * (ex - bx);
                for (int k = 0; k < in.n; ++k) {
                    int sum = 0;
                    for (int32_t y = by; y < ey; ++y)
                        for (int32_t x = bx; x < ex; ++x)
                            sum += in.get(x, y, k);
                    uint8_t mean = uint8_t((sum + count / 2) / count);
                    for (int32_t y = by; y < ey; ++y)
                        for (int32_t x = bx; x < ex; ++x)
                            out.at(x, y, k) = mean;
                }
            }
    });
}

int imgkit_sharpen(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    static const int8_t kernel[9] = {-1, -1, -1, -1, 9, -1, -1, -1, -1};
    return convolve(kernel, 3, 1, src, dst, k8_24);
}

int imgkit_sharpengentle(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    static const int8_t kernel[9] = {-1, -1, -1, -1, 16, -1, -1, -1, -1};
    return convolve(kernel, 3, 8, src, dst, k8_24);
}

int imgkit_usetable(const uint8_t *table, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (!table)
        return IMGKIT_BAD_VALUE;
    return run_table(src, dst, k8_24, table);
}
