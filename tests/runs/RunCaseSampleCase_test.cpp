// The sample case the suite ships, run as a new user first runs it: it ends without an error and
// without a warning, every model it selects computing its metric.

#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

constexpr char SampleFolder[] = "Sample Case - Kestrel Field";

TEST(RunCaseSampleCase, TheShippedSampleRunsWithoutAWarning) {
    SuiteTreeScope tree;
    // The outside models' aircraft lists and the gunnery model's sources, which the case check reads.
    for (const char *model : {"orvat", "kaldo", "brisan"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
    const fs::path work = tree.Root() / "work";
    fs::copy(fs::path(SONDREL_SUITE_DIR) / "cases" / SampleFolder, work, fs::copy_options::recursive);
    const fs::path caseFile = work / "Kestrel Field.dravik";
    ASSERT_TRUE(fs::exists(caseFile));

    const Outcome o =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()}, work);
    EXPECT_EQ(o.ExitCode, 0) << o.Output << o.Errors;
    EXPECT_NE(o.Output.find("No errors occurred while running this case"), std::string::npos) << o.Output;
    EXPECT_EQ(o.Output.find("were not run"), std::string::npos) << o.Output;
    EXPECT_EQ(o.Output.find("Warning"), std::string::npos) << o.Output;
}

} // namespace
