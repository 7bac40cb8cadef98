// The X11 back end under an X server of the test's own: the connection and its failures, the
// windows and their hints, surfaces on the screen, X input as the window manager receives it,
// the CLIPBOARD selection with other X programs, and the message box. A second connection, the
// test's own, plays the user (XTest), the X window manager and the screenshot tool.

#include <gtest/gtest.h>

#include "w32_user_api.h"
#include "w32si_refusedtext.h"
#include "x11_backend.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"
#include "x11_text.h"

namespace {

using x11::XWindow;
using x11test::ScopedDisplay;
using x11test::XvfbServer;

constexpr unsigned long long kPatience = 10000; // the longest wait for the server, in milliseconds

std::string Hex(unsigned value) {
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

HWND Handle(uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

// A surface: 32-bit pixels of a window rectangle.
struct Surface {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Surface(int w, int h, uint32_t seed) : width(w), height(h), pixels(size_t(w) * size_t(h)) {
        // A pattern in which every pixel differs from its neighbours and every channel varies.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] = ((uint32_t(x) * 7 + seed) & 0xFF) << 16 |
                                                            ((uint32_t(y) * 11 + seed) & 0xFF) << 8 |
                                                            ((uint32_t(x + y) * 13 + seed) & 0xFF);
    }
    w32u::SurfacePixels View() const { return w32u::SurfacePixels{pixels.data(), width, height, width}; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Records what the window manager would receive, one line per call, and answers exposures by
// presenting the window's surface again, as the window manager does.
class RecordingSink final : public w32u::EventSink {
public:
    std::vector<std::string> calls;
    std::function<void(HWND, const RECT &)> onExposed;

    void PointerMoved(POINT p) override { Add("move " + Point(p)); }
    void ButtonChanged(w32u::Button b, bool down, POINT p) override {
        static const char *names[] = {"left", "right", "middle"};
        Add(std::string(names[int(b)]) + (down ? " down " : " up ") + Point(p));
    }
    void WheelTurned(int delta, POINT p) override { Add("wheel " + std::to_string(delta) + " " + Point(p)); }
    void KeyChanged(UINT key, bool down, unsigned char character) override {
        Add("key " + Hex(key) + (down ? " down" : " up") + (character ? " char " + Hex(character) : ""));
    }
    void FocusChanged(HWND hwnd, bool in) override {
        Add(std::string(in ? "focus in " : "focus out ") + Name(hwnd));
    }
    void Configured(HWND hwnd, const RECT &r) override { Add("configured " + Name(hwnd) + " " + Rect(r)); }
    void StateChanged(HWND hwnd, int show) override {
        Add("state " + Name(hwnd) + " " + std::to_string(show));
    }
    void CloseRequested(HWND hwnd) override { Add("close " + Name(hwnd)); }
    void NativeWindowDestroyed(HWND hwnd) override { Add("destroyed " + Name(hwnd)); }
    void Exposed(HWND hwnd, const RECT &r) override {
        Add("exposed " + Name(hwnd));
        if (onExposed)
            onExposed(hwnd, r);
    }

    // The calls of one kind (the first word), in order.
    std::vector<std::string> Only(const std::string &kind) const {
        std::vector<std::string> out;
        for (const std::string &c : calls)
            if (c.compare(0, kind.size() + 1, kind + " ") == 0)
                out.push_back(c);
        return out;
    }

private:
    void Add(const std::string &call) { calls.push_back(call); }
    static std::string Point(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string Rect(const RECT &r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    static std::string Name(HWND hwnd) { return Hex(unsigned(reinterpret_cast<uintptr_t>(hwnd))); }
};

class X11BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = XvfbServer::Start(&why);
        if (!server_)
            GTEST_SKIP() << "no X server for the X11 back end's tests: " << why;
        display_.emplace(server_->Display());
        peer_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(peer_, nullptr);
        root_ = DefaultRootWindow(peer_);
    }
    void TearDown() override {
        backend_.reset();
        if (peer_)
            XCloseDisplay(peer_);
        display_.reset();
        server_.reset();
    }

    // Connects the back end, optionally with settings in the environment for this back end only.
    x11::X11Backend &Backend() {
        if (!backend_) {
            backend_ = std::make_unique<x11::X11Backend>();
            std::string error;
            EXPECT_TRUE(backend_->Open(&error)) << error;
        }
        return *backend_;
    }
    // Shows a window whose content is the given screen rectangle.
    HWND Show(uintptr_t n, RECT content, bool decorated = false, bool topmostTool = false,
              HWND owner = nullptr, RECT window = RECT{0, 0, 0, 0}, bool boxes = false) {
        w32u::NativeWindow w;
        w.hwnd = Handle(n);
        w.owner = owner;
        w.contentRect = content;
        w.windowRect = window.right > window.left ? window : content;
        w.decorated = decorated;
        w.minimizable = w.maximizable = boxes;
        w.popup = !decorated;
        w.topmostTool = topmostTool;
        w.title = "caf\xE9";
        EXPECT_TRUE(Backend().CreateNativeWindow(w));
        Backend().ShowNativeWindow(w.hwnd, SW_SHOWNORMAL);
        XSync(Backend().display(), False);
        return w.hwnd;
    }
    Window XidOf(HWND hwnd) { return Backend().FindByHandle(hwnd)->xid; }
    // The test's peer claims the screen's window manager selection, as an X window manager does,
    // so that the back end leaves caption and frame of decorated windows to it.
    void ClaimWindowManagerSelection() {
        const Window owner = XCreateSimpleWindow(peer_, root_, -10, -10, 1, 1, 0, 0, 0);
        XSetSelectionOwner(peer_, XInternAtom(peer_, "WM_S0", False), owner, CurrentTime);
        XSync(peer_, False);
    }
    // Runs the back end's wait until the condition holds (or the patience runs out).
    bool PumpUntil(const std::function<bool()> &done) {
        const unsigned long long limit = x11::MonotonicMs() + kPatience;
        while (!done()) {
            const ULONGLONG now = Backend().Now();
            if (now >= limit)
                return false;
            Backend().WaitForEvents(limit, sink_);
        }
        return true;
    }
    // Delivers what the server has sent so far.
    void Drain() {
        XSync(Backend().display(), False);
        Backend().WaitForEvents(Backend().Now(), sink_);
    }
    // The screen's pixels in a rectangle, as 0x00RRGGBB.
    std::vector<uint32_t> Shot(const RECT &r) {
        XSync(Backend().display(), False);
        XImage *image = XGetImage(peer_, root_, r.left, r.top, unsigned(r.right - r.left),
                                  unsigned(r.bottom - r.top), AllPlanes, ZPixmap);
        std::vector<uint32_t> out;
        if (!image)
            return out;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                out.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return out;
    }
    // The surface's pixels in a rectangle of the surface.
    static std::vector<uint32_t> Part(const Surface &s, const RECT &r) {
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(s.At(x, y));
        return out;
    }
    void Key(KeySym keysym, bool down) { x11test::FakeKey(peer_, keysym, down); }

    std::unique_ptr<XvfbServer> server_;
    std::optional<ScopedDisplay> display_;
    Display *peer_ = nullptr;
    Window root_ = 0;
    std::unique_ptr<x11::X11Backend> backend_;
    RecordingSink sink_;
};

// ---- The connection ----

TEST(X11Connection, UnreachableDisplayIsNamedInTheReason) {
    // A server that refuses this program: a display that exists and cannot be opened.
    std::string why;
    auto server = XvfbServer::Start(&why, 640, 480, XvfbServer::Clients::Refused);
    if (!server)
        GTEST_SKIP() << "no X server for the X11 back end's tests: " << why;
    const char *authority = std::getenv("XAUTHORITY");
    const std::string previousAuthority = authority ? authority : "";
    setenv("XAUTHORITY", "/dev/null", 1);
    struct Case {
        const char *display; // null: DISPLAY not set
        std::string expected;
    } cases[] = {
        {server->Display().c_str(), "Cannot open the X display \"" + server->Display() + "\""},
        {nullptr, "No X display: DISPLAY is not set"},
    };
    for (const Case &c : cases) {
        std::optional<ScopedDisplay> scoped;
        if (c.display)
            scoped.emplace(c.display);
        else
            unsetenv("DISPLAY");
        x11::X11Backend backend;
        std::string error;
        EXPECT_FALSE(backend.Open(&error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(backend.display(), nullptr);
    }
    if (authority)
        setenv("XAUTHORITY", previousAuthority.c_str(), 1);
    else
        unsetenv("XAUTHORITY");
}

TEST(X11Connection, LostConnectionEndsTheProgramWithAMessage) {
    if (!x11test::HaveProgram("Xvfb"))
        GTEST_SKIP() << "no X server for the X11 back end's tests: Xvfb is not installed";
    std::string folder = sondrel_test::TempPattern("sondrel-x11-lost-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string written = std::string(folder) + "/written.txt";
    // The dying program has a server of its own, so that nothing else here loses one.
    EXPECT_EXIT(
        {
            std::string why;
            auto server = XvfbServer::Start(&why);
            ScopedDisplay scoped(server->Display());
            x11::X11Backend backend;
            backend.Open(&why);
            // What the program wrote before, still in a buffer, is not lost with it.
            std::FILE *file = std::fopen(written.c_str(), "w");
            std::fputs("written before", file);
            server->Stop();
            RecordingSink sink;
            backend.WaitForEvents(w32u::Backend::kForever, sink);
        },
        ::testing::ExitedWithCode(1),
        "^The connection to the X display \":[0-9]+\" was lost; the program ends.\n$");
    std::ifstream in(written);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "written before");
    std::remove(written.c_str());
    rmdir(folder.c_str());
}

// The program's lost-display handler runs once, after the message and before the end: it writes
// what the user would lose. A second loss found from within it does not call it again.
TEST(X11Connection, TheLostDisplayHandlerRunsOnceBeforeTheProgramEnds) {
    if (!x11test::HaveProgram("Xvfb"))
        GTEST_SKIP() << "no X server for the X11 back end's tests: Xvfb is not installed";
    EXPECT_EXIT(
        {
            std::string why;
            auto server = XvfbServer::Start(&why);
            ScopedDisplay scoped(server->Display());
            x11::X11Backend backend;
            backend.Open(&why);
            W32SI_SetDisplayLostHandler([] {
                std::fputs("the case is written\n", stderr);
                W32SI_NoteDisplayLost();
            });
            server->Stop();
            RecordingSink sink;
            backend.WaitForEvents(w32u::Backend::kForever, sink);
        },
        ::testing::ExitedWithCode(1),
        "^The connection to the X display \":[0-9]+\" was lost; the program ends.\nthe case is written\n$");
}

// ---- The screen ----

// The screen is the server's, at the resolution its size in millimetres gives, or the desktop's
// Xft.dpi setting where there is one.
TEST(X11Screen, SizeAndResolutionAreTheServers) {
    struct Case {
        int width, height, serverDpi;
        const char *resources; // the desktop's resource database, or none
        int expectedDpi;
    } cases[] = {
        {1600, 1000, 96, nullptr, 96},
        {2560, 1440, 192, nullptr, 192},
        {1920, 1080, 96, "Xft.antialias:\t1\nXft.dpi:\t144\n", 144},
        {1920, 1080, 96, "Xft.dpi:\t1000\n", 96}, // a setting out of all reason is not taken
    };
    for (const Case &c : cases) {
        std::string why;
        auto server = XvfbServer::Start(&why, c.width, c.height, XvfbServer::Clients::Allowed, c.serverDpi);
        if (!server)
            GTEST_SKIP() << "no X server for the X11 back end's tests: " << why;
        ScopedDisplay display(server->Display());
        // The desktop stays connected: the server forgets its settings when the last client goes.
        Display *desktop = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(desktop, nullptr);
        if (c.resources)
            XChangeProperty(desktop, DefaultRootWindow(desktop), XA_RESOURCE_MANAGER, XA_STRING, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char *>(c.resources),
                            int(std::strlen(c.resources)));
        XSync(desktop, False);
        x11::X11Backend backend;
        std::string error;
        ASSERT_TRUE(backend.Open(&error)) << error;
        XCloseDisplay(desktop);
        int width = 0, height = 0, dpi = 0;
        backend.ScreenGeometry(&width, &height, &dpi);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(dpi, c.expectedDpi) << c.width << "x" << c.height;
    }
}

// The work area is the X desktop's, for its current desktop, and follows its changes.
TEST_F(X11BackendTest, WorkAreaIsTheDesktopsCurrentOne) {
    RECT area{};
    EXPECT_FALSE(Backend().WorkArea(&area)); // no X desktop: the whole screen
    const Atom workarea = XInternAtom(peer_, "_NET_WORKAREA", False);
    const Atom current = XInternAtom(peer_, "_NET_CURRENT_DESKTOP", False);
    const long areas[8] = {0, 30, 1920, 1050, 60, 0, 1860, 1080};
    XChangeProperty(peer_, root_, workarea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(areas), 8);
    XSync(peer_, False);
    Drain();
    ASSERT_TRUE(Backend().WorkArea(&area));
    EXPECT_EQ(std::vector<LONG>({area.left, area.top, area.right, area.bottom}),
              std::vector<LONG>({0, 30, 1920, 1080}));
    const long second = 1;
    XChangeProperty(peer_, root_, current, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&second), 1);
    XSync(peer_, False);
    Drain();
    ASSERT_TRUE(Backend().WorkArea(&area));
    EXPECT_EQ(std::vector<LONG>({area.left, area.top, area.right, area.bottom}),
              std::vector<LONG>({60, 0, 1920, 1080}));
    XDeleteProperty(peer_, root_, workarea);
    XSync(peer_, False);
    Drain();
    EXPECT_FALSE(Backend().WorkArea(&area));
}

TEST_F(X11BackendTest, WakeEndsAWaitFromAnotherThread) {
    // Before any window is shown the display is not open, and a wait still ends when woken.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "display open" : "display not open");
        x11::X11Backend backend;
        std::string error;
        if (open) {
            ASSERT_TRUE(backend.Open(&error)) << error;
        }
        std::thread waker([&] { backend.Wake(); });
        EXPECT_TRUE(backend.WaitForEvents(w32u::Backend::kForever, sink_));
        waker.join();
        // A deadline already past returns at once with nothing.
        EXPECT_FALSE(backend.WaitForEvents(0, sink_));
        EXPECT_EQ(backend.display() != nullptr, open);
    }
}

// Counts the close requests the back end delivers, for a thread that waits on the count.
class CloseCountingSink final : public w32u::EventSink {
public:
    std::atomic<int> closes{0};
    void PointerMoved(POINT) override {}
    void ButtonChanged(w32u::Button, bool, POINT) override {}
    void WheelTurned(int, POINT) override {}
    void KeyChanged(UINT, bool, unsigned char) override {}
    void FocusChanged(HWND, bool) override {}
    void Configured(HWND, const RECT &) override {}
    void StateChanged(HWND, int) override {}
    void CloseRequested(HWND) override { closes.fetch_add(1); }
    void NativeWindowDestroyed(HWND) override {}
    void Exposed(HWND, const RECT &) override {}
};

// Another program's requests, each sent a little after the back end has delivered the one
// before, so that they come while its wait is beginning: every one ends the wait. An event that
// Xlib reads off the connection just before the wait sits in its queue, and a wait on the
// connection alone would not end until the next one came.
TEST_F(X11BackendTest, AnEventThatComesAsTheWaitBeginsEndsIt) {
    HWND w = Show(0x10030, RECT{10, 10, 110, 110});
    const Window x = XidOf(w);
    CloseCountingSink sink;
    Drain();
    // The moment a request must meet is a few microseconds long: many are sent, for a few
    // seconds at most.
    constexpr int kRequests = 100000;
    const auto sendingEnds = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // A request not delivered in this long sits unseen (they are delivered in well under a
    // millisecond).
    constexpr auto kStuck = std::chrono::seconds(5);
    std::atomic<bool> done{false};
    int stuck = 0, requestsSent = 0;
    std::thread sender([&] {
        Display *other = XOpenDisplay(server_->Display().c_str());
        if (!other) {
            // Nothing is sent, which the count of requests sent shows.
            done = true;
            Backend().Wake();
            return;
        }
        unsigned seed = 12345;
        int sent = 0;
        for (int i = 0; i < kRequests && stuck == 0 && std::chrono::steady_clock::now() < sendingEnds; ++i) {
            // A pause of up to fifteen microseconds, different each time.
            seed = seed * 1103515245u + 12345u;
            const auto resume =
                std::chrono::steady_clock::now() + std::chrono::nanoseconds((seed >> 8) % 15000);
            while (std::chrono::steady_clock::now() < resume) {
            }
            x11test::SendCloseRequest(other, x);
            XFlush(other);
            sent = i + 1;
            const auto limit = std::chrono::steady_clock::now() + kStuck;
            while (sink.closes.load() <= i && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            if (sink.closes.load() <= i)
                stuck = i + 1;
        }
        XCloseDisplay(other);
        requestsSent = sent;
        done = true;
        Backend().Wake();
    });
    while (!done)
        Backend().WaitForEvents(w32u::Backend::kForever, sink);
    sender.join();
    EXPECT_EQ(stuck, 0) << "request " << stuck << " was not delivered";
    EXPECT_EQ(sink.closes.load(), stuck ? stuck - 1 : requestsSent);
    EXPECT_GT(requestsSent, 1000);
}

// ---- Windows and surfaces ----

TEST_F(X11BackendTest, PresentedSurfaceIsOnTheScreenPixelForPixel) {
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "XPutImage");
        backend_.reset();
        if (!shm)
            setenv("SONDREL_X11_NO_SHM", "1", 1);
        const RECT content{100, 80, 100 + 67, 80 + 45};
        HWND w = Show(1, content);
        unsetenv("SONDREL_X11_NO_SHM");
        const Surface surface(67, 45, shm ? 3 : 91);
        Backend().Present(w, RECT{0, 0, 67, 45}, surface.View());
        EXPECT_EQ(Shot(content), Part(surface, RECT{0, 0, 67, 45}));
        EXPECT_EQ(Backend().FindByHandle(w)->shmImage, shm);
    }
}

TEST_F(X11BackendTest, SharedMemoryIsMarkedForRemovalOnceAttached) {
    HWND w = Show(1, RECT{0, 0, 40, 30});
    const Surface surface(40, 30, 5);
    Backend().Present(w, RECT{0, 0, 40, 30}, surface.View());
    ASSERT_TRUE(Backend().FindByHandle(w)->shmImage);
    // The window's segment is already marked for removal (SHM_DEST in its mode). It is found by its
    // id: the creator's pid alone can also match a segment that an earlier process of the same pid
    // left to another client.
    const long shmId = Backend().FindByHandle(w)->shm.shmid;
    std::ifstream list("/proc/sysvipc/shm");
    std::string line;
    std::getline(list, line); // the column names
    int ours = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        long key, id, cpid;
        unsigned long perms, size;
        fields >> key >> id >> std::oct >> perms >> std::dec >> size >> cpid;
        if (id == shmId && cpid == getpid()) {
            ++ours;
            EXPECT_NE(perms & 01000, 0u) << line;
        }
    }
    EXPECT_GE(ours, 1);
}

TEST_F(X11BackendTest, PartOfADecoratedWindowLandsInItsContent) {
    ClaimWindowManagerSelection();
    // The window rectangle has a frame of 4 and a caption of 20; the X window shows the content.
    const RECT window{200, 100, 200 + 80, 100 + 74};
    const RECT content{204, 124, 204 + 72, 124 + 46};
    HWND w = Show(1, content, true, false, nullptr, window);
    const Surface first(80, 74, 1), second(80, 74, 77);
    Backend().Present(w, RECT{0, 0, 80, 74}, first.View());
    // A part in window coordinates, overlapping the frame: only its content part changes.
    Backend().Present(w, RECT{0, 30, 40, 50}, second.View());
    const std::vector<uint32_t> shot = Shot(content);
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 72; ++x) {
            const bool changed = x + 4 < 40 && y + 24 >= 30 && y + 24 < 50;
            ASSERT_EQ(shot[size_t(y) * 72 + size_t(x)], (changed ? second : first).At(x + 4, y + 24))
                << x << "," << y;
        }
}

// Without an X window manager nobody else draws a caption or frame: the X window of a decorated
// window shows all of it that lies on the screen, the caption and frame the window manager drew
// into its surface too, and follows its moves as a whole.
TEST_F(X11BackendTest, WithoutAWindowManagerADecoratedWindowShowsItsOwnFrame) {
    const RECT window{200, 100, 200 + 80, 100 + 74};
    const RECT content{204, 124, 204 + 72, 124 + 46};
    HWND w = Show(1, content, true, false, nullptr, window);
    const Surface surface(80, 74, 5);
    Backend().Present(w, RECT{0, 0, 80, 74}, surface.View());
    EXPECT_EQ(Shot(window), Part(surface, RECT{0, 0, 80, 74}));
    const RECT moved{300, 150, 300 + 80, 150 + 74};
    Backend().MoveNativeWindow(w, moved, RECT{304, 174, 304 + 72, 174 + 46});
    XSync(Backend().display(), False);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(peer_, XidOf(w), &a));
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height), std::make_tuple(300, 150, 80, 74));
    // Maximized, its sizing frame lies just off the screen's edges: the X window is the screen.
    Backend().MoveNativeWindow(w, RECT{-4, -4, 1924, 1084}, RECT{0, 19, 1920, 1080});
    XSync(Backend().display(), False);
    ASSERT_TRUE(XGetWindowAttributes(peer_, XidOf(w), &a));
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height), std::make_tuple(0, 0, 1920, 1080));
}

