// The X11 back end's connection: opening the display, the error handlers, the clock, and the
// wait that polls the X connection and the wake descriptor with the time left to the next timer.

#include "x11_backend.h"

#include "w32_user_api.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace x11 {
namespace {

// How often a wait looks at the pointer while it is confined, in milliseconds.
constexpr int kConfinementCheckMs = 20;

int gTrapCount = 0;       // errors since the innermost trap was set
std::string gDisplayName; // for the message when the connection breaks

// The screen's resolution: the desktop's Xft.dpi setting where there is one (what its own
// programs scale text by), otherwise the screen's size in millimetres.
int ScreenDpi(Display *display, int screen) {
    constexpr int kLowest = 48, kHighest = 480; // beyond these a setting is taken for a mistake
    if (const char *resources = XResourceManagerString(display)) {
        const char *key = "Xft.dpi:";
        for (const char *line = resources; line && *line;) {
            if (std::strncmp(line, key, std::strlen(key)) == 0) {
                const double value = std::strtod(line + std::strlen(key), nullptr);
                if (value >= kLowest && value <= kHighest)
                    return int(value + 0.5);
                break;
            }
            line = std::strchr(line, '\n');
            if (line)
                ++line;
        }
    }
    const int mm = DisplayWidthMM(display, screen);
    const int dpi = mm > 0 ? int(DisplayWidth(display, screen) * 25.4 / mm + 0.5) : X11Backend::kStandardDpi;
    return dpi >= kLowest && dpi <= kHighest ? dpi : X11Backend::kStandardDpi;
}

int OnXError(Display *, XErrorEvent *) {
    ++gTrapCount;
    return 0;
}

// Xlib cannot go on after this; the program ends at once, with what it has written so far kept,
// since its own clean-up would need the display again. The program's lost-display handler writes
// what the user would lose first.
int OnXIOError(Display *) {
    std::fprintf(stderr, "The connection to the X display \"%s\" was lost; the program ends.\n",
                 gDisplayName.c_str());
    std::fflush(nullptr);
    W32SI_NoteDisplayLost();
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

ErrorTrap::ErrorTrap(Display *display) : display_(display) {
    XSync(display_, False);
    gTrapCount = 0;
}

ErrorTrap::~ErrorTrap() = default;

bool ErrorTrap::Failed() {
    XSync(display_, False);
    return gTrapCount != 0;
}

unsigned long long MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000ULL + (unsigned long long)ts.tv_nsec / 1000000ULL;
}

size_t ClipboardLimit() {
    constexpr size_t kDefault = 16u << 20;
    const char *setting = std::getenv("SONDREL_X11_CLIPBOARD_LIMIT");
    if (!setting || !*setting)
        return kDefault;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(setting, &end, 10);
    return (end && *end == '\0' && value > 0) ? size_t(value) : kDefault;
}

// The wake descriptor exists from the start: a thread may wait, and be woken, before any window
// is shown and the display opened.
X11Backend::X11Backend()
    : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), clipboardLimit_(ClipboardLimit()) {}

