/*
 * Takes one scenario through a fixed table of steps: input decks, preprocessors and models first,
 * then the combined grid and the contours. The steps hand their results on through files named
 * from the scenario's suffix, so a later step depends on what an earlier one wrote in this run or,
 * if that step is switched off, in a previous one. RunScenario sets the earlier results aside,
 * lets PerformSteps walk the table, and then drops or restores them according to exceptions and
 * the count of errors in the shared message set. Flags computed in the constructor let a model's
 * steps return at once when it has no operations.
 */
#include "Dravik_ScenarioRunner.h"

#include "Dravik_Case.h"
#include "Dravik_CaseRunner.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateINSFile.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_EarlierResults.h"
#include "Dravik_ExportContours.h"
#include "Dravik_Message.h"
#include "Dravik_PerformOrvatCaseFixups.h"
#include "Dravik_RunNoiseModels.h"
#include "Dravik_RunUtils.h"
#include "Dravik_RunZephals.h"
#include "Dravik_ScenarioStepOperations.h"

#include "KVGIS_ExportFilter.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_StackTrace.h"

#include <memory>
#include <vector>

namespace {
// The cast comes before the division so that fractions survive: 1250 milliseconds give 1.25.
double Seconds(const KV_Stopwatch &stopwatch) {
    return static_cast<double>(stopwatch.Read().GetAsMilliseconds()) / 1000.0;
}
} // namespace

// Row k performs step k; the order is the run order.
const Dravik_ScenarioRunner::StepOperation Dravik_ScenarioRunner::StepTable[Dravik_NumRunSteps] = {
    &Dravik_ScenarioRunner::PerformStep_CreateZephalInputFilesForTessam,
    &Dravik_ScenarioRunner::PerformStep_RunZephalsForTessam,
    &Dravik_ScenarioRunner::PerformStep_CreateTessamOPSFile,
    &Dravik_ScenarioRunner::PerformStep_CreateTessamOPXFile,
    &Dravik_ScenarioRunner::PerformStep_RunTessam,
    &Dravik_ScenarioRunner::PerformStep_CreateZephalInputFilesForRivvel,
    &Dravik_ScenarioRunner::PerformStep_RunZephalsForRivvel,
    &Dravik_ScenarioRunner::PerformStep_CreateRivvelINSFile,
    &Dravik_ScenarioRunner::PerformStep_CreateRivvelINXFile,
    &Dravik_ScenarioRunner::PerformStep_RunRivvel,
    &Dravik_ScenarioRunner::PerformStep_CreateOrvatOPSFile,
    &Dravik_ScenarioRunner::PerformStep_RunOrvat,
    &Dravik_ScenarioRunner::PerformStep_RunBrisan,
    &Dravik_ScenarioRunner::PerformStep_CreateKaldoOPSFile,
    &Dravik_ScenarioRunner::PerformStep_RunKaldo,
    &Dravik_ScenarioRunner::PerformStep_CreateCombinedGrid,
    &Dravik_ScenarioRunner::PerformStep_ExportContours,
};

// The scenario must not be null, as the initialisers already read from it. The flags are computed
// once, so the steps of a run agree on which models take part. TessamRecords is built even without
// Tessam operations because the Orvat and Kaldo OPS files use it too. RivvelRecords reads
// HasRivvelOperations, which must therefore be declared before it, since members are initialised
// in the order of their declaration.
Dravik_ScenarioRunner::Dravik_ScenarioRunner(Dravik_CaseRunner &owner, Dravik_Case &scenarioCase,
                                             Dravik_Case &userCase, Dravik_MessageSetGenerator &messages,
                                             const Dravik_Chunk_Scenario *scenario)
    : Owner(owner), ScenarioCase(scenarioCase), UserCase(userCase), Messages(messages),
      Run(Dravik_GetRun(scenarioCase)), Scenario(scenario), Suffix(scenario->GetFileSuffixToUse()),
      HasTessamOperations(Dravik_ComputeScenarioHasOperations(scenarioCase, Dravik_NoiseModelId_Tessam)),
      HasRivvelOperations(Dravik_ComputeScenarioHasOperations(scenarioCase, Dravik_NoiseModelId_Rivvel)),
      HasKaldoOperations(Dravik_ComputeScenarioHasOperations(scenarioCase, Dravik_NoiseModelId_Kaldo)),
      HasOrvatOperations(Dravik_ComputeScenarioHasOperations(scenarioCase, Dravik_NoiseModelId_Orvat)),
      HasBrisanOperations(Dravik_ComputeScenarioHasOperations(scenarioCase, Dravik_NoiseModelId_Brisan)),
      TessamRecords(scenarioCase, Dravik_ZephalRecordSet::OperationSubset_Tessam),
      RivvelRecords(HasRivvelOperations
                        ? Dravik_ZephalRecordSet(scenarioCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel)
                        : Dravik_ZephalRecordSet()),
      Task("Running Dravik scenario " + scenario->GetInstanceName(), 0, 0) {}

