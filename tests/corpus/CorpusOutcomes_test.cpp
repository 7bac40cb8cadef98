// The corpus of generated cases, each run by the built runcase (with the picture of its combined
// grid drawn by the built plotter) in a suite tree of the test's own, its outcome compared with the
// one pinned in outcomes.txt beside this file. The corpus is split into shards, each a test of its
// own, so that a parallel CTest runs them side by side. A case whose outcome differs is named with
// its pinned and its new block side by side; every block a shard makes is also written into the
// build tree (corpus-outcomes/), from which update-outcomes rewrites the pinned file. With
// SONDREL_CORPUS_CASE set to a case's name, only that case runs, and a copy of its folder is left
// in corpus-outcomes/ for a look at its files, with the case file as written ("written NNN.dravik").

#include "CorpusCases.h"
#include "CorpusOutcome.h"

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

constexpr int Shards = 12;

const fs::path PinnedFile = fs::path(SONDREL_SOURCE_DIR) / "tests/corpus/outcomes.txt";
const fs::path FreshFolder = fs::path(SONDREL_BINARY_DIR) / "corpus-outcomes";

// A block's head names the case by its place in the list and its name.
std::string Number(size_t index) {
    char number[32];
    std::snprintf(number, sizeof number, "%03zu", index + 1);
    return number;
}

std::string Head(size_t index, const corpus::Case &c) {
    return "=== " + Number(index) + " " + c.Name + "\n";
}

// The pinned blocks by case name.
std::map<std::string, std::string> PinnedBlocks() {
    std::map<std::string, std::string> blocks;
    std::istringstream in(ReadFileBytes(PinnedFile));
    std::string name, block;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("=== ", 0) == 0) {
            if (!name.empty())
                blocks[name] = block;
            name = line.substr(line.find(' ', 4) + 1);
            block.clear();
        }
        block += line + "\n";
    }
    if (!name.empty())
        blocks[name] = block;
    return blocks;
}

// Two blocks in two columns, the lines that differ marked.
std::string SideBySide(const std::string &name, const std::string &pinned, const std::string &now) {
    const std::vector<std::string> a = Lines(pinned), b = Lines(now);
    constexpr size_t Width = 90;
    std::string text = "  pinned" + std::string(Width - 6, ' ') + "| now\n";
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "", right = i < b.size() ? b[i] : "";
        std::string shown = left.size() > Width ? left.substr(0, Width - 3) + "..." : left;
        shown.resize(Width, ' ');
        text += (left == right ? "  " : "! ") + shown + "| " + right + "\n";
    }
    // The lines that differ once more in full, where the left column cut them.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            text += name + " pinned: " + (i < a.size() ? a[i] : "<none>") + "\n" + name +
                    " now:    " + (i < b.size() ? b[i] : "<none>") + "\n";
    return text;
}

// A suite tree with every model the corpus runs: the built airfield and route models, Brisan and
// Felmark with the stand-in Quorlin, the stand-ins of the outside models and the built plotter.
class CorpusTree {
public:
    CorpusTree() {
        Tree.InstallFakeOutsideModels();
        const fs::path built(SONDREL_SUITE_DIR);
        fs::copy(built / "brisan", Tree.Root() / "brisan", fs::copy_options::recursive);
        fs::copy_file(fs::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin",
                      Tree.Root() / "brisan/Quorlin");
        // The plotter only reads its own folder: the built one serves every shard.
        fs::create_directory_symlink(built / "lumara", Tree.Root() / "lumara");
        Folders.Replacements = {{Tree.RunsFolder().string(), "<runs>"},
                                {Tree.StateFolder().string(), "<state>"},
                                {Tree.Root().string(), "<tree>"},
                                {fs::temp_directory_path().string(), "<tmp>"}};
    }

