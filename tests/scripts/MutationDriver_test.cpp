// The mutation driver of scripts/fuzz (fuzz/mutate_programs.py) on a suite tree that lacks what a
// program's runs need: that program is not fuzzed, the driver says which file is missing and exits
// with its own error status (2), not the status of findings (1), and keeps no findings.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(MutationDriver, AProgramWhoseFilesAreMissingIsAnErrorOfTheDriverNotAFinding) {
    if (!sondrel_test::ProgramOnPath("python3"))
        GTEST_SKIP() << "python3 is not installed";
    std::string pattern = sondrel_test::TempPattern("mutation-driver-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    // A suite tree with the gunnery model's programs (stand-ins that do nothing) but without the
    // weapon source files that the suite's data steps copy beside them.
    const fs::path suite = fs::path(pattern) / "suite", out = fs::path(pattern) / "out";
    fs::create_directories(suite / "brisan");
    for (const char *program : {"Brisan", "Felmark"})
        fs::copy_file("/bin/true", suite / "brisan" / program);
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {"python3", std::string(SONDREL_SOURCE_DIR) + "/fuzz/mutate_programs.py", SONDREL_SOURCE_DIR,
         suite.string(), out.string(), "1", "Brisan", "Felmark"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::seconds(120));
    EXPECT_EQ(result.ExitCode, 2) << result.Output;
    const std::string source = (suite / "brisan" / "sources" / "EXCANNA.SRC").string();
    for (const char *program : {"Brisan", "Felmark"})
        EXPECT_NE(
            result.Output.find(std::string("program ") + program + " was not fuzzed: " + source + " missing"),
            std::string::npos)
            << result.Output;
    EXPECT_EQ(result.Output.find("Traceback"), std::string::npos) << result.Output;
    EXPECT_FALSE(fs::exists(out / "findings")) << result.Output;
}

} // namespace
