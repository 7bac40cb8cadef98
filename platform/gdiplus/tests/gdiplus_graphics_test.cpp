// Filling and stroking paths on device contexts: which pixels are covered, with and without
// antialiasing, under clipping regions and viewport origins, and the colours that blending gives.

#include <cmath>

#include "GdiplusTestSupport.h"

using namespace Gdiplus;

namespace {

const std::vector<int> kWhiteRGB{255, 255, 255};

// Whether a point is inside rings by the even-odd rule, and whether it lies on an edge, where the
// answer depends on the rasteriser's tie rule.
struct Inside {
    bool in = false;
    bool onEdge = false;
};
Inside evenOdd(const std::vector<Ring> &rings, double x, double y) {
    Inside r;
    for (const Ring &ring : rings) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            double xi = ring[i].X, yi = ring[i].Y, xj = ring[j].X, yj = ring[j].Y;
            double cross = (xj - xi) * (y - yi) - (yj - yi) * (x - xi);
            if (std::abs(cross) < 1e-9 && x >= std::min(xi, xj) && x <= std::max(xi, xj) &&
                y >= std::min(yi, yj) && y <= std::max(yi, yj))
                r.onEdge = true;
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
                r.in = !r.in;
        }
    }
    return r;
}

} // namespace

using Fills = GdiplusTest;

TEST_F(Fills, PlainFillsCoverExactlyThePixelsWhoseCentresAreInside) {
    // Pixel centres are at integer coordinates; centres on an edge follow the rasteriser's tie
    // rule and are checked only for the square, where they are pinned.
    struct Case {
        const char *name;
        std::vector<Ring> rings;
    } cases[] = {
        {"triangle", {{{1, 1}, {14, 3}, {5, 12}}}},
        {"star", {{{8, 0}, {11, 14}, {1, 5}, {15, 5}, {4, 14}}}},
        {"square with a hole", {rect(1, 1, 13, 13), {{4, 4}, {9, 5}, {6, 10}}}},
    };
    for (const Case &c : cases) {
        DibTarget t(16, 16, 24);
        t.fill(RGB(255, 255, 255));
        EXPECT_EQ(GdipFillPath(t.graphics().get(), solid(0xFF000000).get(), makePath(c.rings).get()), Ok);
        int checked = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                Inside want = evenOdd(c.rings, x, y);
                if (want.onEdge)
                    continue;
                ++checked;
                EXPECT_EQ(t.rgb(x, y) != kWhiteRGB, want.in) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_GT(checked, 200) << c.name;
    }
    // The square's left and top edges are in, its right and bottom edges out, as GDI's are.
    DibTarget t(8, 8, 24);
    t.fill(RGB(255, 255, 255));
    EXPECT_EQ(GdipFillPath(t.graphics().get(), solid(0xFF000000).get(), makePath({rect(2, 2, 6, 6)}).get()),
              Ok);
    EXPECT_EQ(t.changed(kWhiteRGB), box(2, 2, 6, 6));
}

TEST_F(Fills, EvenOddLeavesHolesAndWindingFillsThem) {
    // Both rings run the same way round, so winding counts the inner square twice.
    std::vector<Ring> rings{rect(1, 1, 11, 11), rect(4, 4, 8, 8)};
    for (auto mode : {FillModeAlternate, FillModeWinding}) {
        for (auto smoothing : {SmoothingModeNone, SmoothingModeHighQuality}) {
            DibTarget t(12, 12, 24);
            t.fill(RGB(255, 255, 255));
            EXPECT_EQ(GdipFillPath(t.graphics(smoothing).get(), solid(0xFF0000FF).get(),
                                   makePath(rings, mode).get()),
                      Ok);
            std::vector<int> want = mode == FillModeAlternate ? kWhiteRGB : std::vector<int>{0, 0, 255};
            EXPECT_EQ(t.rgb(5, 5), want) << mode << " " << smoothing;
            EXPECT_EQ(t.rgb(2, 2), (std::vector<int>{0, 0, 255}));
        }
    }
}

