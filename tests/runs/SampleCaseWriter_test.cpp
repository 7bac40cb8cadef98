// The sample case's writer, the build's tool, from the command line as a developer tries it: asked
// for its usage it answers on standard output, and named anything but a suite tree it refuses with
// a message, writing nothing below the folder it runs in.

#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

TEST(SampleCaseWriter, AnswersItsUsageAndWritesNothingOutsideASuiteTree) {
    SuiteTreeScope tree;
    const fs::path work = tree.Root() / "work", logs = tree.Root() / "logs";
    fs::create_directories(work);
    fs::create_directories(logs);
    const std::string usage = "usage: dravik-make-sample-case SUITE_TREE\n";
    const struct {
        std::vector<std::string> Arguments;
        int ExitCode;
        std::string Output;
        std::string ErrorsHold;
    } cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{}, 2, "", usage},
        {{"a", "b"}, 2, "", usage},
        {{"no such tree"}, 2, "", "\"no such tree\" is not a suite tree: it has no cases folder"},
        {{work.string()}, 2, "", "is not a suite tree: it has no cases folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.empty() ? std::string("no arguments") : c.Arguments.front());
        std::vector<std::string> arguments{SAMPLE_CASE_WRITER};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Outcome o = StartAndWait(arguments, logs, work);
        EXPECT_EQ(o.ExitCode, c.ExitCode) << o.Errors;
        EXPECT_EQ(o.Output, c.Output);
        EXPECT_NE(o.Errors.find(c.ErrorsHold), std::string::npos) << o.Errors;
        EXPECT_TRUE(fs::is_empty(work)) << fs::begin(fs::directory_iterator(work))->path();
        fs::remove_all(work);
        fs::create_directories(work);
    }
}

} // namespace
