// Starting and stopping the tests' own X server, and running outside X programs against it.

#include "X11TestSupport.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SondrelTempFolder.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace x11test {
namespace {

// The longest wait for a test's own processes in this file: for Xvfb to report its display, for
// openbox to focus the probe window, and for either to end after SIGTERM before Stop turns to
// SIGKILL.
constexpr int kStartLimitMs = 30000;

// Whether a child ends, or has ended, within a time limit, through a process descriptor, so the
// wait returns the moment it ends; it is not reaped. Where no descriptor can be had, or the poll
// fails, the answer is unknown.
enum class ChildEnd { Ended, Running, Unknown };
ChildEnd PollChildEnd(pid_t pid, int timeLimitMs) {
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return ChildEnd::Unknown;
    pollfd p{fd, POLLIN, 0};
    int r;
    // A caught signal makes poll fail with EINTR although the child may still be running, so the
    // poll is repeated, each time with the full limit.
    do
        r = poll(&p, 1, timeLimitMs);
    while (r < 0 && errno == EINTR);
    close(fd);
    return r > 0 ? ChildEnd::Ended : r == 0 ? ChildEnd::Running : ChildEnd::Unknown;
}

// Waits for a child to end within a time limit and reaps it. Answers the exit status, or -1 at the
// limit.
int WaitForChild(pid_t pid, int timeLimitMs) {
    // Only a certain Running gives up here. Ended and Unknown both go on to waitpid, which returns
    // at once for an ended child and, where no descriptor could be had, blocks until the child
    // ends.
    if (PollChildEnd(pid, timeLimitMs) == ChildEnd::Running)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // This is the raw wait status, not the exit code: a program that exits with 3 gives 768 (3
    // shifted left by 8 bits). ExitCodeOf turns it into the code.
    return status;
}

// A file that cannot be opened reads as empty text, so callers see no difference between a missing
// and an empty file.
std::string ReadWhole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Declared ahead because the window manager is started before the definition further down. The
// answer is the child's pid, or -1 when the fork fails; a program that cannot be executed still
// yields a pid and shows only later, as exit code 127.
pid_t Spawn(const char *const argv[], const Environment &changes, int in, int out, int err);

} // namespace

// Presses or releases the key that carries the keysym without adding modifiers, so a keysym on a
// shifted level types whatever the key gives unshifted. TypeKeysym is the one that works out Shift
// and AltGr. The event is only queued here; it goes out with the next flush or sync of the
// connection.
void FakeKey(Display *display, KeySym keysym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, 0);
}

void FakeTap(Display *display, KeySym keysym) {
    FakeKey(display, keysym, true);
    FakeKey(display, keysym, false);
}

// The pointer is moved first, since a fake button event happens wherever the pointer is. The
// screen number -1 means the screen the pointer is on already, and x and y are root coordinates.
void FakeClick(Display *display, int x, int y, unsigned button) {
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
}

// Types one keysym by finding the level of its key in the first group and holding the modifiers
// that select this level: 0 needs none, 1 Shift, 2 AltGr, 3 both. Answers false, with nothing
// sent, when no key carries the keysym or when AltGr is needed and the keyboard has none.
bool TypeKeysym(Display *display, KeySym keysym, unsigned long delayMs) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code)
        return false;
    int level = 0;
    while (level < 4 && XkbKeycodeToKeysym(display, code, 0, level) != keysym)
        ++level;
    if (level == 4)
        level = 0; // found through another group: typed as it is
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode altGr = XKeysymToKeycode(display, XK_ISO_Level3_Shift);
    // Checked before any event is sent, so a failure cannot leave a modifier held down.
    if (level >= 2 && !altGr)
        return false;
    // The delay goes with each event, so a shifted character, which takes four events, is spread
    // over four delays.
    auto key = [&](KeyCode k, bool down) { XTestFakeKeyEvent(display, k, down ? True : False, delayMs); };
    if (level >= 2)
        key(altGr, true);
    // Odd levels are the shifted ones: level 3 is held as AltGr and then Shift, and released below
    // in the reverse order, after the key itself is up.
    if (level % 2)
        key(shift, true);
    key(code, true);
    key(code, false);
    if (level % 2)
        key(shift, false);
    if (level >= 2)
        key(altGr, false);
    return true;
}

// Stops at the first character that cannot be typed; those before it have been sent already. Each
// byte counts as one character, so the text must be Latin-1 and not UTF-8 beyond ASCII.
bool TypeText(Display *display, const std::string &text, unsigned long delayMs) {
    for (const char c : text) {
        // Latin-1 keysyms are the characters themselves.
        const KeySym keysym = c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c));
        if (!TypeKeysym(display, keysym, delayMs))
            return false;
    }
    return true;
}

// Asks a window to close as a window manager does when its close button is pressed, so the program
// may still refuse or ask the user.
void SendCloseRequest(Display *display, Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected. The request is only queued until the
    // connection is next flushed.
    XSendEvent(display, window, False, NoEventMask, &close);
}

