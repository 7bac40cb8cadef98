// The walk-through runner under a private Xvfb on the X11 display: the same short script as under
// the headless display, whose shots are read from the X server and must agree with the headless
// ones inside the program's windows, for the whole screen, for a window partly off the screen and
// for a window that another covers in part.

#include <gtest/gtest.h>

#include "WalkthroughTestSupport.h"
#include "X11TestSupport.h"

namespace {

using walktest::Outcome;
using walktest::Picture;
using walktest::TempFolder;

constexpr char kScript[] = R"(expect window "Walk test"
click "Walk test" 20 30
drag "Walk test" 10 10 50 30
type "x"
answer message Yes
key M
shot screen
shot edge "Edge"
shot main "Walk test"
shot over "Over"
)";

struct Box {
    long left, top, right, bottom;
};

// The windows the program reports: "window TITLE LEFT TOP RIGHT BOTTOM" (the title may hold
// blanks: the four numbers are the last words).
std::vector<Box> WindowsOf(const std::string &output) {
    std::vector<Box> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;)
            parts.push_back(w);
        if (parts.size() < 6 || parts[0] != "window")
            continue;
        const size_t n = parts.size();
        out.push_back(Box{std::stol(parts[n - 4]), std::stol(parts[n - 3]), std::stol(parts[n - 2]),
                          std::stol(parts[n - 1])});
    }
    return out;
}

// Pixels inside the windows that differ between two shots of the whole screen.
long DifferencesInside(const Picture &a, const Picture &b, const std::vector<Box> &windows) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return -1;
    long differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool inside = false;
            for (const Box &r : windows)
                inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            differing += inside && a.At(x, y) != b.At(x, y);
        }
    return differing;
}

long Differences(const Picture &a, const Picture &b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return -1;
    long differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    return differing;
}

class WalkthroughX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        server_ = x11test::XvfbServer::Start(&whyNot);
        if (!server_)
            GTEST_SKIP() << whyNot;
    }
    Outcome Run(const TempFolder &folder, const char *display) {
        walktest::WriteText(folder / "script.txt", kScript);
        walktest::Environment env{{"SONDREL_WALKTHROUGH", folder / "script.txt"},
                                  {"SONDREL_WALKTHROUGH_SHOTS", folder / "shots"}};
        if (display) {
            env.emplace_back("SONDREL_DISPLAY", "x11");
            env.emplace_back("DISPLAY", display);
        } else {
            env.emplace_back("SONDREL_DISPLAY", "headless");
        }
        return walktest::RunProgram(WALKTHROUGH_PROGRAM, env, folder);
    }
    std::unique_ptr<x11test::XvfbServer> server_;
};

TEST_F(WalkthroughX11, TheXShotsShowWhatTheHeadlessRenderingShows) {
    TempFolder onX, headless;
    const Outcome x = Run(onX, server_->Display().c_str());
    const Outcome h = Run(headless, nullptr);
    ASSERT_EQ(x.status, 0) << x.errors;
    ASSERT_EQ(h.status, 0) << h.errors;
    // The input reached the program alike.
    EXPECT_TRUE(
        walktest::LinesInOrder(x.output, {"down 20 30", "up 20 30", "down 10 10", "drag 30 20", "drag 50 30",
                                          "up 50 30", "char x", "message 6", "close main"}));
    const std::vector<Box> windows = WindowsOf(x.output);
    ASSERT_EQ(windows.size(), 3u) << x.output;
    const Picture xScreen = walktest::ReadPng(onX / "shots/screen.png");
    const Picture hScreen = walktest::ReadPng(headless / "shots/screen.png");
    EXPECT_EQ(DifferencesInside(xScreen, hScreen, windows), 0);
    // The X server's desktop is its own (Xvfb's black root), not the headless desktop colour: the
    // picture is the server's, not a composition of the program's surfaces.
    EXPECT_EQ(xScreen.At(1000, 900), 0u);
    EXPECT_NE(hScreen.At(1000, 900), 0u);

    // A window partly off the screen: the part on it; a window partly covered: the cover shows.
    for (const char *name : {"edge.png", "main.png", "over.png"}) {
        SCOPED_TRACE(name);
        const Picture xw = walktest::ReadPng(onX / (std::string("shots/") + name));
        const Picture hw = walktest::ReadPng(headless / (std::string("shots/") + name));
        EXPECT_EQ(Differences(xw, hw), 0);
    }
    const Picture edge = walktest::ReadPng(onX / "shots/edge.png");
    EXPECT_EQ(edge.width, 100);
    EXPECT_EQ(edge.height, 80);
    const Picture main = walktest::ReadPng(onX / "shots/main.png");
    ASSERT_EQ(main.width, 300);
    EXPECT_EQ(main.At(100, 100), 0xF0E6C8u);
    EXPECT_EQ(main.At(250, 150), 0x3C78C8u); // "Over" lies above this corner of "Walk test"
}

TEST_F(WalkthroughX11, AWrongStepEndsTheRunOnXToo) {
    TempFolder folder;
    walktest::WriteText(folder / "script.txt", "expect window \"Walk test\"\nclick \"Nope\" 1 1\n");
    const Outcome o = walktest::RunProgram(WALKTHROUGH_PROGRAM,
                                           {{"SONDREL_WALKTHROUGH", folder / "script.txt"},
                                            {"SONDREL_DISPLAY", "x11"},
                                            {"DISPLAY", server_->Display()}},
                                           folder);
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.errors.find("script.txt:2: click \"Nope\" 1 1: no window \"Nope\" is shown"),
              std::string::npos)
        << o.errors;
}

} // namespace
