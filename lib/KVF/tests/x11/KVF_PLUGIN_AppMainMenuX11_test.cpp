// The framework test host on a real X server: started under Xvfb with the x11 back end, its main
// window with the Help menu opened by Alt+H is, pixel for pixel, the picture its headless run
// writes; Exit chosen from the File menu then ends it with exit code 0. The X screen as read is
// left in the build's demo folder as "framework-host-x11-help-menu.png" for a person to look at. The
// application options dialog is checked the same way.

#include "KVFHostTestSupport.h"
#include "SondrelDemoShot.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using x11test::XvfbServer;

constexpr int kPatienceMs = 20000;
// The headless screen's size, which the test server is given too.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// A PNG as 0x00RRGGBB pixels, row by row; empty when it cannot be read or has another size.
std::vector<uint32_t> ReadPng(const std::string &path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    const bool ok = int(image.width) == kScreenWidth && int(image.height) == kScreenHeight &&
                    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok)
        return {};
    for (uint32_t &p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

void WritePng(const std::string &path, std::vector<uint32_t> pixels) {
    for (uint32_t &p : pixels)
        p |= 0xFF000000;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(kScreenWidth);
    image.height = png_uint_32(kScreenHeight);
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

// Waits until a window of the program covers the middle of the screen, where the keys go to the
// window under the pointer, and moves the pointer there.
bool WaitUntilShownUnderThePointer(Display *peer) {
    auto shownUnderThePointer = [&] {
        for (const XWindowAttributes &w : x11test::MappedWindows(peer))
            if (w.x <= kScreenWidth / 2 && kScreenWidth / 2 < w.x + w.width && w.y <= kScreenHeight / 2 &&
                kScreenHeight / 2 < w.y + w.height)
                return true;
        return false;
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!shownUnderThePointer() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the program is a separate process
    if (!shownUnderThePointer())
        return false;
    XTestFakeMotionEvent(peer, -1, kScreenWidth / 2, kScreenHeight / 2, 0);
    return true;
}

TEST(KVF_PLUGIN_AppMainMenuX11, TheHelpMenuOpenUnderX11IsTheHeadlessPicture) {
    std::string why;
    auto server = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
    if (!server)
        GTEST_SKIP() << "no X server for the main menu's test: " << why;
    HostFolder host;
    ASSERT_EQ(host.Run({"help-menu", "screenshot help-menu-open", "escape", "escape"}), 0);
    const std::vector<uint32_t> expected = ReadPng(host.File("help-menu-open.png").string());
    ASSERT_FALSE(expected.empty());

    // X11: the test is the user.
    host.Write("host-script.txt", "keep\n");
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    const std::string program = host.File("host").string();
    const char *shown[] = {program.c_str(), nullptr};
    auto running =
        x11test::RunningProgram::Start(shown, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(WaitUntilShownUnderThePointer(peer)) << running->Errors();
    x11test::FakeKey(peer, XK_Alt_L, true);
    x11test::FakeTap(peer, XK_h);
    x11test::FakeKey(peer, XK_Alt_L, false);
    XSync(peer, False);
    std::vector<uint32_t> screen;
    EXPECT_EQ(x11test::ScreenDifferences(peer, expected, 0, kPatienceMs, &screen), 0);
    WritePng(sondrel_test::DemoShot("framework-host-x11-help-menu.png"), screen);

    // Over to the File menu with the Left key (past Tools, Options and Edit), then Exit.
    for (int i = 0; i < 4; ++i)
        x11test::FakeTap(peer, XK_Left);
    x11test::FakeTap(peer, XK_x);
    XSync(peer, False);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
    XCloseDisplay(peer);
}

// The application options dialog, chosen from the Options menu by Alt+O and A, lies wholly on
// the X screen and shows the pixels of its headless run; the screen is left in the build's demo folder as
// "framework-host-x11-app-options.png".
TEST(KVF_PLUGIN_AppMainMenuX11, TheApplicationOptionsDialogUnderX11IsTheHeadlessPicture) {
    std::string why;
    auto server = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
    if (!server)
        GTEST_SKIP() << "no X server for the options dialog's test: " << why;
    HostFolder host;
    ASSERT_EQ(host.Run({"options-pages", "app-options", "screenshot app-options-open", "escape"}), 0);
    const std::vector<uint32_t> expected = ReadPng(host.File("app-options-open.png").string());
    ASSERT_FALSE(expected.empty());

    host.Write("host-script.txt", "options-pages\nkeep\n");
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    const std::string program = host.File("host").string();
    const char *shown[] = {program.c_str(), nullptr};
    auto running =
        x11test::RunningProgram::Start(shown, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(WaitUntilShownUnderThePointer(peer)) << running->Errors();
    x11test::FakeKey(peer, XK_Alt_L, true);
    x11test::FakeTap(peer, XK_o);
    x11test::FakeKey(peer, XK_Alt_L, false);
    x11test::FakeTap(peer, XK_a);
    XSync(peer, False);
    std::vector<uint32_t> screen;
    EXPECT_EQ(x11test::ScreenDifferences(peer, expected, 0, kPatienceMs, &screen), 0);
    WritePng(sondrel_test::DemoShot("framework-host-x11-app-options.png"), screen);
    // Every mapped window lies wholly on the screen.
    for (const XWindowAttributes &w : x11test::MappedWindows(peer)) {
        EXPECT_GE(w.x, 0);
        EXPECT_GE(w.y, 0);
        EXPECT_LE(w.x + w.width, kScreenWidth);
        EXPECT_LE(w.y + w.height, kScreenHeight);
    }

    // Escape closes the dialog (its window leaves the screen); then Exit from the File menu.
    const size_t withDialog = x11test::MappedWindows(peer).size();
    x11test::FakeTap(peer, XK_Escape);
    XSync(peer, False);
    const auto closing = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (x11test::MappedWindows(peer).size() >= withDialog && std::chrono::steady_clock::now() < closing) {
    }
    EXPECT_LT(x11test::MappedWindows(peer).size(), withDialog);
    x11test::FakeKey(peer, XK_Alt_L, true);
    x11test::FakeTap(peer, XK_f);
    x11test::FakeKey(peer, XK_Alt_L, false);
    x11test::FakeTap(peer, XK_x);
    XSync(peer, False);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
    XCloseDisplay(peer);
}

} // namespace