namespace {
// Kept at file level because an Xlib error handler is a plain function that gets no object to find
// its state in.
XErrorHandler outerHandler = nullptr; // what VanishedWindowsIgnored hands other errors to
} // namespace

// From here to the destructor a BadWindow error is dropped, where Xlib's default handler would end
// the test process. Other programs' windows can vanish between being listed and being asked about.
VanishedWindowsIgnored::VanishedWindowsIgnored(Display *display) : display_(display) {
    // Errors arrive later than the requests that caused them. The sync brings in those of earlier
    // requests while the earlier handler is still in place, so they are not swallowed.
    XSync(display_, False);
    previous_ = XSetErrorHandler(&OnError);
    outerHandler = previous_;
}

VanishedWindowsIgnored::~VanishedWindowsIgnored() {
    // Waits for the errors of the requests made in this scope before the earlier handler returns;
    // otherwise a late BadWindow would reach that handler.
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

int VanishedWindowsIgnored::OnError(Display *display, XErrorEvent *error) {
    if (error->error_code == BadWindow)
        return 0;
    return outerHandler ? outerHandler(display, error) : 0;
}

// Tells whether the window or one of its descendants has the input focus, by climbing from the
// focus window to its parents. Toolkits often give the focus to an inner window, and a window
// manager puts frames around the outer one, so comparing the focus window alone would not do.
bool FocusIsIn(Display *display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const VanishedWindowsIgnored vanished(display);
    // No focus, focus that follows the pointer, and the root window itself all end the climb, as
    // they lie in no program's window.
    while (focus && focus != PointerRoot && focus != DefaultRootWindow(display)) {
        if (focus == window)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // The query fails when the window vanished during the climb; the focus then counts as
        // being elsewhere.
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

// Lists the viewable windows directly below the root. Under a window manager that reparents, these
// are its frames and not the programs' own windows. Input-only windows are left out, since they
// show nothing, and so is the one given as the exception.
std::vector<XWindowAttributes> MappedWindows(Display *display, Window except) {
    Window root = DefaultRootWindow(display), rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    const VanishedWindowsIgnored vanished(display);
    XQueryTree(display, root, &rootReturn, &parent, &children, &count);
    std::vector<XWindowAttributes> out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window destroyed since the tree was read makes the attributes call fail and is
        // skipped; its BadWindow error is dropped by the guard above.
        if (children[i] != except && XGetWindowAttributes(display, children[i], &a) &&
            a.map_state == IsViewable && a.c_class == InputOutput)
            out.push_back(a);
    }
    if (children)
        XFree(children);
    return out;
}

// The windows are looked at before the clock, so there is at least one look even with a limit of
// zero.
bool NoWindowMappedWithin(Display *display, int timeLimitMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    while (!MappedWindows(display).empty())
        if (std::chrono::steady_clock::now() >= limit)
            return false;
    return true;
}

// Compares the screen with the expected picture, but only where a mapped window other than the
// exception lies, and repeats until nothing differs or the time is up. The answer is the number of
// differing pixels at the last look, or -1 when there was no window to compare, the picture has
// another size than the screen, or the screen could not be read.
long ScreenDifferences(Display *display, const std::vector<uint32_t> &expected, Window except,
                       int timeLimitMs, std::vector<uint32_t> *lastScreen) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    // The expected picture holds one value per screen pixel, row by row: on a screen 640 wide,
    // pixel (3, 2) is entry 2 * 640 + 3 = 1283. Another size would make these indices meaningless.
    if (expected.size() != size_t(width) * size_t(height))
        return -1;
    long differing = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    while (differing != 0 && std::chrono::steady_clock::now() < limit) {
        XSync(display, False);
        XImage *screen = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                   unsigned(height), AllPlanes, ZPixmap);
        if (!screen)
            return -1;
        const std::vector<XWindowAttributes> windows = MappedWindows(display, except);
        // With no window there is nothing to compare, and 0 would pass for a perfect match. The -1
        // keeps the loop waiting for a window to appear.
        differing = windows.empty() ? -1 : 0;
        if (lastScreen)
            lastScreen->assign(size_t(width) * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Only the 24 colour bits count; what the server leaves in the bits above them
                // must not make equal colours differ.
                const uint32_t pixel = uint32_t(XGetPixel(screen, x, y)) & 0xFFFFFF;
                if (lastScreen)
                    (*lastScreen)[size_t(y) * size_t(width) + size_t(x)] = pixel;
                bool inside = false;
                // A pixel under several overlapping windows still counts once, because the windows
                // only set a flag.
                for (const XWindowAttributes &w : windows)
                    inside |= x >= w.x && x < w.x + w.width && y >= w.y && y < w.y + w.height;
                if (inside && differing >= 0 && pixel != expected[size_t(y) * size_t(width) + size_t(x)])
                    ++differing;
            }
        XDestroyImage(screen);
    }
    return differing;
}

