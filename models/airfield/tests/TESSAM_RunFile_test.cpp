// The run file reader: the records it reads, the checks it makes, and the report block of each
// run-file error.
#include "TESSAM_RunFile.h"
#include "TessamTestSupport.h"

#include <OPS_RunFileColumns.h>

#include <gtest/gtest.h>

using namespace tessam;
using namespace tessam::test;

namespace {

// GoogleTest builds a new fixture for each test, so a test starts from the unedited lines of the
// example and its own ScratchDir and ProgramUnderTest. Inside one test nothing is put back: edits
// of `lines` pile up from one read to the next, and the run settings in `prog` stay as the last
// read left them. A test with several cases has to undo or overwrite its earlier edit before it
// makes the next one.
class RunFile : public ::testing::Test {
protected:
    void SetUp() override { lines = readLines(fixture("demo.run")); }

    // Writes `lines` as demo.run and reads it; returns the console text, and sets `stopped`.
    std::string read(const std::string &commandLine = "demo.run") {
        writeLines(dir.file("demo.run"), lines);
        // The name is blank-filled to 12 characters, the same width as the name field at the start
        // of the second record, with which the reader compares it.
        prog.p->run.runfilename = fixedWidth(commandLine, 12);
        stopped = false;
        // A test may read several times. Without emptying the console here, a message of an
        // earlier read could satisfy the search made after a later one.
        prog.console.str("");
        try {
            RDRUN(*prog.p);
        } catch (const TESSAM_Stop &s) {
            // RDRUN reports a refused file by throwing, so the stop is caught here and turned into
            // a flag; the test can then still look at the console text. A stop with a status other
            // than 1 fails the test even where the stop itself was expected.
            stopped = true;
            EXPECT_EQ(s.status, 1);
        }
        return prog.text();
    }

    void expectError(const std::string &message, int lineNumber) {
        const std::string text = read();
        ASSERT_TRUE(stopped) << message;
        // The five blanks before and the line end behind make the message match to its end: "Early
        // EOF" does not pass for "Early EOF, ENDRUN keyword expected".
        EXPECT_NE(text.find("     " + message + "\n"), std::string::npos) << text;
        char number[64];
        std::snprintf(number, sizeof number, "     Problem detected at line number >%5d\n", lineNumber);
        EXPECT_NE(text.find(number), std::string::npos) << text;
    }

    ScratchDir dir;
    ProgramUnderTest prog;
    std::vector<std::string> lines;
    bool stopped = false;
};

} // namespace

TEST_F(RunFile, ReadsEveryRecordOfTheExample) {
    read();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Run &r = prog.p->run;
    EXPECT_EQ(trimRight(r.opsfil), "demo.opx");
    EXPECT_EQ(trimRight(r.errfil), "demo.log");
    EXPECT_EQ(r.nDescr, 1);
    EXPECT_EQ(trimRight(r.descr[0]), "Example airfield case");
    EXPECT_EQ(r.poiSwitch, "COMPUTEPOI");
    EXPECT_EQ(trimRight(r.poiFile), "demo.poi");
    EXPECT_EQ(r.reportMode, "DAILY");
    EXPECT_EQ(trimRight(r.topoSwitch), "IGNORETOP");
    EXPECT_EQ(trimRight(r.elvFile), "demo.elv");
    EXPECT_EQ(r.gridSwitch, "COMPUTEGRD");
    // The metric is compared with its blanks, as a text of nine characters; the set-up tests fill
    // it to the same width.
    EXPECT_EQ(r.metric, "DNL      ");
    EXPECT_FLOAT_EQ(r.xmin, -10000);
    EXPECT_FLOAT_EQ(r.ymax, 10000);
    EXPECT_FLOAT_EQ(r.dx, 1000);
    EXPECT_FLOAT_EQ(r.declination, -2); // written 2 W
    EXPECT_EQ(r.runDate, "19-DEC-2026");
    EXPECT_EQ(r.runTime, "00:40:00");
}

