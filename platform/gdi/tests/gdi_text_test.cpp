// Fonts and text: metrics of the mapped fonts, widths and extents, DrawText's layout, output
// with opaque and transparent backgrounds, rotation, outlines in paths, repeatable pixels.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>

#include "GdiTestSupport.h"

namespace {

HFONT makeFont(const char *face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0,
               BYTE underline = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfUnderline = underline;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// A canvas with a font selected, both released at the end.
struct TextCanvas : DibCanvas {
    TextCanvas(int width, int height, HFONT f) : DibCanvas(width, height, 32), font(f) {
        fill(kWhite);
        oldFont = SelectObject(dc, font);
    }
    ~TextCanvas() {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    HFONT font;
    HGDIOBJ oldFont;
};

// The bounding box of the pixels that are not white.
RECT ink(const DibCanvas &c) {
    RECT r{c.w, c.h, 0, 0};
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (c.at(x, y) == kWhite)
                continue;
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            r.right = std::max<LONG>(r.right, x + 1);
            r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    }
    return r;
}

} // namespace

TEST(Fonts, TypefacesMapOntoMetricCompatibleFonts) {
    // At an em of 2048 pixels the widths are the fonts' design advances, which the metric
    // compatible fonts share with the typefaces they stand for.
    struct Case {
        const char *face;
        char ch;
        int width;
    } cases[] = {
        {"Arial", ' ', 569},        {"Arial", 'A', 1366},
        {"Arial", 'W', 1933},       {"Times New Roman", 'A', 1479},
        {"Courier New", 'i', 1229}, {"Courier New", 'W', 1229},
    };
    for (const Case &k : cases) {
        TextCanvas c(4, 4, makeFont(k.face, -2048));
        int w = 0;
        ASSERT_TRUE(GetCharWidthA(c.dc, (unsigned char)k.ch, (unsigned char)k.ch, &w));
        EXPECT_EQ(w, k.width) << k.face << " '" << k.ch << "'";
    }
}

TEST(Fonts, MetricsFollowTheRequestedHeight) {
    TextCanvas em(4, 4, makeFont("Arial", -16));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(em.dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16); // a negative height is the em height
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0); // set means variable pitch
    TextCanvas cell(4, 4, makeFont("Arial", 20));
    ASSERT_TRUE(GetTextMetricsA(cell.dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 20, 1); // a positive height is the cell height
    TextCanvas mono(4, 4, makeFont("Courier New", -12));
    ASSERT_TRUE(GetTextMetricsA(mono.dc, &tm));
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    // Typefaces without a metric-compatible font still keep their pitch.
    TextCanvas console(4, 4, makeFont("Lucida Console", -12));
    ASSERT_TRUE(GetTextMetricsA(console.dc, &tm));
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    TextCanvas bold(4, 4, makeFont("Arial", -2048, FW_BOLD));
    int w = 0;
    GetCharWidthA(bold.dc, 'A', 'A', &w);
    EXPECT_EQ(w, 1479); // Arial Bold's 'A'
}

TEST(Text, ExtentIsTheSumOfTheCharacterWidths) {
    TextCanvas c(4, 4, makeFont("Times New Roman", -17));
    int widths[256];
    ASSERT_TRUE(GetCharWidthA(c.dc, 0, 255, widths));
    const char text[] = "Noise contours, 65 dB \xC4\xD6\x80"; // Windows-1252: umlauts and euro
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, text, (int)std::strlen(text), &sz));
    int sum = 0;
    for (const char *p = text; *p; ++p)
        sum += widths[(unsigned char)*p];
    EXPECT_EQ(sz.cx, sum);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    EXPECT_EQ(sz.cy, tm.tmHeight);
    EXPECT_GT(widths[0x80], 0); // the euro sign is found through the code page
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "", 0, &sz));
    EXPECT_EQ(sz.cx, 0);
    EXPECT_FALSE(GetCharWidthA(c.dc, 0, 256, widths));
}

