// Window surfaces and painting. Every shown top-level window keeps its picture in a surface, a
// 32-bit DIB of its window rectangle; window device contexts draw into it (a child window's into
// its top-level window's surface at its place), clipped to the client area or, under BeginPaint,
// to the update region. The screen is the surfaces composed in z-order. Caption, frame and menu
// bar are drawn into the surface by the window manager itself, never by the program.

#include <algorithm>
#include <cstring>
#include <map>

#include <png.h>

#include "w32_gdi_functions.h"
#include "w32u_internal.h"
#include "w32u_walkthrough.h"

namespace w32u {

// Works out how much non-client space each side of a window needs. The edge goes on all four
// sides, and the caption and menu bar heights are then added to the top only, so f.top is where
// the client area starts. Popup and child windows return early, before hasMenu is even looked at.
Frame FrameOf(DWORD style, DWORD exStyle, bool hasMenu) {
    Frame f;
    if (style & WS_POPUP) // popups draw their own frames; they have no non-client area
        return f;
    if (style & WS_CHILD)
        return f;
    // The tests run from the thickest edge down and the first match wins, so a window with both
    // WS_THICKFRAME and WS_BORDER gets kThickFrame.
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = kThickFrame;
    else if ((style & WS_DLGFRAME) || (style & WS_CAPTION) == WS_CAPTION)
        edge = kFixedFrame;
    else if (style & WS_BORDER)
        edge = kBorder;
    f.left = f.right = f.bottom = f.top = edge;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask has to match; testing
    // for any bit of it would give a caption to a window that only has a border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.caption = ScaledToScreen((exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption);
        f.top += f.caption;
    }
    if (hasMenu) {
        f.menuBar = ScaledToScreen(kMenuBar);
        f.top += f.menuBar;
    }
    return f;
}

// The product is taken in 64 bits because two sides within the limit can still overflow 32: 32767
// * 32767 * 4 is 4294705156. At full width, 16384 rows (2147418112 bytes) pass and 16385 rows
// (2147549180 bytes) do not.
bool SurfaceSizeAllowed(LONG width, LONG height) {
    // The GDI stand-in's bitmaps are at most 2 GiB and 32767 pixels a side.
    return width >= 0 && height >= 0 && width <= 32767 && height <= 32767 &&
           int64_t(width) * height * 4 < (int64_t(1) << 31);
}

// The pixel pointer points into the bitmap's own memory, so it has to be cleared along with the
// bitmap. Zeroing the size also tells FitSurface that there is no old picture to copy.
void FreeSurface(Window &w) {
    if (w.surface)
        DeleteObject(w.surface);
    w.surface = nullptr;
    w.pixels = nullptr;
    w.surfaceWidth = w.surfaceHeight = 0;
}

