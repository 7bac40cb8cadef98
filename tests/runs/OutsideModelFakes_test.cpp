// The outside models Kaldo and Orvat through their test stand-ins: the editor's operations file and
// run file go in, the stand-in checks them against its aircraft list and answers with a log, a grid
// and points of interest, or with the failure the test asks for, as a real installation would.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunNoiseModels.h"
#include "Dravik_ZephalRecords.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "TESSAM_PointOfInterestFile.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// One kilometre in feet. Level divides by it, so the expected level rises by 1 for each kilometre
// east, since points come back with X in feet.
constexpr double FeetPerKilometre = 3280.84;

// What differs between the two models, as the parameter of the suite: each TEST_P below runs once
// per value. Target and Run have to belong to the same model, because WriteOperations uses the one
// and RunModel the other on the same operations file.
struct OutsideModel {
    const char *Name;
    Dravik_OPSFileTargetType Target;
    // A pointer to a member function, because the tree exists only while a test runs. The test
    // applies it to its own Tree.
    fs::path (SuiteTreeScope::*Folder)() const;
    const char *List;                   // the aircraft list in the tree
    const char *ListWithout;            // the list's text without the first profile's aircraft
    // The count matters as well as the names: it enters the expected level and the log's
    // "Profiles:" line. The first entry has to be the one ListWithout leaves out, since the error
    // test looks for Aircraft[0].
    std::vector<const char *> Aircraft; // one profile each
    void (*Run)(Dravik_Case &, Dravik_MessageSetGenerator &, const KV_FileName &, const KV_FileName &,
                const KV_FileName &, const KV_FileName &, const KV_FileName &);
};

const OutsideModel Kaldo{
    "Kaldo",   Dravik_OPSFileTarget_Kaldo, &SuiteTreeScope::Kaldo, "kaldo/Kaldo Aircraft.txt",
    "KR-64\n", {example::Kaldo},           Dravik_RunKaldo};
// Two profiles here against one for Kaldo, so the suite also covers an operations file with more
// than one. ListWithout still holds a fixed-wing line, which leaves the helicopter as the aircraft
// reported.
const OutsideModel Orvat{"Orvat",
                         Dravik_OPSFileTarget_Orvat,
                         &SuiteTreeScope::Orvat,
                         "orvat/Example Orvat Aircraft.txt",
                         "\"FW-35 ORVAT\" \"FW035\" FixedWing \"%NC\"\n",
                         {example::OrvatHelicopter, example::OrvatFixedWing},
                         Dravik_RunOrvat};

// GoogleTest finds this by argument-dependent lookup and shows the model's name for the parameter;
// without it a failure would print the bytes of the struct.
void PrintTo(const OutsideModel &model, std::ostream *out) {
    *out << model.Name;
}

// Sets the stand-ins' failure choice while it lives.
class FailureScope {
public:
    explicit FailureScope(const char *failure) {
        if (*failure)
            setenv("SONDREL_FAKE_MODEL_FAILURE", failure, 1);
    }
    // Removes the variable rather than restoring an earlier value, so two of these scopes must not
    // be nested.
    ~FailureScope() { unsetenv("SONDREL_FAKE_MODEL_FAILURE"); }
};

class OutsideModelFake : public ::testing::TestWithParam<OutsideModel> {
protected:
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // file names below call Tree.Cases().
    SuiteTreeScope Tree;
    KV_FileName Ops = Name(Tree.Cases() / "Base.ops");
    KV_FileName RunFile = Name(Tree.Cases() / "Base.run");
    KV_FileName Grid = Name(Tree.Cases() / "Base.grd");
    KV_FileName Poi = Name(Tree.Cases() / "Base.poi");
    KV_FileName Log = Name(Tree.Cases() / "Base.txt");
    Dravik_Case &Case = MakeAirfieldCase();

