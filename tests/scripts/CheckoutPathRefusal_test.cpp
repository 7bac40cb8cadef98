// A checkout at a path the suite cannot build or run at (a backslash, which CMake takes for a
// folder separator; a letter that Windows-1252 lacks, as the programs name files in that code page)
// is refused by scripts/build, scripts/test, scripts/demo and the configuration in their first
// seconds, saying why, before anything is installed or built. And what scripts/test watches for
// what the tests write outside their folders: their home folder, and where a folder name beyond
// ASCII, misread in another code page, would lie; not what other programs write beside the checkout.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct UnusablePath {
    const char *What;
    const char *Folder; // the checkout's parent, below the test's folder
    const char *Reason; // what the scripts say
};

const UnusablePath kPaths[] = {
    {"a CJK letter", "new comer's \xe4\xb8\xad\xe6\x96\x87 cases",
     "the checkout's path holds a letter that Windows-1252 lacks (a CJK letter, say), and the programs "
     "name files in that code page"},
    {"a backslash", "new comer's back\\slash",
     "the checkout's path holds a backslash, which CMake takes for a folder separator"},
};

class CheckoutPathRefusal : public ::testing::TestWithParam<UnusablePath> {};

// The checkout's scripts alone are enough: the refusal comes before anything else they do.
fs::path CheckoutWithScripts(const fs::path &parent) {
    const fs::path checkout = parent / "sondrel";
    fs::create_directories(checkout);
    fs::copy(fs::path(SONDREL_SOURCE_DIR) / "scripts", checkout / "scripts", fs::copy_options::recursive);
    return checkout;
}

TEST_P(CheckoutPathRefusal, EveryScriptRefusesTheCheckoutAtOnceSayingWhy) {
    std::string pattern = sondrel_test::TempPattern("checkout-refusal-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path checkout = CheckoutWithScripts(fs::path(pattern) / GetParam().Folder);
    for (const char *command : {"test", "demo", "build"}) {
        SCOPED_TRACE(command);
        const auto started = std::chrono::steady_clock::now();
        const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
            {"bash", (checkout / "scripts" / command).string()}, sondrel_test::Stream::Capture,
            sondrel_test::Stream::Capture, std::chrono::seconds(60));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find(std::string(command) + ": " + GetParam().Reason), std::string::npos)
            << result.Output;
        // Nothing was installed, configured or built.
        EXPECT_FALSE(fs::exists(checkout / "build")) << result.Output;
        EXPECT_FALSE(fs::exists(checkout / "build-asan")) << result.Output;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CheckoutPathRefusal, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<UnusablePath> &param) {
                             return std::string(param.index == 0 ? "CjkLetter" : "Backslash");
                         });

