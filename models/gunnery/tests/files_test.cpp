// The models' input files: the gunnery deck, the probability file and its completion mark, the
// terrain grids of the 1.x form (dimensions, orders, units, origin, damaged files), the weapon
// source file, the receiver file and the projectile data.

#include "GunneryTestSupport.h"
#include "Gunnery_Deck.h"
#include "Gunnery_ProbFile.h"
#include "Gunnery_SourceFile.h"
#include "Gunnery_TerrainGrid.h"
#include "Gunnery_Units.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gunnery;
using namespace gunnery::test;

namespace {

const std::string kDeck = "Probability File: run1.prb\n"
                          "Output File:      tempdrvk.grd\n"
                          "NX:  21\n"
                          "NY:  31\n"
                          "Temp:  590\n"
                          "RH: 70.0\n"
                          "Cutoff:  65.5\n";

TEST(Deck, SevenRecordsAsTheEditorWritesThem) {
    ScratchDir dir;
    writeText(dir.file("tempdrvk.dek"), kDeck);
    const GunneryDeck d = readGunneryDeck(dir.file("tempdrvk.dek"));
    EXPECT_EQ(d.probabilityFile, "run1.prb");
    EXPECT_EQ(d.outputFile, "tempdrvk.grd");
    EXPECT_EQ(d.NX, 21);
    EXPECT_EQ(d.NY, 31);
    EXPECT_FLOAT_EQ(d.temperature, 59.0f); // digits without a point: one implied decimal
    EXPECT_FLOAT_EQ(d.relativeHumidity, 70.0f);
    EXPECT_FLOAT_EQ(d.cutoff, 65.5f);
    EXPECT_FALSE(d.maximumLevel);
}

TEST(Deck, EighthRecordSwitchesTheMaximumLevel) {
    struct Case {
        const char *record;
        bool expected;
    };
    for (const Case c : {Case{"T\n", true}, Case{".TRUE.\n", true}, Case{"F\n", false},
                         Case{".FALSE.\n", false}, Case{"maybe\n", false}, Case{"\n", false}}) {
        ScratchDir dir;
        writeText(dir.file("tempdrvk.dek"), kDeck + c.record);
        EXPECT_EQ(readGunneryDeck(dir.file("tempdrvk.dek")).maximumLevel, c.expected) << c.record;
    }
}

// Both models read the deck through one reader: a deck cut before its cutoff record, which Felmark
// has no use for, is refused for both, naming the deck (unchecked, Felmark would take it, and
// Brisan would refuse a damaged cutoff).
TEST(Deck, ADeckWithoutItsCutoffIsRefused) {
    ScratchDir dir;
    writeText(dir.file("deck.dek"), kDeck.substr(0, kDeck.find("Cutoff")));
    try {
        readGunneryDeck(dir.file("deck.dek"));
        ADD_FAILURE() << "no error";
    } catch (const RunStop &stop) {
        EXPECT_EQ(stop.status(), 1);
        EXPECT_NE(std::string(stop.what()).find("deck.dek"), std::string::npos) << stop.what();
    }
    fortrt::close(kDeckUnit);
}

TEST(DeckDeathTest, BadNumberIsAReadError) {
    ScratchDir dir;
    std::string bad = kDeck;
    bad.replace(bad.find("NX:  21"), 7, "NX:  2A");
    writeText(dir.file("tempdrvk.dek"), bad);
    EXPECT_EXIT(readGunneryDeck(dir.file("tempdrvk.dek")), testing::ExitedWithCode(2), "tempdrvk.dek");
    EXPECT_EXIT(readGunneryDeck(dir.file("missing.dek")), testing::ExitedWithCode(2), "missing.dek");
}

// A probability file with the given firing-point lines and what follows them.
std::string probabilityFile(int count, const std::string &records, const std::string &after,
                            const std::string &eol = "\n") {
    std::string s;
    const auto line = [&](const std::string &l) { s += l + eol; };
    line("Quorlin run definition");
    line("Attack run 1");
    line("---");
    line("Elevation File: range.elv");
    line("Impedance File: range.imp");
    line("Receiver File:  C:\\runs\\points.rcv");
    line("Source File:    EXCANNA.SRC");
    line("Target:       1000.0     20000       5.0TGT-01  more text");
    for (int k = 9; k <= 16; ++k) {
        line("header " + std::to_string(k));
    }
    char countLine[64];
    std::snprintf(countLine, sizeof countLine, "%-36s%7d", "Number of probability points:", count);
    line(countLine);
    line("   X   Y   Z   P   H   D");
    s += records;
    s += after;
    return s;
}

TEST(ProbabilityFile, FieldsByColumnAndFreeFormFiringPoints) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    writeText(name, probabilityFile(2, "100 200 300 0.25 45 10\n1.5,2.5,3.5,0.75,90,5 99 99\n", ""));
    const ProbabilityFile pf = RDPROBFILE(name);
    EXPECT_EQ(pf.elevationFile, "range.elv");
    EXPECT_EQ(pf.impedanceFile, "range.imp");
    EXPECT_EQ(pf.receiverFile, "C:\\runs\\points.rcv");
    EXPECT_EQ(pf.sourceFile, "EXCANNA.SRC");
    EXPECT_FLOAT_EQ(pf.target.x, 1000.0f);
    EXPECT_FLOAT_EQ(pf.target.y, 2000.0f); // no point written: one implied decimal
    EXPECT_FLOAT_EQ(pf.target.z, 5.0f);
    EXPECT_EQ(pf.target.name, std::string("TGT-01  ") + std::string(56, ' '));
    ASSERT_EQ(pf.firingPoints.size(), 2u);
    const FiringPoint &a = pf.firingPoints[0];
    EXPECT_FLOAT_EQ(a.x, 100.0f);
    EXPECT_FLOAT_EQ(a.z, 300.0f);
    EXPECT_FLOAT_EQ(a.probability, 0.25f);
    EXPECT_FLOAT_EQ(a.heading, 45.0f);
    EXPECT_FLOAT_EQ(a.dive, 10.0f);
    EXPECT_FLOAT_EQ(pf.firingPoints[1].probability, 0.75f);
    EXPECT_FLOAT_EQ(pf.firingPoints[1].dive, 5.0f);
}

