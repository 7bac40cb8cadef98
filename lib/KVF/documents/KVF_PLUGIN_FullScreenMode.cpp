#include "KVF_PLUGIN_FullScreenMode.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KVF_Window.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"

#include <w32_user_api.h>

namespace {

const char *const SourceFile = "lib/KVF/KVF_PLUGIN_FullScreenMode";
// The framework's key code of F11.
constexpr char ToggleKeyCode = 28;

using IS = KV_InitializationService;

KVF_PLUGIN_FullScreenModePlugin *FullScreenModePluginInstance = nullptr;
bool PersistFullScreenStatus = true;
KVF_ToolbarSpike *RestoreButtonToolbarSpike = nullptr;

// The "Exit Full Screen" button, in the section-label font.
class KVF_PLUGIN_FullScreenMode_CancelModeToolbarButton : public KVF_CallbackTextButtonGlyph {
public:
    using KVF_CallbackTextButtonGlyph::KVF_CallbackTextButtonGlyph;
    KVR_ConcreteFont Cust_GetFont() const override { return KVF_GetFontMetric(KVF_FontMetric_SectionLabel); }
};

KVF_Window *MainWindow() {
    return KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
}

} // namespace

KVF_PLUGIN_FullScreenModeToggleCommandMessage::~KVF_PLUGIN_FullScreenModeToggleCommandMessage() = default;
KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage::~KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage() =
    default;

KVF_PLUGIN_FullScreenModePlugin::KVF_PLUGIN_FullScreenModePlugin() {
    KV_AssertText(FullScreenModePluginInstance == nullptr, "FullScreenModePluginInstance == nullptr",
                  SourceFile);
    FullScreenModePluginInstance = this;
}

KVF_PLUGIN_FullScreenModePlugin::~KVF_PLUGIN_FullScreenModePlugin() {
    KVF_ActionQueue::RemoveAllActions(this);
    // Neither the message hook nor the free functions may reach a plug-in that is gone.
    KVF_UninstallStandardMessageHooks(this);
    if (FullScreenModePluginInstance == this)
        FullScreenModePluginInstance = nullptr;
}

void KVF_PLUGIN_FullScreenModePlugin::Initialize(KV_InitializationService::StageType stage) {
    switch (stage) {
    case IS::Stage_InitializeGlobal:
        InstallMenuElement();
        InstallMessageHook();
        break;
    case IS::Stage_InitializeInteractive:
        if (PersistFullScreenStatus &&
            KV_GetBool(KV_AppConfigRegistry_GetNamedTopicConfigFolder(PersistenceTopicName), PersistenceKey,
                       false))
            ToggleFullScreenMode();
        break;
    case IS::Stage_DeinitializeInteractive:
        if (PersistFullScreenStatus && MainWindow())
            KV_SetBool(KV_AppConfigRegistry_GetNamedTopicConfigFolder(PersistenceTopicName), PersistenceKey,
                       MainWindow()->InFullScreenMode());
        break;
    default:
        break;
    }
}

