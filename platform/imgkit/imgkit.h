#pragma once
// The imaging kit: raster images held as bottom-up device-independent bitmaps (rows padded to 4
// bytes, 1, 8, 16, 24 or 32 bits per pixel, palettes for 1 and 8 bits), their codecs (BMP, GIF,
// JPEG, PNG, TIFF, TGA), depth conversions, geometry and pixel filters. Every operation is a plain
// function over an image descriptor that returns 0 on success or a negative kit error code whose
// text imgkit_error_text gives; an operation writes only its destination.

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Bitmap structures, laid out as in a packed device-independent bitmap.

#pragma pack(push, 1)
struct IMGKIT_BITMAPFILEHEADER {
    uint16_t bfType; // "BM"
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)

struct IMGKIT_BITMAPINFOHEADER {
    uint32_t biSize; // 40
    int32_t biWidth;
    int32_t biHeight; // positive: bottom-up rows
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct IMGKIT_RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

static_assert(sizeof(IMGKIT_BITMAPFILEHEADER) == 14);
static_assert(sizeof(IMGKIT_BITMAPINFOHEADER) == 40);
static_assert(sizeof(IMGKIT_RGBQUAD) == 4);

constexpr uint32_t IMGKIT_BI_RGB = 0;
constexpr uint32_t IMGKIT_BI_RLE8 = 1;
constexpr uint32_t IMGKIT_BI_RLE4 = 2;
constexpr uint32_t IMGKIT_BI_BITFIELDS = 3;

// ---------------------------------------------------------------------------------------------
// Error codes. Every operation returns IMGKIT_OK or one of these.

enum : int {
    IMGKIT_OK = 0,
    IMGKIT_BAD_RANGE = -1,        // a position or area outside the image
    IMGKIT_NO_MEMORY = -2,        // allocation failed
    IMGKIT_BAD_OPEN = -3,         // a file could not be opened
    IMGKIT_BAD_READ = -4,         // a file could not be read
    IMGKIT_BAD_VALUE = -5,        // a parameter (mode, amount, divisor, quality) out of range
    IMGKIT_BAD_DIMENSIONS = -6,   // width or height not positive
    IMGKIT_BAD_WRITE = -7,        // a file could not be written
    IMGKIT_BAD_FORMAT = -8,       // the data is not a file of the expected format
    IMGKIT_BAD_DATA = -9,         // the file's data is damaged or truncated
    IMGKIT_BAD_COMPRESSION = -10, // compression or layout not supported
    IMGKIT_TOO_LARGE = -11,       // more pixels than IMGKIT_MAX_DECODED_PIXELS
    IMGKIT_SIZE_MISMATCH = -12,   // source and destination sizes differ
    IMGKIT_BPP_MISMATCH = -13,    // source and destination depths differ
    IMGKIT_BAD_IMAGE = -14,       // a descriptor without pixels or header
    IMGKIT_NO_PALETTE = -15,      // the image has no palette
    IMGKIT_TOO_MANY_COLORS = -16, // a palette larger than the image's colour table
    IMGKIT_GIF_ERROR = -21,
    IMGKIT_JPEG_ERROR = -23,
    IMGKIT_PNG_ERROR = -25,
    IMGKIT_BAD_BPP = -26, // bits per pixel not supported by the operation
    IMGKIT_TIFF_ERROR = -28,
};

// The kit's text for a code from -1 to -69, or nullptr for any other code.
const char *imgkit_error_text(int code);

// The largest width × height a decoder accepts; a file whose header asks for more is refused
// with IMGKIT_TOO_LARGE before anything is allocated (8192 × 8192 pixels).
constexpr int64_t IMGKIT_MAX_DECODED_PIXELS = int64_t(1) << 26;

// The most bytes of pixels one image holds (the header's image size is 32 bits).
constexpr int64_t IMGKIT_MAX_IMAGE_BYTES = INT32_MAX;

// The largest file the TGA file reader loads into memory.
constexpr int64_t IMGKIT_MAX_FILE_BYTES = int64_t(1) << 30;

// ---------------------------------------------------------------------------------------------
// Images.

constexpr int32_t IMGKIT_GRAY = 1; // flag of IMGKIT_IMAGE::imgtype: the palette is a gray ramp

struct IMGKIT_IMAGE {
    uint8_t *ibuff = nullptr;               // pixels, row 0 at the bottom
    int32_t buffwidth = 0;                  // bytes per row, a multiple of 4
    IMGKIT_BITMAPINFOHEADER *bmh = nullptr; // the bitmap's header, its colour table right after
    IMGKIT_RGBQUAD *palette = nullptr;      // 2^bits entries at 1 and 8 bits, else nullptr
    int32_t colors = 0;                     // palette entries in use
    int32_t imgtype = 0;                    // IMGKIT_GRAY or 0
    void *hBitmap = nullptr;                // handle from the section allocator, or nullptr
};

inline int32_t imgkit_width(const IMGKIT_IMAGE *img) {
    return img->bmh->biWidth;
}
inline int32_t imgkit_height(const IMGKIT_IMAGE *img) {
    return img->bmh->biHeight;
}
inline int32_t imgkit_bits(const IMGKIT_IMAGE *img) {
    return img->bmh->biBitCount;
}
// The bitmap's colour table (2^bits entries after the header), as GDI sees it.
inline IMGKIT_RGBQUAD *imgkit_color_table(const IMGKIT_IMAGE *img) {
    return reinterpret_cast<IMGKIT_RGBQUAD *>(img->bmh + 1);
}

// Where an image's pixels live. By default the kit allocates them itself; a graphics layer that
// must draw the same pixels installs an allocator: create makes a bitmap section for the header
// given (its colour table follows the header), sets *bits to the section's zeroed pixel buffer
// and returns the section's handle (nullptr on failure); destroy frees it; set_colors (may be
// nullptr) copies n colour-table entries into the section when the kit updates its colour table.
struct IMGKIT_SECTION_ALLOCATOR {
    void *(*create)(void *context, const IMGKIT_BITMAPINFOHEADER *header, uint8_t **bits);
    void (*destroy)(void *context, void *handle);
    void (*set_colors)(void *context, void *handle, const IMGKIT_RGBQUAD *colors, int n);
    void *context;
};

// Starts and stops the kit. The allocator (may be nullptr) serves every image allocated until
// imgkit_deinitialize; images must be freed before the allocator goes.
int imgkit_initialize(const IMGKIT_SECTION_ALLOCATOR *allocator);
int imgkit_deinitialize();

// The resolution an image was made for, in pixels per metre, kept in its header; 0 when none was
// given, and the writers then write 72 dots per inch. A new image has none.
int imgkit_setresolution(IMGKIT_IMAGE *img, int32_t xPixelsPerMeter, int32_t yPixelsPerMeter);

// Allocates a width × height image of 1, 4, 8, 16, 24 or 32 bits (4 is stored as 8) with zeroed
// pixels; palette images get a black-to-white ramp of 2^bits entries and the gray mark.
int imgkit_allocimage(IMGKIT_IMAGE *img, int32_t width, int32_t height, int32_t bits);
void imgkit_freeimage(IMGKIT_IMAGE *img);
// Copies pixels, palette, colour count and gray mark into an image of the same size and depth.
int imgkit_copyimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// Copies the palette, colour count and gray mark alone.
int imgkit_copyimagepalette(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// Writes the descriptor's palette into the bitmap's colour table.
int imgkit_updatebitmapcolortable(IMGKIT_IMAGE *img);
// Sets every pixel byte to value (0 to 255).
int imgkit_setimage(IMGKIT_IMAGE *img, int value);
// The stored value at column x, row y counted from the top: the index at 1 and 8 bits, the
// colour as 0xRRGGBB at 24 bits and 0xAARRGGBB at 32 bits.
int imgkit_getpixelcolor(const IMGKIT_IMAGE *img, int32_t x, int32_t y_from_top, int32_t *value);

// ---------------------------------------------------------------------------------------------
// Geometry. Source and destination may be the same image for mirror and flip.

int imgkit_mirrorimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
int imgkit_flipimage(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// Rotates counterclockwise about the centres of both images; destination pixels the rotated
// source does not cover are left as they are. Any depth; source and destination depths equal.
int imgkit_rotate(double degrees_ccw, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// Resizes into the destination's size. Mode 0 replicates pixels (any depth); mode 1 interpolates
// (8, 24 and 32 bits).
int imgkit_resizeex(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int mode);

// ---------------------------------------------------------------------------------------------
// Depth conversions.

int imgkit_convert1bitto8bit(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// A 1- or 8-bit image to 24 bits through its palette.
int imgkit_convertpaltorgb(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// 24 (or 32) bits to 8 bits with up to 256 colours the kit chooses (median cut), each pixel
// mapped to the nearest of them.
int imgkit_convertrgbtopal(int palcolors, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// An 8-, 24- or 32-bit image onto the destination's palette: mode 2 nearest colour, mode 3
// Floyd-Steinberg dithering.
constexpr int IMGKIT_MATCH_NEAREST = 2;
constexpr int IMGKIT_MATCH_DITHER = 3;
int imgkit_matchcolorimageex(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int mode);
// 24 bits to 8 bits by colour scatter: option 0 onto a fixed 3-3-2 palette, option 1 onto
// palcolors colours chosen from the image; either way the quantization error is scattered
// over neighbouring pixels by an ordered pattern.
int imgkit_colorscatter(int palcolors, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst, int option);
// 24 (or 32) bits to an 8-bit gray image with a gray-ramp palette.
int imgkit_colortogray(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// A 16-bit gray image (little-endian samples) to 8-bit gray.
int imgkit_convertgray16to8(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
// A packed DIB (header, masks, colour table, bits; size bytes in all) to a new image of its
// size and depth (4 bits become 8). The caller frees the image.
int imgkit_dibtoimage(const void *dib, size_t size, IMGKIT_IMAGE *img);
// The bits of a device bitmap, as described by header and colour table (colors may be nullptr
// above 8 bits), to a new 24-bit image. The caller frees the image.
int imgkit_bitmapbitstoimage(const IMGKIT_BITMAPINFOHEADER *header, const IMGKIT_RGBQUAD *colors,
                             const void *bits, size_t bits_size, IMGKIT_IMAGE *img);

// ---------------------------------------------------------------------------------------------
// Files. Information fills what the header says; loading decodes into a prepared image of the
// file's size whose depth is one the format yields (see each loader). Saving fills a memory block
// that the caller frees with imgkit_freeblock.

struct IMGKIT_FILEINFO {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits_per_pixel = 0; // of the colour samples; alpha excluded except at BMP 32 bits
    int32_t colors = 0;         // palette entries, 0 without a palette
    int32_t compression = 0;    // BMP: IMGKIT_BI_*; TGA: image type; else 0
    int32_t color_type = 0;     // PNG colour type (0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA)
    int32_t has_alpha = 0;      // the file carries an alpha channel
};

struct IMGKIT_BLOCK {
    uint8_t *data = nullptr;
    size_t size = 0;
};
void imgkit_freeblock(IMGKIT_BLOCK *block);

// BMP: bit counts 1, 4, 8, 16, 24, 32; uncompressed, RLE8, RLE4 and bit fields. A 1-bit file loads
// into 1 bit, 4 and 8 into 8, 16 and 24 into 24, 32 into 32; 16 also into 16 unchanged, and any
// file into 24 or 32. Uncompressed 32-bit files whose alpha bytes are all 0 load opaque.
constexpr int IMGKIT_BMP_NONE = 0;
constexpr int IMGKIT_BMP_RLE8 = 1;
int imgkit_bmpinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info);
int imgkit_loadbmpfrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img);
// 1, 8, 16, 24 or 32 bits uncompressed; IMGKIT_BMP_RLE8 needs an 8-bit image.
int imgkit_savebmptobuffer(const IMGKIT_IMAGE *img, int compression, IMGKIT_BLOCK *out);

// GIF: the first image of the file, placed on its logical screen. bits_per_pixel is 1 for
// two-colour files and 8 otherwise; loads into that depth, or 8, 24 or 32 bits.
int imgkit_gifinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info);
int imgkit_loadgiffrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img);
// 1 or 8 bits; no transparent colour, not interlaced.
int imgkit_savegiftobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out);

// JPEG: gray files report 8 bits, colour files 24; gray files load into 8 or 24 bits, colour
// files into 24. Any warning of the decoder (a truncated or corrupt stream) fails the load.
int imgkit_jpeginfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info);
int imgkit_loadjpgfrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img);
// 8 or 24 bits, quality 1 to 100. An 8-bit image with a gray-ramp palette is written gray, any
// other 8-bit image in the colours of its palette.
int imgkit_savejpgtobuffer(const IMGKIT_IMAGE *img, int quality, IMGKIT_BLOCK *out);

// PNG: bits_per_pixel is the bit depth times the colour samples. A 1-bit file loads into 1 bit,
// palette and gray files of up to 8 bits into 8, any file into 24 (or 32, alpha in the fourth
// byte). With alpha not nullptr (an 8-bit image of the same size) the file's alpha goes there
// too (255 where the file has none).
int imgkit_pnginfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info);
int imgkit_loadpngfrombufferwithalpha(const void *buf, size_t size, IMGKIT_IMAGE *img, IMGKIT_IMAGE *alpha);
// 1, 8 or 24 bits.
int imgkit_savepngtobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out);

