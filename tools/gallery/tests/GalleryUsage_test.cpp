// The gallery's command line: "--help" prints the usage and exits with 0, a usage error (an
// unknown option or page, an option without its value) prints the usage on standard error and
// exits with 2, and a run without a display says how to run headless and exits with 1. None of
// them writes a file: the gallery runs from a copy in a folder of its own, which must hold only
// the copy afterwards (no fatal-error report, no log).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

#ifndef KVF_GALLERY
#define KVF_GALLERY ""
#endif

namespace {

namespace fs = std::filesystem;

struct UsageCase {
    const char *what;
    std::vector<const char *> args;
    const char *display; // SONDREL_DISPLAY, or null for none (and no DISPLAY either)
    int exitCode;
    const char *onOutput; // expected in standard output, or null for an empty one
    const char *onErrors; // expected in standard error, or null for an empty one
};

const UsageCase Cases[] = {
    {"help", {"--help"}, nullptr, 0, "Usage: kvf-gallery [OPTION]...", nullptr},
    {"help lists the pages", {"--help"}, nullptr, 0, "main-window", nullptr},
    {"unknown option", {"--colour"}, nullptr, 2, nullptr, "kvf-gallery: unknown option '--colour'"},
    {"usage on errors", {"--colour"}, "headless", 2, nullptr, "Usage: kvf-gallery [OPTION]..."},
    {"unknown page", {"--show", "nowhere"}, "headless", 2, nullptr, "no page named 'nowhere'"},
    {"missing value", {"--screenshots"}, "headless", 2, nullptr, "--screenshots needs DIR"},
    {"dump without a page",
     {"--screen-dump", "screen.raw"},
     "headless",
     2,
     nullptr,
     "kvf-gallery: --screen-dump needs --show PAGE"},
    {"dump without a page, no display",
     {"--screen-dump", "screen.raw"},
     nullptr,
     2,
     nullptr,
     "Usage: kvf-gallery [OPTION]..."},
    {"no display", {}, nullptr, 1, nullptr, "SONDREL_DISPLAY=headless kvf-gallery --screenshots DIR"},
    {"headless shows nobody", {"--show", "controls"}, "headless", 1, nullptr, "needs --screenshots"},
};

TEST(GalleryUsage, UsageErrorsAreAnsweredWithoutWritingAFile) {
    if (!*KVF_GALLERY)
        GTEST_SKIP() << "the gallery is not built";
    std::string folder = sondrel_test::TempPattern("sondrel-gallery-usage-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string copy = std::string(folder) + "/kvf-gallery";
    fs::copy_file(KVF_GALLERY, copy);
    for (const UsageCase &c : Cases) {
        std::vector<const char *> argv{copy.c_str()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(nullptr);
        x11test::Environment env{{"DISPLAY", std::nullopt}};
        if (c.display)
            env.push_back({"SONDREL_DISPLAY", std::string(c.display)});
        else
            env.push_back({"SONDREL_DISPLAY", std::nullopt});
        std::string output, errors;
        EXPECT_EQ(x11test::RunProgram(argv.data(), env, "", &output, &errors), c.exitCode)
            << c.what << errors;
        if (c.onOutput)
            EXPECT_NE(output.find(c.onOutput), std::string::npos) << c.what << ": " << output;
        else
            EXPECT_EQ(output, "") << c.what;
        if (c.onErrors)
            EXPECT_NE(errors.find(c.onErrors), std::string::npos) << c.what << ": " << errors;
        else
            EXPECT_EQ(errors, "") << c.what;
    }
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"kvf-gallery"}));
    fs::remove_all(folder);
}

} // namespace
