// The plotter on a desktop as its users have it: a private X server with an X window manager
// (openbox) that places, frames and focuses its windows, and a typist far quicker than any person:
// every key typed into a field of the plot options dialog arrives, in order.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LumaraPlotFileAttribute.h"
#include "Lumara_Version.h"
#include "WalkthroughTestSupport.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

constexpr int kPatienceMs = 20000;
// The pace of the typist, in milliseconds a key event.
constexpr unsigned long kQuickTypingMs = 5;
const char *const kPlot = "Sample Plot - Contours.lmr";
// How the main window's title starts.
const std::string kMainTitle = std::string("Lumara ") + LumaraVersion;

// A key pressed with a modifier held.
void TapWith(Display *d, KeySym modifier, KeySym key) {
    x11test::FakeKey(d, modifier, true);
    x11test::FakeTap(d, key);
    x11test::FakeKey(d, modifier, false);
    XSync(d, False);
}

// The window manager's clients, bottom first (_NET_CLIENT_LIST_STACKING).
std::vector<Window> ClientsBottomFirst(Display *d) {
    const Atom stacking = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<Window> clients;
    if (XGetWindowProperty(d, DefaultRootWindow(d), stacking, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto *ids = reinterpret_cast<const unsigned long *>(data);
        clients.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return clients;
}

// Whether the first window is stacked above the second.
bool StackedAbove(Display *d, Window upper, Window lower) {
    const std::vector<Window> clients = ClientsBottomFirst(d);
    const auto u = std::find(clients.begin(), clients.end(), upper);
    const auto l = std::find(clients.begin(), clients.end(), lower);
    return u != clients.end() && l != clients.end() && u > l;
}

// A window's rectangle on the screen.
struct ScreenRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + Width && y < Y + Height; }
};
ScreenRect RectOf(Display *d, Window w) {
    XWindowAttributes a;
    ScreenRect r;
    Window child;
    if (XGetWindowAttributes(d, w, &a) &&
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.X, &r.Y, &child)) {
        r.Width = a.width;
        r.Height = a.height;
    }
    return r;
}

} // namespace

// Plot > Options... on the sample plot, Tab into the primary grid's file name field (its text
// selected), 200 characters typed at 5 ms a key: the field's text, copied to the clipboard and read
// back through it, is the typed text.
TEST(LumaraDesktop, QuickTypingIntoAnOptionsFieldLosesNoKey) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    std::string why;
    auto server = x11test::XvfbServer::StartDesktop(&why);
    if (!server)
        GTEST_SKIP() << why;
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
    ASSERT_NE(watch.WaitForActiveTitleStart(kMainTitle), Window(0)) << running->Errors();

    Display *typist = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(typist, nullptr);
    TapWith(typist, XK_Alt_L, XK_p);
    x11test::FakeTap(typist, XK_o);
    XSync(typist, False);
    ASSERT_NE(watch.WaitForActiveTitleStart("Options for plot"), Window(0)) << running->Errors();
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
    const Window mainWindow = watch.WaitForActiveTitleStart(kMainTitle);
    ASSERT_NE(mainWindow, Window(0)) << running->Errors();
    // On a loaded machine a close request that comes while the dialog's end is still being
    // handled can go unanswered; as a user would, the test presses the close button again.
    for (int press = 0; press < 4; ++press) {
        x11test::SendCloseRequest(typist, mainWindow);
        XSync(typist, False);
        if (running->EndsWithin(kPatienceMs / 4))
            break;
    }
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
    auto server = x11test::XvfbServer::StartDesktop(&why);
    if (!server)
        GTEST_SKIP() << why;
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
    ASSERT_NE(watch.WaitForActiveTitleStart(kMainTitle), Window(0)) << running->Errors();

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

    const Window mainWindow = watch.WaitForActiveTitleStart(kMainTitle);
    ASSERT_NE(mainWindow, Window(0)) << running->Errors();
    x11test::SendCloseRequest(user, mainWindow);
    XSync(user, False);
    XCloseDisplay(user);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
}

