// Running the current case in batch: what the run leaves in the case (its messages, its history
// event with the summary of the run settings) and what the batch caller gets back.

#include "OrvatScenarioCase.h"

#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_Undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace run_test;
using namespace orvat_case;

// Keeps only the run events, in the order the iterator gives them, so other kinds of history event
// never affect a comparison. An empty vector means that no run is recorded in the case.
std::vector<std::string> HistoryNotes(Dravik_Case &aCase) {
    std::vector<std::string> notes;
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_RunCase)
            notes.push_back(Str(it.Value()->GetNotes()));
    return notes;
}

// No case is run here: the summary is built from the settings stored in the case, and the whole
// text is compared, so the order of its parts and the blank lines between them count too.
TEST(RunCurrentCase, TheSummaryNamesTheSettingsOfTheRun) {
    using R = Dravik_Chunk_Run;
    const std::string head = "Noise Metric = DNL\n\n";
    const std::string grid =
        "Grid Center Location = 0.82 NM east and 0.00 NM north of case reference point\n"
        "Grid Point Spacing = 500 ft in east-west direction and 250 ft in north-south "
        "direction\n"
        "Number of Grid Points = 41 in east-west direction and 21 in north-south direction\n\n";
    // These two paragraphs end the settings part in all four rows, even when no grid is computed.
    // The cutoff set as 30 must print as "30", without a decimal point, while 25.5 keeps its
    // fraction.
    const std::string cutoffs =
        "Rivvel noise calculation cutoff = 25.5 dB\n\nBrisan noise calculation cutoff = 30 dB\n\n";
    // Each row changes which paragraphs appear. The ranking method shows only when points are
    // computed, the grid paragraph gives way to the "Only points of interest" sentence when the
    // grid is off, and a list of scenarios or steps comes last, only when chosen by hand.
    const struct {
        const char *What;
        bool Grid, Points, ManualScenarios, ManualSteps;
        std::string Expected;
    } cases[] = {
        {"grid and points, everything run", true, true, false, false,
         head + grid + "Point-of-interest ranking method = Daily\n\n" + cutoffs},
        {"points of interest only", false, true, false, false,
         head +
             "Point-of-interest ranking method = Daily\nOnly points of interest were computed.  Grid was not "
             "computed.\n\n" +
             cutoffs},
        {"the scenarios chosen by hand", true, false, true, false,
         head + grid + cutoffs + "Only the following scenarios were run:\n    B\n\n"},
        {"the steps chosen by hand", true, false, false, true,
         head + grid + cutoffs +
             "Only the following steps were run:\n    Create Orvat OPS File\n    Run Orvat\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        SuiteTreeScope tree;
        InstallOrvat(tree.Root() / "orvat" / "bin");
        Dravik_Case &aCase = MakeOrvatCase(R::ErrorResponse_HaltRun);
        Dravik_Chunk_Grid *g = Dravik_GetGrid(aCase);
        g->SetCenterLocation(KV_Point<double>(1518.64, 0)); // 0.82 nautical miles
        // Lengths are set in metres but reported in feet: 152.4 / 0.3048 = 500 east-west and 76.2
        // / 0.3048 = 250 north-south. X is the east-west value in the centre, the spacing and the
        // point count alike.
        g->SetSpacing(KV_Point<double>(152.4, 76.2));
        g->SetNumPoints(KV_Point<int32_t>(41, 21));
        R *run = Dravik_GetRun(aCase);
        run->SetGrid_Compute(c.Grid);
        run->SetPointOfInterest_Compute(c.Points);
        run->SetRivvelNoiseCalculationCutoff(25.5);
        run->SetBrisanNoiseCalculationCutoff(30);
        run->SetStepsToRunSelectionMethod(c.ManualSteps ? R::StepsToRunSelectionMethod_Manual
                                                        : R::StepsToRunSelectionMethod_All);
        // Everything but the Orvat steps: the grid steps, and the steps of models the site lacks.
        run->SetManualStepsToSkip(Dravik_RunStepTypeToId(Dravik_RunStep_CreateGrid) |
                                  Dravik_RunStepTypeToId(Dravik_RunStep_ExportContours));
        if (c.ManualScenarios) {
            run->SetScenariosToRunSelectionMethod(R::ScenariosToRunSelectionMethod_Manual);
            KV_Set<KV_UID> skipped;
            // The run stores what to skip, whereas the summary names what is left: skipping A must
            // print B. Scenarios are skipped by instance id, so the name is looked up first.
            skipped.Add(Dravik_GetScenario(KV_String("A"), aCase)->GetInstanceId());
            run->SetManualScenariosToSkip(skipped);
        }
        EXPECT_EQ(Str(Dravik_GetRunCaseSummary(aCase)), c.Expected);
    }
}

TEST(RunCurrentCase, ARunWithoutErrorsIsRecordedInTheCaseAndGivesAnEmptyBatchResult) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    // The starting text makes the empty result below meaningful: a run that never touched its
    // output argument would leave "not cleared" here and fail.
    KV_String result("not cleared");
    // False means that the run ended without errors; the failing cases further down expect true.
    EXPECT_FALSE(Dravik_RunCurrentCaseInBatchMode(&result));

    EXPECT_EQ(Str(result), "");
    const Dravik_MessageSet &set = Dravik_GetMessages(aCase)->GetMessageSet();
    EXPECT_EQ(Str(set.GetTitle()), "Results of Running Case");
    EXPECT_EQ(Texts(set, Dravik_MessageCategory_Success),
              std::vector<std::string>{"No errors occurred while running this case"});
    const std::vector<std::string> notes = Texts(set, Dravik_MessageCategory_Note);
    // Stops the test here if the count is wrong, since the next line reads notes[0].
    ASSERT_EQ(notes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the note begins with the table tag. The rest is not compared.
    EXPECT_EQ(notes[0].rfind("<kvfo_table>", 0), 0u) << "the timing note";
    // Expects exactly one run event, whose notes equal the summary asked for after the run. The
    // run must therefore leave the settings that the summary reads unchanged.
    EXPECT_EQ(HistoryNotes(aCase), std::vector<std::string>{Str(Dravik_GetRunCaseSummary(aCase))});
}

// A selected model that cannot compute the metric is left out of the run; the run's messages then
// say so instead of reporting the whole case a success.
TEST(RunCurrentCase, AModelLeftOutForItsMetricIsNoSuccess) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    Dravik_NoiseModelIdSet models(Dravik_NoiseModelId_Orvat);
    models.Add(Dravik_NoiseModelId_Rivvel);
    Dravik_GetSite(aCase)->SetNoiseModels(models);
    // Of the two models selected above, Rivvel is the one that does not support this metric, so
    // Orvat alone is left to run.
    Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_NEF);
    KV_String result;
    // Leaving a model out is not an error: the call still returns false, and only the message
    // category changes from Success to Important.
    EXPECT_FALSE(Dravik_RunCurrentCaseInBatchMode(&result));

    const Dravik_MessageSet &set = Dravik_GetMessages(aCase)->GetMessageSet();
    EXPECT_TRUE(Texts(set, Dravik_MessageCategory_Success).empty());
    EXPECT_EQ(
        Texts(set, Dravik_MessageCategory_Important),
        std::vector<std::string>{"No errors occurred while running this case, but the noise models that "
                                 "do not support the NEF noise metric (specifically, Rivvel) were not "
                                 "run."});
}

