// The input files of one attack run and the run of the run-definition program: the attack profile
// and the input deck written in the Brisan folder of the test's own suite tree, and the stand-in
// Quorlin's probability file judged by its presence and its two marker texts.

#include "DravikRunTestSupport.h"
#include "SondrelTempFolder.h"
#include "TerrainTestSupport.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunBrisan.h"
#include "Dravik_RunUtils.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "TESSAM_NoiseMetric.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Array2D.h"
#include "KV_Exception.h"
#include "KV_TemporaryDirectoryChange.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The lines of a file whose every line ends with carriage return and line feed; a line without its
// carriage return keeps the mark "<LF only>".
std::vector<std::string> CrlfLines(const fs::path &file) {
    // An empty line without a carriage return also takes the mark, so it reads as "<LF only>",
    // while a line holding just a carriage return becomes an empty string. Comparing against plain
    // text therefore checks the line ending too: "NX:9999\n" comes back as "NX:9999<LF only>" and
    // fails the comparison.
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
public:
    // Members are initialised in the order they are declared, so the tree has to stand first:
    // Brisan below takes its path from it, and so do the result and log paths of the derived
    // fixtures.
    SuiteTreeScope Tree;
    fs::path Brisan = Tree.Root() / "brisan";
    Dravik_Case &Case = MakeAirfieldCase();
    Dravik_Chunk_Target *Target = nullptr;
    Dravik_Chunk_AttackRun *Run = nullptr;

    AttackRunFiles() {
        // The tests get their own copy of the whole folder, because they delete source files,
        // replace programs by scripts and overwrite earlier outputs. Working on the built folder
        // itself would carry one test's damage into the next.
        fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan", Brisan, fs::copy_options::recursive);
        fs::copy_file(fs::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin", Brisan / "Quorlin");
        Target = Dravik_AddTarget(Case);
        Target->SetInstanceName("RANGE TARGET");
        // Plane coordinates reach the writer through the projection, so they are only near these
        // values: 12.6 must round up and -12.6 down, not be truncated toward zero.
        Target->SetLocation(ToStorage({12.6, -12.6}));
        // The profile cuts this to 10, where rounding would give 11, so the value tells truncation
        // from rounding.
        Target->SetHeight(10.9);
        Run = Dravik_AddAttackRun(Case);
        Run->SetInstanceName("PASS1");
        Run->SetAircraft("GX-10 GUNSHIP");
        Run->SetMunition("CANNON A");
        Run->SetTarget(Target->GetInstanceId());
        // With the declination of 15 set at the end of this constructor, the profile shows 350 +
        // 15 = 365, brought back into the circle as 5.0. The value lies just short of north so
        // that the wrap past 360 is exercised.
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
        // The declination enters the profile through the heading; the declination line of the
        // profile then stays at 0.0 E, since the heading written there is already a true one.
        Dravik_GetSite(Case)->SetMagneticDeclination(15);
    }

    // Writes the profile afresh from the present state of the case and returns its lines without
    // line ends. The file is created by a relative name, so the Brisan folder is made current
    // first; the reading uses the full path. An exception from the writer passes through to the
    // test, with the partly written file left in place.
    std::vector<std::string> Profile() {
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        CreateAirGunneryProfileFile("tempdrvk.agp", Run, Case, "tempdrvk.elv", "tempdrvk.imp",
                                    "tempdrvk.rcvr");
        return CrlfLines(Brisan / "tempdrvk.agp");
    }
    // The deck counterpart of Profile: it takes no attack run, as grid size, weather and cutoff
    // come from the case and the two file names are just written into the text.
    std::vector<std::string> Deck() {
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        CreateInputDeckFile("tempdrvk.dek", Case, "tempdrvk.prb", "tempdrvk.grd");
        return CrlfLines(Brisan / "tempdrvk.dek");
    }
};

TEST_F(AttackRunFiles, ProfileCarriesTheAttackRunInItsColumns) {
    // The returned lines are not needed here. The raw bytes are compared instead, which fixes
    // column positions, the order of the lines and the final line end in one go. The range columns
    // stand in the order start, cease, nominal, unlike the order of the setters in the fixture,
    // and the target name is cut to eight characters, "RANGE TA".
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
    // Line counts from 1, as an editor would show it, and is reduced by one for the index: 8 is
    // the target line, 10 the heading and offsets, 12 the three ranges.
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
             // A heading of 345 with the declination of 15 makes a full circle and has to appear
             // as 0.0, not 360.0. The negative offset keeps its sign inside the column, and 0.5
             // keeps its leading zero.
             r.SetRightOffset(-2.5);
             r.SetLeftOffset(0.5);
             r.SetNominalHeading(345);
         },
         10, "       0.0             -2.5              0.5"},
        {"the height is truncated, not rounded", [](auto &, auto &t, auto &) { t.SetHeight(-0.9); }, 8,
         "Target:          13.      -13.        0.RANGE TA"},
    };
    // The range field is nine characters wide: 9999999.9 just fills it, while 10000000.0 needs ten
    // and pushes the rest of the line one place to the right instead of losing a digit. The height
    // of -0.9 becomes 0 without a minus sign, where rounding or flooring would give -1.
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.What);
        c.Set(Case, *Target, *Run);
        EXPECT_EQ(Profile().at(c.Line - 1), c.Expected);
        // Each setter used by a case above is undone here, so that the next case changes one thing
        // against the fixture's values. A new case that touches another property needs its reset
        // added to this list.
        Target->SetInstanceName("RANGE TARGET");
        Target->SetHeight(10.9);
        Run->SetStartFireRange(1200);
        Run->SetRightOffset(20);
        Run->SetLeftOffset(10);
        Run->SetNominalHeading(350);
    }
}

