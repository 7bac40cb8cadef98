// Printing documents on the virtual PDF printer: the page plans of all pages, ranges and
// selections, the fixture report as a Letter PDF checked with pdfinfo and a pdftoppm raster, and
// a cancelled print dialog.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFOLayoutTestSupport.h"
#include "KVFO_DocumentRenderer.h"
#include "KVFO_PrintDocument.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Array.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Printer.h"
#include "tests/KVPrintingProgramTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <w32_commdlg_functions.h>
#include <w32_kernel.h>

using kvfo_test::Str;

namespace {

TEST(PrintPlan, SheetsShowThePlannedPagesAndBlanksForPagesThatDoNotExist) {
    struct Case {
        const char *Name;
        KVFO_PrintPlan Plan;
        int32_t NumPages;
        std::vector<int32_t> Sheets; // -1: blank
    };
    // Plans count pages from 1, sheets from 0. A range is put in order and clipped to the
    // document, so 2-5 and 5-2 of three pages both give sheets 1 and 2. A selection instead keeps
    // one sheet per number, with a blank where the page does not exist: 2 and 9 give 1 and -1. All
    // pages of an empty document still make one blank sheet.
    const Case cases[] = {
        {"all pages", KVFO_PrintPlan::AllPages(), 3, {0, 1, 2}},
        {"range 2-5 of 3", KVFO_PrintPlan::PageRange(2, 5), 3, {1, 2}},
        {"range 5-2 of 3", KVFO_PrintPlan::PageRange(5, 2), 3, {1, 2}},
        {"range 0-1", KVFO_PrintPlan::PageRange(0, 1), 3, {0}},
        {"selection 2 and 9 of 3", KVFO_PrintPlan::Selection({2, 9}), 3, {1, -1}},
        // Numbers below 1 name no page either.
        {"selection 0, -1 and 3", KVFO_PrintPlan::Selection({0, -1, 3}), 3, {-1, -1, 2}},
        {"empty selection", KVFO_PrintPlan::Selection({}), 3, {}},
        {"no pages", KVFO_PrintPlan::AllPages(), 0, {-1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Plan.SheetsFor(c.NumPages), c.Sheets) << c.Name;
}

using kv_print_test::HaveTool;
using kv_print_test::StartProgram;

// A page of a PDF as a grey raster (pdftoppm, 100 dpi), row 0 at the top.
struct Raster {
    // The sizes start at zero, so a raster that could not be read is an empty one, on which no
    // point counts as dark.
    int Width = 0, Height = 0;
    std::vector<unsigned char> Grey;
    // Takes millimetres from the left and top edge of the sheet. At 100 dpi, 25.4 mm is pixel 100.
    // A point outside the raster counts as not dark, so a check for white proves something only if
    // the raster has its full size; a Letter page is 850 pixels wide.
    bool DarkAt(double xMM, double yFromTopMM) const {
        const int x = int(xMM * 100 / 25.4), y = int(yFromTopMM * 100 / 25.4);
        return x >= 0 && y >= 0 && x < Width && y < Height &&
               Grey[size_t(y) * size_t(Width) + size_t(x)] < 128;
    }
    // Uses the same threshold as DarkAt, so light grey pixels do not count as ink.
    bool AnyDark() const {
        for (unsigned char g : Grey)
            if (g < 128)
                return true;
        return false;
    }
};

// The page number is part of the file name, but the name of the PDF is not: the same page of
// another PDF in this folder overwrites the file. That does no harm, as the pixels are read into
// memory before the function returns.
Raster RasterOf(const std::string &pdf, int page, const std::string &folder) {
    const std::string base = folder + "/raster" + std::to_string(page);
    // First and last page are the same, and -singlefile keeps the page number from being appended
    // to the output name, so the file opened below is exactly base plus ".pgm".
    sondrel_test::RunStatus({"pdftoppm", "-gray", "-r", "100", "-f", std::to_string(page), "-l",
                             std::to_string(page), "-singlefile", pdf, base});
    Raster raster;
    std::ifstream in(base + ".pgm", std::ios::binary);
    // The header of a binary PGM is text: a magic word, width, height and the largest grey value.
    // The magic word and the largest value are read just to move past them.
    std::string magic;
    int maxValue = 0;
    in >> magic >> raster.Width >> raster.Height >> maxValue;
    // One whitespace byte separates the header from the pixels, and the extraction above leaves it
    // in the stream. Without this step each pixel would be shifted by one.
    in.get();
    raster.Grey.resize(size_t(raster.Width) * size_t(raster.Height));
    in.read(reinterpret_cast<char *>(raster.Grey.data()), std::streamsize(raster.Grey.size()));
    return raster;
}

// Tells whether the file can be opened for reading. The stream is a temporary and closes the file
// at once.
bool FileExists(const std::string &name) {
    return std::ifstream(name).good();
}

// Works on its own copy of the answer and sets the kind there, so a caller fills in just the print
// choice and the pages. An answer has to be queued before the print call that shows the dialog.
void QueuePrintAnswer(W32SI_CommonDialogAnswer answer) {
    answer.kind = W32SI_DIALOG_PRINT;
    W32SI_QueueCommonDialogAnswer(&answer);
}

TEST(PrintDocumentDeathTest, TheFixturePrintsAsALetterPdfWithItsHeaderAndTable) {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdfinfo or pdftoppm is not installed";
    kvfo_test::TemporaryFolder output;
    const std::string pdf = output.Path("report.pdf");
    // Layout coordinates grow upwards from the bottom of the printing area, raster rows downwards
    // from the top of the sheet, and fromTop converts: with a sheet 279.4 mm high and an area
    // starting 10 mm above its bottom edge, y = 0 lies 269.4 mm from the top. That is why t.y +
    // t.height is the table's top border. The header is searched in steps of 0.25 mm, about one
    // pixel at 100 dpi, so thin strokes are not stepped over.
    KV_TEST_RUN_PROGRAM({
        StartProgram(output.Path(""));
        kvfo_test::FixtureDocument fixture;
        KVFO_PrintDocumentOptions options;
        options.DisplayPrintDialogBox = false;
        options.OutputFile = KV_FileName(output.Named("report.pdf").c_str());
        KVFO_PrintDocument(fixture.Document, options);
        checks.Check(kv_print_test::PdfInfoPages(pdf) == 3, "three pages");
        const std::string info = sondrel_test::StandardOutput({"pdfinfo", pdf});
        checks.Check(info.find("612 x 792 pts (letter)") != std::string::npos, "Letter pages: " + info);

        // The same layout on a 300 dpi canvas of the printing area tells where things are.
        const KV_CurrentPrinterInfoType printer = KV_PrinterManager::GetCurrentPrinterInfo();
        const KV_Rectangle<double> area = printer.PrintingAreaMM;
        kvfo_layout_test::ImageCanvas surface(area.width, area.height);
        KVFO_DocumentRenderer renderer(fixture.Document);
        renderer.Repaginate(surface.Canvas(), KVFO_DocumentRenderer::QueryCanvas,
                            KVFO_DocumentRenderer::QueryCanvas);
        KVFO_ContentAreaSearchResults table;
        renderer.SearchForContentAreaById("runways", table);
        checks.Check(table.Found, "the table is on a page");
        const KVFO_Rect t = table.BoundingRectangle;
        auto fromTop = [&](double y) { return printer.PaperHeightMM - (area.y + y); };

        const Raster page2 = RasterOf(pdf, 2, output.Path(""));
        checks.Check(page2.Width > 800, "a raster of page 2");
        // The table's left and top borders, and white inside its first cell.
        const double middleX = area.x + t.x + t.width / 2;
        checks.Check(page2.DarkAt(middleX, fromTop(t.y + t.height)), "the table's top border");
        checks.Check(page2.DarkAt(area.x + t.x, fromTop(t.y + t.height / 2)), "the table's left border");
        checks.Check(!page2.DarkAt(area.x + t.x + 2, fromTop(t.y + 1.5)), "inside the last row");
        // The running header lies above the main area, in the page's top margin.
        bool headerInk = false;
        for (double y = fromTop(area.height) + 0.5; y < fromTop(area.height) + 8; y += 0.25)
            for (double x = area.x + 1; x < area.x + 60; x += 0.25)
                headerInk = headerInk || page2.DarkAt(x, y);
        checks.Check(headerInk, "the header's ink at the top of the printing area");
        bool aboveArea = false;
        for (double x = 0; x < printer.PaperWidthMM; x += 0.25)
            aboveArea = aboveArea || page2.DarkAt(x, fromTop(area.height) - 1);
        checks.Check(!aboveArea, "nothing above the printing area");
    });
}

TEST(PrintDocumentDeathTest, RangesAndSelectionsPrintTheirSheets) {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdfinfo or pdftoppm is not installed";
    kvfo_test::TemporaryFolder output;
    // The first print leaves the dialog setting at its default and takes its range from the queued
    // answer; 2-5 of three pages is clipped to pages 2 and 3. The second turns the dialog off and
    // takes its pages from the document's selection. There the first sheet shows page 2, and the
    // second stands for page 9, which does not exist, so it must exist and be empty.
    KV_TEST_RUN_PROGRAM({
        StartProgram(output.Path(""));
        kvfo_test::FixtureDocument fixture;
        // Pages 2 to 5 chosen in the dialog of a three-page document.
        W32SI_CommonDialogAnswer range;
        range.printChoice = PD_PAGENUMS;
        range.fromPage = 2;
        range.toPage = 5;
        QueuePrintAnswer(range);
        KVFO_PrintDocumentOptions options;
        options.OutputFile = KV_FileName(output.Named("range.pdf").c_str());
        KVFO_PrintDocument(fixture.Document, options);
        checks.Check(kv_print_test::PdfInfoPages(output.Path("range.pdf")) == 2,
                     "a range of 2-5 prints 2 sheets");

        // Pages 2 and 9 selected: page 2 and one blank sheet.
        KVFO_Document selected = fixture.Document;
        KV_Array<int32_t> numbers(2);
        numbers[0] = 2;
        numbers[1] = 9;
        selected.SetSelectionPageNumbers(numbers.GetIterator());
        KVFO_PrintDocumentOptions selection;
        selection.DisplayPrintDialogBox = false;
        selection.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_Selection;
        selection.OutputFile = KV_FileName(output.Named("selection.pdf").c_str());
        KVFO_PrintDocument(selected, selection);
        checks.Check(kv_print_test::PdfInfoPages(output.Path("selection.pdf")) == 2,
                     "a selection of 2 and 9 prints 2 sheets");
        checks.Check(RasterOf(output.Path("selection.pdf"), 1, output.Path("")).AnyDark(), "page 2 printed");
        checks.Check(!RasterOf(output.Path("selection.pdf"), 2, output.Path("")).AnyDark(), "a blank sheet");
    });
}

TEST(PrintDocumentDeathTest, ACancelledPrintDialogPrintsNothing) {
    kvfo_test::TemporaryFolder output;
    KV_TEST_RUN_PROGRAM({
        StartProgram(output.Path(""));
        kvfo_test::FixtureDocument fixture;
        KVFO_PrintDocumentOptions options;
        options.OutputFile = KV_FileName(output.Named("cancelled.pdf").c_str());
        bool cancelled = false;
        try {
            // No answer is queued: the dialog is cancelled.
            KVFO_PrintDocument(fixture.Document, options);
        } catch (const KV_CancelCurrentOperationException &) {
            // Set in the handler alone, so a print call that returns normally leaves it false and
            // the check below fails. Other exceptions are not caught here.
            cancelled = true;
        }
        checks.Check(cancelled, "the cancel reaches the caller");
        checks.Check(!FileExists(output.Path("cancelled.pdf")), "no file");
        checks.Check(!FileExists(output.Path(std::string(kvfo_test::FixtureDocumentName) + ".pdf")),
                     "no file under the document's name");
    });
}

} // namespace
