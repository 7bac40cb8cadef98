/*
 * Checks the listing of a folder by name pattern and options against a tree whose contents are
 * known. The fixture builds the tree anew for each test from the Entries table, and
 * KV_GetFilenameIterator then lists it. ListingCases gives the names expected for each pattern, in
 * order, and Listed turns an iterator into such a list. The records test looks its results up in
 * Entries again, so a change to that table must be carried over to the expected lists as well.
 */
#include "KV_FilenameIterator.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A small tree with names that differ in case, a name without extension, a folder whose name holds
// a dot, an empty folder and two levels of subfolders:
//   a.txt B.TXT data.csv notes empty/ other.dir/f.txt sub/c.txt sub/deep/d.txt sub/deep/e.dat
class FilenameIteratorTree : public testing::Test {
protected:
    struct Entry {
        const char *path;
        int size; // -1: a folder
        int day;  // the day of January 2021 of its last write
    };
    // Files are created without making their folders, so a folder has to stand before the files in
    // it, as "sub" does before "sub/c.txt".
    static constexpr Entry Entries[] = {
        {"a.txt", 3, 1},     {"B.TXT", 10, 2},     {"data.csv", 5, 3},        {"notes", 1, 4},
        {"empty", -1, 0},    {"other.dir", -1, 0}, {"other.dir/f.txt", 0, 5}, {"sub", -1, 0},
        {"sub/c.txt", 7, 6}, {"sub/deep", -1, 0},  {"sub/deep/d.txt", 2, 7},  {"sub/deep/e.dat", 4, 8},
    };

    void SetUp() override {
        std::filesystem::create_directories(sondrel_test::SystemPath(Root()));
        for (const Entry &e : Entries) {
            const std::string path = Root(e.path);
            if (e.size < 0) {
                std::filesystem::create_directories(sondrel_test::SystemPath(path));
                // Folders keep the time of their creation; their day of 0 is never used as a date.
                continue;
            }
            // The stream is a temporary that closes at the end of this statement. The times must
            // be set after that, since writing would change them again. A size of 0, as for
            // other.dir/f.txt, gives an empty file.
            std::ofstream(sondrel_test::SystemPath(path), std::ios::binary) << std::string(e.size, 'x');
            const KV_PointInTime written(KV_Date(e.day, 1, 2021), KV_Time(12, 30, 15, 0));
            KV_FileUtils::SetFileTimes(KV_FileName(path.c_str()), written, written, written,
                                       KV_FileUtils::TimeZone_UCT);
        }
    }

    // Without an argument this gives the tree's folder with its trailing separator, which the test
    // of separators below depends on.
    std::string Root(const std::string &name = "") const { return Folder.ProgramPath("tree/" + name); }

    // Relative folder followed by the entry's name, for each record of the listing.
    static std::vector<std::string> Listed(KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> i) {
        std::vector<std::string> names;
        // The relative folder brings its own final separator and is empty at the top: "sub/deep/"
        // and "d.txt" give "sub/deep/d.txt", while a.txt stays "a.txt".
        for (; i.IsValid(); i.Increment())
            names.push_back(Str(i.Value().GetRelativeDirectory()) + Str(i.Value().GetName().GetFileName()));
        return names;
    }

    TemporaryFolder Folder;
};

using Names = std::vector<std::string>;

// The expected names are compared in order, and are relative to the folder where the listing
// starts.
struct ListingCase {
    const char *pattern;
    uint32_t options;
    Names expected;
};

constexpr uint32_t R = KV_FilenameIterator_Recursive;
constexpr uint32_t D = KV_FilenameIterator_DirectoriesOnly;
constexpr uint32_t F = KV_FilenameIterator_FilesOnly;

