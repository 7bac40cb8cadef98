// A run's own folder for a model folder, on a small suite tree of the test's own: outside the tree,
// one per process and model folder, shared by nested holds, linking the installed files but not the
// run's own temporary files an older run left, and removed with all it holds when the outermost hold
// ends.

#include "TESSAM_ModelRunFolder.h"

#include "KeepRunFilesScope.h"
#include "NoiseDataTestSupport.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;
namespace fs = std::filesystem;

// A suite tree with an airfield model folder, an outside model in "orvat/bin" below a folder of its
// own data, and a temporary folder (TMPDIR) of its own for the run folders while it lives.
class RunFolderTree {
public:
    RunFolderTree() {
        if (const char *previous = std::getenv("TMPDIR"))
            PreviousTemporaryFolder = previous;
        fs::create_directories(Runs());
        setenv("TMPDIR", Runs().c_str(), 1);
        fs::create_directories(Suite() / "tessam");
        fs::create_directories(Suite() / "orvat" / "bin");
        for (const char *file :
             {"tessam/FLIGHT01.DAT", "tessam/IN", "tessam/tempdrvk.opx", "tessam/TEMPLMRA.RUN",
              "tessam/templmra_1.grd", "orvat/ACLIST.TXT", "orvat/bin/orvat"})
            WriteFile(sondrel_test::ProgramPath(Suite() / file), std::string("installed ") + file);
    }
    ~RunFolderTree() {
        if (PreviousTemporaryFolder)
            setenv("TMPDIR", PreviousTemporaryFolder->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    fs::path Suite() const { return Scratch.Path() / "suite"; }
    fs::path Runs() const { return Scratch.Path() / "runs"; }
    KV_String SuiteFolder() const { return K(sondrel_test::ProgramPath(Suite()) + "/"); }
    static KV_String Folder(const fs::path &folder) { return K(sondrel_test::ProgramPath(folder) + "/"); }
    // Every file and folder left in the runs' temporary folder, relative to it, sorted.
    std::vector<std::string> RunFoldersLeft() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto &entry : fs::recursive_directory_iterator(Runs(), error))
            names.push_back(fs::relative(entry.path(), Runs()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    ScratchDir Scratch;
    std::optional<std::string> PreviousTemporaryFolder;
};

std::vector<std::string> Entries(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TESSAM_ModelRunFolder, LinksTheInstallButTheRunsOwnFilesAndGoesWithTheRun) {
    // Each program's runs leave out the files named from their own base name, in any case, and the
    // route preprocessor's comdeck.
    struct Row {
        const char *BaseName;
        std::vector<std::string> Linked;
    };
    const Row rows[] = {
        {"tempdrvk", {"FLIGHT01.DAT", "TEMPLMRA.RUN", "templmra_1.grd"}},
        {"templmra", {"FLIGHT01.DAT", "tempdrvk.opx"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.BaseName);
        RunFolderTree tree;
        const fs::path tessam = tree.Suite() / "tessam";
        fs::path made;
        {
            const TESSAM_ModelRunFolder outer(tree.SuiteFolder(), RunFolderTree::Folder(tessam),
                                              K(row.BaseName));
            // The same model folder nests, even when named without its separator.
            const TESSAM_ModelRunFolder inner(tree.SuiteFolder(), K(sondrel_test::ProgramPath(tessam)),
                                              K(row.BaseName));
            EXPECT_EQ(S(inner.GetFolder()), S(outer.GetFolder()));
            EXPECT_EQ(S(outer.GetFolder()),
                      S(TESSAM_GetModelRunFolder(tree.SuiteFolder(), RunFolderTree::Folder(tessam))));
            EXPECT_EQ(S(TESSAM_GetModelWorkFolder(RunFolderTree::Folder(tessam))), S(outer.GetFolder()));
            made = sondrel_test::SystemPath(S(outer.GetFolder()));
            EXPECT_EQ(made.parent_path().parent_path().parent_path(), tree.Runs());
            EXPECT_EQ(made.parent_path().filename(), "tessam");
            EXPECT_EQ(Entries(made), row.Linked);
            for (const std::string &name : row.Linked) {
                ASSERT_TRUE(fs::is_symlink(made / name)) << name;
                EXPECT_EQ(fs::read_symlink(made / name), tessam / name);
            }
            WriteFile(sondrel_test::ProgramPath(made / (std::string(row.BaseName) + ".run")),
                      "the run's own");
        }
        EXPECT_FALSE(fs::exists(made));
        EXPECT_EQ(S(TESSAM_GetModelWorkFolder(RunFolderTree::Folder(tessam))),
                  sondrel_test::ProgramPath(tessam) + "/");
        // What the links named stays.
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(tessam / "tempdrvk.opx")),
                  "installed tessam/tempdrvk.opx");
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(tessam / "FLIGHT01.DAT")),
                  "installed tessam/FLIGHT01.DAT");
        EXPECT_FALSE(fs::exists(tessam / (std::string(row.BaseName) + ".run")));
        EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
    }
}

