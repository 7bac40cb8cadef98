/*
 * Drives the process-wide progress service through a hook that records each display call as a
 * word, then compares the words with the expected sequence. Tasks enter a shared table when
 * constructed and leave it when destroyed, and hooks are called at those moments and when an
 * update is due. The fixture sets the three delays so that time plays no part unless a test asks
 * for it. It also puts the service's static state back afterwards, since that state outlives each
 * test.
 */
#include "KV_ProgressReportService.h"

#include "KVTestSupport.h"
#include "KVTimerTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using M = KV_ProgressReportService_Manager;

// Records every call as a word: "D", "E", or "U:" and the innermost task's message.
class RecordingHook : public KV_ProgressReportService_DisplayHook {
public:
    // The name is put before each word, so a hook named "c" records "cD" and can be told from the
    // unnamed primary in the shared list.
    explicit RecordingHook(const char *name) : Name(name) {}
    void Display() override { Calls.push_back(Name + "D"); }
    void Erase() override { Calls.push_back(Name + "E"); }
    void Update(const KV_ProgressReportService_Status &Status) override {
        Calls.push_back(Name + "U:" + Str(Status.GetMessage(-1)));
        // The word is recorded before the throw, so a failing update still shows in Calls.
        if (ThrowOnUpdate)
            throw std::runtime_error("hook failed");
    }
    std::string Name;
    bool ThrowOnUpdate = false;
    // One list for all hooks, so that the order of calls between hooks can be compared as well. It
    // keeps its words from test to test until SetUp clears it.
    static std::vector<std::string> Calls;
};
std::vector<std::string> RecordingHook::Calls;

KV_ElapsedTime Ms(int64_t ms) {
    return KV_ElapsedTime(ms);
}

// The service is process-wide: each test starts with no hooks, no tasks and the cancel flag clear.
class ProgressTest : public TimerWindowTest {
protected:
    void SetUp() override {
        TimerWindowTest::SetUp();
        RecordingHook::Calls.clear();
        KV_ResetCancelCurrentOperation();
        // With no appear delay the first task is displayed inside its own constructor, and with no
        // erase delay the display goes as the last task ends. The update interval of an hour keeps
        // ordinary updates from falling due during a test.
        KV_ProgressReportService_SetAppearDelay(Ms(0));
        KV_ProgressReportService_SetUpdateInterval(Ms(3600000));
        KV_ProgressReportService_SetEraseDelay(Ms(0));
        // Hooks may be registered only while no task runs, so this has to happen before the test
        // body makes its first task.
        KV_ProgressReportService_RegisterPrimaryDisplayHook(&Primary);
    }
    void TearDown() override {
        // The timer is stopped first, so that a pending erase cannot fire once the hooks are gone.
        M::StopDelayedEraseTimer();
        M::ProgressIndicatorDisplayed = false;
        // Primary dies with the fixture, so the service must not keep a pointer to it.
        KV_ProgressReportService_RegisterPrimaryDisplayHook(nullptr);
        // Secondary hooks are locals of the test bodies and are already destroyed here. Dropping
        // the count forgets them without calling them.
        M::NumSecondaryDisplayHooks = 0;
        M::AnyDisplayHooks = false;
        M::SetBlockSecondaryDisplayHooks(false);
        KV_ProgressReportService_SetAppearDelay(Ms(100));
        KV_ProgressReportService_SetUpdateInterval(Ms(100));
        KV_ProgressReportService_SetEraseDelay(Ms(100));
        KV_ResetCancelCurrentOperation();
        TimerWindowTest::TearDown();
    }
    using Calls = std::vector<std::string>;
    RecordingHook Primary{""};
};

} // namespace

TEST_F(ProgressTest, WithoutHooksTasksOnlyAnswerTheCancelFlag) {
    KV_ProgressReportService_RegisterPrimaryDisplayHook(nullptr);
    // The flag is cleared here directly, so the test does not depend on whether removing the hook
    // clears it.
    M::AnyDisplayHooks = false;
    KV_ProgressReportService_Task task("Working", 10);
    // Without hooks a task does not enter the table at all, yet its methods still return the
    // cancel flag.
    EXPECT_EQ(M::NumActiveTasks, 0);
    EXPECT_FALSE(task.IncrementNumStepsComplete());
    KV_CancelCurrentOperation();
    EXPECT_TRUE(task.Update());
    EXPECT_TRUE(KV_ProgressReportService_Update());
    EXPECT_TRUE(KV_ProgressReportService_BeginLengthyOperation());
    EXPECT_TRUE(RecordingHook::Calls.empty());
}

