// The X test support's window list: a window its program destroys between the query that lists it
// and the reading of its attributes is left out instead of ending the test process.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "X11TestSupport.h"

namespace {

TEST(X11TestSupport, AWindowDestroyedBeforeItsAttributesAreReadIsLeftOut) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 320, 240);
    if (!server)
        GTEST_SKIP() << "no X server for the test support's test: " << why;
    Display *test = XOpenDisplay(server->Display().c_str());
    Display *program = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(test, nullptr);
    ASSERT_NE(program, nullptr);
    const Window root = DefaultRootWindow(program);
    const Window kept = XCreateSimpleWindow(program, root, 5, 6, 30, 20, 0, 0, 0);
    const Window gone = XCreateSimpleWindow(program, root, 50, 60, 10, 10, 0, 0, 0);
    XMapWindow(program, kept);
    XMapWindow(program, gone);
    XSync(program, False);
    {
        // The test has listed both windows; the program destroys one before its attributes are read.
        const x11test::VanishedWindowsIgnored vanished(test);
        XDestroyWindow(program, gone);
        XSync(program, False);
        XWindowAttributes a;
        EXPECT_EQ(XGetWindowAttributes(test, gone, &a), 0);
        ASSERT_NE(XGetWindowAttributes(test, kept, &a), 0);
        EXPECT_EQ(a.width, 30);
    }
    const std::vector<XWindowAttributes> windows = x11test::MappedWindows(test);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].x, 5);
    EXPECT_EQ(windows[0].y, 6);
    EXPECT_EQ(windows[0].width, 30);
    XCloseDisplay(program);
    XCloseDisplay(test);
}

} // namespace
