// The example case run by the built runcase with a case name and a site name holding what a user
// may type: double and single quotes, braces, an ampersand, a less-than sign, a backslash and
// letters beyond ASCII, and an operating area named with the same but the double quote. Tessam and
// Rivvel run, the Rivvel grid (whose description copies the case and site names) reads back with
// both names as typed and carries the area's, and the combined grid names the case.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// As the program holds the names (Windows-1252), and as the case file's attributes write them.
const std::string CaseName = "Say \"{Hi}\" & <it's> \\ \xD6lberg";
const std::string CaseNameXml = "Say &quot;{Hi}&quot; &amp; &lt;it&apos;s&gt; \\ &#214;lberg";
const std::string SiteName = "Field \"{North}\" \xC9t\xE9";
const std::string SiteNameXml = "Field &quot;{North}&quot; &#201;t&#233;";
// The route input quotes an area's name, which therefore holds no double quote; Rivvel writes it
// upper-cased into its grid, in the grid strings' escaped form.
const std::string AreaNameXml = "EAST {M} &amp; &lt;it&apos;s&gt; \\ &#214;";
const std::string AreaNameInRivvelGrid = "{DESS \"EAST {{}M{}} & <IT'S> \\ \xD6\"}";

std::string LongDescription(const fs::path &grid) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(grid), tree);
    return Str(SRBGF_SectionTreeUtil_GetGridLongDescription(tree));
}

// One run, whose outputs are all looked at here (each test of a suite would run it again).
TEST(RunCaseTypedNames, TessamAndRivvelRunAndTheirGridsCarryTheNamesAsTyped) {
    SuiteTreeScope tree;
    for (const char *model : {"orvat", "kaldo"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
    const fs::path folder = tree.Root() / "work";
    fs::create_directories(folder);
    std::string text = ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik");
    text = Replaced(text, "<text name='CaseName' value='Example Field day and night'/>",
                    "<text name='CaseName' value='" + CaseNameXml + "'/>");
    text = Replaced(text, "<text name='SiteName' value='EXAMPLE FIELD'/>",
                    "<text name='SiteName' value='" + SiteNameXml + "'/>");
    // The operating area's name, in its own record and in the profile that flies in it.
    for (size_t at = text.find("value='EAST MOA'"); at != std::string::npos;
         at = text.find("value='EAST MOA'"))
        text.replace(at, 16, "value='" + AreaNameXml + "'");
    WriteFileBytes(folder / "Typed.dravik", text);
    const Outcome result = StartAndWait(
        {RUNCASE_PROGRAM, "--suite", tree.Root().string(), (folder / "Typed.dravik").string()}, tree.Root());
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_TRUE(fs::exists(folder / "Typed - Baseline - Tessam.grd"));
    // Rivvel's description copies the case and site names from its input.
    const std::string rivvel = LongDescription(folder / "Typed - Baseline - Rivvel.grd");
    EXPECT_NE(rivvel.find("#  Dravik Case Name =  " + CaseName + " - Baseline"), std::string::npos) << rivvel;
    EXPECT_NE(rivvel.find("#  Dravik Site Name =  " + SiteName + "\n"), std::string::npos) << rivvel;
    EXPECT_NE(ReadFileBytes(folder / "Typed - Baseline - Rivvel.grd").find(AreaNameInRivvelGrid),
              std::string::npos);
    const std::string combined = LongDescription(folder / "Typed - Baseline.grd");
    EXPECT_NE(combined.find("Sondrel Case \"" + CaseName + "\""), std::string::npos) << combined;
    EXPECT_NE(combined.find(SiteName), std::string::npos) << combined;
}

} // namespace