    OutsideModelFake() {
        Tree.InstallFakeOutsideModels();
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(Case);
        // 41 by 21 points at 304.8 span 40 * 304.8 = 12192 by 20 * 304.8 = 6096. The counts differ
        // on purpose of the check: swapped axes would show up as NI and NJ exchanged.
        grid->SetCenterLocation(KV_Point<double>(1500, 0));
        grid->SetSpacing(KV_Point<double>(304.8, 304.8));
        grid->SetNumPoints(KV_Point<int32_t>(41, 21));
        Dravik_GetRun(Case)->SetGrid_Compute(true);
        Dravik_GetRun(Case)->SetPointOfInterest_Compute(true);
        const Dravik_Chunk_FlightTrack *track =
            AddTrack(Case, Dravik_FlightTrackType_Departure, "H1", {Dravik_PathSegment(3000.0, 0.0)});
        for (const char *aircraft : GetParam().Aircraft) {
            Dravik_Chunk_FlightProfile *profile =
                AddProfile(Case, aircraft, {Point({0, 100, 80}), Point({2000, 300, 100})}, track);
            // The segments are changed in a local array and handed back with SetSegments. The
            // power setting is given for either model, so one loop serves both parameters.
            Dravik_Chunk_FlightProfile::SegmentArray segments = profile->GetSegments();
            for (int32_t i = 0; i < segments.GetNumElements(); ++i)
                segments[i].SetOrvatPowerSetting(87.5);
            profile->SetSegments(segments);
            profile->SetNumOperations_Day(5);
        }
    }

    // Kept apart from RunModel so that a test can change the installed tree between writing the
    // file and running the model. It has its own message set, so nothing from here is counted
    // among the run's messages.
    void WriteOperations() {
        Dravik_MessageSetGenerator messages;
        const Dravik_ZephalRecordSet requests(Case, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        Dravik_CreateOPSFile(Ops, GetParam().Target, Case, requests, messages);
        EXPECT_FALSE(messages.ContainsErrorsOrWarnings());
    }

    // Writes the operations file and runs the model; answers the exception's description, the one
    // message's text, or empty for a clean run.
    std::string Run() {
        WriteOperations();
        return RunModel();
    }
    // Turns the three ways a run can end into one string to compare. A thrown KV_Exception gives
    // "name: description", such as "Kaldo Failed: Kaldo did not create a log file."; an exception
    // of another type escapes and fails the test.
    std::string RunModel() {
        Dravik_MessageSetGenerator messages;
        try {
            GetParam().Run(Case, messages, Ops, RunFile, Grid, Poi, Log);
        } catch (const KV_Exception &e) {
            return Str(e.GetName()) + ": " + Str(e.GetDescription());
        } catch (const KV_CancelCurrentOperationException &) {
            // A cancel carries no text of its own, so the reason is taken from the messages.
            // Exactly one is required; none or several give a fixed text that no test expects.
            const std::vector<Dravik_Message> found = Messages(messages);
            return found.size() == 1 ? Str(found[0].Description) : "cancel without one message";
        }
        // Returning normally is not enough for a clean run: a message left behind makes the result
        // non-empty.
        return Messages(messages).empty() ? "" : "messages added";
    }

    // The stand-in's level at X feet east of the origin for a file of N model profiles.
    double Level(double x) const {
        // For Kaldo's one profile at x = 3280.84 this is 50 + 1 + 10 * log10(2), about 54.01; for
        // Orvat's two it is 50 + 1 + 10 * log10(3), about 55.77. A profile lost on the way to the
        // model therefore changes the level.
        return 50.0 + x / FeetPerKilometre + 10 * std::log10(1.0 + GetParam().Aircraft.size());
    }
};

TEST_P(OutsideModelFake, RunsTheEditorsFilesAndComesBackUnderTheCaseNames) {
    {
        // Has to be alive during the run, which would otherwise take its folder away; the
        // arguments file is read from there afterwards.
        const KeepRunFilesScope keep;
        ASSERT_EQ(Run(), "");
    }
    const fs::path folder = (Tree.*GetParam().Folder)();
    // The installed program, started in the run's own folder on the bare name of the run file.
    EXPECT_EQ(Trimmed(ReadFileBytes(Tree.KeptRunFolder(folder) / (std::string(GetParam().Name) == "Kaldo"
                                                                      ? "kaldo-arguments.txt"
                                                                      : "orvat-arguments.txt"))),
              "[" + (folder / (std::string(GetParam().Name) == "Kaldo" ? "kaldo" : "orvat")).string() +
                  "][tempdrvk.run]\n");
    const std::vector<std::string> log = Lines(ReadFileBytes(Path(Log)));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "Stop Time: 01:00:00");
    EXPECT_EQ(log[log.size() - 3], "Profiles: " + std::to_string(GetParam().Aircraft.size()));

