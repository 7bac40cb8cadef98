// TIFF files through libtiff, read from and written to memory. Colour images are decoded by
// libtiff's RGBA reader (every photometric and compression it knows); 1-bit, gray, palette and
// 16-bit gray images are read scan line by scan line so their indices and samples are kept.

#include "imgkit_internal.h"

#include <tiffio.h>

#include <algorithm>
#include <vector>

using namespace imgkit_detail;

namespace {

// The largest scan line or tile buffer the reader allocates.
constexpr uint64_t kMaxBuffer = uint64_t(IMGKIT_MAX_DECODED_PIXELS) * 8;

// Memory file behind libtiff's client callbacks: reading a buffer, or writing a growing one.
struct MemFile {
    // One of the two pointers is set: rdata when reading, borrowed from the caller, or wdata when
    // writing, which the caller owns and which grows. mem_read and mem_write tell the mode by
    // which is null.
    const uint8_t *rdata = nullptr;
    std::vector<uint8_t> *wdata = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

tmsize_t mem_read(thandle_t h, void *out, tmsize_t n) {
    auto *f = static_cast<MemFile *>(h);
    if (n < 0 || !f->rdata || f->pos >= f->size)
        return 0;
    size_t take = std::min(size_t(n), f->size - f->pos);
    std::memcpy(out, f->rdata + f->pos, take);
    f->pos += take;
    return tmsize_t(take);
}
tmsize_t mem_write(thandle_t h, void *data, tmsize_t n) {
    auto *f = static_cast<MemFile *>(h);
    if (n < 0 || !f->wdata)
        return 0;
    // The vector grows only when the write ends past it; libtiff also seeks back to fill in
    // offsets, and those writes replace bytes in place.
    if (f->pos + size_t(n) > f->wdata->size())
        f->wdata->resize(f->pos + size_t(n));
    std::memcpy(f->wdata->data() + f->pos, data, size_t(n));
    f->pos += size_t(n);
    f->size = f->wdata->size();
    return n;
}
toff_t mem_seek(thandle_t h, toff_t off, int whence) {
    auto *f = static_cast<MemFile *>(h);
    uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    // off is unsigned, so a backward offset arrives as a huge value and the sum wraps to the right
    // place: size 100 and -8 from the end give 92. A position just before 0 wraps to a value above
    // the limit below and is refused.
    uint64_t at = base + off;
    if (at > (uint64_t(1) << 40))
        return toff_t(-1);
    // A seek past the end while writing fills the gap with zeros, so that pos is never beyond the
    // vector.
    if (f->wdata && at > f->wdata->size())
        f->wdata->resize(size_t(at));
    if (f->wdata)
        f->size = f->wdata->size();
    f->pos = size_t(at);
    return at;
}
int mem_close(thandle_t) {
    return 0;
}
toff_t mem_size(thandle_t h) {
    return static_cast<MemFile *>(h)->size;
}
// The buffer being read is offered as a mapped file; libtiff reads mapped files through simpler
// paths (its unmapped reader refuses some valid tiled images) and never writes to them.
int mem_map(thandle_t h, void **base, toff_t *size) {
    auto *f = static_cast<MemFile *>(h);
    if (!f->rdata)
        return 0;
    *base = const_cast<uint8_t *>(f->rdata);
    *size = f->size;
    return 1;
}
void mem_unmap(thandle_t, void *, toff_t) {}
// A return of 1 tells libtiff the message is dealt with, so its global handlers print nothing;
// callers see only the error codes.
int quiet(TIFF *, void *, const char *, const char *, va_list) {
    return 1;
}

// An open TIFF over memory, closed by the destructor.
struct Tiff {
    MemFile file;
    TIFF *tif = nullptr;
    // out chooses the mode: null opens buf for reading, otherwise the TIFF is written into *out,
    // which must outlive this object because closing may still write to it. A failure leaves tif
    // null, which callers test before use.
    Tiff(const void *buf, size_t size, std::vector<uint8_t> *out) {
        file.rdata = static_cast<const uint8_t *>(buf);
        file.size = size;
        file.wdata = out;
        TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
        if (!opts)
            return;
        // Bounds any single allocation libtiff makes for itself, so sizes claimed by a damaged
        // file can't ask for unlimited memory.
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(IMGKIT_MAX_DECODED_PIXELS) * 4);
        TIFFOpenOptionsSetErrorHandlerExtR(opts, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(opts, quiet, nullptr);
        tif = TIFFClientOpenExt("memory", out ? "w" : "r", &file, mem_read, mem_write, mem_seek, mem_close,
                                mem_size, mem_map, mem_unmap, opts);
        TIFFOpenOptionsFree(opts);
    }
    ~Tiff() {
        if (tif)
            TIFFClose(tif);
    }
};

bool has_signature(const void *buf, size_t size) {
    const auto *p = static_cast<const uint8_t *>(buf);
    // II or MM gives the byte order, and 42 or 43 classic TIFF or BigTIFF. Testing this first lets
    // other data be reported as IMGKIT_BAD_FORMAT rather than as a libtiff failure.
    return buf && size >= 4 &&
           ((p[0] == 'I' && p[1] == 'I' && (p[2] == 42 || p[2] == 43) && p[3] == 0) ||
            (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && (p[3] == 42 || p[3] == 43)));
}

struct Fields {
    uint32_t width = 0, height = 0;
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t extra = 0;
};

int read_fields(TIFF *tif, Fields &f) {
    uint16_t *extra_types = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height))
        return IMGKIT_BAD_DATA;
    // Absent tags take the TIFF defaults here; photometric has no default, so it is chosen from
    // the sample count below.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &f.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &f.extra, &extra_types);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric))
        f.photometric = f.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (f.extra > f.spp)
        return IMGKIT_BAD_DATA;
    return check_decoded_size(f.width, f.height);
}

