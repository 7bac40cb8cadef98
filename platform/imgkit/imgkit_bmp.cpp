// BMP files and packed DIBs: header reading, decoding (uncompressed, RLE8, RLE4, bit fields) and
// writing (uncompressed or RLE8).

#include "imgkit_internal.h"

#include <algorithm>
#include <vector>

using namespace imgkit_detail;

namespace {

// Turns BMP files and packed DIBs into images and writes images back as BMP. Each reading entry
// point runs parse_dib_header first, which fills a DibLayout and rejects unsupported layouts
// through check_layout, then passes that layout and a pixel pointer to decode_dib. Decoding runs
// bottom-up, with row 0 as the bottom picture row, and stores pixels either as palette indices or
// as BGRA rows through a RowSink. Saving encodes the pixels first, because the headers written
// ahead of them contain their size. Failures come back as IMGKIT_ codes.
constexpr uint16_t kBM = 0x4D42;

// Shift and width of a bit-field mask, to scale a field to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    // Largest value the field can hold once shifted down, and the divisor in get.
    uint32_t max = 0;
    explicit Field(uint32_t m) : mask(m) {
        // An empty mask has no set bit, so the shift loop below would never find its end; max
        // stays 0 and get answers before dividing.
        if (!m)
            return;
        // Counts the zero bits below the field: mask 0x03E0 gives shift 5 and max 31.
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    // The caller chooses the value for a missing field: decode_dib passes 0 for colours and 255
    // for alpha, so pixels without alpha come out opaque.
    uint8_t get(uint32_t v, uint8_t absent) const {
        if (!mask)
            return absent;
        // Scales the full range of the field onto 0..255: in a five-bit field 31 becomes 255 and
        // 16 becomes 16 * 255 / 31 = 131.
        return uint8_t(((v & mask) >> shift) * 255u / max);
    }
};

// Expands run-length data into one index byte per pixel, rows bottom-up.
int decode_rle(const DibLayout &dib, const uint8_t *bits, size_t len, std::vector<uint8_t> &idx) {
    const int32_t w = dib.width, h = dib.height;
    // Pixels that the data skips, by an early end of line or a delta, keep index 0.
    idx.assign(size_t(w) * size_t(h), 0);
    const bool four = dib.compression == IMGKIT_BI_RLE4;
    Reader r(bits, len);
    int64_t x = 0, y = 0;
    // Pixels past the right edge are dropped, but x still advances, so an overlong run neither
    // writes outside idx nor wraps into the next row.
    auto put = [&](uint8_t v) {
        if (x < w && y < h)
            idx[size_t(y) * size_t(w) + size_t(x)] = v;
        ++x;
    };
    for (;;) {
        uint8_t a, b;
        // Data that stops before an end mark is an error even when the last row is already full,
        // since only a mark or a row step ends the loop.
        if (!r.u8(a) || !r.u8(b))
            return IMGKIT_BAD_DATA; // no end-of-bitmap mark
        if (a > 0) {
            // In RLE4 the two nibbles of b alternate, high one first: a = 3 with b = 0x12 stores
            // 1, 2, 1.
            for (int k = 0; k < a; ++k)
                put(four ? uint8_t(k & 1 ? b & 15 : b >> 4) : b);
        } else if (b == 0) {
            x = 0;
            ++y;
        } else if (b == 1) {
            return IMGKIT_OK;
        } else if (b == 2) {
            uint8_t dx, dy;
            if (!r.u8(dx) || !r.u8(dy))
                return IMGKIT_BAD_DATA;
            // A delta moves right and up from the current position; x is not reset as it is at an
            // end of line.
            x += dx;
            y += dy;
        } else {
            // Literal stretches are padded to an even byte count: five RLE4 pixels take 3 bytes
            // and one pad byte. The skip proves that all of them exist before lit is read.
            size_t nbytes = four ? (size_t(b) + 1) / 2 : b;
            const uint8_t *lit = r.here();
            if (!r.skip(nbytes + (nbytes & 1)))
                return IMGKIT_BAD_DATA;
            for (int k = 0; k < b; ++k)
                put(four ? uint8_t(k & 1 ? lit[k / 2] & 15 : lit[k / 2] >> 4) : lit[k]);
        }
        if (y >= h)
            return IMGKIT_OK; // past the last row: nothing more can be stored
    }
}

// Accepts only combinations that decode_dib can handle, so the decoder does not repeat these
// checks. The size check comes last and its result is the function's result.
int check_layout(const DibLayout &dib) {
    switch (dib.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return IMGKIT_BAD_BPP;
    }
    switch (dib.compression) {
    case IMGKIT_BI_RGB:
        break;
    case IMGKIT_BI_RLE8:
        // Run-length data is taken only bottom-up, because decode_rle fills rows from the bottom
        // and nothing flips them afterwards.
        if (dib.bits != 8 || dib.top_down)
            return IMGKIT_BAD_DATA;
        break;
    case IMGKIT_BI_RLE4:
        if (dib.bits != 4 || dib.top_down)
            return IMGKIT_BAD_DATA;
        break;
    case IMGKIT_BI_BITFIELDS:
        if (dib.bits != 16 && dib.bits != 32)
            return IMGKIT_BAD_DATA;
        break;
    default:
        return IMGKIT_BAD_COMPRESSION;
    }
    return check_decoded_size(dib.width, dib.height);
}

// Encodes each row on its own and never lets a run cross a row end. At the top of the loop, i is
// the first byte not yet written.
int encode_rle8(const IMGKIT_IMAGE *img, Writer &out) {
    int32_t w = imgkit_width(img), h = imgkit_height(img);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *p = row(img, y);
        int32_t i = 0;
        while (i < w) {
            int32_t run = 1;
            // The count is stored in one byte, so longer runs are split: 300 equal bytes become
            // runs of 255 and 45.
            while (i + run < w && run < 255 && p[i + run] == p[i])
                ++run;
            if (run >= 2) {
                out.u8(unsigned(run));
                out.u8(p[i]);
                i += run;
                continue;
            }
            // A literal stretch, up to the next run of three or more equal bytes.
            int32_t j = i;
            // A pair of equal bytes stays inside the stretch; only three in a row end it. The loop
            // always advances at least once, because p[i] differs from its right neighbour or is
            // the last byte.
            while (j < w && j - i < 255) {
                if (j + 2 < w && p[j] == p[j + 1] && p[j] == p[j + 2])
                    break;
                ++j;
            }
            int32_t len = j - i;
            // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and delta,
            // so one or two literal bytes have to be written as runs of length 1.
            if (len < 3) {
                for (int32_t k = i; k < j; ++k) {
                    out.u8(1);
                    out.u8(p[k]);
                }
            } else {
                out.u8(0);
                out.u8(unsigned(len));
                out.put(p + i, size_t(len));
                // Keeps literal data at an even length, matching the pad byte that decode_rle
                // skips.
                if (len & 1)
                    out.u8(0);
            }
            i = j;
        }
        out.u8(0);
        // The last row ends with the end-of-bitmap mark in place of an end of line.
        out.u8(y == h - 1 ? 1 : 0);
    }
    return IMGKIT_OK;
}

} // namespace

