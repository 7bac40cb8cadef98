// The scripted common dialogs: answers queued per kind of dialog, records of every call, and the
// printer records of the virtual printer handed out in movable global memory.

#include "commdlg_walkthrough.h"
#include "w32_commdlg_functions.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "w32_gdi_functions.h"
#include "w32_kernel.h"

namespace {

struct QueuedAnswer {
    W32SI_CommonDialogAnswer answer;
    std::string fileName;  // owns the text answer.fileName points to
    std::string fileNames; // owns the list answer.fileNames points to, its NULs included
    void own(const W32SI_CommonDialogAnswer &a);
    // The answer pointing at the texts owned here (a move of the strings leaves the stored
    // pointers behind).
    W32SI_CommonDialogAnswer view() const {
        W32SI_CommonDialogAnswer a = answer;
        a.fileName = fileName.c_str();
        a.fileNames = fileNames.empty() ? nullptr : fileNames.data();
        return a;
    }
};

// The bytes of a list of NUL-ended pieces closed by an empty one, the closing NUL included.
size_t pieceListLength(const char *list) {
    size_t n = 0;
    while (list[n] != '\0')
        n += std::strlen(list + n) + 1;
    return n + 1;
}

// Copies an answer with the texts it points to.
void QueuedAnswer::own(const W32SI_CommonDialogAnswer &a) {
    answer = a;
    fileName = a.fileName ? a.fileName : "";
    fileNames = a.fileNames ? std::string(a.fileNames, pieceListLength(a.fileNames)) : std::string();
    answer.fileName = fileName.c_str();
    answer.fileNames = a.fileNames ? fileNames.data() : nullptr;
}

struct State {
    std::mutex mutex;
    std::map<int, std::deque<QueuedAnswer>> answers;
    std::vector<W32SI_CommonDialogRecord> records;
    W32SI_CommonDialogProvider provider = nullptr;
};

State &state() {
    static State s;
    return s;
}

thread_local DWORD lastDialogError = 0;

// A walk-through script answers these dialogs from start-up on.
const bool connectedToWalkthrough = (ConnectCommonDialogsToWalkthrough(), true);

void copyText(char *dst, size_t size, const char *src) {
    std::memset(dst, 0, size);
    if (src)
        std::strncpy(dst, src, size - 1);
}

// Takes the next answer queued for a kind of dialog; false when there is none.
bool takeAnswer(int kind, QueuedAnswer *out) {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.answers.find(kind);
    if (it == s.answers.end() || it->second.empty())
        return false;
    out->own(it->second.front().view());
    it->second.pop_front();
    return true;
}

// The user's answer from the installed provider; false when there is none or it cannot ask.
bool providedAnswer(int kind, const void *callerRecord, QueuedAnswer *out) {
    W32SI_CommonDialogProvider provider = W32SI_GetCommonDialogProvider();
    if (!provider)
        return false;
    W32SI_CommonDialogAnswer answer;
    answer.kind = kind;
    if (!provider(kind, callerRecord, &answer))
        return false;
    out->own(answer);
    return true;
}

// A dialog's record must be there and have its own size; else the call fails at once.
template <class T> bool validRecord(const T *record) {
    if (record && record->lStructSize == sizeof(T))
        return true;
    lastDialogError = CDERR_STRUCTSIZE;
    return false;
}

// The file dialogs also take the older record without the last three members, which they then
// neither read nor write.
bool validFileRecord(const OPENFILENAMEA *record) {
    if (record && (record->lStructSize == sizeof(OPENFILENAMEA) ||
                   record->lStructSize == OPENFILENAME_SIZE_VERSION_400A))
        return true;
    lastDialogError = CDERR_STRUCTSIZE;
    return false;
}

// Copies a filter text (NUL-terminated pieces ended by an empty one) as far as it fits; answers
// the bytes copied.
DWORD copyFilter(char *dst, size_t size, const char *filter) {
    std::memset(dst, 0, size);
    if (!filter)
        return 0;
    size_t n = 0;
    for (;;) {
        const size_t piece = std::strlen(filter + n) + 1;
        if (n + piece > size)
            return (DWORD)n;
        std::memcpy(dst + n, filter + n, piece);
        n += piece;
        if (piece == 1)
            return (DWORD)n;
    }
}

// One dialog call in progress: its record is completed and stored by finish().
class DialogCall {
public:
    DialogCall(int kind, DWORD flags, HWND owner, const void *callerRecord) : CallerRecord(callerRecord) {
        std::memset(&Record, 0, sizeof Record);
        Record.kind = kind;
        Record.flags = flags;
        Record.owner = owner;
    }
    W32SI_CommonDialogRecord &record() { return Record; }
    // Takes the scripted answer, else the provider's. True when the user confirmed the dialog;
    // otherwise the call has ended (cancelled when there was no answer or the answer cancels,
    // failed when it fails) and result() tells what the dialog function returns.
    bool confirmedAnswer(QueuedAnswer *out) {
        Record.scripted = takeAnswer(Record.kind, out) ? TRUE : FALSE;
        if (!Record.scripted)
            Record.provided = providedAnswer(Record.kind, CallerRecord, out) ? TRUE : FALSE;
        const bool answered = Record.scripted || Record.provided;
        if (!answered || (!out->answer.failure && !out->answer.confirm)) {
            cancel();
            return false;
        }
        if (out->answer.failure) {
            fail(out->answer.failure);
            return false;
        }
        return true;
    }
    BOOL result() const { return Record.result; }
    BOOL finish(BOOL result, DWORD error) {
        Record.result = result;
        Record.error = error;
        lastDialogError = error;
        State &s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.records.push_back(Record);
        return result;
    }
    BOOL fail(DWORD error) { return finish(FALSE, error); }
    BOOL cancel() { return finish(FALSE, 0); }
    BOOL confirm() { return finish(TRUE, 0); }

private:
    W32SI_CommonDialogRecord Record;
    const void *CallerRecord;
};

// ---- Printer records ----

const W32SI_PaperSize *findPaper(short code) {
    int count = 0;
    const W32SI_PaperSize *papers = W32SI_GetPrinterPaperSizes(&count);
    for (int i = 0; i < count; ++i) {
        if (papers[i].dmPaperSize == code)
            return &papers[i];
    }
    return nullptr;
}

HGLOBAL newDevMode() {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    if (!h)
        return nullptr;
    auto *dm = static_cast<DEVMODEA *>(GlobalLock(h));
    W32SI_GetPrinterDefaults(dm);
    GlobalUnlock(h);
    return h;
}

HGLOBAL newDevNames() {
    const DWORD need = W32SI_GetPrinterDevNames(nullptr, 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, need);
    if (!h)
        return nullptr;
    W32SI_GetPrinterDevNames(GlobalLock(h), need);
    GlobalUnlock(h);
    return h;
}

// The device named by a DEVNAMES block, read within the block's size; empty when it is damaged.
std::string deviceOfDevNames(HGLOBAL h) {
    const SIZE_T size = GlobalSize(h);
    const auto *base = static_cast<const char *>(GlobalLock(h));
    std::string device;
    if (base && size >= sizeof(DEVNAMES)) {
        DEVNAMES dn;
        std::memcpy(&dn, base, sizeof dn);
        for (SIZE_T i = dn.wDeviceOffset; i < size && base[i] != '\0'; ++i)
            device += base[i];
    }
    if (base)
        GlobalUnlock(h);
    return device;
}

// Makes sure a print or page-setup record holds the printer's DEVMODE and DEVNAMES: missing ones
// are made from the printer's current settings, given ones must describe the virtual printer.
// Answers 0 or the extended error code.
DWORD insurePrinterHandles(HGLOBAL *devMode, HGLOBAL *devNames) {
    if (*devNames) {
        if (strcasecmp(deviceOfDevNames(*devNames).c_str(), W32SI_DEFAULT_PRINTER_NAME) != 0)
            return PDERR_PRINTERNOTFOUND;
    }
    if (*devMode && GlobalSize(*devMode) < sizeof(DEVMODEA))
        return PDERR_GETDEVMODEFAIL;
    if (!*devNames && !(*devNames = newDevNames()))
        return CDERR_MEMALLOCFAILURE;
    if (!*devMode && !(*devMode = newDevMode()))
        return CDERR_MEMALLOCFAILURE;
    return 0;
}

// Applies the paper and orientation an answer chose to a DEVMODE; false for values the printer
// does not offer.
bool applyPaperChoice(HGLOBAL devMode, const W32SI_CommonDialogAnswer &a) {
    auto *dm = static_cast<DEVMODEA *>(GlobalLock(devMode));
    if (!dm)
        return false;
    bool ok = true;
    if (a.paperSize != 0) {
        const W32SI_PaperSize *p = findPaper(a.paperSize);
        if (p) {
            dm->dmPaperSize = a.paperSize;
            dm->dmPaperWidth = (short)p->widthTenthsMm;
            dm->dmPaperLength = (short)p->heightTenthsMm;
            copyText(reinterpret_cast<char *>(dm->dmFormName), sizeof dm->dmFormName, p->name);
            dm->dmFields |= DM_PAPERSIZE | DM_FORMNAME;
        } else {
            ok = false;
        }
    }
    if (a.orientation == DMORIENT_PORTRAIT || a.orientation == DMORIENT_LANDSCAPE) {
        dm->dmOrientation = a.orientation;
        dm->dmFields |= DM_ORIENTATION;
    } else if (a.orientation != 0) {
        ok = false;
    }
    GlobalUnlock(devMode);
    return ok;
}

// The paper of a DEVMODE in the page-setup units (thousandths of an inch or hundredths of a
// millimetre), oriented.
POINT paperSizeOf(HGLOBAL devMode, bool inches) {
    POINT size{0, 0};
    const auto *dm = static_cast<const DEVMODEA *>(GlobalLock(devMode));
    if (!dm)
        return size;
    const W32SI_PaperSize *p = findPaper(dm->dmPaperSize);
    LONG w = p ? p->widthTenthsMm : dm->dmPaperWidth;
    LONG h = p ? p->heightTenthsMm : dm->dmPaperLength;
    if (dm->dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(w, h);
    GlobalUnlock(devMode);
    auto convert = [inches](LONG tenthsMm) { return inches ? (tenthsMm * 1000 + 127) / 254 : tenthsMm * 10; };
    size.x = convert(w);
    size.y = convert(h);
    return size;
}

// The page-setup record's units: the caller's choice, thousandths of an inch when it made none.
bool pageSetupInInches(PAGESETUPDLGA *psd) {
    if (!(psd->Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)))
        psd->Flags |= PSD_INTHOUSANDTHSOFINCHES;
    return (psd->Flags & PSD_INTHOUSANDTHSOFINCHES) != 0;
}

// Fills the paper size, the printer's unprintable margins (a quarter inch) as the minimum, and, unless
// the caller gave margins, the default margins of one inch.
void fillPageSetupGeometry(PAGESETUPDLGA *psd) {
    const bool inches = pageSetupInInches(psd);
    psd->ptPaperSize = paperSizeOf(psd->hDevMode, inches);
    const LONG quarterInch = inches ? 250 : 635;
    if (!(psd->Flags & PSD_MINMARGINS))
        psd->rtMinMargin = RECT{quarterInch, quarterInch, quarterInch, quarterInch};
    if (!(psd->Flags & PSD_MARGINS)) {
        const LONG inch = inches ? 1000 : 2540;
        psd->rtMargin = RECT{inch, inch, inch, inch};
    }
}

// Writes a chosen file name into an open or save record; answers 0 or the extended error code.
DWORD returnFileName(OPENFILENAMEA *ofn, std::string name, DWORD filterIndex) {
    if (name.empty())
        return FNERR_INVALIDFILENAME;
    size_t slash = name.find_last_of("/\\");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find('.', nameStart);
    const std::string extension = W32SI_FileDialogDefaultExtension(ofn, filterIndex);
    if (dot == std::string::npos && !extension.empty()) {
        name += '.';
        name += extension;
        dot = name.find('.', nameStart);
    }
    if (name.size() + 1 > ofn->nMaxFile) {
        // The first two bytes of the buffer tell the size needed.
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            const WORD need = (WORD)std::min<size_t>(name.size() + 1, 0xFFFF);
            std::memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(ofn->lpstrFile, name.c_str(), name.size() + 1);
    ofn->nFileOffset = (WORD)nameStart;
    size_t lastDot = name.rfind('.');
    ofn->nFileExtension = (lastDot != std::string::npos && lastDot >= nameStart) ? (WORD)(lastDot + 1) : 0;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
        copyText(ofn->lpstrFileTitle, ofn->nMaxFileTitle, name.c_str() + nameStart);
    return 0;
}

// Writes several chosen files of one folder (the folder, then each name, NUL-ended, and a closing
// NUL) into an open record; answers 0 or the extended error code.
DWORD returnFileNames(OPENFILENAMEA *ofn, const std::string &list) {
    const size_t folderLength = std::strlen(list.c_str());
    if (folderLength == 0 || list.size() < folderLength + 3 || list[folderLength + 1] == '\0')
        return FNERR_INVALIDFILENAME;
    if (list.size() > ofn->nMaxFile) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            const WORD need = (WORD)std::min<size_t>(list.size(), 0xFFFF);
            std::memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(ofn->lpstrFile, list.data(), list.size());
    ofn->nFileOffset = (WORD)(folderLength + 1);
    ofn->nFileExtension = 0;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
        copyText(ofn->lpstrFileTitle, ofn->nMaxFileTitle, list.c_str() + folderLength + 1);
    return 0;
}

BOOL fileDialog(int kind, LPOPENFILENAMEA ofn) {
    if (!validFileRecord(ofn))
        return FALSE;
    DialogCall call(kind, ofn->Flags, ofn->hwndOwner, ofn);
    W32SI_CommonDialogRecord &r = call.record();
    std::memcpy(&r.openFileName, ofn, ofn->lStructSize);
    r.filterLength = copyFilter(r.filter, sizeof r.filter, ofn->lpstrFilter);
    copyText(r.title, sizeof r.title, ofn->lpstrTitle);
    if (ofn->lpstrFile && ofn->nMaxFile > 0)
        copyText(r.initialFile, std::min<size_t>(sizeof r.initialFile, ofn->nMaxFile), ofn->lpstrFile);
    copyText(r.initialDir, sizeof r.initialDir, ofn->lpstrInitialDir);
    copyText(r.defaultExtension, sizeof r.defaultExtension, ofn->lpstrDefExt);
    r.maxFile = ofn->nMaxFile;
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook)
        return call.fail(CDERR_NOHOOK);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
        return call.fail(FNERR_BUFFERTOOSMALL);
    QueuedAnswer qa;
    if (!call.confirmedAnswer(&qa))
        return call.result();
    const bool several =
        kind == W32SI_DIALOG_OPENFILE && (ofn->Flags & OFN_ALLOWMULTISELECT) && qa.answer.fileNames;
    DWORD error =
        several ? returnFileNames(ofn, qa.fileNames)
                : returnFileName(ofn, qa.fileName,
                                 qa.answer.filterIndex != 0 ? qa.answer.filterIndex : ofn->nFilterIndex);
    if (!error && qa.answer.filterIndex != 0)
        ofn->nFilterIndex = qa.answer.filterIndex;
    return error ? call.fail(error) : call.confirm();
}

} // namespace

