/*
 * Tests Cartsel at two levels: SORTNAMES and RDSTDHDR are called directly, while the other tests
 * run the built program in a scratch folder. Scripted runs feed standard input in the order the
 * program asks: the picks on one line, the control file's name, then the zone. One test drives the
 * real menu through a pseudo-terminal instead. The checks cover the printed menu, the exit status
 * and the control file, whose expected extents are worked out again with UTMCONV.
 */
#include "SondrelProgramText.h"
#include "TerrainTestSupport.h"
#include "fortrt.h"
#include "terrain_cartsel.h"
#include "terrain_utm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

// The bounds 1 and 4 are zero-based and inclusive: "zzz" and "first" stay at the ends although
// they are out of order. Capitals sort ahead of small letters, so "B.dlg" comes before "a".
TEST(CartselSort, SortsARunOfNamesByCharacterCodes) {
    std::vector<std::string> names{"zzz", "b.dlg", "B.dlg", "a", "ab", "first"};
    terrain::SORTNAMES(names, 1, 4);
    EXPECT_EQ(names, (std::vector<std::string>{"zzz", "B.dlg", "a", "ab", "b.dlg", "first"}));
}

// A square of 3000 m with (x0, y0) as its south-west corner, listed in the order SW, NW, NE, SE
// that DlgFile expects.
DlgFile Sheet(int zone, double x0, double y0) {
    DlgFile f;
    f.zone = zone;
    f.corners = {{{x0, y0}, {x0, y0 + 3000}, {x0 + 3000, y0 + 3000}, {x0 + 3000, y0}}};
    return f;
}

// With p as these four values, x = p1*ix + p2*iy + p3 and y = p1*iy - p2*ix + p4. The NE corner
// (1500, 1500) becomes 233001.5, 3902998.5. The small p2 makes a swapped axis or a wrong sign
// visible.
const std::array<double, 4> kTransform{2.0, 0.001, 230000.0, 3900000.0};
const std::array<std::pair<int, int>, 4> kInternal{{{0, 0}, {0, 1500}, {1500, 1500}, {1500, 0}}};

class Cartsel : public ScratchFolder {};

TEST_F(Cartsel, StandardHeadersTransformTheirInternalCorners) {
    WriteFile(dir / "abcrd01.dlg", StandardDlgHeader(17, kTransform, kInternal));
    // Starts at 0 so that 17 can only have come from the header.
    int zone = 0;
    terrain::CARTSEL_Corners corners;
    terrain::RDSTDHDR(sondrel_test::ProgramPath(dir / "abcrd01.dlg"), zone, corners);
    EXPECT_EQ(zone, 17);
    EXPECT_EQ(corners[1].label, "NW");
    EXPECT_FLOAT_EQ(corners[1].x, 230001.5f); // 2*0 + 0.001*1500 + 230000
    EXPECT_FLOAT_EQ(corners[1].y, 3903000.0f);
    EXPECT_FLOAT_EQ(corners[3].x, 233000.0f);
    EXPECT_FLOAT_EQ(corners[3].y, 3899998.5f); // 2*0 - 0.001*1500 + 3900000
}

