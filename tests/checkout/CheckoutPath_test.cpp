// The suite's data steps (every step that writes a file of the suite tree other than a program: the
// shipped data copied beside the programs, the sample case and its terrain written) configured and
// built from a copy of the checkout at a path holding a blank, an apostrophe, a dollar sign and a
// non-ASCII letter, as a user's clone may lie; then a second build has nothing to do. (No
// backslash: CMake takes every backslash of a path for a separator, so no CMake project builds
// at such a path.) The copy's build folder has the name and the options of the build this test comes from, so
// that the compiler cache answers for what it compiles.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using sondrel_test::RunProgram;
using sondrel_test::Stream;

namespace {

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The checkout's files without its build folders (those holding a CMake cache) and its history.
void CopyCheckout(const fs::path &from, const fs::path &to) {
    fs::create_directories(to);
    for (const fs::directory_entry &entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name == ".git" || (entry.is_directory() && fs::exists(entry.path() / "CMakeCache.txt")))
            continue;
        fs::copy(entry.path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
}

// This build's folder as the checkout names it ("build", "build-asan"), so that the copy's compile
// lines, relative to its checkout, are those the compiler cache has seen.
std::string BuildFolderName() {
    const fs::path relative = fs::path(SONDREL_BINARY_DIR).lexically_relative(SONDREL_SOURCE_DIR);
    const std::string name = relative.string();
    return name.empty() || name.rfind("..", 0) == 0 || relative.has_parent_path() ? "build" : name;
}

// The environment of the copy's configuration and build: the compiler cache this build was
// configured with, unless the tests were given one, so that a home folder of the tests' own holds
// no cache and the copy's compiles hit the cache of this build's.
std::vector<std::string> CompilerCache() {
    const char *given = std::getenv("CCACHE_DIR");
    if ((given && *given) || std::string(SONDREL_TEST_CCACHE_DIR).empty())
        return {};
    return {"CCACHE_DIR=" SONDREL_TEST_CCACHE_DIR};
}

std::string Jobs() {
    const char *jobs = std::getenv("SONDREL_JOBS");
    return jobs && *jobs ? jobs : "4";
}

TEST(CheckoutPath, TheDataStepsBuildAtAnAwkwardPathAndASecondBuildHasNothingToDo) {
    std::string pattern = sondrel_test::TempPattern("checkout-path-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path checkout = fs::path(pattern) / "new comer's $HOME Sondrel \xc3\xa9t\xc3\xa9" / "sondrel";
    CopyCheckout(SONDREL_SOURCE_DIR, checkout);
    const fs::path build = checkout / BuildFolderName();
    // Each step's limit only ends a hung step with its output: the build compiles the libraries the
    // data steps' programs link, which takes many minutes on a machine busy with other tests.
    const auto limit = std::chrono::minutes(15);

    // CMake 3.25 cannot read the compiler's link line when the temporary folder's path holds an
    // apostrophe (it then finds no library of the system's architecture), so the configuration
    // alone gets the system's temporary folder; the compiler's files there are its own, removed.
    const sondrel_test::ProgramResult configured = RunProgram(
        {"env", "TMPDIR=/tmp", "cmake", "-S", checkout.string(), "-B", build.string(), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=" SONDREL_TEST_BUILD_TYPE, "-DSONDREL_SANITIZE=" SONDREL_TEST_SANITIZE,
         "-DSONDREL_BUILD_TESTS=OFF", "-DSONDREL_BUILD_BENCH=OFF"},
        Stream::Capture, Stream::Capture, limit, CompilerCache());
    ASSERT_EQ(configured.ExitCode, 0) << configured.Output;

    const sondrel_test::ProgramResult built = RunProgram(
        {"cmake", "--build", build.string(), "--target", "sondrel_suite_data", "--parallel", Jobs()},
        Stream::Capture, Stream::Capture, limit, CompilerCache());
    ASSERT_EQ(built.ExitCode, 0) << built.Output;

    // What the steps wrote is what they write into this build's own suite tree, byte for byte; the
    // sample case (which records where it was written) is a whole case file.
    const fs::path suite = build / "suite";
    const fs::path sampleCase = "cases/Sample Case - Kestrel Field/Kestrel Field.dravik";
    const fs::path terrain = "cases/Sample Case - Kestrel Field/Kestrel Field Terrain.elv";
    EXPECT_EQ(ReadFile(suite / sampleCase).rfind("Dravik Case File - Binary Format Version 1.0 -\n", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(suite / terrain));
    int files = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(suite)) {
        const fs::path relative = entry.path().lexically_relative(suite);
        if (!entry.is_regular_file() || relative == sampleCase)
            continue;
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(fs::path(SONDREL_SUITE_DIR) / relative)) << relative;
        ++files;
    }
    EXPECT_GT(files, 2);

    // Right after a complete build there is nothing to do. Ninja says why it builds anything; the
    // one step it always runs, CMake's check of the source folders it globs, finds nothing new.
    const sondrel_test::ProgramResult again =
        RunProgram({"ninja", "-C", build.string(), "-d", "explain", "sondrel_suite_data"}, Stream::Capture,
                   Stream::Capture, limit, CompilerCache());
    EXPECT_EQ(again.ExitCode, 0) << again.Output;
    EXPECT_NE(again.Output.find("ninja: no work to do."), std::string::npos) << again.Output;
    std::istringstream lines(again.Output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ninja explain:", 0) == 0 &&
            line.find("VerifyGlobs.cmake_force") == std::string::npos &&
            line.find("cmake.verify_globs") == std::string::npos)
            ADD_FAILURE() << line;
}

} // namespace
