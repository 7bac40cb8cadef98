// The handle table, stock objects, pens, brushes, palettes, device contexts and their attributes.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unordered_map>
#include <utility>

#include "gdi_internal.h"
#include "gdi_printer.h"
#include "w32_kernel.h"

namespace w32gdi {

namespace {

// Guards each access to table(). A function-local static is built on first use, so handles can be
// registered even while other source files' static objects are still being constructed.
std::mutex &tableMutex() {
    static std::mutex m;
    return m;
}

// Maps an object's address to a shared reference. While an entry exists the object cannot be
// freed, so its address, which is also its handle, cannot be reused by a new object.
std::unordered_map<void *, std::shared_ptr<Object>> &table() {
    static std::unordered_map<void *, std::shared_ptr<Object>> t;
    return t;
}

} // namespace

void failWith(DWORD code) {
    SetLastError(code);
}

// The reference stored here keeps the object alive after the creating call returns. Registering
// the same object twice just rewrites its one entry; a null object gives a null handle.
HGDIOBJ registerObject(std::shared_ptr<Object> obj) {
    if (!obj)
        return nullptr;
    // The address has to be read before std::move empties obj two lines further down.
    void *h = obj.get();
    std::lock_guard<std::mutex> lock(tableMutex());
    table()[h] = std::move(obj);
    return h;
}

// Returns a shared reference, so the object survives for the caller even if another thread
// unregisters the handle meanwhile. The inner block releases the table lock before flushBatch
// draws, because the mutex is not recursive. No error code is set on a miss: lookup does that for
// its callers, and direct callers must do it themselves.
std::shared_ptr<Object> findObject(HGDIOBJ h) {
    if (!h)
        return nullptr;
    std::shared_ptr<Object> o;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        auto it = table().find(h);
        if (it != table().end())
            o = it->second;
    }
    // A bitmap found by its handle may be read or drawn into.
    if (o && o->kind == Kind::Bitmap)
        flushBatch();
    return o;
}

bool unregisterObject(HGDIOBJ h) {
    std::shared_ptr<Object> keep; // destroyed outside the lock
    // Locals are destroyed in reverse order, so this lock is released before keep drops what may
    // be the last reference. With the two declarations swapped, a destructor such as the one of DC
    // would run while the table is locked.
    std::lock_guard<std::mutex> lock(tableMutex());
    auto it = table().find(h);
    if (it == table().end())
        return false;
    keep = std::move(it->second);
    table().erase(it);
    return true;
}

// The flush comes before the handle is checked, so held-back strokes are drawn even when h turns
// out to be invalid.
std::shared_ptr<DC> lookupDC(HDC h) {
    flushBatch();
    return lookup<DC>(h, Kind::DC);
}

std::shared_ptr<DC> lookupDCKeepingBatch(HDC h) {
    return lookup<DC>(h, Kind::DC);
}

