#include "TerrainTestSupport.h"
#include "terrain_linetrim.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

std::string Block(const std::string &text) {
    return text + std::string(80 - text.size(), ' ');
}

TEST(LinetrimRecord, TrimsTrailingBlanksButKeepsOneByte) {
    EXPECT_EQ(terrain::TrimRecord(Block("")), " ");
    EXPECT_EQ(terrain::TrimRecord(Block("  ab c")), "  ab c");
    EXPECT_EQ(terrain::TrimRecord(std::string(80, 'x')), std::string(80, 'x'));
    EXPECT_EQ(terrain::TrimRecord(""), "");
}

class Linetrim : public ScratchFolder {};

TEST_F(Linetrim, CutsEightyByteRecordsIntoTrimmedLines) {
    const std::string full(80, 'Z');
    WriteFile(dir / "raw.dlg", Block("USGS-NMD  DLG DATA") + Block("") + full + Block("a\nb") + "tail  ");
    // A blank answer asks again.
    const RunResult r = RunTool("Linetrim", {}, dir, "raw.dlg\n\n  text.dlg  \n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(ReadFile(dir / "text.dlg"), "USGS-NMD  DLG DATA\n \n" + full + "\na\nb\ntail\n");
    EXPECT_NE(r.out.find("File name missing or blank - please enter file name\nUNIT 1? "), std::string::npos);
    EXPECT_NE(r.out.find("UNIT 2? File name missing or blank - please enter file name\nUNIT 2? "),
              std::string::npos);
    EXPECT_NE(r.out.find(" 5  lines"), std::string::npos) << r.out;
}

TEST_F(Linetrim, AnEmptyInputGivesAnEmptyOutputOverAnOldFile) {
    WriteFile(dir / "empty", "");
    WriteFile(dir / "out", "old contents\n");
    const RunResult r = RunTool("Linetrim", {}, dir, "empty\nout\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "out"), "");
    EXPECT_NE(r.out.find(" 0  lines"), std::string::npos) << r.out;
}

TEST_F(Linetrim, TheSameNameForInputAndOutputConvertsTheFileWithoutLosingIt) {
    WriteFile(dir / "same.dlg", Block("first") + Block("second"));
    const RunResult r = RunTool("Linetrim", {}, dir, "same.dlg\nsame.dlg\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "same.dlg"), "first\nsecond\n");
}

TEST_F(Linetrim, AMissingInputOrUnansweredQuestionFailsWithoutOutput) {
    const RunResult missing = RunTool("Linetrim", {}, dir, "nothere\nout\n");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "out"));
    WriteFile(dir / "in", Block("x"));
    const RunResult unanswered = RunTool("Linetrim", {}, dir, "in\n");
    EXPECT_NE(unanswered.exitCode, 0);
    EXPECT_NE(unanswered.out.find("No file name given for unit 2"), std::string::npos) << unanswered.out;
    int files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1); // no output and no temporary file left behind
}

} // namespace
