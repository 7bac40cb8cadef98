#pragma once
// The wrapper over the shell's special-folder lookup. SHGetFolderPathA has the name and signature
// of the function it wraps and returns its HRESULT; any result other than 0 (S_OK) is a failure,
// handed to KVLOW_WIN_ReportAPIFunctionFailure.

#include <w32_shell.h>

class KVLOW_SHLOBJ {
public:
    KVLOW_SHLOBJ() = delete;

    static HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
};
