// Pens, fills and paths: which pixels lines, rectangles and polygons cover.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include <set>
#include <utility>

#include "GdiTestSupport.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels that differ from white.
Pixels inked(const DibCanvas &c) {
    Pixels p;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (c.at(x, y) != kWhite)
                p.insert({x, y});
        }
    }
    return p;
}

Pixels box(int l, int t, int r, int b) {
    Pixels p;
    for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x)
            p.insert({x, y});
    }
    return p;
}

} // namespace

TEST(Lines, TheLastPixelIsNotDrawn) {
    struct Case {
        POINT a, b;
        Pixels want;
    } cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 2}, {5, 0}, {{5, 2}, {5, 1}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{2, 2}, {2, 2}, {}},
    };
    for (const Case &k : cases) {
        DibCanvas c(8, 8, 32);
        c.fill(kWhite);
        MoveToEx(c.dc, k.a.x, k.a.y, nullptr);
        ASSERT_TRUE(LineTo(c.dc, k.b.x, k.b.y));
        EXPECT_EQ(inked(c), k.want) << k.a.x << "," << k.a.y << " to " << k.b.x << "," << k.b.y;
    }
}

TEST(Lines, DottedPenWithTransparentAndOpaqueGaps) {
    DibCanvas c(12, 2, 32);
    c.fill(kWhite);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    SelectObject(c.dc, dot);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 12, 0);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, kRed);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 12, 1);
    for (int x = 0; x < 12; ++x) {
        bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(c.at(x, 0), on ? kBlack : kWhite) << x;
        EXPECT_EQ(c.at(x, 1), on ? kBlack : kRed) << x;
    }
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

TEST(Fills, RectangleCoversWhatGdiCovers) {
    DibCanvas c(10, 10, 32);
    c.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.dc, red);
    ASSERT_TRUE(Rectangle(c.dc, 2, 2, 6, 5));
    // Frame on columns 2 and 5, rows 2 and 4; interior red; column 6 and row 5 untouched.
    EXPECT_EQ(inked(c), box(2, 2, 6, 5));
    for (auto [x, y] : box(2, 2, 6, 5)) {
        bool frame = x == 2 || x == 5 || y == 2 || y == 4;
        EXPECT_EQ(c.at(x, y), frame ? kBlack : kRed) << x << "," << y;
    }
    // Without a pen the fill stops one pixel short on the right and bottom.
    c.fill(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 2, 2, 6, 5);
    EXPECT_EQ(inked(c), box(2, 2, 5, 4));
    // FillRect covers the rectangle without its right and bottom edges.
    c.fill(kWhite);
    RECT r{2, 2, 6, 5};
    FillRect(c.dc, &r, red);
    EXPECT_EQ(inked(c), box(2, 2, 6, 5));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(Fills, PolygonFillsExcludeRightAndBottomEdgesAndUseTheAlternateRule) {
    DibCanvas c(12, 12, 32);
    c.fill(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // An outer square with an inner square: the hole stays empty.
    POINT pts[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    INT counts[] = {4, 4};
    ASSERT_TRUE(PolyPolygon(c.dc, pts, counts, 2));
    Pixels want = box(1, 1, 9, 9);
    for (auto p : box(3, 3, 7, 7))
        want.erase(p);
    EXPECT_EQ(inked(c), want);
}

TEST(Fills, XorDrawnTwiceRestoresTheImage) {
    DibCanvas c(16, 16, 32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            SetPixel(c.dc, x, y, RGB(x * 16, y * 16, (x * y) & 255));
    }
    const std::string before = c.bytes();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0x12, 0x34, 0x56));
    HBRUSH brush = CreateSolidBrush(RGB(0x55, 0xAA, 0x0F));
    SelectObject(c.dc, brush);
    SetROP2(c.dc, R2_XORPEN);
    for (HPEN p : {pen, wide}) {
        SelectObject(c.dc, p);
        POINT line[] = {{0, 0}, {15, 9}, {3, 14}};
        Polyline(c.dc, line, 3);
        Rectangle(c.dc, 2, 3, 12, 11);
        EXPECT_NE(c.bytes(), before);
        Polyline(c.dc, line, 3);
        Rectangle(c.dc, 2, 3, 12, 11);
        EXPECT_EQ(c.bytes(), before);
    }
    RECT focus{1, 1, 9, 7};
    DrawFocusRect(c.dc, &focus);
    EXPECT_NE(c.bytes(), before);
    DrawFocusRect(c.dc, &focus);
    EXPECT_EQ(c.bytes(), before);
    PatBlt(c.dc, 0, 0, 16, 16, PATINVERT);
    PatBlt(c.dc, 0, 0, 16, 16, PATINVERT);
    EXPECT_EQ(c.bytes(), before);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(wide);
    DeleteObject(brush);
}

