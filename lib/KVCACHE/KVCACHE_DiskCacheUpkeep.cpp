// The pool's disk upkeep: the timed cleaning of expired item files, emptying the disk cache, and
// the start-up and shut-down duties run at the pool's initialization stages.

#include "KVCACHE_Cache.h"
#include "KVCACHE_CacheOptions.h"
#include "KVCACHE_Pool.h"

#include "KVLOW_WINBASE.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_InitializationService.h"
#include "KV_Timer.h"

#include <cstdio>

namespace {
// The cache name of an item file: its base name up to the first separator.
KV_String CacheNameOfItemFile(const KV_FileName &name) {
    // Cache names hold only lower-case letters and digits. A base name without a separator is
    // returned whole and then looked up like any other name.
    const KV_String Base = name.GetBase();
    const int32_t At = Base.FindIndexOfFirstOccurrence(KVCACHE_DiskCacheFileNameItemSeparatorText);
    return At < 0 ? Base : Base.Left(At);
}

KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> ItemFilesOf(const KV_String &directory) {
    return KV_GetFilenameIterator(directory, KV_String("*") + KVCACHE_DiskCacheFileExtension,
                                  KV_FilenameIterator_FilesOnly);
}

KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> SubdirectoriesOf(const KV_String &root) {
    return KV_GetFilenameIterator(root, KV_String(KVCACHE_DiskCacheSubdirectoryPrefix) + "*",
                                  KV_FilenameIterator_DirectoriesOnly);
}

// Registered here, in the unit every user of the pool links, so that the options are never left
// out of a program: loaded before the caches are used, saved at shut-down.
void PoolInitializationCallback(KV_InitializationService::StageType Stage) {
    // The stored options are applied in the package stage and the cleaning timer is started in the
    // global stage. At shut-down the options are saved before this process's item files are
    // deleted.
    if (Stage == KV_InitializationService::Stage_InitializePackage) {
        KVCACHE_LoadCacheOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVCACHE_CacheOptionsTopicName), KVCACHE_GetPool());
    } else if (Stage == KV_InitializationService::Stage_InitializeGlobal) {
        KVCACHE_GetPool().PerformNormalStartupOperations();
    } else if (Stage == KV_InitializationService::Stage_DeinitializePackage) {
        KVCACHE_SaveCacheOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVCACHE_CacheOptionsTopicName), KVCACHE_GetPool());
        KVCACHE_GetPool().PerformNormalShutdownOperations();
    }
}

// The constructor of the static instance registers the callback while the program's static objects
// are initialized, before any stage reaches it.
struct RegisterPoolInitializationCallback {
    RegisterPoolInitializationCallback() { KV_InitializationService::Register(&PoolInitializationCallback); }
} RegisterPoolInitializationCallbackInstance;
} // namespace

KV_String KVCACHE_Pool::GetDiskCacheSubdirectory(int32_t position) const {
    // Room for two hexadecimal digits and the terminating zero; the mask keeps the value within
    // them. Position 10 gives "0a", 255 gives "ff" and 256 would wrap to "00".
    char Digits[3];
    std::snprintf(Digits, sizeof Digits, "%02x", static_cast<unsigned>(position & 0xff));
    return DiskCacheRootDirectory + KVCACHE_DiskCacheSubdirectoryPrefix + Digits;
}

// The root folder can hold files of caches that this process never registered, such as those of
// another program; they get the common expiration.
int32_t KVCACHE_Pool::GetExpirationForCacheName(const KV_String &cacheName) const {
    KVCACHE_Cache *Cache = nullptr;
    if (CacheIdNameToCacheTable.GetValue(cacheName, Cache) && Cache)
        return Cache->ExpirationDuration_sec;
    return UnregisteredCacheExpiration_sec;
}

void KVCACHE_Pool::PerformNormalStartupOperations() {
    SetCleanDiskCacheTimerDuration(KV_ElapsedTime(FirstCleaningDelay_ms));
}

// Deletes the item files listed for this process. When the disk cache is unavailable they stay
// behind, and a later cleaning removes them by age.
void KVCACHE_Pool::PerformNormalShutdownOperations() {
    if (DiskCacheUnavailable)
        return;
    for (auto File = ProcessScopeFiles.GetIterator(); File.IsValid(); File.Increment())
        KV_FileUtils::SafeDelete(File.Value());
    ProcessScopeFiles.Clear();
}

// An unchanged period keeps the running timer, so successive chunks with the same pause do not
// create a new one each time.
void KVCACHE_Pool::SetCleanDiskCacheTimerDuration(const KV_ElapsedTime &aPeriod) {
    if (CleaningTimer && CleaningTimerDuration == aPeriod)
        return;
    CleaningTimer.reset();
    CleaningTimerDuration = aPeriod;
    CleaningTimer = std::make_unique<KV_Timer>(
        aPeriod, KV_TimerCallback(this, &KVCACHE_Pool::PerformDiskCacheCleaningChunk));
}