TEST_F(X11BackendTest, UncoveredWindowIsRestoredFromItsSurface) {
    const RECT content{50, 50, 150, 130};
    HWND w = Show(1, content);
    const Surface surface(100, 80, 9);
    sink_.onExposed = [&](HWND hwnd, const RECT &part) { Backend().Present(hwnd, part, surface.View()); };
    Backend().Present(w, RECT{0, 0, 100, 80}, surface.View());
    // Another program's window covers part of it and goes away.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0x00FF00;
    Window cover = XCreateWindow(peer_, root_, 80, 70, 60, 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(peer_, cover);
    XSync(peer_, False);
    EXPECT_EQ(Shot(RECT{80, 70, 81, 71}), std::vector<uint32_t>{0x00FF00});
    XDestroyWindow(peer_, cover);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("exposed").empty(); }));
    Drain();
    EXPECT_EQ(Shot(content), Part(surface, RECT{0, 0, 100, 80}));
}

TEST_F(X11BackendTest, HintsFollowTheKindOfWindow) {
    ClaimWindowManagerSelection();
    // An overlapped window with a frame of 4 and a caption of 20 around its content, and its
    // minimize and maximize boxes; a captioned dialog without them.
    HWND main = Show(1, RECT{4, 24, 204, 124}, true, false, nullptr, RECT{0, 0, 208, 128}, true);
    HWND popup = Show(2, RECT{10, 10, 60, 60}, false, false, main);
    HWND tool = Show(3, RECT{20, 20, 70, 70}, false, true);
    HWND captioned = Show(5, RECT{34, 54, 134, 104}, true, false, main, RECT{30, 30, 138, 108});
    const Atom motif = XInternAtom(peer_, "_MOTIF_WM_HINTS", False);
    const Atom windowType = XInternAtom(peer_, "_NET_WM_WINDOW_TYPE", False);
    const Atom normal = XInternAtom(peer_, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    const Atom dialog = XInternAtom(peer_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    struct Case {
        HWND hwnd;
        bool undecorated, overrideRedirect;
        Window transientFor;
        bool input;
        Atom type;             // None: no type at all
        long minimizeMaximize; // what the window manager may offer of the two
    } cases[] = {
        {main, false, false, 0, true, normal, 3L << 3},
        {popup, true, false, XidOf(main), true, dialog, 0},
        {tool, true, true, 0, false, None, 0},
        {captioned, false, false, XidOf(main), true, normal, 0},
    };
    for (const Case &c : cases) {
        const Window x = XidOf(c.hwnd);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        XGetWindowProperty(peer_, x, motif, 0, 5, False, AnyPropertyType, &type, &format, &items, &after,
                           &data);
        const long *motifHints = reinterpret_cast<long *>(data);
        const bool undecorated = items == 5 && (motifHints[0] & 2) && motifHints[2] == 0;
        // Without the functions flag, or with MWM_FUNC_ALL, the window manager offers everything.
        const long offered = items == 5 && (motifHints[0] & 1) && !(motifHints[1] & 1) ? motifHints[1] : ~0L;
        EXPECT_EQ(offered & (3L << 3), c.minimizeMaximize) << XidOf(c.hwnd);
        if (data)
            XFree(data);
        EXPECT_EQ(undecorated, c.undecorated);
        data = nullptr;
        XGetWindowProperty(peer_, x, windowType, 0, 4, False, XA_ATOM, &type, &format, &items, &after, &data);
        EXPECT_EQ(items == 1 ? *reinterpret_cast<Atom *>(data) : Atom(None), c.type);
        if (data)
            XFree(data);
        XWindowAttributes attributes;
        XGetWindowAttributes(peer_, x, &attributes);
        EXPECT_EQ(bool(attributes.override_redirect), c.overrideRedirect);
        Window transient = 0;
        XGetTransientForHint(peer_, x, &transient);
        EXPECT_EQ(transient, c.transientFor);
        XWMHints *hints = XGetWMHints(peer_, x);
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(bool(hints->input), c.input);
        XFree(hints);
        Atom protocolsType;
        Atom *protocols = nullptr;
        int count = 0;
        (void)protocolsType;
        XGetWMProtocols(peer_, x, &protocols, &count);
        EXPECT_EQ(count, 1);
        if (protocols)
            XFree(protocols);
        // Every window names its process and machine, by which a desktop ends a hung program.
        data = nullptr;
        XGetWindowProperty(peer_, x, XInternAtom(peer_, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data);
        EXPECT_EQ(items == 1 ? *reinterpret_cast<unsigned long *>(data) : 0ul,
                  static_cast<unsigned long>(getpid()));
        if (data)
            XFree(data);
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        XTextProperty machine{};
        ASSERT_TRUE(XGetWMClientMachine(peer_, x, &machine));
        EXPECT_EQ(std::string(reinterpret_cast<char *>(machine.value), machine.nitems), std::string(host));
        XFree(machine.value);
    }
    // The window manager's size limits are of the whole window; the X window is the content.
    Backend().SetNativeSizeLimits(main, POINT{120, 90}, POINT{0, 0});
    XSync(Backend().display(), False);
    XSizeHints sizes{};
    long supplied = 0;
    XGetWMNormalHints(peer_, XidOf(main), &sizes, &supplied);
    EXPECT_TRUE(sizes.flags & PMinSize);
    EXPECT_FALSE(sizes.flags & PMaxSize);
    EXPECT_EQ(sizes.win_gravity, StaticGravity);
    EXPECT_EQ(std::make_pair(sizes.min_width, sizes.min_height), std::make_pair(112, 62));
    // A largest size beyond the screen (the window manager's default) limits nothing.
    Backend().SetNativeSizeLimits(main, POINT{120, 90}, POINT{1932, 1092});
    XSync(Backend().display(), False);
    XGetWMNormalHints(peer_, XidOf(main), &sizes, &supplied);
    EXPECT_FALSE(sizes.flags & PMaxSize);
    // Limits given before the window is shown apply once it is.
    Backend().SetNativeSizeLimits(Handle(4), POINT{0, 0}, POINT{300, 200});
    HWND later = Show(4, RECT{30, 30, 130, 130});
    XGetWMNormalHints(peer_, XidOf(later), &sizes, &supplied);
    EXPECT_FALSE(sizes.flags & PMinSize);
    EXPECT_TRUE(sizes.flags & PMaxSize);
    EXPECT_EQ(std::make_pair(sizes.max_width, sizes.max_height), std::make_pair(300, 200));
    // The title in both forms: ISO 8859-1 and UTF-8.
    char *name = nullptr;
    XFetchName(peer_, XidOf(main), &name);
    EXPECT_STREQ(name, "caf\xE9");
    XFree(name);
}

TEST_F(X11BackendTest, RestackPutsWindowsInTheGivenOrder) {
    HWND a = Show(1, RECT{0, 0, 50, 50}), b = Show(2, RECT{10, 10, 60, 60}),
         c = Show(3, RECT{20, 20, 70, 70});
    Backend().RestackNativeWindows({b, c, a});
    XSync(Backend().display(), False);
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(peer_, root_, &rootReturn, &parent, &children, &count);
    std::vector<Window> bottomFirst;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == XidOf(a) || children[i] == XidOf(b) || children[i] == XidOf(c))
            bottomFirst.push_back(children[i]);
    XFree(children);
    EXPECT_EQ(bottomFirst, (std::vector<Window>{XidOf(a), XidOf(c), XidOf(b)}));
}

TEST_F(X11BackendTest, WindowManagerRequestsBecomeCallsOnTheSink) {
    ClaimWindowManagerSelection();
    const RECT window{96, 76, 96 + 108, 76 + 104};
    HWND w = Show(0x10010, RECT{100, 100, 200, 176}, true, false, nullptr, window);
    const Window x = XidOf(w);
    // The close button: WM_DELETE_WINDOW.
    x11test::SendCloseRequest(peer_, x);
    // A move by the X window manager: the frame goes with the content.
    XMoveResizeWindow(peer_, x, 300, 200, 120, 90);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("configured").empty() && !sink_.Only("close").empty(); }));
    EXPECT_EQ(sink_.Only("close"), std::vector<std::string>{"close 10010"});
    EXPECT_EQ(sink_.Only("configured"), std::vector<std::string>{"configured 10010 296,176,424,294"});
    // Iconified, restored, maximized and restored, as an X window manager marks them; each step
    // once the one before has arrived, as the window manager's state is read when it changes.
    const Atom wmState = XInternAtom(peer_, "WM_STATE", False);
    const Atom netState = XInternAtom(peer_, "_NET_WM_STATE", False);
    long iconic[2] = {IconicState, 0}, normal[2] = {NormalState, 0};
    Atom maximized[2] = {XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                         XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    struct Step {
        Atom property, type;
        void *data;
        int count;
        int expected;
    } steps[] = {
        {wmState, wmState, iconic, 2, SW_SHOWMINIMIZED},
        {wmState, wmState, normal, 2, SW_RESTORE},
        {netState, XA_ATOM, maximized, 2, SW_SHOWMAXIMIZED},
        {netState, XA_ATOM, maximized, 0, SW_RESTORE},
    };
    for (const Step &s : steps) {
        sink_.calls.clear();
        XChangeProperty(peer_, x, s.property, s.type, 32, PropModeReplace,
                        static_cast<unsigned char *>(s.data), s.count);
        XSync(peer_, False);
        ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("state").empty(); })) << s.expected;
        EXPECT_EQ(sink_.Only("state"), std::vector<std::string>{"state 10010 " + std::to_string(s.expected)});
    }
}