TEST(ProbabilityFile, MarkReplacesWhatFollowsTheLastFiringPoint) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    const std::string records = "1 1 100 1 0 10\n2 2 100 1 0 10\n3 3 100 1 0 10\n";
    writeText(name, probabilityFile(3, records, "Noise not computed yet!\nmore\nand more\n"));
    const ProbabilityFile pf = RDPROBFILE(name);
    // Reading alone leaves the file as it was: the mark waits for the completed calculation.
    EXPECT_EQ(readBytes(name), probabilityFile(3, records, "Noise not computed yet!\nmore\nand more\n"));
    markComplete(name, pf);
    const std::vector<std::string> lines = readLines(name);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[20], "3 3 100 1 0 10");
    EXPECT_EQ(lines[21], "Completed Noise Calculation!");
    EXPECT_EQ(readBytes(name), probabilityFile(3, records, "Completed Noise Calculation!\n"));
}

TEST(ProbabilityFile, RecordSplitOverTwoLines) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    writeText(name, probabilityFile(1, "10 20 30\n0.5 180 15\n", "Noise not computed yet!\n"));
    const ProbabilityFile pf = RDPROBFILE(name);
    markComplete(name, pf);
    ASSERT_EQ(pf.firingPoints.size(), 1u);
    EXPECT_FLOAT_EQ(pf.firingPoints[0].probability, 0.5f);
    EXPECT_FLOAT_EQ(pf.firingPoints[0].dive, 15.0f);
    const std::vector<std::string> lines = readLines(name);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[20], "Completed Noise Calculation!");
}

TEST(ProbabilityFile, NoFiringPointsPutsTheMarkOnLineNineteen) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    writeText(name, probabilityFile(0, "", "Noise not computed yet!\n"));
    const ProbabilityFile pf = RDPROBFILE(name);
    EXPECT_TRUE(pf.firingPoints.empty());
    markComplete(name, pf);
    const std::vector<std::string> lines = readLines(name);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[18], "Completed Noise Calculation!");
}

TEST(ProbabilityFile, CrLfFileKeepsItsLineEndsAndAFileWithoutAFinalLineEnd) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    writeText(name, probabilityFile(1, "1 2 3 1 0 0\r\n", "Noise not computed yet!\r\n", "\r\n"));
    markComplete(name, RDPROBFILE(name));
    EXPECT_EQ(readBytes(name),
              probabilityFile(1, "1 2 3 1 0 0\r\n", "Completed Noise Calculation!\r\n", "\r\n"));

    writeText(name, probabilityFile(1, "1 2 3 1 0 0", ""));
    markComplete(name, RDPROBFILE(name));
    EXPECT_EQ(readBytes(name), probabilityFile(1, "1 2 3 1 0 0\n", "Completed Noise Calculation!\n"));
}

TEST(ProbabilityFile, FelmarkLeavesTheFileAloneAndEchoesThePointFile) {
    ScratchDir dir;
    const std::string name = dir.file("run.prb");
    const std::string content = probabilityFile(1, "1 2 3 1 0 0\n", "Noise not computed yet!\n");
    writeText(name, content);
    testing::internal::CaptureStdout();
    const ProbabilityFile pf = RDBOOMPROB(name);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(readBytes(name), content);
    EXPECT_EQ(pf.receiverFile, "C:\\runs\\points.rcv");
    EXPECT_NE(console.find("C:\\runs\\points.rcv"), std::string::npos);
    EXPECT_EQ(pf.firingPoints.size(), 1u);
}

