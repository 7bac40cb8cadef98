// Start-up and shut-down, pens, paths, brushes and bitmaps in memory.

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>

#include "gdi_internal.h"
#include "gdiplus_internal.h"

using namespace Gdiplus;

namespace w32gdip {

namespace {

// Bitmaps with more pixel bytes than this are refused (the GDI stand-in's limit too).
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 31;

// A function-local static is built on first use, so a start-up call made while other globals are
// still being constructed finds a working mutex. It guards the token set and nextToken.
std::mutex &startupMutex() {
    static std::mutex m;
    return m;
}
std::set<ULONG_PTR> &liveTokens() {
    static std::set<ULONG_PTR> t;
    return t;
}
// Mirrors whether liveTokens() holds anything. It is written only under startupMutex() but read
// without it, which keeps the check at the head of the flat functions cheap.
std::atomic<bool> started{false};
// Counts up from 1, so the first tokens differ from the 0 that noHook hands out. Advanced only
// under startupMutex().
ULONG_PTR nextToken = 1;

Status WINAPI noHook(ULONG_PTR *token) {
    if (token)
        *token = 0;
    return Ok;
}
void WINAPI noUnhook(ULONG_PTR) {}

} // namespace

// The acquire load pairs with the release stores in GdiplusStartup and GdiplusShutdown.
bool isStarted() {
    return started.load(std::memory_order_acquire);
}

bool isSupportedFormat(PixelFormat f) {
    return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
           f == PixelFormat32bppPARGB;
}

// Everything but 24-bit counts as 4 bytes, which holds only for formats that isSupportedFormat
// accepts, so that check has to come first.
int bytesPerPixel(PixelFormat f) {
    return f == PixelFormat24bppRGB ? 3 : 4;
}

// Formats without alpha come out opaque, straight ARGB is multiplied here, and PARGB passes
// through unchanged. For example, ARGB 0x80FF0000 becomes 0x80800000, since div255(255 * 128) is
// 128. Coordinates are not checked; callers keep them inside the bitmap.
uint32_t BitmapImpl::premultipliedAt(int x, int y) const {
    const BYTE *p = pixel(x, y);
    if (format == PixelFormat24bppRGB)
        return 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    uint32_t v;
    // Copied rather than read through a uint32_t pointer, because scan0 may be a caller's buffer
    // of unknown alignment.
    std::memcpy(&v, p, 4);
    if (format == PixelFormat32bppRGB)
        return v | 0xFF000000u;
    return format == PixelFormat32bppARGB ? premultiply(v) : v;
}

// Takes a straight colour and stores it in the bitmap's own format: 24-bit drops the alpha, PARGB
// multiplies it in, and 32-bit RGB keeps the alpha byte, which premultipliedAt later overrides
// with 255. Coordinates are not checked here either.
void BitmapImpl::setStraight(int x, int y, ARGB c) {
    BYTE *p = pixel(x, y);
    if (format == PixelFormat24bppRGB) {
        p[0] = (BYTE)c;
        p[1] = (BYTE)(c >> 8);
        p[2] = (BYTE)(c >> 16);
        return;
    }
    uint32_t v = format == PixelFormat32bppPARGB ? premultiply(c) : c;
    std::memcpy(p, &v, 4);
}

bool TextureImpl::at(int64_t x, int64_t y, uint32_t *out) const {
    // Maps any coordinate into 0 to n - 1. A flipped axis repeats every 2n, with the second half
    // mirrored: for n = 4, 5 gives 8 - 1 - 5 = 2. The remainder of a negative value is negative in
    // C++, hence the added period: -1 gives 3 when tiled, and 7, then 0, when flipped.
    auto fold = [](int64_t v, int64_t n, bool flip) {
        int64_t period = flip ? 2 * n : n;
        int64_t t = v % period;
        if (t < 0)
            t += period;
        return t >= n ? 2 * n - 1 - t : t;
    };
    if (wrap == WrapModeClamp) {
        // Outside the image *out stays unwritten, so callers must test the result before using the
        // colour.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
    } else {
        x = fold(x, width, wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY);
        y = fold(y, height, wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY);
    }
    *out = texels[(size_t)y * (size_t)width + (size_t)x];
    return true;
}

} // namespace w32gdip

using namespace w32gdip;

Status WINAPI Gdiplus::GdiplusStartup(ULONG_PTR *token, const GdiplusStartupInput *input,
                                      GdiplusStartupOutput *output) {
    // All checks come before the lock, so a refused start-up issues no token and leaves the
    // started state alone.
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    if (output) {
        output->NotificationHook = noHook;
        output->NotificationUnhook = noUnhook;
    }
    std::lock_guard<std::mutex> lock(startupMutex());
    *token = nextToken++;
    liveTokens().insert(*token);
    started.store(true, std::memory_order_release);
    return Ok;
}