// A window that another program destroys (xdotool windowclose) is reported once and forgotten:
// its surface goes nowhere any more, and the program's own destruction later finds nothing to do.
TEST_F(X11BackendTest, WindowDestroyedByAnotherProgramIsReportedAndForgotten) {
    const RECT content{100, 100, 200, 176};
    HWND w = Show(0x10010, content);
    XDestroyWindow(peer_, XidOf(w));
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("destroyed").empty(); }));
    EXPECT_EQ(sink_.Only("destroyed"), std::vector<std::string>{"destroyed 10010"});
    EXPECT_EQ(Backend().FindByHandle(w), nullptr);
    const Surface surface(100, 76, 3);
    Backend().Present(w, RECT{0, 0, 100, 76}, surface.View());
    Backend().DestroyNativeWindow(w);
    // A window of the same program made afterwards is shown as ever.
    EXPECT_NE(Show(0x10020, content), nullptr);
    EXPECT_NE(Backend().FindByHandle(Handle(0x10020)), nullptr);
}

// The focus asked for one window and at once for another: the server's notice that the first
// had it is older than the second request, and is not passed on. Passed on, it would activate
// the first window again, whose activation asks for the focus again: with an X window manager
// moving the focus too, the two would take it from each other without end.
TEST_F(X11BackendTest, FocusNoticesOlderThanTheLatestRequestAreNotReported) {
    HWND first = Show(1, RECT{100, 100, 200, 200});
    HWND second = Show(2, RECT{300, 100, 400, 200});
    Drain();
    sink_.calls.clear();
    Backend().FocusNativeWindow(first);
    Backend().FocusNativeWindow(second);
    XSync(Backend().display(), False);
    ASSERT_TRUE(PumpUntil([&] {
        const auto focus = sink_.Only("focus");
        return std::find(focus.begin(), focus.end(), "focus in 2") != focus.end();
    }));
    Drain();
    EXPECT_EQ(sink_.Only("focus"), std::vector<std::string>{"focus in 2"});
    // Another program (an X window manager) moving the focus later is reported as ever.
    sink_.calls.clear();
    XSetInputFocus(peer_, XidOf(first), RevertToParent, CurrentTime);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return sink_.Only("focus").size() >= 1; }));
    Drain();
    EXPECT_EQ(sink_.Only("focus"), std::vector<std::string>{"focus in 1"});
}