X11Backend::~X11Backend() {
    // The window manager keeps its back end for the whole run; a back end of its own that a test
    // makes goes with its windows and its connection.
    if (display_) {
        std::vector<HWND> shown;
        for (const auto &entry : windows_)
            shown.push_back(entry.first);
        for (HWND hwnd : shown)
            DestroyNativeWindow(hwnd);
        for (const auto &entry : systemCursors_)
            XFreeCursor(display_, entry.second);
        CloseInputMethod();
        XDestroyWindow(display_, clipboardWindow_);
        XCloseDisplay(display_);
    }
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

ULONGLONG X11Backend::Now() {
    return MonotonicMs();
}

bool X11Backend::Open(std::string *error) {
    if (display_)
        return true;
    const char *requested = std::getenv("DISPLAY");
    gDisplayName = XDisplayName(nullptr);
    XInitThreads();
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        if (!requested || !*requested)
            *error = "No X display: DISPLAY is not set";
        else
            *error = "Cannot open the X display \"" + gDisplayName + "\"";
        return false;
    }
    XSetErrorHandler(&OnXError);
    XSetIOErrorHandler(&OnXIOError);
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    visual_ = DefaultVisual(display_, screen_);
    depth_ = DefaultDepth(display_, screen_);
    pixelsMatchVisual_ = (depth_ == 24 || depth_ == 32) && visual_->red_mask == 0xFF0000 &&
                         visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    shmAvailable_ =
        XShmQueryVersion(display_, &major, &minor, &pixmaps) && !std::getenv("SONDREL_X11_NO_SHM");
    shmCompletion_ = XShmGetEventBase(display_) + ShmCompletion;
    // Held keys repeat as presses alone, as on a PC keyboard, not as release and press pairs.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
    OpenInputMethod();

    struct Named {
        Atom *atom;
        const char *name;
    } names[] = {
        {&atoms_.wmProtocols, "WM_PROTOCOLS"},
        {&atoms_.wmDeleteWindow, "WM_DELETE_WINDOW"},
        {&atoms_.wmState, "WM_STATE"},
        {&atoms_.motifHints, "_MOTIF_WM_HINTS"},
        {&atoms_.netWmState, "_NET_WM_STATE"},
        {&atoms_.netMaximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&atoms_.netMaximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&atoms_.netWmName, "_NET_WM_NAME"},
        {&atoms_.utf8String, "UTF8_STRING"},
        {&atoms_.clipboard, "CLIPBOARD"},
        {&atoms_.targets, "TARGETS"},
        {&atoms_.incr, "INCR"},
        {&atoms_.text, "TEXT"},
        {&atoms_.timestamp, "TIMESTAMP"},
        {&atoms_.transfer, "SONDREL_CLIPBOARD"},
        {&atoms_.timeProbe, "SONDREL_TIME"},
        {&atoms_.netWorkarea, "_NET_WORKAREA"},
        {&atoms_.netCurrentDesktop, "_NET_CURRENT_DESKTOP"},
        {&atoms_.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms_.netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&atoms_.netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&atoms_.netWmPid, "_NET_WM_PID"},
        {&atoms_.imagePng, "image/png"},
    };
    for (const Named &n : names)
        *n.atom = XInternAtom(display_, n.name, False);
    atoms_.windowManagerSelection = XInternAtom(display_, ("WM_S" + std::to_string(screen_)).c_str(), False);

    dpi_ = ScreenDpi(display_, screen_);
    // The X desktop says on the root window where its panels leave room for windows.
    XSelectInput(display_, root_, PropertyChangeMask);
    ReadWorkArea();

    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    clipboardWindow_ = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                     CopyFromParent, CWEventMask, &attributes);
    XFlush(display_);
    return true;
}

bool X11Backend::WindowManagerRunning() {
    return XGetSelectionOwner(display_, atoms_.windowManagerSelection) != None;
}

void X11Backend::ScreenGeometry(int *width, int *height, int *dpi) {
    if (!display_) {
        *width = 1920;
        *height = 1080;
        *dpi = kStandardDpi;
        return;
    }
    *width = DisplayWidth(display_, screen_);
    *height = DisplayHeight(display_, screen_);
    *dpi = dpi_;
}

bool X11Backend::WorkArea(RECT *area) {
    std::lock_guard<std::mutex> lock(workAreaLock_);
    if (workArea_.right <= workArea_.left || workArea_.bottom <= workArea_.top)
        return false;
    *area = workArea_;
    return true;
}

