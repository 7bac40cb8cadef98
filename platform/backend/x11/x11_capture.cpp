// Reading the X screen with XGetImage on the root window, so that the picture is the server's
// own (what covers a window covers it in the picture too), not the window manager's composition.

#include "x11_capture.h"

#include <algorithm>
#include <bit>

#include "x11_backend.h"

namespace x11 {
namespace {

// The rectangle of the screen that a window's top-level X window covers, border included: the
// X window itself, or the frame an X window manager has put it in.
bool FrameOnScreen(Display *display, Window xid, RECT *rect, std::string *error) {
    const Window root = DefaultRootWindow(display);
    Window top = xid;
    for (;;) {
        Window rootReturn = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, top, &rootReturn, &parent, &children, &count)) {
            *error = "the window is gone from the X server";
            return false;
        }
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, top, &a) || a.map_state != IsViewable) {
        *error = "the window is not shown on the X screen";
        return false;
    }
    *rect = RECT{a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
    return true;
}

// 0x00RRGGBB from a pixel of a true-colour visual, whatever its masks.
struct ChannelShift {
    unsigned long mask;
    int shift; // right shift to bring the channel's top bit to bit 7
    explicit ChannelShift(unsigned long m) : mask(m) {
        const int top = m ? int(std::bit_width(m)) : 8;
        shift = top - 8;
    }
    uint32_t Of(unsigned long pixel) const {
        const unsigned long v = pixel & mask;
        return uint32_t((shift >= 0 ? v >> shift : v << -shift) & 0xFF);
    }
};

} // namespace

bool CaptureScreen(w32u::Backend &backend, HWND window, std::vector<uint32_t> *pixels, int *width,
                   int *height, std::string *error) {
    auto *x = dynamic_cast<X11Backend *>(&backend);
    if (!x || !x->display()) {
        *error = "the display is not an X server";
        return false;
    }
    Display *display = x->display();
    XSync(display, False); // every put sent so far is on the screen
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    RECT part{0, 0, screenWidth, screenHeight};
    if (window) {
        XWindow *w = x->FindByHandle(window);
        if (!w || !w->xid) {
            *error = "the window is not shown on the X screen";
            return false;
        }
        if (!FrameOnScreen(display, w->xid, &part, error))
            return false;
        part.left = std::clamp<LONG>(part.left, 0, screenWidth);
        part.right = std::clamp<LONG>(part.right, part.left, screenWidth);
        part.top = std::clamp<LONG>(part.top, 0, screenHeight);
        part.bottom = std::clamp<LONG>(part.bottom, part.top, screenHeight);
        if (part.left == part.right || part.top == part.bottom) {
            *error = "the window lies wholly off the screen";
            return false;
        }
    }
    const int w = part.right - part.left, h = part.bottom - part.top;
    XImage *image = XGetImage(display, DefaultRootWindow(display), part.left, part.top, unsigned(w),
                              unsigned(h), AllPlanes, ZPixmap);
    if (!image) {
        *error = "the X server refused to read the screen";
        return false;
    }
    // The image carries the root's visual masks; should the server's answer lack them, the
    // screen's default visual has the same.
    const Visual *visual = DefaultVisual(display, DefaultScreen(display));
    const bool masked = image->red_mask || image->green_mask || image->blue_mask;
    const ChannelShift red(masked ? image->red_mask : visual->red_mask);
    const ChannelShift green(masked ? image->green_mask : visual->green_mask);
    const ChannelShift blue(masked ? image->blue_mask : visual->blue_mask);
    pixels->resize(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            (*pixels)[size_t(row) * size_t(w) + size_t(col)] =
                red.Of(p) << 16 | green.Of(p) << 8 | blue.Of(p);
        }
    XDestroyImage(image);
    *width = w;
    *height = h;
    return true;
}

} // namespace x11

// The walk-through runner refers to CaptureScreen weakly; the library's link options name this
// anchor so that a program linking the back end keeps this unit too.
extern "C" const int W32X11_CaptureLinkAnchor = 1;
