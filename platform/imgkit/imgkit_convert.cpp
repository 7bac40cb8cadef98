// Depth conversions: 1 to 8 bits, palette to 24 bits, colour to a palette of the kit's choosing
// or the caller's, colour scatter, gray, 16-bit gray to 8 bits.

#include "imgkit_internal.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

using namespace imgkit_detail;

namespace {

// Converts images between depths, each time from a source image into a destination of the same
// size that the caller has allocated. Every public function starts with check_convert and writes
// nothing if it fails. Reductions to a palette first get a colour table, fixed, chosen by
// choose_palette or already in the destination, then look up each pixel in it through Nearest,
// with or without dithering. Functions that make their own table attach it after the pixels are
// written.
struct Rgb {
    int r, g, b;
};

// Reads the colour of pixel x of a row of an 8-bit (through pal), 24- or 32-bit image.
inline Rgb pixel_rgb(const uint8_t *r, int32_t x, int bits, const IMGKIT_RGBQUAD *pal) {
    if (bits == 8) {
        const IMGKIT_RGBQUAD &c = pal[r[x]];
        return {c.rgbRed, c.rgbGreen, c.rgbBlue};
    }
    int n = bits / 8;
    // Pixels are stored blue first. A fourth byte is ignored, and pal is not read here, so callers
    // with 24- or 32-bit images may pass null.
    return {r[n * x + 2], r[n * x + 1], r[n * x]};
}

// Nearest palette entry by squared distance, with a small direct-mapped cache.
class Nearest {
public:
    // Keeps a pointer to the palette and caches results, so the entries must stay in place and
    // unchanged while the object is in use. Real keys need only 24 bits, so the fill value never
    // matches a colour and marks an empty slot.
    Nearest(const IMGKIT_RGBQUAD *pal, int n) : pal_(pal), n_(n) { keys_.fill(UINT32_MAX); }
    // Expects each channel in 0..255; a larger or negative one would spill into its neighbours in
    // the key. The dithering callers clamp for this reason.
    uint8_t operator()(Rgb c) {
        uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        // The product wraps at 32 bits and its top 12 bits are kept, giving 0..4095, exactly the
        // size of the cache arrays.
        size_t slot = (key * 2654435761u) >> 20;
        // Comparing the whole key means that two colours sharing a slot only evict each other and
        // never return a wrong index.
        if (keys_[slot] == key)
            return vals_[slot];
        int best = 0;
        long bestd = LONG_MAX;
        for (int i = 0; i < n_; ++i) {
            long dr = c.r - pal_[i].rgbRed, dg = c.g - pal_[i].rgbGreen, db = c.b - pal_[i].rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            // The strict comparison lets the lowest index win when two entries are equally near.
            if (d < bestd) {
                bestd = d;
                best = i;
                if (d == 0)
                    break;
            }
        }
        keys_[slot] = key;
        vals_[slot] = uint8_t(best);
        return uint8_t(best);
    }

private:
    const IMGKIT_RGBQUAD *pal_;
    int n_;
    std::array<uint32_t, 4096> keys_;
    std::array<uint8_t, 4096> vals_{};
};

// Checks a conversion's images: the source of one of src_depths, the destination of dst_bits,
// the same size, and a palette where the source's pixels are indices.
int check_convert(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, unsigned src_depths, int dst_bits = 8) {
    if (!valid(src) || !valid(dst))
        return IMGKIT_BAD_IMAGE;
    // Depths are tested before sizes, so a wrong depth is reported first when both are wrong.
    if (!(depth_flag(imgkit_bits(src)) & src_depths) || imgkit_bits(dst) != dst_bits)
        return IMGKIT_BAD_BPP;
    if (!same_size(src, dst))
        return IMGKIT_SIZE_MISMATCH;
    if ((imgkit_bits(src) == 8 || imgkit_bits(src) == 1) && !src->palette)
        return IMGKIT_NO_PALETTE;
    return IMGKIT_OK;
}

// Chooses up to n colours for a 24- or 32-bit image: its own colours when it has no more than
// n, else the median cut of its 5-bit-per-channel histogram.
int choose_palette(const IMGKIT_IMAGE *src, int n, IMGKIT_RGBQUAD *pal) {
    int32_t w = imgkit_width(src), h = imgkit_height(src);
    int bits = imgkit_bits(src);
    // Kept sorted, so that each pixel can be looked up by binary search.
    std::vector<uint32_t> distinct;
    bool few = true;
    for (int32_t y = 0; y < h && few; ++y) {
        const uint8_t *r = row(src, y);
        for (int32_t x = 0; x < w; ++x) {
            Rgb c = pixel_rgb(r, x, bits, nullptr);
            uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
            auto it = std::lower_bound(distinct.begin(), distinct.end(), key);
            if (it != distinct.end() && *it == key)
                continue;
            // One colour more than n settles the question, so the scan stops there and the list
            // never grows beyond n.
            if (int(distinct.size()) == n) {
                few = false;
                break;
            }
            distinct.insert(it, key);
        }
    }
    if (few) {
        // The palette comes out in ascending order of red, then green, then blue. Key 0x102030
        // becomes red 0x10, green 0x20, blue 0x30.
        for (size_t i = 0; i < distinct.size(); ++i)
            pal[i] = IMGKIT_RGBQUAD{uint8_t(distinct[i]), uint8_t(distinct[i] >> 8),
                                    uint8_t(distinct[i] >> 16), 0};
        return int(distinct.size());
    }

    // Sums the full 8-bit values, so a cell's average is finer than its 5-bit position.
    struct Bin {
        int64_t count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bin> hist(32768);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *r = row(src, y);
        for (int32_t x = 0; x < w; ++x) {
            Rgb c = pixel_rgb(r, x, bits, nullptr);
            // The cell index packs the top five bits of each channel: (200, 100, 50) gives 25, 12
            // and 6, so 25 * 1024 + 12 * 32 + 6 = 25990.
            Bin &bin = hist[size_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3))];
            ++bin.count;
            bin.r += c.r;
            bin.g += c.g;
            bin.b += c.b;
        }
    }
    // Only occupied cells are listed, so every box holds at least one pixel and the averages at
    // the end never divide by zero.
    std::vector<int> cells;
    for (int i = 0; i < 32768; ++i)
        if (hist[size_t(i)].count)
            cells.push_back(i);
    // A half-open range of cells. The boxes always divide the whole list between them without
    // overlap.
    struct Box {
        size_t begin, end;
    };
    // Axis 0 is red, 1 green and 2 blue, matching the packing of the cell index.
    auto comp = [](int cell, int axis) { return (cell >> (10 - 5 * axis)) & 31; };
    // Returns the widest spread of a box over the three axes and sets axis to the one that has it.
    // Starting from -1 makes sure that axis is set even when the spread is 0.
    auto extent = [&](const Box &b, int &axis) {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 31, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, comp(cells[i], a));
                hi = std::max(hi, comp(cells[i], a));
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = a;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, cells.size()}};
    while (int(boxes.size()) < n) {
        // Split the box with the widest extent (ties: the most pixels) at its median pixel.
        int pick = -1, pick_axis = 0, pick_ext = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int axis = 0;
            // A box with a single cell cannot be divided, so it counts as having no extent and is
            // never picked.
            int ext = boxes[i].end - boxes[i].begin > 1 ? extent(boxes[i], axis) : 0;
            if (ext > pick_ext) {
                pick = int(i);
                pick_ext = ext;
                pick_axis = axis;
            }
        }
        // No box can be split any further, so fewer than n colours result. This happens when many
        // colours differ only in their low three bits and share cells.
        if (pick < 0)
            break;
        Box b = boxes[size_t(pick)];
        // Sorts only the picked box's part of the list, which leaves the ranges of the other boxes
        // valid.
        std::sort(cells.begin() + long(b.begin), cells.begin() + long(b.end),
                  [&](int p, int q) { return comp(p, pick_axis) < comp(q, pick_axis); });
        int64_t total = 0;
        for (size_t i = b.begin; i < b.end; ++i)
            total += hist[size_t(cells[i])].count;
        int64_t acc = 0;
        size_t cut = b.begin + 1;
        // Stopping before the last cell leaves something in both halves. Pixel counts 5, 3, 2 are
        // cut after the first cell, since 2 * 5 >= 10; counts 1, 1, 8 are cut before the last.
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += hist[size_t(cells[i])].count;
            cut = i + 1;
            if (2 * acc >= total)
                break;
        }
        boxes[size_t(pick)] = Box{b.begin, cut};
        boxes.push_back(Box{cut, b.end});
    }
    int k = 0;
    for (const Box &b : boxes) {
        Bin sum;
        for (size_t i = b.begin; i < b.end; ++i) {
            const Bin &c = hist[size_t(cells[i])];
            sum.count += c.count;
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
        // Each box gives the mean colour of its pixels, weighted by count and rounded down.
        pal[k++] = IMGKIT_RGBQUAD{uint8_t(sum.b / sum.count), uint8_t(sum.g / sum.count),
                                  uint8_t(sum.r / sum.count), 0};
    }
    return k;
}

