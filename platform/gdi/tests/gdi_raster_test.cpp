// Raster operations, format mapping between monochrome and colour bitmaps, DIB layouts, blits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "GdiTestSupport.h"
#include "w32_kernel.h"

namespace {

// One row of the raster operation table. A bool stands for a whole pixel, true for white and false
// for black: all colour bits of such a pixel are equal, so one truth value predicts every channel
// at any depth. runRopTable() draws each row with real bitmaps and compares the pixels with the
// prediction.
struct RopCase {
    const char *name;
    DWORD rop;
    std::function<bool(bool p, bool s, bool d)> expected;
};

// The third byte of a code is its truth table: bit 4*P + 2*S + D holds the result for that
// combination. For 0xB8074A the byte is 0xB8, with bits 3, 4, 5 and 7 set: bit 3 (P=0, S=1, D=1)
// gives D, bit 4 (P=1, S=0, D=0) gives P. A new row needs a code and a lambda that agree in this
// way.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](bool, bool s, bool) { return s; }},
    {"SRCAND", SRCAND, [](bool, bool s, bool d) { return s && d; }},
    {"SRCPAINT", SRCPAINT, [](bool, bool s, bool d) { return s || d; }},
    {"MERGEPAINT", MERGEPAINT, [](bool, bool s, bool d) { return !s || d; }},
    {"PATCOPY", PATCOPY, [](bool p, bool, bool) { return p; }},
    {"PATINVERT", PATINVERT, [](bool p, bool, bool d) { return p != d; }},
    {"WHITENESS", WHITENESS, [](bool, bool, bool) { return true; }},
    {"BLACKNESS", BLACKNESS, [](bool, bool, bool) { return false; }},
    {"D and not S", 0x220326, [](bool, bool s, bool d) { return d && !s; }},
    {"D and not P", 0x0A0329, [](bool p, bool, bool d) { return d && !p; }},
    {"D or P", 0xFA0089, [](bool p, bool, bool d) { return d || p; }},
    {"S ? D : P", 0xB8074A, [](bool p, bool s, bool d) { return s ? d : p; }},
    {"not S", NOTSRCCOPY, [](bool, bool s, bool) { return !s; }},
};

// 2 x 2 bitmaps whose four pixels hold the four (source, destination) pairs; the pattern is
// all 0 or all 1 (a solid black or white brush), so the eight combinations are covered.
void runRopTable(int bpp) {
    // Read together by index: i = 1 is pixel (1, 0) with S = 0 and D = 1, i = 2 is pixel (0, 1)
    // with S = 1 and D = 0.
    const bool S[4] = {false, false, true, true};
    const bool D[4] = {false, true, false, true};
    for (const RopCase &c : kRops) {
        for (bool p : {false, true}) {
            // New canvases for each pattern value, because the blit overwrites the destination
            // operand that the next round needs.
            DibCanvas src(2, 2, bpp), dst(2, 2, bpp);
            for (int i = 0; i < 4; ++i) {
                SetPixel(src.dc, i % 2, i / 2, S[i] ? kWhite : kBlack);
                SetPixel(dst.dc, i % 2, i / 2, D[i] ? kWhite : kBlack);
            }
            // The pattern operand comes from the brush of the destination context, not of the
            // source. Stock brushes need no clean-up.
            SelectObject(dst.dc, GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
            // A failed ASSERT leaves only this helper, so a caller that runs several depths still
            // goes on to the next one.
            ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop)) << c.name;
            for (int i = 0; i < 4; ++i) {
                COLORREF want = c.expected(p, S[i], D[i]) ? kWhite : kBlack;
                EXPECT_EQ(dst.at(i % 2, i / 2), want)
                    << c.name << " bpp " << bpp << " P=" << p << " S=" << S[i] << " D=" << D[i];
            }
        }
    }
}

// The fine checkerboard, 8 x 8 monochrome: rows alternate 01010101 and 10101010, top-left black.
HBITMAP fineCheckerboard() {
    // Eight pixels fill one byte, the low byte of each WORD, which comes first in little-endian
    // memory; the high byte is the padding. The leftmost pixel is the top bit, so 0x55 starts with
    // a 0, and pixel (x, y) is white exactly when x + y is odd.
    WORD rows[8]; // device-dependent rows are padded to 2 bytes
    for (int y = 0; y < 8; ++y)
        rows[y] = (y % 2) ? 0xAA : 0x55;
    // CreateBitmap copies the bits, so the local array may go out of scope. The caller owns the
    // bitmap and deletes it.
    return CreateBitmap(8, 8, 1, 1, rows);
}

} // namespace

