// The input files of one attack run and the run of the run-definition program: the attack profile
// and the input deck written in the Brisan folder of the test's own suite tree, and the stand-in
// Quorlin's probability file judged by its presence and its two marker texts.

#include "DravikRunTestSupport.h"
#include "TerrainTestSupport.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_RunBrisan.h"

#include "KV_Exception.h"
#include "KV_TemporaryDirectoryChange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The lines of a file whose every line ends with carriage return and line feed; a line without its
// carriage return keeps the mark "<LF only>".
std::vector<std::string> CrlfLines(const fs::path &file) {
    std::vector<std::string> lines = Lines(ReadFileBytes(file));
    for (std::string &line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        else
            line += "<LF only>";
    return lines;
}

// A suite tree with the built Brisan folder and the stand-in Quorlin, the Brisan folder current, and
// a case with one attack run on a target near the site's reference point.
class AttackRunFiles : public ::testing::Test {
protected:
    SuiteTreeScope Tree;
    fs::path Brisan = Tree.Root() / "brisan";
    Dravik_Case &Case = MakeAirfieldCase();
    Dravik_Chunk_Target *Target = nullptr;
    Dravik_Chunk_AttackRun *Run = nullptr;

    AttackRunFiles() {
        fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan", Brisan, fs::copy_options::recursive);
        fs::copy_file(fs::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin", Brisan / "Quorlin");
        Target = Dravik_AddTarget(Case);
        Target->SetInstanceName("RANGE TARGET");
        // Plane coordinates reach the writer through the projection, so they are only near these
        // values: 12.6 must round up and -12.6 down, not be truncated toward zero.
        Target->SetLocation(ToStorage({12.6, -12.6}));
        Target->SetHeight(10.9);
        Run = Dravik_AddAttackRun(Case);
        Run->SetInstanceName("PASS1");
        Run->SetAircraft("GX-10 GUNSHIP");
        Run->SetMunition("CANNON A");
        Run->SetTarget(Target->GetInstanceId());
        Run->SetNominalHeading(350);
        Run->SetRightOffset(20);
        Run->SetLeftOffset(10);
        Run->SetStartFireRange(1200);
        Run->SetNominalRange(900);
        Run->SetCeaseFireRange(600);
        Run->SetMinFiringAngle(5);
        Run->SetMaxFiringAngle(25);
        Run->SetMinFiringHeight(100);
        Run->SetMaxFiringHeight(500);
        Run->SetSigma(0.15);
        Dravik_GetSite(Case)->SetMagneticDeclination(15);
    }

    std::vector<std::string> Profile() {
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        CreateAirGunneryProfileFile("tempdrvk.agp", Run, Case, "tempdrvk.elv", "tempdrvk.imp",
                                    "tempdrvk.rcvr");
        return CrlfLines(Brisan / "tempdrvk.agp");
    }
    std::vector<std::string> Deck() {
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        CreateInputDeckFile("tempdrvk.dek", Case, "tempdrvk.prb", "tempdrvk.grd");
        return CrlfLines(Brisan / "tempdrvk.dek");
    }
};

TEST_F(AttackRunFiles, ProfileCarriesTheAttackRunInItsColumns) {
    Profile();
    EXPECT_EQ(ReadFileBytes(Brisan / "tempdrvk.agp"),
              " Air Gunnery Profile\r\n"
              "Aircraft:  GX-10 GUNSHIP\r\n"
              "Profile:  PASS1\r\n"
              "Elevation File: tempdrvk.elv\r\n"
              "Impedance File: tempdrvk.imp\r\n"
              "Receiver File:  tempdrvk.rcvr\r\n"
              "Source File:    Sources\\EXCANNA.SRC\r\n"
              "Target:          13.      -13.       10.RANGE TA\r\n"
              " Nominal Heading   Right Offset   Left Offset\r\n"
              "       5.0             20.0             10.0\r\n"
              " Start Fire   Cease Fire   Nominal Fire   -   Range to target (m)\r\n"
              "   1200.0        600.0        900.0\r\n"
              " Min Angle    Max Angle    Min Alt(m)   Max Alt (m)\r\n"
              "      5.0         25.0        100.0        500.0\r\n"
              "Sigma at edges:   0.15\r\n"
              "Magnetic Declination:   0.0 E\r\n");
}

TEST_F(AttackRunFiles, ProfileNumberFields) {
    struct FieldCase {
        const char *What;
        std::function<void(Dravik_Case &, Dravik_Chunk_Target &, Dravik_Chunk_AttackRun &)> Set;
        int Line;
        std::string Expected;
    };
    const std::vector<FieldCase> cases = {
        {"a short name ends the line", [](auto &, auto &t, auto &) { t.SetInstanceName("T1"); }, 8,
         "Target:          13.      -13.       10.T1"},
        {"a range too wide for its field is written whole",
         [](auto &, auto &, auto &r) { r.SetStartFireRange(10000000); }, 12,
         "10000000.0        600.0        900.0"},
        {"the widest range that fits", [](auto &, auto &, auto &r) { r.SetStartFireRange(9999999.9); }, 12,
         "9999999.9        600.0        900.0"},
        {"signs and zeros in one-decimal fields",
         [](auto &, auto &, auto &r) {
             r.SetRightOffset(-2.5);
             r.SetLeftOffset(0.5);
             r.SetNominalHeading(345);
         },
         10, "       0.0             -2.5              0.5"},
        {"the height is truncated, not rounded", [](auto &, auto &t, auto &) { t.SetHeight(-0.9); }, 8,
         "Target:          13.      -13.        0.RANGE TA"},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.What);
        c.Set(Case, *Target, *Run);
        EXPECT_EQ(Profile().at(c.Line - 1), c.Expected);
        Target->SetInstanceName("RANGE TARGET");
        Target->SetHeight(10.9);
        Run->SetStartFireRange(1200);
        Run->SetRightOffset(20);
        Run->SetLeftOffset(10);
        Run->SetNominalHeading(350);
    }
}

TEST_F(AttackRunFiles, ProfileNamesTheSubstitutesSourceFileButTheRunsOwnAircraft) {
    Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(Case);
    substitution->SetNewAircraftName("MY-GUNSHIP");
    substitution->SetSubstitutionAircraft("GX-20 STRAFER");
    Run->SetAircraft("MY-GUNSHIP");
    Run->SetMunition("CANNON B");
    const std::vector<std::string> lines = Profile();
    EXPECT_EQ(lines.at(1), "Aircraft:  MY-GUNSHIP");
    EXPECT_EQ(lines.at(6), "Source File:    Sources\\EXCANNB.SRC");
}

TEST_F(AttackRunFiles, MissingSourceFileIsNamedWithItsFullPath) {
    fs::remove(Brisan / "sources/EXCANNA.SRC");
    try {
        Profile();
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Missing Brisan Noise Source File");
        EXPECT_EQ(Str(e.GetDescription()), "The Brisan noise source file \"" +
                                               (Brisan / "sources/EXCANNA.SRC").string() +
                                               "\" cannot be found.");
    }
    // The lines before the source file stay.
    EXPECT_EQ(Lines(ReadFileBytes(Brisan / "tempdrvk.agp")).size(), 6u);
}

TEST_F(AttackRunFiles, DeckCarriesGridWeatherAndCutoff) {
    Dravik_GetGrid(Case)->SetNumPoints(KV_Point<int32_t>(9999, 21));
    Dravik_GetWeather(Case)->SetManualTemperature(20);
    Dravik_GetWeather(Case)->SetManualHumidity(65);
    Dravik_GetRun(Case)->SetBrisanNoiseCalculationCutoff(72.5);
    // A longer deck left by an earlier run is replaced, not appended to.
    WriteFileBytes(Brisan / "tempdrvk.dek", std::string(500, 'x'));
    EXPECT_EQ(Deck(),
              (std::vector<std::string>{"Probability File: tempdrvk.prb", "Output File:      tempdrvk.grd",
                                        "NX:9999", "NY:  21", "Temp: 68.0", "RH: 65.0", "Cutoff:  72.5"}));
    EXPECT_EQ(ReadFileBytes(Brisan / "tempdrvk.dek").substr(0, 32), "Probability File: tempdrvk.prb\r\n");
    Dravik_GetWeather(Case)->SetManualTemperature(40);
    EXPECT_EQ(Deck().at(4), "Temp:104.0");
}

// Sets the stand-in Quorlin's failure choice while it lives.
class QuorlinFailureScope {
public:
    explicit QuorlinFailureScope(const char *failure) {
        if (*failure)
            setenv("SONDREL_FAKE_QUORLIN_FAILURE", failure, 1);
    }
    ~QuorlinFailureScope() { unsetenv("SONDREL_FAKE_QUORLIN_FAILURE"); }
};

TEST_F(AttackRunFiles, QuorlinIsJudgedByItsProbabilityFile) {
    const std::string programName = Str(Dravik_GetBrisanQuorlinProgramName());
    struct QuorlinCase {
        const char *Failure;
        std::string Description; // empty: success
    };
    const std::vector<QuorlinCase> cases = {
        {"", ""},
        {"noprb", "An error occurred while running the " + programName +
                      " program.  The probability file tempdrvk.prb was not created.  The command line that "
                      "was being run was...\n\n    " +
                      programName + " tempdrvk.agp tempdrvk.prb"},
        {"nomarker",
         "An error occurred while running the " + programName +
             " program.  The probability file that was created, tempdrvk.prb, did not contain the "
             "text \"Noise not computed yet!\" as expected.  This indicates that something went "
             "wrong."},
    };
    Profile();
    for (const QuorlinCase &c : cases) {
        SCOPED_TRACE(c.Failure);
        // A probability file of an earlier run must not pass for this run's.
        WriteFileBytes(Brisan / "tempdrvk.prb", "Number of probability points:\nNoise not computed yet!\n");
        QuorlinFailureScope failure(c.Failure);
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        try {
            RunQuorlin("tempdrvk.agp", "tempdrvk.prb");
            EXPECT_EQ(c.Description, "");
            const std::vector<std::string> prb = CrlfLines(Brisan / "tempdrvk.prb");
            ASSERT_GE(prb.size(), 20u);
            EXPECT_EQ(prb.at(7), "Target:          13.      -13.       10.RANGE TA");
            EXPECT_EQ(prb.at(16).substr(0, 29), "Number of probability points:");
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Occurred Running " + programName);
            EXPECT_EQ(Str(e.GetDescription()), c.Description);
        }
        EXPECT_FALSE(fs::exists(Brisan / "tempprob.tmp"));
    }
}

TEST_F(AttackRunFiles, MarkersAreMatchedWithTheirExactCase) {
    // A Quorlin that writes both texts in another capitalisation.
    const fs::path quorlin = Brisan / "Quorlin";
    fs::remove(quorlin);
    WriteFileBytes(
        quorlin, "#!/bin/sh\nprintf 'number of probability points:\\nNOISE NOT COMPUTED YET!\\n' > \"$2\"\n");
    fs::permissions(quorlin, fs::perms::owner_all);
    Profile();
    KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
    try {
        RunQuorlin("tempdrvk.agp", "tempdrvk.prb");
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find("\"Noise not computed yet!\""), std::string::npos);
    }
}

} // namespace