TEST(TESSAM_ModelRunFolder, AFolderBelowAnotherSeesItsParentsFiles) {
    RunFolderTree tree;
    const fs::path bin = tree.Suite() / "orvat" / "bin";
    {
        const TESSAM_ModelRunFolder held(tree.SuiteFolder(), RunFolderTree::Folder(bin), "templmra");
        const fs::path made = sondrel_test::SystemPath(S(held.GetFolder()));
        EXPECT_EQ(made.parent_path().filename(), "bin");
        EXPECT_EQ(Entries(made), std::vector<std::string>{"orvat"});
        // The parent's own files are linked, the way down to the model is not.
        const fs::path parent = made.parent_path().parent_path();
        EXPECT_EQ(parent.filename(), "orvat");
        EXPECT_EQ(Entries(parent), (std::vector<std::string>{"ACLIST.TXT", "bin"}));
        EXPECT_TRUE(fs::is_symlink(parent / "ACLIST.TXT"));
        EXPECT_FALSE(fs::is_symlink(parent / "bin"));
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(made / ".." / "ACLIST.TXT")),
                  "installed orvat/ACLIST.TXT");
    }
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
    // A model folder outside the tree is named by its last folder alone.
    const fs::path outside = tree.Suite().parent_path() / "elsewhere" / "model";
    fs::create_directories(outside);
    const TESSAM_ModelRunFolder held(tree.SuiteFolder(), RunFolderTree::Folder(outside), "templmra");
    EXPECT_EQ(sondrel_test::SystemPath(S(held.GetFolder())).parent_path().parent_path().parent_path(),
              tree.Runs());
    EXPECT_EQ(sondrel_test::SystemPath(S(held.GetFolder())).parent_path().filename(), "model");
}

// Two models below one folder of the tree: the first one's run links that folder's entries, the
// second model's folder among them, and the second run, held while the first still is, must still
// get folders of its own on its way down.
TEST(TESSAM_ModelRunFolder, ModelsBelowOneFolderEachGetTheirOwnWayDown) {
    RunFolderTree tree;
    const fs::path first = tree.Suite() / "models" / "first",
                   second = tree.Suite() / "models" / "second" / "bin";
    fs::create_directories(first);
    fs::create_directories(second);
    WriteFile(sondrel_test::ProgramPath(first / "DATA"), "first's data");
    WriteFile(sondrel_test::ProgramPath(second / "program"), "second's program");
    {
        const TESSAM_ModelRunFolder outer(tree.SuiteFolder(), RunFolderTree::Folder(first), "templmra");
        const fs::path firstRun = sondrel_test::SystemPath(S(outer.GetFolder()));
        ASSERT_TRUE(fs::is_symlink(firstRun / ".." / "second"));
        const TESSAM_ModelRunFolder inner(tree.SuiteFolder(), RunFolderTree::Folder(second), "templmra");
        const fs::path secondRun = sondrel_test::SystemPath(S(inner.GetFolder()));
        EXPECT_EQ(secondRun.parent_path().filename(), "bin");
        EXPECT_FALSE(fs::is_symlink(secondRun.parent_path()));
        EXPECT_FALSE(fs::is_symlink(secondRun.parent_path().parent_path()));
        EXPECT_EQ(Entries(secondRun), std::vector<std::string>{"program"});
        // The first run still finds its own files and its neighbour's.
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(firstRun / "DATA")), "first's data");
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(firstRun / ".." / "second" / "bin" / "program")),
                  "second's program");
        // Nothing was written through a link into the tree.
        EXPECT_EQ(Entries(second.parent_path()), std::vector<std::string>{"bin"});
        EXPECT_EQ(Entries(second), std::vector<std::string>{"program"});
    }
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

