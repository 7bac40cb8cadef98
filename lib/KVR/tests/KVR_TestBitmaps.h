#pragma once
// Small pictures for the graphics tests: bitmaps drawn from rows of letters (one letter a pixel,
// each letter a colour) and read back the same way, so that expected pictures read as pictures.

#include "KVLOW_WIN_Core.h"
#include "KVR_Bitmap.h"
#include "KV_Assert.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvr_test {

using Picture = std::vector<std::string>;

// k black, w white, r red, g green, b blue, m magenta, y yellow, c cyan.
inline KVR_Color ColorOf(char letter) {
    switch (letter) {
    case 'k':
        return KVR_Black;
    case 'w':
        return KVR_White;
    case 'r':
        return KVR_Red;
    case 'g':
        return KVR_Color(0, 255, 0);
    case 'b':
        return KVR_Blue;
    case 'm':
        return KVR_Magenta;
    case 'y':
        return KVR_Color(255, 255, 0);
    case 'c':
        return KVR_Color(0, 255, 255);
    default:
        return KVR_Color(1, 2, 3);
    }
}

inline char LetterOf(COLORREF color) {
    for (char letter : std::string("kwrgbmyc"))
        if (ColorOf(letter).GetPackedValue() == color)
            return letter;
    return '?';
}

inline KVR_Bitmap MakeBitmap(const Picture &rows) {
    const int32_t h = int32_t(rows.size()), w = int32_t(rows.at(0).size());
    KVR_Bitmap bitmap = KVR_Bitmap::CreateScreenCompatiableBitmap({w, h});
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap.GetBitmapHandle());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            SetPixel(dc, x, y, ColorOf(rows[y][x]).GetPackedValue());
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

inline Picture ReadBitmap(const KVR_Bitmap &bitmap) {
    const KVR_Bitmap::PointType size = bitmap.GetSize();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap.GetBitmapHandle());
    Picture rows(size_t(size.y), std::string(size_t(size.x), ' '));
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            rows[y][x] = LetterOf(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

// Failed assertions and failed API calls throw, so that a test can expect them; resources are
// the test program's own.
class AssertThrows : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    }
    void TearDown() override { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved{};
};

} // namespace kvr_test