void WINAPI Gdiplus::GdiplusShutdown(ULONG_PTR token) {
    std::lock_guard<std::mutex> lock(startupMutex());
    // Erasing an unknown or already erased token does nothing, so a repeated shutdown cannot end
    // another caller's session. With tokens 1 and 2 live, shutting down 1 leaves the library
    // started.
    liveTokens().erase(token);
    started.store(!liveTokens().empty(), std::memory_order_release);
}

// Pens.

GpStatus WINAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen **pen) {
    if (!isStarted())
        return GdiplusNotInitialized;
    // Written as !(width >= 0) so that NaN is refused along with negative widths. Zero is valid
    // and is drawn one pixel wide.
    if (!pen || !(width >= 0) || unit < UnitWorld || unit > UnitMillimeter)
        return InvalidParameter;
    auto *p = new (std::nothrow) GpPen;
    if (!p)
        return OutOfMemory;
    p->color = color;
    p->width = width;
    p->unit = unit;
    *pen = p;
    return Ok;
}

GpStatus WINAPI GdipSetPenLineCap197819(GpPen *pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
    if (!isStarted())
        return GdiplusNotInitialized;
    auto known = [](int c) { return c == LineCapFlat || c == LineCapSquare || c == LineCapRound; };
    // Every check precedes the first assignment, so a refused call leaves the pen as it was.
    if (!pen || !known(startCap) || !known(endCap) || (dashCap != DashCapFlat && dashCap != DashCapRound))
        return InvalidParameter;
    // A stroke has one cap style for both of its ends here.
    if (startCap != endCap)
        return NotImplemented;
    pen->startCap = startCap;
    pen->endCap = endCap;
    pen->dashCap = dashCap;
    return Ok;
}

GpStatus WINAPI GdipSetPenLineJoin(GpPen *pen, GpLineJoin lineJoin) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!pen || lineJoin < LineJoinMiter || lineJoin > LineJoinRound)
        return InvalidParameter;
    pen->join = lineJoin;
    return Ok;
}

// Needs no isStarted() check, as with the other delete functions, so objects can still be released
// after shutdown.
GpStatus WINAPI GdipDeletePen(GpPen *pen) {
    if (!pen)
        return InvalidParameter;
    delete pen;
    return Ok;
}

// Paths.

GpStatus WINAPI GdipCreatePath(GpFillMode brushMode, GpPath **path) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!path || (brushMode != FillModeAlternate && brushMode != FillModeWinding))
        return InvalidParameter;
    auto *p = new (std::nothrow) GpPath;
    if (!p)
        return OutOfMemory;
    p->fillMode = brushMode;
    *path = p;
    return Ok;
}

GpStatus WINAPI GdipAddPathLine2I(GpPath *path, const GpPoint *points, INT count) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!path || !points || count < 1)
        return InvalidParameter;
    // An open last figure is continued, so two calls with two points each give one figure of four
    // points, including the segment that links the calls. After a closed figure a new one begins.
    if (path->figures.empty() || path->figures.back().closed)
        path->figures.emplace_back();
    auto &pts = path->figures.back().points;
    for (INT i = 0; i < count; ++i)
        pts.emplace_back(points[i].X, points[i].Y);
    return Ok;
}

GpStatus WINAPI GdipAddPathPolygonI(GpPath *path, const GpPoint *points, INT count) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!path || !points || count < 3)
        return InvalidParameter;
    // A polygon is a figure of its own: an open figure before it stays open and is not resumed by
    // later lines.
    Figure f;
    f.closed = true;
    for (INT i = 0; i < count; ++i)
        f.points.emplace_back(points[i].X, points[i].Y);
    path->figures.push_back(std::move(f));
    return Ok;
}

GpStatus WINAPI GdipDeletePath(GpPath *path) {
    if (!path)
        return InvalidParameter;
    delete path;
    return Ok;
}

// Brushes.

GpStatus WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill **brush) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!brush)
        return InvalidParameter;
    auto *b = new (std::nothrow) SolidFillImpl;
    if (!b)
        return OutOfMemory;
    b->color = premultiply(color);
    *brush = b;
    return Ok;
}