// TIFF: bits_per_pixel is bits per sample times samples (extra samples excluded). Loads 1-bit
// files into 1 bit, palette and gray files of up to 8 bits into 8 (strips or tiles; extra
// samples are skipped), 16-bit gray into 16 (little-endian samples), and any file into 24 (or
// 32, with alpha).
int imgkit_tiffinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info);
int imgkit_loadtiffrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img);
// 1, 8 or 24 bits, uncompressed.
int imgkit_savetiftobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out);

// TGA, by file name: types 1, 2, 3, 9, 10, 11. Colour-mapped and gray files of 8 bits load into 8
// bits, every file into 24. A file larger than IMGKIT_MAX_FILE_BYTES is refused.
constexpr int IMGKIT_TGA_NONE = 0;
constexpr int IMGKIT_TGA_RLE = 1;
int imgkit_tgainfo(const char *filename, IMGKIT_FILEINFO *info);
int imgkit_loadtga(const char *filename, IMGKIT_IMAGE *img);
// A 24-bit image, plain or run-length encoded, written to a temporary file beside the name and
// renamed over it.
int imgkit_savetga(const char *filename, const IMGKIT_IMAGE *img, int compression);

// ---------------------------------------------------------------------------------------------
// Filters, source to destination of the same size and depth (they may be the same image). 8-bit
// images are filtered on their index bytes; "1, 8, 24" filters also take 1-bit images.