// A count below the firing points that follow it would lose the last of them; a count of 0
// before one would give every node the level of no energy, marked complete. Both readers refuse it, and
// lines of text after the last firing point stay as they were.
TEST(ProbabilityFile, AFiringPointBeyondTheCountIsRefusedNamingItsLine) {
    struct Case {
        int count;
        const char *records, *after, *refused; // what the refusal names; empty: read
    } cases[] = {
        {0, "1 2 3 1 0 0\n", "Noise not computed yet!\n", "Line 19 of "},
        {1, "1 2 3 1 0 0\n4 5 6 1 0 0\n", "Noise not computed yet!\n", "Line 20 of "},
        {1, "1 2 3 1 0 0\n", "  ,4 5 6 1 0 0\n", "Line 20 of "},
        {1, "1 2 3 1 0 0\n", "Noise not computed yet!\n4 5 6 1 0 0\n", ""},
        {1, "1 2 3 1 0 0\n", "\n", ""},
    };
    for (const Case &c : cases)
        for (ProbabilityFile (*read)(const std::string &) : {RDPROBFILE, RDBOOMPROB}) {
            SCOPED_TRACE(std::string(c.records) + c.after);
            ScratchDir dir;
            const std::string name = dir.file("run.prb");
            const std::string content = probabilityFile(c.count, c.records, c.after);
            writeText(name, content);
            testing::internal::CaptureStdout();
            try {
                const ProbabilityFile pf = read(name);
                EXPECT_STREQ(c.refused, "");
                EXPECT_EQ(pf.firingPoints.size(), static_cast<size_t>(c.count));
            } catch (const RunStop &stop) {
                EXPECT_STRNE(c.refused, "");
                EXPECT_NE(std::string(stop.what()).find(std::string(c.refused) + name), std::string::npos)
                    << stop.what();
                EXPECT_NE(std::string(stop.what()).find("reads as one more firing point"), std::string::npos);
            }
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(readBytes(name), content);
        }
}

// Firing-point records that run on over lines: each check names the line its number stands on, not
// the line one record per line would put it on.
TEST(ProbabilityFile, ChecksNameTheLineOfTheirNumberWhereRecordsRunOn) {
    const std::string records = "1 2 3\n0.5 0 0\n4 5\n6\n0.25 0 0\n";
    const struct {
        int count;
        const char *from, *to;
        const char *message; // its head, before the file's name
        const char *after;   // what follows the name
    } cases[] = {
        {2, "0.5 0 0", "2 0 0", "The probability in line 20 of ", " is 2; it must lie within 0 to 1"},
        {2, "4 5", "1E30 5", "The firing point X (m) in line 21 of ", " is 1.000000015e+30; it must lie"},
        {1, "", "", "Line 21 of ",
         " reads as one more firing point than the number of firing points in line 17 says (1)"},
    };
    for (const auto &c : cases)
        for (ProbabilityFile (*read)(const std::string &) : {RDPROBFILE, RDBOOMPROB}) {
            SCOPED_TRACE(c.message);
            ScratchDir dir;
            const std::string name = dir.file("run.prb");
            std::string damaged = records;
            if (*c.from != '\0')
                damaged.replace(damaged.find(c.from), std::string(c.from).size(), c.to);
            writeText(name, probabilityFile(c.count, damaged, "Noise not computed yet!\n"));
            testing::internal::CaptureStdout();
            try {
                read(name);
                ADD_FAILURE() << "read";
            } catch (const RunStop &stop) {
                const std::string expected = c.message + name + c.after;
                EXPECT_EQ(std::string(stop.what()).substr(0, expected.size()), expected);
            }
            testing::internal::GetCapturedStdout();
        }
}

// What the reader says refusing the probability file (status 1, its unit closed); a failure when it
// reads the file.
std::string ProbabilityRefusal(ProbabilityFile (*read)(const std::string &), const std::string &name) {
    std::string said;
    testing::internal::CaptureStdout();
    try {
        read(name);
        ADD_FAILURE() << "read";
    } catch (const RunStop &stop) {
        EXPECT_EQ(stop.status(), 1);
        said = stop.what();
    }
    fortrt::close(kProbabilityUnit);
    testing::internal::GetCapturedStdout();
    return said;
}

// A firing point's number left empty (blanks, a tab, or blanks holding a tab in its place) makes its
// record run on into the next line: into the next firing point, whose first number it would take as
// its own, or into the line after the last, which ended the run in a read error naming that line.
// Both readers refuse it naming the line the record begins on.
TEST(ProbabilityFile, AnEmptyNumberOfAFiringPointIsRefusedNamingItsLine) {
    const char *const empties[] = {"     ", "\t", "  \t  "};
    const struct {
        int count;
        const char *records;
        const char *after;
    } files[] = {
        {1, "100 200 Z 0.25 45 10\n", "Noise not computed yet!\n"},
        {2, "100 200 Z 0.25 45 10\n150 250 350 0.5 90 5\n", "Noise not computed yet!\n"},
        {2, "100 200 Z 0.25 45 10\n150 250 350 0.5 90 5\n", ""},
    };
    for (const char *empty : empties)
        for (const auto &f : files)
            for (ProbabilityFile (*read)(const std::string &) : {RDPROBFILE, RDBOOMPROB}) {
                SCOPED_TRACE(std::to_string(f.count) + " points, empty \"" + empty + "\"");
                ScratchDir dir;
                const std::string name = dir.file("run.prb");
                std::string records = f.records;
                records.replace(records.find('Z'), 1, empty);
                writeText(name, probabilityFile(f.count, records, f.after));
                EXPECT_EQ(ProbabilityRefusal(read, name),
                          "Line 19 of " + name +
                              " holds 5 of the 6 numbers of a firing point (X, Y, Z, probability, heading, "
                              "dive), and line 20 does not complete them: is one left empty?");
            }
}

// The first `lines` lines of a probability file of one firing point.
std::string probabilityFileCut(int lines) {
    const std::string whole = probabilityFile(1, "1 2 3 1 0 0\n", "");
    size_t end = 0;
    for (int k = 0; k < lines; ++k)
        end = whole.find('\n', end) + 1;
    return whole.substr(0, end);
}

