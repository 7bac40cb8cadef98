// Image descriptors: allocation, copying, palettes, filling, pixel reads, error texts, and the
// helpers the other units share.

#include "imgkit_internal.h"

#include <cstdlib>
#include <new>

using namespace imgkit_detail;

namespace {

// Indexed by error code: the text for code c sits at index -c - 1, so entry order is fixed. Codes
// without a text keep a nullptr to hold their place, since dropping one would shift each later
// message. Growing the table means changing the -69 bound in imgkit_error_text as well.
const char *const kErrorTexts[69] = {
    "Range error",                                            // -1
    "Insufficient memory",                                    // -2
    "Unable to open file",                                    // -3
    "Error reading file",                                     // -4
    "Non-dimensional variable out of range",                  // -5
    "Image width or height is not valid",                     // -6
    "Error writing file",                                     // -7
    "Data is not in the expected image file format",          // -8
    "Image data is damaged or truncated",                     // -9
    "Compression or data layout not supported",               // -10
    "Image is too large to decode",                           // -11
    "Source and destination images differ in size",           // -12
    "Source and destination images differ in bits per pixel", // -13
    "Image descriptor is not valid",                          // -14
    "Image has no palette",                                   // -15
    "Palette holds more colors than the image can use",       // -16
    "Palette index out of range",                             // -17
    "Buffer too small",                                       // -18
    "Color map is damaged",                                   // -19
    "File version not supported",                             // -20
    "GIF decoding error",                                     // -21
    "GIF encoding error",                                     // -22
    "JPEG decoding error",                                    // -23
    "JPEG encoding error",                                    // -24
    "PNG decoding error",                                     // -25
    "Bits per pixel not supported",                           // -26
    "PNG encoding error",                                     // -27
    "TIFF decoding error",                                    // -28
    "TIFF encoding error",                                    // -29
    "TGA image type not supported",                           // -30
    "Kernel size out of range",                               // -31
    "Mode not supported",                                     // -32
    "Image area is empty",                                    // -33
    "Too many colors requested",                              // -34
    "Too few colors requested",                               // -35
    "Image is not grayscale",                                 // -36
    "Image is not a palette image",                           // -37
    nullptr,                                                  // -38
    nullptr,                                                  // -39
    "Null pointer passed",                                    // -40
    "Handle is not valid",                                    // -41
    "Kit not initialized",                                    // -42
    "Bitmap section could not be created",                    // -43
    nullptr,                                                  // -44
    nullptr,                                                  // -45
    "LZW code table overflow",                                // -46
    "Unexpected end of image data",                           // -47
    "Row length exceeds image width",                         // -48
    "Run-length data is damaged",                             // -49
    "Color table size not valid",                             // -50
    "Header size not valid",                                  // -51
    "Planar configuration not supported",                     // -52
    "Photometric interpretation not supported",               // -53
    "Samples per pixel not supported",                        // -54
    "Tiled images not supported",                             // -55
    "Strip offsets or counts not valid",                      // -56
    "Image orientation not supported",                        // -57
    "Interlaced image not supported",                         // -58
    "Transparency not supported",                             // -59
    "Alpha channel not supported",                            // -60
    "Multiple images not supported",                          // -61
    "Quality factor out of range",                            // -62
    nullptr,                                                  // -63
    nullptr,                                                  // -64
    "Output file name not valid",                             // -65
    "File is empty",                                          // -66
    "File is too large",                                      // -67
    "Operation cancelled",                                    // -68
    "Internal error in the imaging kit",                      // -69
};

// Shared by allocation, freeing and colour updates. Its contents count only while g_have_allocator
// is true.
IMGKIT_SECTION_ALLOCATOR g_allocator{};
bool g_have_allocator = false;

} // namespace

// Returns null for 0 and positive codes, for codes below -69 and for the unassigned slots, so
// callers must be ready for null.
const char *imgkit_error_text(int code) {
    if (code >= 0 || code < -69)
        return nullptr;
    // For example, -1 reads index 0 and -9 reads index 8, "Image data is damaged or truncated".
    return kErrorTexts[-code - 1];
}

