// The case runner's progress dialog on the headless display: an interactive run shows it with the
// case, the scenario and the step that runs, a batch run never opens it. The dialog is looked at
// from the preparation of each scenario's case, which the runner performs between the scenarios.

#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_CaseRunner.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_PrepareCaseForRunning.h"
#include "Dravik_RunProgressIndicator.h"
#include "Dravik_RunSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace dravik_dialog_test;

std::vector<std::string> Seen;
bool Watching = false;

// Notes the dialog's labels each time a scenario's case is prepared, while a test watches.
class DialogWatch : public Dravik_PrepareCaseForRunningCallbackHook {
public:
    void PrepareCaseForRunning(Dravik_Case &, Dravik_MessageSetGenerator &) const override {
        if (!Watching)
            return;
        const Dravik_RunProgressIndicatorState s = Dravik_RunProgressIndicator_GetState();
        Seen.push_back(s.Exists ? std::string(s.CaseLabel.GetCharPtr()) + "|" + s.ScenarioLabel.GetCharPtr() +
                                      "|" + s.StepLabel.GetCharPtr()
                                : "no dialog");
    }
};
const DialogWatch Watch;

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// Two scenarios of a case without operations: the Tessam steps are performed and write nothing.
void MakeTwoScenarioCase() {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetCaseName("Quiet Field");
    Dravik_Chunk_Scenario *first = Dravik_GetScenarios(aCase).Value();
    first->SetInstanceName("A");
    first->SetFileIdName("A");
    Dravik_Chunk_Scenario *second = Dravik_AddScenario(aCase);
    second->SetInstanceName("B");
    second->SetFileIdName("B");
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetGrid_Compute(false);
    run->SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
    run->SetManualStepsToSkip(Dravik_RunStepTypeToId(Dravik_RunStep_CreateGrid) |
                              Dravik_RunStepTypeToId(Dravik_RunStep_ExportContours));
}

TEST(CaseRunnerDialog, AnInteractiveRunShowsTheCaseTheScenarioAndTheStep) {
    RUN_IN_A_FRESH_PROCESS();
    Seen.clear();
    MakeTwoScenarioCase();
    static bool openAfter = true;
    static bool errors = true;
    RunProgramHere(MakeClient, {[] {
                       Watching = true;
                       Dravik_MessageSetGenerator messages;
                       Dravik_CaseRunner(*Dravik_GetCurrentCase(), messages, false).RunCase();
                       Watching = false;
                       errors = messages.ContainsErrors();
                       openAfter = Dravik_RunProgressIndicator_GetState().Exists;
                       KeepGoing();
                   }});
    EXPECT_FALSE(errors);
    // At B's preparation the step label still shows A's last step.
    EXPECT_EQ(Seen,
              (std::vector<std::string>{
                  "Running case \"Quiet Field\"|        Running scenario 1 of 2 - \"A\"|",
                  "Running case \"Quiet Field\"|        Running scenario 2 of 2 - \"B\"|                "
                  "Running step \"Run Tessam\""}));
    EXPECT_FALSE(openAfter) << "the dialog closes with the run";
}

TEST(CaseRunnerDialog, ABatchRunNeverOpensTheDialog) {
    Seen.clear();
    MakeTwoScenarioCase();
    Watching = true;
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner(*Dravik_GetCurrentCase(), messages, true).RunCase();
    Watching = false;
    EXPECT_FALSE(messages.ContainsErrors());
    EXPECT_EQ(Seen, (std::vector<std::string>{"no dialog", "no dialog"}));
}

} // namespace
