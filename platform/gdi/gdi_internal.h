#pragma once
// Internals of the GDI stand-in shared by its source files: the drawing objects behind the
// handles, the handle table, the pixel formats of bitmaps and the drawing primitives (visible
// regions, raster operations, span filling) that blits, shapes and text are built from. Handles
// are the addresses of the objects; the table says which addresses are live.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pixman.h>

#include "w32_error.h"
#include "w32_gdi_functions.h"

namespace w32gdi {

enum class Kind { Bitmap, Brush, Pen, Font, Region, Palette, DC };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    Kind kind;
    bool stock = false;
};

struct DC;

// A bitmap: pixels in DIB layout (rows padded to 4 bytes), bottom-up unless topDown. A pixel's
// native value is its palette index (1, 4, 8 bits), its 16-bit word (5-5-5 or 5-6-5), or
// 0xRRGGBB (24 bits) / 0xAARRGGBB (32 bits).
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bpp = 1;
    bool topDown = false;
    bool dibSection = false;
    bool rgb565 = false;
    int stride = 0;
    BYTE *bits = nullptr;
    std::vector<BYTE> storage; // empty when the bits belong to someone else
    std::vector<RGBQUAD> palette;
    DC *selectedIn = nullptr;

    BYTE *row(int y) const { return bits + (size_t)(topDown ? y : height - 1 - y) * (size_t)stride; }
    uint32_t get(int x, int y) const;
    void set(int x, int y, uint32_t v);
    COLORREF toColor(uint32_t native) const;
    uint32_t fromColor(COLORREF c) const;
    uint32_t valueMask() const { return bpp >= 32 ? 0xFFFFFFFFu : ((1u << bpp) - 1u); }
    bool samePixelFormat(const Bitmap &o) const;
};

// Creates a zeroed bitmap (palette of 2^bpp entries for depths up to 8: black and white for 1
// bit, the VGA colours for 4, a colour cube for 8); null when too large.
std::shared_ptr<Bitmap> makeBitmap(int width, int height, int bpp);
int dibStride(int width, int bpp);
// A bitmap over a caller's packed-DIB bits (not copied); null for a header it cannot take.
std::shared_ptr<Bitmap> wrapDibBits(const BITMAPINFO *bmi, UINT usage, const void *bits);

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    std::shared_ptr<Bitmap> pattern; // a private copy for pattern brushes
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID; // PS_SOLID ... PS_USERSTYLE
    int width = 0;        // 0 and 1 are one-pixel cosmetic pens
    COLORREF color = 0;
    int endCap = PS_ENDCAP_ROUND; // PS_ENDCAP_*
    int join = PS_JOIN_ROUND;     // PS_JOIN_*
    bool geometric = false;
    bool extended = false; // made by ExtCreatePen
    std::vector<DWORD> userStyle;
    bool wide() const { return width > 1 || (geometric && width >= 1); }
};

struct FontData; // the realized face, in the text source
struct Font : Object {
    Font() : Object(Kind::Font) {}
    ~Font() override;
    LOGFONTA lf{};
    FontData *data = nullptr; // realized on first use
};
FontData *realizeFont(Font &font);

struct Region : Object {
    Region() : Object(Kind::Region) { pixman_region32_init(&rgn); }
    ~Region() override { pixman_region32_fini(&rgn); }
    pixman_region32_t rgn;
};
int regionType(const pixman_region32_t *r);

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// What GetDeviceCaps reports for a device.
struct DeviceInfo {
    int technology = DT_RASDISPLAY;
    int width = 1920;
    int height = 1080;
    int bitsPerPixel = 32;
    int dpiX = 96;
    int dpiY = 96;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
};

struct PathSegment {
    enum Op { Move, Line, Curve, Close } op;
    double x[3];
    double y[3];
};

struct PrintJob;

enum class DCKind { Memory, Display, Info, Printer, Surface };

struct DC : Object {
    DC() : Object(Kind::DC) {}
    ~DC() override;
    DCKind dcKind = DCKind::Memory;
    DeviceInfo device;
    std::shared_ptr<Bitmap> bitmap; // what is drawn into; null for display and information contexts
    POINT origin{0, 0};             // device (0, 0) in bitmap pixels
    std::optional<RECT> limit;      // drawable part of the bitmap, bitmap pixels (surfaces)
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Palette> palette;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    POINT viewportOrg{0, 0};
    POINT currentPos{0, 0};
    bool hasClip = false;
    pixman_region32_t clip; // device pixels, valid when hasClip
    bool pathOpen = false;
    bool pathReady = false;
    std::vector<PathSegment> path;
    std::shared_ptr<PrintJob> job; // while a print job runs
};

