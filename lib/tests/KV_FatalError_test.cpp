/*
 * Checks what a fatal error leaves behind: the message box text, the report file, the registered
 * callbacks and the exit code. Because a fatal error ends its process, a DISABLED_ scenario test
 * raises it in a copy of the test program, and a second test starts that copy and reads the files
 * it left in a temporary folder. An environment variable links the two halves: without it the
 * scenario skips itself. The cases that need no files use death tests, which look only at the
 * child's exit code and standard error.
 */
#include "KV_FatalError.h"

#include "KVTestSupport.h"
#include "KV_DebugLog.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_ProgramCopy.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <w32_kernel.h>

namespace {

// A file that cannot be opened reads as an empty string, so a missing report or output fails the
// searches for expected text instead of throwing.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The callbacks are plain functions with a fixed signature, so the path reaches them through this
// variable, which must be set before the fatal error is raised.
std::string CallbackFile;
void RecordingCallback(const KV_String &message, const KV_String &additional) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the process ends. The bool prints as 1 or 0, giving for example "fatal-token-123|1"
    // when the additional text holds the banner.
    std::ofstream(sondrel_test::SystemPath(CallbackFile))
        << Str(message) << "|" << (Str(additional).find("F A T A L") != std::string::npos);
}
// Registered ahead of the recording callback, so that callback.txt also shows that an exception
// from one callback does not keep the next from running.
void ThrowingCallback(const KV_String &, const KV_String &) {
    throw KV_Exception("x", "y");
}

} // namespace

// The child of the test below: a fatal error with two callbacks, the first of which fails.
TEST(KV_FatalErrorScenario, DISABLED_Run) {
    // The variable's value serves as the error message too, which lets the parent recognise its
    // own token in every output.
    const char *scenario = std::getenv("KV_FATAL_SCENARIO");
    if (scenario == nullptr)
        GTEST_SKIP();
    // The path keeps its final separator, so the file name can be appended directly. The file
    // lands beside the running copy, where the parent looks for it.
    CallbackFile = Str(KV_GetContainingExecutableFileName().GetPath()) + "callback.txt";
    KV_ProcessFatalError_RegisterCallbackFun(&ThrowingCallback);
    KV_ProcessFatalError_RegisterCallbackFun(&RecordingCallback);
    KV_ProcessFatalError(scenario);
}

TEST(KV_FatalError, WritesTheReportAndCallbacksAndEndsWithExitCodeOne) {
    TemporaryFolder folder;
    // The process id sets this run's message apart from text that another run may have written.
    const std::string token = "fatal-token-" + std::to_string(::getpid());
    ASSERT_EQ(RunTestFromProgramCopy(folder, "KV_FatalErrorScenario.DISABLED_Run",
                                     {"KV_FATAL_SCENARIO=" + token}, {}),
              1);
    EXPECT_NE(ReadFile(folder.Path("output.txt"))
                  .find("Message box \"Fatal Error\" (answered OK):\nA fatal error occurred.  The error "
                        "message was:\n\n" +
                        token + "\n\nAn error report has been placed in the file\n\"" +
                        folder.Path("state/sondrel/KV_tests Fatal Error Report.txt") + "\"."),
              std::string::npos)
        << ReadFile(folder.Path("output.txt"));
    // The part before the bar is the bare message; the 1 says the additional text carried the
    // banner.
    EXPECT_EQ(ReadFile(folder.Path("callback.txt")), token + "|1");
    const std::string report = ReadFile(folder.Path("state/sondrel/KV_tests Fatal Error Report.txt"));
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // no match: the report must open with this title.
    EXPECT_EQ(report.rfind(
                  "\n" + std::string(19, ' ') + "KV_tests Fatal Error Report\n\n\nA fatal error occurred", 0),
              0u);
    EXPECT_NE(report.find("\n" + std::string(80, '-') + "\n\n"), std::string::npos);
    // The sentence naming the report's place belongs to the message box and must not appear in the
    // report itself.
    EXPECT_EQ(report.find("An error report has been placed"), std::string::npos);
    EXPECT_NE(report.find("will help the application's developers"), std::string::npos);
    // The position is kept so that the search for the environment section below starts at the
    // banner and proves their order.
    const size_t header =
        report.find("==========================   F A T A L    E R R O R   ==========================\n\n" +
                    token + "\n\n");
    ASSERT_NE(header, std::string::npos);
    EXPECT_NE(report.find("Execution Environment:", header), std::string::npos);
}

