/*
 * Prints through one printer selection for the whole program: the device handles, margins and
 * units held in file-level variables. The first use fills them from the system's default printer
 * and lays the stored settings over that. Creating a job may show the print dialog, then makes a
 * device context, turns the margins into pixel areas and starts the document; pages then run
 * strictly between BeginPage and FinishPage. Handles share a job by reference count, and the last
 * one released ends or aborts it. Page Setup edits the same selection and tests margins with the
 * computation that jobs use.
 */
#include "KV_Printer.h"

#include "KVLOW_COMMDLG.h"
#include "KVLOW_SHLOBJ.h"
#include "KVLOW_WINBASE.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINGDI_Utils.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <w32_commdlg.h>
#include <w32_gdi_functions.h>
#include <w32_memory.h>
#include <w32_shell.h>

namespace {

const char *const SourceFile = "lib/KV_Printer";
// Loading and saving both go through this topic's folder, so changing the text leaves the settings
// saved so far unread.
const char *const PrinterOptionsStateTopic = "PrinterOptionsState";
// What a job printed to a file is: a PDF document.
const char *const PrintFileExtension = "pdf";

// The program's one printer selection.
bool PrinterOptionsStateInitialized = false;
// Movable global blocks as the common dialogs hand them out, owned here until FreeHandles. A
// dialog may replace them, so the handles it returns must be stored back after each call. hDevMode
// may be null, and its users check for that.
HGLOBAL hDevNames = nullptr;
HGLOBAL hDevMode = nullptr;
// Margins count in DistanceUnits: 1000 is one inch in thousandths of an inch, but 10 mm in
// hundredths of a millimetre. A margin therefore means nothing without the unit stored beside it.
int32_t TopMargin = 1000;
int32_t BottomMargin = 1000;
int32_t LeftMargin = 1000;
int32_t RightMargin = 1000;
// The margins of the last page setup that were refused, which the next one shows.
std::optional<RECT> RefusedMargins;
// Doubles as a Page Setup flag: RunPageSetupDialogBox ORs it into the dialog's flags, so it has to
// be exactly one of these two constants.
uint32_t DistanceUnits = PSD_INTHOUSANDTHSOFINCHES; // or PSD_INHUNDREDTHSOFMILLIMETERS
// The last file the user chose to print to; empty until one was chosen.
KV_FileName QueriedOutputFileName;

HWND GetHWndOwner() {
    // The window the user is working in owns the dialog, else the main window.
    const HWND focus = KVLOW_WINUSER::GetFocus();
    return focus ? focus : KVLOW_WIN_GetMainWindowHandle();
}

void CheckDevNamesNotNull(HGLOBAL devNames) {
    if (devNames == nullptr)
        throw KV_Exception("Error Occurred While Printing", "hDevNames is null.");
}

// Each handle is set to null once freed, so a second call does nothing.
void FreeHandles() {
    KV_TRACE_FUNCTION();
    if (hDevNames != nullptr) {
        KVLOW_WINBASE::GlobalFree(hDevNames);
        hDevNames = nullptr;
    }
    if (hDevMode != nullptr) {
        KVLOW_WINBASE::GlobalFree(hDevMode);
        hDevMode = nullptr;
    }
}

// Two margins and the paper between which they lie, in the margins' units, for a message:
// "5 + 5 in on a page 8.5 in wide".
KV_String MarginsText(double first, double second, double paper, const char *across) {
    const bool inches = DistanceUnits == PSD_INTHOUSANDTHSOFINCHES;
    // Rounding to a whole unit before dividing drops the noise of a paper size computed from
    // pixels: 8499.9997 thousandths become 8500 and read as 8.5 in, and 1270 hundredths of a
    // millimetre read as 12.7 mm.
    const double perUnit = inches ? 1000 : 100;
    const char *unit = inches ? " in" : " mm";
    const auto text = [perUnit](double units) { return KV_ToString(std::round(units) / perUnit); };
    return KV_Format("{$1} + {$2}{$3} on a page {$4}{$3} {$5}", text(first), text(second), unit, text(paper),
                     across);
}

// The smallest printing area in the margins' units: "0.5 in", "12.7 mm".
KV_String SmallestPrintingAreaText() {
    const bool inches = DistanceUnits == PSD_INTHOUSANDTHSOFINCHES;
    return KV_ToString(KV_PrinterSmallestPrintingAreaInches * (inches ? 1 : 25.4)) + (inches ? " in" : " mm");
}

// Keeps the handles, margins and units a page-setup dialog returned.
void KeepPageSetupResult(const PAGESETUPDLGA &psd) {
    // The margins, units and handles are taken over together, because the margins are only right
    // in the units reported with them. Callers check hDevNames for null first.
    hDevNames = psd.hDevNames;
    hDevMode = psd.hDevMode;
    LeftMargin = psd.rtMargin.left;
    TopMargin = psd.rtMargin.top;
    RightMargin = psd.rtMargin.right;
    BottomMargin = psd.rtMargin.bottom;
    // The dialog reports its units in Flags, also when the caller asked for none. Inches are taken
    // if that bit is set, millimetres otherwise, so the assertion makes sure that one of them was
    // reported.
    const bool Result = (psd.Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)) != 0;
    KV_Assert(Result, SourceFile);
    DistanceUnits =
        (psd.Flags & PSD_INTHOUSANDTHSOFINCHES) ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS;
}