// The handle table.
void failWith(DWORD code); // sets the last-error code
HGDIOBJ registerObject(std::shared_ptr<Object> obj);
std::shared_ptr<Object> findObject(HGDIOBJ h);
bool unregisterObject(HGDIOBJ h);
template <class T> std::shared_ptr<T> lookup(HGDIOBJ h, Kind k) {
    auto o = findObject(h);
    if (!o || o->kind != k) {
        failWith(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(o);
}
// A device context; what the thread's batch holds back is drawn first.
std::shared_ptr<DC> lookupDC(HDC h);
// A device context for calls that only set or read its state (pens, colours, modes, the current
// position), which leave held-back drawing held: it keeps what it needs of the state.
std::shared_ptr<DC> lookupDCKeepingBatch(HDC h);
// Draws the wide strokes the thread holds back (GdiSetBatchLimit) on their bitmap. Every call that
// reads or draws pixels comes here first: through lookupDC, or through finding a bitmap.
void flushBatch();
std::shared_ptr<Object> stockObject(int i);
std::shared_ptr<Bitmap> defaultBitmap();

// Colours without the palette flags of the high byte.
inline COLORREF plainColor(COLORREF c) {
    return c & 0x00FFFFFF;
}

// The bitmap of a device context cut to its surface limit, in bitmap pixels.
RECT surfaceRect(const DC &dc);
// The part of a device context's bitmap that drawing may touch, in bitmap pixels: the bitmap,
// cut to the surface limit and to the clipping region. False when nothing can be drawn.
bool visibleRegion(const DC &dc, pixman_region32_t *out);
// The extents of the visible region in device pixels; false when nothing is visible.
bool visibleDeviceBox(const DC &dc, pixman_box32_t *out);

// A fill source in the destination's native pixel values: one colour, or a brush's tile aligned
// to the device origin.
struct PatternSource {
    int w = 1;
    int h = 1;
    std::vector<uint32_t> tile{0};
    int originX = 0; // bitmap x of device x 0
    int originY = 0;
    uint32_t at(int bx, int by) const {
        int tx = (bx - originX) % w, ty = (by - originY) % h;
        if (tx < 0)
            tx += w;
        if (ty < 0)
            ty += h;
        return tile[(size_t)ty * (size_t)w + (size_t)tx];
    }
};
PatternSource solidSource(const DC &dc, COLORREF c);
// The brush as a fill source; false for a null brush.
bool brushSource(const DC &dc, const Brush &brush, PatternSource *out);

uint32_t applyRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);
uint32_t applyRop2(int rop2, uint32_t p, uint32_t d);

// The blit behind BitBlt, StretchBlt, PatBlt and StretchDIBits: logical rectangles of the two
// contexts (negative extents mirror), any ternary raster operation. A monochrome source is drawn
// in the destination's text (0) and background (1) colours unless it keeps its colour table;
// a colour source drawn into a monochrome bitmap gives 1 where it has the source's background
// colour.
bool stretchBlit(DC &dst, int xd, int yd, int wd, int hd, DC *src, int xs, int ys, int ws, int hs, DWORD rop,
                 bool srcKeepsColorTable);

// Spans of pixels in device coordinates collected by the rasterisers.
struct Spans {
    std::vector<pixman_box32_t> boxes;
    void add(int y, int x0, int x1) {
        if (x1 > x0)
            boxes.push_back({x0, y, x1, y + 1});
    }
    void addBox(int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0)
            boxes.push_back({x0, y0, x1, y1});
    }
};
// Builds a region from spans (device coordinates).
void spansToRegion(const Spans &spans, pixman_region32_t *out);
// Sets the bitmap pixels [x0, x1) of row y to one native value.
void fillRow(Bitmap &b, int y, int x0, int x1, uint32_t v);
// Paints a device-coordinate region with a source through a binary raster operation.
void paintRegion(DC &dc, const pixman_region32_t *deviceRgn, const PatternSource &src, int rop2);

// Fills a polygon set (device coordinates, doubles) by sampling pixel centres; ALTERNATE or
// WINDING. Rectangles so cover [left, right) x [top, bottom). Only rows in [top, bottom) are
// produced.
inline constexpr int kRasterLimit = 1 << 20;
void rasterPolygons(const std::vector<std::vector<std::pair<double, double>>> &polys, int mode, Spans *out,
                    int top = -kRasterLimit, int bottom = kRasterLimit);

// Strokes a path (device coordinates) with a pen through cairo: the covered pixels of the visible
// area as spans (one row each, in row order), or as a region.
void strokeSpans(const DC &dc, const std::vector<PathSegment> &path, const Pen &pen, Spans *spans);
void strokeWithCairo(const DC &dc, const std::vector<PathSegment> &path, const Pen &pen,
                     pixman_region32_t *out);

// A one-pixel pen's style pattern in pixels (on, off, ...); empty for solid pens.
std::vector<int> cosmeticPattern(const Pen &pen);

// Text drawing and paths of glyph outlines (text source).
bool textOut(DC &dc, int x, int y, UINT options, const RECT *rect, const char *s, int n, const INT *dx);
void appendTextPath(DC &dc, int x, int y, const char *s, int n);

const std::shared_ptr<Pen> &currentPen(const DC &dc);

} // namespace w32gdi
