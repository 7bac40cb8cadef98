// The run file a model run writes: its records and columns from the run, grid and subgrid settings,
// the permanent names from column 81 as the run file reader takes them back, the profile a metric
// needs, fields that cannot hold their value, and the line ends.

#include "FlightProfileTestSupport.h"
#include "SondrelTempFolder.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Message.h"
#include "Dravik_RunNoiseModels.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "TESSAM_RunDatasetFile.h"

#include "SondrelProgramText.h"

#include "w32si_codepage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, a fresh current case and a full set of file names. A
// test changes Case or Names first and then calls Write, which keeps the raw text in Bytes and any
// complaints in Messages.
class RunFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "runfile-XXXXXX").string();
        Folder = sondrel_test::MadeTempFolder(pattern);
        Case = &FreshCurrentCase();
        // Each entry pairs the short temporary name, which goes into the fixed columns, with the
        // permanent name, which follows from column 81.
        Names.Operations = {"tempdrvk.opx", Permanent("Case one.opx")};
        Names.Grid = {"tempdrvk.grd", Permanent("Case one.grd")};
        Names.PointsOfInterest = {"tempdrvk.poi", Permanent("Case one.poi")};
        Names.Log = {"tempdrvk.log", Permanent("Case one.log")};
        // The terrain files have no permanent name here, because terrain is off unless a test
        // switches it on.
        Names.Elevation = {"tempdrvk.elv", KV_FileName()};
        Names.Impedance = {"tempdrvk.imp", KV_FileName()};
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(*Case);
        // Eleven points 100 m apart and 21 points 50 m apart both span 1000 m, so the grid covers
        // 500 to 1500 m in x and 1500 to 2500 m in y.
        grid->SetCenterLocation(KV_Point<double>(1000, 2000));
        grid->SetSpacing(KV_Point<double>(100, 50));
        grid->SetNumPoints(KV_Point<int32_t>(11, 21));
        Dravik_GetRun(*Case)->SetGrid_Compute(true);
    }
    void TearDown() override { fs::remove_all(Folder); }

    KV_FileName Permanent(const std::string &name) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / name).c_str());
    }
    fs::path RunFilePath() const { return Folder / "tempdrvk.run"; }
    KV_FileName RunFile() const { return KV_FileName(sondrel_test::ProgramPath(RunFilePath()).c_str()); }

    // Writes the run file and answers its lines.
    std::vector<std::string> Write(Dravik_NoiseModelIdType model = Dravik_NoiseModelId_Tessam) {
        Dravik_WriteRunFile(model, *Case, RunFile(), Names, Messages);
        // Binary mode keeps the line ends as they were written, so that Bytes can be searched for
        // carriage returns.
        std::ifstream in(RunFilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Bytes = text.str();
        std::vector<std::string> lines;
        std::string line;
        std::istringstream split(Bytes);
        // Splits at line feeds and drops them. The line feed at the end of the file does not add
        // an empty last line.
        while (std::getline(split, line))
            lines.push_back(line);
        return lines;
    }

    // Columns are counted from 1 and both ends are included: 21 to 32 becomes substr(20, 12).
    // Lines have their trailing blanks removed, so one may end before the first column asked for;
    // that gives an empty string, where substr alone would throw.
    static std::string Columns(const std::string &line, size_t first, size_t last) {
        return first - 1 < line.size() ? line.substr(first - 1, last - first + 1) : std::string();
    }

    fs::path Folder;
    Dravik_Case *Case = nullptr;
    Dravik_RunFileNames Names;
    Dravik_MessageSetGenerator Messages;
    std::string Bytes;
};

// In feet, 500, 1500 and 2500 m are 1640.4, 4921.3 and 8202.1, and the spacings are 328.1 and
// 164.0. Each is rounded to a whole number and set right-aligned in ten columns.
TEST_F(RunFileTest, TheWorkedGridGivesItsAreaAndSpacingInWholeFeet) {
    const std::vector<std::string> lines = Write();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[8].substr(0, 10), "COMPUTEGRD");
    EXPECT_EQ(Columns(lines[8], 21, 32), "tempdrvk.grd");
    EXPECT_EQ(lines[9], "      1640      4921      4921      8202");
    EXPECT_EQ(lines[10], "       328       164        0W");
    EXPECT_EQ(lines[11], "MAP                0");
    EXPECT_EQ(lines[12], "ENDRUN");
    EXPECT_EQ(lines[13], "");
}

