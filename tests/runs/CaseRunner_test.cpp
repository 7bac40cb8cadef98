// The case runner and the scenario runner on a case of two scenarios, A and B, whose operations
// an outside model computes: a stand-in of that model in the test's own suite tree fails in
// scenario A as each row asks, and the run's messages and timing records show how the failure was
// handled under each error response.

#include "AirfieldCaseFile.h"
#include "OrvatScenarioCase.h"

#include "Dravik_Aircraft.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseRunner.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_RunSteps.h"
#include "Dravik_RunUtils.h"

#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include <Zephal_NoiseDeckKeywords.h>

#include <gtest/gtest.h>
#include <w32si_fileflush.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;
using namespace orvat_case;

struct Record {
    std::string Name;
    int32_t Level;
    bool operator==(const Record &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Record &r) {
    return out << "{" << r.Name << ", " << r.Level << "}";
}

std::vector<Record> Records(const Dravik_CaseRunner &runner) {
    std::vector<Record> records;
    for (auto it = runner.GetTimingRecords().GetIterator(); it.IsValid(); it.Increment())
        records.push_back({Str(it.Value().Name), it.Value().Level});
    return records;
}

// A primary display that cancels once: at the first update inside the scenario named after the
// scenario wrote its Orvat operations file, as a user's cancel during that step would.
class CancelInScenario : public KV_ProgressReportService_DisplayHook {
public:
    CancelInScenario(const char *scenario, fs::path after)
        : Scenario(std::string("Running Dravik scenario ") + scenario), After(std::move(after)) {
        KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime(0));
        KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime(0));
        KV_ProgressReportService_SetEraseDelay(KV_ElapsedTime(0));
        Previous = KV_ProgressReportService_RegisterPrimaryDisplayHook(this);
    }
    ~CancelInScenario() override { KV_ProgressReportService_RegisterPrimaryDisplayHook(Previous); }
    void Display() override {}
    void Erase() override {}
    void Update(const KV_ProgressReportService_Status &status) override {
        for (int32_t i = 0; i < status.GetNumActiveTasks(); ++i)
            if (!Cancelled && Str(status.GetMessage(i)) == Scenario && fs::exists(After)) {
                Cancelled = true;
                throw KV_CancelCurrentOperationException();
            }
    }

private:
    std::string Scenario;
    fs::path After;
    bool Cancelled = false;
    KV_ProgressReportService_DisplayHook *Previous = nullptr;
};

const std::vector<Record> OrvatSteps(const char *scenario) {
    return {
        {"Run " + std::string(scenario) + " Scenario", 1}, {"Run Orvat", 2}, {"Create Orvat OPS File", 2}};
}

TEST(CaseRunner, AFailureInTheFirstScenarioIsHandledByTheErrorResponse) {
    using R = Dravik_Chunk_Run;
    const std::string halted = "An error occurred while attempting to run the case.  The error was...\n";
    const std::string inA = "An error occurred while attempting to run the A scenario.  The error was...\n";
    const std::string noLog = "Orvat Failed\nOrvat did not create a log file.";
    const std::string logError = "<kvfo_para>An error was found in the Orvat log file";
    const struct {
        const char *What;
        const char *Mode; // the stand-in's failure in A; "cancel" cancels A from the progress display
        R::ErrorResponseType Response;
        std::vector<std::string> Errors; // the start of each error, in order
        bool BRuns;
    } cases[] = {
        {"no log, other scenarios run", "nolog", R::ErrorResponse_RunOtherScenarios, {inA + noLog}, true},
        {"no log, the run halts", "nolog", R::ErrorResponse_HaltRun, {halted + noLog}, false},
        {"log error, other scenarios run", "error", R::ErrorResponse_RunOtherScenarios, {logError}, true},
        // The model's own error stops the run: nobody cancelled it.
        {"log error, the run halts", "error", R::ErrorResponse_HaltRun, {logError}, false},
        {"cancel, other scenarios run", "cancel", R::ErrorResponse_RunOtherScenarios, {}, true},
        {"cancel, the run halts", "cancel", R::ErrorResponse_HaltRun, {"Run canceled by user"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        SuiteTreeScope tree;
        const fs::path orvat = tree.Root() / "orvat" / "bin";
        InstallOrvat(orvat);
        WriteFileBytes(orvat / "mode", c.Mode);
        Dravik_Case &aCase = MakeOrvatCase(c.Response);
        Dravik_MessageSetGenerator messages;
        Dravik_CaseRunner runner(aCase, messages, true);
        {
            const CancelInScenario cancel(std::string(c.Mode) == "cancel" ? "A" : "none",
                                          tree.Cases() / "Base - A - Orvat.ops");
            runner.RunCase();
        }

        const std::vector<std::string> errors = Texts(messages, Dravik_MessageCategory_Error);
        ASSERT_EQ(errors.size(), c.Errors.size()) << (errors.empty() ? "" : errors[0]);
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].substr(0, c.Errors[i].size()), c.Errors[i]);
        // Newest first: the run, then B when it ran, then what A completed, never A's own row.
        std::vector<Record> expected{{"Run Case", 0}};
        if (c.BRuns)
            for (const Record &r : OrvatSteps("B"))
                expected.push_back(r);
        // A cancel arrives before the operations file's step is timed.
        if (std::string(c.Mode) != "cancel")
            expected.push_back({"Create Orvat OPS File", 2});
        EXPECT_EQ(Records(runner), expected);
        EXPECT_EQ(fs::exists(tree.Cases() / "Base - B - Orvat.ops"), c.BRuns);
        EXPECT_EQ(Texts(messages, Dravik_MessageCategory_Note).size(), 1u) << "the timing note";
    }
}