// Reads a header from the reader's current position and leaves the reader just after the masks and
// colour table. For a packed DIB, header_end is therefore where the pixels start; a BMP file gives
// its own offset instead.
int imgkit_detail::parse_dib_header(Reader &r, DibLayout &dib) {
    dib = DibLayout{};
    size_t start = r.pos();
    uint32_t size;
    if (!r.u32(size))
        return IMGKIT_BAD_FORMAT;
    // The 12-byte header has 16-bit sizes, no compression field and colour entries of 3 bytes
    // instead of 4.
    bool core = size == 12;
    uint32_t clr_used = 0;
    size_t entry = 4;
    if (core) {
        uint16_t w, h, planes, bits;
        if (!r.u16(w) || !r.u16(h) || !r.u16(planes) || !r.u16(bits))
            return IMGKIT_BAD_DATA;
        dib.width = w;
        dib.height = h;
        dib.bits = bits;
        entry = 3;
    } else {
        if (size < 40 || size > 1024)
            return IMGKIT_BAD_FORMAT;
        uint32_t w, h, comp, dummy;
        uint16_t planes, bits;
        if (!r.u32(w) || !r.u32(h) || !r.u16(planes) || !r.u16(bits) || !r.u32(comp) || !r.u32(dummy) ||
            !r.u32(dummy) || !r.u32(dummy) || !r.u32(clr_used) || !r.u32(dummy))
            return IMGKIT_BAD_DATA;
        int32_t sh = int32_t(h);
        // This value has no positive counterpart in 32 bits, so the negation below would overflow.
        if (sh == INT32_MIN)
            return IMGKIT_BAD_DIMENSIONS;
        dib.width = int32_t(w);
        dib.top_down = sh < 0;
        dib.height = sh < 0 ? -sh : sh;
        dib.bits = bits;
        dib.compression = comp;
        // Headers of 52 bytes or more hold the colour masks themselves, and from 56 bytes an alpha
        // mask too.
        if (size >= 52) {
            for (int k = 0; k < (size >= 56 ? 4 : 3); ++k)
                if (!r.u32(dib.masks[k]))
                    return IMGKIT_BAD_DATA;
        }
        // Jumps to the declared end of the header, so the extra fields of longer versions are
        // passed over whatever was read so far.
        if (!r.seek(start + size))
            return IMGKIT_BAD_DATA;
        // With a plain 40-byte header the three masks follow it and must be consumed before the
        // colour table.
        if (comp == IMGKIT_BI_BITFIELDS && size == 40)
            for (int k = 0; k < 3; ++k)
                if (!r.u32(dib.masks[k]))
                    return IMGKIT_BAD_DATA;
    }
    int rc = check_layout(dib);
    if (rc)
        return rc;
    // Uncompressed deep pixels have a fixed layout, 5-5-5 for 16 bits and 8-8-8-8 for 32, which
    // replaces any masks read from the header.
    if (dib.compression == IMGKIT_BI_RGB && (dib.bits == 16 || dib.bits == 32)) {
        dib.masks[0] = dib.bits == 16 ? 0x7C00 : 0xFF0000;
        dib.masks[1] = dib.bits == 16 ? 0x03E0 : 0xFF00;
        dib.masks[2] = dib.bits == 16 ? 0x001F : 0xFF;
        dib.masks[3] = dib.bits == 16 ? 0 : 0xFF000000u;
    }
    if (dib.bits <= 8) {
        // A count of zero means the full table: 16 entries at 4 bits.
        uint32_t n = clr_used ? clr_used : (1u << dib.bits);
        if (n > (1u << dib.bits))
            return IMGKIT_BAD_DATA;
        // Checked once for the whole table, because the loop below reads each entry without a
        // check of its own.
        if (r.remaining() / entry < n)
            return IMGKIT_BAD_DATA;
        dib.ncolors = int(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t *q = r.here();
            dib.colors[i] = IMGKIT_RGBQUAD{q[0], q[1], q[2], 0};
            r.skip(entry);
        }
    } else if (clr_used) {
        // Optimisation palettes of deep DIBs are skipped.
        if (clr_used > 256 || !r.skip(size_t(clr_used) * 4))
            return IMGKIT_BAD_DATA;
    }
    dib.header_end = r.pos();
    return IMGKIT_OK;
}

