// Child processes: exit codes, the still-active code, termination with a given code, the initial
// folder, programs found by the path given only, and command lines split by the Windows rules.

#include <fcntl.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "KernelTestSupport.h"

namespace {

const std::string kChild = sondrel_test::ProgramText(KERNEL_CHILD_PROGRAM);

class Processes : public KernelTest {
protected:
    HANDLE Start(const std::string &commandLine, const char *folder = nullptr) {
        return StartProcess(commandLine, folder);
    }
    static DWORD WaitAndGetCode(HANDLE h) {
        EXPECT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
        DWORD code = 12345;
        EXPECT_TRUE(GetExitCodeProcess(h, &code));
        return code;
    }
    static std::string Quoted(const std::string &s) { return W32SI_QuoteArgument(s); }
};

TEST_F(Processes, ExitCodesComeBackUnchanged) {
    for (int code : {0, 1, 2, 42, 255}) {
        HANDLE h = Start(Quoted(kChild) + " exit " + std::to_string(code));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(WaitAndGetCode(h), DWORD(code));
        // The code stays readable after the wait, by every handle to the process.
        DWORD again = 0;
        EXPECT_TRUE(GetExitCodeProcess(h, &again));
        EXPECT_EQ(again, DWORD(code));
        EXPECT_TRUE(CloseHandle(h));
    }
}

TEST_F(Processes, ARunningChildReportsStillActiveUntilItEnds) {
    std::string fifo = Path("go");
    ASSERT_EQ(mkfifo(sondrel_test::SystemText(fifo).c_str(), 0600), 0);
    HANDLE h = Start(Quoted(kChild) + " wait-fifo " + Quoted(fifo));
    ASSERT_NE(h, nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    HANDLE other = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, GetProcessId(h));
    ASSERT_NE(other, nullptr);
    int fd = open(sondrel_test::SystemText(fifo).c_str(), O_WRONLY); // blocks until the child reads
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "7", 1), 1);
    close(fd);
    EXPECT_EQ(WaitAndGetCode(h), 7u);
    EXPECT_EQ(WaitAndGetCode(other), 7u); // an opened handle sees the same end
    CloseHandle(other);
    CloseHandle(h);
}

// A virtual clock of the test's own, in microseconds, moved on only by the waits.
std::atomic<ULONGLONG> gVirtualMicroseconds{0};
ULONGLONG ReadVirtualClock() {
    return gVirtualMicroseconds.load();
}
void AdvanceVirtualClock(ULONGLONG milliseconds) {
    gVirtualMicroseconds += milliseconds * 1000;
}

TEST_F(Processes, AWaitOnAChildMovesAVirtualClockOnByTheTimeWaited) {
    std::string fifo = Path("go");
    ASSERT_EQ(mkfifo(sondrel_test::SystemText(fifo).c_str(), 0600), 0);
    HANDLE h = Start(Quoted(kChild) + " wait-fifo " + Quoted(fifo));
    ASSERT_NE(h, nullptr);
    {
#if defined(__SANITIZE_ADDRESS__)
        // The kernel keeps every clock it was given alive for readers on other threads.
        const __lsan::ScopedDisabler keptAlive;
#endif
        W32SI_SetVirtualClock(&ReadVirtualClock, &AdvanceVirtualClock);
    }
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount64(), before) << "a look without waiting takes no time";
    EXPECT_EQ(WaitForSingleObject(h, 300), WAIT_TIMEOUT);
    const ULONGLONG waited = GetTickCount64() - before;
    W32SI_SetVirtualClock(nullptr, nullptr);
    EXPECT_GE(waited, 300u);
    EXPECT_LT(waited, 20000u);
    int fd = open(sondrel_test::SystemText(fifo).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "0", 1), 1);
    close(fd);
    EXPECT_EQ(WaitAndGetCode(h), 0u);
    CloseHandle(h);
}

TEST_F(Processes, TerminateEndsTheChildWithTheGivenCode) {
    std::string fifo = Path("never");
    ASSERT_EQ(mkfifo(sondrel_test::SystemText(fifo).c_str(), 0600), 0);
    HANDLE h = Start(Quoted(kChild) + " wait-fifo " + Quoted(fifo));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(TerminateProcess(h, 1));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(TerminateProcess(h, 3)); // it has ended: its code stays
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 1u);
    CloseHandle(h);
}