// Makes the surface match the window rectangle, keeping the old picture at the top left. The
// replacement is complete before the old surface is given up, so a failure returns false with the
// last error set and leaves the window's existing surface as it was.
bool FitSurface(Window &w) {
    // A window of zero width or height still gets a surface of at least one pixel a side.
    const int width = std::max<LONG>(1, w.rect.right - w.rect.left);
    const int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
    if (w.surface && width == w.surfaceWidth && height == w.surfaceHeight)
        return true;
    if (!SurfaceSizeAllowed(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    auto *pixels = static_cast<uint32_t *>(bits);
    const uint32_t background = 0x00FFFFFF;
    // White first, then the old picture over it. Growing from 100x50 to 120x40 copies 100 pixels
    // in each of rows 0 to 39 and leaves columns 100 to 119 white. After FreeSurface the old
    // height is 0, so the copy loop does not run and the null pixel pointer is not read.
    std::fill(pixels, pixels + size_t(width) * size_t(height), background);
    // The picture stays where it was; what the window grew by is new.
    for (int y = 0; y < std::min(height, w.surfaceHeight); ++y)
        std::memcpy(pixels + size_t(y) * width, w.pixels + size_t(y) * w.surfaceWidth,
                    size_t(std::min(width, w.surfaceWidth)) * 4);
    // Only now may the old surface go, since the loop above was still reading from w.pixels.
    FreeSurface(w);
    w.surface = bitmap;
    w.pixels = pixels;
    w.surfaceWidth = width;
    w.surfaceHeight = height;
    w.dirty = true;
    return true;
}

// Adds a rectangle in client coordinates, or the whole client area for null, to the update region.
// It is first cut to the client area: with a 200x100 client, {150, -10, 300, 40} becomes {150, 0,
// 200, 40}. If nothing is left, both the region and the erase flag stay unchanged. InvalidateRect
// calls this with the state mutex held.
void InvalidateClient(Window &w, const RECT *rect, bool erase) {
    const RECT client = ClientInWindow(w);
    RECT r = {0, 0, client.right - client.left, client.bottom - client.top};
    if (rect) {
        r.left = std::max(r.left, rect->left);
        r.top = std::max(r.top, rect->top);
        r.right = std::min(r.right, rect->right);
        r.bottom = std::min(r.bottom, rect->bottom);
    }
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    HRGN add = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    // The window owns its update region. The first rectangle's region is handed over as it is;
    // later ones are merged in and the temporary is deleted.
    if (!w.update)
        w.update = add;
    else {
        CombineRgn(w.update, w.update, add, RGN_OR);
        DeleteObject(add);
    }
    // An erase request sticks: a later invalidation without erase does not cancel it.
    w.erase = w.erase || erase;
}

COLORREF DesktopColour() {
    return GetSysColor(COLOR_BACKGROUND);
}

} // namespace w32u

using namespace w32u;

namespace {

// Paint marks contexts from BeginPaint, and EndPaint accepts no other kind.
enum class DCKind { Client, Window, Screen, Paint };

// What has to be remembered about a context handed to the program, so that giving it back can be
// checked against the window it came from. The window is null for a screen context.
struct WindowDC {
    HWND window;
    DCKind kind;
    // Also holds the throw-away bitmap GetDC makes for a window without a surface. Null when the
    // context draws into a real surface, which the window owns.
    HBITMAP screenBitmap; // the composed screen behind a screen context
};

// Guards only the table of contexts. GetDC takes it while already holding the state mutex, so code
// holding this lock must not go on to take the state mutex. The mutex is never freed, which keeps
// it usable while static objects are being destroyed.
std::mutex &WindowDCLock() {
    static auto *lock = new std::mutex;
    return *lock;
}

// Callers must hold WindowDCLock for as long as they use the map or an iterator into it.
std::map<HDC, WindowDC> &WindowDCs() {
    static auto *dcs = new std::map<HDC, WindowDC>;
    return *dcs;
}

// A COLORREF keeps red in its lowest byte, while a surface pixel keeps blue there. RGB(255, 128,
// 0) is 0x000080FF as a COLORREF and becomes 0x00FF8000.
uint32_t ToPixel(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Under the lock: a device context on the surface of a window's top-level window, with the
// window's client origin (or, for the whole window, its window origin) at device (0, 0) and
// drawing limited to that area; null when the window has no surface.
HDC SurfaceDC(State &s, Window &w, bool wholeWindow) {
    // Only the top-level window's surface is drawn into, so a child's context is one on its
    // top-level window's surface, shifted and clipped to the child's place.
    Window *top = TopLevelOf(s, &w);
    if (!top || !top->surface)
        return nullptr;
    const POINT origin = ClientOriginOnScreen(s, w);
    const POINT topOrigin = {top->rect.left, top->rect.top};
    RECT limit;
    POINT at;
    // A child takes the other branch even when the whole window is asked for; FrameOf gives child
    // windows no frame.
    if (wholeWindow && &w == top) {
        at = {0, 0};
        limit = {0, 0, top->surfaceWidth, top->surfaceHeight};
    } else {
        // Screen positions become surface positions by subtracting the top-level window's corner.
        // With that window at (100, 50) and the client origin at (104, 73), the offset is (4, 23),
        // and a 200x100 client is limited to {4, 23, 204, 123}.
        at = {origin.x - topOrigin.x, origin.y - topOrigin.y};
        const RECT client = ClientInWindow(w);
        limit = {at.x, at.y, at.x + (client.right - client.left), at.y + (client.bottom - client.top)};
    }
    // Set when the context is made, because drawing through it later does not pass through here;
    // PresentSurfaces skips windows that are not dirty.
    top->dirty = true;
    return W32SI_CreateSurfaceDC(top->surface, at, &limit);
}

// A null context is passed through unrecorded, so callers can hand over the result of SurfaceDC
// without checking it.
HDC RememberDC(HDC dc, HWND hwnd, DCKind kind, HBITMAP screen = nullptr) {
    if (dc) {
        std::lock_guard guard(WindowDCLock());
        WindowDCs()[dc] = WindowDC{hwnd, kind, screen};
    }
    return dc;
}

// Takes a context out of the table and deletes it, but only if it was recorded for this same
// window; otherwise nothing changes and the result is false. The record is copied out so that the
// deletions happen after the lock is released.
bool ForgetDC(HDC dc, HWND hwnd, DCKind *kind) {
    WindowDC record{};
    {
        std::lock_guard guard(WindowDCLock());
        auto it = WindowDCs().find(dc);
        if (it == WindowDCs().end() || it->second.window != hwnd)
            return false;
        record = it->second;
        WindowDCs().erase(it);
    }
    if (kind)
        *kind = record.kind;
    // The context goes first because the bitmap is still selected into it, and GDI does not delete
    // a selected bitmap.
    DeleteDC(dc);
    if (record.screenBitmap)
        DeleteObject(record.screenBitmap);
    return true;
}

// Composes the screen: the desktop, then every shown top-level window from the bottom up.
std::vector<uint32_t> ComposeScreen(int *width, int *height) {
    int dpi;
    TheBackend().ScreenGeometry(width, height, &dpi);
    State &s = S();
    // This mutex is not recursive, so ComposeScreen must be called without it; GetDC composes the
    // screen before it locks.
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<uint32_t> screen(size_t(*width) * size_t(*height), ToPixel(DesktopColour()));
    // The list runs from the top window down, so it is walked backwards and higher windows
    // overwrite lower ones.
    for (auto it = s.topLevel.rbegin(); it != s.topLevel.rend(); ++it) {
        Window *w = Find(s, *it, false);
        if (!w || !w->pixels || !(w->style & WS_VISIBLE) || w->placement == Placement::Minimized)
            continue;
        // Only the part on the screen is copied. A window 100 pixels wide at left -20 gives x0 = 0
        // and x1 = 80, and each row is read from the window's column 20.
        const int x0 = std::max<LONG>(0, w->rect.left),
                  x1 = std::min<LONG>(*width, w->rect.left + w->surfaceWidth);
        for (int y = std::max<LONG>(0, w->rect.top);
             y < std::min<LONG>(*height, w->rect.top + w->surfaceHeight); ++y) {
            // A window wholly off to one side has x1 at or below x0; without this test the length
            // would go negative and turn into a huge size_t.
            if (x0 >= x1)
                break;
            std::memcpy(&screen[size_t(y) * *width + x0],
                        w->pixels + size_t(y - w->rect.top) * w->surfaceWidth + (x0 - w->rect.left),
                        size_t(x1 - x0) * 4);
        }
    }
    for (uint32_t &p : screen)
        p &= 0x00FFFFFF; // raster operations may have touched the unused top byte
    return screen;
}

// Where the update region is, as a region the caller owns (client coordinates), or null.
HRGN CopyUpdate(const Window &w) {
    if (!w.update)
        return nullptr;
    // CombineRgn needs an existing region as its destination, hence the empty one.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, w.update, nullptr, RGN_COPY);
    return copy;
}

// The region and the erase flag go together, so a validated window keeps no leftover erase
// request.
void ClearUpdate(Window &w) {
    if (w.update)
        DeleteObject(w.update);
    w.update = nullptr;
    w.erase = false;
}

// Writes the pixels as an 8-bit RGB file. The stride counts pixels, not bytes, and may exceed the
// width, which lets a part of a larger picture be written without copying it out first.
bool WritePng(const char *path, const uint32_t *pixels, int width, int height, int stride) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    // With no error callbacks given, libpng reports an error by jumping back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // Declared before setjmp so that a jump back from libpng does not skip its destructor.
    std::vector<png_byte> row(size_t(width) * 3);
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = pixels[size_t(y) * stride + x];
                // The top byte is dropped and the rest goes out red first: 0x00FF8000 is written
                // as FF 80 00.
                row[size_t(x) * 3] = png_byte(p >> 16);
                row[size_t(x) * 3 + 1] = png_byte(p >> 8);
                row[size_t(x) * 3 + 2] = png_byte(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose comes first in the expression so the file is closed even after a libpng error, and a
    // failure to flush the last data counts as a failed write.
    return std::fclose(file) == 0 && ok;
}

} // namespace

namespace w32u {

bool walk::WritePngFile(const char *path, const uint32_t *pixels, int width, int height, int stride) {
    return WritePng(path, pixels, width, height, stride);
}

// Draws the frame, caption and menu bar of a top-level window into its surface. Everything needed
// from the window is copied under the lock and the drawing is done after its release. Nothing
// happens for a child, a window without a surface or one without a frame.
void PaintNonClient(HWND hwnd) {
    HDC dc;
    Frame f;
    RECT whole;
    std::string title;
    bool active;
    std::vector<MenuBarItem> bar;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd, false);
        if (!w || w->parent || !w->surface)
            return;
        f = FrameOf(w->style, w->exStyle, w->menu != nullptr);
        if (f.top == 0 && f.left == 0)
            return;
        dc = SurfaceDC(s, *w, true);
        whole = {0, 0, w->surfaceWidth, w->surfaceHeight};
        title = w->text;
        // The caption gets the active colours only if the window is active in the calling thread's
        // queue.
        active = QueueOfThisThread(s).active == hwnd;
        if (f.menuBar)
            bar = MenuBarLayout(s, *w);
    }
    if (!dc)
        return;
    const int edge = f.left;
    // The frame: a raised 3-D border around the whole window; the client area is the program's.
    const RECT strips[] = {{0, 0, whole.right, f.top},
                           {0, f.top, f.left, whole.bottom},
                           {whole.right - f.right, f.top, whole.right, whole.bottom},
                           {0, whole.bottom - f.bottom, whole.right, whole.bottom}};
    // The strips cover only the space outside the client area, so the program's picture survives a
    // repaint of the frame.
    for (const RECT &strip : strips)
        FillRect(dc, &strip, GetSysColorBrush(COLOR_3DFACE));
    RECT r = whole;
    HBRUSH light = GetSysColorBrush(COLOR_3DHIGHLIGHT), dark = GetSysColorBrush(COLOR_3DDKSHADOW);
    RECT top = {r.left, r.top, r.right, r.top + 1}, leftEdge = {r.left, r.top, r.left + 1, r.bottom};
    RECT bottom = {r.left, r.bottom - 1, r.right, r.bottom},
         rightEdge = {r.right - 1, r.top, r.right, r.bottom};
    // The dark lines come after the light ones, so the two corners they share, top right and
    // bottom left, end up dark.
    FillRect(dc, &top, light);
    FillRect(dc, &leftEdge, light);
    FillRect(dc, &bottom, dark);
    FillRect(dc, &rightEdge, dark);
    if (f.caption) {
        // The caption fill stops one row short of its height. With an edge of 4 and a caption of
        // 20 it covers rows 4 to 22, and row 23 keeps the face colour as a dividing line.
        RECT caption = {edge, edge, whole.right - edge, edge + f.caption - 1};
        FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ old = SelectObject(dc, MenuFont());
        RECT text = caption;
        text.left += ScaledToScreen(4);
        // DT_NOPREFIX draws an ampersand in a title as it is. The menu items below leave the flag
        // out, so there an ampersand underlines the next letter.
        DrawTextA(dc, title.c_str(), int(title.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    if (f.menuBar) {
        const int barTop = edge + f.caption;
        RECT strip = {edge, barTop, whole.right - edge, barTop + f.menuBar};
        FillRect(dc, &strip, GetSysColorBrush(COLOR_MENU));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, MenuFont());
        for (const MenuBarItem &item : bar) {
            RECT cell = item.rect;
            const bool lit = (item.flags & MF_HILITE) != 0;
            if (lit)
                FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
            // Grayed wins over highlighted for the text, though a grayed item still gets the
            // highlight background.
            SetTextColor(dc, GetSysColor((item.flags & MF_GRAYED) ? COLOR_GRAYTEXT
                                         : lit                    ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_MENUTEXT));
            DrawTextA(dc, item.text.c_str(), int(item.text.size()), &cell,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        SelectObject(dc, old);
    }
    // This context was never entered in the table by RememberDC, so it is deleted directly.
    DeleteDC(dc);
}

// Hands the picture of each changed top-level window to the back end, always as the whole surface.
void PresentSurfaces() {
    struct Part {
        HWND hwnd;
        RECT rect;
        SurfacePixels pixels;
    };
    std::vector<Part> parts;
    State &s = S();
    // Held until the function returns, so the back end's Present must not call anything that takes
    // the state mutex.
    std::unique_lock<std::mutex> lock(s.mutex);
    for (HWND h : s.topLevel) {
        Window *w = Find(s, h, false);
        // A window passed over here for want of a native window or pixels stays dirty, so a later
        // call can still present it.
        if (!w || !w->dirty || !w->native || !w->pixels)
            continue;
        w->dirty = false;
        parts.push_back(Part{h, RECT{0, 0, w->surfaceWidth, w->surfaceHeight},
                             SurfacePixels{w->pixels, w->surfaceWidth, w->surfaceHeight, w->surfaceWidth}});
    }
    // The back end copies the pixels at once; the lock keeps the surfaces alive meanwhile.
    for (const Part &p : parts)
        TheBackend().Present(p.hwnd, p.rect, p.pixels);
}

} // namespace w32u

// Gives one of three contexts: a copy of the screen for a null window, the client area within the
// top-level surface, or a throw-away bitmap when there is no surface.
HDC GetDC(HWND hWnd) {
    State &s = S();
    if (!hWnd) {
        int width, height;
        std::vector<uint32_t> screen = ComposeScreen(&width, &height);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = dc ? CreateCompatibleBitmap(dc, width, height) : nullptr;
        if (!bitmap) {
            if (dc)
                DeleteDC(dc);
            return Fail(ERROR_NOT_ENOUGH_MEMORY, HDC(nullptr));
        }
        // A screen context is a snapshot. Later drawing in the windows does not show up in it, and
        // what is drawn into it reaches no window.
        SelectObject(dc, bitmap);
        W32SI_SurfaceInfo info{};
        if (W32SI_GetSurfaceInfo(dc, &info) && info.bitsPerPixel == 32)
            for (int y = 0; y < height; ++y)
                std::memcpy(info.topRow + ptrdiff_t(y) * info.stride, &screen[size_t(y) * width],
                            size_t(width) * 4);
        return RememberDC(dc, nullptr, DCKind::Screen, bitmap);
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return nullptr;
    HDC dc = SurfaceDC(s, *w, false);
    if (!dc) {
        // A window that is not shown has no picture yet: draw into a throw-away bitmap.
        const RECT client = ClientInWindow(*w);
        dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = dc ? CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right - client.left),
                                                     std::max<LONG>(1, client.bottom - client.top))
                            : nullptr;
        if (!bitmap) {
            if (dc)
                DeleteDC(dc);
            return Fail(ERROR_NOT_ENOUGH_MEMORY, HDC(nullptr));
        }
        SelectObject(dc, bitmap);
        // Passing the bitmap along makes ForgetDC delete it together with the context.
        return RememberDC(dc, hWnd, DCKind::Client, bitmap);
    }
    return RememberDC(dc, hWnd, DCKind::Client);
}

// Unlike GetDC, this gives null for a window without a surface instead of a throw-away bitmap.
HDC GetWindowDC(HWND hWnd) {
    if (!hWnd)
        return GetDC(nullptr);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return nullptr;
    return RememberDC(SurfaceDC(s, *w, true), hWnd, DCKind::Window);
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    DCKind kind;
    if (!ForgetDC(hDC, hWnd, &kind) || kind == DCKind::Paint)
        return 0;
    return 1;
}

BOOL InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!hWnd) { // the whole screen: every window
        // The list holds child windows too, so each window gets its own whole client area
        // invalidated.
        for (auto &[key, w] : s.windows)
            InvalidateClient(*w, nullptr, bErase);
        return TRUE;
    }
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    InvalidateClient(*w, lpRect, bErase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    // Handed on before locking, because InvalidateRect takes the same mutex itself.
    if (!hRgn)
        return InvalidateRect(hWnd, nullptr, bErase);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    const RECT client = ClientInWindow(*w);
    // The caller's region is only read and stays the caller's; what may end up owned by the window
    // is this new region, cut to the client area.
    HRGN add = CreateRectRgn(0, 0, client.right - client.left, client.bottom - client.top);
    CombineRgn(add, add, hRgn, RGN_AND);
    RECT box;
    // A region wholly outside the client area leaves the erase flag alone too.
    if (GetRgnBox(add, &box) == NULLREGION) {
        DeleteObject(add);
        return TRUE;
    }
    if (!w->update)
        w->update = add;
    else {
        CombineRgn(w->update, w->update, add, RGN_OR);
        DeleteObject(add);
    }
    w->erase = w->erase || bErase;
    return TRUE;
}

namespace {

// Takes a region out of the update region, or all of it for null. The region passed in is only
// read, so the caller still owns it.
BOOL Validate(HWND hWnd, HRGN take) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    if (!w->update)
        return TRUE;
    if (!take) {
        ClearUpdate(*w);
        return TRUE;
    }
    // Taking {0, 0, 100, 60} from an update region of {0, 0, 100, 100} leaves rows 60 to 99 to
    // paint, with any erase request still standing.
    CombineRgn(w->update, w->update, take, RGN_DIFF);
    RECT box;
    // An empty region is replaced by null because UpdateWindow and BeginPaint treat any non-null
    // region as something to paint.
    if (GetRgnBox(w->update, &box) == NULLREGION)
        ClearUpdate(*w);
    return TRUE;
}

} // namespace

BOOL ValidateRect(HWND hWnd, const RECT *lpRect) {
    if (!hWnd) // Windows then invalidates and erases every window; the stand-in has no desktop to repaint
        return InvalidateRect(nullptr, nullptr, TRUE);
    HRGN take = lpRect ? CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : nullptr;
    const BOOL ok = Validate(hWnd, take);
    if (take)
        DeleteObject(take);
    return ok;
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) {
    return Validate(hWnd, hRgn);
}

// Copies the update region into the caller's region without validating the window. With bErase, a
// pending background erase is sent now rather than left to BeginPaint.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    bool eraseNow = false;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return ERROR;
        if (!w->update) {
            HRGN empty = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(hRgn, empty, nullptr, RGN_COPY);
            DeleteObject(empty);
            return NULLREGION;
        }
        if (CombineRgn(hRgn, w->update, nullptr, RGN_COPY) == ERROR)
            return ERROR;
        eraseNow = bErase && w->erase;
    }
    // The message is sent after the lock is released, since the window procedure may call
    // functions here that take the same mutex.
    if (eraseNow) {
        HDC dc = GetDC(hWnd);
        if (dc) {
            // Keeps the erase within the part that needs repainting.
            SelectClipRgn(dc, hRgn);
            // Zero means the program did not erase, so the flag stays set and BeginPaint asks
            // again.
            if (SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) {
                State &s = S();
                std::lock_guard<std::mutex> lock(s.mutex);
                // The window is looked up afresh because its procedure may have destroyed it while
                // handling the message.
                if (Window *w = Find(s, hWnd, false))
                    w->erase = false;
            }
            ReleaseDC(hWnd, dc);
        }
    }
    RECT box;
    return GetRgnBox(hRgn, &box);
}