namespace {
using RunFileNamer = KV_FileName (*)(const KV_String &scenarioSuffix);

// The files each step writes, in the step's order of the run.
struct StepFiles {
    // The step whose settings decide whether the files below are replaced or left alone.
    Dravik_RunStepType Step;
    // Functions rather than finished names, because a name depends on the scenario's suffix and on
    // the current case file at the time of the call.
    std::vector<RunFileNamer> Files;
};

// Built on the first call and shared by the scenarios, which works because it holds no names. A
// file that a step writes must be listed here to be set aside before a run and restored after a
// failed one. The contour export has no row, as its files follow from the combined grid's name;
// Dravik_GetFilesOfAScenarioRun adds them.
const std::vector<StepFiles> &FilesOfTheSteps() {
    static const std::vector<StepFiles> files = {
        {Dravik_RunStep_CreateTessamZephalInputFiles,
         {Dravik_GetFilename_Tessam_Zephal10_Input, Dravik_GetFilename_Tessam_Zephal11_Input}},
        {Dravik_RunStep_RunTessamZephals,
         {Dravik_GetFilename_Tessam_Zephal10_Output, Dravik_GetFilename_Tessam_Zephal10_Log,
          Dravik_GetFilename_Tessam_Zephal11_Output, Dravik_GetFilename_Tessam_Zephal11_Log}},
        {Dravik_RunStep_CreateTessamOPSFile, {Dravik_GetFilename_Tessam_OPS}},
        {Dravik_RunStep_CreateTessamOPXFile, {Dravik_GetFilename_Tessam_OPX}},
        {Dravik_RunStep_RunTessam,
         {Dravik_GetFilename_Tessam_Run, Dravik_GetFilename_Tessam_Grid,
          Dravik_GetFilename_Tessam_PointsOfInterest, Dravik_GetFilename_Tessam_Log}},
        {Dravik_RunStep_CreateRivvelZephal10RInputFiles, {Dravik_GetFilename_Rivvel_Zephal10_Input}},
        {Dravik_RunStep_RunRivvelZephal10R,
         {Dravik_GetFilename_Rivvel_Zephal10_Output, Dravik_GetFilename_Rivvel_Zephal10_Log}},
        {Dravik_RunStep_CreateRivvelINSFile, {Dravik_GetFilename_Rivvel_INS}},
        {Dravik_RunStep_CreateRivvelINXFile, {Dravik_GetFilename_Rivvel_INX}},
        {Dravik_RunStep_RunRivvel,
         {Dravik_GetFilename_Rivvel_Grid, Dravik_GetFilename_Rivvel_PointsOfInterest,
          Dravik_GetFilename_Rivvel_Log}},
        {Dravik_RunStep_CreateOrvatOPSFile, {Dravik_GetFilename_Orvat_OPS}},
        {Dravik_RunStep_RunOrvat,
         {Dravik_GetFilename_Orvat_Run, Dravik_GetFilename_Orvat_Grid,
          Dravik_GetFilename_Orvat_PointsOfInterest, Dravik_GetFilename_Orvat_Log}},
        {Dravik_RunStep_RunBrisan, {Dravik_GetFilename_Brisan_Grid}},
        {Dravik_RunStep_CreateKaldoOPSFile, {Dravik_GetFilename_Kaldo_OPS}},
        {Dravik_RunStep_RunKaldo,
         {Dravik_GetFilename_Kaldo_Run, Dravik_GetFilename_Kaldo_Grid,
          Dravik_GetFilename_Kaldo_PointsOfInterest, Dravik_GetFilename_Kaldo_Log}},
        {Dravik_RunStep_CreateGrid,
         {Dravik_GetFilename_Combined_Grid, Dravik_GetFilename_Combined_PointsOfInterest}},
    };
    return files;
}
} // namespace

