// The demo's configure and build stages, run as scripts/demo runs them (its stage functions sourced
// by bash) on an empty build folder of a checkout whose path holds a blank and an apostrophe, with a
// stand-in for cmake that configures, builds or fails as each case asks. Every stage line names the
// build's log, relative to the checkout, and nothing the stages call is missing.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stands in for cmake: configuring writes build.ninja into the folder after -B and says so,
// building says so; the step named in FAKE_CMAKE_FAILS fails instead.
const char kFakeCMake[] = R"(#!/bin/sh
if [ "$1" = --build ]; then
    step=build
else
    step=configure
fi
if [ "${FAKE_CMAKE_FAILS:-}" = "$step" ]; then
    echo "fake cmake: the $step failed"
    exit 1
fi
if [ "$step" = configure ]; then
    while [ $# -gt 0 ]; do
        if [ "$1" = -B ]; then : > "$2/build.ninja"; fi
        shift
    done
fi
echo "fake cmake: $step done"
)";

struct StageCase {
    const char *name;
    const char *fails;               // the step the stand-in fails, or ""
    int exitCode;                    // of the stages together
    std::vector<std::string> lines;  // patterns of the lines printed, in order
    std::vector<std::string> logged; // what the build's log holds, in order
};

void PrintTo(const StageCase &c, std::ostream *out) {
    *out << c.name;
}

// Whether the whole line matches the extended regular expression. POSIX's matcher, as std::regex
// trips g++'s uninitialised-use warning in the sanitizer build.
bool MatchesWhole(const std::string &line, const std::string &pattern) {
    regex_t re;
    if (regcomp(&re, ("^(" + pattern + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    const bool matched = regexec(&re, line.c_str(), 0, nullptr, 0) == 0;
    regfree(&re);
    return matched;
}

class DemoStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(DemoStages, OnAnEmptyBuildFolderEachStageLineNamesTheLog) {
    const StageCase &c = GetParam();
    std::string pattern = sondrel_test::TempPattern("demo-stages-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path root = fs::path(pattern) / "new comer's checkout";
    const fs::path bin = fs::path(pattern) / "bin";
    fs::create_directories(root);
    fs::create_directories(bin);
    std::ofstream(bin / "cmake") << kFakeCMake;
    fs::permissions(bin / "cmake", fs::perms::owner_all);

    // The checkout's scripts and folders reach the shell as arguments, never inside its text.
    const std::string script = "set -euo pipefail\n"
                               "source \"$1/stages.sh\"\n"
                               "source \"$1/demo-stages.sh\"\n"
                               "STAGE_SCRIPT=demo root=\"$2\" build=\"$2/build\" jobs=3\n"
                               "demo_configure\n"
                               "demo_build\n";
    const char *path = std::getenv("PATH");
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {"env", "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"),
         std::string("FAKE_CMAKE_FAILS=") + c.fails, "bash", "-c", script, "demo-stages",
         std::string(SONDREL_SOURCE_DIR) + "/scripts", root.string()},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::seconds(60));

    EXPECT_EQ(result.ExitCode, c.exitCode) << result.Output;
    EXPECT_EQ(result.Output.find("command not found"), std::string::npos) << result.Output;
    std::vector<std::string> printed;
    for (std::size_t at = 0, end; at < result.Output.size(); at = end + 1) {
        end = result.Output.find('\n', at);
        if (end == std::string::npos)
            end = result.Output.size();
        const std::string line = result.Output.substr(at, end - at);
        if (line.rfind("demo:", 0) == 0)
            printed.push_back(line);
    }
    ASSERT_EQ(printed.size(), c.lines.size()) << result.Output;
    for (std::size_t i = 0; i < printed.size(); ++i)
        EXPECT_TRUE(MatchesWhole(printed[i], c.lines[i]))
            << printed[i] << "\n  ~ " << c.lines[i];

    const std::string log = ReadFile(root / "build" / "demo-build.log");
    std::size_t from = 0;
    for (const std::string &wanted : c.logged) {
        const std::size_t at = log.find(wanted, from);
        EXPECT_NE(at, std::string::npos) << "log lacks \"" << wanted << "\":\n" << log;
        from = at == std::string::npos ? from : at + wanted.size();
    }
}

const std::string kSeconds = " +[0-9]+\\.[0-9] s  ";

INSTANTIATE_TEST_SUITE_P(
    Stages, DemoStages,
    ::testing::Values(StageCase{"BothStagesPass",
                                "",
                                0,
                                {"demo: configure" + kSeconds + "log build/demo-build\\.log",
                                 "demo: build" + kSeconds + "3 jobs, log build/demo-build\\.log"},
                                {"fake cmake: configure done", "fake cmake: build done"}},
                      StageCase{"TheConfigureFails",
                                "configure",
                                1,
                                {"demo: configuring the build failed \\(see build/demo-build\\.log\\)"},
                                {"fake cmake: the configure failed"}},
                      StageCase{"TheBuildFails",
                                "build",
                                1,
                                {"demo: configure" + kSeconds + "log build/demo-build\\.log",
                                 "demo: the build failed \\(see build/demo-build\\.log\\)"},
                                {"fake cmake: configure done", "fake cmake: the build failed"}}),
    [](const ::testing::TestParamInfo<StageCase> &c) { return std::string(c.param.name); });

} // namespace
