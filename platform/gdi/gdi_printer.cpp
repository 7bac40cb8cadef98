// The virtual printer: settings, paper sizes, printer device contexts and print jobs written as
// PDF files, each page as vector drawing in the printer's device pixels or as one raster image at
// the printer's resolution.

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo-pdf.h>

#include "gdi_printer.h"
#include "w32_kernel.h"
#include "w32si_codepage.h"

namespace w32gdi {

namespace {

// Sizes are in tenths of a millimetre, upright: Letter is 2159 wide, or 8.5 inches of 254.
// Landscape is made by swapping the sides in printerDeviceInfo().
const W32SI_PaperSize kPapers[] = {
    {DMPAPER_LETTER, "Letter", 2159, 2794},   {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_TABLOID, "Tabloid", 2794, 4318}, {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A4, "A4", 2100, 2970},           {DMPAPER_A5, "A5", 1480, 2100},
};

// The printer's defaults, shared by the whole process. Functions copy them under settingsMutex()
// and work on the copy. The paper must be one of kPapers, because later lookups use the entry
// without a null test.
struct Settings {
    short paper = DMPAPER_LETTER;
    short orientation = DMORIENT_PORTRAIT;
    int dpi = 300;
    short copies = 1;
    bool vector = true; // searchable text and sharp lines, as a desktop PDF printer gives
    std::string outputFolder;
};

// Guards settings(). It is not recursive: code holding it must not call a function that takes it,
// such as defaultOutputPath().
std::mutex &settingsMutex() {
    static std::mutex m;
    return m;
}

Settings &settings() {
    static Settings s = [] {
        Settings t;
        std::string folder;
        // Read once, at the first use of the settings; later changes to the variable have no
        // effect. If the name cannot be converted to the code page, its bytes are taken as they
        // are.
        if (const char *f = std::getenv("SONDREL_PRINT_FOLDER"))
            t.outputFolder = W32SI_SystemNameToCodePage(f, &folder) ? folder : std::string(f);
        return t;
    }();
    return s;
}

const W32SI_PaperSize *findPaper(short code) {
    for (const auto &p : kPapers) {
        if (p.dmPaperSize == code)
            return &p;
    }
    return nullptr;
}

// Applies the fields a DEVMODE names to settings; false for values the printer cannot take.
bool applyDevmode(const DEVMODEA *dm, Settings *s) {
    if (!dm)
        return true;
    // All tests come before the first assignment, so a refused DEVMODE leaves the settings as they
    // were.
    if ((dm->dmFields & DM_PAPERSIZE) && !findPaper(dm->dmPaperSize))
        return false;
    if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation != DMORIENT_PORTRAIT &&
        dm->dmOrientation != DMORIENT_LANDSCAPE) {
        return false;
    }
    // A negative print quality is a named draft/high level: the printer keeps its resolution.
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0 &&
        (dm->dmPrintQuality < 72 || dm->dmPrintQuality > 600)) {
        return false;
    }
    if (dm->dmFields & DM_PAPERSIZE)
        s->paper = dm->dmPaperSize;
    if (dm->dmFields & DM_ORIENTATION)
        s->orientation = dm->dmOrientation;
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
        s->dpi = dm->dmPrintQuality;
    // A copy count of zero or below is passed over, not refused.
    if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0)
        s->copies = dm->dmCopies;
    return true;
}

// Zeroes the field and keeps its last byte as the terminator: a 32-byte field takes 31 characters
// and a longer name is cut. The size must be at least 1.
void copyName(BYTE *dst, const char *src, size_t size) {
    std::memset(dst, 0, size);
    std::strncpy(reinterpret_cast<char *>(dst), src, size - 1);
}