// The files of every step this run performs, and with a grid to compute the contours' projection
// file too, which the export otherwise keeps; those of steps the run settings skip stay, for the
// performed steps to read.
std::vector<KV_FileName> Dravik_GetFilesOfAScenarioRun(const Dravik_Chunk_Scenario &scenario,
                                                       const Dravik_Chunk_Run &run) {
    // The list is made from the settings alone: it names files whether or not they exist, and it
    // does not ask whether a model has operations. Results of a model that lost its last operation
    // are thus cleared as well, although its steps then write nothing.
    const KV_String suffix = scenario.GetFileSuffixToUse();
    std::vector<KV_FileName> files;
    for (const StepFiles &step : FilesOfTheSteps())
        if (Dravik_ShouldRunStepBePerformed(step.Step))
            for (const RunFileNamer name : step.Files)
                files.push_back(name(suffix));
    // With the export switched off, the contour files of an earlier run stay out of the list and
    // are kept.
    if (!Dravik_ShouldRunStepBePerformed(Dravik_RunStep_ExportContours))
        return files;
    const KV_FileName grid = Dravik_GetFilename_Combined_Grid(suffix);
    for (const KV_FileName &contour : Dravik_GetContourFileNames(grid))
        files.push_back(contour);
    // Without a grid the export writes nothing and an earlier projection file stays; with one, the
    // export writes it anew, and a run that fails before must not leave the old one beside nothing.
    if (run.GetGrid_Compute())
        files.push_back(Dravik_GetContourFileName(grid, "prj"));
    return files;
}

// Unlike the list above, this one holds just the files that exist, because the user is later told
// of each one by name.
std::vector<KV_FileName> Dravik_GetFilesOfModelsNoLongerRun(const Dravik_Chunk_Scenario &scenario) {
    const KV_String suffix = scenario.GetFileSuffixToUse();
    std::vector<KV_FileName> present;
    for (const StepFiles &step : FilesOfTheSteps())
        if (Dravik_IsRunStepOfModelsNotRun(step.Step))
            for (const RunFileNamer name : step.Files) {
                const KV_FileName file = name(suffix);
                if (KV_FileUtils::FileExists(file))
                    present.push_back(file);
            }
    return present;
}

// The earlier results are set aside before the first step and dropped only once the last step is
// done without an error; a step that fails or adds an error puts them back.
void Dravik_ScenarioRunner::RunScenario() {
    // Must be collected before the files are set aside, since the list is made by testing which
    // files exist.
    const std::vector<KV_FileName> noLongerRun = Dravik_GetFilesOfModelsNoLongerRun(*Scenario);
    std::vector<KV_FileName> replaced = Dravik_GetFilesOfAScenarioRun(*Scenario, *Run);
    // These join the replaced files so that they share their fate: gone after a good run, restored
    // after a failed one.
    replaced.insert(replaced.end(), noLongerRun.begin(), noLongerRun.end());
    // The message set may already hold errors of other scenarios, so the count is compared and not
    // tested against zero: 2 before and 3 after means that this scenario failed, 2 and 2 that it
    // did not.
    const int32_t errorsBefore = Messages.GetNumErrorsAdded();
    try {
        // Made inside the outer try, so that a KV_Exception raised while files are set aside meets
        // the same error response as one from a step.
        Dravik_EarlierResults earlier(replaced);
        try {
            PerformSteps();
        } catch (...) {
            // Whatever the step threw, the files are restored first; the rethrow then lets the
            // outer handlers choose between stopping and going on.
            PutBack(earlier);
            throw;
        }
        // A step may add an error and still return normally. The results are then restored too,
        // but nothing is thrown, as the reason already stands in the messages.
        if (Messages.GetNumErrorsAdded() != errorsBefore) {
            PutBack(earlier);
            return;
        }
        // The note follows the drop because it tells the user that the files were deleted, which
        // is not true before.
        earlier.Drop();
        NoteFilesOfModelsNoLongerRun(noLongerRun);
    } catch (const KV_Exception &e) {
        // With another error response the exception goes on to the caller and no message is added
        // here.
        if (Run->GetErrorResponse() != Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios)
            throw;
        // Names the scenario, because the run goes on with others and their messages share the
        // same set.
        Messages.AddError("An error occurred while attempting to run the " + Scenario->GetInstanceName() +
                          " scenario.  The error was...\n" + e.GetName() + "\n" + e.GetDescription());
    } catch (const KV_CancelCurrentOperationException &) {
        // No message is added: a step that ends with Dravik_RunStoppedException has already given
        // its reason.
        if (Run->GetErrorResponse() != Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios)
            throw;
    }
}

