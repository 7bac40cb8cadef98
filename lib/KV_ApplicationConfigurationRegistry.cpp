#include "KV_ApplicationConfigurationRegistry.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_CommandLine.h"
#include "KV_InitializationService.h"

namespace {

const char *const SourceFile = "lib/KV_ApplicationConfigurationRegistry";

using IS = KV_InitializationService;

KV_RegistryFolder *ApplicationConfigurationRegistry = nullptr;
const KV_ApplicationMetrics *KV_ApplicationMetricsInstance = nullptr;

void InitializationCallback(IS::StageType stage) {
    if (stage == IS::Stage_InitializeDefinition) {
        KV_Assert(ApplicationConfigurationRegistry == nullptr, SourceFile);
        delete ApplicationConfigurationRegistry;
        ApplicationConfigurationRegistry = new KV_RegistryFolder;
    } else if (stage == IS::Stage_DeinitializeDefinition) {
        delete ApplicationConfigurationRegistry;
        ApplicationConfigurationRegistry = nullptr;
    }
}

struct RegisterInitializationCallback {
    RegisterInitializationCallback() { IS::Register(&InitializationCallback); }
} RegisterInitializationCallbackInstance;

KV_SimpleFlagCommandLineElement RunningAsServiceCommandLineElement("RunningAsService", false);

} // namespace

bool KV_ApplicationConfigurationRegistryUsable() {
    return IS::GetMostRecentStageCompleted() >= IS::Stage_InitializeTranslationUnit &&
           IS::GetMostRecentStageStarted() < IS::Stage_DeinitializeTranslationUnit;
}

KV_RegistryFolder *KV_GetApplicationConfigurationRegistry() {
    KV_AssertText(KV_ApplicationConfigurationRegistryUsable(), "KV_ApplicationConfigurationRegistryUsable()",
                  SourceFile);
    return ApplicationConfigurationRegistry;
}

const KV_RegistryFolder *KV_GetApplicationConfigurationRegistry_ReadingOnly() {
    KV_AssertText(IS::GetMostRecentStageCompleted() >= IS::Stage_InitializeTranslationUnit,
                  "KV_InitializationService::GetMostRecentStageCompleted() >= "
                  "KV_InitializationService::Stage_InitializeTranslationUnit",
                  SourceFile);
    return ApplicationConfigurationRegistry;
}

KV_RegistryFolder *KV_AccessApplicationConfigurationRegistryForIO(bool PerformingIncrementalSave) {
    KV_AssertText(PerformingIncrementalSave ||
                      IS::GetStageCurrentlyExecuting() == IS::Stage_InitializeTranslationUnit ||
                      IS::GetStageCurrentlyExecuting() == IS::Stage_DeinitializeTranslationUnit,
                  "PerformingIncrementalSave or KV_InitializationService::GetStageCurrentlyExecuting() == "
                  "KV_InitializationService::Stage_InitializeTranslationUnit or "
                  "KV_InitializationService::GetStageCurrentlyExecuting() == "
                  "KV_InitializationService::Stage_DeinitializeTranslationUnit",
                  SourceFile);
    return ApplicationConfigurationRegistry;
}

KV_RegistryFolder *KV_AppConfigRegistry_GetNamedTopicConfigFolder(const KV_String &topicName) {
    KV_RegistryFolder *registry = KV_GetApplicationConfigurationRegistry();
    if (registry == nullptr)
        return nullptr;
    return registry->GetFolder("NamedTopics")->GetFolder(topicName);
}

KV_RegistryFolder *KV_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName) {
    KV_RegistryFolder *registry = KV_GetApplicationConfigurationRegistry();
    if (registry == nullptr)
        return nullptr;
    return registry->GetFolder("DialogBoxConfiguration")->GetFolder(dialogName);
}

KV_ApplicationMetrics::KV_ApplicationMetrics() {
    KV_ApplicationMetricsInstance = this;
}

KV_ApplicationMetrics::~KV_ApplicationMetrics() {
    if (KV_ApplicationMetricsInstance == this)
        KV_ApplicationMetricsInstance = nullptr;
}

KV_String KV_ApplicationMetrics::GetAppWebName() const {
    const KV_String name = GetAppName();
    KV_String web(name.GetLength());
    for (int32_t i = 0; i < name.GetLength(); ++i)
        if (static_cast<unsigned char>(name[i]) < 128 && KVLOW_Char::IsLetterOrDigit(name[i]))
            web += KVLOW_Char::ToLowerCase(name[i]);
    return web;
}

const KV_ApplicationMetrics *KV_GetApplicationMetrics() {
    if (KV_ApplicationMetricsInstance == nullptr) {
        static const KV_ApplicationMetrics DefaultInstance;
        if (KV_ApplicationMetricsInstance == nullptr)
            KV_ApplicationMetricsInstance = &DefaultInstance;
    }
    KV_Assert(KV_ApplicationMetricsInstance, SourceFile);
    return KV_ApplicationMetricsInstance;
}

bool KV_GetAreInServiceMode() {
    static const bool AreInServiceMode = RunningAsServiceCommandLineElement.WasPresent();
    return AreInServiceMode;
}
