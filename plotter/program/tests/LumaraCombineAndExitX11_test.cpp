// Walk-throughs of the plotter by keys, on the headless display and under a private X server (that
// half skipped, saying so, without Xvfb). The multiple-grid combining tool given two grids and an
// output named as the second one shows its refusal and writes nothing: both grids keep their
// bytes and no other file appears. A plot whose exact levels list a million levels opens (saying it
// draws no contours), its options dialog shows the levels page and is left, and File > Exit then ends
// the program with exit code 0, well within the time a walk-through step waits; on a second start
// the remembered page's refusal, shown by a timer's tick during a wait, is answered and Exit ends
// the program as well. The shots are kept
// in the build's demo/lumara/ for a look.

#include "SondrelDemoShot.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Lumara_OutputFiles.h"
#include "Lumara_Version.h"
#include "WalkthroughTestSupport.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

// How long the walk-through runner's expect step waits for a window (its header cannot be read
// beside Xlib's, whose Font it shadows).
constexpr long kExpectStepPatienceMs = 10000;

constexpr int kWidth = 1920, kHeight = 1080;
// The walk-through's step that waits for the main window, named by the plotter's version.
const std::string kExpectMainWindow = std::string("expect window \"Lumara ") + LumaraVersion + "\"\n";

// The program's folder copied into a temporary folder of its own, with a home for its
// configuration and state.
struct ProgramCopy {
    walktest::TempFolder Folder;
    std::string Program;
    ProgramCopy() {
        fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), Folder / "lumara", fs::copy_options::recursive);
        Program = Folder / "lumara/lumara";
    }
    // Runs the program with the script on the display the environment names, with a home of its
    // own in the folder's "home"; its exit code.
    int Run(const std::string &script, const x11test::Environment &display, const std::string &home,
            const std::vector<std::string> &arguments = {}, int timeLimitMs = 60000) const {
        const std::string shots = Folder / (home + "/shots");
        fs::create_directories(shots);
        walktest::WriteText(Folder / (home + "/script.txt"), script);
        x11test::Environment environment = display;
        environment.push_back({"SONDREL_WALKTHROUGH", Folder / (home + "/script.txt")});
        environment.push_back({"SONDREL_WALKTHROUGH_SHOTS", shots});
        environment.push_back({"XDG_CONFIG_HOME", Folder / (home + "/config")});
        environment.push_back({"XDG_STATE_HOME", Folder / (home + "/state")});
        environment.push_back({"XDG_RUNTIME_DIR", Folder / home});
        std::vector<const char *> args{Program.c_str()};
        for (const std::string &a : arguments)
            args.push_back(a.c_str());
        args.push_back(nullptr);
        std::string out;
        errors.clear();
        return x11test::RunProgram(args.data(), environment, "", &out, &errors, timeLimitMs);
    }
    mutable std::string errors;
};

// The server starts its pointer at the screen's centre, over the plot, whose live read-out would
// then show it; the headless pointer starts at the top left corner. The connection is held while
// the walk goes on: a server left without clients resets, its pointer back at the centre.
struct PointerInTheCorner {
    Display *Peer = nullptr;
    explicit PointerInTheCorner(const x11test::XvfbServer &server)
        : Peer(XOpenDisplay(server.Display().c_str())) {
        if (!Peer)
            return;
        XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 0, 0);
        XSync(Peer, False);
    }
    ~PointerInTheCorner() {
        if (Peer)
            XCloseDisplay(Peer);
    }
};

// Two shots of one walk: the screen at one step and at a later one.
using TwoShots = std::pair<walktest::Picture, walktest::Picture>;
using Walk = std::function<TwoShots(const x11test::Environment &display, const std::string &home)>;

// Runs the walk under the headless display, then under Xvfb (the test skipped when no server
// starts; the pointer held in the corner when asked, so that the plot's read-out under it stays
// the same): the two shots of a walk differ (the steps between them changed the screen), and each
// shot is the same pixels on both displays below the caption, the first only when asked.
void WalkOnBothDisplays(const Walk &walk, bool pointerInTheCorner, bool firstShotsAlike) {
    const auto [headlessFirst, headlessLater] = walk({{"SONDREL_DISPLAY", "headless"}}, "headless");
    ASSERT_EQ(headlessLater.width, kWidth);
    ASSERT_EQ(headlessLater.height, kHeight);
    EXPECT_GT(walktest::DifferingPixels(headlessFirst, headlessLater, walktest::CaptionRows), 0);
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, kWidth, kHeight);
    if (!server)
        GTEST_SKIP() << "no X server: " << why;
    std::optional<PointerInTheCorner> corner;
    if (pointerInTheCorner) {
        corner.emplace(*server);
        ASSERT_NE(corner->Peer, nullptr);
    }
    const auto [x11First, x11Later] =
        walk({{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}}, "x11");
    ASSERT_EQ(x11Later.width, kWidth);
    if (firstShotsAlike) {
        EXPECT_EQ(walktest::DifferingPixels(headlessFirst, x11First, walktest::CaptionRows), 0);
    }
    EXPECT_EQ(walktest::DifferingPixels(headlessLater, x11Later, walktest::CaptionRows), 0);
}

