#include "KVLOW_SHLOBJ.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_shell_functions.h>

HRESULT KVLOW_SHLOBJ::SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath) {
    KV_TRACE_FUNCTION();
    const HRESULT result = ::SHGetFolderPathA(hwnd, csidl, hToken, dwFlags, pszPath);
    if (result != 0)
        KVLOW_WIN_ReportAPIFunctionFailure("SHGetFolderPath", nullptr, 0);
    return result;
}
