// runcase runs that share one suite tree: two cases run at the same time end as they would one
// after the other, and a tree that its user cannot write runs cases; neither leaves anything in the
// tree or in the temporary folder.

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

// A suite tree of the test's own with the outside models' aircraft lists the case check reads, and
// a folder for the cases beside it.
struct RunTree {
    RunTree() : Work(Tree.Root().string() + "-work") {
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model, fs::copy_options::recursive);
    }
    ~RunTree() {
        std::error_code ignored;
        fs::remove_all(Work, ignored);
    }
    // A copy of the example case in a folder of its own under the case's base name given.
    fs::path CopyCase(const std::string &folder, const std::string &base) const {
        const fs::path work = Work / folder;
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
    fs::path Work;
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
    const std::map<std::string, std::string> installed = TreeFiles(tree.Tree.Root());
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
    for (const Outcome &ran : {ranA, ranB})
        EXPECT_EQ(ran.Errors.find("waits"), std::string::npos) << ran.Errors;
    EXPECT_EQ(TreeDifferences(installed, TreeFiles(tree.Tree.Root())), std::vector<std::string>{});
    EXPECT_EQ(tree.Tree.RunFoldersLeft(), std::vector<std::string>{});
}

// An install that no user can write runs a case: the tree is read-only for all, and as the
// super-user, whose rights would write anything, the run takes the rights of "nobody". The tree is
// byte for byte as it was, and the run's folders in the temporary folder are gone.
TEST(RunCaseSuiteTree, ATreeItsUserCannotWriteRunsTheCaseAndStaysAsItWas) {
    const RunTree tree;
    const fs::path caseFile = tree.CopyCase("work", "Example Field");
    const bool root = geteuid() == 0;
    const fs::path xdg = tree.Work / "xdg";
    for (const char *folder : {"config", "state", "data"})
        fs::create_directories(xdg / folder);
    // The case's folder, the settings' folders and the temporary folder stay the user's to write.
    for (const auto &entry : fs::recursive_directory_iterator(tree.Work))
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    for (const fs::path &folder : {tree.Work, tree.Tree.RunsFolder()})
        fs::permissions(folder, fs::perms::all);
    SetTreeWritable(tree.Tree.Root(), false);
    const std::map<std::string, std::string> installed = TreeFiles(tree.Tree.Root());
    setenv("XDG_CONFIG_HOME", (xdg / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (xdg / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (xdg / "data").c_str(), 1);
    const Outcome outcome =
        Wait(StartRunCase(tree.Arguments(caseFile), caseFile, root ? NobodyId : 0), caseFile);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        unsetenv(variable);
    const std::map<std::string, std::string> after = TreeFiles(tree.Tree.Root());
    SetTreeWritable(tree.Tree.Root(), true);

    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_FALSE(ReadFileBytes(caseFile.parent_path() / "Example Field - Baseline.grd").empty());
    EXPECT_FALSE(ReadFileBytes(caseFile.parent_path() / "Example Field - Night - Tessam.grd").empty());
    EXPECT_EQ(TreeDifferences(installed, after), std::vector<std::string>{});
    EXPECT_EQ(tree.Tree.RunFoldersLeft(), std::vector<std::string>{});
}

} // namespace
