// The gallery on a desktop as its users have it: a private X server with an X window manager
// (openbox) that places, frames and focuses the windows. Dialogs that open by themselves (at
// start-up, or as an error box right after a file dialog closed) keep the focus the window manager
// gave them; a German layout's AltGr characters, and quick typing, arrive whole; a main window
// that another program destroys ends the program; menus follow the screen's resolution.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

namespace {

using x11test::ActiveWindowWatch;
using x11test::Environment;
using x11test::RunningProgram;
using x11test::XvfbServer;

constexpr int kPatienceMs = 20000;
// The pace of the typist, in milliseconds a key event: quicker than any person.
constexpr unsigned long kQuickTypingMs = 5;

bool WaitForLine(RunningProgram &program, const std::string &start, std::string *line) {
    while (program.ReadLine(line, kPatienceMs))
        if (line->rfind(start, 0) == 0)
            return true;
    return false;
}

// A key pressed with a modifier held.
void TapWith(Display *d, KeySym modifier, KeySym key) {
    x11test::FakeKey(d, modifier, true);
    x11test::FakeTap(d, key);
    x11test::FakeKey(d, modifier, false);
    XSync(d, False);
}

class GalleryDesktop : public ::testing::Test {
protected:
    void SetUp() override { StartDesktop(1600, 1000, 96); }
    void TearDown() override {
        if (peer_)
            XCloseDisplay(peer_);
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    void StartDesktop(int width, int height, int dpi) {
        std::string why;
        server_ = XvfbServer::StartDesktop(&why, width, height, dpi);
        if (!server_)
            GTEST_SKIP() << "the gallery's desktop tests: " << why;
        peer_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(peer_, nullptr);
        std::string folder = sondrel_test::TempPattern("sondrel-gallery-desktop-XXXXXX");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        folder_ = folder;
    }

    std::unique_ptr<RunningProgram> Start(std::vector<const char *> args) {
        args.insert(args.begin(), KVF_GALLERY_PROGRAM);
        args.push_back(nullptr);
        const Environment environment = {{"SONDREL_DISPLAY", "x11"},
                                         {"DISPLAY", server_->Display()},
                                         {"XDG_CONFIG_HOME", folder_ + "/config"},
                                         {"XDG_STATE_HOME", folder_ + "/state"}};
        return RunningProgram::Start(args.data(), environment);
    }

    // The text the focused edit of the text page holds, from its start to the caret, as the
    // clipboard gives it to other programs (UTF-8), once it is the expected text or the patience
    // has run out.
    std::string CopiedText(const std::string &expected) {
        TapWith(peer_, XK_Shift_L, XK_Home);
        TapWith(peer_, XK_Control_L, XK_c);
        return x11test::WaitForClipboardText(server_->Display(), expected, kPatienceMs);
    }

    std::unique_ptr<XvfbServer> server_;
    Display *peer_ = nullptr;
    std::string folder_;
};

} // namespace

// The new-case file dialog of a program opens by itself at start-up, and an error box follows
// as soon as the file dialog has closed. The window manager focuses each as it maps; neither
// may then fight it for the focus (the active window flipping back and forth thousands of times
// a second, with typed text garbled). While each is open and keys arrive at a typist's pace, the
// active window changes at most once, the typed name arrives whole and Return closes each box.
TEST_F(GalleryDesktop, DialogsThatOpenByThemselvesKeepTheFocus) {
    ActiveWindowWatch watch(server_->Display());
    ASSERT_TRUE(watch.Connected());
    auto program = Start({"--ask-open-file", "--dialog-folder", folder_.c_str(), "--report-choice"});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(watch.WaitForActiveTitle("Open")) << program->Errors();
    watch.TakeChanges();
    const std::string name = "kestrel-field-noise-study";
    ASSERT_TRUE(x11test::TypeText(peer_, name, kQuickTypingMs));
    XSync(peer_, False);
    EXPECT_LE(watch.TakeChanges(), 1) << "while the file dialog was open";
    x11test::FakeTap(peer_, XK_Return);
    XSync(peer_, False);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "chose", &line)) << program->Errors();
    EXPECT_EQ(line, "chose " + folder_ + "/" + name);

    ASSERT_TRUE(watch.WaitForActiveTitle("Chosen File")) << program->Errors();
    watch.TakeChanges();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(x11test::TypeKeysym(peer_, XK_Shift_L, kQuickTypingMs));
    XSync(peer_, False);
    EXPECT_LE(watch.TakeChanges(), 1) << "while the error box was open";
    x11test::FakeTap(peer_, XK_Return);
    XSync(peer_, False);
    ASSERT_TRUE(WaitForLine(*program, "reported", &line)) << program->Errors();
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

