/*
 * Keeps the handles and the report method as process-wide values, and turns a failed Win32 call
 * into a message, a log entry and an outcome. A report first settles its message, from the
 * caller's text or the thread's last-error code, then logs it, and last lets the report method
 * decide between throwing, ending the program and returning. The handles have to be set before
 * they are read: an early read prints an error and still returns null.
 */
#include "KVLOW_WIN_Core.h"

#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_Format.h"
#include "KV_StackTrace.h"

#include <cstdio>
#include <w32_kernel.h>

namespace {

HINSTANCE hProgramInstanceHandle = nullptr;
HWND hProgramMainWindowHandle = nullptr;
// Starts as fatal, so a failure reported before the setter is called ends the program.
KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType KVLOW_WIN_Core_APIFunctionFailure_ReportMethod =
    KVLOW_WIN_Core_APIFunctionFailure_FatalError;

// Shows the error box of a missing handle. There is no message box without the window layer yet,
// so the text goes to the standard error stream.
void ShowHandleNotSetError(const char *text) {
    std::fputs("Error: ", stderr);
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
}

} // namespace

void KVLOW_WIN_SetInstanceHandle(HINSTANCE handle) {
    hProgramInstanceHandle = handle;
}

HINSTANCE KVLOW_WIN_GetInstanceHandle() {
    KV_TRACE_FUNCTION();
    if (hProgramInstanceHandle == nullptr)
        ShowHandleNotSetError("Program instance handle not set in module KVLOW_WIN_Core.");
    return hProgramInstanceHandle;
}

void KVLOW_WIN_SetMainWindowHandle(HWND handle) {
    hProgramMainWindowHandle = handle;
}

HWND KVLOW_WIN_GetMainWindowHandle() {
    KV_TRACE_FUNCTION();
    if (hProgramMainWindowHandle == nullptr)
        ShowHandleNotSetError("Program main window handle not set in module KVLOW_WIN_Core.");
    return hProgramMainWindowHandle;
}

void KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(
    KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType method) {
    KVLOW_WIN_Core_APIFunctionFailure_ReportMethod = method;
}

KV_String KVLOW_WIN_Code_ErrorCodeToMessage(uint32_t SystemErrorCode) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(SystemErrorCode);
    char *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through this argument, hence the cast of a pointer to a pointer. Without a text for the
    // code, buffer stays null and the result stays as constructed.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
                                        SystemErrorCode, 0x400, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    KV_String result;
    if (buffer != nullptr) {
        result = KV_String(buffer, static_cast<int32_t>(length));
        LocalFree(buffer);
    }
    // System texts end in "\r\n"; this drops the '\r' and keeps the '\n'. "Done.\r\n" has 7
    // characters with '\r' at index 5; after one pass it is "Done.\n", index 4 is '.', and the
    // loop stops.
    while (result.GetLength() >= 3 && result[result.GetLength() - 2] == '\r')
        result.Replace(result.GetLength() - 2, 1, nullptr, 0);
    return result;
}

KV_String KVLOW_WIN_GetAPIFunctionFailureErrorMessage(const char *FunctionName, const char *ErrorMessage) {
    KV_TRACE_FUNCTION();
    // Null alone selects the system's text; an empty string counts as a message and is returned as
    // it is.
    if (ErrorMessage != nullptr)
        return KV_String(ErrorMessage);
    const DWORD code = GetLastError();
    if (code != 0)
        return KVLOW_WIN_Code_ErrorCodeToMessage(code);
    return KV_Format("A call to the Microsoft Windows function \"{$1}\" failed.", FunctionName) + "\n";
}

void KVLOW_WIN_ReportAPIFunctionFailure(const char *FunctionName, const char *ErrorMessage,
                                        unsigned int Options) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(FunctionName);
    KV_TRACE_VARIABLE(ErrorMessage);
    KV_TRACE_VARIABLE(Options);
    // Fetched ahead of the log output, because system calls made while logging could replace the
    // last-error code.
    const KV_String description = KVLOW_WIN_GetAPIFunctionFailureErrorMessage(FunctionName, ErrorMessage);
    const KV_String title = KV_Format("Function {$1} Failed", FunctionName);
    KV_Log << nl << nl << nl << "In function KVLOW_WIN_ReportAPIFunctionFailure" << nl;
    KV_Log << "    API Function Failure Error" << nl;
    KV_Log << "    Name = '" << title << "'" << nl;
    KV_Log << "    Message = '" << description << "'" << nl;
    KV_Log << nl;
    // Flushed before the switch, since two of its cases do not return to the caller. Options 0
    // flushes, 1 does not.
    if ((Options & 1) == 0)
        KV_Log << KV_Flush;
    switch (KVLOW_WIN_Core_APIFunctionFailure_ReportMethod) {
    case KVLOW_WIN_Core_APIFunctionFailure_ThrowException:
        throw KV_Exception(title, description);
    case KVLOW_WIN_Core_APIFunctionFailure_FatalError:
        KV_ProcessFatalError(description);
    case KVLOW_WIN_Core_APIFunctionFailure_LogOnly:
        return;
    default:
        KV_AssertFailed("false", "lib/KVLOW_WIN_Core");
        return;
    }
}
