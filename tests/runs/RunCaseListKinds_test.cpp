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

} // namespace