// Under a German layout AltGr gives the third level of a key ("@" on Q, "€" on E) and the text
// edit takes those characters like any other; the space between stays too.
TEST_F(GalleryDesktop, AltGrCharactersOfAGermanLayoutArrive) {
    if (!x11test::HaveProgram("xclip") || !x11test::HaveProgram("setxkbmap"))
        GTEST_SKIP() << "xclip or setxkbmap is not installed";
    auto program = Start({"--show", "text"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    const char *layout[] = {"setxkbmap", "-layout", "de", nullptr};
    std::string out;
    ASSERT_EQ(x11test::RunWithDisplay(server_->Display(), layout, "", &out), 0) << out;
    // The typist connects after the layout changed, so it presses the new keys.
    Display *typist = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(typist, nullptr);
    for (KeySym k : {XK_a, XK_at, XK_b, XK_space, XK_EuroSign, XK_backslash, XK_braceleft, XK_z})
        EXPECT_TRUE(x11test::TypeKeysym(typist, k)) << XKeysymToString(k);
    XSync(typist, False);
    XCloseDisplay(typist);
    EXPECT_EQ(CopiedText("a@b \xE2\x82\xAC\\{z"), "a@b \xE2\x82\xAC\\{z");
}

// Every key of quick typing arrives, in order: 200 characters at 5 ms a key into a one-line edit.
TEST_F(GalleryDesktop, QuickTypingLosesNoKey) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    auto program = Start({"--show", "text"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    std::string text;
    const std::string pattern = "Kestrel Field 2024, runway 09L/27R: 1,250 ops; ";
    while (text.size() < 200)
        text += pattern;
    text.resize(200);
    ASSERT_TRUE(x11test::TypeText(peer_, text, kQuickTypingMs));
    XSync(peer_, False);
    EXPECT_EQ(CopiedText(text), text);
}

// Another program (xdotool windowclose, or a session ending) destroys the main window: the
// program ends through its ordinary close, with exit code 0, rather than running on unseen.
TEST_F(GalleryDesktop, MainWindowDestroyedByAnotherProgramEndsTheProgram) {
    ActiveWindowWatch watch(server_->Display());
    ASSERT_TRUE(watch.Connected());
    auto program = Start({"--show", "main-window"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    const Window main = watch.WaitForActiveTitle("Generic Application 1.0");
    ASSERT_NE(main, Window(0)) << program->Errors();
    XDestroyWindow(peer_, main);
    XSync(peer_, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

// A dialog that draws its own caption shows it active while the window manager gives it the
// focus: a dark band with light text. Another window taken active turns the same band grey with
// grey text, and once the window manager activates the dialog again the band is dark once more.
TEST_F(GalleryDesktop, AFocusedDialogDrawsItsCaptionActive) {
    ActiveWindowWatch watch(server_->Display());
    ASSERT_TRUE(watch.Connected());
    auto program = Start({"--show", "dialogs"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    const Window dialog = watch.WaitForActiveTitle("Plot Options");
    ASSERT_NE(dialog, Window(0)) << program->Errors();
    x11test::PictureRect band;
    ASSERT_EQ(x11test::WaitForActiveCaption(peer_, dialog, &band), "") << "while the dialog has the focus";
    const x11test::PictureRect focusedBand = band;

    const Window other = x11test::ActivateAnotherProgram(peer_, watch);
    ASSERT_NE(other, Window(0));
    EXPECT_EQ(x11test::WaitForInactiveCaption(peer_, dialog, band), "")
        << "while another program has the focus";

    x11test::RequestActivation(peer_, dialog);
    ASSERT_TRUE(watch.WaitForActiveTitle("Plot Options"));
    EXPECT_EQ(x11test::WaitForActiveCaption(peer_, dialog, &band), "")
        << "once the dialog is activated again";
    EXPECT_EQ(band.top, focusedBand.top);
    EXPECT_EQ(band.bottom, focusedBand.bottom);
    XDestroyWindow(peer_, other);
}

namespace {

// The mapped override-redirect windows (menus, lists, tips) on a display.
std::vector<XWindowAttributes> PopupWindows(Display *d) {
    std::vector<XWindowAttributes> out;
    XSync(d, False);
    const x11test::VanishedWindowsIgnored vanished(d);
    Window rootReturn, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &rootReturn, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
            a.c_class == InputOutput && a.width > 1 && a.height > 1)
            out.push_back(a);
    }
    if (children)
        XFree(children);
    return out;
}

// Opens the main window's File menu with Alt+F and answers its popup's size, once it shows.
bool FileMenuSize(Display *d, int *width, int *height) {
    TapWith(d, XK_Alt_L, XK_f);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    std::vector<XWindowAttributes> popups;
    while ((popups = PopupWindows(d)).empty() && std::chrono::steady_clock::now() < limit) {
    }
    if (popups.empty())
        return false;
    *width = popups.front().width;
    *height = popups.front().height;
    x11test::FakeTap(d, XK_Escape);
    XSync(d, False);
    return true;
}

} // namespace

// At twice the resolution the menus are twice the size, as the pages and dialogs are: the File
// menu's popup is twice as wide and as high as at 96 dpi.
TEST(GalleryDesktopScreens, MenusScaleWithTheResolution) {
    struct ScreenCase {
        int width, height, dpi;
    } screens[] = {{1600, 1000, 96}, {2560, 1440, 192}};
    int width[2] = {}, height[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(std::to_string(screens[i].dpi) + " dpi");
        std::string why;
        auto server = XvfbServer::StartDesktop(&why, screens[i].width, screens[i].height, screens[i].dpi);
        if (!server)
            GTEST_SKIP() << "the gallery's desktop tests: " << why;
        std::string folder = sondrel_test::TempPattern("sondrel-gallery-desktop-XXXXXX");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        const std::string state = folder;
        const char *argv[] = {KVF_GALLERY_PROGRAM, "--show", "main-window", nullptr};
        auto program = RunningProgram::Start(argv, {{"SONDREL_DISPLAY", "x11"},
                                                    {"DISPLAY", server->Display()},
                                                    {"XDG_CONFIG_HOME", state + "/config"},
                                                    {"XDG_STATE_HOME", state + "/state"}});
        ASSERT_NE(program, nullptr);
        std::string line;
        ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
        ActiveWindowWatch watch(server->Display());
        ASSERT_TRUE(watch.WaitForActiveTitle("Generic Application 1.0"));
        Display *peer = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(FileMenuSize(peer, &width[i], &height[i]));
        XCloseDisplay(peer);
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }
    ASSERT_GT(width[0], 0);
    ASSERT_GT(height[0], 0);
    EXPECT_NEAR(double(width[1]) / width[0], 2.0, 0.15) << width[0] << " " << width[1];
    EXPECT_NEAR(double(height[1]) / height[0], 2.0, 0.15) << height[0] << " " << height[1];
}