// Installs a pixel allocator only if both create and destroy are given; set_colors may be null and
// is tested where it is used. A null or partial allocator switches allocation back to calloc and
// still returns IMGKIT_OK. The structure is copied, so the caller's own need not outlive the call,
// though whatever its context refers to must.
int imgkit_initialize(const IMGKIT_SECTION_ALLOCATOR *allocator) {
    g_have_allocator = allocator && allocator->create && allocator->destroy;
    if (g_have_allocator)
        g_allocator = *allocator;
    return IMGKIT_OK;
}

int imgkit_deinitialize() {
    g_have_allocator = false;
    g_allocator = {};
    return IMGKIT_OK;
}

imgkit_detail::Resolution imgkit_detail::resolution_to_write(const IMGKIT_IMAGE *img) {
    // 72 / 0.0254 is about 2834.6 pixels per metre, rounded up here to 2835.
    constexpr int32_t SeventyTwoDotsPerInch = 2835;
    const int32_t x = img->bmh->biXPelsPerMeter, y = img->bmh->biYPelsPerMeter;
    // One unusable axis replaces both, so that no made-up aspect ratio is written: 3000 by 0
    // becomes 2835 by 2835.
    if (x <= 0 || y <= 0)
        return {SeventyTwoDotsPerInch, SeventyTwoDotsPerInch};
    return {x, y};
}

int imgkit_setresolution(IMGKIT_IMAGE *img, int32_t xPixelsPerMeter, int32_t yPixelsPerMeter) {
    if (!img || !img->bmh)
        return IMGKIT_BAD_IMAGE;
    // Zero is accepted and stored as "unknown"; resolution_to_write later turns it into the
    // default.
    if (xPixelsPerMeter < 0 || yPixelsPerMeter < 0)
        return IMGKIT_BAD_VALUE;
    img->bmh->biXPelsPerMeter = xPixelsPerMeter;
    img->bmh->biYPelsPerMeter = yPixelsPerMeter;
    return IMGKIT_OK;
}