// A probability file that ends early or holds a word where a number should stand is refused in the
// model's words, naming the file and the line (the run-time's read error once ended the run there,
// with its own status), by both readers, and the file is left as it was.
TEST(ProbabilityFile, AFileEndingEarlyOrAWordThatDoesNotReadIsRefusedNamingTheFileAndLine) {
    std::string target = probabilityFile(1, "1 2 3 1 0 0\n", "");
    target.replace(target.find("1000.0"), 6, "10x0.0");
    const struct {
        const char *what;
        std::string content;
        const char *before, *after; // the refusal, around the file's name
    } cases[] = {
        {"ending before the last firing point", probabilityFile(3, "1 2 3 1 0 0\n", ""),
         "The probability file ", " ends after line 19: line 17 counts 3 firing points, and 1 follow"},
        {"ending before the first firing point", probabilityFile(1, "", ""), "The probability file ",
         " ends after line 18: line 17 counts 1 firing points, and 0 follow"},
        {"a word in a firing point", probabilityFile(1, "1 2 east 1 0 0\n", "Noise not computed yet!\n"),
         "Line 19 of ",
         " does not hold firing point 1 of the 1 that line 17 counts (X, Y, Z, probability, heading, dive): "
         "a word "
         "there does not read as a number"},
        {"a word in a firing point running on", probabilityFile(1, "1 2 3\n0.5 east 0\n", ""), "Line 20 of ",
         " does not hold firing point 1 of the 1 that line 17 counts (X, Y, Z, probability, heading, dive): "
         "a word "
         "there does not read as a number"},
        {"a word in the second firing point", probabilityFile(2, "1 2 3 1 0 0\n4 5 six 1 0 0\n", ""),
         "Line 20 of ",
         " does not hold firing point 2 of the 2 that line 17 counts (X, Y, Z, probability, heading, dive): "
         "a word "
         "there does not read as a number"},
        {"a word in the target", target, "The target X (m) in line 8 of ",
         " (columns 11-20) does not read as a number: \"    10x0.0\""},
        {"ending in the heading", probabilityFileCut(2), "The probability file ",
         " ends before line 3, which should hold the heading of the file"},
        {"ending before a path", probabilityFileCut(5), "The probability file ",
         " ends before line 6, which should hold the receiver file's path"},
        {"ending before the target", probabilityFileCut(7), "The probability file ",
         " ends before line 8, which should hold the target"},
        {"ending after the target", probabilityFileCut(10), "The probability file ",
         " ends before line 11, which should hold the lines between the target and the number of firing "
         "points"},
        {"ending after the count", probabilityFileCut(17), "The probability file ",
         " ends before line 18, which should hold the heading of the firing points"},
    };
    for (const auto &c : cases)
        for (ProbabilityFile (*read)(const std::string &) : {RDPROBFILE, RDBOOMPROB}) {
            SCOPED_TRACE(std::string(c.what) + (read == RDPROBFILE ? ", Brisan" : ", Felmark"));
            ScratchDir dir;
            const std::string name = dir.file("run.prb");
            writeText(name, c.content);
            EXPECT_EQ(ProbabilityRefusal(read, name), c.before + name + c.after);
            EXPECT_EQ(readBytes(name), c.content);
        }
}

// A grid of 3 x 2 nodes with value 10 i + j, written with NINJ (i outer) or NJNI (j outer).
std::string terrainGrid(bool jMajor, const char *dataTag = "ZALT") {
    Words w;
    w.section("TITL", 4).tag("Grid").tag("Vers").i32(1).i32(0);
    w.section("CASE", 3).i32(8).tag("TEST").tag("CASE");
    w.section("METR", 0);
    w.section("DIDJ", 2).f32(100.0f).f32(50.0f);
    w.section("IRJR", 2).i32(11).i32(21);
    if (jMajor) {
        w.section("NJNI", 2).i32(2).i32(3);
    } else {
        w.section("NINJ", 2).i32(3).i32(2);
    }
    w.section("MTRC", 2).i32(4).tag("Zalt");
    w.section("XRYR", 2).f32(5.0f).f32(6.0f);
    w.section("LRLR", 2).f32(-117.0f).f32(35.0f);
    w.section(dataTag, 6);
    if (jMajor) {
        for (int j = 1; j <= 2; ++j) {
            for (int i = 1; i <= 3; ++i) {
                w.f32(10.0f * i + j);
            }
        }
    } else {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 2; ++j) {
                w.f32(10.0f * i + j);
            }
        }
    }
    w.section("ENDF", 0);
    return w.bytes;
}