namespace {

// The stock flag makes DeleteObject report success without removing the object, and lets a bitmap
// be selected into several contexts at once.
template <class T> std::shared_ptr<T> makeStock() {
    auto o = std::make_shared<T>();
    o->stock = true;
    return o;
}

// Builds the object for one stock index, or null for an index without one. It must not call
// stockObject, which runs it inside call_once: re-entering the same flag would deadlock.
std::shared_ptr<Object> makeStockObject(int i) {
    auto brush = [](UINT style, COLORREF c) {
        auto b = makeStock<Brush>();
        b->style = style;
        b->color = c;
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto p = makeStock<Pen>();
        p->style = style;
        p->color = c;
        return p;
    };
    auto font = [](const char *face, LONG height, LONG weight, BYTE pitchAndFamily) {
        auto f = makeStock<Font>();
        f->lf.lfHeight = height;
        f->lf.lfWeight = weight;
        f->lf.lfPitchAndFamily = pitchAndFamily;
        // Copies at most LF_FACESIZE - 1 characters; lf starts zeroed, so the last byte stays a
        // terminator even for a name that fills the field.
        std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
        return f;
    };
    switch (i) {
    case WHITE_BRUSH:
        return brush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH:
        return brush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH:
        return brush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH:
        return brush(BS_SOLID, 0x404040);
    case BLACK_BRUSH:
        return brush(BS_SOLID, 0);
    case NULL_BRUSH:
        return brush(BS_NULL, 0);
    case DC_BRUSH:
        return brush(BS_SOLID, 0xFFFFFF);
    case WHITE_PEN:
        return pen(PS_SOLID, 0xFFFFFF);
    case BLACK_PEN:
        return pen(PS_SOLID, 0);
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case DC_PEN:
        return pen(PS_SOLID, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return font("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT:
        return font("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_GUI_FONT:
        // A negative height asks for the character height, without internal leading, while the
        // positive heights above ask for the cell height.
        return font("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_PALETTE: {
        auto p = makeStock<Palette>();
        static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto &c : vga)
            p->entries.push_back({c[0], c[1], c[2], 0});
        return p;
    }
    default:
        return nullptr;
    }
}

} // namespace

// The first call builds and registers the whole set, whatever index it asks for; later calls just
// read the array, which no longer changes and so needs no lock. An index inside the range but
// without an object gives null, as does one outside it.
std::shared_ptr<Object> stockObject(int i) {
    static std::once_flag once;
    static std::shared_ptr<Object> objects[DC_PEN + 1];
    std::call_once(once, [] {
        for (int k = 0; k <= DC_PEN; ++k) {
            objects[k] = makeStockObject(k);
            if (objects[k])
                registerObject(objects[k]);
        }
    });
    if (i < 0 || i > DC_PEN)
        return nullptr;
    return objects[i];
}

// The 1 x 1 monochrome bitmap that a memory context holds until another is selected. All callers
// share one object, and the static initialiser makes it once even when several threads ask
// together.
std::shared_ptr<Bitmap> defaultBitmap() {
    static std::shared_ptr<Bitmap> bm = [] {
        auto b = makeBitmap(1, 1, 1);
        b->stock = true;
        registerObject(b);
        return b;
    }();
    return bm;
}

const std::shared_ptr<Pen> &currentPen(const DC &dc) {
    return dc.pen;
}

// A bitmap can outlive the context, so its raw back pointer must be cleared here. The comparison
// matters because a surface context may hold a bitmap that is selected into a different context.
// The clip is a plain C structure, set up when hasClip is true; releasing it otherwise would work
// on uninitialised memory.
DC::~DC() {
    if (bitmap && bitmap->selectedIn == this)
        bitmap->selectedIn = nullptr;
    if (hasClip)
        pixman_region32_fini(&clip);
}

namespace {

// The static casts rely on makeStockObject giving these four indices exactly these types.
void initDC(DC &dc) {
    dc.pen = std::static_pointer_cast<Pen>(stockObject(BLACK_PEN));
    dc.brush = std::static_pointer_cast<Brush>(stockObject(WHITE_BRUSH));
    dc.font = std::static_pointer_cast<Font>(stockObject(SYSTEM_FONT));
    dc.palette = std::static_pointer_cast<Palette>(stockObject(DEFAULT_PALETTE));
}

// Leaves the bitmap null. Callers that want a drawable context set it before registering the
// handle, after which other threads could find the context.
std::shared_ptr<DC> newDC(DCKind kind, const DeviceInfo &dev) {
    auto dc = std::make_shared<DC>();
    dc->dcKind = kind;
    dc->device = dev;
    initDC(*dc);
    return dc;
}

std::mutex &screenMutex() {
    static std::mutex m;
    return m;
}

// Starts with the defaults of DeviceInfo, 1920 x 1080 at 96 dpi and 32 bits, which stay in force
// until the probe or W32SI_SetScreenDevice writes here. Access it with screenMutex held.
DeviceInfo &screenDevice() {
    static DeviceInfo d;
    return d;
}

// The window stand-in's way to learn the real screen before anything reads it; it runs once, on
// the first read, unless the screen was set before.
std::atomic<W32SI_ScreenProbe> gScreenProbe{nullptr};
// Used up by whichever comes first, the probe's run or W32SI_SetScreenDevice.
std::once_flag gScreenProbed;

// Returns a copy, so callers can read it without the lock. While no probe is installed the flag
// stays unused, and a probe installed later still gets its run. The probe is called inside
// call_once, so it must not come back here, for example by creating a display context: that would
// deadlock.
DeviceInfo screen() {
    if (const W32SI_ScreenProbe probe = gScreenProbe.load())
        std::call_once(gScreenProbed, [probe] {
            int width = 0, height = 0, dpi = 0;
            // The answer is taken whole or not at all: 2560 x 1440 with a dpi of 0 leaves the
            // earlier size too. A failed probe is not asked again, since returning normally uses
            // up the flag.
            if (!probe(&width, &height, &dpi) || width <= 0 || height <= 0 || dpi <= 0)
                return;
            std::lock_guard<std::mutex> lock(screenMutex());
            DeviceInfo &d = screenDevice();
            d.width = width;
            d.height = height;
            d.dpiX = d.dpiY = dpi;
        });
    std::lock_guard<std::mutex> lock(screenMutex());
    return screenDevice();
}

bool equalsNoCase(LPCSTR a, const char *b) {
    return a && strcasecmp(a, b) == 0;
}

// The driver name decides for the screen; the device name counts there just when no driver is
// given. The printer is recognised by its device name alone, whatever the driver says. Contexts
// made here have no bitmap, and info selects the information kind for either device.
HDC createDC(LPCSTR driver, LPCSTR device, const DEVMODEA *dm, bool info) {
    if (equalsNoCase(driver, "DISPLAY") || (!driver && equalsNoCase(device, "DISPLAY"))) {
        return (HDC)registerObject(newDC(info ? DCKind::Info : DCKind::Display, screen()));
    }
    if (device && equalsNoCase(device, W32SI_DEFAULT_PRINTER_NAME)) {
        DeviceInfo dev;
        if (!printerDeviceInfo(dm, &dev))
            return nullptr;
        auto dc = newDC(info ? DCKind::Info : DCKind::Printer, dev);
        return (HDC)registerObject(dc);
    }
    failWith(ERROR_INVALID_PARAMETER);
    return nullptr;
}

} // namespace

} // namespace w32gdi

using namespace w32gdi;

HDC CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR, const DEVMODEA *pdm) {
    return createDC(pszDriver, pszDevice, pdm, false);
}