// Whether the child has been reaped: it is neither running nor left as a zombie.
bool Reaped(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

// A child that ends is reaped at once, whether its handles were closed while it ran or one is
// still held without a wait (as a program that starts another and carries on does): no zombie
// stays while the program runs on, and a held handle still reads the exit code.
TEST_F(Processes, AnEndedChildIsReapedAtOnceWithOrWithoutAHandle) {
    for (const bool keepHandle : {false, true}) {
        SCOPED_TRACE(keepHandle ? "handle held" : "handles closed");
        std::string fifo = Path(keepHandle ? "kept" : "closed");
        ASSERT_EQ(mkfifo(sondrel_test::SystemText(fifo).c_str(), 0600), 0);
        HANDLE h = Start(Quoted(kChild) + " wait-fifo " + Quoted(fifo));
        ASSERT_NE(h, nullptr);
        const pid_t pid = pid_t(GetProcessId(h));
        if (!keepHandle) {
            EXPECT_TRUE(CloseHandle(h));
        }
        int fd = open(sondrel_test::SystemText(fifo).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "9", 1), 1);
        close(fd);
        // The child's end is an event in another thread of this process: wait for it, bounded.
        siginfo_t info{};
        waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Reaped(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_TRUE(Reaped(pid));
        if (keepHandle) {
            DWORD code = 0;
            EXPECT_TRUE(GetExitCodeProcess(h, &code));
            EXPECT_EQ(code, 9u);
            EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
            CloseHandle(h);
        }
    }
}

TEST_F(Processes, TheInitialFolderIsHonoured) {
    ASSERT_TRUE(CreateDirectoryA(Path("Run Folder").c_str(), nullptr));
    HANDLE h = Start(Quoted(kChild) + " cwd out.txt", Path("run folder").c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitAndGetCode(h), 0u);
    CloseHandle(h);
    // The child writes the folder as the system names it.
    EXPECT_EQ(Read(Path("Run Folder/out.txt")), DiskPath("Run Folder"));
    EXPECT_EQ(Start(Quoted(kChild) + " exit 0", Path("nowhere").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST_F(Processes, AProgramIsFoundByThePathGivenAndNeverInTheCurrentFolder) {
    std::string copy = Path("childcopy");
    ASSERT_TRUE(CopyFileA(kChild.c_str(), copy.c_str(), TRUE)); // a copied program stays runnable
    char cwd[4096];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    EXPECT_EQ(Start("childcopy exit 3"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE h = Start("./childcopy exit 3");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitAndGetCode(h), 3u);
    CloseHandle(h);
    SetCurrentDirectoryA(cwd);
    EXPECT_EQ(Start(Quoted(Path("missing")) + " exit 0"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Processes, StandardHandlesCanBeGivenToTheChild) {
    HANDLE out = CreateFileA(Path("out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    HANDLE h = StartProcess(Quoted(kChild) + " echo hello", nullptr, &si, TRUE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitAndGetCode(h), 0u);
    CloseHandle(h);
    CloseHandle(out);
    EXPECT_EQ(Read(Path("out.txt")), "hello");
}

// Arguments that the quoting must carry through a command line unchanged.
const std::vector<std::string> kTrickyArguments = {
    "plain",
    "two words",
    "",
    "\"quoted\"",
    "ends with backslash\\",
    "C:\\Program Files\\dir\\",
    "back\\\\slashes\\\\\"and quote",
    "\\\\server\\share",
    "tab\there",
    "a\"b",
    "\\\"",
    "trailing space ",
    "-LoadPlotSetGrid",
};

TEST(CommandLines, SplittingFollowsTheWindowsRules) {
    struct Case {
        const char *line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\My Programs\\prog\" \"x y\" z", {"C:\\My Programs\\prog", "x y", "z"}},
        {"prog \"\" end", {"prog", "", "end"}},
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},    // 2n+1 backslashes: n and a literal quote
        {"prog \"a\\\\\" b", {"prog", "a\\", "b"}}, // 2n backslashes: n, and the quote closes
        {"prog a\\b\\\\c", {"prog", "a\\b\\\\c"}},  // backslashes not before a quote are literal
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"prog ab\"c d\"e", {"prog", "abc de"}},
        {"  prog\t a  ", {"prog", "a"}},
        {"C:\\dir\\prog\\ x", {"C:\\dir\\prog\\", "x"}}, // the program name has no escapes
    };
    for (const Case &c : cases)
        EXPECT_EQ(W32SI_SplitCommandLine(c.line), c.args) << c.line;
    std::vector<std::string> args = {"C:\\Program Files\\tool"};
    args.insert(args.end(), kTrickyArguments.begin(), kTrickyArguments.end());
    EXPECT_EQ(W32SI_SplitCommandLine(W32SI_BuildCommandLine(args).c_str()), args);
}

TEST_F(Processes, QuotedArgumentsReachTheChildUnchanged) {
    std::string line = Quoted(kChild) + " args " + Quoted(Path("args.bin"));
    for (const std::string &a : kTrickyArguments)
        line += " " + Quoted(a);
    HANDLE h = Start(line);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitAndGetCode(h), 0u);
    CloseHandle(h);
    std::string expected;
    for (const std::string &a : kTrickyArguments)
        expected += a + '\0';
    EXPECT_EQ(Read(Path("args.bin")), expected);

    // The child's own command line, rebuilt from its arguments, splits back into them. The
    // system's arguments are taken whole, so a double quote in one is a letter, held as the byte
    // that holds a name's double quote.
    h = Start(Quoted(kChild) + " cmdline " + Quoted(Path("cmd.txt")) + " \"x y\" \"\" q\\\"");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitAndGetCode(h), 0u);
    CloseHandle(h);
    std::vector<std::string> got = W32SI_SplitCommandLine(Read(Path("cmd.txt")).c_str());
    EXPECT_EQ(got, (std::vector<std::string>{kChild, "cmdline", Path("cmd.txt"), "x y", "", "q\x81"}));
}

} // namespace