// A window given the focus before it is shown takes it once it maps, as a new dialog does. Should
// the user put the focus into another program in between (a busy program maps its window late),
// the other program keeps it: the window does not take it back.
TEST_F(X11BackendTest, AWindowFocusedBeforeItMapsLeavesTheFocusToAProgramFocusedSince) {
    const Window other = XCreateSimpleWindow(peer_, root_, 500, 100, 100, 100, 0, 0, 0);
    XMapWindow(peer_, other);
    XSync(peer_, False);
    struct Case {
        const char *name;
        bool otherFocusedMeanwhile;
    };
    uintptr_t id = 0x10;
    for (const Case &c : {Case{"nobody else took the focus", false}, Case{"another program took it", true}}) {
        SCOPED_TRACE(c.name);
        w32u::NativeWindow w;
        w.hwnd = Handle(++id);
        w.contentRect = w.windowRect = RECT{100, 100, 300, 200};
        w.popup = true;
        w.title = "dialog";
        ASSERT_TRUE(Backend().CreateNativeWindow(w));
        Drain();
        Backend().FocusNativeWindow(w.hwnd);
        if (c.otherFocusedMeanwhile) {
            // Later than the request by the server's clock, which counts milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            XSetInputFocus(peer_, other, RevertToParent, CurrentTime);
            XSync(peer_, False);
        }
        sink_.calls.clear();
        Backend().ShowNativeWindow(w.hwnd, SW_SHOWNORMAL);
        ASSERT_TRUE(PumpUntil([&] { return Backend().FindByHandle(w.hwnd)->mapped; }));
        Drain();
        Window focus;
        int revert;
        XGetInputFocus(peer_, &focus, &revert);
        EXPECT_EQ(focus, c.otherFocusedMeanwhile ? other : XidOf(w.hwnd));
        // The program hears where the focus is: in its window, or not there (whatever it made
        // active meanwhile).
        const std::string name = Hex(unsigned(id));
        EXPECT_EQ(sink_.Only("focus"),
                  std::vector<std::string>{(c.otherFocusedMeanwhile ? "focus out " : "focus in ") + name});
        Backend().DestroyNativeWindow(w.hwnd);
        Drain();
    }
}

TEST_F(X11BackendTest, OwnMovesAreNotReportedBack) {
    HWND w = Show(0x10010, RECT{10, 10, 110, 90});
    // A run of moves, as in a drag, sent before the server has answered any of them.
    for (int i = 1; i <= 10; ++i) {
        const RECT r{10 + 5 * i, 10 + 3 * i, 110 + 5 * i, 90 + 4 * i};
        Backend().MoveNativeWindow(w, r, r);
    }
    XSync(Backend().display(), False);
    Drain();
    EXPECT_TRUE(sink_.Only("configured").empty());
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XidOf(w), &a);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(60, 40));
    EXPECT_EQ(std::make_pair(a.width, a.height), std::make_pair(100, 90));
    // A move by someone else still is.
    XMoveWindow(peer_, XidOf(w), 70, 45);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("configured").empty(); }));
    EXPECT_EQ(sink_.Only("configured"), std::vector<std::string>{"configured 10010 70,45,170,135"});
}