// The paper settings of the printer mode, as the configuration store keeps them.
struct PaperSetting {
    const char *Key;
    short DEVMODEA::*Field;
};
// One table drives both loading and saving, so a new paper setting needs just one row. The fields
// are shorts in the mode and are stored as 32-bit integers.
const PaperSetting PaperSettings[] = {
    {"Orientation", &DEVMODEA::dmOrientation},     {"PaperSize", &DEVMODEA::dmPaperSize},
    {"PaperLength", &DEVMODEA::dmPaperLength},     {"PaperWidth", &DEVMODEA::dmPaperWidth},
    {"DefaultSource", &DEVMODEA::dmDefaultSource},
};

// Does its work once, on the first use. The flag is set last, so a failure on the way frees the
// handles, leaves the flag false and lets the next call start again.
void InsurePrinterOptionsStateInitialized() {
    KV_TRACE_FUNCTION();
    if (PrinterOptionsStateInitialized) {
        KV_Assert(hDevNames, SourceFile);
        return;
    }
    KV_Assert(hDevNames == nullptr, SourceFile);
    try {
        PAGESETUPDLGA psd{};
        psd.lStructSize = sizeof psd;
        psd.hwndOwner = GetHWndOwner();
        // Asks for the default printer's data without showing a dialog. The call requires both
        // handles to be null on entry, which the zeroed structure gives.
        psd.Flags = PSD_RETURNDEFAULT;
        KVLOW_COMMDLG::PageSetupDlgA(&psd);
        // Stored ahead of the null check so that the handler below can free a mode block that came
        // back without device names.
        hDevNames = psd.hDevNames;
        hDevMode = psd.hDevMode;
        CheckDevNamesNotNull(psd.hDevNames);
        KeepPageSetupResult(psd);

        const KV_RegistryFolder *folder =
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(PrinterOptionsStateTopic);
        // Each read falls back on the value just obtained from the system, so a key missing from
        // the folder leaves the printer's default in place.
        TopMargin = KV_GetInt32(folder, "TopMargin", TopMargin);
        BottomMargin = KV_GetInt32(folder, "BottomMargin", BottomMargin);
        LeftMargin = KV_GetInt32(folder, "LeftMargin", LeftMargin);
        RightMargin = KV_GetInt32(folder, "RightMargin", RightMargin);
        DistanceUnits = KV_GetUInt32(folder, "DistanceUnits", DistanceUnits);
        QueriedOutputFileName = KV_GetFileName(folder, "QueriedOutputFileName", QueriedOutputFileName);

        if (hDevMode != nullptr) {
            if (auto *dm = static_cast<DEVMODEA *>(KVLOW_WINBASE::GlobalLock(hDevMode))) {
                // Stored paper settings overwrite the fields of the default printer's mode in
                // place; a missing key writes the field's own value back.
                for (const PaperSetting &s : PaperSettings)
                    dm->*s.Field = static_cast<short>(KV_GetInt32(folder, s.Key, dm->*s.Field));
                KVLOW_WINBASE::GlobalUnlock(hDevMode);
            }
        }
        PrinterOptionsStateInitialized = true;
    } catch (...) {
        FreeHandles();
        throw;
    }
}

// Writes the keys that the initialization reads. The device names are not among them, so the next
// run starts with the system's default printer and applies the saved margins and paper to it.
void SavePrinterOptionsState() {
    KV_TRACE_FUNCTION();
    KV_RegistryFolder *folder = KV_AppConfigRegistry_GetNamedTopicConfigFolder(PrinterOptionsStateTopic);
    KV_SetInt32(folder, "TopMargin", TopMargin);
    KV_SetInt32(folder, "BottomMargin", BottomMargin);
    KV_SetInt32(folder, "LeftMargin", LeftMargin);
    KV_SetInt32(folder, "RightMargin", RightMargin);
    KV_SetUInt32(folder, "DistanceUnits", DistanceUnits);
    KV_SetFileName(folder, "QueriedOutputFileName", QueriedOutputFileName);
    if (hDevMode != nullptr) {
        if (const auto *dm = static_cast<const DEVMODEA *>(KVLOW_WINBASE::GlobalLock(hDevMode))) {
            for (const PaperSetting &s : PaperSettings)
                KV_SetInt32(folder, s.Key, dm->*s.Field);
            KVLOW_WINBASE::GlobalUnlock(hDevMode);
        }
    }
}

// A name inside a DEVNAMES block, read no further than the block's end.
KV_String DevNamesText(const char *block, SIZE_T size, WORD offset) {
    // An offset at or beyond size gives an empty text, as the loop then never runs.
    KV_String text;
    for (SIZE_T i = offset; i < size && block[i] != '\0'; ++i)
        text += block[i];
    return text;
}

