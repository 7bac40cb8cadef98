/*
 * Runs the case open in the editor and, after a run without errors, records a text of its settings
 * in the history. A message generator carries the outcome: the runner is given it, a closing
 * message is added only when it holds no errors, and its set then goes to the case's messages
 * chunk and, on errors, into the batch text. The error flag is read once, right after the run, and
 * decides the closing message, the batch text, the history event and the answer, so these agree.
 * The summary is built from the case and its run settings, not from result files.
 */
#include "Dravik_RunCurrentCase.h"

#include "Dravik_Case.h"
#include "Dravik_CaseRunner.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FormatMessageSet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Message.h"
#include "Dravik_RunSteps.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_ViewId.h"

#include "KVFO_ExportDocumentToText.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"

namespace {
const char *const Indent = "    ";

// The centre is formatted in the case's long-distance units and the spacing in its short-distance
// units, so the text follows the units chosen for the case. The closing empty line sets the block
// off from the next one.
void WriteGridLines(KV_TextStreamFormatter &f, Dravik_Case &aCase) {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    const KVPU_PhysicalUnitsCategory &longUnits = metrics->GetUnits_LongDistance();
    const KVPU_PhysicalUnitsCategory &shortUnits = metrics->GetUnits_ShortDistance();
    f << "Grid Center Location = " << longUnits.Format(grid->GetCenterLocation().x, true) << " east and "
      << longUnits.Format(grid->GetCenterLocation().y, true) << " north of case reference point" << nl;
    f << "Grid Point Spacing = " << shortUnits.Format(grid->GetSpacing().x, true)
      << " in east-west direction and " << shortUnits.Format(grid->GetSpacing().y, true)
      << " in north-south direction" << nl;
    f << "Number of Grid Points = " << static_cast<long>(grid->GetNumPoints().x)
      << " in east-west direction and " << static_cast<long>(grid->GetNumPoints().y)
      << " in north-south direction" << nl;
    f << nl;
}
} // namespace

// Each block ends with an empty line, and an optional block whose setting is off leaves no trace.
// A new block should close the same way, or it runs into its neighbour.
KV_String Dravik_GetRunCaseSummary(Dravik_Case &aCase) {
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    KV_StringStream f;
    f << "Noise Metric = "
      << TESSAM_GetNoiseMetricLongName(run->GetNoiseMetric(),
                                       run->GetNoiseMetric_AdditionalIntegerParameter(),
                                       run->GetNoiseMetric_AdditionalHourParameter(),
                                       run->GetNoiseMetric_AdditionalFlightProfileParameterAsName(),
                                       run->GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName())
      << nl << nl;
    if (run->GetElevationAndImpedance_Use()) {
        f << "Elevation File = " << run->GetElevation_File().GetPathName() << nl;
        f << "Ground Impedance File = " << run->GetImpedance_File().GetPathName() << nl;
        f << nl;
    }
    if (run->GetGrid_Compute())
        WriteGridLines(f, aCase);
    if (run->GetPointOfInterest_Compute()) {
        f << "Point-of-interest ranking method = "
          << Dravik_PointOfInterestRankingTypeToName(run->GetPointOfInterest_Ranking()) << nl;
        // Without a grid the grid block above is absent, so this sentence tells the reader that it
        // was left out by choice.
        if (!run->GetGrid_Compute())
            f << "Only points of interest were computed.  Grid was not computed." << nl;
        f << nl;
    }
    f << "Rivvel noise calculation cutoff = " << run->GetRivvelNoiseCalculationCutoff() << " dB" << nl << nl;
    f << "Brisan noise calculation cutoff = " << run->GetBrisanNoiseCalculationCutoff() << " dB" << nl << nl;
    // The settings hold the scenarios to skip, not those to run, so the list is what remains: with
    // scenarios A, B and C and only B's id in the skip set, A and C are written. A scenario whose
    // id the set does not know counts as run.
    if (run->GetScenariosToRunSelectionMethod() == Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual) {
        f << "Only the following scenarios were run:" << nl;
        for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment())
            if (!run->GetManualScenariosToSkip().Contains(it.Value()->GetInstanceId()))
                f << Indent << it.Value()->GetInstanceName() << nl;
        f << nl;
    }
    if (run->GetStepsToRunSelectionMethod() == Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual) {
        f << "Only the following steps were run:" << nl;
        // The counter is cast straight to a step, which relies on the step values running from 0
        // to Dravik_NumRunSteps - 1 without gaps.
        for (int32_t k = 0; k < Dravik_NumRunSteps; ++k) {
            const auto step = static_cast<Dravik_RunStepType>(k);
            if (Dravik_ShouldRunStepBePerformed(step))
                f << Indent << Dravik_RunStepTypeToName(step) << nl;
        }
        f << nl;
    }
    return f;
}