TEST_F(X11BackendTest, PointerShapes) {
    HWND w = Show(1, RECT{0, 0, 64, 64});
    XWindow *native = Backend().FindByHandle(w);
    // An image cursor: an arrow-like triangle, black with a white edge, hot spot at its tip.
    w32u::PointerImage image;
    image.width = image.height = 16;
    image.hotSpot = POINT{0, 0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.argb.push_back(x > y ? 0 : x == y ? 0xFFFFFFFF : 0xFF000000);
    Backend().SetPointerShape(w, image);
    EXPECT_NE(native->imageCursor, 0u);
    // A system cursor replaces it, and the image cursor is freed.
    w32u::PointerImage ibeam;
    ibeam.systemId = int(reinterpret_cast<uintptr_t>(IDC_IBEAM));
    Backend().SetPointerShape(w, ibeam);
    EXPECT_EQ(native->imageCursor, 0u);
    // Images that do not hold their own size change nothing and read nothing beyond their pixels.
    struct Bad {
        const char *name;
        int width, height;
        size_t pixels;
    } bad[] = {
        {"fewer pixels than its size", 32, 32, 100}, {"no size", 0, 16, 0}, {"huge", 100000, 100000, 16}};
    for (const Bad &b : bad) {
        w32u::PointerImage shape;
        shape.width = b.width;
        shape.height = b.height;
        shape.argb.assign(b.pixels, 0xFF000000);
        Backend().SetPointerShape(w, shape);
        EXPECT_EQ(native->imageCursor, 0u) << b.name;
    }
    XSync(Backend().display(), False);
}

TEST_F(X11BackendTest, ShowCommandsAskTheXWindowManager) {
    // The test's connection plays the X window manager: it is told of maps and state requests.
    XSelectInput(peer_, root_, SubstructureRedirectMask);
    XSync(peer_, False);
    w32u::NativeWindow n;
    n.hwnd = Handle(1);
    n.windowRect = n.contentRect = RECT{10, 10, 110, 90};
    n.decorated = true;
    ASSERT_TRUE(Backend().CreateNativeWindow(n));
    const Window x = XidOf(n.hwnd);
    const Atom netState = XInternAtom(peer_, "_NET_WM_STATE", False);
    const Atom vertical = XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const Atom changeState = XInternAtom(peer_, "WM_CHANGE_STATE", False);
    auto next = [&](int type) {
        XEvent e{};
        while (XNextEvent(peer_, &e) == 0 && e.type != type) {
        }
        return e;
    };
    // Shown maximized: the state is a property before the map request.
    Backend().ShowNativeWindow(n.hwnd, SW_SHOWMAXIMIZED);
    XSync(Backend().display(), False);
    EXPECT_EQ(next(MapRequest).xmaprequest.window, x);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    XGetWindowProperty(peer_, x, netState, 0, 8, False, XA_ATOM, &type, &format, &items, &after, &data);
    ASSERT_EQ(items, 2u);
    EXPECT_EQ(reinterpret_cast<Atom *>(data)[0], vertical);
    EXPECT_EQ(reinterpret_cast<Atom *>(data)[1], horizontal);
    XFree(data);
    XMapWindow(peer_, x); // granted
    XSync(peer_, False);
    Drain();
    // Once mapped, changes are requests to the root window.
    struct Case {
        int command;
        Atom messageType;
        long first;
    } cases[] = {
        {SW_SHOWNORMAL, netState, 0},    // remove the maximized state
        {SW_SHOWMAXIMIZED, netState, 1}, // add it
        {SW_SHOWMINIMIZED, changeState, IconicState},
    };
    for (const Case &c : cases) {
        Backend().ShowNativeWindow(n.hwnd, c.command);
        XSync(Backend().display(), False);
        const XEvent e = next(ClientMessage);
        EXPECT_EQ(e.xclient.window, x) << c.command;
        EXPECT_EQ(e.xclient.message_type, c.messageType) << c.command;
        EXPECT_EQ(e.xclient.data.l[0], c.first) << c.command;
        if (c.messageType == netState) {
            EXPECT_EQ(Atom(e.xclient.data.l[1]), vertical);
            EXPECT_EQ(Atom(e.xclient.data.l[2]), horizontal);
        }
    }
    XSelectInput(peer_, root_, NoEventMask);
}

// ---- Input ----

class X11InputTest : public X11BackendTest {
protected:
    void SetUp() override {
        X11BackendTest::SetUp();
        if (IsSkipped())
            return;
        window_ = Show(1, content_);
        Backend().FocusNativeWindow(window_);
        XTestFakeMotionEvent(peer_, -1, 110, 110, 0);
        XSync(peer_, False);
        ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("focus").empty() && !sink_.Only("move").empty(); }));
        Drain();
        sink_.calls.clear();
    }
    // Acts, then waits until the sink has received as many calls of the kinds that count.
    std::vector<std::string> Run(const std::function<void()> &act, size_t count, const std::string &kinds) {
        act();
        XSync(peer_, False);
        auto counted = [&] {
            std::vector<std::string> out;
            for (const std::string &c : sink_.calls)
                if (kinds.find(c.substr(0, c.find(' '))) != std::string::npos)
                    out.push_back(c);
            return out;
        };
        PumpUntil([&] { return counted().size() >= count; });
        Drain();
        std::vector<std::string> out = counted();
        sink_.calls.clear();
        return out;
    }
    const RECT content_{100, 100, 300, 250};
    HWND window_ = nullptr;
};

TEST_F(X11InputTest, KeysArriveAsVirtualKeysWithTheirCharacters) {
    struct Case {
        const char *name;
        std::vector<std::pair<KeySym, bool>> keys;
        std::vector<std::string> expected;
    } cases[] = {
        {"a", {{XK_a, true}, {XK_a, false}}, {"key 41 down char 61", "key 41 up"}},
        {"Ctrl+A",
         {{XK_Control_L, true}, {XK_a, true}, {XK_a, false}, {XK_Control_L, false}},
         {"key 11 down", "key 41 down char 1", "key 41 up", "key 11 up"}},
        {"Alt+F",
         {{XK_Alt_L, true}, {XK_f, true}, {XK_f, false}, {XK_Alt_L, false}},
         {"key 12 down", "key 46 down char 66", "key 46 up", "key 12 up"}},
        {"Shift+1",
         {{XK_Shift_L, true}, {XK_1, true}, {XK_1, false}, {XK_Shift_L, false}},
         {"key 10 down", "key 31 down char 21", "key 31 up", "key 10 up"}},
        {"F10", {{XK_F10, true}, {XK_F10, false}}, {"key 79 down", "key 79 up"}},
        {"Return", {{XK_Return, true}, {XK_Return, false}}, {"key d down char d", "key d up"}},
        {"Delete", {{XK_Delete, true}, {XK_Delete, false}}, {"key 2e down", "key 2e up"}},
    };
    for (const Case &c : cases) {
        const auto got = Run(
            [&] {
                for (const auto &[keysym, down] : c.keys)
                    Key(keysym, down);
            },
            c.expected.size(), "key");
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The characters the window manager received for key presses, in order.
std::string TypedCharacters(const std::vector<std::string> &calls) {
    std::string typed;
    for (const std::string &c : calls)
        if (const size_t at = c.find(" down char "); at != std::string::npos)
            typed += char(std::stoi(c.substr(at + 11), nullptr, 16));
    return typed;
}

// Under a German layout the letters that have no virtual key of their own type their
// characters, a dead key and a compose sequence give the composed character, and the keys that
// have one keep it. The typist connects after the layout changed, so it presses the new keys.
TEST_F(X11InputTest, EveryLayoutTypesItsCharacters) {
    if (!x11test::HaveProgram("setxkbmap"))
        GTEST_SKIP() << "setxkbmap is not installed";
    const char *layout[] = {"setxkbmap", "-layout", "de", "-option", "compose:ralt", nullptr};
    std::string out;
    ASSERT_EQ(x11test::RunWithDisplay(server_->Display(), layout, "", &out), 0) << out;
    Drain();
    Display *typist = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(typist, nullptr);
    const KeySym keys[] = {XK_udiaeresis, XK_Odiaeresis, XK_adiaeresis, XK_ssharp, XK_z,
                           // dead acute, e: é; compose, o, c: ©; compose, e, =: €
                           XK_dead_acute, XK_e, XK_Multi_key, XK_o, XK_c, XK_Multi_key, XK_e, XK_equal};
    for (KeySym k : keys)
        ASSERT_TRUE(x11test::TypeKeysym(typist, k)) << XKeysymToString(k);
    XSync(typist, False);
    PumpUntil([&] { return TypedCharacters(sink_.calls).size() >= 8; });
    Drain();
    const std::vector<std::string> all = sink_.calls;
    EXPECT_EQ(TypedCharacters(all), "\xFC\xD6\xE4\xDFz\xE9\xA9\x80");
    // The German z is where the American y is, and is still the Z key.
    EXPECT_NE(std::find(all.begin(), all.end(), "key 5a down char 7a"), all.end());
    // The umlaut has no virtual key: it comes as a packet.
    EXPECT_NE(std::find(all.begin(), all.end(), "key e7 down char fc"), all.end());
    XCloseDisplay(typist);
}

// A program that types a character through a key it maps for the moment (as input tools do)
// has it typed: the back end looks keys up in the mapping of the time.
// A key code the keyboard maps to nothing, for a keysym of the test's own; 0 when there is none.
int SpareKeyCode(Display *peer) {
    int low = 0, high = 0;
    XDisplayKeycodes(peer, &low, &high);
    int perCode = 0;
    KeySym *map = XGetKeyboardMapping(peer, KeyCode(low), high - low + 1, &perCode);
    int spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty &= map[(code - low) * perCode + i] == NoSymbol;
        if (empty)
            spare = code;
    }
    XFree(map);
    return spare;
}

// A letter that Windows-1252 lacks types nothing, and the program is told what was not taken, in
// the words standard error has, so that it can say so where the user looks.
TEST_F(X11InputTest, ALetterTheCodePageLacksIsToldToTheProgram) {
    const int spare = SpareKeyCode(peer_);
    ASSERT_NE(spare, 0) << "no spare key code";
    static std::string told;
    told.clear();
    const W32SI_RefusedTextProc before =
        W32SI_SetRefusedTextHandler([](const char *message, uint32_t codePoint) {
            told = message;
            told += codePoint == 0x101 ? " [U+0101]" : " [another character]";
        });
    KeySym mapped[2] = {0x1000101 /* U+0101 */, 0x1000101};
    XChangeKeyboardMapping(peer_, spare, 2, mapped, 1);
    XSync(peer_, False);
    Drain();
    testing::internal::CaptureStderr();
    XTestFakeKeyEvent(peer_, unsigned(spare), True, 0);
    XTestFakeKeyEvent(peer_, unsigned(spare), False, 0);
    XSync(peer_, False);
    // The key gives the window manager nothing to wait for: the events are drained as they come.
    for (int round = 0; round < 10 && told.empty(); ++round)
        Drain();
    // Standard error is the system's text: it shows the letter as typed beside its code.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "The key typed the character \xC4\x81 (U+0101), which Windows-1252 cannot hold, and is "
                  "not taken.\n"),
              std::string::npos);
    EXPECT_EQ(TypedCharacters(sink_.calls), "");
    sink_.calls.clear();
    EXPECT_EQ(
        told,
        "The key typed the character U+0101, which Windows-1252 cannot hold, and is not taken. [U+0101]");
    W32SI_SetRefusedTextHandler(before);
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(peer_, spare, 2, none, 1);
    XSync(peer_, False);
}