// Thirteen operations, two patterns and four pixels make 104 comparisons for each depth.
TEST(RasterOperations, TableOnMonochromeBitmaps) {
    runRopTable(1);
}
TEST(RasterOperations, TableOnColourBitmaps) {
    runRopTable(24);
    runRopTable(32);
}

// PatBlt has no source operand. SRCCOPY depends on one and must fail with an error code, while
// WHITENESS depends on no operand at all and must work.
TEST(RasterOperations, PatBltRejectsOperationsThatNeedASource) {
    DibCanvas c(2, 2, 32);
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 2, 2, WHITENESS));
    EXPECT_EQ(c.at(1, 1), kWhite);
}

TEST(FormatMapping, MonochromeIntoColourUsesTextAndBackgroundColours) {
    DibCanvas mono(2, 2, 1), colour(2, 2, 32);
    SetPixel(mono.dc, 0, 0, kBlack);
    SetPixel(mono.dc, 1, 0, kWhite);
    SetPixel(mono.dc, 0, 1, kWhite);
    SetPixel(mono.dc, 1, 1, kBlack);
    // Both colours are set on the destination context: 0 bits of the monochrome source become its
    // text colour, 1 bits its background colour.
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, kBlue);
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 2, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(colour.at(0, 0), kRed);
    EXPECT_EQ(colour.at(1, 0), kBlue);
    EXPECT_EQ(colour.at(0, 1), kBlue);
    EXPECT_EQ(colour.at(1, 1), kRed);
}

TEST(FormatMapping, ColourIntoMonochromeMarksTheSourceBackgroundColour) {
    DibCanvas colour(3, 1, 24);
    SetPixel(colour.dc, 0, 0, kGreen);
    SetPixel(colour.dc, 1, 0, kRed);
    SetPixel(colour.dc, 2, 0, RGB(0, 254, 0)); // close to green is not green
    HDC mdc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mdc, 3, 1); // a new memory context holds a monochrome bitmap
    BITMAP bm{};
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mdc, mono);
    // In this direction the background colour of the source context decides: pixels of exactly
    // that colour become white, all others black. Set on mdc instead, it would not select the
    // green pixel.
    SetBkColor(colour.dc, kGreen);
    ASSERT_TRUE(BitBlt(mdc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 2, 0), kBlack);
    // The context gets its first bitmap back, so that the bitmap is no longer selected anywhere
    // when it is deleted.
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(FormatMapping, MonochromePatternBrushTakesTheDestinationColours) {
    HBITMAP checker = fineCheckerboard();
    HBRUSH brush = CreatePatternBrush(checker);
    DeleteObject(checker); // the brush keeps its own copy
    // Larger than the 8 x 8 pattern, so the brush has to repeat: column 8 shows pattern column 0
    // again, and as 8 is even the x + y rule holds across the seam.
    DibCanvas c(10, 10, 32);
    SelectObject(c.dc, brush);
    // The colours are set after the brush was created and selected, so they must be looked up when
    // drawing, not stored in the brush.
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, kWhite);
    ASSERT_TRUE(PatBlt(c.dc, 0, 0, 10, 10, PATCOPY));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(c.at(x, y), ((x + y) % 2) ? kWhite : kRed) << x << "," << y;
    }
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(DibSections, EveryDepthKeepsItsColoursAndBottomUpRows) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        // Three pixels take 9 bytes at 24 bits per pixel, padded to 12, and less than one byte at
        // 1 bit per pixel, padded to 4.
        DibCanvas c(3, 2, bpp); // odd width: rows are padded to 4 bytes
        c.fill(kBlack);
        EXPECT_EQ(SetPixel(c.dc, 0, 1, kWhite), kWhite) << bpp; // bottom-left
        EXPECT_EQ(c.at(0, 1), kWhite) << bpp;
        EXPECT_EQ(c.at(0, 0), kBlack) << bpp;
        // The bottom row comes first in the bits.
        const auto *bits = static_cast<const unsigned char *>(c.bits);
        // Only the bottom-left pixel is white, so a non-zero first byte shows that the bottom row
        // is stored first; with top-down rows this byte would belong to a black pixel.
        EXPECT_NE(bits[0], 0) << bpp;
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(c.bitmap, sizeof bm, &bm), (int)sizeof bm);
        EXPECT_EQ(bm.bmBitsPixel, bpp);
        EXPECT_EQ(bm.bmWidthBytes % 4, 0);
        EXPECT_EQ(bm.bmBits, c.bits);
        // Read back as 32-bit pixels, bottom row first.
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 3;
        // A positive height asks for bottom-up rows, so px[0] is the bottom-left pixel (0, 1) and
        // px[3], the start of the second row, is the top-left pixel (0, 0).
        bi.bmiHeader.biHeight = 2;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        uint32_t px[6] = {};
        ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, px, &bi, DIB_RGB_COLORS), 2) << bpp;
        // The mask drops the top byte, which is not part of the colour.
        EXPECT_EQ(px[0] & 0xFFFFFF, 0xFFFFFFu) << bpp;
        EXPECT_EQ(px[3] & 0xFFFFFF, 0u) << bpp;
    }
}