TEST(TESSAM_ModelRunFolder, KeptRunFilesStayForTheNextHold) {
    RunFolderTree tree;
    const fs::path tessam = tree.Suite() / "tessam";
    fs::path made;
    {
        const KeepRunFilesScope keep;
        {
            const TESSAM_ModelRunFolder held(tree.SuiteFolder(), RunFolderTree::Folder(tessam), "templmra");
            made = sondrel_test::SystemPath(S(held.GetFolder()));
            WriteFile(sondrel_test::ProgramPath(made / "templmra.log"), "kept");
        }
        const TESSAM_ModelRunFolder again(tree.SuiteFolder(), RunFolderTree::Folder(tessam), "templmra");
        EXPECT_EQ(ReadFile(sondrel_test::ProgramPath(made / "templmra.log")), "kept");
    }
    EXPECT_FALSE(TESSAM_KeepModelRunFiles());
    // Without it, the next hold starts from a clean folder and leaves nothing behind.
    {
        const TESSAM_ModelRunFolder clean(tree.SuiteFolder(), RunFolderTree::Folder(tessam), "templmra");
        EXPECT_FALSE(fs::exists(made / "templmra.log"));
    }
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

TEST(TESSAM_ModelRunFolder, ARunFolderThatCannotBeMadeIsNamed) {
    RunFolderTree tree;
    // The temporary folder named is a file: nothing can be made below it.
    const std::string blocked = (tree.Runs() / "a file").string();
    WriteFile(sondrel_test::ProgramText(blocked), "not a folder");
    setenv("TMPDIR", blocked.c_str(), 1);
    const KV_Exception insure = Thrown([] { TESSAM_InsureModelRunFoldersCanBeMade(); });
    EXPECT_EQ(S(insure.GetName()), "Run Folder Cannot Be Made");
    EXPECT_NE(
        S(insure.GetDescription()).find("The folder \"" + sondrel_test::ProgramText(blocked) + "/sondrel-"),
        std::string::npos)
        << S(insure.GetDescription());
    EXPECT_NE(S(insure.GetDescription()).find("set TMPDIR to a folder you can write."), std::string::npos);
    const fs::path tessam = tree.Suite() / "tessam";
    const KV_Exception hold = Thrown([&] {
        const TESSAM_ModelRunFolder held(tree.SuiteFolder(), RunFolderTree::Folder(tessam), "templmra");
    });
    EXPECT_EQ(S(hold.GetName()), "Run Folder Cannot Be Made");
    // A failed hold holds nothing: the program runs in the model folder.
    EXPECT_EQ(S(TESSAM_GetModelWorkFolder(RunFolderTree::Folder(tessam))),
              sondrel_test::ProgramPath(tessam) + "/");
}

// A suite tree under a folder named outside ASCII, handed over as the programs hold names (in the
// code page): the run folder still links the installed files, and names itself in the code page.
TEST(TESSAM_ModelRunFolder, ASuiteUnderAFolderOutsideASCIIIsLinked) {
    RunFolderTree tree;
    const fs::path cases = tree.Runs().parent_path() / "F\xC3\xA4lle";
    fs::create_directories(cases);
    fs::rename(tree.Suite(), cases / "suite");
    const fs::path tessam = cases / "suite" / "tessam";
    {
        const TESSAM_ModelRunFolder held(K(sondrel_test::ProgramPath(cases / "suite") + "/"),
                                         RunFolderTree::Folder(tessam), K("tempdrvk"));
        // The run folder lies in the temporary folder, outside the tree.
        const fs::path made = sondrel_test::SystemPath(S(held.GetFolder())).parent_path();
        EXPECT_EQ(Entries(made),
                  (std::vector<std::string>{"FLIGHT01.DAT", "TEMPLMRA.RUN", "templmra_1.grd"}));
        EXPECT_EQ(fs::read_symlink(made / "FLIGHT01.DAT"), tessam / "FLIGHT01.DAT");
    }
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

} // namespace
