/*
 * Drives whole print jobs through the printer manager and judges them by the PDF files, the dialog
 * records and the reported errors they leave behind. A scenario queues the answers to the dialogs
 * first, then creates a KV_PrinterDocument, prints pages through it, and lets the last handle go
 * out of scope, which ends the job and completes the file. Files are therefore examined after the
 * block that holds the job. The queue of answers, the dialog records, the printer settings and the
 * error report function belong to the whole process, so a scenario gets a process of its own and
 * starts from a known state.
 */
#include "KV_Printer.h"
#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KVPrintingProgramTestSupport.h"
#include "KVTestSupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <w32_commdlg_functions.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>

// Each printing scenario runs as a small program of its own (KV_TEST_RUN_PROGRAM).

namespace {

using IS = KV_InitializationService;

using kv_print_test::PerformStagesUpTo;
using kv_print_test::StartProgram;

// The answer is taken by value so that the kind can be set on the copy. A default answer accepts
// the dialog as it stands; with no answer queued at all, the dialog counts as cancelled.
void QueuePrintAnswer(W32SI_CommonDialogAnswer a) {
    a.kind = W32SI_DIALOG_PRINT;
    W32SI_QueueCommonDialogAnswer(&a);
}

void QueueSaveAnswer(const std::string &name) {
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_SAVEFILE;
    a.fileName = name.c_str();
    W32SI_QueueCommonDialogAnswer(&a);
}

// The margins are in thousandths of an inch, so 1000 is one inch and 500 is 12.7 mm. setMargins
// must be TRUE for the rectangle to be part of the answer.
void QueueMargins(LONG left, LONG top, LONG right, LONG bottom) {
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_PAGESETUP;
    a.setMargins = TRUE;
    a.margins = RECT{left, top, right, bottom};
    W32SI_QueueCommonDialogAnswer(&a);
}

int CountDialogs(int kind) {
    int count = 0;
    for (int i = 0; i < W32SI_GetCommonDialogRecordCount(); ++i) {
        W32SI_CommonDialogRecord r{};
        W32SI_GetCommonDialogRecord(i, &r);
        // The comparison adds 1 for a record of the wanted kind and 0 for another.
        count += r.kind == kind;
    }
    return count;
}

// Gives the newest record. At least one dialog must have been shown before the call, as the index
// is the count less one.
W32SI_CommonDialogRecord LastDialog() {
    W32SI_CommonDialogRecord r{};
    W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &r);
    return r;
}

// These take a name in the programs' form, as TemporaryFolder::ProgramPath gives it.
std::string FileText(const std::string &name) {
    // Binary mode keeps the bytes of the PDF as they are. A file that can't be opened gives an
    // empty text, so CountPdfPages answers 0 for a missing file.
    std::ifstream in(sondrel_test::SystemPath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The page objects of a PDF file ("/Type /Page", not "/Type /Pages").
int CountPdfPages(const std::string &name) {
    const std::string text = FileText(name);
    int pages = 0;
    for (size_t at = text.find("/Type /Page"); at != std::string::npos;
         at = text.find("/Type /Page", at + 1)) {
        // The search text is 11 characters long, so at + 11 is the character right after it. An s
        // there marks the page tree and is passed over; a match at the very end of the text has no
        // next character and still counts.
        if (at + 11 >= text.size() || text[at + 11] != 's')
            ++pages;
    }
    return pages;
}

// Prints pages through a job, drawing a frame along each page's printing area.
void PrintPages(KV_PrinterDocument &job, int pages) {
    for (int page = 0; page < pages; ++page) {
        // BeginPage comes before the area is read, because with mirrored margins the printing area
        // changes from page to page.
        job.BeginPage();
        const KV_Rectangle<int32_t> area = job.GetPrintingArea();
        // Rectangle wants the right and bottom edges, not a width and height, hence the sums.
        KVLOW_WINGDI::Rectangle(job.GetCurrentPageDC(), area.x, area.y, area.x + area.width,
                                area.y + area.height);
        job.FinishPage();
    }
}

bool FileExists(const std::string &name) {
    return std::ifstream(sondrel_test::SystemPath(name)).good();
}

} // namespace

TEST(KV_PrinterDeathTest, AThreePageJobWritesAThreePagePdf) {
    TemporaryFolder folder;
    const std::string pdf = folder.ProgramPath("three.pdf");
    // Both handles stand for one job, and the pages go through the copy to show it. The inner
    // braces release the two handles, so the PDF is complete when its pages are counted. The
    // output file is named in the options, which is why a print dialog alone is expected and no
    // save dialog.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        KV_PrinterPrintOptions options;
        options.SetOutputFile(pdf.c_str());
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Three Pages", options);
            KV_PrinterDocument copy = job; // the job ends with its last handle
            PrintPages(copy, 3);
        }
        checks.Check(CountDialogs(W32SI_DIALOG_PRINT) == 1 && LastDialog().kind == W32SI_DIALOG_PRINT &&
                         LastDialog().scripted,
                     "the print dialog was shown once, by script");
        checks.Check(CountPdfPages(pdf) == 3, "three page objects in the PDF");
    });
    // The page count so far came from a plain text search. pdfinfo gives a second opinion by
    // really parsing the file, and where it isn't installed the test is marked as skipped after
    // the checks above have run.
    if (!sondrel_test::ProgramOnPath("pdfinfo")) {
        GTEST_SKIP() << "pdfinfo is not installed; the page objects were counted without it";
    }
    EXPECT_EQ(sondrel_test::PdfInfoPages(folder.Path("three.pdf")), 3)
        << sondrel_test::ProgramOutput({"pdfinfo", folder.Path("three.pdf")});
}