// Decodes into an image that the caller has already allocated at the DIB's exact size; nothing is
// scaled. The image's depth selects the path: 16-bit and 1-bit to 1-bit copy rows directly, the
// others go through a RowSink.
int imgkit_detail::decode_dib(const DibLayout &dib, const uint8_t *bits, size_t bits_len, IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    if (imgkit_width(img) != dib.width || imgkit_height(img) != dib.height)
        return IMGKIT_SIZE_MISMATCH;
    const int32_t w = dib.width, h = dib.height;
    const int dst_bits = imgkit_bits(img);
    const bool rle = dib.compression == IMGKIT_BI_RLE8 || dib.compression == IMGKIT_BI_RLE4;
    const size_t stride = size_t(stride_of(w, dib.bits));
    // Dividing avoids the overflow that stride times height could cause. Run-length data has no
    // fixed size, so decode_rle checks its own bounds.
    if (!rle && bits_len / stride < size_t(h))
        return IMGKIT_BAD_DATA;
    // Row y counts from the bottom. In a top-down DIB of 3 rows, y = 0 reads stored row 2.
    auto src_row = [&](int32_t y) { return bits + stride * size_t(dib.top_down ? h - 1 - y : y); };

    // 16-bit pixels are copied unchanged, without splitting them into channels, so only an
    // uncompressed 16-bit source fits.
    if (dst_bits == 16) {
        if (dib.bits != 16 || dib.compression != IMGKIT_BI_RGB)
            return IMGKIT_BAD_BPP;
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(row(img, y), src_row(y), size_t(w) * 2);
        return IMGKIT_OK;
    }
    if (dib.bits == 1 && dst_bits == 1) {
        RowSink sink;
        int rc = sink.begin_indexed(img, dib.colors, dib.ncolors, is_gray_ramp(dib.colors, dib.ncolors));
        if (rc)
            return rc;
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(row(img, y), src_row(y), size_t(img->buffwidth));
        return IMGKIT_OK;
    }

    RowSink sink;
    if (dib.bits <= 8) {
        int rc = sink.begin_indexed(img, dib.colors, dib.ncolors, is_gray_ramp(dib.colors, dib.ncolors));
        if (rc)
            return rc;
        std::vector<uint8_t> idx;
        if (rle) {
            rc = decode_rle(dib, bits, bits_len, idx);
            if (rc)
                return rc;
            for (int32_t y = 0; y < h; ++y)
                sink.store_indices(y, idx.data() + size_t(y) * size_t(w));
            return IMGKIT_OK;
        }
        idx.resize(size_t(w));
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t *s = src_row(y);
            for (int32_t x = 0; x < w; ++x) {
                switch (dib.bits) {
                case 1:
                    idx[size_t(x)] = uint8_t(bit_at(s, x));
                    break;
                case 4:
                    idx[size_t(x)] = uint8_t(x & 1 ? s[x / 2] & 15 : s[x / 2] >> 4);
                    break;
                default:
                    idx[size_t(x)] = s[x];
                }
            }
            sink.store_indices(y, idx.data());
        }
        return IMGKIT_OK;
    }

    int rc = sink.begin_color(img);
    if (rc)
        return rc;
    std::vector<uint8_t> bgra(size_t(w) * 4);
    // The fourth byte of an uncompressed 32-bit file is alpha, except that files whose every
    // such byte is 0 were written without alpha and are opaque.
    uint32_t alpha_mask = dib.masks[3];
    // Looks for one nonzero alpha byte and stops at the first. Bit-field files skip this scan and
    // rely on their alpha mask alone.
    if (dib.bits == 32 && dib.compression == IMGKIT_BI_RGB) {
        bool any = false;
        for (int32_t y = 0; y < h && !any; ++y)
            for (int32_t x = 0; x < w && !any; ++x)
                any = src_row(y)[4 * x + 3] != 0;
        if (!any)
            alpha_mask = 0;
    }
    const Field fr(dib.masks[0]), fg(dib.masks[1]), fb(dib.masks[2]), fa(alpha_mask);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *s = src_row(y);
        for (int32_t x = 0; x < w; ++x) {
            uint8_t *d = &bgra[size_t(x) * 4];
            if (dib.bits == 24) {
                d[0] = s[3 * x];
                d[1] = s[3 * x + 1];
                d[2] = s[3 * x + 2];
                d[3] = 255;
                continue;
            }
            // Builds the pixel from its bytes in little-endian order, so the result does not
            // depend on the machine's byte order or on alignment.
            uint32_t v = dib.bits == 16 ? uint32_t(s[2 * x] | s[2 * x + 1] << 8)
                                        : uint32_t(s[4 * x]) | uint32_t(s[4 * x + 1]) << 8 |
                                              uint32_t(s[4 * x + 2]) << 16 | uint32_t(s[4 * x + 3]) << 24;
            d[0] = fb.get(v, 0);
            d[1] = fg.get(v, 0);
            d[2] = fr.get(v, 0);
            d[3] = fa.get(v, 255);
        }
        sink.store_bgra(y, bgra.data());
    }
    return IMGKIT_OK;
}

