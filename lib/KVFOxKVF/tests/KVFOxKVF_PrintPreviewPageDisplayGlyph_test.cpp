// The preview's page area outside a window: the grid chosen for each number of pages, paging and
// zooming limits, the sheets drawn, pagination that leaves the printer alone, and printing all
// pages or the selected ones through the virtual printer.

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"

#include "../../KVF/tests/KVFTestSupport.h"
#include "KV_Printer.h"

#include <gtest/gtest.h>

#include <w32_commdlg_functions.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace kvfoxkvf_test;
using PageDisplay = KVFOxKVF_PrintPreviewPageDisplayGlyph;
using Rect = KV_Rectangle<int32_t>;

std::string Describe(const Rect &r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return s.str();
}

// The page display for the report fixture, laid out at a size inside a plain root.
struct PreviewFixture : ::testing::Test {
    PreviewFixture() {
        StartPrinting(Output.Path());
        Display = new PageDisplay(ReportFixtureDocument());
        Root.AddChild(Display);
        Place(800, 600);
    }
    void Place(int32_t width, int32_t height) { Root.LayoutChild(Display, Rect(0, 0, width, height)); }

    ScratchFolder Output;
    KVF_Glyph Root;
    PageDisplay *Display;
};

// The grid and the first two sheets for each number of pages on an 800 x 600 area (Letter paper,
// one-inch printable margins on the virtual printer).
TEST_F(PreviewFixture, TheGridWithTheWidestSheetsIsChosen) {
    struct Case {
        PageDisplay::NumPagesToShowType Pages;
        const char *Expected;
    } cases[] = {
        {PageDisplay::NumPagesToShow_1, "1x1 175,9 448x580 page 228,62 342x474 next 175,9 448x580"},
        {PageDisplay::NumPagesToShow_2, "2x1 13,52 381x493 page 58,97 291x403 next 404,52 381x493"},
        {PageDisplay::NumPagesToShow_4, "2x2 173,9 221x286 page 199,35 169x234 next 404,9 221x286"},
        {PageDisplay::NumPagesToShow_8, "4x2 14,56 185x239 page 36,78 141x195 next 209,56 185x239"},
        {PageDisplay::NumPagesToShow_64, "8x8 164,11 50x65 page 170,17 38x53 next 224,11 50x65"},
    };
    for (const Case &c : cases) {
        Display->SetNumPagesVisible(c.Pages);
        const PageDisplay::ImageLayout &l = Display->GetImageLayout();
        const std::string got = std::to_string(l.Columns) + "x" + std::to_string(l.Rows) + " " +
                                Describe(l.PaperRects[0]) + " page " + Describe(l.PageRects[0]) + " next " +
                                Describe(l.PaperRects[1 % l.PaperRects.GetLength()]);
        EXPECT_EQ(got, c.Expected) << c.Pages << " pages";
        // The page images are as large as the sheets' printable areas.
        EXPECT_EQ(Display->GetImageDocumentRenderer().GetPageBitmap(0, nullptr).IsNull(), false);
    }
}

TEST_F(PreviewFixture, ATieBetweenGridsKeepsTheOneWithFewerColumns) {
    Display->SetNumPagesVisible(PageDisplay::NumPagesToShow_2);
    // At 326 x 400 one column of two and two columns of one both give sheets 144 pixels wide.
    Place(326, 400);
    EXPECT_EQ(Display->GetImageLayout().Columns, 1);
    EXPECT_EQ(Display->GetImageLayout().PaperRects[0].width, 144);
    // Two pixels wider, the side-by-side sheets are wider.
    Place(328, 400);
    EXPECT_EQ(Display->GetImageLayout().Columns, 2);
    EXPECT_EQ(Display->GetImageLayout().PaperRects[0].width, 145);
}