TEST(Text, DrawTextCalculatesLinesAndHeight) {
    TextCanvas c(4, 4, makeFont("Arial", -12));
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    SIZE two{};
    GetTextExtentPoint32A(c.dc, "aaa aaa", 7, &two);
    const UINT calc = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX; // 0xC50
    ASSERT_EQ(calc, 0xC50u);
    struct Case {
        const char *text;
        int width;
        int lines;
        int right; // -1: the width of "aaa aaa"
    } cases[] = {
        {"aaa aaa aaa", two.cx, 2, -1},    // breaks after the second word
        {"aaa aaa aaa", two.cx - 1, 3, 0}, // one word a line
        {"a\nb\r\n\nc", 1000, 4, 0},       // line ends, an empty line included
        {"aaa aaa aaa", 100000, 1, 0},     // everything fits
    };
    for (const Case &k : cases) {
        RECT r{10, 20, 10 + k.width, 21};
        int h = DrawTextA(c.dc, k.text, -1, &r, calc);
        EXPECT_EQ(h, k.lines * tm.tmHeight) << k.text << " in " << k.width;
        EXPECT_EQ(r.bottom - r.top, k.lines * tm.tmHeight);
        if (k.right == -1) {
            EXPECT_EQ(r.right - r.left, two.cx);
        }
    }
    // A word wider than the rectangle keeps one line and widens the rectangle.
    SIZE word{};
    GetTextExtentPoint32A(c.dc, "abcdefghij", 10, &word);
    RECT r{0, 0, 5, 1};
    EXPECT_EQ(DrawTextA(c.dc, "abcdefghij", 10, &r, calc), tm.tmHeight);
    EXPECT_EQ(r.right, word.cx);
    // A tab advances to the next stop of eight average characters.
    RECT t{0, 0, 1000, 1};
    DrawTextA(c.dc, "\tx", 2, &t, calc);
    int x = 0;
    GetCharWidthA(c.dc, 'x', 'x', &x);
    EXPECT_EQ(t.right, 8 * tm.tmAveCharWidth + x);
    // Nothing is drawn while calculating.
    EXPECT_EQ(ink(c).right, 0);
}

TEST(Text, OpaqueAndTransparentBackgrounds) {
    TextCanvas c(120, 30, makeFont("Arial", -16));
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    SIZE sz{};
    GetTextExtentPoint32A(c.dc, "Hi", 2, &sz);
    SetTextColor(c.dc, kBlack);
    SetBkColor(c.dc, kRed);
    SetBkMode(c.dc, OPAQUE);
    ASSERT_TRUE(TextOutA(c.dc, 5, 5, "Hi", 2));
    // The cell is filled: its top row lies in the internal leading, above every glyph.
    EXPECT_EQ(c.at(5, 5), kRed);
    EXPECT_EQ(c.at(5 + sz.cx - 1, 5 + tm.tmHeight - 1), kRed);
    EXPECT_EQ(c.at(5 + sz.cx, 5), kWhite);
    EXPECT_EQ(c.at(4, 5), kWhite);
    RECT cell = ink(c);
    EXPECT_EQ(cell.left, 5);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.right, 5 + sz.cx);
    EXPECT_EQ(cell.bottom, 5 + tm.tmHeight);
    c.fill(kWhite);
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 5, 5, "Hi", 2);
    RECT glyphs = ink(c);
    EXPECT_GE(glyphs.left, 5);
    EXPECT_GT(glyphs.top, 5);
    EXPECT_LE(glyphs.right, 5 + sz.cx);
    EXPECT_LE(glyphs.bottom, 5 + tm.tmAscent);
    EXPECT_EQ(c.at(5, 5), kWhite);
    // ExtTextOut with an opaque rectangle fills it, clipped text stays inside it.
    c.fill(kWhite);
    RECT box{40, 2, 60, 28};
    ASSERT_TRUE(ExtTextOutA(c.dc, 30, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW", 4, nullptr));
    RECT all = ink(c);
    EXPECT_EQ(all.left, 40);
    EXPECT_EQ(all.right, 60);
    EXPECT_EQ(c.at(41, 3), kRed);
}

TEST(Text, AlignmentAndEscapement) {
    TextCanvas c(100, 100, makeFont("Arial", -20, FW_NORMAL, 900));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_BASELINE | TA_LEFT);
    SIZE sz{};
    GetTextExtentPoint32A(c.dc, "Sondrel", 7, &sz);
    TextOutA(c.dc, 50, 90, "Sondrel", 7);
    RECT r = ink(c);
    // Rotated a quarter turn counter-clockwise: the text runs up from the reference point.
    EXPECT_GT(r.bottom - r.top, r.right - r.left);
    EXPECT_LE(r.bottom, 91);
    EXPECT_GE(r.top, 90 - sz.cx - 1);
    EXPECT_LE(r.right, 51); // glyphs lie left of a baseline running upwards
    // Right alignment ends the text at the reference point.
    TextCanvas d(100, 30, makeFont("Arial", -16));
    SetBkMode(d.dc, TRANSPARENT);
    SetTextAlign(d.dc, TA_RIGHT | TA_TOP);
    TextOutA(d.dc, 80, 2, "Hi", 2);
    EXPECT_LE(ink(d).right, 80);
    GetTextExtentPoint32A(d.dc, "Hi", 2, &sz);
    EXPECT_GE(ink(d).left, 80 - sz.cx);
}

