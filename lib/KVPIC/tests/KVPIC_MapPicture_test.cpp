// A map-like picture drawn onto an image and printed: solid, dashed, dotted and railroad lines, a
// labelled line, a pattern-filled area with a hole, text with a halo, a translucent layer, a
// clipping region and a canvas bitmap with opacities. The checks look at pixels where the
// picture's geometry puts them; the printed page is compared with the image when poppler's tools
// are installed.

#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WINGDI.h"
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Bitmap.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include "tests/KVPrintingProgramTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

using DOI = KVPIC_PictureUtils_DrawOnImage;

constexpr double PixelsPerInch = 300;
constexpr double PixelsPerMillimeter = PixelsPerInch / 25.4;

const KVR_Color Blue(0, 0, 200), Red(255, 0, 0), Green(0, 160, 0), Grey(90, 90, 90), Yellow(255, 220, 0);

KVCG_Line Segment(double x0, double y0, double x1, double y1) {
    return KVCG_Line(KVCG_Point(x0, y0), KVCG_Point(x1, y1));
}

KVCG_Polygon Box(double x0, double y0, double x1, double y1) {
    return KVCG_Polygon(KVCG_BBox(x0, y0, x1 - x0, y1 - y0));
}

// Where the picture puts things, in canvas millimetres of a 100 x 100 mm canvas (y up).
struct Layout {
    static constexpr double SolidY = 95, DashedY = 90, DottedY = 85, RailroadY = 80;
    static constexpr double DashX0 = 5, DashX1 = 15; // the 10 mm dashed line
    static constexpr double LabelY = 70, LabelX0 = 5, LabelX1 = 95;
    static constexpr double PatternY0 = 40, PatternY1 = 60, PatternX0 = 5, PatternSplit = 25, PatternX1 = 45;
    static constexpr double HoleX0 = 30, HoleX1 = 40, HoleY0 = 45, HoleY1 = 55;
    static constexpr double LayerX0 = 55, LayerX1 = 75, LayerY0 = 40, LayerY1 = 60;
    static constexpr double ClipX0 = 80, ClipX1 = 90, FillX0 = 77, FillX1 = 95, ClipY0 = 40, ClipY1 = 60;
    static constexpr double AAY = 25, PlainY = 15;
    static constexpr double HaloX = 60, HaloY = 10;
    static constexpr double BitmapX = 60, BitmapY = 22, BitmapPixelMillimeters = 4;
};

KVPIC_Brush HatchBrush() {
    return KVPIC_Brush(KVPIC_GeometricPatternId_CrosshatchedLines, 2, 6, 0);
}