TEST_F(PreviewFixture, PagingStaysWithinTheDocument) {
    ASSERT_EQ(Display->GetNumPages(), 13);
    Display->SetNumPagesVisible(PageDisplay::NumPagesToShow_4);
    using Op = void (PageDisplay::*)();
    struct Step {
        Op Operation;
        int32_t From;
        int32_t Expected;
    } steps[] = {
        {&PageDisplay::GoForwardPage, 0, 4},  {&PageDisplay::GoForwardPage, 8, 12},
        {&PageDisplay::GoForwardPage, 9, 9}, // the last screen: nothing
        {&PageDisplay::GoForwardLine, 9, 9},  {&PageDisplay::GoForwardRow, 8, 10},
        {&PageDisplay::GoBackPage, 2, 0},     {&PageDisplay::GoBackRow, 1, 0},
        {&PageDisplay::GoBackLine, 0, 0},     {&PageDisplay::GoForwardToEnd, 0, 9},
        {&PageDisplay::GoBackToStart, 12, 0},
    };
    for (const Step &s : steps) {
        Display->SetFirstPageIndexVisible(s.From);
        std::invoke(s.Operation, *Display);
        EXPECT_EQ(Display->GetFirstPageIndexVisible(), s.Expected) << "from " << s.From;
    }
    Display->SetFirstPageIndexVisible(11);
    EXPECT_EQ(Str(Display->GetPagesDisplayedDescription()), "Pages 12 through 13 of 13");
    Display->SetFirstPageIndexVisible(99);
    EXPECT_EQ(Str(Display->GetPagesDisplayedDescription()), "Page 13 of 13");
}

TEST_F(PreviewFixture, ZoomingInAndOut) {
    // Zooming in halves the pages shown, then zooms on the first visible page.
    Display->SetNumPagesVisible(PageDisplay::NumPagesToShow_2);
    Display->SetFirstPageIndexVisible(5);
    Display->ZoomIn();
    EXPECT_EQ(Display->GetNumPagesVisible(), PageDisplay::NumPagesToShow_1);
    EXPECT_FALSE(Display->GetIsZoomed());
    Display->ZoomIn();
    ASSERT_TRUE(Display->GetIsZoomed());
    EXPECT_EQ(Display->GetZoomedPageIndex(), 5);
    EXPECT_EQ(Str(Display->GetPagesDisplayedDescription()), "Page 6 of 13");
    // The page fills the width less the scroll bar and margins, in the printable area's shape:
    // 6.5 by 9 inches less a pixel, at 300 dpi.
    const KV_Point<int32_t> size = Display->GetZoomedPageGlyph()->GetPageSizeInPixels();
    EXPECT_EQ(size.x, 800 - KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x - 16);
    EXPECT_NEAR(size.y, size.x * 228.515 / 165.015, 1.0);
    // Paging while zoomed moves the zoomed page; leaving the zoom shows it.
    Display->GoForwardPage();
    Display->GoForwardToEnd();
    EXPECT_EQ(Display->GetZoomedPageIndex(), 12);
    EXPECT_EQ(Display->Unzoom(), 12);
    EXPECT_EQ(Display->GetFirstPageIndexVisible(), 12);
    // Zooming out doubles the pages up to 64 and no further.
    for (int i = 0; i < 8; ++i)
        Display->ZoomOut();
    EXPECT_EQ(Display->GetNumPagesVisible(), PageDisplay::NumPagesToShow_64);
    EXPECT_EQ(Display->GetFirstPageIndexVisible(), 0);
    EXPECT_EQ(ReportedAssertions([&] { Display->Unzoom(); }).find("IsZoomed") != std::string::npos, true);
}

TEST_F(PreviewFixture, PaginationUsesThePrinterWithoutAJobOrAFile) {
    EXPECT_EQ(Display->GetNumPages(), 13);
    // A page setup that turns the paper re-paginates, still without a file.
    W32SI_CommonDialogAnswer landscape;
    landscape.kind = W32SI_DIALOG_PAGESETUP;
    landscape.orientation = DMORIENT_LANDSCAPE;
    W32SI_QueueCommonDialogAnswer(&landscape);
    Display->Zoom(0);
    const KV_Point<int32_t> portrait = Display->GetZoomedPageGlyph()->GetPageSizeInPixels();
    KV_PrinterManager::RunPageSetupDialogBox();
    Display->NoteNewPageSetup();
    EXPECT_NE(Display->GetNumPages(), 13);
    ASSERT_TRUE(Display->GetIsZoomed());
    // The zoomed page took the new shape: wider than high.
    const KV_Point<int32_t> turned = Display->GetZoomedPageGlyph()->GetPageSizeInPixels();
    EXPECT_LT(portrait.x, portrait.y);
    EXPECT_GT(turned.x, turned.y);
    EXPECT_EQ(FilesIn(Output.Path()), std::vector<std::string>{});
}