TEST(CaseRunner, TheTimingNoteListsTheRunThenEachScenarioWithItsStepsNewestFirst) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    runner.RunCase();

    EXPECT_TRUE(Texts(messages, Dravik_MessageCategory_Error).empty());
    std::vector<Record> expected{{"Run Case", 0}};
    for (const char *scenario : {"B", "A"})
        for (const Record &r : OrvatSteps(scenario))
            expected.push_back(r);
    EXPECT_EQ(Records(runner), expected);

    const std::vector<std::string> notes = Texts(messages, Dravik_MessageCategory_Note);
    ASSERT_EQ(notes.size(), 1u);
    const std::string &note = notes[0];
    EXPECT_EQ(note.rfind("<kvfo_table>\n<kvfo_row justification='center' block_left_indent='0 in'>\n", 0),
              0u);
    EXPECT_NE(note.find("Run Time Statistics</kvfo_flowgroup><kvfo_linebreak/>&nbsp;<kvfo_linebreak/>Run "
                        "started at "),
              std::string::npos);
    // Bold rows with a top margin for the run and the scenarios, indented plain rows for steps.
    EXPECT_NE(
        note.find("cell_top_margin='1 mm' font_weight='bold'><kvfo_flowcell justification='left'>Run "
                  "Case</kvfo_flowcell><kvfo_flowcell justification='right'>&nbsp;0.0 secs</kvfo_flowcell>"),
        std::string::npos);
    EXPECT_NE(note.find("font_weight='bold'><kvfo_flowcell justification='left'>&nbsp;&nbsp;&nbsp;Run B "
                        "Scenario</kvfo_flowcell>"),
              std::string::npos);
    EXPECT_NE(
        note.find("cell_top_margin='0 mm'><kvfo_flowcell justification='left'>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                  "&nbsp;Run Orvat</kvfo_flowcell>"),
        std::string::npos);
    EXPECT_TRUE(note.ends_with("</kvfo_table>\n"));
    // The scenarios' files carry their own suffixes.
    EXPECT_TRUE(fs::exists(tree.Cases() / "Base - A - Orvat.run"));
    EXPECT_TRUE(fs::exists(tree.Cases() / "Base - B - Orvat.run"));
}

// A run replaces its outputs beside the case, scenario after scenario, and writes the models' inputs
// in its own scratch folder: the case's folder is flushed to the disk once, at the run's end, and
// the scratch folder never.
TEST(CaseRunner, ARunFlushesTheFolderOfItsOutputsOnceAtItsEnd) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    const ULONGLONG before = W32SI_GetFolderFlushCount();
    runner.RunCase();
    EXPECT_TRUE(Texts(messages, Dravik_MessageCategory_Error).empty());
    EXPECT_EQ(W32SI_GetFolderFlushCount() - before, 1u);
}

