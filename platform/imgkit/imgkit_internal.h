#pragma once
// Helpers shared by the kit's units: descriptor checks, row and pixel access, a bounds-checked
// reader over file bytes, a growing output block and the conversion of decoded rows into an
// image of the depth the caller prepared.

#include "imgkit.h"

#include <cstring>
#include <vector>

namespace imgkit_detail {

inline bool valid(const IMGKIT_IMAGE *img) {
    return img && img->ibuff && img->bmh && img->bmh->biWidth > 0 && img->bmh->biHeight > 0;
}
inline bool is_palette_depth(int bits) {
    return bits == 1 || bits == 8;
}
inline uint8_t *row(const IMGKIT_IMAGE *img, int32_t y) {
    return img->ibuff + size_t(y) * img->buffwidth;
}
inline int32_t stride_of(int32_t width, int32_t bits) {
    return int32_t(((int64_t(width) * bits + 31) / 32) * 4);
}
inline bool same_size(const IMGKIT_IMAGE *a, const IMGKIT_IMAGE *b) {
    return imgkit_width(a) == imgkit_width(b) && imgkit_height(a) == imgkit_height(b);
}
inline uint8_t clamp255(double v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v);
}
inline uint8_t clamp255i(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v);
}
inline int bit_at(const uint8_t *r, int32_t x) {
    return (r[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void set_bit(uint8_t *r, int32_t x, int v) {
    uint8_t m = uint8_t(0x80 >> (x & 7));
    r[x >> 3] = v ? uint8_t(r[x >> 3] | m) : uint8_t(r[x >> 3] & ~m);
}
inline uint8_t luminance(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Checks the usual pair: both valid, same size and depth, depth among those allowed (a bit mask
// of 1 << (bits / 8) for 8, 16, 24, 32 and bit 0 for 1 bit).
constexpr unsigned DEPTH_1 = 1, DEPTH_8 = 2, DEPTH_16 = 4, DEPTH_24 = 8, DEPTH_32 = 16;
inline unsigned depth_flag(int bits) {
    switch (bits) {
    case 1:
        return DEPTH_1;
    case 8:
        return DEPTH_8;
    case 16:
        return DEPTH_16;
    case 24:
        return DEPTH_24;
    case 32:
        return DEPTH_32;
    }
    return 0;
}
int check_pair(const IMGKIT_IMAGE *src, const IMGKIT_IMAGE *dst, unsigned depths);
int check_one(const IMGKIT_IMAGE *img, unsigned depths);

// Sets palette entries 0..n-1 to a black-to-white ramp.
void gray_ramp(IMGKIT_RGBQUAD *pal, int n);
// Sets the palette (n entries) and colour count, clears the gray mark, updates the colour table.
void set_palette(IMGKIT_IMAGE *img, const IMGKIT_RGBQUAD *pal, int n, bool gray);
// Gives an 8-bit image the 256-entry gray ramp and the gray mark.
void set_gray_palette(IMGKIT_IMAGE *img);
// True when the n entries are the ramp gray_ramp gives.
bool is_gray_ramp(const IMGKIT_RGBQUAD *pal, int n);
// How many palette entries a writer stores for a palette image: the colour count, or more when
// pixel indices reach beyond it (at least 1, at most 2^bits).
int colors_to_write(const IMGKIT_IMAGE *img);
// The resolution a writer stores, in pixels per metre: the image's own, or 72 dots per inch.
struct Resolution {
    int32_t XPixelsPerMeter;
    int32_t YPixelsPerMeter;
    double XPixelsPerInch() const { return XPixelsPerMeter * 0.0254; }
    double YPixelsPerInch() const { return YPixelsPerMeter * 0.0254; }
};
Resolution resolution_to_write(const IMGKIT_IMAGE *img);
// An image with the same header and pixels as src, allocated afresh (for filters that read
// their source while writing a destination that may be the source).
int clone(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *out);

int check_decoded_size(int64_t width, int64_t height);

// A cursor over read-only bytes; every read is checked against what remains.
class Reader {
public:
    Reader(const void *data, size_t size) : p_(static_cast<const uint8_t *>(data)), size_(size) {}
    size_t size() const { return size_; }
    size_t pos() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t *data() const { return p_; }
    bool seek(size_t at) {
        if (at > size_)
            return false;
        pos_ = at;
        return true;
    }
    bool skip(size_t n) { return n <= remaining() ? (pos_ += n, true) : false; }
    bool u8(uint8_t &v) {
        if (remaining() < 1)
            return false;
        v = p_[pos_++];
        return true;
    }
    bool u16(uint16_t &v) {
        if (remaining() < 2)
            return false;
        v = uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t &v) {
        if (remaining() < 4)
            return false;
        v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
            uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool bytes(void *out, size_t n) {
        if (remaining() < n)
            return false;
        std::memcpy(out, p_ + pos_, n);
        pos_ += n;
        return true;
    }
    const uint8_t *here() const { return p_ + pos_; }

private:
    const uint8_t *p_;
    size_t size_;
    size_t pos_ = 0;
};

// Little-endian writer into a growing byte vector.
struct Writer {
    std::vector<uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(uint8_t(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void put(const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};
// The checks every writer starts with: clears the block, checks the image's depth against
// depths, and that palette images have a palette.
int begin_save(const IMGKIT_IMAGE *img, unsigned depths, IMGKIT_BLOCK *out);
// Hands the writer's bytes to a block the caller frees.
int to_block(const std::vector<uint8_t> &bytes, IMGKIT_BLOCK *out);

// Where decoders put their rows. A decoder produces each row either as palette indices (one
// byte per pixel) or as BGRA pixels; store_* puts the row into the prepared image, whose depth
// decides the form kept. The decoder first says which form it gives with its palette.
class RowSink {
public:
    // Indices with a palette of n colours; gray says the palette is a ramp.
    int begin_indexed(IMGKIT_IMAGE *img, const IMGKIT_RGBQUAD *pal, int n, bool gray);
    // Colour pixels; the image must have 24 or 32 bits.
    int begin_color(IMGKIT_IMAGE *img);
    // Row y counted from the bottom.
    void store_indices(int32_t y, const uint8_t *idx);
    void store_bgra(int32_t y, const uint8_t *bgra);

private:
    IMGKIT_IMAGE *img_ = nullptr;
    IMGKIT_RGBQUAD pal_[256] = {};
    int bits_ = 0;
};

// A device-independent bitmap's layout, read from its header (file or packed form).
struct DibLayout {
    int32_t width = 0, height = 0; // height positive; top_down says the row order
    bool top_down = false;
    int bits = 0;
    uint32_t compression = IMGKIT_BI_RGB;
    uint32_t masks[4] = {}; // red, green, blue, alpha for bit fields
    int ncolors = 0;
    IMGKIT_RGBQUAD colors[256] = {};
    size_t header_end = 0; // offset after header, masks and colour table
};
// Reads the header that starts at the reader's position (checked against what remains).
int parse_dib_header(Reader &r, DibLayout &dib);
// Decodes the bits (bits_len bytes) into a prepared image of the DIB's size: 1 bit for 1-bit
// DIBs, 8 bits for palette DIBs, 16 bits for 16-bit DIBs (kept as they are), 24 or 32 bits for
// any DIB.
int decode_dib(const DibLayout &dib, const uint8_t *bits, size_t bits_len, IMGKIT_IMAGE *img);

} // namespace imgkit_detail