// A device or information context for the stored selection.
HDC CreateContextForSelection(bool informationOnly) {
    // The size of the block bounds the reading of names, since the offsets inside it come from
    // outside this code.
    const SIZE_T size = KVLOW_WINBASE::GlobalSize(hDevNames);
    const auto *names = static_cast<const char *>(KVLOW_WINBASE::GlobalLock(hDevNames));
    KV_String driver, device;
    // A block shorter than its header is not read for offsets at all, and both names stay empty.
    // In the ANSI form the offsets count bytes from the start of the block.
    if (names != nullptr && size >= sizeof(DEVNAMES)) {
        const auto *dn = reinterpret_cast<const DEVNAMES *>(names);
        driver = DevNamesText(names, size, dn->wDriverOffset);
        device = DevNamesText(names, size, dn->wDeviceOffset);
    }
    // The names are copied by now, so this block can be unlocked before the context is made.
    if (names != nullptr)
        KVLOW_WINBASE::GlobalUnlock(hDevNames);
    // The mode, unlike the names, is passed as a pointer into its block. It has to stay locked
    // until the context exists, and the handler below unlocks it when the creation throws.
    const DEVMODEA *dm =
        hDevMode != nullptr ? static_cast<const DEVMODEA *>(KVLOW_WINBASE::GlobalLock(hDevMode)) : nullptr;
    HDC hDC = nullptr;
    try {
        // An information context answers device queries without being able to draw, which is
        // enough for GetCurrentPrinterInfo; a job needs the full device context.
        hDC = informationOnly
                  ? KVLOW_WINGDI::CreateICA(driver.GetCharPtr(), device.GetCharPtr(), nullptr, dm)
                  : KVLOW_WINGDI::CreateDCA(driver.GetCharPtr(), device.GetCharPtr(), nullptr, dm);
    } catch (...) {
        if (dm != nullptr)
            KVLOW_WINBASE::GlobalUnlock(hDevMode);
        throw;
    }
    if (dm != nullptr)
        KVLOW_WINBASE::GlobalUnlock(hDevMode);
    return hDC;
}

// Turns the margins into the area to print on, for odd pages and mirrored for even ones. Pixel
// areas start at the top left corner of the printable region with y growing downward; millimetre
// areas start at the bottom left corner of the paper with y growing upward. Throws when the
// margins leave too little room.
KV_CurrentPrinterInfoType ComputePrintingArea(HDC hDC) {
    KV_TRACE_FUNCTION();
    // HORZRES and VERTRES give the printable region, the PHYSICAL values the whole sheet and the
    // distance from its edge to that region, all in device pixels.
    const int printableWidth = KVLOW_WINGDI::GetDeviceCaps(hDC, HORZRES);
    const int printableHeight = KVLOW_WINGDI::GetDeviceCaps(hDC, VERTRES);
    const int paperWidth = KVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALWIDTH);
    const int paperHeight = KVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALHEIGHT);
    const int offsetX = KVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALOFFSETX);
    const int offsetY = KVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALOFFSETY);
    const int dpiX = KVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSX);
    const int dpiY = KVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSY);

    const double mmPerPixelX = 25.4 / dpiX;
    const double mmPerPixelY = 25.4 / dpiY;

    KV_CurrentPrinterInfoType info;
    info.PaperWidthMM = paperWidth * mmPerPixelX;
    info.PaperHeightMM = paperHeight * mmPerPixelY;

    // Serves the message only: it turns the paper size back into margin units, so 215.9 mm divided
    // by 0.0254 shows as 8.5 in.
    const double mmPerUnit = DistanceUnits == PSD_INTHOUSANDTHSOFINCHES ? 0.0254 : 0.01;
    // The margins in whole pixels, rounded up, at the device's own resolution, in whole numbers:
    // a scale from the printable size rounded to whole millimetres was up to 0.25 % off, one way
    // across and the other down, so that Page Setup refused left and right margins leaving 0.01 in
    // yet took top and bottom ones leaving 0.002 in, which printed a blank page.
    const int64_t unitsPerInch = DistanceUnits == PSD_INTHOUSANDTHSOFINCHES ? 1000 : 2540;
    // Rounds up for both signs, as integer division drops the fraction toward zero. At 600 dpi,
    // 333 thousandths give 199.8 pixels and become 200, while -333 become -199. The product is
    // taken in 64 bits because a large margin times the resolution can pass the 32-bit range.
    const auto pixels = [unitsPerInch](int32_t margin, int dpi) {
        const int64_t product = int64_t(margin) * dpi;
        return static_cast<int32_t>(product >= 0 ? (product + unitsPerInch - 1) / unitsPerInch
                                                 : -(-product / unitsPerInch));
    };
    const int32_t left = pixels(LeftMargin, dpiX);
    const int32_t right = pixels(RightMargin, dpiX);
    const int32_t top = pixels(TopMargin, dpiY);
    const int32_t bottom = pixels(BottomMargin, dpiY);

    const KV_Rectangle<int32_t> printable(0, 0, printableWidth, printableHeight);
    // Letter paper at 600 dpi is 5100 pixels wide; with 600 pixels of margin on either side this
    // gives 5100 - 600 - 600 - 1 = 3899.
    const int32_t width = paperWidth - left - right - 1;
    const int32_t height = paperHeight - top - bottom - 1;
    // Margins are measured from the paper's edge but device pixels from the printable corner,
    // hence the subtraction: a margin of 600 with an offset of 100 starts at pixel 500. A margin
    // of 0 would start at -100, and the intersection cuts that off.
    info.PrintingAreaPixels =
        KV_Intersection(KV_Rectangle<int32_t>(left - offsetX, top - offsetY, width, height), printable);
    const KV_Rectangle<int32_t> &a = info.PrintingAreaPixels;
    // Margins kept from an earlier setup may not fit the paper chosen since. The area is a pixel
    // short of the paper between the margins.
    const auto tooSmall = [](int32_t span, int dpi) {
        return span <= 0 || (span + 1) < KV_PrinterSmallestPrintingAreaInches * dpi;
    };
    if (tooSmall(a.width, dpiX) || tooSmall(a.height, dpiY))
        throw KV_Exception("Error printing",
                           "The page's margins leave no room to print on: the left and right margins " +
                               MarginsText(LeftMargin, RightMargin, info.PaperWidthMM / mmPerUnit, "wide") +
                               ", the top and bottom margins " +
                               MarginsText(TopMargin, BottomMargin, info.PaperHeightMM / mmPerUnit, "high") +
                               ".  Choose smaller margins in Page Setup, which leave at least " +
                               SmallestPrintingAreaText() + " each way to print on.");
    // Adding the offsets back returns to paper positions, and y is then flipped. On 11 in paper at
    // 600 dpi with one-inch margins and an offset of 100, the area ends at pixel 100 + 500 + 5399
    // = 5999, so its lower edge lies 279.4 - 253.96 = 25.44 mm above the paper's bottom.
    info.PrintingAreaMM = KV_Rectangle<double>((offsetX + a.x) * mmPerPixelX,
                                               info.PaperHeightMM - (offsetY + a.y + a.height) * mmPerPixelY,
                                               a.width * mmPerPixelX, a.height * mmPerPixelY);

    // Swaps the side margins only: with 600 pixels left and 300 right, the mirrored area starts
    // 300 from the paper's edge. Top and bottom stay, so the millimetre form below reuses y and
    // height.
    info.MirroredPrintingAreaPixels =
        KV_Intersection(KV_Rectangle<int32_t>(right - offsetX, top - offsetY, width, height), printable);
    const KV_Rectangle<int32_t> &m = info.MirroredPrintingAreaPixels;
    info.MirroredPrintingAreaMM = KV_Rectangle<double>((offsetX + m.x) * mmPerPixelX, info.PrintingAreaMM.y,
                                                       m.width * mmPerPixelX, info.PrintingAreaMM.height);
    return info;
}