TEST(KV_PrinterDeathTest, ACancelledDialogIsACleanCancel) {
    TemporaryFolder folder;
    // No answer is queued before the first job, so its dialog is cancelled and
    // CreatePrinterDocument throws instead of returning a job. The second job checks that the
    // exception left nothing half set up. It names no output file, so its PDF lands in the folder
    // given to StartProgram under the document's name, Next.pdf.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        bool cancelled = false;
        try {
            KV_PrinterManager::CreatePrinterDocument("Cancelled");
        } catch (const KV_CancelCurrentOperationException &) {
            cancelled = true;
        }
        checks.Check(cancelled, "an unanswered print dialog cancels");
        checks.Check(!FileExists(folder.ProgramPath("Cancelled.pdf")), "nothing printed");
        // The printer state is intact: the next job prints.
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Next");
            PrintPages(job, 1);
        }
        checks.Check(CountPdfPages(folder.ProgramPath("Next.pdf")) == 1, "the next job printed");
    });
}

TEST(KV_PrinterDeathTest, PrintDialogAnswersByScript) {
    TemporaryFolder folder;
    // Runs three jobs in a row, each in its own braces so that one has ended before the next
    // begins. The first answers with pages 3 to 5 and reads them back from the job. The second
    // asks for a selection without offering that choice, and the job turns it into all pages. The
    // third uses the default printer without a dialog: the record count is taken just before it
    // and must be the same afterwards.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        // A range of 0 to 0 opens the dialog with pages 1 to 9999; the chosen range comes back.
        W32SI_CommonDialogAnswer a;
        a.printChoice = PD_PAGENUMS;
        a.fromPage = 3;
        a.toPage = 5;
        QueuePrintAnswer(a);
        KV_PrinterPrintOptions options;
        options.SetShowPageNumberRangeRadioButton(true);
        options.SetPageNumberRange(0, 0);
        options.SetOutputFile(folder.ProgramPath("range.pdf").c_str());
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Range", options);
            const W32SI_CommonDialogRecord r = LastDialog();
            checks.Check(r.minPage == 1 && r.maxPage == 9999 && r.fromPage == 1 && r.toPage == 9999,
                         "the dialog offered pages 1 to 9999");
            checks.Check((r.flags & PD_NOSELECTION) && !(r.flags & PD_NOPAGENUMS),
                         "only the range is offered");
            checks.Check(job.GetDocumentSubsetToPrint() == KV_PrinterDocumentSubset_PageRange &&
                             job.GetMinPageNumberToPrint() == 3 && job.GetMaxPageNumberToPrint() == 5,
                         "the chosen range is pages 3 to 5");
        }
        // A selection subset without the selection choice shown prints all pages.
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        KV_PrinterPrintOptions selection;
        selection.SetDocumentSubset(KV_PrinterDocumentSubset_Selection);
        selection.SetOutputFile(folder.ProgramPath("all.pdf").c_str());
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("All", selection);
            checks.Check(job.GetDocumentSubsetToPrint() == KV_PrinterDocumentSubset_AllPages, "all pages");
            checks.Check((LastDialog().flags & PD_NOSELECTION) != 0, "the selection is not offered");
        }
        // Without a dialog, by the printer's name.
        KV_PrinterPrintOptions named;
        named.SetPrinterName(W32SI_DEFAULT_PRINTER_NAME);
        named.SetOutputFile(folder.ProgramPath("named.pdf").c_str());
        const int dialogs = W32SI_GetCommonDialogRecordCount();
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument(
                "Named", named, KV_PrinterManager::PrinterInitialization_UseDefaultPrinter);
            PrintPages(job, 2);
        }
        checks.Check(W32SI_GetCommonDialogRecordCount() == dialogs, "no dialog for the default printer");
        checks.Check(CountPdfPages(folder.ProgramPath("named.pdf")) == 2, "the named printer printed");
    });
}