// The configuration refuses a checkout with a CJK letter too, before it reads any folder.
TEST(CheckoutPathRefusal, TheConfigurationRefusesACheckoutWithALetterTheCodePageLacks) {
    std::string pattern = sondrel_test::TempPattern("checkout-refusal-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path checkout = fs::path(pattern) / kPaths[0].Folder / "sondrel";
    fs::create_directories(checkout);
    fs::copy(fs::path(SONDREL_SOURCE_DIR) / "CMakeLists.txt", checkout / "CMakeLists.txt");
    fs::copy(fs::path(SONDREL_SOURCE_DIR) / "cmake", checkout / "cmake", fs::copy_options::recursive);
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {"env", "TMPDIR=/tmp", "cmake", "-S", checkout.string(), "-B", (checkout / "build").string(), "-G",
         "Ninja"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::seconds(120));
    EXPECT_NE(result.ExitCode, 0) << result.Output;
    // CMake folds the message's lines; the words are what matter.
    std::string words;
    for (char c : result.Output)
        if (c != '\n' && !(c == ' ' && !words.empty() && words.back() == ' '))
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    EXPECT_NE(
        words.find("The checkout's path holds a letter that Windows-1252 lacks (a CJK letter, say), and "
                   "the programs name files in that code page"),
        std::string::npos)
        << result.Output;
}

// The lines a function of scripts/stages.sh prints for the arguments given.
std::vector<std::string> StagesLines(const std::string &function, const std::vector<std::string> &arguments) {
    std::vector<std::string> command = {"bash", "-c", "source \"$0/stages.sh\"; " + function + " \"$@\"",
                                        std::string(SONDREL_SOURCE_DIR) + "/scripts"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        command, sondrel_test::Stream::Capture, sondrel_test::Stream::Inherit, std::chrono::seconds(30));
    EXPECT_EQ(result.ExitCode, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < result.Output.size(); at = end + 1) {
        end = result.Output.find('\n', at);
        lines.push_back(result.Output.substr(at, end - at));
        if (end == std::string::npos)
            break;
    }
    return lines;
}

TEST(OutsideEntries, AMisreadNameLiesBesideTheFolderWhoseNameHoldsALetterBeyondAscii) {
    using Lines = std::vector<std::string>;
    // An ASCII checkout and build folder: no name to misread.
    EXPECT_EQ(StagesLines("misread_paths", {"/home/a b/src/sondrel", "/home/a b/src/sondrel/build-asan"}),
              Lines{});
    // "ä" in the checkout's parent: read as Windows-1252 letters, as its Windows-1252 byte, as "?".
    EXPECT_EQ(StagesLines("misread_paths", {"/home/new comer's F\xc3\xa4lle $x/sondrel",
                                            "/home/new comer's F\xc3\xa4lle $x/sondrel/build-asan"}),
              (Lines{"/home/new comer's F?lle $x", "/home/new comer's F\xc3\x83\xc2\xa4lle $x",
                     "/home/new comer's F\xe4lle $x"}));
    // A build folder elsewhere is looked at as well.
    EXPECT_EQ(StagesLines("misread_paths", {"/src/sondrel", "/scratch/b\xc3\xa9/asan"}),
              (Lines{"/scratch/b?", "/scratch/b\xc3\x83\xc2\xa9", "/scratch/b\xe9"}));
}

// A clone in the home folder: while the tests run, a shell writes its history there and a
// download lands beside the checkout, which says nothing of the tests; what a test writes into the
// tests' home folder or under a misread name of the checkout's path is seen.
TEST(OutsideEntries, WhatOtherProgramsWriteBesideTheCheckoutIsNotTheTests) {
    std::string pattern = sondrel_test::TempPattern("outside-entries-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path userHome = fs::path(pattern) / "home";
    const fs::path root = userHome / "new comer's F\xc3\xa4lle" / "sondrel";
    const fs::path build = root / "build-asan";
    const fs::path testsHome = build / "test-home" / "home";
    fs::create_directories(testsHome);
    const auto entries = [&] {
        return StagesLines("outside_entries", {root.string(), build.string(), testsHome.string()});
    };
    const std::vector<std::string> before = entries();
    EXPECT_EQ(before, std::vector<std::string>{});

    std::ofstream(userHome / ".bash_history") << "ls\n";
    fs::create_directories(userHome / "Downloads");
    std::ofstream(userHome / "Downloads" / "terrain.zip") << "PK";
    std::ofstream(root.parent_path() / "notes.txt") << "notes\n";
    EXPECT_EQ(entries(), before);

    const fs::path misread = userHome / "new comer's F\xc3\x83\xc2\xa4lle";
    fs::create_directories(misread / "sondrel");
    fs::create_directories(testsHome / ".cache" / "dconf");
    std::ofstream(testsHome / ".cache" / "dconf" / "user") << "";
    EXPECT_EQ(entries(), (std::vector<std::string>{misread.string(), (misread / "sondrel").string(),
                                                   (testsHome / ".cache").string(),
                                                   (testsHome / ".cache" / "dconf").string(),
                                                   (testsHome / ".cache" / "dconf" / "user").string()}));
}

} // namespace