// Uses a temporary region and returns its bounding box. With no update region, or for an unknown
// window, the box is all zeros and the result is FALSE.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetUpdateRgn(hWnd, r, bErase);
    RECT box{};
    if (kind != ERROR)
        GetRgnBox(r, &box);
    DeleteObject(r);
    if (lpRect)
        *lpRect = box;
    return kind != ERROR && kind != NULLREGION;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    if (!lpPaint)
        return Fail(ERROR_INVALID_PARAMETER, HDC(nullptr));
    // Hidden before drawing starts and shown again by EndPaint; the failure paths below show it
    // themselves to keep the calls balanced.
    HideCaret(hWnd);
    HRGN update;
    bool erase;
    HDC dc;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w) {
            ShowCaret(hWnd);
            return nullptr;
        }
        // Copied before it is cleared, and cleared before any program code runs, so whatever is
        // invalidated during the erase message or the painting gathers in a fresh region and is
        // not lost.
        update = CopyUpdate(*w);
        erase = w->erase;
        ClearUpdate(*w); // the window is valid from now on
        dc = SurfaceDC(s, *w, false);
        if (!dc) {
            dc = CreateCompatibleDC(nullptr);
            if (dc)
                SelectObject(dc, CreateCompatibleBitmap(dc, 1, 1));
        }
    }
    std::memset(lpPaint, 0, sizeof *lpPaint);
    if (!dc) {
        if (update)
            DeleteObject(update);
        ShowCaret(hWnd);
        return Fail(ERROR_NOT_ENOUGH_MEMORY, HDC(nullptr));
    }
    RememberDC(dc, hWnd, DCKind::Paint);
    if (update) {
        SelectClipRgn(dc, update);
        GetRgnBox(update, &lpPaint->rcPaint);
        // SelectClipRgn keeps its own copy, so this one can go. Below, the handle serves only to
        // tell whether there was an update region.
        DeleteObject(update);
    } else {
        IntersectClipRect(dc, 0, 0, 0, 0); // nothing to paint
    }
    lpPaint->hdc = dc;
    lpPaint->fErase = TRUE;
    if (erase && update)
        lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// Accepts only a context that BeginPaint recorded for this window. The record is removed at once,