TEST(CaseRunner, AScenarioThatBreaksTheCaseIsReportedAgainstItself) {
    for (const auto response :
         {Dravik_Chunk_Run::ErrorResponse_HaltRun, Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios}) {
        SCOPED_TRACE(response);
        SuiteTreeScope tree;
        InstallOrvat(tree.Root() / "orvat" / "bin");
        Dravik_Case &aCase = MakeOrvatCase(response);
        // A deletes the runway and keeps the track that starts on it.
        Dravik_Chunk_Scenario *a = Dravik_GetScenario(KV_String("A"), aCase);
        Dravik_CaseModifier modifier;
        KV_Array<Dravik_CaseModifierAction> actions(1);
        actions[0] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeleteRunways);
        modifier.SetActions(actions);
        a->SetCaseModifier(modifier);
        Dravik_MessageSetGenerator messages;
        Dravik_CaseRunner runner(aCase, messages, true);
        runner.RunCase();

        const std::vector<Dravik_Message> errors = [&] {
            std::vector<Dravik_Message> found;
            for (const Dravik_Message &m : Messages(messages))
                if (m.Category == Dravik_MessageCategory_Error)
                    found.push_back(m);
            return found;
        }();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(Str(errors[0].Description)
                      .rfind("Scenario \"A\" performs an inconsistent set of changes to "
                             "the case being run.",
                             0),
                  0u);
        ASSERT_FALSE(errors[0].ChunkIds.IsEmpty());
        EXPECT_EQ(errors[0].ChunkIds.GetIterator().Value(), a->GetInstanceId());
        std::vector<Record> expected{{"Run Case", 0}};
        if (response == Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios)
            for (const Record &r : OrvatSteps("B"))
                expected.push_back(r);
        EXPECT_EQ(Records(runner), expected);
        EXPECT_FALSE(fs::exists(tree.Cases() / "Base - A - Orvat.ops"));
    }
}

TEST(CaseRunner, ACaseThatFailsItsCheckRunsNothingAndGetsNoTimingNote) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios);
    // Two scenarios writing the same files.
    Dravik_GetScenario(KV_String("B"), aCase)->SetFileIdName("A");
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    runner.RunCase();

    EXPECT_FALSE(Texts(messages, Dravik_MessageCategory_Error).empty());
    EXPECT_TRUE(Texts(messages, Dravik_MessageCategory_Note).empty());
    EXPECT_TRUE(Records(runner).empty());
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - A - Orvat.ops"));
}

TEST(CaseRunner, EveryScenarioSkippedLeavesTheRunRowAlone) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
    KV_Set<KV_UID> skipped;
    for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment())
        skipped.Add(it.Value()->GetInstanceId());
    run->SetManualScenariosToSkip(skipped);
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    runner.RunCase();

    EXPECT_EQ(Records(runner), (std::vector<Record>{{"Run Case", 0}}));
    EXPECT_FALSE(fs::exists(tree.Root() / "orvat" / "bin" / "runs.txt"));
}

TEST(ScenarioRunner, StepsOfModelsOutsideTheSiteAreNotReportedAndStepsWithoutOperationsTakeNoTime) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    // Rivvel joins the site without any airspace profile; B alone runs, under an empty suffix.
    Dravik_GetSite(aCase)->SetNoiseModels(
        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat | Dravik_NoiseModelId_Rivvel));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
    KV_Set<KV_UID> skipped;
    skipped.Add(Dravik_GetScenario(KV_String("A"), aCase)->GetInstanceId());
    run->SetManualScenariosToSkip(skipped);
    Dravik_GetScenario(KV_String("B"), aCase)->SetFileIdName("");
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    runner.RunCase();

    EXPECT_TRUE(Texts(messages, Dravik_MessageCategory_Error).empty());
    std::vector<std::string> names;
    double rivvelSeconds = 0;
    for (auto it = runner.GetTimingRecords().GetIterator(); it.IsValid(); it.Increment()) {
        names.push_back(Str(it.Value().Name));
        if (Str(it.Value().Name).find("Rivvel") != std::string::npos)
            rivvelSeconds += it.Value().Seconds;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Run Case", "Run B Scenario", "Run Orvat", "Create Orvat OPS File",
                                        "Run Rivvel", "Create Rivvel INX File", "Create Rivvel INS File",
                                        "Run Zephal10R for Rivvel Operations",
                                        "Create Zephal10R Input Files for Rivvel Operations"}));
    EXPECT_LT(rivvelSeconds, 0.5);
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - Rivvel - Zephal10.i10"));
    EXPECT_TRUE(fs::exists(tree.Cases() / "Base - Orvat.ops")) << "an empty suffix adds no separator";
}

// The lines of an operations file's TRACK section, from its keyword line to the next keyword line.
std::vector<std::string> TrackSection(const fs::path &file) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string &line : Lines(ReadFileBytes(file))) {
        if (IsOPSKeywordLine(line))
            inside = line.starts_with("TRACK");
        if (inside)
            section.push_back(line);
    }
    return section;
}

