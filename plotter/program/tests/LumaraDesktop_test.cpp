// The plotter on a desktop as its users have it: a private X server with an X window manager
// (openbox) that places, frames and focuses its windows, and a typist far quicker than any person:
// every key typed into a field of the plot options dialog arrives, in order.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "WalkthroughTestSupport.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

constexpr int kPatienceMs = 20000;
// The pace of the typist, in milliseconds a key event.
constexpr unsigned long kQuickTypingMs = 5;
const char *const kPlot = "Sample Plot - Contours.lmr";

// A key pressed with a modifier held.
void TapWith(Display *d, KeySym modifier, KeySym key) {
    x11test::FakeKey(d, modifier, true);
    x11test::FakeTap(d, key);
    x11test::FakeKey(d, modifier, false);
    XSync(d, False);
}

// Waits until the active window's title starts with the given text.
bool WaitForActiveTitleStart(x11test::ActiveWindowWatch &watch, const std::string &start) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        if (watch.TitleOf(watch.Active()).rfind(start, 0) == 0)
            return true;
    } while (std::chrono::steady_clock::now() < limit);
    return false;
}

} // namespace

// Plot > Options... on the sample plot, Tab into the primary grid's file name field (its text
// selected), 200 characters typed at 5 ms a key: the field's text, copied to the clipboard and read
// back through it, is the typed text.
TEST(LumaraDesktop, QuickTypingIntoAnOptionsFieldLosesNoKey) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    std::string why;
    auto server = x11test::XvfbServer::Start(&why);
    if (!server)
        GTEST_SKIP() << "no X server: " << why;
    if (!server->StartWindowManager(&why))
        GTEST_SKIP() << "no X window manager: " << why;
    walktest::TempFolder folder;
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), folder / "lumara", fs::copy_options::recursive);
    const std::string program = folder / "lumara/lumara", plot = folder / (std::string("lumara/") + kPlot);
    x11test::ActiveWindowWatch watch(server->Display());
    ASSERT_TRUE(watch.Connected());
    const char *args[] = {program.c_str(), plot.c_str(), nullptr};
    auto running = x11test::RunningProgram::Start(args, {{"SONDREL_DISPLAY", "x11"},
                                                         {"DISPLAY", server->Display()},
                                                         {"XDG_CONFIG_HOME", folder / "config"},
                                                         {"XDG_STATE_HOME", folder / "state"}});
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(WaitForActiveTitleStart(watch, "Lumara 4.975")) << running->Errors();

    Display *typist = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(typist, nullptr);
    TapWith(typist, XK_Alt_L, XK_p);
    x11test::FakeTap(typist, XK_o);
    XSync(typist, False);
    ASSERT_TRUE(WaitForActiveTitleStart(watch, "Options for plot")) << running->Errors();
    x11test::FakeTap(typist, XK_Tab);
    std::string text;
    // Doubled letters and digits too: a release and the next press of the same key come together.
    const std::string pattern = "Mill Hollow 2024, runway 09L/27R: 1,100 ops; ";
    while (text.size() < 200)
        text += pattern;
    text.resize(200);
    ASSERT_TRUE(x11test::TypeText(typist, text, kQuickTypingMs));
    XSync(typist, False);

    // The field's text from its start to the caret, through the clipboard as other programs get it.
    TapWith(typist, XK_Shift_L, XK_Home);
    TapWith(typist, XK_Control_L, XK_c);
    const char *paste[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    std::string copied;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        copied.clear();
        x11test::RunWithDisplay(server->Display(), paste, "", &copied);
    } while (copied != text && std::chrono::steady_clock::now() < limit);
    EXPECT_EQ(copied, text);

    // Cancel, and the window manager's close button on the main window: nothing was changed.
    x11test::FakeTap(typist, XK_Escape);
    XSync(typist, False);
    ASSERT_TRUE(WaitForActiveTitleStart(watch, "Lumara 4.975")) << running->Errors();
    x11test::SendCloseRequest(typist, watch.Active());
    XSync(typist, False);
    XCloseDisplay(typist);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
}

// Edit > Copy of the sample plot: other programs find an image on the clipboard (image/png among
// its targets) and read a PNG of the plot from it, as an image editor pastes it.
TEST(LumaraDesktop, CopyOfAPlotIsAnImageOtherProgramsPaste) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    std::string why;
    auto server = x11test::XvfbServer::Start(&why);
    if (!server)
        GTEST_SKIP() << "no X server: " << why;
    if (!server->StartWindowManager(&why))
        GTEST_SKIP() << "no X window manager: " << why;
    walktest::TempFolder folder;
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), folder / "lumara", fs::copy_options::recursive);
    const std::string program = folder / "lumara/lumara", plot = folder / (std::string("lumara/") + kPlot);
    x11test::ActiveWindowWatch watch(server->Display());
    ASSERT_TRUE(watch.Connected());
    const char *args[] = {program.c_str(), plot.c_str(), nullptr};
    auto running = x11test::RunningProgram::Start(args, {{"SONDREL_DISPLAY", "x11"},
                                                         {"DISPLAY", server->Display()},
                                                         {"XDG_CONFIG_HOME", folder / "config"},
                                                         {"XDG_STATE_HOME", folder / "state"}});
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(WaitForActiveTitleStart(watch, "Lumara 4.975")) << running->Errors();

    Display *user = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(user, nullptr);
    TapWith(user, XK_Alt_L, XK_e);
    x11test::FakeTap(user, XK_c);
    XSync(user, False);
    const char *targets[] = {"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS", nullptr};
    std::string listed;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        // The copy's options, when it asks for them first, are taken as they are.
        if (watch.TitleOf(watch.Active()).find("Options") != std::string::npos) {
            x11test::FakeTap(user, XK_Return);
            XSync(user, False);
        }
        listed.clear();
        x11test::RunWithDisplay(server->Display(), targets, "", &listed);
    } while (listed.find("image/png") == std::string::npos && std::chrono::steady_clock::now() < limit);
    EXPECT_NE(listed.find("image/png"), std::string::npos) << listed << running->Errors();

    const char *paste[] = {"xclip", "-o", "-selection", "clipboard", "-t", "image/png", nullptr};
    std::string png;
    EXPECT_EQ(x11test::RunWithDisplay(server->Display(), paste, "", &png), 0);
    walktest::WriteText(folder / "pasted.png", png);
    const walktest::Picture pasted = walktest::ReadPng(folder / "pasted.png");
    EXPECT_GT(pasted.width, 100);
    EXPECT_GT(pasted.height, 100);

    ASSERT_TRUE(WaitForActiveTitleStart(watch, "Lumara 4.975")) << running->Errors();
    x11test::SendCloseRequest(user, watch.Active());
    XSync(user, False);
    XCloseDisplay(user);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
}