namespace {

// Reads a BMP file's headers; bits and bits_len locate its pixel data.
int parse_bmp(const void *buf, size_t size, DibLayout &dib, const uint8_t **bits, size_t *bits_len) {
    if (!buf)
        return IMGKIT_BAD_FORMAT;
    Reader r(buf, size);
    uint16_t type, dummy16;
    uint32_t file_size, off;
    if (!r.u16(type) || type != kBM)
        return IMGKIT_BAD_FORMAT;
    // The stored file size is read only to step over it; the buffer's real size sets the bounds.
    if (!r.u32(file_size) || !r.u16(dummy16) || !r.u16(dummy16) || !r.u32(off))
        return IMGKIT_BAD_DATA;
    int rc = parse_dib_header(r, dib);
    if (rc)
        return rc;
    // The pixel offset comes from the file and must be checked before it is added to the buffer
    // pointer.
    if (off > size)
        return IMGKIT_BAD_DATA;
    *bits = r.data() + off;
    *bits_len = size - off;
    return IMGKIT_OK;
}

void fill_info(const DibLayout &dib, IMGKIT_FILEINFO *info) {
    info->width = dib.width;
    info->height = dib.height;
    info->bits_per_pixel = dib.bits;
    info->colors = dib.ncolors;
    info->compression = int32_t(dib.compression);
    // Follows from the depth alone, since no pixels are examined here.
    info->has_alpha = dib.bits == 32;
}

} // namespace

