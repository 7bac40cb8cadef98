// The plotter under a private X server: started with the sample plot (contours of the sample grid
// over the sample map's shapefiles) from a copy of its installed folder, its main window shows the same
// pixels as under the headless display, its screen is kept as PNG in the build's demo/lumara/ for a person to
// look at, and the window manager's close button ends it with exit code 0; the options dialog's levels
// page over the plot looks the same under both displays too.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Lumara_Version.h"
#include "WalkthroughTestSupport.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080;
const char *const kPlot = "Sample Plot - Contours.lmr";
// The walk-through's step that waits for the main window, named by the plotter's version.
const std::string kExpectMainWindow = std::string("expect window \"Lumara ") + LumaraVersion + "\"\n";

// The program's mapped top-level window that covers the screen's width.
Window MainWindow(Display *peer) {
    const x11test::VanishedWindowsIgnored vanished(peer);
    Window root, parent, *children = nullptr, found = 0;
    unsigned n = 0;
    XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(peer, children[i], &a) && a.map_state == IsViewable && a.width == kWidth)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

TEST(LumaraX11, ThePlotWindowLooksAsUnderTheHeadlessDisplayAndClosesWithExitCodeZero) {
    walktest::TempFolder folder;
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), folder.Path(), fs::copy_options::recursive);
    const std::string program = folder / "lumara", plot = folder / kPlot;

    // The headless rendering of the window, as the walk-through runner's screenshot.
    walktest::WriteText(folder / "shot.txt", kExpectMainWindow + "idle\nshot headless\n");
    const char *headlessArgs[] = {program.c_str(), plot.c_str(), nullptr};
    std::string out, errors;
    ASSERT_EQ(x11test::RunProgram(headlessArgs,
                                  {{"SONDREL_DISPLAY", "headless"},
                                   {"SONDREL_WALKTHROUGH", folder / "shot.txt"},
                                   {"SONDREL_WALKTHROUGH_SHOTS", folder.Path()}},
                                  "", &out, &errors, 60000),
              0)
        << errors;
    const walktest::Picture headless = walktest::ReadPng(folder / "headless.png");
    ASSERT_EQ(headless.width, kWidth);
    ASSERT_EQ(headless.height, kHeight);

    std::string why;
    auto server = x11test::XvfbServer::Start(&why, kWidth, kHeight);
    if (!server)
        GTEST_SKIP() << "no X server: " << why;
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    // The server starts its pointer at the screen's centre, over the plot, whose live read-out
    // would then show it; the headless pointer starts at the top left corner.
    XWarpPointer(peer, None, DefaultRootWindow(peer), 0, 0, 0, 0, 0, 0);
    XSync(peer, False);
    const char *args[] = {program.c_str(), plot.c_str(), nullptr};
    auto running =
        x11test::RunningProgram::Start(args, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_NE(running, nullptr);
    std::vector<uint32_t> screen;
    EXPECT_EQ(x11test::ScreenDifferences(peer, headless.pixels, 0, 30000, &screen), 0) << running->Errors();

    if (sondrel_test::ProgramOnPath("xwd") && sondrel_test::ProgramOnPath("gm")) {
        const fs::path shots = fs::path(SONDREL_BINARY_DIR) / "demo" / "lumara";
        fs::create_directories(shots);
        EXPECT_EQ(sondrel_test::SaveDisplayAsPng(server->Display(), shots / "x11-plot-document.png"), 0);
    }

    // The window manager's close button on the main window: a plot nobody changed closes unasked.
    const Window main = MainWindow(peer);
    ASSERT_NE(main, Window(0));
    x11test::SendCloseRequest(peer, main);
    XSync(peer, False);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, 30000), 0) << running->Errors();
    XCloseDisplay(peer);
}

// The plot options dialog on its contour levels page over the sample plot, driven by the same
// walk-through steps under the headless display and under Xvfb: the two screens are the same
// pixels. The X screen is kept as "x11-plot-options-levels.png" for a person to look at.
TEST(LumaraX11, TheLevelsPageOverThePlotLooksAsUnderTheHeadlessDisplay) {
    walktest::TempFolder folder;
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), folder.Path(), fs::copy_options::recursive);
    const std::string program = folder / "lumara", plot = folder / kPlot;
    // The dialog opens on its contour levels page (a click on that page's row changes nothing,
    // which the walk-through refuses).
    walktest::WriteText(folder / "levels.txt",
                        kExpectMainWindow + "key Alt+P\nkey O\nidle\nshot levels\nkey Escape\nidle\n");
    const auto run = [&](const x11test::Environment &display, const std::string &shots) {
        fs::create_directories(shots);
        x11test::Environment environment = display;
        environment.push_back({"SONDREL_WALKTHROUGH", folder / "levels.txt"});
        environment.push_back({"SONDREL_WALKTHROUGH_SHOTS", shots});
        const char *args[] = {program.c_str(), plot.c_str(), nullptr};
        std::string out, errors;
        EXPECT_EQ(x11test::RunProgram(args, environment, "", &out, &errors, 60000), 0) << errors;
        return walktest::ReadPng(shots + "/levels.png");
    };
    const walktest::Picture headless = run({{"SONDREL_DISPLAY", "headless"}}, folder / "headless");
    ASSERT_EQ(headless.width, kWidth);

    std::string why;
    auto server = x11test::XvfbServer::Start(&why, kWidth, kHeight);
    if (!server)
        GTEST_SKIP() << "no X server: " << why;
    const walktest::Picture x11 =
        run({{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}}, folder / "x11");
    ASSERT_EQ(x11.width, kWidth);
    ASSERT_EQ(x11.height, kHeight);
    // The main window's caption band is left out: it shows the window the display reports active,
    // which without a window manager is not the same on both.
    constexpr size_t kMainCaptionRows = 19;
    size_t differences = 0;
    for (size_t i = kMainCaptionRows * kWidth; i < x11.pixels.size(); ++i)
        differences += x11.pixels[i] != headless.pixels[i];
    EXPECT_EQ(differences, 0u);
    const fs::path shots = fs::path(SONDREL_BINARY_DIR) / "demo" / "lumara";
    fs::create_directories(shots);
    fs::copy_file(folder / "x11/levels.png", shots / "x11-plot-options-levels.png",
                  fs::copy_options::overwrite_existing);
}

} // namespace
