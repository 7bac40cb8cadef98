/*
 * Runs KV_ProcessBadAssert under each bad-assert action and checks what is logged, thrown or
 * printed. The action, the logging switch and the fatal-error flag are process-wide, so tests
 * restore what they change, or change it in the child process of a death test.
 */
#include "KV_Assert.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"

#include <gtest/gtest.h>

TEST(KV_Assert, IgnoreWritesNothingAndReturns) {
    ScopedBadAssertAction action(KV_BadAssertAction_Ignore);
    DebugLogCapture log;
    KV_ProcessBadAssert("x > 0", "lib/Somewhere", 12);
    EXPECT_EQ(log.Text(), "");
}

TEST(KV_Assert, LogAndContinueWritesTheBlock) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    // The negative line number must come out in the log as it was passed.
    KV_ProcessBadAssert("x > 0", "lib/Somewhere", -3);
    EXPECT_EQ(log.Text(), "\n\n\nAssertion Failed\n    Condition : x > 0\n    File Name : lib/Somewhere\n"
                          "    Line      : -3\n\n");
    // With logging off, even the log-and-continue action writes nothing. The switch has to go back
    // on below, because the next test expects a log.
    KV_SetBadAssertLogging(false);
    DebugLogCapture quiet;
    KV_ProcessBadAssert("x > 0", "lib/Somewhere", 4);
    KV_SetBadAssertLogging(true);
    EXPECT_EQ(quiet.Text(), "");
}

TEST(KV_Assert, ThrowCarriesTheAssertionText) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    DebugLogCapture log;
    try {
        KV_ProcessBadAssert("N > 0", "lib/KV_Stack", -7);
        // Reached only if the call returned instead of throwing.
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Assertion failed: N > 0, file \"lib/KV_Stack\", line -7");
        EXPECT_EQ(e.GetDescription(), e.GetName());
    }
    // The block is logged as well as thrown.
    EXPECT_NE(log.Text().find("Assertion Failed"), std::string::npos);
}

TEST(KV_Assert, NothingHappensWhileAFatalErrorIsProcessed) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    // Must be reset at the end, or later assertions in this process would be ignored.
    // EXPECT_NO_THROW lets the test go on after a failure, so the reset is still reached.
    KV_CurrentlyProcessingFatalError = true;
    EXPECT_NO_THROW(KV_ProcessBadAssert("a", "b", 1));
    KV_CurrentlyProcessingFatalError = false;
}

TEST(KV_AssertDeathTest, MessageBoxActionEndsWithExitCodeOne) {
    // The action is set inside the child, so this process keeps its own. The expected text is a
    // regular expression, hence the escaped parentheses.
    EXPECT_EXIT(
        {
            KV_SetBadAssertAction(KV_BadAssertAction_MessageBox);
            KV_ProcessBadAssert("cond", "lib/File", 5);
        },
        testing::ExitedWithCode(1),
        "Message box \"Assert Failure\" \\(answered OK\\):\nAssert failure\nLine 5\nlib/File\ncond");
}

TEST(KV_AssertDeathTest, FatalActionEndsWithExitCodeOne) {
    EXPECT_EXIT(
        {
            KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
            KV_ProcessBadAssert("cond", "lib/File", 5);
        },
        testing::ExitedWithCode(1), "Assertion failed: cond, file \"lib/File\", line 5");
}