void map_nearest(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, const IMGKIT_RGBQUAD *pal, int n) {
    Nearest nearest(pal, n);
    int bits = imgkit_bits(src);
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        for (int32_t x = 0; x < imgkit_width(src); ++x)
            d[x] = nearest(pixel_rgb(s, x, bits, src->palette));
    }
}

// Floyd-Steinberg error diffusion: the difference between the wanted and the chosen colour is
// passed on to neighbours not yet visited, so flat areas average out to the right colour.
void map_dithered(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, const IMGKIT_RGBQUAD *pal, int n) {
    Nearest nearest(pal, n);
    int bits = imgkit_bits(src);
    int32_t w = imgkit_width(src), h = imgkit_height(src);
    // Error of the current and next picture row (three channels, one guard pixel each side).
    std::vector<int> cur(size_t(w + 2) * 3), next(size_t(w + 2) * 3);
    for (int32_t y = h - 1; y >= 0; --y) { // the top row first
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        // After the swap this buffer still holds the errors of a finished row, so it must be
        // cleared before new ones are added.
        std::fill(next.begin(), next.end(), 0);
        for (int32_t x = 0; x < w; ++x) {
            Rgb c = pixel_rgb(s, x, bits, src->palette);
            int *e = &cur[size_t(x + 1) * 3];
            // Clamping before the lookup keeps the key valid and also limits the error passed on,
            // as it is measured from the clamped colour.
            Rgb want{clamp255i(c.r + e[0] / 16), clamp255i(c.g + e[1] / 16), clamp255i(c.b + e[2] / 16)};
            uint8_t idx = nearest(want);
            d[x] = idx;
            int err[3] = {want.r - pal[idx].rgbRed, want.g - pal[idx].rgbGreen, want.b - pal[idx].rgbBlue};
            for (int k = 0; k < 3; ++k) {
                // The weights 7, 3, 5 and 1 go right, below left, below and below right, and add
                // up to 16. An error of 10 adds 70 to the right neighbour, which reads it as 70 /
                // 16 = 4.
                cur[size_t(x + 2) * 3 + k] += err[k] * 7;
                next[size_t(x) * 3 + k] += err[k] * 3;
                next[size_t(x + 1) * 3 + k] += err[k] * 5;
                next[size_t(x + 2) * 3 + k] += err[k];
            }
        }
        std::swap(cur, next);
    }
}

} // namespace

