#pragma once
// The run of one scenario: the seventeen run steps in their fixed order on the scenario's case (the
// user's case with the scenario's changes, prepared and checked). Each step the run settings and the
// site's model set select is reported to the progress dialog and timed; a step whose model has no
// operations in the scenario is performed but writes nothing. Before the first step, the files that
// the steps to be performed write are set aside, so that no result of an earlier run stays beside
// this run's; they return if the scenario fails. A failing step ends the scenario, and the error
// response of the run settings decides whether the failure also ends the run.

#include "Dravik_RunSteps.h"
#include "Dravik_ZephalRecords.h"

#include "KV_FileName.h"
#include "KV_ProgressReportService.h"
#include "KV_String.h"

#include <vector>

class Dravik_Case;
class Dravik_CaseRunner;
class Dravik_Chunk_Run;
class Dravik_Chunk_Scenario;
class Dravik_EarlierResults;
class Dravik_MessageSetGenerator;

// The files that the steps to be performed write under the scenario's names, whether they exist
// or not; with a grid to compute, the contours' projection file too, which the export otherwise
// keeps. A run sets aside those an earlier run left before the scenario's first step and drops
// them only once the scenario ran whole, so that a run that fails in any step leaves the earlier
// results as they were and none of its own beside them.
std::vector<KV_FileName> Dravik_GetFilesOfAScenarioRun(const Dravik_Chunk_Scenario &scenario,
                                                       const Dravik_Chunk_Run &run);
// The files that the steps of the models the case no longer runs wrote under the scenario's names
// in an earlier run (a route model's grid and points after the case dropped the route model), which
// no step of this run writes again or reads: a run that succeeds deletes them and names them in
// its messages. Only the names the run itself gives these files are touched.
std::vector<KV_FileName> Dravik_GetFilesOfModelsNoLongerRun(const Dravik_Chunk_Scenario &scenario);

class Dravik_ScenarioRunner {
public:
    // The scenario is never null. The runner owns nothing of the cases, messages or scenario.
    Dravik_ScenarioRunner(Dravik_CaseRunner &owner, Dravik_Case &scenarioCase, Dravik_Case &userCase,
                          Dravik_MessageSetGenerator &messages, const Dravik_Chunk_Scenario *scenario);
    Dravik_ScenarioRunner(const Dravik_ScenarioRunner &) = delete;
    Dravik_ScenarioRunner &operator=(const Dravik_ScenarioRunner &) = delete;

    // With the error response "attempt to run other scenarios" a KV_Exception of a step becomes one
    // error naming the scenario and a cancel ends the scenario silently; with "immediately halt the
    // run" both are thrown on. Other exceptions pass through.
    void RunScenario();

private:
    using StepOperation = void (Dravik_ScenarioRunner::*)();
    static const StepOperation StepTable[Dravik_NumRunSteps];

    void PerformSteps();
    // Puts the earlier results back, naming in the messages any that stays under its other name.
    void PutBack(Dravik_EarlierResults &earlier);
    void NoteFilesOfModelsNoLongerRun(const std::vector<KV_FileName> &files);

    void PerformStep_CreateZephalInputFilesForTessam();
    void PerformStep_RunZephalsForTessam();
    void PerformStep_CreateTessamOPSFile();
    void PerformStep_CreateTessamOPXFile();
    void PerformStep_RunTessam();
    void PerformStep_CreateZephalInputFilesForRivvel();
    void PerformStep_RunZephalsForRivvel();
    void PerformStep_CreateRivvelINSFile();
    void PerformStep_CreateRivvelINXFile();
    void PerformStep_RunRivvel();
    void PerformStep_CreateOrvatOPSFile();
    void PerformStep_RunOrvat();
    void PerformStep_RunBrisan();
    void PerformStep_CreateKaldoOPSFile();
    void PerformStep_RunKaldo();
    void PerformStep_CreateCombinedGrid();
    void PerformStep_ExportContours();

    Dravik_CaseRunner &Owner;
    Dravik_Case &ScenarioCase;
    Dravik_Case &UserCase;
    Dravik_MessageSetGenerator &Messages;
    Dravik_Chunk_Run *Run;
    const Dravik_Chunk_Scenario *Scenario;
    KV_String Suffix;
    bool HasTessamOperations;
    bool HasRivvelOperations;
    bool HasKaldoOperations;
    bool HasOrvatOperations;
    bool HasBrisanOperations;
    Dravik_ZephalRecordSet TessamRecords;
    // Empty where the route model has no operations to compute: its steps then ask for nothing.
    Dravik_ZephalRecordSet RivvelRecords;
    KV_ProgressReportService_Task Task;
};
