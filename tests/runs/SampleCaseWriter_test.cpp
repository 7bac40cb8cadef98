// The sample case's writer, the build's tool, from the command line as a developer tries it: asked
// for its usage it answers on standard output, and named anything but a suite tree it refuses with
// a message, writing nothing below the folder it runs in.

#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// The writer reads the aircraft data of the suite tree it runs in: in a tree without the airfield
// model's data it ended in the fatal-error box. It says which file it could not read, exits 1 and
// leaves the tree's cases folder as it was.
TEST(SampleCaseWriter, ATreeWithoutAircraftDataIsAClearErrorAndWritesNothing) {
    SuiteTreeScope tree;
    const fs::path logs = tree.Root() / "logs";
    fs::create_directories(logs);
    for (const auto &entry : fs::directory_iterator(tree.Tessam()))
        if (entry.path().extension() == ".DAT")
            fs::remove(entry.path());
    // As the build runs it: from a copy in the tree's cases folder.
    const fs::path writer = tree.Cases() / ".dravik-make-sample-case";
    fs::copy_file(SAMPLE_CASE_WRITER, writer);
    const Outcome o = StartAndWait({writer.string(), tree.Root().string()}, logs);
    EXPECT_EQ(o.ExitCode, 1) << o.Errors;
    EXPECT_EQ(o.Output, "");
    EXPECT_EQ(o.Errors.rfind("dravik-make-sample-case: ", 0), 0u) << o.Errors;
    std::string upper = o.Errors;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    EXPECT_NE(upper.find("FLIGHT01.DAT"), std::string::npos) << o.Errors;
    EXPECT_EQ(o.Errors.find("atal"), std::string::npos) << o.Errors;
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(tree.Cases()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{".dravik-make-sample-case"});
}

} // namespace
