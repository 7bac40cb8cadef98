/*
 * Runs a staged startup and shutdown service and checks call order, recovery from a throwing
 * callback and refusal of stages out of order. The callbacks append to one shared list, which the
 * scenarios compare with the expected sequence. Each scenario ends its process with an exit code:
 * 0 means success, and in the stages scenario the other codes tell which check failed.
 */
#include "KV_InitializationService.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Shared record of callback calls. For stage 5, First adds 5, Second adds -5 and Late adds 105, so
// an entry shows both who ran and when.
std::vector<int> Calls;
bool ThrowInStageEight = true;

void Late(KV_InitializationService::StageType stage) {
    Calls.push_back(100 + stage);
}

void First(KV_InitializationService::StageType stage) {
    Calls.push_back(stage);
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KV_InitializationService::Register(Late);
    if (stage == KV_InitializationService::Stage_DeinitializeInteractive && ThrowInStageEight) {
        // Cleared before throwing, so the callback fails once and the retry of the same stage
        // succeeds.
        ThrowInStageEight = false;
        throw std::runtime_error("not yet");
    }
}

void Second(KV_InitializationService::StageType stage) {
    // The service must already report the stage as current while its callbacks run; otherwise the
    // extra 999 spoils the comparison.
    if (KV_InitializationService::GetStageCurrentlyExecuting() != stage)
        Calls.push_back(999);
    Calls.push_back(-stage);
}

using S = KV_InitializationService;

// The service is process-wide; each scenario runs in a child process of its own.
void RunAllStages() {
    S::Register(First);
    S::Register(Second);
    for (int s = 1; s <= 7; ++s)
        S::PerformStage(static_cast<S::StageType>(s));
}

[[noreturn]] void StagesScenario() {
    if (S::GetStartupTimeInMicroseconds() != 0)
        std::exit(8);
    RunAllStages();
    // Callbacks run in the order they were registered. Late, registered from within First, appears
    // from stage 4 on and behind the other two.
    const std::vector<int> expected = {1, -1, 2, -2, 3, -3, 4, -4, 104, 5, -5, 105, 6, -6, 106, 7, -7, 107};
    if (Calls != expected)
        std::exit(2);
    if (S::GetMostRecentStageCompleted() != 7 || S::GetStageCurrentlyExecuting() != 0)
        std::exit(3);
    if (S::GetStartupTimeInMicroseconds() < 0)
        std::exit(4);
    try {
        S::PerformStage(S::Stage_DeinitializeInteractive);
        std::exit(5);
    } catch (const std::runtime_error &) {
    }
    // A stage that threw counts as not started: the latest one is 7 again, so the same stage may
    // be performed once more.
    if (S::IsApplicationIrrevocablyShuttingDown() || S::GetMostRecentStageStarted() != 7)
        std::exit(6);
    S::PerformStage(S::Stage_DeinitializeInteractive);
    if (!S::IsApplicationIrrevocablyShuttingDown())
        std::exit(7);
    std::exit(0);
}

[[noreturn]] void OutOfOrderScenario() {
    S::PerformStage(S::Stage_InitializeDefinition);
    int failures = 0;
    // With only stage 1 done, 1 is a repeat, 3 skips stage 2, and 14 and 0 are no valid stages.
    // All four must throw and leave stage 1 as the latest completed.
    for (const int s : {1, 3, 14, 0}) {
        try {
            S::PerformStage(static_cast<S::StageType>(s));
        } catch (const KV_Exception &) {
            ++failures;
        }
    }
    std::exit(failures == 4 && S::GetMostRecentStageCompleted() == 1 ? 0 : 1);
}

[[noreturn]] void ShutdownScenario() {
    // Without this, First would throw during the shutdown stages.
    ThrowInStageEight = false;
    RunAllStages();
    S::PerformDeinitializeStagesInResponseToOperatingSystemShutdown();
    const size_t after = Calls.size();
    // After the shutdown path a further request must neither throw nor call any callback, hence
    // the unchanged size of the list.
    S::PerformStage(S::Stage_DeinitializeGlobal);
    std::exit(after == Calls.size() && S::GetMostRecentStageCompleted() == 13 ? 0 : 1);
}

} // namespace

TEST(KV_InitializationServiceDeathTest, StagesRunInOrderAndCallEveryCallback) {
    EXPECT_EXIT(StagesScenario(), testing::ExitedWithCode(0), "");
}

TEST(KV_InitializationServiceDeathTest, OutOfOrderStagesAreAsserted) {
    EXPECT_EXIT(OutOfOrderScenario(), testing::ExitedWithCode(0), "");
}

TEST(KV_InitializationServiceDeathTest, ShutdownPathMakesTheServiceInert) {
    EXPECT_EXIT(ShutdownScenario(), testing::ExitedWithCode(0), "");
}
