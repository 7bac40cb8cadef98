#pragma once
// Printing a document in one call: the printer service asks the user (or takes the default or a
// named printer), the document is laid out once for the first sheet's printing area, and the
// chosen pages are printed one a sheet: all pages, a page range, or the document's own selection
// of page numbers, where numbers without a page leave their sheets blank.

#include "KVFO_Document.h"
#include "KV_FileName.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

struct KVFO_PrintDocumentOptions {
    enum DocumentSubsetType : int32_t {
        DocumentSubset_Default = 0, // as the printer service's default print options have it
        DocumentSubset_AllPages = 1,
        DocumentSubset_Selection = 2,
        DocumentSubset_PageRange = 3,
    };
    bool DisplayPrintDialogBox = true;
    DocumentSubsetType DocumentSubset = DocumentSubset_Default;
    KV_FileName OutputFile;
    KV_String PrinterName;
    // The folder of the file the document shows, or empty. The job then carries the document's
    // name in that folder, so that a printer writing files puts the job's file beside the
    // document's unless it has a folder of its own.
    KV_String DocumentFolder;
};

// Throws KV_CancelCurrentOperationException, before anything is printed, when the user cancels.
// Answers the file the document was printed into, or an empty name for a printer.
KV_FileName KVFO_PrintDocument(const KVFO_Document &document, const KVFO_PrintDocumentOptions &options);

// The pages (from 0) that the sheets of a print show in order; an entry of -1 or beyond the last
// page leaves its sheet blank.
struct KVFO_PrintPlan {
    // All pages and page ranges name a span, clamped to the pages laid out; a selection keeps its list.
    bool IsSpan = true;
    int32_t First = 0;
    int32_t Last = 9999999;
    std::vector<int32_t> Pages;

    static KVFO_PrintPlan AllPages();
    // Page numbers from 1.
    static KVFO_PrintPlan PageRange(int32_t minPageNumber, int32_t maxPageNumber);
    static KVFO_PrintPlan Selection(const std::vector<int32_t> &pageNumbers);
    // The sheets to print once the number of pages is known.
    std::vector<int32_t> SheetsFor(int32_t numPages) const;
};
