// Bitmaps and DIB sections: pixel formats, creation, conversion to and from packed DIBs, and
// single pixels.

#include <algorithm>
#include <climits>
#include <cstring>

#include "gdi_internal.h"
#include "gdi_print_page.h"

namespace w32gdi {

// Stores pixels as packed raw values in one Bitmap type, and turns them into colours only when two
// formats differ. Creation calls check their arguments, get zeroed storage from makeBitmap and
// register the result as a handle. DIB headers pass through readDibFormat into a DibFormat, which
// either shapes a new bitmap or describes a wrapper over the caller's memory. Pixel traffic then
// runs through get, toColor, fromColor and set, so a new depth has to be added to those four and
// to validDepth. The palette and the rgb565 flag decide what a raw value means and must travel
// with the pixels.
int dibStride(int width, int bpp) {
    // Rounds the row up to whole 32-bit units, as DIB rows require: 10 pixels at 24 bits are 240
    // bits, (240 + 31) / 32 = 8 units, so 32 bytes. The 64-bit product keeps wide rows from
    // overflowing before the division.
    return (int)((((int64_t)width * bpp + 31) / 32) * 4);
}

namespace {

// Bitmaps larger than this many bytes of pixels are refused rather than allocated.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 31;

// Gives a full table of 2, 16 or 256 entries for indexed depths and an empty one for deeper
// formats, whose values carry the colour themselves.
std::vector<RGBQUAD> defaultPalette(int bpp) {
    std::vector<RGBQUAD> p;
    if (bpp == 1) {
        p = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (bpp == 4) {
        static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // The table above is written red, green, blue, while RGBQUAD begins with blue, hence the
        // reversed order.
        for (auto &c : vga)
            p.push_back({c[2], c[1], c[0], 0});
    } else if (bpp == 8) {
        for (int i = 0; i < 256; ++i) {
            // The first 216 entries are a 6 x 6 x 6 colour cube in steps of 51, with blue changing
            // fastest. Index 100 is 2 * 36 + 4 * 6 + 4, giving red 102, green 204, blue 204.
            if (i < 216) {
                p.push_back({(BYTE)((i % 6) * 51), (BYTE)((i / 6 % 6) * 51), (BYTE)((i / 36) * 51), 0});
            } else {
                // The last 40 entries are a grey ramp: index 216 gives 0 and index 255 gives 39 *
                // 255 / 39 = 255.
                BYTE g = (BYTE)((i - 216) * 255 / 39);
                p.push_back({g, g, g, 0});
            }
        }
    }
    return p;
}

bool validDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

} // namespace

// Returns null for a bad size, depth or total and sets no error, so the callers choose the error
// code. Pixels start at zero, which is index 0 in indexed formats and black in the others.
std::shared_ptr<Bitmap> makeBitmap(int width, int height, int bpp) {
    if (width <= 0 || height <= 0 || !validDepth(bpp))
        return nullptr;
    int64_t stride = (((int64_t)width * bpp + 31) / 32) * 4;
    if (stride * height > kMaxBitmapBytes)
        return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->width = width;
    b->height = height;
    b->bpp = bpp;
    b->stride = (int)stride;
    b->storage.assign((size_t)(stride * height), 0);
    // bits points into the bitmap's own storage, so storage must not be resized afterwards.
    b->bits = b->storage.data();
    b->palette = defaultPalette(bpp);
    return b;
}

// Returns the raw value: a palette index up to 8 bits, packed channels above. Neither coordinate
// is checked, so callers must stay inside the bitmap.
uint32_t Bitmap::get(int x, int y) const {
    const BYTE *r = row(y);
    switch (bpp) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
    case 8:
        return r[x];
    case 16:
        return (uint32_t)(r[2 * x] | (r[2 * x + 1] << 8));
    case 24:
        return (uint32_t)(r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16));
    default: {
        uint32_t v;
        // Copying the bytes avoids an aligned 32-bit read, which matters when bits points at a
        // caller's buffer of unknown alignment.
        std::memcpy(&v, r + 4 * x, 4);
        return v;
    }
    }
}

