/*
 * Runs the KV_FileUtils functions against real files and folders and checks both their results and
 * their error texts. Tests that make files do so in a TemporaryFolder of their own. They prepare
 * and inspect the disk by its Path, through Write, Read and std::filesystem, and give the
 * functions under test its ProgramPath, turned into a KV_String by K. The two spellings are not
 * interchangeable, because a program path writes some characters differently. Failures are turned
 * into text by DescribeFailure and compared whole or in part. State that outlasts a test, such as
 * environment variables and the standard search folders, is put back or cleared for the tests that
 * follow.
 */
#include "KV_FileUtils.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "SondrelTestProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const std::string &path, const std::string &text) {
    // Making the parent folders first lets a test name a nested file such as
    // "tree/sub/deeper/c.txt" without building its folders; an output stream alone would fail to
    // open there.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so the callers compare with text that is
// not empty: a missing file then fails the comparison.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

KV_String K(const std::string &s) {
    return KV_String(s.c_str());
}

} // namespace

TEST(KV_FileUtils, ExistenceOfFilesAndFolders) {
    TemporaryFolder folder;
    Write(folder.Path("f.txt"), "x");
    fs::create_directories(folder.Path("d"));
    // Kept to check further down that testing for folders does not move the process to another
    // current folder.
    const KV_String before = KV_FileUtils::GetCurrentDirectoryA();
    EXPECT_TRUE(KV_FileUtils::FileExists(K(folder.ProgramPath("f.txt"))));
    // The file was written as "f.txt"; a name that differs only in case has to find it, even on a
    // file system that tells the two apart.
    EXPECT_TRUE(KV_FileUtils::FileExists(K(folder.ProgramPath("F.TXT"))));
    EXPECT_FALSE(KV_FileUtils::FileExists(K(folder.ProgramPath("d"))));
    // An empty name is answered with false, not with an exception.
    EXPECT_FALSE(KV_FileUtils::FileExists(KV_FileName()));
    EXPECT_FALSE(KV_FileUtils::FileExists(K(folder.ProgramPath("none"))));
    EXPECT_TRUE(KV_FileUtils::DirectoryExists(K(folder.ProgramPath("d"))));
    EXPECT_TRUE(KV_FileUtils::DirectoryExists(K(folder.ProgramPath("d") + "/")));
    EXPECT_TRUE(KV_FileUtils::DirectoryExists(K(folder.ProgramPath("d") + "\\")));
    EXPECT_FALSE(KV_FileUtils::DirectoryExists(K(folder.ProgramPath("f.txt"))));
    EXPECT_EQ(Str(KV_FileUtils::GetCurrentDirectoryA()), Str(before));
    EXPECT_TRUE(KV_FileUtils::CanBeOpenedForReading(K(folder.ProgramPath("f.txt"))));
    EXPECT_FALSE(KV_FileUtils::CanBeOpenedForReading(K(folder.ProgramPath("none"))));
    EXPECT_EQ(KV_FileUtils::GetFileSize(K(folder.ProgramPath("f.txt"))), 1);
    // Zero would be a valid size, so a missing file is reported by an exception instead of a
    // number.
    EXPECT_NE(DescribeFailure([&] {
                  KV_FileUtils::GetFileSize(K(folder.ProgramPath("none")));
              }).find("This error occurred while attempting to determine the size of file"),
              std::string::npos);
}