int imgkit_blur(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);                        // 8, 24
int imgkit_blurthresh(int threshold, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);   // 8, 24
int imgkit_brightenimage(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);   // 8, 24
int imgkit_brightenmidrange(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);            // 8, 24
int imgkit_dilate(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);          // 1, 8, 24
int imgkit_erode(int amount, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);           // 1, 8, 24
int imgkit_gammabrighten(double gamma, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst); // 8, 24
int imgkit_histobrighten(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);               // 8, 24
int imgkit_histoequalize(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);               // 8, 24
int imgkit_kodalith(int threshold, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);     // 8, 24
// A ksize × ksize kernel of signed bytes, row by row (first row on top), divided by divisor
// (0 gives IMGKIT_BAD_VALUE). 1, 8, 24.
int imgkit_matrixconv(const int8_t *kernel, int ksize, int divisor, const IMGKIT_IMAGE *src,
                      IMGKIT_IMAGE *dst);
int imgkit_negative(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);               // 1, 8, 24
int imgkit_outline(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);                // 8, 24
int imgkit_removenoise(int range, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst); // 8, 24, median
int imgkit_pixellize(int range, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);   // 8, 24
int imgkit_sharpen(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);                // 8, 24
int imgkit_sharpengentle(const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);          // 8, 24
// The same 256-entry table applied to every colour byte. 8, 24.
int imgkit_usetable(const uint8_t *table, const IMGKIT_IMAGE *src, IMGKIT_IMAGE *dst);