std::string W32SI_FileDialogDefaultExtension(const OPENFILENAMEA *ofn, DWORD filterIndex) {
    if (!ofn->lpstrDefExt || !*ofn->lpstrDefExt)
        return std::string();
    // The filter list holds pairs of a label and its patterns, each ended by a NUL, the list by
    // another.
    const char *p = ofn->lpstrFilter;
    for (DWORD index = 1; p && *p; ++index) {
        const char *patterns = p + std::strlen(p) + 1;
        if (!*patterns)
            break;
        if (index == filterIndex) {
            std::string first(patterns, std::strcspn(patterns, ";"));
            if (first.size() > 2 && first.compare(0, 2, "*.") == 0 &&
                first.find_first_of("*?. ", 2) == std::string::npos)
                return first.substr(2);
            break;
        }
        p = patterns + std::strlen(patterns) + 1;
    }
    return ofn->lpstrDefExt;
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return fileDialog(W32SI_DIALOG_OPENFILE, lpofn);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return fileDialog(W32SI_DIALOG_SAVEFILE, lpofn);
}

BOOL PrintDlgA(LPPRINTDLGA pd) {
    if (!validRecord(pd))
        return FALSE;
    DialogCall call(W32SI_DIALOG_PRINT, pd->Flags, pd->hwndOwner, pd);
    W32SI_CommonDialogRecord &r = call.record();
    r.fromPage = pd->nFromPage;
    r.toPage = pd->nToPage;
    r.minPage = pd->nMinPage;
    r.maxPage = pd->nMaxPage;
    r.copies = pd->nCopies;
    if (((pd->Flags & PD_ENABLEPRINTHOOK) && !pd->lpfnPrintHook) ||
        ((pd->Flags & PD_ENABLESETUPHOOK) && !pd->lpfnSetupHook)) {
        return call.fail(CDERR_NOHOOK);
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames)
            return call.fail(PDERR_RETDEFFAILURE);
    } else {
        QueuedAnswer qa;
        if (!call.confirmedAnswer(&qa))
            return call.result();
        const W32SI_CommonDialogAnswer &a = qa.answer;
        if (DWORD error = insurePrinterHandles(&pd->hDevMode, &pd->hDevNames))
            return call.fail(error);
        if (!applyPaperChoice(pd->hDevMode, a))
            return call.fail(PDERR_INITFAILURE);
        // The page choice: a choice the caller disabled cannot be made.
        DWORD choice = PD_ALLPAGES;
        if (a.printChoice == PD_SELECTION && !(pd->Flags & PD_NOSELECTION))
            choice = PD_SELECTION;
        if (a.printChoice == PD_PAGENUMS && !(pd->Flags & PD_NOPAGENUMS)) {
            choice = PD_PAGENUMS;
            WORD from = std::max(a.fromPage, pd->nMinPage), to = std::min(a.toPage, pd->nMaxPage);
            if (from > to)
                return call.fail(PDERR_INITFAILURE);
            pd->nFromPage = from;
            pd->nToPage = to;
        }
        pd->Flags = (pd->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE)) | choice;
        if (a.printToFile && !(pd->Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)))
            pd->Flags |= PD_PRINTTOFILE;
        const WORD copies = a.copies > 0 ? a.copies : 1;
        if (pd->Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
            auto *dm = static_cast<DEVMODEA *>(GlobalLock(pd->hDevMode));
            dm->dmCopies = (short)copies;
            dm->dmFields |= DM_COPIES;
            GlobalUnlock(pd->hDevMode);
            pd->nCopies = 1;
        } else {
            pd->nCopies = copies;
        }
    }
    if (DWORD error = insurePrinterHandles(&pd->hDevMode, &pd->hDevNames))
        return call.fail(error);
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        const auto *dm = static_cast<const DEVMODEA *>(GlobalLock(pd->hDevMode));
        pd->hDC = (pd->Flags & PD_RETURNDC)
                      ? CreateDCA(W32SI_PRINTER_DRIVER_NAME, W32SI_DEFAULT_PRINTER_NAME, nullptr, dm)
                      : CreateICA(W32SI_PRINTER_DRIVER_NAME, W32SI_DEFAULT_PRINTER_NAME, nullptr, dm);
        GlobalUnlock(pd->hDevMode);
        if (!pd->hDC)
            return call.fail(PDERR_CREATEICFAILURE);
    }
    return call.confirm();
}

