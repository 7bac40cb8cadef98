#include "KVCACHETestSupport.h"

#include "KVCACHE_CacheOptions.h"

#include "KVLOW_WIN_Core.h"
#include "KV_DateAndTime.h"
#include "KV_DeveloperTest.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_Timer.h"

#include <fstream>
#include <string_view>
#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {
const int32_t Day = 86400;

// A chunk clock that moves on by a fixed step at every reading.
uint32_t SteppingClockNow = 0;
uint32_t SteppingClockStep = 0;
uint32_t SteppingClock() {
    SteppingClockNow += SteppingClockStep;
    return SteppingClockNow;
}
} // namespace

class DiskCacheUpkeepTest : public CachePoolTest {
protected:
    // Writes a file under the root dated the given number of seconds ago (negative: ahead).
    void WriteFile(const std::string &relative, double ageInSeconds) {
        std::filesystem::create_directories(std::filesystem::path(RootPath(relative)).parent_path());
        std::ofstream(RootPath(relative)) << "item";
        const KV_PointInTime when = KV_PointInTime::GetCurrentCoordinatedUniversal() -
                                    KV_ElapsedTime::SecondsToElapsedTime(ageInSeconds);
        KV_FileUtils::SetFileTimes(KV_FileName(ProgramRootPath(relative).c_str()), when, when, when,
                                   KV_FileUtils::TimeZone_UCT);
    }
};

TEST_F(DiskCacheUpkeepTest, CleaningDeletesFilesOlderThanTheirCachesExpirationOrDatedAhead) {
    StringCache tiles(Pool, "tiles", KVCACHE_Cache::DiskPersistence_Global, 60 * Day);
    struct Case {
        const char *file;
        double age;
        bool kept;
    };
    const Case cases[] = {
        {"kvachdt-00/tiles+a+global.kvachdt", 59.0 * Day, true},
        {"kvachdt-00/tiles+b+global.kvachdt", 61.0 * Day, false},
        // A cache this program does not register keeps its files for three days.
        {"kvachdt-01/unknown+c+global.kvachdt", 2.9 * Day, true},
        {"kvachdt-01/unknown+d+global.kvachdt", 3.1 * Day, false},
        // A name without separators is its own cache name.
        {"kvachdt-01/plainname.kvachdt", 3.1 * Day, false},
        // Written under a clock that was wrong: more than a day ahead goes, less stays.
        {"kvachdt-ff/tiles+e+global.kvachdt", -1.5 * Day, false},
        {"kvachdt-ff/tiles+f+global.kvachdt", -0.5 * Day, true},
        // Other files are not the cache's.
        {"kvachdt-ff/notes.txt", 100.0 * Day, true},
    };
    for (const Case &c : cases)
        WriteFile(c.file, c.age);
    Pool.CleanDiskCache();
    for (const Case &c : cases)
        EXPECT_EQ(std::filesystem::exists(RootPath(c.file)), c.kept) << c.file;
    EXPECT_TRUE(ReportedErrors().empty());
}

class DiskCacheCleaningTimerTest : public DiskCacheUpkeepTest {
protected:
    void SetUp() override {
        DiskCacheUpkeepTest::SetUp();
        // The hidden timer window, as the timer unit makes it at its stage; ticks come on the
        // headless display's virtual clock.
        KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_InitializeTranslationUnit);
        SteppingClockNow = 0xFFFFFF00u; // the budget is measured across the clock's wrap
        SteppingClockStep = 0;
        Pool.SetCleaningChunkClock(&SteppingClock);
    }
    void TearDown() override {
        Pool.SetCleanDiskCacheTimerDuration(KV_ElapsedTime(1)); // a timer of ours, then none
        Pool.PerformNormalShutdownOperations();
        DiskCacheUpkeepTest::TearDown();
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_DeinitializeTranslationUnit);
        W32SI_ResetUserState();
    }
    static void Advance(DWORD milliseconds) { W32SI_AdvanceVirtualClock(milliseconds); }
};

