#pragma once
// The process's cache pool: every item of every named cache lives in one memory list ordered by last
// access, and the least recently used items are dropped when the pool's total passes its size limit.
// The pool also owns the disk side shared by the caches: the root folder of the item files, their
// timed cleaning, emptying, the process-private files deleted at shut-down and the one-way switch
// that turns disk use off for the rest of the run after the first disk failure.

#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_HashTraits.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class KV_Timer;
class KVCACHE_Cache;

// The names the disk item files and their folders are made of; shared by every program and run.
inline constexpr const char *KVCACHE_DiskCacheSubdirectoryPrefix = "kvachdt-";
inline constexpr const char *KVCACHE_DiskCacheFileExtension = ".kvachdt";
inline constexpr const char *KVCACHE_DiskCacheFileNameItemSeparatorText = "+";
inline constexpr const char *KVCACHE_DiskCacheFileGlobalScopeKeyword = "global";

// One item in memory, linked into the pool's access list.
class KVCACHE_PoolItem {
public:
    KVCACHE_PoolItem() = default;
    KVCACHE_PoolItem(const KV_UID &aItemId, int64_t aSizeInCache)
        : ItemId(aItemId), SizeInCache(aSizeInCache) {}
    KVCACHE_PoolItem(const KVCACHE_PoolItem &) = delete;
    KVCACHE_PoolItem &operator=(const KVCACHE_PoolItem &) = delete;
    virtual ~KVCACHE_PoolItem() = default;

    KV_UID ItemId;
    int64_t SizeInCache = 0;
    KVCACHE_PoolItem *Next = nullptr;
    KVCACHE_PoolItem *Prev = nullptr;
};

// An item holding a copy of a cached value.
template <class ValueType> class KVCACHE_PoolItemBase : public KVCACHE_PoolItem {
public:
    KVCACHE_PoolItemBase(const ValueType &aValue, const KV_UID &aItemId, int64_t aSizeInCache)
        : KVCACHE_PoolItem(aItemId, aSizeInCache), Value(aValue) {}
    ValueType Value;
};

class KVCACHE_Pool {
public:
    struct PoolStatsType {
        int32_t NumMemoryItems = 0;
        int64_t MemoryCacheSize = 0;
        uint32_t NumDiskItems = 0;
        int64_t DiskCacheSize = 0;
    };

    static constexpr int64_t DefaultMemoryCacheSizeLimit = 400 * 1048576LL;
    // Item files of caches this program does not register are kept this long.
    static constexpr int32_t UnregisteredCacheExpiration_sec = 259200;
    // Files dated further ahead than this were written under a wrong clock and are deleted.
    static constexpr int32_t FutureFileTolerance_sec = 86400;
    static constexpr int64_t FirstCleaningDelay_ms = 125000;
    static constexpr int64_t CleaningChunkPause_ms = 5000;
    static constexpr int64_t CleaningPassPause_ms = 10800000;
    static constexpr int64_t CleaningChunkBudget_ms = 100;
    static constexpr int32_t NumDiskCacheSubdirectories = 256;

    // The chunked cleaning measures its budget on this clock (milliseconds, wrapping).
    using ClockFunType = uint32_t (*)();

    KVCACHE_Pool();
    KVCACHE_Pool(const KVCACHE_Pool &) = delete;
    KVCACHE_Pool &operator=(const KVCACHE_Pool &) = delete;
    ~KVCACHE_Pool();

    int64_t GetMemoryCacheSizeLimit() const { return MemoryCacheSizeLimit; }
    void SetMemoryCacheSizeLimit(int64_t aMemoryCacheSizeLimit);
    int64_t GetMemoryCacheSize() const { return MemoryCacheSize; }
    void TrimMemoryCacheItems();

    // Turns disk use off for the rest of the run and shows the failure once, with advice appended.
    void ReportDiskCacheError(KV_Exception exception) const;
    bool IsDiskCacheAvailable() const { return not DiskCacheUnavailable; }

    PoolStatsType CalculatePoolStats() const;
    void CheckIntegrity() const;

    // Always ends with the separator; an empty value selects the default root.
    const KV_String &GetDiskCacheRootDirectory() const { return DiskCacheRootDirectory; }
    void SetDiskCacheRootDirectory(const KV_String &aDirectory);
    static KV_String GetDefaultDiskCacheRootDirectory();
    void SetDescriptionOfHowToChangeDiskCacheRootDirectory(const KV_String &aText);

    // The scope word of the process-private item files: this process's identifier as text.
    static const KV_String &GetProcessScopeText();

    void PerformNormalStartupOperations();
    void PerformNormalShutdownOperations();
    void SetCleanDiskCacheTimerDuration(const KV_ElapsedTime &aPeriod);
    void PerformDiskCacheCleaningChunk();
    void CleanDiskCacheSubdirectory(const KV_String &aDirectory);
    void CleanDiskCache();
    void EmptyDiskCache();

    // The cleaning state, for the programs' information and for tests.
    int32_t GetCleaningPosition() const { return CleaningPosition; }
    bool HasCleaningTimer() const { return CleaningTimer != nullptr; }
    KV_ElapsedTime GetCleaningTimerDuration() const { return CleaningTimerDuration; }
    void SetCleaningChunkClock(ClockFunType aClock) { CleaningChunkClock = aClock; }

private:
    friend class KVCACHE_Cache;

    KV_String DiskCacheRootDirectory;
    int64_t MemoryCacheSizeLimit = DefaultMemoryCacheSizeLimit;
    int64_t MemoryCacheSize = 0;
    KVCACHE_PoolItem *ItemListHead;
    KVCACHE_PoolItem *ItemListTail;
    KV_Map<KV_UID, KVCACHE_PoolItem *> ItemIdtoItemTable;
    KV_Map<KV_String, KVCACHE_Cache *> CacheIdNameToCacheTable;
    KV_Set<KV_FileName> ProcessScopeFiles;
    std::unique_ptr<KV_Timer> CleaningTimer;
    KV_ElapsedTime CleaningTimerDuration;
    int32_t CleaningPosition = 0;
    mutable bool DiskCacheUnavailable = false;
    KV_String DescriptionOfHowToChangeDiskCacheRootDirectory;
    ClockFunType CleaningChunkClock;

    static void Unlink(KVCACHE_PoolItem *item);
    void LinkAtHead(KVCACHE_PoolItem *item);
    KV_String GetDiskCacheSubdirectory(int32_t position) const;
    int32_t GetExpirationForCacheName(const KV_String &cacheName) const;
};

// The process's pool, made on first use.
KVCACHE_Pool &KVCACHE_GetPool();