void X11Backend::ReadWorkArea() {
    // CARDINAL[4] x, y, width, height for each desktop; the current one counts.
    std::string data, desktopData;
    Atom type = None;
    int format = 0;
    RECT area{};
    long desktop = 0;
    if (ReadProperty(root_, atoms_.netCurrentDesktop, false, &desktopData, &type, sizeof(long), &format) ==
            PropertyRead::Read &&
        format == 32 && desktopData.size() == sizeof(long))
        std::memcpy(&desktop, desktopData.data(), sizeof desktop);
    // At most a few hundred desktops are looked at.
    constexpr size_t kLimit = 256 * 4 * sizeof(long);
    if (ReadProperty(root_, atoms_.netWorkarea, false, &data, &type, kLimit, &format) == PropertyRead::Read &&
        format == 32 && data.size() >= 4 * sizeof(long)) {
        const size_t count = data.size() / (4 * sizeof(long));
        const size_t which = desktop >= 0 && size_t(desktop) < count ? size_t(desktop) : 0;
        long v[4];
        std::memcpy(v, data.data() + which * 4 * sizeof(long), sizeof v);
        if (v[2] > 0 && v[3] > 0)
            area = RECT{LONG(v[0]), LONG(v[1]), LONG(v[0] + v[2]), LONG(v[1] + v[3])};
    }
    std::lock_guard<std::mutex> lock(workAreaLock_);
    workArea_ = area;
}

void X11Backend::Wake() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        ssize_t ignored = write(wakeFd_, &one, sizeof one);
        (void)ignored;
    }
}

bool X11Backend::WaitForEvents(ULONGLONG deadline, w32u::EventSink &sink) {
    if (!display_) {
        // Nothing is shown yet, so only another thread or the clock can bring a message.
        const ULONGLONG now = Now();
        pollfd p{wakeFd_, POLLIN, 0};
        const int timeout = deadline == kForever ? -1
                            : deadline > now     ? int(std::min<ULONGLONG>(deadline - now, 1u << 30))
                                                 : 0;
        if (wakeFd_ >= 0 ? poll(&p, 1, timeout) > 0 : false) {
            uint64_t count;
            ssize_t ignored = read(wakeFd_, &count, sizeof count);
            (void)ignored;
            return true;
        }
        return false;
    }
    bool delivered = false;
    std::vector<XEvent> deferred;
    deferred.swap(deferred_);
    for (XEvent &event : deferred)
        delivered |= Dispatch(event, sink);
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            delivered |= Dispatch(event, sink);
        }
        uint64_t count = 0;
        const bool woken = read(wakeFd_, &count, sizeof count) == sizeof count;
        if (delivered || woken)
            return true;
        const ULONGLONG now = Now();
        if (deadline != kForever && now >= deadline)
            return false;
        // The last look before the wait sends what is buffered and reads what has come: Xlib's
        // flush reads too, and an event it reads sits in Xlib's queue, where a wait on the
        // connection alone would not see it until the next one came.
        if (XEventsQueued(display_, QueuedAfterFlush) > 0)
            continue;
        pollfd p[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int timeout = deadline == kForever ? -1 : int(std::min<ULONGLONG>(deadline - now, 1u << 30));
        // While the pointer is confined the wait looks where it is now and then.
        if (confined_ && (timeout < 0 || timeout > kConfinementCheckMs))
            timeout = kConfinementCheckMs;
        if (poll(p, 2, timeout) < 0 && errno != EINTR)
            return false;
        CheckConfinement();
        if (p[0].revents & (POLLERR | POLLHUP)) {
            // Xlib reports the broken connection through its I/O error handler, which ends the
            // program; XPending finds it.
            XPending(display_);
        }
    }
}

XWindow *X11Backend::FindByHandle(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

XWindow *X11Backend::FindByX(Window xid) {
    auto it = byX_.find(xid);
    return it == byX_.end() ? nullptr : FindByHandle(it->second);
}

} // namespace x11

namespace w32u {

std::unique_ptr<Backend> CreateX11Backend() {
    return std::make_unique<x11::X11Backend>();
}

} // namespace w32u

// The window manager refers to CreateX11Backend weakly, which pulls nothing from a static library;
// the library's link options name this anchor so that a program linking it keeps this unit.
extern "C" const int W32X11_BackendLinkAnchor = 1;
