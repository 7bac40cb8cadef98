/*
 * Stores, looks up and removes values through caches attached to a pool, then compares the pool's
 * totals, the files under its root and the recorded errors with worked-out values. Lowering the
 * memory limit is the means of pushing items out of memory, so that a following lookup can succeed
 * only from an item file. Disk failures are expected as entries in the error record and a missed
 * lookup, while broken preconditions throw. One test starts this executable again, to have item
 * files written by another process.
 */
#include "KVCACHETestSupport.h"

#include "KV_FileName.h"
#include "KV_Process.h"

#include <cstdlib>
#include <fstream>

namespace {
const int32_t OneDay = 86400;

// Identifiers taken from the keys themselves, as the symbol image cache does.
class UIDCache : public KVCACHE_CacheBase<KV_UID, KV_String> {
public:
    using KVCACHE_CacheBase::KVCACHE_CacheBase;
    int64_t CalculateSizeInCache(const KV_String &value) const override { return value.GetLength(); }
    // The cache's name plays no part here, so equal keys in two such caches give the same
    // identifier, and the pool's table is keyed by identifier alone. Tests that store through this
    // class therefore use a single cache.
    KV_UID CalculateItemId(const KV_UID &key) const override { return key; }
};

// The text passes through a C string, so c must not be zero or the result would be shorter than n.
// Since StringCache counts length as size, Bytes(40, 'a') adds 40 to the pool's total.
KV_String Bytes(int n, char c) {
    return KV_String(std::string(n, c).c_str());
}

// A file that cannot be opened gives an empty string, which the callers' comparisons then show as
// a mismatch. Binary mode keeps the bytes unchanged.
std::string ReadWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

using CacheTest = CachePoolTest;

TEST_F(CacheTest, TrimmingDropsTheLeastRecentlyUsedItem) {
    struct Case {
        bool readAFirst;
        std::vector<std::string> kept;
        std::string dropped;
    };
    for (const Case &c : {Case{false, {"B", "C"}, "A"}, Case{true, {"A", "C"}, "B"}}) {
        SCOPED_TRACE(c.readAFirst);
        // Each case starts with an empty access list and the default limit. The pool is declared
        // before the cache so that it is destroyed after it.
        KVCACHE_Pool pool;
        StringCache cache(pool, "trimtest", KVCACHE_Cache::DiskPersistence_None, OneDay);
        pool.SetMemoryCacheSizeLimit(100);
        cache.Set("A", Bytes(40, 'a'));
        cache.Set("B", Bytes(40, 'b'));
        KV_String value;
        // The read moves A to the head of the access list, which leaves B at the tail as the next
        // to go.
        if (c.readAFirst) {
            ASSERT_TRUE(cache.GetIfExists("A", value));
        }
        // The first two items total 80 and fit the limit of 100. The third brings 120, and
        // dropping one item of 40 from the tail gives 80, so exactly one is lost.
        cache.Set("C", Bytes(40, 'c'));
        EXPECT_EQ(pool.GetMemoryCacheSize(), 80);
        for (const std::string &key : c.kept)
            EXPECT_TRUE(cache.GetIfExists(key.c_str(), value)) << key;
        EXPECT_FALSE(cache.GetIfExists(c.dropped.c_str(), value));
        // The fixture's tear-down checks only its own Pool, so this local one has to be checked
        // here.
        pool.CheckIntegrity();
    }
}

TEST_F(CacheTest, ItemsOfAllCachesCompeteForTheOneLimit) {
    StringCache first(Pool, "firstcache", KVCACHE_Cache::DiskPersistence_None, OneDay);
    StringCache second(Pool, "secondcache", KVCACHE_Cache::DiskPersistence_None, OneDay);
    Pool.SetMemoryCacheSizeLimit(100);
    first.Set("k", Bytes(60, 'x'));
    // The same key names a different item here, because the cache name is part of the identifier.
    // The total would be 120, so the older item goes although it belongs to the other cache.
    second.Set("k", Bytes(60, 'y'));
    KV_String value;
    EXPECT_FALSE(first.GetIfExists("k", value));
    ASSERT_TRUE(second.GetIfExists("k", value));
    EXPECT_EQ(value, Bytes(60, 'y'));
    // Lowering the limit trims at once.
    Pool.SetMemoryCacheSizeLimit(10);
    EXPECT_EQ(Pool.GetMemoryCacheSize(), 0);
    EXPECT_EQ(Pool.CalculatePoolStats().NumMemoryItems, 0);
}

TEST_F(CacheTest, StoringAKeyAgainKeepsOneItemWithTheNewValueAndRewritesItsFile) {
    StringCache cache(Pool, "rewrite", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    cache.Set("key", "first value");
    cache.Set("key", "second");
    KV_String value;
    ASSERT_TRUE(cache.GetIfExists("key", value));
    EXPECT_EQ(value, "second");
    // "second" counts 6. Had the replaced value's 11 not been taken off the total, this would be
    // 17.
    EXPECT_EQ(Pool.GetMemoryCacheSize(), 6);
    EXPECT_EQ(Pool.CalculatePoolStats().NumMemoryItems, 1);
    const std::vector<std::string> files = DiskFiles();
    ASSERT_EQ(files.size(), 1u);
    // A binary-formatter string: a 32-bit count, then the bytes.
    EXPECT_EQ(ReadWholeFile(RootPath(files[0])), std::string("\x06\0\0\0second", 10));
}

TEST_F(CacheTest, AnItemLargerThanTheLimitIsDroppedButItsFileStays) {
    StringCache memoryOnly(Pool, "memoryonly", KVCACHE_Cache::DiskPersistence_None, OneDay);
    StringCache persistent(Pool, "persistent", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    Pool.SetMemoryCacheSizeLimit(10);
    memoryOnly.Set("big", Bytes(20, 'm'));
    persistent.Set("big", Bytes(20, 'p'));
    EXPECT_EQ(Pool.GetMemoryCacheSize(), 0);
    KV_String value;
    EXPECT_FALSE(memoryOnly.GetIfExists("big", value));
    // The value can come only from the file. The caller gets it whole even though its 20 bytes
    // exceed the limit of 10, and the check after it shows that the copy read back does not stay
    // in memory either.
    ASSERT_TRUE(persistent.GetIfExists("big", value));
    EXPECT_EQ(value, Bytes(20, 'p'));
    EXPECT_EQ(Pool.GetMemoryCacheSize(), 0);
}

TEST_F(CacheTest, ItemFilesAreNamedFromTheCacheIdentifierAndScope) {
    UIDCache global(Pool, "uidglobal", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    UIDCache process(Pool, "uidprocess", KVCACHE_Cache::DiskPersistence_Process, OneDay);
    // The last byte, 3f, selects the folder kvachdt-3f. Both caches share this identifier, so
    // their paths differ only in cache name and scope word. Nothing is stored; only the names are
    // worked out.
    const KV_UID id(0x01234567, 0x89abcdef, 0x00000000, 0x0000003f);
    const std::string idText = "0123-4567-89ab-cdef-0000-0000-0000-003f";
    EXPECT_EQ(Str(global.GetDiskCacheItemPathName(id).GetPathName()),
              ProgramRootPath("kvachdt-3f/uidglobal+" + idText + "+global.kvachdt"));
    EXPECT_EQ(Str(process.GetDiskCacheItemPathName(id).GetPathName()),
              ProgramRootPath("kvachdt-3f/uidprocess+" + idText + "+" +
                              Str(KVCACHE_Pool::GetProcessScopeText()) + ".kvachdt"));
}

TEST_F(CacheTest, TheDefaultIdentifierMixesInTheCacheName) {
    StringCache first(Pool, "namea", KVCACHE_Cache::DiskPersistence_None, OneDay);
    StringCache second(Pool, "nameb", KVCACHE_Cache::DiskPersistence_None, OneDay);
    EXPECT_NE(first.CalculateItemId("k"), second.CalculateItemId("k"));
    EXPECT_EQ(first.CalculateItemId("k"), first.CalculateItemId("k"));
    // The hash takes the cache name first, then the key. Identifiers are part of the item file
    // names, so a change in this order or content would leave files already on disk unfound.
    KV_Hasher h;
    h << KV_String("namea") << KV_String("k");
    EXPECT_EQ(first.CalculateItemId("k"), h.GetHash());
}

TEST_F(CacheTest, TestDataGivesTheAccessListPosition) {
    UIDCache cache(Pool, "positions", KVCACHE_Cache::DiskPersistence_None, OneDay);
    const KV_UID a(0, 0, 0, 1), b(0, 0, 0, 2), c(0, 0, 0, 3);
    cache.Set(a, "a");
    cache.Set(b, "b");
    cache.Set(c, "c");
    KV_String value;
    // Storing left the order c, b, a from the head. Reading a makes it a, c, b, hence the
    // positions 1, 2 and 3 below; 0 stands for an identifier that is not in memory.
    cache.GetIfExists(a, value);
    struct Case {
        KV_UID id;
        int32_t position;
    };
    for (const Case &k : {Case{a, 1}, Case{c, 2}, Case{b, 3}, Case{KV_UID(0, 0, 0, 9), 0}}) {
        const KVCACHE_Cache::TestDataStruct data = cache.GetTestDataById(k.id);
        EXPECT_EQ(data.AccessListPosition, k.position);
        EXPECT_EQ(data.InMemory, k.position != 0);
        EXPECT_EQ(data.AccessListLength, 3);
        EXPECT_FALSE(data.DiskFileExists);
    }
}

TEST_F(CacheTest, RemoveDropsTheMemoryItemAndTheFileAndContainsKeyDoesNotReadTheFile) {
    StringCache cache(Pool, "removal", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    cache.Set("key", "value");
    EXPECT_TRUE(cache.ContainsKey("key"));
    Pool.SetMemoryCacheSizeLimit(1); // drop the memory copy
    EXPECT_EQ(Pool.GetMemoryCacheSize(), 0);
    // A damaged file still counts as present: ContainsKey never reads it.
    const std::vector<std::string> files = DiskFiles();
    ASSERT_EQ(files.size(), 1u);
    // Two bytes are fewer than the 4-byte count a stored string begins with, so an attempt to read
    // this file would fail and be reported.
    std::ofstream(RootPath(files[0]), std::ios::binary) << "\xff\xff";
    EXPECT_TRUE(cache.ContainsKey("key"));
    EXPECT_TRUE(ReportedErrors().empty());
    // The memory copy went when the limit was lowered, so this removal has only the file to
    // delete.
    cache.Remove("key");
    EXPECT_FALSE(cache.ContainsKey("key"));
    EXPECT_TRUE(DiskFiles().empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(CacheTest, ACorruptItemFileGivesOneReportAndEndsDiskUseForTheRun) {
    StringCache cache(Pool, "corrupt", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    cache.Set("good", "good value");
    cache.Set("bad", "bad value");
    Pool.SetMemoryCacheSizeLimit(1);
    // The limit of 1 has pushed both items out, so the lookups below depend on the disk. Raising
    // it again leaves room for the 9 bytes of "new value" stored later.
    Pool.SetMemoryCacheSizeLimit(1000);
    const KV_FileName badFile = cache.GetDiskCacheItemPathName(cache.CalculateItemId("bad"));
    // A count far beyond the file's end.
    std::ofstream(sondrel_test::SystemPath(Str(badFile.GetPathName())), std::ios::binary)
        << std::string("\x40\x42\x0f\x00xy", 6);
    // Taken after the damage is done, so the later comparison shows both that the bad file is left
    // in place and that "new" gets no file.
    const std::vector<std::string> before = DiskFiles();

    KV_String value;
    // To the caller a damaged file is an ordinary miss; the failure itself goes to the error
    // report.
    EXPECT_FALSE(cache.GetIfExists("bad", value));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // The pool's root ends with a separator but the message shows it without one, so the last
    // character is cut off.
    EXPECT_NE(ReportedErrors()[0].find(
                  "Make sure that the disk is not full, and that the disk cache directory, \"" +
                  ProgramRootPath().substr(0, ProgramRootPath().size() - 1) +
                  "\", exists and can be written to."),
              std::string::npos)
        << ReportedErrors()[0];
    EXPECT_NE(ReportedErrors()[0].find("Note that program functionality will be severely impacted"),
              std::string::npos);
    EXPECT_FALSE(Pool.IsDiskCacheAvailable());

    // No further reads or writes, and no further reports, however the caches are used.
    EXPECT_FALSE(cache.GetIfExists("good", value));
    cache.Set("new", "new value");
    EXPECT_FALSE(cache.ContainsKey("good"));
    EXPECT_TRUE(cache.GetIfExists("new", value)); // memory caching goes on
    EXPECT_EQ(DiskFiles(), before);
    EXPECT_EQ(ReportedErrors().size(), 1u);
}

TEST_F(CacheTest, AFailedWriteKeepsThePreviousItemFileWhole) {
    StringCache cache(Pool, "atomicwrite", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    cache.Set("key", "old value");
    const std::vector<std::string> files = DiskFiles();
    ASSERT_EQ(files.size(), 1u);
    // The test cache throws only after putting the string into the stream, so the failure comes in
    // the middle of a write. Set reports it and does not pass the exception on.
    cache.Set("key", "throw after the first bytes");
    EXPECT_EQ(ReportedErrors().size(), 1u);
    // No half-written item and no temporary file left behind.
    EXPECT_EQ(DiskFiles(), files);
    EXPECT_EQ(ReadWholeFile(RootPath(files[0])), std::string("\x09\0\0\0old value", 13));
}

TEST_F(CacheTest, CacheNamesMustBeLowerCaseLettersAndDigits) {
    // Has to stay alive through the loop, since the last case relies on the name "taken" being
    // registered.
    StringCache registered(Pool, "taken", KVCACHE_Cache::DiskPersistence_None, OneDay);
    struct Case {
        const char *name;
        int32_t expiration;
        const char *assertion;
    };
    for (const Case &c :
         {Case{"Tiles", OneDay, "ContainsOnly"}, Case{"a_b", OneDay, "ContainsOnly"},
          Case{"a-b", OneDay, "ContainsOnly"}, Case{"a b", OneDay, "ContainsOnly"},
          Case{"", OneDay, "aCacheIdName.IsNotNull()"}, Case{"fine", 0, "aExpirationDuration_sec > 0"},
          Case{"taken", OneDay, "not Pool.CacheIdNameToCacheTable.ContainsKey (aCacheIdName)"}}) {
        SCOPED_TRACE(c.name);
        try {
            StringCache bad(Pool, c.name, KVCACHE_Cache::DiskPersistence_None, c.expiration);
            ADD_FAILURE() << "no assertion";
        } catch (const KV_Exception &e) {
            // Matching the text of the failed condition proves that the intended check fired. The
            // empty name, for example, must fail as null and not on its characters. The fixture
            // makes failed assertions throw, which is what allows catching them here.
            EXPECT_NE(Str(e.GetDescription()).find(c.assertion), std::string::npos)
                << Str(e.GetDescription());
        }
    }
    StringCache good(Pool, "tiles2", KVCACHE_Cache::DiskPersistence_None, OneDay);
}

// Run by the next test as a second process: writes one shared and one private item and ends.
TEST(CacheSecondProcess, DISABLED_WritesItems) {
    const char *root = std::getenv("KVCACHE_TEST_SECOND_PROCESS_ROOT");
    if (!root)
        GTEST_SKIP() << "runs only as the second process of a cache test";
    // The pool is local and not a fixture's, because the fixture would set up a root of its own,
    // while these files must land in the folder the first process names.
    KVCACHE_Pool pool;
    pool.SetDiskCacheRootDirectory(sondrel_test::ProgramText(root).c_str());
    StringCache shared(pool, "sharedtest", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    StringCache private_(pool, "privatetest", KVCACHE_Cache::DiskPersistence_Process, OneDay);
    shared.Set("key", "from the other process");
    // The test ends without PerformNormalShutdownOperations, which would delete this private file;
    // the first process counts on finding it.
    private_.Set("key", "private to the other process");
}

TEST_F(CacheTest, ASharedItemWrittenByAnotherProcessIsFoundAndPromotedAPrivateOneNever) {
    ::setenv("KVCACHE_TEST_SECOND_PROCESS_ROOT", RootPath().c_str(), 1);
    const KV_String self = KV_GetContainingExecutableFileName().GetPathName();
    const int32_t exitCode = KV_ExecuteProcess(
        "\"" + self +
        "\" --gtest_also_run_disabled_tests --gtest_filter=CacheSecondProcess.DISABLED_WritesItems");
    ::unsetenv("KVCACHE_TEST_SECOND_PROCESS_ROOT");
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(DiskFiles().size(), 2u);

    // The cache names must equal those used by the second process, since they enter both the
    // identifier and the file name.
    StringCache shared(Pool, "sharedtest", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    StringCache private_(Pool, "privatetest", KVCACHE_Cache::DiskPersistence_Process, OneDay);
    KV_String value;
    ASSERT_TRUE(shared.GetIfExists("key", value));
    EXPECT_EQ(value, "from the other process");
    EXPECT_TRUE(shared.GetTestDataById(shared.CalculateItemId("key")).InMemory);
    EXPECT_EQ(Pool.GetMemoryCacheSize(), value.GetLength());
    // The private file is still on disk, but its name carries the other process's scope word, so
    // this process looks for a different name and finds nothing.
    EXPECT_FALSE(private_.GetIfExists("key", value));
    EXPECT_FALSE(private_.ContainsKey("key"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(CacheTest, StatisticsCountMemoryItemsAndItemFilesOfEveryCache) {
    StringCache shared(Pool, "statsglobal", KVCACHE_Cache::DiskPersistence_Global, OneDay);
    StringCache private_(Pool, "statsprocess", KVCACHE_Cache::DiskPersistence_Process, OneDay);
    StringCache memory(Pool, "statsmemory", KVCACHE_Cache::DiskPersistence_None, OneDay);
    shared.Set("a", "12345");
    private_.Set("b", "123");
    memory.Set("c", "1");
    // Files outside the cache's folders and names are not counted.
    std::filesystem::create_directories(RootPath("other"));
    // This file has the right extension but lies in a folder without the cache's prefix; the next
    // one lies directly in the root.
    std::ofstream(RootPath("other/x.kvachdt")) << "x";
    std::ofstream(RootPath("stray.kvachdt")) << "x";
    const KVCACHE_Pool::PoolStatsType stats = Pool.CalculatePoolStats();
    EXPECT_EQ(stats.NumMemoryItems, 3);
    EXPECT_EQ(stats.MemoryCacheSize, 9);
    EXPECT_EQ(stats.NumDiskItems, 2u);
    // Each file holds a 4-byte count before its text, so the sizes are 9 and 7, 16 in all, while
    // memory counts the text alone: 5 + 3 + 1 = 9.
    EXPECT_EQ(stats.DiskCacheSize, (4 + 5) + (4 + 3));
}