// The editor's Run Case on an install that its user cannot write: the suite's folders are made
// read-only (and, since the super-user's rights write them anyway, compared byte for byte after);
// the run succeeds, leaves them as they were and leaves no run folder behind.
TEST(RunCurrentCase, AnInstallThatCannotBeWrittenRunsTheCaseAndStaysAsItWas) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
    const std::vector<std::filesystem::path> installed = {
        tree.Root() / "orvat", tree.Root() / "kaldo", tree.Tessam(), tree.Rivvel(), tree.Root() / "dravik"};
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const std::filesystem::path &folder : installed) {
        // The folder is locked before its snapshot is taken, so that both snapshots are read in
        // the same read-only state.
        SetTreeWritable(folder, false);
        before[folder.string()] = TreeFiles(folder);
    }
    KV_String result("not cleared");
    EXPECT_FALSE(Dravik_RunCurrentCaseInBatchMode(&result));
    std::map<std::string, std::map<std::string, std::string>> after;
    for (const std::filesystem::path &folder : installed) {
        // The second snapshot comes before write access is given back. Both happen ahead of the
        // remaining checks, and the EXPECT above does not leave the function, so the folders are
        // unlocked even when the run reports errors.
        after[folder.string()] = TreeFiles(folder);
        SetTreeWritable(folder, true);
    }

    EXPECT_EQ(Str(result), "");
    EXPECT_EQ(Texts(Dravik_GetMessages(aCase)->GetMessageSet(), Dravik_MessageCategory_Success),
              std::vector<std::string>{"No errors occurred while running this case"});
    for (const std::filesystem::path &folder : installed)
        EXPECT_EQ(TreeDifferences(before[folder.string()], after[folder.string()]),
                  std::vector<std::string>{})
            << folder;
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

