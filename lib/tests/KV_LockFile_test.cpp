#include "KV_LockFile.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_StringStream.h"
#include "KV_TemporaryDirectoryChange.h"
#include "OrdinaryUserFileChecks.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <w32_kernel.h>
#include <w32si_fileflush.h>

namespace {

const char ChildLockVariable[] = "KV_LOCKFILE_TEST_LOCK";
const char ChildReadyVariable[] = "KV_LOCKFILE_TEST_READY";

bool Exists(const std::string &path) {
    return std::filesystem::exists(path);
}

std::string Contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LockFile : public testing::Test {
protected:
    KV_FileName Name(const std::string &name) const { return KV_FileName(Folder.ProgramPath(name).c_str()); }
    TemporaryFolder Folder;
};

TEST_F(LockFile, OnlyOneHolderAtATime) {
    KV_LockFile first;
    KV_LockFile second;
    EXPECT_FALSE(first.IsLocked());
    ASSERT_TRUE(first.Lock(Name("case.lock"), "first"));
    EXPECT_TRUE(first.IsLocked());
    EXPECT_TRUE(Exists(Folder.Path("case.lock")));
    // Another spelling of the same name is the same lock.
    EXPECT_FALSE(second.Lock(Name("CASE.LOCK"), "second"));
    EXPECT_FALSE(second.IsLocked());
    EXPECT_FALSE(second.Lock(Name("case.lock"), ""));
    // The refused attempt leaves the holder's id alone.
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("case.lock"))), "first");

    first.Unlock();
    EXPECT_FALSE(first.IsLocked());
    EXPECT_FALSE(Exists(Folder.Path("case.lock")));
    EXPECT_TRUE(second.Lock(Name("case.lock"), "second"));
    EXPECT_FALSE(first.Lock(Name("case.lock"), "first"));
}

TEST_F(LockFile, TheCompanionTellsWhoHoldsTheLock) {
    const std::string id = "Locked by jane on PC-17 at 10:42\r\nsecond line \"quoted\"";
    {
        KV_LockFile lock(Name("run.lock"), KV_String(id.data(), static_cast<int32_t>(id.size())), true);
        ASSERT_TRUE(lock.IsLocked());
        // Written as it is, byte for byte.
        EXPECT_EQ(Contents(Folder.Path("run.lock_id")), id);
        EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("run.lock"))), id);
        KV_LockFile other;
        EXPECT_FALSE(other.Lock(Name("run.lock"), "other"));
        EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("run.lock"))), id);
    }
    // The destructor released the lock and removed both files.
    EXPECT_FALSE(Exists(Folder.Path("run.lock")));
    EXPECT_FALSE(Exists(Folder.Path("run.lock_id")));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("run.lock"))), "");
}

// A name beyond ASCII is UTF-8 in the companion, as every text the program hands to Linux, and
// reads back as the program's text; a companion in the 8-bit text, as earlier versions wrote it,
// reads as it is.
TEST_F(LockFile, TheCompanionIsUtf8OnDiskAndEitherFormReadsBack) {
    const std::string id = "Locked by J\xF6rg M\xFCller \x80";
    {
        KV_LockFile lock(Name("run.lock"), KV_String(id.c_str()), true);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(Contents(Folder.Path("run.lock_id")), "Locked by J\xC3\xB6rg M\xC3\xBCller \xE2\x82\xAC");
        EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("run.lock"))), id);
    }
    std::ofstream(Folder.Path("old.lock_id"), std::ios::binary) << id;
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("old.lock"))), id);
}

// The companion lives only as long as the lock, so taking a lock costs no flush to the disk.
TEST_F(LockFile, TheCompanionIsNotFlushedToTheDisk) {
    const ULONGLONG before = W32SI_GetFileFlushCount();
    KV_LockFile lock(Name("run.lock"), "process 17", true);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_EQ(W32SI_GetFileFlushCount(), before);
    EXPECT_EQ(Contents(Folder.Path("run.lock_id")), "process 17");
}

