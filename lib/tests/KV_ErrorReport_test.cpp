/*
 * Checks the path of a reported error: it is held back while reporting is inhibited, otherwise
 * passed to the registered callbacks and then to the one report function in force. Batch mode
 * replaces this by writing a flag file and ending the process, or by a line on standard error for
 * warnings that the run may go on past. The report function and the mode are state of the whole
 * process, so tests put the function back afterwards and enter batch mode only inside a death
 * test's child process.
 */
#include "KV_ErrorReport.h"

#include "KVTestSupport.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <w32_user.h>
#include <w32si_headless.h>

namespace {

// Filled by the report function, which as a plain function pointer can carry no state of its own.
// The suffix records the level: "/w" for a warning, "/e" for anything else.
std::vector<std::string> Reported;
void RecordingReportFun(const KV_Exception &e, KV_ReportErrorLevelType level) {
    Reported.push_back(Str(e.GetName()) + (level == KV_ReportErrorLevel_Warning ? "/w" : "/e"));
}

int CallbackCalls = 0;
// When set, names a file the callback creates. A counter changed in the child process of a death
// test is lost to the parent, but a file remains to be looked at.
std::string CallbackMarker;
void CountingCallback(const KV_Exception &, KV_ReportErrorLevelType) {
    ++CallbackCalls;
    if (!CallbackMarker.empty())
        std::ofstream(CallbackMarker) << "called";
}
void ThrowingCallback(const KV_Exception &, KV_ReportErrorLevelType) {
    throw KV_Exception("callback", "fails");
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts each test with an empty record and puts the interactive function back at its end, so that
// later tests do not report into the list.
struct RecordingReports : testing::Test {
    void SetUp() override {
        Reported.clear();
        KV_SetErrorReportFunction(&RecordingReportFun);
    }
    void TearDown() override { KV_SetErrorReportFunctionToStandardInteractive(); }
};

} // namespace

TEST_F(RecordingReports, InhibitedErrorsAreReportedInOrderWhenTheOuterScopeEnds) {
    KV_ReportError("before", "", KV_ReportErrorLevel_Error);
    {
        KV_InhibitErrorReporting outer;
        KV_ReportError("first", "", KV_ReportErrorLevel_Warning);
        {
            KV_InhibitErrorReporting inner;
            KV_ReportError("second", "");
        }
        // The inner scope has ended by now, yet both errors still wait: only the end of the
        // outermost scope lets them out. Each keeps the level it was reported with.
        EXPECT_EQ(KV_ReportError_GetNumQueuedErrors(), 2);
        EXPECT_EQ(Reported, (std::vector<std::string>{"before/e"}));
    }
    EXPECT_EQ(KV_ReportError_GetNumQueuedErrors(), 0);
    KV_ReportError("after", "");
    EXPECT_EQ(Reported, (std::vector<std::string>{"before/e", "first/w", "second/e", "after/e"}));
}

TEST_F(RecordingReports, CallbacksRunFirstAndAreSkippedDuringAFatalError) {
    // Registered first on purpose: its exception must neither keep the counting callback from
    // running nor stop the report itself.
    KV_ReportError_RegisterCallbackFun(&ThrowingCallback);
    KV_ReportError_RegisterCallbackFun(&CountingCallback);
    KV_ReportError("one", "");
    EXPECT_EQ(CallbackCalls, 1);
    // The flag is set by hand to stand for a fatal error in progress and must be cleared again,
    // since it is global. The error "two" skips the callbacks but still reaches the report
    // function.
    KV_CurrentlyProcessingFatalError = true;
    KV_ReportError("two", "");
    KV_CurrentlyProcessingFatalError = false;
    EXPECT_EQ(CallbackCalls, 1);
    EXPECT_EQ(Reported, (std::vector<std::string>{"one/e", "two/e"}));
}

TEST(KV_ErrorReport, TheBatchBlockFramesTheLevelWithAsterisks) {
    KV_SetErrorReportFunctionToStandardBatch();
    DebugLogCapture log;
    KV_ReportError("Name of it", "What happened", KV_ReportErrorLevel_Warning);
    KV_ReportError("Other", "Text", KV_ReportErrorLevel_Error);
    KV_SetErrorReportFunctionToStandardInteractive();
    EXPECT_EQ(log.Text(), "\n\n\n*****  WARNING *****\n\nName of it\n\nWhat happened\n\n"
                          "\n\n\n*****  ERROR *****\n\nOther\n\nText\n\n");
}

TEST(KV_ErrorReportDeathTest, InBatchModeAWarningIsFatalAndWritesTheFlagFile) {
    TemporaryFolder folder;
    // The option names the flag file as the programs do; the test looks at it as the system does.
    const std::string flag = folder.ProgramPath("flag.txt");
    const std::filesystem::path flagFile = folder.Path("flag.txt");
    const std::string marker = folder.Path("callback.txt");
    // A flag file from before must be gone once batch mode is entered, or it would be taken for a
    // failure of this run.
    std::ofstream(flagFile) << "left by an earlier run";
    // The block runs in a child process, whose exit code tells how far it came: 5 if the old file
    // survived entering, 6 if entering a second time removed the new file, 7 if the warning did
    // not end the process. Only 1, the exit of the fatal report, passes.
    EXPECT_EXIT(
        {
            KV_CommandLineParser::ParseCommandLineText(
                KV_String(("prog -BatchErrorModeFlagFile \"" + flag + "\"").c_str()));
            CallbackMarker = marker;
            KV_ReportError_RegisterCallbackFun(&CountingCallback);
            KV_SetErrorReportFunction(&RecordingReportFun);
            KV_EnterBatchErrorMode();
            if (std::filesystem::exists(flagFile))
                std::exit(5);
            std::ofstream(flagFile) << "written after entering";
            KV_EnterBatchErrorMode();
            if (!std::filesystem::exists(flagFile))
                std::exit(6);
            KV_ReportError("Export failed", "The plot could not be exported.", KV_ReportErrorLevel_Warning);
            std::exit(7);
        },
        testing::ExitedWithCode(1), "");
    const std::string text = ReadFile(flagFile);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(text.rfind("An error occurred while running ", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nError Message:\n\nThe plot could not be exported.\n"), std::string::npos);
    EXPECT_NE(text.find("\n\nCommand Line:\n\n    "), std::string::npos);
    EXPECT_NE(text.find("Execution Environment:"), std::string::npos);
    // The child set the marker and registered the callback, so a missing file shows that batch
    // mode ends the process without calling it.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// A run that goes on past warnings says each on its own line on standard error and is ended by
// its first error alone, but for an error reported while its work takes them as warnings.
TEST(KV_ErrorReportDeathTest, ARunThatGoesOnPastWarningsSaysEachAndEndsAtAnError) {
    TemporaryFolder folder;
    const std::string flag = folder.ProgramPath("flag.txt");
    const std::filesystem::path flagFile = folder.Path("flag.txt");
    // Exit code 5 means a warning wrote the flag file or reached the recording function; 7 means
    // the last error did not end the run. The object drawingGoesOn needs a name, because a
    // temporary would be destroyed before the error is reported. The expected output also shows
    // that the line break in "Two\nlines." becomes a space, which keeps each warning on one line.
    EXPECT_EXIT(
        {
            KV_CommandLineParser::ParseCommandLineText(
                KV_String(("prog -BatchErrorModeFlagFile \"" + flag + "\"").c_str()));
            KV_SetErrorReportFunction(&RecordingReportFun);
            KV_EnterBatchErrorMode();
            KV_GoOnAfterBatchWarnings();
            KV_ReportError("Grid points not drawn", "The step is 21.", KV_ReportErrorLevel_Warning);
            KV_ReportError("Levels", "Two\nlines.", KV_ReportErrorLevel_Warning);
            {
                const KV_ReportedErrorsAsBatchWarnings drawingGoesOn;
                KV_ReportError("Cannot Open Shapefile", "The map is gone.", KV_ReportErrorLevel_Error);
            }
            if (std::filesystem::exists(flagFile) || !Reported.empty())
                std::exit(5);
            KV_ReportError("Export failed", "Nothing was drawn.", KV_ReportErrorLevel_Error);
            std::exit(7);
        },
        testing::ExitedWithCode(1),
        ": Warning: Grid points not drawn: The step is 21.\n.*: Warning: Levels: Two lines.\n"
        ".*: Warning: Cannot Open Shapefile: The map is gone.\n.*: Export failed: Nothing was drawn.");
    const std::string text = ReadFile(flagFile);
    EXPECT_NE(text.find("\n\nError Message:\n\nNothing was drawn.\n"), std::string::npos) << text;
    // The file holds the error that ended the run and not the warnings before it.
    EXPECT_EQ(text.find("The step is 21."), std::string::npos) << text;
}

TEST(KV_ErrorReport, TheFlagFileIsNamedAfterTheProgramWithoutTheOption) {
    const KV_FileName exe = KV_GetContainingExecutableFileName();
    // Without the option the file lies in the folder of the executable, and its name is the
    // program's name, KV_tests, followed by a fixed ending.
    EXPECT_EQ(Str(KV_GetBatchErrorModeFlagFile().GetPathName()),
              Str(exe.GetAbsolutePath()) + "KV_testsBatchErrorFlagFile.txt");
    EXPECT_FALSE(KV_AreInBatchErrorMode());
}

TEST(KV_ErrorReport, TheInteractiveFunctionLogsAndShowsATaskModalWarningBox) {
    KV_SetErrorReportFunctionToStandardInteractive();
    // Earlier tests may have left records of message boxes, and the count below must cover only
    // the two reports made here.
    W32SI_ClearMessageBoxRecords();
    DebugLogCapture log;
    for (KV_ReportErrorLevelType level : {KV_ReportErrorLevel_Error, KV_ReportErrorLevel_Warning})
        KV_ReportError("Export failed", "The plot could not be exported.", level);
    EXPECT_NE(log.Text().find("Export failed\n\nThe plot could not be exported."), std::string::npos);
    const std::vector<W32SI_MessageBoxRecord> boxes = W32SI_GetMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    // The level does not change the box.
    for (const W32SI_MessageBoxRecord &box : boxes) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "Export failed");
        EXPECT_EQ(box.text, "The plot could not be exported.");
        // The box has no owner window to block, so MB_TASKMODAL is what disables the other
        // top-level windows of the thread while it is open.
        EXPECT_EQ(box.type, MB_OK | MB_TASKMODAL | MB_ICONWARNING);
    }
}
