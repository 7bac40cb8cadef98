#pragma once
// Helpers of the GDI+ stand-in's tests: a fixture that starts GDI+ for one test, a memory device
// context over a DIB section of a chosen depth with direct access to its pixel bytes, and owners
// of the flat interface's objects so that every test releases what it made.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "../../gdi/tests/GdiTestSupport.h"
#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

struct GraphicsDeleter {
    void operator()(GpGraphics *g) const { GdipDeleteGraphics(g); }
};
struct PenDeleter {
    void operator()(GpPen *p) const { GdipDeletePen(p); }
};
struct PathDeleter {
    void operator()(GpPath *p) const { GdipDeletePath(p); }
};
struct BrushDeleter {
    void operator()(GpBrush *b) const { GdipDeleteBrush(b); }
};
struct ImageDeleter {
    void operator()(GpImage *i) const { GdipDisposeImage(i); }
};
using GraphicsPtr = std::unique_ptr<GpGraphics, GraphicsDeleter>;
using PenPtr = std::unique_ptr<GpPen, PenDeleter>;
using PathPtr = std::unique_ptr<GpPath, PathDeleter>;
using BrushPtr = std::unique_ptr<GpBrush, BrushDeleter>;
using BitmapPtr = std::unique_ptr<GpBitmap, ImageDeleter>;

// A memory device context over a bottom-up DIB section (24 or 32 bits), zeroed at first: the GDI
// stand-in tests' canvas, with the pixel bytes read directly.
struct DibTarget : DibCanvas {
    DibTarget(int width, int height, int bpp)
        : DibCanvas(width, height, bpp), stride(((width * bpp + 31) / 32) * 4), bpp_(bpp) {}

    // The bytes of a pixel (top row 0), blue first: 3 or 4 of them.
    const BYTE *px(int x, int y) const {
        return static_cast<const BYTE *>(bits) + (size_t)(h - 1 - y) * (size_t)stride +
               (size_t)x * (bpp_ / 8);
    }
    // Red, green, blue of a pixel.
    std::vector<int> rgb(int x, int y) const {
        const BYTE *p = px(x, y);
        return {p[2], p[1], p[0]};
    }
    // Blue, green, red, alpha of a pixel of a 32-bit target.
    std::vector<int> bgra(int x, int y) const {
        const BYTE *p = px(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixels whose colour is not the given one.
    std::set<std::pair<int, int>> changed(const std::vector<int> &background) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (rgb(x, y) != background)
                    out.insert({x, y});
            }
        }
        return out;
    }
    GraphicsPtr graphics(Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeDefault) const {
        GpGraphics *g = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(dc, &g), Gdiplus::Ok);
        EXPECT_EQ(GdipSetPageUnit(g, Gdiplus::UnitPixel), Gdiplus::Ok);
        EXPECT_EQ(GdipSetSmoothingMode(g, mode), Gdiplus::Ok);
        return GraphicsPtr(g);
    }

    int stride;

private:
    int bpp_;
};

using Ring = std::vector<GpPoint>;

inline PathPtr makePath(const std::vector<Ring> &rings, Gdiplus::FillMode mode = Gdiplus::FillModeAlternate) {
    GpPath *p = nullptr;
    EXPECT_EQ(GdipCreatePath(mode, &p), Gdiplus::Ok);
    for (const Ring &r : rings)
        EXPECT_EQ(GdipAddPathPolygonI(p, r.data(), (INT)r.size()), Gdiplus::Ok);
    return PathPtr(p);
}

inline PathPtr makeLine(const std::vector<GpPoint> &points) {
    GpPath *p = nullptr;
    EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeAlternate, &p), Gdiplus::Ok);
    EXPECT_EQ(GdipAddPathLine2I(p, points.data(), (INT)points.size()), Gdiplus::Ok);
    return PathPtr(p);
}

inline BrushPtr solid(Gdiplus::ARGB c) {
    GpSolidFill *b = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(c, &b), Gdiplus::Ok);
    return BrushPtr(b);
}

inline PenPtr pen(Gdiplus::ARGB c, float width, Gdiplus::LineCap cap = Gdiplus::LineCapFlat,
                  Gdiplus::LineJoin join = Gdiplus::LineJoinMiter) {
    GpPen *p = nullptr;
    EXPECT_EQ(GdipCreatePen1(c, width, Gdiplus::UnitWorld, &p), Gdiplus::Ok);
    EXPECT_EQ(GdipSetPenLineCap197819(p, cap, cap, Gdiplus::DashCapFlat), Gdiplus::Ok);
    EXPECT_EQ(GdipSetPenLineJoin(p, join), Gdiplus::Ok);
    return PenPtr(p);
}

inline Ring rect(int l, int t, int r, int b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

using PixelSet = std::set<std::pair<int, int>>;

inline PixelSet box(int l, int t, int r, int b) {
    PixelSet p;
    for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x)
            p.insert({x, y});
    }
    return p;
}