// Builds a zeroed descriptor from three separate blocks: header with colour table, palette, and
// pixels. Whatever img held before is overwritten without being freed, so release a used
// descriptor first. The fields are filled only once everything has succeeded, which leaves a blank
// descriptor after any failure past the null check.
int imgkit_allocimage(IMGKIT_IMAGE *img, int32_t width, int32_t height, int32_t bits) {
    if (!img)
        return IMGKIT_BAD_IMAGE;
    *img = IMGKIT_IMAGE{};
    // There is no 4-bit storage: such a request gets one byte per pixel and a 256-entry palette,
    // so callers must read the depth back from the image.
    if (bits == 4)
        bits = 8;
    if (!depth_flag(bits))
        return IMGKIT_BAD_BPP;
    if (width <= 0 || height <= 0)
        return IMGKIT_BAD_DIMENSIONS;
    // Rows are padded to whole 32-bit words. A 24-bit row of 10 pixels needs 240 bits: (240 + 31)
    // / 32 = 8 words, or 32 bytes. Widening to 64 bits first keeps width * bits from overflowing.
    int64_t stride = (int64_t(width) * bits + 31) / 32 * 4;
    // Bounding the stride before multiplying by the height keeps the product below within 64 bits.
    if (stride > IMGKIT_MAX_IMAGE_BYTES)
        return IMGKIT_NO_MEMORY;
    int64_t total = stride * height;
    if (total > IMGKIT_MAX_IMAGE_BYTES)
        return IMGKIT_NO_MEMORY;
    // A 1-bit image gets 2 entries and an 8-bit image 256. The full number is allocated even if
    // fewer colours are used later, because imgkit_updatebitmapcolortable copies the whole
    // capacity.
    int entries = is_palette_depth(bits) ? (1 << bits) : 0;

    // The colour table lies directly behind the header in the same block, which is why freeing bmh
    // releases both.
    size_t header_bytes = sizeof(IMGKIT_BITMAPINFOHEADER) + size_t(entries) * sizeof(IMGKIT_RGBQUAD);
    auto *bmh = static_cast<IMGKIT_BITMAPINFOHEADER *>(std::calloc(1, header_bytes));
    IMGKIT_RGBQUAD *pal =
        entries ? static_cast<IMGKIT_RGBQUAD *>(std::calloc(entries, sizeof(IMGKIT_RGBQUAD))) : nullptr;
    // Either allocation may have failed alone; free accepts null, so both can be passed without a
    // test.
    if (!bmh || (entries && !pal)) {
        std::free(bmh);
        std::free(pal);
        return IMGKIT_NO_MEMORY;
    }
    bmh->biSize = sizeof(IMGKIT_BITMAPINFOHEADER);
    bmh->biWidth = width;
    bmh->biHeight = height;
    bmh->biPlanes = 1;
    bmh->biBitCount = uint16_t(bits);
    bmh->biCompression = IMGKIT_BI_RGB;
    bmh->biSizeImage = uint32_t(total);
    bmh->biClrUsed = uint32_t(entries);
    // The colours must be in place behind the header before create is called, as the allocator is
    // handed this header.
    if (entries) {
        gray_ramp(pal, entries);
        std::memcpy(bmh + 1, pal, size_t(entries) * sizeof(IMGKIT_RGBQUAD));
    }

    uint8_t *pixels = nullptr;
    void *handle = nullptr;
    if (g_have_allocator) {
        handle = g_allocator.create(g_allocator.context, bmh, &pixels);
        // A handle without pixels counts as failure too, and must be destroyed here because the
        // descriptor does not own it yet.
        if (!handle || !pixels) {
            if (handle)
                g_allocator.destroy(g_allocator.context, handle);
            std::free(bmh);
            std::free(pal);
            return IMGKIT_NO_MEMORY;
        }
    } else {
        pixels = static_cast<uint8_t *>(std::calloc(size_t(total), 1));
        if (!pixels) {
            std::free(bmh);
            std::free(pal);
            return IMGKIT_NO_MEMORY;
        }
    }
    img->ibuff = pixels;
    img->buffwidth = int32_t(stride);
    img->bmh = bmh;
    img->palette = pal;
    img->colors = entries;
    // New palette images start with the gray ramp, hence the flag; set_palette sets or clears it
    // from then on.
    img->imgtype = entries ? IMGKIT_GRAY : 0;
    img->hBitmap = handle;
    return IMGKIT_OK;
}

void imgkit_freeimage(IMGKIT_IMAGE *img) {
    if (!img)
        return;
    // The handle tells who owns the pixels. With one, ibuff came from the allocator and must not
    // go to free; without one, it came from calloc.
    if (img->hBitmap) {
        if (g_have_allocator)
            g_allocator.destroy(g_allocator.context, img->hBitmap);
    } else {
        std::free(img->ibuff);
    }
    std::free(img->bmh);
    std::free(img->palette);
    *img = IMGKIT_IMAGE{};
}

// Validity is tested before the depth because reading the depth needs a header. depths is a mask
// of DEPTH_ flags, any of which will do.
int imgkit_detail::check_one(const IMGKIT_IMAGE *img, unsigned depths) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    if (!(depth_flag(imgkit_bits(img)) & depths))
        return IMGKIT_BAD_BPP;
    return IMGKIT_OK;
}

int imgkit_detail::check_pair(const IMGKIT_IMAGE *src, const IMGKIT_IMAGE *dst, unsigned depths) {
    if (!valid(src) || !valid(dst))
        return IMGKIT_BAD_IMAGE;
    if (!(depth_flag(imgkit_bits(src)) & depths))
        return IMGKIT_BAD_BPP;
    // Equal depth also proves that dst has an allowed depth, so only src is tested against the
    // mask.
    if (imgkit_bits(src) != imgkit_bits(dst))
        return IMGKIT_BPP_MISMATCH;
    if (!same_size(src, dst))
        return IMGKIT_SIZE_MISMATCH;
    return IMGKIT_OK;
}

