#include "KVLOW_SHELLAPI.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_shell_functions.h>

HINSTANCE KVLOW_SHELLAPI::ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                        LPCSTR lpDirectory, INT nShowCmd) {
    KV_TRACE_FUNCTION();
    const HINSTANCE result = ::ShellExecuteA(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        KVLOW_WIN_ReportAPIFunctionFailure("ShellExecute", nullptr, 0);
    return result;
}