TEST(DibSections, BadHeadersAreRefused) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 4;
    bi.bmiHeader.biPlanes = 1;
    void *bits = nullptr;
    for (WORD bpp : {0, 2, 7, 64}) {
        bi.bmiHeader.biBitCount = bpp;
        EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << bpp;
    }
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biWidth = 1 << 20;
    // The size is 2^42 bytes, which is 0 when cut to 32 bits, so a size computed in 32-bit
    // arithmetic would miss this case.
    bi.bmiHeader.biHeight = 1 << 20; // 4 TiB of pixels
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(Blits, StretchBltScalesAndMirrors) {
    DibCanvas src(2, 1, 32), dst(4, 2, 32);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 1, 0, kBlue);
    // Each source pixel covers two columns and both rows: red goes to columns 0 and 1, blue to
    // columns 2 and 3.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), kRed);
    EXPECT_EQ(dst.at(1, 1), kRed);
    EXPECT_EQ(dst.at(2, 0), kBlue);
    EXPECT_EQ(dst.at(3, 1), kBlue);
    // A negative destination width mirrors.
    ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), kBlue);
    EXPECT_EQ(dst.at(3, 0), kRed);
}

TEST(Blits, ShrinkingFollowsTheStretchMode) {
    // Four pixels onto one: black, white, white, white.
    DibCanvas src(4, 1, 32);
    src.fill(kWhite);
    SetPixel(src.dc, 0, 0, kBlack);
    struct Case {
        int mode;
        COLORREF want;
    } cases[] = {{BLACKONWHITE, kBlack},
                 {WHITEONBLACK, kWhite},
                 {COLORONCOLOR, kWhite},
                 {HALFTONE, RGB(191, 191, 191)}};
    // BLACKONWHITE combines the pixels with AND, so one black pixel wins; WHITEONBLACK uses OR, so
    // one white pixel wins; COLORONCOLOR drops pixels without combining them; HALFTONE averages: 3
    // * 255 / 4 = 191.25, stored as 191.
    for (const Case &k : cases) {
        DibCanvas dst(1, 1, 32);
        // The return value is the previous mode, with 0 meaning failure.
        EXPECT_NE(SetStretchBltMode(dst.dc, k.mode), 0);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dst.at(0, 0), k.want) << k.mode;
    }
}