// The variable exists for its initializer, which registers the callback while the program's
// globals are being constructed.
const bool CallbackRegistered = [] {
    KV_InitializationService::Register(&KV_Printer_InitializationServiceCallback);
    return true;
}();

} // namespace

// ---- Print options ----

void KV_PrinterPrintOptions::SetToDefault() {
    DocumentSubset = KV_PrinterDocumentSubset_AllPages;
    ShowSelectionRadioButton = false;
    ShowPageNumberRangeRadioButton = false;
    MirrorMargins = false;
    // Zero or less stands for no lower bound: the print dialog then starts at page 1.
    MinPageNumber = -1;
}

// Sets the bounds only. They show in the print dialog when ShowPageNumberRangeRadioButton is set,
// and the dialog replaces them with the range the user picked.
void KV_PrinterPrintOptions::SetPageNumberRange(int32_t aMinPageNumber, int32_t aMaxPageNumber) {
    KV_TRACE_FUNCTION();
    KV_AssertText(aMinPageNumber <= aMaxPageNumber, "aMinPageNumber <= aMaxPageNumber", SourceFile);
    MinPageNumber = aMinPageNumber;
    MaxPageNumber = aMaxPageNumber;
}

// ---- The job ----

class KV_PrinterDocumentImp {
public:
    KV_PrinterDocumentImp(const KV_String &documentName, KV_PrinterPrintOptions *printOptions,
                          KV_PrinterManager::PrinterInitializationType printerInitialization);
    KV_PrinterDocumentImp(const KV_PrinterDocumentImp &) = delete;
    KV_PrinterDocumentImp &operator=(const KV_PrinterDocumentImp &) = delete;
    // Ends the job, or aborts it when a page is still in progress; deletes the device context.
    ~KV_PrinterDocumentImp() noexcept(false);

    // Starts at 1 for the handle that takes the new job, which therefore does not count itself in.
    int32_t ReferenceCount = 1;
    KV_String DocumentName;
    // The options of the job: the caller's, or OwnOptions for a job created with defaults.
    KV_PrinterPrintOptions OwnOptions;
    // A reference, not a copy: options passed by a caller must outlive the job, and the choices
    // made in the print dialog are written into them.
    KV_PrinterPrintOptions &PrintOptions;
    KV_PrinterManager::PrinterInitializationType PrinterInitialization;
    HDC hDC = nullptr;
    // Decides at the end between keeping and discarding the job: a page still open makes the
    // destructor abort it.
    bool PageInProgress = false;
    // Counts from 1 for the first page, and its parity selects the odd or even printing area.
    int32_t NumPagesBegun = 0;
    KV_Rectangle<int32_t> OddPagePrintingArea;
    KV_Rectangle<int32_t> EvenPagePrintingArea;
    bool PrintToFile = false;
    // The file the job prints into; empty for a printer.
    KV_FileName OutputFileName;
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState ClippingRegionState;

private:
    void RunPrintDialogBox();
    void CreatePrinterDeviceContext();
    KV_String PromptForQueriedOutputFileName();
    void StartDocument();
};

