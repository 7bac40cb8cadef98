/*
 * Prints a document sheet by sheet and returns the name of the output file. The caller's options
 * are turned into printer options, a printer job is created from them, and the job's page subset
 * becomes a plan. The plan can be resolved into sheets only after the document has been paginated
 * on the printer's own canvas, which happens while the first sheet is open. Page numbers count
 * from 1 in the job and the selection, but from 0 in plans and sheets.
 */
#include "KVFO_PrintDocument.h"

#include "KVFO_DocumentRenderer.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_Assert.h"
#include "KV_Printer.h"

#include <algorithm>
#include <memory>

namespace {

const char *const SourceFile = "KVFO_PrintDocument";

// Stands for a sheet that is fed but left blank. It lies outside the page indexes, which start at
// 0.
constexpr int32_t NoPage = -1;

void SetDocumentSubset(KV_PrinterPrintOptions &printOptions,
                       KVFO_PrintDocumentOptions::DocumentSubsetType subset) {
    switch (subset) {
    // Leaves the subset that the default print options came with.
    case KVFO_PrintDocumentOptions::DocumentSubset_Default:
        return;
    case KVFO_PrintDocumentOptions::DocumentSubset_AllPages:
        printOptions.SetDocumentSubset(KV_PrinterDocumentSubset_AllPages);
        return;
    case KVFO_PrintDocumentOptions::DocumentSubset_Selection:
        printOptions.SetDocumentSubset(KV_PrinterDocumentSubset_Selection);
        return;
    case KVFO_PrintDocumentOptions::DocumentSubset_PageRange:
        printOptions.SetDocumentSubset(KV_PrinterDocumentSubset_PageRange);
        return;
    }
    // Each case returns, so this is reached just for a value outside the enumeration.
    KV_Assert(false, SourceFile);
}

// Asks the job and not the caller's options, so the subset that counts is the one the job holds
// once it has been created.
KVFO_PrintPlan PlanFor(const KV_PrinterDocument &job, const KVFO_Document &document) {
    switch (job.GetDocumentSubsetToPrint()) {
    case KV_PrinterDocumentSubset_AllPages:
        return KVFO_PrintPlan::AllPages();
    case KV_PrinterDocumentSubset_Selection: {
        std::vector<int32_t> numbers;
        for (KV_ReadOnlyIterator<int32_t> it = document.GetSelectionPageNumbers(); it.IsValid();
             it.Increment())
            numbers.push_back(it.Value());
        return KVFO_PrintPlan::Selection(numbers);
    }
    case KV_PrinterDocumentSubset_PageRange:
        return KVFO_PrintPlan::PageRange(job.GetMinPageNumberToPrint(), job.GetMaxPageNumberToPrint());
    }
    KV_Assert(false, SourceFile);
    // A subset that is not known still yields a usable plan: one blank sheet.
    KVFO_PrintPlan plan;
    plan.IsSpan = false;
    plan.Pages = {NoPage};
    return plan;
}

} // namespace

KVFO_PrintPlan KVFO_PrintPlan::AllPages() {
    return KVFO_PrintPlan();
}

// Pages 3 to 5 become the indexes 2 to 4. Limits that are reversed or beyond the document are
// accepted here and settled in SheetsFor, once the page count is known.
KVFO_PrintPlan KVFO_PrintPlan::PageRange(int32_t minPageNumber, int32_t maxPageNumber) {
    KVFO_PrintPlan plan;
    plan.First = minPageNumber - 1;
    plan.Last = maxPageNumber - 1;
    return plan;
}

// Keeps the order and any duplicates of the selection: 3, 3, 1 becomes 2, 2, 0.
KVFO_PrintPlan KVFO_PrintPlan::Selection(const std::vector<int32_t> &pageNumbers) {
    KVFO_PrintPlan plan;
    plan.IsSpan = false;
    for (int32_t number : pageNumbers)
        plan.Pages.push_back(number - 1);
    return plan;
}

