#include "KV_ShutDown.h"

#include "KVTestSupport.h"

#include <gtest/gtest.h>
#include <string>

// The window stand-in refuses every session end, so each request must come back as the wrapper's
// exception, and the stand-in's line on standard error shows the flags it was asked for.
TEST(KV_ShutDown, TheRefusedRequestIsReportedWithTheMappedFlags) {
    const struct {
        KV_ShutDownMethodType Method;
        KV_Shutdown_ForceType Force;
        // Method and force bits are combined: power off 0x8 with force-if-hung 0x10 gives 0x18.
        // The trailing comma keeps 0x2 from matching a longer number such as 0x20.
        const char *Flags;
    } cases[] = {
        {KV_ShutDownMethod_LogOff, KV_Shutdown_DoNotForce, "flags 0x0,"},
        {KV_ShutDownMethod_PowerOff, KV_Shutdown_ForceIfHung, "flags 0x18,"},
        {KV_ShutDownMethod_Restart, KV_Shutdown_DoNotForce, "flags 0x2,"},
        {KV_ShutDownMethod_ShutDown, KV_Shutdown_Force, "flags 0x5,"},
    };
    for (const auto &c : cases) {
        // Capture has to start before the request, or the flags line would be missed.
        testing::internal::CaptureStderr();
        const std::string failure = DescribeFailure([&] { KV_ShutDown(c.Method, c.Force); });
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(failure.substr(0, failure.find('|')), "Function ExitWindowsEx Failed") << failure;
        EXPECT_NE(errors.find(c.Flags), std::string::npos) << errors;
    }
}

TEST(KV_ShutDown, ValuesOutOfRangeAreAsserted) {
    const std::string method =
        DescribeFailure([] { KV_ShutDown(static_cast<KV_ShutDownMethodType>(4), KV_Shutdown_DoNotForce); });
    // The expected text includes a line number, so moving that assertion within its source breaks
    // this check.
    EXPECT_NE(method.find("Assertion failed: false, file \"lib/KV_ShutDown\", line 55"), std::string::npos)
        << method;
    const std::string force =
        DescribeFailure([] { KV_ShutDown(KV_ShutDownMethod_LogOff, static_cast<KV_Shutdown_ForceType>(3)); });
    EXPECT_NE(force.find("Assertion failed: false, file \"lib/KV_ShutDown\", line 69"), std::string::npos)
        << force;
}