// A target placed in the plane comes back through its stored long-lat location only to within a
// nanometre or so; halves still go down, and a micrometre off a half is no half.
TEST_F(AttackRunFiles, TargetOnAHalfMetreRoundsDown) {
    // Halves go towards minus infinity: 12.5 gives 12, -12.5 gives -13, -0.5 gives -1. The
    // negative values are the telling ones, because rounding halves to even would turn -12.5 into
    // -12 and -0.5 into 0. The values 2.499 and 2.50001 on either side of a half show that the
    // tolerance for the projection does not swallow real differences.
    const struct {
        KV_Point<double> At;
        const char *Expected;
    } cases[] = {
        {{12.5, -12.5}, "Target:          12.      -13.       10.RANGE TA"},
        {{2.5, -2.5}, "Target:           2.       -3.       10.RANGE TA"},
        {{-0.5, 0.5}, "Target:          -1.        0.       10.RANGE TA"},
        {{2.499, -2.501}, "Target:           2.       -3.       10.RANGE TA"},
        {{2.50001, -2.49999}, "Target:           3.       -2.       10.RANGE TA"},
        {{1234.5, -4321.5}, "Target:        1234.    -4322.       10.RANGE TA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::pair(c.At.x, c.At.y)));
        Target->SetLocation(ToStorage(c.At));
        // Index 7 is the eighth line, the target line.
        EXPECT_EQ(Profile().at(7), c.Expected);
    }
}

TEST_F(AttackRunFiles, ProfileNamesTheSubstitutesSourceFileButTheRunsOwnAircraft) {
    // The new name is tied to a known aircraft, and the pair of that aircraft and the munition
    // leads to the source file. The profile's aircraft line must still show the name the user gave
    // the run, so the two lines checked below come from different names.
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
    // The file is removed from the test's own copy after the fixture has set up the run, so the
    // aircraft and munition still resolve to a name and just the file behind it is absent.
    fs::remove(Brisan / "sources/EXCANNA.SRC");
    try {
        Profile();
        // FAIL leaves the test at once when nothing is thrown; without it a writer that silently
        // accepted the missing file would pass, as the checks stand in the handler.
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Missing Brisan Noise Source File");
        EXPECT_EQ(Str(e.GetDescription()), "The Brisan noise source file \"" +
                                               sondrel_test::ProgramPath(Brisan / "sources/EXCANNA.SRC") +
                                               "\" cannot be found.");
    }
    // The lines before the source file stay.
    EXPECT_EQ(Lines(ReadFileBytes(Brisan / "tempdrvk.agp")).size(), 6u);
}

TEST_F(AttackRunFiles, DeckCarriesGridWeatherAndCutoff) {
    // 9999 fills the four places of the NX field and 21 is padded with blanks to the same width,
    // so both the full and the padded form are seen.
    Dravik_GetGrid(Case)->SetNumPoints(KV_Point<int32_t>(9999, 21));
    // The weather is held in degrees Celsius and the deck is written in Fahrenheit: 20 x 9 / 5 +
    // 32 = 68.0. The second deck below uses 40, which gives 104.0 and takes up the blank before
    // the number.
    Dravik_GetWeather(Case)->SetManualTemperature(20);
    Dravik_GetWeather(Case)->SetManualHumidity(65);
    Dravik_GetRun(Case)->SetBrisanNoiseCalculationCutoff(72.5);
    // A longer deck left by an earlier run is replaced, not appended to.
    WriteFileBytes(Brisan / "tempdrvk.dek", std::string(500, 'x'));
    EXPECT_EQ(Deck(),
              (std::vector<std::string>{"Probability File: tempdrvk.prb", "Output File:      tempdrvk.grd",
                                        "NX:9999", "NY:  21", "Temp: 68.0", "RH: 65.0", "Cutoff:  72.5"}));
    // The first line has 30 characters and its two line-end bytes make 32, so this compares the
    // line together with its carriage return and line feed.
    EXPECT_EQ(ReadFileBytes(Brisan / "tempdrvk.dek").substr(0, 32), "Probability File: tempdrvk.prb\r\n");
    Dravik_GetWeather(Case)->SetManualTemperature(40);
    EXPECT_EQ(Deck().at(4), "Temp:104.0");
}

// Sets the stand-in Quorlin's failure choice while it lives.
class QuorlinFailureScope {
public:
    // An empty choice leaves the variable unset instead of setting it to an empty value; the
    // success case of the table below uses this.
    explicit QuorlinFailureScope(const char *failure) {
        if (*failure)
            setenv("SONDREL_FAKE_QUORLIN_FAILURE", failure, 1);
    }
    ~QuorlinFailureScope() { unsetenv("SONDREL_FAKE_QUORLIN_FAILURE"); }
};

TEST_F(AttackRunFiles, QuorlinIsJudgedByItsProbabilityFile) {
    // The program name is asked from the code under test and not spelt out, because it appears
    // both in the title of the error and in the command line that the message repeats.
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
    // One profile serves all cases: the loop changes the failure choice and the probability file,
    // not the attack run.
    Profile();
    // Each case starts from a probability file that already holds both marker texts. If RunQuorlin
    // did not get rid of it first, the "noprb" case would find the old file, accept it and report
    // no error.
    for (const QuorlinCase &c : cases) {
        SCOPED_TRACE(c.Failure);
        // A probability file of an earlier run must not pass for this run's.
        WriteFileBytes(Brisan / "tempdrvk.prb", "Number of probability points:\nNoise not computed yet!\n");
        QuorlinFailureScope failure(c.Failure);
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        try {
            RunQuorlin("tempdrvk.agp", "tempdrvk.prb");
            // Reaching this line means that no error was thrown, which is right only for the case
            // with an empty description; for the others this comparison is what fails the test.
            EXPECT_EQ(c.Description, "");
            const std::vector<std::string> prb = CrlfLines(Brisan / "tempdrvk.prb");
            // An assertion, because the at calls that follow would throw on a shorter file and
            // hide the real cause.
            ASSERT_GE(prb.size(), 20u);
            EXPECT_EQ(prb.at(7), "Target:          13.      -13.       10.RANGE TA");
            // The text is 29 characters long; the rest of the line, which holds the count, is left
            // out of the comparison.
            EXPECT_EQ(prb.at(16).substr(0, 29), "Number of probability points:");
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Occurred Running " + programName);
            EXPECT_EQ(Str(e.GetDescription()), c.Description);
        }
        // Checked after success and after both failures, so no path may leave the temporary file
        // in the Brisan folder.
        EXPECT_FALSE(fs::exists(Brisan / "tempprob.tmp"));
    }
}

TEST_F(AttackRunFiles, MarkersAreMatchedWithTheirExactCase) {
    // A Quorlin that writes both texts in another capitalisation.
    const fs::path quorlin = Brisan / "Quorlin";
    // The copied program is taken away before the script is written under its name, so the script
    // is a new file and not new content in the old one.
    fs::remove(quorlin);
    // The script's second argument is the probability file, matching the command line "Quorlin
    // profile probability-file". The doubled backslashes leave a backslash and an n for the
    // shell's printf, which turns them into line feeds.
    WriteFileBytes(
        quorlin, "#!/bin/sh\nprintf 'number of probability points:\\nNOISE NOT COMPUTED YET!\\n' > \"$2\"\n");
    // A newly written file need not be executable, and the program could not be started without
    // this right.
    fs::permissions(quorlin, fs::perms::owner_all);
    Profile();
    KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
    try {
        RunQuorlin("tempdrvk.agp", "tempdrvk.prb");
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        // Both texts are present but for their case, so an error that names the second marker
        // shows that the comparison does not fold case.
        EXPECT_NE(Str(e.GetDescription()).find("\"Noise not computed yet!\""), std::string::npos);
    }
}

// The results of one attack run beside the case, as the gunnery run names them.
struct ResultNames {
    fs::path BrisanGrid, BrisanPeakGrid, FelmarkGrid, FelmarkPeakGrid, Probability;
    bool AllAbsent() const {
        for (const fs::path &p : {BrisanGrid, BrisanPeakGrid, FelmarkGrid, FelmarkPeakGrid, Probability})
            if (fs::exists(p))
                return false;
        return true;
    }
};

SRBGF_SectionTree ReadGrid(const fs::path &file) {
    // The tree starts empty and is filled by the reader; an error of the reader is not caught here
    // and ends the calling test.
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    return tree;
}

// Flattens the grid with i as the slow index and j as the fast one. Two grids can be compared
// value by value only if they have the same NI and NJ, since the shape is lost. A tree without a
// grid section gives an empty vector, so callers check the size first; otherwise their loops would
// run zero times and pass.
std::vector<double> GridValues(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    std::vector<double> values;
    if (grid)
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j)
                values.push_back(grid->Values(i, j));
    return values;
}

// Lists the primary sections in file order. The tests rely on the position: the title section is
// at index 0 and a metric section is expected at index 1.
std::vector<std::string> TopLevelTags(const SRBGF_SectionTree &tree) {
    std::vector<std::string> tags;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        tags.push_back(Str(it.Value()->GetSectionName()));
    return tags;
}

// A small CSEL grid as a model leaves it, levels rising from 60 dB, with a metric section or without.
SRBGF_SectionTree CselGrid(bool withMetric) {
    // The metric section is added before the grid section, and both go ahead of the closing one,
    // so the order is title, metric, grid, end. Without the metric the grid follows the title
    // directly.
    SRBGF_SectionTree tree;
    if (withMetric)
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("CSEL", "dB"));
    // The values run from 60.0 to 60 + 2 + 0.75 = 62.75 and no two are equal, so a swap of rows
    // and columns or a shift by one shows up in a comparison.
    KV_Array2D<double> values(3, 4);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j)
            values(i, j) = 60.0 + i + 0.25 * j;
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("CSEL", 3, 4, 200, 200, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, values));
    return tree;
}

// The attack run computed with the programs in the Brisan folder: the built models, or stand-ins that
// a test writes over them.
class AttackRunModels : public AttackRunFiles {
public:
    // These lie beside the case and not in the Brisan folder, which keeps the delivered results
    // apart from the working files of the same run. The tests can thus compare the two or check
    // that one is there without the other.
    ResultNames Results{Tree.Cases() / "R_csel.grd", Tree.Cases() / "R_peak.grd", Tree.Cases() / "R_boom.grd",
                        Tree.Cases() / "R_boompeak.grd", Tree.Cases() / "R.prb"};