std::vector<int32_t> KVFO_PrintPlan::SheetsFor(int32_t numPages) const {
    std::vector<int32_t> sheets;
    if (!IsSpan) {
        // Numbers below 1 have no page, like those beyond the last: their sheets stay blank.
        for (int32_t page : Pages)
            sheets.push_back(page >= 0 && page < numPages ? page : NoPage);
        return sheets;
    }
    // For a document without pages this is 0 and not -1, since std::clamp needs a lower bound no
    // greater than the upper. The loop below then yields one blank sheet.
    const int32_t lastPage = std::max(numPages - 1, 0);
    // In a document of 5 pages, a range of 3 to 20 arrives as 2 to 19 and is cut to 2 to 4.
    int32_t first = std::clamp(First, 0, lastPage), last = std::clamp(Last, 0, lastPage);
    if (first > last)
        std::swap(first, last);
    for (int32_t page = first; page <= last; ++page)
        sheets.push_back(page < numPages ? page : NoPage);
    return sheets;
}

KV_FileName KVFO_PrintDocument(const KVFO_Document &document, const KVFO_PrintDocumentOptions &options) {
    const KVFO_Document::SelectionMethodType method = document.GetSelectionMethod();
    KV_AssertText(method == KVFO_Document::SelectionMethod_PageNumbers ||
                      method == KVFO_Document::SelectionMethod_None,
                  "(Doc.GetSelectionMethod() == KVFO_Document::SelectionMethod_PageNumbers) or "
                  "(Doc.GetSelectionMethod() == KVFO_Document::SelectionMethod_None)",
                  SourceFile);

    KV_PrinterPrintOptions printOptions = KV_PrinterManager::GetDefaultPrintOptions();
    SetDocumentSubset(printOptions, options.DocumentSubset);
    printOptions.SetShowSelectionRadioButton(method != KVFO_Document::SelectionMethod_None);
    printOptions.SetShowPageNumberRangeRadioButton(true);
    // The number of pages is not known yet, as pagination waits for the printer's canvas.
    printOptions.SetPageNumberRangeToUnknown();
    printOptions.SetOutputFile(options.OutputFile);
    printOptions.SetPrinterName(options.PrinterName);

    KV_String jobName = document.GetName();
    if (!options.DocumentFolder.IsEmpty()) {
        KV_String folder = options.DocumentFolder;
        // Adds the separator just where it is missing: "reports" and "reports/" both give
        // "reports/" before the document name.
        if (folder.GetLastChar() != '/')
            folder += '/';
        jobName = folder + jobName;
    }
    KV_PrinterDocument job = KV_PrinterManager::CreatePrinterDocument(
        jobName, printOptions,
        options.DisplayPrintDialogBox ? KV_PrinterManager::PrinterInitialization_AskUser
                                      : KV_PrinterManager::PrinterInitialization_UseDefaultPrinter);
    const KVFO_PrintPlan plan = PlanFor(job, document);
    KVFO_DocumentRenderer renderer(document);

    // Until the first sheet is laid out, one sheet is planned, or the selection's list.
    std::vector<int32_t> sheets = plan.IsSpan ? std::vector<int32_t>{NoPage} : plan.Pages;
    // The size is read anew on each turn because the list is replaced during the first one. An
    // empty selection runs no turn, so no sheet is begun.
    for (size_t sheet = 0; sheet < sheets.size(); ++sheet) {
        job.BeginPage();
        {
            // The inner block ends the canvas before FinishPage, so it does not outlive the page
            // whose device context it draws on.
            KVPIC_DeviceContextCanvas canvas(job.GetCurrentPageDC(), job.GetPrintingArea(),
                                             KVPIC_Canvas::Destination_Printer, KV_Point<double>(0, 0), true);
            canvas.Initialize();
            // Pagination needs a canvas of the real printer, so it happens here, once; later
            // sheets reuse the renderer's layout.
            if (sheet == 0) {
                renderer.Repaginate(canvas, KVFO_DocumentRenderer::QueryCanvas,
                                    KVFO_DocumentRenderer::QueryCanvas);
                sheets = plan.SheetsFor(renderer.GetNumPages());
            }
            // For NoPage nothing is drawn, but the page is still begun and finished, which gives
            // the blank sheet.
            if (sheet < sheets.size() && sheets[sheet] != NoPage)
                renderer.Render(canvas, sheets[sheet], KV_Point<double>(0, 0));
        }
        job.FinishPage();
    }
    // The job ends, and its file is complete, as it goes at the return.
    return job.GetOutputFileName();
}
