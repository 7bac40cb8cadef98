// The run-up page of the installed case editor on a case holding a step fixed at a power the noise
// data has no fixed setting for, as a case read from a file may: the sample case with its first
// run-up's step hand-edited so. The page names the step in maroon below the power units; the
// labels stay where the page without the note puts them and the Engine box shows its whole name
// beside its arrow. The same walk-through under a private X server shows the same pixels below the
// caption as on the headless display (that half is skipped, saying so, without Xvfb). On the
// sample case, the wheel scrolls the page down to the power settings table's last row. The shots
// go to the build's demo folder.
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// From the main window on a case, to the run-up page of TX38RUN90: the static profiles are the
// second type of their letter, and TX38RUN90 the first of them.
Script ToTheRunUpPage(Script start, const std::string &shot) {
    return Then(std::move(start),
                {"key Alt+L", "key Shift+Tab", "key S", "key S", "wait 500", "idle", "shot " + shot});
}

// The first start on the case named on the command line.
const Script NamedCase = {"expect window \"Welcome to Dravik\"", "key Enter", "idle"};

// The sample case's XML form with the first step of the run-up TX38RUN90 at 61 %RPM FIXED, which
// the hush house data of the TX-38 has no fixed setting for.
std::string WithAFixedStepTheDataLacks(const std::string &xml) {
    const std::string profile = Named(Children(Section(xml, "StaticProfiles")), "TX38RUN90");
    const std::string step = Children(Section(profile, "Segments")).at(0);
    std::string fixed = step;
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"name='Power' value='60'", "name='Power' value='61'"},
             {"name='Interpolation' value='0'", "name='Interpolation' value='2'"}}) {
        const size_t at = fixed.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << step;
        if (at != std::string::npos)
            fixed.replace(at, from.size(), to);
    }
    return Replaced(xml, {{step, fixed}});
}

// The page's labels, from its left edge to the controls, over the rows from the name to the power
// units: the part of a 1920 x 1080 shot that a widened page would move.
constexpr walktest::PictureArea Labels{490, 600, 595, 890};

// The table of power settings under the segment grid, its columns in a 1920 x 1080 shot, and the
// first row of the frame below the page's pane.
constexpr int TableLeft = 505, TableRight = 790, PaneFrameRow = 1074;

// The lowest row above the pane's frame holding text (a dark pixel) in the table's columns; -1 for
// a picture too small or without text there.
int LowestTableTextRow(const walktest::Picture &p) {
    if (p.width < TableRight || p.height <= PaneFrameRow)
        return -1;
    for (int y = PaneFrameRow - 1; y >= 0; --y)
        for (int x = TableLeft; x < TableRight; ++x)
            if ((p.At(x, y) & 0xFF) < 0x80)
                return y;
    return -1;
}

} // namespace

TEST(DravikScenarioRunUpPageX11, AFixedStepTheDataLacksIsNamedWithoutMovingTheLabels) {
    SuiteCopy plain, fixedCopy, x11Copy;
    const std::string xml = fixedCopy.ReadCase(SampleCaseFile(fixedCopy));
    ASSERT_FALSE(xml.empty());
    const std::string fixedXml = WithAFixedStepTheDataLacks(xml);
    const fs::path file = fixedCopy.Root() / "cases" / "Fixed Run-up.dravik";
    walktest::WriteText(file.string(), fixedXml);

    const walktest::Outcome without = plain.Run(ToTheRunUpPage(SampleCase(), "run-up-plain"));
    ASSERT_EQ(without.status, 0) << without.errors;
    const walktest::Outcome with = fixedCopy.Run(ToTheRunUpPage(NamedCase, "run-up-fixed"),
                                                 {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    ASSERT_EQ(with.status, 0) << with.errors;
    KeepForALook(fixedCopy.Shots() / "run-up-fixed.png", "dravik-run-up-fixed.png");
    const walktest::Picture h = walktest::ReadPng((fixedCopy.Shots() / "run-up-fixed.png").string());
    EXPECT_EQ(walktest::DifferingPixelsIn(walktest::ReadPng((plain.Shots() / "run-up-plain.png").string()), h,
                                          Labels),
              0);
    EXPECT_EQ(fixedCopy.FailedAssertions(), std::vector<std::string>());

    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the run-up page's display test: " << why;
    // A first start of its own, on the same case.
    const fs::path x11File = x11Copy.Root() / "cases" / "Fixed Run-up.dravik";
    walktest::WriteText(x11File.string(), fixedXml);
    const walktest::Outcome x11 =
        x11Copy.Run(ToTheRunUpPage(NamedCase, "run-up-fixed"),
                    {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}}, {x11File.string()});
    ASSERT_EQ(x11.status, 0) << x11.errors;
    KeepForALook(x11Copy.Shots() / "run-up-fixed.png", "dravik-x11-run-up-fixed.png");
    EXPECT_EQ(walktest::DifferingPixels(h, walktest::ReadPng((x11Copy.Shots() / "run-up-fixed.png").string()),
                                        walktest::CaptionRows),
              0);
}

// The sample's run-up page is taller than its pane at 1920 x 1080: the table of power settings
// ends below the pane's edge, its last row "Part" cut. The wheel scrolls the page to its end, where
// the whole table shows clear of the frame.
TEST(DravikScenarioRunUpPageX11, TheWheelScrollsThePageToTheTablesLastRow) {
    SuiteCopy suite;
    const std::string wheel = "wheel \"Dravik*\" 1300 900 -10";
    const walktest::Outcome o =
        suite.Run(Then(ToTheRunUpPage(SampleCase(), "run-up-top"), {wheel, "idle", "shot run-up-end"}));
    ASSERT_EQ(o.status, 0) << o.errors;
    KeepForALook(suite.Shots() / "run-up-end.png", "dravik-run-up-end.png");
    const auto shot = [&](const char *name) {
        return walktest::ReadPng((suite.Shots() / (std::string(name) + ".png")).string());
    };
    const walktest::Picture top = shot("run-up-top"), end = shot("run-up-end");
    // Unscrolled, the table's text runs to the pane's frame.
    EXPECT_EQ(LowestTableTextRow(top), PaneFrameRow - 1);
    // Scrolled, its last row stands whole, a blank band between it and the frame.
    const int lowest = LowestTableTextRow(end);
    EXPECT_GT(lowest, 0);
    EXPECT_LT(lowest, PaneFrameRow - 10);
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}
