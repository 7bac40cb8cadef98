/*
 * Checks the writer, the reader and the recognition of run files, a text format with fixed
 * columns. Layout tests build a RunDataset, save it through the fixture's Write and compare raw
 * lines; reading tests alter a fixture file line by line, save it and check the fields or the
 * exception. A round trip joins both directions and spells out which values the format cuts or
 * rounds. Other tests make sure that a refused write leaves an existing file alone and that a
 * shorter file fully replaces a longer one.
 */
#include "TESSAM_RunDatasetFile.h"

#include "NoiseDataTestSupport.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;
using TESSAM::AlternativePointOfInterest;
using TESSAM::RunDataset;
using TESSAM::Subgrid;

class RunDatasetFileTest : public NoiseDataTest {
protected:
    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files. Within one test, writing the same name again replaces the earlier file.
    ScratchDir Dir;
    // Returns the full path, ready for ReadFile or ReadRunDataset. The default name also appears
    // in the file's second record, where DefaultDatasetGivesTheDefaultRecords expects it, so the
    // two must change together.
    std::string Write(const RunDataset &rd, const std::string &name = "tempdrvk.run") {
        const std::string file = Dir.File(name);
        TESSAM::WriteRunDataset(K(file), rd);
        return file;
    }
};

// Longer text comes back whole, not cut. The comparison guards the unsigned subtraction, which
// would wrap round to a huge count when `s` is longer than `n`.
std::string Pad(const std::string &s, size_t n) {
    return s + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

TEST_F(RunDatasetFileTest, DefaultDatasetGivesTheDefaultRecords) {
    RunDataset rd;
    // The writer refuses a spacing that rounds to less than 1, so the tests that write a dataset
    // either set a spacing or turn the grid off.
    rd.SetGridSpacing(KV_Point<double>(100, 100));
    const std::string text = ReadFile(Write(rd));
    // Line endings are checked on the raw text, because Lines strips the carriage return along
    // with the line feed.
    EXPECT_NE(text.find("RUN\r\n"), std::string::npos) << "lines end in carriage return and line feed";
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "RUN");
    const std::string &h = lines[1];
    ASSERT_EQ(h.size(), 60u);
    EXPECT_EQ(h.substr(0, 29), "tempdrvk.run              7.0");
    // The header carries the time of writing, so only its separators can be compared. Offsets
    // count from 0: the date fills 30 to 40 as dd-Mon-yyyy, with dashes at 32 and 36, and the time
    // starts at 42, with its first colon at 44.
    EXPECT_EQ(h[29], ' ');
    EXPECT_EQ(h[32], '-');
    EXPECT_EQ(h[36], '-');
    EXPECT_EQ(h[41], ' ');
    EXPECT_EQ(h[44], ':');
    // An empty case description still counts as one line, and so one blank record of 60 columns
    // follows.
    EXPECT_EQ(h.substr(50), "        1 ");
    EXPECT_EQ(lines[2], std::string(60, ' '));
    EXPECT_EQ(lines[3], std::string(243, ' '));
    EXPECT_EQ(lines[4], std::string(12, ' '));
    EXPECT_EQ(lines[5], std::string(12, ' '));
    EXPECT_EQ(lines[6], Pad("COMPUTEPOI", 57) + "0  ");
    EXPECT_EQ(lines[7], Pad("COMPUTETOP", 52));
    EXPECT_EQ(lines[8], Pad("COMPUTEGRD", 45) + "DNL" + std::string(16, ' '));
    // The far corner lies two spacings of 100 from the origin, the smallest grid the writer
    // produces.
    EXPECT_EQ(lines[9], "0         0         200       200       ");
    EXPECT_EQ(lines[10], "100       100             0  W");
    EXPECT_EQ(lines[11], "MAP" + std::string(15, ' ') + "0 ");
    EXPECT_EQ(lines[12], "ENDRUN");
}

