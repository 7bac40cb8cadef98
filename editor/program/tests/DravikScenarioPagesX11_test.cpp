// Edit pages of the installed case editor under a private X server: on the sample case the main
// window with the weather page, the group page with its "Quick-Add Hints" window open, the
// training route page, the attack run page, the flight profile page scrolled to its help panel
// and the profile's height graph dialog show the same pixels with the x11 back end as on
// the headless display, below the main window's caption (skipped, saying so, without Xvfb). Both
// runs go through the same walk-through script from a copy of the suite tree.
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// Each shot waits for display time to pass first, so that nothing transient (a progress readout,
// a caret) is caught on one display and not the other.
Script Shot(const std::string &name) {
    return {"wait 500", "idle", "shot " + name};
}

Script PagesScript() {
    Script s = {"expect window \"Welcome to Dravik\"", "key Enter", "expect window \"Starting Dravik\"",
                "key Enter", "idle"};
    s = Then(s, ListType('W'));
    s = Then(s, Shot("weather-page"));
    // The first group, "A/C Category", with the map hidden; its quick-add box's hints (Ctrl+H)
    s = Then(s, ListType('G'));
    s = Then(s, {"key Tab", "idle", "key Ctrl+M", "idle", "click \"Dravik*\" 771 630", "key Ctrl+H", "idle"});
    s = Then(s, Shot("group-quick-add-hints"));
    s = Then(s, {"key Enter", "idle", "key Ctrl+M", "idle"});
    // The flight profile TX38DEP (F twice, then the second profile of the list), scrolled to its
    // end, and its height graph from the button there
    s = Then(s, ListType('F', 2));
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle"});
    s = Then(s, Times(3, "wheel \"Dravik*\" 1300 900 -40"));
    s = Then(s, Shot("flight-profile-page"));
    s = Then(s, {"click \"Dravik*\" 584 1009", "idle"});
    s = Then(s, Shot("profile-height-graph"));
    s = Then(s, {"key Escape", "idle"});
    // The training route, the second type of its letter
    s = Then(s, ListType('M', 2));
    s = Then(s, Shot("training-route-page"));
    // The attack run: the gunnery model Brisan, which the sample leaves unselected, ticked on the site
    // page (scrolled to the noise models), so that the type selector lists the attack runs; then the
    // fifth type of its letter from there
    s = Then(s, ListType('C'));
    for (int i = 0; i < 3; ++i)
        s = Then(s, {"wheel \"Dravik*\" 1300 800 -4", "idle"});
    s = Then(s, {"click \"Dravik*\" 703 694", "idle"});
    s = Then(s, ListType('A', 5));
    s = Then(s, Shot("attack-run-page"));
    return s;
}

} // namespace

TEST(DravikScenarioPagesX11, PagesLookAsUnderTheHeadlessDisplay) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the edit pages' display test: " << why;
    SuiteCopy headless, x11;
    const walktest::Outcome a = headless.Run(PagesScript());
    ASSERT_EQ(a.status, 0) << a.errors;
    const walktest::Outcome b =
        x11.Run(PagesScript(), {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_EQ(b.status, 0) << b.errors;
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"weather-page", "group-quick-add-hints", "training-route-page",
                             "attack-run-page", "flight-profile-page", "profile-height-graph"}) {
        const std::string file = std::string(shot) + ".png";
        const walktest::Picture h = walktest::ReadPng((headless.Shots() / file).string());
        const walktest::Picture x = walktest::ReadPng((x11.Shots() / file).string());
        ASSERT_GT(h.width, 0) << shot;
        EXPECT_EQ(walktest::DifferingPixels(h, x, walktest::CaptionRows), 0) << shot;
        fs::copy_file(x11.Shots() / file, fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-x11-" + file),
                      fs::copy_options::overwrite_existing);
    }
}
