#pragma once
// A suite tree of a test's own with a copy of examples/case/ in its "work" folder, for runs of the
// built runcase on the example case: its scenarios' files lie beside the case file.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include <filesystem>
#include <string>
#include <vector>

namespace run_test {

inline const char *const ExampleCaseBase = "Example Field";

struct ExampleCaseCopy {
    SuiteTreeScope Tree;
    std::filesystem::path Folder = Tree.Root() / "work";
    std::filesystem::path CaseFile = Folder / (std::string(ExampleCaseBase) + ".dravik");
    ExampleCaseCopy() {
        // The case check reads the outside models' aircraft lists; they come from the built tree.
        for (const char *model : {"orvat", "kaldo"})
            std::filesystem::copy(std::filesystem::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(SONDREL_SOURCE_DIR) / "examples" / "case", Folder,
                              std::filesystem::copy_options::recursive);
    }
    // runcase on the case with the flags, in the tree's suite.
    Outcome Run(const std::vector<std::string> &flags) const {
        std::vector<std::string> arguments{RUNCASE_PROGRAM, "--suite", Tree.Root().string()};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        arguments.push_back(CaseFile.string());
        return StartAndWait(arguments, Tree.Root());
    }
    // A file of the scenario's run: "Example Field - <scenario><tail>" beside the case.
    std::filesystem::path RunFile(const std::string &scenario, const std::string &tail) const {
        return Folder / (std::string(ExampleCaseBase) + " - " + scenario + tail);
    }
};

} // namespace run_test
