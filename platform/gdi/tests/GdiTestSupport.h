/*
 * Wraps a DIB section and the memory context it is selected into, so that a test can draw through
 * GDI calls and then check the result. Drawing goes through the context; results come back as
 * single colours from GetPixel or as raw rows from the section's own memory. Construction creates
 * bitmap, context and selection in that order, and destruction undoes the selection first.
 */
#pragma once
// Small helpers of the GDI stand-in's tests: a memory device context over a DIB section of a
// chosen depth, with direct access to its pixels, released at the end of the test.

#include <cstring>
#include <string>
#include <vector>

#include "w32_gdi_functions.h"

struct DibCanvas {
    DibCanvas(int width, int height, int bpp, const std::vector<RGBQUAD> &palette = {})
        : w(width), h(height) {
        // BITMAPINFO declares room for one colour only, so the buffer reserves 256, the most an
        // 8-bit palette needs.
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        auto *bmi = reinterpret_cast<BITMAPINFO *>(info.data());
        bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi->bmiHeader.biWidth = width;
        bmi->bmiHeader.biHeight = height;
        bmi->bmiHeader.biPlanes = 1;
        bmi->bmiHeader.biBitCount = (WORD)bpp;
        bmi->bmiHeader.biCompression = BI_RGB;
        if (bpp <= 8) {
            std::vector<RGBQUAD> pal = palette;
            if (pal.empty()) {
                for (int i = 0; i < (1 << bpp); ++i) {
                    // An even grey ramp from black to white: at 4 bits the divisor is 15, so entry
                    // 1 is 17 and entry 15 is 255.
                    BYTE g = (BYTE)(i * 255 / ((1 << bpp) - 1));
                    pal.push_back({g, g, g, 0});
                }
            }
            bmi->bmiHeader.biClrUsed = (DWORD)pal.size();
            std::memcpy(bmi->bmiColors, pal.data(), pal.size() * sizeof(RGBQUAD));
        }
        bitmap = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~DibCanvas() {
        // A bitmap still selected into a context cannot be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    DibCanvas(const DibCanvas &) = delete;
    DibCanvas &operator=(const DibCanvas &) = delete;

    void fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // Pixel colours, without the palette flags (viewport origin not applied).
    COLORREF at(int x, int y) const {
        // GetPixel takes logical coordinates: with the origin at (10, 5), at(12, 9) asks for (2,
        // 4).
        POINT org;
        GetViewportOrgEx(dc, &org);
        return GetPixel(dc, x - org.x, y - org.y);
    }
    std::string bytes() const {
        BITMAP bm{};
        GetObjectA(bitmap, sizeof bm, &bm);
        // Rows include their padding to four bytes and, as biHeight is positive, start with the
        // bottom one.
        return std::string(static_cast<const char *>(bits), (size_t)bm.bmWidthBytes * (size_t)h);
    }

    int w, h;
    void *bits = nullptr;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