TEST(KV_PrinterDeathTest, MirroredMarginsSwapOnEvenPages) {
    TemporaryFolder folder;
    // The margins are given once for an odd page: 1000 on the left and 500 on the right, or 25.4
    // mm and 12.7 mm. On an even page the two change places, so page 2 starts half an inch from
    // the edge. GetPrintingArea counts from the printable corner of the sheet, not from its edge,
    // so PHYSICALOFFSETX is added before dividing by the dots per inch. At 600 dots per inch, for
    // instance, an offset of 150 and an x of 450 make (450 + 150) / 600 = 1.0 inch.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        // A left margin of one inch and a right one of half an inch.
        QueueMargins(1000, 1000, 500, 1000);
        KV_PrinterManager::RunPageSetupDialogBox();
        const KV_CurrentPrinterInfoType info = KV_PrinterManager::GetCurrentPrinterInfo();
        checks.Check(std::fabs(info.PrintingAreaMM.x - 25.4) < 0.5,
                     "normal area one inch from the left edge");
        checks.Check(std::fabs(info.MirroredPrintingAreaMM.x - 12.7) < 0.5,
                     "mirrored area half an inch from it");
        checks.Check(std::fabs(info.PaperWidthMM - 215.9) < 0.1 &&
                         std::fabs(info.PaperHeightMM - 279.4) < 0.1,
                     "the paper is Letter");

        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        KV_PrinterPrintOptions options;
        options.SetMirrorMargins(true);
        options.SetOutputFile(folder.ProgramPath("mirrored.pdf").c_str());
        KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Mirrored", options);
        const HDC dc = job.GetCurrentPageDC();
        const int offset = GetDeviceCaps(dc, PHYSICALOFFSETX);
        const double inch = GetDeviceCaps(dc, LOGPIXELSX);
        auto inchesFromLeftEdge = [&] { return (job.GetPrintingArea().x + offset) / inch; };
        checks.Check(std::fabs(inchesFromLeftEdge() - 1.0) < 0.01, "before the first page: the normal area");
        job.BeginPage();
        checks.Check(std::fabs(inchesFromLeftEdge() - 1.0) < 0.01, "page 1 one inch from the left edge");
        job.FinishPage();
        job.BeginPage();
        checks.Check(std::fabs(inchesFromLeftEdge() - 0.5) < 0.01, "page 2 half an inch from the left edge");
        job.FinishPage();
        job.BeginPage();
        checks.Check(std::fabs(inchesFromLeftEdge() - 1.0) < 0.01, "page 3 one inch again");
        job.FinishPage();
    });
}

namespace {
// One set of margins in thousandths of an inch with the outcome expected of Page Setup on a Letter
// page, 8500 wide and 11000 high.
struct MarginCase {
    LONG left, top, right, bottom;
    // A piece of the refusal that must appear somewhere in it, so a row may give the whole message
    // or just the part on one axis.
    const char *message; // empty: taken
};
// A pair of margins is taken when it leaves at least 500 on both axes. 4000 + 4000 leaves 8500 -
// 8000 = 500 and passes, while 4001 + 4000 leaves 499 and is refused; likewise 5250 + 5250 leaves
// 500 of 11000 and 5250 + 5251 leaves 499. The test runs the rows in order and tells a few of them
// apart by their left and top values, so changing those two numbers in an accepted row also
// changes which extra size checks run.
const MarginCase MarginCases[] = {
    {5000, 1000, 5000, 1000,
     "The margins leave no room on the page: the left and right margins 5 + 5 in on a page 8.5 in "
     "wide, the top and bottom margins 1 + 1 in on a page 11 in high.  The earlier margins are "
     "kept; Page Setup shows the margins typed, to be corrected."},
    // 0.002 in between them, within the printer's own margins: printing would refuse them.
    {4249, 1000, 4249, 1000, "the left and right margins 4.249 + 4.249 in"},
    {4300, 1000, 4300, 1000, "the left and right margins 4.3 + 4.3 in"},
    {9000, 1000, 0, 1000, "the left and right margins 9 + 0 in"},
    {1000, 6000, 1000, 6000, "the top and bottom margins 6 + 6 in"},
    {1000, 5499, 1000, 5499, "the top and bottom margins 5.499 + 5.499 in"},
    {8500, 1000, 0, 1000, "the left and right margins 8.5 + 0 in"},
    {4000, 5000, 4000, 5000, ""},
    // Less than the smallest printing area, half an inch, on either axis: 0.01 in printed a blank
    // page.
    {4245, 1000, 4245, 1000,
     "the left and right margins 4.245 + 4.245 in on a page 8.5 in wide, the top and bottom margins 1 + 1 "
     "in on a page 11 in high.  The earlier margins are kept; Page Setup shows the margins typed, to be "
     "corrected.  The margins must leave at least 0.5 in each way to print on."},
    {1000, 5495, 1000, 5495, "the top and bottom margins 5.495 + 5.495 in"},
    {4001, 1000, 4000, 1000, "the left and right margins 4.001 + 4 in"},
    {1000, 5250, 1000, 5251, "the top and bottom margins 5.25 + 5.251 in"},
    // Half an inch exactly is the smallest area taken.
    {4000, 1000, 4000, 1000, ""},
    {1000, 5250, 1000, 5250, ""},
};
} // namespace