// Brings the job all the way to a started document, in an order that matters: the selection must
// be loaded before the dialog shows it, the dialog may change the printer before the context is
// made, and the areas need that context's resolution.
KV_PrinterDocumentImp::KV_PrinterDocumentImp(
    const KV_String &documentName, KV_PrinterPrintOptions *printOptions,
    KV_PrinterManager::PrinterInitializationType printerInitialization)
    : DocumentName(documentName), PrintOptions(printOptions ? *printOptions : OwnOptions),
      PrinterInitialization(printerInitialization) {
    KV_TRACE_FUNCTION();
    // A named printer takes precedence over the selection in CreatePrinterDeviceContext, so a
    // printer picked in the dialog would have no effect. The two are therefore not allowed
    // together.
    KV_AssertText(PrintOptions.PrinterName.IsEmpty() ||
                      PrinterInitialization != KV_PrinterManager::PrinterInitialization_AskUser,
                  "PrintOptions.PrinterName.IsNull() or (PrinterInitialization == "
                  "KV_PrinterManager::PrinterInitialization_UseDefaultPrinter)",
                  SourceFile);
    // A subset whose choice is not offered falls back to all pages, also for jobs that show no
    // dialog. This changes the caller's options.
    if (PrintOptions.DocumentSubset == KV_PrinterDocumentSubset_Selection &&
        !PrintOptions.ShowSelectionRadioButton)
        PrintOptions.DocumentSubset = KV_PrinterDocumentSubset_AllPages;
    if (PrintOptions.DocumentSubset == KV_PrinterDocumentSubset_PageRange &&
        !PrintOptions.ShowPageNumberRangeRadioButton) {
        PrintOptions.DocumentSubset = KV_PrinterDocumentSubset_AllPages;
    }
    InsurePrinterOptionsStateInitialized();
    KV_Assert(PrinterOptionsStateInitialized, SourceFile);
    KV_Assert(hDevNames, SourceFile);
    if (PrinterInitialization == KV_PrinterManager::PrinterInitialization_AskUser)
        RunPrintDialogBox();
    CreatePrinterDeviceContext();
    KV_Assert(hDC, SourceFile);
    // A job that cannot start leaves no device context behind.
    try {
        const KV_CurrentPrinterInfoType info = ComputePrintingArea(hDC);
        OddPagePrintingArea = info.PrintingAreaPixels;
        EvenPagePrintingArea =
            PrintOptions.MirrorMargins ? info.MirroredPrintingAreaPixels : info.PrintingAreaPixels;
        // A layout-only job stops here, with a context and areas to measure by but no document;
        // BeginPage and the destructor treat it accordingly.
        if (PrinterInitialization != KV_PrinterManager::PrinterInitialization_LayoutOnly)
            StartDocument();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the context has
        // to be deleted here.
        KVLOW_WINGDI::DeleteDC(hDC);
        hDC = nullptr;
        throw;
    }
}

// May throw, because ending the document can fail. Release passes that on, and the handle's
// destructor catches and reports a KV_Exception.
KV_PrinterDocumentImp::~KV_PrinterDocumentImp() noexcept(false) {
    KV_TRACE_FUNCTION();
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (hDC == nullptr)
        return;
    const HDC context = hDC;
    hDC = nullptr;
    if (PrinterInitialization == KV_PrinterManager::PrinterInitialization_LayoutOnly) {
        KVLOW_WINGDI::DeleteDC(context);
        return;
    }
    try {
        // A page is still open when, for example, an exception left the caller's drawing between
        // BeginPage and FinishPage. Aborting then drops the job instead of completing it with a
        // partial page.
        if (PageInProgress)
            KVLOW_WINGDI::AbortDoc(context);
        else
            KVLOW_WINGDI::EndDoc(context);
    } catch (...) {
        KVLOW_WINGDI::DeleteDC(context);
        throw;
    }
    KVLOW_WINGDI::DeleteDC(context);
}

// Shows the selection and the options, and takes both back as the user left them. The file-level
// handles change here too, so the printer chosen for one job is the one the next job and Page
// Setup start from.
void KV_PrinterDocumentImp::RunPrintDialogBox() {
    KV_TRACE_FUNCTION();
    KV_Assert(PrinterOptionsStateInitialized, SourceFile);
    KV_Assert(hDevNames, SourceFile);
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetHWndOwner();
    pd.hDevMode = hDevMode;
    pd.hDevNames = hDevNames;
    pd.nCopies = 1;
    // Leaves copies and collation to the printer driver through the mode block, which is why the
    // number of copies is not read back.
    pd.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
    if (PrintOptions.ShowPageNumberRangeRadioButton) {
        // Unset bounds become 1 and 9999, so a minimum of 3 without a maximum offers pages 3 to
        // 9999. Taking min and max below keeps the range in order even when a default falls on the
        // wrong side: a minimum of 12000 without a maximum gives 9999 to 12000.
        const int32_t minPage = PrintOptions.MinPageNumber <= 0 ? 1 : PrintOptions.MinPageNumber;
        const int32_t maxPage = PrintOptions.MaxPageNumber <= 0 ? 9999 : PrintOptions.MaxPageNumber;
        pd.nFromPage = pd.nMinPage = static_cast<WORD>(std::min(minPage, maxPage));
        pd.nToPage = pd.nMaxPage = static_cast<WORD>(std::max(minPage, maxPage));
        if (PrintOptions.DocumentSubset == KV_PrinterDocumentSubset_PageRange)
            pd.Flags |= PD_PAGENUMS;
    } else {
        pd.Flags |= PD_NOPAGENUMS;
    }
    if (!PrintOptions.ShowSelectionRadioButton)
        pd.Flags |= PD_NOSELECTION;
    else if (PrintOptions.DocumentSubset == KV_PrinterDocumentSubset_Selection)
        pd.Flags |= PD_SELECTION;

    KVLOW_COMMDLG::PrintDlgA(&pd);

    CheckDevNamesNotNull(pd.hDevNames);
    hDevNames = pd.hDevNames;
    hDevMode = pd.hDevMode;
    // A flag counts only if its choice was offered. The result stays in the options, so a later
    // job using the same object opens the dialog with it preset.
    if (PrintOptions.ShowPageNumberRangeRadioButton && (pd.Flags & PD_PAGENUMS)) {
        PrintOptions.DocumentSubset = KV_PrinterDocumentSubset_PageRange;
        PrintOptions.MinPageNumber = pd.nFromPage;
        PrintOptions.MaxPageNumber = pd.nToPage;
    } else if (PrintOptions.ShowSelectionRadioButton && (pd.Flags & PD_SELECTION)) {
        PrintOptions.DocumentSubset = KV_PrinterDocumentSubset_Selection;
    } else {
        PrintOptions.DocumentSubset = KV_PrinterDocumentSubset_AllPages;
    }
    // Noted for StartDocument, which asks for the file name itself.
    PrintToFile = (pd.Flags & PD_PRINTTOFILE) != 0;
}

