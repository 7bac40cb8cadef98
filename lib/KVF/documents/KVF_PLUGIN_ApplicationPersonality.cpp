/*
 * Connects the program's personality object to the initialization service. A static object
 * registers one callback, which passes each stage to the current personality and then to its
 * plug-ins. The plug-ins are created during the definition stage, so they take part from that
 * stage on. The standard personality supplies the usual set through one overridable hook per
 * service.
 */
#include "KVF_PLUGIN_ApplicationPersonality.h"

#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AboutDialogBox.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_FullScreenMode.h"
#include "KV_Assert.h"

#include <cstdint>

namespace {

const char *const SourceFile = "lib/KVF/KVF_PLUGIN_ApplicationPersonality";

// Initialized with constants, so a static personality constructed earlier in another translation
// unit is not overwritten when this unit's own initialization runs.
KVF_PLUGIN_ApplicationPersonality *TheApplicationPersonalityInstance = nullptr;
int16_t InstanceCount = 0;

struct RegisterCallback {
    RegisterCallback() {
        KV_InitializationService::Register(&KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback);
    }
} RegisterCallbackInstance;

} // namespace

KVF_PLUGIN_ApplicationPersonality::KVF_PLUGIN_ApplicationPersonality() {
    // The count before the increment is tested: the first personality sees 0 and passes, a second
    // one sees 1 and fails the assertion.
    if (InstanceCount++ != 0)
        KV_AssertFailed("InstanceCount == 1", SourceFile);
    TheApplicationPersonalityInstance = this;
}

KVF_PLUGIN_ApplicationPersonality::~KVF_PLUGIN_ApplicationPersonality() {
    if (--InstanceCount != 0)
        KV_AssertFailed("InstanceCount == 0", SourceFile);
    // A later stage must never reach a personality that is gone.
    if (TheApplicationPersonalityInstance == this)
        TheApplicationPersonalityInstance = nullptr;
    // Each plug-in is deleted while its link is still at the head, and the link is removed
    // afterwards.
    while (!RegisteredPlugins.IsEmpty()) {
        delete RegisteredPlugins.GetHead()->Value;
        RegisteredPlugins.RemoveHead();
    }
}

void KVF_PLUGIN_ApplicationPersonality::Register(KVF_PLUGIN_AbstractPlugin *plugin) {
    RegisteredPlugins.AddToTail(plugin);
}

void KVF_PLUGIN_ApplicationPersonality::InitializeAllRegisteredPlugins(
    KV_InitializationService::StageType stage) {
    // A plug-in registered during this pass (by a hook called from stage 1) still sees the stage,
    // since the links are followed as they stand.
    for (auto *link = RegisteredPlugins.GetHead(); link; link = link->Next)
        link->Value->Initialize(stage);
}

void KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    KVF_PLUGIN_ApplicationPersonality *personality = TheApplicationPersonalityInstance;
    if (personality == nullptr)
        return;
    // The metrics come first so that plug-in constructors can already rely on them. Registration
    // precedes the pass below, otherwise the new plug-ins would miss this stage.
    if (stage == KV_InitializationService::Stage_InitializeDefinition) {
        KVF_InsureSystemMetricsInitialized();
        personality->RegisterPlugins();
    }
    personality->InitializeSelf(stage);
    personality->InitializeAllRegisteredPlugins(stage);
}

// This order is also the order within every stage: at stage 2 the main menu plug-in acts before
// the configuration is loaded.
void KVF_PLUGIN_StandardApplicationPersonality::RegisterPlugins() {
    RegisterAppMainMenu();
    RegisterAboutDialogBox();
    RegisterApplicationConfigurationRegistry();
    RegisterApplicationOptionsDialogBox();
    RegisterShowAppInfo();
    RegisterFullScreenMode();
}

// An override that registers nothing leaves the service out; without a main menu, for example, the
// options plug-in adds no command.
void KVF_PLUGIN_StandardApplicationPersonality::RegisterAppMainMenu() {
    Register(new KVF_PLUGIN_AppMainMenuPlugin);
}

void KVF_PLUGIN_StandardApplicationPersonality::RegisterAboutDialogBox() {
    Register(new KVF_PLUGIN_AboutDialogBoxPlugin);
}

void KVF_PLUGIN_StandardApplicationPersonality::RegisterApplicationConfigurationRegistry() {
    Register(new KVF_PLUGIN_ApplicationConfigurationRegistryPlugin);
}

void KVF_PLUGIN_StandardApplicationPersonality::RegisterApplicationOptionsDialogBox() {
    Register(new KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin);
}

void KVF_PLUGIN_StandardApplicationPersonality::RegisterShowAppInfo() {
    Register(new KVF_PLUGIN_ShowAppInfoPlugin);
}

void KVF_PLUGIN_StandardApplicationPersonality::RegisterFullScreenMode() {
    Register(new KVF_PLUGIN_FullScreenModePlugin);
}