// The raster counterpart of VectorPage: the finished bitmap becomes one image, placed by the same
// points-per-pixel scale and printable offset. At 300 dpi, Letter gives 2400 x 3150 pixels, drawn
// 576 x 756 points large.
void writePage(PrintJob &job, const Bitmap &page, const DeviceInfo &dev) {
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        unsigned char *data = cairo_image_surface_get_data(img);
        int stride = cairo_image_surface_get_stride(img);
        for (int y = 0; y < page.height; ++y) {
            auto *out = reinterpret_cast<uint32_t *>(data + (size_t)y * (size_t)stride);
            for (int x = 0; x < page.width; ++x)
                out[x] = page.get(x, y) & 0xFFFFFF;
        }
        cairo_surface_mark_dirty(img);
        cairo_t *cr = cairo_create(job.pdf);
        double scale = 72.0 / dev.dpiX;
        cairo_translate(cr, dev.offsetX * scale, dev.offsetY * scale);
        cairo_scale(cr, scale, 72.0 / dev.dpiY);
        cairo_set_source_surface(cr, img, 0, 0);
        // Pixel for pixel: a viewer shows the printer's pixels, not a smoothed picture of them.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(img);
}

// A trailing ".ext" of one to four letters or digits: the document's own file type, which the
// PDF's name does not keep.
size_t extensionStart(const std::string &name) {
    const size_t dot = name.rfind('.');
    // A leading dot is part of the name, so ".txt" has no extension. "report.docx" gives 6, while
    // "notes." and "data.backup" keep their full names.
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 < 1 || name.size() - dot - 1 > 4)
        return std::string::npos;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        // The cast matters: isalnum() is undefined for negative char values, which bytes above 127
        // can be.
        if (!std::isalnum((unsigned char)name[i]))
            return std::string::npos;
    }
    return dot;
}

// "/home/me/Letter.doc" becomes "/home/me/Letter.pdf", or "/out/Letter.pdf" when the printer's
// folder is "/out". With neither an absolute name nor a folder, the result is a bare file name,
// relative to the current directory.
std::string printFileForDocument(const char *documentName, const std::string &printerFolder) {
    std::string name = documentName ? documentName : "";
    // An absolute document name is the document's file: the PDF goes beside it unless the printer
    // has a folder of its own.
    std::string folder;
    if (!name.empty() && name[0] == '/') {
        const size_t slash = name.rfind('/');
        folder = name.substr(0, slash + 1);
        name = name.substr(slash + 1);
    }
    // A display name quoted because it holds blanks names the same file.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // Runs after the quotes are gone: in a quoted name the closing quote would count as part of
    // the extension and keep it from being recognised.
    const size_t extension = extensionStart(name);
    if (extension != std::string::npos)
        name.erase(extension);
    // What is left has to be a single file name, so "reports/May" becomes "reports_May" and not a
    // file in another folder.
    for (char &c : name) {
        if (c == '/' || c == '\\' || c == ':' || (unsigned char)c < 32)
            c = '_';
    }
    // Covers a null or empty document name and a path that ends in a slash.
    if (name.empty() || name == "." || name == "..")
        name = "Document";
    if (!printerFolder.empty())
        folder = printerFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name + ".pdf";
}

std::string defaultOutputPath(const DOCINFOA *di) {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(settingsMutex());
        // Copied so that the lock is released before the path is built.
        folder = settings().outputFolder;
    }
    return printFileForDocument(di->lpszDocName, folder);
}

// Gives null both for a handle lookupDC() does not find and for a context of another kind; the
// second also sets the error. The shared pointer keeps the context alive during the call.
std::shared_ptr<DC> printerDC(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (dc && dc->dcKind != DCKind::Printer) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc;
}

// A printer context with a job running.
std::shared_ptr<DC> jobDC(HDC hdc) {
    auto dc = printerDC(hdc);
    if (dc && !dc->job) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc;
}

} // namespace

