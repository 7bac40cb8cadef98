// The installed case editor on a desktop as its users have it: a private X server with an X window
// manager (openbox) and a German keyboard layout. The dialogs that open by themselves at the first
// start, and an error box shown just after a file dialog closed, keep the focus the window manager
// gave them (the active window changes at most once while each is open), a name with AltGr and
// non-ASCII characters typed into the welcome dialog reaches the saved contact record, and the
// dialogs' own captions show whether they have the focus. The first of these runs from temporary
// folders named with letters the layout has no key for: the path it types is one it made itself.

#include "DravikSuiteCopy.h"
#include "Dravik_ContactInfo.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPatienceMs = 20000;
// The pace of the typist, in milliseconds a key event.
constexpr unsigned long kTypingMs = 5;

// Waits until a window other than those given is active; answers it (0 on time-out).
Window WaitForAnotherActive(x11test::ActiveWindowWatch &watch, Window before, Window alsoNot = 0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        const Window active = watch.Active();
        if (active && active != before && active != alsoNot)
            return active;
    } while (std::chrono::steady_clock::now() < limit);
    return 0;
}

void TapWith(Display *d, KeySym modifier, KeySym key) {
    x11test::FakeKey(d, modifier, true);
    x11test::FakeTap(d, key);
    x11test::FakeKey(d, modifier, false);
    XSync(d, False);
}

// The configuration the program saved: under $XDG_CONFIG_HOME/sondrel/ where the program keeps it
// there, else beside the program.
fs::path SavedConfiguration(const fs::path &configHome, const dravik_session::SuiteCopy &suite) {
    const fs::path inHome = configHome / "sondrel" / "Dravik.cfg";
    return fs::exists(inHome) ? inHome : suite.Configuration();
}

// Starts the suite copy's editor on the display from its own folder, with the copy's settings,
// state and data folders.
std::unique_ptr<x11test::RunningProgram> StartEditor(const dravik_session::SuiteCopy &suite,
                                                     const std::string &display) {
    const fs::path home = suite.Shots().parent_path();
    const std::string program = suite.Program().string();
    const char *args[] = {program.c_str(), nullptr};
    const fs::path before = fs::current_path();
    fs::current_path(suite.Program().parent_path());
    auto running = x11test::RunningProgram::Start(args, {{"SONDREL_DISPLAY", "x11"},
                                                         {"DISPLAY", display},
                                                         {"XDG_CONFIG_HOME", (home / "config").string()},
                                                         {"XDG_STATE_HOME", (home / "state").string()},
                                                         {"XDG_DATA_HOME", (home / "data").string()}});
    fs::current_path(before);
    return running;
}

// The temporary folder of the test, as given or a folder of that name made in it: $TMPDIR names it
// while the object lives, then as it was.
class TemporaryFolderNamed {
public:
    explicit TemporaryFolderNamed(const std::string &name) {
        if (const char *before = std::getenv("TMPDIR"))
            Before = before;
        if (name.empty())
            return;
        Made = fs::path(sondrel_test::TemporaryFolder()) / name;
        fs::create_directories(Made);
        setenv("TMPDIR", Made.c_str(), 1);
    }
    ~TemporaryFolderNamed() {
        if (Made.empty())
            return;
        if (Before)
            setenv("TMPDIR", Before->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(Made, ignored);
    }
    TemporaryFolderNamed(const TemporaryFolderNamed &) = delete;
    TemporaryFolderNamed &operator=(const TemporaryFolderNamed &) = delete;

private:
    std::optional<std::string> Before;
    fs::path Made;
};

struct TemporaryFolderCase {
    const char *Label; // the test's name
    const char *Name;  // of the temporary folder made; empty for the one given
};
const TemporaryFolderCase kTemporaryFolders[] = {
    {"AsGiven", ""},
    {"SmallEAcute", "x \xC3\xA9"},
    {"CapitalEAcute", "x \xC3\x89"},
    {"SmallNTilde", "x \xC3\xB1"},
};

class DravikScenarioDesktopFromFolder : public ::testing::TestWithParam<TemporaryFolderCase> {};

} // namespace

