// The committed report formatted as the help display formats it, laid out on Letter pages as the
// printer lays it out: the running footers name the chapter each page belongs to (also a chapter
// kept out of the contents), the figure's image keeps its proportions on the device, and the
// whole report prints through the virtual printer to a PDF that pdfinfo reads.

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "KVRPTTestSupport.h"

#include "KVFO_ContentArea.h"
#include "KVFO_Document.h"
#include "KVFO_DocumentRenderer.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFO_Page.h"
#include "KVFO_PrintDocument.h"
#include "KVFO_RenderObject.h"
#include "KVIMG_Image.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "w32_commdlg_functions.h"
#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"
#include "w32_kernel.h"

namespace {

using namespace kvrpt_test;

KVFO_Document HelpFixtureDocument() {
    const std::string formatted =
        Format(ReadValidReport(ReadFile(DataFolder / "report_fixture.rxl")), HelpOptions());
    KVXML_Reader reader(Kv(formatted), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    KVFO_Document document;
    document.SetFormattingObjectsTree(reader.Read());
    document.SetName("Report fixture");
    return document;
}

// A canvas of the printer's kind (300 dpi) over an image the size of a Letter page's printing area
// (8 by 10 inches within the virtual printer's quarter-inch margins).
class PrintingAreaCanvas {
public:
    static constexpr int Dpi = 300;
    static constexpr double Width = 8 * 25.4, Height = 10.5 * 25.4;

    PrintingAreaCanvas() : Backing(KVIMG_Size(8 * Dpi, int32_t(10.5 * Dpi)), 24) {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
        Backing.SetToWhite();
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Backing.GetImageBitmapHandle());
        Drawing = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC, KV_Rectangle<int32_t>(0, 0, Backing.GetWidth(), Backing.GetHeight()),
            KVPIC_Canvas::Destination_Printer, KV_Point<double>(Width, Height), true);
        Drawing->Initialize();
    }
    ~PrintingAreaCanvas() {
        Drawing.reset();
        SelectObject(DC, Old);
        DeleteDC(DC);
        Gdiplus::GdiplusShutdown(Token);
    }
    PrintingAreaCanvas(const PrintingAreaCanvas &) = delete;
    PrintingAreaCanvas &operator=(const PrintingAreaCanvas &) = delete;

    KVPIC_Canvas &Canvas() { return *Drawing; }

private:
    ULONG_PTR Token = 0;
    KVIMG_Image Backing;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Drawing;
};

struct Placed {
    std::string Text; // "" for an image
    KVFO_Rect Rectangle;
};

// The texts and images an area tree shows, in page coordinates.
void CollectPlaced(const KVFO_ContentArea &area, KVFO_Point parentOrigin, std::vector<Placed> &placed) {
    const KVFO_Point origin(parentOrigin.x + area.GetRectangle().x, parentOrigin.y + area.GetRectangle().y);
    for (const KVFO_RenderObject *r = area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content); r;
         r = r->NextSibling) {
        const KVFO_Rect &rect = r->GetRectangle();
        const KVFO_Rect at(origin.x + rect.x, origin.y + rect.y, rect.width, rect.height);
        if (const auto *text = dynamic_cast<const KVFO_RenderObject_Text *>(r))
            placed.push_back({Str(text->GetText()), at});
        else if (dynamic_cast<const KVFO_RenderObject_Img *>(r))
            placed.push_back({std::string(), at});
    }
    for (const KVFO_ContentArea *child = area.GetFirstChild(); child; child = child->GetNextSibling())
        CollectPlaced(*child, origin, placed);
}

class PrintedReport : public ::testing::Test {
protected:
    PrintedReport() : Renderer(HelpFixtureDocument()) {
        Renderer.Repaginate(Surface.Canvas(), KVFO_DocumentRenderer::QueryCanvas,
                            KVFO_DocumentRenderer::QueryCanvas);
    }

    // The words of the page's footer from left to right: the page frame lies in the strip that
    // it reserved at the bottom of the page's main area. Empty on a page without frames.
    std::string Footer(int32_t pageIndex) {
        const KVFO_ContentArea *main =
            Renderer.GetFormattedDocument().GetPage(pageIndex)->GetFirstDefaultContentArea();
        std::vector<Placed> words;
        for (const KVFO_ContentArea *child = main->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->GetRectangle().y == 0)
                CollectPlaced(*child, KVFO_Point(main->GetRectangle().x, main->GetRectangle().y), words);
        std::stable_sort(words.begin(), words.end(),
                         [](const Placed &a, const Placed &b) { return a.Rectangle.x < b.Rectangle.x; });
        std::string footer;
        for (const Placed &w : words)
            if (!w.Text.empty() && w.Text != " ")
                footer += (footer.empty() ? "" : " ") + w.Text;
        return footer;
    }

    PrintingAreaCanvas Surface;
    KVFO_DocumentRenderer Renderer;
};