PrintJob::~PrintJob() {
    // The order matters: the page's cairo context goes before its surface is finished, and the
    // file is removed after cairo has closed it. EndDoc() clears pdf and tempPath on success, so a
    // job destroyed with tempPath set loses its unfinished file.
    page.reset();
    if (pdf) {
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
    if (!tempPath.empty())
        unlink(tempPath.c_str());
}

// The DEVMODE is laid over a copy of the defaults, so it shapes this device and not the printer's
// settings; null means the defaults alone.
bool printerDeviceInfo(const DEVMODEA *dm, DeviceInfo *out) {
    Settings s;
    {
        std::lock_guard<std::mutex> lock(settingsMutex());
        s = settings();
    }
    if (!applyDevmode(dm, &s)) {
        failWith(ERROR_INVALID_PARAMETER);
        return false;
    }
    const W32SI_PaperSize *p = findPaper(s.paper);
    int w = p->widthTenthsMm, h = p->heightTenthsMm;
    if (s.orientation == DMORIENT_LANDSCAPE)
        std::swap(w, h);
    out->technology = DT_RASPRINTER;
    out->bitsPerPixel = 24;
    out->dpiX = out->dpiY = s.dpi;
    // There are 254 tenths of a millimetre to the inch: Letter at 300 dpi is 2159 / 254 * 300 =
    // 2550 pixels wide.
    out->physicalWidth = (int)std::lround(w / 254.0 * s.dpi);
    out->physicalHeight = (int)std::lround(h / 254.0 * s.dpi);
    // A quarter-inch unprintable margin on every side.
    out->offsetX = out->offsetY = s.dpi / 4;
    // The drawing area is what the margins leave: 2550 - 2 * 75 = 2400 pixels.
    out->width = out->physicalWidth - 2 * out->offsetX;
    out->height = out->physicalHeight - 2 * out->offsetY;
    return true;
}

// Drops the context's job and page bitmap. When the job's last owner lets go, its destructor
// removes the temporary file, so nothing appears under the final name.
void abortPrintJob(DC &dc) {
    dc.job.reset();
    dc.bitmap.reset();
}

} // namespace w32gdi

using namespace w32gdi;

// Returns the static table itself, which the caller must not free. The count may be left out with
// null.
const W32SI_PaperSize *W32SI_GetPrinterPaperSizes(int *count) {
    if (count)
        *count = (int)(sizeof kPapers / sizeof kPapers[0]);
    return kPapers;
}

void W32SI_GetPrinterDefaults(DEVMODEA *dm) {
    if (!dm)
        return;
    Settings s;
    {
        std::lock_guard<std::mutex> lock(settingsMutex());
        s = settings();
    }
    std::memset(dm, 0, sizeof *dm);
    copyName(dm->dmDeviceName, W32SI_DEFAULT_PRINTER_NAME, sizeof dm->dmDeviceName);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof *dm;
    dm->dmFields =
        DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR | DM_FORMNAME;
    dm->dmOrientation = s.orientation;
    dm->dmPaperSize = s.paper;
    const W32SI_PaperSize *p = findPaper(s.paper);
    // The paper's upright measures, also when the orientation is landscape.
    dm->dmPaperWidth = (short)p->widthTenthsMm;
    dm->dmPaperLength = (short)p->heightTenthsMm;
    dm->dmScale = 100;
    dm->dmCopies = s.copies;
    dm->dmPrintQuality = (short)s.dpi;
    dm->dmYResolution = (short)s.dpi;
    dm->dmColor = DMCOLOR_COLOR;
    copyName(dm->dmFormName, p->name, sizeof dm->dmFormName);
}

BOOL W32SI_SetPrinterDefaults(const DEVMODEA *dm) {
    // Held from the read to the write, so that two callers changing different fields do not undo
    // each other's change.
    std::lock_guard<std::mutex> lock(settingsMutex());
    Settings s = settings();
    // Null is refused here, although applyDevmode() would take it as no change.
    if (!dm || !applyDevmode(dm, &s)) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    settings() = s;
    return TRUE;
}

