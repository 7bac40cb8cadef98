// Vector pages of the virtual printer: a test page of text in three typefaces, dashed and wide
// lines, a polygon with a hole, a clipping region and a bitmap, printed as vectors and as a
// raster; the PDF's text, fonts and rendering are read back with poppler's tools when present.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GdiPrintTestSupport.h"
#include "GdiTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 100;

HFONT makeFont(const char *face, LONG height, BYTE underline = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = underline;
    lf.lfQuality = PROOF_QUALITY;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// The strings of the test page, in reading order.
const char *const kLines[] = {"Noise contours for Airfield One", "Sound exposure level in decibels",
                              "Grid spacing 2000 feet", "Justified with explicit advances"};

constexpr int kJustifiedX = 40, kJustifiedY = 190, kWordSpace = 24;

void text(HDC dc, const char *face, int x, int y, const char *s, bool justified = false) {
    HFONT f = makeFont(face, -28, face[0] == 'C');
    HGDIOBJ old = SelectObject(dc, f);
    // Justified: the font's own advances, spaces widened; the glyphs must land where they say.
    std::vector<INT> dx;
    for (const char *c = s; justified && *c; ++c) {
        INT w = 0;
        GetCharWidthA(dc, (unsigned char)*c, (unsigned char)*c, &w);
        dx.push_back(*c == ' ' ? kWordSpace : w);
    }
    ExtTextOutA(dc, x, y, 0, nullptr, s, (UINT)std::strlen(s), justified ? dx.data() : nullptr);
    SelectObject(dc, old);
    DeleteObject(f);
}

void withPen(HDC dc, HPEN pen, const POINT *pts, int n) {
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, pts, n);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The test page, in printer pixels at kDpi.
void drawTestPage(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    text(dc, "Arial", 40, 40, kLines[0]);
    text(dc, "Times New Roman", 40, 90, kLines[1]);
    text(dc, "Courier New", 40, 140, kLines[2]);
    text(dc, "Arial", kJustifiedX, kJustifiedY, kLines[3], true);

    POINT dashed[] = {{40, 300}, {700, 300}};
    withPen(dc, CreatePen(PS_DASH, 1, RGB(0, 0, 160)), dashed, 2);
    POINT wide[] = {{40, 340}, {360, 340}, {360, 420}};
    withPen(dc, CreatePen(PS_SOLID, 9, RGB(200, 0, 0)), wide, 3);
    LOGBRUSH lb{BS_SOLID, RGB(0, 120, 0), 0};
    POINT wideDashed[] = {{420, 360}, {760, 360}};
    withPen(dc, ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 6, &lb, 0, nullptr), wideDashed, 2);

    // A square with a square hole.
    POINT rings[] = {{60, 480},  {300, 480}, {300, 720}, {60, 720},
                     {120, 540}, {240, 540}, {240, 660}, {120, 660}};
    INT counts[] = {4, 4};
    HBRUSH blue = CreateSolidBrush(RGB(40, 80, 200));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    PolyPolygon(dc, rings, counts, 2);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);

    // A rectangle filled through a triangular clipping region.
    POINT tri[] = {{400, 480}, {760, 720}, {400, 720}};
    INT triCount = 3;
    HRGN clip = CreatePolyPolygonRgn(tri, &triCount, 1, ALTERNATE);
    SelectClipRgn(dc, clip);
    RECT all{380, 460, 780, 740};
    HBRUSH orange = CreateSolidBrush(RGB(240, 150, 20));
    FillRect(dc, &all, orange);
    DeleteObject(orange);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);

    // An 8 x 8 checker bitmap of four colours, enlarged ten times.
    struct {
        BITMAPINFOHEADER h;
    } bmi{};
    bmi.h.biSize = sizeof(BITMAPINFOHEADER);
    bmi.h.biWidth = 8;
    bmi.h.biHeight = -8;
    bmi.h.biPlanes = 1;
    bmi.h.biBitCount = 32;
    bmi.h.biCompression = BI_RGB;
    uint32_t bits[64];
    const uint32_t colours[] = {0xFF0000, 0x00A000, 0x0000FF, 0xF0F000};
    for (int i = 0; i < 64; ++i)
        bits[i] = colours[((i % 8) / 2 + (i / 16)) % 4];
    StretchDIBits(dc, 60, 780, 80, 80, 0, 0, 8, 8, bits, reinterpret_cast<BITMAPINFO *>(&bmi), DIB_RGB_COLORS,
                  SRCCOPY);
    // The same checker at half opacity beside it, blended through a memory context.
    DibCanvas source(8, 8, 32);
    StretchDIBits(source.dc, 0, 0, 8, 8, 0, 0, 8, 8, bits, reinterpret_cast<BITMAPINFO *>(&bmi),
                  DIB_RGB_COLORS, SRCCOPY);
    AlphaBlend(dc, 200, 780, 80, 80, source.dc, 0, 0, 8, 8, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
}

class PrintPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        W32SI_GetPrinterDefaults(&saved_);
        std::string pattern = sondrel_test::TempPattern("sondrel-gdi-vector-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        W32SI_SetPrinterDefaults(&saved_);
        W32SI_SetPrinterVectorOutput(TRUE); // the printer's default
        fs::remove_all(dir_);
    }
    // Prints pages drawn by draw (one call a page) into a PDF in the test folder.
    template <class Draw>
    fs::path print(const std::string &name, bool vector, int pages, int dpi, Draw draw) {
        W32SI_SetPrinterVectorOutput(vector ? TRUE : FALSE);
        DEVMODEA dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_PRINTQUALITY;
        dm.dmPrintQuality = (short)dpi;
        HDC dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
        fs::path out = dir_ / name;
        const std::string file = sondrel_test::ProgramPath(out); // the program names the file
        DOCINFOA di{sizeof di, name.c_str(), file.c_str(), nullptr, 0};
        EXPECT_GT(StartDocA(dc, &di), 0);
        for (int p = 0; p < pages; ++p) {
            EXPECT_GT(StartPage(dc), 0);
            draw(dc, p);
            EXPECT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        return out;
    }
    // The first page rendered by pdftoppm at the printer's resolution.
    Picture render(const fs::path &pdf) {
        fs::path prefix = pdf;
        prefix.replace_extension("");
        EXPECT_EQ(sondrel_test::RunStatus(
                      {"pdftoppm", "-r", std::to_string(kDpi), "-singlefile", pdf.string(), prefix.string()}),
                  0);
        return readPpm(prefix.string() + ".ppm");
    }
    // The raster of the same calls: a page-sized 24-bit bitmap, white like a fresh page.
    template <class Draw> static Picture rasterPage(Draw draw) {
        DibCanvas page(800, 1050, 24);
        page.fill(kWhite);
        draw(page.dc, 0);
        Picture r;
        r.w = page.w;
        r.h = page.h;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                COLORREF c = page.at(x, y);
                r.rgb.insert(r.rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
            }
        }
        return r;
    }
    DEVMODEA saved_{};
    fs::path dir_;
};

} // namespace

TEST_F(PrintPageTest, VectorPageMatchesTheRasterPage) {
    SKIP_WITHOUT_POPPLER();
    fs::path vec = print("vector.pdf", true, 1, kDpi, [](HDC dc, int) { drawTestPage(dc); });
    Picture v = render(vec);
    EXPECT_EQ(v.w, 850); // Letter at 100 dpi
    EXPECT_EQ(v.h, 1100);
    // The raster lies at the printable offset of a quarter inch.
    Picture r = rasterPage([](HDC dc, int) { drawTestPage(dc); });
    ASSERT_GE(v.w, r.w + 25);
    ASSERT_GE(v.h, r.h + 25);
    Difference d = compare(r, v, 25);
    EXPECT_EQ(d.awayFromEdges, 0);
    EXPECT_GT(d.differing, 0); // antialiased edges: the page was not a raster image
    EXPECT_LT(d.differing, d.edges / 2) << d.edges << " edge pixels";
    // The only images on the vector page are the bitmap, twice, at its own 8 x 8 pixels.
    std::string pdf = readFile(vec);
    EXPECT_EQ(countOf(pdf, "/Subtype /Image"), 2);
    EXPECT_EQ(countOf(pdf, "/Width 8"), 2);
}

