// The pointer on the X display: cursor shapes (the window manager's system cursors from the X
// cursor font, its image cursors as pixmap cursors), warping, confinement and the grab.

#include "x11_backend.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <vector>

namespace x11 {
namespace {

struct CursorGlyph {
    LPCSTR systemCursor;
    unsigned glyph;
};

// The system cursors and their nearest shapes in the X cursor font.
const CursorGlyph kCursorGlyphs[] = {
    {IDC_ARROW, XC_left_ptr},
    {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},
    {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_sb_up_arrow},
    {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner},
    {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow},
    {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_X_cursor},
    {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},
    {IDC_HELP, XC_question_arrow},
};

// A pixel of an image cursor is shown when it is more than half opaque, dark pixels in black
// and light ones in white.
bool Opaque(uint32_t argb) {
    return (argb >> 24) >= 0x80;
}
bool Dark(uint32_t argb) {
    const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r * 299 + g * 587 + b * 114 < 128000;
}

} // namespace

void X11Backend::SetPointerShape(HWND over, const w32u::PointerImage &shape) {
    XWindow *w = FindByHandle(over);
    if (!w)
        return;
    Cursor cursor = 0;
    bool fromImage = false;
    if (shape.systemId) {
        auto cached = systemCursors_.find(shape.systemId);
        if (cached != systemCursors_.end()) {
            cursor = cached->second;
        } else {
            unsigned glyph = XC_left_ptr;
            for (const CursorGlyph &g : kCursorGlyphs)
                if (g.systemCursor == MAKEINTRESOURCEA(shape.systemId))
                    glyph = g.glyph;
            cursor = XCreateFontCursor(display_, glyph);
            systemCursors_[shape.systemId] = cursor;
        }
    } else if (shape.width > 0 && shape.height > 0 && shape.width <= 256 && shape.height <= 256 &&
               shape.argb.size() >= size_t(shape.width) * size_t(shape.height)) {
        const int rowBytes = (shape.width + 7) / 8;
        std::vector<char> source(size_t(rowBytes) * size_t(shape.height)), mask(source.size());
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                const uint32_t p = shape.argb[size_t(y) * size_t(shape.width) + size_t(x)];
                const size_t at = size_t(y) * size_t(rowBytes) + size_t(x / 8);
                const char bit = char(1 << (x % 8)); // XYBitmap rows, least significant bit first
                if (Opaque(p)) {
                    mask[at] |= bit;
                    if (Dark(p))
                        source[at] |= bit;
                }
            }
        Pixmap sourceMap = XCreateBitmapFromData(display_, w->xid, source.data(), unsigned(shape.width),
                                                 unsigned(shape.height));
        Pixmap maskMap = XCreateBitmapFromData(display_, w->xid, mask.data(), unsigned(shape.width),
                                               unsigned(shape.height));
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        black.flags = white.flags = DoRed | DoGreen | DoBlue;
        const unsigned hotX = unsigned(std::clamp(int(shape.hotSpot.x), 0, shape.width - 1));
        const unsigned hotY = unsigned(std::clamp(int(shape.hotSpot.y), 0, shape.height - 1));
        cursor = XCreatePixmapCursor(display_, sourceMap, maskMap, &black, &white, hotX, hotY);
        XFreePixmap(display_, sourceMap);
        XFreePixmap(display_, maskMap);
        fromImage = true;
    } else {
        return;
    }
    XDefineCursor(display_, w->xid, cursor);
    if (w->imageCursor)
        XFreeCursor(display_, w->imageCursor);
    w->imageCursor = fromImage ? cursor : 0;
    XFlush(display_);
}

void X11Backend::WarpPointer(POINT screen) {
    if (!display_)
        return;
    XWarpPointer(display_, None, root_, 0, 0, 0, 0, screen.x, screen.y);
    XFlush(display_);
}

void X11Backend::ConfinePointer(const RECT *screen) {
    confined_ = screen != nullptr;
    if (screen)
        confine_ = *screen;
    if (!display_)
        return;
    // Moves over the bare screen come here too while the pointer is kept inside; moves over
    // other programs' windows are caught by the wait's regular look (CheckConfinement).
    XSelectInput(display_, root_, PropertyChangeMask | (confined_ ? PointerMotionMask : NoEventMask));
    CheckConfinement();
    XFlush(display_);
}

void X11Backend::CheckConfinement() {
    if (!confined_)
        return;
    Window rootReturn, child;
    int x, y, wx, wy;
    unsigned buttons;
    if (XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &wx, &wy, &buttons))
        KeepPointerConfined(x, y);
}

void X11Backend::GrabPointer(HWND hwnd) {
    XWindow *w = FindByHandle(hwnd);
    if (!w)
        return;
    // Events over this program's other windows still go to them; those elsewhere come here.
    const int result = XGrabPointer(display_, w->xid, True,
                                    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    grabbed_ = result == GrabSuccess ? hwnd : nullptr;
}

void X11Backend::UngrabPointer() {
    if (!display_)
        return;
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
    grabbed_ = nullptr;
}

} // namespace x11
