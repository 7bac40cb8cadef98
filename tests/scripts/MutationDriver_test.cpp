// The mutation driver of scripts/fuzz (fuzz/mutate_programs.py) on a suite tree that lacks what a
// program's runs need: that program is not fuzzed, the driver says which file is missing and exits
// with its own error status (2), not the status of findings (1), and keeps no findings; a fault of
// the driver itself is such an error too; and a program that cannot be fuzzed hides none of the
// other programs' findings, which scripts/fuzz counts from what the driver kept
// (scripts/fuzz-stages.sh).

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A test's folder: the suite tree the driver is given and the folder it writes to.
class MutationDriver : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = sondrel_test::TempPattern("mutation-driver-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        sondrel_test::RemoveAtExit(pattern);
        Root = pattern;
        Suite = Root / "suite";
        Out = Root / "out";
    }
    // The driver run as scripts/fuzz runs it, for a second, on the programs named.
    static sondrel_test::ProgramResult RunDriver(const fs::path &suite, const fs::path &out,
                                                 const std::vector<std::string> &programs) {
        std::vector<std::string> command = {
            "python3",          std::string(SONDREL_SOURCE_DIR) + "/fuzz/mutate_programs.py",
            SONDREL_SOURCE_DIR, suite.string(),
            out.string(),       "1"};
        command.insert(command.end(), programs.begin(), programs.end());
        return sondrel_test::RunProgram(command, sondrel_test::Stream::Capture, sondrel_test::Stream::Capture,
                                        std::chrono::seconds(120));
    }
    fs::path Root, Suite, Out;
};

