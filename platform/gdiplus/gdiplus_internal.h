#pragma once
// Internals of the GDI+ stand-in shared by its source files: the objects behind the flat
// interface's pointers, the start-up state, and colour arithmetic on premultiplied pixels. Colours
// reach the rasteriser as premultiplied 0xAARRGGBB values; straight colours are converted once,
// where they enter (brushes, bitmap pixels).

#include <cstdint>
#include <utility>
#include <vector>

#include "w32_gdiplus.h"

namespace w32gdip {

// True between the first successful GdiplusStartup and the last GdiplusShutdown.
bool isStarted();

// round(v / 255) for v up to 255 * 255 + 255, exactly.
inline uint32_t div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline uint32_t premultiply(Gdiplus::ARGB c) {
    uint32_t a = c >> 24;
    if (a == 255)
        return c;
    if (a == 0)
        return 0;
    uint32_t r = div255(((c >> 16) & 255) * a), g = div255(((c >> 8) & 255) * a), b = div255((c & 255) * a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A premultiplied colour scaled by a coverage of 0 to 255.
inline uint32_t scaleBy(uint32_t p, uint32_t coverage) {
    if (coverage == 255)
        return p;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(((p >> shift) & 255) * coverage) << shift;
    return out;
}

// Premultiplied source over a premultiplied destination, all four channels.
inline uint32_t over(uint32_t s, uint32_t d) {
    uint32_t inv = 255 - (s >> 24);
    if (inv == 0)
        return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((s >> shift) & 255) + div255(((d >> shift) & 255) * inv)) << shift;
    return out;
}

using PointD = std::pair<double, double>;

struct Figure {
    std::vector<PointD> points;
    bool closed = false;
};

bool isSupportedFormat(Gdiplus::PixelFormat f);
int bytesPerPixel(Gdiplus::PixelFormat f);

// A bitmap in memory: over its own pixels or over the caller's.
struct BitmapImpl final : GpBitmap {
    int width = 0;
    int height = 0;
    Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB;
    int stride = 0;
    BYTE *scan0 = nullptr;
    std::vector<BYTE> storage;

    BYTE *pixel(int x, int y) const {
        return scan0 + (ptrdiff_t)y * stride + (ptrdiff_t)x * bytesPerPixel(format);
    }
    uint32_t premultipliedAt(int x, int y) const;
    void setStraight(int x, int y, Gdiplus::ARGB c);
};

struct SolidFillImpl final : GpSolidFill {
    uint32_t color = 0; // premultiplied
};

struct TextureImpl final : GpTexture {
    int width = 0;
    int height = 0;
    Gdiplus::WrapMode wrap = Gdiplus::WrapModeTile;
    std::vector<uint32_t> texels; // premultiplied, row 0 first
    // The texel at a world pixel, or nothing (clamped wrap outside the image).
    bool at(int64_t x, int64_t y, uint32_t *out) const;
};

} // namespace w32gdip

struct GpPen {
    Gdiplus::ARGB color = 0xFF000000;
    double width = 1;
    Gdiplus::Unit unit = Gdiplus::UnitWorld;
    Gdiplus::LineCap startCap = Gdiplus::LineCapFlat;
    Gdiplus::LineCap endCap = Gdiplus::LineCapFlat;
    Gdiplus::DashCap dashCap = Gdiplus::DashCapFlat;
    Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
};

struct GpPath {
    Gdiplus::FillMode fillMode = Gdiplus::FillModeAlternate;
    std::vector<w32gdip::Figure> figures;
};

struct GpGraphics {
    HDC hdc = nullptr;
    Gdiplus::Unit pageUnit = Gdiplus::UnitDisplay;
    Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeDefault;
};

namespace w32gdi {
struct DC;
}

namespace w32gdip {

// Vector forms of the drawing on a printer page (figures and rectangles in the context's bitmap
// pixels, centres at integer coordinates; images as the pixels they gave, a raster patch);
// nothing on other contexts.
void printFill(const w32gdi::DC &dc, const std::vector<Figure> &figures, Gdiplus::FillMode mode,
               const GpBrush &brush, bool antialiased);
void printStroke(const w32gdi::DC &dc, const std::vector<Figure> &figures, const GpPen &pen, double width);
void printImage(const w32gdi::DC &dc, double x0, double y0, double x1, double y1);

} // namespace w32gdip
