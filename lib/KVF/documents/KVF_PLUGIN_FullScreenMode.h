#pragma once
// Full-screen mode lets the main window fill the screen without its frame. The plug-in offers it
// through the Edit menu's "&Full Screen" item (checked while on) and Ctrl+F11, and by default
// remembers at the end of a run whether the window was in full screen, so that the next start
// opens the same way. While the mode is on, a program-chosen toolbar spike shows an "Exit Full
// Screen" button. Every path goes through the plug-in's ToggleFullScreenMode, which switches the
// main window with KVF_Window::ToggleFullScreenMode.

#include "KVF_Message.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_StandardCommands.h"
#include "KV_String.h"

class KVF_PLUGIN_FullScreenModeToggleCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVF_PLUGIN_FullScreenModeToggleCommandMessage() override;
};

class KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {
public:
    ~KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage() override;
};

class KVF_PLUGIN_FullScreenModePlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    // Where the state is kept in the configuration store.
    static constexpr const char *PersistenceTopicName = "FullScreenPersistence";
    static constexpr const char *PersistenceKey = "PersistFullScreenStatus";

    KVF_PLUGIN_FullScreenModePlugin();
    ~KVF_PLUGIN_FullScreenModePlugin() override;
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual void InstallMenuElement();
    // Ctrl+F11 with neither Shift nor Alt.
    virtual bool IsToggleFullScreenModeKey(const KVF_KeyMessage &message) const;
    virtual KV_String GetToggleFullScreenModeKeyName() const;

    void InstallMessageHook();
    void ToggleFullScreenMode();
    // Switches on the next idle pass, after the input that asked for it has been handled.
    void QueueToggleFullScreenMode();

private:
    void MessageHookCallback(KVF_Message &message);
};

class KVF_ToolbarSpike;

// The spike (kept by the caller, set once) that shows the "Exit Full Screen" button while the
// main window is in full screen.
void KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(KVF_ToolbarSpike *spike);
// When false the state is neither stored at the end of a run nor restored at the start.
void KVF_PLUGIN_FullScreenMode_SetPersistFullScreenStatus(bool persist);
bool KVF_PLUGIN_FullScreenMode_GetFullScreenModeState();
// Toggles only when the main window's state differs from the one asked for.
void KVF_PLUGIN_FullScreenMode_SetFullScreenModeState(bool fullScreen);
void KVF_PLUGIN_FullScreenMode_ToggleFullScreenMode();