TEST_F(Fills, AntialiasedEdgesAreHalfCoveredOnPixelCentres) {
    // Pixel centres are on integer coordinates, so an edge through them covers half a pixel.
    DibTarget t(10, 10, 24);
    t.fill(RGB(255, 255, 255));
    EXPECT_EQ(GdipFillPath(t.graphics(SmoothingModeHighQuality).get(), solid(0xFF000000).get(),
                           makePath({rect(2, 2, 7, 7)}).get()),
              Ok);
    EXPECT_EQ(t.rgb(4, 4), (std::vector<int>{0, 0, 0}));
    EXPECT_NEAR(t.rgb(2, 4)[0], 128, 2);
    EXPECT_NEAR(t.rgb(7, 4)[0], 128, 2);
    EXPECT_NEAR(t.rgb(2, 2)[0], 191, 2); // a quarter of the corner pixel
    EXPECT_EQ(t.rgb(1, 4), kWhiteRGB);
    EXPECT_EQ(t.rgb(8, 4), kWhiteRGB);
}

TEST_F(Fills, ClippingRegionAndViewportOriginApply) {
    DibTarget t(20, 20, 24);
    t.fill(RGB(255, 255, 255));
    // Regions are in device pixels and do not move with the viewport origin.
    HRGN clip = CreateRectRgn(5, 5, 15, 12);
    SelectClipRgn(t.dc, clip);
    DeleteObject(clip);
    SetViewportOrgEx(t.dc, 3, 2, nullptr);
    for (auto smoothing : {SmoothingModeNone, SmoothingModeHighQuality}) {
        EXPECT_EQ(GdipFillPath(t.graphics(smoothing).get(), solid(0xFF000000).get(),
                               makePath({rect(0, 0, 10, 20)}).get()),
                  Ok);
        // The rectangle lands on device x 3 .. 12, cut to the region's 5 .. 14 and 5 .. 11.
        PixelSet inked = t.changed(kWhiteRGB);
        EXPECT_EQ(*inked.begin(), std::make_pair(5, 5)) << smoothing;
        // Antialiased, the right edge at device x 13 half covers that column.
        EXPECT_EQ(*inked.rbegin(), std::make_pair(smoothing == SmoothingModeNone ? 12 : 13, 11)) << smoothing;
        for (const auto &p : inked) {
            EXPECT_TRUE(p.first >= 5 && p.first < 15 && p.second >= 5 && p.second < 12);
        }
    }
    DibTarget u(20, 20, 24);
    u.fill(RGB(255, 255, 255));
    SetViewportOrgEx(u.dc, 3, 2, nullptr);
    GdipFillPath(u.graphics().get(), solid(0xFF000000).get(), makePath({rect(0, 0, 4, 4)}).get());
    EXPECT_EQ(u.changed(kWhiteRGB), box(3, 2, 7, 6));
}

TEST_F(Fills, TranslucentColoursBlend) {
    struct Case {
        ARGB colour;
        int bpp;
        COLORREF background;   // for 24 bits; 32-bit targets stay zeroed
        std::vector<int> want; // red, green, blue (24 bits) or blue, green, red, alpha (32 bits)
    } cases[] = {
        {0x80FF0000, 24, RGB(255, 255, 255), {255, 127, 127}},
        {0x7F00FF00, 24, RGB(255, 255, 255), {128, 255, 128}},
        {0x80FF0000, 24, RGB(0, 0, 255), {128, 0, 127}},
        {0x00FF0000, 24, RGB(10, 20, 30), {10, 20, 30}},
        {0xFF123456, 24, RGB(255, 255, 255), {0x12, 0x34, 0x56}},
        // On a zeroed 32-bit image the result is the premultiplied colour: transparent stays so.
        {0x80FF0000, 32, 0, {0, 0, 128, 128}},
        {0x40FFFFFF, 32, 0, {64, 64, 64, 64}},
        {0xFF0000FF, 32, 0, {255, 0, 0, 255}},
    };
    for (const Case &c : cases) {
        DibTarget t(4, 4, c.bpp);
        if (c.bpp == 24)
            t.fill(c.background);
        EXPECT_EQ(GdipFillPath(t.graphics().get(), solid(c.colour).get(), makePath({rect(1, 1, 3, 3)}).get()),
                  Ok);
        EXPECT_EQ(c.bpp == 24 ? t.rgb(1, 1) : t.bgra(1, 1), c.want) << std::hex << c.colour;
        if (c.bpp == 32) {
            EXPECT_EQ(t.bgra(0, 0), (std::vector<int>{0, 0, 0, 0}));
        }
    }
    // Two layers of 50 % white on a zeroed 32-bit image build up alpha as premultiplied over does.
    DibTarget t(4, 4, 32);
    auto g = t.graphics();
    for (int i = 0; i < 2; ++i)
        GdipFillPath(g.get(), solid(0x80FFFFFF).get(), makePath({rect(0, 0, 4, 4)}).get());
    EXPECT_EQ(t.bgra(2, 2), (std::vector<int>{192, 192, 192, 192}));
}