TEST_F(RunFile, ErrorBlockNamesTheFileLineAndOffendingText) {
    lines[1] = put(lines[1], 27, "6.3");
    const std::string text = read();
    ASSERT_TRUE(stopped);
    // The whole console text is compared, so an additional or missing line fails as well. The file
    // name, with its five leading blanks, and the offending record are both filled to 80
    // characters.
    const std::string expected = "     \n"
                                 "***  READ ERROR FROM TESSAM  ***\n"
                                 "     Problem in the following file:\n" +
                                 fixedWidth("     demo.run", 80) +
                                 "\n"
                                 "     Tessam 7.x not being reported on Line\n"
                                 "     Problem detected at line number >    2\n"
                                 "     Error located at or above this line:\n" +
                                 fixedWidth(lines[1], 80) + "\n";
    EXPECT_EQ(text, expected);
}

TEST_F(RunFile, NameOnCommandLineMustMatchInAnyLetterCase) {
    lines[1] = put(lines[1], 1, "DEMO.RUN    ");
    read();
    EXPECT_FALSE(stopped) << prog.text();
    // lines[1] still holds the capital-letter name from the step before; the twelve characters put
    // here cover it completely.
    lines[1] = put(lines[1], 1, "other.run   ");
    expectError("The Run file on the command line does not match the filename in the Run file", 2);
}

TEST_F(RunFile, VersionMustBeSeven) {
    // The lowest and a high minor version are accepted, while 6.3 and 8.0 lie on either side of
    // major version 7.
    for (const char *v : {"7.0", "7.9"}) {
        lines[1] = put(lines[1], 27, v);
        read();
        EXPECT_FALSE(stopped) << v;
    }
    for (const char *v : {"6.3", "8.0"}) {
        lines[1] = put(lines[1], 27, v);
        expectError("Tessam 7.x not being reported on Line", 2);
    }
}

TEST_F(RunFile, AtMostFiveDescriptionLines) {
    lines[1] = put(lines[1], 59, " 5");
    // The example has one description line, so four more make up the five the count now promises.
    // The count and the lines must agree, or the reader would take the next records for
    // descriptions.
    lines.insert(lines.begin() + 2, 4, "more description");
    read();
    EXPECT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->run.nDescr, 5);
    lines[1] = put(lines[1], 59, " 6");
    lines.insert(lines.begin() + 2, "sixth");
    expectError("Too many Run case lines in file, Line", 2);
}

TEST_F(RunFile, GridExtentIsMadeAWholeMultipleOfTheSpacing) {
    // `area` is the index of the record below COMPUTEGRD, with the minimum X, minimum Y, maximum X
    // and maximum Y in ten columns each. The X and Y spacing follow in the next record.
    const size_t area = lineStarting(lines, "COMPUTEGRD") + 1;
    lines[area] = "       0.0       0.0    1000.0    1000.0";
    lines[area + 1] = put(lines[area + 1], 1, "     300.0     300.0");
    read();
    ASSERT_FALSE(stopped);
    // An extent of 1000 holds 3.33 spacings of 300, so the maximum moves out to 4 * 300 = 1200
    // while the minimum stays.
    EXPECT_FLOAT_EQ(prog.p->run.xmax, 1200);
    EXPECT_FLOAT_EQ(prog.p->run.ymax, 1200);

    // The corners are no multiples of 100 but the extent is: 1000.5 - 0.5 = 10 * 100. It is the
    // extent that counts, so both corners must stay.
    lines[area] = "       0.5       0.0    1000.5    1000.0";
    lines[area + 1] = put(lines[area + 1], 1, "     100.0     100.0");
    read();
    EXPECT_FLOAT_EQ(prog.p->run.xmin, 0.5f);
    EXPECT_FLOAT_EQ(prog.p->run.xmax, 1000.5f);

    lines[area + 1] = put(lines[area + 1], 1, "       0.0     100.0");
    // The spacing record has index area + 1, which is line area + 2 when counted from 1.
    expectError("Error with the grid data along the x-axis", static_cast<int>(area) + 2);
    // The X spacing is set back to 100 first, so that the Y spacing is the one left to refuse.
    lines[area + 1] = put(lines[area + 1], 1, "     100.0      -5.0");
    expectError("Error with the grid data along the y-axis", static_cast<int>(area) + 2);
}

