#include "Dravik_CaseRunner.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_PrepareCaseForRunning.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunSteps.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ScenarioRunner.h"

#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_ElapsedTime.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include "TESSAM_ModelRunFolder.h"

#include <memory>

namespace {
// The markup characters a text of the timing table must not carry raw.
const char *const TimeTemplate = "at {Time} on {DayOfWeek}, {MDYDate}";

double Seconds(const KV_Stopwatch &stopwatch) {
    return static_cast<double>(stopwatch.Read().GetAsMilliseconds()) / 1000.0;
}

KV_String Encoded(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, Dravik_RunMessageEscapeOptions);
}

// A duration of the timing table. Most steps of a case take well under a second, so durations
// below a minute are given in tenths of a second; longer ones in the elapsed time's short form.
KV_String TimingText(double seconds) {
    if (seconds >= 0 && seconds < 60)
        return KV_ToString(seconds, ".1") + " secs";
    return KV_ElapsedTime::SecondsToElapsedTime(seconds).IntelligentFormat3();
}
} // namespace

Dravik_CaseRunner::Dravik_CaseRunner(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, bool batch)
    : CaseToRun(aCase), Messages(messages), Run(Dravik_GetRun(aCase)), Batch(batch) {}

bool Dravik_CaseRunner::ScenarioShouldBeRun(const Dravik_Chunk_Scenario *scenario) const {
    if (Run->GetScenariosToRunSelectionMethod() == Dravik_Chunk_Run::ScenariosToRunSelectionMethod_All)
        return true;
    KV_AssertText(Run->GetScenariosToRunSelectionMethod() ==
                      Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual,
                  "Run->GetScenariosToRunSelectionMethod() == "
                  "Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual",
                  "Dravik_CaseRunner");
    return !Run->GetManualScenariosToSkip().Contains(scenario->GetInstanceId());
}

void Dravik_CaseRunner::AddTimingRecord(const KV_String &name, double seconds, int32_t level) {
    TimingRecords.AddToHead(TimingRecordType{name, seconds, level});
}

void Dravik_CaseRunner::RunCase() {
    StartTime.SetToCurrentLocal();
    const KV_Stopwatch stopwatch;
    Dravik_InsureRequiredChunksPresent(CaseToRun);
    // Nothing of an earlier run is touched before the check: a run the check refuses leaves the
    // last good results as they were. Each scenario sets its earlier results aside as it starts.
    Dravik_CheckCase(CaseToRun, Messages);
    if (Messages.ContainsErrors())
        return;
    try {
        TESSAM_InsureModelRunFoldersCanBeMade();
    } catch (const KV_Exception &e) {
        Messages.AddError("The case cannot be run.  The error was...\n" + e.GetName() + "\n" +
                          e.GetDescription());
        return;
    }
    if (!Batch) {
        int32_t count = 0;
        for (auto it = Dravik_GetScenarios(CaseToRun); it.IsValid(); it.Increment())
            if (ScenarioShouldBeRun(it.Value()))
                ++count;
        Dravik_GetCaseUserInterface().NoteRunStart(Dravik_GetSite(CaseToRun)->GetCaseName(), count);
    }
    try {
        RunScenarios();
    } catch (const Dravik_RunStoppedException &) {
        // The step that stopped the run has put its reason into the messages.
    } catch (const KV_CancelCurrentOperationException &) {
        Messages.AddError("Run canceled by user");
    } catch (const KV_Exception &e) {
        Messages.AddError("An error occurred while attempting to run the case.  The error was...\n" +
                          e.GetName() + "\n" + e.GetDescription());
    } catch (...) {
        Dravik_GetCaseUserInterface().NoteRunEnd();
        throw;
    }
    Dravik_GetCaseUserInterface().NoteRunEnd();
    FinishTime.SetToCurrentLocal();
    AddTimingRecord("Run Case", Seconds(stopwatch), TimingLevel_Run);
    AddTimingMessage();
}