    AttackRunModels() {
        // The gunnery example's range: a flat 4 km square with the target in its middle.
        const fs::path example = fs::path(SONDREL_SOURCE_DIR) / "examples/gunnery";
        // RunBrisanOnAttackRun is given these files by their working names and does not build them
        // from the case, so they are put into the Brisan folder before Compute is called.
        fs::copy_file(example / "range.elv", Brisan / "tempdrvk.elv");
        fs::copy_file(example / "tempdrvk.rcv", Brisan / "tempdrvk.rcvr");
        // The example's range starts at the origin, so the middle of the 4 km square is 2000,
        // 2000. The target and height of the base fixture are replaced here, and tests that want
        // the truncated 10.9 set it again.
        Target->SetLocation(ToStorage({2000, 2000}));
        Target->SetHeight(0);
        Run->SetNominalHeading(345); // true north at the site's declination
        Dravik_GetGrid(Case)->SetNumPoints(KV_Point<int32_t>(21, 21));
    }

    // Runs the whole chain for the one attack run: Quorlin, Brisan and, unless subsonic is set,
    // Felmark. The flag is passed on as given and not derived from the munition, so a caller that
    // changes the munition has to choose the matching flag.
    void Compute(bool subsonic) {
        KV_TemporaryDirectoryChange inBrisan(Dravik_GetBrisanDirectory());
        // The first seven names are relative and belong to the current Brisan folder, while the
        // results carry full paths. The strings behind the c_str calls are temporaries that live
        // until this whole call has ended, so the pointers hold for its duration but must not be
        // kept beyond it.
        RunBrisanOnAttackRun(Run, subsonic, Case, "tempdrvk.elv", "tempdrvk.imp", "tempdrvk.rcvr",
                             "tempdrvk.prb", "tempdrvk.dek", "tempdrvk.grd", "tempdrvk_boom.grd",
                             "tempdrvk_boom_peak.grd", Str(Name(Results.BrisanGrid).GetPathName()).c_str(),
                             Str(Name(Results.BrisanPeakGrid).GetPathName()).c_str(),
                             Str(Name(Results.FelmarkGrid).GetPathName()).c_str(),
                             Str(Name(Results.FelmarkPeakGrid).GetPathName()).c_str(),
                             Name(Results.Probability));
    }

    // Replaces a model by a shell script.
    void StandIn(const char *program, const std::string &script) {
        // The script runs with the Brisan folder current, so it can name its files without a path.
        // An empty script is valid: it ends with status 0 and writes nothing.
        const fs::path file = Brisan / program;
        fs::remove(file);
        WriteFileBytes(file, "#!/bin/sh\n" + script);
        fs::permissions(file, fs::perms::owner_all);
    }
    // A whole CSEL grid in the Brisan folder that stand-ins copy.
    void WriteFixtureGrid(bool withMetric) {
        SRGF_WriteToSRGFFormatFile(Name(Brisan / "fixture.grd"), CselGrid(withMetric),
                                   SRGF_StreamWriter_Binary);
    }
};

TEST_F(AttackRunModels, SupersonicRunLeavesFiveResultsAndSubsonicDropsFelmarks) {
    Compute(false);
    // Brisan marks the probability file in its working place as completed. The copy beside the
    // case must still be in the state Quorlin left it, so it has to be taken before Brisan runs; a
    // copy made afterwards would carry the completed text.
    EXPECT_NE(ReadFileBytes(Brisan / "tempdrvk.prb").find("Completed Noise Calculation!"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(Results.Probability).find("Completed Noise Calculation!"), std::string::npos);
    EXPECT_NE(ReadFileBytes(Results.Probability).find("Noise not computed yet!"), std::string::npos);
    // These three results are plain copies of the working grids, compared byte by byte. The nested
    // choice pairs each result with its working file. The Brisan peak grid is not among them, as
    // it is calculated and not copied.
    for (const fs::path &p : {Results.BrisanGrid, Results.FelmarkGrid, Results.FelmarkPeakGrid})
        EXPECT_EQ(ReadFileBytes(p),
                  ReadFileBytes(Brisan / fs::path(p == Results.BrisanGrid    ? "tempdrvk.grd"
                                                  : p == Results.FelmarkGrid ? "tempdrvk_boom.grd"
                                                                             : "tempdrvk_boom_peak.grd")))
            << p;
    // Cannon A's coefficients are 1 and 15.
    const SRBGF_SectionTree csel = ReadGrid(Results.BrisanGrid), peak = ReadGrid(Results.BrisanPeakGrid);
    const std::vector<double> cselValues = GridValues(csel), peakValues = GridValues(peak);
    // Guards the loop below, which would check nothing if the grid could not be found.
    ASSERT_FALSE(cselValues.empty());
    ASSERT_EQ(peakValues.size(), cselValues.size());
    // A CSEL level of 70 dB, for example, must give 1 x 70 + 15 = 85 in the peak grid.
    for (size_t k = 0; k < cselValues.size(); ++k)
        EXPECT_NEAR(peakValues[k], 1.0 * cselValues[k] + 15.0, 1e-9) << k;
    const SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(peak);
    ASSERT_NE(metric, nullptr);
    EXPECT_EQ(Str(metric->MetricName), "Weapon Noise");
    EXPECT_EQ(Str(metric->Units), "Peak");

    // The same results names for a subsonic munition: Felmark does not run, and its old results go.
    fs::remove(Brisan / "tempdrvk_boom.grd");
    Run->SetAircraft("GX-20 STRAFER");
    Run->SetMunition("CANNON S");
    Compute(true);
    EXPECT_TRUE(fs::exists(Results.BrisanGrid));
    EXPECT_TRUE(fs::exists(Results.BrisanPeakGrid));
    EXPECT_FALSE(fs::exists(Results.FelmarkGrid));
    EXPECT_FALSE(fs::exists(Results.FelmarkPeakGrid));
    EXPECT_FALSE(fs::exists(Brisan / "tempdrvk_boom.grd"));
}

TEST_F(AttackRunModels, ModelFailuresNameTheProgramAndTheGrid) {
    // Title and description are put together from the program names the code itself reports, so
    // the expected texts follow the names of the platform.
    const std::string brisan = Str(Dravik_GetBrisanBrisanProgramName()),
                      felmark = Str(Dravik_GetBrisanFelmarkProgramName());
    WriteFixtureGrid(true);
    // The first 40 bytes of a whole grid, followed by the end tag's letters.
    const std::string cut = ReadFileBytes(Brisan / "fixture.grd").substr(0, 40) + "ENDF";
    WriteFileBytes(Brisan / "cut.grd", cut);
    struct FailureCase {
        const char *What;
        std::string BrisanScript, FelmarkScript;
        std::string Title, Description;
    };
    const std::string created = " was not created.  The command line that was being run was...\n\n    ";
    const std::vector<FailureCase> cases = {
        {"Brisan writes nothing, an old grid was left", "exit 0\n", "", "Error Occurred Running " + brisan,
         "An error occurred while running " + brisan + ".  The grid file tempdrvk.grd" + created + brisan +
             " tempdrvk.dek"},
        {"Brisan stops on an error after writing a grid", "cp fixture.grd tempdrvk.grd\nexit 3\n", "",
         "Error Occurred Running " + brisan,
         "An error occurred while running " + brisan +
             ".  The program ended with status 3.  The command line that was being run was...\n\n    " +
             brisan + " tempdrvk.dek"},
        {"Brisan's grid is cut short but holds the end tag's letters", "cp cut.grd tempdrvk.grd\n", "",
         "Error Occurred Running " + brisan,
         "An error occurred while running " + brisan +
             ".  The grid that was created, tempdrvk.grd, did not contain the text \"ENDF\" as expected.  "
             "This "
             "indicates that something went wrong."},
        {"Felmark writes only its CSEL grid", "cp fixture.grd tempdrvk.grd\n",
         "cp fixture.grd tempdrvk_boom.grd\n", "Error Occurred Running " + felmark,
         "An error occurred while running " + felmark + ".  The grid file tempdrvk_boom_peak.grd" + created +
             felmark + " tempdrvk.dek"},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.What);
        // A whole, readable grid is put in place before each case. In the first case Brisan writes
        // nothing and ends with status 0, so the old grid would be taken for its result unless it
        // is removed before the program starts.
        WriteFileBytes(Brisan / "tempdrvk.grd", ReadFileBytes(Brisan / "fixture.grd"));
        StandIn("Brisan", c.BrisanScript);
        StandIn("Felmark", c.FelmarkScript);
        try {
            Compute(false);
            ADD_FAILURE() << "no error";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), c.Title);
            EXPECT_EQ(Str(e.GetDescription()), c.Description);
        }
        // In the last case Brisan itself succeeded and only Felmark failed, yet Brisan's grids
        // must not be beside the case either: a failed attack run leaves no partial set of
        // results.
        EXPECT_FALSE(fs::exists(Results.BrisanGrid));
        EXPECT_FALSE(fs::exists(Results.BrisanPeakGrid));
    }
}

