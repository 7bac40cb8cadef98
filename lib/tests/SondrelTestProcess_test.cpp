// The tests' runner of outside programs under a time limit: a program that ends in time answers
// its status and output; one that hangs, or leaves a helper holding its output open, is ended with
// everything it started, at the limit and not at the end of the test's own timeout.

#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using sondrel_test::Stream;

// Whether the process has ended (a zombie included) within a generous bound: watched through a
// process descriptor, so the answer comes the moment it ends.
bool EndsSoon(pid_t pid) {
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, 10000)) < 0 && errno == EINTR) {
    }
    close(fd);
    return ready > 0;
}

TEST(SondrelTestProcess, ATimeLimitEndsAHungProgramWithTheHelpersItStarted) {
    struct Case {
        const char *Script;
        Stream Out;
        std::chrono::milliseconds Limit;
        int ExitCode;
        bool TimedOut;
        std::string Output; // "$!" stands for the helper's process number the script prints
    };
    const Case cases[] = {
        {"echo done; exit 3", Stream::Capture, 30s, 3, false, "done\n"},
        {"echo started; exec sleep 60", Stream::Capture, 300ms, -1, true, "started\n"},
        {"exec sleep 60", Stream::Discard, 300ms, -1, true, ""},
        // The program itself ends at once; its helper keeps the output open.
        {"sleep 60 & echo $!", Stream::Capture, 300ms, -1, true, "$!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        const auto start = std::chrono::steady_clock::now();
        const sondrel_test::ProgramResult result =
            sondrel_test::RunProgram({"/bin/sh", "-c", c.Script}, c.Out, Stream::Inherit, c.Limit);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.TimedOut, c.TimedOut);
        if (c.Output != "$!") {
            EXPECT_EQ(result.Output, c.Output);
            continue;
        }
        const pid_t helper = std::stoi(result.Output);
        ASSERT_GT(helper, 1) << result.Output;
        EXPECT_TRUE(EndsSoon(helper)) << "the helper " << helper << " was left running";
    }
}

} // namespace
