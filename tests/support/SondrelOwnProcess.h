// Tests that must have their process to themselves: a whole framework program's start-up and
// shut-down run once in a process, and leave behind them a framework that no later test can use
// (its metrics and registries released). Such a test runs in place when its test program runs it
// alone, as ctest does; in a run of more tests it runs again alone in a fresh copy of the test
// program, whose result becomes its own, so the tests after it find the process as it was.
// Header-only, like the process runner it uses.
#pragma once

#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace sondrel_test {

// The test program's own process: a child forked for a death test has another.
inline const pid_t TestProgramProcess = getpid();

// True when this process runs no test but the current one.
inline bool RunsAloneInItsProcess() {
    return ::testing::UnitTest::GetInstance()->test_to_run_count() == 1;
}

// The current test's full name, as --gtest_filter takes it.
inline std::string CurrentTestName() {
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string();
}

// Runs the current test alone in a fresh copy of this test program, in the same folder and
// environment, and reports its result here: a failure with the copy's output, or its skip. The
// copy gets no sharding and writes no report file of the test framework, which are this run's.
inline void RunCurrentTestAloneInAFreshProcess() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string name = CurrentTestName();
    if (error || name.empty()) {
        ADD_FAILURE() << "cannot start a fresh copy of the test program for " << name;
        return;
    }
    const ProgramResult copy = RunProgram(
        {self.string(), "--gtest_filter=" + name, "--gtest_also_run_disabled_tests", "--gtest_color=no"},
        Stream::Capture, Stream::Capture, std::chrono::milliseconds::zero(),
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER",
         "GTEST_REPEAT"});
    const bool ranOnce = copy.Output.find("[==========] 1 test from") != std::string::npos;
    if (copy.ExitCode != 0 || !ranOnce) {
        ADD_FAILURE() << name << " alone in a fresh process (exit " << copy.ExitCode << "):\n" << copy.Output;
        return;
    }
    const std::size_t skipped = copy.Output.find("[  SKIPPED ] " + name);
    if (skipped != std::string::npos) {
        // The reason the copy gave stands between its "Skipped" line and its verdict.
        const std::size_t reason = copy.Output.rfind(": Skipped\n", skipped);
        GTEST_SKIP() << (reason == std::string::npos
                             ? std::string("skipped")
                             : copy.Output.substr(reason + 10, skipped - (reason + 10)));
    }
}

} // namespace sondrel_test

// Begins a test that must have its process to itself (see above): in a process that runs other
// tests too, the test body runs in a fresh copy of the test program instead, and here it ends.
#define RUN_IN_A_PROCESS_OF_ITS_OWN()                                                                        \
    do {                                                                                                     \
        if (!::sondrel_test::RunsAloneInItsProcess()) {                                                      \
            ::sondrel_test::RunCurrentTestAloneInAFreshProcess();                                            \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)