TEST_F(RunFile, AGridWrittenWithDecimalsKeepsItsCornersAndSpacing) {
    // A grid laid out in metres reaches the run file in feet with decimals; read in single
    // precision its extent misses a multiple of the spacing by a few last places, and is kept. An
    // extent that misses by a part of a foot is made whole as before.
    struct Case {
        const char *area, *spacing;
        float xmin, xmax;
    };
    // Fields of ten characters may touch without a blank, as in "-18454.724-18454.724", so they
    // can be told apart by column only. In the first row the extent 36909.448 is 50 spacings of
    // 738.188976 but for the last places. In the last row 1000.5 goes down to 1000 and not up to
    // 1100, the half foot being dropped.
    const Case cases[] = {
        {"-18454.724-18454.724 18454.724 18454.724", "738.188976738.188976", -18454.724f, 18454.724f},
        {"1640.41995 4921.25984921.25984 8202.0997", "328.083990164.041995", 1640.41995f, 4921.25984f},
        {"123456.789 -1000.000189073.587 -901.5748", "328.083990 1.9685039", 123456.789f, 189073.587f},
        {"       0.0       0.0    1000.5    1000.0", "     100.0     100.0", 0.0f, 1000.0f},
    };
    const size_t area = lineStarting(lines, "COMPUTEGRD") + 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        lines[area] = c.area;
        // Only the first 20 columns are replaced; the declination further right in the same record
        // stays.
        lines[area + 1] = put(lines[area + 1], 1, c.spacing);
        read();
        ASSERT_FALSE(stopped);
        EXPECT_FLOAT_EQ(prog.p->run.xmin, c.xmin);
        EXPECT_FLOAT_EQ(prog.p->run.xmax, c.xmax);
    }
}

TEST_F(RunFile, DeclinationLetterInSmallLetters) {
    const size_t spacing = lineStarting(lines, "COMPUTEGRD") + 2;
    // The four characters fill columns 27 to 30: the degrees in the first three and the letter in
    // the last. West counts as negative, so 5w becomes -5.
    lines[spacing] = put(lines[spacing], 27, "  5w");
    read();
    EXPECT_FLOAT_EQ(prog.p->run.declination, -5);
}

TEST_F(RunFile, AlternativePointsUpToOneHundred) {
    const size_t poi = lineStarting(lines, "COMPUTEPOI");
    // Coordinates take ten columns each from column 11. Longitude and latitude follow from column
    // 41, 20 columns each with the hemisphere letter last, so 86.5 W ends in column 60 and 35.2 N
    // in column 80.
    std::string point = put("ALT1", 11, "     100.0     200.0       5.0");
    point = put(point, 41, "    86.500000000000W    35.200000000000N");
    point = put(point, 82, "Alternative point");
    lines[poi] = put(lines[poi], 58, "100");
    // The same point is inserted 100 times, which the reader accepts: repeated points are no
    // error. The checks on altPoints[0] and altPoints[99] cover the first and the last of them.
    lines.insert(lines.begin() + static_cast<long>(poi) + 1, 100, point);
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->run.nAltPoints, 100);
    EXPECT_FLOAT_EQ(prog.p->run.altPoints[99].y, 200);
    EXPECT_DOUBLE_EQ(prog.p->run.altPoints[0].lon, 86.5);
    EXPECT_EQ(prog.p->run.altPoints[0].lonHem, 'W');
    EXPECT_EQ(trimRight(prog.p->run.altPoints[0].descr), "Alternative point");
    lines[poi] = put(lines[poi], 58, "101");
    // There are still 100 point records, but the count is refused at its own record, so the
    // missing one plays no part.
    expectError("Exceeded Max # alternative pts. Line", static_cast<int>(poi) + 1);
}

TEST_F(RunFile, IgnoredGridSkipsAreaAndSpacing) {
    const size_t grid = lineStarting(lines, "COMPUTEGRD");
    // The blank at the end covers the last letter of COMPUTEGRD.
    lines[grid] = put(lines[grid], 1, "IGNOREGRD ");
    // With the grid ignored, the file must not hold the area and spacing records. The end of the
    // erased range is exclusive, so + 3 removes exactly these two.
    lines.erase(lines.begin() + static_cast<long>(grid) + 1, lines.begin() + static_cast<long>(grid) + 3);
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_FLOAT_EQ(prog.p->run.xmax, 0);
    EXPECT_FLOAT_EQ(prog.p->run.dx, 0);
}