// Reads the first sample of every pixel (the gray value or palette index, ahead of any extra
// samples) of an image of up to 16 bits per sample, from strips or tiles, rows from the top.
int read_samples(TIFF *tif, const Fields &f, std::vector<uint16_t> &out) {
    if (f.bps != 1 && f.bps != 2 && f.bps != 4 && f.bps != 8 && f.bps != 16)
        return IMGKIT_BAD_BPP;
    // Separate planes hold one sample a pixel, and only plane 0 is read; in interleaved data the
    // first sample is reached by stepping over all spp.
    const uint32_t per = f.planar == PLANARCONFIG_SEPARATE ? 1 : f.spp; // samples in a buffer's pixel
    auto take = [&](const uint8_t *line, uint32_t x) -> uint16_t {
        size_t bit = size_t(x) * per * f.bps;
        if (f.bps == 16) {
            uint16_t v;
            std::memcpy(&v, line + bit / 8, 2); // libtiff gives host order
            return v;
        }
        // Samples are packed from the high bit down, and 1, 2, 4 and 8 all divide 8, so none
        // straddles two bytes. With bps 4, per 1 and x = 3, bit is 12: byte 1, shift 0, mask 15,
        // which is its low half.
        return uint16_t((line[bit / 8] >> (8 - f.bps - bit % 8)) & ((1u << f.bps) - 1));
    };
    out.assign(size_t(f.width) * f.height, 0);
    if (!TIFFIsTiled(tif)) {
        tmsize_t line_size = TIFFScanlineSize(tif);
        // take reads up to width * per * bps bits, so a line buffer shorter than that would be
        // overrun.
        if (line_size <= 0 || uint64_t(line_size) * 8 < uint64_t(f.width) * per * f.bps)
            return IMGKIT_BAD_DATA;
        if (uint64_t(line_size) > kMaxBuffer)
            return IMGKIT_TOO_LARGE;
        std::vector<uint8_t> line(static_cast<size_t>(line_size));
        for (uint32_t y = 0; y < f.height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
                return IMGKIT_TIFF_ERROR;
            uint16_t *o = out.data() + size_t(y) * f.width;
            for (uint32_t x = 0; x < f.width; ++x)
                o[x] = take(line.data(), x);
        }
        return IMGKIT_OK;
    }
    uint32_t tw = 0, th = 0;
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &th) || !tw ||
        !th)
        return IMGKIT_BAD_DATA;
    const tmsize_t tile_size = TIFFTileSize(tif);
    const uint64_t row_bytes = (uint64_t(tw) * per * f.bps + 7) / 8;
    if (tile_size <= 0 || row_bytes * th > uint64_t(tile_size))
        return IMGKIT_BAD_DATA;
    if (uint64_t(tile_size) > kMaxBuffer)
        return IMGKIT_TOO_LARGE;
    std::vector<uint8_t> tile(static_cast<size_t>(tile_size));
    // 64-bit counters keep ty + th and tx + tw from wrapping when a tile size is near the 32-bit
    // limit.
    for (uint64_t ty = 0; ty < f.height; ty += th)
        for (uint64_t tx = 0; tx < f.width; tx += tw) {
            if (TIFFReadTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) < 0)
                return IMGKIT_TIFF_ERROR;
            // Edge tiles reach past the image, so the excess is cut: with width 100 and tw 64, the
            // tile at tx = 64 gives only x 0 to 35.
            for (uint64_t y = 0; y < th && ty + y < f.height; ++y)
                for (uint64_t x = 0; x < tw && tx + x < f.width; ++x)
                    out[size_t((ty + y) * f.width + tx + x)] =
                        take(tile.data() + size_t(y * row_bytes), uint32_t(x));
        }
    return IMGKIT_OK;
}

