// Start-up and shut-down, bitmaps in memory and drawing them, and the statuses of bad calls.

#include "GdiplusTestSupport.h"

using namespace Gdiplus;

namespace {

// Every call that needs a started library, made with arguments that would otherwise be good.
std::vector<std::pair<const char *, GpStatus>> callsWithoutStartup(HDC dc) {
    GpGraphics *g = nullptr;
    GpPen *pen = nullptr;
    GpPath *path = nullptr;
    GpSolidFill *fill = nullptr;
    GpBitmap *bm = nullptr;
    GpTexture *tex = nullptr;
    UINT size = 0;
    GpPoint pts[3] = {{0, 0}, {4, 0}, {0, 4}};
    // Braced initialisers run left to right, so the texture and width calls get whatever bm the
    // bitmap call left, and the polygon call the path from GdipCreatePath. The start-up check must
    // therefore come before any check of the arguments, or a null object would give
    // InvalidParameter instead.
    return {
        {"GdipCreateFromHDC", GdipCreateFromHDC(dc, &g)},
        {"GdipCreatePen1", GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen)},
        {"GdipCreatePath", GdipCreatePath(FillModeAlternate, &path)},
        {"GdipCreateSolidFill", GdipCreateSolidFill(0xFF000000, &fill)},
        {"GdipCreateBitmapFromScan0", GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bm)},
        {"GdipCreateTexture", GdipCreateTexture(bm, WrapModeTile, &tex)},
        {"GdipGetImageWidth", GdipGetImageWidth(bm, &size)},
        {"GdipAddPathPolygonI", GdipAddPathPolygonI(path, pts, 3)},
    };
}

} // namespace

TEST(Startup, CallsFailUntilStartedAndAfterTheLastShutdown) {
    DibTarget t(4, 4, 24);
    // This runs under plain TEST and before the first GdiplusStartup, so the library must not have
    // been started by anything else in the process.
    for (const auto &[name, status] : callsWithoutStartup(t.dc))
        EXPECT_EQ(status, GdiplusNotInitialized) << name;

    GdiplusStartupInput in;
    GdiplusStartupOutput out{};
    ULONG_PTR first = 0, second = 0;
    ASSERT_EQ(GdiplusStartup(&first, &in, &out), Ok);
    // The output may be null here because SuppressBackgroundThread is left FALSE; with TRUE the
    // same call is refused, as the next test shows.
    ASSERT_EQ(GdiplusStartup(&second, &in, nullptr), Ok);
    // Distinct tokens let each shutdown be matched to one start-up.
    EXPECT_NE(first, second);
    EXPECT_NE(out.NotificationHook, nullptr);
    GdiplusShutdown(first);
    // Still started: one token is out.
    GpGraphics *g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(t.dc, &g), Ok);
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    GdiplusShutdown(second);
    EXPECT_EQ(GdipCreateFromHDC(t.dc, &g), GdiplusNotInitialized);
    GdiplusShutdown(second); // an unknown token changes nothing
}

TEST(Startup, BadStartupRequestsAreRefused) {
    ULONG_PTR token = 0;
    GdiplusStartupInput v2;
    v2.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &v2, nullptr), UnsupportedGdiplusVersion);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput quiet;
    quiet.SuppressBackgroundThread = TRUE; // needs the hooks handed back
    EXPECT_EQ(GdiplusStartup(&token, &quiet, nullptr), InvalidParameter);
    GpPath *path = nullptr;
    // A refused request must not count as a start-up, so after all three refusals the library
    // still reports that it is not started.
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
}

using Bitmaps = GdiplusTest;