Grid readGrid(const std::string &path, const char *tag, GridReference &ref) {
    Grid g;
    float unitFactor = 1.0f;
    // The flow grid's reader echoes its reference values on the console.
    testing::internal::CaptureStdout();
    try {
        readTerrainGrid(path, tag, unitFactor, g, ref);
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    testing::internal::GetCapturedStdout();
    return g;
}

TEST(TerrainGrid, BothValueOrdersReadIntoTheSameArray) {
    ScratchDir dir;
    writeText(dir.file("a.elv"), terrainGrid(false));
    writeText(dir.file("b.elv"), terrainGrid(true));
    GridReference ref;
    const Grid a = readGrid(dir.file("a.elv"), "ZALT", ref);
    const Grid b = readGrid(dir.file("b.elv"), "ZALT", ref);
    EXPECT_EQ(a.hdr.NI, 3);
    EXPECT_EQ(a.hdr.NJ, 2);
    EXPECT_EQ(b.hdr.NI, 3);
    EXPECT_EQ(b.hdr.NJ, 2);
    EXPECT_EQ(a.values, b.values);
    EXPECT_FLOAT_EQ(a.at(3, 1), 31.0f);
    EXPECT_FLOAT_EQ(a.at(2, 2), 22.0f);
    // No USER section, reference node (11, 21): the origin lies 10 and 20 spacings before it.
    EXPECT_FLOAT_EQ(a.hdr.X0, -1000.0f);
    EXPECT_FLOAT_EQ(a.hdr.Y0, -1000.0f);
    EXPECT_FLOAT_EQ(ref.refX, 5.0f);
    EXPECT_FLOAT_EQ(ref.lrlr[0], -117.0f);
}

TEST(TerrainGrid, GridTagIsAcceptedByBothReaders) {
    ScratchDir dir;
    writeText(dir.file("g.elv"), terrainGrid(false, "GRID"));
    GridReference ref;
    EXPECT_FLOAT_EQ(readGrid(dir.file("g.elv"), "ZALT", ref).at(3, 2), 32.0f);
    EXPECT_FLOAT_EQ(readGrid(dir.file("g.elv"), "FLOW", ref).at(3, 2), 32.0f);
    writeText(dir.file("f.imp"), terrainGrid(false, "FLOW"));
    EXPECT_FLOAT_EQ(readGrid(dir.file("f.imp"), "FLOW", ref).at(1, 1), 11.0f);
}

// Every length of a FEET grid is taken into metres: the spacing, the USER origin and the heights.
TEST(TerrainGrid, FeetSpacingValuesAndUserOriginInMetresAndRealIndices) {
    ScratchDir dir;
    Words w;
    w.section("FEET", 0);
    w.section("DIDJ", 2).f32(500.0f).f32(500.0f);
    w.section("NINJ", 2).i32(2).i32(2);
    w.section("USER", 4).f32(1000.0f).f32(2000.0f).f32(0.0f).i32(0);
    w.section("IRJR", 2).f32(2.0f).f32(1.0f); // indices written as reals
    w.section("ZALT", 4).f32(100.0f).f32(200.0f).f32(300.0f).f32(400.0f);
    w.section("ENDF", 0);
    writeText(dir.file("feet.elv"), w.bytes);
    GridReference ref;
    const Grid g = readGrid(dir.file("feet.elv"), "ZALT", ref);
    EXPECT_FLOAT_EQ(g.hdr.DX, 152.400314f);
    const float metres = model::kMetresPerFootGunneryTerrain;
    EXPECT_FLOAT_EQ(g.at(2, 2), 400.0f * metres);
    EXPECT_FLOAT_EQ(g.hdr.X0, 1000.0f * metres - 152.400314f);
    EXPECT_FLOAT_EQ(g.hdr.Y0, 2000.0f * metres);
    // Felmark places the grid where Brisan does: once it took the real 2.0 of IRJR as the integer
    // 1073741824, and put its boom grid some 10^11 m away without a word.
    GridHeader h;
    GridReference felmarkRef;
    RDGRID(dir.file("feet.elv"), h, felmarkRef);
    EXPECT_FLOAT_EQ(h.X0, g.hdr.X0);
    EXPECT_FLOAT_EQ(h.Y0, g.hdr.Y0);
    EXPECT_FLOAT_EQ(h.DX, g.hdr.DX);
    EXPECT_EQ(h.NI, 2);
}

TEST(TerrainGrid, ReferenceValuesOfTheLastReader) {
    ScratchDir dir;
    writeText(dir.file("a.elv"), terrainGrid(false));
    Words w;
    w.section("NINJ", 2).i32(1).i32(1);
    w.section("METR", 0);
    w.section("DIDJ", 2).f32(1.0f).f32(1.0f);
    w.section("FLOW", 1).f32(300.0f);
    w.section("ENDF", 0);
    writeText(dir.file("a.imp"), w.bytes);
    GridReference ref;
    readGrid(dir.file("a.elv"), "ZALT", ref);
    readGrid(dir.file("a.imp"), "FLOW", ref);
    EXPECT_FLOAT_EQ(ref.refX, 0.0f);       // the flow grid's reader starts from 0 and has no XRYR
    EXPECT_FLOAT_EQ(ref.lrlr[0], -117.0f); // the LRLR of the grid that last had one
}

TEST(TerrainGrid, DamagedFilesStopWithAReadError) {
    ScratchDir dir;
    const std::string whole = terrainGrid(false);
    struct Case {
        const char *what;
        std::string bytes;
    };
    Words huge;
    huge.section("NINJ", 2).i32(100000).i32(100000).section("ZALT", 0).f32(1.0f).section("ENDF", 0);
    Words negative;
    negative.section("NINJ", 2).i32(2).i32(2).section("JUNK", -5).section("ENDF", 0);
    Words noDims;
    noDims.section("CASE", 1).i32(0);
    const Case cases[] = {
        {"cut inside the values", whole.substr(0, whole.size() - 20)},
        {"no end section", whole.substr(0, whole.size() - 8)},
        {"dimensions larger than the file", huge.bytes},
        {"negative word count", negative.bytes},
        {"no dimension section", noDims.bytes},
    };
    for (const Case &c : cases) {
        writeText(dir.file("bad.elv"), c.bytes);
        try {
            readGrid(dir.file("bad.elv"), "ZALT", *std::make_unique<GridReference>());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RunStop &stop) {
            EXPECT_EQ(stop.status(), 2) << c.what;
            EXPECT_NE(std::string(stop.what()).find("bad.elv"), std::string::npos)
                << c.what << ": " << stop.what();
        }
        fortrt::close(kGridUnit);
    }
}

// A grid's lengths stand after its unit section: a grid without one, or with its unit after the
// spacing, is refused by Brisan's reader and by Felmark's alike, naming the file and the section,
// rather than read as metres (once without a word, where Tessam refused the same file).
TEST(TerrainGrid, LengthsBeforeAnyUnitSectionAreRefusedByBothReaders) {
    ScratchDir dir;
    const std::string whole = terrainGrid(false);
    const std::string unit = whole.substr(whole.find("METR"), 8);
    std::string noUnit = whole;
    noUnit.erase(whole.find("METR"), 8);
    std::string unitAfterSpacing = noUnit;
    unitAfterSpacing.insert(noUnit.find("DIDJ") + 16, unit);
    for (const std::string *bytes : {&noUnit, &unitAfterSpacing}) {
        writeText(dir.file("bad.elv"), *bytes);
        for (const bool felmark : {false, true}) {
            SCOPED_TRACE(std::string(felmark ? "Felmark" : "Brisan") +
                         (bytes == &noUnit ? ", no unit" : ", unit after"));
            try {
                GridReference ref;
                GridHeader h;
                if (felmark)
                    RDGRID(dir.file("bad.elv"), h, ref);
                else
                    readGrid(dir.file("bad.elv"), "ZALT", ref);
                ADD_FAILURE() << "no error";
            } catch (const RunStop &stop) {
                EXPECT_EQ(stop.status(), 2);
                EXPECT_NE(std::string(stop.what()).find("bad.elv"), std::string::npos) << stop.what();
                EXPECT_NE(std::string(stop.what()).find("section DIDJ stands before any unit section"),
                          std::string::npos)
                    << stop.what();
            }
            fortrt::close(kGridUnit);
        }
    }
}

TEST(TerrainGrid, ValuesBeforeAnyDimensionStopWithABlankMessage) {
    ScratchDir dir;
    Words w;
    w.section("ZALT", 1).f32(1.0f).section("NINJ", 2).i32(1).i32(1).section("ENDF", 0);
    writeText(dir.file("z.elv"), w.bytes);
    try {
        GridReference ref;
        readGrid(dir.file("z.elv"), "ZALT", ref);
        ADD_FAILURE() << "no stop";
    } catch (const RunStop &stop) {
        EXPECT_STREQ(stop.what(), " ");
    }
    fortrt::close(kGridUnit);
}

TEST(TerrainGrid, FelmarkReadsOnlyTheHeader) {
    ScratchDir dir;
    writeText(dir.file("a.elv"), terrainGrid(true));
    GridHeader h;
    GridReference ref;
    RDGRID(dir.file("a.elv"), h, ref);
    EXPECT_EQ(h.NI, 3);
    EXPECT_EQ(h.NJ, 2);
    EXPECT_FLOAT_EQ(h.DX, 100.0f);
    EXPECT_FLOAT_EQ(h.DY, 50.0f);
    EXPECT_FLOAT_EQ(h.X0, -1000.0f);
    EXPECT_FLOAT_EQ(h.Y0, -1000.0f);
}

TEST(SourceFile, TheGeneratedExampleCannon) {
    const std::string name =
        sondrel_test::ProgramText(std::string(SONDREL_SOURCE_DIR) + "/data/gunnery/EXCANNA.SRC");
    const WeaponSource src = RDSOURCE(name);
    EXPECT_FLOAT_EQ(src.directivity.a[1], 4.0f);
    EXPECT_FLOAT_EQ(src.directivity.b[4], 0.0f);
    ASSERT_EQ(src.bands.size(), 24u);
    EXPECT_FLOAT_EQ(src.bands[0].frequency, 25.0f);
    EXPECT_FLOAT_EQ(src.bands[10].level, 138.0f);
    const ProjectileData p = RDPROJFILE(name);
    EXPECT_FLOAT_EQ(p.Ks, 0.095f);
    EXPECT_FLOAT_EQ(p.length, 0.1f);
    ASSERT_EQ(p.mach.size(), 12u);
    EXPECT_FLOAT_EQ(p.mach[0], 3.1f);
    EXPECT_FLOAT_EQ(p.distance[11], 6000.0f);
}

TEST(SourceFile, RecordsSplitOverLinesAndImpliedDecimalsOfTheProjectile) {
    ScratchDir dir;
    const std::string split = dir.file("split.src");
    writeText(split, "title\n1 2 3\n4 5\n6 7 8 9\n2\n100 90\n200\n80\n");
    const WeaponSource src = RDSOURCE(split);
    EXPECT_FLOAT_EQ(src.directivity.a[4], 5.0f);
    EXPECT_FLOAT_EQ(src.directivity.b[1], 6.0f);
    ASSERT_EQ(src.bands.size(), 2u);
    EXPECT_FLOAT_EQ(src.bands[1].frequency, 200.0f);
    EXPECT_FLOAT_EQ(src.bands[1].level, 80.0f);

    const std::string name = dir.file("w.src");
    writeText(name, "t\n0 0 0 0 0\n0 0 0 0\n2\n100 90\n200 80\nsep\nKs =   950\nLength (m) =  1500\n"
                    "Points =  3\n2.0 1.8\n1.5\n0 100 200\n");
    const ProjectileData p = RDPROJFILE(name);
    EXPECT_FLOAT_EQ(p.Ks, 0.095f);
    EXPECT_FLOAT_EQ(p.length, 0.15f);
    EXPECT_EQ(p.mach, (std::vector<float>{2.0f, 1.8f, 1.5f}));
    EXPECT_EQ(p.distance, (std::vector<float>{0.0f, 100.0f, 200.0f}));
}

TEST(SourceFile, MachTablesThatCannotBeInterpolatedAreRefused) {
    ScratchDir dir;
    const std::string name = dir.file("w.src");
    const std::string head = "t\n0 0 0 0 0\n0 0 0 0\n1\n100 90\nsep\nKs = 0.1000\nLength (m) = 0.1500\n";
    for (const char *table : {"Points =  1\n2.0\n0\n", "Points =  3\n2.0 1.9 1.8\n0 500 500\n",
                              "Points =  2\n2.0 1.9\n500 0\n"}) {
        writeText(name, head + table);
        EXPECT_THROW(RDPROJFILE(name), RunStop) << table;
        fortrt::close(kSourceUnit);
    }
}

// The Mach table's point count held to the numbers listed: once a count one short dropped the
// table's last point without a word, and one over took the first distance for a Mach number.
TEST(SourceFile, TheMachTablesPointCountIsHeldToItsNumbersNamingTheLine) {
    ScratchDir dir;
    const std::string name = dir.file("w.src");
    const std::string head = "t\n0 0 0 0 0\n0 0 0 0\n1\n100 90\nsep\nKs = 0.1000\nLength (m) = 0.1500\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {head + "Points =  2\n2.0 1.9 1.8\n0 500 1000\n1.0 15.0\n",
         "Line 10 of " + name + " holds more Mach numbers than the 2 that line 9 counts"},
        {head + "Points =  4\n2.0 1.9 1.8\n0 500 1000\n1.0 15.0\n",
         "Line 11 of " + name + " holds more Mach numbers than the 4 that line 9 counts"},
        {head + "Points =  3\n2.0 1.9 1.8\n0 500\n",
         "The source file " + name + " ends after line 11: line 9 counts 3 distances, and 2 follow"},
        {head + "Points =  3\n2.0 1.9 1.8\nKs line\n",
         "Line 11 of " + name + " holds \"Ks\" where one of the 3 distances that line 9 counts should stand"},
        {"t\n0 0 0 0 0\n0 0 0 0\n-1\n100 90\n",
         "The number of bands in line 4 of " + name + " is -1; it must lie within 0 to 2147483647"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeText(name, c.text);
        try {
            RDPROJFILE(name);
            ADD_FAILURE() << "read";
        } catch (const RunStop &stop) {
            EXPECT_EQ(stop.status(), 1);
            EXPECT_EQ(std::string(stop.what()), c.message);
        }
        fortrt::close(kSourceUnit);
    }
}