// A printer given by name is opened without a mode block and so uses its own default paper
// settings; the stored paper settings apply to the selection only. The stored margins apply to
// both.
void KV_PrinterDocumentImp::CreatePrinterDeviceContext() {
    KV_TRACE_FUNCTION();
    if (!PrintOptions.PrinterName.IsEmpty())
        hDC = KVLOW_WINGDI::CreateDCA("winspool", PrintOptions.PrinterName.GetCharPtr(), nullptr, nullptr);
    else
        hDC = CreateContextForSelection(false);
}

// Proposes a full path for the save dialog. A document name starting with "/" is taken as a path
// and decides the folder; otherwise the folder of the last chosen file is used, or the documents
// directory if there is none.
KV_FileName KV_PrinterProposedOutputFileName(const KV_String &documentName, const KV_FileName &lastChosen) {
    const KV_FileName document(documentName);
    // A job named by its document's file goes beside that file.
    if (!documentName.IsEmpty() && documentName.GetFirstChar() == '/')
        return KV_GetOutputFileNameBesideDocument(document, PrintFileExtension);
    KV_String base = document.GetBase();
    if (base.IsEmpty())
        base = "Document";
    // A name kept by older versions without a folder ("print.out") names no place the user chose.
    const KV_String &last = lastChosen.GetPathName();
    const KV_String folder = last.IsEmpty() || last.GetFirstChar() != '/'
                                 ? KV_FileUtils::GetDocumentsDirectory()
                                 : lastChosen.GetAbsolutePath();
    // The folder has to end in its separator, since the name is appended directly: "/tmp/" and
    // "Report" give "/tmp/Report.pdf".
    return KV_FileName(folder + base + "." + PrintFileExtension);
}

// Returns the chosen file as an absolute path and remembers it in QueriedOutputFileName, which
// supplies the folder of the next proposal and is saved with the printer settings.
KV_String KV_PrinterDocumentImp::PromptForQueriedOutputFileName() {
    KV_TRACE_FUNCTION();
    std::vector<char> buffer(4096, '\0');
    const KV_FileName proposed = KV_PrinterProposedOutputFileName(DocumentName, QueriedOutputFileName);
    const KV_String initialName = proposed.GetFileName();
    // Copies at most 4095 characters, so the last zero of the buffer remains as terminator however
    // long the name is.
    std::copy_n(initialName.GetCharPtr(), std::min<size_t>(initialName.GetLength(), buffer.size() - 1),
                buffer.begin());
    // Kept in a variable because the dialog structure holds only a pointer to its characters,
    // which must last through the call.
    const KV_String initialFolder = proposed.GetAbsolutePath();
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetHWndOwner();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = initialFolder.IsEmpty() ? nullptr : initialFolder.GetCharPtr();
    ofn.lpstrTitle = "Select Name of File to Print To";
    // Added by the dialog when the user types a name without an extension, so that such a name
    // passes the check in StartDocument.
    ofn.lpstrDefExt = PrintFileExtension;
    // The dialog asks before an existing file is replaced, and it leaves the process's current
    // directory as it was.
    ofn.Flags = OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    KVLOW_COMMDLG::GetSaveFileNameA(&ofn);
    QueriedOutputFileName = KV_FileName(KV_FileName(buffer.data()).GetAbsolutePathName());
    return QueriedOutputFileName.GetPathName();
}

// Settles where the output goes, then starts the document. A file set in the options is used
// without asking; otherwise the user may be prompted. If output stays empty, the printer's own
// destination applies.
void KV_PrinterDocumentImp::StartDocument() {
    KV_TRACE_FUNCTION();
    KV_String output;
    // Without a print folder of its own the printer has nowhere the user chose: the user is asked
    // for the file, as when printing to a file.
    if (PrintOptions.OutputFile.IsNotNull())
        output = PrintOptions.OutputFile.GetAbsolutePathName();
    else if (PrintToFile || !W32SI_HasPrintOutputFolder())
        output = PromptForQueriedOutputFileName();
    // The printer writes PDF documents only: a name the user chose that says another kind of file
    // is refused rather than given a PDF under it.
    const KV_FileName chosen(output);
    // Applies to names from the prompt only; a file set in the options may have any extension. The
    // throw passes through the constructor, which deletes the device context.
    if (PrintOptions.OutputFile.IsNull() && !output.IsEmpty() && !chosen.HasExtension(PrintFileExtension))
        throw KV_Exception("Error occurred while writing to file",
                           "The file \"" + output +
                               "\" cannot be printed to: printing to a file writes a PDF "
                               "document, whose name ends in \"." +
                               PrintFileExtension + "\".");
    OutputFileName = output.IsEmpty() ? KV_FileName() : KV_FileName(output);
    DOCINFOA docInfo{};
    docInfo.cbSize = sizeof docInfo;
    docInfo.lpszDocName = DocumentName.GetCharPtr();
    // Null sends the job to the destination of the device itself. The pointers refer to
    // DocumentName and output, which both outlive the call.
    docInfo.lpszOutput = output.IsEmpty() ? nullptr : output.GetCharPtr();
    try {
        KVLOW_WINGDI::StartDocA(hDC, &docInfo);
    } catch (const KV_Exception &e) {
        // Without a file there is nothing to add, so the error goes on unchanged. With one, the
        // error keeps its name and its description gains the path.
        if (output.IsEmpty())
            throw;
        throw KV_Exception(e.GetName(),
                           "The file \"" + output + "\" cannot be written.  " + e.GetDescription());
    }
}