// Holds what the error report function was given. The function installed by the test captures
// nothing, so it can't reach a local list and goes through this accessor instead; the static is
// made on the first call and shared by later ones.
std::vector<std::string> &PageSetupReports() {
    static std::vector<std::string> reports;
    return reports;
}

// Margins that leave no part of the Letter page (8.5 x 11 in) are refused by Page Setup, on either
// axis alike, which keeps the earlier ones and shows the dialog again with the margins typed until
// margins that fit are given; margins that fit are taken.
TEST(KV_PrinterDeathTest, PageSetupRefusesMarginsThatLeaveNoPrintingArea) {
    TemporaryFolder folder;
    // The first Page Setup call puts half-inch margins in place, so the first row already has
    // known earlier margins to fall back on. After the rows, one more refusal is left without a
    // second answer, which cancels the dialog shown again. The stored margins must then still be
    // half an inch, while the next dialog opens with the 5000 that was typed.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        KV_SetErrorReportFunction([](const KV_Exception &e, KV_ReportErrorLevelType) {
            // Name and description are joined with a bar so that one string can be checked for
            // both.
            PageSetupReports().push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
        });
        QueueMargins(500, 500, 500, 500);
        KV_PrinterManager::RunPageSetupDialogBox();
        for (const MarginCase &c : MarginCases) {
            // Emptied for each row; otherwise a report from an earlier row would be taken for this
            // one's.
            PageSetupReports().clear();
            // The record list keeps growing over the rows, so the count before the call tells
            // which records belong to this one: index before is the first showing and before + 1
            // the second.
            const int before = W32SI_GetCommonDialogRecordCount();
            QueueMargins(c.left, c.top, c.right, c.bottom);
            // The answer to the dialog shown again.
            if (*c.message)
                QueueMargins(500, 500, 500, 500);
            // Returns once margins that fit are given. For a refused row that is the second
            // showing, answered with the 500s queued above; without that answer the call would end
            // in a cancel exception.
            KV_PrinterManager::RunPageSetupDialogBox();
            const KV_CurrentPrinterInfoType info = KV_PrinterManager::GetCurrentPrinterInfo();
            const std::string message = PageSetupReports().empty() ? "" : PageSetupReports()[0];
            if (*c.message) {
                checks.Check(PageSetupReports().size() == 1, "one refusal: " + message);
                checks.Check(message.find(c.message) != std::string::npos, "refused: " + message);
                // rfind with position 0 can match at the start alone, so this asks whether the
                // message begins with the title.
                checks.Check(message.rfind("Page Setup|", 0) == 0, "the refusal's title: " + message);
                checks.Check(W32SI_GetCommonDialogRecordCount() == before + 2, "the dialog is shown again");
                W32SI_CommonDialogRecord shown{};
                // Reads the second showing, whose margins are the ones the dialog opened with, and
                // not the 500s it was answered with.
                W32SI_GetCommonDialogRecord(before + 1, &shown);
                checks.Check(shown.margins.left == c.left && shown.margins.right == c.right &&
                                 shown.margins.top == c.top && shown.margins.bottom == c.bottom,
                             "the refused margins are shown again");
                // 500 thousandths of an inch are 12.7 mm.
                checks.Check(std::fabs(info.PrintingAreaMM.x - 12.7) < 0.5,
                             "then the margins given are taken");
            } else {
                checks.Check(message.empty(), "margins that fit are taken: " + message);
                checks.Check(W32SI_GetCommonDialogRecordCount() == before + 1, "the dialog is shown once");
                // The left and top values pick out the row 4000, 1000, 4000, 1000. The width left
                // is 8500 - 8000 = 500, or 12.7 mm.
                if (c.left == 4000 && c.top == 1000)
                    checks.Check(std::fabs(info.PrintingAreaMM.width - 12.7) < 0.5,
                                 "the smallest area, half an inch wide, is left to print on");
                // Here both axes are narrow: 8500 - 8000 = 500 gives 12.7 mm of width, and 11000 -
                // 10000 = 1000 gives 25.4 mm of height.
                if (c.left == 4000 && c.top == 5000)
                    checks.Check(std::fabs(info.PrintingAreaMM.width - 12.7) < 0.5 &&
                                     std::fabs(info.PrintingAreaMM.height - 25.4) < 0.5,
                                 "half an inch by one inch is left to print on");
                // The row's margins were taken and would stay in force, so half-inch margins are
                // put back before the next row. A refused row ends with them anyway.
                QueueMargins(500, 500, 500, 500);
                KV_PrinterManager::RunPageSetupDialogBox();
            }
        }
        // Cancelled after a refusal, the earlier margins stay and the next dialog shows the ones
        // typed.
        QueueMargins(5000, 1000, 5000, 1000);
        try {
            // No second answer is queued, so the dialog shown again after the refusal is cancelled
            // and the call throws; the empty handler lets the test go on to look at the state left
            // behind.
            KV_PrinterManager::RunPageSetupDialogBox();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        checks.Check(std::fabs(KV_PrinterManager::GetCurrentPrinterInfo().PrintingAreaMM.x - 12.7) < 0.5,
                     "cancelled, the earlier margins are kept");
        QueueMargins(500, 500, 500, 500);
        KV_PrinterManager::RunPageSetupDialogBox();
        checks.Check(LastDialog().margins.left == 5000, "the next page setup shows the margins typed");
    });
}