TEST_F(AttackRunModels, PeakCoefficientsStandBeforeTheFirstMarker) {
    const fs::path source = Brisan / "sources/EXCANNA.SRC";
    const std::string sourceName = sondrel_test::ProgramPath(source); // as the messages quote it
    // With Brisan's grid replaced by the fixture, the input levels are known exactly and the peak
    // grid depends on the source file alone. The cases all compute as subsonic, so Felmark does
    // not come into it.
    StandIn("Brisan", "cp fixture.grd tempdrvk.grd\n");
    struct CoefficientCase {
        const char *What;
        std::string Lines;
        double Ks1, Ks2;       // when read
        std::string Error;     // title of the error, else empty
        std::string LineShown; // the line a read error shows
    };
    // The coefficients are the first two numbers on the line directly before the first line that
    // starts with "Ks -". The marker has to match in case and start in the first column. A missing
    // marker and an unreadable line give two different titles, and the second kind shows the line;
    // with the marker on the first line there is none, so an empty one is shown.
    const std::vector<CoefficientCase> cases = {
        {"two numbers", "title\n2.5 -4\nKs - marker\n", 2.5, -4, "", ""},
        {"three numbers: the first two count", "title\n2 3 4\nKs -\n", 2, 3, "", ""},
        {"several markers: the first counts", "1 0\nKs -\n7 8\nKs -\n", 1, 0, "", ""},
        {"the marker on the first line", "Ks - first\n1 2\n", 0, 0, "Cannot Read Scaling Coefficients", ""},
        {"one number", "title\n5\nKs -\n", 0, 0, "Cannot Read Scaling Coefficients", "5"},
        {"the marker in lower case", "1 2\nks -\n", 0, 0, "Cannot Find Scaling Coefficients", ""},
        {"a blank before the marker", "1 2\n Ks -\n", 0, 0, "Cannot Find Scaling Coefficients", ""},
        {"no marker", "1 2\nKs = 0.0950\n", 0, 0, "Cannot Find Scaling Coefficients", ""},
    };
    // Both forms of the fixture are run through the full table, since the new metric section
    // replaces an existing one in the first form and has to be inserted in the second.
    for (bool withMetric : {true, false}) {
        WriteFixtureGrid(withMetric);
        const std::vector<double> csel = GridValues(CselGrid(withMetric));
        for (const CoefficientCase &c : cases) {
            SCOPED_TRACE(std::string(c.What) + (withMetric ? ", with a metric" : ", without a metric"));
            // The whole source file is overwritten in each case, so nothing of the case before
            // remains. It must keep its name, because the aircraft and munition of the run lead to
            // it.
            WriteFileBytes(source, c.Lines);
            try {
                Compute(true);
                // Ends the test if a case that should fail was computed. The comparison comes
                // before the reading of the peak grid, so a wrongly accepted source file is
                // reported as such.
                ASSERT_EQ(c.Error, "");
                const SRBGF_SectionTree peak = ReadGrid(Results.BrisanPeakGrid);
                const std::vector<double> values = GridValues(peak);
                ASSERT_EQ(values.size(), csel.size());
                // For 2.5 and -4, the first value of the fixture becomes 2.5 x 60 - 4 = 146; for 2
                // and 3 it becomes 123.
                for (size_t k = 0; k < values.size(); ++k)
                    EXPECT_DOUBLE_EQ(values[k], c.Ks1 * csel[k] + c.Ks2) << k;
                // The new metric takes the old one's place, or follows the title.
                const std::vector<std::string> tags = TopLevelTags(peak);
                ASSERT_GE(tags.size(), 2u);
                EXPECT_EQ(tags[1], "MTRC");
                // The position alone would not notice an old metric section left further back, so
                // the number is checked as well.
                EXPECT_EQ(std::count(tags.begin(), tags.end(), "MTRC"), 1);
                EXPECT_EQ(Str(SRBGF_SectionTreeUtil_FindSection_MTRC(peak)->MetricName), "Weapon Noise");
            } catch (const KV_Exception &e) {
                EXPECT_EQ(Str(e.GetName()), c.Error);
                const std::string description = Str(e.GetDescription());
                if (c.Error == "Cannot Read Scaling Coefficients")
                    EXPECT_EQ(description,
                              "The peak noise scaling coefficients cannot be read from Brisan source "
                              "file \"" +
                                  sourceName + "\".  The line being read is...\n" + c.LineShown);
                else
                    EXPECT_EQ(description,
                              "The peak noise scaling coefficients cannot be found in Brisan source "
                              "file \"" +
                                  sourceName + "\".");
            }
        }
    }
}

TEST_F(AttackRunModels, WithCoefficientsOneAndZeroThePeakGridIsTheCselGridButForItsMetric) {
    // Factor 1 and offset 0 leave each level as it was, so the two grids may differ in their
    // metric section and nowhere else.
    WriteFixtureGrid(true);
    StandIn("Brisan", "cp fixture.grd tempdrvk.grd\n");
    WriteFileBytes(Brisan / "sources/EXCANNA.SRC", "1 0\nKs -\n");
    Compute(true);
    SRBGF_SectionTree peak = ReadGrid(Results.BrisanPeakGrid);
    SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(peak);
    ASSERT_NE(metric, nullptr);
    // The metric's name and units are set back in memory through the pointer into the tree, and
    // the checksums of the two trees are then compared. A lost, added or changed section elsewhere
    // would make them differ.
    metric->MetricName = "CSEL";
    metric->Units = "dB";
    EXPECT_EQ(peak.GetChecksum(), ReadGrid(Results.BrisanGrid).GetChecksum());
}

// Whether a weapon is subsonic comes from its source file's first "n_mach -" line; each file is read
// once however many attack runs name it, and its answer is kept even when the file changes later.
class GunnerySubsonicFlags : public ::testing::Test {
public:
    // Stands in for the disk: the key is the full path the table asks for and the value is the
    // text of the file. The reader looks it up with at, so a question for an unregistered path
    // throws instead of giving an empty text.
    std::map<std::string, std::string> Files;
    std::map<std::string, int> Reads, Locates;
    Dravik_BrisanSubsonicFlagTable Table{[this](const KV_FileName &file) {
        const std::string name = Str(file.GetPathName());
        ++Reads[name];
        return KV_String(Files.at(name).c_str());
    }};

    // The table is asked by the short file name and gets a function that turns it into a full
    // path. The path is thus worked out only when the table needs to read; Locates counts by short
    // name and Reads by full path, so the two can be checked apart.
    bool Ask(const std::string &name) {
        return Table.IsSubsonic(name.c_str(), [this, name] {
            ++Locates[name];
            return KV_FileName(("/range/sources/" + name).c_str());
        });
    }
};

