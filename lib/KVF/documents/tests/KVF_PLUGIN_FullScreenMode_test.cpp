// Full-screen mode in a whole program, the framework test host: Ctrl+F11 toggles and other F11
// keys do not, nor does Ctrl+F11 in a modal dialog, the Edit menu carries the item, and a run that ends in
// full screen makes the next start open in full screen unless persistence is switched off; while the mode is
// on, a toolbar spike shows the button that leaves it.

#include "KVFControlTestSupport.h"
#include "KVFHostTestSupport.h"
#include "KVF_PLUGIN_FullScreenMode.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "SondrelDemoShot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

struct KeyCase {
    const char *Key;
    const char *After; // the state reported after the key
};

std::ostream &operator<<(std::ostream &os, const KeyCase &c) {
    return os << c.Key;
}

const KeyCase KeyCases[] = {
    {"ctrl-f11", "1"},
    {"f11", "0"},
    {"ctrl-shift-f11", "0"},
};

class KVF_PLUGIN_FullScreenModeKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KVF_PLUGIN_FullScreenModeKeys, OnlyCtrlF11Toggles) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "report", GetParam().Key, "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), (Texts{"0", GetParam().After}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KVF_PLUGIN_FullScreenModeKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto &param) {
                             std::string name = param.param.Key;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(KVF_PLUGIN_FullScreenMode, CtrlF11TogglesBackAndTheEditMenuCarriesTheItem) {
    HostFolder host;
    ASSERT_EQ(host.Run({"ctrl-f11", "report", "ctrl-f11", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), (Texts{"1", "0"}));
    const Texts edit = host.Reported("edit");
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(edit.front(),
              "Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|&Select All||&Delete||&Full Screen\tCtrl+F11");
}

// A modal dialog holds the keys: Ctrl+F11 in it leaves the window behind it as it was.
TEST(KVF_PLUGIN_FullScreenMode, CtrlF11InAModalDialogChangesNothing) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "options-pages", "app-options", "ctrl-f11", "escape", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
}

TEST(KVF_PLUGIN_FullScreenMode, AskingTwiceForFullScreenTogglesOnce) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "full-screen-on", "full-screen-on", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"1"});
}