// Margins kept in the settings from before are refused when printing and measuring, not drawn
// into an empty area; no file is written.
TEST(KV_PrinterDeathTest, StoredMarginsThatLeaveNoPrintingAreaAreRefusedWhenPrinting) {
    // More than the page, and 0.01 in, less than the smallest printing area, between them.
    for (const auto &[margin, said] :
         {std::pair<int32_t, const char *>{6000, "the top and bottom margins 6 + 6 in on a page 11 in high"},
          {5495, "the top and bottom margins 5.495 + 5.495 in on a page 11 in high"}}) {
        // Names the margin in a failure message, as both values run through the same lines.
        SCOPED_TRACE(margin);
        // Each value gets a fresh folder, so a file left by one can't answer for the other.
        TemporaryFolder folder;
        const std::string pdf = folder.ProgramPath("blank.pdf");
        // The margins are written straight into the stored settings, past the check in Page Setup,
        // and before the first printer call, since the settings are read on first use. 6000 + 6000
        // is more than the 11000 of the page; 5495 + 5495 leaves 10, or 0.01 inch. Measuring and
        // printing are tried one after the other, each catching its own error, so a refusal of the
        // first doesn't hide the second.
        KV_TEST_RUN_PROGRAM({
            StartProgram(folder.Path(""));
            KV_RegistryFolder *state = KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState");
            KV_SetInt32(state, "TopMargin", margin);
            KV_SetInt32(state, "BottomMargin", margin);
            std::string measured;
            std::string printed;
            try {
                KV_PrinterManager::GetCurrentPrinterInfo();
            } catch (const KV_Exception &e) {
                measured = Str(e.GetDescription());
            }
            QueuePrintAnswer(W32SI_CommonDialogAnswer{});
            KV_PrinterPrintOptions options;
            options.SetOutputFile(pdf.c_str());
            try {
                // The job and its pages share one try block, so the test holds whether the refusal
                // comes when the job is created or when a page is begun.
                KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Blank", options);
                PrintPages(job, 1);
            } catch (const KV_Exception &e) {
                printed = Str(e.GetName()) + "|" + Str(e.GetDescription());
            }
            checks.Check(measured.find(said) != std::string::npos, "measuring is refused: " + measured);
            checks.Check(measured.find("which leave at least 0.5 in each way to print on.") !=
                             std::string::npos,
                         "the smallest area is named: " + measured);
            checks.Check(printed.rfind("Error printing|The page's margins leave no room to print on", 0) == 0,
                         "printing is refused: " + printed);
            checks.Check(!FileExists(pdf), "no page is written");
        });
    }
}

