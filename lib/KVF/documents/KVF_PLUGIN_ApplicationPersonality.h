#pragma once
// The application personality decides which plug-ins a framework program has. A program defines
// exactly one static personality object; at initialization stage 1 it creates the plug-ins, and
// at every one of the thirteen stages it first acts itself and then hands the stage to each
// plug-in in registration order. It owns the plug-ins and deletes them, first registered first.

#include "KV_InitializationService.h"
#include "KV_List.h"

// The interface of every plug-in: one operation receives every stage; a plug-in acts on the
// stages it cares about and ignores the others.
class KVF_PLUGIN_AbstractPlugin {
public:
    KVF_PLUGIN_AbstractPlugin() = default;
    KVF_PLUGIN_AbstractPlugin(const KVF_PLUGIN_AbstractPlugin &) = delete;
    KVF_PLUGIN_AbstractPlugin &operator=(const KVF_PLUGIN_AbstractPlugin &) = delete;
    virtual ~KVF_PLUGIN_AbstractPlugin() = default;
    virtual void Initialize(KV_InitializationService::StageType stage) = 0;
};

class KVF_PLUGIN_ApplicationPersonality {
public:
    // The newest personality becomes the program's one instance.
    KVF_PLUGIN_ApplicationPersonality();
    KVF_PLUGIN_ApplicationPersonality(const KVF_PLUGIN_ApplicationPersonality &) = delete;
    KVF_PLUGIN_ApplicationPersonality &operator=(const KVF_PLUGIN_ApplicationPersonality &) = delete;
    virtual ~KVF_PLUGIN_ApplicationPersonality();
    virtual void RegisterPlugins() = 0;
    virtual void InitializeSelf(KV_InitializationService::StageType) {}

    // Appends the plug-in and takes ownership; called from RegisterPlugins and its hooks.
    void Register(KVF_PLUGIN_AbstractPlugin *plugin);
    // First registered first; an exception from a plug-in ends the pass at once.
    void InitializeAllRegisteredPlugins(KV_InitializationService::StageType stage);

private:
    KV_List<KVF_PLUGIN_AbstractPlugin *> RegisteredPlugins;
};

// The personality's stage callback, registered with the initialization service when this unit
// is initialized: at stage 1 it makes the system metrics available and registers the plug-ins,
// and at every stage it calls InitializeSelf and then every plug-in. Without a personality it
// does nothing.
void KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(
    KV_InitializationService::StageType stage);

// The personality of an ordinary framework program: main menu, about box, configuration store,
// application options dialog, read-me and version-history commands and full-screen mode, in
// this order. A program replaces one service by overriding its hook.
class KVF_PLUGIN_StandardApplicationPersonality : public KVF_PLUGIN_ApplicationPersonality {
public:
    void RegisterPlugins() override;
    virtual void RegisterAppMainMenu();
    virtual void RegisterAboutDialogBox();
    virtual void RegisterApplicationConfigurationRegistry();
    virtual void RegisterApplicationOptionsDialogBox();
    virtual void RegisterShowAppInfo();
    virtual void RegisterFullScreenMode();
};