TEST(Text, UnderlineDrawsALineUnderTheText) {
    // A row inked across the whole text, below the top of the glyphs, is the underline.
    auto solidRows = [](bool underline) {
        TextCanvas c(80, 30, makeFont("Arial", -16, FW_NORMAL, 0, underline ? 1 : 0));
        SetBkMode(c.dc, TRANSPARENT);
        TextOutA(c.dc, 2, 2, "ooo", 3);
        SIZE sz{};
        GetTextExtentPoint32A(c.dc, "ooo", 3, &sz);
        int rows = 0;
        for (int y = 0; y < c.h; ++y) {
            bool solid = true;
            for (int x = 3; x < 2 + sz.cx - 1; ++x)
                solid = solid && c.at(x, y) != kWhite;
            rows += solid;
        }
        return rows;
    };
    EXPECT_EQ(solidRows(false), 0);
    EXPECT_GE(solidRows(true), 1);
}

TEST(Text, DrawTextUnderlinesTheCharacterAfterAPrefix) {
    // "&ooo" differs from the plain "ooo" only by a band under the first "o", along its bottom.
    auto render = [](const char *text, UINT format) {
        auto c = std::make_unique<TextCanvas>(80, 30, makeFont("Arial", -16, FW_NORMAL, 0));
        SetBkMode(c->dc, TRANSPARENT);
        RECT r{2, 2, 78, 28};
        DrawTextA(c->dc, text, -1, &r, format | DT_SINGLELINE);
        return c;
    };
    auto plain = render("ooo", DT_NOPREFIX);
    auto marked = render("&ooo", 0);
    SIZE o{};
    GetTextExtentPoint32A(plain->dc, "o", 1, &o);
    const RECT letters = ink(*plain);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (marked->at(x, y) != plain->at(x, y)) {
                ++changed;
                EXPECT_TRUE(x >= 2 && x < 2 + o.cx && y >= letters.bottom - 2) << x << "," << y;
            }
    EXPECT_GE(changed, o.cx - 1);
    EXPECT_NE(ink(*render("&ooo", DT_NOPREFIX)).right, letters.right); // "&" shown
    // "&&" shows one "&" and marks nothing.
    EXPECT_EQ(render("&&ooo", 0)->bytes(), render("&ooo", DT_NOPREFIX)->bytes());
}

