// The X11 back end's windows: one X window per shown top-level window, its hints to the X window
// manager, and the surface put into it.

#include "x11_backend.h"

#include <X11/Xatom.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "x11_text.h"

namespace x11 {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifFunctionsFlag = 1L << 0, kMotifDecorationsFlag = 1L << 1;
constexpr long kMotifFunctionResize = 1L << 1, kMotifFunctionMove = 1L << 2, kMotifFunctionMinimize = 1L << 3,
               kMotifFunctionMaximize = 1L << 4, kMotifFunctionClose = 1L << 5;
constexpr int kMotifHintCount = 5;

// Largest surface side the back end puts on the display; the window manager refuses larger
// surfaces itself, so this only guards the image size computation.
constexpr int kMaxSide = 32767;

int Width(const RECT &r) {
    return std::max(0, int(r.right - r.left));
}
int Height(const RECT &r) {
    return std::max(0, int(r.bottom - r.top));
}

// An 8-bit colour component placed in a visual's mask (for visuals other than 0x00RRGGBB).
unsigned long ScaleToMask(uint32_t value, unsigned long mask) {
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long full = mask >> shift;
    return ((value * full + 127) / 255) << shift;
}

} // namespace

RECT X11Backend::OnScreen(const RECT &windowRect) const {
    // A maximized window's sizing frame lies just off the screen, as on Windows: the X window
    // shows what is on the screen. A window wholly off it keeps its rectangle.
    const RECT screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    const RECT shown{std::max(windowRect.left, screen.left), std::max(windowRect.top, screen.top),
                     std::min(windowRect.right, screen.right), std::min(windowRect.bottom, screen.bottom)};
    return shown.left < shown.right && shown.top < shown.bottom ? shown : windowRect;
}

bool X11Backend::CreateNativeWindow(const w32u::NativeWindow &window) {
    if (!display_ || FindByHandle(window.hwnd))
        return false;
    auto w = std::make_unique<XWindow>();
    w->hwnd = window.hwnd;
    w->windowRect = window.windowRect;
    w->ownFrame = window.decorated && !WindowManagerRunning();
    w->contentRect = w->ownFrame ? OnScreen(window.windowRect) : window.contentRect;
    w->topmostTool = window.topmostTool;
    if (auto early = earlyLimits_.find(window.hwnd); early != earlyLimits_.end()) {
        w->minimum = early->second.first;
        w->maximum = early->second.second;
        earlyLimits_.erase(early);
    }

    const RECT &content = w->contentRect;
    XSetWindowAttributes attributes{};
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | ExposureMask | FocusChangeMask |
                            StructureNotifyMask | PropertyChangeMask;
    // No background: the surface covers the window, and clearing first would flicker.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = window.topmostTool ? True : False;
    attributes.colormap = DefaultColormap(display_, screen_);
    const unsigned long mask = CWEventMask | CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWColormap;
    const int width = std::clamp(Width(content), 1, kMaxSide);
    const int height = std::clamp(Height(content), 1, kMaxSide);
    w->xid = XCreateWindow(display_, root_, content.left, content.top, unsigned(width), unsigned(height), 0,
                           depth_, InputOutput, visual_, mask, &attributes);
    if (!w->xid)
        return false;
    w->gc = XCreateGC(display_, w->xid, 0, nullptr);

    XSetWMProtocols(display_, w->xid, &atoms_.wmDeleteWindow, 1);
    // A window that draws its own frame (a popup, the programs' dialogs) has none of the X window
    // manager's; one without a minimize or maximize box is offered neither by it, however framed.
    long hints[kMotifHintCount] = {0, 0, 0, 0, 0};
    if (!window.decorated)
        hints[0] |= kMotifDecorationsFlag;
    if (!window.minimizable || !window.maximizable) {
        hints[0] |= kMotifFunctionsFlag;
        hints[1] = kMotifFunctionResize | kMotifFunctionMove | kMotifFunctionClose |
                   (window.minimizable ? kMotifFunctionMinimize : 0) |
                   (window.maximizable ? kMotifFunctionMaximize : 0);
    }
    if (hints[0])
        XChangeProperty(display_, w->xid, atoms_.motifHints, atoms_.motifHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(hints), kMotifHintCount);
    // An owned window is a dialog of its owner's: the X window manager keeps it above the owner
    // and places and stacks it as one. The others are ordinary windows of the program.
    const XWindow *owner = window.owner ? FindByHandle(window.owner) : nullptr;
    if (owner)
        XSetTransientForHint(display_, w->xid, owner->xid);
    if (!window.topmostTool) {
        Atom type = owner && !window.decorated ? atoms_.netWmWindowTypeDialog : atoms_.netWmWindowTypeNormal;
        XChangeProperty(display_, w->xid, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&type), 1);
    }
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = window.topmostTool ? False : True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display_, w->xid, &wmHints);
    SetSizeHints(*w);
    XClassHint classHint{const_cast<char *>("sondrel"), const_cast<char *>("Sondrel")};
    XSetClassHint(display_, w->xid, &classHint);
    SetProcessProperties(w->xid);

    CreateInputContext(*w);
    byX_[w->xid] = window.hwnd;
    windows_[window.hwnd] = std::move(w);
    SetNativeTitle(window.hwnd, window.title);
    return true;
}

