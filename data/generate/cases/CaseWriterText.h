#pragma once
// The case writers' boundary with the system. Their command line and std::filesystem give paths in
// UTF-8; the case library holds file names and writes its messages in its code page. A path is
// converted before the library sees it, so that a suite tree or checkout whose path holds a
// non-ASCII letter names the same file; a path the code page cannot spell ends the program with a
// message, so that nothing is written under another name. A message goes back as UTF-8.

#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_SystemPath.h"
#include "KV_Utf8Text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// A system call of the library that fails (a file of the suite tree that cannot be opened) raises
// the library's error, as in runcase, where by default it would end the program in the fatal-error
// box: the writer reports it with PrintLibraryError and exits 1.
inline void ReportSystemFailuresAsLibraryErrors() {
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
}

// The library's error on standard error, after the program's name.
inline void PrintLibraryError(const char *program, const KV_Exception &e) {
    std::fprintf(stderr, "%s: %s\n", program, KV_CodePageTextToUtf8(e.GetNameAndDescription()).GetCharPtr());
}

// The path as the case library's file name.
inline KV_FileName LibraryFileName(const char *program, const std::filesystem::path &path) {
    try {
        return KV_FileName(KV_ProgramPathName(path));
    } catch (const KV_Exception &e) {
        PrintLibraryError(program, e);
        std::exit(1);
    }
}