// Spreads n grays evenly from 0 to 255. Four entries give 0, 85, 170 and 255; two give black and
// white; 256 give v = i. A single entry is black, which also avoids dividing by zero.
void imgkit_detail::gray_ramp(IMGKIT_RGBQUAD *pal, int n) {
    for (int i = 0; i < n; ++i) {
        uint8_t v = n > 1 ? uint8_t(i * 255 / (n - 1)) : 0;
        pal[i] = IMGKIT_RGBQUAD{v, v, v, 0};
    }
}

// Intended for 8-bit images: set_palette cuts the ramp to the image's capacity rather than
// rescaling it.
void imgkit_detail::set_gray_palette(IMGKIT_IMAGE *img) {
    IMGKIT_RGBQUAD ramp[256];
    gray_ramp(ramp, 256);
    set_palette(img, ramp, 256, true);
}

// Demands an exact match with gray_ramp, so a ramp running from white to black is refused, as is a
// single colour. The fourth byte of an entry is ignored.
bool imgkit_detail::is_gray_ramp(const IMGKIT_RGBQUAD *pal, int n) {
    IMGKIT_RGBQUAD ramp[256];
    if (n < 2 || n > 256)
        return false;
    gray_ramp(ramp, n);
    for (int i = 0; i < n; ++i)
        if (pal[i].rgbRed != ramp[i].rgbRed || pal[i].rgbGreen != ramp[i].rgbGreen ||
            pal[i].rgbBlue != ramp[i].rgbBlue)
            return false;
    return true;
}

// Requires an image with a palette. Surplus colours are dropped without an error, and entries from
// n upwards keep their old values. The final call carries the change to the header's colour table
// and to the allocator's bitmap, so use this rather than writing to img->palette alone.
void imgkit_detail::set_palette(IMGKIT_IMAGE *img, const IMGKIT_RGBQUAD *pal, int n, bool gray) {
    int cap = 1 << imgkit_bits(img);
    if (n > cap)
        n = cap;
    std::memcpy(img->palette, pal, size_t(n) * sizeof(IMGKIT_RGBQUAD));
    img->colors = n;
    img->imgtype = gray ? IMGKIT_GRAY : 0;
    imgkit_updatebitmapcolortable(img);
}

// Finds how many palette entries a file needs by scanning the pixels, since they may use indices
// beyond img->colors. With colors at 16 and a highest index of 200 the result is 201; with a
// highest index of 9 it stays 16. Only for 1-bit and 8-bit images, as each pixel is read as one
// bit or one byte.
int imgkit_detail::colors_to_write(const IMGKIT_IMAGE *img) {
    const int bits = imgkit_bits(img);
    int used = 0;
    for (int32_t y = 0; y < imgkit_height(img); ++y) {
        const uint8_t *r = row(img, y);
        for (int32_t x = 0; x < imgkit_width(img); ++x) {
            int v = (bits == 1 ? bit_at(r, x) : r[x]) + 1;
            if (v > used)
                used = v;
        }
    }
    if (img->colors > used)
        used = img->colors;
    return used < 1 ? 1 : used > (1 << bits) ? (1 << bits) : used;
}

// src must be valid, as its size is read before any check. out is overwritten without being freed,
// and is left blank if the copy fails.
int imgkit_detail::clone(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *out) {
    int rc = imgkit_allocimage(out, imgkit_width(src), imgkit_height(src), imgkit_bits(src));
    if (rc)
        return rc;
    rc = imgkit_copyimage(src, out);
    if (rc)
        imgkit_freeimage(out);
    return rc;
}

int imgkit_detail::check_decoded_size(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return IMGKIT_BAD_DIMENSIONS;
    // The two INT32_MAX tests come first so that the product cannot overflow 64 bits.
    if (width > INT32_MAX || height > INT32_MAX || width * height > IMGKIT_MAX_DECODED_PIXELS)
        return IMGKIT_TOO_LARGE;
    return IMGKIT_OK;
}

int imgkit_copyimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    int rc = check_pair(src, dst, DEPTH_1 | DEPTH_8 | DEPTH_16 | DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    if (src != dst) {
        // Copies whole rows, padding included, relying on equal width and depth giving both images
        // the same stride.
        std::memcpy(dst->ibuff, src->ibuff, size_t(src->buffwidth) * imgkit_height(src));
        if (src->palette)
            return imgkit_copyimagepalette(src, dst);
    }
    return IMGKIT_OK;
}

