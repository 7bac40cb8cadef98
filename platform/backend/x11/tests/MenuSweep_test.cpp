// The menu sweep on a fixture program whose menu holds one item of each kind the sweep must tell
// apart: one that shows a fatal error, one that ends the program, one whose window will not close
// and one that leaves a fatal-error report each fail, named by their menu path; a message box is
// answered, a grayed item left, two items of one mnemonic both reached, and File > Exit, which ends
// the program, is no failure. The program is started again after each item that ended it or failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuSweep.h"

namespace {

// The failures of the result whose line starts with the fixture's name and the item's path.
bool FailsWith(const x11test::MenuSweepResult &result, const std::string &item, const std::string &what) {
    const std::string start = "fixture: " + item + ": " + what;
    return std::any_of(result.Failures.begin(), result.Failures.end(),
                       [&](const std::string &f) { return f.rfind(start, 0) == 0; });
}

std::string Lines(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &l : lines)
        out += "\n  " + l;
    return out;
}

} // namespace

using MenuSweep = x11test::SweepOnADesktop<>;

TEST_F(MenuSweep, EachKindOfFaultyItemFailsByItsPathAndTheOthersPass) {
    x11test::MenuSweepProgram program;
    program.Arguments = {MENU_SWEEP_PROGRAM};
    program.WorkingFolder = Folder.Path();
    program.Description = "fixture";
    program.MainTitleStart = "Menu Sweep Fixture";
    program.DesktopRoot = Folder / "desktop";

    const x11test::MenuSweepResult result = x11test::SweepMenus(*Server, program);
    ASSERT_EQ(result.Broken, "");
    const std::string failures = Lines(result.Failures);
    EXPECT_TRUE(
        FailsWith(result, "File > Broken", "fatal error: \"fixture - Fatal Error\": Assertion failed"))
        << failures;
    EXPECT_TRUE(FailsWith(result, "File > Vanish", "the program ended (exit 0)")) << failures;
    EXPECT_TRUE(FailsWith(result, "Tools > Options > Stubborn", "its window does not close")) << failures;
    EXPECT_TRUE(FailsWith(result, "Tools > Report", "left the fatal-error report")) << failures;
    EXPECT_EQ(result.Failures.size(), 4u) << failures;

    // Chosen in menu order, File > Exit last; what each showed in brackets.
    const std::vector<std::string> chosen = {
        "File > Open... (message box \"Open\")",
        "File > Broken (message box \"fixture - Fatal Error\")",
        "File > Vanish",
        "Tools > Options > Same",
        "Tools > Options > Same",
        "Tools > Options > Stubborn (\"Stubborn\")",
        "Tools > Report",
        "File > Exit",
    };
    EXPECT_EQ(result.Chosen, chosen) << Lines(result.Chosen);
    EXPECT_EQ(result.Grayed, std::vector<std::string>{"Tools > Options > Grayed"});
    EXPECT_TRUE(result.Unreached.empty()) << Lines(result.Unreached);
    // The first start, one after each item that ended the program or failed, one for File > Exit;
    // items that open nothing get a fresh start too (Same, Same).
    EXPECT_GE(result.Starts, 5);
}