// The typist types a path into the file dialog: one below the folder the dialog opens in, with a
// letter beyond ASCII that the German layout has a key for, never the temporary folder's, whose
// letters may be any the code page holds.
TEST_P(DravikScenarioDesktopFromFolder, StartUpDialogsKeepTheFocusAndAltGrTextReachesTheContactRecord) {
    const TemporaryFolderNamed temporary(GetParam().Name);
    if (!x11test::HaveProgram("setxkbmap"))
        GTEST_SKIP() << "setxkbmap is not installed";
    std::string why;
    auto server = x11test::XvfbServer::StartDesktop(&why);
    if (!server)
        GTEST_SKIP() << why;
    const char *layout[] = {"setxkbmap", "-layout", "de", nullptr};
    std::string out;
    ASSERT_EQ(x11test::RunWithDisplay(server->Display(), layout, "", &out), 0) << out;

    dravik_session::SuiteCopy suite;
    const fs::path home = suite.Shots().parent_path();
    x11test::ActiveWindowWatch watch(server->Display());
    ASSERT_TRUE(watch.Connected());
    auto running = StartEditor(suite, server->Display());
    ASSERT_NE(running, nullptr);
    // The typist connects after the layout changed, so it presses the new layout's keys.
    Display *typist = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(typist, nullptr);

    // The welcome dialog: its Name field has the focus, its text selected; Zoë Straße@€ 7 typed as
    // on a German keyboard: the ë as AltGr+ü (a dead diaeresis) and e, the @ and the € with AltGr.
    ASSERT_NE(watch.WaitForActiveTitleStart("Welcome to Dravik"), Window(0)) << running->Errors();
    watch.TakeChanges();
    for (KeySym k : {XK_Z, XK_o, XK_dead_diaeresis, XK_e, XK_space, XK_S, XK_t, XK_r, XK_a, XK_ssharp, XK_e,
                     XK_at, XK_EuroSign, XK_space, XK_7})
        ASSERT_TRUE(x11test::TypeKeysym(typist, k, kTypingMs)) << XKeysymToString(k);
    XSync(typist, False);
    EXPECT_LE(watch.TakeChanges(), 1) << "while the welcome dialog was open";
    x11test::FakeTap(typist, XK_Return);
    XSync(typist, False);

    // "Starting Dravik": keys at a typist's pace change nothing of the focus; Return opens the
    // sample case.
    ASSERT_NE(watch.WaitForActiveTitleStart("Starting Dravik"), Window(0)) << running->Errors();
    watch.TakeChanges();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(x11test::TypeKeysym(typist, XK_Shift_L, kTypingMs));
    XSync(typist, False);
    EXPECT_LE(watch.TakeChanges(), 1) << "while the start dialog was open";
    x11test::FakeTap(typist, XK_Return);
    XSync(typist, False);
    const Window main = watch.WaitForActiveTitleStart("Dravik");
    ASSERT_NE(main, Window(0)) << running->Errors();

    // File > Open... a damaged file: the error box follows as soon as the file dialog has closed.
    // The dialog opens in the folder of the case open, the sample case the first start copied to
    // the user's cases; the file lies in a folder "F\xC3\xA4lle" there, named relative to it.
    const fs::path opened = home / "data" / "sondrel" / "Sample Case - Kestrel Field";
    ASSERT_TRUE(fs::is_directory(opened));
    const std::string typed = "F\xC3\xA4lle/damaged.dravik";
    fs::create_directories(opened / "F\xC3\xA4lle");
    { std::ofstream(opened / typed) << "this is no case file\n"; }
    TapWith(typist, XK_Alt_L, XK_f);
    x11test::FakeTap(typist, XK_o);
    XSync(typist, False);
    const Window fileDialog = WaitForAnotherActive(watch, main);
    ASSERT_NE(fileDialog, Window(0)) << running->Errors();
    // The typist types Latin-1 keysyms, which are the code page's letters.
    ASSERT_TRUE(x11test::TypeText(typist, sondrel_test::ProgramText(typed), kTypingMs));
    x11test::FakeTap(typist, XK_Return);
    XSync(typist, False);
    const Window errorBox = WaitForAnotherActive(watch, fileDialog, main);
    ASSERT_NE(errorBox, Window(0)) << running->Errors();
    watch.TakeChanges();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(x11test::TypeKeysym(typist, XK_Shift_L, kTypingMs));
    XSync(typist, False);
    EXPECT_LE(watch.TakeChanges(), 1) << "while the error box was open (" << watch.TitleOf(errorBox) << ")";
    x11test::FakeTap(typist, XK_Return);
    XSync(typist, False);
    ASSERT_EQ(WaitForAnotherActive(watch, errorBox), main) << running->Errors();

    x11test::SendCloseRequest(typist, main);
    XSync(typist, False);
    XCloseDisplay(typist);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();

    // The contact record as the saved configuration holds it, read as the program reads it.
    KV_RegistryFolder root;
    KVXREG_LoadFolderFromFileInXMLFormat(
        KV_FileName(sondrel_test::ProgramPath(SavedConfiguration(home / "config", suite)).c_str()), root,
        KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeName,
        KV_UID(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeUID));
    const KV_RegistryFolder *named = root.GetFolderIfExists("NamedTopics");
    const KV_RegistryFolder *topic = named ? named->GetFolderIfExists("DefaultContactInfo") : nullptr;
    ASSERT_NE(topic, nullptr);
    const Dravik_ContactInfo saved = Dravik_GetContactInfo(topic, "ContactInfo", Dravik_ContactInfo());
    // In the program's Windows-1252 text: e with diaeresis, sharp s and the euro sign.
    EXPECT_EQ(std::string(saved.GetName().GetCharPtr()), "Zo\xEB Stra\xDF"
                                                         "e@\x80 7");
}