TEST_F(MutationDriver, AProgramWhoseFilesAreMissingIsAnErrorOfTheDriverNotAFinding) {
    if (!sondrel_test::ProgramOnPath("python3"))
        GTEST_SKIP() << "python3 is not installed";
    // A suite tree with the gunnery model's programs (stand-ins that do nothing) but without the
    // weapon source files that the suite's data steps copy beside them.
    const fs::path &suite = Suite, &out = Out;
    fs::create_directories(suite / "brisan");
    for (const char *program : {"Brisan", "Felmark"})
        fs::copy_file("/bin/true", suite / "brisan" / program);
    const sondrel_test::ProgramResult result = RunDriver(suite, out, {"Brisan", "Felmark"});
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

// The driver's main, run with a drive that fails as a fault of the driver does (neither OSError nor
// SubprocessError), on a suite tree that holds what Brisan's runs need (a stand-in that does
// nothing).
TEST_F(MutationDriver, AFaultOfTheDriverIsAnErrorOfItsOwnNotAFinding) {
    if (!sondrel_test::ProgramOnPath("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const fs::path &suite = Suite, &out = Out;
    fs::create_directories(suite / "brisan" / "sources");
    fs::copy_file("/bin/true", suite / "brisan" / "Brisan");
    std::ofstream(suite / "brisan" / "sources" / "EXCANNA.SRC") << "source\n";
    const char *withAFaultyDrive = "import sys\n"
                                   "sys.dont_write_bytecode = True  # nothing written beside the driver\n"
                                   "sys.path.insert(0, sys.argv[1])\n"
                                   "import mutate_programs\n"
                                   "def drive(*arguments):\n"
                                   "    raise KeyError('a fault of the driver')\n"
                                   "mutate_programs.drive = drive\n"
                                   "sys.argv = sys.argv[1:]\n"
                                   "sys.exit(mutate_programs.main())\n";
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {"python3", "-c", withAFaultyDrive, std::string(SONDREL_SOURCE_DIR) + "/fuzz", SONDREL_SOURCE_DIR,
         suite.string(), out.string(), "1", "Brisan"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::seconds(120));
    EXPECT_EQ(result.ExitCode, 2) << result.Output;
    EXPECT_NE(result.Output.find(
                  "program Brisan was not fuzzed: the driver failed: KeyError: 'a fault of the driver'"),
              std::string::npos)
        << result.Output;
    EXPECT_FALSE(fs::exists(out / "findings")) << result.Output;
}

// What scripts/fuzz makes of the driver's run: the number of findings kept and the error of the run.
struct DriverCount {
    int Found = -1;
    std::string Error;
};

DriverCount CountDriverFindings(const fs::path &findings, int status,
                                const std::vector<std::string> &targets) {
    std::vector<std::string> command = {"bash",
                                        "-c",
                                        "source \"$0/fuzz-stages.sh\"; driver_findings \"$@\"; echo "
                                        "\"$driver_found\"; echo \"$driver_error\"",
                                        std::string(SONDREL_SOURCE_DIR) + "/scripts",
                                        findings.string(),
                                        std::to_string(status)};
    command.insert(command.end(), targets.begin(), targets.end());
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        command, sondrel_test::Stream::Capture, sondrel_test::Stream::Inherit, std::chrono::seconds(30));
    EXPECT_EQ(result.ExitCode, 0);
    DriverCount count;
    const std::size_t end = result.Output.find('\n');
    if (end == std::string::npos)
        return count;
    count.Found = std::stoi(result.Output.substr(0, end));
    count.Error = result.Output.substr(end + 1);
    while (!count.Error.empty() && count.Error.back() == '\n')
        count.Error.pop_back();
    return count;
}

// Brisan (a stand-in that ends by a signal at every run) is fuzzed and has findings; Felmark lacks
// its program and is not fuzzed. The driver ends with its error status, and the findings count.
TEST_F(MutationDriver, AProgramThatCannotBeFuzzedHidesNoOtherProgramsFindings) {
    if (!sondrel_test::ProgramOnPath("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const fs::path &suite = Suite, &out = Out;
    fs::create_directories(suite / "brisan" / "sources");
    std::ofstream(suite / "brisan" / "Brisan") << "#!/bin/sh\nkill -SEGV $$\n";
    fs::permissions(suite / "brisan" / "Brisan", fs::perms::owner_all);
    std::ofstream(suite / "brisan" / "sources" / "EXCANNA.SRC") << "source\n";
    const sondrel_test::ProgramResult result = RunDriver(suite, out, {"Brisan", "Felmark"});
    EXPECT_EQ(result.ExitCode, 2) << result.Output;
    EXPECT_NE(result.Output.find("program Felmark was not fuzzed: "), std::string::npos) << result.Output;
    int kept = 0;
    for (const fs::directory_entry &finding : fs::directory_iterator(out / "findings" / "Brisan")) {
        EXPECT_EQ(finding.path().filename().string().rfind("signal-", 0), 0u) << finding.path();
        ++kept;
    }
    ASSERT_GT(kept, 0) << result.Output;

    // A libFuzzer target's folder beside them is counted by its own line, not as the driver's.
    fs::create_directories(out / "findings" / "ops" / "crash-1");
    const DriverCount count = CountDriverFindings(out / "findings", result.ExitCode, {"ops", "dxf"});
    EXPECT_EQ(count.Found, kept);
    EXPECT_EQ(count.Error, "the mutation driver could not fuzz every console program (exit status 2)");
}

// The status of findings with no finding kept is the driver's fault (Python ends with 1 on an
// exception nothing caught), not a finding; the status of no findings is no error.
TEST_F(MutationDriver, TheStatusOfFindingsWithNoneKeptIsAFaultOfTheDriver) {
    const fs::path findings = Root / "findings";
    fs::create_directories(findings / "ops" / "crash-1");
    const DriverCount none = CountDriverFindings(findings, 1, {"ops"});
    EXPECT_EQ(none.Found, 0);
    EXPECT_EQ(none.Error,
              "the mutation driver ended with the status of findings (1) but kept none: it failed");
    EXPECT_EQ(CountDriverFindings(findings, 0, {"ops"}).Error, "");
    fs::create_directories(findings / "tessam" / "timeout-1");
    fs::create_directories(findings / "tessam" / "sanitizer-1");
    const DriverCount two = CountDriverFindings(findings, 1, {"ops"});
    EXPECT_EQ(two.Found, 2);
    EXPECT_EQ(two.Error, "");
}

} // namespace
