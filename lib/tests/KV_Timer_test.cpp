/*
 * Drives timers by moving time on with Advance(), so the number of ticks after each step can be
 * stated exactly. Most timers call CountTick(), and the fixture sets its shared counter back to 0
 * before each test. The later tests cover the edges: times the system cannot take, exceptions
 * inside a tick, and timers that outlive the window they depend on.
 */
#include "KV_Timer.h"

#include "KVTestSupport.h"
#include "KVTimerTestSupport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Global because CountTick() is passed as a plain function and has no object to count in.
int TickCount = 0;
void CountTick() {
    ++TickCount;
}

class TimerTest : public TimerWindowTest {
protected:
    void SetUp() override {
        TimerWindowTest::SetUp();
        TickCount = 0;
    }
};

KV_ElapsedTime Ms(int64_t ms) {
    return KV_ElapsedTime(ms);
}

// Destroys itself on its first tick, as a one-shot timer does.
class OneShot : public KV_Timer {
public:
    // The callback can stay empty because Tick() is overridden.
    explicit OneShot(int &ticks) : KV_Timer(Ms(50), KV_TimerCallback()), Ticks(ticks) {}
    void Tick() override {
        // The count comes before the delete: afterwards Ticks is gone, and neither this method nor
        // the code that called it may touch the object again.
        ++Ticks;
        delete this;
    }

private:
    int &Ticks;
};

} // namespace

TEST_F(TimerTest, FirstDelayThenPeriod) {
    // Ticks fall at 100, 1100, 2100 and 3100. The steps below stop at 99, 100, 1099, 1100 and
    // 3100, which gives 0, 1, 1, 2 and 4.
    KV_Timer timer(Ms(100), Ms(1000), &CountTick);
    Advance(99);
    EXPECT_EQ(TickCount, 0);
    Advance(1);
    EXPECT_EQ(TickCount, 1);
    Advance(999);
    EXPECT_EQ(TickCount, 1);
    Advance(1);
    EXPECT_EQ(TickCount, 2);
    Advance(2000);
    EXPECT_EQ(TickCount, 4);
}

TEST_F(TimerTest, AFirstDelayOfZeroTicksAtOnceThenSettlesIntoThePeriod) {
    KV_Timer timer(Ms(0), Ms(500), &CountTick);
    // A delay of zero still waits the shortest time a system timer can have. The period of 500
    // then counts from that first tick.
    Advance(USER_TIMER_MINIMUM);
    EXPECT_EQ(TickCount, 1);
    Advance(499);
    EXPECT_EQ(TickCount, 1);
    Advance(1);
    EXPECT_EQ(TickCount, 2);
}

TEST_F(TimerTest, KillAndDestroyStopTheTicks) {
    {
        KV_Timer timer(Ms(20), &CountTick);
        Advance(40);
        EXPECT_EQ(TickCount, 2);
        timer.KillTimer();
        Advance(100);
        EXPECT_EQ(TickCount, 2);
        // Killing a stopped timer again must do nothing, and so must the destructor that follows.
        timer.KillTimer();
    }
    {
        auto timer = std::make_unique<KV_Timer>(Ms(20), KV_TimerCallback(&CountTick));
        timer.reset();
        Advance(100);
        EXPECT_EQ(TickCount, 2);
    }
}

TEST_F(TimerTest, TimerMayDestroyItselfInItsTick) {
    int ticks = 0;
    // Not deleted here, since the object deletes itself. Had the timer gone on, 200 ms would have
    // held four ticks, three of them on a destroyed object.
    new OneShot(ticks);
    Advance(200);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, ChangeTimerInterval) {
    KV_Timer timer(Ms(100), &CountTick);
    Advance(60);
    // The same period without a pending first delay does not restart the timer.
    timer.ChangeTimerInterval(Ms(100));
    // 60 + 40 reaches the original due time of 100; a restart would have moved the tick to 160.
    // The change to 30 below does restart, so its ticks come 30, 60 and 90 after it.
    Advance(40);
    EXPECT_EQ(TickCount, 1);
    timer.ChangeTimerInterval(Ms(30));
    Advance(30);
    EXPECT_EQ(TickCount, 2);
    Advance(60);
    EXPECT_EQ(TickCount, 4);
}