// The bytes of every file under the folder, by relative name.
std::map<std::string, std::string> FileBytes(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = walktest::ReadText(entry.path().string());
    return files;
}

// Keeps a shot in the build's demo/lumara/ for a person to look at.
void KeepForALook(const std::string &shot, const std::string &name) {
    const std::string kept = sondrel_test::DemoShot("lumara/" + name);
    fs::create_directories(fs::path(kept).parent_path());
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
}

// Tools > Multiple Grid Combining Tool: two grids added to the list by typing their names, the
// output's name typed as the second grid's, OK (from the method's dropdown: Enter on the list's
// grid is the grid's own), the refusal box shot and answered, the dialog cancelled and the program
// ended from the File menu.
std::string CombineOntoAnInput(const std::string &one, const std::string &two) {
    return kExpectMainWindow + "key Alt+T\nkey M\nexpect window \"Combine Multiple Grids\"\n" +
           "key Alt+A\ntype \"" + one + "\"\nkey Enter\nkey Alt+A\ntype \"" + two + "\"\nkey Enter\n" +
           "key Alt+G\ntype \"" + two + "\"\nidle\nkey Alt+M\nkey Enter\n" +
           "expect window \"Lumara: " + Lumara_OutputIsAnInputTitle + "\"\nidle\nshot refused\nkey Enter\n" +
           "expect window \"Combine Multiple Grids\"\nkey Escape\nidle\nshot closed\nkey Alt+F\nkey X\n";
}

TEST(LumaraCombineAndExitX11, AnOutputNamedAsAnInputGridIsRefusedAndNoFileChanges) {
    // One copy for both displays, so that the typed names and the boxes' texts are the same.
    const ProgramCopy copy;
    const fs::path grids = copy.Folder / "grids";
    fs::create_directories(grids);
    const fs::path sample = fs::path(LUMARA_PROGRAM).parent_path();
    fs::copy_file(sample / "Sample Grid - Airport Noise.grd", grids / "one.grd");
    fs::copy_file(sample / "Sample Grid - Airport Noise plus 3 dB.grd", grids / "two.grd");
    const auto before = FileBytes(grids);
    const auto programBefore = FileBytes(copy.Folder / "lumara");
    const std::string script = CombineOntoAnInput((grids / "one.grd").string(), (grids / "two.grd").string());
    const Walk walk = [&](const x11test::Environment &display, const std::string &home) {
        EXPECT_EQ(copy.Run(script, display, home), 0) << copy.errors;
        // Both grids as they were, and no output beside them, in the program's folder (where the
        // default "Output.grd" would go) or in the folder the test runs in.
        EXPECT_EQ(FileBytes(grids), before);
        EXPECT_EQ(FileBytes(copy.Folder / "lumara"), programBefore);
        EXPECT_FALSE(fs::exists(fs::current_path() / "Output.grd"));
        const std::string shots = copy.Folder / (home + "/shots");
        KeepForALook(shots + "/refused.png", home + "-combine-output-is-input.png");
        return TwoShots(walktest::ReadPng(shots + "/refused.png"), walktest::ReadPng(shots + "/closed.png"));
    };
    // The box stands over the dialog: after it is answered and the dialog closed, the screen shows
    // neither.
    WalkOnBothDisplays(walk, false, true);
}

// The sample plot's text with its one row of exact levels replaced by a list of a million distinct
// levels.
std::string WithAMillionExactLevels(const std::string &plot) {
    const std::string row = "name='Levels' value='65, 75, 85'";
    const size_t at = plot.find(row);
    EXPECT_NE(at, std::string::npos) << "the sample plot's levels row";
    if (at == std::string::npos)
        return plot;
    std::string levels;
    levels.reserve(11000000);
    char text[32];
    for (int i = 0; i < 1000000; ++i) {
        std::snprintf(text, sizeof text, "%s%.5f", i ? ", " : "", 50 + i * 1e-5);
        levels += text;
    }
    return plot.substr(0, at) + "name='Levels' value='" + levels + "'" + plot.substr(at + row.size());
}

