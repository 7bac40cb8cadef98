// A model or preprocessor that refuses its input says why on its console (standard output), ends
// with status 1 and may leave no file: the example case's run through the batch driver, with each
// program of the airfield and route chain in turn stood in by one that refuses so, quotes the
// program's own words in the run's messages, in the suite's names. The run said only that the
// program ended with a status, or that it left no log or listing.

#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The refusal's words, naming a weapon source the way the gunnery models name theirs.
std::string Refusal(const std::string &program) {
    return "Line 15 of Sources\\EXCANNS.SRC is not what " + program + " reads";
}
std::string InSuiteNames(const std::string &program) {
    return "Line 15 of sources/EXCANNS.SRC is not what " + program + " reads";
}

void StandIn(const fs::path &program) {
    fs::remove(program);
    const std::string name = program.filename().string();
    WriteFileBytes(program,
                   "#!/bin/sh\necho 'Reading the input ...'\necho '" + Refusal(name) + "'\nexit 1\n");
    fs::permissions(program, fs::perms::owner_all);
}
} // namespace

TEST(ModelRefusals, EachProgramsOwnReasonReachesTheRunsMessages) {
    const struct {
        const char *Folder, *Program;
    } programs[] = {{"tessam", "Zephal10"},
                    {"tessam", "Zephal11"},
                    {"tessam", "tessam"},
                    {"rivvel", "Zephal10R"},
                    {"rivvel", "rivvel"}};
    for (const auto &p : programs) {
        SCOPED_TRACE(p.Program);
        const ExampleCaseCopy example;
        StandIn(example.Tree.Root() / p.Folder / p.Program);
        const Outcome outcome = example.Run({});
        EXPECT_EQ(outcome.ExitCode, 1);
        const std::string errors = OneLine(outcome.Errors);
        EXPECT_NE(errors.find(InSuiteNames(p.Program)), std::string::npos) << outcome.Errors;
        EXPECT_EQ(errors.find("Sources\\"), std::string::npos) << outcome.Errors;
        EXPECT_EQ(errors.find("canceled by user"), std::string::npos) << outcome.Errors;
    }
}