TEST_F(RunDatasetFileTest, GridAreaSnapsToWholeSpacings) {
    struct Case {
        KV_Rectangle<double> area;
        KV_Point<double> spacing;
        double declination;
        const char *areaLine, *spacingLine;
    };
    // A rectangle is given as x, y, width and height, while the file holds two corners. The size
    // becomes the nearest whole number of spacings, but at least two. In the first case the height
    // 99 / 30 = 3.3 gives 3, so the far Y is 21 + 3 * 30 = 111; in the second 10 / 50 gives 0,
    // raised to 2, hence 100. Declination is written as a whole magnitude with E for positive
    // values and W for negative ones and zero.
    const Case cases[] = {
        {{10.4, 20.6, 100, 99},
         {30, 30},
         0,
         "10        21        100       111       ",
         "30        30              0  W"},
        {{0, 0, 10, 10},
         {50, 50},
         2.5,
         "0         0         100       100       ",
         "50        50              2  E"},
        {{-5, -5, 1000, 500},
         {99.6, 100.4},
         -12.6,
         "-5        -5        995       495       ",
         "100       100             13 W"},
    };
    for (const Case &c : cases) {
        RunDataset rd;
        rd.SetGridArea(c.area);
        rd.SetGridSpacing(c.spacing);
        rd.SetGridDeclination(c.declination);
        const std::vector<std::string> lines = Lines(ReadFile(Write(rd)));
        EXPECT_EQ(lines[9], c.areaLine);
        EXPECT_EQ(lines[10], c.spacingLine);
    }
}

TEST_F(RunDatasetFileTest, PointsAndDescriptionLinesAreLaidOut) {
    RunDataset rd;
    rd.SetComputeGrid(false);
    // Seven lines against a limit of five: the header count reads 5, the records stop at "five",
    // and the rest is dropped without an error.
    rd.SetCaseDescription("one\ntwo\nthree\nfour\nfive\nsix\nseven");
    AlternativePointOfInterest a;
    a.ID = "P1";
    // Halves go to the lower whole number, so 2.5 is written as 2 and -2.5 as -3, while 2.6
    // becomes 3.
    a.X = 2.5;
    a.Y = -2.5;
    a.Z = 2.6;
    a.Longitude = -97.5;
    a.Latitude = 0;
    a.Description = "the first point";
    // The writer stops at 100 points and writes that number as the count. Subgrids have no such
    // limit here: all 120 are written.
    for (int i = 0; i < 120; ++i)
        rd.AddToAlternativePointsOfInterest(a);
    for (int i = 0; i < 120; ++i)
        rd.AddToSubgrids(Subgrid());
    const std::vector<std::string> lines = Lines(ReadFile(Write(rd)));
    EXPECT_EQ(lines[1].substr(58), "5 ");
    EXPECT_EQ(lines[6], Pad("five", 60));
    EXPECT_EQ(lines[7], std::string(243, ' ')) << "an empty user case directory";
    EXPECT_EQ(lines[10].substr(57), "100");
    // Coordinates are written as magnitudes with 12 decimals in 19 columns, followed by the
    // hemisphere letter; a latitude of 0 counts as north. The description is padded to 42 columns,
    // 15 characters and 27 blanks.
    EXPECT_EQ(lines[11], "P1        2         -3        3         97.500000000000    W0.000000000000     N "
                         "the first point" +
                             std::string(27, ' '));
    EXPECT_EQ(lines[110].substr(0, 2), "P1") << "the hundredth point";
    EXPECT_EQ(lines[111].substr(0, 10), "COMPUTETOP");
    // With the grid ignored, the two records for its area and spacing are left out, so the subgrid
    // count follows at once.
    EXPECT_EQ(lines[112].substr(0, 9), "IGNOREGRD");
    EXPECT_EQ(lines[113], "SUBGRIDS  120       ");
    EXPECT_EQ(lines[114], Pad("", 20) + "0         0         3         3         ");
    EXPECT_EQ(lines[234].substr(0, 3), "MAP");
}

