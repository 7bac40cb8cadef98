#pragma once
// Helpers of the terrain tools' tests: a scratch folder per test, running a built tool in it with
// given standard input, and writing DLG files in the optional and standard formats.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace terrain_test {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the suite tool `program` (a name in the suite's tools folder) in dir with the arguments,
// feeding input on standard input. SONDREL_TEXTSCREEN is set to "script".
RunResult RunTool(const std::string &program, const std::vector<std::string> &args,
                  const std::filesystem::path &dir, const std::string &input = "");

std::string ReadFile(const std::filesystem::path &file);
void WriteFile(const std::filesystem::path &file, const std::string &text);
std::vector<std::string> Lines(const std::string &text);

// A fresh folder for each test, removed afterwards.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir;
};

// One line of a DLG file: its areas, vertices and attribute (major, minor) pairs.
struct DlgLine {
    int left = 2, right = 3;
    std::vector<std::pair<double, double>> xy;
    std::vector<std::pair<int, int>> attributes;
};

struct DlgFile {
    int zone = 17;
    double resolution = 2.54;
    // Corners in the order SW, NW, NE, SE; labels can be changed to test their absence.
    std::array<std::string, 4> labels{"SW", "NW", "NE", "SE"};
    std::array<std::pair<double, double>, 4> corners{};
    std::string category = "HYPSOGRAPHY";
    int nodes = 0, areas = 0;
    std::vector<DlgLine> lines;
};

// The text of an optional-format DLG file (one record per line).
std::string OptionalDlg(const DlgFile &f);

// The text of the header of a standard-format DLG file whose corners come from the internal
// coordinates (ix, iy) by the transformation (p1 .. p4).
std::string StandardDlgHeader(int zone, const std::array<double, 4> &p,
                              const std::array<std::pair<int, int>, 4> &ixy);

} // namespace terrain_test
