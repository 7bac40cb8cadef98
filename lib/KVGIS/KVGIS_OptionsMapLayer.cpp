/*
 * Loads one kind's default coordinate system from its configuration topic at package
 * initialisation and stores it at deinitialisation, through a token the caller owns.
 */
#include "KVGIS_OptionsMapLayer.h"

#include "KV_ApplicationConfigurationRegistry.h"

namespace {
// Both stages use this one key, so what one run writes the next run finds.
const char *const DefaultCoordinateSystemKey = "DefaultCoordinateSystem";
} // namespace

void KVGIS_KeepDefaultCoordinateSystemInConfiguration(KV_InitializationService::StageType stage,
                                                      const char *configurationTopic,
                                                      KVGIS_CoordinateSystemInputToken &token) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializePackage:
        // The token is passed in as well as assigned, so it must hold a usable value before this
        // stage runs.
        token = KVGIS_GetCoordinateSystemInputToken(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(configurationTopic), DefaultCoordinateSystemKey,
            token);
        break;
    case KV_InitializationService::Stage_DeinitializePackage:
        KVGIS_SetCoordinateSystemInputToken(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(configurationTopic), DefaultCoordinateSystemKey,
            token, KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
        break;
    default:
        break;
    }
}