TEST(GeometricPens, EndCaps) {
    LOGBRUSH lb{BS_SOLID, kBlack, 0};
    struct Case {
        DWORD cap;
        int firstIn, firstOut, lastIn, lastOut;
    } cases[] = {
        {PS_ENDCAP_FLAT, 10, 9, 29, 31},
        {PS_ENDCAP_SQUARE, 8, 7, 32, 33},
    };
    for (const Case &k : cases) {
        DibCanvas c(40, 20, 32);
        c.fill(kWhite);
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | k.cap, 5, &lb, 0, nullptr);
        ASSERT_NE(pen, nullptr);
        SelectObject(c.dc, pen);
        POINT line[] = {{10, 10}, {30, 10}};
        ASSERT_TRUE(Polyline(c.dc, line, 2));
        EXPECT_EQ(c.at(k.firstIn, 10), kBlack) << k.cap;
        EXPECT_EQ(c.at(k.firstOut, 10), kWhite) << k.cap;
        EXPECT_EQ(c.at(k.lastIn, 10), kBlack) << k.cap;
        EXPECT_EQ(c.at(k.lastOut, 10), kWhite) << k.cap;
        EXPECT_EQ(c.at(20, 8), kBlack);
        EXPECT_EQ(c.at(20, 12), kBlack);
        EXPECT_EQ(c.at(20, 7), kWhite);
        EXPECT_EQ(c.at(20, 13), kWhite);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // A cosmetic pen made by ExtCreatePen must be one pixel wide.
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);
}

TEST(Paths, StrokePathDrawsWhatThePathHolds) {
    DibCanvas c(20, 20, 32);
    c.fill(kWhite);
    EXPECT_FALSE(StrokePath(c.dc)); // no path yet
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    SelectObject(c.dc, pen);
    ASSERT_TRUE(BeginPath(c.dc));
    MoveToEx(c.dc, 2, 10, nullptr);
    LineTo(c.dc, 17, 10);
    EXPECT_TRUE(inked(c).empty()); // nothing drawn while the path is open
    ASSERT_TRUE(EndPath(c.dc));
    ASSERT_TRUE(StrokePath(c.dc));
    EXPECT_EQ(c.at(10, 10), kBlue);
    EXPECT_EQ(c.at(10, 9), kBlue);
    EXPECT_EQ(c.at(10, 12), kWhite);
    EXPECT_FALSE(StrokePath(c.dc)); // the path is used up
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Clipping, FarAwayCoordinatesAreCutToTheSurface) {
    DibCanvas c(10, 10, 32);
    c.fill(kWhite);
    // A line two billion pixels long and a polygon as large are drawn where they cross the bitmap.
    MoveToEx(c.dc, -1000000000, 5, nullptr);
    ASSERT_TRUE(LineTo(c.dc, 1000000000, 5));
    EXPECT_EQ(inked(c), box(0, 5, 10, 6));
    c.fill(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000}};
    INT n = 3;
    ASSERT_TRUE(PolyPolygon(c.dc, huge, &n, 1));
    EXPECT_EQ(c.at(9, 0), kBlack);
    EXPECT_EQ(c.at(0, 9), kWhite);
    // Blits at the ends of the coordinate range do nothing and do not fail.
    EXPECT_TRUE(PatBlt(c.dc, 2147483000, 2147483000, 2147483647, 2147483647, WHITENESS));
    EXPECT_TRUE(BitBlt(c.dc, -2147483647, 0, 2147483647, 10, c.dc, 2147483647, 0, SRCCOPY));
    EXPECT_EQ(c.at(9, 0), kBlack);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
}