// Clears info before parsing, so a failed call leaves zeros in it. The colour table must be
// present and complete, but the pixels are not decoded.
int imgkit_bmpinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    DibLayout dib;
    const uint8_t *bits;
    size_t len;
    int rc = parse_bmp(buf, size, dib, &bits, &len);
    if (rc)
        return rc;
    fill_info(dib, info);
    return IMGKIT_OK;
}

// Needs an image already allocated at the file's size, which imgkit_bmpinfofrombuffer can supply;
// a different size is refused by decode_dib.
int imgkit_loadbmpfrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img) {
    DibLayout dib;
    const uint8_t *bits;
    size_t len;
    int rc = parse_bmp(buf, size, dib, &bits, &len);
    if (rc)
        return rc;
    return decode_dib(dib, bits, len, img);
}

namespace {

// Allocates an image of the DIB's size at alloc_bits and decodes into it; a failure frees it.
int decode_into_new(const DibLayout &dib, const uint8_t *bits, size_t len, int alloc_bits,
                    IMGKIT_IMAGE *img) {
    int rc = imgkit_allocimage(img, dib.width, dib.height, alloc_bits);
    if (rc)
        return rc;
    rc = decode_dib(dib, bits, len, img);
    if (rc)
        imgkit_freeimage(img);
    return rc;
}

} // namespace

// Overwrites img without freeing what it held, so pass one that owns no buffer. The new image
// takes the DIB's own depth.
int imgkit_dibtoimage(const void *dib_bytes, size_t size, IMGKIT_IMAGE *img) {
    if (!img || !dib_bytes)
        return IMGKIT_BAD_IMAGE;
    *img = IMGKIT_IMAGE{};
    Reader r(dib_bytes, size);
    DibLayout dib;
    int rc = parse_dib_header(r, dib);
    if (rc)
        return rc;
    return decode_into_new(dib, r.data() + dib.header_end, size - dib.header_end, dib.bits, img);
}

