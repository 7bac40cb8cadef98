// The route model's input file: the whole file of the airspace case against a committed copy, the
// table layout and number forms the reader relies on, the refusals that stop a run, and the INX file
// that joins the input with the noise-data deck.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "SondrelTempFolder.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_CreateINSFile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_WarningSet.h"
#include "Dravik_ZephalRecords.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines that follow the first line equal to the key line, as many as asked.
std::vector<std::string> LinesAfter(const std::vector<std::string> &lines, const std::string &key, size_t n) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == key)
            return std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1,
                                            lines.begin() +
                                                static_cast<long>(std::min(lines.size(), i + 1 + n)));
    return {};
}

std::vector<std::string> ErrorTexts(const Dravik_MessageSetGenerator &generator) {
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        if (it.Value().Category == Dravik_MessageCategory_Error)
            texts.push_back(Text(it.Value().Description));
    return texts;
}

class INSFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "insfile-XXXXXX").string();
        Folder = sondrel_test::MadeTempFolder(pattern);
        Case = &FreshCurrentCase();
    }
    void TearDown() override { fs::remove_all(Folder); }

    KV_FileName File(const char *name) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / name).c_str());
    }
    fs::path Ins() const { return Folder / "case.ins"; }

    // Writes the INS file of the case as it stands and answers its lines.
    std::vector<std::string> Write() {
        const Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
        try {
            Dravik_CreateINSFile(File("case.ins"), *Case, requests, Messages);
        } catch (const KV_CancelCurrentOperationException &) {
            ADD_FAILURE() << "cancelled: " << (ErrorTexts(Messages).empty() ? "" : ErrorTexts(Messages)[0]);
        }
        return Lines(ReadFileBytes(Ins()));
    }

    KV_Point<double> AtFeet(double x, double y) {
        return Dravik_GetINSFileXYToStoreageTransformation(*Case).Transform(KV_Point<double>(x, y));
    }

    // The route model's noise database is read from the suite tree.
    SuiteTreeScope Tree;
    fs::path Folder;
    Dravik_Case *Case = nullptr;
    Dravik_MessageSetGenerator Messages;
};

// The airspace case's file is the committed one, line for line, apart from the creation stamp.
TEST_F(INSFileTest, TheAirspaceCaseWritesTheCommittedFile) {
    AddAirspaceOperations(*Case);
    Dravik_GetSite(*Case)->SetContact_Name("  Range Office  ");
    Dravik_GetSite(*Case)->SetContact_Fax("   ");
    const std::vector<std::string> written = Write();
    std::vector<std::string> expected =
        Lines(ReadFileBytes(fs::path(SONDREL_TEST_DATA_DIR) / "runs" / "airspace.ins"));
    ASSERT_GT(written.size(), 5u);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written[4].starts_with("#  Created by ")) << written[4];
    EXPECT_TRUE(written[4].ends_with(".")) << written[4];
    expected[4] = written[4];
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    const std::string bytes = ReadFileBytes(Ins());
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\n") && !bytes.ends_with("\n\n"));
    EXPECT_TRUE(ErrorTexts(Messages).empty());
}

TEST_F(INSFileTest, TheCreationLineNamesTheProgramVersionAndBuild) {
    const std::vector<std::string> lines = Write();
    const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
    const std::string start = "#  Created by " + Text(metrics->GetAppName()) + " " +
                              Text(metrics->GetAppVersion()) + ", build " +
                              std::to_string(metrics->GetAppBuildNumber()) + ", at ";
    ASSERT_GT(lines.size(), 4u);
    EXPECT_TRUE(lines[4].starts_with(start)) << lines[4];
    EXPECT_NE(lines[4].find(" on "), std::string::npos);
}

// Header cells are centred with an odd blank to the left; the rule line is one longer than the
// header lines; names are left-justified and numbers right-justified.
TEST_F(INSFileTest, TablesCentreHeadersAndJustifyCells) {
    Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(*Case);
    point->SetInstanceName("P");
    point->SetLocation(AtFeet(-1234, 56));
    Dravik_Chunk_PointOfInterest *longer = Dravik_AddPointOfInterest(*Case);
    longer->SetInstanceName("SCHOOLS");
    longer->SetLocation(AtFeet(7, -8));
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(LinesAfter(lines, "SPECIFIC CALCULATION POINTS", 8),
              (std::vector<std::string>{"", "Number of Specific Calculation Points = 2", "",
                                        "#    Name      X      Y ", "#             (ft)  (ft)",
                                        "#------------------------", "  \"P\"        -1234    56",
                                        "  \"SCHOOLS\"      7    -8"}));
}