// Cleans subfolders from CleaningPosition onward until the time budget is spent or the pass is
// complete. The budget is tested after a subfolder, so a call handles at least one and may overrun
// by the time that one takes.
void KVCACHE_Pool::PerformDiskCacheCleaningChunk() {
    if (DiskCacheUnavailable) {
        CleaningTimer.reset();
        return;
    }
    // With a start of 0xFFFFFFF0 and a later reading of 0x10, the unsigned difference is 0x20,
    // that is 32 milliseconds.
    const uint32_t Start = CleaningChunkClock();
    for (;;) {
        CleanDiskCacheSubdirectory(GetDiskCacheSubdirectory(CleaningPosition));
        ++CleaningPosition;
        if (CleaningPosition >= NumDiskCacheSubdirectories) {
            // The pass is complete: the next one starts at the first subfolder after the pause
            // between passes, not the one between chunks.
            CleaningPosition = 0;
            SetCleanDiskCacheTimerDuration(KV_ElapsedTime(CleaningPassPause_ms));
            return;
        }
        // Unsigned difference: correct across the wrap of the millisecond clock.
        if (CleaningChunkClock() - Start >= static_cast<uint32_t>(CleaningChunkBudget_ms)) {
            SetCleanDiskCacheTimerDuration(KV_ElapsedTime(CleaningChunkPause_ms));
            return;
        }
        // An error in the subfolder just cleaned ends the chunk; the next call finds the flag set
        // and drops the timer.
        if (DiskCacheUnavailable)
            return;
    }
}

// Expiry is applied here, by last write time: reading an item does not prolong its file's life,
// and GetIfExists does not look at the age.
void KVCACHE_Pool::CleanDiskCacheSubdirectory(const KV_String &aDirectory) {
    if (DiskCacheUnavailable)
        return;
    try {
        if (!KV_FileUtils::DirectoryExists(aDirectory))
            return;
        const KV_PointInTime Now = KV_PointInTime::GetCurrentCoordinatedUniversal();
        for (auto File = ItemFilesOf(aDirectory); File.IsValid(); File.Increment()) {
            const KV_FilenameIterator_FileInfo &Info = File.Value();
            // Whole seconds, rounded toward zero: with an expiration of 60, a file 60.9 seconds
            // old counts as 60 and stays, while one of 61 goes. A negative age means a write time
            // in the future, which is tolerated up to FutureFileTolerance_sec.
            const int64_t Age_sec =
                (Now - Info.GetLastWriteTime(KV_FileUtils::TimeZone_UCT)).GetAsMilliseconds() / 1000;
            const int32_t Expiration_sec = GetExpirationForCacheName(CacheNameOfItemFile(Info.GetName()));
            if (Age_sec < -static_cast<int64_t>(FutureFileTolerance_sec) || Age_sec > Expiration_sec)
                KV_FileUtils::SafeDelete(Info.GetName());
        }
    } catch (const KV_Exception &Exception) {
        ReportDiskCacheError(Exception);
    }
}

// Cleans all subfolders in one call, without the time budget and without moving CleaningPosition.
// It goes by the folders found on disk and stops once an error has made the disk cache
// unavailable.
void KVCACHE_Pool::CleanDiskCache() {
    if (DiskCacheUnavailable)
        return;
    try {
        if (!KV_FileUtils::DirectoryExists(DiskCacheRootDirectory))
            return;
        for (auto Dir = SubdirectoriesOf(DiskCacheRootDirectory); Dir.IsValid() && !DiskCacheUnavailable;
             Dir.Increment())
            CleanDiskCacheSubdirectory(Dir.Value().GetName().GetPathName());
    } catch (const KV_Exception &Exception) {
        ReportDiskCacheError(Exception);
    }
}

// Deletes item files whatever their age, cache or process, and leaves the items in memory. It does
// not ask whether the disk cache is available, and a file that cannot be deleted is passed over.
void KVCACHE_Pool::EmptyDiskCache() {
    if (!KV_FileUtils::DirectoryExists(DiskCacheRootDirectory))
        return;
    for (auto Dir = SubdirectoriesOf(DiskCacheRootDirectory); Dir.IsValid(); Dir.Increment()) {
        const KV_String Directory = Dir.Value().GetName().GetPathName();
        for (auto File = ItemFilesOf(Directory); File.IsValid(); File.Increment())
            KV_FileUtils::Delete(File.Value().GetName(), KV_FileUtils::ActionIfError_Ignore);
        // A folder that still holds other files stays.
        KVLOW_WINBASE::RemoveDirectory_DoNotThrowException(Directory.GetCharPtr());
    }
}