BOOL PageSetupDlgA(LPPAGESETUPDLGA psd) {
    if (!validRecord(psd))
        return FALSE;
    DialogCall call(W32SI_DIALOG_PAGESETUP, psd->Flags, psd->hwndOwner, psd);
    call.record().margins = psd->rtMargin;
    if ((psd->Flags & PSD_ENABLEPAGESETUPHOOK) && !psd->lpfnPageSetupHook)
        return call.fail(CDERR_NOHOOK);
    if (psd->Flags & PSD_RETURNDEFAULT) {
        if (psd->hDevMode || psd->hDevNames)
            return call.fail(PDERR_RETDEFFAILURE);
        if (DWORD error = insurePrinterHandles(&psd->hDevMode, &psd->hDevNames))
            return call.fail(error);
        fillPageSetupGeometry(psd);
        return call.confirm();
    }
    QueuedAnswer qa;
    if (!call.confirmedAnswer(&qa))
        return call.result();
    const W32SI_CommonDialogAnswer &a = qa.answer;
    if (DWORD error = insurePrinterHandles(&psd->hDevMode, &psd->hDevNames))
        return call.fail(error);
    if (!applyPaperChoice(psd->hDevMode, a))
        return call.fail(PDERR_INITFAILURE);
    fillPageSetupGeometry(psd);
    if (a.setMargins && !(psd->Flags & PSD_DISABLEMARGINS)) {
        const RECT &m = a.margins;
        if (m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0)
            return call.fail(PDERR_INITFAILURE);
        psd->rtMargin = m;
    }
    psd->Flags |= PSD_MARGINS;
    return call.confirm();
}

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
    if (!validRecord(cc))
        return FALSE;
    DialogCall call(W32SI_DIALOG_CHOOSECOLOR, cc->Flags, cc->hwndOwner, cc);
    if ((cc->Flags & CC_ENABLEHOOK) && !cc->lpfnHook)
        return call.fail(CDERR_NOHOOK);
    if (!cc->lpCustColors)
        return call.fail(CDERR_INITIALIZATION);
    QueuedAnswer qa;
    if (!call.confirmedAnswer(&qa))
        return call.result();
    const W32SI_CommonDialogAnswer &a = qa.answer;
    cc->rgbResult = a.color & 0x00FFFFFF;
    return call.confirm();
}

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
    if (!validRecord(cf))
        return FALSE;
    DialogCall call(W32SI_DIALOG_CHOOSEFONT, cf->Flags, cf->hwndOwner, cf);
    call.record().chooseFont = *cf;
    if (cf->lpLogFont)
        call.record().logFont = *cf->lpLogFont;
    if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook)
        return call.fail(CDERR_NOHOOK);
    if (!cf->lpLogFont)
        return call.fail(CDERR_INITIALIZATION);
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin)
        return call.fail(CFERR_MAXLESSTHANMIN);
    QueuedAnswer qa;
    if (!call.confirmedAnswer(&qa))
        return call.result();
    const W32SI_CommonDialogAnswer &a = qa.answer;
    *cf->lpLogFont = a.font;
    cf->iPointSize = a.pointSize;
    if (cf->Flags & CF_EFFECTS)
        cf->rgbColors = a.fontColor & 0x00FFFFFF;
    cf->nFontType = SCREEN_FONTTYPE;
    return call.confirm();
}

DWORD CommDlgExtendedError() {
    return lastDialogError;
}

void W32SI_QueueCommonDialogAnswer(const W32SI_CommonDialogAnswer *answer) {
    if (!answer)
        return;
    QueuedAnswer qa;
    qa.own(*answer);
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers[answer->kind].push_back(std::move(qa));
}

int W32SI_GetCommonDialogRecordCount() {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return (int)s.records.size();
}

BOOL W32SI_GetCommonDialogRecord(int index, W32SI_CommonDialogRecord *record) {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!record || index < 0 || index >= (int)s.records.size())
        return FALSE;
    *record = s.records[(size_t)index];
    return TRUE;
}

void W32SI_SetCommonDialogProvider(W32SI_CommonDialogProvider provider) {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.provider = provider;
}

W32SI_CommonDialogProvider W32SI_GetCommonDialogProvider() {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.provider;
}

void W32SI_ResetCommonDialogs() {
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.clear();
    s.records.clear();
}