// Many values here are picked so that saving changes them: texts longer than their columns,
// fractions where the file holds whole numbers, and a directory without its final separator. A
// change here needs the matching change in the expected dataset of the round-trip test.
RunDataset RichDataset() {
    RunDataset rd;
    rd.SetCaseDescription("A case\nwith a second line that is longer than the sixty columns of the file.");
    rd.SetUserCaseDirectory("/cases/one");
    rd.SetOPXFilename("case.opx");
    rd.SetLOGFilename("case.log");
    rd.SetPOIFilename("case.poi");
    rd.SetPOIContributorRanking("DAILY-RANKING");
    rd.SetUseTopography(false);
    rd.SetTopographyFilename("case.elv");
    rd.SetGroundImpedanceFilename("case.imp");
    rd.SetGridFilename("case.grd");
    rd.SetNoiseMetric("NA065PNLTX");
    rd.SetNoiseMetricParamOne("65");
    rd.SetGridArea(KV_Rectangle<double>(-1000.4, 2000.6, 5000, 3999));
    rd.SetGridSpacing(KV_Point<double>(500.2, 499.6));
    rd.SetGridDeclination(-7.6);
    AlternativePointOfInterest a;
    a.ID = "P1";
    a.Description = "A description longer than forty-two characters";
    a.X = 10.5;
    a.Y = -3.2;
    a.Z = 5;
    a.Longitude = -116.4597912345678;
    a.Latitude = 35.288;
    rd.AddToAlternativePointsOfInterest(a);
    Subgrid g;
    g.ID = "SUB1";
    g.ParentID = "MAIN";
    g.OriginInParent = KV_Point<int32_t>(4, 5);
    g.NumPoints = KV_Point<int32_t>(7, 9);
    rd.AddToSubgrids(g);
    return rd;
}

TEST_F(RunDatasetFileTest, WriteThenReadChangesOnlyWhatTheFormatChanges) {
    const RunDataset rd = RichDataset();
    const RunDataset back = TESSAM::ReadRunDataset(K(Write(rd, "case.run")));

    RunDataset expected = rd;
    // The time is set during writing, so it is taken from the result here and checked against the
    // clock at the end.
    expected.SetRunFileTime(back.GetRunFileTime());
    // The reader keeps the trailing blanks of a description record: the first line comes back
    // padded from 6 to 60 characters, and the second is cut after the 60th, which is itself a
    // blank.
    expected.SetCaseDescription(K("A case" + std::string(54, ' ') +
                                  "\nwith a second line that is longer than the sixty columns of "));
    // The directory gains a closing separator, and the full names below are this directory
    // followed by the short name.
    expected.SetUserCaseDirectory("/cases/one/");
    expected.SetPOIContributorRanking("DAILY");
    expected.SetNoiseMetric("NA065PNLT");
    // The origin rounds to -1000 and 2001. The height 3999 is nearly eight spacings of 500 and
    // becomes 4000, while the width of 5000 is already ten.
    expected.SetGridArea(KV_Rectangle<double>(-1000, 2001, 5000, 4000));
    expected.SetGridSpacing(KV_Point<double>(500, 500));
    expected.SetGridDeclination(-8);
    AlternativePointOfInterest a = rd.GetAlternativePointsOfInterest().GetHead()->Value;
    a.Description = "A description longer than forty-two charac";
    a.X = 10;
    a.Y = -3;
    // Twelve decimals are kept, so the thirteenth rounds the last digit up from 7 to 8.
    a.Longitude = -116.459791234568;
    expected.ClearAlternativePointsOfInterest();
    expected.AddToAlternativePointsOfInterest(a);
    expected.SetFullOPXFilename("/cases/one/case.opx");
    expected.SetFullLOGFilename("/cases/one/case.log");
    expected.SetFullPOIFilename("/cases/one/case.poi");
    expected.SetFullTopographyFilename("/cases/one/case.elv");
    expected.SetFullGroundImpedanceFilename("/cases/one/case.imp");
    expected.SetFullGridFilename("/cases/one/case.grd");

    // The full comparison further down reports only true or false, so the fields most likely to
    // differ are compared first, with readable output.
    EXPECT_EQ(S(back.GetCaseDescription()), S(expected.GetCaseDescription()));
    EXPECT_EQ(back.GetGridArea(), expected.GetGridArea());
    EXPECT_EQ(back.GetAlternativePointsOfInterest().GetHead()->Value, a);
    EXPECT_EQ(S(back.GetFullGroundImpedanceFilename().GetPathName()), "/cases/one/case.imp");
    EXPECT_TRUE(back == expected);
    // The file stores whole seconds and the test itself takes time, hence a tolerance instead of
    // equality.
    EXPECT_LE(std::abs((back.GetRunFileTime() - KV_PointInTime::GetCurrentLocal()).GetAsMilliseconds()),
              int64_t(5000));
}