TEST(KVF_PLUGIN_FullScreenMode, ARestartAfterAFullScreenEndOpensInFullScreen) {
    HostFolder host;
    ASSERT_EQ(host.Run({"ctrl-f11"}), 0);
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"1"});
    // Left in normal mode, the next start is normal again.
    ASSERT_EQ(host.Run({"ctrl-f11", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
}

TEST(KVF_PLUGIN_FullScreenMode, WithoutPersistenceNothingIsStoredOrRestored) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "ctrl-f11"}), 0);
    EXPECT_EQ(host.Text(HostFolder::ConfigurationName).find("PersistFullScreenStatus"), std::string::npos);
    // A stored state is not restored either.
    ASSERT_EQ(host.Run({"ctrl-f11"}), 0);
    ASSERT_EQ(host.Run({"no-persist", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
}

} // namespace

// ---- The "Exit Full Screen" button ----

namespace {

// The items of the spike's row: "spacer" for an empty glyph, else the button's text.
std::string SpikeItems(KVF_ToolbarSpike &spike) {
    std::string items;
    for (KVF_Glyph *c = spike.GetRow()->GetFirstChild(); c; c = spike.GetRow()->GetNextChild(c)) {
        auto *button = dynamic_cast<KVF_CallbackTextButtonGlyph *>(c);
        items += (items.empty() ? "" : "|") + (button ? Str(button->GetText()) : std::string("spacer"));
    }
    return items;
}

KVF_CallbackTextButtonGlyph *ExitButton(KVF_ToolbarSpike &spike) {
    for (KVF_Glyph *c = spike.GetRow()->GetFirstChild(); c; c = spike.GetRow()->GetNextChild(c))
        if (auto *button = dynamic_cast<KVF_CallbackTextButtonGlyph *>(c))
            return button;
    return nullptr;
}

} // namespace

// Entering full screen puts the button, between two spacers, into the program's spike; pressing
// it returns to the normal window on the next idle pass and takes the button away again.
TEST(KVF_PLUGIN_FullScreenMode, TheExitButtonShowsWhileInFullScreenAndLeavesIt) {
    RUN_IN_A_FRESH_PROCESS();
    static std::unique_ptr<KVF_PLUGIN_FullScreenModePlugin> plugin;
    static std::unique_ptr<KVF_ToolbarSpike> spike;
    static Texts notes;
    auto note = [] {
        notes.push_back(std::to_string(KVF_PLUGIN_FullScreenMode_GetFullScreenModeState()) + " " +
                        SpikeItems(*spike));
        KeepGoing();
    };
    RunProgramHere(
        [] {
            plugin = std::make_unique<KVF_PLUGIN_FullScreenModePlugin>();
            plugin->InstallMessageHook();
            auto *client = new PlacingRecorder;
            auto *toolbar =
                new KVF_ToolbarGlyph(KVF_ToolbarGlyph::ButtonActive_InToolbarContext, KVF_Point(-1, -1));
            spike = std::make_unique<KVF_ToolbarSpike>(toolbar->AddSpike());
            KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(spike.get());
            client->Add(toolbar, KVF_Rectangle(0, 0, 400, 30));
            return client;
        },
        {note,
         [] {
             W32SI_PressKey(VK_CONTROL, TRUE);
             W32SI_TypeKey(VK_F11);
             W32SI_PressKey(VK_CONTROL, FALSE);
             KeepGoing();
         },
         note,
         [] {
             KVF_CallbackTextButtonGlyph *button = ExitButton(*spike);
             // The toolbar as it looks, left in the demo folder for a person to look at.
             const KVF_Rectangle bar = spike->GetRow()->GlyphToScreen(spike->GetRow()->GetBorderRect());
             const RECT part{bar.x, bar.y, bar.x + 300, bar.y + 30};
             W32SI_SaveScreenPng(sondrel_test::DemoShot("full-screen-exit-button.png").c_str(), &part);
             notes.push_back(button ? Str(button->GetTooltipMessageText()) +
                                          (button->IsFocusable() ? " focusable" : " unfocusable")
                                    : "no button");
             const KVF_Rectangle r = button->GlyphToScreen(button->GetBorderRect());
             W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
             KeepGoing();
         },
         note});
    EXPECT_EQ(notes, (Texts{"0 ", "1 spacer|Exit Full Screen|spacer",
                            "Cancel full screen and return to a normal window  Ctrl+F11 unfocusable", "0 "}));
    KVF_ToolbarSpike other(nullptr, nullptr);
    EXPECT_NE(ReportedAssertions([&] {
                  KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(&other);
              }).find("RestoreButtonToolbarSpike == nullptr"),
              std::string::npos);
}

// A plug-in destroyed while the program runs takes its message hook with it: the toggle key then
// reaches nothing and the window stays as it is.
TEST(KVF_PLUGIN_FullScreenMode, ADestroyedPluginLeavesNoHookBehind) {
    RUN_IN_A_FRESH_PROCESS();
    static std::unique_ptr<KVF_PLUGIN_FullScreenModePlugin> plugin;
    static Texts notes;
    RunProgramHere(
        [] {
            plugin = std::make_unique<KVF_PLUGIN_FullScreenModePlugin>();
            plugin->InstallMessageHook();
            return new PlacingRecorder;
        },
        {[] {
             plugin.reset();
             W32SI_PressKey(VK_CONTROL, TRUE);
             W32SI_TypeKey(VK_F11);
             W32SI_PressKey(VK_CONTROL, FALSE);
             KeepGoing();
         },
         [] {
             notes.push_back(std::to_string(KVF_PLUGIN_FullScreenMode_GetFullScreenModeState()));
             KeepGoing();
         }});
    EXPECT_EQ(notes, (Texts{"0"}));
}