INSTANTIATE_TEST_SUITE_P(FromTemporaryFolders, DravikScenarioDesktopFromFolder,
                         ::testing::ValuesIn(kTemporaryFolders),
                         [](const ::testing::TestParamInfo<TemporaryFolderCase> &folder) {
                             return std::string(folder.param.Label);
                         });

// The editor's own dialogs draw their captions themselves; the caption follows the window
// manager's focus: the welcome dialog at the first start shows a dark caption with light text,
// grey while another program is active, dark again once the window manager activates it again;
// the start dialog that follows opens with an active caption too.
TEST(DravikScenarioDesktop, FocusedDialogsDrawTheirCaptionsActive) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    std::string why;
    auto server = x11test::XvfbServer::StartDesktop(&why);
    if (!server)
        GTEST_SKIP() << why;
    dravik_session::SuiteCopy suite;
    x11test::ActiveWindowWatch watch(server->Display());
    ASSERT_TRUE(watch.Connected());
    auto running = StartEditor(suite, server->Display());
    ASSERT_NE(running, nullptr);
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);

    const Window welcome = watch.WaitForActiveTitleStart("Welcome to Dravik");
    ASSERT_NE(welcome, Window(0)) << running->Errors();
    x11test::PictureRect band;
    EXPECT_EQ(x11test::WaitForActiveCaption(peer, welcome, &band), "") << "the welcome dialog, focused";
    // The window manager shows the dialog active as it maps; the program takes the focus for it
    // once it has seen it mapped. A name typed and copied back through the clipboard tells that
    // the program has come this far, before another program is activated.
    ASSERT_TRUE(x11test::TypeText(peer, "Kestrel", kTypingMs));
    TapWith(peer, XK_Shift_L, XK_Home);
    TapWith(peer, XK_Control_L, XK_c);
    ASSERT_EQ(x11test::WaitForClipboardText(server->Display(), "Kestrel", kPatienceMs), "Kestrel")
        << running->Errors();
    const Window other = x11test::ActivateAnotherProgram(peer, watch);
    ASSERT_NE(other, Window(0));
    EXPECT_EQ(x11test::WaitForInactiveCaption(peer, welcome, band), "") << "another program focused";
    x11test::RequestActivation(peer, welcome);
    ASSERT_EQ(watch.WaitForActiveTitleStart("Welcome to Dravik"), welcome);
    EXPECT_EQ(x11test::WaitForActiveCaption(peer, welcome, &band), "")
        << "the welcome dialog, activated again";
    XDestroyWindow(peer, other);
    XSync(peer, False);

    ASSERT_EQ(watch.WaitForActiveTitleStart("Welcome to Dravik"), welcome);
    x11test::FakeTap(peer, XK_Return);
    XSync(peer, False);
    const Window start = watch.WaitForActiveTitleStart("Starting Dravik");
    ASSERT_NE(start, Window(0)) << running->Errors();
    EXPECT_EQ(x11test::WaitForActiveCaption(peer, start, &band), "") << "the start dialog, focused";
    x11test::FakeTap(peer, XK_Return);
    XSync(peer, False);
    const Window main = watch.WaitForActiveTitleStart("Dravik");
    ASSERT_NE(main, Window(0)) << running->Errors();
    x11test::SendCloseRequest(peer, main);
    XSync(peer, False);
    XCloseDisplay(peer);
    std::string rest;
    EXPECT_EQ(running->Wait(&rest, kPatienceMs), 0) << running->Errors();
}