void KVF_PLUGIN_FullScreenModePlugin::InstallMenuElement() {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    if (menu == nullptr)
        return;
    menu->AddElement(
        new KVF_StandardToggleTextMenuElement("&Full Screen\t" + GetToggleFullScreenModeKeyName(),
                                              new KVF_PLUGIN_FullScreenModeToggleCommandMessage,
                                              new KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage),
        KVF_PLUGIN_AppMainMenu::MenuSection_Edit_FullScreenMode,
        KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

void KVF_PLUGIN_FullScreenModePlugin::InstallMessageHook() {
    KVF_InstallStandardMessageHook(
        KVF_StandardMessageHookFunctor(this, &KVF_PLUGIN_FullScreenModePlugin::MessageHookCallback), this);
}

bool KVF_PLUGIN_FullScreenModePlugin::IsToggleFullScreenModeKey(const KVF_KeyMessage &message) const {
    return message.Key == ToggleKeyCode && message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up);
}

KV_String KVF_PLUGIN_FullScreenModePlugin::GetToggleFullScreenModeKeyName() const {
    return "Ctrl+F11";
}

void KVF_PLUGIN_FullScreenModePlugin::MessageHookCallback(KVF_Message &message) {
    if (dynamic_cast<KVF_PLUGIN_FullScreenModeToggleCommandMessage *>(&message)) {
        ToggleFullScreenMode();
        message.SetHandled();
    } else if (auto *update = dynamic_cast<KVF_PLUGIN_FullScreenModeToggleCommandUpdateMessage *>(&message)) {
        if (KVF_ApplicationInstance) {
            update->Enabled = MainWindow() != nullptr;
            update->ToggleState = MainWindow() && MainWindow()->InFullScreenMode();
        }
        message.SetHandled();
    } else if (auto *down = dynamic_cast<KVF_DownKeyMessage *>(&message)) {
        // A modal dialog disables the main window behind it; the key changes nothing there then.
        if (IsToggleFullScreenModeKey(*down)) {
            if (MainWindow() && ::IsWindowEnabled(MainWindow()->GetWindowHandle()))
                ToggleFullScreenMode();
            message.SetHandled();
        }
    } else if (auto *up = dynamic_cast<KVF_UpKeyMessage *>(&message)) {
        if (IsToggleFullScreenModeKey(*up))
            message.SetHandled();
    }
}

void KVF_PLUGIN_FullScreenModePlugin::ToggleFullScreenMode() {
    KVF_Window *window = MainWindow();
    if (window == nullptr)
        return;
    if (RestoreButtonToolbarSpike) {
        if (window->InFullScreenMode()) {
            RestoreButtonToolbarSpike->Clear();
        } else {
            // The button's press only queues the switch, since the switch deletes the button.
            auto *button = new KVF_PLUGIN_FullScreenMode_CancelModeToolbarButton(
                "Exit Full Screen",
                KV_Functor<void>(this, &KVF_PLUGIN_FullScreenModePlugin::QueueToggleFullScreenMode));
            button->SetIsHorizontallyStretchable(false);
            button->MakeUnfocusable();
            button->SetTooltipMessageText("Cancel full screen and return to a normal window  " +
                                          GetToggleFullScreenModeKeyName());
            RestoreButtonToolbarSpike->AddSpacer(1);
            RestoreButtonToolbarSpike->AddClient(button);
            RestoreButtonToolbarSpike->AddSpacer(1);
        }
    }
    window->ToggleFullScreenMode();
}

void KVF_PLUGIN_FullScreenModePlugin::QueueToggleFullScreenMode() {
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_ActionQueueCallback(this, &KVF_PLUGIN_FullScreenModePlugin::ToggleFullScreenMode), this,
        KVF_ActionQueue::AddLocation_Front);
}

void KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(KVF_ToolbarSpike *spike) {
    KV_AssertText(RestoreButtonToolbarSpike == nullptr, "RestoreButtonToolbarSpike == nullptr", SourceFile);
    RestoreButtonToolbarSpike = spike;
}

void KVF_PLUGIN_FullScreenMode_SetPersistFullScreenStatus(bool persist) {
    PersistFullScreenStatus = persist;
}

bool KVF_PLUGIN_FullScreenMode_GetFullScreenModeState() {
    return MainWindow() && MainWindow()->InFullScreenMode();
}

void KVF_PLUGIN_FullScreenMode_SetFullScreenModeState(bool fullScreen) {
    if (MainWindow() && FullScreenModePluginInstance && MainWindow()->InFullScreenMode() != fullScreen)
        FullScreenModePluginInstance->ToggleFullScreenMode();
}

void KVF_PLUGIN_FullScreenMode_ToggleFullScreenMode() {
    if (FullScreenModePluginInstance)
        FullScreenModePluginInstance->ToggleFullScreenMode();
}
