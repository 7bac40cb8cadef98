// A case file whose list of objects holds a value of another kind (a number where the points of
// interest, the scenarios or the flight profiles stand): runcase refuses it naming the list and what
// the file holds, runs nothing and leaves the file as it was.

#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The example case's text with the list under the key replaced by a number.
std::string WithListAsNumber(const std::string &text, const std::string &key) {
    const std::string open = "    <sequence name='" + key + "'>";
    const size_t from = text.find(open);
    EXPECT_NE(from, std::string::npos) << key;
    const size_t to = text.find("\n    </sequence>", from);
    EXPECT_NE(to, std::string::npos) << key;
    return text.substr(0, from) + "    <float name='" + key + "' value='1'/>" +
           text.substr(to + std::string("\n    </sequence>").size());
}

TEST(RunCaseListKinds, AListHeldAsANumberIsRefusedNamingTheList) {
    for (const char *key : {"PointsofInterest", "Scenarios", "FlightProfiles"}) {
        SCOPED_TRACE(key);
        const ExampleCaseCopy example;
        const std::string text = WithListAsNumber(ReadFileBytes(example.CaseFile), key);
        WriteFileBytes(example.CaseFile, text);
        const Outcome outcome = example.Run({});
        const std::string said = outcome.Errors + outcome.Output;
        EXPECT_NE(outcome.ExitCode, 0) << said;
        EXPECT_NE(said.find("The field \"" + std::string(key) + "\" holds "), std::string::npos) << said;
        EXPECT_NE(said.find("Dravik reads a sequence there"), std::string::npos) << said;
        EXPECT_NE(said.find(example.CaseFile.filename().string()), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", " - Tessam.ops"))) << said;
        EXPECT_TRUE(ReadFileBytes(example.CaseFile) == text) << "the case file was rewritten";
    }
}

// The example case's text with a number put in as the first element of the list under the key.
std::string WithNumberFirstInList(const std::string &text, const std::string &key) {
    const std::string open = "    <sequence name='" + key + "'>\n";
    const size_t from = text.find(open);
    EXPECT_NE(from, std::string::npos) << key;
    const size_t at = from + open.size();
    return text.substr(0, at) + "        <float value='300'/>\n" + text.substr(at);
}

// A number among the folders of a list of objects was passed over: the case ran with the objects
// around it. runcase refuses it naming the file, the list and the element's place and what it
// holds, exits 1, runs nothing and leaves the file as it was.
TEST(RunCaseListKinds, ANumberAmongTheObjectsOfAListIsRefusedNamingItsPlace) {
    for (const char *key : {"PointsofInterest", "FlightProfiles"}) {
        SCOPED_TRACE(key);
        const ExampleCaseCopy example;
        const std::string text = WithNumberFirstInList(ReadFileBytes(example.CaseFile), key);
        WriteFileBytes(example.CaseFile, text);
        const Outcome outcome = example.Run({});
        const std::string said = outcome.Errors + outcome.Output;
        EXPECT_EQ(outcome.ExitCode, 1) << said;
        EXPECT_NE(said.find("The field \"" + std::string(key) + "/1\" holds the value 300"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("every element of the list \"" + std::string(key) + "\""), std::string::npos)
            << said;
        EXPECT_NE(said.find(example.CaseFile.filename().string()), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", " - Tessam.ops"))) << said;
        EXPECT_TRUE(ReadFileBytes(example.CaseFile) == text) << "the case file was rewritten";
    }
}

} // namespace