// Copies the upper rows of a window as 24-bit colours. The picture stays as constructed when the
// window is gone or cannot be read, and the caption checks then report a fault, which makes their
// callers look again.
WindowPicture TopRowsOf(Display *display, Window window, int rows) {
    XSync(display, False);
    const VanishedWindowsIgnored vanished(display);
    WindowPicture picture;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a))
        return picture;
    // A window lower than the rows asked for gives only the rows it has, as reading beyond its
    // edge is an X error.
    rows = std::min(rows, a.height);
    XImage *image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(rows), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = a.width;
    picture.height = rows;
    picture.pixels.reserve(size_t(a.width) * size_t(rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width; ++x)
            picture.pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

// Finds the smallest rectangle that holds every pixel of exactly this colour. Right and bottom lie
// one past the last pixel: a single match at (5, 2) gives left 5, top 2, right 6, bottom 3.
PictureRect BoundsOf(const WindowPicture &picture, uint32_t colour) {
    // Starts inside out, with left and top at the far edges and right and bottom at zero, so that
    // the first match sets all four sides. With no match it stays that way and is answered as an
    // empty rectangle.
    PictureRect r{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) == colour) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.Empty() ? PictureRect{} : r;
}

// The rectangle is cut to the picture first, so a band measured on an earlier, larger picture can
// be used without reading outside this one.
long CountInside(const WindowPicture &picture, const PictureRect &rect, uint32_t colour) {
    long n = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, picture.height); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, picture.width); ++x)
            n += picture.At(x, y) == colour;
    return n;
}

namespace {

// The left half of a caption band, where its title is drawn (its buttons are at the right).
PictureRect TitleTextPart(const PictureRect &band) {
    PictureRect text = band;
    // Measured from the band's own left edge: a band from 10 to 210 gives a text part from 10 to
    // 110.
    text.right = band.left + (band.right - band.left) / 2;
    return text;
}

} // namespace

// Checks that a window's upper rows look like an active caption and answers the first fault found,
// or an empty string. The band found is handed out in any case, even with a fault, and a caller
// keeps it for InactiveCaptionFault, which cannot find the band by the active colour once that is
// gone.
std::string ActiveCaptionFault(const WindowPicture &picture, PictureRect *band) {
    const CaptionColours &c = kCaptionColours;
    *band = BoundsOf(picture, c.active);
    // The checks below run from coarse to fine, and each relies on the ones before it: the band
    // must exist and be large enough before its filling means anything, and the text is looked for
    // last. Half the area suffices as filling, because title and buttons cover part of the band.
    const PictureRect &b = *band;
    std::ostringstream fault;
    if (b.Empty())
        fault << "no pixel of the active caption colour";
    else if (b.right - b.left < picture.width / 2 || b.bottom - b.top < kCaptionRowsAtLeast)
        fault << "the active caption colour covers only " << b.right - b.left << " x " << b.bottom - b.top
              << " pixels of a window " << picture.width << " wide";
    else if (CountInside(picture, b, c.active) < b.Area() / 2)
        fault << "the caption band is not filled with the active caption colour";
    else if (CountInside(picture, TitleTextPart(b), c.activeText) == 0)
        fault << "the caption's title holds no text in the active caption text colour";
    else if (CountInside(picture, TitleTextPart(b), c.inactiveText) != 0)
        fault << "the caption's title is drawn in the inactive caption text colour";
    return fault.str();
}

// The counterpart for a window that lost the activation. The band must come from
// ActiveCaptionFault on the same window at the same size, so that both checks look at the same
// pixels.
std::string InactiveCaptionFault(const WindowPicture &picture, const PictureRect &band) {
    const CaptionColours &c = kCaptionColours;
    std::ostringstream fault;
    // A single pixel left in the active colour is a fault: it means the caption was not, or not
    // yet, drawn anew as a whole.
    if (CountInside(picture, band, c.active) != 0)
        fault << "the caption band still holds the active caption colour";
    else if (CountInside(picture, band, c.inactive) < band.Area() / 2)
        fault << "the caption band is not filled with the inactive caption colour";
    else if (CountInside(picture, TitleTextPart(band), c.inactiveText) == 0)
        fault << "the caption's title holds no text in the inactive caption text colour";
    else if (CountInside(picture, TitleTextPart(band), c.activeText) != 0)
        fault << "the caption's title is drawn in the active caption text colour";
    return fault.str();
}

namespace {

// Reads the caption rows of a window until the check finds no fault or the time limit passes (a
// program draws in its own time); answers the last fault, empty once there was none.
template <typename Check>
std::string WaitForCaption(Display *display, Window window, int timeLimitMs, Check check) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    std::string fault;
    // The caption is read at least once, even with a limit of zero, so an empty answer always
    // stands for a check that passed.
    do
        fault = check(TopRowsOf(display, window, kCaptionRows));
    while (!fault.empty() && std::chrono::steady_clock::now() < limit);
    return fault;
}

} // namespace