TEST_F(LockFile, CompanionNames) {
    struct Case {
        const char *lock;
        const char *companion;
    } cases[] = {{"run.lock", "run.lock_id"}, {"run", "run._id"}, {"case.v2.lock", "case.v2.lock_id"}};
    for (const Case &c : cases) {
        KV_LockFile lock(Name(c.lock), "me", true);
        EXPECT_TRUE(Exists(Folder.Path(c.companion))) << c.lock;
        EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name(c.lock))), "me") << c.lock;
        lock.Unlock();
        EXPECT_FALSE(Exists(Folder.Path(c.companion))) << c.lock;
    }
}

TEST_F(LockFile, AnEmptyLockerIdWritesNoCompanion) {
    KV_LockFile lock(Name("case.lock"), "", true);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(Exists(Folder.Path("case.lock_id")));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("case.lock"))), "");
}

// A companion left behind (a holder that crashed, a copied folder) names someone who no longer
// holds the lock: whoever takes the lock next replaces it, with an id or without.
TEST_F(LockFile, AStaleCompanionNeverOutlivesTheNextLock) {
    for (const char *id : {"", "the new holder"}) {
        SCOPED_TRACE(id);
        { std::ofstream(Folder.Path("case.lock_id")) << "someone who crashed"; }
        KV_LockFile lock(Name("case.lock"), id, true);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("case.lock"))), id);
    }
}

TEST_F(LockFile, ACompanionThatCannotBeWrittenDoesNotFailTheLock) {
    // A folder in the companion's place.
    std::filesystem::create_directories(Folder.Path("case.lock_id"));
    KV_LockFile lock;
    EXPECT_TRUE(lock.Lock(Name("case.lock"), "me"));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("case.lock"))), "");
}

TEST_F(LockFile, LockingAgainReleasesTheFirstLock) {
    KV_LockFile lock(Name("a.lock"), "a", true);
    ASSERT_TRUE(lock.Lock(Name("b.lock"), "b"));
    EXPECT_FALSE(Exists(Folder.Path("a.lock")));
    EXPECT_FALSE(Exists(Folder.Path("a.lock_id")));
    EXPECT_TRUE(Exists(Folder.Path("b.lock")));
    KV_LockFile other;
    EXPECT_TRUE(other.Lock(Name("a.lock"), "a"));
    EXPECT_FALSE(other.Lock(Name("b.lock"), "b"));
}

// The locker id is the user's contact details: the failure names the lock file, and the id goes to
// the log alone, never into the message a user sees or sends on.
TEST_F(LockFile, AFolderThatDoesNotExistRaisesOnlyWhenAsked) {
    const KV_FileName missing = Name("missing/case.lock");
    const std::string path = Str(missing.GetAbsolutePathName());
    const std::string contact = "Jane Roe\njane@example.org";
    DebugLogCapture log;
    const std::string failure = DescribeFailure([&] { KV_LockFile lock(missing, contact.c_str(), true); });
    EXPECT_EQ(failure.rfind("Function CreateFile Failed|", 0), 0u) << failure;
    EXPECT_NE(failure.find("This error occurred while attempting to create lock file \"" + path + "\""),
              std::string::npos)
        << failure;
    for (const char *personal : {"Jane Roe", "jane@example.org", "LockerIdInformation"})
        EXPECT_EQ(failure.find(personal), std::string::npos) << personal << " in: " << failure;
    EXPECT_NE(
        log.Text().find("The lock file \"" + path + "\" was to hold the locker id \"" + contact + "\"."),
        std::string::npos)
        << log.Text();

    KV_LockFile quiet(missing, "jane", false);
    EXPECT_FALSE(quiet.IsLocked());
    EXPECT_FALSE(quiet.Lock(missing, "jane"));
}