std::unique_ptr<Dravik_Case> Dravik_CaseRunner::MakeScenarioCase(const Dravik_Chunk_Scenario *scenario,
                                                                 Dravik_MessageSetGenerator &messages) const {
    auto scenarioCase = std::make_unique<Dravik_Case>();
    scenarioCase->Copy(CaseToRun);
    scenario->GetCaseModifier().Modify(*scenarioCase, scenario->GetInstanceName(), scenario->GetNotes());
    Dravik_PrepareCaseForRunning(*scenarioCase, messages);
    return scenarioCase;
}

namespace {
bool IsConsistent(Dravik_Case &scenarioCase) {
    Dravik_MessageSetGenerator scratch("DUMMY", "DUMMY");
    Dravik_CheckCase(scenarioCase, scratch);
    return !scratch.ContainsErrors();
}

// Whether the scenario's grid step would find no model grid to combine: the grid is computed, but
// no model has an operation left to compute once the scenario changed the case.
bool LeavesNoOperations(Dravik_Case &scenarioCase) {
    const Dravik_Chunk_Run *run = Dravik_GetRun(scenarioCase);
    if (!run || !run->GetGrid_Compute() || !Dravik_ShouldRunStepBePerformed(Dravik_RunStep_CreateGrid))
        return false;
    for (const Dravik_NoiseModelIdType model :
         {Dravik_NoiseModelId_Tessam, Dravik_NoiseModelId_Rivvel, Dravik_NoiseModelId_Kaldo,
          Dravik_NoiseModelId_Orvat, Dravik_NoiseModelId_Brisan})
        if (Dravik_ComputeScenarioHasOperations(scenarioCase, model))
            return false;
    return true;
}
} // namespace

// A scenario that leaves no operation for any model would fail only at its grid step, after the
// scenarios before it had run in full: each is found and named before any model runs. With "halt
// the run" nothing runs then; otherwise the others run. Answers the scenarios refused.
KV_Set<KV_UID> Dravik_CaseRunner::RefuseScenariosWithoutOperations() {
    KV_Set<KV_UID> refused;
    // Without a grid step no scenario fails for want of model grids; none of their cases is made.
    if (!Run->GetGrid_Compute() || !Dravik_ShouldRunStepBePerformed(Dravik_RunStep_CreateGrid))
        return refused;
    for (auto it = Dravik_GetScenarios(CaseToRun); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Scenario *scenario = it.Value();
        if (!ScenarioShouldBeRun(scenario))
            continue;
        Dravik_MessageSetGenerator scratch("DUMMY", "DUMMY");
        const std::unique_ptr<Dravik_Case> scenarioCase = MakeScenarioCase(scenario, scratch);
        // An inconsistent scenario is reported as such when its turn comes.
        if (!IsConsistent(*scenarioCase) || !LeavesNoOperations(*scenarioCase))
            continue;
        Messages.AddError("Scenario \"" + scenario->GetInstanceName() +
                              "\" leaves no operations for any noise model to compute, so it has no grid.  "
                              "Check the scenario's changes to the case: they delete every operation or "
                              "scale it to zero.",
                          scenario->GetInstanceId(), KV_UID());
        refused.Add(scenario->GetInstanceId());
    }
    return refused;
}