// The map-like picture; the pattern area is filled as two halves or as one.
struct MapPicture : KVPIC_Picture {
    explicit MapPicture(bool patternInTwoHalves = true) : TwoHalves(patternInTwoHalves) {}
    void RenderPicture(KVPIC_Canvas &c) const override {
        using L = Layout;
        c.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        c.Clear(KVR_White);
        c.SetLineWidthInMillimeters(0.5);
        c.SetDrawingColor(Blue);
        c.Draw(Segment(5, L::SolidY, 95, L::SolidY));
        // The dashed line is one pixel wide, so that caps do not shorten its gaps.
        c.SetLineWidthInMillimeters(0);
        c.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
        c.Draw(Segment(L::DashX0, L::DashedY, L::DashX1, L::DashedY));
        c.SetLineWidthInMillimeters(0.5);
        c.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
        c.Draw(Segment(5, L::DottedY, 95, L::DottedY));
        KVPIC_DashLinePattern railroad;
        railroad.SetRailroad();
        c.SetDashLinePattern(railroad);
        c.Draw(Segment(5, L::RailroadY, 95, L::RailroadY));
        c.SetSolidDashPattern();

        // A labelled line: red labels cut out of a blue line.
        c.SetTextColor(Red);
        c.SetLineLabelText("Route 7");
        c.SetLineLabelSpacingInMillimeters(90);
        c.Draw(Segment(L::LabelX0, L::LabelY, L::LabelX1, L::LabelY));
        c.TurnLineLabelingOff();

        // A hatched area with a hole, filled in two parts that must join.
        c.SetBrush(HatchBrush());
        KVCG_Polygon left = Box(L::PatternX0, L::PatternY0, L::PatternSplit, L::PatternY1);
        KVCG_Polygon right = Box(L::PatternSplit, L::PatternY0, L::PatternX1, L::PatternY1);
        right.AddPoints(Box(L::HoleX0, L::HoleY0, L::HoleX1, L::HoleY1));
        if (TwoHalves) {
            c.Fill(left);
            c.Fill(right);
        } else {
            KVCG_Polygon whole = Box(L::PatternX0, L::PatternY0, L::PatternX1, L::PatternY1);
            whole.AddPoints(Box(L::HoleX0, L::HoleY0, L::HoleX1, L::HoleY1));
            c.Fill(whole);
        }

        // Pure red at 50 % over white.
        c.BeginTranslucentLayer(50);
        c.SetBrush(Red, 100);
        c.Fill(Box(L::LayerX0, L::LayerY0, L::LayerX1, L::LayerY1));
        c.EndTranslucentLayer();

        // A fill wider than its clipping region.
        c.PushClippingRegion(Box(L::ClipX0, L::ClipY0, L::ClipX1, L::ClipY1));
        c.SetBrush(Green, 100);
        c.Fill(Box(L::FillX0, L::ClipY0 - 2, L::FillX1, L::ClipY1 + 2));
        c.PopClippingRegion();

        // The same diagonal antialiased and plain.
        c.SetDrawingColor(KVR_Black);
        c.SetLineWidthInMillimeters(0.3);
        c.SetAntialiasMode(KVPIC_Canvas::AntialiasMode_Antialiased);
        c.Draw(Segment(5, L::AAY - 4, 45, L::AAY + 4));
        c.SetAntialiasMode(KVPIC_Canvas::AntialiasMode_None);
        c.Draw(Segment(5, L::PlainY - 4, 45, L::PlainY + 4));

        // Text with a halo.
        c.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 14, 700,
                                   KVR_AbstractFont::ItalicStyle_Normal, 0));
        c.SetTextColor(KVR_Black);
        c.SetDrawingColor(Yellow);
        c.SetLineWidthInMillimeters(0.6);
        c.SetTextHalo(true);
        c.Draw(KV_String("Halo"), KVPIC_Point(L::HaloX, L::HaloY));
        c.SetTextHalo(false);

        // A canvas bitmap of two pixels: opaque grey and grey at 50 %.
        KVPIC_Bitmap bitmap(2, 1);
        bitmap.SetPixel(0, 0, Grey, 100);
        bitmap.SetPixel(1, 0, Grey, 50);
        c.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
        c.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
        c.Draw(bitmap, KVPIC_Point(L::BitmapX, L::BitmapY),
               KVPIC_Size(2 * L::BitmapPixelMillimeters, L::BitmapPixelMillimeters));
    }
    bool TwoHalves;
};

DOI::OptionsType MapOptions() {
    DOI::OptionsType o;
    o.SetImageSizeInMillimeters(KV_Point<double>(100, 100), PixelsPerInch);
    return o;
}

// Pixels of an image by canvas millimetres (y up) or by pixel (top row 0).
struct Pixels {
    explicit Pixels(const KVIMG_Image &i) : Image(i) {}
    KVR_Color Px(int x, int y) const { return Image.GetPixelColor(x, Image.GetHeight() - 1 - y); }
    int X(double mm) const { return (int)std::floor(mm * PixelsPerMillimeter); }
    int Y(double mm) const { return Image.GetHeight() - 1 - (int)std::floor(mm * PixelsPerMillimeter); }
    KVR_Color At(double xmm, double ymm) const { return Px(X(xmm), Y(ymm)); }
    // The longest run of pixels along the row at y (mm) between x0 and x1 (mm) without the colour.
    int LongestGapWithout(KVR_Color colour, double x0, double x1, double y) const {
        int best = 0, run = 0;
        for (int x = X(x0); x <= X(x1); ++x) {
            run = Px(x, Y(y)) == colour ? 0 : run + 1;
            best = std::max(best, run);
        }
        return best;
    }
    KVIMG_Image Image;
};

// A fresh temporary folder, removed with everything in it at the end of the test.
struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "kvpic-map-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!Path.empty())
            fs::remove_all(Path, ignored);
    }
    std::string Path;
};

using kv_print_test::HaveTool;

} // namespace

using MapPictureTest = GdiplusSessionTest;