// so a second call with the same structure returns FALSE and does not show the caret again.
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    if (!lpPaint)
        return FALSE;
    {
        std::lock_guard guard(WindowDCLock());
        auto it = WindowDCs().find(lpPaint->hdc);
        if (it == WindowDCs().end() || it->second.window != hWnd || it->second.kind != DCKind::Paint)
            return FALSE;
        WindowDCs().erase(it);
    }
    DeleteDC(lpPaint->hdc);
    ShowCaret(hWnd);
    return TRUE;
}

// Sends WM_PAINT straight to the window procedure, so painting is done by the time this returns.
// Nothing to paint, or a window not shown, still counts as success.
BOOL UpdateWindow(HWND hWnd) {
    bool paint;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        paint = w->update != nullptr && IsShown(s, *w);
    }
    // Decided under the lock but sent outside it, because BeginPaint in the handler locks the same
    // mutex.
    if (paint)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

// Copies the whole surface, frame included, with no gaps between rows. A window that has no
// surface fails with ERROR_INVALID_PARAMETER.
BOOL W32SI_GetWindowPixels(HWND hWnd, std::vector<uint32_t> *pixels, int *width, int *height) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    if (!w->pixels)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    pixels->assign(w->pixels, w->pixels + size_t(w->surfaceWidth) * w->surfaceHeight);
    for (uint32_t &p : *pixels)
        p &= 0x00FFFFFF; // raster operations may have touched the unused top byte
    *width = w->surfaceWidth;
    *height = w->surfaceHeight;
    return TRUE;
}

