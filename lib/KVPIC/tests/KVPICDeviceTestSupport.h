#pragma once
// Helpers of the tests that draw through device contexts: a fixture that starts GDI+ for one
// test, and a memory device context over a zeroed DIB section of 24 or 32 bits whose pixels the
// test reads back directly (top row 0).

#include <gtest/gtest.h>

#include <vector>

#include "../../../platform/gdi/tests/GdiTestSupport.h"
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

// The GDI stand-in tests' memory canvas, with the names these tests use.
struct DibContext : DibCanvas {
    DibContext(int width, int height, int bpp)
        : DibCanvas(width, height, bpp), DC(dc), Bpp(bpp), Stride(((width * bpp + 31) / 32) * 4) {}

    void Fill(COLORREF c) { fill(c); }
    // Blue, green, red (and alpha for 32 bits) of a pixel.
    std::vector<int> At(int x, int y) const {
        const BYTE *p =
            static_cast<const BYTE *>(bits) + (size_t)(h - 1 - y) * (size_t)Stride + (size_t)x * (Bpp / 8);
        return Bpp == 32 ? std::vector<int>{p[0], p[1], p[2], p[3]} : std::vector<int>{p[0], p[1], p[2]};
    }

    HDC DC;
    int Bpp;
    int Stride;
};
