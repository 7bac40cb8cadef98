// Pens, fills and paths: which pixels lines, rectangles and polygons cover.

#include <gtest/gtest.h>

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
