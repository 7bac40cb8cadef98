#pragma once
// A small macro facility: F7 starts recording key presses, F7 again stops, and F8 replays the
// recorded down and up messages into the top-level glyph of whichever window has the keyboard
// focus, in order and within the one call. Recordings live in memory only and are discarded at
// stage 12. No standard personality registers the plug-in; a program that wants it registers
// KVF_PLUGIN_KeystrokeRecorderPlugin from its own RegisterPlugins, and may put the plug-in's two
// buttons on a toolbar.

#include "KVF_Message.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_StandardCommands.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage() override;
};
class KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage
    : public KVF_StandardToggleCommandUpdateMessage {
public:
    ~KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage() override;
};
class KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage() override;
};
class KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage() override;
};

class KVF_PLUGIN_KeystrokeRecorder {
public:
    KVF_PLUGIN_KeystrokeRecorder() = delete;

    static void ClearRecordedKeystrokes();
    // Starting discards the previous recording.
    static void StartRecording();
    static void StopRecording();
    static void ToggleRecording();
    static bool IsRecording() { return CurrentlyRecording; }
    static int32_t GetNumRecordedKeystrokes() { return static_cast<int32_t>(RecordedKeystrokes.size()); }
    static bool CanPlayback();
    // Beeps when recording or when nothing is recorded; the recording stays for another playback.
    static void Playback();
    // Takes ownership.
    static void AddMessage(KVF_Message *message);
    // F7 and F8 with no modifier; with Shift, Ctrl or Alt they are ordinary keys.
    static bool IsToggleRecordingKey(const KVF_KeyMessage &message);
    static bool IsPlaybackKey(const KVF_KeyMessage &message);
    static void HookCallback(KVF_Message &message);

private:
    static inline bool CurrentlyRecording = false;
    static inline std::vector<std::unique_ptr<KVF_Message>> RecordedKeystrokes;
};

class KVF_ToolbarGlyph;

class KVF_PLUGIN_KeystrokeRecorderPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    // Stage 4 installs the message hook; stage 12 discards the recording.
    void Initialize(KV_InitializationService::StageType stage) override;

    // Toolbar buttons for programs that want them: a toggle that shows pressed while recording,
    // and a playback button enabled while there is something to play back.
    static void AddRecordButton(KVF_ToolbarGlyph *toolbar);
    static void AddPlaybackButton(KVF_ToolbarGlyph *toolbar);
};