TEST_F(PreviewFixture, PrintingWithNothingSelectedPrintsAsManyPagesAsThePreviewShows) {
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    W32SI_CommonDialogAnswer all;
    all.kind = W32SI_DIALOG_PRINT;
    W32SI_QueueCommonDialogAnswer(&all);
    Display->Print();
    EXPECT_EQ(FilesIn(Output.Path()), std::vector<std::string>{"Report fixture.pdf"});
    EXPECT_EQ(PdfInfoPages(Output.Path("Report fixture.pdf")), Display->GetNumPages());
}

// Pixels of a four-page screen: the grey around the sheets, the frame, the white margin and the
// printed page inside it.
TEST_F(PreviewFixture, SheetsAreDrawnWithFramesAndWhiteMargins) {
    Display->SetNumPagesVisible(PageDisplay::NumPagesToShow_4);
    BitmapCanvas canvas(800, 600);
    Display->DrawSelf(canvas.Canvas);
    const PageDisplay::ImageLayout &l = Display->GetImageLayout();
    const Rect paper = l.PaperRects[0], page = l.PageRects[0];
    EXPECT_EQ(canvas.At(2, 2), KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
    EXPECT_EQ(canvas.At(paper.x - 1, paper.y + 10), KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow));
    // The shadow below the sheet, shifted right.
    EXPECT_EQ(canvas.At(paper.x + 5, paper.y + paper.height + 2),
              KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow));
    EXPECT_EQ(canvas.At(paper.x + 2, paper.y + 2), KVR_White);
    EXPECT_EQ(canvas.At(page.x + page.width + 2, page.y + page.height / 2), KVR_White);
    // The title page prints something dark inside its printable area.
    bool ink = false;
    for (int y = page.y; y < page.y + page.height && !ink; ++y)
        for (int x = page.x; x < page.x + page.width && !ink; ++x)
            ink = canvas.At(x, y).GetRed() < 128;
    EXPECT_TRUE(ink);
}

// A frame around the whole printable area, as a printed map's: its borders lie on the area's
// edges, half outside it, and at the preview's size they are thinner than a pixel. The page is
// drawn oversampled and reduced; each of the four edges must still show (a reduction that samples
// every third pixel kept the right edge and lost the other three).
TEST(KVFOxKVF_PrintPreviewPageDisplayGlyph, AFrameOnThePrintableAreasEdgesShowsAllFourSides) {
    ScratchFolder output;
    StartPrinting(output.Path());
    KVF_Glyph root;
    auto *display = new PageDisplay(MarkupDocument(
        "<kvfo_table justification='center' cell_margin='0 mm'><kvfo_row>"
        "<kvfo_flowcell width='any' height='any' cell_border_thickness='0.2 mm'>x</kvfo_flowcell>"
        "</kvfo_row></kvfo_table>"));
    root.AddChild(display);
    root.LayoutChild(display, Rect(0, 0, 1900, 1040));
    display->SetNumPagesVisible(PageDisplay::NumPagesToShow_1);
    BitmapCanvas canvas(1900, 1040);
    display->DrawSelf(canvas.Canvas);
    const Rect page = display->GetImageLayout().PageRects[0];
    // The darkest red within two pixels of the point along the other axis.
    auto darkest = [&](int x, int y, bool alongX) {
        int red = 255;
        for (int d = -2; d <= 2; ++d)
            red = std::min(red, int(canvas.At(alongX ? x + d : x, alongX ? y : y + d).GetRed()));
        return red;
    };
    const int midX = page.x + page.width / 3, midY = page.y + page.height / 2;
    struct Edge {
        const char *name;
        int x, y;
        bool alongX;
    };
    const Edge edges[] = {{"left", page.x, midY, true},
                          {"right", page.x + page.width - 1, midY, true},
                          {"top", midX, page.y, false},
                          {"bottom", midX, page.y + page.height - 1, false}};
    for (const Edge &e : edges)
        EXPECT_LT(darkest(e.x, e.y, e.alongX), 200) << e.name;
    // Inside the frame the page is blank.
    EXPECT_EQ(darkest(page.x + page.width / 2, midY, true), 255);
}

} // namespace