    // The case's block: written, run, read back.
    std::string Outcome(size_t index, const corpus::Case &c) {
        // The case's folder and files take its number, not its name: the model inputs hold the
        // paths of the run's files in fields of fixed width, which a long checkout path and a long
        // name together could pass, so that the outcome would depend on where the test runs.
        const std::string base = Number(index);
        const fs::path folder = Tree.Cases() / base;
        fs::create_directories(folder);
        std::string block = Head(index, c) + "case: " + corpus::Describe(c) + "\n";
        fs::path file;
        try {
            file = corpus::WriteCase(c, folder, base);
        } catch (const KV_Exception &e) {
            return block + "not written: " + corpus::MachineFree(Str(e.GetNameAndDescription()), Folders) +
                   "\n";
        }
        // The case file as written, before runcase saves it back in its own form.
        const std::string written = ReadFileBytes(file);
        const run_test::Outcome run =
            StartAndWait({RUNCASE_PROGRAM, "--suite", Tree.Root().string(), "--png", file.string()}, folder);
        corpus::RunResult result{run.ExitCode, run.Output, run.Errors};
        block += corpus::OutcomeText(result, folder, base, Folders);
        const size_t sanitizer = run.Errors.find("Sanitizer");
        if (sanitizer != std::string::npos)
            block +=
                "sanitizer: " +
                corpus::MachineFree(
                    run.Errors.substr(sanitizer, run.Errors.find('\n', sanitizer) - sanitizer), Folders) +
                "\n";
        std::error_code ignored;
        // One case asked for by name leaves a copy of its folder, to be looked at.
        if (std::getenv("SONDREL_CORPUS_CASE")) {
            fs::remove_all(FreshFolder / c.Name, ignored);
            fs::copy(folder, FreshFolder / c.Name, fs::copy_options::recursive, ignored);
            WriteFileBytes(FreshFolder / c.Name / ("written " + file.filename().string()), written);
        }
        fs::remove_all(folder, ignored);
        return block;
    }

private:
    SuiteTreeScope Tree;
    corpus::MachineFolders Folders;
};

class CorpusOutcomes : public ::testing::TestWithParam<int> {};

TEST_P(CorpusOutcomes, AreThePinnedOnes) {
    const std::vector<corpus::Case> cases = corpus::AllCases();
    const std::map<std::string, std::string> pinned = PinnedBlocks();
    fs::create_directories(FreshFolder);
    CorpusTree tree;
    const char *only = std::getenv("SONDREL_CORPUS_CASE");
    std::vector<std::string> moved;
    for (size_t i = static_cast<size_t>(GetParam()); i < cases.size(); i += Shards) {
        if (only && cases[i].Name != only)
            continue;
        const std::string block = tree.Outcome(i, cases[i]);
        char file[32];
        std::snprintf(file, sizeof file, "%03zu.txt", i + 1);
        WriteFileBytes(FreshFolder / file, block);
        const auto it = pinned.find(cases[i].Name);
        if (it == pinned.end()) {
            moved.push_back(cases[i].Name);
            ADD_FAILURE() << "case " << cases[i].Name << " has no pinned outcome; its outcome now:\n"
                          << block;
        } else if (it->second != block) {
            moved.push_back(cases[i].Name);
            ADD_FAILURE() << "case " << cases[i].Name << " has a new outcome:\n"
                          << SideBySide(cases[i].Name, it->second, block);
        }
    }
    // Last, so that the end of the output, which a summary of the run shows, names them.
    if (!moved.empty()) {
        std::string names;
        for (const std::string &name : moved)
            names += "\n    " + name;
        ADD_FAILURE()
            << moved.size() << " corpus case" << (moved.size() == 1 ? "" : "s")
            << " of this shard moved:" << names
            << "\nIf the change is meant, run tests/corpus/update-outcomes with this build folder, "
               "review git diff tests/corpus/outcomes.txt and name the cases and why in the commit.";
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, CorpusOutcomes, ::testing::Range(0, Shards));

// The list is what the pinned file holds: no pinned case left behind, names unique, and the same
// list on every call (the generator draws from fixed seeds only).
TEST(CorpusCases, AreTheSameEveryTimeAndEachIsPinned) {
    const std::vector<corpus::Case> cases = corpus::AllCases(), again = corpus::AllCases();
    ASSERT_EQ(cases.size(), again.size());
    std::set<std::string> names;
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(corpus::Describe(cases[i]), corpus::Describe(again[i]));
        EXPECT_TRUE(names.insert(cases[i].Name).second) << "two cases named " << cases[i].Name;
    }
    for (const auto &[name, block] : PinnedBlocks())
        EXPECT_TRUE(names.count(name)) << "the pinned case " << name << " is no longer generated";
}

