// PNG files through libpng, read from and written to memory.

#include "imgkit_internal.h"

#include <png.h>

#include <algorithm>
#include <vector>

using namespace imgkit_detail;

namespace {

// Reads and writes PNG data in memory through libpng, with errors coming back by longjmp to the
// setjmp in each entry point. A Decoder owns the read structures and the byte source. Loading
// reads the header, picks one of three row forms from the image's depth, sets up the libpng
// transformations that yield this form, decodes the whole picture into a buffer and only then
// copies it into the image, bottom row first. Saving chooses RGB, gray or palette output from the
// depth and palette, then writes the rows from the top.
struct Source {
    Reader reader;
};

void read_fn(png_structp png, png_bytep out, size_t n) {
    auto *src = static_cast<Source *>(png_get_io_ptr(png));
    // The reader refuses a request larger than what remains, and png_error does not return, so
    // libpng never goes on with a partly filled buffer.
    if (!src->reader.bytes(out, n))
        png_error(png, "truncated");
}

void write_fn(png_structp png, png_bytep data, size_t n) {
    static_cast<Writer *>(png_get_io_ptr(png))->put(data, n);
}
void flush_fn(png_structp) {}
void quiet_warning(png_structp, png_const_charp) {}
void error_fn(png_structp png, png_const_charp) {
    // An error handler for libpng must not return. The jump ends at the latest setjmp on
    // png_jmpbuf, so each entry point sets that before it starts reading or writing.
    png_longjmp(png, 1);
}

// One decoding session; the destructor releases libpng's structures whatever happened.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source src;
    explicit Decoder(const void *buf, size_t size) : src{Reader(buf, size)} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, error_fn, quiet_warning);
        if (png)
            info = png_create_info_struct(png);
        if (info) {
            // libpng keeps the address of src for its reads, so a Decoder has to stay where it was
            // constructed.
            png_set_read_fn(png, &src, read_fn);
            // This raises libpng's own limits on width and height to the largest the format
            // allows, which leaves the decision to check_decoded_size. Both values then fit the
            // int32_t fields in fill_info.
            png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
            png_set_chunk_malloc_max(png, 64u << 20);
        }
    }
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool has_signature(const void *buf, size_t size) {
    return buf && size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(buf), 0, 8) == 0;
}

void fill_info(png_structp png, png_infop info, IMGKIT_FILEINFO *out) {
    int ct = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // Samples per pixel; gray and palette images have one. A 16-bit RGBA file is thus reported as
    // 64 bits per pixel, and a 4-bit palette file as 4.
    int samples = ct == PNG_COLOR_TYPE_RGB          ? 3
                  : ct == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                  : ct == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                    : 1;
    out->width = int32_t(png_get_image_width(png, info));
    out->height = int32_t(png_get_image_height(png, info));
    out->bits_per_pixel = depth * samples;
    out->color_type = ct;
    out->has_alpha = (ct & PNG_COLOR_MASK_ALPHA) != 0;
    if (ct == PNG_COLOR_TYPE_PALETTE) {
        png_colorp pal;
        int n = 0;
        if (png_get_PLTE(png, info, &pal, &n))
            out->colors = n;
    }
}

} // namespace

int imgkit_pnginfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    Decoder d(buf, size);
    // info is null when either libpng structure could not be created, so this one test covers
    // both.
    if (!d.info)
        return IMGKIT_NO_MEMORY;
    if (setjmp(png_jmpbuf(d.png)))
        return IMGKIT_PNG_ERROR;
    png_read_info(d.png, d.info);
    IMGKIT_FILEINFO out;
    // The result is built in a local and copied to the caller only after the size check, so a
    // failed call leaves *info cleared.
    fill_info(d.png, d.info, &out);
    int rc = check_decoded_size(out.width, out.height);
    if (rc)
        return rc;
    *info = out;
    return IMGKIT_OK;
}