void X11Backend::SetProcessProperties(Window xid) {
    // The machine and the process a window belongs to, by which a window manager or a desktop's
    // task tools find and end the program of a window that no longer answers.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty machine{};
        char *names[] = {host};
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(display_, xid, &machine);
            XFree(machine.value);
        }
    }
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display_, xid, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
}

void X11Backend::SetSizeHints(const XWindow &w) {
    // The position is the content's own, not the X window manager's frame's.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PWinGravity;
    hints.win_gravity = StaticGravity;
    // The limits are of the whole window; the X window is its content.
    const int frameWidth = Width(w.windowRect) - Width(w.contentRect);
    const int frameHeight = Height(w.windowRect) - Height(w.contentRect);
    if (w.minimum.x > 0 || w.minimum.y > 0) {
        hints.flags |= PMinSize;
        hints.min_width = std::max(1, int(w.minimum.x) - frameWidth);
        hints.min_height = std::max(1, int(w.minimum.y) - frameHeight);
    }
    // A largest size that the screen cannot show anyway (the window manager's default, the
    // screen and a frame) is no limit: the X window manager keeps a window on the screen itself.
    const bool beyondScreen =
        w.maximum.x >= DisplayWidth(display_, screen_) && w.maximum.y >= DisplayHeight(display_, screen_);
    if ((w.maximum.x > 0 || w.maximum.y > 0) && !beyondScreen) {
        hints.flags |= PMaxSize;
        hints.max_width = w.maximum.x > 0 ? std::max(1, int(w.maximum.x) - frameWidth) : kMaxSide;
        hints.max_height = w.maximum.y > 0 ? std::max(1, int(w.maximum.y) - frameHeight) : kMaxSide;
    }
    XSetWMNormalHints(display_, w.xid, &hints);
}

void X11Backend::SetNativeSizeLimits(HWND hwnd, POINT minimum, POINT maximum) {
    XWindow *w = FindByHandle(hwnd);
    if (!w) {
        // Windows are sized before they are first shown; the limits wait for that. Windows that
        // are never shown do not make the list grow without end.
        constexpr size_t kMaxEarlyLimits = 256;
        if (earlyLimits_.size() >= kMaxEarlyLimits)
            earlyLimits_.clear();
        earlyLimits_[hwnd] = {minimum, maximum};
        return;
    }
    w->minimum = minimum;
    w->maximum = maximum;
    SetSizeHints(*w);
    XFlush(display_);
}

void X11Backend::DestroyNativeWindow(HWND hwnd) {
    ForgetWindow(hwnd, true);
}

void X11Backend::ForgetWindow(HWND hwnd, bool destroyXWindow) {
    XWindow *w = FindByHandle(hwnd);
    if (!w)
        return;
    if (grabbed_ == hwnd)
        UngrabPointer();
    if (focusPending_ == hwnd)
        focusPending_ = nullptr;
    // A window that is gone already may still be named in requests of its own; their errors
    // are ignored.
    FreeImage(*w);
    if (w->imageCursor)
        XFreeCursor(display_, w->imageCursor);
    XFreeGC(display_, w->gc);
    DestroyInputContext(*w);
    if (destroyXWindow)
        XDestroyWindow(display_, w->xid);
    XFlush(display_);
    byX_.erase(w->xid);
    windows_.erase(hwnd);
}

