#include "SondrelProgramText.h"
#include "TerrainTestSupport.h"
#include "fortrt.h"
#include "terrain_elvrak.h"
#include "terrain_utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

std::string Control(int zone, double xmin, double xmax, double ymin, double ymax,
                    const std::vector<std::string> &names) {
    std::string s = fortrt::format("(A3,I7)", std::string_view("utm"), int32_t(zone)) + "\n" +
                    fortrt::format("(2F10.0)", xmin, xmax) + "\n" + fortrt::format("(2F10.0)", ymin, ymax) +
                    "\n";
    for (const std::string &n : names)
        s += fortrt::format("(A12,8X,A1,28X,I2)", fortrt::chars(n, 12), ' ', int32_t{10}) + "\n";
    return s;
}

DlgFile Sheet(int zone, double x0, double y0, double southDrop = 0.0) {
    DlgFile f;
    f.zone = zone;
    f.corners = {{{x0, y0}, {x0, y0 + 3000}, {x0 + 3000, y0 + 3000}, {x0 + 3000, y0 - southDrop}}};
    f.nodes = 2;
    f.areas = 3;
    return f;
}

DlgLine Contour(std::vector<std::pair<double, double>> xy, std::vector<std::pair<int, int>> attributes,
                int left = 2, int right = 3) {
    DlgLine l;
    l.xy = std::move(xy);
    l.attributes = std::move(attributes);
    l.left = left;
    l.right = right;
    return l;
}

std::string Header(double theta, int zone, int count) {
    return fortrt::format("(F15.9,I5,I10)", theta, int32_t(zone), int32_t(count));
}

std::string Point(double x, double y, double z) {
    return fortrt::format("(3F10.0)", x, y, z);
}

class Elvrak : public ScratchFolder {};