TEST_F(RunFileTest, HeaderFileNamesAndSwitchesStandInTheirColumns) {
    Dravik_GetRun(*Case)->SetPointOfInterest_Compute(true);
    Dravik_GetRun(*Case)->SetPointOfInterest_Ranking(PointOfInterestRanking_Event);
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(lines[0], "RUN");
    EXPECT_EQ(Columns(lines[1], 1, 12), "tempdrvk.run");
    EXPECT_EQ(Columns(lines[1], 27, 29), "7.0");
    EXPECT_EQ(Columns(lines[1], 55, 60), "     1");
    EXPECT_EQ(lines[2], "Dravik run file");
    EXPECT_EQ(lines[3], "");
    // The short name is padded to 80 columns, so that the permanent name starts exactly at column
    // 81.
    EXPECT_EQ(Columns(lines[4], 1, 80), std::string("tempdrvk.opx") + std::string(68, ' '));
    EXPECT_EQ(lines[4].substr(80), Permanent("Case one.opx").GetAbsolutePathName().GetCharPtr());
    EXPECT_EQ(Columns(lines[5], 1, 12), "tempdrvk.log");
    EXPECT_EQ(Columns(lines[6], 1, 10), "COMPUTEPOI");
    EXPECT_EQ(Columns(lines[6], 21, 32), "tempdrvk.poi");
    EXPECT_EQ(Columns(lines[6], 46, 50), "EVENT");
    EXPECT_EQ(Columns(lines[6], 55, 60), "     0");
    // Without terrain the names of the copies still stand, and nothing follows them.
    EXPECT_EQ(lines[7], "IGNORETOP           tempdrvk.elv        tempdrvk.imp");
    // The blanks after DNL are still there because the permanent grid name follows on the same
    // line.
    EXPECT_EQ(Columns(lines[8], 46, 54), "DNL      ");
}

// Writes with terrain on and reads the file back, so the writer and TESSAM::ReadRunDataset have to
// agree on the columns.
TEST_F(RunFileTest, TheRunFileReaderTakesThePermanentNamesFromColumn81) {
    Dravik_GetRun(*Case)->SetElevationAndImpedance_Use(true);
    Names.Elevation.Permanent = Permanent("terrain.elv");
    Names.Impedance.Permanent = Permanent("terrain.imp");
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Columns(lines[7], 1, 10), "COMPUTETOP");
    // The elevation name has the 250 columns from 81 to 330, so the impedance name starts at
    // column 331, which is index 330.
    EXPECT_EQ(lines[7].substr(330), Permanent("terrain.imp").GetAbsolutePathName().GetCharPtr());
    const TESSAM::RunDataset read = TESSAM::ReadRunDataset(RunFile());
    EXPECT_EQ(read.GetOPXFilename(), "tempdrvk.opx");
    EXPECT_EQ(read.GetFullOPXFilename().GetPathName(), Permanent("Case one.opx").GetAbsolutePathName());
    EXPECT_EQ(read.GetFullLOGFilename().GetPathName(), Permanent("Case one.log").GetAbsolutePathName());
    EXPECT_EQ(read.GetFullPOIFilename().GetPathName(), Permanent("Case one.poi").GetAbsolutePathName());
    EXPECT_EQ(read.GetFullGridFilename().GetPathName(), Permanent("Case one.grd").GetAbsolutePathName());
    EXPECT_EQ(read.GetFullTopographyFilename().GetPathName(), Permanent("terrain.elv").GetAbsolutePathName());
    EXPECT_EQ(read.GetFullGroundImpedanceFilename().GetPathName(),
              Permanent("terrain.imp").GetAbsolutePathName());
    EXPECT_TRUE(read.GetUseTopography());
    // The reader returns the whole feet of the file, not the exact conversion of 100 m and 50 m.
    EXPECT_EQ(read.GetGridSpacing(), KV_Point<double>(328, 164));
}