// The band count held to the band records: once a count one short dropped the last band without
// a word, and one over read the projectile data's title as a band.
TEST(SourceFile, TheBandCountIsHeldToItsRecordsNamingTheLine) {
    ScratchDir dir;
    const std::string name = dir.file("w.src");
    const std::string head = "t\n0 0 0 0 0\n0 0 0 0\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {head + "1\n100 90\n200 80\nProjectile data\n",
         "Line 6 of " + name + " reads as one more band than the number in line 4 says (1)"},
        {head + "3\n100 90\n200 80\nProjectile data\n",
         "Line 7 of " + name + " does not hold band 3 of the 3 that line 4 counts (its frequency and level)"},
        {head + "3\n100 90\n200 80\n",
         "The weapon source file " + name + " ends after line 6: line 4 counts 3 bands, and 2 follow"},
        {head + "-1\n100 90\n",
         "The number of bands in line 4 of " + name + " is -1; it must lie within 0 to 2147483647"},
        // The groups before the bands, each named at the line where it stands.
        {"t\n0 4\n1 x 0.2\n0 0 0 0\n1\n100 90\n",
         "Line 3 of " + name + " does not hold the directivity coefficients a0 to a4"},
        {"t\n0 0 0 0 0\n0 0\n", "The weapon source file " + name +
                                    " ends after line 3, before the directivity coefficients b1 to b4"},
        {"t\n0 0 0 0 0\n0 0\n0 0\n-1\n",
         "The number of bands in line 5 of " + name + " is -1; it must lie within 0 to 2147483647"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeText(name, c.text);
        try {
            RDSOURCE(name);
            ADD_FAILURE() << "read";
        } catch (const RunStop &stop) {
            EXPECT_EQ(stop.status(), 1);
            EXPECT_EQ(std::string(stop.what()), c.message);
        }
        fortrt::close(kSourceUnit);
    }
    // A band split over two lines is one band, and the count matches.
    writeText(name, head + "2\n100 90\n200\n80\nProjectile data\n");
    EXPECT_EQ(RDSOURCE(name).bands.size(), 2u);
}