TEST_F(DiskCacheCleaningTimerTest, ThePassStartsAfterItsDelayAndRunsInChunksOfTheBudget) {
    WriteFile("kvachdt-00/gone+a+global.kvachdt", 4.0 * Day);
    WriteFile("kvachdt-ff/gone+b+global.kvachdt", 4.0 * Day);
    // Each subdirectory costs 30 ms on the chunk clock, so a chunk cleans four of them.
    SteppingClockStep = 30;
    Pool.PerformNormalStartupOperations();
    EXPECT_EQ(Pool.GetCleaningTimerDuration().GetAsMilliseconds(), 125000);
    Advance(124999);
    EXPECT_EQ(Pool.GetCleaningPosition(), 0);
    Advance(1);
    EXPECT_EQ(Pool.GetCleaningPosition(), 4);
    EXPECT_EQ(Pool.GetCleaningTimerDuration().GetAsMilliseconds(), 5000);
    EXPECT_FALSE(std::filesystem::exists(RootPath("kvachdt-00/gone+a+global.kvachdt")));
    EXPECT_TRUE(std::filesystem::exists(RootPath("kvachdt-ff/gone+b+global.kvachdt")));
    Advance(5000);
    EXPECT_EQ(Pool.GetCleaningPosition(), 8);
    // 256 subdirectories at four a chunk: 64 chunks; the last one starts the three-hour pause.
    Advance(5000 * 62);
    EXPECT_EQ(Pool.GetCleaningPosition(), 0);
    EXPECT_EQ(Pool.GetCleaningTimerDuration().GetAsMilliseconds(), 10800000);
    EXPECT_FALSE(std::filesystem::exists(RootPath("kvachdt-ff/gone+b+global.kvachdt")));
    Advance(10800000 - 1);
    EXPECT_EQ(Pool.GetCleaningPosition(), 0);
    Advance(1);
    EXPECT_EQ(Pool.GetCleaningPosition(), 4);
}

TEST_F(DiskCacheCleaningTimerTest, AChunkWithinItsBudgetCleansTheWholePass) {
    Pool.PerformNormalStartupOperations();
    Advance(125000);
    EXPECT_EQ(Pool.GetCleaningPosition(), 0);
    EXPECT_EQ(Pool.GetCleaningTimerDuration().GetAsMilliseconds(), 10800000);
}

TEST_F(DiskCacheCleaningTimerTest, CleaningStopsAtTheNextTickAfterADiskFailure) {
    SteppingClockStep = 30;
    Pool.PerformNormalStartupOperations();
    Advance(125000);
    EXPECT_EQ(Pool.GetCleaningPosition(), 4);
    Pool.ReportDiskCacheError(KV_Exception("Disk failure", "The test disk failed."));
    Advance(5000);
    EXPECT_FALSE(Pool.HasCleaningTimer());
    EXPECT_EQ(Pool.GetCleaningPosition(), 4);
    EXPECT_EQ(ReportedErrors().size(), 1u);
}

TEST_F(DiskCacheUpkeepTest, EmptyingRemovesOnlyItemFilesAndTheCachesFolders) {
    for (const char *file : {"kvachdt-00/a+x+global.kvachdt", "kvachdt-7e/b+y+abc.kvachdt",
                             "kvachdt-7e/keep.txt", "other/c+z+global.kvachdt", "top.kvachdt"})
        WriteFile(file, 0);
    std::filesystem::create_directories(RootPath("kvachdt-11"));
    Pool.EmptyDiskCache();
    EXPECT_EQ(DiskFiles(),
              (std::vector<std::string>{"kvachdt-7e/keep.txt", "other/c+z+global.kvachdt", "top.kvachdt"}));
    EXPECT_FALSE(std::filesystem::exists(RootPath("kvachdt-00")));
    EXPECT_FALSE(std::filesystem::exists(RootPath("kvachdt-11")));
    EXPECT_TRUE(ReportedErrors().empty());
    // With no root folder there is nothing to do.
    std::filesystem::remove_all(RootPath());
    Pool.EmptyDiskCache();
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DiskCacheUpkeepTest, ShutDownDeletesTheProcessPrivateFilesOnly) {
    StringCache shared(Pool, "sharedscope", KVCACHE_Cache::DiskPersistence_Global, Day);
    StringCache private_(Pool, "privatescope", KVCACHE_Cache::DiskPersistence_Process, Day);
    shared.Set("k", "shared");
    private_.Set("k", "private");
    private_.Set("removed", "private");
    private_.Remove("removed");
    ASSERT_EQ(DiskFiles().size(), 2u);
    Pool.PerformNormalShutdownOperations();
    const std::vector<std::string> left = DiskFiles();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find("sharedscope+"), std::string::npos);
}

