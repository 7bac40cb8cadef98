#include "KVCACHE_CacheOptions.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

namespace {
const char *const MemoryCacheSizeLimitKey = "MemoryCacheSizeLimit";
const char *const DiskCacheRootDirectoryKey = "DiskCacheRootDirectory";

void CacheOptionsInitializationCallback(KV_InitializationService::StageType Stage) {
    if (Stage == KV_InitializationService::Stage_InitializePackage)
        KVCACHE_LoadCacheOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVCACHE_CacheOptionsTopicName), KVCACHE_GetPool());
    else if (Stage == KV_InitializationService::Stage_DeinitializePackage)
        KVCACHE_SaveCacheOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVCACHE_CacheOptionsTopicName), KVCACHE_GetPool());
}

struct RegisterCacheOptionsInitializationCallback {
    RegisterCacheOptionsInitializationCallback() {
        KV_InitializationService::Register(&CacheOptionsInitializationCallback);
    }
} RegisterCacheOptionsInitializationCallbackInstance;
} // namespace

void KVCACHE_LoadCacheOptions(const KV_RegistryFolder *aFolder, KVCACHE_Pool &aPool) {
    if (!aFolder)
        return;
    aPool.SetMemoryCacheSizeLimit(
        KV_GetInt64(aFolder, MemoryCacheSizeLimitKey, aPool.GetMemoryCacheSizeLimit()));
    aPool.SetDiskCacheRootDirectory(
        KV_GetString(aFolder, DiskCacheRootDirectoryKey, aPool.GetDiskCacheRootDirectory()));
}

void KVCACHE_SaveCacheOptions(KV_RegistryFolder *aFolder, const KVCACHE_Pool &aPool) {
    if (!aFolder)
        return;
    KV_SetInt64(aFolder, MemoryCacheSizeLimitKey, aPool.GetMemoryCacheSizeLimit());
    KV_SetString(aFolder, DiskCacheRootDirectoryKey, aPool.GetDiskCacheRootDirectory());
}