int imgkit_copyimagepalette(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst) {
    if (!valid(src) || !valid(dst))
        return IMGKIT_BAD_IMAGE;
    if (!src->palette || !dst->palette)
        return IMGKIT_NO_PALETTE;
    // Tested here because set_palette would silently drop the surplus: 256 colours do not fit a
    // 1-bit image, even if its pixels use only two.
    if (src->colors > (1 << imgkit_bits(dst)))
        return IMGKIT_TOO_MANY_COLORS;
    if (src != dst)
        set_palette(dst, src->palette, src->colors, (src->imgtype & IMGKIT_GRAY) != 0);
    return IMGKIT_OK;
}

int imgkit_updatebitmapcolortable(IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    // Must precede the shift below, which is meant for palette depths and would be undefined for
    // 32 bits.
    if (!img->palette)
        return IMGKIT_NO_PALETTE;
    int cap = 1 << imgkit_bits(img);
    if (img->colors < 0 || img->colors > cap)
        return IMGKIT_TOO_MANY_COLORS;
    // Copies the full capacity, not just img->colors entries, so the palette must always have room
    // for 2 or 256 entries. Only biClrUsed records the smaller number.
    std::memcpy(imgkit_color_table(img), img->palette, size_t(cap) * sizeof(IMGKIT_RGBQUAD));
    img->bmh->biClrUsed = uint32_t(img->colors);
    if (img->hBitmap && g_have_allocator && g_allocator.set_colors)
        g_allocator.set_colors(g_allocator.context, img->hBitmap, img->palette, cap);
    return IMGKIT_OK;
}

int imgkit_setimage(IMGKIT_IMAGE *img, int value) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    if (value < 0 || value > 255)
        return IMGKIT_BAD_VALUE;
    // Sets bytes, not pixels, padding included. The value is an index at 8 bits and the same level
    // in every channel at 24; at 1 bit, 0 and 255 give uniform images, while 1 sets one pixel in
    // eight.
    std::memset(img->ibuff, value, size_t(img->buffwidth) * imgkit_height(img));
    return IMGKIT_OK;
}

int imgkit_getpixelcolor(const IMGKIT_IMAGE *img, int32_t x, int32_t y_from_top, int32_t *value) {
    int rc = check_one(img, DEPTH_1 | DEPTH_8 | DEPTH_24 | DEPTH_32);
    if (rc)
        return rc;
    if (x < 0 || x >= imgkit_width(img) || y_from_top < 0 || y_from_top >= imgkit_height(img))
        return IMGKIT_BAD_RANGE;
    // Rows are stored bottom up, so in an image 10 rows high, y_from_top 0 reads row 9.
    const uint8_t *r = row(img, imgkit_height(img) - 1 - y_from_top);
    switch (imgkit_bits(img)) {
    case 1:
        *value = bit_at(r, x);
        break;
    case 8:
        *value = r[x];
        break;
    // Bytes lie as blue, green, red, and the result is 0xRRGGBB.
    case 24:
        *value = int32_t(r[3 * x + 2]) << 16 | r[3 * x + 1] << 8 | r[3 * x];
        break;
    // The fourth byte lands in the top eight bits, so a value of 128 or more there makes the
    // result negative. Shifting as uint32_t avoids signed overflow.
    default:
        *value = int32_t(uint32_t(r[4 * x + 3]) << 24 | uint32_t(r[4 * x + 2]) << 16 | r[4 * x + 1] << 8 |
                         r[4 * x]);
        break;
    }
    return IMGKIT_OK;
}

void imgkit_freeblock(IMGKIT_BLOCK *block) {
    if (!block)
        return;
    std::free(block->data);
    *block = IMGKIT_BLOCK{};
}

// out is cleared before the image is checked, so a refused save leaves an empty block. Any data it
// held is not freed.
int imgkit_detail::begin_save(const IMGKIT_IMAGE *img, unsigned depths, IMGKIT_BLOCK *out) {
    if (!out)
        return IMGKIT_BAD_VALUE;
    *out = IMGKIT_BLOCK{};
    int rc = check_one(img, depths);
    if (rc)
        return rc;
    if (is_palette_depth(imgkit_bits(img)) && !img->palette)
        return IMGKIT_NO_PALETTE;
    return IMGKIT_OK;
}