TEST_F(PrintedReport, EveryFooterNamesTheChapterOfItsPage) {
    // Odd pages show the chapter's name and the page, even pages the page and the chapter's type
    // and number. Chapters begin on odd pages, so a blank even page may end a chapter.
    const char *const footers[] = {
        "",                       // title page: a section without frames
        "",                       // blank page before the contents
        "Table of Contents i",    //
        "1",                      // the document's introduction, before any chapter
        "Setting Up 2",           // chapter 1
        "3 Chapter 1",            // blank page that ends chapter 1
        "Results 4",              // chapter 2, kept out of the contents
        "5 Chapter 2",            //
        "First Appendix 6",       // appendix A
        "7 Appendix A",           //
        "Second Appendix 8",      // appendix B
        "9 Appendix B",           //
        "After the Appendices 10" // chapter 1 again, after the appendices
    };
    ASSERT_EQ(Renderer.GetNumPages(), int32_t(std::size(footers)));
    for (int32_t page = 0; page < Renderer.GetNumPages(); ++page)
        EXPECT_EQ(Footer(page), footers[page]) << "page " << page + 1;
}

TEST_F(PrintedReport, TheFiguresImageIsAsTallAsItIsWideInDevicePixels) {
    KVFO_ContentAreaSearchResults figure;
    Renderer.SearchForContentAreaById("img1", figure);
    ASSERT_TRUE(figure.Found);
    // The image's render object is the one in the figure's area.
    std::vector<Placed> placed;
    for (int32_t page = 0; page < Renderer.GetNumPages(); ++page)
        for (KV_ReadOnlyIterator<const KVFO_ContentArea *> areas = Renderer.GetContentAreas(page);
             areas.IsValid(); areas.Increment())
            CollectPlaced(*areas.Value(), KVFO_Point(0, 0), placed);
    const KVFO_Rect box = figure.BoundingRectangle;
    const Placed *image = nullptr;
    for (const Placed &p : placed)
        if (p.Text.empty() && std::fabs(p.Rectangle.x - box.x) < 1e-6 &&
            std::fabs(p.Rectangle.y - box.y) < 1e-6)
            image = &p;
    ASSERT_NE(image, nullptr);
    const KVPIC_Size pixelsPerMillimeter = Surface.Canvas().GetCanvasToDeviceLengthConversionFactor();
    const long width = std::lround(image->Rectangle.width * pixelsPerMillimeter.x);
    const long height = std::lround(image->Rectangle.height * pixelsPerMillimeter.y);
    EXPECT_EQ(width, height);
    // Within the half inch to two inches its markup allows.
    EXPECT_GE(image->Rectangle.width, 12.7 - 1e-6);
    EXPECT_LE(image->Rectangle.width, 50.8 + 1e-6);
}

// --- printing through the virtual printer ---

bool HavePdfinfo() {
    return sondrel_test::ProgramOnPath("pdfinfo");
}

int PdfPages(const std::string &pdf) {
    return sondrel_test::PdfInfoPages(pdf);
}

// The printer service keeps its state to the end of the program, so the print runs as a program of
// its own (a death-test child) that exits with 0 when its checks held. The folder is the system's.
void StartPrintingProgram(const std::string &folder) {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetMainWindowHandle(reinterpret_cast<HWND>(uintptr_t(0x5000)));
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramText(folder).c_str());
    W32SI_ResetCommonDialogs();
    for (int32_t stage = IS::GetMostRecentStageCompleted() + 1; stage <= IS::Stage_InitializeComplete;
         ++stage) {
        if (stage == IS::Stage_InitializeDefinition + 1) {
            // The test runner's own options are no options of the program.
            for (KV_CommandLine_UnrecognizedElementIter i(KV_CommandLine_UnrecognizedElementIter::Subset_All);
                 i.IsAnother(); i.AdvanceToNext())
                i.SetRecognized();
        }
        IS::PerformStage(static_cast<IS::StageType>(stage));
    }
}

TEST(PrintedReportDeathTest, TheReportPrintsAllItsPagesToAPdf) {
    if (!HavePdfinfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kvrpt_print_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "report.pdf").string();
    EXPECT_EXIT(
        {
            int status = 1;
            try {
                StartPrintingProgram(folder.string());
                KVFO_PrintDocumentOptions options;
                options.DisplayPrintDialogBox = false;
                options.OutputFile = KV_FileName(sondrel_test::ProgramText(pdf).c_str());
                KVFO_PrintDocument(HelpFixtureDocument(), options);
                status = PdfPages(pdf) == 13 ? 0 : 2;
            } catch (const KV_Exception &e) {
                std::fputs(Str(e.GetNameAndDescription()).c_str(), stderr);
            }
            std::fflush(stderr);
            std::_Exit(status);
        },
        testing::ExitedWithCode(0), "");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