// Pixels become the indices 0 and 1. Only pixels are written; the destination's palette is left as
// the caller set it.
int imgkit_convert1bitto8bit(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_convert(src, dst, DEPTH_1);
    if (rc)
        return rc;
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        for (int32_t x = 0; x < imgkit_width(src); ++x)
            d[x] = uint8_t(bit_at(s, x));
    }
    return IMGKIT_OK;
}

int imgkit_convertpaltorgb(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_convert(src, dst, DEPTH_1 | DEPTH_8, 24);
    if (rc)
        return rc;
    int bits = imgkit_bits(src);
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        for (int32_t x = 0; x < imgkit_width(src); ++x) {
            // One lookup serves both depths, with the index taken from a single bit or a whole
            // byte.
            const IMGKIT_RGBQUAD &c = src->palette[bits == 1 ? bit_at(s, x) : s[x]];
            d[3 * x] = c.rgbBlue;
            d[3 * x + 1] = c.rgbGreen;
            d[3 * x + 2] = c.rgbRed;
        }
    }
    return IMGKIT_OK;
}

// Maps each pixel to its nearest colour without dithering. The palette may end up with fewer than
// palcolors entries.
int imgkit_convertrgbtopal(int palcolors, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_convert(src, dst, DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    if (palcolors < 2 || palcolors > 256)
        return IMGKIT_BAD_VALUE;
    IMGKIT_RGBQUAD pal[256] = {};
    int n = choose_palette(src, palcolors, pal);
    map_nearest(src, dst, pal, n);
    set_palette(dst, pal, n, false);
    return IMGKIT_OK;
}

// Unlike imgkit_convertrgbtopal, this maps onto the palette already in dst and leaves that palette
// unchanged.
int imgkit_matchcolorimageex(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int mode) {
    int rc = check_convert(src, dst, DEPTH_8 | DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    if (mode != IMGKIT_MATCH_NEAREST && mode != IMGKIT_MATCH_DITHER)
        return IMGKIT_BAD_VALUE;
    if (!dst->palette)
        return IMGKIT_NO_PALETTE;
    // Keeps the copy below within pal, and the indices within one byte.
    if (dst->colors < 1 || dst->colors > 256)
        return IMGKIT_BAD_VALUE;
    if (src == dst || src->ibuff == dst->ibuff)
        return IMGKIT_BAD_IMAGE;
    IMGKIT_RGBQUAD pal[256];
    // Only the first colors entries are filled; the lookup gets the same count, so it never reads
    // the rest.
    std::memcpy(pal, dst->palette, size_t(dst->colors) * sizeof(IMGKIT_RGBQUAD));
    if (mode == IMGKIT_MATCH_NEAREST)
        map_nearest(src, dst, pal, dst->colors);
    else
        map_dithered(src, dst, pal, dst->colors);
    return IMGKIT_OK;
}

int imgkit_colorscatter(int palcolors, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int option) {
    int rc = check_convert(src, dst, DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    if (option != 0 && option != 1)
        return IMGKIT_BAD_VALUE;
    IMGKIT_RGBQUAD pal[256] = {};
    int n;
    if (option == 0) {
        // The fixed table gives two bits to blue and three each to green and red, stretched to
        // 0..255. Entry 101 has blue 1, green 1, red 3, so 85, 36 and 109; palcolors is not used.
        for (int i = 0; i < 256; ++i)
            pal[i] = IMGKIT_RGBQUAD{uint8_t((i & 3) * 255 / 3), uint8_t(((i >> 2) & 7) * 255 / 7),
                                    uint8_t((i >> 5) * 255 / 7), 0};
        n = 256;
    } else {
        if (palcolors < 2 || palcolors > 256)
            return IMGKIT_BAD_VALUE;
        n = choose_palette(src, palcolors, pal);
    }
    // Ordered dithering thresholds, each of 0..15 once. The offset depends only on the pixel's
    // position, so no error is carried between pixels.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Nearest nearest(pal, n);
    int bits = imgkit_bits(src);
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        for (int32_t x = 0; x < imgkit_width(src); ++x) {
            Rgb c = pixel_rgb(s, x, bits, nullptr);
            int off = (kBayer[y & 3][x & 3] - 8) * 2; // -16 .. +14
            // All three channels get the same offset, which shifts brightness rather than hue: a
            // gray of 100 is looked up as something from 84 to 114.
            d[x] = nearest(Rgb{clamp255i(c.r + off), clamp255i(c.g + off), clamp255i(c.b + off)});
        }
    }
    set_palette(dst, pal, n, false);
    return IMGKIT_OK;
}

int imgkit_colortogray(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_convert(src, dst, DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    int n = imgkit_bits(src) / 8;
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        // The bytes are stored blue, green, red and are passed in reverse; the alpha of a 32-bit
        // source plays no part.
        for (int32_t x = 0; x < imgkit_width(src); ++x)
            d[x] = luminance(s[n * x + 2], s[n * x + 1], s[n * x]);
    }
    // Replaces the destination's palette, so that the stored values are displayed as gray levels.
    set_gray_palette(dst);
    return IMGKIT_OK;
}

int imgkit_convertgray16to8(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_convert(src, dst, DEPTH_16);
    if (rc)
        return rc;
    for (int32_t y = 0; y < imgkit_height(src); ++y) {
        const uint8_t *s = row(src, y);
        uint8_t *d = row(dst, y);
        // Keeps the high byte without rounding: 0x12FF becomes 0x12.
        for (int32_t x = 0; x < imgkit_width(src); ++x)
            d[x] = s[2 * x + 1]; // the high byte
    }
    set_gray_palette(dst);
    return IMGKIT_OK;
}
