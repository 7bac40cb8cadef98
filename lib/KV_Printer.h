#pragma once
// The printing service: the program's one printer selection (the system's printer description
// handles), its page margins and paper settings, kept in the configuration store's topic
// "PrinterOptionsState" between runs; the print and page-setup dialogs; and print jobs that hand
// out a device context per page with the rectangle inside the margins to draw on. Margins may be
// mirrored, so that odd and even pages swap the left and right margins.

#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>
#include <w32_gdi.h>

enum KV_PrinterDocumentSubsetType : int32_t {
    KV_PrinterDocumentSubset_AllPages = 0,
    KV_PrinterDocumentSubset_Selection = 1,
    KV_PrinterDocumentSubset_PageRange = 2,
};

// What the caller asks of a print job; the print dialog writes the user's choices back into it.
class KV_PrinterPrintOptions {
public:
    KV_PrinterPrintOptions() = default;

    // Resets the subset, the three choices and the minimum page; keeps the output file and the
    // printer name.
    void SetToDefault();
    void SetDocumentSubset(KV_PrinterDocumentSubsetType subset) { DocumentSubset = subset; }
    void SetShowSelectionRadioButton(bool show) { ShowSelectionRadioButton = show; }
    void SetShowPageNumberRangeRadioButton(bool show) { ShowPageNumberRangeRadioButton = show; }
    void SetMirrorMargins(bool mirror) { MirrorMargins = mirror; }
    // When set, the job is printed into this file.
    void SetOutputFile(const KV_FileName &file) { OutputFile = file; }
    // When set, this printer is used by name (only without the print dialog).
    void SetPrinterName(const KV_String &name) { PrinterName = name; }
    void SetPageNumberRange(int32_t aMinPageNumber, int32_t aMaxPageNumber);
    void SetPageNumberRangeToUnknown() { MinPageNumber = -1; }

    KV_PrinterDocumentSubsetType DocumentSubset = KV_PrinterDocumentSubset_AllPages;
    bool ShowSelectionRadioButton = false;
    bool ShowPageNumberRangeRadioButton = false;
    bool MirrorMargins = false;
    int32_t MinPageNumber = -1; // -1: the range is unknown
    int32_t MaxPageNumber = 0;
    KV_FileName OutputFile;
    KV_String PrinterName;
};

// The smallest printing area the margins may leave, each way: less prints a page with nothing on it.
inline constexpr double KV_PrinterSmallestPrintingAreaInches = 0.5;

// The geometry of the current printer and margins. Millimetre areas are measured from the
// paper's left and bottom edges; pixel areas are device pixels relative to the printable area.
struct KV_CurrentPrinterInfoType {
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;
    KV_Rectangle<double> PrintingAreaMM;
    KV_Rectangle<int32_t> PrintingAreaPixels;
    KV_Rectangle<double> MirroredPrintingAreaMM;
    KV_Rectangle<int32_t> MirroredPrintingAreaPixels;
};

class KV_PrinterDocumentImp;

// A print job: a value handle over a shared body; the last handle to go ends the job (or aborts
// it when a page is still in progress, so that an exception while drawing discards the job).
class KV_PrinterDocument {
public:
    explicit KV_PrinterDocument(KV_PrinterDocumentImp *imp);
    KV_PrinterDocument(const KV_PrinterDocument &other);
    KV_PrinterDocument &operator=(const KV_PrinterDocument &other);
    ~KV_PrinterDocument();

    KV_PrinterDocumentSubsetType GetDocumentSubsetToPrint() const;
    int32_t GetMinPageNumberToPrint() const;
    int32_t GetMaxPageNumberToPrint() const;
    void BeginPage();
    void FinishPage();
    HDC GetCurrentPageDC() const;
    // The file the job prints into, written when the last handle goes; empty for a printer.
    KV_FileName GetOutputFileName() const;
    // The area inside the margins for the page in progress (odd pages and before the first page:
    // the normal area; even pages: the mirrored one when margins are mirrored).
    KV_Rectangle<int32_t> GetPrintingArea() const;

private:
    void Release();
    KV_PrinterDocumentImp *Imp;
};

class KV_PrinterManager {
public:
    enum PrinterInitializationType : int32_t {
        PrinterInitialization_AskUser = 0,
        PrinterInitialization_UseDefaultPrinter = 1,
        // The current printer's device context and printing areas for laying pages out, without a
        // job: nothing reaches the printer, no file is written and no page can be begun.
        PrinterInitialization_LayoutOnly = 2,
    };

    KV_PrinterManager() = delete;

    static KV_PrinterDocument CreatePrinterDocument(const KV_String &documentName,
                                                    KV_PrinterPrintOptions &printOptions,
                                                    PrinterInitializationType printerInitialization);
    static KV_PrinterDocument CreatePrinterDocument(const KV_String &documentName,
                                                    KV_PrinterPrintOptions &printOptions);
    static KV_PrinterDocument CreatePrinterDocument(const KV_String &documentName);
    // Lets the user change printer, paper and margins.
    static void RunPageSetupDialogBox();
    // One shared, modifiable instance holding the defaults.
    static KV_PrinterPrintOptions &GetDefaultPrintOptions();
    static KV_CurrentPrinterInfoType GetCurrentPrinterInfo();
};

// Saves the printer settings at stage 10 and frees the printer state at stage 13.
void KV_Printer_InitializationServiceCallback(KV_InitializationService::StageType stage);

// The file a print job that goes to a file is proposed to go to: the job's document name with
// ".pdf", beside the document where the name is its absolute file name, else in the folder of the
// file the user last chose (lastChosen), else in the user's documents folder.
KV_FileName KV_PrinterProposedOutputFileName(const KV_String &documentName, const KV_FileName &lastChosen);