// Decodes any image libtiff understands into RGBA, rows from the bottom.
int read_rgba(TIFF *tif, const Fields &f, std::vector<uint32_t> &rgba) {
    rgba.assign(size_t(f.width) * f.height, 0);
    // Bottom-left orientation matches the row order in which the loader hands rows to RowSink. The
    // final 0 asks libtiff to carry on after a read error instead of giving up.
    if (!TIFFReadRGBAImageOriented(tif, f.width, f.height, rgba.data(), ORIENTATION_BOTLEFT, 0))
        return IMGKIT_TIFF_ERROR;
    return IMGKIT_OK;
}

} // namespace

int imgkit_tiffinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    Tiff t(buf, size, nullptr);
    Fields f;
    int rc = t.tif ? read_fields(t.tif, f) : IMGKIT_TIFF_ERROR;
    if (rc)
        return rc;
    info->width = int32_t(f.width);
    info->height = int32_t(f.height);
    // Extra samples are left out and shown by has_alpha: four 8-bit samples, one of them extra,
    // give 8 * (4 - 1) = 24.
    info->bits_per_pixel = f.bps * (f.spp - f.extra);
    info->has_alpha = f.extra > 0;
    info->colors = f.photometric == PHOTOMETRIC_PALETTE && f.bps <= 8 ? 1 << f.bps : 0;
    return IMGKIT_OK;
}

int imgkit_loadtiffrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    const int bits = imgkit_bits(img);
    Tiff t(buf, size, nullptr);
    Fields f;
    int rc = t.tif ? read_fields(t.tif, f) : IMGKIT_TIFF_ERROR;
    if (rc)
        return rc;
    if (int32_t(f.width) != imgkit_width(img) || int32_t(f.height) != imgkit_height(img))
        return IMGKIT_SIZE_MISMATCH;
    const int32_t w = imgkit_width(img), h = imgkit_height(img);

    // Colour targets leave the conversion to libtiff's RGBA reader; the other depths need the raw
    // samples and so accept only gray or palette files.
    if (bits == 24 || bits == 32) {
        std::vector<uint32_t> rgba;
        rc = read_rgba(t.tif, f, rgba);
        if (rc)
            return rc;
        RowSink sink;
        rc = sink.begin_color(img);
        if (rc)
            return rc;
        std::vector<uint8_t> bgra(size_t(w) * 4);
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t *s = rgba.data() + size_t(y) * size_t(w);
            for (int32_t x = 0; x < w; ++x) {
                bgra[size_t(x) * 4] = uint8_t(TIFFGetB(s[x]));
                bgra[size_t(x) * 4 + 1] = uint8_t(TIFFGetG(s[x]));
                bgra[size_t(x) * 4 + 2] = uint8_t(TIFFGetR(s[x]));
                bgra[size_t(x) * 4 + 3] = uint8_t(TIFFGetA(s[x]));
            }
            sink.store_bgra(y, bgra.data());
        }
        return IMGKIT_OK;
    }

    const bool palette = f.photometric == PHOTOMETRIC_PALETTE;
    if (!palette && f.photometric != PHOTOMETRIC_MINISBLACK && f.photometric != PHOTOMETRIC_MINISWHITE)
        return IMGKIT_BAD_BPP;
    // A 16-bit image takes only 16-bit gray, a 1-bit image only 1-bit samples, and an 8-bit image
    // samples of up to 8 bits; nothing is reduced in depth.
    if (bits == 16 ? (f.bps != 16 || palette) : (f.bps > 8 || (bits == 1 && f.bps != 1)))
        return IMGKIT_BAD_BPP;
    std::vector<uint16_t> samples;
    const int sample_bits = f.bps;
    rc = read_samples(t.tif, f, samples);
    if (rc)
        return rc;
    // White-is-zero samples are flipped so that 0 is black from here on: at 4 bits, 3 becomes 15 -
    // 3 = 12.
    if (f.photometric == PHOTOMETRIC_MINISWHITE)
        for (uint16_t &v : samples)
            v = uint16_t((1u << f.bps) - 1 - v);
    const uint32_t maxv = (1u << sample_bits) - 1;

    if (bits == 16) {
        for (int32_t y = 0; y < h; ++y) {
            // Samples run from the top and image rows from the bottom, so with h = 3, y = 0 reads
            // row 2.
            const uint16_t *s = samples.data() + size_t(h - 1 - y) * size_t(w);
            uint8_t *d = row(img, y);
            for (int32_t x = 0; x < w; ++x) {
                d[2 * x] = uint8_t(s[x]);
                d[2 * x + 1] = uint8_t(s[x] >> 8);
            }
        }
        return IMGKIT_OK;
    }

    IMGKIT_RGBQUAD pal[256] = {};
    int ncolors = 1 << sample_bits;
    std::vector<uint8_t> idx(static_cast<size_t>(w));
    if (palette) {
        uint16_t *r, *g, *b;
        if (!TIFFGetField(t.tif, TIFFTAG_COLORMAP, &r, &g, &b))
            return IMGKIT_BAD_DATA;
        // TIFF map values have 16 bits; the high byte is the 8-bit colour, which undoes the * 257
        // in imgkit_savetiftobuffer: 128 * 257 = 32896, and 32896 >> 8 = 128.
        for (int i = 0; i < ncolors; ++i)
            pal[i] = IMGKIT_RGBQUAD{uint8_t(b[i] >> 8), uint8_t(g[i] >> 8), uint8_t(r[i] >> 8), 0};
    } else {
        // Gray samples of fewer than 8 bits are spread over the 256 grays of an 8-bit image.
        ncolors = bits == 1 ? 2 : 256;
        gray_ramp(pal, ncolors);
    }
    RowSink sink;
    rc = sink.begin_indexed(img, pal, ncolors, !palette || is_gray_ramp(pal, ncolors));
    if (rc)
        return rc;
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t *s = samples.data() + size_t(h - 1 - y) * size_t(w);
        // Palette indices must stay as they are, or they would point at other colours; only gray
        // of fewer than 8 bits going into an 8-bit image is scaled. A 2-bit sample of 1 gives 1 *
        // 255 / 3 = 85.
        for (int32_t x = 0; x < w; ++x)
            idx[size_t(x)] = uint8_t(palette || bits == 1 || sample_bits == 8 ? s[x] : s[x] * 255 / maxv);
        sink.store_indices(y, idx.data());
    }
    return IMGKIT_OK;
}

