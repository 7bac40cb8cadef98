// Files: share modes, creation dispositions, delete-on-close, case-insensitive lookup, both
// separators, listings with wildcards, moving and deleting, attributes and full path names.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "w32si_fileflush.h"

namespace {

class Files : public KernelTest {
protected:
    // Defaults to opening an existing file without flags. A failed open gives
    // INVALID_HANDLE_VALUE, not null, so callers must compare with that.
    HANDLE Open(const std::string &path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
                DWORD flags = 0) {
        return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    }
};

// One pair of opens of the same file: the access and share mode of the first, then those of the
// second, which is tried while the first is still open.
struct ShareCase {
    DWORD access1, share1, access2, share2;
    bool secondOpens;
};

TEST_F(Files, ShareModesDecideWhetherASecondOpenSucceeds) {
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
    const DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // The check runs both ways: the first share mode must allow the second access, and the second
    // share mode must allow the first access. In {W, SRW, R, SR} the first handle allows reading,
    // but the second does not share the writing already going on, so it fails.
    const ShareCase cases[] = {
        {R, 0, R, SRW, false},  // share mode 0 excludes every second open
        {R, SRW, R, 0, false},  // and a second open cannot exclude the first
        {R, SR, R, SR, true},   // readers sharing reading
        {R, SR, W, SRW, false}, // a writer needs the first to share writing
        {W, SRW, R, SR, false}, // a reader sharing only reading excludes the existing writer
        {RW, SRW, RW, SRW, true},
        {0, 0, RW, 0, true}, // a handle without data access takes part in no sharing
        {W, SW, W, SW, true},
    };
    Write(Path("f.txt"), "x");
    for (const ShareCase &c : cases) {
        HANDLE first = Open(Path("f.txt"), c.access1, c.share1);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // The first handle must stay open across this call, or there would be nothing to conflict
        // with. Both are closed before the next row, so no sharing state carries over.
        HANDLE second = Open(Path("f.txt"), c.access2, c.share2);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
            << std::hex << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else
            CloseHandle(second);
        CloseHandle(first);
    }
    // Once the exclusive handle is closed the file opens again.
    HANDLE h = Open(Path("f.txt"), R, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Files, AnExclusiveOpenBlocksDeleteAndRenameUntilClosed) {
    Write(Path("a.txt"), "x");
    // Deleting and renaming need FILE_SHARE_DELETE from every open handle. This one shares reading
    // alone, so both calls below are refused.
    HANDLE h = Open(Path("a.txt"), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileA(Path("a.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileA(Path("a.txt").c_str(), Path("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(h);
    // With FILE_SHARE_DELETE added, the rename goes through while the handle is still open.
    h = Open(Path("a.txt"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE);
    EXPECT_TRUE(MoveFileA(Path("a.txt").c_str(), Path("b.txt").c_str()));
    CloseHandle(h);
    EXPECT_TRUE(DeleteFileA(Path("b.txt").c_str()));
}

TEST_F(Files, CreationDispositions) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;         // last error afterwards
        std::string content; // of the file afterwards
    };
    // An open that succeeds can still leave an error code: CREATE_ALWAYS and OPEN_ALWAYS report
    // ERROR_ALREADY_EXISTS when they found a file. That is how a caller tells a file it made from
    // one that was there.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const Case &c : cases) {
        std::string path = Path("d.txt");
        // Each row starts without the file. It is removed with the system's own call on the disk
        // path, so the clean-up does not rely on DeleteFileA.
        unlink(DiskPath("d.txt").c_str());
        if (c.exists)
            Write(path, "old");
        // Cleared after the set-up, so that a code left by an earlier call or row cannot be taken
        // for the result of this open.
        SetLastError(ERROR_SUCCESS);
        HANDLE h = Open(path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
        // Read before CloseHandle, which may change the last error.
        EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        // The file is there afterwards if it was there before or the open made it. OPEN_EXISTING
        // and TRUNCATE_EXISTING on a missing file must not create one.
        EXPECT_EQ(Exists(path), c.opens || c.exists);
        if (Exists(path)) {
            EXPECT_EQ(Read(path), c.content) << c.disposition << " " << c.exists;
        }
    }
    // A missing folder is told apart from a missing file: the same disposition gave
    // ERROR_FILE_NOT_FOUND above, where the folder existed.
    EXPECT_EQ(Open(Path("missing/d.txt"), GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, ReadWriteSeekAndSize) {
    HANDLE h = Open(Path("rw.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "abcdef", 6, &n, nullptr));
    EXPECT_EQ(n, 6u);
    // The file has 6 bytes, so 2 back from the end is offset 4, and the read below finds "ef".
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_END), 4u);
    char buf[8] = {};
    ASSERT_TRUE(ReadFile(h, buf, 8, &n, nullptr));
    EXPECT_EQ(n, 2u); // fewer than asked at the end: still success
    EXPECT_EQ(std::string(buf, n), "ef");
    // The read left the position at 6, so moving back 10 would give -4. The call is refused and
    // reports an error instead of stopping at 0.
    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 6);
    CloseHandle(h);
    // Reopened for reading only, so the write must fail on the access of the handle, whatever the
    // permissions of the file.
    h = Open(Path("rw.bin"), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(h);
    EXPECT_FALSE(CloseHandle(h)); // closed twice
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, FileTimesAreSetAndReadInHundredsOfNanoseconds) {
    Write(Path("t.txt"), "x");
    HANDLE h = Open(Path("t.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The fields run year, month, day of the week, day, hour, minute, second, millisecond: 15 June
    // 2020, 10:30:00.250. The day of the week is left at 0, as the conversion does not use it.
    SYSTEMTIME st{2020, 6, 0, 15, 10, 30, 0, 250};
    FILETIME written{}, accessed{}, none{0, 0}, gotWrite{}, gotAccess{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &written));
    st.wYear = 2021;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &accessed));
    // The times are given in the order creation, access, write. The write and access times are a
    // year apart, so swapping them would show in the checks below.
    ASSERT_TRUE(SetFileTime(h, &none, &accessed, &written)); // a zero time changes nothing
    ASSERT_TRUE(GetFileTime(h, nullptr, &gotAccess, &gotWrite));
    EXPECT_EQ(gotWrite.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(gotWrite.dwHighDateTime, written.dwHighDateTime);
    // One unit of the high half is 2^32 steps of 100 ns, about 429 seconds, so the access time is
    // compared to within some seven minutes, while the write time is compared in full.
    EXPECT_EQ(gotAccess.dwHighDateTime, accessed.dwHighDateTime);
    CloseHandle(h);
    WIN32_FIND_DATAA data;
    // Looked up in capitals, but the entry must report the name as it is stored, and the same
    // write time that was set through the handle.
    HANDLE find = FindFirstFileA(Path("T.TXT").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_STREQ(data.cFileName, "t.txt");
    FindClose(find);
}

TEST_F(Files, DeleteOnCloseRemovesTheFileWithItsLastHandle) {
    HANDLE h = Open(Path("temp.lock"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                    FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The first handle writes and will delete the file, so this open has to share writing and
    // deleting to be let in.
    HANDLE reader =
        Open(Path("temp.lock"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The temporary attribute is kept in an extended attribute where the file system has them.
    if (setxattr(DiskPath("temp.lock").c_str(), "user.w32si.probe", "1", 1, 0) == 0) {
        // Runs only where the probe could store a user attribute, so a file system without them
        // skips this check instead of failing it.
        EXPECT_TRUE(GetFileAttributesA(Path("temp.lock").c_str()) & FILE_ATTRIBUTE_TEMPORARY);
    }
    CloseHandle(h);
    EXPECT_TRUE(Exists(Path("temp.lock"))); // another handle still has it open
    CloseHandle(reader);
    EXPECT_FALSE(Exists(Path("temp.lock")));
}

TEST_F(Files, AnExistingFileIsFoundIgnoringCaseAndWithEitherSeparator) {
    ASSERT_TRUE(CreateDirectoryA(Path("Data").c_str(), nullptr));
    Write(Path("Data/FLIGHT01.DAT"), "flight");
    for (const char *name :
         {"Data/FLIGHT01.DAT", "data/Flight01.dat", "DATA\\flight01.DAT", "Data\\Flight01.dat"}) {
        // The folder is joined with a backslash while its own path uses slashes, so even the names
        // written with slashes are opened through a path that mixes both.
        HANDLE h = Open(dir_ + "\\" + std::string(name), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        char buf[16] = {};
        DWORD n = 0;
        ReadFile(h, buf, sizeof buf, &n, nullptr);
        EXPECT_EQ(std::string(buf, n), "flight");
        CloseHandle(h);
        EXPECT_NE(GetFileAttributesA((dir_ + "/" + name).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    // Creating under another spelling reaches the existing file instead of making a second one.
    HANDLE h = Open(Path("data/flight01.dat"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(Read(Path("Data/FLIGHT01.DAT")), "");
    // Exists goes by the exact spelling here. A lookup ignoring case would find FLIGHT01.DAT and
    // could not show that no second file was made.
    EXPECT_FALSE(Exists(Path("Data/flight01.dat")));
    // The exact name wins where both spellings exist.
    Write(Path("Data/flight01.dat"), "lower");
    EXPECT_EQ(W32SI_ResolvePath(Path("Data\\flight01.dat").c_str()), Path("Data/flight01.dat"));
    char shortName[4096];
    // The short name is the path as spelled on disk, with no shortening: DATA comes back as Data.
    ASSERT_GT(GetShortPathNameA(Path("DATA/FLIGHT01.DAT").c_str(), shortName, sizeof shortName), 0u);
    EXPECT_EQ(std::string(shortName), Path("Data/FLIGHT01.DAT"));
}

// A name that is not there is looked for in its folder when the folder is there as spelled, and
// otherwise each folder down from the first; either way the path reads as a walk down from the
// first component spells it.
TEST_F(Files, AMissingNameResolvesAsTheWalkFromTheFirstFolderSpellsIt) {
    ASSERT_TRUE(CreateDirectoryA(Path("Data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Path("Data/Sub").c_str(), nullptr));
    Write(Path("Data/FLIGHT01.DAT"), "flight");
    Write(Path("Data/flight02.dat"), "lower");
    Write(Path("Data/flight02.DAT"), "upper");
    Write(Path("Data/Sub/RUN.TXT"), "run");
    struct Case {
        const char *given;
        const char *found;
    };
    // Names that exist are corrected and the rest is kept as given, so "data/new.dat" has its
    // folder corrected and its new name left alone. Doubled separators become one, but "." and
    // ".." stay in the result. For "Data/FLIGHT02.Dat" no exact name exists, and "flight02.DAT"
    // wins over "flight02.dat" because 'D' (0x44) sorts before 'd' (0x64).
    const Case cases[] = {
        {"Data/flight01.dat", "Data/FLIGHT01.DAT"},
        {"DATA/flight01.dat", "Data/FLIGHT01.DAT"},
        {"Data/FLIGHT02.Dat", "Data/flight02.DAT"}, // the least of two spellings, in byte order
        {"Data/new.dat", "Data/new.dat"},
        {"data/new.dat", "Data/new.dat"},
        {"Data//flight01.dat", "Data/FLIGHT01.DAT"},
        {"Data/./flight01.dat", "Data/./FLIGHT01.DAT"},
        {"Data/Sub/../flight01.dat", "Data/Sub/../FLIGHT01.DAT"},
        {"Data/sub/run.txt", "Data/Sub/RUN.TXT"},
        {"Data/missing/flight01.dat", "Data/missing/flight01.dat"},
        {"Data/sub/", "Data/Sub/"},
        {"Data/SUB/..", "Data/Sub/.."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(W32SI_ResolvePath(Path(c.given).c_str()), Path(c.found)) << c.given;
}

TEST_F(Files, TheRealPathFollowsLinksAndFindsNamesIgnoringCase) {
    ASSERT_TRUE(CreateDirectoryA(Path("Data").c_str(), nullptr));
    Write(Path("Data/FLIGHT01.DAT"), "flight");
    ASSERT_EQ(symlink(DiskPath("Data").c_str(), DiskPath("link").c_str()), 0);
    // The expected path comes from the system, since the test's own folder may itself be reached
    // through a link. With a null buffer realpath allocates the result, which is why it is freed
    // below.
    char *real = realpath(DiskPath("Data/FLIGHT01.DAT").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string expected = sondrel_test::ProgramText(real);
    std::free(real);
    for (const char *name :
         {"Data/FLIGHT01.DAT", "data\\flight01.dat", "LINK/Flight01.dat", "Data/../link/./FLIGHT01.DAT"})
        EXPECT_EQ(W32SI_RealPath(Path(name).c_str()), expected) << name;
    EXPECT_EQ(W32SI_RealPath(Path("Data/missing.dat").c_str()), "");
}

TEST(FileNameMatching, WildcardsMatchAsTheWindowsFileSystemDoes) {
    struct Case {
        const char *pattern;
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "run.txt", true},
        {"*.*", "README", true},    // "*.*" is everything, names without a dot included
        {"*.txt", "RUN.TXT", true}, // ignoring case
        {"*.txt", "a.b.txt", true},
        {"*.txt", "run.txt.bak", false},
        {"*.", "README", true}, // "*." is the names without an extension
        {"*.", "run.txt", false},
        {"run.*", "run", true}, // ".*" also matches no extension
        {"run.*", "run.dat", true},
        {"r?n.txt", "run.txt", true},
        {"r?n.txt", "rn.txt", false},
        {"run?.txt", "run.txt", true}, // '?' before a dot may match nothing
        {"run?.txt", "run1.txt", true},
        {"???", "ab", true}, // and at the end of the name
        {"???", "abcd", false},
        {"???", "ab.c", false},
        {"file.?", "file", true},
        {"file.?", "file.c", true},
        {"file.?", "file.cc", false},
        {"tempdrvk*", "TEMPDRVK.OPX", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(W32SI_MatchFileName(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST_F(Files, FindFirstFileListsMatchingEntriesInTheFileSystemOrder) {
    for (const char *name : {"b.txt", "A.TXT", "c.dat", "README"})
        Write(Path(name), "x");
    CreateDirectoryA(Path("sub").c_str(), nullptr);
    // Collects the names for a pattern, and gives an empty list when nothing matches. The loop
    // tests at its end because FindFirstFileA has already filled in the first entry.
    auto list = [this](const std::string &pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((dir_ + "\\" + pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(h, &data));
        // The listing must have ended because the entries ran out and not through some other
        // failure. This is read before FindClose, which may change the last error.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return names;
    };
    EXPECT_EQ(list("*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // The order ignores case and is not the order of creation: in byte order README would come
    // before b.txt.
    EXPECT_EQ(list("*"), (std::vector<std::string>{".", "..", "A.TXT", "b.txt", "c.dat", "README", "sub"}));
    EXPECT_EQ(list("*."), (std::vector<std::string>{".", "..", "README", "sub"}));
    EXPECT_EQ(list("readme"), (std::vector<std::string>{"README"}));
    EXPECT_TRUE(list("*.none").empty());
    WIN32_FIND_DATAA data;
    // A pattern that matches nothing in a folder that exists is ERROR_FILE_NOT_FOUND; a folder
    // that does not exist is ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFileA(Path("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA(Path("nofolder/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A name without wildcards finds the folder itself, not what is in it.
    HANDLE h = FindFirstFileA(Path("SUB").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

// A move that writes through returns once it is on the disk, the folder's entries included; any
// other move, replacing a file or not, leaves the folder flush to the writer that saves files whole,
// which flushes each folder once after its renames there.
TEST_F(Files, OnlyAMoveThatWritesThroughFlushesItsFolder) {
    // FolderFlushes is how much the flush count must rise during the one move. It follows
    // MOVEFILE_WRITE_THROUGH alone: replacing a file without that flag still flushes nothing.
    const struct {
        const char *What;
        DWORD Flags;
        bool TargetExists;
        ULONGLONG FolderFlushes;
    } cases[] = {
        {"replacing a file", MOVEFILE_REPLACE_EXISTING, true, 0},
        {"replacing a file, writing through", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true, 1},
        {"a new name, writing through", MOVEFILE_WRITE_THROUGH, false, 1},
        {"a new name that could have replaced one", MOVEFILE_REPLACE_EXISTING, false, 0},
        {"a plain move to a new name", 0, false, 0},
        {"a move to a new name, copying allowed", MOVEFILE_COPY_ALLOWED, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Write(Path("new.tmp"), "new");
        // The move of the row before left case.xml in place, so a row that needs a new name has to
        // delete it first. The move also used up new.tmp, which is why it is written again each
        // time.
        if (c.TargetExists)
            Write(Path("case.xml"), "old");
        else
            DeleteFileA(Path("case.xml").c_str());
        // The count keeps running across rows, so the difference is what matters. It is taken
        // after the set-up, so that nothing done there is counted as part of the move.
        const ULONGLONG before = W32SI_GetFolderFlushCount();
        ASSERT_TRUE(MoveFileExA(Path("new.tmp").c_str(), Path("case.xml").c_str(), c.Flags));
        EXPECT_EQ(W32SI_GetFolderFlushCount() - before, c.FolderFlushes);
        EXPECT_EQ(Read(Path("case.xml")), "new");
    }
    // A move that fails flushes nothing.
    Write(Path("new.tmp"), "new");
    const ULONGLONG before = W32SI_GetFolderFlushCount();
    // The last row left case.xml behind, and without MOVEFILE_REPLACE_EXISTING the move is
    // refused.
    EXPECT_FALSE(MoveFileExA(Path("new.tmp").c_str(), Path("case.xml").c_str(), 0));
    EXPECT_EQ(W32SI_GetFolderFlushCount(), before);
}

TEST_F(Files, MoveCopyAndDeleteFollowTheWindowsRules) {
    Write(Path("a.txt"), "new");
    Write(Path("b.txt"), "old");
    // A plain move does not overwrite. Replacing a file takes MoveFileExA with
    // MOVEFILE_REPLACE_EXISTING, as below.
    EXPECT_FALSE(MoveFileA(Path("a.txt").c_str(), Path("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA(Path("a.txt").c_str(), Path("b.txt").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Read(Path("b.txt")), "new");
    // A lookup ignoring case finds the source itself under the new name, and that must not count
    // as a target that already exists.
    EXPECT_TRUE(MoveFileA(Path("b.txt").c_str(), Path("B.TXT").c_str())); // a change of case only
    EXPECT_TRUE(Exists(Path("B.TXT")));
    EXPECT_FALSE(Exists(Path("b.txt")));
    // Copying a file onto itself is refused even though FALSE allows overwriting.
    EXPECT_FALSE(CopyFileA(Path("B.TXT").c_str(), Path("B.TXT").c_str(), FALSE));
    // TRUE asks the copy to fail if the target exists, so the first call makes c.txt and the same
    // call again is refused.
    EXPECT_TRUE(CopyFileA(Path("B.TXT").c_str(), Path("c.txt").c_str(), TRUE));
    EXPECT_FALSE(CopyFileA(Path("B.TXT").c_str(), Path("c.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(Read(Path("c.txt")), "new");
    // A read-only file refuses to be deleted or overwritten until the attribute is cleared.
    ASSERT_TRUE(SetFileAttributesA(Path("c.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesA(Path("c.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileA(Path("c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // FILE_ATTRIBUTE_NORMAL stands for no other attributes, so setting it clears the read-only
    // one.
    ASSERT_TRUE(SetFileAttributesA(Path("c.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(Path("c.txt").c_str()));
    EXPECT_FALSE(DeleteFileA(Path("c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The folder still holds B.TXT, so it cannot be removed.
    EXPECT_FALSE(RemoveDirectoryA(dir_.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(CreateDirectoryA(dir_.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

// A copy holds the original's bytes whatever its size beside the copy's buffer: empty, below, at and
// above a page and a mebibyte, and over several mebibytes.
TEST_F(Files, ACopyKeepsEveryByteOfFilesOfEverySize) {
    const size_t MiB = size_t(1) << 20;
    for (const size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), MiB - 1, MiB,
                              MiB + 1, 3 * MiB + 5}) {
        SCOPED_TRACE(size);
        // The pattern repeats every 256 bytes but for k / 4099, which moves it on by one every
        // 4099 bytes. Byte 3 is 137 and byte 4099 would be the same without that term, but is 138
        // with it. A block copied to the wrong place therefore shows.
        std::string bytes(size, '\0');
        for (size_t k = 0; k < size; ++k)
            bytes[k] = char((k * 131 + k / 4099) & 0xFF);
        Write(Path("original.bin"), bytes);
        ASSERT_TRUE(CopyFileA(Path("original.bin").c_str(), Path("copy.bin").c_str(), FALSE));
        // Compared inside EXPECT_TRUE, so a failure does not print megabytes of data; the trace
        // gives the size.
        EXPECT_TRUE(Read(Path("copy.bin")) == bytes);
    }
}

TEST_F(Files, FullPathNamesAreAbsoluteWithDotsResolved) {
    char cwd[4096];
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow. The checks after the change are EXPECT ones, which carry on after
    // a failure and so reach that last line.
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA((dir_ + "\\").c_str()));
    struct Case {
        const char *in;
        std::string out;
    };
    // A trailing separator is kept, as in ".\\sub\\". Going up from the root stays at the root: in
    // "\\a\\..\\..\\b" the first ".." undoes a, the second has nothing left to undo, and the
    // result is "/b".
    const Case cases[] = {
        {"run.txt", dir_ + "/run.txt"}, {"sub\\..\\run.txt", dir_ + "/run.txt"},
        {".\\sub\\", dir_ + "/sub/"},   {"/a//b/./c", "/a/b/c"},
        {"\\a\\..\\..\\b", "/b"},
    };
    for (const Case &c : cases) {
        char buf[4096];
        LPSTR filePart = nullptr;
        DWORD n = GetFullPathNameA(c.in, sizeof buf, buf, &filePart);
        EXPECT_EQ(std::string(buf, n), c.out) << c.in;
    }
    char tiny[4];
    // When the buffer is too small the result counts the terminating null: "/run.txt" is 8
    // characters, plus 1. On success, as in the loop above, it is the length without the null.
    EXPECT_EQ(GetFullPathNameA("run.txt", sizeof tiny, tiny, nullptr), dir_.size() + 9); // size needed
    SetCurrentDirectoryA(cwd);
}

TEST_F(Files, SearchPathLooksAlongTheFoldersGivenInOrder) {
    CreateDirectoryA(Path("one").c_str(), nullptr);
    CreateDirectoryA(Path("two").c_str(), nullptr);
    Write(Path("two/Noise.dat"), "x");
    std::string folders = Path("one") + ";" + Path("two");
    char found[4096];
    LPSTR filePart = nullptr;
    // The name has no extension, so ".dat" is added. The folder "one" comes first but holds no
    // match, so the search goes on to "two" and returns the name as spelled there.
    DWORD n = SearchPathA(folders.c_str(), "noise", ".dat", sizeof found, found, &filePart);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(found, n), Path("two/Noise.dat"));
    ASSERT_NE(filePart, nullptr);
    // filePart points at the last component inside the buffer found, so it is good only as long as
    // that buffer is unchanged.
    EXPECT_STREQ(filePart, "Noise.dat");
    EXPECT_EQ(SearchPathA(folders.c_str(), "other.dat", nullptr, sizeof found, found, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, TemporaryFileNamesAreCreatedExclusively) {
    char name[MAX_PATH];
    // A number of 0 asks the call to pick one itself and create the file. The number it used comes
    // back, and 0 means failure.
    UINT unique = GetTempFileNameA(dir_.c_str(), "tmpfile", 0, name);
    ASSERT_NE(unique, 0u);
    EXPECT_TRUE(Exists(name));
    std::string made = name;
    // The prefix is cut to its first three letters, so "tmpfile" gives "tmp". The last 8
    // characters are the four digits and ".tmp", which makes the whole name 11 characters long.
    EXPECT_EQ(made.substr(made.rfind('/') + 1), "tmp" + made.substr(made.size() - 8)); // tmpXXXX.tmp
    char second[MAX_PATH];
    // The first file still exists, so the same prefix in the same folder must lead to another
    // name.
    EXPECT_NE(GetTempFileNameA(dir_.c_str(), "tmp", 0, second), 0u);
    EXPECT_STRNE(name, second);
    EXPECT_EQ(GetTempFileNameA((dir_ + "/none").c_str(), "tmp", 0, second), 0u);
    char tempPath[4096];
    DWORD n = GetTempPathA(sizeof tempPath, tempPath);
    ASSERT_GT(n, 0u);
    // The path ends in a separator, so a file name can be appended to it directly.
    EXPECT_EQ(tempPath[n - 1], '/');
}

} // namespace
