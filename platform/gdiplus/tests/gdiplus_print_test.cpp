// GDI+ drawing on a printer context: the page's PDF gets solid fills and strokes as vectors,
// texture fills and images as patches of the pixels they gave, and renders like the same drawing
// on a bitmap.

#include "SondrelTestProcess.h"
#include <filesystem>

#include "../../gdi/tests/GdiPrintTestSupport.h"
#include "GdiplusTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"

using namespace Gdiplus;
namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 100;

// Antialiased and plain fills (one with a hole, one through a texture), a wide stroke and an
// enlarged image, in printer pixels.
void drawPicture(HDC dc) {
    GpGraphics *raw = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &raw), Ok);
    GraphicsPtr g(raw);
    GdipSetPageUnit(g.get(), UnitPixel);
    GdipSetSmoothingMode(g.get(), SmoothingModeAntiAlias);
    GdipFillPath(g.get(), solid(0xFF2060C0).get(),
                 makePath({rect(50, 50, 350, 350), rect(120, 120, 280, 280)}).get());
    GdipDrawPath(g.get(), pen(0xFFC00000, 12, LineCapRound, LineJoinRound).get(),
                 makeLine({{400, 60}, {700, 200}, {450, 330}}).get());
    GdipSetSmoothingMode(g.get(), SmoothingModeNone);
    GdipFillPath(g.get(), solid(0x80008000).get(), makePath({{{60, 420}, {360, 420}, {210, 640}}}).get());

    GpBitmap *bm = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bm), Ok);
    BitmapPtr image(bm);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            GdipBitmapSetPixel(bm, x, y, (x + y) % 2 ? 0xFFF0A000 : 0xFF004080);
    }
    GpTexture *tex = nullptr;
    ASSERT_EQ(GdipCreateTexture(bm, WrapModeTile, &tex), Ok);
    BrushPtr texture(tex);
    GdipFillPath(g.get(), texture.get(), makePath({rect(420, 420, 700, 640)}).get());
    GdipDrawImageRectI(g.get(), bm, 60, 700, 200, 200);
}

} // namespace

using PrintedGraphics = GdiplusTest;

TEST_F(PrintedGraphics, PagesGetVectorsThatRenderLikeTheBitmap) {
    std::string pattern = sondrel_test::TempPattern("sondrel-gdiplus-print-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern, out = dir / "graphics.pdf";
    DEVMODEA saved{};
    W32SI_GetPrinterDefaults(&saved);
    // The folder goes, and the printer's settings come back, however the test ends.
    struct Cleanup {
        fs::path Folder;
        DEVMODEA Defaults;
        ~Cleanup() {
            W32SI_SetPrinterDefaults(&Defaults);
            W32SI_SetPrinterVectorOutput(TRUE); // the printer's default
            std::error_code ignored;
            fs::remove_all(Folder, ignored);
        }
    } const cleanup{dir, saved};
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = kDpi;
    W32SI_SetPrinterVectorOutput(TRUE);
    HDC dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    const std::string file = sondrel_test::ProgramPath(out); // the program names the file
    DOCINFOA di{sizeof di, "graphics", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0);
    StartPage(dc);
    drawPicture(dc);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // Two images, patches of the texture fill (a pixel wider on every side) and of the image.
    std::string pdf = readFile(out);
    EXPECT_EQ(countOf(pdf, "/Subtype /Image"), 2);
    EXPECT_EQ(countOf(pdf, "/Width 282"), 1);
    EXPECT_EQ(countOf(pdf, "/Width 200"), 1);
    if (!havePoppler()) {
        GTEST_SKIP() << "poppler-utils not installed: the printed page is not rendered";
    }
    ASSERT_EQ(sondrel_test::RunStatus({"pdftoppm", "-r", std::to_string(kDpi), "-singlefile", out.string(),
                                       (dir / "page").string()}),
              0);
    Picture printed = readPpm(dir / "page.ppm");

    DibTarget bitmap(800, 1050, 24);
    bitmap.fill(RGB(255, 255, 255));
    drawPicture(bitmap.dc);
    Picture drawn;
    drawn.w = bitmap.w;
    drawn.h = bitmap.h;
    for (int y = 0; y < drawn.h; ++y) {
        for (int x = 0; x < drawn.w; ++x) {
            for (int c : bitmap.rgb(x, y))
                drawn.rgb.push_back((unsigned char)c);
        }
    }
    ASSERT_GE(printed.w, drawn.w + kDpi / 4);
    // Poppler's renderer places images half a pixel off the printer's grid, which shows on the
    // one-pixel checker of the patches: their areas are left out here (their pixels are the
    // raster's, checked by the patch sizes above); everything else must match.
    auto blank = [](Picture &p, int offset, int l, int t, int r, int b) {
        for (int y = t + offset; y < b + offset; ++y)
            std::memset(&p.rgb[((size_t)y * (size_t)p.w + (size_t)(l + offset)) * 3], 255,
                        (size_t)(r - l) * 3);
    };
    for (Picture *p : {&drawn, &printed}) {
        int offset = p == &printed ? kDpi / 4 : 0;
        blank(*p, offset, 418, 418, 702, 642);
        blank(*p, offset, 58, 698, 262, 902);
    }
    Difference d = compare(drawn, printed, kDpi / 4);
    EXPECT_EQ(d.awayFromEdges, 0);
    EXPECT_GT(d.differing, 0);
    EXPECT_LT(d.differing, d.edges / 2) << d.edges << " edge pixels";
}