// A folder in which no file can be made: the attempt tells it from a lock held by another, and
// Lock raises it as any other failure to create the file. Nothing is left in the folder.
TEST_F(LockFile, AFolderThatCannotBeWrittenIsToldApartFromAHeldLock) {
    const std::filesystem::path folder = Folder.Path("shelf");
    std::filesystem::create_directories(folder);
    std::ofstream(Folder.Path("shelf/held.lock")) << "";
    KV_LockFile holder;
    ASSERT_TRUE(holder.Lock(Name("shelf/live.lock"), "holder"));
    // A lock file left behind by a holder that died, which the folder now keeps.
    using std::filesystem::perms;
    std::filesystem::permissions(Folder.Path(""), perms::owner_all | perms::group_exec | perms::others_exec);
    std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read | perms::others_exec);
    struct Case {
        const char *lock;
        KV_LockFile::Outcome outcome;
    } const cases[] = {
        {"shelf/new.lock", KV_LockFile::Outcome::FolderNotWritable},
        {"shelf/held.lock", KV_LockFile::Outcome::FolderNotWritable},
        {"shelf/live.lock", KV_LockFile::Outcome::HeldElsewhere},
    };
    {
        OrdinaryUserFileChecks ordinary;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.lock);
            KV_LockFile lock;
            EXPECT_EQ(lock.TryLock(Name(c.lock), "me"), c.outcome);
            EXPECT_FALSE(lock.IsLocked());
        }
        KV_LockFile raising;
        EXPECT_EQ(DescribeFailure([&] {
                      raising.Lock(Name("shelf/new.lock"), "me");
                  }).rfind("Function CreateFile Failed|", 0),
                  0u);
        // A stale lock the folder keeps stays, for Lock, a lock that cannot be had.
        EXPECT_FALSE(raising.Lock(Name("shelf/held.lock"), "me"));
        KV_LockFile quiet(Name("shelf/new.lock"), "me", false);
        EXPECT_FALSE(quiet.IsLocked());
    }
    std::filesystem::permissions(folder, perms::owner_all);
    EXPECT_FALSE(Exists(Folder.Path("shelf/new.lock")));
    EXPECT_FALSE(Exists(Folder.Path("shelf/new.lock_id")));
    EXPECT_TRUE(Exists(Folder.Path("shelf/held.lock")));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("shelf/live.lock"))), "holder");
    // A writable folder answers the lock taken, and a missing one fails without raising only when
    // other errors are not raised.
    KV_LockFile fresh;
    EXPECT_EQ(fresh.TryLock(Name("shelf/new.lock"), ""), KV_LockFile::Outcome::Locked);
    EXPECT_TRUE(fresh.IsLocked());
    KV_LockFile quiet(Name("other.lock"), "", false);
    EXPECT_EQ(quiet.TryLock(Name("missing/case.lock"), ""), KV_LockFile::Outcome::Failed);
    EXPECT_THROW(KV_LockFile().TryLock(Name("missing/case.lock"), ""), KV_Exception);
}

TEST_F(LockFile, ALockFileLeftBehindByNoHolderIsTakenOver) {
    // A lock file and companion of a holder that is gone, as after a crash.
    std::ofstream(Folder.Path("case.lock")) << "";
    std::ofstream(Folder.Path("case.lock_id")) << "old holder";
    KV_LockFile lock;
    ASSERT_TRUE(lock.Lock(Name("case.lock"), "new holder"));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(Name("case.lock"))), "new holder");
    KV_LockFile other;
    EXPECT_FALSE(other.Lock(Name("case.lock"), "other"));
}