// File > Create Movie on a plot of a numbered grid series, then Preview Frame on its "Preview" page:
// the preview is the movie dialog's own, and the window manager keeps it above that dialog, also
// when the user clicks the dialog beside it; Return then still closes the preview.
TEST(LumaraDesktop, TheMoviePreviewStaysAboveItsDialog) {
    std::string why;
    auto server = x11test::XvfbServer::StartDesktop(&why);
    if (!server)
        GTEST_SKIP() << why;
    walktest::TempFolder folder;
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), folder / "lumara", fs::copy_options::recursive);
    const fs::path lumara = folder / "lumara";
    for (int k = 1; k <= 3; ++k)
        fs::copy_file(lumara / "Sample Grid - Airport Noise.grd",
                      lumara / ("Series" + std::to_string(k) + ".grd"));
    std::stringstream sample;
    sample << std::ifstream(lumara / kPlot).rdbuf();
    std::string series = sample.str();
    const std::string grid = "Sample Grid - Airport Noise.grd";
    ASSERT_NE(series.find(grid), std::string::npos);
    series.replace(series.find(grid), grid.size(),
                   lumara_program_test::PlotFileAttribute(lumara / "Series1.grd"));
    std::ofstream(lumara / "Series.lmr") << series;
    const std::string program = lumara / "lumara", plot = lumara / "Series.lmr";

    x11test::ActiveWindowWatch watch(server->Display());
    ASSERT_TRUE(watch.Connected());
    const char *args[] = {program.c_str(), plot.c_str(), nullptr};
    auto running = x11test::RunningProgram::Start(args, {{"SONDREL_DISPLAY", "x11"},
                                                         {"DISPLAY", server->Display()},
                                                         {"XDG_CONFIG_HOME", folder / "config"},
                                                         {"XDG_STATE_HOME", folder / "state"}});
    ASSERT_NE(running, nullptr);
    ASSERT_NE(watch.WaitForActiveTitleStart(kMainTitle), Window(0)) << running->Errors();

    Display *user = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(user, nullptr);
    TapWith(user, XK_Alt_L, XK_f);
    x11test::FakeTap(user, XK_m);
    XSync(user, False);
    const Window movie = watch.WaitForActiveTitleStart("Create Movie");
    ASSERT_NE(movie, Window(0)) << running->Errors();
    // The "Preview" row of the page list, in the dialog's window, then its "Preview Frame" button.
    const ScreenRect page = RectOf(user, movie);
    x11test::FakeClick(user, page.X + 59, page.Y + 136);
    XSync(user, False);
    x11test::FakeClick(user, page.X + 277, page.Y + 241);
    XSync(user, False);
    const Window preview = watch.WaitForActiveTitleStart("Preview of Movie Frame");
    ASSERT_NE(preview, Window(0)) << running->Errors();
    EXPECT_TRUE(StackedAbove(user, preview, movie));

    // A click on the movie dialog where the preview does not cover it.
    const ScreenRect dialog = RectOf(user, movie), front = RectOf(user, preview);
    int x = -1, y = -1;
    for (int py = dialog.Y + 5; py < dialog.Y + dialog.Height && x < 0; py += 10)
        for (int px = dialog.X + 5; px < dialog.X + dialog.Width; px += 10)
            if (!front.Contains(px, py)) {
                x = px;
                y = py;
                break;
            }
    ASSERT_GE(x, 0) << "the preview covers the whole dialog";
    x11test::FakeClick(user, x, y);
    XSync(user, False);
    // The window manager handles the click in its own time: the preview stays above all along.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    bool stayedAbove = true;
    while (std::chrono::steady_clock::now() < until)
        stayedAbove = stayedAbove && StackedAbove(user, preview, movie);
    EXPECT_TRUE(stayedAbove);

    // Return closes the preview, Escape the movie dialog; the plot closes unasked.
    x11test::FakeTap(user, XK_Return);
    XSync(user, False);
    ASSERT_NE(watch.WaitForActiveTitleStart("Create Movie"), Window(0)) << running->Errors();
    x11test::FakeTap(user, XK_Escape);
    XSync(user, False);
    const Window mainWindow = watch.WaitForActiveTitleStart(kMainTitle);
    ASSERT_NE(mainWindow, Window(0)) << running->Errors();
    x11test::SendCloseRequest(user, mainWindow);
    XSync(user, False);
    XCloseDisplay(user);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
}
