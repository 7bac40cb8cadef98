// A program's file name and the system's path of the same file: a folder outside ASCII is one
// folder on both sides, and a system name the code page cannot hold is refused, never named as
// another file.

#include "KV_SystemPath.h"

#include "KVTestSupport.h"
#include "KV_FileUtils.h"
#include "SondrelTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// "Fälle €" in Windows-1252: a-umlaut 0xE4, the euro sign 0x80.
const char ProgramFolderName[] = "F\xE4lle \x80";
const char SystemFolderName[] = "F\xC3\xA4lle \xE2\x82\xAC";

class KV_SystemPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = sondrel_test::TempPattern("kv-system-path-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        fs::create_directory(Root / SystemFolderName);
        std::ofstream(Root / SystemFolderName / "case.dravik") << "x";
    }
    void TearDown() override { fs::remove_all(Root); }
    fs::path Root;
};

TEST_F(KV_SystemPathTest, AProgramsNameOutsideAsciiIsTheSystemsFolder) {
    // The root itself may lie under a folder outside ASCII (a checkout under "Fälle").
    const KV_String root = KV_ProgramPathName(Root);
    const KV_String folder = root + "/" + ProgramFolderName;
    EXPECT_EQ(KV_SystemPath(folder), Root / SystemFolderName);
    EXPECT_TRUE(fs::is_regular_file(KV_SystemPath(folder + "/case.dravik")));
    // The way back gives the name the programs' own file calls find.
    EXPECT_EQ(Str(KV_ProgramPathName(Root / SystemFolderName / "case.dravik")), Str(folder + "/case.dravik"));
    EXPECT_TRUE(
        KV_FileUtils::FileExists(KV_FileName(KV_ProgramPathName(Root / SystemFolderName / "case.dravik"))));
}

TEST_F(KV_SystemPathTest, ASystemNameTheCodePageCannotHoldIsRefusedNotRenamed) {
    const fs::path chinese = Root / "\xE4\xB8\xAD.dravik"; // U+4E2D
    EXPECT_EQ(DescribeFailure([&] { KV_ProgramPathName(chinese); }),
              "Unusable File Name|The file name \"" + Str(KV_ProgramPathName(Root)) +
                  "/<U+4E2D>.dravik\" holds the character U+4E2D, which Windows-1252 cannot hold, so it "
                  "cannot be used here.");
    EXPECT_EQ(Str(KV_PathForMessage(chinese)), Str(KV_ProgramPathName(Root)) + "/<U+4E2D>.dravik");
}

} // namespace