TEST_F(TimerTest, ZeroPeriodIsHandedToTheSystem) {
    KV_Timer timer(Ms(0), &CountTick);
    Advance(USER_TIMER_MINIMUM);
    // Only a lower bound, because the system decides how often a period of zero fires.
    EXPECT_GE(TickCount, 1);
}

TEST_F(TimerTest, TooLongTimeSetsNoSystemTimer) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    // The constructor accepts 4294967295 ms without throwing but sets no system timer. The object
    // never ticks, and changing its interval fails an assertion.
    KV_Timer timer(Ms(4294967295LL), &CountTick);
    EXPECT_THROW(timer.ChangeTimerInterval(Ms(10)), KV_Exception);
    Advance(1000);
    EXPECT_EQ(TickCount, 0);
    EXPECT_THROW(KV_Timer(Ms(-1), &CountTick), KV_Exception);
    EXPECT_THROW(KV_Timer(Ms(-1), Ms(5), &CountTick), KV_Exception);
}

TEST_F(TimerTest, TicksAreDroppedWhileAFatalErrorIsProcessed) {
    KV_Timer timer(Ms(10), &CountTick);
    // Ticks that fall due while the flag is set are lost, not saved up: after it is cleared, the
    // next 10 ms bring one tick, not six.
    KV_CurrentlyProcessingFatalError = true;
    Advance(50);
    KV_CurrentlyProcessingFatalError = false;
    EXPECT_EQ(TickCount, 0);
    Advance(10);
    EXPECT_EQ(TickCount, 1);
}

TEST_F(TimerTest, CancelInATickEndsItQuietly) {
    KV_Timer timer(Ms(10), [] {
        ++TickCount;
        // Cancelling ends the current tick only. The timer keeps running, so 30 ms still give
        // three ticks.
        throw KV_CancelCurrentOperationException();
    });
    Advance(30);
    EXPECT_EQ(TickCount, 3);
}

TEST_F(TimerTest, AfterTheLastStageTimersLeaveTheSystemAlone) {
    KV_Timer timer(Ms(10), &CountTick);
    // Runs the last stage by hand while the timer is alive. Killing it afterwards must not fail,
    // and a new timer is refused.
    KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_DeinitializeTranslationUnit);
    timer.KillTimer();
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KV_Timer(Ms(10), &CountTick), KV_Exception);
}

using TimerDeathTest = TimerTest;

TEST_F(TimerDeathTest, AnErrorInATickIsFatal) {
    // Each block below runs in a child process, because the error ends the program. This style
    // starts the test program afresh for the child instead of continuing from a bare fork. Exit
    // code and error output must both match.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KV_Timer timer(Ms(10), [] { throw KV_Exception("Broken", "The tick failed."); });
            Advance(10);
        },
        testing::ExitedWithCode(1), "This error occurred while processing a timer tick.");
    EXPECT_EXIT(
        {
            KV_Timer timer(Ms(10), [] { throw 7; });
            Advance(10);
        },
        testing::ExitedWithCode(1), "Unknown exception type thrown while processing a timer tick");
}

// A process-wide timer may be destroyed at exit after the display's windows and their timers are
// gone (a start-up that ended early skips the stage that removes the timer window): its end then
// has nothing to kill and reports nothing.
TEST_F(TimerTest, ATimerOutlivingItsWindowEndsQuietly) {
    auto timer = std::make_unique<KV_Timer>(Ms(20), KV_TimerCallback(&CountTick));
    W32SI_ResetUserState();
    timer.reset();
    // A new timer window for the fixture's end.
    KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_InitializeTranslationUnit);
    // Well past the 20 ms period: the new window must not deliver ticks for the destroyed timer.
    Advance(100);
    EXPECT_EQ(TickCount, 0);
}