// A wide stroke is rasterised into a mask over its box and the mask's covered runs become the
// painted spans. The zigzag's box is far wider than the pen, with runs starting and ending at
// every offset, as long strokes over a large map have them: the pixels inked are pinned by their
// count and a position-weighted sum (from the pixel-at-a-time scan of the mask).
TEST(Lines, AWideZigzagInksThePinnedPixels) {
    std::vector<POINT> zigzag;
    for (int i = 0; i < 12; ++i)
        zigzag.push_back({4 + i * 9 + i % 3, i % 2 ? 6 : 40 - i});
    struct Case {
        int width;
        size_t count;
        long long weighted;
    };
    const Case cases[] = {{3, 976, 7747365}, {5, 1560, 12392422}, {8, 2384, 18898988}};
    for (const Case &k : cases) {
        DibCanvas c(120, 48, 32);
        PatBlt(c.dc, 0, 0, c.w, c.h, WHITENESS);
        HPEN pen = CreatePen(PS_SOLID, k.width, RGB(0, 0, 0));
        SelectObject(c.dc, pen);
        Polyline(c.dc, zigzag.data(), int(zigzag.size()));
        const Pixels p = inked(c);
        long long weighted = 0;
        for (const auto &[x, y] : p)
            weighted += x * 131LL + y * 7LL + x * y;
        EXPECT_EQ(p.size(), k.count) << "pen width " << k.width;
        EXPECT_EQ(weighted, k.weighted) << "pen width " << k.width;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

namespace {

// The pen of one stroke and how cairo is to stroke it on the reference surface.
struct WidePen {
    const char *what;
    DWORD style; // ExtCreatePen's style; 0: CreatePen(PS_SOLID)
    int width;
    cairo_line_cap_t cap;
    cairo_line_join_t join;
    bool dashed;
};

// The pixels whose centres an aliased cairo stroke of the polylines covers, over a mask of the
// whole surface, inside the clip rectangle.
Pixels strokedByCairo(int w, int h, const std::vector<std::vector<POINT>> &lines, POINT offset,
                      const WidePen &pen, RECT clip) {
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    Pixels p;
    for (const auto &line : lines) {
        cairo_t *cr = cairo_create(mask);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (size_t i = 0; i < line.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, line[i].x + offset.x + 0.5,
                                                     line[i].y + offset.y + 0.5);
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, pen.cap);
        cairo_set_line_join(cr, pen.join);
        cairo_set_miter_limit(cr, 10.0);
        if (pen.dashed) {
            const double dashes[] = {3.0 * pen.width, 1.0 * pen.width};
            cairo_set_dash(cr, dashes, 2, 0);
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(mask);
    const unsigned char *data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = std::max<int>(0, clip.top); y < std::min<int>(h, clip.bottom); ++y)
        for (int x = std::max<int>(0, clip.left); x < std::min<int>(w, clip.right); ++x)
            if (data[y * stride + x] >= 128)
                p.insert({x, y});
    cairo_surface_destroy(mask);
    return p;
}

} // namespace

// A wide stroke inks exactly the pixels whose centres cairo's aliased stroke of the whole path
// covers, however far the path runs and however little of its box it covers: long diagonals,
// mitred spikes reaching far from their corner, square caps, dashes, points off the surface, a
// clip and a moved origin, stroke after stroke on one context.
TEST(GeometricPens, WideStrokesInkWhatCairoCoversOverTheWholeSurface) {
    const WidePen pens[] = {
        {"round", 0, 4, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND, false},
        {"round, odd", 0, 7, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND, false},
        {"square and mitred", PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 6,
         CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER, false},
        {"flat and bevelled", PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 5,
         CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_BEVEL, false},
        {"dashed", PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_ROUND,
         true},
    };
    // A long diagonal, a zigzag of sharp turns (mitres up to the limit), a polyline wandering on
    // and off the surface, a dot, and a line along one row.
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    std::vector<POINT> wander;
    for (int i = 0; i < 40; ++i)
        wander.push_back({next(360) - 30, next(260) - 30});
    std::vector<POINT> spikes;
    for (int i = 0; i < 14; ++i)
        spikes.push_back({20 + i * 18, i % 2 ? 30 : 170});
    const std::vector<std::vector<POINT>> lines = {
        {{5, 3}, {290, 196}}, spikes, wander, {{150, 100}, {150, 100}}, {{-40, 120}, {400, 120}}};
    struct Placement {
        const char *what;
        POINT origin;
        RECT clip; // device pixels; the whole surface when empty
    };
    const Placement placements[] = {
        {"whole surface", {0, 0}, {0, 0, 0, 0}},
        {"moved origin", {-17, 9}, {0, 0, 0, 0}},
        {"clipped", {0, 0}, {41, 23, 233, 151}},
    };
    for (const Placement &where : placements)
        for (const WidePen &k : pens) {
            DibCanvas c(300, 200, 32);
            c.fill(kWhite);
            LOGBRUSH lb{BS_SOLID, kBlack, 0};
            HPEN pen = k.style ? ExtCreatePen(k.style, k.width, &lb, 0, nullptr)
                               : CreatePen(PS_SOLID, k.width, kBlack);
            ASSERT_NE(pen, nullptr) << k.what;
            SelectObject(c.dc, pen);
            RECT clip = where.clip;
            if (clip.right > clip.left)
                IntersectClipRect(c.dc, clip.left, clip.top, clip.right, clip.bottom);
            else
                clip = RECT{0, 0, c.w, c.h};
            SetViewportOrgEx(c.dc, where.origin.x, where.origin.y, nullptr);
            for (const auto &line : lines)
                ASSERT_TRUE(Polyline(c.dc, line.data(), int(line.size())));
            SelectClipRgn(c.dc, nullptr); // pixels outside a clip read as invalid
            Pixels expected = strokedByCairo(c.w, c.h, lines, where.origin, k, clip), got = inked(c);
            EXPECT_FALSE(expected.empty());
            if (where.clip.right > where.clip.left) {
                // Where a stroke leaves the visible box cairo inks the box's first or last
                // column of that row; the pixels inside are the whole stroke's.
                const auto edge = [&clip](const std::pair<int, int> &p) {
                    return p.first == clip.left || p.first == clip.right - 1;
                };
                std::erase_if(expected, edge);
                std::erase_if(got, edge);
            }
            EXPECT_EQ(got, expected) << k.what << ", " << where.what;
            SelectObject(c.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
}

namespace {

// Stroke after stroke of wide lines over one another, as a map draws its tracks: wandering and
// looping polylines in turn of colour with pens of every kind, long lines off the surface, and
// (when asked) lines drawn with XOR over what is below, so that the order of the strokes shows in
// the pixels.
void DrawWideLines(HDC dc, int w, int h, bool withXor = true, int count = 60) {
    uint32_t seed = 2024;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    const COLORREF colours[] = {kBlack, kRed, kGreen, kBlue, RGB(200, 150, 90)};
    for (int i = 0; i < count; ++i) {
        LOGBRUSH lb{BS_SOLID, colours[i % 5], 0};
        HPEN pen = nullptr;
        switch (i % 4) {
        case 0:
        case 1:
            pen = CreatePen(PS_SOLID, 2 + i % 6, colours[i % 5]);
            break;
        case 2:
            pen =
                ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, &lb, 0, nullptr);
            break;
        default:
            pen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
            break;
        }
        SelectObject(dc, pen);
        SetROP2(dc, withXor && i % 7 == 6 ? R2_XORPEN : R2_COPYPEN);
        std::vector<POINT> line;
        const int points = 2 + next(30);
        for (int k = 0; k < points; ++k)
            line.push_back({next(w + 80) - 40, next(h + 80) - 40});
        if (i % 10 == 9)
            line = {{-3000, next(h)}, {w + 3000, next(h)}};
        Polyline(dc, line.data(), int(line.size()));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    SetROP2(dc, R2_COPYPEN);
}

// Where the lines go on their context.
struct LinePlacement {
    const char *what;
    POINT origin;
    RECT clip; // none when empty
};

void PlaceLines(HDC dc, const LinePlacement &where) {
    if (where.clip.right > where.clip.left)
        IntersectClipRect(dc, where.clip.left, where.clip.top, where.clip.right, where.clip.bottom);
    SetViewportOrgEx(dc, where.origin.x, where.origin.y, nullptr);
}

// How many pixels of two canvases of one size differ.
size_t PixelsApart(const DibCanvas &a, const DibCanvas &b) {
    const std::string x = a.bytes(), y = b.bytes();
    size_t n = 0;
    for (size_t i = 0; i + 4 <= x.size(); i += 4)
        n += x.compare(i, 4, y, i, 4) != 0;
    return n;
}

} // namespace

// A surface whose every pixel carries a value in the byte above its colour, which copies of a pen's
// colour replace and nothing else touches.
void FillWithHighBytes(DibCanvas &c) {
    c.fill(kWhite);
    GdiFlush();
    auto *p = static_cast<uint32_t *>(c.bits);
    for (size_t i = 0; i < size_t(c.w) * size_t(c.h); ++i)
        p[i] |= uint32_t(0x11 + i % 0xE0) << 24;
}

// Wide lines held back by the batch limit and drawn together (on several threads) give the pixels
// of the same lines drawn one at a time, overlapping, XORed, clipped and moved, on every depth.
TEST(Batching, HeldWideLinesGiveThePixelsOfLinesDrawnOneAtATime) {
    const LinePlacement placements[] = {
        {"whole surface", {0, 0}, {0, 0, 0, 0}},
        {"moved origin and a clip", {-17, 9}, {23, 41, 351, 297}},
    };
    struct Surface {
        const char *what;
        int bpp;
        bool highBytes, withXor;
    };
    const Surface surfaces[] = {
        {"32 bits, copies and XOR", 32, false, true},
        {"32 bits, copies only", 32, false, false},
        {"32 bits with a byte above the colour", 32, true, true},
        {"24 bits", 24, false, true},
        {"16 bits", 16, false, true},
    };
    for (const Surface &surface : surfaces)
        for (const LinePlacement &where : placements) {
            DibCanvas once(400, 320, surface.bpp), held(400, 320, surface.bpp);
            for (DibCanvas *c : {&once, &held})
                surface.highBytes ? FillWithHighBytes(*c) : c->fill(kWhite);
            PlaceLines(once.dc, where);
            DrawWideLines(once.dc, once.w, once.h, surface.withXor);
            PlaceLines(held.dc, where);
            const DWORD limit = GdiSetBatchLimit(100000);
            DrawWideLines(held.dc, held.w, held.h, surface.withXor);
            EXPECT_TRUE(GdiFlush());
            GdiSetBatchLimit(limit);
            EXPECT_EQ(PixelsApart(held, once), 0u) << surface.what << ", " << where.what;
        }
}

// A run of copies is drawn by the holding thread alone until it holds enough lines for the
// helpers, which then take the lines held so far too: on either side of that count, and across it,
// the pixels are those of the lines drawn one at a time.
TEST(Batching, HeldCopiesGiveThePixelsOfLinesDrawnOneAtATimeWhetherOrNotHelpersJoin) {
    const LinePlacement where = {"moved origin and a clip", {-17, 9}, {23, 41, 351, 297}};
    for (const int count : {1, 100, 159, 160, 161, 500}) {
        DibCanvas once(400, 320, 32), held(400, 320, 32);
        for (DibCanvas *c : {&once, &held})
            c->fill(kWhite);
        PlaceLines(once.dc, where);
        DrawWideLines(once.dc, once.w, once.h, false, count);
        PlaceLines(held.dc, where);
        const DWORD limit = GdiSetBatchLimit(100000);
        DrawWideLines(held.dc, held.w, held.h, false, count);
        EXPECT_TRUE(GdiFlush());
        GdiSetBatchLimit(limit);
        EXPECT_EQ(PixelsApart(held, once), 0u) << count << " lines";
    }
}

// More held lines than one byte can count, over one another in turn of colour: each pixel takes the
// colour of the last line over it, whichever of the lines that is.
TEST(Batching, TheLastOfManyHeldLinesOverAPixelGivesItsColour) {
    constexpr int Lines = 700;
    const auto draw = [](DibCanvas &c) {
        c.fill(kWhite);
        for (int i = 0; i < Lines; ++i) {
            HPEN pen = CreatePen(PS_SOLID, 3 + i % 3, RGB(i % 251, (i * 7) % 253, (i * 13) % 256));
            SelectObject(c.dc, pen);
            // Short lines turning about the middle, so that every pixel there is drawn many times.
            const POINT line[2] = {{10 + (i * 37) % 41, 10 + (i * 11) % 43},
                                   {50 - (i * 23) % 37, 50 - (i * 5) % 39}};
            Polyline(c.dc, line, 2);
            SelectObject(c.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
    };
    DibCanvas once(64, 64, 32), held(64, 64, 32);
    draw(once);
    const DWORD limit = GdiSetBatchLimit(100000);
    draw(held);
    GdiFlush();
    GdiSetBatchLimit(limit);
    EXPECT_EQ(PixelsApart(held, once), 0u);
}

// Two threads holding lines at once, each on a surface of its own, each get the pixels of their
// lines drawn one at a time.
TEST(Batching, TwoThreadsHoldingLinesAtOnceEachGetTheirOwnPixels) {
    DibCanvas once(400, 320, 32);
    once.fill(kWhite);
    DrawWideLines(once.dc, once.w, once.h, false);
    const auto hold = [](DibCanvas *c) {
        c->fill(kWhite);
        const DWORD limit = GdiSetBatchLimit(100000);
        for (int round = 0; round < 20; ++round) {
            DrawWideLines(c->dc, c->w, c->h, false);
            GdiFlush();
        }
        GdiSetBatchLimit(limit);
    };
    DibCanvas first(400, 320, 32), second(400, 320, 32);
    std::thread other(hold, &second);
    hold(&first);
    other.join();
    EXPECT_EQ(PixelsApart(first, once), 0u);
    EXPECT_EQ(PixelsApart(second, once), 0u);
}

// Whatever comes after held-back lines on their context or their bitmap sees them drawn: a line of
// another pen, a fill, a blit of the picture onto itself, a pixel read back, the bitmap selected
// out, a full batch.
TEST(Batching, HeldLinesAreDrawnBeforeTheNextCallThatReadsOrDraws) {
    struct FollowUp {
        const char *what;
        void (*act)(DibCanvas &);
    };
    const FollowUp followUps[] = {
        {"a one-pixel line across them",
         [](DibCanvas &c) {
             MoveToEx(c.dc, 0, 0, nullptr);
             LineTo(c.dc, c.w, c.h);
         }},
        {"a fill over part of them",
         [](DibCanvas &c) {
             HBRUSH b = CreateSolidBrush(kGreen);
             RECT r{30, 30, 90, 120};
             FillRect(c.dc, &r, b);
             DeleteObject(b);
         }},
        {"a blit of the picture onto itself",
         [](DibCanvas &c) { BitBlt(c.dc, 100, 5, 90, 90, c.dc, 20, 20, SRCCOPY); }},
        {"a pixel read back and written elsewhere",
         [](DibCanvas &c) { SetPixel(c.dc, 0, 0, GetPixel(c.dc, 60, 40)); }},
        {"the bitmap selected out and back",
         [](DibCanvas &c) {
             HGDIOBJ mine = SelectObject(c.dc, c.old);
             SelectObject(c.dc, mine);
         }},
        {"the batch limit reached", [](DibCanvas &) { GdiSetBatchLimit(2); }},
    };
    const auto draw = [](DibCanvas &c, const FollowUp &then) {
        c.fill(kWhite);
        HPEN pen = CreatePen(PS_SOLID, 6, kRed);
        SelectObject(c.dc, pen);
        const POINT lines[][2] = {{{10, 40}, {190, 40}}, {{60, 5}, {60, 150}}, {{5, 150}, {195, 10}}};
        for (const auto &l : lines)
            Polyline(c.dc, l, 2);
        then.act(c);
        Polyline(c.dc, lines[0], 2);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    };
    for (const FollowUp &then : followUps) {
        DibCanvas once(200, 160, 32), held(200, 160, 32);
        draw(once, then);
        GdiSetBatchLimit(1);
        const DWORD limit = GdiSetBatchLimit(100000);
        draw(held, then);
        GdiFlush();
        GdiSetBatchLimit(limit);
        EXPECT_EQ(PixelsApart(held, once), 0u) << then.what;
    }
    GdiSetBatchLimit(0);
}
