// The option dialogs of the installed case editor under a private X server: the case options
// dialog over the main window and the object options dialog of a flight profile with a point's
// "Label Location" dialog open show the same pixels with the x11 back end as on the headless
// display below the main window's caption (skipped, saying so, without Xvfb). Both runs go through the same
// walk-through script from a copy of the suite tree.
#include "WalkthroughTestSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const Script = R"(expect window "Welcome to Dravik"
key Enter
expect window "Starting Dravik"
key Enter
idle
key Ctrl+O
idle
shot case-options
key Escape
idle
key Alt+L
key Shift+Tab
key F
idle
key F
idle
key Tab
key Down
idle
key Ctrl+N
idle
key Down
wait 500
idle
key Tab
idle
key Alt+Space
idle
shot label-location
key Escape
idle
key Escape
idle
)";

// Runs the editor from a fresh copy of the suite tree on the script; its screenshots go to shots.
walktest::Outcome RunEditor(const walktest::Environment &display, const fs::path &shots) {
    walktest::TempFolder folder;
    const fs::path suite = fs::path(folder.Path()) / "suite";
    fs::copy(SONDREL_SUITE_DIR, suite, fs::copy_options::recursive);
    walktest::WriteText(folder / "script.txt", Script);
    fs::create_directories(shots);
    walktest::Environment environment = display;
    environment.push_back({"SONDREL_WALKTHROUGH", folder / "script.txt"});
    environment.push_back({"SONDREL_WALKTHROUGH_SHOTS", shots.string()});
    // Settings of the run's own, so that it starts as a first start.
    environment.push_back({"XDG_CONFIG_HOME", folder / "config"});
    environment.push_back({"XDG_STATE_HOME", folder / "state"});
    // and a data folder of its own, where the first start puts the user's copy of the sample case
    environment.push_back({"XDG_DATA_HOME", folder / "data"});
    const fs::path before = fs::current_path();
    fs::current_path(suite / "dravik");
    walktest::Outcome o = walktest::RunProgram((suite / "dravik" / "dravik").string(), environment, folder);
    fs::current_path(before);
    return o;
}

} // namespace

TEST(DravikOptionsDialogsX11, DialogsLookAsUnderTheHeadlessDisplay) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the option dialogs' display test: " << why;
    walktest::TempFolder shots;
    const fs::path headless = fs::path(shots.Path()) / "headless", x11 = fs::path(shots.Path()) / "x11";
    const walktest::Outcome a = RunEditor({{"SONDREL_DISPLAY", "headless"}}, headless);
    ASSERT_EQ(a.status, 0) << a.errors;
    const walktest::Outcome b = RunEditor({{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}}, x11);
    ASSERT_EQ(b.status, 0) << b.errors;
    for (const char *shot : {"case-options", "label-location"}) {
        const walktest::Picture h = walktest::ReadPng((headless / (std::string(shot) + ".png")).string());
        const walktest::Picture x = walktest::ReadPng((x11 / (std::string(shot) + ".png")).string());
        ASSERT_GT(h.width, 0) << shot;
        EXPECT_EQ(walktest::DifferingPixels(h, x, walktest::CaptionRows), 0) << shot;
    }
}