void X11Backend::SetStateHint(XWindow &w, int showCommand) {
    const bool maximize = showCommand == SW_SHOWMAXIMIZED;
    Atom maximized[2] = {atoms_.netMaximizedVert, atoms_.netMaximizedHorz};
    if (!w.mapped) {
        // Before the window is mapped the state is in properties the X window manager reads.
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = w.topmostTool ? False : True;
        hints.initial_state = showCommand == SW_SHOWMINIMIZED ? IconicState : NormalState;
        XSetWMHints(display_, w.xid, &hints);
        if (showCommand != SW_SHOWMINIMIZED)
            XChangeProperty(display_, w.xid, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(maximized), maximize ? 2 : 0);
        return;
    }
    // A window minimized keeps its maximized state for when it is restored; XIconifyWindow asks
    // for the minimizing.
    if (showCommand == SW_SHOWMINIMIZED)
        return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = w.xid;
    request.xclient.message_type = atoms_.netWmState;
    request.xclient.format = 32;
    request.xclient.data.l[0] = maximize ? 1 : 0; // add or remove
    request.xclient.data.l[1] = long(atoms_.netMaximizedVert);
    request.xclient.data.l[2] = long(atoms_.netMaximizedHorz);
    request.xclient.data.l[3] = 1; // a normal program asks
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

void X11Backend::ShowNativeWindow(HWND hwnd, int showCommand) {
    XWindow *w = FindByHandle(hwnd);
    if (!w)
        return;
    if (showCommand == SW_HIDE) {
        if (w->mapped)
            XWithdrawWindow(display_, w->xid, screen_);
        w->mapped = false;
        XFlush(display_);
        return;
    }
    const int state =
        showCommand == SW_SHOWMINIMIZED || showCommand == SW_SHOWMAXIMIZED ? showCommand : SW_SHOWNORMAL;
    if (state != w->state || !w->mapped)
        SetStateHint(*w, state);
    if (w->mapped && state == SW_SHOWMINIMIZED)
        XIconifyWindow(display_, w->xid, screen_);
    else if (!w->mapped || w->state == SW_SHOWMINIMIZED)
        XMapWindow(display_, w->xid);
    w->state = state;
    w->mapped = true;
    XFlush(display_);
}

void X11Backend::MoveNativeWindow(HWND hwnd, const RECT &windowRect, const RECT &givenContent) {
    XWindow *w = FindByHandle(hwnd);
    if (!w)
        return;
    const RECT contentRect = w->ownFrame ? OnScreen(windowRect) : givenContent;
    const bool changed = std::memcmp(&w->contentRect, &contentRect, sizeof contentRect) != 0;
    w->windowRect = windowRect;
    w->contentRect = contentRect;
    if (changed) {
        // At most a few dozen requests are in flight; an X window manager that swallows them
        // must not make the list grow without end.
        if (w->requested.size() >= 64)
            w->requested.pop_front();
        w->requested.push_back(contentRect);
        XMoveResizeWindow(display_, w->xid, contentRect.left, contentRect.top,
                          unsigned(std::clamp(Width(contentRect), 1, kMaxSide)),
                          unsigned(std::clamp(Height(contentRect), 1, kMaxSide)));
        XFlush(display_);
    }
}

void X11Backend::SetNativeTitle(HWND hwnd, const std::string &title) {
    XWindow *w = FindByHandle(hwnd);
    if (!w)
        return;
    const std::string latin1 = SharedLatin1(title);
    const std::string utf8 = Cp1252ToUtf8(title);
    XChangeProperty(display_, w->xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(latin1.data()), int(latin1.size()));
    XChangeProperty(display_, w->xid, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.data()), int(utf8.size()));
}

void X11Backend::RestackNativeWindows(const std::vector<HWND> &topFirst) {
    std::vector<Window> order;
    order.reserve(topFirst.size());
    for (HWND hwnd : topFirst)
        if (XWindow *w = FindByHandle(hwnd))
            order.push_back(w->xid);
    if (order.empty())
        return;
    // The topmost is raised, the others go right below it in turn.
    XRaiseWindow(display_, order.front());
    XRestackWindows(display_, order.data(), int(order.size()));
    XFlush(display_);
}

void X11Backend::FocusNativeWindow(HWND hwnd) {
    // A window is often given the focus before it is shown; it takes it once the server has
    // mapped it (an X window manager may map it later), so that the X focus, and with it the
    // active state, follow the window manager's.
    focusPending_ = hwnd;
    focusPendingSince_ = CurrentTime;
    XWindow *w = FindByHandle(hwnd);
    if (w && w->topmostTool)
        return;
    if (w && w->mapped) {
        RequestFocus(*w);
        return;
    }
    // The request left for the map (of a window perhaps not even made yet) carries the server's
    // time of now: should the user put the focus into another program before the window maps (a
    // busy program maps it late), the server refuses the older request, and the window does not
    // take the focus back from it.
    focusPendingSince_ = ServerTime();
}

bool X11Backend::RequestFocus(XWindow &w) {
    const Time since = focusPending_ == w.hwnd ? focusPendingSince_ : CurrentTime;
    focusRequest_ = NextRequest(display_);
    focusRequestWindow_ = w.xid;
    XSetInputFocus(display_, w.xid, RevertToParent, since);
    XFlush(display_);
    if (since == CurrentTime)
        return true;
    // A request of an earlier time is refused when the focus has moved since. Then nothing
    // replaces the events that tell of that move: they are news, and the request is given up.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == w.xid)
        return true;
    focusRequest_ = 0;
    focusRequestWindow_ = 0;
    focusPending_ = nullptr;
    return false;
}