// The long names are for the user: a folder's double quote and backslash stand in them as
// themselves (once as the bytes the programs hold them by), and the reader takes them back as
// letters of the name, so the plotter still finds the files by them.
TEST_F(RunFileTest, ALongNameShowsAFoldersQuoteAndBackslashAndReadsBackAsThatFile) {
    fs::create_directories(Folder / "F\"o\\l");
    std::string held; // the name as the programs hold a name the system gave
    // The folder's name is converted first, because KV_FileName takes the programs' form of a name
    // and not the system's.
    ASSERT_TRUE(W32SI_SystemNameToCodePage((Folder / "F\"o\\l" / "Case one.opx").string(), &held));
    const KV_FileName permanent(held.c_str());
    Names.Operations.Permanent = permanent;
    const std::vector<std::string> lines = Write();
    // Finds the record by its short name at the start of the line instead of by its position.
    const auto opx = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string &l) { return l.starts_with("tempdrvk.opx"); });
    ASSERT_NE(opx, lines.end());
    EXPECT_TRUE(opx->ends_with("/F\"o\\l/Case one.opx")) << *opx;
    // The two bytes belong to the held form only, so neither may reach the file.
    EXPECT_EQ(Bytes.find_first_of("\x81\x8D"), std::string::npos);
    const TESSAM::RunDataset read = TESSAM::ReadRunDataset(RunFile());
    // Reading turns the name back into the held form, so it equals the name that was passed in.
    EXPECT_EQ(read.GetFullOPXFilename().GetPathName(), permanent.GetAbsolutePathName());
}

// Works on Bytes and not on the returned lines, since splitting has already removed the line ends.
// Single empty lines are allowed, two in a row are not.
TEST_F(RunFileTest, EveryLineEndsInOneLineFeedWithoutTrailingBlanks) {
    Write(Dravik_NoiseModelId_Orvat);
    ASSERT_FALSE(Bytes.empty());
    EXPECT_EQ(Bytes.find('\r'), std::string::npos);
    EXPECT_EQ(Bytes.back(), '\n');
    EXPECT_EQ(Bytes.find(" \n"), std::string::npos);
    EXPECT_EQ(Bytes.find("\n\n\n"), std::string::npos);
    const std::string opx = Permanent("Case one.opx").GetAbsolutePathName().GetCharPtr();
    EXPECT_NE(
        Bytes.find("ENDRUN\n\nNote: This Orvat RUN file was created by Dravik. It cannot be used to run "
                   "Orvat\n"),
        std::string::npos);
    // The note pairs the temporary file with its permanent name, which is followed by a full stop.
    EXPECT_NE(Bytes.find("is the temporary file used for the permanent OPX file\n" + opx + ".\n"),
              std::string::npos);
    EXPECT_TRUE(Bytes.ends_with("from within Dravik, you can ignore this whole issue, as Dravik\n"
                                "automatically manages the temporary files.\n"));
}

// The parent is the nearest earlier subgrid one level up, or 0 for level 1, which lies in the main
// grid. Levels 1, 2, 2, 1, 2 give parents 0, 1, 1, 0, 4: the fifth belongs to the fourth, not to
// the first.
TEST_F(RunFileTest, SubgridsNameTheirParentsInOrvatFilesOnly) {
    KV_Array<Dravik_Subgrid> subgrids;
    for (int32_t level : {1, 2, 2, 1, 2}) {
        Dravik_Subgrid s;
        s.SetNestLevel(level);
        s.SetOriginInParent(KV_Point<int32_t>(level, 7));
        s.SetNumPoints(KV_Point<int32_t>(5, 9));
        // Lengthens the array by one and fills the new element with this subgrid.
        subgrids.SetLength(subgrids.GetLength() + 1, s);
    }
    Dravik_GetGrid(*Case)->SetSubgrids(subgrids);

    const std::vector<std::string> orvat = Write(Dravik_NoiseModelId_Orvat);
    ASSERT_GE(orvat.size(), 17u);
    EXPECT_EQ(orvat[11], "SUBGRIDS           5");
    const int parents[] = {0, 1, 1, 0, 4};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Builds the first two fields of a record, the subgrid's number counted from 1 and its
        // parent. The width has to be set again for each value, because a stream resets it after
        // every output.
        std::ostringstream expected;
        expected.width(10);
        expected << i + 1;
        expected.width(10);
        expected << parents[i];
        EXPECT_EQ(orvat[static_cast<size_t>(12 + i)].substr(0, 20), expected.str());
    }
    // After the number and the parent come the origin in the parent, 1 and 7, and the numbers of
    // points, 5 and 9.
    EXPECT_EQ(orvat[12], "         1         0         1         7         5         9");
    EXPECT_EQ(orvat[17].substr(0, 3), "MAP");

    // For these models the records are left out entirely, so the MAP line takes the place of the
    // SUBGRIDS line.
    for (Dravik_NoiseModelIdType model : {Dravik_NoiseModelId_Tessam, Dravik_NoiseModelId_Kaldo}) {
        const std::vector<std::string> lines = Write(model);
        EXPECT_EQ(lines[11].substr(0, 3), "MAP") << Dravik_NoiseModelIdToName(model).GetCharPtr();
    }
}