// The child of the test below: a fatal error of a batch run, its message on two lines.
TEST(KV_FatalErrorScenario, DISABLED_Batch) {
    if (std::getenv("KV_FATAL_BATCH") == nullptr)
        GTEST_SKIP();
    KV_EnterBatchErrorMode();
    KV_ProcessFatalError("Assert Failure\nin KVCG_Smooth.cpp");
}

// A batch run is watched through its standard error: a fatal error there is one line of it, and
// no dialog.
TEST(KV_FatalError, InABatchRunTheErrorIsOneLineOnStandardError) {
    TemporaryFolder folder;
    ASSERT_EQ(
        RunTestFromProgramCopy(folder, "KV_FatalErrorScenario.DISABLED_Batch", {"KV_FATAL_BATCH=1"}, {}), 1);
    const std::string output = ReadFile(folder.Path("output.txt"));
    // The line breaks at both ends of the searched text make it a complete line, and the break
    // inside the message must have become a space.
    EXPECT_NE(output.find("\nKV_tests: Fatal Error: Assert Failure in KVCG_Smooth.cpp\n"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("Message box"), std::string::npos) << output;
}

// The callback raises a failed assertion while the first error is still being processed, with
// assertions set to be fatal errors themselves. The box must still show "first" and the exit code
// must be 1. The expected text is a regular expression, hence the escaped brackets and full stops.
TEST(KV_FatalErrorDeathTest, AssertionsDuringProcessingAreIgnored) {
    EXPECT_EXIT(
        {
            KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
            KV_ProcessFatalError_RegisterCallbackFun(
                [](const KV_String &, const KV_String &) { KV_ProcessBadAssert("second", "here", 1); });
            KV_ProcessFatalError("first");
        },
        testing::ExitedWithCode(1),
        "Message box \"Fatal Error\" \\(answered OK\\):\nA fatal error occurred\\.  The error "
        "message was:\n\nfirst");
}

TEST(KV_FatalError, StructuredExceptionsAreNamedByTheirCode) {
    EXPECT_EQ(Str(KV_StructuredExceptionMessage(0xC0000005u)), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EQ(Str(KV_StructuredExceptionMessage(0xC00000FDu)), "EXCEPTION_STACK_OVERFLOW");
    // A code without a name of its own is shown as an unsigned decimal number: 0xC0000409 is
    // 3221226505.
    EXPECT_EQ(Str(KV_StructuredExceptionMessage(0xC0000409u)), "Structured Exception Code 3221226505");
}

TEST(KV_FatalErrorDeathTest, TheTerminateHandlerIsAFatalError) {
    EXPECT_EXIT(KV_TerminateCallback(), testing::ExitedWithCode(1),
                "Function \"terminate\" called due to problem in exception-handling system");
}

// The child of the test below: a write to an inaccessible page. The filter is set here, after
// start-up, so it takes the place of the handler a sanitizer installs when the program starts.
TEST(KV_FatalErrorScenario, DISABLED_Crash) {
    if (std::getenv("KV_FATAL_CRASH") == nullptr)
        GTEST_SKIP();
    // PROT_NONE forbids reading and writing, so the write below is certain to fault. A failed mmap
    // returns MAP_FAILED, not null.
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    // This must come before the write; the volatile access keeps the compiler from dropping a
    // store whose result is never read.
    SetUnhandledExceptionFilter(&KV_UnhandledExceptionCallback);
    *static_cast<volatile char *>(page) = 'x';
}

TEST(KV_FatalError, AnAccessViolationWritesTheReportAndEndsWithExitCodeOne) {
    TemporaryFolder folder;
    // Exit code 1 shows that the filter handled the fault and ended the process in the ordinary
    // way of a fatal error.
    ASSERT_EQ(
        RunTestFromProgramCopy(folder, "KV_FatalErrorScenario.DISABLED_Crash", {"KV_FATAL_CRASH=1"}, {}), 1);
    const std::string output = ReadFile(folder.Path("output.txt"));
    EXPECT_NE(output.find("Message box \"Fatal Error\" (answered OK):\nA fatal error occurred.  The error "
                          "message was:\n\nEXCEPTION_ACCESS_VIOLATION\n\nAn error report has been placed"),
              std::string::npos)
        << output;
    const std::string report = ReadFile(folder.Path("state/sondrel/KV_tests Fatal Error Report.txt"));
    EXPECT_NE(
        report.find("F A T A L    E R R O R   ==========================\n\nEXCEPTION_ACCESS_VIOLATION\n"),
        std::string::npos)
        << report.substr(0, 2000);
}