HDC CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR, const DEVMODEA *pdm) {
    return createDC(pszDriver, pszDevice, pdm, true);
}

// Copies the reference's device description, so GetDeviceCaps gives the same answers for both: a
// memory context made from a printer's context reports the printer's dpi. A null handle means the
// screen.
HDC CreateCompatibleDC(HDC hdc) {
    DeviceInfo dev = screen();
    if (hdc) {
        auto ref = lookupDC(hdc);
        if (!ref)
            return nullptr;
        dev = ref->device;
    }
    auto dc = newDC(DCKind::Memory, dev);
    dc->bitmap = defaultBitmap();
    return (HDC)registerObject(dc);
}

// The context shares ownership of the bitmap but does not mark it through selectedIn, so the same
// bitmap can also be selected into a memory context. With origin {10, 20}, device pixel (0, 0) is
// bitmap pixel (10, 20). The limit is in bitmap pixels and is not shifted by the origin.
HDC W32SI_CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT *limit) {
    auto bm = lookup<Bitmap>(surface, Kind::Bitmap);
    if (!bm)
        return nullptr;
    auto dc = newDC(DCKind::Surface, screen());
    dc->bitmap = bm;
    dc->origin = origin;
    if (limit)
        dc->limit = *limit;
    return (HDC)registerObject(dc);
}

// Has an effect just until the screen has been probed or set; after that the stored probe is no
// longer called.
void W32SI_SetScreenDeviceProbe(W32SI_ScreenProbe probe) {
    gScreenProbe.store(probe);
}