TEST_F(INSFileTest, EmptySectionsWriteTheirCountHeaderAndRule) {
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(LinesAfter(lines, "AVOIDANCE AREAS", 8), (std::vector<std::string>{
                                                           "",
                                                           "Number of Avoidance Areas = 0",
                                                           "",
                                                           "# Name    X     Y   Radius   Ceiling",
                                                           "#       (ft)  (ft)   (ft)   (ft AGL)",
                                                           "#------------------------------------",
                                                           "",
                                                           "",
                                                       }));
    EXPECT_EQ(LinesAfter(lines, "MOA OPERATION SETS", 3),
              (std::vector<std::string>{"", "Number of MOA Operation Sets = 0", ""}));
    EXPECT_EQ(lines.back(), "Number of MTR Operation Sets = 0");
}

// The case section's numbers: rounding with halves down, six significant digits with an exponent
// from a million, ten digits for the reference point.
TEST_F(INSFileTest, TheCaseSectionWritesItsNumbersInTheReadersForms) {
    Dravik_Chunk_Site *site = Dravik_GetSite(*Case);
    site->SetReferencePointLocation(KV_Point<double>(-117.123456789, 34.5));
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(*Case);
    grid->SetCenterLocation(KV_Point<double>(0, 0));
    grid->SetSpacing(KV_Point<double>(500, 500));
    grid->SetNumPoints(KV_Point<int32_t>(101, 81));
    const std::vector<std::string> lines = Write();
    const std::vector<std::string> caseLines = LinesAfter(lines, "CASE", 27);
    ASSERT_EQ(caseLines.size(), 27u);
    EXPECT_EQ(caseLines[1], "Noise Metric = LDN");
    EXPECT_EQ(caseLines[3], "Reference Point Longitude (deg east) = -117.1234568");
    EXPECT_EQ(caseLines[4], "Reference Point Latitude (deg north) = 34.5");
    EXPECT_EQ((std::vector<std::string>(caseLines.begin() + 9, caseLines.begin() + 16)),
              (std::vector<std::string>{"Grid Left X (ft)  = -82021", "Grid Right X (ft) = 82021",
                                        "Grid Lower Y (ft) = -65617", "Grid Upper Y (ft) = 65617", "",
                                        "Num X Grid Points = 101", "Num Y Grid Points = 81"}));
    EXPECT_EQ(caseLines[25], "Calculate Grid            = YES");
    EXPECT_EQ(caseLines[26], "Calculate Specific Points = YES");

    // Half a foot east of the reference point rounds to 0, half a foot west to -1, and a point
    // 2,500,000.2 ft east is written in exponent form.
    struct Placement {
        double X;
        const char *Written;
    };
    for (const Placement &p :
         {Placement{100.4, "100"}, Placement{-0.6, "-1"}, Placement{2500000.2, "2.5E6"}}) {
        Case = &FreshCurrentCase();
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(*Case);
        point->SetInstanceName("P");
        point->SetLocation(AtFeet(p.X, 0));
        const std::vector<std::string> rows = LinesAfter(Write(), "SPECIFIC CALCULATION POINTS", 7);
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_NE(rows[6].find(std::string("  ") + p.Written + "  "), std::string::npos) << rows[6];
    }
}

// The flying days of a month keep the decimals the site holds, which the model reads: whole days as
// before, a fraction with its six decimals, the smallest the site takes in exponent form.
TEST_F(INSFileTest, TheFlyingDaysKeepTheirFraction) {
    const struct {
        double Days;
        const char *Written;
    } cases[] = {{30, "30"}, {21.5, "21.5"}, {21.123456, "21.123456"}, {0.000001, "1E-6"}};
    for (const auto &c : cases) {
        Case = &FreshCurrentCase();
        Dravik_GetSite(*Case)->SetAverageFlyingDaysPerMonth(c.Days);
        const std::vector<std::string> caseLines = LinesAfter(Write(), "CASE", 27);
        ASSERT_EQ(caseLines.size(), 27u);
        EXPECT_EQ(caseLines[21], std::string("Average Flying Days per Month = ") + c.Written) << c.Days;
    }
}

// The deck's header names the case and the site as the case holds them, and the import of the deck
// takes them back, letters beyond ASCII, quotes and a scenario's name included.
TEST_F(INSFileTest, TheHeaderNamesImportBackAsTheCaseHoldsThem) {
    const char *const names[] = {"Study - Baseline Scenario", "Say \"Hi\" & \xC4\xFC's \\ - Night Scenario",
                                 ""};
    for (const char *name : names) {
        Case = &FreshCurrentCase();
        Dravik_GetSite(*Case)->SetCaseName(name);
        Dravik_GetSite(*Case)->SetSiteName(KV_String(name) + " field");
        const std::vector<std::string> lines = Write();
        ASSERT_GT(lines.size(), 7u);
        EXPECT_EQ(lines[6], std::string("#  Dravik Case Name =  ") + name);
        Dravik_Case imported;
        Dravik_WarningSet warnings;
        Dravik_ReadCase_Rivvel3(File("case.ins"), imported, warnings);
        EXPECT_EQ(Text(Dravik_GetSite(imported)->GetCaseName()), name);
        EXPECT_EQ(Text(Dravik_GetSite(imported)->GetSiteName()), std::string(name) + " field");
    }
}