int imgkit_bitmapbitstoimage(const IMGKIT_BITMAPINFOHEADER *header, const IMGKIT_RGBQUAD *colors,
                             const void *bits, size_t bits_size, IMGKIT_IMAGE *img) {
    if (!img || !header || !bits)
        return IMGKIT_BAD_IMAGE;
    *img = IMGKIT_IMAGE{};
    if (header->biCompression != IMGKIT_BI_RGB)
        return IMGKIT_BAD_COMPRESSION;
    // The header alone (the colour table comes separately) through the common reader.
    IMGKIT_BITMAPINFOHEADER h = *header;
    // Presents the header as a plain one with a full colour table, so colors must hold 2 to the
    // power of biBitCount entries whatever biClrUsed said: 256 at 8 bits.
    h.biSize = sizeof h;
    h.biClrUsed = 0;
    std::vector<uint8_t> packed(sizeof h);
    std::memcpy(packed.data(), &h, sizeof h);
    if (h.biBitCount <= 8 && h.biBitCount > 0) {
        if (!colors)
            return IMGKIT_NO_PALETTE;
        size_t n = size_t(1) << std::min<int>(h.biBitCount, 8);
        const auto *c = reinterpret_cast<const uint8_t *>(colors);
        packed.insert(packed.end(), c, c + n * sizeof(IMGKIT_RGBQUAD));
    }
    Reader r(packed.data(), packed.size());
    DibLayout dib;
    int rc = parse_dib_header(r, dib);
    if (rc)
        return rc;
    // The result is 24-bit for any source depth, so indexed pixels are resolved through colors.
    return decode_into_new(dib, static_cast<const uint8_t *>(bits), bits_size, 24, img);
}

int imgkit_savebmptobuffer(const IMGKIT_IMAGE *img, int compression, IMGKIT_BLOCK *out) {
    int rc = begin_save(img, DEPTH_1 | DEPTH_8 | DEPTH_16 | DEPTH_24 | DEPTH_32, out);
    if (rc)
        return rc;
    if (compression != IMGKIT_BMP_NONE && compression != IMGKIT_BMP_RLE8)
        return IMGKIT_BAD_VALUE;
    const int bits = imgkit_bits(img);
    if (compression == IMGKIT_BMP_RLE8 && bits != 8)
        return IMGKIT_BAD_BPP;
    const int32_t w = imgkit_width(img), h = imgkit_height(img);

    // The colour table holds the palette's colours, or more when indices reach beyond them.
    uint32_t ncolors = 0;
    if (is_palette_depth(bits)) {
        ncolors = uint32_t(colors_to_write(img));
    }
    Writer pixels;
    if (compression == IMGKIT_BMP_RLE8)
        encode_rle8(img, pixels);
    else
        pixels.put(img->ibuff, size_t(img->buffwidth) * size_t(h));

    // File header, info header and colour table: 54 bytes for a 24-bit image, 54 + 1024 = 1078
    // with 256 colours.
    const uint32_t off = 14 + 40 + ncolors * 4;
    Writer f;
    f.u16(kBM);
    f.u32(off + uint32_t(pixels.bytes.size()));
    f.u16(0);
    f.u16(0);
    f.u32(off);
    f.u32(40);
    // The height is written as a positive number, which marks the rows as bottom-up, the order
    // they have in the image buffer.
    f.u32(uint32_t(w));
    f.u32(uint32_t(h));
    f.u16(1);
    f.u16(unsigned(bits));
    f.u32(compression == IMGKIT_BMP_RLE8 ? IMGKIT_BI_RLE8 : IMGKIT_BI_RGB);
    f.u32(uint32_t(pixels.bytes.size()));
    const Resolution resolution = resolution_to_write(img);
    f.u32(uint32_t(resolution.XPixelsPerMeter));
    f.u32(uint32_t(resolution.YPixelsPerMeter));
    f.u32(ncolors);
    f.u32(0);
    for (uint32_t i = 0; i < ncolors; ++i) {
        const IMGKIT_RGBQUAD &c = img->palette[i];
        f.u8(c.rgbBlue);
        f.u8(c.rgbGreen);
        f.u8(c.rgbRed);
        f.u8(0);
    }
    f.put(pixels.bytes.data(), pixels.bytes.size());
    return to_block(f.bytes, out);
}