TEST_F(Fills, TexturesAreAnchoredAtTheWorldOrigin) {
    // A 3 x 1 pattern: black, white, white. Two areas filled separately continue one pattern.
    GpBitmap *bm = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(3, 1, 0, PixelFormat32bppARGB, nullptr, &bm), Ok);
    BitmapPtr pattern(bm);
    GdipBitmapSetPixel(bm, 0, 0, 0xFF000000);
    GdipBitmapSetPixel(bm, 1, 0, 0xFFFFFFFF);
    GdipBitmapSetPixel(bm, 2, 0, 0xFFFFFFFF);
    GpTexture *tex = nullptr;
    ASSERT_EQ(GdipCreateTexture(bm, WrapModeTile, &tex), Ok);
    BrushPtr brush(tex);
    for (int origin : {0, 2}) {
        DibTarget t(12, 2, 24);
        t.fill(RGB(255, 0, 0));
        SetViewportOrgEx(t.dc, origin, 0, nullptr);
        auto g = t.graphics();
        GdipFillPath(g.get(), brush.get(), makePath({rect(-origin, 0, 5 - origin, 2)}).get());
        GdipFillPath(g.get(), brush.get(), makePath({rect(5 - origin, 0, 12 - origin, 2)}).get());
        for (int x = 0; x < 12; ++x) {
            int want = ((x - origin) % 3 + 3) % 3 == 0 ? 0 : 255;
            EXPECT_EQ(t.rgb(x, 1), (std::vector<int>{want, want, want})) << "x " << x << " origin " << origin;
        }
    }
}

TEST_F(Fills, PremultipliedPatternsAreNotDarkened) {
    // Green at alpha 127 over white, handed over as premultiplied or as straight pixels.
    struct Case {
        PixelFormat format;
        BYTE green;
        std::vector<int> want;
    } cases[] = {
        {PixelFormat32bppPARGB, 127, {128, 255, 128}},
        {PixelFormat32bppARGB, 255, {128, 255, 128}},
        // Premultiplied bytes read as straight ones are darkened: what the canvas must avoid.
        {PixelFormat32bppARGB, 127, {128, 191, 128}},
    };
    for (const Case &c : cases) {
        std::vector<BYTE> pixels{0, c.green, 0, 127};
        GpBitmap *bm = nullptr;
        ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 4, c.format, pixels.data(), &bm), Ok);
        BitmapPtr owner(bm);
        GpTexture *tex = nullptr;
        ASSERT_EQ(GdipCreateTexture(bm, WrapModeTile, &tex), Ok);
        BrushPtr brush(tex);
        DibTarget t(4, 4, 24);
        t.fill(RGB(255, 255, 255));
        GdipFillPath(t.graphics().get(), brush.get(), makePath({rect(0, 0, 4, 4)}).get());
        EXPECT_EQ(t.rgb(2, 2), c.want) << c.format << " " << (int)c.green;
    }
}

using Strokes = GdiplusTest;

TEST_F(Strokes, OnePixelLinesAreOnePixelWide) {
    // Widths 0 and 1 both draw one pixel; antialiased, the row is crisp because its centre is on
    // the line.
    for (float width : {0.0f, 1.0f}) {
        for (auto smoothing : {SmoothingModeNone, SmoothingModeHighQuality}) {
            DibTarget t(12, 8, 24);
            t.fill(RGB(255, 255, 255));
            auto p = pen(0xFF000000, width);
            EXPECT_EQ(GdipDrawPath(t.graphics(smoothing).get(), p.get(), makeLine({{2, 3}, {9, 3}}).get()),
                      Ok);
            for (int x = 3; x <= 8; ++x)
                EXPECT_EQ(t.rgb(x, 3), (std::vector<int>{0, 0, 0})) << x << " " << width << " " << smoothing;
            for (int x = 0; x < 12; ++x) {
                EXPECT_EQ(t.rgb(x, 2), kWhiteRGB);
                EXPECT_EQ(t.rgb(x, 4), kWhiteRGB);
            }
            EXPECT_EQ(t.rgb(0, 3), kWhiteRGB);
            EXPECT_EQ(t.rgb(11, 3), kWhiteRGB);
        }
    }
    // A vertical line on a viewport origin lands on the device column GDI would use.
    DibTarget t(8, 8, 24);
    t.fill(RGB(255, 255, 255));
    SetViewportOrgEx(t.dc, 2, 0, nullptr);
    GdipDrawPath(t.graphics().get(), pen(0xFF000000, 1).get(), makeLine({{1, 1}, {1, 6}}).get());
    for (const auto &px : t.changed(kWhiteRGB))
        EXPECT_EQ(px.first, 3);
    EXPECT_FALSE(t.changed(kWhiteRGB).empty());
}