TEST(KV_FileUtils, DeletingFilesAndTrees) {
    TemporaryFolder folder;
    // Deleting something that does not exist must pass silently here; an exception would end the
    // test. The same missing name given to Delete with ActionIfError_Throw has to fail.
    KV_FileUtils::SafeDelete(KV_FileName(K(folder.ProgramPath("none"))));
    const std::string failure = DescribeFailure(
        [&] { KV_FileUtils::Delete(K(folder.ProgramPath("none")), KV_FileUtils::ActionIfError_Throw); });
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the failed function's name.
    EXPECT_EQ(failure.rfind("Function DeleteFile Failed|", 0), 0u) << failure;
    EXPECT_NE(failure.find("This error occurred while attempting to delete the file"), std::string::npos);

    Write(folder.Path("tree/a.txt"), "a");
    Write(folder.Path("tree/sub/b.txt"), "b");
    Write(folder.Path("tree/sub/deeper/c.txt"), "c");
    KV_FileUtils::DeleteTree(K(folder.ProgramPath("tree")), KV_FileUtils::ActionIfError_Throw);
    EXPECT_FALSE(fs::exists(folder.Path("tree")));
    // The tree is gone after the first call, so the same call now meets a missing folder. Unlike
    // SafeDelete, DeleteTree reports that.
    EXPECT_EQ(DescribeFailure([&] {
                  KV_FileUtils::DeleteTree(K(folder.ProgramPath("tree")), KV_FileUtils::ActionIfError_Throw);
              }),
              "Directory does not exist|Cannot delete nonexistent directory \"" + folder.ProgramPath("tree") +
                  "\"");
    Write(folder.Path("t2/x/y.txt"), "y");
    // SafeDelete is given a folder that still has a subfolder and a file in it, and must remove
    // the whole tree.
    KV_FileUtils::SafeDelete(K(folder.ProgramPath("t2")));
    EXPECT_FALSE(fs::exists(folder.Path("t2")));
}

TEST(KV_FileUtils, FolderChainsAreCreatedPartByPart) {
    TemporaryFolder folder;
    // Both kinds of separator and a trailing one are mixed in one path: "a/b\c/" must give the
    // three nested folders a, b and c.
    KV_FileUtils::CreateDirectoryChain(K(folder.ProgramPath("a/b\\c/")), KV_FileUtils::ActionIfError_Throw);
    EXPECT_TRUE(fs::is_directory(folder.Path("a/b/c")));
    // The whole chain exists already, which must not be an error.
    KV_FileUtils::SafeCreateDirectory(K(folder.ProgramPath("a/b/c")));
    // Folders whose Linux names end in a double quote or a backslash, as the programs hold them.
    KV_FileUtils::CreateDirectoryChain(K(folder.ProgramPath("q") + "\x81/s\x8D/t"),
                                       KV_FileUtils::ActionIfError_Throw);
    // In the program's spelling the byte 0x81 stands for a double quote and 0x8D for a backslash,
    // so "q\x81/s\x8D/t" becomes the Linux path q"/s\/t. In the literal a slash follows each
    // escape and ends it; a hexadecimal digit there would be read as part of the escape.
    EXPECT_TRUE(fs::is_directory(folder.Path("q\"/s\\/t")));
    // A doubled separator marks a server name, which is never created.
    const std::string failure = DescribeFailure([&] {
        KV_FileUtils::CreateDirectoryChain(K(folder.ProgramPath("n/m//o")),
                                           KV_FileUtils::ActionIfError_Throw);
    });
    // The chain is made from the left: "n" is created, then the doubled separator after "m" stops
    // the work. What was already made is not taken back.
    EXPECT_FALSE(fs::exists(folder.Path("n/m")));
    EXPECT_TRUE(fs::is_directory(folder.Path("n")));
}

