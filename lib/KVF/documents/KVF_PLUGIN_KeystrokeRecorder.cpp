#include "KVF_PLUGIN_KeystrokeRecorder.h"

#include "KVF_Glyph.h"
#include "KVF_MessageHooks.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KV_Assert.h"
#include "KV_Sound.h"

namespace {

const char *const SourceFile = "lib/KVF/KVF_PLUGIN_KeystrokeRecorder";
// The framework's key codes of F7 and F8.
constexpr char ToggleRecordingKeyCode = 23;
constexpr char PlaybackKeyCode = 24;

bool WithoutModifiers(const KVF_KeyMessage &message) {
    return message.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up);
}

} // namespace

KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage::
    ~KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage() = default;
KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage::
    ~KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage() = default;
KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage::~KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage() =
    default;
KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage::
    ~KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage() = default;

void KVF_PLUGIN_KeystrokeRecorder::ClearRecordedKeystrokes() {
    RecordedKeystrokes.clear();
}

void KVF_PLUGIN_KeystrokeRecorder::StartRecording() {
    KV_AssertText(!CurrentlyRecording, "not CurrentlyRecording", SourceFile);
    CurrentlyRecording = true;
    ClearRecordedKeystrokes();
}

void KVF_PLUGIN_KeystrokeRecorder::StopRecording() {
    KV_AssertText(CurrentlyRecording, "CurrentlyRecording", SourceFile);
    CurrentlyRecording = false;
}

void KVF_PLUGIN_KeystrokeRecorder::ToggleRecording() {
    if (CurrentlyRecording)
        StopRecording();
    else
        StartRecording();
}

bool KVF_PLUGIN_KeystrokeRecorder::CanPlayback() {
    return !RecordedKeystrokes.empty() && !CurrentlyRecording;
}

void KVF_PLUGIN_KeystrokeRecorder::Playback() {
    if (!CanPlayback()) {
        KV_Beep();
        return;
    }
    // By index: a replayed key may end up starting a new recording, which empties the list.
    for (size_t i = 0; i < RecordedKeystrokes.size(); ++i) {
        KVF_Message &message = *RecordedKeystrokes[i];
        message.Reset();
        KVF_Window *window = KVF_Window::GetFocusWindow();
        if (window == nullptr)
            continue;
        KVF_TopLevelGlyph *topLevel = window->GetTopLevelGlyph();
        KV_AssertText(topLevel, "TLG", SourceFile);
        if (topLevel)
            topLevel->Dispatch(message);
    }
}

void KVF_PLUGIN_KeystrokeRecorder::AddMessage(KVF_Message *message) {
    RecordedKeystrokes.emplace_back(message);
}

bool KVF_PLUGIN_KeystrokeRecorder::IsToggleRecordingKey(const KVF_KeyMessage &message) {
    return message.Key == ToggleRecordingKeyCode && WithoutModifiers(message);
}

bool KVF_PLUGIN_KeystrokeRecorder::IsPlaybackKey(const KVF_KeyMessage &message) {
    return message.Key == PlaybackKeyCode && WithoutModifiers(message);
}

void KVF_PLUGIN_KeystrokeRecorder::HookCallback(KVF_Message &message) {
    if (auto *down = dynamic_cast<KVF_DownKeyMessage *>(&message)) {
        if (IsToggleRecordingKey(*down)) {
            ToggleRecording();
            message.SetHandled();
        } else if (IsPlaybackKey(*down)) {
            Playback();
            message.SetHandled();
        } else if (CurrentlyRecording) {
            AddMessage(new KVF_DownKeyMessage(down->Key, down->Shift, down->Control, down->Alt));
        }
    } else if (auto *up = dynamic_cast<KVF_UpKeyMessage *>(&message)) {
        if (IsToggleRecordingKey(*up) || IsPlaybackKey(*up))
            message.SetHandled();
        else if (CurrentlyRecording)
            AddMessage(new KVF_UpKeyMessage(up->Key, up->Shift, up->Control, up->Alt));
    } else if (auto *toggleUpdate =
                   dynamic_cast<KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage *>(&message)) {
        toggleUpdate->Enabled = true;
        toggleUpdate->ToggleState = CurrentlyRecording;
        message.SetHandled();
    } else if (auto *playbackUpdate =
                   dynamic_cast<KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage *>(&message)) {
        playbackUpdate->Enabled = CanPlayback();
        message.SetHandled();
    } else if (dynamic_cast<KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage *>(&message)) {
        ToggleRecording();
        message.SetHandled();
    } else if (dynamic_cast<KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage *>(&message)) {
        Playback();
        message.SetHandled();
    }
}

void KVF_PLUGIN_KeystrokeRecorderPlugin::Initialize(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KVF_InstallStandardMessageHook(
            KVF_StandardMessageHookFunctor(&KVF_PLUGIN_KeystrokeRecorder::HookCallback));
    else if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        KVF_PLUGIN_KeystrokeRecorder::ClearRecordedKeystrokes();
}

void KVF_PLUGIN_KeystrokeRecorderPlugin::AddRecordButton(KVF_ToolbarGlyph *toolbar) {
    auto *button =
        new KVF_StandardBitmapButtonGlyph("KVF_PLUGIN_KeystrokeRecorder_Record_Up_ToolbarButtonBitmap",
                                          "KVF_PLUGIN_KeystrokeRecorder_Record_Down_ToolbarButtonBitmap",
                                          KVF_ButtonGlyph::ToggleMode_TwoState, KVF_ButtonGlyph::State_Up);
    button->SetTooltipMessageText("Toggle keystroke recording");
    toolbar->AddButton(button, new KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandMessage,
                       new KVF_PLUGIN_KeystrokeRecorder_RecordToggleCommandUpdateMessage, KV_String(),
                       KVF_ToolbarGlyph::ButtonActive_Default);
}

void KVF_PLUGIN_KeystrokeRecorderPlugin::AddPlaybackButton(KVF_ToolbarGlyph *toolbar) {
    toolbar->AddBitmapButton("KVF_PLUGIN_KeystrokeRecorder_Playback_ToolbarButtonBitmap",
                             new KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandMessage,
                             new KVF_PLUGIN_KeystrokeRecorder_PlaybackCommandUpdateMessage,
                             "Play back recorded keystrokes", KV_String(),
                             KVF_ToolbarGlyph::ButtonActive_Default, KVF_ToolbarGlyph::ButtonAutoRepeat_Off);
}