void X11Backend::FreeImage(XWindow &w) {
    if (!w.image)
        return;
    WaitForPut(w);
    if (w.shmImage) {
        XShmDetach(display_, &w.shm);
        XSync(display_, False);
        shmdt(w.shm.shmaddr);
        w.image->data = nullptr;
    } else {
        std::free(w.image->data);
        w.image->data = nullptr;
    }
    XDestroyImage(w.image);
    w.image = nullptr;
    w.shmImage = false;
}

void X11Backend::WaitForPut(XWindow &w) {
    // The server reads a shared image when it gets to the request; until a round trip shows it
    // has, the image must not change.
    if (w.putPending) {
        XSync(display_, False);
        w.putPending = false;
    }
}

bool X11Backend::EnsureImage(XWindow &w, int width, int height) {
    if (w.image && w.image->width == width && w.image->height == height)
        return true;
    FreeImage(w);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (shmAvailable_) {
        XImage *image = XShmCreateImage(display_, visual_, unsigned(depth_), ZPixmap, nullptr, &w.shm,
                                        unsigned(width), unsigned(height));
        if (image) {
            const size_t bytes = size_t(image->bytes_per_line) * size_t(height);
            w.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            void *address = w.shm.shmid >= 0 ? shmat(w.shm.shmid, nullptr, 0) : reinterpret_cast<void *>(-1);
            bool attached = false;
            if (address != reinterpret_cast<void *>(-1)) {
                w.shm.shmaddr = image->data = static_cast<char *>(address);
                w.shm.readOnly = True;
                ErrorTrap trap(display_);
                attached = XShmAttach(display_, &w.shm) && !trap.Failed();
            }
            // Both sides are attached (or the server refused): the segment goes as soon as both
            // detach, so a program that crashes leaves none behind.
            if (w.shm.shmid >= 0)
                shmctl(w.shm.shmid, IPC_RMID, nullptr);
            if (attached) {
                w.image = image;
                w.shmImage = true;
                return true;
            }
            if (address != reinterpret_cast<void *>(-1))
                shmdt(address);
            image->data = nullptr;
            XDestroyImage(image);
            // A server that refuses once (a remote display) refuses always.
            shmAvailable_ = false;
        }
    }
    XImage *image = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(width),
                                 unsigned(height), 32, 0);
    if (!image)
        return false;
    image->data = static_cast<char *>(std::malloc(size_t(image->bytes_per_line) * size_t(height)));
    if (!image->data) {
        XDestroyImage(image);
        return false;
    }
    w.image = image;
    return true;
}

void X11Backend::Present(HWND hwnd, const RECT &windowPart, const w32u::SurfacePixels &surface) {
    XWindow *w = FindByHandle(hwnd);
    if (!w || !surface.pixels)
        return;
    const int width = Width(w->contentRect), height = Height(w->contentRect);
    // The content's place in the surface, which covers the whole window rectangle.
    const int dx = w->contentRect.left - w->windowRect.left, dy = w->contentRect.top - w->windowRect.top;
    const int left = std::max({int(windowPart.left) - dx, 0, -dx});
    const int top = std::max({int(windowPart.top) - dy, 0, -dy});
    const int right = std::min({int(windowPart.right) - dx, width, surface.width - dx});
    const int bottom = std::min({int(windowPart.bottom) - dy, height, surface.height - dy});
    if (left >= right || top >= bottom || !EnsureImage(*w, width, height))
        return;
    WaitForPut(*w);
    XImage *image = w->image;
    for (int y = top; y < bottom; ++y) {
        const uint32_t *from = surface.pixels + size_t(y + dy) * size_t(surface.stride) + size_t(left + dx);
        if (pixelsMatchVisual_ && image->bits_per_pixel == 32) {
            std::memcpy(image->data + size_t(y) * size_t(image->bytes_per_line) + size_t(left) * 4, from,
                        size_t(right - left) * 4);
            continue;
        }
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = from[x - left];
            XPutPixel(image, x, y,
                      ScaleToMask((rgb >> 16) & 0xFF, visual_->red_mask) |
                          ScaleToMask((rgb >> 8) & 0xFF, visual_->green_mask) |
                          ScaleToMask(rgb & 0xFF, visual_->blue_mask));
        }
    }
    if (w->shmImage) {
        XShmPutImage(display_, w->xid, w->gc, image, left, top, left, top, unsigned(right - left),
                     unsigned(bottom - top), False);
        w->putPending = true;
    } else {
        XPutImage(display_, w->xid, w->gc, image, left, top, left, top, unsigned(right - left),
                  unsigned(bottom - top));
    }
}

} // namespace x11
