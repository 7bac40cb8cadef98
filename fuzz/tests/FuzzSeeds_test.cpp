// The seed writer of scripts/fuzz run from a checkout and into a folder whose paths hold letters
// beyond ASCII (and the two letters the programs' names hold as bytes of their own): it names the
// files it writes and reads through the framework in the programs' form of the name, and writes the
// same seeds as from a plain path.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each target's seeds by name, as the writer left them below the folder.
std::map<std::string, std::vector<std::string>> SeedsIn(const fs::path &out) {
    std::map<std::string, std::vector<std::string>> seeds;
    for (const fs::directory_entry &target : fs::directory_iterator(out)) {
        std::vector<std::string> &names = seeds[target.path().filename().string()];
        for (const fs::directory_entry &seed : fs::directory_iterator(target.path()))
            names.push_back(seed.path().filename().string());
        std::sort(names.begin(), names.end());
    }
    return seeds;
}

// Runs the writer on the checkout as it is seen from the folder named (a link to it there), into a
// folder beside the link; the seeds it wrote, and its exit status in *status.
std::map<std::string, std::vector<std::string>>
WriteSeedsFrom(const fs::path &root, const std::string &folder, int *status, std::string *errors) {
    const fs::path place = root / folder;
    fs::create_directories(place);
    fs::create_directory_symlink(SONDREL_SOURCE_DIR, place / "checkout");
    const fs::path out = place / "seeds";
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {FUZZ_MAKE_SEEDS, (place / "checkout").string(), out.string()}, sondrel_test::Stream::Capture,
        sondrel_test::Stream::Capture, std::chrono::seconds(240));
    *status = result.ExitCode;
    *errors = result.Output;
    return fs::is_directory(out) ? SeedsIn(out) : std::map<std::string, std::vector<std::string>>{};
}

TEST(FuzzSeeds, AreTheSameFromACheckoutAtAPathWithLettersBeyondAscii) {
    std::string pattern = sondrel_test::TempPattern("fuzz-seeds-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path root = pattern;
    int plainStatus = -1, namedStatus = -1;
    std::string plainErrors, namedErrors;
    const auto plain = WriteSeedsFrom(root, "plain", &plainStatus, &plainErrors);
    ASSERT_EQ(plainStatus, 0) << plainErrors;
    const auto named = WriteSeedsFrom(root, "Mes \xC3\x89tudes/x \xC3\xA9 \xC3\xB1's \"a\\b\" (2)",
                                      &namedStatus, &namedErrors);
    ASSERT_EQ(namedStatus, 0) << namedErrors;
    // Seeds written through the framework's file calls among them: a case saved and read again,
    // a form, a TGA picture, a grid read from the checkout.
    for (const char *target : {"case_xml", "case_binary", "form_file", "image_tga", "grid_srgf"}) {
        ASSERT_TRUE(named.count(target)) << target;
        EXPECT_FALSE(named.at(target).empty()) << target;
    }
    EXPECT_EQ(named, plain);
}

} // namespace
