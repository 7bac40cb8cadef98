/*
 * Checks the special-folder and document-opening calls against a private home folder and PATH, so
 * that results depend on files the tests make and not on the user's desktop. The fixture saves
 * five environment variables, points HOME and PATH into a temporary tree, and undoes both after
 * each test. Expected folder paths pass through ProgramPath before they are compared with an
 * answer, and an answer passes through SystemPath before the file system is asked about it. The
 * desktop's opener is played by a small shell script in the private PATH folder.
 */
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include "w32_shell_functions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "w32_kernel.h"

namespace fs = std::filesystem;

namespace {

// A fresh home folder and PATH for one test; both are put back afterwards.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs apart, as in
        // shell_tests_4711_OpeningFailsHonestly.
        Root = fs::temp_directory_path() / ("shell_tests_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown may have left a folder of the same name, and its
        // files would change the results.
        fs::remove_all(Root);
        fs::create_directories(Root / "home");
        fs::create_directories(Root / "bin");
        // Saving has to come before the first setenv, or Restore would put back the test's own
        // values.
        Save("HOME", SavedHome);
        Save("PATH", SavedPath);
        Save("XDG_CONFIG_HOME", SavedConfig);
        Save("XDG_STATE_HOME", SavedState);
        Save("XDG_DATA_HOME", SavedData);
        setenv("HOME", (Root / "home").c_str(), 1);
        // The bin folder starts empty, so no opener is found until a test writes one there.
        setenv("PATH", (Root / "bin").c_str(), 1);
        // With these unset, the defaults under HOME apply.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        Restore("HOME", SavedHome);
        Restore("PATH", SavedPath);
        Restore("XDG_CONFIG_HOME", SavedConfig);
        Restore("XDG_STATE_HOME", SavedState);
        Restore("XDG_DATA_HOME", SavedData);
        fs::remove_all(Root);
    }
    static void Save(const char *name, std::optional<std::string> &slot) {
        // The value is copied because a later setenv may invalidate the pointer. An unset variable
        // leaves the slot empty, which differs from a variable set to an empty text.
        if (const char *v = std::getenv(name))
            slot = v;
    }
    static void Restore(const char *name, const std::optional<std::string> &slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    // The home folder as the shell calls answer it: in the program's code page.
    std::string Home() const { return sondrel_test::ProgramPath(Root / "home"); }

    fs::path Root;
    std::optional<std::string> SavedHome, SavedPath, SavedConfig, SavedState, SavedData;
};

// The result is a number carried in a handle type; the cast lets it be compared with 32 and the
// SE_ERR codes.
INT_PTR Code(HINSTANCE h) {
    return reinterpret_cast<INT_PTR>(h);
}

} // namespace

TEST_F(ShellTest, SpecialFoldersAreXdgFolders) {
    char path[MAX_PATH];
    struct Case {
        int csidl;
        std::string expected;
    } cases[] = {
        {CSIDL_DESKTOPDIRECTORY, Home() + "/Desktop"},
        {CSIDL_PERSONAL, Home() + "/Documents"},
        {CSIDL_APPDATA, Home() + "/.config"},
        {CSIDL_LOCAL_APPDATA, Home() + "/.local/share"},
        {W32SI_CSIDL_LOCAL_STATE, Home() + "/.local/state"},
        {CSIDL_PROFILE, Home()},
    };
    for (const Case &c : cases) {
        // The home folder is empty at first, so the create flag is what turns S_FALSE into S_OK
        // here.
        EXPECT_EQ(SHGetFolderPathA(nullptr, c.csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path),
                  S_OK)
            << c.csidl;
        EXPECT_EQ(path, c.expected);
        EXPECT_TRUE(fs::is_directory(sondrel_test::SystemPath(path)));
    }
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7F, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The base-directory variables move the configuration and state folders; a relative value is no
// base directory and leaves the default.
TEST_F(ShellTest, BaseDirectoryVariablesMoveTheirFolders) {
    char path[MAX_PATH];
    // The first case also expects the trailing slash of the value to be dropped.
    struct Case {
        const char *variable, *value;
        int csidl;
        std::string expected;
    } cases[] = {
        {"XDG_CONFIG_HOME", "/tmp/elsewhere/config/", CSIDL_APPDATA, "/tmp/elsewhere/config"},
        {"XDG_STATE_HOME", "/tmp/elsewhere/state", W32SI_CSIDL_LOCAL_STATE, "/tmp/elsewhere/state"},
        {"XDG_STATE_HOME", "relative/state", W32SI_CSIDL_LOCAL_STATE, Home() + "/.local/state"},
    };
    for (const Case &c : cases) {
        setenv(c.variable, c.value, 1);
        // The result is not checked: without the create flag a missing folder gives S_FALSE, yet
        // the path is written.
        SHGetFolderPathA(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path);
        EXPECT_EQ(path, c.expected) << c.variable << "=" << c.value;
        unsetenv(c.variable);
    }
}

TEST_F(ShellTest, UserDirsFileAndMissingFolders) {
    fs::create_directories(Root / "home/.config");
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // call reads it.
    std::ofstream(Root / "home/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE);
    EXPECT_EQ(path, Home() + "/Bureau");
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The default type passes over the user's file, so the answer is Desktop again and not Bureau.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_DEFAULT, path), S_FALSE);
    EXPECT_EQ(path, Home() + "/Desktop");
}

TEST_F(ShellTest, OpeningFailsHonestly) {
    // The document exists, so the first call below can fail only for want of an opener.
    const std::string doc = sondrel_test::ProgramPath(Root / "report.pdf");
    std::ofstream(Root / "report.pdf") << "x";
    // No opener on PATH.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", doc.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
    // A missing document, and a verb without a handler.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, sondrel_test::ProgramPath(Root / "none.pdf").c_str(),
                                 nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", doc.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
}

TEST_F(ShellTest, OpenerGetsTheDocumentAsOneArgument) {
    // The fake opener writes its arguments, one a line, into a FIFO that the test reads, so the
    // test waits for it without sleeping.
    const fs::path fifo = Root / "args.fifo";
    // The FIFO must exist before the opener runs; otherwise the script's redirection would create
    // a plain file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path opener = Root / "bin/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                          << sondrel_test::ShellQuoted(fifo.string()) << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    fs::create_directories(Root / "docs");
    // The leading dash, blanks and semicolon would show up as an option, several arguments or a
    // second command if the name were not passed whole.
    std::ofstream(Root / "docs/-odd name; rm x.txt") << "x";
    const INT_PTR result =
        Code(ShellExecuteA(nullptr, "open", "-odd name; rm x.txt", nullptr,
                           sondrel_test::ProgramPath(Root / "docs").c_str(), SW_SHOWNORMAL));
    // This has to stop the test on failure: opening the FIFO below blocks until a writer opens it,
    // and without a started opener none would.
    ASSERT_GT(result, 32);
    std::ifstream in(fifo);
    // Reading ends when the script closes its end, so the text is complete.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, (Root / "docs/-odd name; rm x.txt").string() + "\n");
}
