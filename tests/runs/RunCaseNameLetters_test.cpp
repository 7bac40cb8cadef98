// The example case run by the built runcase as a user would, from folders and under names whose
// Linux spelling holds a double quote, a backslash or both: letters of a name there, which the
// programs' own file names take for quoting and for a separator. The run reads the case by its
// name, its outputs lie beside it named after it, nothing lands anywhere else, and the saved case
// opens again by the name the programs hold it by.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Site.h"

#include "w32si_codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

struct NamedCopy {
    const char *Name;
    std::string Folder; // the case's folder, as Linux spells it
    std::string Base;   // the case file's name without ".dravik"
    bool FromItsFolder; // runcase is started in the folder and given the bare file name
};

const NamedCopy Copies[] = {
    {"DoubleQuote", "Quote\"d", "Q\"uote", false},
    {"Backslash", "Back\\slash", "Back\\slash", false},
    {"BothFromItsFolder", "Both \"\\ here", "Both \"a\\b\"", true},
};

// Named in the test's own name, not by its bytes.
void PrintTo(const NamedCopy &copy, std::ostream *out) {
    *out << copy.Name;
}

class RunCaseNameLetters : public ::testing::TestWithParam<NamedCopy> {};

TEST_P(RunCaseNameLetters, TheCaseRunsAndItsOutputsLieBesideItNamedAfterIt) {
    const NamedCopy &copy = GetParam();
    SuiteTreeScope tree;
    for (const char *model : {"orvat", "kaldo"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
    const fs::path folder = tree.Root() / copy.Folder;
    fs::create_directories(folder);
    const fs::path caseFile = folder / (copy.Base + ".dravik");
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik", caseFile);
    std::vector<std::string> before;
    for (const fs::directory_entry &entry : fs::directory_iterator(tree.Root()))
        before.push_back(entry.path().filename().string());

    const Outcome outcome =
        copy.FromItsFolder
            ? StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.filename().string()},
                           tree.Root(), folder)
            : StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()},
                           tree.Root());
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;

    // Each scenario's grid and contours, and the case's reports, under the case's own name.
    for (const char *output : {" - Baseline.grd", " - Night.grd", " - Baseline - Contours.shp"})
        EXPECT_TRUE(fs::exists(folder / (copy.Base + output))) << copy.Base + output;
    size_t named = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(copy.Base + " - ", 0) == 0)
            ++named;
    }
    EXPECT_GT(named, 10u);
    // Nothing was made where a backslash read as a separator or a dropped quote would put it.
    std::vector<std::string> after;
    for (const fs::directory_entry &entry : fs::directory_iterator(tree.Root()))
        after.push_back(entry.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<std::string> made;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(made));
    for (const std::string &name : made)
        EXPECT_TRUE(name == "runcase.out" || name == "runcase.err") << "made beside the folder: " << name;

    // The saved case opens by the name the programs hold it by, and its messages name it as spelled.
    std::string programName;
    ASSERT_TRUE(W32SI_SystemNameToCodePage(caseFile.string(), &programName));
    EXPECT_EQ(W32SI_CodePageToUtf8(programName), caseFile.string());
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(programName.c_str()), aCase);
    ASSERT_NE(Dravik_GetSite(aCase), nullptr);
    EXPECT_EQ(Str(Dravik_GetSite(aCase)->GetCaseName()), "Example Field day and night");
}

// A backslash of a path that names nothing as written separates folders, as in a path written on
// Windows: the case in "cases" runs when named "cases\\Example Field.dravik".
TEST(RunCaseNameLettersWindowsPath, ABackslashOfAPathThatNamesNothingAsWrittenSeparatesFolders) {
    SuiteTreeScope tree;
    for (const char *model : {"orvat", "kaldo"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
    const fs::path folder = tree.Root() / "work";
    fs::create_directories(folder);
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik",
                  folder / "Example Field.dravik");
    const Outcome outcome =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), "work\\Example Field.dravik"},
                     tree.Root(), tree.Root());
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_TRUE(fs::exists(folder / "Example Field - Baseline.grd"));
}

// The pictures of a case whose name holds a backslash: the plotter draws each scenario's picture
// beside its grid under the case's name, nothing is made where the backslash read as a separator
// would put it, and the plotter leaves nothing in its folder of the tree.
TEST(RunCaseNameLettersPictures, ACaseNamedWithABackslashHasItsPicturesDrawn) {
    SuiteTreeScope tree;
    for (const char *program : {"orvat", "kaldo", "lumara"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / program, tree.Root() / program, fs::copy_options::recursive);
    const auto plotterFiles = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(tree.Root() / "lumara"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> installed = plotterFiles();
    const fs::path folder = tree.Root() / "work";
    fs::create_directories(folder);
    const std::string base = "Back\\slash";
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik",
                  folder / (base + ".dravik"));

    const Outcome outcome = StartAndWait(
        {RUNCASE_PROGRAM, "--suite", tree.Root().string(), "--png", (folder / (base + ".dravik")).string()},
        tree.Root());
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    for (const char *scenario : {"Baseline", "Night"}) {
        const fs::path picture = folder / (base + " - " + scenario + ".png");
        ASSERT_TRUE(fs::exists(picture)) << picture;
        EXPECT_EQ(ReadFileBytes(picture).substr(1, 3), "PNG") << picture;
    }
    EXPECT_FALSE(fs::exists(folder / "Back")) << "a picture made through a folder \"Back\"";
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(" - Picture "), std::string::npos) << "left beside the case: " << name;
    }
    EXPECT_EQ(plotterFiles(), installed);
}

INSTANTIATE_TEST_SUITE_P(Names, RunCaseNameLetters, ::testing::ValuesIn(Copies),
                         [](const ::testing::TestParamInfo<NamedCopy> &named) { return named.param.Name; });

} // namespace