TEST_F(DiskCacheUpkeepTest, RootFolderAlwaysEndsWithTheSeparatorAndEmptyMeansTheDefault) {
    struct Case {
        const char *given;
        std::string expected;
    };
    const std::string defaultRoot = Str(KVCACHE_Pool::GetDefaultDiskCacheRootDirectory());
    for (const Case &c : {Case{"/data/cache", "/data/cache/"}, Case{"/data/cache/", "/data/cache/"},
                          Case{"/data/cache\\", "/data/cache\\"}, Case{"", defaultRoot}}) {
        Pool.SetDiskCacheRootDirectory(c.given);
        EXPECT_EQ(Str(Pool.GetDiskCacheRootDirectory()), c.expected) << c.given;
    }
    // The default lies in the program's or the user's own folders, never directly in the shared
    // temporary one (a program that itself lies below the temporary folder has its own there).
    const std::string programFolder = Str(KV_FileUtils::GetHomeDirectory());
    const bool inProgramFolder =
        defaultRoot == programFolder + (programFolder.ends_with("/") ? "" : "/") + "Cache/";
    const bool inProfile = defaultRoot.ends_with("/Scratch/Cache/");
    EXPECT_TRUE(inProgramFolder || inProfile) << defaultRoot;
    const std::string_view leaf = inProfile ? "Scratch/Cache/" : "Cache/";
    const std::filesystem::path owner(defaultRoot.substr(0, defaultRoot.size() - leaf.size()));
    EXPECT_NE(std::filesystem::weakly_canonical(owner),
              std::filesystem::weakly_canonical(std::filesystem::temp_directory_path()))
        << defaultRoot;
    EXPECT_EQ(defaultRoot.find("C:"), std::string::npos);
}

TEST_F(DiskCacheUpkeepTest, OptionsRoundTripThroughTheirFolder) {
    KV_RegistryFolder folder;
    // Missing keys keep the pool's values.
    KVCACHE_Pool fresh;
    KVCACHE_LoadCacheOptions(&folder, fresh);
    EXPECT_EQ(fresh.GetMemoryCacheSizeLimit(), 419430400);
    EXPECT_EQ(fresh.GetDiskCacheRootDirectory(), KVCACHE_Pool::GetDefaultDiskCacheRootDirectory());

    Pool.SetMemoryCacheSizeLimit(52428800);
    Pool.SetDiskCacheRootDirectory("/srv/tiles");
    KVCACHE_SaveCacheOptions(&folder, Pool);
    EXPECT_EQ(KV_GetInt64(&folder, "MemoryCacheSizeLimit", 0), 52428800);
    EXPECT_EQ(Str(KV_GetString(&folder, "DiskCacheRootDirectory", "")), "/srv/tiles/");
    KVCACHE_LoadCacheOptions(&folder, fresh);
    EXPECT_EQ(fresh.GetMemoryCacheSizeLimit(), 52428800);
    EXPECT_EQ(Str(fresh.GetDiskCacheRootDirectory()), "/srv/tiles/");
    Pool.SetDiskCacheRootDirectory(RootPath().c_str());
}