// One weapon source file in three layouts: every group on a line of its own, each band's level on
// the line after its frequency, and the coefficients run on over lines as well. Both models read
// the same values from each, and a damaged projectile part is named at its own line. A reader that
// counted one line per band would take a split band for the projectile data.
TEST(SourceFile, BothModelsReadTheSameValuesWhereverTheBandsRunOver) {
    const std::string projectile = "Projectile data\nKs = 0.0950\nLength (m) = 0.1500\n";
    const std::string table = "2.0 1.8 1.5\n0 100 200\n";
    const struct {
        const char *name;
        std::string bandPart;
        long long pointsLine; // the line of the Mach table's count
        long long bandCountLine;
    } layouts[] = {
        {"OneLineEach", "t\n0 4 1 0.5 0.2\n0 0 0 0\n2\n100 90\n200 80\n", 10, 4},
        {"BandsSplit", "t\n0 4 1 0.5 0.2\n0 0 0 0\n2\n100\n90\n200\n  80\n", 12, 4},
        {"AllSplit", "t\n0 4 1\n0.5 0.2\n0, 0\n0 0\n\n2\n100\n90\n200, 80\n", 14, 7},
    };
    ScratchDir dir;
    const std::string name = dir.file("w.src");
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.name);
        writeText(name, l.bandPart + projectile + "Points =  3\n" + table);
        const WeaponSource src = RDSOURCE(name);
        EXPECT_FLOAT_EQ(src.directivity.a[1], 4.0f);
        EXPECT_FLOAT_EQ(src.directivity.a[4], 0.2f);
        ASSERT_EQ(src.bands.size(), 2u);
        EXPECT_FLOAT_EQ(src.bands[0].frequency, 100.0f);
        EXPECT_FLOAT_EQ(src.bands[0].level, 90.0f);
        EXPECT_FLOAT_EQ(src.bands[1].frequency, 200.0f);
        EXPECT_FLOAT_EQ(src.bands[1].level, 80.0f);
        const ProjectileData p = RDPROJFILE(name);
        EXPECT_FLOAT_EQ(p.Ks, 0.095f);
        EXPECT_FLOAT_EQ(p.length, 0.15f);
        EXPECT_EQ(p.mach, (std::vector<float>{2.0f, 1.8f, 1.5f}));
        EXPECT_EQ(p.distance, (std::vector<float>{0.0f, 100.0f, 200.0f}));

        const std::string at = std::to_string(l.pointsLine);
        const std::string countedAt = std::to_string(l.bandCountLine);
        const struct {
            std::string text, message;
        } damaged[] = {
            {l.bandPart + projectile + "Points =  2\n" + table,
             "Line " + std::to_string(l.pointsLine + 1) + " of " + name +
                 " holds more Mach numbers than the 2 that line " + at + " counts"},
            {l.bandPart + projectile + "Points =  3\n2.0 1.8 1.5\n0 100\n",
             "The source file " + name + " ends after line " + std::to_string(l.pointsLine + 2) + ": line " +
                 at + " counts 3 distances, and 2 follow"},
            {l.bandPart, "The source file " + name + " ends after line " + std::to_string(l.pointsLine - 4) +
                             ", before the projectile data that should follow the bands"},
            {l.bandPart + "1 2\n" + projectile, "Line " + std::to_string(l.pointsLine - 3) + " of " + name +
                                                    " reads as one more band than the number in line " +
                                                    countedAt + " says (2)"},
            // The last band's level stands on the band part's last line in every layout.
            {l.bandPart.substr(0, l.bandPart.rfind("80")) + "1900\n" + projectile,
             "The band level (dB) in line " + std::to_string(l.pointsLine - 4) + " of " + name + " is 1900"},
        };
        for (const auto &d : damaged) {
            SCOPED_TRACE(d.text);
            writeText(name, d.text);
            try {
                RDPROJFILE(name);
                ADD_FAILURE() << "read";
            } catch (const RunStop &stop) {
                EXPECT_EQ(std::string(stop.what()).substr(0, d.message.size()), d.message);
            }
            fortrt::close(kSourceUnit);
        }
    }
}