TEST_F(Cartsel, PickedFilesGoIntoTheControlFileWithTheirCornersInTheTargetZone) {
    // Created out of menu order and spread over two zones, so that sorting, grouping and
    // re-projection are all exercised. The letters after the three-letter prefix (hp, pl, hy, rd)
    // decide the group.
    WriteFile(dir / "xyzhp02.dlg", OptionalDlg(Sheet(17, 230000, 3900000)));
    WriteFile(dir / "abchp01.dlg", OptionalDlg(Sheet(16, 760000, 3900000)));
    WriteFile(dir / "abcpl01.dlg", OptionalDlg(Sheet(16, 760000, 3900000)));
    WriteFile(dir / "qqqhy01.dlg", OptionalDlg(Sheet(16, 760000, 3900000)));
    WriteFile(dir / "abcrd01.dlg", StandardDlgHeader(17, kTransform, kInternal));
    WriteFile(dir / "abcHP-long-name.dlg", "");

    // Picks mix menu numbers and a file name. The numbers refer to the sorted menu, so 1 and 2 are
    // abchp01.dlg and xyzhp02.dlg. The final 0 aligns everything with the first of them.
    const RunResult r = RunTool("Cartsel", {}, dir, "1 2 abcrd01.dlg\njob.ctl\n0\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Categories in table order, names sorted within each.
    const std::string menu = "Select Files:\n    1 abchp01.dlg\n    2 xyzhp02.dlg\n    3 abcpl01.dlg\n"
                             "    4 qqqhy01.dlg\n    5 abcrd01.dlg\n";
    EXPECT_NE(r.out.find(menu), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Not listed (name longer than 12 characters): abcHP-long-name.dlg"),
              std::string::npos);
    EXPECT_NE(r.out.find("    3 files selected"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Enter name of control file (including .ctl) to write:"), std::string::npos);
    EXPECT_NE(r.out.find("Enter UTM zone to place data; 0 to align with zone of first file:"),
              std::string::npos);

    // The first picked file is in zone 16: the others' corners are moved into it.
    float xmin = 1.0e8f, xmax = 0.0f, ymin = 1.0e8f, ymax = 0.0f;
    // Takes x before y, but UTMCONV takes the northing first. The nonzero easting makes it convert
    // to geographic and then re-project into zone 16. The characters and the zone are local
    // because the call changes them.
    auto widen = [&](double x, double y, int zone) {
        double n = y, e = x;
        char a = ' ', b = ' ';
        int d1 = 0, m1 = 0, d2 = 0, m2 = 0, z = zone;
        double s1 = 0, s2 = 0;
        if (zone != 16)
            terrain::UTMCONV(a, d1, m1, s1, b, d2, m2, s2, n, e, z, 0, 16);
        xmin = std::min(xmin, static_cast<float>(e)), xmax = std::max(xmax, static_cast<float>(e));
        ymin = std::min(ymin, static_cast<float>(n)), ymax = std::max(ymax, static_cast<float>(n));
    };
    for (const auto &[x, y] : Sheet(16, 760000, 3900000).corners)
        widen(x, y, 16);
    for (const auto &[x, y] : Sheet(17, 230000, 3900000).corners)
        widen(x, y, 17);
    for (const auto &[ix, iy] : kInternal)
        widen(static_cast<float>(2.0 * ix + 0.001 * iy + 230000.0),
              static_cast<float>(2.0 * iy - 0.001 * ix + 3900000.0), 17);
    // Expected layout: the zone, the x range, the y range, then one record per picked file in
    // picking order. The standard-format file is marked with p and 7, the optional-format ones
    // with a blank and 10.
    const std::vector<std::string> control = Lines(ReadFile(dir / "job.ctl"));
    EXPECT_EQ(control, (std::vector<std::string>{
                           "utm     16",
                           fortrt::format("(2F10.0)", xmin, xmax),
                           fortrt::format("(2F10.0)", ymin, ymax),
                           "abchp01.dlg " + std::string(8, ' ') + " " + std::string(28, ' ') + "10",
                           "xyzhp02.dlg " + std::string(8, ' ') + " " + std::string(28, ' ') + "10",
                           "abcrd01.dlg " + std::string(8, ' ') + "p" + std::string(28, ' ') + " 7",
                       }));
    // Two fields of ten characters with no blank between them guaranteed; F10.0 still prints the
    // point, which lands in the tenth column.
    EXPECT_EQ(control[1].size(), 20u);
    EXPECT_EQ(control[1][9], '.');
}

TEST_F(Cartsel, AGivenZoneIsUsedForEveryFile) {
    WriteFile(dir / "abchp01.dlg", OptionalDlg(Sheet(17, 230000, 3900000)));
    // The sheet already lies in zone 17, so its corners appear unchanged and the ranges can be
    // written out as round numbers.
    const RunResult r = RunTool("Cartsel", {}, dir, "1\nz17.ctl\n17\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(ReadFile(dir / "z17.ctl")),
              (std::vector<std::string>{"utm     17", "   230000.   233000.", "  3900000.  3903000.",
                                        "abchp01.dlg " + std::string(37, ' ') + "10"}));
}

// Reads from fd until text has appeared (true) or nothing arrives for 10 seconds (false).
bool ReadUntil(int fd, const std::string &text, std::string &seen) {
    // The search covers all of seen, including text from earlier calls, so a prompt already
    // received returns at once. The 10 seconds apply to each wait for data, not to the whole call.
    while (seen.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        char buf[4096];
        const ssize_t k = ::read(fd, buf, sizeof buf);
        // A closed terminal shows up as end of file or as a read error, and both end the wait.
        if (k <= 0)
            return false;
        seen.append(buf, static_cast<std::size_t>(k));
    }
    return true;
}

TEST_F(Cartsel, OnATerminalTheMenuSelectsWithSpaceAndEndsWithEnter) {
    bool terminfo = false;
    for (const char *d : {"/lib/terminfo", "/usr/share/terminfo", "/etc/terminfo"})
        terminfo = terminfo || fs::exists(fs::path(d) / "v" / "vt100");
    // The child runs with TERM set to vt100, so without that entry the menu could not be tested
    // and the test is skipped.
    if (!terminfo)
        GTEST_SKIP() << "no terminfo entry for vt100 (ncurses-base); the scripted menu is tested above";
    WriteFile(dir / "abchp01.dlg", OptionalDlg(Sheet(17, 230000, 3900000)));
    WriteFile(dir / "abchp02.dlg", OptionalDlg(Sheet(17, 233000, 3900000)));
    const std::string exe = (fs::path(SONDREL_SUITE_DIR) / "tools" / "Cartsel").string();
    winsize size{30, 100, 0, 0};
    int master = -1;
    // The child gets the pseudo-terminal as its standard streams, 30 rows by 100 columns, and the
    // parent talks to it through master.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0)
            ::_exit(127);
        ::setenv("TERM", "vt100", 1);
        ::unsetenv("SONDREL_TEXTSCREEN");
        ::execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    // Each answer is sent after its prompt has appeared, so keys do not arrive before the program
    // is ready for them.
    EXPECT_TRUE(ReadUntil(master, "Enter when done", seen)) << seen;
    // Move to the second item, select it, finish.
    EXPECT_EQ(::write(master, "\x1bOC \r", 5), 5);
    // The five bytes just sent are the three-byte cursor-right sequence, a space that selects and
    // a carriage return that finishes.
    EXPECT_TRUE(ReadUntil(master, "to write:", seen)) << seen;
    EXPECT_EQ(::write(master, "tty.ctl\r", 8), 8);
    EXPECT_TRUE(ReadUntil(master, "first file:", seen)) << seen;
    EXPECT_EQ(::write(master, "0\r", 2), 2);
    std::string rest;
    // Draining the output before waitpid keeps the child from blocking on a full terminal buffer.
    // The result is ignored because the text is not expected to appear.
    ReadUntil(master, "\x04never", rest); // to the end of the output
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen << rest;
    EXPECT_NE(seen.find("    1 files selected"), std::string::npos);
    const std::vector<std::string> control = Lines(ReadFile(dir / "tty.ctl"));
    // Zone, two ranges and a single file. That file being abchp02.dlg shows that the cursor moved
    // before the space took effect.
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[3].substr(0, 12), "abchp02.dlg ");
}

TEST_F(Cartsel, NothingPickedEndsWithoutQuestions) {
    // An empty folder and no input at all: the program has to end normally without asking for a
    // name.
    RunResult r = RunTool("Cartsel", {}, dir, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("    0 files selected"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Nuthin for me to do!  Bye."), std::string::npos);
    EXPECT_EQ(r.out.find("Enter name"), std::string::npos);

    WriteFile(dir / "abchp01.dlg", OptionalDlg(Sheet(17, 230000, 3900000)));
    // A file is listed this time, but the blank first line picks nothing. The name and zone that
    // follow are there to show that they go unused.
    r = RunTool("Cartsel", {}, dir, "\nnever.ctl\n0\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Nuthin for me to do!  Bye."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "never.ctl"));
}

TEST_F(Cartsel, TheListHoldsTwoHundredFiles) {
    // Numbers run from 000 to 200, one more than fits. Item 200 is therefore aaahp199.dlg, and
    // neither the last hp file nor the pl file, whose group comes later, is listed.
    for (int k = 0; k < 201; ++k)
        WriteFile(dir / fortrt::format("('aaahp',I3.3,'.dlg')", int32_t(k)), "");
    WriteFile(dir / "abcpl01.dlg", "");
    const RunResult r = RunTool("Cartsel", {}, dir, "\n");
    EXPECT_NE(r.out.find("  200 aaahp199.dlg\n"), std::string::npos);
    EXPECT_EQ(r.out.find("aaahp200.dlg"), std::string::npos);
    EXPECT_EQ(r.out.find("abcpl01.dlg"), std::string::npos);
}

TEST_F(Cartsel, AnUnreadablePickedFileStopsTheRunBeforeTheControlFileIsWritten) {
    WriteFile(dir / "abchp01.dlg", OptionalDlg(Sheet(17, 230000, 3900000)));
    // The fourth record has "3x" where a number belongs. The file is picked second, after a good
    // one, so the failure comes in the middle of the run.
    WriteFile(dir / "badhp02.dlg", "USGS-NMD  DLG\nname\nx\n  3x\n");
    WriteFile(dir / "job.ctl", "old\n");
    RunResult r = RunTool("Cartsel", {}, dir, "1 2\njob.ctl\n0\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("badhp02.dlg"), std::string::npos) << r.err;
    // The earlier control file must survive untouched, which shows that the picked files are read
    // before it is opened for writing.
    EXPECT_EQ(ReadFile(dir / "job.ctl"), "old\n");

    // The name has 17 characters, so the run must fail even though the picked sheet is good.
    r = RunTool("Cartsel", {}, dir, "1\nmuch_too_long.ctl\n0\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("longer than 12 characters"), std::string::npos) << r.out;

    // A pick that is neither a menu number nor a listed name is an error, unlike the blank line
    // that simply picks nothing.
    r = RunTool("Cartsel", {}, dir, "nosuchfile\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("names no item"), std::string::npos);
}

} // namespace