TEST_F(GunnerySubsonicFlags, TheMachLineDecides) {
    // The value is judged as text once the blanks around it are gone: "0" means subsonic, while
    // "0.0" and "00" do not, although they are equal as numbers. Where there are several lines,
    // the first decides and the later ones have no effect.
    const struct {
        const char *Text;
        bool Subsonic;
    } cases[] = {
        {"n_mach -   0   \n", true},
        {"n_mach - 0.0\n", false},
        {"n_mach - 00\n", false},
        {"Ks = 0.1\nn_mach - 0\nn_mach - 2.5\n", true},
        {"n_mach - 1.5\nn_mach - 0\n", false},
    };
    int k = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        // The table keeps its answers by name, so each text needs a name of its own, from W1.SRC
        // to W5.SRC; a reused name would return the first answer.
        const std::string name = "W" + std::to_string(++k) + ".SRC";
        Files["/range/sources/" + name] = c.Text;
        EXPECT_EQ(Ask(name), c.Subsonic);
    }
    // The three texts share one name on purpose of the loop: a question that ends in an error must
    // not leave an answer behind, or the second text would be answered without an error. The
    // marker is refused when it differs in case, is indented or has no value after it, and an
    // empty file counts as having none.
    for (const char *text : {"N_mach - 0\n  n_mach - 0\n", "n_mach -   \n", ""}) {
        SCOPED_TRACE(text);
        Files["/range/sources/BAD.SRC"] = text;
        try {
            Ask("BAD.SRC");
            ADD_FAILURE() << "no error";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Missing n_mach Parameter in Brisan Noise Source File");
            EXPECT_EQ(Str(e.GetDescription()), "The Brisan noise source file \"/range/sources/BAD.SRC\" does "
                                               "not contain the n_mach parameter.");
        }
    }
}

TEST_F(GunnerySubsonicFlags, EachFileIsReadOnceHoweverManyAttackRunsNameIt) {
    // The full paths used here are the ones Ask builds from the short names, so the two have to
    // agree.
    Files = {{"/range/sources/EXCANNA.SRC", "n_mach - 3.1\n"},
             {"/range/sources/EXCANNB.SRC", "n_mach - 3.2\n"},
             {"/range/sources/EXCANNS.SRC", "n_mach - 0\n"}};
    // Four attack runs: two name cannon B's file.
    EXPECT_EQ(
        std::vector<bool>({Ask("EXCANNB.SRC"), Ask("EXCANNA.SRC"), Ask("EXCANNB.SRC"), Ask("EXCANNS.SRC")}),
        std::vector<bool>({false, false, false, true}));
    // Four questions were asked but cannon B's file appears once in both counts, so neither the
    // path nor the text was fetched a second time.
    const std::map<std::string, int> once = {{"/range/sources/EXCANNA.SRC", 1},
                                             {"/range/sources/EXCANNB.SRC", 1},
                                             {"/range/sources/EXCANNS.SRC", 1}};
    EXPECT_EQ(Reads, once);
    EXPECT_EQ(Locates,
              (std::map<std::string, int>{{"EXCANNA.SRC", 1}, {"EXCANNB.SRC", 1}, {"EXCANNS.SRC", 1}}));
    // A file changed later is not read again: the answer stays the first one.
    Files["/range/sources/EXCANNS.SRC"] = "n_mach - 0.9\n";
    // The new text, 0.9, would give false if it were read, and the read counts compared next would
    // rise.
    EXPECT_TRUE(Ask("EXCANNS.SRC"));
    EXPECT_EQ(Reads, once);
}

TEST(GunneryWeighting, FactorFollowsRoundsDaysAndTimeOfDay) {
    struct WeightCase {
        double Rounds, Days;
        bool ThreePeriods;
        double Evening, Night, Factor;
    };
    // The common part of the factor: 1000 rounds over 250 days are 4 a day, divided by the fixed
    // constant. The factor is linear in the rounds, which is why 2000 rounds appear below as 2 x
    // A.
    const double A = (1000.0 / 250.0) / 87096.35899;
    // With three periods, 30 percent in the evening and 10 percent at night, the weight is nearly
    // 0.6 + 0.3 x 3 + 0.1 x 10 = 2.5. Rounds fired entirely by day weigh 1, rounds fired entirely
    // at night 10. The long decimals hold the last rounding step of the calculation as well.
    const std::vector<WeightCase> cases = {
        // With two daily periods evening rounds count as day rounds: W = 0.9 + 0.1 x 10.
        {1000, 250, false, 30, 10, A * 1.9000000000000004},
        {1000, 250, true, 30, 10, 1.1481524274060105e-04},
        {1000, 250, true, 0, 0, A},
        {2000, 250, true, 0, 100, 2 * A * 10.000000000000002},
    };
    EXPECT_DOUBLE_EQ(A, 4.5926144862832464e-05);
    for (const WeightCase &c : cases)
        EXPECT_DOUBLE_EQ(Dravik_BrisanWeightingFactor(c.Rounds, c.Days, c.ThreePeriods, c.Evening, c.Night),
                         c.Factor)
            << c.Rounds << " " << c.ThreePeriods << " " << c.Evening << " " << c.Night;
    // An exact comparison, unlike the ones in the loop: a different order of additions or another
    // evening weight would change the last digits. The weight comes out just under 2.5 because the
    // evening weight is slightly less than 3.
    EXPECT_EQ(Dravik_BrisanWeightingFactor(1000, 250, true, 30, 10) / A, 2.499997399814845);
}

// Flat terrain over the gunnery example's 4 km range, built once for each ground height (m) by the
// editor's terrain builders: soft ground of flow resistivity 10 over the whole range.
const fs::path &RangeTerrainFolder(float ground = 0.0f) {
    // The key is compared exactly, so a caller gets the same folder only for the identical float.
    // References into a map stay valid when more heights are added, so the returned path may be
    // kept.
    static std::map<float, fs::path> folders;
    if (const auto found = folders.find(ground); found != folders.end())
        return found->second;
    // The right side of an assignment is evaluated first in C++17, so if building the terrain
    // throws, no empty entry stays in the map for a later call to find.
    return folders[ground] = [ground] {
        std::string pattern = (fs::temp_directory_path() / "gunnery-terrain-XXXXXX").string();
        const fs::path made = sondrel_test::MadeTempFolder(pattern);
        // The folder outlives each single test and is shared by them, so it is removed when the
        // program ends. Tests copy from it and must not change the files in it.
        sondrel_test::RemoveAtExit(made);
        WriteGunneryRangeTerrain({GunneryRangeLevelGround(ground)}, {GunneryRangeSoftGroundFrom(-100)},
                                 made / "Base.elv", made / "Base.imp");
        return made;
    }();
}

// A scenario of two attack runs on one target, a supersonic cannon A and a subsonic cannon S, computed
// with the built models and the stand-in Quorlin, which logs every attack run it defines.
class GunneryRun : public AttackRunModels {
public:
    // The run writes the scenario's grid here, and its cache goes into a folder beside it with one
    // subfolder for each scenario name; S1 is the name RunScenario passes.
    fs::path GridFile = Tree.Cases() / "Base - Brisan.grd";
    fs::path Cache = Tree.Cases() / "Base - Cache" / "S1";
    fs::path QuorlinLog = Tree.Root() / "quorlin.log";
    Dravik_Chunk_AttackRun *Subsonic = nullptr;
    // Optional, so that each run can start with a new, empty generator. Notes may be called only
    // after RunScenario has put one in.
    std::optional<Dravik_MessageSetGenerator> Messages;

    // The terrain builders work on the current case, so the grids are built before any test's case.
    static constexpr float HighGround = 1500.0f;
    // Both heights are built once for the whole suite; later calls of RangeTerrainFolder with the
    // same heights find the folders ready and do not touch the current case.
    static void SetUpTestSuite() {
        RangeTerrainFolder();
        RangeTerrainFolder(HighGround);
    }