TEST_F(X11InputTest, TemporaryKeyMappingIsFollowed) {
    const int spare = SpareKeyCode(peer_);
    ASSERT_NE(spare, 0) << "no spare key code";
    struct Case {
        KeySym keysym;
        unsigned char expected;
    } cases[] = {{XK_eacute, 0xE9}, {0x1000153 /* U+0153 */, 0x9C}, {XK_EuroSign, 0x80}};
    for (const Case &c : cases) {
        KeySym mapped[2] = {c.keysym, c.keysym};
        XChangeKeyboardMapping(peer_, spare, 2, mapped, 1);
        XSync(peer_, False);
        Drain();
        const auto got = Run(
            [&] {
                XTestFakeKeyEvent(peer_, unsigned(spare), True, 0);
                XTestFakeKeyEvent(peer_, unsigned(spare), False, 0);
            },
            1, "key");
        EXPECT_EQ(TypedCharacters(got), std::string(1, char(c.expected))) << XKeysymToString(c.keysym);
    }
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(peer_, spare, 2, none, 1);
    XSync(peer_, False);
}

TEST_F(X11InputTest, ButtonsAndTheWheel) {
    struct Case {
        const char *name;
        unsigned button;
        std::vector<std::string> expected;
    } cases[] = {
        {"left", 1, {"left down 150,120", "left up 150,120"}},
        {"middle", 2, {"middle down 150,120", "middle up 150,120"}},
        {"right", 3, {"right down 150,120", "right up 150,120"}},
        {"wheel away from the user", 4, {"wheel 120 150,120"}},
        {"wheel towards the user", 5, {"wheel -120 150,120"}},
    };
    XTestFakeMotionEvent(peer_, -1, 150, 120, 0);
    Run([] {}, 1, "move");
    for (const Case &c : cases) {
        const auto got = Run(
            [&] {
                XTestFakeButtonEvent(peer_, c.button, True, 0);
                XTestFakeButtonEvent(peer_, c.button, False, 0);
            },
            c.expected.size(), "left middle right wheel");
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(X11InputTest, QueuedMovesAreCompressedToTheLast) {
    const auto got = Run(
        [&] {
            for (int i = 0; i < 20; ++i)
                XTestFakeMotionEvent(peer_, -1, 120 + i, 130 + i, 0);
            XTestFakeButtonEvent(peer_, 1, True, 0);
            XTestFakeButtonEvent(peer_, 1, False, 0);
        },
        3, "move left");
    ASSERT_GE(got.size(), 3u);
    EXPECT_LT(got.size(), 20u);
    EXPECT_EQ(got[got.size() - 3], "move 139,149");
    EXPECT_EQ(got[got.size() - 2], "left down 139,149");
}

TEST_F(X11InputTest, GrabbedPointerReportsClicksOutsideTheWindow) {
    Backend().GrabPointer(window_);
    const auto got = Run([&] { x11test::FakeClick(peer_, 20, 30); }, 3, "move left");
    EXPECT_EQ(got, (std::vector<std::string>{"move 20,30", "left down 20,30", "left up 20,30"}));
    Backend().UngrabPointer();
    // Without the grab, a click on the bare screen is nobody's business here.
    const auto after = Run(
        [&] {
            XTestFakeButtonEvent(peer_, 1, True, 0);
            XTestFakeButtonEvent(peer_, 1, False, 0);
        },
        0, "left");
    EXPECT_TRUE(after.empty());
}

TEST_F(X11InputTest, ConfinedPointerIsWarpedBackInside) {
    const RECT clip{120, 120, 180, 160};
    Backend().ConfinePointer(&clip);
    // It was at 110,110: brought inside at once.
    Window r, child;
    int x, y, wx, wy;
    unsigned buttons;
    XSync(Backend().display(), False);
    XQueryPointer(peer_, root_, &r, &child, &x, &y, &wx, &wy, &buttons);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(120, 120));
    // A move out is warped back to the nearest point inside.
    Run([&] { XTestFakeMotionEvent(peer_, -1, 250, 200, 0); }, 1, "move");
    XSync(Backend().display(), False);
    XQueryPointer(peer_, root_, &r, &child, &x, &y, &wx, &wy, &buttons);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(179, 159));
    Backend().ConfinePointer(nullptr);
    Run([&] { XTestFakeMotionEvent(peer_, -1, 250, 200, 0); }, 1, "move");
    XQueryPointer(peer_, root_, &r, &child, &x, &y, &wx, &wy, &buttons);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(250, 200));
}

} // namespace

// ---- The clipboard ----

namespace {

class X11ClipboardTest : public X11BackendTest {
protected:
    // Runs an outside program while the back end keeps answering the server, as a program's
    // message loop does; answers its exit code and output.
    int RunBeside(std::vector<const char *> argv, const std::string &input, std::string *output) {
        Backend();
        argv.push_back(nullptr);
        int code = -1;
        bool done = false;
        std::thread runner([&] {
            code = x11test::RunWithDisplay(server_->Display(), argv.data(), input, output);
            __atomic_store_n(&done, true, __ATOMIC_SEQ_CST);
            backend_->Wake();
        });
        PumpUntil([&] { return __atomic_load_n(&done, __ATOMIC_SEQ_CST); });
        runner.join();
        return code;
    }
    bool HaveXclip() { return x11test::HaveProgram("xclip"); }
    // Puts text on the clipboard with xclip, which serves it from a process of its own that may
    // take the selection a moment after the command returns.
    void SetWithXclip(const std::string &text, const char *target = "UTF8_STRING") {
        const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
        const Window before = XGetSelectionOwner(peer_, clipboard);
        ASSERT_EQ(RunBeside({"xclip", "-i", "-selection", "clipboard", "-t", target}, text, nullptr), 0);
        const unsigned long long limit = x11::MonotonicMs() + kPatience;
        Window owner;
        while (((owner = XGetSelectionOwner(peer_, clipboard)) == None || owner == before) &&
               x11::MonotonicMs() < limit) {
        }
        ASSERT_NE(owner, before);
    }
};

TEST_F(X11ClipboardTest, OfferedTextIsReadByAnotherProgram) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    Backend().OfferClipboardText("caf\xE9 \x80\r\nline two");
    struct Case {
        const char *target;
        std::string expected;
    } cases[] = {
        {"UTF8_STRING", "caf\xC3\xA9 \xE2\x82\xAC\nline two"},
        {"STRING", "caf\xE9 ?\nline two"},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard", "-t", c.target}, "", &out), 0);
        EXPECT_EQ(out, c.expected) << c.target;
    }
    // Given up, the text is no longer there for others.
    Backend().WithdrawClipboardText();
    std::string out;
    EXPECT_NE(RunBeside({"xclip", "-o", "-selection", "clipboard"}, "", &out), 0);
}

// An image on offer is listed as image/png among the targets and read byte for byte, in one piece
// or in many; text targets are listed only while text is on offer too.
TEST_F(X11ClipboardTest, OfferedImageIsReadAsPng) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    const auto targets = [&] {
        std::string out;
        EXPECT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, "", &out), 0);
        return out;
    };
    for (size_t size : {size_t(100), size_t(3u << 20)}) {
        SCOPED_TRACE(size);
        std::string png = "\x89PNG\r\n\x1a\n";
        for (size_t i = 0; png.size() < size; ++i)
            png.push_back(char(i * 7));
        Backend().WithdrawClipboardText();
        Backend().OfferClipboardImage(png);
        const std::string listed = targets();
        EXPECT_NE(listed.find("image/png"), std::string::npos) << listed;
        EXPECT_EQ(listed.find("UTF8_STRING"), std::string::npos) << listed;
        std::string out;
        ASSERT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, "", &out), 0);
        EXPECT_TRUE(out == png) << out.size() << " bytes";
    }
    Backend().OfferClipboardText("beside");
    EXPECT_NE(targets().find("UTF8_STRING"), std::string::npos);
    EXPECT_NE(targets().find("image/png"), std::string::npos);
    Backend().WithdrawClipboardText();
}

TEST_F(X11ClipboardTest, AnotherProgramsTextIsFetchedAsWindows1252) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    std::string text;
    EXPECT_FALSE(Backend().FetchClipboardText(&text)); // nobody holds the clipboard
    SetWithXclip("na\xC3\xAFve caf\xC3\xA9\nend");
    ASSERT_TRUE(Backend().FetchClipboardText(&text));
    EXPECT_EQ(text, "na\xEFve caf\xE9\r\nend");
    // Typographic quotes and the euro sign have bytes of their own; a CJK letter has none, and
    // the text holding it is refused whole, never taken with a "?" in its place.
    SetWithXclip("\xE2\x80\x9ES\xC3\xBC"
                 "d\xE2\x80\x9C \xE2\x82\xAC");
    ASSERT_TRUE(Backend().FetchClipboardText(&text));
    EXPECT_EQ(text, "\x84S\xFC"
                    "d\x93 \x80");
    testing::internal::CaptureStderr();
    SetWithXclip("Stadt \xE4\xB8\xAD");
    EXPECT_FALSE(Backend().FetchClipboardText(&text));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("holds the character \xE4\xB8\xAD (U+4E2D)"),
              std::string::npos);
    EXPECT_EQ(text, "\x84S\xFC"
                    "d\x93 \x80");
    // While this process holds the clipboard, its own text is not fetched from the server.
    Backend().OfferClipboardText("mine");
    EXPECT_FALSE(Backend().FetchClipboardText(&text));
}