TEST(KV_PrinterDeathTest, ARejectedJobLeavesNoFile) {
    TemporaryFolder folder;
    // Page 1 is finished properly, but page 2 is begun and never finished. The exception unwinds
    // the block and destroys the job with that page still open, and this must drop the whole job:
    // the page already printed leaves no file either.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        KV_PrinterPrintOptions options;
        options.SetOutputFile(folder.ProgramPath("aborted.pdf").c_str());
        try {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Aborted", options);
            PrintPages(job, 1);
            job.BeginPage();
            // Stands for a failure in the drawing code between BeginPage and FinishPage.
            throw KV_Exception("Drawing Failed", "while drawing page 2");
        } catch (const KV_Exception &) {
        }
        checks.Check(!FileExists(folder.ProgramPath("aborted.pdf")),
                     "a job released during a page is aborted");
    });
}

// Kept outside the test because a plain function is installed to report errors and has no other
// way to hand back what it saw.
std::string ReportedErrors;
void RecordReportedError(const KV_Exception &e, KV_ReportErrorLevelType) {
    // Appends with a line break, so the test's exact comparison fails on a second report as well
    // as on a wrong one.
    ReportedErrors += Str(e.GetName()) + "\n";
}

TEST(KV_PrinterDeathTest, AJobThatCannotBeEndedIsReported) {
    TemporaryFolder folder;
    // The output "file" is a folder holding a file, so the finished job cannot take its name.
    const std::string blocked = folder.ProgramPath("blocked");
    // A folder that isn't empty can't be replaced by a file, which makes the very last step of the
    // job fail while the pages themselves print normally.
    std::filesystem::create_directories(folder.Path("blocked/inside"));
    // The failure comes when the last handle is released at the end of the inner braces. There it
    // is passed to the error report function and not thrown, so the program goes on and compares
    // the collected text.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        KV_SetErrorReportFunction(&RecordReportedError);
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        KV_PrinterPrintOptions options;
        options.SetOutputFile(blocked.c_str());
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Blocked", options);
            PrintPages(job, 1);
        }
        checks.Check(ReportedErrors == "Function EndDoc Failed\n",
                     "the failed end was reported: " + ReportedErrors);
    });
}

TEST(KV_PrinterDeathTest, PrintToFileAsksOnceAndRemembers) {
    TemporaryFolder folder;
    const std::string target = folder.ProgramPath("chosen");
    // A job printed to file shows two dialogs, first the print dialog and then the save dialog,
    // and so takes two answers. The chosen name has no extension and gets .pdf added. The second
    // job checks what is remembered: the folder carries over, but the proposed name comes from the
    // new document. The settings are read from the store after the stages have run, because they
    // are saved there and not when a job ends; the saved name is the second job's.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        W32SI_CommonDialogAnswer toFile;
        toFile.printToFile = TRUE;
        QueuePrintAnswer(toFile);
        QueueSaveAnswer(target);
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("ToFile");
            PrintPages(job, 1);
        }
        W32SI_CommonDialogRecord save = LastDialog();
        checks.Check(save.kind == W32SI_DIALOG_SAVEFILE, "the file name was asked for");
        checks.Check(std::string(save.title) == "Select Name of File to Print To", "the save dialog's title");
        checks.Check(std::string(save.initialFile) == "ToFile.pdf" &&
                         std::string(save.defaultExtension) == "pdf" && save.maxFile == 4096,
                     "the save dialog starts with the job's name as a PDF: " + std::string(save.initialFile));
        checks.Check((save.flags & OFN_OVERWRITEPROMPT) && (save.flags & OFN_NOCHANGEDIR),
                     "save dialog options");
        checks.Check(CountPdfPages(target + ".pdf") == 1, "the job went to the chosen file");
        checks.Check(CountDialogs(W32SI_DIALOG_PRINT) == 1 && CountDialogs(W32SI_DIALOG_SAVEFILE) == 1,
                     "one print and one save dialog");

        // The next job starts in the remembered folder, under its own name.
        QueuePrintAnswer(toFile);
        QueueSaveAnswer(target + "2.pdf");
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Again");
            PrintPages(job, 1);
        }
        save = LastDialog();
        checks.Check(std::string(save.initialFile) == "Again.pdf", "the next job's own name");
        checks.Check(std::string(save.initialDir) == folder.ProgramPath(""),
                     "the remembered folder: " + std::string(save.initialDir));

        // The settings are saved at stage 10.
        PerformStagesUpTo(IS::Stage_DeinitializeGlobal);
        const KV_RegistryFolder *state =
            KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState");
        checks.Check(Str(KV_GetFileName(state, "QueriedOutputFileName", KV_FileName()).GetPathName()) ==
                         target + "2.pdf",
                     "the output file name is saved");
        checks.Check(KV_GetInt32(state, "LeftMargin", -1) == 1000 &&
                         KV_GetUInt32(state, "DistanceUnits", 0) == 4,
                     "the margins are saved");
        checks.Check(KV_GetInt32(state, "PaperSize", -1) == DMPAPER_LETTER &&
                         KV_GetInt32(state, "Orientation", -1) == DMORIENT_PORTRAIT,
                     "the paper settings are saved");
    });
}