TEST_F(Strokes, CapsExtendTheLineAsTheirShapeSays) {
    // An 8-pixel line from x 10 to x 20 on row 15; which pixels past its ends each cap covers.
    struct Case {
        LineCap cap;
        std::vector<std::pair<int, int>> in, out;
    } cases[] = {
        {LineCapFlat, {{10, 15}, {19, 15}}, {{9, 15}, {21, 15}, {7, 15}}},
        {LineCapSquare, {{7, 15}, {23, 15}, {7, 12}}, {{5, 15}, {25, 15}}},
        {LineCapRound, {{7, 15}, {23, 15}}, {{7, 12}, {5, 15}, {25, 15}}},
    };
    for (const Case &c : cases) {
        DibTarget t(32, 32, 24);
        t.fill(RGB(255, 255, 255));
        GdipDrawPath(t.graphics().get(), pen(0xFF000000, 8, c.cap).get(),
                     makeLine({{10, 15}, {20, 15}}).get());
        for (auto [x, y] : c.in)
            EXPECT_EQ(t.rgb(x, y), (std::vector<int>{0, 0, 0})) << c.cap << " at " << x << "," << y;
        for (auto [x, y] : c.out)
            EXPECT_EQ(t.rgb(x, y), kWhiteRGB) << c.cap << " at " << x << "," << y;
    }
}

TEST_F(Strokes, JoinsShapeTheOuterCorner) {
    // An 8-pixel line turning at (20, 20); its outer corner is at (24, 24).
    struct Case {
        LineJoin join;
        bool corner, shoulder; // pixels (23, 23) and (23, 22)
    } cases[] = {
        {LineJoinMiter, true, true},
        {LineJoinBevel, false, false},
        {LineJoinRound, false, true},
    };
    for (const Case &c : cases) {
        DibTarget t(32, 32, 24);
        t.fill(RGB(255, 255, 255));
        GdipDrawPath(t.graphics().get(), pen(0xFF000000, 8, LineCapFlat, c.join).get(),
                     makeLine({{4, 20}, {20, 20}, {20, 4}}).get());
        EXPECT_EQ(t.rgb(23, 23) != kWhiteRGB, c.corner) << c.join;
        EXPECT_EQ(t.rgb(23, 22) != kWhiteRGB, c.shoulder) << c.join;
        EXPECT_EQ(t.rgb(19, 19), (std::vector<int>{0, 0, 0}));
    }
}

TEST_F(Strokes, AntialiasingGivesIntermediateColoursOnlyWhenAsked) {
    auto greys = [](const DibTarget &t) {
        int n = 0;
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                int r = t.rgb(x, y)[0];
                n += r != 0 && r != 255;
            }
        }
        return n;
    };
    for (auto smoothing : {SmoothingModeNone, SmoothingModeHighQuality}) {
        DibTarget t(30, 30, 24);
        t.fill(RGB(255, 255, 255));
        GdipDrawPath(t.graphics(smoothing).get(), pen(0xFF000000, 3, LineCapRound, LineJoinRound).get(),
                     makeLine({{2, 3}, {27, 20}, {5, 26}}).get());
        EXPECT_EQ(greys(t) > 0, smoothing == SmoothingModeHighQuality) << smoothing;
    }
}

TEST_F(Strokes, FarAwayPointsStillDrawTheVisiblePart) {
    // Lines reaching far beyond the device, as unclipped lines do, keep their visible part.
    DibTarget t(16, 16, 24);
    t.fill(RGB(255, 255, 255));
    for (auto smoothing : {SmoothingModeNone, SmoothingModeHighQuality}) {
        GdipDrawPath(t.graphics(smoothing).get(), pen(0xFF000000, 1).get(),
                     makeLine({{-2000000000, 8}, {2000000000, 8}}).get());
        GdipFillPath(t.graphics(smoothing).get(), solid(0xFF000000).get(),
                     makePath({rect(-2000000000, 12, 2000000000, 14)}).get());
    }
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(t.rgb(x, 8), (std::vector<int>{0, 0, 0})) << x;
        EXPECT_EQ(t.rgb(x, 13), (std::vector<int>{0, 0, 0})) << x;
        EXPECT_EQ(t.rgb(x, 10), kWhiteRGB);
    }
}