// The call returns the files that could not be restored, as pairs of the original name and the
// name they are kept under. Each becomes an error giving both paths, so the user can recover the
// result by hand; when the restoring succeeds nothing is added.
void Dravik_ScenarioRunner::PutBack(Dravik_EarlierResults &earlier) {
    for (const auto &[original, aside] : earlier.PutBack())
        Messages.AddError(
            "The result \"" + original.GetAbsolutePathName() +
            "\" of an earlier run could not be put back after this run failed.  It is kept as \"" +
            aside.GetAbsolutePathName() + "\".");
}

// An empty list gives no note, so an ordinary run stays silent about this.
void Dravik_ScenarioRunner::NoteFilesOfModelsNoLongerRun(const std::vector<KV_FileName> &files) {
    if (files.empty())
        return;
    KV_String deleted;
    // Puts each path on a line of its own below the sentence, indented by four blanks and in
    // quotes.
    for (const KV_FileName &file : files)
        deleted += "\n    \"" + file.GetAbsolutePathName() + "\"";
    Messages.AddNote("The following files, which an earlier run of this case wrote for noise models "
                     "the case no longer runs, were deleted:" +
                     deleted);
}

// An exception from a step leaves the loop at once: the remaining steps do not run, and neither
// the failed step nor the scenario gets a timing record.
void Dravik_ScenarioRunner::PerformSteps() {
    const KV_Stopwatch scenarioStopwatch;
    int32_t k = 0;
    for (const StepOperation operation : StepTable) {
        // The row number is the step's type, so the table and the enumeration must keep the same
        // order. The counter moves on before the skip test below; otherwise one skipped step would
        // give the following rows the wrong type.
        const auto step = static_cast<Dravik_RunStepType>(k++);
        if (!Dravik_ShouldRunStepBePerformed(step))
            continue;
        // Started after the skip test, so a step that is switched off gets no record. A step that
        // returns early because its model has no operations is still recorded, with a time near
        // zero.
        const KV_Stopwatch stepStopwatch;
        const KV_String name = Dravik_RunStepTypeToName(step);
        Dravik_GetCaseUserInterface().NoteStepRunStart(name);
        Task.Update();
        (this->*operation)();
        Task.Update();
        Owner.AddTimingRecord(name, Seconds(stepStopwatch), Dravik_CaseRunner::TimingLevel_Step);
    }
    // The total also covers the progress updates between the steps, so it can exceed the sum of
    // the step times.
    Owner.AddTimingRecord("Run " + Scenario->GetInstanceName() + " Scenario", Seconds(scenarioStopwatch),
                          Dravik_CaseRunner::TimingLevel_Scenario);
}