TEST(Blits, OverlappingCopyWithinOneBitmap) {
    DibCanvas c(4, 1, 32);
    COLORREF colours[4] = {kRed, kGreen, kBlue, kWhite};
    for (int x = 0; x < 4; ++x)
        SetPixel(c.dc, x, 0, colours[x]);
    // Source and destination share columns 1 and 2. A plain copy from left to right would read
    // pixels it had just written and spread red over the whole row; the right result is red, red,
    // green, blue.
    ASSERT_TRUE(BitBlt(c.dc, 1, 0, 3, 1, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kGreen);
    EXPECT_EQ(c.at(3, 0), kBlue);
}

TEST(Blits, ViewportOriginMovesDrawingNotClipping) {
    DibCanvas c(8, 8, 32);
    c.fill(kWhite);
    // From here logical (0, 0) is device (3, 2). The clipping region below is given in device
    // pixels and must not move along.
    SetViewportOrgEx(c.dc, 3, 2, nullptr);
    HRGN clip = CreateRectRgn(0, 0, 4, 4); // device pixels
    SelectClipRgn(c.dc, clip);
    // SelectClipRgn works on a copy, so the region can be deleted at once.
    DeleteObject(clip);
    ASSERT_TRUE(PatBlt(c.dc, -3, -2, 8, 8, BLACKNESS)); // logical (-3, -2) is device (0, 0)
    EXPECT_EQ(c.at(4, 4), CLR_INVALID);                 // outside the clipping region
    // Origin and clipping are reset before the checks, so that coordinates are bitmap pixels again
    // and pixels outside the clip can be read.
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    SelectClipRgn(c.dc, nullptr);
    // The right and bottom edges of a region are exclusive: (3, 3) is the last pixel drawn, and
    // columns and rows from 4 on stay white.
    EXPECT_EQ(c.at(0, 0), kBlack);
    EXPECT_EQ(c.at(3, 3), kBlack);
    EXPECT_EQ(c.at(4, 3), kWhite);
    EXPECT_EQ(c.at(3, 4), kWhite);
}

TEST(Blits, AlphaBlendOfPremultipliedPixels) {
    DibCanvas src(1, 1, 32), dst(2, 1, 32);
    dst.fill(kWhite);
    // Half-transparent red, premultiplied: (128, 0, 0) with alpha 128.
    *static_cast<uint32_t *>(src.bits) = 0x80800000;
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, bf));
    // Red is 128 + 255 * (255 - 128) / 255 = 255; green and blue are 0 + 127. The source is not
    // multiplied by its alpha again, which would give a red of about 191.
    EXPECT_EQ(dst.at(0, 0), RGB(255, 127, 127));
    // Constant alpha without per-pixel alpha.
    *static_cast<uint32_t *>(src.bits) = 0x00000000;
    // Without AC_SRC_ALPHA the source's alpha byte of 0 is ignored. The black pixel counts with
    // weight 128, leaving 255 * 127 / 255 = 127 of the white; with the flag set nothing would be
    // drawn.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(AlphaBlend(dst.dc, 1, 0, 1, 1, src.dc, 0, 0, 1, 1, half));
    EXPECT_EQ(dst.at(1, 0), RGB(127, 127, 127));
    // A source rectangle outside the source fails.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, bf));
}