// Contexts that already exist keep the device description copied when they were made; the new
// values reach contexts created afterwards.
BOOL W32SI_SetScreenDevice(int width, int height, int bitsPerPixel, int dpi) {
    if (width <= 0 || height <= 0 || dpi <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A screen set on purpose is not replaced by the probe's later.
    std::call_once(gScreenProbed, [] {});
    std::lock_guard<std::mutex> lock(screenMutex());
    DeviceInfo &d = screenDevice();
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bitsPerPixel;
    d.dpiX = d.dpiY = dpi;
    return TRUE;
}

int W32SI_GetScreenDpi() {
    return screen().dpiY;
}

// The local reference keeps the context alive through the whole call, so the print job can be
// aborted and the bitmap released before the handle disappears.
BOOL DeleteDC(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->job)
        abortPrintJob(*dc);
    // The bitmap is released here and not left to the destructor, because another holder of a
    // reference may keep the context alive longer. This way the bitmap can be selected elsewhere
    // at once.
    if (dc->dcKind == DCKind::Memory && dc->bitmap && dc->bitmap->selectedIn == dc.get()) {
        dc->bitmap->selectedIn = nullptr;
    }
    unregisterObject(hdc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return 0;
    const DeviceInfo &d = dc->device;
    // Pixels to millimetres at 25.4 mm per inch, rounded to nearest: 1920 pixels at 96 dpi give
    // 508, and 1080 give 285.75, so 286.
    auto mm = [](int pixels, int dpi) { return (int)std::lround(pixels * 25.4 / dpi); };
    // RC_PALETTE is left out, which agrees with RealizePalette mapping no entries.
    constexpr int raster =
        RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | RC_SCALING;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return d.technology;
    case HORZSIZE:
        return mm(d.width, d.dpiX);
    case VERTSIZE:
        return mm(d.height, d.dpiY);
    case HORZRES:
    case DESKTOPHORZRES:
        return d.width;
    case VERTRES:
    case DESKTOPVERTRES:
        return d.height;
    case BITSPIXEL:
        return d.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case ASPECTX:
    case ASPECTY:
        return 36;
    // The diagonal of a 36 x 36 pixel: the square root of 2592 is about 50.9, rounded to 51.
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return d.dpiX;
    case LOGPIXELSY:
        return d.dpiY;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return d.physicalWidth;
    case PHYSICALHEIGHT:
        return d.physicalHeight;
    case PHYSICALOFFSETX:
        return d.offsetX;
    case PHYSICALOFFSETY:
        return d.offsetY;
    case RASTERCAPS:
        return raster;
    case SHADEBLENDCAPS:
        return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
    case VREFRESH:
        return d.technology == DT_RASDISPLAY ? 60 : 0;
    case BLTALIGNMENT:
        return 0;
    default:
        return 0;
    }
}

// The raw address can be handed out because the static array and the handle table both keep the
// object alive.
HGDIOBJ GetStockObject(int i) {
    auto o = stockObject(i);
    if (!o) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return o.get();
}

