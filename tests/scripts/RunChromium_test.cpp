// The tests' browser runs (tests/support/SondrelTestProcess.h) at any depth of the tests' temporary
// folder: chromium gets a short folder of its own for its socket and profile, removed when it ends,
// so a checkout at a long path neither stops it ("Socket path too long") nor keeps its folders;
// that folder is its home too, so the home it was started with stays as it was.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(RunChromium, ReadsAPageUnderATemporaryFolderDeeperThanASocketPathHolds) {
    if (!sondrel_test::ProgramOnPath("chromium"))
        GTEST_SKIP() << "chromium is not installed";
    std::string pattern = sondrel_test::TempPattern("run-chromium-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    // A temporary folder of 120 bytes or more, as a checkout deep in a home folder gives one.
    fs::path deep = pattern;
    while (deep.string().size() < 120)
        deep /= "a folder deep in the checkout";
    fs::create_directories(deep);
    std::ofstream(deep / "page.html") << "<html><body><p>Range &lt;7&gt;</p></body></html>\n";

    const char *before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", deep.c_str(), 1);
    const sondrel_test::ProgramResult result =
        sondrel_test::RunChromium({"--dump-dom", sondrel_test::FileUri(deep / "page.html")},
                                  sondrel_test::Stream::Capture, sondrel_test::Stream::Discard);
    if (before)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");

    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Output.find("<p>Range &lt;7&gt;</p>"), std::string::npos) << result.Output;
    // Nothing of the browser's stays in the temporary folder.
    for (const fs::directory_entry &entry : fs::directory_iterator(deep))
        EXPECT_EQ(entry.path().filename(), "page.html");
}

// Nor does it write into the runtime folder it was started with (GLib's settings database keeps
// a working copy there, dconf/user).
TEST(RunChromium, LeavesTheHomeAndTheRuntimeFolderItWasStartedWithAsTheyWere) {
    if (!sondrel_test::ProgramOnPath("chromium"))
        GTEST_SKIP() << "chromium is not installed";
    const sondrel_test::HomeOfItsOwn home;
    ASSERT_FALSE(home.Path.empty());
    const std::string pattern =
        sondrel_test::MadeTempFolder(sondrel_test::TempPattern("run-chromium-XXXXXX"));
    sondrel_test::RemoveAtExit(pattern);
    const fs::path runtime = fs::path(pattern) / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const char *before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::ofstream(fs::path(pattern) / "page.html") << "<html><body><p>Home</p></body></html>\n";
    const sondrel_test::ProgramResult result =
        sondrel_test::RunChromium({"--dump-dom", sondrel_test::FileUri(fs::path(pattern) / "page.html")},
                                  sondrel_test::Stream::Capture, sondrel_test::Stream::Discard);
    if (before)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Output.find("<p>Home</p>"), std::string::npos) << result.Output;
    for (const fs::path &folder : {fs::path(home.Path), runtime})
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
            ADD_FAILURE() << entry.path();
}

} // namespace
