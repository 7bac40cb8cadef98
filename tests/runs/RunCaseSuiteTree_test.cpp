// runcase runs that share one suite tree: two cases run at the same time end as they would one
// after the other, and a tree whose model folders cannot be written is refused before any model
// runs.

#include "RunCaseProgram.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

constexpr char ExampleCaseBase[] = "Example Field";
const char *const Scenarios[] = {"Baseline", "Night"};
// The results of a scenario compared between runs: the grids' values (their headers carry the
// time of the run), and the bytes of the combined points of interest and the contours.
const char *const GridTails[] = {".grd", " - Tessam.grd", " - Rivvel.grd"};
const char *const FileTails[] = {".poi", " - Contours.shp", " - Contours.shx", " - Contours.dbf"};

// The user whose file rights a run takes to meet a tree it may not write: "nobody".
constexpr uid_t NobodyId = 65534;

// A suite tree of the test's own with the outside models' aircraft lists the case check reads.
struct RunTree {
    RunTree() {
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model, fs::copy_options::recursive);
    }
    // A copy of the example case in a folder of its own under the case's base name given.
    fs::path CopyCase(const std::string &folder, const std::string &base) const {
        const fs::path work = Tree.Root() / "work" / folder;
        fs::create_directories(work);
        fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" /
                          (std::string(ExampleCaseBase) + ".dravik"),
                      work / (base + ".dravik"));
        return work / (base + ".dravik");
    }
    std::vector<std::string> Arguments(const fs::path &caseFile) const {
        return {RUNCASE_PROGRAM, "--suite", Tree.Root().string(), caseFile.string()};
    }
    SuiteTreeScope Tree;
};

// runcase started on the case, its standard output and error in files beside the case; with a user
// id, the child takes that user's rights before it starts.
pid_t StartRunCase(const std::vector<std::string> &arguments, const fs::path &caseFile, uid_t user = 0) {
    const std::string out = fs::path(caseFile).replace_extension(".out").string(),
                      err = fs::path(caseFile).replace_extension(".err").string();
    std::vector<std::string> args = arguments;
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
                  errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0)
            _exit(126);
        if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(125);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

Outcome Wait(pid_t pid, const fs::path &caseFile) {
    Outcome outcome;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    outcome.Output = ReadFileBytes(fs::path(caseFile).replace_extension(".out"));
    outcome.Errors = ReadFileBytes(fs::path(caseFile).replace_extension(".err"));
    return outcome;
}

std::string GridValues(const fs::path &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    std::string values;
    if (const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree))
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j)
                values += std::to_string(grid->Values(i, j)) + " ";
    return values;
}

// Every compared result of the case's scenarios, by file name without the case's base.
std::map<std::string, std::string> Results(const fs::path &caseFile) {
    std::map<std::string, std::string> results;
    const auto path = [&caseFile](const std::string &name) {
        return caseFile.parent_path() / (caseFile.stem().string() + name);
    };
    for (const char *scenario : Scenarios) {
        const std::string prefix = std::string(" - ") + scenario;
        for (const char *tail : GridTails)
            results[prefix + tail] = GridValues(path(prefix + tail));
        for (const char *tail : FileTails)
            results[prefix + tail] = ReadFileBytes(path(prefix + tail));
    }
    return results;
}

TEST(RunCaseSuiteTree, TwoCasesRunAtOnceEndAsOneAfterTheOther) {
    const RunTree tree;
    const fs::path first = tree.CopyCase("together-1", "Example Field"),
                   second = tree.CopyCase("together-2", "Second Field");
    const pid_t a = StartRunCase(tree.Arguments(first), first),
                b = StartRunCase(tree.Arguments(second), second);
    const Outcome ranA = Wait(a, first), ranB = Wait(b, second);
    EXPECT_EQ(ranA.ExitCode, 0) << ranA.Errors;
    EXPECT_EQ(ranB.ExitCode, 0) << ranB.Errors;

    const fs::path alone = tree.CopyCase("alone-1", "Example Field"),
                   after = tree.CopyCase("alone-2", "Second Field");
    const Outcome ranAlone = Wait(StartRunCase(tree.Arguments(alone), alone), alone);
    const Outcome ranAfter = Wait(StartRunCase(tree.Arguments(after), after), after);
    ASSERT_EQ(ranAlone.ExitCode, 0) << ranAlone.Errors;
    ASSERT_EQ(ranAfter.ExitCode, 0) << ranAfter.Errors;

    const std::map<std::string, std::string> together = Results(first), oneByOne = Results(alone);
    for (const auto &[name, bytes] : oneByOne) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(together.at(name) == bytes) << name << " differs from the run alone";
    }
    const std::map<std::string, std::string> secondTogether = Results(second), secondAfter = Results(after);
    for (const auto &[name, bytes] : secondAfter)
        EXPECT_TRUE(secondTogether.at(name) == bytes) << "Second Field" << name << " differs";
    for (const fs::path &folder : {tree.Tree.Tessam(), tree.Tree.Rivvel()})
        EXPECT_EQ(RunTemporaryFilesIn(folder), std::vector<std::string>{}) << folder;
}

// The run takes the rights of a user who may not write the tree's model folders: as the super-user,
// whose rights would write anything, it runs as "nobody" in a tree the super-user owns; otherwise
// the model folders are made read-only.
TEST(RunCaseSuiteTree, AModelFolderThatCannotBeWrittenIsRefusedBeforeTheRunStarts) {
    const RunTree tree;
    const fs::path caseFile = tree.CopyCase("work", "Example Field");
    const bool root = geteuid() == 0;
    uid_t user = 0;
    const fs::path xdg = tree.Tree.Root() / "xdg";
    fs::create_directories(xdg);
    if (root) {
        user = NobodyId;
        // The tree is the super-user's, readable by all.
        fs::permissions(tree.Tree.Root(), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        // The case's folder and the settings' folders stay the user's to write.
        for (const fs::path &folder : {caseFile.parent_path(), xdg})
            fs::permissions(folder, fs::perms::all);
        fs::permissions(caseFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read |
                                      fs::perms::others_write);
    } else {
        for (const fs::path &folder : {tree.Tree.Tessam(), tree.Tree.Rivvel()})
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    }
    setenv("XDG_CONFIG_HOME", (xdg / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (xdg / "state").c_str(), 1);
    const Outcome outcome = Wait(StartRunCase(tree.Arguments(caseFile), caseFile, user), caseFile);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    if (!root)
        for (const fs::path &folder : {tree.Tree.Tessam(), tree.Tree.Rivvel()})
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Errors;
    const std::string tessam = fs::canonical(tree.Tree.Tessam()).string() + "/";
    EXPECT_NE(outcome.Errors.find("Model Folder Cannot Be Written"), std::string::npos) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find("The model folder \"" + tessam + "\" cannot be written"), std::string::npos)
        << outcome.Errors;
    EXPECT_NE(outcome.Errors.find("(Permission denied)"), std::string::npos) << outcome.Errors;
    // Nothing of the run was written: no model input, no result.
    for (const auto &entry : fs::directory_iterator(caseFile.parent_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(std::string(ExampleCaseBase) + " - "), std::string::npos) << name;
    }
    EXPECT_EQ(RunTemporaryFilesIn(tree.Tree.Tessam()), std::vector<std::string>{});
}

} // namespace