// The hour-long delay cannot pass within the test. As nothing was displayed, the end of the task
// must not record an "E" either.
TEST_F(ProgressTest, ATaskEndingBeforeTheAppearDelayShowsNothing) {
    KV_ProgressReportService_SetAppearDelay(Ms(3600000));
    {
        KV_ProgressReportService_Task task("Quick");
        task.Update();
        task.IncrementNumStepsComplete();
    }
    EXPECT_TRUE(RecordingHook::Calls.empty());
}

TEST_F(ProgressTest, NestedTasksUpdateWhenDue) {
    KV_ProgressReportService_Task outer("Outer", 4);
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "U:Outer"}));
    {
        KV_ProgressReportService_Task inner("Inner", 10, KV_ProgressReportService_TaskOption_ShowStepCount);
        // The update interval has not passed: nothing more is shown.
        inner.UpdateNumStepsComplete(3);
        // Still the two words from the outer task: neither the start of a nested task nor its step
        // count forces an update.
        EXPECT_EQ(RecordingHook::Calls.size(), 2u);
        const KV_ProgressReportService_Status status;
        EXPECT_EQ(status.GetNumActiveTasks(), 2);
        EXPECT_EQ(Str(status.GetMessage(0)), "Outer");
        // Index 0 is the outermost task and -1 the innermost. The step count option adds "3 of 10"
        // to the message, and the same numbers give the fraction 0.3 below.
        EXPECT_EQ(Str(status.GetMessage(-1)), "Inner 3 of 10");
        EXPECT_EQ(status.GetId(1), status.GetId(0) + 1);
        EXPECT_DOUBLE_EQ(status.GetFractionComplete(1), 0.3);
        EXPECT_TRUE(status.GetDisplayFractionComplete(1));
        // An update at once, due or not.
        KV_ProgressReportService_BeginLengthyOperation();
        EXPECT_EQ(RecordingHook::Calls.back(), "U:Inner 3 of 10");
    }
    // With no interval, and after the forced update that follows, the changed message reaches the
    // hook from UpdateMessage itself.
    KV_ProgressReportService_SetUpdateInterval(Ms(0));
    KV_ProgressReportService_BeginLengthyOperation();
    outer.UpdateMessage("Outer again");
    EXPECT_EQ(RecordingHook::Calls.back(), "U:Outer again");
}

TEST_F(ProgressTest, FractionCompleteIsClamped) {
    KV_ProgressReportService_Task task("Counting", 10);
    // Made before the updates below and yet showing their results: a status reads the live table
    // and is not a snapshot.
    const KV_ProgressReportService_Status status;
    // 12 of 10 steps would be 1.2 and -3 of 10 would be -0.3; they are answered as 1 and 0. A
    // total of zero gives 0 and no displayed fraction.
    task.UpdateNumStepsComplete(12);
    EXPECT_DOUBLE_EQ(status.GetFractionComplete(-1), 1.0);
    task.UpdateNumStepsComplete(-3);
    EXPECT_DOUBLE_EQ(status.GetFractionComplete(-1), 0.0);
    task.UpdateTotalNumSteps(0);
    EXPECT_FALSE(status.GetDisplayFractionComplete(-1));
    EXPECT_DOUBLE_EQ(status.GetFractionComplete(-1), 0.0);
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    // With one active task the only index from the front is 0, so 1 fails the assertion, which the
    // chosen action turns into an exception.
    EXPECT_THROW(status.GetMessage(1), KV_Exception);
}

TEST_F(ProgressTest, CancelFlagIsAnsweredUntilReset) {
    KV_ProgressReportService_Task task("Long", 100);
    EXPECT_FALSE(task.IncrementNumStepsComplete());
    KV_CancelCurrentOperation();
    EXPECT_TRUE(KV_CurrentOperationCanceled());
    // Reading the flag does not clear it: every call up to the reset still answers true.
    EXPECT_TRUE(task.IncrementNumStepsComplete());
    EXPECT_TRUE(task.UpdateMessage("Still"));
    EXPECT_TRUE(task.UpdateTotalNumSteps(200));
    EXPECT_TRUE(KV_ProgressReportService_Update());
    KV_ResetCancelCurrentOperation();
    EXPECT_FALSE(task.Update());
}