    GunneryRun() {
        // The log path is handed to Quorlin through the environment, so it has to be set before
        // the first scenario runs and is taken away again in the destructor.
        setenv("SONDREL_FAKE_QUORLIN_LOG", QuorlinLog.c_str(), 1);
        for (const char *file : {"Base.elv", "Base.imp"})
            fs::copy_file(RangeTerrainFolder() / file, Tree.Cases() / file);
        Dravik_Chunk_Run *run = Dravik_GetRun(Case);
        run->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        run->SetElevationAndImpedance_Use(true);
        // The names carry no folder; the files themselves were copied beside the case just above.
        run->SetElevation_File(KV_FileName("Base.elv"));
        run->SetImpedance_File(KV_FileName("Base.imp"));
        run->SetRavenmillActive(true);
        Dravik_GetSite(Case)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
        Dravik_GetSite(Case)->SetAnnualOperatingDays(250);
        // The rounds per year of this attack run are not set here, while those of the second are.
        // Tests that work out the expected weights count on 1000, the number a new attack run
        // brings.
        Run->SetPercentOfOperations_Evening(30);
        Run->SetPercentOfOperations_Night(10);
        Subsonic = Dravik_AddAttackRun(Case);
        Subsonic->SetInstanceName("PASS2");
        Subsonic->SetAircraft("GX-20 STRAFER");
        Subsonic->SetMunition("CANNON S");
        Subsonic->SetTarget(Target->GetInstanceId());
        // With the declination of 15 this is 90, due east, while the first run heads due north.
        // The two runs thus differ in direction as well as in munition.
        Subsonic->SetNominalHeading(75);
        Subsonic->SetNumberOfRoundsFiredPerYear(4000);
        Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(Case);
        poi->SetInstanceName("TOWER");
        poi->SetLocation(ToStorage({2600, 1800}));
        poi->SetHeight(3.9);
    }
    ~GunneryRun() override { unsetenv("SONDREL_FAKE_QUORLIN_LOG"); }

    // May be called several times in one test: the case, the cache and the log carry over from
    // call to call, and only the messages start anew.
    void RunScenario() {
        Messages.emplace();
        Dravik_RunBrisan(Case, *Messages, "S1", Name(GridFile));
    }
    // Gives the profile lines logged since the last call and then deletes the log. A test that
    // forgets to call it after a run will see those entries in its next check. When no Quorlin was
    // started there is no log, and the list is empty.
    std::vector<std::string> Defined() {
        std::vector<std::string> lines = Lines(ReadFileBytes(QuorlinLog));
        fs::remove(QuorlinLog);
        return lines;
    }
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(Cache))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before tests compare
        // lists or look at the last entry.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Notes() {
        std::vector<std::string> notes;
        for (const Dravik_Message &m : run_test::Messages(*Messages))
            notes.push_back(Str(m.Description));
        return notes;
    }
};

TEST_F(GunneryRun, WeightsTheAttackRunsAndReusesTheirResults) {
    RunScenario();
    EXPECT_EQ(Defined(), (std::vector<std::string>{"Profile:  PASS1", "Profile:  PASS2"}));
    const std::vector<std::string> files = CacheFiles();
    // Five grids (two Brisan per run, two Felmark for the supersonic one), two probability files, the key.
    ASSERT_EQ(files.size(), 9u) << ::testing::PrintToString(files);
    // The nine files are six grids, four for PASS1 and two for PASS2, with two probability files
    // and the key. The key sorts last because the other names continue with AR, and A comes before
    // C.
    EXPECT_EQ(files.back(), "Ravenmill_Brisan_CacheFileKey.txt");
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string &f) { return f.find("_Felmark_") != std::string::npos; }),
              2);
    EXPECT_NE(std::find(files.begin(), files.end(), "Ravenmill_Brisan_AR_ProbabilityFile - PASS2.prb"),
              files.end());

    // The scenario grid is the energy sum of the three CSEL grids, each weighted by its run's factor.
    std::vector<std::pair<fs::path, double>> weighted;
    // The first factor is about 2.5 x 4 / 87096, or 1.148e-4. The second run has 16 rounds a day,
    // entirely by day, which gives 1.837e-4.
    const double first = Dravik_BrisanWeightingFactor(1000, 250, true, 30, 10),
                 second = Dravik_BrisanWeightingFactor(4000, 250, true, 0, 0);
    for (const std::string &f : files) {
        if (f.find("_Brisan_CSEL.grd") == std::string::npos &&
            f.find("_Felmark_CSEL.grd") == std::string::npos)
            continue;
        // The key file names which attack run each grid belongs to.
        const std::string key = ReadFileBytes(Cache / "Ravenmill_Brisan_CacheFileKey.txt");
        // The key lists each run's files under its heading, with PASS1 ahead of PASS2, so a name
        // that stands after the second heading belongs to the second run.
        const size_t at = key.find(f), pass2 = key.find("Attack Run PASS2");
        weighted.push_back({Cache / f, at > pass2 ? second : first});
    }
    // Two Brisan grids and the Felmark grid of the supersonic run; the peak grids do not enter
    // this metric.
    ASSERT_EQ(weighted.size(), 3u);
    std::vector<double> energy;
    for (const auto &[file, factor] : weighted) {
        const std::vector<double> levels = GridValues(ReadGrid(file));
        // Sized by the first grid and left as it is by the others, which have the same number of
        // points. A level of 60 dB in a grid of PASS1 adds 1.148e-4 x 10^6 = 114.8, which alone
        // would be 20.6 dB.
        energy.resize(levels.size(), 0.0);
        for (size_t k = 0; k < levels.size(); ++k)
            energy[k] += factor * std::pow(10.0, levels[k] / 10);
    }
    const std::vector<double> scenario = GridValues(ReadGrid(GridFile));
    ASSERT_EQ(scenario.size(), energy.size());
    // The tolerance covers the passage through stored grids and the logarithm; a wrong weight or a
    // grid left out would show far above it.
    for (size_t k = 0; k < scenario.size(); ++k)
        EXPECT_NEAR(scenario[k], 10 * std::log10(energy[k]), 1e-4) << k;
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"<kvfo_para>Ravenmill in use. Brisan was invoked to bring the "
                                        "computational results up to date for the following attack runs:"
                                        "<kvfo_linebreak/>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<kvfo_symbol "
                                        "name='bullet_round_solid'/>&nbsp;&nbsp;PASS1<kvfo_linebreak/>"
                                        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<kvfo_symbol "
                                        "name='bullet_round_solid'/>&nbsp;&nbsp;PASS2</kvfo_para>"}));

    // Nothing changed: nothing runs and the grid is rebuilt from the cache.
    const std::string grid = ReadFileBytes(GridFile);
    RunScenario();
    EXPECT_EQ(Defined(), std::vector<std::string>{});
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"Ravenmill in use. Computational results were up to date for all "
                                        "attack runs. Therefore, Brisan was not invoked."}));
    EXPECT_EQ(GridValues(ReadGrid(GridFile)), GridValues(ReadGrid(fs::path(GridFile))));
    // The same cached grids and weights have to give the same file down to the byte, so nothing
    // that varies from run to run may be written into the scenario grid.
    EXPECT_EQ(ReadFileBytes(GridFile), grid);
    EXPECT_EQ(CacheFiles(), files);
}

TEST_F(GunneryRun, CacheFollowsTheChangesOfItsInputs) {
    RunScenario();
    // Called just to empty the log of the first run; otherwise its two entries would be counted in
    // the first case below.
    Defined();
    const std::vector<std::string> files = CacheFiles();
    struct ChangeCase {
        const char *What;
        std::function<void(GunneryRun &)> Change;
        std::vector<std::string> Defined;
    };
    // The cases build on each other: each run repairs the cache, and the next change starts from
    // there. The Felmark files belong to PASS1 alone, so damage to one brings back that run and
    // leaves PASS2 cached. A file cut to 60 bytes still exists, so its presence alone must not
    // count as a hit.
    const std::vector<ChangeCase> cases = {
        {"rounds per year only weight the cached grids",
         [](GunneryRun &t) { t.Run->SetNumberOfRoundsFiredPerYear(3000); },
         {}},
        {"a cached grid cut short",
         [](GunneryRun &t) {
             for (const std::string &f : t.CacheFiles())
                 if (f.find("_Felmark_PEAK") != std::string::npos)
                     fs::resize_file(t.Cache / f, 60);
         },
         {"Profile:  PASS1"}},
        {"a Felmark peak grid deleted",
         [](GunneryRun &t) {
             for (const std::string &f : t.CacheFiles())
                 if (f.find("_Felmark_PEAK") != std::string::npos)
                     fs::remove(t.Cache / f);
         },
         {"Profile:  PASS1"}},
        {"the elevation file rewritten with the same content",
         [](GunneryRun &t) {
             // The content stays the same and only the file's time moves, yet both runs are
             // expected again: the elevation file is judged by its time and not by its bytes. The
             // time is set explicitly, since a rewrite might otherwise end up with a time too
             // close to the old one to tell apart.
             const std::string bytes = ReadFileBytes(t.Tree.Cases() / "Base.elv");
             fs::remove(t.Tree.Cases() / "Base.elv");
             WriteFileBytes(t.Tree.Cases() / "Base.elv", bytes);
             fs::last_write_time(t.Tree.Cases() / "Base.elv",
                                 fs::last_write_time(t.Tree.Cases() / "Base.imp") + std::chrono::seconds(5));
         },
         {"Profile:  PASS1", "Profile:  PASS2"}},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.What);
        c.Change(*this);
        RunScenario();
        EXPECT_EQ(Defined(), c.Defined);
        // Recomputed results take the place of the old ones; if those stayed behind under other
        // names, the number would grow from run to run.
        EXPECT_EQ(CacheFiles().size(), files.size());
    }
}