// ---- The job's handle ----

KV_PrinterDocument::KV_PrinterDocument(KV_PrinterDocumentImp *imp) : Imp(imp) {}

// Copies share one job. The source must still hold one, as its count is read at once.
KV_PrinterDocument::KV_PrinterDocument(const KV_PrinterDocument &other) : Imp(other.Imp) {
    KV_Assert(Imp->ReferenceCount > 0, SourceFile);
    ++Imp->ReferenceCount;
}

KV_PrinterDocument &KV_PrinterDocument::operator=(const KV_PrinterDocument &other) {
    // Assigning a handle of the same job changes nothing, and the early return keeps the count
    // right.
    if (Imp == other.Imp)
        return *this;
    KV_Assert(other.Imp->ReferenceCount > 0, SourceFile);
    // The new job is counted before the old one is released, as that release may end and delete
    // the old job.
    ++other.Imp->ReferenceCount;
    Release();
    Imp = other.Imp;
    return *this;
}

KV_PrinterDocument::~KV_PrinterDocument() {
    // A handle's destructor cannot pass a failure on; a job that cannot be ended is reported.
    try {
        Release();
    } catch (const KV_Exception &e) {
        KV_ReportError(e);
    }
}

void KV_PrinterDocument::Release() {
    KV_PrinterDocumentImp *imp = Imp;
    // Cleared before the delete, which may throw: the handle then no longer points at the deleted
    // job, and a further Release does nothing.
    Imp = nullptr;
    if (imp != nullptr && --imp->ReferenceCount == 0)
        delete imp;
}

// For a job that showed the print dialog, this is the user's choice rather than the caller's
// request.
KV_PrinterDocumentSubsetType KV_PrinterDocument::GetDocumentSubsetToPrint() const {
    return Imp->PrintOptions.DocumentSubset;
}

// The page bounds matter only when the subset is a page range; for other subsets they are whatever
// the options held.
int32_t KV_PrinterDocument::GetMinPageNumberToPrint() const {
    return Imp->PrintOptions.MinPageNumber;
}

int32_t KV_PrinterDocument::GetMaxPageNumberToPrint() const {
    return Imp->PrintOptions.MaxPageNumber;
}

void KV_PrinterDocument::BeginPage() {
    KV_TRACE_FUNCTION();
    KV_AssertText(!Imp->PageInProgress, "not PageInProgress", SourceFile);
    KV_AssertText(Imp->hDC, "hDC", SourceFile);
    const bool layoutOnly = Imp->PrinterInitialization == KV_PrinterManager::PrinterInitialization_LayoutOnly;
    KV_AssertText(!layoutOnly, "PrinterInitialization != PrinterInitialization_LayoutOnly", SourceFile);
    // Keeps a job without a document from starting a page, even where the assertion above lets
    // execution go on.
    if (layoutOnly)
        return;
    // Counted before anything is drawn, so GetPrintingArea answers for the new page from here on.
    ++Imp->NumPagesBegun;
    Imp->ClippingRegionState.SaveClippingRegion(Imp->hDC);
    // Set ahead of StartPage, so if that call throws, the destructor aborts the job instead of
    // ending it normally.
    Imp->PageInProgress = true;
    KVLOW_WINGDI::StartPage(Imp->hDC);
}

void KV_PrinterDocument::FinishPage() {
    KV_TRACE_FUNCTION();
    KV_AssertText(Imp->PageInProgress, "PageInProgress", SourceFile);
    KV_AssertText(Imp->hDC, "hDC", SourceFile);
    Imp->PageInProgress = false;
    KVLOW_WINGDI::EndPage(Imp->hDC);
    // Undoes any clipping set while drawing, so the next page begins with the region this one
    // found.
    Imp->ClippingRegionState.RestoreClippingRegion(Imp->hDC);
}

KV_FileName KV_PrinterDocument::GetOutputFileName() const {
    return Imp->OutputFileName;
}

// The context belongs to the job: callers must not delete it, nor use it after the last handle is
// gone. A layout-only job returns it too, for measuring.
HDC KV_PrinterDocument::GetCurrentPageDC() const {
    KV_AssertText(Imp->hDC, "hDC", SourceFile);
    return Imp->hDC;
}

KV_Rectangle<int32_t> KV_PrinterDocument::GetPrintingArea() const {
    KV_AssertText(Imp->hDC, "hDC", SourceFile);
    // Before the first page the odd area is returned, so a layout can be computed ahead of
    // BeginPage. Page 1 then uses the odd area, page 2 the even one, and so on.
    if (Imp->NumPagesBegun == 0 || Imp->NumPagesBegun % 2 == 1)
        return Imp->OddPagePrintingArea;
    return Imp->EvenPagePrintingArea;
}

// ---- The manager ----

KV_PrinterDocument KV_PrinterManager::CreatePrinterDocument(const KV_String &documentName,
                                                            KV_PrinterPrintOptions &printOptions,
                                                            PrinterInitializationType printerInitialization) {
    // The job keeps the address of printOptions, so that object must outlive every copy of the
    // returned handle.
    KV_TRACE_FUNCTION();
    return KV_PrinterDocument(new KV_PrinterDocumentImp(documentName, &printOptions, printerInitialization));
}