const ListingCase ListingCases[] = {
    // Names match ignoring case; each folder's entries come in the system's order.
    {"*.txt", 0, {"a.txt", "B.TXT"}},
    // A folder's own matches first, then each subfolder completely, in the order found; folders
    // whose names do not match are still searched.
    {"*.TXT", R, {"a.txt", "B.TXT", "other.dir/f.txt", "sub/c.txt", "sub/deep/d.txt"}},
    {"*", 0, {"a.txt", "B.TXT", "data.csv", "empty", "notes", "other.dir", "sub"}},
    {"*", D, {"empty", "other.dir", "sub"}},
    {"*", D | R, {"empty", "other.dir", "sub", "sub/deep"}},
    {"*", F, {"a.txt", "B.TXT", "data.csv", "notes"}},
    {"*",
     F | R,
     {"a.txt", "B.TXT", "data.csv", "notes", "other.dir/f.txt", "sub/c.txt", "sub/deep/d.txt",
      "sub/deep/e.dat"}},
    {"deep", D | R, {"sub/deep"}},
    // The pattern is the framework's, not the system's: "*.*" needs a dot.
    {"*.*", 0, {"a.txt", "B.TXT", "data.csv", "other.dir"}},
    {"*.txt,*.CSV", 0, {"a.txt", "B.TXT", "data.csv"}},
    {"?.txt", R, {"a.txt", "B.TXT", "other.dir/f.txt", "sub/c.txt", "sub/deep/d.txt"}},
    {"[a-c].*", 0, {"a.txt", "B.TXT"}},
    {"nothing*", R, {}},
    // A folder part moves to the folder: the listing starts there.
    {"sub/*", 0, {"c.txt", "deep"}},
    {"sub\\deep\\*.DAT", 0, {"e.dat"}},
    {"SUB/*", F | R, {"c.txt", "deep/d.txt", "deep/e.dat"}},
};

TEST_F(FilenameIteratorTree, ListingsByPatternAndOptions) {
    for (const ListingCase &c : ListingCases) {
        EXPECT_EQ(Listed(KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String(c.pattern), c.options)),
                  c.expected)
            << c.pattern << " options " << c.options;
    }
}

TEST_F(FilenameIteratorTree, RecordsCarryFullNameSizeAttributesAndLastWriteTime) {
    int seen = 0;
    for (auto i = KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("*"), R); i.IsValid();
         i.Increment()) {
        const KV_FilenameIterator_FileInfo &info = i.Value();
        const std::string relative = Str(info.GetRelativeDirectory()) + Str(info.GetName().GetFileName());
        SCOPED_TRACE(relative);
        EXPECT_EQ(Str(info.GetName().GetPathName()), Root(relative));
        // Stays null if the listing holds a name that is not in the table; the assertion below
        // then stops the test before the pointer is used.
        const Entry *entry = nullptr;
        for (const Entry &e : Entries)
            if (relative == e.path)
                entry = &e;
        ASSERT_NE(entry, nullptr);
        ++seen;
        EXPECT_EQ(info.IsDirectory(), entry->size < 0);
        EXPECT_TRUE(info.LastWriteTimeAvailable());
        // A folder must report size 0. Its write time is whatever the system gave it, so only
        // files are compared with a date.
        if (entry->size < 0) {
            EXPECT_EQ(info.GetSize(), 0);
            continue;
        }
        EXPECT_EQ(info.GetSize(), entry->size);
        EXPECT_FALSE(info.IsReadOnly());
        EXPECT_EQ(info.GetLastWriteTime(KV_FileUtils::TimeZone_UCT),
                  KV_PointInTime(KV_Date(entry->day, 1, 2021), KV_Time(12, 30, 15, 0)));
        // The local time depends on the zone of the machine, so it is compared with what
        // KV_FileUtils reads for the same file and not with a fixed value.
        EXPECT_EQ(info.GetLastWriteTime(KV_FileUtils::TimeZone_Local),
                  KV_FileUtils::GetFileLastWriteTime(info.GetName(), KV_FileUtils::TimeZone_Local));
    }
    // Each record was found in the table; the count shows that no entry is missing from the
    // listing.
    EXPECT_EQ(seen, static_cast<int>(std::size(Entries)));
}