// Returns the handle of the object replaced, so that the caller can select it back. The object's
// type picks the slot. The context is looked up without a flush, but findObject still flushes when
// h is a bitmap.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    // Held-back lines keep their pen; a bitmap or a clipping region draws them first.
    auto dc = lookupDCKeepingBatch(hdc);
    if (!dc)
        return nullptr;
    auto o = findObject(h);
    if (!o) {
        failWith(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (o->kind) {
    case Kind::Pen: {
        // The address is read before the assignment, which may drop the last reference to a pen
        // whose handle was already deleted. In that case the returned handle is no longer in the
        // table and cannot be selected again.
        HGDIOBJ old = dc->pen.get();
        dc->pen = std::static_pointer_cast<Pen>(o);
        return old;
    }
    case Kind::Brush: {
        HGDIOBJ old = dc->brush.get();
        dc->brush = std::static_pointer_cast<Brush>(o);
        return old;
    }
    case Kind::Font: {
        HGDIOBJ old = dc->font.get();
        dc->font = std::static_pointer_cast<Font>(o);
        return old;
    }
    case Kind::Region: {
        // For a region the result is its complexity, or HGDI_ERROR.
        int type = SelectClipRgn(hdc, (HRGN)h);
        return type == ERROR ? HGDI_ERROR : (HGDIOBJ)(INT_PTR)type;
    }
    case Kind::Bitmap: {
        auto bm = std::static_pointer_cast<Bitmap>(o);
        if (dc->dcKind != DCKind::Memory) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // This has to come before the selectedIn test: a bitmap already selected here has
        // selectedIn set to this very context and would be refused.
        if (bm == dc->bitmap)
            return h;
        // A bitmap is drawn into through one memory context at a time; the stock 1 x 1
        // bitmap is shared by all of them.
        if (!bm->stock && bm->selectedIn) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ old = dc->bitmap.get();
        // The old bitmap may be the shared stock one, which carries no mark, so the pointer is
        // compared before it is cleared.
        if (dc->bitmap && dc->bitmap->selectedIn == dc.get())
            dc->bitmap->selectedIn = nullptr;
        dc->bitmap = bm;
        if (!bm->stock)
            bm->selectedIn = dc.get();
        return old;
    }
    default:
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Device contexts are refused, as they have to go through DeleteDC, which also ends a print job.
// Deleting a stock object succeeds and changes nothing.
BOOL DeleteObject(HGDIOBJ ho) {
    // Held-back lines keep their pens; a bitmap found here is drawn into first.
    auto o = findObject(ho);
    if (!o || o->kind == Kind::DC) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->stock)
        return TRUE;
    // An object still selected stays alive inside its device context until it is replaced;
    // its handle is gone at once.
    unregisterObject(ho);
    return TRUE;
}

int GetObjectA(HANDLE h, int c, LPVOID pv) {
    auto o = findObject(h);
    if (!o) {
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Answers with the record's size when pv is null, otherwise copies what fits and returns that
    // count: a 40-byte buffer for a 60-byte LOGFONTA gets the first 40 bytes and the result 40.
    auto give = [&](const void *rec, int size) {
        if (!pv)
            return size;
        int n = std::min(c, size);
        if (n <= 0) {
            failWith(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::memcpy(pv, rec, (size_t)n);
        return n;
    };
    switch (o->kind) {
    case Kind::Bitmap: {
        auto &b = static_cast<Bitmap &>(*o);
        BITMAP bm{};
        bm.bmWidth = b.width;
        bm.bmHeight = b.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (WORD)b.bpp;
        // Bitmaps other than DIB sections report rows rounded up to 16 bits, although they are
        // stored padded to 4 bytes. Ten pixels at 1 bit give (10 + 15) / 16 * 2 = 2 bytes here,
        // against a stored stride of 4. Their bits are not exposed, so the caller sees no
        // mismatch.
        bm.bmWidthBytes = b.dibSection ? b.stride : ((b.width * b.bpp + 15) / 16) * 2;
        bm.bmBits = b.dibSection ? b.bits : nullptr;
        // A DIB section gives the long record for a size query or a buffer that holds all of it.
        // With a smaller buffer the caller gets the plain BITMAP below, still with the address of
        // the bits.
        if (b.dibSection && (!pv || c >= (int)sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = bm;
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = b.width;
            // The DIB convention marks top-down rows with a negative height.
            ds.dsBmih.biHeight = b.topDown ? -b.height : b.height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = (WORD)b.bpp;
            // Of the two 16-bit layouts, 5-5-5 is what BI_RGB implies, so just 5-6-5 is flagged as
            // BI_BITFIELDS. The masks below are filled in for both.
            ds.dsBmih.biCompression = b.bpp == 16 && b.rgb565 ? BI_BITFIELDS : BI_RGB;
            ds.dsBmih.biSizeImage = (DWORD)(b.stride * b.height);
            ds.dsBmih.biClrUsed = b.bpp <= 8 ? (DWORD)b.palette.size() : 0;
            if (b.bpp == 16) {
                ds.dsBitfields[0] = b.rgb565 ? 0xF800 : 0x7C00;
                ds.dsBitfields[1] = b.rgb565 ? 0x07E0 : 0x03E0;
                ds.dsBitfields[2] = 0x001F;
            }
            return give(&ds, sizeof ds);
        }
        return give(&bm, sizeof bm);
    }
    case Kind::Brush: {
        auto &b = static_cast<Brush &>(*o);
        LOGBRUSH lb{b.style, b.color, 0};
        return give(&lb, sizeof lb);
    }
    case Kind::Pen: {
        auto &p = static_cast<Pen &>(*o);
        if (p.extended) {
            EXTLOGPEN ep{};
            // Puts back together the flags that ExtCreatePen split up with its masks. A cosmetic
            // pen needs no type bit, since PS_COSMETIC is 0.
            ep.elpPenStyle = (DWORD)(p.style | p.endCap | p.join | (p.geometric ? PS_GEOMETRIC : 0));
            ep.elpWidth = (DWORD)p.width;
            ep.elpBrushStyle = BS_SOLID;
            ep.elpColor = p.color;
            return give(&ep, sizeof ep);
        }
        LOGPEN lp{(UINT)p.style, {p.width, 0}, p.color};
        return give(&lp, sizeof lp);
    }
    case Kind::Font:
        return give(&static_cast<Font &>(*o).lf, sizeof(LOGFONTA));
    case Kind::Palette: {
        WORD n = (WORD) static_cast<Palette &>(*o).entries.size();
        return give(&n, sizeof n);
    }
    default:
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
}

// Pens and brushes.

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    // PS_USERSTYLE and PS_ALTERNATE lie above this range and are refused here.
    if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Pen>();
    // A negative width becomes 0, a one-pixel pen. The style test then uses this clamped value:
    // PS_DASH with width 3 turns solid, with width 1 it stays dashed.
    p->width = std::max(0, cWidth);
    // Wide pens of the broken styles draw solid, with round ends and joins.
    p->style = (p->width > 1 && iStyle != PS_NULL && iStyle != PS_INSIDEFRAME) ? PS_SOLID : iStyle;
    p->color = color;
    return (HPEN)registerObject(p);
}

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH *plbrush, DWORD cStyle, const DWORD *pstyle) {
    int style = (int)(iPenStyle & PS_STYLE_MASK);
    bool geometric = (iPenStyle & PS_TYPE_MASK) == (DWORD)PS_GEOMETRIC;
    // A cosmetic pen must have width 1, and a user style needs 1 to 16 lengths. The upper limit on
    // the width also keeps the later cast to int from overflowing. PS_ALTERNATE is above
    // PS_USERSTYLE and so is refused.
    if (!plbrush || style > PS_USERSTYLE || (!geometric && cWidth != 1) ||
        (style == PS_USERSTYLE && (!pstyle || cStyle == 0 || cStyle > 16)) || cWidth > 100000) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Pen>();
    p->extended = true;
    p->geometric = geometric;
    // A null brush makes the pen invisible whatever style was asked for.
    p->style = plbrush->lbStyle == BS_NULL ? PS_NULL : style;
    p->width = (int)cWidth;
    p->color = plbrush->lbColor;
    p->endCap = (int)(iPenStyle & PS_ENDCAP_MASK);
    p->join = (int)(iPenStyle & PS_JOIN_MASK);
    if (style == PS_USERSTYLE)
        p->userStyle.assign(pstyle, pstyle + cStyle);
    return (HPEN)registerObject(p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_shared<Brush>();
    b->color = color;
    return (HBRUSH)registerObject(b);
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    auto src = lookup<Bitmap>(hbm, Kind::Bitmap);
    if (!src)
        return nullptr;
    // The brush keeps its own copy: the bitmap may be deleted once the brush exists.
    auto copy = makeBitmap(src->width, src->height, src->bpp);
    if (!copy) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The same pixel value means another colour under another palette or 16-bit layout, so both
    // must come along with the pixels.
    copy->palette = src->palette;
    copy->rgb565 = src->rgb565;
    // Copies through row() because topDown is not carried over: the two bitmaps may store their
    // rows in opposite order, and one block copy would then turn the pattern upside down.
    for (int y = 0; y < src->height; ++y)
        std::memcpy(copy->row(y), src->row(y), (size_t)src->stride);
    auto b = std::make_shared<Brush>();
    b->style = BS_PATTERN;
    b->pattern = copy;
    return (HBRUSH)registerObject(b);
}

// Palettes.

HPALETTE CreatePalette(const LOGPALETTE *plpal) {
    // An empty palette is refused, as is any version number other than 0x300.
    if (!plpal || plpal->palNumEntries == 0 || plpal->palVersion != 0x300) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Palette>();
    p->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return (HPALETTE)registerObject(p);
}

// Both handles are checked before anything changes, so a bad palette handle leaves the current
// palette selected.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
    auto dc = lookupDC(hdc);
    auto pal = lookup<Palette>(hPal, Kind::Palette);
    if (!dc || !pal)
        return nullptr;
    HPALETTE old = (HPALETTE)dc->palette.get();
    dc->palette = pal;
    return old;
}

UINT RealizePalette(HDC hdc) {
    if (!lookupDC(hdc))
        return (UINT)GDI_ERROR;
    return 0; // a true-colour device maps no entries
}

// Drops the palette flags in the high byte and keeps the rest: 0x02FF8040 gives 0x00FF8040.
COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    if (!lookupDC(hdc))
        return CLR_INVALID;
    return plainColor(color);
}

// Attributes.

namespace {

// Runs f on the context and returns its result, or failure when the handle is bad, in which case
// lookup has set the error code. T is deduced from failure alone, so the result of f is converted
// to that type. Held-back strokes stay held, so f must not read or draw pixels.
template <class T, class F> T withDC(HDC hdc, T failure, F f) {
    auto dc = lookupDCKeepingBatch(hdc);
    if (!dc)
        return failure;
    return f(*dc);
}

} // namespace

// As in the other setters built on std::exchange, the old value is returned so that the caller can
// restore it.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return withDC(hdc, CLR_INVALID, [&](DC &dc) { return std::exchange(dc.textColor, color); });
}
COLORREF GetTextColor(HDC hdc) {
    return withDC(hdc, CLR_INVALID, [](DC &dc) { return dc.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return withDC(hdc, CLR_INVALID, [&](DC &dc) { return std::exchange(dc.bkColor, color); });
}
COLORREF GetBkColor(HDC hdc) {
    return withDC(hdc, CLR_INVALID, [](DC &dc) { return dc.bkColor; });
}

int SetBkMode(HDC hdc, int mode) {
    // Checked before the context is looked up, so a bad mode changes nothing. Valid modes start at
    // 1, which leaves 0 free to signal failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withDC(hdc, 0, [&](DC &dc) { return std::exchange(dc.bkMode, mode); });
}
int GetBkMode(HDC hdc) {
    return withDC(hdc, 0, [](DC &dc) { return dc.bkMode; });
}

int SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withDC(hdc, 0, [&](DC &dc) { return std::exchange(dc.rop2, rop2); });
}
int GetROP2(HDC hdc) {
    return withDC(hdc, 0, [](DC &dc) { return dc.rop2; });
}

int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withDC(hdc, 0, [&](DC &dc) { return std::exchange(dc.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc) {
    return withDC(hdc, 0, [](DC &dc) { return dc.stretchMode; });
}

// Failure is GDI_TA_ERROR here and not 0, because 0 is a valid alignment and the initial one. The
// flags are stored unchecked.
UINT SetTextAlign(HDC hdc, UINT align) {
    return withDC(hdc, GDI_TA_ERROR, [&](DC &dc) { return std::exchange(dc.textAlign, align); });
}
UINT GetTextAlign(HDC hdc) {
    return withDC(hdc, GDI_TA_ERROR, [](DC &dc) { return dc.textAlign; });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return withDC(hdc, FALSE, [&](DC &dc) {
        // The old origin has to be written out before it is overwritten; a null pointer means the
        // caller does not want it.
        if (lppt)
            *lppt = dc.viewportOrg;
        dc.viewportOrg = {x, y};
        return TRUE;
    });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    if (!lppoint) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return withDC(hdc, FALSE, [&](DC &dc) {
        *lppoint = dc.viewportOrg;
        return TRUE;
    });
}

// Goes through lookupDC so that held-back strokes are on the bitmap before the caller touches its
// memory. The row address points into the bitmap and is valid just while that bitmap lives.
BOOL W32SI_GetSurfaceInfo(HDC hdc, W32SI_SurfaceInfo *info) {
    auto dc = lookupDC(hdc);
    if (!dc || !info)
        return FALSE;
    if (!dc->bitmap) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Bitmap &b = *dc->bitmap;
    info->topRow = b.row(0);
    // The sign lets a caller reach row y as topRow + y * stride in either layout. With 3 bottom-up
    // rows of 8 bytes, row 0 starts at byte 16 and row 1 at byte 8, so the step is -8.
    info->stride = b.topDown ? b.stride : -b.stride;
    info->width = b.width;
    info->height = b.height;
    info->bitsPerPixel = b.bpp;
    info->origin = dc->origin;
    // Without a limit the whole bitmap is reported, so callers need no separate case.
    info->limit = dc->limit.value_or(RECT{0, 0, b.width, b.height});
    return TRUE;
}