// Premultiplied source pixels (transparent, opaque, half, nearly transparent), each stretched
// over three columns and three rows of a destination whose pixels all differ: every destination
// pixel is the source over it, 8-bit channels rounded as (v + 127) / 255, with and without the
// per-pixel alpha and with a constant alpha, onto 24- and 32-bit pixels; a transparent source
// pixel leaves the destination's pixel, alpha byte included, as it was.
TEST(Blits, AlphaBlendStretchedOverEveryPixel) {
    const uint32_t source[4] = {0x00000000, 0xFF123456, 0x80402010, 0x01010101};
    struct Case {
        int Bpp;
        BYTE ConstantAlpha;
        bool PerPixel;
    } const cases[] = {{24, 255, true}, {32, 255, true}, {24, 128, true}, {32, 77, true}, {32, 200, false}};
    // Adding 127 rounds to the nearest value: 127 gives 0, 128 gives 1.
    auto div255 = [](unsigned v) { return (v + 127) / 255; };
    for (const Case &c : cases) {
        // Depths repeat in the table, so a failure message needs both depth and constant alpha to
        // identify its case.
        SCOPED_TRACE(c.Bpp);
        SCOPED_TRACE(int(c.ConstantAlpha));
        DibCanvas src(4, 1, 32), dst(12, 3, c.Bpp);
        std::memcpy(src.bits, source, sizeof source);
        // Rows are rounded up to whole 32-bit words: 12 pixels take 36 bytes at 24 bits per pixel
        // and 48 at 32.
        const int size = c.Bpp / 8, stride = (12 * c.Bpp + 31) / 32 * 4;
        auto *bytes = static_cast<BYTE *>(dst.bits);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 12; ++x) {
                // Here y counts rows in memory, which run from the bottom up. That does no harm:
                // the source has one row, so every destination row gets the same source pixels.
                BYTE *p = bytes + y * stride + size * x;
                p[0] = BYTE(200 - x), p[1] = BYTE(20 * y + 7), p[2] = BYTE(10 * x + 3);
                if (size == 4)
                    p[3] = BYTE(x * 37 + y);
            }
        // The blend works in place, so the expected values need this copy of the old pixels.
        const std::vector<BYTE> before(bytes, bytes + 3 * stride);
        BLENDFUNCTION bf{AC_SRC_OVER, 0, c.ConstantAlpha, BYTE(c.PerPixel ? AC_SRC_ALPHA : 0)};
        ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 12, 3, src.dc, 0, 0, 4, 1, bf));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 12; ++x) {
                const uint32_t sv = source[x / 3];
                // The pixel's alpha scaled by the constant one: 0x80 with a constant of 77 gives
                // (128 * 77 + 127) / 255 = 39. Without per-pixel alpha the pixel counts as opaque,
                // whatever its top byte holds.
                const unsigned k = c.ConstantAlpha, a = div255((c.PerPixel ? sv >> 24 : 255u) * k);
                const BYTE *was = before.data() + y * stride + size * x, *now = bytes + y * stride + size * x;
                for (int channel = 0; channel < 3; ++channel) {
                    const unsigned s = (sv >> (8 * channel)) & 255;
                    // For x = 6, y = 0, channel 0 in the first case, s = 16, a = 128 and the old
                    // value is 194: 16 + div255(194 * 127) = 16 + 97 = 113. The two terms are
                    // rounded separately; rounding their sum once could differ by one.
                    EXPECT_EQ(now[channel], std::min(255u, div255(s * k) + div255(was[channel] * (255 - a))))
                        << x << ", " << y << " channel " << channel;
                }
                if (size == 4) {
                    // The destination's alpha byte is blended like a colour channel, with a itself
                    // as the source value.
                    EXPECT_EQ(now[3], std::min(255u, a + div255(was[3] * (255 - a)))) << x << ", " << y;
                }
                if (sv == 0 && c.PerPixel) {
                    EXPECT_EQ(std::memcmp(now, was, size), 0) << x << ", " << y;
                }
            }
    }
}

TEST(Blits, StretchDIBitsCountsSourceRowsFromTheBottom) {
    // A 1 x 2 bottom-up 24-bit DIB: bottom row red, top row blue.
    struct {
        // A 24-bit DIB has no colour table, so the header alone is enough behind the BITMAPINFO
        // pointer.
        BITMAPINFOHEADER h;
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 1;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 24;
    // Pixels are stored blue, green, red, and each 3-byte row is padded to 4: the first four bytes
    // are the red bottom row, the last four the blue top row.
    unsigned char bits[8] = {0, 0, 255, 0, 255, 0, 0, 0};
    DibCanvas dst(1, 1, 32);
    // Source row 0 in DIB coordinates is the bottom row.
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, reinterpret_cast<BITMAPINFO *>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(dst.at(0, 0), kRed);
    // Only the source y differs from the first call: row 1, counted from the bottom, is the blue
    // top row.
    StretchDIBits(dst.dc, 0, 0, 1, 1, 0, 1, 1, 1, bits, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), kBlue);
}

TEST(Objects, SelectionAndDeletion) {
    DibCanvas c(2, 2, 32);
    HDC other = CreateCompatibleDC(nullptr);
    // A bitmap is selected into one memory context at a time.
    EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
    // Stock objects survive DeleteObject.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(white, sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, kWhite);
    // A brush deleted while selected keeps drawing until it is replaced; its handle is gone.
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.dc, red);
    // The first deletion succeeds although the brush is in use, and the handle becomes invalid at
    // once. That is why the second deletion below fails while the drawing in between still works.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 2, 2, PATCOPY));
    EXPECT_EQ(c.at(0, 0), kRed);
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetStockObject(42), nullptr);
    // The address of a local variable must be recognised as no handle instead of being used as an
    // object.
    EXPECT_EQ(SelectObject(other, (HGDIOBJ)&lb), nullptr); // not a handle
    DeleteDC(other);
}

