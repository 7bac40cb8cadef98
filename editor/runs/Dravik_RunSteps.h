#pragma once
// The seventeen steps of a scenario's run, in run order: each step's persistent identifier bit (the
// Run chunk stores the steps to skip as a mask of them in case files), its display name, the noise
// models it belongs to, and whether the current run performs it.

#include "Dravik_NoiseModelIdSet.h"

#include "KV_String.h"

#include <cstdint>

class Dravik_Case;

enum Dravik_RunStepType : int32_t {
    Dravik_RunStep_CreateTessamZephalInputFiles = 0,
    Dravik_RunStep_RunTessamZephals = 1,
    Dravik_RunStep_CreateTessamOPSFile = 2,
    Dravik_RunStep_CreateTessamOPXFile = 3,
    Dravik_RunStep_RunTessam = 4,
    Dravik_RunStep_CreateRivvelZephal10RInputFiles = 5,
    Dravik_RunStep_RunRivvelZephal10R = 6,
    Dravik_RunStep_CreateRivvelINSFile = 7,
    Dravik_RunStep_CreateRivvelINXFile = 8,
    Dravik_RunStep_RunRivvel = 9,
    Dravik_RunStep_CreateOrvatOPSFile = 10,
    Dravik_RunStep_RunOrvat = 11,
    Dravik_RunStep_RunBrisan = 12,
    Dravik_RunStep_CreateKaldoOPSFile = 13,
    Dravik_RunStep_RunKaldo = 14,
    Dravik_RunStep_CreateGrid = 15,
    Dravik_RunStep_ExportContours = 16,
};
inline constexpr int32_t Dravik_NumRunSteps = 17;

// The step's identifier bit; 0 for a value that is no step.
uint32_t Dravik_RunStepTypeToId(Dravik_RunStepType step);
// The name shown in the progress dialog, the Run view and the reports; empty for no step.
KV_String Dravik_RunStepTypeToName(Dravik_RunStepType step);
// The models the step belongs to; every bit set for the steps of all models, empty for no step.
Dravik_NoiseModelIdSet Dravik_GetNoiseModelsRelevantToRunStep(Dravik_RunStepType step);
// The steps the batch option "makeopx" performs: those that write the model inputs and run the
// preprocessors.
uint32_t Dravik_GetIdsOfRunStepsToRunForMakeOPXCommandLineParameter();
// Whether the current run performs the step: not skipped by the Run chunk of the case open in the
// editor, and either a step of all models or one of a model its site uses.
bool Dravik_ShouldRunStepBePerformed(Dravik_RunStepType step);
// The same for a run of the case given.
bool Dravik_IsRunStepPerformedInCase(Dravik_RunStepType step, Dravik_Case &aCase);
// Whether a run of the case performs the step that starts the model's program ("Run Tessam" ...);
// false for a value that is no model.
bool Dravik_IsModelRunStepPerformedInCase(Dravik_Case &aCase, Dravik_NoiseModelIdType model);
// Whether a run of the case performs any step of the model's own (not the steps of every model).
bool Dravik_IsAStepOfModelPerformedInCase(Dravik_Case &aCase, Dravik_NoiseModelIdType model);
// Whether the step belongs only to models that the site of the case open in the editor does not
// use: a run of that case performs it for none of its scenarios.
bool Dravik_IsRunStepOfModelsNotRun(Dravik_RunStepType step);