TEST(ReceiverFile, PointsWithFeetAndImpliedDecimals) {
    ScratchDir dir;
    const std::string name = dir.file("p.rcv");
    writeText(name, "    3\n"
                    "               2000.     2600.    328.08 RANGE TOWER\n"
                    "                -10.       20.     32808 FARM\n"
                    "                  1.        2.        0. " +
                        std::string(70, 'N') + "\n");
    const std::vector<PointOfInterest> p = RDPOI(name);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].x, 2000.0f);
    EXPECT_FLOAT_EQ(p[0].y, 2600.0f);
    EXPECT_NEAR(p[0].z, 100.0f, 1e-4f);
    EXPECT_NEAR(p[1].z, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(p[1].x, -10.0f);
    EXPECT_EQ(p[0].name, (" RANGE TOWER" + std::string(52, ' ')));
    EXPECT_EQ(p[2].name, " " + std::string(63, 'N'));
}

TEST(ReceiverFile, MoreThanAHundredPointsIsRefused) {
    ScratchDir dir;
    const std::string name = dir.file("p.rcv");
    std::string text = "  101\n";
    for (int k = 0; k < 101; ++k) {
        text += "                  1.        2.        0. P\n";
    }
    writeText(name, text);
    EXPECT_THROW(RDPOI(name), RunStop);
}

} // namespace
