// The one writer of whole files: what each durability flushes, alone and within a batch of folder
// flushes; a target that is a symbolic link; failures; and the scratch folder. The flushes are
// counted by the file stand-in.

#include "KV_FileReplacement.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

#include <gtest/gtest.h>
#include <w32si_fileflush.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string FileBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const fs::path &folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Flushes {
    ULONGLONG Files = W32SI_GetFileFlushCount();
    ULONGLONG Folders = W32SI_GetFolderFlushCount();
    ULONGLONG FilesSince() const { return W32SI_GetFileFlushCount() - Files; }
    ULONGLONG FoldersSince() const { return W32SI_GetFolderFlushCount() - Folders; }
};

const std::string NewBytes("new\0bytes\r\n", 11);

// Replaces the file with NewBytes, through the sink or by the temporary file's name.
void ReplaceWithNewBytes(const fs::path &target, const KV_FileReplacementOptions &options, bool byName) {
    KV_FileReplacement replacement(sondrel_test::ProgramPath(target).c_str(), options);
    if (byName)
        WriteBytes(sondrel_test::SystemPath(Str(replacement.GetTemporaryName())), NewBytes);
    else
        replacement.OpenSink().Put(NewBytes.data(), static_cast<int32_t>(NewBytes.size()));
    ASSERT_TRUE(replacement.Replace());
}