// A refused text names every character the code page lacks, each once and in order, with its code
// point: a Latin letter with a macron and two CJK letters, one of them twice, are three refusals.
TEST_F(X11ClipboardTest, ARefusedTextNamesEveryCharacterTheCodePageLacks) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    static std::vector<std::string> told;
    told.clear();
    const W32SI_RefusedTextProc before =
        W32SI_SetRefusedTextHandler([](const char *message, uint32_t codePoint) {
            char code[16];
            std::snprintf(code, sizeof code, " [%X]", unsigned(codePoint));
            told.push_back(std::string(message) + code);
        });
    std::string text = "kept";
    testing::internal::CaptureStderr();
    SetWithXclip("\xC5\x8C \xE6\x9D\xB1 \xE4\xBA\xAC \xE6\x9D\xB1 caf\xC3\xA9");
    EXPECT_FALSE(Backend().FetchClipboardText(&text));
    const std::string said = testing::internal::GetCapturedStderr();
    W32SI_SetRefusedTextHandler(before);
    EXPECT_EQ(text, "kept") << said;
    const std::string cannot = ", which Windows-1252 cannot hold, and is not taken.";
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  "The clipboard text of another program holds the character U+014C" + cannot + " [14C]",
                  "The clipboard text of another program holds the character U+6771" + cannot + " [6771]",
                  "The clipboard text of another program holds the character U+4EAC" + cannot + " [4EAC]",
              }));
}

TEST_F(X11ClipboardTest, LargeTextGoesInPiecesBothWays) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    std::string large;
    for (int i = 0; large.size() < (3u << 20); ++i)
        large += "line " + std::to_string(i) + " caf\xE9\r\n";
    Backend().OfferClipboardText(large);
    std::string out;
    ASSERT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}, "", &out), 0);
    EXPECT_EQ(out, x11::ToUnixLineEnds(large));
    Backend().WithdrawClipboardText();

    SetWithXclip(x11::ToUnixLineEnds(large), "STRING");
    std::string text;
    ASSERT_TRUE(Backend().FetchClipboardText(&text));
    EXPECT_EQ(text, large);
}

TEST_F(X11ClipboardTest, TextOverTheLimitIsNotTaken) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    setenv("SONDREL_X11_CLIPBOARD_LIMIT", "1000", 1);
    Backend();
    unsetenv("SONDREL_X11_CLIPBOARD_LIMIT");
    std::string text;
    for (size_t size : {size_t(1000), size_t(1001), size_t(600000)}) {
        SetWithXclip(std::string(size, 'x'));
        EXPECT_EQ(Backend().FetchClipboardText(&text), size <= 1000) << size;
    }
}

TEST_F(X11ClipboardTest, TextOfTheWrongFormIsNotTaken) {
    // Another program answers with 32-bit items where text has 8-bit ones.
    Backend();
    const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(peer_, "UTF8_STRING", False);
    Window owner = XCreateSimpleWindow(peer_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(peer_, clipboard, owner, CurrentTime);
    XSync(peer_, False);
    std::thread answering([&] {
        for (int answered = 0; answered < 2;) {
            XEvent e;
            XNextEvent(peer_, &e);
            if (e.type != SelectionRequest)
                continue;
            const long words[3] = {0x41414141, 0x42424242, 0x43434343};
            XChangeProperty(peer_, e.xselectionrequest.requestor, e.xselectionrequest.property, utf8, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char *>(words), 3);
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = e.xselectionrequest.requestor;
            reply.selection = clipboard;
            reply.target = e.xselectionrequest.target;
            reply.property = e.xselectionrequest.property;
            reply.time = e.xselectionrequest.time;
            XSendEvent(peer_, reply.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
            XFlush(peer_);
            ++answered;
        }
    });
    std::string text = "unchanged";
    EXPECT_FALSE(Backend().FetchClipboardText(&text));
    EXPECT_EQ(text, "unchanged");
    // A second request shows the first was finished with.
    EXPECT_FALSE(Backend().FetchClipboardText(&text));
    answering.join();
}

// Copying again while the clipboard is already this program's gives it up and takes it at once
// (the window manager empties the clipboard, then sets the text): the notice of giving it up
// arrives after the new offer and must not end the ownership. Each copy is read by another
// program, its list of forms and its text.
TEST_F(X11ClipboardTest, CopiesInARowAreEachServed) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    for (int copy = 1; copy <= 5; ++copy) {
        const std::string text = "copy " + std::to_string(copy) + " caf\xE9";
        Backend().WithdrawClipboardText();
        Backend().OfferClipboardText(text);
        std::string targets, out;
        ASSERT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, "", &targets), 0)
            << "copy " << copy;
        EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << "copy " << copy << ": " << targets;
        ASSERT_EQ(RunBeside({"xclip", "-o", "-selection", "clipboard"}, "", &out), 0) << "copy " << copy;
        EXPECT_EQ(out, "copy " + std::to_string(copy) + " caf\xC3\xA9");
    }
    // Another program's copy still ends this program's ownership.
    SetWithXclip("theirs");
    std::string text;
    ASSERT_TRUE(Backend().FetchClipboardText(&text));
    EXPECT_EQ(text, "theirs");
}

// Giving the clipboard up after another program took it leaves that program's text alone,
// even before this program has read the notice that it lost the clipboard.
TEST_F(X11ClipboardTest, GivingUpLeavesAnotherProgramsCopyAlone) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    Backend().OfferClipboardText("mine");
    const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    const Window other = XCreateSimpleWindow(peer_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(peer_, clipboard, other, CurrentTime);
    XSync(peer_, False);
    Backend().WithdrawClipboardText(); // the notice is still unread
    XSync(Backend().display(), False);
    EXPECT_EQ(XGetSelectionOwner(peer_, clipboard), other);
    XDestroyWindow(peer_, other);
}

// ---- The message box ----

class X11MessageBoxTest : public X11BackendTest {
protected:
    // Shows a box and plays the user: once the box has the keyboard, types the keys.
    int Answer(const std::vector<std::pair<KeySym, bool>> &keys, const std::vector<int> &buttons,
               int defaultIndex, const char *screenshot = nullptr,
               const std::function<void(Window)> &onShown = nullptr) {
        Backend();
        XSelectInput(peer_, root_, SubstructureNotifyMask);
        XSync(peer_, False);
        std::thread user([&] {
            Window box = 0;
            while (!box) {
                XEvent e;
                XNextEvent(peer_, &e);
                if (e.type == MapNotify)
                    box = e.xmap.window;
            }
            // The box, or (under a window manager, whose frame is what the root sees mapped) the
            // box inside the frame, has the keyboard.
            while (!x11test::FocusIsIn(peer_, box)) {
            }
            if (screenshot)
                SaveShot(box, screenshot);
            if (onShown)
                onShown(box);
            for (const auto &[keysym, down] : keys)
                Key(keysym, down);
            XSync(peer_, False);
        });
        const int answer = Backend().ShowMessageBox(
            nullptr, "The case has changes that are not saved.\nSave them?", "Dravik", MB_YESNOCANCEL,
            buttons.data(), int(buttons.size()), defaultIndex);
        user.join();
        XSelectInput(peer_, root_, NoEventMask);
        return answer;
    }
    // Ctrl held in a window as a box opens, let go in the box, and the box answered.
    void KeyLetGoInTheBoxIsLetGoForTheProgram();
    // For a person to look at: the box as a binary PPM picture.
    void SaveShot(Window box, const char *path) {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, box, &a);
        XImage *image =
            XGetImage(peer_, box, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image)
            return;
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << a.width << " " << a.height << "\n255\n";
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                out << char((p >> 16) & 0xFF) << char((p >> 8) & 0xFF) << char(p & 0xFF);
            }
        XDestroyImage(image);
    }
};

TEST_F(X11MessageBoxTest, KeysChooseTheButtons) {
    const std::vector<int> yesNoCancel{IDYES, IDNO, IDCANCEL};
    struct Case {
        const char *name;
        std::vector<std::pair<KeySym, bool>> keys;
        int defaultIndex;
        int expected;
    } cases[] = {
        {"Enter takes the default", {{XK_Return, true}}, 0, IDYES},
        {"the default can be another", {{XK_Return, true}}, 1, IDNO},
        {"Tab moves on", {{XK_Tab, true}, {XK_Tab, false}, {XK_Return, true}}, 0, IDNO},
        {"Tab wraps around",
         {{XK_Tab, true},
          {XK_Tab, false},
          {XK_Tab, true},
          {XK_Tab, false},
          {XK_Tab, true},
          {XK_Tab, false},
          {XK_space, true}},
         0,
         IDYES},
        {"Shift+Tab moves back",
         {{XK_Shift_L, true}, {XK_Tab, true}, {XK_Tab, false}, {XK_Shift_L, false}, {XK_Return, true}},
         0,
         IDCANCEL},
        {"Escape cancels", {{XK_Escape, true}}, 0, IDCANCEL},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Answer(c.keys, yesNoCancel, c.defaultIndex), c.expected) << c.name;
        // Releases of the keys pressed last go nowhere harmful.
        Key(c.keys.back().first, false);
    }
}

TEST_F(X11MessageBoxTest, KeyboardGoesBackToTheWindowThatHadIt) {
    HWND w = Show(1, RECT{100, 100, 300, 200});
    Backend().FocusNativeWindow(w);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("focus").empty(); }));
    sink_.calls.clear();
    EXPECT_EQ(Answer({{XK_Return, true}}, {IDOK}, 0), IDOK);
    Key(XK_Return, false);
    Drain();
    // The window manager never heard that its window lost the keyboard to the box, only that
    // the window has it again.
    EXPECT_EQ(sink_.Only("focus"), std::vector<std::string>{"focus in 1"});
    Window focus;
    int revert;
    XGetInputFocus(peer_, &focus, &revert);
    EXPECT_EQ(focus, XidOf(w));
}

