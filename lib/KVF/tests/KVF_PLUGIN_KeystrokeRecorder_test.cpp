// The keystroke recorder in a whole program: keys typed between two F7 presses reach the focused
// control again, down and up in order, when F8 is pressed; F7 and F8 themselves are never
// replayed, while Shift+F7 and Ctrl+F8 are ordinary keys. The commands' update messages tell
// whether playback and recording are possible.

#include "KVFControlTestSupport.h"
#include "KVF_PLUGIN_KeystrokeRecorder.h"

#include <gtest/gtest.h>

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
    SKIP_UNLESS_FRESH_PROCESS();
    const Texts keys = KeysSeen({Press(VK_F7), Press('A'), Press('B'), Press(VK_F7), Press(VK_F8)});
    // A key's up message carries the key, its down message the character typed.
    EXPECT_EQ(keys, (Texts{"down a", "up A", "down b", "up B", "down a", "up A", "down b", "up B"}));
    // The recording stays for another playback.
    EXPECT_EQ(KVF_PLUGIN_KeystrokeRecorder::GetNumRecordedKeystrokes(), 4);
}

TEST(KVF_PLUGIN_KeystrokeRecorder, ShiftF7AndCtrlF8AreRecordedAsOrdinaryKeys) {
    SKIP_UNLESS_FRESH_PROCESS();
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
    SKIP_UNLESS_FRESH_PROCESS();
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
