/*
 * Checks how a failed Windows call is turned into a report: the text chosen for it, the debug log
 * entry, and the effect of the current report method, which throws, only logs or ends the program.
 * Several tests provoke the failure by closing a handle that does not exist. Wrappers with special
 * rules for failure, the instance handle and the flushing of the log are covered too. The report
 * method, the instance handle and KV_Log are shared by the whole process, so a test that changes
 * one has to limit or undo the change.
 */
#include "KVLOW_WIN_Core.h"

#include "KVLOW_WINBASE.h"
#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

namespace {

HANDLE NotAHandle() {
    return reinterpret_cast<HANDLE>(uintptr_t(0x7654321));
}

} // namespace

TEST(KVLOW_WIN_Core, AFailedCallThrowsWithTheSystemText) {
    DebugLogCapture log;
    try {
        KVLOW_WINBASE::CloseHandle(NotAHandle());
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Function CloseHandle Failed");
        EXPECT_EQ(e.GetDescription(), "The handle is not valid.\n");
    }
    // The description ends in its own newline, so the closing quote lands on the next line.
    EXPECT_EQ(log.Text(),
              "\n\n\nIn function KVLOW_WIN_ReportAPIFunctionFailure\n    API Function Failure Error\n"
              "    Name = 'Function CloseHandle Failed'\n    Message = 'The handle is not valid.\n'\n\n");
}

TEST(KVLOW_WIN_Core, DescriptionsOfAFailure) {
    // With no last error there is no system text to use, so a general sentence naming the function
    // is expected.
    SetLastError(0);
    EXPECT_EQ(KVLOW_WIN_GetAPIFunctionFailureErrorMessage("CreatePen", nullptr),
              "A call to the Microsoft Windows function \"CreatePen\" failed.\n");
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(KVLOW_WIN_GetAPIFunctionFailureErrorMessage("X", "explicit"), "explicit");
    // The error set above is still in place, so the call with an explicit text must have left it
    // alone.
    EXPECT_EQ(KVLOW_WIN_GetAPIFunctionFailureErrorMessage("X", nullptr), "The file could not be found.\n");
    EXPECT_EQ(KVLOW_WIN_Code_ErrorCodeToMessage(ERROR_ACCESS_DENIED), "Access is denied.\n");
    EXPECT_EQ(KVLOW_WIN_Code_ErrorCodeToMessage(0xFFFFFF), "");
}

TEST(KVLOW_WIN_Core, LogOnlyReturnsTheFailingResult) {
    // Other tests count on exceptions, so this method must not outlast the test.
    ScopedReportMethod method(KVLOW_WIN_Core_APIFunctionFailure_LogOnly);
    DebugLogCapture log;
    EXPECT_EQ(KVLOW_WINBASE::CloseHandle(NotAHandle()), FALSE);
    EXPECT_NE(log.Text().find("Function CloseHandle Failed"), std::string::npos);
}

TEST(KVLOW_WIN_CoreDeathTest, FatalMethodEndsTheProgram) {
    // The block runs in a child process, so the changed report method and the exit do not reach
    // the other tests.
    EXPECT_EXIT(
        {
            KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
            KVLOW_WINBASE::CloseHandle(NotAHandle());
        },
        testing::ExitedWithCode(1), "The handle is not valid");
}

TEST(KVLOW_WINBASE, SpecialFailureTests) {
    TemporaryFolder folder;
    const std::string name = folder.ProgramPath("short.bin");
    EXPECT_THROW(
        KVLOW_WINBASE::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
        KV_Exception);
    HANDLE h = KVLOW_WINBASE::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    KVLOW_WINBASE::WriteFile(h, "abc", 3, &written, nullptr);
    // Without going back to the start, the read would begin at offset 3.
    KVLOW_WINBASE::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    char buffer[8];
    DWORD read = 0;
    try {
        // Windows counts a short read as success: 8 bytes are asked for and 3 exist. The wrapper
        // turns that into a failure with a text of its own.
        KVLOW_WINBASE::ReadFile(h, buffer, 8, &read, nullptr);
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Function ReadFile Failed");
        EXPECT_EQ(e.GetDescription(), "Attempt to read beyond end of file");
    }
    KVLOW_WINBASE::CloseHandle(h);

    WIN32_FIND_DATAA data;
    const std::string pattern = folder.ProgramPath("*.bin");
    HANDLE find = KVLOW_WINBASE::FindFirstFileA(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // Only short.bin matches, so the second step finds nothing. The end of a search comes back as
    // FALSE instead of an exception.
    EXPECT_EQ(KVLOW_WINBASE::FindNextFileA(find, &data), FALSE);
    KVLOW_WINBASE::FindClose(find);

    char small[4];
    try {
        // For a buffer that is too small Windows returns the size needed, not 0, so a test for 0
        // alone would miss this failure.
        KVLOW_WINBASE::GetFullPathNameA(name.c_str(), sizeof small, small, nullptr);
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetDescription(), "Buffer too small");
    }
    EXPECT_EQ(KVLOW_WINBASE::GetFullPathName_PartialErrorChecking("", sizeof small, small, nullptr), 0u);
    EXPECT_EQ(KVLOW_WINBASE::DeleteFile_DoNotThrowException(folder.ProgramPath("missing").c_str()), FALSE);
    EXPECT_THROW(KVLOW_WINBASE::DeleteFileA(folder.ProgramPath("missing").c_str()), KV_Exception);
}

TEST(KVLOW_WIN_Core, InstanceHandle) {
    KVLOW_WIN_SetInstanceHandle(reinterpret_cast<HINSTANCE>(uintptr_t(0x400000)));
    EXPECT_EQ(KVLOW_WIN_GetInstanceHandle(), reinterpret_cast<HINSTANCE>(uintptr_t(0x400000)));
    // Null puts the module back to having no handle. The getter then complains on stderr, so the
    // capture has to start before it is called.
    KVLOW_WIN_SetInstanceHandle(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(KVLOW_WIN_GetInstanceHandle(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Program instance handle not set in module KVLOW_WIN_Core."),
              std::string::npos);
}

namespace {

// Counts the flushes that reach the debug log's file.
class FlushCountingSinkReference : public KV_StreamSinkReference {
public:
    explicit FlushCountingSinkReference(int *flushes) : Flushes(flushes) {}
    void Flush() override { ++*Flushes; }

private:
    int *Flushes;
};

} // namespace

TEST(KVLOW_WIN_Core, OptionBitZeroLeavesTheLogUnflushed) {
    auto *debugSink = dynamic_cast<KV_DebugStreamSinkReference *>(KV_Log.GetSink().GetReference());
    ASSERT_NE(debugSink, nullptr);
    int flushes = 0;
    // Kept so that the last line can put it back; the counting sink points at a local variable and
    // must not stay in the log after the test.
    const KV_StreamSink saved = debugSink->FileSink;
    debugSink->FileSink = KV_StreamSink(new FlushCountingSinkReference(&flushes));
    TemporaryFolder folder;
    EXPECT_THROW(KVLOW_WINBASE::CreateFileA(folder.ProgramPath("none/x").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr),
                 KV_Exception);
    // CreateFile's failure is reported without a flush, whereas the CloseHandle failure below
    // takes the count from 0 to 1.
    EXPECT_EQ(flushes, 0);
    EXPECT_THROW(KVLOW_WINBASE::CloseHandle(NotAHandle()), KV_Exception);
    EXPECT_EQ(flushes, 1);
    debugSink->FileSink = saved;
}