// Returns the size needed in every case and writes nothing when the buffer is null or too small,
// so a caller can ask first and allocate after.
DWORD W32SI_GetPrinterDevNames(void *buffer, DWORD size) {
    const char *names[] = {W32SI_PRINTER_DRIVER_NAME, W32SI_DEFAULT_PRINTER_NAME, W32SI_PRINTER_PORT_NAME};
    DWORD need = sizeof(DEVNAMES);
    for (const char *n : names)
        need += (DWORD)std::strlen(n) + 1;
    if (!buffer || size < need)
        return need;
    auto *base = static_cast<char *>(buffer);
    DEVNAMES dn{};
    DWORD at = sizeof(DEVNAMES);
    WORD *offsets[] = {&dn.wDriverOffset, &dn.wDeviceOffset, &dn.wOutputOffset};
    // Offsets count from the start of the block, with the strings packed behind the structure.
    // That is 8 bytes long, so the first name starts at 8, and after a five-letter name and its
    // terminator the second starts at 14.
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = (WORD)at;
        std::memcpy(base + at, names[i], std::strlen(names[i]) + 1);
        at += (DWORD)std::strlen(names[i]) + 1;
    }
    dn.wDefault = DN_DEFAULTPRN;
    // Filled in as a local and copied, so the caller's buffer needs no particular alignment.
    std::memcpy(base, &dn, sizeof dn);
    return need;
}

// Takes effect with the next StartDocA(), which copies the choice into its job; a document under
// way keeps its form.
void W32SI_SetPrinterVectorOutput(BOOL vector) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    settings().vector = vector != FALSE;
}

// Null or an empty string removes the folder, and an absolute document name then gets its PDF
// beside it again.
void W32SI_SetPrintOutputFolder(LPCSTR folder) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    settings().outputFolder = folder ? folder : "";
}

BOOL W32SI_HasPrintOutputFolder(void) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return settings().outputFolder.empty() ? FALSE : TRUE;
}

int StartDocA(HDC hdc, const DOCINFOA *lpdi) {
    // Atomic, so that jobs started on different threads get different numbers; a failed start uses
    // none up.
    static std::atomic<int> nextJob{1};
    auto dc = printerDC(hdc);
    if (!dc)
        return SP_ERROR;
    // A context runs one job at a time.
    if (!lpdi || dc->job) {
        failWith(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    auto job = std::make_shared<PrintJob>();
    job->finalPath = (lpdi->lpszOutput && *lpdi->lpszOutput) ? lpdi->lpszOutput : defaultOutputPath(lpdi);
    for (char &c : job->finalPath) {
        if (c == '\\')
            c = '/';
    }
    // The name is the program's; the PDF is written under the system's spelling of it.
    job->finalPath = W32SI_SystemPath(job->finalPath.c_str());
    // The PDF is written under a fresh name in the same folder and renamed when complete: a name
    // the folder cannot hold (longer than the system's limit) is refused now, not by the rename
    // once the whole document is drawn.
    size_t slash = job->finalPath.rfind('/');
    const std::string leaf = slash == std::string::npos ? job->finalPath : job->finalPath.substr(slash + 1);
    if (leaf.size() > NAME_MAX) {
        failWith(ERROR_FILENAME_EXCED_RANGE);
        return SP_ERROR;
    }
    // "a.pdf" gives "./.print-XXXXXX" and "/tmp/a.pdf" gives "/tmp/.print-XXXXXX". Staying in the
    // same folder keeps the later rename on one file system, which rename() requires.
    std::string folder = slash == std::string::npos ? "." : job->finalPath.substr(0, slash);
    std::string temp = (folder.empty() ? std::string("") : folder) + "/.print-XXXXXX";
    if (slash == 0)
        temp = "/.print-XXXXXX";
    // mkstemp() replaces the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        failWith(ERROR_OPEN_FAILED);
        return SP_ERROR;
    }
    // The finished file gets the permissions of any file the user creates, not mkstemp's 0600.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    // From here on the job owns the file, and the failure return below removes it through the
    // destructor.
    job->tempPath = name.data();
    const DeviceInfo &d = dc->device;
    // The sheet is the full paper in points, margins included: 2550 * 72 / 300 = 612 for Letter.
    job->pdf = cairo_pdf_surface_create(job->tempPath.c_str(), d.physicalWidth * 72.0 / d.dpiX,
                                        d.physicalHeight * 72.0 / d.dpiY);
    if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) {
        failWith(ERROR_OPEN_FAILED);
        return SP_ERROR; // the job's destructor removes the temporary file
    }
    {
        std::lock_guard<std::mutex> lock(settingsMutex());
        job->vector = settings().vector;
    }
    // Stored last, so a failure above leaves the context without a job and StartDocA() can be
    // tried again.
    dc->job = std::move(job);
    return nextJob++;
}

