// The keystroke recorder in a whole program: keys typed between two F7 presses reach the focused
// control again, down and up in order, when F8 is pressed; F7 and F8 themselves are never
// replayed, while Shift+F7 and Ctrl+F8 are ordinary keys. The commands' update messages tell
// whether playback and recording are possible, and the toolbar buttons show it.

#include "KVFControlTestSupport.h"
#include "KVF_PLUGIN_KeystrokeRecorder.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "SondrelDemoShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

std::string KeyName(const KVF_KeyMessage &m) {
    std::string name = m.IsASCII() ? std::string(1, m.Key) : "#" + std::to_string(int(m.Key));
    return (m.Shift ? "shift+" : "") + std::string(m.Control ? "ctrl+" : "") + name;
}

// The focused control: it notes every key message that reaches it.
class KeyLog : public PlacingRecorder {
public:
    void HandleKey(KVF_DownKeyMessage &m, bool secondTry) override {
        if (!secondTry)
            Keys.push_back("down " + KeyName(m));
    }
    void HandleKeyUp(KVF_UpKeyMessage &m, bool secondTry) override {
        if (!secondTry)
            Keys.push_back("up " + KeyName(m));
    }
    Texts Keys;
};

// One press and release of a key, with modifiers held around it.
std::function<void()> Press(UINT key, std::vector<UINT> held = {}) {
    return [key, held] {
        for (UINT h : held)
            W32SI_PressKey(h, TRUE);
        W32SI_PressKey(key, TRUE);
        W32SI_PressKey(key, FALSE);
        for (auto h = held.rbegin(); h != held.rend(); ++h)
            W32SI_PressKey(*h, FALSE);
    };
}

// Runs a program whose client is the key log, on the focus path, with the recorder installed as
// its plug-in does at stage 4; answers the keys the log saw.
Texts KeysSeen(std::vector<std::function<void()>> presses) {
    static KeyLog *log = nullptr;
    static Texts seen;
    static KVF_PLUGIN_KeystrokeRecorderPlugin plugin;
    std::vector<std::function<void()>> steps{[] {
        log->PutOnFocusPath();
        KeepGoing();
    }};
    for (auto &p : presses)
        steps.push_back(p);
    steps.push_back([] {
        seen = log->Keys;
        KeepGoing();
    });
    RunProgramHere(
        [] {
            plugin.Initialize(KV_InitializationService::Stage_InitializeGlobal);
            return log = new KeyLog;
        },
        steps);
    return seen;
}

TEST(KVF_PLUGIN_KeystrokeRecorder, F8ReplaysTheKeysTypedBetweenTwoF7PressesInOrder) {
    RUN_IN_A_FRESH_PROCESS();
    const Texts keys = KeysSeen({Press(VK_F7), Press('A'), Press('B'), Press(VK_F7), Press(VK_F8)});
    // A key's up message carries the key, its down message the character typed.
    EXPECT_EQ(keys, (Texts{"down a", "up A", "down b", "up B", "down a", "up A", "down b", "up B"}));
    // The recording stays for another playback.
    EXPECT_EQ(KVF_PLUGIN_KeystrokeRecorder::GetNumRecordedKeystrokes(), 4);
}

TEST(KVF_PLUGIN_KeystrokeRecorder, ShiftF7AndCtrlF8AreRecordedAsOrdinaryKeys) {
    RUN_IN_A_FRESH_PROCESS();
    const Texts keys = KeysSeen(
        {Press(VK_F7), Press(VK_F7, {VK_SHIFT}), Press(VK_F8, {VK_CONTROL}), Press(VK_F7), Press(VK_F8)});
    // While recording, both keys reach the control; the playback hands them over once more.
    Texts typed;
    for (const std::string &k : keys)
        if (k.find("#23") != std::string::npos || k.find("#24") != std::string::npos)
            typed.push_back(k);
    EXPECT_EQ(typed, (Texts{"down shift+#23", "up shift+#23", "down ctrl+#24", "up ctrl+#24",
                            "down shift+#23", "up shift+#23", "down ctrl+#24", "up ctrl+#24"}));
    EXPECT_FALSE(KVF_PLUGIN_KeystrokeRecorder::IsRecording());
}

TEST(KVF_PLUGIN_KeystrokeRecorder, ANewRecordingDiscardsTheOldOneAndNothingRecordedPlaysNothing) {
    RUN_IN_A_FRESH_PROCESS();
    const Texts keys = KeysSeen({Press(VK_F8), Press(VK_F7), Press('A'), Press(VK_F7), Press(VK_F7),
                                 Press('B'), Press(VK_F7), Press(VK_F8)});
    EXPECT_EQ(keys, (Texts{"down a", "up A", "down b", "up B", "down b", "up B"}));
}