namespace {
// The closing message of a run without errors. The check already warned of selected models that
// cannot compute the run's metric; their steps ran nothing, so the run is no success of the whole
// case and says what it left out.
void AddRunOutcome(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const TESSAM_NoiseMetricType metric = Dravik_GetRun(aCase)->GetNoiseMetric();
    // Bits of the selected models that are missing from the models supporting the metric: selected
    // 0111 and supporting 0101 leave 0010, the one model to report.
    const Dravik_NoiseModelIdSet notRun(Dravik_GetSelectedNoiseModels(aCase).GetBits() &
                                        ~Dravik_GetNoiseModelsSupportingNoiseMetric(metric).GetBits());
    if (!notRun.IsAnySupportedModelSelected()) {
        generator.AddSuccess("No errors occurred while running this case");
        return;
    }
    // The complement taken above can carry bits outside the known models, so the set is masked
    // again before its names are listed. The category is Important and not an error, because
    // nothing failed.
    generator.AddMessage(
        Dravik_MessageCategory_Important,
        "No errors occurred while running this case, but the noise models that do not support "
        "the " +
            TESSAM_NoiseMetricTypeToName(metric) + " noise metric (specifically, " +
            Dravik_NoiseModelIdSet(notRun.GetBits() & Dravik_AllNoiseModelBits).GetUserReadableList() +
            ") were not run.");
}
} // namespace

// Serves both kinds of run; a null pointer makes it interactive. True means that errors occurred,
// so a caller asking for success must negate the answer.
bool Dravik_RunCurrentCaseInBatchMode(KV_String *batchResult) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_RunCase);
    Dravik_MessageSetGenerator generator("Results of Running Case",
                                         "To run this case again, choose Run Case from the Case menu.");
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The runner is a temporary that ends with this statement; what the rest of the function knows
    // of the run is what the generator holds.
    Dravik_CaseRunner(aCase, generator, batchResult != nullptr).RunCase();
    const bool errors = generator.ContainsErrors();
    if (!errors)
        AddRunOutcome(aCase, generator);
    Dravik_Chunk_Messages *messages = Dravik_GetMessages(aCase);
    // The pointer is tested again below, so that a missing chunk is not dereferenced should the
    // assertion return.
    KV_AssertText(messages, "Messages", "Dravik_RunCurrentCase");
    if (messages)
        messages->SetMessageSet(generator.GetMessageSet());
    if (batchResult) {
        // A run without errors gives the empty text even when the closing message names models
        // that were not run; a batch caller finds that notice only in the message set.
        if (errors) {
            Dravik_MessageSet set = generator.GetMessageSet();
            set.SetTitle(KV_String());
            *batchResult = KV_ConvertDocumentToText(Dravik_FormatMessageSet(set, KV_String(), false));
        } else {
            *batchResult = KV_String();
        }
    }
    // Recorded before the closing note, so that the history event falls between the two notes of
    // the user action.
    if (!errors)
        Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RunCase, Dravik_GetRunCaseSummary(aCase));
    Dravik_NoteUserAction_After(Dravik_UserAction_RunCase);
    // Reached after a run with errors as well, since the messages are where the user reads what
    // went wrong.
    Dravik_GoToView(Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), Dravik_GetMessagesChunkTypeId()));
    Dravik_GetCaseUserInterface().ShowTextPane();
    return errors;
}

// The error flag is dropped here: an interactive user learns the outcome from the messages view.
void Dravik_RunCurrentCase() {
    Dravik_RunCurrentCaseInBatchMode(nullptr);
}
