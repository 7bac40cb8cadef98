// Regions and clipping.

#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace {

// Owns one region handle and deletes it at scope end, so a failed ASSERT that leaves the test
// early still frees it. Copying is deleted because two owners would delete the same handle twice.
struct Rgn {
    explicit Rgn(HRGN handle) : h(handle) {}
    ~Rgn() { DeleteObject(h); }
    Rgn(const Rgn &) = delete;
    Rgn &operator=(const Rgn &) = delete;
    HRGN h;
};

// The rectangle starts zeroed, so a call that fills nothing in yields an empty box instead of
// stack garbage.
RECT boxOf(HRGN h) {
    RECT r{};
    GetRgnBox(h, &r);
    return r;
}

bool sameRect(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(Regions, PolygonsUseTheAlternateRuleAndLeaveOutRightAndBottomEdges) {
    // Both rings run clockwise on screen. A ray from (5, 5) crosses two edges, an even count, so
    // ALTERNATE leaves it out; its winding number is 2, not zero, so WINDING takes it in.
    POINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    INT counts[] = {4, 4};
    Rgn r(CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE));
    ASSERT_NE(r.h, nullptr);
    EXPECT_TRUE(PtInRegion(r.h, 0, 0));
    EXPECT_TRUE(PtInRegion(r.h, 9, 9));
    EXPECT_FALSE(PtInRegion(r.h, 10, 5));
    EXPECT_FALSE(PtInRegion(r.h, 5, 10));
    EXPECT_FALSE(PtInRegion(r.h, 5, 5)); // the hole
    EXPECT_TRUE(PtInRegion(r.h, 2, 5));
    EXPECT_TRUE(sameRect(boxOf(r.h), RECT{0, 0, 10, 10}));
    Rgn w(CreatePolyPolygonRgn(pts, counts, 2, WINDING));
    EXPECT_TRUE(PtInRegion(w.h, 5, 5)); // both rings run the same way
    // 7 is neither ALTERNATE nor WINDING, so no region is made and there is no handle to wrap.
    EXPECT_EQ(CreatePolyPolygonRgn(pts, counts, 2, 7), nullptr);
}

TEST(Regions, CombineModes) {
    struct Case {
        int mode;
        int type;
        RECT box;
        // For RGN_OR, (12, 2) lies within the 15 by 15 box but in neither square, so it tests the
        // shape where the box alone could not.
        POINT in, out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {7, 7}, {12, 12}},
    };
    for (const Case &k : cases) {
        // The squares share 5 to 10 on both axes. CombineRgn writes into an existing region, so d
        // is created empty first.
        Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(5, 5, 15, 15)), d(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(d.h, a.h, b.h, k.mode), k.type) << k.mode;
        EXPECT_TRUE(sameRect(boxOf(d.h), k.box)) << k.mode;
        EXPECT_TRUE(PtInRegion(d.h, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(d.h, k.out.x, k.out.y)) << k.mode;
    }
    Rgn a(CreateRectRgn(0, 0, 4, 4)), e(CreateRectRgn(0, 0, 0, 0));
    // The empty region e is both second source and destination.
    EXPECT_EQ(CombineRgn(e.h, a.h, e.h, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(e.h, a.h, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(OffsetRgn(a.h, 3, -1), SIMPLEREGION);
    EXPECT_TRUE(sameRect(boxOf(a.h), RECT{3, -1, 7, 3}));
}

TEST(Clipping, SelectGetIntersectOffset) {
    DibCanvas c(20, 20, 32);
    // GetClipRgn also fills an existing region, so one handle serves every query below.
    Rgn got(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(c.dc, got.h), 0); // none yet
    Rgn r(CreateRectRgn(2, 2, 12, 12));
    EXPECT_EQ(SelectClipRgn(c.dc, r.h), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(c.dc, got.h), 1);
    EXPECT_TRUE(sameRect(boxOf(got.h), RECT{2, 2, 12, 12}));
    // IntersectClipRect takes logical coordinates.
    SetViewportOrgEx(c.dc, 4, 0, nullptr);
    // Logical columns 0 to 4 become device columns 4 to 8 under the moved origin; rows 0 to 20 are
    // cut to the clip's 2 to 12.
    IntersectClipRect(c.dc, 0, 0, 4, 20);
    GetClipRgn(c.dc, got.h);
    EXPECT_TRUE(sameRect(boxOf(got.h), RECT{4, 2, 8, 12}));
    // RectVisible takes logical coordinates too, so the origin goes back to zero before the
    // rectangles are tested.
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    RECT inside{5, 5, 6, 6}, outside{0, 0, 3, 3};
    EXPECT_TRUE(RectVisible(c.dc, &inside));
    EXPECT_FALSE(RectVisible(c.dc, &outside));
    OffsetClipRgn(c.dc, 10, 0);
    GetClipRgn(c.dc, got.h);
    EXPECT_TRUE(sameRect(boxOf(got.h), RECT{14, 2, 18, 12}));
    // ExtSelectClipRgn combines with what is there; a null region removes clipping.
    Rgn band(CreateRectRgn(0, 5, 20, 6));
    EXPECT_EQ(ExtSelectClipRgn(c.dc, band.h, RGN_AND), SIMPLEREGION);
    GetClipRgn(c.dc, got.h);
    EXPECT_TRUE(sameRect(boxOf(got.h), RECT{14, 5, 18, 6}));
    EXPECT_NE(SelectClipRgn(c.dc, nullptr), ERROR);
    EXPECT_EQ(GetClipRgn(c.dc, got.h), 0);
    // Without a clipping region, AND starts from the whole surface.
    c.fill(kWhite);
    EXPECT_EQ(ExtSelectClipRgn(c.dc, band.h, RGN_AND), SIMPLEREGION);
    c.fill(kBlack);
    // The clip must go before the pixels are read, because row 4 lies outside it.
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.at(0, 5), kBlack);
    EXPECT_EQ(c.at(0, 4), kWhite);
}

TEST(Clipping, ClippedDrawingStaysInsideTheRegion) {
    DibCanvas c(10, 10, 32);
    c.fill(kWhite);
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    INT n = 3;
    Rgn r(CreatePolyPolygonRgn(tri, &n, 1, ALTERNATE));
    SelectClipRgn(c.dc, r.h);
    PatBlt(c.dc, 0, 0, 10, 10, BLACKNESS);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // PtInRegion supplies the expected answer for each pixel, so the slanted edge needs no
            // table of its own.
            EXPECT_EQ(c.at(x, y) == kBlack, PtInRegion(r.h, x, y) != 0) << x << "," << y;
        }
    }
}