TEST_F(LockFile, ARelativeNameIsReleasedInItsOwnFolder) {
    std::filesystem::create_directories(Folder.Path("case"));
    std::filesystem::create_directories(Folder.Path("elsewhere"));
    KV_LockFile lock;
    {
        KV_TemporaryDirectoryChange here(KV_String(Folder.ProgramPath("case").c_str()));
        ASSERT_TRUE(lock.Lock(KV_FileName("run.lock"), "me"));
    }
    // Files of the same names in the folder that is current when the lock goes are not touched.
    std::ofstream(Folder.Path("elsewhere/run.lock")) << "data";
    std::ofstream(Folder.Path("elsewhere/run.lock_id")) << "someone else";
    {
        KV_TemporaryDirectoryChange there(KV_String(Folder.ProgramPath("elsewhere").c_str()));
        lock.Unlock();
    }
    EXPECT_FALSE(Exists(Folder.Path("case/run.lock")));
    EXPECT_FALSE(Exists(Folder.Path("case/run.lock_id")));
    EXPECT_EQ(Contents(Folder.Path("elsewhere/run.lock")), "data");
    EXPECT_EQ(Contents(Folder.Path("elsewhere/run.lock_id")), "someone else");
}

// Another process holds the lock until it is killed; the lock it leaves behind is stale and is
// taken over, and its companion is replaced.
TEST_F(LockFile, ALockWhoseHolderWasKilledIsTakenOver) {
    const KV_FileName lockName = Name("case.lock");
    const std::string ready = Folder.ProgramPath("ready");
    ASSERT_EQ(mkfifo(Folder.Path("ready").c_str(), 0600), 0);
    // Open for reading and writing: neither this open nor the child's blocks, and the child sees
    // an error on its end only once this end is closed.
    const int readyFd = open(Folder.Path("ready").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(readyFd, 0);

    SetEnvironmentVariableA(ChildLockVariable, lockName.GetPathName().GetCharPtr());
    SetEnvironmentVariableA(ChildReadyVariable, ready.c_str());
    std::string line = W32SI_QuoteArgument(Str(KV_GetContainingExecutableFileName().GetPathName())) +
                       " --gtest_also_run_disabled_tests --gtest_brief=1"
                       " --gtest_filter=KV_LockFileChild.DISABLED_HoldLockUntilKilled";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableA(ChildLockVariable, nullptr);
    SetEnvironmentVariableA(ChildReadyVariable, nullptr);
    ASSERT_TRUE(started);
    CloseHandle(process.hThread);

    // The child's answer, with a time limit in case it never comes.
    char answer = 0;
    struct pollfd p {
        readyFd, POLLIN, 0
    };
    if (poll(&p, 1, 30000) == 1) {
        EXPECT_EQ(read(readyFd, &answer, 1), 1);
    }
    EXPECT_EQ(answer, '1');

    KV_LockFile mine;
    EXPECT_FALSE(mine.Lock(lockName, "parent"));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(lockName)), "child");

    ASSERT_TRUE(TerminateProcess(process.hProcess, 9));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    close(readyFd);
    // A killed holder cannot delete its files.
    EXPECT_TRUE(Exists(Folder.Path("case.lock")));

    ASSERT_TRUE(mine.Lock(lockName, "parent"));
    EXPECT_EQ(Str(KV_LockFile::GetLockerIdInformation(lockName)), "parent");
    KV_LockFile other;
    EXPECT_FALSE(other.Lock(lockName, "other"));
}

// Run only as the child of the test above: takes the lock, says so, and keeps it until it is
// killed (or, should the parent be gone, until the parent's end of the pipe closes).
TEST(KV_LockFileChild, DISABLED_HoldLockUntilKilled) {
    const char *lockName = std::getenv(ChildLockVariable);
    const char *ready = std::getenv(ChildReadyVariable);
    if (!lockName || !ready)
        GTEST_SKIP() << "started without a lock to hold";
    KV_LockFile lock(KV_FileName(sondrel_test::ProgramText(lockName).c_str()), "child", true);
    const int fd = open(ready, O_WRONLY);
    ASSERT_GE(fd, 0);
    const char answer = lock.IsLocked() ? '1' : '0';
    ASSERT_EQ(write(fd, &answer, 1), 1);
    struct pollfd p {
        fd, 0, 0
    };
    poll(&p, 1, 60000);
    close(fd);
}

} // namespace