TEST(Text, OutlinesInAPathAreStroked) {
    TextCanvas c(120, 40, makeFont("Arial", -24));
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    SelectObject(c.dc, pen);
    BeginPath(c.dc);
    TextOutA(c.dc, 4, 4, "Halo", 4);
    EndPath(c.dc);
    EXPECT_EQ(ink(c).right, 0); // nothing drawn yet
    StrokePath(c.dc);
    RECT r = ink(c);
    EXPECT_GT(r.right, r.left);
    EXPECT_EQ(c.at((r.left + r.right) / 2, 1), kWhite);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

namespace {

std::string renderSample(int bpp) {
    DibCanvas c(160, 40, bpp);
    c.fill(kWhite);
    HFONT f = makeFont("Times New Roman", -19, FW_BOLD, 150);
    HGDIOBJ old = SelectObject(c.dc, f);
    SetTextColor(c.dc, RGB(20, 60, 200));
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 6, 14, "Lmax 87.5 dB(A) \xE9\xE8", 18);
    RECT r{0, 0, 160, 40};
    DrawTextA(c.dc, "Line one\nLine two", -1, &r, DT_CENTER | DT_NOPREFIX);
    SelectObject(c.dc, old);
    DeleteObject(f);
    return c.bytes();
}

uint64_t fnv1a(const std::string &s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s)
        h = (h ^ ch) * 1099511628211ull;
    return h;
}

} // namespace

TEST(Text, TheSameInputGivesTheSamePixels) {
    for (int bpp : {8, 24, 32}) {
        std::string first = renderSample(bpp);
        EXPECT_EQ(renderSample(bpp), first) << bpp;
        DibCanvas blank(160, 40, bpp);
        blank.fill(kWhite);
        EXPECT_NE(first, blank.bytes()) << bpp;
    }
}