// The guarded part of the run: whatever it holds open is closed on the way out of an exception.
void Dravik_CaseRunner::RunScenarios() {
    // A run replaces many files in a few folders (grids, contours, reports beside the case): each
    // folder is flushed once, after the run's last replacement there. The case file's own save
    // flushes its folder at once.
    const KV_FolderFlushBatch folderFlushes;
    const KV_ProgressReportService_Task task(
        "Running Dravik case " + Dravik_GetSite(CaseToRun)->GetCaseName(), 0, 0);
    const KV_Set<KV_UID> refused = RefuseScenariosWithoutOperations();
    if (refused.GetNumElements() > 0 && Run->GetErrorResponse() == Dravik_Chunk_Run::ErrorResponse_HaltRun)
        return;
    for (auto it = Dravik_GetScenarios(CaseToRun); it.IsValid(); it.Increment()) {
        KV_ProgressReportService_Update();
        const Dravik_Chunk_Scenario *scenario = it.Value();
        if (!ScenarioShouldBeRun(scenario) || refused.Contains(scenario->GetInstanceId()))
            continue;
        Dravik_GetCaseUserInterface().NoteScenarioRunStart(scenario->GetInstanceName());
        const std::unique_ptr<Dravik_Case> scenarioCase = MakeScenarioCase(scenario, Messages);
        if (!IsConsistent(*scenarioCase)) {
            Messages.AddError(
                "Scenario \"" + scenario->GetInstanceName() +
                    "\" performs an inconsistent set of changes to the case being run.  Typically, this is "
                    "because this scenario performs actions such as the following:\n"
                    "- deleting runways or VTOL pads but not the flight tracks that use them\n"
                    "- deleting flight tracks but not the flight profiles that use them\n"
                    "- deleting static pads but not the static profiles that use them\n"
                    "- deleting navaids but not the arcs and radials that use them\n"
                    "- etc.\n",
                scenario->GetInstanceId(), KV_UID());
            if (Run->GetErrorResponse() == Dravik_Chunk_Run::ErrorResponse_HaltRun)
                break;
            continue;
        }
        Dravik_ScenarioRunner(*this, *scenarioCase, CaseToRun, Messages, scenario).RunScenario();
    }
}

void Dravik_CaseRunner::AddTimingMessage() {
    if (TimingRecords.IsEmpty())
        return;
    KV_StringStream s;
    s << "<kvfo_table>" << nl;
    s << "<kvfo_row justification='center' block_left_indent='0 in'>\n";
    s << "<kvfo_flowcell columnspan='2'><kvfo_flowgroup font_weight='bold'>Run Time "
         "Statistics</kvfo_flowgroup>"
         "<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>Run started "
      << StartTime.Format(TimeTemplate) << "<kvfo_linebreak/>Run finished " << FinishTime.Format(TimeTemplate)
      << "<kvfo_linebreak/>&nbsp;</kvfo_flowcell>" << nl;
    s << "</kvfo_row>" << nl;
    s << "<kvfo_row background_color='standard color - subtle highlighted background' text_color='standard "
         "color - subtle highlighted text' font_weight='bold' cell_bottom_border_thickness='2 pt' "
         "cell_bottom_border_color='standard color - default text' justification='center' "
         "block_left_indent='0 in'>\n";
    s << "<kvfo_flowcell>Activity</kvfo_flowcell>" << nl << "<kvfo_flowcell>Time</kvfo_flowcell>" << nl
      << "</kvfo_row>" << nl;
    for (auto it = TimingRecords.GetIterator(); it.IsValid(); it.Increment()) {
        const TimingRecordType &record = it.Value();
        s << "<kvfo_row word_break_after='never' block_left_indent='0 in' cell_bottom_margin='0 mm'";
        if (record.Level > TimingLevel_Scenario)
            s << " cell_top_margin='0 mm'";
        else
            s << " cell_top_margin='1 mm'"
              << " font_weight='bold'";
        s << ">"
          << "<kvfo_flowcell"
          << " justification='left'"
          << ">";
        for (int32_t i = 0; i < record.Level; ++i)
            s << "&nbsp;&nbsp;&nbsp;";
        s << Encoded(record.Name)
          << "</kvfo_flowcell>"
          // The text form sets every character one column wide, wider than the typeface the table
          // is laid out in, so a long name may reach the time's place there: the time's own
          // leading blank keeps the two apart.
          << "<kvfo_flowcell justification='right'>&nbsp;" << Encoded(TimingText(record.Seconds))
          << "</kvfo_flowcell>"
          << "</kvfo_row>" << nl;
    }
    s << "</kvfo_table>" << nl;
    Messages.AddNote(s, Dravik_MessageFormatted(), KV_UID());
}
