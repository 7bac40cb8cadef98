// The installed case editor losing its display with an edit not yet written: a private X server
// that the test ends, or whose client (the editor's window) another client kills, once the script
// has added a runway to a new case and typed its name. The edit is in memory only (a new case has
// no file before its first write, and the timed save waits 180 s); the editor says the connection
// was lost and where the case went, and the case file read back holds the runway with the name
// typed.
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// The runway's name typed into its field, the focus still there: the page has not yet given it to
// the case.
constexpr const char *TypedName = "RW27 TYPED";

// A new case, then a runway added (R twice in the type selector: the radials, the runways; then
// Ctrl+A) and its name typed; the shot says the edit is made, and the wait is far longer than the
// test lets the display live.
Script EditThenWait() {
    Script s = NewCase();
    s = Then(s, ListType('R', 2));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"" + std::string(TypedName) + "\"", "shot edited",
                 "wait 120000"});
    return s;
}

// Kills the client of the topmost window on the screen, as xkill does: the editor is the only
// client with windows on a server without a window manager.
void KillTheWindowsClient(const std::string &display) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        if (count > 0)
            XKillClient(d, children[count - 1]);
        XFree(children);
    }
    XSync(d, False);
    XCloseDisplay(d);
}

enum class Loss { ServerEnds, WindowKilled };

} // namespace

class DravikLostDisplay : public ::testing::TestWithParam<Loss> {};

TEST_P(DravikLostDisplay, TheEditNotYetWrittenIsSavedBeforeTheEditorEnds) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the lost-display test: " << why;
    SuiteCopy suite;
    // The display is lost once the edit is shown; the case file as it was then is kept (a new case
    // has no file until its first write).
    std::string beforeTheLoss;
    bool lost = false;
    std::atomic<bool> done{false};
    std::thread loser([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done && !fs::exists(suite.Shots() / "edited.png") && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done)
            return;
        beforeTheLoss = walktest::ReadText(suite.CaseFile().string());
        lost = true;
        if (GetParam() == Loss::ServerEnds)
            server->Stop();
        else
            KillTheWindowsClient(server->Display());
    });
    const walktest::Outcome o =
        suite.Run(EditThenWait(), {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    done = true;
    loser.join();
    ASSERT_TRUE(lost) << o.errors;
    EXPECT_EQ(o.status, 1) << o.errors;
    EXPECT_NE(o.errors.find("The connection to the X display \"" + server->Display() + "\" was lost"),
              std::string::npos)
        << o.errors;
    EXPECT_NE(o.errors.find("The Dravik case was saved to \"" + suite.CaseFile().string() + "\"."),
              std::string::npos)
        << o.errors;
    // The file holds the edit and reads as a case; nothing is left beside it.
    const std::string after = walktest::ReadText(suite.CaseFile().string());
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, beforeTheLoss);
    const std::string xml = suite.ReadCase(suite.CaseFile());
    EXPECT_NE(xml.find("Runway"), std::string::npos) << xml.substr(0, 2000);
    EXPECT_NE(xml.find(TypedName), std::string::npos) << "the name still being typed";
    EXPECT_FALSE(fs::exists(suite.CaseFile().string() + ".temp_save"));
}

// A case saved under a new name (File > Save As) and edited again when the display goes: the edit
// is written under the new name, and the next start offers that case, not the one it was before.
TEST(DravikLostDisplayAfterSaveAs, TheNextStartOffersTheCaseUnderItsNewName) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the lost-display test: " << why;
    SuiteCopy suite;
    const fs::path renamed = suite.Root() / "cases" / "Renamed.dravik";
    Script s = NewCase();
    s = Then(s, ListType('R', 2));
    s = Then(s,
             {"key Ctrl+A", "idle", "answer save \"../cases/Renamed.dravik\"", "key Alt+F", "key A", "idle",
              "key Alt+N", "type \"" + std::string(TypedName) + "\"", "shot edited", "wait 120000"});
    std::atomic<bool> done{false};
    std::thread loser([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done && !fs::exists(suite.Shots() / "edited.png") && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done)
            server->Stop();
    });
    const walktest::Outcome o = suite.Run(s, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    done = true;
    loser.join();
    EXPECT_NE(o.errors.find("The Dravik case was saved to \"" + renamed.string() + "\"."), std::string::npos)
        << o.errors;
    EXPECT_NE(suite.ReadCase(renamed).find(TypedName), std::string::npos) << "the edit under the new name";
    const auto offered = [&] {
        return Item(walktest::ReadText(suite.Desktop().Configuration().string()), "LastStartupCaseFileName");
    };
    EXPECT_NE(offered().find("Renamed.dravik"), std::string::npos) << offered();

    // The next start opens the case "Starting Dravik" preselects; the exit keeps it as the last.
    const walktest::Outcome next = suite.Run(LastCase());
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_NE(offered().find("Renamed.dravik"), std::string::npos) << offered();
}

INSTANTIATE_TEST_SUITE_P(Losses, DravikLostDisplay, ::testing::Values(Loss::ServerEnds, Loss::WindowKilled),
                         [](const ::testing::TestParamInfo<Loss> &p) {
                             return std::string(p.param == Loss::ServerEnds ? "ServerEnds" : "WindowKilled");
                         });