int imgkit_savetiftobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out) {
    int rc = begin_save(img, DEPTH_1 | DEPTH_8 | DEPTH_24, out);
    if (rc)
        return rc;
    const int bits = imgkit_bits(img);
    const int32_t w = imgkit_width(img), h = imgkit_height(img);
    std::vector<uint8_t> bytes;
    {
        // t ends with this block, so libtiff has finished with bytes before to_block takes them.
        Tiff t(nullptr, 0, &bytes);
        if (!t.tif)
            return IMGKIT_TIFF_ERROR;
        TIFF *tif = t.tif;
        // A palette that is the black-to-white ramp is written as gray, any other as a colour map.
        const bool gray = bits == 24 || is_gray_ramp(img->palette, 1 << bits);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits == 24 ? 8 : bits));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(bits == 24 ? 3 : 1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     bits == 24 ? PHOTOMETRIC_RGB
                     : gray     ? PHOTOMETRIC_MINISBLACK
                                : PHOTOMETRIC_PALETTE);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // The default strip size is worked out from the width, depth and sample count, so those
        // tags must be set first.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        const Resolution resolution = resolution_to_write(img);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(resolution.XPixelsPerInch()));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(resolution.YPixelsPerInch()));
        std::vector<uint16_t> map(3 * 256, 0);
        if (!gray) {
            int n = 1 << bits;
            for (int i = 0; i < n; ++i) {
                // Multiplying by 257 spreads 0..255 over the full 16 bits: 255 * 257 = 65535. Each
                // channel has its own 256 entries in map, of which libtiff reads the first n.
                map[size_t(i)] = uint16_t(img->palette[i].rgbRed * 257);
                map[size_t(256 + i)] = uint16_t(img->palette[i].rgbGreen * 257);
                map[size_t(512 + i)] = uint16_t(img->palette[i].rgbBlue * 257);
            }
            TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        }
        std::vector<uint8_t> line(size_t(img->buffwidth));
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t *s = row(img, h - 1 - y);
            std::memcpy(line.data(), s, line.size());
            // TIFF wants RGB where the image has BGR; the swap is done in the copy so that img
            // stays unchanged.
            if (bits == 24)
                for (int32_t x = 0; x < w; ++x)
                    std::swap(line[size_t(3 * x)], line[size_t(3 * x + 2)]);
            if (TIFFWriteScanline(tif, line.data(), uint32_t(y), 0) < 0)
                return IMGKIT_TIFF_ERROR;
        }
        // Written here rather than left to the destructor, which could not report a failure.
        if (!TIFFWriteDirectory(tif))
            return IMGKIT_TIFF_ERROR;
    }
    return to_block(bytes, out);
}