void W32SI_GetScreenPixels(std::vector<uint32_t> *pixels, int *width, int *height) {
    *pixels = ComposeScreen(width, height);
}

BOOL W32SI_SaveScreenPng(LPCSTR path, const RECT *part) {
    int width, height;
    std::vector<uint32_t> screen = ComposeScreen(&width, &height);
    RECT r = part ? *part : RECT{0, 0, width, height};
    // Each far side is clamped to no less than its near side, so the size cannot be negative. On
    // an 800x600 screen, {700, 500, 900, 700} becomes {700, 500, 800, 600}; a part wholly off the
    // screen comes out empty and is refused.
    r.left = std::clamp<LONG>(r.left, 0, width);
    r.right = std::clamp<LONG>(r.right, r.left, width);
    r.top = std::clamp<LONG>(r.top, 0, height);
    r.bottom = std::clamp<LONG>(r.bottom, r.top, height);
    if (r.left >= r.right || r.top >= r.bottom)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // Starts at the part's first pixel and steps by full screen rows: for that part, index 500 *
    // 800 + 700 = 400700, a size of 100x100 and a stride of 800.
    return WritePng(path, &screen[size_t(r.top) * width + r.left], r.right - r.left, r.bottom - r.top, width)
               ? TRUE
               : Fail(ERROR_WRITE_FAULT, FALSE);
}