// The sample plot with a million exact levels, written beside it in the copy as million.lmr: its path.
std::string WriteAMillionLevelsPlot(const ProgramCopy &copy) {
    const std::string plot = copy.Folder / "lumara/million.lmr";
    walktest::WriteText(
        plot, WithAMillionExactLevels(walktest::ReadText(copy.Folder / "lumara/Sample Plot - Contours.lmr")));
    return plot;
}

// A first start (the home is new, so the dialog opens on its first page) on the plot named on the
// command line: its warning that it draws no contours answered, Plot >
// Options opened and shot, Contours > Levels chosen in the page tree and shot, the dialog left with
// Escape and the program ended from the File menu. The plot is unchanged, so Exit asks nothing (a
// box the script does not answer fails the walk).
std::string LevelsPageThenExit(const std::string &plotName) {
    return "answer message ok\n" + kExpectMainWindow + "idle\nkey Alt+P\nkey O\n" +
           "expect window \"Options for plot " + plotName + "\"\nidle\nshot first-page\n" +
           "key Down\nwait 500\nidle\nkey Down\nwait 500\nidle\nshot levels\n" +
           "key Escape\nidle\nkey Alt+F\nkey X\n";
}

TEST(LumaraCombineAndExitX11, ExitEndsTheProgramAfterTheLevelsPageOfAMillionLevels) {
    const ProgramCopy copy;
    const std::string plot = WriteAMillionLevelsPlot(copy);
    const std::string script = LevelsPageThenExit("million.lmr");
    using Clock = std::chrono::steady_clock;
    const Walk walk = [&](const x11test::Environment &display, const std::string &home) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(copy.Run(script, display, home, {plot}), 0) << copy.errors;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // The whole walk, from the start to the exit, within the time one expect step waits.
        EXPECT_LT(took, kExpectStepPatienceMs) << home;
        EXPECT_NE(copy.errors.find("list 1000000 levels, more than"), std::string::npos) << copy.errors;
        EXPECT_EQ(walktest::FatalErrorReports(copy.Folder / home), std::vector<std::string>());
        const std::string shots = copy.Folder / (home + "/shots");
        KeepForALook(shots + "/levels.png", home + "-million-levels-page.png");
        return TwoShots(walktest::ReadPng(shots + "/first-page.png"),
                        walktest::ReadPng(shots + "/levels.png"));
    };
    // The tree's choice showed another page.
    WalkOnBothDisplays(walk, true, false);
}

// A second start with the first one's configuration: the dialog opens on the remembered levels
// page, and Down in the page tree asks to leave it. The page's check refuses the million levels
// from the list's delayed notice, a timer's tick, which falls due during the wait: its box waits for
// the script's answer in the program's own loop. Answered, the dialog is left with Escape and the
// program ended from the File menu.
std::string LeaveTheRememberedLevelsPageThenExit(const std::string &plotName) {
    return "answer message ok\n" + kExpectMainWindow + "idle\nkey Alt+P\nkey O\n" +
           "expect window \"Options for plot " + plotName + "\"\nidle\nkey Down\nwait 500\n" +
           "expect window \"Lumara: Too Many Contour Levels\"\nidle\nshot refused\nkey Enter\n" +
           "expect window \"Options for plot " + plotName + "\"\nkey Escape\nidle\nshot closed\n" +
           "key Alt+F\nkey X\n";
}

TEST(LumaraCombineAndExitX11, ExitEndsASecondStartWhoseLevelsPageIsRefusedDuringAWait) {
    const ProgramCopy copy;
    const std::string plot = WriteAMillionLevelsPlot(copy);
    const Walk walk = [&](const x11test::Environment &display, const std::string &home) {
        // The first start leaves the levels page as the dialog's remembered one.
        EXPECT_EQ(copy.Run(LevelsPageThenExit("million.lmr"), display, home, {plot}), 0) << copy.errors;
        EXPECT_EQ(copy.Run(LeaveTheRememberedLevelsPageThenExit("million.lmr"), display, home, {plot}), 0)
            << copy.errors;
        EXPECT_EQ(copy.errors.find("GetMessage"), std::string::npos) << copy.errors;
        EXPECT_EQ(walktest::FatalErrorReports(copy.Folder / home), std::vector<std::string>());
        const std::string shots = copy.Folder / (home + "/shots");
        return TwoShots(walktest::ReadPng(shots + "/refused.png"), walktest::ReadPng(shots + "/closed.png"));
    };
    // The box and the dialog under it are gone when the program is asked to exit.
    WalkOnBothDisplays(walk, true, true);
}

} // namespace