// The band holds what the last reading found, so it is of use for the inactive check only when the
// answer is empty.
std::string WaitForActiveCaption(Display *display, Window window, PictureRect *band, int timeLimitMs) {
    return WaitForCaption(display, window, timeLimitMs,
                          [band](const WindowPicture &p) { return ActiveCaptionFault(p, band); });
}

std::string WaitForInactiveCaption(Display *display, Window window, const PictureRect &band,
                                   int timeLimitMs) {
    return WaitForCaption(display, window, timeLimitMs,
                          [&band](const WindowPicture &p) { return InactiveCaptionFault(p, band); });
}

// Asks for the clipboard through xclip, an outside program, so the text has to pass through the X
// selection as it would for any other client. The last text read is answered even when it is not
// the expected one, for the caller to compare and show.
std::string WaitForClipboardText(const std::string &display, const std::string &expected, int timeLimitMs) {
    const char *argv[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    std::string out;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    do {
        out.clear();
        // The exit code is not looked at: while nobody owns the clipboard xclip fails, and the
        // loop tries again. Each run gets the whole limit for itself, so the last one can go on
        // past the limit of the loop.
        RunWithDisplay(display, argv, "", &out, timeLimitMs);
    } while (out != expected && std::chrono::steady_clock::now() < limit);
    return out;
}

namespace {
// The server's time now: the time it stamps on the notice of a change to a property of a window
// of our own, a change that changes nothing.
Time ServerTimeNow(Display *display) {
    XSetWindowAttributes attributes{};
    // The event mask is set as the window is created, so the notice of the change made below
    // cannot be missed.
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                                       InputOnly, CopyFromParent, CWEventMask, &attributes);
    const Atom property = XInternAtom(display, "SONDREL_TEST_TIME", False);
    const unsigned char nothing = 0;
    // Appending zero bytes leaves the property's value as it is but still makes the server send a
    // PropertyNotify with its time.
    XChangeProperty(display, probe, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    // Blocks until the notice for this window arrives and leaves other events in the queue for
    // whoever waits for them.
    XWindowEvent(display, probe, PropertyChangeMask, &event);
    XDestroyWindow(display, probe);
    return event.xproperty.time;
}
} // namespace

// Asks the window manager to activate a window, in the form the EWMH standard gives to pagers and
// taskbars. This is only a request: the window need not be active when the function returns, so
// callers wait for it, as ActivateAnotherProgram does.
void RequestActivation(Display *display, Window window) {
    // A window manager may turn down a request whose time is older than the user's last action, so
    // the server's present time is fetched instead of sending 0.
    const Time now = ServerTimeNow(display);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager
    e.xclient.data.l[1] = long(now);
    // Sent to the root window with the substructure masks, because the window manager is the
    // client that listens for these there.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XSync(display, False);
}

// Takes the activation away from the program under test by means of a plain window. On success the
// window is left mapped and belongs to the caller, who destroys it; on failure it is destroyed
// here and the answer is 0.
Window ActivateAnotherProgram(Display *display, ActiveWindowWatch &watch, int timeLimitMs) {
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    // The title is set before the window is mapped, as the watch recognises the window by its
    // title alone.
    XStoreName(display, other, kAnotherProgramTitle);
    XMapWindow(display, other);
    XSync(display, False);
    // Whether the window manager focuses a new window by itself depends on its settings: once the
    // window is shown, it is asked to.
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    XWindowAttributes shown{};
    while ((!XGetWindowAttributes(display, other, &shown) || shown.map_state != IsViewable) &&
           std::chrono::steady_clock::now() < shownBy)
        XSync(display, False);
    RequestActivation(display, other);
    if (watch.WaitForActiveTitle(kAnotherProgramTitle, timeLimitMs))
        return other;
    XDestroyWindow(display, other);
    XSync(display, False);
    return 0;
}

// Looks through PATH as execvp does, so that a missing program can be reported by name before a
// fork. Empty entries, which would mean the current folder, are passed over.
bool HaveProgram(const char *name) {
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Writes an authority file with one MIT-MAGIC-COOKIE-1 entry of a random cookie: a server that
// reads it refuses every client that does not present the cookie.
bool WriteSecretAuthority(const std::string &path) {
    // Each field of an authority entry is preceded by its length in two bytes, high byte first:
    // the 18 characters of the protocol name are preceded by 0x00 0x12.
    auto counted = [](std::string &out, const std::string &field) {
        out += char(field.size() >> 8);
        out += char(field.size() & 0xFF);
        out += field;
    };
    std::string cookie(16, '\0');
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(cookie.data(), std::streamsize(cookie.size()));
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The length is given explicitly because the second byte is zero and would otherwise end the
    // string after one byte.
    std::string entry = std::string("\x01\x00", 2); // FamilyLocal
    counted(entry, host);
    // The display number is left empty, as the server picks it only once it runs.
    counted(entry, "");
    counted(entry, "MIT-MAGIC-COOKIE-1");
    counted(entry, cookie);
    std::ofstream out(path, std::ios::binary);
    out << entry;
    return bool(random) && bool(out);
}

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string *whyNot, int width, int height, Clients clients,
                                              int dpi) {
    if (!HaveProgram("Xvfb")) {
        *whyNot = "Xvfb is not installed (Debian package xvfb)";
        return nullptr;
    }
    std::string folderTemplate = sondrel_test::TempPattern("sondrel-xvfb-XXXXXX");
    if (!mkdtemp(folderTemplate.data())) {
        *whyNot = std::string("cannot create a temporary folder: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    // The folder is handed to the server object at once, so every later early return removes it
    // through the destructor.
    server->folder_ = folderTemplate;
    int fds[2];
    // Xvfb writes the number of the display it chose into this pipe. Letting it choose keeps tests
    // that run at the same time from claiming the same display.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *whyNot = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string log = server->folder_ + "/xvfb.log";
    const std::string authority = server->folder_ + "/authority";
    if (clients == Clients::Refused && !WriteSecretAuthority(authority)) {
        *whyNot = "cannot write the server's authority file";
        return nullptr;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fdText = std::to_string(fds[1]);
    const std::string dpiText = std::to_string(dpi);
    std::vector<const char *> argv{"Xvfb",     "-displayfd", fdText.c_str(), "-nolisten", "tcp",
                                   "-screen",  "0",          screen.c_str(), "-dpi",      dpiText.c_str(),
                                   "-nocursor"};
    if (clients == Clients::Refused) {
        argv.push_back("-auth");
        argv.push_back(authority.c_str());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test process, even when that one is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after the call above. If the parent went
        // between the fork and that call, this process already has another parent and must end by
        // itself.
        if (getppid() != parent)
            _exit(127);
        // The pipe was made to close on exec, so that other programs started by the tests do not
        // inherit it; Xvfb alone must keep the writing end, under the number given in its
        // arguments.
        fcntl(fds[1], F_SETFD, 0);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (chdir(server->folder_.c_str()) != 0)
            _exit(127);
        execvp("Xvfb", const_cast<char *const *>(argv.data()));
        _exit(127);
    }
    // With the parent's copy of the writing end closed, the read below sees the end of the pipe
    // when Xvfb dies, instead of waiting out the whole limit.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        *whyNot = std::string("fork: ") + std::strerror(errno);
        return nullptr;
    }
    server->pid_ = pid;
    // The server writes its display number and a line end once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on up to the line end. A timeout, the end
    // of the pipe or an error leaves the loop with whatever has come, which is judged below.
    while (number.find('\n') == std::string::npos) {
        int r = poll(&p, 1, kStartLimitMs);
        if (r < 0 && errno == EINTR)
            continue;
        char buffer[32];
        ssize_t n = r > 0 ? read(fds[0], buffer, sizeof buffer) : 0;
        if (n <= 0)
            break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    // Only digits make a display name: "99" with its line end becomes ":99", while nothing at all
    // or other text counts as a failed start.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        server->Stop();
        *whyNot = "Xvfb did not start: " + ReadWhole(log);
        return nullptr;
    }
    server->display_ = ":" + number;
    return server;
}

// Starts a server and openbox on it as one step. When openbox fails, the server goes out of scope
// on the return and is stopped with it, so the caller gets either a whole desktop or nothing.
std::unique_ptr<XvfbServer> XvfbServer::StartDesktop(std::string *whyNot, int width, int height, int dpi) {
    std::string why;
    std::unique_ptr<XvfbServer> server = Start(&why, width, height, Clients::Allowed, dpi);
    if (!server) {
        *whyNot = "no X server: " + why;
        return nullptr;
    }
    if (!server->StartWindowManager(&why)) {
        *whyNot = "no X window manager: " + why;
        return nullptr;
    }
    return server;
}

bool XvfbServer::StartWindowManager(std::string *whyNot) {
    if (!HaveProgram("openbox")) {
        *whyNot = "openbox is not installed (Debian package openbox)";
        return false;
    }
    // A second call is answered at once, since an X screen takes only one window manager.
    if (windowManager_ > 0)
        return true;
    // Its settings and caches in the server's folder: the user's own openbox setup stays out.
    const Environment environment = {{"DISPLAY", display_},
                                     {"XDG_CONFIG_HOME", folder_ + "/wm-config"},
                                     {"XDG_CACHE_HOME", folder_ + "/wm-cache"},
                                     {"XDG_DATA_HOME", folder_ + "/wm-data"},
                                     {"HOME", folder_}};
    const char *argv[] = {"openbox", "--sm-disable", nullptr};
    const int log = open((folder_ + "/openbox.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    windowManager_ = Spawn(argv, environment, in, log, log);
    for (int fd : {in, log})
        if (fd >= 0)
            close(fd);
    if (windowManager_ <= 0) {
        *whyNot = "openbox could not be started";
        return false;
    }
    // It manages the screen once it focuses a window that is mapped: a probe window of the test's
    // own, destroyed again (the active window keeps its name until another takes the focus).
    // Owning the window manager selection is not enough: a window mapped while openbox still
    // starts is taken over without the focus.
    ::Display *peer = XOpenDisplay(display_.c_str());
    if (!peer) {
        *whyNot = "cannot connect to the test server";
        return false;
    }
    const Atom activeAtom = XInternAtom(peer, "_NET_ACTIVE_WINDOW", False);
    const Window root = DefaultRootWindow(peer);
    XSelectInput(peer, root, PropertyChangeMask);
    const Window probe = XCreateSimpleWindow(peer, root, 0, 0, 20, 20, 0, 0, 0);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // Declares that the probe wants the keyboard focus, which is the very thing being waited for.
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(peer, probe, &hints);
    XMapWindow(peer, probe);
    auto active = [&] {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        Window window = 0;
        if (XGetWindowProperty(peer, root, activeAtom, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1 && format == 32)
            window = Window(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return window;
    };
    // Waits for the active window to become the probe. A probe mapped while openbox still starts
    // is mapped again (a tenth of a second on), as a new window.
    auto probeFocused = [&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
        auto remap = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < limit) {
            if (std::chrono::steady_clock::now() > remap) {
                XUnmapWindow(peer, probe);
                XMapWindow(peer, probe);
                remap = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            }
            XSync(peer, False);
            // The events themselves are of no interest; their arrival only ends the poll below
            // early. Left in place, they would pile up in the queue.
            while (XPending(peer) > 0) {
                XEvent ignored;
                XNextEvent(peer, &ignored);
            }
            // The property is read anew in each round rather than taken from an event, so a change
            // that came before a poll is not lost but seen at the latest a tenth of a second
            // later.
            if (active() == probe)
                return true;
            // An openbox that ended, for example because it could not be executed, is noticed here
            // without waiting out the limit. This call also reaps it, so the pid is cleared to
            // keep Stop from signalling a process that no longer exists.
            if (waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
                windowManager_ = -1;
                return false;
            }
            pollfd p{ConnectionNumber(peer), POLLIN, 0};
            poll(&p, 1, 100);
        }
        return false;
    };
    const bool managed = probeFocused();
    XDestroyWindow(peer, probe);
    XSync(peer, False);
    XCloseDisplay(peer);
    if (!managed)
        *whyNot = "openbox did not start: " + ReadWhole(folder_ + "/openbox.log");
    return managed;
}

// Ends what was started, in reverse order: openbox first, as it is a client of the server, then
// the server, and last the folder both use. Each part is cleared once done, so a second call, such
// as the destructor's after an explicit Stop, does nothing.
void XvfbServer::Stop() {
    if (windowManager_ > 0) {
        kill(windowManager_, SIGTERM);
        // SIGTERM lets the program clean up; one that ignores it up to the limit is killed, and
        // must then still be reaped so that no zombie stays behind.
        if (WaitForChild(windowManager_, kStartLimitMs) < 0) {
            kill(windowManager_, SIGKILL);
            waitpid(windowManager_, nullptr, 0);
        }
        windowManager_ = -1;
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (WaitForChild(pid_, kStartLimitMs) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    if (!folder_.empty()) {
        // A folder that cannot be removed must not throw here, because Stop also runs in the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

XvfbServer::~XvfbServer() {
    Stop();
}

// Points DISPLAY at another server for the life of this object. The environment belongs to the
// whole process, so other threads and programs started meanwhile see the change too.
ScopedDisplay::ScopedDisplay(const std::string &display) {
    if (const char *old = std::getenv("DISPLAY")) {
        // Remembered apart from the value, because a DISPLAY that was unset must become unset
        // again and not merely empty.
        had_ = true;
        previous_ = old;
    }
    setenv("DISPLAY", display.c_str(), 1);
}

ScopedDisplay::~ScopedDisplay() {
    if (had_)
        setenv("DISPLAY", previous_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

namespace {

// The environment of this process with the given changes, ready for execvpe.
class ChildEnvironment {
public:
    // Takes over every variable of this process that is not named in the changes, then adds the
    // changes. A change without a value therefore removes the variable: it is skipped in the first
    // loop and not added in the second.
    explicit ChildEnvironment(const Environment &changes) {
        for (char **e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool changed = false;
            for (const auto &change : changes)
                changed |= change.first == name;
            if (!changed)
                entries_.push_back(entry);
        }
        for (const auto &change : changes)
            if (change.second)
                entries_.push_back(change.first + "=" + *change.second);
        // The pointers are taken only after the last entry is in place, because a growing vector
        // moves its strings and would leave earlier pointers dangling. For the same reason
        // entries_ must not change afterwards.
        for (const std::string &entry : entries_)
            pointers_.push_back(const_cast<char *>(entry.c_str()));
        // execvpe finds the end of the environment by this null pointer.
        pointers_.push_back(nullptr);
    }
    char *const *Get() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char *> pointers_;
};

// Starts a program with its standard input, output and error on the given descriptors.
pid_t Spawn(const char *const argv[], const Environment &changes, int in, int out, int err) {
    // Built before the fork, so that the child has only system calls left to make. In a process
    // with several threads another one could hold the allocator's lock at the fork, and the child
    // would wait for it forever.
    const ChildEnvironment environment(changes);
    const pid_t pid = fork();
    if (pid == 0) {
        // A descriptor made by dup2 does not close on exec, so the program keeps these three even
        // when the originals are marked to close.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvpe(argv[0], const_cast<char *const *>(argv), environment.Get());
        // Reached only when the program could not be executed. _exit leaves out the exit handlers
        // and buffered output copied from the test process, which would otherwise run and be
        // written twice.
        _exit(127);
    }
    return pid;
}

// Decodes what WaitForChild answered: 768 becomes 3, while a program ended by a signal, or the -1
// of a timeout, becomes -1.
int ExitCodeOf(int status) {
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int RunProgram(const char *const argv[], const Environment &changes, const std::string &input,
               std::string *output, std::string *errors, int timeLimitMs) {
    std::string outTemplate = sondrel_test::TempPattern("sondrel-x11-out-XXXXXX"),
                errTemplate = sondrel_test::TempPattern("sondrel-x11-err-XXXXXX");
    // Output and errors go to files and not to pipes, so a program that writes much never stalls
    // on a full pipe that nobody reads while its input is being written.
    const int out = mkstemp(outTemplate.data()), err = mkstemp(errTemplate.data());
    int in[2] = {-1, -1};
    pid_t pid = -1;
    // The pipe closes on exec, so the program does not hold a writing end of its own input, which
    // would keep it from ever seeing the end of that input.
    if (out >= 0 && err >= 0 && pipe2(in, O_CLOEXEC) == 0)
        pid = Spawn(argv, changes, in[0], out, err);
    // The child has its own copies by now. Closing the parent's reading end makes a write fail
    // once the program no longer reads, instead of going into a pipe that this process itself
    // keeps open.
    for (int fd : {in[0], out, err})
        if (fd >= 0)
            close(fd);
    if (pid > 0) {
        // A program that does not read its input must not block the writer.
        signal(SIGPIPE, SIG_IGN);
        size_t done = 0;
        // A write may take only part of the text, so it goes on from where the last one stopped.
        // An error, such as the program having ended, just ends the feeding; the exit code tells
        // the rest.
        while (done < input.size()) {
            ssize_t n = write(in[1], input.data() + done, input.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
    }
    // Tells the program that its input is complete; one that reads to the end would otherwise not
    // finish.
    if (in[1] >= 0)
        close(in[1]);
    int status = pid > 0 ? WaitForChild(pid, timeLimitMs) : -1;
    // Past its limit the program is killed and reaped. What it had written up to then is still
    // read below, and the exit code answered is -1.
    if (pid > 0 && status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (output)
        *output = ReadWhole(outTemplate);
    if (errors)
        *errors = ReadWhole(errTemplate);
    unlink(outTemplate.c_str());
    unlink(errTemplate.c_str());
    return ExitCodeOf(status);
}

int RunWithDisplay(const std::string &display, const char *const argv[], const std::string &input,
                   std::string *output, int timeLimitMs) {
    return RunProgram(argv, {{"DISPLAY", display}}, input, output, nullptr, timeLimitMs);
}

// Starts a program that runs alongside the test, with its output in a pipe that ReadLine reads and
// its errors in a file. On failure the half-filled object is destroyed, which closes the pipe and
// removes the file, and null is answered.
std::unique_ptr<RunningProgram> RunningProgram::Start(const char *const argv[], const Environment &changes) {
    std::unique_ptr<RunningProgram> program(new RunningProgram);
    std::string errTemplate = sondrel_test::TempPattern("sondrel-x11-err-XXXXXX");
    const int err = mkstemp(errTemplate.data());
    int out[2] = {-1, -1};
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (err >= 0 && in >= 0 && pipe2(out, O_CLOEXEC) == 0)
        program->pid_ = Spawn(argv, changes, in, out[1], err);
    // The parent's copy of the writing end must go, or ReadLine would never see the end of the
    // output after the program has ended.
    for (int fd : {in, out[1], err})
        if (fd >= 0)
            close(fd);
    program->out_ = out[0];
    program->errors_ = errTemplate;
    return program->pid_ > 0 ? std::move(program) : nullptr;
}

// Answers the next line without its line end. A read may bring more than one line, and the rest
// waits in pending_: from "ab", a line end and "cd", the first call gives "ab" and keeps "cd".
// False means that the limit passed with no new output, or that the output ended or failed; the
// limit starts anew with each piece that arrives.
bool RunningProgram::ReadLine(std::string *line, int timeLimitMs) {
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            *line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, timeLimitMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        pending_.append(buffer, size_t(n));
    }
}

int RunningProgram::Wait(std::string *rest, int timeLimitMs) {
    // The output that is left, up to the end.
    std::string line;
    // The output is emptied before the wait, since a program blocked on a full pipe would never
    // end.
    while (ReadLine(&line, timeLimitMs))
        rest->append(line).append("\n");
    const int status = WaitForChild(pid_, timeLimitMs);
    if (status == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // The child is reaped and its pid may be given to another process, so the destructor must not
    // signal it any more.
    pid_ = -1;
    return ExitCodeOf(status);
}

// Does not reap the program, so Wait can still fetch its exit code afterwards. Where the end
// cannot be determined the answer is false.
bool RunningProgram::EndsWithin(int timeLimitMs) const {
    return PollChildEnd(pid_, timeLimitMs) == ChildEnd::Ended;
}

std::string RunningProgram::Errors() const {
    return ReadWhole(errors_);
}

// Uses a connection of its own, so its event queue is not shared with the test's other X calls.
// When the display cannot be opened, display_ stays null and nothing is set up.
ActiveWindowWatch::ActiveWindowWatch(const std::string &display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_)
        return;
    activeAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    // Makes sure the server has the selection before the constructor returns, so a change made
    // right afterwards through another connection is noticed too.
    XSync(display_, False);
}

ActiveWindowWatch::~ActiveWindowWatch() {
    if (display_)
        XCloseDisplay(display_);
}

// Waits up to the given time for an event, then empties the queue and counts the changes of the
// active window. Notices for other root properties are dropped, though they end the wait as well.
void ActiveWindowWatch::Collect(int timeoutMs) {
    XFlush(display_);
    // The poll is made only with an empty queue: events that Xlib has already read no longer show
    // on the socket, and waiting there would sleep past them.
    if (XPending(display_) == 0 && timeoutMs > 0) {
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, timeoutMs);
    }
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == activeAtom_)
            ++changes_;
    }
}

// Reads the window that the window manager names as active, or 0 when there is none. Changes that
// arrive meanwhile are counted, not lost, so calls of this may come between two of TakeChanges.
Window ActiveWindowWatch::Active() {
    XSync(display_, False);
    Collect(0);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    Window active = 0;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), activeAtom_, 0, 1, False, XA_WINDOW, &type,
                           &format, &items, &after, &data) == Success &&
        data && items == 1 && format == 32)
        active = Window(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return active;
}

std::string ActiveWindowWatch::TitleOf(Window window) {
    if (!window)
        return {};
    const VanishedWindowsIgnored vanished(display_);
    // The UTF-8 name is preferred, and the older property serves windows that set only that one. A
    // missing or empty name leads on to the next, and a vanished window to an empty title.
    for (const char *name : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        std::string title;
        // The length is counted in units of 32 bits, so 1024 takes in up to 4096 bytes of the
        // title.
        if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char *>(data), items);
        if (data)
            XFree(data);
        if (!title.empty())
            return title;
    }
    return {};
}

// Answers the active window once its title fits, or 0 at the limit. The first look comes before
// the clock is checked, so a window that is active already is found even with a limit of zero.
Window ActiveWindowWatch::WaitForTitle(const std::string &text, TitleMatch match, int timeLimitMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        const Window active = Active();
        const std::string title = active ? TitleOf(active) : std::string();
        // rfind from position 0 can match only at the very start, so it tests for a prefix. An
        // empty text as a start thus fits any active window.
        if (active && (match == TitleMatch::Whole ? title == text : title.rfind(text, 0) == 0))
            return active;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        // The next change of any root property, or a look again soon: the title may come late.
        Collect(int(std::min<long long>(left.count(), 100)));
    }
}

Window ActiveWindowWatch::WaitForActiveTitle(const std::string &title, int timeLimitMs) {
    return WaitForTitle(title, TitleMatch::Whole, timeLimitMs);
}

Window ActiveWindowWatch::WaitForActiveTitleStart(const std::string &start, int timeLimitMs) {
    return WaitForTitle(start, TitleMatch::Start, timeLimitMs);
}

// Answers how often the active window was announced as changed since the last call, or since the
// watch began, and starts counting from zero. The sync first brings in every notice the server has
// sent so far.
int ActiveWindowWatch::TakeChanges() {
    XSync(display_, False);
    Collect(0);
    const int changes = changes_;
    changes_ = 0;
    return changes;
}

RunningProgram::~RunningProgram() {
    // Still set only when Wait was not called: the program is then killed, so that no test leaves
    // it running, and reaped. The error file goes last, which means Errors has to be called while
    // this object lives.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
        close(out_);
    unlink(errors_.c_str());
}

} // namespace x11test