// A case saved in the binary form, or in the keys of an earlier version, gives what the same case
// saved in XML gives, line for line (the pinned blocks, which the shards hold to what runs now). The
// notes are left out of the comparison: they tell of the file, not of the run (the older keys'
// notice is pinned in each block).
TEST(CorpusCases, BinaryAndOlderFilesGiveTheOutcomeOfTheXmlFile) {
    const std::map<std::string, std::string> pinned = PinnedBlocks();
    // A block without its head, and with its case's name and number made one word.
    const auto body = [](const std::string &block, const std::string &name) {
        std::string text;
        for (const std::string &line : Lines(block))
            if (line.rfind("=== ", 0) != 0 && line.rfind("case: ", 0) != 0 && line.rfind("note: ", 0) != 0)
                text += line + "\n";
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), "@");
        // The case's files are named by its number.
        static const std::regex number(R"(\b\d{3}\b( - )|/\d{3}/)");
        return std::regex_replace(text, number, "@$1");
    };
    int compared = 0;
    for (const auto &[name, block] : pinned) {
        if (name.rfind("file-xml-", 0) != 0)
            continue;
        const std::string models = name.substr(std::string("file-xml-").size());
        for (const char *form : {"file-binary-", "file-older-"}) {
            const auto other = pinned.find(form + models);
            ASSERT_NE(other, pinned.end()) << form << models;
            EXPECT_EQ(body(other->second, other->first), body(block, name)) << other->first;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no file-xml- case is pinned";
}

// The case check and the models agree on every case (the pinned blocks, which the shards hold to
// what runs now): a case the check passes runs through every program with exit 0, and one that
// fails was refused by the check before any program started, so it names no run's error and
// leaves no grid, report or contour. A case that fails otherwise is a choice some model refuses
// that the check lets through, named here with its error.
TEST(CorpusCases, TheCheckPassesExactlyTheCasesEveryModelRuns) {
    const std::vector<std::string> runErrors = {"An error occurred while attempting to run",
                                                "The program ended with status", "log file"};
    int refused = 0, ran = 0;
    for (const auto &[name, block] : PinnedBlocks()) {
        if (block.find("\nnot written: ") != std::string::npos)
            continue;
        std::string exitLine, firstError;
        bool results = false;
        for (const std::string &line : Lines(block)) {
            if (line.rfind("exit ", 0) == 0)
                exitLine = line;
            else if (line.rfind("first error: ", 0) == 0)
                firstError = line.substr(13);
            else if (line.rfind("grid ", 0) == 0 || line.rfind("points ", 0) == 0 ||
                     line.rfind("contours ", 0) == 0)
                results = true;
        }
        SCOPED_TRACE(name);
        if (exitLine == "exit 0") {
            ++ran;
            EXPECT_EQ(firstError, "none");
            continue;
        }
        ++refused;
        EXPECT_NE(firstError, "none") << "a failed run says why";
        for (const std::string &said : runErrors)
            EXPECT_EQ(firstError.find(said), std::string::npos)
                << "a program refused what the check passed: " << firstError;
        EXPECT_FALSE(results) << "a refused case ran a program: " << firstError;
    }
    EXPECT_GT(ran, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
