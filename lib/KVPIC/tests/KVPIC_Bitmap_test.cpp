// The canvas bitmap: opacities as alpha, shared pixels, drawing into device contexts, and what
// it answers when GDI+ is not running.

#include "KVPICDeviceTestSupport.h"
#include "KVPIC_Bitmap.h"

using BitmapTest = GdiplusSessionTest;

TEST_F(BitmapTest, OpacityBecomesAlpha) {
    // Drawn onto a zeroed 32-bit image, a white pixel leaves its alpha in every byte.
    struct Case {
        double opacity;
        int alpha;
    } cases[] = {{100, 255}, {50, 127}, {0, 0}, {99.9, 255}, {10, 25}, {150, 255}, {-20, 0}};
    for (const Case &c : cases) {
        KVPIC_Bitmap b(1, 1);
        b.SetPixel(0, 0, KVR_White, c.opacity);
        DibContext dc(1, 1, 32);
        b.Draw(dc.DC, KV_Point<int32_t>(0, 0), KV_Point<int32_t>(1, 1));
        EXPECT_EQ(dc.At(0, 0), (std::vector<int>{c.alpha, c.alpha, c.alpha, c.alpha})) << c.opacity;
        EXPECT_EQ(b.GetLastStatus(), 0);
    }
}

TEST_F(BitmapTest, CopiesShareTheirPixels) {
    KVPIC_Bitmap a(3, 2);
    KVPIC_Bitmap b = a;
    KVPIC_Bitmap c(1, 1);
    c = b;
    c.SetPixel(2, 1, KVR_Color(255, 0, 0), 100);
    EXPECT_EQ(a.GetWidth(), 3);
    EXPECT_EQ(a.GetHeight(), 2);
    DibContext dc(3, 2, 24);
    dc.Fill(RGB(255, 255, 255));
    a.Draw(dc.DC, KV_Point<int32_t>(0, 0), KV_Point<int32_t>(3, 2));
    EXPECT_EQ(dc.At(2, 1), (std::vector<int>{0, 0, 255}));
    // Never-set pixels are transparent.
    EXPECT_EQ(dc.At(0, 0), (std::vector<int>{255, 255, 255}));
}

TEST_F(BitmapTest, DrawnStretchedIntoItsRectangle) {
    KVPIC_Bitmap b(2, 1);
    b.SetPixel(0, 0, KVR_Black, 100);
    b.SetPixel(1, 0, KVR_White, 100);
    DibContext dc(8, 3, 24);
    dc.Fill(RGB(255, 0, 0));
    b.Draw(dc.DC, KV_Point<int32_t>(2, 1), KV_Point<int32_t>(4, 1));
    std::vector<int> greens;
    for (int x = 1; x < 7; ++x)
        greens.push_back(dc.At(x, 1)[1]);
    EXPECT_EQ(greens, (std::vector<int>{0, 0, 64, 191, 255, 0}));
    EXPECT_EQ(dc.At(3, 0), (std::vector<int>{0, 0, 255}));
}

TEST_F(BitmapTest, BadPixelsKeepTheirStatus) {
    KVPIC_Bitmap b(2, 2);
    b.SetPixel(2, 0, KVR_Black, 100);
    EXPECT_EQ(b.GetLastStatus(), Gdiplus::InvalidParameter);
    b.SetPixel(1, 1, KVR_Black, 100); // a later success does not clear it
    EXPECT_EQ(b.GetLastStatus(), Gdiplus::InvalidParameter);
}

TEST(BitmapWithoutGdiplus, AnswersNothingAndKeepsTheStatus) {
    KVPIC_Bitmap b(4, 4);
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.GetHeight(), 0);
    EXPECT_EQ(b.GetLastStatus(), Gdiplus::GdiplusNotInitialized);
}
