/*
 * Copies the pool's memory limit and disk cache root folder from and to a configuration folder,
 * doing nothing when that folder is null.
 */
#include "KVCACHE_CacheOptions.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Registry.h"

namespace {
const char *const MemoryCacheSizeLimitKey = "MemoryCacheSizeLimit";
const char *const DiskCacheRootDirectoryKey = "DiskCacheRootDirectory";
} // namespace

void KVCACHE_LoadCacheOptions(const KV_RegistryFolder *aFolder, KVCACHE_Pool &aPool) {
    if (!aFolder)
        return;
    // The setter refuses a stored limit of zero or less, and a lower limit evicts items at once.
    aPool.SetMemoryCacheSizeLimit(
        KV_GetInt64(aFolder, MemoryCacheSizeLimitKey, aPool.GetMemoryCacheSizeLimit()));
    // An empty stored text selects the default folder.
    aPool.SetDiskCacheRootDirectory(
        KV_GetString(aFolder, DiskCacheRootDirectoryKey, aPool.GetDiskCacheRootDirectory()));
}

void KVCACHE_SaveCacheOptions(KV_RegistryFolder *aFolder, const KVCACHE_Pool &aPool) {
    if (!aFolder)
        return;
    KV_SetInt64(aFolder, MemoryCacheSizeLimitKey, aPool.GetMemoryCacheSizeLimit());
    KV_SetString(aFolder, DiskCacheRootDirectoryKey, aPool.GetDiskCacheRootDirectory());
}