TEST_F(PrintPageTest, TextIsSearchableInOrderInEmbeddedFonts) {
    SKIP_WITHOUT_POPPLER();
    fs::path vec = print("text.pdf", true, 1, kDpi, [](HDC dc, int) { drawTestPage(dc); });
    std::string text = run({"pdftotext", "-layout", vec.string(), "-"});
    size_t at = 0;
    for (const char *line : kLines) {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in:\n" << text;
        if (found != std::string::npos)
            at = found + std::strlen(line);
    }
    // Three typefaces, each embedded as a subset.
    std::string fonts = run({"pdffonts", vec.string()});
    std::istringstream lines(fonts);
    std::string l;
    int embedded = 0;
    while (std::getline(lines, l)) {
        if (l.size() > 7 && l[6] == '+' && l.find(" yes yes ") != std::string::npos)
            ++embedded;
    }
    EXPECT_EQ(embedded, 3) << fonts;
    for (const char *family : {"LiberationSans", "LiberationSerif", "LiberationMono"})
        EXPECT_NE(fonts.find(family), std::string::npos) << fonts;
}

TEST_F(PrintPageTest, ExplicitAdvancesPlaceTheWords) {
    SKIP_WITHOUT_POPPLER();
    fs::path vec = print("words.pdf", true, 1, kDpi, [](HDC dc, int) { drawTestPage(dc); });
    std::string boxes = run({"pdftotext", "-bbox", vec.string(), "-"});
    // Where each word of the justified line starts, in printer pixels.
    HFONT f = makeFont("Arial", -28);
    DibCanvas probe(4, 4, 24);
    HGDIOBJ old = SelectObject(probe.dc, f);
    std::string line = kLines[3];
    int x = kJustifiedX;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ' ') {
            INT w = 0;
            GetCharWidthA(probe.dc, (unsigned char)line[i], (unsigned char)line[i], &w);
            x += w;
            continue;
        }
        std::string word = line.substr(start, i - start);
        size_t at = boxes.find(">" + word + "</word>");
        ASSERT_NE(at, std::string::npos) << word << " in:\n" << boxes;
        size_t open = boxes.rfind("<word", at), xMin = boxes.find("xMin=\"", open);
        double left = std::atof(boxes.c_str() + xMin + 6) * kDpi / 72.0 - kDpi / 4;
        int wordWidth = 0;
        for (char c : word) {
            INT w = 0;
            GetCharWidthA(probe.dc, (unsigned char)c, (unsigned char)c, &w);
            wordWidth += w;
        }
        EXPECT_NEAR(left, x - wordWidth, 2.0) << word;
        x += kWordSpace;
        start = i + 1;
    }
    SelectObject(probe.dc, old);
    DeleteObject(f);
}

