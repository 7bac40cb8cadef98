#pragma once
// Helpers of the noise dataset tests: texts as std::string for readable failures, fixture paths, a
// scratch folder, the assertion action switched to throwing while a test runs, and runs of the
// installed models of the suite tree on copies of the examples.

#include "TESSAM_PointOfInterestDataset.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_String.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace noisedata::test {

inline std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}
inline KV_String K(const std::string &s) {
    return KV_String(s.data(), static_cast<int32_t>(s.size()));
}

// Names of files here are in the programs' form (their code page), as the programs take them;
// ScratchDir::Path() and the runs of the installed programs are the system's.
std::string Fixture(const std::string &name); // a file of tests/data
std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &text);
std::vector<std::string> Lines(const std::string &text); // split at line feeds, carriage returns dropped

// A fresh folder, removed with everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    std::string File(const std::string &name) const { return sondrel_test::ProgramPath(Dir / name); }
    const std::filesystem::path &Path() const { return Dir; }

private:
    std::filesystem::path Dir;
};

// Broken preconditions throw while the fixture lives, so that a test sees every one of them; a
// failed system call (a file that cannot be opened) throws as it does in the programs.
class NoiseDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
    void TearDown() override { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved{};
};

// The exception a call throws, for its title and description; fails the test when it throws none.
template <class F> KV_Exception Thrown(F &&f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return e;
    }
    ADD_FAILURE() << "no KV_Exception was thrown";
    return KV_Exception("", "");
}

// A file of the installed suite tree (a program, shipped data), or empty when it is not there.
std::string SuiteFile(const std::string &folder, const std::string &name);
// Runs a program in a folder from an argument vector; answers its exit status.
int RunProgram(const std::string &dir, const std::string &program, const std::vector<std::string> &args);
// Copies the example folder examples/<name>/ into dir.
void CopyExample(const std::string &name, const std::string &dir);

// Runs the airfield example (preprocessors, joined operations file, tessam demo.run) in dir;
// false when a program is missing or fails.
bool RunAirfieldExample(const std::string &dir);
// Runs rivvel on the route example in dir, writing example.txt; false when it is missing or fails.
bool RunRouteExample(const std::string &dir);

} // namespace noisedata::test
