#pragma once
// The wrapper over the shell's document opening. ShellExecuteA has the name and signature of the
// function it wraps and returns its result; a result of 32 or less is a failure, handed to
// KVLOW_WIN_ReportAPIFunctionFailure.

#include <w32_shell.h>

class KVLOW_SHELLAPI {
public:
    KVLOW_SHELLAPI() = delete;

    static HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
};