TEST_F(RunFileTest, ASubgridThatSkipsALevelIsRefusedBeforeAnyFileIsWritten) {
    KV_Array<Dravik_Subgrid> subgrids;
    // Level 3 directly after level 1 has no level 2 subgrid to be its parent.
    for (int32_t level : {1, 3}) {
        Dravik_Subgrid s;
        s.SetNestLevel(level);
        subgrids.SetLength(subgrids.GetLength() + 1, s);
    }
    Dravik_GetGrid(*Case)->SetSubgrids(subgrids);
    // The exception only cancels the operation; the reason for it is in Messages.
    EXPECT_THROW(Write(Dravik_NoiseModelId_Orvat), KV_CancelCurrentOperationException);
    EXPECT_FALSE(fs::exists(RunFilePath()));
    EXPECT_TRUE(Messages.ContainsErrors());
}

// A case may hold any finite number; one too large for any integer was written as the lowest
// 64-bit integer.
TEST_F(RunFileTest, AGridSpacingNoIntegerHoldsIsRefusedAndWritesNoRunFile) {
    // The minimum x lies five spacings below the centre, about -5e308, which is beyond even a
    // double. It has to be refused before the conversion to an integer.
    Dravik_GetGrid(*Case)->SetSpacing(KV_Point<double>(1e308, 50));
    try {
        Write();
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Value Out of Range");
        EXPECT_TRUE(e.GetDescription().Contains("grid minimum x")) << e.GetDescription().GetCharPtr();
    }
    EXPECT_FALSE(fs::exists(RunFilePath()));
}

// With the grid off, the area and spacing records are missing too, so MAP follows directly.
// Nothing comes after the metric, and its padding is trimmed.
TEST_F(RunFileTest, WithoutGridTheGridLineCarriesOnlyTheMetric) {
    Dravik_GetRun(*Case)->SetGrid_Compute(false);
    const std::vector<std::string> lines = Write(Dravik_NoiseModelId_Orvat);
    EXPECT_EQ(lines[8], "IGNOREGRD                                    DNL");
    EXPECT_EQ(lines[9].substr(0, 3), "MAP");
}

// The name has twelve characters and its field, columns 55 to 64, has ten. Writing simply cuts it,
// with no ~1 suffix.
TEST_F(RunFileTest, AMetricOfAProfileNamesTheProfileCutToTenCharacters) {
    Dravik_Chunk_FlightProfile *profile = AddProfile(*Case, example::TessamFixedWing, {Point({})});
    profile->SetInstanceName("DEPARTURE123");
    Dravik_Chunk_Run *run = Dravik_GetRun(*Case);
    run->SetNoiseMetric(TESSAM_NoiseMetric_SEL);
    run->SetNoiseMetric_AdditionalFlightProfileParameter(profile->GetInstanceId());
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Columns(lines[8], 55, 64), "DEPARTURE1");
}

// SEL needs a flight profile and none has been selected. The profile is looked up before the file
// is made, so no partial run file is left behind.
TEST_F(RunFileTest, AMissingProfileStopsTheRunAndWritesNoRunFile) {
    Dravik_GetRun(*Case)->SetNoiseMetric(TESSAM_NoiseMetric_SEL);
    try {
        Write();
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Missing Profile");
        EXPECT_TRUE(e.GetDescription().BeginsWith("The "));
        EXPECT_TRUE(
            e.GetDescription().Contains("noise metric was selected, but the selected flight profile could "
                                        "not be found.  Things to check:\nHas a profile been selected on "
                                        "Dravik's Run page?\n"));
    }
    EXPECT_FALSE(fs::exists(RunFilePath()));
}

TEST_F(RunFileTest, APermanentNameOverItsFieldIsRefusedAndLeavesTheOldFile) {
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before Write runs.
    std::ofstream(RunFilePath()) << "old";
    // The file name alone has 264 characters, more than the 250 columns from 81 to 330, however
    // short the folder is.
    Names.Grid.Permanent = Permanent(std::string(260, 'g') + ".grd");
    EXPECT_THROW(Write(), KV_CancelCurrentOperationException);
    const Dravik_MessageSet set = Messages.GetMessageSet();
    ASSERT_TRUE(set.GetMessages().IsValid());
    EXPECT_TRUE(set.GetMessages().Value().Description.Contains("columns 81-330"));
    std::ifstream in(RunFilePath());
    std::string old;
    in >> old;
    // The lengths are checked before the file is opened for writing, which would have emptied it.
    EXPECT_EQ(old, "old");
}

} // namespace