// Programs that start at once (two copies of the editor, or the editor and the plotter it starts)
// make the same folders at once: a folder another program makes between the check and the
// creation is there as asked, not an error. A failed system call is fatal here, as in a program
// whose start-up has not yet set how such a failure is reported: nothing may be reported.
TEST(KV_FileUtils, AFolderAnotherProgramMakesAtTheSameTimeIsNoError) {
    TemporaryFolder folder;
    // A copy that fails ends with a fatal error; the tests after this one expect exceptions again.
    const ScopedReportMethod fatal(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
    // Whether two processes collide is a matter of timing, so the race is repeated 40 times with 8
    // processes. Each round uses a new top folder (r0, r1 and so on), since an existing chain
    // would leave nothing to compete for; its four levels give four chances to collide.
    for (int round = 0; round < 40; ++round) {
        const std::string chain = folder.ProgramPath("r" + std::to_string(round) + "/a/b/c");
        const int failed = sondrel_test::CountFailuresOfCopiesRunAtOnce(8, [&chain] {
            // Each process reports 0 only if the folder is there when its own call returns, so
            // returning early while another process is still creating the chain counts as a
            // failure too.
            KV_FileUtils::SafeCreateDirectory(K(chain));
            return fs::is_directory(sondrel_test::SystemPath(chain)) ? 0 : 1;
        });
        ASSERT_EQ(failed, 0) << "round " << round;
    }
}

TEST(KV_FileUtils, CopyAndMove) {
    TemporaryFolder folder;
    Write(folder.Path("src.txt"), "new");
    Write(folder.Path("dst.txt"), "old");
    const KV_FileName src(K(folder.ProgramPath("src.txt"))), dst(K(folder.ProgramPath("dst.txt")));
    EXPECT_NE(DescribeFailure([&] {
                  KV_FileUtils::Copy(src, dst, KV_FileUtils::ActionIfDestExists_Fail);
              }).find("This error occurred while attempting to copy the file"),
              std::string::npos);
    // A refused copy must leave the old contents, not an emptied or half-written file.
    EXPECT_EQ(Read(folder.Path("dst.txt")), "old");
    KV_FileUtils::Copy(src, dst, KV_FileUtils::ActionIfDestExists_Overwrite);
    EXPECT_EQ(Read(folder.Path("dst.txt")), "new");
    // None of the folders "made/on/the" exists; SafeCopy has to create them before it copies.
    KV_FileUtils::SafeCopy(src, K(folder.ProgramPath("made/on/the/way.txt")));
    EXPECT_EQ(Read(folder.Path("made/on/the/way.txt")), "new");
    // The destination exists here as well, so the move has to replace it and then leave no source
    // behind.
    KV_FileUtils::SafeMove(src, dst);
    EXPECT_FALSE(fs::exists(folder.Path("src.txt")));
    EXPECT_EQ(Read(folder.Path("dst.txt")), "new");

    Write(folder.Path("tree/a.txt"), "a");
    Write(folder.Path("tree/sub/b.txt"), "b");
    // An empty folder is added to show that folders reach the copy only along with the files in
    // them: "sub" appears there, "empty" does not.
    fs::create_directories(folder.Path("tree/empty"));
    KV_FileUtils::SafeCopyDirectory(K(folder.ProgramPath("tree")), K(folder.ProgramPath("copy")));
    EXPECT_EQ(Read(folder.Path("copy/a.txt")), "a");
    EXPECT_EQ(Read(folder.Path("copy/sub/b.txt")), "b");
    EXPECT_FALSE(fs::exists(folder.Path("copy/empty")));
}

TEST(KV_FileUtils, FoldersHandedOutEndWithTheSeparator) {
    for (const KV_String &f : {KV_FileUtils::GetCurrentDirectoryA(), KV_FileUtils::GetTemporaryDirectory(),
                               KV_FileUtils::GetHomeDirectory()}) {
        // Stops the test on an empty string before its last character is asked for.
        ASSERT_FALSE(f.IsEmpty());
        EXPECT_EQ(f.GetLastChar(), '/') << Str(f);
    }
    EXPECT_EQ(Str(KV_FileUtils::GetHomeDirectory()), Str(KV_GetContainingExecutableFileName().GetPath()));
    // The name is joined without adding a separator, which works only because the folder ends with
    // one. It also ties the test to an executable called KV_tests.
    EXPECT_TRUE(KV_FileUtils::FileExists(KV_FileUtils::GetHomeDirectory() + "KV_tests"));
}

// The desktop folder comes from the shell, which reads the user's folders under $HOME; the test
// gives it a home of its own.
class DesktopFolderTest : public testing::Test {
protected:
    // Copies the old values before changing them, because the pointers from getenv need not stay
    // valid after setenv. XDG_CONFIG_HOME is removed because it would take precedence over
    // $HOME/.config, and the user's own desktop setting would then be read.
    void SetUp() override {
        // getenv gives null for a variable that is not set, and a std::string cannot be assigned
        // from null.
        if (const char *home = std::getenv("HOME"))
            SavedHome = home;
        if (const char *config = std::getenv("XDG_CONFIG_HOME"))
            SavedConfig = config;
        setenv("HOME", Folder.Path("home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        fs::create_directories(Folder.Path("home/.config"));
    }
    void TearDown() override {
        setenv("HOME", SavedHome.c_str(), 1);
        // An empty SavedConfig means there was no value to restore, and the variable then stays
        // unset as SetUp left it.
        if (!SavedConfig.empty())
            setenv("XDG_CONFIG_HOME", SavedConfig.c_str(), 1);
    }
    // The test framework builds a new fixture object for each test, so each one starts with a home
    // that holds nothing but ".config".
    TemporaryFolder Folder;
    std::string SavedHome, SavedConfig;
};

TEST_F(DesktopFolderTest, TheUsersDesktopEndsWithTheSeparator) {
    fs::create_directories(Folder.Path("home/Desktop"));
    // No user-dirs.dirs file exists yet, so this is the default desktop, $HOME/Desktop.
    EXPECT_EQ(Str(KV_FileUtils::GetDesktopDirectory()), Folder.ProgramPath("home/Desktop") + "/");
    // A desktop the user renamed is found under its new name.
    fs::create_directories(Folder.Path("home/Bureau"));
    // The old Desktop folder is still there, so the next check passes only if the configured name
    // wins over the default. It also needs the setting to be read afresh, not remembered from the
    // call above.
    std::ofstream(Folder.Path("home/.config/user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    EXPECT_EQ(Str(KV_FileUtils::GetDesktopDirectory()), Folder.ProgramPath("home/Bureau") + "/");
}

TEST_F(DesktopFolderTest, AMissingDesktopIsAnError) {
    const std::string failure = DescribeFailure([] { KV_FileUtils::GetDesktopDirectory(); });
    // Only the part before the first bar is compared, which names the failed function; the whole
    // text is shown if it differs.
    EXPECT_EQ(failure.substr(0, failure.find('|')), "Function SHGetFolderPath Failed") << failure;
}

TEST(KV_FileUtils, UniqueNamesCountUp) {
    TemporaryFolder folder;
    Write(folder.Path("report.txt"), "");
    Write(folder.Path("report~2.txt"), "");
    // Both "report.txt" and "report~2.txt" are taken, so the count moves on to 3. Numbering starts
    // at 2, the plain name being the first. A free name, as in the next check, comes back
    // unchanged.
    EXPECT_EQ(Str(KV_FileUtils::InsureFilenameIsUnique(K(folder.ProgramPath("report.txt"))).GetPathName()),
              folder.ProgramPath("report~3.txt"));
    EXPECT_EQ(Str(KV_FileUtils::InsureFilenameIsUnique(K(folder.ProgramPath("other.txt"))).GetPathName()),
              folder.ProgramPath("other.txt"));
}

TEST(KV_FileUtils, TemporaryNamesAreCreatedExclusively) {
    TemporaryFolder folder;
    const KV_String dir = K(folder.ProgramPath(""));
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const KV_FileName name = KV_FileUtils::GetTemporaryFileName("tmp", "txt", dir);
        const std::string file = Str(name.GetFileName());
        EXPECT_EQ(file.rfind("tmp", 0), 0u);
        EXPECT_EQ(file.substr(file.size() - 4), ".txt");
        // The 7 characters taken off are the prefix "tmp" (3) and ".txt" (4). For "tmp1a2f.txt",
        // 11 characters long, the 4 from position 3 are "1a2f", and they must all be lower-case
        // hexadecimal digits.
        EXPECT_EQ(file.substr(3, file.size() - 7).find_first_not_of("0123456789abcdef"), std::string::npos)
            << file;
        // The name comes back with an empty file already made under it, which reserves the name
        // against other callers.
        EXPECT_TRUE(fs::is_regular_file(sondrel_test::SystemPath(Str(name.GetPathName()))));
        EXPECT_EQ(fs::file_size(sondrel_test::SystemPath(Str(name.GetPathName()))), 0u);
        names.insert(file);
    }
    // A set drops duplicates, so 20 entries mean that no name was given out twice.
    EXPECT_EQ(names.size(), 20u);
    const KV_FileName bare = KV_FileUtils::GetTemporaryFileName("t", "", dir);
    // An empty extension must not leave a dot at the end of the name.
    EXPECT_FALSE(bare.HasExtension());
    EXPECT_NE(DescribeFailure([&] {
                  KV_FileUtils::GetTemporaryFileName("t", "x", K(folder.ProgramPath("missing")));
              }).find("Could not create temporary file"),
              std::string::npos);
}

TEST(KV_FileUtils, LegalCharactersOfNames) {
    EXPECT_FALSE(KV_FileUtils::IsLegalFileNameChar(':'));
    EXPECT_TRUE(KV_FileUtils::IsLegalFileNameChar(' '));
    EXPECT_TRUE(KV_FileUtils::IsLegalFileNameChar('_'));
    EXPECT_FALSE(KV_FileUtils::IsLegalFileNameChar('\t'));
    // The code page's characters beyond ASCII are printable and legal (e acute, sharp s, o slash,
    // the euro sign, the non-breaking space); its five unassigned bytes are not.
    for (char c : {'\xe9', '\xdf', '\xf8', '\x80', '\xa0', '\xff'})
        EXPECT_TRUE(KV_FileUtils::IsLegalFileNameChar(c)) << int(static_cast<unsigned char>(c));
    // The last byte, 0x7F, is not one of the five unassigned ones but the ASCII delete control
    // character. The cast to unsigned char makes a failure print 129 for 0x81, where a signed char
    // would print -127.
    for (char c : {'\x81', '\x8d', '\x8f', '\x90', '\x9d', '\x7f'})
        EXPECT_FALSE(KV_FileUtils::IsLegalFileNameChar(c)) << int(static_cast<unsigned char>(c));
    // A colon is refused in a file name but allowed in a path, where it follows a drive letter;
    // the backslash is allowed as a separator.
    EXPECT_TRUE(KV_FileUtils::IsLegalPathNameChar(':'));
    EXPECT_TRUE(KV_FileUtils::IsLegalPathNameChar('\\'));
    EXPECT_FALSE(KV_FileUtils::IsLegalPathNameChar('|'));
    EXPECT_TRUE(KV_FileUtils::ContainsNonfileChars("a?b"));
    EXPECT_EQ(Str(KV_FileUtils::StripNonfileChars("a<b>:c.txt")), "abc.txt");
}

TEST(KV_FileUtils, SearchingAlongFolders) {
    TemporaryFolder folder;
    Write(folder.Path("one/x.dat"), "1");
    Write(folder.Path("two/x.dat"), "2");
    // The first folder does not exist and must simply be passed over; the other two both hold an
    // x.dat.
    const KV_String paths =
        K(folder.ProgramPath("none") + ";" + folder.ProgramPath("one") + ";" + folder.ProgramPath("two"));
    KV_FileName result;
    // With 0 as the last argument the first match in list order wins, here the one in "one". With
    // 1, as in the next call, a second match is an error.
    EXPECT_TRUE(KV_FileUtils::SearchForAbsolutePath(KV_FileName("x.dat"), paths, result, ';', 0));
    EXPECT_EQ(Str(result.GetPathName()), folder.ProgramPath("one") + "/x.dat");
    EXPECT_NE(DescribeFailure([&] {
                  KV_FileUtils::SearchForAbsolutePath(KV_FileName("x.dat"), paths, result, ';', 1);
              }).find("File found in more than one directory|"),
              std::string::npos);
    EXPECT_FALSE(KV_FileUtils::SearchForAbsolutePath(KV_FileName("y.dat"), paths, result, ';', 0));
    // After a failed search the result holds the name that was asked for, not the path left from
    // the earlier search.
    EXPECT_EQ(Str(result.GetPathName()), "y.dat");
    // The bar given here separates the folders of this stored list; the semicolon in the search
    // below goes with the lists passed to that call, which are empty.
    KV_FileUtils::SetStandardSearchDirectories(K(folder.ProgramPath("two")), '|');
    EXPECT_EQ(
        Str(KV_FileUtils::StandardSearchForAbsolutePath(KV_FileName("x.dat"), "", "", ';').GetPathName()),
        folder.ProgramPath("two") + "/x.dat");
    // The list is kept between calls, so it is emptied again to stop later searches from finding
    // this test's folder.
    KV_FileUtils::SetStandardSearchDirectories("", '|');
}

TEST(KV_FileUtils, FormatFillsTheFileNameSymbols) {
    const KV_FileName name("/data/run.txt");
    // The extension is filled in with its dot and the path with its final separator, so a format
    // must not add them again.
    EXPECT_EQ(Str(KV_FileUtils::Format(name, "{BASE} and {EXTENSION} in {PATH}")), "run and .txt in /data/");
    // A symbol in mixed case is filled in too, and an unknown one stays in the text exactly as
    // written.
    EXPECT_EQ(Str(KV_FileUtils::Format(name, "{FileName}|{UNKNOWN}")), "run.txt|{UNKNOWN}");
}

TEST(KV_FileUtils, FileTimesAreSetAndReadBack) {
    TemporaryFolder folder;
    const KV_FileName name(K(folder.ProgramPath("timed.txt")));
    Write(folder.Path("timed.txt"), "x");
    const KV_PointInTime when(KV_Date(14, 7, 2021), KV_Time(9, 30, 15, 0));
    // Only one of the three times is given, the others being empty, yet both the last write and
    // the last access read back as that time.
    KV_FileUtils::SetFileTimes(name, when, KV_PointInTime(), KV_PointInTime(), KV_FileUtils::TimeZone_UCT);
    EXPECT_TRUE(KV_FileUtils::GetFileLastWriteTime(name, KV_FileUtils::TimeZone_UCT) == when);
    EXPECT_TRUE(KV_FileUtils::GetFileLastAccessTime(name, KV_FileUtils::TimeZone_UCT) == when);
    uint32_t low = 0, high = 0;
    // The time is split into the low and high 32-bit halves of one 64-bit value; converting back
    // must use the same zone to arrive at the same time.
    KV_FileUtils::ConvertToFileTime(when, low, high, KV_FileUtils::TimeZone_Local);
    EXPECT_TRUE(KV_FileUtils::ConvertFromFileTime(low, high, KV_FileUtils::TimeZone_Local) == when);
    KV_FileUtils::Touch(name);
    // Touch sets the present time, which lies after the 2021 date set above.
    EXPECT_TRUE(KV_FileUtils::GetFileLastWriteTime(name, KV_FileUtils::TimeZone_UCT) > when);
    EXPECT_EQ(
        DescribeFailure([&] {
            KV_FileUtils::GetFileCreationTime(K(folder.ProgramPath("none")), KV_FileUtils::TimeZone_UCT);
        }),
        "Error getting file access time|The file " + folder.ProgramPath("none") + " could not be accessed.");
    // Touch reports a missing file and does not create it.
    EXPECT_EQ(DescribeFailure([&] { KV_FileUtils::Touch(K(folder.ProgramPath("none"))); }),
              "Error touching file.|The file " + folder.ProgramPath("none") + " could not be opened.");
}
