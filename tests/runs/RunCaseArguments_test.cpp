// The batch driver's own errors: each argument it cannot use is named with what is wrong with it,
// before anything is opened (a name the programs cannot hold as it was given), and --help is an
// answer, not an error.

#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

const std::string Usage = "usage: runcase [--suite DIR] [--png] [--progress] [--answer ok|cancel] [-makeopx "
                          "| -quellanmakeopx] CASE\n";

TEST(RunCaseArguments, EachUnusableArgumentIsNamedWithWhatIsWrong) {
    SuiteTreeScope tree;
    const fs::path folder = tree.Root() / "work";
    fs::create_directories(folder);
    const std::string caseFile = (folder / "A.dravik").string();
    WriteFileBytes(caseFile, "");
    const std::string missing = (tree.Root() / "no-such-suite").string();
    const struct {
        std::vector<std::string> Arguments;
        std::string Says;
    } cases[] = {
        {{"--bogus", "x"}, "runcase: unknown option \"--bogus\"\n"},
        {{caseFile, "--suite"}, "runcase: --suite needs the suite tree's folder\n"},
        {{"-makeopx", "-quellanmakeopx", caseFile},
         "runcase: -makeopx and -quellanmakeopx cannot be given together\n"},
        {{"-makeopx", "-makeopx", caseFile}, "runcase: -makeopx is given twice\n"},
        {{"--answer", "maybe", caseFile}, "runcase: --answer needs \"ok\" or \"cancel\"\n"},
        {{caseFile, caseFile},
         "runcase: one case at a time: \"" + caseFile + "\" and \"" + caseFile + "\" were both given\n"},
        {{}, "runcase: no case file given\n"},
        {{"--suite", missing, caseFile}, "runcase: the suite folder \"" + missing + "\" does not exist\n"},
        {{"--suite", caseFile, caseFile}, "runcase: the suite folder \"" + caseFile + "\" is not a folder\n"},
        {{"--suite", tree.Root().string(), folder.string()},
         "runcase: the case \"" + folder.string() + "\" is a folder, not a case file\n"},
        // A name the programs' code page cannot hold is named as given, its letter beside its
        // code; a control or direction mark in it cannot reach the terminal.
        {{caseFile + "/../Kr\xC4\x81ter.dravik"},
         "runcase: The argument \"" + caseFile +
             "/../Kr\xC4\x81ter.dravik\" holds the character \xC4\x81 (U+0101), "
             "which Windows-1252 cannot hold, and is left out.\n"},
        // The C1 control whose byte holds a name's double quote has none of its own.
        {{caseFile + "/../a\xC2\x81.dravik"},
         "runcase: The argument \"" + caseFile +
             "/../a<U+0081>.dravik\" holds the character U+0081, which Windows-1252 cannot hold, and is "
             "left out.\n"},
        {{"\x1B[2J\xE2\x80\xAE"
          "kivard.dravik"},
         "runcase: The argument \"<U+001B>[2J<U+202E>kivard.dravik\" holds the character U+202E, which "
         "Windows-1252 cannot hold, and is left out.\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments{RUNCASE_PROGRAM};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(c.Says);
        const Outcome outcome = StartAndWait(arguments, tree.Root());
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Errors, c.Says + Usage);
        EXPECT_EQ(outcome.Output, "");
    }
}

TEST(RunCaseArguments, HelpPrintsTheUsageAndEndsWithZero) {
    SuiteTreeScope tree;
    for (const char *flag : {"--help", "-h"}) {
        const Outcome outcome = StartAndWait({RUNCASE_PROGRAM, flag}, tree.Root());
        EXPECT_EQ(outcome.ExitCode, 0) << flag;
        EXPECT_EQ(outcome.Output, Usage) << flag;
        EXPECT_EQ(outcome.Errors, "") << flag;
    }
}

} // namespace