    SRBGF_SectionTree grid;
    SRBGF_ReadGridFromFile(Grid, grid);
    const SRBGF_Section_GRID *section = SRBGF_SectionTreeUtil_FindSection_GRID(grid);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->NI, 41);
    EXPECT_EQ(section->NJ, 21);
    // The grid's local system is the case's, from the reference point the operations file gives.
    const SRBGF_Section_CART *cart = SRBGF_SectionTreeUtil_FindSection_CART(grid);
    ASSERT_NE(cart, nullptr);
    const KV_Point<double> reference = Dravik_GetSite(Case)->GetReferencePointLocation();
    // The reference point holds longitude in x and latitude in y. The tolerance of 1e-6 degrees is
    // about 0.1 metre on the ground.
    EXPECT_NEAR(cart->RefLongitude, reference.x, 1e-6);
    EXPECT_NEAR(cart->RefLatitude, reference.y, 1e-6);

    const TESSAM_PointOfInterestDataset points = TESSAM_ReadPointOfInterestDataset(Poi);
    // A set, so the order of the points in the file does not matter. Comparing it after the loop
    // also catches an empty file, for which the loop would check nothing.
    std::set<std::string> names;
    for (auto *n = points.GetPoints().GetHead(); n; n = n->Next) {
        names.insert(Str(n->Value.GetID()));
        // The points file keeps one decimal.
        EXPECT_NEAR(n->Value.GetFlightValue(), Level(n->Value.GetX()), 0.05);
    }
    EXPECT_EQ(names, (std::set<std::string>{"SCHOOL", "FARM"}));
}

TEST_P(OutsideModelFake, AnAircraftItsListLacksIsAnErrorInItsLog) {
    // The editor knows the aircraft; the installed model's list, changed since, does not.
    WriteOperations();
    WriteFileBytes(Tree.Root() / GetParam().List, GetParam().ListWithout);
    // RunModel and not Run, which would write the operations file a second time, now against the
    // shortened list.
    const std::string result = RunModel();
    EXPECT_NE(result.find("An error was found in the " + std::string(GetParam().Name) + " log file"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("ERROR: the aircraft " + std::string(GetParam().Aircraft[0]) + " is not in the " +
                          GetParam().Name + " aircraft list"),
              std::string::npos)
        << result;
    EXPECT_FALSE(fs::exists(Path(Grid)));
    EXPECT_FALSE(fs::exists(Path(Poi)));
}

TEST_P(OutsideModelFake, EachFailureItIsAskedForIsReported) {
    const std::string name = GetParam().Name;
    const struct {
        const char *Failure;
        std::string Expected;
        bool Log;
    } cases[] = {
        {"error", "An error was found in the " + name + " log file", true},
        {"incomplete", "is not complete", true},
        {"nolog", name + " Failed: " + name + " did not create a log file.", false},
        {"nogrid", "grid file was not created", true},
    };
    // All rounds share one tree and one set of file names, so each also meets what the round
    // before it left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Failure);
        // Ends with the round, so the choice is withdrawn before the next one is set.
        const FailureScope failure(c.Failure);
        const std::string result = Run();
        EXPECT_NE(result.find(c.Expected), std::string::npos) << result;
        EXPECT_TRUE(fs::exists(Path(RunFile)));
        // The "nolog" round follows two that left a log under this name, so it also shows that a
        // run does not leave an earlier log standing as its own.
        EXPECT_EQ(fs::exists(Path(Log)), c.Log);
        EXPECT_FALSE(fs::exists(Path(Grid)));
        EXPECT_FALSE(fs::exists(Path(Poi)));
    }
}

// The lambda names the instances, as in
// "Models/OutsideModelFake.EachFailureItIsAskedForIsReported/Orvat". Such names must be unique and
// hold only letters, digits and underscores, which a new model's Name has to respect.
INSTANTIATE_TEST_SUITE_P(Models, OutsideModelFake, ::testing::Values(Kaldo, Orvat),
                         [](const auto &model) { return std::string(model.param.Name); });

} // namespace