TEST_F(MapPictureTest, DrawnOntoAnImageEveryFeatureLandsWhereItShould) {
    using L = Layout;
    DOI::OptionsType options = MapOptions();
    KVIMG_Image image = DOI::DrawOnImage(MapPicture(), options);
    ASSERT_EQ(image.GetSize(), KVIMG_Size(1181, 1181));
    Pixels p(image);
    // Kept in the build tree for people to look at.
    fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / "map-picture.png";
    fs::create_directories(shown.parent_path());
    KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("map picture written to %s\n", shown.c_str());

    EXPECT_EQ(p.At(50, L::SolidY), Blue);
    // The 10 mm dashed line leaves 4 to 8 mm of it unpainted.
    int painted = 0;
    for (int x = p.X(L::DashX0); x < p.X(L::DashX1); ++x)
        painted += p.Px(x, p.Y(L::DashedY)) == Blue;
    double unpainted = (L::DashX1 - L::DashX0) - painted / PixelsPerMillimeter;
    // Each dash ends on a pixel boundary of its own: a pixel of slack per dash.
    const double slack = 2 / PixelsPerMillimeter;
    EXPECT_GE(unpainted, 4 - slack);
    EXPECT_LE(unpainted, 8 + slack);
    EXPECT_GT(p.LongestGapWithout(Blue, 5, 95, L::DottedY), 3) << "the dotted line has gaps";
    // The railroad line has ties across it, above and below the rail.
    int ties = 0;
    for (int x = p.X(5); x < p.X(95); ++x)
        ties += p.Px(x, p.Y(L::RailroadY) - p.X(0.5)) == Blue;
    EXPECT_GT(ties, 20);

    // The label interrupts its line by its text area grown 1 mm, and only there.
    int gap = p.LongestGapWithout(Blue, L::LabelX0 + 1, L::LabelX1 - 1, L::LabelY);
    EXPECT_GT(gap, p.X(10)) << "the label's cut";
    EXPECT_LT(gap, p.X(40));
    EXPECT_EQ(p.At(L::LabelX0 + 2, L::LabelY), Blue);
    EXPECT_EQ(p.At(L::LabelX1 - 2, L::LabelY), Blue);
    int red = 0;
    for (int x = p.X(L::LabelX0); x < p.X(L::LabelX1); ++x) {
        for (int dy = -20; dy <= 20; ++dy)
            red += p.Px(x, p.Y(L::LabelY) + dy) == Red;
    }
    EXPECT_GT(red, 50) << "the label is written";

    // The hole stays unpainted; the hatching is drawn around it.
    EXPECT_EQ(p.At((L::HoleX0 + L::HoleX1) / 2, (L::HoleY0 + L::HoleY1) / 2), KVR_White);
    int hatched = 0;
    for (int x = p.X(L::PatternX0); x < p.X(L::HoleX0); ++x)
        hatched += p.Px(x, p.Y(42)) != KVR_White;
    EXPECT_GT(hatched, 0);

    EXPECT_EQ(p.At((L::LayerX0 + L::LayerX1) / 2, 50), KVR_Color(255, 128, 128));
    EXPECT_EQ(p.At((L::ClipX0 + L::ClipX1) / 2, 50), Green);
    EXPECT_EQ(p.At(L::FillX0 + 1, 50), KVR_White);
    EXPECT_EQ(p.At(L::FillX1 - 1, 50), KVR_White);
    EXPECT_EQ(p.At((L::ClipX0 + L::ClipX1) / 2, L::ClipY1 + 1), KVR_White);

    // Antialiased lines show colours between the pen's and white; plain lines only the pen's.
    auto colours = [&](double y) {
        std::set<uint32_t> seen;
        for (int x = p.X(10); x < p.X(40); ++x) {
            for (int yy = p.Y(y + 4); yy <= p.Y(y - 4); ++yy)
                seen.insert(p.Px(x, yy).GetPackedValue());
        }
        return seen;
    };
    EXPECT_GT(colours(L::AAY).size(), 5u);
    EXPECT_EQ(colours(L::PlainY),
              (std::set<uint32_t>{KVR_Black.GetPackedValue(), KVR_White.GetPackedValue()}));

    // The halo is stroked in the drawing colour around the text, which is drawn over it.
    int yellow = 0, black = 0;
    for (int x = p.X(L::HaloX); x < p.X(L::HaloX + 25); ++x) {
        for (int y = p.Y(L::HaloY); y < p.Y(L::HaloY) + p.X(8); ++y) {
            yellow += p.Px(x, y) == Yellow;
            black += p.Px(x, y) == KVR_Black;
        }
    }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(black, 100);

    // The canvas bitmap: opaque grey, then grey at 50 % over white.
    EXPECT_EQ(p.At(L::BitmapX + 1, L::BitmapY + 2), Grey);
    KVR_Color half = p.At(L::BitmapX + 7, L::BitmapY + 2);
    EXPECT_NEAR(half.GetRed(), (90 + 255) / 2, 2);
}