TEST_F(PrintPageTest, InvertingFallsBackToPatchesOfItsAreaOnly) {
    auto draw = [](HDC dc, int) {
        text(dc, "Arial", 40, 40, kLines[0]);
        PatBlt(dc, 30, 30, 120, 50, DSTINVERT);
        SetROP2(dc, R2_XORPEN);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, red);
        MoveToEx(dc, 40, 120, nullptr);
        LineTo(dc, 400, 120);
        SelectObject(dc, old);
        DeleteObject(red);
        SetROP2(dc, R2_COPYPEN);
        text(dc, "Times New Roman", 40, 160, kLines[1]);
        // A pattern brush: viewers would resample a repeating pattern.
        const WORD bits[] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP tile = CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH pattern = CreatePatternBrush(tile);
        RECT box{500, 300, 540, 330};
        FillRect(dc, &box, pattern);
        DeleteObject(pattern);
        DeleteObject(tile);
    };
    testing::internal::CaptureStderr();
    fs::path vec = print("patches.pdf", true, 1, kDpi, draw);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // no page fell back whole
    // One patch for each call, the size of what it changed.
    std::string pdf = readFile(vec);
    EXPECT_EQ(countOf(pdf, "/Subtype /Image"), 3);
    EXPECT_NE(pdf.find("/Width 120"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 360"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 40"), std::string::npos);
    SKIP_WITHOUT_POPPLER();
    std::string text = run({"pdftotext", vec.string(), "-"});
    EXPECT_NE(text.find(kLines[0]), std::string::npos) << text;
    EXPECT_NE(text.find(kLines[1]), std::string::npos) << text;
    Difference d = compare(rasterPage(draw), render(vec), 25);
    EXPECT_EQ(d.awayFromEdges, 0);
}

TEST_F(PrintPageTest, APageThatFallsBackWholeNamesTheCall) {
    testing::internal::CaptureStderr();
    fs::path vec = print("inverted.pdf", true, 2, kDpi, [](HDC dc, int page) {
        text(dc, "Arial", 40, 40, kLines[0]);
        if (page == 1)
            PatBlt(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), DSTINVERT);
    });
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("page 2 of " + vec.string() + " printed as a raster image: PatBlt"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("page 1"), std::string::npos) << log;
}

TEST_F(PrintPageTest, TextDocumentIsFarSmallerThanItsRaster) {
    auto draw = [](HDC dc, int page) {
        HFONT f = makeFont("Times New Roman", -25);
        HGDIOBJ old = SelectObject(dc, f);
        for (int line = 0; line < 50; ++line) {
            std::string s = "Page " + std::to_string(page + 1) + ", line " + std::to_string(line + 1) +
                            ": receptor 1234 at 12000 feet east, sound exposure level 85.3 dB";
            TextOutA(dc, 60, 60 + 30 * line, s.c_str(), (int)s.size());
        }
        SelectObject(dc, old);
        DeleteObject(f);
    };
    auto vec = fs::file_size(print("document.pdf", true, 20, 150, draw));
    auto ras = fs::file_size(print("document-raster.pdf", false, 20, 150, draw));
    std::printf("20 pages of text at 150 dpi: %ju bytes as vectors, %ju bytes as rasters\n", (uintmax_t)vec,
                (uintmax_t)ras);
    EXPECT_LT(vec * 10, ras);
    // The raster form shows the printer's pixels as they are, not smoothed.
    std::string raster = readFile(dir_ / "document-raster.pdf");
    EXPECT_EQ(countOf(raster, "/Interpolate false"), 20);
}

TEST_F(PrintPageTest, VectorJobsCancelledInAPageLeaveNoFile) {
    W32SI_SetPrinterVectorOutput(TRUE);
    for (bool deleteContext : {false, true}) {
        HDC dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, nullptr);
        std::string file = sondrel_test::ProgramPath(dir_ / "cancelled.pdf");
        DOCINFOA di{sizeof di, "cancelled", file.c_str(), nullptr, 0};
        ASSERT_GT(StartDocA(dc, &di), 0);
        ASSERT_GT(StartPage(dc), 0);
        text(dc, "Arial", 40, 40, kLines[0]);
        PatBlt(dc, 30, 30, 120, 50, DSTINVERT); // a patch still pending
        if (!deleteContext) {
            EXPECT_GT(AbortDoc(dc), 0);
        }
        DeleteDC(dc);
        EXPECT_TRUE(fs::is_empty(dir_)) << (deleteContext ? "deleted" : "aborted");
    }
}