KV_PrinterDocument KV_PrinterManager::CreatePrinterDocument(const KV_String &documentName,
                                                            KV_PrinterPrintOptions &printOptions) {
    return CreatePrinterDocument(documentName, printOptions, PrinterInitialization_AskUser);
}

KV_PrinterDocument KV_PrinterManager::CreatePrinterDocument(const KV_String &documentName) {
    KV_TRACE_FUNCTION();
    // Without options from a caller the job uses its own default ones, and the user's choices are
    // read through the handle.
    return KV_PrinterDocument(
        new KV_PrinterDocumentImp(documentName, nullptr, PrinterInitialization_AskUser));
}

// A refusal is told and the dialog shown again with the margins typed, until margins that fit are
// taken or the dialog is cancelled.
void KV_PrinterManager::RunPageSetupDialogBox() {
    KV_TRACE_FUNCTION();
    InsurePrinterOptionsStateInitialized();
    for (;;) {
        PAGESETUPDLGA psd{};
        psd.lStructSize = sizeof psd;
        psd.hwndOwner = GetHWndOwner();
        psd.hDevMode = hDevMode;
        psd.hDevNames = hDevNames;
        psd.Flags = PSD_MARGINS | DistanceUnits;
        // Margins refused the last time come back as they were typed, to be corrected.
        psd.rtMargin =
            RefusedMargins ? *RefusedMargins : RECT{LeftMargin, TopMargin, RightMargin, BottomMargin};
        KVLOW_COMMDLG::PageSetupDlgA(&psd);
        CheckDevNamesNotNull(psd.hDevNames);
        const RECT m = psd.rtMargin;
        // Taken before KeepPageSetupResult overwrites the margins, so that a refusal can put them
        // back.
        const RECT kept{LeftMargin, TopMargin, RightMargin, BottomMargin};
        // The test printing applies, on both axes: margins that leave no printing area on the
        // printer's page (4.249 + 4.249 in on 8.5 in leave less than a pixel between the printer's
        // own margins) are refused here, not when printing.
        const double smallest =
            KV_PrinterSmallestPrintingAreaInches * (DistanceUnits == PSD_INTHOUSANDTHSOFINCHES ? 1000 : 2540);
        // A first test in the dialog's own units: on paper 8500 thousandths wide, margins of 4000
        // and 4100 leave 400, which is refused if the smallest is 500.
        bool fits = psd.ptPaperSize.x - m.left - m.right >= smallest &&
                    psd.ptPaperSize.y - m.top - m.bottom >= smallest;
        // Has to come before the second test, as GetCurrentPrinterInfo works from the stored
        // handles, margins and units.
        KeepPageSetupResult(psd);
        if (fits) {
            try {
                // Called only for its exception, thrown when the margins fail at the printer's
                // real resolution and printable region. Any other KV_Exception raised there also
                // counts as a refusal.
                KV_PrinterManager::GetCurrentPrinterInfo();
            } catch (const KV_Exception &) {
                fits = false;
            }
        }
        if (fits) {
            RefusedMargins.reset();
            return;
        }
        // The paper chosen is kept (the dialog may have moved its handles); the margins are not.
        psd.rtMargin = kept;
        KeepPageSetupResult(psd);
        // Outlives this call: if the user cancels the next round, the following Page Setup still
        // shows these margins.
        RefusedMargins = m;
        KV_ReportError("Page Setup",
                       "The margins leave no room on the page: the left and right margins " +
                           MarginsText(m.left, m.right, psd.ptPaperSize.x, "wide") +
                           ", the top and bottom margins " +
                           MarginsText(m.top, m.bottom, psd.ptPaperSize.y, "high") +
                           ".  The earlier margins are kept; Page Setup shows the margins typed, to be "
                           "corrected.  The margins must leave at least " +
                           SmallestPrintingAreaText() + " each way to print on.");
    }
}

KV_PrinterPrintOptions &KV_PrinterManager::GetDefaultPrintOptions() {
    // One object shared by the whole program and returned for changing, so what a caller alters,
    // or a print dialog run with it writes, stays for later callers.
    static KV_PrinterPrintOptions defaults;
    return defaults;
}

// Describes the current selection without starting a job. Like a job, it throws when the stored
// margins leave no room to print.
KV_CurrentPrinterInfoType KV_PrinterManager::GetCurrentPrinterInfo() {
    KV_TRACE_FUNCTION();
    InsurePrinterOptionsStateInitialized();
    const HDC hIC = CreateContextForSelection(true);
    KV_CurrentPrinterInfoType info;
    try {
        info = ComputePrintingArea(hIC);
    } catch (...) {
        KVLOW_WINGDI::DeleteDC(hIC);
        throw;
    }
    KVLOW_WINGDI::DeleteDC(hIC);
    return info;
}

void KV_Printer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    KV_TRACE_FUNCTION();
    if (stage == KV_InitializationService::Stage_DeinitializeGlobal) {
        // A run that never used the printer saves nothing, so untouched initial values do not
        // replace the stored settings. Saving reads the paper settings through hDevMode, so this
        // stage has to come before the one that frees the handles.
        if (PrinterOptionsStateInitialized)
            SavePrinterOptionsState();
    } else if (stage == KV_InitializationService::Stage_DeinitializeDefinition) {
        FreeHandles();
    }
}