TEST_F(FilenameIteratorTree, FolderWithOrWithoutTrailingSeparatorGivesTheSameRecords) {
    const std::string root = Root();
    // Cuts off the final separator, so ".../tree/" becomes ".../tree".
    const std::string bare = root.substr(0, root.size() - 1);
    auto withSlash = KV_GetFilenameIterator(KV_String(root.c_str()), KV_String("*.txt"), R);
    auto withoutSlash = KV_GetFilenameIterator(KV_String(bare.c_str()), KV_String("*.txt"), R);
    auto withBackslash = KV_GetFilenameIterator(KV_String((bare + "\\").c_str()), KV_String("*.txt"), R);
    // The three iterators move in step. The assertions inside come before the values are read, in
    // case one of the other listings is shorter.
    for (; withSlash.IsValid(); withSlash.Increment(), withoutSlash.Increment(), withBackslash.Increment()) {
        ASSERT_TRUE(withoutSlash.IsValid());
        ASSERT_TRUE(withBackslash.IsValid());
        EXPECT_EQ(withSlash.Value(), withoutSlash.Value());
        EXPECT_EQ(withSlash.Value(), withBackslash.Value());
        EXPECT_EQ(Str(withSlash.Value().GetName().GetPathName()).find("//"), std::string::npos);
    }
    // The loop ends with the first listing; a second one with more records would still be valid
    // here.
    EXPECT_FALSE(withoutSlash.IsValid());
}

TEST_F(FilenameIteratorTree, RecordsDifferInAnyField) {
    auto i = KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("a.txt"), 0);
    ASSERT_TRUE(i.IsValid());
    const KV_FilenameIterator_FileInfo original = i.Value();
    KV_FilenameIterator_FileInfo changed = original;
    EXPECT_EQ(changed, original);
    // The file a.txt has 3 bytes. Before each further change the record is restored, so each
    // comparison sees a difference in one field only.
    changed.Size = 4;
    EXPECT_NE(changed, original);
    changed = original;
    // Flipping one bit gives a different time whatever the file's real access time is.
    changed.LastAccessTime.dwHighDateTime ^= 1;
    EXPECT_NE(changed, original);
    changed = original;
    changed.RelativeDirectory = "sub/";
    EXPECT_NE(changed, original);
    // Names compare as file names: another spelling of the same file is equal.
    changed = original;
    changed.Name = KV_FileName(KV_String(Root("A.TXT").c_str()));
    EXPECT_EQ(changed, original);
}

TEST_F(FilenameIteratorTree, TheListingIsTakenWhenTheIteratorIsMade) {
    auto i = KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("*.txt"), 0);
    std::filesystem::remove(sondrel_test::SystemPath(Root("a.txt")));
    std::ofstream(sondrel_test::SystemPath(Root("late.txt"))) << "x";
    // The file removed above is still listed and the one added is not, so callers must expect
    // names that no longer exist.
    EXPECT_EQ(Listed(i), (Names{"a.txt", "B.TXT"}));
    // Reset walks the same listing again.
    i.Reset();
    EXPECT_EQ(Listed(i), (Names{"a.txt", "B.TXT"}));
}

TEST_F(FilenameIteratorTree, MissingAndEmptyFoldersGiveAnInvalidIterator) {
    // The third name is an ordinary file given as the folder. Like the empty and the missing
    // folder, it gives an iterator with no records and no exception.
    for (const std::string &folder : {Root("empty"), Root("missing"), Root("a.txt")}) {
        EXPECT_FALSE(KV_GetFilenameIterator(KV_String(folder.c_str()), KV_String("*"), R).IsValid())
            << folder;
    }
}

TEST_F(FilenameIteratorTree, FoldersOnlyTogetherWithFilesOnlyFailsTheAssertionAndListsNothing) {
    {
        // The inner block ends this setting before the second one begins. The exception's text
        // must contain the failed condition as written in the code.
        ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
        EXPECT_NE(
            DescribeFailure([&] { KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("*"), D | F); })
                .find("not ((Options & KV_FilenameIterator_DirectoriesOnly) and (Options & "
                      "KV_FilenameIterator_FilesOnly))"),
            std::string::npos);
    }
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    // With the assertion only logged, execution goes on past it, and the contradictory options
    // must then give an empty listing even when subfolders are searched.
    EXPECT_FALSE(KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("*"), D | F | R).IsValid());
}

TEST_F(FilenameIteratorTree, AnUnclosedCharacterSetIsAnError) {
    // Any failure text passes; only the text reported when nothing was thrown is refused.
    EXPECT_NE(
        DescribeFailure([&] { KV_GetFilenameIterator(KV_String(Root().c_str()), KV_String("[abc"), 0); }),
        "no exception");
}

} // namespace
