// Lock files: created exclusively and held by an advisory lock while open; a second holder is
// refused, in this process and in another; a lock whose holder was killed is stale and taken over.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "KernelTestSupport.h"

namespace {

const std::string kChild = sondrel_test::ProgramText(KERNEL_CHILD_PROGRAM);

class LockFiles : public KernelTest {
protected:
    static HANDLE Lock(const std::string &path) {
        return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                           nullptr);
    }
    // Starts a child that takes the lock and waits; answers its handle once it holds the lock.
    HANDLE StartHolder(const std::string &lock) {
        std::string fifo = Path("ready");
        EXPECT_EQ(mkfifo(sondrel_test::SystemText(fifo).c_str(), 0600), 0);
        // Opened for reading and writing, the pipe neither blocks here nor reports an end before
        // the child has written.
        int fd = open(sondrel_test::SystemText(fifo).c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        std::string line = W32SI_QuoteArgument(kChild) + " hold-lock " + W32SI_QuoteArgument(lock) + " " +
                           W32SI_QuoteArgument(fifo);
        HANDLE process = StartProcess(line);
        EXPECT_NE(process, nullptr);
        struct pollfd p {
            fd, POLLIN, 0
        };
        char c = 0;
        // The child's answer, with a time limit in case it never comes.
        if (poll(&p, 1, 20000) == 1) {
            EXPECT_EQ(read(fd, &c, 1), 1);
        }
        close(fd);
        EXPECT_EQ(c, '1');
        return process;
    }
};

TEST_F(LockFiles, ASecondHolderInThisProcessIsRefused) {
    std::string lock = Path("case.lock");
    HANDLE first = Lock(lock);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Lock(lock), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(W32SI_IsLockFileHeld(lock.c_str()));
    EXPECT_FALSE(W32SI_RemoveStaleLockFileA(lock.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_FALSE(Exists(lock));
    HANDLE again = Lock(lock);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(LockFiles, AHolderInAnotherProcessExcludesUntilItDiesThenTheLockIsStale) {
    std::string lock = Path("case.lock");
    HANDLE holder = StartHolder(lock);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(Lock(lock), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // Even an open of the existing file is refused: the holder shares nothing.
    EXPECT_EQ(CreateFileA(lock.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFileA(lock.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(W32SI_IsLockFileHeld(lock.c_str()));
    EXPECT_FALSE(W32SI_RemoveStaleLockFileA(lock.c_str()));

    ASSERT_TRUE(TerminateProcess(holder, 9));
    CloseHandle(holder);
    EXPECT_TRUE(Exists(lock)); // a killed holder cannot delete its lock file
    EXPECT_FALSE(W32SI_IsLockFileHeld(lock.c_str()));
    EXPECT_TRUE(W32SI_RemoveStaleLockFileA(lock.c_str()));
    HANDLE mine = Lock(lock);
    ASSERT_NE(mine, INVALID_HANDLE_VALUE);
    CloseHandle(mine);
    EXPECT_FALSE(W32SI_RemoveStaleLockFileA(lock.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(LockFiles, AProgramThatEndsWithoutClosingItsLockLeavesNoLockFile) {
    for (const char *how : {"return", "exit"}) {
        std::string lock = Path(std::string("ending-") + how + ".lock");
        std::string line =
            W32SI_QuoteArgument(kChild) + " leave-open " + W32SI_QuoteArgument(lock) + " " + how;
        HANDLE process = StartProcess(line);
        ASSERT_NE(process, nullptr);
        EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        EXPECT_EQ(code, std::string(how) == "exit" ? 5u : 6u);
        CloseHandle(process);
        EXPECT_FALSE(Exists(lock)) << how;
    }
}

} // namespace