// Mirrors get. Below 8 bits a byte is shared by several pixels, so the neighbours' bits are masked
// and kept; excess high bits of v are dropped.
void Bitmap::set(int x, int y, uint32_t v) {
    BYTE *r = row(y);
    switch (bpp) {
    case 1: {
        BYTE m = (BYTE)(0x80 >> (x & 7));
        r[x >> 3] = (BYTE)((v & 1) ? (r[x >> 3] | m) : (r[x >> 3] & ~m));
        break;
    }
    case 4:
        r[x >> 1] =
            (BYTE)((x & 1) ? ((r[x >> 1] & 0xF0) | (v & 0x0F)) : ((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4)));
        break;
    case 8:
        r[x] = (BYTE)v;
        break;
    case 16:
        r[2 * x] = (BYTE)v;
        r[2 * x + 1] = (BYTE)(v >> 8);
        break;
    case 24:
        r[3 * x] = (BYTE)v;
        r[3 * x + 1] = (BYTE)(v >> 8);
        r[3 * x + 2] = (BYTE)(v >> 16);
        break;
    default:
        std::memcpy(r + 4 * x, &v, 4);
        break;
    }
}

COLORREF Bitmap::toColor(uint32_t v) const {
    if (bpp <= 8) {
        // A DIB may bring a table shorter than its depth allows, so an index past the end reads as
        // black instead of running off the palette.
        if (v >= palette.size())
            return 0;
        const RGBQUAD &q = palette[v];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    if (bpp == 16) {
        uint32_t r, g, b = v & 31;
        if (rgb565) {
            r = (v >> 11) & 31;
            g = (v >> 5) & 63;
            // Repeating the high bits in the low ones stretches a channel over the full range: 31
            // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A plain shift would turn white
            // into 248.
            return RGB((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
        }
        r = (v >> 10) & 31;
        g = (v >> 5) & 31;
        return RGB((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    // The raw value holds red in bits 16 to 23, whereas COLORREF holds it in the low byte, so the
    // channels are swapped here and back in fromColor.
    return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
}

uint32_t Bitmap::fromColor(COLORREF c) const {
    c = plainColor(c);
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // Picks the palette entry with the smallest squared distance. The strict comparison gives ties
    // to the lowest index, and an empty palette yields 0.
    if (bpp <= 8) {
        uint32_t best = 0;
        int bestDist = INT_MAX;
        for (size_t i = 0; i < palette.size(); ++i) {
            int dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = (uint32_t)i;
                if (d == 0)
                    break;
            }
        }
        return best;
    }
    // Low bits are cut off, so a colour may not survive the round trip: red 200 is stored as 25
    // and read back as 206.
    if (bpp == 16) {
        if (rgb565)
            return (uint32_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        return (uint32_t)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    return (uint32_t)((r << 16) | (g << 8) | b);
}

// True when a raw value means the same colour in both bitmaps, which lets copies skip the colour
// conversion.
bool Bitmap::samePixelFormat(const Bitmap &o) const {
    if (bpp != o.bpp)
        return false;
    if (bpp == 16)
        return rgb565 == o.rgb565;
    if (bpp <= 8) {
        if (palette.size() != o.palette.size())
            return false;
        for (size_t i = 0; i < palette.size(); ++i) {
            // Three bytes cover blue, green and red; the reserved byte has no effect on colour and
            // may differ.
            if (std::memcmp(&palette[i], &o.palette[i], 3) != 0)
                return false;
        }
    }
    return true;
}

namespace {

// A DIB header and colour table checked and read: depth, size, direction, palette, masks.
struct DibFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    bool rgb565 = false;
    std::vector<RGBQUAD> palette;
};

// Fills f from the header. On false, f may be partly filled and must not be used.
bool readDibFormat(const BITMAPINFO *bmi, UINT usage, DibFormat *f) {
    if (!bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS)
        return false;
    const BITMAPINFOHEADER &h = bmi->bmiHeader;
    // INT32_MIN is refused because the negation below cannot represent its positive value.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || !validDepth(h.biBitCount))
        return false;
    f->width = h.biWidth;
    f->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f->topDown = h.biHeight < 0;
    f->bpp = h.biBitCount;
    const BYTE *after = reinterpret_cast<const BYTE *>(bmi) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, after, sizeof masks);
        // Only mask layouts that toColor and fromColor can handle pass: 5-6-5 and 5-5-5 at 16
        // bits, and 8-8-8 at 32. Masks at another depth are refused.
        if (f->bpp == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
            f->rgb565 = true;
        } else if (!(f->bpp == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) &&
                   !(f->bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) {
            return false;
        }
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    if (f->bpp <= 8) {
        // Zero biClrUsed means a full table. Larger counts are capped: at 4 bits, 20 becomes 16,
        // while 5 stays 5.
        size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t(1) << f->bpp) : size_t(1) << f->bpp;
        const RGBQUAD *colors = reinterpret_cast<const RGBQUAD *>(after);
        f->palette.assign(colors, colors + n);
    }
    return true;
}

std::shared_ptr<Bitmap> bitmapFor(const DibFormat &f) {
    auto b = makeBitmap(f.width, f.height, f.bpp);
    if (!b)
        return nullptr;
    b->topDown = f.topDown;
    b->rgb565 = f.rgb565;
    if (f.bpp <= 8)
        b->palette = f.palette;
    return b;
}

// Format of bitmaps made compatible with a device context.
std::shared_ptr<Bitmap> compatibleBitmap(const DC *dc, int w, int h) {
    // A memory DC hands on the format of its selected bitmap, so a 1-bit bitmap there gives
    // another 1-bit one. Other DCs use the device depth, and no DC means 32 bits.
    if (dc && dc->dcKind == DCKind::Memory && dc->bitmap) {
        auto b = makeBitmap(w, h, dc->bitmap->bpp);
        if (b) {
            b->palette = dc->bitmap->palette;
            b->rgb565 = dc->bitmap->rgb565;
        }
        return b;
    }
    return makeBitmap(w, h, dc ? dc->device.bitsPerPixel : 32);
}

// Copies pixels between bitmaps of any two formats, colour by colour (indices and raw values
// when the formats agree).
void convertInto(const Bitmap &src, Bitmap &dst) {
    bool same = src.samePixelFormat(dst);
    // Only the overlap is written: 10 x 10 into 8 x 12 fills 8 x 10 and leaves the other rows of
    // dst as they were.
    for (int y = 0; y < std::min(src.height, dst.height); ++y) {
        for (int x = 0; x < std::min(src.width, dst.width); ++x) {
            uint32_t v = src.get(x, y);
            dst.set(x, y, same ? v : dst.fromColor(src.toColor(v)));
        }
    }
}

// A bitmap over bits that the caller owns (not copied).
std::shared_ptr<Bitmap> wrapDib(const DibFormat &f, const void *bits) {
    auto b = std::make_shared<Bitmap>();
    b->width = f.width;
    b->height = f.height;
    b->bpp = f.bpp;
    b->topDown = f.topDown;
    b->rgb565 = f.rgb565;
    b->stride = dibStride(f.width, f.bpp);
    // The storage vector stays empty and the caller's buffer must outlive the wrapper. The const
    // is cast away because GetDIBits writes through such a wrapper; one made from input bits must
    // only be read.
    b->bits = const_cast<BYTE *>(static_cast<const BYTE *>(bits));
    b->palette = f.bpp <= 8 ? f.palette : std::vector<RGBQUAD>{};
    return b;
}

} // namespace

std::shared_ptr<Bitmap> wrapDibBits(const BITMAPINFO *bmi, UINT usage, const void *bits) {
    DibFormat f;
    if (!bits || !readDibFormat(bmi, usage, &f))
        return nullptr;
    return wrapDib(f, bits);
}

} // namespace w32gdi

using namespace w32gdi;

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void *lpBits) {
    if (nPlanes != 1 || !validDepth((int)nBitCount) || nWidth < 0 || nHeight < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (nWidth == 0 || nHeight == 0)
        return (HBITMAP)registerObject(makeBitmap(1, 1, 1));
    auto b = makeBitmap(nWidth, nHeight, (int)nBitCount);
    // The arguments were checked above, so null here means the size limit was exceeded.
    if (!b) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpBits) {
        // Device-dependent bits: rows top-down, each padded to a multiple of 2 bytes.
        size_t rowBytes = (size_t)(((int64_t)nWidth * nBitCount + 15) / 16) * 2;
        const BYTE *in = static_cast<const BYTE *>(lpBits);
        // Input rows are never longer than stored ones, as 2-byte padding is no wider than 4-byte:
        // one 8-bit pixel takes 2 bytes in and 4 stored, and the rest stays zero.
        for (int y = 0; y < nHeight; ++y)
            std::memcpy(b->row(y), in + rowBytes * (size_t)y, rowBytes);
    }
    return (HBITMAP)registerObject(b);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    std::shared_ptr<DC> dc;
    if (hdc && !(dc = lookupDC(hdc)))
        return nullptr;
    if (cx < 0 || cy < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (cx == 0 || cy == 0)
        return (HBITMAP)registerObject(makeBitmap(1, 1, 1));
    auto b = compatibleBitmap(dc.get(), cx, cy);
    if (!b) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return (HBITMAP)registerObject(b);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO *pbmi, UINT usage, void **ppvBits, HANDLE hSection,
                         DWORD) {
    // Cleared first so that each failure below leaves the caller with a null pointer.
    if (ppvBits)
        *ppvBits = nullptr;
    if (hdc && !lookupDC(hdc))
        return nullptr;
    DibFormat f;
    if (hSection || !readDibFormat(pbmi, usage, &f)) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = bitmapFor(f);
    if (!b) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // SetDIBColorTable accepts only bitmaps that carry this flag.
    b->dibSection = true;
    // The caller draws straight into the bitmap's storage, so the pointer is valid only while the
    // bitmap exists.
    if (ppvBits)
        *ppvBits = b->bits;
    return (HBITMAP)registerObject(b);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *pbmih, DWORD flInit, const void *pjBits,
                       const BITMAPINFO *pbmi, UINT iUsage) {
    std::shared_ptr<DC> dc;
    if (hdc && !(dc = lookupDC(hdc)))
        return nullptr;
    if (!pbmih || pbmih->biWidth <= 0 || pbmih->biHeight == 0 || pbmih->biHeight == INT32_MIN) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int h = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    auto b = compatibleBitmap(dc.get(), pbmih->biWidth, h);
    if (!b) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // pbmih gave only the size, and the DC gave the format. The source pixels are described by
    // pbmi and converted; without CBM_INIT the bitmap stays zeroed.
    if (flInit & CBM_INIT) {
        auto src = wrapDibBits(pbmi, iUsage, pjBits);
        if (!src) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        convertInto(*src, *b);
    }
    return (HBITMAP)registerObject(b);
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
    if (!lookupDC(hdc))
        return 0;
    auto b = lookup<Bitmap>(hbm, Kind::Bitmap);
    if (!b)
        return 0;
    if (!lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER &h = lpbmi->bmiHeader;
    if (!lpvBits && h.biBitCount == 0) {
        // Describe the bitmap.
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = (WORD)b->bpp;
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)(dibStride(b->width, b->bpp) * b->height);
        h.biClrUsed = 0;
        return 1;
    }
    if (h.biWidth != b->width || !validDepth(h.biBitCount) ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool topDown = h.biHeight < 0;
    int outHeight = topDown ? -h.biHeight : h.biHeight;
    if (outHeight == 0)
        return 0;
    h.biSizeImage = (DWORD)(dibStride(b->width, h.biBitCount) * b->height);
    // The output's colour table: the bitmap's own for the same depth, else the default one.
    std::vector<RGBQUAD> palette;
    if (h.biBitCount <= 8) {
        // A one-pixel bitmap is made just to obtain the default palette of the requested depth.
        palette = (h.biBitCount == b->bpp) ? b->palette : makeBitmap(1, 1, h.biBitCount)->palette;
        // Padding to the full table matters because all 2^depth entries are copied out. The caller
        // needs room for them after the header: 1024 bytes at 8 bits.
        palette.resize(size_t(1) << h.biBitCount, RGBQUAD{0, 0, 0, 0});
        std::memcpy(reinterpret_cast<BYTE *>(lpbmi) + h.biSize, palette.data(),
                    palette.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    } else if (h.biBitCount == 16) {
        // The wrapper below leaves rgb565 false, so 16-bit output is 5-5-5, and the header has to
        // say so.
        h.biCompression = BI_RGB;
    }
    if (!lpvBits)
        return 1;
    DibFormat f;
    f.width = b->width;
    f.height = outHeight;
    f.topDown = topDown;
    f.bpp = h.biBitCount;
    f.palette = palette;
    auto out = wrapDib(f, lpvBits);
    bool same = b->samePixelFormat(*out);
    // Scan lines count from the bottom row in both bitmaps.
    int copied = 0;
    for (UINT line = start; line < start + cLines && (int)line < b->height && (int)line < outHeight; ++line) {
        int sy = b->height - 1 - (int)line, dy = outHeight - 1 - (int)line;
        for (int x = 0; x < b->width; ++x) {
            uint32_t v = b->get(x, sy);
            out->set(x, dy, same ? v : out->fromColor(b->toColor(v)));
        }
        ++copied;
    }
    return copied;
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD *prgbq) {
    auto dc = lookupDC(hdc);
    if (!dc || !prgbq)
        return 0;
    if (!dc->bitmap || !dc->bitmap->dibSection || dc->bitmap->bpp > 8)
        return 0;
    auto &pal = dc->bitmap->palette;
    UINT n = 0;
    // Changes the meaning of existing pixels without touching them. Entries past the table are
    // ignored: 5 entries from index 14 of 16 store 2.
    for (; n < cEntries && iStart + n < pal.size(); ++n)
        pal[iStart + n] = prgbq[n];
    return n;
}

namespace {

// The device pixel (x, y) in bitmap pixels, when it can be read or drawn.
bool pixelAt(const DC &dc, int x, int y, int *bx, int *by) {
    if (!dc.bitmap)
        return false;
    pixman_region32_t vis;
    bool ok = visibleRegion(dc, &vis);
    *bx = x + dc.viewportOrg.x + dc.origin.x;
    *by = y + dc.viewportOrg.y + dc.origin.y;
    // GetPixel and SetPixel make no other range check before reaching get and set.
    ok = ok && pixman_region32_contains_point(&vis, *bx, *by, nullptr);
    pixman_region32_fini(&vis);
    return ok;
}

} // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = lookupDC(hdc);
    int bx, by;
    if (!dc || !pixelAt(*dc, x, y, &bx, &by))
        return CLR_INVALID;
    return dc->bitmap->toColor(dc->bitmap->get(bx, by));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = lookupDC(hdc);
    int bx, by;
    if (!dc || !pixelAt(*dc, x, y, &bx, &by))
        return (COLORREF)-1;
    uint32_t v = dc->bitmap->fromColor(color);
    dc->bitmap->set(bx, by, v);
    if (VectorPage *vp = vectorPage(*dc)) {
        cairo_t *cr = vp->begin(*dc);
        // bx includes the DC origin, which is taken off again for the page's own coordinates.
        cairo_rectangle(cr, bx - dc->origin.x, by - dc->origin.y, 1, 1);
        // Uses the colour as stored, so the page and the bitmap agree after rounding; the return
        // value is that same colour.
        setColor(cr, dc->bitmap->toColor(v));
        cairo_fill(cr);
        vp->end();
    }
    return dc->bitmap->toColor(v);
}