int imgkit_detail::to_block(const std::vector<uint8_t> &bytes, IMGKIT_BLOCK *out) {
    *out = IMGKIT_BLOCK{};
    // malloc(0) may return null, which would look like a lack of memory, so an empty result still
    // gets one byte while size stays 0. The caller releases the data with imgkit_freeblock.
    out->data = static_cast<uint8_t *>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!out->data)
        return IMGKIT_NO_MEMORY;
    if (!bytes.empty())
        std::memcpy(out->data, bytes.data(), bytes.size());
    out->size = bytes.size();
    return IMGKIT_OK;
}

// ---------------------------------------------------------------------------------------------

int RowSink::begin_indexed(IMGKIT_IMAGE *img, const IMGKIT_RGBQUAD *pal, int n, bool gray) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    bits_ = imgkit_bits(img);
    // store_indices expands colours into 3 or 4 bytes per pixel for depths other than 1 and 8,
    // which a 16-bit row cannot hold.
    if (bits_ == 16)
        return IMGKIT_BAD_BPP;
    if (n < 1 || n > 256)
        return IMGKIT_BAD_DATA;
    if (bits_ == 1 && n > 2)
        return IMGKIT_BAD_BPP;
    img_ = img;
    // Clearing first makes indices from n upwards come out black instead of a colour left from an
    // earlier image.
    std::memset(pal_, 0, sizeof pal_);
    std::memcpy(pal_, pal, size_t(n) * sizeof(IMGKIT_RGBQUAD));
    // Palette images keep the indices and take the colours themselves; at 24 and 32 bits,
    // store_indices looks each one up in pal_.
    if (is_palette_depth(bits_))
        set_palette(img, pal, n, gray);
    return IMGKIT_OK;
}

int RowSink::begin_color(IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    bits_ = imgkit_bits(img);
    if (bits_ != 24 && bits_ != 32)
        return IMGKIT_BAD_BPP;
    img_ = img;
    return IMGKIT_OK;
}

// Needs a successful begin_indexed first. idx holds one byte per pixel whatever the image's depth,
// and y is a storage row, counted from the bottom.
void RowSink::store_indices(int32_t y, const uint8_t *idx) {
    uint8_t *r = row(img_, y);
    int32_t w = imgkit_width(img_);
    switch (bits_) {
    case 1:
        // Only set bits are written below, so the old row has to be cleared; this zeroes the
        // padding too.
        std::memset(r, 0, size_t(img_->buffwidth));
        for (int32_t x = 0; x < w; ++x)
            if (idx[x] & 1)
                set_bit(r, x, 1);
        break;
    case 8:
        std::memcpy(r, idx, size_t(w));
        break;
    default: {
        int bpp = bits_ / 8;
        for (int32_t x = 0; x < w; ++x) {
            const IMGKIT_RGBQUAD &c = pal_[idx[x]];
            r[bpp * x] = c.rgbBlue;
            r[bpp * x + 1] = c.rgbGreen;
            r[bpp * x + 2] = c.rgbRed;
            // Palette colours carry no alpha here, so the pixel is made opaque.
            if (bpp == 4)
                r[bpp * x + 3] = 255;
        }
    }
    }
}

// Needs a successful begin_color first. The input has four bytes per pixel even for a 24-bit
// image, where the alpha byte is skipped; at 32 bits it is stored unchanged.
void RowSink::store_bgra(int32_t y, const uint8_t *bgra) {
    uint8_t *r = row(img_, y);
    int32_t w = imgkit_width(img_);
    if (bits_ == 32) {
        std::memcpy(r, bgra, size_t(w) * 4);
        return;
    }
    for (int32_t x = 0; x < w; ++x) {
        r[3 * x] = bgra[4 * x];
        r[3 * x + 1] = bgra[4 * x + 1];
        r[3 * x + 2] = bgra[4 * x + 2];
    }
}