int imgkit_loadpngfrombufferwithalpha(const void *buf, size_t size, IMGKIT_IMAGE *img, IMGKIT_IMAGE *alpha) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    // An alpha image that is valid but not 8 bits deep gives IMGKIT_BAD_BPP; an invalid one gives
    // IMGKIT_BAD_IMAGE.
    if (alpha && (!valid(alpha) || imgkit_bits(alpha) != 8))
        return alpha && valid(alpha) ? IMGKIT_BAD_BPP : IMGKIT_BAD_IMAGE;
    if (alpha && !same_size(img, alpha))
        return IMGKIT_SIZE_MISMATCH;
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    const int bits = imgkit_bits(img);
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32)
        return IMGKIT_BAD_BPP;

    Decoder d(buf, size);
    if (!d.info)
        return IMGKIT_NO_MEMORY;
    // Everything that owns memory is declared before setjmp, so a longjmp skips no destructor.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    IMGKIT_RGBQUAD pal[256] = {};
    if (setjmp(png_jmpbuf(d.png)))
        return IMGKIT_PNG_ERROR;
    png_read_info(d.png, d.info);
    IMGKIT_FILEINFO fi;
    fill_info(d.png, d.info, &fi);
    int rc = check_decoded_size(fi.width, fi.height);
    if (rc)
        return rc;
    if (fi.width != imgkit_width(img) || fi.height != imgkit_height(img))
        return IMGKIT_SIZE_MISMATCH;
    const int ct = fi.color_type;
    const int depth = png_get_bit_depth(d.png, d.info);

    // Decide the form of the decoded rows: packed 1-bit, one index or gray byte, or BGRA.
    enum { PACKED1, INDEX8, COLOR } form;
    // A 1-bit image takes only 1-bit gray or palette files, and an 8-bit image takes gray or
    // palette files of up to 8 bits. Images of 24 or 32 bits take every colour type.
    if (bits == 1) {
        if (depth != 1 || (ct != PNG_COLOR_TYPE_GRAY && ct != PNG_COLOR_TYPE_PALETTE))
            return IMGKIT_BAD_BPP;
        form = PACKED1;
    } else if (bits == 8) {
        if (depth > 8 || (ct != PNG_COLOR_TYPE_GRAY && ct != PNG_COLOR_TYPE_PALETTE))
            return IMGKIT_BAD_BPP;
        form = INDEX8;
    } else {
        form = COLOR;
    }
    int ncolors = 0;
    bool gray = false;
    if (ct == PNG_COLOR_TYPE_PALETTE) {
        png_colorp p;
        if (!png_get_PLTE(d.png, d.info, &p, &ncolors) || ncolors < 1)
            return IMGKIT_BAD_DATA;
        ncolors = std::min(ncolors, 256);
        for (int i = 0; i < ncolors; ++i)
            pal[i] = IMGKIT_RGBQUAD{p[i].blue, p[i].green, p[i].red, 0};
    } else if (form == PACKED1) {
        ncolors = 2;
        gray_ramp(pal, 2);
        gray = true;
    } else {
        ncolors = 256;
        gray_ramp(pal, 256);
        gray = true;
    }

    // Keeps the high byte of each 16-bit sample. Only COLOR gets here with such a file, because
    // the other two forms have refused it.
    if (depth == 16)
        png_set_strip_16(d.png);
    if (form == INDEX8) {
        // Spreads 1, 2 and 4-bit pixels over one byte each. Gray values are also scaled to 0..255
        // to match the 256-entry ramp, so a 4-bit value of 5 becomes 85; palette indices must keep
        // their value and are not scaled.
        png_set_packing(d.png);
        if (ct == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(d.png);
    } else if (form == COLOR) {
        if (ct == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(d.png);
        if (ct == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(d.png);
        if (ct == PNG_COLOR_TYPE_GRAY || ct == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(d.png);
        png_set_bgr(d.png);
        // The filler supplies an opaque fourth byte where there is no alpha, so that every COLOR
        // pixel is four bytes in BGRA order.
        if (!(ct & PNG_COLOR_MASK_ALPHA))
            png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(d.png);
    // Applies the chosen transformations to the info structure. It has to follow all the png_set
    // calls and precede png_get_rowbytes, which otherwise would give the size of the rows as
    // stored in the file.
    png_read_update_info(d.png, d.info);
    const size_t rowbytes = png_get_rowbytes(d.png, d.info);
    const int32_t w = fi.width, h = fi.height;
    // For a width of 10 the three forms need 2, 10 and 40 bytes. A row of another size would not
    // fit the copying code below, so the load ends here.
    size_t need = form == PACKED1 ? size_t(w + 7) / 8 : form == INDEX8 ? size_t(w) : size_t(w) * 4;
    if (rowbytes != need)
        return IMGKIT_PNG_ERROR;
    pixels.resize(rowbytes * size_t(h));
    rows.resize(size_t(h));
    for (int32_t y = 0; y < h; ++y)
        rows[size_t(y)] = pixels.data() + rowbytes * size_t(y);
    png_read_image(d.png, rows.data());
    png_read_end(d.png, nullptr);

    // PNG rows run from the top; the image's from the bottom.
    RowSink sink;
    if (form == COLOR) {
        rc = sink.begin_color(img);
        if (rc)
            return rc;
        if (alpha) {
            set_gray_palette(alpha);
        }
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t *s = rows[size_t(h - 1 - y)];
            sink.store_bgra(y, s);
            if (alpha) {
                uint8_t *a = row(alpha, y);
                // Byte 3 of each BGRA pixel is its alpha, which goes to the same position in the
                // separate 8-bit image.
                for (int32_t x = 0; x < w; ++x)
                    a[x] = s[4 * x + 3];
            }
        }
        return IMGKIT_OK;
    }
    rc = sink.begin_indexed(img, pal, ncolors, gray);
    if (rc)
        return rc;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *s = rows[size_t(h - 1 - y)];
        if (form == PACKED1)
            std::memcpy(row(img, y), s, need);
        else
            sink.store_indices(y, s);
    }
    if (alpha)
        imgkit_setimage(alpha, 255);
    return IMGKIT_OK;
}

int imgkit_savepngtobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out) {
    int rc = begin_save(img, DEPTH_1 | DEPTH_8 | DEPTH_24, out);
    if (rc)
        return rc;
    const int bits = imgkit_bits(img);
    const int32_t w = imgkit_width(img), h = imgkit_height(img);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, error_fn, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is also null when png is, and the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return IMGKIT_NO_MEMORY;
    }
    Writer wr;
    std::vector<png_color> pal;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return IMGKIT_PNG_ERROR;
    }
    png_set_write_fn(png, &wr, write_fn, flush_fn);
    if (bits == 24) {
        png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else if (is_gray_ramp(img->palette, 1 << bits)) {
        // A black-to-white palette: the indices are the gray levels.
        png_set_IHDR(png, info, uint32_t(w), uint32_t(h), bits, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else {
        // The palette is stored in RGB order and covers every index in use, because PNG does not
        // allow a pixel to refer to an entry beyond the table.
        int n = colors_to_write(img);
        for (int i = 0; i < n; ++i)
            pal.push_back(
                png_color{img->palette[i].rgbRed, img->palette[i].rgbGreen, img->palette[i].rgbBlue});
        png_set_IHDR(png, info, uint32_t(w), uint32_t(h), bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, pal.data(), n);
    }
    const Resolution resolution = resolution_to_write(img);
    // pHYs goes out with the header chunks, so it has to be set before png_write_info.
    png_set_pHYs(png, info, uint32_t(resolution.XPixelsPerMeter), uint32_t(resolution.YPixelsPerMeter),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (bits == 24)
        png_set_bgr(png);
    for (int32_t y = h - 1; y >= 0; --y) {
        png_write_row(png, row(img, y));
    }
    // This writes the end of the file into wr, so the bytes are complete only after it.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return to_block(wr.bytes, out);
}
