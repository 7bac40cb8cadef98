#pragma once
// The cache options kept in the configuration store: the pool's memory limit and its disk cache root
// folder, loaded into the process's pool when the packages initialize and saved when they shut
// down, so that a choice made on the options page lasts from run to run.

#include "KVCACHE_Pool.h"

class KV_RegistryFolder;

inline constexpr const char *KVCACHE_CacheOptionsTopicName = "ApplicationCacheOptions";

// Applies the stored options to the pool; a missing key keeps the pool's current value.
void KVCACHE_LoadCacheOptions(const KV_RegistryFolder *aFolder, KVCACHE_Pool &aPool);
void KVCACHE_SaveCacheOptions(KV_RegistryFolder *aFolder, const KVCACHE_Pool &aPool);
