#pragma once
// Shared helpers of the framework's unit tests: the assertion action and the report of failed
// system calls of a scope, the text that the debug log received during a scope, and a fresh
// temporary folder per test.

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_String.h"
#include "SondrelProgramText.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

class ScopedBadAssertAction {
public:
    explicit ScopedBadAssertAction(KV_BadAssertActionType action) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~ScopedBadAssertAction() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

// How failed system calls are reported while the object lives; then as the tests expect them, as
// exceptions (the default), so that a test that asks for fatal errors leaves none to the tests
// after it in the same process.
class ScopedReportMethod {
public:
    explicit ScopedReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType method) {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(method);
    }
    ~ScopedReportMethod() {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
    ScopedReportMethod(const ScopedReportMethod &) = delete;
    ScopedReportMethod &operator=(const ScopedReportMethod &) = delete;
};

// What was written to the debug log since construction.
class DebugLogCapture {
public:
    DebugLogCapture() : Start(KV_GetDebugStreamContents().GetLength()) {}
    std::string Text() const {
        const KV_String all = KV_GetDebugStreamContents();
        return std::string(all.GetCharPtr() + Start, all.GetLength() - Start);
    }

private:
    int32_t Start;
};

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The name and description of the KV_Exception that f throws, as "name|description".
std::string DescribeFailure(const std::function<void()> &f);

// A fresh, empty folder for one test, removed afterwards. Path() names a file in it as the system
// does, for std::filesystem, the streams, the environment and child processes; ProgramPath() as
// the programs do (their code page), for the programs' own functions and their messages.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::string Path(const std::string &name) const { return (Folder / name).string(); }
    std::string ProgramPath(const std::string &name) const {
        return sondrel_test::ProgramPath(Folder / name);
    }

private:
    std::filesystem::path Folder;
};

// Lets test failures show strings as text.
inline void PrintTo(const KV_String &s, std::ostream *os) {
    *os << '"' << Str(s) << '"';
}
