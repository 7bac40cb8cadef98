// The installed editor by keyboard alone, as its menu record sees it: Alt+Down on a drop-down of
// the main window opens the drop-down's list and leaves the menu bar alone, so the keys that
// follow go to the list and not to the File menu, while Alt alone still enters the menu bar.

#include "DravikScenarioSupport.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace dravik_scenario;

// The kinds of the record's lines ("bar", "popup", "command" ...), in order.
std::vector<std::string> RecordedKinds(const std::string &record) {
    std::vector<std::string> kinds;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        kinds.push_back(line.substr(0, line.find('\t')));
    return kinds;
}

bool Holds(const std::vector<std::string> &kinds, const std::string &kind) {
    for (const std::string &k : kinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

// The list pane's type selector (Alt+L, then Shift+Tab to it, as the walk-through goes) opened
// with Alt+Down and left with Down and Escape: no menu of the bar opens. Alt pressed alone then
// enters the bar, and Escape leaves it.
TEST(DravikKeyboard, AltDownOnADropDownLeavesTheMenuBarAlone) {
    const struct {
        const char *What;
        Script Keys;
        bool Bar; // whether the menu bar's loop ran
    } cases[] = {
        {"Alt+Down on the type selector",
         {"key Alt+L", "key Shift+Tab", "key Alt+Down", "idle", "key Down", "idle", "key Escape", "idle"},
         false},
        {"Alt alone", {"key Alt", "idle", "key Escape", "idle"}, true},
    };
    // On the headless display and on a desktop (a private X server with its window manager).
    std::string why;
    const auto server = x11test::XvfbServer::StartDesktop(&why);
    std::vector<walktest::Environment> displays = {{{"SONDREL_DISPLAY", "headless"}}};
    if (server)
        displays.push_back({{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    else
        std::printf("the desktop is skipped: %s\n", why.c_str());
    for (const walktest::Environment &display : displays)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.What) + " on " + display.front().second.value_or(""));
            SuiteCopy suite;
            const fs::path record = fs::path(suite.Folder.Path()) / "menus.txt";
            walktest::Environment environment = display;
            environment.push_back({"SONDREL_MENU_RECORD", record.string()});
            const walktest::Outcome o = suite.Run(Then(SampleCase(), c.Keys), environment);
            ASSERT_EQ(o.status, 0) << o.errors << o.output;
            const std::vector<std::string> kinds = RecordedKinds(walktest::ReadText(record.string()));
            EXPECT_EQ(Holds(kinds, "bar"), c.Bar) << walktest::ReadText(record.string());
            EXPECT_FALSE(Holds(kinds, "command")) << "no menu item ran";
        }
}