namespace {
// The last ending decides, so plot.pdf.txt is refused although .pdf occurs in it.
const char *const NamesThatAreNoPdf[] = {"printp.png", "page.PS", "plot.pdf.txt"};
} // namespace

// The printer writes PDF documents: a chosen name that says another kind of file is refused, and
// nothing is written under it.
TEST(KV_PrinterDeathTest, PrintToFileRefusesANameThatIsNoPdf) {
    TemporaryFolder folder;
    // The refused names and the accepted Plot.PDF go through the same two dialogs in one program,
    // so the last job also shows that the refusals did no lasting harm to the printer state.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        W32SI_CommonDialogAnswer toFile;
        toFile.printToFile = TRUE;
        for (const char *name : NamesThatAreNoPdf) {
            const std::string chosen = folder.ProgramPath(name);
            // Both answers are needed for each name: the name is given in the save dialog, which
            // follows the print dialog.
            QueuePrintAnswer(toFile);
            QueueSaveAnswer(chosen);
            std::string message;
            try {
                KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("ToFile");
                PrintPages(job, 1);
            } catch (const KV_Exception &e) {
                message = Str(e.GetName()) + "|" + Str(e.GetDescription());
            }
            // The whole text is compared, which also pins the full path of the chosen file in the
            // message.
            checks.Check(message == "Error occurred while writing to file|The file \"" + chosen +
                                        "\" cannot be printed to: printing to a file writes a PDF document, "
                                        "whose name ends in \".pdf\".",
                         "refused: " + message);
            // The refusal has to come before the file is opened for writing, or an empty file
            // would be left under the chosen name.
            checks.Check(!FileExists(chosen), std::string("nothing written as ") + name);
        }
        QueuePrintAnswer(toFile);
        QueueSaveAnswer(folder.ProgramPath("Plot.PDF"));
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("ToFile");
            PrintPages(job, 1);
        }
        checks.Check(CountPdfPages(folder.ProgramPath("Plot.PDF")) == 1, "a PDF's name in capitals is one");
    });
}

// Without a print folder of its own, a job that names no file asks for the PDF's name, proposing
// the document's name beside the document, and writes it there; a file that cannot be written is
// named in the failure.
TEST(KV_PrinterDeathTest, WithoutAPrintFolderEveryJobAsksForThePdfsName) {
    TemporaryFolder folder;
    const std::string document = folder.ProgramPath("Night Case.dravik"),
                      chosen = folder.ProgramPath("Night Case.pdf");
    // The folder named missing isn't created by the test, so a file can't be written in it.
    const std::string unwritable = folder.ProgramPath("missing/Report.pdf");
    // Taking away the print folder with a null pointer makes a job without an output file ask for
    // one, even though the print answer doesn't choose printing to file. The document's own ending
    // is replaced and not extended: Night Case.dravik gives Night Case.pdf, and a file ending in
    // .dravik.pdf must not appear. The second job then fails on the missing folder, and the error
    // has to name the full path.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        W32SI_SetPrintOutputFolder(nullptr);
        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        QueueSaveAnswer(chosen);
        {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument(document.c_str());
            PrintPages(job, 1);
        }
        const W32SI_CommonDialogRecord save = LastDialog();
        checks.Check(save.kind == W32SI_DIALOG_SAVEFILE, "the file name was asked for");
        checks.Check(std::string(save.initialFile) == "Night Case.pdf" &&
                         std::string(save.initialDir) == folder.ProgramPath(""),
                     "the document's name beside it: " + std::string(save.initialDir) + save.initialFile);
        checks.Check(CountPdfPages(chosen) == 1, "the job went to the chosen file");
        checks.Check(!std::filesystem::exists(folder.Path("Night Case.dravik.pdf")), "nothing else written");

        QueuePrintAnswer(W32SI_CommonDialogAnswer{});
        QueueSaveAnswer(unwritable);
        std::string failure;
        try {
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument("Report");
            PrintPages(job, 1);
        } catch (const KV_Exception &e) {
            failure = Str(e.GetDescription());
        }
        checks.Check(failure.find("\"" + unwritable + "\"") != std::string::npos,
                     "the failure names the file: " + failure);
    });
}