TEST_F(ProgressTest, EraseAtOnceWithoutEraseDelay) {
    { KV_ProgressReportService_Task task("One"); }
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "U:One", "E"}));
}

TEST_F(ProgressTest, BackToBackTasksKeepOneDisplayUntilTheEraseDelay) {
    KV_ProgressReportService_SetEraseDelay(Ms(100));
    { KV_ProgressReportService_Task task("First"); }
    // The first task ended at 0 ms and its erase was due at 100. The second begins and ends at 50,
    // which moves the erase to 150, so 99 ms more (149) shows nothing and the next one erases.
    Advance(50);
    { KV_ProgressReportService_Task task("Second"); }
    // The second task's message is shown although the hour-long update interval has not passed,
    // and without a second "D".
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "U:First", "U:Second"}));
    Advance(99);
    EXPECT_EQ(RecordingHook::Calls.size(), 3u);
    Advance(1);
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "U:First", "U:Second", "E"}));
    EXPECT_EQ(M::DelayedEraseTimer, nullptr);
    Advance(500);
    EXPECT_EQ(RecordingHook::Calls.size(), 4u);
}

TEST_F(ProgressTest, SecondaryHooksFollowThePrimaryUnlessBlocked) {
    RecordingHook cursor("c");
    KV_ProgressReportService_RegisterSecondaryDisplayHook(&cursor);
    { KV_ProgressReportService_Task task("A"); }
    // At each step the primary hook is called before the secondary one.
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "cD", "U:A", "cU:A", "E", "cE"}));
    RecordingHook::Calls.clear();
    EXPECT_FALSE(M::SetBlockSecondaryDisplayHooks(true));
    { KV_ProgressReportService_Task task("B"); }
    EXPECT_EQ(RecordingHook::Calls, (Calls{"D", "U:B", "E"}));
}

TEST_F(ProgressTest, HooksAreRegisteredOnlyWhileNoTaskRuns) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    KV_ProgressReportService_Task task("Busy");
    RecordingHook other("o");
    EXPECT_THROW(KV_ProgressReportService_RegisterPrimaryDisplayHook(&other), KV_Exception);
    EXPECT_THROW(KV_ProgressReportService_RegisterSecondaryDisplayHook(&other), KV_Exception);
}

TEST_F(ProgressTest, TasksEndingOutOfOrderAreAssertedAndRemoved) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    // Held by pointers so that the outer task can be destroyed first; plain locals would end in
    // reverse order.
    auto outer = std::make_unique<KV_ProgressReportService_Task>("Outer");
    auto inner = std::make_unique<KV_ProgressReportService_Task>("Inner");
    // The assertion fails inside a destructor, where an escaping exception would end the program,
    // so the action chosen above is to log and continue.
    outer.reset();
    EXPECT_NE(log.Text().find("ActiveTaskTable"), std::string::npos) << log.Text();
    const KV_ProgressReportService_Status status;
    ASSERT_EQ(status.GetNumActiveTasks(), 1);
    EXPECT_EQ(Str(status.GetMessage(0)), "Inner");
    inner.reset();
    EXPECT_EQ(M::NumActiveTasks, 0);
}

TEST_F(ProgressTest, AHookFailingAsATaskBeginsLeavesNoTaskBehind) {
    Primary.ThrowOnUpdate = true;
    // C++ runs no destructor for an object whose constructor throws, so the constructor itself has
    // to take its entry out of the table.
    EXPECT_THROW(KV_ProgressReportService_Task("Doomed"), std::runtime_error);
    EXPECT_EQ(M::NumActiveTasks, 0);
    Primary.ThrowOnUpdate = false;
    { KV_ProgressReportService_Task task("Fine"); }
    EXPECT_EQ(M::NumActiveTasks, 0);
}

TEST_F(ProgressTest, ARemovedPrimaryHookIsNotCalled) {
    RecordingHook cursor("c");
    KV_ProgressReportService_RegisterSecondaryDisplayHook(&cursor);
    // Registration returns the hook it replaces. The secondary hook goes on being driven with no
    // primary present.
    EXPECT_EQ(KV_ProgressReportService_RegisterPrimaryDisplayHook(nullptr), &Primary);
    { KV_ProgressReportService_Task task("Only the cursor"); }
    EXPECT_EQ(RecordingHook::Calls, (Calls{"cD", "cU:Only the cursor", "cE"}));
}