TEST(Text, AnotherRunGivesTheSamePixels) {
    std::string hash = std::to_string(fnv1a(renderSample(32)));
    if (std::getenv("SONDREL_GDI_TEST_PRINT_HASH")) {
        std::printf("render hash=%s\n", hash.c_str());
        return;
    }
    // The same drawing in a fresh process, with fonts found and loaded anew.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const sondrel_test::ProgramResult child = sondrel_test::RunProgram(
        {"env", "SONDREL_GDI_TEST_PRINT_HASH=1", exe, "--gtest_filter=Text.AnotherRunGivesTheSamePixels"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    EXPECT_EQ(child.ExitCode, 0);
    EXPECT_NE(child.Output.find("render hash=" + hash + "\n"), std::string::npos) << child.Output;
}

// Text in the typeface "Symbol" is in the symbol font's own code table: its bytes stand for Greek
// letters, arrows and signs, drawn and measured as those characters.
TEST(Text, SymbolTypefaceBytesAreTheSymbolFontsCharacters) {
    struct Case {
        const char *symbolText;
        const char *sameAs; // the same characters in Windows-1252, drawn in the mapped face
        bool identical;
    };
    const Case cases[] = {
        {"\xBE", "\x97", true},  // the long dash
        {"\xB7", "\x95", true},  // the round bullet
        {"\xB0", "\xB0", true},  // the degree sign keeps its place
        {"a", "a", false},       // small alpha, not a Latin a
        {"G", "G", false},       // capital gamma
        {"\xAE", "\xAE", false}, // the arrow to the right, not the registered sign
    };
    auto draw = [](const char *face, const char *text, SIZE *extent) {
        TextCanvas c(80, 60, makeFont(face, -40));
        SetBkMode(c.dc, TRANSPARENT);
        TextOutA(c.dc, 10, 5, text, (int)std::strlen(text));
        GetTextExtentPoint32A(c.dc, text, (int)std::strlen(text), extent);
        return c.bytes();
    };
    for (const Case &k : cases) {
        SIZE symbolExtent{}, latinExtent{};
        const std::string symbol = draw("Symbol", k.symbolText, &symbolExtent);
        const std::string latin = draw("DejaVu Serif", k.sameAs, &latinExtent);
        EXPECT_EQ(symbol == latin, k.identical) << k.symbolText;
        if (k.identical) {
            EXPECT_EQ(symbolExtent.cx, latinExtent.cx) << k.symbolText;
        }
    }
}

// A character outside the code page is drawn by its code point exactly as the code page's text
// draws the characters it holds; one the font has no glyph for draws nothing and says so, never
// a placeholder box.
TEST(Text, ACharacterByItsCodePointIsItsGlyphOrNothing) {
    auto draw = [](uint32_t codePoint, SIZE *extent, BOOL *drawn) {
        TextCanvas c(80, 60, makeFont("Arial", -40));
        SetBkMode(c.dc, TRANSPARENT);
        *extent = SIZE{};
        const BOOL measured = W32SI_GetCharacterExtent(c.dc, codePoint, extent);
        *drawn = W32SI_DrawCharacter(c.dc, 10, 5, codePoint);
        EXPECT_EQ(measured, *drawn) << codePoint;
        return std::make_pair(c.bytes(), ink(c));
    };
    auto text = [](const char *bytes, SIZE *extent) {
        TextCanvas c(80, 60, makeFont("Arial", -40));
        SetBkMode(c.dc, TRANSPARENT);
        TextOutA(c.dc, 10, 5, bytes, (int)std::strlen(bytes));
        GetTextExtentPoint32A(c.dc, bytes, (int)std::strlen(bytes), extent);
        return std::make_pair(c.bytes(), ink(c));
    };
    SIZE extent{}, textExtent{};
    BOOL drawn = FALSE;
    // A letter the code page holds: the same pixels and extent as its byte.
    const auto eAcute = draw(0xE9, &extent, &drawn);
    const auto eAcuteText = text("\xE9", &textExtent);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(eAcute.first, eAcuteText.first);
    EXPECT_EQ(extent.cx, textExtent.cx);
    EXPECT_EQ(extent.cy, textExtent.cy);
    // a with macron: the a's ink with the macron above it.
    const auto aMacron = draw(0x101, &extent, &drawn);
    const auto a = text("a", &textExtent);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(extent.cx, textExtent.cx);
    EXPECT_LT(aMacron.second.top, a.second.top - 4);
    EXPECT_EQ(aMacron.second.bottom, a.second.bottom);
    // A CJK letter and a private-use code that Arial's face lacks draw nothing.
    const std::string blank = TextCanvas(80, 60, makeFont("Arial", -40)).bytes();
    for (uint32_t lacking : {0x4E2Du, 0xE000u}) {
        EXPECT_EQ(draw(lacking, &extent, &drawn).first, blank) << lacking;
        EXPECT_FALSE(drawn) << lacking;
    }
}

TEST(Text, FailuresAreReported) {
    DibCanvas c(4, 4, 32);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    SIZE sz;
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc, "x", -1, &sz));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &sz));
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(c.dc, "x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(c.dc, "", 0, &r, DT_CALCRECT), 0);
    // A face name that fills the whole field without a terminator is cut at the field.
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::memset(lf.lfFaceName, 'Z', LF_FACESIZE);
    HFONT f = CreateFontIndirectA(&lf);
    ASSERT_NE(f, nullptr);
    LOGFONTA back{};
    GetObjectA(f, sizeof back, &back);
    EXPECT_EQ(std::strlen(back.lfFaceName), (size_t)LF_FACESIZE - 1);
    SelectObject(c.dc, f); // an unknown typeface falls back to a default face
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "x", 1, &sz));
    EXPECT_GT(sz.cx, 0);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, LongParagraphsAreLaidOutInOnePass) {
    TextCanvas c(4, 4, makeFont("Arial", -10));
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "word ";
    RECT r{0, 0, 1 << 30, 1};
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    EXPECT_EQ(DrawTextA(c.dc, text.c_str(), (int)text.size(), &r, 0xC50), tm.tmHeight);
    RECT narrow{0, 0, 1, 1};
    EXPECT_EQ(DrawTextA(c.dc, text.c_str(), (int)text.size(), &narrow, 0xC50), 20000 * tm.tmHeight);
}