TEST_F(RunDatasetFileTest, FullNamesComeFromLongColumnsDirectoryOrTheFilesFolder) {
    // An editor-style file: long names from column 81, a note after the last record.
    const KV_FileName file = K(Fixture("editor_long_names.run"));
    const RunDataset rd = TESSAM::ReadRunDataset(file);
    // The short name from the normal columns is kept as it stands; the long name affects only the
    // full one.
    EXPECT_EQ(S(rd.GetOPXFilename()), "CASE~1.OPX");
    EXPECT_EQ(S(rd.GetFullOPXFilename().GetPathName()),
              "/data/cases/A Long Case Name/operations of the case.opx");
    EXPECT_EQ(S(rd.GetFullLOGFilename().GetPathName()), "/data/cases/A Long Case Name/model log.log");
    EXPECT_EQ(S(rd.GetFullPOIFilename().GetPathName()), "/data/cases/A Long Case Name/points.poi");
    EXPECT_EQ(S(rd.GetFullTopographyFilename().GetPathName()), "/data/terrain/elevation grid.elv");
    EXPECT_EQ(S(rd.GetFullGroundImpedanceFilename().GetPathName()), "/data/terrain/impedance grid.imp");
    // A full name in Windows form is passed through unchanged on any platform, backslashes
    // included.
    EXPECT_EQ(S(rd.GetFullGridFilename().GetPathName()), "C:\\cases\\grid.grd");
    EXPECT_EQ(S(rd.GetNoiseMetric()), "NA065SEL");
    EXPECT_EQ(S(rd.GetNoiseMetricParamOne()), "65");

    // Without long names: the user case directory (either separator ends it), else the file's folder.
    RunDataset backslash;
    backslash.SetComputeGrid(false);
    // The directory already ends in a separator, so no second one is added and no slash is mixed
    // in.
    backslash.SetUserCaseDirectory("C:\\cases\\");
    backslash.SetOPXFilename("a.opx");
    EXPECT_EQ(S(TESSAM::ReadRunDataset(K(Write(backslash))).GetFullOPXFilename().GetPathName()),
              "C:\\cases\\a.opx");
    RunDataset none;
    none.SetComputeGrid(false);
    none.SetOPXFilename("a.opx");
    // With no directory to go by, the name is resolved against the folder of the run file, not the
    // current directory, and comes out absolute.
    EXPECT_EQ(S(TESSAM::ReadRunDataset(K(Write(none))).GetFullOPXFilename().GetPathName()),
              S(KV_FileName(K(Dir.File("a.opx"))).GetAbsolutePathName()));
}