TEST_F(MapPictureTest, APatternRunsOnAcrossAreasFilledSeparately) {
    using L = Layout;
    Pixels halves(DOI::DrawOnImage(MapPicture(true), MapOptions()));
    Pixels whole(DOI::DrawOnImage(MapPicture(false), MapOptions()));
    int differ = 0, hatched = 0;
    for (int y = halves.Y(L::PatternY1 - 0.5); y <= halves.Y(L::PatternY0 + 0.5); ++y) {
        for (int x = halves.X(L::PatternX0 + 0.5); x < halves.X(L::PatternX1 - 0.5); ++x) {
            differ += halves.Px(x, y) != whole.Px(x, y);
            hatched += halves.Px(x, y) != KVR_White;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(hatched, 1000);
}

TEST_F(MapPictureTest, PrintedAt300DpiItMatchesTheImage) {
    using L = Layout;
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed: the printed page is not compared";
    TemporaryFolder temp;
    ASSERT_FALSE(temp.Path.empty());
    const std::string folder = temp.Path;
    std::string pdf = folder + "/map.pdf";
    DEVMODEA saved{};
    W32SI_GetPrinterDefaults(&saved);
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = 300;
    HDC printer = KVLOW_WINGDI::CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    const std::string output = sondrel_test::ProgramText(pdf); // as the printer names it
    DOCINFOA doc{sizeof doc, "Map", output.c_str(), nullptr, 0};
    KVLOW_WINGDI::StartDocA(printer, &doc);
    KVLOW_WINGDI::StartPage(printer);
    {
        KVPIC_DeviceContextCanvas canvas(printer, KV_Rectangle<int32_t>(0, 0, 1181, 1181),
                                         KVPIC_Canvas::Destination_Printer, KV_Point<double>(100, 100), true);
        canvas.Initialize();
        MapPicture().DrawPicture(canvas);
    }
    KVLOW_WINGDI::EndPage(printer);
    KVLOW_WINGDI::EndDoc(printer);
    const int offsetX = KVLOW_WINGDI::GetDeviceCaps(printer, PHYSICALOFFSETX);
    const int offsetY = KVLOW_WINGDI::GetDeviceCaps(printer, PHYSICALOFFSETY);
    KVLOW_WINGDI::DeleteDC(printer);
    W32SI_SetPrinterDefaults(&saved);

    EXPECT_EQ(sondrel_test::PdfInfoPages(pdf), 1) << "one page";
    ASSERT_EQ(
        sondrel_test::RunStatus({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf, folder + "/page"}), 0);
    KVIMG_Image page =
        KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramText(folder + "/page.png").c_str()), 0,
                             KVIMGIO_ImageFormatBestGuess_PNG);
    Pixels printed(page), drawn(DOI::DrawOnImage(MapPicture(), MapOptions()));

    // Every pixel away from edges matches within one level per channel. An edge of either picture
    // counts: the printed page is vector drawing that the renderer antialiases itself, so a stroke's
    // edge (a halo closing a letter's counter) can leave a pale speck where the image is solid.
    // The translucent layer is left out: a printer page has no backing image to blend into, so it
    // prints opaque.
    auto flatIn = [](const Pixels &p, int x, int y, int dxOffset, int dyOffset) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (p.Px(x + dxOffset + dx, y + dyOffset + dy) != p.Px(x + dxOffset, y + dyOffset))
                    return false;
            }
        }
        return true;
    };
    auto flat = [&](int x, int y) {
        return flatIn(drawn, x, y, 0, 0) && flatIn(printed, x, y, offsetX, offsetY);
    };
    int compared = 0, off = 0;
    for (int y = 1; y < 1180; ++y) {
        for (int x = 1; x < 1180; ++x) {
            bool inLayer = x >= drawn.X(L::LayerX0) - 2 && x <= drawn.X(L::LayerX1) + 2 &&
                           y >= drawn.Y(L::LayerY1) - 2 && y <= drawn.Y(L::LayerY0) + 2;
            if (inLayer || !flat(x, y))
                continue;
            KVR_Color a = drawn.Px(x, y), b = printed.Px(x + offsetX, y + offsetY);
            ++compared;
            off += std::abs(a.GetRed() - b.GetRed()) > 1 || std::abs(a.GetGreen() - b.GetGreen()) > 1 ||
                   std::abs(a.GetBlue() - b.GetBlue()) > 1;
        }
    }
    EXPECT_GT(compared, 1000000);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(printed.Px(drawn.X((L::LayerX0 + L::LayerX1) / 2) + offsetX, drawn.Y(50) + offsetY), Red);
}