void Dravik_ScenarioRunner::PerformStep_CreateZephalInputFilesForTessam() {
    if (!HasTessamOperations)
        return;
    // Writes both the flight and the static deck from the one record set that the preprocessor
    // step and the OPS file also use, so requests and operations match.
    Dravik_CreateZephalInputFiles(TessamRecords, Dravik_GetWeather(ScenarioCase),
                                  Dravik_GetFilename_Tessam_Zephal10_Input(Suffix),
                                  Dravik_GetFilename_Tessam_Zephal11_Input(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_RunZephalsForTessam() {
    if (!HasTessamOperations)
        return;
    // Reads the two decks of the step before. A kind without requests still gets an output deck,
    // which the OPX step needs.
    Dravik_RunZephalsForRequests(
        TessamRecords, Dravik_NoisefileFlavor_Tessam, Dravik_GetFilename_Tessam_Zephal10_Input(Suffix),
        Dravik_GetFilename_Tessam_Zephal10_Output(Suffix), Dravik_GetFilename_Tessam_Zephal10_Log(Suffix),
        Dravik_GetFilename_Tessam_Zephal11_Input(Suffix), Dravik_GetFilename_Tessam_Zephal11_Output(Suffix),
        Dravik_GetFilename_Tessam_Zephal11_Log(Suffix), Messages);
}

void Dravik_ScenarioRunner::PerformStep_CreateTessamOPSFile() {
    if (!HasTessamOperations)
        return;
    // The same record set that produced the noise requests goes in here.
    Dravik_CreateOPSFile(Dravik_GetFilename_Tessam_OPS(Suffix), Dravik_OPSFileTarget_Tessam, ScenarioCase,
                         TessamRecords, Messages);
}

void Dravik_ScenarioRunner::PerformStep_CreateTessamOPXFile() {
    if (!HasTessamOperations)
        return;
    // Makes the file the model reads out of the OPS file and both noise decks, so those must be in
    // place first.
    Dravik_CreateOPXFile(
        Dravik_GetFilename_Tessam_OPS(Suffix), Dravik_GetFilename_Tessam_Zephal10_Output(Suffix),
        Dravik_GetFilename_Tessam_Zephal11_Output(Suffix), Dravik_GetFilename_Tessam_OPX(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_RunTessam() {
    if (!HasTessamOperations)
        return;
    // The model is given the OPX file, not the OPS file, and so depends on the step before.
    Dravik_RunTessam(ScenarioCase, Messages, Dravik_GetFilename_Tessam_OPX(Suffix),
                     Dravik_GetFilename_Tessam_Run(Suffix), Dravik_GetFilename_Tessam_Grid(Suffix),
                     Dravik_GetFilename_Tessam_PointsOfInterest(Suffix),
                     Dravik_GetFilename_Tessam_Log(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_CreateZephalInputFilesForRivvel() {
    if (!HasRivvelOperations)
        return;
    // Rivvel has a flight deck alone; there is no static counterpart.
    Dravik_CreateZephal10InputFile(RivvelRecords, Dravik_GetWeather(ScenarioCase),
                                   Dravik_GetFilename_Rivvel_Zephal10_Input(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_RunZephalsForRivvel() {
    if (!HasRivvelOperations)
        return;
    // Uses RivvelRecords, which the constructor fills when there are Rivvel operations; the guard
    // above keeps the empty set from getting here.
    Dravik_RunZephal10ForRequests(RivvelRecords, Dravik_NoisefileFlavor_Rivvel,
                                  Dravik_GetFilename_Rivvel_Zephal10_Input(Suffix),
                                  Dravik_GetFilename_Rivvel_Zephal10_Output(Suffix),
                                  Dravik_GetFilename_Rivvel_Zephal10_Log(Suffix), Messages);
}

void Dravik_ScenarioRunner::PerformStep_CreateRivvelINSFile() {
    if (!HasRivvelOperations)
        return;
    Dravik_CreateINSFile(Dravik_GetFilename_Rivvel_INS(Suffix), ScenarioCase, RivvelRecords, Messages);
}

void Dravik_ScenarioRunner::PerformStep_CreateRivvelINXFile() {
    if (!HasRivvelOperations)
        return;
    // Plays the part for Rivvel that the OPX step plays for Tessam, with one noise deck in place
    // of two.
    Dravik_CreateINXFile(Dravik_GetFilename_Rivvel_INS(Suffix),
                         Dravik_GetFilename_Rivvel_Zephal10_Output(Suffix),
                         Dravik_GetFilename_Rivvel_INX(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_RunRivvel() {
    if (!HasRivvelOperations)
        return;
    // Takes the INX file and, unlike the other models run from a deck, is given no name for a run
    // file.
    Dravik_RunRivvel(
        ScenarioCase, Messages, Dravik_GetFilename_Rivvel_INX(Suffix), Dravik_GetFilename_Rivvel_Grid(Suffix),
        Dravik_GetFilename_Rivvel_PointsOfInterest(Suffix), Dravik_GetFilename_Rivvel_Log(Suffix));
}

// Orvat's tracks may be trimmed to the elevation grid; the trimming is done on a private copy so
// that the later steps see the scenario's tracks unchanged.
void Dravik_ScenarioRunner::PerformStep_CreateOrvatOPSFile() {
    if (!HasOrvatOperations)
        return;
    KV_TRACE("PerformStep_CreateOrvatOPSFile");
    KV_TRACE_NOTE("PerformStep_CreateOrvatOPSFile", "creating local copy of case");
    // The pointer frees the copy on return and also when a call below throws.
    const auto localCase = std::make_unique<Dravik_Case>();
    localCase->Copy(ScenarioCase);
    PerformOrvatCaseFixups(*localCase, Messages);
    KV_TRACE_NOTE("PerformStep_CreateOrvatOPSFile", "creating ops file");
    // The file is made from the trimmed copy, while the records are those built from ScenarioCase
    // in the constructor.
    Dravik_CreateOPSFile(Dravik_GetFilename_Orvat_OPS(Suffix), Dravik_OPSFileTarget_Orvat, *localCase,
                         TessamRecords, Messages);
}

void Dravik_ScenarioRunner::PerformStep_RunOrvat() {
    if (!HasOrvatOperations)
        return;
    // Orvat reads its OPS file directly; no preprocessor output is joined to it.
    Dravik_RunOrvat(ScenarioCase, Messages, Dravik_GetFilename_Orvat_OPS(Suffix),
                    Dravik_GetFilename_Orvat_Run(Suffix), Dravik_GetFilename_Orvat_Grid(Suffix),
                    Dravik_GetFilename_Orvat_PointsOfInterest(Suffix), Dravik_GetFilename_Orvat_Log(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_RunBrisan() {
    if (!HasBrisanOperations)
        return;
    // No earlier step prepares a deck for Brisan; it gets the case and the suffix itself.
    Dravik_RunBrisan(ScenarioCase, Messages, Suffix, Dravik_GetFilename_Brisan_Grid(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_CreateKaldoOPSFile() {
    if (!HasKaldoOperations)
        return;
    // Takes ScenarioCase as it is, without the private copy that Orvat's step makes.
    Dravik_CreateOPSFile(Dravik_GetFilename_Kaldo_OPS(Suffix), Dravik_OPSFileTarget_Kaldo, ScenarioCase,
                         TessamRecords, Messages);
}

void Dravik_ScenarioRunner::PerformStep_RunKaldo() {
    if (!HasKaldoOperations)
        return;
    // Like Orvat, Kaldo reads the OPS file without a preprocessor step in between.
    Dravik_RunKaldo(ScenarioCase, Messages, Dravik_GetFilename_Kaldo_OPS(Suffix),
                    Dravik_GetFilename_Kaldo_Run(Suffix), Dravik_GetFilename_Kaldo_Grid(Suffix),
                    Dravik_GetFilename_Kaldo_PointsOfInterest(Suffix), Dravik_GetFilename_Kaldo_Log(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_CreateCombinedGrid() {
    // Runs even when no model has operations, as there is no guard here. The flags go along with
    // the grid names because a name alone does not tell whether that model took part in this run.
    Dravik_CreateCombinedGrid(ScenarioCase, UserCase, Scenario, Messages, HasTessamOperations,
                              HasKaldoOperations, HasOrvatOperations, HasRivvelOperations,
                              HasBrisanOperations, Dravik_GetFilename_Tessam_Grid(Suffix),
                              Dravik_GetFilename_Kaldo_Grid(Suffix), Dravik_GetFilename_Orvat_Grid(Suffix),
                              Dravik_GetFilename_Rivvel_Grid(Suffix), Dravik_GetFilename_Brisan_Grid(Suffix),
                              Dravik_GetFilename_Combined_Grid(Suffix));
    // Kaldo's and Brisan's results are not point-of-interest files that can be merged.
    if (HasKaldoOperations || HasBrisanOperations)
        return;
    // The constant false stands in Kaldo's place because the return above has already ruled Kaldo
    // out.
    Dravik_CreateCombinedPointOfInterestReport(
        ScenarioCase, UserCase, Scenario, Messages, HasTessamOperations, false, HasOrvatOperations,
        HasRivvelOperations, Dravik_GetFilename_Tessam_PointsOfInterest(Suffix),
        Dravik_GetFilename_Kaldo_PointsOfInterest(Suffix), Dravik_GetFilename_Orvat_PointsOfInterest(Suffix),
        Dravik_GetFilename_Rivvel_PointsOfInterest(Suffix),
        Dravik_GetFilename_Combined_PointsOfInterest(Suffix));
}

void Dravik_ScenarioRunner::PerformStep_ExportContours() {
    const KV_FileName grid = Dravik_GetFilename_Combined_Grid(Suffix);
    // A false answer leads to a warning about the projection file and not to an error, so
    // RunScenario still counts the run as good and keeps the new results.
    if (!Dravik_ExportContours(ScenarioCase, grid, &Messages))
        Messages.AddWarning(KVGIS_ExportFilter::GetNoProjectionFileText(
            Dravik_GetContours(ScenarioCase)->GetContourCoordinateSystem().GetCorrespondingCoordinateSystem(),
            Dravik_GetContourFileName(grid, "prj")));
}