// The name proposed for a job's file: beside a document named by its file, else in the folder the
// user last chose, else in the documents folder; a name older versions kept without a folder
// counts as none. The documents folder is made in the test's own home.
TEST(KV_Printer, ProposesTheDocumentsNameAsAPdf) {
    // Has to come before the first call that proposes a name, because that call may create the
    // documents folder.
    const sondrel_test::HomeOfItsOwn home;
    ASSERT_FALSE(home.Path.empty());
    // An empty last choice makes the function fall back to the documents folder, so its path is
    // learned from the code under test. GetPathName gives it with a trailing slash, and the
    // expected names below are simply appended. The checks after the loop guard against this going
    // round in a circle.
    const std::string documents = Str(
        KV_FileName(KV_PrinterProposedOutputFileName("x", KV_FileName()).GetAbsolutePath()).GetPathName());
    struct Case {
        const char *Document;
        const char *LastChosen;
        // A std::string and not a pointer, since two of the expected names are put together at run
        // time.
        std::string Expected;
    } const cases[] = {
        {"/data/cases/Kestrel Field.dravik", "/else/where.pdf", "/data/cases/Kestrel Field.pdf"},
        {"Dravik Messages", "/else/where.pdf", "/else/Dravik Messages.pdf"},
        {"Dravik Messages", "print.out", documents + "Dravik Messages.pdf"},
        {"", "", documents + "Document.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(KV_PrinterProposedOutputFileName(c.Document, KV_FileName(c.LastChosen)).GetPathName()),
                  c.Expected)
            << c.Document << " / " << c.LastChosen;
    // If the function fell back to the current folder, the cases above would still agree with each
    // other; this rules that out.
    EXPECT_NE(documents,
              Str(KV_FileName(std::filesystem::current_path().string().c_str()).GetPathName()) + "/");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(home.Path) / "Documents"));
}

TEST(KV_PrinterDeathTest, SavedSettingsAreReadOnFirstUse) {
    TemporaryFolder folder;
    // The values are stored before the first call that needs printer settings. A4 is 210 by 297
    // mm, and landscape turns it, so the width must read 297. The units are hundredths of a
    // millimetre, so a left margin of 2000 is 20 mm; read as thousandths of an inch it would be
    // 50.8 mm.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        KV_RegistryFolder *state = KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState");
        KV_SetInt32(state, "Orientation", DMORIENT_LANDSCAPE);
        KV_SetInt32(state, "PaperSize", DMPAPER_A4);
        KV_SetUInt32(state, "DistanceUnits", PSD_INHUNDREDTHSOFMILLIMETERS);
        KV_SetInt32(state, "LeftMargin", 2000);
        const KV_CurrentPrinterInfoType info = KV_PrinterManager::GetCurrentPrinterInfo();
        checks.Check(std::fabs(info.PaperWidthMM - 297.0) < 0.2 &&
                         std::fabs(info.PaperHeightMM - 210.0) < 0.2,
                     "landscape A4 from the store");
        checks.Check(std::fabs(info.PrintingAreaMM.x - 20.0) < 0.5, "a left margin of 20 mm from the store");
    });
}

TEST(KV_PrinterDeathTest, TheDialogIsOwnedByTheFocusWindowElseTheMainWindow) {
    TemporaryFolder folder;
    // The same small job is printed twice. The first time the editor window has the focus and must
    // own the dialog. Then the window is destroyed, which takes the focus away, and the owner must
    // fall back to the main window and not to the dead handle.
    KV_TEST_RUN_PROGRAM({
        StartProgram(folder.Path(""));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KVTest_PrinterOwner";
        RegisterClassA(&wc);
        const HWND editor = CreateWindowExA(0, "KVTest_PrinterOwner", "Editor", WS_OVERLAPPEDWINDOW, 0, 0,
                                            100, 100, nullptr, nullptr, nullptr, nullptr);
        checks.Check(editor != nullptr, "the window was made");
        checks.Check(KVLOW_WINUSER::SetFocus(editor) == nullptr && KVLOW_WINUSER::GetFocus() == editor,
                     "the window has the focus");
        const auto printOnce = [&](const char *name) {
            QueuePrintAnswer(W32SI_CommonDialogAnswer{});
            KV_PrinterPrintOptions options;
            options.SetOutputFile(folder.ProgramPath(name).c_str());
            KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument(name, options);
            PrintPages(job, 1);
            // The output file is set in the options, so no save dialog follows and the newest
            // record is the print dialog's. The owner is read before the job is destroyed on
            // return.
            return LastDialog().owner;
        };
        checks.Check(printOnce("focus.pdf") == editor, "the focus window owns the dialog");
        // A destroyed window no longer has the focus.
        DestroyWindow(editor);
        checks.Check(printOnce("main.pdf") == KVLOW_WIN_GetMainWindowHandle(), "the main window owns it");
    });
}
