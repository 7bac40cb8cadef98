// JPEG files through libjpeg-turbo, read from and written to memory. Any warning of the decoder
// (a truncated or corrupt stream, which the library would otherwise pad with gray) fails the
// load, so a damaged file is reported rather than shown half decoded.

#include "imgkit_internal.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

using namespace imgkit_detail;

namespace {

// Loads and saves JPEG data in memory, turning libjpeg's error callbacks into return codes. A
// function installs an ErrorManager and marks a return point with setjmp; a later error or warning
// in the library jumps back there, where the library's object is destroyed and an error is
// returned. Info and load share read_header, which limits files to gray or three-component images
// of an accepted size. Loading decodes straight into the image's rows, and saving feeds rows to
// the compressor from the top of the picture down.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void error_exit(j_common_ptr cinfo) {
    // The library knows only the address of pub. The cast back to ErrorManager works because pub
    // is its first member, so it has to stay first.
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}
void emit_message(j_common_ptr cinfo, int level) {
    // A negative level marks a warning about damaged data; levels from 0 up are trace messages and
    // are ignored.
    if (level < 0)
        error_exit(cinfo);
}
void output_message(j_common_ptr) {}

void setup_errors(ErrorManager &err) {
    // This fills in all the default handlers, so the replacements have to be assigned after it.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = error_exit;
    err.pub.emit_message = emit_message;
    err.pub.output_message = output_message;
}

bool has_signature(const void *buf, size_t size) {
    const auto *p = static_cast<const uint8_t *>(buf);
    return buf && size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

// Reads the header; on success the caller owns a started decompressor.
int read_header(jpeg_decompress_struct &cinfo, const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    // Any call here can leave through longjmp, so the caller must have run setjmp before. On an
    // ordinary return, with or without an error code, the caller still has to destroy cinfo.
    jpeg_mem_src(&cinfo, static_cast<const unsigned char *>(buf), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    int rc = check_decoded_size(cinfo.image_width, cinfo.image_height);
    if (rc)
        return rc;
    // Four-component files, such as CMYK, are refused here.
    if (cinfo.num_components != 1 && cinfo.num_components != 3)
        return IMGKIT_BAD_BPP;
    info->width = int32_t(cinfo.image_width);
    info->height = int32_t(cinfo.image_height);
    info->bits_per_pixel = cinfo.num_components == 1 ? 8 : 24;
    return IMGKIT_OK;
}

} // namespace

int imgkit_jpeginfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    setup_errors(err);
    cinfo.err = &err.pub;
    jpeg_create_decompress(&cinfo);
    // setjmp returns 0 when first called and non-zero when an error jumps back, so this block runs
    // only after a failure in the library.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        *info = IMGKIT_FILEINFO{};
        return IMGKIT_JPEG_ERROR;
    }
    int rc = read_header(cinfo, buf, size, info);
    jpeg_destroy_decompress(&cinfo);
    if (rc)
        *info = IMGKIT_FILEINFO{};
    return rc;
}

int imgkit_loadjpgfrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    const int bits = imgkit_bits(img);
    if (bits != 8 && bits != 24)
        return IMGKIT_BAD_BPP;
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    setup_errors(err);
    cinfo.err = &err.pub;
    jpeg_create_decompress(&cinfo);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return IMGKIT_JPEG_ERROR;
    }
    IMGKIT_FILEINFO info;
    int rc = read_header(cinfo, buf, size, &info);
    if (!rc && (info.width != imgkit_width(img) || info.height != imgkit_height(img)))
        rc = IMGKIT_SIZE_MISMATCH;
    // An 8-bit image accepts only a gray file, while a 24-bit image accepts both kinds, because
    // the library expands gray to BGR.
    if (!rc && bits == 8 && info.bits_per_pixel != 8)
        rc = IMGKIT_BAD_BPP;
    if (rc) {
        jpeg_destroy_decompress(&cinfo);
        return rc;
    }
    // The output format has to be set between reading the header and starting the decompressor. It
    // matches the image's own pixel layout, so rows need no conversion afterwards.
    cinfo.out_color_space = bits == 8 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    // Each scan line goes straight into its row of the image, top row first.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line = row(img, int32_t(cinfo.output_height - 1 - cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (bits == 8) {
        set_gray_palette(img);
    }
    return IMGKIT_OK;
}

int imgkit_savejpgtobuffer(const IMGKIT_IMAGE *img, int quality, IMGKIT_BLOCK *out) {
    int rc = begin_save(img, DEPTH_8 | DEPTH_24, out);
    if (rc)
        return rc;
    if (quality < 1 || quality > 100)
        return IMGKIT_BAD_VALUE;
    // Only an 8-bit image whose palette is the full 256-entry ramp can be stored as one gray
    // component, since its indices then equal the gray levels.
    const bool gray = imgkit_bits(img) == 8 && is_gray_ramp(img->palette, 256);
    const int32_t w = imgkit_width(img), h = imgkit_height(img);

    // An 8-bit colour image is written in the colours of its palette.
    uint8_t *line = static_cast<uint8_t *>(std::malloc(size_t(w) * 3));
    if (!line)
        return IMGKIT_NO_MEMORY;
    unsigned char *mem = nullptr;
    unsigned long mem_size = 0;
    jpeg_compress_struct cinfo;
    ErrorManager err;
    setup_errors(err);
    cinfo.err = &err.pub;
    jpeg_create_compress(&cinfo);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        std::free(line);
        return IMGKIT_JPEG_ERROR;
    }
    jpeg_mem_dest(&cinfo, &mem, &mem_size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // The defaults depend on in_color_space, so that is set first. They also reset the density, so
    // the quality and density settings have to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // JFIF keeps whole dots per inch.
    const Resolution resolution = resolution_to_write(img);
    cinfo.density_unit = 1;
    // 2835 pixels per metre times 0.0254 is 72.009, which is stored as 72.
    cinfo.X_density = UINT16(std::lround(resolution.XPixelsPerInch()));
    cinfo.Y_density = UINT16(std::lround(resolution.YPixelsPerInch()));
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        uint8_t *src = row(img, int32_t(cinfo.image_height - 1 - cinfo.next_scanline));
        // A gray or 24-bit row is passed to the library directly; only a row with a colour palette
        // is first expanded into line.
        JSAMPROW p = src;
        if (imgkit_bits(img) == 8 && !gray) {
            for (int32_t x = 0; x < w; ++x) {
                const IMGKIT_RGBQUAD &c = img->palette[src[x]];
                line[3 * x] = c.rgbBlue;
                line[3 * x + 1] = c.rgbGreen;
                line[3 * x + 2] = c.rgbRed;
            }
            p = line;
        }
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(line);
    // jpeg_finish_compress has stored the final buffer and its size in mem and mem_size. The
    // buffer passes to the caller without a copy and must not be freed here.
    IMGKIT_BLOCK block;
    block.data = mem;
    block.size = mem_size;
    *out = block;
    return IMGKIT_OK;
}
