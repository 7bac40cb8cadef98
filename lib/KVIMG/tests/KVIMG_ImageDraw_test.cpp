/*
 * Draws small images into an in-memory bitmap and reads single pixels back, checking placement,
 * scaling, sections and blending. The fixture gives each test a fresh white target, so a pixel
 * that is still white shows that drawing stayed within its bounds.
 */
#include "KVIMG_Image.h"
#include "KVIMG_TestImages.h"

#include "KVLOW_WIN_Core.h"

#include "w32_gdi_functions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 10 x 10 white 32-bit target in a memory device context.
class KVIMGDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes a failing Windows call throw, so it ends the test instead of passing unnoticed.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 10;
        info.bmiHeader.biHeight = 10;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        Target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(Target, nullptr);
        std::memset(bits, 255, 10 * 10 * 4);
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Target);
    }
    void TearDown() override {
        // GDI can't delete a bitmap that is still selected into a device context, so the old
        // object goes back first.
        SelectObject(DC, Old);
        DeleteDC(DC);
        DeleteObject(Target);
    }
    // GetPixel reports a point outside the target as 0xFFFFFFFF, which the mask turns into white;
    // keep coordinates within 0 to 9.
    KVR_Color At(int x, int y) const { return KVR_Color(uint32_t(GetPixel(DC, x, y) & 0xFFFFFF)); }

    HBITMAP Target = nullptr;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
};

// Gives each pixel of a 3 x 2 image its own colour, so a mirrored or shifted drawing can't pass.
KVR_Color Grid(int32_t x, int32_t y) {
    return KVR_Color(uint8_t(80 * x), uint8_t(100 * y + 20), 5);
}

TEST_F(KVIMGDraw, CopiesAtNaturalSizeWithRowZeroAtTheBottom) {
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    EXPECT_NE(image.GetImageBitmapHandle(), nullptr);
    // A zero in either dimension selects the natural size, even when the other is 7.
    for (KVIMG_Size size : {KVIMG_Size(0, 0), KVIMG_Size(0, 7), KVIMG_Size(7, 0)}) {
        image.Draw(DC, KVIMG_Point(1, 1), size);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(At(1 + x, 1 + (1 - y)), Grid(x, y));
        EXPECT_EQ(At(4, 1), KVR_White);
        EXPECT_EQ(At(1, 3), KVR_White);
    }
}

TEST_F(KVIMGDraw, StretchesAndDrawsSections) {
    const KVIMG_Image image = MakeRGBImage(3, 2, Grid);
    // Doubling makes each source pixel a 2 x 2 block: (0, 0) and (1, 1) both show the top left
    // pixel.
    image.Draw(DC, KVIMG_Point(0, 0), KVIMG_Size(6, 4));
    EXPECT_EQ(At(0, 0), Grid(0, 1));
    EXPECT_EQ(At(1, 1), Grid(0, 1));
    EXPECT_EQ(At(5, 3), Grid(2, 0));

    KVIMG_ImageDrawOptions options;
    // The section's Y counts from the top, unlike image rows, so 0 selects row 1 here.
    options.SetSectionToDraw(KV_Rectangle<int32_t>(1, 0, 1, 1)); // top row, middle column
    image.Draw(DC, KVIMG_Point(8, 8), KVIMG_Size(0, 0), options);
    EXPECT_EQ(At(8, 8), Grid(1, 1));
    EXPECT_EQ(At(9, 8), KVR_White);
}

TEST_F(KVIMGDraw, AlphaBlendLeavesTheImageAsItWas) {
    KVIMG_Image image(KVIMG_Size(2, 1), 32);
    image.SetToColorAndAlpha(KVR_Red, 128);
    const KVIMG_Image copy = image;
    image.Draw(DC, KVIMG_Point(0, 0), KVIMG_Size(0, 0));
    const KVR_Color blended = At(0, 0);
    EXPECT_EQ(blended.GetRed(), 255);
    // Green is 0 * 128/255 + 255 * 127/255 = 127; the tolerance allows for rounding.
    EXPECT_NEAR(blended.GetGreen(), 127, 2);
    EXPECT_NEAR(blended.GetBlue(), 127, 2);
    EXPECT_TRUE(image == copy); // not made distinct
    const uint8_t *p = image.Get32BPPScanLine_ReadOnly(0);
    // Red must still be 255, not the 128 that premultiplying by alpha for the blend would leave.
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 128);

    // A 24-bit image at constant alpha 0 leaves the target alone.
    KVIMG_ImageDrawOptions faint;
    faint.ConstantAlpha = 0;
    MakeRGBImage(2, 2, [](int32_t, int32_t) {
        return KVR_Black;
    }).Draw(DC, KVIMG_Point(5, 5), KVIMG_Size(0, 0), faint);
    EXPECT_EQ(At(5, 5), KVR_White);
}

} // namespace