TEST_F(Bitmaps, PixelsAreStoredInTheirFormat) {
    // Straight ARGB keeps the colour, premultiplied ARGB scales it, RGB formats drop alpha.
    struct Case {
        PixelFormat format;
        int bytes;
        // Worked for 0x80FF2030 with alpha 0x80 (128): premultiplied red is 255 * 128 / 255 = 128
        // (0x80), green 32 * 128 / 255 = 16 (0x10) and blue 48 * 128 / 255 = 24 (0x18).
        std::vector<BYTE> want; // blue, green, red (, alpha)
    } cases[] = {
        {PixelFormat32bppARGB, 4, {0x30, 0x20, 0xFF, 0x80}},
        {PixelFormat32bppPARGB, 4, {0x18, 0x10, 0x80, 0x80}},
        {PixelFormat24bppRGB, 3, {0x30, 0x20, 0xFF}},
    };
    for (const Case &c : cases) {
        // Over the caller's memory, bottom-up: row 0 is the last row in memory.
        std::vector<BYTE> mem(2 * 8, 0);
        GpBitmap *bm = nullptr;
        // Two rows of 8 bytes: row 0 takes bytes 8 to 15 and row 1, one stride of -8 further,
        // bytes 0 to 7. At 24 bits the 6 bytes of pixels are padded to 8, since a stride must be a
        // multiple of 4.
        ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, -8, c.format, mem.data() + 8, &bm), Ok);
        // Declared after mem, so it is destroyed first and the bitmap goes before the pixels it
        // works on.
        BitmapPtr owner(bm);
        EXPECT_EQ(GdipBitmapSetPixel(bm, 1, 0, 0x80FF2030), Ok);
        EXPECT_EQ(std::vector<BYTE>(mem.begin() + 8 + c.bytes, mem.begin() + 8 + 2 * c.bytes), c.want)
            << c.format;
        UINT w = 0, h = 0;
        EXPECT_EQ(GdipGetImageWidth(bm, &w), Ok);
        EXPECT_EQ(GdipGetImageHeight(bm, &h), Ok);
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 2u);
    }
}

TEST_F(Bitmaps, BadArgumentsGiveTheirStatus) {
    BYTE mem[64] = {};
    GpBitmap *bm = nullptr;
    struct Case {
        const char *name;
        // The calls run while the array is being built. Four 32-bit pixels need 16 bytes, so a
        // stride of 8 is too short; two 24-bit pixels fit in 10 bytes, but 10 is not a multiple of
        // 4; 70000 x 70000 x 4 is 19.6 billion bytes.
        GpStatus got, want;
    } cases[] = {
        {"zero width", GdipCreateBitmapFromScan0(0, 4, 0, PixelFormat32bppARGB, nullptr, &bm),
         InvalidParameter},
        {"stride too short", GdipCreateBitmapFromScan0(4, 2, 8, PixelFormat32bppARGB, mem, &bm),
         InvalidParameter},
        {"stride not aligned", GdipCreateBitmapFromScan0(2, 2, 10, PixelFormat24bppRGB, mem, &bm),
         InvalidParameter},
        {"too large", GdipCreateBitmapFromScan0(70000, 70000, 0, PixelFormat32bppARGB, nullptr, &bm),
         OutOfMemory},
        {"other format", GdipCreateBitmapFromScan0(2, 2, 0, 0x00030803 /* 8 bits indexed */, nullptr, &bm),
         NotImplemented},
        {"no graphics", GdipCreateFromHDC(nullptr, reinterpret_cast<GpGraphics **>(&bm)), InvalidParameter},
        {"not a context", GdipCreateFromHDC(reinterpret_cast<HDC>(mem), reinterpret_cast<GpGraphics **>(&bm)),
         Win32Error},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    // All the failing calls share bm as their output, even those for graphics through the cast, so
    // one check shows that none of them left a pointer behind.
    EXPECT_EQ(bm, nullptr);

    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bm), Ok);
    BitmapPtr owner(bm);
    EXPECT_EQ(GdipBitmapSetPixel(bm, 2, 0, 0), InvalidParameter);
    EXPECT_EQ(GdipBitmapSetPixel(bm, 0, -1, 0), InvalidParameter);
    GpPen *p = nullptr;
    EXPECT_EQ(GdipCreatePen1(0, -1, UnitWorld, &p), InvalidParameter);
    ASSERT_EQ(GdipCreatePen1(0, 1, UnitWorld, &p), Ok);
    PenPtr penOwner(p);
    // Both caps are valid values but differ, which is a different refusal from the next line,
    // where the caps agree but 3 is not a cap at all.
    EXPECT_EQ(GdipSetPenLineCap197819(p, LineCapRound, LineCapFlat, DashCapFlat), NotImplemented);
    EXPECT_EQ(GdipSetPenLineCap197819(p, (LineCap)3, (LineCap)3, DashCapFlat), InvalidParameter);
    GpPath *path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    PathPtr pathOwner(path);
    GpPoint two[2] = {{0, 0}, {1, 1}};
    EXPECT_EQ(GdipAddPathPolygonI(path, two, 2), InvalidParameter);
}