TEST(DeviceCaps, ScreenAndMemoryContexts) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT, 0);
    EXPECT_LE(GetDeviceCaps(screen, NUMCOLORS), 0);
    HBITMAP b = CreateCompatibleBitmap(screen, 5, 4);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 5);
    HDC mem = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), GetDeviceCaps(screen, HORZRES));
    DeleteObject(b);
    DeleteDC(mem);
    DeleteDC(screen);
    // Uses the deleted handle on purpose: the query must return 0 rather than values of the former
    // context.
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 0); // deleted
    // The window stand-in describes its own screen.
    ASSERT_TRUE(W32SI_SetScreenDevice(1024, 768, 32, 120));
    // A context created without a reference context takes its values from the screen device set
    // just before.
    HDC small = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(small, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(small, LOGPIXELSX), 120);
    DeleteDC(small);
    EXPECT_FALSE(W32SI_SetScreenDevice(0, 768, 32, 120));
    // The screen device is shared by the whole process, so it is set back for other tests; the 96
    // dots per inch checked above depend on it.
    ASSERT_TRUE(W32SI_SetScreenDevice(1920, 1080, 32, 96));
}

TEST(Surfaces, ASurfaceContextDrawsIntoItsPartOfTheBitmap) {
    DibCanvas screen(10, 10, 32);
    screen.fill(kWhite);
    // The rectangle is in bitmap pixels with exclusive right and bottom edges: columns 3 to 7 and
    // rows 2 to 5.
    RECT limit{3, 2, 8, 6};
    HDC window = W32SI_CreateSurfaceDC(screen.bitmap, POINT{3, 2}, &limit);
    ASSERT_NE(window, nullptr);
    // With the origin at (3, 2) this runs from bitmap (-2, -3) past the far edges, so only the
    // limit rectangle can keep the surrounding pixels white.
    ASSERT_TRUE(PatBlt(window, -5, -5, 100, 100, BLACKNESS));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(screen.at(x, y), inside ? kBlack : kWhite) << x << "," << y;
        }
    }
    EXPECT_EQ(GetPixel(window, 0, 0), kBlack); // device (0, 0) is bitmap (3, 2)
    W32SI_SurfaceInfo info{};
    ASSERT_TRUE(W32SI_GetSurfaceInfo(window, &info));
    EXPECT_EQ(info.bitsPerPixel, 32);
    // Ten pixels of 4 bytes make 40; the sign is negative because the next row down lies earlier
    // in memory.
    EXPECT_EQ(info.stride, -40); // bottom-up rows
    EXPECT_EQ(info.origin.x, 3);
    DeleteDC(window);
}

TEST(PatternBrushes, SpeckleInTwoPatternBlits) {
    // Every other pixel of a white picture painted blue, in the fine checkerboard's places:
    // clear the pixels under the checkerboard's white squares (D and not P), then OR in a
    // colour copy of the checkerboard whose white squares are blue (D or P).
    HBITMAP checker = fineCheckerboard();
    HDC checkerDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldChecker = SelectObject(checkerDC, checker);
    DibCanvas picture(10, 10, 24), coloured(8, 8, 32);
    picture.fill(kWhite);
    HBRUSH mono = CreatePatternBrush(checker);
    SelectObject(picture.dc, mono);
    // The picture's context still has its default colours, black text on white, so the pattern is
    // 1 in the white squares. Pixels with odd x + y turn black, the others stay white.
    ASSERT_TRUE(PatBlt(picture.dc, 0, 0, 10, 10, 0x0A0329));
    SetTextColor(coloured.dc, kBlack);
    SetBkColor(coloured.dc, kBlue);
    ASSERT_TRUE(BitBlt(coloured.dc, 0, 0, 8, 8, checkerDC, 0, 0, SRCCOPY));
    HBRUSH colour = CreatePatternBrush(coloured.bitmap);
    SelectObject(picture.dc, colour);
    // The OR adds blue where the first blit left black, and adds black, which changes nothing,
    // where the picture is still white. Without the first blit, white OR blue would stay white
    // everywhere.
    ASSERT_TRUE(PatBlt(picture.dc, 0, 0, 10, 10, 0xFA0089));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(picture.at(x, y), ((x + y) % 2) ? kBlue : kWhite) << x << "," << y;
    }
    // Objects are taken out of their contexts before they are deleted: first the brush, then the
    // checkerboard bitmap.
    SelectObject(picture.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(mono);
    DeleteObject(colour);
    SelectObject(checkerDC, oldChecker);
    DeleteDC(checkerDC);
    DeleteObject(checker);
}
