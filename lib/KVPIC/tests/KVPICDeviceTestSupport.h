#pragma once
// Helpers of the tests that draw through device contexts: a fixture that starts GDI+ for one
// test, and a memory device context over a zeroed DIB section of 24 or 32 bits whose pixels the
// test reads back directly (top row 0).

#include <gtest/gtest.h>

#include <vector>

#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

class GdiplusSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&Token, &in, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(Token); }

private:
    ULONG_PTR Token = 0;
};

struct DibContext {
    DibContext(int width, int height, int bpp) : W(width), H(height), Bpp(bpp) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = (WORD)bpp;
        bmi.bmiHeader.biCompression = BI_RGB;
        Bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &Bits, nullptr, 0);
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Bitmap);
        Stride = ((width * bpp + 31) / 32) * 4;
    }
    ~DibContext() {
        SelectObject(DC, Old);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    DibContext(const DibContext &) = delete;
    DibContext &operator=(const DibContext &) = delete;

    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, W, H};
        FillRect(DC, &r, b);
        DeleteObject(b);
    }
    // Blue, green, red (and alpha for 32 bits) of a pixel.
    std::vector<int> At(int x, int y) const {
        const BYTE *p =
            static_cast<const BYTE *>(Bits) + (size_t)(H - 1 - y) * (size_t)Stride + (size_t)x * (Bpp / 8);
        return Bpp == 32 ? std::vector<int>{p[0], p[1], p[2], p[3]} : std::vector<int>{p[0], p[1], p[2]};
    }

    int W, H, Bpp;
    int Stride = 0;
    void *Bits = nullptr;
    HBITMAP Bitmap = nullptr;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
};