// A stop leaves no INS file (an earlier one included) and names the cause.
TEST_F(INSFileTest, RefusalsStopTheRunWithTheirErrorAndLeaveNoFile) {
    struct Refusal {
        const char *What;
        std::function<void(Dravik_Case &)> Make;
        const char *Error;
    };
    const std::vector<Refusal> refusals = {
        {"metric", [](Dravik_Case &c) { Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_NEF); },
         "The NEF noise metric is not supported by the Rivvel noise model."},
        {"quote",
         [](Dravik_Case &c) {
             AddAirspaceOperations(c);
             Dravik_GetMilitaryOperatingArea(KV_String("MOA1"), c)->SetInstanceName("MOA\"1");
         },
         "The name \"MOA\"1\" holds the character '\"', which the Rivvel input file cannot hold in a name. "
         "Rename it to run Rivvel."},
        {"aircraft",
         [](Dravik_Case &c) {
             AddAirspaceOperations(c);
             Dravik_GetTrainingProfile(KV_String("LOOSE"), c)->SetAircraft("ZX-99");
         },
         "The airspace profile \"LOOSE\" flies the aircraft \"ZX-99\", which the Rivvel noise database does "
         "not hold."},
    };
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.What);
        Case = &FreshCurrentCase();
        refusal.Make(*Case);
        WriteFileBytes(Ins(), "RIVVEL INPUT FILE\nfrom an earlier run\n");
        Dravik_MessageSetGenerator messages;
        const Dravik_ZephalRecordSet requests(*Case, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
        EXPECT_THROW(Dravik_CreateINSFile(File("case.ins"), *Case, requests, messages),
                     KV_CancelCurrentOperationException);
        EXPECT_EQ(ErrorTexts(messages), std::vector<std::string>{refusal.Error});
        EXPECT_FALSE(fs::exists(Ins()));
    }
}

// A band's share is its weight over the profile's, so a weight as large as a double holds is a share
// of 100 %, not the "+INF" of its product with 100 that stopped Rivvel's read of the mission.
TEST_F(INSFileTest, ABandOfTheLargestWeightIsItsProfilesWholeShare) {
    AddAirspaceOperations(*Case);
    size_t changed = 0;
    for (auto it = Dravik_GetTrainingProfiles(*Case); it.IsValid(); it.Increment()) {
        KV_Array<Dravik_TrainingProfileAltitudeBand> bands = it.Value()->GetAltitudeBands();
        if (bands.GetLength() != 1)
            continue;
        bands[0].SetRelativeUtilization(1e308);
        it.Value()->SetAltitudeBands(bands);
        ++changed;
    }
    ASSERT_GT(changed, 0u);
    const std::vector<std::string> lines = Write();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "       492      1969          100"), lines.end());
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("INF"), std::string::npos) << line;
}

// The INX file: both parts trimmed, line feeds only, four empty lines between, "ENDNOISE" last.
TEST_F(INSFileTest, TheINXFileJoinsTheTrimmedInputAndDeck) {
    WriteFileBytes(Folder / "case.ins", "\n  RIVVEL INPUT FILE\n\nVersion = 3.0\n\n\n\n");
    WriteFileBytes(Folder / "case.o10", "FLIGHTNOISE extra\r\nRV1001\r\n\r\n");
    Dravik_CreateINXFile(File("case.ins"), File("case.o10"), File("case.inx"));
    EXPECT_EQ(ReadFileBytes(Folder / "case.inx"),
              "RIVVEL INPUT FILE\n\nVersion = 3.0\n\n\n\n\nFLIGHTNOISE extra\nRV1001\nENDNOISE\n");

    struct BadInput {
        const char *Ins, *Deck;
        const char *Title;
    };
    for (const BadInput &bad : {BadInput{"RIVVEL INPUT FILE\n", "flightnoise\n", "Missing file prefix"},
                                BadInput{"RIVVEL INPUT FILE\n", "", "Missing file prefix"},
                                BadInput{"CASE\n", "FLIGHTNOISE\n", "Missing file prefix"},
                                BadInput{"RIVVEL INPUT FILE\n", nullptr, "File not found"}}) {
        WriteFileBytes(Folder / "case.inx", "old");
        WriteFileBytes(Folder / "case.ins", bad.Ins);
        fs::remove(Folder / "case.o10");
        if (bad.Deck)
            WriteFileBytes(Folder / "case.o10", bad.Deck);
        try {
            Dravik_CreateINXFile(File("case.ins"), File("case.o10"), File("case.inx"));
            ADD_FAILURE() << "no exception for " << bad.Ins << "/" << (bad.Deck ? bad.Deck : "(none)");
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), bad.Title);
        }
        EXPECT_FALSE(fs::exists(Folder / "case.inx"));
    }
}

} // namespace
