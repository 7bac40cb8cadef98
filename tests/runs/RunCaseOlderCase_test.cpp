// The example case written in the keys of earlier versions of Dravik, run by the built runcase as a
// user would: its airspace profiles and operating area under their older list names, powers under
// their older keys, a static profile's counts on the profile, the scenarios' scalings as percents.
// Its model inputs and results are those of the same case in today's keys, the batch run tells of
// no part it does not read, and the case it saves reads back in today's keys alone.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_KeptFileParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The example case with every step of its run-up counting the same operations, which is all a
// static profile of an earlier version could say.
std::string TodaysForm() {
    std::string text =
        ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" / "Example Field.dravik");
    for (const char *count : {"NumOperations_Day", "NumOperations_Night"})
        text = Replaced(text, "<float name='" + std::string(count) + "' value='2.1000000000000001'/>",
                        "<float name='" + std::string(count) + "' value='1'/>");
    return text;
}

std::string ReplacedEverywhere(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string OlderForm(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\s*<float name='ScalingFactor_\w+' value='[^']*'/>)"), "");
    text = Replaced(text, "<sequence name='AirspaceProfiles'>", "<sequence name='TrainingProfiles'>");
    text = Replaced(text, "<sequence name='MilitaryOperationsAreas'>",
                    "<sequence name='MilitaryOperatingAreas'>");
    text = std::regex_replace(text, std::regex("<int name='Interpolation' value='0'/>"),
                              "<text name='InterpolationCode' value='Variable'/>");
    text = std::regex_replace(text, std::regex("<int name='Interpolation' value='2'/>"),
                              "<text name='InterpolationCode' value='fixed'/>");
    text = ReplacedEverywhere(text, "<float name='Power' value=", "<float name='PowerLevel' value=");
    const size_t from = text.find("<sequence name='StaticProfiles'>");
    const size_t to = text.find("\n    </sequence>", from);
    EXPECT_NE(to, std::string::npos);
    std::string profiles =
        std::regex_replace(text.substr(from, to - from),
                           std::regex(R"(\s*<float name='NumOperations_\w+' value='[^']*'/>)"), "");
    profiles = Replaced(profiles, "<text name='PowerUnits' value='%NC'/>",
                        "<float name='NumOperations_Day' value='1'/><float name='NumOperations_Evening' "
                        "value='0'/><float name='NumOperations_Night' value='1'/><text name='PowerUnits' "
                        "value='%NC'/>");
    return text.substr(0, from) + profiles + text.substr(to);
}

// A file's lines but those that hold the time of the run.
std::string WithoutTimes(const std::string &text) {
    static const std::regex time(R"(\d{1,2}:\d\d:\d\d)");
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!std::regex_search(line, time))
            kept += line + "\n";
    return kept;
}

const char *const Inputs[] = {"Field - Baseline - Tessam.ops", "Field - Baseline - Tessam.opx",
                              "Field - Night - Tessam.opx", "Field - Baseline - Rivvel.ins",
                              "Field - Night - Rivvel.inx"};

class RunCaseOlderCase : public ::testing::Test {
protected:
    void SetUp() override { Tree.InstallFakeOutsideModels(); }
    // The case in a folder of its own, run with the arguments given before it.
    Outcome Run(const char *folderName, const std::string &text, const std::vector<std::string> &flags) {
        const fs::path folder = Tree.Root() / folderName;
        fs::create_directories(folder);
        WriteFileBytes(folder / "Field.dravik", text);
        std::vector<std::string> arguments{RUNCASE_PROGRAM, "--suite", Tree.Root().string()};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        arguments.push_back((folder / "Field.dravik").string());
        return StartAndWait(arguments, folder);
    }
    SuiteTreeScope Tree;
};

TEST_F(RunCaseOlderCase, WritesTheInputsOfTodaysFormAndTellsOfNoUnknownPart) {
    const std::string today = TodaysForm(), older = OlderForm(today);
    const Outcome todays = Run("today", today, {"-makeopx"});
    ASSERT_EQ(todays.ExitCode, 0) << todays.Errors;
    const Outcome olders = Run("older", older, {"-makeopx"});
    ASSERT_EQ(olders.ExitCode, 0) << olders.Errors;
    EXPECT_EQ(olders.Errors, "");
    for (const char *input : Inputs) {
        SCOPED_TRACE(input);
        const std::string expected = WithoutTimes(ReadFileBytes(Tree.Root() / "today" / input));
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(WithoutTimes(ReadFileBytes(Tree.Root() / "older" / input)) == expected);
    }
    EXPECT_EQ(ReadFileBytes(Tree.Root() / "older" / "Field.dravik"), older);
}

TEST_F(RunCaseOlderCase, RunsToTodaysResultsAndIsSavedInTodaysKeys) {
    const std::string today = TodaysForm();
    const Outcome todays = Run("today", today, {});
    ASSERT_EQ(todays.ExitCode, 0) << todays.Errors;
    const Outcome olders = Run("older", OlderForm(today), {});
    ASSERT_EQ(olders.ExitCode, 0) << olders.Errors;
    EXPECT_EQ(olders.Errors, "");
    for (const char *result : {"Field - Baseline.poi", "Field - Night.poi"}) {
        SCOPED_TRACE(result);
        EXPECT_TRUE(WithoutTimes(ReadFileBytes(Tree.Root() / "older" / result)) ==
                    WithoutTimes(ReadFileBytes(Tree.Root() / "today" / result)));
    }
    Dravik_Case saved;
    Dravik_LoadCase(Name(Tree.Root() / "older" / "Field.dravik"), saved);
    EXPECT_EQ(saved.GetKeptFileParts(), nullptr);
}
} // namespace