GpStatus WINAPI GdipCreateTexture(GpImage *image, GpWrapMode wrapMode, GpTexture **texture) {
    if (!isStarted())
        return GdiplusNotInitialized;
    // The cast also yields null for a null image, so the one test below covers both cases.
    auto *bm = dynamic_cast<BitmapImpl *>(image);
    if (!bm || !texture || wrapMode < WrapModeTile || wrapMode > WrapModeClamp)
        return InvalidParameter;
    auto t = std::unique_ptr<TextureImpl>(new (std::nothrow) TextureImpl);
    if (!t)
        return OutOfMemory;
    t->width = bm->width;
    t->height = bm->height;
    t->wrap = wrapMode;
    t->texels.resize((size_t)bm->width * (size_t)bm->height);
    // The texels are a converted copy, so changing or disposing of the image later does not affect
    // the brush.
    for (int y = 0; y < bm->height; ++y) {
        for (int x = 0; x < bm->width; ++x)
            t->texels[(size_t)y * (size_t)bm->width + (size_t)x] = bm->premultipliedAt(x, y);
    }
    *texture = t.release();
    return Ok;
}

GpStatus WINAPI GdipDeleteBrush(GpBrush *brush) {
    if (!brush)
        return InvalidParameter;
    delete brush;
    return Ok;
}

// Bitmaps.

GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE *scan0,
                                          GpBitmap **bitmap) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!bitmap || width <= 0 || height <= 0)
        return InvalidParameter;
    if (!isSupportedFormat(format))
        return NotImplemented;
    int64_t rowBytes = (int64_t)width * bytesPerPixel(format);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, padded to 16.
    int64_t padded = (rowBytes + 3) / 4 * 4;
    if (padded * height > kMaxBitmapBytes)
        return OutOfMemory;
    // A negative stride is accepted, with scan0 then addressing row 0 and later rows lying at
    // lower addresses. Without scan0 the stride is ignored.
    if (scan0 && (stride % 4 != 0 || std::abs((int64_t)stride) < rowBytes))
        return InvalidParameter;
    auto b = std::unique_ptr<BitmapImpl>(new (std::nothrow) BitmapImpl);
    if (!b)
        return OutOfMemory;
    b->width = width;
    b->height = height;
    b->format = format;
    // The caller's pixels are used in place, neither copied nor freed, so they must outlive the
    // bitmap.
    if (scan0) {
        b->stride = stride;
        b->scan0 = scan0;
    } else {
        try {
            b->storage.assign((size_t)(padded * height), 0);
        } catch (const std::bad_alloc &) {
            return OutOfMemory;
        }
        b->stride = (int)padded;
        // Points into storage, which must therefore not be resized while the bitmap lives.
        b->scan0 = b->storage.data();
    }
    *bitmap = b.release();
    return Ok;
}

// Makes an independent opaque copy, converting each pixel through the source's own colour lookup.
// The palette argument is ignored.
GpStatus WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE, GpBitmap **bitmap) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!bitmap || !hbm)
        return InvalidParameter;
    auto src = w32gdi::lookup<w32gdi::Bitmap>(hbm, w32gdi::Kind::Bitmap);
    if (!src)
        return InvalidParameter;
    GpBitmap *out = nullptr;
    GpStatus st = GdipCreateBitmapFromScan0(src->width, src->height, 0, PixelFormat32bppRGB, nullptr, &out);
    if (st != Ok)
        return st;
    auto *b = static_cast<BitmapImpl *>(out);
    for (int y = 0; y < src->height; ++y) {
        for (int x = 0; x < src->width; ++x) {
            COLORREF c = src->toColor(src->get(x, y));
            b->setStraight(x, y,
                           0xFF000000u | (ARGB)GetRValue(c) << 16 | (ARGB)GetGValue(c) << 8 | GetBValue(c));
        }
    }
    *bitmap = out;
    return Ok;
}

GpStatus WINAPI GdipDisposeImage(GpImage *image) {
    if (!image)
        return InvalidParameter;
    delete image;
    return Ok;
}

GpStatus WINAPI GdipGetImageWidth(GpImage *image, UINT *width) {
    if (!isStarted())
        return GdiplusNotInitialized;
    auto *bm = dynamic_cast<BitmapImpl *>(image);
    if (!bm || !width)
        return InvalidParameter;
    *width = (UINT)bm->width;
    return Ok;
}

GpStatus WINAPI GdipGetImageHeight(GpImage *image, UINT *height) {
    if (!isStarted())
        return GdiplusNotInitialized;
    auto *bm = dynamic_cast<BitmapImpl *>(image);
    if (!bm || !height)
        return InvalidParameter;
    *height = (UINT)bm->height;
    return Ok;
}

GpStatus WINAPI GdipBitmapSetPixel(GpBitmap *bitmap, INT x, INT y, ARGB color) {
    if (!isStarted())
        return GdiplusNotInitialized;
    auto *bm = dynamic_cast<BitmapImpl *>(bitmap);
    // setStraight does no range check, so this test is what keeps the write inside the pixels.
    if (!bm || x < 0 || y < 0 || x >= bm->width || y >= bm->height)
        return InvalidParameter;
    bm->setStraight(x, y, color);
    return Ok;
}