int StartPage(HDC hdc) {
    auto dc = printerDC(hdc);
    if (!dc)
        return SP_ERROR;
    if (!dc->job || dc->job->inPage) {
        failWith(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Covers the printable area, not the whole sheet. The raster is made for vector jobs too,
    // since their patches are copied from it.
    auto page = makeBitmap(dc->device.width, dc->device.height, 24);
    if (!page) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return SP_ERROR;
    }
    // Every byte 0xFF makes the page white, like blank paper.
    std::memset(page->bits, 0xFF, page->storage.size());
    dc->bitmap = page;
    if (dc->job->vector)
        dc->job->page = std::make_unique<VectorPage>(dc->job->pdf, dc->device);
    dc->job->inPage = true;
    return 1;
}

int EndPage(HDC hdc) {
    auto dc = printerDC(hdc);
    if (!dc)
        return SP_ERROR;
    if (!dc->job || !dc->job->inPage) {
        failWith(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    PrintJob &job = *dc->job;
    if (job.page) {
        // Must come before the bitmap is released, because pending patches are still read from it.
        // job.pages counts finished pages, so this page is the next number.
        job.page->finish(*dc->bitmap, job.pages + 1, job.finalPath);
        job.page.reset();
    } else {
        writePage(job, *dc->bitmap, dc->device);
    }
    dc->bitmap.reset();
    dc->job->inPage = false;
    ++dc->job->pages;
    // A cairo surface keeps its first error, so one test after the page also catches failures from
    // its drawing.
    if (cairo_surface_status(dc->job->pdf) != CAIRO_STATUS_SUCCESS) {
        failWith(ERROR_WRITE_FAULT);
        return SP_ERROR;
    }
    return 1;
}

int EndDoc(HDC hdc) {
    auto dc = jobDC(hdc);
    if (!dc)
        return SP_ERROR;
    // A page left open is ended first; if that fails, the whole job is dropped and no PDF is
    // delivered.
    if (dc->job->inPage && EndPage(hdc) <= 0) {
        abortPrintJob(*dc);
        return SP_ERROR;
    }
    PrintJob &job = *dc->job;
    // Finishing writes the rest of the PDF, so the status is read after it and before the surface
    // is released. Clearing the pointer keeps the destructor from releasing it again.
    cairo_surface_finish(job.pdf);
    bool ok = cairo_surface_status(job.pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(job.pdf);
    job.pdf = nullptr;
    // The rename replaces an existing file of that name in one step and is skipped when writing
    // failed. Only a failed rename has a meaningful errno.
    if (!ok || rename(job.tempPath.c_str(), job.finalPath.c_str()) != 0) {
        failWith(ok ? W32SI_ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
        abortPrintJob(*dc);
        return SP_ERROR;
    }
    // The file now belongs to the user under its final name; the empty path tells the destructor
    // there is nothing to remove.
    job.tempPath.clear();
    dc->job.reset();
    return 1;
}

// Works with a page open or between pages, and leaves no PDF behind.
int AbortDoc(HDC hdc) {
    auto dc = jobDC(hdc);
    if (!dc)
        return SP_ERROR;
    abortPrintJob(*dc);
    return 1;
}