TEST_F(Bitmaps, DrawnOneToOneTheyCompositeTheirPixels) {
    GpBitmap *bm = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bm), Ok);
    BitmapPtr owner(bm);
    GdipBitmapSetPixel(bm, 0, 0, 0xFFFF0000);
    GdipBitmapSetPixel(bm, 1, 0, 0x800000FF);
    GdipBitmapSetPixel(bm, 0, 1, 0x00000000);
    GdipBitmapSetPixel(bm, 1, 1, 0xFF00FF00);
    for (int bpp : {24, 32}) {
        DibTarget t(6, 6, bpp);
        if (bpp == 24)
            t.fill(RGB(255, 255, 255));
        // The origin moves the drawing one pixel right: x 2 lands on device column 3, so column 2
        // must keep its background.
        SetViewportOrgEx(t.dc, 1, 0, nullptr);
        EXPECT_EQ(GdipDrawImageRectI(t.graphics().get(), bm, 2, 3, 2, 2), Ok);
        if (bpp == 24) {
            EXPECT_EQ(t.rgb(3, 3), (std::vector<int>{255, 0, 0}));
            // Blue at alpha 128 over white: red and green keep 255 * 127 / 255 = 127, and blue is
            // 128 + 127 = 255.
            EXPECT_EQ(t.rgb(4, 3), (std::vector<int>{127, 127, 255}));
            EXPECT_EQ(t.rgb(3, 4), (std::vector<int>{255, 255, 255}));
            EXPECT_EQ(t.rgb(4, 4), (std::vector<int>{0, 255, 0}));
            EXPECT_EQ(t.rgb(2, 3), (std::vector<int>{255, 255, 255}));
        } else {
            // Premultiplied into a zeroed 32-bit image: where the bitmap is transparent, so is it.
            EXPECT_EQ(t.bgra(3, 3), (std::vector<int>{0, 0, 255, 255}));
            EXPECT_EQ(t.bgra(4, 3), (std::vector<int>{128, 0, 0, 128}));
            EXPECT_EQ(t.bgra(3, 4), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_EQ(t.bgra(5, 5), (std::vector<int>{0, 0, 0, 0}));
        }
    }
}

TEST_F(Bitmaps, StretchingInterpolatesBilinearly) {
    // Black and white side by side, stretched to four pixels (and mirrored by a negative width).
    GpBitmap *bm = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &bm), Ok);
    BitmapPtr owner(bm);
    GdipBitmapSetPixel(bm, 0, 0, 0xFF000000);
    GdipBitmapSetPixel(bm, 1, 0, 0xFFFFFFFF);
    struct Case {
        int x, width;
        // Destination centres map to source positions (x + 0.5) / 2 - 0.5, that is -0.25, 0.25,
        // 0.75 and 1.25. The outer two are held at the edge pixels, giving 0 and 255; the inner
        // two give 63.75 and 191.25, rounded to 64 and 191.
        std::vector<int> want;
    } cases[] = {
        {0, 4, {0, 64, 191, 255}},
        {4, -4, {255, 191, 64, 0}},
    };
    for (const Case &c : cases) {
        DibTarget t(4, 2, 24);
        // Red has no green, so a white column blended with the background at the edge would fall
        // short of 255 in the channel read below.
        t.fill(RGB(255, 0, 0));
        EXPECT_EQ(GdipDrawImageRectI(t.graphics().get(), bm, c.x, 0, c.width, 2), Ok);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(t.rgb(x, 0)[1], c.want[(size_t)x]) << x;
            // The source has a single row, so there is nothing to interpolate vertically and both
            // rows must agree.
            EXPECT_EQ(t.rgb(x, 1), t.rgb(x, 0));
        }
    }
}

TEST_F(Bitmaps, FromGdiBitmapsAnOpaqueCopy) {
    DibTarget src(3, 1, 32);
    src.fill(RGB(10, 20, 30)); // GDI leaves alpha 0, which the copy does not keep
    GpBitmap *bm = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(src.bitmap, nullptr, &bm), Ok);
    BitmapPtr owner(bm);
    // Blackening the source after the call shows that the bitmap holds its own pixels: the colour
    // drawn below is still the earlier one.
    src.fill(RGB(0, 0, 0));
    DibTarget t(3, 1, 24);
    EXPECT_EQ(GdipDrawImageRectI(t.graphics().get(), bm, 0, 0, 3, 1), Ok);
    EXPECT_EQ(t.rgb(2, 0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(GdipCreateBitmapFromHBITMAP(nullptr, nullptr, &bm), InvalidParameter);
}