TEST_F(RunFile, EndRecordAndEarlyEnds) {
    lines.back() = "endrun";
    read();
    EXPECT_FALSE(stopped);
    lines.pop_back();
    // At the end of the file the error names the line that would have come next, one past the last
    // record. A misspelt keyword below is named at its own line instead, hence no + 1 there.
    expectError("Early EOF, ENDRUN keyword expected", static_cast<int>(lines.size()) + 1);
    lines.push_back("ENDRNU");
    expectError("Error reading ENDRUN keyword", static_cast<int>(lines.size()));
    lines.resize(5);
    expectError("Early EOF", 6);
}

TEST_F(RunFile, KeywordAndMapSection) {
    // Leading blanks and small letters are both accepted in the keyword.
    lines[0] = "  run";
    read();
    EXPECT_FALSE(stopped);
    lines[0] = "RNU";
    expectError("RUN keyword expected & not found.", 1);
    lines[0] = "RUN";
    const size_t map = lineStarting(lines, "MAP");
    lines[map] = put(lines[map], 19, "11");
    expectError("Exceeded Number of Map files, Map Section, Line #1", static_cast<int>(map) + 1);
    lines[map] = put(lines[map], 19, " 1");
    lines.insert(lines.begin() + static_cast<long>(map) + 1, {"/maps/base.bmp", "Base map"});
    // A map takes three lines: its path and two texts. With two of them present the ENDRUN record
    // is taken as the second text, and the file ends at the line after it: MAP is line map + 1,
    // ENDRUN map + 4, the end map + 5.
    expectError("Early EOF, ENDRUN keyword expected", static_cast<int>(map) + 5);
    // The missing text goes in at index map + 3, behind "Base map" and before ENDRUN.
    lines.insert(lines.begin() + static_cast<long>(map) + 3, "second text");
    read();
    ASSERT_FALSE(stopped) << prog.text();
    ASSERT_EQ(prog.p->run.nMaps, 1);
    EXPECT_EQ(trimRight(prog.p->run.maps[0].path), "/maps/base.bmp");
    EXPECT_EQ(trimRight(prog.p->run.maps[0].text2), "second text");
}

TEST_F(RunFile, SingleEventMetricsReportEvents) {
    const size_t grid = lineStarting(lines, "COMPUTEGRD");
    // The example reads as DAILY with its metric DNL; these two change the report mode though that
    // field is not touched. The small letters of the first show that letter case does not matter.
    for (const char *metric : {"alm      ", "SEL      "}) {
        lines[grid] = put(lines[grid], 46, metric);
        read();
        EXPECT_EQ(prog.p->run.reportMode, "EVENT") << metric;
    }
}

TEST_F(RunFile, MissingFile) {
    prog.p->run.runfilename = fixedWidth("absent.run", 12);
    EXPECT_THROW(RDRUN(*prog.p), TESSAM_Stop);
    EXPECT_NE(prog.text().find("     File not found\n"), std::string::npos);
    EXPECT_NE(prog.text().find("line number >    0\n"), std::string::npos);
}