TEST(KV_FileReplacement, EachDurabilityFlushesWhatItPromisesNowOrAtTheBatchEnd) {
    using D = KV_ReplacementDurability;
    const struct Case {
        const char *What;
        D Durability;
        bool FlushFolderNow, InBatch, ByName;
        ULONGLONG FileFlushes, FolderFlushesAtOnce, FolderFlushesAtBatchEnd;
    } cases[] = {
        {"a user's file", D::Whole, false, false, false, 1, 1, 0},
        {"a user's file written by name", D::Whole, false, false, true, 1, 1, 0},
        {"a copy that can be made again", D::Entries, false, false, true, 0, 1, 0},
        {"a scratch file", D::None, false, false, false, 0, 0, 0},
        {"a user's file in a batch", D::Whole, false, true, false, 1, 0, 1},
        {"the case file in a batch", D::Whole, true, true, false, 1, 1, 0},
        {"a copy in a batch", D::Entries, false, true, true, 0, 0, 1},
        {"a scratch file in a batch", D::None, false, true, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TemporaryFolder folder;
        const fs::path target = folder.Path("file.dat");
        WriteBytes(target, "old");
        KV_FileReplacementOptions options;
        options.Durability = c.Durability;
        options.FlushFolderNow = c.FlushFolderNow;
        const Flushes before;
        {
            std::optional<KV_FolderFlushBatch> batch;
            if (c.InBatch)
                batch.emplace();
            ReplaceWithNewBytes(target, options, c.ByName);
            EXPECT_EQ(before.FilesSince(), c.FileFlushes);
            EXPECT_EQ(before.FoldersSince(), c.FolderFlushesAtOnce);
        }
        EXPECT_EQ(before.FoldersSince(), c.FolderFlushesAtOnce + c.FolderFlushesAtBatchEnd);
        EXPECT_EQ(FileBytes(target), NewBytes);
        EXPECT_EQ(Entries(folder.Path("")), std::vector<std::string>{"file.dat"});
    }
}

// A run replaces many files in a few folders: each folder is flushed once, when the outermost batch
// ends. A flush at once (the case file's) carries the renames waiting in its folder, so the batch
// does not flush that folder again unless more renames follow there.
TEST(KV_FileReplacement, ABatchFlushesEachFolderOnceAtItsEnd) {
    TemporaryFolder folder;
    const fs::path outputs = folder.Path("outputs"), cases = folder.Path("cases");
    fs::create_directories(outputs);
    fs::create_directories(cases);
    const Flushes before;
    {
        const KV_FolderFlushBatch run;
        for (const char *name : {"a.grd", "b.grd", "c.poi"})
            ReplaceWithNewBytes(outputs / name, {}, false);
        ReplaceWithNewBytes(cases / "results.txt", {}, false);
        {
            const KV_FolderFlushBatch inner;
            ReplaceWithNewBytes(outputs / "d.shp", {}, false);
        }
        EXPECT_EQ(before.FoldersSince(), 0u) << "an inner batch leaves the flushes to the outer one";
        KV_FileReplacementOptions now;
        now.FlushFolderNow = true;
        ReplaceWithNewBytes(cases / "case.dravik", now, false);
        EXPECT_EQ(before.FoldersSince(), 1u);
    }
    EXPECT_EQ(before.FoldersSince(), 2u) << "the outputs' folder, once; the cases' folder was flushed";
    EXPECT_EQ(before.FilesSince(), 6u);
    // Outside any batch, every replacement flushes its folder at once again.
    ReplaceWithNewBytes(outputs / "a.grd", {}, false);
    EXPECT_EQ(before.FoldersSince(), 3u);
}

// A target that is a symbolic link is followed to the file its links finally name; that file is
// replaced beside itself (its folder, not the link's, holds the temporary file) and the links stay.
TEST(KV_FileReplacement, ALinkIsFollowedToTheFileItNamesWhichIsReplacedAndTheLinkKept) {
    const struct Case {
        const char *What;
        std::vector<std::pair<std::string, std::string>>
            Links; // link, what it names (relative to the folder
                   // for an absolute link, marked by a leading /)
        bool TargetExists;
    } cases[] = {
        {"an absolute link", {{"case.dat", "/shelf/real.dat"}}, true},
        {"a relative link", {{"case.dat", "shelf/real.dat"}}, true},
        {"a chain of links", {{"case.dat", "alias.dat"}, {"alias.dat", "/shelf/real.dat"}}, true},
        {"a link to a link in the other folder",
         {{"case.dat", "shelf/alias.dat"}, {"shelf/alias.dat", "real.dat"}},
         true},
        {"a link to a file not made yet", {{"case.dat", "shelf/real.dat"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TemporaryFolder folder;
        const fs::path root = folder.Path(""), shelf = root / "shelf", real = shelf / "real.dat";
        fs::create_directories(shelf);
        if (c.TargetExists)
            WriteBytes(real, "old");
        for (const auto &[link, names] : c.Links)
            fs::create_symlink(names[0] == '/' ? (root / names.substr(1)).string() : names, root / link);
        KV_FileReplacement replacement(sondrel_test::ProgramPath(root / "case.dat").c_str());
        EXPECT_EQ(Str(replacement.GetTargetName()), sondrel_test::ProgramPath(real));
        EXPECT_EQ(sondrel_test::SystemPath(Str(replacement.GetTemporaryName())).parent_path(), shelf);
        EXPECT_EQ(
            Str(KV_FileReplacement::GetFinalTarget(sondrel_test::ProgramPath(root / "case.dat").c_str())),
            sondrel_test::ProgramPath(real));
        replacement.OpenSink().Put(NewBytes.data(), static_cast<int32_t>(NewBytes.size()));
        ASSERT_TRUE(replacement.Replace());
        EXPECT_EQ(FileBytes(real), NewBytes);
        for (const auto &[link, names] : c.Links) {
            EXPECT_TRUE(fs::is_symlink(root / link)) << link;
            EXPECT_EQ(fs::read_symlink(root / link).string(),
                      names[0] == '/' ? (root / names.substr(1)).string() : names);
        }
        for (const fs::path &f : {root, shelf})
            for (const std::string &name : Entries(f))
                EXPECT_EQ(name.find('~'), std::string::npos) << "a temporary file left: " << name;
    }
}

TEST(KV_FileReplacement, ALoopOfLinksIsRefusedAndNothingIsWritten) {
    TemporaryFolder folder;
    const fs::path a = folder.Path("a.dat"), b = folder.Path("b.dat");
    fs::create_symlink("b.dat", a);
    fs::create_symlink("a.dat", b);
    EXPECT_EQ(
        DescribeFailure([&] { KV_FileReplacement replacement(sondrel_test::ProgramPath(a).c_str()); }),
        "Error occurred while opening file|The file \"" + sondrel_test::ProgramPath(a) +
            "\" could not be opened for output.  The name of the file cannot be resolved by the system.");
    EXPECT_EQ(Entries(folder.Path("")), (std::vector<std::string>{"a.dat", "b.dat"}));
}

// Whatever goes wrong, the target is as it was and no temporary file is left.
TEST(KV_FileReplacement, AFailedOrAbandonedReplacementLeavesTheTargetAsItWas) {
    TemporaryFolder folder;
    const fs::path target = folder.Path("kept.dat");
    WriteBytes(target, "old");
    {
        KV_FileReplacement abandoned(sondrel_test::ProgramPath(target).c_str());
        abandoned.OpenSink().Put("half", 4);
    }
    {
        KV_FileReplacement abandoned(sondrel_test::ProgramPath(target).c_str());
        WriteBytes(sondrel_test::SystemPath(Str(abandoned.GetTemporaryName())), "half");
        abandoned.Abandon();
        EXPECT_FALSE(abandoned.Replace());
    }
    EXPECT_EQ(FileBytes(target), "old");
    EXPECT_EQ(Entries(folder.Path("")), std::vector<std::string>{"kept.dat"});

    // A folder of the target's name cannot be replaced.
    fs::create_directories(folder.Path("folder.dat"));
    const Flushes before;
    {
        KV_FileReplacement refused(folder.ProgramPath("folder.dat").c_str());
        refused.OpenSink().Put("x", 1);
        EXPECT_FALSE(refused.Replace());
    }
    EXPECT_EQ(before.FoldersSince(), 0u);
    EXPECT_TRUE(fs::is_directory(folder.Path("folder.dat")));
    EXPECT_EQ(Entries(folder.Path("")), (std::vector<std::string>{"folder.dat", "kept.dat"}));

    // A fixed temporary name that exists (someone else's file, or a link) is never opened.
    WriteBytes(folder.Path("kept.dat.temp_save"), "someone else's");
    KV_FileReplacementOptions fixed;
    fixed.TemporarySuffix = ".temp_save";
    EXPECT_EQ(
        DescribeFailure([&] { KV_FileReplacement taken(sondrel_test::ProgramPath(target).c_str(), fixed); }),
        "Error occurred while opening file|The file \"" + sondrel_test::ProgramPath(target) +
            "\" could not be opened for output.  The file exists.");
    EXPECT_EQ(FileBytes(folder.Path("kept.dat.temp_save")), "someone else's");
    EXPECT_EQ(DescribeFailure([&] { KV_FileReplacement none(folder.ProgramPath("none/x.dat").c_str()); }),
              "Error occurred while opening file|The file \"" + folder.ProgramPath("none/x.dat") +
                  "\" could not be opened for output.  The folder \"" + folder.ProgramPath("none/") +
                  "\" does not exist.");
}

// The run's scratch folder is removed when the run ends: a replacement there flushes nothing,
// whatever it asks for; one beside it flushes as usual.
TEST(KV_FileReplacement, NothingInTheScratchFolderIsFlushed) {
    TemporaryFolder folder;
    const fs::path scratch = folder.Path("run"), kept = folder.Path("kept");
    fs::create_directories(scratch / "tessam");
    fs::create_directories(kept);
    W32SI_SetScratchFolder(sondrel_test::ProgramPath(scratch).c_str());
    Flushes before;
    ReplaceWithNewBytes(scratch / "tessam" / "grid.grd", {}, false);
    EXPECT_EQ(before.FilesSince(), 0u);
    EXPECT_EQ(before.FoldersSince(), 0u);
    ReplaceWithNewBytes(kept / "grid.grd", {}, false);
    EXPECT_EQ(before.FilesSince(), 1u);
    EXPECT_EQ(before.FoldersSince(), 1u);
    W32SI_SetScratchFolder("");
    before = Flushes();
    ReplaceWithNewBytes(scratch / "tessam" / "grid.grd", {}, false);
    EXPECT_EQ(before.FoldersSince(), 1u);
    EXPECT_EQ(FileBytes(scratch / "tessam" / "grid.grd"), NewBytes);
}
} // namespace