TEST_F(GunneryRun, RenamedRunKeepsItsGridsAndDeletedRunsFilesGo) {
    WriteFileBytes(Cache.parent_path() / "foreign.txt", "");
    RunScenario();
    Defined();
    // This file has the ending of a grid but is not named in the key, so the tidying at the end of
    // a run has to leave it alone.
    WriteFileBytes(Cache / "unrelated.grd", "x");
    // The name is not an input of the calculation, so the grids are found again. The probability
    // file carries the name of the run in its own name, so the one for PASS1 has to go.
    Run->SetInstanceName("PASS ONE");
    RunScenario();
    EXPECT_EQ(Defined(), std::vector<std::string>{});
    const std::string key = ReadFileBytes(Cache / "Ravenmill_Brisan_CacheFileKey.txt");
    EXPECT_NE(key.find("\nAttack Run PASS ONE\n    Brisan CSEL Grid = Ravenmill_Brisan_AR_"),
              std::string::npos)
        << key;
    EXPECT_FALSE(fs::exists(Cache / "Ravenmill_Brisan_AR_ProbabilityFile - PASS1.prb"));
    EXPECT_TRUE(fs::exists(Cache / "unrelated.grd"));

    // Deleting the supersonic run drops its grids at the end of the next run; reuse off recomputes all.
    Case.DeleteChunk(Run->GetInstanceId());
    // The chunk no longer exists after the deletion, so the pointer is cleared and not left
    // pointing at it.
    Run = nullptr;
    // With reuse off, PASS2 is computed although its grids are in the cache, and no note about
    // reuse is given.
    Dravik_GetRun(Case)->SetRavenmillActive(false);
    RunScenario();
    EXPECT_EQ(Defined(), std::vector<std::string>{"Profile:  PASS2"});
    EXPECT_EQ(Notes(), std::vector<std::string>{});
    const std::vector<std::string> files = CacheFiles();
    EXPECT_EQ(files.size(), 5u) << ::testing::PrintToString(
        files); // two grids, a probability file, the key, unrelated.grd
}

TEST_F(GunneryRun, ChecksBeforeTheAttackRuns) {
    struct CheckCase {
        const char *What;
        std::function<void(GunneryRun &)> Break;
        std::string Title, Named;
    };
    const std::string quorlin = (Brisan / "Quorlin").string(), felmark = (Brisan / "Felmark").string();
    // Each case breaks one condition and gives the title of the error and a text that its
    // description must contain. The first two differ in whether Brisan is there too: without both
    // the installation counts as absent, with Quorlin alone missing that program is named. 10000
    // points are one more than the deck's four places can hold.
    const std::vector<CheckCase> cases = {
        {"neither Quorlin nor Brisan",
         [](GunneryRun &t) {
             fs::remove(t.Brisan / "Quorlin");
             fs::remove(t.Brisan / "Brisan");
         },
         "Brisan Not Installed", quorlin},
        {"Quorlin alone missing (Felmark not checked)",
         [](GunneryRun &t) {
             fs::remove(t.Brisan / "Quorlin");
             fs::remove(t.Brisan / "Felmark");
         },
         "Brisan Quorlin Program Not Found", quorlin},
        {"Felmark missing", [](GunneryRun &t) { fs::remove(t.Brisan / "Felmark"); }, "Brisan Not Installed",
         felmark},
        {"DNL", [](GunneryRun &t) { Dravik_GetRun(t.Case)->SetNoiseMetric(TESSAM_NoiseMetric_DNL); },
         "Unsupported Noise Metric", "DNL"},
        {"no elevation file", [](GunneryRun &t) { fs::remove(t.Tree.Cases() / "Base.elv"); },
         "Missing Elevation File", (Tree.Cases() / "Base.elv").string()},
        {"no impedance file", [](GunneryRun &t) { fs::remove(t.Tree.Cases() / "Base.imp"); },
         "Missing Ground Impedance File", (Tree.Cases() / "Base.imp").string()},
        {"a grid too large for the deck",
         [](GunneryRun &t) { Dravik_GetGrid(t.Case)->SetNumPoints(KV_Point<int32_t>(21, 10000)); },
         "Grid Too Large for Brisan", "10000"},
        {"no operating days", [](GunneryRun &t) { Dravik_GetSite(t.Case)->SetAnnualOperatingDays(0); },
         "Invalid Annual Operating Days", "0 annual"},
        {"a missing source file", [](GunneryRun &t) { fs::remove(t.Brisan / "sources/EXCANNA.SRC"); },
         "Missing Brisan Noise Source File", "EXCANNA.SRC"},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.What);
        GunneryRun &t = *this;
        const fs::path saved = Tree.Root() / "saved-brisan";
        fs::remove_all(saved);
        // The folder is copied anew before each change and moved back afterwards, so a case may
        // delete programs or source files without the next one noticing.
        fs::copy(Brisan, saved, fs::copy_options::recursive);
        fs::copy_file(Tree.Cases() / "Base.elv", Tree.Root() / "saved.elv",
                      fs::copy_options::overwrite_existing);
        c.Break(t);
        try {
            RunScenario();
            ADD_FAILURE() << "no error";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), c.Title);
            const std::string description = sondrel_test::SystemText(Str(e.GetDescription()));
            EXPECT_NE(description.find(c.Named), std::string::npos) << description;
        }
        // The error has to come before the first attack run is started, even for a source file
        // that only one of the two runs needs; otherwise the log would hold an entry.
        EXPECT_EQ(Defined(), std::vector<std::string>{});
        // The damaged folder has to go before the rename, since a directory that is not empty
        // cannot be replaced by one. Both folders lie under the tree's root, so the rename stays
        // within one file system.
        fs::remove_all(Brisan);
        fs::rename(saved, Brisan);
        fs::copy_file(Tree.Root() / "saved.elv", Tree.Cases() / "Base.elv",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(RangeTerrainFolder() / "Base.imp", Tree.Cases() / "Base.imp",
                      fs::copy_options::overwrite_existing);
        // The settings are put back whether or not this case changed them, so that each case fails
        // for its own reason and not for that of an earlier one.
        Dravik_GetRun(Case)->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        Dravik_GetGrid(Case)->SetNumPoints(KV_Point<int32_t>(21, 21));
        Dravik_GetSite(Case)->SetAnnualOperatingDays(250);
    }
}

// The firing points (x, y, z, probability, heading, dive) of a probability file as Quorlin wrote it.
std::vector<std::vector<double>> FiringPoints(const fs::path &file) {
    const std::vector<std::string> lines = CrlfLines(file);
    std::vector<std::vector<double>> points;
    // The points start at index 18, two lines after the count at index 16, and end at the marker
    // line or the end of the file. The copy in the cache still has this marker, because it is
    // taken before Brisan completes the file.
    for (size_t k = 18; k < lines.size() && lines[k].find("Noise not computed yet!") == std::string::npos;
         ++k) {
        std::istringstream in(lines[k]);
        std::vector<double> numbers;
        // Reading stops at the first thing that is not a number, so a malformed line yields fewer
        // values; the caller checks for six.
        for (double v = 0; in >> v;)
            numbers.push_back(v);
        points.push_back(numbers);
    }
    return points;
}