// Orvat's tracks are cut to the elevation grid on a copy of the scenario's own (Orvat is told to
// skip its own terrain check): in one run the Orvat operations file shows the departure ending at
// the grid's edge while the Tessam and Kaldo files of the same scenario keep the whole track.
TEST(ScenarioRunner, OnlyTheOrvatFileShowsTracksTrimmedToTheElevationGrid) {
    SuiteTreeScope tree;
    tree.InstallFakeOutsideModels();
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(
        Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat));
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Departure, "D09",
                 {Dravik_PathSegment(500.0, 0.0), Dravik_PathSegment(10000.0, 0.0)});
    const struct {
        const char *Name, *Aircraft;
    } profiles[] = {
        {"TESSAM", example::TessamFixedWing}, {"KALDO", example::Kaldo}, {"ORVAT", example::OrvatFixedWing}};
    for (const auto &p : profiles) {
        Dravik_Chunk_FlightProfile *profile = AddProfile(
            aCase, p.Aircraft, {Point({0, 0, 0}), Point({6000, 600, 250}), Point({10500, 1000, 250})}, track);
        profile->SetInstanceName(p.Name);
        profile->SetNumOperations_Day(4);
        profile->SetRunupDuration(20);
    }
    const KV_Point<double> start = track->GetCursor_Start().GetLocation();
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_CenterLocation(start);
    elevation->SetGridArea_Manual_Extent({4000.0, 4000.0});
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation(start);
    impedance->SetGridArea_Manual_Extent({4000.0, 4000.0});
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(start);
    grid->SetSpacing(KV_Point<double>(100, 100));
    grid->SetNumPoints(KV_Point<int32_t>(11, 11));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetElevationAndImpedance_Use(true);
    run->SetInsertNoTerrCheckKeyword(true);
    run->SetGrid_Compute(false);
    run->SetPointOfInterest_Compute(false);
    // Only the three operations files are written.
    run->SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
    uint32_t skipped = 0;
    for (int32_t step = 0; step < Dravik_NumRunSteps; ++step)
        skipped |= Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(step));
    for (Dravik_RunStepType kept : {Dravik_RunStep_CreateTessamOPSFile, Dravik_RunStep_CreateKaldoOPSFile,
                                    Dravik_RunStep_CreateOrvatOPSFile})
        skipped &= ~Dravik_RunStepTypeToId(kept);
    run->SetManualStepsToSkip(skipped);
    Dravik_GetScenarios(aCase).Value()->SetFileIdName("");

    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    runner.RunCase();
    for (const std::string &error : Texts(messages, Dravik_MessageCategory_Error))
        ADD_FAILURE() << error;
    bool trimmedNote = false;
    for (const std::string &note : Texts(messages, Dravik_MessageCategory_Note))
        trimmedNote =
            trimmedNote || note.find("The following arrival and departure flight") != std::string::npos;
    EXPECT_TRUE(trimmedNote) << "Orvat's copy should report the trimmed departure";

    const std::vector<std::string> tessam = TrackSection(Path(Dravik_GetFilename_Tessam_OPS(""))),
                                   kaldo = TrackSection(Path(Dravik_GetFilename_Kaldo_OPS(""))),
                                   orvat = TrackSection(Path(Dravik_GetFilename_Orvat_OPS("")));
    ASSERT_FALSE(tessam.empty());
    EXPECT_EQ(kaldo, tessam) << "Kaldo keeps the scenario's track";
    ASSERT_EQ(orvat.size(), tessam.size());
    EXPECT_NE(orvat, tessam) << "Orvat's departure ends at the elevation grid's edge";
    // The case itself keeps the whole track.
    EXPECT_EQ(track->GetPath().GetSegment(1).GetDistance(), 10000.0);
}

// The airfield case runs Tessam alone; it also keeps airspace profiles of an aircraft of the route
// model, flown at one power setting more than a noise deck carries for one aircraft. The route
// model's requests are not collected, so the case runs to its grid, as Check Case says it does.
TEST(ScenarioRunner, AModelTheCaseDoesNotRunAsksForNoNoiseData) {
    AirfieldCaseFile field;
    Dravik_Case &aCase = field.Case();
    const KV_String aircraft = "FX-16";
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft);
    const KV_String units =
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft, engine);
    const int32_t n = Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft + 1;
    for (int32_t k = 0; k < n; ++k) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
        profile->SetInstanceName(("AIR" + std::to_string(k)).c_str());
        profile->SetAircraft(aircraft);
        profile->SetEngine(engine);
        profile->SetPowerUnits(units);
        profile->SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            85 + 0.0625 * k, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
    }
    const Outcome outcome = field.Run();
    const std::string said = outcome.Errors + outcome.Output;
    EXPECT_EQ(outcome.ExitCode, 0) << said;
    EXPECT_FALSE(Holds(said, "different power settings")) << said;
    EXPECT_TRUE(fs::exists(field.File("Baseline", " - Tessam.grd"))) << said;
}

} // namespace