TEST_F(Elvrak, WritesTheInsideVerticesOfContoursWithTheirElevation) {
    DlgFile f = Sheet(17, 500000, 3873000, 10.0);
    f.lines = {
        Contour({{501000.4, 3874000.6}, {500000.0, 3874000.0}, {499000.0, 3874000.0}, {502000.0, 3875000.0}},
                {{20, 200}, {24, 1250}}),
        Contour({{501500.0, 3874500.0}}, {{20, 200}}),                   // no elevation
        Contour({{501600.0, 3874600.0}}, {{20, 200}, {24, 1300}}, 1, 2), // borders the outside
        Contour({{501700.0, 3874700.0}, {501800.0, 3876000.0}}, {{24, 1100}, {20, 200}, {24, 1150}}),
        Contour({{501900.0, 3874800.0}}, {}), // no attributes
    };
    WriteFile(dir / "abchp01.dlg", OptionalDlg(f));
    WriteFile(dir / "job.ctl", Control(17, 500000, 503000, 3873000, 3876000, {"abchp01.dlg"}));

    const RunResult r = RunTool("elvrak", {"job.ctl", "job.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const double theta = std::asin(10.0 / std::sqrt(10.0 * 10.0 + 3000.0 * 3000.0));
    const std::vector<std::string> lines = Lines(ReadFile(dir / "job.xyz"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{Header(theta, 17, 3), "   501000.  3874001.     1250.",
                                        "   502000.  3875000.     1250.", "   501700.  3874700.     1150."}));
    for (const std::string &l : lines)
        EXPECT_EQ(l.size(), 30u);
    EXPECT_EQ(r.out.find("Warning"), std::string::npos);
}

TEST_F(Elvrak, FilesOfOtherZonesAreMovedIntoTheZoneOfTheFirstFile) {
    DlgFile west = Sheet(16, 760000, 3900000, 30.0);
    west.lines = {Contour({{761000.0, 3901000.0}}, {{20, 200}, {24, 300}})};
    DlgFile east = Sheet(17, 230000, 3900000, -20.0);
    east.lines = {Contour({{231000.0, 3901000.0}}, {{20, 200}, {24, 310}})};
    WriteFile(dir / "aaahp01.dlg", OptionalDlg(west));
    WriteFile(dir / "bbbhp02.dlg", OptionalDlg(east));
    // A listed file of another category is never opened.
    WriteFile(dir / "job.ctl",
              Control(0, 700000, 900000, 3800000, 4000000, {"aaahp01.dlg", "xxxpl01.dlg", "bbbhp02.dlg"}));
    const RunResult r = RunTool("elvrak", {"job.ctl", "job.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    double n = 3901000.0, e = 231000.0;
    char latChar = ' ', lonChar = ' ';
    int latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0, zone = 17;
    double latSec = 0, lonSec = 0;
    terrain::UTMCONV(latChar, latDeg, latMin, latSec, lonChar, lonDeg, lonMin, lonSec, n, e, zone, 0, 16);
    ASSERT_EQ(zone, 16);
    const double theta = std::asin(30.0 / std::sqrt(30.0 * 30.0 + 3000.0 * 3000.0));
    EXPECT_EQ(Lines(ReadFile(dir / "job.xyz")),
              (std::vector<std::string>{Header(theta, 16, 2), Point(761000.0, 3901000.0, 300.0),
                                        Point(e, n, 310.0)}));
}

TEST_F(Elvrak, TheRotationComesFromTheFirstFileInTheTargetZone) {
    DlgFile first = Sheet(16, 760000, 3900000, 30.0), second = Sheet(17, 230000, 3900000, -20.0);
    WriteFile(dir / "aaahp01.dlg", OptionalDlg(first));
    WriteFile(dir / "bbbhp02.dlg", OptionalDlg(second));
    WriteFile(dir / "in17.ctl", Control(17, 0, 1, 0, 1, {"aaahp01.dlg", "bbbhp02.dlg"}));
    WriteFile(dir / "in15.ctl", Control(15, 0, 1, 0, 1, {"aaahp01.dlg", "bbbhp02.dlg"}));

    RunResult r = RunTool("elvrak", {"in17.ctl", "a.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(ReadFile(dir / "a.xyz"))[0], Header(std::asin(-20.0 / std::sqrt(400.0 + 9.0e6)), 17, 0));
    EXPECT_EQ(r.out.find("Warning"), std::string::npos);

    r = RunTool("elvrak", {"in15.ctl", "b.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(ReadFile(dir / "b.xyz"))[0], Header(std::asin(30.0 / std::sqrt(900.0 + 9.0e6)), 15, 0));
    EXPECT_NE(r.out.find("Warning!  None of the DLG files is in the specified UTM zone 15"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("The rotation angle in the output file is not valid"), std::string::npos);
}

TEST_F(Elvrak, AControlFileWithoutHypsographyWritesOnlyTheHeader) {
    WriteFile(dir / "z17.ctl", Control(17, 0, 1, 0, 1, {"abcrd01.dlg", "abchy01.dlg"}));
    WriteFile(dir / "z0.ctl", Control(0, 0, 1, 0, 1, {}));
    RunResult r = RunTool("elvrak", {"z17.ctl", "a.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "a.xyz"), Header(0.0, 17, 0) + "\n");
    EXPECT_NE(r.out.find("specified UTM zone 17"), std::string::npos);
    r = RunTool("elvrak", {"z0.ctl", "b.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "b.xyz"), Header(0.0, 0, 0) + "\n");
    EXPECT_EQ(r.out.find("Warning"), std::string::npos);
}

TEST_F(Elvrak, DamagedFilesStopTheRunAndLeaveTheOldXyzFile) {
    DlgFile good = Sheet(17, 500000, 3873000);
    good.lines = {Contour({{501000.0, 3874000.0}}, {{20, 200}, {24, 1250}})};
    const std::string text = OptionalDlg(good);
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    DlgFile wide = good;
    wide.lines[0].attributes.assign(21, {20, 200});
    struct Case {
        std::string dlg;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {replaced("\nN    2", "\nN    5"), {" Got N instead of N", " I, ID = 2 5"}},
        {replaced("\nL    1", "\nL    4"), {" Got L  instead of L", " Line mismatch: n,intid = 1 4"}},
        {OptionalDlg(wide), {" natt= 21   at line #  1", "Fatal error: exceeds program dimensions"}},
        {replaced("SE    ", "XX    "), {"no south edge"}},
    };
    WriteFile(dir / "job.ctl", Control(17, 500000, 503000, 3873000, 3876000, {"abchp01.dlg"}));
    for (const Case &c : cases) {
        WriteFile(dir / "abchp01.dlg", c.dlg);
        WriteFile(dir / "job.xyz", "old\n");
        const RunResult r = RunTool("elvrak", {"job.ctl", "job.xyz"}, dir);
        EXPECT_NE(r.exitCode, 0) << r.out;
        for (const std::string &e : c.expected)
            EXPECT_NE(r.out.find(e), std::string::npos) << r.out;
        EXPECT_EQ(ReadFile(dir / "job.xyz"), "old\n");
    }
    int files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 3); // no temporary file left behind
}

TEST_F(Elvrak, ALineOfMoreThan3000PairsIsReportedAndUsedWhole) {
    DlgFile f = Sheet(17, 500000, 3873000);
    std::vector<std::pair<double, double>> xy;
    for (int k = 0; k < 3001; ++k)
        xy.push_back({500001.0 + k * 0.5, 3874000.0});
    f.lines = {Contour(xy, {{20, 200}, {24, 800}})};
    WriteFile(dir / "abchp01.dlg", OptionalDlg(f));
    WriteFile(dir / "job.ctl", Control(17, 500000, 503000, 3873000, 3876000, {"abchp01.dlg"}));
    const RunResult r = RunTool("elvrak", {"job.ctl", "job.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" n,nprs = 1 3001"), std::string::npos) << r.out;
    const std::vector<std::string> lines = Lines(ReadFile(dir / "job.xyz"));
    ASSERT_EQ(lines.size(), 3002u);
    EXPECT_EQ(lines[0], Header(0.0, 17, 3001));
    EXPECT_EQ(lines[3001], Point(501501.0, 3874000.0, 800.0));
}

TEST_F(Elvrak, MissingArgumentsOrFilesAreErrors) {
    RunResult r = RunTool("elvrak", {"only.ctl"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("elvrak contfile elevfile"), std::string::npos);
    r = RunTool("elvrak", {"none.ctl", "out.xyz"}, dir);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("none.ctl"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.xyz"));
    r = RunTool("elvrak", {"a.ctl", "much_too_long.xyz"}, dir);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("longer than 12 characters"), std::string::npos);
}

// The line filter of each category, run in this process on one line of a small DLG file.
struct FilterCase {
    const char *category; // 20 characters: the last one selects the road kind
    std::vector<std::pair<int, int>> attributes;
    int expected; // vertices counted (both lie inside)
};

TEST_F(Elvrak, TheLineFilterPassesOverUnwantedLinesOfEachCategory) {
    const FilterCase cases[] = {
        {"ROADS AND TRAILS   p", {{170, 210}}, 0},
        {"ROADS AND TRAILS   p", {{170, 201}}, 2},
        {"ROADS AND TRAILS   l", {{170, 201}}, 0},
        {"ROADS AND TRAILS   l", {{170, 210}}, 2},
        {"ROADS AND TRAILS   i", {{170, 201}, {172, 1}}, 0},
        {"ROADS AND TRAILS   i", {{170, 201}, {172, 1}, {5, 5}}, 2},
        {"ROADS AND TRAILS   i", {{170, 201}, {173, 1}, {5, 5}}, 0},
        {"ROADS AND TRAILS   I", {{170, 201}, {172, 1}}, 2},
        {"ROADS AND TRAILS   I", {{170, 201}, {172, 1}, {5, 5}}, 0},
        {"ROADS AND TRAILS   I", {{171, 201}, {173, 1}, {5, 5}}, 2},
        {"PIPE LINES         x", {{190, 400}}, 0},
        {"PIPE LINES         x", {{190, 403}}, 2},
        {"RAILROADS          x", {}, 2},
        {"HYPSOGRAPHY         ", {{24, 10}}, 0},
        {"HYPSOGRAPHY         ", {{20, 200}, {24, 10}}, 2},
    };
    const fortrt::Unit dlg = 41, xyz = 42;
    for (const FilterCase &c : cases) {
        DlgFile f = Sheet(17, 500000, 3873000);
        f.category = c.category;
        f.lines = {Contour({{501000.0, 3874000.0}, {502000.0, 3875000.0}}, c.attributes)};
        WriteFile(dir / "line.dlg", OptionalDlg(f));
        fortrt::OpenSpec out;
        const std::string outName = sondrel_test::ProgramPath(dir / "line.xyz");
        out.file = outName;
        out.status = fortrt::FileStatus::Replace;
        ASSERT_EQ(fortrt::open(fortrt::iostat, xyz, out), fortrt::OK);
        terrain::ELVRAK_FileInfo info;
        terrain::RDNODES(dlg, sondrel_test::ProgramPath(dir / "line.dlg"), info);
        EXPECT_EQ(info.category, c.category);
        EXPECT_EQ(info.lines, 1);
        EXPECT_EQ(info.zone, 17);
        terrain::ELVRAK_Limits limits{500000, 503000, 3873000, 3876000, 17, xyz};
        EXPECT_EQ(terrain::RDLINES(dlg, 1, info, limits), c.expected)
            << c.category << " " << c.attributes.size();
        fortrt::close(dlg);
        fortrt::close(xyz);
        const bool hypso = std::string(c.category).starts_with("HYPSO");
        EXPECT_EQ(Lines(ReadFile(dir / "line.xyz")).size(),
                  hypso ? static_cast<std::size_t>(c.expected) : 0u);
    }
}

} // namespace