TEST(KVF_PLUGIN_KeystrokeRecorder, TheUpdateMessagesFollowTheRecordingState) {
    struct State {
        bool PlaybackEnabled;
        bool RecordPressed;
    };
    auto state = [] {
        KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage playback;
        KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage record;
        KVF_PLUGIN_KeystrokeRecorder::HookCallback(playback);
        KVF_PLUGIN_KeystrokeRecorder::HookCallback(record);
        EXPECT_TRUE(playback.IsHandled() && record.IsHandled() && record.Enabled);
        return State{playback.Enabled, record.ToggleState};
    };
    KVF_PLUGIN_KeystrokeRecorder::ClearRecordedKeystrokes();
    EXPECT_FALSE(state().PlaybackEnabled);
    KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage toggle;
    KVF_PLUGIN_KeystrokeRecorder::HookCallback(toggle);
    KVF_PLUGIN_KeystrokeRecorder::AddMessage(new KVF_DownKeyMessage('x'));
    EXPECT_FALSE(state().PlaybackEnabled);
    EXPECT_TRUE(state().RecordPressed);
    toggle.Reset();
    KVF_PLUGIN_KeystrokeRecorder::HookCallback(toggle);
    EXPECT_TRUE(state().PlaybackEnabled);
    EXPECT_FALSE(state().RecordPressed);
    // Direct calls that contradict the state are reported.
    const std::string reported = ReportedAssertions([] { KVF_PLUGIN_KeystrokeRecorder::StopRecording(); });
    EXPECT_NE(reported.find("CurrentlyRecording"), std::string::npos) << reported;
}

} // namespace

// ---- The toolbar buttons ----

namespace {

template <class T> void FindAll(KVF_Glyph *root, std::vector<T *> &found) {
    if (auto *t = dynamic_cast<T *>(root))
        found.push_back(t);
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        FindAll(c, found);
}

// How many pixels of the glyph on the screen have the colour (0x00RRGGBB).
int PixelsOfColour(KVF_Glyph *glyph, uint32_t rgb) {
    std::vector<uint32_t> screen;
    int width = 0, height = 0;
    W32SI_GetScreenPixels(&screen, &width, &height);
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    int count = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width); ++x)
            count += screen[size_t(y) * size_t(width) + size_t(x)] == rgb;
    return count;
}

} // namespace

// The record button starts recording and shows its red "on" picture while it lasts; the playback
// button is greyed until something is recorded, then replays the keys into the focused control.
TEST(KVF_PLUGIN_KeystrokeRecorder, TheToolbarButtonsRecordAndPlayBack) {
    RUN_IN_A_FRESH_PROCESS();
    static KeyLog *log = nullptr;
    static KVF_ToolbarGlyph *toolbar = nullptr;
    static KVF_PLUGIN_KeystrokeRecorderPlugin plugin;
    static Texts notes;
    static std::vector<KVF_StandardBitmapButtonGlyph *> buttons;
    // The toolbar as it looks, left in the demo folder for a person to look at.
    auto picture = [](const char *name) {
        return [name] {
            const KVF_Rectangle r = toolbar->GlyphToScreen(toolbar->GetBorderRect());
            const RECT part{r.x, r.y, r.x + 60, r.y + r.height};
            W32SI_SaveScreenPng(sondrel_test::DemoShot(name).c_str(), &part);
            KeepGoing();
        };
    };
    auto note = [] {
        KVF_StandardBitmapButtonGlyph *record = buttons.at(0), *playback = buttons.at(1);
        notes.push_back(
            std::string(record->GetState() == KVF_ButtonGlyph::State_Down ? "recording" : "idle") +
            (playback->IsEnabled() ? " playable" : " greyed") +
            (PixelsOfColour(record, 0xFF0000) > 20 ? " red" : "") +
            (PixelsOfColour(record, 0x800000) > 20 ? " dark-red" : ""));
        KeepGoing();
    };
    auto click = [](int index) {
        return [index] {
            KVF_Glyph *b = buttons.at(size_t(index));
            const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
            W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
            KeepGoing();
        };
    };
    RunProgramHere(
        [] {
            plugin.Initialize(KV_InitializationService::Stage_InitializeGlobal);
            log = new KeyLog;
            toolbar =
                new KVF_ToolbarGlyph(KVF_ToolbarGlyph::ButtonActive_InToolbarContext, KVF_Point(-1, -1));
            KVF_PLUGIN_KeystrokeRecorderPlugin::AddRecordButton(toolbar);
            KVF_PLUGIN_KeystrokeRecorderPlugin::AddPlaybackButton(toolbar);
            FindAll(toolbar, buttons);
            log->Add(toolbar, KVF_Rectangle(0, 0, 400, 30));
            return log;
        },
        {[] {
             log->PutOnFocusPath();
             KeepGoing();
         },
         note, click(0), note, picture("keystroke-recorder-recording.png"),
         [] {
             log->PutOnFocusPath();
             W32SI_TypeKey('A');
             KeepGoing();
         },
         note, click(0), note, picture("keystroke-recorder-idle.png"), click(1),
         [] {
             notes.push_back(Joined(log->Keys));
             notes.push_back(Str(buttons.at(0)->GetTooltipMessageText()) + " / " +
                             Str(buttons.at(1)->GetTooltipMessageText()));
             KeepGoing();
         }});
    EXPECT_EQ(notes, (Texts{"idle greyed dark-red", "recording greyed red", "recording greyed red",
                            "idle playable dark-red", "down a up A down a up A",
                            "Toggle keystroke recording / Play back recorded keystrokes"}));
}