TEST_F(GunneryRun, FiringPointsOnHighGroundStandAboveIt) {
    // The range 1500 m above sea level: the profile gives the target's height above its ground and
    // the firing heights above the target, and the firing points' altitudes include the ground.
    const double ground = HighGround;
    // Just the elevation is replaced; the impedance file of the flat range stays. It happens
    // before the first run, so nothing from the low ground is in the cache.
    fs::copy_file(RangeTerrainFolder(HighGround) / "Base.elv", Tree.Cases() / "Base.elv",
                  fs::copy_options::overwrite_existing);
    Target->SetHeight(10.9);
    RunScenario();
    EXPECT_EQ(Defined(), (std::vector<std::string>{"Profile:  PASS1", "Profile:  PASS2"}));
    for (const char *pass : {"PASS1", "PASS2"}) {
        SCOPED_TRACE(pass);
        const std::vector<std::vector<double>> points =
            FiringPoints(Cache / (std::string("Ravenmill_Brisan_AR_ProbabilityFile - ") + pass + ".prb"));
        ASSERT_FALSE(points.empty());
        // The target's 10.9 counts as 10, so the altitudes must lie between 1500 + 10 + 100 = 1610
        // and 1500 + 10 + 500 = 2010. If the ground were left out, they would lie between 110 and
        // 510; if it were counted twice, above 3000.
        for (const std::vector<double> &point : points) {
            ASSERT_EQ(point.size(), 6u);
            // The profile's target height is cut to whole metres; firing heights 100 to 500 m.
            EXPECT_GE(point[2], ground + 10 + 100) << point[0] << " " << point[1];
            EXPECT_LE(point[2], ground + 10 + 500) << point[0] << " " << point[1];
        }
    }
    EXPECT_FALSE(GridValues(ReadGrid(GridFile)).empty());
}

TEST_F(GunneryRun, ReceiverFileListsThePointsOfInterest) {
    // Plane coordinates reach the writer through the projection, so only near these values: 2.6 rounds
    // up, -2.6 down, and the height is truncated.
    Dravik_Chunk_PointOfInterest *near = Dravik_AddPointOfInterest(Case);
    near->SetInstanceName("NEAR");
    near->SetLocation(ToStorage({2.6, -2.6}));
    near->SetHeight(3.9);
    // Placed on a half metre: halves go down.
    Dravik_Chunk_PointOfInterest *half = Dravik_AddPointOfInterest(Case);
    half->SetInstanceName("HALF");
    half->SetLocation(ToStorage({2.5, -2.5}));
    half->SetHeight(3.9);
    {
        const KeepRunFilesScope keep;
        RunScenario();
    }
    // With the airfield case's two points, in the order the case hands them out.
    const std::string expected = "    5\r\n"
                                 "               1068.     -833.        1. FARM\r\n"
                                 "                  2.       -3.        3. HALF\r\n"
                                 "                  3.       -3.        3. NEAR\r\n"
                                 "               1068.     -833.        1. SCHOOL\r\n"
                                 "               2600.     1800.        3. TOWER\r\n";
    // The file is checked in two places, beside the case and in the kept run folder, and has to be
    // the same in both. It starts with the number of points; coordinates and heights follow the
    // rules of the profile's target line, so 2.5 becomes 2, -2.5 becomes -3 and 3.9 becomes 3.
    EXPECT_EQ(ReadFileBytes(Tree.Cases() / "Base - S1 - Brisan.rcvr"), expected);
    EXPECT_EQ(ReadFileBytes(Tree.KeptRunFolder(Brisan) / "tempdrvk.rcvr"), expected);
}

TEST_F(GunneryRun, PeakIsTheMaximumOfThePeakGridsUnweighted) {
    Dravik_GetRun(Case)->SetNoiseMetric(TESSAM_NoiseMetric_Peak);
    RunScenario();
    std::vector<double> maximum;
    int grids = 0;
    for (const std::string &f : CacheFiles())
        if (f.find("_PEAK.grd") != std::string::npos) {
            const std::vector<double> levels = GridValues(ReadGrid(Cache / f));
            // Fills the vector at the first grid with a value below any level; for the next grids
            // the size is already right, so the maxima found so far are kept.
            maximum.resize(levels.size(), -1e300);
            for (size_t k = 0; k < levels.size(); ++k)
                maximum[k] = std::max(maximum[k], levels[k]);
            ++grids;
        }
    // One Brisan peak grid for each run and one Felmark peak grid for the supersonic run.
    EXPECT_EQ(grids, 3);
    const std::vector<double> scenario = GridValues(ReadGrid(GridFile));
    ASSERT_EQ(scenario.size(), maximum.size());
    // No energy sum or logarithm is involved, so the values must agree almost to the last digit.
    // The different rounds and times of day of the two runs must not shift them.
    for (size_t k = 0; k < scenario.size(); ++k)
        EXPECT_DOUBLE_EQ(scenario[k], maximum[k]) << k;
}

TEST_F(GunneryRun, TwoRunsWithTheSameInputsShareOneSetOfGrids) {
    Dravik_Chunk_AttackRun *twin = Dravik_AddAttackRun(Case);
    // The settings that shape the grids are taken over from the first run, and the name and the
    // rounds differ. Neither of these is part of what decides whether cached grids fit, so a
    // setter missing from this list could make the twin count as a run of its own.
    twin->SetInstanceName("PASS1 TWIN");
    twin->SetAircraft(Run->GetAircraft());
    twin->SetMunition(Run->GetMunition());
    twin->SetTarget(Run->GetTarget());
    twin->SetNominalHeading(Run->GetNominalHeading());
    twin->SetRightOffset(Run->GetRightOffset());
    twin->SetLeftOffset(Run->GetLeftOffset());
    twin->SetStartFireRange(Run->GetStartFireRange());
    twin->SetNominalRange(Run->GetNominalRange());
    twin->SetCeaseFireRange(Run->GetCeaseFireRange());
    twin->SetMinFiringAngle(Run->GetMinFiringAngle());
    twin->SetMaxFiringAngle(Run->GetMaxFiringAngle());
    twin->SetMinFiringHeight(Run->GetMinFiringHeight());
    twin->SetMaxFiringHeight(Run->GetMaxFiringHeight());
    twin->SetSigma(Run->GetSigma());
    twin->SetNumberOfRoundsFiredPerYear(3 * Run->GetNumberOfRoundsFiredPerYear());
    RunScenario();
    // With reuse on, the twin finds the grids its first run left.
    EXPECT_EQ(Defined(), (std::vector<std::string>{"Profile:  PASS1", "Profile:  PASS2"}));
    const std::vector<std::string> files = CacheFiles();
    // One shared grid for PASS1 and its twin and one for PASS2; without sharing there would be
    // three.
    EXPECT_EQ(
        std::count_if(files.begin(), files.end(),
                      [](const std::string &f) { return f.find("_Brisan_CSEL.grd") != std::string::npos; }),
        2);
    // Each enters with its own weight: without the twin the grid is lower wherever the first run
    // counts, by up to 10 log10(4) dB.
    std::vector<double> withTwin = GridValues(ReadGrid(GridFile));
    // The second scenario runs without the twin but with the same cached grids, so the difference
    // between the two results comes from the twin's weight alone.
    Case.DeleteChunk(twin->GetInstanceId());
    RunScenario();
    const std::vector<double> withoutTwin = GridValues(ReadGrid(GridFile));
    ASSERT_EQ(withTwin.size(), withoutTwin.size());
    bool louder = false;
    for (size_t k = 0; k < withTwin.size(); ++k) {
        // Nowhere may the twin lower the level; the small allowance is for rounding where its
        // share is negligible. At least one point has to rise by more than 1 dB, which shows that
        // the shared grid was counted a second time and not just found once.
        EXPECT_GE(withTwin[k] + 1e-9, withoutTwin[k]) << k;
        louder = louder || withTwin[k] > withoutTwin[k] + 1;
    }
    EXPECT_TRUE(louder);
}

} // namespace