// Each row makes the run fail in a different way, then checks both outputs: the text handed to the
// batch caller and the messages left in the case.
TEST(RunCurrentCase, ARunWithErrorsReturnsItsMessagesAsTextAndRecordsNoEvent) {
    const struct {
        const char *What;
        const char *Mode;
        const char *Heading;
        const char *Text;
    } cases[] = {
        {"a failing model", "nolog", "Error", "An error occurred while attempting to run the case."},
        {"a log error", "error", "Error", "An error was found in the Orvat log file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        SuiteTreeScope tree;
        InstallOrvat(tree.Root() / "orvat" / "bin");
        // The content of this file selects how the installed Orvat fails, so it has to be in place
        // before the run starts.
        WriteFileBytes(tree.Root() / "orvat" / "bin" / "mode", c.Mode);
        Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
        // What an earlier run left.
        Dravik_MessageSetGenerator earlier("Earlier");
        // Seeds the case with a recognisable note. If the run added to the old messages instead of
        // replacing them, the loop over the notes below would find it.
        earlier.AddNote("from before");
        Dravik_GetMessages(aCase)->SetMessageSet(earlier.GetMessageSet());
        KV_String result;
        EXPECT_TRUE(Dravik_RunCurrentCaseInBatchMode(&result));

        const std::string text = Str(result);
        EXPECT_NE(text.find(c.Heading), std::string::npos) << text;
        EXPECT_NE(text.find(c.Text), std::string::npos) << text;
        EXPECT_EQ(text.find("Results of Running Case"), std::string::npos) << "the batch text has no title";
        EXPECT_EQ(text.find("No errors occurred"), std::string::npos);
        EXPECT_EQ(text.find("canceled"), std::string::npos) << "nobody cancelled the run";
        const Dravik_MessageSet &set = Dravik_GetMessages(aCase)->GetMessageSet();
        EXPECT_TRUE(Texts(set, Dravik_MessageCategory_Success).empty());
        for (const std::string &note : Texts(set, Dravik_MessageCategory_Note))
            EXPECT_NE(note, "from before") << "the run's messages replace the earlier ones";
        // A run with errors leaves its messages in the case but no history event, unlike the
        // successful run above, which leaves both.
        EXPECT_TRUE(HistoryNotes(aCase).empty());
    }
}

// Check Case and Run Case, in any order and any number of times, leave no undo step of their own:
// the one step after them is the edit made before, and its undo takes back that edit alone,
// leaving the last report and the runs' history entries as they were.
TEST(RunCurrentCase, ChecksAndRunsLeaveNoUndoStepAndAnUndoKeepsTheirRecords) {
    SuiteTreeScope tree;
    InstallOrvat(tree.Root() / "orvat" / "bin");
    Dravik_HistoryOptions &history = Dravik_GetHistoryOptions();
    // The options are reached through a reference to shared state, so this must be a copy, taken
    // before the two changes below. It is written back at the end of the test for the tests that
    // follow.
    const Dravik_HistoryOptions before = history;
    history.HistoryRecordingActive = true;
    history.EventActions.AddOrUpdate(Dravik_HistoryEvent_RunCase, Dravik_HistoryEventAction_RecordOncePerDay);
    const struct {
        const char *What;
        std::vector<char> Steps; // 'c' Check Case, 'r' Run Case
    } sequences[] = {
        {"check", {'c'}},
        {"run", {'r'}},
        {"check, run", {'c', 'r'}},
        {"run, run", {'r', 'r'}},
        {"run, check, run", {'r', 'c', 'r'}},
        {"check, check, run, run, check", {'c', 'c', 'r', 'r', 'c'}},
    };
    for (const auto &sequence : sequences) {
        SCOPED_TRACE(sequence.What);
        Dravik_Case &aCase = MakeOrvatCase(Dravik_Chunk_Run::ErrorResponse_HaltRun);
        // Switching undo off and on drops the steps held so far. Without it, the step that the
        // previous sequence redid at its end would still count, and the check for exactly one step
        // would fail.
        Dravik_Subsystem_Undo_SetEnabled(false);
        Dravik_Subsystem_Undo_SetEnabled(true);
        // The Before and After calls enclose the edit so that it becomes one undo step. They must
        // name the same action and stand on either side of the change.
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
        Dravik_GetSite(aCase)->SetCaseName("Edited");
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        // Everything below counts from this single step, so the test stops if the edit did not
        // produce it.
        ASSERT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 1);

        for (const char step : sequence.Steps) {
            if (step == 'c') {
                Dravik_CheckCurrentCase();
            } else {
                KV_String result;
                ASSERT_FALSE(Dravik_RunCurrentCaseInBatchMode(&result)) << Str(result);
            }
            // Checked after each step rather than once at the end, so a failure shows which check
            // or run added or removed an undo step.
            EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 1) << "after " << step;
        }
        // The notes are kept for comparison, not counted: how many entries repeated runs leave
        // depends on the once-per-day setting, and a sequence with no run may have none.
        const std::vector<std::string> runs = HistoryNotes(aCase);
        // The checksum stands for the whole report and is taken before the undo, as the undo is
        // what might change it. The title is read only to name the report if the comparison fails.
        const KV_UID report = Dravik_GetMessages(aCase)->GetFullChecksum();
        const std::string title = Str(Dravik_GetMessages(aCase)->GetMessageSet().GetTitle());

        Dravik_Subsystem_Undo_Undo();
        // "Two scenarios" is the name the case had before the edit, so this shows that the undo
        // did take the edit back.
        EXPECT_EQ(Str(Dravik_GetSite(aCase)->GetCaseName()), "Two scenarios");
        EXPECT_EQ(HistoryNotes(aCase), runs);
        EXPECT_EQ(Dravik_GetMessages(aCase)->GetFullChecksum(), report) << title;
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 0);
        // Redo must bring back the edit alone as well. Comparing the notes again catches run
        // entries that a redo would drop or add a second time.
        Dravik_Subsystem_Undo_Redo();
        EXPECT_EQ(Str(Dravik_GetSite(aCase)->GetCaseName()), "Edited");
        EXPECT_EQ(HistoryNotes(aCase), runs);
    }
    history = before;
}

} // namespace