TEST_F(RunDatasetFileTest, ExampleRunFileReads) {
    const RunDataset rd = TESSAM::ReadRunDataset(
        K(sondrel_test::ProgramText(std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/demo.run")));
    EXPECT_EQ(S(rd.GetCaseDescription()), "Example airfield case");
    EXPECT_EQ(S(rd.GetOPXFilename()), "demo.opx");
    EXPECT_TRUE(rd.GetComputePOI());
    EXPECT_EQ(S(rd.GetPOIContributorRanking()), "DAILY");
    EXPECT_FALSE(rd.GetUseTopography());
    EXPECT_EQ(S(rd.GetGroundImpedanceFilename()), "demo.imp");
    EXPECT_EQ(S(rd.GetNoiseMetric()), "DNL");
    EXPECT_EQ(rd.GetGridArea(), KV_Rectangle<double>(-10000, -10000, 40000, 20000));
    EXPECT_EQ(rd.GetGridSpacing(), KV_Point<double>(1000, 1000));
    EXPECT_EQ(rd.GetGridDeclination(), -2);
    // Formatting the time checks date, month name and clock fields in a single comparison.
    EXPECT_EQ(S(rd.GetRunFileTime().Format(
                  "{Day2Digit}-{MonthAbbrev3Char}-{Year} {24Hour2Digit}:{Minute}:{Second}")),
              "19-Dec-2026 00:40:00");
}

TEST_F(RunDatasetFileTest, ARunFileWrittenFromTheExampleDrivesTessam) {
    const std::string dir = Dir.Path().string() + "/case";
    if (!RunAirfieldExample(dir))
        GTEST_SKIP() << "the airfield model is not built in this tree";
    const std::string caseDir = Dir.File("case");
    RunDataset rd = TESSAM::ReadRunDataset(K(caseDir + "/demo.run"));
    // A new log name keeps the log checked below apart from the one left by the example's own run.
    rd.SetLOGFilename("again.log");
    TESSAM::WriteRunDataset(K(caseDir + "/again.run"), rd);
    EXPECT_EQ(RunProgram(dir, SuiteFile("tessam", "tessam"), {"again.run"}), 0);
    const std::vector<std::string> log = Lines(ReadFile(caseDir + "/again.log"));
    // Must be fatal, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "TESSAM Completed.");
}

TEST_F(RunDatasetFileTest, WhatTheFileCannotHoldIsRefusedBeforeWriting) {
    struct Case {
        const char *what;
        // Lambdas without captures convert to plain function pointers, which keeps the table a
        // simple aggregate. The last case has a null pointer, because there the file name is at
        // fault and not the dataset.
        void (*spoil)(RunDataset &);
        const char *expected;
    };
    // The expected texts are beginnings of the description. The directory case has 243 characters,
    // which would just fill its record, but the closing separator that the writer adds makes it
    // 244.
    const Case cases[] = {
        {"OPX name", [](RunDataset &rd) { rd.SetOPXFilename("thirteen.opx1"); },
         "The OPX file name 'thirteen.opx1' has 13 characters, but a run file holds at most 12."},
        {"grid name", [](RunDataset &rd) { rd.SetGridFilename("a-longer.grid"); }, "The grid file name"},
        {"impedance name", [](RunDataset &rd) { rd.SetGroundImpedanceFilename("a-longer.imped"); },
         "The ground impedance file name"},
        {"directory", [](RunDataset &rd) { rd.SetUserCaseDirectory(K("/" + std::string(242, 'd'))); },
         "The user case directory '"},
        {"point ID",
         [](RunDataset &rd) {
             AlternativePointOfInterest a;
             a.ID = "ELEVEN-CHAR";
             rd.AddToAlternativePointsOfInterest(a);
         },
         "The point identifier 'ELEVEN-CHAR' has 11 characters, but a run file holds at most 10."},
        {"subgrid ID",
         [](RunDataset &rd) {
             Subgrid g;
             g.ParentID = "PARENT-GRID";
             rd.AddToSubgrids(g);
         },
         "The subgrid parent identifier"},
        {"wide integer",
         [](RunDataset &rd) {
             Subgrid g;
             // Written as a subtraction because 2147483648 does not fit an int literal. With its
             // sign the value takes 11 characters against 10 columns.
             g.OriginInParent.x = -2147483647 - 1;
             rd.AddToSubgrids(g);
         },
         "The subgrid origin X -2147483648 is wider than the 10 columns that a run file gives it."},
        {"far corner", [](RunDataset &rd) { rd.SetGridArea(KV_Rectangle<double>(0, 0, 3e9, 10)); },
         "The grid far corner X"},
        {"huge point",
         [](RunDataset &rd) {
             AlternativePointOfInterest a;
             // Converting a double this large to an integer type is undefined in C++, so the range
             // has to be checked before any conversion.
             a.X = 1e300;
             rd.AddToAlternativePointsOfInterest(a);
         },
         "The point X"},
        {"longitude",
         [](RunDataset &rd) {
             AlternativePointOfInterest a;
             // The magnitude takes 7 digits, a point and 12 decimals, 20 characters in all, one
             // more than the 19 columns.
             a.Longitude = -1e6;
             rd.AddToAlternativePointsOfInterest(a);
         },
         "The point longitude 1000000.000000000000 is wider than the 19 columns that a run file gives it."},
        {"declination", [](RunDataset &rd) { rd.SetGridDeclination(-180.000001); },
         "The grid declination -180 cannot be written to a run file: its magnitude must be below 180.000001 "
         "degrees."},
        {"spacing", [](RunDataset &rd) { rd.SetGridSpacing(KV_Point<double>(0.4, 10)); },
         "The grid spacing 0.4 by 10 rounds to less than 1"},
        {"run file name", nullptr, "The run file name 'longer-name.run' has 15 characters"},
    };
    for (const Case &c : cases) {
        RunDataset rd;
        rd.SetGridSpacing(KV_Point<double>(100, 100));
        if (c.spoil)
            c.spoil(rd);
        const std::string file = Dir.File(c.spoil ? "old.run" : "longer-name.run");
        // The file exists beforehand with known content. Finding "old" again after the failure
        // shows that the dataset was checked before the file was opened for writing.
        WriteFile(file, "old");
        const KV_Exception e = Thrown([&] { TESSAM::WriteRunDataset(K(file), rd); });
        EXPECT_EQ(S(e.GetName()), "Error writing RUN file") << c.what;
        const std::string description = S(e.GetDescription());
        EXPECT_EQ(description.substr(0, std::string(c.expected).size()), c.expected) << c.what;
        EXPECT_TRUE(
            description.ends_with("This error occurred while attempting to write a SONDREL Run  (.RUN) "
                                  "file named '" +
                                  file + "'"))
            << description;
        EXPECT_EQ(ReadFile(file), "old") << c.what;
    }
}

TEST_F(RunDatasetFileTest, DamagedFilesAreRefusedInFileOrder) {
    const std::string good = ReadFile(Fixture("good.run"));
    ASSERT_FALSE(good.empty());
    const std::vector<std::string> lines = Lines(good);
    struct Case {
        size_t line;
        int column; // 1-based; 0 replaces the whole line, -1 ends the file before it
        const char *text;
        const char *description;
    };
    // `line` counts from 0, unlike `column`. Keyword fields are 10 columns wide, so "COMPUTEGRID"
    // is quoted in the message as 'COMPUTEGRI'. A blank description count is an error and does not
    // read as zero.
    const Case cases[] = {
        {0, 0, "run", "A run file must start with the text 'RUN'"},
        {1, 27, "7.1", "The version number of this run file is 7.1.  Only version 7.0 runfiles can be read."},
        {1, 43, "25:61:00", "The text '25:61:00' cannot be interpreted as a valid time"},
        {1, 31, "xx-Foo-2026", "The text 'xx-Foo-2026' cannot be interpreted as a valid date"},
        {1, 59, "  ",
         "The text \"\" cannot be interpreted as a integer.\n\nThis error occurred while attempting to "
         "read columns 59 through 60 of the line\n\""},
        {6, 1, "COMPUTE   ",
         "The text 'COMPUTE' was unexpected.  Was expecting either 'COMPUTEPOI' or 'IGNOREPOI'"},
        {7, 11, "1.5x", "The text \"1.5x\" cannot be interpreted as a floating point number."},
        {8, 0, "", "The text '' was unexpected.  Was expecting either 'COMPUTETOP' or 'IGNORETOP'"},
        {9, 1, "COMPUTEGRID",
         "The text 'COMPUTEGRI' was unexpected.  Was expecting either 'COMPUTEGRD' or "
         "'IGNOREGRD'"},
        {7, -1, "", "Unexpected end of file"},
        {13, 21, "4.x", "The text \"4.x\" cannot be interpreted as a integer."},
    };
    for (const Case &c : cases) {
        std::vector<std::string> spoiled = lines;
        if (c.column < 0)
            spoiled.resize(c.line);
        else if (c.column == 0)
            spoiled[c.line] = c.text;
        else
            spoiled[c.line].replace(static_cast<size_t>(c.column - 1), std::string(c.text).size(), c.text);
        std::string text;
        for (const std::string &l : spoiled)
            text += l + "\n";
        const std::string file = Dir.File("bad.run");
        WriteFile(file, text);
        const KV_Exception e = Thrown([&] { TESSAM::ReadRunDataset(K(file)); });
        EXPECT_EQ(S(e.GetName()), "Error reading RUN file") << c.text;
        const std::string description = S(e.GetDescription());
        EXPECT_EQ(description.substr(0, std::string(c.description).size()), c.description) << c.text;
        // The ending is checked apart from the beginning, because some descriptions also quote the
        // damaged line in between.
        EXPECT_TRUE(
            description.ends_with("This error occurred while attempting to read the SONDREL Run  (.RUN) "
                                  "file '" +
                                  file + "'"))
            << description;
    }
    const KV_Exception missing = Thrown([&] { TESSAM::ReadRunDataset(K(Dir.File("missing.run"))); });
    EXPECT_NE(S(missing.GetDescription()).find("SONDREL Run  (.RUN) file '"), std::string::npos);
}

TEST_F(RunDatasetFileTest, LenientFieldsReadAsThePartnersWriteThem) {
    std::vector<std::string> lines = Lines(ReadFile(Fixture("good.run")));
    // Only the first three characters of the opening record matter, though their case does: "run"
    // is refused in the damaged-file test.
    lines[0] = "RUNX";
    lines[1].replace(58, 2, " 1");          // a right-justified count
    lines[6].replace(57, 3, "1.9");         // a count with decimals is cut to a whole number
    lines[10].replace(0, 10, "     1.5D2"); // an exponent written with D
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n"; // line feeds alone
    const std::string file = Dir.File("lenient.run");
    WriteFile(file, text);
    const RunDataset rd = TESSAM::ReadRunDataset(K(file));
    // Trailing blanks of the 60-column record are part of the description that is read.
    EXPECT_EQ(S(rd.GetCaseDescription()), Pad("A good case", 60));
    EXPECT_EQ(S(rd.GetAlternativePointsOfInterest().GetHead()->Value.ID), "P1");
    EXPECT_EQ(rd.GetAlternativePointsOfInterest().GetHead()->Value.Longitude, -116.45979);
    // D works like E in the exponent, so 1.5D2 is 150. The rectangle holds the lower corner and
    // the size: a width of 850 puts the other X at 1000.
    EXPECT_EQ(rd.GetGridArea(), KV_Rectangle<double>(150, -1000, 850, 2000)) << "corners in either order";
    EXPECT_EQ(rd.GetGridDeclination(), -2);
    EXPECT_EQ(rd.GetSubgrids().GetHead()->Value.NumPoints, KV_Point<int32_t>(7, 9));
    EXPECT_EQ(S(rd.GetFullOPXFilename().GetPathName()), "/cases/good/good.opx");
}

TEST_F(RunDatasetFileTest, EveryTruncationReadsOrFailsCleanly) {
    const std::string good = ReadFile(Fixture("good.run"));
    const std::string file = Dir.File("cut.run");
    // Counts the successful reads, since a reader that threw for each length would otherwise pass
    // this test.
    int read = 0;
    for (size_t n = 0; n <= good.size(); ++n) {
        WriteFile(file, good.substr(0, n));
        // As in the log test, a failure is acceptable only as a KV_Exception; another exception
        // type ends the test.
        try {
            TESSAM::ReadRunDataset(K(file));
            ++read;
        } catch (const KV_Exception &) {
        }
    }
    EXPECT_GT(read, 0) << "the whole file, at least, reads";
}

TEST_F(RunDatasetFileTest, Recognition) {
    // One candidate for each reason: the right text, the wrong case, and a file shorter than the
    // three characters needed. A missing file also gives false and does not throw.
    const std::string yes = Dir.File("yes.run"), no = Dir.File("no.run"), shortFile = Dir.File("short.run");
    WriteFile(yes, "RUN\r\n");
    WriteFile(no, "run\r\n");
    WriteFile(shortFile, "RU");
    EXPECT_TRUE(TESSAM::ContainsRunDataset(K(yes)));
    EXPECT_FALSE(TESSAM::ContainsRunDataset(K(no)));
    EXPECT_FALSE(TESSAM::ContainsRunDataset(K(shortFile)));
    EXPECT_FALSE(TESSAM::ContainsRunDataset(K(Dir.File("missing.run"))));
}

TEST_F(RunDatasetFileTest, SavingReplacesTheWholeFileOrFailsWithItsName) {
    RunDataset big;
    big.SetComputeGrid(false);
    for (int i = 0; i < 50; ++i)
        big.AddToAlternativePointsOfInterest(AlternativePointOfInterest());
    RunDataset small;
    small.SetComputeGrid(false);
    // The first file holds 50 point records more than the second, so leftovers would show up in
    // the line count if saving did not cut the old file off.
    const std::string file = Write(big, "case.run");
    Write(small, "case.run");
    // Eleven records remain with no points and no grid: RUN, header, one description line,
    // directory, two file names, the three compute or ignore records, MAP and ENDRUN.
    EXPECT_EQ(Lines(ReadFile(file)).size(), 11u) << "no line of the longer file is left behind";

    // The writer does not create missing folders, so opening fails, and the error must still name
    // the file.
    const std::string missing = Dir.File("no-such-folder/case.run");
    const KV_Exception e = Thrown([&] { TESSAM::WriteRunDataset(K(missing), small); });
    EXPECT_TRUE(
        S(e.GetDescription())
            .ends_with("This error occurred while attempting to write a SONDREL Run  (.RUN) file named '" +
                       missing + "'"))
        << S(e.GetDescription());
}

} // namespace
