// A whole window program under each display back end: the back end chosen at run time, a program
// that shows no window never opening the display, an unreachable display ending the program,
// and the same program giving the same pixels (also with a menu open over a topmost popup) and
// the same messages for the same input under the headless display and under X11 with XTest. It
// also shows that a window uncovered by another is restored without WM_PAINT and that the X
// window manager's close request arrives as WM_CLOSE.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

#ifndef X11_WINDOW_PROGRAM
#define X11_WINDOW_PROGRAM ""
#endif

namespace {

using x11test::Environment;
using x11test::RunningProgram;
using x11test::RunProgram;
using x11test::XvfbServer;

constexpr int kPatienceMs = 20000;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080; // the headless screen's, and the test server's

bool HaveProgram() {
    return *X11_WINDOW_PROGRAM != '\0';
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// The lines of input, command and close messages: the ones both displays must give alike.
std::vector<std::string> InputMessages(const std::vector<std::string> &lines) {
    std::vector<std::string> out;
    for (const std::string &l : lines)
        if (l.rfind("WM_KEY", 0) == 0 || l.rfind("WM_SYS", 0) == 0 || l.rfind("WM_CHAR", 0) == 0 ||
            l.rfind("WM_LBUTTON", 0) == 0 || l.rfind("WM_RBUTTON", 0) == 0 ||
            l.rfind("WM_MOUSEWHEEL", 0) == 0 || l.rfind("WM_COMMAND", 0) == 0 || l.rfind("WM_CLOSE", 0) == 0)
            out.push_back(l);
    return out;
}

std::vector<uint32_t> ReadPixels(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight);
    in.read(reinterpret_cast<char *>(pixels.data()), std::streamsize(pixels.size() * 4));
    return in ? pixels : std::vector<uint32_t>{};
}

class X11ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram())
            GTEST_SKIP() << "the window program is not built";
        std::string why;
        server_ = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
        if (!server_)
            GTEST_SKIP() << "no X server for the X11 back end's tests: " << why;
        peer_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(peer_, nullptr);
        root_ = DefaultRootWindow(peer_);
        std::string folder = sondrel_test::TempPattern("sondrel-x11-program-XXXXXX");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        if (peer_)
            XCloseDisplay(peer_);
        if (!folder_.empty()) {
            for (const char *name : {"plain.rgb", "menu.rgb"})
                std::remove((folder_ + "/" + name).c_str());
            rmdir(folder_.c_str());
        }
    }
    Environment X11() const { return {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server_->Display()}}; }

    Window FindWindowNamed(const char *title) {
        Window rootReturn, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(peer_, root_, &rootReturn, &parent, &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char *name = nullptr;
            if (XFetchName(peer_, children[i], &name) && name) {
                if (std::string(name) == title)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // How many pixels of the program's windows differ between the X screen and a headless screen.
    long Differences(const std::vector<uint32_t> &headless, Window except = 0) {
        return x11test::ScreenDifferences(peer_, headless, except, kPatienceMs);
    }
    std::unique_ptr<XvfbServer> server_;
    Display *peer_ = nullptr;
    Window root_ = 0;
    std::string folder_;
};

TEST_F(X11ProgramTest, BackEndIsChosenAtRunTime) {
    struct Case {
        const char *name;
        Environment environment;
        const char *expected;
    } cases[] = {
        {"x11 by default when DISPLAY is set", {{"SONDREL_DISPLAY", std::nullopt}, {"DISPLAY", ":5"}}, "x11"},
        {"headless without DISPLAY",
         {{"SONDREL_DISPLAY", std::nullopt}, {"DISPLAY", std::nullopt}},
         "headless"},
        {"headless when asked for", {{"SONDREL_DISPLAY", "headless"}, {"DISPLAY", ":5"}}, "headless"},
        {"x11 when asked for", {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", std::nullopt}}, "x11"},
    };
    for (const Case &c : cases) {
        const char *argv[] = {X11_WINDOW_PROGRAM, "backend", nullptr};
        std::string out;
        EXPECT_EQ(RunProgram(argv, c.environment, "", &out, nullptr), 0) << c.name;
        EXPECT_EQ(out, std::string(c.expected) + "\n") << c.name;
    }
}

TEST_F(X11ProgramTest, UnreachableDisplayEndsAWindowProgramButNotOneWithoutWindows) {
    std::string why;
    auto refusing = XvfbServer::Start(&why, 640, 480, XvfbServer::Clients::Refused);
    ASSERT_NE(refusing, nullptr) << why;
    const Environment environment{
        {"SONDREL_DISPLAY", "x11"}, {"DISPLAY", refusing->Display()}, {"XAUTHORITY", "/dev/null"}};
    // Only the hidden timer window: the display is never opened.
    const char *hidden[] = {X11_WINDOW_PROGRAM, "hidden", nullptr};
    std::string out, errors;
    EXPECT_EQ(RunProgram(hidden, environment, "", &out, &errors), 0) << errors;
    EXPECT_EQ(out, "timer\n");
    // A shown window: one line naming the display and the setting, exit code 1.
    const char *windows[] = {X11_WINDOW_PROGRAM, "windows", folder_.c_str(), nullptr};
    EXPECT_EQ(RunProgram(windows, environment, "", &out, &errors), 1);
    EXPECT_EQ(out, "");
    const std::string expected = "Cannot open the X display \"" + refusing->Display() +
                                 "\"; set SONDREL_DISPLAY=headless to run without a display.\n";
    // Xlib says why the server refused before that.
    ASSERT_GE(errors.size(), expected.size());
    EXPECT_EQ(errors.substr(errors.size() - expected.size()), expected);
}

TEST_F(X11ProgramTest, SameProgramSamePixelsAndMessagesUnderBothDisplays) {
    const char *argv[] = {X11_WINDOW_PROGRAM, "windows", folder_.c_str(), nullptr};
    // Headless: the program plays its own user and saves the screens.
    std::string headlessOut, errors;
    ASSERT_EQ(RunProgram(argv, {{"SONDREL_DISPLAY", "headless"}}, "", &headlessOut, &errors), 0) << errors;
    const std::vector<uint32_t> plain = ReadPixels(folder_ + "/plain.rgb");
    const std::vector<uint32_t> menu = ReadPixels(folder_ + "/menu.rgb");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(menu.empty());

    // X11: the test plays the user through XTest.
    auto program = RunningProgram::Start(argv, X11());
    ASSERT_NE(program, nullptr);
    std::string line;
    while (program->ReadLine(&line, kPatienceMs) && line.rfind("ready", 0) != 0) {
    }
    ASSERT_EQ(line.rfind("ready", 0), 0u) << program->Errors();
    int menuX = 0, menuY = 0;
    std::istringstream(line.substr(6)) >> menuX >> menuY;
    EXPECT_EQ(Differences(plain), 0);

    // Another program's window covers the windows and goes away: the pictures come back from the
    // surfaces.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0x00FF00;
    Window cover = XCreateWindow(peer_, root_, 60, 60, 500, 400, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(peer_, cover);
    XSync(peer_, False);
    XDestroyWindow(peer_, cover);
    XSync(peer_, False);
    EXPECT_EQ(Differences(plain), 0);

    // The same input as the headless user's.
    XTestFakeMotionEvent(peer_, -1, 250, 250, 0);
    x11test::FakeClick(peer_, 250, 250);
    x11test::FakeClick(peer_, 250, 250, 4); // a wheel notch away from the user
    x11test::FakeTap(peer_, XK_a);
    x11test::FakeKey(peer_, XK_Control_L, true);
    x11test::FakeTap(peer_, XK_a);
    x11test::FakeKey(peer_, XK_Control_L, false);
    // The File menu opens over the topmost tool window; the close button ends the program with
    // the menu open.
    x11test::FakeClick(peer_, menuX, menuY);
    XSync(peer_, False);
    EXPECT_EQ(Differences(menu), 0);
    // The X window manager's close button.
    const Window main = FindWindowNamed("Sondrel test");
    ASSERT_NE(main, 0u);
    x11test::SendCloseRequest(peer_, main);
    XSync(peer_, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();

    const std::vector<std::string> x11Lines = Lines(rest);
    // The cover came and went before the first input: no WM_PAINT was asked for in between.
    for (const std::string &l : x11Lines) {
        if (l.rfind("WM_PAINT", 0) == 0)
            ADD_FAILURE() << "painted again after the windows were shown: " << l;
        if (!InputMessages({l}).empty())
            break;
    }
    // The click activates the owned popup, which then has the keyboard; the wheel goes to it too.
    const std::vector<std::string> expected{
        "WM_LBUTTONDOWN popup 100,50", "WM_LBUTTONUP popup 100,50", "WM_MOUSEWHEEL popup 120 250,250",
        "WM_KEYDOWN popup 41",         "WM_CHAR popup 61",          "WM_KEYUP popup 41",
        "WM_KEYDOWN popup 11",         "WM_KEYDOWN popup 41",       "WM_CHAR popup 01",
        "WM_KEYUP popup 41",           "WM_KEYUP popup 11",         "WM_CLOSE main"};
    EXPECT_EQ(InputMessages(Lines(headlessOut)), expected);
    EXPECT_EQ(InputMessages(x11Lines), expected);
}

TEST_F(X11ProgramTest, ClipboardTextGoesBothWaysWithOtherPrograms) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    const char *argv[] = {X11_WINDOW_PROGRAM, "clipboard", nullptr};
    auto program = RunningProgram::Start(argv, X11());
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(program->ReadLine(&line, kPatienceMs)) << program->Errors();
    ASSERT_EQ(line, "offered");
    // CF_TEXT set by the program, read by another: UTF-8 with LF line ends.
    const char *read[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    std::string out;
    EXPECT_EQ(x11test::RunWithDisplay(server_->Display(), read, "", &out), 0);
    EXPECT_EQ(out, "caf\xC3\xA9 1\nline");
    // Text set by another program, read by the program as CF_TEXT in Windows-1252.
    const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(peer_, clipboard);
    const char *write[] = {"xclip", "-i", "-selection", "clipboard", nullptr};
    ASSERT_EQ(x11test::RunWithDisplay(server_->Display(), write, "na\xC3\xAFve \xC3\xA9t\xC3\xA9", nullptr),
              0);
    // xclip serves from a process of its own, which takes the selection in its own time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (XGetSelectionOwner(peer_, clipboard) == before && std::chrono::steady_clock::now() < limit) {
    }
    x11test::SendCloseRequest(peer_, FindWindowNamed("Sondrel test"));
    XSync(peer_, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
    const std::vector<std::string> lines = Lines(rest);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "pasted 6E61EF766520E974E9");
}

// What the X window manager may offer each window of a program: the main window, overlapped with
// minimize and maximize boxes, everything; an owned popup, as the programs' own dialogs and
// message boxes are, neither minimize nor maximize.
TEST_F(X11ProgramTest, OnlyWindowsWithTheirBoxesMayBeMinimizedOrMaximized) {
    const char *argv[] = {X11_WINDOW_PROGRAM, "windows", folder_.c_str(), nullptr};
    auto program = RunningProgram::Start(argv, X11());
    ASSERT_NE(program, nullptr);
    std::string line;
    while (program->ReadLine(&line, kPatienceMs) && line.rfind("ready", 0) != 0) {
    }
    ASSERT_EQ(line.rfind("ready", 0), 0u) << program->Errors();
    // The functions the window's _MOTIF_WM_HINTS offer; all of them without the hint.
    constexpr long functionsGiven = 1L << 0, all = 1L << 0, minimize = 1L << 3, maximize = 1L << 4;
    const auto offered = [&](Window w) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const Atom motif = XInternAtom(peer_, "_MOTIF_WM_HINTS", False);
        long functions = all | minimize | maximize;
        if (XGetWindowProperty(peer_, w, motif, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            const long *hints = reinterpret_cast<const long *>(data);
            if (count == 5 && (hints[0] & functionsGiven) && !(hints[1] & all))
                functions = hints[1];
            XFree(data);
        }
        return functions & (minimize | maximize);
    };
    const Window main = FindWindowNamed("Sondrel test"), popup = FindWindowNamed("popup");
    ASSERT_NE(main, 0u);
    ASSERT_NE(popup, 0u);
    EXPECT_EQ(offered(main), minimize | maximize);
    EXPECT_EQ(offered(popup), 0);
    x11test::SendCloseRequest(peer_, main);
    XSync(peer_, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

TEST_F(X11ProgramTest, TitleAndPointerReachTheDisplay) {
    const char *argv[] = {X11_WINDOW_PROGRAM, "pointer", nullptr};
    auto program = RunningProgram::Start(argv, X11());
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(program->ReadLine(&line, kPatienceMs)) << program->Errors();
    ASSERT_EQ(line, "ready");
    // SetWindowTextA renames the X window.
    const Window renamed = FindWindowNamed("Renamed caf\xE9");
    EXPECT_NE(renamed, 0u);
    auto pointer = [&] {
        Window r, child;
        int x, y, wx, wy;
        unsigned buttons;
        XQueryPointer(peer_, root_, &r, &child, &x, &y, &wx, &wy, &buttons);
        return std::make_pair(x, y);
    };
    // SetCursorPos moved the pointer; ClipCursor brings it back when it leaves.
    EXPECT_EQ(pointer(), std::make_pair(150, 150));
    XTestFakeMotionEvent(peer_, -1, 500, 20, 0);
    XSync(peer_, False);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (pointer() != std::make_pair(199, 100) && std::chrono::steady_clock::now() < limit) {
    }
    EXPECT_EQ(pointer(), std::make_pair(199, 100));
    x11test::SendCloseRequest(peer_, renamed);
    XSync(peer_, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

} // namespace