// Ctrl held as the box opens and let go while it is up: the program hears of the release once
// the box has gone, or it would take the next key typed for a Ctrl chord. Keys pressed and let go
// inside the box stay the box's own.
TEST_F(X11MessageBoxTest, AKeyHeldAsTheBoxOpensAndLetGoInItIsLetGoForTheProgram) {
    KeyLetGoInTheBoxIsLetGoForTheProgram();
}
// The same on a desktop, whose window manager frames the box and moves the keyboard in its own time.
TEST_F(X11MessageBoxTest, AKeyHeldAsTheBoxOpensAndLetGoInItIsLetGoForTheProgramOnADesktop) {
    std::string why;
    if (!server_->StartWindowManager(&why))
        GTEST_SKIP() << why;
    KeyLetGoInTheBoxIsLetGoForTheProgram();
}

void X11MessageBoxTest::KeyLetGoInTheBoxIsLetGoForTheProgram() {
    HWND w = Show(1, RECT{100, 100, 300, 200});
    Backend().FocusNativeWindow(w);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("focus").empty(); }));
    Key(XK_Control_L, true);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return !sink_.Only("key").empty(); }));
    EXPECT_EQ(sink_.Only("key"), std::vector<std::string>{"key 11 down"});
    sink_.calls.clear();
    EXPECT_EQ(Answer({{XK_Control_L, false}, {XK_Tab, true}, {XK_Tab, false}, {XK_Return, true}},
                     {IDOK, IDCANCEL}, 0),
              IDCANCEL);
    PumpUntil([&] { return !sink_.Only("key").empty(); });
    Drain();
    // Return, still held, may repeat into the window afterwards, on a busy machine even before
    // the release is handed on; nothing else comes first, and Tab never reaches it.
    const std::vector<std::string> keys = sink_.Only("key");
    const auto up = std::find(keys.begin(), keys.end(), "key 11 up");
    ASSERT_NE(up, keys.end());
    for (auto key = keys.begin(); key != up; ++key)
        EXPECT_EQ(key->rfind("key d down", 0), 0u) << *key;
    for (const std::string &key : keys)
        EXPECT_NE(key.rfind("key 9 ", 0), 0u) << key;
    Key(XK_Return, false);
}

TEST_F(X11MessageBoxTest, EscapeAnswersOnlyWhereThereIsACancel) {
    // Yes and No: Escape does nothing, Enter answers.
    EXPECT_EQ(Answer({{XK_Escape, true}, {XK_Escape, false}, {XK_Return, true}}, {IDYES, IDNO}, 1), IDNO);
    Key(XK_Return, false);
    // A box with only OK: Escape is OK.
    EXPECT_EQ(Answer({{XK_Escape, true}}, {IDOK}, 0), IDOK);
}

// The X window manager is told the box is a dialog: its window type, the functions it may offer
// (move and close, neither minimize nor maximize nor resize), a fixed size, and no frame of the
// window manager's, whose title bar would bring minimize and maximize buttons of its own.
TEST_F(X11MessageBoxTest, TheBoxIsAFixedSizeDialogWithoutMinimizeOrMaximize) {
    Atom type = None;
    std::vector<long> motif;
    XSizeHints size{};
    long supplied = 0;
    XWindowAttributes attributes{};
    EXPECT_EQ(Answer({{XK_Return, true}}, {IDYES, IDNO}, 0, nullptr,
                     [&](Window box) {
                         const auto property = [&](const char *name, Atom kind) {
                             Atom actual = None;
                             int format = 0;
                             unsigned long count = 0, after = 0;
                             unsigned char *data = nullptr;
                             std::vector<long> values;
                             if (XGetWindowProperty(peer_, box, XInternAtom(peer_, name, False), 0, 16, False,
                                                    kind, &actual, &format, &count, &after,
                                                    &data) == Success &&
                                 data) {
                                 const long *longs = reinterpret_cast<const long *>(data);
                                 values.assign(longs, longs + count);
                                 XFree(data);
                             }
                             return values;
                         };
                         const std::vector<long> types = property("_NET_WM_WINDOW_TYPE", XA_ATOM);
                         if (!types.empty())
                             type = Atom(types.front());
                         motif = property("_MOTIF_WM_HINTS", AnyPropertyType);
                         XGetWMNormalHints(peer_, box, &size, &supplied);
                         XGetWindowAttributes(peer_, box, &attributes);
                     }),
              IDYES);
    Key(XK_Return, false);
    EXPECT_EQ(type, XInternAtom(peer_, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    ASSERT_EQ(motif.size(), 5u);
    constexpr long functionsGiven = 1L << 0, move = 1L << 2, minimize = 1L << 3, maximize = 1L << 4,
                   close = 1L << 5, resize = 1L << 1, all = 1L << 0;
    constexpr long decorationsGiven = 1L << 1;
    EXPECT_TRUE(motif[0] & functionsGiven);
    EXPECT_EQ(motif[1] & (all | resize | minimize | maximize), 0) << motif[1];
    EXPECT_EQ(motif[1] & (move | close), move | close);
    EXPECT_TRUE(motif[0] & decorationsGiven);
    EXPECT_EQ(motif[2], 0) << motif[2];
    ASSERT_TRUE(size.flags & PMinSize);
    ASSERT_TRUE(size.flags & PMaxSize);
    EXPECT_EQ(size.min_width, attributes.width);
    EXPECT_EQ(size.max_width, attributes.width);
    EXPECT_EQ(size.min_height, attributes.height);
    EXPECT_EQ(size.max_height, attributes.height);
}

// The box's own title bar: the caption's colour along its top, a close button that cancels where
// the box has a Cancel (and does nothing where it has none), and a drag of the title bar that
// moves the box.
TEST_F(X11MessageBoxTest, ItsOwnTitleBarClosesAndMovesTheBox) {
    int screenWidth = 0, screenHeight = 0, dpi = 96;
    Backend().ScreenGeometry(&screenWidth, &screenHeight, &dpi);
    const auto px = [dpi](int at96) { return (at96 * dpi + 48) / 96; };
    struct Place {
        int x = 0, y = 0, width = 0;
    };
    const auto placeOf = [&](Window box) {
        Place p;
        Window child = None;
        XTranslateCoordinates(peer_, box, root_, 0, 0, &p.x, &p.y, &child);
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, box, &a);
        p.width = a.width;
        return p;
    };
    const auto click = [&](int x, int y) {
        XTestFakeMotionEvent(peer_, -1, x, y, 0);
        XTestFakeButtonEvent(peer_, 1, True, 0);
        XTestFakeButtonEvent(peer_, 1, False, 0);
        XSync(peer_, False);
    };
    // The close button's centre: 2 pixels of border and 2 of gap from the right, a button of 16
    // by 14 in a bar of 18 (at 96 dots per inch).
    const auto closeButton = [&](const Place &p) {
        return std::pair<int, int>(p.x + p.width - 2 - 2 - px(16) / 2, p.y + 2 + px(18) / 2);
    };
    uint32_t bar = 0;
    // Tab and Enter after the click would answer No, had the click not closed the box.
    EXPECT_EQ(
        Answer({{XK_Tab, true}, {XK_Tab, false}, {XK_Return, true}}, {IDYES, IDNO, IDCANCEL}, 0, nullptr,
               [&](Window box) {
                   const Place p = placeOf(box);
                   XImage *image = XGetImage(peer_, box, px(2), 2 + px(18) / 2, 1, 1, AllPlanes, ZPixmap);
                   if (image) {
                       bar = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
                       XDestroyImage(image);
                   }
                   const auto [x, y] = closeButton(p);
                   click(x, y);
               }),
        IDCANCEL);
    Key(XK_Return, false);
    EXPECT_EQ(bar, 0x000080u);

    // Yes and No: the close button does nothing; a drag of the title bar moves the box, and Enter
    // answers.
    Place before, after;
    EXPECT_EQ(Answer({{XK_Return, true}}, {IDYES, IDNO}, 1, nullptr,
                     [&](Window box) {
                         before = placeOf(box);
                         const auto [x, y] = closeButton(before);
                         click(x, y);
                         const int startX = before.x + px(20), startY = before.y + 2 + px(18) / 2;
                         XTestFakeMotionEvent(peer_, -1, startX, startY, 0);
                         XTestFakeButtonEvent(peer_, 1, True, 0);
                         for (int k = 1; k <= 4; ++k)
                             XTestFakeMotionEvent(peer_, -1, startX + 10 * k, startY + 5 * k, 0);
                         XTestFakeButtonEvent(peer_, 1, False, 0);
                         XSync(peer_, False);
                         for (int tries = 0; tries < 100000; ++tries) {
                             after = placeOf(box);
                             if (after.x != before.x || after.y != before.y)
                                 break;
                         }
                     }),
              IDNO);
    Key(XK_Return, false);
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, 20);
}

TEST_F(X11MessageBoxTest, PictureForAPerson) {
    const char *path = std::getenv("SONDREL_X11_MESSAGE_BOX_SHOT");
    if (!path)
        GTEST_SKIP() << "set SONDREL_X11_MESSAGE_BOX_SHOT to a file name to keep a picture of the box";
    EXPECT_EQ(Answer({{XK_Return, true}}, {IDYES, IDNO, IDCANCEL}, 0, path), IDYES);
}

} // namespace