TEST_F(RunFile, ValuesOutsideWhatTheModelComputesAreRefusedNamingTheField) {
    const size_t area = lineStarting(lines, "COMPUTEGRD") + 1;
    // The numbers in the messages are single-precision values, which is why -1E30 comes back as
    // -1.000000015e+30. 1E308 does not fit that type and is refused as unreadable, before a range
    // check. The declination is checked before its letter gives it a sign: the example's W stays
    // in column 30, yet 999 is reported without a minus.
    struct Case {
        size_t line;
        int col;
        const char *text, *message;
    } cases[] = {
        {area, 1, "     -1E30",
         "The grid minimum X (ft) -1.000000015e+30 must lie within -65739829 to 65739829"},
        {area, 31, "      1E20", "The grid maximum Y (ft) 1.00000002e+20 must lie within"},
        {area + 1, 1, "      1E30",
         "The grid X spacing (ft) 1.000000015e+30 must lie within -65739829 to 65739829"},
        // Once an infinite value taken for a number.
        {area + 1, 1, "     1E308", "Error reading Line"},
        // A declination that turns the grid past half a turn either way.
        {area + 1, 27, "999", "The grid declination (deg) 999 must lie within -180 to 180"},
        {area + 1, 27, "181", "The grid declination (deg) 181 must lie within -180 to 180"},
        // Each once taken as none.
        {lineStarting(lines, "MAP"), 19, "-1", "The number of map files -1 must lie within 0 to 2147483647"},
        {lineStarting(lines, "demo.run"), 59, "-1",
         "The number of description lines -1 must lie within 0 to 2147483647"},
        {lineStarting(lines, "COMPUTEPOI"), 58, " -1",
         "The number of alternative points -1 must lie within 0 to 2147483647"},
    };
    const std::vector<std::string> original = lines;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case edits a fresh copy, so an earlier bad value cannot stop the read first.
        lines = original;
        lines[c.line] = put(lines[c.line], c.col, c.text);
        const std::string text = read();
        ASSERT_TRUE(stopped) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        char number[64];
        std::snprintf(number, sizeof number, "Problem detected at line number >%5zu", c.line + 1);
        EXPECT_NE(text.find(number), std::string::npos) << text;
    }
}

// Every number is read from its field's whole columns, and a character in a blank column beside a
// number, or between the MAP keyword and its count, is refused naming the line: read from fewer
// columns, "MAP 100" ran without map files and a declination of 180.1W as 0.1W.
TEST_F(RunFile, NumbersAreReadWholeAndNothingBesideThemIsPassedOver) {
    namespace Col = OPS_RunFileColumns;
    const size_t spacing = lineStarting(lines, "COMPUTEGRD") + 2;
    const size_t map = lineStarting(lines, "MAP");
    const size_t name = lineStarting(lines, "demo.run");
    const size_t points = lineStarting(lines, "COMPUTEPOI");
    // "180.1W" written from column 25 puts "0.1" into the degree columns 27 to 29, "W" into column
    // 30 and "18" into the blanks before them. The reader has to refuse it for the 8 in column 26
    // rather than run with 0.1 W. Counts are six columns wide, so "   100" fills the map field and
    // reaches the limit check, while "100" at column 5 stands outside the field.
    struct Case {
        size_t line;
        int col;
        const char *text, *message;
    } cases[] = {
        {spacing, Col::Grid::DeclinationLetter.First - 5, "180.1W",
         "Column 26, beside the number in columns 27-29, holds a character where the run file leaves a "
         "blank"},
        {map, 5, "100", "The number of map files stands in columns 15-20"},
        {map, 5, "10000", "The number of map files stands in columns 15-20"},
        {map, Col::Map::NumMapFiles.First, "   100", "Exceeded Number of Map files, Map Section, Line #1"},
        {name, Col::Name::NumDescriptionLines.First, "   100", "Too many Run case lines in file, Line"},
        {points, Col::Points::NumAlternativePoints.First, "  1000", "Exceeded Max # alternative pts. Line"},
        {points, Col::Points::NumAlternativePoints.First - 1, "7",
         "Column 54, beside the number in columns 55-60"},
        {spacing, Col::Grid::DeclinationLetter.First, "9",
         "The grid declination letter (column 30) must be E or W on Line"},
    };
    const std::vector<std::string> original = lines;
    for (const Case &c : cases) {
        // The column belongs in the trace because the text "   100" stands in two cases, for
        // different records.
        SCOPED_TRACE(std::string(c.text) + " at column " + std::to_string(c.col));
        lines = original;
        lines[c.line] = put(lines[c.line], c.col, c.text);
        const std::string text = read();
        ASSERT_TRUE(stopped) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        char number[64];
        std::snprintf(number, sizeof number, "Problem detected at line number >%5zu", c.line + 1);
        EXPECT_NE(text.find(number), std::string::npos) << text;
    }
}
