#pragma once
// The core of the Win32 wrapper layer: the program's instance and main-window handles, system error
// codes turned into text, and the one report function through which every failed API call passes.
// The report writes the failure to the debug log and then, by a process-wide method, throws a
// KV_Exception titled "Function <name> Failed", ends the program as a fatal error, or only logs.

#include "KV_String.h"

#include <cstdint>
#include <w32_kernel_types.h>

enum KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType : int32_t {
    KVLOW_WIN_Core_APIFunctionFailure_ThrowException = 0,
    KVLOW_WIN_Core_APIFunctionFailure_FatalError = 1,
    KVLOW_WIN_Core_APIFunctionFailure_LogOnly = 2,
};

void KVLOW_WIN_SetInstanceHandle(HINSTANCE handle);
HINSTANCE KVLOW_WIN_GetInstanceHandle();
void KVLOW_WIN_SetMainWindowHandle(HWND handle);
HWND KVLOW_WIN_GetMainWindowHandle();

void KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(
    KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType method);

// Reports one failed API call. FunctionName is the API name without its character-set suffix;
// ErrorMessage is null for the system's text of the last-error code. Options bit 0 leaves the
// debug log unflushed.
void KVLOW_WIN_ReportAPIFunctionFailure(const char *FunctionName, const char *ErrorMessage,
                                        unsigned int Options);
// The failure test most wrappers share: a zero or null result is reported under the function's
// name, with the system's text of the last-error code; the result is returned either way.
inline void KVLOW_WIN_ReportFailure(const char *functionName) {
    KVLOW_WIN_ReportAPIFunctionFailure(functionName, nullptr, 0);
}
template <class R> R KVLOW_WIN_CheckNonZero(R result, const char *functionName) {
    if (!result)
        KVLOW_WIN_ReportFailure(functionName);
    return result;
}

KV_String KVLOW_WIN_GetAPIFunctionFailureErrorMessage(const char *FunctionName, const char *ErrorMessage);
KV_String KVLOW_WIN_Code_ErrorCodeToMessage(uint32_t SystemErrorCode);
